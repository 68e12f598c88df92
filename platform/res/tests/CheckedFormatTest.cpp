/*
 * Pins down printf-style formatting that refuses a text whose conversions don't fit the values.
 * FormatChecked takes plain arguments, FormatCheckedValues takes tagged values and gives a reason,
 * and FormatTextMatches judges a text by its signature without values.
 */
#include <gtest/gtest.h>

#include "platform/res/CheckedFormat.h"

TEST(CheckedFormat, FormatsLikePrintfWhenConversionsFit) {
  CString out;
  ASSERT_TRUE(FormatChecked(out, "%s bought %d @ %.2f", CString("IBM"), 100, 12.5));
  EXPECT_EQ(out, "IBM bought 100 @ 12.50");
  ASSERT_TRUE(FormatChecked(out, "%ld|%5d|%-4s|%%|%c", 7, 42, "ab", 'Z'));
  EXPECT_EQ(out, "7|   42|ab  |%|Z");
  // Each star uses up an integer: 4 is the width for 9, and 1 is the precision for 2.25, an exact
  // tie that rounds to the even 2.2.
  ASSERT_TRUE(FormatChecked(out, "%*d|%.*f", 4, 9, 1, 2.25));
  EXPECT_EQ(out, "   9|2.2");
  ASSERT_TRUE(FormatChecked(out, "no conversions"));
  EXPECT_EQ(out, "no conversions");
}

TEST(CheckedFormat, UnsignedAndNarrowConversionsKeepTheCallersWidth) {
  CString out;
  // The int -1 is read as 32 bits, not widened to 64 first; %hd keeps the low 16 bits, 70000 -
  // 65536 = 4464.
  ASSERT_TRUE(FormatChecked(out, "%u %x %lld %hd", -1, -1, 1LL << 40, 70000));
  EXPECT_EQ(out, "4294967295 ffffffff 1099511627776 4464");
  ASSERT_TRUE(FormatChecked(out, "%I64d %lu", static_cast<long long>(-5),
                            static_cast<unsigned short>(65535)));
  EXPECT_EQ(out, "-5 65535");
}

TEST(CheckedFormat, MismatchedTextsAreRefusedAndLeaveTheOutputAlone) {
  struct Case {
    const char* format;
    const char* why;
  };
  CString out = "unchanged";
  const Case cases[] = {
      {"%s", "conversion 1 wants a text but gets an integer"},
      {"%d %d", "the text asks for more values than were given"},
      {"", "1 values given, the text uses 0"},
      {"%n", "%n is never allowed"},
      {"%f", "conversion 1 wants a floating number but gets an integer"},
      {"%5", "the text ends inside a conversion"},
      {"%w", "unknown conversion %w"},
  };
  for (const auto& c : cases) {
    // One integer is passed in each case, so the format alone decides the reason.
    FormatValue value;
    value.kind = FormatArgKind::Integer;
    value.integer = 5;
    value.integerBytes = 4;
    std::string result = "unchanged";
    std::string why;
    EXPECT_FALSE(FormatCheckedValues(result, c.format, &value, 1, &why)) << c.format;
    EXPECT_EQ(why, c.why) << c.format;
    EXPECT_EQ(result, "unchanged");
  }
  EXPECT_FALSE(FormatChecked(out, "%s", 3.5));
  EXPECT_EQ(out, "unchanged");
}

TEST(CheckedFormat, SignaturesDescribeWhatATextAsksFor) {
  EXPECT_TRUE(FormatTextMatches("Order %s of %d @ %.4f", "sdf"));
  EXPECT_TRUE(FormatTextMatches("100%% done", ""));
  EXPECT_TRUE(FormatTextMatches("%*d", "dd"));
  std::string why;
  // A blank in the signature counts, so "ds " differs from "ds".
  EXPECT_FALSE(FormatTextMatches("%d %s", "ds ", &why));
  EXPECT_FALSE(FormatTextMatches("%s %d", "ds", &why));
  EXPECT_EQ(why, "the text's conversions are \"sd\", expected \"ds\"");
}
