/*
 * Keeps named secrets as lines of name=hex in one private file. Load, Save and Erase each read the
 * whole file into a map first; Save and Erase then change the map and hand it to WriteAll, so
 * nothing is cached between calls. A failed read ends a change before the write, which keeps a
 * file that could not be read from being replaced by a nearly empty one. Hex keeps a line break or
 * '=' inside a value from upsetting the line format.
 */
#include "manager/admin/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"

namespace {

// More than any set of passwords; a larger file is not ours.
constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;

// Goes through unsigned char so that a byte such as 0xE9 splits into 14 and 9, giving "e9"; a
// signed char could make the index negative.
std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Undoes ToHex and takes lower-case digits only: "4f" gives 4 * 16 + 15 = 79. After a false return
// bytes may hold the part decoded so far, so the caller must drop it.
bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2) return false;
  auto nibble = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]);
    const int lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Reads errno, so it must run before any other call that may change it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

CSecretFile::CSecretFile(const char* path) : m_path(LocalFilePath(path).Str()) {}

bool CSecretFile::ReadAll(std::map<std::string, std::string>& secrets) {
  secrets.clear();
  // O_NOFOLLOW refuses a symbolic link at the path, and O_NONBLOCK keeps the open from waiting
  // when a FIFO stands there.
  const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // No file yet means no secrets, not a failure; the first Save depends on this.
    if (errno == ENOENT) return true;
    m_error = Reason("cannot open the secrets file").c_str();
    return false;
  }
  struct stat st {};
  std::string text;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            static_cast<std::size_t>(st.st_size) <= kMaxFileBytes;
  if (ok && (st.st_mode & 077)) ok = ::fchmod(fd, 0600) == 0;  // someone widened it: take it back
  if (ok) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxFileBytes) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    // Only a clean end of file leaves 0. A read error leaves -1, and passing the size limit with
    // bytes still to come leaves a positive count.
    ok = n == 0;
  }
  ::close(fd);
  if (!ok) {
    m_error = "the secrets file is not a private file of this user";
    return false;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break still counts.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    const std::size_t eq = line.find('=');
    std::string value;
    if (eq != std::string_view::npos && FromHex(line.substr(eq + 1), value)) {
      secrets[std::string(line.substr(0, eq))] = std::move(value);
    }
    start = end + 1;
  }
  return true;
}

bool CSecretFile::WriteAll(const std::map<std::string, std::string>& secrets) {
  std::string text;
  for (const auto& [name, value] : secrets) text += name + "=" + ToHex(value) + "\n";
  std::string error;
  if (!ReplaceFileContents(m_path, text, &error, 0600)) {
    m_error = CString("cannot write the secrets file: ") + error.c_str();
    return false;
  }
  return true;
}

bool CSecretFile::Load(const char* name, CString& value) {
  std::map<std::string, std::string> secrets;
  if (!ReadAll(secrets)) return false;
  auto it = secrets.find(name);
  if (it == secrets.end()) return false;
  value = CString(it->second);
  return true;
}

bool CSecretFile::Save(const char* name, const CString& value) {
  // ReadAll ends a name at the first '=' and a line at the line break, so a name with either would
  // not be found again.
  if (!name || !*name || std::strpbrk(name, "=\n")) {
    m_error = "a secret's name cannot hold '=' or a line break";
    return false;
  }
  std::map<std::string, std::string> secrets;
  if (!ReadAll(secrets)) return false;
  secrets[name] = value.Str();
  return WriteAll(secrets);
}

bool CSecretFile::Erase(const char* name) {
  std::map<std::string, std::string> secrets;
  if (!ReadAll(secrets)) return false;
  // Erasing a name that is not there succeeds and leaves the file untouched.
  if (secrets.erase(name) == 0) return true;
  return WriteAll(secrets);
}
