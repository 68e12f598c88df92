/*
 * Picks sleeping or advancing by the runtime type of the process clock.
 */
#include "platform/base/ClockWait.h"

#include <chrono>
#include <thread>

#include "platform/base/Time.h"

void WaitOnClock(std::int64_t ms) {
  // A negative pause never reaches the manual clock.
  if (ms <= 0) return;
  if (auto* manual = dynamic_cast<ManualClock*>(&GetClock())) {
    manual->AdvanceMs(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
