// The chain window's look as its layout section keeps it: defaults, key order, the accent colour
// and the texts of the expiry and strike counts.

#include <gtest/gtest.h>

#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/chain/ChainModel.h"
#include "manager/market/chain/ChainSettings.h"
#include "testsupport/TempFolder.h"

namespace {

class ChainSettings : public ::testing::Test {
 protected:
  CTempFolder folder{"orv-chain-settings"};
  CSettingsSection section{(folder.Path() + "/layout.ini").c_str(), "OptionsChain-1"};
};

TEST_F(ChainSettings, AnEmptySectionGivesADarkGridOpeningOneExpiryOfFiveStrikes) {
  SChainLook look;
  // The section holds no Strikes key, so the 9 set here has to survive the read, while the other
  // fields checked below come out at the values of an empty section.
  look.strikes = 9;  // a value of its own must give way to the section's, or stay when missing
  ReadChainLook(section, look);
  EXPECT_EQ(look.second, RGB(24, 24, 24));
  EXPECT_EQ(look.first, RGB(0, 0, 0));
  EXPECT_EQ(look.text, RGB(230, 230, 230));
  EXPECT_TRUE(look.gridLines);
  EXPECT_TRUE(look.hiliteBidAsk);
  EXPECT_EQ(look.hilite, 3);
  EXPECT_EQ(look.expanded, 1);
  EXPECT_EQ(look.strikes, 9);
  EXPECT_EQ(look.doubleClick, 3);
  EXPECT_DOUBLE_EQ(look.spotDelta, 0.03);
}

TEST_F(ChainSettings, KeysAreWrittenInTheirOrderAndReadBack) {
  // These two older keys are planted so that the exact key list below also proves that writing a
  // look removes them.
  section.SetText("ChainCols", "0 1 2");
  section.SetText("ChainWidths", "50 50 50");
  SChainLook look;
  look.text = RGB(0, 0, 0);
  look.strikes = -1;
  look.spotDelta = 0.25;
  look.finiteHilite = true;
  look.hiliteDuration = 4;
  WriteChainLook(section, look);
  // The comparison covers order as well as content, so a new, renamed or moved key in the writer
  // has to be matched here.
  const std::vector<CString> expected = {
      "FirstColor",   "SecondColor",  "GridColor",    "TextColor",    "DescBack",
      "DescText",     "PosColor",     "NegColor",     "InTheMoneyColor", "GridLines",
      "ShowInTheMoney", "HiliteLast", "HiliteBidAsk", "Hilite",       "HiliteDuration",
      "FiniteHilite", "DoubleClkAct", "SpotDelta",    "Expanded",     "Strikes",
      "ShowZeroBids", "SortTabs",     "SymRoot",      "MiniOptions",  "JumboOptions"};
  EXPECT_EQ(section.KeyNames(), expected) << "the older column keys are gone";
  EXPECT_EQ(section.Text("TextColor"), "0 0 0");
  // The section keeps the bare number -1; the word for all belongs to ChainCountText and is not
  // stored.
  EXPECT_EQ(section.Text("Strikes"), "-1");
  // Reading into a fresh look makes sure the values come from the section and not from the struct
  // that was written.
  SChainLook read;
  ReadChainLook(section, read);
  EXPECT_EQ(read.text, RGB(0, 0, 0));
  EXPECT_EQ(read.strikes, -1);
  EXPECT_DOUBLE_EQ(read.spotDelta, 0.25);
  EXPECT_TRUE(read.finiteHilite);
  EXPECT_EQ(read.hiliteDuration, 4);
}

TEST(ChainLook, TheAccentIsBlueOnBlackTextAndTheModelTakesItsShare) {
  EXPECT_EQ(ChainAccentColour(RGB(0, 0, 0)), RGB(0, 0, 255));
  // Only exact black text takes the pure blue: one step of red away from it already gives the
  // lighter accent.
  EXPECT_EQ(ChainAccentColour(RGB(1, 0, 0)), RGB(88, 184, 254));
  SChainLook look;
  look.text = RGB(0, 0, 0);
  look.strikes = 2;
  look.hilite = 1;
  look.miniOptions = false;
  SChainSettings settings;
  SChainPalette palette;
  // One look is split between two targets: counts and switches go to the settings, while the
  // palette's accent is worked out from the text colour, black here and therefore blue.
  ApplyChainLook(look, settings, palette);
  EXPECT_EQ(settings.strikes, 2);
  EXPECT_EQ(settings.hiliteStyle, 1);
  EXPECT_FALSE(settings.miniOptions);
  EXPECT_EQ(palette.accent, RGB(0, 0, 255));
}

TEST(ChainLook, CountsReadAsTheWordForAllOrTheirLeadingNumber) {
  const CString all = "All";
  const struct {
    // Leading blanks are skipped and reading stops after the digits, so " 12 strikes" gives 12;
    // text without a number gives 0, and -1 stands for all.
    const char* text;
    int count;
  } cases[] = {{"All", -1}, {"5", 5}, {" 12 strikes", 12}, {"", 0}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(ChainCountOf(c.text, all), c.count) << c.text;
  EXPECT_EQ(ChainCountText(-1, all), "All");
  EXPECT_EQ(ChainCountText(7, all), "7");
}

TEST(ChainLook, ColumnsLeftOutGetNoWidthAndNewOnesFifty) {
  std::vector<COrvColumn> columns(3);
  columns[0].Set(4, 64);
  columns[1].Set(5, 0);
  columns[2].Set(6, 70);
  // The flags match the columns by position. The third column's 70 is overwritten with 0, so its
  // old width is not kept for a later showing.
  const int shown[] = {1, 1, 0};
  ApplyColumnChoices(columns, shown);
  EXPECT_EQ(columns[0].Width, 64) << "kept";
  EXPECT_EQ(columns[1].Width, 50) << "newly shown";
  EXPECT_EQ(columns[2].Width, 0) << "left out";
  EXPECT_EQ(columns[2].ColumnId, 6) << "still listed";
}

}  // namespace
