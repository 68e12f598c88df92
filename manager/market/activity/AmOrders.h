#pragma once
// The order activity monitor's two lists, without their window. The top list keeps the newest
// orders that sent any update, newest first, up to its limit: once full, the oldest entry (with
// its record) is reused for the newest order. The bottom list keeps the orders not yet
// confirmed; an order shows there only after it has waited a number of seconds, and leaves with
// its confirmation ('X'), its deletion or the trader's removal. Entries that leave the bottom
// list are kept for reuse.
//
// Every entry owns its copy of the order (the cache's record is not borrowed: the monitor keeps
// orders the cache may have dropped) and the moment it first reached the list, read once.

#include <list>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class CGeneralEventMsg;
class COrderIdMsg;
class COrderUpdateMsg;

struct SAmEntry {
  COrderUpdateItem record;
  bool marked = false;
  // When the order first reached the list (server time); its OrderTime says the same as text.
  OrvTime arrival = 0;
};

// The list both panes keep: entries newest first, found by record id.
class CAmOrderList {
 public:
  CAmOrderList() = default;
  CAmOrderList(const CAmOrderList&) = delete;
  CAmOrderList& operator=(const CAmOrderList&) = delete;

  SAmEntry* Find(int recordId) const;
  // Newest first.
  const std::list<std::unique_ptr<SAmEntry>>& Entries() const { return m_entries; }
  int Size() const { return static_cast<int>(m_entries.size()); }
  void MarkAll(bool marked);
  // The marked entries' record ids, newest first.
  std::vector<int> MarkedIds() const;

  // An order-id message: the new exchange id, confirmation and sender on a held order; false
  // when the order is not held.
  bool ApplyOrderId(const COrderIdMsg& msg);
  // A general event: a held order's trigger price, when the event says it carries both.
  void ApplyGeneralEvent(const CGeneralEventMsg& msg);

 protected:
  // Copies an update into a held entry, keeping the moment it first arrived.
  static void Refresh(SAmEntry& entry, const COrderUpdateMsg& update);
  // Fills an entry taken in now, stamps it and puts it first.
  void TakeIn(std::unique_ptr<SAmEntry> entry, const COrderUpdateMsg& update, OrvTime now);
  // Takes a held entry out of the list.
  std::unique_ptr<SAmEntry> TakeOut(int recordId);

  std::list<std::unique_ptr<SAmEntry>> m_entries;
  std::unordered_map<int, std::list<std::unique_ptr<SAmEntry>>::iterator> m_byId;
};

class CAmTopList : public CAmOrderList {
 public:
  static constexpr int kDefaultLimit = 50;

  // Negative: no limit. A limit of 0 (only a hand-edited file holds one) is the default.
  void SetLimit(int limit);
  int GetLimit() const { return m_limit; }
  void ApplyUpdate(const COrderUpdateMsg& update, OrvTime now);

 private:
  int m_limit = kDefaultLimit;
};

class CAmBottomList : public CAmOrderList {
 public:
  void ApplyUpdate(const COrderUpdateMsg& update, OrvTime now);
  bool ApplyOrderId(const COrderIdMsg& msg);
  // Takes an order out; its entry waits for reuse.
  void Remove(int recordId);

  // What the bottom pane shows of its list.
  struct SShowRules {
    OrvTime now = 0;
    int unconfirmedSec = 5;
    const std::set<CString>* excludedDests = nullptr;
    const std::set<int>* removed = nullptr;
  };
  static bool IsShown(const SAmEntry& entry, const SShowRules& rules);

 private:
  std::vector<std::unique_ptr<SAmEntry>> m_free;
};

// Whether a marked order is cancelled when its turn comes: it still has leaves, and its flags
// do not keep it (0x4 or 0x20000 without 0x8).
bool AmMayCancel(const COrderUpdateItem& order);
