// The quote records of the cache: quote replies and pushed quotes merged into records, item
// lists kept by underlying, the option pricing clock and interest rates, and the start-up
// requests of currency crosses, held symbols and market-status lists.

#include <algorithm>
#include <set>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/QuoteRequestSettings.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "utility/DateTimeText.h"

namespace {

// The alert types the main frame registers for, and the market-status lists it asks for.
constexpr MsgTypes kAlertTypes[] = {MsgTypes(90), MsgTypes(167), MsgTypes(181), MsgTypes(190),
                                    MsgTypes(193)};
constexpr MsgTypes kAlertListTypes[] = {MsgTypes(91), MsgTypes(179), MsgTypes(188), MsgTypes(191),
                                        MsgTypes(165)};
// ReloadMdxLists uses this object name twice: for the alert registration and for each
// market-status list request, so both must carry the same text.
constexpr const char* kAlertObject = "-ALERT-";
constexpr const char* kCrossCurrencies[] = {"USD", "CAD", "GBP", "EUR", "CHF", "SEK",
                                            "DKK", "BRL", "JPY", "HKD", "CNY"};

// A level 1 subscription request of the main frame.
void PrepareLevelOneRequest(CQuoteRqstMsg& request, bool useClosePrice) {
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.RqstFields = -1;
  request.FundamentalData = 1;
  // Applied last, so that whatever the close price setting changes in the request is not
  // overwritten by the fixed values above.
  ApplyClosePriceSetting(request, useClosePrice);
}

// A position's account is one the account list gave the station.
bool IsKnownAccount(CBaseCache& cache, const CString& acct) {
  // An empty account is turned down before either look-up. One of the two sources is enough, so an
  // account known just to the position store still gets quotes for its symbols.
  return !acct.IsEmpty() && (cache.FindAccount(acct) != nullptr ||
                             cache.Positions().FindAccountHolder(acct) != nullptr);
}

// Keeps the quotes of every held symbol, and the rate of its currency into the account's,
// coming: what is already live is only referenced, the rest asked for in one request.
void RequestPositionQuotes(CBaseCache& cache, CCacheHost& host) {
  CQuoteRqstMsg request;
  // Holds symbol keys and currency pairs alike, so a symbol held in three accounts, or a rate
  // needed by several positions, is subscribed or requested once.
  std::set<CString> handled;
  for (const auto& [holderAcct, holder] : cache.Positions().GetAccountHolders()) {
    for (const CPositionItemEx* position : holder->Positions) {
      if (position->Sym.IsEmpty() || !IsKnownAccount(cache, position->Acct)) continue;
      // Keyed with the class suffix: an option held under an equity's symbol text is another
      // record and needs its own quote.
      const CString sym = cache.AddInstrumentSuffix(position->Sym, position->Instrument);
      if (handled.insert(sym).second) {
        const CQuoteInfo* quote = cache.FindQuoteInfo(sym);
        // A futures record is asked for again, live or not.
        if (quote && quote->Live && quote->Instrument != 'F') {
          cache.SubscribeQuote(sym);
        } else {
          // The request takes the symbol and its class apart, so the joined key is split again; a
          // key without a class goes out with "*".
          CString root;
          CString shareClass;
          host.SplitShareClass(sym, root, shareClass);
          request.AddSym(root, shareClass.IsEmpty() ? CString("*") : shareClass);
        }
      }

      // The currency step also runs for a symbol already handled, because another account holding
      // it may have another base currency. An account known just to the position store has no
      // entry here and gets no rate.
      auto account = cache.GetAccounts().find(position->Acct);
      if (account == cache.GetAccounts().end()) continue;
      // A reference into the account record: the trimming and the USD default below are written
      // back to the account, not just used here.
      CString& acctCurrency = account->second->BaseCurrency;
      acctCurrency.Trim();
      if (acctCurrency.IsEmpty()) acctCurrency = "USD";
      CString symCurrency = cache.GetSymbolCurrency(position->Sym);
      if (symCurrency.IsEmpty()) symCurrency = "USD";
      // Compared in normalized form, so two spellings of one currency ask for no rate. Otherwise
      // the pair runs from the symbol's currency to the account's: a EUR symbol in a CAD account
      // needs EUR into CAD.
      if (host.NormalizeCurrency(symCurrency) == host.NormalizeCurrency(acctCurrency)) continue;
      const CString pair = host.FormatCurrencyPair(symCurrency, acctCurrency);
      if (!handled.insert(pair).second) continue;
      const CQuoteInfo* rate = cache.FindQuoteInfo(pair);
      if (rate && rate->Live) {
        cache.SubscribeQuote(pair);
      } else {
        request.AddSym(pair, "*");
      }
    }
  }
  if (request.GetSymCount() > 0) {
    PrepareLevelOneRequest(request, cache.IsUseClosePrice());
    host.SendQuoteRequest(request, host.GetMainFrame());
  }
}

}  // namespace

// The key of a record in m_quoteInfos. Class 0 and '*' both mean the symbol alone, so "ABC" with
// '*' stays "ABC"; with 'O' the host joins the two, and without a host the key is "ABC.O".
CString CBaseCache::QuoteKey(const CString& sym, char shareClass) const {
  if (shareClass == 0 || shareClass == '*') return sym;
  if (m_host) return m_host->JoinShareClass(sym, shareClass);
  return sym + "." + CString(shareClass);
}

// With class 0 the text is taken as a finished key, suffix included. Returns null when there is no
// record; the pointer must not be kept across RemoveQuoteInfo or ClearQuoteInfos, which destroy
// records.
CQuoteInfo* CBaseCache::FindQuoteInfo(const CString& sym, char shareClass) const {
  auto* entry = m_quoteInfos.Find(shareClass ? QuoteKey(sym, shareClass) : sym);
  return entry ? const_cast<CQuoteInfo*>(&entry->second) : nullptr;
}

// Registers the main update target for a stream without sending a request, so callers use it for
// records that are already live. A symbol without a class gives "ABC@*"; of a longer class just
// the first letter is used.
void CBaseCache::SubscribeQuote(const CString& sym) {
  if (m_host == nullptr) return;
  CString root;
  CString shareClass;
  m_host->SplitShareClass(sym, root, shareClass);
  RegTable.Register(root + "@" + (shareClass.IsEmpty() ? CString("*") : shareClass.Left(1)),
                    MsgTypes::QuoteMsg, m_host->GetMainUpdateTarget());
}

const CString& CBaseCache::GetQuoteStampText() {
  const OrvTime now = m_host ? m_host->GetServerTime() : GetClock().Now();
  // The text is formatted again only when the time has moved, which spares the work when many
  // quotes share one time. The returned reference is to the member, so a later call can change
  // what it shows.
  if (now != m_stampTime) {
    m_stampTime = now;
    m_stampText = TimeToText(now);
  }
  return m_stampText;
}

void CBaseCache::StampPricingDate() {
  // Time and date text come from one clock reading and so agree. LoadQuoteList and
  // RecalcOptionQuotes stamp them before touching records, so one pass prices with one date.
  m_pricingTime = GetClock().Now();
  m_pricingDate = DateToText(m_pricingTime);
}

// Merges each item into its record, creating the record when needed, tells the windows once the
// whole reply is in, and last makes sure that the underlying of each option in the reply has a
// quote coming too.
void CBaseCache::LoadQuoteList(CQuoteRplyMsg* reply, CMsgSubscriber* owner) {
  if (reply == nullptr) return;
  ++m_quoteChanges;
  StampPricingDate();
  std::vector<CString> underlyings;
  bool created = false;
  for (const auto& item : reply->GetQuoteItems()) {
    if (item->Instrument == 'O' && !item->Underlying.IsEmpty() &&
        std::find(underlyings.begin(), underlyings.end(), item->Underlying) == underlyings.end()) {
      underlyings.push_back(item->Underlying);
    }
    const CString key = QuoteKey(item->Sym, item->MarketLetter);
    // An existing record is left as it is and merged into; added is true just for a key seen for
    // the first time.
    auto [entry, added] = m_quoteInfos.try_emplace(key);
    created = created || added;
    CQuoteInfo& record = entry->second;
    // Windows that asked for the symbol's quotes before its record came.
    if (added) RegTable.Link(record.DispatchLink, UsualQuoteObject(key), MsgTypes::QuoteMsg);
    record.ApplyQuoteItem(*item, reply, owner, *this);
    // Must follow ApplyQuoteItem, because it files the record by the Instrument, Underlying and
    // GreeksPending values it holds at that moment.
    NotePendingOption(key, record);
    // A record keyed by the plain symbol holds its quote kind itself, and an older entry in
    // m_quoteTypes is dropped because GetQuoteType would prefer it. For a key with a class suffix
    // the kind is filed under the plain symbol instead.
    if (key == item->Sym) {
      record.ReplyQuoteType = item->QuoteKind;
      if (!m_quoteTypes.empty()) m_quoteTypes.erase(item->Sym);
    } else {
      m_quoteTypes[item->Sym] = item->QuoteKind;
    }
  }
  if (m_host) {
    if (created && !m_host->IsQuotesWanted()) m_host->BroadcastQuoteRecordsRemoved();
    m_host->BroadcastQuoteRecordsUpdated();
  }

  if (m_host == nullptr) return;
  CQuoteRqstMsg request;
  // Runs after all items are merged, so a record made by this same reply is found. A live
  // underlying is only registered for; the rest share one request.
  for (const CString& underlying : underlyings) {
    const CString sym = AddInstrumentSuffix(underlying, 'E');
    CString root;
    CString shareClass;
    m_host->SplitShareClass(sym, root, shareClass);
    const CString cls = shareClass.IsEmpty() ? CString("*") : shareClass;
    const CQuoteInfo* record = FindQuoteInfo(sym);
    if (record && record->Live) {
      RegTable.Register(root + "@" + cls.Left(1), MsgTypes::QuoteMsg,
                        m_host->GetMainUpdateTarget());
    } else {
      request.AddSym(root, cls);
    }
  }
  if (request.GetSymCount() > 0) {
    PrepareLevelOneRequest(request, IsUseClosePrice());
    m_host->SendQuoteRequest(request, m_host->GetMainFrame());
  }
}

// Updates an existing record and never creates one: a quote for an unknown symbol returns null and
// leaves m_quoteChanges alone. Records come from LoadQuoteList or MakeQuoteInfo.
CQuoteInfo* CBaseCache::ApplyQuote(CQuoteMsg* msg) {
  if (msg == nullptr) return nullptr;
  CQuoteInfo* record = nullptr;
  if (msg->MarketLetter == 0 || msg->MarketLetter == '*') {
    // Filed under the symbol alone, whose hash the quote carries.
    auto* entry = m_quoteInfos.Find(msg->Sym, m_quoteInfos.MixHash(msg->SymHash()));
    record = entry ? &entry->second : nullptr;
  } else {
    record = FindQuoteInfo(QuoteKey(msg->Sym, msg->MarketLetter));
  }
  if (record == nullptr) return nullptr;
  ++m_quoteChanges;
  record->ApplyQuote(*msg, *this);
  // Few symbols are a spread's leg: the others ask nothing more.
  if (record->HasSpreads() && (m_host == nullptr || m_host->HasMarketPermission(msg->MarketCode))) {
    // Comes after the record has taken the quote, so the spreads are worked out from the new
    // prices of this leg.
    record->UpdateSpreads(false, m_host);
  }
  return record;
}

namespace {

// The object name is the symbol's "@*" stream. The look-ahead tests only its end: a name that
// only ends so costs a look-up that was not started early.
bool EndsAsUsualObject(const CQuoteMsg& quote) {
  const std::string& object = quote.Object.Str();
  const std::size_t size = object.size();
  // For the symbol "ABC" the object "ABC@*" has 3 + 2 = 5 characters. The size test comes first
  // and also keeps the two index reads within the text.
  return size == quote.Sym.Str().size() + 2 && object[size - 2] == '@' && object[size - 1] == '*';
}

bool IsUsualObject(const CQuoteMsg& quote) {
  // With the length and the "@*" end settled, a matching start proves the whole name; "XYZ@*"
  // passes the end test for "ABC" but fails here.
  return EndsAsUsualObject(quote) && quote.Object.Str().starts_with(quote.Sym.Str());
}

}  // namespace

// Hands the dispatcher the link stored in the record, saving a look-up by object name. Null is
// returned for a missing record, a quote with a class letter or another object name, since the
// link stands for the symbol's "@*" stream alone.
SDispatchLink* CBaseCache::QuoteDispatchLink(const CQuoteMsg& quote, CQuoteInfo* record) {
  // ApplyQuote filed the quote under its symbol alone.
  const bool bySymbol = quote.MarketLetter == 0 || quote.MarketLetter == '*';
  return record != nullptr && bySymbol && IsUsualObject(quote) ? &record->DispatchLink : nullptr;
}

// The look-up by name behind the links: "ABC@*" yields the link of record "ABC", or null if there
// is none. The untyped pointer must be a CBaseCache. Fewer than three characters would leave an
// empty symbol.
SDispatchLink* CBaseCache::FindQuoteLink(void* cache, const CString& key, int msgType) {
  const std::string& text = key.Str();
  if (msgType != MsgTypes::QuoteMsg || text.size() < 3 || !text.ends_with("@*")) return nullptr;
  auto& records = static_cast<CBaseCache*>(cache)->m_quoteInfos;
  auto* entry = records.Find(CString(std::string_view(text).substr(0, text.size() - 2)));
  return entry ? &entry->second.DispatchLink : nullptr;
}

// Changes no data; it only brings memory closer before ApplyQuote and the dispatch need it. Step 0
// fetches the hash slots and step 1 reads them to reach the record, so the steps must come in that
// order.
void CBaseCache::PrefetchQuote(const CQuoteMsg& quote, int step) const {
  if (step > 1) return;
  const bool bySymbol = quote.MarketLetter == 0 || quote.MarketLetter == '*';
  // Quotes that will be dispatched through their record's link need nothing from the registration
  // table, so its entry is fetched just for the others.
  if (!bySymbol || !EndsAsUsualObject(quote)) {
    RegTable.PrefetchDispatch(quote.ObjectHash(), static_cast<int>(MsgTypes::QuoteMsg), step);
  }
  if (!bySymbol) return;
  const std::uint32_t hash = m_quoteInfos.MixHash(quote.SymHash());
  if (step == 0) {
    m_quoteInfos.PrefetchSlots(hash);
  } else {
    // The record's first line is its key's.
    m_quoteInfos.ForFirstCandidate(hash,
                                   [](const auto& entry) { entry.second.PrefetchForQuote(); });
  }
}

void CBaseCache::PrefetchReceived(const CBaseMsg* msg, int step) const {
  // Only a message decoded on its reader's thread is known to be what it is yet.
  if (!msg || msg->Early != CBaseMsg::EarlyDecode::Decoded) return;
  if (msg->MsgType == MsgTypes::QuoteMsg) {
    PrefetchQuote(static_cast<const CQuoteMsg&>(*msg), step);
  } else if (const char instrument = OrderUpdateClass(msg->MsgType)) {
    PrefetchOrder(instrument, static_cast<const COrderUpdateMsg&>(*msg).RecordId, step);
  }
}

void CBaseCache::AddQuoteItemList(CQuoteRplyMsg* reply) {
  if (reply == nullptr || m_quoteItemLists.count(reply->Underlying) != 0) return;
  // Creates the entry even if the reply has no items, so an empty list is remembered as an answer.
  // The first list of an underlying stays until ClearQuoteItemLists; items are copied, and the
  // reply keeps its own.
  auto& list = m_quoteItemLists[reply->Underlying];
  for (const auto& item : reply->GetQuoteItems())
    list.push_back(std::make_unique<CQuoteItem>(*item));
}

// Answers a request from the kept lists, judging by its first symbol: "ABC@O" looks for "ABC".
// When it returns false, neither request nor reply has been changed.
bool CBaseCache::AttachQuoteItemList(CQuoteRplyMsg* reply, CQuoteRqstMsg* request) {
  if (reply == nullptr || request == nullptr || request->GetSymCount() == 0) return false;
  const CString& first = request->GetSyms().front();
  const int at = first.Find('@');
  // A copy, because first refers into the request's symbol list and TakeSyms is called before sym
  // is used for the reply.
  const CString sym = at < 0 ? first : first.Left(at);
  auto list = m_quoteItemLists.find(sym);
  if (list == m_quoteItemLists.end()) return false;
  request->TakeSyms();
  reply->Underlying = sym;
  for (const auto& item : list->second) reply->AddQuoteItem(std::make_unique<CQuoteItem>(*item));
  return true;
}

void CBaseCache::ClearQuoteItemLists() { m_quoteItemLists.clear(); }

// Keeps m_pendingOptions in step with one record: a waiting option is listed under its underlying,
// any other record is taken off. An emptied set is removed, so an entry means that some key is
// listed there.
void CBaseCache::NotePendingOption(const CString& key, const CQuoteInfo& record) {
  if (record.Instrument == 'O' && record.GreeksPending) {
    m_pendingOptions[record.Underlying].insert(key);
    return;
  }
  auto waiting = m_pendingOptions.find(record.Underlying);
  if (waiting == m_pendingOptions.end()) return;
  waiting->second.erase(key);
  if (waiting->second.empty()) m_pendingOptions.erase(waiting);
}

void CBaseCache::ClearQuoteInfos() {
  // Open spreads lose their legs with the records.
  for (auto& [name, spread] : m_spreads) {
    spread->Leg1 = nullptr;
    spread->Leg2 = nullptr;
  }
  // The kinds are saved and the links taken out of the registration table before the clear,
  // because both live inside the records; afterwards the table would point at freed memory.
  for (const auto& [key, record] : m_quoteInfos) KeepQuoteType(key, record);
  RegTable.UnlinkAll();
  m_quoteInfos.clear();
  m_pendingOptions.clear();
  m_textPool.Prune();
}

void CBaseCache::KeepQuoteType(const CString& key, const CQuoteInfo& record) {
  // Zero means no kind was received. An entry already in m_quoteTypes wins over the record's
  // value, the same preference GetQuoteType shows.
  if (record.ReplyQuoteType != 0) m_quoteTypes.try_emplace(key, record.ReplyQuoteType);
}

CQuoteInfo& CBaseCache::MakeQuoteInfo(const CString& key) {
  return m_quoteInfos.try_emplace(key).first->second;
}

void CBaseCache::RemoveQuoteInfo(const CString& key) {
  auto it = m_quoteInfos.find(key);
  if (it == m_quoteInfos.end()) return;
  CQuoteInfo* record = &it->second;
  for (CSpreadInfo* spread : record->Spreads()) {
    // Both legs are tested because one record may serve as both. This, saving the kind and
    // unlinking all have to happen before the erase destroys the record.
    if (spread->Leg1 == record) spread->Leg1 = nullptr;
    if (spread->Leg2 == record) spread->Leg2 = nullptr;
  }
  KeepQuoteType(key, *record);
  RegTable.Unlink(record->DispatchLink, UsualQuoteObject(key), MsgTypes::QuoteMsg);
  m_quoteInfos.erase(it);
}

// A null owner matches every record. The data stays and just the Live mark goes, so the next
// start-up pass requests the symbol again instead of merely registering for it.
void CBaseCache::ClearQuoteInfoFlags(CMsgSubscriber* owner) {
  for (auto& [key, record] : m_quoteInfos) {
    if (owner == nullptr || record.Owner == owner) record.Live = false;
  }
}

CString CBaseCache::GetQuoteType(const CString& sym) const {
  char letter = 0;
  if (auto kept = m_quoteTypes.find(sym); kept != m_quoteTypes.end()) {
    letter = kept->second;
  } else if (const auto* record = m_quoteInfos.Find(sym)) {
    letter = record->second.ReplyQuoteType;
  }
  return letter ? CString(letter) : CString();
}

void CBaseCache::RecalcOptionQuotes(const CString& underlying) {
  ++m_quoteChanges;
  StampPricingDate();
  if (!underlying.IsEmpty()) {
    // A new underlying price prices only the options still waiting; the full pass reprices all.
    auto waiting = m_pendingOptions.find(underlying);
    if (waiting == m_pendingOptions.end()) return;
    // The set is moved out and its entry erased before the loop, because NotePendingOption changes
    // m_pendingOptions while the keys are being walked.
    std::set<CString> keys = std::move(waiting->second);
    m_pendingOptions.erase(waiting);
    for (const CString& key : keys) {
      auto* found = m_quoteInfos.Find(key);
      // A waiting key can outlive its record, since RemoveQuoteInfo does not take it off the
      // pending list.
      if (found == nullptr) continue;
      CQuoteInfo& record = found->second;
      // A record that has since changed to another underlying is not priced for this one;
      // NotePendingOption files it under its present underlying if it still waits.
      if (record.Underlying == underlying) record.CalcGreeks(true, *this);
      NotePendingOption(key, record);
    }
    return;
  }
  // The full pass rebuilds the pending list from nothing while it reprices. It alone broadcasts at
  // the end; the pass for one underlying returns without doing so.
  m_pendingOptions.clear();
  for (auto& [key, record] : m_quoteInfos) {
    if (record.Instrument != 'O') continue;
    record.CalcGreeks(false, *this);
    NotePendingOption(key, record);
  }
  if (m_host) m_host->BroadcastQuoteRecordsUpdated();
}

double CBaseCache::GetModelRate(const CString& yyyymm) const {
  auto it = m_modelRates.find(yyyymm);
  // A month without a rate gives 0.0, which the caller cannot tell from a stored rate of zero.
  return it == m_modelRates.end() ? 0.0 : it->second;
}

void CBaseCache::ApplyInterestRates() {
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  const bool serverRates = settings == nullptr || settings->General.ServerIntRates;
  // With server rates on, or no settings, the model rates are replaced whole; otherwise the server
  // fills only the gaps. Say the model has 4 for one month and the server 5 for that and the next:
  // on gives 5 and 5, off gives 4 and 5.
  if (serverRates) m_modelRates.clear();
  for (const auto& [month, rate] : m_serverRates) {
    if (serverRates || m_modelRates.count(month) == 0) m_modelRates[month] = rate;
  }
}

void CBaseCache::ReloadMdxLists() {
  ClearQuoteItemLists();
  if (m_host == nullptr) return;
  if (m_host->IsQuotesWanted()) {
    CQuoteRqstMsg crosses;
    std::set<CString> seen;
    for (auto& [acct, record] : m_accounts) {
      record->BaseCurrency.Trim();
      if (record->BaseCurrency.IsEmpty()) record->BaseCurrency = "USD";
      // Accounts sharing a base currency are served by one pass over the currency list. The
      // trimmed or defaulted currency stays in the account record.
      if (!seen.insert(record->BaseCurrency).second) continue;
      const CString acctCurrency = m_host->NormalizeCurrency(record->BaseCurrency);
      for (const char* currency : kCrossCurrencies) {
        if (m_host->NormalizeCurrency(currency) == acctCurrency) continue;
        const CString pair = m_host->FormatCurrencyPair(currency, record->BaseCurrency);
        const CQuoteInfo* quote = FindQuoteInfo(pair);
        if (quote && quote->Live) {
          SubscribeQuote(pair);
        } else if (!crosses.HasSym((pair + "@*").GetString())) {
          // Asked for with "@*" because the request keeps symbol and class as one text; a pair
          // already in it is not added twice.
          crosses.AddSym(pair, "*");
        }
      }
    }
    if (crosses.GetSymCount() > 0) {
      PrepareLevelOneRequest(crosses, IsUseClosePrice());
      m_host->SendQuoteRequest(crosses, m_host->GetMainFrame());
    }
    RequestPositionQuotes(*this, *m_host);
  }

  // The alert registration and the lists are sent whether or not quotes are wanted; just the
  // crosses and position quotes above depend on that.
  CRegisterMsg alerts;
  alerts.Registering = true;
  alerts.AddObject(kAlertObject, false);
  for (MsgTypes type : kAlertTypes) alerts.AddMsgType(type);
  m_host->SendRegistration(alerts, m_host->GetMainFrame());

  for (MsgTypes type : kAlertListTypes) {
    CMdxListRqst2Msg list;
    list.MsgType = type;
    list.Object = kAlertObject;
    m_host->SendToQuoteServer(list, list.Object, nullptr, false);
  }
}

void CBaseCache::EndQuoteRecalcCycle() {
  m_recalculatedQuotes.clear();
  // The cycle number is never left at 0, which is the mark of a record not yet recalculated.
  // Without the reset, a record marked 1 long ago would pass for done in the new cycle 1.
  if (++m_recalcCycle != 0) return;
  // The numbers ran out (after a day or more of cycles): renumber so that no old mark matches.
  for (auto& [key, quote] : m_quoteInfos) quote.RecalcCycle = 0;
  m_recalcCycle = 1;
}
