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
// doubles, so the division is correctly rounded: every peer decodes the same price.
inline double PriceDivisor(int display) {
  static constexpr double kDivisors[20] = {
      256.0,   64.0,     0.0,       0.0,        0.0,         256.0,       256.0,
      256.0,   256.0,    1.0,       1.0,        10.0,        100.0,       1000.0,
      10000.0, 100000.0, 1000000.0, 10000000.0, 100000000.0, 1000000000.0};
  return static_cast<unsigned>(display) < 20u ? kDivisors[display] : 0.0;
}

// A code's divisor as a decoder of several prices applies it, taken once for a run of prices
// under one code: no call, no switch on the code and no test per price. A code without a form
// keeps none of the integer and divides by 1, which gives +0.0.
struct SPriceScale {
  std::int32_t keep;  // all ones, or 0 for a code without a form
  double divisor;
};
inline SPriceScale PriceScale(int display) {
  const double divisor = PriceDivisor(display);
  return divisor != 0.0 ? SPriceScale{-1, divisor} : SPriceScale{0, 1.0};
}

// The price that `value` stands for under the scale of its code.
inline double DecodePriceBy(int value, SPriceScale scale) {
  return static_cast<double>(value & scale.keep) / scale.divisor;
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
