#pragma once
// Trade records: the order server's full stored row of one trade, asked for by account, date
// and record id when the trade is opened for maintenance. The record is never compressed and is
// read from the frame's first byte. The record's flag of tag 206 is ClearFlag, since Clear is
// the method.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/OptionTermFields.h"
#include "platform/base/String.h"

class CTradeRecordRqstMsg : public CBaseMsg {
 public:
  CTradeRecordRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeRecordRqstMsg(CBaseMsg* received);
  CTradeRecordRqstMsg(const CTradeRecordRqstMsg&) = default;
  CTradeRecordRqstMsg& operator=(const CTradeRecordRqstMsg&) = default;
  ~CTradeRecordRqstMsg() override = default;

  static const CFieldTable<CTradeRecordRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  int SeqNo = 0;
  CString Date;
  int RecordId = 0;
};

class CTradeRecordRplyMsg : public CBaseMsg, public COptionTermFields {
 public:
  CTradeRecordRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeRecordRplyMsg(CBaseMsg* received);
  CTradeRecordRplyMsg(const CTradeRecordRplyMsg&) = default;
  CTradeRecordRplyMsg& operator=(const CTradeRecordRplyMsg&) = default;
  ~CTradeRecordRplyMsg() override = default;

  static const CFieldTable<CTradeRecordRplyMsg>& Fields();
  void Clear();
  // The object is whatever the sender set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExecId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  CString ExchExecId;
  char Side = 0;
  int Qty = 0;
  int LvsQty = 0;
  CString Sym;
  double ExecPrice = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString GoodTilDate;
  CString ExecInst;
  char Dif = 0;
  char AcctType = 0;
  CString Dest;
  CString ExecBroker;
  CString Giveup;
  CString Specialist;
  CString Contra;
  CString OrderTime;
  CString TradeTime;
  CString RecCreateTime;
  CString UpdateTime;
  bool Marketable = false;
  char BillNoBill = 0;
  double CommRate = 0;
  char CommType = 0;
  double CommAmt = -1.0;  // -1: not known; written whatever its value
  char Source = 0;
  bool PossDupe = false;
  int OrderRecordId = 0;
  int RecordId = 0;
  bool ClearFlag = true;  // tag 206 (Clear); sent only when false
  bool EcnFee = true;
  bool Deleted = false;
  int TradeFlags = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString CommName;
  bool CoverPos = false;
  CString Station;
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  int CoverQty = 0;
  CString BatchId;
  int AllocId = 0;
  CString Acronym;
  int Flags2 = 0;
  CString LocateBroker;
  // COptionTermFields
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
};
