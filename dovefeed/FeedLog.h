#pragma once
// Dovefeed's daily log, "Dovefeed.log" in its working folder: one "[HH:MM:SS] text" line a
// record, the first record the date the file was started (MM/DD/YY), then a rule of dashes. A
// file from another day is deleted at the start; a run past midnight goes on in the same file.
// With "Admin" on, every line is also shown, newest first, in the window's list.

#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/base/String.h"

class CFeedLog {
 public:
  static constexpr const char* kFileName = "Dovefeed.log";

  CFeedLog() = default;
  ~CFeedLog();
  CFeedLog(const CFeedLog&) = delete;
  CFeedLog& operator=(const CFeedLog&) = delete;

  // Opens the day's log in `folder`. A log that cannot be opened (or a FIFO or a folder in its
  // place) leaves the log closed: nothing is written for the rest of the run. False then.
  bool Open(const CString& folder = ".");
  bool IsOpen() const { return m_file != nullptr; }
  void Close();

  // One record; nothing while the log is closed.
  void Write(const CString& text);
  // A status record of the feed: the line is left out for the statuses 0, 1, 12 and 13.
  void WriteStatus(const CString& symbol, const CString& text, int status);
  // An extended status record, written whatever its status.
  void WriteStatusEx(const CString& symbol, const CString& text, int status, std::int32_t value1,
                     std::int32_t value2);

  // Where each line also goes when the log list is on (null: nowhere).
  void SetListSink(std::function<void(const CString&)> sink) { m_sink = std::move(sink); }

 private:
  void WriteLine(const CString& line);

  std::FILE* m_file = nullptr;
  std::function<void(const CString&)> m_sink;
};
