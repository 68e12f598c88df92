#pragma once
// CMarketWatch: a quote server's market as the test order server sees it, for orders that rest
// until the market crosses them. It connects to the quote server on the loop, identifies itself,
// registers each symbol it is asked to watch and keeps the symbol's last bid, ask and trade.
// Its owner hears of every quote, and of the answer that the quote server does not quote a
// symbol. Symbols asked for before the connection is up are registered once it is; a lost
// connection is made again every few seconds, its symbols registered anew.

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/base/String.h"
#include "platform/loop/MsgTarget.h"
#include "socketlib/DataSocket.h"

class CBaseMsg;
class CMsgLoop;

class CMarketWatch : public CMsgTarget {
 public:
  static constexpr unsigned kRetryMs = 5000;

  struct SQuote {
    double bid = 0;
    double ask = 0;
    double last = 0;
  };
  using QuoteCallback = std::function<void(const CString& sym)>;

  CMarketWatch(CMsgLoop& loop, QuoteCallback onQuote);
  ~CMarketWatch() override;
  CMarketWatch(const CMarketWatch&) = delete;
  CMarketWatch& operator=(const CMarketWatch&) = delete;

  // The quote server at `host`:`port`; false when the connect cannot even start (it is retried).
  bool Connect(const CString& host, unsigned port);
  // An option (instrument 'O') is asked for under the options' name for its level 1.
  void Watch(const CString& sym, char instrument);
  // The symbol's last quote; null before its first.
  const SQuote* Find(const CString& sym) const;
  // The quote server answered that it does not quote the symbol.
  bool IsUnquoted(const CString& sym) const { return m_unquoted.count(sym) > 0; }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Open();
  void OnConnect(int error);
  void OnMessage(CBaseMsg* received);
  void Lost();
  void Register(const CString& sym, char instrument);

  HWND m_hwnd;
  QuoteCallback m_onQuote;
  CString m_host;
  unsigned m_port = 0;
  std::unique_ptr<CDataSocket> m_connection;
  bool m_connected = false;
  // The symbols watched, with their instrument.
  std::map<CString, char> m_watched;
  std::map<CString, SQuote> m_quotes;
  std::set<CString> m_unquoted;
  // The symbol each request still unanswered asked for.
  std::map<int, CString> m_asked;
  int m_nextRequest = 1;
};
