#pragma once
// Trade records: the order server's full stored row of one trade, asked for by account, date
// and record id when the trade is opened for maintenance. The record is never compressed and is
// read from the frame's first byte. The record's flag of tag 206 is ClearFlag, since Clear is
// the method.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/TradeRowFields.h"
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

class CTradeRecordRplyMsg : public CBaseMsg, public CTradeRowFields, public COptionTermFields {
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

  // CTradeRowFields::TermsRun
  CString GoodTilDate;
  // CTradeRowFields::HandlingRun
  double CommAmt = -1.0;  // -1: not known; written whatever its value
  // CTradeRowFields::RecordRun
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
