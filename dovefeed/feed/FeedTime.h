#pragma once
// The parts of a record's times, local and universal, exactly as platform/base/Time.h gives
// them, for the stream of times a feed delivers. Those crowd into the hour the feed is in: the
// parts of that hour are worked out once and checked at both of its ends, and a time within it
// has its minutes and seconds added to them, where the C library would take its zone lock and
// walk the zone's rules for each record. Each thread keeps its own hours; a zone set anew
// (tzset) is noticed by the names and offset it gives.

#include "platform/base/Time.h"

// ToLocalParts(t).
LocalTimeParts FeedLocalParts(OrvTime t);
// ToUtcParts(t).
LocalTimeParts FeedUtcParts(OrvTime t);
// MakeUtcTime(year, month, day, hour, minute, second).
OrvTime FeedUtcTime(int year, int month, int day, int hour, int minute, int second);
