/*
 * Makes the text from the packed bytes on first read.
 */
#include "msglib/core/PackedTime.h"

#include "msglib/core/BinCode.h"

void CPackedTime::MakeText() const {
  std::string& s = m_text.Str();
  // SetPairs leaves older text here, and the digits are appended.
  s.clear();
  CBinCode::AppendDigitPairs(s, m_pairs, 3);
  m_packed = false;
}
