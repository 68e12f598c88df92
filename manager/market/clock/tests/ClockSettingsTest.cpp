// The clock's section: its keys and defaults, the 24-hour rule of the user's time format, the
// font's size in points against its height, and the list font standing in for a missing font.

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/clock/ClockSettings.h"
#include "testsupport/TempFolder.h"

namespace {

// gtest builds a new fixture for each test, so each one starts with an empty folder. Section()
// gives a new object over the same file and section name, which is why a key written through one
// call can be read through the next.
class ClockSettings : public ::testing::Test {
 protected:
  CSettingsSection Section() const {
    return CSettingsSection(CString((m_dir.Path() + "/layout.ini").c_str()), "Clock-0");
  }
  CTempFolder m_dir;
};

TEST(ClockTimeFormat, UpperCaseHoursMeanTwentyFourHours) {
  const struct {
    const char* format;
    bool hours24;
  } cases[] = {{"HH:mm:ss", true},     {"h:mm:ss tt", false}, {"%H:%M:%S", true},
               {"%I:%M:%S %p", false}, {"%r", false},         {"%T", true}};
  for (const auto& c : cases) EXPECT_EQ(TimeFormatShows24Hours(c.format), c.hours24) << c.format;
}

TEST_F(ClockSettings, AnEmptySectionGivesTheDefaultsAndTheUsersHourForm) {
  for (const bool user24 : {true, false}) {
    const SClockSettings s = ReadClockSettings(Section(), user24);
    EXPECT_TRUE(s.digital);
    EXPECT_TRUE(s.showSeconds);
    EXPECT_EQ(s.hours24, user24) << "no 24Hour key: the user's time format decides";
    EXPECT_FALSE(s.serverTime);
    EXPECT_EQ(s.back, RGB(0, 0, 0));
    EXPECT_EQ(s.fore, RGB(0, 255, 0));
    EXPECT_EQ(s.faceName, "Microsoft Sans Serif");
    EXPECT_EQ(s.points, 36);
  }
  // A stored key wins over the user's format: the key says 12 hours, the user's format 24, and the
  // result is 12.
  Section().SetSwitch("24Hour", false);
  EXPECT_FALSE(ReadClockSettings(Section(), true).hours24);
}

TEST_F(ClockSettings, WrittenSettingsReadBackWholeAndTheOlderBarKeysGo) {
  const CSettingsSection section = Section();
  // Put in by hand so that WriteClockSettings has something to remove; without them the two Has
  // checks at the end would prove nothing.
  section.SetInt("ShowTitle", 0);
  section.SetInt("ShowStatus", 1);
  SClockSettings s;
  // The switches are set against their defaults, so a key that was not written would read back as
  // its default and fail the comparison.
  s.digital = false;
  s.showSeconds = false;
  s.hours24 = false;
  s.serverTime = true;
  s.back = RGB(1, 2, 3);
  s.fore = RGB(250, 251, 252);
  // Longer than a font record holds: the name is kept as the trader chose it.
  s.faceName = "A Very Long Font Face Name Beyond Thirty-One Bytes";
  s.points = 14;
  s.bold = true;
  s.italic = true;
  WriteClockSettings(section, s);
  const SClockSettings back = ReadClockSettings(section, true);
  EXPECT_EQ(back.digital, s.digital);
  EXPECT_EQ(back.showSeconds, s.showSeconds);
  EXPECT_EQ(back.hours24, s.hours24);
  EXPECT_EQ(back.serverTime, s.serverTime);
  EXPECT_EQ(back.back, s.back);
  EXPECT_EQ(back.fore, s.fore);
  EXPECT_EQ(back.faceName, s.faceName);
  EXPECT_EQ(back.points, 14);
  EXPECT_TRUE(back.bold && back.italic);
  // Red, green and blue in decimal, parted by spaces.
  EXPECT_EQ(section.Text("BackColor"), "1 2 3");
  EXPECT_FALSE(section.Has("ShowTitle"));
  EXPECT_FALSE(section.Has("ShowStatus"));

  // Colours as the profile reads them: an empty value is black, missing parts are 0.
  section.SetText("BackColor", "");
  section.SetText("ForeColor", "255");
  EXPECT_EQ(ReadClockSettings(section, true).back, RGB(0, 0, 0));
  EXPECT_EQ(ReadClockSettings(section, true).fore, RGB(255, 0, 0));
}

// The height is points times dpi over 72, made negative: 36 * 96 / 72 gives -48 and 12 * 120 / 72
// gives -20. A negative lfHeight asks for the height of the characters, without the internal
// leading.
TEST(ClockFont, PointsAndHeightsConvertBothWays) {
  const struct {
    int points, dpi, height;
  } cases[] = {{36, 96, -48}, {12, 96, -16}, {12, 120, -20}, {10, 72, -10}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClockFontHeight(c.points, c.dpi), c.height) << c.points << "@" << c.dpi;
    EXPECT_EQ(ClockFontPoints(c.height, c.dpi), c.points) << c.points << "@" << c.dpi;
  }
}

TEST(ClockFont, ANamedFontIsBuiltAndAMissingOneIsTheListFont) {
  LOGFONT list{};
  list.lfHeight = -11;
  std::snprintf(list.lfFaceName, sizeof list.lfFaceName, "%s", "List Face");
  SClockSettings s;
  s.bold = true;
  const LOGFONT named = ClockFont(s, 96, list);
  EXPECT_EQ(named.lfHeight, -48);
  EXPECT_EQ(named.lfWeight, 700);
  EXPECT_STREQ(named.lfFaceName, "Microsoft Sans Serif");

  // Either gap is enough, a name without a size or a size without a name, and then the list font
  // is taken whole, with its own height.
  for (const auto& [face, points] : {std::pair<const char*, int>{"Arial", 0}, {"", 20}}) {
    s.faceName = face;
    s.points = points;
    const LOGFONT font = ClockFont(s, 96, list);
    EXPECT_STREQ(font.lfFaceName, "List Face") << face << " " << points;
    EXPECT_EQ(font.lfHeight, -11);
  }

  // Saved back, the list font gives its own face and size.
  SClockSettings taken;
  // The default face name is cleared first, so the name found below can come only from the list
  // font.
  taken.faceName.Empty();
  TakeClockFont(taken, list, 96);
  EXPECT_EQ(taken.faceName, "List Face");
  // 11 pixels at 96 dpi are 11 * 72 / 96 = 8.25 points, kept as 8.
  EXPECT_EQ(taken.points, 8);
  EXPECT_FALSE(taken.bold);
}

}  // namespace
