// Market data from the quote servers and bridges, and the local programs' market-data requests:
// the cache takes quotes, books and lists before anyone sees them, the registries learn who asked
// for what, and each message reaches its subscribers or its requester.

#include <cstdlib>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform/base/Time.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {

// SpecialInst of a quote reply.
constexpr int kKeepItemList = 0x2;
constexpr int kDoNotRegister = 0x8;
// A local program's request to be answered from the cache.
constexpr int kFromCacheRequest = -999;
// The update flags of a quote item served from the cache.
constexpr int kServedFromCache = 0x0F;

bool EndsWith(const CString& text, char last) {
  return !text.IsEmpty() && text.Str().back() == last;
}

// "SYM@x": the object name of a symbol's stream of key letter x.
CString StreamName(const CString& sym, char letter) {
  // XYZ with '2' gives "XYZ@2". Subscribers are found by this exact name, so it must be built the
  // same way where they register and where a quote goes out.
  CString name = sym;
  name += '@';
  name += letter;
  return name;
}

// The key letter a quote reply's requester is registered under for one of its items.
char RegistrationLetter(const CQuoteRplyMsg& reply, const CQuoteItem& item) {
  // The tests run in order of precedence. Level 2 is decided by the reply, then time and sales,
  // then options, and the item's market letter is what remains. An option asked for at level 1
  // with TimeSalesType 'T' is thus registered under 't' and not under 'O'.
  if (reply.Level == 2) return reply.Instrument == 'O' ? '^' : '2';
  if (reply.TimeSalesType == 'Q') return '&';
  if (reply.TimeSalesType == 'T') return 't';
  if (item.Instrument == 'O') return 'O';
  return item.MarketLetter;
}

}  // namespace

// --- Quotes --------------------------------------------------------------------------------------

void CMsgHandler::ApplyQuote(CQuoteMsg& quote) {
  // Data the station may not see reaches nobody: neither the cache nor any subscriber.
  if (!IsEntitled(quote.MarketCode)) return;
  // Time-and-sales streams, whose names end in 't' or '&', do not touch the cached record: "XYZ@*"
  // is merged, "XYZ@t" is just passed on. For those and for level 2 this stays null.
  CQuoteInfo* record = nullptr;
  if (quote.Level == 2) {
    m_global.Cache.ApplyLevelTwoQuote(&quote);
  } else if (!EndsWith(quote.Object, 't') && !EndsWith(quote.Object, '&')) {
    // The record is merged first, so the windows read the new values from it.
    record = m_global.Cache.ApplyQuote(&quote);
  }
  if (!quote.Object.IsEmpty()) {
    m_global.DistributeToSubscribers(&quote, record, quote.ObjectHash(),
                                     CBaseCache::QuoteDispatchLink(quote, record));
  }
}

void CMsgHandler::OnQuoteMsg(CQuoteMsg& quote, const SSender&) { ApplyQuote(quote); }

void CMsgHandler::OnQuoteReply(CQuoteRplyMsg& reply, const SSender&) {
  CBaseCache& cache = m_global.Cache;
  // Time-and-sales and level 2 replies are kept out of the quote list. For the rest the cache is
  // filled before the reply is relayed, and the positions waiting for a quote are attached under a
  // key such as "XYZ-S": symbol, dash, instrument.
  if (reply.Level == 1 && reply.TimeSalesType != 'T' && reply.TimeSalesType != 'Q') {
    cache.LoadQuoteList(&reply, nullptr);
    for (const auto& item : reply.GetQuoteItems()) {
      CString key = item->Sym;
      key += '-';
      key += item->Instrument;
      cache.Positions().AttachWaitingPositions(key);
    }
  }
  if (reply.DestThreadId == 0) return;
  if (reply.SpecialInst & kKeepItemList) cache.AddQuoteItemList(&reply);
  const SRelayTarget target = m_global.RelayToLocalClient(&reply);
  const bool registering = reply.Registering || reply.Registration == 1;
  if (target && !(reply.SpecialInst & kDoNotRegister) && registering) {
    CBaseFrame* window = target.frame       ? target.frame
                         : target.mainFrame ? static_cast<CBaseFrame*>(m_global.GetMainWindow())
                                            : nullptr;
    for (const auto& item : reply.GetQuoteItems()) {
      const char letter = RegistrationLetter(reply, *item);
      const CString name = StreamName(item->Sym, letter);
      // Programs are kept by connection in OldRegistration and windows by pointer in RegTable, so
      // a check whether anyone still wants a name has to ask both, as ForwardLocalRequest does.
      if (target.localClient) {
        cache.OldRegistration.AddRegistration(name, MsgTypes::QuoteMsg, target.localClient);
      } else if (window) {
        cache.RegTable.Register(name, MsgTypes::QuoteMsg, window);
        if (letter == '2' && reply.Instrument == 'F') {
          cache.RegTable.Register(name, MsgTypes::L2QuoteSnapUpdateMsg, window);
        }
      }
      if (reply.Level == 2) break;
    }
  }
  if (target.mainFrame && reply.GetQuoteItemCount() > 0) {
    // The book goes into the cache before the swipe orders of the symbol are processed, so they
    // can see the new rows. The count test above also guards back(), which needs a non-empty list.
    if (reply.Level == 2) cache.ApplyLevelTwoQuoteReply(&reply);
    const CQuoteItem& last = *reply.GetQuoteItems().back();
    cache.ProcessSwipeOrdersForSymbol(cache.SwipeSymbolKey(last.Sym, last.Instrument));
  }
  if (target.frame) target.frame->OnQuoteReply(&reply);
}

void CMsgHandler::OnQuoteStatus(CQuoteStatusMsg& msg, const SSender& from) {
  m_global.BroadcastRawToLocal(&msg, from.Connection(), 0);
  // The windows too: a book from a feed that went down would otherwise show stale rows.
  m_global.FrameHub.BroadcastQuoteStatus(msg.QuoteId, msg.IsQuoteUp);
}

void CMsgHandler::ForwardLocalRequest(CQuoteRqstMsg& request, const SSender& from) {
  if (from.Kind != SenderKind::LocalProgram || !from.Socket) return;
  CDataSocket* program = from.Socket;
  CBaseCache& cache = m_global.Cache;
  // Neither registering nor a snapshot means that the program gives names up. TakeSyms takes the
  // names out and AddSym puts back those the server still has to hear about, so whatever is
  // skipped goes no further.
  if (!request.Registering && !request.SnapQuote) {
    bool removed = false;
    for (const CString& name : request.TakeSyms()) {
      if (name.Find('@') < 0) continue;
      cache.OldRegistration.RemoveRegistration(name, MsgTypes::QuoteMsg, program);
      // Someone else still shows it: nothing leaves for it.
      if (cache.OldRegistration.Find(name, MsgTypes::QuoteMsg) ||
          cache.RegTable.IsKeyRegistered(name)) {
        continue;
      }
      request.AddSym(name, "");
      if (request.Level == 1 && name.Find("@2") < 0 && request.TimeSalesType != 'T' &&
          request.TimeSalesType != 'Q') {
        const CString key = CFrameHub::RecordKeyOf(name);
        if (cache.FindQuoteInfo(key)) {
          cache.RemoveQuoteInfo(key);
          removed = true;
        }
      }
    }
    if (removed) m_global.FrameHub.BroadcastQuoteRecordsRemoved();
  } else {
    m_global.EnforceQuoteLimit(request, nullptr);
    if (request.RqstId == kFromCacheRequest) {
      // The marker is meant for this station and is cleared before the rest of the request goes to
      // a server. Of three names with two in the cache, two are answered here and one travels on.
      request.RqstId = 0;
      CQuoteRplyMsg reply;
      reply.GetDestFromSource(&request);
      for (const CString& name : request.TakeSyms()) {
        const CString key = CFrameHub::RecordKeyOf(name);
        const CQuoteInfo* record = cache.FindQuoteInfo(key);
        if (!record || record->Sym.IsEmpty() || !record->Loaded || record->Instrument == 'F') {
          request.AddSym(name, "");
          continue;
        }
        // A copy of the item part of the record, owned by the reply, so the flags set on it below
        // do not reach the cache.
        auto item = std::make_unique<CQuoteItem>(static_cast<const CQuoteItem&>(*record));
        item->Presence[0] |= kServedFromCache;
        reply.AddQuoteItem(std::move(item));
        // Registered here because the server is not asked for this name, and OnQuoteReply, which
        // registers the others, will see no reply for it.
        cache.OldRegistration.AddRegistration(name, MsgTypes::QuoteMsg, program);
      }
      if (reply.GetQuoteItemCount() > 0) program->Send(&reply, false);
    }
  }
  if (request.GetSymCount() == 0) return;
  request.SourceThreadId = static_cast<int>(program->ThreadId);
  m_global.FrameHub.SendQuoteParts(request);
}

// --- Compact quotes ------------------------------------------------------------------------------

namespace {

constexpr BYTE Bit(int n) { return static_cast<BYTE>(1u << n); }

// Copies what the two quote forms share and calls it level 1. Object, MarketLetter, LastMarket and
// the presence flags are left for the callers, who set them for the streams they send.
CQuoteMsg ConvertQuote2Base(const CQuote2Msg& q2) {
  CQuoteMsg q;
  q.MarketCode = q2.MarketCode;
  q.Instrument = q2.Instrument;
  q.Sym = q2.Sym;
  q.LastPrice = q2.LastPrice;
  q.LastSize = q2.LastSize;
  q.BidPrice = q2.BidPrice;
  q.BidSize = q2.BidSize;
  q.AskPrice = q2.AskPrice;
  q.AskSize = q2.AskSize;
  q.TextS1 = q2.TextS1;
  // A negative volume counts as not given, and StarVolume takes its place: -1 with 5000 beside it
  // gives 5000, while 0 stays 0.
  q.Volume = q2.Volume >= 0 ? q2.Volume : q2.StarVolume;
  q.TradedValue = q2.TradedValue;
  q.UpdateTime = q2.UpdateTime;
  q.PriceDisplay = q2.PriceDisplay;
  q.NumberI5 = q2.NumberI5;
  q.NumberI7 = q2.NumberI7;
  q.TextS4 = q2.TextS4;
  q.TextS5 = q2.TextS5;
  q.TextS10 = q2.TextS10;
  q.TextS12 = q2.TextS12;
  q.NumberI11 = q2.NumberI11;
  q.PriceP6 = q2.PriceP6;
  q.TradeIndicator = q2.TradeIndicator;
  q.TradeVsQuote = q2.TradeVsQuote;
  q.Level = 1;
  return q;
}

// The bid and ask change marks of a compact quote.
void MarkChanges(const CQuote2Msg& q2, CQuoteMsg& q) {
  // Two pairs of bits announce a change: 5 and 6 of the first byte, 6 and 7 of the second. For a
  // stock, OnQuote2Level1 sends the first pair on the '*' stream and the second on an exchange's;
  // here either one marks the side.
  if ((q2.Presence[0] & Bit(5)) || (q2.Presence[1] & Bit(6))) q.Presence[0] |= CQuoteMsg::kHasBid;
  if ((q2.Presence[0] & Bit(6)) || (q2.Presence[1] & Bit(7))) q.Presence[0] |= CQuoteMsg::kHasAsk;
}

char FirstLetter(const CString& text) { return text.IsEmpty() ? 0 : text[0]; }

}  // namespace

void CMsgHandler::OnQuote2(CQuote2Msg& quote, const SSender&) {
  if (quote.Object.IsEmpty()) return;
  switch (quote.Object[quote.Object.GetLength() - 1]) {
    case '2':
      OnQuote2Level2(quote);
      return;
    case 'b':
    case 'e':
      OnQuote2Level1(quote);
      return;
    case 'x':
      OnQuote2Trade(quote);
      return;
    default:
      return;
  }
}

void CMsgHandler::OnQuote2Level2(const CQuote2Msg& quote) {
  // Checked here because the quote goes straight to the subscribers and not through ApplyQuote,
  // which has its own check.
  if (!IsEntitled(quote.MarketCode)) return;
  CQuoteMsg q = ConvertQuote2Base(quote);
  q.Level = 2;
  MarkChanges(quote, q);
  q.Object = StreamName(q.Sym, q.Instrument == 'O' ? '^' : '2');
  m_global.DistributeToSubscribers(&q, nullptr);
}

void CMsgHandler::OnQuote2Level1(const CQuote2Msg& quote) {
  const bool option = quote.Instrument == 'O';
  CQuoteMsg q = ConvertQuote2Base(quote);
  MarkChanges(quote, q);
  // One message can yield up to four quotes from the same q; for a stock the '*' one, the
  // exchange's, the '&' one and a level 2 one. What a step sets stays for the next, so the order
  // of the steps matters.
  if (quote.Presence[0] & (Bit(5) | Bit(6))) {
    q.MarketLetter = option ? 'O' : '*';
    q.Object = StreamName(q.Sym, q.MarketLetter);
    ApplyQuote(q);
  }
  if (quote.Presence[1] & (Bit(6) | Bit(7))) {
    const char exchange =
        FirstLetter(quote.BidMarket) ? FirstLetter(quote.BidMarket) : FirstLetter(quote.AskMarket);
    q.MarketLetter = option ? 'O' : exchange;
    q.Object = StreamName(q.Sym, q.MarketLetter);
    if (q.MarketLetter) ApplyQuote(q);
  }
  if (!IsEntitled(quote.MarketCode)) return;
  const bool bid = (quote.Presence[0] & Bit(5)) != 0;
  const bool ask = (quote.Presence[0] & Bit(6)) != 0;
  // Both sides changed gives 'X', the bid alone 'B', the ask alone 'A'. Only the first byte's
  // marks count, so a change announced in the second byte alone leaves 0.
  q.TradeIndicator = bid && ask ? 'X' : bid ? 'B' : ask ? 'A' : 0;
  q.Object = StreamName(q.Sym, option ? 'O' : '&');
  m_global.DistributeToSubscribers(&q, nullptr);
  if (quote.Presence[2] & Bit(4)) return;
  q.Level = 2;
  q.Object = StreamName(q.Sym, option ? '^' : '2');
  m_global.DistributeToSubscribers(&q, nullptr);
}

void CMsgHandler::OnQuote2Trade(const CQuote2Msg& quote) {
  CQuoteMsg q = ConvertQuote2Base(quote);
  q.Presence[0] |= CQuoteMsg::kHasLast;
  if (quote.Presence[0] & Bit(0)) {
    q.MarketLetter = '*';
    q.Object = StreamName(q.Sym, '*');
    ApplyQuote(q);
  }
  if ((quote.Presence[1] & Bit(1)) && FirstLetter(quote.LastMarket)) {
    q.MarketLetter = FirstLetter(quote.LastMarket);
    // ConvertQuote2Base does not fill LastMarket, so the '&' and 't' quotes below carry a market
    // only when this branch ran.
    q.LastMarket = q.MarketLetter;
    q.Object = StreamName(q.Sym, q.MarketLetter);
    ApplyQuote(q);
  }
  if (!IsEntitled(quote.MarketCode)) return;
  q.Object = StreamName(q.Sym, '&');
  m_global.DistributeToSubscribers(&q, nullptr);
  q.Object = StreamName(q.Sym, 't');
  m_global.DistributeToSubscribers(&q, nullptr);
}

// --- Books, charts, lists ------------------------------------------------------------------------

void CMsgHandler::OnBookUpdate(CBookUpdateMsg& msg, const SSender& from) {
  if (!IsEntitled(msg.Entitlement)) return;
  // The cache takes the book first, so a window that reads it on this message finds the new rows.
  m_global.Cache.ApplyLevelTwoBook(&msg);
  m_global.DistributeToSubscribers(&msg, from.Connection());
}

void CMsgHandler::OnBookSnapUpdate(CBookRplyMsg& msg, const SSender& from) {
  if (!IsEntitled(msg.QuoteEntitlement0)) return;
  m_global.DistributeToSubscribers(&msg, from.Connection());
}

void CMsgHandler::OnBookReply(CBookRplyMsg& reply, const SSender&) {
  SRelayTarget target;
  if (reply.DestThreadId != 0) target = m_global.RelayToLocalClient(&reply);
  // Only a book the main window asked for goes on to the cache and the swipe orders; other
  // requesters are served by the relay. With thread id 0 nothing is relayed and the method ends
  // here.
  if (!target.mainFrame || !IsEntitled(reply.QuoteEntitlement0)) return;
  CBaseCache& cache = m_global.Cache;
  cache.UpdateLevelTwoInfo(&reply);
  cache.ProcessSwipeOrdersForSymbol(cache.SwipeSymbolKey(reply.Sym, reply.Instrument));
}

void CMsgHandler::OnChartRequest(CChartRqstMsg& request, const SSender& from) {
  if (from.Kind != SenderKind::LocalProgram) return;
  m_global.FrameHub.SendChartRequest(request);
}

void CMsgHandler::OnChartReply(CChartRplyMsg& reply, const SSender&) {
  if (reply.QuoteEntitlement0 != 127) {
    m_global.Cache.GetChartMarkets()[reply.Object] = reply.QuoteEntitlement0;
  }
  if (reply.DestThreadId != 0) m_global.RelayToLocalClient(&reply);
}

void CMsgHandler::OnMdxListRequest(CMdxListRqst2Msg& request, const SSender& from) {
  if (from.Kind != SenderKind::LocalProgram) return;
  m_global.SendToQuoteServer(&request, request.Object, request.SourceThreadId, true);
}

void CMsgHandler::OnAlert(CAlert2Msg& alert, const SSender& from) {
  const bool nasdaq = alert.MsgType == MsgTypes::NasdaqAlertMsg;
  m_global.Cache.UpdateMdxInfo(&alert, nasdaq);
  m_global.Cache.UpdateExchAlert(&alert);
  m_global.DistributeToSubscribers(&alert, from.Connection());
}

void CMsgHandler::OnMdxListReply(CMdxListRply2Msg& reply, const SSender&) {
  const bool nasdaq = reply.MsgType == MsgTypes::NasdaqMdxListRplyMsg;
  m_global.Cache.UpdateMdxInfoList(&reply, nasdaq);
  m_global.Cache.UpdateExchAlertList(&reply);
  if (reply.DestThreadId != 0) m_global.RelayToLocalClient(&reply);
}

void CMsgHandler::OnScanner(CScannerMsg& msg, const SSender& from) {
  if (!IsEntitled(msg.Entitlement)) return;
  m_global.DistributeToSubscribers(&msg, from.Connection());
}

void CMsgHandler::OnSymLookupReply(CSymLookupRplyMsg& reply, const SSender&) {
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::SymbolLookup, reply);
  }
}

void CMsgHandler::OnFuturesSymListRequest(CFuturesSymListRqstMsg& request, const SSender& from) {
  if (from.Kind == SenderKind::QuoteServer) DeliverToRequester(request);
}

void CMsgHandler::OnFuturesSymListReply(CFuturesSymListRplyMsg& reply, const SSender&) {
  CBaseCache& cache = m_global.Cache;
  const int thisYear = ToLocalParts(GetClock().Now()).year;
  for (const CString& sym : reply.Symbols) {
    cache.GetFuturesSymbols()[sym] = sym;
    const int dot = sym.Find('.');
    const CString contract = dot < 0 ? sym : sym.Left(dot);
    const int length = contract.GetLength();
    if (length < 3) continue;
    CString year;
    year.Format("%04d", thisYear);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (m_global.IsFuturesSpreadSymbol(contract) && length >= 5) {
      // In a spread the two year digits stand ahead of the last three characters: "ABC25XYZ" gives
      // 2 and 5. The century comes from the current year.
      year.SetAt(2, contract[length - 5]);
      year.SetAt(3, contract[length - 4]);
    } else if (isDigit(contract[length - 2])) {
      year.SetAt(2, contract[length - 2]);
      year.SetAt(3, contract[length - 1]);
    } else {
      year.SetAt(3, contract[length - 1]);
      // A single digit is put in the current decade and moved on by ten years when that lies in
      // the past. In 2024, "ABZ5" gives 2025 and "ABZ4" 2024, but "ABZ3" first gives 2023 and then
      // 2033, stored as "33".
      if (std::atoi(year.GetString()) < thisYear) year.Format("%04d", std::atoi(year) + 10);
    }
    cache.GetContractYears()[sym] = year.Right(2);
  }
  for (auto& item : reply.SymItems) {
    if (item && !item->Sym.IsEmpty()) {
      // The key is copied out before the item is moved into the map. A later item with the same
      // symbol replaces the earlier one.
      const CString root = item->Sym;
      cache.GetFuturesRoots()[root] = std::move(item);
    }
  }
  reply.SymItems.clear();
  m_global.OnFuturesSymbolListAnswered();
}
