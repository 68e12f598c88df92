#pragma once
// Chart dates: the chart control's time axis, an astronomical Julian date of a local time (days
// since noon of 1 January 4713 BC; the fraction .0 is noon, .5 midnight).

#include "platform/base/String.h"
#include "platform/base/Time.h"

double ToChartDate(int year, int month, int day, int hour, int minute, int second);
double LocalTimeToChartDate(OrvTime t);
// Back to local time, to the nearest second: a date near 2.46e6 days carries some 40 us of
// rounding error, and cutting it off would give a whole-second time back one second early.
OrvTime ChartDateToLocalTime(double date);
// The chart date of a yyyymmddhhmmss text, read as TextToDateTime reads it (a year before
// 1970 is this year, a month or day out of range 1, an hour, minute or second out of range
// 0) but without the trip through the time type, which costs a look at the time zone each time.
// 0 for a text under 14 characters.
double ChartDateOfText(const CString& text);
