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
#include <utility>
#include <vector>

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

// The tags a field table reads, known by their text as it stands before a field's "=": a reader
// that is given them finds a field's place in the table from the tag's characters, without
// turning them into a number. The key of a tag text of 1 to 6 characters is its characters and
// the "=" behind them moved up to the word's top, the "=" in the top byte, with the length in the
// lowest byte: one shift and no mask, since the bytes behind the "=" fall off the top.
class CTagKeys {
 public:
  struct SEntry {
    std::uint64_t key = 0;  // 0: a free place
    int tag = 0;
    int slot = -1;
    // What the table's decoder keeps for the tag (a member's offset and how it is read), so
    // that a field found by its text reaches its member without a second look-up.
    std::int32_t member = 0;
    std::uint8_t step = 0;
  };
  // What a search needs, to be held where it is searched; by default a table that holds no tag,
  // so that a search needs no test for a missing table.
  struct SView {
    const SEntry* entries = kNoEntries;
    std::size_t mask = 1;
    int shift = 63;

    // The entry of `key`, or null when the table does not read it.
    [[gnu::always_inline]] const SEntry* Find(std::uint64_t key) const {
      std::size_t at = static_cast<std::size_t>((key * kSpread) >> shift);
      for (;;) {
        const SEntry& entry = entries[at];
        if (entry.key == key) return &entry;
        if (entry.key == 0) return nullptr;
        at = (at + 1) & mask;
      }
    }
  };

  CTagKeys() : CTagKeys(std::vector<std::pair<int, int>>()) {}
  // The tags (0 to 999999) of `tagSlots` with the table's slot of each.
  explicit CTagKeys(const std::vector<std::pair<int, int>>& tagSlots);
  // The same with the decoder's note on each (`key` is worked out here).
  explicit CTagKeys(const std::vector<SEntry>& tags);

  SView View() const { return SView{m_entries.data(), m_entries.size() - 1, m_shift}; }
  // `characters`: the tag's characters from the lowest byte on, its "=" next.
  static std::uint64_t Key(std::uint64_t characters, int length) {
    return (characters << (8 * (7 - length))) | static_cast<std::uint64_t>(length);
  }

 private:
  static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
  static const SEntry kNoEntries[2];
  std::vector<SEntry> m_entries;  // at most a quarter taken, so a search ends soon
  int m_shift = 64;
};

// The eight digit characters of `text` (the first in the lowest byte) as a number: each pair of
// digits, then each four, then all eight, summed in place.
[[gnu::always_inline]] inline int OrvEightDigits(std::uint64_t text) {
  std::uint64_t digits = text - 0x3030303030303030ull;
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFull;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFull;
  return static_cast<int>((digits * 10000 + (digits >> 32)) & 0xFFFFFFFFull);
}

// The first `count` (1 to 8) characters of `word` (the first in the lowest byte) as a number,
// when each of them is a digit; what lies above them in the word is not looked at.
[[gnu::always_inline]] inline bool OrvWordDigits(std::uint64_t word, std::size_t count,
                                                 int& number) {
  // The characters moved up to the word's top, zeros ahead of them (none for eight: the shift
  // in two steps stays below the word's width).
  const std::uint64_t zeros = (0x3030303030303030ull >> (8 * count - 1)) >> 1;
  const std::uint64_t text = (word << (64 - 8 * count)) | zeros;
  // Each byte a digit: above '0' - 1 and, with 6 added, still below ':' + 6.
  const std::uint64_t above = text - 0x3030303030303030ull;
  const std::uint64_t below = text + 0x4646464646464646ull;
  if (((above | below) & 0x8080808080808080ull) != 0) return false;
  number = OrvEightDigits(text);
  return true;
}

// OrvFieldToIntAt for a value that has eight bytes to read from its start before `readable` (a
// field's value inside a received text): one to eight plain digits are read as one word.
[[gnu::always_inline]] inline int OrvFieldToIntWithin(std::string_view value,
                                                      const char* readable) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::size_t length = value.size();
    if (length - 1 < 8 && readable - value.data() >= 8) {
      std::uint64_t text;
      std::memcpy(&text, value.data(), sizeof text);
      int number = 0;
      if (OrvWordDigits(text, length, number)) return number;
    }
  }
  // The same rules out of line: a decoding loop that inlines this keeps its code short.
  return OrvFieldToInt(value);
}

// OrvFieldToReal for a value that has eight bytes to read from its start before `readable`: one
// to eight characters, digits with at most one point, are read as one word. The digits and the
// power of ten divided are OrvFieldToReal's, so the result is the same to the bit.
[[gnu::always_inline]] inline double OrvFieldToRealWithin(std::string_view value,
                                                          const char* readable) {
  if constexpr (std::endian::native == std::endian::little) {
    static constexpr double kWordDecimalPowers[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const std::size_t length = value.size();
    if (length - 1 < 8 && readable - value.data() >= 8) {
      std::uint64_t text;
      std::memcpy(&text, value.data(), sizeof text);
      // A byte's high bit is set for a point; bytes above the first point may be set too.
      const std::uint64_t points = text ^ 0x2E2E2E2E2E2E2E2Eull;
      const std::uint64_t hits = (points - 0x0101010101010101ull) & ~points & 0x8080808080808080ull;
      std::size_t digits = length;
      std::size_t decimals = 0;
      const std::size_t point = hits ? static_cast<std::size_t>(std::countr_zero(hits) >> 3) : 8;
      if (point < length) {
        // The point taken out: the characters behind it moved down one byte.
        const std::uint64_t ahead = (std::uint64_t{1} << (8 * point)) - 1;
        text = (text & ahead) | ((text >> 8) & ~ahead);
        digits = length - 1;
        decimals = length - 1 - point;
      }
      int number = 0;
      if (digits > 0 && OrvWordDigits(text, digits, number)) {
        return static_cast<double>(number) / kWordDecimalPowers[decimals];
      }
    }
  }
  return OrvFieldToReal(value);
}

// Walks the fields of a received text, one OrvParseField at a time, within [begin, end).
class CFieldReader {
 public:
  CFieldReader() = default;
  // A negative `maxLen` reads as 0, as the field parser takes it: no value is short enough.
  CFieldReader(const char* begin, const char* end, int maxLen = kDefaultMaxValueLen)
      : m_begin(begin), m_pos(begin), m_end(end), m_maxLen(maxLen < 0 ? 0 : maxLen) {}
  CFieldReader(std::string_view text, int maxLen = kDefaultMaxValueLen)
      : CFieldReader(text.data(), text.data() + text.size(), maxLen) {}

  // The tags of the table the fields are read for (or none): a field whose tag they hold comes
  // with its slot (Slot()).
  void ReadFor(const CTagKeys* keys) { m_keys = keys ? keys->View() : CTagKeys::SView{}; }

  // 1 when a field was read (Tag and Value hold it), 0 at the end, -1 on a malformed field;
  // after -1 the reader stays where the bad field begins.
  [[gnu::always_inline]] int Next() {
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
      // A field of up to 32 bytes is read from one or two 16-byte loads: a tag of 1 to 6
      // characters before the first "=", and a value closed by "~" with no NUL before it. Its tag
      // is a tag when the table's keys hold its text, or when its characters are digits.
      // Anything else, faults included, goes by the full rules below. No load reaches outside
      // the text: within its last sixteen bytes, those sixteen are loaded.
      // A limit of 0 lets no value through the check below either.
      if (m_end) {
        const std::ptrdiff_t left = m_end - m_pos;
        if (left >= 16) {
          if (ReadShort(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_pos)), 0, left)) {
            return 1;
          }
        } else if (left > 0 && m_end - m_begin >= 16) {
          const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_end - 16));
          if (ReadShort(last, static_cast<int>(16 - left), left)) return 1;
        }
      }
    }
#endif
    // The end of a bounded text, where every walk ends, without a call.
    if (m_pos == m_end && m_end) {
      m_tag = 0;
      m_value = {};
      m_known = nullptr;
      return 0;
    }
    // Through values, not through this reader, so that a reader kept in registers stays there.
    const SFieldByRules field = ReadByRules(m_pos, m_end, m_maxLen);
    m_tag = field.tag;
    m_value = field.value;
    m_known = nullptr;
    if (field.consumed <= 0) return field.consumed;
    m_pos += field.consumed;
    return 1;
  }
  // The slot of the field's tag in the table of ReadFor, or -1 when it was not found by its
  // text (the tag may still be one the table reads, written with leading zeros).
  int Slot() const { return m_known ? m_known->slot : -1; }
  // The table's entry of the field's tag when it was found by its text, else null.
  const CTagKeys::SEntry* Known() const { return m_known; }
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
  // One field by OrvParseField's rules: what it returns, and the field.
  struct SFieldByRules {
    int consumed;
    int tag;
    std::string_view value;
  };
  static SFieldByRules ReadByRules(const char* pos, const char* end, int maxLen);
#if defined(__SSE2__)
  // The bytes of `chunk` that stop a value, "~" or NUL, as the low 16 bits.
  [[gnu::always_inline]] static unsigned StopsIn(__m128i chunk) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(chunk, _mm_set1_epi8('~')), _mm_cmpeq_epi8(chunk, _mm_setzero_si128()))));
  }
  // The field at the reader, read fast from `chunk`, the sixteen bytes from `before` bytes ahead
  // of it (0 but at the text's end), with `left` bytes left in the text. False, with nothing
  // changed, for a field the rules must read.
  [[gnu::always_inline]] bool ReadShort(__m128i chunk, int before, std::ptrdiff_t left) {
    const int tagLength = std::countr_zero(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('=')))) >>
        before);  // 32 without one
    if (static_cast<unsigned>(tagLength - 1) >= static_cast<unsigned>(kMaxTagDigits)) return false;
    unsigned later = StopsIn(chunk) >> (before + tagLength + 1);
    // A value reaching past the first load (a date and time, an order id) takes the next
    // sixteen bytes, or the text's last sixteen.
    if (!later && left > 16) {
      const int second = left >= 32 ? 16 : static_cast<int>(left - 16);
      later =
          (StopsIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_pos + second))) << second) >>
          (tagLength + 1);
    }
    const int length = std::countr_zero(later);  // 32 when no stop was loaded
    const char* first = m_pos + tagLength + 1;
    if (!later || static_cast<unsigned>(length - 1) >= static_cast<unsigned>(m_maxLen) ||
        first[length] != '~') {
      return false;
    }
    // The tag's characters from the eight bytes at the field, or, near the text's end, from the
    // eight that end it (a field's tag is ahead of at least three more bytes).
    std::uint64_t characters;
    if (left >= 8) {
      std::memcpy(&characters, m_pos, sizeof characters);
    } else {
      std::memcpy(&characters, m_end - 8, sizeof characters);
      characters >>= 8 * (8 - left);
    }
    const std::uint64_t key = CTagKeys::Key(characters, tagLength);
    if (const CTagKeys::SEntry* known = m_keys.Find(key)) {
      m_tag = known->tag;
      m_known = known;
    } else {
      const int tag = TagOf(characters, tagLength);
      if (tag < 0) return false;
      m_tag = tag;
      m_known = nullptr;
    }
    m_value = std::string_view(first, static_cast<std::size_t>(length));
    m_pos = first + length + 1;
    return true;
  }
#endif
  // The tag the first `length` characters spell, or -1 when one is not a digit.
  static int TagOf(std::uint64_t characters, int length) {
    int tag = 0;
    for (int i = 0; i < length; ++i) {
      const unsigned digit = static_cast<unsigned>((characters >> (8 * i)) & 0xFF) - '0';
      if (digit > 9) return -1;
      tag = tag * 10 + static_cast<int>(digit);
    }
    return tag;
  }

  const char* m_begin = nullptr;
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  CTagKeys::SView m_keys;
  const CTagKeys::SEntry* m_known = nullptr;
  int m_maxLen = kDefaultMaxValueLen;
  int m_tag = 0;
  std::string_view m_value;
};
