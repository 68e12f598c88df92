// The rules of the risk lists' cells: money texts, the options risk and group risk columns, their
// colours, sort order and totals, the limit levels that colour a group's row, and the column
// layout the windows keep.

#include <gtest/gtest.h>

#include <array>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/risk/RiskCells.h"
#include "testsupport/TempFolder.h"

namespace {

// The parentheses depend on what is left after rounding: -0.004 rounds to zero and loses them,
// while -0.006 rounds to a cent and gives "(0.01)". Without cents, -0.4 becomes a plain "0".
TEST(RiskMoneyText, GroupsDigitsAndPutsNegativesInParenthesesWithoutANegativeZero) {
  const struct {
    double amount;
    bool cents;
    const char* text;
  } cases[] = {
      {-1234.4, false, "(1,234)"},     {-1234.5, true, "(1,234.50)"},
      {1234567.891, true, "1,234,567.89"}, {0, true, "0.00"},
      {-0.00000000001, true, "0.00"},  {-0.004, true, "0.00"},
      {-0.4, false, "0"},              {-0.006, true, "(0.01)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RiskMoneyText(c.amount, c.cents), c.text) << c.amount;
  }
}

// Fixture with one row for IBM in account DEMO1, its quote record and a context that finds quotes
// in the test's own records. The figures include gains, losses and a zero day result, so the tests
// of texts and colours meet each sign.
class OptionsRiskCells : public ::testing::Test {
 protected:
  OptionsRiskCells() {
    holder.UnderlyingName = "IBM";
    holder.AcctName = "DEMO1";
    holder.Position = 250;
    holder.Delta = -1234.5;
    holder.Real = 10;
    holder.Unrealized = -20.25;
    holder.TotalPnl = -10.25;
    holder.DayPnl = 0;
    holder.Gamma = 3.5;
    holder.Theta = -7;
    holder.OptionsRiskInclude = 1;
    quote.LastPrice = 12.34;
    quote.LastTick = 'U';
    quote.NetChange = -0.5;
    quote.SetValueD9(0.25);
    row.holder = &holder;
    // The lambda searches the records at each call, so a test that removes or adds a record
    // changes what the next lookup finds.
    ctx.findQuote = [this](const CString& sym) { return records.Hold(records.Find(sym)); };
  }

  CItemInfo holder;
  CTestQuoteRecords records;
  // Must stay declared after records: members are initialized in declaration order, and this
  // initializer adds to that store.
  CQuoteInfo& quote = records.Add("IBM");
  SRiskRow row;
  SOptionsRiskContext ctx;
};

TEST_F(OptionsRiskCells, EachColumnShowsItsFigure) {
  // The texts stand in the order of the column ids, so a column that is moved must be moved here
  // too. The 0.25 given to SetValueD9 shows as "25.00", a hundred times the stored figure.
  const std::array<const char*, kOptionsRiskColumns> expected = {
      "IBM",     "DEMO1", "(1,234.50)", "10.00", "(20.25)", "(10.25)", "0.00",
      "25.00",   "",      "3.50",       "(7.00)", "12.34",  "-0.50"};
  for (int id = 0; id < kOptionsRiskColumns; ++id) {
    EXPECT_EQ(OptionsRiskCellText(row, id, ctx), expected[static_cast<std::size_t>(id)]) << id;
  }
}

// 'U' puts a plus before the price and 'D' a minus; another mark, here '?', leaves the price bare.
// The flag is off unless set, which is why the other tests see "12.34" alone.
TEST_F(OptionsRiskCells, TheLastTickMarksTheLastPriceWhenAsked) {
  ctx.showLastTick = true;
  EXPECT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "+ 12.34");
  quote.LastTick = 'D';
  EXPECT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "- 12.34");
  quote.LastTick = '?';
  EXPECT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "12.34");
}

TEST_F(OptionsRiskCells, WithoutAQuoteRecordTheQuoteColumnsAreEmptyAndCompareEqual) {
  ctx.findQuote = [](const CString&) { return CQuoteRef(); };
  for (const int id : {kOrVolatility, kOrLast, kOrChange}) {
    EXPECT_EQ(OptionsRiskCellText(row, id, ctx), "") << id;
  }
  SRiskRow other;
  CItemInfo otherHolder;
  otherHolder.UnderlyingName = "AAPL";
  other.holder = &otherHolder;
  // The comparison is given no context to look quotes up with. With no quote behind either row it
  // answers 0, although the symbols differ.
  EXPECT_EQ(CompareOptionsRiskRows(row, other, kOrLast), 0);
}

// The window does not subscribe the underlyings: a record the cache lets go is looked up again,
// and its cell, which the next symbol takes, is never read as the underlying's.
TEST_F(OptionsRiskCells, AnUnderlyingsRecordLetGoIsLookedUpAgainNotReadInItsCell) {
  // This first call makes the row find its record, so the steps below test a row that has already
  // met the old one.
  ASSERT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "12.34");
  const CQuoteInfo* before = &quote;
  records.Remove("IBM");
  CQuoteInfo& other = records.Add("XYZ");
  ASSERT_EQ(&other, before) << "the next record takes the cell";
  other.LastPrice = 7.25;
  // The address alone proves nothing here: the same cell now holds XYZ at 7.25, and a row that
  // trusted a bare pointer would show that price as IBM's.
  EXPECT_EQ(OptionsRiskQuote(row, ctx), nullptr);
  EXPECT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "");
  CQuoteInfo& again = records.Add("IBM");
  again.LastPrice = 12.5;
  // The row recovers without being rebuilt: once IBM has a record again, the next lookup returns
  // the new one and its price of 12.50.
  EXPECT_EQ(OptionsRiskQuote(row, ctx), &again);
  EXPECT_EQ(OptionsRiskCellText(row, kOrLast, ctx), "12.50");
}

// A blank row owns an empty holder, while a detached row has no holder at all. Both must pass
// through every column id without a text, and a comparison with a detached row answers 0 instead
// of reading through the null pointer.
TEST_F(OptionsRiskCells, BlankAndDetachedRowsShowNothingAndCompareEqual) {
  SRiskRow blank;
  blank.ownHolder = std::make_unique<CItemInfo>();
  blank.holder = blank.ownHolder.get();
  SRiskRow detached;
  for (int id = 0; id < kOptionsRiskColumns; ++id) {
    EXPECT_EQ(OptionsRiskCellText(blank, id, ctx), "") << id;
    EXPECT_EQ(OptionsRiskCellText(detached, id, ctx), "") << id;
  }
  EXPECT_EQ(CompareOptionsRiskRows(row, detached, kOrDelta), 0);
}

// Delta and gamma take the long or short colour by their sign, the profit figures and the net
// change take the positive or negative one, and a zero such as the day result keeps the plain text
// colour.
TEST_F(OptionsRiskCells, TextColoursFollowTheSignOfEachFigure) {
  const SRiskColours& c = ctx.colours;
  const struct {
    int id;
    COLORREF colour;
  } cases[] = {{kOrSymbol, c.longSide}, {kOrDelta, c.shortSide},   {kOrGamma, c.longSide},
               {kOrRealized, c.positive}, {kOrUnrealized, c.negative}, {kOrDayPnl, c.text},
               {kOrChange, c.negative}, {kOrLast, c.text},          {kOrVolatility, c.text}};
  for (const auto& k : cases) EXPECT_EQ(OptionsRiskTextColour(row, k.id, ctx), k.colour) << k.id;
  ctx.colorRow = true;
  ctx.colorRowBy = 1;
  // Row colouring overrides the column's own rule: the delta of -1234.5, in the short colour a
  // moment ago, now takes the positive colour.
  EXPECT_EQ(OptionsRiskTextColour(row, kOrDelta, ctx), c.positive) << "by the up tick";
}

// The results are exactly -1, 0 or 1. IBM comes after AAPL, DEMO1 before DEMO2 and -1234.5 before
// 5, while the include flag of 1 comes after the other row's unset flag.
TEST_F(OptionsRiskCells, RowsCompareByTheirFiguresAndNames) {
  CItemInfo otherHolder;
  otherHolder.UnderlyingName = "AAPL";
  otherHolder.AcctName = "DEMO2";
  otherHolder.Delta = 5;
  SRiskRow other;
  other.holder = &otherHolder;
  EXPECT_EQ(CompareOptionsRiskRows(row, other, kOrSymbol), 1);
  EXPECT_EQ(CompareOptionsRiskRows(row, other, kOrAccount), -1);
  EXPECT_EQ(CompareOptionsRiskRows(row, other, kOrDelta), -1);
  EXPECT_EQ(CompareOptionsRiskRows(row, other, kOrCheck), 1);
}

TEST_F(OptionsRiskCells, TotalsShowOnlyInTheSummedColumns) {
  CItemInfo totals;
  // Adding the same holder twice doubles each sum: the delta becomes -2469 and the position 500.
  // The sums are kept for columns that are not chosen as well; the list of chosen columns only
  // decides which totals get a text.
  AddOptionsRiskTotals(holder, totals);
  AddOptionsRiskTotals(holder, totals);
  const int summed[] = {kOrDelta, kOrTheta, -1, kOrRealized};
  EXPECT_EQ(OptionsRiskTotalText(totals, kOrDelta, summed), "(2,469.00)");
  EXPECT_EQ(OptionsRiskTotalText(totals, kOrTheta, summed), "(14.00)");
  EXPECT_EQ(OptionsRiskTotalText(totals, kOrRealized, summed), "") << "after the end mark";
  EXPECT_EQ(OptionsRiskTotalText(totals, kOrSymbol, summed), "");
  EXPECT_EQ(totals.Position, 500);
  // With an empty list no total is shown, even where a sum has been added up.
  EXPECT_EQ(OptionsRiskTotalText(totals, kOrDelta, {}), "");
}

// Conditions work on the stored 0.25, not on the "25.00" of the cell, so a volatility bound has to
// be given as a fraction.
TEST_F(OptionsRiskCells, AFilterComparesTheRawVolatility) {
  EXPECT_DOUBLE_EQ(OptionsRiskValue(row, kOrVolatility, ctx), 0.25);
  EXPECT_DOUBLE_EQ(OptionsRiskValue(row, kOrCheck, ctx), 1);
  EXPECT_DOUBLE_EQ(OptionsRiskValue(row, kOrUnrealized, ctx), -20.25);
}

TEST(GroupRiskLevels, TheHighestValueAgainstItsLimitPicksTheLevel) {
  SGroupLevels levels;
  levels.byBuyingPower = true;
  const struct {
    double highest;
    double limit;
    LimitLevel level;
  } cases[] = {
      {50000, 100000, LimitLevel::kInitial},    {74999.99, 100000, LimitLevel::kInitial},
      {75000, 100000, LimitLevel::kWarning},    {95000, 100000, LimitLevel::kCritical},
      {49999, 100000, LimitLevel::kNone},       {5000, 0, LimitLevel::kNone},
      {-60000, 100000, LimitLevel::kNone},      {1e300, 1e-300, LimitLevel::kNone},
  };
  for (const auto& c : cases) {
    CMasterGroup group;
    group.Name = "G";
    group.PeakExposure = c.highest;
    group.ExposureLimit = c.limit;
    EXPECT_EQ(GroupLimitLevel(group, levels), c.level) << c.highest << " of " << c.limit;
  }
}

// Exposure stands at 60 of 100 and the total at 99 of 100, yet the first check finds no level
// because no measure is watched by default. Switching them on in turn raises the result from
// initial to critical.
TEST(GroupRiskLevels, TheWorstWatchedMeasureWinsAndUnwatchedOnesCountForNothing) {
  CMasterGroup group;
  group.ExposureLimit = 100;
  group.PeakExposure = 60;
  group.TotalLimit = 100;
  group.PeakTotalValue = 99;
  SGroupLevels levels;
  EXPECT_EQ(GroupLimitLevel(group, levels), LimitLevel::kNone);
  levels.byBuyingPower = true;
  EXPECT_EQ(GroupLimitLevel(group, levels), LimitLevel::kInitial);
  levels.byTotal = true;
  EXPECT_EQ(GroupLimitLevel(group, levels), LimitLevel::kCritical);
}

// Amounts are rounded to whole units, so 1234.6 shows as "1,235", and percentages keep two
// decimals. The small figures all differ, so two swapped columns would be noticed.
TEST(GroupRiskCells, EachColumnShowsItsFigureInItsFormat) {
  CMasterGroup g;
  g.Name = "Desk A";
  g.ExposureLimit = 100000;
  g.Exposure = 1234.6;
  g.PeakExposure = 50000;
  g.ExposurePct = 1.234;
  g.Real = -1234.4;
  g.Volume = 12345;
  g.OpenOrderLimit = 1;
  g.TradedLimit = 2;
  g.TotalLimit = 3;
  g.OpenOrderValue = 4;
  g.PeakOpenOrderValue = 5;
  g.OpenOrderPct = 6;
  g.TradedValue = 7;
  g.PeakTradedValue = 8;
  g.TradedPct = 9;
  g.TotalValue = 10;
  g.PeakTotalValue = 11;
  g.TotalPct = 12.5;
  const std::array<const char*, kGroupRiskColumns> expected = {
      "Desk A", "100,000", "1,235", "50,000", "1.23", "(1,234)", "12,345", "1",  "2", "3",
      "4",      "5",       "6.00",  "7",      "8",    "9.00",    "10",     "11", "12.50"};
  for (int id = 0; id < kGroupRiskColumns; ++id) {
    EXPECT_EQ(GroupRiskCellText(g, id), expected[static_cast<std::size_t>(id)]) << id;
  }
  CMasterGroup blank;
  // A default group, which has no name, shows an empty limit rather than a zero.
  EXPECT_EQ(GroupRiskCellText(blank, kGrBpLimit), "");
  CMasterGroup totals;
  AddGroupRiskTotals(g, totals);
  AddGroupRiskTotals(g, totals);
  const int summed[] = {kGrVolume, kGrBpPct, kGrRealized};
  EXPECT_EQ(GroupRiskTotalText(totals, kGrVolume, summed), "24,690");
  // The total is rounded after summing: twice -1234.4 is -2468.8, shown as "(2,469)", although two
  // displayed figures of "(1,234)" would add up to 2,468.
  EXPECT_EQ(GroupRiskTotalText(totals, kGrRealized, summed), "(2,469)");
  EXPECT_EQ(GroupRiskTotalText(totals, kGrBpPct, summed), "") << "percentages are not summed";
}

TEST(GroupRiskCells, RowsCompareByNameVolumeAndFigures) {
  CMasterGroup a;
  a.Name = "b";
  a.Volume = 10;
  a.Exposure = 1;
  CMasterGroup b;
  b.Name = "B";
  b.Volume = 2;
  b.Exposure = 5;
  SRiskRow ra;
  ra.group = &a;
  SRiskRow rb;
  rb.group = &b;
  EXPECT_EQ(CompareGroupRiskRows(ra, rb, kGrName), 1) << "case-sensitive, by code unit";
  // Volumes compare as numbers; as texts, "10" would come before "2".
  EXPECT_EQ(CompareGroupRiskRows(ra, rb, kGrVolume), 1);
  EXPECT_EQ(CompareGroupRiskRows(ra, rb, kGrBpUsed), -1);
  SRiskRow none;
  EXPECT_EQ(CompareGroupRiskRows(ra, none, kGrBpUsed), 0);
}

TEST(RiskLayout, StoredOrderLeadsAndLaterPositionsTakeTheirOwnIds) {
  CWorkFolder folder;
  const CSettingsSection section(".\\$OrvLast.ini", "OptionsRisk-1");
  ASSERT_TRUE(section.SetText("TraderCols", "2 0 1"));
  ASSERT_TRUE(section.SetText("TraderWidths", "10 -1 30"));
  // The mark -1 differs between the lists: in the widths it is an entry that takes the default,
  // here it ends the list, so the 3 behind it is not read.
  ASSERT_TRUE(section.SetText("TotalCols", "2 9 -1 3"));
  // The last two arguments are the number of columns shown by default and their width in pixels.
  // Column 4 therefore gets 60 and column 5 gets 0, which hides it.
  const SRiskLayout layout = ReadRiskLayout(section, kOptionsRiskColumns, 5, 60);
  // The stored ids are a permutation of 0 to 2, so giving positions 3 to 12 their own ids lists
  // each column exactly once.
  const std::vector<int> order = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(layout.order, order);
  EXPECT_EQ(layout.widths[0], 10);
  EXPECT_EQ(layout.widths[1], 60) << "a negative width takes the default";
  EXPECT_EQ(layout.widths[2], 30);
  EXPECT_EQ(layout.widths[4], 60);
  EXPECT_EQ(layout.widths[5], 0) << "shown by default are the first five";
  EXPECT_EQ(layout.summed, (std::vector<int>{2, 9}));

  const CSettingsSection copy(".\\$OrvLast.ini", "OptionsRisk-2");
  WriteRiskLayout(copy, layout);
  // The round trip must keep the zero widths too: a hidden column read back as missing could come
  // back at the default width.
  const SRiskLayout again = ReadRiskLayout(copy, kOptionsRiskColumns, 5, 60);
  EXPECT_EQ(again.order, layout.order);
  EXPECT_EQ(again.widths, layout.widths);
  EXPECT_EQ(again.summed, layout.summed);
}

TEST(RiskLayout, AnEmptySectionShowsTheFirstColumnsAtSixtyPixels) {
  CWorkFolder folder;
  const CSettingsSection section(".\\$OrvLast.ini", "GroupRisk-0");
  const SRiskLayout layout = ReadRiskLayout(section, kGroupRiskColumns, 7, 60);
  for (int id = 0; id < kGroupRiskColumns; ++id) {
    EXPECT_EQ(layout.order[static_cast<std::size_t>(id)], id);
    EXPECT_EQ(layout.widths[static_cast<std::size_t>(id)], id < 7 ? 60 : 0) << id;
  }
  EXPECT_TRUE(layout.summed.empty());
}

TEST(RiskThemes, EveryPresetButTheCustomThemeHasItsColours) {
  const SRiskTheme* defaults = FindRiskTheme(kRiskDefaultTheme);
  ASSERT_NE(defaults, nullptr);
  const SRiskColours windowDefaults;
  // The default theme and a default-constructed SRiskColours hold the same colours in two places;
  // the compared ones must be changed together.
  EXPECT_EQ(defaults->colours.first, windowDefaults.first);
  EXPECT_EQ(defaults->colours.negative, windowDefaults.negative);
  EXPECT_EQ(RiskThemes(true).size(), 13u);
  EXPECT_EQ(RiskThemes(false).size(), 12u) << "the dark grey theme is the options window's";
  // The custom theme can be found but is no preset. An unknown id gives a null pointer, so a
  // caller with an id from outside must test the result before using it.
  EXPECT_FALSE(FindRiskTheme(kRiskCustomTheme)->preset);
  EXPECT_EQ(FindRiskTheme(4)->colours.total, RGB(0, 96, 0));
  EXPECT_EQ(FindRiskTheme(42), nullptr);
}

}  // namespace
