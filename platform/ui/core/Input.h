#pragma once
// The user's input, as tests and the presenter inject it. Each injected event updates the
// model's key, button and cursor state, becomes the messages the window system would send
// (activation by click, WM_SETCURSOR, parent notification, double clicks for classes that
// want them, characters for printable keys), goes through the same pre-translation as queued
// input (PreTranslateMessage walk, accelerators) and then to the window. Injected input counts
// as input for idle processing.

#include "platform/base/String.h"
#include "platform/loop/Handle.h"
#include "platform/loop/Messages.h"

class CWnd;

// --- Key state ---
// High bit: down; low bit: toggled (Caps Lock, Num Lock, Scroll Lock).
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state256);
BOOL SetKeyboardState(const BYTE* state256);
// Sets one key's state without sending anything (the presenter keeps the model in step).
void SetKeyState(int vk, bool down, bool toggled);
// Every key up and untoggled, no buttons down, no double-click pending (test fixtures).
void ResetInputState();
// The last key pressed (repeats aside), 0 before any: Alt released right after its own press
// was pressed alone.
UINT LastKeyPressed();

// --- Keys ---
namespace KeyFlags {
constexpr UINT Extended = 0x1;  // main-block navigation keys, keypad Enter, right Ctrl/Alt
constexpr UINT Repeat = 0x2;    // an auto-repeated press (the key was already down)
}  // namespace KeyFlags

// The key message goes to the focus window (the active window when nothing has the focus).
// Returns false when no window could take it or pre-translation consumed it.
bool InjectKeyDown(UINT vk, UINT flags = 0, UINT scanCode = 0);
bool InjectKeyUp(UINT vk, UINT flags = 0, UINT scanCode = 0);
// One character (a Unicode code point) as WM_CHAR.
bool InjectChar(char32_t ch);
// A full press: modifiers down, the key (with its character when it makes one), modifiers up.
// `modifiers` takes the hot-key bits (HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT, HOTKEYF_EXT).
void PressKey(UINT vk, UINT modifiers = 0);
// Types UTF-8 text as characters.
void TypeText(const CString& text);
// The character a key press makes, with the current Shift, Ctrl, Caps and Num Lock state;
// 0 when it makes none.
char32_t CharacterOfKey(UINT vk);

// --- Mouse ---
enum class MouseButton { Left, Right, Middle };

// Screen coordinates. The event goes to the window with the capture, else the window under the
// point; mouse messages carry client coordinates and the MK_ flags of the buttons and keys held.
void InjectMouseMove(CPoint screen);
void InjectMouseDown(CPoint screen, MouseButton button = MouseButton::Left);
void InjectMouseUp(CPoint screen, MouseButton button = MouseButton::Left);
void InjectClick(CPoint screen, MouseButton button = MouseButton::Left);
void InjectDoubleClick(CPoint screen, MouseButton button = MouseButton::Left);
// A wheel turn (±120 per notch) for the focus window.
void InjectWheel(CPoint screen, int delta);
// The same at a point of a window's client area.
void ClickAt(CWnd* wnd, CPoint client, MouseButton button = MouseButton::Left);
CPoint ClientToScreenPoint(CWnd* wnd, CPoint client);

// --- Windows ---
// The user asks a window to close (the close box), as a system command.
void InjectCloseRequest(HWND hwnd);
// The user moves or resizes a top-level window: the window's minimum and maximum track sizes
// (WM_GETMINMAXINFO) apply.
void InjectMoveResize(HWND hwnd, const CRect& screenRect);
// The user chooses a command from a window's menu bar: the popup holding it is updated first
// (WM_INITMENUPOPUP); a disabled item does nothing. Returns whether the command was sent.
bool InjectMenuCommand(HWND hwnd, UINT id);
// The user activates a window from another program's window (the WM_ACTIVATE names none).
void InjectActivateFromOutside(HWND hwnd);

// WM_MOUSELEAVE when the mouse leaves the window (hover buttons ask for it on each entry).
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

// Milliseconds of the loop clock (the manual clock in tests), as message times give them.
DWORD GetTickCount();

// Pre-translation and dispatch of one input message, as the loop does for queued input.
bool DispatchInput(MSG& msg);
