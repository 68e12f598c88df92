/*
 * Turns settings text into colours and number lists and back, and cuts texts to a length. Two
 * bounded scanners do the reading: one keeps a byte of each number for colours, the other fills an
 * array through the parser it is given and counts what it read. Both stop at the first field that
 * does not fit and leave later entries as the caller set them, so the colour parsers start from
 * zeroed arrays.
 */
#include "guilib/settings/SettingsText.h"

#include <cstdint>

#include "platform/base/Numbers.h"

namespace {

// As scanf reads "%d %d %d" (no separator) or "%d,%d,%d..." (a comma): blanks before each
// number, the separator right after it, and the first field that is no number ends it. Each
// number keeps its low eight bits.
template <std::size_t N>
void ScanColorParts(const char* text, char separator, int (&parts)[N]) {
  std::string_view rest(text ? text : "");
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0 && separator) {
      if (rest.empty() || rest.front() != separator) break;
      rest.remove_prefix(1);
    }
    std::size_t used = 0;
    const long long value = OrvStrtoll(rest, 10, &used);
    if (used == 0) break;
    // The mask wraps rather than clamps: 256 gives 0, 257 gives 1 and -1 gives 255.
    parts[i] = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFF);
    rest.remove_prefix(used);
  }
}

template <class T, class Parse>
int ScanNumbers(std::string_view text, char separator, T* out, int n, Parse parse) {
  int count = 0;
  std::size_t at = 0;
  for (; count < n; ++count) {
    // A blank separator is not tested, because the parser skips leading blanks itself.
    if (count > 0 && separator != ' ') {
      if (at >= text.size() || text[at] != separator) break;
      ++at;
    }
    std::size_t used = 0;
    const T value = parse(text.substr(at), used);
    // Leaving before the count goes up keeps a failed field out of the result: "1,x" returns 1.
    if (used == 0) break;
    out[count] = value;
    at += used;
  }
  return count;
}

}  // namespace

COLORREF ParseColorText(const char* text) {
  int parts[3] = {0, 0, 0};
  // Separator 0 turns the separator test off.
  ScanColorParts(text, 0, parts);
  return RGB(parts[0], parts[1], parts[2]);
}

CString ColorToText(COLORREF color) {
  CString text;
  text.Format("%d %d %d", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

void ParseColorPairText(const char* text, COLORREF& first, COLORREF& second) {
  int parts[6] = {0, 0, 0, 0, 0, 0};
  ScanColorParts(text, ',', parts);
  first = RGB(parts[0], parts[1], parts[2]);
  second = RGB(parts[3], parts[4], parts[5]);
}

CString ColorPairToText(COLORREF first, COLORREF second) {
  CString text;
  text.Format("%d,%d,%d,%d,%d,%d", GetRValue(first), GetGValue(first), GetBValue(first),
              GetRValue(second), GetGValue(second), GetBValue(second));
  return text;
}

CString CutToChars(const CString& text, int maxChars) {
  if (maxChars <= 0) return text;
  const std::string& s = text.Str();
  int characters = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // UTF-8 continuation bytes (10xxxxxx) belong to the character before them and are not counted.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    // The cut falls where character maxChars + 1 begins: "abc" with 2 stops at index 2 and gives
    // "ab".
    if (characters++ == maxChars) return CString(std::string_view(s).substr(0, i));
  }
  return text;
}

CString CutToBytes(const CString& text, int bytes) {
  return bytes <= 0 ? text : text.LeftWhole(bytes);
}

int ScanIntegers(std::string_view text, char separator, int* out, int n) {
  return ScanNumbers(text, separator, out, n, [](std::string_view s, std::size_t& used) {
    const long long v = OrvStrtoll(s, 10, &used);
    // Clamped, unlike the colour numbers: 3000000000 becomes 2147483647.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
  });
}

int ScanAmounts(std::string_view text, char separator, double* out, int n) {
  return ScanNumbers(text, separator, out, n,
                     [](std::string_view s, std::size_t& used) { return OrvStrtod(s, &used); });
}
