/*
 * Asks the system anew on each call and keeps nothing; where the length of an answer is unknown,
 * the buffer doubles until it fits or reaches a limit of about 1 MiB.
 */
#include "platform/sys/ProcessInfo.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

CString GetHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte is held back, as a cut name may come without a terminator.
  if (::gethostname(name, sizeof(name) - 1) != 0) return CString();
  return CString(name);
}

CString GetCurrentFolder() {
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return CString();
    buffer.resize(buffer.size() * 2);
  }
  return CString(buffer.data());
}

CString GetProgramPath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return CString();
    // readlink cuts silently and adds no terminator, so only a result shorter than the buffer is
    // known to be whole.
    if (static_cast<size_t>(n) < buffer.size()) return CString(buffer.data(), static_cast<int>(n));
    if (buffer.size() > (1u << 20)) return CString();
    buffer.resize(buffer.size() * 2);
  }
}

CString GetProgramFolder() {
  CString path = GetProgramPath();
  const int slash = path.ReverseFind('/');
  if (slash < 0) return CString();
  // "/opt/x/prog" gives "/opt/x", and "/prog" gives "/".
  return slash == 0 ? CString("/") : path.Left(slash);
}

CString GetUserName() {
  const uid_t uid = ::geteuid();
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  // `found` stays null for a user without an entry.
  if (found && found->pw_name && *found->pw_name) return CString(found->pw_name);
  return CString(std::to_string(uid));
}
