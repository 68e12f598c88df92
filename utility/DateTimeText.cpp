/*
 * Converts between OrvTime moments, fixed-position digit texts, display texts and version numbers.
 * The TextTo readers check the length once; then ReadDate and ReadTime cut fields at fixed offsets
 * through Number and replace those out of range through ClampOr, so a bad field alters the result
 * without stopping the conversion. Version texts vary in width, so ScanInt reads them part by
 * part.
 */
#include "utility/DateTimeText.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>

#include "platform/base/Numbers.h"

namespace {

// Null counts as empty, so the callers' length tests turn it away too.
int Length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// The integer reading of `count` characters from `first`, as atoi reads them (an unreadable
// part is 0).
int Number(const char* text, int first, int count) {
  // The view ends with the field; otherwise the digits of the next field would join the number.
  // The callers' length tests make sure that the characters exist.
  return OrvAtoi(std::string_view(text + first, count));
}

// A value outside the bounds goes to the fallback, not to the nearest bound: month 13 reads as 1,
// not 12.
int ClampOr(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

struct DateParts {
  int year;
  int month;
  int day;
};

DateParts ReadDate(const char* text) {
  // 64-bit time has no 2037 limit; years before the epoch still read as this year.
  const int year = ClampOr(Number(text, 0, 4), 1970, 9999, ToLocalParts(GetClock().Now()).year);
  return {year, ClampOr(Number(text, 4, 2), 1, 12, 1), ClampOr(Number(text, 6, 2), 1, 31, 1)};
}

struct TimeParts {
  int hour;
  int minute;
  int second;
};

// Hour and minute from `first`, the seconds from the last two characters.
TimeParts ReadTime(const char* text, int first, int length) {
  // With first 8 and length 14, "20240315093045" gives 9, 30 and 45.
  return {ClampOr(Number(text, first, 2), 0, 23, 0), ClampOr(Number(text, first + 2, 2), 0, 59, 0),
          ClampOr(Number(text, length - 2, 2), 0, 59, 0)};
}

// One "%d" of scanf: blanks, a sign and at least one digit.
bool ScanInt(const char*& p, int& value) {
  // Works on a copy, so that p stays put when no number is found.
  const char* q = p;
  while (std::isspace(static_cast<unsigned char>(*q))) ++q;
  std::size_t used = 0;
  const long long number = OrvStrtoll(q, 10, &used);
  if (used == 0) return false;
  value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
  p = q + used;
  return true;
}

}  // namespace

CString GetCurrentDateText() { return DateToText(GetClock().Now()); }

CString GetCurrentTimeText() { return TimeToText(GetClock().Now()); }

CString GetCurrentDateTimeText() {
  // One reading, so that a moment taken at midnight never pairs a time with the next day.
  return DateTimeToText(GetClock().Now());
}

CString DateToText(OrvTime time) { return CString(FormatLocalTime(time, "%Y%m%d")); }

CString TimeToText(OrvTime time) { return CString(FormatLocalTime(time, "%H%M%S")); }

CString DateTimeToText(OrvTime time) { return CString(FormatLocalTime(time, "%Y%m%d%H%M%S")); }

OrvTime TextToDate(const char* text) {
  if (Length(text) < 8) return 0;
  const DateParts date = ReadDate(text);
  return MakeLocalTime(date.year, date.month, date.day);
}

OrvTime TextToTime(const char* text) {
  const int length = Length(text);
  if (length < 6) return 0;
  const TimeParts time = ReadTime(text, 0, length);
  const LocalTimeParts today = ToLocalParts(GetClock().Now());
  return MakeLocalTime(today.year, today.month, today.day, time.hour, time.minute, time.second);
}

OrvTime TextToDateTime(const char* text) {
  const int length = Length(text);
  if (length < 14) return 0;
  const DateParts date = ReadDate(text);
  const TimeParts time = ReadTime(text, 8, length);
  return MakeLocalTime(date.year, date.month, date.day, time.hour, time.minute, time.second);
}

CString ToTimeDisplay(const char* text) {
  const int length = Length(text);
  if (length != 14 && length != 6) return CString();
  // The time is the last six characters in both accepted lengths, at offset 0 or 8.
  const char* t = text + length - 6;
  return CString(FormatC("%.2s:%.2s:%.2s", t, t + 2, t + 4));
}

CString ToDateDisplay(const char* text) {
  const int length = Length(text);
  if (length != 8 && length != 14) return CString();
  return CString(FormatC("%.2s/%.2s/%.2s", text + 4, text + 6, text + 2));
}

CString FromDateDisplay(const char* text) {
  if (Length(text) != 8) return CString();
  // The offsets step over the separators: "03/15/24" gives "20240315000000".
  return CString(FormatC("20%.2s%.2s%.2s000000", text + 6, text, text + 3));
}

int VersionTextToNumber(const char* text) {
  if (text == nullptr) return 0;
  int parts[4] = {0, 0, 0, 0};
  int read = 0;
  const char* p = text;
  // Each part after the first needs a dot before it. The first mismatch ends the loop but keeps
  // the parts already read, so "10.2.0" leaves the fourth at 0.
  while (read < 4) {
    if (read > 0) {
      if (*p != '.') break;
      ++p;
    }
    if (!ScanInt(p, parts[read])) break;
    ++read;
  }
  if (read < 3) return 0;
  // Padding gives each small part its two digits: 1.2.3 becomes "01020300", read as 1020300.
  return OrvAtoi(FormatC("%02d%02d%02d%02d", parts[0], parts[1], parts[2], parts[3]));
}

CString VersionNumberToText(int number) {
  if (number == 0) return CString();
  long long value = number;
  if (value < 999999) value *= 100;  // three parts: the fourth is 0
  return CString(FormatC("%lld.%lld.%lld.%lld", value / 1000000, value / 10000 % 100,
                         value / 100 % 100, value % 100));
}
