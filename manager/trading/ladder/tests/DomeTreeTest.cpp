// The texts of the ladder's tree of futures contracts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "manager/trading/ladder/DomeTree.h"

namespace {

CString MonthName(char code) {
  switch (code) {
    case 'H':
      return "Mar";
    case 'M':
      return "Jun";
    case 'Z':
      return "Dec";
    default:
      return CString("<") + code + ">";
  }
}

CString Built(const CString& symbol, const CString& year, bool spread = false,
              bool suffix = false) {
  const int dot = symbol.Find('.');
  return dome::FormatContractText(symbol, dot < 0 ? symbol.GetLength() : dot, year, spread,
                                  suffix, &MonthName);
}

TEST(DomeTree, AContractSortsByYearAndMonthAndShowsWithoutItsKey) {
  const CString built = Built("ESZ4", "24");
  EXPECT_EQ(built, "24ZDec, 2024 [ESZ4]");
  EXPECT_EQ(dome::ShownContractText(built, false), "Dec, 2024 [ESZ4]");
  // A two-digit year behind the month: the month sits three from the end.
  EXPECT_EQ(Built("WINZ24.BR", "24", false, true), "24ZDec, 2024 [WINZ24.BR]");
  // A spread's key holds both legs and is six long.
  const CString spread = Built("ESH25M25", "25", true);
  EXPECT_EQ(spread, "25H25MMar, 2025 [ESH25M25]");
  EXPECT_EQ(dome::ShownContractText(spread, true), "Mar, 2025 [ESH25M25]");

  std::vector<CString> texts = {Built("ESM5", "25"), Built("ESZ4", "24"), Built("ESH5", "25")};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<CString>{Built("ESZ4", "24"), Built("ESH5", "25"),
                                         Built("ESM5", "25")}));
}

TEST(DomeTree, ShortOrLongSymbolsShowWhole) {
  // Too short to hold a month where one is read: the symbol alone, never a character outside it.
  for (const char* symbol : {"E", "", "ZZ"}) {
    const CString built = Built(symbol, "24", false, true);
    EXPECT_EQ(dome::ShownContractText(built, false), CString("[") + symbol + "]") << symbol;
  }
  EXPECT_EQ(dome::ShownContractText(Built("X", "24"), false), "[X]");
  // A length past the symbol's end is taken as its end.
  EXPECT_EQ(dome::FormatContractText("ESZ4", 40, "24", false, false, &MonthName),
            "24ZDec, 2024 [ESZ4]");
  // Too long for a tree text: the month goes, the symbol stays whole.
  const CString longSymbol = CString('A', 300) + "Z4";
  const CString built = Built(longSymbol, "24");
  EXPECT_EQ(built.Right(longSymbol.GetLength() + 2), "[" + longSymbol + "]");
  EXPECT_EQ(built.Find("Dec"), -1);
}

TEST(DomeTree, PathsShowJoinedAndNameTheirSymbol) {
  EXPECT_EQ(dome::TreePathDisplay("US|Index|E-mini S&P [ES]|Dec, 2024 [ESZ4]"),
            "US - Index - E-mini S&&P [ES] - Dec, 2024 [ESZ4]");
  EXPECT_EQ(dome::SymbolOfTreePath("US|Index|E-mini S&P [ES]|Dec, 2024 [ESZ4]"), "ESZ4");
  EXPECT_EQ(dome::SymbolOfTreePath("US|Index|E-mini [ES]"), "ES");
  EXPECT_EQ(dome::SymbolOfTreePath("US|Index"), "");
}

}  // namespace
