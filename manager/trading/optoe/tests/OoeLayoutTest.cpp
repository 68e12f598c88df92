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

TEST(OoeLayout, TheExchangeGridsShownColumnsShareItsWidth) {
  using namespace optoe;
  const std::vector<int> kinds{kExchBidPrice, kExchMaker, kExchAskPrice, kExchBrokerName};
  // Three shown columns in 301 pixels: the maker column takes the pixel left over.
  EXPECT_EQ(ExchColumnWidths(kinds, {50, 50, 50, 0}, 301), (std::vector<int>{100, 101, 100, 0}));
  EXPECT_TRUE(ExchColumnWidths(kinds, {0, 0, 0, 0}, 301).empty()) << "nothing shown: unchanged";
}

TEST(OoeLayout, LadderColumnsTakeTheirMeasuredWidthsAndMeetTheEdge) {
  using namespace optoe;
  std::array<int, kLadderKinds> measured{};
  measured[kColMaker] = 40;
  measured[kColPrice] = 50;
  measured[kColQty] = 30;
  measured[kColTime] = 60;
  const std::vector<int> kinds{kColButton, kColMaker, kColPrice, kColQty, kColTime};
  struct SCase {
    const char* what;
    std::vector<int> stored;
    int client;
    std::vector<int> widths;
  };
  const SCase cases[] = {
      {"room to spare goes to the last shown column", {0, 50, 50, 50, 0}, 200, {0, 40, 50, 110, 0}},
      {"a hidden column stays hidden", {0, 50, 0, 50, 50}, 200, {0, 40, 0, 30, 130}},
      // 40 + 50 + 30 = 120 is past 100: time starts beyond the edge, size is cut back to it.
      {"columns past the edge close up", {0, 50, 50, 50, 50}, 100, {0, 40, 50, 10, 0}},
      {"nothing shown sizes nothing", {0, 0, 0, 0, 0}, 100, {0, 0, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LadderColumnWidths(kinds, c.stored, measured, c.client), c.widths) << c.what;
  }
}

TEST(OoeLayout, TheHistoryListOpensAsTallAsItsEntriesWithinItsTemplate) {
  struct SCase {
    int entries;
    int height;
    bool scrolls;
  };
  // Rows of 16 pixels in a list of 120: seven fit below it, from the eighth the list scrolls.
  const SCase cases[] = {{0, 120, false}, {2, 34, false}, {7, 114, false}, {8, 120, true}};
  for (const SCase& c : cases) {
    const optoe::SHistoryFit fit = optoe::FitHistoryList(c.entries, 16, 120);
    EXPECT_EQ(fit.height, c.height) << c.entries;
    EXPECT_EQ(fit.scrolls, c.scrolls) << c.entries;
  }
}

TEST(OoeLayout, TheHistoryListStaysOnTheScreenBesideItsButton) {
  const CRect screen(0, 0, 1000, 800);
  struct SCase {
    const char* what;
    CRect button;
    CPoint at;
  };
  const SCase cases[] = {
      {"under the button, from its left edge", CRect(300, 100, 317, 122), CPoint(300, 122)},
      {"shifted left at the right edge", CRect(950, 100, 967, 122), CPoint(1000 - 90, 122)},
      {"above the button at the bottom", CRect(300, 700, 317, 722), CPoint(300, 700 - 120)},
      {"both near the bottom right corner", CRect(990, 750, 1000, 772), CPoint(910, 630)},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(optoe::PlaceHistoryList(c.button, screen, 90, 120), c.at) << c.what;
  }
}

}  // namespace
