#include "tools/OrderServer.h"

#include <openssl/crypto.h>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "utility/DateTimeText.h"

namespace {

// Compared in constant time, so that the answer's timing tells nothing about the password.
bool SameSecret(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() &&
         CRYPTO_memcmp(a.GetString(), b.GetString(), static_cast<std::size_t>(a.GetLength())) == 0;
}

}  // namespace

COrderServer::COrderServer(CMsgLoop&, SSL_CTX* tls, const CString& user, const CString& password)
    : m_tls(tls), m_user(user), m_password(password) {
  m_listener.SetAcceptCallback([this](CListenSocket*, int) { OnAccept(); });
}

COrderServer::~COrderServer() { m_clients.clear(); }

bool COrderServer::Listen(unsigned port) { return m_listener.Listen(port); }

int COrderServer::GetLoggedInCount() const {
  int n = 0;
  for (const auto& [key, session] : m_clients) n += session->loggedIn ? 1 : 0;
  return n;
}

void COrderServer::OnAccept() {
  auto connection = std::make_unique<CDataSocket>(nullptr, false, true);
  if (!m_listener.Accept(*connection)) return;
  if (m_tls && !connection->StartSslAccept(m_tls)) return;
  CDataSocket* key = connection.get();
  connection->SetMsgCallback([this](CDataSocket* c, CBaseMsg* m) { OnMessage(c, m); });
  connection->SetCloseCallback([this](CDataSocket* c, const char*) { Drop(c); });
  connection->SetErrorCallback([this](CDataSocket* c, const char*) { Drop(c); });
  connection->SetConnectCallback([this](CDataSocket* c, int error) {
    if (error != 0) Drop(c);
  });
  m_clients[key] = std::make_unique<CServerSession>(std::move(connection));
}

void COrderServer::Drop(CDataSocket* connection) { m_clients.erase(connection); }

void COrderServer::OnMessage(CDataSocket* connection, CBaseMsg* received) {
  std::unique_ptr<CBaseMsg> owned(received);
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  CServerSession& session = *it->second;
  switch (received->MsgType) {
    case MsgTypes::LoginMsg:
      OnLogin(session, received);
      return;
    case MsgTypes::LogoutMsg:
      Drop(connection);
      return;
    default:
      // Pings are echoed by the connection. Nothing else is served before a login.
      return;
  }
}

void COrderServer::OnLogin(CServerSession& session, CBaseMsg* received) {
  CLoginMsg login(received);
  if (!login.OrvDecode(login.GetRawMsg())) return;
  CLoginMsg reply;
  reply.GetDestFromSource(&login);
  reply.Pid = login.Pid;
  const bool accepted = login.Pid == m_user && SameSecret(login.Password, m_password);
  if (!accepted) {
    reply.AddRejectReason(MsgRejectReasons::AccessDenied);
    reply.Text1 = "Invalid user name or password";
    session.Send(reply);
    return;
  }
  const OrvTime now = GetClock().Now();
  reply.Time = DateTimeToText(now);
  reply.PriorTradingDate = DateToText(now - 24 * 3600);
  reply.SettlementDate = DateToText(now + 2 * 24 * 3600);
  reply.MarketOpenTime = "093000";
  reply.MarketCloseTime = "160000";
  reply.StationType = 'S';
  reply.LocalHostName = session.Connection().GetPeerIp();
  reply.LocalIp = session.Connection().GetPeerIp();
  reply.LocalPort = session.Connection().GetPeerPort();
  if (!session.Send(reply)) return;
  session.loggedIn = true;
  session.user = login.Pid;
  CIdentifyMsg identify;
  identify.Pid = "OrderServer";
  identify.ProcessType = ProcessTypes::ConnectServer;
  identify.GetDestFromSource(&login);
  session.Send(identify);
}
