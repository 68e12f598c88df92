#pragma once
// The locate monitor's rows without their window. A row stands for one locate order of the
// desk's accounts and holds the cache's record of it by a handle (the cache owns the record; a
// row whose record the cache dropped shows empty cells until the next fill). Rows are keyed by the
// order's record id, or by its temporary id until the server gives one, and are kept in the
// order the window shows them: new orders on top, or sorted by a column.
//
// Also here: the checks a new locate request passes before it leaves, in the order the trader
// is told of them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"

class COrderMsg;
class COrderUpdateItem;

struct SLocateRow {
  CString key;
  COrderRef order;
};

// Record id as "%d" once the server gave one, else the temporary id.
CString LocateRowKey(int recordId, const CString& tempId);

enum LocateColumnId : int {
  kLocTimeColumn,
  kLocStatusColumn,
  kLocSymbolColumn,
  kLocQtyColumn,
  kLocOfferQtyColumn,
  kLocOfferPriceColumn,
  kLocAcctColumn,
  kLocDestColumn,
  kLocUserColumn,
};

class CLocateRows {
 public:
  enum class Change { kNone, kRemoved, kChanged, kAdded };
  using AccountTest = std::function<bool(const CString& account)>;
  using StatusText = std::function<CString(const COrderUpdateItem& order)>;

  // Every row again from the cache's locate orders whose account the desk holds, in the
  // cache's order; a key met twice keeps its first row.
  void Fill(const std::vector<COrderRef>& orders, const AccountTest& known);
  // An update the cache has already applied to `record` (null when the cache holds none).
  // A row under the temporary id moves to the record id first; 'D' removes the row; a new
  // order of a held account goes on top.
  Change Apply(int recordId, const CString& tempId, char action, const COrderRef& record,
               const AccountTest& known);
  // The cache dropped its records: the rows stay, empty, until the next fill.
  void ForgetRecords();
  // Stable: rows that compare equal keep their order.
  void Sort(int column, bool descending, const StatusText& status);

  const SLocateRow* Find(const CString& key) const;
  // A locate the trader asked to cancel, judged at its turn in the spaced loop: its record when
  // the row is still listed, still has leaves and its flags do not keep it; else null (an
  // update during the wait may have removed the row or filled the order).
  const COrderUpdateItem* CancelTarget(const CString& key) const;
  const std::vector<SLocateRow*>& Shown() const { return m_shown; }
  int Size() const { return static_cast<int>(m_shown.size()); }
  // The shares executed over every row with a record, as the status bar totals them.
  std::int64_t ExecutedQty() const;

 private:
  std::map<CString, std::unique_ptr<SLocateRow>> m_byKey;
  std::vector<SLocateRow*> m_shown;
};

// Whether `a` goes before `b` in an ascending sort by `column`. A strict weak ordering: the
// time column breaks ties by record id, the others leave equal rows equal.
bool LocateRowLess(const SLocateRow& a, const SLocateRow& b, int column,
                   const CLocateRows::StatusText& status);

// What the trader entered for a new locate.
struct SLocateEntry {
  int qty = 0;
  CString symbol;
  CString account;
  CString dest;
};

// The first check the entry fails: the message to show and the control to put the focus on.
struct SLocateRefusal {
  unsigned textId = 0;
  int controlId = 0;
};

// Account flags bit that permits locates.
constexpr int kLocateAccountFlag = 1 << 30;
constexpr int kLocateQtyEdit = 1607;
constexpr int kLocateSymbolCombo = 1008;
constexpr int kLocateAcctCombo = 1260;
constexpr int kLocateDestCombo = 1262;

// `accountFlags` answers an account's flags, nothing when the cache does not hold it.
std::optional<SLocateRefusal> CheckLocateEntry(
    const SLocateEntry& entry,
    const std::function<std::optional<int>(const CString&)>& accountFlags);

// The request a checked entry sends: a market day order to borrow the shares, from the station
// `pid`. The connection adds where it comes from.
COrderMsg LocateRequestFor(const SLocateEntry& entry, const CString& pid);
