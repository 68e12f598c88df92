#pragma once
// CQuoteServer: a loopback quote server for tests and for trying the station out. A client
// identifies itself (and may ask for compression, which the server then announces before
// compressing everything), asks for quotes and books, and receives one quote reply with a
// snapshot of each symbol, addressed to the request it answers, and, for registered symbols, a
// stream of updates at the configured rate (or when a test pushes one), in text or "2" frames,
// each stamped with the server's time of day as a feed stamps its updates. Pings are echoed,
// inside the compressed stream once the client asked for one. Prices are made up from the
// symbol, the same on every run. After the identification it announces the destination it
// serves, "-QUOTES-". It keeps every quote request it received.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "msglib/core/QuoteMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgTarget.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/TlsContext.h"
#include "tools/DeferredRelease.h"
#include "tools/PeerSweep.h"
#include "tools/ServerSession.h"

class CBaseMsg;
class CMsgLoop;

class CQuoteServer : public CMsgTarget {
 public:
  static constexpr const char* kQuotesObject = "-QUOTES-";

  // `tls` (borrowed, may be null) makes every accepted client a TLS one.
  CQuoteServer(CMsgLoop& loop, SSL_CTX* tls, int updatesPerSecond, bool binary);
  ~CQuoteServer() override;
  CQuoteServer(const CQuoteServer&) = delete;
  CQuoteServer& operator=(const CQuoteServer&) = delete;

  bool Listen(unsigned port);
  unsigned GetPort() const { return m_listener.GetPort(); }
  const CString& GetLastErrorText() const { return m_listener.GetLastErrorText(); }
  int GetClientCount() const { return static_cast<int>(m_clients.size()); }

  // The quote of `sym` as the server would send it next; `tick` moves it along. `updateTime`
  // (HHMMSS) is the time it carries, none when empty.
  static CQuoteMsg MakeQuote(const CString& sym, int tick, const CString& updateTime = CString());
  // Sends the next update of `sym` to every client registered for it.
  void PushQuote(const CString& sym);
  // A quote request as a client sent it.
  struct SQuoteRequest {
    bool registering = false;
    bool snapshot = false;
    CString object;
    std::vector<CString> syms;
  };
  const std::vector<SQuoteRequest>& GetQuoteRequests() const { return m_requests; }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct SClient {
    std::unique_ptr<CServerSession> session;
    std::set<CString> symbols;  // registered for updates
    std::size_t nextSymbol = 0;
  };

  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void Drop(CDataSocket* connection);
  void SendQuote(SClient& client, const CString& sym);
  void StreamUpdates();
  // The time of day the quotes carry, formatted once a second.
  const CString& UpdateTime();

  CMsgLoop& m_loop;
  HWND m_hwnd;
  SSL_CTX* m_tls;
  int m_rate;
  bool m_binary;
  int m_tick = 0;
  int m_credit = 0;
  OrvTime m_timeSecond = -1;
  CString m_timeText;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<SClient>> m_clients;
  CDeferredRelease<SClient> m_dropped;
  std::vector<SQuoteRequest> m_requests;
  // Last: it sweeps the clients above.
  CPeerSweep m_sweep;
};
