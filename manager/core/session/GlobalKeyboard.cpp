// The keyboard services of the central object: the keys of an order window's quantity field
// (lot digits, exact quantities, price steps, the position keys, quick keys) and the names of
// key combinations, and the window hot keys every window shares.

#include <cstdlib>

#include "guilib/GuiHelpers.h"
#include "guilib/OrderEdits.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

constexpr UINT kTextMarketWord = 2879;
constexpr UINT kTextCtrl = 3226;
constexpr UINT kTextShift = 3227;
constexpr UINT kTextAlt = 3228;
constexpr UINT kTextExtended = 3229;
constexpr UINT kTextCancelKey = 2721;
constexpr UINT kTextClearKey = 3553;
constexpr UINT kTextEndKey = 3813;
constexpr UINT kCmdMinimizeAll = 32815;
constexpr UINT kCmdRestoreAll = 32816;

// Keys only the hot-key names know.
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_EXECUTE = 0x2B;
// The punctuation keys of a US keyboard: ; = , - . / ` [ \ ] '
constexpr UINT VK_OEM_1 = 0xBA;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;
constexpr UINT VK_OEM_3 = 0xC0;
constexpr UINT VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC;
constexpr UINT VK_OEM_6 = 0xDD;
constexpr UINT VK_OEM_7 = 0xDE;

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The keypad keys that arrive as navigation keys while Num Lock is on: their lot counts.
int KeypadCount(UINT vk) {
  switch (vk) {
    case VK_CLEAR:
      return 5;
    case VK_PRIOR:
      return 9;
    case VK_NEXT:
      return 3;
    case VK_END:
      return 1;
    case VK_HOME:
      return 7;
    case VK_LEFT:
      return 4;
    case VK_UP:
      return 8;
    case VK_RIGHT:
      return 6;
    case VK_DOWN:
      return 2;
    case VK_INSERT:
      return 10;
    default:
      return 0;
  }
}

// The lot count of a digit key, top row or keypad; 0 counts as 10. -1 for any other key.
int DigitCount(UINT vk) {
  int digit = -1;
  if (vk >= '0' && vk <= '9') digit = static_cast<int>(vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) digit = static_cast<int>(vk - VK_NUMPAD0);
  return digit == 0 ? 10 : digit;
}

CString KeyName(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return CString(static_cast<char>(vk));
  if (vk >= VK_F1 && vk <= VK_F1 + 23) {
    CString name;
    name.Format("F%u", vk - VK_F1 + 1);
    return name;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    CString name;
    name.Format("Num %u", vk - VK_NUMPAD0);
    return name;
  }
  switch (vk) {
    case VK_MULTIPLY:
      return "Num *";
    case VK_ADD:
      return "Num +";
    case VK_SUBTRACT:
      return "Num -";
    case VK_DECIMAL:
      return "Num Del";
    case VK_DIVIDE:
      return "Num /";
    case VK_BACK:
      return "Back";
    case VK_TAB:
      return "Tab";
    case VK_RETURN:
      return "Return";
    case VK_MENU:
      return "Menu";
    case VK_PAUSE:
      return "Pause";
    case VK_CAPITAL:
      return "Cap";
    case VK_ESCAPE:
      return "Esc";
    case VK_SPACE:
      return "Space";
    case VK_PRIOR:
      return "Prior";
    case VK_NEXT:
      return "Next";
    case VK_HOME:
      return "Home";
    case VK_LEFT:
      return "Left";
    case VK_UP:
      return "Up";
    case VK_RIGHT:
      return "Right";
    case VK_DOWN:
      return "Down";
    case VK_SELECT:
      return "Select";
    case 0x2A:
      return "Print Screen";
    case VK_EXECUTE:
      return "Exec";
    case VK_INSERT:
      return "Insert";
    case VK_NUMLOCK:
      return "Num Lock";
    case VK_SCROLL:
      return "Scroll Lock";
    case VK_OEM_1:
      return ";";
    case VK_OEM_PLUS:
      return "=";
    case VK_OEM_COMMA:
      return ",";
    case VK_OEM_MINUS:
      return "-";
    case VK_OEM_PERIOD:
      return ".";
    case VK_OEM_2:
      return "/";
    case VK_OEM_3:
      return "`";
    case VK_OEM_4:
      return "[";
    case VK_OEM_5:
      return "\\";
    case VK_OEM_6:
      return "]";
    case VK_OEM_7:
      return "'";
    case VK_CANCEL:
      return LoadResText(kTextCancelKey);
    case VK_CLEAR:
      return LoadResText(kTextClearKey);
    case VK_END:
      return LoadResText(kTextEndKey);
    default:
      return {};
  }
}

}  // namespace

bool CGlobal::TranslateNumpadKey(const MSG& msg, CEdit* edit) {
  if (!edit || !Settings.QuickOE.ShiftThousands) return false;
  if ((GetKeyState(VK_NUMLOCK) & 1) == 0 || (msg.lParam & (1 << 24)) != 0) return false;
  const int count = KeypadCount(static_cast<UINT>(msg.wParam));
  if (count == 0) return false;
  edit->SetWindowText(FormatLotQuantity(count, true));
  return true;
}

void CGlobal::HandleQtyFieldKey(const MSG& msg, CEdit* qtyEdit, CPriceEdit* priceEdit,
                                CBaseFrame* frame, CComboBox* keyCombo, CEdit* keyEdit,
                                int positionQty, CComboBox* displayQty) {
  if (TranslateNumpadKey(msg, qtyEdit)) return;
  const UINT vk = static_cast<UINT>(msg.wParam);
  const bool ctrl = Held(VK_CONTROL);
  const bool shift = Held(VK_SHIFT);
  const bool alt = Held(VK_MENU);
  const QuickOEKeys& quick = Settings.QuickOE;
  auto setQty = [qtyEdit](const CString& text) {
    if (qtyEdit) qtyEdit->SetWindowText(text);
  };
  auto qtyText = [qtyEdit] {
    CString text;
    if (qtyEdit) qtyEdit->GetWindowText(text);
    return text;
  };
  // The position keys stand back while their modifier types quantities.
  const bool positionKeys = !((quick.ExactQty && ctrl) || (quick.ShiftThousands && shift));
  if (vk == VK_RETURN) {
    if ((msg.lParam & (1 << 30)) != 0 || !frame) return;
    if ((IsTransmitKey(&msg) && Settings.Misc.TransmitKey) || IsAltTransmitKey(&msg) ||
        (!IsTransmitKey(&msg) && Settings.Misc.EnterXmit)) {
      frame->ApplySymbolEntry();
    }
    return;
  }
  if (vk == VK_CONTROL) {
    if (quick.ExactQty) setQty(CString());
    return;
  }
  if (vk == VK_UP || vk == VK_DOWN || vk == VK_RIGHT || vk == VK_LEFT) {
    if (!priceEdit || !frame || !frame->PreparePriceStep()) return;
    const bool upDown = vk == VK_UP || vk == VK_DOWN;
    priceEdit->IncrementPrice(vk == VK_UP || vk == VK_RIGHT ? 1 : -1, upDown, shift, true);
    return;
  }
  if (const int count = DigitCount(vk); count > 0) {
    if (quick.ExactQty && ctrl) {
      CString digit;
      digit.Format("%d", count % 10);
      setQty(qtyText() + digit);
    } else if (quick.AltDisplayQty && alt && displayQty) {
      displayQty->SetWindowText(FormatLotQuantity(count, false));
    } else {
      setQty(FormatLotQuantity(count, quick.ShiftThousands && shift));
    }
    return;
  }
  CString text;
  switch (vk) {
    case 'C':
      if (!positionKeys) return;
      text.Format("%d", std::abs(positionQty));
      setQty(text);
      return;
    case 'H':
      if (!positionKeys) return;
      text.Format("%d", HalfQuantity(positionQty, Settings.Misc.RoundUp));
      setQty(text);
      return;
    case 'K':
      if (!positionKeys) return;
      setQty(qtyText() + "0");
      return;
    case 'M':
      if (priceEdit) priceEdit->SetWindowText(LoadResText(kTextMarketWord));
      return;
    case 'O':
      if (quick.AltDisplayQty && alt && displayQty) {
        displayQty->SetCurSel(0);
        return;
      }
      break;
    default:
      break;
  }
  CString key;
  key.Format("%c", static_cast<char>(vk));
  const auto found = Settings.QuickOeDestMap.find(key);
  if (found == Settings.QuickOeDestMap.end()) return;
  if (keyCombo) {
    keyCombo->SelectString(-1, found->second);
  } else if (keyEdit) {
    keyEdit->SetWindowText(found->second);
  }
}

CString CGlobal::HotKeyText(UINT flags, UINT virtualKey) {
  CString text;
  if (flags & 0x02) text += LoadResText(kTextCtrl);
  if (flags & 0x01) text += LoadResText(kTextShift);
  if (flags & 0x04) text += LoadResText(kTextAlt);
  if (flags & 0x08) text += LoadResText(kTextExtended);
  return text + KeyName(virtualKey);
}

void CGlobal::DoWindowHotKey(const CHotKeyRow& row, CBaseFrame* frame) {
  switch (row.Action) {
    case 30:
      FrameHub.SendToOrderWindow(nullptr, frame, CString());
      break;
    case 36:
      if (frame) frame->SendMessage(WM_COMMAND, kCmdRestoreAll);
      break;
    case 37:
      if (frame) frame->SendMessage(WM_COMMAND, kCmdMinimizeAll);
      break;
    case 43:
      FrameHub.ConfirmCancelAllAndActivate(frame);
      break;
    case 44:
      FrameHub.ActivateNextWindow(nullptr, frame, 0, false);
      break;
    case 45:
      Cache.CancelAllSwipeOrders(nullptr, frame, true);
      break;
    case 47:
      if (frame && IsAutoCloseKind(frame->GetKind())) frame->PostMessage(WM_CLOSE);
      break;
    case 60:
      FrameHub.ActivatePositionSummary();
      break;
    default:
      break;
  }
}
