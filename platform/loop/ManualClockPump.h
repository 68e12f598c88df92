#pragma once
// Moving a test's manual clock with the loop in step.

#include <cstdint>

class CMsgLoop;
class ManualClock;

// Advances `clock` by `ms` one timer deadline at a time, pumping at each, so every timer fires
// at its own deadline in order and whatever its handlers post is served before the next one.
// `clock` must be the installed clock (GetClock()); false otherwise, or when `loop` is not the
// calling thread's.
bool AdvanceAndPump(CMsgLoop& loop, ManualClock& clock, std::int64_t ms);
