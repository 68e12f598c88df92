#include "manager/trading/optoe/OoeTheme.h"

#include <type_traits>

namespace optoe {

namespace {

// The stored set of each theme 1 to 10, by its place among the set keys (Classic, Soft, Dark,
// Ocean, Storm, Fog, Copper, Gold, Lava); -1 for the fixed dark set.
constexpr int kOoeThemeSets[11] = {-1, 0, 2, -1, 1, 5, 3, 7, 6, 8, 4};
constexpr int kOoeCustomTheme = 0;
constexpr int kOoeFixedTheme = 3;
constexpr int kOoeDefaultTheme = 4;

}  // namespace

SThemeColours ThemeColours(const SOoeSettings& settings) {
  SThemeColours colours;
  int theme = settings.theme;
  if (theme < 0 || theme > 10) theme = kOoeDefaultTheme;
  if (theme == kOoeFixedTheme) {
    colours.back = {RGB(48, 48, 0), RGB(0, 48, 0), RGB(0, 48, 48),
                    RGB(48, 0, 0),  RGB(0, 0, 48), RGB(48, 0, 48)};
    colours.text = {RGB(255, 255, 0), RGB(0, 255, 0),   RGB(0, 255, 255),
                    RGB(255, 0, 0),   RGB(0, 128, 255), RGB(255, 0, 255)};
  } else {
    const std::array<COLORREF, 7>& set =
        theme == kOoeCustomTheme
            ? settings.customColours
            : settings.colourSets[static_cast<std::size_t>(kOoeThemeSets[theme])];
    for (std::size_t level = 0; level < 6; ++level) {
      colours.back[level] = set[level];
      colours.text[level] = set[6];
    }
  }
  if (theme == 2 || theme == kOoeFixedTheme) colours.gridBack = RGB(0, 0, 0);
  return colours;
}

namespace {

// Both forms of ThemeColour: `S` is the settings, const or not.
template <class S>
auto* ThemeColourIn(S& settings, int theme, int slot) {
  using Colour = std::remove_reference_t<decltype(settings.customColours[0])>;
  if (theme < 0 || theme > 10) theme = kOoeDefaultTheme;
  if (theme == kOoeFixedTheme || slot < 0 || slot > 6) return static_cast<Colour*>(nullptr);
  const auto at = static_cast<std::size_t>(slot);
  if (theme == kOoeCustomTheme) return &settings.customColours[at];
  return &settings.colourSets[static_cast<std::size_t>(kOoeThemeSets[theme])][at];
}

}  // namespace

const COLORREF* ThemeColour(const SOoeSettings& settings, int theme, int slot) {
  return ThemeColourIn(settings, theme, slot);
}

COLORREF* ThemeColour(SOoeSettings& settings, int theme, int slot) {
  return ThemeColourIn(settings, theme, slot);
}

}  // namespace optoe
