/*
 * Starts real child processes from command lines and writes account and destination names to
 * files, checking the outcome on disk. A process id of 0 stands for a failed start; any other id
 * is waited on for its exit code. The name files stay behind after the calls, so the test removes
 * them itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "guilib/ProgramStart.h"
#include "msglib/admin/AcctItem.h"
#include "platform/sys/ChildProcess.h"
#include "testsupport/TempFolder.h"

namespace {

std::string ReadFile(const CString& path) {
  // A file that cannot be opened reads as empty text, so the comparison in the test fails and
  // nothing is thrown.
  std::ifstream in(path.GetString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramStart, StartsFromWordsNeverThroughAShell) {
  const CTempFolder temp("orv-start");
  const std::string& pattern = temp.Path();
  ASSERT_FALSE(pattern.empty());
  const std::filesystem::path folder(pattern);
  // A shell would split the quoted name and run "rm" after the ";".
  const CString line = "/bin/touch \"" + CString(pattern) + "/a b\" " + CString(pattern) + "/x;rm";
  const DWORD pid = StartApp(line, true);
  ASSERT_NE(pid, 0u);
  int code = -1;
  ASSERT_TRUE(WaitForChildProcess(pid, 5000, &code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "a b"));
  EXPECT_TRUE(std::filesystem::exists(folder / "x;rm"));

  // Quotes group words but are not kept, even in the middle of a word, and a run of spaces
  // separates only once.
  EXPECT_EQ(SplitCommandLine("Chart.exe /Sym:\"BRK A\"  /Mgr"),
            (std::vector<CString>{"Chart.exe", "/Sym:BRK A", "/Mgr"}));
  EXPECT_EQ(StartApp("", false), 0u);
  EXPECT_EQ(StartApp("/nonexistent/program /x", false), 0u);
  // Ten characters over the limit: the program's path and its space come on top of
  // kMaxStartCommandLine letters.
  const CString longLine = "/bin/true " + CString('x', kMaxStartCommandLine);
  EXPECT_EQ(StartApp(longLine, false), 0u) << "a line that does not fit is refused, not cut";
}

TEST(ProgramStart, NameFilesAreNewPrivateAndSkipEmptyNames) {
  std::map<CString, std::unique_ptr<CAcctItem>> accounts;
  accounts["ZED"] = std::make_unique<CAcctItem>();
  accounts["ALPHA"] = std::make_unique<CAcctItem>();
  const CString first = CreateAcctFile(accounts);
  const CString second = CreateAcctFile(accounts);
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_NE(first, second) << "each call makes a file of its own";
  // The map orders its keys, so ALPHA comes first though ZED was added first; the items are
  // default-built, so the names can only be the keys.
  EXPECT_EQ(ReadFile(first), "ALPHA\nZED\n");
  const std::filesystem::path path(first.GetString());
  EXPECT_EQ(path.filename().string().substr(0, 3), "Acc");
  struct stat info {};
  ASSERT_EQ(::stat(first.GetString(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  CStringList dests;
  dests.AddTail("ARCA");
  dests.AddTail("");
  dests.AddTail("NSDQ");
  const CString destFile = CreateAcctDestFile(dests, false);
  EXPECT_EQ(std::filesystem::path(destFile.GetString()).filename().string().substr(0, 3), "Des");
  EXPECT_EQ(ReadFile(destFile), "ARCA\nNSDQ\n");
  for (const CString& file : {first, second, destFile}) std::remove(file.GetString());
}

}  // namespace
