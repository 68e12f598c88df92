/*
 * Checks the conversions between one-character codes and the words shown for sides, accounts,
 * origins, peg types and price types, and the small tests on order and station codes. Words come
 * from the current resource module, with built-in English when it lacks a number. The fixture
 * therefore swaps the module: an empty catalogue gives the English words, a small text pack
 * overrides some, and the last test loads the real English pack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "guilib/CodeTables.h"
#include "platform/res/ResourceFileReader.h"
#include "platform/res/ResourceModule.h"

namespace {

// Without a pack the English words; with one, the pack's words by number.
class CodeTables : public ::testing::Test {
 protected:
  // Remembers the module in use and installs an empty catalogue, so each lookup misses and the
  // expected English does not depend on an installed pack. The destructor puts the old module back
  // for later tests.
  CodeTables() : m_previous(GetResourceModule()) {
    SetResourceModule(std::make_shared<ResourceCatalog>());
  }
  ~CodeTables() override { SetResourceModule(m_previous); }
  static void UsePack(const char* text) {
    auto pack = std::make_shared<ResourceCatalog>();
    std::string why;
    // A failed ASSERT leaves this helper but not the test that called it; the empty catalogue then
    // stays installed and the test's pack checks fail too.
    ASSERT_TRUE(ResourceFileReader(*pack).ReadText(text, "test pack", &why)) << why;
    SetResourceModule(pack);
  }

 private:
  std::shared_ptr<const ResourceCatalog> m_previous;
};

TEST_F(CodeTables, SidesBothWays) {
  // Each code has one word for an order and another for a trade, and both must lead back to the
  // same code.
  const struct {
    char code;
    const char* order;
    const char* trade;
  } sides[] = {{'B', "BUY", "BOT"},        {'S', "SELL", "SLD"},   {'T', "SSHRT", "SLD SHRT"},
               {'M', "BUY-", "BOT-"},      {'P', "SELL+", "SLD+"}, {'E', "SSHRT EX", "SLD SHRT EX"},
               {'C', "BUY CVR", "BOT CVR"}};
  for (const auto& s : sides) {
    EXPECT_EQ(OrvGuiOrderSideCodeToString(s.code), s.order);
    EXPECT_EQ(OrvGuiTradeSideCodeToString(s.code), s.trade);
    EXPECT_EQ(OrvGuiOrderSideStringToCode(s.order), s.code);
    EXPECT_EQ(OrvGuiTradeSideStringToCode(s.trade), s.code);
  }
  EXPECT_EQ(OrvGuiOrderSideCodeToString('X'), "???");
  // Side words match by exact case, and a word that is not found gives '?'. The account, origin
  // and peg conversions differ: they give 0 for an unknown word.
  EXPECT_EQ(OrvGuiOrderSideStringToCode("sell"), '?');
  EXPECT_EQ(OrvGuiOrderSideStringToCode(""), '?');
  EXPECT_TRUE(IsBuyOrder('C') && IsBuyOrder('M') && !IsBuyOrder('S'));
  EXPECT_TRUE(IsSellOrder('P') && !IsSellOrder('T'));
  EXPECT_TRUE(IsShortOrder('E') && IsShortOrder('T') && !IsShortOrder('S'));
}

TEST_F(CodeTables, AccountAndOriginWords) {
  EXPECT_EQ(OrvGuiAcctTypeCodeToString('A'), "Agency");
  EXPECT_EQ(OrvGuiAcctTypeCodeToString('X'), "");
  EXPECT_EQ(OrvGuiAcctTypeStringToCode("Principal"), 'P');
  EXPECT_EQ(OrvGuiAcctClassCodeToString('H'), "CTI 2 Firm's Prop Acct");
  EXPECT_EQ(OrvGuiAcctClassStringToCode("Cash"), 'C');
  EXPECT_EQ(OrvGuiAcctClassStringToCode("cash"), 0);
  // Origin words ignore case, unlike "cash" above and "best" below, which both fail.
  EXPECT_EQ(OrvGuiOriginStringToCode("ecn"), 'N');
  EXPECT_EQ(OrvGuiOriginCodeToString('M'), "MarketMaker/Wholesale");
  EXPECT_EQ(OrvGuiOriginCodeToString('Z'), "");
  EXPECT_EQ(PegTypeToString('M'), "Mid Market");
  EXPECT_EQ(PegTypeToString('X'), "???");
  EXPECT_EQ(PegTypeToChar("Best"), 'T');
  EXPECT_EQ(PegTypeToChar("best"), 0);
}

TEST_F(CodeTables, PriceTypesTimesAndStations) {
  // A limit order has an empty word, so an empty result here does not mean an unknown type.
  EXPECT_EQ(PriceTypeToString(PriceTypesNs::Lmt), "");
  // Types 13 and 6 share one word, so CLO alone cannot tell which of them was meant.
  EXPECT_EQ(PriceTypeToString(13), "CLO");
  EXPECT_EQ(PriceTypeToString(6), "CLO");
  EXPECT_EQ(PriceTypeToString(8), "STP LMT");
  EXPECT_EQ(PriceTypeToString(28), "FUNARI");
  for (int type = 0; type <= PriceTypesNs::kHighest; ++type)
    EXPECT_EQ(IsMarketOrder(type), (type >= 1 && type <= 4) || type == 15) << type;
  // The digit counts minutes: '3' gives 3 * 60 = 180 seconds, and '0' gives none.
  EXPECT_EQ(TifCodeToSeconds('3'), 180);
  EXPECT_EQ(TifCodeToSeconds('5'), 300);
  EXPECT_EQ(TifCodeToSeconds('0'), 0);
  EXPECT_TRUE(IsTrader('T'));
  EXPECT_FALSE(IsTrader('M'));
  // The order of the arguments matters, and M is paired with M alone here: T with S passes, but
  // neither M with T nor T with M does.
  EXPECT_TRUE(IsValidStationType('T', 'S'));
  EXPECT_FALSE(IsValidStationType('M', 'T'));
  EXPECT_TRUE(IsValidStationType('*', 'T'));
  EXPECT_TRUE(IsValidStationType('M', 'M'));
  EXPECT_FALSE(IsValidStationType('T', 'M'));
  EXPECT_FALSE(IsValidStationType('*', 'X'));
}

TEST_F(CodeTables, ThePacksWordsWinWhenItHasThem) {
  UsePack(R"(
text 2709 "Buy"
text 2906 "Buy Minus"
text 3232 "Buy Cover"
text 6899 "Electronic Network"
text 2879 "Market"
)");
  EXPECT_EQ(OrvGuiOrderSideCodeToString('B'), "Buy");
  EXPECT_EQ(OrvGuiOrderSideCodeToString('S'), "SELL") << "a number the pack lacks reads English";
  EXPECT_EQ(OrvGuiOrderSideStringToCode("Buy Minus"), 'M');
  // Once the pack names a side, its English word no longer converts back, because both directions
  // use the same current word.
  EXPECT_EQ(OrvGuiOrderSideStringToCode("BUY"), '?');
  EXPECT_EQ(OrvGuiOriginStringToCode("electronic NETWORK"), 'N');
  EXPECT_EQ(PriceTypeToString(PriceTypesNs::Mkt), "Market");
}

TEST_F(CodeTables, TheShippedPackNamesEachSideOnce) {
  ResLoadError error;
  std::shared_ptr<const ResourceCatalog> english = LoadResourceModule("MgrRes_ENG", &error);
  ASSERT_TRUE(english) << error.text.GetString();
  SetResourceModule(english);
  std::set<CString> words;
  // The sides stand in the order of kOrderSideWords. The size of the set serves as the index into
  // that table, which works while every word so far was new; a repeated word would hold the index
  // back and fail the next comparison.
  for (char side : {'B', 'S', 'T', 'M', 'P', 'E', 'C'}) {
    const CString word = OrvGuiOrderSideCodeToString(side);
    EXPECT_EQ(word, english->LoadText(kOrderSideWords[words.size()].id));
    EXPECT_EQ(OrvGuiOrderSideStringToCode(word), side) << word;
    words.insert(word);
  }
  EXPECT_EQ(words.size(), 7u);
}

}  // namespace
