/*
 * Tests number formatting and parsing that must give the same result under any process locale, and
 * the separate step that puts the user's separators into finished text. Both the locale and the
 * display separators are process-wide state, so the tests that change them set the defaults again
 * before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <thread>

#include "platform/base/Numbers.h"
#include "platform/base/String.h"

namespace {

// Sets a comma-decimal locale for the whole process when the machine has one; tests that need
// it are skipped otherwise.
class CommaLocale {
 public:
  CommaLocale() {
    // Locale names differ between systems. setlocale returns null for one that is not installed
    // and changes nothing, so the first name that works is kept.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name)) {
        m_active = true;
        break;
      }
    }
  }
  // Runs on a skip or a failed ASSERT too, so the comma cannot leak into later tests.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool Active() const { return m_active; }

 private:
  bool m_active = false;
};

}  // namespace

TEST(LocaleFreeNumbers, FormattingIgnoresProcessLocale) {
  CommaLocale de;
  if (!de.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  char native[32];
  // The control: unless the C library itself prints a comma here, the checks below would prove
  // nothing.
  std::snprintf(native, sizeof native, "%.2f", 1.5);
  ASSERT_STREQ(native, "1,50") << "the locale should really be in force";

  EXPECT_EQ(FormatC("%d|%ld|%u|%c", -5, 123456789L, 4000000000u, 'X'), "-5|123456789|4000000000|X");
  EXPECT_EQ(FormatC("%.6g|%.10lg|%.4lf|%06d", 0.125, 1234.5678, 3.14159, 42),
            "0.125|1234.5678|3.1416|000042");
  CString s;
  s.Format("%.4lf", 2.5);
  EXPECT_EQ(s, "2.5000");
  EXPECT_DOUBLE_EQ(OrvAtof("3.75"), 3.75);
  // A worker thread gets the same answers.
  std::string fromThread;
  std::thread([&] { fromThread = FormatC("%.3f", 0.5); }).join();
  EXPECT_EQ(fromThread, "0.500");
}

TEST(LocaleFreeNumbers, ParsingHasAtoiSemantics) {
  struct Case {
    const char* text;
    long long value;
    std::size_t used;
  };
  // `used` counts leading blanks and the sign, so "  -17xyz" uses 5. Without digits it is 0, even
  // when blanks or a sign were passed over, as in " - 3".
  for (const Case& c : {Case{"42", 42, 2}, Case{"  -17xyz", -17, 5}, Case{"+8", 8, 2},
                        Case{"abc", 0, 0}, Case{"", 0, 0}, Case{" - 3", 0, 0}}) {
    // No case expects 99, so a count that was never written shows up.
    std::size_t used = 99;
    EXPECT_EQ(OrvStrtoll(c.text, 10, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  // Values beyond int stop at its limits instead of wrapping.
  EXPECT_EQ(OrvAtoi("99999999999"), 2147483647);
  EXPECT_EQ(OrvAtoi("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(OrvStrtoll("ff", 16), 255);
  EXPECT_DOUBLE_EQ(OrvAtof(" 1.25e2junk"), 125.0);
  // The comma ends the number even for a user who writes decimals with it.
  EXPECT_DOUBLE_EQ(OrvAtof("1,5"), 1.0);
  EXPECT_DOUBLE_EQ(OrvAtof("x"), 0.0);
}

TEST(DisplaySeparatorsTest, GroupsThousandsWithTheUsersCharacters) {
  SetDisplaySeparators({',', '.'});
  EXPECT_EQ(ApplyDisplaySeparators("-1234567.25"), "-1.234.567,25");
  EXPECT_EQ(ApplyDisplaySeparators("999"), "999");
  // False turns grouping off, so no thousands sign is added.
  EXPECT_EQ(ApplyDisplaySeparators("1000", false), "1000");
  SetDisplaySeparators({});
  EXPECT_EQ(ApplyDisplaySeparators("1000.5"), "1,000.5");
}

TEST(DisplaySeparatorsTest, LocaleTextsGiveTwoDistinctOneByteSigns) {
  struct Case {
    const char* radix;
    const char* grouping;
    // The results are single chars, so a grouping sign of several bytes has to be replaced by one
    // byte. When there is no known substitute, it becomes whichever of ',' and '.' the radix does
    // not use.
    char decimal;
    char thousands;
  } cases[] = {
      {".", ",", '.', ','},              // en_US
      {",", ".", ',', '.'},              // de_DE
      {",", "\xE2\x80\xAF", ',', ' '},   // fr_FR: narrow no-break space
      {",", "\xC2\xA0", ',', ' '},       // no-break space
      {".", "\xE2\x80\x99", '.', '\''},  // right single quotation mark
      {".", "", '.', ','},               // C: no grouping sign of its own
      {",", "", ',', '.'},               // the default grouping sign would be the radix
      {",", "\xE2\x88\x99", ',', '.'},   // an unknown wide sign likewise
      {nullptr, nullptr, '.', ','},
  };
  for (const Case& c : cases) {
    const DisplaySeparators s = SeparatorsFromLocaleTexts(c.radix, c.grouping);
    EXPECT_EQ(s.decimal, c.decimal) << (c.grouping ? c.grouping : "null");
    EXPECT_EQ(s.thousands, c.thousands) << (c.grouping ? c.grouping : "null");
  }
}
