/*
 * Checks the conversions between numbers, prices, dates and the texts shown for them, mostly as
 * tables of input and expected text. The fixture sets a decimal comma and a thousands point, so an
 * expected text such as "1.234,5" means one thousand two hundred thirty-four and a half. A
 * function that ignored the user's separators would fail at once, and the few texts that keep a
 * point do so on purpose.
 */
#include <climits>

#include "guilib/NumberText.h"
#include "guilib/tests/NumberText.h"

namespace {

class NumberTexts : public CommaLocaleTest {};

TEST_F(NumberTexts, GroupingKeepsTheSignInFrontAndUsesTheUsersSigns) {
  // The sum is 0.30000000000000004 as a double; the text must not show that tail.
  EXPECT_EQ(DoubleToString(0.1 + 0.2, true), "0,3");
  EXPECT_EQ(DoubleToString(1234567.5, true), "1.234.567,5");
  EXPECT_EQ(DoubleToString(-1234567, true), "-1.234.567");
  // Six digits fill two groups exactly. If the sign were counted as a digit, a separator would
  // follow it: "-.123.456".
  EXPECT_EQ(DoubleToString(-123456, true), "-123.456");
  EXPECT_EQ(DoubleToString(123, true), "123");
  EXPECT_EQ(DoubleToString(1234.5, false), "1234.5") << "settings keep a decimal point";
  EXPECT_EQ(DoubleToDisplayString(1234.5), "1234,5");

  // INT_MIN is the edge case: its magnitude, 2147483648, does not fit an int, so it cannot simply
  // be negated as one.
  const struct {
    int qty;
    bool separators, parentheses;
    const char* text;
  } quantities[] = {
      {-1500, true, true, "(1.500)"},     {-1500, true, false, "-1.500"},
      {999, true, false, "999"},          {-1500, false, true, "(1500)"},
      {1234567, false, false, "1234567"}, {INT_MIN, true, true, "(2.147.483.648)"},
  };
  for (const auto& c : quantities)
    EXPECT_EQ(FormatQty(c.qty, c.separators, c.parentheses), c.text) << c.qty;
}

TEST_F(NumberTexts, QuoteTextsTrimZerosDownToTheDecimals) {
  // With trimming, the decimals are a minimum: 1.2345 at 2 keeps all four digits, while 1.5 is
  // filled up to "1,50". Without it they are exact, so 3.1415926 at 4 rounds to "3,1416". Trimming
  // to no decimals leaves the bare sign, as in "2,".
  const struct {
    double value;
    int decimals;
    bool parentheses, trim;
    const char* text;
  } cases[] = {
      {1.5, 2, false, true, "1,50"},    {1.2345, 2, false, true, "1,2345"},
      {1.5, 2, false, false, "1,50"},   {-1.5, 2, true, false, "(1,50)"},
      {-1.5, 2, false, false, "-1,50"}, {-0.25, 0, true, true, "(0,25)"},
      {2, 0, false, true, "2,"},        {3.1415926, 4, false, false, "3,1416"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuoteToString(c.value, false, c.decimals, 0, c.parentheses, c.trim), c.text)
        << c.value << " " << c.decimals;
}

TEST_F(NumberTexts, SizesVolumesAndAmounts) {
  // The first flag shows hundreds, so 300 becomes "3". A size that is no whole hundred stays in
  // full with a star, unless the second flag drops the remainder: 250 gives "2", or "200" when not
  // shown in hundreds.
  EXPECT_EQ(ConvertSize(250, true, false), "250*");
  EXPECT_EQ(ConvertSize(300, true, false), "3");
  EXPECT_EQ(ConvertSize(250, true, true), "2");
  EXPECT_EQ(ConvertSize(250, false, true), "200");
  EXPECT_EQ(ConvertSize(250, false, false), "250");
  EXPECT_EQ(ConvertSizeWithS(500), "5s");
  EXPECT_EQ(ConvertSizeWithS(550), "550");
  EXPECT_EQ(FormatInteger(-5), "(5)");
  EXPECT_EQ(FormatInteger(7), "7");

  // The limit itself already counts as large. Thousands are cut, not rounded: 1234567 gives
  // "1.234k", where rounding would give "1.235k".
  EXPECT_EQ(FormatVolume(999999, true, 1000000), "999.999");
  EXPECT_EQ(FormatVolume(1000000, true, 1000000), "1.000k");
  EXPECT_EQ(FormatVolume(1234567, true, 1000000), "1.234k");
  EXPECT_EQ(FormatVolume(1234567, false, 1000000), "1.234.567");
  EXPECT_EQ(FormatVolume(4000000000u, false, 0), "4.000.000.000") << "no negative volume";

  EXPECT_EQ(FormatCurrency(-1234.5, true, true), "($1.234,50)");
  // The parentheses follow the sign of the value before rounding, so they stay although the digits
  // come out as zero.
  EXPECT_EQ(FormatCurrency(-0.004, true, true), "($0,00)");
  EXPECT_EQ(FormatCurrency(1234567.891, false, true), "1.234.567,89");
  EXPECT_EQ(FormatCurrency(1234567.891, true, false), "$1.234.568");
}

TEST_F(NumberTexts, TypedPricesReadAsDecimalsOrFractions) {
  // Two results stand for no price: 0 for an empty text or one that starts with a word, and -1 for
  // a malformed number or fraction. Reading stops at the first character that does not fit, so
  // "12abc" is 12 and "1.234,5" is 1, as a thousands point is not accepted.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  12,5 ", 12.5}, {"", 0},           {"MKT", 0},       {"/8", -1},     {"3/", -1},
      {"1 2", -1},       {"10 1/4", 10.25}, {"1 3/8", 1.375}, {"3/8", 0.375}, {"12abc", 12},
      {"1/0", -1},       {"10 1/0", -1},    {"1.234,5", 1},   {"(Bid)", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.value) << c.text;
  // Needs no undoing, because TearDown puts the default separators back.
  UsePointLocale();
  EXPECT_DOUBLE_EQ(StringToDouble("  12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(StringToDouble("12,5"), 12) << "a comma is no decimal sign here";
}

TEST_F(NumberTexts, ValidPricesAreWordsReferencesOrAboveZero) {
  // The zero flag lets an empty text through but not a negative price or a broken fraction. Words
  // must be in capitals, though spaces around them do no harm.
  const struct {
    const char* text;
    bool zeroAllowed, valid;
  } cases[] = {
      {"", false, false},         {"", true, true},      {"(Last) + ,05", false, true},
      {"-1", true, false},        {"mkt", false, false}, {"MKT", false, true},
      {" MKT CLO ", false, true}, {"PEG", false, true},  {"MTL", false, true},
      {"CLO", false, true},       {"0", false, false},   {"0,01", false, true},
      {"/8", true, false},        {"1/0", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidPrice(c.text, c.zeroAllowed), c.valid) << c.text << " " << c.zeroAllowed;
}

TEST_F(NumberTexts, ReferencePricesBothWays) {
  const struct {
    const char* base;
    double increment;
    const char* text;
  } cases[] = {
      {"(Bid)", 0.05, "(Bid) + ,05"},  {"(Bid)", 1.25, "(Bid) + 1,25"},
      {"(Ask)", -1.5, "(Ask) - 1,5"},  {"(Ask)", 0, "(Ask)"},
      {"(Last)", -0.5, "(Last) - ,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PriceAndIncToStr(c.base, c.increment), c.text);
    CString base;
    // Starts at a value no case expects, so the parser must write the increment even when it is 0,
    // as for "(Ask)".
    double increment = 9;
    ParsePriceStr(c.text, base, increment);
    EXPECT_EQ(base, c.base) << c.text;
    EXPECT_DOUBLE_EQ(increment, c.increment) << c.text;
  }
  CString base;
  double increment = 9;
  ParsePriceStr("10,25", base, increment);
  EXPECT_EQ(base, "10,25");
  EXPECT_DOUBLE_EQ(increment, 0);
}

TEST_F(NumberTexts, DatesRollOverAndOutOfRangeIsEmpty) {
  // Days up to 31 pass in any month and roll over: April 31 becomes May 1, and February 29 of 2015
  // becomes March 1. Day 0, day 32, month 13 and a text of seven digits give nothing.
  const struct {
    const char* server;
    const char* shown;
  } dates[] = {
      {"20151231093000", "12/31/15"},
      {"20151231", "12/31/15"},
      {"2015123", ""},
      {"20150431", "05/01/15"},
      {"18991231", ""},
      {"20151301", ""},
      {"20150100", ""},
      {"20150132", ""},
      {"20160229", "02/29/16"},
      {"20150229", "03/01/15"},
  };
  for (const auto& c : dates) EXPECT_EQ(ToDateDisplayGui(c.server), c.shown) << c.server;

  // The way back adds midnight as the time and reads the year 15 as 2015.
  EXPECT_EQ(FromDateDisplayGui("12/31/15"), "20151231000000");
  EXPECT_EQ(FromDateDisplayGui("1/5/15"), "") << "exactly 8 characters";
  EXPECT_EQ(FromDateDisplayGui("ab/cd/ef"), "");
  EXPECT_EQ(ToTimeDisplayGui("093005"), "09:30:05");
  EXPECT_EQ(ToTimeDisplayGui("20151231093005"), "09:30:05");
  EXPECT_EQ(ToTimeDisplayGui("0930"), "");
}

}  // namespace
