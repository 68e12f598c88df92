// Exchange alerts of the cache: the latest alert per symbol and exchange, and per symbol the
// alerts of every exchange folded into one record.

#include "manager/core/cache/BaseCache.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"

namespace {

// Keeps two maps of records current from alert messages, one keyed by symbol and exchange, the
// other by symbol alone. Updates create a missing record and let it apply the message, while
// lookups create nothing and return null for an unknown key. The maps own their records, so a
// pointer from a lookup is good at most until its map is cleared.
CString AlertKey(const CString& sym, const CString& exchange) { return sym + "_" + exchange; }

template <class Record>
Record& FindOrCreate(std::unordered_map<CString, std::unique_ptr<Record>>& map,
                     const CString& key) {
  // A new key gets an empty pointer here, filled on the next line; the record's heap address
  // survives a later rehash.
  std::unique_ptr<Record>& record = map[key];
  if (!record) record = std::make_unique<Record>();
  return *record;
}

}  // namespace

void CBaseCache::UpdateExchAlert(CAlert2Msg* msg) {
  if (msg) FindOrCreate(m_exchAlerts, AlertKey(msg->Symbol, msg->ListName)).ApplyAlert(*msg);
}

void CBaseCache::UpdateExchAlertList(CMdxListRply2Msg* reply) {
  if (reply == nullptr) return;
  for (const auto& item : reply->Items) {
    // The exchange comes from the reply, not the item: IBM in list NYSE updates "IBM_NYSE", as a
    // single alert would.
    FindOrCreate(m_exchAlerts, AlertKey(item->Symbol, reply->ListName))
        .ApplyListItem(*item, reply->ListName);
  }
}

void CBaseCache::UpdateMdxInfo(CAlert2Msg* msg, bool secondPair) {
  if (msg == nullptr) return;
  CMdxInfo& info = FindOrCreate(m_mdxInfos, msg->Symbol);
  if (secondPair) {
    info.ApplyNasdaqAlert(*msg);
  } else {
    info.ApplyAlert(*msg);
  }
}

void CBaseCache::UpdateMdxInfoList(CMdxListRply2Msg* reply, bool secondPair) {
  if (reply == nullptr) return;
  for (const auto& item : reply->Items) {
    CMdxInfo& info = FindOrCreate(m_mdxInfos, item->Symbol);
    if (secondPair) {
      info.ApplyNasdaqListItem(*item, reply->ListName);
    } else {
      info.ApplyListItem(*item, reply->ListName);
    }
  }
}

void CBaseCache::SetMdxStatus(const CString& sym, int statusCounter) {
  // A zero or negative counter neither overwrites the stored status nor creates a record.
  if (statusCounter > 0) FindOrCreate(m_mdxInfos, sym).Status = statusCounter;
}

CExchAlertInfo* CBaseCache::FindExchAlert(const CString& sym, const CString& exchange) const {
  auto it = m_exchAlerts.find(AlertKey(sym, exchange));
  return it == m_exchAlerts.end() ? nullptr : it->second.get();
}

CMdxInfo* CBaseCache::FindMdxInfo(const CString& sym) const {
  auto it = m_mdxInfos.find(sym);
  return it == m_mdxInfos.end() ? nullptr : it->second.get();
}

void CBaseCache::ClearExchAlerts() { m_exchAlerts.clear(); }

void CBaseCache::ClearMdxInfos() { m_mdxInfos.clear(); }
