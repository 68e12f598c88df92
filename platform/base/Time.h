#pragma once
// Wall-clock and monotonic time. Seconds since 1970 with 0 meaning "no time". All time a
// program reads goes through a Clock so that tests can run timers and timeouts on a manual one.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/base/String.h"

using OrvTime = std::int64_t;  // seconds since 1970, UTC; 0 means "no time"

struct LocalTimeParts {
  int year = 1970;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 0;  // 0 = Sunday, filled by conversions
  int dayOfYear = 0;  // 0-365, filled by conversions
};

// Local time to seconds with mktime's normalisation: 31 April becomes 1 May, minute 75 is the
// next hour. Returns 0 when the time can't be represented.
OrvTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
OrvTime MakeUtcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
LocalTimeParts ToLocalParts(OrvTime t);
LocalTimeParts ToUtcParts(OrvTime t);
// strftime in the C locale; "" for time 0.
std::string FormatLocalTime(OrvTime t, const char* format);
std::string FormatUtcTime(OrvTime t, const char* format);

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall clock, seconds since 1970.
  virtual OrvTime Now() const = 0;
  // The same in milliseconds.
  virtual std::int64_t NowMs() const = 0;
  // Monotonic milliseconds from an arbitrary start; never goes back.
  virtual std::int64_t TickMs() const = 0;
  // Milliseconds until the wall clock's next second begins (1 to 1000): a display of the time
  // looks at it then, not more often.
  virtual std::int64_t MsToNextSecond() const;
};

class RealClock final : public Clock {
 public:
  OrvTime Now() const override;
  std::int64_t NowMs() const override;
  std::int64_t TickMs() const override;
  // One more: the wall and monotonic clocks' milliseconds are cut off apart, and a timer set for
  // the exact span may fire up to a millisecond before the second begins.
  std::int64_t MsToNextSecond() const override { return Clock::MsToNextSecond() + 1; }
};

// A clock that moves only when a test moves it. Safe to read from any thread.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(OrvTime start = 1767225600 /* 2026-01-01 00:00:00 UTC */)
      : m_wallMs(start * 1000) {}
  OrvTime Now() const override { return m_wallMs.load() / 1000; }
  std::int64_t NowMs() const override { return m_wallMs.load(); }
  std::int64_t TickMs() const override { return m_tickMs.load(); }
  void AdvanceMs(std::int64_t ms) {
    m_tickMs += ms;
    m_wallMs += ms;
  }
  void SetNow(OrvTime t) { m_wallMs = t * 1000; }

 private:
  std::atomic<std::int64_t> m_wallMs;
  std::atomic<std::int64_t> m_tickMs{0};
};

// The process clock: the real one unless a test installed another. Set it before any thread
// starts reading it.
Clock& GetClock();
void SetClock(Clock* clock);  // nullptr restores the real clock

// A span of seconds, as CTime arithmetic uses.
class CTimeSpan {
 public:
  constexpr CTimeSpan() = default;
  constexpr explicit CTimeSpan(std::int64_t seconds) : m_seconds(seconds) {}
  constexpr CTimeSpan(long days, int hours, int minutes, int seconds)
      : m_seconds(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
  constexpr std::int64_t GetTotalSeconds() const { return m_seconds; }
  constexpr std::int64_t GetDays() const { return m_seconds / 86400; }
  constexpr int GetHours() const { return static_cast<int>(m_seconds / 3600 % 24); }
  constexpr int GetMinutes() const { return static_cast<int>(m_seconds / 60 % 60); }
  constexpr int GetSeconds() const { return static_cast<int>(m_seconds % 60); }
  friend constexpr auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

 private:
  std::int64_t m_seconds = 0;
};

// A wall-clock time in seconds since 1970; 0 is "no time" (the date-time controls' "no date").
// Broken down and built in local time, as the station shows times.
class CTime {
 public:
  constexpr CTime() = default;
  constexpr CTime(OrvTime t) : m_time(t) {}
  CTime(int year, int month, int day, int hour, int minute, int second)
      : m_time(MakeLocalTime(year, month, day, hour, minute, second)) {}
  static CTime GetCurrentTime() { return CTime(GetClock().Now()); }

  constexpr OrvTime GetTime() const { return m_time; }
  int GetYear() const { return ToLocalParts(m_time).year; }
  int GetMonth() const { return ToLocalParts(m_time).month; }
  int GetDay() const { return ToLocalParts(m_time).day; }
  int GetHour() const { return ToLocalParts(m_time).hour; }
  int GetMinute() const { return ToLocalParts(m_time).minute; }
  int GetSecond() const { return ToLocalParts(m_time).second; }
  // 1 = Sunday ... 7 = Saturday.
  int GetDayOfWeek() const { return ToLocalParts(m_time).dayOfWeek + 1; }
  // strftime conversions, in the C locale.
  CString Format(const char* format) const { return CString(FormatLocalTime(m_time, format)); }

  friend constexpr auto operator<=>(const CTime&, const CTime&) = default;
  friend constexpr CTime operator+(CTime t, CTimeSpan span) {
    return CTime(t.m_time + span.GetTotalSeconds());
  }
  friend constexpr CTime operator-(CTime t, CTimeSpan span) {
    return CTime(t.m_time - span.GetTotalSeconds());
  }
  friend constexpr CTimeSpan operator-(CTime a, CTime b) { return CTimeSpan(a.m_time - b.m_time); }

 private:
  OrvTime m_time = 0;
};
