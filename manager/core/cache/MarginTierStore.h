#pragma once
// CMarginTierStore: each account's margin tiers, one table for buys and one for sells, in the
// order the server sent them: that order decides which tier applies to a price.
//
// GUI thread only.

#include <map>
#include <memory>
#include <vector>

#include "msglib/admin/MarginTierItem.h"
#include "platform/base/String.h"

class CAcctMaintRqstMsg;

class CMarginTierStore {
 public:
  using CTierList = std::vector<std::unique_ptr<CMarginTierItem>>;

  // 'A' and 'C' replace both of the account's tables with the message's tiers (side 'B' to the
  // buy table, any other to the sell table); 'D' drops both. The message's list is left empty.
  void SetMarginTiers(CAcctMaintRqstMsg& msg);
  // Appends one tier of a margin-tier list to its account's table of its side.
  void AddTier(std::unique_ptr<CMarginTierItem> tier);
  // The first tier of the side's table whose class is `instrument` and whose floor is at or
  // below the price (within 1e-10); null when none.
  const CMarginTierItem* FindMarginTier(char instrument, const CString& acct, double price,
                                        char side) const;
  const CTierList* FindList(const CString& acct, bool buys) const;
  void ClearMarginTiers();
  // Counts the changes: kept margin values are good while it stands still.
  unsigned Revision() const { return m_revision; }

 private:
  unsigned m_revision = 0;
  std::map<CString, CTierList> m_buys;
  std::map<CString, CTierList> m_sells;
};
