#pragma once
// The session services the positions use (currency rates and the risk actions), run by the
// cache over its own records: CCacheServiceHost answers the services from the cache's quote
// records, accounts and holders and sends through the cache's host, so the rates and actions
// follow one set of rules whoever asks for them.
//
// GUI thread only.

#include "manager/core/services/DestServices.h"
#include "manager/core/services/RiskAlerts.h"
#include "manager/core/services/ServiceHost.h"

class CBaseCache;
class CPositionStore;

class CCacheServiceHost : public CServiceHost {
 public:
  CCacheServiceHost(CBaseCache& cache, CPositionStore& positions)
      : m_cache(cache), m_positions(positions) {}

  CString GetUserId() const override;
  bool IsQuotesWanted() const override;
  SQuoteRecordView FindQuoteRecord(const CString& key) const override;
  CString AddInstrumentSuffix(const CString& sym, char instrument) const override;
  void SubscribeQuote(const CString& sym) override;
  bool IsCurrency(const CString& code) const override;
  const CAcctItem* FindAccount(const CString& acct) const override;
  CString GetTradedCurrency(const CString& sym) const override;
  CRiskAlertArms* FindAccountHolder(const CString& acct) const override;
  bool HasMainConnection() const override;
  void StampFromMainConnection(CBaseMsg& msg) const override;
  void SendToServer(CBaseMsg& msg) override;
  void WriteLog(const CString& text) override;

 private:
  CBaseCache& m_cache;
  CPositionStore& m_positions;
};

class CCacheServices : public CDestServices, public CRiskAlerts {
 public:
  CCacheServices(CBaseCache& cache, CPositionStore& positions) : m_host(cache, positions) {
    SetServiceHost(&m_host);
  }

 private:
  CCacheServiceHost m_host;
};
