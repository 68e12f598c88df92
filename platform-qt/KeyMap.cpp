#include "platform-qt/KeyMap.h"

#include "platform/ui/core/WinDefs.h"

namespace {

constexpr UINT kVkSnapshot = 0x2C;
constexpr UINT kVkLWin = 0x5B;
constexpr UINT kVkApps = 0x5D;
constexpr UINT kVkSeparator = 0x6C;
constexpr UINT kVkOem1 = 0xBA;  // ;:
constexpr UINT kVkOemPlus = 0xBB;
constexpr UINT kVkOemComma = 0xBC;
constexpr UINT kVkOemMinus = 0xBD;
constexpr UINT kVkOemPeriod = 0xBE;
constexpr UINT kVkOem2 = 0xBF;  // /?
constexpr UINT kVkOem3 = 0xC0;  // `~
constexpr UINT kVkOem4 = 0xDB;  // [{
constexpr UINT kVkOem5 = 0xDC;  // \|
constexpr UINT kVkOem6 = 0xDD;  // ]}
constexpr UINT kVkOem7 = 0xDE;  // '"

// X11 key codes are the kernel's input codes plus 8. Below 89 those are the scan codes of the
// main block; the rest that matter are extended keys with their own scan codes.
void FromNativeCode(std::uint32_t native, ModelKey& key) {
  if (native < 8) return;
  const std::uint32_t code = native - 8;
  struct Extended {
    std::uint32_t code;
    UINT scan;
  };
  static constexpr Extended kExtended[] = {
      {96, 0x1C},   // keypad Enter
      {97, 0x1D},   // right Ctrl
      {98, 0x35},   // keypad divide
      {100, 0x38},  // right Alt
      {102, 0x47}, {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F},
      {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53}, {125, 0x5B},  // left logo key
      {127, 0x5D},                                                      // menu key
  };
  for (const Extended& e : kExtended) {
    if (e.code == code) {
      key.scanCode = e.scan;
      key.extended = true;
      return;
    }
  }
  if (code < 89) key.scanCode = code;
}

UINT VkOf(int k, bool keypad) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    return keypad ? VK_NUMPAD0 + static_cast<UINT>(k - Qt::Key_0)
                  : static_cast<UINT>('0' + (k - Qt::Key_0));
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Print:
      return kVkSnapshot;
    case Qt::Key_Clear:
      return VK_CLEAR;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return VK_MENU;
    case Qt::Key_Meta:
      return kVkLWin;
    case Qt::Key_Menu:
      return kVkApps;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Asterisk:
      return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus:
      return keypad ? VK_ADD : kVkOemPlus;
    case Qt::Key_Minus:
      return keypad ? VK_SUBTRACT : kVkOemMinus;
    case Qt::Key_Period:
      return keypad ? VK_DECIMAL : kVkOemPeriod;
    case Qt::Key_Slash:
      return keypad ? VK_DIVIDE : kVkOem2;
    case Qt::Key_Comma:
      return keypad ? kVkSeparator : kVkOemComma;
    case Qt::Key_Equal:
      return kVkOemPlus;
    case Qt::Key_Underscore:
      return kVkOemMinus;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return kVkOem1;
    case Qt::Key_Question:
      return kVkOem2;
    case Qt::Key_Greater:
      return kVkOemPeriod;
    case Qt::Key_Less:
      return kVkOemComma;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return kVkOem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return kVkOem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return kVkOem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return kVkOem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return kVkOem7;
    // Shifted digits report their symbol; the key is the digit's.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      return 0;
  }
}

}  // namespace

ModelKey MapQtKey(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeScanCode) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  ModelKey key;
  key.vk = VkOf(qtKey, keypad);
  if (nativeScanCode != 0) {
    FromNativeCode(nativeScanCode, key);
    return key;
  }
  // Without the display server's code the key itself tells which block it is in.
  switch (qtKey) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      key.extended = !keypad;
      break;
    case Qt::Key_Enter:
      key.extended = true;
      break;
    case Qt::Key_Slash:
      key.extended = keypad;
      break;
    case Qt::Key_NumLock:
      key.extended = true;
      break;
    default:
      break;
  }
  return key;
}
