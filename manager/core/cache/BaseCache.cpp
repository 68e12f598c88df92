// The cache object itself: its stores and their sizes, construction and destruction, the clear
// operations and the few operations that belong to no single store.

#include "manager/core/cache/BaseCache.h"

#include <iterator>

#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "msglib/admin/StationConfigMsg.h"

namespace {

// Expected volumes: the equity store holds by far the most orders and trades.
struct StoreSize {
  // The letter handed to the order store at construction, where it names the class the store
  // serves.
  char instrument;
  std::size_t all;
  // Expected count of open orders among them, given to the store apart from the total.
  std::size_t open;
};
// Rows must stand in the order of kOrderClasses: the constructor pairs the two by index, and its
// static_assert compares only the counts, not the letters.
constexpr StoreSize kOrderStoreSizes[] = {
    {'E', 500009, 25013}, {'F', 25013, 1201}, {'O', 25013, 1201},
    {'X', 25013, 1201},   {'B', 25013, 1201},
};
// One size per letter of kTradeClasses, in that order: 500009 for 'E', 25013 each for 'F', 'O' and
// 'X'. Class 'B' has orders but no trade map.
constexpr std::size_t kTradeMapSizes[] = {500009, 25013, 25013, 25013};

// IsCurrency accepts these codes before any message has arrived.
constexpr const char* kSeedCurrencies[] = {"USD", "CAD", "GBP", "EUR", "CHF", "SEK",
                                           "DKK", "BRL", "JPY", "HKD", "CNY"};

}  // namespace

// Members are built in the order the header declares them, so m_accounts already exists when the
// account store binds its reference to it. The position and master group stores receive the cache
// while its constructor is still running.
CBaseCache::CBaseCache()
    : m_acctStore(std::make_unique<CAccountStore>(m_accounts)),
      m_riskItems(std::make_unique<CRiskItemStore>()),
      m_marginTiers(std::make_unique<CMarginTierStore>()),
      m_positions(std::make_unique<CPositionStore>(*this)),
      m_masterGroups(std::make_unique<CMasterGroupStore>(*this)) {
  static_assert(std::size(kOrderStoreSizes) == std::size(kOrderClasses));
  for (std::size_t i = 0; i < std::size(kOrderClasses); ++i) {
    m_orderStores[i] = std::make_unique<COrderStore>(
        kOrderStoreSizes[i].instrument, kOrderStoreSizes[i].all, kOrderStoreSizes[i].open);
  }
  // Reserving up front spares the hash tables repeated rehashing while the first lists pour in.
  for (std::size_t i = 0; i < std::size(kTradeClasses); ++i) m_trades[i].reserve(kTradeMapSizes[i]);
  m_quoteInfos.reserve(20011);
  m_quoteRequestTimes.reserve(20011);
  m_quoteTypes.reserve(101);
  m_sendTimes.reserve(127);
  m_symbolCurrencies.reserve(1201);
  m_levelTwoInfos.reserve(127);
  m_exchAlerts.reserve(3301);
  m_mdxInfos.reserve(3301);
  m_symbolCodes.reserve(331);
  m_currencies.insert(std::begin(kSeedCurrencies), std::end(kSeedCurrencies));

  // The two registries are wired to each other here, before SetHost gives either of them a host.
  RegTable.SetLocalRegistry(&OldRegistration);
  RegTable.SetLinkFinder(&CBaseCache::FindQuoteLink, this);
  OldRegistration.SetWindowTable(&RegTable);

  // No host is set yet, so a problem that a loader passes to ReportFileProblem is queued until
  // SetHost.
  LoadSymbolCodes();
  BuildTickSizeTables();
  LoadSpreadNames();
  LoadBrokerCodes();
  m_acctStore->LoadLocalAccts();
}

// Saving comes first, while the records to be written still exist; then stores are freed so that
// whatever points at a record goes before the record itself.
CBaseCache::~CBaseCache() {
  m_masterGroups->SaveMasterGroups();
  m_acctStore->SaveLocalAccts();
  // Master groups point at holders, holders at records and account records.
  m_masterGroups.reset();
  m_positions.reset();
  // A file that was never read is not written over with an empty store.
  if (m_symInfoLoaded) SaveSymInfo();
  ClearTickSizes();
  ClearFuturesSymbols();
  m_futuresSymbols.clear();
  // The account store still holds a reference to this map, which stays valid: the store is
  // declared after the map and is therefore destroyed before it.
  m_accounts.clear();
  ClearLeveragedEtfs();
  ClearRssChannels();
  ClearNewsChannels();
  ClearStationConfigItems();
  ClearQuoteItemLists();
  // Spreads point at quote records and quote records at spreads: both go together.
  ClearSpreads();
  ClearQuoteInfos();
  ClearSymInfos();
  ClearMdxInfos();
  ClearExchAlerts();
  ClearLevelTwoInfos();
  m_logItems.clear();
  m_sendTimes.clear();
  ClearSpreadTradeRows();
  for (char instrument : kTradeClasses) ClearTrades(instrument);
  ClearTradeList();
  for (char instrument : kOrderClasses) ClearOrders(instrument);
  ClearDeletedOrders();
}

// Passing null detaches the cache and both registries; queued file problems then stay queued for
// the next host.
void CBaseCache::SetHost(CCacheHost* host) {
  m_host = host;
  RegTable.SetHost(host);
  OldRegistration.SetHost(host);
  // What the data files of the constructor held that could not be used is told now.
  if (m_host) {
    for (const CString& problem : m_unreportedProblems) m_host->WriteLog(problem);
    m_unreportedProblems.clear();
  }
}

// A request from record 0 starts the list afresh: the first one sets the flag, clears the class
// and sends, and a second one returns at once while the flag stands. A request from, say, record
// 250 skips this block, so it neither clears nor is held back. The request must already carry its
// instrument, since that picks what is cleared.
void CBaseCache::RequestListPage(CBaseMsg& request, int firstRecordId, ListState* state,
                                 void (CBaseCache::*clear)(char)) {
  if (firstRecordId == 0 && state) {
    if (state->FullListRequested) return;
    state->FullListRequested = true;
    state->ListLoaded = false;
    (this->*clear)(request.Instrument);
  }
  if (m_host && m_host->HasMainConnection()) {
    m_host->StampFromMainConnection(request);
    request.SourceThreadId = 0;
    m_host->SendToServer(request);
  }
}

void CBaseCache::ReportFileProblem(const CString& text) {
  if (m_host) {
    m_host->WriteLog(text);
  } else {
    m_unreportedProblems.push_back(text);
  }
}

// The setting is read at each call, so a change made while running takes effect at once.
bool CBaseCache::IsPrePostTrades() const {
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  return settings && settings->General.PrePostTrades;
}

bool CBaseCache::IsUseClosePrice() const {
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  return settings && settings->General.UseClosePrice;
}

// ---- Log items, station configuration items ----------------------------------------------------

CLogItem* CBaseCache::AddLogItem(CLogMsg* msg) {
  if (msg == nullptr) return nullptr;
  // Indexing creates the group and the slot when missing. A known record is refilled in place, so
  // pointers to it stay good.
  std::unique_ptr<CLogItem>& slot = m_logItems[msg->MasterGroupId][msg->RecordId];
  if (!slot) slot = std::make_unique<CLogItem>();
  if (m_host) m_host->LogMsgToItem(*slot, *msg);
  // The master groups' totals follow their log items once the master groups are kept here.
  return slot.get();
}

// Uses find rather than indexing, so asking for an unknown group or record leaves no empty entry
// behind.
const CLogItem* CBaseCache::FindLogItem(const CString& masterGroupId, int recordId) const {
  auto group = m_logItems.find(masterGroupId);
  if (group == m_logItems.end()) return nullptr;
  auto item = group->second.find(recordId);
  return item == group->second.end() ? nullptr : item->second.get();
}

// A null message leaves an empty list rather than none, so GetStationConfigItems then returns a
// valid pointer to an empty vector.
void CBaseCache::SetStationConfigItems(CStationConfigMsg* msg) {
  ClearStationConfigItems();
  m_stationConfigItems = std::make_unique<std::vector<std::unique_ptr<CStationConfigItem>>>();
  if (msg == nullptr) return;
  for (auto& item : msg->ConfigItems) m_stationConfigItems->push_back(std::move(item));
  // The moved-from entries are null pointers by now; clearing keeps the message from listing them.
  msg->ConfigItems.clear();
}

void CBaseCache::FillStationConfigMsg(CStationConfigMsg* msg, const CStationCfg& cfg,
                                      const CString& station) const {
  if (msg == nullptr) return;
  msg->Station = station;
  msg->QuoteEntitlement0 = static_cast<int>(cfg.QuoteEntitlement0);
  msg->QuoteEntitlement1 = static_cast<int>(cfg.QuoteEntitlement1);
  msg->QuoteEntitlement2 = static_cast<int>(cfg.QuoteEntitlement2);
  msg->QuoteEntitlement3 = static_cast<int>(cfg.QuoteEntitlement3);
  msg->Features = static_cast<int>(cfg.Features);
  msg->Features2 = static_cast<int>(cfg.Features2);
  msg->Features3 = static_cast<int>(cfg.Features3);
  msg->Features4 = static_cast<int>(cfg.Features4);
  msg->Features5 = static_cast<int>(cfg.Features5);
  msg->Features6 = static_cast<int>(cfg.Features6);
  msg->Features7 = static_cast<int>(cfg.Features7);
  msg->Features8 = static_cast<int>(cfg.Features8);
  msg->RegionFlags = cfg.RegionFlags;
  // The message owns what its list holds, so it gets copies; the cache keeps its own items.
  msg->ConfigItems.clear();
  // With no list stored the message still goes out with the station and flags, and an empty item
  // list.
  if (!m_stationConfigItems) return;
  for (const auto& item : *m_stationConfigItems) {
    msg->ConfigItems.push_back(std::make_unique<CStationConfigItem>(*item));
  }
}

void CBaseCache::ClearStationConfigItems() { m_stationConfigItems.reset(); }

const CCommItem* CBaseCache::FindCommission(const CString& name) const {
  auto it = m_commissions.find(name);
  return it == m_commissions.end() ? nullptr : it->second.get();
}

// ---- Small services ---------------------------------------------------------------------------

CString CBaseCache::AddInstrumentSuffix(const CString& sym, char instrument) const {
  // Only class 'O' is suffixed, and a symbol that already contains ".O" at any position comes back
  // unchanged.
  if (instrument != 'O' || sym.Find(".O") >= 0) return sym;
  return QuoteKey(sym, 'O');
}

CString CBaseCache::GetSymbolCurrency(const CString& sym) const {
  auto it = m_symbolCurrencies.find(sym);
  return it == m_symbolCurrencies.end() ? CString() : it->second;
}

const CAcctItem* CBaseCache::FindAccount(const CString& acct) const {
  return m_acctStore->FindAccount(acct);
}

void CBaseCache::PurgeQuoteRequestTimes() {
  const OrvTime now = GetClock().Now();
  // With now at 100, an entry of 70 goes and one of 71 stays. Entries stamped later than now, as
  // after a clock set back, are kept.
  std::erase_if(m_quoteRequestTimes, [now](const auto& entry) {
    return entry.second <= now && now - entry.second >= 30;
  });
}

void CBaseCache::PurgeSendTimes() {
  const OrvTime now = GetClock().Now();
  // Same rule as for the quote requests, with a limit of 5: at 100, an entry of 95 goes and one of
  // 96 stays.
  std::erase_if(m_sendTimes, [now](const auto& entry) {
    return entry.second <= now && now - entry.second >= 5;
  });
}

// Empties the roots only; m_futuresSymbols is a separate map, which the destructor clears on its
// own.
void CBaseCache::ClearFuturesSymbols() { m_futuresRoots.clear(); }

void CBaseCache::ClearLeveragedEtfs() {
  m_leveragedEtfs.clear();
  // The revision rises even if the list was already empty; sums weighed with the list compare it
  // to see that they are out of date.
  ++m_leveragedEtfsRevision;
}

void CBaseCache::SetLeveragedEtf(const CString& sym, std::unique_ptr<CSymItem> item) {
  // Replacing a symbol's item frees the old one, so a pointer to it must not be kept across this
  // call.
  m_leveragedEtfs[sym] = std::move(item);
  ++m_leveragedEtfsRevision;
}
