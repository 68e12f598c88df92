#pragma once
// Reads the station's UTF-16 data files line by line. The file is read and checked whole when
// opened, so a broken file is reported before any of its lines is used.
//
// Accepted: UTF-16LE with or without byte-order mark, UTF-8 with or without one, and 8-bit
// text; CR LF or LF line ends. Refused with a reason: a missing file, binary data, broken
// UTF-16, UTF-16 big-endian, a line longer than kMaxTextLineBytes (64 KiB of UTF-8).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/String.h"

class Utf16TextReader {
 public:
  Utf16TextReader() = default;
  // `path` goes through LocalFilePath.
  explicit Utf16TextReader(const char* path) { Open(path); }

  bool Open(const char* path);
  bool IsOpen() const { return m_open; }
  // The next line as UTF-8, without its line end; false at the end or when not open.
  bool ReadLine(CString& line);
  // Why Open failed.
  const CString& GetError() const { return m_error; }
  void Close();

 private:
  std::string m_text;
  std::size_t m_next = 0;
  bool m_open = false;
  CString m_error;
};

// Every line of the file; false with the reason in `error` when it can't be read.
bool ReadUtf16TextFile(const char* path, std::vector<CString>& lines, CString* error = nullptr);
