/*
 * Each function builds a temporary CSettingsSection from the file and section names and hands the
 * work to one of its methods, so defaults, keyword translation and value formats are the same as
 * in code that uses the class directly. Nothing is kept here between calls. The functions take the
 * section before the file while the constructor takes the file first; both are strings, so a
 * swapped pair still compiles.
 */
#pragma once
// Key-by-key calls with the file and section named at every call, for the list windows that do
// not read their settings through a key table yet (the order monitor, the position summary, the
// stock watch and the main account list). They go when those windows declare their tables; new
// code uses CSettingsSection and SettingsTable.h.

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"

// A literal 0 as the fallback converts equally well to a colour and to a null pointer, so the
// compiler cannot choose between the two overloads; pass a COLORREF value for black.
inline COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF fallback, LPCSTR file) {
  return CSettingsSection(file, section).Colour(key, fallback);
}
inline COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, LPCSTR fallbackText,
                                       LPCSTR file) {
  return CSettingsSection(file, section).Colour(key, fallbackText);
}
inline bool WritePrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF color, LPCSTR file) {
  return CSettingsSection(file, section).SetColour(key, color);
}
inline bool WritePrivateProfileIntGui(LPCSTR section, LPCSTR key, int value, LPCSTR file) {
  return CSettingsSection(file, section).SetInt(key, value);
}
// Goes through Words, so a stored English keyword, or a fallback that is one, comes back as the
// display word.
inline CString GetIniString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPCSTR file,
                            int maxChars = 0) {
  return CSettingsSection(file, section).Words(key, fallback, maxChars);
}
// A null `value` removes the key; an empty one is written as an empty text.
inline bool WriteIniString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return CSettingsSection(file, section).SetWords(key, value);
}

inline bool ReadFont(const char* section, const char* file, LOGFONT& font, const CDC* dc,
                     const char* prefix) {
  return CSettingsSection(file, section).Font(font, dc, prefix);
}
inline void WriteFont(const char* section, const char* file, const LOGFONT& font, const CDC* dc,
                      const char* prefix) {
  CSettingsSection(file, section).SetFont(font, dc, prefix);
}
// Returns how many entries were filled; those after them keep what the caller had in `values`.
inline int ReadIntListDef(const char* section, const char* key, const char* fallbackText,
                          const char* file, int* values, int n) {
  return CSettingsSection(file, section).IntList(key, fallbackText, values, n);
}
inline void ReadIntList(const char* section, const char* key, const char* file, int* values,
                        int n) {
  CSettingsSection(file, section).IntList(key, "", values, n);
}
inline int ReadColumnIds(const char* section, const char* key, const char* fallbackText,
                         const char* file, COrvColumn* columns, int n) {
  return CSettingsSection(file, section).ColumnIds(key, fallbackText, columns, n);
}
// Widths go to columns by position, not by id, so read the ids and the widths of one layout with
// the same `n`.
inline void ReadColumnWidths(const char* section, const char* key, const char* file,
                             COrvColumn* columns, int n) {
  CSettingsSection(file, section).ColumnWidths(key, columns, n);
}
inline void WriteIntList(const char* section, const char* key, const char* file, const int* values,
                         int n) {
  CSettingsSection(file, section).SetIntList(key, values, n);
}
// Left-out entries leave no gap: 5, -1, 7 is stored as "5 7", and 7 is then read back at index 1.
inline void WriteIntListNonNeg(const char* section, const char* key, const char* file,
                               const int* values, int n) {
  CSettingsSection(file, section).SetIntListNonNeg(key, values, n);
}
inline void WriteColumnIds(const char* section, const char* key, const char* file,
                           const COrvColumn* columns, int n) {
  CSettingsSection(file, section).SetColumnIds(key, columns, n);
}
// Pass `keepAll` as true when the widths must line up with a list of ids, since a dropped width
// moves the later ones forward.
inline void WriteColumnWidths(const char* section, const char* key, const char* file,
                              const COrvColumn* columns, int n, bool keepAll) {
  CSettingsSection(file, section).SetColumnWidths(key, columns, n, keepAll);
}
