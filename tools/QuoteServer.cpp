#include "tools/QuoteServer.h"

#include <functional>
#include <vector>

#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT_PTR kStreamTimer = 1;
constexpr UINT kStreamStepMs = 10;

double BasePrice(const CString& sym) {
  const std::size_t h = std::hash<std::string>()(sym.Str());
  return 10.0 + static_cast<double>(h % 50000) / 100.0;
}

// A snapshot record of the symbol's quote, of share class `shareClass` ('*' none).
std::unique_ptr<CQuoteItem> MakeQuoteItem(const CString& sym, int tick, char shareClass) {
  const CQuoteMsg q = CQuoteServer::MakeQuote(sym, tick);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->Instrument = 'E';
  item->MarketLetter = shareClass;
  item->MarketCode = q.MarketCode;
  item->LastPrice = q.LastPrice;
  item->LastSize = q.LastSize;
  item->BidPrice = q.BidPrice;
  item->BidSize = q.BidSize;
  item->AskPrice = q.AskPrice;
  item->AskSize = q.AskSize;
  item->HighPrice = q.HighPrice;
  item->LowPrice = q.LowPrice;
  item->OpenPrice = q.OpenPrice;
  item->ClosePrice = q.OpenPrice;
  item->Volume = q.Volume;
  item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                      CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                      CQuoteItem::kHasClose;
  const CQuoteServer::SFundamentals f = CQuoteServer::MakeFundamentals(sym);
  item->Presence[1] |= CQuoteItem::kFundamentalsValid;
  item->High52Week = q.HighPrice + 10;
  item->Low52Week = q.LowPrice - 5;
  item->NumberI1 = f.avgVolume;
  item->PriceP3 = f.refPrices[0];
  item->PriceP4 = f.refPrices[1];
  item->PriceP5 = f.refPrices[2];
  item->NumberI13 = f.quoteNumber;
  return item;
}

// A market maker's two-sided quote of the symbol, `rank` steps from the inside market.
std::unique_ptr<CQuoteItem> MakeMakerItem(const CString& sym, int rank, int tick) {
  const CQuoteMsg q = CQuoteServer::MakeQuote(sym, tick);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->Instrument = 'E';
  item->QuoteKind = '2';
  item->MarketLetter = '*';
  item->MarketCode = q.MarketCode;
  item->TextS1 = CQuoteServer::Makers()[static_cast<std::size_t>(rank)];
  item->BidPrice = q.BidPrice - 0.01 * rank;
  item->AskPrice = q.AskPrice + 0.01 * rank;
  item->BidSize = 100 * (rank + 1);
  item->AskSize = 100 * (rank + 2);
  item->BidTime = "093000";
  item->AskTime = "093000";
  item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  return item;
}

// The price of level `level` of a side of a book of the symbol.
double DepthPrice(const CString& sym, char side, int level) {
  const double base = BasePrice(sym);
  return side == 'B' ? base - 0.01 * (level + 1) : base + 0.01 * (level + 1);
}

// The symbol without its stream suffix ("IBM@*" is IBM).
CString BareSymbol(const CString& wire) {
  const int at = wire.Find('@');
  return at < 0 ? wire : wire.Left(at);
}

// The share class a level 1 request names ("BRK@B" is B); '*' for none.
char ShareClassOf(const CString& wire) {
  const int at = wire.Find('@');
  if (at < 0 || wire.GetLength() != at + 2) return '*';
  const char letter = wire[at + 1];
  return letter >= 'A' && letter <= 'Z' ? letter : '*';
}

}  // namespace

CQuoteServer::CQuoteServer(CMsgLoop& loop, SSL_CTX* tls, int updatesPerSecond, bool binary)
    : m_hwnd(loop.Register(this)),
      m_tls(tls),
      m_rate(updatesPerSecond),
      m_binary(binary),
      m_sweep(
          loop, [this] { return ClientsOf(m_clients); },
          [this](CDataSocket* c) {
            CDeferredRelease<SClient>::CScope scope(m_dropped);
            Drop(c);
          }) {
  m_listener.SetAcceptCallback([this](CListenSocket*, int) { OnAccept(); });
}

CQuoteServer::~CQuoteServer() {
  CMsgLoop::Unregister(m_hwnd);
  m_clients.clear();
}

bool CQuoteServer::Listen(unsigned port) {
  if (!m_listener.Listen(port)) return false;
  if (m_rate > 0 || m_bookRate > 0) CMsgLoop::SetTimer(m_hwnd, kStreamTimer, kStreamStepMs);
  return true;
}

CQuoteServer::SFundamentals CQuoteServer::MakeFundamentals(const CString& sym) {
  const double base = BasePrice(sym);
  SFundamentals f;
  f.avgVolume = 1000 + static_cast<int>(base * 10);
  f.refPrices[0] = base - 0.5;
  f.refPrices[1] = base + 0.5;
  f.refPrices[2] = base + 1.25;
  f.quoteNumber = 1000000 + static_cast<int>(base * 100);
  return f;
}

CQuoteMsg CQuoteServer::MakeQuote(const CString& sym, int tick, const CString& updateTime) {
  CQuoteMsg q;
  q.Sym = sym;
  q.Object = sym + "@*";
  q.MarketLetter = '*';
  const double base = BasePrice(sym);
  const double move = static_cast<double>(tick % 40 - 20) / 100.0;
  q.LastPrice = base + move;
  q.LastSize = 100 * (1 + tick % 9);
  q.BidPrice = q.LastPrice - 0.01;
  q.BidSize = 500;
  q.AskPrice = q.LastPrice + 0.01;
  q.AskSize = 700;
  q.HighPrice = base + 0.25;
  q.LowPrice = base - 0.25;
  q.OpenPrice = base;
  q.Volume = 10000 + tick * 100;
  q.UpdateTime = updateTime;
  q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk |
                  CQuoteMsg::kHasOpen | CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow;
  return q;
}

void CQuoteServer::OnAccept() {
  // Pings are echoed by the session, not the connection: once compressing, the echo has to
  // go into the compressed stream like everything else.
  auto session = AcceptServerSession(
      m_listener, m_tls,
      [this](CDataSocket* c, CBaseMsg* m) {
        CDeferredRelease<SClient>::CScope scope(m_dropped);
        OnMessage(c, m);
      },
      [this](CDataSocket* c) { Drop(c); });
  if (!session) return;
  CDataSocket* key = &session->Connection();
  auto client = std::make_unique<SClient>();
  client->session = std::move(session);
  m_clients[key] = std::move(client);
}

void CQuoteServer::Drop(CDataSocket* connection) {
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  std::unique_ptr<SClient> dropped = std::move(it->second);
  m_clients.erase(it);
  m_dropped.Release(std::move(dropped));
}

void CQuoteServer::OnMessage(CDataSocket* connection, CBaseMsg* received) {
  std::unique_ptr<CBaseMsg> owned(received);
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  SClient& client = *it->second;
  switch (received->MsgType) {
    case MsgTypes::IdentifyMsg: {
      CIdentifyMsg hello(received);
      if (!hello.OrvDecode()) return Drop(connection);
      CIdentifyMsg reply;
      reply.Pid = "QuoteServer";
      reply.ProcessType = ProcessTypes::QuoteServer;
      reply.GetDestFromSource(&hello);
      client.session->Send(reply);
      client.session->identified = true;
      if (hello.CompressMsgs) client.session->StartCompression();
      // The destinations it serves, which the station routes its requests by.
      CRegisterMsg announce;
      announce.AddObject(kQuotesObject, false);
      for (const char* quotes : kMarketQuotesObjects) announce.AddObject(quotes, false);
      for (const char* book : kBookObjects) announce.AddObject(book, false);
      client.session->Send(announce);
      return;
    }
    case MsgTypes::QuoteRqstMsg: {
      CQuoteRqstMsg request(received);
      if (!client.session->identified || !request.OrvDecode()) return;
      m_requests.push_back({request.Registering, request.SnapQuote, request.Object,
                            request.GetSyms(), request.SpecialInst});
      CQuoteRplyMsg reply;
      reply.GetDestFromSource(&request);
      reply.Level = request.Level;
      reply.Registering = request.Registering;
      reply.SnapQuote = request.SnapQuote;
      reply.TimeSalesType = request.TimeSalesType;
      reply.RqstId = request.RqstId;
      for (const CString& wire : request.GetSyms()) {
        const CString sym = BareSymbol(wire);
        if (sym.IsEmpty()) continue;
        if (request.Level != 2 && request.Registering) {
          client.symbols.insert(sym);
        } else if (request.Level != 2 && !request.SnapQuote) {
          client.symbols.erase(sym);
          continue;
        }
        if (request.Level == 2) {
          if (request.Registering) {
            client.makerSymbols.insert(sym);
          } else if (!request.SnapQuote) {
            client.makerSymbols.erase(sym);
            continue;
          }
          for (std::size_t i = 0; i < Makers().size(); ++i) {
            reply.AddQuoteItem(MakeMakerItem(sym, static_cast<int>(i), m_tick));
          }
          continue;
        }
        auto item = MakeQuoteItem(sym, m_tick, ShareClassOf(wire));
        if (auto status = m_status.find(sym); status != m_status.end()) {
          item->NumberI11 = status->second;
        }
        reply.AddQuoteItem(std::move(item));
      }
      // A snapshot answers its request, so that the station can relay it to whoever asked.
      if (reply.GetQuoteItemCount() > 0) client.session->Send(reply);
      return;
    }
    case MsgTypes::BookRqstMsg:
      OnBookRequest(client, received);
      return;
    case MsgTypes::PingMsg:
      client.session->OnPing(*received);
      return;
    default:
      // Anything else a quote server does not answer.
      return;
  }
}

void CQuoteServer::PingClients() {
  ForEachClient([](CDataSocket*, SClient& client) { client.session->SendKeepAlive(); });
}

CServerSession::SPings CQuoteServer::GetPings() const {
  CServerSession::SPings sum;
  for (const auto& [key, client] : m_clients) sum += client->session->Pings();
  return sum;
}

const std::vector<CString>& CQuoteServer::Makers() {
  static const std::vector<CString> makers = {"GSCO", "MSCO", "UBSS", "NITE", "CDRG"};
  return makers;
}

CString CQuoteServer::VenueOf(const CString& origin) {
  static const std::map<CString, CString> venues = {
      {"ARB", "ARCA"}, {"ATB", "EDGA"}, {"NOB", "NOCI"}, {"NYB", "NYSE"},
      {"AXB", "AMEX"}, {"BAB", "BATS"}, {"NSDQ", "NSDQ"}};
  const auto found = venues.find(origin);
  return found == venues.end() ? origin : found->second;
}

void CQuoteServer::SetBookRate(int updatesPerSecond) {
  m_bookRate = updatesPerSecond;
  if (m_bookRate > 0 && m_listener.GetPort() != 0) {
    CMsgLoop::SetTimer(m_hwnd, kStreamTimer, kStreamStepMs);
  }
}

void CQuoteServer::OnBookRequest(SClient& client, CBaseMsg* received) {
  CBookRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_bookRequests.push_back({request.Sym, request.Origin, request.Object, request.DisplayType,
                            request.Registering == 1, request.SnapQuote});
  const SBookKey key{request.Sym, request.Origin, request.DisplayType};
  if (request.Registering == 1) client.books.insert(key);
  if (request.Registering == 0) client.books.erase(key);
  if (!request.SnapQuote && request.Registering == 0) return;
  CBookRplyMsg reply;
  reply.Sym = request.Sym;
  reply.Origin = request.Origin;
  reply.DisplayType = request.DisplayType;
  reply.GetDestFromSource(&request);
  const CString venue = VenueOf(request.Origin);
  for (int level = 0; level < 5; ++level) {
    for (char side : {'B', 'S'}) {
      auto item = std::make_unique<CBookItem>();
      item->Side = side;
      item->Size = 100 * (level + 1);
      item->Price = DepthPrice(request.Sym, side, level);
      item->Time = "093000";
      // Per participant, each level is a participant of the venue's book.
      item->MarketMaker =
          request.DisplayType == 1 ? Makers()[static_cast<std::size_t>(level)] : venue;
      // A positioned book (the Brazilian exchange's) lists each broker's order: two a level.
      if (request.DisplayType == 4) {
        auto second = std::make_unique<CBookItem>(*item);
        item->MarketMaker = "XP";
        second->MarketMaker = "ITAU";
        second->Size = 50;
        second->Time = "093005";
        reply.AddBookItem(std::move(item));
        reply.AddBookItem(std::move(second));
        continue;
      }
      reply.AddBookItem(std::move(item));
    }
  }
  client.session->Send(reply);
}

void CQuoteServer::SendMakerQuote(SClient& client, const CString& sym) {
  const std::size_t rank = client.nextDepth++ % Makers().size();
  std::unique_ptr<CQuoteItem> item = MakeMakerItem(sym, static_cast<int>(rank), m_tick);
  CQuoteMsg quote;
  quote.Level = 2;
  quote.QuoteKind = '2';
  quote.Sym = sym;
  quote.MarketLetter = '*';
  quote.Object = sym + "@2";
  quote.TextS1 = item->TextS1;
  quote.BidPrice = item->BidPrice;
  quote.BidSize = item->BidSize + 100 * (m_tick % 3);
  quote.AskPrice = item->AskPrice;
  quote.AskSize = item->AskSize;
  quote.UpdateTime = UpdateTime();
  quote.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  client.session->Send(quote);
}

void CQuoteServer::SendBookUpdate(SClient& client, const SBookKey& book) {
  // The levels take turns changing size, each side in its turn.
  const std::size_t step = client.nextDepth++;
  const char side = step % 2 == 0 ? 'B' : 'S';
  const int level = static_cast<int>(step / 2 % 5);
  CBookUpdateMsg update;
  update.Binary = false;
  update.Action = 'C';
  update.Symbol = book.sym;
  update.Side = side;
  update.Price = DepthPrice(book.sym, side, level);
  update.Size = 100 * (level + 1) + 100 * static_cast<int>(step % 4);
  update.Time = UpdateTime();
  update.MarketMaker =
      book.displayType == 1 ? Makers()[static_cast<std::size_t>(level)] : VenueOf(book.origin);
  update.EntryNumber = book.displayType;
  // Named as the station registered the book: symbol, origin and display type.
  update.Object.Format("%s@%s-%d", book.sym.GetString(), book.origin.GetString(), book.displayType);
  client.session->Send(update);
}

template <class Fn>
void CQuoteServer::ForEachClient(Fn fn) {
  std::vector<CDataSocket*> keys;
  for (auto& [key, client] : m_clients) keys.push_back(key);
  for (CDataSocket* key : keys) {
    auto it = m_clients.find(key);
    if (it != m_clients.end()) fn(key, *it->second);
  }
}

void CQuoteServer::PushMakerQuote(const CString& sym) {
  ++m_tick;
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.makerSymbols.count(sym)) SendMakerQuote(client, sym);
  });
}

void CQuoteServer::PushBookUpdate(const CString& sym) {
  ++m_tick;
  ForEachClient([&](CDataSocket* key, SClient& client) {
    const std::set<SBookKey> books = client.books;
    for (const SBookKey& book : books) {
      // A client dropped by a failed send hears no more.
      if (book.sym == sym && m_clients.count(key)) SendBookUpdate(client, book);
    }
  });
}

void CQuoteServer::PushQuote(const CString& sym) {
  ++m_tick;
  std::vector<CDataSocket*> keys;
  for (auto& [key, client] : m_clients) {
    if (client->symbols.count(sym)) keys.push_back(key);
  }
  for (CDataSocket* key : keys) {
    auto it = m_clients.find(key);
    if (it != m_clients.end()) SendQuote(*it->second, sym);
  }
}

void CQuoteServer::SendQuote(SClient& client, const CString& sym) {
  CQuoteMsg quote = MakeQuote(sym, m_tick, UpdateTime());
  if (m_binary) {
    BYTE frame[kMaxFrame2Len];
    const int length = quote.OrvEncode2(frame, sizeof frame);
    if (length > 0) {
      client.session->SendFrame(
          std::string_view(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length)));
    }
  } else {
    client.session->Send(quote);
  }
}

const CString& CQuoteServer::UpdateTime() {
  const OrvTime now = GetClock().Now();
  if (now != m_timeSecond) {
    m_timeSecond = now;
    m_timeText = TimeToText(now);
  }
  return m_timeText;
}

void CQuoteServer::StreamUpdates() {
  if (m_rate > 0) ++m_tick;
  // The rate is per client and second; whole updates go out as their share accrues.
  m_credit += m_rate * static_cast<int>(kStreamStepMs);
  const int count = m_credit / 1000;
  m_credit %= 1000;
  std::vector<CDataSocket*> keys;
  for (auto& [key, client] : m_clients) keys.push_back(key);
  for (CDataSocket* key : keys) {
    auto it = m_clients.find(key);
    if (it == m_clients.end() || it->second->symbols.empty()) continue;
    SClient& client = *it->second;
    for (int i = 0; i < count && m_clients.count(key); ++i) {
      auto sym = client.symbols.begin();
      std::advance(sym, static_cast<long>(client.nextSymbol++ % client.symbols.size()));
      SendQuote(client, *sym);
    }
  }
}

void CQuoteServer::StreamDepth() {
  m_bookCredit += m_bookRate * static_cast<int>(kStreamStepMs);
  const int count = m_bookCredit / 1000;
  m_bookCredit %= 1000;
  if (count == 0) return;
  ForEachClient([&](CDataSocket* key, SClient& client) {
    for (int i = 0; i < count && m_clients.count(key); ++i) {
      // Maker quotes and book changes take turns.
      if (i % 2 == 0 && !client.makerSymbols.empty()) {
        SendMakerQuote(client, *client.makerSymbols.begin());
      } else if (!client.books.empty()) {
        auto book = client.books.begin();
        std::advance(book, static_cast<long>(client.nextDepth % client.books.size()));
        SendBookUpdate(client, *book);
      }
    }
  });
}

LRESULT CQuoteServer::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_TIMER && wParam == kStreamTimer) {
    CDeferredRelease<SClient>::CScope scope(m_dropped);
    StreamUpdates();
    StreamDepth();
  }
  return 0;
}
