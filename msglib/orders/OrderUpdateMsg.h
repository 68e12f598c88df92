#pragma once
// COrderUpdateMsg: the state of one order after something happened to it (accepted, filled,
// replaced, cancelled, rejected, restated). Status says what; CumExecQty, LvsQty and
// AvgExecPrice tell the progress of the executions, each of which also arrives as a trade
// update naming this RecordId. One class reads every order-update type (19, 113, 130, 144, 146):
// a received message keeps its frame's type.
//
// The decoder reads the whole frame from its first byte, so the update's own VezNo takes the
// routing part's value unless the body carries one.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/OrderUpdateFields.h"
#include "platform/base/String.h"

class COrderUpdateMsg : public CBaseMsg, public COrderUpdateFields {
 public:
  COrderUpdateMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderUpdateMsg(CBaseMsg* received);
  COrderUpdateMsg(const COrderUpdateMsg&) = default;
  COrderUpdateMsg& operator=(const COrderUpdateMsg&) = default;
  ~COrderUpdateMsg() override = default;

  static const CFieldTable<COrderUpdateMsg>& Fields();

  // Every field to its default; the base part is left alone.
  void Clear();
  // The object defaults to the account. False when a value cannot travel; `out` is then empty.
  bool OrvEncode(CString& out) override;
  // Reads the received frame; false without one or on a malformed field.
  bool OrvDecode() override;

  char Action = 'C';  // 'C'; 'D' tells the receiver to remove the order
  CString LogMsg;
  int LogRecordId = 0;
  int VezNo = 0;  // the update's own, besides the base's routing field of the same tag
  char Type = 0;
  char SubType = 0;
  int Flags = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};
