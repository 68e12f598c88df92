#pragma once
// What the plain window procedure paints: the class background, an empty paint, the frame with
// its caption, and the standard colours of controls.

#include <vector>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"

// Fills the client area with the window class's background; false when the class has none.
bool DefaultEraseBackground(HWND hwnd, HDC dc);
// A paint that draws nothing of its own (the background is erased when pending).
void DefaultPaint(HWND hwnd);
// The non-client area: border, caption (icon, text, buttons) and menu bar.
void DefaultPaintFrame(HWND hwnd);
// Where the frame paints its menu bar and each of the bar's items, in window coordinates; an
// empty bar for a window without one.
struct MenuBarLayout {
  CRect bar;
  std::vector<CRect> items;  // by position in the menu
};
MenuBarLayout GetMenuBarLayout(HWND hwnd);
// The caption's icon, which opens the system menu (window coordinates); empty when none.
CRect SystemMenuBox(HWND hwnd);
// Sets the DC's text and background colours for a WM_CTLCOLOR* message and returns the brush.
HBRUSH DefaultControlColor(HDC dc, UINT msg);
