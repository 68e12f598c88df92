#pragma once
// CPackedTime: a time text (HHMMSS) as a binary frame carries it, three bytes, one for each pair
// of digits, made into its text ("%02d" of each byte) only when someone reads it. A quote
// decoded on its reader's thread so stores its time as three bytes, and the text is made where
// the time is shown or filed, if it ever is. A text assigned is kept as it was given. It reads
// as a const CString& wherever one is expected and compares like one.
//
// The text of received bytes is made on the first read, through a const object: like the rest
// of a received message, a time is read by one thread at a time.

#include <string_view>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CPackedTime {
 public:
  CPackedTime() = default;
  CPackedTime(const char* text) : m_text(text) {}
  CPackedTime(const CString& text) : m_text(text) {}

  CPackedTime& operator=(const char* text) {
    m_text = text;
    m_packed = false;
    return *this;
  }
  CPackedTime& operator=(const CString& text) {
    m_text = text;
    m_packed = false;
    return *this;
  }
  // The three bytes of a frame, the first, middle and last pair of digits.
  void SetPairs(const BYTE* pairs) {
    m_pairs[0] = pairs[0];
    m_pairs[1] = pairs[1];
    m_pairs[2] = pairs[2];
    m_packed = true;
  }

  bool IsEmpty() const { return !m_packed && m_text.IsEmpty(); }
  void Empty() {
    m_text.Empty();
    m_packed = false;
  }

  const CString& Get() const {
    if (m_packed) MakeText();
    return m_text;
  }
  operator const CString&() const { return Get(); }
  const std::string& Str() const { return Get().Str(); }
  const char* GetString() const { return Get().GetString(); }
  int GetLength() const { return Get().GetLength(); }

  friend bool operator==(const CPackedTime& a, const CPackedTime& b) { return a.Get() == b.Get(); }
  friend bool operator==(const CPackedTime& a, const CString& b) { return a.Get() == b; }
  friend bool operator==(const CPackedTime& a, const char* b) { return a.Get() == b; }

 private:
  // The text of the bytes, which then stand for nothing more.
  void MakeText() const;

  mutable CString m_text;
  BYTE m_pairs[3] = {0, 0, 0};
  // The bytes hold the time and the text is not made yet.
  mutable bool m_packed = false;
};
