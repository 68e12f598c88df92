#pragma once
// The tag=value~ fields of the text frame, one at a time: reading a field, and writing each
// field form. Message classes normally don't call these directly: they declare their fields in
// a CFieldTable (FieldTable.h), which walks these for them.
//
// A value is 1 or more characters and never holds "~" or NUL, since the frame has no escaping.
// The writers refuse such values instead of sending them, because one "~" inside an account or
// a free text would let the rest of the value pass for fields of its own at the receiver.

#include <cstddef>
#include <string_view>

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

// The number readers of the field forms: atoi and atof of the C library, in the C locale
// whatever the process locale is.
int OrvFieldToInt(std::string_view value);
double OrvFieldToReal(std::string_view value);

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
  int Next() {
    int n = OrvParseField(m_pos, m_end, m_tag, m_value, m_maxLen);
    if (n <= 0) return n;
    m_pos += n;
    return 1;
  }
  int Tag() const { return m_tag; }
  std::string_view Value() const { return m_value; }

  // Where the next field begins, and how far from the start of the text that is.
  const char* Pos() const { return m_pos; }
  const char* End() const { return m_end; }
  int Offset() const { return static_cast<int>(m_pos - m_begin); }
  int MaxLen() const { return m_maxLen; }
  // Steps over `count` characters that another reader (a list item) consumed.
  void Advance(int count) {
    if (count < 0) return;
    m_pos = (m_end - m_pos < count) ? m_end : m_pos + count;
  }

 private:
  const char* m_begin = nullptr;
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  int m_maxLen = kDefaultMaxValueLen;
  int m_tag = 0;
  std::string_view m_value;
};
