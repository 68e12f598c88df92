/*
 * Resolves kept order and account handles by comparing epochs. While the handle's epoch is the
 * current one, its stored pointer is returned directly; once they differ, that pointer is not read
 * and the record is searched for again by number or account name. A hit stores the new pointer and
 * epoch, so later reads are direct again. The Hold functions stamp the current epoch, so they must
 * be given a record that is still alive.
 */
#include "manager/core/cache/RecordRefs.h"

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"

COrderUpdateItem* COrderRef::get() const {
  if (m_cache == nullptr) return nullptr;
  const std::uint64_t epoch = m_cache->OrderRecordsEpoch();
  if (epoch == m_epoch) {
    // Numbered since it was taken: found again by its number after the next list.
    if (m_recordId <= 0 && m_record != nullptr) m_recordId = m_record->RecordId;
    return m_record;
  }
  const COrderStore* store = m_recordId > 0 ? m_cache->GetOrderStore(m_instrument) : nullptr;
  COrderUpdateItem* found = store ? store->FindNumbered(m_recordId) : nullptr;
  // Not found yet: the new list may still bring it.
  if (found != nullptr) {
    m_record = found;
    m_epoch = epoch;
  }
  return found;
}

const CAcctItem* CAcctRef::get() const {
  if (m_store == nullptr) return nullptr;
  const std::uint64_t epoch = m_store->RecordsEpoch();
  if (epoch == m_epoch) return m_record;
  const CAcctItem* found = m_store->FindAccount(m_acct);
  // On a miss the old epoch stays, so the next read searches again instead of returning the stale
  // pointer.
  if (found != nullptr) {
    m_record = found;
    m_epoch = epoch;
  }
  return found;
}

CQuoteRef CBaseCache::HoldQuote(const CQuoteInfo* record) const {
  return CQuoteRef::Of(const_cast<CQuoteTable&>(m_quoteInfos), record);
}

COrderRef CBaseCache::HoldOrder(const COrderUpdateItem* order) const {
  COrderRef ref;
  if (order == nullptr) return ref;
  ref.m_cache = this;
  ref.m_record = const_cast<COrderUpdateItem*>(order);
  ref.m_epoch = m_orderRecordsEpoch;
  ref.m_recordId = order->RecordId;
  // The class of the store that files it: a listed record need not name its own.
  ref.m_instrument = order->Instrument;
  for (const auto& store : m_orderStores) {
    // Numbered orders are looked up by record id, the others by TempId. The match is on the
    // pointer, so a different order with the same number in another store is passed over.
    const COrderUpdateItem* filed = order->RecordId > 0 ? store->FindNumbered(order->RecordId)
                                                        : store->FindPending(order->TempId);
    if (filed == order) {
      ref.m_instrument = store->GetInstrument();
      break;
    }
  }
  return ref;
}

CAcctRef CBaseCache::HoldAccount(const CAcctItem* acct) const {
  CAcctRef ref;
  if (acct == nullptr) return ref;
  ref.m_store = m_acctStore.get();
  ref.m_record = acct;
  ref.m_epoch = m_acctStore->RecordsEpoch();
  ref.m_acct = acct->Acct;
  return ref;
}
