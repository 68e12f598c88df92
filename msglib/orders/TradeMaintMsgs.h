#pragma once
// Trade maintenance: a trade added to the order server's records ('A') or corrected ('C'), and
// the server's answer. The request's masks say which parts apply; they have defaults and rules
// of their own, unlike the order maintenance masks. The record's flag of tag 206 is ClearFlag,
// since Clear is the method.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/TradeRowFields.h"
#include "platform/base/String.h"

class CTradeMaintRqstMsg : public CBaseMsg, public CTradeRowFields, public COptionTermFields {
 public:
  CTradeMaintRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeMaintRqstMsg(CBaseMsg* received);
  CTradeMaintRqstMsg(const CTradeMaintRqstMsg&) = default;
  CTradeMaintRqstMsg& operator=(const CTradeMaintRqstMsg&) = default;
  ~CTradeMaintRqstMsg() override = default;

  static const CFieldTable<CTradeMaintRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte; FieldMask and FlagsMask read 0 when absent.
  bool OrvDecode() override;

  char Action = 0;  // 'A' add, 'C' change
  // CTradeRowFields::TermsRun
  // CTradeRowFields::HandlingRun
  double CommAmt = 0;
  // CTradeRowFields::RecordRun
  int TankIndexRecNo = 0;
  int FlagsMask = 1048575;  // which bits of Flags apply
  int Flags = 0;
  int FieldMask = 32767;  // which groups of fields apply
  double Discretion = 0;
  double PegDiff = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  CString CommName;
  bool CoverPos = false;
  int CoverQty = 0;
  CString Station;
  CString Text;
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  CString BatchId;
  CString Acronym;
  int Flags2Mask = 1;  // sent unless 0; a receiver without it keeps its own
  int Flags2 = 0;
  CString LocateBroker;
  // COptionTermFields
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  double SettCurrAmt = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
};

class CTradeMaintRplyMsg : public CBaseMsg {
 public:
  CTradeMaintRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeMaintRplyMsg(CBaseMsg* received);
  CTradeMaintRplyMsg(const CTradeMaintRplyMsg&) = default;
  CTradeMaintRplyMsg& operator=(const CTradeMaintRplyMsg&) = default;
  ~CTradeMaintRplyMsg() override = default;

  static const CFieldTable<CTradeMaintRplyMsg>& Fields();
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  char Action = 0;
  CString Acct;
  int SeqNo = 0;
  CString Date;
  int RecordId = 0;
  int TankIndexRecNo = 0;
};
