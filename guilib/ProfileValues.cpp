/*
 * Reads and writes typed values, such as flags, numbers and colours, as text in a profile file.
 * Colours use two formats that are not interchangeable: a single colour is three numbers parted by
 * blanks, a pair is six parted by commas. Reading goes through ScanColorParts for both, and
 * defaults are turned into text first so that they take the same path as stored values.
 */
#include "guilib/ProfileValues.h"

#include <cctype>
#include <cstdint>

#include "platform/profile/Profile.h"

bool GetPrivateProfileBool(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  return GetPrivateProfileInt(section, key, defaultValue, file) != 0;
}

double GetPrivateProfileDouble(LPCSTR section, LPCSTR key, double defaultValue, LPCSTR file) {
  // A missing key yields the default after a trip through text, so it comes back as DoubleToString
  // wrote it.
  const CString text = GetProfileText(file, section, key, DoubleToString(defaultValue, false));
  return OrvAtof(text.Str());
}

namespace {

// As scanf reads "%d %d %d" (no separator) or "%d,%d,%d..." (a comma): blanks before each
// number, the separator right after it, and the first field that is no number ends it. Each
// number keeps its low eight bits.
template <std::size_t N>
void ScanColorParts(const char* text, char separator, int (&parts)[N]) {
  std::string_view rest(text ? text : "");
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0 && separator) {
      // Nothing may stand between a number and its comma: "10 ,20" ends after the 10.
      if (rest.empty() || rest.front() != separator) break;
      rest.remove_prefix(1);
    }
    std::size_t used = 0;
    const long long value = OrvStrtoll(rest, 10, &used);
    // The remaining parts keep what the caller put there, which is zero for both callers.
    if (used == 0) break;
    // So 300 becomes 44 and -1 becomes 255, with no clamping.
    parts[i] = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFF);
    rest.remove_prefix(used);
  }
}

}  // namespace

COLORREF ParseColorText(const char* text) {
  int parts[3] = {0, 0, 0};
  // A comma ends the scan here, so "10,20,30" gives RGB(10, 0, 0).
  ScanColorParts(text, 0, parts);
  return RGB(parts[0], parts[1], parts[2]);
}

void GetPrivateProfileColorPair(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPCSTR file,
                                COLORREF& first, COLORREF& second) {
  int parts[6] = {0, 0, 0, 0, 0, 0};
  // A text with three numbers fills the first colour and leaves the second black.
  ScanColorParts(GetProfileText(file, section, key, defaultText), ',', parts);
  first = RGB(parts[0], parts[1], parts[2]);
  second = RGB(parts[3], parts[4], parts[5]);
}

bool WritePrivateProfileColorPair(LPCSTR section, LPCSTR key, COLORREF first, COLORREF second,
                                  LPCSTR file) {
  CString text;
  text.Format("%d,%d,%d,%d,%d,%d", GetRValue(first), GetGValue(first), GetBValue(first),
              GetRValue(second), GetGValue(second), GetBValue(second));
  return WritePrivateProfileString(section, key, text, file);
}

CString ColorToText(COLORREF color) {
  CString text;
  // Must stay in step with ParseColorText, which reads this form back.
  text.Format("%d %d %d", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPCSTR file) {
  return ParseColorText(GetProfileText(file, section, key, defaultText));
}

COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF defaultColor, LPCSTR file) {
  // The three channels survive the trip through text, but the top byte does not: CLR_INVALID as a
  // default comes back as white.
  return GetPrivateProfileColor(section, key, ColorToText(defaultColor), file);
}

bool WritePrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF color, LPCSTR file) {
  return WritePrivateProfileString(section, key, ColorToText(color), file);
}

bool WritePrivateProfileIntGui(LPCSTR section, LPCSTR key, int value, LPCSTR file) {
  CString text;
  text.Format("%d", value);
  return WritePrivateProfileString(section, key, text, file);
}

bool WritePrivateProfileDouble(LPCSTR section, LPCSTR key, double value, LPCSTR file) {
  return WritePrivateProfileString(section, key, DoubleToString(value, false), file);
}
