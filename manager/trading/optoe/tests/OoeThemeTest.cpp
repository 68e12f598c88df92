// The ladders' level colours by the window's theme.

#include <gtest/gtest.h>

#include "manager/trading/optoe/OoeTheme.h"

namespace {

TEST(OoeTheme, EachThemeTakesItsColourSet) {
  optoe::SOoeSettings s;
  // Each set marked by its first colour, in key order: Classic, Soft, Dark, Ocean, Storm, Fog,
  // Copper, Gold, Lava.
  for (std::size_t set = 0; set < s.colourSets.size(); ++set) {
    s.colourSets[set][0] = static_cast<COLORREF>(100 + set);
    s.colourSets[set][6] = static_cast<COLORREF>(200 + set);
  }
  s.customColours[0] = 99;
  s.customColours[6] = 199;
  struct SCase {
    int theme;
    COLORREF first;
    COLORREF text;
    bool blackGrid;
  };
  const SCase cases[] = {
      {0, 99, 199, false},  {1, 100, 200, false},  {2, 102, 202, true},   {4, 101, 201, false},
      {5, 105, 205, false}, {6, 103, 203, false},  {7, 107, 207, false},  {8, 106, 206, false},
      {9, 108, 208, false}, {10, 104, 204, false}, {11, 101, 201, false}, {-1, 101, 201, false},
  };
  for (const SCase& c : cases) {
    s.theme = c.theme;
    const optoe::SThemeColours colours = optoe::ThemeColours(s);
    EXPECT_EQ(colours.back[0], c.first) << c.theme;
    EXPECT_EQ(colours.text[5], c.text) << c.theme;
    EXPECT_EQ(colours.gridBack, c.blackGrid ? RGB(0, 0, 0) : RGB(255, 255, 255)) << c.theme;
  }
  // The fixed dark set: one text colour per level on a black grid.
  s.theme = 3;
  const optoe::SThemeColours fixed = optoe::ThemeColours(s);
  EXPECT_EQ(fixed.back[0], RGB(48, 48, 0));
  EXPECT_EQ(fixed.text[4], RGB(0, 128, 255));
  EXPECT_EQ(fixed.gridBack, RGB(0, 0, 0));
}

}  // namespace
