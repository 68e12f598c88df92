#pragma once
// Locale-free numbers. Every encoder, decoder and file format goes through these, so a worker
// thread decoding quotes never depends on (or changes) the process locale.

#include <cstdarg>
#include <string>
#include <string_view>

// vsnprintf/snprintf in the C locale for the calling thread only (the process locale is left
// alone). Never truncates: the result grows to fit.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);
// The text of "%.*f" in the C locale, made without a locale switch or a format parse: the quote
// path formats many prices per update. A negative `decimals` counts as 0.
std::string FormatFixed(double value, int decimals);

// atoi/atol/atof/strtol semantics: leading blanks and a sign are accepted, parsing stops at the
// first character that doesn't fit, and no digits gives 0. Out-of-range integers saturate.
int OrvAtoi(std::string_view text);
long long OrvAtoll(std::string_view text);
double OrvAtof(std::string_view text);
// `end` receives how many characters were used (0 when no number was found).
long long OrvStrtoll(std::string_view text, int base, std::size_t* end = nullptr);
unsigned long long OrvStrtoull(std::string_view text, int base, std::size_t* end = nullptr);
double OrvStrtod(std::string_view text, std::size_t* end = nullptr);

// The user's own separators for display. Read once at start (SetDisplaySeparators) and then only
// read; encoders never use them.
struct DisplaySeparators {
  char decimal = '.';
  char thousands = ',';
};
const DisplaySeparators& GetDisplaySeparators();
void SetDisplaySeparators(const DisplaySeparators& separators);
// The separators of the user's environment (LC_NUMERIC of the environment), for start-up.
DisplaySeparators ReadEnvironmentSeparators();
// The separators for a locale's radix and grouping texts (UTF-8). The display has one byte for
// each: a grouping space of more than one byte (a no-break space) becomes ' ', and the two never
// end up the same sign, which would make typed numbers unreadable.
DisplaySeparators SeparatorsFromLocaleTexts(const char* radix, const char* grouping);
// Inserts the thousands separator into the integer part of a C-locale number text and swaps in
// the display decimal point: "-1234567.5" -> "-1,234,567.5".
std::string ApplyDisplaySeparators(std::string_view cNumber, bool groupThousands = true);
