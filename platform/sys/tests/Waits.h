#pragma once

#include "platform/base/Types.h"

// Long enough never to run out on a loaded machine: a wait that reaches it means a failure.
inline constexpr DWORD kGenerousWaitMs = 30000;
