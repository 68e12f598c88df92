/*
 * Turns numbers, colours, lists, column layouts and fonts into the text values of a profile
 * section and back. A CSettingsSection holds only the names of its file and section; Text and
 * SetText carry most values to and from the profile engine, and Words and SetWords add keyword
 * translation on top, which lists and fonts use too. CSettingsWrites makes the same text forms but
 * gathers them in a batch that is written at Commit. Both kinds of write share one keyword table,
 * which is replaced as a whole under a lock.
 */
#include "guilib/settings/SettingsSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsText.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

// ---- Display-language keywords

std::mutex g_keywordsLock;
// Null until SetSettingsKeywords is first called, which means no translation. The table is const
// and is swapped, not edited, so a reader may walk it without the lock.
std::shared_ptr<const std::vector<SettingsKeyword>> g_keywords;

// Only the pointer is copied under the lock; the caller's copy keeps its table alive if another
// thread installs a new one meanwhile.
std::shared_ptr<const std::vector<SettingsKeyword>> Keywords() {
  std::lock_guard lock(g_keywordsLock);
  return g_keywords;
}

// ---- Lists and fonts

constexpr int kMaxListChars = 511;
// A LOGFONT face name has 32 places, one of them for the closing NUL.
constexpr int kMaxFaceNameChars = 31;

// The keys of the old font form, one per field, after the caller's prefix.
constexpr const char* kOldFontKeys[] = {
    "FontName",         "FontSize",          "FontBold",      "FontItalic",        "FontWidth",
    "FontEscapement",   "FontOrientation",   "FontUnderline", "FontStrikeout",     "FontCharSet",
    "FontOutPrecision", "FontClipPrecision", "FontQuality",   "FontPitchAndFamily"};

// The result is always positive, which HeightToPoints relies on when it divides by it.
int Dpi(const CDC* dc) {
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
  return dpi > 0 ? dpi : kScreenDpi;
}

// The minus sign asks for a character height rather than a cell height: 9 points at 96 dpi give 9
// * 96 / 72 = 12, so -12.
int PointsToHeight(int points, int dpi) {
  return -static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

// Expects the negative form that PointsToHeight makes. Sizes are whole points, so a height of -13
// at 96 dpi (9.75 points) is stored as 10 and comes back as -13.
int HeightToPoints(int height, int dpi) {
  return -static_cast<int>(std::lround(72.0 * height / dpi));
}

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255.
unsigned char LowByte(int value) { return static_cast<unsigned char>(value & 0xFF); }

// The blank-separated pieces of a list value, as numbers, handed out one by one until `n`.
int ReadPieces(const CString& text, int n, const std::function<void(int index, int value)>& put) {
  // With `n` of 2, "3 7 9" hands out 3 and 7 and returns 2. Tokenize sets `start` to -1 when no
  // piece is left, which ends the loop for shorter lists.
  if (n <= 0) return 0;
  int count = 0;
  int start = 0;
  for (CString piece = text.Tokenize(" ", start); start >= 0 && count < n;
       piece = text.Tokenize(" ", start)) {
    put(count++, OrvAtoi(piece.Str()));
  }
  return count;
}

// `take` fills the value for an index and returns false to leave that entry out. When nothing is
// taken the result is an empty text, not a null, so the writers below store an empty value and the
// key stays.
CString JoinPieces(int n, const std::function<bool(int index, int& value)>& take) {
  CString text;
  for (int i = 0; i < n; ++i) {
    int value = 0;
    if (take(i, value)) text.AppendFormat("%d ", value);
  }
  text.TrimRight();
  return text;
}

}  // namespace

void SetSettingsKeywords(std::vector<SettingsKeyword> keywords) {
  // The table is built before the lock is taken, so readers wait only for the pointer swap.
  auto shared = std::make_shared<const std::vector<SettingsKeyword>>(std::move(keywords));
  std::lock_guard lock(g_keywordsLock);
  g_keywords = std::move(shared);
}

std::vector<CString> SettingsSectionNames(const CString& file) {
  return GetProfileSectionNames(file);
}

void ForgetReadSettings(const CString& file) {
  ForgetCachedProfile(file.IsEmpty() ? nullptr : file.GetString());
}

// ---- Reads

bool CSettingsSection::Has(const char* key) const {
  // Looks through the names instead of reading the value, because a key stored with an empty text
  // must count as present.
  for (const CString& name : KeyNames()) {
    if (name.CompareNoCase(key) == 0) return true;
  }
  return false;
}

std::vector<CString> CSettingsSection::KeyNames() const {
  return GetProfileKeyNames(m_file, m_name);
}

// Values come as stored, without keyword translation, so they can be passed to Replace unchanged.
std::vector<SettingsEntry> CSettingsSection::Entries() const {
  std::vector<SettingsEntry> entries;
  for (ProfileEntry& entry : GetProfileSectionEntries(m_file, m_name)) {
    entries.push_back({std::move(entry.key), std::move(entry.value)});
  }
  return entries;
}

CString CSettingsSection::Text(const char* key, const char* fallback) const {
  return GetProfileText(m_file, m_name, key, fallback ? fallback : "");
}

CString CSettingsSection::Words(const char* key, const char* fallback, int maxChars) const {
  // The cut comes before the keyword search, and a keyword must match the whole remaining text,
  // case included. With `maxChars` of 3 a stored four-letter keyword is therefore returned cut and
  // untranslated.
  CString value = CutToChars(Text(key, fallback), maxChars);
  if (const auto keywords = Keywords()) {
    for (const SettingsKeyword& k : *keywords) {
      if (k.english == value) return k.display;
    }
  }
  return value;
}

int CSettingsSection::Int(const char* key, int fallback) const {
  return GetPrivateProfileInt(m_name, key, fallback, m_file);
}

bool CSettingsSection::Switch(const char* key, bool fallback) const {
  return Int(key, fallback ? 1 : 0) != 0;
}

double CSettingsSection::Amount(const char* key, double fallback) const {
  // The fallback takes the same trip through text as a stored value, so a missing key and a key
  // holding that default read as the same number, rounded alike.
  return OrvAtof(Text(key, DoubleToString(fallback, false)).Str());
}

COLORREF CSettingsSection::Colour(const char* key, COLORREF fallback) const {
  return Colour(key, ColorToText(fallback));
}

COLORREF CSettingsSection::Colour(const char* key, const char* fallbackText) const {
  return ParseColorText(Text(key, fallbackText));
}

void CSettingsSection::ColourPair(const char* key, const char* fallbackText, COLORREF& first,
                                  COLORREF& second) const {
  ParseColorPairText(Text(key, fallbackText), first, second);
}

int CSettingsSection::IntList(const char* key, const char* fallbackText, int* values, int n) const {
  if (!values) return 0;
  // At most 511 characters of the list are looked at, so numbers beyond that are not read.
  const CString text = Words(key, fallbackText, kMaxListChars);
  return ReadPieces(text, n, [&](int i, int v) { values[i] = v; });
}

int CSettingsSection::ColumnIds(const char* key, const char* fallbackText, COrvColumn* columns,
                                int n) const {
  if (!columns) return 0;
  const CString text = Words(key, fallbackText, kMaxListChars);
  // Only the id is set; the width stays as the caller had it until ColumnWidths fills it by
  // position.
  return ReadPieces(text, n, [&](int i, int v) { columns[i].ColumnId = v; });
}

void CSettingsSection::ColumnWidths(const char* key, COrvColumn* columns, int n) const {
  if (!columns) return;
  const CString text = Words(key, "", kMaxListChars);
  ReadPieces(text, n, [&](int i, int v) { columns[i].Width = v; });
}

// Tries the form with one key per field first, then the single "Font" key. Sizes are stored in
// points, so the same value gives a different lfHeight on a device of another resolution.
bool CSettingsSection::Font(LOGFONT& font, const CDC* dc, const char* prefix) const {
  const CString p(prefix ? prefix : "");
  const int dpi = Dpi(dc);
  auto number = [&](const char* key) { return Int(p + key, 0); };
  SetLogFontFace(font, Words(p + "FontName", "", kMaxFaceNameChars));
  const int oldSize = number("FontSize");
  // The old form counts only with both a face name and a positive size; otherwise the single key
  // decides, and its face replaces the one set above.
  if (font.lfFaceName[0] && oldSize > 0) {
    font.lfHeight = PointsToHeight(oldSize, dpi);
    font.lfWeight = Switch(p + "FontBold", false) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = Switch(p + "FontItalic", false) ? 1 : 0;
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

  const CString value = Words(p + "Font", "", kMaxListChars);
  const int comma = value.Find(',');
  // Refuses a value without a comma as well as one with nothing before it, which would be a font
  // without a face.
  if (comma <= 0) return false;
  int fields[13];
  // All 13 numbers after the face must be there and the size must be positive. They are scanned
  // into `fields` first, so a short value sets none of the numeric members of `font`.
  if (ScanIntegers(value.Mid(comma + 1).Str(), ',', fields, 13) != 13 || fields[0] <= 0) {
    return false;
  }
  SetLogFontFace(font, value.Left(comma));
  font.lfHeight = PointsToHeight(fields[0], dpi);
  // The stored field is a flag, not a weight, so any number but 0 gives FW_BOLD.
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

// ---- Writes

bool CSettingsSection::SetText(const char* key, const char* value) const {
  return WritePrivateProfileString(m_name, key, value, m_file);
}

// Reverses the translation in Words. Both SetWords methods use it, so a text is stored the same
// way whether it is written at once or in a batch. A text that matches no display word as a whole
// is returned unchanged.
CString StoredWords(const CString& display) {
  if (const auto keywords = Keywords()) {
    for (const SettingsKeyword& k : *keywords) {
      if (k.display == display) return k.english;
    }
  }
  return display;
}

bool CSettingsSection::SetWords(const char* key, const char* value) const {
  // Null must be handled before StoredWords, which takes a CString: there it could no longer be
  // told from an empty text, and the key would not be removed.
  if (!value) return SetText(key, nullptr);
  return SetText(key, StoredWords(value));
}

bool CSettingsSection::SetInt(const char* key, int value) const {
  return SetText(key, FormatC("%d", value).c_str());
}

bool CSettingsSection::SetSwitch(const char* key, bool on) const {
  return SetText(key, on ? "1" : "0");
}

bool CSettingsSection::SetMark(const char* key, bool on) const {
  return SetText(key, on ? "1" : nullptr);
}

bool CSettingsSection::SetAmount(const char* key, double value) const {
  return SetText(key, DoubleToString(value, false));
}

bool CSettingsSection::SetColour(const char* key, COLORREF color) const {
  return SetText(key, ColorToText(color));
}

bool CSettingsSection::SetColourPair(const char* key, COLORREF first, COLORREF second) const {
  return SetText(key, ColorPairToText(first, second));
}

bool CSettingsSection::SetIntList(const char* key, const int* values, int n) const {
  // A null array is treated as one of no entries, so the function passed in is not called and
  // never touches it.
  return SetWords(key, JoinPieces(values ? n : 0, [&](int i, int& v) {
                    v = values[i];
                    return true;
                  }));
}

bool CSettingsSection::SetIntListNonNeg(const char* key, const int* values, int n) const {
  return SetWords(key, JoinPieces(values ? n : 0, [&](int i, int& v) {
                    v = values[i];
                    return v >= 0;
                  }));
}

bool CSettingsSection::SetColumnIds(const char* key, const COrvColumn* columns, int n) const {
  return SetWords(key, JoinPieces(columns ? n : 0, [&](int i, int& v) {
                    v = columns[i].ColumnId;
                    // Only -1, the unset id, is left out; other negative ids are stored.
                    return v != -1;
                  }));
}

bool CSettingsSection::SetColumnWidths(const char* key, const COrvColumn* columns, int n,
                                       bool keepAll) const {
  return SetWords(key, JoinPieces(columns ? n : 0, [&](int i, int& v) {
                    v = columns[i].Width;
                    // Widths 80, 0, 60 are stored as "80 0 60" with `keepAll` and as "80 60"
                    // without it, where the 60 would be read back into the second column.
                    return keepAll || v > 0;
                  }));
}

bool CSettingsSection::SetFont(const LOGFONT& font, const CDC* dc, const char* prefix) const {
  const CString p(prefix ? prefix : "");
  CString value;
  // strnlen stops at the end of the array, in case the face name fills it without a closing NUL.
  const CString face(font.lfFaceName,
                     static_cast<int>(strnlen(font.lfFaceName, sizeof(font.lfFaceName))));
  // The order must stay that of `fields` in Font: the face, then 13 numbers with the size in
  // points first. Only a weight of exactly FW_BOLD is stored as bold; every other weight becomes 0
  // and is read back as FW_NORMAL.
  value.Format("%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", face,
               HeightToPoints(font.lfHeight, Dpi(dc)), font.lfWeight == FW_BOLD ? 1 : 0,
               font.lfItalic, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfUnderline,
               font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
               font.lfQuality, font.lfPitchAndFamily);
  bool written = SetWords(p + "Font", value);
  // Font prefers the old keys, so any left behind would hide the value just written. A name under
  // "FontName" shows that the old form is there.
  if (!Words(p + "FontName", "", 50).IsEmpty()) {
    // Remove stands to the left of && so that the remaining keys are still tried after one fails,
    // while the result stays false.
    for (const char* key : kOldFontKeys) written = Remove(p + key) && written;
  }
  return written;
}

bool CSettingsSection::Remove(const char* key) const { return SetText(key, nullptr); }

bool CSettingsSection::RemoveAll() const { return DeleteProfileSection(m_file, m_name); }

// Entries are written in the order given and without keyword translation, so a display word passed
// here is stored as it is.
bool CSettingsSection::Replace(const std::vector<SettingsEntry>& entries) const {
  if (entries.empty()) return DeleteProfileSection(m_file, m_name);
  std::vector<ProfileEntry> lines;
  lines.reserve(entries.size());
  for (const SettingsEntry& entry : entries) lines.push_back({entry.key, entry.value});
  return WriteProfileSectionEntries(m_file, m_name, lines);
}

// ---- Writes made together

CSettingsWrites::CSettingsWrites() : m_batch(std::make_unique<CProfileBatch>()) {}

// Defined here because the header only declares CProfileBatch, and unique_ptr needs the complete
// type to delete it.
CSettingsWrites::~CSettingsWrites() = default;

void CSettingsWrites::CSection::SetText(const char* key, const char* value) const {
  // A batch does not remove keys, so a null value is added as an empty text, unlike in
  // CSettingsSection::SetText. The section refers to its CSettingsWrites and must not outlive it.
  m_writes.m_batch->Add(m_file, m_name, key, value ? CString(value) : CString());
}

void CSettingsWrites::CSection::SetWords(const char* key, const char* value) const {
  SetText(key, StoredWords(value ? CString(value) : CString()));
}

void CSettingsWrites::CSection::SetInt(const char* key, int value) const {
  SetText(key, FormatC("%d", value).c_str());
}

void CSettingsWrites::CSection::SetColour(const char* key, COLORREF color) const {
  // Uses the same text form as CSettingsSection::SetColour, so Colour reads either one.
  SetText(key, ColorToText(color));
}

bool CSettingsWrites::Commit(CString* error) { return m_batch->Commit(error); }
