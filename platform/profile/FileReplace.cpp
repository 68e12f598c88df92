#include "platform/profile/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

namespace {

constexpr char kTempMark[] = ".tmp-";

std::atomic<FileProblemReporter> g_reporter{nullptr};
std::mutex g_toldMutex;
std::set<std::string> g_told;

// With `missingIsAnswer` a missing file is no problem to report: the caller asked whether it is
// there.
bool Fail(std::string* error, const std::string& what, const std::string& path, int err,
          bool missingIsAnswer = false) {
  const std::string text = what + " " + path + ": " + std::strerror(err);
  if (!missingIsAnswer || err != ENOENT) ReportFileProblem(text);
  if (error) *error = text;
  return false;
}

bool Refuse(std::string* error, const std::string& text) {
  ReportFileProblem(text);
  if (error) *error = text;
  return false;
}

// The process id in a temporary file's name (".name.tmp-PID-N"), or 0 when it is not one.
// Whether process `pid` may still be writing a temporary file last changed at `changedAt`. A
// process that is ending (its descriptors closing, or waiting for its parent to collect it) will
// rename nothing any more, and one that began after the file's last change holds a number taken
// again: neither is the file's writer. Without a look at the process, a live one is taken for it.
bool WriterMayLive(long pid, const timespec& changedAt) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, in brackets, may hold blanks and brackets of its own.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return true;
  std::istringstream fields(stat.substr(close + 1));
  char state = 0;
  unsigned long long field = 0, flags = 0, startTicks = 0;
  fields >> state;
  // Fields 4 to 8, then the flags (9), then 10 to 21, then the start (22).
  for (int i = 4; i <= 8; ++i) fields >> field;
  fields >> flags;
  for (int i = 10; i <= 21; ++i) fields >> field;
  fields >> startTicks;
  if (!fields) return true;
  constexpr unsigned long long kExiting = 0x4;  // the kernel's PF_EXITING
  if (state == 'Z' || state == 'X' || (flags & kExiting) != 0) return false;
  std::ifstream uptimeIn("/proc/uptime");
  double uptime = 0;
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (!(uptimeIn >> uptime) || ticks <= 0) return true;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const double started = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - uptime +
                         static_cast<double>(startTicks) / static_cast<double>(ticks);
  const double changed = static_cast<double>(changedAt.tv_sec) + changedAt.tv_nsec / 1e9;
  // A second's leeway for the clock ticks the start is counted in.
  return started <= changed + 1.0;
}

long TempFileOwner(const char* name) {
  if (name[0] != '.') return 0;
  const char* mark = std::strstr(name + 1, kTempMark);
  if (!mark || mark == name + 1) return 0;
  // The last mark: a file's own name may hold one.
  for (const char* next; (next = std::strstr(mark + 1, kTempMark)) != nullptr;) mark = next;
  const char* digits = mark + std::strlen(kTempMark);
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(digits, &end, 10);
  if (errno != 0 || end == digits || *end != '-' || pid <= 0) return 0;
  const char* counter = end + 1;
  if (*counter == 0) return 0;
  for (const char* c = counter; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
  }
  return pid;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }
  int Release() { return std::exchange(m_fd, -1); }
  // Closes now, so that a failing close can be reported.
  int Close() {
    int result = ::close(m_fd);
    m_fd = -1;
    return result;
  }

 private:
  int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The folder part of `path` ("." when it has none), as the system resolves it.
std::string RealFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return std::string();
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// The file a write to `path` must replace: `path` itself, or the target of a link in its place.
// A link in the working folder could otherwise turn a save, made as root perhaps, into a write
// over a device or over any file of the machine: it is followed only to a regular file in its own
// folder or below. Whatever is not a regular file is refused too, as no read could take it.
bool ReplacedPath(const std::string& path, std::string& target, std::string* error) {
  target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    return Fail(error, "can't look at", path, errno);
  }
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return Refuse(error, "can't replace " + path + ": it is a link to nothing");
    target = real;
    std::free(real);
    const std::string folder = RealFolderOf(path);
    const std::string inside = folder == "/" ? folder : folder + "/";
    if (folder.empty() || target.compare(0, inside.size(), inside) != 0) {
      return Refuse(error,
                    "can't replace " + path + ": it is a link out of its folder, to " + target);
    }
    if (::stat(target.c_str(), &st) != 0) return Fail(error, "can't look at", target, errno);
  }
  if (S_ISDIR(st.st_mode)) return Refuse(error, "can't replace " + path + ": it is a folder");
  if (!S_ISREG(st.st_mode)) {
    return Refuse(error, "can't replace " + path + ": it is not a regular file");
  }
  return true;
}

}  // namespace

bool GetFileStamp(const std::string& path, FileStamp& stamp, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    stamp = FileStamp{};
    if (errno == ENOENT || errno == ENOTDIR) return true;
    return Fail(error, "can't look at", path, errno);
  }
  stamp = StampOf(st);
  return true;
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   FileStamp& stamp, std::string* error) {
  bytes.clear();
  stamp = FileStamp{};
  // Without O_NONBLOCK a FIFO in the file's place would hold the open until a writer came.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) return Fail(error, "can't open", path, errno, true);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return Fail(error, "can't look at", path, errno);
  if (!S_ISREG(st.st_mode)) {
    return Refuse(error, "can't read " + path + ": " +
                             (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file"));
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    return Refuse(
        error, "can't read " + path + ": it is larger than " + std::to_string(maxBytes) + " bytes");
  }
  stamp = StampOf(st);
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // The file may have grown since fstat; keep reading up to the cap.
      if (bytes.size() >= maxBytes) break;
      bytes.resize(std::min(maxBytes, bytes.size() + 4096));
    }
    ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      bytes.clear();
      return Fail(error, "can't read", path, err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error,
                         int mode) {
  if (path.empty()) {
    if (error) *error = "no file name";
    return false;
  }
  std::string target;
  if (!ReplacedPath(path, target, error)) return false;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : folder;

  struct stat old;
  const bool hadFile = ::stat(target.c_str(), &old) == 0;
  // The copy is never readable by more users than the file it replaces, not even half written.
  const mode_t finalMode = mode >= 0 ? static_cast<mode_t>(mode & 07777)
                           : hadFile ? old.st_mode & 07777
                                     : 0666;

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    temp = prefix;
    temp += '.';
    temp += name;
    temp += kTempMark;
    temp += std::to_string(::getpid());
    temp += '-';
    temp += std::to_string(counter++);
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, finalMode);
    if (rawFd < 0 && errno != EEXIST)
      return Fail(error, "can't create a temporary file for", path, errno);
  }
  if (rawFd < 0) return Fail(error, "can't create a temporary file for", path, EEXIST);
  FileDescriptor fd(rawFd);

  auto abandon = [&](const char* what) {
    int err = errno;
    if (fd.Get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    return Fail(error, what, path, err);
  };
  if (hadFile) {
    // Best effort: only the superuser may hand the file back to its owner.
    if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) errno = 0;
  }
  // The umask may have taken bits the file had; a forced mode is kept exactly.
  if ((hadFile || mode >= 0) && ::fchmod(fd.Get(), finalMode) != 0) {
    return abandon("can't set permissions of");
  }
  if (!WriteAll(fd.Get(), bytes)) return abandon("can't write");
  if (::fsync(fd.Get()) != 0) return abandon("can't flush");
  if (fd.Close() != 0) return abandon("can't close");
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("can't replace");

  // Make the rename itself durable; the data is safe already, so a failure here is not one.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}

int OpenFileToWrite(const std::string& path, bool append, std::string* error, int mode) {
  if (path.empty()) {
    if (error) *error = "no file name";
    return -1;
  }
  std::string target;
  if (!ReplacedPath(path, target, error)) return -1;
  // O_NOFOLLOW: a link put in the checked path's place meanwhile is refused, not followed.
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | (append ? O_APPEND : 0);
  FileDescriptor fd(::open(target.c_str(), flags, static_cast<mode_t>(mode & 07777)));
  if (fd.Get() < 0) {
    if (errno == ELOOP) {
      Refuse(error, "can't write " + path + ": it is a link");
      return -1;
    }
    Fail(error, "can't open", path, errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    Fail(error, "can't look at", path, errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    Refuse(error, "can't write " + path + ": it is not a regular file");
    return -1;
  }
  return fd.Release();
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const long pid = TempFileOwner(entry->d_name);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || WriterMayLive(pid, st.st_mtim)) {
      continue;
    }
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
      ++removed;
    } else {
      ReportFileProblem("can't remove the stale temporary file " + prefix + entry->d_name + ": " +
                        std::strerror(errno));
    }
  }
  ::closedir(dir);
  return removed;
}

bool KeepCopyOfFile(const std::string& path, const std::string& copy, std::size_t maxBytes,
                    std::string* error) {
  std::string bytes;
  FileStamp stamp;
  return ReadFileBytes(path, maxBytes, bytes, stamp, error) &&
         ReplaceFileContents(copy, bytes, error);
}

void SetFileProblemReporter(FileProblemReporter reporter) { g_reporter.store(reporter); }

void ReportFileProblem(const std::string& text) {
  {
    std::lock_guard lock(g_toldMutex);
    // Bounded: a run that meets this many problems has said enough about them.
    if (g_told.size() >= 1000 || !g_told.insert(text).second) return;
  }
  if (FileProblemReporter reporter = g_reporter.load()) {
    reporter(text.c_str());
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
