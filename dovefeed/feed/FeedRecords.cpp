/*
 * Text handling for feed records: reading cuts a field to the bytes that arrived and cleans it,
 * writing cuts it to the room left.
 */
#include "dovefeed/feed/FeedRecords.h"

#include <algorithm>

CString CleanFeedText(std::string_view text) {
  const std::size_t end = text.find('\0');
  CString clean(text.substr(0, end));
  clean.Replace('~', ' ');
  return clean;
}

CString CFeedRecord::Text(int offset, int width) const {
  // A field that starts beyond the record's end reads as empty.
  if (offset < 0 || width <= 0 || offset >= m_size) return CString();
  const int length = std::min(width, m_size - offset);
  return CleanFeedText(std::string_view(reinterpret_cast<const char*>(m_data + offset), length));
}

void CFeedRecordWriter::Text(int offset, int width, std::string_view text) {
  if (offset < 0 || width <= 0 || static_cast<std::size_t>(offset) >= m_bytes.size()) return;
  const std::size_t room = std::min<std::size_t>(width, m_bytes.size() - offset);
  // Text that fills the whole field leaves no NUL; readers then stop at the field's width.
  std::copy_n(text.data(), std::min(room, text.size()), m_bytes.begin() + offset);
}

int CFeedRecordWriter::Append(int size) {
  const int at = static_cast<int>(m_bytes.size());
  if (size > 0) m_bytes.resize(m_bytes.size() + size, '\0');
  return at;
}
