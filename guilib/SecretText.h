#pragma once
// A password or similar secret held in memory. It has no conversion to text, so it can't slip
// into a format, a log line, a profile write or a window title by accident: whoever really needs
// the value asks for it by name with Reveal(). The bytes are wiped when the value goes.

#include <algorithm>
#include <utility>

#include "platform/base/String.h"

class CSecretText {
 public:
  CSecretText() = default;
  explicit CSecretText(CString text) : m_text(std::move(text)) {}
  CSecretText(const CSecretText&) = default;
  CSecretText& operator=(const CSecretText& other) {
    if (this != &other) {
      Wipe();
      m_text = other.m_text;
    }
    return *this;
  }
  ~CSecretText() { Wipe(); }

  bool IsEmpty() const { return m_text.IsEmpty(); }
  const CString& Reveal() const { return m_text; }
  void Set(CString text) {
    Wipe();
    m_text = std::move(text);
  }
  void Clear() { Wipe(); }

 private:
  void Wipe() {
    std::fill(m_text.Str().begin(), m_text.Str().end(), '\0');
    m_text.Empty();
  }

  CString m_text;
};

// Takes the value of the environment variable `name` into `into` (left as it was when the
// variable is unset or empty) and removes the variable. Removing it alone would leave the text
// where the program received it, readable for the whole run in /proc/<pid>/environ and by
// "ps e": that text, name and value, is overwritten first. True when the variable was set.
bool TakeSecretFromEnvironment(const char* name, CSecretText& into);
