// The daily log and the command line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dovefeed/FeedLog.h"
#include "dovefeed/QxCmdLineInfo.h"
#include "platform/base/Time.h"
#include "testsupport/TempFolder.h"

namespace {

// Runs the daily log against a temporary folder while the clock stands still at 09:30:15 on 4
// March 2026, then reads the file back line by line, so every expected stamp can be written out in
// full. The clock is set for the whole process, and is put in place before a test body runs and
// taken away after it. One further test needs no folder: it parses a command line, then lets an
// environment variable replace the password that the line gave.
class FeedLog : public ::testing::Test {
 protected:
  FeedLog() {
    SetClock(&m_clock);
    EXPECT_FALSE(m_temp.Path().empty());
  }
  // This body runs before the members are destroyed, so the process clock stops pointing at
  // m_clock while m_clock still exists.
  ~FeedLog() override { SetClock(nullptr); }
  std::filesystem::path Path() const { return m_folder / CFeedLog::kFileName; }
  void WriteFile(const std::string& text) const { std::ofstream(Path()) << text; }
  std::vector<std::string> Lines() const {
    std::ifstream in(Path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ManualClock m_clock{MakeLocalTime(2026, 3, 4, 9, 30, 15)};
  CTempFolder m_temp{"dovefeed-log"};
  // Must stay declared after m_temp, because members are built in order of declaration and this
  // one reads its path.
  std::filesystem::path m_folder{m_temp.Path()};
};

}  // namespace

TEST_F(FeedLog, IsKeptOnlyForTheDayItBegan) {
  // The last two files do not begin with a whole stamp: the first line is empty, or is shorter
  // than one. Both are replaced, just like yesterday's.
  const struct {
    const char* existing;
    bool kept;
  } cases[] = {
      {"[08:00:00] 03/04/26\nold line\n", true},
      {"[08:00:00] 03/03/26\nold line\n", false},
      {"\nold line\n", false},
      {"04/26\nold line\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.existing);
    WriteFile(c.existing);
    CFeedLog log;
    ASSERT_TRUE(log.Open(m_folder.string()));
    log.Write("hello");
    log.Close();
    const std::vector<std::string> lines = Lines();
    // A kept file holds two old lines, so the new ones start at index 2 and the total is 5. A
    // replaced file starts at 0 and has 3.
    const std::size_t fresh = c.kept ? 2 : 0;
    ASSERT_EQ(lines.size(), fresh + 3);
    if (c.kept) {
      EXPECT_EQ(lines[1], "old line");
    }
    // Open itself writes two lines, the date and a rule of 60 dashes, so the text of the first
    // Write comes third.
    EXPECT_EQ(lines[fresh], "[09:30:15] 03/04/26");
    EXPECT_EQ(lines[fresh + 1], "[09:30:15] " + std::string(60, '-'));
    EXPECT_EQ(lines[fresh + 2], "[09:30:15] hello");
  }
}

TEST_F(FeedLog, WritesStatusRecordsAndCopiesEveryLineToTheList) {
  CFeedLog log;
  std::vector<CString> listed;
  // A Write before Open is dropped, not kept for later: the count of 4 below leaves no room for
  // it.
  log.Write("before it opens");
  ASSERT_TRUE(log.Open(m_folder.string()));
  // Set only after Open, so the two opening lines do not reach the list.
  log.SetListSink([&](const CString& line) { listed.push_back(line); });
  for (int status : {0, 1, 4, 12, 13}) log.WriteStatus("IBM", "text", status);
  // Status 0 is logged here, although WriteStatus drops it.
  log.WriteStatusEx("IBM", "text", 0, 5, 6);
  // The log is still open at this point, so each line must reach the file when it is written and
  // not wait for Close.
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u) << "statuses 0, 1, 12 and 13 are not logged";
  EXPECT_EQ(lines[2], "[09:30:15] DM_MESSAGE: [status=4] IBM text");
  EXPECT_EQ(lines[3], "[09:30:15] DM_MESSAGE_EX: [status=0] IBM text 5 6");
  EXPECT_EQ(listed, (std::vector<CString>{lines[2].c_str(), lines[3].c_str()}));
}

TEST_F(FeedLog, AFifoInItsPlaceLeavesTheLogClosed) {
  // Opening a FIFO for writing normally blocks until a reader comes. There is none here, so an
  // Open that waited would hang the test.
  ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
  CFeedLog log;
  EXPECT_FALSE(log.Open(m_folder.string()));
  log.Write("nowhere");
  EXPECT_FALSE(log.IsOpen());
}

TEST(FeedCommandLine, TakesItsOwnSwitchesAndLeavesTheRestToTheSharedOnes) {
  CQxCmdLineInfo info;
  // Switch names are given in mixed case and with both "/" and "-" in front. The program name in
  // the first place is counted in the size passed on.
  const char* argv[] = {"dovefeed",
                        "/quoteserverip:1.2.3.4",
                        "/QuoteServerPort:99",
                        "/Username:joe",
                        "/Password:fromline",
                        "/ServerIp:127.0.0.1",
                        "/ServerPort:5001",
                        "/Pid:feed1",
                        "-Admin"};
  ParseCommandLine(info, std::size(argv), argv);
  EXPECT_EQ(info.QuoteServerIp, "1.2.3.4");
  EXPECT_EQ(info.QuoteServerPort, 99);
  EXPECT_EQ(info.Username, "joe");
  EXPECT_EQ(info.Password.Reveal(), "fromline");
  EXPECT_EQ(info.ServerIp, "127.0.0.1");
  EXPECT_EQ(info.ServerPort, 5001);
  // The id is stored in upper case, whatever the line says.
  EXPECT_EQ(info.Pid, "FEED1");
  EXPECT_TRUE(info.Admin);

  ::setenv(kFeedPasswordVariable, "fromenv", 1);
  EXPECT_TRUE(info.TakePasswordFromEnvironment());
  EXPECT_EQ(info.Password.Reveal(), "fromenv") << "Rudorar's hand-over wins";
  EXPECT_EQ(std::getenv(kFeedPasswordVariable), nullptr) << "nothing started later inherits it";
  // The first call removed the variable, so a second one finds nothing, reports false and leaves
  // the password as it was.
  EXPECT_FALSE(info.TakePasswordFromEnvironment());
  EXPECT_EQ(info.Password.Reveal(), "fromenv");
}

// A link in the log's place, to an outside file or to nothing, is neither written through nor
// followed to make a file: nothing is logged.
TEST_F(FeedLog, ALinkInTheLogsPlaceIsNeverWrittenThrough) {
  // This path lies beside the temporary folder and not in it, so the test removes the file itself
  // at the end.
  const std::filesystem::path outside = m_folder.string() + "-outside";
  std::ofstream(outside, std::ios::binary) << "not the feed's";
  const std::filesystem::path nowhere = outside.string() + "-missing";
  for (const std::filesystem::path& target : {outside, nowhere}) {
    SCOPED_TRACE(target);
    // Removes the link and not its target. On the first pass nothing is there, which remove
    // reports without throwing.
    std::filesystem::remove(Path());
    std::filesystem::create_symlink(target, Path());
    CFeedLog log;
    EXPECT_FALSE(log.Open(m_folder.string().c_str()));
    log.Write("a record");
  }
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the feed's");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  std::filesystem::remove(outside);
}
