/*
 * Turns numbers into text and back under the C locale, and separately dresses finished number
 * texts for display. Formatting through vsnprintf switches the calling thread's locale for the
 * length of the call, while the parsers pass the C locale explicitly and need no switch. Parsing
 * copies the text first, because a string_view need not be terminated. The display separators are
 * one process-wide value without a lock, so they must be set before other threads read them.
 */
#include "platform/base/Numbers.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

locale_t CLocale() {
  // Made once on first use and never freed, since any thread may still be using it.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Switches only the calling thread to the C locale for the life of the guard.
class ThreadCLocale {
 public:
  ThreadCLocale() : m_previous(uselocale(CLocale())) {}
  ~ThreadCLocale() { uselocale(m_previous); }
  ThreadCLocale(const ThreadCLocale&) = delete;
  ThreadCLocale& operator=(const ThreadCLocale&) = delete;

 private:
  locale_t m_previous;
};

// The C library parsers need a terminated string; short texts stay on the stack.
template <typename F>
auto WithTerminated(std::string_view text, F&& parse) {
  // 127 characters still fit beside the terminator; 128 go to the heap copy. Either copy is gone
  // when this returns, so `parse` must not hand out pointers into it.
  char local[128];
  if (text.size() < sizeof local) {
    std::memcpy(local, text.data(), text.size());
    local[text.size()] = '\0';
    return parse(static_cast<const char*>(local));
  }
  std::string copy(text);
  return parse(copy.c_str());
}

DisplaySeparators g_separators;

}  // namespace

std::string FormatCV(const char* format, va_list args) {
  if (!format) return {};
  ThreadCLocale cLocale;
  char local[256];
  va_list copy;
  // The first vsnprintf uses up the list it is given, so it gets the copy and `args` stays fresh
  // for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(local, sizeof local, format, copy);
  va_end(copy);
  if (n < 0) return {};
  // `n` leaves out the terminator: 255 characters fit here, 256 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof local)
    return std::string(local, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string FormatFixed(double value, int decimals) {
  // The widest fixed text of a double: 309 integer digits, a sign, a point and the decimals.
  char buffer[352];
  const int places = decimals < 0 ? 0 : decimals;
  // At 17 places the widest text is 309 + 1 + 1 + 17 = 328 characters, inside the buffer. More
  // places take the slower path, whose result grows.
  if (places > 17) return FormatC("%.*f", places, value);
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (result.ec != std::errc()) return FormatC("%.*f", places, value);
  return std::string(buffer, result.ptr);
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatCV(format, args);
  va_end(args);
  return out;
}

long long OrvStrtoll(std::string_view text, int base, std::size_t* end) {
  return WithTerminated(text, [&](const char* s) {
    char* stop = nullptr;
    long long v = strtoll_l(s, &stop, base, CLocale());
    // Given as an offset, because `stop` points into the temporary copy.
    if (end) *end = static_cast<std::size_t>(stop - s);
    return v;
  });
}

unsigned long long OrvStrtoull(std::string_view text, int base, std::size_t* end) {
  return WithTerminated(text, [&](const char* s) {
    char* stop = nullptr;
    unsigned long long v = strtoull_l(s, &stop, base, CLocale());
    if (end) *end = static_cast<std::size_t>(stop - s);
    return v;
  });
}

double OrvStrtod(std::string_view text, std::size_t* end) {
  return WithTerminated(text, [&](const char* s) {
    char* stop = nullptr;
    double v = strtod_l(s, &stop, CLocale());
    if (end) *end = static_cast<std::size_t>(stop - s);
    return v;
  });
}

long long OrvAtoll(std::string_view text) { return OrvStrtoll(text, 10); }

int OrvAtoi(std::string_view text) {
  // Parsed in 64 bits and then clamped, so "3000000000" gives 2147483647 instead of wrapping.
  long long v = OrvStrtoll(text, 10);
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

double OrvAtof(std::string_view text) { return OrvStrtod(text); }

const DisplaySeparators& GetDisplaySeparators() { return g_separators; }
void SetDisplaySeparators(const DisplaySeparators& separators) { g_separators = separators; }

DisplaySeparators SeparatorsFromLocaleTexts(const char* radix, const char* grouping) {
  DisplaySeparators result;
  if (radix && std::strlen(radix) == 1) result.decimal = radix[0];
  if (grouping) {
    const std::string_view g(grouping);
    if (g.size() == 1) {
      result.thousands = g[0];
    } else if (g == "\xC2\xA0" || g == "\xE2\x80\xAF" || g == "\xE2\x80\x89") {
      result.thousands = ' ';  // no-break, narrow no-break and thin spaces
    } else if (g == "\xE2\x80\x99") {
      result.thousands = '\'';
    }
  }
  // This also catches a clash with a default: radix "," with no grouping text leaves both as ',',
  // and thousands becomes '.'.
  if (result.thousands == result.decimal) result.thousands = result.decimal == ',' ? '.' : ',';
  return result;
}

DisplaySeparators ReadEnvironmentSeparators() {
  locale_t env = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (env == static_cast<locale_t>(nullptr)) return DisplaySeparators{};
  const DisplaySeparators result =
      SeparatorsFromLocaleTexts(nl_langinfo_l(RADIXCHAR, env), nl_langinfo_l(THOUSEP, env));
  // The langinfo texts belong to `env`, so it is freed only after their characters have been
  // copied into `result`.
  freelocale(env);
  return result;
}

std::string ApplyDisplaySeparators(std::string_view cNumber, bool groupThousands) {
  const DisplaySeparators& sep = g_separators;
  std::size_t digitsStart = 0;
  if (!cNumber.empty() && (cNumber[0] == '-' || cNumber[0] == '+')) digitsStart = 1;
  std::size_t intEnd = digitsStart;
  while (intEnd < cNumber.size() && cNumber[intEnd] >= '0' && cNumber[intEnd] <= '9') ++intEnd;
  std::string out(cNumber.substr(0, digitsStart));
  std::size_t intLen = intEnd - digitsStart;
  for (std::size_t i = 0; i < intLen; ++i) {
    // A separator goes in where the digits still to come are a multiple of three: "1234567" gets
    // one before the 2 (six left) and before the 5 (three left). The test on `i` keeps "123" from
    // starting with one.
    if (groupThousands && i > 0 && (intLen - i) % 3 == 0) out += sep.thousands;
    out += cNumber[digitsStart + i];
  }
  for (std::size_t i = intEnd; i < cNumber.size(); ++i) {
    // Only a point right after the integer digits is swapped; an exponent or a text such as "nan"
    // passes through unchanged.
    out += (cNumber[i] == '.' && i == intEnd) ? sep.decimal : cNumber[i];
  }
  return out;
}
