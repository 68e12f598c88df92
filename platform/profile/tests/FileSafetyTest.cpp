// Files that are not what they should be: a FIFO or a folder in a file's place is refused at
// once and told once, by a read and a write alike, a replacement never shows its contents to
// more users than the file it replaces, and the temporary file of a write that was killed is
// cleared away at the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile/FileReplace.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/tests/TempFolder.h"

namespace {

std::vector<std::string> g_told;

class FileSafety : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    g_told.clear();
    SetFileProblemReporter([](const char* text) { g_told.emplace_back(text); });
  }
  void TearDown() override {
    SetFileProblemReporter(nullptr);
    TempFolderTest::TearDown();
  }
  // How many lines told so far name `part`.
  static int ToldAbout(const std::string& part) {
    int n = 0;
    for (const std::string& line : g_told) n += line.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(FileSafety, AFifoOrAFolderInAFilesPlaceIsRefusedAtOnceAndToldOnce) {
  struct Reader {
    const char* name;
    std::function<bool(const char* file)> read;  // true when the read took the file
  };
  const Reader readers[] = {
      {"a settings read",
       [](const char* file) {
         // Defaults, twice: the second read is told no more.
         const bool first = GetPrivateProfileInt("S", "K", 7, file) != 7;
         const bool second = GetPrivateProfileInt("S", "K", 7, file) != 7;
         return first || second;
       }},
      {"a text file read", [](const char* file) { return Utf16TextReader(file).IsOpen(); }},
      {"a whole-file read",
       [](const char* file) {
         std::string bytes;
         FileStamp stamp;
         return ReadFileBytes(file, 1 << 20, bytes, stamp);
       }},
      // A rename over it would not write into a device, but no read could have taken it.
      {"a replacement", [](const char* file) { return ReplaceFileContents(file, "x"); }},
  };
  struct Kind {
    const char* name;
    std::function<bool(const char* file)> make;
    const char* told;
  };
  const Kind kinds[] = {
      {"FIFO", [](const char* file) { return ::mkfifo(file, 0600) == 0; },
       "it is not a regular file"},
      {"folder", [](const char* file) { return ::mkdir(file, 0700) == 0; }, "it is a folder"},
  };
  int n = 0;
  for (const Kind& kind : kinds) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " of a " + kind.name);
      const std::string file = "file" + std::to_string(++n) + ".ini";
      ASSERT_TRUE(kind.make(file.c_str()));
      // A FIFO would hold a blocking open for ever: getting here at all is the point.
      EXPECT_FALSE(reader.read(file.c_str()));
      EXPECT_EQ(ToldAbout(file + ": " + kind.told), 1);
    }
  }
}

TEST_F(FileSafety, AWriteThatCannotBeDoneIsToldNamingTheFileAndWhy) {
  ASSERT_EQ(::mkdir("Settings.ini", 0700), 0);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "Settings.ini"));
  EXPECT_EQ(ToldAbout("can't save settings in"), 1);
  EXPECT_EQ(ToldAbout("Settings.ini: it is a folder"), 2);
  const std::size_t told = g_told.size();
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "w", "Settings.ini"));
  EXPECT_EQ(g_told.size(), told);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "NoSuchFolder/Settings.ini"));
  EXPECT_EQ(ToldAbout("NoSuchFolder/Settings.ini: No such file or directory"), 1);
}

// Starts a child that replaces `file` with more bytes than it may write, so that the system
// kills it in the middle of the write (SIGXFSZ), as a crash or a kill would.
void KillMidWrite(const std::string& file, int mode) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ReplaceFileContents(file, std::string(1 << 20, 's'), nullptr, mode);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

// The temporary files in the folder, with their modes.
std::vector<std::pair<std::string, mode_t>> TemporaryFiles() {
  std::vector<std::pair<std::string, mode_t>> found;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    struct stat st;
    if (name.find(".tmp-") != std::string::npos && ::lstat(name.c_str(), &st) == 0) {
      found.emplace_back(name, st.st_mode & 07777);
    }
  }
  return found;
}

TEST_F(FileSafety, AKilledWriteLeavesACopyNoWiderThanTheFileWhichTheNextStartRemoves) {
  struct Case {
    const char* name;
    int existingMode;  // -1: no file yet
    int mode;          // asked for; -1: the file's own
    mode_t leftover;
  };
  const Case cases[] = {
      {"a private settings file", 0600, -1, 0600},
      {"a file of secrets asked for as private", 0644, 0600, 0600},
      {"a new file of secrets", -1, 0600, 0600},
  };
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "Secret.dat";
    if (c.existingMode >= 0) {
      WriteBytes(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.existingMode)), 0);
    }
    KillMidWrite(file, c.mode);
    const auto leftovers = TemporaryFiles();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].second, c.leftover);
    if (c.existingMode >= 0) {
      EXPECT_EQ(ReadBytes(file), "old");
    }

    // Ours, but of a live process (this one): kept. Another naming: kept.
    const std::string live = "." + file + ".tmp-" + std::to_string(::getpid()) + "-99";
    WriteBytes(live, "x");
    WriteBytes(".other.tmp-x", "x");
    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
    EXPECT_EQ(TemporaryFiles().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(live));
    std::filesystem::remove(live);
    std::filesystem::remove(".other.tmp-x");
    std::filesystem::remove(file);
  }
  ::umask(oldMask);
}

// A restart a moment after a kill comes while the killed run is still ending, before whoever
// started it collected it: its copy is removed all the same. So is one whose process number a
// later process took again; the copy of a live writer stays.
TEST_F(FileSafety, TheNextStartRemovesTheCopyOfARunStillEndingOrOfANumberTakenAgain) {
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ReplaceFileContents("Layout.ini", std::string(1 << 20, 's'));
    ::_exit(0);
  }
  // Not collected yet: the killed writer stays in the process table until its parent waits.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(killed), &info, WEXITED | WNOWAIT), 0);
  ASSERT_EQ(info.si_status, SIGXFSZ);
  ASSERT_EQ(TemporaryFiles().size(), 1u);
  EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
  EXPECT_TRUE(TemporaryFiles().empty());
  ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);

  const pid_t live = ::fork();
  ASSERT_GE(live, 0);
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string writing = ".Layout.ini.tmp-" + std::to_string(live) + "-0";
  const std::string older = ".Chart.ini.tmp-" + std::to_string(live) + "-1";
  WriteBytes(writing, "x");
  WriteBytes(older, "x");
  // Last written an hour before this process number's process began.
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
  EXPECT_TRUE(std::filesystem::exists(writing));
  EXPECT_FALSE(std::filesystem::exists(older));
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  std::filesystem::remove(writing);
}

}  // namespace

TEST_F(FileSafety, AWriteInPlaceFollowsALinkOnlyToAFileOfItsOwnFolder) {
  // Outside the working folder: a file of another user, as a link planted for root would aim.
  const std::filesystem::path outside =
      m_folder.parent_path() / (m_folder.filename().string() + "-outside");
  WriteBytes(outside.string(), "not the station's");
  struct Link {
    const char* to;
    const char* told;  // empty: followed
  };
  const std::string outsideFile = outside.string();
  const std::string nowhere = outside.string() + "-missing";
  const Link links[] = {{outsideFile.c_str(), "it is a link out of its folder"},
                        {nowhere.c_str(), "it is a link to nothing"},
                        {"kept.log", ""}};
  WriteBytes("kept.log", "kept ");
  for (bool append : {true, false}) {
    for (const Link& link : links) {
      SCOPED_TRACE(std::string(link.to) + (append ? " appended" : " in place"));
      ::unlink("Written.log");
      ASSERT_EQ(::symlink(link.to, "Written.log"), 0);
      std::string error;
      const int fd = OpenFileToWrite("Written.log", append, &error);
      if (*link.told) {
        EXPECT_EQ(fd, -1);
        EXPECT_NE(error.find(link.told), std::string::npos) << error;
        EXPECT_EQ(ToldAbout(link.told), 1);
        continue;
      }
      ASSERT_GE(fd, 0) << error;
      EXPECT_EQ(::write(fd, "x", 1), 1);
      ::close(fd);
    }
  }
  EXPECT_EQ(ReadBytes(outsideFile), "not the station's");
  EXPECT_FALSE(std::filesystem::exists(nowhere)) << "a link to nothing made a file outside";
  EXPECT_EQ(ReadBytes("kept.log"), "xept x") << "appended once, then written at the start";
  std::filesystem::remove(outside);
}
