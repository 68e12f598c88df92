/*
 * Answers the position services from two sources: quotes, symbols and accounts come from the
 * cache, holders and the wish for quotes from the position store. Connection, user and log calls
 * go on to the cache's own host, which may be absent. It is asked for on each such call, so a host
 * attached later is picked up.
 */
#include "manager/core/cache/CacheServices.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/PositionStore.h"

CString CCacheServiceHost::GetUserId() const {
  return m_cache.GetHost() ? m_cache.GetHost()->GetUserId() : CString();
}

bool CCacheServiceHost::IsQuotesWanted() const { return m_positions.IsQuotesWanted(); }

// A missing record gives a default view, whose Item callers can test. Item points at the cache's
// record, while the other fields are copies that do not follow later quotes.
SQuoteRecordView CCacheServiceHost::FindQuoteRecord(const CString& key) const {
  SQuoteRecordView view;
  const CQuoteInfo* record = m_cache.FindQuoteInfo(key);
  if (record == nullptr) return view;
  view.Item = record;
  view.Loaded = record->Loaded;
  view.MidPrice = record->MidPrice;
  view.ContractMultiplier = record->FuturesMultiplier;
  return view;
}

CString CCacheServiceHost::AddInstrumentSuffix(const CString& sym, char instrument) const {
  return m_cache.AddInstrumentSuffix(sym, instrument);
}

void CCacheServiceHost::SubscribeQuote(const CString& sym) { m_cache.SubscribeQuote(sym); }

bool CCacheServiceHost::IsCurrency(const CString& code) const { return m_cache.IsCurrency(code); }

const CAcctItem* CCacheServiceHost::FindAccount(const CString& acct) const {
  return m_cache.FindAccount(acct);
}

CString CCacheServiceHost::GetTradedCurrency(const CString& sym) const {
  return m_cache.GetSymbolCurrency(sym);
}

CRiskAlertArms* CCacheServiceHost::FindAccountHolder(const CString& acct) const {
  return m_positions.FindAccountHolder(acct);
}

bool CCacheServiceHost::HasMainConnection() const {
  return m_cache.GetHost() && m_cache.GetHost()->HasMainConnection();
}

void CCacheServiceHost::StampFromMainConnection(CBaseMsg& msg) const {
  if (m_cache.GetHost()) m_cache.GetHost()->StampFromMainConnection(msg);
}

// Without a host the message is dropped and the caller is not told; HasMainConnection is false in
// that case.
void CCacheServiceHost::SendToServer(CBaseMsg& msg) {
  if (m_cache.GetHost()) m_cache.GetHost()->SendToServer(msg);
}

void CCacheServiceHost::WriteLog(const CString& text) {
  if (m_cache.GetHost()) m_cache.GetHost()->WriteLog(text);
}
