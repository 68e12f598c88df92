#include "msglib/core/FieldCodec.h"

#include <charconv>
#include <cstring>

#include "platform/base/Numbers.h"

int OrvParseField(const char* text, const char* end, int& tag, std::string_view& value,
                  int maxLen) {
  // Without an `end` the scans below stop at NUL, which is never part of a field; with one they
  // stop there as well, so a field never reaches past the frame.
  tag = 0;
  value = {};
  if (!text || text == end || (!end && *text == '\0')) return 0;
  const char* p = text;
  int number = 0;
  int digits = 0;
  while (p != end && *p >= '0' && *p <= '9') {
    if (++digits > kMaxTagDigits) return -1;
    number = number * 10 + (*p - '0');
    ++p;
  }
  if (digits == 0 || p == end || *p != '=') return -1;
  const char* first = ++p;
  const char* tilde = nullptr;
  if (end) {
    std::size_t avail = static_cast<std::size_t>(end - first);
    std::size_t window = maxLen < 0 ? 0 : static_cast<std::size_t>(maxLen) + 1;
    if (window > avail) window = avail;
    tilde = static_cast<const char*>(std::memchr(first, '~', window));
    if (!tilde || std::memchr(first, '\0', static_cast<std::size_t>(tilde - first))) return -1;
  } else {
    tilde = first + std::strcspn(first, "~");
    if (*tilde != '~') return -1;
  }
  std::size_t length = static_cast<std::size_t>(tilde - first);
  if (length == 0 || length > static_cast<std::size_t>(maxLen < 0 ? 0 : maxLen)) return -1;
  tag = number;
  value = std::string_view(first, length);
  return static_cast<int>(tilde + 1 - text);
}

namespace {

void AppendTag(std::string& s, int tag) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, tag);
  s.append(buf, r.ptr);
  s += '=';
}

}  // namespace

bool OrvAppendText(CString& out, int tag, std::string_view value, int maxLen) {
  if (value.empty()) return true;
  if (value.size() > static_cast<std::size_t>(maxLen < 0 ? 0 : maxLen)) return false;
  if (value.find_first_of(std::string_view("~\0", 2)) != std::string_view::npos) return false;
  std::string& s = out.Str();
  AppendTag(s, tag);
  s.append(value);
  s += '~';
  return true;
}

bool OrvAppendChar(CString& out, int tag, char value) {
  if (value == '~' || value == '\0') return false;
  std::string& s = out.Str();
  AppendTag(s, tag);
  s += value;
  s += '~';
  return true;
}

void OrvAppendInt(CString& out, int tag, long long value) {
  std::string& s = out.Str();
  AppendTag(s, tag);
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  s.append(buf, r.ptr);
  s += '~';
}

void OrvFormatReal(std::string& out, double value, RealForm form) {
  // to_chars with a precision is printf's %g / %f in the C locale, without touching any locale.
  char buf[400];
  std::to_chars_result r{};
  switch (form) {
    case RealForm::Digits10:
    case RealForm::Digits12:
    case RealForm::Digits15: {
      int precision = form == RealForm::Digits10 ? 10 : form == RealForm::Digits12 ? 12 : 15;
      if (value != 0) value += 1e-15;
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
      break;
    }
    case RealForm::Digits10Plain:
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 10);
      break;
    case RealForm::Fixed4:
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
      break;
  }
  // 400 characters hold the longest "%.4lf" of a double, so the conversion cannot run short.
  if (r.ec == std::errc()) out.append(buf, r.ptr);
}

void OrvAppendReal(CString& out, int tag, double value, RealForm form) {
  std::string& s = out.Str();
  AppendTag(s, tag);
  OrvFormatReal(s, value, form);
  s += '~';
}

int OrvFieldToInt(std::string_view value) { return OrvAtoi(value); }

double OrvFieldToReal(std::string_view value) { return OrvAtof(value); }
