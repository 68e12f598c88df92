#pragma once
// CTradeUpdateMsg: one execution (fill) of an order: how much at what price and when, which
// order (OrderRecordId is the order's RecordId), and the commission and fee terms. One class
// reads every trade-update type (20, 114, 131, 145, 147): a received message keeps its frame's
// type.
//
// The decoder reads the whole frame from its first byte, so the trade's own VezNo takes the
// routing part's value unless the body carries one. The record's flag of tag 206 is ClearFlag,
// since Clear is the method that resets the message.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class CTradeUpdateMsg : public CBaseMsg {
 public:
  CTradeUpdateMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeUpdateMsg(CBaseMsg* received);
  CTradeUpdateMsg(const CTradeUpdateMsg&) = default;
  CTradeUpdateMsg& operator=(const CTradeUpdateMsg&) = default;
  ~CTradeUpdateMsg() override = default;

  static const CFieldTable<CTradeUpdateMsg>& Fields();

  // Every field to its default; the base part is left alone.
  void Clear();
  // The object defaults to the account. False when a value cannot travel; `out` is then empty.
  bool OrvEncode(CString& out) override;
  // Reads the received frame; false without one or on a malformed field.
  bool OrvDecode(const char* unused = nullptr) override;

  char Action = 'C';  // 'C'; 'D' tells the receiver to remove the trade
  CString Station;
  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  CString ExchExecId;
  char Side = 0;
  int Qty = 0;     // executed in this trade
  int LvsQty = 0;  // of the order, still open
  CString Sym;
  double ExecPrice = 0;  // price of this execution
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  char Tif = 0;
  int TifSeconds = 0;
  CString GoodTilDate;
  CString ExecInst;
  char AcctType = 0;
  CString Dest;
  CString ExecBroker;
  CString Specialist;
  CString Contra;
  char Source = 0;
  bool PossDupe = false;
  CString OrderTime;
  CString TradeTime;
  CString UpdateTime;
  CString LogMsg;
  int LogRecordId = 0;
  int OrderRecordId = 0;  // the order's RecordId
  int RecordId = 0;       // the server's record number of the trade
  bool ClearFlag = true;  // tag 206 (Clear); sent only when false
  bool EcnFee = true;     // sent only when false
  int VezNo = 0;          // the trade's own, besides the base's routing field of the same tag
  char BillNoBill = 0;
  char Type = 0;
  char SubType = 0;
  int Flags = 0;
  int TradeFlags = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  double CommRate = 0;
  char CommType = 0;
  CString CommName;
  bool CoverPos = false;
  int CoverQty = 0;
  CString OrderCreator;
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  CString BatchId;
  CString Strategy;
  int AllocId = 0;
  CString AcctUser1;
  CString AcctUser2;
  CString AcctUser3;
  CString AcctUser4;
  CString AcctUser5;
  CString Acronym;
  int Flags2 = 0;
  CString LocateBroker;
  CString Giveup;
  CString Underlying;
  CString Maturity;  // YYYYMMDD
  double StrikePrice = 0;
  char OpenClose = 0;
  char PutCall = 0;  // 'P' put
  char CoverUncover = 0;
  CString SpreadId;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString BasketName;
  int BasketRecordId = 0;
  double SettCurrAmt = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  CString LastMkt;
};
