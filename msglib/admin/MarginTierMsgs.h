#pragma once
// The margin-tier request (172) and reply (173): the margin schedules of a station's accounts.

#include <memory>
#include <vector>

#include "msglib/admin/MarginTierItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CMarginTierRqstMsg : public CBaseMsg {
 public:
  CMarginTierRqstMsg();
  explicit CMarginTierRqstMsg(CBaseMsg* received);
  CMarginTierRqstMsg(const CMarginTierRqstMsg& other) = default;
  CMarginTierRqstMsg& operator=(const CMarginTierRqstMsg& other) = default;
  ~CMarginTierRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CMarginTierRplyMsg : public CBaseMsg {
 public:
  // Compressed by default.
  CMarginTierRplyMsg();
  // Compressed as received.
  explicit CMarginTierRplyMsg(CBaseMsg* received);
  ~CMarginTierRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // Every begin field starts a tier, whatever kind it names.
  bool OrvDecode() override;

  CString Station;
  std::vector<std::unique_ptr<CMarginTierItem>> MarginTiers;
};
