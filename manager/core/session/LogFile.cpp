#include "manager/core/session/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "utility/DateTimeText.h"

namespace {

// The date record of a log begun today, or empty when the file has none.
CString FirstRecordDate(const char* path) {
  Utf16TextReader reader(path);
  CString line;
  if (!reader.IsOpen() || !reader.ReadLine(line) || line.GetLength() < 8) return CString();
  return FromDateDisplay(line.Right(8)).Left(8);
}

// UTF-16LE of a record; bytes that are not UTF-8 (a peer's text) become '?' rather than losing
// the record.
std::string ToUtf16Bytes(const CString& text) {
  std::u16string wide;
  if (!Utf8ToUtf16(text.Str(), wide)) {
    wide.clear();
    for (char c : text.Str()) wide += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'?';
  }
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace

CLogFile::~CLogFile() { Close(); }

bool CLogFile::Open(const char* path, const CString& commandLine) {
  std::lock_guard lock(m_mutex);
  Close();
  const std::string file = LocalFilePath(path).Str();
  FileStamp stamp;
  if (GetFileStamp(file, stamp) && stamp.exists && FirstRecordDate(path) != GetCurrentDateText()) {
    // Only a log file of ours is replaced; anything else in its place is left alone and told.
    struct stat st;
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(file.c_str());
  }
  // A link in the log's place is followed only within the working folder: appending as root
  // through a planted link would write into any file of the machine.
  std::string error;
  const int fd = OpenFileToWrite(file, true, &error);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    ReportFileProblem("can't open the log: " + error);
    return false;
  }
  m_file = ::fdopen(fd, "ab");
  if (!m_file) {
    ::close(fd);
    return false;
  }
  if (st.st_size == 0) std::fwrite("\xFF\xFE", 1, 2, m_file);
  Write(ToDateDisplay(GetCurrentDateText()));
  Write(commandLine);
  std::vector<CString> early;
  early.swap(m_early);
  for (const CString& record : early) WriteRecord(record);
  return true;
}

void CLogFile::Close() {
  std::lock_guard lock(m_mutex);
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

void CLogFile::Write(const CString& text) {
  std::lock_guard lock(m_mutex);
  const CString time = ToTimeDisplay(DateTimeToText(GetClock().Now()));
  CString record;
  if (m_label.IsEmpty()) {
    record.Format("[%s] %s", time.GetString(), text.GetString());
  } else {
    record.Format("[%s %s] %s", time.GetString(), m_label.GetString(), text.GetString());
  }
  if (m_echo) {
    // Records carry servers' texts; a terminal must not take their escape sequences.
    std::fprintf(m_echo, "%s\n", PrintableText(record.Str()).c_str());
    std::fflush(m_echo);
  }
  if (!m_file) {
    if (m_early.size() < kMaxEarlyRecords) m_early.push_back(record);
    return;
  }
  WriteRecord(record);
}

void CLogFile::WriteRecord(const CString& text) {
  CString record = text;
  // Text-mode line ends, as every UTF-16 file of the station has them.
  record.Replace("\r\n", "\n");
  record.Replace("\n", "\r\n");
  WriteText(record + "\r\n");
}

void CLogFile::WriteText(const CString& text) {
  const std::string bytes = ToUtf16Bytes(text);
  std::fwrite(bytes.data(), 1, bytes.size(), m_file);
  std::fflush(m_file);
}
