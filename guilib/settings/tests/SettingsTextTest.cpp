/*
 * Checks the helpers that shorten text without splitting a UTF-8 character and those that scan
 * separated numbers into a fixed array.
 */
#include <gtest/gtest.h>

#include "guilib/settings/SettingsText.h"

namespace {

TEST(SettingsTexts, CutsNeverSplitACharacter) {
  // The literal is in two pieces because c and d are hex digits and would otherwise be read as
  // part of the \xA9 escape.
  const CString text =
      "ab\xC3\xA9"
      "cd";  // a, b, e acute (two bytes), c, d
  EXPECT_EQ(CutToChars(text, 3), "ab\xC3\xA9");
  EXPECT_EQ(CutToChars(text, 0), text);
  EXPECT_EQ(CutToBytes(text, 3), "ab") << "the third byte would split the e";
  EXPECT_EQ(CutToBytes(text, 4), "ab\xC3\xA9");
  EXPECT_EQ(CutToBytes(text, 10), text);
  EXPECT_EQ(CutToBytes(text, 0), text);
}

TEST(SettingsTexts, NumberListsScanAsTheCLibraryWould) {
  int numbers[4] = {-1, -1, -1, -1};
  EXPECT_EQ(ScanIntegers(" 4,  5,x,6", ',', numbers, 4), 2);
  EXPECT_EQ(numbers[1], 5);
  EXPECT_EQ(numbers[2], -1) << "the first field that is no number ends the scan";
  EXPECT_EQ(ScanIntegers("1 2  3 4 5", ' ', numbers, 4), 4);
  // Too large for an int, so the field still counts as scanned and the value stops at the int
  // maximum.
  EXPECT_EQ(ScanIntegers("99999999999", ' ', numbers, 1), 1);
  EXPECT_EQ(numbers[0], 2147483647);
  double amounts[2] = {0, 0};
  EXPECT_EQ(ScanAmounts("0.5 ,1", ',', amounts, 2), 1) << "the separator follows the number";
  EXPECT_DOUBLE_EQ(amounts[0], 0.5);
}

}  // namespace
