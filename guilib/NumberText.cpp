#include "guilib/NumberText.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "guilib/GuiText.h"
#include "platform/base/Numbers.h"

namespace {

// Texts are built in stack buffers and become a CString once, so that formatting costs no
// allocation beyond the result. "%.2lf" of the largest double needs some 312 characters.
constexpr std::size_t kNumberBuffer = 400;
constexpr std::size_t kGroupedBuffer = 560;

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// snprintf in the C locale for this thread; the length kept (cut to the buffer).
__attribute__((format(printf, 3, 4))) std::size_t FormatInto(char* buffer, std::size_t size,
                                                             const char* format, ...) {
  const locale_t previous = uselocale(CLocale());
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  uselocale(previous);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return std::min(static_cast<std::size_t>(n), size - 1);
}

// Whole numbers and fixed decimals without printf, which costs most of a quote line's update:
// the same digits as "%lld" and "%.*f" (std::to_chars gives printf's conversions), printf only
// where a buffer would be too short.
std::size_t IntegerInto(char* buffer, std::size_t size, long long value) {
  const auto result = std::to_chars(buffer, buffer + size - 1, value);
  if (result.ec != std::errc()) return FormatInto(buffer, size, "%lld", value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - buffer);
}

std::size_t FixedInto(char* buffer, std::size_t size, double value, int decimals) {
  const auto result =
      std::to_chars(buffer, buffer + size - 1, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return FormatInto(buffer, size, "%.*lf", decimals, value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - buffer);
}

// A C-locale number with the user's decimal sign and, with `group`, the thousands separator
// between the digits before the decimal point, never right after a sign.
CString Localise(std::string_view number, bool group) {
  const DisplaySeparators& sep = GetDisplaySeparators();
  char out[kGroupedBuffer];
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < number.size() && (number[i] == '-' || number[i] == '+')) out[n++] = number[i++];
  std::size_t digitsEnd = i;
  while (digitsEnd < number.size() && std::isdigit(static_cast<unsigned char>(number[digitsEnd])))
    ++digitsEnd;
  for (std::size_t d = i; d < digitsEnd && n < sizeof out; ++d) {
    if (group && d > i && (digitsEnd - d) % 3 == 0) out[n++] = sep.thousands;
    out[n++] = number[d];
  }
  for (std::size_t d = digitsEnd; d < number.size() && n < sizeof out; ++d)
    out[n++] = (d == digitsEnd && number[d] == '.') ? sep.decimal : number[d];
  return CString(std::string_view(out, n));
}

CString Plain(const char* text, std::size_t length) {
  return CString(std::string_view(text, length));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The decimal number at the start of a typed text, read with the user's decimal sign: that
// sign counts as the point, and a "." counts as the point only where it is the sign, so that
// "1.234,5" typed under a comma locale reads 1 as the user's own number reader would.
double ReadDisplayDecimal(std::string_view text) {
  const char decimal = GetDisplaySeparators().decimal;
  char buffer[kNumberBuffer];
  const std::size_t n = std::min(text.size(), sizeof buffer - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    buffer[i] = c == decimal ? '.' : (c == '.' ? '\x01' : c);
  }
  return OrvStrtod(std::string_view(buffer, n));
}

}  // namespace

namespace {

// "%.10lg" of the value moved 1e-15 away from zero. The conversion is printf's own rule for
// ten significant digits, without the C library's locale.
std::size_t TenDigits(double value, char (&text)[kNumberBuffer]) {
  // Zero is not nudged: "1e-15" would read back as a non-zero amount and grow with each save.
  const double nudged = value < 0 ? value - 1e-15 : value > 0 ? value + 1e-15 : 0.0;
  const auto result =
      std::to_chars(text, text + sizeof text, nudged, std::chars_format::general, 10);
  return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
}

}  // namespace

CString DoubleToString(double value, bool group) {
  char text[kNumberBuffer];
  const std::size_t n = TenDigits(value, text);
  return group ? Localise(std::string_view(text, n), true) : Plain(text, n);
}

CString DoubleToDisplayString(double value) {
  char text[kNumberBuffer];
  return Localise(std::string_view(text, TenDigits(value, text)), false);
}

double DisplayTextToDouble(const CString& text) { return ReadDisplayDecimal(Trimmed(text.Str())); }

CString QuoteToString(double value, bool, int decimals, int, bool parentheses, bool trimZeros) {
  const bool enclose = parentheses && value < 0;
  if (enclose) value = -value;
  char text[kNumberBuffer];
  std::size_t n = 0;
  if (trimZeros) {
    n = FixedInto(text, sizeof text, value, 6);
    for (int cut = 0; cut < 6 - decimals && n > 0 && text[n - 1] == '0'; ++cut) --n;
  } else {
    n = FixedInto(text, sizeof text, value, std::clamp(decimals, 0, 60));
  }
  CString number = Localise(std::string_view(text, n), false);
  return enclose ? "(" + number + ")" : number;
}

CString ConvertSize(int size, bool inHundreds, bool forceHundreds) {
  char text[32];
  std::size_t n = 0;
  if (inHundreds) {
    if (forceHundreds || size % 100 == 0) {
      n = IntegerInto(text, sizeof text, size / 100);
    } else {
      n = IntegerInto(text, sizeof text - 1, size);
      text[n++] = '*';
    }
  } else {
    n = IntegerInto(text, sizeof text, forceHundreds ? size / 100 * 100 : size);
  }
  return Plain(text, n);
}

CString ConvertSizeWithS(int size) {
  char text[32];
  std::size_t n = IntegerInto(text, sizeof text - 1, size % 100 == 0 ? size / 100 : size);
  if (size % 100 == 0) text[n++] = 's';
  return Plain(text, n);
}

CString FormatInteger(int value) {
  char text[32];
  const std::size_t n =
      value < 0 ? FormatInto(text, sizeof text, "(%lld)", -static_cast<long long>(value))
                : FormatInto(text, sizeof text, "%d", value);
  return Plain(text, n);
}

CString FormatQty(int qty, bool separators, bool parentheses) {
  long long value = qty;
  const bool enclose = parentheses && value < 0;
  if (enclose) value = -value;
  char text[32];
  std::size_t n = 0;
  if (enclose) text[n++] = '(';
  char digits[32];
  const std::size_t length = IntegerInto(digits, sizeof digits, value);
  if (separators) {
    CString grouped = Localise(std::string_view(digits, length), true);
    if (!enclose) return grouped;
    std::memcpy(text + n, grouped.GetString(), static_cast<std::size_t>(grouped.GetLength()));
    n += static_cast<std::size_t>(grouped.GetLength());
  } else {
    std::memcpy(text + n, digits, length);
    n += length;
  }
  if (enclose) text[n++] = ')';
  return Plain(text, n);
}

CString FormatVolume(unsigned int volume, bool abbreviate, unsigned int threshold) {
  const bool thousands = abbreviate && volume >= threshold;
  if (thousands) volume /= 1000;
  char digits[32];
  const std::size_t length = IntegerInto(digits, sizeof digits, volume);
  CString text = Localise(std::string_view(digits, length), true);
  if (thousands) text += 'k';
  return text;
}

CString FormatCurrency(double amount, bool dollarSign, bool cents) {
  const bool negative = amount < -1e-10;
  if (negative) amount = -amount;
  char digits[kNumberBuffer];
  const std::size_t length = FixedInto(digits, sizeof digits, amount, cents ? 2 : 0);
  CString text = Localise(std::string_view(digits, length), true);
  if (dollarSign) text = "$" + text;
  return negative ? "(" + text + ")" : text;
}

double StringToDouble(const CString& typed) {
  const std::string_view text = Trimmed(typed.Str());
  if (text.empty() || std::isalpha(static_cast<unsigned char>(text.front()))) return 0;
  const bool hasDecimal = text.find(GetDisplaySeparators().decimal) != std::string_view::npos;
  const std::size_t slash = text.find('/');
  const std::size_t blank = text.find(' ');
  if (hasDecimal || (slash == std::string_view::npos && blank == std::string_view::npos))
    return ReadDisplayDecimal(text);
  if (slash == 0 || slash == text.size() - 1) return -1;
  if (slash == std::string_view::npos) return -1;  // a blank inside and no fraction
  std::string_view fraction = text;
  long long whole = 0;
  if (blank != std::string_view::npos && blank > 0) {
    whole = OrvAtoll(text.substr(0, blank));
    fraction = text.substr(blank + 1);
  }
  const std::size_t bar = fraction.find('/');
  if (bar == std::string_view::npos) return -1;
  const long long numerator = OrvAtoll(fraction.substr(0, bar));
  const long long denominator = OrvAtoll(fraction.substr(bar + 1));
  // No price has a zero denominator; reading it as infinity would pass every range check.
  if (denominator == 0) return -1;
  return static_cast<double>(whole) +
         static_cast<double>(numerator) / static_cast<double>(denominator);
}

bool IsValidPrice(const CString& typed, bool zeroAllowed) {
  CString text = typed;
  text.Trim();
  static constexpr struct {
    UINT id;
    const char* english;
  } kWords[] = {{2879, "MKT"}, {3063, "MKT CLO"}, {2880, "PEG"}, {3065, "MTL"}, {3064, "CLO"}};
  for (const auto& word : kWords) {
    if (text == GuiWord(word.id, word.english)) return true;
  }
  if (text.Left(1) == "(") return true;
  const double value = StringToDouble(text);
  if (value > 1e-10) return true;
  return value == 0 && zeroAllowed;
}

void ParsePriceStr(const CString& text, CString& base, double& increment) {
  base = text;
  increment = 0;
  if (text.Left(1) != "(") return;
  const int first = text.Find(' ');
  if (first < 0) return;
  base = text.Left(first);
  const int second = text.Find(' ', first + 1);
  if (second < 0) return;
  increment = ReadDisplayDecimal(text.Mid(second + 1).Str());
  if (text[second - 1] == '-') increment = -increment;
}

CString PriceAndIncToStr(const CString& base, double increment) {
  if (increment > -1e-10 && increment < 1e-10) return base;
  const bool down = increment < 0;
  const double size = down ? -increment : increment;
  CString number = DoubleToDisplayString(size);
  if (size < 1 && number.Left(1) == "0") number = number.Mid(1);
  return base + (down ? " - " : " + ") + number;
}

CString ToDateDisplayGui(const CString& text) {
  if (text.GetLength() != 8 && text.GetLength() != 14) return {};
  const std::string_view s = text.Str();
  const int year = OrvAtoi(s.substr(0, 4));
  const int month = OrvAtoi(s.substr(4, 2));
  const int day = OrvAtoi(s.substr(6, 2));
  // Out of range is an empty text, not an error: this runs inside window handlers.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return {};
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&parts);
  if (midnight == static_cast<std::time_t>(-1)) return {};
  std::tm local{};
  if (!localtime_r(&midnight, &local)) return {};
  char out[32];
  const std::size_t n = std::strftime(out, sizeof out, "%m/%d/%y", &local);
  return n ? Plain(out, n) : CString();
}

CString FromDateDisplayGui(const CString& text) {
  if (text.GetLength() != 8) return {};
  int month = 0;
  int day = 0;
  int year = 0;
  if (std::sscanf(text.GetString(), "%d/%d/%d", &month, &day, &year) != 3) return {};
  char out[64];
  return Plain(out, FormatInto(out, sizeof out, "20%02d%02d%02d000000", year, month, day));
}

CString ToTimeDisplayGui(const CString& text) {
  std::string_view time;
  if (text.GetLength() == 14) {
    time = std::string_view(text.Str()).substr(8);
  } else if (text.GetLength() == 6) {
    time = text.Str();
  } else {
    return {};
  }
  char out[8] = {time[0], time[1], ':', time[2], time[3], ':', time[4], time[5]};
  return Plain(out, sizeof out);
}

bool StepPriceText(CString& text, double change, bool allowEdit, bool negative, double minimum) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.Left(1) == "(") {
    CString base;
    double offset = 0;
    ParsePriceStr(trimmed, base, offset);
    text = PriceAndIncToStr(base, offset + change);
    return true;
  }
  if (!allowEdit) return false;
  double price = StringToDouble(trimmed) + change;
  if (price < minimum && !negative) price = minimum;
  text = DoubleToDisplayString(price);
  return true;
}
