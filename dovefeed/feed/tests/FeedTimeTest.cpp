#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "dovefeed/feed/FeedTime.h"

namespace {

// Sets the zone the test asks for, and back to the process's one afterwards.
class FeedTimeZone : public ::testing::Test {
 protected:
  FeedTimeZone() {
    const char* tz = std::getenv("TZ");
    m_had = tz != nullptr;
    if (m_had) m_saved = tz;
  }
  ~FeedTimeZone() override {
    if (m_had) {
      setenv("TZ", m_saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void Use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::string m_saved;
  bool m_had = false;
};

void ExpectSameParts(const LocalTimeParts& got, const LocalTimeParts& want, OrvTime t) {
  EXPECT_TRUE(got.year == want.year && got.month == want.month && got.day == want.day &&
              got.hour == want.hour && got.minute == want.minute && got.second == want.second &&
              got.dayOfWeek == want.dayOfWeek && got.dayOfYear == want.dayOfYear)
      << "at " << t << ": " << got.year << '-' << got.month << '-' << got.day << ' ' << got.hour
      << ':' << got.minute << ':' << got.second << " against " << want.year << '-' << want.month
      << '-' << want.day << ' ' << want.hour << ':' << want.minute << ':' << want.second;
}

// Two seconds in every three of the stretch, with two of an hour long gone after them as a
// quote's older bid and ask would come, converted as the C library converts them.
void ExpectLibraryResults(OrvTime from, OrvTime to) {
  for (OrvTime t = from; t <= to; t += 3) {
    for (const OrvTime time : {t, t + 1, t - 5000, t - 4999}) {
      const LocalTimeParts local = ToLocalParts(time);
      ExpectSameParts(FeedLocalParts(time), local, time);
      const LocalTimeParts utc = ToUtcParts(time);
      const LocalTimeParts got = FeedUtcParts(time);
      ExpectSameParts(got, utc, time);
      EXPECT_EQ(FeedUtcTime(got.year, got.month, got.day, got.hour, got.minute, got.second),
                MakeUtcTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second));
    }
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace

TEST_F(FeedTimeZone, PartsAreTheLibrarysAcrossHoursDaysAndChangesOfOffset) {
  // 8 March 2026, 07:00 UTC: 02:00 in New York, whose clocks go to 03:00.
  constexpr OrvTime kSpringForward = 1772953200;
  // 1 November 2026, 06:00 UTC: 02:00 daylight time, back to 01:00.
  constexpr OrvTime kFallBack = 1793512800;
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30", "NPT-5:45"}) {
    SCOPED_TRACE(zone);
    Use(zone);
    ExpectLibraryResults(kSpringForward - 1900, kSpringForward + 1900);
    ExpectLibraryResults(kFallBack - 1900, kFallBack + 1900);
    // A year's end, and the seconds around the start of 1970.
    ExpectLibraryResults(1798761600 - 1900, 1798761600 + 100);
    ExpectLibraryResults(-100, 100);
  }
}

TEST_F(FeedTimeZone, AZoneSetAnewIsUsedAtOnce) {
  constexpr OrvTime kNoon = 1767268800;  // 1 January 2026, 12:00 UTC
  Use("EST5EDT,M3.2.0,M11.1.0");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FeedLocalParts(kNoon + i).hour, 7);
  Use("IST-5:30");
  const LocalTimeParts parts = FeedLocalParts(kNoon + 3);
  EXPECT_EQ(parts.hour, 17);
  EXPECT_EQ(parts.minute, 30);
}

TEST(FeedTime, PartsOutsideTheirRangesAreNormalisedAsTheLibraryDoes) {
  // Two times of 12:00 on 1 January 2026 in a row make it an hour known.
  FeedUtcParts(1767268800);
  FeedUtcParts(1767268801);
  const int cases[][6] = {{2026, 1, 1, 12, 75, 0},  {2026, 1, 1, 12, 0, 60},
                          {2026, 1, 1, 12, -1, 0},  {2026, 13, 1, 12, 0, 0},
                          {2026, 1, 32, 12, 0, 0},  {2026, 1, 1, 24, 0, 0},
                          {2026, 1, 1, 12, 59, 59}, {1969, 12, 31, 23, 59, 59}};
  for (const auto& c : cases) {
    EXPECT_EQ(FeedUtcTime(c[0], c[1], c[2], c[3], c[4], c[5]),
              MakeUtcTime(c[0], c[1], c[2], c[3], c[4], c[5]))
        << c[0] << '-' << c[1] << '-' << c[2] << ' ' << c[3] << ':' << c[4] << ':' << c[5];
  }
}
