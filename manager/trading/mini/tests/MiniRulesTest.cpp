// The mini ticket's rules without a window: its saved place, its side words and the position a
// position message tells.

#include <gtest/gtest.h>

#include "manager/core/services/tests/ServicesTestSupport.h"
#include "manager/trading/mini/MiniRules.h"
#include "msglib/orders/PositionMsgs.h"

namespace {

// The side words are the language pack's.
using MiniSides = LanguagePackSuite;

TEST(MiniRules, ASavedPlaceIsRaisedToTheSmallestTicket) {
  const auto place = mini::ParseWindowPos("10 20 110 60");
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(*place, CRect(10, 20, 210, 160));
  const auto wide = mini::ParseWindowPos("0 0 300 200");
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(*wide, CRect(0, 0, 300, 200));
  for (const char* partial : {"", "10 20 110", "a b c d"}) {
    EXPECT_FALSE(mini::ParseWindowPos(partial).has_value()) << partial;
  }
}

TEST_F(MiniSides, SideWordsGiveTheirCodesAndColours) {
  struct SCase {
    char code;
    COLORREF back;
  };
  const SCase cases[] = {{'B', RGB(0, 0, 255)},  {'C', RGB(0, 0, 255)}, {'M', RGB(0, 0, 255)},
                         {'S', RGB(255, 0, 0)},  {'P', RGB(255, 0, 0)}, {'T', RGB(192, 0, 192)},
                         {'E', RGB(192, 0, 192)}};
  for (const SCase& c : cases) {
    const CString word = mini::SideWordOf(c.code);
    ASSERT_FALSE(word.IsEmpty()) << c.code;
    EXPECT_EQ(mini::SideCodeOf(word), c.code) << word.GetString();
    CString lower = word;
    lower.MakeLower();
    EXPECT_EQ(mini::SideCodeOf(" " + lower + " "), c.code) << "typed in any case";
    const mini::SSideColours colours = mini::SideColoursOf(c.code);
    EXPECT_TRUE(colours.coloured);
    EXPECT_EQ(colours.back, c.back) << c.code;
    EXPECT_EQ(colours.text, RGB(255, 255, 255));
  }
  EXPECT_EQ(mini::SideCodeOf("Hold"), 0);
  EXPECT_EQ(mini::SideCodeOf(""), 0);
  EXPECT_FALSE(mini::SideColoursOf(0).coloured);
}

TEST(MiniRules, APositionMessageTellsOpeningPlusBoughtMinusSold) {
  CPositionMsg msg;
  msg.OpeningPosition = 100;
  msg.SharesBot = 50;
  msg.SharesSld = 80;
  EXPECT_EQ(mini::PositionOf(msg), 70);
}

}  // namespace
