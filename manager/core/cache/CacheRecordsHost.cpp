/*
 * Passes a session host's record queries to the one cache it was built over. Nothing is stored
 * here, so an answer reflects the cache at the moment of the call. Lookups that return pointers
 * lend out records rather than hand them over.
 */
#include "manager/core/cache/CacheRecordsHost.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteRecordView.h"

SQuoteRecordView CCacheRecordsHost::FindQuoteRecord(const CString& key) const {
  return QuoteRecordViewOf(m_records.FindQuoteInfo(key));
}

CString CCacheRecordsHost::AddInstrumentSuffix(const CString& sym, char instrument) const {
  return m_records.AddInstrumentSuffix(sym, instrument);
}

void CCacheRecordsHost::SubscribeQuote(const CString& sym) { m_records.SubscribeQuote(sym); }

bool CCacheRecordsHost::HasFuturesSymbols() const { return !m_records.GetFuturesSymbols().empty(); }

bool CCacheRecordsHost::IsListedFuturesSymbol(const CString& displaySym) const {
  return m_records.GetFuturesSymbols().count(displaySym) != 0;
}

// Returns null both for an unknown root and for one listed with an empty pointer. The find leaves
// the table unchanged, where indexing would add an entry.
const CSymItem* CCacheRecordsHost::FindFuturesRoot(const CString& root) const {
  const auto& roots = m_records.GetFuturesRoots();
  auto it = roots.find(root);
  return it == roots.end() ? nullptr : it->second.get();
}

bool CCacheRecordsHost::IsCurrency(const CString& code) const { return m_records.IsCurrency(code); }

const CAcctItem* CCacheRecordsHost::FindAccount(const CString& acct) const {
  return m_records.FindAccount(acct);
}

CString CCacheRecordsHost::GetTradedCurrency(const CString& sym) const {
  return m_records.GetSymbolCurrency(sym);
}

const CTickSizeRows* CCacheRecordsHost::GetTickSizeTable(const CString& market) const {
  return m_records.GetTickSizeTable(market);
}

const CString* CCacheRecordsHost::FindSymbolCode(const CString& code) const {
  return m_records.FindSymbolCode(code);
}

const CString* CCacheRecordsHost::FindBrokerName(const CString& market, const CString& code) const {
  return m_records.FindBrokerName(market, code);
}

bool CCacheRecordsHost::GetSymInfoPrices(const CString& sym, double& first, double& second) const {
  const CMdxInfo* info = m_records.FindMdxInfo(sym);
  // On false the caller's two variables keep their old values. True says only that a record
  // exists; the prices are passed on as they stand, zero included.
  if (info == nullptr) return false;
  first = info->RefPrice1;
  second = info->RefPrice2;
  return true;
}
