/*
 * Loads a whole text file as UTF-8 and hands it out line by line. Open keeps the text only after
 * reading, decoding and the line length check have all passed; ReadLine then moves an offset
 * through it until the end.
 */
#include "platform/profile/Utf16TextReader.h"

#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/TextCodec.h"

bool Utf16TextReader::Open(const char* path) {
  // Reopening drops the old text first, so a failed Open leaves nothing of the previous file to
  // read.
  Close();
  const std::string localPath = LocalFilePath(path).Str();
  std::string bytes;
  std::string text;
  std::string error;
  FileStamp stamp;
  TextEncoding encoding;
  TextLines lines;
  if (localPath.empty()) {
    error = "no file name";
  } else if (!ReadFileBytes(localPath, kMaxTextFileBytes, bytes, stamp, &error)) {
    // Told by the read already, unless the file is simply not there.
    error = localPath + ": " + error;
  } else if (DecodeText(bytes, text, encoding, &error) && SplitTextLines(text, lines, &error)) {
    // The split served only as a check; its views must not be used once `text` has moved.
    m_text = std::move(text);
    m_open = true;
    return true;
  } else {
    ReportFileProblem("can't use " + localPath + ": " + error);
    error = localPath + ": " + error;
  }
  m_error = CString(std::move(error));
  return false;
}

bool Utf16TextReader::ReadLine(CString& line) {
  if (!m_open || m_next >= m_text.size()) return false;
  std::size_t newline = m_text.find('\n', m_next);
  std::size_t end = newline == std::string::npos ? m_text.size() : newline;
  std::size_t length = end - m_next;
  if (newline != std::string::npos && length > 0 && m_text[end - 1] == '\r') --length;
  line = CString(std::string(m_text, m_next, length));
  // Without a final LF this lands one past the size, which the `>=` test above takes as the end.
  m_next = end + 1;
  return true;
}

void Utf16TextReader::Close() {
  m_text.clear();
  m_next = 0;
  m_open = false;
  m_error.Empty();
}

bool ReadUtf16TextFile(const char* path, std::vector<CString>& lines, CString* error) {
  lines.clear();
  Utf16TextReader reader;
  if (!reader.Open(path)) {
    if (error) *error = reader.GetError();
    return false;
  }
  CString line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return true;
}
