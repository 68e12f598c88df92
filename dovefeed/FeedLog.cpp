/*
 * Keeps the day's log file and writes the bridge's records to it. Open tells by the date in the
 * first line whether the file it finds is today's, deletes it if not, and then appends a date
 * record and a rule of dashes. The record methods each build a line stamped with the time and pass
 * it to WriteLine, which hands it to the sink and the file. Until an Open succeeds they write
 * nothing.
 */
#include "dovefeed/FeedLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Time.h"
#include "platform/profile/FileReplace.h"

namespace {

CString ClockText() { return CString(FormatLocalTime(GetClock().Now(), "%H:%M:%S")); }

// Nothing but a regular file (or none yet) is read or written: a FIFO would hold the start up.
bool IsRegularOrMissing(const CString& path) {
  struct stat info;
  // lstat does not follow links, so a symbolic link is refused too, as is a path that fails for a
  // reason other than not existing.
  if (::lstat(path.GetString(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

// The first line's last 8 characters, MM/DD/YY, as YYYYMMDD; empty when there are fewer.
CString StartedOn(std::FILE* file) {
  char line[512];
  if (!std::fgets(line, sizeof line, file)) return CString();
  std::size_t length = std::strcspn(line, "\r\n");
  if (length < 8) return CString();
  const char* date = line + length - 8;
  CString started;
  // "[09:30:00] 03/07/25" ends in "03/07/25": the year is at offset 6, the month at 0 and the day
  // at 3, which gives "20250307".
  started.Format("20%.2s%.2s%.2s", date + 6, date, date + 3);
  return started;
}

}  // namespace

CFeedLog::~CFeedLog() { Close(); }

void CFeedLog::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

bool CFeedLog::Open(const CString& folder) {
  Close();
  const CString path = folder + "/" + kFileName;
  if (!IsRegularOrMissing(path)) {
    std::fprintf(stderr, "%s is not a regular file: nothing is logged\n", path.GetString());
    return false;
  }
  const OrvTime now = GetClock().Now();
  if (std::FILE* old = std::fopen(path.GetString(), "r")) {
    const CString started = StartedOn(old);
    std::fclose(old);
    // An empty date never equals today's, so a file without a readable date is deleted too.
    if (started != CString(FormatLocalTime(now, "%Y%m%d"))) std::remove(path.GetString());
  }
  // The check above leaves a moment in which a link could be put in the log's place.
  const int fd = OpenFileToWrite(path.GetString(), true);
  if (fd < 0) return false;
  m_file = ::fdopen(fd, "a");
  // A failed fdopen leaves the descriptor open, so it is closed by hand; after a success fclose
  // does that.
  if (!m_file) {
    ::close(fd);
    return false;
  }
  // The date must end the first record of a new file, where StartedOn looks for it.
  Write(CString(FormatLocalTime(now, "%m/%d/%y")));
  Write(CString('-', 60));
  return true;
}

void CFeedLog::WriteLine(const CString& line) {
  if (!m_file) return;
  if (m_sink) m_sink(line);
  std::fprintf(m_file, "%s\n", line.GetString());
  std::fflush(m_file);
}

void CFeedLog::Write(const CString& text) {
  CString line;
  line.Format("[%s] %s", ClockText(), text);
  WriteLine(line);
}

void CFeedLog::WriteStatus(const CString& symbol, const CString& text, int status) {
  if (status == 0 || status == 1 || status == 12 || status == 13) return;
  CString line;
  line.Format("[%s] DM_MESSAGE: [status=%d] %s %s", ClockText(), status, symbol, text);
  WriteLine(line);
}

void CFeedLog::WriteStatusEx(const CString& symbol, const CString& text, int status,
                             std::int32_t value1, std::int32_t value2) {
  CString line;
  line.Format("[%s] DM_MESSAGE_EX: [status=%d] %s %s %d %d", ClockText(), status, symbol, text,
              value1, value2);
  WriteLine(line);
}
