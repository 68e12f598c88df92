/*
 * Converts between seconds since 1970 and calendar parts, in local time or UTC, formats times, and
 * holds the process clock. Both directions pass through std::tm, whose offsets are handled in one
 * pair of helpers. Zero stands for "no time": building a time returns it on failure and formatting
 * gives an empty text for it, but breaking down treats it as the start of 1970. The clock pointer
 * is swapped without synchronisation.
 */
#include "platform/base/Time.h"

#include <chrono>
#include <locale.h>

namespace {

std::tm ToTm(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  return tm;
}

LocalTimeParts FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     tm.tm_wday, tm.tm_yday};
}

std::string FormatTm(const std::tm& tm, const char* format) {
  // Created once, at the first call, and kept for the life of the process.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char buf[256];
  // strftime_l returns 0 when the result and its NUL do not fit in the buffer, so an overlong
  // result comes back empty.
  std::size_t n = strftime_l(buf, sizeof buf, format, &tm, cLocale);
  return std::string(buf, n);
}

RealClock g_realClock;
Clock* g_clock = &g_realClock;

}  // namespace

OrvTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm = ToTm(year, month, day, hour, minute, second);
  std::time_t t = std::mktime(&tm);
  return t == static_cast<std::time_t>(-1) ? 0 : static_cast<OrvTime>(t);
}

OrvTime MakeUtcTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm = ToTm(year, month, day, hour, minute, second);
  tm.tm_isdst = 0;
  std::time_t t = timegm(&tm);
  return t == static_cast<std::time_t>(-1) ? 0 : static_cast<OrvTime>(t);
}

LocalTimeParts ToLocalParts(OrvTime t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return FromTm(tm);
}

LocalTimeParts ToUtcParts(OrvTime t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return FromTm(tm);
}

std::string FormatLocalTime(OrvTime t, const char* format) {
  if (t == 0 || !format) return {};
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return FormatTm(tm, format);
}

std::string FormatUtcTime(OrvTime t, const char* format) {
  if (t == 0 || !format) return {};
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return FormatTm(tm, format);
}

OrvTime RealClock::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t RealClock::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t Clock::MsToNextSecond() const {
  const std::int64_t ms = NowMs() % 1000;
  // Before 1970 the remainder is negative and is moved into 0 to 999: -300 becomes 700, leaving
  // 300 ms. On an exact second the answer is 1000, never 0.
  return 1000 - (ms < 0 ? ms + 1000 : ms);
}

std::int64_t RealClock::TickMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Clock& GetClock() { return *g_clock; }
// The clock is not owned, so it must outlive its use here.
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_realClock; }
