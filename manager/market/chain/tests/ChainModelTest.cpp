// The options chain's data on its own: the lines a series builds, the strikes it asks for, the
// at-the-money line, when a move of the underlying reprices, how an option is priced, and the
// texts its cells show.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "guilib/NumberText.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OptionCalc.h"
#include "manager/core/cache/OptionPricing.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/market/chain/ChainModel.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "msglib/marketdata/QuoteItem.h"
#include "utility/DateTimeText.h"

namespace {

// Noon of a fixed day: whole days to a date's midnight are counted from here.
const OrvTime kNoon = TextToDate("20261216") + 12 * 3600;

// Builds a small option chain in memory for the cases below, with no window or server behind it.
// Option() writes a quote record and a matching series item, Series() hands the items to
// TakeSeries, FinishBuild turns them into lines, and AttachQuote or AttachAll then gives the rows
// their quotes. The chain reaches the records and rates through the callbacks of Services(), so
// what a case changes in the maps is seen at the next lookup. The underlying XYZ starts at 101,
// and most expected strikes and prices follow from that. Options have to be added before Series()
// is taken.
class ChainModel : public ::testing::Test {
 protected:
  // The chain takes the callbacks first, and its day is set before a series comes, because
  // expiries before that day get no row.
  ChainModel() : chain(Services()) {
    chain.SetToday(kNoon);
    underlying.LastPrice = 101;
    underlying.Presence[0] = CQuoteItem::kHasLast;
    chain.Underlying().quoteInfo = quotes.Hold(&underlying);
  }

  // The callbacks capture this and read the maps when called, so they stay valid only as long as
  // the fixture. A rate entered after the chain was built still counts.
  SChainServices Services() {
    SChainServices services;
    // An unknown key gives null instead of adding an entry, which operator[] on the map would do.
    services.findQuote = [this](const CString& key) -> CQuoteInfo* {
      const auto found = records.find(key);
      return found == records.end() ? nullptr : found->second;
    };
    // With the letter 'O', "XYZ 270115C00100000" becomes "XYZ 270115C00100000.O", the form in
    // which Option() files its records. A letter of 0 or '*' leaves the symbol as it is.
    services.joinClass = [](const CString& sym, char letter) {
      return letter == 0 || letter == '*' ? sym : sym + "." + CString(letter);
    };
    // The station's rule: the text before a blank, else the part before the market letter less
    // the series' three letters.
    services.root = [](const CString& sym) {
      // "XYZ 270115C00100000" has a blank and gives "XYZ" at once. "XYZAAC.O" has none, so it is
      // cut at the dot to "XYZAAC" and then loses its last three letters, which gives "XYZ" too.
      const int blank = sym.Find(' ');
      if (blank >= 0) return sym.Left(blank);
      const int dot = sym.Find('.');
      const CString part = dot < 0 ? sym : sym.Left(dot);
      return part.Left(part.GetLength() - 3);
    };
    // A month without an entry has a rate of 0, so a case that enters no rates is priced at zero
    // interest.
    services.rateOfMonth = [this](const CString& month) {
      const auto found = rates.find(month);
      return found == rates.end() ? 0.0 : found->second;
    };
    return services;
  }

  // An option the cache holds, and the series item that names it (by its series' letters, as
  // an exchange names it, when `name` is given).
  const CQuoteItem* Option(const char* expiry, char side, double strike, double bid = 1.0,
                           const char* name = nullptr) {
    // Without a name, expiry 20270115, side 'C' and strike 100 give "XYZ 270115C00100000": the
    // date loses its century, and the strike is written in thousandths, padded to eight digits.
    // Rounding keeps a product just under a whole number from losing a thousandth.
    CString sym = name ? CString(name) : CString();
    if (!name) {
      sym.Format("XYZ %s%c%08d", CString(expiry).Mid(2, 6).GetString(), side,
                 static_cast<int>(std::lround(strike * 1000)));
    }
    // Side, strike, expiry and prices go on the record; the series item further down carries just
    // the symbol and the market letter. The ask is 0.1 above the bid, so a bid of 3.0 has its
    // midpoint at 3.05.
    CQuoteInfo* record = &quotes.Add(sym + ".O");
    record->Sym = sym;
    record->PutCall = side;
    record->SetStrikePrice(strike);
    record->ExpirationDate = expiry;
    record->BidPrice = bid;
    record->AskPrice = bid + 0.1;
    record->LastPrice = bid;
    // Adding the same symbol again replaces this entry but still appends a second item, which is
    // how a case makes a duplicate in the series.
    records[sym + ".O"] = record;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->MarketLetter = 'O';
    items.push_back(std::move(item));
    return items.back().get();
  }

  // The pointers are borrowed from items. Each item is allocated on its own, so growing the vector
  // does not move the items already handed out.
  std::vector<const CQuoteItem*> Series() const {
    std::vector<const CQuoteItem*> series;
    for (const auto& item : items) series.push_back(item.get());
    return series;
  }

  // Every option of the chain with its quote attached.
  void AttachAll() {
    // Option() fills items and records together, so the lookup by key finds a record for each
    // item. This attaches quotes to options the chain never asked for as well.
    for (const auto& item : items)
      chain.AttachQuote(item->Sym + ".O", quotes.Hold(records[item->Sym + ".O"]));
  }

  // The order of these members matters. They are built from top to bottom, so quotes exists before
  // underlying is added to it, and chain goes last because its initializer calls Services(). They
  // are destroyed in reverse, so the chain lets go of its quotes while the records still exist.
  CTestQuoteRecords quotes;

  std::map<CString, CQuoteInfo*> records;
  std::vector<std::unique_ptr<CQuoteItem>> items;
  std::map<CString, double> rates;
  CQuoteInfo& underlying = quotes.Add("XYZ");
  COcChain chain;
};

// The options go in out of order, and the lines still come sorted by expiry and then by strike.
// Two headers and the strikes 95, 105 and 100 make the five lines.
TEST_F(ChainModel, SeriesBuildsOneLineAStrikeUnderAHeaderAnExpiry) {
  Option("20270115", 'P', 100);
  Option("20270115", 'C', 100);
  Option("20261218", 'C', 105);
  Option("20261218", 'C', 95);
  // Three options of one strike and expiry cannot be told apart: the key goes.
  Option("20261218", 'C', 110);
  // The two equal puts take the call at 110 down with them: the whole strike is missing from the
  // lines, not just its put side.
  Option("20261218", 'P', 110);
  Option("20261218", 'P', 110);
  // Expired yesterday: no row.
  Option("20261215", 'C', 100);
  chain.TakeSeries(Series());
  chain.FinishBuild();

  const auto& lines = chain.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].header);
  EXPECT_EQ(lines[0].expiry, "20261218");
  EXPECT_EQ(lines[1].strike, 95);
  EXPECT_EQ(lines[2].strike, 105);
  EXPECT_TRUE(lines[3].header);
  EXPECT_EQ(lines[4].strike, 100);
  ASSERT_NE(lines[4].call, nullptr);
  ASSERT_NE(lines[4].put, nullptr);
  EXPECT_EQ(lines[4].call->symbol, "XYZ 270115C00100000.O") << "the call on the left";
  EXPECT_EQ(lines[4].call->rowIndex, 5);
  // This counts option rows, not lines: the calls at 95 and 105, and the call and the put at 100.
  EXPECT_EQ(chain.RowCount(), 4u);
  // Strike lines stay hidden until their quotes come.
  EXPECT_FALSE(lines[1].shown);
  EXPECT_TRUE(
      chain.AttachQuote("XYZ 261218C00095000.O", quotes.Hold(records["XYZ 261218C00095000.O"])));
  EXPECT_TRUE(chain.Lines()[1].shown);
}

// Call and put names differ in their last letters here, so they can pair only through the root,
// which is "XYZ" for all four. The put at 105 comes before its call to show that the order of
// arrival does not decide the side.
TEST_F(ChainModel, AnExchangesLetteredSeriesPairsCallAndPutByTheirRoot) {
  Option("20270115", 'C', 100, 1.0, "XYZAAC");
  Option("20270115", 'P', 100, 1.0, "XYZAAP");
  Option("20270115", 'P', 105, 1.0, "XYZABP");
  Option("20270115", 'C', 105, 1.0, "XYZABC");
  chain.TakeSeries(Series());
  chain.FinishBuild();
  const auto& lines = chain.Lines();
  ASSERT_EQ(lines.size(), 3u) << "one line a strike";
  for (std::size_t line = 1; line < 3; ++line) {
    ASSERT_NE(lines[line].call, nullptr);
    ASSERT_NE(lines[line].put, nullptr);
    EXPECT_EQ(lines[line].call->symbolRoot, "XYZ");
  }
  EXPECT_EQ(lines[1].call->symbol, "XYZAAC.O");
  EXPECT_EQ(lines[1].put->symbol, "XYZAAP.O");
  EXPECT_EQ(lines[2].call->symbol, "XYZABC.O");
}

TEST_F(ChainModel, OpensTheFirstExpiryAndAsksForTheStrikesAroundTheMoney) {
  for (const double strike : {80.0, 85.0, 90.0, 95.0, 100.0, 105.0, 110.0}) {
    Option("20261218", 'C', strike);
  }
  Option("20270115", 'C', 100);
  // This number counts strikes in each direction, so 2 asks for up to four calls around the money.
  chain.Settings().strikes = 2;
  chain.TakeSeries(Series());
  // FinishBuild returns the quote requests for the expiry it opens. The requests write the market
  // letter after '@', while rows and records use a dot.
  const std::vector<CString> wanted = chain.FinishBuild();
  // Up from the first strike at or above 101, then down from below it; two lines each way.
  const std::vector<CString> expected = {"XYZ 261218C00105000@O", "XYZ 261218C00110000@O",
                                         "XYZ 261218C00100000@O", "XYZ 261218C00095000@O"};
  EXPECT_EQ(wanted, expected);
  EXPECT_TRUE(chain.Lines()[0].expanded);
  EXPECT_FALSE(chain.Lines()[8].expanded) << "only the first expiry opens";

  // Closing the group cancels every option of it and hides its lines.
  AttachAll();
  const std::vector<CString> cancels = chain.ToggleExpiry(0);
  // Seven are cancelled though only four were asked for: AttachAll quoted all seven, and closing
  // covers the whole group, not just the strikes around the money.
  EXPECT_EQ(cancels.size(), 7u);
  EXPECT_FALSE(chain.Lines()[1].shown);
  EXPECT_EQ(chain.Lines()[1].call->quoteInfo, nullptr);
}

// With the underlying at 101 and one strike each way, the narrow request takes 110 above and 100
// below, hence 2 of the 5 strikes.
TEST_F(ChainModel, AReopenedExpiryAsksForAllItsStrikesOrThoseAroundTheMoney) {
  for (const double strike : {80.0, 90.0, 100.0, 110.0, 120.0}) Option("20261218", 'C', strike);
  Option("20270115", 'C', 100);
  chain.Settings().strikes = 1;
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  // Lines: 0 header, 1-5 the strikes, 6 the second header, 7 its strike.
  EXPECT_EQ(chain.HeaderOf(0), 0u);
  EXPECT_EQ(chain.HeaderOf(4), 0u);
  EXPECT_EQ(chain.HeaderOf(7), 6u);
  const struct {
    bool all;
    std::size_t asked;
  } cases[] = {{true, 5}, {false, 2}};
  // The second pass attaches no new quotes, yet it also expects five cancels. An option is
  // therefore cancelled on reopening even while its quote has not come back.
  for (const auto& c : cases) {
    std::vector<CString> cancels;
    const std::vector<CString> wanted = chain.ReopenExpiry(chain.HeaderOf(3), c.all, cancels);
    EXPECT_EQ(wanted.size(), c.asked) << c.all;
    EXPECT_EQ(cancels.size(), 5u) << "every strike it showed";
    EXPECT_TRUE(chain.Lines()[0].expanded);
    EXPECT_FALSE(chain.Lines()[3].shown) << "until its quote comes again";
    EXPECT_EQ(chain.Lines()[3].call->quoteInfo, nullptr);
    EXPECT_NE(chain.Lines()[7].call->quoteInfo, nullptr) << "other expiries untouched";
  }
  std::vector<CString> cancels;
  // ReopenExpiry takes a header's line only, which is why the calls above go through HeaderOf
  // first.
  EXPECT_TRUE(chain.ReopenExpiry(3, true, cancels).empty()) << "a strike line is no header";
}

TEST_F(ChainModel, AtTheMoneyTieGoesToTheLowerStrike) {
  for (const double strike : {95.0, 100.0, 102.0, 105.0}) Option("20261218", 'C', strike);
  Option("20261218", 'P', 100);
  Option("20261218", 'P', 102);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  // 101 lies halfway between 100 and 102.
  EXPECT_EQ(chain.FindAtmLine(0), 2);
  // The two strikes that tie get different volatilities, so the value that comes back tells which
  // line was used: 0.31 belongs to 100, 0.29 to 102.
  chain.Line(2).put->impliedVol = 0.31;
  chain.Line(2).put->valuesShown = true;
  chain.Line(3).put->impliedVol = 0.29;
  chain.Line(3).put->valuesShown = true;
  // Starting at -1 tells a result of 0 that was written from one that was never touched.
  double call = -1;
  double put = -1;
  chain.AtmImpliedVolatilities(0, call, put);
  EXPECT_EQ(put, 0.31);
  EXPECT_EQ(call, 0) << "the at-the-money call has no volatility yet";
  // A strike 99999 or more away is never at the money.
  underlying.LastPrice = 200000;
  // The nearest strike is 105, which is 199895 away, so the search ends with -1 instead of a line.
  EXPECT_EQ(chain.FindAtmLine(0), -1);
}

// From 100, a move to 100.02 is too small and leaves the reference alone. 100.03 counts and
// becomes the reference, 100.05 is then only 0.02 away, and the fall to 100.00 is 0.03 again, so
// both directions count.
TEST_F(ChainModel, AMoveOfSpotDeltaRepricesOnce) {
  chain.SetSpotReference(100);
  struct SMove {
    double last;
    bool due;
  };
  // Exactly 0.03 counts (to 1e-10); the reference follows a move that counted.
  const SMove moves[] = {{100.02, false}, {100.03, true}, {100.05, false}, {100.00, true}};
  for (const SMove& move : moves) {
    EXPECT_EQ(chain.TakeUnderlyingTrade(move.last), move.due) << move.last;
  }
  EXPECT_EQ(chain.SpotReference(), 100.00);
}

// From noon on the 16th, midnight of the 17th is 12 hours off and midnight of the 18th is 36 hours
// off, which makes 0 and 1 whole days. Midnight of the 16th has passed, but that half day also
// comes to 0.
TEST_F(ChainModel, TimeCountsWholeDaysFromNow) {
  // At noon, today and tomorrow are both 0 whole days away (T = 1/365), the day after 1.
  EXPECT_EQ(option_pricing::WholeDaysTo("20261216", kNoon), 0);
  EXPECT_EQ(option_pricing::WholeDaysTo("20261217", kNoon), 0);
  EXPECT_EQ(option_pricing::WholeDaysTo("20261218", kNoon), 1);
}

TEST_F(ChainModel, BlackScholesSpotLosesTheDividendsPresentValue) {
  Option("20270115", 'C', 100, 3.0);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  // One option was added, so the first entry of the map is its record.
  CQuoteInfo& record = *records.begin()->second;
  // One due today (time 0), one in 30 days at the month's rate; one after the expiry counts not.
  record.SetDivAmount1(1.0);
  record.SetText(CQuoteItem::TextField::DivDate1, "20261216");
  record.SetDivAmount2(1.0);
  record.SetText(CQuoteItem::TextField::DivDate2, "20270115");
  record.SetDivAmount3(5.0);
  record.SetText(CQuoteItem::TextField::DivDate3, "20270116");
  // The key is the year and month of the date. This one entry serves both the January dividend's
  // discount and the option's own rate.
  rates["202701"] = 0.05;
  COcRow& row = *chain.Line(1).call;
  // In the fixed mode the implied volatility found below must not overwrite the 0.3 that the
  // theoretical value is priced with.
  row.volMode = kVolFixed;
  row.volUsed = 0.3;
  chain.RecalcAllModels(kNoon, option_pricing::kBlackScholes, 30);

  // Noon to midnight of 15 January is 29 whole days, so the dividend is discounted over 29/365
  // while the option runs 30/365. The spot comes to about 101 - 1 - 0.996 = 99.004. The dividend
  // on the expiry day still counts, and the one a day later does not.
  const double t2 = option_pricing::WholeDaysTo("20270115", kNoon) / 365.0;
  const double spot = 101 - 1.0 - 1.0 * std::exp(-0.05 * t2);
  const double T = (option_pricing::WholeDaysTo("20270115", kNoon) + 1) / 365.0;
  EXPECT_NEAR(row.theoValue, COptionCalc::BsCall(spot, 100, 0.05, 0.3, T), 1e-12);
  // The volatility is searched from the midpoint of the quote, (3.0 + 3.1) / 2 = 3.05, and not
  // from the last price of 3.0.
  EXPECT_NEAR(row.impliedVol, COptionCalc::ImpliedVolBsCallNewton(spot, 100, 0.05, T, 3.05), 1e-12);
  EXPECT_EQ(row.volUsed, 0.3) << "a fixed volatility stays";
  EXPECT_TRUE(row.valuesShown);
}

TEST_F(ChainModel, FailuresAreNeverUsedNorShown) {
  // A put priced near its whole strike: no volatility gives it, the tree search gives up (0).
  Option("20270115", 'P', 100, 99.5);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  CQuoteInfo& record = *records.begin()->second;
  // Option() set the ask to 99.6; pulling it down to the bid makes the midpoint exactly 99.5.
  record.AskPrice = 99.5;
  COcRow& row = *chain.Line(1).put;
  // In this mode a volatility that was found would replace volUsed. The 0.25 set beforehand shows
  // that a failed search leaves the previous value in place.
  row.volMode = kVolImplied;
  row.volUsed = 0.25;
  chain.RecalcAllModels(kNoon, option_pricing::kBinomialTree, 30);
  EXPECT_EQ(row.impliedVol, 0);
  EXPECT_EQ(row.volUsed, 0.25) << "a failed search is no volatility to price with";
  const double T = (option_pricing::WholeDaysTo("20270115", kNoon) + 1) / 365.0;
  // The rate is 0 because no month was entered, and the 30 given to RecalcAllModels comes back
  // here as the last argument of the tree.
  EXPECT_NEAR(row.theoValue, COptionCalc::CrrPut(101, 100, 0, 0.25, T, 30), 1e-12);
  SChainTextFormat format;
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kImpliedVol, format), "");
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kTheo, format),
            QuoteToString(row.theoValue, false, 3, 0, false, false));
  // The call search's failure mark is no number to show either.
  row.impliedVol = COptionCalc::kTreeSearchFailed;
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kImpliedVol, format), "");

  // A spot of 0 prices nothing: the model cells go blank.
  underlying.LastPrice = 0;
  // The row carries values from the earlier run, so clearing valuesShown is what blanks the cells.
  chain.RecalcAllModels(kNoon, option_pricing::kBlackScholes, 30);
  EXPECT_FALSE(row.valuesShown);
  for (const int column : {chain_col::kDelta, chain_col::kTheo, chain_col::kVolUsed}) {
    EXPECT_EQ(ChainCellText(row, chain.Underlying(), column, format), "") << column;
  }
}

TEST_F(ChainModel, CellTexts) {
  // A strike shows at least two decimals and keeps a third when it has one.
  EXPECT_EQ(ChainStrikeText(12.125), "12.125");
  EXPECT_EQ(ChainStrikeText(150), "150.00");
  EXPECT_EQ(ExpiryKindSuffix(7), " Q");
  EXPECT_EQ(ExpiryKindSuffix(0), "");

  Option("20270115", 'C', 100);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  COcRow& row = *chain.Line(1).call;
  CQuoteInfo& record = *records.begin()->second;
  SChainTextFormat hundreds;
  hundreds.sizeHundreds = true;
  struct SSize {
    int size;
    const char* text;
  };
  // A whole number of hundreds is shortened, so 500 reads "5". 150 cannot be shortened without
  // loss and appears in full, with a star to set it apart from 150 hundreds.
  for (const SSize& size : {SSize{500, "5"}, SSize{150, "150*"}}) {
    record.BidSize = size.size;
    // The id moved up by 100 still gives this call's size: the figure comes from the row passed
    // in, and the id only names the column.
    EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kBidSize + 100, hundreds),
              size.text);
  }
  // Without the market permissions only the symbol and the contract figures show.
  row.Set(CSwRow::kQuotesPermitted, false);
  row.rowFlags2 = 0;
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kBid, hundreds), "");
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kLast, hundreds), "");
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kSymbol, hundreds),
            "XYZ 270115C00100000.O");
  // A symbol longer than a cell takes is cut to its room.
  row.symbol = CString('X', 300);
  EXPECT_EQ(ChainCellText(row, chain.Underlying(), chain_col::kSymbol, hundreds).GetLength(),
            kChainCellChars);
}

TEST_F(ChainModel, HeadersTakeTheKindOfTheirTopmostQuotedCall) {
  Option("20270115", 'C', 100);
  Option("20270115", 'C', 105);
  Option("20270115", 'P', 105);
  Option("20270122", 'C', 100);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  ASSERT_EQ(chain.Lines().size(), 5u);
  ASSERT_TRUE(chain.Lines()[0].header && chain.Lines()[3].header);
  // The kind given at build time is kept for comparison, because the second expiry's only call
  // reports 0 and must leave it unchanged.
  const int built = chain.Lines()[3].expiryKind;
  // The quotes name the kinds: the topmost call wins, a kind of 0 or a put counts for nothing.
  records["XYZ 270115C00100000.O"]->SetNumberI9(6);
  records["XYZ 270115C00105000.O"]->SetNumberI9(7);
  records["XYZ 270115P00105000.O"]->SetNumberI9(8);
  records["XYZ 270122C00100000.O"]->SetNumberI9(0);
  AttachAll();
  // Attached quotes bring the kinds, so the headers are refreshed after AttachAll. The first
  // expiry has 6 on its call at 100, 7 on its call at 105 and 8 on a put.
  chain.RefreshExpiryHeaders();
  EXPECT_EQ(chain.Lines()[0].expiryKind, 6);
  EXPECT_EQ(chain.Lines()[3].expiryKind, built);
  // Without its topmost call quoted, the next call down names the kind.
  chain.Line(1).call->quoteInfo.reset();
  chain.RefreshExpiryHeaders();
  EXPECT_EQ(chain.Lines()[0].expiryKind, 7);
}

TEST_F(ChainModel, InTheMoneyMarkingAndTickHighlights) {
  Option("20270115", 'C', 100);
  Option("20270115", 'P', 100);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  const COcRow& call = *chain.Line(1).call;
  const COcRow& put = *chain.Line(1).put;
  const SChainPalette palette;
  // The stripe is the background the caller passes in; getting it back means that nothing
  // highlighted the cell.
  const COLORREF stripe = RGB(24, 24, 24);
  SChainSettings& settings = chain.Settings();
  settings.showInTheMoney = true;
  struct SMoney {
    double spot;
    bool callMarked;
    bool putMarked;
  };
  // Exactly at the strike neither side is in the money.
  for (const SMoney& money :
       {SMoney{101, true, false}, SMoney{99, false, true}, SMoney{100, false, false}}) {
    // Against the strike of 100, a spot of 101 marks the call and 99 marks the put.
    underlying.LastPrice = money.spot;
    for (const int column : {chain_col::kSymbol, chain_col::kTheo}) {
      EXPECT_EQ(ChainCellLook(&call, chain.Underlying(), column, settings, palette, stripe).back,
                money.callMarked ? palette.inTheMoney : stripe)
          << money.spot;
      EXPECT_EQ(
          ChainCellLook(&put, chain.Underlying(), column + 100, settings, palette, stripe).back,
          money.putMarked ? palette.inTheMoney : stripe)
          << money.spot;
    }
  }
  settings.showInTheMoney = false;
  underlying.LastPrice = 101;
  EXPECT_EQ(ChainCellLook(&call, chain.Underlying(), 0, settings, palette, stripe).back, stripe);

  CQuoteInfo& record = *records[call.symbol];
  record.BidTick = 'D';
  // The ask tick stays up throughout, so a down look in the bid cell can only come from the bid's
  // own tick.
  record.AskTick = 'U';
  const auto bidLook = [&] {
    return ChainCellLook(&call, chain.Underlying(), chain_col::kBid, settings, palette, stripe);
  };
  struct SStyle {
    int style;
    char tick;
    COLORREF text;
    COLORREF back;
    bool framed;
  };
  // Style 1 fills dark and draws a bright frame, style 2 fills bright without a frame, and style 3
  // colours only the text, from the palette. A tick that is neither 'U' nor 'D' leaves the cell
  // plain.
  for (const SStyle& style :
       {SStyle{1, 'D', RGB(255, 255, 255), RGB(64, 0, 0), true},
        SStyle{1, 'U', RGB(255, 255, 255), RGB(0, 64, 0), true},
        SStyle{2, 'D', RGB(255, 255, 255), RGB(255, 0, 0), false},
        SStyle{2, 'U', RGB(0, 0, 0), RGB(0, 255, 0), false},
        SStyle{3, 'D', palette.neg, stripe, false}, SStyle{3, 'U', palette.pos, stripe, false},
        SStyle{1, '?', palette.text, stripe, false}}) {
    settings.hiliteStyle = style.style;
    record.BidTick = style.tick;
    const SChainCellLook look = bidLook();
    EXPECT_EQ(look.text, style.text) << style.style << style.tick;
    EXPECT_EQ(look.back, style.back) << style.style << style.tick;
    EXPECT_EQ(look.framed, style.framed) << style.style << style.tick;
    if (style.framed) {
      EXPECT_EQ(look.frame, style.tick == 'U' ? RGB(0, 255, 0) : RGB(255, 0, 0));
    }
  }
  // The last price ticks only when asked; a finite highlight lasts while its counter runs.
  settings.hiliteStyle = 3;
  record.LastTick = 'U';
  const auto lastText = [&] {
    return ChainCellLook(&call, chain.Underlying(), chain_col::kLast, settings, palette, stripe)
        .text;
  };
  EXPECT_EQ(lastText(), palette.text);
  settings.hiliteLast = true;
  EXPECT_EQ(lastText(), palette.pos);
  // With finite highlights on, the tick alone is no longer enough: the row's counter is still 0
  // here, so the colour goes until the counter is set to 2.
  settings.finiteHilite = true;
  EXPECT_EQ(lastText(), palette.text);
  chain.Line(1).call->hiliteLast = 2;
  EXPECT_EQ(lastText(), palette.pos);
  // Switching bid and ask highlights off wins over both an up-tick and a running counter.
  settings.hiliteBidAsk = false;
  record.BidTick = 'U';
  chain.Line(1).call->hiliteBid = 2;
  EXPECT_EQ(bidLook().text, palette.text);
}

TEST_F(ChainModel, RowsShowTheirSymbolsPositionTotals) {
  Option("20270115", 'C', 100);
  Option("20270115", 'P', 100);
  // The cache keeps the totals of the call only.
  CItemInfo totals;
  totals.Position = -5;
  CPositionItemEx inAccount;
  inAccount.Position = 2;
  // A second chain is needed because the services are passed at construction. The lambda runs at
  // once, takes the fixture's callbacks and adds the two position lookups. Both totals are
  // declared before the chain and so outlive the pointers it keeps to them.
  COcChain linked([&] {
    SChainServices services = Services();
    // Totals are found by the symbol with '-' before the market letter, while an account's
    // position is found by the bare symbol, the account and the instrument letter.
    services.findHolder = [&totals](const CString& key) {
      return key == "XYZ 270115C00100000-O" ? &totals : nullptr;
    };
    services.findPosition = [&inAccount](const CString& sym, const CString& acct, char instrument) {
      const bool held = sym == "XYZ 270115P00100000" && acct == "ACC1" && instrument == 'O';
      return held ? &inAccount : nullptr;
    };
    return services;
  }());
  linked.SetToday(kNoon);
  linked.TakeSeries(Series());
  linked.FinishBuild();
  for (const auto& item : items)
    linked.AttachQuote(item->Sym + ".O", quotes.Hold(records[item->Sym + ".O"]));
  for (const auto& [key, record] : records) record->Instrument = 'O';
  EXPECT_EQ(linked.LinkPositions(), std::vector<int>{2});
  EXPECT_TRUE(linked.LinkPositions().empty()) << "linked once";
  SChainTextFormat format;
  const SChainLine& line = linked.Lines()[1];
  EXPECT_EQ(ChainCellText(*line.call, linked.Underlying(), chain_col::kPosition, format), "(5)");
  EXPECT_EQ(ChainCellText(*line.put, linked.Underlying(), chain_col::kPosition, format), "");
  // One account's positions instead of the totals.
  linked.SelectAccount("ACC1");
  // The call's total of -5 must not show through once an account is selected that holds only the
  // put.
  EXPECT_EQ(ChainCellText(*line.call, linked.Underlying(), chain_col::kPosition, format), "");
  EXPECT_EQ(ChainCellText(*line.put, linked.Underlying(), chain_col::kPosition, format), "2");
  linked.ForgetPositions();
  EXPECT_EQ(line.put->positionItem, nullptr);
}

TEST_F(ChainModel, PositionGreeksWeighTheGreekByContractsAndMultiplier) {
  Option("20270115", 'C', 100);
  chain.TakeSeries(Series());
  chain.FinishBuild();
  AttachAll();
  COcRow& call = *chain.Lines()[1].call;
  CQuoteInfo& record = *records["XYZ 270115C00100000.O"];
  CItemInfo totals;
  totals.Position = -5;
  call.itemInfo = &totals;
  call.greeks.Delta = 0.5;
  call.greeks.Gamma = 0.02;
  call.greeks.Theta = -0.03;
  SChainTextFormat format;
  // The lambda reads the row afresh on each call, so later changes to the record or the totals
  // appear in the next text.
  const auto text = [&](int id) { return ChainCellText(call, chain.Underlying(), id, format); };
  EXPECT_EQ(text(chain_col::kPosDelta), "") << "no model values yet";
  call.valuesShown = true;
  struct SWeight {
    int multiplier;
    int contractSize;
    const char* delta;
    const char* gamma;
    const char* theta;
  };
  // The weight is the position times the multiplier, else times the contract size, else times 1.
  // Delta gives 0.5 * -5 * 100 = -250, then 0.5 * -5 * 10 = -25, then -2.5. Theta is negative, so
  // a short position turns it positive: -0.03 * -5 * 100 = 15.
  const SWeight weights[] = {
      {100, 100, "(250.00)", "(10.00)", "15.00"},
      {0, 10, "(25.00)", "(1.00)", "1.50"},  // no multiplier from the feed: shares per contract
      {0, 0, "(2.50)", "(0.10)", "0.15"},
  };
  for (const SWeight& w : weights) {
    record.SetNumberI12(w.multiplier);
    record.NumberI10 = w.contractSize;
    EXPECT_EQ(text(chain_col::kPosDelta), w.delta) << w.multiplier << "/" << w.contractSize;
    EXPECT_EQ(text(chain_col::kPosGamma), w.gamma) << w.multiplier << "/" << w.contractSize;
    EXPECT_EQ(text(chain_col::kPosTheta), w.theta) << w.multiplier << "/" << w.contractSize;
  }
  SChainSettings settings;
  SChainPalette palette;
  const COLORREF stripe = RGB(1, 2, 3);
  EXPECT_EQ(
      ChainCellLook(&call, chain.Underlying(), chain_col::kPosDelta, settings, palette, stripe)
          .text,
      palette.neg);
  EXPECT_EQ(ChainCellLook(&call, chain.Underlying(), chain_col::kPosTheta + chain_col::kPutBase,
                          settings, palette, stripe)
                .text,
            palette.accent);
  // A position of 0 gives an empty cell, not "0.00".
  totals.Position = 0;
  EXPECT_EQ(text(chain_col::kPosTheta), "") << "nothing held";
}

TEST_F(ChainModel, LevelOneLine) {
  COcRow& row = chain.Underlying();
  underlying.PriceDisplay = 12;  // two decimals
  underlying.LastTick = 'D';
  underlying.NetChange = -1.5;
  underlying.SetDivAmount2(0.5);
  underlying.SetText(CQuoteItem::TextField::DivDate2, "20261218");
  CItemInfo totals;
  totals.Position = 300;
  totals.Real = 10;
  totals.Unrealized = -25.5;
  row.itemInfo = &totals;
  SChainTextFormat format;
  format.showLastTick = true;
  // The sums go by position: the first is shown as delta and the third as theta.
  const double sums[3] = {1234.5, 0.25, -3};
  struct SCell {
    int column;
    const char* text;
  };
  // The total is realized plus unrealized, 10 - 25.5 = -15.5, and shows its loss in parentheses,
  // while the net change keeps a minus sign. The leading "- " on the last price is its down-tick.
  const SCell cells[] = {
      {chain_l1::kLast, "- 101.00"},
      {chain_l1::kChange, "-1.50"},
      {chain_l1::kPosition, "300"},
      {chain_l1::kTotalPnl, "(15.50)"},
      {chain_l1::kDividend1 + 1, "12/18/26 : 0.50"},
      {chain_l1::kSumDelta, "1,234.50"},
      {chain_l1::kSumTheta, "(3.00)"},
  };
  for (const SCell& cell : cells) {
    EXPECT_EQ(ChainLevelOneText(row, cell.column, format, sums), cell.text) << cell.column;
  }
  // Colours by sign: the fall, the loss, the long position, the down-tick of the last bid.
  underlying.BidTick = 'D';
  underlying.AskTick = ' ';
  const SChainPalette palette;
  const struct {
    int column;
    COLORREF text;
  } looks[] = {
      {chain_l1::kChange, palette.neg},   {chain_l1::kTotalPnl, palette.neg},
      {chain_l1::kRealized, palette.pos}, {chain_l1::kPosition, palette.accent},
      {chain_l1::kBid, palette.neg},      {chain_l1::kAsk, palette.text},
      {chain_l1::kLast, palette.text},    {chain_l1::kSumDelta, palette.text},
  };
  for (const auto& look : looks) {
    EXPECT_EQ(ChainLevelOneLook(row, look.column, palette), look.text) << look.column;
  }
  totals.Position = -300;
  EXPECT_EQ(ChainLevelOneLook(row, chain_l1::kPosition, palette), palette.neg) << "held short";
  // The position is still linked at this point; the missing quote alone is enough to blank the
  // cell.
  row.quoteInfo.reset();
  EXPECT_EQ(ChainLevelOneText(row, chain_l1::kPosition, format, sums), "") << "before its quote";
}

// Columns 0 to 29 are calls, 30 is the strikes and puts start at 31, so column 40 is index 9 on
// the put side. Moving right, the column's own removal shifts the target by one: 0 dropped on 3
// ends at place 2. Dropping 3 on 4 therefore changes nothing.
TEST(ChainColumns, ADraggedColumnStaysOnItsSideOfTheStrikes) {
  struct SDrop {
    int from;
    int to;
    bool moves;
    int side;
    int fromIndex;
    int place;
  };
  const SDrop drops[] = {
      {30, 2, false, 0, 0, 0},  // the strike column does not move
      {0, 3, true, 0, 0, 2},    // a call to the right: before the divider it was dropped on
      {5, 1, true, 0, 5, 1},    // a call to the left
      {2, 50, true, 0, 2, 29},  // a call past the strikes stops at the last call place
      {40, 10, true, 1, 9, 0},  // a put left of the strikes lands on the first put place
      {31, 33, true, 1, 0, 1},  // a put to the right
      {3, 4, false, 0, 3, 3},   // dropped where it stands
  };
  for (const SDrop& drop : drops) {
    SChainColumnMove move;
    EXPECT_EQ(PlaceChainColumn(drop.from, drop.to, move), drop.moves)
        << drop.from << ">" << drop.to;
    // For a drop that moves nothing, only the return value matters, so the side and places in
    // those table rows are not compared.
    if (!drop.moves) continue;
    EXPECT_EQ(move.side, drop.side) << drop.from;
    EXPECT_EQ(move.from, drop.fromIndex) << drop.from;
    EXPECT_EQ(move.place, drop.place) << drop.from;
  }
}

}  // namespace

// A symbol counts only when a comma follows it, which is why "A,B,C" loses its C and
// FormatSymbolList ends with a comma. An empty symbol ends the reading, so ",A," gives nothing.
TEST(ChainSymbolTabs, ListsReadUpToTheirFirstEmptySymbolAndTheLastComma) {
  struct SCase {
    const char* text;
    std::vector<CString> symbols;
  };
  const SCase cases[] = {
      {"A,B,C,", {"A", "B", "C"}}, {"A,B,C", {"A", "B"}}, {",A,", {}}, {"A,,B,", {"A"}}, {"", {}},
  };
  for (const SCase& c : cases) EXPECT_EQ(ParseSymbolList(c.text), c.symbols) << c.text;
  EXPECT_EQ(FormatSymbolList({"IBM", "MSFT"}), "IBM,MSFT,");
  // Each symbol takes five characters with its comma, so 1000 of them need 5000. The 800 that
  // survive fill 4000, and what is left of the limit has no room for another complete entry.
  const std::vector<CString> many(1000, CString("ABCD"));
  const CString cut = FormatSymbolList(many);
  EXPECT_EQ(cut.GetLength(), kMaxSymbolListChars);
  EXPECT_EQ(ParseSymbolList(cut).size(), 800u) << "the symbol the limit cuts is lost";
}

// Unsorted, a new tab goes to the end, place 3. Sorted, "MSFT" goes between "IBM" and "ZZ", "A"
// goes before "AA", and lower-case "ibm" goes after "ZZ" because small letters have higher codes
// than capitals.
TEST(ChainSymbolTabs, ANewTabGoesLastOrInOrder) {
  const std::vector<CString> tabs = {"AA", "IBM", "ZZ"};
  EXPECT_EQ(SymbolTabPlace(tabs, "MSFT", false), 3);
  EXPECT_EQ(SymbolTabPlace(tabs, "MSFT", true), 2);
  EXPECT_EQ(SymbolTabPlace(tabs, "A", true), 0);
  EXPECT_EQ(SymbolTabPlace(tabs, "ibm", true), 3) << "compared by character codes";
}
