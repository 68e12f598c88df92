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

// The virtual key of each key Qt names, where it is the same on the keypad and off it.
struct SQtKeyVk {
  int qtKey;
  UINT vk;
};
constexpr SQtKeyVk kQtKeyVks[] = {
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, kVkSnapshot},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Meta, kVkLWin},
    {Qt::Key_Menu, kVkApps},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Equal, kVkOemPlus},
    {Qt::Key_Underscore, kVkOemMinus},
    {Qt::Key_Semicolon, kVkOem1},
    {Qt::Key_Colon, kVkOem1},
    {Qt::Key_Question, kVkOem2},
    {Qt::Key_Greater, kVkOemPeriod},
    {Qt::Key_Less, kVkOemComma},
    {Qt::Key_QuoteLeft, kVkOem3},
    {Qt::Key_AsciiTilde, kVkOem3},
    {Qt::Key_BracketLeft, kVkOem4},
    {Qt::Key_BraceLeft, kVkOem4},
    {Qt::Key_Backslash, kVkOem5},
    {Qt::Key_Bar, kVkOem5},
    {Qt::Key_BracketRight, kVkOem6},
    {Qt::Key_BraceRight, kVkOem6},
    {Qt::Key_Apostrophe, kVkOem7},
    {Qt::Key_QuoteDbl, kVkOem7},
    // Shifted digits report their symbol; the key is the digit's.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys the keypad has too: their virtual key there, and off it.
struct SQtKeypadVk {
  int qtKey;
  UINT keypadVk;
  UINT mainVk;
};
constexpr SQtKeypadVk kQtKeypadVks[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY, '8'},      {Qt::Key_Plus, VK_ADD, kVkOemPlus},
    {Qt::Key_Minus, VK_SUBTRACT, kVkOemMinus}, {Qt::Key_Period, VK_DECIMAL, kVkOemPeriod},
    {Qt::Key_Slash, VK_DIVIDE, kVkOem2},       {Qt::Key_Comma, kVkSeparator, kVkOemComma},
};

UINT VkOf(int k, bool keypad) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    return keypad ? VK_NUMPAD0 + static_cast<UINT>(k - Qt::Key_0)
                  : static_cast<UINT>('0' + (k - Qt::Key_0));
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
  for (const SQtKeypadVk& key : kQtKeypadVks) {
    if (key.qtKey == k) return keypad ? key.keypadVk : key.mainVk;
  }
  for (const SQtKeyVk& key : kQtKeyVks) {
    if (key.qtKey == k) return key.vk;
  }
  return 0;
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
