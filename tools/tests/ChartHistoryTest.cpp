// The quote server's bar history meets its quotes wherever it begins: before a session, in one,
// after its close or at a weekend, the session before closes at the previous close, today's
// opens at the open, and the last trade before the history begins closes the bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/ChartHistory.h"

namespace {

using Span = CChartHistory::Span;

// A walk of sixteen ticks a cent apart, up and back down.
CChartHistory::SWalk Walk() {
  CChartHistory::SWalk walk;
  for (int tick = 0; tick < 16; ++tick)
    walk.prices.push_back(100 + 0.01 * std::min(tick, 16 - tick));
  walk.open = walk.prices.front();
  walk.beforeOpen = walk.prices.back();
  walk.range = 0.08;
  walk.previousClose = 99.5;
  return walk;
}

TEST(ChartHistory, TheHistoryMeetsTheQuotesWhereverItBegins) {
  const CChartHistory::SWalk walk = Walk();
  const struct {
    const char* name;
    OrvTime anchor;
    OrvTime lastSession;  // midnight of the newest daily bar
    bool todayOpened;
  } cases[] = {
      {"before the open", MakeLocalTime(2026, 1, 6, 8, 0), MakeLocalTime(2026, 1, 5), false},
      {"in the session", MakeLocalTime(2026, 1, 6, 11, 15), MakeLocalTime(2026, 1, 6), true},
      {"after the close", MakeLocalTime(2026, 1, 6, 17, 0), MakeLocalTime(2026, 1, 6), true},
      {"at a weekend", MakeLocalTime(2026, 1, 10, 12, 0), MakeLocalTime(2026, 1, 9), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CChartHistory history;
    history.Anchor("XYZ", c.anchor);
    const std::vector<CChartHistory::SBar> days =
        history.Bars("XYZ", walk, Span::kDays, 1, c.anchor, 5, c.anchor);
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[0].start, c.lastSession);
    const CChartHistory::SBar& before = c.todayOpened ? days[1] : days[0];
    EXPECT_DOUBLE_EQ(before.close, walk.previousClose);
    if (c.todayOpened) {
      // The day's open and the last trade so far, over the walk's whole range.
      EXPECT_DOUBLE_EQ(days[0].open, walk.open);
      EXPECT_DOUBLE_EQ(days[0].close, walk.open);
      EXPECT_DOUBLE_EQ(days[0].high, 100.08);
      EXPECT_DOUBLE_EQ(days[0].low, 100.00);
    }
    // Minutes and days are cut from the same path.
    const std::vector<CChartHistory::SBar> minutes =
        history.Bars("XYZ", walk, Span::kMinutes, 1, c.anchor, 390, c.anchor);
    ASSERT_FALSE(minutes.empty());
    EXPECT_DOUBLE_EQ(minutes.front().close, days[0].close);
    const auto opening = std::find_if(minutes.begin(), minutes.end(), [&](const auto& bar) {
      return bar.start == c.lastSession + 9 * 3600 + 30 * 60;
    });
    ASSERT_NE(opening, minutes.end());
    EXPECT_DOUBLE_EQ(opening->open, days[0].open);
  }
}

TEST(ChartHistory, TradesAfterTheAnchorMakeTheNewestBars) {
  const CChartHistory::SWalk walk = Walk();
  CChartHistory history;
  const OrvTime anchor = MakeLocalTime(2026, 1, 6, 11, 15);
  history.Anchor("XYZ", anchor);
  history.Trade("XYZ", anchor + 30, 1);
  history.Trade("XYZ", anchor + 40, 2);
  history.Trade("XYZ", anchor + 130, 3);
  const OrvTime now = anchor + 140;
  const std::vector<CChartHistory::SBar> minutes =
      history.Bars("XYZ", walk, Span::kMinutes, 1, now, 2, now);
  ASSERT_EQ(minutes.size(), 2u);
  EXPECT_EQ(minutes[0].start, anchor + 120);
  EXPECT_EQ(minutes[1].start, anchor) << "the minute nothing traded in has no bar";
  EXPECT_DOUBLE_EQ(minutes[0].open, walk.prices[3]);
  EXPECT_DOUBLE_EQ(minutes[1].close, walk.prices[2]);
  EXPECT_DOUBLE_EQ(minutes[1].high, walk.prices[2]);
  // Each tick trades one to nine lots, by the tick: the fourth four.
  EXPECT_EQ(minutes[0].volume, 4 * walk.lot);
  const std::vector<CChartHistory::SBar> five =
      history.Bars("XYZ", walk, Span::kMinutes, 5, now, 1, now);
  ASSERT_EQ(five.size(), 1u);
  EXPECT_DOUBLE_EQ(five[0].close, walk.prices[3]);
  EXPECT_DOUBLE_EQ(five[0].high, std::max(minutes[0].high, minutes[1].high));
  EXPECT_EQ(five[0].volume, minutes[0].volume + minutes[1].volume);
}

}  // namespace
