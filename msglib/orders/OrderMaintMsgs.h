#pragma once
// Order maintenance: a corrected order record sent to the order server without a new order to a
// market, and the server's answer. The request's masks say which parts of it apply; a new
// request selects everything. A received request reads a mask it lacks as 0, not as the
// default.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/OrderRecordFields.h"
#include "platform/base/String.h"

class COrderMaintRqstMsg : public CBaseMsg, public COrderRecordFields {
 public:
  COrderMaintRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderMaintRqstMsg(CBaseMsg* received);
  COrderMaintRqstMsg(const COrderMaintRqstMsg&) = default;
  COrderMaintRqstMsg& operator=(const COrderMaintRqstMsg&) = default;
  ~COrderMaintRqstMsg() override = default;

  static const CFieldTable<COrderMaintRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account; the three masks are always written.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte; a mask it lacks reads 0.
  bool OrvDecode() override;

  char Action = 0;  // the order windows send 'C'
  char CommType = 0;
  double CommRate = 0;
  int FlagsMask = 2147483647;  // which bits of Flags apply
  int Flags = 0;
  int Flags2Mask = 2047;  // which bits of Flags2 apply
  int Flags2 = 0;
  int FieldMask = 511;  // which groups of fields apply
  double Discretion = 0;
  double PegDiff = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  CString CommName;
  CString Station;
  CString User;
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
  CString LocateBroker;
  CString OrderRcvdTime;
  CString SettlementDate;
};

class COrderMaintRplyMsg : public CBaseMsg {
 public:
  COrderMaintRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderMaintRplyMsg(CBaseMsg* received);
  COrderMaintRplyMsg(const COrderMaintRplyMsg&) = default;
  COrderMaintRplyMsg& operator=(const COrderMaintRplyMsg&) = default;
  ~COrderMaintRplyMsg() override = default;

  static const CFieldTable<COrderMaintRplyMsg>& Fields();
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  char Action = 0;
  CString Acct;
  int SeqNo = 0;
  int RecordId = 0;
  CString Text;
};
