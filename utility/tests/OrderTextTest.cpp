#include <gtest/gtest.h>

#include <string>

#include "utility/OrderText.h"

namespace {

TEST(NumberText, SignificantDigitsAfterTheNudge) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  // The digits are significant ones, not decimals: 1234567.891 at 4 becomes 1.235e+06. In binary
  // 2.675 lies just below its decimal value, so plain rounding to 3 digits would give 2.67; the
  // nudge lifts it to 2.68. Negative zero loses its sign.
  const Case cases[] = {
      {0.1 + 0.2, 10, "0.3"},
      {-0.0, 10, "0"},
      {0.0, 10, "0"},
      {2.675, 3, "2.68"},
      {12.5, 10, "12.5"},
      {-0.02, 10, "-0.02"},
      {1234567.891, 4, "1.235e+06"},
      {150, 10, "150"},
      {0.0001, 10, "0.0001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(ToString(c.value, false, c.digits)), c.expected) << c.value;
    EXPECT_EQ(std::string(ToString(c.value, true, c.digits)), c.expected) << "flag changed it";
  }
}

// The fields follow the argument order of the ToString call below, except that the flag passed as
// false between stp and discretion has no field.
struct PriceCase {
  int priceType;
  double lmt;
  double stp;
  double discretion;
  // Appended with its sign, so 0.01 reads +0.01, while 0 adds nothing.
  double pegDiff;
  // Selects the kind of peg for price type 14. Null is accepted and leaves a bare "PEG".
  const char* execInst;
  // Bit 0x20000 turns type 1 from MKT into a trailing stop, and bit 0x4 turns STP into S-STP for
  // types 7 and 8.
  int orderFlags;
  double trailAmt;
  double trailInc;
  // When set, it replaces both trailing numbers: 0.5 and 0.1 with a trigger of 24.75 read "T-STP
  // 24.75".
  double trigger;
  const char* expected;
};

TEST(OrderPriceText, EachPriceTypeReadsAsOnTheTicket) {
  // A type without a text of its own is not necessarily empty: type 27 still gets the discretion
  // appended, leading blank included.
  const PriceCase cases[] = {
      {1, 0, 0, 0, 0, "", 0, 0, 0, 0, "MKT"},
      {1, 0, 0, 0, 0, "", 0x20000, 0.5, 0.1, 0, "T-STP 0.5 Inc 0.1"},
      {1, 0, 0, 0, 0, "", 0x20000, 0.5, 0.1, 24.75, "T-STP 24.75"},
      {2, 10, 0, 0, 0, "", 0, 0, 0, 0, "MKT CLO"},
      {3, 10, 0, 0, 0, "", 0, 0, 0, 0, "MKT OB"},
      {4, 10, 0, 0, 0, "", 0, 0, 0, 0, "MKT WOW"},
      {5, 12.5, 0, 0.05, 0, "", 0, 0, 0, 0, "12.5 D:0.05"},
      {5, 12.5, 0, 0, 0, "", 0, 0, 0, 0, "12.5"},
      {6, 12.5, 0, 0, 0, "", 0, 0, 0, 0, "12.5 CLO"},
      {7, 12.5, 12.6, 0, 0, "", 0, 0, 0, 0, "12.6 STP"},
      {7, 12.5, 12.6, 0, 0, "", 0x4, 0, 0, 0, "12.6 S-STP"},
      {8, 12.5, 12.6, 0, 0, "", 0, 0, 0, 0, "12.6 STP 12.5"},
      {8, 12.5, 12.6, 0, 0, "", 0x4, 0, 0, 0, "12.6 S-STP 12.5"},
      {9, 12.5, 0, 0, 0, "", 0, 0, 0, 0, "12.5 OB"},
      {10, 12.5, 0, 0, 0, "", 0, 0, 0, 0, "WOW"},
      {11, 12.5, 0, 0, 0, "", 0, 0, 0, 0, "12.5 WOW"},
      {12, 0, 0, 0, 0, "", 0, 0, 0, 0, "BAS"},
      {13, 0, 0, 0, 0, "", 0, 0, 0, 0, "CLO"},
      {14, 0, 0, 0, 0.01, "P", 0, 0, 0, 0, "PEG MKT+0.01"},
      {14, 20, 0, 0, -0.02, "P", 0, 0, 0, 0, "PEG MKT-0.02 LMT 20"},
      {14, 0, 0, 0, 0, "WTR", 0, 0, 0, 0, "PEG PRIM"},  // R is tested first
      {14, 0, 0, 0, 0, "W", 0, 0, 0, 0, "PEG VWAP"},
      {14, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, "PEG"},
      {15, 0, 0, 0, 0, "", 0, 0, 0, 0, "MTL"},
      {28, 7.25, 0, 0, 0, "", 0, 0, 0, 0, "7.25 FUNARI"},
      {0, 12.5, 0, 0, 0, "", 0, 0, 0, 0, ""},
      {16, 12.5, 0, 0, 0, "", 0, 0, 0, 0, ""},
      {27, 12.5, 0, 0.1, 0, "", 0, 0, 0, 0, " D:0.1"},
      {29, 12.5, 0, 0, 0, "", 0, 0, 0, 0, ""},
      {-1, 12.5, 0, 0, 0, "", 0, 0, 0, 0, ""},
  };
  for (const PriceCase& c : cases) {
    const CString text =
        ToString(static_cast<PriceTypes>(c.priceType), c.lmt, c.stp, false, c.discretion, c.pegDiff,
                 c.execInst, c.orderFlags, c.trailAmt, c.trailInc, c.trigger);
    EXPECT_EQ(std::string(text), c.expected) << "price type " << c.priceType;
  }
}

TEST(TimeInForceText, FlagsWinOverTheLetter) {
  struct Case {
    char tif;
    int flags;
    int flags2;
    const char* expected;
  };
  // In the first flag word 0x1 wins over 0x80: 0x81 reads NOW, 0x80 alone CHXP. The bits mean
  // something else in the second word, where 0x4 gives NOW and 0x1 leaves the letter's own text.
  const Case cases[] = {
      {'D', 0x81, 0, "NOW"}, {'D', 0x80, 0, "CHXP"}, {'D', 0, 0x80, "CHXP"}, {'D', 0, 0x4, "NOW"},
      {'D', 0, 0x1, "DAY"},  {'Z', 0, 0, "???"},     {'1', 0, 0, "OS"},      {'A', 0, 0, "AEX"},
      {'C', 0, 0, "CHXP"},   {'D', 0, 0, "DAY"},     {'E', 0, 0, "EXT"},     {'F', 0, 0, "FOK"},
      {'G', 0, 0, "GTC"},    {'I', 0, 0, "IOC"},     {'N', 0, 0, "NOW"},     {'O', 0, 0, "OPG"},
      {'T', 0, 0, "GTD"},    {'X', 0, 0, "GTX"},     {'\0', 0, 0, "???"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(TifCodeToString(c.tif, c.flags, c.flags2), c.expected) << c.tif;
  }
}

TEST(TimeInForceText, EveryLetterTextReadsBack) {
  // Holds only with both flag words at 0. With 0x80 set, 'D' is written as CHXP, and that text
  // reads back as 'C'.
  for (char tif : std::string("DAGXFIO1ENCT")) {
    EXPECT_EQ(TifStringToCode(TifCodeToString(tif, 0, 0)), tif) << tif;
  }
  // Reading back needs the exact text: case is not folded and blanks are not trimmed.
  EXPECT_EQ(TifStringToCode("day"), '?');
  EXPECT_EQ(TifStringToCode("DAY "), '?');
  EXPECT_EQ(TifStringToCode(""), '?');
  EXPECT_EQ(TifStringToCode(nullptr), '?');
}

TEST(ExecInstText, WordsInFixedOrderOnceEach) {
  struct Case {
    const char* letters;
    const char* expected;
  };
  // The order of the words is fixed and does not follow the letters: in "1EG" the G comes last,
  // yet its AON leads. Repeated letters add nothing, and unknown ones are skipped.
  const Case cases[] = {
      {"1EG", "AON DNI NOT HELD"},
      {"FGFG", "AON DNR"},
      {"XYZ", ""},
      {"", ""},
      {nullptr, ""},
      {"1", "NOT HELD"},
      {"F1EG", "AON DNI DNR NOT HELD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(ExecInstCodeToString(c.letters)), c.expected)
        << (c.letters ? c.letters : "(null)");
  }
}

TEST(SideText, OrderAndTradeSides) {
  struct Case {
    char side;
    const char* order;
    const char* trade;
  };
  const Case cases[] = {
      {'B', "BUY", "BOT"},
      {'S', "SELL", "SLD"},
      {'T', "SSHRT", "SLD SHRT"},
      {'C', "BUY CVR", "BOT CVR"},
      {'E', "SSHRT EX", "SLD SHRT EX"},
      {'M', "BUY-", "BOT-"},
      {'P', "SELL+", "SLD+"},
      {'b', "???", "???"},
      {'\0', "???", "???"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(OrderSideCodeToString(c.side), c.order) << c.side;
    EXPECT_STREQ(TradeSideCodeToString(c.side), c.trade) << c.side;
  }
}

TEST(OptionDescription, RootMonthYearStrikeAndRight) {
  struct Case {
    const char* root;
    const char* date;
    const char* fallback;
    double strike;
    char putCall;
    const char* expected;
  };
  const Case cases[] = {
      {"IBM", "20240119", "IBM   240119C00150000", 150, 'C', "IBM JAN-24 150 CALL"},
      {"IBM", "20241220", "x", 152.5, 'P', "IBM DEC-24 152.5 PUT"},
      {"SPY", "20300315", "x", 0.1 + 0.2, 'X', "SPY MAR-30 0.3 CALL"},
      {"IBM", "2024011", "x", 150, 'C', "???"},
      {"IBM", "202401190", "x", 150, 'C', "???"},
      {"IBM", "20241319", "x", 150, 'C', "???"},
      {"IBM", "20240019", "x", 150, 'C', "???"},
      {"IBM", "2024-119", "x", 150, 'C', "???"},
      {"IBM", nullptr, "x", 150, 'C', "???"},
      {"", "20240119", "IBM fallback", 150, 'C', "IBM fallback"},
      {nullptr, "20240119", "IBM fallback", 150, 'C', "IBM fallback"},
      {"IBM", "20240119", "IBM fallback", 150, '\0', "IBM fallback"},
      {"", "20240119", nullptr, 150, 'C', ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(OptionsSymDesc(c.root, c.date, c.fallback, c.strike, c.putCall)),
              c.expected)
        << (c.date ? c.date : "(null)");
  }
}

TEST(SecFee, SalesPayRoundedUpToTheCent) {
  // Quantity times price times rate, per million: 100 x 25 x 22.9 / 1000000 is 0.05725, raised to
  // 0.06.
  EXPECT_DOUBLE_EQ(ComputeSecFee('S', 100, 25.0, 22.9), 0.06);   // 0.05725
  EXPECT_DOUBLE_EQ(ComputeSecFee('T', 1000, 50.0, 22.9), 1.15);  // 1.145
  // Rounding up must not turn a tiny binary excess over a whole cent into 1.01.
  EXPECT_DOUBLE_EQ(ComputeSecFee('S', 1000, 40.0, 25.0), 1.0);   // exactly a dollar stays one
  EXPECT_EQ(ComputeSecFee('B', 100, 25.0, 22.9), 0.0);
  EXPECT_EQ(ComputeSecFee('M', 100, 25.0, 22.9), 0.0);
  EXPECT_EQ(ComputeSecFee('S', 100, 25.0, 0.0), 0.0);
}

}  // namespace
