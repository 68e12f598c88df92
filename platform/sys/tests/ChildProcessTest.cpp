/*
 * Starts real child processes and checks what reaches them, how they end and which starts are
 * refused. Most cases go through the fixture's Run, which starts a helper program, waits for its
 * end and turns the file it wrote into a ChildReport to compare with what was passed in. The cases
 * about reaping and ending call the process functions directly, since there the order of start,
 * end and collection is what matters. A last case compares the process information with what the
 * system calls give.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/ChildProcess.h"
#include "platform/sys/ProcessInfo.h"
#include "platform/sys/tests/Waits.h"
#include "testsupport/TempFolder.h"

namespace {

struct ChildReport {
  std::string cwd, secret, input, fds;
  std::vector<std::string> args;
};

class ChildProcess : public ::testing::Test {
 protected:
  // Lies in the fixture's own folder, which is new for each test, so a report can't be mistaken
  // for another test's.
  std::string OutputPath() const { return m_folder.Path() + "/child-output"; }

  // Starts the test child with `args` after its output path, waits for it and reads its report.
  ChildReport Run(const std::vector<CString>& args, const ChildProcessOptions& options = {},
                  const char* program = ORV_TEST_CHILD) {
    // The helper gets the output path as its first argument; the caller's arguments follow it.
    std::vector<CString> argv = {program, OutputPath().c_str()};
    argv.insert(argv.end(), args.begin(), args.end());
    CString error;
    const DWORD pid = StartChildProcess(argv, options, &error);
    EXPECT_NE(pid, 0u) << error.GetString();
    // Starts at -1 so that a wait that fails to set it can't pass for a clean exit with 0.
    int exitCode = -1;
    EXPECT_TRUE(WaitForChildProcess(pid, kGenerousWaitMs, &exitCode));
    EXPECT_EQ(exitCode, 0);

    // Read only after the wait, when the child can no longer be writing to it.
    std::ifstream in(OutputPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> fields;
    // Fields are split at NUL, the one byte an argument can't contain, so empty arguments and line
    // breaks survive: the bytes a, NUL, NUL, b, NUL give "a", "" and "b".
    std::string field;
    while (std::getline(content, field, '\0')) fields.push_back(field);
    ChildReport report;
    // Without the four leading fields the indexing below would run past the end. The empty report
    // lets the caller's own checks go on and fail too.
    if (fields.size() < 4) {
      ADD_FAILURE() << "child wrote no report";
      return report;
    }
    // The first four fields each start with a label, cut off by its length: 4, 7, 6 and 4
    // characters. What follows them is the argument list, which may be empty.
    report.cwd = fields[0].substr(4);
    report.secret = fields[1].substr(7);
    report.input = fields[2].substr(6);
    report.fds = fields[3].substr(4);
    report.args.assign(fields.begin() + 4, fields.end());
    return report;
  }

  CTempFolder m_folder;
};

TEST_F(ChildProcess, ArgumentsArriveUnchangedWithoutAShell) {
  // Each entry holds something a shell would split, expand or unquote, or that careless quoting
  // would lose, such as the empty string and the trailing backslash.
  const std::vector<CString> args = {
      "two words", "\"double quoted\"", "'single quoted'", "$HOME",      "${PATH}", "a;b",
      "a|b&c>d",   "back\\slash\\",     "trailing\\\"",    "",           "*",       "`id`",
      "$(id)",     "/Username:a b",     "caf\xc3\xa9",     "line\nbreak"};
  const ChildReport report = Run(args);
  // Stops here on a mismatch, because the loop indexes both lists by the same position.
  ASSERT_EQ(report.args.size(), args.size());
  for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(report.args[i], args[i].Str()) << i;
}

TEST_F(ChildProcess, ChildInheritsNoDescriptorsAndReadsAnEmptyInput) {
  // Opened without close-on-exec, as a careless socket would be.
  const int leaky = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaky, 0);
  // The descriptor stays open across the whole run, so the child would inherit it unless the start
  // closes it.
  const ChildReport report = Run({});
  close(leaky);
  EXPECT_EQ(report.fds, "0");
  EXPECT_EQ(report.input, "");
}

TEST_F(ChildProcess, SecretsReachTheChildThroughEnvironmentAndInputNotItsArguments) {
  ChildProcessOptions options;
  options.environment = {{"ORV_TEST_SECRET", "pa ss$word;1"}};
  options.standardInput = "hunter2\n";
  const ChildReport report = Run({"/Username:trader"}, options);
  EXPECT_EQ(report.secret, "pa ss$word;1");
  EXPECT_EQ(report.input, "hunter2\n");
  // Compares the whole list, so a secret added as a further argument would fail here as well.
  EXPECT_EQ(report.args, std::vector<std::string>{"/Username:trader"});
}

TEST_F(ChildProcess, WorkingFolderIsTheChildsCurrentFolder) {
  ChildProcessOptions options;
  options.workingFolder = m_folder.Path().c_str();
  options.minimised = true;
  EXPECT_EQ(Run({}, options).cwd, m_folder.Path());
}

TEST_F(ChildProcess, ProgramNamedWithoutFolderIsFoundBesideOurOwn) {
  // The name has no slash, so it must be looked up; the helper's echo of "found" shows that the
  // right program ran.
  EXPECT_EQ(Run({"found"}, {}, "platform_sys_test_child").args, std::vector<std::string>{"found"});
}

TEST_F(ChildProcess, ProgramThatCannotStartGivesZeroAndAReason) {
  const std::string notExecutable = m_folder.Path() + "/plain.txt";
  std::ofstream(notExecutable) << "not a program\n";
  ChildProcessOptions missingFolder;
  missingFolder.workingFolder = (m_folder.Path() + "/no-such-folder").c_str();
  ChildProcessOptions badVariable;
  badVariable.environment = {{"A=B", "x"}};
  ChildProcessOptions hugeInput;
  // One byte over the limit, the shortest input that must be refused.
  hugeInput.standardInput = CString(std::string(kMaxStandardInput + 1, 'x'));

  struct Case {
    const char* what;
    std::vector<CString> argv;
    ChildProcessOptions options;
  };
  // The NUL case passes the length 3 explicitly; built from the bare literal, the string would end
  // at the NUL and hold just "a".
  const Case cases[] = {
      {"missing path", {"/nonexistent/Dovefeed.exe"}, {}},
      {"missing name", {"orv-no-such-program-7f3a"}, {}},
      {"not executable", {notExecutable.c_str()}, {}},
      {"empty vector", {}, {}},
      {"NUL in argument", {ORV_TEST_CHILD, CString(std::string("a\0b", 3))}, {}},
      {"missing working folder", {ORV_TEST_CHILD, "x"}, missingFolder},
      {"bad variable name", {ORV_TEST_CHILD, "x"}, badVariable},
      {"input too long", {ORV_TEST_CHILD, "x"}, hugeInput},
  };
  for (const Case& c : cases) {
    CString error;
    // The process id 0 stands for failure, and the reason must come with it in each case.
    EXPECT_EQ(StartChildProcess(c.argv, c.options, &error), 0u) << c.what;
    EXPECT_FALSE(error.IsEmpty()) << c.what;
  }
}

TEST_F(ChildProcess, EndedChildrenAreReapedWithoutBeingAskedFor) {
  const DWORD pid = StartChildProcess({ORV_TEST_CHILD, OutputPath().c_str()});
  ASSERT_NE(pid, 0u);
  // Its end, waited for without reaping it: that is left to the call under test.
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(ReapEndedChildProcesses(), 1);
  EXPECT_FALSE(IsChildProcessRunning(pid));
  // No zombie left: the system knows no child of that id any more.
  errno = 0;
  EXPECT_EQ(waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ChildProcess, EndChildProcessStopsARunningChild) {
  const DWORD pid = StartChildProcess({ORV_TEST_CHILD, "--wait"});
  ASSERT_NE(pid, 0u);
  EXPECT_TRUE(IsChildProcessRunning(pid));
  EXPECT_TRUE(EndChildProcess(pid, kGenerousWaitMs));
  EXPECT_FALSE(IsChildProcessRunning(pid));
  // Starts at 0, which differs from the expected value, so an exit code left unset is noticed.
  int exitCode = 0;
  // The child has already been ended above, yet its exit code can still be asked for, without any
  // waiting time. A signal's end is given as 128 plus its number: SIGTERM is 15, so 143.
  EXPECT_TRUE(WaitForChildProcess(pid, 0, &exitCode));
  EXPECT_EQ(exitCode, 128 + SIGTERM);
}

TEST_F(ChildProcess, ProcessesNotStartedHereAreLeftAlone) {
  // Forked directly, not through StartChildProcess, so the functions under test have no record of
  // it although the system counts it as our child.
  const pid_t stranger = fork();
  ASSERT_GE(stranger, 0);
  if (stranger == 0) {
    pause();
    // Leaves without running the test program's exit handlers a second time in the forked copy.
    _exit(0);
  }
  const DWORD id = static_cast<DWORD>(stranger);
  // These are EXPECTs on purpose: a failed ASSERT would return at once and leave the paused child
  // behind.
  EXPECT_FALSE(EndChildProcess(id, 0));
  EXPECT_FALSE(IsChildProcessRunning(id));
  EXPECT_FALSE(WaitForChildProcess(id, 0));
  EXPECT_EQ(kill(stranger, 0), 0);  // still alive
  kill(stranger, SIGKILL);
  waitpid(stranger, nullptr, 0);
}

TEST(ProcessInfo, DescribesThisProcess) {
  const CString path = GetProgramPath();
  EXPECT_TRUE(path.Str().ends_with("/platform_sys_tests")) << path.GetString();
  EXPECT_EQ(GetProgramFolder() + "/platform_sys_tests", path);
  char cwd[4096];
  // Must stop on failure, since the buffer would then have no defined content to compare.
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(GetCurrentFolder(), cwd);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_FALSE(GetHostName().IsEmpty());
  EXPECT_FALSE(GetUserName().IsEmpty());
}

}  // namespace
