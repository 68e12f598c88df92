#include "tools/OrderServer.h"

#include <openssl/crypto.h>

#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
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

COrderServer::COrderServer(CMsgLoop& loop, SSL_CTX* tls, const CString& user,
                           const CString& password)
    : m_tls(tls),
      m_user(user),
      m_password(password),
      m_sweep(
          loop, [this] { return ClientsOf(m_clients); },
          [this](CDataSocket* c) {
            CDeferredRelease<CServerSession>::CScope scope(m_dropped);
            Drop(c);
          }) {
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
  // Pings are echoed by hand, so that the server can fall silent.
  auto connection = std::make_unique<CDataSocket>(nullptr, false, false);
  connection->NotifyPing(true);
  if (!m_listener.Accept(*connection)) return;
  if (m_tls && !connection->StartSslAccept(m_tls)) return;
  CDataSocket* key = connection.get();
  connection->SetMsgCallback([this](CDataSocket* c, CBaseMsg* m) {
    CDeferredRelease<CServerSession>::CScope scope(m_dropped);
    OnMessage(c, m);
  });
  connection->SetCloseCallback([this](CDataSocket* c, const char*) { Drop(c); });
  connection->SetErrorCallback([this](CDataSocket* c, const char*) { Drop(c); });
  connection->SetConnectCallback([this](CDataSocket* c, int error) {
    if (error != 0) Drop(c);
  });
  m_clients[key] = std::make_unique<CServerSession>(std::move(connection));
}

void COrderServer::Drop(CDataSocket* connection) {
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  std::unique_ptr<CServerSession> dropped = std::move(it->second);
  m_clients.erase(it);
  m_dropped.Release(std::move(dropped));
}

void COrderServer::OnMessage(CDataSocket* connection, CBaseMsg* received) {
  std::unique_ptr<CBaseMsg> owned(received);
  ++m_receivedCount;
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  CServerSession& session = *it->second;
  switch (received->MsgType) {
    case MsgTypes::LoginMsg:
      OnLogin(session, received);
      return;
    case MsgTypes::LogoutMsg: {
      CLogoutMsg logout(received);
      if (logout.OrvDecode(logout.GetRawMsg())) m_lastLogoutReason = logout.LogoutReason;
      ++m_logoutCount;
      Drop(connection);
      return;
    }
    case MsgTypes::PingMsg:
      if (!m_silent)
        session.SendFrame(std::string_view(received->GetRawMsg(), received->GetRawLen()));
      return;
    default:
      break;
  }
  // Nothing else is served before a login.
  if (!session.loggedIn) return;
  switch (received->MsgType) {
    case MsgTypes::OrderMsg:
      OnOrder(session, received);
      return;
    case MsgTypes::OrderListRqstMsg:
      OnOrderList(session, received);
      return;
    case MsgTypes::TradeListRqstMsg:
      OnTradeList(session, received);
      return;
    case MsgTypes::AcctRqstMsg:
      OnAcctList(session, received);
      return;
    case MsgTypes::RegisterMsg: {
      CRegisterMsg reg(received);
      if (!reg.OrvDecode(reg.GetRawMsg())) return;
      SRegistration& kept = m_registrations.emplace_back();
      kept.registering = reg.Registering;
      kept.objects = reg.GetObjects();
      for (MsgTypes type : reg.GetMsgTypes()) kept.types.push_back(static_cast<int>(type));
      return;
    }
    default:
      return;
  }
}

void COrderServer::Publish(CBaseMsg& msg, const CString& user, CServerSession* first) {
  if (first) first->Send(msg);
  std::vector<CServerSession*> others;
  for (auto& [key, session] : m_clients) {
    if (session.get() != first && session->loggedIn && session->user == user) {
      others.push_back(session.get());
    }
  }
  // A failed send may drop a session, so the list is taken first and checked again.
  for (CServerSession* other : others) {
    if (HasSession(other)) other->Send(msg);
  }
}

bool COrderServer::HasSession(const CServerSession* session) const {
  for (const auto& [key, s] : m_clients) {
    if (s.get() == session) return true;
  }
  return false;
}

void COrderServer::OnOrder(CServerSession& session, CBaseMsg* received) {
  COrderMsg order(received);
  if (!order.OrvDecode()) return;
  const CString user = session.user;
  CServerSession* origin = &session;
  if (order.IsReason(MsgReasons::Cancel) || order.IsReason(MsgReasons::Replace)) {
    // Orders fill at once here, so nothing is left to cancel or change: the answer is the
    // order as it stands, refused.
    COrderUpdateMsg refused;
    refused.GetDestFromSource(&order);
    refused.Station = user;
    refused.Acct = order.Acct;
    refused.ClOrdId = order.ClOrdId;
    refused.Sym = order.Sym;
    refused.Side = order.Side;
    refused.Status = OrderStatus::Filled;
    refused.AddRejectReason(MsgRejectReasons::Unknown);
    session.Send(refused);
    return;
  }
  const CString now = DateTimeToText(GetClock().Now());
  auto item = std::make_unique<COrderUpdateItem>();
  item->Station = user;
  item->Instrument = order.Instrument;
  item->Acct = order.Acct;
  item->SeqNo = order.SeqNo;
  item->ClOrdId = order.ClOrdId;
  item->RecordId = m_nextRecordId++;
  item->ExchOrderId.Format("T%08d", item->RecordId);
  item->Side = order.Side;
  item->Qty = order.Qty;
  item->LvsQty = order.Qty;
  item->Sym = order.Sym;
  item->LmtPrice = order.LmtPrice;
  item->StpPrice = order.StpPrice;
  item->PriceType = order.PriceType;
  item->Tif = order.Tif;
  item->Dest = order.Dest;
  item->Status = OrderStatus::New;
  item->OrderTime = now;
  item->UpdateTime = now;
  COrderUpdateItem& stored = *item;
  m_orders.push_back(std::move(item));

  auto update = [&](const COrderUpdateItem& o) {
    COrderUpdateMsg msg;
    msg.GetDestFromSource(&order);
    msg.Station = o.Station;
    msg.Acct = o.Acct;
    msg.SeqNo = o.SeqNo;
    msg.ClOrdId = o.ClOrdId;
    msg.ExchOrderId = o.ExchOrderId;
    msg.Side = o.Side;
    msg.Qty = o.Qty;
    msg.LvsQty = o.LvsQty;
    msg.Sym = o.Sym;
    msg.LmtPrice = o.LmtPrice;
    msg.StpPrice = o.StpPrice;
    msg.PriceType = o.PriceType;
    msg.Tif = o.Tif;
    msg.Dest = o.Dest;
    msg.Status = o.Status;
    msg.CumExecQty = o.CumExecQty;
    msg.AvgExecPrice = o.AvgExecPrice;
    msg.OrderTime = o.OrderTime;
    msg.UpdateTime = o.UpdateTime;
    msg.RecordId = o.RecordId;
    return msg;
  };
  COrderUpdateMsg acknowledged = update(stored);
  Publish(acknowledged, user, origin);

  const double price = stored.LmtPrice > 0 ? stored.LmtPrice : 100.0;
  auto trade = std::make_unique<CTradeUpdateItem>();
  trade->Station = user;
  trade->Instrument = stored.Instrument;
  trade->Acct = stored.Acct;
  trade->SeqNo = stored.SeqNo;
  trade->ClOrdId = stored.ClOrdId;
  trade->ExchOrderId = stored.ExchOrderId;
  trade->RecordId = m_nextRecordId++;
  trade->ExchExecId.Format("E%08d", trade->RecordId);
  trade->OrderRecordId = stored.RecordId;
  trade->Side = stored.Side;
  trade->Qty = stored.Qty;
  trade->LvsQty = 0;
  trade->Sym = stored.Sym;
  trade->ExecPrice = price;
  trade->LmtPrice = stored.LmtPrice;
  trade->PriceType = stored.PriceType;
  trade->Tif = stored.Tif;
  trade->Dest = stored.Dest;
  trade->TradeTime = now;
  CTradeUpdateMsg fill;
  fill.GetDestFromSource(&order);
  fill.Station = trade->Station;
  fill.Acct = trade->Acct;
  fill.SeqNo = trade->SeqNo;
  fill.ClOrdId = trade->ClOrdId;
  fill.ExchOrderId = trade->ExchOrderId;
  fill.ExchExecId = trade->ExchExecId;
  fill.OrderRecordId = trade->OrderRecordId;
  fill.RecordId = trade->RecordId;
  fill.Side = trade->Side;
  fill.Qty = trade->Qty;
  fill.LvsQty = 0;
  fill.Sym = trade->Sym;
  fill.ExecPrice = price;
  fill.LmtPrice = trade->LmtPrice;
  fill.PriceType = trade->PriceType;
  fill.Tif = trade->Tif;
  fill.Dest = trade->Dest;
  fill.TradeTime = now;
  m_trades.push_back(std::move(trade));

  stored.Status = OrderStatus::Filled;
  stored.LvsQty = 0;
  stored.CumExecQty = stored.Qty;
  stored.AvgExecPrice = price;
  COrderUpdateMsg filled = update(stored);
  // The session that sent the order may be gone by now; the others still hear of the fill.
  Publish(fill, user, HasSession(origin) ? origin : nullptr);
  Publish(filled, user, HasSession(origin) ? origin : nullptr);
}

namespace {

// The records behind `after`, at most `count` of them, of one user and instrument class.
template <class Item>
std::vector<const Item*> Page(const std::vector<std::unique_ptr<Item>>& records,
                              const CString& user, char instrument, int after, int count) {
  std::vector<const Item*> page;
  for (const auto& r : records) {
    if (static_cast<int>(page.size()) >= count) break;
    if (r->Station == user && r->Instrument == instrument && r->RecordId > after) {
      page.push_back(r.get());
    }
  }
  return page;
}

}  // namespace

void COrderServer::OnOrderList(CServerSession& session, CBaseMsg* received) {
  COrderListRqstMsg request(received);
  if (!request.OrvDecode()) return;
  COrderListRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Instrument = request.Instrument;
  reply.Station = session.user;
  reply.RqstType = request.RqstType;
  reply.RqstRecordId = request.RecordId;
  reply.RqstRecordCnt = request.RecordCnt;
  for (const COrderUpdateItem* o :
       Page(m_orders, session.user, request.Instrument, request.RecordId, request.RecordCnt)) {
    reply.AddOrderUpdateItem(std::make_unique<COrderUpdateItem>(*o));
  }
  session.Send(reply);
}

void COrderServer::OnTradeList(CServerSession& session, CBaseMsg* received) {
  CTradeListRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CTradeListRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Instrument = request.Instrument;
  reply.Station = session.user;
  reply.RqstType = request.RqstType;
  reply.RqstRecordId = request.RecordId;
  reply.RqstRecordCnt = request.RecordCnt;
  for (const CTradeUpdateItem* t :
       Page(m_trades, session.user, request.Instrument, request.RecordId, request.RecordCnt)) {
    reply.AddTradeUpdateItem(std::make_unique<CTradeUpdateItem>(*t));
  }
  session.Send(reply);
}

void COrderServer::OnAcctList(CServerSession& session, CBaseMsg* received) {
  CAcctRqstMsg request(received);
  if (!request.OrvDecode(request.GetRawMsg())) return;
  // A page starts after the account the request names; a short page ends the list, and the
  // closing request gets its final answer.
  CAcctRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Station = session.user;
  reply.LastAcct = request.LastAcct;
  reply.RecordCnt = kAcctPageSize;
  if (request.Flags & CAcctRqstMsg::kFlagClosing) {
    reply.Flags = CAcctRqstMsg::kFlagClosing;
  } else {
    bool started = request.LastAcct.IsEmpty();
    for (const CAcctItem& acct : m_accounts) {
      if (started && reply.GetAcctCount() < kAcctPageSize) {
        reply.Accts.push_back(std::make_unique<CAcctItem>(acct));
      }
      if (acct.Acct == request.LastAcct) started = true;
    }
  }
  session.Send(reply);
}

void COrderServer::OnPasswordChange(CServerSession& session, CLoginMsg& login) {
  CLoginMsg reply;
  reply.GetDestFromSource(&login);
  reply.Pid = login.Pid;
  reply.LoginFlags = 0x40;
  if (login.Password.GetLength() < 4) {
    reply.AddRejectReason(MsgRejectReasons::InvalidPassword);
    reply.Text1 = "The new password is too short";
  } else {
    m_password = login.Password;
    reply.Password = login.Password;
  }
  session.Send(reply);
}

void COrderServer::OnLogin(CServerSession& session, CBaseMsg* received) {
  CLoginMsg login(received);
  if (!login.OrvDecode(login.GetRawMsg())) return;
  ++m_loginCount;
  m_lastLoginFlags = login.LoginFlags;
  // A new password from a session already in: the password change.
  if (session.loggedIn && (login.LoginFlags & 0x44) == 0x44 && login.Pid == session.user) {
    OnPasswordChange(session, login);
    return;
  }
  CLoginMsg reply;
  reply.GetDestFromSource(&login);
  reply.Pid = login.Pid;
  // Refused so that the station asks the user again, rather than setting this server aside.
  if (login.Pid != m_user || !SameSecret(login.Password, m_password)) {
    reply.AddRejectReason(login.Pid != m_user ? MsgRejectReasons::UnknownPid
                                              : MsgRejectReasons::InvalidPassword);
    reply.Text1 = "Invalid user name or password";
    session.Send(reply);
    return;
  }
  if (!m_servers.empty()) {
    reply.Flags = 0x40;
    for (const CLoginServerItem& server : m_servers) {
      reply.LoginServers.push_back(std::make_unique<CLoginServerItem>(server));
    }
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
  if (!session.Send(identify)) return;
  CStationConfigMsg config;
  config.Station = login.Pid;
  config.GetDestFromSource(&login);
  session.Send(config);
}
