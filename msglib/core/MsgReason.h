#pragma once
// CMsgReason: a stand-alone ordered set of reasons (duplicates kept), for callers that gather
// reasons apart from a message.

#include <vector>

#include "platform/base/String.h"
#include "utility/MsgEnums.h"

class CMsgReason {
 public:
  CMsgReason() = default;
  CMsgReason(const CMsgReason&) = default;
  CMsgReason& operator=(const CMsgReason&) = default;
  virtual ~CMsgReason() = default;

  void AddReason(MsgReasons reason) { m_reasons.push_back(reason); }
  // Removes the first occurrence, if any.
  void RemoveReason(MsgReasons reason);
  bool IsSet(MsgReasons reason) const;
  void RemoveAll() { m_reasons.clear(); }
  const std::vector<MsgReasons>& Reasons() const { return m_reasons; }
  // "*" and each reason's name followed by "*": a lone "*" when empty, unlike
  // CBaseMsg::GetReasonString.
  CString ToString() const;

 private:
  std::vector<MsgReasons> m_reasons;
};
