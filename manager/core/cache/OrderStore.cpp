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
  Slot displaced;
  if (order->RecordId > 0) {
    Slot& place = m_numbered[order->RecordId];
    displaced = std::exchange(place, std::move(slot));
  } else {
    Slot& place = m_pending[order->TempId];
    displaced = std::exchange(place, std::move(slot));
  }
  if (displaced.order) m_open.erase(displaced.order.get());
  UpdateOpen(order);
  return displaced;
}

COrderStore::Slot COrderStore::TakeNumbered(int recordId) {
  auto it = m_numbered.find(recordId);
  if (it == m_numbered.end()) return {};
  Slot slot = std::move(it->second);
  m_numbered.erase(it);
  m_open.erase(slot.order.get());
  return slot;
}

COrderStore::Slot COrderStore::TakePending(const CString& tempId) {
  auto it = m_pending.find(tempId);
  if (it == m_pending.end()) return {};
  Slot slot = std::move(it->second);
  m_pending.erase(it);
  m_open.erase(slot.order.get());
  return slot;
}

void COrderStore::UpdateOpen(COrderUpdateItem* order) {
  if (order->LvsQty > 0) {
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
