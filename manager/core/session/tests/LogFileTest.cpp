// The daily log: a UTF-16 file begun afresh each day, one record a line.

#include <fstream>

#include "manager/core/session/tests/SessionTestSupport.h"
#include "utility/DateTimeText.h"

namespace {

// Opens the session's log again and again under a moved clock and changed settings, then reads the
// file back to see what was kept. Open stands for a new run of the program: it closes the log
// first, so whether to go on with the file or replace it is decided again. LogLines gives the
// decoded records, Bytes the raw file with its byte-order mark. Where a log is kept, Open itself
// writes a date record and the command line ahead of a test's own records.
class LogFile : public SessionTest {
 protected:
  void Open() {
    m_global->GetLog().Close();
    m_global->OpenLogFile();
  }
  bool Exists() const { return std::filesystem::exists(Folder() / "$OrvLog.txt"); }
  std::string Bytes() const {
    std::ifstream in(Folder() / "$OrvLog.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST_F(LogFile, ADayKeepsOneFileAndANewDayStartsAfresh) {
  m_clock.SetNow(MakeLocalTime(2026, 3, 9, 14, 2, 7));
  m_global->SetProgramArguments({"rudorar", "/Pid:TRADER1"});
  Open();
  m_global->WriteLog("first run");
  Open();
  m_global->WriteLog("second run");
  std::vector<std::string> lines = LogLines();
  // Two runs with three records each: date, command line and the test's own.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"[14:02:07] 03/09/26", "[14:02:07] rudorar /Pid:TRADER1",
                                      "[14:02:07] first run", "[14:02:07] 03/09/26",
                                      "[14:02:07] rudorar /Pid:TRADER1", "[14:02:07] second run"}));
  EXPECT_EQ(Bytes().substr(0, 2), "\xFF\xFE") << "UTF-16 with its byte-order mark, once";
  // Searched from offset 2, past the mark at the start. A further mark would mean the second run
  // had begun the file again in its middle.
  EXPECT_EQ(Bytes().find("\xFF\xFE", 2), std::string::npos);

  m_clock.SetNow(MakeLocalTime(2026, 3, 10, 8, 0, 0));
  Open();
  lines = LogLines();
  // Had the file been continued there would be eight lines; the six of the day before are gone.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[08:00:00] 03/10/26");
}

TEST_F(LogFile, AFileWithoutADateRecordIsReplaced) {
  for (const char* content : {"", "\xFF\xFE"}) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // Open looks at it.
    std::ofstream(Folder() / "$OrvLog.txt", std::ios::binary) << content;
    Open();
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    // "[14:02:07] " is 11 characters long, so the rest is the date itself.
    EXPECT_EQ(lines[0].substr(11), ToDateDisplay(GetCurrentDateText()).Str());
  }
}

TEST_F(LogFile, ThePasswordOfTheCommandLineNeverReachesTheLog) {
  m_global->SetProgramArguments(
      {"rudorar", "/Pid:TRADER1", "/Password:s3cret", "-password:s3cret", "/Label:A"});
  Open();
  const std::string text = ReadUtf16File(Folder() / "$OrvLog.txt");
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  // Both spellings of the switch are masked, and six characters become four stars, so the length
  // does not show either. The arguments around them stay as they were.
  EXPECT_NE(text.find("rudorar /Pid:TRADER1 /Password:**** -password:**** /Label:A"),
            std::string::npos);
}

TEST_F(LogFile, ALabelledInstanceMarksEveryRecordAndQuasmireKeepsNoLog) {
  m_clock.SetNow(MakeLocalTime(2026, 3, 9, 14, 2, 7));
  m_global->CmdLine.Multi = true;
  m_global->CmdLine.Label = "A";
  Open();
  m_global->WriteLog("Shutdown\n");
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "[14:02:07 A] Shutdown");
  EXPECT_EQ(lines[3], "") << "a text ending in a line break leaves an empty line";

  // Removed first, so that a file found at the end could only be a new one.
  std::filesystem::remove(Folder() / "$OrvLog.txt");
  m_global->CmdLine.Quasmire = true;
  Open();
  m_global->WriteLog("nothing");
  EXPECT_FALSE(Exists());
}

TEST_F(LogFile, TheConsoleGetsEveryRecordEvenWithoutALogFile) {
  m_clock.SetNow(MakeLocalTime(2026, 3, 9, 14, 2, 7));
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  m_global->GetLog().SetEcho(console);
  m_global->CmdLine.Quasmire = true;
  Open();
  m_global->WriteLog("No password given");
  m_global->WriteLog("Mail: \x1B]0;owned\x07");
  // Taken back before the file is closed below, so the log is not left with a closed stream.
  m_global->GetLog().SetEcho(nullptr);
  EXPECT_FALSE(Exists());
  std::rewind(console);
  char line[100] = {};
  ASSERT_NE(std::fgets(line, sizeof line, console), nullptr);
  // The first line is the test's own record: with Quasmire set, the date and command line do not
  // reach the console either.
  EXPECT_STREQ(line, "[14:02:07] No password given\n");
  ASSERT_NE(std::fgets(line, sizeof line, console), nullptr);
  EXPECT_STREQ(line, "[14:02:07] Mail: \\x1B]0;owned\\x07\n") << "a server's text, not obeyed";
  std::fclose(console);
}

TEST_F(LogFile, ALinkInTheLogsPlaceIsNotWrittenThroughOutOfTheFolder) {
  const std::filesystem::path outside =
      Folder().parent_path() / (Folder().filename().string() + "-outside");
  std::ofstream(outside, std::ios::binary) << "not the station's";
  const std::filesystem::path nowhere = outside.string() + "-missing";
  // One target exists and one does not: an ordinary open for writing would change the first and
  // create the second.
  for (const std::filesystem::path& target : {outside, nowhere}) {
    SCOPED_TRACE(target);
    // Removes the link itself and not its target, so the outside file survives the change to the
    // second link.
    std::filesystem::remove(Folder() / "$OrvLog.txt");
    std::filesystem::create_symlink(target, Folder() / "$OrvLog.txt");
    Open();
    m_global->WriteLog("a record");
    EXPECT_TRUE(std::filesystem::is_symlink(Folder() / "$OrvLog.txt"));
  }
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the station's");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  std::filesystem::remove(outside);
}
