/*
 * Applies order messages to the two order lists of the activity monitor. The shared base keeps the
 * entries in a linked list and indexes them by record id in m_byId; TakeIn and TakeOut change both
 * together, so every change of membership must go through them. An update for a held order
 * refreshes it in place without moving it to the front. Entries are recycled: the top list reuses
 * its oldest one, the bottom list draws on m_free.
 */
#include "manager/market/activity/AmOrders.h"

#include <utility>

#include "manager/core/services/MsgConversions.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "utility/DateTimeText.h"

namespace {

constexpr char kAmConfirmed = 'X';
constexpr char kAmDeleted = 'D';
constexpr int kAmHoldFlag = 0x4;
constexpr int kAmCancelAnywayFlag = 0x8;
constexpr int kAmHoldFlag2 = 0x20000;

}  // namespace

// --- Both lists ----------------------------------------------------------------------------------

SAmEntry* CAmOrderList::Find(int recordId) const {
  const auto it = m_byId.find(recordId);
  // The list still owns the entry. Do not keep the pointer: after removal the same object may be
  // reused for another order.
  return it == m_byId.end() ? nullptr : it->second->get();
}

void CAmOrderList::MarkAll(bool marked) {
  for (const auto& entry : m_entries) entry->marked = marked;
}

std::vector<int> CAmOrderList::MarkedIds() const {
  std::vector<int> ids;
  for (const auto& entry : m_entries) {
    if (entry->marked) ids.push_back(entry->record.RecordId);
  }
  return ids;
}

bool CAmOrderList::ApplyOrderId(const COrderIdMsg& msg) {
  SAmEntry* entry = Find(msg.RecordId);
  if (!entry) return false;
  entry->record.ExchClOrdId = msg.ExchClOrdId;
  entry->record.MsgConfirm = msg.MsgConfirm;
  entry->record.SenderPid = msg.SenderPid;
  return true;
}

void CAmOrderList::ApplyGeneralEvent(const CGeneralEventMsg& msg) {
  constexpr int kBoth =
      CGeneralEventMsg::kOrderRecordIdValid | CGeneralEventMsg::kTriggerPriceValid;
  // Both bits must be set; a price without a record id, or the reverse, is ignored.
  if ((msg.ValidFields & kBoth) != kBoth) return;
  if (SAmEntry* entry = Find(msg.OrderRecordId)) entry->record.TriggerPrice = msg.TriggerPrice;
}

void CAmOrderList::Refresh(SAmEntry& entry, const COrderUpdateMsg& update) {
  // Saved across the conversion so that OrderTime goes on matching the arrival field.
  const CString arrived = entry.record.OrderTime;
  OrderUpdateMsgToItem(&entry.record, &update);
  entry.record.OrderTime = arrived;
}

void CAmOrderList::TakeIn(std::unique_ptr<SAmEntry> entry, const COrderUpdateMsg& update,
                          OrvTime now) {
  // A reused entry may still carry the mark of its former order.
  entry->marked = false;
  OrderUpdateMsgToItem(&entry->record, &update);
  entry->arrival = now;
  entry->record.OrderTime = DateTimeToText(now);
  // Read before the move below, which leaves entry null.
  const int id = entry->record.RecordId;
  m_entries.push_front(std::move(entry));
  // The id must not be held already, or its older node would lose its index entry; both
  // ApplyUpdate methods look it up first. List iterators stay valid while other nodes come and go,
  // so they can be stored.
  m_byId[id] = m_entries.begin();
}

std::unique_ptr<SAmEntry> CAmOrderList::TakeOut(int recordId) {
  const auto it = m_byId.find(recordId);
  if (it == m_byId.end()) return nullptr;
  // Moved out first, because erasing the node would otherwise destroy the entry with it.
  std::unique_ptr<SAmEntry> entry = std::move(*it->second);
  m_entries.erase(it->second);
  m_byId.erase(it);
  return entry;
}

// --- Top list ------------------------------------------------------------------------------------

void CAmTopList::SetLimit(int limit) {
  m_limit = limit == 0 ? kDefaultLimit : limit;
  // A negative limit means unlimited, so there is nothing to trim.
  if (m_limit < 0) return;
  // A lowered limit drops the oldest orders at once.
  while (Size() > m_limit) TakeOut(m_entries.back()->record.RecordId);
}

void CAmTopList::ApplyUpdate(const COrderUpdateMsg& update, OrvTime now) {
  // Only a held order is removed by a deletion; an order not held is taken in whatever its action.
  if (SAmEntry* held = Find(update.RecordId)) {
    if (update.Action == kAmDeleted) {
      TakeOut(update.RecordId);
    } else {
      Refresh(*held, update);
    }
    return;
  }
  // Once full, the oldest entry takes the newest order; a list never reuses from nothing.
  std::unique_ptr<SAmEntry> entry;
  if (m_limit >= 0 && Size() >= m_limit && !m_entries.empty()) {
    entry = TakeOut(m_entries.back()->record.RecordId);
  } else {
    entry = std::make_unique<SAmEntry>();
  }
  TakeIn(std::move(entry), update, now);
}

// --- Bottom list ---------------------------------------------------------------------------------

void CAmBottomList::ApplyUpdate(const COrderUpdateMsg& update, OrvTime now) {
  if (update.Action == kAmDeleted) {
    Remove(update.RecordId);
    return;
  }
  if (SAmEntry* held = Find(update.RecordId)) {
    Refresh(*held, update);
    // The entry moves to m_free here, so held must not be used afterwards.
    if (held->record.MsgConfirm == kAmConfirmed) Remove(update.RecordId);
    return;
  }
  // An order first seen already confirmed never enters this list.
  if (update.MsgConfirm == kAmConfirmed) return;
  std::unique_ptr<SAmEntry> entry;
  if (!m_free.empty()) {
    entry = std::move(m_free.back());
    m_free.pop_back();
  } else {
    entry = std::make_unique<SAmEntry>();
  }
  TakeIn(std::move(entry), update, now);
}

bool CAmBottomList::ApplyOrderId(const COrderIdMsg& msg) {
  if (!CAmOrderList::ApplyOrderId(msg)) return false;
  // The base method is not virtual: a call through CAmOrderList would store the confirmation but
  // leave the order listed.
  if (msg.MsgConfirm == kAmConfirmed) Remove(msg.RecordId);
  return true;
}

void CAmBottomList::Remove(int recordId) {
  std::unique_ptr<SAmEntry> entry = TakeOut(recordId);
  if (!entry) return;
  entry->marked = false;
  m_free.push_back(std::move(entry));
}

bool CAmBottomList::IsShown(const SAmEntry& entry, const SShowRules& rules) {
  if (rules.excludedDests && rules.excludedDests->count(entry.record.Dest) != 0) return false;
  if (rules.removed && rules.removed->count(entry.record.RecordId) != 0) return false;
  // With a wait of 5, an order that arrived at 100 is hidden at 104 and shown from 105.
  return rules.now - entry.arrival >= rules.unconfirmedSec;
}

bool AmMayCancel(const COrderUpdateItem& order) {
  if (order.LvsQty <= 0) return false;
  const int flags = order.OrderFlags;
  const bool cancelAnyway = (flags & kAmCancelAnywayFlag) != 0;
  // Flags 0x4 or 0x20000 alone give false; 0xC gives true, because 0x8 overrides the hold.
  return cancelAnyway || (flags & (kAmHoldFlag | kAmHoldFlag2)) == 0;
}
