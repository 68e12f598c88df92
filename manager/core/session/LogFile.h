#pragma once
// CLogFile: Rudorar's support log "$OrvLog.txt", a UTF-16 text file in the working folder, one
// record a line: "[HH:MM:SS] text", or "[HH:MM:SS label] text" for a labelled instance. The
// file is started afresh each day: its first record is the date it was begun, and a file begun
// on another day is replaced when the log opens. Every record is on disk when Write returns.
// Records written before the log opens (a settings file that could not be read) are kept and
// written when it opens. Any thread may write.

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/base/String.h"

class CLogFile {
 public:
  static constexpr const char* kDefaultPath = ".\\$OrvLog.txt";

  CLogFile() = default;
  ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Opens `path` for appending (a file of another day, or one without a date record, is
  // deleted first) and writes the date record and `commandLine`. False, and no log, when the
  // file cannot be opened.
  bool Open(const char* path, const CString& commandLine);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  // Records carry this label after the time when it is not empty.
  void SetLabel(const CString& label) { m_label = label; }
  // One record, the current time in front; kept for the opening while the log is not open (the
  // first kMaxEarlyRecords of them), gone when it never opens.
  void Write(const CString& text);
  static constexpr std::size_t kMaxEarlyRecords = 100;
  // Every record also goes to `stream` (a console), as UTF-8; null for none.
  void SetEcho(std::FILE* stream) { m_echo = stream; }

 private:
  void WriteText(const CString& text);
  void WriteRecord(const CString& record);

  std::recursive_mutex m_mutex;
  std::vector<CString> m_early;
  std::FILE* m_file = nullptr;
  std::FILE* m_echo = nullptr;
  CString m_label;
};
