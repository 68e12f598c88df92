// Files that are not what they should be: a FIFO or a folder in a file's place is refused at
// once and told once, by a read and a write alike, a replacement never shows its contents to
// more users than the file it replaces, and the temporary file of a write that was killed is
// cleared away at the next start.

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

}  // namespace
