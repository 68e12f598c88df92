#pragma once
// Order records: the order server's full stored row of one order, asked for by account and
// record id when the order is opened for maintenance. The record is never compressed and is
// read from the frame's first byte.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/OrderRecordFields.h"
#include "platform/base/String.h"

class COrderRecordRqstMsg : public CBaseMsg {
 public:
  COrderRecordRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderRecordRqstMsg(CBaseMsg* received);
  COrderRecordRqstMsg(const COrderRecordRqstMsg&) = default;
  COrderRecordRqstMsg& operator=(const COrderRecordRqstMsg&) = default;
  ~COrderRecordRqstMsg() override = default;

  static const CFieldTable<COrderRecordRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  bool OrvDecode(const char* unused = nullptr) override;

  CString Acct;
  int RecordId = 0;
};

class COrderRecordRplyMsg : public CBaseMsg,
                            public COrderRecordFields,
                            public CAdvancedOrderFields,
                            public COptionTermFields {
 public:
  COrderRecordRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderRecordRplyMsg(CBaseMsg* received);
  COrderRecordRplyMsg(const COrderRecordRplyMsg&) = default;
  COrderRecordRplyMsg& operator=(const COrderRecordRplyMsg&) = default;
  ~COrderRecordRplyMsg() override = default;

  static const CFieldTable<COrderRecordRplyMsg>& Fields();
  void Clear();
  // The object is whatever the sender set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode(const char* unused = nullptr) override;

  int ParentRecordId = 0;
  char CommType = 0;
  double CommRate = 0;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString CommName;
  CString Station;
  CString BatchId;
  int AllocId = 0;
  CString User;
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
  CString LocateBroker;
  // CAdvancedOrderFields, COptionTermFields
  int LegRatioQty = 0;
  CString SpreadId;
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString BasketName;
  int BasketRecordId = 0;
  double LastPrice = 0;
  double BidPrice = 0;
  double AskPrice = 0;
  CString RiskFactor;
  int MinCrossQty = 0;
  double SpeedPrice = 0;
  double SpeedTarget = 0;
  double GetDonePrice = 0;
  char Mode = 0;
  char Scaling = 0;
  char CrossLmtPrice = 0;
  CString BoAcct;
  double Real = 0;
  int OcoId = 0;
  CString GoodTilDate;
  CString SettlementDate;
};
