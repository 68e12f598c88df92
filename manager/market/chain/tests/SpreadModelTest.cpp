// Option spreads without a window: their prices from the legs' quotes, the key that names them,
// whether the legs fit the type, the list records and files, and the price warning.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/market/chain/SpreadModel.h"
#include "testsupport/TempFolder.h"

namespace {

// Feeds made-up XYZ quotes and hand-written list lines to the spread functions and compares
// results with values worked out by hand. Option and Stock build quote records and File stores
// them by symbol. Leg and StockLeg keep only that symbol, Spread bundles legs with fixed order
// fields, and Quotes turns a symbol back into its record when a function under test asks. A quote
// must therefore still be filed when the check runs, not just when the leg is built. Googletest
// makes a new fixture for each TEST_F, so no records carry over between tests.
class SpreadModel : public ::testing::Test {
 protected:
  // An option record of XYZ the legs point at.
  const CQuoteInfo* Option(char putCall, double strike, double bid, double ask,
                           const char* expiry = "20240119", int contractSize = 100) {
    auto record = std::make_unique<CQuoteInfo>();
    // The strike goes in as thousandths in eight digits: a 50 call for 20240119 becomes "XYZ
    // 240119C00050000". The cast drops anything finer than a thousandth, so two strikes closer
    // than that can share one symbol.
    record->Sym.Format("XYZ %s%c%08d", CString(expiry).Mid(2, 6).GetString(), putCall,
                       static_cast<int>(strike * 1000));
    record->Underlying = "XYZ";
    record->Instrument = 'O';
    record->PutCall = putCall;
    record->SetStrikePrice(strike);
    record->ExpirationDate = expiry;
    record->BidPrice = bid;
    record->AskPrice = ask;
    // Contract size, which the price calculation uses both as each leg's weight and as its
    // divisor.
    record->NumberI10 = contractSize;
    // The key first: a parameter taking the record may be made before the key is read.
    const CString key = record->Sym + ".O";
    return File(key, std::move(record));
  }
  const CQuoteInfo* Stock(double bid, double ask) {
    auto record = std::make_unique<CQuoteInfo>();
    record->Sym = "XYZ";
    record->BidPrice = bid;
    record->AskPrice = ask;
    return File("XYZ", std::move(record));
  }
  // Filed under the key its legs name it by, as the cache files records: a record made later
  // for the same key takes the place of the first.
  const CQuoteInfo* File(const CString& key, std::unique_ptr<CQuoteInfo> record) {
    // A replaced record stays owned here, so pointers handed out earlier remain valid. Growing the
    // vector moves the unique_ptrs, not the records they point to.
    records.push_back(std::move(record));
    bySymbol[key] = records.back().get();
    return records.back().get();
  }
  // The legs' quotes as the pane finds them: by the leg's symbol, at each call.
  LegQuoteLookup Quotes() const {
    // Captures the fixture, not a copy of the map, so erasing a symbol from bySymbol shows up in
    // lookups already handed out. The lookup must not outlive the fixture.
    return [this](const SSpreadLeg& leg) -> const CQuoteInfo* {
      const auto found = bySymbol.find(leg.symbol);
      return found == bySymbol.end() ? nullptr : found->second;
    };
  }
  static SSpreadLeg Leg(char side, const CQuoteInfo* quote, int ratio = 1) {
    SSpreadLeg leg;
    leg.side = side;
    leg.ratio = ratio;
    // Must match the key built in Option, including the ".O" ending, or the lookup returns null. A
    // null quote gives an empty symbol, enough for tests that only count or flip legs.
    leg.symbol = quote ? quote->Sym + ".O" : CString();
    return leg;
  }
  static SSpreadLeg StockLeg(char side, const CQuoteInfo* quote, bool locked = false) {
    // The ratio counts shares here, so 100 matches one contract of the default size. Leg also
    // writes an option-style symbol, which is replaced below by the plain "XYZ" that Stock files
    // under.
    SSpreadLeg leg = Leg(side, quote, 100);
    leg.stock = true;
    leg.locked = locked;
    leg.symbol = "XYZ";
    return leg;
  }
  static SSpread Spread(int type, std::vector<SSpreadLeg> legs) {
    SSpread s;
    s.type = type;
    // Side and name come from the type, so a test can't set up a spread whose direction
    // contradicts it.
    s.side = SpreadTypeSide(type);
    s.name = SpreadTypeName(type);
    s.underlying = "XYZ";
    s.account = "ACC1";
    s.destination = "OPTX";
    s.tif = "DAY";
    s.price = "(Ask)";
    s.legs = std::move(legs);
    return s;
  }

  std::vector<std::unique_ptr<CQuoteInfo>> records;
  // Points into records without owning; erasing an entry hides a quote from the lookup but leaves
  // the record alive.
  std::map<CString, const CQuoteInfo*> bySymbol;
};

TEST_F(SpreadModel, BoughtCallVerticalIsADebitAndItsFlipACredit) {
  SSpread vertical = Spread(spread_type::kVerticalBuy, {Leg('B', Option('C', 50, 2.00, 2.20)),
                                                        Leg('S', Option('C', 55, 0.50, 0.60))});
  // The bid sells what was bought at its bid and buys back what was sold at its ask: 2.00 - 0.60 =
  // 1.40. The ask is the reverse: 2.20 - 0.50 = 1.70, and the midpoint is 1.55.
  SSpreadPrices prices = CalcSpreadPrices(vertical, Quotes());
  EXPECT_EQ(SpreadBidAskText(prices), "1.40/1.70");
  EXPECT_EQ(SpreadMidText(prices), "1.550");
  // Flipping swaps each leg's side, so bid and ask trade places and change sign: 1.40/1.70 becomes
  // -1.70/-1.40. The type has to move to its sell twin along with the side.
  vertical.Flip();
  EXPECT_EQ(vertical.side, 'S');
  EXPECT_EQ(vertical.type, spread_type::kVerticalSell) << "the list keeps the direction";
  prices = CalcSpreadPrices(vertical, Quotes());
  EXPECT_EQ(SpreadBidAskText(prices), "-1.70/-1.40");
  EXPECT_DOUBLE_EQ(prices.bid, -1.70) << "the numbers, not a cell's text, price the order";
}

TEST_F(SpreadModel, DivisorIsTheOptionsCommonContractSize) {
  struct SCase {
    int first;
    int second;
    const char* text;
  };
  // Each leg is weighted by its own contract size, then the sum is divided. With sizes 100 and 10
  // the bid is (100 x 1 + 10 x 1) / 100 = 1.10 and the ask is 110 x 1.1 / 100 = 1.21. With 10 and
  // 10 the divisor is 10, so the bid is 20 / 10 = 2.00.
  const SCase cases[] = {
      {100, 10, "1.10/1.21"},  // the legs disagree: per 100
      {100, 100, "2.00/2.20"},
      {10, 10, "2.00/2.20"},
      {0, 0, ""},  // no contract size: nothing to divide by
  };
  for (const SCase& c : cases) {
    const SSpread s = Spread(spread_type::kCustomBuy, {Leg('B', Option('C', 50, 1, 1.1, "20240119", c.first)),
                                                       Leg('B', Option('C', 55, 1, 1.1, "20240119", c.second))});
    EXPECT_EQ(SpreadBidAskText(CalcSpreadPrices(s, Quotes())), c.text)
        << c.first << "/" << c.second;
  }
}

TEST_F(SpreadModel, CoveredCallCountsItsSharesAndALockedLegNothing) {
  SSpread covered = Spread(spread_type::kCoveredCallBuy,
                           {Leg('S', Option('C', 50, 1.00, 1.10)), StockLeg('B', Stock(48, 48.1))});
  // 100 shares at 48/48.1 less one call sold at 1.00/1.10, per 100.
  EXPECT_EQ(SpreadBidAskText(CalcSpreadPrices(covered, Quotes())), "46.90/47.10");
  // A locked stock leg drops out of the sum, leaving only the sold call: -1.10 to buy it back,
  // -1.00 to sell it. The spread still counts as complete.
  covered.legs[1].locked = true;
  EXPECT_EQ(SpreadBidAskText(CalcSpreadPrices(covered, Quotes())), "-1.10/-1.00");
  EXPECT_TRUE(covered.Complete(Quotes()));
  // The cache removed the call's record: the leg finds none.
  bySymbol.erase(covered.legs[0].symbol);
  EXPECT_FALSE(covered.Complete(Quotes())) << "an option leg without its quote";
  EXPECT_EQ(SpreadBidAskText(CalcSpreadPrices(covered, Quotes())), "") << "no option priced";
}

TEST_F(SpreadModel, KeyNamesTheSpreadWhateverItsDirection) {
  SSpread vertical = Spread(spread_type::kVerticalBuy, {Leg('B', Option('C', 50, 2, 2.2)),
                                                        Leg('S', Option('C', 55, 0.5, 0.6))});
  // Reads as underlying, type letter, account, expiry without zero padding (1/19/24 gives 11924),
  // C, then strikes 50 and 55. The side patterns of both directions close the key in a fixed
  // order, which is why a flip leaves it unchanged.
  EXPECT_EQ(BuildSpreadKey(vertical, Quotes()), "XYZ_K_ACC1_11924C5055_BS_SB");
  vertical.Flip();
  EXPECT_EQ(BuildSpreadKey(vertical, Quotes()), "XYZ_K_ACC1_11924C5055_BS_SB");
  // The first leg is sold here, yet the key still ends in BS_SB. The 2 before the date 122024
  // matches the second leg's ratio, and strikes 52.5 and 1250 run together as "52.5" and "1,250".
  const SSpread ratio = Spread(spread_type::kRatioBuy, {Leg('S', Option('P', 52.5, 1, 1.1, "20241220")),
                                                        Leg('B', Option('P', 1250, 1, 1.1, "20241220"), 2)});
  EXPECT_EQ(BuildSpreadKey(ratio, Quotes()), "XYZ_A_ACC1_2122024P52.51,250_BS_SB");
  // The shares appear as E100 ahead of the option's date and strike, although the stock leg comes
  // second in the spread.
  const SSpread covered = Spread(spread_type::kCoveredCallBuy,
                                 {Leg('S', Option('C', 50, 1, 1.1)), StockLeg('B', Stock(48, 48.1))});
  EXPECT_EQ(BuildSpreadKey(covered, Quotes()), "XYZ_F_ACC1_E10011924C50_BS_SB");
}

TEST_F(SpreadModel, LegRules) {
  const CQuoteInfo* c50 = Option('C', 50, 1, 1.1);
  const CQuoteInfo* c55 = Option('C', 55, 1, 1.1);
  const CQuoteInfo* c60 = Option('C', 60, 1, 1.1);
  const CQuoteInfo* c65 = Option('C', 65, 1, 1.1);
  const CQuoteInfo* p45 = Option('P', 45, 1, 1.1);
  const CQuoteInfo* p50 = Option('P', 50, 1, 1.1);
  const CQuoteInfo* p55 = Option('P', 55, 1, 1.1);
  const CQuoteInfo* c50feb = Option('C', 50, 1, 1.1, "20240216");
  // Cut to thousandths, this strike gives the same symbol as c50feb, so this record takes that key
  // in bySymbol. Legs built from either pointer resolve to this one, and the calendar cases
  // compare 50 with 50.00000000001.
  const CQuoteInfo* c50tiny = Option('C', 50.00000000001, 1, 1.1, "20240216");
  const CQuoteInfo* c55feb = Option('C', 55, 1, 1.1, "20240216");
  const CQuoteInfo* p50feb = Option('P', 50, 1, 1.1, "20240216");
  const CQuoteInfo* shares = Stock(48, 48.1);
  using namespace spread_type;
  struct SCase {
    const char* what;
    SSpread spread;
    bool fits;
  };
  // Bought call verticals buy the lower strike, bought put verticals the higher. A calendar sells
  // the nearer expiry at an equal strike, while a diagonal needs different expiries. Condor outer
  // legs may come in either order, but the sold strikes must lie between them: 65/55/60/50 fits,
  // 50/65/60/55 does not. Locked shares don't satisfy a covered call but are accepted beside a
  // sold strangle. Custom takes the same legs that the reversed vertical is refused for.
  const SCase cases[] = {
      {"call vertical", Spread(kVerticalBuy, {Leg('B', c50), Leg('S', c55)}), true},
      {"call vertical reversed", Spread(kVerticalBuy, {Leg('B', c55), Leg('S', c50)}), false},
      {"put vertical", Spread(kVerticalBuy, {Leg('B', p55), Leg('S', p50)}), true},
      {"ratio", Spread(kRatioBuy, {Leg('S', c50), Leg('B', c55, 2)}), true},
      {"ratio one to one", Spread(kRatioBuy, {Leg('S', c50), Leg('B', c55)}), false},
      {"butterfly", Spread(kButterflyBuy, {Leg('B', c50), Leg('S', c55, 2), Leg('B', c60)}), true},
      {"butterfly of two legs", Spread(kButterflyBuy, {Leg('B', c50), Leg('S', c55, 2)}), false},
      {"calendar", Spread(kCalendarBuy, {Leg('S', c50), Leg('B', c50feb)}), true},
      {"calendar within epsilon",
       Spread(kCalendarBuy, {Leg('S', c50), Leg('B', c50tiny)}), true},
      {"calendar backwards", Spread(kCalendarBuy, {Leg('S', c50feb), Leg('B', c50)}), false},
      {"collar", Spread(kCollarBuy, {Leg('B', p50), Leg('S', c55), StockLeg('B', shares)}), true},
      {"collar sold with shares bought",
       Spread(kCollarSell, {Leg('S', p50), Leg('B', c55), StockLeg('B', shares)}), false},
      {"collar sold short", Spread(kCollarSell, {Leg('S', p50), Leg('B', c55), StockLeg('T', shares)}),
       true},
      {"condor", Spread(kCondorBuy, {Leg('B', c50), Leg('S', c55), Leg('S', c60), Leg('B', c65)}),
       true},
      {"condor outer legs reversed",
       Spread(kCondorBuy, {Leg('B', c65), Leg('S', c55), Leg('S', c60), Leg('B', c50)}), true},
      {"condor inner outside",
       Spread(kCondorBuy, {Leg('B', c50), Leg('S', c65), Leg('S', c60), Leg('B', c55)}), false},
      {"covered call", Spread(kCoveredCallBuy, {Leg('S', c55), StockLeg('B', shares)}), true},
      {"covered call without shares", Spread(kCoveredCallBuy, {Leg('S', c55)}), false},
      {"covered call with locked shares",
       Spread(kCoveredCallBuy, {Leg('S', c55), StockLeg('B', shares, true)}), false},
      {"diagonal", Spread(kDiagonalBuy, {Leg('B', c50), Leg('S', c55feb)}), true},
      {"diagonal same month", Spread(kDiagonalBuy, {Leg('B', c50), Leg('S', c55)}), false},
      {"iron condor whose strikes turn back",
       Spread(kIronCondorBuy, {Leg('B', c50), Leg('S', c55), Leg('S', p50), Leg('B', p45)}),
       false},
      {"straddle", Spread(kStraddleBuy, {Leg('B', c50), Leg('B', p50)}), true},
      {"straddle across months", Spread(kStraddleBuy, {Leg('B', c50), Leg('B', p50feb)}), false},
      {"strangle", Spread(kStrangleBuy, {Leg('B', c55), Leg('B', p45)}), true},
      {"strangle sold with locked shares",
       Spread(kStrangleSell, {Leg('S', c55), Leg('S', p45), StockLeg('B', shares, true)}), true},
      {"strangle sold against its own side shares",
       Spread(kStrangleSell, {Leg('S', c55), Leg('S', p45), StockLeg('S', shares)}), false},
      {"strangle of one strike", Spread(kStrangleBuy, {Leg('B', c50), Leg('B', p50)}), false},
      {"custom", Spread(kCustomBuy, {Leg('B', c55), Leg('S', c50)}), true},
  };
  // Quotes are looked up only now, after all the records above are filed, so a leg sees whichever
  // record last took its symbol.
  for (const SCase& c : cases) EXPECT_EQ(LegsMatchType(c.spread, Quotes()), c.fits) << c.what;
  // Falling strikes from a put first leg make an iron condor, whatever the direction.
  const CQuoteInfo* p40 = Option('P', 40, 1, 1.1);
  const CQuoteInfo* c35 = Option('C', 35, 1, 1.1);
  const CQuoteInfo* c30 = Option('C', 30, 1, 1.1);
  // Strikes 50, 40, 35, 30 fall all the way. The refused case in the table goes 50, 55, 50, 45,
  // rising before it falls.
  EXPECT_TRUE(LegsMatchType(
      Spread(kIronCondorSell, {Leg('B', p50), Leg('S', p40), Leg('S', c35), Leg('B', c30)}),
      Quotes()));
}

TEST_F(SpreadModel, TypesTheirNamesLettersSidesAndRatios) {
  int ratios[kMaxSpreadOptionLegs];
  EXPECT_TRUE(TemplateRatios(spread_type::kButterflySell, ratios));
  EXPECT_EQ(ratios[0], 1);
  EXPECT_EQ(ratios[1], 2);
  EXPECT_EQ(ratios[2], 1);
  EXPECT_TRUE(TemplateRatios(spread_type::kCoveredCallBuy, ratios));
  // The share count sits in the slot after the option's ratio, the same order the covered call's
  // legs use.
  EXPECT_EQ(ratios[1], 100);
  EXPECT_FALSE(TemplateRatios(spread_type::kCustomSell, ratios));
  EXPECT_FALSE(TemplateRatios(40903, ratios));
  // The array starts uninitialised, so a 1 this far past the template's own legs means a call
  // filled the slots it had no ratio for. Callers can read any slot without checking the leg count
  // first.
  EXPECT_EQ(ratios[11], 1);
  EXPECT_EQ(SpreadTypeLetter(40903), '?');
  EXPECT_EQ(SpreadTypeName(40903), "");
  EXPECT_EQ(SpreadTypeSide(40903), 0);
  EXPECT_EQ(SpreadTypeName(spread_type::kCollarSell), "COLLAR/COMBINATION");
  EXPECT_EQ(SpreadTypeSide(spread_type::kCustomSell), 'S');
  // Whether a type takes shares can depend on direction: the sold strangle does, the bought one
  // doesn't.
  EXPECT_TRUE(SpreadTypeHasStock(spread_type::kStrangleSell));
  EXPECT_FALSE(SpreadTypeHasStock(spread_type::kStrangleBuy));
}

TEST_F(SpreadModel, LegLimitsAndFlipOfTheStockLeg) {
  SSpread s = Spread(spread_type::kCustomBuy, {});
  // Option legs and the stock leg have separate limits: a spread full of options still takes one
  // stock leg, and then no second one.
  for (int i = 0; i < kMaxSpreadOptionLegs; ++i) {
    ASSERT_TRUE(s.CanAddLeg(false));
    s.legs.push_back(Leg('B', nullptr));
  }
  EXPECT_FALSE(s.CanAddLeg(false));
  EXPECT_TRUE(s.CanAddLeg(true));
  s.legs.push_back(StockLeg('S', nullptr));
  EXPECT_FALSE(s.CanAddLeg(true));
  // Flipping twice restores an option leg but not a stock leg: S becomes B, then B becomes T.
  s.Flip();
  EXPECT_EQ(s.legs[0].side, 'S');
  EXPECT_EQ(s.legs.back().side, 'B');
  s.Flip();
  EXPECT_EQ(s.legs[0].side, 'B');
  EXPECT_EQ(s.legs.back().side, 'T') << "a share sold comes back as a short sale";
}

TEST(SpreadListRecords, FormsOfALeg) {
  CLegInfo info;
  info.spreadNumber = 1;
  info.spreadSide = 'B';
  info.quantity = 2;
  info.type = spread_type::kVerticalBuy;
  info.name = "VERTICAL";
  info.underlying = "XYZ";
  info.account = "ACC1";
  info.destination = "OPTX";
  info.tif = "DAY";
  info.price = "1.45";
  info.legSide = 'S';
  info.legOpenClose = 'O';
  info.legRatio = 1;
  info.legSymbol = "XYZ 240119C00055000.O";
  // The line form carries the spread number first and the side third, with quantity and type at
  // the end after the stock flag.
  EXPECT_EQ(info.FormatLine(','),
            "1,VERTICAL,B,XYZ,ACC1,OPTX,DAY,1.45,,,S,O,1,XYZ 240119C00055000.O,0,2,40913,");
  // The settings form starts with the type and ends in "~". It has no spread number or side, so
  // the side must be recovered from the type when read.
  EXPECT_EQ(info.FormatRecord(';'),
            "40913;VERTICAL;XYZ;2;ACC1;OPTX;DAY;1.45;;;S;O;1;XYZ 240119C00055000.O;0;~");
  CLegInfo back;
  back.ParseLine(info.FormatLine(','), ',');
  EXPECT_EQ(back.FormatLine(','), info.FormatLine(','));
  // The name alone fills the limit, so the whole line must exceed it. The result is an empty
  // string, not a shortened line.
  info.name = std::string(CLegInfo::kMaxRecordChars, 'N');
  EXPECT_EQ(info.FormatLine(','), "") << "a record too long to read back";
}

TEST(SpreadListRecords, ParseDefaults) {
  struct SCase {
    const char* line;
    int quantity;
    int type;
    const char* symbol;
  };
  // A quantity below 1 becomes 1. A type of 0 or less falls back to 40936 for side B and 40937 for
  // side S; the short line, with no side at all, also gets 40937. Option symbols gain a missing
  // ".O", while the line flagged as stock keeps plain "XYZ".
  const SCase cases[] = {
      {"1,S1,B,XYZ,A,D,DAY,1,,,B,,1,XYZ 240119C00050000,0,0,0,", 1, 40936,
       "XYZ 240119C00050000.O"},
      {"1,S1,S,XYZ,A,D,DAY,1,,,S,,1,XYZ 240119C00050000.O,0,-3,-1,", 1, 40937,
       "XYZ 240119C00050000.O"},
      {"1,S1,S,XYZ,A,D,DAY,1,,,B,,100,XYZ,1,5,40919", 5, 40919, "XYZ"},
      {"1,S1", 1, 40937, ""},
  };
  for (const SCase& c : cases) {
    CLegInfo info;
    info.ParseLine(c.line, ',');
    EXPECT_EQ(info.quantity, c.quantity) << c.line;
    EXPECT_EQ(info.type, c.type) << c.line;
    EXPECT_EQ(info.legSymbol, c.symbol) << c.line;
  }
  CLegInfo record;
  // Zero quantity and type survive here, unlike in ParseLine, but the ".O" ending is still added.
  record.ParseRecord("0;;;0;;;;;;;B;;1;XYZ 240119P00050000;0;", ';');
  EXPECT_EQ(record.quantity, 0) << "the settings form keeps what it reads";
  EXPECT_EQ(record.type, 0);
  EXPECT_EQ(record.legSymbol, "XYZ 240119P00050000.O");
}

TEST_F(SpreadModel, ListLinesGroupLegsBySpreadNumber) {
  // Number 0 and the blank line yield no spread. The first line of a number sets the shared
  // fields; later ones add only a leg, so the second line's name, side, quantity 9 and type 40924
  // are ignored. In the stock flag, 0 is an option, 1 is shares and 2 is locked shares.
  const std::vector<CString> lines = {
      "0,LOST,B,XYZ,A,D,DAY,1,,,B,,1,XYZ 240119C00045000.O,0,1,40913,",
      "1,V1,B,XYZ,A,D,DAY,1,,,B,,1,XYZ 240119C00050000.O,0,3,40913,",
      "1,ignored,S,ABC,Z,Z,GTC,9,,,S,C,1,XYZ 240119C00055000.O,0,9,40924,",
      "",
      "2,STR,S,XYZ,A,D,DAY,1,,,S,,1,XYZ 240119C00055000.O,0,1,40923,",
      "2,STR,S,XYZ,A,D,DAY,1,,,S,,1,XYZ 240119P00045000.O,0,1,40923,",
      "2,STR,S,XYZ,A,D,DAY,1,,,B,,100,XYZ,2,1,40923,",
      "2,STR,S,XYZ,A,D,DAY,1,,,B,,100,XYZ,1,1,40923,",
  };
  const SSpreadListRead read = ParseSpreadListLines(lines, ',');
  ASSERT_EQ(read.spreads.size(), 2u);
  const SSpread& vertical = read.spreads[0];
  EXPECT_EQ(vertical.name, "V1");
  EXPECT_EQ(vertical.quantity, 3);
  EXPECT_EQ(vertical.side, 'B');
  ASSERT_EQ(vertical.legs.size(), 2u);
  EXPECT_EQ(vertical.legs[1].openClose, 'C');
  EXPECT_TRUE(vertical.legs[1].openCloseFixed);
  const SSpread& strangle = read.spreads[1];
  ASSERT_EQ(strangle.legs.size(), 3u) << "a second stock leg is dropped";
  EXPECT_TRUE(strangle.legs[2].stock);
  EXPECT_TRUE(strangle.legs[2].locked);
  std::vector<CString> written;
  ASSERT_TRUE(FormatSpreadListLines(read.spreads, ',', written));
  ASSERT_EQ(written.size(), 5u);
  // The first stock leg wins, so the rewritten line keeps flag 2. Two vertical legs and three
  // strangle legs make the five lines.
  EXPECT_EQ(written[4], "2,STR,S,XYZ,A,D,DAY,1,,,B,,100,XYZ,2,1,40923,");
}

TEST_F(SpreadModel, ListStopsAtItsLimitOnce) {
  std::vector<CString> lines;
  // Each line has its own number and so starts its own spread, putting the list exactly one over
  // the limit. The surplus is dropped and reported through cut.
  for (int n = 1; n <= kMaxSpreads + 1; ++n) {
    CString line;
    line.Format("%d,S,B,XYZ,A,D,DAY,1,,,B,,1,XYZ 240119C00050000.O,0,1,40936,", n);
    lines.push_back(line);
  }
  const SSpreadListRead read = ParseSpreadListLines(lines, ',');
  EXPECT_EQ(read.spreads.size(), static_cast<std::size_t>(kMaxSpreads));
  EXPECT_TRUE(read.cut);
}

TEST_F(SpreadModel, SettingsTextKeepsSpreadsWithoutLegs) {
  SSpread bare = Spread(spread_type::kStraddleSell, {});
  SSpread strangle = Spread(spread_type::kStrangleSell,
                            {Leg('S', Option('C', 55, 1, 1.1)), Leg('S', Option('P', 45, 1, 1.1)),
                             StockLeg('B', Stock(48, 48.1), true)});
  const CString text = FormatSpreadListText({bare, strangle}, ',');
  const SSpreadListRead read = ParseSpreadListText(text, ',');
  ASSERT_EQ(read.spreads.size(), 2u);
  EXPECT_TRUE(read.spreads[0].legs.empty());
  // The settings form stores no side, so this S was derived from the type.
  EXPECT_EQ(read.spreads[0].side, 'S');
  ASSERT_EQ(read.spreads[1].legs.size(), 3u);
  EXPECT_TRUE(read.spreads[1].legs[2].locked);
  EXPECT_EQ(FormatSpreadListText(read.spreads, ','), text);
  std::vector<CString> lines;
  ASSERT_TRUE(FormatSpreadListLines({bare, strangle}, ',', lines));
  EXPECT_EQ(lines.size(), 3u) << "a spread without legs has no line in a file";
  EXPECT_TRUE(lines[2].Find(",100,XYZ,2,") > 0) << "the locked stock leg";
}

TEST_F(SpreadModel, TextsHoldingTheDelimiterAreRefused) {
  EXPECT_FALSE(SpreadTextFits("MY,SPREAD", ','));
  // "~" is refused whatever the delimiter, because it ends a settings record.
  EXPECT_FALSE(SpreadTextFits("MY~SPREAD", ';'));
  EXPECT_TRUE(SpreadTextFits("MY,SPREAD", ';'));
  SSpread named = Spread(spread_type::kVerticalBuy, {Leg('B', Option('C', 50, 1, 1.1))});
  named.name = "A,B";
  std::vector<CString> lines;
  CString refused;
  // One bad text fails the whole list, and the offending text is handed back so the caller can
  // name it.
  EXPECT_FALSE(FormatSpreadListLines({named}, ',', lines, &refused));
  EXPECT_EQ(refused, "A,B");
  EXPECT_EQ(FormatSpreadListText({named}, ','), "") << "never a record that shifts its fields";
}

TEST_F(SpreadModel, FileRoundTripsByteForByte) {
  CTempFolder folder("orv-spreads");
  const std::string path = folder.Path() + "/spreads.lst";
  const SSpread vertical = Spread(spread_type::kVerticalBuy,
                                  {Leg('B', Option('C', 50, 2, 2.2)), Leg('S', Option('C', 55, 0.5, 0.6))});
  CString error;
  ASSERT_TRUE(WriteSpreadListFile(path.c_str(), {vertical}, ',', &error)) << error;
  // Binary mode keeps line ends untranslated, so the comparison sees the bytes as stored.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Must stop the test here: with fewer than four bytes, the unsigned size() - 4 below would wrap
  // and substr would throw.
  ASSERT_GT(bytes.size(), 4u);
  // FF FE is the UTF-16 little-endian byte order mark, and the file ends in a two-byte CR and a
  // two-byte LF. The explicit lengths matter because the literals contain zero bytes.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  SSpreadListRead read;
  ASSERT_TRUE(ReadSpreadListFile(path.c_str(), ',', read, &error)) << error;
  ASSERT_EQ(read.spreads.size(), 1u);
  const std::string again = folder.Path() + "/again.lst";
  ASSERT_TRUE(WriteSpreadListFile(again.c_str(), read.spreads, ',', &error)) << error;
  std::ifstream in2(again, std::ios::binary);
  const std::string bytes2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes2, bytes);
  EXPECT_FALSE(ReadSpreadListFile((folder.Path() + "/none.lst").c_str(), ',', read, &error));
  EXPECT_FALSE(error.IsEmpty());
}

TEST(SpreadPriceLimits, WarnPastTheAskOrUnderTheBid) {
  struct SCase {
    double limit;
    double aboveAsk;
    bool percent;
    SPriceLimitCheck::Result result;
    double bound;
  };
  // Bid 1.40, ask 1.70.
  const SCase cases[] = {
      {1.70, 0, false, SPriceLimitCheck::kInside, 0},
      {1.71, 0, false, SPriceLimitCheck::kAboveAsk, 1.70},
      {1.75, 0.05, false, SPriceLimitCheck::kInside, 0},
      {1.80, 0.05, false, SPriceLimitCheck::kAboveAsk, 1.75},
      {1.80, 10, true, SPriceLimitCheck::kInside, 0},  // 10% of 1.70
      {1.90, 10, true, SPriceLimitCheck::kAboveAsk, 1.87},
      {1.30, 0, false, SPriceLimitCheck::kBelowBid, 1.40},
  };
  // The ask bound is the ask plus the allowance: 1.70 + 0.05 = 1.75, or 1.70 x 1.10 = 1.87 for 10
  // percent. A limit equal to the bound is still inside, and an inside result reports bound 0. The
  // closing 0 and false leave the bid side without an allowance, so 1.30 is measured against 1.40
  // itself.
  for (const SCase& c : cases) {
    const SPriceLimitCheck check =
        CheckSpreadPriceLimits(c.limit, 1.40, 1.70, c.aboveAsk, c.percent, 0, false);
    EXPECT_EQ(check.result, c.result) << c.limit;
    // Compared with a tolerance because sums and percentages such as 1.87 are not exact in binary.
    EXPECT_NEAR(check.bound, c.bound, 1e-9) << c.limit;
  }
}

}  // namespace
