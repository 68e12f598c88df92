#pragma once
// The caret: one for the GUI thread, owned by the window that made it (the one with the focus,
// as a rule). It is a rectangle in its owner's client area, made hidden; each HideCaret needs a
// ShowCaret before it shows again. While shown it blinks on the loop's clock, and every change
// (made, moved, shown, hidden, a blink, gone) is told to observers; the presenter draws it by
// inverting what lies under it. It goes with its owner window.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"

// A width or height of 0 takes the system's border width or height. The bitmap is not drawn:
// the caret is a solid inverted block whatever its shape.
BOOL CreateCaret(HWND owner, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(CPoint* point);
// Null stands for the caret's owner; another window than the owner fails.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

struct CaretState {
  HWND owner = nullptr;  // null: there is no caret
  CRect rect;            // in the owner's client area
  bool shown = false;    // shown (not hidden), whatever the blink
  bool on = false;       // shown and in the visible half of its blink: what the screen shows
};
CaretState GetCaretState();

// For the window manager: the caret goes with its owner.
void DestroyCaretOf(HWND owner);
