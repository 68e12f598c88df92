#pragma once
// Text values of the profile files as Rudorar reads and writes them. In a language other than
// English a few stored English keywords (order words and the like) are shown in the display
// language; they are turned back into English when written, so that the files stay the same
// whatever language the user runs.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

struct IniKeyword {
  CString english;
  CString display;
};

// The keywords of the current language; empty (nothing translated) for English.
void SetIniKeywords(std::vector<IniKeyword> keywords);

// The value, or `defaultValue` when the key is missing, cut to `maxChars` characters (0: no
// limit); a stored English keyword comes back in the display language.
CString GetIniString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPCSTR file,
                     int maxChars = 0);
// A null `value` deletes the key, a null `key` the section. True when the profile took it.
bool WriteIniString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
bool WritePrivateProfileInt(LPCSTR section, LPCSTR key, int value, LPCSTR file);

// True when the section holds the key, whatever its value.
bool HasIniKey(LPCSTR section, LPCSTR key, LPCSTR file);

// The first `maxChars` characters of `text` (never cut inside a character).
CString CutToChars(const CString& text, int maxChars);
