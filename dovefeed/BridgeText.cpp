#include "dovefeed/BridgeText.h"

#include <cmath>
#include <limits>

#include "platform/base/Time.h"

namespace {

CString Local(std::int64_t seconds, const char* format) {
  return seconds == 0 ? CString() : CString(FormatLocalTime(seconds, format));
}

}  // namespace

CString LocalTimeText(std::int64_t seconds) { return Local(seconds, "%H%M%S"); }
CString LocalHourMinuteText(std::int64_t seconds) { return Local(seconds, "%H%M"); }
CString LocalDateText(std::int64_t seconds) { return Local(seconds, "%Y%m%d"); }
CString TodayText() { return CString(FormatLocalTime(GetClock().Now(), "%Y%m%d")); }

std::int32_t SaturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}
