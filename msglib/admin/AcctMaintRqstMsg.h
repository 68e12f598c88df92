#pragma once
// CAcctMaintRqstMsg: adds ('A'), changes ('C') or deletes ('D') one account on the server, with
// every field of the account record under the same tags, the account's routing, risk and
// margin-tier lists, and masks that say which bits of the flag words the request sets. The
// server's account updates (64) and risk updates (194) arrive in the same form and are decoded
// by this class.

#include <memory>
#include <vector>

#include "msglib/admin/AcctItem.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RoutingItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CAcctMaintRqstMsg : public CBaseMsg {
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
  bool OrvDecode(const char* text) override;

  char Action = 0;
  CString Acct;
  CString OldAcct;
  CString Description;
  CString GroupId;
  CString ClearId;
  CString ServerId;
  CString BoAcct;
  char AcctType = 0;
  char AcctClass = 0;
  char Origin = 0;
  char OatsAcctType = 0;
  int ShortSaleEnforcement = -1;
  char LiteMode = 0;
  CString CommName;
  double Rate = 0;
  char Unit = 0;
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  bool PassThru = false;
  CString OptionsCommName;
  double OptionsRate = 0;
  char OptionsUnit = 0;
  double OptionsMin = 0;
  double OptionsMax = 0;
  double OptionsAddition = 0;
  bool CarryOverPosition = false;
  double ExposureLmt = 0;
  bool HardToBorrow = false;
  CString BoGroupId;
  CString AggregateId;
  bool NoRouting = false;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;
  bool NoRisk = false;
  std::vector<std::unique_ptr<CRiskItem>> RiskItems;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int FieldMask = kAllFields;
  int Flags = 0;
  int FlagsMask = kAllFlags;
  int LongSaleEnforcement = -1;
  double NetLiq = 0;
  double MaintExcess = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  double Equity = 0;
  char Instrument = 'E';
  CString UpdateTime;
  double MaxLoss = 0;
  double MaxLossLite = 0;
  char MaxLossAction = 'N';
  double MinBal = 0;
  char MinBalAction = 'N';
  int AcctStatus = 0;
  int Flags2 = 0;
  int Flags2Mask = kAllFlags;
  CString Notes;
  int GetBuyPower = 0;
  double DayMulti = 0;
  double NightMulti = 0;
  double DayBuyPower = 0;
  double DayBuyPowerLite = 0;
  double NightBuyPower = 0;
  double NightBuyPowerLite = 0;
  int MaxOptionsPos = 0;
  double ExchSurplus = 0;
  int Flags3Mask = kAllFlags3;
  int Flags3 = 0;
  int Flags4Mask = 0;
  int Flags4 = 0;
  char LmpAction = 0;
  int LmpThreshold = 0;
  int LmpPercent = 0;
  CString BaseCurrency = "USD";
  double MinSymPrice = 0;
  double MaxSymPrice = 0;
  int MaxOpenOrders = 0;
  int MaxOpenOrdersLite = 0;
  int MaxOpenQty = 0;
  double DayFloatBp = 0;
  double NightFloatBp = 0;
  double MaxLossPct = 0;
  double MaxLossPctLite = 0;
  int MaxQty = 0;
  int MaxOptionsQty = 0;
  double MaxDollar = 0;
  double MaxOptionsDollar = 0;
  double AwayValue = 0;
  double OptionsAwayValue = 0;
  int AwayUnit = 0;
  int OptionsAwayUnit = 0;
  int MinAvgDailyVol = 0;
  CString Text;
  double SMA = 0;
  double CashAvailable = 0;
  std::vector<std::unique_ptr<CMarginTierItem>> MarginTiers;
  int UpdateFields = 0;
};
