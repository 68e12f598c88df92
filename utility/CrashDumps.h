#pragma once
// Which crashes of Rudorar deserve a report, on top of the foundation's crash handler (which
// writes at most kMaxCrashReports reports a run and then lets the crash end the program).
// Memory faults, illegal instructions and the divisions by zero always do; an abort does,
// since nothing continues after it; floating-point conditions that a program may mask and go
// on from (overflow, underflow, inexact or invalid results) do not. A crash the filter refuses
// does not use up the allowance.

#include <signal.h>

#include "platform/base/String.h"

// Async-signal-safe, as the crash handler requires.
bool CrashDumpFilter(int signalNumber, const siginfo_t* info);

// Installs the crash handler with the filter as the first step of the program's start-up.
// Reports go to `folder` (the current folder when null). False, with the reason in `error`,
// when the handler cannot be installed.
bool InstallCrashDumps(const char* programName, const char* folder = nullptr,
                       CString* error = nullptr);
