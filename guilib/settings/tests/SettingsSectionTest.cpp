/*
 * Checks the single values of a settings section (integers, colours, amounts and switches) and the
 * writes gathered for several files until a commit. One fixture uses a full path in a temporary
 * folder, the other a relative path in the work folder. Many tests compare the exact text of the
 * file as well as the value read back, so a change of the stored form fails here even when reading
 * still agrees with writing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/tests/WorkFolder.h"
#include "platform/profile/Profile.h"
#include "testsupport/TempFolder.h"

namespace {

class ProfileInt : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty path the file name would become "/Settings.ini", at the root of the disk.
    ASSERT_FALSE(m_folder.Path().empty());
    m_file = m_folder.Path() + "/Settings.ini";
  }

  CTempFolder m_folder{"orv-utility"};
  std::string m_file;
};

TEST_F(ProfileInt, WrittenIntegersReadBack) {
  const CSettingsSection window(m_file.c_str(), "Window");
  // The smallest int is written as a difference because 2147483648 does not fit an int; its
  // negation would have a wider type and the list's element type could not be deduced.
  for (int value : {0, 42, -17, 2147483647, -2147483647 - 1}) {
    ASSERT_TRUE(window.SetInt("Height", value)) << value;
    EXPECT_EQ(window.Int("Height", 5), value);
  }
  EXPECT_EQ(std::string(window.Text("Height")), "-2147483648");
}

TEST_F(ProfileInt, RefusedWriteReportsFailure) {
  // The folder in between is not created, so the file cannot be.
  const std::string missingFolder = m_folder.Path() + "/missing/Settings.ini";
  EXPECT_FALSE(CSettingsSection(missingFolder.c_str(), "Window").SetInt("Height", 1));
  // An equals sign ends the key in an ini line, so this key could not be read back under its own
  // name.
  EXPECT_FALSE(CSettingsSection(m_file.c_str(), "Window").SetInt("Bad=Key", 1));
}

constexpr const char* kValuesFile = ".\\$OrvTest.ini";

class ProfileValues : public WorkFolderTest {
 protected:
  const CSettingsSection s{kValuesFile, "S"};
};

TEST_F(ProfileValues, ColourTextsReadAsTheirNumbers) {
  // The default "1 1 1" would show if it filled any gap. "Short" gets 0 for its blue, "Empty" is
  // black rather than the default, "Wide" wraps to 0, 1 and 255, and "Junk" stops at its first
  // field.
  WriteText("$OrvTest.ini",
            "[S]\nFull=255 255 0\nShort=0 64\nEmpty=\nWide=256 257 -1\nJunk=x 1 2\n");
  EXPECT_EQ(s.Colour("Full", "1 1 1"), RGB(255, 255, 0));
  EXPECT_EQ(s.Colour("Short", "1 1 1"), RGB(0, 64, 0));
  EXPECT_EQ(s.Colour("Empty", "1 1 1"), RGB(0, 0, 0));
  EXPECT_EQ(s.Colour("Wide", "1 1 1"), RGB(0, 1, 255));
  EXPECT_EQ(s.Colour("Junk", "1 1 1"), RGB(0, 0, 0));
  EXPECT_EQ(s.Colour("Missing", "255 0"), RGB(255, 0, 0));
  EXPECT_EQ(s.Colour("Missing", RGB(0, 128, 0)), RGB(0, 128, 0));
}

TEST_F(ProfileValues, ColourRoundTripsAsThreeNumbers) {
  ASSERT_TRUE(s.SetColour("C", RGB(0, 64, 128)));
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[S]\nC=0 64 128\n");
  EXPECT_EQ(s.Colour("C", ""), RGB(0, 64, 128));
}

TEST_F(ProfileValues, TwoColoursInOneValue) {
  ASSERT_TRUE(s.SetColourPair("Pair", RGB(1, 2, 3), RGB(250, 0, 128)));
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[S]\nPair=1,2,3,250,0,128\n");
  COLORREF first = 0, second = 0;
  s.ColourPair("Pair", "", first, second);
  EXPECT_EQ(first, RGB(1, 2, 3));
  EXPECT_EQ(second, RGB(250, 0, 128));
  // Five numbers: the first three fill one colour, 0 and 9 start the other, and its missing blue
  // counts 0.
  s.ColourPair("Missing", "255,0,0,0,9", first, second);
  EXPECT_EQ(first, RGB(255, 0, 0));
  EXPECT_EQ(second, RGB(0, 9, 0));
  s.ColourPair("Missing", "1 2 3", first, second);
  EXPECT_EQ(first, RGB(1, 0, 0)) << "numbers must be joined by commas";
}

TEST_F(ProfileValues, AmountsUseAPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale call may overwrite the string it returned.
  const std::string saved = previous ? previous : "C";
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ASSERT_TRUE(s.SetAmount("Amount", 0.25));
  WriteText("$OrvTest.ini", ReadText("$OrvTest.ini") + "Comma=1,5\n");
  EXPECT_DOUBLE_EQ(s.Amount("Amount", 9), 0.25);
  // Reading stops at the comma and gives 1; a reader that followed the German locale would give
  // 1.5.
  EXPECT_DOUBLE_EQ(s.Amount("Comma", 9), 1.0);
  EXPECT_DOUBLE_EQ(s.Amount("Missing", 0.01), 0.01);
  // The locale belongs to the whole process, and the skip below leaves the function, so it is
  // restored first.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[S]\nAmount=0.25\nComma=1,5\n");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed; checked in the C locale only";
}

TEST_F(ProfileValues, AmountsAreNudgedAwayFromZeroButZeroStaysZero) {
  EXPECT_EQ(DoubleToString(0.1234567890049999, false), "0.123456789");
  EXPECT_EQ(DoubleToString(-2.5, false), "-2.5");
  EXPECT_EQ(DoubleToString(0, false), "0");
}

TEST_F(ProfileValues, SwitchIsOnWhenNotZero) {
  WriteText("$OrvTest.ini", "[S]\nOn=7\nOff=0\n");
  EXPECT_TRUE(s.Switch("On", false));
  EXPECT_FALSE(s.Switch("Off", true));
  EXPECT_TRUE(s.Switch("Missing", true));
}

TEST_F(ProfileValues, WritesGatheredTakeEachFileInOneRewriteAtCommit) {
  WriteText("$OrvTest.ini", "[S]\nKept=1\n");
  // SetWords turns the display word DIA back into DAY, while SetText stores it as given.
  SetSettingsKeywords({{"DAY", "DIA"}});
  CSettingsWrites writes;
  const CSettingsWrites::CSection first = writes.Section(kValuesFile, "S");
  first.SetInt("Mode", -3);
  first.SetText("Raw", "DIA");
  writes.Section(".\\$OrvOther.ini", "T").SetColour("Back", RGB(0, 64, 128));
  first.SetWords("Tif", "DIA");
  writes.Section(kValuesFile, "U").SetText("Layout", "a b");
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[S]\nKept=1\n") << "nothing is written before the commit";

  const unsigned long long before = GetProfileFileWriteCount();
  EXPECT_TRUE(writes.Commit());
  SetSettingsKeywords({});
  // Five values went to two files, and each file was rewritten once.
  EXPECT_EQ(GetProfileFileWriteCount() - before, 2U);
  EXPECT_EQ(ReadText("$OrvTest.ini"),
            "[S]\nKept=1\nMode=-3\nRaw=DIA\nTif=DAY\n\n[U]\nLayout=a b\n");
  EXPECT_EQ(ReadText("$OrvOther.ini"), "[T]\nBack=0 64 128\n");
}

TEST_F(ProfileValues, WritesRefusedByOneFileStillReachTheOthers) {
  CSettingsWrites writes;
  // The refused file comes first, so the value found in the second shows that the commit went on
  // after the failure.
  writes.Section(".\\missing\\$OrvTest.ini", "S").SetInt("Lost", 1);
  writes.Section(kValuesFile, "S").SetInt("Taken", 2);
  CString error;
  EXPECT_FALSE(writes.Commit(&error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(s.Int("Taken", 0), 2);
}

}  // namespace
