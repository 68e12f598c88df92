/*
 * Keeps accelerator tables behind handles and turns matching key messages into commands. Creating
 * a table copies the caller's entries into one shared object table, so the caller's array may go
 * afterwards. The other functions look the handle up there and return 0 or FALSE when it finds
 * nothing. Translation tries the entries in stored order and sends the command before it returns.
 */
#include "platform/ui/core/Accelerators.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/ObjectTable.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WinDefs.h"

namespace {

struct Table {
  std::vector<ACCEL> entries;
};

ObjectTable<Table>& Tables() {
  static auto* tables = new ObjectTable<Table>;
  return *tables;
}

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0 || count > kMaxAccelEntries) return nullptr;
  auto table = std::make_unique<Table>();
  table->entries.assign(entries, entries + count);
  return ToHandle<HACCEL>(Tables().Add(std::move(table)));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  return Tables().Remove(HandleValue(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL handle, ACCEL* out, int count) {
  Table* table = Tables().Find(HandleValue(handle));
  if (!table) return 0;
  const int size = static_cast<int>(table->entries.size());
  if (!out) return size;
  const int n = count < size ? count : size;
  for (int i = 0; i < n; ++i) out[i] = table->entries[static_cast<std::size_t>(i)];
  return n;
}

int TranslateAccelerator(HWND target, HACCEL handle, MSG* msg) {
  Table* table = Tables().Find(HandleValue(handle));
  if (!table || !msg || !IsWindow(target)) return 0;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  const bool shift = KeyDown(VK_SHIFT);
  const bool control = KeyDown(VK_CONTROL);
  // A SYS message counts as Alt held, whatever the key state says.
  const bool alt = KeyDown(VK_MENU) || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSCHAR;
  for (const ACCEL& entry : table->entries) {
    bool match;
    // Modifiers must agree both ways: an entry for Ctrl+S fails while Shift is also down, because
    // its clear FSHIFT bit differs from the true shift.
    if (entry.fVirt & FVIRTKEY) {
      match = keyDown && entry.key == static_cast<WORD>(msg->wParam) &&
              ((entry.fVirt & FSHIFT) != 0) == shift &&
              ((entry.fVirt & FCONTROL) != 0) == control && ((entry.fVirt & FALT) != 0) == alt;
    } else {
      // Shift and Ctrl are left out because the character already reflects them.
      match = character && entry.key == static_cast<WORD>(msg->wParam) &&
              ((entry.fVirt & FALT) != 0) == alt;
    }
    if (match) {
      ::SendMessage(target, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
      // The first match wins. The handler has run by now and may have destroyed the table, so the
      // loop must not go on.
      return 1;
    }
  }
  return 0;
}
