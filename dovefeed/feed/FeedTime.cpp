#include "dovefeed/feed/FeedTime.h"

#include <ctime>

namespace {

constexpr OrvTime kFeedHourSeconds = 3600;

// What tzset leaves behind: a zone set anew gives other names or another offset.
struct SFeedZoneState {
  long offset = 0;
  int daylight = 0;
  const char* standardName = nullptr;
  const char* daylightName = nullptr;

  static SFeedZoneState Now() { return {::timezone, ::daylight, ::tzname[0], ::tzname[1]}; }
  bool operator==(const SFeedZoneState&) const = default;
};

bool SameFeedHour(const LocalTimeParts& a, const LocalTimeParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.dayOfWeek == b.dayOfWeek && a.dayOfYear == b.dayOfYear;
}

// One hour of one conversion, known when both its first and its last second convert to the
// hour's parts with minutes and seconds counted from its start: no change of offset and no leap
// second lies within it, so every second between converts alike.
struct SFeedHour {
  LocalTimeParts parts;  // its minute and second 0
  OrvTime start = 0;
  SFeedZoneState zone;
  bool known = false;

  bool Holds(OrvTime t, const SFeedZoneState& now) const {
    return known && t >= start && t - start < kFeedHourSeconds && zone == now;
  }
  bool Holds(const LocalTimeParts& p, const SFeedZoneState& now) const {
    return known && p.year == parts.year && p.month == parts.month && p.day == parts.day &&
           p.hour == parts.hour && p.minute >= 0 && p.minute <= 59 && p.second >= 0 &&
           p.second <= 59 && zone == now;
  }
};

// The last two hours a conversion's times fell in twice in a row (a quote's bid may be older
// than its trade): times elsewhere cost one conversion, as without them.
class CFeedHours {
 public:
  explicit constexpr CFeedHours(LocalTimeParts (*convert)(OrvTime)) : m_convert(convert) {}

  LocalTimeParts Parts(OrvTime t) {
    const SFeedZoneState now = SFeedZoneState::Now();
    for (const SFeedHour& hour : m_hours) {
      if (!hour.Holds(t, now)) continue;
      LocalTimeParts parts = hour.parts;
      const int into = static_cast<int>(t - hour.start);
      parts.minute = into / 60;
      parts.second = into % 60;
      return parts;
    }
    const LocalTimeParts parts = m_convert(t);
    if (parts.minute >= 0 && parts.minute <= 59 && parts.second >= 0 && parts.second <= 59) {
      const OrvTime start = t - (OrvTime{parts.minute} * 60 + parts.second);
      if (start == m_lastMissStart) Learn(start, parts);
      m_lastMissStart = start;
    }
    return parts;
  }

  // The time of the parts when they lie in an hour known; false otherwise.
  bool TimeOf(const LocalTimeParts& parts, OrvTime& t) const {
    const SFeedZoneState now = SFeedZoneState::Now();
    for (const SFeedHour& hour : m_hours) {
      if (!hour.Holds(parts, now)) continue;
      t = hour.start + OrvTime{parts.minute} * 60 + parts.second;
      return true;
    }
    return false;
  }

 private:
  void Learn(OrvTime start, const LocalTimeParts& parts) {
    const LocalTimeParts first = m_convert(start);
    const LocalTimeParts last = m_convert(start + kFeedHourSeconds - 1);
    if (!SameFeedHour(first, parts) || first.minute != 0 || first.second != 0 ||
        !SameFeedHour(last, parts) || last.minute != 59 || last.second != 59) {
      return;
    }
    SFeedHour& hour = m_hours[m_next];
    m_next = 1 - m_next;
    hour.parts = first;
    hour.start = start;
    hour.zone = SFeedZoneState::Now();
    hour.known = true;
  }

  LocalTimeParts (*m_convert)(OrvTime);
  SFeedHour m_hours[2];
  int m_next = 0;
  OrvTime m_lastMissStart = -1;
};

thread_local CFeedHours t_feedLocalHours{&ToLocalParts};
thread_local CFeedHours t_feedUtcHours{&ToUtcParts};

}  // namespace

LocalTimeParts FeedLocalParts(OrvTime t) { return t_feedLocalHours.Parts(t); }

LocalTimeParts FeedUtcParts(OrvTime t) { return t_feedUtcHours.Parts(t); }

OrvTime FeedUtcTime(int year, int month, int day, int hour, int minute, int second) {
  LocalTimeParts parts;
  parts.year = year;
  parts.month = month;
  parts.day = day;
  parts.hour = hour;
  parts.minute = minute;
  parts.second = second;
  OrvTime t = 0;
  // MakeUtcTime's answer for the one second timegm cannot tell from its failure.
  if (t_feedUtcHours.TimeOf(parts, t)) return t == -1 ? 0 : t;
  return MakeUtcTime(year, month, day, hour, minute, second);
}
