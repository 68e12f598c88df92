// The keyboard services of the central object: the keys of an order window's quantity field
// (lot digits, exact quantities, price steps, the position keys, quick keys) and the names of
// key combinations.

#include <cstdlib>
#include <map>

#include "guilib/GuiHelpers.h"
#include "guilib/OrderEdits.h"
#include "guilib/TextIds.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

constexpr UINT kTextCtrl = 3226;
constexpr UINT kTextShift = 3227;
constexpr UINT kTextAlt = 3228;
constexpr UINT kTextExtended = 3229;
constexpr UINT kTextClearKey = 3553;
constexpr UINT kTextEndKey = 3813;

// Keys only the hot-key names know.
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_PRINT = 0x2A;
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

// The names of the keys that are neither letters, digits, function keys nor keypad digits: a
// fixed text, or a text of the language pack.
struct SKeyName {
  UINT vk;
  const char* name;
  UINT textId;
};

constexpr SKeyName kKeyNames[] = {
    {VK_MULTIPLY, "Num *", 0},
    {VK_ADD, "Num +", 0},
    {VK_SUBTRACT, "Num -", 0},
    {VK_DECIMAL, "Num Del", 0},
    {VK_DIVIDE, "Num /", 0},
    {VK_BACK, "Back", 0},
    {VK_TAB, "Tab", 0},
    {VK_RETURN, "Return", 0},
    {VK_MENU, "Menu", 0},
    {VK_PAUSE, "Pause", 0},
    {VK_CAPITAL, "Cap", 0},
    {VK_ESCAPE, "Esc", 0},
    {VK_SPACE, "Space", 0},
    {VK_PRIOR, "Prior", 0},
    {VK_NEXT, "Next", 0},
    {VK_HOME, "Home", 0},
    {VK_LEFT, "Left", 0},
    {VK_UP, "Up", 0},
    {VK_RIGHT, "Right", 0},
    {VK_DOWN, "Down", 0},
    {VK_SELECT, "Select", 0},
    {VK_PRINT, "Print Screen", 0},
    {VK_EXECUTE, "Exec", 0},
    {VK_INSERT, "Insert", 0},
    {VK_NUMLOCK, "Num Lock", 0},
    {VK_SCROLL, "Scroll Lock", 0},
    {VK_OEM_1, ";", 0},
    {VK_OEM_PLUS, "=", 0},
    {VK_OEM_COMMA, ",", 0},
    {VK_OEM_MINUS, "-", 0},
    {VK_OEM_PERIOD, ".", 0},
    {VK_OEM_2, "/", 0},
    {VK_OEM_3, "`", 0},
    {VK_OEM_4, "[", 0},
    {VK_OEM_5, "\\", 0},
    {VK_OEM_6, "]", 0},
    {VK_OEM_7, "'", 0},
    {VK_CANCEL, nullptr, kTextCancel},
    {VK_CLEAR, nullptr, kTextClearKey},
    {VK_END, nullptr, kTextEndKey},
};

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
  for (const SKeyName& key : kKeyNames) {
    if (key.vk == vk) return key.name ? CString(key.name) : LoadResText(key.textId);
  }
  return {};
}

// A key pressed in an order window's quantity field, with what it may work on.
struct SQtyFieldKey {
  const MSG& msg;
  UINT vk;
  CEdit* qtyEdit;
  CPriceEdit* priceEdit;
  CBaseFrame* frame;
  CComboBox* keyCombo;
  CEdit* keyEdit;
  int positionQty;
  CComboBox* displayQty;
  bool ctrl;
  bool shift;
  bool alt;

  void SetQty(const CString& text) const {
    if (qtyEdit) qtyEdit->SetWindowText(text);
  }
  CString QtyText() const {
    CString text;
    if (qtyEdit) qtyEdit->GetWindowText(text);
    return text;
  }
};

// Return sends the window's order when the transmit settings say so; a repeat does nothing.
void TransmitFromQtyField(CGlobal& global, const SQtyFieldKey& key) {
  if ((key.msg.lParam & (1 << 30)) != 0 || !key.frame) return;
  const MSG* msg = &key.msg;
  const auto& misc = global.Settings.Misc;
  if ((IsTransmitKey(msg) && misc.TransmitKey) || IsAltTransmitKey(msg) ||
      (!IsTransmitKey(msg) && misc.EnterXmit)) {
    global.FrameHub.ApplySymbolEntry(key.frame);
  }
}

// The arrows step the price: up and right raise it, up and down by the larger step.
void StepPriceFromQtyField(CGlobal& global, const SQtyFieldKey& key) {
  if (!key.priceEdit || !key.frame || !global.FrameHub.PreparePriceStep(key.frame)) return;
  const bool upDown = key.vk == VK_UP || key.vk == VK_DOWN;
  const int direction = key.vk == VK_UP || key.vk == VK_RIGHT ? 1 : -1;
  key.priceEdit->IncrementPrice(direction, upDown, key.shift, true);
}

// A digit types a number of lots, or with its modifier one digit of an exact quantity or the
// shown quantity.
void TypeLots(const CGlobal& global, const SQtyFieldKey& key, int count) {
  const QuickOEKeys& quick = global.Settings.QuickOE;
  if (quick.ExactQty && key.ctrl) {
    CString digit;
    digit.Format("%d", count % 10);
    key.SetQty(key.QtyText() + digit);
  } else if (quick.AltDisplayQty && key.alt && key.displayQty) {
    key.displayQty->SetWindowText(global.FormatLotQuantity(count, false));
  } else {
    key.SetQty(global.FormatLotQuantity(count, quick.ShiftThousands && key.shift));
  }
}

// The letters of the position (C the whole, H half, K a thousand times), M the market price and
// O the first shown quantity; false for a letter they leave to the destinations.
bool TakeQtyFieldLetter(const CGlobal& global, const SQtyFieldKey& key) {
  const QuickOEKeys& quick = global.Settings.QuickOE;
  // The position keys stand back while their modifier types quantities.
  const bool positionKeys = !((quick.ExactQty && key.ctrl) || (quick.ShiftThousands && key.shift));
  CString text;
  switch (key.vk) {
    case 'C':
      if (!positionKeys) return true;
      text.Format("%d", std::abs(key.positionQty));
      key.SetQty(text);
      return true;
    case 'H':
      if (!positionKeys) return true;
      text.Format("%d", global.HalfQuantity(key.positionQty, global.Settings.Misc.RoundUp));
      key.SetQty(text);
      return true;
    case 'K':
      if (positionKeys) key.SetQty(key.QtyText() + "0");
      return true;
    case 'M':
      if (key.priceEdit) key.priceEdit->SetWindowText(LoadResText(kTextMarketWord));
      return true;
    case 'O':
      if (!quick.AltDisplayQty || !key.alt || !key.displayQty) return false;
      key.displayQty->SetCurSel(0);
      return true;
    default:
      return false;
  }
}

// A letter with a quick destination chooses it in the window's destination box.
void ChooseQuickDestination(const std::map<CString, CString>& destinations,
                            const SQtyFieldKey& key) {
  CString letter;
  letter.Format("%c", static_cast<char>(key.vk));
  const auto found = destinations.find(letter);
  if (found == destinations.end()) return;
  if (key.keyCombo) {
    key.keyCombo->SelectString(-1, found->second);
  } else if (key.keyEdit) {
    key.keyEdit->SetWindowText(found->second);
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
  const SQtyFieldKey key{msg,
                         static_cast<UINT>(msg.wParam),
                         qtyEdit,
                         priceEdit,
                         frame,
                         keyCombo,
                         keyEdit,
                         positionQty,
                         displayQty,
                         Held(VK_CONTROL),
                         Held(VK_SHIFT),
                         Held(VK_MENU)};
  switch (key.vk) {
    case VK_RETURN:
      TransmitFromQtyField(*this, key);
      return;
    case VK_CONTROL:
      if (Settings.QuickOE.ExactQty) key.SetQty(CString());
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_RIGHT:
    case VK_LEFT:
      StepPriceFromQtyField(*this, key);
      return;
    default:
      break;
  }
  if (const int count = DigitCount(key.vk); count > 0) {
    TypeLots(*this, key, count);
    return;
  }
  if (TakeQtyFieldLetter(*this, key)) return;
  ChooseQuickDestination(Settings.QuickOeDestMap, key);
}

CString CStationWindows::HotKeyText(UINT flags, UINT virtualKey) {
  CString text;
  if (flags & 0x02) text += LoadResText(kTextCtrl);
  if (flags & 0x01) text += LoadResText(kTextShift);
  if (flags & 0x04) text += LoadResText(kTextAlt);
  if (flags & 0x08) text += LoadResText(kTextExtended);
  return text + KeyName(virtualKey);
}
