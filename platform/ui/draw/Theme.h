#pragma once
// Visual themes. Headless the classic look is the default, so every themed element takes its
// classic fallback and display lists stay the same everywhere; a setting turns themes on (and
// says whether the look is the older or the newer themed one), and themed parts are then
// recorded as theme parts with their class, part and state.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"

class CDC;

enum class ThemeLook { Classic, XP, Vista };

void SetThemeLook(ThemeLook look);
ThemeLook GetThemeLook();
BOOL IsThemeActive();
bool IsXPTheme();     // themed, older look
bool IsVistaTheme();  // themed, newer look

// Null while themes are off, or for a class list the model does not theme ("BUTTON",
// "COMBOBOX", "SCROLLBAR", "Tab", "HEADER", "TREEVIEW", "LISTVIEW", "EDIT", "STATUS").
HTHEME OpenThemeData(HWND hwnd, const char* classList);
BOOL CloseThemeData(HTHEME theme);
BOOL DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const CRect* rect,
                         const CRect* clip);
// The area inside a part's border: the rectangle less 2 pixels on each side (1 for tab panes).
BOOL GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const CRect* bounds,
                                   CRect* content);
// Paints the parent's background behind a control: the parent erases into the DC at the
// control's offset.
BOOL DrawThemeParentBackground(HWND hwnd, HDC dc, const CRect* rect);
CString ThemeClassOf(HTHEME theme);
