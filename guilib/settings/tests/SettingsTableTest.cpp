/*
 * Checks that a table of row descriptions moves a struct to and from a section of an ini file. A
 * sample struct and its key table give the row options something to act on, and each test reads,
 * writes or looks up through that one table. The fixture supplies a numbered window section and
 * the "Window-0" template section in the same file. Several tests seed the file as raw text, so
 * reading is checked apart from writing.
 */
#include <gtest/gtest.h>

#include "guilib/settings/SettingsTable.h"
#include "guilib/tests/WorkFolder.h"

namespace {

constexpr const char* kTableFile = ".\\$OrvTest.ini";

struct SSample {
  bool shown = true;
  bool pending = false;
  int count = 5;
  double step = 0.5;
  COLORREF back = RGB(1, 2, 3);
  // Differs from back's default, so a test can tell a colour taken over from back from this
  // member's own.
  COLORREF stopBack = RGB(9, 9, 9);
  CString account = "*";
  CString tif;
  CString symbol;
  int left = 0;
  int top = 0;
  bool linked = false;
  bool placed = false;
};

// Takes both numbers or neither: the scan fills a local copy, so a text such as "30" leaves left
// and top as they were.
void ParsePlace(const CString& text, SSample& s) {
  int place[2] = {s.left, s.top};
  if (ScanIntegers(text.Str(), ',', place, 2) == 2) {
    s.left = place[0];
    s.top = place[1];
  }
}

CString PlaceText(const SSample& s) {
  CString text;
  text.Format("%d,%d", s.left, s.top);
  return text;
}

using Key = SettingsRow<SSample>;
// Row order counts twice: rows are written in this order, and StopBack falls back on back, which
// has to be read first.
constexpr Key kSampleKeys[] = {
    {"Shown", &SSample::shown},
    Key("Pending", &SSample::pending).Mark(),
    {"Count", &SSample::count},
    {"Step", &SSample::step},
    {"Back", &SSample::back},
    Key("StopBack", &SSample::stopBack).Like(&SSample::back),
    Key("Account", &SSample::account).Room(3),
    Key("Tif", &SSample::tif).Words(),
    Key("Symbol", &SSample::symbol).KeepWhenEmpty(),
    {"Place", &ParsePlace, &PlaceText, "10,20"},
    Key("Linked", &SSample::linked).InstanceOnly(),
    Key("Placed", &SSample::placed).ReadOnly(),
};

class SettingsTables : public WorkFolderTest {
 protected:
  void TearDown() override {
    // The keyword list is set through a free function, not held by the fixture, so words left in
    // place would reach the next test.
    SetSettingsKeywords({});
    WorkFolderTest::TearDown();
  }
  const CSettingsSection window{kTableFile, "Window-1"};
  const CSettingsSection defaults{kTableFile, "Window-0"};
};

TEST_F(SettingsTables, MissingKeysKeepTheStructsValues) {
  SSample read;
  // Neither back's default nor stopBack's, so finding 7 7 7 in stopBack shows it came from the
  // value held in back.
  read.back = RGB(7, 7, 7);
  ReadSettings(window, kSampleKeys, read);
  EXPECT_TRUE(read.shown);
  EXPECT_EQ(read.count, 5);
  EXPECT_EQ(read.stopBack, RGB(7, 7, 7)) << "the stop colour follows the colour read before it";
  EXPECT_EQ(read.account, "*");
  // Unlike the plain rows, which leave the member alone when their key is missing, Place parses
  // its "10,20" over the 0,0 in the struct.
  EXPECT_EQ(read.left, 10) << "a packed row reads its default text";
  EXPECT_EQ(read.top, 20);
}

TEST_F(SettingsTables, EachRowReadsTheTextOfItsForm) {
  WriteText(
      "$OrvTest.ini",
      "[Window-1]\nShown=0\nPending=3\nCount=-12\nStep=1.25\nBack=4 5 6\nAccount=ab\xC3\xA9x\n"
      "Tif=DAY\nSymbol=IBM\nPlace=30,40\nLinked=1\nPlaced=1\n");
  // Each pair is the word in the file, then the word in the member: DAY reads as DIA, and DIA is
  // written back as DAY.
  SetSettingsKeywords({{"DAY", "DIA"}});
  SSample read;
  ReadSettings(window, kSampleKeys, read);
  EXPECT_FALSE(read.shown);
  EXPECT_TRUE(read.pending);
  EXPECT_EQ(read.count, -12);
  EXPECT_DOUBLE_EQ(read.step, 1.25);
  EXPECT_EQ(read.back, RGB(4, 5, 6));
  EXPECT_EQ(read.stopBack, RGB(4, 5, 6));
  EXPECT_EQ(read.account, "ab") << "three bytes hold a, b and half an e: the e stays out whole";
  EXPECT_EQ(read.tif, "DIA");
  EXPECT_EQ(read.symbol, "IBM");
  EXPECT_EQ(read.left, 30);
  EXPECT_EQ(read.top, 40);
  EXPECT_TRUE(read.linked);
  EXPECT_TRUE(read.placed);
}

TEST_F(SettingsTables, WrittenRowsReadBackAsTheyWere) {
  SetSettingsKeywords({{"DAY", "DIA"}});
  SSample written;
  written.shown = false;
  written.pending = true;
  written.count = 250;
  written.step = 0.05;
  written.back = RGB(0, 64, 128);
  written.stopBack = RGB(255, 0, 0);
  written.account = "A1";
  written.tif = "DIA";
  written.symbol = "MSFT";
  written.left = -5;
  written.top = 7;
  written.linked = true;
  written.placed = true;
  ASSERT_TRUE(WriteSettings(window, kSampleKeys, written));
  // The exact text fixes the row order and shows that Placed, though true in the struct, is not
  // written.
  EXPECT_EQ(ReadText("$OrvTest.ini"),
            "[Window-1]\nShown=0\nPending=1\nCount=250\nStep=0.05\nBack=0 64 128\n"
            "StopBack=255 0 0\nAccount=A1\nTif=DAY\nSymbol=MSFT\nPlace=-5,7\nLinked=1\n");
  SSample read;
  ReadSettings(window, kSampleKeys, read);
  EXPECT_EQ(WriteSettings(CSettingsSection(kTableFile, "Copy-1"), kSampleKeys, read), true);
  // The loop below walks the window's entries alone, so the equal counts are what would reveal an
  // extra key in the copy.
  EXPECT_EQ(CSettingsSection(kTableFile, "Copy-1").Entries().size(), window.Entries().size());
  for (const SettingsEntry& entry : window.Entries()) {
    EXPECT_EQ(CSettingsSection(kTableFile, "Copy-1").Text(entry.key), entry.value) << entry.key;
  }
}

TEST_F(SettingsTables, MarksEmptyTextsAndTemplateSectionsLeaveKeysOut) {
  WriteText("$OrvTest.ini", "[Window-1]\nPending=1\nSymbol=IBM\n[Window-0]\nLinked=1\n");
  SSample s;
  s.linked = false;
  ASSERT_TRUE(WriteSettings(window, kSampleKeys, s));
  EXPECT_FALSE(window.Has("Pending")) << "a mark that is off goes";
  EXPECT_EQ(window.Text("Symbol"), "IBM") << "an empty symbol leaves the stored one";
  EXPECT_FALSE(window.Has("Placed")) << "written by other code";
  // s.linked is false here while the file holds 1, so the 1 that remains shows the row was
  // skipped.
  ASSERT_TRUE(WriteSettings(defaults, kSampleKeys, s));
  EXPECT_EQ(defaults.Text("Linked"), "1") << "a template section keeps no window's own keys";
  s.linked = true;
  ReadSettings(defaults, kSampleKeys, s);
  EXPECT_TRUE(s.linked);
}

TEST_F(SettingsTables, OneMemberIsWrittenAlone) {
  SSample s;
  s.count = 42;
  EXPECT_TRUE(WriteSetting(window, kSampleKeys, &SSample::count, s));
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[Window-1]\nCount=42\n");
  // left is reached through the Place functions, so a search by member pointer finds no row for
  // it.
  EXPECT_EQ(FindSetting(SettingsTable<SSample>(kSampleKeys), &SSample::left), nullptr)
      << "a packed value has no row of its own member";
}

}  // namespace
