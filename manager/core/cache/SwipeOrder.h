#pragma once
// CSwipeOrder: a parent order routed to a swipe list, which the cache works against the level 2
// books of its symbol one child at a time. Several order fields carry the parent's bookkeeping:
//   BatchId        the swipe's key (the parent's TempId), copied into every child
//   ExecBroker     the swipe list's name
//   Qty / OldQty   the quantity still to do / at the start
//   OldLvsQty      Qty before the last child ran
//   OldOrigLvsQty  children in a row that filled nothing
//   LmtPrice       offset from the inside quote; negative means no limit
//   StpPrice       the limit worked out from it, once (while PossDupe is set)
//   VezNo          the requester: the window or local program that sent the order

#include <set>

#include "msglib/orders/OrderMsg.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class CSwipeOrder : public COrderMsg {
 public:
  static constexpr int kSwipeParentFlag = 0x100000;

  explicit CSwipeOrder(const COrderMsg& parent) : COrderMsg(parent) {}

  // A child is out and its final update has not come back.
  bool Busy = false;
  // When the books were asked for; 0 until then.
  OrvTime SubscribedAt = 0;
  // The book codes the swipe asked for ("2" for the level 2 quotes).
  std::set<CString> BookSet;
};
