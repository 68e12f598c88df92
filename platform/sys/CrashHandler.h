#pragma once
// The crash handler: when the program faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) it writes
// a short report - signal, fault address, time, thread and backtrace, never memory contents - to
// "<program>-crash-YYYYMMDD-HHMMSS-<pid>-<n>.txt" in the working folder, at most
// kMaxCrashReports per run. Then the signal goes on as if the handler were not there: to the
// handler installed before ours, else to the default action, which ends the program.
//
// Everything the handler does is async-signal-safe; a filter set with SetCrashFilter must be so
// too (no allocation, no locks, no stdio).

#include <signal.h>

#include "platform/base/String.h"

// Whether a crash deserves a report. It runs before the report count goes up, so crashes it
// refuses don't use up the allowance.
using CrashFilter = bool (*)(int signalNumber, const siginfo_t* info);

constexpr int kMaxCrashReports = 3;

// Installs the handler; `programName` starts the report names (characters unfit for a file name
// become '_') and `folder` (default: the current folder now) receives them. Installing again
// changes name and folder only. False, with the reason in `error`, when the folder can't be
// used or a handler can't be installed.
bool InstallCrashHandler(const char* programName, const char* folder = nullptr,
                         CString* error = nullptr);
// nullptr reports every crash.
void SetCrashFilter(CrashFilter filter);
// Reports written in this run.
int GetCrashReportCount();
