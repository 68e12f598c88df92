#pragma once
// CBaseCache: Rudorar's in-memory store of what the servers have sent and the windows show:
// orders and trades per instrument class, quote records, level 2 books, exchange alerts,
// spreads, symbol tables, tick sizes and the lists the message handlers keep for others, with
// the two subscription registries (windows and local programs) and the cache's data files.
//
// One instance lives inside the central object for the whole run. It is used on the GUI
// thread only and takes no lock. It owns every record it holds; look-ups lend raw pointers for
// the call that made them. A removed quote record's memory goes to the next record, and an
// account reload or a new login frees every order and account record: whoever keeps a record
// beyond the call keeps a handle of it (RecordRefs.h, HoldQuote and the like). Order records
// that the server deletes move to the deleted list and stay readable until the order records
// are freed all at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/cache/FeedChannels.h"
#include "manager/core/cache/LevelTwoInfo.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/OldRegistration.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RecordRefs.h"
#include "manager/core/cache/RegTable.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/cache/SpreadTradeRow.h"
#include "manager/core/cache/SwipeOrder.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/cache/TradeIndex.h"
#include "manager/core/services/TickSizeRow.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationConfigItem.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/marketdata/TextPool.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/FlatTable.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class CAccountStore;
class CAckMsg;
class CBaseMsg;
class CAlert2Msg;
class CBookRplyMsg;
class CBookUpdateMsg;
class CCacheHost;
class CGeneralEventMsg;
class CMarginTierStore;
class CMasterGroupStore;
class CMdxListRply2Msg;
class CMsgSubscriber;
class COrderIdMsg;
class COrderListRplyMsg;
class COrderMsg;
class COrderUpdateMsg;
class CPositionStore;
class CQuoteMsg;
class CQuoteRplyMsg;
class CQuoteRqstMsg;
class CRiskItemStore;
class CStationConfigMsg;
class CStationCfg;
class CTradeListRplyMsg;
class CTradeUpdateMsg;

// Of the cancel, close and swipe services.
class CBaseFrame;
class CFlattenParams;
class CGeneralMsg;
class COrderSender;
class COrderServiceHost;
struct SClosablePosition;

class CBaseCache {
 public:
  static constexpr const char* kSymCodeFile = ".\\$OrvSymCode.txt";
  static constexpr const char* kBrokerCodesFile = ".\\$OrvBrokerCodes.dat";
  static constexpr const char* kSymInfoFile = ".\\$OrvSymInfo.dat";
  // The instrument classes that have orders, and those that have trades.
  static constexpr char kOrderClasses[] = {'E', 'F', 'O', 'X', 'B'};
  static constexpr char kTradeClasses[] = {'E', 'F', 'O', 'X'};
  // List pages ask for this many records.
  static constexpr int kListPageSize = 250;

  using CTradeMap = std::unordered_map<int, std::unique_ptr<CTradeUpdateItem>>;
  using CTickSizeTable = std::vector<std::unique_ptr<CTickSizeRow>>;

  // Paging and load state of one order or trade class's list.
  struct ListState {
    int NextPageStart = 0;  // record id after which the next page starts
    bool PageDue = false;
    bool FullListRequested = false;
    bool ListLoaded = false;
  };

  // Builds the stores, seeds the currency set and loads the symbol codes, the built-in tick
  // tables, the spread names and the broker names. Missing files leave their stores empty.
  CBaseCache();
  CBaseCache(const CBaseCache&) = delete;
  CBaseCache& operator=(const CBaseCache&) = delete;
  // Writes the symbol information file when it was loaded, then frees every store.
  virtual ~CBaseCache();

  // Where the cache and its registries reach the session; borrowed, null while there is none
  // (then nothing is sent and settings take their defaults).
  void SetHost(CCacheHost* host);
  CCacheHost* GetHost() const { return m_host; }

  // The two subscription registries: windows and local programs.
  CRegTable RegTable;
  COldRegistration OldRegistration;

  // ---- Handles of records ---------------------------------------------------------------------

  // A handle of the record that reads as empty once the record is gone (RecordRefs.h); the
  // empty handle for null or for what is none of the cache's records.
  CQuoteRef HoldQuote(const CQuoteInfo* record) const;
  COrderRef HoldOrder(const COrderUpdateItem* order) const;
  CAcctRef HoldAccount(const CAcctItem* acct) const;
  // Counts the times every order record was freed (a new list, the cache's end).
  std::uint64_t OrderRecordsEpoch() const { return m_orderRecordsEpoch; }

  // ---- Orders ---------------------------------------------------------------------------------

  // The store of an order class ('E', 'F', 'O', 'X', 'B'); null for any other letter.
  COrderStore* GetOrderStore(char instrument);
  // The order class whose updates come as messages of `type`; 0 for a type that is none.
  static char OrderUpdateClass(MsgTypes type);
  const COrderStore* GetOrderStore(char instrument) const;
  // Stores every order of a list page; the record id of its last item, 0 for an empty page.
  int AddOrderList(COrderListRplyMsg* reply);
  // Stores an order update of the class; the stored (or deleted) record, null for a class
  // without a store.
  COrderUpdateItem* UpdateOrder(COrderUpdateMsg* msg, char instrument);
  // A new order about to be sent, filed under its temporary id until the server numbers it.
  COrderUpdateItem* AddPendingOrder(COrderMsg* order);
  // The server returned the order unnumbered: its pending record goes.
  void RemovePendingOrder(COrderMsg* order);
  void UpdateOrderStatus(COrderIdMsg* msg);
  // The server acknowledged a cancel: the order it names keeps the acknowledgement's
  // confirmation.
  void AddOrderCxlInfo(const CAckMsg& ack);
  void ApplyTriggerPrice(CGeneralEventMsg* msg);
  // A cancel or change goes out without side 'X'. Always true.
  bool RecordCancelRequest(COrderMsg* msg);
  COrderUpdateItem* FindOrderByNumber(int recordId) const;
  // An order not yet numbered, by its temporary id.
  COrderUpdateItem* FindOrderByKey(const CString& tempId) const;
  COrderUpdateItem* FindOrderBySymbol(const CString& sym, char instrument) const;
  COrderUpdateItem* FindNewestOpenOrder(const CString& sym, char instrument, bool newest) const;
  int CountOpenOrders(const CString& sym, const CString& acct, bool buySide, char instrument) const;
  int GetOpenOrderExposure(const COrderMsg* msg, bool buys, bool sells, bool shortSells,
                           bool byFuturesRoot) const;
  bool HasOpenSellOrder(const COrderMsg* msg) const;
  int SumChildExecQty(int parentRecordId, char instrument) const;
  int SumOpenChildLeaves(int parentRecordId, int excludedRecordId, char instrument) const;
  COrderUpdateItem* FindRecentDuplicateOrder(COrderMsg* msg) const;
  // Records the server deleted, kept alive for the windows that still point at them.
  int GetDeletedOrderCount() const { return static_cast<int>(m_deletedOrders.size()); }
  const std::map<CString, CString>& GetSpreadSymbols() const { return m_spreadSymbols; }
  // The last send time per key, written by the order checks.
  std::unordered_map<CString, OrvTime>& GetSendTimes() { return m_sendTimes; }
  void PurgeSendTimes();
  void RequestOrderList(int firstRecordId, char instrument);
  void RequestTradeList(int firstRecordId, char instrument);
  ListState* GetOrderListState(char instrument);
  ListState* GetTradeListState(char instrument);
  // Free the class's order records, or the deleted ones: the only ways an order record goes.
  void ClearOrders(char instrument);
  void ClearDeletedOrders();

  // ---- Trades ---------------------------------------------------------------------------------

  CTradeMap* GetTradeMap(char instrument);
  int AddTradeList(CTradeListRplyMsg* reply);
  CTradeUpdateItem* UpdateTrade(CTradeUpdateMsg* msg);
  CTradeUpdateItem* FindTradeByNumber(int recordId) const;
  CString FormatTradeCommission(const CTradeUpdateItem* trade) const;
  static CString GetCommUnitText(char unit);
  // The currency of the last trade of a symbol; empty when it never traded.
  CString GetSymbolCurrency(const CString& sym) const;
  int GetDeletedTradeCount() const { return static_cast<int>(m_deletedTrades.size()); }
  // The stored trades of class `instrument` of one account in one symbol, in record-id order;
  // null when there are none.
  const CTradeIndex::CTradeList* FindPositionTrades(char instrument, const CString& acct,
                                                    const CString& sym) const {
    return m_tradeIndex.Find(instrument, acct, sym);
  }
  // Spread id → symbol → the trades of that spread and symbol.
  const std::map<CString, std::map<CString, std::unique_ptr<CSpreadTradeRow>>>& GetSpreadTradeRows()
      const {
    return m_spreadRows;
  }
  // Spread ids whose rows changed since the position summary last took them.
  std::set<CString>& GetChangedSpreadIds() { return m_changedSpreadIds; }
  // The account recalculation marks the quote records it reads while a cycle runs; ending the
  // cycle clears every mark at once. The marked records are also listed, each once, so that a
  // window can visit what changed without testing every record it shows.
  bool IsRecalculated(const CQuoteInfo& quote) const { return quote.RecalcCycle == m_recalcCycle; }
  void MarkRecalculated(CQuoteInfo& quote) {
    if (quote.RecalcCycle == m_recalcCycle) return;
    quote.RecalcCycle = m_recalcCycle;
    m_recalculatedQuotes.push_back(&quote);
  }
  // Read as keys only: a record removed since it was marked may still be listed.
  const std::vector<const CQuoteInfo*>& GetRecalculatedQuotes() const {
    return m_recalculatedQuotes;
  }
  void EndQuoteRecalcCycle();
  // Counts what changed quote records (pushed quotes, replies, option pricing runs): whoever
  // shows what quotes make of positions compares it to tell whether any may have changed.
  std::uint64_t GetQuoteChanges() const { return m_quoteChanges; }
  void ClearTrades(char instrument);
  void ClearTradeList();
  void ClearSpreadTradeRows();

  // ---- Quote records --------------------------------------------------------------------------

  // The record of a symbol (joined with a share class letter when one is given), or null.
  CQuoteInfo* FindQuoteInfo(const CString& sym, char shareClass = 0) const;
  // The key a quote of this symbol and share class is filed under.
  CString QuoteKey(const CString& sym, char shareClass) const;
  // Keeps a quote subscription referenced by the main frame; sends nothing.
  void SubscribeQuote(const CString& sym);
  void LoadQuoteList(CQuoteRplyMsg* reply, CMsgSubscriber* owner);
  // Merges a pushed level 1 quote into its record and recomputes the record's spreads; the
  // record (the windows' context) or null when the symbol has none.
  CQuoteInfo* ApplyQuote(CQuoteMsg* msg);
  // The link that `record`, the one ApplyQuote gave for `quote`, keeps of its windows in
  // RegTable, when the quote comes under the record's usual object name: the symbol filed alone
  // and its "@*" stream. Null for any other quote: its windows are looked up.
  static SDispatchLink* QuoteDispatchLink(const CQuoteMsg& quote, CQuoteInfo* record);
  // The key of the windows of a record's usual object (the symbol's "@*" stream).
  static CString UsualQuoteObject(const CString& recordKey) { return recordKey + "@*"; }
  // A drain that holds the quotes to come starts their look-ups early, so that a record among a
  // million is in the processor's cache when its quote's turn comes: step s for the messages up
  // to kPrefetchAhead[s] places on, kPrefetchGroup[s] of them at once (the drain takes the step
  // once every so many messages, for that many). Step 0 asks for the slots of the record, 1
  // (once those are in) for the record, whose dispatch link names the quote's windows (their
  // lists are shared by the keys and stay warm); 2 for nothing more. A quote that comes under
  // another object name than the record's usual one has its windows' entry looked up early
  // beside (its slots at step 0, the entry at step 1). Only the usual record key, the symbol
  // alone, is looked up early. Nothing changes. The quote's key hashes, taken where it was
  // decoded, serve every step and the look-ups themselves.
  //
  // Asking for a record's lines holds the drain up at the asking itself, for as long as the
  // processor takes to find the record's page (among a hundred thousand records it holds few
  // of their translations): one record at a time, the drain waited that long for each; a group
  // asked for together waits about as long as one did.
  static constexpr std::size_t kPrefetchAhead[] = {16, 12, 2};
  static constexpr std::size_t kPrefetchGroup[] = {1, 6, 1};
  static_assert(std::size(kPrefetchGroup) == std::size(kPrefetchAhead) &&
                kPrefetchGroup[1] < kPrefetchAhead[1] && kPrefetchAhead[1] < kPrefetchAhead[0]);
  void PrefetchQuote(const CQuoteMsg& quote, int step) const;
  // The same for an order update of record `recordId`: step 0 asks for where its record is
  // found, 1 for its slot in the store, 2 for the record (COrderStore::PrefetchNumbered).
  void PrefetchOrder(char instrument, int recordId, int step) const;
  // The same for any received message of the queue: quotes and order updates decoded on their
  // reader's thread.
  void PrefetchReceived(const CBaseMsg* msg, int step) const;
  void AddQuoteItemList(CQuoteRplyMsg* reply);
  // Answers a request from a stored item list; true when it did.
  bool AttachQuoteItemList(CQuoteRplyMsg* reply, CQuoteRqstMsg* request);
  void ClearQuoteItemLists();
  void ClearQuoteInfos();
  // Drops one record (the last window or program let the symbol go).
  void RemoveQuoteInfo(const CString& key);
  // The record of the key, made empty when there is none (a spread's leg waits in it).
  CQuoteInfo& MakeQuoteInfo(const CString& key);
  void ClearQuoteInfoFlags(CMsgSubscriber* owner);
  void RecalcOptionQuotes(const CString& underlying);
  void ApplyInterestRates();
  void ReloadMdxLists();
  int GetQuoteInfoCount() const { return static_cast<int>(m_quoteInfos.size()); }
  const CQuoteTable& GetQuoteInfos() const { return m_quoteInfos; }
  // The quote type letter the last reply gave the symbol, as a text; empty when it gave none.
  CString GetQuoteType(const CString& sym) const;
  // The texts that many quote records repeat (times, exchanges, currencies, dates), kept once.
  CTextPool& GetTextPool() { return m_textPool; }
  // The server's time of day ("HHMMSS") for a quote that carries no update time, formatted once
  // a second however many quotes come.
  const CString& GetQuoteStampText();
  // The settings "PrePostTrades" and "UseClosePrice" of section "General" (off without them).
  bool IsPrePostTrades() const;
  bool IsUseClosePrice() const;
  // The pricing clock of the option values: time and "%Y%m%d" date of the last stamp.
  void StampPricingDate();
  OrvTime GetPricingTime() const { return m_pricingTime; }
  const CString& GetPricingDate() const { return m_pricingDate; }
  // Interest rates by "YYYYMM": as the server sent them, and as the option model uses them.
  std::map<CString, double>& GetServerRates() { return m_serverRates; }
  std::map<CString, double>& GetModelRates() { return m_modelRates; }
  double GetModelRate(const CString& yyyymm) const;
  // Recent quote requests of symbols nobody registered, for the quote limit.
  std::unordered_map<CString, OrvTime>& GetQuoteRequestTimes() { return m_quoteRequestTimes; }
  void PurgeQuoteRequestTimes();

  // ---- Level 2 --------------------------------------------------------------------------------

  void UpdateLevelTwoInfo(CBookRplyMsg* msg);
  void ApplyBookSnapshot(CBookRplyMsg* msg, bool perPrice);
  void ApplyLevelTwoBook(CBookUpdateMsg* msg);
  void ApplyLevelTwoQuote(CQuoteMsg* quote);
  void ApplyLevelTwoQuoteReply(CQuoteRplyMsg* reply);
  CLevelTwoInfo* FindLevelTwoInfo(const CString& key) const;
  void RemoveLevelTwoInfo(const CString& key);
  void ClearLevelTwoInfos();
  static CString GetBookObjectName(const CString& bookCode);
  static CString GetDestinationBookCode(const CString& dest);
  static CString TranslateBookName(const CString& name);

  // ---- Exchange alerts ------------------------------------------------------------------------

  void UpdateExchAlert(CAlert2Msg* msg);
  void UpdateExchAlertList(CMdxListRply2Msg* reply);
  void UpdateMdxInfo(CAlert2Msg* msg, bool secondPair);
  void UpdateMdxInfoList(CMdxListRply2Msg* reply, bool secondPair);
  // A quote's status counter above 0 becomes its symbol's status value.
  void SetMdxStatus(const CString& sym, int statusCounter);
  CExchAlertInfo* FindExchAlert(const CString& sym, const CString& exchange) const;
  // Every exchange alert the cache holds, by "symbol_exchange" (the imbalance totals walk it).
  const std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>>& GetExchAlerts() const {
    return m_exchAlerts;
  }
  CMdxInfo* FindMdxInfo(const CString& sym) const;
  void ClearExchAlerts();
  void ClearMdxInfos();

  // ---- Spreads --------------------------------------------------------------------------------

  void LoadSpreadNames();
  bool IsSpreadName(const CString& name) const;
  void ReloadSpreads();
  void ClearSpreads();
  // A spread hangs on its legs' quote records and they list it: both sides change together,
  // and a record lets go through the legs the spread is bound to, whatever its definition says
  // now, so that no record keeps a spread that is gone.
  void AttachSpreadLegs(CSpreadInfo& spread);
  void DetachSpreadLegs(CSpreadInfo& spread);
  // The legs' quotes, registered, so that the spread follows them.
  void RequestSpreadLegQuotes(const CSpreadInfo& spread);
  std::map<CString, std::unique_ptr<CSpreadInfo>>& GetSpreads() { return m_spreads; }

  // ---- Symbol tables and data files -----------------------------------------------------------

  void LoadSymbolCodes();
  void LoadBrokerCodes();
  void LoadSymInfo();
  bool SaveSymInfo();
  void SetSymInfo(COrderMsg* order);
  void ClearSymInfos();
  // The routing code of a symbol, or null.
  const CString* FindSymbolCode(const CString& sym) const;
  // The broker name of a market and broker code, or null.
  const CString* FindBrokerName(const CString& market, const CString& code) const;
  const CSymInfo* FindSymInfo(const CString& sym) const;
  int GetSymbolCodeCount() const { return static_cast<int>(m_symbolCodes.size()); }
  int GetBrokerNameCount() const { return static_cast<int>(m_brokerNames.size()); }
  // Names by "market_code".
  const std::unordered_map<CString, CString>& GetBrokerNames() const { return m_brokerNames; }
  // For the broker-code list, which replaces the map as it writes the file.
  std::unordered_map<CString, CString>& GetBrokerNamesForChange() { return m_brokerNames; }
  int GetSymInfoCount() const { return static_cast<int>(m_symInfos.size()); }

  // ---- Tick sizes -----------------------------------------------------------------------------

  void BuildTickSizeTables();
  static void AddTickSizeRow(CTickSizeTable& table, const CString& market, double upperBound,
                             double tick);
  void ClearTickSizes();
  const CTickSizeTable* GetTickSizeTable(const CString& market) const;
  const std::map<CString, CTickSizeTable>& GetTickSizeTables() const { return m_tickSizes; }
  // The tick of a price in a market's table: the first row whose bound is at least the price
  // (within 1e-10) or unbounded; 0 when the market has no table.
  double FindTickSize(const CString& market, double price) const;

  // ---- Other stores of the object -------------------------------------------------------------

  CLogItem* AddLogItem(CLogMsg* msg);
  const CLogItem* FindLogItem(const CString& masterGroupId, int recordId) const;
  // Takes the message's items; the message is left without them.
  void SetStationConfigItems(CStationConfigMsg* msg);
  // Lends the cached items to the message (the caller empties its list after sending).
  void FillStationConfigMsg(CStationConfigMsg* msg, const CStationCfg& cfg,
                            const CString& station) const;
  const std::vector<std::unique_ptr<CStationConfigItem>>* GetStationConfigItems() const {
    return m_stationConfigItems.get();
  }
  void ClearStationConfigItems();
  CString AddInstrumentSuffix(const CString& sym, char instrument) const;
  bool IsCurrency(const CString& code) const { return m_currencies.count(code) != 0; }
  const std::set<CString>& GetCurrencies() const { return m_currencies; }
  // Account records by account, filled by the account list.
  std::map<CString, std::unique_ptr<CAcctItem>>& GetAccounts() { return m_accounts; }
  const CAcctItem* FindAccount(const CString& acct) const;
  // Futures roots with their contract record, the futures symbols of the lists, leveraged ETFs.
  std::map<CString, std::unique_ptr<CSymItem>>& GetFuturesRoots() { return m_futuresRoots; }
  std::map<CString, CString>& GetFuturesSymbols() { return m_futuresSymbols; }
  const std::map<CString, std::unique_ptr<CSymItem>>& GetLeveragedEtfs() const {
    return m_leveragedEtfs;
  }
  void ClearFuturesSymbols();
  void ClearLeveragedEtfs();

  // The news windows' channels: the feed reader's (its pseudo channel under its title) and the
  // news service's, each by link. All windows of a family share them.
  CRssChannelMap RssChannelMap;
  CRssChannelMap NewsChannelMap;
  // Appended to every news service address so that no cache between answers an old copy.
  std::int32_t newsFetchCounter = 0;
  void ClearRssChannels() { RssChannelMap.clear(); }
  void ClearNewsChannels() { NewsChannelMap.clear(); }
  void SetLeveragedEtf(const CString& sym, std::unique_ptr<CSymItem> item);
  // Counts the changes of the leveraged-fund list, so that sums weighed with it know they aged.
  unsigned LeveragedEtfsRevision() const { return m_leveragedEtfsRevision; }
  // The two-digit year of each futures contract symbol of the lists.
  std::map<CString, CString>& GetContractYears() { return m_contractYears; }
  // The market number a chart's object was last answered under (the unrestricted one left out).
  std::map<CString, int>& GetChartMarkets() { return m_chartMarkets; }
  // The commission schedules by name, replaced by every commission list of the station.
  std::map<CString, std::unique_ptr<CCommItem>>& GetCommissions() { return m_commissions; }
  const CCommItem* FindCommission(const CString& name) const;
  void ClearCommissions() { m_commissions.clear(); }

  // ---- Cancel, close and swipe services -------------------------------------------------------

  // Where these services reach the order windows, the user and the order checker that sends
  // what they build; borrowed, null while there are none (then nothing is sent or asked).
  void SetOrderServices(COrderServiceHost* host, COrderSender* checker);
  // Selectors of CancelMostAggressiveOrders.
  static constexpr int kCancelBothSides = 54;
  static constexpr int kCancelBuySide = 55;
  static constexpr int kCancelSellSide = 56;
  void CancelOrder(const COrderUpdateItem* order, char instrument);
  // The class's cancellable open orders of the symbol and account (empty: any) whose side the
  // mode selects, besides `changing`; with `collected` they are listed there, not cancelled.
  void CancelOpenOrders(const CString& sym, char mode, const CString& acct, char instrument,
                        const COrderMsg* changing, std::vector<COrderUpdateItem*>* collected);
  void CancelMostAggressiveOrders(const CString& sym, char instrument, int selector);
  void CancelLeastAggressiveOrders(const CString& sym, char instrument);
  void CancelNewestOrder(const CString& sym, char instrument, CBaseFrame* window, bool newest);
  void CancelClassOrders(char instrument);
  void CancelAllInstrumentOrders();
  void CancelAllSwipeOrders(CMsgSubscriber* program, CBaseFrame* window, bool ask);
  void OnCancelOrdersGeneralMsg(const CGeneralMsg* msg, CMsgSubscriber* program);
  void OnCancelAllGeneralMsg(const CGeneralMsg* msg, CMsgSubscriber* program);
  // A local program's cancel request "symbol_account" and two more characters, the last the
  // instrument class; false when it has no room for them.
  static bool ParseCancelRequest(const CString& value, CString& sym, CString& acct,
                                 char& instrument);
  // The locate dialog for the order of a local program or a window: 0 when the user confirmed
  // (the locate details then in the order), -17 when not or when nobody can be asked.
  int ConfirmOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);
  // Closes those of the positions (the account holders', as the position store lends them) that
  // are of the request's symbol and class, in its account or any, and that the action picks:
  // 19 every position, 20 longs, 21 shorts, 58 and 59 puts and calls.
  void ClosePositions(const std::vector<SClosablePosition>& positions,
                      const CFlattenParams* request, int action, CBaseFrame* window);
  // The same over the positions every account holder lists now.
  void ClosePositions(const CFlattenParams* request, int action, CBaseFrame* window);
  void SendClosingOrder(const SClosablePosition& position, const CFlattenParams* request,
                        CBaseFrame* window);

  // The swipe orders by key (the parent's TempId), and the keys that wait per symbol.
  void AddSwipeOrder(const COrderMsg* parent);
  bool RunSwipeOrder(const CString& key, bool busyCheck, bool allBooksCheck);
  int ProcessSwipeOrdersForSymbol(const CString& symKey);
  void OnSwipeChildOrderUpdate(const COrderUpdateMsg* update);
  void RunDueSwipeOrders();
  void SubscribeSwipeBooks(CSwipeOrder* swipe, const CLevelTwoInfo* info);
  void ReleaseIdleSwipeBooks(const CString& sym, char instrument);
  void ReleaseSwipeBooks(const CString& sym, char instrument);
  void RemoveSwipeOrders(const CString& sym, char mode, const CString& acct, char instrument);
  void ClearSwipeOrders();
  void ClearSwipeKeyLists();
  CSwipeOrder* FindSwipeOrder(const CString& key) const;
  int GetSwipeOrderCount() const { return static_cast<int>(m_swipeOrders.size()); }
  const std::vector<CString>* FindSwipeKeyList(const CString& symKey) const;
  // The symbol's key of the swipe stores and books: options carry their class letter.
  CString SwipeSymbolKey(const CString& sym, char instrument) const;

  // ---- Positions, accounts, risk items, margin tiers, master groups --------------------------

  CPositionStore& Positions() { return *m_positions; }
  CAccountStore& AcctStore() { return *m_acctStore; }
  CRiskItemStore& RiskItems() { return *m_riskItems; }
  CMarginTierStore& MarginTiers() { return *m_marginTiers; }
  CMasterGroupStore& MasterGroups() { return *m_masterGroups; }

  // ---- Scalar state ---------------------------------------------------------------------------

  int LastPositionRecordId = 0;
  bool PositionsLoading = false;
  bool PositionsLoaded = false;
  bool AcctListComplete = false;
  bool MasterGroupsLoaded = false;
  bool LadderTextsLoaded = false;
  bool PositionRqstTypeB = false;
  double GrossMarketValue = 0;

 private:
  // RegTable's LinkFinder: the link of the record whose usual object's quotes the key names.
  static SDispatchLink* FindQuoteLink(void* cache, const CString& key, int msgType);
  // The place of `instrument` among `kClasses` (kOrderClasses, kTradeClasses), or -1. Read from
  // a table: an order update asks it several times.
  template <const auto& kClasses>
  static int ClassIndex(char instrument) {
    static constexpr std::array<signed char, 256> kAt = [] {
      std::array<signed char, 256> at{};
      at.fill(-1);
      for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        at[static_cast<unsigned char>(kClasses[i])] = static_cast<signed char>(i);
      }
      return at;
    }();
    return kAt[static_cast<unsigned char>(instrument)];
  }
  // Reports a bad line or file of a data file in the log.
  void ReportFileProblem(const CString& text);
  void StoreListedOrder(COrderStore& store, const COrderUpdateItem& item);
  // Sends the request for a page of the order or the trade list, once it names its class and
  // first record. The whole list (from record 0) is asked for once until it has come, and what
  // was held of it goes first (`clear`).
  void RequestListPage(CBaseMsg& request, int firstRecordId, ListState* state,
                       void (CBaseCache::*clear)(char));
  // An order update's values over its record (a stored one keeps its status through a
  // "statused" update), with the numbers it is filed by.
  void MergeOrderUpdate(COrderUpdateItem& order, const COrderUpdateMsg& msg, char instrument,
                        bool stored) const;
  void UpkeepSpreadRow(CTradeUpdateItem* trade);
  void MoveToDeletedOrders(COrderStore::Slot slot);
  void MoveToDeletedTrades(std::unique_ptr<CTradeUpdateItem> trade);
  CLevelTwoInfo& LevelTwoInfoFor(const CString& key);
  bool IsCancellable(const COrderUpdateItem& order) const;
  // Cancels those of `orders` still open when their turn comes, found again by number after a
  // new order list.
  void CancelEach(const std::vector<const COrderUpdateItem*>& orders, char instrument);
  // The class's cancellable open orders, by record id.
  std::vector<COrderUpdateItem*> CancellableOrders(char instrument) const;
  void CancelAggressiveOrders(const CString& sym, char instrument, bool most, bool buys,
                              bool sells);
  bool IsCancelConfirmOn() const;
  bool ConfirmCancel(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                     const CString& caption);
  CLevelTwoItem* ChooseSwipeVenue(CSwipeOrder& swipe, const CQuoteInfo& quote, CLevelTwoInfo& info,
                                  const CStringList& dests,
                                  const std::map<CString, CString>& venues, CString& dest);
  void EndSwipeOrder(const CString& key);
  void ForgetSwipeKey(const CString& symKey, const CString& key);
  void ApplyBookItems(CBookRplyMsg* msg, bool perPrice);
  void NotePendingOption(const CString& key, const CQuoteInfo& record);
  // Moves the quote type letter of a record about to go to the look-up's own map.
  void KeepQuoteType(const CString& key, const CQuoteInfo& record);

  CCacheHost* m_host = nullptr;
  // Data-file problems met before there was a host to tell.
  std::vector<CString> m_unreportedProblems;

  // Orders and trades.
  std::unique_ptr<COrderStore> m_orderStores[std::size(kOrderClasses)];
  std::vector<COrderStore::Slot> m_deletedOrders;
  std::uint64_t m_orderRecordsEpoch = 1;
  ListState m_orderLists[std::size(kOrderClasses)];
  CTradeMap m_trades[std::size(kTradeClasses)];
  std::vector<std::unique_ptr<CTradeUpdateItem>> m_deletedTrades;
  ListState m_tradeLists[std::size(kTradeClasses)];
  std::map<CString, CString> m_spreadSymbols;
  std::unordered_map<CString, OrvTime> m_sendTimes;
  std::unordered_map<CString, CString> m_symbolCurrencies;
  std::map<CString, std::map<CString, std::unique_ptr<CSpreadTradeRow>>> m_spreadRows;
  std::set<CString> m_changedSpreadIds;
  CTradeIndex m_tradeIndex;

  // Quotes.
  // The records live in the table itself: a look-up reads the key and the record together.
  CQuoteTable m_quoteInfos;
  std::map<CString, std::vector<std::unique_ptr<CQuoteItem>>> m_quoteItemLists;
  // Quote type letters of symbols whose letter their record does not keep: the record is filed
  // under a share class, or was dropped. Looked at before the record.
  std::unordered_map<CString, char> m_quoteTypes;
  CTextPool m_textPool;
  OrvTime m_stampTime = -1;
  CString m_stampText;
  std::unordered_map<CString, OrvTime> m_quoteRequestTimes;
  std::map<CString, double> m_serverRates;
  std::map<CString, double> m_modelRates;
  OrvTime m_pricingTime = 0;
  CString m_pricingDate;
  std::uint16_t m_recalcCycle = 1;  // a new record's 0 never matches
  std::vector<const CQuoteInfo*> m_recalculatedQuotes;
  std::uint64_t m_quoteChanges = 0;
  // Underlying → keys of its option records whose values still wait, so that a new underlying
  // price looks at those only. Checked against the records when read.
  std::map<CString, std::set<CString>> m_pendingOptions;

  // Level 2 and alerts.
  CFlatMap<CString, CLevelTwoInfo> m_levelTwoInfos;
  std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>> m_exchAlerts;
  std::unordered_map<CString, std::unique_ptr<CMdxInfo>> m_mdxInfos;

  // Spreads.
  std::map<CString, std::unique_ptr<CSpreadInfo>> m_spreads;
  std::set<CString> m_spreadNames;

  // Symbol tables and data files.
  std::unordered_map<CString, CString> m_symbolCodes;
  std::unordered_map<CString, CString> m_brokerNames;
  std::map<CString, std::unique_ptr<CSymInfo>> m_symInfos;
  // The symbol information file was read (or written): only then may it be written over.
  bool m_symInfoLoaded = false;
  std::map<CString, CTickSizeTable> m_tickSizes;

  // Other stores.
  std::map<CString, std::map<int, std::unique_ptr<CLogItem>>> m_logItems;
  std::unique_ptr<std::vector<std::unique_ptr<CStationConfigItem>>> m_stationConfigItems;
  std::set<CString> m_currencies;
  std::map<CString, std::unique_ptr<CAcctItem>> m_accounts;
  std::map<CString, std::unique_ptr<CSymItem>> m_futuresRoots;
  std::map<CString, CString> m_futuresSymbols;
  std::map<CString, std::unique_ptr<CSymItem>> m_leveragedEtfs;
  unsigned m_leveragedEtfsRevision = 0;
  std::map<CString, CString> m_contractYears;
  std::map<CString, int> m_chartMarkets;
  std::map<CString, std::unique_ptr<CCommItem>> m_commissions;

  // Cancel, close and swipe services.
  COrderServiceHost* m_orderHost = nullptr;
  COrderSender* m_orderChecker = nullptr;
  std::map<CString, std::unique_ptr<CSwipeOrder>> m_swipeOrders;
  std::map<CString, std::vector<CString>> m_swipeKeyLists;

  // Positions and what belongs to accounts; the holders point at account records.
  std::unique_ptr<CAccountStore> m_acctStore;
  std::unique_ptr<CRiskItemStore> m_riskItems;
  std::unique_ptr<CMarginTierStore> m_marginTiers;
  std::unique_ptr<CPositionStore> m_positions;
  std::unique_ptr<CMasterGroupStore> m_masterGroups;
};
