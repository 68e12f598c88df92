/*
 * Checks how positions are turned into closing orders and handed to the order windows' send. One
 * fixture passes lists of positions straight to ClosePositions; the other lets the cache take them
 * from its account holders. The request gives symbol, account, percentage and pricing, while the
 * action number picks longs, shorts or both. Results are read from orderHost.windowOrders, where
 * the test host records what it was given.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "manager/core/cache/ClosablePosition.h"
#include "manager/core/cache/FlattenParams.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

// The constructor fills in the parts of the request the tests share. A test changes request as it
// goes, and a change stays in force for its later calls.
class ClosingPositions : public OrderServices {
 protected:
  ClosingPositions() {
    request.Sym = "IBM";
    request.Dest = "ARCA";
    request.Tif = "DAY";
  }

  // (account, side, quantity) of each closing order.
  std::vector<std::tuple<CString, char, int>> Sent() const {
    std::vector<std::tuple<CString, char, int>> out;
    for (const COrderMsg& order : orderHost.windowOrders) {
      out.emplace_back(order.Acct, order.Side, order.Qty);
    }
    return out;
  }

  // Sends the quote through the cache's own loading path and returns the record the cache keeps,
  // so a test can compare its address or alter it.
  CQuoteInfo* LoadQuote(double bid, double ask) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->Instrument = 'E';
    item->MarketLetter = '*';
    item->BidPrice = bid;
    item->AskPrice = ask;
    // The presence bits mark which prices the item carries; bid and ask are both flagged here.
    item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::move(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo("IBM");
  }

  CFlattenParams request;
};

using SentList = std::vector<std::tuple<CString, char, int>>;

// At 50 percent the long 300 becomes a sell of 150 and the short -200 a buy of 100. The zero
// position yields no order, and the MSFT and option positions fall outside the request's symbol
// and class.
TEST_F(ClosingPositions, ActionsCloseLongsShortsOrOptionSidesOfTheSymbol) {
  const std::vector<SClosablePosition> positions = {
      {"IBM", 'E', "A1", 300},  {"IBM", 'E', "A2", -200}, {"IBM", 'E', "A3", 0},
      {"MSFT", 'E', "A1", 100}, {"IBM", 'O', "A1", 5},
  };
  request.Percent = 50;
  // Action 19 closes both directions, 20 longs and 21 shorts. Actions 58 and 59 depend on
  // OptionSide: 58 acts for 'P' and not for 'C', and 59 is shown acting for 'C'. An action outside
  // these, like 22, closes nothing.
  const struct {
    int action;
    char optionSide;
    SentList sent;
  } cases[] = {
      {19, 0, {{"A1", 'S', 150}, {"A2", 'B', 100}}},
      {20, 0, {{"A1", 'S', 150}}},
      {21, 0, {{"A2", 'B', 100}}},
      {58, 'P', {{"A1", 'S', 150}, {"A2", 'B', 100}}},
      {58, 'C', {}},
      {59, 'C', {{"A1", 'S', 150}, {"A2", 'B', 100}}},
      {22, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    orderHost.windowOrders.clear();
    request.OptionSide = c.optionSide;
    cache->ClosePositions(positions, &request, c.action, nullptr);
    EXPECT_EQ(Sent(), c.sent);
  }
  orderHost.windowOrders.clear();
  request.Acct = "A2";
  cache->ClosePositions(positions, &request, 19, nullptr);
  EXPECT_EQ(Sent(), (SentList{{"A2", 'B', 100}})) << "one account when the request names it";
}

// The same position is closed twice, first at the market and then with OnClose set, which changes
// the price type to MktClo. No server order may appear, since ClosePositions stops at the window's
// send.
TEST_F(ClosingPositions, ClosingOrderGoesAtTheMarketOrOnTheCloseThroughTheOrderWindowsSend) {
  CQuoteInfo* quote = LoadQuote(9.99, 10.01);
  const std::vector<SClosablePosition> positions = {{"IBM", 'E', "A1", 300}};
  cache->ClosePositions(positions, &request, 20, nullptr);
  request.OnClose = true;
  cache->ClosePositions(positions, &request, 20, nullptr);
  ASSERT_EQ(orderHost.windowOrders.size(), 2u);
  const COrderMsg& order = orderHost.windowOrders[0];
  EXPECT_EQ(order.Reasons, (std::vector<MsgReasons>{MsgReasons::Create}));
  EXPECT_EQ(order.Instrument, 'E');
  EXPECT_EQ(order.Qty, 300);
  EXPECT_EQ(order.Dest, "ARCA");
  EXPECT_EQ(order.Tif, TifStringToCode("DAY"));
  EXPECT_EQ(order.PriceType, PriceTypes::Mkt);
  EXPECT_EQ(orderHost.windowOrders[1].PriceType, PriceTypes::MktClo);
  EXPECT_EQ(orderHost.windowQuotes[0], quote) << "the window's send sees the position's quote";
  EXPECT_TRUE(ServerOrders().empty()) << "the order windows' send does the rest";
}

// Three rounds on one long position, hence the sell settings: switch off leaves price type 0,
// switch on without an opening price uses SellNotOpened, and an opening price selects SellOpened.
TEST_F(ClosingPositions, DefaultPricesFollowTheSideAndWhetherTheSymbolOpened) {
  LoadQuote(10.00, 10.02);
  const std::vector<SClosablePosition> positions = {{"IBM", 'E', "A1", 300}};
  request.DefaultPrice = true;
  cache->ClosePositions(positions, &request, 19, nullptr);
  EXPECT_EQ(orderHost.windowOrders.back().PriceType, 0) << "the stock switch is off";

  orderHost.closing.StockOn = true;
  // Choice 0 gives a limit order: bid 10.00 plus 0.05 is 10.05. The offset is turned into price
  // text, "BID + .05", and then parsed.
  orderHost.closing.SellNotOpened = {0, "BID", 0.05};
  orderHost.closing.SellOpened = {2, "ASK", -1.5};
  cache->ClosePositions(positions, &request, 19, nullptr);
  EXPECT_EQ(orderHost.parsedPrices.back(), "BID + .05");
  EXPECT_EQ(orderHost.windowOrders.back().PriceType, PriceTypes::Lmt);
  EXPECT_DOUBLE_EQ(orderHost.windowOrders.back().LmtPrice, 10.05);

  // A nonzero opening price marks the symbol as opened. The stop is then ask 10.02 minus 1.5, or
  // 8.52.
  cache->FindQuoteInfo("IBM")->OpenPrice = 9.5;
  cache->ClosePositions(positions, &request, 19, nullptr);
  EXPECT_EQ(orderHost.parsedPrices.back(), "ASK - 1.5");
  EXPECT_EQ(orderHost.windowOrders.back().PriceType, PriceTypes::LmtStp) << "choice 2: a stop";
  EXPECT_DOUBLE_EQ(orderHost.windowOrders.back().StpPrice, 8.52);
}

// A position holds just symbol, class, account and quantity, so strike, maturity, underlying and
// listing exchange have to come from an order in the option store. The short -3 becomes a buy of
// 3, marked 'C' in OpenClose.
TEST_F(ClosingPositions, OptionCloseTakesTheTermsOfAStoredOrderOfTheSymbol) {
  COrderStore::Slot slot = COrderStore::NewSlot();
  slot.order->RecordId = 7;
  slot.order->Sym = "IBM";
  slot.order->StrikePrice = 150;
  slot.order->Maturity = "20270115";
  slot.order->Underlying = "IBM";
  slot.order->ListingExch = 'C';
  // File takes over the slot, so the order's fields are filled in beforehand.
  cache->GetOrderStore('O')->File(std::move(slot));
  request.Instrument = 'O';
  cache->ClosePositions({{"IBM", 'O', "A1", -3}}, &request, 19, nullptr);
  ASSERT_EQ(orderHost.windowOrders.size(), 1u);
  const COrderMsg& order = orderHost.windowOrders[0];
  EXPECT_EQ(order.Side, 'B');
  EXPECT_EQ(order.Qty, 3);
  EXPECT_EQ(order.OpenClose, 'C');
  EXPECT_DOUBLE_EQ(order.StrikePrice, 150);
  EXPECT_EQ(order.Maturity, "20270115");
  EXPECT_EQ(order.Underlying, "IBM");
  EXPECT_EQ(order.ListingExch, 'C');
}

}  // namespace

namespace {

// The cache receives bare pointers to the host and the checker, so the fixture has to keep both.
// orderHost is declared first and is therefore destroyed after the checker that was built on it.
class ClosingHeldPositions : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    checker = std::make_unique<COrderChecker>(*cache, orderHost);
    cache->SetOrderServices(&orderHost, checker.get());
  }

  TestOrderServiceHost orderHost;
  std::unique_ptr<COrderChecker> checker;
};

// This overload takes no list of positions. Action 21 closes shorts, so A1's long 300 is left
// alone and A2's -200 becomes a buy of 200.
TEST_F(ClosingHeldPositions, AccountHoldersPositionsAreTheOnesClosed) {
  AddAccount("A1");
  AddAccount("A2");
  AddPosition("A1", "IBM", 300, -3000);
  AddPosition("A2", "IBM", -200, 2000);
  CFlattenParams request;
  request.Sym = "IBM";
  cache->ClosePositions(&request, 21, nullptr);
  ASSERT_EQ(orderHost.windowOrders.size(), 1u);
  EXPECT_EQ(orderHost.windowOrders[0].Acct, "A2");
  EXPECT_EQ(orderHost.windowOrders[0].Side, 'B');
  EXPECT_EQ(orderHost.windowOrders[0].Qty, 200);
}

}  // namespace
