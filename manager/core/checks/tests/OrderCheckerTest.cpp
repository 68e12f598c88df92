/*
 * Exercises how orders are prepared and sent through the checker and the cache, using a shared
 * gtest fixture. Most tests build a COrderMsg, pass it to the checker or the cache, then look at
 * the order itself, the cache and what the fake host recorded. Settings on orderHost decide how
 * the station behaves, such as whether it can swipe or accepts a locate. The host's records
 * accumulate within a test, so a test that sends more than once clears host.sent before counting
 * again.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "utility/MsgEnums.h"

namespace {

TEST_F(OrderServices, NewOrderIsFiledAsPendingAndSentUnderAFreshTempId) {
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 300;
  // Display is deliberately above Qty: 500 against 300, so the sent copy must come out capped at
  // 300.
  order.Display = 500;
  order.Dest = "ARCA";
  EXPECT_EQ(checker->SendSwipeOrder(&order, nullptr, nullptr, true), "T-1");
  EXPECT_EQ(order.TempId, "") << "the id goes back to the caller, not with the order";
  ASSERT_NE(cache->FindOrderByKey("T-1"), nullptr);
  const auto sent = ServerOrders();
  // The ASSERT ends the test here if nothing was sent, because the lines below index sent[0].
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->TempId, "T-1");
  EXPECT_EQ(sent[0]->Display, 300) << "never shows more than the order";
  EXPECT_EQ(sent[0]->OriginPid, host.userId);
  EXPECT_EQ(sent[0]->OriginHostName, "station");

  host.sent.clear();
  COrderMsg held;
  held.AddReason(MsgReasons::Create);
  // An id already on the order is kept and returned, in contrast to the generated T-1 above. The
  // last argument, false, still files the order in the cache but sends nothing to the server.
  held.TempId = "MINE";
  held.Sym = "IBM";
  EXPECT_EQ(checker->SendSwipeOrder(&held, nullptr, nullptr, false), "MINE");
  EXPECT_TRUE(ServerOrders().empty()) << "not transmitted";
  EXPECT_NE(cache->FindOrderByKey("MINE"), nullptr);
}

TEST_F(OrderServices, TheSendStampsTheQuoteAndTheSymbolsMarketStatus) {
  CQuoteInfo& quote = cache->MakeQuoteInfo("IBM");
  quote.LastPrice = 150.10;
  quote.BidPrice = 150.05;
  quote.AskPrice = 150.15;
  const struct {
    int status;
    bool restricted;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}, {5, true}, {2 + 8, true}};
  const auto buy = [](const char* sym) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Sym = sym;
    order.Side = 'B';
    order.Qty = 100;
    return order;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Setting the status first makes sure that IBM has an entry for FindMdxInfo to return; the two
    // fields are then edited in the cached record itself.
    cache->SetMdxStatus("IBM", c.status);
    CMdxInfo& status = *cache->FindMdxInfo("IBM");
    status.ExchQty1 = -3000;
    status.Code1 = 'H';
    host.sent.clear();
    COrderMsg order = buy("IBM");
    checker->SendSwipeOrder(&order, nullptr, nullptr, true);
    const auto sent = ServerOrders();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ((sent[0]->OrderFlags2 & 0x2) != 0, c.restricted);
    EXPECT_EQ(sent[0]->Imbalance, -3000);
    EXPECT_EQ(sent[0]->HaltReason, 'H');
    EXPECT_DOUBLE_EQ(sent[0]->LastPrice, 150.10);
    EXPECT_DOUBLE_EQ(sent[0]->BidPrice, 150.05);
    EXPECT_DOUBLE_EQ(sent[0]->AskPrice, 150.15);
  }
  // A symbol without a quote or a status keeps what the order carried.
  host.sent.clear();
  // IBM's quote and status are still cached at this point, so a LastPrice of 150.10 here would
  // mean that data had crossed from one symbol to another.
  COrderMsg other = buy("MSFT");
  other.LastPrice = 1;
  checker->SendSwipeOrder(&other, nullptr, nullptr, true);
  ASSERT_EQ(ServerOrders().size(), 1u);
  EXPECT_DOUBLE_EQ(ServerOrders()[0]->LastPrice, 1);
  EXPECT_EQ(ServerOrders()[0]->OrderFlags2 & 0x2, 0);
}

TEST_F(OrderServices, SwipeDestinationIsAnOrdinaryOneForAStationWithoutSwipes) {
  // With swiping off, the order must go to the server like any other and leave the swipe count at
  // zero, even though Dest says SWIPE.
  orderHost.canSwipe = false;
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Sym = "IBM";
  order.Dest = "SWIPE";
  order.ExecBroker = "SW";
  checker->SendSwipeOrder(&order, nullptr, nullptr, true);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0);
  EXPECT_EQ(ServerOrders().size(), 1u);
}

TEST_F(OrderServices, OrderTypeTextsBecomePriceTypesAndPrices) {
  const struct {
    const char* price;
    const char* qualifier;
    int type;
    double limit;
    double stop;
    int flags;  // of 0x4 and 0x20000
  } cases[] = {
      {"MKT", "", PriceTypes::Mkt, 0, 0, 0},
      {"MOO", "STP", PriceTypes::Lmt, -1.0, 0, 0},
      {"10", "STP LMT", PriceTypes::LmtStpLmt, 10.5, 10, 0},
      {"10", "STP", PriceTypes::LmtStp, 0, 10, 0},
      {"10", "S-STP", PriceTypes::LmtStp, 0, 10, 0x4},
      {"0.25", "T-STP", PriceTypes::Mkt, 0, 0, 0x20000},
      {"10.123456789012", "", PriceTypes::Lmt, 10.12345679, 0, 0},
      {"BID - 0.05", "FUNARI", PriceTypes::Funari, 9.95, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " / " + c.qualifier);
    COrderMsg order;
    // The order starts with both flags set and both prices at 99, so a row expecting zero proves
    // that leftovers from an earlier order type are cleared.
    order.OrderFlags = 0x1 | 0x4 | 0x20000;
    order.LmtPrice = 99;
    order.StpPrice = 99;
    CQuoteInfo quote;
    quote.BidPrice = 10.0;
    checker->ApplyOrderTypeText(&order, c.price, c.qualifier, 10.5, &quote);
    EXPECT_EQ(order.PriceType, c.type);
    EXPECT_NEAR(order.LmtPrice, c.limit, 1e-9);
    EXPECT_DOUBLE_EQ(order.StpPrice, c.stop);
    EXPECT_EQ(order.OrderFlags, 0x1 | c.flags) << "bit 0x1 stays; the others as the texts say";
  }
}

TEST_F(OrderServices, TrailingStopCarriesItsAmountAndIncrement) {
  COrderMsg order;
  // For T-STP the price text supplies the trail amount and the limit argument supplies the
  // increment. No quote is needed, since the text is a plain number.
  checker->ApplyOrderTypeText(&order, "0.25", "T-STP", 0.05, nullptr);
  EXPECT_DOUBLE_EQ(order.TrailAmt, 0.25);
  EXPECT_DOUBLE_EQ(order.TrailInc, 0.05);
}

TEST_F(OrderServices, OrderSummaryNamesSideQuantitySymbolPriceDestinationAndAccount) {
  COrderMsg order;
  order.Side = 'T';
  order.Qty = 200;
  order.Sym = "IBM";
  order.LmtPrice = 10.5;
  order.Dest = "ARCA";
  order.Acct = "A1";
  // Side T is written as SSHRT, and the price is padded to two decimals, so 10.5 reads 10.50.
  EXPECT_EQ(checker->FormatOrderSummary(order), "SSHRT 200 IBM 10.50 ARCA A1");
}

TEST_F(OrderServices, LocateConfirmationNeedsSomeoneToAskAndAnOk) {
  COrderMsg order;
  order.LocateBroker = "MS";
  order.LocateQty = 100;
  order.LocateTime = "20261213093000";
  EXPECT_EQ(cache->ConfirmOrder(&order, nullptr, nullptr), -17) << "nobody to ask";
  EXPECT_TRUE(orderHost.locateShown.empty());

  TestSubscriber program;
  // A refusal returns the same -17 as having nobody to ask, and the order's broker and flags must
  // stay as they were.
  orderHost.locateOk = false;
  EXPECT_EQ(cache->ConfirmOrder(&order, &program, nullptr), -17);
  EXPECT_EQ(order.LocateBroker, "MS");
  EXPECT_EQ(order.OrderFlags, 0);

  orderHost.locateOk = true;
  EXPECT_EQ(cache->ConfirmOrder(&order, &program, nullptr), 0);
  // Two entries, because the refused and the accepted call both showed the prompt while the first
  // call never got that far. The date part of LocateTime is dropped for display: 20261213093000
  // appears as 093000.
  EXPECT_EQ(orderHost.locateShown, (std::vector<CString>{"MS 100 093000", "MS 100 093000"}));
  // After an OK, the broker, quantity and time from the confirmation replace those on the order,
  // and the located flag is set.
  EXPECT_EQ(order.LocateBroker, "GS");
  EXPECT_EQ(order.LocateQty, 500);
  EXPECT_EQ(order.LocateTime, "101500");
  EXPECT_EQ(order.OrderFlags, COrderMsg::kFlagLocated);
  EXPECT_EQ(orderHost.generalActions, (std::vector<int>{15, 15})) << "the program hears back";
}

}  // namespace
