#pragma once
// The button control: push and default push buttons, check boxes (two and three states), radio
// buttons (automatic ones uncheck the others of their group), group boxes and owner-drawn
// buttons. A click is a press and a release inside the button (mouse or Space); the parent
// hears BN_CLICKED, and automatic check boxes and radio buttons change their check first.
// Owner-drawn buttons ask their parent to draw them (WM_DRAWITEM); the others send
// NM_CUSTOMDRAW first, so a subclass may draw them itself.

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/WindowState.h"
#include "platform/ui/draw/GdiHandles.h"

class ButtonControl : public WindowExtension {
 public:
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // held down (BM_SETSTATE, or the mouse or Space held on it)
  bool tracking = false;
  bool spaceDown = false;
  bool hot = false;  // the mouse is over it
  UINT imageType = IMAGE_BITMAP;
  HGDIOBJ image = nullptr;  // BM_SETIMAGE's icon or bitmap
};

LRESULT ButtonControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
