#include "platform/profile/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " " + path + ": " + std::strerror(err);
  return false;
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

// The file a write to `path` must replace: the target of a link, else `path` itself.
std::string ReplacedPath(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return path;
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
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return Fail(error, "can't open", path, errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return Fail(error, "can't look at", path, errno);
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = path + " is not a regular file";
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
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

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no file name";
    return false;
  }
  const std::string target = ReplacedPath(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : folder;

  struct stat old;
  const bool hadFile = ::stat(target.c_str(), &old) == 0;

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    temp = prefix + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  if (!WriteAll(fd.Get(), bytes)) return abandon("can't write");
  if (hadFile) {
    // Best effort: only the superuser may hand the file back to its owner.
    if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) errno = 0;
    if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) return abandon("can't set permissions of");
  }
  if (::fsync(fd.Get()) != 0) return abandon("can't flush");
  if (fd.Close() != 0) return abandon("can't close");
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("can't replace");

  // Make the rename itself durable; the data is safe already, so a failure here is not one.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}
