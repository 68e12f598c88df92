#include "utility/CrashDumps.h"

#include "platform/sys/CrashHandler.h"

namespace {

// A signal, and its code or kAnyCode.
constexpr int kAnyCode = 0x7fffffff;
struct CrashKind {
  int signalNumber;
  int code;
};

// Always reported.
constexpr CrashKind kAlwaysReported[] = {
    {SIGSEGV, kAnyCode},  {SIGBUS, kAnyCode},   {SIGILL, kAnyCode},
    {SIGFPE, FPE_INTDIV}, {SIGFPE, FPE_FLTDIV}, {SIGFPE, FPE_FLTSUB},
};

// Nothing goes on after these, so they are reported whatever their code.
constexpr int kNeverContinued[] = {SIGABRT};

}  // namespace

bool CrashDumpFilter(int signalNumber, const siginfo_t* info) {
  if (!info) return false;
  for (const CrashKind& kind : kAlwaysReported) {
    if (kind.signalNumber == signalNumber &&
        (kind.code == kAnyCode || kind.code == info->si_code)) {
      return true;
    }
  }
  for (int never : kNeverContinued) {
    if (never == signalNumber) return true;
  }
  return false;
}

bool InstallCrashDumps(const char* programName, const char* folder, CString* error) {
  if (!InstallCrashHandler(programName, folder, error)) return false;
  SetCrashFilter(CrashDumpFilter);
  return true;
}
