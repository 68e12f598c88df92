/*
 * Keeps one list of risk items per account and searches it for an order from the most specific
 * item to the least. SetRiskItems replaces or drops whole lists, while UpdateRiskItem changes or
 * adds one item. Item pointers handed out stay valid while a list grows, but end when it is
 * replaced or erased.
 */
#include "manager/core/cache/RiskItemStore.h"

#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/orders/OrderMsg.h"

void CRiskItemStore::SetRiskItems(CAcctMaintRqstMsg& msg) {
  if (msg.Action == 'A' || msg.Action == 'C') {
    // ListOf makes the account's entry even if the message then changes nothing, so FindList gives
    // an empty list afterwards, not null.
    CRiskList& list = ListOf(msg.Acct);
    if (!msg.RiskItems.empty() || msg.NoRisk) {
      list.clear();
      for (auto& item : msg.RiskItems) {
        // Null entries are dropped here because the searches dereference items without a check.
        if (item) list.push_back(std::move(item));
      }
      msg.RiskItems.clear();
    }
  } else if (msg.Action == 'D') {
    m_lists.erase(msg.Acct);
  }
}

CRiskItem* CRiskItemStore::UpdateRiskItem(const CAcctMaintRqstMsg& msg) {
  if (msg.RiskItems.empty() || !msg.RiskItems.front()) return nullptr;
  const CRiskItem& from = *msg.RiskItems.front();
  CRiskList& list = ListOf(msg.Acct);
  for (auto& item : list) {
    if (item->Product == from.Product) {
      *item = from;
      return item.get();
    }
  }
  list.push_back(std::make_unique<CRiskItem>(from));
  return list.back().get();
}

const CRiskItemStore::CRiskList* CRiskItemStore::FindList(const CString& acct) const {
  auto it = m_lists.find(acct);
  return it == m_lists.end() ? nullptr : &it->second;
}

CRiskItem* CRiskItemStore::FindRiskItem(const COrderMsg& order, const CString& sym,
                                        bool exactOnly) const {
  const CRiskList* list = FindList(order.Acct);
  if (list == nullptr) return nullptr;
  const char type = order.Instrument;
  for (const auto& item : *list) {
    if (item->Type == type && item->Product == sym) return item.get();
  }
  if (exactOnly) return nullptr;
  for (const auto& item : *list) {
    const CString& product = item->Product;
    // A lone "*" waits for the last loop. "*.TO" has an ending of 3 characters, which matches the
    // end of "RY.TO". The first stored match wins, not the longest.
    if (item->Type != type || product.GetLength() <= 1 || product[0] != '*') continue;
    const int ending = product.GetLength() - 1;
    if (ending <= sym.GetLength() && sym.Right(ending) == product.Mid(1)) return item.get();
  }
  for (const auto& item : *list) {
    if (item->Type == type && item->Product == "*") return item.get();
  }
  return nullptr;
}
