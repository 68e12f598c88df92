// Repeated events: the first is told, the rest of a quiet period counted and told with the next
// line.

#include <gtest/gtest.h>

#include "platform/base/RepeatedEvents.h"
#include "platform/base/Time.h"

namespace {

class RepeatedEvents : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&m_clock); }
  void TearDown() override { SetClock(nullptr); }
  ManualClock m_clock;
};

TEST_F(RepeatedEvents, TheFirstIsToldTheRestOfAQuietPeriodCountedAndToldWithTheNextLine) {
  CRepeatedEvents events(1000);
  CString line;
  ASSERT_TRUE(events.Note("refused", line));
  EXPECT_EQ(line, "refused");
  for (int i = 0; i < 500; ++i) EXPECT_FALSE(events.Note("refused", line));
  EXPECT_EQ(events.Untold(), 500u);
  m_clock.AdvanceMs(1000);
  ASSERT_TRUE(events.Note("refused again", line));
  EXPECT_EQ(line, "refused again (502 in all, 500 not logged since the last line)");
  EXPECT_EQ(events.Untold(), 0u);
  m_clock.AdvanceMs(5000);
  ASSERT_TRUE(events.Note("refused", line));
  EXPECT_EQ(line, "refused (503 in all)");
  EXPECT_EQ(events.Count(), 503u);
}

}  // namespace
