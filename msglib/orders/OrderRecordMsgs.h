#pragma once
// Order records: the order server's full stored row of one order, asked for by account and
// record id when the order is opened for maintenance. The record is never compressed and is
// read from the frame's first byte.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/OrderContextFields.h"
#include "msglib/orders/OrderHandlingFields.h"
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
  bool OrvDecode() override;

  CString Acct;
  int RecordId = 0;
};

class COrderRecordRplyMsg : public CBaseMsg,
                            public COrderRecordFields,
                            public COrderHandlingFields,
                            public CAdvancedOrderFields,
                            public COptionTermFields,
                            public COrderContextFields {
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
  bool OrvDecode() override;

  int ParentRecordId = 0;
  char CommType = 0;
  double CommRate = 0;
  // COrderHandlingFields::FlagRun
  CString CommName;
  CString Station;
  // COrderHandlingFields::TrailRun
  CString LocateBroker;
  // CAdvancedOrderFields, COptionTermFields
  int LegRatioQty = 0;
  // COrderContextFields
  CString BoAcct;
  double Real = 0;
  int OcoId = 0;
  CString GoodTilDate;
  CString SettlementDate;
};
