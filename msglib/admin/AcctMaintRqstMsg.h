#pragma once
// CAcctMaintRqstMsg: adds ('A'), changes ('C') or deletes ('D') one account on the server, with
// every field of the account record under the same tags, the account's routing, risk and
// margin-tier lists, and masks that say which bits of the flag words the request sets. The
// server's account updates (64) and risk updates (194) arrive in the same form and are decoded
// by this class.

#include <memory>
#include <vector>

#include "msglib/admin/AcctFields.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RoutingItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CAcctMaintRqstMsg : public CBaseMsg, public CAcctFields {
 public:
  static constexpr int kAllFields = 536870911;  // bits 0 to 28
  static constexpr int kAllFlags = 2147483647;  // bits 0 to 30
  static constexpr int kAllFlags3 = 268435455;  // bits 0 to 27
  static constexpr int kShortSaleSetsFlag = 3;  // ShortSaleEnforcement that sets Flags bit 0
  static constexpr int kDefaultMsgVersion = 502;

  // Compressed, so that the body travels compressed, and MsgVersion 502.
  CAcctMaintRqstMsg();
  // Compressed and MsgVersion stay as received.
  explicit CAcctMaintRqstMsg(CBaseMsg* received);
  CAcctMaintRqstMsg(const CAcctMaintRqstMsg&) = delete;
  CAcctMaintRqstMsg& operator=(const CAcctMaintRqstMsg&) = delete;
  ~CAcctMaintRqstMsg() override = default;

  // Every field to its default and the three lists emptied; the base is not touched.
  void Clear();
  // An empty object name becomes "-ALLACCTS-". A ShortSaleEnforcement of 3 sets bit 0 of Flags,
  // and the change stays in the request. The five masks are always written.
  bool OrvEncode(CString& out) override;
  // FieldMask, FlagsMask and Flags2Mask read 0 unless the frame carries them; Flags3Mask and
  // Flags4Mask keep their values unless it does.
  bool OrvDecode() override;

  char Action = 0;
  CString OldAcct;
  // CAcctFields
  char Instrument = 'E';  // the request's own, besides the base's
  bool NoRouting = false;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;
  bool NoRisk = false;
  std::vector<std::unique_ptr<CRiskItem>> RiskItems;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int FieldMask = kAllFields;
  int FlagsMask = kAllFlags;
  int Flags2Mask = kAllFlags;
  int Flags3Mask = kAllFlags3;
  int Flags4Mask = 0;
  CString Text;
  std::vector<std::unique_ptr<CMarginTierItem>> MarginTiers;
  int UpdateFields = 0;
};
