/*
 * Keeps the last bid, ask and trade of the watched symbols over one connection, which it makes
 * again after a loss. Open builds the socket and ties its callbacks here; a good connect
 * identifies the process and asks for the watched symbols, while a loss arms a timer that leads
 * back to Open. A request's id, kept in m_asked, leads its reply back to the symbol; later quotes
 * name their symbol themselves. Watched symbols and kept quotes outlast a connection, pending
 * request ids do not.
 */
#include "tools/MarketWatch.h"

#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"

namespace {

constexpr UINT_PTR kMarketRetryTimer = 1;

}  // namespace

CMarketWatch::CMarketWatch(CMsgLoop& loop, QuoteCallback onQuote)
    : m_hwnd(loop.Register(this)), m_onQuote(std::move(onQuote)) {}

CMarketWatch::~CMarketWatch() {
  CMsgLoop::Unregister(m_hwnd);
  m_connection.reset();
}

bool CMarketWatch::Connect(const CString& host, unsigned port) {
  m_host = host;
  m_port = port;
  Open();
  return m_connection != nullptr;
}

void CMarketWatch::Open() {
  m_connected = false;
  m_connection = std::make_unique<CDataSocket>();
  m_connection->SetMsgCallback([this](CDataSocket*, CBaseMsg* received) { OnMessage(received); });
  m_connection->SetConnectCallback([this](CDataSocket*, int error) { OnConnect(error); });
  m_connection->SetCloseCallback([this](CDataSocket*, const char*) { Lost(); });
  m_connection->SetErrorCallback([this](CDataSocket*, const char*) { Lost(); });
  if (!m_connection->Connect(m_host.GetString(), m_port)) Lost();
}

void CMarketWatch::OnConnect(int error) {
  if (error != 0) return Lost();
  CIdentifyMsg hello;
  hello.Pid = "OrderServer";
  hello.ProcessType = ProcessTypes::ConnectServer;
  if (!m_connection->Send(&hello)) return;
  m_connected = true;
  // m_connected must be set before this loop, since Register sends nothing without it; a loss
  // midway clears it and stills the remaining turns.
  for (const auto& [sym, instrument] : m_watched) Register(sym, instrument);
}

void CMarketWatch::Lost() {
  m_connected = false;
  // Answers to these requests can no longer come. m_nextRequest counts on, so a new request does
  // not reuse an old id.
  m_asked.clear();
  // Deleted from inside its own callback, which the connection allows.
  m_connection.reset();
  CMsgLoop::SetTimer(m_hwnd, kMarketRetryTimer, kRetryMs);
}

LRESULT CMarketWatch::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_TIMER && wParam == kMarketRetryTimer) {
    // Stopped before Open, because a connect that fails at once arms the same timer again in Lost.
    CMsgLoop::KillTimer(m_hwnd, kMarketRetryTimer);
    Open();
  }
  return 0;
}

void CMarketWatch::Watch(const CString& sym, char instrument) {
  // A symbol watched already is not asked for again and keeps its first instrument.
  if (m_watched.emplace(sym, instrument).second) Register(sym, instrument);
}

void CMarketWatch::Register(const CString& sym, char instrument) {
  // A failed send may have lost the connection already.
  if (!m_connected) return;
  CQuoteRqstMsg request;
  request.AddSym(sym.GetString(), instrument == 'O' ? "O" : "*");
  request.Registering = true;
  request.SnapQuote = true;
  request.RqstId = m_nextRequest++;
  // Entered before the send: a loss during it clears m_asked, and an entry made afterwards would
  // stay behind.
  m_asked[request.RqstId] = sym;
  m_connection->Send(&request);
}

const CMarketWatch::SQuote* CMarketWatch::Find(const CString& sym) const {
  const auto found = m_quotes.find(sym);
  return found == m_quotes.end() ? nullptr : &found->second;
}

void CMarketWatch::OnMessage(CBaseMsg* received) {
  std::unique_ptr<CBaseMsg> owned(received);
  if (received->MsgType == MsgTypes::QuoteRplyMsg) {
    CQuoteRplyMsg reply(received);
    if (!reply.OrvDecode()) return;
    const auto asked = m_asked.find(reply.RqstId);
    if (asked == m_asked.end()) return;
    const CString sym = asked->second;
    m_asked.erase(asked);
    // One symbol a request: a reply without its record says the symbol is not quoted.
    CQuoteItem* item = reply.GetFirstQuoteItem();
    if (item == nullptr) {
      m_unquoted.insert(sym);
      m_onQuote(sym);
      return;
    }
    m_quotes[item->Sym] = {item->BidPrice, item->AskPrice, item->LastPrice};
    m_onQuote(item->Sym);
    return;
  }
  if (received->MsgType != MsgTypes::QuoteMsg) return;
  CQuoteMsg quote(received);
  if (!quote.OrvDecode() || quote.Level == 2) return;
  SQuote& kept = m_quotes[quote.Sym];
  // Unlike the reply above, which sets all three prices, a quote changes just those it marks as
  // present: one with a bid alone leaves ask and last as they were.
  if (quote.Presence[0] & CQuoteMsg::kHasBid) kept.bid = quote.BidPrice;
  if (quote.Presence[0] & CQuoteMsg::kHasAsk) kept.ask = quote.AskPrice;
  if (quote.Presence[0] & CQuoteMsg::kHasLast) kept.last = quote.LastPrice;
  m_onQuote(quote.Sym);
}
