/*
 * Checks the arithmetic of a single position record, built from a list item without a cache or
 * store. The constructor derives position, averages, net and volume from the counters and costs.
 * Beside the live money amounts the record keeps a base copy: ScaleBaseValues writes base times
 * rate into the live ones, RestoreBaseValues writes the base back, and Recalc derives the averages
 * again from whatever is live.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/PositionItemEx.h"
#include "msglib/orders/PositionMsgs.h"

namespace {

// Shares and cost carry opposite signs: 100 bought for 1000 is a cost of -1000, a short of 100
// sold for 1500 is a cost of +1500.
CPositionItem Listed(int opening, int bot, int sld, double positionCost) {
  CPositionItem item;
  item.Acct = "A1";
  item.Sym = "IBM";
  item.OpeningPosition = opening;
  item.SharesBot = bot;
  item.SharesSld = sld;
  item.PositionCost = positionCost;
  return item;
}

// AvgCost is the negated cost divided by the position: -1500 / -100 = 15 for the short, 1000 / 100
// = 10 for the long.
TEST(PositionRecord, ShortPositionAveragesToAPositiveCost) {
  const CPositionItem pListed = Listed(-100, 0, 0, 1500);
  CPositionItemEx p(&pListed);
  EXPECT_EQ(p.Position, -100);
  EXPECT_DOUBLE_EQ(p.AvgCost, 15);
  const CPositionItem longOneListed = Listed(0, 100, 0, -1000);
  CPositionItemEx longOne(&longOneListed);
  EXPECT_DOUBLE_EQ(longOne.AvgCost, 10);
}

// 100 opened less 100 sold leaves 0, which cannot be a divisor, so the average is 0 although a
// cost of -250 remains.
TEST(PositionRecord, FlatPositionHasNoAverageCostWhateverItsCost) {
  const CPositionItem pListed = Listed(100, 0, 100, -250);
  CPositionItemEx p(&pListed);
  EXPECT_EQ(p.Position, 0);
  EXPECT_EQ(p.AvgCost, 0);
}

TEST(PositionRecord, CountersGiveNetTicketsVolumeAndAveragePrices) {
  // Position is 50 + 300 - 100 = 250, while Net leaves out the opening 50 and Volume adds both
  // sides. The averages are 3030 / 300 = 10.1 bought and 1050 / 100 = 10.5 sold.
  CPositionItem item = Listed(50, 300, 100, -5000);
  item.TicketsBot = 3;
  item.TicketsSld = 2;
  item.DollarsBot = 3030;
  item.DollarsSld = 1050;
  item.SharesSldLong = 40;
  item.DollarsSldLong = 420;
  item.SharesSldShort = -5;  // a negative quantity gives no price, not a negative one
  item.DollarsSldShort = 100;
  CPositionItemEx p(&item);
  EXPECT_EQ(p.Net, 200);
  EXPECT_EQ(p.Position, 250);
  EXPECT_EQ(p.Tickets, 5);
  EXPECT_EQ(p.Volume, 400);
  EXPECT_DOUBLE_EQ(p.AvgBuyPrice, 10.1);
  EXPECT_DOUBLE_EQ(p.AvgSellPrice, 10.5);
  EXPECT_DOUBLE_EQ(p.AvgSellLongPrice, 10.5);
  EXPECT_EQ(p.AvgSellShortPrice, 0);
  EXPECT_TRUE(p.Valid);

  const CPositionItem noSalesListed = Listed(0, 100, 0, -1000);
  CPositionItemEx noSales(&noSalesListed);
  EXPECT_EQ(noSales.AvgSellPrice, 0);
}

TEST(PositionRecord, RecalcTwiceChangesNeitherFiguresNorKeptAmounts) {
  CPositionItem item = Listed(0, 100, 0, -1000);
  item.Real = 7;
  CPositionItemEx p(&item);
  p.Unrealized = 42;  // a holder's figure
  p.ScaleBaseValues(2);
  p.Recalc();
  const double avgCost = p.AvgCost;
  p.Recalc();
  EXPECT_EQ(p.AvgCost, avgCost);
  EXPECT_EQ(p.AvgCost, 20) << "from the live amounts";
  EXPECT_EQ(p.Unrealized, 42);
  EXPECT_EQ(p.BaseReal, 7);
  EXPECT_EQ(p.Real, 14);
}

TEST(PositionRecord, RestoringTheKeptAmountsUndoesACurrencyRate) {
  CPositionItem item = Listed(0, 100, 0, -1000);
  item.Real = 12.5;
  item.DollarsBot = 1000;
  item.MarginRelease = 3;
  CPositionItemEx p(&item);
  p.ScaleBaseValues(2);
  EXPECT_EQ(p.Real, 25);
  EXPECT_EQ(p.PositionCost, -2000);
  p.ScaleBaseValues(2);  // from the kept amounts: no compounding
  EXPECT_EQ(p.DollarsBot, 2000);
  CPositionItemEx copy(p);
  copy.RestoreBaseValues();
  EXPECT_EQ(copy.Real, 12.5);
  EXPECT_EQ(copy.DollarsBot, 1000);
  EXPECT_EQ(copy.PositionCost, -1000);
  EXPECT_EQ(copy.MarginRelease, 3);
}

TEST(PositionRecord, UpdateMessageAmountsBecomeTheKeptOnes) {
  const CPositionItem pListed = Listed(0, 100, 0, -1000);
  CPositionItemEx p(&pListed);
  CPositionMsg msg;
  // Nine different values, so that a field copied to the wrong place shows up in the loop below,
  // which expects 1 to 9 in order.
  msg.Real = 1;
  msg.DollarsBot = 2;
  msg.DollarsSld = 3;
  msg.DollarsSldLong = 4;
  msg.DollarsSldShort = 5;
  msg.PositionCost = 6;
  msg.DayPositionCost = 7;
  msg.MarginReq = 8;
  msg.MarginRelease = 9;
  p.SetBaseValues(&msg);
  p.RestoreBaseValues();
  const double got[] = {
      p.Real,         p.DollarsBot,      p.DollarsSld, p.DollarsSldLong, p.DollarsSldShort,
      p.PositionCost, p.DayPositionCost, p.MarginReq,  p.MarginRelease};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], i + 1) << i;
}

TEST(PositionRecord, InitLeavesAnEmptyEquityRecord) {
  CPositionItem item = Listed(-100, 0, 0, 1500);
  item.Instrument = 'O';
  CPositionItemEx p(&item);
  p.Fees = -3;
  p.Init();
  EXPECT_EQ(p.Instrument, 'E');
  EXPECT_FALSE(p.Valid);
  EXPECT_TRUE(p.Sym.IsEmpty());
  EXPECT_EQ(p.Position, 0);
  EXPECT_EQ(p.Fees, 0);
  EXPECT_EQ(p.BasePositionCost, 0);
}

// AvgCost survives because it follows from the counters and the cost, not from a quote.
TEST(PositionRecord, ClearingComputedFiguresKeepsFeesShareAndCounts) {
  const CPositionItem pListed = Listed(-100, 0, 0, 1500);
  CPositionItemEx p(&pListed);
  p.Fees = -2;
  p.GrossValuePct = 10;
  p.Unrealized = 5;
  p.MarketValue = 9;
  p.ClearComputedFigures();
  EXPECT_EQ(p.Fees, -2);
  EXPECT_EQ(p.GrossValuePct, 10);
  EXPECT_EQ(p.Unrealized, 0);
  EXPECT_EQ(p.MarketValue, 0);
  EXPECT_DOUBLE_EQ(p.AvgCost, 15);
}

}  // namespace
