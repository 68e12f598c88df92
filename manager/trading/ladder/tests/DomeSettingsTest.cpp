// What a ladder keeps in its section, read and written without a window.

#include <gtest/gtest.h>

#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/trading/ladder/DomeSettings.h"
#include "manager/trading/ladder/DomeSettingsDlg.h"
#include "testsupport/TempFolder.h"

namespace {

// A relative path, so the file depends on the current folder; the tests that use it create their
// CWorkFolder first.
constexpr const char* kLayout = ".\\$OrvLast.ini";

// Keys come back in the section's own order, so comparing the whole vector checks the order as
// well as the presence of each key.
std::vector<CString> KeysOf(const CSettingsSection& section) {
  std::vector<CString> keys;
  for (const SettingsEntry& entry : section.Entries()) keys.push_back(entry.key);
  return keys;
}

// Nothing has written the section, so loading it must leave the defaults as they were. The grid
// line colour is the value shown here to depend on the flag: 144 grey for true, 64 grey for false.
TEST(DomeSettings, DefaultsFollowTheDisplay) {
  CWorkFolder folder("dome-settings");
  SDomeSettings ladder = DomeSettingsDefaults(true);
  LoadDomeSettings(CSettingsSection(kLayout, "Dome-1"), ladder);
  EXPECT_EQ(ladder.gridLines, RGB(144, 144, 144));
  EXPECT_EQ(DomeSettingsDefaults(false).gridLines, RGB(64, 64, 64));
  std::vector<int> widths;
  for (const COrvColumn& column : ladder.ladderColumns) widths.push_back(column.Width);
  EXPECT_EQ(widths, (std::vector<int>{50, 40, 60, 40, 50, 40, 40}));
  EXPECT_EQ(ladder.theme, 4);
  EXPECT_EQ(ladder.themes[0][0], RGB(24, 24, 24)) << "the trader's own theme starts dark grey";
  EXPECT_EQ(ladder.themes[0][6], RGB(230, 230, 230));
  EXPECT_EQ(ladder.qty.picked, 5);
}

// Values are changed from the defaults, saved and read into a fresh set of defaults, so a key that
// is not written or not read shows up as a difference. The theme, for example, goes from 4 to 9
// and the pick from 5 to 2.
TEST(DomeSettings, EveryKeyRoundTripsInItsOrder) {
  CWorkFolder folder("dome-settings");
  SDomeSettings changed = DomeSettingsDefaults(true);
  changed.gridBack = RGB(1, 2, 3);
  changed.askText = RGB(4, 5, 6);
  changed.theme = 9;
  changed.thirdColor = RGB(7, 8, 9);
  changed.themes[5][2] = RGB(10, 11, 12);
  changed.hilite = {true, false, true, false, false};
  changed.oeBar = false;
  changed.showScroll = true;
  changed.tradeWavFile = "fill.wav";
  changed.qty.quantities = {7, 6, 5, 4, 3, 2};
  changed.qty.picked = 2;
  changed.hotKeyButtons[0] = {11000, RGB(255, 0, 0), RGB(255, 255, 255)};
  // A negative command must survive the trip through the text as well.
  changed.hotKeyButtons[11] = {-2, 0, 1};
  // Set takes the column id, then the width. The first place gets column 2 and the third gets
  // column 0, so the order is tested along with the widths.
  changed.ladderColumns[0].Set(2, 70);
  changed.ladderColumns[2].Set(0, 30);
  changed.askColumns[4].Set(4, 90);
  changed.defQty = 12;
  changed.treePath = "CME|Equity|ES";
  changed.symbol = "ESZ6";
  changed.hasFont = true;
  std::snprintf(changed.font.lfFaceName, sizeof changed.font.lfFaceName, "%s", "Courier New");
  changed.font.lfHeight = -16;
  changed.font.lfWeight = FW_BOLD;
  const CSettingsSection section(kLayout, "Dome-2");
  bool frameCalled = false;
  // The same section serves as both targets, so all keys land in one list. The callback writes
  // ControlBars, which the expected list has between Symbol and GridBack1; moving the callback
  // within the save would change the file's order.
  SaveDomeSettings(section, section, changed, [&] {
    frameCalled = true;
    section.SetText("ControlBars", "1,1,0,1");
  });
  EXPECT_TRUE(frameCalled);
  const std::vector<CString> keys = KeysOf(section);
  const std::vector<CString> expected = {
      "OeBar", "PosBar", "TradeSound", "BrokerCode", "BrokerName", "ShowHeader",
      "AutosizeCols", "ShowScroll", "ShowGrid", "TradeWavFile", "QtyButtons", "TreePath",
      "DefQty", "Symbol", "ControlBars", "GridBack1", "GridText", "GridLines", "GridLastBack",
      "GridLastText", "GridBidBack", "GridBidText", "GridAskBack", "GridAskText", "Theme",
      "FirstColor", "SecondColor", "ThirdColor", "FourthColor", "FifthColor", "SixthColor",
      "TextColor", "ClassicColors", "SoftColors", "DarkColors", "OceanColors", "StormColors",
      "FogColors", "CopperColors", "GoldColors", "LavaColors", "BboHilite", "HkButtons", "Font", "Cols",
      "Widths", "BidCols", "BidWidths", "AskCols", "AskWidths"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(section.Text("QtyButtons"), "7,6,5,4,3,2,2");
  // Colours are saved as decimal COLORREFs with red in the lowest byte: 65535 is RGB(255, 255, 0)
  // and 255 is pure red.
  EXPECT_EQ(section.Text("ClassicColors"), "65535,65280,16776960,255,16744448,12583104,0");

  SDomeSettings read = DomeSettingsDefaults(true);
  LoadDomeSettings(section, read);
  EXPECT_EQ(read.gridBack, changed.gridBack);
  EXPECT_EQ(read.askText, changed.askText);
  EXPECT_EQ(read.theme, 9);
  // The themes read back match only after TakeOwnTheme has run on a copy of the changed settings,
  // so the comparison has to take that step too.
  EXPECT_EQ(read.themes, [&] {
    SDomeSettings own = changed;
    own.TakeOwnTheme();
    return own.themes;
  }());
  EXPECT_EQ(read.hilite, changed.hilite);
  EXPECT_FALSE(read.oeBar);
  EXPECT_TRUE(read.showScroll);
  EXPECT_EQ(read.tradeWavFile, "fill.wav");
  EXPECT_EQ(read.qty.quantities, changed.qty.quantities);
  EXPECT_EQ(read.qty.picked, 2);
  EXPECT_EQ(read.hotKeyButtons, changed.hotKeyButtons);
  EXPECT_EQ(read.ladderColumns[0].ColumnId, 2);
  EXPECT_EQ(read.ladderColumns[0].Width, 70);
  EXPECT_EQ(read.askColumns[4].Width, 90);
  EXPECT_EQ(read.defQty, 12);
  EXPECT_EQ(read.treePath, changed.treePath);
  EXPECT_EQ(read.symbol, "ESZ6");
  EXPECT_TRUE(read.hasFont);
  EXPECT_STREQ(read.font.lfFaceName, "Courier New");
  EXPECT_EQ(read.font.lfHeight, -16);
  EXPECT_EQ(read.font.lfWeight, FW_BOLD);
}

// The save gets two different sections here. Quantity and hot-key buttons must stay out of the
// first, and the buttons must turn up in the second.
TEST(DomeSettings, TheDefaultsSectionKeepsNoWindowKeys) {
  CWorkFolder folder("dome-settings");
  SDomeSettings changed = DomeSettingsDefaults(true);
  changed.defQty = 12;
  changed.hotKeyButtons[0] = {11000, 1, 2};
  const CSettingsSection defaults(kLayout, "Dome-0");
  const CSettingsSection own(kLayout, "Dome-1");
  SaveDomeSettings(defaults, own, changed, nullptr);
  EXPECT_FALSE(defaults.Has("DefQty"));
  EXPECT_FALSE(defaults.Has("HkButtons"));
  EXPECT_TRUE(own.Has("HkButtons"));
  // Read back from the defaults, a window keeps its own quantity.
  own.SetInt("DefQty", 5);
  defaults.SetInt("DefQty", 9);
  SDomeSettings read = DomeSettingsDefaults(true);
  // Three different numbers, 5, 9 and 3, tell the possible sources apart: the 3 already in the
  // settings has to win.
  read.defQty = 3;
  LoadDomeSettings(defaults, read);
  EXPECT_EQ(read.defQty, 3);
}

TEST(DomeSettings, SavedTextsAreReadWithinTheirBounds) {
  std::array<SDomeHotKeyButton, 12> buttons{};
  // Filled with ones, so that a cleared record can be told from one that was never touched.
  buttons.fill({1, 1, 1});
  // Two good records, then one whose colour is not a colour: the rest are cleared.
  ParseHotKeyButtons("~11000,255,0,~-5,0,16777215,~3,99999999999,0,~4,0,0,", buttons);
  EXPECT_EQ(buttons[0], (SDomeHotKeyButton{11000, 255, 0}));
  EXPECT_EQ(buttons[1], (SDomeHotKeyButton{-5, 0, 16777215}));
  EXPECT_EQ(buttons[2], SDomeHotKeyButton{});
  EXPECT_EQ(buttons[3], SDomeHotKeyButton{});
  // 70000 does not fit the 16 bits of a command id. The good record left in the first place by the
  // earlier text must be cleared, not kept.
  ParseHotKeyButtons("~70000,0,0,", buttons);
  EXPECT_EQ(buttons[0], SDomeHotKeyButton{}) << "not a command id";

  // Thirteen records: the twelfth is the last read.
  CString many;
  // The array has twelve places, so a thirteenth record must not be stored past its end.
  for (int i = 1; i <= 13; ++i) {
    CString one;
    one.Format("~%d,0,0,", i);
    many += one;
  }
  ParseHotKeyButtons(many, buttons);
  EXPECT_EQ(buttons[11].command, 12);
  // Each of the first two records takes 7 characters, so 16 characters reach just into the third.
  EXPECT_EQ(FormatHotKeyButtons(buttons).Left(16), "~1,0,0,~2,0,0,~3");

  dome::SQtyChoices choices;
  dome::ParseQtyChoices("100,50,20,10,5,5,1", choices);
  EXPECT_EQ(choices.quantities, (std::array<int, 6>{100, 50, 20, 10, 5, 1}));
  EXPECT_EQ(choices.picked, 5);
  // Formatting puts the pick back in sixth place, ahead of the last quantity.
  EXPECT_EQ(FormatQtyChoices(choices), "100,50,20,10,5,5,1");
}

// Theme numbers and table numbers run separately: theme 2 uses table 3 and theme 4 uses table 2.
// Theme 3 has no table, shown by -1, and the unknown numbers 11 and -1 get the same answer as
// theme 4.
TEST(DomeSettingsDialog, ThemeNamesPickTheirNumbersAndTables) {
  struct SCase {
    int theme;
    UINT text;
    int table;
  };
  const SCase cases[] = {{0, 2692, 0}, {2, 3490, 3}, {3, 3491, -1}, {4, 3489, 2},
                         {10, 2685, 5}, {11, 3489, 2}, {-1, 3489, 2}};
  for (const SCase& c : cases) {
    EXPECT_EQ(dome::ThemeNameOf(c.theme).text, c.text) << c.theme;
    EXPECT_EQ(dome::ThemeNameOf(c.theme).table, c.table) << c.theme;
  }
}

// Widths are looked up by column id and not by place: column 2 comes first and takes widths[2],
// which is 60. Column 5 is switched off, so its 40 becomes 0, and column 6 is switched on with a
// width of 0, so it gets 50.
TEST(DomeSettingsDialog, ColumnsTakeTheListsOrderAndKeepTheirWidths) {
  // The price column dragged first, the own orders switched off, the last size switched on
  // though it had no width.
  const std::array<int, 7> widths = {50, 40, 60, 40, 50, 40, 0};
  const auto columns = dome::ColumnsFromList(
      {{2, true}, {0, true}, {1, true}, {3, true}, {4, true}, {5, false}, {6, true}}, widths);
  const int kinds[] = {2, 0, 1, 3, 4, 5, 6};
  const int expected[] = {60, 50, 40, 40, 50, 0, 50};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].ColumnId, kinds[i]) << i;
    EXPECT_EQ(columns[i].Width, expected[i]) << i;
  }
}

}  // namespace
