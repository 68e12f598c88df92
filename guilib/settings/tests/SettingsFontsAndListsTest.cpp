/*
 * Checks how a settings section stores fonts, integer lists and column layouts in an ini file. The
 * font tests start from raw ini text or a filled LOGFONT and read it back with a screen device
 * context, whose resolution links point sizes to pixel heights. The list tests share one section
 * object and compare the arrays read or the exact text of the file.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "guilib/tests/WorkFolder.h"
#include "platform/ui/draw/DC.h"

namespace {

// WriteText and ReadText take the bare file name and the sections take this path, so both must go
// on naming the same file.
constexpr const char* kListsFile = ".\\$OrvLast.ini";

// Compared member by member, since the bytes after the terminator of the face name may differ
// between equal fonts.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

class FontValues : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no font is read without a
    // device context.
    ASSERT_TRUE(screen.CreateIC());
  }
  CDC screen;  // 96 pixels per inch
};

TEST_F(FontValues, OneKeyFormGivesHeightFromPoints) {
  WriteText("$OrvLast.ini", "[W]\nItemsFont=Arial,9,1,0,0,0,0,0,0,0,0,0,0,0\n");
  LOGFONT font;
  ASSERT_TRUE(CSettingsSection(kListsFile, "W").Font(font, &screen, "Items"));
  EXPECT_STREQ(font.lfFaceName, "Arial");
  // 9 points at 96 pixels per inch are 9 * 96 / 72 = 12 pixels, negative because the height is
  // that of the characters, not the cell.
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 700);
}

TEST_F(FontValues, OldFormWinsAndWritingReplacesIt) {
  // Both forms are present and disagree on face, size and weight, so the values read show which
  // one was used.
  WriteText("$OrvLast.ini",
            "[W]\nFont=Arial,9,0,0,0,0,0,0,0,0,0,0,0,0\nFontName=Courier New\nFontSize=12\n"
            "FontBold=1\nFontItalic=1\nFontCharSet=256\nFontQuality=5\n");
  LOGFONT font;
  ASSERT_TRUE(CSettingsSection(kListsFile, "W").Font(font, &screen, ""));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 1);
  // 256 keeps only its low eight bits, which are 0.
  EXPECT_EQ(font.lfCharSet, 0);
  EXPECT_EQ(font.lfQuality, 5);
  CSettingsSection(kListsFile, "W").SetFont(font, &screen, "");
  // The separate keys are gone and the single key holds everything: height -16 is 12 points again,
  // weight 700 is the flag 1, and the quality is the thirteenth field.
  EXPECT_EQ(ReadText("$OrvLast.ini"), "[W]\nFont=Courier New,12,1,1,0,0,0,0,0,0,0,0,5,0\n");
  LOGFONT again;
  ASSERT_TRUE(CSettingsSection(kListsFile, "W").Font(again, &screen, ""));
  EXPECT_TRUE(SameFont(again, font));
}

TEST_F(FontValues, EveryFieldRoundTrips) {
  LOGFONT font;
  std::strcpy(font.lfFaceName, "Segoe UI");
  // 15 pixels are 11.25 points; rounded to 11 points they make 14.67 pixels, which rounds to 15
  // again.
  font.lfHeight = -15;
  font.lfWidth = 3;
  font.lfEscapement = 4;
  font.lfOrientation = 5;
  font.lfWeight = 700;
  font.lfItalic = 1;
  font.lfUnderline = 1;
  font.lfStrikeOut = 1;
  font.lfCharSet = 2;
  font.lfOutPrecision = 3;
  font.lfClipPrecision = 4;
  font.lfQuality = 5;
  font.lfPitchAndFamily = 34;
  CSettingsSection(kListsFile, "W").SetFont(font, &screen, "List");
  LOGFONT read;
  ASSERT_TRUE(CSettingsSection(kListsFile, "W").Font(read, &screen, "List"));
  EXPECT_TRUE(SameFont(read, font));
}

struct NotAFontCase {
  const char* name;
  const char* value;
};

// Each case becomes the value of the one-key form and must make the read return false.
class NotAFont : public FontValues, public ::testing::WithParamInterface<NotAFontCase> {};

TEST_P(NotAFont, IsRefused) {
  WriteText("$OrvLast.ini", std::string("[W]\nFont=") + GetParam().value + "\n");
  LOGFONT font;
  EXPECT_FALSE(CSettingsSection(kListsFile, "W").Font(font, &screen, ""));
}

// "Missing" has the key with nothing after the equals sign. The last three cases have all fourteen
// fields, so a count of fields alone would not refuse them. The case name becomes part of the test
// name, so it must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Values, NotAFont,
    ::testing::Values(NotAFontCase{"Missing", ""},
                      NotAFontCase{"ThirteenFields", "Arial,9,0,0,0,0,0,0,0,0,0,0,0"},
                      NotAFontCase{"ZeroSize", "Arial,0,0,0,0,0,0,0,0,0,0,0,0,0"},
                      NotAFontCase{"EmptyFace", ",9,0,0,0,0,0,0,0,0,0,0,0,0"},
                      NotAFontCase{"NotNumbers", "Arial,9,x,0,0,0,0,0,0,0,0,0,0,0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontValues, CellHeightAndMediumWeightDoNotComeBackAsWritten) {
  LOGFONT cell;
  std::strcpy(cell.lfFaceName, "Arial");
  // A positive height means the cell height, and what is written for it is refused when read.
  cell.lfHeight = 12;
  CSettingsSection(kListsFile, "A").SetFont(cell, &screen, "");
  LOGFONT read;
  EXPECT_FALSE(CSettingsSection(kListsFile, "A").Font(read, &screen, ""));

  LOGFONT medium;
  std::strcpy(medium.lfFaceName, "Arial");
  medium.lfHeight = -12;
  medium.lfWeight = 600;
  CSettingsSection(kListsFile, "B").SetFont(medium, &screen, "");
  ASSERT_TRUE(CSettingsSection(kListsFile, "B").Font(read, &screen, ""));
  // The weight is stored as a bold flag only, and 600 does not set it, so it comes back as normal
  // weight.
  EXPECT_EQ(read.lfWeight, 400);
}

TEST_F(FontValues, LongFaceNameIsCutBetweenCharacters) {
  // The face name has room for 31 bytes and a terminator. Forty letters are cut to 31; thirty
  // letters and a two-byte character make 32 bytes, so the whole character goes and 30 remain.
  WriteText("$OrvLast.ini", "[W]\nFont=" + std::string(40, 'F') + ",9,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                                "[U]\nFont=" + std::string(30, 'F') +
                                "\xC3\xA9,9,0,0,0,0,0,0,0,0,0,0,0,0\n");
  LOGFONT font;
  ASSERT_TRUE(CSettingsSection(kListsFile, "W").Font(font, &screen, ""));
  EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'F'));
  ASSERT_TRUE(CSettingsSection(kListsFile, "U").Font(font, &screen, ""));
  EXPECT_EQ(std::string(font.lfFaceName), std::string(30, 'F'));
}

class IntegerLists : public WorkFolderTest {
 protected:
  const CSettingsSection list{kListsFile, "W"};
};

TEST_F(IntegerLists, ReadStopsAtTheArrayOrTheLastPiece) {
  // Two blanks in a row make no empty piece, and "x" counts as 0 without ending the list. The
  // arrays start at -1 so that entries the read leaves alone can be told from a stored 0.
  WriteText("$OrvLast.ini", "[W]\nList=5  7 x 9\n");
  int three[3] = {-1, -1, -1};
  EXPECT_EQ(list.IntList("List", "", three, 3), 3);
  EXPECT_EQ(std::vector<int>(three, three + 3), (std::vector<int>{5, 7, 0}));
  int ten[10];
  std::fill(std::begin(ten), std::end(ten), -1);
  EXPECT_EQ(list.IntList("List", "", ten, 10), 4);
  EXPECT_EQ(std::vector<int>(ten, ten + 5), (std::vector<int>{5, 7, 0, 9, -1}));
  // The default text is split by the same rules when the key is missing.
  EXPECT_EQ(list.IntList("Missing", "1 2", ten, 10), 2);
  EXPECT_EQ(ten[1], 2);
}

TEST_F(IntegerLists, WritersLeaveOutWhatTheirRuleRefuses) {
  const int values[] = {4, -1, 6};
  list.SetIntList("All", values, 3);
  list.SetIntListNonNeg("NonNeg", values, 3);
  // A count of 0 still writes the key, with an empty value.
  list.SetIntList("Empty", values, 0);
  COrvColumn columns[3];
  columns[0] = {2, 80};
  columns[1] = {-1, 0};
  columns[2] = {5, 40};
  list.SetColumnIds("Cols", columns, 3);
  // With false the middle column (id -1, width 0) is left out; with true its 0 is written too.
  list.SetColumnWidths("Widths", columns, 3, false);
  list.SetColumnWidths("AllWidths", columns, 3, true);
  EXPECT_EQ(ReadText("$OrvLast.ini"),
            "[W]\nAll=4 -1 6\nNonNeg=4 6\nEmpty=\nCols=2 5\nWidths=80 40\nAllWidths=80 0 40\n");
}

TEST(OrvColumn, SetThenResetLeavesTheColumnUnset) {
  COrvColumn column;
  column.Set(3, 120);
  EXPECT_EQ(column.ColumnId, 3);
  EXPECT_EQ(column.Width, 120);
  column.Reset();
  EXPECT_EQ(column.ColumnId, -1);
  EXPECT_EQ(column.Width, -1);
}

TEST_F(IntegerLists, ColumnLayoutRoundTrips) {
  COrvColumn written[4] = {{3, 100}, {1, 55}, {7, 0}, {2, 20}};
  list.SetColumnIds("Columns", written, 4);
  // Ids and widths sit in two keys and are matched by position, so the 0 of column 7 has to be
  // written: without it the 20 of column 2 would move to column 7.
  list.SetColumnWidths("Widths", written, 4, true);
  COrvColumn read[6];
  EXPECT_EQ(list.ColumnIds("Columns", "", read, 6), 4);
  list.ColumnWidths("Widths", read, 6);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(read[i].ColumnId, written[i].ColumnId);
    EXPECT_EQ(read[i].Width, written[i].Width);
  }
  // Entries past the four stored ones stay unset, which is -1 in both members.
  EXPECT_EQ(read[4].ColumnId, -1);
  EXPECT_EQ(read[4].Width, -1);
}

}  // namespace
