/*
 * Checks how stock watch settings pass between an ini file and SSwSettings: the defaults, a save
 * and reload, the highlight symbol list, the display precision and the shared section. The last
 * test opens a window and follows a stored setting through to its timers. Tests write their keys
 * before they load or open anything, since the values are picked up at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "manager/market/SwSettings.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "platform/profile/Profile.h"

namespace {

using StockWatchSettings = StockWatchTest;

// The leading ".\" matters to the profile calls: Windows looks for a bare file name in its own
// directory, not in the current one.
constexpr const char* kFile = ".\\$OrvLast.ini";

TEST_F(StockWatchSettings, DefaultsAndARoundTripOfEveryKey) {
  SSwSettings defaults;
  defaults.Load(kFile, "StockWatch-3");
  EXPECT_EQ(defaults.theme, 9);
  EXPECT_EQ(defaults.firstColor, RGB(0, 0, 64));
  EXPECT_EQ(defaults.negColor, RGB(255, 96, 96));
  EXPECT_TRUE(defaults.hiliteBidAsk);
  EXPECT_TRUE(defaults.hiliteAll);
  EXPECT_EQ(defaults.hiliteType, 3);
  EXPECT_EQ(defaults.sortInterval, -1);
  EXPECT_EQ(defaults.alertDuration, 5);
  // The eleven default columns show; the order is a permutation of all 62 ids.
  std::array<int, SSwSettings::kColumnSlots> sorted = defaults.columns;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < SSwSettings::kColumnSlots; ++i) EXPECT_EQ(sorted[i], i);
  EXPECT_EQ(defaults.columns[10], 14);
  EXPECT_EQ(defaults.columns[11], 10) << "the missing ids follow in ascending order";
  // A positive width marks a column that shows. Ids 0 to 9 and 14 must have one, while id 10, for
  // example, must come out at zero or less.
  for (int id = 0; id < SSwSettings::kDataColumns; ++id) {
    EXPECT_EQ(defaults.widths[id] > 0, id <= 9 || id == 14) << id;
  }

  SSwSettings changed;
  changed.gridColor = RGB(1, 2, 3);
  changed.hiliteOpenBuy = changed.hiliteOpenSell = true;
  changed.hiliteAll = false;
  changed.hiliteSymbols = {"IBM", "BRK.B"};
  changed.localPrecision = "4";
  changed.stockFile = "lists/tech.lst";
  changed.sortInterval = 4;
  // Ids 0 and 7 trade places, so the order still names each id once, as the default order does.
  changed.columns[0] = 7;
  changed.columns[7] = 0;
  changed.widths[7] = 123;
  changed.Save(kFile, "StockWatch-3");
  // A fresh object starts from the defaults, so a key that Save missed shows up as a default here
  // instead of passing unnoticed.
  SSwSettings read;
  read.Load(kFile, "StockWatch-3");
  EXPECT_EQ(read.gridColor, RGB(1, 2, 3));
  EXPECT_TRUE(read.hiliteOpenBuy && read.hiliteOpenSell);
  EXPECT_EQ(read.hiliteSymbols, changed.hiliteSymbols);
  EXPECT_EQ(read.localPrecision, "4");
  EXPECT_EQ(read.stockFile, "lists/tech.lst");
  EXPECT_EQ(read.sortInterval, 4);
  EXPECT_EQ(read.columns, changed.columns);
  EXPECT_EQ(read.widths[7], 123);
}

TEST_F(StockWatchSettings, HiliteSymbolsAreTakenUpToTheirCommas) {
  // A name counts once its comma is read: "A,B" yields A alone. In ",A," the empty first name
  // leaves the set empty, A included.
  const struct {
    const char* text;
    std::set<CString> symbols;
  } cases[] = {{"A,B,", {"A", "B"}}, {"A,B", {"A"}}, {",A,", {}}, {"", {}}};
  for (const auto& c : cases)
    EXPECT_EQ(SSwSettings::ParseHiliteSymbols(c.text), c.symbols) << c.text;
  // A long list is read whole.
  CString text;
  // An entry such as "SYM0000," has 8 characters, so 1000 of them make 8000, well past the 4096
  // asserted below.
  for (int i = 0; i < 1000; ++i) text.AppendFormat("SYM%04d,", i);
  ASSERT_GT(text.GetLength(), 4096);
  WritePrivateProfileString("StockWatch-4", "HiliteAll", "0", kFile);
  WritePrivateProfileString("StockWatch-4", "HiliteSyms", text, kFile);
  SSwSettings read;
  read.Load(kFile, "StockWatch-4");
  EXPECT_EQ(read.hiliteSymbols.size(), 1000u);
}

TEST_F(StockWatchSettings, TheDisplayPrecisionComesFromLocalPrecOrTheProgram) {
  // A local value from 2 up replaces the program's 3 and is capped at 6, so "9" gives 6. Empty
  // text, "1" and "x" fall back to 3.
  const struct {
    const char* local;
    int precision;
  } cases[] = {{"", 3}, {"1", 3}, {"2", 2}, {"5", 5}, {"9", 6}, {"x", 3}};
  for (const auto& c : cases) {
    SSwSettings s;
    s.localPrecision = c.local;
    EXPECT_EQ(s.DisplayPrecision(3), c.precision) << c.local;
  }
}

TEST_F(StockWatchSettings, TheSharedSectionOverwritesOnlyWhatItHolds) {
  WritePrivateProfileString(SSwSettings::kSharedSection, "GridColor", "9 9 9",
                            CAppSettings::kDefaultsFile);
  SSwSettings s;
  // Set to a value the section does not hold, so a load that reset missing keys to defaults would
  // fail the check below.
  s.theme = 4;
  s.LoadShared(CAppSettings::kDefaultsFile);
  EXPECT_EQ(s.gridColor, RGB(9, 9, 9));
  EXPECT_EQ(s.theme, 4);
}

TEST_F(StockWatchSettings, AWindowTakesItsBarsAndSortIntervalFromItsSection) {
  const CString file = m_global->GetLayoutFileName();
  WritePrivateProfileString("StockWatch-0", "ControlBars", "0,1,0,1,0", file);
  WritePrivateProfileString("StockWatch-0", "SortInterval", "4", file);
  OpenWindow();
  EXPECT_FALSE(m_frame->IsHeaderShown());
  // The stored sort interval of 4 adds the 30 second timer. An interval of -1 takes it away again
  // once ApplySortInterval runs.
  EXPECT_EQ(m_frame->GetPeriodicFlags(), CBaseFrame::kTimer1s | CBaseFrame::kTimer30s);
  m_view->Settings().sortInterval = -1;
  m_frame->ApplySortInterval();
  EXPECT_EQ(m_frame->GetPeriodicFlags(), CBaseFrame::kTimer1s);
}

}  // namespace
