// The frame hub's requests: one upstream subscription per key across windows and local
// programs, answers from the cache, the split of quote requests by service and market in
// batches of at most 100 symbols, and the spreads windows subscribe to.

#include <map>
#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

// SpecialInst of a quote request.
constexpr int kUseItemList = 0x2;
// A SpecialInst bit as well. SendQuoteRequest does not treat a trade request carrying it as a
// history request, so the cache may still answer it.
constexpr int kHistoryWanted = 0x8;
// SendRegistration compares object names with these two to pick the connection. Any other object
// belongs to the order server.
constexpr char kNewsObject[] = "-NEWS-";
constexpr char kAlertObject[] = "-ALERT-";

// The registration table counts interest per window, so a request without a requester is booked on
// the main window. Wire ids and replies still use the requester itself.
CBaseFrame* OrMain(const CGlobal& global, CBaseFrame* requester) {
  return requester ? requester : global.GetMainWindow();
}

// "-MDQUOTES" and "-MDCHARTS" are the names the hub builds; the services answer to these.
void RewriteServiceName(CString& object) {
  // Only the start of the name changes, so inserted suffixes survive: "-MDQUOTES.FUT-" becomes
  // "-QUOTES.FUT-". An empty object stays empty.
  object.Replace("-MDQUOTES", "-QUOTES");
  object.Replace("-MDCHARTS", "-CHARTS");
}

// Only a cancelled request of this kind drops the symbol's cached record. Requests of another
// level, "@2" symbols and the 'T' and 'Q' types leave it in place.
bool IsLevelOneQuote(const CQuoteRqstMsg& request, const CString& sym) {
  return request.Level == 1 && sym.Find("@2") < 0 && request.TimeSalesType != 'T' &&
         request.TimeSalesType != 'Q';
}

// A symbol's root and share class as a request names it: "IBM@*", "BRK@B", "XYZ.TO@*".
void SplitRequestSymbol(const CString& symbol, CString& root, CString& shareClass) {
  // SplitShareClass works on the dotted form, so "BRK@B" is handed over as "BRK.B". If it finds no
  // class there, the root is the text before '@', or the whole symbol, and the class is empty.
  CString dotted = symbol;
  dotted.Replace('@', '.');
  if (!CSymbolTests::SplitShareClass(dotted, root, shareClass)) {
    const int at = symbol.Find('@');
    root = at < 0 ? symbol : symbol.Left(at);
    shareClass.Empty();
  }
}

}  // namespace

// Gives the key of the cached quote record, which is not the registration key: RegTable is asked
// with the symbol as requested, '@' included. Lookup and removal must both go through here, or
// they would address different records.
CString CFrameHub::RecordKeyOf(const CString& symbol) {
  CString dotted = symbol;
  dotted.Replace('@', '.');
  CString root;
  CString shareClass;
  if (CSymbolTests::SplitShareClass(dotted, root, shareClass)) {
    return CSymbolTests::JoinShareClass(root, shareClass.IsEmpty() ? 0 : shareClass[0]);
  }
  const int at = symbol.Find('@');
  return at < 0 ? symbol : symbol.Left(at);
}

// Puts the suffix before the object's closing character: "-MDQUOTES-" with ".FUT" gives
// "-MDQUOTES.FUT-". Calls can be chained, so a further ".TO" gives "-MDQUOTES.FUT.TO-". An empty
// object is built from emptyForm, which must hold exactly one %s.
CString CFrameHub::InsertSuffix(const CString& object, const CString& suffix,
                                const char* emptyForm) {
  if (object.IsEmpty()) {
    CString named;
    named.Format(emptyForm, suffix.GetString());
    return named;
  }
  return object.Left(object.GetLength() - 1) + suffix + object.Right(1);
}

// --- Orders and quotes ---------------------------------------------------------------------------

void CFrameHub::SendQuoteRequest(CQuoteRqstMsg& request, CBaseFrame* requester,
                                 bool answerFromCache, bool acceptCached) {
  CBaseCache& cache = m_global.Cache;
  CBaseFrame* window = OrMain(m_global, requester);
  request.SourceThreadId = RequesterWireId(requester);
  // Neither registering nor a snapshot means a cancellation. TakeSyms empties the request, and
  // only the symbols that must be cancelled upstream are added back.
  if (!request.Registering && !request.SnapQuote) {
    bool removed = false;
    for (const CString& sym : request.TakeSyms()) {
      if (sym.IsEmpty() || sym.Find('@') < 0) continue;
      // A symbol stays subscribed while another window or a local program still wants it.
      // Unregister comes first in the test, so this window's interest is dropped in either case.
      if (!cache.RegTable.Unregister(sym, MsgTypes::QuoteMsg, window) ||
          cache.OldRegistration.IsKeyRegistered(sym)) {
        continue;
      }
      request.AddSym(sym, "");
      if (IsLevelOneQuote(request, sym)) {
        const CString key = RecordKeyOf(sym);
        // Without a subscription the record would no longer be updated, and a later request could
        // be answered from it with old values.
        if (cache.FindQuoteInfo(key)) {
          cache.RemoveQuoteInfo(key);
          removed = true;
        }
      }
    }
    // Sent once after the loop, however many records went.
    if (removed) BroadcastQuoteRecordsRemoved();
    if (request.GetSymCount() > 0) SendQuoteParts(request);
    return;
  }
  m_global.EnforceQuoteLimit(request, requester);
  CQuoteRplyMsg reply;
  // Several trade records of one symbol are wanted here. The cache path below returns a single
  // quote record per symbol, so such a request goes upstream untouched.
  const bool history = request.TimeSalesType == 'T' && !(request.SpecialInst & kHistoryWanted) &&
                       request.GetSymCount() == 1 && request.RecordCnt > 1;
  if (!history) {
    // The item list fills the reply without taking symbols out of the request here, so symbols it
    // names are still sent below.
    if (request.SpecialInst & kUseItemList) {
      reply.SpecialInst = request.SpecialInst;
      if (cache.AttachQuoteItemList(&reply, &request)) cache.LoadQuoteList(&reply, nullptr);
    } else if (answerFromCache) {
      // Splits the symbols into hits, copied into the reply, and misses, put back to go upstream.
      // With three symbols of which one is cached, the reply holds one item and the request two
      // symbols. A blank record, instrument 'F' or a caller that refuses cached values counts as a
      // miss.
      for (const CString& sym : request.TakeSyms()) {
        const CQuoteInfo* record = cache.FindQuoteInfo(RecordKeyOf(sym));
        if (!record || !acceptCached || record->Sym.IsEmpty() || record->Instrument == 'F') {
          request.AddSym(sym, "");
          continue;
        }
        // Copies only the CQuoteItem part of the record, so the reply owns its item and the cache
        // keeps its own.
        reply.AddQuoteItem(std::make_unique<CQuoteItem>(static_cast<const CQuoteItem&>(*record)));
        // A hit never reaches the server from here, so the window's interest must be recorded now
        // for a later cancellation to find it.
        cache.RegTable.Register(sym, MsgTypes::QuoteMsg, window);
      }
    }
  }
  // The reply repeats the request's fields so that the frame can match it like an answer from the
  // server. It is delivered before this method returns, ahead of any upstream answer for the
  // remaining symbols.
  if (reply.GetQuoteItemCount() > 0 && requester) {
    reply.RqstId = request.RqstId;
    reply.Market = request.Market;
    reply.Level = request.Level;
    reply.Registering = request.Registering;
    reply.SnapQuote = request.SnapQuote;
    reply.TimeSalesType = request.TimeSalesType;
    reply.RecordCnt = request.RecordCnt;
    reply.Time = request.Time;
    reply.RqstType = request.RqstType;
    reply.RqstFields = request.RqstFields;
    reply.SpecialInst = request.SpecialInst;
    reply.Registration = request.Registration;
    reply.DestThreadId = requester->GetWireId();
    // Encoded once, so that it carries its frame like a received reply.
    CString frame;
    reply.OrvEncode(frame);
    requester->OnReplyMsg(&reply);
    requester->OnQuoteReply(&reply);
  }
  if (request.GetSymCount() > 0) SendQuoteParts(request);
}

// Sorts the symbols into forex, futures, options and the rest, each with its own service object,
// and sends them in batches. Symbols with a market suffix wait for a second pass, because their
// object also carries the suffix. The caller's request serves as the part for the rest, so it
// comes back without symbols but with its Object restored.
void CFrameHub::SendQuoteParts(CQuoteRqstMsg& request) {
  m_global.ConvertMsgSymbols(&request);
  // The symbols are taken out before the copies below are made, so that each part starts with an
  // empty list.
  const std::vector<CString> work = request.TakeSyms();
  const CString object = request.Object;
  CQuoteRqstMsg forex(request);
  forex.Object = "-MDQUOTES.FOR-";
  CQuoteRqstMsg futures(request);
  // An object naming either of these two services is kept as it is for futures and gets no ".FUT".
  if (object.Find("-BMFBFL") < 0 && object.Find("-CMEFL") < 0) {
    futures.Object = InsertSuffix(object, ".FUT", "-MDQUOTES%s-");
  }
  CQuoteRqstMsg options(request);
  options.Object = InsertSuffix(object, ".OPT", "-MDQUOTES%s-");
  const CString futuresObject = futures.Object;
  const CString optionsObject = options.Object;
  // Options asked for with class "O" are sent with the configured request type instead, or with
  // "O" when none is set.
  const CString optionClass =
      m_global.GetQuoteRequestType().IsEmpty() ? CString("O") : m_global.GetQuoteRequestType();

  std::map<CString, CString> markets;  // market suffix -> "SYM,SYM,..."
  for (std::size_t i = 0; i < work.size(); ++i) {
    CString root;
    CString shareClass;
    SplitRequestSymbol(work[i], root, shareClass);
    // Tested first, so a symbol with a market suffix never reaches the forex, futures or option
    // tests of this pass.
    if (CSymbolTests::HasMarketSuffixText(root)) {
      const CString suffix = root.Right(3);
      markets[suffix] +=
          m_global.JoinShareClass(root, shareClass.IsEmpty() ? 0 : shareClass[0]) + ",";
    } else if (shareClass == "O" || request.Instrument == 'O') {
      options.AddSym(root, shareClass == "O" ? optionClass : shareClass);
    } else if (m_global.IsForexPair(root, false)) {
      forex.AddSym(root, shareClass);
    } else if (m_global.IsFuturesSymbol(root, false)) {
      futures.AddSym(root, shareClass);
    } else {
      request.AddSym(root, shareClass);
    }
    // Before the last symbol only full parts go out; at the last one every part that holds symbols
    // does. 250 symbols of one kind leave as 100, 100 and 50. Because all parts are then empty,
    // the second pass can change their objects.
    const bool last = i + 1 == work.size();
    for (CQuoteRqstMsg* part : {&request, &forex, &futures, &options}) {
      FlushQuoteRequest(*part, !last);
    }
  }
  // One round per market suffix. The names are built from the saved objects, not from the previous
  // round's, or the suffixes would pile up.
  for (const auto& [suffix, text] : markets) {
    request.Object = InsertSuffix(object, suffix, "-MDQUOTES%s-");
    futures.Object = InsertSuffix(futuresObject, suffix, "-MDQUOTES%s-");
    options.Object = InsertSuffix(optionsObject, suffix, "-MDQUOTES%s-");
    std::vector<CString> syms;
    int start = 0;
    // Each entry ends with a comma, so the last symbol is found like the others: "A.TO,B.TO,"
    // gives two pieces.
    for (int comma = text.Find(','); comma >= 0; comma = text.Find(',', start)) {
      if (comma > start) syms.push_back(text.Mid(start, comma - start));
      start = comma + 1;
    }
    for (std::size_t i = 0; i < syms.size(); ++i) {
      CString root;
      CString shareClass;
      // A symbol that does not split goes out whole with the class "*".
      if (!CSymbolTests::SplitShareClass(syms[i], root, shareClass)) {
        root = syms[i];
        shareClass = "*";
      }
      if (shareClass == "O" || request.Instrument == 'O') {
        options.AddSym(root, shareClass == "O" ? optionClass : shareClass);
      } else if (m_global.IsFuturesSymbol(root, false)) {
        futures.AddSym(root, shareClass);
      } else {
        request.AddSym(root, shareClass);
      }
      // The last symbol of a market empties all three parts, so none of its symbols is sent under
      // the next market's object.
      const bool last = i + 1 == syms.size();
      for (CQuoteRqstMsg* part : {&request, &futures, &options}) FlushQuoteRequest(*part, !last);
    }
  }
  // The caller gets back the object it passed in, not the last market's.
  request.Object = object;
}

// Sends the part and empties it for the next batch. With onlyWhenFull a part below the limit is
// left to grow; an empty part is never sent.
void CFrameHub::FlushQuoteRequest(CQuoteRqstMsg& request, bool onlyWhenFull) {
  const int count = request.GetSymCount();
  if (count == 0 || (onlyWhenFull && count < kMaxSymbolsPerRequest)) return;
  // The service name is rewritten for the sending only. The part is used again for later batches
  // and must keep its own name.
  const CString named = request.Object;
  RewriteServiceName(request.Object);
  m_global.SendToQuoteServer(&request, request.Object, request.SourceThreadId, false);
  request.Object = named;
  request.TakeSyms();
}

// --- Books, charts, lists ------------------------------------------------------------------------

void CFrameHub::SendBookRequest(CBookRqstMsg& request, CBaseFrame* requester) {
  SendBook(request, requester, MsgTypes::BookUpdateMsg, true);
}

void CFrameHub::SendBookSnapRequest(CBookRqstMsg& request, CBaseFrame* requester) {
  SendBook(request, requester, MsgTypes::BookSnapUpdateMsg, false);
}

// Books and book snapshots share this path and differ in the pushed type they register. A
// Registering value other than 0 or 1 leaves the table alone, and the request then goes out only
// as a snapshot.
void CFrameHub::SendBook(CBookRqstMsg& request, CBaseFrame* requester, MsgTypes pushedType,
                         bool keptForPrograms) {
  CBaseCache& cache = m_global.Cache;
  CBaseFrame* window = OrMain(m_global, requester);
  CString key;
  // Built before ConvertMsgSymbols runs, so registering and cancelling use the same spelling.
  // "IBM", origin "X" and display type 1 give "IBM@X-1".
  key.Format("%s@%s-%d", request.Sym.GetString(), request.Origin.GetString(), request.DisplayType);
  bool send = request.SnapQuote;
  if (request.Registering == 1) {
    // Register stands left of the ||, so it runs even when a snapshot already makes the request go
    // out.
    send = cache.RegTable.Register(key, pushedType, window) || send;
  } else if (request.Registering == 0) {
    // Only a book someone asked for is cancelled upstream: the server never heard of another.
    const bool known = cache.RegTable.IsKeyRegistered(key);
    // Has to follow the check above, which would otherwise look at the table after this window's
    // entry was taken out.
    const bool last = cache.RegTable.Unregister(key, pushedType, window);
    send =
        (known && last && !(keptForPrograms && cache.OldRegistration.IsKeyRegistered(key))) || send;
  }
  if (!send) return;
  if (pushedType == MsgTypes::BookSnapUpdateMsg) request.MsgType = MsgTypes::BookSnapRqstMsg;
  m_global.ConvertMsgSymbols(&request);
  if (m_global.HasMarketSuffix(request.Sym, false) && !request.Object.IsEmpty()) {
    request.Object = InsertSuffix(request.Object, request.Sym.Right(3), "%s");
  }
  m_global.SendToQuoteServer(&request, request.Object, RequesterWireId(requester), false);
}

// Charts are not counted in the registration table, so each request is forwarded. The kind's
// suffix goes in before the market's, the same order as for quotes: a future with ".TO" and no
// object ends as "-CHARTS.FUT.TO-".
void CFrameHub::SendChartRequest(CChartRqstMsg& request) {
  m_global.ConvertMsgSymbols(&request);
  const int at = request.Sym.Find('@');
  const CString sym = at < 0 ? request.Sym : request.Sym.Left(at);
  if (m_global.IsFuturesSymbol(sym, false)) {
    request.Object = InsertSuffix(request.Object, ".FUT", "-MDCHARTS%s-");
  } else if (request.Exch == 'O') {
    request.Object = InsertSuffix(request.Object, ".OPT", "-MDCHARTS%s-");
  }
  if (CSymbolTests::HasMarketSuffixText(sym)) {
    request.Object = InsertSuffix(request.Object, sym.Right(3), "-MDCHARTS%s-");
  }
  RewriteServiceName(request.Object);
  m_global.SendToQuoteServer(&request, request.Object, request.SourceThreadId, false);
}

// The list's Sym is the registration key. The first window's request and the last one's
// cancellation go upstream, as does any snapshot request.
void CFrameHub::SendTopTenRequest(CTopTenRqstMsg& request, CBaseFrame* requester) {
  CBaseCache& cache = m_global.Cache;
  CBaseFrame* window = OrMain(m_global, requester);
  bool send = request.SnapQuote;
  if (request.Registering == 1) {
    send = cache.RegTable.Register(request.Sym, MsgTypes::TopTenMsg, window) || send;
  } else if (request.Registering == 0) {
    // Unregister is evaluated first, so the window is taken off the table even when SnapQuote
    // alone would send the request.
    send = (cache.RegTable.Unregister(request.Sym, MsgTypes::TopTenMsg, window) &&
            !cache.OldRegistration.IsKeyRegistered(request.Sym)) ||
           send;
  }
  if (send) {
    m_global.SendToQuoteServer(&request, request.Object, RequesterWireId(requester), true);
  }
}

void CFrameHub::SendMdxRequest(CMdxListRqst2Msg& request, CBaseFrame* requester) {
  const int requesterId = RequesterWireId(requester);
  // Without the list flag there are no names to count, so the request passes straight through.
  if (!(request.RequestFlags & kUseItemList)) {
    m_global.SendToQuoteServer(&request, request.Object, requesterId, true);
    return;
  }
  CBaseCache& cache = m_global.Cache;
  CBaseFrame* window = OrMain(m_global, requester);
  std::vector<CString> kept;
  for (const CString& name : request.ListNames) {
    const CString key = name + "@LRP";
    if (request.Registering == 1) {
      // Registrations are forwarded for every name, whether or not another window has it already.
      // Only cancellations are held back while someone else still uses the list.
      cache.RegTable.Register(key, MsgTypes::Alert2Msg, window);
      kept.push_back(name);
    } else if (cache.RegTable.Unregister(key, MsgTypes::Alert2Msg, window) &&
               !cache.OldRegistration.IsKeyRegistered(key)) {
      kept.push_back(name);
    }
  }
  // The request leaves with the remaining names only; when none remain, nothing is sent.
  request.ListNames = kept;
  if (!kept.empty()) m_global.SendToQuoteServer(&request, request.Object, requesterId, true);
}

// Splits one registration into up to three messages by destination. The table is updated for each
// pair of object and type, and a pair is passed on only if the server has to hear of it.
void CFrameHub::SendRegistration(CRegisterMsg* msg, CBaseFrame* requester, bool force) {
  if (!msg) return;
  CDataSocket* main = m_global.GetMainConnection();
  const bool mainInService = main && main->GetState() == LinkStates::Ok;
  if (!requester) {
    // The station's own registrations go as they are.
    if (main) m_global.SendToServer(msg);
    return;
  }
  CBaseCache& cache = m_global.Cache;
  CRegisterMsg parts[3];  // order server, news, alerts
  for (CRegisterMsg& part : parts) part.Registering = msg->Registering;
  for (const CString& object : msg->GetObjects()) {
    const int which = object == kNewsObject ? 1 : object == kAlertObject ? 2 : 0;
    CRegisterMsg& part = parts[which];
    bool objectAdded = false;
    for (MsgTypes type : msg->GetMsgTypes()) {
      bool take = false;
      if (msg->Registering) {
        const bool first = cache.RegTable.Register(object, type, requester);
        // News and alerts are passed on at every registration. Other objects go out for the first
        // window only, unless force asks for them to be sent again.
        take = which != 0 || first || force;
      } else {
        take = cache.RegTable.Unregister(object, type, requester) &&
               !cache.OldRegistration.IsKeyRegistered(object);
      }
      if (!take) continue;
      const auto& types = part.GetMsgTypes();
      // Types are collected over all objects of a part, so one that several objects share is added
      // once. The object itself is added with its first accepted type.
      if (std::find(types.begin(), types.end(), type) == types.end()) part.AddMsgType(type);
      if (!objectAdded) {
        part.AddObject(object, false);
        objectAdded = true;
      }
    }
  }
  if (parts[1].GetMsgTypeCount() > 0) m_global.SendToQuoteServer(&parts[1], kNewsObject, 0, true);
  if (parts[2].GetMsgTypeCount() > 0) m_global.SendToAllQuoteConnections(&parts[2]);
  // The order server's part needs a main connection in the Ok state; the other two parts do not
  // depend on it.
  if (parts[0].GetMsgTypeCount() > 0 && mainInService) m_global.SendToServer(&parts[0]);
}

// Today's trades come from the cache and are never asked for here: the requester is called back at
// once if the list is loaded. Any other date goes to the server.
void CFrameHub::RequestTradeList(CTradeListRqstMsg& request, CBaseFrame* requester) {
  if (request.Date == GetCurrentDateText()) {
    const CBaseCache::ListState* state = m_global.Cache.GetTradeListState(request.Instrument);
    if (state && state->ListLoaded && requester) requester->OnTradeListLoaded(request.Instrument);
    return;
  }
  CDataSocket* main = m_global.GetMainConnection();
  if (!main) return;
  main->SetSourceInfo(&request);
  // Set after SetSourceInfo, so that the requester's id is what goes out, whatever that call
  // filled in.
  request.SourceThreadId = RequesterWireId(requester);
  m_global.SendToServer(&request);
}

// --- Spreads -------------------------------------------------------------------------------------

void CFrameHub::SubscribeSpread(const CString& name, CBaseFrame* frame, bool subscribe) {
  if (name.IsEmpty() || !frame) return;
  auto& spreads = m_global.Cache.GetSpreads();
  auto found = spreads.find(name);
  if (!subscribe) {
    if (found == spreads.end()) return;
    CSpreadInfo& spread = *found->second;
    auto& subscribers = spread.Subscribers;
    // A frame that never subscribed must not change anything here.
    if (std::find(subscribers.begin(), subscribers.end(), frame) == subscribers.end()) return;
    std::erase(subscribers, frame);
    if (subscribers.empty()) {
      // The legs are detached while the spread still exists, since erasing the entry destroys it.
      m_global.Cache.DetachSpreadLegs(spread);
      spreads.erase(found);
    }
    return;
  }
  if (found == spreads.end()) {
    auto spread = std::make_unique<CSpreadInfo>();
    spread->LoadFromFile(name);
    // Moving the unique_ptr into the map does not move the spread itself, so this reference stays
    // valid.
    CSpreadInfo& added = *spread;
    found = spreads.emplace(name, std::move(spread)).first;
    m_global.Cache.AttachSpreadLegs(added);
  }
  CSpreadInfo& spread = *found->second;
  // A frame is listed once even if it subscribes again, but the leg quotes below are requested
  // each time.
  if (std::find(spread.Subscribers.begin(), spread.Subscribers.end(), frame) ==
      spread.Subscribers.end()) {
    spread.Subscribers.push_back(frame);
  }
  m_global.Cache.RequestSpreadLegQuotes(spread);
}

void CFrameHub::SubscribeSpreadList(const std::vector<CString>& names, CBaseFrame* frame,
                                    bool subscribe) {
  for (const CString& name : names) SubscribeSpread(name, frame, subscribe);
}

// Takes the frame out of every spread, so that no subscriber list keeps a pointer to it. Spreads
// left without subscribers are removed as in SubscribeSpread.
void CFrameHub::RemoveFrameFromSpreads(CBaseFrame* frame) {
  auto& spreads = m_global.Cache.GetSpreads();
  for (auto it = spreads.begin(); it != spreads.end();) {
    auto& subscribers = it->second->Subscribers;
    if (std::find(subscribers.begin(), subscribers.end(), frame) == subscribers.end()) {
      ++it;
      continue;
    }
    std::erase(subscribers, frame);
    if (!subscribers.empty()) {
      ++it;
      continue;
    }
    m_global.Cache.DetachSpreadLegs(*it->second);
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    it = spreads.erase(it);
  }
}
