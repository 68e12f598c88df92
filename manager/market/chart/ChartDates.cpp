#include "manager/market/chart/ChartDates.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/base/Numbers.h"

namespace {

// The day number (noon to noon) of a date of the Gregorian calendar.
long long DayNumberOf(int year, int month, int day) {
  const int a = (14 - month) / 12;
  const long long y = static_cast<long long>(year) + 4800 - a;
  const int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void DateOfDayNumber(long long number, int& year, int& month, int& day) {
  const long long a = number + 32044;
  const long long b = (4 * a + 3) / 146097;
  const long long c = a - 146097 * b / 4;
  const long long d = (4 * c + 3) / 1461;
  const long long e = c - 1461 * d / 4;
  const long long m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// The reading of `count` characters from `at`, as atoi reads them (an unreadable part is 0).
int ChartDigits(const std::string& text, std::size_t at, std::size_t count) {
  return OrvAtoi(std::string_view(text).substr(at, count));
}

int ChartClampOr(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

}  // namespace

double ChartDateOfText(const CString& text) {
  const std::string& s = text.Str();
  if (s.size() < 14) return 0;
  int year = ChartDigits(s, 0, 4);
  if (year < 1970 || year > 9999) year = ToLocalParts(GetClock().Now()).year;
  const int month = ChartClampOr(ChartDigits(s, 4, 2), 1, 12, 1);
  const int day = ChartClampOr(ChartDigits(s, 6, 2), 1, 31, 1);
  // The seconds are the last two characters, as the texts of the time type have them.
  const int hour = ChartClampOr(ChartDigits(s, 8, 2), 0, 23, 0);
  const int minute = ChartClampOr(ChartDigits(s, 10, 2), 0, 59, 0);
  const int second = ChartClampOr(ChartDigits(s, s.size() - 2, 2), 0, 59, 0);
  return ToChartDate(year, month, day, hour, minute, second);
}

double ToChartDate(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<double>(DayNumberOf(year, month, day)) + (hour - 12) / 24.0 + minute / 1440.0 +
         second / 86400.0;
}

double LocalTimeToChartDate(OrvTime t) {
  const LocalTimeParts p = ToLocalParts(t);
  return ToChartDate(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

OrvTime ChartDateToLocalTime(double date) {
  if (!std::isfinite(date) || date < 0 || date > 1e8) return 0;
  // Days from a midnight, so that the whole part is the day and the rest the time of day.
  const double fromMidnight = date + 0.5;
  long long number = static_cast<long long>(std::floor(fromMidnight));
  long long seconds = std::llround((fromMidnight - static_cast<double>(number)) * 86400.0);
  if (seconds >= 86400) {
    ++number;
    seconds -= 86400;
  }
  int year = 0;
  int month = 0;
  int day = 0;
  DateOfDayNumber(number, year, month, day);
  const int secs = static_cast<int>(seconds);
  return MakeLocalTime(year, month, day, secs / 3600, secs / 60 % 60, secs % 60);
}
