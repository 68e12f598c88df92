#pragma once
// CExchMsg: the report of one event on an order as an exchange connection sees it: an
// acknowledgement, an execution, a cancel confirmation, a stop, a reject, a correction or a
// bust. What happened is the base's reason list; for a reject, ExchMsgType says what was
// rejected (StatusRejectKinds). Fields whose names begin with Old describe the order as it stood
// before a change. FormatLog gives the report's one-line log text.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/OptionTermFields.h"
#include "platform/base/String.h"

class CExchMsg : public CBaseMsg, public CAdvancedOrderFields, public COptionTermFields {
 public:
  CExchMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CExchMsg(CBaseMsg* received);
  CExchMsg(const CExchMsg&) = default;
  CExchMsg& operator=(const CExchMsg&) = default;

  static const CFieldTable<CExchMsg>& Fields();

  // Empties the reason lists and sets every member to its default.
  void Clear();
  // An empty Object becomes Acct.
  bool OrvEncode(CString& out) override;
  // Members are not reset first: a report decoded twice keeps what the second text lacks.
  bool OrvDecode() override;

  // One line for logs and lists; with `withIds`, the account and sequence numbers that
  // identify the order are added.
  CString FormatLog(bool withIds) const;

  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExecId;
  CString OrderId;
  CString OrderId2;
  CString TradeTime;
  char Side = 0;
  int ExecQty = 0;
  int Qty = 0;
  int MinQty = 0;
  int LvsQty = 0;
  int UrOutQty = 0;
  CString Sym;
  double ExecPrice = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  double GenericPrice = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString GoodTilDate;
  CString ExecInst;
  char AcctType = 0;
  char Origin = 0;
  CString Dest;
  CString RealDest;
  CString ExecBroker;
  CString Giveup;
  char Dif = 0;
  CString Specialist;
  CString Contra;
  char BillNoBill = 0;
  CString Text;
  char Source = 0;
  bool PossDupe = false;
  int ExchMsgType = 0;  // StatusRejectKinds
  bool CxlBal = false;
  int Status = 0;  // OrderStatus
  int CumExecQty = 0;
  double AvgExecPrice = 0;
  double Discretion = 0;
  double PegDiff = 0;
  int OrderRecordId = 0;
  int TradeRecordId = 0;
  CString LastMkt;
  CString LocateBroker;
  int OldSeqNo = 0;
  CString OldClOrdId;
  CString OldExecId;
  CString OldOrderTime;
  int OldQty = 0;
  double OldLmtPrice = 0;
  double OldStpPrice = 0;
  int OldPriceType = 0;  // PriceTypes
  char OldTif = 0;
  int OldTifSeconds = 0;
  CString OldGoodTilDate;
  CString OldExecInst;
  char OldAcctType = 0;
  CString OldAcct;
  double OldDiscretion = 0;
  double OldPegDiff = 0;
  int TankIndexRecNo = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int VezNo = 0;  // carried in the body, apart from the routing part's
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  int TradeFlags = 0;
  int TradeFlags2 = 0;
  bool ClearFlag = true;  // travels as tag Clear, only when false
  bool ValidLvsQty = false;
  char ListingExch = 0;
  CString BoAcct;
  CString ClearId;
  int CoverQty = 0;
  char AcctClass = 0;
  char Unit = 0;
  double Rate = 0;
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  double SecFee = 0;
  // CAdvancedOrderFields, COptionTermFields
  CString LegRefId;
  CString Station;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString ExchClOrdId;
  CString OldExchClOrdId;
  CString ExchOrderId;
  CString OldExchOrderId;
  CString ExchOrderId2;
  CString OldExchOrderId2;
  CString RiskFactor;
  int MinCrossQty = 0;
  double SpeedPrice = 0;
  double SpeedTarget = 0;
  double GetDonePrice = 0;
  char Mode = 0;
  char Scaling = 0;
  char CrossLmtPrice = 0;
  CString AcctUser1;
  CString AcctUser2;
  CString AcctUser3;
  CString AcctUser4;
  CString AcctUser5;
  double SettCurrAmt = 0;
  CString TradeUser1;
  CString TradeUser2;
  CString TradeUser3;
  CString TradeUser4;
  CString TradeUser5;
  CString OrderUser;

 private:
  CString FormatBasicInfo(bool orderForm, bool current, bool execQty) const;
  CString SymbolText() const;
  CString OrderPriceText() const;
  CString CurrencyPart() const;
  CString IdSuffix(bool withIds, int seqNo) const;
  // FormatLog's parts: the instrument, duplicate and text prefix; the line of a report the FIX
  // gateway passed on; the event's own text by its reason, with a trade's and a reject's.
  CString LogPrefix() const;
  CString FixLogText() const;
  CString EventLogText(bool withIds) const;
  CString TradeLogText(bool withIds) const;
  CString RejectLogText(bool withIds) const;
};
