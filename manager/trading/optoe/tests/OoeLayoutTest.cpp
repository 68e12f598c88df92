// The options ticket's bars stacked from the top and the grids placed below them.

#include <gtest/gtest.h>

#include "manager/trading/optoe/OptionsOeView.h"

namespace {

using optoe::kBarCount;

std::array<bool, kBarCount> Only(std::initializer_list<optoe::Bar> on) {
  std::array<bool, kBarCount> bars{};
  for (const optoe::Bar bar : on) bars[bar] = true;
  return bars;
}

TEST(OoeLayout, ShownBarsStackFromTheTopAndTheGridsFollow) {
  struct SCase {
    std::array<bool, kBarCount> bars;
    int hkRows;
    int gridTop;
  };
  const SCase cases[] = {
      {Only({}), 1, 5},
      {Only({optoe::kOrderBar}), 1, 77},
      {Only({optoe::kHkButtonBar}), 3, 3 + 69 + 2},
      {Only({optoe::kHkButtonBar}), 0, 3 + 23 + 2},
      {Only({optoe::kSeriesBar, optoe::kOptionPanelBar, optoe::kUnderlyingPanelBar}), 1,
       3 + 36 + 42 + 42 + 2},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(optoe::StackBars(c.bars, c.hkRows).gridTop, c.gridTop);
  }
  // The option's quotes stand above the underlying's, the greeks under both.
  const optoe::SStack stack = optoe::StackBars(
      Only({optoe::kUnderlyingPanelBar, optoe::kGreekBar, optoe::kOptionPanelBar}), 1);
  EXPECT_EQ(stack.top[optoe::kOptionPanelBar], 3);
  EXPECT_EQ(stack.top[optoe::kUnderlyingPanelBar], 45);
  EXPECT_EQ(stack.top[optoe::kGreekBar], 87);
  EXPECT_EQ(stack.top[optoe::kSeriesBar], -1);
}

TEST(OoeLayout, TheLaddersShareTheWidthWithATwoPixelGap) {
  const CRect client(0, 0, 601, 300);
  const optoe::SGridPlaces plain = optoe::PlaceGrids(client, 77, 0);
  EXPECT_EQ(plain.bid, CRect(0, 77, 299, 300));
  EXPECT_EQ(plain.ask, CRect(301, 77, 600, 300));
  EXPECT_EQ(plain.exch, CRect(0, 77, 601, 300));
  // A scroll bar of 17 pixels narrows the bid ladder by half of it and widens the ask ladder.
  const optoe::SGridPlaces scrolled = optoe::PlaceGrids(client, 77, 17);
  EXPECT_EQ(scrolled.bid.Width(), 300 - 8 - 1);
  EXPECT_EQ(scrolled.ask.Width(), 300 + 8 - 1);
  EXPECT_EQ(scrolled.ask.left - scrolled.bid.right, 2);
}

}  // namespace
