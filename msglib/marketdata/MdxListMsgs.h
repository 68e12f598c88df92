#pragma once
// The market-data list request and reply: an exchange's market status lists, asked of the
// alert service by name and returned as CMdx2Item records. The lists of other markets use the
// same classes under their own types. Both have bitmap bodies and carry no reasons.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/Mdx2Item.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CMdxListRqst2Msg : public CBaseMsg {
 public:
  // RequestFlags: the requester also takes the lists' alerts.
  static constexpr BYTE kWithAlerts = 2;
  // More names than a 16-bit count can carry cannot be asked for at once.
  static constexpr std::size_t kMaxListNames = 0xFFFF;

  CMdxListRqst2Msg();
  explicit CMdxListRqst2Msg(CBaseMsg* received);
  CMdxListRqst2Msg(const CMdxListRqst2Msg&) = default;
  CMdxListRqst2Msg& operator=(const CMdxListRqst2Msg&) = default;

  void Clear();
  // An empty Object becomes "-ALERT-". False with reasons set (the body begins where they
  // would stand) or more than kMaxListNames names.
  bool OrvEncode(CString& out) override;
  // False when the body is shorter than its mask says.
  bool OrvDecode() override;

  std::vector<CString> ListNames;
  bool OptionFlag = false;
  int Registering = 2;  // 1 registers for the lists' changes; one byte on the wire
  BYTE RequestFlags = 0;
};

class CMdxListRply2Msg : public CBaseMsg {
 public:
  CMdxListRply2Msg();
  explicit CMdxListRply2Msg(CBaseMsg* received);
  CMdxListRply2Msg(const CMdxListRply2Msg&) = delete;
  CMdxListRply2Msg& operator=(const CMdxListRply2Msg&) = delete;

  // The defaults; the items are destroyed.
  void Clear();
  // False with reasons set or a record that does not fit its two-byte length.
  bool OrvEncode(CString& out) override;
  // False when the body does not inflate or is shorter than its mask or its records say; the
  // records read before stay.
  bool OrvDecode() override;

  CString ListName;
  int Entitlement = 127;  // 127: no entitlement needed
  BYTE ReplyCode = 0;
  std::vector<std::unique_ptr<CMdx2Item>> Items;
};
