#pragma once
// The calling thread's identity and pauses.

#include "platform/base/Types.h"

// Sleeps at least `ms` milliseconds; 0 only yields.
void Sleep(DWORD ms);
// The system's id of the calling thread: positive, unique among the machine's live threads and
// small enough for the 32-bit thread-id fields of routed messages.
DWORD GetCurrentThreadId();
