#pragma once
// COrderServer: a loopback order server for tests and for trying the station out. It accepts a
// login with the configured user and password and answers it as the station's session expects
// (the accepted reply, then its identify message, which puts the connection into service),
// refuses an unknown user or a wrong password, echoes pings and ends a session on logout.
//
// A new order is acknowledged with an order update and filled at once, in full, at its limit
// price (100 for an order without one): a trade update and the filled order update follow.
// Order and trade list requests are answered from the book the server keeps in memory, page by
// page. Every update is also sent to the user's other logged-in sessions.

#include <map>
#include <memory>
#include <vector>

#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/TlsContext.h"
#include "tools/ServerSession.h"

class CBaseMsg;
class CMsgLoop;

class COrderServer {
 public:
  COrderServer(CMsgLoop& loop, SSL_CTX* tls, const CString& user, const CString& password);
  ~COrderServer();
  COrderServer(const COrderServer&) = delete;
  COrderServer& operator=(const COrderServer&) = delete;

  bool Listen(unsigned port);
  unsigned GetPort() const { return m_listener.GetPort(); }
  const CString& GetLastErrorText() const { return m_listener.GetLastErrorText(); }
  int GetClientCount() const { return static_cast<int>(m_clients.size()); }
  int GetLoggedInCount() const;
  int GetOrderCount() const { return static_cast<int>(m_orders.size()); }

 private:
  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void OnLogin(CServerSession& session, CBaseMsg* received);
  void OnOrder(CServerSession& session, CBaseMsg* received);
  void OnOrderList(CServerSession& session, CBaseMsg* received);
  void OnTradeList(CServerSession& session, CBaseMsg* received);
  // Sends to every logged-in session of `user`, `first` first (it may be null).
  void Publish(CBaseMsg& msg, const CString& user, CServerSession* first);
  bool HasSession(const CServerSession* session) const;
  void Drop(CDataSocket* connection);

  SSL_CTX* m_tls;
  CString m_user;
  CString m_password;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<CServerSession>> m_clients;
  std::vector<std::unique_ptr<COrderUpdateItem>> m_orders;
  std::vector<std::unique_ptr<CTradeUpdateItem>> m_trades;
  int m_nextRecordId = 1;
};
