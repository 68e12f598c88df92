#pragma once
// Writes the station's UTF-16 data files: UTF-16LE with a byte-order mark and CR LF line ends.
// Lines are gathered in memory and Commit replaces the file crash-safely, so a program that
// stops half way leaves the old file whole. Nothing is written without Commit.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/String.h"

class Utf16TextWriter {
 public:
  // `path` goes through LocalFilePath; the file is not touched before Commit.
  explicit Utf16TextWriter(const char* path);

  // Text in UTF-8; each LF (or CR LF) becomes CR LF, as in a text-mode stream. A piece that is
  // not UTF-8, or a line that grows past kMaxTextLineBytes, is refused and fails the Commit too,
  // so that a file is never replaced by less than was meant.
  bool Write(std::string_view text);
  bool WriteLine(std::string_view line);

  // Replaces the file with what was written; false, with GetError(), when anything failed.
  bool Commit();
  const CString& GetError() const { return m_error; }

 private:
  bool Fail(const std::string& reason);

  std::string m_path;
  std::string m_text;  // UTF-8 with CR LF line ends
  std::size_t m_lineLength = 0;
  bool m_failed = false;
  bool m_committed = false;
  CString m_error;
};

// Writes every line, each closed by CR LF.
bool WriteUtf16TextFile(const char* path, const std::vector<CString>& lines,
                        CString* error = nullptr);
