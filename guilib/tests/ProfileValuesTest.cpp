/*
 * Writes a small ini file in a work folder and checks how colours, amounts and switches are read
 * from it and written back. The default passed with a key usually differs from the expected value,
 * so a lookup that wrongly fell back would show.
 */
#include <clocale>

#include "guilib/ProfileValues.h"
#include "guilib/tests/WorkFolder.h"

namespace {

constexpr const char* kFile = ".\\$OrvTest.ini";

class ProfileValues : public WorkFolderTest {};

TEST_F(ProfileValues, ColourTextsReadAsTheirNumbers) {
  WriteText("$OrvTest.ini",
            "[S]\nFull=255 255 0\nShort=0 64\nEmpty=\nWide=256 257 -1\nJunk=x 1 2\n");
  // A key that exists beats the default even when it is empty or unreadable. Absent numbers count
  // as 0, each number keeps its low eight bits (256 gives 0, 257 gives 1, -1 gives 255), and
  // reading stops at the first word that is not a number.
  EXPECT_EQ(GetPrivateProfileColor("S", "Full", "1 1 1", kFile), RGB(255, 255, 0));
  EXPECT_EQ(GetPrivateProfileColor("S", "Short", "1 1 1", kFile), RGB(0, 64, 0));
  EXPECT_EQ(GetPrivateProfileColor("S", "Empty", "1 1 1", kFile), RGB(0, 0, 0));
  EXPECT_EQ(GetPrivateProfileColor("S", "Wide", "1 1 1", kFile), RGB(0, 1, 255));
  EXPECT_EQ(GetPrivateProfileColor("S", "Junk", "1 1 1", kFile), RGB(0, 0, 0));
  EXPECT_EQ(GetPrivateProfileColor("S", "Missing", "255 0", kFile), RGB(255, 0, 0));
  EXPECT_EQ(GetPrivateProfileColor("S", "Missing", RGB(0, 128, 0), kFile), RGB(0, 128, 0));
}

TEST_F(ProfileValues, ColourRoundTripsAsThreeNumbers) {
  ASSERT_TRUE(WritePrivateProfileColor("S", "C", RGB(0, 64, 128), kFile));
  EXPECT_EQ(ReadText("$OrvTest.ini"), "[S]\nC=0 64 128\n");
  EXPECT_EQ(GetPrivateProfileColor("S", "C", "", kFile), RGB(0, 64, 128));
}

TEST_F(ProfileValues, AmountsUseAPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because the next setlocale call may overwrite the string returned here.
  const std::string saved = previous ? previous : "C";
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ASSERT_TRUE(WritePrivateProfileDouble("S", "Amount", 0.25, kFile));
  WriteText("$OrvTest.ini", ReadText("$OrvTest.ini") + "Comma=1,5\n");
  EXPECT_DOUBLE_EQ(GetPrivateProfileDouble("S", "Amount", 9, kFile), 0.25);
  // The comma ends the number, so 1,5 reads as 1.
  EXPECT_DOUBLE_EQ(GetPrivateProfileDouble("S", "Comma", 9, kFile), 1.0);
  EXPECT_DOUBLE_EQ(GetPrivateProfileDouble("S", "Missing", 0.01, kFile), 0.01);
  // Restored before the skip below, which leaves the test at once.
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
  // For the two stored keys the default is the opposite of the stored switch, so falling back to
  // it would show.
  EXPECT_TRUE(GetPrivateProfileBool("S", "On", 0, kFile));
  EXPECT_FALSE(GetPrivateProfileBool("S", "Off", 1, kFile));
  EXPECT_TRUE(GetPrivateProfileBool("S", "Missing", 1, kFile));
}

}  // namespace
