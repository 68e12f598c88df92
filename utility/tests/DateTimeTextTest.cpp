/*
 * Fixes the exact results of the conversions between times, dates, versions and their texts. The
 * date and time tests share a fixture whose manual clock supplies "today", which matters wherever
 * a text lacks a date or has an unusable year. Version texts need no clock and are tested without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "utility/DateTimeText.h"

namespace {

// Runs each test on a manual clock standing at 1 March 2024 13:05:09 local time.
class DateTimeText : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clock.SetNow(MakeLocalTime(2024, 3, 1, 13, 5, 9));
    SetClock(&m_clock);
  }
  // Withdraws the pointer before m_clock is destroyed with the fixture.
  void TearDown() override { SetClock(nullptr); }

  ManualClock m_clock;
};

std::string S(const CString& text) { return text.Str(); }

TEST_F(DateTimeText, CurrentTextsComeFromOneClockReading) {
  EXPECT_EQ(S(GetCurrentDateText()), "20240301");
  EXPECT_EQ(S(GetCurrentTimeText()), "130509");
  EXPECT_EQ(S(GetCurrentDateTimeText()), "20240301130509");
  // The last second of a year would show a date and a time taken from different moments; the new
  // reading must also appear at once, not a remembered one.
  m_clock.SetNow(MakeLocalTime(2024, 12, 31, 23, 59, 59));
  EXPECT_EQ(S(GetCurrentDateTimeText()), "20241231235959");
}

// A time value of 0 stands for no time and gives empty text, the counterpart of the 0 that
// unreadable texts give below.
TEST_F(DateTimeText, TimeValuesToTexts) {
  const OrvTime moment = MakeLocalTime(2024, 3, 1, 13, 5, 9);
  EXPECT_EQ(S(DateToText(moment)), "20240301");
  EXPECT_EQ(S(TimeToText(moment)), "130509");
  EXPECT_EQ(S(DateTimeToText(moment)), "20240301130509");
  EXPECT_EQ(S(DateToText(0)), "");
  EXPECT_EQ(S(TimeToText(0)), "");
  EXPECT_EQ(S(DateTimeToText(0)), "");
}

// Each part is mended on its own: a month outside 1 to 12 becomes January, a day outside 1 to 31
// becomes the 1st, and a year before 1970 becomes the clock's year. A day that is merely too large
// for its month rolls over, so 30 February 2024 is 1 March. Fewer than 8 characters give 0.
TEST_F(DateTimeText, DateTextsClampAndNormalise) {
  struct Case {
    const char* text;
    OrvTime expected;
  };
  const Case cases[] = {
      {"20240301", MakeLocalTime(2024, 3, 1)},
      {"20240230", MakeLocalTime(2024, 3, 1)},     // 30 February
      {"19691231", MakeLocalTime(2024, 12, 31)},   // before 1970: this year
      {"20241315", MakeLocalTime(2024, 1, 15)},    // month 13
      {"20240100", MakeLocalTime(2024, 1, 1)},     // day 0
      {"20240132", MakeLocalTime(2024, 1, 1)},     // day 32
      {"2024xx15", MakeLocalTime(2024, 1, 15)},    // unreadable month
      {"20400101", MakeLocalTime(2040, 1, 1)},     // no 2038 limit
      {"20240301999", MakeLocalTime(2024, 3, 1)},  // only the first 8 count
      {"2024030", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToDate(c.text), c.expected) << (c.text ? c.text : "(null)");
  }
}

// The date comes from the clock. Hour 24, minute 61 and second 61 each fall to 0 separately. In an
// 8-character text the seconds are the last two, so 09301278 has second 78, which becomes 0, while
// 09301215 gives 15.
TEST_F(DateTimeText, TimeTextsAreToday) {
  struct Case {
    const char* text;
    OrvTime expected;
  };
  const Case cases[] = {
      {"093015", MakeLocalTime(2024, 3, 1, 9, 30, 15)},
      {"246161", MakeLocalTime(2024, 3, 1, 0, 0, 0)},     // every part out of range
      {"09301278", MakeLocalTime(2024, 3, 1, 9, 30, 0)},  // seconds are the last two
      {"09301215", MakeLocalTime(2024, 3, 1, 9, 30, 15)},
      {"0930", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToTime(c.text), c.expected) << (c.text ? c.text : "(null)");
  }
}

// Date and time parts follow the same mending rules together: 20240230246161 rolls to 1 March and
// its time falls to midnight. One character short of 14 gives 0.
TEST_F(DateTimeText, MomentTexts) {
  EXPECT_EQ(TextToDateTime("20240301130509"), MakeLocalTime(2024, 3, 1, 13, 5, 9));
  EXPECT_EQ(TextToDateTime("20240230246161"), MakeLocalTime(2024, 3, 1, 0, 0, 0));
  EXPECT_EQ(TextToDateTime("19000101120000"), MakeLocalTime(2024, 1, 1, 12, 0, 0));
  EXPECT_EQ(TextToDateTime("2024030113050"), 0);
  const OrvTime moment = MakeLocalTime(2023, 7, 4, 8, 0, 1);
  EXPECT_EQ(TextToDateTime(DateTimeToText(moment)), moment);
}

// A time is shown from 6 or 14 characters, and the lengths 4 and 13 give empty text. A date needs
// its first 8 and ignores a time after them. The way back wants two digits for month and day,
// reads year 24 as 2024 and adds midnight.
TEST_F(DateTimeText, DisplayForms) {
  EXPECT_EQ(S(ToTimeDisplay("20240301130509")), "13:05:09");
  EXPECT_EQ(S(ToTimeDisplay("130509")), "13:05:09");
  EXPECT_EQ(S(ToTimeDisplay("1305")), "");
  EXPECT_EQ(S(ToTimeDisplay("2024030113050")), "");
  EXPECT_EQ(S(ToTimeDisplay(nullptr)), "");
  EXPECT_EQ(S(ToDateDisplay("20240301")), "03/01/24");
  EXPECT_EQ(S(ToDateDisplay("20240301130509")), "03/01/24");
  EXPECT_EQ(S(ToDateDisplay("2024031")), "");
  EXPECT_EQ(S(ToDateDisplay(nullptr)), "");
  EXPECT_EQ(S(FromDateDisplay("03/01/24")), "20240301000000");
  EXPECT_EQ(S(FromDateDisplay("3/1/24")), "");
  EXPECT_EQ(S(FromDateDisplay(nullptr)), "");
  // The log compares dates through the pair.
  EXPECT_EQ(S(FromDateDisplay(ToDateDisplay("20241231"))), "20241231000000");
}

TEST(VersionText, TextAndNumberBothWays) {
  struct Case {
    const char* text;
    int number;
  };
  const Case toNumber[] = {
      {"10.2.0.15", 10020015},
      {"10.2.0", 10020000},
      {"10.2", 0},
      {"", 0},
      {nullptr, 0},
      {"1.2.3.4", 1020304},
      {"x.2.3", 0},
      {" 9.8.7", 9080700},
      {"1.2.3.4.5", 1020304},
      {"10.2.0.x", 10020000},
  };
  for (const Case& c : toNumber) {
    EXPECT_EQ(VersionTextToNumber(c.text), c.number) << (c.text ? c.text : "(null)");
  }
  // The way back also takes a number without the fourth part: 100200 splits into 10, 02 and 00 and
  // gains ".0", whereas 1020304 has all four parts. 0 gives empty text.
  const Case toText[] = {
      {"10.2.0.15", 10020015}, {"10.2.0.0", 100200},      {"", 0},
      {"1.2.3.4", 1020304},    {"99.99.99.99", 99999999},
  };
  for (const Case& c : toText) {
    EXPECT_EQ(S(VersionNumberToText(c.number)), c.text) << c.number;
  }
}

}  // namespace
