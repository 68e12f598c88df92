#pragma once
// COrderServer: a loopback order server for tests and for trying the station out. It accepts a
// login with the configured user and password and answers it as the station's session expects
// (the accepted reply, then its identify message, which puts the connection into service, and
// the station's configuration), refuses an unknown user or a wrong password, changes the
// password of a logged-in session, answers the account list page by page (empty unless given
// accounts), records the registrations it receives, echoes pings (unless told to fall silent)
// and ends a session on logout.
//
// Given a server list it acts as a directory server instead: a good login is answered with the
// list, from which the station picks its order and quote servers.
//
// A new order is acknowledged with an order update and filled at once, in full, at its limit
// price (100 for an order without one): a trade update and the filled order update follow.
// Order and trade list requests are answered from the book the server keeps in memory, page by
// page, each instrument class on its own. Every update is also sent to the user's other
// logged-in sessions.

#include <map>
#include <memory>
#include <vector>

#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/TlsContext.h"
#include "tools/DeferredRelease.h"
#include "tools/PeerSweep.h"
#include "tools/ServerSession.h"

class CBaseMsg;
class CLoginMsg;
class CMsgLoop;

class COrderServer {
 public:
  // Accounts per page of the account list.
  static constexpr int kAcctPageSize = 2;
  // A registration (or its cancellation) as a client sent it.
  struct SRegistration {
    bool registering = true;
    std::vector<CString> objects;
    std::vector<int> types;
  };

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
  // A directory server's list; empty (the default) for an order server.
  void SetServerList(std::vector<CLoginServerItem> servers) { m_servers = std::move(servers); }
  // A silent server echoes no pings and so seems gone to its clients.
  void SetSilent(bool silent) { m_silent = silent; }
  // The accounts of the account list, in the order given.
  void SetAccounts(std::vector<CAcctItem> accounts) { m_accounts = std::move(accounts); }
  const std::vector<SRegistration>& GetRegistrations() const { return m_registrations; }
  // What the clients sent: logins (with their LoginFlags) and logouts (with their reason).
  int GetLoginCount() const { return m_loginCount; }
  // Messages received from all clients, of every type.
  int GetReceivedCount() const { return m_receivedCount; }
  int GetLastLoginFlags() const { return m_lastLoginFlags; }
  int GetLogoutCount() const { return m_logoutCount; }
  int GetLastLogoutReason() const { return m_lastLogoutReason; }
  const CString& GetPassword() const { return m_password; }

 private:
  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void OnLogin(CServerSession& session, CBaseMsg* received);
  void OnOrder(CServerSession& session, CBaseMsg* received);
  void OnOrderList(CServerSession& session, CBaseMsg* received);
  void OnTradeList(CServerSession& session, CBaseMsg* received);
  void OnAcctList(CServerSession& session, CBaseMsg* received);
  void OnPasswordChange(CServerSession& session, CLoginMsg& login);
  // Sends to every logged-in session of `user`, `first` first (it may be null).
  void Publish(CBaseMsg& msg, const CString& user, CServerSession* first);
  bool HasSession(const CServerSession* session) const;
  void Drop(CDataSocket* connection);

  SSL_CTX* m_tls;
  CString m_user;
  CString m_password;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<CServerSession>> m_clients;
  CDeferredRelease<CServerSession> m_dropped;
  std::vector<std::unique_ptr<COrderUpdateItem>> m_orders;
  std::vector<std::unique_ptr<CTradeUpdateItem>> m_trades;
  int m_nextRecordId = 1;
  std::vector<CLoginServerItem> m_servers;
  std::vector<CAcctItem> m_accounts;
  std::vector<SRegistration> m_registrations;
  // Last: it sweeps the clients above.
  CPeerSweep m_sweep;
  bool m_silent = false;
  int m_receivedCount = 0;
  int m_loginCount = 0;
  int m_lastLoginFlags = 0;
  int m_logoutCount = 0;
  int m_lastLogoutReason = 0;
};
