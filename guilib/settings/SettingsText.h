#pragma once
// The text forms of settings values, apart from any file: colours, number lists and texts cut
// to a number of characters. Numbers are read and written in the C locale whatever the
// process's locale.

#include <string_view>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// "red green blue" as a colour; numbers missing at the end count 0, each takes its low eight
// bits, and an empty text is black.
COLORREF ParseColorText(const char* text);
CString ColorToText(COLORREF color);
// "r,g,b,r,g,b" as two colours, numbers missing at the end counting 0, and back.
void ParseColorPairText(const char* text, COLORREF& first, COLORREF& second);
CString ColorPairToText(COLORREF first, COLORREF second);

// The first `maxChars` characters of `text`, or as much of it as `bytes` bytes hold, never cut
// inside a character; all of it for 0.
CString CutToChars(const CString& text, int maxChars);
CString CutToBytes(const CString& text, int bytes);

// Bounded scans with the rules of the C library's scanf family: leading blanks are skipped
// before each number, a separator must follow a number directly, and the first field that does
// not fit ends the scan. Up to `n` numbers separated by `separator` (' ' for any run of blanks)
// go into `out`; the result is how many were read, and entries past them are left alone.
int ScanIntegers(std::string_view text, char separator, int* out, int n);
int ScanAmounts(std::string_view text, char separator, double* out, int n);
