#pragma once
// CPositionStore: the cache's side of positions. It owns every position record and the four
// kinds of holder that list them (per account, per back-office group, per symbol, per
// underlying and account) with the records that wait for a quote record; it loads the position
// list page by page, applies position updates, runs the periodic recalculation of every account
// and answers the position queries of order entry, the order checks and the risk windows.
//
// A record is deleted only after it has been taken out of every holder and waiting list, so the
// pointers the holders lend never dangle. Risk actions raised while the main connection is down
// are kept and sent once it is back.
//
// GUI thread only, like the whole cache.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "manager/core/cache/CacheServices.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionHost.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"

class CAcctItem;
class CAcctRplyMsg;
class CBaseCache;
class CPositionMsg;
class CPositionRplyMsg;
class CQuoteInfo;
class CQuoteRqstMsg;
class CSymItem;

// The settings the position figures are computed by, with the defaults of a station that has
// never stored them.
struct SPositionSettings {
  int UnrealPrice = 2;         // "UnrealPrice": 2 marks at the last price
  int UnrealOpt = 1;           // "UnrealOpt": 1 marks options at the mid price
  bool UnrealNoQuote = false;  // "UnrealNoQuote"
  int OppDailyPnl = 0;         // "OppDailyPnl": options' reference close
  bool UseClosePrice = false;  // "UseClosePrice"
  int AcctByPos = -1;          // "AcctByPos" of "VUR-General"
  bool SecFee = false;
  double SecRate = 0;  // dollars per million of notional
  double EquityComm = 0;
  int EquityCommMode = 0;  // 0 per share, 1 per order
  double FutureComm = 0;
  double OptionsComm = 0;
};

// What the records of one symbol and class need from the rest of the cache in a recalculation:
// found once per pass and shared by every account that holds the symbol. A pass is one periodic
// cycle over all accounts, or one recalculation of a holder outside the cycle; nothing a pass
// points at is removed while it runs.
struct SPositionLookup {
  CString Sym;
  char Instrument = 0;
  unsigned Pass = 0;  // the pass the pointers below were found in
  const CQuoteInfo* Quote = nullptr;
  // The quote record found in an earlier pass: while it is there, it is the one a search for
  // the symbol finds.
  CQuoteRef HeldQuote;
  // 'E': the quote record itself; 'O': its underlying's record.
  const CQuoteInfo* Underlying = nullptr;
  const CSymItem* Futures = nullptr;  // 'F': the root's futures record
  CString FuturesRoot;                // 'F'
  CItemInfo* SymbolHolder = nullptr;  // made on first use, kept while the symbol holders stay
  unsigned SymbolGeneration = 0;      // the symbol holders `SymbolHolder` belongs to
  // The rates into the accounts' currencies found complete in this pass; the first is kept in
  // place, since most symbols meet one account currency.
  struct SRate {
    CString AcctCurrency;
    double Rate = 1;
  };
  bool HasRate = false;
  SRate FirstRate;
  std::vector<SRate> MoreRates;
};

// A risk action that could not be sent: it goes out when the main connection is back.
struct SPendingRiskAction {
  CString Acct;
  int Kind = 0;
  CString Text;
  CString Title;
};

class CPositionStore {
 public:
  using CHolderMap = std::map<CString, std::unique_ptr<CItemInfo>>;
  // Holders whose order nobody reads.
  using CHolderHash = std::unordered_map<CString, std::unique_ptr<CItemInfo>>;

  static constexpr int kPositionPageSize = 1000;

  explicit CPositionStore(CBaseCache& cache);
  CPositionStore(const CPositionStore&) = delete;
  CPositionStore& operator=(const CPositionStore&) = delete;
  ~CPositionStore();

  // Borrowed; without one the station is a plain one that tells nobody.
  void SetPositionHost(CPositionHost* host) { m_positionHost = host; }
  CPositionHost& PositionHost() const;
  CBaseCache& Cache() const { return m_cache; }

  // ---- Loading ---------------------------------------------------------------------------------

  // Asks for the page of positions after `recordId`; record id 0 starts a load unless one runs.
  void RequestPositions(int recordId);
  // Stores one page of the list and asks for the next; true when this page ended the load.
  bool AddPositionList(CPositionRplyMsg& reply);
  // A position update is applied once loaded, or while loading when its page has been asked for.
  bool IsPositionMsgDue(const CPositionMsg& msg) const;
  void CreateAccountPositionHolders(const CAcctRplyMsg& reply);
  // Stores or merges a record; the holder it went to (its group's when the account has one), or
  // null. `merged` is set when `p` went into a record already held and is gone.
  CItemInfo* UpdatePosition(std::unique_ptr<CPositionItemEx> p, const CPositionMsg* msg,
                            bool* merged);
  // Counts the changes to the lists of records (records added, merged or dropped, a new account
  // list): whoever keeps sums over the positions starts over when it moved. A record's figures
  // change in place with every fill and quote; compare them to follow those.
  std::uint64_t Revision() const { return m_revision; }
  void Touch() { ++m_revision; }
  // Lists the record in its underlying holder; false when the quote record names no underlying.
  bool AttachUnderlyingHolder(CPositionItemEx* p, const CQuoteInfo* q);
  // The records waiting for the quote record of `key` (symbol, "-" and instrument letter) go to
  // their underlying holders now that it is there.
  void AttachWaitingPositions(const CString& key);
  // Applies a position update; the record that now holds the position, or null.
  CPositionItemEx* ApplyPositionReply(const CPositionMsg& msg);

  // ---- The periodic cycle ----------------------------------------------------------------------

  void RecalcAllAccounts();
  // Whether the last cycle may have changed what a window shows of positions: false only when
  // every record's and holder's figures and every master group's are as the cycle before left
  // them, and no record, list of records, account, spread or quote changed since. A window may
  // then keep what it painted; true before the first cycle. The figures are compared when it is
  // first asked in a cycle whose inputs did not move: a station whose windows never ask, or whose
  // market moves every cycle, never pays for it.
  bool CycleMoved() const;
  // An account record changed in place (an account update): the next cycle counts as moved.
  void NoteAccountChanged() { ++m_accountChanges; }
  // How many full recalculations have begun.
  unsigned GetCycleCount() const { return m_cycleCount; }
  // The fee estimate of every account position.
  void RefreshAllPositions();
  void ResetSymbolTotals();
  void CalcGrossValuePct();
  void RecalcUnderlyingHolders();
  // Every spread position row recalculates through the host.
  void RecalcPosRows();
  void EndRecalcCycle();
  // The records a position update recalculated since the last cycle ended (those marked
  // Valid), each once. Read as keys only: a record merged away since may still be listed.
  const std::vector<const CPositionItemEx*>& GetChangedRecords() const { return m_changedRecords; }

  // ---- Queries ---------------------------------------------------------------------------------

  // With 'F' and `byRoot` the net of every contract of the symbol's futures root.
  int GetPosition(const CString& sym, const CString& acct, char instrument, bool byRoot) const;
  // The sum of the account's futures positions whose root is `root`.
  int GetRootPosition(const CString& acct, const CString& root) const;
  CPositionItemEx* FindPositionItem(const CString& sym, const CString& acct, char instrument) const;
  int GetGroupPosition(const CString& sym, const CString& groupId, char instrument) const;
  // Over the underlying holders of `underlying` and `acct`, or of every account when it is empty.
  double SumUnderlyingDelta(const CString& underlying, const CString& acct) const;
  double SumUnderlyingGamma(const CString& underlying, const CString& acct) const;
  double SumUnderlyingTheta(const CString& underlying, const CString& acct) const;
  CString FindLargestPositionAccount(const CString& sym) const;
  CString FindMostTradedAccount(const CString& sym) const;
  // The account order entry proposes for a symbol, by "AcctByPos".
  CString GetDefaultAccountForSymbol(const CString& sym) const;

  CItemInfo* FindAccountHolder(const CString& acct) const;
  CItemInfo* FindGroupHolder(const CString& groupId) const;
  CItemInfo* FindSymbolHolder(const CString& key) const;
  CItemInfo* FindUnderlyingHolder(const CString& key) const;
  const CHolderMap& GetAccountHolders() const { return m_accountHolders; }
  const CHolderMap& GetGroupHolders() const { return m_groupHolders; }
  const CHolderHash& GetSymbolHolders() const { return m_symbolHolders; }
  const CHolderHash& GetUnderlyingHolders() const { return m_underlyingHolders; }
  const std::vector<CPositionItemEx*>* FindWaitingList(const CString& key) const;
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }
  // Accounts the main window follows even without quotes.
  std::set<CString> MonitoredAccounts;

  // ---- Clears (a new account list) -------------------------------------------------------------

  // One page of the account list: the first page clears master groups, holders, records, account
  // records and groups (in that order); every page then stores its accounts, groups and holders.
  // `lastAcct` receives the last account of the page.
  void ApplyAccountReply(const CAcctRplyMsg& reply, CString& lastAcct);
  // An account added while the station runs: its totals record, linked to the cached account
  // record (an existing one is kept). Null for an empty name.
  CItemInfo* AddAccountHolder(const CString& acct);
  // An account deleted while the station runs: its totals record leaves the map without its
  // positions, and lives on to the next account list since windows may still point at it.
  void RetireAccountHolder(const CString& acct);

  void ClearAccountPositions();
  void ClearGroupPositions();
  void ClearSymbolTotals();
  void ClearUnderlyingHolders();
  void ClearSymbolPositionLists();

  // ---- What the holders' recalculation reads ---------------------------------------------------

  SPositionSettings GetSettings() const;
  // The host's usage levels; the host reads them from the settings file, so a cycle asks once.
  const SRiskLevels& RiskLevels();
  // The quote record of a position's symbol (with the option suffix for 'O'), or null.
  CQuoteInfo* FindQuote(const CString& sym, char instrument) const;
  // The factor from the symbol's currency into the account's; 1.0 with `complete` cleared and
  // the pair added to `request` when the rate is missing.
  double GetCurrencyRate(const CPositionItemEx& p, const CAcctItem& acct, const CQuoteInfo* q,
                         CQuoteRqstMsg* request, bool* complete);
  const CSymItem* FindFuturesRecord(const CString& sym) const;
  CString GetFuturesRoot(const CString& sym) const;
  // The symbol holder of the record's symbol and class, made when missing.
  CItemInfo& SymbolHolder(const CPositionItemEx& p);
  CItemInfo& SymbolHolder(SPositionLookup& lookup);
  // A recalculation outside the periodic cycle starts a pass of its own; the cycle's holders
  // share one.
  void BeginLookupPass();
  bool InCyclePass() const { return m_cyclePass; }
  // The look-ups of the record's symbol and class, found afresh once per pass.
  SPositionLookup& Lookup(CPositionItemEx& p);
  // GetCurrencyRate through the pass's rates: a complete rate is worked out once per symbol,
  // class and account currency; a missing one is asked for by every holder that needs it.
  double LookupRate(SPositionLookup& lookup, const CPositionItemEx& p, const CAcctItem& acct,
                    CQuoteRqstMsg* request, bool* complete);
  // In the cycle, the light recalculation of the underlying holder that lists `p` alone, with
  // the look-ups and complete rate the account's `holder` found for it; the walk over the
  // underlying holders then passes that holder by. Any other holder is left to the walk.
  void RecalcUnderlyingWith(const CPositionItemEx& p, const CItemInfo& holder, const CSymItem* fut,
                            double rate);
  // Asks for the underlying holder RecalcUnderlyingWith will write for `p`.
  void PrefetchUnderlyingHolder(const CPositionItemEx& p) const;
  // An empty request for a recalculation to collect missing quotes in.
  CQuoteRqstMsg& ScratchRequest() { return *m_scratchRequest; }
  // Sends a copy of the request when it holds symbols, and empties it.
  void SendQuoteRequest(CQuoteRqstMsg& request);
  bool IsQuotesWanted() const;
  // A holder crossed a risk limit: the action is requested, or kept while there is no main
  // connection (the user is told it waits).
  void RaiseRiskLimit(CItemInfo& holder, const CAcctItem& acct, const CString& text,
                      const CString& title, int kind);
  // Sends the kept risk actions once the main connection is there; the session calls it when
  // the connection is back, and every cycle tries.
  void SendPendingRiskActions();
  const std::vector<SPendingRiskAction>& GetPendingRiskActions() const { return m_pendingRisk; }
  CCacheServices& Services() { return m_services; }

 private:
  std::uint64_t m_revision = 0;
  CPositionItemEx* Adopt(std::unique_ptr<CPositionItemEx> p);
  // Recalc, listing the record among the changed ones the first time in a cycle.
  void RecalcRecord(CPositionItemEx& p);
  // Takes the records out of every holder and waiting list, then deletes them.
  void DropRecords(const std::unordered_set<CPositionItemEx*>& records);
  // A record kept by its group holder alone: its account has no account record.
  bool IsGroupOwned(const CPositionItemEx* p) const;
  void WaitForQuote(CPositionItemEx* p);
  void SubscribePositionQuotes(const CPositionMsg& msg, CAcctItem& acct);
  // The bit patterns of every figure the cycle computes, folded into one number.
  std::uint64_t FiguresFingerprint() const;
  template <class Field>
  double SumUnderlying(const CString& underlying, const CString& acct, Field field) const;
  // The account whose first record of `sym` scores highest (strictly above the best so far).
  template <class Score>
  CString BestAccountFor(const CString& sym, Score score) const;

  CBaseCache& m_cache;
  CPositionHost* m_positionHost = nullptr;
  CCacheServices m_services;
  std::unordered_map<const CPositionItemEx*, std::unique_ptr<CPositionItemEx>> m_records;
  CHolderMap m_accountHolders;
  std::vector<std::unique_ptr<CItemInfo>> m_retiredHolders;
  CHolderMap m_groupHolders;
  CHolderHash m_symbolHolders;
  std::unique_ptr<CQuoteRqstMsg> m_scratchRequest;
  CString m_keyBuffer;
  CHolderHash m_underlyingHolders;
  // The underlying holders in the order they were made, for the cycle's walk, and for each the
  // cycle that worked it out beside its record's account.
  std::vector<CItemInfo*> m_underlyingOrder;
  std::vector<unsigned> m_underlyingDone;
  std::vector<CItemInfo*> m_underlyingDue;  // the walk's own, kept to spare the allocator
  // Renewed whenever the underlying or the symbol holders are cleared, so that a record's link
  // to the one and a look-up's to the other know they are gone; unique across stores.
  unsigned m_underlyingGeneration;
  unsigned m_symbolGeneration;
  std::map<CString, std::vector<CPositionItemEx*>> m_waitingLists;
  std::vector<SPendingRiskAction> m_pendingRisk;
  // By symbol, one entry per class held in it. Kept while the store lives, since records point
  // at them; a new pass finds their contents afresh.
  std::unordered_map<CString, std::vector<std::unique_ptr<SPositionLookup>>> m_lookups;
  const unsigned m_serial;  // names this store in the records' look-up links
  unsigned m_lookupPass = 1;
  bool m_cyclePass = false;
  std::vector<const CPositionItemEx*> m_changedRecords;
  unsigned m_cycleCount = 0;      // periodic cycles begun
  unsigned m_cycleStartPass = 0;  // the look-up pass the current cycle began with
  // At the cycle's end: a record, list of records, quote, account or spread changed since the
  // cycle before.
  bool m_inputsMoved = true;
  mutable bool m_cycleMoved = true;
  mutable unsigned m_movedCycle = 0;  // the cycle m_cycleMoved answers for
  mutable std::uint64_t m_cycleFingerprint = 0;
  mutable unsigned m_fingerprintCycle = 0;            // the cycle m_cycleFingerprint was taken in
  std::uint64_t m_cycleRevision = ~std::uint64_t{0};  // Revision() at the last cycle's end
  std::uint64_t m_cycleQuoteChanges = 0;              // the cache's count then
  SRiskLevels m_riskLevels;
  unsigned m_riskLevelsCycle = 0;  // the cycle m_riskLevels were read in; 0 for none
  std::uint64_t m_accountChanges = 0;
  std::uint64_t m_cycleAccountChanges = 0;  // m_accountChanges then
};
