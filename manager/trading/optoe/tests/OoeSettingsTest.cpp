// The options ticket's section: the comma lists read through their place tables, the colours and
// hot-key buttons in their text forms, and a whole section written and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "guilib/settings/SettingsSection.h"
#include "manager/trading/optoe/OoeSettings.h"
#include "testsupport/TempFolder.h"

namespace {

using optoe::SOoeSettings;

constexpr const char* kFile = ".\\$OrvLast.ini";

SOoeSettings ReadWith(const char* key, const char* value, bool hideHkButtons = false) {
  const CSettingsSection section(kFile, "OptionsOe-1");
  section.RemoveAll();
  section.SetText(key, value);
  SOoeSettings s;
  s.Read(kFile, "OptionsOe-1", hideHkButtons);
  return s;
}

TEST(OoeSettingsKeys, BarListsTurnOnWhatTheyNameAndOffWhatTheyLeaveOut) {
  CWorkFolder folder;
  const SOoeSettings untouched = ReadWith("OptionalBars", "");
  EXPECT_EQ(untouched.bars, SOoeSettings().bars) << "an empty list keeps the defaults";
  const SOoeSettings two = ReadWith("OptionalBars", "1,1");
  for (int bar = 0; bar < optoe::kBarCount; ++bar) {
    EXPECT_EQ(two.bars[bar], bar < 2) << bar;
  }
  // The desk-order bar waits for a desk order; the hot-key bar stays off where it may not show.
  const SOoeSettings all = ReadWith("OptionalBars", "1,1,1,1,1,1,1,1,1");
  EXPECT_FALSE(all.bars[optoe::kDeskOrderBar]);
  EXPECT_TRUE(all.bars[optoe::kHkButtonBar]);
  EXPECT_FALSE(ReadWith("OptionalBars", "1,1,1,1,1,1,1,1,1", true).bars[optoe::kHkButtonBar]);
}

TEST(OoeSettingsKeys, ExchangesAndHighlightsAreListedInTheFilesOrder) {
  CWorkFolder folder;
  // File order A B C I N X Q Z W T M H J E: only the 8th and 9th places on.
  const SOoeSettings s = ReadWith("Exchanges", "0,0,0,0,0,0,0,1,1");
  for (const char letter : std::string_view(optoe::kExchangeLetters)) {
    EXPECT_EQ(s.ExchangeOn(letter), letter == 'Z' || letter == 'W') << letter;
  }
  EXPECT_FALSE(s.ExchangeOn('Y'));
  // The second place is the fifth highlight, the third the second.
  const SOoeSettings h = ReadWith("LevelOneHilite", "0,1,0");
  const std::array<bool, 7> expected{false, false, false, false, true, false, false};
  EXPECT_EQ(h.levelOneHilite, expected);
  const bool places[7] = {true, false, false, true, false, false, true};
  EXPECT_EQ(optoe::FlagListText(places, std::array<int, 7>{0, 4, 1, 3, 2, 5, 6}.data(), 7),
            "1,0,0,1,0,0,1");
}

TEST(OoeSettingsKeys, ColoursButtonsAndGreeksReadTheirTextForms) {
  CWorkFolder folder;
  EXPECT_EQ(ReadWith("TextColor", "255").customColours[6], RGB(255, 0, 0));
  EXPECT_EQ(ReadWith("TextColor", "").customColours[6], RGB(0, 0, 0));
  EXPECT_EQ(ReadWith("Theme", "").customColours[6], RGB(230, 230, 230));
  // A shorter colour set changes its leading colours only.
  const SOoeSettings sets = ReadWith("DarkColors", "1,2");
  EXPECT_EQ(sets.colourSets[2][0], 1u);
  EXPECT_EQ(sets.colourSets[2][1], 2u);
  EXPECT_EQ(sets.colourSets[2][2], SOoeSettings().colourSets[2][2]);

  CString thirteen;
  for (int i = 1; i <= 13; ++i) {
    CString entry;
    entry.Format("~%d,%d,%d,", 100 + i, i, 2 * i);
    thirteen += entry;
  }
  const SOoeSettings buttons = ReadWith("HkButtons", thirteen.GetString());
  EXPECT_EQ(buttons.hkButtons[0].CommandId, 101);
  EXPECT_EQ(buttons.hkButtons[11].CommandId, 112);
  EXPECT_EQ(buttons.hkButtons[11].Text, 24u);
  EXPECT_EQ(buttons.hkButtonRows, 1);
  for (const SHkButton& empty : ReadWith("HkButtons", "").hkButtons) {
    EXPECT_EQ(empty.CommandId, 0);
  }

  EXPECT_EQ(ReadWith("Greeks", "").greeks, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ReadWith("Greeks", "8 0 2 1 3 4 5 6 7").greeks,
            (std::vector<int>{8, 0, 2, 1, 3, 4, 5}));
}

TEST(OoeSettingsKeys, ColumnListsReplaceTheDefaultsWhole) {
  CWorkFolder folder;
  const SOoeSettings untouched = ReadWith("Theme", "4");
  EXPECT_EQ(untouched.bidCols[2].ColumnId, optoe::kColQty);
  EXPECT_EQ(untouched.bidCols[2].Width, 50);
  EXPECT_EQ(untouched.bidCols[3].Width, 0) << "time is hidden until asked for";
  EXPECT_EQ(untouched.exchCols[4].Width, 50);
  EXPECT_EQ(untouched.exchCols[5].Width, 0);
  // A shorter saved list is not padded with the defaults' kinds.
  const CSettingsSection section(kFile, "OptionsOe-1");
  section.RemoveAll();
  section.SetText("AskCols", "3 1");
  section.SetText("AskWidths", "40 60");
  SOoeSettings s;
  s.Read(kFile, "OptionsOe-1", false);
  EXPECT_EQ(s.askCols[0].ColumnId, optoe::kColTime);
  EXPECT_EQ(s.askCols[0].Width, 40);
  EXPECT_EQ(s.askCols[1].ColumnId, optoe::kColPrice);
  EXPECT_EQ(s.askCols[1].Width, 60);
  EXPECT_EQ(s.askCols[2].ColumnId, -1);
  EXPECT_EQ(s.bidCols[2].ColumnId, optoe::kColQty) << "the other lists keep theirs";
}

TEST(OoeSettingsKeys, AWrittenSectionReadsBackAsItWas) {
  CWorkFolder folder;
  SOoeSettings s;
  s.bars = {false, true, true, true, false, true, true, false, false};
  s.exchanges.fill(false);
  s.exchanges[3] = true;  // W
  s.levelOneHilite = {false, true, false, true, false, true, false};
  s.specEcns = {"CBOE", "ISE"};
  s.theme = 7;
  s.customColours[6] = RGB(1, 2, 3);
  s.colourSets[8][5] = 12345;
  s.showSeconds = true;
  s.autosizeCols = false;
  s.under = 0;
  s.decimalText = "9";
  s.hkButtons[4] = SHkButton{2207, RGB(0, 128, 0), RGB(255, 255, 255)};
  s.hkButtonRows = 3;
  s.greeks = {8, 0, 1};
  s.bidCols[3].Width = 35;
  std::swap(s.exchCols[0], s.exchCols[5]);
  s.Write(kFile, "OptionsOe-2");

  SOoeSettings back;
  back.Read(kFile, "OptionsOe-2", false);
  EXPECT_EQ(back.bars, s.bars);
  EXPECT_EQ(back.exchanges, s.exchanges);
  EXPECT_EQ(back.levelOneHilite, s.levelOneHilite);
  EXPECT_EQ(back.specEcns, s.specEcns);
  EXPECT_EQ(back.theme, 7);
  EXPECT_EQ(back.customColours, s.customColours);
  EXPECT_EQ(back.colourSets, s.colourSets);
  EXPECT_TRUE(back.showSeconds);
  EXPECT_FALSE(back.autosizeCols);
  EXPECT_EQ(back.under, 0);
  EXPECT_EQ(back.decimalText, "9") << "the text is kept as entered";
  EXPECT_EQ(back.hkButtons, s.hkButtons);
  EXPECT_EQ(back.hkButtonRows, 3);
  EXPECT_EQ(back.greeks, s.greeks);
  auto same = [](const COrvColumn& a, const COrvColumn& b) {
    return a.ColumnId == b.ColumnId && a.Width == b.Width;
  };
  EXPECT_TRUE(std::equal(back.bidCols.begin(), back.bidCols.end(), s.bidCols.begin(), same));
  EXPECT_TRUE(std::equal(back.exchCols.begin(), back.exchCols.end(), s.exchCols.begin(), same));
  const CSettingsSection stored(kFile, "OptionsOe-2");
  EXPECT_EQ(stored.Text("Exchanges"), "0,0,0,0,0,0,0,0,1,0,0,0,0,0");
  EXPECT_EQ(stored.Text("OptionalBars"), "0,1,1,1,0,1,1,0,0");
}

}  // namespace
