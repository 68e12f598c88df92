#include "manager/core/cache/OrderStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "manager/core/cache/Prefetch.h"
#include "platform/base/HugeSlab.h"
#include "platform/base/Sanitizer.h"

COrderStore::COrderStore(char instrument, std::size_t allBuckets, std::size_t openBuckets)
    : m_instrument(instrument) {
  m_numbered.reserve(allBuckets);
  m_open.reserve(openBuckets);
}

COrderStore::~COrderStore() { Clear(); }

namespace {

// Sanitized builds keep the heap, so that a record used after it was freed is still caught.
#ifdef ORV_ASAN
constexpr bool kFromSlab = false;
#else
constexpr bool kFromSlab = true;
#endif

CHugeSlab& RecordSlab() {
  // Never destroyed: a record may still be freed by another static's destructor at exit.
  static CHugeSlab* const slab = new CHugeSlab(sizeof(COrderUpdateItem));
  return *slab;
}

COrderUpdateItem* NewRecord() {
  if (!kFromSlab) return new COrderUpdateItem();
  void* block = RecordSlab().Allocate();
  try {
    return new (block) COrderUpdateItem();
  } catch (...) {
    RecordSlab().Free(block);
    throw;
  }
}

}  // namespace

void COrderStore::RecordDelete::operator()(COrderUpdateItem* order) const {
  if (!kFromSlab) {
    delete order;
    return;
  }
  order->~COrderUpdateItem();
  RecordSlab().Free(order);
}

COrderStore::Slot COrderStore::NewSlot() {
  Slot slot{std::unique_ptr<COrderUpdateItem, RecordDelete>(NewRecord()),
            std::make_unique<Companion>()};
  slot.order->HolderData = slot.companion.get();
  return slot;
}

void COrderStore::Index(int recordId, Slot* slot) {
  if (recordId <= 0) return;
  const auto at = static_cast<std::size_t>(recordId);
  if (at >= m_byId.size()) {
    if (slot == nullptr) return;
    // Room for ids up to eight times the orders held (and 65,536 in any case), or none.
    const std::size_t room = std::max<std::size_t>(8 * m_numbered.size(), 65536);
    if (at >= room) return;
    const std::size_t before = m_byId.size();
    m_byId.resize(std::min(room, std::max(at + 1, 2 * before)));
    // Orders filed before their ids had room.
    for (auto& [id, filed] : m_numbered) {
      const auto idAt = static_cast<std::size_t>(id);
      if (idAt >= before && idAt < m_byId.size()) m_byId[idAt] = {filed.order.get(), &filed};
    }
  }
  m_byId[at] = slot ? Indexed{slot->order.get(), slot} : Indexed{};
}

COrderUpdateItem* COrderStore::FindNumbered(int recordId) const {
  if (const Indexed* indexed = IndexedAt(recordId)) return indexed->order;
  auto it = m_numbered.find(recordId);
  return it == m_numbered.end() ? nullptr : it->second.order.get();
}

void COrderStore::PrefetchNumbered(int recordId, int step) const {
  if (const Indexed* indexed = IndexedAt(recordId)) {
    // Step 0 the index entry; 1, once it is in, the slot (its open mark); 2 the record.
    if (step == 0) {
      PrefetchLine(indexed);
    } else if (indexed->order == nullptr) {
      return;
    } else if (step == 1) {
      PrefetchLine(indexed->slot);
    } else {
      // The whole record: the host's conversion writes every field, and each text it assigns
      // reads the old one first. Asking for the lines the store itself uses alone left those
      // writes waiting on memory, a fifth slower an update among 100,000 orders.
      PrefetchObjectForWrite(indexed->order);
    }
    return;
  }
  const std::uint32_t hash = m_numbered.HashOf(recordId);
  if (step == 0) {
    m_numbered.PrefetchSlots(hash);
  } else if (step == 1) {
    m_numbered.ForFirstCandidate(hash, [](const auto& entry) { PrefetchObject(&entry); });
  } else if (const auto* entry = m_numbered.Find(recordId, hash)) {
    PrefetchObjectForWrite(entry->second.order.get());
  }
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
  Index(order->RecordId, &place);
  if (displaced.order) Leave(displaced);
  SetOpen(place, order->LvsQty > 0);
  return displaced;
}

COrderStore::Slot COrderStore::TakeNumbered(int recordId) {
  auto it = m_numbered.find(recordId);
  if (it == m_numbered.end()) return {};
  Slot slot = std::move(it->second);
  m_numbered.erase(it);
  Index(recordId, nullptr);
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
  if (const Indexed* indexed = IndexedAt(order->RecordId)) {
    if (indexed->order == order) return indexed->slot;
  } else {
    auto* numbered = order->RecordId > 0 ? m_numbered.Find(order->RecordId) : nullptr;
    if (numbered && numbered->second.order.get() == order) return &numbered->second;
  }
  auto* pending = m_pending.empty() ? nullptr : m_pending.Find(order->TempId);
  if (pending && pending->second.order.get() == order) return &pending->second;
  return nullptr;
}

namespace {

// The open-order key: account and symbol joined by \x01. Every update of an open order logs
// one, into a text of the change log that keeps its buffer: one length change and two copies
// fill it, where an assignment and two appends cost three times as much. `key` is neither
// `acct` nor `sym`.
void MakeOpenKey(CString& key, const CString& acct, const CString& sym) {
  const std::string& first = acct.Str();
  const std::string& second = sym.Str();
  std::string& out = key.Str();
  out.resize(first.size() + 1 + second.size());
  char* at = out.data();
  std::memcpy(at, first.data(), first.size());
  at[first.size()] = '\x01';
  std::memcpy(at + first.size() + 1, second.data(), second.size());
}

CString OpenKey(const CString& acct, const CString& sym) {
  CString key;
  MakeOpenKey(key, acct, sym);
  return key;
}

}  // namespace

void COrderStore::SetOpen(Slot& slot, bool open) {
  if (slot.open == open) return;
  if (open) {
    AddOpen(slot.order.get());
  } else {
    RemoveOpen(slot.order.get());
  }
  slot.open = open;
}

void COrderStore::Leave(Slot& slot) {
  // Whatever the mark says: a record that leaves is never left behind in the open set.
  RemoveOpen(slot.order.get());
  slot.open = false;
}

void COrderStore::UpdateOpen(COrderUpdateItem* order, bool sameKey) {
  // Its leaves or price may have changed while it stays open.
  if (order->LvsQty > 0) LogChange(order->Acct, order->Sym);
  if (Slot* slot = SlotOf(order)) {
    // An order merged in place may have changed its account or symbol.
    if (slot->open && order->LvsQty > 0 && !sameKey) Rekey(order);
    SetOpen(*slot, order->LvsQty > 0);
  } else if (order->LvsQty > 0) {
    RemoveOpen(order);
    AddOpen(order);
  } else {
    RemoveOpen(order);
  }
}

CString& COrderStore::NextChange() {
  if (m_changeCount == kChangeLogLength) {
    m_changeFirst = (m_changeFirst + kChangeLogLength / 2) % kChangeLogLength;
    m_changeCount -= kChangeLogLength / 2;
    m_changeBase += kChangeLogLength / 2;
  }
  if (m_changes.empty()) m_changes.resize(kChangeLogLength);
  return m_changes[(m_changeFirst + m_changeCount++) % kChangeLogLength];
}

void COrderStore::LogChange(const CString& acct, const CString& sym) {
  MakeOpenKey(NextChange(), acct, sym);
}

void COrderStore::LogChange(const CString& key) { NextChange() = key; }

void COrderStore::AddOpen(COrderUpdateItem* order) {
  m_open.insert(order);
  CString key = OpenKey(order->Acct, order->Sym);
  m_openByKey[key].insert(order);
  LogChange(key);
  m_openKeys[order] = std::move(key);
}

void COrderStore::RemoveOpen(COrderUpdateItem* order) {
  if (order == nullptr) return;
  m_open.erase(order);
  auto key = m_openKeys.find(order);
  if (key == m_openKeys.end()) return;
  LogChange(key->second);
  auto group = m_openByKey.find(key->second);
  if (group != m_openByKey.end()) {
    group->second.erase(order);
    if (group->second.empty()) m_openByKey.erase(group);
  }
  m_openKeys.erase(key);
}

void COrderStore::Rekey(COrderUpdateItem* order) {
  auto key = m_openKeys.find(order);
  if (key != m_openKeys.end() && key->second == OpenKey(order->Acct, order->Sym)) return;
  RemoveOpen(order);
  AddOpen(order);
}

const std::unordered_set<COrderUpdateItem*>* COrderStore::GetOpenOrdersOf(
    const CString& acct, const CString& sym) const {
  auto group = m_openByKey.find(OpenKey(acct, sym));
  return group == m_openByKey.end() ? nullptr : &group->second;
}

bool COrderStore::IsOpen(const COrderUpdateItem* order) const {
  return m_open.count(const_cast<COrderUpdateItem*>(order)) != 0;
}

void COrderStore::Clear() {
  // The open set shares the records: it goes first. Keepers of sums start over.
  m_changeBase += m_changeCount + 1;
  m_changeFirst = 0;
  m_changeCount = 0;
  m_byId.clear();
  m_open.clear();
  m_openKeys.clear();
  m_openByKey.clear();
  m_numbered.clear();
  m_pending.clear();
}
