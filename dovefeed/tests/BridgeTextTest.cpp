// The texts of times the bridge's messages carry.

#include <gtest/gtest.h>

#include "dovefeed/BridgeText.h"
#include "platform/base/Time.h"

TEST(BridgeText, ATimeIsTheLocalHoursMinutesAndSecondsAsStrftimeWritesThem) {
  // Midnight, the last second of a day, a summer and a winter afternoon, the far past.
  for (const std::int64_t seconds :
       {1767225600LL, 1767311999LL, 1782918245LL, 1767278045LL, 1LL, -86399LL}) {
    EXPECT_EQ(LocalTimeText(seconds), CString(FormatLocalTime(seconds, "%H%M%S"))) << seconds;
  }
  EXPECT_TRUE(LocalTimeText(0).IsEmpty()) << "no time";
}
