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
#include "msglib/orders/TradeUpdateFields.h"
#include "platform/base/String.h"

class CTradeUpdateMsg : public CBaseMsg, public CTradeUpdateFields {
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
  bool OrvDecode() override;

  char Action = 'C';  // 'C'; 'D' tells the receiver to remove the trade
  CString LogMsg;
  int LogRecordId = 0;
  int VezNo = 0;  // the trade's own, besides the base's routing field of the same tag
  char Type = 0;
  char SubType = 0;
  int Flags = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  CString AcctUser1;
  CString AcctUser2;
  CString AcctUser3;
  CString AcctUser4;
  CString AcctUser5;
};
