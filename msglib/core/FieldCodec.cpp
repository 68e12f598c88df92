#include "msglib/core/FieldCodec.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/base/Numbers.h"

int OrvParseField(const char* text, const char* end, int& tag, std::string_view& value,
                  int maxLen) {
  tag = 0;
  value = {};
  if (!text || text == end || (!end && *text == '\0')) return 0;
  // One digit more than a tag may have is enough to tell a tag that is too long.
  const char* tagLimit = (end && end - text <= kMaxTagDigits) ? end : text + kMaxTagDigits + 1;
  const char* p = text;
  int number = 0;
  while (p != tagLimit && static_cast<unsigned>(*p - '0') <= 9) {
    number = number * 10 + (*p - '0');
    ++p;
  }
  if (p == text || p - text > kMaxTagDigits || p == end || *p != '=') return -1;
  const char* first = ++p;
  const std::size_t limit = maxLen < 0 ? 0 : static_cast<std::size_t>(maxLen);
  const char* stop = nullptr;
  if (end) {
    // A value longer than the limit has no "~" within limit + 1 bytes, so none is looked for
    // further; a NUL stops the scan and makes the field malformed.
    std::size_t window = static_cast<std::size_t>(end - first);
    if (window > limit + 1) window = limit + 1;
    stop = OrvFindValueEnd(first, first + window);
    if (stop == first + window || *stop != '~') return -1;
  } else {
    // The C library's scan for the "~" stops at the NUL too and reads whole words at a time
    // without passing the page the NUL is on, so a long value costs no more per byte than a
    // short one.
    stop = ::strchrnul(first, '~');
    if (*stop != '~') return -1;
  }
  const std::size_t length = static_cast<std::size_t>(stop - first);
  if (length == 0 || length > limit) return -1;
  tag = number;
  value = std::string_view(first, length);
  return static_cast<int>(stop + 1 - text);
}

const CTagKeys::SEntry CTagKeys::kNoEntries[2] = {};

namespace {

std::vector<CTagKeys::SEntry> PlainTags(const std::vector<std::pair<int, int>>& tagSlots) {
  std::vector<CTagKeys::SEntry> tags;
  tags.reserve(tagSlots.size());
  for (const auto& [tag, slot] : tagSlots) tags.push_back({0, tag, slot, 0, 0});
  return tags;
}

}  // namespace

CTagKeys::CTagKeys(const std::vector<std::pair<int, int>>& tagSlots)
    : CTagKeys(PlainTags(tagSlots)) {}

CTagKeys::CTagKeys(const std::vector<SEntry>& tags) {
  std::size_t size = 16;
  while (size < 4 * tags.size()) size *= 2;
  m_entries.assign(size, SEntry{});
  const std::size_t mask = size - 1;
  m_shift = 64 - std::countr_zero(size);
  for (const SEntry& given : tags) {
    const int tag = given.tag;
    if (tag < 0 || tag > 999999) continue;
    char text[8] = {};
    const int length = static_cast<int>(std::to_chars(text, text + sizeof text, tag).ptr - text);
    text[length] = '=';
    std::uint64_t characters;
    std::memcpy(&characters, text, sizeof characters);
    if constexpr (std::endian::native == std::endian::big) {
      characters = __builtin_bswap64(characters);
    }
    const std::uint64_t key = Key(characters, length);
    std::size_t at = static_cast<std::size_t>((key * kSpread) >> m_shift);
    while (m_entries[at].key != 0 && m_entries[at].key != key) at = (at + 1) & mask;
    m_entries[at] = given;
    m_entries[at].key = key;
  }
}

CFieldReader::SFieldByRules CFieldReader::ReadByRules(const char* pos, const char* end,
                                                      int maxLen) {
  SFieldByRules field{0, 0, {}};
  field.consumed = OrvParseField(pos, end, field.tag, field.value, maxLen);
  return field;
}

namespace {

// "tag=" at `at`; returns the end.
char* PutTag(char* at, int tag) {
  at = std::to_chars(at, at + 12, tag).ptr;
  *at++ = '=';
  return at;
}

}  // namespace

bool OrvAppendText(CString& out, int tag, std::string_view value, int maxLen) {
  if (value.empty()) return true;
  if (value.size() > static_cast<std::size_t>(maxLen < 0 ? 0 : maxLen)) return false;
  if (OrvFindValueEnd(value.data(), value.data() + value.size()) != value.data() + value.size()) {
    return false;
  }
  char tagText[16];
  std::string& s = out.Str();
  s.append(tagText, PutTag(tagText, tag));
  s.append(value);
  s += '~';
  return true;
}

bool OrvAppendChar(CString& out, int tag, char value) {
  if (value == '~' || value == '\0') return false;
  char field[16];
  char* end = PutTag(field, tag);
  *end++ = value;
  *end++ = '~';
  out.Str().append(field, end);
  return true;
}

void OrvAppendInt(CString& out, int tag, long long value) {
  char field[40];
  char* end = PutTag(field, tag);
  end = std::to_chars(end, end + 20, value).ptr;
  *end++ = '~';
  out.Str().append(field, end);
}

namespace {

constexpr std::uint64_t kPowersOf10[20] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// |value| as mantissa * 2^exponent; false for zero, subnormals, infinities and NaN, which the
// library formats.
bool Decompose(double value, std::uint64_t& mantissa, int& exponent) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return false;
  mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  exponent = biased - 1075;
  return true;
}

// mantissa * 2^exponent * 10^scale split into its integer part and whether rounding that to the
// nearest integer (ties to even, as printf rounds) goes up. Exact in 128 bits; false when the
// numbers leave that range.
inline bool ScaleExactly(std::uint64_t mantissa, int exponent, int scale, std::uint64_t& whole,
                         bool& roundUp) {
  if (scale < 0 || scale > 19 || exponent > 0 || exponent < -127) return false;
  using U128 = unsigned __int128;
  const U128 product = static_cast<U128>(mantissa) * kPowersOf10[scale];
  const int shift = -exponent;
  if (shift > 0 && shift < 64) {
    // Values from about 1e-3 up, prices among them: the fraction lies in the low word.
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    if (high >> shift) return false;
    whole = (high << (64 - shift)) | (low >> shift);
    const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    roundUp = rest > half || (rest == half && (whole & 1));
    return true;
  }
  const U128 integer = product >> shift;
  if (integer >> 64) return false;
  whole = static_cast<std::uint64_t>(integer);
  roundUp = false;
  if (shift == 0) return true;
  const U128 rest = product - (integer << shift);
  const U128 half = static_cast<U128>(1) << (shift - 1);
  roundUp = rest > half || (rest == half && (whole & 1));
  return true;
}

// Four digits of `value` (below 10000) at `at`.
inline void PutFourDigits(char* at, std::uint32_t value) {
  const std::uint32_t high = (value * 5243) >> 19;  // value / 100 below 43699
  std::memcpy(at, kDigitPairs + std::size_t{2} * high, 2);
  std::memcpy(at + 2, kDigitPairs + std::size_t{2} * (value - high * 100), 2);
}

// "%.{precision}lg" without printf: the value rounded once to `precision` significant digits,
// then laid out as %g lays it out. Null when the value is outside what ScaleExactly covers.
char* FormatSignificant(char* at, double value, int precision) {
  std::uint64_t mantissa = 0;
  int exponent = 0;
  if (!Decompose(value, mantissa, exponent)) return nullptr;
  // The decimal exponent from the binary one; at most one off, which the range check mends.
  int decimal = ((exponent + 52) * 78913) >> 18;
  const std::uint64_t lowest = kPowersOf10[precision - 1];
  const std::uint64_t limit = kPowersOf10[precision];
  std::uint64_t digits = 0;
  bool roundUp = false;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3) return nullptr;
    if (!ScaleExactly(mantissa, exponent, precision - 1 - decimal, digits, roundUp)) {
      return nullptr;
    }
    if (digits < lowest) {
      --decimal;
    } else if (digits >= limit) {
      ++decimal;
    } else {
      break;
    }
  }
  if (roundUp && ++digits == limit) {
    digits = lowest;
    ++decimal;
  }
  // All `precision` digits (10, 12 or 15): the last eight, then the two, four or seven above.
  // The text has room for the 16-byte copies below.
  char text[32] = {};
  const std::uint64_t upper = digits / 100000000;
  const auto lower = static_cast<std::uint32_t>(digits - upper * 100000000);
  char* const low = text + precision - 8;
  PutFourDigits(low, lower / 10000);
  PutFourDigits(low + 4, lower % 10000);
  const auto top = static_cast<std::uint32_t>(upper);
  if (precision == 10) {
    std::memcpy(text, kDigitPairs + std::size_t{2} * top, 2);
  } else if (precision == 12) {
    PutFourDigits(text, top);
  } else {
    PutFourDigits(text + 3, top % 10000);
    const std::uint32_t first = top / 10000;
    text[0] = static_cast<char>('0' + first / 100);
    std::memcpy(text + 1, kDigitPairs + std::size_t{2} * (first % 100), 2);
  }
  // Without the trailing zeros, which %g drops.
  int count = precision;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word;
    std::memcpy(&word, low, sizeof word);
    word ^= 0x3030303030303030ULL;  // a '0' becomes a zero byte
    if (word) {
      count -= std::countl_zero(word) >> 3;
    } else {
      count -= 8;
      while (text[count - 1] == '0') --count;
    }
  } else {
    while (text[count - 1] == '0') --count;
  }

  if (value < 0) *at++ = '-';
  if (decimal < -4 || decimal >= precision) {
    *at++ = text[0];
    if (count > 1) {
      *at++ = '.';
      std::memcpy(at, text + 1, 16);
      at += count - 1;
    }
    *at++ = 'e';
    *at++ = decimal < 0 ? '-' : '+';
    int magnitude = decimal < 0 ? -decimal : decimal;
    if (magnitude >= 100) {
      *at++ = static_cast<char>('0' + magnitude / 100);
      magnitude %= 100;
    }
    std::memcpy(at, kDigitPairs + std::ptrdiff_t{2} * magnitude, 2);
    at += 2;
  } else if (decimal >= 0) {
    // The integer part holds the zeros dropped from the count, if any.
    const int whole = decimal + 1;
    std::memcpy(at, text, 16);
    at += whole;
    if (count > whole) {
      *at++ = '.';
      std::memcpy(at, text + whole, 16);
      at += count - whole;
    }
  } else {
    *at++ = '0';
    *at++ = '.';
    for (int i = -1; i > decimal; --i) *at++ = '0';
    std::memcpy(at, text, 16);
    at += count;
  }
  return at;
}

// "%.4lf" without printf; null outside what ScaleExactly covers.
char* FormatFixed4(char* at, double value) {
  std::uint64_t mantissa = 0;
  int exponent = 0;
  std::uint64_t scaled = 0;
  bool roundUp = false;
  if (!Decompose(value, mantissa, exponent) ||
      !ScaleExactly(mantissa, exponent, 4, scaled, roundUp)) {
    return nullptr;
  }
  if (roundUp && ++scaled == 0) return nullptr;
  if (value < 0) *at++ = '-';
  at = std::to_chars(at, at + 20, scaled / 10000).ptr;
  *at++ = '.';
  std::uint64_t fraction = scaled % 10000;
  for (int i = 3; i >= 0; --i) {
    at[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return at + 4;
}

}  // namespace

char* OrvFormatRealTo(char* at, double value, RealForm form) {
  int precision = 10;
  switch (form) {
    case RealForm::Digits10:
    case RealForm::Digits12:
    case RealForm::Digits15:
      precision = form == RealForm::Digits10 ? 10 : form == RealForm::Digits12 ? 12 : 15;
      if (value != 0) value += 1e-15;
      break;
    case RealForm::Digits10Plain:
      break;
    case RealForm::Fixed4:
      if (char* end = FormatFixed4(at, value)) return end;
      // to_chars with a precision is printf's %f in the C locale, without touching any locale.
      return std::to_chars(at, at + OrvRealTextRoom(form), value, std::chars_format::fixed, 4).ptr;
  }
  if (char* end = FormatSignificant(at, value, precision)) return end;
  return std::to_chars(at, at + OrvRealTextRoom(form), value, std::chars_format::general, precision)
      .ptr;
}

void OrvFormatReal(std::string& out, double value, RealForm form) {
  char buf[OrvRealTextRoom(RealForm::Fixed4)];
  out.append(buf, OrvFormatRealTo(buf, value, form));
}

void OrvAppendReal(CString& out, int tag, double value, RealForm form) {
  char field[16 + OrvRealTextRoom(RealForm::Fixed4)];
  char* end = OrvFormatRealTo(PutTag(field, tag), value, form);
  *end++ = '~';
  out.Str().append(field, end);
}

int OrvFieldToInt(std::string_view value) { return OrvFieldToIntAt(value); }

double OrvFieldToReal(std::string_view value) {
  // Digits with at most one point: when the digits fit 53 bits and the point stands at most 22
  // places from the end, both the digits and the power of ten are exact doubles, so the one
  // division rounds exactly as strtod does.
  static constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = value.data();
  const char* end = p + value.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* first = p;
  std::uint64_t digits = 0;  // wraps beyond 19 digits, which go to the C library
  for (unsigned digit; p != end && (digit = static_cast<unsigned>(*p - '0')) <= 9; ++p) {
    digits = digits * 10 + digit;
  }
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t decimals = 0;
  if (p != end && *p == '.') {
    const char* fraction = ++p;
    for (unsigned digit; p != end && (digit = static_cast<unsigned>(*p - '0')) <= 9; ++p) {
      digits = digits * 10 + digit;
    }
    decimals = p - fraction;
    count += decimals;
  }
  if (p != end || count == 0 || count > 19 || digits > (1ULL << 53) || decimals > 22) {
    return OrvAtof(value);
  }
  const double number = static_cast<double>(digits) / kExactPowers[decimals];
  return negative ? -number : number;
}
