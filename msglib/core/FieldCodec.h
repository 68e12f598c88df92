#pragma once
// The tag=value~ fields of the text frame, one at a time: reading a field, and writing each
// field form. Message classes normally don't call these directly: they declare their fields in
// a CFieldTable (FieldTable.h), which walks these for them.
//
// A value is 1 or more characters and never holds "~" or NUL, since the frame has no escaping.
// The writers refuse such values instead of sending them, because one "~" inside an account or
// a free text would let the rest of the value pass for fields of its own at the receiver.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/Numbers.h"
#include "platform/base/String.h"

// Values longer than this are malformed unless a class reads with a larger limit.
constexpr int kDefaultMaxValueLen = 1024;
// Tags are 1 to 6 decimal digits.
constexpr int kMaxTagDigits = 6;

// Reads one field at the start of `text`. Returns the characters consumed, "~" included, with
// `tag` and `value` set; 0 at the end of the text; -1 when the field is malformed (no tag, a
// tag of more than 6 digits, no "=", an empty value, a value over `maxLen`, or no "~" before
// the end). `value` points into `text`, so nothing is copied or allocated.
//
// The end of the text is `end` when it is given and the first NUL otherwise. With an `end`, a
// NUL before it is not an end but a malformed field: a text body holds no NUL.
int OrvParseField(const char* text, const char* end, int& tag, std::string_view& value,
                  int maxLen = kDefaultMaxValueLen);

// The first "~" or NUL in [p, limit), or `limit`. Many bytes at a time while that many remain,
// so a value is scanned once and never read beyond `limit`.
inline const char* OrvFindValueEnd(const char* p, const char* limit) {
#if defined(__SSE2__)
  const __m128i tildes = _mm_set1_epi8('~');
  const __m128i nuls = _mm_setzero_si128();
  while (limit - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, tildes), _mm_cmpeq_epi8(chunk, nuls))));
    if (hits) return p + std::countr_zero(hits);
    p += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr std::uint64_t kTildes = 0x7E7E7E7E7E7E7E7EULL;
    while (limit - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t tildes = word ^ kTildes;
      // A byte's high bit is set for a NUL or "~"; bytes above the first hit may be set too.
      const std::uint64_t hits = (((word - kOnes) & ~word) | ((tildes - kOnes) & ~tildes)) & kHighs;
      if (hits) return p + (std::countr_zero(hits) >> 3);
      p += 8;
    }
  }
  while (p != limit && *p != '~' && *p != '\0') ++p;
  return p;
}

// Writers: each appends one whole field to `out`. The text writers return false and append
// nothing when the value cannot travel: "~" or NUL inside, or longer than `maxLen` (what the
// receiving class reads). An empty text is never written (an empty value is malformed) and
// counts as written.
bool OrvAppendText(CString& out, int tag, std::string_view value, int maxLen = kDefaultMaxValueLen);
bool OrvAppendChar(CString& out, int tag, char value);
void OrvAppendInt(CString& out, int tag, long long value);

// The real forms. Every non-zero value of the significant-digit forms is nudged by 1e-15 before
// it is formatted, negative values included, so that a value such as 1.005 prints the way its
// decimal text reads; Plain and Fixed4 write the value as it is.
enum class RealForm : unsigned char {
  Digits10,       // "%.10lg"
  Digits12,       // "%.12lg"
  Digits15,       // "%.15lg"
  Digits10Plain,  // "%.10lg", no nudge
  Fixed4,         // "%.4lf", no nudge
};
void OrvAppendReal(CString& out, int tag, double value, RealForm form = RealForm::Digits10);

// Appends the C-locale text of a real in `form` (no tag, no "~").
void OrvFormatReal(std::string& out, double value, RealForm form);
// The same written at `at`, which has room for OrvRealTextRoom(form) characters; returns the end.
char* OrvFormatRealTo(char* at, double value, RealForm form);
// The room a real of `form` needs at OrvFormatRealTo: "%.4lf" of the largest double has 309
// integer digits; the other forms copy their digits in blocks of 16 bytes.
constexpr int OrvRealTextRoom(RealForm form) { return form == RealForm::Fixed4 ? 400 : 48; }

// The number readers of the field forms: atoi and atof of the C library, in the C locale
// whatever the process locale is.
int OrvFieldToInt(std::string_view value);
double OrvFieldToReal(std::string_view value);
// OrvFieldToInt, inline for the table decoders: plain digits with an optional minus sign, nine
// at most so that they cannot overflow, are read here, everything else by the C library's rules.
inline int OrvFieldToIntAt(std::string_view value) {
  const char* p = value.data();
  const char* end = p + value.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end || end - p > 9) return OrvAtoi(value);
  int number = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (digit > 9) return OrvAtoi(value);
    number = number * 10 + static_cast<int>(digit);
  }
  return negative ? -number : number;
}

// Walks the fields of a received text, one OrvParseField at a time, within [begin, end).
class CFieldReader {
 public:
  CFieldReader() = default;
  CFieldReader(const char* begin, const char* end, int maxLen = kDefaultMaxValueLen)
      : m_begin(begin), m_pos(begin), m_end(end), m_maxLen(maxLen) {}
  CFieldReader(std::string_view text, int maxLen = kDefaultMaxValueLen)
      : CFieldReader(text.data(), text.data() + text.size(), maxLen) {}

  // 1 when a field was read (Tag and Value hold it), 0 at the end, -1 on a malformed field;
  // after -1 the reader stays where the bad field begins.
  [[gnu::always_inline]] int Next() {
#if defined(__SSE2__)
    // A short field is read from one 16-byte load: a tag of 1 to 6 digits, its "=", and a
    // value closed by "~" with no NUL before it. Anything else, faults included, goes by the
    // full rules below.
    if (m_end && m_end - m_pos >= 16 && m_maxLen > 0) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_pos));
      const unsigned digits = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(chunk, _mm_set1_epi8('0')), chunk),
                        _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8('9')), chunk))));
      const int tagLength = std::countr_one(digits);
      const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          _mm_cmpeq_epi8(chunk, _mm_set1_epi8('~')), _mm_cmpeq_epi8(chunk, _mm_setzero_si128()))));
      if (tagLength >= 1 && tagLength <= kMaxTagDigits && m_pos[tagLength] == '=') {
        const unsigned later = stops >> (tagLength + 1);
        const char* first = m_pos + tagLength + 1;
        const int length = std::countr_zero(later);  // 32 when no stop was loaded
        if (later && length > 0 && length <= m_maxLen && first[length] == '~') {
          int number = m_pos[0] - '0';
          for (const char* p = m_pos + 1; p != first - 1; ++p) number = number * 10 + (*p - '0');
          m_tag = number;
          m_value = std::string_view(first, static_cast<std::size_t>(length));
          m_pos = first + length + 1;
          return 1;
        }
      }
    }
#endif
    return NextByRules();
  }
  int Tag() const { return m_tag; }
  std::string_view Value() const { return m_value; }

  // Where the next field begins, and how far from the start of the text that is.
  const char* Pos() const { return m_pos; }
  const char* End() const { return m_end; }
  int Offset() const { return static_cast<int>(m_pos - m_begin); }
  int MaxLen() const { return m_maxLen; }
  // Steps over `count` characters that another reader (a list item) consumed, never past the
  // end of the text: its NUL when the reader has no `end`.
  void Advance(int count) {
    if (count <= 0 || !m_pos) return;
    if (!m_end) {
      m_pos += ::strnlen(m_pos, static_cast<std::size_t>(count));
      return;
    }
    m_pos = (m_end - m_pos < count) ? m_end : m_pos + count;
  }

 private:
  int NextByRules();

  const char* m_begin = nullptr;
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  int m_maxLen = kDefaultMaxValueLen;
  int m_tag = 0;
  std::string_view m_value;
};
