/*
 * Creates a file under a random name and either writes all bytes or removes it again; `path` is
 * cleared first and set only on full success.
 */
#include "platform/sys/PrivateFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

bool WritePrivateFile(const std::string& folder, const std::string& prefix,
                      const std::string& suffix, std::string_view bytes, std::string& path,
                      std::string* error) {
  path.clear();
  std::string pattern = folder.empty() ? "." : folder;
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX" + suffix;
  // mkstemps replaces the X's in place, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps picks the random part, creates the file exclusively with mode 0600 and opens it.
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    if (error) *error = "can't create a file in " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // close counts too, since it can be the first to report a failed write. After a short write it
  // is skipped here and done below; a descriptor whose close failed isn't closed again.
  const bool ok = written == bytes.size() && ::close(fd) == 0;
  if (!ok) {
    if (error) *error = std::string("can't write ") + name.data() + ": " + std::strerror(errno);
    if (written != bytes.size()) ::close(fd);
    ::unlink(name.data());
    return false;
  }
  path = name.data();
  return true;
}
