#include "dovefeed/BridgeText.h"

#include <cmath>
#include <limits>

#include "dovefeed/feed/FeedTime.h"
#include "platform/base/Time.h"

namespace {

CString Local(std::int64_t seconds, const char* format) {
  return seconds == 0 ? CString() : CString(FormatLocalTime(seconds, format));
}

}  // namespace

CString LocalTimeText(std::int64_t seconds) {
  if (seconds == 0) return CString();
  // Every quote and book row carries one: its digits by hand cost less than a strftime, and its
  // parts come from the hour the feed is in.
  const LocalTimeParts local = FeedLocalParts(seconds);
  const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
  const char text[] = {digit(local.hour / 10), digit(local.hour),        digit(local.minute / 10),
                       digit(local.minute),    digit(local.second / 10), digit(local.second)};
  return CString(text, static_cast<int>(sizeof text));
}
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
