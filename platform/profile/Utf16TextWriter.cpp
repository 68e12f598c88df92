/*
 * Gathers UTF-8 text in memory, then encodes it and replaces the file in a single Commit. A failed
 * piece sets a flag that makes later writes and the Commit return false, and the first reason is
 * the one kept.
 */
#include "platform/profile/Utf16TextWriter.h"

#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/TextCodec.h"

Utf16TextWriter::Utf16TextWriter(const char* path) : m_path(LocalFilePath(path).Str()) {}

bool Utf16TextWriter::Fail(const std::string& reason) {
  if (!m_failed) m_error = CString(m_path + ": " + reason);
  m_failed = true;
  return false;
}

bool Utf16TextWriter::Write(std::string_view text) {
  if (m_committed) return Fail("written after Commit");
  if (m_failed) return false;
  if (!IsValidUtf8(text)) return Fail("text is not valid UTF-8");
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      // The CR may have come with an earlier call: "a\r" then "\n" gives one CR LF. The length
      // test also keeps back() off an empty text.
      if (m_lineLength > 0 && m_text.back() == '\r') {
        --m_lineLength;
      } else {
        m_text += '\r';
      }
      m_text += '\n';
      m_lineLength = 0;
      continue;
    }
    if (c == '\0') return Fail("text holds a NUL character");
    // The count carries over between calls until an LF, so a line built from many pieces is still
    // limited.
    if (++m_lineLength > kMaxTextLineBytes) return Fail("a line is longer than 64 KiB");
    m_text += c;
  }
  return true;
}

bool Utf16TextWriter::WriteLine(std::string_view line) { return Write(line) && Write("\n"); }

bool Utf16TextWriter::Commit() {
  if (m_committed) return Fail("committed twice");
  if (m_failed) return false;
  if (m_path.empty()) return Fail("no file name");
  // Set before the attempt, so a failed replacement can't be retried with this writer.
  m_committed = true;
  std::string bytes;
  std::string error;
  if (!EncodeText(m_text, TextEncoding::kUtf16LeBom, bytes, &error) ||
      !ReplaceFileContents(m_path, bytes, &error)) {
    m_failed = true;
    m_error = CString(std::move(error));
    return false;
  }
  return true;
}

bool WriteUtf16TextFile(const char* path, const std::vector<CString>& lines, CString* error) {
  Utf16TextWriter writer(path);
  for (const CString& line : lines) {
    // The refused line has already marked the writer failed, so the Commit below returns false and
    // leaves the file alone.
    if (!writer.WriteLine(line)) break;
  }
  bool ok = writer.Commit();
  if (!ok && error) *error = writer.GetError();
  return ok;
}
