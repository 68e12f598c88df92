// The ladder's rows, levels, centring, working orders and what each cell shows, without a window.

#include <gtest/gtest.h>

#include "manager/trading/ladder/DomeModel.h"
#include "msglib/orders/OrderUpdateItem.h"

namespace {

// A ladder of prices `from` down to `to`, one tick (0.25 at two decimals) apart.
CDomeModel LadderOf(double from, double to, double tick = 0.25, int decimals = 2) {
  CDomeModel model;
  model.SetScale(decimals, tick);
  // Repeated subtraction of a tick such as 0.05, which binary cannot hold exactly, drifts a
  // little; the 1e-9 slack keeps the last row from being lost to it.
  for (double p = from; p >= to - 1e-9; p -= tick) model.AddPriceRow(p);
  return model;
}

// Builds an order directly, without going through OrderOf.
SDomeOrder Order(int number, bool buy, int leaves, double price, bool noPrice = false) {
  SDomeOrder order;
  order.number = number;
  order.buy = buy;
  order.leaves = leaves;
  order.noPrice = noPrice;
  // Scales for two decimals. Adding 0.5 before the cast rounds to the nearest unit, which holds
  // for prices from zero up.
  order.price = noPrice ? 0 : static_cast<std::int64_t>(price * 100 + 0.5);
  return order;
}

TEST(DomeRows, OnePriceOneRowInPriceOrder) {
  CDomeModel model;
  model.SetScale(2, 0.25);
  // Rows count from 1, and AddPriceRow returns the row it made or -1 if it made none.
  EXPECT_EQ(model.AddPriceRow(10.25), 1);
  EXPECT_EQ(model.PriceOfRow(1), 1025);
  EXPECT_EQ(model.FormatPrice(model.Unscale(model.PriceOfRow(1))), "10.25");
  EXPECT_EQ(model.AddPriceRow(10.25), -1) << "a second row for the same price";
  // A higher price goes above, a lower one below; 10.249999999 truncates to 10.24.
  EXPECT_EQ(model.AddPriceRow(10.5), 1);
  EXPECT_EQ(model.AddPriceRow(10.249999999), 3);
  EXPECT_EQ(model.PriceOfRow(3), 1024);
  // Adding 10.50 above has pushed 10.25 from row 1 to row 2, so a row number is good only until
  // the next insertion.
  EXPECT_EQ(model.RowOfPrice(1025), 2);
  EXPECT_EQ(model.RowOfPrice(999), -1);
}

TEST(DomeRows, PricesBelowZeroKeepRowsOfTheirOwn) {
  // Calendar spreads trade below zero: -0.5 and 0.5 must not meet, nor -0.1 and 0.
  CDomeModel model;
  model.SetScale(1, 0.1);
  // At one decimal these scale to 5, 0, -1 and -5. Each needs its own row, so scaling may not
  // merge values around zero.
  for (double p : {0.5, 0.0, -0.1, -0.5}) EXPECT_GT(model.AddPriceRow(p), 0) << p;
  EXPECT_EQ(model.GetRowCount(), 4);
  EXPECT_EQ(model.PriceOfRow(4), -5);
  // The whole part of -0.5 is zero and has no sign of its own, so the minus must come from the
  // value itself.
  EXPECT_EQ(model.FormatPrice(model.Unscale(model.PriceOfRow(4))), "-0.5");
}

TEST(DomeRows, CentreRowIsTheMiddleOfTheBookSnappedToATick) {
  CDomeModel model = LadderOf(10.10, 9.90, 0.05);
  // Levels are set with scaled prices and are not mapped to rows here: the centre comes from the
  // level prices themselves.
  model.SetLevel(true, 0, 1000, 5);
  EXPECT_EQ(model.PriceOfRow(model.GetCentreRow()), 1000) << "a bid alone is the centre";
  // Bid 1000 and ask 1004 with a scaled tick of 5: the mean 1002 snaps down to 1000.
  model.SetLevel(false, 0, 1004, 5);
  // With whole numbers 1002 / 5 = 200 and 200 * 5 = 1000. Without the snap the centre would be
  // 1002, a price that has no row.
  EXPECT_EQ(model.PriceOfRow(model.GetCentreRow()), 1000);
}

TEST(DomeRows, CentringPutsTheLastPriceInTheMiddle) {
  struct Case {
    int visible;
    int below;  // rows from the top to the last price's row
  };
  // The rows above the last price come to (visible - 1) / 2: 19 / 2 = 9 for an even window and 20
  // / 2 = 10 for an odd one.
  for (const Case& c : {Case{20, 9}, Case{21, 10}}) {
    CDomeModel model;
    model.SetScale(2, 0.25);
    model.SetLast({true, true, 100.0, 3, 'U'});
    model.AddLastPriceRow(100.0, 0);
    // The ladder holds a single row at this point, so centring has to add rows on both sides
    // before it can return the top row.
    const int top = model.CentreLadder(c.visible);
    ASSERT_GE(top, 1);
    EXPECT_EQ(model.RowOfPrice(10000) - top, c.below) << c.visible << " rows";
    // Rows above and below were added one tick apart, enough to fill the window.
    EXPECT_GE(model.GetRowCount() + 1, top + c.visible);
    EXPECT_EQ(model.PriceOfRow(1) - model.PriceOfRow(2), 25);
  }
}

TEST(DomeRows, WithoutATickTheExtensionStops) {
  CDomeModel model;
  // With a tick of zero the next price would equal the current one, so a loop adding rows until
  // the window is full would never end.
  model.SetScale(2, 0);
  model.AddPriceRow(100.0);
  EXPECT_EQ(model.CentreLadder(20), 1);
  EXPECT_EQ(model.GetRowCount(), 1);
  // Filling has to stop for the same reason, leaving the single row.
  model.FillRows(30);
  EXPECT_EQ(model.GetRowCount(), 1);
}

TEST(DomeLevels, LevelsMapToTheirRowsWithCumulativeSizes) {
  CDomeModel model = LadderOf(101.0, 99.0);
  model.SetLevel(true, 0, 10000, 5);
  model.SetLevel(true, 1, 9975, 7);
  model.SetLevel(false, 0, 10025, 4);
  model.SetLevel(false, 1, 10050, 6);
  // A level between two rows gets a row of its own; one outside the range waits.
  model.SetLevel(false, 2, 10060, 1);
  model.SetLevel(true, 2, 5000, 9);
  // Setting levels only stores them; this call gives them their rows, running sizes and best rows.
  model.MapLevelsToRows();
  EXPECT_EQ(model.PriceOfRow(model.GetBestBidRow()), 10000);
  EXPECT_EQ(model.PriceOfRow(model.GetBestAskRow()), 10025);
  ASSERT_NE(model.LevelAtRow(true, model.RowOfPrice(9975)), nullptr);
  // The running size at the second bid is 5 + 7 = 12.
  EXPECT_EQ(model.LevelAtRow(true, model.RowOfPrice(9975))->cumSize, 12);
  EXPECT_GT(model.RowOfPrice(10060), 0);
  EXPECT_EQ(model.Levels(true)[2].row, -1);
  // The bid at 50.00 has no row but still counts in the running size: 5 + 7 + 9 = 21.
  EXPECT_EQ(model.Levels(true)[2].cumSize, 21);
  // A removed level leaves its row empty at the next mapping.
  model.RemoveLevel(false, 1);
  model.MapLevelsToRows();
  EXPECT_EQ(model.LevelAtRow(false, model.RowOfPrice(10050)), nullptr);
  model.ClearLevels();
  // Clearing resets the best rows at once, without another mapping.
  EXPECT_EQ(model.GetBestBidRow(), -1);
  EXPECT_EQ(model.BestLevel(false), nullptr);
}

// Checks which price an order is given, then that adding, changing and deleting keep the lists by
// row and without price in step.
TEST(DomeOrders, OrdersSitAtTheirPricesOrByTheirSideWithoutOne) {
  COrderUpdateItem limit;
  limit.RecordId = 7;
  limit.Side = 'B';
  limit.LvsQty = 5;
  limit.LmtPrice = 99.75;
  COrderUpdateItem stop = limit;
  // With no limit price the stop price decides the row.
  stop.LmtPrice = 0;
  stop.StpPrice = 100.5;
  COrderUpdateItem market = limit;
  market.RecordId = 8;
  market.Side = 'S';
  market.LmtPrice = 0;
  market.PriceType = 1;
  COrderUpdateItem onBook = market;
  // This price type makes the same order take its price from the book, where type 1 leaves it
  // without one.
  onBook.PriceType = 15;
  struct Case {
    const COrderUpdateItem* order;
    bool noPrice;
    std::int64_t price;
  };
  const Case cases[] = {{&limit, false, 9975},
                        {&stop, false, 10050},
                        {&market, true, 0},
                        {&onBook, false, 9950}};  // a sell takes the bid
  for (const Case& c : cases) {
    // The bid 99.5, the ask 100.0 and two decimals are passed in. The last case is a sell, so it
    // gets the bid, scaled to 9950.
    const SDomeOrder made = CDomeModel::OrderOf(*c.order, 99.5, 100.0, 2);
    EXPECT_EQ(made.noPrice, c.noPrice);
    EXPECT_EQ(made.price, c.price);
  }
  CDomeModel model = LadderOf(101.0, 99.0);
  // Neither order needs the book for its price, so bid and ask can be zero.
  model.UpdateOwnOrder('A', CDomeModel::OrderOf(limit, 0, 0, 2));
  model.UpdateOwnOrder('A', CDomeModel::OrderOf(market, 0, 0, 2));
  EXPECT_EQ(model.OrdersAtRow(model.RowOfPrice(9975)).size(), 1u);
  EXPECT_EQ(model.OrdersWithoutPrice(false).size(), 1u);
  EXPECT_TRUE(model.OrdersWithoutPrice(true).empty());
  // A change moves the order, a delete takes it off everywhere.
  limit.LmtPrice = 100.25;
  // The order is recognised by its number, which is still 7, so the change takes it from row 9975
  // to 10025 instead of adding a second one.
  model.UpdateOwnOrder('C', CDomeModel::OrderOf(limit, 0, 0, 2));
  EXPECT_TRUE(model.OrdersAtRow(model.RowOfPrice(9975)).empty());
  ASSERT_NE(model.OrderAtRow(model.RowOfPrice(10025)), nullptr);
  model.UpdateOwnOrder('D', CDomeModel::OrderOf(limit, 0, 0, 2));
  model.UpdateOwnOrder('D', CDomeModel::OrderOf(market, 0, 0, 2));
  EXPECT_FALSE(model.HasOwnOrders());
}

// The ladder runs from 101.00 to 99.00: 99.60 falls between two of its rows, 101.60 above its top.
TEST(DomeOrders, AnOrderBetweenTicksInsideTheLadderGetsItsOwnRow) {
  CDomeModel model = LadderOf(101.0, 99.0);
  const int rows = model.GetRowCount();
  COrderUpdateItem inside;
  inside.RecordId = 1;
  inside.Side = 'B';
  inside.LvsQty = 2;
  inside.LmtPrice = 99.6;
  COrderUpdateItem above = inside;
  above.RecordId = 2;
  above.LmtPrice = 101.6;
  for (const COrderUpdateItem* order : {&inside, &above}) {
    model.UpdateOwnOrder('A', CDomeModel::OrderOf(*order, 0, 0, 2));
  }
  model.AddOwnOrderRows();
  // Only the order inside the shown prices takes a row; the other waits for scrolling.
  EXPECT_EQ(model.GetRowCount(), rows + 1);
  const int row = model.RowOfPrice(9960);
  // Stops here if the row is missing, because the next check reads the row above it.
  ASSERT_GE(row, 1);
  EXPECT_EQ(model.PriceOfRow(row - 1), 9975);
  EXPECT_EQ(model.OrdersAtRow(row).size(), 1u);
  EXPECT_LT(model.RowOfPrice(10160), 0);
  // A second call finds the row already there and adds nothing, so it can be repeated freely.
  model.AddOwnOrderRows();
  EXPECT_EQ(model.GetRowCount(), rows + 1);
}

// Each test gets a fresh fixture, so the levels, orders and options it sets do not reach the next
// one.
class DomeLooks : public ::testing::Test {
 protected:
  // Looks up a cell by price and column kind. The price needs a row in the ladder of 102.00 to
  // 100.00, otherwise Look is handed row -1.
  SDomeLook At(double price, int kind) const {
    return m_model.Look(m_model.RowOfPrice(m_model.Scale(price)), kind, m_colours, m_options);
  }
  CDomeModel m_model = LadderOf(102.0, 100.0);
  SDomeColours m_colours;
  CDomeModel::SLookOptions m_options;
};

TEST_F(DomeLooks, OwnOrdersShowTheirSumColouredBySide) {
  m_model.UpdateOwnOrder('A', Order(1, true, 5, 101.0));
  m_model.UpdateOwnOrder('A', Order(2, false, 3, 101.0));
  m_model.UpdateOwnOrder('A', Order(3, true, 5, 100.5));
  SDomeLook both = At(101.0, dome_kind::kMine);
  EXPECT_EQ(both.text, "8");
  // The row holds a buy of 5 and a sell of 3. With both sides present neither side's colour fits,
  // so the plain text colour is used.
  EXPECT_EQ(both.fore, m_colours.windowText);
  m_options.displayOrders = true;
  // The number in parentheses counts orders, not size: 5 + 3 = 8 in 2 orders.
  EXPECT_EQ(At(101.0, dome_kind::kMine).text, "8 (2)");
  EXPECT_EQ(At(100.5, dome_kind::kMine).text, "5") << "one order shows no count";
  EXPECT_EQ(At(100.5, dome_kind::kMine).fore, RGB(0, 0, 255));
  EXPECT_EQ(At(101.5, dome_kind::kMine).text, "");
}

TEST_F(DomeLooks, AMarketOrderShowsWhereItWouldTrade) {
  m_model.SetLevel(true, 0, 10075, 3);
  m_model.SetLevel(false, 0, 10100, 3);
  m_model.MapLevelsToRows();
  m_model.UpdateOwnOrder('A', Order(4, false, 10, 0, true));
  // A sell without a price would trade against the best bid, so it shows on the 100.75 row and not
  // on the ask's.
  EXPECT_EQ(At(100.75, dome_kind::kMine).text, "10");
  EXPECT_EQ(At(100.75, dome_kind::kMine).fore, RGB(255, 0, 0));
  EXPECT_EQ(At(101.0, dome_kind::kMine).text, "");
  // It follows the best bid.
  m_model.SetLevel(true, 0, 10050, 3);
  // The best bid row changes with the mapping, so the order cannot move before this call.
  m_model.MapLevelsToRows();
  EXPECT_EQ(At(100.5, dome_kind::kMine).text, "10");
  EXPECT_EQ(At(100.75, dome_kind::kMine).text, "");
}

TEST_F(DomeLooks, TheLastTradeIsColouredByItsTick) {
  // This setting adds the size to the last price's cell, as in "101.25 / 7".
  m_options.lastSizeDisplay = 1;
  struct Case {
    char tick;
    COLORREF back;
    COLORREF fore;
  };
  // A down tick needs white text on its red; the other two use black. An unknown tick falls back
  // to yellow.
  const Case cases[] = {{'D', RGB(255, 0, 0), RGB(255, 255, 255)},
                        {'U', RGB(0, 224, 0), RGB(0, 0, 0)},
                        {'?', RGB(255, 255, 0), RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    m_model.SetLast({true, true, 101.25, 7, c.tick});
    const SDomeLook last = At(101.25, dome_kind::kPrice);
    EXPECT_EQ(last.text, "101.25 / 7");
    EXPECT_EQ(last.back, c.back) << c.tick;
    EXPECT_EQ(last.fore, c.fore) << c.tick;
  }
  EXPECT_EQ(At(101.25, dome_kind::kLastSize).text, "7");
  // Rows other than the last trade's show the bare price, padded to two decimals.
  EXPECT_EQ(At(101.0, dome_kind::kPrice).text, "101.00");
  EXPECT_EQ(At(101.0, dome_kind::kPrice).back, m_colours.lastBack);
  // Without the market's permission the last trade is not shown.
  m_model.SetLast({true, false, 101.25, 7, 'U'});
  EXPECT_EQ(At(101.25, dome_kind::kPrice).text, "101.25");
  EXPECT_EQ(At(101.25, dome_kind::kLastSize).text, "");
}

TEST_F(DomeLooks, SizesShowOnTheirSidesAndEmptyCellsDarken) {
  m_model.SetLevel(true, 0, 10075, 3);
  m_model.SetLevel(true, 1, 10050, 4);
  m_model.MapLevelsToRows();
  EXPECT_EQ(At(100.5, dome_kind::kBid).text, "4");
  // The best bid counts too: 3 + 4 = 7.
  EXPECT_EQ(At(100.5, dome_kind::kCumBid).text, "7");
  EXPECT_EQ(At(100.5, dome_kind::kBid).back, m_colours.bidBack);
  EXPECT_EQ(At(101.0, dome_kind::kBid).text, "");
  EXPECT_EQ(At(101.0, dome_kind::kBid).back, m_colours.bidBackDark);
  // There are no asks at all, so the ask cell is dark even on a row that holds a bid: each side is
  // judged on its own.
  EXPECT_EQ(At(100.5, dome_kind::kAsk).back, m_colours.askBackDark);
}

}  // namespace
