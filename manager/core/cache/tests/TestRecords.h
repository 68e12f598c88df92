#pragma once
// Cache records for the tests of windows' rows and models that have no cache of their own, held
// as windows hold them: quote records in a table of their own that hands out handles, and order
// and account records filed in a cache of their own.

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RecordRefs.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/String.h"

class CTestQuoteRecords {
 public:
  // The record of `key`, made empty when there is none.
  CQuoteInfo& Add(const CString& key) { return m_table.try_emplace(key).first->second; }
  CQuoteInfo* Find(const CString& key) {
    auto* entry = m_table.Find(key);
    return entry ? &entry->second : nullptr;
  }
  CQuoteRef Hold(const CQuoteInfo* record) { return CQuoteRef::Of(m_table, record); }
  CQuoteRef Hold(const CString& key) { return Hold(Find(key)); }
  // The record goes; its cell is the next one's.
  void Remove(const CString& key) { m_table.erase(key); }

 private:
  CQuoteTable m_table;
};

class CTestCacheRecords {
 public:
  // An order record of the class filed under `recordId` (the next one from 1 when 0).
  COrderUpdateItem& AddOrder(char instrument = 'E', int recordId = 0) {
    if (recordId == 0) recordId = ++m_lastId;
    COrderListRplyMsg page;
    page.Instrument = instrument;
    auto item = std::make_unique<COrderUpdateItem>();
    item->Instrument = instrument;
    item->RecordId = recordId;
    page.AddOrderUpdateItem(std::move(item));
    m_cache->AddOrderList(&page);
    return *m_cache->GetOrderStore(instrument)->FindNumbered(recordId);
  }
  // The account record of `name`, made when there is none.
  CAcctItem& AddAccount(const CString& name) {
    std::unique_ptr<CAcctItem>& record = m_cache->GetAccounts()[name];
    if (!record) record = std::make_unique<CAcctItem>();
    record->Acct = name;
    return *record;
  }
  COrderRef Hold(const COrderUpdateItem* order) const { return m_cache->HoldOrder(order); }
  CAcctRef Hold(const CAcctItem* acct) const { return m_cache->HoldAccount(acct); }
  CBaseCache& Cache() { return *m_cache; }

 private:
  std::unique_ptr<CBaseCache> m_cache = std::make_unique<CBaseCache>();
  int m_lastId = 0;
};
