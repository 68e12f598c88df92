#pragma once
// Bounded scans of short number lists in settings texts, with the rules of the C library's
// scanf family: leading blanks are skipped before each number, a separator must follow a number
// directly, and the first field that does not fit ends the scan.

#include <string_view>

// Reads up to `n` integers separated by `separator` (' ' for any run of blanks) into `out`;
// returns how many were read. Entries past the last number read are left alone.
int ScanIntegers(std::string_view text, char separator, int* out, int n);
int ScanAmounts(std::string_view text, char separator, double* out, int n);
