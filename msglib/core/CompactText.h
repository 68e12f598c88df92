#pragma once
// CCompactText: a text member that costs one pointer while it is empty, for records that carry
// many texts of which few are ever set. It reads as a const CString& wherever one is expected
// (an empty text is a shared empty CString), compares and concatenates like one.
//
// A copy shares the text it copies: a cache of many records keeps one buffer for a text they
// all hold (a time, an exchange, a description shown as it came). A shared text never changes;
// a change through Ref() or Format() first takes a buffer of its own, so each copy reads as its
// own text. The count of holders is atomic, so copies may live and die on different threads.

#include <atomic>
#include <compare>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "platform/base/FlatHash.h"
#include "platform/base/String.h"

class CCompactText {
 public:
  CCompactText() = default;
  explicit CCompactText(const CString& text) { Assign(text.Str()); }
  explicit CCompactText(std::string_view text) { Assign(text); }
  CCompactText(const CCompactText& other) : m_rep(other.m_rep) { AddRef(m_rep); }
  CCompactText(CCompactText&& other) noexcept : m_rep(std::exchange(other.m_rep, nullptr)) {}
  CCompactText& operator=(const CCompactText& other) {
    // Already the same buffer (a record's times, each quote of the second): no count changes,
    // whose atomic operations would cost more than the rest of the assignment.
    if (this == &other || m_rep == other.m_rep) return *this;
    AddRef(other.m_rep);
    Release(std::exchange(m_rep, other.m_rep));
    return *this;
  }
  CCompactText& operator=(CCompactText&& other) noexcept {
    if (this != &other) Release(std::exchange(m_rep, std::exchange(other.m_rep, nullptr)));
    return *this;
  }
  CCompactText& operator=(const CString& text) {
    Assign(text.Str());
    return *this;
  }
  CCompactText& operator=(const char* text) {
    Assign(text ? std::string_view(text) : std::string_view());
    return *this;
  }
  // Makes each of `targets` hold this text's buffer, as an assignment would, with one count
  // change for the buffer and one for each run of targets that held the same other buffer (a
  // record's quote times, all of the same second): two atomic operations where one assignment
  // after another would take two each. A target that already holds it is left alone.
  void ShareWith(std::span<CCompactText* const> targets) const {
    std::uint32_t added = 0;
    Rep* dropped = nullptr;
    std::uint32_t droppedCount = 0;
    for (CCompactText* target : targets) {
      if (target->m_rep == m_rep) continue;
      ++added;
      if (target->m_rep != dropped) {
        Release(dropped, droppedCount);
        dropped = target->m_rep;
        droppedCount = 0;
      }
      ++droppedCount;
      target->m_rep = m_rep;
    }
    if (m_rep && added > 0) m_rep->refs.fetch_add(added, std::memory_order_relaxed);
    Release(dropped, droppedCount);
  }
  // Takes `text`, which may be this very text or a part of it. A buffer held alone keeps its
  // room; a shared one is left to its other holders.
  void Assign(std::string_view text);
  ~CCompactText() { Release(m_rep); }

  const CString& Get() const { return m_rep ? m_rep->text : EmptyText(); }
  operator const CString&() const { return Get(); }
  // The text to change in place; it takes room (a buffer of its own) even when left empty.
  CString& Ref();

  bool IsEmpty() const { return !m_rep || m_rep->text.IsEmpty(); }
  int GetLength() const { return m_rep ? m_rep->text.GetLength() : 0; }
  void Empty() { Release(std::exchange(m_rep, nullptr)); }
  // Both hold the very same buffer (two empty texts hold none).
  bool SharesWith(const CCompactText& other) const {
    return m_rep != nullptr && m_rep == other.m_rep;
  }
  // How many texts hold this one's buffer; 0 while empty.
  long UseCount() const {
    return m_rep ? static_cast<long>(m_rep->refs.load(std::memory_order_acquire)) : 0;
  }

  const char* GetString() const { return Get().GetString(); }
  const std::string& Str() const { return Get().Str(); }
  char GetAt(int index) const { return Get().GetAt(index); }
  char operator[](int index) const { return Get().GetAt(index); }
  CString Left(int count) const { return Get().Left(count); }
  CString Mid(int first) const { return Get().Mid(first); }
  CString Mid(int first, int count) const { return Get().Mid(first, count); }
  CString Right(int count) const { return Get().Right(count); }
  int Find(char ch, int start = 0) const { return Get().Find(ch, start); }
  int Find(const char* sub, int start = 0) const { return Get().Find(sub, start); }
  int ReverseFind(char ch) const { return Get().ReverseFind(ch); }
  int Compare(const char* other) const { return Get().Compare(other); }
  int CompareNoCase(const char* other) const { return Get().CompareNoCase(other); }
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    // Formatted aside first: an argument may be this very text.
    CString text;
    text.Format(format, args...);
    Assign(text.Str());
  }

  friend bool operator==(const CCompactText& a, const CCompactText& b) {
    return a.m_rep == b.m_rep || FlatSameText(a.Str(), b.Str());
  }
  friend bool operator==(const CCompactText& a, const CString& b) {
    return FlatSameText(a.Str(), b.Str());
  }
  friend bool operator==(const CCompactText& a, const char* b) { return a.Get() == b; }
  friend std::strong_ordering operator<=>(const CCompactText& a, const CCompactText& b) {
    return a.Get() <=> b.Get();
  }
  friend std::strong_ordering operator<=>(const CCompactText& a, const CString& b) {
    return a.Get() <=> b;
  }
  friend std::strong_ordering operator<=>(const CCompactText& a, const char* b) {
    return a.Get() <=> b;
  }

  friend CString operator+(const CCompactText& a, const CCompactText& b) {
    return a.Get() + b.Get();
  }
  friend CString operator+(const CCompactText& a, const CString& b) { return a.Get() + b; }
  friend CString operator+(const CString& a, const CCompactText& b) { return a + b.Get(); }
  friend CString operator+(const CCompactText& a, const char* b) { return a.Get() + b; }
  friend CString operator+(const char* a, const CCompactText& b) { return a + b.Get(); }
  friend CString operator+(const CCompactText& a, char b) { return a.Get() + b; }
  friend CString operator+(char a, const CCompactText& b) { return a + b.Get(); }

 private:
  struct Rep {
    explicit Rep(std::string_view from) : text(from) {}
    std::atomic<std::uint32_t> refs{1};
    CString text;
  };

  static const CString& EmptyText();
  static void AddRef(Rep* rep) {
    if (rep) rep->refs.fetch_add(1, std::memory_order_relaxed);
  }
  // Inline but for the rare deletion: a pushed quote's merge gives up a buffer or two.
  static void Release(Rep* rep, std::uint32_t count = 1) {
    if (rep && count > 0 && rep->refs.fetch_sub(count, std::memory_order_acq_rel) == count) {
      Destroy(rep);
    }
  }
  static void Destroy(Rep* rep);
  // Only this text holds its buffer, so the buffer may change.
  bool IsSole() const { return m_rep->refs.load(std::memory_order_acquire) == 1; }

  Rep* m_rep = nullptr;
};
