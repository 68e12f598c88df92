/*
 * Runs the symbol and destination look-ups against a real cache, so a record put in on the cache
 * side must come back through the service methods. The fixture sets both services on one host, and
 * that host reads the one cache. Tests fill the cache through a quote reply or by writing to its
 * maps, then ask the services.
 */
#include <gtest/gtest.h>

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheRecordsHost.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymItem.h"

namespace {

// The services over a cache of their own, as the session's host gives it to them.
class CacheRecordsHost : public testing::Test {
 protected:
  // The host is built from the cache, so the cache must stay declared before it: members are
  // constructed in declaration order.
  CacheRecordsHost() : host(cache) {
    symbols.SetServiceHost(&host);
    dests.SetServiceHost(&host);
  }

  // A quote record loaded the way a quote reply loads it.
  CQuoteInfo* LoadQuote(const char* sym, double close) {
    CQuoteRplyMsg reply;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    reply.AddQuoteItem(std::move(item));
    cache.LoadQuoteList(&reply, nullptr);
    CQuoteInfo* record = cache.FindQuoteInfo(sym);
    // The reply's item is given only a symbol, so the close is set afterwards on the cache's own
    // record.
    if (record) record->ClosePrice = close;
    return record;
  }

  WorkFolder folder;
  CBaseCache cache;
  CCacheRecordsHost host;
  CSymbolTests symbols;
  CDestServices dests;
};

TEST_F(CacheRecordsHost, QuoteRecordsAndTickTablesOfTheCache) {
  ASSERT_NE(LoadQuote("0005.HK", 6000), nullptr);
  CQuoteInfo* ibm = LoadQuote("IBM", 10);
  ASSERT_NE(ibm, nullptr);
  ibm->UserValue1 = 100;
  ibm->EditRare().UserText2 = "ARCA";
  EXPECT_DOUBLE_EQ(dests.GetTickSize("0005.HK", 0.01), 5);
  // NONE.HK has no quote record, so the tick passed in comes back. 0005.HK closes at 6000, above
  // the last bound of 5000, and gets 5.
  EXPECT_DOUBLE_EQ(dests.GetTickSize("NONE.HK", 0.02), 0.02);
  EXPECT_EQ(symbols.GetSymbolRoundLot("IBM"), 100);
  EXPECT_EQ(dests.GetSymbolDest("IBM"), "ARCA");
}

TEST_F(CacheRecordsHost, FuturesListsAndRootsOfTheCache) {
  EXPECT_TRUE(symbols.IsFuturesSymbol("ESZ9", false));
  // ESZ9 passes on its form before this entry. Once the list holds a symbol, the list decides, and
  // ESZ9 is not in it.
  cache.GetFuturesSymbols()["NQZ9"] = "2019";
  EXPECT_FALSE(symbols.IsFuturesSymbol("ESZ9", false));
  EXPECT_TRUE(symbols.IsFuturesSymbol("NQZ9", false));
  auto root = std::make_unique<CSymItem>();
  root->TickInc = 0.25;
  root->Decimals = 5;
  cache.GetFuturesRoots()["NQ"] = std::move(root);
  double tick = 0;
  int value = 0;
  symbols.GetFuturesTickInfo("NQZ9", tick, value);
  EXPECT_DOUBLE_EQ(tick, 0.25);
  EXPECT_EQ(value, 5);
}

TEST_F(CacheRecordsHost, AccountsAndCurrenciesOfTheCache) {
  ASSERT_TRUE(cache.IsCurrency("EUR") && cache.IsCurrency("USD"));
  EXPECT_TRUE(symbols.IsForexPair("EUR/USD", false));
  EXPECT_FALSE(symbols.IsForexPair("EUR/XYZ", false));
  // An account the cache does not hold converts nothing; a known one without the pair's quote
  // falls back to 1 as well, but asks for the pair.
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRate("SAP", 'E', "NOACCT", nullptr, nullptr, "EUR"), 1.0);
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "A1";
  acct->BaseCurrency = "USD";
  cache.GetAccounts()["A1"] = std::move(acct);
  ASSERT_NE(host.FindAccount("A1"), nullptr);
  CQuoteRqstMsg request;
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRate("SAP", 'E', "A1", nullptr, &request, "EUR"), 1.0);
  // The rate is 1 with or without a known account, so only the request shows that the pair was
  // sought. The symbol's currency comes first, then the account's.
  EXPECT_TRUE(request.HasSym("EUR/USD@*"));
}

}  // namespace
