#pragma once
// CMsgConversions: one copying operation for each pair of classes the station converts between:
// the message that travels, the record the cache keeps and the maintenance request a
// supervisor sends back. Each assigns field by field (texts duplicated, numbers, letters and
// flags assigned); fields it does not name keep the destination's values; nothing happens when
// either pointer is null. The same-class copies of messages first take over the source's base
// part, its received frame included (the source no longer holds it).

#include "manager/core/services/ServiceBase.h"

class CAcctItem;
class CAcctMaintRqstMsg;
class CLogItem;
class CLogMsg;
class CLoginMsg;
class COrderLegItem;
class COrderMaintRqstMsg;
class COrderMsg;
class COrderRecordRplyMsg;
class COrderUpdateItem;
class COrderUpdateMsg;
class CPositionItem;
class CPositionMsg;
class CQuoteRplyMsg;
class CQuoteRqstMsg;
class CTradeMaintRqstMsg;
class CTradeRecordRplyMsg;
class CTradeUpdateItem;
class CTradeUpdateMsg;

// The cache's order store keeps what an order update says.
void OrderUpdateMsgToItem(COrderUpdateItem* to, const COrderUpdateMsg* from);

class CMsgConversions : public virtual CServiceBase {
 public:
  // ---- Orders, order updates and trades
  static void OrderMsgToItem(COrderUpdateItem* to, const COrderMsg* from);
  static void OrderItemToMsg(COrderMsg* to, const COrderUpdateItem* from);
  static void OrderUpdateMsgToOrderMsg(COrderMsg* to, const COrderUpdateMsg* from);
  static void OrderItemToUpdateMsg(COrderUpdateMsg* to, const COrderUpdateItem* from);
  static void TradeUpdateMsgToItem(CTradeUpdateItem* to, const CTradeUpdateMsg* from);
  // One order per leg of a multi-leg order.
  static void LegToOrderMsg(COrderMsg* to, const COrderLegItem* leg, const COrderMsg* parent);

  // ---- Same-class copies (the source's received frame moves to the copy)
  static void CopyOrderMsg(COrderMsg* to, COrderMsg* from);
  static void CopyOrderUpdateMsg(COrderUpdateMsg* to, COrderUpdateMsg* from);
  static void CopyLoginMsg(CLoginMsg* to, CLoginMsg* from);
  static void CopyQuoteRqstMsg(CQuoteRqstMsg* to, CQuoteRqstMsg* from);
  // A request for the quotes of a reply again; the request keeps its own message type.
  static void QuoteRplyToRqstMsg(CQuoteRqstMsg* to, CQuoteRplyMsg* from);
  // These copy the base part's instrument only.
  static void CopyOrderRecordRplyMsg(COrderRecordRplyMsg* to, const COrderRecordRplyMsg* from);
  static void CopyTradeRecordRplyMsg(CTradeRecordRplyMsg* to, const CTradeRecordRplyMsg* from);

  // ---- Maintenance requests: the request's own fields (action, masks, origin) are the
  // caller's to set.
  static void OrderItemToMaintRqst(COrderMaintRqstMsg* to, const COrderUpdateItem* from);
  static void OrderRecordToMaintRqst(COrderMaintRqstMsg* to, const COrderRecordRplyMsg* from);
  static void TradeItemToMaintRqst(CTradeMaintRqstMsg* to, const CTradeUpdateItem* from);
  static void TradeRecordToMaintRqst(CTradeMaintRqstMsg* to, const CTradeRecordRplyMsg* from);

  // ---- Log, account and position records
  static void LogMsgToItem(CLogItem* to, const CLogMsg* from);
  // An update that does not disable the account (no status change, or status 0) arms the
  // risk alerts of the account's holder again.
  void AcctMaintRqstToItem(CAcctItem* to, const CAcctMaintRqstMsg* from) const;
  static void PositionMsgToItem(CPositionItem* to, const CPositionMsg* from);
};
