/*
 * Turns injected key, mouse and window events into the messages a window system would send. Key
 * and button events update one process-wide state object, pick a target (focus or active window
 * for keys and the wheel, capture or window under the point for the mouse), build a MSG and hand
 * it to DispatchInput, which offers it to pre-translation and then sends it. Handlers run inside
 * these calls and may destroy windows, so targets are tested again between sends. State has to
 * change before the message is built, because key and mouse flags are read from it.
 */
#include "platform/ui/core/Input.h"

#include <array>
#include <cstdlib>

#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

namespace {

// The lastDown fields describe the press that a second one could pair with as a double click; a
// lastDownMessage of 0 means none is waiting. The window handles are only remembered, so they may
// name windows that have since gone.
struct InputState {
  std::array<BYTE, 256> keys{};  // 0x80 down, 0x01 toggled
  std::int64_t lastDownTick = -1000000;
  UINT lastDownMessage = 0;
  HWND lastDownWindow = nullptr;
  CPoint lastDownPoint;
  HWND leaveTracked = nullptr;
  UINT lastKeyPressed = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

bool IsDown(int vk) { return (State().keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) != 0; }

// The toggle bit flips only when the key goes from up to down, so an auto-repeated Caps Lock press
// toggles once. Starting from 0x00, a press gives 0x81, the release 0x01, the next press 0x80 and
// its release 0x00.
void SetDown(int vk, bool down) {
  BYTE& k = State().keys[static_cast<std::size_t>(vk & 0xFF)];
  if (down) {
    if (!(k & 0x80) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) k ^= 0x01;
    k |= 0x80;
  } else {
    k &= static_cast<BYTE>(~0x80);
  }
  // The generic Shift, Ctrl and Alt follow their left and right keys.
  auto both = [](int generic, int left, int right) {
    BYTE& g = State().keys[static_cast<std::size_t>(generic)];
    // Worked out from both sides each time, so letting go of left Shift while right Shift is held
    // keeps VK_SHIFT down. The generic key's toggle bit is left as it was.
    g = static_cast<BYTE>((g & ~0x80) | ((IsDown(left) || IsDown(right)) ? 0x80 : 0));
  };
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  if (vk == VK_LMENU || vk == VK_RMENU) both(VK_MENU, VK_LMENU, VK_RMENU);
}

// Stands in when the caller gives no scan code. Keys not listed yield 0, which leaves the scan
// code bits of the message empty.
UINT DefaultScanCode(UINT vk) {
  switch (vk) {
    case VK_ESCAPE:
      return 0x01;
    case VK_BACK:
      return 0x0E;
    case VK_TAB:
      return 0x0F;
    case VK_RETURN:
      return 0x1C;
    case VK_CONTROL:
      return 0x1D;
    case VK_SHIFT:
      return 0x2A;
    case VK_MENU:
      return 0x38;
    case VK_SPACE:
      return 0x39;
    case VK_CAPITAL:
      return 0x3A;
    case VK_NUMLOCK:
      return 0x45;
    case VK_HOME:
      return 0x47;
    case VK_UP:
      return 0x48;
    case VK_PRIOR:
      return 0x49;
    case VK_LEFT:
      return 0x4B;
    case VK_CLEAR:
      return 0x4C;
    case VK_RIGHT:
      return 0x4D;
    case VK_END:
      return 0x4F;
    case VK_DOWN:
      return 0x50;
    case VK_NEXT:
      return 0x51;
    case VK_INSERT:
      return 0x52;
    case VK_DELETE:
      return 0x53;
    default:
      return 0;
  }
}

// Null when nothing has the focus and no window is active; callers then send nothing, though key
// state has already been updated.
HWND KeyTarget() {
  WindowManager& wm = WindowManager::Get();
  return wm.GetFocus() ? wm.GetFocus() : wm.GetActive();
}

// Asks the running message loop, if there is one, for an idle pass, since injected messages do not
// come through its queue.
void NoteInput() {
  if (CMsgLoop* loop = CMsgLoop::Current()) loop->RequestIdle();
}

// Packs the lParam of a key message: repeat count 1 in the low word, the scan code in bits 16 to
// 23, then the flag bits. Enter pressed with no flags gives 0x001C0001. A release always carries
// the "was down before" bit as well as the "going up" bit.
LPARAM KeyLParam(UINT vk, UINT flags, UINT scanCode, bool up, bool altDown) {
  if (scanCode == 0) scanCode = DefaultScanCode(vk);
  LPARAM lp = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16);
  if (flags & KeyFlags::Extended) lp |= KF_EXTENDED_BIT;
  if (altDown) lp |= KF_ALTDOWN_BIT;
  if (up || (flags & KeyFlags::Repeat)) lp |= KF_REPEAT_BIT;
  if (up) lp |= KF_UP_BIT;
  return lp;
}

// Reads the model, so a button has to be marked before its message is built: a press then includes
// its own MK_ flag and a release no longer does.
UINT MouseKeyFlags() {
  UINT flags = 0;
  if (IsDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

int ButtonKey(MouseButton b) {
  return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT DownMessage(MouseButton b) {
  return b == MouseButton::Left    ? WM_LBUTTONDOWN
         : b == MouseButton::Right ? WM_RBUTTONDOWN
                                   : WM_MBUTTONDOWN;
}

UINT UpMessage(MouseButton b) {
  return b == MouseButton::Left    ? WM_LBUTTONUP
         : b == MouseButton::Right ? WM_RBUTTONUP
                                   : WM_MBUTTONUP;
}

HWND MouseTarget(CPoint screen) {
  WindowManager& wm = WindowManager::Get();
  if (HWND capture = wm.GetCapture()) return capture;
  return wm.WindowFromPoint(screen);
}

// The point is made relative to the target's client origin and can be negative while the mouse is
// captured: with the origin at (100, 50), screen point (90, 60) becomes (-10, 10). The MSG itself
// keeps the screen point.
void SendMouse(HWND target, UINT message, CPoint screen, WPARAM extra = 0) {
  WindowManager& wm = WindowManager::Get();
  CPoint origin = wm.ClientOrigin(target);
  MSG msg{target,
          message,
          MouseKeyFlags() | extra,
          MAKELPARAM(screen.x - origin.x, screen.y - origin.y),
          0,
          screen};
  DispatchInput(msg);
}

// Where on the window a screen point falls (its WM_NCHITTEST answer); while a window holds the
// capture everything counts as its client area.
int HitCodeAt(HWND target, CPoint screen) {
  if (WindowManager::Get().GetCapture()) return HTCLIENT;
  return static_cast<int>(::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// A mouse message in the non-client area: its non-client form, with the hit code and the
// screen point.
void SendNonClientMouse(HWND target, UINT clientMessage, int hit, CPoint screen) {
  // Client and non-client mouse messages are numbered in the same order, so one offset maps each
  // to its counterpart, for instance WM_LBUTTONDOWN (0x201) to WM_NCLBUTTONDOWN (0x0A1).
  MSG msg{target,
          clientMessage - kNonClientMouseOffset,
          static_cast<WPARAM>(hit),
          MAKELPARAM(screen.x, screen.y),
          0,
          screen};
  DispatchInput(msg);
}

}  // namespace

// True only when the message reached the window itself. PressKey relies on this to leave out the
// character of a key that pre-translation used up.
bool DispatchInput(MSG& msg) {
  if (!IsWindow(msg.hwnd)) return false;
  msg.time = static_cast<DWORD>(GetClock().TickMs());
  // An empty point counts as "not given" and is replaced by the cursor position; the key functions
  // pass CPoint() for this reason.
  if (msg.pt == CPoint()) GetCursorPos(&msg.pt);
  NoteInput();
  const bool consumed = WindowManager::Get().PreTranslate(msg);
  if (consumed) return false;
  // Pre-translation runs application code that may destroy the window and still not claim the
  // message.
  if (!IsWindow(msg.hwnd)) return false;
  ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  return true;
}

// --- Key state ---

short GetKeyState(int vk) {
  // Widens the state byte to the Win32 form: 0x81 becomes 0x8001, so a key that is down reads as a
  // negative short.
  BYTE k = State().keys[static_cast<std::size_t>(vk & 0xFF)];
  return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Reads the same model as GetKeyState and differs only in dropping the toggle bit.
short GetAsyncKeyState(int vk) { return static_cast<short>(GetKeyState(vk) & 0x8000); }

BOOL GetKeyboardState(BYTE* state256) {
  if (!state256) return FALSE;
  for (int i = 0; i < 256; ++i) state256[i] = State().keys[static_cast<std::size_t>(i)];
  return TRUE;
}

// Bits other than down and toggled are masked off. The bytes are taken as given: VK_SHIFT,
// VK_CONTROL and VK_MENU are not worked out from their left and right keys, so the array has to
// agree with itself.
BOOL SetKeyboardState(const BYTE* state256) {
  if (!state256) return FALSE;
  for (int i = 0; i < 256; ++i) State().keys[static_cast<std::size_t>(i)] = state256[i] & 0x81;
  return TRUE;
}

// Both bits are overwritten. Unlike SetDown, this neither flips a toggle on a press nor updates
// the generic modifier when a left or right key is set.
void SetKeyState(int vk, bool down, bool toggled) {
  BYTE& k = State().keys[static_cast<std::size_t>(vk & 0xFF)];
  k = static_cast<BYTE>((down ? 0x80 : 0) | (toggled ? 0x01 : 0));
}

// Also forgets the window waiting for WM_MOUSELEAVE and the last key pressed. The cursor position
// is not part of this state and stays.
void ResetInputState() { State() = InputState(); }

UINT LastKeyPressed() { return State().lastKeyPressed; }

// --- Keys ---

char32_t CharacterOfKey(UINT vk) {
  const bool shift = IsDown(VK_SHIFT);
  const bool control = IsDown(VK_CONTROL);
  const bool caps = GetKeyState(VK_CAPITAL) & 1;
  const bool numLock = GetKeyState(VK_NUMLOCK) & 1;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter makes control characters 1 to 26 whatever Shift and Caps Lock say: Ctrl+C
    // gives 3.
    if (control) return static_cast<char32_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other, so Shift+A with Caps Lock on makes a lower-case
    // letter.
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  // With Ctrl held only letters make characters; this must come before the digit, keypad and
  // switch cases, which do not look at Ctrl.
  if (control) return 0;
  if (vk >= '0' && vk <= '9') {
    // Indexed by the digit, in the order of the US keyboard: Shift+2 picks index 2, '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? static_cast<char32_t>(shifted[vk - '0']) : vk;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numLock ? '0' + (vk - VK_NUMPAD0) : 0;
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 27;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return '\t';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_MULTIPLY:
      return '*';
    case VK_DIVIDE:
      return '/';
    case VK_DECIMAL:
      return numLock ? '.' : 0;
    default:
      return 0;
  }
}

bool InjectKeyDown(UINT vk, UINT flags, UINT scanCode) {
  // Has to be read before SetDown marks the key, or every press would look like a repeat.
  const bool repeat = IsDown(static_cast<int>(vk));
  if (!repeat) State().lastKeyPressed = vk;
  SetDown(static_cast<int>(vk), true);
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) SetDown(static_cast<int>(vk), true);
  HWND target = KeyTarget();
  if (!target) return false;
  const bool alt = IsDown(VK_MENU);
  // Alt makes a system key unless Ctrl is held too, so Ctrl+Alt combinations stay ordinary keys.
  // F10 and Alt itself are system keys in any case.
  const bool sys = (alt && !IsDown(VK_CONTROL)) || vk == VK_F10 || vk == VK_MENU;
  MSG msg{target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN,
          vk,     KeyLParam(vk, flags | (repeat ? KeyFlags::Repeat : 0), scanCode, false, alt),
          0,      CPoint()};
  return DispatchInput(msg);
}

bool InjectKeyUp(UINT vk, UINT flags, UINT scanCode) {
  // Read before the state changes, so releasing the left or right Alt key still counts as a system
  // key. Ctrl is read after the release.
  const bool alt = IsDown(VK_MENU);
  SetDown(static_cast<int>(vk), false);
  HWND target = KeyTarget();
  if (!target) return false;
  const bool sys = (alt && !IsDown(VK_CONTROL)) || vk == VK_F10 || vk == VK_MENU;
  MSG msg{target, sys ? WM_SYSKEYUP : WM_KEYUP,
          vk,     KeyLParam(vk, flags, scanCode, true, alt && vk != VK_MENU),
          0,      CPoint()};
  return DispatchInput(msg);
}

// Key state is read but not changed. A code point travels whole in one message, not as a surrogate
// pair, and the lParam has a repeat count of 1 and no scan code.
bool InjectChar(char32_t ch) {
  HWND target = KeyTarget();
  if (!target) return false;
  const bool alt = IsDown(VK_MENU) && !IsDown(VK_CONTROL);
  MSG msg{target,
          alt ? WM_SYSCHAR : WM_CHAR,
          static_cast<WPARAM>(ch),
          1 | (alt ? KF_ALTDOWN_BIT : 0),
          0,
          CPoint()};
  return DispatchInput(msg);
}

// Ctrl+S that nothing consumes runs as Ctrl down, S down, character 19, S up, Ctrl up. The
// modifiers go down first because CharacterOfKey and the system key test read them from the state.
void PressKey(UINT vk, UINT modifiers) {
  const UINT flags = (modifiers & HOTKEYF_EXT) ? KeyFlags::Extended : 0;
  if (modifiers & HOTKEYF_SHIFT) InjectKeyDown(VK_SHIFT);
  if (modifiers & HOTKEYF_CONTROL) InjectKeyDown(VK_CONTROL);
  if (modifiers & HOTKEYF_ALT) InjectKeyDown(VK_MENU);
  if (InjectKeyDown(vk, flags)) {
    if (char32_t ch = CharacterOfKey(vk)) InjectChar(ch);
  }
  // The releases are sent even when the press was consumed, otherwise the key would stay down in
  // the model and the next press would count as a repeat.
  InjectKeyUp(vk, flags);
  if (modifiers & HOTKEYF_ALT) InjectKeyUp(VK_MENU);
  if (modifiers & HOTKEYF_CONTROL) InjectKeyUp(VK_CONTROL);
  if (modifiers & HOTKEYF_SHIFT) InjectKeyUp(VK_SHIFT);
}

// Expects valid UTF-8. Only characters are sent, with no key presses, so key handlers and the key
// state are not involved.
void TypeText(const CString& text) {
  const std::string& s = text.Str();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, other non-ASCII bytes
    // three. The mask then keeps its payload bits. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
    // gives U+00E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    // The size test keeps a sequence cut off at the end of the text from reading past it; the bits
    // gathered so far are sent.
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    InjectChar(cp);
  }
}

// --- Mouse ---

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  // One window is tracked at a time, so a new request replaces the previous one. A cancel clears
  // the record only if it belongs to the same window, but succeeds either way.
  if (!request) return FALSE;
  if (request->dwFlags & TME_CANCEL) {
    if (State().leaveTracked == request->hwndTrack) State().leaveTracked = nullptr;
    return TRUE;
  }
  if (!(request->dwFlags & TME_LEAVE) || !IsWindow(request->hwndTrack)) return FALSE;
  State().leaveTracked = request->hwndTrack;
  return TRUE;
}

// Cut to 32 bits, so the value wraps after about 49.7 days; intervals should be taken by unsigned
// subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(GetClock().TickMs()); }

void InjectMouseMove(CPoint screen) {
  SetCursorPos(screen.x, screen.y);
  // Read back so that the rest of the event uses the position the cursor really has.
  GetCursorPos(&screen);
  HWND target = MouseTarget(screen);
  // A move to no window at all, or to another window's capture, also counts as leaving. The record
  // is cleared before the send so that a handler that asks for tracking again is not overwritten.
  if (HWND tracked = State().leaveTracked; tracked && tracked != target) {
    // Leaving is told once; the window asks again when the mouse comes back.
    State().leaveTracked = nullptr;
    if (IsWindow(tracked)) ::SendMessage(tracked, WM_MOUSELEAVE, 0, 0);
  }
  if (!target) return;
  const int hit = HitCodeAt(target, screen);
  // A window that holds the capture is not asked to set the cursor. The hit test just before
  // already ran window code, hence the IsWindow test.
  if (!WindowManager::Get().GetCapture() && IsWindow(target)) {
    ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                  MAKELPARAM(hit, WM_MOUSEMOVE));
  }
  if (!IsWindow(target)) return;
  if (hit == HTCLIENT) {
    SendMouse(target, WM_MOUSEMOVE, screen);
  } else {
    SendNonClientMouse(target, WM_MOUSEMOVE, hit, screen);
  }
}

void InjectMouseDown(CPoint screen, MouseButton button) {
  WindowManager& wm = WindowManager::Get();
  SetCursorPos(screen.x, screen.y);
  GetCursorPos(&screen);
  HWND target = MouseTarget(screen);
  if (!target) return;
  HWND top = wm.GetAncestorTopLevel(target);
  const UINT down = DownMessage(button);
  const int hit = HitCodeAt(target, screen);
  if (!IsWindow(target)) return;
  // While the mouse is captured the press goes straight to the capturing window, with no modal
  // check, activation, cursor or parent notification.
  if (!wm.GetCapture()) {
    // A click on a window disabled by a modal run brings the modal window forward instead.
    if (!IsWindowEnabled(top)) {
      HWND popup = wm.GetLastActivePopup(top);
      if (popup && popup != top) wm.Activate(popup, WA_CLICKACTIVE);
      // The click is swallowed before SetDown, so the button is not recorded as down.
      return;
    }
    LRESULT answer = ::SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                   MAKELPARAM(hit, down));
    if (!IsWindow(target)) return;
    // An answer of 0 is treated like MA_ACTIVATE. A window that is already active is not activated
    // again.
    if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) &&
        wm.GetActive() != top) {
      wm.Activate(top, WA_CLICKACTIVE);
    }
    // The two "eat" answers drop the press whether or not the window was activated: the button
    // stays up in the model and no double click is begun.
    if (!IsWindow(target) || answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
    ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, down));
    // Parents hear of button presses in their children.
    for (HWND child = target; IsWindow(child);) {
      WindowState* s = wm.Find(child);
      // The climb ends at a window without a parent or one styled not to notify. Each parent gets
      // the point in its own client coordinates.
      if (!s || !s->parent || (s->exStyle & WS_EX_NOPARENTNOTIFY)) break;
      CPoint origin = wm.ClientOrigin(s->parent);
      ::SendMessage(s->parent, WM_PARENTNOTIFY, down,
                    MAKELPARAM(screen.x - origin.x, screen.y - origin.y));
      child = s->parent;
    }
    if (!IsWindow(target)) return;
  }
  // Marked only now, when the press is sure to be delivered, and before the message, so that its
  // MK_ flags include this button.
  SetDown(ButtonKey(button), true);
  // A second press soon enough and near enough becomes a double click, for classes that ask.
  InputState& st = State();
  const std::int64_t now = GetClock().TickMs();
  const WindowState* s = wm.Find(target);
  const bool wantsDouble = s && s->wndClass && (s->wndClass->style & CS_DBLCLKS);
  // Button, window, time and distance all have to match the previous press. The metrics give a
  // full width and height, so half counts on each side: a width of 4 allows a shift of 2 pixels.
  const bool isDouble =
      wantsDouble && st.lastDownMessage == down && st.lastDownWindow == target &&
      now - st.lastDownTick <= static_cast<std::int64_t>(GetDoubleClickTime()) &&
      std::abs(screen.x - st.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(screen.y - st.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // WM_xBUTTONDBLCLK follows WM_xBUTTONUP.
  const UINT message = isDouble ? down + 2 : down;
  // A double click uses up the record. Of four quick presses the first and third are plain and the
  // second and fourth are doubles.
  if (isDouble) {
    st.lastDownMessage = 0;
  } else {
    st.lastDownMessage = down;
    st.lastDownWindow = target;
    st.lastDownTick = now;
    st.lastDownPoint = screen;
  }
  if (hit == HTCLIENT) {
    SendMouse(target, message, screen);
  } else {
    SendNonClientMouse(target, message, hit, screen);
  }
}

void InjectMouseUp(CPoint screen, MouseButton button) {
  SetCursorPos(screen.x, screen.y);
  GetCursorPos(&screen);
  // Comes before the target is looked up, so a release over no window still clears the button.
  SetDown(ButtonKey(button), false);
  HWND target = MouseTarget(screen);
  if (!target) return;
  const int hit = HitCodeAt(target, screen);
  if (!IsWindow(target)) return;
  if (hit == HTCLIENT) {
    SendMouse(target, UpMessage(button), screen);
  } else {
    SendNonClientMouse(target, UpMessage(button), hit, screen);
  }
}

// Press and release find their targets separately, so the release may reach another window if the
// press moved the capture, closed a window or opened one.
void InjectClick(CPoint screen, MouseButton button) {
  InjectMouseDown(screen, button);
  InjectMouseUp(screen, button);
}

// For a class with CS_DBLCLKS the window sees down, up, double click, up; for others, two plain
// clicks.
void InjectDoubleClick(CPoint screen, MouseButton button) {
  InjectClick(screen, button);
  InjectClick(screen, button);
}

// The lParam stays in screen coordinates, unlike other mouse messages. The delta is cut to the
// high word: -120 becomes 0xFF88, which reads back as -120 when taken as a signed short.
void InjectWheel(CPoint screen, int delta) {
  HWND target = KeyTarget();
  if (!target) return;
  MSG msg{target,
          WM_MOUSEWHEEL,
          MAKEWPARAM(MouseKeyFlags(), static_cast<unsigned>(delta & 0xFFFF)),
          MAKELPARAM(screen.x, screen.y),
          0,
          screen};
  DispatchInput(msg);
}

CPoint ClientToScreenPoint(CWnd* wnd, CPoint client) {
  CPoint origin = WindowManager::Get().ClientOrigin(SafeHwnd(wnd));
  return CPoint(client.x + origin.x, client.y + origin.y);
}

void ClickAt(CWnd* wnd, CPoint client, MouseButton button) {
  InjectClick(ClientToScreenPoint(wnd, client), button);
}

// --- Windows ---

void InjectCloseRequest(HWND hwnd) {
  // Sent directly, not through DispatchInput, so pre-translation does not see it. The window's own
  // handling decides whether it closes.
  NoteInput();
  ::SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InjectMoveResize(HWND hwnd, const CRect& screenRect) {
  WindowManager& wm = WindowManager::Get();
  if (!wm.IsAlive(hwnd)) return;
  NoteInput();
  MINMAXINFO info;
  // The system limits are filled in first, so a window that does not change them in
  // WM_GETMINMAXINFO still gets usable bounds.
  info.ptMinTrackSize = CPoint(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
  info.ptMaxTrackSize = CPoint(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK));
  ::SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The minimum wins over a smaller maximum, since std::clamp needs ordered bounds: with a minimum
  // of 200 and a maximum of 150 the width becomes 200. Only the size is limited; the top left
  // corner is used as given.
  int cx = std::clamp(screenRect.Width(), info.ptMinTrackSize.x,
                      std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  int cy = std::clamp(screenRect.Height(), info.ptMinTrackSize.y,
                      std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  wm.SetWindowPos(hwnd, nullptr, screenRect.left, screenRect.top, cx, cy,
                  SWP_NOZORDER | SWP_NOACTIVATE);
}

bool InjectMenuCommand(HWND hwnd, UINT id) {
  WindowManager& wm = WindowManager::Get();
  WindowState* s = wm.Find(hwnd);
  if (!s || !s->menu) return false;
  NoteInput();
  HMENU holder = nullptr;
  int pos = -1;
  if (!FindMenuItem(s->menu, id, &holder, &pos)) return false;
  ::SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(s->menu), 0);
  if (!IsWindow(hwnd)) return false;
  // An item directly on the bar has no popup to update. For a nested item only the popup that
  // holds it is announced, not those above it.
  if (holder != s->menu) {
    ::SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder), 0);
    // The handler may have rebuilt the popup, so the item is looked up again before its position
    // is used.
    if (!IsWindow(hwnd) || !FindMenuItem(s->menu, id, &holder, &pos)) return false;
  }
  // Tested after the init messages because their handlers are where items get enabled or greyed.
  if (GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
    return false;
  ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return true;
}

void InjectActivateFromOutside(HWND hwnd) {
  NoteInput();
  WindowManager::Get().Activate(hwnd, WA_ACTIVE, true);
}
