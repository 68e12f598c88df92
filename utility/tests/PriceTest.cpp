#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "utility/Price.h"

namespace {

struct EncodeCase {
  double price;
  int display;
  int expected;
};

TEST(PriceEncoding, EncodesEachFormAsTheWireExpects) {
  const EncodeCase cases[] = {
      {10.5, 0, 2688},
      {10.5, 5, 2688},
      {10.5, 8, 2688},
      {10.5, 1, 672},
      {10.0078125, 1, 640},  // finer than 1/64: truncated
      {10.00390625, 0, 2561},
      {0.29, 12, 29},
      {1.15, 12, 115},
      {4.35, 12, 435},
      {3.7, 9, 3},
      {3.7, 10, 3},
      {2.99995, 10, 3},
      {12.34567, 15, 1234567},
      {0.1, 19, 100000000},
      {-123.0, 12, -12300},
      {99.99, 14, 999900},
      {1.0, 11, 10},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(EncodePrice(c.price, c.display), c.expected) << c.price << " at " << c.display;
  }
}

TEST(PriceEncoding, CodesWithoutFormGiveZeroBothWays) {
  for (int display : {2, 3, 4, 20, 25, 100, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(EncodePrice(12.75, display), 0) << display;
    EXPECT_EQ(EncodePrice(-12.75, display), 0) << display;
    EXPECT_EQ(DecodePrice(1234567, display), 0.0) << display;
  }
}

TEST(PriceEncoding, ZeroIsZeroUnderEveryCode) {
  for (int display = -2; display <= 22; ++display) {
    EXPECT_EQ(EncodePrice(0.0, display), 0) << display;
    EXPECT_EQ(EncodePrice(-0.0, display), 0) << display;
  }
}

TEST(PriceDecoding, InvertsEachForm) {
  EXPECT_EQ(DecodePrice(2688, 0), 10.5);
  EXPECT_EQ(DecodePrice(2688, 7), 10.5);
  EXPECT_EQ(DecodePrice(672, 1), 10.5);
  EXPECT_EQ(DecodePrice(640, 1), 10.0);
  EXPECT_EQ(DecodePrice(3, 9), 3.0);
  EXPECT_EQ(DecodePrice(-7, 10), -7.0);
  EXPECT_DOUBLE_EQ(DecodePrice(1234567, 15), 12.34567);
  EXPECT_DOUBLE_EQ(DecodePrice(29, 12), 0.29);
  // The shifts are arithmetic: the whole part of a negative value rounds toward minus infinity
  // and the low bits add back up from there.
  EXPECT_EQ(DecodePrice(-2688, 0), -10.5);
  EXPECT_EQ(DecodePrice(-672, 1), -10.5);
}

// The forms as the wire defines them, written out one by one: the whole part in the high bits
// plus the count of fractions, whole units, or the integer over a power of ten.
double ReferenceDecode(int value, int display) {
  if (display == 0 || (display >= 5 && display <= 8)) return (value & 255) / 256.0 + (value >> 8);
  if (display == 1) return (value & 63) / 64.0 + (value >> 6);
  if (display == 9 || display == 10) return value;
  if (display >= 11 && display <= 19) return value / std::pow(10.0, display - 10);
  return 0.0;
}

std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(PriceDecoding, GivesEachFormToTheBit) {
  const int values[] = {0,         1,         -1,         63,          64,          -64,
                        -65,       255,       256,        -256,        -257,        2688,
                        -2688,     29,        -29,        999900,      1234567,     -1234567,
                        100000000, 999999999, 1000000000, 123456789,   -987654321,  16777217,
                        -16777217, INT_MAX,   INT_MIN,    INT_MAX - 1, INT_MIN + 1, 1 << 30};
  for (int display : {-2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,   9,       10,     11,
                      12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 100, INT_MIN, INT_MAX}) {
    const SPriceScale scale = PriceScale(display);
    for (int value : values) {
      const std::uint64_t expected = BitsOf(ReferenceDecode(value, display));
      EXPECT_EQ(BitsOf(DecodePrice(value, display)), expected) << value << " at " << display;
      EXPECT_EQ(BitsOf(DecodePriceBy(value, scale)), expected) << value << " at " << display;
    }
  }
}

// The decimal forms are decoded by products, not by a division: they must give the quotient
// the division gives, to the bit, everywhere a 32-bit integer reaches. Every small integer, the
// largest ones, and a spread of others in between.
TEST(PriceDecoding, ProductsGiveTheQuotientToTheBit) {
  std::vector<int> values;
  for (int value = -70000; value <= 70000; ++value) values.push_back(value);
  for (int step = 0; step < 70000; ++step) {
    values.push_back(INT_MAX - step);
    values.push_back(INT_MIN + step);
  }
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 400000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // Every magnitude alike: random bits below a random top bit, and either sign.
    const std::uint32_t bits = static_cast<std::uint32_t>(seed >> 32) >> (seed >> 27 & 31);
    values.push_back(static_cast<int>(seed >> 26 & 1 ? ~bits : bits));
  }
  for (int display = 0; display <= 19; ++display) {
    const double divisor = PriceDivisor(display);
    if (divisor == 0.0) continue;
    const SPriceScale scale = PriceScale(display);
    for (int value : values) {
      ASSERT_EQ(BitsOf(DecodePriceBy(value, scale)), BitsOf(value / divisor))
          << value << " at " << display;
    }
  }
}

TEST(PriceEncoding, NegativePricesMirrorPositiveOnes) {
  EXPECT_EQ(EncodePrice(-0.29, 12), -29);  // the binary product lies just short of -29
  EXPECT_EQ(EncodePrice(-3.00005, 10), -3);
  EXPECT_EQ(EncodePrice(-3.7, 9), -3);
  EXPECT_EQ(EncodePrice(-10.5, 0), -2688);
  EXPECT_EQ(EncodePrice(-10.5, 1), -672);
  const double prices[] = {0.01, 0.29, 1.15, 4.35, 2.99995, 10.5, 10.0078125, 123.456789, 0.07};
  for (int display = 0; display <= 19; ++display) {
    for (double price : prices) {
      EXPECT_EQ(EncodePrice(-price, display), -EncodePrice(price, display))
          << price << " at " << display;
    }
  }
}

TEST(PriceEncoding, NegativeFractionFormsDecodeBackToThePrice) {
  for (double price : {-10.5, -0.25, -1.0, -3.75, -100.015625}) {
    EXPECT_EQ(DecodePrice(EncodePrice(price, 0), 0), price);
    EXPECT_EQ(DecodePrice(EncodePrice(price, 1), 1), price);
  }
}

// The forms as the wire defines them for prices of zero and above, written out plainly: the
// correction of negative prices must not move a single non-negative result.
int ReferenceEncode(double price, int display) {
  if (display == 0 || (display >= 5 && display <= 8) || display == 1) {
    const int bits = display == 1 ? 6 : 8;
    const int whole = static_cast<int>(price);
    const int count = static_cast<int>((price - whole) * (1 << bits) + 0.0000000001);
    return (whole << bits) | count;
  }
  if (display == 9 || display == 10) return static_cast<int>(price + 0.0001);
  if (display >= 11 && display <= 19) {
    double scaled = price * std::pow(10.0, display - 10);
    if (price > 0) scaled += 0.0001;
    return static_cast<int>(scaled);
  }
  return 0;
}

TEST(PriceEncoding, NonNegativePricesKeepTheirWireForm) {
  for (int display = 0; display <= 19; ++display) {
    // Stay within 31 bits at each code, where the form is defined.
    const double limit = display > 10 ? 2000000000.0 / std::pow(10.0, display - 10) : 8000000.0;
    for (int step = 0; step <= 20000; ++step) {
      const double price = limit * step / 20000.0 + step % 7 * 0.001 + step % 3 * 0.00001;
      if (price * (display > 10 ? std::pow(10.0, display - 10) : 256.0) >= 2147483000.0) continue;
      ASSERT_EQ(EncodePrice(price, display), ReferenceEncode(price, display))
          << price << " at " << display;
    }
  }
}

TEST(PriceEncoding, OutOfRangeValuesSaturateInsteadOfWrapping) {
  EXPECT_EQ(EncodePrice(3.0e9, 10), INT_MAX);
  EXPECT_EQ(EncodePrice(-3.0e9, 10), -INT_MAX);
  EXPECT_EQ(EncodePrice(5.0e9, 12), INT_MAX);
  EXPECT_EQ(EncodePrice(1.0e30, 0), INT_MAX);
  EXPECT_EQ(EncodePrice(std::numeric_limits<double>::infinity(), 14), INT_MAX);
  EXPECT_EQ(EncodePrice(std::numeric_limits<double>::quiet_NaN(), 14), 0);
  EXPECT_EQ(EncodePrice(std::numeric_limits<double>::quiet_NaN(), 0), 0);
}

struct AdjustCase {
  double price;
  int display;
  int expected;
};

TEST(PriceDisplayAdjustment, LowersTheCodeJustEnoughToFit) {
  const AdjustCase cases[] = {
      {30000000.0, 14, 11},  // 3.0e8 fits, 3.0e9 does not
      {5.0e9, 12, 10},       // never below whole units
      {99.99, 19, 17},       {-99.99, 19, 17},
      {214.7483647, 17, 17},  // exactly the largest 31-bit value
      {1.0, 14, 14},         {0.0, 14, 14},
      {12345.0, 9, 9},  // 10 or less: left alone
      {1.0e12, 0, 0},        {1.0e12, 10, 10},
      {1.0, 25, 19},  // codes above the decimal forms come down like any other
      {1.0, INT_MAX, 19},
  };
  for (const AdjustCase& c : cases) {
    int display = c.display;
    AdjustPriceDisplay(c.price, display);
    EXPECT_EQ(display, c.expected) << c.price << " at " << c.display;
  }
}

TEST(PriceDisplayAdjustment, AdjustedCodeEncodesWithoutLoss) {
  for (double price : {30000000.0, 99.99, 2147.48, 21474836.47, 123456.789}) {
    int display = 19;
    AdjustPriceDisplay(price, display);
    const int encoded = EncodePrice(price, display);
    EXPECT_NEAR(DecodePrice(encoded, display), price, std::pow(10.0, 10 - display)) << price;
  }
}

TEST(ScaledBookPrice, TruncatesAfterTheNudgeTowardTheSignAtAnyPrecision) {
  struct Case {
    double price;
    int precision;
    std::int64_t expected;
  };
  const Case cases[] = {
      {10.005, 2, 1000},   // 1000.50000001 truncated
      {12.34, 4, 123400},  // 12.34 x 10000 is a hair below 123400 in binary
      {1250.0, -2, 12},    // a negative precision counts in hundreds
      {-0.5, 1, -5},       // mirrored: as far from 0 as 0.5
      {-0.1, 1, -1},       // never meets the key of 0
      {0.0, 1, 0},        {5000.123456789, 9, 5000123456789},  // past 32 bits, held whole
      {19.99, 4, 199900},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PriceToScaledInt(c.price, c.precision), c.expected)
        << c.price << " at " << c.precision;
  }
  EXPECT_EQ(PriceToScaledInt(std::nan(""), 4), 0);
  EXPECT_EQ(PriceToScaledInt(1e300, 9), INT64_MAX);
  EXPECT_EQ(PriceToScaledInt(-1e300, 9), INT64_MIN);
}

TEST(ScaledBookPrice, ScaledIntegersGoBackToTheirPrices) {
  EXPECT_DOUBLE_EQ(ScaledIntToPrice(12345, 2), 123.45);
  EXPECT_DOUBLE_EQ(ScaledIntToPrice(-5, 1), -0.5);
  EXPECT_DOUBLE_EQ(ScaledIntToPrice(1, -1), 10.0);
  EXPECT_DOUBLE_EQ(ScaledIntToPrice(42, 0), 42.0);
  for (double price : {1.15, 10.25, 99.99, -3.75}) {
    EXPECT_EQ(PriceToScaledInt(ScaledIntToPrice(PriceToScaledInt(price, 2), 2), 2),
              PriceToScaledInt(price, 2))
        << price;
  }
}

}  // namespace
