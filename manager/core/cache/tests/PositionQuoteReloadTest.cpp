/*
 * Checks which symbols the cache asks quotes for when ReloadMdxLists runs. Each test fills the
 * cache with accounts, quote records and positions, clears the messages the test host has
 * collected, runs the reload and reads what was sent since. Held symbols and the currency pairs
 * needed to convert them go out as requests, while live equity and rate records are only
 * registered to the main frame. A station that wants no quotes sends no such request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "manager/core/cache/tests/PositionTestSupport.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

class PositionQuoteReload : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    host.mainFrame = &mainFrame;
  }

  // The symbols of the last quote request, sorted.
  std::vector<CString> LastRequestSyms() const {
    // A sorted copy makes the expectations independent of the order in which the cache lists the
    // symbols, and leaves the sent message as it was.
    auto requests = host.SentOn("quoterqst");
    if (requests.empty()) return {};
    std::vector<CString> syms = requests.back()->syms;
    std::sort(syms.begin(), syms.end());
    return syms;
  }

  CBaseFrame mainFrame{101};
};

TEST_F(PositionQuoteReload, HeldSymbolsAndTheirCurrencyRatesAreAskedForOnceEach) {
  AddAccount("A1").BaseCurrency = "USD";
  // A blank base currency has become USD by the time the reload ends, so A2 adds no currency pair.
  AddAccount("A2").BaseCurrency = " ";
  AddAccount("C1").BaseCurrency = "CAD";
  AddQuote("MSFT", 'E', 50);
  AddQuote("ESZ6", 'F', 4000);
  AddQuote("AAPL", 'E', 190)->Live = false;
  // BMW gets no quote record, so the trade is what tells the cache that it is in EUR; held in the
  // CAD account C1, it calls for EUR/CAD.
  CTradeUpdateMsg trade;
  trade.Instrument = 'E';
  trade.RecordId = 1;
  trade.Sym = "BMW";
  trade.Currency = "EUR";
  cache->UpdateTrade(&trade);

  AddPosition("A1", "IBM", 100, -10000);
  AddPosition("A1", "IBM", 5, -500, 'O');
  AddPosition("A1", "MSFT", 100, -5000);
  AddPosition("A1", "ESZ6", 1, 0, 'F');
  AddPosition("A1", "AAPL", 10, -1900);
  AddPosition("A2", "IBM", 200, -20000);
  AddPosition("C1", "IBM", 300, -30000);
  AddPosition("C1", "BMW", 40, -4000);
  host.sent.clear();

  cache->ReloadMdxLists();

  auto requests = host.SentOn("quoterqst");
  // This has to stop the test on failure, because back() on an empty list is undefined.
  ASSERT_EQ(requests.size(), 2u) << "the currency crosses, then the held symbols";
  EXPECT_EQ(requests.back()->level, 1);
  // IBM is held in three accounts and its options once; a live futures record is asked for
  // again; a live equity record is only kept referenced; a rate is asked once per pair.
  EXPECT_EQ(LastRequestSyms(), (std::vector<CString>{"AAPL@*", "BMW@*", "ESZ6@*", "EUR/CAD@*",
                                                     "IBM@*", "IBM@O", "USD/CAD@*"}));
  EXPECT_TRUE(cache->RegTable.IsRegistered("MSFT@*", 13, &mainFrame));
  EXPECT_EQ(cache->GetAccounts()["A2"]->BaseCurrency, "USD");
}

TEST_F(PositionQuoteReload, LiveRatesAreOnlyReferencedAndAClosePriceStationAsksForCloses) {
  host.settings.General.UseClosePrice = true;
  AddAccount("C1").BaseCurrency = "CAD";
  AddQuote("USD/CAD", 'X', 1.37);
  AddPosition("C1", "IBM", 300, -30000);
  host.sent.clear();

  cache->ReloadMdxLists();

  EXPECT_EQ(LastRequestSyms(), (std::vector<CString>{"IBM@*"}));
  EXPECT_EQ(host.SentOn("quoterqst").back()->specialInst, 1);
  EXPECT_TRUE(cache->RegTable.IsRegistered("USD/CAD@*", 13, &mainFrame));
}

TEST_F(PositionQuoteReload, StationWithoutQuotesAsksForNoHeldSymbols) {
  host.quotesWanted = false;
  AddAccount("A1").BaseCurrency = "USD";
  AddPosition("A1", "IBM", 100, -10000);
  host.sent.clear();
  cache->ReloadMdxLists();
  EXPECT_TRUE(host.SentOn("quoterqst").empty());
  EXPECT_EQ(host.SentOn("registration").size(), 1u) << "the alerts are still registered";
}

}  // namespace
