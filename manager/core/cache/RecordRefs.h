#pragma once
// How a window, a dialog or a rule keeps a cache record beyond the call that found it.
//
// The cache frees and reuses its records' memory: a removed quote record's cell goes to the next
// symbol added, and an account reload or a new login frees every order and account record. A
// raw pointer kept across messages, timer ticks or a modal question then reads another record,
// or freed memory. A raw pointer to a record therefore stays inside one call; what is kept is
// one of these handles, which reads as empty once its record is gone:
// - CQuoteRef: the record's cell in the quote table with the generation the record took it in.
//   Empty once the record is removed or the records cleared; a record made again for the same
//   symbol is another record. Reading it costs a compare beside the record's own lines.
// - COrderRef: the record, as long as the cache's order records are those it was taken among
//   (the cache frees order records only all at once); after that the order of the same class
//   and record id, found again, or empty when there is none (and for an order that had no
//   record id yet).
// - CAcctRef: the same for account records, found again by the account's name.
// A handle must not outlive the cache. GUI thread only, as the cache.

#include <cstddef>
#include <cstdint>

#include "manager/core/cache/QuoteInfo.h"
#include "platform/base/FlatHash.h"
#include "platform/base/FlatTable.h"
#include "platform/base/String.h"

class CAccountStore;
class CAcctItem;
class CBaseCache;
class COrderUpdateItem;

// The cache's quote records by key, each in a cell a handle can name.
using CQuoteTable =
    CFlatMap<CString, CQuoteInfo, FlatHash<CString>, FlatEqual<CString>, FlatHandles::Kept>;

class CQuoteRef {
 public:
  CQuoteRef() = default;
  // A handle of a record of `table` (the cache's through CBaseCache::HoldQuote); empty for null
  // or for what is no record of the table.
  static CQuoteRef Of(CQuoteTable& table, const CQuoteInfo* record) {
    if (record == nullptr) return {};
    const SFlatHandle handle = table.HandleOf(record);
    return handle == SFlatHandle{} ? CQuoteRef() : CQuoteRef(&table, handle);
  }

  // The record, or null once it is gone.
  CQuoteInfo* get() const {
    if (m_table == nullptr) return nullptr;
    auto* entry = m_table->Resolve(m_handle);
    return entry ? &entry->second : nullptr;
  }
  CQuoteInfo* operator->() const { return get(); }
  CQuoteInfo& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The handle holds this record, which is still there.
  bool Holds(const CQuoteInfo* record) const { return record != nullptr && get() == record; }
  void reset() { *this = CQuoteRef(); }
  // What tells this record from every other: a key for maps of records (SFlatHandleHash).
  const SFlatHandle& Key() const { return m_handle; }
  // Handles of the same record (or both empty from the start) are equal.
  friend bool operator==(const CQuoteRef&, const CQuoteRef&) = default;
  friend bool operator==(const CQuoteRef& ref, std::nullptr_t) { return ref.get() == nullptr; }

 private:
  CQuoteRef(CQuoteTable* table, SFlatHandle handle) : m_table(table), m_handle(handle) {}

  CQuoteTable* m_table = nullptr;
  SFlatHandle m_handle;
};

class COrderRef {
 public:
  COrderRef() = default;

  // The record, or null once it is gone.
  COrderUpdateItem* get() const;
  COrderUpdateItem* operator->() const { return get(); }
  COrderUpdateItem& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool Holds(const COrderUpdateItem* order) const { return order != nullptr && get() == order; }
  friend bool operator==(const COrderRef& ref, std::nullptr_t) { return ref.get() == nullptr; }
  void reset() { *this = COrderRef(); }
  // The class and record id it finds its order again by; 0 for an order not yet numbered when
  // it was last read.
  char Instrument() const { return m_instrument; }
  int RecordId() const { return m_recordId; }

 private:
  friend class CBaseCache;

  const CBaseCache* m_cache = nullptr;
  // Read only while the cache's order records are those of `m_epoch`.
  mutable COrderUpdateItem* m_record = nullptr;
  mutable std::uint64_t m_epoch = 0;
  mutable int m_recordId = 0;
  char m_instrument = 0;
};

class CAcctRef {
 public:
  CAcctRef() = default;

  // The record, or null once it is gone.
  const CAcctItem* get() const;
  const CAcctItem* operator->() const { return get(); }
  const CAcctItem& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool Holds(const CAcctItem* acct) const { return acct != nullptr && get() == acct; }
  friend bool operator==(const CAcctRef& ref, std::nullptr_t) { return ref.get() == nullptr; }
  void reset() { *this = CAcctRef(); }
  // The account it finds its record again by.
  const CString& Acct() const { return m_acct; }

 private:
  friend class CBaseCache;

  const CAccountStore* m_store = nullptr;
  // Read only while the account records are those of `m_epoch`.
  mutable const CAcctItem* m_record = nullptr;
  mutable std::uint64_t m_epoch = 0;
  CString m_acct;
};
