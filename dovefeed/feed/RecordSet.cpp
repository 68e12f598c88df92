/*
 * Writes record sets as one run of bytes and reads them back field by field. The writer appends a
 * head and then the value; the reader keeps its own copy of the bytes, and First and Next go
 * through ReadField, which checks that the whole value fits before making it current. The typed
 * readers then decode the current value without moving on, so it can be read repeatedly. Load must
 * come first, then First, then Next.
 */
#include "dovefeed/feed/RecordSet.h"

#include <algorithm>
#include <cstring>

namespace {

// Two bytes of id and one of kind.
constexpr std::size_t kHeadSize = 3;
constexpr std::size_t kMaxText = 0xFFFF;

// Copies the value in the machine's own byte order, so the little-endian format relies on a
// little-endian machine.
template <class T>
void Append(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// On failure neither `in` nor `value` is changed.
template <class T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof(T)) return false;
  std::memcpy(&value, in.data(), sizeof(T));
  in.remove_prefix(sizeof(T));
  return true;
}

// The text is a view into the same bytes, not a copy. On failure the length may already be taken
// from `in`.
bool TakeText(std::string_view& in, std::string_view& text) {
  std::uint16_t length = 0;
  if (!Take(in, length) || in.size() < length) return false;
  text = in.substr(0, length);
  in.remove_prefix(length);
  return true;
}

// The bytes a value of `kind` takes at the start of `in`; 0 when it does not fit.
std::size_t ValueSize(FeedFieldKind kind, std::string_view in) {
  // Working on a copy, the size is what was consumed: the list "A", "BC" takes 2 + 3 + 4 = 9
  // bytes. Even an empty text or list takes 2, so 0 can only mean failure.
  std::string_view rest = in;
  std::string_view text;
  switch (kind) {
    case FeedFieldKind::Char:
      return in.size() >= 1 ? 1 : 0;
    case FeedFieldKind::Int:
    case FeedFieldKind::Time:
      return in.size() >= 4 ? 4 : 0;
    case FeedFieldKind::Double:
      return in.size() >= 8 ? 8 : 0;
    case FeedFieldKind::Text:
      return TakeText(rest, text) ? in.size() - rest.size() : 0;
    case FeedFieldKind::TextList: {
      std::uint16_t count = 0;
      if (!Take(rest, count)) return 0;
      for (int i = 0; i < count; ++i) {
        if (!TakeText(rest, text)) return 0;
      }
      return in.size() - rest.size();
    }
  }
  return 0;
}

}  // namespace

// The value must be appended straight after, or the reader takes the next head for it.
void CFeedRecordSetWriter::Head(int id, FeedFieldKind kind) {
  Append(m_bytes, static_cast<std::uint16_t>(id));
  m_bytes += static_cast<char>(kind);
  ++m_fields;
}

void CFeedRecordSetWriter::PutText(std::string_view value) {
  value = value.substr(0, kMaxText);
  Append(m_bytes, static_cast<std::uint16_t>(value.size()));
  m_bytes.append(value);
}

void CFeedRecordSetWriter::AddChar(int id, char value) {
  Head(id, FeedFieldKind::Char);
  m_bytes += value;
}

void CFeedRecordSetWriter::AddInt(int id, std::int32_t value) {
  Head(id, FeedFieldKind::Int);
  Append(m_bytes, value);
}

void CFeedRecordSetWriter::AddTime(int id, std::int32_t value) {
  Head(id, FeedFieldKind::Time);
  Append(m_bytes, value);
}

void CFeedRecordSetWriter::AddDouble(int id, double value) {
  Head(id, FeedFieldKind::Double);
  Append(m_bytes, value);
}

void CFeedRecordSetWriter::AddText(int id, std::string_view value) {
  Head(id, FeedFieldKind::Text);
  PutText(value);
}

void CFeedRecordSetWriter::AddTextList(int id, const std::vector<std::string>& values) {
  Head(id, FeedFieldKind::TextList);
  // Cut before it is written, so the count agrees with the texts that follow.
  const std::size_t count = std::min(values.size(), kMaxText);
  Append(m_bytes, static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) PutText(values[i]);
}

bool CFeedRecordSet::Load(const BYTE* data, int size) {
  if (!data || size < 0) return false;
  m_bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  // The old view pointed into the replaced bytes. With it empty, Next fails until First has found
  // a field.
  m_next = 0;
  m_value = {};
  return true;
}

bool CFeedRecordSet::ReadField(std::size_t at) {
  // Cleared first, so after a failure the readers and Next fail too, until First or Load starts
  // over.
  m_value = {};
  if (at + kHeadSize > m_bytes.size()) return false;
  std::string_view in(m_bytes);
  in.remove_prefix(at);
  std::uint16_t id = 0;
  Take(in, id);
  const auto kind = static_cast<FeedFieldKind>(static_cast<BYTE>(in[0]));
  in.remove_prefix(1);
  // An unknown kind has no known length, so no later field could be found either.
  if (kind < FeedFieldKind::Char || kind > FeedFieldKind::TextList) return false;
  const std::size_t size = ValueSize(kind, in);
  if (size == 0) return false;
  m_id = id;
  m_kind = kind;
  m_value = in.substr(0, size);
  // A Char field at 0 puts the next one at 0 + 3 + 1 = 4.
  m_next = at + kHeadSize + size;
  return true;
}

bool CFeedRecordSet::First() { return ReadField(0); }

bool CFeedRecordSet::Next() { return !m_value.empty() && ReadField(m_next); }

bool CFeedRecordSet::ReadChar(char& value) const {
  if (m_kind != FeedFieldKind::Char || m_value.empty()) return false;
  value = m_value[0];
  return true;
}

bool CFeedRecordSet::ReadTime(std::int32_t& value) const {
  std::string_view in = m_value;
  return m_kind == FeedFieldKind::Time && Take(in, value);
}

// Refuses a Time field, although both kinds hold four bytes.
bool CFeedRecordSet::ReadInt(std::int32_t& value) const {
  std::string_view in = m_value;
  return m_kind == FeedFieldKind::Int && Take(in, value);
}

bool CFeedRecordSet::ReadDouble(double& value) const {
  std::string_view in = m_value;
  return m_kind == FeedFieldKind::Double && Take(in, value);
}

bool CFeedRecordSet::ReadText(char* buffer, int& size) const {
  std::string_view in = m_value;
  std::string_view text;
  if (m_kind != FeedFieldKind::Text || !buffer || size <= 0 || !TakeText(in, text)) return false;
  // Leaves room for the terminator: with a size of 255, a text of 300 bytes is cut to 254, and
  // `size` returns 254.
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  size = static_cast<int>(length);
  return true;
}

bool CFeedRecordSet::ReadTextList(std::vector<std::string>& list) const {
  std::string_view in = m_value;
  std::uint16_t count = 0;
  if (m_kind != FeedFieldKind::TextList || !Take(in, count)) return false;
  list.clear();
  std::string_view text;
  // ReadField has already checked the list, so it is read in full.
  for (int i = 0; i < count && TakeText(in, text); ++i) list.emplace_back(text);
  return true;
}
