/*
 * Owns the position records and the holders that list them by account, account group and
 * underlying, keeps totals per symbol, and reworks these figures in a periodic cycle. Positions
 * arrive in pages or as single messages and go through UpdatePosition, which merges them into a
 * listed record or files a new one; equity and option records join an underlying holder once their
 * quote is known. RecalcAllAccounts drives the cycle: account holders first, then gross
 * percentages, the remaining underlying holders, master groups and rows, and last the change marks
 * are cleared. Holders list plain pointers to records owned by m_records, so a record must leave
 * the lists before it is erased. Cached pointers are checked by generation, serial and pass
 * numbers instead of being reset one by one.
 */
#include "manager/core/cache/PositionStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/MasterGroup.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/QuoteRequestSettings.h"
#include "manager/core/services/MsgConversions.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"

namespace {

// Resource text added to the warning when a risk action has to wait for the connection.
constexpr int kRiskActionWaitsText = 3329;

// Symbol ABC with instrument 'E' gives "ABC-E". The waiting lists use this key, and SymbolHolder
// builds the same shape in m_keyBuffer without the temporaries made here.
CString ClassKey(const CString& sym, char instrument) { return sym + "-" + CString(instrument); }

// The level 1 snapshot with registration that brings a position's quote.
void PrepareQuoteRequest(CQuoteRqstMsg& request, bool useClosePrice) {
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.RqstFields = -1;
  request.FundamentalData = 1;
  ApplyClosePriceSetting(request, useClosePrice);
}

// Store serials and holder generations: never 0, never repeated.
unsigned NextStoreSerial() {
  // One counter serves the serial and both generations of each store, so a link written by one
  // store does not pass for another's. It is raised before it is returned, so the first number
  // handed out is 1.
  static std::atomic<unsigned> last{0};
  return ++last;
}

// For the short texts the cycle compares for every record (symbols, currencies): a plain loop
// costs less than a call into the C library each time.
bool SameShortText(const CString& a, const CString& b) {
  // The lengths settle most mismatches before a character is read. The comparison is exact, so
  // upper and lower case differ, and two empty texts are equal.
  const int n = a.GetLength();
  if (n != b.GetLength()) return false;
  const char* x = a.GetString();
  const char* y = b.GetString();
  for (int i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

// Folds numbers into a running hash by their bit patterns: any number that changes changes it.
class CFold {
 public:
  // Comparing bits is stricter than ==: 0.0 and -0.0 fold differently, while a NaN whose bits stay
  // the same does not count as a change.
  void Add(double value) { AddBits(std::bit_cast<std::uint64_t>(value)); }
  // Going through the unsigned type keeps the upper half zero: -1 folds as 0xFFFFFFFF and not as
  // 64 set bits.
  void Add(int value) { AddBits(static_cast<std::uint32_t>(value)); }
  // A block of numbers of one type, read one by one.
  template <class Number>
  void AddBlock(const void* from, std::size_t bytes) {
    const auto* at = static_cast<const unsigned char*>(from);
    // Only whole numbers are read; leftover bytes shorter than one Number are ignored. The copy
    // through memcpy needs no alignment of the source.
    for (std::size_t i = 0; i + sizeof(Number) <= bytes; i += sizeof(Number)) {
      Number number{};
      std::memcpy(&number, at + i, sizeof number);
      Add(number);
    }
  }
  std::uint64_t Hash() const { return m_hash; }

 private:
  // An FNV-1a step taken on a whole 64-bit word. The multiplication carries a change only towards
  // the higher bits, so the shift brings it back down. Both steps can be undone, so a single
  // differing number is not cancelled by equal numbers folded after it. The order of the numbers
  // matters too.
  void AddBits(std::uint64_t bits) {
    m_hash = (m_hash ^ bits) * 0x100000001B3ULL;
    m_hash ^= m_hash >> 29;
  }
  std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

// The totals are whole numbers, then amounts: each block is read without the padding between.
constexpr std::size_t kTotalsWholeBytes = offsetof(SHolderTotals, SeqNo) + sizeof(int);
constexpr std::size_t kTotalsAmountsAt = offsetof(SHolderTotals, DollarsBot);
// The gap between the blocks must be smaller than a double, and the amounts must divide evenly
// into doubles. Sizes alone do not prove types, so a new whole number belongs at or before SeqNo
// and a new amount from DollarsBot onwards.
static_assert(kTotalsAmountsAt - kTotalsWholeBytes < sizeof(double) &&
              (sizeof(SHolderTotals) - kTotalsAmountsAt) % sizeof(double) == 0);
// AddRecord reads this struct as one run of doubles, so a member of another type would be folded
// as part of a meaningless number.
static_assert(sizeof(SPositionFigures) % sizeof(double) == 0);

// Folds the totals the holder inherits from SHolderTotals, block by block, and then its warning
// flags, which are named separately.
void AddHolder(CFold& fold, const CItemInfo& holder) {
  const SHolderTotals& totals = holder;
  fold.AddBlock<int>(&totals, kTotalsWholeBytes);
  fold.AddBlock<double>(reinterpret_cast<const unsigned char*>(&totals) + kTotalsAmountsAt,
                        sizeof(SHolderTotals) - kTotalsAmountsAt);
  int levels = 0;
  for (bool level : {holder.BpWarning, holder.LossWarning, holder.BpAlert, holder.LossAlert,
                     holder.MinBalBreached, holder.QuotesComplete}) {
    // Packs the flags into one number, the first as the highest of six bits. BpWarning and
    // QuotesComplete alone give 100001 in binary, which is 33.
    levels = levels * 2 + (level ? 1 : 0);
  }
  fold.Add(levels);
}

// Folds the SPositionFigures part as a block and then the amounts named here. A figure in neither
// set can change without moving the fingerprint unless a folded one changes with it.
void AddRecord(CFold& fold, const CPositionItemEx& p) {
  const SPositionFigures& figures = p;
  fold.AddBlock<double>(&figures, sizeof figures);
  for (double amount :
       {p.Real, p.DollarsBot, p.DollarsSld, p.DollarsSldLong, p.DollarsSldShort, p.PositionCost,
        p.DayPositionCost, p.MarginReq, p.MarginRelease, p.ClosePrice}) {
    fold.Add(amount);
  }
}

// The values are named one by one, so a field added to CMasterGroup counts towards a moved cycle
// only once it is listed here.
void AddMasterGroup(CFold& fold, const CMasterGroup& g) {
  fold.Add(g.Volume);
  for (double value : {g.ExposureLimit, g.Exposure, g.Real, g.PeakExposure, g.ExposurePct,
                       g.OpenOrderLimit, g.TradedLimit, g.TotalLimit, g.OpenOrderValue,
                       g.PeakOpenOrderValue, g.OpenOrderPct, g.TradedValue, g.PeakTradedValue,
                       g.TradedPct, g.TotalValue, g.PeakTotalValue, g.TotalPct}) {
    fold.Add(value);
  }
}

// Takes out each listing of the given records and keeps the order of the others. Nothing is freed
// here; that is left to DropRecords.
void Unlist(std::vector<CPositionItemEx*>& list,
            const std::unordered_set<CPositionItemEx*>& records) {
  std::erase_if(list, [&records](CPositionItemEx* p) { return records.count(p) != 0; });
}

}  // namespace

// m_services receives this store while it is still being built. The two generations are drawn anew
// when their holders are cleared, whereas the clears leave m_serial alone.
CPositionStore::CPositionStore(CBaseCache& cache)
    : m_cache(cache),
      m_services(cache, *this),
      m_scratchRequest(std::make_unique<CQuoteRqstMsg>()),
      m_underlyingGeneration(NextStoreSerial()),
      m_symbolGeneration(NextStoreSerial()),
      m_serial(NextStoreSerial()) {}

// The order is written out so that it does not depend on how the members are declared. Retired
// holders need no place in it, because RetireAccountHolder emptied their lists.
CPositionStore::~CPositionStore() {
  // Holders go before the records they list.
  m_accountHolders.clear();
  m_groupHolders.clear();
  m_symbolHolders.clear();
  // These are plain pointers to the underlying holders, so they go before their owners.
  m_underlyingOrder.clear();
  m_underlyingHolders.clear();
  m_waitingLists.clear();
  m_records.clear();
}

// Without a host a shared default object answers, so callers use the result without a null check.
CPositionHost& CPositionStore::PositionHost() const {
  static CPositionHost none;
  return m_positionHost ? *m_positionHost : none;
}

// ---- Loading ------------------------------------------------------------------------------------

void CPositionStore::RequestPositions(int recordId) {
  // Record 0 starts a new load and any other id asks for the next page of the current one. A
  // second start during a load is ignored, which keeps two page sequences from mixing.
  if (recordId == 0) {
    if (m_cache.PositionsLoading) return;
    m_cache.PositionsLoading = true;
    m_cache.PositionsLoaded = false;
  }
  // Marks how far the load has got; IsPositionMsgDue compares incoming messages with it.
  m_cache.LastPositionRecordId = recordId;
  CCacheHost* host = m_cache.GetHost();
  if (!host || !host->HasMainConnection()) return;
  CPositionRqstMsg request;
  request.Station = host->GetUserId();
  request.RqstType = m_cache.PositionRqstTypeB ? 'B' : '>';
  request.RecordId = recordId;
  request.RecordCnt = kPositionPageSize;
  host->SendToServer(request);
}

// Files one page and returns true once the list is complete. A full page means more may follow, so
// the next one is requested from the last record id. If the final page happens to be exactly full,
// one more request is made, and its empty reply, counting 0, ends the load.
bool CPositionStore::AddPositionList(CPositionRplyMsg& reply) {
  int lastRecordId = 0;
  for (const auto& item : reply.Items()) {
    if (!item) continue;
    lastRecordId = item->RecordId;
    bool merged = false;
    // There is no single message behind a page item, hence the null. The merge result needs no
    // attention because no pointer to the record is kept here.
    UpdatePosition(std::make_unique<CPositionItemEx>(item.get()), nullptr, &merged);
  }
  if (reply.GetPositionItemCount() >= kPositionPageSize) {
    RequestPositions(lastRecordId);
    return false;
  }
  m_cache.PositionsLoading = false;
  m_cache.PositionsLoaded = true;
  return true;
}

// Tells whether a single position message can be applied now. During a load only records up to the
// last requested id qualify, since later ones come with their own page. With 500 as the last id, a
// message for record 420 is due and one for 730 is not. Before a load starts nothing is due.
bool CPositionStore::IsPositionMsgDue(const CPositionMsg& msg) const {
  if (m_cache.PositionsLoaded) return true;
  return m_cache.PositionsLoading && msg.RecordId <= m_cache.LastPositionRecordId;
}

void CPositionStore::CreateAccountPositionHolders(const CAcctRplyMsg& reply) {
  for (const auto& item : reply.Accts) {
    if (!item) continue;
    // One account with this flag switches the request type for the whole station. RequestPositions
    // reads it, so account replies have to be handled before the positions are requested.
    if (AcctFlags::Has(item->Flags3, AcctFlags::kPositionRqstTypeB))
      m_cache.PositionRqstTypeB = true;
    std::unique_ptr<CItemInfo>& slot = m_accountHolders[item->Acct];
    // A repeated account starts its totals again in the same holder, which keeps its positions
    // and stays the one the master groups point at.
    std::vector<CPositionItemEx*> positions;
    // The list is taken out before ResetTotals and put back after it, so the reset cannot touch
    // it. For a new holder it is simply empty.
    if (slot) {
      positions = std::move(slot->Positions);
    } else {
      slot = std::make_unique<CItemInfo>(this);
    }
    slot->ResetTotals();
    slot->Positions = std::move(positions);
    slot->SeqNo = item->SeqNo;
    // The account store must already contain the account, which is why ApplyAccountReply adds the
    // accounts before calling this method.
    slot->AcctRecord = m_cache.FindAccount(item->Acct);
  }
}

CPositionItemEx* CPositionStore::Adopt(std::unique_ptr<CPositionItemEx> p) {
  // Taken before the move empties p. The record's own address is its key, so a plain pointer from
  // any list is enough to find and erase the owner.
  CPositionItemEx* raw = p.get();
  m_records[raw] = std::move(p);
  return raw;
}

// Files a record under its account and its group and returns the group's holder if there is one,
// else the account's, else null. An incoming record that matches a listed one is copied into it
// and erased; merged is then set, and a pointer the caller kept to the incoming record is dead.
// Records without symbol or account are refused. The optional msg supplies base values when the
// group's record takes over.
CItemInfo* CPositionStore::UpdatePosition(std::unique_ptr<CPositionItemEx> incoming,
                                          const CPositionMsg* msg, bool* merged) {
  if (!incoming || incoming->Sym.IsEmpty() || incoming->Acct.IsEmpty()) return nullptr;
  Touch();
  CPositionItemEx* p = Adopt(std::move(incoming));
  const CString acct = p->Acct;

  CItemInfo* accountHolder = nullptr;
  // The record that now stands for the position in the account holder.
  CPositionItemEx* held = nullptr;
  // An account without an account record gets no account holder. Its position may still be kept by
  // a group, which is the case IsGroupOwned recognises.
  if (const CAcctItem* record = m_cache.FindAccount(acct)) {
    std::unique_ptr<CItemInfo>& slot = m_accountHolders[acct];
    if (!slot) {
      slot = std::make_unique<CItemInfo>(this);
      slot->AcctRecord = record;
    }
    accountHolder = slot.get();
    // The holder belongs to one account, so symbol and instrument identify the position and no
    // account is passed.
    if (CPositionItemEx* existing = accountHolder->FindListed(p->Sym, p->Instrument, nullptr)) {
      *existing = *p;
      held = existing;
    } else {
      accountHolder->Positions.push_back(p);
      held = p;
    }
  }

  if (const CString* groupId = m_cache.AcctStore().FindAccountGroup(acct)) {
    std::unique_ptr<CItemInfo>& group = m_groupHolders[*groupId];
    if (!group) group = std::make_unique<CItemInfo>(this);
    // A group lists positions of several accounts, so here the account is part of the match.
    if (CPositionItemEx* existing = group->FindListed(p->Sym, p->Instrument, &acct)) {
      if (existing != p) {
        *existing = *p;
        // The caller cannot do this after a merge, because its pointer is gone by then, so base
        // values and figures are brought up to date here.
        if (msg) existing->SetBaseValues(msg);
        RecalcRecord(*existing);
        // The group's record stands for the position from now on, in the account holder too.
        if (held == p)
          std::replace(accountHolder->Positions.begin(), accountHolder->Positions.end(), p,
                       existing);
        // Safe to erase only after the account holder's list has been switched to the surviving
        // record, otherwise that list would keep a dangling pointer.
        m_records.erase(p);
      }
      if (merged) *merged = true;
      return group.get();
    }
    // Group and account list the same record where possible, so a later update or recalculation
    // shows in both.
    group->Positions.push_back(held ? held : p);
  }

  if (held && held != p) {
    // Copied into the record the account already held: the new one has no further use.
    m_records.erase(p);
    if (merged) *merged = true;
  } else {
    // Reached only by a record that was really added. One that was merged away was erased above
    // and must not enter a waiting list.
    WaitForQuote(p);
  }
  if (const CString* groupId = m_cache.AcctStore().FindAccountGroup(acct)) {
    return m_groupHolders[*groupId].get();
  }
  return accountHolder;
}

// Only equities and options are gathered by underlying; other instruments leave at once. If the
// quote is not known yet, the record is parked under its class key until AttachWaitingPositions is
// called for that key.
void CPositionStore::WaitForQuote(CPositionItemEx* p) {
  if (p->Instrument != 'E' && p->Instrument != 'O') return;
  const CQuoteInfo* q = m_cache.FindQuoteInfo(m_cache.AddInstrumentSuffix(p->Sym, p->Instrument));
  if (q) {
    AttachUnderlyingHolder(p, q);
  } else {
    m_waitingLists[ClassKey(p->Sym, p->Instrument)].push_back(p);
  }
}

bool CPositionStore::AttachUnderlyingHolder(CPositionItemEx* p, const CQuoteInfo* q) {
  if (!p || !q || q->Underlying.IsEmpty()) return false;
  // One holder exists per underlying and account: underlying ABC in account A1 gives "ABC-A1".
  const CString key = q->Underlying + "-" + p->Acct;
  std::unique_ptr<CItemInfo>& holder = m_underlyingHolders[key];
  // Stamped together with the holder pointer set below. The pointer may be followed only while
  // this number equals the store's current one.
  p->LookupLink.UnderlyingGeneration = m_underlyingGeneration;
  if (holder) {
    // Guards against listing a record twice, which would count its figures twice.
    if (!holder->Lists(p)) holder->Positions.push_back(p);
    p->LookupLink.Underlying = holder.get();
    return true;
  }
  holder = std::make_unique<CItemInfo>(this);
  p->LookupLink.Underlying = holder.get();
  // Read before the push, so it is the position the holder is about to take: the first holder gets
  // 0. The same index serves m_underlyingDone, so the two vectors must grow together.
  holder->StoreIndex = static_cast<unsigned>(m_underlyingOrder.size());
  m_underlyingOrder.push_back(holder.get());
  m_underlyingDone.push_back(0);
  holder->Positions.push_back(p);
  holder->UnderlyingName = q->Underlying;
  holder->AcctName = p->Acct;
  holder->AcctRecord = m_cache.FindAccount(p->Acct);
  // Sent last, so listeners receive a holder that already has its record, names and account.
  PositionHost().BroadcastItemInfoChanged(holder.get());
  return true;
}

void CPositionStore::AttachWaitingPositions(const CString& key) {
  auto it = m_waitingLists.find(key);
  if (it == m_waitingLists.end()) return;
  // The list is moved out and its entry erased before the loop, because a record whose quote is
  // still missing is pushed back under the same key. Doing that while walking the stored vector
  // could invalidate the walk.
  std::vector<CPositionItemEx*> waiting = std::move(it->second);
  m_waitingLists.erase(it);
  for (CPositionItemEx* p : waiting) {
    const CQuoteInfo* q = m_cache.FindQuoteInfo(m_cache.AddInstrumentSuffix(p->Sym, p->Instrument));
    if (q) {
      AttachUnderlyingHolder(p, q);
    } else {
      m_waitingLists[key].push_back(p);
    }
  }
}

// Applies one position message: updates the listed record in place or files a new one, then
// refreshes the figures, the holder's totals and the quote subscriptions. Returns the record, or
// null when the new one was refused or merged into another.
CPositionItemEx* CPositionStore::ApplyPositionReply(const CPositionMsg& msg) {
  CItemInfo* holder = FindAccountHolder(msg.Acct);
  CPositionItemEx* record = holder ? holder->FindListed(msg.Sym, msg.Instrument, nullptr) : nullptr;
  if (record) {
    CMsgConversions::PositionMsgToItem(record, &msg);
  } else {
    auto fresh = std::make_unique<CPositionItemEx>();
    CMsgConversions::PositionMsgToItem(fresh.get(), &msg);
    CPositionItemEx* raw = fresh.get();
    bool merged = false;
    holder = UpdatePosition(std::move(fresh), &msg, &merged);
    // UpdatePosition may already have destroyed the new record, so raw is only looked up by
    // address and not followed until m_records confirms it. After a merge the base values were
    // handled there, from the message passed along.
    record = !merged && m_records.count(raw) ? raw : nullptr;
  }
  if (record) {
    // The base values come from the message and must be in place before the record is recalculated
    // from them.
    record->SetBaseValues(&msg);
    RecalcRecord(*record);
  }
  if (!PositionHost().IsStationTypeS() && holder) {
    // For a listed record this is the account's holder. For a new one it is whatever
    // UpdatePosition returned, which is the group's holder when the account belongs to a group.
    holder->RecalcTotals(true, false);
    if (record) holder->EstimateFees(record);
  }
  auto account = m_cache.GetAccounts().find(msg.Acct);
  if (account != m_cache.GetAccounts().end() && account->second &&
      (IsQuotesWanted() || MonitoredAccounts.count(msg.Acct))) {
    SubscribePositionQuotes(msg, *account->second);
  }
  return record;
}

// Subscribes the position's own quote and, if the currencies differ, the pair that converts it
// into the account's currency. Symbols that cannot be subscribed directly are collected and sent
// as one request at the end.
void CPositionStore::SubscribePositionQuotes(const CPositionMsg& msg, CAcctItem& acct) {
  CCacheHost* host = m_cache.GetHost();
  if (!host) return;
  CQuoteRqstMsg request;
  auto subscribe = [&](const CString& sym, const char* market) {
    const CQuoteInfo* q = m_cache.FindQuoteInfo(sym);
    // A loaded quote needs only a subscription. Futures always take the request path, loaded or
    // not.
    if (q && q->Loaded && q->Instrument != 'F') {
      m_cache.SubscribeQuote(sym);
      return;
    }
    if (market) {
      request.AddSym(sym, market);
      return;
    }
    // Without a given market the share class is sent in its place, or "*" when the symbol has
    // none.
    CString root;
    CString shareClass;
    host->SplitShareClass(sym, root, shareClass);
    request.AddSym(root, shareClass.IsEmpty() ? "*" : shareClass.GetString());
  };
  const CString sym = m_cache.AddInstrumentSuffix(msg.Sym, msg.Instrument);
  subscribe(sym, nullptr);

  // This changes the account record itself: the trimmed or defaulted currency stays for later
  // users of the account.
  acct.BaseCurrency.Trim();
  if (acct.BaseCurrency.IsEmpty()) acct.BaseCurrency = "USD";
  // The symbol's currency is sought in three steps: the cache, then the quote's TextS3, then USD.
  CString symCurrency = m_cache.GetSymbolCurrency(msg.Sym);
  if (symCurrency.IsEmpty()) {
    const CQuoteInfo* q = m_cache.FindQuoteInfo(sym);
    if (q) symCurrency = q->TextS3;
  }
  if (symCurrency.IsEmpty()) symCurrency = "USD";
  const CString from = host->NormalizeCurrency(symCurrency);
  const CString to = host->NormalizeCurrency(acct.BaseCurrency);
  // Compared after normalising, so two spellings of one currency do not ask for a pair. A CAD
  // position in a USD account subscribes the pair; a USD position there does not.
  if (from != to) subscribe(host->FormatCurrencyPair(from, to), "*");
  if (request.GetSymCount() > 0) SendQuoteRequest(request);
}

// ---- The periodic cycle -----------------------------------------------------------------------

void CPositionStore::RecalcAllAccounts() {
  // Comes first, so that actions held back while disconnected are raised before this cycle's own
  // checks.
  SendPendingRiskActions();
  // Symbol totals and gross value are cleared before the account pass, since CalcGrossValuePct
  // divides by the gross value that stands after it.
  ResetSymbolTotals();
  m_cache.GrossMarketValue = 0;
  // The account and underlying holders share one pass: each symbol is looked up once.
  {
    // Raised before the pass starts, because the risk levels and the done marks of underlying
    // holders are valid only for the cycle whose number they carry.
    ++m_cycleCount;
    BeginLookupPass();
    // Kept to notice later whether another pass was begun in the middle of the cycle.
    m_cycleStartPass = m_lookupPass;
    m_cyclePass = true;
    // Ends the pass on any way out of the block, exceptions included. A flag left set would make
    // later single updates behave like part of a cycle.
    struct SEndPass {
      bool& inPass;
      ~SEndPass() { inPass = false; }
    } endPass{m_cyclePass};
    for (auto& [acct, holder] : m_accountHolders) holder->RecalcTotals(true, true);
    // Needs the gross value of all accounts, so it cannot run inside the loop above.
    CalcGrossValuePct();
    RecalcUnderlyingHolders();
  }
  m_cache.MasterGroups().RecalcMasterGroupsOfMemberId(CString());
  RecalcPosRows();
  // Must be worked out before EndRecalcCycle, which empties the changed records and spread ids
  // read here, and before the broadcast, whose listeners may ask CycleMoved.
  m_inputsMoved = m_revision != m_cycleRevision ||
                  m_cache.GetQuoteChanges() != m_cycleQuoteChanges ||
                  m_accountChanges != m_cycleAccountChanges || !m_changedRecords.empty() ||
                  !m_cache.GetChangedSpreadIds().empty();
  m_cycleRevision = m_revision;
  m_cycleQuoteChanges = m_cache.GetQuoteChanges();
  m_cycleAccountChanges = m_accountChanges;
  // Sent before the cycle ends, so listeners still find the changed records and Valid flags of
  // this cycle.
  PositionHost().BroadcastAccountsRecalculated();
  EndRecalcCycle();
}

// Tells whether the last cycle changed any figures. The answer is worked out on the first call
// after a cycle and kept, so later calls for that cycle cost only a comparison.
bool CPositionStore::CycleMoved() const {
  if (m_movedCycle != m_cycleCount) {
    m_movedCycle = m_cycleCount;
    // A cycle whose inputs moved counts as moved without reading every figure: while the market
    // moves the comparison costs nothing, and it runs only on the quiet cycles after.
    if (m_inputsMoved) {
      m_cycleMoved = true;
      return true;
    }
    const std::uint64_t fingerprint = FiguresFingerprint();
    // Without the last cycle's fingerprint nothing tells that the figures stayed.
    m_cycleMoved = m_fingerprintCycle + 1 != m_cycleCount || fingerprint != m_cycleFingerprint;
    // Stored only on quiet cycles that someone asks about. If the inputs moved in cycle 10 and not
    // in 11, cycle 11 has nothing to compare with and still counts as moved; cycle 12 is the first
    // that can come out unmoved.
    m_cycleFingerprint = fingerprint;
    m_fingerprintCycle = m_cycleCount;
  }
  return m_cycleMoved;
}

// Folds the figures of accounts, groups, underlyings, symbols and master groups into one number.
// The result depends on the order of the walk, so a container that lists the same content
// differently counts as a change.
std::uint64_t CPositionStore::FiguresFingerprint() const {
  CFold fold;
  for (const auto& [acct, holder] : m_accountHolders) {
    AddHolder(fold, *holder);
    for (const CPositionItemEx* p : holder->Positions) AddRecord(fold, *p);
  }
  // Records kept by a group alone are summed there; the group's totals stand for them.
  for (const auto& [id, holder] : m_groupHolders) AddHolder(fold, *holder);
  for (const CItemInfo* holder : m_underlyingOrder) AddHolder(fold, *holder);
  for (const auto& [key, holder] : m_symbolHolders) AddHolder(fold, *holder);
  for (const auto& [name, group] : m_cache.MasterGroups().GetMasterGroups()) {
    if (group) AddMasterGroup(fold, *group);
  }
  return fold.Hash();
}

// Estimates the fees of the account holders' records again, with the same station type exception
// as ApplyPositionReply.
void CPositionStore::RefreshAllPositions() {
  if (PositionHost().IsStationTypeS()) return;
  for (auto& [acct, holder] : m_accountHolders) {
    for (CPositionItemEx* p : holder->Positions) holder->EstimateFees(p);
  }
}

// Resets the holders but keeps them, so the pointers cached in the look-ups stay good.
// ClearSymbolTotals is the one that frees them.
void CPositionStore::ResetSymbolTotals() {
  for (auto& [key, holder] : m_symbolHolders) holder->ResetTotals();
}

void CPositionStore::CalcGrossValuePct() {
  const double gross = m_cache.GrossMarketValue;
  for (auto& [acct, holder] : m_accountHolders) {
    const std::vector<CPositionItemEx*>& records = holder->Positions;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Both fields are on this line.
      if (i + 2 < records.size()) PrefetchField(records[i + 2]->MarketValue);
      CPositionItemEx* p = records[i];
      // Long and short both count by size: a market value of -2500 in a gross of 10000 gives 25. A
      // gross of zero gives 0 and avoids the division.
      p->GrossValuePct = gross > 0 ? std::fabs(p->MarketValue) / gross * 100 : 0;
    }
  }
}

// Collects the holders still due and then recalculates them. Two steps are needed so that the loop
// knows which holder really comes next and can fetch it early. Called outside a cycle, it
// recalculates all of them.
void CPositionStore::RecalcUnderlyingHolders() {
  // The holders the cycle worked out beside their accounts are done, unless a look-up pass began
  // since (a question to the user runs the loop, and quotes may have changed meanwhile).
  const bool skipDone = m_cyclePass && m_lookupPass == m_cycleStartPass;
  m_underlyingDue.clear();
  for (std::size_t i = 0; i < m_underlyingOrder.size(); ++i) {
    if (!skipDone || m_underlyingDone[i] != m_cycleCount) {
      m_underlyingDue.push_back(m_underlyingOrder[i]);
    }
  }
  const std::size_t n = m_underlyingDue.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Thousands of small holders: fetch the next one while this one works.
    if (i + 1 < n) {
      const CItemInfo* next = m_underlyingDue[i + 1];
      PrefetchObject(next);
      if (!next->Positions.empty()) PrefetchObject(next->Positions.front());
    }
    m_underlyingDue[i]->RecalcTotals(false, false);
  }
}

// The generation is checked first, since after a clear the link still carries the address of a
// freed holder.
void CPositionStore::PrefetchUnderlyingHolder(const CPositionItemEx& p) const {
  const SLookupLink& link = p.LookupLink;
  if (link.UnderlyingGeneration == m_underlyingGeneration) PrefetchObjectForWrite(link.Underlying);
}

// Works out a one-record underlying holder while its record is at hand and marks it done, so
// RecalcUnderlyingHolders can pass it by. When a condition fails nothing is done here and the
// normal walk takes care of the holder.
void CPositionStore::RecalcUnderlyingWith(const CPositionItemEx& p, const CItemInfo& holder,
                                          const CSymItem* fut, double rate) {
  const SLookupLink& link = p.LookupLink;
  // The generation has to match before link.Underlying is followed; with an old number the holder
  // may be gone.
  if (!m_cyclePass || link.UnderlyingGeneration != m_underlyingGeneration) return;
  CItemInfo* underlying = link.Underlying;
  // Only a holder that lists the record alone, for the same account record, comes out the same
  // as the walk would work it out.
  if (underlying->Positions.size() != 1 || underlying->Positions.front() != &p ||
      underlying->AcctRecord != holder.AcctRecord || !holder.AcctRecord) {
    return;
  }
  underlying->RecalcSingleLight(p, fut, rate);
  // StoreIndex is the holder's place in m_underlyingOrder, which RecalcUnderlyingHolders uses to
  // read this mark.
  m_underlyingDone[underlying->StoreIndex] = m_cycleCount;
}

void CPositionStore::RecalcPosRows() {
  for (const auto& [spreadId, rows] : m_cache.GetSpreadTradeRows()) {
    for (const auto& [sym, row] : rows) PositionHost().RecalcPosRow(*row);
  }
}

void CPositionStore::RecalcRecord(CPositionItemEx& p) {
  // Read before Recalc, because it must tell whether the record was already listed before this
  // call. A record updated several times within a cycle is then listed once.
  const bool listed = p.Valid;
  p.Recalc();
  if (!listed) m_changedRecords.push_back(&p);
}

// Closes the cycle by dropping the change lists and the Valid flags of the account records, so
// RecalcRecord lists those again on their next change. It must follow whatever reads these marks.
void CPositionStore::EndRecalcCycle() {
  m_changedRecords.clear();
  m_cache.GetChangedSpreadIds().clear();
  m_cache.EndQuoteRecalcCycle();
  for (auto& [acct, holder] : m_accountHolders) {
    const std::vector<CPositionItemEx*>& records = holder->Positions;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i + 2 < records.size()) PrefetchField(records[i + 2]->Valid);
      records[i]->Valid = false;
    }
  }
}

// ---- Queries ------------------------------------------------------------------------------------

CItemInfo* CPositionStore::FindAccountHolder(const CString& acct) const {
  auto it = m_accountHolders.find(acct);
  return it == m_accountHolders.end() ? nullptr : it->second.get();
}

CItemInfo* CPositionStore::FindGroupHolder(const CString& groupId) const {
  auto it = m_groupHolders.find(groupId);
  return it == m_groupHolders.end() ? nullptr : it->second.get();
}

// The key has the form of ClassKey, symbol and instrument joined by a dash.
CItemInfo* CPositionStore::FindSymbolHolder(const CString& key) const {
  auto it = m_symbolHolders.find(key);
  return it == m_symbolHolders.end() ? nullptr : it->second.get();
}

// The key is the underlying, a dash and the account, as built by AttachUnderlyingHolder.
CItemInfo* CPositionStore::FindUnderlyingHolder(const CString& key) const {
  auto it = m_underlyingHolders.find(key);
  return it == m_underlyingHolders.end() ? nullptr : it->second.get();
}

// The pointer leads into the map and is good only until the waiting lists change.
const std::vector<CPositionItemEx*>* CPositionStore::FindWaitingList(const CString& key) const {
  auto it = m_waitingLists.find(key);
  return it == m_waitingLists.end() ? nullptr : &it->second;
}

int CPositionStore::GetPosition(const CString& sym, const CString& acct, char instrument,
                                bool byRoot) const {
  // By root, the contracts of one future are netted together; otherwise only the exact symbol
  // counts. In both cases 0 means flat as well as not held.
  if (instrument == 'F' && byRoot) return GetRootPosition(acct, GetFuturesRoot(sym));
  const CPositionItemEx* p = FindPositionItem(sym, acct, instrument);
  return p ? p->Position : 0;
}

int CPositionStore::GetRootPosition(const CString& acct, const CString& root) const {
  const CItemInfo* holder = FindAccountHolder(acct);
  // Without a host GetFuturesRoot gives an empty root for each symbol, so an empty root would
  // match every future of the account.
  if (!holder || root.IsEmpty()) return 0;
  int sum = 0;
  for (const CPositionItemEx* p : holder->Positions) {
    // Positions are signed and offset each other: 5 in one contract and -3 in another give 2.
    if (p->Instrument == 'F' && GetFuturesRoot(p->Sym) == root) sum += p->Position;
  }
  return sum;
}

CPositionItemEx* CPositionStore::FindPositionItem(const CString& sym, const CString& acct,
                                                  char instrument) const {
  const CItemInfo* holder = FindAccountHolder(acct);
  return holder ? holder->FindListed(sym, instrument, nullptr) : nullptr;
}

// Nets the symbol over the accounts of the group, so a long and a short of equal size give 0.
int CPositionStore::GetGroupPosition(const CString& sym, const CString& groupId,
                                     char instrument) const {
  const CItemInfo* holder = FindGroupHolder(groupId);
  if (!holder) return 0;
  int sum = 0;
  for (const CPositionItemEx* p : holder->Positions) {
    if (p->Sym == sym && p->Instrument == instrument) sum += p->Position;
  }
  return sum;
}

// Adds one stored total, chosen by a pointer to a member of SHolderTotals, over the matching
// holders; an empty account means all accounts. It reads what the last recalculation left and
// computes nothing anew. The names are compared, not the key, which joins both parts.
template <class Field>
double CPositionStore::SumUnderlying(const CString& underlying, const CString& acct,
                                     Field field) const {
  double sum = 0;
  for (const auto& [key, holder] : m_underlyingHolders) {
    if (holder->UnderlyingName == underlying && (acct.IsEmpty() || holder->AcctName == acct)) {
      sum += (*holder).*field;
    }
  }
  return sum;
}

double CPositionStore::SumUnderlyingDelta(const CString& underlying, const CString& acct) const {
  return SumUnderlying(underlying, acct, &SHolderTotals::Delta);
}

double CPositionStore::SumUnderlyingGamma(const CString& underlying, const CString& acct) const {
  return SumUnderlying(underlying, acct, &SHolderTotals::Gamma);
}

double CPositionStore::SumUnderlyingTheta(const CString& underlying, const CString& acct) const {
  return SumUnderlying(underlying, acct, &SHolderTotals::Theta);
}

// Finds the account with the highest score for a symbol. An account is judged by the first of its
// records with that symbol, whatever the instrument. Only a score above zero can win and a tie
// keeps the earlier account: scores 0, 40 and 40 choose the second, and no positive score gives an
// empty name.
template <class Score>
CString CPositionStore::BestAccountFor(const CString& sym, Score score) const {
  CString best;
  int bestScore = 0;
  for (const auto& [acct, holder] : m_accountHolders) {
    for (const CPositionItemEx* p : holder->Positions) {
      if (p->Sym != sym) continue;
      if (score(*p) > bestScore) {
        bestScore = score(*p);
        best = acct;
      }
      break;
    }
  }
  return best;
}

// Size counts without direction and is taken from OpeningPosition, not Position: an opening short
// of 500 beats a long of 300.
CString CPositionStore::FindLargestPositionAccount(const CString& sym) const {
  return BestAccountFor(sym, [](const CPositionItemEx& p) { return std::abs(p.OpeningPosition); });
}

CString CPositionStore::FindMostTradedAccount(const CString& sym) const {
  return BestAccountFor(sym, [](const CPositionItemEx& p) { return p.TicketsBot + p.TicketsSld; });
}

CString CPositionStore::GetDefaultAccountForSymbol(const CString& sym) const {
  // Starts as the whole symbol, so without a host to split it the search still has something to
  // look for.
  CString root = sym;
  CString shareClass;
  if (CCacheHost* host = m_cache.GetHost()) host->SplitShareClass(sym, root, shareClass);
  return GetSettings().AcctByPos != 0 ? FindLargestPositionAccount(root)
                                      : FindMostTradedAccount(root);
}

// ---- Clears -------------------------------------------------------------------------------------

void CPositionStore::ApplyAccountReply(const CAcctRplyMsg& reply, CString& lastAcct) {
  Touch();
  if (reply.IsFirstPage()) {
    // Group holders go first: what they own depends on the account records still there.
    m_cache.MasterGroups().ClearMasterGroups();
    ClearGroupPositions();
    // The group holders are empty by now, so no record is held back as kept by a group and this
    // drops all that remain.
    ClearAccountPositions();
    ClearSymbolTotals();
    ClearUnderlyingHolders();
    ClearSymbolPositionLists();
    m_cache.AcctStore().ClearAccounts();
    m_cache.AcctStore().ClearAccountGroups();
  }
  // The accounts must be stored before the holders are created, because each holder looks up its
  // account record by name.
  m_cache.AcctStore().AddAccounts(lastAcct, reply);
  m_cache.AcctStore().SetAccountGroups(reply);
  CreateAccountPositionHolders(reply);
}

CItemInfo* CPositionStore::AddAccountHolder(const CString& acct) {
  if (acct.IsEmpty()) return nullptr;
  Touch();
  std::unique_ptr<CItemInfo>& slot = m_accountHolders[acct];
  if (!slot) {
    slot = std::make_unique<CItemInfo>(this);
    slot->ResetTotals();
  }
  // Set for an existing holder too, so it follows the account when the store now has a different
  // record for it.
  slot->AcctRecord = m_cache.FindAccount(acct);
  return slot.get();
}

// Takes an account's holder out of use without freeing it: pointers to it stay good until
// ClearAccountPositions. Its records stay in m_records and in the other lists.
void CPositionStore::RetireAccountHolder(const CString& acct) {
  auto it = m_accountHolders.find(acct);
  if (it == m_accountHolders.end()) return;
  Touch();
  if (it->second) {
    it->second->Positions.clear();
    m_retiredHolders.push_back(std::move(it->second));
  }
  m_accountHolders.erase(it);
}

// An account without an account record has no account holder to list its positions. The answer
// follows the account store, so it must be asked before the accounts are cleared.
bool CPositionStore::IsGroupOwned(const CPositionItemEx* p) const {
  return m_cache.FindAccount(p->Acct) == nullptr;
}

// The one way to destroy records that may be listed anywhere: they leave the four kinds of holders
// and the waiting lists first and are erased after that. Erasing first would leave dangling
// pointers behind.
void CPositionStore::DropRecords(const std::unordered_set<CPositionItemEx*>& records) {
  Touch();
  if (records.empty()) return;
  for (auto* map : {&m_accountHolders, &m_groupHolders}) {
    for (auto& [key, holder] : *map) Unlist(holder->Positions, records);
  }
  for (auto* map : {&m_symbolHolders, &m_underlyingHolders}) {
    for (auto& [key, holder] : *map) Unlist(holder->Positions, records);
  }
  for (auto& [key, list] : m_waitingLists) Unlist(list, records);
  for (CPositionItemEx* p : records) m_records.erase(p);
}

void CPositionStore::ClearAccountPositions() {
  // Every record but those a group holder keeps for an account without an account record.
  std::unordered_set<CPositionItemEx*> drop;
  std::unordered_set<const CPositionItemEx*> groupKept;
  for (const auto& [id, holder] : m_groupHolders) {
    for (const CPositionItemEx* p : holder->Positions) {
      if (IsGroupOwned(p)) groupKept.insert(p);
    }
  }
  // Gathered into a set of its own, since DropRecords erases from m_records and must not do so
  // during this walk.
  for (const auto& [p, record] : m_records) {
    if (!groupKept.count(p)) drop.insert(record.get());
  }
  DropRecords(drop);
  m_accountHolders.clear();
  m_retiredHolders.clear();
}

// Destroys only records kept by a group alone. The others are shared with an account holder and
// merely lose their group listing.
void CPositionStore::ClearGroupPositions() {
  std::unordered_set<CPositionItemEx*> drop;
  for (const auto& [id, holder] : m_groupHolders) {
    for (CPositionItemEx* p : holder->Positions) {
      if (IsGroupOwned(p)) drop.insert(p);
    }
  }
  DropRecords(drop);
  m_groupHolders.clear();
}

void CPositionStore::ClearSymbolTotals() {
  BeginLookupPass();
  // The look-ups themselves stay. Their cached holder pointers now fail the generation check, and
  // SymbolHolder fetches or creates the holder again.
  m_symbolGeneration = NextStoreSerial();  // the look-ups let go of the holders
  m_symbolHolders.clear();
}

void CPositionStore::ClearUnderlyingHolders() {
  m_underlyingGeneration = NextStoreSerial();  // the records let go of the holders
  // Order and done marks are cleared together, because StoreIndex counts through both and starts
  // again at 0.
  m_underlyingOrder.clear();
  m_underlyingDone.clear();
  m_underlyingHolders.clear();
}

// Only ends the waiting; the records stay owned by m_records.
void CPositionStore::ClearSymbolPositionLists() { m_waitingLists.clear(); }

// ---- What the holders' recalculation reads ------------------------------------------------------

SPositionSettings CPositionStore::GetSettings() const {
  SPositionSettings s;
  // Without a host or settings the defaults of SPositionSettings apply.
  const CAppSettings* settings = m_cache.GetHost() ? m_cache.GetHost()->GetSettings() : nullptr;
  if (!settings) return s;
  s.UnrealPrice = settings->General.UnrealPrice;
  s.UnrealOpt = settings->General.UnrealOpt;
  s.UnrealNoQuote = settings->General.UnrealNoQuote;
  s.OppDailyPnl = settings->General.OppDailyPnl;
  s.UseClosePrice = settings->General.UseClosePrice;
  s.AcctByPos = settings->VurGeneral.AcctByPos;
  s.SecFee = settings->SecFee;
  s.SecRate = settings->SecRate;
  s.EquityComm = settings->EquityComm;
  s.EquityCommMode = settings->EquityCommMode;
  s.FutureComm = settings->FutureComm;
  s.OptionsComm = settings->OptionsComm;
  return s;
}

// Within a cycle the levels are fetched once and then reused. Outside one they are fetched on each
// call and marked with 0, so a cycle does not take them for its own. The reference leads to a
// member that the next fetch overwrites.
const SRiskLevels& CPositionStore::RiskLevels() {
  if (!m_cyclePass || m_riskLevelsCycle != m_cycleCount) {
    m_riskLevels = PositionHost().GetRiskLevels();
    m_riskLevelsCycle = m_cyclePass ? m_cycleCount : 0;
  }
  return m_riskLevels;
}

// Only options are looked up under a suffixed symbol here; other instruments use the plain one.
CQuoteInfo* CPositionStore::FindQuote(const CString& sym, char instrument) const {
  return m_cache.FindQuoteInfo(instrument == 'O' ? m_cache.AddInstrumentSuffix(sym, 'O') : sym);
}

// Asks for the rate anew on each call. LookupRate is the variant that remembers it for the pass.
double CPositionStore::GetCurrencyRate(const CPositionItemEx& p, const CAcctItem& acct,
                                       const CQuoteInfo* q, CQuoteRqstMsg* request,
                                       bool* complete) {
  return m_services.GetCurrencyRateEx(p.Sym, p.Instrument, acct, q, request, complete, CString());
}

// An empty result stands for no root, and callers have to treat it as not found.
CString CPositionStore::GetFuturesRoot(const CString& sym) const {
  CCacheHost* host = m_cache.GetHost();
  return host ? host->GetFuturesRoot(sym) : CString();
}

const CSymItem* CPositionStore::FindFuturesRecord(const CString& sym) const {
  const CString root = GetFuturesRoot(sym);
  if (root.IsEmpty()) return nullptr;
  const auto& roots = m_cache.GetFuturesRoots();
  auto it = roots.find(root);
  return it == roots.end() ? nullptr : it->second.get();
}

// Creates the holder on first use. The reference stays good until ClearSymbolTotals, because the
// map stores the holder by pointer.
CItemInfo& CPositionStore::SymbolHolder(const CPositionItemEx& p) {
  m_keyBuffer = p.Sym;
  m_keyBuffer += '-';
  m_keyBuffer += p.Instrument;
  std::unique_ptr<CItemInfo>& holder = m_symbolHolders[m_keyBuffer];
  if (!holder) holder = std::make_unique<CItemInfo>(this);
  return *holder;
}

CItemInfo& CPositionStore::SymbolHolder(SPositionLookup& lookup) {
  // The key is built only when the look-up has no holder yet or when the holders were cleared
  // since it was cached.
  if (!lookup.SymbolHolder || lookup.SymbolGeneration != m_symbolGeneration) {
    m_keyBuffer = lookup.Sym;
    m_keyBuffer += '-';
    m_keyBuffer += lookup.Instrument;
    std::unique_ptr<CItemInfo>& holder = m_symbolHolders[m_keyBuffer];
    if (!holder) holder = std::make_unique<CItemInfo>(this);
    lookup.SymbolHolder = holder.get();
    lookup.SymbolGeneration = m_symbolGeneration;
  }
  return *lookup.SymbolHolder;
}

// Makes each look-up outdated at once by raising the number; Lookup then refreshes one when it is
// next needed.
void CPositionStore::BeginLookupPass() { ++m_lookupPass; }

// Gives the shared look-up for a record's symbol and instrument, refreshed at most once per pass.
// The cheapest way comes first: the link confirmed in this pass, then the link of an earlier pass
// if the symbol still fits, and last a search in m_lookups. Records with the same symbol end up at
// the same look-up.
SPositionLookup& CPositionStore::Lookup(CPositionItemEx& p) {
  SLookupLink& link = p.LookupLink;
  // Nothing changes a record's symbol within a pass: a record met again needs no check.
  if (link.Store == m_serial && link.Pass == m_lookupPass) return *link.Lookup;
  link.Pass = m_lookupPass;
  SPositionLookup* lookup = nullptr;
  // A link of this store points at a look-up it keeps; the record may have changed symbol.
  if (link.Store == m_serial && link.Lookup->Instrument == p.Instrument &&
      SameShortText(link.Lookup->Sym, p.Sym)) {
    lookup = link.Lookup;
  } else {
    // A symbol may be held as several instruments, so each has its own entry. Entries are kept by
    // pointer, so links stay good when the vector grows.
    std::vector<std::unique_ptr<SPositionLookup>>& classes = m_lookups[p.Sym];
    for (const auto& entry : classes) {
      if (entry->Instrument == p.Instrument) {
        lookup = entry.get();
        break;
      }
    }
    if (!lookup) {
      classes.push_back(std::make_unique<SPositionLookup>());
      lookup = classes.back().get();
      lookup->Sym = p.Sym;
      lookup->Instrument = p.Instrument;
    }
    p.LookupLink.Store = m_serial;
    p.LookupLink.Lookup = lookup;
  }
  // Another record with this symbol has already refreshed it in this pass.
  if (lookup->Pass == m_lookupPass) return *lookup;

  lookup->Pass = m_lookupPass;
  CQuoteInfo* quote = lookup->HeldQuote.get();
  // The quote is searched for only while none is held, so a missing one is tried again in the next
  // pass.
  if (!quote) {
    quote = FindQuote(p.Sym, p.Instrument);
    lookup->HeldQuote = m_cache.HoldQuote(quote);
  }
  // Only the cycle marks quotes as recalculated; a look-up for a single message leaves the mark
  // alone.
  if (quote && m_cyclePass) m_cache.MarkRecalculated(*quote);
  lookup->Quote = quote;
  lookup->Underlying = nullptr;
  lookup->Futures = nullptr;
  lookup->FuturesRoot.Empty();
  // Rates last for one pass only, so a changed currency quote takes effect in the next.
  lookup->HasRate = false;
  lookup->MoreRates.clear();
  // An equity is its own underlying, an option names its underlying in its quote, and a future
  // brings the record of its root. Where the quote or root is missing the pointers stay null, so
  // readers must check them.
  if (p.Instrument == 'E') {
    lookup->Underlying = lookup->Quote;
  } else if (p.Instrument == 'O' && lookup->Quote) {
    CQuoteInfo* underlying = m_cache.FindQuoteInfo(lookup->Quote->Underlying);
    if (underlying && m_cyclePass) m_cache.MarkRecalculated(*underlying);
    lookup->Underlying = underlying;
  } else if (p.Instrument == 'F') {
    lookup->FuturesRoot = GetFuturesRoot(p.Sym);
    if (!lookup->FuturesRoot.IsEmpty()) {
      const auto& roots = m_cache.GetFuturesRoots();
      auto it = roots.find(lookup->FuturesRoot);
      if (it != roots.end()) lookup->Futures = it->second.get();
    }
  }
  return *lookup;
}

// Converts into the account's currency and remembers the rate per currency for the pass. If a USD
// account asks first, its rate goes into FirstRate; a EUR account then adds to MoreRates, and the
// next USD account gets FirstRate back. The look-up must have been refreshed by Lookup in this
// pass, or older rates are returned.
double CPositionStore::LookupRate(SPositionLookup& lookup, const CPositionItemEx& p,
                                  const CAcctItem& acct, CQuoteRqstMsg* request, bool* complete) {
  if (lookup.HasRate && SameShortText(lookup.FirstRate.AcctCurrency, acct.BaseCurrency)) {
    return lookup.FirstRate.Rate;
  }
  for (const SPositionLookup::SRate& known : lookup.MoreRates) {
    if (SameShortText(known.AcctCurrency, acct.BaseCurrency)) return known.Rate;
  }
  // A rate that was not found is not stored, so the next record asks again. complete is only ever
  // set to false here, so the caller has to start it as true.
  bool found = true;
  const double rate = m_services.GetCurrencyRateEx(p.Sym, p.Instrument, acct, lookup.Quote, request,
                                                   &found, CString());
  if (found && !lookup.HasRate) {
    lookup.FirstRate = {acct.BaseCurrency, rate};
    lookup.HasRate = true;
  } else if (found) {
    lookup.MoreRates.push_back({acct.BaseCurrency, rate});
  } else if (complete) {
    *complete = false;
  }
  return rate;
}

void CPositionStore::SendQuoteRequest(CQuoteRqstMsg& request) {
  if (request.GetSymCount() == 0) return;
  CQuoteRqstMsg send(request);
  // The caller's request is emptied before anything is sent, so it can be filled again, and it
  // ends up empty even when there is no host to send to.
  request.Clear();
  CCacheHost* host = m_cache.GetHost();
  if (!host) return;
  // Applied to the copy, so the caller's own request fields are left as they were.
  PrepareQuoteRequest(send, GetSettings().UseClosePrice);
  host->SendQuoteRequest(send, host->GetMainFrame());
}

bool CPositionStore::IsQuotesWanted() const {
  return m_cache.GetHost() && m_cache.GetHost()->IsQuotesWanted();
}

void CPositionStore::RaiseRiskLimit(CItemInfo& holder, const CAcctItem& acct, const CString& text,
                                    const CString& title, int kind) {
  CCacheHost* host = m_cache.GetHost();
  // Whatever the host does (a question to the user runs the loop, which may change quote
  // records), the records looked up so far are looked up again.
  BeginLookupPass();
  if (host && host->HasMainConnection()) {
    m_services.OnAccountRiskLimit(&holder, acct, text, title, kind);
    return;
  }
  // Without the connection the action would be lost: it waits, once, and the trader knows.
  bool* armed = holder.ArmedFlag(kind);
  // Leaves when the kind has no flag or its flag is already down, so one breach is queued only
  // once.
  if (!armed || !*armed) return;
  *armed = false;
  // Queued by account name and not by holder, since the holder may be gone when the connection
  // returns. This happens before the warning is shown, so a call arriving meanwhile finds the flag
  // already down.
  m_pendingRisk.push_back({acct.Acct, kind, text, title});
  if (host) host->ShowWarning(text + "\n" + LoadResText(kRiskActionWaitsText));
}

void CPositionStore::SendPendingRiskActions() {
  CCacheHost* host = m_cache.GetHost();
  if (m_pendingRisk.empty() || !host || !host->HasMainConnection()) return;
  // Taken out before the loop, because handling an action may add new ones to m_pendingRisk, which
  // must not disturb this walk.
  std::vector<SPendingRiskAction> pending = std::move(m_pendingRisk);
  m_pendingRisk.clear();
  for (const SPendingRiskAction& action : pending) {
    // The account as it stands now decides: an action already taken is not asked again.
    if (const CAcctItem* acct = m_cache.FindAccount(action.Acct)) {
      // The holder of the breach was not kept, so null is passed. An action whose account no
      // longer exists is dropped.
      m_services.OnAccountRiskLimit(nullptr, *acct, action.Text, action.Title, action.Kind);
    }
  }
}
