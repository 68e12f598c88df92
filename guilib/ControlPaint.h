#pragma once
// What the library's controls share in painting: the bold copy of a font, the font a window
// writes in, and the dark heading of the list windows' headers and the grid's header rows.
// Colours come through GetSkinColor (GuiHelpers.h).

#include <functional>
#include <memory>

#include "guilib/GuiHelpers.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/GdiObjects.h"

class CDC;
class CWnd;

// A copy of `font` (the default GUI font when null) with 700 OR-ed into its weight.
std::unique_ptr<CFont> BoldCopyOf(CFont* font);
// The font a window writes in: its own, else the default GUI font.
CFont* FontOf(const CWnd& wnd);

// The dark heading: grey, blue for a filtered column, green for an automatically sorted one.
enum class DarkHeading { Plain, Filtered, AutoSorted };
constexpr COLORREF kDarkHeadingText = RGB(255, 255, 255);
constexpr COLORREF kDarkHeadingFrame = RGB(108, 108, 108);
// One-pixel lines brightening upward from the line above `mid` to the line below the top of
// `rect`, then the look's solid colour from `mid` to the bottom.
void PaintDarkHeading(CDC& dc, const CRect& rect, int mid, DarkHeading look);
// The heading's frame around `outline`.
void FrameDarkHeading(CDC& dc, const CRect& outline);

// Paints a row of a self-drawn list off screen and copies it to `target` in one transfer, so that
// no cell flickers and the window records one copy rather than every cell's drawing. `draw`
// paints in `target`'s coordinates; a row larger than `limit` is drawn straight onto `target`.
void PaintRowOffscreen(CDC& target, const CRect& row, CFont* font, CSize limit,
                       const std::function<void(CDC&)>& draw);
