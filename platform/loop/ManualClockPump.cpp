/*
 * Steps a manual clock from one timer deadline to the next, running the loop until it has nothing
 * left to dispatch at each stop.
 */
#include "platform/loop/ManualClockPump.h"

#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"

namespace {

// Handlers that keep re-posting forever would otherwise hold a test here for good.
constexpr int kMaxRoundsPerStep = 100000;

void PumpUntilQuiet(CMsgLoop& loop) {
  for (int i = 0; i < kMaxRoundsPerStep && loop.RunOnce(0) > 0; ++i) {
  }
}

}  // namespace

bool AdvanceAndPump(CMsgLoop& loop, ManualClock& clock, std::int64_t ms) {
  if (&GetClock() != &clock || !loop.IsOwnerThread() || ms < 0) return false;
  const std::int64_t end = clock.TickMs() + ms;
  PumpUntilQuiet(loop);
  for (;;) {
    std::optional<std::int64_t> due = loop.NextTimerDue();
    const std::int64_t now = clock.TickMs();
    // A timer still due after pumping, as when the loop has been told to quit, would give a step
    // of zero or less and repeat forever.
    if (!due || *due > end || *due <= now) break;
    clock.AdvanceMs(*due - now);
    PumpUntilQuiet(loop);
  }
  if (clock.TickMs() < end) clock.AdvanceMs(end - clock.TickMs());
  PumpUntilQuiet(loop);
  return true;
}
