/*
 * Crashes forked children on purpose and examines, from the parent, how they ended and which
 * report files they left. The handler is installed in the child alone, so the test program keeps
 * its own signal handling. One case lets a fault end the child; the other recovers from each
 * signal by a jump, so that a single process can crash repeatedly and reach the report limit.
 */
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Sanitizer.h"
#include "platform/sys/CrashHandler.h"
#include "testsupport/TempFolder.h"

namespace {

#ifdef ORV_ASAN
constexpr bool kSanitizerOwnsFaults = true;
#else
constexpr bool kSanitizerOwnsFaults = false;
#endif

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The process id in the pattern ties the reports to one child; a name that departs from the
// pattern is left out, which the callers notice by comparing with the folder's full count.
std::vector<std::string> ReportsOf(const CTempFolder& folder, pid_t pid) {
  const std::regex pattern("CrashTest-crash-[0-9]{8}-[0-9]{6}-" + std::to_string(pid) +
                           "-[1-9]\\.txt");
  std::vector<std::string> reports;
  for (const std::string& name : folder.FileNames()) {
    if (std::regex_match(name, pattern)) reports.push_back(name);
  }
  std::sort(reports.begin(), reports.end(), [](const std::string& a, const std::string& b) {
    // In a name ending in "-2.txt" the fifth character from the end is the 2. One character is
    // enough because the pattern admits a single digit.
    return a[a.size() - 5] < b[b.size() - 5];  // the report number before ".txt"
  });
  return reports;
}

TEST(CrashHandler, FaultWritesAReportAndStillEndsTheProgram) {
  CTempFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!InstallCrashHandler("CrashTest", folder.Path().c_str())) _exit(10);
    // Volatile, so that the compiler can't reason about the address and drop the store. The report
    // must show this same 0x10.
    volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
    // Reached only if the write did not end the child; the parent takes status 0 as a swallowed
    // fault.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the fault was swallowed";
  if (!kSanitizerOwnsFaults) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  }
  const std::vector<std::string> reports = ReportsOf(folder, child);
  // A sanitizer that aborts after its own report raises SIGABRT, which earns a second report.
  const std::size_t expected = kSanitizerOwnsFaults ? std::min<std::size_t>(reports.size(), 2) : 1;
  ASSERT_GE(reports.size(), 1u);
  ASSERT_EQ(reports.size(), expected);
  EXPECT_EQ(folder.FileNames().size(), expected);
  EXPECT_TRUE(reports[0].ends_with("-1.txt")) << reports[0];

  const std::string report = ReadFile(folder.Path() + "/" + reports[0]);
  EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("address: 0x10\n"), std::string::npos) << report;
  EXPECT_NE(report.find("process: " + std::to_string(child)), std::string::npos) << report;
  const size_t backtrace = report.find("backtrace:\n");
  ASSERT_NE(backtrace, std::string::npos) << report;
  // The heading with its line break is 11 characters long, so this asks for at least two more
  // after it.
  EXPECT_GT(report.size(), backtrace + 12) << "no frames";
}

sigjmp_buf g_recover;
void Recover(int) { siglongjmp(g_recover, 1); }
// Kept out of line so that nothing of the caller lives across the jump.
[[gnu::noinline]] void RaiseAndRecover(int signalNumber) {
  // The 1 saves the signal mask, and the jump restores it. Without that the signal would stay
  // blocked after the first recovery and the next raise would not be delivered. The jump returns
  // here with 1, so the signal isn't raised again.
  if (sigsetjmp(g_recover, 1) == 0) raise(signalNumber);
}
bool OnlySegmentationFaults(int signalNumber, const siginfo_t*) { return signalNumber == SIGSEGV; }

TEST(CrashHandler, AtMostThreeReportsPerRunAndFilteredCrashesUseNoneOfThem) {
  CTempFolder folder;
  int status = 0;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A handler of the program's own that survives faults; the crash handler passes every
    // signal on to it.
    signal(SIGSEGV, Recover);
    signal(SIGBUS, Recover);
    if (!InstallCrashHandler("CrashTest", folder.Path().c_str())) _exit(10);
    SetCrashFilter(OnlySegmentationFaults);
    // Comes first, so that if a filtered signal used up a report, the faults after it would have
    // fewer left.
    RaiseAndRecover(SIGBUS);
    for (int i = 0; i < 5; ++i) RaiseAndRecover(SIGSEGV);
    // The count lives in the child's memory; the exit status carries it to the parent.
    _exit(GetCrashReportCount());
  }
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kMaxCrashReports);

  const std::vector<std::string> reports = ReportsOf(folder, child);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(folder.FileNames().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(reports[i].ends_with("-" + std::to_string(i + 1) + ".txt")) << reports[i];
    EXPECT_NE(ReadFile(folder.Path() + "/" + reports[i]).find("SIGSEGV"), std::string::npos);
  }
}

}  // namespace
