#include "utility/Price.h"

#include <array>
#include <climits>
#include <cmath>

namespace {

// Exact doubles, so that the scaled value is the same product on every peer.
constexpr double kPowersOfTen[] = {1.0,      10.0,      100.0,      1000.0,      10000.0,
                                   100000.0, 1000000.0, 10000000.0, 100000000.0, 1000000000.0};

// Truncation toward zero that cannot overflow: beyond 31 bits the result saturates.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

// Whole part in the high bits, the count of 1/(1 << shift) in the low ones.
int EncodeFraction(double price, int shift) {
  const double whole = std::trunc(price);
  const int wholeLimit = INT_MAX >> shift;
  if (!(whole <= wholeLimit)) return INT_MAX;  // NaN lands here too: 0 would read as a price
  const int count = static_cast<int>((price - whole) * (1 << shift) + 0.0000000001);
  return static_cast<int>(whole) << shift | count;
}

// The forms as defined for prices of zero and above.
int EncodeNonNegative(double price, int display) {
  switch (display) {
    case 0:
    case 5:
    case 6:
    case 7:
    case 8:
      return EncodeFraction(price, 8);
    case 1:
      return EncodeFraction(price, 6);
    case 9:
    case 10:
      return TruncateToInt(price + 0.0001);
    default: {
      double scaled = price * kPowersOfTen[display - 10];
      if (price > 0) scaled += 0.0001;
      return TruncateToInt(scaled);
    }
  }
}

bool HasForm(int display) { return display >= 0 && display <= 19 && (display < 2 || display > 4); }

}  // namespace

int EncodePrice(double price, int display) {
  if (!HasForm(display)) return 0;
  if (std::isnan(price)) return 0;
  // A negative price is the mirror of its magnitude, so that -0.29 and 0.29 lose nothing to the
  // binary product alike, and the fraction forms decode back to the price.
  if (price < 0) return -EncodeNonNegative(-price, display);
  return EncodeNonNegative(price, display);
}

void AdjustPriceDisplay(double price, int& display) {
  if (display <= 10) return;
  const double magnitude = std::fabs(price);
  if (magnitude == 0) return;  // zero fits under any code
  // Beyond this any non-zero magnitude overflows the double, so stepping down one at a time from
  // a larger code would end at the same place.
  if (display > 350) display = 350;
  while (display > 10) {
    const int exponent = display - 10;
    const double scale = exponent < 10 ? kPowersOfTen[exponent] : std::pow(10.0, exponent);
    if (magnitude * scale <= 2147483647.0) return;
    --display;
  }
}

namespace {

// 10^precision by binary exponentiation, so that a price and its key always meet the same factor.
constexpr double SquaredPowerOfTen(unsigned bits) {
  double factor = 1.0;
  double base = 10.0;
  for (; bits != 0; bits >>= 1) {
    if (bits & 1u) factor *= base;
    if (bits > 1) base *= base;
  }
  return factor;
}

// The factors of the usual precisions, worked out once the same way: a book's every price is
// scaled, and the loop would cost more than the scaling.
constexpr int kTabledPrecisions = 19;
constexpr auto kScalingFactors = [] {
  std::array<double, kTabledPrecisions> table{};
  for (unsigned p = 0; p < kTabledPrecisions; ++p) table[p] = SquaredPowerOfTen(p);
  return table;
}();

double ScalingFactor(int precision) {
  const unsigned bits = precision < 0 ? -static_cast<unsigned>(precision) : precision;
  const double factor = bits < kTabledPrecisions ? kScalingFactors[bits] : SquaredPowerOfTen(bits);
  return precision < 0 ? 1.0 / factor : factor;
}

}  // namespace

std::int64_t PriceToScaledInt(double price, int precision) {
  if (std::isnan(price)) return 0;
  const double factor = ScalingFactor(precision);
  const double scaled = std::trunc((price < 0 ? price - 1e-10 : price + 1e-10) * factor);
  // 2^63 is exact as a double; anything at or past it is held at the limit.
  constexpr double kLimit = 9223372036854775808.0;
  if (scaled >= kLimit) return INT64_MAX;
  if (scaled <= -kLimit) return INT64_MIN;
  return static_cast<std::int64_t>(scaled);
}

double ScaledIntToPrice(std::int64_t value, int precision) {
  return static_cast<double>(value) / ScalingFactor(precision);
}
