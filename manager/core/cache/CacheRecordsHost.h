#pragma once
// CCacheRecordsHost: the part of a session host that the client data cache answers: quote
// records and the reference prices market alerts left for them, instrument suffixes, futures
// lists and roots, currencies, accounts, the currency a symbol traded in, tick tables, symbol
// codes and broker names. A session host derives from it and answers the rest (settings,
// connections, windows) itself.
//
// GUI thread only, like the cache.

#include "manager/core/services/ServiceHost.h"

class CBaseCache;

class CCacheRecordsHost : public CServiceHost {
 public:
  // `cache` is borrowed and outlives the host.
  explicit CCacheRecordsHost(CBaseCache& cache) : m_records(cache) {}

  SQuoteRecordView FindQuoteRecord(const CString& key) const override;
  CString AddInstrumentSuffix(const CString& sym, char instrument) const override;
  void SubscribeQuote(const CString& sym) override;
  bool HasFuturesSymbols() const override;
  bool IsListedFuturesSymbol(const CString& displaySym) const override;
  const CSymItem* FindFuturesRoot(const CString& root) const override;
  bool IsCurrency(const CString& code) const override;
  const CAcctItem* FindAccount(const CString& acct) const override;
  CString GetTradedCurrency(const CString& sym) const override;
  const CTickSizeRows* GetTickSizeTable(const CString& market) const override;
  const CString* FindSymbolCode(const CString& code) const override;
  const CString* FindBrokerName(const CString& market, const CString& code) const override;
  bool GetSymInfoPrices(const CString& sym, double& first, double& second) const override;

 protected:
  CBaseCache& Records() const { return m_records; }

 private:
  CBaseCache& m_records;
};
