// The text forms every window uses for its own layout: fonts, integer lists and column layouts,
// so that what one window writes any other reads back the same way.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "guilib/ProfileValues.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/IniText.h"
#include "manager/admin/SettingsScan.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"

namespace {

// The keys of the old font form, one per field, after the caller's prefix.
constexpr const char* kOldFontKeys[] = {
    "FontName",         "FontSize",          "FontBold",      "FontItalic",        "FontWidth",
    "FontEscapement",   "FontOrientation",   "FontUnderline", "FontStrikeout",     "FontCharSet",
    "FontOutPrecision", "FontClipPrecision", "FontQuality",   "FontPitchAndFamily"};

constexpr int kMaxTextChars = 511;
constexpr int kMaxFaceNameChars = 31;

// A null DC, or a device that reports zero or less, falls back to kScreenDpi, so HeightToPoints
// does not divide by what such a device reports.
int Dpi(const CDC* dc) {
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
  return dpi > 0 ? dpi : kScreenDpi;
}

// The record holds at most 31 bytes of face name; a longer name is cut between characters.
void SetFaceName(LOGFONT& font, const CString& name) {
  constexpr std::size_t kMaxBytes = sizeof(font.lfFaceName) - 1;
  std::size_t length = std::min<std::size_t>(name.Str().size(), kMaxBytes);
  // A byte of the form 10xxxxxx continues a UTF-8 character, so a cut in front of one would split
  // it; the length steps back to the character's first byte. Thirty ASCII letters and a two-byte
  // letter make 32 bytes: the cut at 31 lands on the second byte and moves to 30.
  while (length > 0 && length < name.Str().size() &&
         (static_cast<unsigned char>(name.Str()[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(font.lfFaceName, name.GetString(), length);
  font.lfFaceName[length] = '\0';
}

// A negative height asks for the character height without internal leading, at 72 points to the
// inch. 10 points at 96 dpi are 13.33, stored as -13.
int PointsToHeight(int points, int dpi) {
  return -static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

// Undoes PointsToHeight when the dpi is the same: -13 at 96 dpi is 9.75 points, which rounds back
// to 10.
int HeightToPoints(int height, int dpi) {
  return -static_cast<int>(std::lround(72.0 * height / dpi));
}

unsigned char LowByte(int value) { return static_cast<unsigned char>(value & 0xFF); }

// The blank-separated pieces of a list value, as numbers, handed out one by one until `n`.
int ReadPieces(const CString& text, int n, const std::function<void(int index, int value)>& put) {
  if (n <= 0) return 0;
  int count = 0;
  int start = 0;
  // Tokenize moves `start` past each piece and makes it negative once none is left, so the test
  // comes before the piece is used. "10 20 30" with n of 2 puts 10 and 20 and returns 2; slots
  // from the count upward are not touched.
  for (CString piece = text.Tokenize(" ", start); start >= 0 && count < n;
       piece = text.Tokenize(" ", start)) {
    put(count++, OrvAtoi(piece.Str()));
  }
  return count;
}

// A value that `take` refuses leaves no gap, so the ones after it move down a place: 5, -1, 7
// without the -1 is written "5 7", and 7 reads back at index 1.
void WritePieces(const char* section, const char* key, const char* file, int n,
                 const std::function<bool(int index, int& value)>& take) {
  CString text;
  for (int i = 0; i < n; ++i) {
    int value = 0;
    if (take(i, value)) text.AppendFormat("%d ", value);
  }
  text.TrimRight();
  WriteIniString(section, key, text, file);
}

}  // namespace

// Tries the old one-key-per-field form first, and the single "Font" key only when that has no face
// name or no positive size. The face name is replaced before either form is accepted, so after
// false it may have changed while the other fields are as the caller left them.
bool CAppSettings::ReadFont(const char* section, const char* file, LOGFONT& font, const CDC* dc,
                            const char* prefix) {
  const CString p(prefix ? prefix : "");
  const int dpi = Dpi(dc);
  auto number = [&](const char* key) { return GetPrivateProfileInt(section, p + key, 0, file); };
  SetFaceName(font, GetIniString(section, p + "FontName", "", file, kMaxFaceNameChars));
  const int oldSize = number("FontSize");
  if (font.lfFaceName[0] && oldSize > 0) {
    font.lfHeight = PointsToHeight(oldSize, dpi);
    font.lfWeight = GetPrivateProfileBool(section, p + "FontBold", 0, file) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = GetPrivateProfileBool(section, p + "FontItalic", 0, file) ? 1 : 0;
    font.lfWidth = number("FontWidth");
    font.lfEscapement = number("FontEscapement");
    font.lfOrientation = number("FontOrientation");
    font.lfUnderline = LowByte(number("FontUnderline"));
    font.lfStrikeOut = LowByte(number("FontStrikeout"));
    font.lfCharSet = LowByte(number("FontCharSet"));
    font.lfOutPrecision = LowByte(number("FontOutPrecision"));
    font.lfClipPrecision = LowByte(number("FontClipPrecision"));
    font.lfQuality = LowByte(number("FontQuality"));
    font.lfPitchAndFamily = LowByte(number("FontPitchAndFamily"));
    return true;
  }

  // One key: "face,size,bold,italic,width,escapement,orientation,underline,strikeout,charset,
  // out precision,clip precision,quality,pitch and family".
  const CString value = GetIniString(section, p + "Font", "", file, kMaxTextChars);
  const int comma = value.Find(',');
  if (comma <= 0) return false;
  int fields[13];
  // All 13 numbers and a positive size are required before this form changes the record.
  // "Arial,10,1" followed by eleven ",0" gives, at 96 dpi, height -13 and FW_BOLD.
  if (ScanIntegers(value.Mid(comma + 1).Str(), ',', fields, 13) != 13 || fields[0] <= 0) {
    return false;
  }
  SetFaceName(font, value.Left(comma));
  font.lfHeight = PointsToHeight(fields[0], dpi);
  font.lfWeight = fields[1] ? FW_BOLD : FW_NORMAL;
  font.lfItalic = LowByte(fields[2]);
  font.lfWidth = fields[3];
  font.lfEscapement = fields[4];
  font.lfOrientation = fields[5];
  font.lfUnderline = LowByte(fields[6]);
  font.lfStrikeOut = LowByte(fields[7]);
  font.lfCharSet = LowByte(fields[8]);
  font.lfOutPrecision = LowByte(fields[9]);
  font.lfClipPrecision = LowByte(fields[10]);
  font.lfQuality = LowByte(fields[11]);
  font.lfPitchAndFamily = LowByte(fields[12]);
  return true;
}

void CAppSettings::WriteFont(const char* section, const char* file, const LOGFONT& font,
                             const CDC* dc, const char* prefix) {
  const CString p(prefix ? prefix : "");
  CString value;
  const CString face(font.lfFaceName,
                     static_cast<int>(strnlen(font.lfFaceName, sizeof(font.lfFaceName))));
  // Weight is reduced to one flag: only exactly FW_BOLD is written as 1, and any other weight
  // reads back as FW_NORMAL.
  value.Format("%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", face,
               HeightToPoints(font.lfHeight, Dpi(dc)), font.lfWeight == FW_BOLD ? 1 : 0,
               font.lfItalic, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfUnderline,
               font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
               font.lfQuality, font.lfPitchAndFamily);
  WriteIniString(section, p + "Font", value, file);
  // ReadFont prefers the old keys, so left in place they would hide the value just written. They
  // go only after the new key is written; the null text asks for their removal.
  if (!GetIniString(section, p + "FontName", "", file, 50).IsEmpty()) {
    for (const char* key : kOldFontKeys) WriteIniString(section, p + key, nullptr, file);
  }
}

int CAppSettings::ReadIntListDef(const char* section, const char* key, const char* defaultText,
                                 const char* file, int* values, int n) {
  if (!values) return 0;
  const CString text = GetIniString(section, key, defaultText, file, kMaxTextChars);
  return ReadPieces(text, n, [&](int i, int v) { values[i] = v; });
}

void CAppSettings::ReadIntList(const char* section, const char* key, const char* file, int* values,
                               int n) {
  // With an empty default and no stored text, the caller's array keeps the values it came with.
  ReadIntListDef(section, key, "", file, values, n);
}

int CAppSettings::ReadColumnIds(const char* section, const char* key, const char* defaultText,
                                const char* file, COrvColumn* columns, int n) {
  if (!columns) return 0;
  const CString text = GetIniString(section, key, defaultText, file, kMaxTextChars);
  return ReadPieces(text, n, [&](int i, int v) { columns[i].ColumnId = v; });
}

void CAppSettings::ReadColumnWidths(const char* section, const char* key, const char* file,
                                    COrvColumn* columns, int n) {
  if (!columns) return;
  const CString text = GetIniString(section, key, "", file, kMaxTextChars);
  ReadPieces(text, n, [&](int i, int v) { columns[i].Width = v; });
}

void CAppSettings::WriteIntList(const char* section, const char* key, const char* file,
                                const int* values, int n) {
  // A null array counts as length 0, so the lambda is never called on it and the list is written
  // empty.
  WritePieces(section, key, file, values ? n : 0, [&](int i, int& v) {
    v = values[i];
    return true;
  });
}

void CAppSettings::WriteIntListNonNeg(const char* section, const char* key, const char* file,
                                      const int* values, int n) {
  WritePieces(section, key, file, values ? n : 0, [&](int i, int& v) {
    v = values[i];
    return v >= 0;
  });
}

void CAppSettings::WriteColumnIds(const char* section, const char* key, const char* file,
                                  const COrvColumn* columns, int n) {
  WritePieces(section, key, file, columns ? n : 0, [&](int i, int& v) {
    v = columns[i].ColumnId;
    // Only -1 marks a column to leave out; other negative ids are written.
    return v != -1;
  });
}

void CAppSettings::WriteColumnWidths(const char* section, const char* key, const char* file,
                                     const COrvColumn* columns, int n, bool keepAll) {
  WritePieces(section, key, file, columns ? n : 0, [&](int i, int& v) {
    v = columns[i].Width;
    // Dropping a width shifts the later ones against their columns: 80, 0, 60 becomes "80 60".
    // With keepAll each width keeps its index, and ReadColumnWidths assigns by index alone.
    return keepAll || v > 0;
  });
}
