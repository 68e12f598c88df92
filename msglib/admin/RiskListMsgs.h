#pragma once
// The risk list request (140) and reply (141): the risk rows of a station's or an account's
// accounts.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CRiskListRqstMsg : public CBaseMsg {
 public:
  CRiskListRqstMsg();
  explicit CRiskListRqstMsg(CBaseMsg* received);
  CRiskListRqstMsg(const CRiskListRqstMsg& other) = default;
  CRiskListRqstMsg& operator=(const CRiskListRqstMsg& other) = default;
  ~CRiskListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S", or Acct when Station is empty.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  CString Acct;
};

class CRiskListRplyMsg : public CBaseMsg {
 public:
  CRiskListRplyMsg();
  explicit CRiskListRplyMsg(CBaseMsg* received);
  ~CRiskListRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  // Every begin field starts a risk row, whatever kind it names.
  bool OrvDecode() override;

  CRiskItem* GetFirstRiskItem() { return OrvListFirst(RiskItems, m_pos); }
  CRiskItem* GetNextRiskItem() { return OrvListNext(RiskItems, m_pos); }
  int GetRiskItemCount() const { return static_cast<int>(RiskItems.size()); }

  CString Acct;
  std::vector<std::unique_ptr<CRiskItem>> RiskItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
