/*
 * Keeps the locate rows in two structures that must agree: a map by key that owns each row, and a
 * vector of plain pointers that gives the shown order. Fill rebuilds both, Apply changes both for
 * one update, and Sort reorders the vector alone. A row's address stays the same while the map
 * holds it, so callers may keep it until the row is removed or refilled. A new request passes
 * CheckLocateEntry first and is then built by LocateRequestFor.
 */
#include "manager/market/locate/LocateRows.h"

#include <algorithm>
#include <string>

#include "manager/market/activity/AmOrders.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

CString LocateRowKey(int recordId, const CString& tempId) {
  if (recordId > 0) return CString(std::to_string(recordId).c_str());
  return tempId;
}

void CLocateRows::Fill(const std::vector<COrderRef>& orders, const AccountTest& known) {
  // This frees the old rows, so pointers taken earlier from Shown or Find are invalid from here
  // on.
  m_byKey.clear();
  m_shown.clear();
  for (const COrderRef& order : orders) {
    if (!order || !known(order->Acct)) continue;
    CString key = LocateRowKey(order->RecordId, order->TempId);
    if (m_byKey.contains(key)) continue;
    auto row = std::make_unique<SLocateRow>(SLocateRow{key, order});
    // The pointer is taken before the move below empties `row`.
    m_shown.push_back(row.get());
    m_byKey.emplace(key, std::move(row));
  }
}

CLocateRows::Change CLocateRows::Apply(int recordId, const CString& tempId, char action,
                                       const COrderRef& record, const AccountTest& known) {
  const CString key = LocateRowKey(recordId, tempId);
  // The same row object moves to its new key, so its pointer and place in m_shown stand: a row
  // keyed T7 whose order gets id 512 is then found under 512 and stays where it was shown.
  if (key != tempId && !tempId.IsEmpty()) {
    auto moving = m_byKey.find(tempId);
    if (moving != m_byKey.end() && !m_byKey.contains(key)) {
      auto row = std::move(moving->second);
      m_byKey.erase(moving);
      row->key = key;
      m_byKey.emplace(key, std::move(row));
    }
  }
  auto found = m_byKey.find(key);
  if (found != m_byKey.end()) {
    if (action != 'D') {
      if (record) found->second->order = record;
      return Change::kChanged;
    }
    // Taken out of m_shown first, since erasing the map entry destroys the row.
    std::erase(m_shown, found->second.get());
    m_byKey.erase(found);
    return Change::kRemoved;
  }
  if (action == 'D' || !record || !known(record->Acct)) return Change::kNone;
  auto row = std::make_unique<SLocateRow>(SLocateRow{key, record});
  m_shown.insert(m_shown.begin(), row.get());
  m_byKey.emplace(key, std::move(row));
  return Change::kAdded;
}

void CLocateRows::ForgetRecords() {
  for (auto& [key, row] : m_byKey) row->order.reset();
}

void CLocateRows::Sort(int column, bool descending, const StatusText& status) {
  std::stable_sort(m_shown.begin(), m_shown.end(), [&](const SLocateRow* a, const SLocateRow* b) {
    // Descending swaps the arguments instead of negating the result: negated, two equal rows would
    // each come before the other, which stable_sort does not allow.
    return descending ? LocateRowLess(*b, *a, column, status)
                      : LocateRowLess(*a, *b, column, status);
  });
}

const SLocateRow* CLocateRows::Find(const CString& key) const {
  auto found = m_byKey.find(key);
  return found == m_byKey.end() ? nullptr : found->second.get();
}

const COrderUpdateItem* CLocateRows::CancelTarget(const CString& key) const {
  const SLocateRow* row = Find(key);
  if (!row || !row->order || !AmMayCancel(*row->order)) return nullptr;
  return row->order.get();
}

std::int64_t CLocateRows::ExecutedQty() const {
  std::int64_t total = 0;
  for (const SLocateRow* row : m_shown) {
    if (row->order) total += row->order->CumExecQty;
  }
  return total;
}

namespace {
// A dropped record reads as an empty order, so such rows sort together.
const COrderUpdateItem& LocateSortRecord(const SLocateRow& row) {
  static const COrderUpdateItem empty;
  return row.order ? *row.order : empty;
}
}  // namespace

bool LocateRowLess(const SLocateRow& a, const SLocateRow& b, int column,
                   const CLocateRows::StatusText& status) {
  const COrderUpdateItem& x = LocateSortRecord(a);
  const COrderUpdateItem& y = LocateSortRecord(b);
  switch (column) {
    case kLocTimeColumn:
      if (x.OrderTime != y.OrderTime) return x.OrderTime < y.OrderTime;
      return x.RecordId < y.RecordId;
    case kLocStatusColumn:
      return status(x) < status(y);
    case kLocSymbolColumn:
      return x.Sym < y.Sym;
    case kLocQtyColumn:
      return x.Qty < y.Qty;
    case kLocOfferQtyColumn:
      return x.OfferQty < y.OfferQty;
    case kLocOfferPriceColumn:
      return x.OfferPrice < y.OfferPrice;
    case kLocAcctColumn:
      return x.Acct < y.Acct;
    case kLocDestColumn:
      return x.Dest < y.Dest;
    case kLocUserColumn:
      return x.User < y.User;
    default:
      // An unknown column makes all rows equal, so the stable sort leaves them as they are.
      return false;
  }
}

std::optional<SLocateRefusal> CheckLocateEntry(
    const SLocateEntry& entry,
    const std::function<std::optional<int>(const CString&)>& accountFlags) {
  if (entry.qty <= 0) return SLocateRefusal{2893, kLocateQtyEdit};
  // Trim changes the string, so the test runs on a copy; blanks alone count as no symbol.
  CString symbol = entry.symbol;
  if (symbol.Trim().IsEmpty()) return SLocateRefusal{2664, kLocateSymbolCombo};
  if (entry.account.IsEmpty()) return SLocateRefusal{2904, kLocateAcctCombo};
  const std::optional<int> flags = accountFlags(entry.account);
  if (!flags) return SLocateRefusal{2895, kLocateAcctCombo};
  if ((*flags & kLocateAccountFlag) == 0) return SLocateRefusal{5076, kLocateAcctCombo};
  if (entry.dest.IsEmpty()) return SLocateRefusal{2896, kLocateDestCombo};
  return std::nullopt;
}

// Expects an entry that has passed CheckLocateEntry and repeats none of its tests. The symbol is
// trimmed here because the check trimmed its own copy: " IBM " goes out as IBM.
COrderMsg LocateRequestFor(const SLocateEntry& entry, const CString& pid) {
  COrderMsg request;
  request.SetReason(MsgReasonsNs::Create);
  request.Instrument = 'B';
  request.Side = 'B';
  request.Qty = entry.qty;
  request.Sym = entry.symbol;
  request.Sym.Trim();
  request.Acct = entry.account;
  request.Dest = entry.dest;
  request.PriceType = PriceTypesNs::Mkt;
  request.Tif = 'D';
  request.Source = 'M';
  request.OriginPid = pid;
  return request;
}
