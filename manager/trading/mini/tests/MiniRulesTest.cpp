// The mini ticket's rules without a window: its saved place, its side words and the position a
// position message tells.

#include <gtest/gtest.h>

#include <string>

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/SettingsGroups.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "manager/trading/mini/MiniRules.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/ui/core/SysColors.h"
#include "testsupport/TempFolder.h"

namespace {

// The side words are the language pack's.
using MiniSides = LanguagePackSuite;

// The four numbers are left, top, right and bottom. "10 20 110 60" is 100 wide and 40 tall, so it
// grows to 200 by 140 with the top left corner held: the right edge becomes 10 + 200 and the
// bottom 20 + 140.
TEST(MiniRules, ASavedPlaceIsRaisedToTheSmallestTicket) {
  const auto place = mini::ParseWindowPos("10 20 110 60");
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(*place, CRect(10, 20, 210, 160));
  // At 300 by 200 this place is above the minimum both ways and has to come back unchanged.
  const auto wide = mini::ParseWindowPos("0 0 300 200");
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(*wide, CRect(0, 0, 300, 200));
  // Nothing at all, three numbers or words in place of numbers give no place, rather than a
  // rectangle with guessed edges.
  for (const char* partial : {"", "10 20 110", "a b c d"}) {
    EXPECT_FALSE(mini::ParseWindowPos(partial).has_value()) << partial;
  }
}

// Each code is turned into its word and back, so the seven words must differ from one another in
// the language pack in use.
TEST_F(MiniSides, SideWordsGiveTheirCodesAndColours) {
  struct SCase {
    char code;
    COLORREF back;
  };
  // B, C and M share blue, S and P share red, and T and E share purple; the text is white on all
  // three.
  const SCase cases[] = {{'B', RGB(0, 0, 255)},  {'C', RGB(0, 0, 255)}, {'M', RGB(0, 0, 255)},
                         {'S', RGB(255, 0, 0)},  {'P', RGB(255, 0, 0)}, {'T', RGB(192, 0, 192)},
                         {'E', RGB(192, 0, 192)}};
  for (const SCase& c : cases) {
    const CString word = mini::SideWordOf(c.code);
    ASSERT_FALSE(word.IsEmpty()) << c.code;
    EXPECT_EQ(mini::SideCodeOf(word), c.code) << word.GetString();
    // A word also has to be recognised in lower case and with a blank on either side.
    CString lower = word;
    lower.MakeLower();
    EXPECT_EQ(mini::SideCodeOf(" " + lower + " "), c.code) << "typed in any case";
    const mini::SSideColours colours = mini::SideColoursOf(c.code);
    EXPECT_TRUE(colours.coloured);
    EXPECT_EQ(colours.back, c.back) << c.code;
    EXPECT_EQ(colours.text, RGB(255, 255, 255));
  }
  // An unknown or empty word gives code 0, and code 0 in turn has no colours, so callers can pass
  // the result straight on.
  EXPECT_EQ(mini::SideCodeOf("Hold"), 0);
  EXPECT_EQ(mini::SideCodeOf(""), 0);
  EXPECT_FALSE(mini::SideColoursOf(0).coloured);
}

// 100 + 50 - 80 gives 70.
TEST(MiniRules, APositionMessageTellsOpeningPlusBoughtMinusSold) {
  CPositionMsg msg;
  msg.OpeningPosition = 100;
  msg.SharesBot = 50;
  msg.SharesSld = 80;
  EXPECT_EQ(mini::PositionOf(msg), 70);
}

// A ticket's section in a layout file of its own.
class MiniSection : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test writes its layout file
  // without a folder.
  void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
  // Builds a new section object at each call, so a test that writes through one and reads through
  // another ties them by file and section name alone.
  CSettingsSection Section(const char* name) const {
    return {CString(m_folder.Path() + "/Layout.ini"), name};
  }
  // The framework makes a new fixture for each test, so two tests can both use "MiniOe-1" without
  // seeing each other's values.
  CTempFolder m_folder{"orv-mini"};
};

TEST_F(MiniSection, AnEmptySectionGivesTheDefaultColoursAndWrittenOnesReadBack) {
  mini::STicketSettings settings;
  mini::ReadColours(Section("MiniOe-0"), settings);
  EXPECT_EQ(settings.symbol, (mini::SColourPair{RGB(255, 255, 0), RGB(0, 0, 0)}));
  EXPECT_EQ(settings.routing, (mini::SColourPair{RGB(255, 255, 255), RGB(0, 0, 0)}));
  // This background follows the system's button face, so the expected value is asked for at run
  // time instead of being a fixed colour.
  EXPECT_EQ(settings.quotes, (mini::SColourPair{GetSysColor(COLOR_BTNFACE), RGB(0, 0, 255)}));

  settings.symbol = {RGB(1, 2, 3), RGB(4, 5, 6)};
  mini::WriteColours(Section("MiniOe-1"), settings);
  // A pair is stored under one key as six decimal numbers: red, green and blue of the first
  // colour, then of the second.
  EXPECT_EQ(Section("MiniOe-1").Text("SymColor"), "1,2,3,4,5,6");
  mini::STicketSettings back;
  mini::ReadColours(Section("MiniOe-1"), back);
  EXPECT_EQ(back.symbol, settings.symbol);
  EXPECT_EQ(back.quotes, settings.quotes);
}

TEST_F(MiniSection, OrderDefaultsRoundTripWithADecimalPoint) {
  mini::STicketSettings settings;
  // The order is open, close, increment and close flag, which is also the order of the written
  // text, where the flag becomes 1.
  settings.quantities = {300, -100, 50, true};
  settings.priceDef = true;
  settings.prices.flat = "Buy";
  settings.prices.buy = "BID";
  settings.prices.sell = "ASK";
  settings.prices.buyInc = 0.05;
  settings.prices.sellInc = -0.125;
  const CSettingsSection section = Section("MiniOe-1");
  mini::WriteOrderDefaults(section, settings);
  // The leading blank of the written form is the profile's to keep or trim.
  EXPECT_EQ(section.Text("DefPrices").TrimLeft(), "Buy, BID, ASK,0.050000,-0.125000");
  EXPECT_EQ(section.Text("DefQuantities"), "300,-100,50,1");
  mini::STicketSettings back;
  mini::ReadOrderDefaults(section, back);
  EXPECT_EQ(back.quantities.toOpen, 300);
  EXPECT_EQ(back.quantities.toClose, -100);
  EXPECT_EQ(back.quantities.toInc, 50);
  EXPECT_TRUE(back.quantities.isClose);
  // Neither text checked above has a field for this flag, yet it has to survive the round trip.
  EXPECT_TRUE(back.priceDef);
  EXPECT_EQ(back.prices.buy, "BID");
  EXPECT_DOUBLE_EQ(back.prices.buyInc, 0.05);
  EXPECT_DOUBLE_EQ(back.prices.sellInc, -0.125);
}

TEST_F(MiniSection, AValueThatDoesNotFitKeepsWhatTheTicketHad) {
  struct SCase {
    const char* defPrices;
    const char* buyKept;  // the buy word afterwards
  };
  // A word of 15 characters is taken and one of 16 is not. A missing or unreadable offset also
  // costs the buy word, though that word itself is good.
  const SCase cases[] = {
      {" Buy, FIFTEENCHARSXXX, ASK,0,0", "FIFTEENCHARSXXX"},  // exactly its room
      {" Buy, SIXTEENCHARSXXXX, ASK,0,0", "LAST"},            // one longer
      {" Buy, BID, ASK,0", "LAST"},                           // a field short
      {" Buy, BID, ASK,x,0", "LAST"},                         // not a number
  };
  for (const SCase& c : cases) {
    const CSettingsSection section = Section("MiniOe-2");
    section.SetText("DefPrices", c.defPrices);
    mini::STicketSettings settings;
    // "LAST" stands in none of the texts, so finding it afterwards shows that the reader left the
    // ticket's word alone.
    settings.prices.buy = "LAST";
    mini::ReadOrderDefaults(section, settings);
    EXPECT_EQ(settings.prices.buy, c.buyKept) << c.defPrices;
  }
  // Three quantities: the close flag goes off, the others are read.
  const CSettingsSection section = Section("MiniOe-3");
  section.SetText("DefQuantities", "200,-50,25");
  mini::STicketSettings settings;
  // Set beforehand so that the missing fourth field has to clear it. A short quantity text is thus
  // still used, unlike a short price text.
  settings.quantities.isClose = true;
  mini::ReadOrderDefaults(section, settings);
  EXPECT_FALSE(settings.quantities.isClose);
  EXPECT_EQ(settings.quantities.toInc, 25);
}

TEST(MiniRules, TheProgramsDefaultsAreCopiedByTheirBits) {
  VurGeneralKeys general;
  general.QtyToOpen = 500;
  general.QtyToClose = -250;
  general.BuyPrice = "BID";
  general.BuyInc = 0.01;
  general.BuyPricePre = "LAST";
  general.BuyIncPre = 0.02;
  general.PriceDef = true;
  using enum OrderDefault;
  struct SCase {
    COrderDefaults copied;
    int toOpen;
    int toClose;
    const char* buy;
    const char* buyPre;
    bool priceDef;
  };
  // Each row names the bits to copy and the values expected afterwards. Without bits the ticket
  // keeps its own 1, 2 and "ASK"; with the full set it takes all the program's values.
  const SCase cases[] = {
      {{}, 1, 2, "ASK", "", false},
      {{QtyToOpen}, 500, 2, "ASK", "", false},
      {{QtyToClose, PriceDef}, 1, -250, "ASK", "", true},
      {{BuyPrice}, 1, 2, "BID", "", false},
      {{BuyPricePre}, 1, 2, "ASK", "LAST", false},
      {mini::AllTicketDefaults(), 500, -250, "BID", "LAST", true},
  };
  for (const SCase& c : cases) {
    mini::STicketSettings settings;
    settings.quantities = {1, 2, 3, false};
    settings.prices.buy = "ASK";
    mini::CopyGlobalDefaults(general, c.copied, settings);
    EXPECT_EQ(settings.quantities.toOpen, c.toOpen) << c.copied.Bits();
    EXPECT_EQ(settings.quantities.toClose, c.toClose) << c.copied.Bits();
    EXPECT_EQ(settings.prices.buy, c.buy) << c.copied.Bits();
    EXPECT_EQ(settings.buyPricePre, c.buyPre) << c.copied.Bits();
    EXPECT_EQ(settings.priceDef, c.priceDef) << c.copied.Bits();
    // The offset travels with the buy price bit: 0.01 when that bit is set, otherwise the ticket's
    // untouched 0.
    EXPECT_DOUBLE_EQ(settings.prices.buyInc, c.copied.Has(BuyPrice) ? 0.01 : 0.0);
  }
}

TEST_F(MiniSides, TheDefaultPriceIsTheSidesWordWithItsOffset) {
  mini::STicketSettings settings;
  settings.prices.buy = "(Bid)";
  settings.prices.buyInc = 0.05;
  settings.prices.sell = "(Ask)";
  settings.prices.sellInc = -1.5;
  settings.buyPricePre = "(Last)";
  settings.buyIncPre = 0;
  settings.sellPricePre = "(Last)";
  settings.sellIncPre = 0.25;
  struct SCase {
    char side;
    bool opened;
    const char* text;
  };
  // The opened flag picks between the regular words and the Pre ones. C is priced like B, and T
  // like S. An offset of 0 leaves the bare word, -1.5 becomes a minus sign and its size, and 0.05
  // loses its leading zero. Side 0 has no price.
  const SCase cases[] = {
      {'B', true, "(Bid) + .05"},
      {'C', true, "(Bid) + .05"},
      {'S', true, "(Ask) - 1.5"},
      {'T', true, "(Ask) - 1.5"},
      {'B', false, "(Last)"},
      {'S', false, "(Last) + .25"},
      {0, true, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(mini::DefaultPriceText(c.side, c.opened, settings), c.text)
        << c.side << " opened " << c.opened;
  }
}

}  // namespace
