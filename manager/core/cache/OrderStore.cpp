#include "manager/core/cache/OrderStore.h"

#include <utility>

COrderStore::COrderStore(char instrument, std::size_t allBuckets, std::size_t openBuckets)
    : m_instrument(instrument) {
  m_numbered.reserve(allBuckets);
  m_open.reserve(openBuckets);
}

COrderStore::~COrderStore() { Clear(); }

COrderStore::Slot COrderStore::NewSlot() {
  Slot slot{std::make_unique<COrderUpdateItem>(), std::make_unique<Companion>()};
  slot.order->HolderData = slot.companion.get();
  return slot;
}

COrderUpdateItem* COrderStore::FindNumbered(int recordId) const {
  auto it = m_numbered.find(recordId);
  return it == m_numbered.end() ? nullptr : it->second.order.get();
}

COrderUpdateItem* COrderStore::FindPending(const CString& tempId) const {
  if (tempId.IsEmpty()) return nullptr;
  auto it = m_pending.find(tempId);
  return it == m_pending.end() ? nullptr : it->second.order.get();
}

COrderStore::Slot COrderStore::File(Slot slot) {
  COrderUpdateItem* order = slot.order.get();
  slot.open = false;
  Slot& place = order->RecordId > 0 ? m_numbered[order->RecordId] : m_pending[order->TempId];
  Slot displaced = std::exchange(place, std::move(slot));
  if (displaced.order) Leave(displaced);
  SetOpen(place, order->LvsQty > 0);
  return displaced;
}

COrderStore::Slot COrderStore::TakeNumbered(int recordId) {
  auto it = m_numbered.find(recordId);
  if (it == m_numbered.end()) return {};
  Slot slot = std::move(it->second);
  m_numbered.erase(it);
  Leave(slot);
  return slot;
}

COrderStore::Slot COrderStore::TakePending(const CString& tempId) {
  auto it = m_pending.find(tempId);
  if (it == m_pending.end()) return {};
  Slot slot = std::move(it->second);
  m_pending.erase(it);
  Leave(slot);
  return slot;
}

COrderStore::Slot* COrderStore::SlotOf(const COrderUpdateItem* order) {
  auto* numbered = order->RecordId > 0 ? m_numbered.Find(order->RecordId) : nullptr;
  if (numbered && numbered->second.order.get() == order) return &numbered->second;
  auto* pending = m_pending.empty() ? nullptr : m_pending.Find(order->TempId);
  if (pending && pending->second.order.get() == order) return &pending->second;
  return nullptr;
}

void COrderStore::SetOpen(Slot& slot, bool open) {
  if (slot.open == open) return;
  if (open) {
    m_open.insert(slot.order.get());
  } else {
    m_open.erase(slot.order.get());
  }
  slot.open = open;
}

void COrderStore::Leave(Slot& slot) {
  // Whatever the mark says: a record that leaves is never left behind in the open set.
  m_open.erase(slot.order.get());
  slot.open = false;
}

void COrderStore::UpdateOpen(COrderUpdateItem* order) {
  if (Slot* slot = SlotOf(order)) {
    SetOpen(*slot, order->LvsQty > 0);
  } else if (order->LvsQty > 0) {
    m_open.insert(order);
  } else {
    m_open.erase(order);
  }
}

bool COrderStore::IsOpen(const COrderUpdateItem* order) const {
  return m_open.count(const_cast<COrderUpdateItem*>(order)) != 0;
}

void COrderStore::Clear() {
  // The open set shares the records: it goes first.
  m_open.clear();
  m_numbered.clear();
  m_pending.clear();
}
