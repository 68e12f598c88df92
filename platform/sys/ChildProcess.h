#pragma once
// Starting the companion programs. A program is started from an argument vector and never
// through a shell, so blanks, quotes and shell characters in user names, symbols or labels reach
// it unchanged and can't run anything else.
//
// Children started here are remembered until they have ended and been reaped; every start reaps
// those that ended meanwhile, so callers that forget the id leave no zombies behind for long.
// Only these children can be asked about or ended: a stale id never reaches another process.

#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/sys/Wait.h"

struct ChildProcessOptions {
  // The child's working folder; empty keeps ours.
  CString workingFolder;
  // Accepted for callers that ask for a minimised first window; there is nothing to minimise.
  bool minimised = false;
  // Added to (or replacing in) the child's copy of our environment. Secrets such as passwords
  // belong here or in `standardInput`: a command line can be read by every user of the machine,
  // a process's environment only by its own user.
  std::vector<std::pair<CString, CString>> environment;
  // Given to the child as its standard input, which then ends; at most kMaxStandardInput bytes.
  // Without it the child reads an empty input.
  CString standardInput;
};

constexpr int kMaxStandardInput = 4096;

// Starts `argv[0]` with the arguments `argv`. A name without '/' is looked for first beside our
// own program, then along PATH (never in the current folder). Returns the child's process id,
// or 0 when it could not be started (missing or non-executable program, bad options), with the
// reason in `error` when given.
DWORD StartChildProcess(const std::vector<CString>& argv,
                        const ChildProcessOptions& options = ChildProcessOptions(),
                        CString* error = nullptr);

// True while a child started here has not ended. Reaps it once it has.
bool IsChildProcessRunning(DWORD pid);
// Waits up to `timeoutMs` for a child started here to end; true when it has ended, with its exit
// code (128 + signal number when a signal ended it) in `exitCode` when given.
bool WaitForChildProcess(DWORD pid, DWORD timeoutMs, int* exitCode = nullptr);
// Asks a child started here to end (SIGTERM), and after `graceMs` forces it (SIGKILL). True when
// it has ended (now or before); false for an id that isn't a child of ours.
bool EndChildProcess(DWORD pid, DWORD graceMs = 2000);
// Reaps every child started here that has ended; returns how many were reaped.
int ReapEndedChildProcesses();
