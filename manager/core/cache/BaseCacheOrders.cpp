// The order store of the cache: order lists and updates, the orders being sent, the look-ups of
// the order checks and the list requests.

#include <climits>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderSides.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/base/FlatHash.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kStatusNew = 13;
constexpr int kStatusStatused = 17;
// OrderFlags2: a complex (multi-leg) order, and one leg of such an order.
constexpr int kComplexOrderFlag = 0x08;
constexpr int kBaseCacheOrdersComplexLegFlag = 0x10;
// The venue whose orders the 30-second rule refers to.
constexpr UINT kThirtySecondRuleVenue = 2980;

bool IsComplexOptionOrder(const COrderUpdateItem& order) {
  return order.Instrument == 'O' && (order.OrderFlags2 & kComplexOrderFlag) != 0;
}

}  // namespace

COrderStore* CBaseCache::GetOrderStore(char instrument) {
  int i = ClassIndex<kOrderClasses>(instrument);
  return i < 0 ? nullptr : m_orderStores[i].get();
}

const COrderStore* CBaseCache::GetOrderStore(char instrument) const {
  return const_cast<CBaseCache*>(this)->GetOrderStore(instrument);
}

CBaseCache::ListState* CBaseCache::GetOrderListState(char instrument) {
  int i = ClassIndex<kOrderClasses>(instrument);
  return i < 0 ? nullptr : &m_orderLists[i];
}

void CBaseCache::MoveToDeletedOrders(COrderStore::Slot slot) {
  if (slot.order) m_deletedOrders.push_back(std::move(slot));
}

// A listed order replaces the stored one in place: windows keep their pointer, nothing is
// counted twice and nothing is left behind.
void CBaseCache::StoreListedOrder(COrderStore& store, const COrderUpdateItem& item) {
  COrderUpdateItem* order =
      item.RecordId > 0 ? store.FindNumbered(item.RecordId) : store.FindPending(item.TempId);
  if (order) {
    void* companion = order->HolderData;
    *order = item;
    order->HolderData = companion;
    store.UpdateOpen(order);
  } else {
    COrderStore::Slot slot = COrderStore::NewSlot();
    void* companion = slot.order->HolderData;
    *slot.order = item;
    slot.order->HolderData = companion;
    order = slot.order.get();
    MoveToDeletedOrders(store.File(std::move(slot)));
  }
  if (IsComplexOptionOrder(*order)) m_spreadSymbols[order->SpreadId] = order->Sym;
}

int CBaseCache::AddOrderList(COrderListRplyMsg* reply) {
  if (reply == nullptr) return 0;
  COrderStore* store = GetOrderStore(reply->Instrument);
  if (store == nullptr) return 0;
  for (const auto& item : reply->Items()) StoreListedOrder(*store, *item);
  return reply->LastRecordId();
}

void CBaseCache::MergeOrderUpdate(COrderUpdateItem& order, const COrderUpdateMsg& msg,
                                  char instrument, bool stored) const {
  const int status = order.Status;
  if (m_host) m_host->OrderUpdateMsgToItem(order, msg);
  if (stored && order.Status == kStatusStatused) order.Status = status;
  // The record is filed by the update's numbers, whatever the conversion left in it.
  order.Instrument = instrument;
  if (msg.RecordId > 0) order.RecordId = msg.RecordId;
  if (order.TempId.IsEmpty()) order.TempId = msg.TempId;
}

COrderUpdateItem* CBaseCache::UpdateOrder(COrderUpdateMsg* msg, char instrument) {
  COrderStore* store = GetOrderStore(instrument);
  if (msg == nullptr || store == nullptr) return nullptr;

  // The usual update, of a numbered order with nothing pending under the update's temporary id,
  // is merged where the record is: taking it out and filing it again would leave it the same.
  const bool nothingPending = msg->TempId.IsEmpty() ? store->GetPendingCount() == 0
                                                    : store->FindPending(msg->TempId) == nullptr;
  if (msg->Action != 'D' && msg->RecordId > 0 && nothingPending) {
    if (COrderUpdateItem* order = store->FindNumbered(msg->RecordId)) {
      // An update that names the record's account and symbol and leaves them so keeps the
      // record where the open orders of both have it.
      // Compared a word at a time: four calls of memcmp cost more than the texts.
      const FlatEqual<CString> same;
      const bool named = same(order->Acct, msg->Acct) && same(order->Sym, msg->Sym);
      MergeOrderUpdate(*order, *msg, instrument, true);
      store->UpdateOpen(order, named && same(order->Acct, msg->Acct) && same(order->Sym, msg->Sym));
      if (IsComplexOptionOrder(*order)) m_spreadSymbols[order->SpreadId] = order->Sym;
      return order;
    }
  }

  COrderStore::Slot slot = store->TakePending(msg->TempId);
  if (slot.order) {
    // The first update of an order being sent: it moves to its record id. Should the server's
    // list have brought the numbered record first, that record stays (windows may hold it)
    // and the pending one retires.
    if (msg->RecordId > 0 && store->FindNumbered(msg->RecordId)) {
      MoveToDeletedOrders(std::move(slot));
      slot = store->TakeNumbered(msg->RecordId);
    }
  } else if (msg->RecordId > 0) {
    slot = store->TakeNumbered(msg->RecordId);
  }

  if (slot.order && msg->Action == 'D') {
    COrderUpdateItem* deleted = slot.order.get();
    MoveToDeletedOrders(std::move(slot));
    if (IsComplexOptionOrder(*deleted)) m_spreadSymbols[deleted->SpreadId] = deleted->Sym;
    return deleted;
  }
  const bool stored = slot.order != nullptr;
  if (!stored) slot = COrderStore::NewSlot();
  MergeOrderUpdate(*slot.order, *msg, instrument, stored);
  COrderUpdateItem* order = slot.order.get();
  MoveToDeletedOrders(store->File(std::move(slot)));
  if (IsComplexOptionOrder(*order)) m_spreadSymbols[order->SpreadId] = order->Sym;
  return order;
}

void CBaseCache::PrefetchOrder(char instrument, int recordId, int step) const {
  const int i = ClassIndex<kOrderClasses>(instrument);
  if (i >= 0 && recordId > 0) m_orderStores[i]->PrefetchNumbered(recordId, step);
}

char CBaseCache::OrderUpdateClass(MsgTypes type) {
  switch (type) {
    case MsgTypes::OrderUpdateMsg:
      return 'E';
    case MsgTypes::FuturesOrderUpdateMsg:
      return 'F';
    case MsgTypes::OptionsOrderUpdateMsg:
      return 'O';
    case MsgTypes::ForexOrderUpdateMsg:
      return 'X';
    case MsgTypes::BulletOrderUpdateMsg:
      return 'B';
    default:
      return 0;
  }
}

COrderUpdateItem* CBaseCache::AddPendingOrder(COrderMsg* order) {
  COrderStore* store = order ? GetOrderStore(order->Instrument) : nullptr;
  if (store == nullptr || order->TempId.IsEmpty()) return nullptr;
  COrderStore::Slot slot = store->TakePending(order->TempId);
  if (!slot.order) slot = COrderStore::NewSlot();
  COrderUpdateItem* record = slot.order.get();
  if (m_host) m_host->OrderMsgToItem(*record, *order);
  record->Instrument = order->Instrument;
  record->TempId = order->TempId;
  // Not numbered yet, whatever the order carried: it lives under its temporary id.
  record->RecordId = 0;
  record->OrderTime = DateTimeToText(m_host ? m_host->GetServerTime() : GetClock().Now());
  record->LvsQty = order->Qty;
  record->Status = kStatusNew;
  MoveToDeletedOrders(store->File(std::move(slot)));
  return record;
}

void CBaseCache::RemovePendingOrder(COrderMsg* order) {
  COrderStore* store = order ? GetOrderStore(order->Instrument) : nullptr;
  if (store == nullptr) return;
  // Pending records are unnumbered by construction; numbered orders live elsewhere. The
  // window that sent the order may still point at the record, so it retires to the deleted
  // orders rather than being freed.
  MoveToDeletedOrders(store->TakePending(order->TempId));
}

void CBaseCache::UpdateOrderStatus(COrderIdMsg* msg) {
  COrderStore* store = msg ? GetOrderStore(msg->Instrument) : nullptr;
  COrderUpdateItem* order = store ? store->FindNumbered(msg->RecordId) : nullptr;
  if (order == nullptr) return;
  order->ExchClOrdId = msg->ExchClOrdId;
  order->ExchOrderId = msg->ExchOrderId;
  order->ExchOrderId2 = msg->ExchOrderId2;
  order->MsgConfirm = msg->MsgConfirm;
  order->SenderPid = msg->SenderPid;
}

void CBaseCache::AddOrderCxlInfo(const CAckMsg& ack) {
  if (COrderUpdateItem* order = FindOrderByNumber(ack.OrderRecordId)) {
    order->MsgConfirm = ack.MsgConfirm;
  }
}

void CBaseCache::ApplyTriggerPrice(CGeneralEventMsg* msg) {
  constexpr int kBoth =
      CGeneralEventMsg::kOrderRecordIdValid | CGeneralEventMsg::kTriggerPriceValid;
  if (msg == nullptr || (msg->ValidFields & kBoth) != kBoth) return;
  COrderStore* store = GetOrderStore(msg->Instrument);
  COrderUpdateItem* order = store ? store->FindNumbered(msg->OrderRecordId) : nullptr;
  if (order) order->TriggerPrice = msg->TriggerPrice;
}

bool CBaseCache::RecordCancelRequest(COrderMsg* msg) {
  if (msg && msg->Side == 'X') msg->Side = 0;
  return true;
}

COrderUpdateItem* CBaseCache::FindOrderByNumber(int recordId) const {
  for (const auto& store : m_orderStores) {
    if (COrderUpdateItem* order = store->FindNumbered(recordId)) return order;
  }
  return nullptr;
}

COrderUpdateItem* CBaseCache::FindOrderByKey(const CString& tempId) const {
  for (const auto& store : m_orderStores) {
    if (COrderUpdateItem* order = store->FindPending(tempId)) return order;
  }
  return nullptr;
}

COrderUpdateItem* CBaseCache::FindOrderBySymbol(const CString& sym, char instrument) const {
  const COrderStore* store = GetOrderStore(instrument);
  COrderUpdateItem* found = nullptr;
  if (store) {
    store->ForEachOrder([&](COrderUpdateItem* order) {
      if (!found && order->Sym == sym) found = order;
    });
  }
  return found;
}

COrderUpdateItem* CBaseCache::FindNewestOpenOrder(const CString& sym, char instrument,
                                                  bool newest) const {
  const COrderStore* store = GetOrderStore(instrument);
  if (store == nullptr) return nullptr;
  COrderUpdateItem* best = nullptr;
  int bound = newest ? 0 : INT_MAX;
  for (COrderUpdateItem* order : store->GetOpenOrders()) {
    if (order->Sym != sym || order->RecordId <= 0) continue;
    if ((order->OrderFlags2 & kBaseCacheOrdersComplexLegFlag) != 0) continue;
    if (m_host && !m_host->PassesStationFilter(order->Station)) continue;
    if (newest ? order->RecordId > bound : order->RecordId < bound) {
      bound = order->RecordId;
      best = order;
    }
  }
  return best;
}

int CBaseCache::CountOpenOrders(const CString& sym, const CString& acct, bool buySide,
                                char instrument) const {
  const COrderStore* store = GetOrderStore(instrument);
  // The account's orders in the symbol are kept together: no walk over every open order.
  const auto* orders = store ? store->GetOpenOrdersOf(acct, sym) : nullptr;
  int count = 0;
  if (orders) {
    for (const COrderUpdateItem* order : *orders) {
      if (IsBuyOrder(order->Side) == buySide) ++count;
    }
  }
  return count;
}

int CBaseCache::GetOpenOrderExposure(const COrderMsg* msg, bool buys, bool sells, bool shortSells,
                                     bool byFuturesRoot) const {
  const COrderStore* store = msg ? GetOrderStore(msg->Instrument) : nullptr;
  if (store == nullptr) return 0;
  const bool byRoot = msg->Instrument == 'F' && byFuturesRoot;
  const CString root = byRoot && m_host ? m_host->GetFuturesRoot(msg->Sym) : CString();
  int sum = 0;
  auto add = [&](const COrderUpdateItem* order) {
    if (order->Acct != msg->Acct) return;
    // The order being changed does not count against itself.
    if (m_host && m_host->OrderMatchesMsg(*order, *msg)) return;
    if (byRoot) {
      const CString orderRoot = m_host ? m_host->GetFuturesRoot(order->Sym) : CString();
      if (orderRoot.IsEmpty() || orderRoot != root) return;
    } else if (order->Sym != msg->Sym) {
      return;
    }
    if (IsBuyOrder(order->Side)) {
      if (buys) sum += order->LvsQty;
    } else if (IsSellOrder(order->Side)) {
      if (sells) sum -= order->LvsQty;
    } else if (IsShortOrder(order->Side)) {
      if (shortSells) sum -= order->LvsQty;
    }
  };
  // One symbol's orders are found by their key; a futures root spans symbols and walks them all.
  if (byRoot) {
    for (const COrderUpdateItem* order : store->GetOpenOrders()) add(order);
  } else if (const auto* orders = store->GetOpenOrdersOf(msg->Acct, msg->Sym)) {
    for (const COrderUpdateItem* order : *orders) add(order);
  }
  return sum;
}

bool CBaseCache::HasOpenSellOrder(const COrderMsg* msg) const {
  const COrderStore* store = msg ? GetOrderStore(msg->Instrument) : nullptr;
  const auto* orders = store ? store->GetOpenOrdersOf(msg->Acct, msg->Sym) : nullptr;
  if (orders == nullptr) return false;
  for (const COrderUpdateItem* order : *orders) {
    if (IsSellOrder(order->Side)) return true;
  }
  return false;
}

int CBaseCache::SumChildExecQty(int parentRecordId, char instrument) const {
  const COrderStore* store = GetOrderStore(instrument);
  int sum = 0;
  if (store) {
    store->ForEachOrder([&](COrderUpdateItem* order) {
      if (order->ParentRecordId == parentRecordId) sum += order->CumExecQty;
    });
  }
  return sum;
}

int CBaseCache::SumOpenChildLeaves(int parentRecordId, int excludedRecordId,
                                   char instrument) const {
  const COrderStore* store = GetOrderStore(instrument);
  int sum = 0;
  if (store) {
    for (const COrderUpdateItem* order : store->GetOpenOrders()) {
      if (order->ParentRecordId == parentRecordId && order->RecordId != excludedRecordId) {
        sum += order->LvsQty;
      }
    }
  }
  return sum;
}

COrderUpdateItem* CBaseCache::FindRecentDuplicateOrder(COrderMsg* msg) const {
  const COrderStore* store = msg ? GetOrderStore(msg->Instrument) : nullptr;
  if (store == nullptr) return nullptr;
  const OrvTime now = m_host ? m_host->GetServerTime() : GetClock().Now();
  const char side = msg->Side;
  const char twin = side == 'E' ? 'T' : side == 'T' ? 'E' : side;
  if (msg->Station.IsEmpty() && m_host) msg->Station = m_host->GetUserId();
  const CString venue = LoadResText(kThirtySecondRuleVenue);
  if (venue.IsEmpty()) return nullptr;
  COrderUpdateItem* found = nullptr;
  store->ForEachOrder([&](COrderUpdateItem* order) {
    if (found || order->Station != msg->Station || order->Sym != msg->Sym) return;
    if (order->Side != side && order->Side != twin) return;
    if (order->CumExecQty == 0 && order->LvsQty == 0) return;
    const CString realDest =
        m_host ? m_host->GetDestRealDest(order->Dest, order->Instrument) : order->Dest;
    if (realDest != venue) return;
    if (now - TextToDateTime(order->OrderTime) < 31) found = order;
  });
  return found;
}

void CBaseCache::ClearOrders(char instrument) {
  COrderStore* store = GetOrderStore(instrument);
  if (store == nullptr) return;
  store->Clear();
  ++m_orderRecordsEpoch;
}

void CBaseCache::ClearDeletedOrders() {
  m_deletedOrders.clear();
  ++m_orderRecordsEpoch;
}

void CBaseCache::RequestOrderList(int firstRecordId, char instrument) {
  COrderListRqstMsg request;
  request.Instrument = instrument;
  request.Station = m_host ? m_host->GetUserId() : CString();
  request.RqstType = '>';
  request.RecordId = firstRecordId;
  request.RecordCnt = kListPageSize;
  RequestListPage(request, firstRecordId, GetOrderListState(instrument), &CBaseCache::ClearOrders);
}
