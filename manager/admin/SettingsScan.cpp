/*
 * Both scans share one loop that hands the rest of the text to a number parser and moves on by the
 * characters it used.
 */
#include "manager/admin/SettingsScan.h"

#include <cstdint>

#include "platform/base/Numbers.h"

namespace {

template <class T, class Parse>
int Scan(std::string_view text, char separator, T* out, int n, Parse parse) {
  int count = 0;
  std::size_t at = 0;
  for (; count < n; ++count) {
    if (count > 0 && separator != ' ') {
      if (at >= text.size() || text[at] != separator) break;
      ++at;
    }
    std::size_t used = 0;
    const T value = parse(text.substr(at), used);
    // Zero characters used means no number was found, which keeps that case apart from a real 0.
    if (used == 0) break;
    out[count] = value;
    at += used;
  }
  return count;
}

}  // namespace

int ScanIntegers(std::string_view text, char separator, int* out, int n) {
  return Scan(text, separator, out, n, [](std::string_view s, std::size_t& used) {
    const long long v = OrvStrtoll(s, 10, &used);
    // Clamps instead of wrapping: 3000000000 becomes 2147483647.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
  });
}

int ScanAmounts(std::string_view text, char separator, double* out, int n) {
  return Scan(text, separator, out, n,
              [](std::string_view s, std::size_t& used) { return OrvStrtod(s, &used); });
}
