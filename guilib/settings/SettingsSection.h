#pragma once
// The settings layer: the one place the programs of the family read and write their settings
// files. A window declares its keys as a table and reads them into a struct (SettingsTable.h);
// what does not fit a table row (a migration, a whole-section list) asks a section for its keys
// one by one here. Underneath is the platform's INI profile engine, whose rules hold: a missing
// file, section or key gives the default, names match without regard to ASCII case, and a write
// that would change the file's structure is refused.
//
// A file is named as the programs name it (".\$OrvLast.ini" is $OrvLast.ini in the working
// folder). Values are read and written in the C locale whatever the process's locale.

#include <memory>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDC;
class CProfileBatch;
struct LOGFONT;

struct SettingsEntry {
  CString key;
  CString value;
};

// A stored English keyword and the word the display language shows for it.
struct SettingsKeyword {
  CString english;
  CString display;
};

class CSettingsSection {
 public:
  CSettingsSection(const CString& file, const CString& name) : m_file(file), m_name(name) {}

  const CString& File() const { return m_file; }
  const CString& Name() const { return m_name; }
  // A section with "-0" in its name keeps what new windows of its kind start from, not the
  // values of one open window.
  bool IsTemplate() const { return m_name.Find("-0") >= 0; }

  // ---- Reads: the default when the key is missing.
  bool Has(const char* key) const;
  std::vector<CString> KeyNames() const;
  std::vector<SettingsEntry> Entries() const;
  // The text as stored; a missing key gives `fallback` less its trailing blanks.
  CString Text(const char* key, const char* fallback = "") const;
  // The text cut to `maxChars` characters (0: no limit); a stored English keyword comes back in
  // the display language.
  CString Words(const char* key, const char* fallback = "", int maxChars = 0) const;
  // A decimal integer: leading blanks, a sign and the digits that follow (0 when there are none);
  // `fallback` when the key is missing or empty.
  int Int(const char* key, int fallback) const;
  // On when the integer is not 0.
  bool Switch(const char* key, bool fallback) const;
  // The leading decimal number of the text (0 when there is none); a missing key gives
  // `fallback` passed through the text form it would be written in.
  double Amount(const char* key, double fallback) const;
  // "red green blue" (SettingsText.h); a missing key reads `fallback`.
  COLORREF Colour(const char* key, COLORREF fallback) const;
  COLORREF Colour(const char* key, const char* fallbackText) const;
  // Two colours as "r,g,b,r,g,b"; a missing key reads `fallbackText`.
  void ColourPair(const char* key, const char* fallbackText, COLORREF& first,
                  COLORREF& second) const;
  // Blank-separated integers, at most `n` of them into `values`; the number read.
  int IntList(const char* key, const char* fallbackText, int* values, int n) const;
  // A column layout: the ids of one key, the widths of another, at most `n` columns.
  int ColumnIds(const char* key, const char* fallbackText, COrvColumn* columns, int n) const;
  void ColumnWidths(const char* key, COrvColumn* columns, int n) const;
  // True when the section holds a font: the one-key form "<prefix>Font" ("face,size,bold,
  // italic,width,escapement,orientation,underline,strikeout,charset,out precision,clip
  // precision,quality,pitch and family") or the older form of one key per field, which wins;
  // the device's vertical resolution turns points into the record's height.
  bool Font(LOGFONT& font, const CDC* dc, const char* prefix = "") const;

  // ---- Writes: true when the file took the value. A null text removes the key.
  bool SetText(const char* key, const char* value) const;
  // A display-language keyword goes back to its English form.
  bool SetWords(const char* key, const char* value) const;
  bool SetInt(const char* key, int value) const;
  // 1 or 0.
  bool SetSwitch(const char* key, bool on) const;
  // "1" while on; the key goes when off.
  bool SetMark(const char* key, bool on) const;
  // "%.10lg" of the value moved 1e-15 away from zero, with a decimal point.
  bool SetAmount(const char* key, double value) const;
  bool SetColour(const char* key, COLORREF color) const;
  bool SetColourPair(const char* key, COLORREF first, COLORREF second) const;
  // Blank-separated, at most `n` entries; the plain form takes every entry, the others leave
  // out negative entries, columns without an id, and widths of 0 or less unless `keepAll`.
  bool SetIntList(const char* key, const int* values, int n) const;
  bool SetIntListNonNeg(const char* key, const int* values, int n) const;
  bool SetColumnIds(const char* key, const COrvColumn* columns, int n) const;
  bool SetColumnWidths(const char* key, const COrvColumn* columns, int n, bool keepAll) const;
  // The one-key form; the older keys go.
  bool SetFont(const LOGFONT& font, const CDC* dc, const char* prefix = "") const;
  bool Remove(const char* key) const;
  bool RemoveAll() const;
  // The section holds these entries and nothing else; none removes it.
  bool Replace(const std::vector<SettingsEntry>& entries) const;

 private:
  CString m_file;
  CString m_name;
};

// Values for several sections of several files, gathered and then written together: each file
// takes its values in one rewrite at Commit (all of them, or none of that file's when one is
// refused), the files in the order they were first named. A value is stored as the section's
// write of the same name stores it; nothing is removed this way.
class CSettingsWrites {
 public:
  CSettingsWrites();
  ~CSettingsWrites();
  CSettingsWrites(const CSettingsWrites&) = delete;
  CSettingsWrites& operator=(const CSettingsWrites&) = delete;

  // One section's values into the writes.
  class CSection {
   public:
    void SetText(const char* key, const char* value) const;
    void SetWords(const char* key, const char* value) const;
    void SetInt(const char* key, int value) const;
    void SetColour(const char* key, COLORREF color) const;

   private:
    friend class CSettingsWrites;
    CSection(CSettingsWrites& writes, const CString& file, const CString& name)
        : m_writes(writes), m_file(file), m_name(name) {}

    CSettingsWrites& m_writes;
    CString m_file;
    CString m_name;
  };
  CSection Section(const CString& file, const CString& name) { return {*this, file, name}; }

  // Writes what was gathered and forgets it; false when a file did not take its values (the
  // other files are written still), with the reason in `error`.
  bool Commit(CString* error = nullptr);

 private:
  std::unique_ptr<CProfileBatch> m_batch;
};

// The section names of a file, in file order.
std::vector<CString> SettingsSectionNames(const CString& file);
// Forgets what was read of one file (all files for an empty name), for a file replaced by
// other means within the same clock tick at the same size.
void ForgetReadSettings(const CString& file);

// The keywords of the display language; empty (nothing translated) for English. Stored texts
// stay English, whatever language the user runs.
void SetSettingsKeywords(std::vector<SettingsKeyword> keywords);
// A display text as it is stored: its English keyword when it is one of the display language's.
CString StoredWords(const CString& display);
