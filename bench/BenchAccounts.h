// Accounts as the order server's account list gives them, for the benchmarks that load a cache.

#pragma once

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "platform/base/String.h"

// Accounts "ACCT0" to "ACCT<count - 1>" in the cache, as one reply of the account list.
inline void LoadBenchAccounts(CBaseCache& cache, int count) {
  CAcctRplyMsg accounts;
  accounts.LastAcct = "more";
  for (int a = 0; a < count; ++a) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct.Format("ACCT%d", a);
    accounts.Accts.push_back(std::move(acct));
  }
  CString last;
  cache.Positions().ApplyAccountReply(accounts, last);
}
