#include "manager/core/session/LogFile.h"

#include <string>

#include "platform/base/Time.h"
#include "platform/base/Utf.h"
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
  Close();
  const CString file = LocalFilePath(path);
  if (std::FILE* existing = std::fopen(file, "rb")) {
    std::fclose(existing);
    if (FirstRecordDate(path) != GetCurrentDateText()) std::remove(file);
  }
  m_file = std::fopen(file, "ab");
  if (!m_file) return false;
  if (std::ftell(m_file) == 0) std::fwrite("\xFF\xFE", 1, 2, m_file);
  Write(ToDateDisplay(GetCurrentDateText()));
  Write(commandLine);
  return true;
}

void CLogFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

void CLogFile::Write(const CString& text) {
  if (!m_file) return;
  const CString time = ToTimeDisplay(DateTimeToText(GetClock().Now()));
  CString record;
  if (m_label.IsEmpty()) {
    record.Format("[%s] %s", time.GetString(), text.GetString());
  } else {
    record.Format("[%s %s] %s", time.GetString(), m_label.GetString(), text.GetString());
  }
  if (m_echo) {
    std::fprintf(m_echo, "%s\n", record.GetString());
    std::fflush(m_echo);
  }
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
