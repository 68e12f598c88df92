/*
 * Carries out CString's text operations on a single std::string, and CStringList's editing and
 * searching on a std::list. Int indexes and counts are brought into range before they become
 * std::size_t, where a negative number would turn into a huge one. Extracting methods return new
 * texts; editing ones change m_s in place and return the text for chaining or a number. The
 * trimming, spanning and tokenizing methods that take a set share one byte-wise membership test. A
 * list position pairs an iterator with a flag that says whether it may be dereferenced.
 */
#include "platform/base/String.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Utf.h"

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";

// Only a to z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through intact.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// strchr also matches the set's own terminating NUL, so without the '\0' test a NUL byte in the
// text would count as a member of every set. A null set has no members.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

}  // namespace

CString::CString(const char* s, int length) {
  if (s && length > 0) m_s.assign(s, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_s.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* s) {
  m_s = s ? s : "";
  return *this;
}

char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return '\0';
  return m_s[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) m_s[static_cast<std::size_t>(index)] = ch;
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_s.substr(0, static_cast<std::size_t>(count)));
}

CString CString::LeftWhole(int maxBytes) const {
  // A negative limit becomes 0 first, since as std::size_t it would be enormous and cut nothing.
  return CString(
      m_s.substr(0, Utf8PrefixLength(m_s, static_cast<std::size_t>(std::max(maxBytes, 0)))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  // Comparing with the bytes left avoids computing first + count, which could overflow for a large
  // count. Mid(3, 10) of "hello" takes min(10, 2) bytes and gives "lo".
  count = std::min(count, GetLength() - first);
  return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_s.substr(m_s.size() - static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(const char* charSet) const {
  std::size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], charSet)) ++n;
  return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* charSet) const {
  std::size_t n = 0;
  while (n < m_s.size() && !InSet(m_s[n], charSet)) ++n;
  return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  auto pos = m_s.find(ch, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const {
  // Unlike the single-character search, a start equal to the length is allowed, so an empty text
  // is found there: Find("", 3) in "abc" gives 3.
  if (!sub || start < 0 || start > GetLength()) return -1;
  auto pos = m_s.find(sub, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  auto pos = m_s.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const {
  for (std::size_t i = 0; i < m_s.size(); ++i) {
    if (InSet(m_s[i], charSet)) return static_cast<int>(i);
  }
  return -1;
}

// std::string::compare promises only the sign of its result, so it is reduced to exactly -1, 0 or
// 1.
int CString::Compare(const char* other) const { return Sign(m_s.compare(other ? other : "")); }

int CString::CompareNoCase(const char* other) const {
  if (!other) other = "";
  std::size_t i = 0;
  for (;; ++i) {
    // Past the end of this text the byte counts as 0, so a shorter text sorts before a longer one
    // it begins: "ab" against "ABC" compares 0 with 'c' and gives -1. Bytes are unsigned so that
    // those above 127 sort after ASCII.
    unsigned char a = i < m_s.size() ? static_cast<unsigned char>(AsciiLower(m_s[i])) : 0;
    unsigned char b = static_cast<unsigned char>(AsciiLower(other[i]));
    if (i >= m_s.size() || b == 0 || a != b) return Sign(static_cast<int>(a) - static_cast<int>(b));
  }
}

CString& CString::MakeUpper() {
  for (char& c : m_s) c = AsciiUpper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = AsciiLower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

// The tail goes first, which leaves fewer bytes to move when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimRight() { return TrimRight(kBlanks); }

CString& CString::TrimLeft(char target) {
  std::size_t n = 0;
  while (n < m_s.size() && m_s[n] == target) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(const char* targets) {
  std::size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], targets)) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimRight(char target) {
  while (!m_s.empty() && m_s.back() == target) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  while (!m_s.empty() && InSet(m_s.back(), targets)) m_s.pop_back();
  return *this;
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  for (char& c : m_s) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  // An empty search text would match at every position without advancing, so the loop would never
  // end.
  if (!oldText || !*oldText) return 0;
  std::string_view from(oldText);
  std::string_view to(newText ? newText : "");
  int count = 0;
  // The result is built apart and m_s is only read until the end, so either argument may point
  // into this very text.
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = m_s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out.append(to);
    // Searching resumes behind the match in the old text, so inserted text is never searched
    // again. Replacing "aa" by "b" in "aaa" matches once at 0, then copies the last "a" and gives
    // "ba".
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    out.append(m_s, pos, std::string::npos);
    m_s = std::move(out);
  }
  return count;
}

int CString::Remove(char ch) {
  auto it = std::remove(m_s.begin(), m_s.end(), ch);
  // The count must be taken before the erase, which invalidates the iterator.
  int count = static_cast<int>(m_s.end() - it);
  m_s.erase(it, m_s.end());
  return count;
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  m_s.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  index = std::clamp(index, 0, GetLength());
  if (text) m_s.insert(static_cast<std::size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    // Limits the count to the bytes behind index. A negative index was raised to 0 without
    // shortening the count, so Delete(-2, 3) removes the first three bytes.
    count = std::min(count, GetLength() - index);
    m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

CString CString::Tokenize(const char* delims, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  std::size_t from = static_cast<std::size_t>(start);
  while (from < m_s.size() && InSet(m_s[from], delims)) ++from;
  if (from >= m_s.size()) {
    start = -1;
    return CString();
  }
  std::size_t to = from;
  while (to < m_s.size() && !InSet(m_s[to], delims)) ++to;
  // Steps over the one delimiter that ended the token. For "a,,b" split at commas, the calls give
  // "a" with start 2, then "b" with start 4, and only the next call sets start to -1. The last
  // token thus comes with a start that is not negative, so a loop should end on -1.
  start = static_cast<int>(to < m_s.size() ? to + 1 : to);
  return CString(m_s.substr(from, to - from));
}

CStringList::Position CStringList::AddHead(const CString& s) {
  m_items.push_front(s);
  return Position(m_items.begin(), true);
}

CStringList::Position CStringList::AddTail(const CString& s) {
  m_items.push_back(s);
  return Position(std::prev(m_items.end()), true);
}

CString CStringList::RemoveHead() {
  if (m_items.empty()) return CString();
  CString s = std::move(m_items.front());
  m_items.pop_front();
  return s;
}

CString CStringList::RemoveTail() {
  if (m_items.empty()) return CString();
  CString s = std::move(m_items.back());
  m_items.pop_back();
  return s;
}

// Needs a valid position, as it dereferences without testing. The returned reference is to the
// entry itself and lasts until that entry is removed.
const CString& CStringList::GetNext(Position& pos) const {
  const CString& s = *pos.m_it;
  ++pos.m_it;
  pos.m_valid = pos.m_it != m_items.end();
  return s;
}

CStringList::Position CStringList::Find(const CString& s, Position after) const {
  // A position that GetNext moved past the last entry is invalid too, so searching from it starts
  // again at the head.
  auto it = after ? after.m_it : m_items.begin();
  it = std::find(it, m_items.end(), s);
  return Position(it, it != m_items.end());
}

CStringList::Position CStringList::Find(const CString& s) const { return Find(s, Position()); }

CStringList::Position CStringList::FindIndex(int index) const {
  if (index < 0 || index >= GetCount()) return Position();
  return Position(std::next(m_items.begin(), index), true);
}

void CStringList::RemoveAt(Position pos) {
  if (pos) m_items.erase(pos.m_it);
}

void CStringList::SetAt(Position pos, const CString& s) {
  // Positions hold const iterators. Erasing the empty range removes nothing but returns a writable
  // iterator to the same entry.
  if (pos) *m_items.erase(pos.m_it, pos.m_it) = s;
}

CStringList::Position CStringList::InsertBefore(Position pos, const CString& s) {
  // An invalid position means the head here, whereas InsertAfter takes it as the end.
  auto at = pos ? pos.m_it : m_items.cbegin();
  return Position(m_items.insert(at, s), true);
}

CStringList::Position CStringList::InsertAfter(Position pos, const CString& s) {
  auto at = pos ? std::next(pos.m_it) : m_items.cend();
  return Position(m_items.insert(at, s), true);
}
