#pragma once
// What the library's controls share in painting: the bold copy of a font and the font a window
// writes in. Colours come through GetSkinColor (GuiHelpers.h).

#include <memory>

#include "guilib/GuiHelpers.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/GdiObjects.h"

class CWnd;

// A copy of `font` (the default GUI font when null) with 700 OR-ed into its weight.
std::unique_ptr<CFont> BoldCopyOf(CFont* font);
// The font a window writes in: its own, else the default GUI font.
CFont* FontOf(const CWnd& wnd);
