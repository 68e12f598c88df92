#pragma once
// CTradeIndex: the stored trades of each class by account and symbol, kept as trades arrive, so
// that a position finds its day's trades without a walk over the whole trade store. Each list
// is in record-id order. The trades are borrowed from the trade store, which takes a trade out
// before it changes its account or symbol, moves it away or frees it.
//
// GUI thread only, like the whole cache.

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"

class CTradeIndex {
 public:
  using CTradeList = std::vector<CTradeUpdateItem*>;

  // Lists the trade under its account and symbol in the store of class `instrument`.
  void Add(char instrument, CTradeUpdateItem* trade) {
    CTradeList& list = m_classes[instrument][trade->Acct][trade->Sym];
    auto at = std::lower_bound(list.begin(), list.end(), trade, ByRecordId);
    if (at != list.end() && *at == trade) return;
    list.insert(at, trade);
  }

  // Takes the trade out of the list of its present account and symbol.
  void Remove(char instrument, const CTradeUpdateItem* trade) {
    auto cls = m_classes.find(instrument);
    if (cls == m_classes.end()) return;
    auto acct = cls->second.find(trade->Acct);
    if (acct == cls->second.end()) return;
    auto sym = acct->second.find(trade->Sym);
    if (sym == acct->second.end()) return;
    std::erase(sym->second, trade);
    if (!sym->second.empty()) return;
    acct->second.erase(sym);
    if (acct->second.empty()) cls->second.erase(acct);
  }

  void ClearClass(char instrument) { m_classes.erase(instrument); }

  // The trades of `acct` in `sym` in the store of class `instrument`, or null when none.
  const CTradeList* Find(char instrument, const CString& acct, const CString& sym) const {
    auto cls = m_classes.find(instrument);
    if (cls == m_classes.end()) return nullptr;
    auto a = cls->second.find(acct);
    if (a == cls->second.end()) return nullptr;
    auto s = a->second.find(sym);
    return s == a->second.end() ? nullptr : &s->second;
  }

 private:
  static bool ByRecordId(const CTradeUpdateItem* a, const CTradeUpdateItem* b) {
    if (a->RecordId != b->RecordId) return a->RecordId < b->RecordId;
    return std::less<const CTradeUpdateItem*>()(a, b);
  }

  using CBySymbol = std::unordered_map<CString, CTradeList>;
  std::map<char, std::unordered_map<CString, CBySymbol>> m_classes;
};
