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

// The integer form of `price` under `display`. A scaled magnitude beyond 31 bits is the
// caller's to avoid (AdjustPriceDisplay); such a value saturates rather than wrapping.
int EncodePrice(double price, int display);

// The price that `value` stands for under `display`.
double DecodePrice(int value, int display);

// Lowers a decimal `display` (above 10) just enough for `price` to fit in 31 bits; never below
// 10 (whole units) and never raises it. Codes of 10 or less are left alone.
void AdjustPriceDisplay(double price, int& display);
