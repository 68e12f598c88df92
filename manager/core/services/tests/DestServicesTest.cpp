/*
 * Checks how destinations, currency rates, tick sizes, position prices and account limits are
 * worked out. Tests put plain records into a TestServiceHost, and the service under test reads
 * them back through that host. Fixtures for rates and ticks extend the first one with short
 * helpers, so a case needs only its inputs and the expected number. One test reads its tick tables
 * from a real cache instead, which ties the tables copied here to the built-in ones.
 */
#include <gtest/gtest.h>

#include "manager/admin/ListExchInfo.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/marketdata/QuoteRqstMsg.h"

namespace {

class DestServices : public testing::Test {
 protected:
  DestServices() { dests.SetServiceHost(&host); }

  CPropDestItemEx& AddDest(const char* dest, char instrument) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = dest;
    record->Instrument = instrument;
    host.destInfo.push_back(std::move(record));
    // The record lives behind a unique_ptr, so the returned reference stays good when later
    // records make the list grow.
    return *host.destInfo.back();
  }
  void AddListExch(const char* exchange, char instrument, const char* dest, const char* cover) {
    auto record = std::make_unique<CListExchInfo>();
    record->ListExch = exchange;
    record->Instrument = instrument;
    record->Dest = dest;
    record->CoverDest = cover;
    // The key is read from the record's own fields, so they are filled in first. std::move is only
    // a cast here, which lets Key() run before the assignment takes the record.
    host.listExch[record->Key()] = std::move(record);
  }

  TestServiceHost host;
  CDestServices dests;
};

TEST_F(DestServices, DestinationFieldsFallBackToTheStarRecord) {
  CPropDestItemEx& defaults = AddDest("*", 'E');
  defaults.DefaultAcct = "HOUSE";
  defaults.DefaultTif = "DAY";
  defaults.Currency = "*";
  CPropDestItemEx& arca = AddDest("ARCA", 'E');
  arca.DefaultAcct = "*";
  arca.DefaultTif = "IOC";
  arca.RealDest = "ARCX";

  // A star in ARCA's own field sends the look-up to the star record. An empty field does not: ARCA
  // has no currency and gives an empty text, not the star record's value. NYSE has no record, so
  // it takes the star record's values as they stand, even a star. The star record serves only its
  // own instrument, so 'O' finds nothing.
  EXPECT_EQ(dests.GetDestInfoText("ARCA", 'E'), "HOUSE");
  EXPECT_EQ(dests.GetDestInfoTif("ARCA", 'E'), "IOC");
  EXPECT_EQ(dests.GetDestInfoCurrency("ARCA", 'E'), "");
  EXPECT_EQ(dests.GetDestInfoText("NYSE", 'E'), "HOUSE");
  EXPECT_EQ(dests.GetDestInfoCurrency("NYSE", 'E'), "*");
  EXPECT_EQ(dests.GetDestInfoTif("ARCA", 'O'), "");
  EXPECT_EQ(dests.GetDestRealDest("ARCA", 'E'), "ARCX");
  EXPECT_EQ(dests.GetDestRealDest("NYSE", 'E'), "");
}

TEST_F(DestServices, OnlyEnabledDestinationsOfTheExactNameAreValid) {
  AddDest("ARCA", 'E');
  AddDest("EDGX", 'E').Enabled = false;
  EXPECT_EQ(dests.ValidateDestName("ARCA", 'E'), "ARCA");
  EXPECT_EQ(dests.ValidateDestName("arca", 'E'), "");
  EXPECT_EQ(dests.ValidateDestName("ARCA", 'O'), "");
  EXPECT_EQ(dests.ValidateDestName("EDGX", 'E'), "");
}

TEST_F(DestServices, ListingExchangeDestinations) {
  // The star as cover destination means none of its own, so the alternative destination for NYSE
  // comes from the star record.
  AddListExch("NYSE", 'E', "NYSED", "*");
  AddListExch("*", 'E', "DEF", "DEFCOVER");
  CQuoteItem quote;
  quote.TextS4 = "NYSE";
  EXPECT_EQ(dests.GetListExchDest(&quote, 'E'), "NYSED");
  EXPECT_EQ(dests.GetListExchAltDest(&quote, 'E'), "DEFCOVER");
  quote.TextS4 = "NASD";
  EXPECT_EQ(dests.GetListExchDest(&quote, 'E'), "DEF");
  EXPECT_EQ(dests.GetListExchDest(&quote, 'O'), "");
  EXPECT_NE(dests.FindListExchInfo("NYSE", 'E'), nullptr);
}

TEST_F(DestServices, TheSymbolsOwnDestination) {
  host.AddQuote("IBM").orderDest = "NYSE";
  host.symbolCodes["TO"] = "TSXD";
  EXPECT_EQ(dests.GetSymbolDest("IBM"), "NYSE");
  EXPECT_EQ(dests.GetSymbolDest("ABC.TO"), "");
  // The suffix table is consulted only with this setting on. Until then ABC.TO has no destination
  // although TO is listed.
  host.symCode = true;
  EXPECT_EQ(dests.GetSymbolDest("ABC.TO"), "TSXD");
  EXPECT_EQ(dests.GetSymbolDest("ABC."), "");
  EXPECT_EQ(dests.GetSymbolDest("ABC"), "");

  host.homeMarket = "HK";
  // Brokers are keyed by market, underscore and number. 0005 has no suffix, so the home market
  // supplies HK, and without a home market the same number finds nothing.
  host.brokerNames["HK_1234"] = "Some, Name Ltd";
  EXPECT_EQ(dests.LookupBrokerName("0005", "1234"), "Some, Name Ltd");
  EXPECT_EQ(dests.LookupBrokerName("0005", "9999"), "");
  host.homeMarket = "";
  EXPECT_EQ(dests.LookupBrokerName("0005", "1234"), "");
}

class CurrencyRates : public DestServices {
 protected:
  double Rate(const char* acctCurrency, const char* symCurrency, CQuoteRqstMsg* request = nullptr) {
    CAcctItem acct;
    acct.BaseCurrency = acctCurrency;
    CQuoteItem quote;
    quote.TextS3 = symCurrency;
    // Set before each call, because a rate of 1 may be real or a fallback, and a false afterwards
    // can then only come from this call.
    valid = true;
    return dests.GetCurrencyRateEx("SYM", 'E', acct, &quote, request, &valid, "");
  }
  void AddPair(const char* pair, double mid, bool loaded = true) {
    TestQuoteRecord& r = host.AddQuote(pair);
    r.mid = mid;
    r.loaded = loaded;
  }
  bool valid = true;
};

TEST_F(CurrencyRates, RatesFromThePairsMidPrice) {
  AddPair("EUR/USD", 1.1);
  AddPair("GBX/USD", 1.25);
  AddPair("USD/GBX", 80);
  EXPECT_DOUBLE_EQ(Rate("USD", "USD"), 1.0);
  EXPECT_DOUBLE_EQ(Rate(" ", ""), 1.0);
  EXPECT_DOUBLE_EQ(Rate("USD", "EUR"), 1.1);
  EXPECT_TRUE(valid);
  // Only the EUR pair was asked for, so equal or blank currencies are settled as 1 without
  // touching a quote.
  EXPECT_EQ(host.subscribed, std::vector<CString>{"EUR/USD"});
  // GBX counts as a hundredth of the quoted unit. As the symbol's currency it divides the mid,
  // 1.25 / 100 = 0.0125; as the account's it multiplies, 80 * 100 = 8000.
  EXPECT_DOUBLE_EQ(Rate("USD", "GBX"), 0.0125);
  EXPECT_DOUBLE_EQ(Rate("GBX", "USD"), 8000);
  EXPECT_DOUBLE_EQ(Rate("GBX", "GBX"), 1.0);
  EXPECT_TRUE(valid);
}

TEST_F(CurrencyRates, AMissingPairIsRequestedOnceAndGivesOne) {
  // The pair has a record that is not loaded, which counts as missing even though its mid is set.
  AddPair("JPY/USD", 0.0067, false);
  CQuoteRqstMsg request;
  EXPECT_DOUBLE_EQ(Rate("USD", "JPY", &request), 1.0);
  EXPECT_FALSE(valid);
  EXPECT_DOUBLE_EQ(Rate("USD", "JPY", &request), 1.0);
  EXPECT_EQ(request.GetSyms(), std::vector<CString>{"JPY/USD@*"});

  // The fallback is a plain 1; the factor of 100 for GBX is not applied to it.
  EXPECT_DOUBLE_EQ(Rate("GBP", "GBX", &request), 1.0);
  EXPECT_FALSE(valid);
  host.quotesWanted = false;
  EXPECT_DOUBLE_EQ(Rate("USD", "CHF", &request), 1.0);
  // The two symbols are the JPY pair and the GBX pair. With quotesWanted off, the CHF pair is not
  // added.
  EXPECT_EQ(request.GetSymCount(), 2);
}

TEST_F(CurrencyRates, TheSymbolsCurrencyFallsBackToItsTradesThenTheDefault) {
  AddPair("CAD/USD", 0.75);
  AddPair("AUD/USD", 0.66);
  CAcctItem acct;
  // A currency known from trades wins over the default passed in: SHOP uses CAD and 0.75, while
  // BHP has no trades and uses AUD and 0.66.
  host.tradedCurrencies["SHOP"] = "CAD";
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRateEx("SHOP", 'E', acct, nullptr, nullptr, nullptr, "AUD"),
                   0.75);
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRateEx("BHP", 'E', acct, nullptr, nullptr, nullptr, "AUD"),
                   0.66);
  host.accounts["A1"] = acct;
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRate("BHP", 'E', "A1", nullptr, nullptr, "AUD"), 0.66);
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRate("BHP", 'E', "A2", nullptr, nullptr, "AUD"), 1.0);
}

// The tick tables the cache builds in for Hong Kong and Japan: upper bound and tick.
const double kHongKongTicks[][2] = {{0.25, 0.001}, {0.5, 0.005}, {10, 0.01}, {20, 0.02},
                                    {100, 0.05},   {200, 0.1},   {500, 0.2}, {1000, 0.5},
                                    {2000, 1},     {5000, 2},    {-1, 5}};
const double kJapanTicks[][2] = {{1000, 0.1},      {5000, 0.5},      {10000, 1},     {50000, 5},
                                 {100000, 10},     {500000, 50},     {1000000, 100}, {5000000, 500},
                                 {10000000, 1000}, {50000000, 5000}, {-1, 10000}};

class TickSizes : public DestServices {
 protected:
  template <std::size_t N>
  void AddTable(const char* market, const double (&rows)[N][2]) {
    CTickSizeRows& table = host.tickTables[market];
    for (const auto& row : rows)
      table.push_back(std::make_unique<CTickSizeRow>(market, row[0], row[1]));
  }
  double Tick(const char* sym, double close) {
    host.AddQuote(sym).item.ClosePrice = close;
    // The default of -1 can never be a real tick, so a result of -1 shows that no table or record
    // was used.
    return dests.GetTickSize(sym, -1);
  }
};

TEST_F(TickSizes, TheMarketsTableGivesTheTickOfTheClose) {
  AddTable("HK", kHongKongTicks);
  AddTable("JP", kJapanTicks);
  // A bound belongs to its own row, with a small tolerance for rounding: 0.25000000005 still gets
  // 0.001, while 0.2500000005 already gets 0.005. Prices above the last bound use the row marked
  // -1, so 60000000 in Japan gives 10000.
  const struct {
    const char* sym;
    double close;
    double tick;
  } cases[] = {{"0005.HK", 0.25, 0.001},
               {"0005.HK", 0.25000000005, 0.001},
               {"0005.HK", 0.2500000005, 0.005},
               {"0005.HK", 0.26, 0.005},
               {"0005.HK", 6000, 5},
               {"0005.HK", 20, 0.02},
               {"7203.JP", 1000, 0.1},
               {"7203.JP", 60000000, 10000},
               {"7203.JP", 1000.5, 0.5},
               {"IBM", 10, -1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Tick(c.sym, c.close), c.tick) << c.sym << " " << c.close;
  EXPECT_DOUBLE_EQ(dests.GetTickSize("NOREC.HK", -1), -1);
}

TEST_F(TickSizes, AHomeMarketSymbolUsesItsHomeTable) {
  const double rows[][2] = {{1.0, 0.0001}, {-1, 0.01}};
  AddTable("SG", rows);
  // D05 carries no suffix, so its table is chosen by the home market.
  host.homeMarket = "SG";
  EXPECT_DOUBLE_EQ(Tick("D05", 1.0), 0.0001);
  EXPECT_DOUBLE_EQ(Tick("D05", 1.00000000005), 0.0001);
  EXPECT_DOUBLE_EQ(Tick("D05", 1.5), 0.01);
}

// The tables the cache builds in, read through the session.
class CacheTickHost : public TestServiceHost {
 public:
  explicit CacheTickHost(const CBaseCache& cache) : m_cache(cache) {}
  const CTickSizeRows* GetTickSizeTable(const CString& market) const override {
    return m_cache.GetTickSizeTable(market);
  }

 private:
  // Held by reference, so the cache must outlive this host; the test below declares the cache
  // first.
  const CBaseCache& m_cache;
};

TEST(CacheTickSizes, TheBuiltInTablesOfHongKongAndJapan) {
  WorkFolder folder;
  CBaseCache cache;
  CacheTickHost host(cache);
  CDestServices dests;
  dests.SetServiceHost(&host);
  // These cases repeat results from the copied tables above, so a change to a built-in table has
  // to be made in the copies as well.
  const struct {
    const char* sym;
    double close;
    double tick;
  } cases[] = {{"0005.HK", 0.25, 0.001},
               {"0005.HK", 0.25000000005, 0.001},
               {"0005.HK", 0.2500000005, 0.005},
               {"0005.HK", 0.26, 0.005},
               {"0005.HK", 6000, 5},
               {"7203.JP", 1000, 0.1},
               {"7203.JP", 60000000, 10000},
               {"IBM", 10, 0.01}};
  for (const auto& c : cases) {
    host.AddQuote(c.sym).item.ClosePrice = c.close;
    EXPECT_DOUBLE_EQ(dests.GetTickSize(c.sym, 0.01), c.tick) << c.sym << " " << c.close;
  }
}

TEST_F(DestServices, QuotePricesForPositions) {
  CQuoteItem quote;
  quote.BidPrice = 0;
  quote.AskPrice = 10;
  // A side at 0 counts as absent. With one side the price is that side, with both it is the
  // midpoint, (9 + 10) / 2 = 9.5, and with neither it is 0.
  EXPECT_DOUBLE_EQ(GetQuoteRefPrice(&quote), 10);
  quote.AskPrice = 0;
  EXPECT_DOUBLE_EQ(GetQuoteRefPrice(&quote), 0);
  quote.BidPrice = 9;
  EXPECT_DOUBLE_EQ(GetQuoteRefPrice(&quote), 9);
  quote.AskPrice = 10;
  EXPECT_DOUBLE_EQ(GetQuoteRefPrice(&quote), 9.5);

  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteMarkPrice(&quote, 100), 9.5);
  quote.AskPrice = 0;
  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteMarkPrice(&quote, 100), 9);
  // With one side missing the sign of the position matters: a long one is marked at the bid of 9,
  // a short one needs the ask and gets 0.
  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteMarkPrice(&quote, -100), 0);

  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteExitPrice(&quote, 100, 8), 9);
  // A short position leaves at the ask. That is 0 here, so the close passed in is used, and if
  // that is 0 too the result is 0.
  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteExitPrice(&quote, -100, 8), 8);
  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteExitPrice(&quote, -100, 0), 0);
  // The overload accepts this local type, so it works from the member names Position and
  // ClosePrice alone. The struct must stay without a constructor, since C++ forbids one in a class
  // that has a data member of the same name.
  struct Position {
    int Position = -5;
    double ClosePrice = 7;
  } short5;
  EXPECT_DOUBLE_EQ(CDestServices::GetQuoteExitPrice(&quote, short5), 7);
}

TEST_F(DestServices, AccountLimitsTakeTheSmallerLiteValue) {
  CAcctItem acct;
  acct.DayBuyPower = 1000;
  acct.DayBuyPowerLite = 500;
  acct.NightBuyPower = 800;
  acct.NightBuyPowerLite = 900;
  acct.MaxLoss = 300;
  acct.MaxLossLite = 200;
  acct.MaxLossPct = 5;
  acct.MaxLossPctLite = 3;
  // 0x4000 brings in the Lite values and the smaller one wins: 500 of 1000 and 500 to buy, 800 of
  // 800 and 900 to sell. 0x400 switches the loss limit to the percentage, 5, but together with
  // 0x4000 the result is the Lite amount of 200. The Lite percentage, 3, needs 0x2000 beside
  // 0x4000.
  const struct {
    int flags3;
    double buy, sell, loss;
  } cases[] = {{0, 1000, 800, 300},
               {0x400, 1000, 800, 5},
               {0x4000, 500, 800, 200},
               {0x4000 | 0x2000, 500, 800, 3},
               {0x4000 | 0x400, 500, 800, 200}};
  for (const auto& c : cases) {
    acct.Flags3 = c.flags3;
    EXPECT_DOUBLE_EQ(GetAcctBuyLimit(acct), c.buy) << c.flags3;
    EXPECT_DOUBLE_EQ(GetAcctSellLimit(acct), c.sell) << c.flags3;
    // GetAcctBuyingPower yields the loss limit, taken from the MaxLoss fields, and not a figure
    // from DayBuyPower.
    EXPECT_DOUBLE_EQ(GetAcctBuyingPower(acct), c.loss) << c.flags3;
  }
}

}  // namespace
