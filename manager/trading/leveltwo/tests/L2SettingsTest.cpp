// The level 2 window's order defaults: the ticket a position gives, the price text of a keyword
// and its increment, and the order-default keys read with bounds in the C locale.

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <utility>
#include <vector>

#include "manager/trading/leveltwo/L2Settings.h"

namespace {

TEST(L2OrderDefaults, APositionGivesItsSideAndQuantity) {
  struct Case {
    int position;
    bool closing;
    int toOpen, toClose, toInc;
    char side;
    bool hasQty;
    int qty;
  };
  const Case cases[] = {
      {0, false, 100, 100, -1, 'T', true, 100},    // flat: open, short unless the flat keyword buys
      {250, false, 100, 100, -1, 'B', true, 50},   // up to the next hundred
      {300, false, 100, 100, -1, 'B', true, 100},  // the next multiple above 300 is 400
      {300, false, 100, 100, 40, 'B', true, 40},   // a fixed increment
      {300, false, 0, 100, -1, 'B', false, 0},     // no multiple: the quantity stays empty
      {-200, true, 100, 50, -1, 'B', true, 100},   // half, as the station halves it
      {-200, true, 100, 25, -1, 'B', true, 50},    // a percentage
      {-200, true, 100, -300, -1, 'B', true, 300},  // |n| shares
      {200, true, 100, 100, -1, 'S', true, 200},   {-200, false, 100, 100, -1, 'T', true, 100},
  };
  for (const Case& c : cases) {
    SL2Settings settings;
    settings.qtyIsClose = c.closing;
    settings.qtyToOpen = c.toOpen;
    settings.qtyToClose = c.toClose;
    settings.qtyToInc = c.toInc;
    const SDefaultTicket ticket = DefaultTicket(settings, c.position, c.position / 2, false);
    EXPECT_EQ(ticket.side, c.side) << c.position << " " << c.toClose << " " << c.toInc;
    EXPECT_EQ(ticket.hasQty, c.hasQty) << c.position;
    if (c.hasQty) {
      EXPECT_EQ(ticket.qty, c.qty) << c.position << " " << c.toClose << " " << c.toInc;
    }
  }
  EXPECT_EQ(DefaultTicket(SL2Settings(), 0, 0, true).side, 'B');
}

TEST(L2OrderDefaults, TheLotSizeWinsOverTheRoundLotWhichWinsOverThePerSymbolQuantity) {
  struct Case {
    int perSymbol, roundLot, lotSize, qty;
  } const cases[] = {{0, 0, 0, 50},          {300, 0, 0, 300},   {300, 100, 0, 100},
                     {300, 100, 1000, 1000}, {0, 0, 1000, 1000}, {-5, -1, 0, 50}};
  for (const Case& c : cases) {
    SDefaultTicket ticket{'B', true, 50};
    ApplySymbolQuantities(ticket, c.perSymbol, c.roundLot, c.lotSize);
    EXPECT_EQ(ticket.qty, c.qty) << c.perSymbol << " " << c.roundLot << " " << c.lotSize;
  }
  // A position without a quantity of its own takes the symbol's.
  SDefaultTicket none{'B', false, 0};
  ApplySymbolQuantities(none, 0, 100, 0);
  EXPECT_TRUE(none.hasQty);
  EXPECT_EQ(none.qty, 100);
}

TEST(L2OrderDefaults, AKeywordShowsItsIncrementSignedWithoutTheLeadingZero) {
  EXPECT_EQ(DefaultPriceText("BID", 0.05), "BID + .05");
  EXPECT_EQ(DefaultPriceText("ASK", -1.5), "ASK - 1.5");
  EXPECT_EQ(DefaultPriceText("LAST", 0), "LAST");
}

TEST(L2OrderDefaults, TheDefaultKeysReadInTheCLocaleAndKeepWhatDoesNotRead) {
  // A user locale with a decimal comma changes nothing.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string kept = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  SL2Settings s;
  s.ReadDefPrices(" BID, ASK, LAST,0.050000,-1.500000,1,2,1");
  EXPECT_EQ(s.flatPrice, "BID");
  EXPECT_EQ(s.buyPrice, "ASK");
  EXPECT_EQ(s.sellPrice, "LAST");
  EXPECT_DOUBLE_EQ(s.buyInc, 0.05);
  EXPECT_DOUBLE_EQ(s.sellInc, -1.5);
  EXPECT_EQ(s.buyStp, 1);
  EXPECT_EQ(s.sellStp, 2);
  EXPECT_TRUE(s.priceAsNum);
  EXPECT_EQ(s.DefPricesText(), " BID, ASK, LAST,0.050000,-1.500000,1,2,1");
  std::setlocale(LC_NUMERIC, kept.c_str());

  // A keyword past 15 characters, or a number that is none, keeps the value before.
  s.ReadDefPrices(" ABCDEFGHIJKLMNOPQ, BID, ASK,x,0.25,0,0,0");
  EXPECT_EQ(s.flatPrice, "BID");
  EXPECT_EQ(s.buyPrice, "BID");
  EXPECT_DOUBLE_EQ(s.buyInc, 0.05);
  EXPECT_DOUBLE_EQ(s.sellInc, 0.25);

  s.ReadDefQuantities("200,50,-1,0");
  EXPECT_EQ(s.DefQuantitiesText(), "200,50,-1,0");
  s.ReadDefQuantities("300");
  EXPECT_EQ(s.DefQuantitiesText(), "300,50,-1,0") << "missing values stay";
}

}  // namespace

namespace {

TEST(L2MakerMaps, SpecialMakersAndMakerColoursReadTheirFormsAndWriteTheCurrentOne) {
  std::map<CString, std::vector<CString>> makers;
  EXPECT_TRUE(SL2Settings::ParseSpecEcns("ARCA, NSDQ", makers)) << "the older plain list";
  EXPECT_EQ(SL2Settings::SpecEcnsText(makers), "~*,ARCA,NSDQ,");
  EXPECT_FALSE(SL2Settings::ParseSpecEcns("~IBM,GSCO,NITE,~*,ARCA,", makers));
  EXPECT_EQ(makers["IBM"], (std::vector<CString>{"GSCO", "NITE"}));
  EXPECT_EQ(makers["*"], (std::vector<CString>{"ARCA"}));
  EXPECT_EQ(SL2Settings::SpecEcnsText(makers), "~*,ARCA,~IBM,GSCO,NITE,");
  SL2Settings settings;
  settings.specEcns = makers;
  EXPECT_TRUE(settings.IsSpecialMaker("IBM", "NITE"));
  EXPECT_TRUE(settings.IsSpecialMaker("MSFT", "ARCA")) << "every symbol's";
  EXPECT_FALSE(settings.IsSpecialMaker("MSFT", "NITE"));
  EXPECT_FALSE(SL2Settings::ParseSpecEcns("", makers));
  EXPECT_TRUE(makers.empty());

  auto colors = SL2Settings::ParseEcnColors("~ARCA,255,16777215,~NITE,65280,0,255,");
  EXPECT_EQ(colors["ARCA"], (std::pair<COLORREF, COLORREF>{RGB(255, 0, 0), RGB(255, 255, 255)}))
      << "red under white";
  EXPECT_EQ(colors["NITE"].second, RGB(255, 0, 0)) << "a further number replaces the text";
  EXPECT_EQ(SL2Settings::EcnColorsText(colors), "~ARCA,255,16777215,~NITE,65280,255,");
}

TEST(L2Look, EachThemeTakesItsColoursAndFlipSwapsThem) {
  struct Case {
    int theme;
    bool flip;
    COLORREF firstBack, firstText, gridBack, hiliteBack;
  } const cases[] = {
      {4, false, 6356991, 0, RGB(255, 255, 255), RGB(0, 0, 0)},       // Soft
      {11, false, 6356991, 0, RGB(255, 255, 255), RGB(0, 0, 0)},      // out of range: Soft
      {-1, false, 6356991, 0, RGB(255, 255, 255), RGB(0, 0, 0)},      // likewise
      {1, false, 65535, 0, RGB(255, 255, 255), RGB(0, 0, 0)},         // Classic
      {2, false, 32896, 16777215, RGB(0, 0, 0), RGB(180, 180, 180)},  // Dark
      {2, true, 16777215, 32896, RGB(255, 255, 255), RGB(180, 180, 180)},
      {3, false, RGB(48, 48, 0), RGB(255, 255, 0), RGB(0, 0, 0), RGB(180, 180, 180)},
      {5, false, 16777215, 0, RGB(255, 255, 255), RGB(0, 0, 0)},   // Fog
      {7, false, 11599871, 0, RGB(255, 255, 255), RGB(0, 0, 0)},   // Gold
      {10, false, 16777215, 0, RGB(255, 255, 255), RGB(0, 0, 0)},  // Storm
  };
  for (const Case& c : cases) {
    SL2Settings settings;
    settings.theme = c.theme;
    settings.flipColors = c.flip;
    const SL2Look look = ThemeLook(settings);
    EXPECT_EQ(look.back[0], c.firstBack) << c.theme << " " << c.flip;
    EXPECT_EQ(look.text[0], c.firstText) << c.theme << " " << c.flip;
    EXPECT_EQ(look.gridBack, c.gridBack) << c.theme << " " << c.flip;
    EXPECT_EQ(look.hiliteBack, c.hiliteBack) << c.theme;
  }
  // The custom theme: the six colours under one text colour; theme 3 ignores every stored one.
  SL2Settings custom;
  custom.theme = 0;
  custom.customColors = {1, 2, 3, 4, 5, 6};
  custom.textColor = RGB(255, 0, 0);
  const SL2Look look = ThemeLook(custom);
  EXPECT_EQ(look.back[5], 6u);
  for (const COLORREF text : look.text) EXPECT_EQ(text, RGB(255, 0, 0));
  custom.theme = 3;
  custom.themes[2].fill(7);
  EXPECT_EQ(ThemeLook(custom).back[5], RGB(48, 0, 48));
  EXPECT_EQ(ThemeLook(custom).text[4], RGB(0, 128, 255));
}

TEST(L2Look, FittedColumnsFillTheGridAndTheOneCrossingItsEdgeShrinks) {
  // Kind widths: blank, maker 40, image 9, price 60, size 30, time 50, name 40.
  const std::array<int, 7> kinds = {0, 40, 9, 60, 30, 50, 40};
  struct Case {
    std::vector<SL2FitColumn> columns;
    int client;
    std::vector<int> widths;
  } const cases[] = {
      // The last fitted column takes the rest; the blank kind and a stored 0 stay as they are.
      {{{0, 50, 0}, {1, 50, 5}, {2, 50, 5}, {3, 50, 5}, {4, 50, 5}, {5, 50, 5}, {6, 0, 0}},
       250,
       {0, 40, 9, 60, 30, 111, 0}},
      // Too narrow: the column crossing the edge shrinks by the excess, later ones get 0.
      {{{1, 50, 5}, {3, 50, 5}, {4, 50, 5}, {5, 50, 5}}, 120, {40, 60, 20, 0}},
      // Nothing to fit: column 0 takes the width.
      {{{0, 50, 0}, {-1, 50, 7}}, 100, {100, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitColumnWidths(c.columns, kinds, c.client), c.widths) << c.client;
  }
}

}  // namespace
