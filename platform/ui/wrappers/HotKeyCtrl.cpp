/*
 * Passes a hot key to and from the control as one packed value.
 */
#include "platform/ui/wrappers/HotKeyCtrl.h"

#include "platform/ui/controls/SmallControls.h"

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

BOOL CHotKeyCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_hotkey32", nullptr, style, rect, parent, id);
}
void CHotKeyCtrl::SetHotKey(WORD virtualKey, WORD modifiers) {
  // The key goes in the low byte and the modifiers in the high byte: key 0x41 with HOTKEYF_CONTROL
  // (2) is sent as 0x0241.
  SendMessage(HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers));
}
void CHotKeyCtrl::GetHotKey(WORD& virtualKey, WORD& modifiers) const {
  const DWORD value = GetHotKey();
  virtualKey = LOBYTE(value);
  modifiers = HIBYTE(value);
}
DWORD CHotKeyCtrl::GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
CString CHotKeyCtrl::GetHotKeyName() const {
  const DWORD value = GetHotKey();
  return HotKeyName(LOBYTE(value), HIBYTE(value));
}
