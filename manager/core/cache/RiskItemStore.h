#pragma once
// CRiskItemStore: the per-symbol risk limits of each account (CRiskItem), kept current from the
// server's risk lists and account maintenance messages, and found for an order: the symbol's
// own item, else a "*"-and-ending pattern of the symbol's ending, else the account's "*" item,
// always of the order's instrument class.
//
// GUI thread only.

#include <map>
#include <memory>
#include <vector>

#include "msglib/admin/RiskItem.h"
#include "platform/base/String.h"

class CAcctMaintRqstMsg;
class COrderMsg;

class CRiskItemStore {
 public:
  using CRiskList = std::vector<std::unique_ptr<CRiskItem>>;

  // 'A' and 'C' take the message's items when it carries any, or carries NoRisk (the list is
  // then replaced); 'D' drops the account's list. The message's list is left empty.
  void SetRiskItems(CAcctMaintRqstMsg& msg);
  // Adds or overwrites (by Product) the message's first item; the stored item, or null when the
  // message carries none.
  CRiskItem* UpdateRiskItem(const CAcctMaintRqstMsg& msg);
  CRiskItem* FindRiskItem(const COrderMsg& order, const CString& sym, bool exactOnly) const;
  // The account's list, made when missing.
  CRiskList& ListOf(const CString& acct) { return m_lists[acct]; }
  const CRiskList* FindList(const CString& acct) const;
  void ClearRiskItems() { m_lists.clear(); }

 private:
  std::map<CString, CRiskList> m_lists;
};
