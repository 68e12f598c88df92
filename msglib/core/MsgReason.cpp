/*
 * Searches the reasons linearly in insertion order and joins their names between asterisks.
 */
#include "msglib/core/MsgReason.h"

#include <algorithm>

#include "utility/EnumNames.h"

void CMsgReason::RemoveReason(MsgReasons reason) {
  auto it = std::find(m_reasons.begin(), m_reasons.end(), reason);
  // Erasing end() is undefined, hence the check; a second duplicate stays set.
  if (it != m_reasons.end()) m_reasons.erase(it);
}

bool CMsgReason::IsSet(MsgReasons reason) const {
  return std::find(m_reasons.begin(), m_reasons.end(), reason) != m_reasons.end();
}

CString CMsgReason::ToString() const {
  // Reasons A and B give *A*B*.
  CString out('*');
  for (MsgReasons reason : m_reasons) {
    out += ::ToString(reason);
    out += '*';
  }
  return out;
}
