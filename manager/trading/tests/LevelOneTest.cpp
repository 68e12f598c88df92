// The level-1 ticket's rules without a window: the proposed quantity and side, the borrow reply,
// the log lines it shows, the quote line's default widths, and the 26 quote cells with their
// texts and colours.

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "guilib/settings/SettingsSection.h"
#include "guilib/tests/WorkFolder.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/quotes/SwRow.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/L1Settings.h"
#include "platform/base/Numbers.h"

namespace {

using namespace l1;

// Builds the rule the quantity tests share. The sign of an argument matters: a positive `close` is
// a percentage of the position and a negative one a fixed quantity, so 40 closes 120 of 300 and
// -150 closes 150. A positive `inc` is the quantity to add, while -1 asks for the step up to the
// next multiple.
SQuantityRule Rule(int open, int close, int inc, bool roundUp = false) {
  SQuantityRule rule;
  rule.qtyToOpen = open;
  rule.qtyToClose = close;
  rule.qtyToInc = inc;
  // Half a position, up to the next round lot when the station rounds up.
  rule.half = [roundUp](int position) {
    // The absolute value lets a short use the same rule: -400 gives 200. An odd position loses its
    // half share in the integer division.
    const int half = std::abs(position) / 2;
    // Adding 99 before dividing lifts any part of a lot to a full one: 150 becomes 249 / 100 * 100
    // = 200, while 200 and 0 stay as they are.
    return roundUp ? (half + 99) / 100 * 100 : half;
  };
  return rule;
}

// Each row is one call of DefaultQuantity. A sale from a long or a buy against a short closes, a
// buy on a long adds, and a flat position opens. The four numbers in `sources` can override the
// rule's result: the first beats the second and third, and all zeros leave the rule in charge.
TEST(LevelOneQuantity, TheProposedQuantityFollowsThePositionAndTheLots) {
  struct SCase {
    const char* name;
    bool buy;
    int position;
    SQuantityRule rule;
    SQuantitySources sources;
    int expected;
  };
  const SCase cases[] = {
      {"half of a long 300 on a sale", false, 300, Rule(100, 50, 0), {}, 150},
      {"half rounded up to a lot", false, 300, Rule(100, 50, 0, true), {}, 200},
      {"40 percent of 300", false, 300, Rule(100, 40, 0), {}, 120},
      {"a fixed closing quantity", false, 300, Rule(100, -150, 0), {}, 150},
      {"25 percent of 1000", false, 1000, Rule(100, 25, 0), {}, 250},
      {"a short covered by a buy", true, -400, Rule(100, 50, 0), {}, 200},
      {"flat opens with QtyToOpen", true, 0, Rule(300, 50, 0), {}, 300},
      {"adding QtyToInc", true, 300, Rule(100, 50, 200), {}, 200},
      {"adding up to the next multiple", true, 250, Rule(100, 50, -1), {}, 50},
      {"the lot size wins", false, 300, Rule(100, 50, 0), {0, 75, 0, 0}, 75},
      {"the round lot wins", false, 300, Rule(100, 50, 0), {0, 0, 10, 0}, 10},
      {"the opener's quantity wins over the lots",
       false,
       300,
       Rule(100, 50, 0),
       {700, 75, 10, 0},
       700},
  };
  for (const SCase& c : cases) {
    // The case name is streamed out because a failure inside the loop would otherwise not tell
    // which row it came from.
    EXPECT_EQ(DefaultQuantity(c.buy, c.position, c.rule, c.sources), c.expected) << c.name;
  }
}

// PositionRule picks the side as well as the quantity. With a position and `qtyIsClose` unset it
// adds in the direction already held; the second argument decides the side when the position is
// flat.
TEST(LevelOneQuantity, ThePositionRulePicksTheSide) {
  // Short 250, adding: short sale of 50 to the next multiple 300.
  SSideAndQuantity pick = PositionRule(-250, false, Rule(100, 50, -1));
  EXPECT_EQ(pick.side, 'T');
  EXPECT_EQ(pick.quantity, 50);
  // Long 300: the next multiple is 400, not 300.
  pick = PositionRule(300, false, Rule(100, 50, -1));
  EXPECT_EQ(pick.side, 'B');
  EXPECT_EQ(pick.quantity, 100);
  SQuantityRule closing = Rule(100, 50, 0);
  // This flag turns the same long 300 from adding to closing, so the side becomes 'S' and the 50
  // percent rule gives 150.
  closing.qtyIsClose = true;
  pick = PositionRule(300, false, closing);
  EXPECT_EQ(pick.side, 'S');
  EXPECT_EQ(pick.quantity, 150);
  // Flat, there is no direction to follow: true gives a buy and false a short sale, both opening
  // with `qtyToOpen`.
  pick = PositionRule(0, true, Rule(200, 50, 0));
  EXPECT_EQ(pick.side, 'B');
  EXPECT_EQ(pick.quantity, 200);
  pick = PositionRule(0, false, Rule(200, 50, 0));
  EXPECT_EQ(pick.side, 'T');
  // Without QtyToOpen the adding quantity stays empty.
  EXPECT_EQ(PositionRule(300, false, Rule(0, 50, -1)).quantity, -1);
}

// A quantity above 0 is taken literally, and the codes -1 to -5 name a source: whole position,
// half, default, form, quarter. With quantity 0, actions 7, 8 and 64 bring their own share: all,
// half and a quarter of the position. So action 64 at -400 buys 100.
TEST(LevelOneHotKeyRules, TheRowsActionAndQuantityGiveSideAndQuantity) {
  SHotKeyQuantitySources from;
  from.half = [](int p) { return std::abs(p) / 2; };
  from.quarter = [](int p) { return std::abs(p) / 4; };
  // The default 700 and the form's 900 differ from each other and from every position in the
  // table, so the result shows which source answered.
  from.defaultQuantity = [] { return 700; };
  from.formQuantity = 900;
  struct SCase {
    int action, quantity, position;
    char side;
    // An empty optional means that no quantity could be derived, as for the code -9. That is
    // different from 0, which action 7 gives on a flat position.
    std::optional<int> qty;
  };
  const SCase cases[] = {
      {7, 0, -300, 'B', 300},  {7, 0, 0, 'T', 0},       {7, 0, 400, 'S', 400},
      {8, 0, 400, 'S', 200},   {64, 0, -400, 'B', 100}, {1, 250, 0, 'B', 250},
      {3, -1, -300, 'T', 300}, {2, -4, 300, 'S', 150},  {2, -5, 400, 'S', 100},
      {1, -2, 0, 'B', 700},    {1, -3, 0, 'B', 900},    {57, -9, 0, 'C', std::nullopt},
      {0, 100, 0, 0, 100},
  };
  for (const SCase& c : cases) {
    // The sources are shared by all cases, so the position has to be set before HotKeyQuantity
    // reads it; otherwise a case would be worked out with the previous row's position.
    from.position = c.position;
    EXPECT_EQ(HotKeySide(c.action, c.position), c.side) << c.action << " " << c.position;
    EXPECT_EQ(HotKeyQuantity(c.action, c.quantity, from), c.qty) << c.action << " " << c.quantity;
  }
}

// The reply is a comma-separated list of account, symbol and two Y/N flags. The first flag counts
// when the account matches, and a reply that ends before the flags leaves both off.
TEST(LevelOneContext, TheBorrowReplySetsItsTwoFlags) {
  SBorrowFlags flags = ParseBorrowReply("ACCT1,ABC,Y,N", "ACCT1", "ABC");
  EXPECT_TRUE(flags.easyToBorrow);
  EXPECT_FALSE(flags.secondLocate);
  flags = ParseBorrowReply("OTHER,ABC,Y,Y", "ACCT1", "ABC");
  EXPECT_FALSE(flags.easyToBorrow);
  EXPECT_TRUE(flags.secondLocate) << "the second flag does not test the account";
  flags = ParseBorrowReply("ACCT1,ABC", "ACCT1", "ABC");
  EXPECT_FALSE(flags.easyToBorrow);
  EXPECT_FALSE(flags.secondLocate);
}

TEST(LevelOneContext, ALogLineNamesTheSymbolAsAWordOfItsOwn) {
  EXPECT_TRUE(LogLineNamesSymbol("Order 12 AB filled", "AB"));
  EXPECT_FALSE(LogLineNamesSymbol("Order 12 ABC filled", "AB"));
  // A symbol that opens the line does not count, although it is a whole word there; the match
  // needs something in front of it.
  EXPECT_FALSE(LogLineNamesSymbol("AB filled", "AB"));
  // An empty symbol has to be turned away explicitly, since a plain substring search finds an
  // empty text in every line.
  EXPECT_FALSE(LogLineNamesSymbol("Order 12 AB filled", ""));
}

TEST(LevelOneContext, SideCodesFallIntoTheirFamilies) {
  for (char c : {'B', 'M', 'C'}) EXPECT_EQ(FamilyOf(c), SideFamily::Buy) << c;
  for (char c : {'S', 'P'}) EXPECT_EQ(FamilyOf(c), SideFamily::Sell) << c;
  for (char c : {'T', 'E'}) EXPECT_EQ(FamilyOf(c), SideFamily::Short) << c;
  EXPECT_EQ(FamilyOf('?'), SideFamily::None);
}

// The text is split when it begins with a word in parentheses, and the sign goes into the
// increment, so "(Ask) - 1.5" yields -1.5. "MKT + 1" has no parentheses and stays whole with
// increment 0, as does a plain number such as 150.25.
TEST(LevelOneSettings, ADefaultPriceSplitsIntoItsWordAndIncrement) {
  const struct {
    const char* text;
    const char* word;
    double increment;
  } cases[] = {
      {"(Bid) + .05", "(Bid)", 0.05}, {"(Ask) - 1.5", "(Ask)", -1.5}, {"(Last)", "(Last)", 0},
      {"150.25", "150.25", 0},        {"MKT + 1", "MKT + 1", 0},
  };
  for (const auto& c : cases) {
    const l1::SPriceWord split = l1::SplitPriceWord(c.text);
    EXPECT_EQ(split.word, c.word) << c.text;
    EXPECT_DOUBLE_EQ(split.increment, c.increment) << c.text;
  }
}

TEST(LevelOneQuoteLine, NineColumnsShareTheListWidth) {
  const auto widths = DefaultWidths(909, 2);
  // The nine widths add up to 905 of the 909 given. They are uneven, so the test pins each column
  // and not just the total.
  const int expected[] = {100, 104, 96, 99, 99, 104, 99, 99, 105};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(widths[static_cast<std::size_t>(i)], expected[i]) << i;
  for (int i = 9; i < kQuoteColumns; ++i) EXPECT_EQ(widths[static_cast<std::size_t>(i)], 0) << i;
  // The loop above found 0 in every column from 9 up to `kQuoteColumns`, so the filler lies beyond
  // the quote columns and its 70 is not part of the 905.
  EXPECT_EQ(widths[kFillerColumn], 70);
}

class LevelOneCells : public ::testing::Test {
 protected:
  // The values are picked so that the derived cells come out round: a net change of 1.5 on a close
  // of 150 is 1.00 percent, and ask less bid is 0.10. The ask size of 450 is deliberately no whole
  // number of hundreds.
  LevelOneCells() {
    quote.Sym = "IBM";
    quote.LastPrice = 151.5;
    quote.BidPrice = 151.45;
    quote.AskPrice = 151.55;
    quote.BidSize = 300;
    quote.AskSize = 450;
    quote.HighPrice = 152;
    quote.LowPrice = 149.75;
    quote.OpenPrice = 150;
    quote.ClosePrice = 150;
    quote.Volume = 1234567;
    quote.LastSize = 200;
    quote.NetChange = 1.5;
    quote.LastTick = 'U';
    quote.BidTick = 'D';
    quote.AskTick = 'U';
    quote.UpdateTime = CString("093005");
    row.symbol = "IBM";
    row.quoteInfo = quoteRecords.Hold(&quote);
    row.prevLastPrice = 151.25;
    row.prevLastSize = 100;
    row.texts[CSwRow::kTxtBandLow] = "136.35";
    row.texts[CSwRow::kTxtBandHigh] = "166.65";
    row.netChangeTick = 'U';
    row.altChangeTick = 'U';
  }
  // This member must stay declared before `quote`: members are initialised in declaration order,
  // and the initialiser of `quote` calls Add on it.
  CTestQuoteRecords quoteRecords;
  CQuoteInfo& quote = quoteRecords.Add("R");
  CSwRow row;
  SFormat format;
};

TEST_F(LevelOneCells, EachColumnShowsItsValue) {
  // The position in this array is the column number, so changing the column order means reordering
  // these texts too.
  const char* expected[kQuoteColumns] = {
      "IBM",    "151.50",    "1.50",   "151.45",     "151.55",     "3x450*", "152.00",
      "149.75", "1,234,567", "1.00",   "150.00",     "2",          "",       "09:30:05",
      "",       "",          "150.00", "2s  151.50", "1s  151.25", "0.10",   "1.50",
      "1.00",   "136.35",    "166.65", "3",          "450*"};
  // Sizes are now shown in hundreds: 300 reads "3" and 200 reads "2". The 450 does not divide
  // evenly, so it is shown in full with a star, also inside "3x450*".
  format.sizeHundreds = true;
  for (int column = 0; column < kQuoteColumns; ++column) {
    EXPECT_EQ(CellText(row, column, format), expected[column]) << "column " << column;
  }
}

// The steps build on each other and nothing is put back: the alternative last price set early on
// still shows when the tick mark is added.
TEST_F(LevelOneCells, TextsNeedARecordAndTheirMarketPermission) {
  // Without a close there is nothing to divide by, and the percentage falls back to "0.00".
  quote.ClosePrice = 0;
  EXPECT_EQ(CellText(row, kColPercent, format), "0.00");
  quote.SetAltLastPrice(151.6);
  EXPECT_EQ(CellText(row, kColLast, format), "151.60*");
  format.showLastTick = true;
  EXPECT_EQ(CellText(row, kColLast, format), "+ 151.60*");
  // Book columns need the second permission, quote columns the first.
  row.rowFlags2 = 0;
  EXPECT_EQ(CellText(row, kColBid, format), "");
  EXPECT_NE(CellText(row, kColHigh, format), "");
  row.Set(CSwRow::kQuotesPermitted, false);
  EXPECT_EQ(CellText(row, kColHigh, format), "");
  // The symbol needs neither permission, so it is still there after both are gone.
  EXPECT_EQ(CellText(row, kColSymbol, format), "IBM");
  // `row.symbol` still holds "IBM" at this point; the empty cell shows that CellText wants a
  // record before it shows even the symbol.
  row.quoteInfo.reset();
  EXPECT_EQ(CellText(row, kColSymbol, format), "");
}

// Each case changes a copy of the fixture's row and a fresh SHilite, then asks for the colours of
// one column. In these cases `hiliteType` 3 colours single cells and 2 the whole row.
TEST_F(LevelOneCells, ColoursFollowTheOverridesChangesAndTicks) {
  struct SCase {
    const char* name;
    std::function<void(CSwRow&, SHilite&)> setup;
    int column;
    COLORREF text;
    COLORREF back;
  };
  const SCase cases[] = {
      {"plain white on black", [](CSwRow&, SHilite&) {}, kColBid, kDefaultText, RGB(0, 0, 0)},
      {"a change up is green", [](CSwRow&, SHilite&) {}, kColNetChange, kUpText, RGB(0, 0, 0)},
      {"a change down is red", [](CSwRow& r, SHilite&) { r.netChangeTick = 'D'; }, kColPercent,
       kDownText, RGB(0, 0, 0)},
      {"the alert colours everything",
       [](CSwRow& r, SHilite& h) {
         h.alerts = true;
         // The switch is paired with a running countdown. The net change column is used because
         // its up tick would otherwise make it green, so the alert is seen to win.
         r.alertCountdown = 5;
       },
       kColNetChange, kAlertText, kAlertBack},
      {"a buy imbalance",
       [](CSwRow& r, SHilite& h) {
         h.buy = true;
         r.SetRegImbalance(1);
       },
       kColLast, RGB(255, 255, 255), kBuyImbalanceBack},
      {"the graphs ignore overrides",
       [](CSwRow& r, SHilite& h) {
         h.buy = true;
         r.SetRegImbalance(1);
       },
       kColGraph, kDefaultText, RGB(0, 0, 0)},
      {"a marked symbol turns yellow", [](CSwRow& r, SHilite&) { r.Set(kRowMarked, true); },
       kColSymbol, RGB(255, 255, 0), RGB(0, 0, 0)},
      {"cell style: bid down tick, bright",
       [](CSwRow&, SHilite& h) {
         h.hiliteType = 3;
         h.bidAsk = true;
       },
       kColBid, RGB(255, 255, 255), RGB(255, 0, 0)},
      {"cell style: finite last runs out",
       [](CSwRow& r, SHilite& h) {
         h.hiliteType = 3;
         h.last = true;
         h.finite = true;
         // With `finite` on, a highlight lasts as long as its counter; at 0 the cell is back to
         // the plain colours although `last` is still switched on.
         r.hiliteLast = 0;
       },
       kColLast, kDefaultText, RGB(0, 0, 0)},
      {"cell style: dark up tick on the last",
       [](CSwRow& r, SHilite& h) {
         h.hiliteType = 3;
         h.last = true;
         // The value 1 picks the dark shade, so the up tick gives a green of 64; the bid case
         // above keeps the default and gets the full 255.
         h.hilite = 1;
         r.hiliteLast = 2;
       },
       kColLast, RGB(255, 255, 255), RGB(0, 64, 0)},
      {"row style: new high on every column",
       [](CSwRow& r, SHilite& h) {
         h.hiliteType = 2;
         h.hiLow = true;
         // The new high colours the volume cell as well, because the row style is not tied to the
         // column that changed.
         r.hiliteHigh = 3;
       },
       kColVolume, kDefaultText, kNewHigh},
      {"row style: by the change, text only",
       [](CSwRow& r, SHilite& h) {
         h.hiliteType = 2;
         h.basedOn = 3;
         h.hilite = 3;
         // The ask's own tick is up, yet the cell turns to the down colour: with `basedOn` 3 the
         // net change decides for the whole row.
         r.netChangeTick = 'D';
       },
       kColAsk, kDownText, RGB(0, 0, 0)},
      {"row style: no opening trade yet is yellow",
       [this](CSwRow&, SHilite& h) {
         h.hiliteType = 2;
         h.basedOn = 2;
         // This writes to the fixture's record, which the copied row still points to, so the
         // change outlives the case.
         quote.OpenPrice = 0;
       },
       kColHigh, RGB(255, 255, 0), RGB(0, 0, 0)},
  };
  for (const SCase& c : cases) {
    CSwRow r = row;
    // Copying the row does not copy the quote behind it. The open price is restored before each
    // setup so that a case which sets it to 0 cannot affect those after it.
    quote.OpenPrice = 150;
    SHilite hilite;
    c.setup(r, hilite);
    const SCellColors colors = CellColors(r, c.column, hilite);
    EXPECT_EQ(colors.text, c.text) << c.name;
    EXPECT_EQ(colors.back, c.back) << c.name;
  }
}

TEST(LevelOneSettings, PackedPricesReadTheSameUnderAnyDecimalSign) {
  // The user's decimal sign is a comma, and the process locale too where the system has one.
  const DisplaySeparators before = GetDisplaySeparators();
  SetDisplaySeparators({',', '.'});
  // The name is copied into a string because the text behind the returned pointer may be
  // overwritten by the next setlocale call.
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  SDefPrices prices;
  // The results are kept in locals and checked after both settings are restored. A failing ASSERT
  // returns at once and would leave the comma in force for the tests that follow.
  const bool read = ParseDefPrices(" (Last), (Bid), (Ask),0.010000,0.000000,0,0,1", prices);
  const CString written = FormatDefPrices(prices);
  std::setlocale(LC_NUMERIC, locale.c_str());
  SetDisplaySeparators(before);
  ASSERT_TRUE(read);
  EXPECT_EQ(prices.flat, "(Last)");
  EXPECT_EQ(prices.buy, "(Bid)");
  EXPECT_EQ(prices.sell, "(Ask)");
  EXPECT_DOUBLE_EQ(prices.buyInc, 0.01);
  EXPECT_DOUBLE_EQ(prices.sellInc, 0);
  EXPECT_EQ(prices.buyStp, 0);
  EXPECT_TRUE(prices.asNumber);
  // The written text equals the text read, including the leading blank and the six decimals, with
  // a point in spite of the comma settings.
  EXPECT_EQ(written, " (Last), (Bid), (Ask),0.010000,0.000000,0,0,1");
  // A ticket without a flat price word reads back what it wrote.
  prices.flat.Empty();
  SDefPrices again;
  ASSERT_TRUE(ParseDefPrices(FormatDefPrices(prices), again));
  EXPECT_EQ(again.flat, "");
  EXPECT_EQ(again.buy, "(Bid)");
}

// The texts fail in different ways: empty, too few fields, a word where a number belongs, and a
// price word that is too long. After each the caller's values must still be there, so the defaults
// differ from the numbers in the texts.
TEST(LevelOneSettings, AValueThatDoesNotScanKeepsTheDefaults) {
  const SDefPrices defaults{"(Last)", "(Bid)", "(Ask)", 0.05, 0.02, 1, 2, true};
  for (const char* text : {"", " (Last), (Bid)", " (Last), (Bid), (Ask),x,0,0,0,1",
                           " (Last), (AVeryLongPriceWordBeyondRoom), (Ask),0.01,0,0,0,1"}) {
    SDefPrices prices = defaults;
    EXPECT_FALSE(ParseDefPrices(text, prices)) << text;
    EXPECT_EQ(prices.buy, "(Bid)") << text;
    EXPECT_DOUBLE_EQ(prices.buyInc, 0.05) << text;
  }
  CString broker = "KEEP";
  // Three fields are skipped before the broker. What follows is not split again, so the comma
  // inside "ABC, DEF" belongs to the name.
  EXPECT_TRUE(ParseDefBroker(" x, x, x, ABC, DEF", broker));
  EXPECT_EQ(broker, "ABC, DEF") << "the broker runs to the end of the text";
  // A name that is too long is refused as a whole and not cut, and the broker read before stays.
  EXPECT_FALSE(ParseDefBroker(" x, x, x, A BROKER NAME LONGER THAN ROOM", broker));
  EXPECT_EQ(broker, "ABC, DEF");
  EXPECT_EQ(FormatDefBroker("ABC"), " x, x, x, ABC");
}

TEST(LevelOneSettings, QuantitiesColumnsAndWindowPlace) {
  // `isClose` starts as true so that the three-number text can be seen to clear it.
  SDefQuantities quantities{100, 50, 0, true};
  ASSERT_TRUE(ParseDefQuantities("300,25,200", quantities));
  EXPECT_EQ(quantities.toOpen, 300);
  EXPECT_EQ(quantities.toClose, 25);
  EXPECT_EQ(quantities.toInc, 200);
  EXPECT_FALSE(quantities.isClose) << "three numbers turn QtyIsClose off";
  EXPECT_EQ(FormatDefQuantities({300, 25, 200, true}), "300,25,200,1");

  std::array<int, 27> order{};
  // The listed columns fill the first places, and every later place gets its own index. So place 3
  // holds 3 although the list already named it, and column 0 does not appear.
  ParseColumnOrder("3 1 2", order);
  const int expected[] = {3,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  for (int i = 0; i < 26; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], expected[i]) << i;
  ParseColumnOrder("2 x", order);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 1);
  // Place 0 held 2 after the call before; reading 0 now shows that the order is filled afresh and
  // not left from the last call.
  ParseColumnOrder("99 1", order);
  EXPECT_EQ(order[0], 0) << "an index outside the columns ends the list";

  EXPECT_EQ(ParseWindowPos("10 20 710 210"), CRect(10, 20, 710, 210));
  // In turn: a number missing, a right edge of 5 left of the left edge 10, no numbers at all, and
  // a coordinate far out of range.
  for (const char* bad : {"10 20 710", "10 20 5 210", "a b c d", "0 0 99999999 10"}) {
    EXPECT_FALSE(ParseWindowPos(bad)) << bad;
  }
}

// The first opener has its centre at (500, 300), so a ticket of 700 by 190 starts at 500 - 350 =
// 150 and 300 - 95 = 205, and a drop of 22 moves it to 227. The third would start at (1450, 940)
// and is held at 1920 - 700 = 1220 and 1080 - 190 = 890.
TEST(LevelOneSettings, ATicketCentresOverItsOpenerOnTheScreen) {
  const CPoint origin(0, 0);
  const CSize screen(1920, 1080);
  const CSize ticket(700, 190);
  const struct {
    CRect over;
    int drop;
    CPoint place;
  } cases[] = {
      {CRect(100, 100, 900, 500), 0, CPoint(150, 205)},
      {CRect(100, 100, 900, 500), 22, CPoint(150, 227)},
      // Near the right and bottom edges the ticket stays on the screen.
      {CRect(1700, 1000, 1900, 1070), 0, CPoint(1220, 890)},
      {CRect(-400, -300, 0, 0), 0, CPoint(0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentredPlace(c.over, ticket, c.drop, origin, screen), c.place) << c.over.left;
  }
}

class TicketHilite : public WorkFolderTest {};

TEST_F(TicketHilite, FollowsTheStockWatchTemplateAndItsDefaults) {
  const CSettingsSection watch(".\\$OrvLast.ini", "StockWatch-0");
  // Nothing has been written to the file yet, so these values are the defaults that a missing key
  // falls back to.
  SHilite read = ReadHilite(watch);
  EXPECT_EQ(read.hiliteType, 3);
  EXPECT_EQ(read.hilite, 3);
  EXPECT_EQ(read.basedOn, 3);
  EXPECT_TRUE(read.bidAsk);
  EXPECT_FALSE(read.finite);
  WriteText("$OrvLast.ini",
            "[StockWatch-0]\nHiliteType=2\nHiliteDuration=5\nHiliteBidAsk=0\nFiniteHilite=7\n");
  // The section was read once already; what was kept from that has to be dropped before the new
  // text can be seen.
  ForgetReadSettings("");
  read = ReadHilite(watch);
  EXPECT_EQ(read.hiliteType, 2);
  EXPECT_EQ(read.duration, 5);
  EXPECT_FALSE(read.bidAsk);
  EXPECT_TRUE(read.finite) << "any number but 0 turns a switch on";
  EXPECT_EQ(read.hilite, 3) << "a missing key keeps the stock watch's default";
}

}  // namespace
