/*
 * Acts on keys before an order window's controls see them, and steps through its destination box.
 * Each translate function answers true when it has used the key and false when the key should go
 * on to the focused control. TranslateOrderFieldKey depends on the order of its tests: letters for
 * the symbol, the show quantity's exemption, the station's own keypad translation, keypad digits,
 * and last the Ctrl key that starts an exact quantity.
 */
#include "manager/windows/OrderFieldKeys.h"

#include <cctype>

#include "manager/admin/AppSettings.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The parent is tested too because a combo box's inner edit holds the focus, while the caller
// passes the combo box.
bool FocusWithin(CWnd* focus, CWnd* control) {
  return focus && control && (focus == control || focus->GetParent() == control);
}

}  // namespace

void StepDestinationBox(CComboBox& box, bool next) {
  if (!HasGlobal()) return;
  CString current;
  box.GetWindowText(current);
  // When quick destinations are set, the step follows that list and not the box's rows. An entry
  // the box does not hold is written as plain text.
  if (!StationSettings().QuickOeDests.IsEmpty()) {
    CStationWindows& windows = StationWindows();
    const CString chosen =
        next ? windows.GetNextListEntry(current) : windows.GetPrevListEntry(current);
    if (box.SelectString(-1, chosen) < 0) box.SetWindowText(chosen);
    return;
  }
  const int count = box.GetCount();
  if (count <= 0) return;
  const int at = box.GetCurSel();
  // Both directions wrap. With three rows, next from 2 gives 0 and previous from 0 gives 2; with
  // no selection (-1), next gives 0 and previous gives 2.
  box.SetCurSel(next ? (at + 1) % count : (at <= 0 ? count - 1 : at - 1));
}

bool TranslateWindowSwitchKey(const MSG& msg, CBaseFrame& frame) {
  if (msg.message != WM_KEYDOWN || !HasGlobal() || !KeyHeld(VK_CONTROL)) return false;
  if (msg.wParam != VK_TAB && msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT) return false;
  CFrameHub& hub = StationHub();
  // Shift reverses Tab only. The arrows carry their own direction.
  const bool back = msg.wParam == VK_LEFT || (msg.wParam == VK_TAB && KeyHeld(VK_SHIFT));
  if (back) {
    hub.ActivatePrevWindow(nullptr, &frame);
  } else {
    hub.ActivateNextWindow(nullptr, &frame, 0, false);
  }
  return true;
}

int KeypadLots(WPARAM key) {
  // Keypad 0 stands for ten lots, which leaves a result of 0 free to mean "not a keypad digit".
  if (key == VK_NUMPAD0) return 10;
  if (key > VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<int>(key - VK_NUMPAD0);
  return 0;
}

bool TranslateOrderFieldKey(const MSG& msg, const SOrderFieldKeys& fields, CWnd** returnFocus) {
  if (!HasGlobal() || !fields.quantity) return false;
  const CAppSettings& settings = StationSettings();
  const auto& misc = settings.Misc;
  CWnd* focus = CWnd::GetFocus();
  CEdit& quantity = *fields.quantity;
  if (msg.message == WM_CHAR && misc.AlphaSym && std::isalpha(static_cast<int>(msg.wParam)) &&
      fields.typeSymbol && (FocusWithin(focus, &quantity) || FocusWithin(focus, fields.price))) {
    // The field to return to is stored before the callback runs, because the callback may move the
    // focus.
    if (returnFocus)
      *returnFocus = FocusWithin(focus, &quantity)
                         ? static_cast<CWnd*>(&quantity)
                         : (fields.priceEdit ? fields.priceEdit : fields.price);
    fields.typeSymbol(CString(static_cast<char>(std::toupper(static_cast<int>(msg.wParam)))));
    return true;
  }
  if (msg.message != WM_KEYDOWN || !misc.NumPadQty) return false;
  // The show quantity takes keypad digits as they are.
  if (FocusWithin(focus, fields.showQuantity)) return false;
  const auto& quick = settings.QuickOE;
  if (misc.QuickOeQty && StationWindows().TranslateNumpadKey(msg, &quantity)) return true;
  if (const int lots = KeypadLots(msg.wParam); lots > 0) {
    // The remainder turns ten lots back into the typed character: 10 gives '0' and 7 gives '7'.
    const CString digit(static_cast<char>('0' + lots % 10));
    if (misc.QuickOeQty) {
      // Pressing Ctrl has emptied the field (see the end of this function), so digits typed while
      // it is held build an exact number: 1, 5, 0 gives "150".
      if (quick.ExactQty && KeyHeld(VK_CONTROL)) {
        CString text;
        quantity.GetWindowText(text);
        quantity.SetWindowText(text + digit);
      } else {
        // Without Ctrl each digit replaces the whole quantity with that many lots.
        quantity.SetWindowText(
            StationFormatting().FormatLotQuantity(lots, quick.ShiftThousands && KeyHeld(VK_SHIFT)));
      }
      return true;
    }
    // With the focus already in the quantity, the edit takes the digit itself. Otherwise the digit
    // is written here, since the consumed key never reaches the edit.
    if (FocusWithin(focus, &quantity)) return false;
    quantity.SetFocus();
    quantity.SetWindowText(digit);
    // The caret goes behind the first digit, so the next one is added to it: 1 then 5 gives "15".
    quantity.SetSel(1, 1);
    return true;
  }
  if (msg.wParam == VK_CONTROL && misc.QuickOeQty && quick.ExactQty) {
    quantity.SetWindowText("");
    return true;
  }
  return false;
}
