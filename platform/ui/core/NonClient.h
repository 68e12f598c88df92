#pragma once
// The parts of a top-level window's frame beyond its caption and buttons: the sizing edges and
// corners of a thick frame, the system menu box, the menu bar; the cursors they show; what a
// press on them does; the system menu; and the menu bar from the keyboard. Alt pressed and
// released alone, or F10, selects the bar's first item: Left and Right move along the bar,
// Enter, Down, Up or an item's "&" letter opens that item's popup, Escape or Alt again leaves.
// Alt with a letter opens that letter's popup at once, Alt with Space the system menu.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

// The hit code of these parts at a screen point (HTLEFT ... HTBOTTOMRIGHT, HTSYSMENU, HTMENU),
// 0 when the point is on none of them.
int FrameHitTest(HWND hwnd, CPoint screen);

// The plain window procedure's share for these parts: sizing cursors, non-client presses, the
// keys that reach the menu bar and SC_KEYMENU. True when it handled `msg` (answer in `result`).
bool NonClientDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Opens the popup of item `index` of the window's menu bar below the item, after the owner's
// updates; a command on the bar itself is sent as WM_COMMAND. The item shows selected meanwhile.
void OpenMenuBarItem(HWND top, int index);
// The item of a window's menu bar at a screen point; -1 when none.
int MenuBarItemAt(HWND top, CPoint screen);
// The item of `top`'s menu bar shown selected (keyboard mode, or its popup open); -1 when none.
int MenuBarSelectedItem(HWND top);

// Opens the window's system menu at a screen point; the chosen command goes to the window as
// WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, CPoint screen);
