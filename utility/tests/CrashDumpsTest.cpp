/*
 * Checks which signals the crash filter accepts, first by calling it with made-up signal details,
 * then with real faults in a forked child. The child recovers from each fault by a long jump and
 * goes on to the next. It hands its report count back as its exit status, which the parent
 * compares with the limit and with the files in the folder.
 */
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/Sanitizer.h"
#include "platform/sys/CrashHandler.h"
#include "testsupport/TempFolder.h"
#include "utility/CrashDumps.h"

namespace {

#ifdef ORV_ASAN
constexpr bool kSanitizerOwnsFaults = true;
#else
constexpr bool kSanitizerOwnsFaults = false;
#endif

siginfo_t Info(int code) {
  siginfo_t info{};
  info.si_code = code;
  return info;
}

// For SIGFPE only the two divisions by zero and the subscript code count. The same SI_TKILL code
// is refused with SIGFPE but accepted with SIGABRT, so signal and code decide together.
TEST(CrashDumps, WhichCrashesDeserveAReport) {
  const struct {
    int signalNumber;
    int code;
    bool reported;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, true}, {SIGSEGV, SEGV_ACCERR, true}, {SIGBUS, BUS_ADRERR, true},
      {SIGILL, ILL_ILLOPC, true},   {SIGILL, ILL_PRVOPC, true},   {SIGFPE, FPE_INTDIV, true},
      {SIGFPE, FPE_FLTDIV, true},   {SIGFPE, FPE_FLTSUB, true},   {SIGFPE, FPE_FLTOVF, false},
      {SIGFPE, FPE_FLTUND, false},  {SIGFPE, FPE_FLTRES, false},  {SIGFPE, FPE_FLTINV, false},
      {SIGFPE, FPE_INTOVF, false},  {SIGFPE, SI_TKILL, false},    {SIGABRT, SI_TKILL, true},
      {SIGTERM, SI_USER, false},
  };
  for (const auto& c : cases) {
    const siginfo_t info = Info(c.code);
    EXPECT_EQ(CrashDumpFilter(c.signalNumber, &info), c.reported)
        << c.signalNumber << " " << c.code;
  }
  EXPECT_FALSE(CrashDumpFilter(SIGSEGV, nullptr));
}

// Global because a signal handler receives nothing but the signal number.
sigjmp_buf g_recover;
void Recover(int) { siglongjmp(g_recover, 1); }

// Runs `crash` and comes back: the test's own handler, installed before the crash handler,
// receives the signal after the report is written and jumps back.
template <class Crash>
void Survive(Crash crash) {
  // The 1 saves the signal mask, and the jump restores it. Otherwise a signal blocked while its
  // handler ran would stay blocked, and the next SIGFPE could not be caught again.
  if (sigsetjmp(g_recover, 1) == 0) crash();
}

TEST(CrashDumps, RefusedCrashesLeaveTheThreeReportsForRealFaults) {
  if (kSanitizerOwnsFaults) GTEST_SKIP() << "the sanitizer takes the faults";
  const CTempFolder temp("orv-dumps");
  const std::string& folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct sigaction recover {};
    recover.sa_handler = Recover;
    for (int s : {SIGFPE, SIGSEGV, SIGABRT}) sigaction(s, &recover, nullptr);
    if (!InstallCrashDumps("DumpTest", folder.c_str())) _exit(10);
    // Volatile keeps the compiler from working out or dropping the divisions below.
    volatile int zero = 0;
    volatile int result = 0;
    // Raised signals carry SI_TKILL, which the filter refuses for SIGFPE, so these three must not
    // use up any reports.
    for (int i = 0; i < 3; ++i) Survive([] { raise(SIGFPE); });
    Survive([&] { result = 1 / zero; });
    Survive([] { raise(SIGABRT); });
    Survive([] {
      volatile std::uintptr_t address = 0x10;
      *reinterpret_cast<volatile int*>(address) = 1;
    });
    // A fourth real fault after the division, the abort and the bad write; it must add neither a
    // report nor a file.
    Survive([&] { result = 2 / zero; });
    // Skips destructors, so the child's copy of `temp` leaves the folder for the parent to
    // inspect.
    _exit(GetCrashReportCount());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kMaxCrashReports);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind from position 0 matches only at the start of the name.
    if (entry.path().filename().string().rfind("DumpTest-crash-", 0) == 0) ++files;
  }
  EXPECT_EQ(files, kMaxCrashReports);
}

}  // namespace
