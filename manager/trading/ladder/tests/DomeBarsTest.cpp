// The ladder's quote and position bars: texts and colours.

#include <gtest/gtest.h>

#include <climits>

#include "manager/trading/ladder/DomeBars.h"

namespace {

using dome::QuoteMark;

// Checks how a tick character or a size change becomes a mark, and how a mark becomes a pair of
// colours.
TEST(DomeQuoteBar, FieldsTakeTheColoursOfTheirLastMove) {
  struct SCase {
    char tick;
    bool highlight;
    QuoteMark price;
  };
  const SCase cases[] = {{'U', true, QuoteMark::Up},      {'+', true, QuoteMark::Up},
                         {'D', true, QuoteMark::Down},    {'-', true, QuoteMark::Down},
                         {' ', true, QuoteMark::Normal},  {'U', false, QuoteMark::Normal}};
  for (const SCase& c : cases) {
    EXPECT_EQ(dome::PriceMark(c.tick, c.highlight), c.price) << c.tick << c.highlight;
    // The non-zero third argument keeps LastMark out of its NoOpen case, so it has to agree with
    // PriceMark for each tick in the table.
    EXPECT_EQ(dome::LastMark(c.tick, c.highlight, 4500.0), c.price) << c.tick << c.highlight;
  }
  // No open yet: yellow, highlight or not.
  EXPECT_EQ(dome::LastMark('U', false, 0.0), QuoteMark::NoOpen);
  // A size falling from 300 to 200 shows red with white text; the same size again, normal.
  EXPECT_EQ(dome::SizeMark(200 - 300, true), QuoteMark::Down);
  EXPECT_EQ(dome::SizeMark(0, true), QuoteMark::Normal);
  // SizeMark takes the change, not the size. A rise of 5 would count as a move, but without the
  // highlight flag it stays normal.
  EXPECT_EQ(dome::SizeMark(5, false), QuoteMark::Normal);
  const COLORREF face = RGB(240, 240, 240);
  EXPECT_EQ(dome::ColoursOfMark(QuoteMark::Down, face).back, RGB(255, 0, 0));
  EXPECT_EQ(dome::ColoursOfMark(QuoteMark::Down, face).text, RGB(255, 255, 255));
  EXPECT_EQ(dome::ColoursOfMark(QuoteMark::NoOpen, face).back, RGB(255, 255, 0));
  // Normal has no back colour of its own and hands back the face colour the caller gave.
  EXPECT_EQ(dome::ColoursOfMark(QuoteMark::Normal, face).back, face);
}

TEST(DomeQuoteBar, TheLastPriceCarriesItsTickWhenAskedTo) {
  EXPECT_EQ(dome::LastPriceText("4500.25", 'D', true), "- 4500.25");
  EXPECT_EQ(dome::LastPriceText("4500.25", 'U', true), "+ 4500.25");
  // A '+' tick counts as Up for the colour, yet the text gets no sign: the prefix goes with 'U'
  // and 'D'.
  EXPECT_EQ(dome::LastPriceText("4500.25", '+', true), "4500.25");
  EXPECT_EQ(dome::LastPriceText("4500.25", 'D', false), "4500.25");
}

TEST(DomePositionBar, AShortPositionShowsInParenthesesAndRed) {
  const COLORREF text = RGB(1, 2, 3);
  EXPECT_EQ(dome::PositionText(-5), "(5)");
  // The magnitude of INT_MIN is 2147483648, one more than a 32-bit int can hold, so negating the
  // position as an int would overflow.
  EXPECT_EQ(dome::PositionText(INT_MIN), "(2147483648)");
  EXPECT_EQ(dome::PositionText(7), "7");
  EXPECT_EQ(dome::PositionColour(-5, text), RGB(255, 0, 0));
  EXPECT_EQ(dome::PositionColour(7, text), RGB(0, 0, 255));
  // A flat position is neither long nor short and keeps the caller's text colour. RGB(1, 2, 3)
  // matches none of the fixed colours, so a mix-up would show.
  EXPECT_EQ(dome::PositionColour(0, text), text);
  EXPECT_EQ(dome::ProfitColour(1234.5, text), RGB(0, 255, 0));
  EXPECT_EQ(dome::ProfitColour(-0.01, text), RGB(255, 0, 0));
  EXPECT_EQ(dome::ProfitColour(0, text), text);
}

TEST(DomeStatusBar, OnlyTheContractsLinesShowInTheirColours) {
  const COLORREF text = RGB(1, 2, 3);
  // A log entry names the contract as a word; corrections never show; a flagged one is brown.
  EXPECT_EQ(dome::LogLineColour("ESZ6", "Order for ESZ6 rejected", 'N', 0, text), text);
  // The same line as before with the fourth argument set to 1: the flag alone turns it brown.
  EXPECT_EQ(dome::LogLineColour("ESZ6", "Order for ESZ6 rejected", 'N', 1, text),
            RGB(196, 98, 0));
  // ESZ6X begins with ESZ6, so a plain substring search would wrongly accept this line.
  EXPECT_FALSE(dome::LogLineColour("ESZ6", "Order for ESZ6X rejected", 'N', 0, text));
  EXPECT_FALSE(dome::LogLineColour("ESZ6", "Order for ESZ6 rejected", 'C', 0, text));
  // An empty contract would be found in any text, so it has to be refused before the search. A
  // false result means the line is not shown.
  EXPECT_FALSE(dome::LogLineColour("", "Order for  rejected", 'N', 0, text));

  EXPECT_EQ(dome::OrderLineColour("ESZ6", "ESZ6", "Buy 1 ESZ6 open", 'N', text), text);
  EXPECT_FALSE(dome::OrderLineColour("ESZ6", "ESH7", "Buy 1 ESH7 open", 'N', text));
  // A matching contract is not enough: an order line with no text is left out too.
  EXPECT_FALSE(dome::OrderLineColour("ESZ6", "ESZ6", "", 'N', text));

  struct SCase {
    char side;
    char subType;
    COLORREF colour;
  };
  // The side picks the colour for subtype 'N'. An unknown side falls back to the plain text
  // colour, and so does a sell with subtype 'U'.
  const SCase cases[] = {{'B', 'N', RGB(0, 0, 255)},   {'M', 'N', RGB(0, 0, 255)},
                         {'T', 'N', RGB(128, 0, 128)}, {'S', 'N', RGB(255, 0, 0)},
                         {'X', 'N', text},             {'S', 'U', text}};
  for (const SCase& c : cases) {
    EXPECT_EQ(dome::TradeLineColour("ESZ6", "ESZ6", c.side, "Sold 1", c.subType, text), c.colour)
        << c.side << c.subType;
  }
  // Subtype 'C' hides the line altogether, which differs from returning the plain text colour.
  EXPECT_FALSE(dome::TradeLineColour("ESZ6", "ESZ6", 'S', "Sold 1", 'C', text));
}

TEST(DomeTitle, TheContractStandsWhereTheTraderWantsIt) {
  EXPECT_EQ(dome::TitleOf("ESZ6", "E-mini Dec 26", "Depth of Market", true), "[ESZ6] E-mini Dec 26");
  EXPECT_EQ(dome::TitleOf("ESZ6", "E-mini Dec 26", "Depth of Market", false),
            "E-mini Dec 26 [ESZ6]");
  // Without a description the window's general name fills in, and the contract loses its brackets.
  EXPECT_EQ(dome::TitleOf("ESZ6", "", "Depth of Market", true), "ESZ6 - Depth of Market");
}

}  // namespace
