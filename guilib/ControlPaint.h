#pragma once
// What the library's controls share in painting: the colours they read through one place (so
// that a skin can change them) and the bold copy of a font.

#include <memory>

#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/GdiObjects.h"

class CWnd;

inline COLORREF ControlSkinColor(int index) { return GetSysColor(index); }

// A copy of `font` (the default GUI font when null) with 700 OR-ed into its weight.
std::unique_ptr<CFont> BoldCopyOf(CFont* font);
// The font a window writes in: its own, else the default GUI font.
CFont* FontOf(const CWnd& wnd);
