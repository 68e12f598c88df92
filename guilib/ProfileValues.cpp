#include "guilib/ProfileValues.h"

#include <cctype>
#include <cstdint>

#include "platform/profile/Profile.h"

bool GetPrivateProfileBool(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  return GetPrivateProfileInt(section, key, defaultValue, file) != 0;
}

double GetPrivateProfileDouble(LPCSTR section, LPCSTR key, double defaultValue, LPCSTR file) {
  const CString text = GetProfileText(file, section, key, DoubleToString(defaultValue, false));
  return OrvAtof(text.Str());
}

COLORREF ParseColorText(const char* text) {
  // As "%d %d %d" scans: blanks between the numbers, the first field that is no number ends it.
  int parts[3] = {0, 0, 0};
  std::string_view rest(text ? text : "");
  for (int& part : parts) {
    std::size_t used = 0;
    const long long value = OrvStrtoll(rest, 10, &used);
    if (used == 0) break;
    part = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFF);
    rest.remove_prefix(used);
  }
  return RGB(parts[0], parts[1], parts[2]);
}

CString ColorToText(COLORREF color) {
  CString text;
  text.Format("%d %d %d", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPCSTR file) {
  return ParseColorText(GetProfileText(file, section, key, defaultText));
}

COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF defaultColor, LPCSTR file) {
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

CString DoubleToString(double value, bool group) {
  // Zero is not nudged: "1e-15" would read back as a non-zero amount and grow with each save.
  const double nudged = value < 0 ? value - 1e-15 : value > 0 ? value + 1e-15 : 0.0;
  const std::string text = FormatC("%.10lg", nudged);
  return group ? CString(ApplyDisplaySeparators(text, true)) : CString(text);
}
