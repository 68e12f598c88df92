// Depth: level 2 montages and market centres' books subscribed on the level 2 connection, the
// montage's rows answered or sent as updates, and the books' rows answered, stored and added
// up by price level.

#include <algorithm>
#include <climits>

#include "dovefeed/BridgeText.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"

namespace {

// The request bit of a level 2 request that wants no depth; other bits may be set beside it.
constexpr int kNoLevel2 = 0x4;

// Exchange and kind are passed to the feed and also make up the request id, kind * 1000 +
// exchange: "JS" gives 2113 and "NSDQ" gives 5001.
struct SBookCode {
  const char* code;
  int exchange;
  int kind;
};
// The system's book codes and the feed's exchange number and book kind of each.
constexpr SBookCode kBookCodes[] = {
    {"NSDQ", 1, 5},  {"NYB", 2, 2},   {"TO", 10, 2}, {"TV", 11, 2},  {"LN", 24, 2},
    {"JS", 113, 2},  {"JP", 92, 4},   {"ARB", 3, 1}, {"BAB", 86, 1}, {"ATB", 123, 1},
    {"NOB", 124, 1}, {"BMFB", 79, 1}, {"BR", 79, 1},
};

struct SNamePair {
  const char* from;
  const char* to;
};
// The feed's market centres and the system's book codes.
constexpr SNamePair kBookNames[] = {
    {"ARCA", "ARB"}, {"BATS", "BAB"}, {"EDGA", "ATB"}, {"EDGX", "NOB"},
    {"NYSE", "NYB"}, {"LON", "LN"},   {"TSE", "JP"},   {"JSE", "JS"},
    {"TSX", "TO"},   {"CL2", "TV"},   {"BSP", "BMFB"},
};

// The way back from number to code needs a table of its own, because two codes in kBookCodes share
// exchange 79; here that number always gives "BMFB".
constexpr struct {
  int exchange;
  const char* code;
} kExchangeCodes[] = {{2, "NYB"},  {3, "ARB"}, {10, "TO"},  {11, "TV"},   {24, "LN"},  {79, "BMFB"},
                      {86, "BAB"}, {92, "JP"}, {113, "JS"}, {123, "ATB"}, {124, "NOB"}};

// The result points into the constant table, so it stays valid and is not to be freed. Null means
// the code is not listed, and SubscribeBook tests for it.
const SBookCode* FindBookCode(const CString& code) {
  for (const SBookCode& b : kBookCodes) {
    if (code == b.code) return &b;
  }
  return nullptr;
}

CString BookCodeOfName(const CString& name) {
  for (const SNamePair& n : kBookNames) {
    if (name == n.from) return n.to;
  }
  // A market centre without an entry keeps the feed's own name as its code.
  return name;
}

CString BookCodeOfExchange(int exchange) {
  for (const auto& e : kExchangeCodes) {
    if (e.exchange == exchange) return e.code;
  }
  return CString();
}

// The book kind of an exchange, for a snapshot whose request id the feed left under 1000.
int KindOfExchange(int exchange) {
  switch (exchange) {
    // The kind has to be the one the subscription used, or the key will not match: exchange 1
    // gives 5, and so 5001, the id SubscribeBook builds for "NSDQ".
    case 1:
      return 5;
    case 2:
    case 79:
      return 2;
    case 3:
    case 86:
    case 123:
    case 124:
      return 1;
    default:
      return 0;
  }
}

// The name under which requests wait, for example "ABC_5001". Subscribing and answering must both
// build it from the feed's symbol and the same id, or a snapshot will not find its requests.
CString Key(const CString& symbol, std::int64_t id) {
  CString key;
  key.Format("%s_%lld", symbol, static_cast<long long>(id));
  return key;
}

char SideLetter(const BOOKRECORD& row) { return row.IsAsk() ? 'S' : 'B'; }

// A request waits for its snapshot after the handler that decoded it has returned, so the waiting
// list owns a heap copy. FreeRawMsg is called on the copy, not on the caller's request.
template <class T>
std::unique_ptr<T> StoredCopy(const T& request) {
  auto copy = std::make_unique<T>(request);
  copy->FreeRawMsg();
  return copy;
}

}  // namespace

void CMainFrame::SubscribeL2(const CQuoteRqstMsg& request, const CString& feedSymbol,
                             bool registering, const CString& systemSymbol) {
  // Only this one bit is tested, so a value of 0x6 is turned away just as 0x4 is. Nothing has been
  // stored or sent by then.
  if ((request.SpecialInst & kNoLevel2) != 0) return;
  CFeedContext& context = Context();
  const CString key = Key(feedSymbol, kLevel2RequestId);
  if (registering) {
    context.Remember(feedSymbol, systemSymbol);
    auto copy = StoredCopy(request);
    copy->TakeSyms();
    // Several requests can wait under one key; the next snapshot answers them all. The copy is
    // stored before the feed is called, so that the answer cannot come first.
    context.Level2Requests[key].push_back(std::move(copy));
  }
  CString line;
  line.Format(registering ? "SubscribeDepth-L2 (%s)" : "UnsubscribeDepth-L2 (%s)", key);
  Log(line);
  const FeedHandle l2 = m_connections[kL2].handle;
  // The 1 and 3 are the exchange and kind, in the places where SubscribeBook passes its own. They
  // match the 3000 that OnL2Message adds to the exchange to rebuild a missing id.
  const int result = registering ? Api().SubscribeDepth(l2, feedSymbol, kLevel2RequestId, 1, 3)
                                 : Api().UnsubscribeDepth(l2, feedSymbol, kLevel2RequestId);
  if (result != kFeedOk) {
    line.Format(registering ? "ERROR: SubscribeDepth-L2 failed(%d)"
                            : "ERROR: UnsubscribeDepth-L2 failed(%d)",
                result);
    Log(line);
  }
}

void CMainFrame::OnBookRqst(CBaseMsg* msg) {
  CBookRqstMsg request(msg);
  if (!request.OrvDecode()) return;
  // A snapshot request has to subscribe as well, since the feed's answer to the subscription is
  // what fills the reply; it counts as registering whatever the Registering field says.
  const bool registering = request.Registering == 1 || request.SnapQuote;
  SubscribeBook(TranslateBookSymbol(request.Sym, Context().Suffixes), registering, request,
                request.Sym);
}

void CMainFrame::SubscribeBook(const CString& feedSymbol, bool registering,
                               const CBookRqstMsg& request, const CString& systemSymbol) {
  CFeedContext& context = Context();
  const SBookCode* code = FindBookCode(request.Origin);
  const int exchange = code ? code->exchange : 0;
  const int kind = code ? code->kind : 0;
  // The thousands hold the kind and the rest the exchange, so kind 1 on exchange 86 is 1086. Each
  // kind in the table is at least 1, which is why an id under 1000 in an answer is taken as not
  // filled in.
  const int id = kind * 1000 + exchange;
  const CString key = Key(feedSymbol, id);
  CString line;
  line.Format(registering ? "SubscribeDepth-Book (%s)" : "UnsubscribeDepth-Book (%s)", key);
  Log(line);
  const FeedHandle l2 = m_connections[kL2].handle;
  int result = kFeedOk;
  if (registering) {
    context.Remember(feedSymbol, systemSymbol);
    // The request waits under the key before SubscribeDepth is called, and AnswerBookRqsts takes
    // it from there when the snapshot arrives.
    context.BookRequests[key].push_back(StoredCopy(request));
    result = Api().SubscribeDepth(l2, feedSymbol, id, exchange, kind);
  } else {
    result = Api().UnsubscribeDepth(l2, feedSymbol, id);
  }
  if (result != kFeedOk) {
    line.Format(registering ? "ERROR: SubscribeDepth-Book failed(%d)"
                            : "ERROR: UnsubscribeDepth-Book failed(%d)",
                result);
    Log(line);
  }
}

bool CMainFrame::OnL2Message(int type, const CFeedRecord& record) {
  if (LogPlainType(kL2, type)) return true;
  if (type == 200 || type == 204 || type == 206) return true;
  // The row size also tells whether the type carries depth at all: 0 means it does not, and the
  // message is handed back as not handled.
  const int rowSize = DepthRowSize(type);
  if (rowSize == 0) return false;
  SDepthHeader header;
  const bool read = ReadDepthHeader(record, header);
  const long long rowBytes = static_cast<long long>(header.Count) * rowSize;
  // The count comes from the message, so it is checked before it sizes a vector or drives a read:
  // not negative, its bytes within 32 bits, and the rows really present. A count of zero passes.
  if (!read || header.Count < 0 || rowBytes > INT32_MAX ||
      !record.Has(DepthRecord::kRowsAt, static_cast<int>(rowBytes))) {
    CString line;
    line.Format("ERROR: Depth message %d of %d rows in %d bytes", type, header.Count,
                record.Size());
    Log(line);
    // A malformed depth message still counts as handled: it was recognised and logged, and the
    // caller has nothing to add.
    return true;
  }
  CFeedContext& context = Context();
  m_systemSymbol = context.SystemSymbolOf(header.Symbol);
  if (type == FeedMsg::DepthRows) {
    std::vector<SLevel2Row> rows(header.Count);
    for (int i = 0; i < header.Count; ++i) ReadLevel2Row(record, i, rows[i]);
    // The row count separates updates from snapshots. One row is passed on as a live update; any
    // other count, zero included, answers the waiting requests.
    if (header.Count == 1) {
      SendL2Update(rows[0]);
      return true;
    }
    // The feed may leave the request id unfilled. It is then rebuilt from the exchange and kind 3,
    // so exchange 1 gives 3001.
    const std::int64_t id = header.RequestId < 1000 ? header.Exchange + 3000 : header.RequestId;
    auto it = context.Level2Requests.find(Key(header.Symbol, id));
    if (it == context.Level2Requests.end()) return true;
    // The list is moved out and its entry erased before any reply goes out, so each request is
    // answered once and a later snapshot finds only requests made since.
    const std::vector<std::unique_ptr<CQuoteRqstMsg>> requests = std::move(it->second);
    context.Level2Requests.erase(it);
    for (const auto& request : requests) ReplyL2Rqst(*request, rows);
    return true;
  }
  std::vector<BOOKRECORD> rows(header.Count);
  for (int i = 0; i < header.Count; ++i) ReadBookRow(record, type, i, rows[i]);
  if (header.Count != 1) {
    OnBookSnapshot(type, header, rows);
  } else if (type == FeedMsg::DepthFull) {
    ApplyBookRecord(rows[0], header.Exchange);
  } else {
    SendBookUpdate(rows[0], header.Exchange);
  }
  return true;
}

void CMainFrame::ReplyL2Rqst(const CQuoteRqstMsg& request, const std::vector<SLevel2Row>& rows) {
  CQuoteRplyMsg reply;
  CopyRequestFields(request, reply);
  reply.Underlying = m_systemSymbol;
  // Only a snapshot request directs the reply to its sender; for a subscription no destination is
  // set here.
  if (request.SnapQuote) reply.GetDestFromSource(&request);
  for (const SLevel2Row& row : rows) {
    auto item = std::make_unique<CQuoteItem>();
    item->Instrument = request.Instrument;
    item->QuoteKind = '2';
    item->Sym = m_systemSymbol;
    item->TextS1 = row.MarketMaker;
    item->CharC1 = item->MarketLetter = item->CharC2 = '*';
    // A row may carry one side or both. A side that is absent keeps the item's starting values,
    // and its missing Presence bit tells the receiver not to read them as a price of zero.
    if (row.Flags & SLevel2Row::kHasBid) {
      item->BidPrice = row.Bid;
      // Level 2 sizes arrive in hundreds: 3 is sent as 300. Book rows further down are passed on
      // without this factor.
      item->BidSize = row.BidSize * 100;
      item->BidTime = LocalTimeText(row.Time);
      item->Presence[0] |= CQuoteItem::kHasBid;
    }
    if (row.Flags & SLevel2Row::kHasAsk) {
      item->AskPrice = row.Ask;
      item->AskSize = row.AskSize * 100;
      item->AskTime = LocalTimeText(row.Time);
      item->Presence[0] |= CQuoteItem::kHasAsk;
    }
    reply.AddQuoteItem(std::move(item));
  }
  SendToManager(reply);
}

// Uses the symbol OnL2Message has just put in m_systemSymbol, so it must run within the handling
// of that message.
void CMainFrame::SendL2Update(const SLevel2Row& row) {
  CQuoteMsg quote;
  quote.Compressed = false;
  quote.Level = 2;
  quote.Instrument = InstrumentLetter(m_systemSymbol, false);
  quote.QuoteKind = '2';
  quote.Sym = m_systemSymbol;
  quote.MarketLetter = '*';
  // Updates go out under the symbol with "@2" added, as in "ABC@2", which keeps them apart from
  // the book updates named "@code-0".
  quote.Object = m_systemSymbol + "@2";
  quote.TextS1 = row.MarketMaker;
  quote.UpdateTime = LocalTimeText(row.Time);
  if (row.Flags & SLevel2Row::kHasBid) {
    quote.BidPrice = row.Bid;
    quote.BidSize = row.BidSize * 100;
    quote.Presence[0] |= CQuoteMsg::kHasBid;
  }
  if (row.Flags & SLevel2Row::kHasAsk) {
    quote.AskPrice = row.Ask;
    quote.AskSize = row.AskSize * 100;
    quote.Presence[0] |= CQuoteMsg::kHasAsk;
  }
  SendToManager(quote);
}

// --- Books -------------------------------------------------------------------------------------

void CMainFrame::OnBookSnapshot(int type, const SDepthHeader& header,
                                const std::vector<BOOKRECORD>& rows) {
  const bool full = type == FeedMsg::DepthFull;
  // A full snapshot replaces the book, so the old rows go before ReplyBookLevels stores the new
  // ones; otherwise they would still count in the level totals. The emptiness test guards front().
  if (full && !rows.empty()) Context().Books.RemoveBook(m_systemSymbol, rows.front().BookName);
  AnswerBookRqsts(header, rows, full);
}

void CMainFrame::AnswerBookRqsts(const SDepthHeader& header, const std::vector<BOOKRECORD>& rows,
                                 bool aggregate) {
  CFeedContext& context = Context();
  std::int64_t id = header.RequestId;
  // An id without its kind is rebuilt the way SubscribeBook made it: exchange 123 is of kind 1,
  // which gives 1123.
  if (id < 1000) id = header.Exchange + 1000 * KindOfExchange(header.Exchange);
  const CString key = Key(header.Symbol, id);
  auto it = context.BookRequests.find(key);
  if (it == context.BookRequests.end()) {
    CString line;
    line.Format("ERROR: Unable to find book rply [%s]", key);
    Log(line);
    return;
  }
  // The requests are owned here from now on and their entry is gone, so a second snapshot cannot
  // answer them again.
  const std::vector<std::unique_ptr<CBookRqstMsg>> requests = std::move(it->second);
  context.BookRequests.erase(it);
  // Shared by all requests of this one snapshot, so that the rows of a symbol enter the book store
  // once however many requests wait for it.
  SnapshotLevels stored;
  for (const auto& request : requests) {
    if (aggregate) {
      ReplyBookLevels(*request, rows, stored);
    } else {
      ReplyBookRqst(*request, rows);
    }
  }
}

namespace {

// The part common to both kinds of book reply. The destination is taken from the request only for
// a snapshot, as in ReplyL2Rqst.
std::unique_ptr<CBookRplyMsg> MakeBookReply(const CBookRqstMsg& request,
                                            const CString& underlying) {
  auto reply = std::make_unique<CBookRplyMsg>();
  reply->Compressed = false;
  reply->QuoteEntitlement0 = 127;
  reply->Instrument = request.Instrument;
  reply->Origin = request.Origin;
  reply->Sym = request.Sym;
  reply->DisplayType = request.DisplayType;
  reply->Underlying = underlying;
  if (request.SnapQuote) reply->GetDestFromSource(&request);
  return reply;
}

std::unique_ptr<CBookItem> MakeBookItem(const BOOKRECORD& row, const CString& origin) {
  auto item = std::make_unique<CBookItem>();
  item->Side = SideLetter(row);
  item->Price = row.Price;
  item->Size = row.Size;
  item->Time = LocalTimeText(row.Time);
  item->EntryText = row.FirstName;
  // A row without a second name is shown under the book code the request asked for.
  item->MarketMaker = row.SecondName.IsEmpty() ? origin : row.SecondName;
  return item;
}

}  // namespace

// Rows of these books go out one by one in the feed's order, without passing through the book
// store.
void CMainFrame::ReplyBookRqst(const CBookRqstMsg& request, const std::vector<BOOKRECORD>& rows) {
  std::unique_ptr<CBookRplyMsg> reply = MakeBookReply(request, m_systemSymbol);
  for (const BOOKRECORD& row : rows) reply->AddBookItem(MakeBookItem(row, request.Origin));
  SendToManager(*reply);
}

void CMainFrame::ReplyBookLevels(const CBookRqstMsg& request, const std::vector<BOOKRECORD>& rows,
                                 SnapshotLevels& stored) {
  CBookStore& books = Context().Books;
  // The snapshot's rows are stored once for each symbol the waiting requests name: a second
  // request for the same book reads the levels the first one stored.
  auto touched = stored.find(request.Sym);
  if (touched == stored.end()) {
    touched = stored.emplace(request.Sym, SnapshotLevels::mapped_type()).first;
    for (const BOOKRECORD& row : rows) {
      const SnapshotLevels::mapped_type::value_type level(row.BookName,
                                                          books.Store(request.Sym, row));
      auto& levels = touched->second;
      // Rows that fall on the same level yield the same pair, which is kept once, at the place of
      // its first row. Three rows on two levels thus give two items in the reply.
      if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
    }
  }
  std::unique_ptr<CBookRplyMsg> reply = MakeBookReply(request, m_systemSymbol);
  for (const auto& [book, ref] : touched->second) {
    // Levels are read back only after all the rows are stored, so each total is complete. A level
    // that is gone or has no rows is left out, which also keeps back() below valid.
    const CBookStore::SLevel* level = books.FindLevel(request.Sym, book, ref);
    if (!level || level->rows.empty()) continue;
    // The level's last row supplies side, price and names; size and time are then replaced by
    // values for the whole level. Rows of 300 and 200 make one item of 500.
    std::unique_ptr<CBookItem> item = MakeBookItem(*level->rows.back(), request.Origin);
    item->Size = CBookStore::TotalSize(*level);
    for (const auto& row : level->rows) {
      const CString time = LocalTimeText(row->Time);
      // The item ends with the latest time among its rows. The times are compared as text, so this
      // depends on LocalTimeText giving texts that sort in time order.
      if (time > item->Time) item->Time = time;
    }
    reply->AddBookItem(std::move(item));
  }
  SendToManager(*reply);
}

void CMainFrame::ApplyBookRecord(const BOOKRECORD& row, int exchange) {
  // One row can change several price levels or none, so the store returns a list and each entry
  // becomes a message of its own.
  for (const BOOKRECORD& update : Context().Books.Apply(m_systemSymbol, row)) {
    SendBookUpdate(update, exchange);
  }
}

void CMainFrame::SendBookUpdate(const BOOKRECORD& row, int exchange) {
  // The name in the row decides the code, as "TSX" gives "TO"; the exchange number is used only
  // when the name is empty, and an exchange that is not listed gives an empty code.
  const CString bookCode =
      row.BookName.IsEmpty() ? BookCodeOfExchange(exchange) : BookCodeOfName(row.BookName);
  CBookUpdateMsg update;
  update.Compressed = false;
  update.Instrument = InstrumentLetter(m_systemSymbol, false);
  update.Entitlement = 127;
  update.Symbol = m_systemSymbol;
  // Whatever is neither an add nor a change goes out as a delete.
  update.Action = row.Action == BOOKRECORD::kAdd      ? 'A'
                  : row.Action == BOOKRECORD::kChange ? 'C'
                                                      : 'D';
  update.Side = SideLetter(row);
  update.Size = row.Size;
  update.Price = row.Price;
  update.Time = LocalTimeText(row.Time);
  update.EntryText = row.FirstName;
  // The market maker falls back to the book's code, as MakeBookItem falls back to the request's,
  // so a row is labelled alike in the snapshot and in later updates when the two codes agree.
  update.MarketMaker = row.SecondName.IsEmpty() ? bookCode : row.SecondName;
  update.EntryNumber = 0;
  // "symbol@code-0", each text up to its first NUL as a format's %s takes it: appended, since
  // a format run would cost a book row as much as the rest of its message.
  update.Object.Str()
      .assign(m_systemSymbol.GetString())
      .append("@")
      .append(bookCode.GetString())
      .append("-0");
  SendToManager(update);
}
