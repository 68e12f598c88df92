/*
 * Checks how CSymbolTests classifies and takes apart symbols, from their text alone and with the
 * host's data. Each test gets a new host with no home market, empty lists and no quote records, so
 * an expectation depends on the host members set above it. Several tests change the host halfway
 * to show the same symbol read differently, which makes the order of their lines matter. Where a
 * home market is set, passing true as the second argument lets a bare symbol count as belonging to
 * it.
 */
#include <gtest/gtest.h>

#include "manager/core/services/SymbolTests.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"

namespace {

class SymbolTests : public testing::Test {
 protected:
  SymbolTests() { symbols.SetServiceHost(&host); }

  TestServiceHost host;
  CSymbolTests symbols;
};

// The two notations leave different markets bare. With home market XX the server form writes
// "IBM.XX" for a home symbol and plain "IBM" for a US one, while the display form writes "IBM" and
// "IBM.US". Another market such as ".TO" passes through unchanged both ways, and without a home
// market nothing is converted.
TEST_F(SymbolTests, NotationFollowsTheHomeMarket) {
  const struct {
    const char* sym;
    const char* server;
    const char* display;
  } cases[] = {
      {"IBM", "IBM.XX", "IBM.US"},     {"IBM.XX", "IBM.XX", "IBM"},    {"IBM.US", "IBM", "IBM.US"},
      {"BRK.B.US", "BRK", "BRK.B.US"}, {"ABC.TO", "ABC.TO", "ABC.TO"}, {"", "", ""},
  };
  host.homeMarket = "XX";
  for (const auto& c : cases) {
    EXPECT_EQ(symbols.ToServerSymbol(c.sym), c.server) << c.sym;
    EXPECT_EQ(symbols.ToDisplaySymbol(c.sym), c.display) << c.sym;
  }
  host.homeMarket = "";
  EXPECT_EQ(symbols.ToServerSymbol("IBM.US"), "IBM.US");
  EXPECT_EQ(symbols.ToDisplaySymbol("IBM"), "IBM");
}

TEST_F(SymbolTests, HomeMarketSuffixes) {
  // A market suffix is two capital letters after a dot with at least one character before it. So
  // ".CD" fails for want of a symbol, "AB.Cd" for its small letter and "ABC.X1" for its digit.
  const struct {
    const char* sym;
    bool suffix;
  } cases[] = {{"AB.CD", true},   {"A.CD", true},  {".CD", false},   {"AB.Cd", false},
               {"ABC.X1", false}, {"ABCD", false}, {"7203.JP", true}};
  for (const auto& c : cases) EXPECT_EQ(symbols.HasMarketSuffix(c.sym, false), c.suffix) << c.sym;

  host.homeMarket = "HK";
  // The bare "0005" belongs to Hong Kong only when the home market may be applied; the same text
  // with false does not.
  EXPECT_TRUE(symbols.IsHongKongSymbol("0005", true));
  EXPECT_FALSE(symbols.IsHongKongSymbol("0005", false));
  EXPECT_TRUE(symbols.IsChinaHkSymbol("600000.SH", false));
  EXPECT_TRUE(symbols.IsHkOrJapanSymbol("7203.JP", false));
  EXPECT_FALSE(symbols.IsHkOrJapanSymbol("600000.SZ", false));
  EXPECT_TRUE(symbols.IsCanadaSymbol("ABC.TV", false));
}

TEST_F(SymbolTests, SymbolMarketIndexNeedsInternationalQuotes) {
  const struct {
    const char* sym;
    int market;
  } cases[] = {{"ABC.TO", 1},  {"ABC.TV", 1},  {"PETR4.BR", 3},  {"7203.JP", 4},
               {"BHP.AX", 5},  {"0005.HK", 6}, {"600000.SH", 7}, {"000001.SZ", 7},
               {"GAZP.MC", 8}, {"SAP.DE", 2},  {"IBM", 0}};
  // Until the station has the 0x4000 feature bit, even a clear suffix gives kNoMarket. Afterwards
  // suffixes can share an index, as TO and TV do with 1, and a bare symbol gives 0.
  EXPECT_EQ(symbols.GetSymbolMarket("ABC.TO"), CSymbolTests::kNoMarket);
  host.station.Features3 = 0x4000;
  for (const auto& c : cases) EXPECT_EQ(symbols.GetSymbolMarket(c.sym), c.market) << c.sym;
  // A bare symbol now takes the index of the home market, so "7203" gives 4 just like "7203.JP".
  host.homeMarket = "JP";
  EXPECT_EQ(symbols.GetSymbolMarket("7203"), 4);
}

TEST_F(SymbolTests, FuturesByTheFormOfTheSymbol) {
  // The number of year digits goes with the suffix: one digit without a market ("ESZ9"), two with
  // one ("ESZ09.XX"), and the mixed forms fail. Text from '@' on is ignored, 'A' is no futures
  // month letter, and "Z9" has no root before its month.
  const struct {
    const char* sym;
    bool futures;
  } cases[] = {{"ESZ9", true},        {"ESZ09", false}, {"ESZ09.XX", true}, {"ESZ9.XX", false},
               {"ES", false},         {"ESZ9@X", true}, {"ESA9", false},    {"Z9", false},
               {"CLZ09H10.XX", true}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(symbols.IsFuturesSymbol(c.sym, false), c.futures) << c.sym;
  host.homeMarket = "XX";
  // Counting as home symbols, the bare forms follow the rule for suffixed ones, so the two-digit
  // year now passes and the one-digit year fails.
  EXPECT_FALSE(symbols.IsFuturesSymbol("ESZ9", true));
  EXPECT_TRUE(symbols.IsFuturesSymbol("ESZ09", true));
}

TEST_F(SymbolTests, TheServersFuturesListDecidesOnceItArrived) {
  // One entry is enough to switch from the form to the list: "ESZ9" has a valid form but is not
  // listed, so it fails. The part from '@' is cut off before the list is searched.
  host.futuresSymbols = {"NQH4"};
  EXPECT_TRUE(symbols.IsFuturesSymbol("NQH4", false));
  EXPECT_TRUE(symbols.IsFuturesSymbol("NQH4@CME", false));
  EXPECT_FALSE(symbols.IsFuturesSymbol("ESZ9", false));
}

TEST_F(SymbolTests, FuturesRoots) {
  host.homeMarket = "XX";
  // The month and year go, both legs in a spread, but a market suffix stays: "CLZ09H10.XX" gives
  // "CL.XX". A symbol that isn't a future returns false and hands back its own text as the root.
  const struct {
    const char* sym;
    bool built;
    const char* root;
  } cases[] = {{"ESZ09.XX", true, "ES.XX"},
               {"CLZ09H10.XX", true, "CL.XX"},
               {"ESZ09", true, "ES"},
               {"IBM", false, "IBM"}};
  for (const auto& c : cases) {
    CString root;
    EXPECT_EQ(symbols.GetFuturesRoot(c.sym, root), c.built) << c.sym;
    EXPECT_EQ(root, c.root) << c.sym;
  }
  host.homeMarket = "";
  CString root;
  EXPECT_TRUE(symbols.GetFuturesRoot("ESZ9", root));
  EXPECT_EQ(root, "ES");

  // A spread needs a root and two complete legs; the second symbol lacks a year digit and the
  // third has no root.
  EXPECT_TRUE(IsFuturesSpreadSymbol("CLZ09H10.XX"));
  EXPECT_FALSE(IsFuturesSpreadSymbol("CLZ09H1"));
  EXPECT_FALSE(IsFuturesSpreadSymbol("Z09H10"));
}

TEST_F(SymbolTests, FuturesTicksComeFromTheRootsRecord) {
  CSymItem es;
  es.TickInc = 0.25;
  es.Decimals = 50;
  host.futuresRoots["ES"] = es;
  host.defaultTick = 0.01;
  EXPECT_DOUBLE_EQ(symbols.GetFuturesRootValue("ESZ9"), 0.25);
  EXPECT_DOUBLE_EQ(symbols.GetFuturesRootValue("NQZ9"), 0.01);
  EXPECT_DOUBLE_EQ(symbols.GetFuturesRootValue("IBM"), 0.01);
  // The -1 start values prove that both outputs are written. For an unknown root they become 0,
  // whereas GetFuturesRootValue falls back to the default tick of 0.01.
  double tick = -1;
  int value = -1;
  symbols.GetFuturesTickInfo("ESZ9", tick, value);
  EXPECT_DOUBLE_EQ(tick, 0.25);
  EXPECT_EQ(value, 50);
  symbols.GetFuturesTickInfo("NQZ9", tick, value);
  EXPECT_DOUBLE_EQ(tick, 0);
  EXPECT_EQ(value, 0);
}

TEST_F(SymbolTests, CurrencyPairs) {
  host.currencies = {"EUR", "USD"};
  // Both sides of the slash must be known currencies, so "EUR/JPY" fails because JPY isn't in the
  // list. The part from '@' is ignored, but an extra letter as in "EUR/USDX" is not.
  const struct {
    const char* sym;
    bool pair;
  } cases[] = {{"EUR/USD", true},  {"EUR/USD@X", true}, {"EURUSD", false},
               {"EUR/JPY", false}, {"EUR-USD", false},  {"EUR/USDX", false}};
  for (const auto& c : cases) EXPECT_EQ(symbols.IsForexPair(c.sym, false), c.pair) << c.sym;
  host.homeMarket = "XX";
  EXPECT_FALSE(symbols.IsForexPair("EUR/USD", true));
}

TEST_F(SymbolTests, StocksByRecordOrByForm) {
  // With no quote record only the text decides: "IBM" passes and "ABCD" does not, and a trailing
  // small letter passes as 'p' but not as 'x'.
  const struct {
    const char* sym;
    bool stock;
  } forms[] = {{"IBM", true},      {"IBM.B", true}, {"IBMp", true}, {"A/B", true},  {"ABCD", false},
               {"EUR/USD", false}, {"ibm", false},  {"", false},    {"IBMx", false}};
  for (const auto& c : forms) EXPECT_EQ(symbols.IsStockSymbol(c.sym, nullptr), c.stock) << c.sym;

  // A record outweighs the form in both directions: 'Q' makes "ABCD" a stock and 'T' stops "IBM"
  // from being one. An item passed in by the caller is used ahead of the host's record, so the 'T'
  // no longer counts.
  host.AddQuote("ABCD").item.QuoteKind = 'Q';
  host.AddQuote("IBM").item.QuoteKind = 'T';
  EXPECT_TRUE(symbols.IsStockSymbol("ABCD", nullptr));
  EXPECT_FALSE(symbols.IsStockSymbol("IBM", nullptr));
  CQuoteItem given;
  EXPECT_TRUE(symbols.IsStockSymbol("IBM", &given));
}

TEST_F(SymbolTests, InstrumentLettersAndRecordValues) {
  host.currencies = {"EUR", "USD"};
  // A given 'O' is kept, while 'E' or 0 can be replaced by what the symbol itself shows, futures
  // or a currency pair.
  EXPECT_EQ(symbols.GetInstrumentType("IBM", 'O'), 'O');
  EXPECT_EQ(symbols.GetInstrumentType("ESZ9", 'E'), 'F');
  EXPECT_EQ(symbols.GetInstrumentType("EUR/USD", 0), 'X');
  EXPECT_EQ(symbols.GetInstrumentType("IBM", 'E'), 'E');

  host.AddQuote("ESZ9|F").multiplier = 50;
  TestQuoteRecord& ibm = host.AddQuote("IBM");
  ibm.roundLot = 100;
  ibm.lotSize = 200;
  host.AddQuote("XYZ").roundLot = 0;
  // The letter is part of the record's key, so 'F' finds "ESZ9|F" and 'E' looks for the bare
  // "ESZ9", which has no record. The multiplier is then 1, which leaves a product unchanged; a
  // missing lot size gives 0 instead.
  EXPECT_DOUBLE_EQ(symbols.GetContractMultiplier("ESZ9", 'F'), 50);
  EXPECT_DOUBLE_EQ(symbols.GetContractMultiplier("ESZ9", 'E'), 1);
  EXPECT_DOUBLE_EQ(symbols.GetContractMultiplier("NQZ9", 'F'), 1);
  EXPECT_EQ(symbols.GetSymbolRoundLot("IBM"), 100);
  EXPECT_EQ(symbols.GetSymbolRoundLot("XYZ"), 0);
  EXPECT_EQ(symbols.GetSymbolLotSize("IBM"), 200);
  EXPECT_EQ(symbols.GetSymbolLotSize("NONE"), 0);
}

TEST_F(SymbolTests, SymbolRoots) {
  // The market suffix is dropped here, so "ESZ09.XX" gives "ES" where GetFuturesRoot gives
  // "ES.XX". An option is cut at the space, and "AB", with nothing to cut, gives an empty root.
  const struct {
    const char* sym;
    const char* root;
  } cases[] = {{"IBM 240119C150", "IBM"},
               {"PETR4.BR", "PETR4"},
               {"ESZ09.XX", "ES"},
               {"ESZ09", "ES"},
               {"AB", ""}};
  for (const auto& c : cases) EXPECT_EQ(symbols.GetSymbolRoot(c.sym), c.root) << c.sym;
}

TEST_F(SymbolTests, ShareClassesSplitAndJoin) {
  // One letter after the dot is a share class and two are a market, so "ROOT.C.XX" splits into
  // "ROOT.XX" and "C". When there is no class the call returns false, with the whole symbol as the
  // root and "*" as the class.
  const struct {
    const char* sym;
    bool split;
    const char* root;
    const char* shareClass;
  } splits[] = {{"BRK.B", true, "BRK", "B"},        {"=X.A", false, "=X.A", "*"},
                {"ABC", false, "ABC", "*"},         {"ROOT.C.XX", true, "ROOT.XX", "C"},
                {"ROOT.XX", false, "ROOT.XX", "*"}, {".B", false, ".B", "*"}};
  for (const auto& c : splits) {
    CString root, shareClass;
    EXPECT_EQ(CSymbolTests::SplitShareClass(c.sym, root, shareClass), c.split) << c.sym;
    EXPECT_EQ(root, c.root) << c.sym;
    EXPECT_EQ(shareClass, c.shareClass) << c.sym;
  }
  // A class goes in front of the market suffix, but a kept star goes at the very end. The star is
  // left out unless keepStar is set, a class of 0 adds nothing even then, and an empty root stays
  // empty.
  const struct {
    const char* root;
    char shareClass;
    bool keepStar;
    const char* sym;
  } joins[] = {{"BRK", '*', false, "BRK"},
               {"BRK", '*', true, "BRK.*"},
               {"BRK", 'B', false, "BRK.B"},
               {"ROOT.XX", 'C', false, "ROOT.C.XX"},
               {"ROOT.XX", '*', true, "ROOT.XX.*"},
               {"", 'B', false, ""},
               {"BRK", 0, true, "BRK"}};
  for (const auto& c : joins) {
    EXPECT_EQ(CSymbolTests::JoinShareClass(c.root, c.shareClass, c.keepStar), c.sym) << c.root;
  }
}

TEST_F(SymbolTests, OpenOrderStatuses) {
  // Indexed by status: 2, 4, 6, 7, 10, 11 and 13 to 17 are open. A number past the table, such as
  // 18, counts as not open.
  const bool open[] = {false, false, true, false, true, false, true, true, false,
                       false, true,  true, false, true, true,  true, true, true};
  for (int status = 0; status <= 17; ++status) {
    EXPECT_EQ(CSymbolTests::IsOpenOrderStatus(status), open[status]) << status;
  }
  EXPECT_FALSE(CSymbolTests::IsOpenOrderStatus(18));
}

TEST_F(SymbolTests, ChangeMessagesMatchTheOrderTheyReplace) {
  COrderUpdateItem order;
  order.ClOrdId = "A1";
  order.RecordId = 7;
  order.TempId = "T7";
  COrderMsg msg;
  msg.OldClOrdId = "A1";
  msg.ClOrdId = "A2";
  // The old order id matches already, but it counts only once the message carries the Replace
  // reason.
  EXPECT_FALSE(OrderMatchesMsg(order, msg));
  msg.AddReason(MsgReasons::Replace);
  EXPECT_TRUE(OrderMatchesMsg(order, msg));
  msg.OldClOrdId = "A0";
  EXPECT_FALSE(OrderMatchesMsg(order, msg));
  // With the order ids no longer matching, an equal record number is enough, and once the order
  // has no record number the temporary id decides.
  msg.ClOrdId = "";
  msg.RecordId = 7;
  EXPECT_TRUE(OrderMatchesMsg(order, msg));
  order.RecordId = 0;
  msg.TempId = "T7";
  EXPECT_TRUE(OrderMatchesMsg(order, msg));
  msg.TempId = "T8";
  EXPECT_FALSE(OrderMatchesMsg(order, msg));
}

TEST_F(SymbolTests, OrderAndCodeTests) {
  COrderUpdateItem order;
  EXPECT_FALSE(CSymbolTests::IsComplexOrderLeg(nullptr));
  order.OrderFlags2 = 0x18;
  EXPECT_TRUE(CSymbolTests::IsComplexOrderLeg(&order));
  EXPECT_FALSE(CSymbolTests::IsComplexOptionOrder(&order));
  order.Instrument = 'O';
  EXPECT_TRUE(CSymbolTests::IsComplexOptionOrder(&order));

  // The filter lets everyone through until CxlAllByTrader is on; then only the station's own user
  // passes.
  EXPECT_TRUE(symbols.PassesStationFilter("OTHER"));
  host.options.CxlAllByTrader = true;
  EXPECT_FALSE(symbols.PassesStationFilter("OTHER"));
  EXPECT_TRUE(symbols.PassesStationFilter(host.userId));

  for (int kind : {101, 102, 124, 132, 135, 136, 141})
    EXPECT_TRUE(CSymbolTests::IsAutoCloseKind(kind));
  for (int kind : {103, 118, 0}) EXPECT_FALSE(CSymbolTests::IsAutoCloseKind(kind));

  // The same condition letter can depend on the instrument: 'F' is special for options but not for
  // equities.
  EXPECT_TRUE(CSymbolTests::IsSpecialTradeCondition('F', 'O'));
  EXPECT_FALSE(CSymbolTests::IsSpecialTradeCondition('F', 'E'));
  EXPECT_FALSE(CSymbolTests::IsSpecialTradeCondition('N', 'E'));
  EXPECT_TRUE(CSymbolTests::IsSpecialTradeCondition('Z', 'E'));
  EXPECT_FALSE(CSymbolTests::IsSpecialTradeCondition(0, 'O'));

  // Eight digits with a month and day in range are needed. The year isn't checked, so "00000131"
  // passes, while month 13, day 00 and a seven-digit text fail.
  EXPECT_TRUE(CSymbolTests::IsValidDateText("20241231"));
  EXPECT_TRUE(CSymbolTests::IsValidDateText("00000131"));
  EXPECT_FALSE(CSymbolTests::IsValidDateText("20241301"));
  EXPECT_FALSE(CSymbolTests::IsValidDateText("20241200"));
  EXPECT_FALSE(CSymbolTests::IsValidDateText("2024121"));
}

}  // namespace
