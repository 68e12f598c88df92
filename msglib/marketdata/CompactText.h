#pragma once
// CCompactText: a text member that costs one pointer while it is empty, for records that carry
// many texts of which few are ever set. It reads as a const CString& wherever one is expected
// (an empty text is a shared empty CString), compares and concatenates like one, and owns its
// text: copies are deep, so a record and its copy never share a text across threads.

#include <compare>
#include <memory>
#include <utility>

#include "platform/base/String.h"

class CCompactText {
 public:
  CCompactText() = default;
  explicit CCompactText(const CString& text) { Assign(text); }
  CCompactText(const CCompactText& other) { Assign(other.Get()); }
  CCompactText(CCompactText&&) noexcept = default;
  CCompactText& operator=(const CCompactText& other) {
    if (this != &other) Assign(other.Get());
    return *this;
  }
  CCompactText& operator=(CCompactText&&) noexcept = default;
  CCompactText& operator=(const CString& text) {
    Assign(text);
    return *this;
  }
  CCompactText& operator=(const char* text) {
    if (text && *text) {
      Ref() = text;
    } else {
      m_text.reset();
    }
    return *this;
  }

  const CString& Get() const { return m_text ? *m_text : EmptyText(); }
  operator const CString&() const { return Get(); }
  // The text to change in place; it takes room even when left empty.
  CString& Ref() {
    if (!m_text) m_text = std::make_unique<CString>();
    return *m_text;
  }

  bool IsEmpty() const { return !m_text || m_text->IsEmpty(); }
  int GetLength() const { return m_text ? m_text->GetLength() : 0; }
  void Empty() { m_text.reset(); }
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
    Ref().Format(format, args...);
    if (m_text->IsEmpty()) m_text.reset();
  }

  friend bool operator==(const CCompactText& a, const CCompactText& b) {
    return a.Get() == b.Get();
  }
  friend bool operator==(const CCompactText& a, const CString& b) { return a.Get() == b; }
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
  static const CString& EmptyText();
  void Assign(const CString& text) {
    if (text.IsEmpty()) {
      m_text.reset();
    } else if (m_text) {
      *m_text = text;
    } else {
      m_text = std::make_unique<CString>(text);
    }
  }

  std::unique_ptr<CString> m_text;
};
