#pragma once
// Typed values in INI profiles: switches, amounts and colours in the text forms every window of
// the family writes. Amounts are read and written with a decimal point whatever the user's
// locale, and the process locale is never touched.

#include "guilib/NumberText.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// The key's integer value is not 0; `defaultValue` when the key is missing.
bool GetPrivateProfileBool(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);

// The key read as a decimal number (the leading number of its text, 0 when there is none);
// a missing key gives `defaultValue`, passed through the same text form it would be written in.
double GetPrivateProfileDouble(LPCSTR section, LPCSTR key, double defaultValue, LPCSTR file);

// "red green blue" as a colour; numbers missing at the end count 0, each takes its low eight
// bits, and an empty text is black. A missing key reads `defaultText`.
COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPCSTR file);
COLORREF GetPrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF defaultColor, LPCSTR file);

// Two colours as "r,g,b,r,g,b"; numbers missing at the end count 0. A missing key reads
// `defaultText`.
void GetPrivateProfileColorPair(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPCSTR file,
                                COLORREF& first, COLORREF& second);

// True when the profile took the value.
bool WritePrivateProfileColor(LPCSTR section, LPCSTR key, COLORREF color, LPCSTR file);
bool WritePrivateProfileColorPair(LPCSTR section, LPCSTR key, COLORREF first, COLORREF second,
                                  LPCSTR file);
bool WritePrivateProfileIntGui(LPCSTR section, LPCSTR key, int value, LPCSTR file);
bool WritePrivateProfileDouble(LPCSTR section, LPCSTR key, double value, LPCSTR file);

// The colour of a "red green blue" text, and the text of a colour.
COLORREF ParseColorText(const char* text);
CString ColorToText(COLORREF color);
