// Level 1: Rudorar's quote requests advised at the feed, each record set walked into the flat
// record, and every record answered with a reply per stored request and an update for all.

#include "dovefeed/BridgeText.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"

namespace {

using Q = QUOTERECORD;

// The request bit of an option chain; the station sets bits of its own beside it.
constexpr int kChainRequest = 0x2;

// The copy of a request kept until it is answered: its fields and routing, no symbols.
std::unique_ptr<CQuoteRqstMsg> StoredCopy(const CQuoteRqstMsg& request) {
  auto copy = std::make_unique<CQuoteRqstMsg>(request);
  // AdviseSymbol stores one copy for each registered symbol, so a request for 50 symbols would
  // otherwise keep the whole symbol list 50 times.
  copy->TakeSyms();
  copy->FreeRawMsg();
  return copy;
}

bool IsTickRequest(char timeSalesType) {
  return timeSalesType == 'T' || timeSalesType == 'B' || timeSalesType == 'Q';
}

// What a record's values come to in messages.
class CRecordValues {
 public:
  // The price code is read once here and used for every conversion. Sizes read through Size() are
  // multiplied by 100 unless the system symbol is international, so a bid size of 5 becomes 500,
  // or stays 5 for an international symbol.
  CRecordValues(const QUOTERECORD& record, IFeedApi& api, const CString& systemSymbol)
      : m_record(record),
        m_api(api),
        m_code(record.Byte(Q::kPriceCodeAt)),
        m_sizeFactor(IsInternational(systemSymbol) ? 1 : 100) {}
  double Price(int offset) const { return m_api.ConvertPrice(m_record.Int32(offset), m_code); }
  double PriceOf(std::int32_t value) const { return m_api.ConvertPrice(value, m_code); }
  int Size(int offset) const { return m_record.Int32(offset) * m_sizeFactor; }
  bool Has(std::uint32_t bits) const { return m_record.Has(bits); }
  // The update time when all six of its parts are there; empty otherwise.
  CString UpdateTime() const {
    return Has(Q::kUpdateTimeParts) ? LocalTimeText(m_record.TimeParts(Q::kUpdateTimeAt))
                                    : CString();
  }
  // Only the sign of the selector word matters: a negative value, that is a set top bit, selects
  // the alternate last price.
  bool AltLastSelected() const { return m_record.Int32(Q::kSelectorAt) < 0; }

 private:
  // Record and API are held by reference, so an object of this class must not outlive either. Both
  // users create it as a local for the length of one message.
  const QUOTERECORD& m_record;
  IFeedApi& m_api;
  BYTE m_code;
  int m_sizeFactor;
};

}  // namespace

// Quote replies and chain replies both start from these fields. Routing is not among them: a
// caller that wants the reply to go back to the requester must also call GetDestFromSource.
void CMainFrame::CopyRequestFields(const CQuoteRqstMsg& request, CQuoteRplyMsg& reply) {
  reply.Compressed = false;
  reply.Instrument = request.Instrument;
  reply.RqstId = request.RqstId;
  reply.Market = request.Market;
  reply.Level = request.Level;
  reply.Registering = request.Registering;
  reply.SnapQuote = request.SnapQuote;
  reply.TimeSalesType = request.TimeSalesType;
  reply.RecordCnt = request.RecordCnt;
  reply.RqstFields = request.RqstFields;
  reply.Time = request.Time;
  reply.RqstType = request.RqstType;
  reply.SpecialInst = request.SpecialInst;
  reply.Registration = request.Registration;
}

// Each symbol is translated into its feed and system spellings and then handed to exactly one
// path. A request that cannot be decoded is dropped without a reply.
void CMainFrame::OnQuoteRqst(CBaseMsg* msg) {
  CQuoteRqstMsg request(msg);
  if (!request.OrvDecode()) return;
  // A snapshot request has to be added at the feed like a registration, because its reply is only
  // built when a record for the symbol arrives.
  const bool registering = request.Registering || request.SnapQuote;
  CFeedContext& context = Context();
  for (const CString& sym : request.GetSyms()) {
    const bool chain = (request.SpecialInst & kChainRequest) != 0;
    const SQuoteSymbols symbols =
        TranslateQuoteSymbol(sym, request.Instrument, chain, context.Suffixes);
    // The order of the tests matters: the chain bit wins over a tick type, and a tick type wins
    // over the level. Whatever is none of these and not level 1 goes to the level 2 path.
    if (chain) {
      RequestChain(symbols.feed, request, symbols.system);
    } else if (IsTickRequest(request.TimeSalesType)) {
      RequestTicks(request, symbols.feed, registering, symbols.system);
    } else if (request.Level == 1) {
      AdviseSymbol(&request, symbols.feed, registering, symbols.system, 0, true);
    } else {
      SubscribeL2(request, symbols.feed, registering, symbols.system);
    }
  }
}

// Adds or deletes one level 1 symbol at the feed. When adding, it first notes who waits for the
// next record: either the number in `waiter` or a stored copy of the request. OnL1Record looks up
// both lists by feed symbol, so the symbol must be spelled here as the feed will send it back.
void CMainFrame::AdviseSymbol(const CQuoteRqstMsg* request, const CString& feedSymbol,
                              bool registering, const CString& systemSymbol, int waiter,
                              bool store) {
  CFeedContext& context = Context();
  if (registering) {
    // A positive waiter number takes precedence, and then no request is stored even if one is
    // passed. Without a waiter, both `store` and a request that is not null are needed. Remember
    // lets OnL1Record find the system symbol again from the feed symbol.
    if (waiter > 0) {
      context.SymbolWaiters[feedSymbol].push_back(waiter);
    } else if (store && request) {
      context.Remember(feedSymbol, systemSymbol);
      context.Level1Requests[feedSymbol].push_back(StoredCopy(*request));
    }
  }
  CString line;
  line.Format(registering ? "AddSymbol (%s)" : "DeleteSymbol (%s)", feedSymbol);
  Log(line);
  const FeedHandle l1 = m_connections[kL1].handle;
  if (registering) {
    // The API answers zero for success; any other value goes to the log as the error code.
    if (const int result = Api().AddSymbol(l1, feedSymbol, FeedMode::Advise)) {
      line.Format("ERROR: AddSymbol (eADVISE) failed(%d)", result);
      Log(line);
    }
  } else if (const int result = Api().DeleteSymbol(l1, feedSymbol)) {
    line.Format("ERROR: DeleteSymbol (eADVISE) failed(%d)", result);
    Log(line);
  }
}

// The result says whether the type belongs to this handler, not whether the record was good: a
// short record is logged and still returns true. False is left for types this switch does not
// know.
bool CMainFrame::OnL1Message(int type, const CString& symbol, const CFeedRecord& record) {
  CFeedContext& context = Context();
  switch (type) {
    case FeedMsg::QuoteRecord: {
      QUOTERECORD flat;
      if (!flat.Assign(record.Data(), record.Size())) {
        CString line;
        line.Format("ERROR: Short level 1 record [%d bytes]", record.Size());
        Log(line);
        return true;
      }
      // A flat record brings neither chain details nor extra values, hence the two nulls. Replies
      // built from it leave out the 52-week and fundamental fields.
      OnL1Record(nullptr, symbol, flat, nullptr);
      return true;
    }
    case FeedMsg::RecordSet:
      DecodeLrtUpdate(record.Size(), record.Data());
      return true;
    case FeedMsg::Status:
    case FeedMsg::StatusEx: {
      const bool extended = type == FeedMsg::StatusEx;
      // The extended form is read further, up to its second value, so it needs the larger size.
      // The check has to come before the reads at fixed offsets below.
      const int needed = extended ? StatusRecord::kExSize : StatusRecord::kSize;
      if (!record.Has(0, needed)) {
        CString line;
        line.Format("ERROR: Short status record [%d bytes]", record.Size());
        Log(line);
        return true;
      }
      const CString statusSymbol = record.Text(StatusRecord::kSymbolAt, StatusRecord::kSymbolWidth);
      const CString text = record.Text(StatusRecord::kTextAt, StatusRecord::kTextWidth);
      const std::int32_t status = record.Int32(StatusRecord::kStatusAt);
      if (extended) {
        context.Log.WriteStatusEx(statusSymbol, text, status, record.Int32(StatusRecord::kValue1At),
                                  record.Int32(StatusRecord::kValue2At));
      } else {
        context.Log.WriteStatus(statusSymbol, text, status);
        // A plain status of 4 or 10 closes an option chain and sends the reply gathered for it.
        // Extended statuses are only logged.
        if (status == 4 || status == 10) SendChainReply(record);
      }
      return true;
    }
    default:
      return false;
  }
}

// Loads the bytes into a record set, walks it into the flat record, the extra values and the chain
// details, and passes all three to OnL1Record. One record set is kept between calls, so a new one
// need not be created for every update.
void CMainFrame::DecodeLrtUpdate(int size, const BYTE* data) {
  IFeedApi& api = Api();
  std::unique_ptr<IFeedRecordSet> set;
  // The spare is used only with the API object that created it. Moving it out leaves the member
  // empty while this call works with it, so two calls can't share one set.
  if (m_spareRecordSetApi == &api) set = std::move(m_spareRecordSet);
  if (!set) set = api.CreateRecordSet();
  if (!set) {
    Log("ERROR: Can't create LRT!");
    return;
  }
  // After a failed load the set is destroyed on return and does not become the spare again, so the
  // next update starts with a fresh one.
  if (!set->Load(data, size)) {
    Log("ERROR: Error loading data into LRT!");
    return;
  }
  QUOTERECORD record;
  QUOTEEXTRA extra;
  SChainInfo chain;
  const SQuoteWalk walk = WalkQuoteRecordSet(*set, record, extra, chain);
  for (const CString& line : walk.ListLines) Log(line);
  // Too many fields is not fatal: it is logged, and what the walk did collect is still processed
  // below.
  if (walk.TooManyFields) {
    CString line;
    line.Format("ERROR: UpdateLRT error: nFields [%s]", walk.Symbol);
    Log(line);
  }
  // The number is kept because SendChainReply needs it for its key and takes only the symbol from
  // the closing status record.
  if (chain.RequestNumber > 0) Context().CurrentChainNumber = chain.RequestNumber;
  // The set goes back before the record is handled, so it is already available while replies and
  // updates are sent. From here on only the walked results are used.
  if (!m_spareRecordSet) {
    m_spareRecordSet = std::move(set);
    m_spareRecordSetApi = &api;
  }
  set.reset();
  OnL1Record(&chain, walk.Symbol, record, &extra);
}

// Takes every level 1 record, flat or walked. Stored requests are answered first, then numbered
// waiters, and last the update for everyone goes out.
void CMainFrame::OnL1Record(const SChainInfo* chain, const CString& feedSymbol,
                            const QUOTERECORD& record, const QUOTEEXTRA* extra) {
  // A positive request number marks a piece of an option chain. It only adds rows to the pending
  // chain reply and must cause no quote reply or update.
  if (chain && chain->RequestNumber > 0) {
    AddChainRecords(feedSymbol, *chain);
    return;
  }
  CFeedContext& context = Context();
  // Must be set before anything is sent: ReplyQuoteRqst and SendQuoteUpdate take the system symbol
  // from this member, not from a parameter.
  m_systemSymbol = context.SystemSymbolOf(feedSymbol);
  if (auto it = context.Level1Requests.find(feedSymbol); it != context.Level1Requests.end()) {
    // The list is moved out and its entry erased before the first reply. Each request is thus
    // answered once, by the first record after it, and a request stored during the loop lands in a
    // new entry instead of changing the list being walked.
    const std::vector<std::unique_ptr<CQuoteRqstMsg>> requests = std::move(it->second);
    context.Level1Requests.erase(it);
    for (const auto& request : requests) ReplyQuoteRqst(extra, *request, record);
  }
  if (auto it = context.SymbolWaiters.find(feedSymbol); it != context.SymbolWaiters.end()) {
    const std::vector<int> waiters = std::move(it->second);
    context.SymbolWaiters.erase(it);
    for (int number : waiters) CompleteHistBars(record, number);
  }
  // Only the lowest bit of the character counts: '1' (0x31) has it set, '2' (0x32) does not.
  const bool quoteKind = (record.FirstChar(Q::kQuoteKindAt) & 1) != 0;
  SendQuoteUpdate(record, 0, quoteKind);
  // Symbols with '=' get further updates under substitute market letters. With the bit set there
  // is one, '&', without last values; otherwise there are two, '&' and 't', both without bid and
  // ask. Such a record therefore gives two or three updates in all.
  if (feedSymbol.Find('=') >= 0) {
    if (quoteKind) {
      SendQuoteUpdate(record, '&', true);
    } else {
      SendQuoteUpdate(record, '&', false);
      SendQuoteUpdate(record, 't', false);
    }
  }
}

// Builds one update from the record. An override of 0 keeps the symbol's own market letter in the
// object name. Any other override changes only that name, while MarketLetter keeps the symbol's
// own letter.
void CMainFrame::SendQuoteUpdate(const QUOTERECORD& record, char marketOverride, bool quoteKind) {
  const CRecordValues values(record, Api(), m_systemSymbol);
  const SMarketSplit split = MarketSplit(m_systemSymbol);
  CQuoteMsg quote;
  quote.Compressed = false;
  quote.Instrument = InstrumentLetter(m_systemSymbol, false);
  // "base@letter", built in place: every quote of the feed names its object.
  std::string& object = quote.Object.Str();
  // With base "ABC" and letter 'N' this gives "ABC@N", and with the override '&' it gives "ABC@&".
  object.assign(split.base.Str());
  object += '@';
  object += marketOverride ? marketOverride : split.letter;
  // The second variant differs from the first only in the letter of a stock.
  quote.QuoteKind = quote.Instrument == 'E' ? 'S' : quote.Instrument;
  quote.Sym = split.base;
  quote.MarketLetter = split.letter;
  quote.Level = 1;
  // The bits are gathered in a local byte and written to the message at the end, since the
  // override block below may clear some again.
  BYTE presence = 0;
  // An update has a single last price, so a selected alternate last replaces the ordinary one, and
  // only the matching presence bit is set.
  if (values.AltLastSelected()) {
    quote.LastPrice = values.Price(Q::kAltLastAt);
    presence |= CQuoteMsg::kHasAltLast;
  } else if (values.Has(Q::kHasLast)) {
    quote.LastPrice = values.Price(Q::kLastAt);
    presence |= CQuoteMsg::kHasLast;
  }
  if (values.Has(Q::kHasBid)) {
    quote.BidPrice = values.Price(Q::kBidAt);
    presence |= CQuoteMsg::kHasBid;
  }
  if (values.Has(Q::kHasAsk)) {
    quote.AskPrice = values.Price(Q::kAskAt);
    presence |= CQuoteMsg::kHasAsk;
  }
  if (values.Has(Q::kHasHigh)) {
    quote.HighPrice = values.Price(Q::kHighAt);
    presence |= CQuoteMsg::kHasHigh;
  }
  if (values.Has(Q::kHasLow)) {
    quote.LowPrice = values.Price(Q::kLowAt);
    presence |= CQuoteMsg::kHasLow;
  }
  if (values.Has(Q::kHasOpen)) {
    quote.OpenPrice = values.Price(Q::kOpenAt);
    presence |= CQuoteMsg::kHasOpen;
  }
  // Last size and volume are taken as they stand, while bid and ask sizes go through the size
  // factor. None of the four has a presence bit here.
  if (values.Has(Q::kHasLastSize)) quote.LastSize = record.Int32(Q::kLastSizeAt);
  if (values.Has(Q::kHasBidSize)) quote.BidSize = values.Size(Q::kBidSizeAt);
  if (values.Has(Q::kHasAskSize)) quote.AskSize = values.Size(Q::kAskSizeAt);
  if (values.Has(Q::kHasVolume)) quote.Volume = record.Int32(Q::kVolumeAt);
  quote.UpdateTime = values.UpdateTime();
  if (values.Has(Q::kHasLastMarket)) quote.LastMarket = record.FirstChar(Q::kLastMarketAt);
  if (values.Has(Q::kHasBidMarket)) quote.BidMarket = record.FirstChar(Q::kBidMarketAt);
  if (values.Has(Q::kHasAskMarket)) quote.AskMarket = record.FirstChar(Q::kAskMarketAt);
  // The substitute letters carry one side of the quote each time: with quoteKind the last values
  // are blanked, otherwise bid and ask. Values and presence bits must be cleared together, or a
  // receiver would take -1 for a real price. High, low, open and volume stay in both cases.
  if (marketOverride == '&' || marketOverride == 't') {
    if (quoteKind) {
      // A trade stream: no last of any kind, or an alternate last would go out as -1.
      quote.LastPrice = -1;
      quote.LastSize = -1;
      quote.LastMarket = 0;
      presence &= static_cast<BYTE>(~(CQuoteMsg::kHasLast | CQuoteMsg::kHasAltLast));
    } else {
      quote.BidPrice = quote.AskPrice = -1;
      quote.BidSize = quote.AskSize = -1;
      quote.BidMarket = quote.AskMarket = 0;
      presence &= static_cast<BYTE>(~(CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk));
    }
  }
  quote.Presence[0] = presence;
  SendToManager(quote);
}

// Answers one stored request with a reply holding a single item. `extra` is null for a flat
// record.
void CMainFrame::ReplyQuoteRqst(const QUOTEEXTRA* extra, const CQuoteRqstMsg& request,
                                const QUOTERECORD& record) {
  const CRecordValues values(record, Api(), m_systemSymbol);
  const SMarketSplit split = MarketSplit(m_systemSymbol);
  CQuoteRplyMsg reply;
  CopyRequestFields(request, reply);
  // Only a snapshot reply takes its destination from the request.
  if (request.SnapQuote) reply.GetDestFromSource(&request);

  auto item = std::make_unique<CQuoteItem>();
  item->Sym = split.base;
  item->MarketLetter = split.letter;
  // Unlike in an update, the alternate last has its own field here, so the item can carry it and
  // the ordinary last side by side.
  if (values.AltLastSelected()) {
    item->SetAltLastPrice(values.Price(Q::kAltLastAt));
    item->Presence[1] |= CQuoteItem::kHasAltLast;
  }
  if (values.Has(Q::kHasLast)) {
    item->LastPrice = values.Price(Q::kLastAt);
    item->Presence[0] |= CQuoteItem::kHasLast;
    const CString updateTime = values.UpdateTime();
    // The record's full update time is preferred; the last trade's own time stands in when any
    // part of it is missing. Bid and ask use their own times throughout.
    item->LastTime =
        updateTime.IsEmpty() ? LocalTimeText(record.Int32(Q::kLastTimeAt)) : updateTime;
  }
  if (values.Has(Q::kHasBid)) {
    item->BidPrice = values.Price(Q::kBidAt);
    item->Presence[0] |= CQuoteItem::kHasBid;
    item->BidTime = LocalTimeText(record.Int32(Q::kBidTimeAt));
  }
  if (values.Has(Q::kHasAsk)) {
    item->AskPrice = values.Price(Q::kAskAt);
    item->Presence[0] |= CQuoteItem::kHasAsk;
    item->AskTime = LocalTimeText(record.Int32(Q::kAskTimeAt));
  }
  if (values.Has(Q::kHasHigh)) {
    item->HighPrice = values.Price(Q::kHighAt);
    item->Presence[0] |= CQuoteItem::kHasHigh;
  }
  if (values.Has(Q::kHasLow)) {
    item->LowPrice = values.Price(Q::kLowAt);
    item->Presence[0] |= CQuoteItem::kHasLow;
  }
  if (values.Has(Q::kHasOpen)) {
    item->OpenPrice = values.Price(Q::kOpenAt);
    item->Presence[0] |= CQuoteItem::kHasOpen;
  }
  if (values.Has(Q::kHasPrice25)) {
    item->ClosePrice = values.Price(Q::kPrice25At);
    item->Presence[0] |= CQuoteItem::kHasClose;
  }
  if (values.Has(Q::kHasLastSize)) item->LastSize = record.Int32(Q::kLastSizeAt);
  if (values.Has(Q::kHasBidSize)) item->BidSize = values.Size(Q::kBidSizeAt);
  if (values.Has(Q::kHasAskSize)) item->AskSize = values.Size(Q::kAskSizeAt);
  if (values.Has(Q::kHasVolume)) item->Volume = record.Int32(Q::kVolumeAt);
  if (values.Has(Q::kHasLastMarket)) item->LastMarket = record.FirstChar(Q::kLastMarketAt);
  if (values.Has(Q::kHasBidMarket)) item->BidMarket = record.FirstChar(Q::kBidMarketAt);
  if (values.Has(Q::kHasAskMarket)) item->AskMarket = record.FirstChar(Q::kAskMarketAt);
  if (values.Has(Q::kHasMarket35)) item->CharC1 = record.FirstChar(Q::kMarket35At);
  // The two 52-week prices are raw integers and need the record's price code, whereas the other
  // values are passed on without price conversion. The date is set only when positive, so a zero
  // date leaves its text unset.
  if (extra) {
    item->Presence[1] |= CQuoteItem::k52WeekValid | CQuoteItem::kFundamentalsValid;
    item->SetText(CQuoteItem::TextField::TextS2, CleanFeedText(extra->Text));
    item->High52Week = values.PriceOf(extra->Price1);
    item->Low52Week = values.PriceOf(extra->Price2);
    item->SetPriceP3(extra->Value1);
    item->SetNumberI1(extra->Integer2);
    item->SetDivFreq(extra->Integer1);
    item->SetPriceP5(extra->Value3);
    item->SetNumberI4(SaturatedInt(extra->Value4));
    item->SetDivAmount1(extra->Value2);
    if (extra->Date > 0) item->SetText(CQuoteItem::TextField::DateT1, LocalDateText(extra->Date));
  }
  reply.AddQuoteItem(std::move(item));
  SendToManager(reply);
}
