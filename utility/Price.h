#pragma once
// Scaled prices of the compact market-data bodies. A price travels as a 32-bit signed integer
// under a price display code that the message carries with it:
//   0, 5-8  256ths: whole part << 8 | count of 1/256
//   1       64ths:  whole part << 6 | count of 1/64
//   9, 10   whole units
//   11-19   price x 10^(code - 10), one to nine decimal places
//   others  no form: 0 both ways
// Both ends of a connection must agree bit for bit, so every encoder and decoder of a scaled
// price goes through these. Stateless; safe from any thread.

#include <cstdint>

// The integer form of `price` under `display`. A scaled magnitude beyond 31 bits is the
// caller's to avoid (AdjustPriceDisplay); such a value saturates rather than wrapping.
int EncodePrice(double price, int display);

// What a price's integer form is divided by under `display`: 2^8 or 2^6 for the fraction forms
// (whole part and count of fractions are the integer's high and low bits, so their sum is
// the integer over 2^shift, which a double holds exactly), 10^(code - 10) for the decimal forms
// and 1 for whole units; 0 for a code without a form. Both divisor and integer are exact
// doubles, so the quotient correctly rounded is what every peer decodes.
inline double PriceDivisor(int display) {
  static constexpr double kDivisors[20] = {
      256.0,   64.0,     0.0,       0.0,        0.0,         256.0,       256.0,
      256.0,   256.0,    1.0,       1.0,        10.0,        100.0,       1000.0,
      10000.0, 100000.0, 1000000.0, 10000000.0, 100000000.0, 1000000000.0};
  return static_cast<unsigned>(display) < 20u ? kDivisors[display] : 0.0;
}

// A code's divisor as a decoder of several prices applies it, taken once for a run of prices
// under one code: no call, no switch on the code and no test per price. A code without a form
// keeps none of the integer, which gives +0.0.
//
// The quotient is not divided out (a division takes several times a product's time) but
// multiplied by the divisor's reciprocal split in two: `high` holds its leading 22 bits, so
// that the integer (31 bits at most) times `high` is exact, and `low` the rest, rounded. The
// sum of the two products then lies within 2^-22.5 of a unit in the last place of the quotient,
// while a quotient of a 32-bit integer by 10^k (k up to 9) that is not a double lies at least
// 2^-21.9 units from the midway points where rounding turns: the one rounding of the sum gives
// the correctly rounded quotient, the same double as the division. (Checked for every 32-bit
// integer under every code, and kept in a test.) The fraction forms and whole units have an
// exact reciprocal and no `low`.
struct SPriceScale {
  std::int32_t keep;  // all ones, or 0 for a code without a form
  double high;
  double low;
};
inline SPriceScale PriceScale(int display) {
  // The reciprocals of 10^k: 22 leading bits, and the rest rounded to a double.
  static constexpr double kHigh[20] = {0x1p-8,
                                       0x1p-6,
                                       0.0,
                                       0.0,
                                       0.0,
                                       0x1p-8,
                                       0x1p-8,
                                       0x1p-8,
                                       0x1p-8,
                                       0x1p+0,
                                       0x1p+0,
                                       0x1.9999980000000p-4,
                                       0x1.47ae180000000p-7,
                                       0x1.0624e00000000p-10,
                                       0x1.a36e300000000p-14,
                                       0x1.4f8b580000000p-17,
                                       0x1.0c6f780000000p-20,
                                       0x1.ad7f280000000p-24,
                                       0x1.5798f00000000p-27,
                                       0x1.12e0c00000000p-30};
  static constexpr double kLow[20] = {0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0x1.999999999999ap-28,
                                      -0x1.c28f5c28f5c29p-30,
                                      -0x1.6872b020c49bap-33,
                                      -0x1.4e3bcd35a8588p-38,
                                      0x1.1c6d1e108c3f4p-42,
                                      0x1.05af6c69b5a64p-43,
                                      0x1.abcaf485787a6p-48,
                                      -0x1.dcf73c6206048p-51,
                                      -0x1.7d9296b4d19d3p-54};
  if (PriceDivisor(display) == 0.0) return SPriceScale{0, 0.0, 0.0};
  return SPriceScale{-1, kHigh[display], kLow[display]};
}

// The price that `value` stands for under the scale of its code: value / PriceDivisor, to the
// bit.
inline double DecodePriceBy(int value, SPriceScale scale) {
  const double integer = static_cast<double>(value & scale.keep);
  return integer * scale.high + integer * scale.low;
}

// The price that `value` stands for under `display`.
inline double DecodePrice(int value, int display) {
  return DecodePriceBy(value, PriceScale(display));
}

// Lowers a decimal `display` (above 10) just enough for `price` to fit in 31 bits; never below
// 10 (whole units) and never raises it. Codes of 10 or less are left alone.
void AdjustPriceDisplay(double price, int& display);

// A book price as an integer of 10^-precision units (a negative precision counts in tens,
// hundreds ...): (price + 1e-10) x 10^precision truncated, and symmetrically (price - 1e-10)
// below zero, so that -0.5 and 0.5 lie as far from 0 and -0.1 never meets 0. The power of ten
// is made by binary exponentiation, so every caller lands on the same integer for the same
// price. Held in 64 bits: nine decimals of a price above 2.147 do not fit 32. NaN gives 0, and
// a product beyond 64 bits is held at the limit.
std::int64_t PriceToScaledInt(double price, int precision);
// The price a scaled integer stands for: `value` / 10^precision, by the same factor.
double ScaledIntToPrice(std::int64_t value, int precision);
