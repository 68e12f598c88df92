// Symbols between Rudorar's forms and the feed's, both ways.

#include <gtest/gtest.h>

#include "dovefeed/FeedContext.h"
#include "dovefeed/SymbolTranslation.h"

// The three tests are independent, and one symbol may pass two of them: CLZ13.LN is both
// international and a future.
TEST(SymbolTests, TellInternationalForexAndFuturesSymbols) {
  struct Case {
    const char* sym;
    bool international, forex, futures;
  };
  // Case and length count: BP.Ln fails for its small n, .LN for having nothing before the dot,
  // EURO/USD for a four-letter currency. ESA3 fails because A is not a futures month letter, while
  // Z is December. With a country suffix, CLZ13 passes with its two-digit year but CLZ3 does not.
  const Case cases[] = {
      {"BP.LN", true, false, false},     {"BP.Ln", false, false, false},
      {".LN", false, false, false},      {"EUR/USD", false, true, false},
      {"EUR/USD@X", false, true, false}, {"gbp/usd", false, false, false},
      {"EURO/USD", false, false, false}, {"ESZ3", false, false, true},
      {"ESZ3@F", false, false, true},    {"ESA3", false, false, false},
      {"CLZ13.LN", true, false, true},   {"CLZ3.LN", true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInternational(c.sym), c.international) << c.sym;
    EXPECT_EQ(IsForex(c.sym), c.forex) << c.sym;
    EXPECT_EQ(IsFutures(c.sym), c.futures) << c.sym;
  }
}

TEST(SymbolConversions, MarketsSplitAndJoin) {
  struct Case {
    const char* sym;
    const char* base;
    char letter;
  };
  // A single letter after the dot is the market, also when a country suffix follows: XYZ.A.LN
  // gives A and XYZ.LN. An asterisk means no market, and the symbol then stays whole. BRK.B
  // therefore splits as market B.
  const Case cases[] = {{"IBM.N", "IBM", 'N'}, {"XYZ.A.LN", "XYZ.LN", 'A'}, {"IBM", "IBM", '*'},
                        {".N", ".N", '*'},     {"=X.N", "=X.N", '*'},       {"BP.LN", "BP.LN", '*'},
                        {"BRK.B", "BRK", 'B'}};
  for (const Case& c : cases) {
    const SMarketSplit split = MarketSplit(c.sym);
    EXPECT_EQ(split.base, c.base) << c.sym;
    EXPECT_EQ(split.letter, c.letter) << c.sym;
  }
  // Joining puts the letter back before the country suffix, undoing the split. An asterisk adds
  // nothing, and an empty base stays empty whatever the letter.
  EXPECT_EQ(MarketJoin('A', "XYZ.LN"), "XYZ.A.LN");
  EXPECT_EQ(MarketJoin('N', "IBM"), "IBM.N");
  EXPECT_EQ(MarketJoin('*', "IBM"), "IBM");
  EXPECT_EQ(MarketJoin('N', ""), "");
}

TEST(SymbolConversions, GoToTheFeedByTheirRules) {
  struct Case {
    const char* system;
    CString (*convert)(const CString&);
    const char* feed;
  };
  // For options, 130920C145000 is year 13, month 09, day 20, a call at 145000 / 1000 = 145.00.
  // Calls count months from A, so September is I; puts count from M, so it is U. The Friday adds
  // its day as D20, while the Saturday after and the Thursday before add none. An impossible month
  // becomes a question mark. For forex, a second currency of USD is dropped, and other pairs are
  // run together.
  const Case cases[] = {
      {"BRK/B", PlainToFeed, "BRK.B"},
      {"ABCpA", PlainToFeed, "ABC/PA"},
      {"XYZw", PlainToFeed, "XYZ/I"},
      {"BRK.B", PlainToFeed, "BRK=B"},
      {"pABC", PlainToFeed, "pABC"},
      {"IBM 130920C145000", OptionToFeed, "O:IBM 13I145.00D20"},  // a Friday
      {"IBM 130921C145000", OptionToFeed, "O:IBM 13I145.00"},     // the Saturday after
      {"IBM 130919P012500", OptionToFeed, "O:IBM 13U12.50"},      // the Thursday before
      {"IBM 131320P145000", OptionToFeed, "O:IBM 13?145.00D20"},  // month 13
      {"IBM", OptionToFeed, "IBM"},
      {"GBP/USD", ForexToFeed, "GBP A0-FX"},
      {"EUR/JPY", ForexToFeed, "EURJPY A0-FX"},
      {"ESZ3", FuturesToFeed, "ES Z3"},
      {"ES", FuturesToFeed, "ES"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.system), c.feed) << c.system;
  // Suffixes missing from the map leave the symbol as it is.
  const SuffixMap& suffixes = DefaultSuffixMap();
  EXPECT_EQ(SuffixToFeed("BP.LN", suffixes), "BP-LON");
  EXPECT_EQ(SuffixToFeed("BP.XY", suffixes), "BP.XY");
  EXPECT_EQ(SuffixToFeed("A.TO.TO", suffixes), "A-TC-TC") << "every occurrence of the key";
}

TEST(SymbolConversions, ComeBackThroughTheCacheOrTheReversedPlainRules) {
  struct Case {
    const char* feed;
    const char* system;
  };
  // Each change of PlainToFeed is undone, but a leading dot is kept, as .X shows.
  const Case cases[] = {{"BRK.B", "BRK/B"}, {"ABC/PA", "ABCpA"}, {"XYZ/I", "XYZw"},
                        {"BRK=B", "BRK.B"}, {".X", ".X"},        {"IBM", "IBM"}};
  for (const Case& c : cases) EXPECT_EQ(ReversePlain(c.feed), c.system) << c.feed;
  // With nothing remembered the context falls back on the reversed plain rules; a remembered pair
  // is used before them.
  CFeedContext context;
  EXPECT_EQ(context.SystemSymbolOf("BRK.B"), "BRK/B");
  context.Remember("BRK.B", "BRK.B");
  EXPECT_EQ(context.SystemSymbolOf("BRK.B"), "BRK.B") << "the symbol asked for wins";
}

TEST(SymbolConversions, QuoteRequestsGiveTheFeedAndTheReplySymbol) {
  struct Case {
    const char* received;
    char instrument;
    bool chain;
    const char* feed;
    const char* system;
  };
  // The market after the at sign reaches both results: IBM@N replies as IBM.N and asks the feed
  // for IBM=N. An asterisk or a small letter is dropped. In XYZ.A.LN only the suffix is changed,
  // so the A keeps its dot. A chain request with O passes the bare underlying through.
  const Case cases[] = {
      {"IBM@*", 'E', false, "IBM", "IBM"},
      {"IBM@N", 'E', false, "IBM=N", "IBM.N"},
      {"IBM@n", 'E', false, "IBM", "IBM"},
      {"BRK/B", 'E', false, "BRK.B", "BRK/B"},
      {"BP.LN", 'E', false, "BP-LON", "BP.LN"},
      {"XYZ.A.LN", 'E', false, "XYZ.A-LON", "XYZ.A.LN"},
      {"EUR/USD@*", 'X', false, "EUR A0-FX", "EUR/USD"},
      {"ESZ3", 'F', false, "ES Z3", "ESZ3"},
      {"IBM 130920C145000", 'O', false, "O:IBM 13I145.00D20", "IBM 130920C145000"},
      {"IBM", 'O', true, "IBM", "IBM"},
  };
  for (const Case& c : cases) {
    const SQuoteSymbols symbols =
        TranslateQuoteSymbol(c.received, c.instrument, c.chain, DefaultSuffixMap());
    EXPECT_EQ(symbols.feed, c.feed) << c.received;
    EXPECT_EQ(symbols.system, c.system) << c.received;
  }
  // Charts drop the market that quotes keep. In the next call the fourth argument's O yields the
  // option form although the instrument is E.
  EXPECT_EQ(TranslateChartSymbol("IBM@N", 'E', 0, DefaultSuffixMap()), "IBM");
  EXPECT_EQ(TranslateChartSymbol("IBM 130920C145000", 'E', 'O', DefaultSuffixMap()),
            "O:IBM 13I145.00D20");
  EXPECT_EQ(TranslateHeadlineSymbol("BP.LN", DefaultSuffixMap()), "BP-LON");
  EXPECT_EQ(TranslateBookSymbol("BRK/B", DefaultSuffixMap()), "BRK.B");
}

TEST(SymbolConversions, InstrumentLettersInTwoVariants) {
  struct Case {
    const char* sym;
    char first, second;
  };
  // The variants differ only for symbols that are no option, pair or future: E in the first, S in
  // the second. Market O gives O even before a country suffix, and a future stays F with one.
  const Case cases[] = {{"IBM", 'E', 'S'},     {"IBM.O", 'O', 'O'}, {"EUR/USD", 'X', 'X'},
                        {"ESZ3", 'F', 'F'},    {"BP.LN", 'E', 'S'}, {"XYZ.O.LN", 'O', 'O'},
                        {"CLZ13.LN", 'F', 'F'}};
  for (const Case& c : cases) {
    EXPECT_EQ(InstrumentLetter(c.sym, false), c.first) << c.sym;
    EXPECT_EQ(InstrumentLetter(c.sym, true), c.second) << c.sym;
  }
}
