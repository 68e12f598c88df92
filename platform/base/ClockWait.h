#pragma once
// A pause of the GUI thread measured on the process clock: on the real clock the thread sleeps;
// on a test's manual clock the clock moves on by the pause at once, as the time a real pause
// would let pass.

#include <cstdint>

void WaitOnClock(std::int64_t ms);
