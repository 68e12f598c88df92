#pragma once
// Dates and times as they travel in messages and stand in files: a date as YYYYMMDD, a time as
// HHMMSS, a moment as the two joined. Conversions read the process clock (GetClock) and work in
// local time; an OrvTime of 0 means no time. Program versions are dotted texts of up to four
// numbers or one number of two digits per part ("10.2.0.15" <-> 10020015).

#include "platform/base/String.h"
#include "platform/base/Time.h"

CString GetCurrentDateText();      // "%Y%m%d"
CString GetCurrentTimeText();      // "%H%M%S"
CString GetCurrentDateTimeText();  // the two above, of one clock reading

// Empty text for the zero time.
CString DateToText(OrvTime time);
CString TimeToText(OrvTime time);
CString DateTimeToText(OrvTime time);

// Midnight of a YYYYMMDD date (0 for a text under 8 characters). A year before 1970 becomes the
// current year, a month outside 1-12 and a day outside 1-31 become 1; what is left is normalised
// like the runtime's time conversion (30 February is 1 or 2 March).
OrvTime TextToDate(const char* text);
// Today at an HHMMSS time (0 under 6 characters); the seconds are the last two characters. A
// part out of range becomes 0.
OrvTime TextToTime(const char* text);
// A YYYYMMDDHHMMSS moment (0 under 14 characters), with the rules of both of the above.
OrvTime TextToDateTime(const char* text);

// "HH:MM:SS" of an HHMMSS time or the time part of a moment; empty text for other lengths.
CString ToTimeDisplay(const char* text);
// "MM/DD/YY" of a date or a moment; empty text for other lengths.
CString ToDateDisplay(const char* text);
// The moment text of midnight of an "MM/DD/YY" date (century 20); empty text for other lengths.
CString FromDateDisplay(const char* text);

// 10020015 for "10.2.0.15"; a missing fourth part counts 0; fewer than three parts give 0.
int VersionTextToNumber(const char* text);
// "10.2.0.15" for 10020015; a six-digit number of three parts gains a fourth part 0; 0 gives
// empty text.
CString VersionNumberToText(int number);
