#include "msglib/core/CompactText.h"

const CString& CCompactText::EmptyText() {
  static const CString empty;
  return empty;
}

CString& CCompactText::Ref() {
  if (m_rep == nullptr) {
    m_rep = new Rep(std::string_view());
  } else if (!IsSole()) {
    Rep* own = new Rep(m_rep->text.Str());
    Release(std::exchange(m_rep, own));
  }
  return m_rep->text;
}

void CCompactText::Assign(std::string_view text) {
  if (text.empty()) {
    Empty();
  } else if (m_rep && std::string_view(m_rep->text.Str()) == text) {
    // Already held: a shared buffer stays shared.
  } else if (m_rep && IsSole()) {
    // The texts that change often (times) keep their room.
    m_rep->text.Str().assign(text.data(), text.size());
  } else {
    Release(std::exchange(m_rep, new Rep(text)));
  }
}

void CCompactText::Destroy(Rep* rep) { delete rep; }
