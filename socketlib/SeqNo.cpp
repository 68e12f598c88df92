#include "socketlib/SeqNo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/base/Numbers.h"
#include "platform/profile/FileReplace.h"

namespace {

// The file's number as "%d" reads it: blanks, a sign and digits; false when there are none.
bool ReadNumberFile(int fd, int& value) {
  char text[64];
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return false;
  std::size_t used = 0;
  long long v = OrvStrtoll(std::string_view(text, static_cast<std::size_t>(n)), 10, &used);
  if (used == 0) return false;
  value = static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  return true;
}

}  // namespace

CSeqNo& CSeqNo::operator=(const CSeqNo& other) {
  if (this != &other) {
    m_error = other.m_error;
    m_value = other.m_value;
  }
  return *this;
}

CSeqNo::~CSeqNo() { Close(); }

void CSeqNo::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CSeqNo::Open(const char* path, int startValue) {
  Close();
  m_value = startValue;
  if (!path || !*path) {
    m_error = "Cannot open file in write mode";
    return false;
  }
  // Never waits on a FIFO in the file's place; only a regular file is read or written.
  int readFd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (readFd >= 0) {
    bool ok = ReadNumberFile(readFd, m_value);
    ::close(readFd);
    if (!ok) {
      m_value = startValue;
      m_error = "File read error";
      return false;
    }
  }
  // A link is followed only within its own folder, never out to another file of the machine.
  m_fd = OpenFileToWrite(path, false);
  if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_fd < 0) {
    m_error = "Cannot open file in write mode";
    return false;
  }
  Rewrite();
  return true;
}

bool CSeqNo::Write(int value) {
  if (m_fd < 0) return false;
  std::string text = FormatC("%010d", value);
  ssize_t n = ::pwrite(m_fd, text.data(), text.size(), 0);
  if (n != static_cast<ssize_t>(text.size())) return false;
  // A shorter number after a longer one (eleven characters below -999999999) must not leave the
  // old last digit behind, or the next start would read a different number.
  if (::ftruncate(m_fd, static_cast<off_t>(text.size())) != 0) return false;
  return true;
}

int CSeqNo::operator=(int value) {
  m_value = value;
  Rewrite();
  return m_value;
}

int CSeqNo::operator++() { return *this += 1; }
int CSeqNo::operator--() { return *this -= 1; }

int CSeqNo::operator++(int) {
  int old = m_value;
  *this += 1;
  return old;
}

int CSeqNo::operator--(int) {
  int old = m_value;
  *this -= 1;
  return old;
}

int CSeqNo::operator+=(int delta) {
  // Wraps like the 32-bit counter it is, without signed overflow.
  m_value = static_cast<int>(static_cast<unsigned>(m_value) + static_cast<unsigned>(delta));
  Rewrite();
  return m_value;
}

int CSeqNo::operator-=(int delta) {
  m_value = static_cast<int>(static_cast<unsigned>(m_value) - static_cast<unsigned>(delta));
  Rewrite();
  return m_value;
}
