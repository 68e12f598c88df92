// The text forms every window uses for its own layout: fonts, integer lists and column layouts,
// so that what one window writes any other reads back the same way.

#include <cmath>
#include <functional>

#include "guilib/ProfileValues.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/IniText.h"
#include "manager/admin/SettingsScan.h"
#include "platform/profile/Profile.h"

namespace {

// The keys of the old font form, one per field, after the caller's prefix.
constexpr const char* kOldFontKeys[] = {
    "FontName",         "FontSize",          "FontBold",      "FontItalic",        "FontWidth",
    "FontEscapement",   "FontOrientation",   "FontUnderline", "FontStrikeout",     "FontCharSet",
    "FontOutPrecision", "FontClipPrecision", "FontQuality",   "FontPitchAndFamily"};

constexpr int kMaxTextChars = 511;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

int Dpi(int pixelsPerInchY) { return pixelsPerInchY > 0 ? pixelsPerInchY : 96; }

int PointsToHeight(int points, int dpi) {
  return -static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

int HeightToPoints(int height, int dpi) {
  return -static_cast<int>(std::lround(72.0 * height / dpi));
}

unsigned char LowByte(int value) { return static_cast<unsigned char>(value & 0xFF); }

// The blank-separated pieces of a list value, as numbers, handed out one by one until `n`.
int ReadPieces(const CString& text, int n, const std::function<void(int index, int value)>& put) {
  if (n <= 0) return 0;
  int count = 0;
  int start = 0;
  for (CString piece = text.Tokenize(" ", start); start >= 0 && count < n;
       piece = text.Tokenize(" ", start)) {
    put(count++, OrvAtoi(piece.Str()));
  }
  return count;
}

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

bool CAppSettings::ReadFont(const char* section, const char* file, LogFontRecord& font,
                            int pixelsPerInchY, const char* prefix) {
  const CString p(prefix ? prefix : "");
  const int dpi = Dpi(pixelsPerInchY);
  auto number = [&](const char* key) { return GetPrivateProfileInt(section, p + key, 0, file); };
  font.lfFaceName =
      GetIniString(section, p + "FontName", "", file, LogFontRecord::kMaxFaceNameChars);
  const int oldSize = number("FontSize");
  if (!font.lfFaceName.IsEmpty() && oldSize > 0) {
    font.lfHeight = PointsToHeight(oldSize, dpi);
    font.lfWeight =
        GetPrivateProfileBool(section, p + "FontBold", 0, file) ? kBoldWeight : kNormalWeight;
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
  if (ScanIntegers(value.Mid(comma + 1).Str(), ',', fields, 13) != 13 || fields[0] <= 0) {
    return false;
  }
  font.lfFaceName = CutToChars(value.Left(comma), LogFontRecord::kMaxFaceNameChars);
  font.lfHeight = PointsToHeight(fields[0], dpi);
  font.lfWeight = fields[1] ? kBoldWeight : kNormalWeight;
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

void CAppSettings::WriteFont(const char* section, const char* file, const LogFontRecord& font,
                             int pixelsPerInchY, const char* prefix) {
  const CString p(prefix ? prefix : "");
  CString value;
  value.Format("%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", font.lfFaceName,
               HeightToPoints(font.lfHeight, Dpi(pixelsPerInchY)),
               font.lfWeight == kBoldWeight ? 1 : 0, font.lfItalic, font.lfWidth, font.lfEscapement,
               font.lfOrientation, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
               font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily);
  WriteIniString(section, p + "Font", value, file);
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
    return v != -1;
  });
}

void CAppSettings::WriteColumnWidths(const char* section, const char* key, const char* file,
                                     const COrvColumn* columns, int n, bool keepAll) {
  WritePieces(section, key, file, columns ? n : 0, [&](int i, int& v) {
    v = columns[i].Width;
    return keepAll || v > 0;
  });
}
