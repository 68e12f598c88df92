#pragma once
// Times as the bridge's messages carry them, from the feed's seconds since 1970: local time,
// and nothing at all for a time of 0 (the feed leaves a time it does not know at 0; the local
// time of day of 1970 would be a wrong time, not a missing one).

#include <cstdint>

#include "platform/base/String.h"

// "%02d%02d%02d": hours, minutes, seconds.
CString LocalTimeText(std::int64_t seconds);
// "%02d%02d": hours and minutes.
CString LocalHourMinuteText(std::int64_t seconds);
// "%04d%02d%02d".
CString LocalDateText(std::int64_t seconds);
// Today's date, "%Y%m%d", by the process clock.
CString TodayText();
// A number of the feed cut to 32 bits without overflowing.
std::int32_t SaturatedInt(double value);
