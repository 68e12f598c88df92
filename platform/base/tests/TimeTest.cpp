/*
 * Tests calendar conversion, time formatting and the replaceable clock. Tests that depend on local
 * time run in a fixture that sets TZ to UTC and puts the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/Time.h"

namespace {

// Runs a test in a fixed time zone so local-time results are predictable.
class TimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer from getenv.
    m_saved = tz ? tz : "";
    m_had = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    // An unset TZ is not the same as an empty one, so it is removed again rather than set to "".
    if (m_had) setenv("TZ", m_saved.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::string m_saved;
  bool m_had = false;
};

}  // namespace

TEST_F(TimeZone, LocalTimeNormalisesLikeMktime) {
  OrvTime may1 = MakeLocalTime(2026, 5, 1);
  EXPECT_EQ(MakeLocalTime(2026, 4, 31), may1);
  EXPECT_EQ(MakeLocalTime(2026, 4, 30, 24, 0, 0), may1);
  EXPECT_EQ(MakeLocalTime(2026, 1, 1, 0, 75), MakeLocalTime(2026, 1, 1, 1, 15));
  LocalTimeParts p = ToLocalParts(may1);
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 5);
  EXPECT_EQ(p.day, 1);
  EXPECT_EQ(p.dayOfWeek, 5);  // a Friday
}

TEST_F(TimeZone, FormatsInTheCLocaleAndZeroIsNoTime) {
  OrvTime t = MakeUtcTime(2026, 12, 13, 9, 5, 7);
  EXPECT_EQ(FormatUtcTime(t, "%Y%m%d %H:%M:%S"), "20261213 09:05:07");
  EXPECT_EQ(FormatLocalTime(t, "%a %b"), "Sun Dec");
  EXPECT_EQ(FormatLocalTime(0, "%Y"), "");
}

TEST(ManualClockTest, MovesOnlyWhenAdvanced) {
  ManualClock clock(1000);
  EXPECT_EQ(clock.Now(), 1000);
  EXPECT_EQ(clock.TickMs(), 0);
  clock.AdvanceMs(20500);
  EXPECT_EQ(clock.TickMs(), 20500);
  // 20500 ms add 20 whole seconds; the half second shows only in the tick.
  EXPECT_EQ(clock.Now(), 1020);
  SetClock(&clock);
  EXPECT_EQ(GetClock().Now(), 1020);
  // Takes the local clock out before it goes out of scope.
  SetClock(nullptr);
  EXPECT_GT(GetClock().Now(), 1700000000);
}
