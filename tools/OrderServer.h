#pragma once
// COrderServer: a loopback order server for tests and for trying the station out. It accepts a
// login with the configured user and password and answers it as the station's session expects
// (the accepted reply, then its identify message, which puts the connection into service),
// refuses any other with "access denied", echoes pings and ends a session on logout.
//
// Still to come as the order and account messages settle: the account, order, trade and
// position lists from an in-memory book, and orders acknowledged with order updates and filled
// with trade updates.

#include <map>
#include <memory>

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

 private:
  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void OnLogin(CServerSession& session, CBaseMsg* received);
  void Drop(CDataSocket* connection);

  SSL_CTX* m_tls;
  CString m_user;
  CString m_password;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<CServerSession>> m_clients;
};
