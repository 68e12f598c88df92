#pragma once
// The colours the options ticket's ladders give their price levels, by the window's theme: the
// custom colours, one of the stored colour sets, or the fixed dark set.

#include <array>

#include "manager/trading/optoe/OoeSettings.h"
#include "platform/base/Types.h"

namespace optoe {

struct SThemeColours {
  std::array<COLORREF, 6> back{};
  std::array<COLORREF, 6> text{};
  // The grids' own background: black under the dark themes.
  COLORREF gridBack = RGB(255, 255, 255);
};
SThemeColours ThemeColours(const SOoeSettings& settings);
// Where a theme keeps the colour of `slot` (0 to 5 the levels, 6 the text): the custom colours
// or the theme's stored set; null for the fixed dark theme or a slot outside them.
const COLORREF* ThemeColour(const SOoeSettings& settings, int theme, int slot);
COLORREF* ThemeColour(SOoeSettings& settings, int theme, int slot);

}  // namespace optoe
