#pragma once
// CString: UTF-8 text over std::string with the operations the station's code is written
// against. It is binary-safe (may hold NUL bytes); every index and count is clamped, never
// thrown on, so Mid past the end gives an empty text as callers expect.

#include <compare>
#include <concepts>
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/Numbers.h"

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int length);
  CString(std::string s) : m_s(std::move(s)) {}
  CString(std::string_view s) : m_s(s) {}
  CString(char ch, int repeat = 1);

  // Length in bytes.
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }

  const char* GetString() const { return m_s.c_str(); }
  operator const char*() const { return m_s.c_str(); }
  operator std::string_view() const { return m_s; }
  const std::string& Str() const { return m_s; }
  std::string& Str() { return m_s; }

  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  char operator[](std::size_t index) const { return GetAt(static_cast<int>(index)); }

  CString Left(int count) const;
  // The head of at most `maxBytes` bytes that ends at a whole character: where a text is cut to
  // fit a field, a file or a cell, no character is cut in two.
  CString LeftWhole(int maxBytes) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* charSet) const;
  CString SpanExcluding(const char* charSet) const;

  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  // Each returns the number of replacements or removals; the length after Insert and Delete.
  int Replace(char oldCh, char newCh);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  // Next token after `start` delimited by any of `delims`; leading delimiters are skipped.
  // At the end, `start` becomes -1 and the result is empty.
  CString Tokenize(const char* delims, int& start) const;

  // printf-style, always in the C locale whatever the process locale. CString and
  // std::string arguments are passed as their text.
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    m_s = FormatC(format, FormatArg(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* format, const Args&... args) {
    m_s += FormatC(format, FormatArg(args)...);
  }

  // Out of line: inlined into a caller that assigns a literal, std::string's assignment makes
  // gcc 12 warn of overlapping copies that cannot happen (-Wrestrict).
  CString& operator=(const char* s);
  CString& operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
  }
  CString& operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
  }
  CString& operator+=(const char* s) {
    if (s) m_s += s;
    return *this;
  }
  CString& operator+=(char ch) {
    m_s += ch;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char* b) {
    return CString(a.m_s + (b ? b : ""));
  }
  friend CString operator+(const char* a, const CString& b) {
    return CString(std::string(a ? a : "") + b.m_s);
  }
  friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
  friend CString operator+(char a, const CString& b) { return CString(a + b.m_s); }

  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.m_s <=> b.m_s;
  }
  friend std::strong_ordering operator<=>(const CString& a, const char* b) {
    return a.m_s <=> std::string_view(b ? b : "");
  }
  // Spelled out so that ordered containers and std::less<> never fall back to comparing the
  // addresses the implicit conversion to const char* would give.
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
  friend bool operator<(const CString& a, const char* b) {
    return std::string_view(a.m_s) < std::string_view(b ? b : "");
  }
  friend bool operator<(const char* a, const CString& b) {
    return std::string_view(a ? a : "") < std::string_view(b.m_s);
  }

 private:
  template <typename T>
  static constexpr bool kHoldsText = requires(const T& t) {
    { t.GetString() } -> std::same_as<const char*>;
  };

  template <typename T>
  static decltype(auto) FormatArg(const T& arg) {
    // The branches return different types, which the clone check does not see.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if constexpr (std::is_same_v<T, CString>) {
      return arg.GetString();
    } else if constexpr (std::is_same_v<T, std::string>) {
      return arg.c_str();
    } else if constexpr (kHoldsText<T>) {
      // Other text types that hold their text (a compact text member) are passed as it too.
      return arg.GetString();
    } else {
      static_assert(!std::is_same_v<T, std::string_view>, "string_view has no terminating NUL");
      return arg;
    }
  }

  std::string m_s;
};

template <>
struct std::hash<CString> {
  std::size_t operator()(const CString& s) const noexcept {
    return std::hash<std::string>()(s.Str());
  }
};

// Ordered list of texts with positions that stay valid while other entries come and go.
class CStringList {
 public:
  // Iteration in the station's style: pos = GetHeadPosition(); while (pos) s = GetNext(pos).
  class Position {
   public:
    Position() = default;
    explicit operator bool() const { return m_valid; }

   private:
    friend class CStringList;
    Position(std::list<CString>::const_iterator it, bool valid) : m_it(it), m_valid(valid) {}
    std::list<CString>::const_iterator m_it;
    bool m_valid = false;
  };
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_items.empty(); }

  Position AddHead(const CString& s);
  Position AddTail(const CString& s);
  void AddTail(const CStringList& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  }
  CString RemoveHead();
  CString RemoveTail();
  void RemoveAll() { m_items.clear(); }
  const CString& GetHead() const { return m_items.front(); }
  const CString& GetTail() const { return m_items.back(); }

  Position GetHeadPosition() const { return Position(m_items.begin(), !m_items.empty()); }
  const CString& GetNext(Position& pos) const;
  const CString& GetAt(const Position& pos) const { return *pos.m_it; }
  // Position of the first entry equal to `s` at or after `after` (from the head when invalid).
  Position Find(const CString& s, Position after) const;
  Position Find(const CString& s) const;
  Position FindIndex(int index) const;
  void RemoveAt(Position pos);
  void SetAt(Position pos, const CString& s);
  Position InsertBefore(Position pos, const CString& s);
  Position InsertAfter(Position pos, const CString& s);

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }

 private:
  std::list<CString> m_items;
};
