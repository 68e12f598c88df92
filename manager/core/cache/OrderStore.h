#pragma once
// The orders of one instrument class: every order the station can see, the working ones among
// them, and the orders being sent that the server has not numbered yet.
//
// Numbered orders are filed by their record id and unnumbered ones by their temporary id, in
// two separate key spaces, so that a temporary id can never name a numbered order. The store
// owns its records together with the companion block each record carries; the open-order set
// only points at records it holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/FlatTable.h"
#include "platform/base/String.h"

class COrderStore {
 public:
  // The block of two numbers hung on every record the store creates (its HolderData).
  struct Companion {
    int Value1 = 0;
    int Value2 = 0;
  };
  // Gives a record NewSlot made back where it came from.
  struct RecordDelete {
    void operator()(COrderUpdateItem* order) const;
  };
  // A record with its companion block, as the store and the deleted-order list keep them.
  struct Slot {
    std::unique_ptr<COrderUpdateItem, RecordDelete> order;
    std::unique_ptr<Companion> companion;
    // The record is in the store's open set: an update that leaves it open or closed as it was
    // does not look there.
    bool open = false;
  };

  COrderStore(char instrument, std::size_t allBuckets, std::size_t openBuckets);
  COrderStore(const COrderStore&) = delete;
  COrderStore& operator=(const COrderStore&) = delete;
  ~COrderStore();

  char GetInstrument() const { return m_instrument; }

  // A new record with its companion block, owned by the caller until filed. The records lie in
  // huge pages (HugeSlab.h): a store holds every order of the day and an update's look-ahead
  // (PrefetchNumbered) asks for its record early, which a prefetch into a small page whose
  // address translation is not cached would not do.
  static Slot NewSlot();

  COrderUpdateItem* FindNumbered(int recordId) const;
  // For a caller that knows an update's record id early (CBaseCache::kPrefetchAhead): step 0
  // asks for the record's index entry (or, beyond the index, the line of slots where its look-up
  // begins), 1 for its slot (its entry), 2 for the record.
  void PrefetchNumbered(int recordId, int step) const;
  COrderUpdateItem* FindPending(const CString& tempId) const;

  // Files a record under its record id (or, when it has none, under its temporary id), and in
  // the open set when its leaves are above 0. A record already filed under that key is
  // returned to the caller (nothing is freed here).
  Slot File(Slot slot);
  // Takes the record out of both key spaces and the open set and hands it to the caller.
  Slot TakeNumbered(int recordId);
  Slot TakePending(const CString& tempId);
  // Brings the record's place in the open set up to date with its leaves. `sameKey`: the
  // caller knows the record's account and symbol are those it was filed under before.
  void UpdateOpen(COrderUpdateItem* order, bool sameKey = false);

  int GetCount() const { return static_cast<int>(m_numbered.size() + m_pending.size()); }
  int GetNumberedCount() const { return static_cast<int>(m_numbered.size()); }
  int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
  const CFlatSet<COrderUpdateItem*>& GetOpenOrders() const { return m_open; }
  // The open orders of one account in one symbol; null when it has none. The order checks
  // weigh these on every order, so they need not walk them all.
  const std::unordered_set<COrderUpdateItem*>* GetOpenOrdersOf(const CString& acct,
                                                               const CString& sym) const;
  bool IsOpen(const COrderUpdateItem* order) const;
  // The account and symbol of every open order that came, went or changed, in turn: whoever
  // keeps sums over the open orders brings them up to date from here. ChangesSince calls `f`
  // with each (account, symbol) logged after `seq`; false when the log no longer reaches back
  // that far (the keeper then starts over).
  std::uint64_t ChangeSeq() const { return m_changeBase + m_changeCount; }
  template <class F>
  bool ChangesSince(std::uint64_t seq, F&& f) const {
    if (seq < m_changeBase) return false;
    for (std::size_t i = seq - m_changeBase; i < m_changeCount; ++i) {
      const CString& key = m_changes[(m_changeFirst + i) % kChangeLogLength];
      const int mark = key.Find('\x01');
      f(key.Left(mark), key.Mid(mark + 1));
    }
    return true;
  }

  // Every record, numbered ones first; `f` must not change the store.
  template <class F>
  void ForEachOrder(F&& f) const {
    for (const auto& [id, slot] : m_numbered) f(slot.order.get());
    for (const auto& [id, slot] : m_pending) f(slot.order.get());
  }

  // Deletes every record and its companion block.
  void Clear();

 private:
  // The store's slot of the record, or null when the store does not hold it.
  Slot* SlotOf(const COrderUpdateItem* order);
  void SetOpen(Slot& slot, bool open);
  void AddOpen(COrderUpdateItem* order);
  void RemoveOpen(COrderUpdateItem* order);
  // Files the open order again under its present account and symbol when they changed.
  void Rekey(COrderUpdateItem* order);
  // Out of the open set, for a record that leaves the store.
  void Leave(Slot& slot);

  // The numbered records again, by record id, for ids below a few times their number (the
  // server numbers a day's orders from 1 up): a look-up by number reads one entry, where the
  // table's costs two misses among a hundred thousand orders. Higher ids are only in the table.
  // Each entry also points at the record's slot (the table's entries never move), so that an
  // update merged in place finds its open mark without the table.
  struct Indexed {
    COrderUpdateItem* order = nullptr;
    Slot* slot = nullptr;
  };
  // The entry of `recordId`, or null when the id lies outside the index.
  const Indexed* IndexedAt(int recordId) const {
    return recordId > 0 && static_cast<std::size_t>(recordId) < m_byId.size()
               ? &m_byId[static_cast<std::size_t>(recordId)]
               : nullptr;
  }
  // Files `slot` (null: none) under `recordId` in the index.
  void Index(int recordId, Slot* slot);

  char m_instrument;
  CFlatMap<int, Slot> m_numbered;
  std::vector<Indexed> m_byId;
  CFlatMap<CString, Slot> m_pending;
  CFlatSet<COrderUpdateItem*> m_open;
  // The open set again, by account and symbol; each record remembers the key it went in under.
  std::unordered_map<COrderUpdateItem*, CString> m_openKeys;
  std::unordered_map<CString, std::unordered_set<COrderUpdateItem*>> m_openByKey;
  // The change log of the open set, by key; its oldest half goes when it grows long. A ring of
  // texts that keep their buffers, so that logging allocates nothing once it has gone round.
  static constexpr std::size_t kChangeLogLength = 8192;
  void LogChange(const CString& acct, const CString& sym);
  void LogChange(const CString& key);
  // The ring's next text to fill, the oldest half dropped when it is full.
  CString& NextChange();
  std::vector<CString> m_changes;
  std::size_t m_changeFirst = 0;
  std::size_t m_changeCount = 0;
  std::uint64_t m_changeBase = 0;
};
