/*
 * Plays a firm's order server from memory: it logs stations in, answers requests for lists and
 * tables out of m_book, keeps the orders and trades, and tells the stations what changes. Messages
 * enter at OnMessage, which serves login, logout and ping to any session and the rest after a
 * login. A new order goes from OnOrder to KeepOrder, then waits, fills through Fill or is offered
 * as a locate; a fill leaves a trade, an order update and a moved position. Orders, trades and
 * positions opened by trades draw their ids from one counter, m_nextRecordId. A send can drop a
 * session, so lists of receivers are taken first and checked again with HasSession.
 */
#include "tools/OrderServer.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/LoginStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "tools/QuoteServer.h"
#include "utility/DateTimeText.h"

namespace {

// Compared in constant time, so that the answer's timing tells nothing about the password.
bool SameSecret(const CString& a, const CString& b) {
  // The lengths must agree before the bytes are compared, because CRYPTO_memcmp reads the same
  // count from both buffers.
  return a.GetLength() == b.GetLength() &&
         CRYPTO_memcmp(a.GetString(), b.GetString(), static_cast<std::size_t>(a.GetLength())) == 0;
}

}  // namespace

// The sweep works through two hooks: one lists the connections of the present clients, the other
// drops one of them. Both capture this server, so it must stay where it is while they can be
// called.
COrderServer::COrderServer(CMsgLoop& loop, SSL_CTX* tls, const CString& user,
                           const CString& password)
    : m_loop(loop),
      m_tls(tls),
      m_user(user),
      m_password(password),
      m_sweep(
          loop, [this] { return ClientsOf(m_clients); },
          [this](CDataSocket* c) {
            // Drop hands the session to m_dropped instead of deleting it on the spot; the scope
            // encloses that hand-over here, as another does around the handling of a message.
            CDeferredRelease<CServerSession>::CScope scope(m_dropped);
            Drop(c);
          }) {
  m_listener.SetAcceptCallback([this](CListenSocket*, int) { OnAccept(); });
}

// Destroys the sessions in the body, before any member goes: their callbacks capture this server
// and reach into its other members.
COrderServer::~COrderServer() { m_clients.clear(); }

bool COrderServer::Listen(unsigned port) { return m_listener.Listen(port); }

int COrderServer::GetLoggedInCount() const {
  int n = 0;
  for (const auto& [key, session] : m_clients) n += session->loggedIn ? 1 : 0;
  return n;
}

// Takes a waiting connection and wraps it in a session whose callbacks lead to OnMessage and Drop.
// When no session comes back, nothing is entered in m_clients.
void COrderServer::OnAccept() {
  // Pings are echoed by hand, so that the server can fall silent.
  auto session = AcceptServerSession(
      m_listener, m_tls,
      [this](CDataSocket* c, CBaseMsg* m) {
        CDeferredRelease<CServerSession>::CScope scope(m_dropped);
        OnMessage(c, m);
      },
      [this](CDataSocket* c) { Drop(c); });
  if (!session) return;
  // The key is the address of the session's own connection, the same pointer the callbacks pass,
  // which is how OnMessage and Drop find the session. It is read before the session is moved into
  // the map.
  CDataSocket* key = &session->Connection();
  m_clients[key] = std::move(session);
}

// Takes a session out of service. It leaves the map before it is released, so from then on
// HasSession and the loops over m_clients do not see it. A second call for the same connection
// finds nothing and returns.
void COrderServer::Drop(CDataSocket* connection) {
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  // Moved out before the erase, since erasing the entry would otherwise destroy the session at
  // once, perhaps while one of its own callbacks is still running.
  std::unique_ptr<CServerSession> dropped = std::move(it->second);
  m_clients.erase(it);
  m_dropped.Release(std::move(dropped));
}

// Serves the requests that were held back, in the order they came. The held types are cleared
// first, as OnMessage would otherwise put the same requests back on hold.
void COrderServer::ReleaseHeldRequests() {
  m_heldTypes.clear();
  // The list is moved to a local one, so that nothing done while serving a request can change the
  // list being walked.
  auto held = std::move(m_heldRequests);
  CDeferredRelease<CServerSession>::CScope scope(m_dropped);
  for (auto& [connection, request] : held) OnMessage(connection, request.release());
}

// Takes ownership of `received`: it is deleted on return, unless its type is on hold and it passes
// to m_heldRequests. The handlers get the bare pointer for the length of the call and must not
// keep it; what they store are copies.
void COrderServer::OnMessage(CDataSocket* connection, CBaseMsg* received) {
  std::unique_ptr<CBaseMsg> owned(received);
  if (received && m_heldTypes.count(static_cast<int>(received->MsgType)) != 0) {
    m_heldRequests.emplace_back(connection, std::move(owned));
    return;
  }
  // A held message is not counted when it arrives but when ReleaseHeldRequests brings it back
  // here.
  ++m_receivedCount;
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  CServerSession& session = *it->second;
  // The first switch holds what needs no login. Whatever falls through it must pass the login test
  // before the second switch serves it.
  switch (received->MsgType) {
    case MsgTypes::LoginMsg:
      OnLogin(session, received);
      return;
    case MsgTypes::LogoutMsg: {
      CLogoutMsg logout(received);
      // A logout that cannot be decoded leaves the last reason as it was, but is counted and ends
      // the session all the same.
      if (logout.OrvDecode()) m_lastLogoutReason = logout.LogoutReason;
      ++m_logoutCount;
      // The session reference is dead to this method after Drop, so nothing may use it below.
      Drop(connection);
      return;
    }
    case MsgTypes::PingMsg:
      // OnPing is called in silence too; the flag tells it whether this server is answering.
      session.OnPing(*received, !m_silent);
      return;
    default:
      break;
  }
  // Nothing else is served before a login.
  if (!session.loggedIn) return;
  // Counted by type before decoding, so a request that turns out unreadable is included.
  // GetRequestCount reads these numbers.
  ++m_requests[static_cast<int>(received->MsgType)];
  switch (received->MsgType) {
    case MsgTypes::PositionRqstMsg:
      OnPositionList(session, received);
      return;
    case MsgTypes::RiskListRqstMsg:
    case MsgTypes::MarginTierRqstMsg:
    case MsgTypes::PropDestListRqstMsg:
    case MsgTypes::RoutingRqstMsg:
    case MsgTypes::InterestRateRqstMsg:
    case MsgTypes::CommListRqstMsg:
    case MsgTypes::AcctAllocListRqstMsg:
      OnTableRequest(session, received);
      return;
    case MsgTypes::HtbMaintRqstMsg:
      OnBorrowList(session, received);
      return;
    case MsgTypes::StationMaintRqstMsg:
      OnStationChange(session, received);
      return;
    case MsgTypes::InterestRateMaintRqstMsg:
      OnRateTable(session, received);
      return;
    case MsgTypes::CommMaintRqstMsg:
      OnCommissionChange(session, received);
      return;
    case MsgTypes::AcctAllocMaintRqstMsg: {
      // 'D' drops the station's schemes, 'A' adds one scheme whole.
      CAcctAllocMaintRqstMsg request(received);
      if (!request.OrvDecode()) return;
      // Counted for any readable request, whatever its action; an action other than 'D' or 'A'
      // changes nothing further.
      ++m_allocChangesReceived;
      if (request.Action == 'D') m_book.allocations.clear();
      if (request.Action != 'A') return;
      for (const auto& item : request.Items) {
        if (!item) continue;
        CAcctAllocItem kept = *item;
        // The request names the parent once for its items, while each kept row must carry it.
        kept.Parent = request.Parent;
        m_book.allocations.push_back(kept);
      }
      return;
    }
    case MsgTypes::PropDestListMaintRqstMsg: {
      // The firm's list, replaced whole.
      CPropDestListMaintRqstMsg request(received);
      if (!request.OrvDecode()) return;
      ++m_destListsReceived;
      // Cleared before the new rows are copied, so a request without rows leaves the firm with an
      // empty list.
      m_book.destinations.clear();
      for (const auto& item : request.PropDests) {
        if (item) m_book.destinations.push_back(*item);
      }
      return;
    }
    case MsgTypes::LoginStatusMaintMsg: {
      CLoginStatusMsg request(received);
      if (!request.OrvDecode() || request.Reasons.empty()) return;
      // Just the first reason is kept. The test above has made sure that there is one, as front()
      // on an empty list is undefined.
      SLoginStatusRequest kept{request.Reasons.front(), {}};
      for (const auto& item : request.Items) {
        if (item) kept.stations.push_back(item->Station);
      }
      m_loginStatusRequests.push_back(std::move(kept));
      return;
    }
    case MsgTypes::GeneralMsg: {
      CGeneralMsg general(received);
      if (general.OrvDecode()) {
        // Kept as a pair of action and value in order of arrival; nothing is answered.
        m_generalMsgs.emplace_back(general.Action, general.Value);
      }
      return;
    }
    case MsgTypes::OrderMsg:
      OnOrder(session, received);
      return;
    case MsgTypes::OrderListRqstMsg:
      OnOrderList(session, received);
      return;
    case MsgTypes::TradeListRqstMsg:
      OnTradeList(session, received);
      return;
    case MsgTypes::TradeRecordRqstMsg:
      OnTradeRecord(session, received);
      break;
    case MsgTypes::TradeMaintRqstMsg:
      OnTradeMaint(session, received);
      break;
    case MsgTypes::OpeningPositionMaintRqstMsg: {
      COpeningPositionMaintRqstMsg request(received);
      if (request.OrvDecode()) m_openingPositionMsgs.push_back(request);
      break;
    }
    case MsgTypes::BulletMaintRqstMsg:
      OnLocate(session, received);
      break;
    case MsgTypes::ConversionMaintRqstMsg: {
      // Kept and taken: the conversion's answer carries no text.
      CConversionMaintRqstMsg request(received);
      if (!request.OrvDecode()) return;
      m_conversionMsgs.push_back(request);
      CConversionMaintRplyMsg reply;
      // The reply takes its destination from the request, so it goes back to the window that
      // asked.
      reply.GetDestFromSource(&request);
      session.Send(reply);
      break;
    }
    case MsgTypes::OrderRecordRqstMsg:
      OnOrderRecord(session, received);
      break;
    case MsgTypes::OrderMaintRqstMsg:
      OnOrderMaint(session, received);
      break;
    case MsgTypes::OcoMaintRqstMsg:
      OnOcoMaint(session, received);
      break;
    case MsgTypes::TradeAllocRqstMsg:
      OnTradeAlloc(session, received);
      break;
    case MsgTypes::LogListRqstMsg:
      OnLogList(session, received);
      return;
    case MsgTypes::MailListRqstMsg:
      OnMailList(session, received);
      return;
    case MsgTypes::NewMailMsg:
      OnNewMail(session, received);
      return;
    case MsgTypes::AcctRqstMsg:
      OnAcctList(session, received);
      return;
    case MsgTypes::StationListRqstMsg:
      OnStationList(session, received);
      return;
    case MsgTypes::AcctMaintRqstMsg:
      OnAcctMaint(session, received);
      return;
    case MsgTypes::RegisterMsg: {
      CRegisterMsg reg(received);
      if (!reg.OrvDecode()) return;
      // A request to end a registration is recorded as an entry too, with registering false; no
      // earlier entry is removed.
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

// Sends `msg` to `first`, then to the other logged-in sessions of `user`. With sessions A, B and C
// of one user and B as first, B hears it before A and C, and once. `first` may be null but must
// not be a dropped session: callers that hold an older pointer test it with HasSession. It is not
// checked for its login or its user.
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

// Compares addresses without following the pointer, so a pointer to a session that has gone may be
// passed. Null gives false, because the map holds no empty sessions.
bool COrderServer::HasSession(const CServerSession* session) const {
  for (const auto& [key, s] : m_clients) {
    if (s.get() == session) return true;
  }
  return false;
}

CServerSession::SPings COrderServer::GetPings() const {
  // Adds up the sessions connected now; the pings of a dropped session leave the sum with it.
  CServerSession::SPings sum;
  for (const auto& [key, session] : m_clients) sum += session->Pings();
  return sum;
}

int COrderServer::GetRequestCount(int msgType) const {
  auto it = m_requests.find(msgType);
  return it == m_requests.end() ? 0 : it->second;
}

// Adds the position to the book as a new row, without looking for one of the same account and
// symbol, and tells every logged-in session.
void COrderServer::HoldPosition(const CPositionMsg& position) {
  CPositionItem held;
  static_cast<CPositionFields&>(held) = position;
  held.Instrument = position.Instrument;
  m_book.positions.push_back(held);
  // Push takes a message it may change, hence the copy of the caller's constant one.
  CPositionMsg sent = position;
  Push(sent);
}

// Sends to the logged-in sessions whoever their user is, where Publish keeps to one user. The
// sessions are listed first and checked again before each send, for the reason given in Publish.
void COrderServer::Push(CBaseMsg& msg) {
  std::vector<CServerSession*> sessions;
  for (auto& [key, session] : m_clients) {
    if (session->loggedIn) sessions.push_back(session.get());
  }
  for (CServerSession* session : sessions) {
    if (HasSession(session)) session->Send(msg);
  }
}

namespace {

// Open and not yet filled: it may still be filled, changed or cancelled.
bool IsResting(const COrderUpdateItem& o) {
  // A replaced order counts as resting like a new one, so it can be filled, replaced again or
  // cancelled.
  return o.Status == OrderStatus::New || o.Status == OrderStatus::Replaced;
}

// The price of a fill on demand: its limit, or 100 without one.
double LimitOr100(const COrderUpdateItem& o) { return o.LmtPrice > 0 ? o.LmtPrice : 100.0; }

// The server's word to the sender that it took `order` (a new one, a cancel or a change of it) for
// the order it keeps as `kept`: addressed to the window that sent it, which learns the record id
// from it.
CAckMsg AckOf(const COrderMsg& order, const COrderUpdateItem& kept, char confirm,
              const CString& time) {
  CAckMsg ack;
  ack.GetDestFromSource(&order);
  // The order's identity comes from the kept order and not from the message, since a cancel may
  // name its order by record id alone. `confirm` is 'N' for a new order, 'C' for a cancel and 'R'
  // for a replace.
  ack.Acct = kept.Acct;
  ack.Sym = kept.Sym;
  ack.ClOrdId = kept.ClOrdId;
  ack.OrderRecordId = kept.RecordId;
  ack.MsgConfirm = confirm;
  ack.Time = time;
  return ack;
}

COrderUpdateMsg OrderUpdateOf(const COrderUpdateItem& o) {
  COrderUpdateMsg msg;
  // Copies the whole group of fields that the kept order and the message share. The result is a
  // snapshot: a later change of the order needs a new message, and callers set the status before
  // they come here.
  static_cast<COrderUpdateFields&>(msg) = o;
  msg.Instrument = o.Instrument;
  // A futures order's news travels as its own type, as the station sorts orders by it; so does
  // a locate's.
  if (o.Instrument == 'F') msg.MsgType = MsgTypes::FuturesOrderUpdateMsg;
  if (o.Instrument == 'B') msg.MsgType = MsgTypes::BulletOrderUpdateMsg;
  if (o.Instrument == 'O') msg.MsgType = MsgTypes::OptionsOrderUpdateMsg;
  return msg;
}

// A fill of `qty` at `price` on the position, at average cost: what it closes realizes its
// difference to the average and takes its share of the cost away; the rest opens at the price.
// The cost has the opposite sign of the position.
void ApplyFill(CPositionItem& p, bool buy, int qty, double price) {
  // Signed shares before this fill, negative when short. It has to be read before the counters
  // below change. An opening of 500 with 100 bought and 300 sold gives 300.
  const int held = p.OpeningPosition + p.SharesBot - p.SharesSld;
  // A fill closes only against the opposite side, and no more than is held. Long 300, a sell of
  // 500 closes 300 and opens 200 short; a buy of 500 closes nothing.
  const int closing = (buy ? held < 0 : held > 0) ? std::min(qty, std::abs(held)) : 0;
  if (closing > 0) {
    // The opposite signs make the average positive on either side: 500 long at a cost of -70125
    // gives 140.25, 200 short at a cost of 82020 gives 410.10. `held` cannot be zero here, as
    // closing is above zero.
    const double average = p.PositionCost / -held;
    p.Real += (buy ? average - price : price - average) * closing;
    // Takes the closed shares out at the average, not at the fill's price, so the average of the
    // rest stays the same. Selling 200 of 500 held at 140.25 for 150 realizes 9.75 * 200 = 1950
    // and moves the cost from -70125 to -42075, which is 300 at 140.25.
    p.PositionCost += (held > 0 ? average : -average) * closing;
  }
  const int opening = qty - closing;
  // What remains starts a position or adds to one at the fill's own price. A sell that opens 200
  // short at 10 adds 2000 to the cost; a buy of 200 at 10 takes 2000 away.
  p.PositionCost += (buy ? -price : price) * opening;
  // Nothing held: no cost left over from rounding.
  if (held + (buy ? qty : -qty) == 0) p.PositionCost = 0;
  if (buy) {
    p.SharesBot += qty;
    // One ticket a fill, however many shares it has.
    p.TicketsBot += 1;
    p.DollarsBot += qty * price;
    return;
  }
  // The totals take the whole sell; the long and short counters below split it. Long 300 and
  // selling 500, SharesSld grows by 500, SharesSldLong by 300 and SharesSldShort by 200, and both
  // split ticket counters go up by one.
  p.SharesSld += qty;
  p.TicketsSld += 1;
  p.DollarsSld += qty * price;
  // A sell closes a long position first, then goes short.
  if (closing > 0) {
    p.SharesSldLong += closing;
    p.TicketsSldLong += 1;
    p.DollarsSldLong += closing * price;
  }
  if (opening > 0) {
    p.SharesSldShort += opening;
    p.TicketsSldShort += 1;
    p.DollarsSldShort += opening * price;
  }
}

CPositionItem* FindPosition(std::vector<CPositionItem>& positions, const CString& acct,
                            const CString& sym, char instrument) {
  // The instrument is part of the key, so an account may hold the same symbol once per instrument
  // class. The pointer leads into the vector and is lost as soon as a row is added or erased. Null
  // means that there is no such position.
  for (CPositionItem& p : positions) {
    if (p.Acct == acct && p.Sym == sym && p.Instrument == instrument) return &p;
  }
  return nullptr;
}

}  // namespace

// Sends the order as it stands now to its station's sessions and keeps a line of it in the log.
// The caller must have set status, quantities and UpdateTime already. `origin` is just compared by
// address until HasSession finds it, so it may be null or a session dropped since.
void COrderServer::PublishOrder(const COrderUpdateItem& order, CServerSession* origin) {
  COrderUpdateMsg msg = OrderUpdateOf(order);
  // The line the order windows show for the order's news.
  const char* what = order.Status == OrderStatus::Filled     ? "Filled"
                     : order.Status == OrderStatus::Canceled ? "Canceled"
                     : order.Status == OrderStatus::Replaced ? "Replaced"
                                                             : "Accepted";
  // The same text goes to the stations and into the log. A filled buy of 100 IBM with a limit of
  // 140.25 on ARCA reads "Filled B 100 IBM @ 140.25 ARCA".
  msg.LogMsg.Format("%s %c %d %s @ %.2f %s", what, order.Side, order.Qty, order.Sym.GetString(),
                    order.LmtPrice, order.Dest.GetString());
  KeepLogLine(order.Acct, order.UpdateTime, msg.LogMsg, order.Instrument, order.RecordId, 'O', 'N');
  // The session that sent the order may be gone by now; the others still hear of it.
  Publish(msg, order.Station, HasSession(origin) ? origin : nullptr);
}

// Sorts an order message by its reasons: an answer to a locate offer, a cancel or replace, and a
// status request each have their own way out, and what is left is a new order. The order of the
// tests decides when a message carries more than one reason. A new order may still be returned for
// a rule before it is kept.
void COrderServer::OnOrder(CServerSession& session, CBaseMsg* received) {
  COrderMsg order(received);
  if (!order.OrvDecode()) return;
  // Recorded before any sorting, so cancels, answers and returned orders are in this list as well.
  m_orderMsgs.push_back(order);
  if (order.IsReason(MsgReasons::LocateAccept) || order.IsReason(MsgReasons::LocateDecline)) {
    AnswerLocateOffer(session, order);
    return;
  }
  if (order.IsReason(MsgReasons::Cancel) || order.IsReason(MsgReasons::Replace)) {
    OnCancel(session, order);
    return;
  }
  if (order.IsReason(MsgReasons::Status)) {
    // A status request is answered with the order as it stands; an unknown order gets nothing.
    for (const auto& o : m_orders) {
      // An order of another station counts as unknown, so its request gets no answer either.
      if (o->RecordId == order.RecordId && o->Station == session.user) {
        COrderUpdateMsg update = OrderUpdateOf(*o);
        session.Send(update);
        break;
      }
    }
    return;
  }
  // The exchange's rules as this server plays them: an order that asks for their check comes
  // back for the trader's answer, under the thirty-second rule only while a like order of the
  // station is younger than thirty seconds.
  if (order.IsReason(MsgReasons::CheckNxRules)) {
    // A returned order is not kept: it gets no record id, and HasRecentLikeOrder does not find it.
    ReturnOrder(session, order, MsgRejectReasons::NxRules);
    return;
  }
  if (order.IsReason(MsgReasons::CheckNx30SecRule) && HasRecentLikeOrder(session.user, order)) {
    ReturnOrder(session, order, MsgRejectReasons::Nx30SecRule);
    return;
  }
  // One reading of the clock serves the order time, the update time and the ack, so the three
  // agree.
  const CString now = DateTimeToText(GetClock().Now());
  auto item = std::make_unique<COrderUpdateItem>();
  item->Station = session.user;
  item->Instrument = order.Instrument;
  item->Acct = order.Acct;
  item->SeqNo = order.SeqNo;
  item->ClOrdId = order.ClOrdId;
  item->TempId = order.TempId;
  item->RecordId = m_nextRecordId++;
  // Built from the record id, which must therefore be set first: id 42 gives T00000042.
  item->ExchOrderId.Format("T%08d", item->RecordId);
  item->Side = order.Side;
  item->Qty = order.Qty;
  // Nothing is filled yet, so the whole quantity is open.
  item->LvsQty = order.Qty;
  item->Sym = order.Sym;
  item->LmtPrice = order.LmtPrice;
  item->StpPrice = order.StpPrice;
  item->PriceType = order.PriceType;
  item->Tif = order.Tif;
  item->Dest = order.Dest;
  item->ExecInst = order.ExecInst;
  item->GoodTilDate = order.GoodTilDate;
  item->CommName = order.CommName;
  item->Currency = order.Currency;
  // An option order keeps its terms: underlying, expiry, strike, right, open or close.
  static_cast<COptionTermFields&>(*item) = order;
  // An algorithmic order keeps its strategy and parameters, and the mark of the window it came
  // from, which that window follows its orders by.
  static_cast<CAdvancedOrderFields&>(*item) = order;
  item->RiskFactor = order.RiskFactor;
  // Of the order's flags just this one is carried over, added to whatever the new item has set.
  item->OrderFlags |= order.OrderFlags & COrderMsg::kFlagAdvancedEntry;
  item->Status = OrderStatus::New;
  item->OrderTime = now;
  item->UpdateTime = now;
  // KeepOrder takes the pointer, so `item` is empty from here on and `stored` is the way to the
  // order.
  COrderUpdateItem& stored = KeepOrder(std::move(item));
  CAckMsg ack = AckOf(order, stored, 'N', now);
  // The ack goes out ahead of the order's first update, so the sender has the record id by the
  // time news refers to it.
  session.Send(ack);
  if (order.Instrument == 'O' && (order.OrderFlags2 & COrderMsg::kFlag2ComplexOption)) {
    // A complex option order leaves here; publishing it and the choice of how it fills below are
    // not reached.
    TakeSpread(session, order, stored);
    return;
  }
  PublishOrder(stored, &session);
  // A locate is offered and not filled, even while orders rest on a market. With a market set,
  // m_fillAtOnce plays no part; with neither, the order stays open until FillOrder, a cancel or a
  // trade entered by hand ends it.
  if (stored.Instrument == 'B') {
    OfferLocate(stored, &session);
  } else if (m_market) {
    // It rests until the market crosses it; a quote known already may do so at once.
    m_market->Watch(stored.Sym, stored.Instrument);
    // Needed besides Watch, which does nothing for a symbol watched already: without this call the
    // order would wait for the next quote even if the last one crosses it.
    OnMarket(stored.Sym);
  } else if (m_fillAtOnce) {
    Fill(stored, &session, LimitOr100(stored));
  }
}

void COrderServer::OfferLocate(COrderUpdateItem& locate, CServerSession* origin) {
  // The shares a borrow list holds of the symbol, the first list that names it.
  int available = -1;
  for (const auto& [name, entries] : m_book.borrowLists) {
    const auto found = entries.find(locate.Sym);
    if (found != entries.end()) {
      available = found->second.posLmt;
      break;
    }
  }
  COrderUpdateMsg answer = OrderUpdateOf(locate);
  // The update comes filled from the kept locate, so its reasons are cleared first and the answer
  // carries the one added below.
  answer.ClearReason();
  if (available <= 0) {
    answer.AddReason(MsgReasons::LocateReject);
  } else {
    // The offer is written to the kept locate as well as to the message, because AnswerLocateOffer
    // later reads it from there. A request for 2000 shares against a list entry of 500 is offered
    // 500.
    locate.OfferQty = std::min(locate.Qty, available);
    locate.OfferPrice = kLocateRate;
    answer.OfferQty = locate.OfferQty;
    answer.OfferPrice = locate.OfferPrice;
    answer.AddReason(MsgReasons::LocateOffer);
  }
  Publish(answer, locate.Station, HasSession(origin) ? origin : nullptr);
}

// Settles an offer by the trader's answer. It has to name a locate of the same station that still
// rests and has shares on offer; an answer that fits none is passed over without a reply. Once
// settled, the locate no longer rests, so a second answer has no effect.
void COrderServer::AnswerLocateOffer(CServerSession& session, const COrderMsg& answer) {
  for (auto& o : m_orders) {
    if (o->RecordId != answer.RecordId || o->Station != session.user || o->Instrument != 'B' ||
        !IsResting(*o) || o->OfferQty <= 0) {
      continue;
    }
    // Accepted, the offered shares are the locate's; declined, it is over.
    if (answer.IsReason(MsgReasons::LocateAccept)) {
      // No more than was offered: accepting 800 of an offer of 500 takes 500.
      o->CumExecQty = std::min(answer.Qty, o->OfferQty);
      o->Status = OrderStatus::Filled;
    } else {
      o->Status = OrderStatus::Canceled;
    }
    // Whether taken or declined, nothing stays open on the locate.
    o->LvsQty = 0;
    o->UpdateTime = DateTimeToText(GetClock().Now());
    PublishOrder(*o, &session);
    return;
  }
}

// Sends the trader's own order back as the question, with the reject reason added. The server
// keeps no open question, so the trader's answer comes in as another order message and is sorted
// by OnOrder afresh.
void COrderServer::ReturnOrder(CServerSession& session, const COrderMsg& order,
                               MsgRejectReasons reason) {
  COrderMsg returned = order;
  returned.GetDestFromSource(&order);
  returned.AddRejectReason(reason);
  returned.Text = "Returned for confirmation";
  session.Send(returned);
}

// Like means the same station, symbol and side; price, quantity and status are not looked at, so a
// cancelled order counts too. An order 29 seconds old is recent, one of 30 is not.
bool COrderServer::HasRecentLikeOrder(const CString& user, const COrderMsg& order) const {
  const OrvTime now = GetClock().Now();
  for (const auto& o : m_orders) {
    if (o->Station == user && o->Sym == order.Sym && o->Side == order.Side &&
        now - TextToDateTime(o->OrderTime) < 30) {
      return true;
    }
  }
  return false;
}

// Cancels or replaces an order of the sender's station. What can be done is acknowledged first,
// then applied and published. What cannot is answered with the order as it stands and a reject
// reason, and nothing is changed.
void COrderServer::OnCancel(CServerSession& session, COrderMsg& order) {
  COrderUpdateItem* resting = nullptr;
  for (auto& o : m_orders) {
    // An id is compared only when the message carries one. Without these guards an empty ClOrdId
    // would match kept orders that have none either.
    const bool same = (order.RecordId > 0 && o->RecordId == order.RecordId) ||
                      (!order.ClOrdId.IsEmpty() && o->ClOrdId == order.ClOrdId);
    // The search runs to the end, so of several matches the one kept last is taken.
    if (same && o->Station == session.user) resting = o.get();
  }
  const bool open = resting && IsResting(*resting);
  const bool replace = order.IsReason(MsgReasons::Replace);
  // A change keeps what was filled: it must leave some quantity open.
  const bool changes = open && replace && order.Qty > resting->CumExecQty;
  // With 300 filled, a replace to 300 is refused, as nothing would be left open, and one to 500
  // leaves 200. A cancel is refused just when the order is missing or no longer rests.
  if (!open || (replace && !changes)) {
    // Nothing is left to cancel, or a change this server does not make: the answer is the
    // order as it stands, refused.
    COrderUpdateMsg refused = resting ? OrderUpdateOf(*resting) : COrderUpdateMsg();
    refused.GetDestFromSource(&order);
    // The fields that tell the sender which order is meant come from the request, since for an
    // unknown order the update starts out blank.
    refused.Station = session.user;
    refused.Acct = order.Acct;
    refused.ClOrdId = order.ClOrdId;
    refused.Sym = order.Sym;
    refused.Side = order.Side;
    // An order the server does not have is reported with a status that is not open.
    if (!resting) refused.Status = OrderStatus::Filled;
    refused.AddRejectReason(MsgRejectReasons::Unknown);
    session.Send(refused);
    return;
  }
  CAckMsg ack = AckOf(order, *resting, replace ? 'R' : 'C', DateTimeToText(GetClock().Now()));
  session.Send(ack);
  // The order's update time is the one the sender was told in the ack.
  resting->UpdateTime = ack.Time;
  if (!replace) {
    resting->Status = OrderStatus::Canceled;
    resting->LvsQty = 0;
    PublishOrder(*resting, &session);
    // The legs follow once the parent's own cancel has been published.
    EndSpreadLegs(*resting);
    return;
  }
  resting->Status = OrderStatus::Replaced;
  resting->Qty = order.Qty;
  // The new quantity is the order's total, not what is to be left: 500 with 200 filled leaves 300
  // open.
  resting->LvsQty = order.Qty - resting->CumExecQty;
  resting->LmtPrice = order.LmtPrice;
  resting->StpPrice = order.StpPrice;
  resting->PriceType = order.PriceType;
  resting->Tif = order.Tif;
  resting->Display = order.Display;
  resting->ExecInst = order.ExecInst;
  resting->GoodTilDate = order.GoodTilDate;
  static_cast<CAdvancedOrderFields&>(*resting) = order;
  // A changed order has to reach its stop price anew, even if the old stop had been reached.
  m_triggered.erase(resting->RecordId);
  PublishOrder(*resting, &session);
  // The new price may cross the quote already known, which would otherwise be noticed at the next
  // quote only.
  if (m_market) OnMarket(resting->Sym);
}

// Fills a resting order on demand, at its limit or at 100 without one. Returns false when no
// resting order has this id. There is no origin session, so the station's sessions are all told in
// one round.
bool COrderServer::FillOrder(int recordId) {
  for (auto& o : m_orders) {
    if (o->RecordId == recordId && IsResting(*o)) {
      if (IsSpreadParent(*o)) {
        // A spread's parent is not filled as an order by itself; FillSpread takes it with an empty
        // last argument.
        FillSpread(*o, nullptr, {});
      } else {
        Fill(*o, nullptr, LimitOr100(*o));
      }
      return true;
    }
  }
  return false;
}

// Sends the resting order's present state, with Ioi as its one reason, to its station. The order
// is not changed and no log line is kept. Returns false when no resting order has this id.
bool COrderServer::SendIoi(int recordId) {
  for (auto& o : m_orders) {
    if (o->RecordId == recordId && IsResting(*o)) {
      COrderUpdateMsg msg = OrderUpdateOf(*o);
      msg.ClearReason();
      msg.AddReason(MsgReasons::Ioi);
      Publish(msg, o->Station, nullptr);
      return true;
    }
  }
  return false;
}

// Lets orders rest until a quote server's market crosses them. m_market is set before the connect
// and stays set when that fails, because the watch goes on trying by itself; a false result
// therefore does not mean that orders fill at once again.
bool COrderServer::RestOnMarket(const CString& host, unsigned port) {
  m_market = std::make_unique<CMarketWatch>(m_loop, [this](const CString& sym) { OnMarket(sym); });
  return m_market->Connect(host, port);
}

// Decides whether the quote fills the order and at what price. It is not a mere test: a stop that
// is reached is remembered in m_triggered, even when the limit then keeps the order from filling.
// `price` is written on true only.
bool COrderServer::Crosses(COrderUpdateItem& order, const CMarketWatch::SQuote& quote,
                           double& price) {
  const bool buy = order.Side == 'B';
  // A buy trades against the ask, any other side against the bid. Zero is what SQuote holds before
  // a price has come, so it fills nothing.
  const double against = buy ? quote.ask : quote.bid;
  if (against <= 0) return false;
  // A stop waits for the market to reach its price; then it is a limit order, or one at the
  // market.
  if (order.StpPrice > 0 && !m_triggered.count(order.RecordId)) {
    // A buy stop waits for the market to rise, a sell stop for it to fall. A sell with its stop at
    // 50 is triggered by a bid of 49.90 and stays so when the bid goes back to 50.20.
    const bool reached = buy ? quote.ask >= order.StpPrice : quote.bid <= order.StpPrice;
    if (!reached) return false;
    m_triggered.insert(order.RecordId);
  }
  // The limit is the worst price accepted. A triggered sell with limit 49.95 does not fill at a
  // bid of 49.90 and waits for 49.95 or better.
  if (order.LmtPrice > 0 && (buy ? against > order.LmtPrice : against < order.LmtPrice)) {
    return false;
  }
  // The fill is at the market's price and not at the limit: a buy limited to 10.10 against an ask
  // of 10.05 fills at 10.05.
  price = against;
  return true;
}

// Tries the symbol's resting orders against its last quote. It runs on a quote from the watch as
// well as after a new or replaced order, so it opens a release scope of its own. m_market must be
// set.
void COrderServer::OnMarket(const CString& sym) {
  CDeferredRelease<CServerSession>::CScope scope(m_dropped);
  const CMarketWatch::SQuote* quote = m_market->Find(sym);
  const bool unquoted = m_market->IsUnquoted(sym);
  auto orders = m_ordersBySym.find(sym);
  // By index: a fill may keep orders of its own.
  for (std::size_t i = 0; orders != m_ordersBySym.end() && i < orders->second.size(); ++i) {
    // The list holds pointers, so the order stays where it is even when the list grows during a
    // fill; an iterator into the list would not survive that.
    COrderUpdateItem& o = *orders->second[i];
    // A spread's legs fill, rest or are rejected with it.
    if (!IsResting(o) || IsSpreadLeg(o) || IsSpreadParent(o)) continue;
    // The quote server has said that it does not quote the symbol, so waiting would have no end;
    // the order is rejected instead.
    if (unquoted) {
      RejectUnknownSymbol(o);
      continue;
    }
    double price = 0;
    // A null quote means that none has come yet. The order then goes on resting.
    if (quote && Crosses(o, *quote, price)) Fill(o, nullptr, price);
  }
  // Spreads come after the single orders and are called for with the same symbol, whatever
  // happened to those.
  OnSpreadMarket(sym);
}

// Ends an order for a symbol without quotes. It logs and publishes by itself, as PublishOrder adds
// no reject reason and would word this status as "Accepted".
void COrderServer::RejectUnknownSymbol(COrderUpdateItem& order) {
  order.Status = OrderStatus::Rejected;
  order.LvsQty = 0;
  order.UpdateTime = DateTimeToText(GetClock().Now());
  COrderUpdateMsg msg = OrderUpdateOf(order);
  msg.AddRejectReason(MsgRejectReasons::InvalidSym);
  msg.LogMsg.Format("Rejected %c %d %s: unknown symbol", order.Side, order.Qty,
                    order.Sym.GetString());
  KeepLogLine(order.Acct, order.UpdateTime, msg.LogMsg, order.Instrument, order.RecordId, 'O', 'N');
  Publish(msg, order.Station, nullptr);
}

// Fills the order's whole quantity at one price. The stations hear of the trade first, then of the
// filled order, then of the moved position. `origin` is tested again before each round, because
// the sends of the round before may have dropped it.
void COrderServer::Fill(COrderUpdateItem& stored, CServerSession* origin, double price) {
  const CString now = DateTimeToText(GetClock().Now());
  auto trade = std::make_unique<CTradeUpdateItem>();
  trade->Station = stored.Station;
  trade->Instrument = stored.Instrument;
  trade->Acct = stored.Acct;
  trade->SeqNo = stored.SeqNo;
  trade->ClOrdId = stored.ClOrdId;
  trade->ExchOrderId = stored.ExchOrderId;
  trade->RecordId = m_nextRecordId++;
  trade->ExchExecId.Format("E%08d", trade->RecordId);
  // Ties the trade to its order; its own record id comes from the same counter, so the two differ.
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
  // The message is filled from the trade while `trade` still owns it. The pointer is moved into
  // m_trades further down and is empty afterwards.
  static_cast<CTradeUpdateFields&>(fill) = *trade;
  fill.Instrument = trade->Instrument;
  // Futures fills go as futures trades, as futures orders go as futures order updates.
  if (fill.Instrument == 'F') fill.MsgType = MsgTypes::FuturesTradeUpdateMsg;
  fill.SubType = 'N';
  fill.LogMsg.Format("%s %d %s @ %.2f", stored.Side == 'B' ? "Bought" : "Sold", stored.Qty,
                     stored.Sym.GetString(), price);
  // The line is filed under the order's record id, so a log request for the order finds its fills
  // too.
  KeepLogLine(trade->Acct, now, fill.LogMsg, trade->Instrument, stored.RecordId, 'T', 'N');
  const CString user = stored.Station;
  Publish(fill, user, HasSession(origin) ? origin : nullptr);
  m_trades.push_back(std::move(trade));

  // Set before PublishOrder, which copies the order as it stands and picks its wording by the
  // status.
  stored.Status = OrderStatus::Filled;
  stored.LvsQty = 0;
  stored.CumExecQty = stored.Qty;
  stored.AvgExecPrice = price;
  stored.UpdateTime = now;
  PublishOrder(stored, origin);

  MovePosition(stored.Acct, stored.Sym, stored.Instrument, stored.Side == 'B', stored.Qty, price,
               user, origin);
}

// Books a trade on the account's position and publishes the result to the user's sessions. Fill
// and trades entered by hand both come this way. A position that does not exist yet starts empty.
void COrderServer::MovePosition(const CString& acct, const CString& sym, char instrument, bool buy,
                                int qty, double price, const CString& user,
                                CServerSession* origin) {
  CPositionItem* position = FindPosition(m_book.positions, acct, sym, instrument);
  if (!position) {
    CPositionItem added;
    added.Acct = acct;
    added.Sym = sym;
    added.Instrument = instrument;
    added.RecordId = m_nextRecordId++;
    m_book.positions.push_back(added);
    // The pointer is taken after the row is added, as adding may move the rows.
    position = &m_book.positions.back();
  }
  ApplyFill(*position, buy, qty, price);
  CPositionMsg moved;
  // The message carries the position's new totals, not the difference the trade made.
  static_cast<CPositionFields&>(moved) = *position;
  moved.Instrument = position->Instrument;
  Publish(moved, user, HasSession(origin) ? origin : nullptr);
}

namespace {

// A page of the requester's orders or trades of one instrument class, behind the record the
// request names: the order and the trade list are served alike.
template <class Request, class Reply, class Item>
void ServeListPage(CServerSession& session, CBaseMsg* received,
                   const std::vector<std::unique_ptr<Item>>& records,
                   void (Reply::*add)(std::unique_ptr<Item>)) {
  // Paging goes by record id and relies on the records being kept in rising id order. With ids 5,
  // 8 and 12 kept, a request behind 5 for one record gets 8, and the next one names 8 to get 12. A
  // reply goes out even when nothing is left.
  Request request(received);
  if (!request.OrvDecode()) return;
  Reply reply;
  reply.GetDestFromSource(&request);
  reply.Instrument = request.Instrument;
  reply.Station = session.user;
  reply.RqstType = request.RqstType;
  reply.RqstRecordId = request.RecordId;
  reply.RqstRecordCnt = request.RecordCnt;
  int count = 0;
  for (const auto& r : records) {
    if (count >= request.RecordCnt) break;
    // Records of other stations or instruments are passed over without using up the page.
    if (r->Station == session.user && r->Instrument == request.Instrument &&
        r->RecordId > request.RecordId) {
      (reply.*add)(std::make_unique<Item>(*r));
      ++count;
    }
  }
  session.Send(reply);
}

// Copies of a table's rows, as a reply carries them.
template <class Item>
void AppendCopies(const std::vector<Item>& rows, std::vector<std::unique_ptr<Item>>& items) {
  // A reply owns its rows, so each is copied and the book keeps its own.
  for (const Item& row : rows) items.push_back(std::make_unique<Item>(row));
}

}  // namespace

// Puts an order on the books as if it had been sent earlier: no ack, no update, and no try against
// the market. The record id passed in is overwritten; the new one is returned.
int COrderServer::AddDayOrder(COrderUpdateItem order, const CString& station) {
  order.Station = station;
  order.RecordId = m_nextRecordId++;
  return KeepOrder(std::make_unique<COrderUpdateItem>(std::move(order))).RecordId;
}

// Takes ownership in m_orders and files a bare pointer under the symbol for OnMarket. Orders live
// behind pointers, so the filed pointer and the returned reference stay good while the lists grow.
// Whoever removes an order from m_orders must take it out of m_ordersBySym as well.
COrderUpdateItem& COrderServer::KeepOrder(std::unique_ptr<COrderUpdateItem> order) {
  // The reference is taken before the pointer is moved away.
  COrderUpdateItem& kept = *order;
  m_orders.push_back(std::move(order));
  m_ordersBySym[kept.Sym].push_back(&kept);
  return kept;
}

void COrderServer::OnOrderList(CServerSession& session, CBaseMsg* received) {
  ServeListPage<COrderListRqstMsg>(session, received, m_orders,
                                   &COrderListRplyMsg::AddOrderUpdateItem);
}

void COrderServer::OnTradeList(CServerSession& session, CBaseMsg* received) {
  ServeListPage<CTradeListRqstMsg>(session, received, m_trades,
                                   &CTradeListRplyMsg::AddTradeUpdateItem);
}

namespace {

// The fields a trade's record, its update and its maintenance request share by name.
template <class To, class From>
void CopyTradeFields(To& to, const From& from) {
  // The record id and the flags are left out. A corrected trade must keep its own id, and the
  // flags go by different names, TradeFlags on the record and Flags on the request, so the callers
  // set them.
  to.Station = from.Station;
  to.Acct = from.Acct;
  to.SeqNo = from.SeqNo;
  to.Side = from.Side;
  to.Qty = from.Qty;
  to.Sym = from.Sym;
  to.ExecPrice = from.ExecPrice;
  to.LmtPrice = from.LmtPrice;
  to.PriceType = from.PriceType;
  to.Tif = from.Tif;
  to.Dest = from.Dest;
  to.Contra = from.Contra;
  to.OrderTime = from.OrderTime;
  to.TradeTime = from.TradeTime;
  to.BillNoBill = from.BillNoBill;
  to.ClearFlag = from.ClearFlag;
  to.EcnFee = from.EcnFee;
  to.CommName = from.CommName;
  to.CoverPos = from.CoverPos;
  to.CoverQty = from.CoverQty;
  to.Liquidity = from.Liquidity;
  to.NativeLiq = from.NativeLiq;
  to.Acronym = from.Acronym;
  to.LocateBroker = from.LocateBroker;
  to.Currency = from.Currency;
  to.SettCurrency = from.SettCurrency;
  to.SettCurrAmt = from.SettCurrAmt;
  to.Source = from.Source;
  to.Underlying = from.Underlying;
  to.Maturity = from.Maturity;
  to.StrikePrice = from.StrikePrice;
  to.OpenClose = from.OpenClose;
  to.PutCall = from.PutCall;
  to.CoverUncover = from.CoverUncover;
  to.Instrument = from.Instrument;
}

}  // namespace

// Keeps a trade without publishing it or moving a position; the caller does that where it is
// wanted. An id passed in is overwritten.
int COrderServer::AddDayTrade(CTradeUpdateItem trade) {
  trade.RecordId = m_nextRecordId++;
  m_trades.push_back(std::make_unique<CTradeUpdateItem>(std::move(trade)));
  return m_trades.back()->RecordId;
}

void COrderServer::OnTradeRecord(CServerSession& session, CBaseMsg* received) {
  CTradeRecordRqstMsg request(received);
  if (!request.OrvDecode()) return;
  for (const auto& trade : m_trades) {
    if (trade->RecordId != request.RecordId) continue;
    CTradeRecordRplyMsg reply;
    CopyTradeFields(reply, *trade);
    reply.RecordId = trade->RecordId;
    reply.TradeFlags = trade->TradeFlags;
    reply.GetDestFromSource(&request);
    session.Send(reply);
    return;
  }
  // An unknown record comes back as the request itself.
  request.GetDestFromSource(&request);
  session.Send(request);
}

// Adds ('A'), corrects ('C') or deletes ('D') a trade by hand. Another action, or an id that is
// not kept for 'C' and 'D', is refused. The reply goes to the sender, and an added or corrected
// trade is then published as it is kept.
void COrderServer::OnTradeMaint(CServerSession& session, CBaseMsg* received) {
  CTradeMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  m_tradeMaintMsgs.push_back(request);
  CTradeMaintRplyMsg reply;
  reply.Action = request.Action;
  reply.Acct = request.Acct;
  reply.SeqNo = request.SeqNo;
  reply.RecordId = request.RecordId;
  // This iterator serves the branches for 'C' and 'D'. Adding a trade may move the list, so it
  // must not be used after AddDayTrade.
  const auto found = std::find_if(m_trades.begin(), m_trades.end(), [&](const auto& trade) {
    return trade->RecordId == request.RecordId;
  });
  if (request.Action == 'A') {
    CTradeUpdateItem trade;
    CopyTradeFields(trade, request);
    trade.TradeFlags = request.Flags;
    trade.OrderRecordId = request.OrderRecordId;
    // The reply names the new trade's id, by which it is found again for publishing below.
    reply.RecordId = AddDayTrade(std::move(trade));
    // A booked trade moves its account's position as a fill does.
    const bool buy = request.Side == 'B' || request.Side == 'C' || request.Side == 'M';
    // Sides 'B', 'C' and 'M' move the position as a buy, the others as a sell.
    MovePosition(request.Acct, request.Sym, request.Instrument, buy, request.Qty, request.ExecPrice,
                 session.user, &session);
    // A fill entered by hand against a working order fills it as far as it goes.
    for (auto& o : m_orders) {
      // A trade entered without an order id fills no order. With one, the order must be the
      // sender's own and still resting.
      if (request.OrderRecordId <= 0 || o->RecordId != request.OrderRecordId ||
          o->Station != session.user || !IsResting(*o)) {
        continue;
      }
      o->CumExecQty += request.Qty;
      // Against 1000 open shares, a trade of 400 leaves 600 and the order partly filled; one of
      // 1200 leaves 0, not -200, and the order filled.
      o->LvsQty = std::max(0, o->LvsQty - request.Qty);
      o->Status = o->LvsQty == 0 ? OrderStatus::Filled : OrderStatus::PartiallyFilled;
      o->UpdateTime = DateTimeToText(GetClock().Now());
      PublishOrder(*o, &session);
    }
  } else if (found == m_trades.end() || (request.Action != 'C' && request.Action != 'D')) {
    reply.AddRejectReason(MsgRejectReasons::Unknown);
  } else if (request.Action == 'D') {
    // Published before the erase, which destroys the trade.
    PublishTrade(**found, 'D', session);
    m_trades.erase(found);
  } else {
    // The shared fields are overwritten as a group, so the request must bring the trade whole: a
    // field left blank in it becomes blank in the record.
    CopyTradeFields(**found, request);
    (*found)->TradeFlags = request.Flags;
  }
  reply.GetDestFromSource(&request);
  session.Send(reply);
  // The trade as it is kept now reaches the stations' monitors, as a fill's does.
  if (!reply.IsReject() && request.Action != 'D') {
    // Searched again, since an added trade was not in the list when the first search ran. It goes
    // out with action 'C', as a corrected one does.
    const auto kept = std::find_if(m_trades.begin(), m_trades.end(), [&](const auto& trade) {
      return trade->RecordId == reply.RecordId;
    });
    if (kept != m_trades.end()) PublishTrade(**kept, 'C', session);
  }
}

// Sends a trade to the user who changed it and, when that is somebody else, to the trade's own
// station. The test below keeps a session from getting it twice when both are the same.
void COrderServer::PublishTrade(const CTradeUpdateItem& trade, char action,
                                CServerSession& origin) {
  CTradeUpdateMsg msg;
  static_cast<CTradeUpdateFields&>(msg) = trade;
  msg.Instrument = trade.Instrument;
  if (msg.Instrument == 'F') msg.MsgType = MsgTypes::FuturesTradeUpdateMsg;
  msg.Action = action;
  // Every station that may see the account's trades: the one that booked it, and the trade's.
  Publish(msg, origin.user, &origin);
  if (!trade.Station.IsEmpty() && trade.Station != origin.user)
    Publish(msg, trade.Station, nullptr);
}

namespace {

// The fields an order's record, its update and its maintenance request share by name.
template <class To, class From>
void CopyOrderFields(To& to, const From& from) {
  // The record id is left out here as well, so an order changed by hand keeps its own.
  to.Acct = from.Acct;
  to.SeqNo = from.SeqNo;
  to.Station = from.Station;
  to.Side = from.Side;
  to.Sym = from.Sym;
  to.Dest = from.Dest;
  to.Qty = from.Qty;
  to.LvsQty = from.LvsQty;
  to.Display = from.Display;
  to.LmtPrice = from.LmtPrice;
  to.StpPrice = from.StpPrice;
  to.PriceType = from.PriceType;
  to.Tif = from.Tif;
  to.TifSeconds = from.TifSeconds;
  to.ExecInst = from.ExecInst;
  to.OrderTime = from.OrderTime;
  to.Status = from.Status;
  to.CommName = from.CommName;
}

}  // namespace

void COrderServer::OnOrderRecord(CServerSession& session, CBaseMsg* received) {
  COrderRecordRqstMsg request(received);
  if (!request.OrvDecode()) return;
  for (const auto& order : m_orders) {
    if (order->RecordId != request.RecordId) continue;
    COrderRecordRplyMsg reply;
    CopyOrderFields(reply, *order);
    reply.RecordId = order->RecordId;
    // Whether the order is open is judged by the quantity left and not by its status.
    reply.Open = order->LvsQty > 0;
    reply.Instrument = order->Instrument;
    // The first eight characters of the order time serve as the date.
    reply.OrderDate = order->OrderTime.Left(8);
    reply.GetDestFromSource(&request);
    session.Send(reply);
    return;
  }
  // An order that is not kept is answered with the request itself, as OnTradeRecord does for a
  // trade.
  request.GetDestFromSource(&request);
  session.Send(request);
}

// Changes a kept order by hand. Action 'C' is the one served; another action or an unknown id is
// refused. The sender's session gets the order's update before the reply.
void COrderServer::OnOrderMaint(CServerSession& session, CBaseMsg* received) {
  COrderMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  m_orderMaintMsgs.push_back(request);
  COrderMaintRplyMsg reply;
  reply.Action = request.Action;
  reply.Acct = request.Acct;
  reply.SeqNo = request.SeqNo;
  reply.RecordId = request.RecordId;
  const auto found = std::find_if(m_orders.begin(), m_orders.end(), [&](const auto& order) {
    return order->RecordId == request.RecordId;
  });
  if (found == m_orders.end() || request.Action != 'C') {
    reply.AddRejectReason(MsgRejectReasons::Unknown);
  } else {
    // The shared fields are taken as sent, status and open quantity among them, so the request
    // must carry the order whole.
    CopyOrderFields(**found, request);
    PublishOrder(**found, &session);
  }
  reply.GetDestFromSource(&request);
  session.Send(reply);
}

// Ties orders into a one-cancels-other group ('C') or dissolves one ('D'). The group is an OcoId
// on its orders, and 0 means no group.
void COrderServer::OnOcoMaint(CServerSession& session, CBaseMsg* received) {
  COcoMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  m_ocoMaintMsgs.push_back(request);
  COcoMaintRplyMsg reply;
  reply.Action = request.Action;
  // A group joins the station's working orders the request names; dissolving frees every
  // order of the group named by its first item.
  const int group =
      request.Action == 'C' ? m_nextOcoId++ : (request.Items.empty() ? 0 : request.Items[0]->OcoId);
  // The members are gathered before anything is changed, so a refused request leaves the orders as
  // they were.
  std::vector<COrderUpdateItem*> members;
  for (auto& o : m_orders) {
    if (o->Station != session.user) continue;
    // Without the test for a positive group, a request that names no item would gather the
    // station's ungrouped orders, whose OcoId is 0.
    if (request.Action == 'D' && group > 0 && o->OcoId == group) members.push_back(o.get());
    if (request.Action != 'C') continue;
    for (const auto& item : request.Items) {
      if (item->OrderRecordId == o->RecordId && IsResting(*o)) members.push_back(o.get());
    }
  }
  // A group needs two orders. If one of two named has filled meanwhile, no group is made; the
  // group number drawn for it is simply skipped.
  if (members.empty() || (request.Action == 'C' && members.size() < 2)) {
    reply.AddRejectReason(MsgRejectReasons::Unknown);
  } else {
    reply.OcoId = group;
    for (COrderUpdateItem* o : members) {
      o->OcoId = request.Action == 'C' ? group : 0;
      PublishOrder(*o, &session);
    }
  }
  reply.GetDestFromSource(&request);
  session.Send(reply);
}

// Records where an account's shares were located. A text in the reply means that the account is
// unknown; a request for a known account gets a reply without one, even if it has no position to
// mark.
void COrderServer::OnLocate(CServerSession& session, CBaseMsg* received) {
  CBulletMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  m_locateMsgs.push_back(request);
  CBulletMaintRplyMsg reply;
  reply.GetDestFromSource(&request);
  const bool known = std::any_of(m_book.accounts.begin(), m_book.accounts.end(),
                                 [&](const CAcctItem& a) { return a.Acct == request.Acct; });
  if (!known) {
    reply.Text.Format("Unknown account %s", request.Acct.GetString());
    session.Send(reply);
    return;
  }
  session.Send(reply);
  // The locate is noted on the account's position of instrument 'E'. Without one there is nothing
  // to mark or publish.
  CPositionItem* position = FindPosition(m_book.positions, request.Acct, request.Sym, 'E');
  if (!position) return;
  position->Locate = request.Locate;
  position->LocateBroker = request.LocateBroker;
  CPositionMsg located;
  static_cast<CPositionFields&>(located) = *position;
  located.Instrument = position->Instrument;
  Publish(located, session.user, &session);
}

void COrderServer::OnTradeAlloc(CServerSession& session, CBaseMsg* received) {
  CTradeAllocRqstMsg request(received);
  if (!request.OrvDecode()) return;
  m_tradeAllocMsgs.push_back(request);
  // A line for an account the firm does not have refuses the whole request, which comes back
  // with the reason; otherwise every line is booked as a trade of its account.
  for (const auto& line : request.Items) {
    // The accounts are checked in a pass of their own before any line is booked, so a bad last
    // line cannot leave the earlier ones booked.
    const bool known = std::any_of(m_book.accounts.begin(), m_book.accounts.end(),
                                   [&](const CAcctItem& a) { return a.Acct == line->Acct; });
    if (!known) {
      request.Text.Format("Unknown account %s", line->Acct.GetString());
      request.GetDestFromSource(&request);
      session.Send(request);
      return;
    }
  }
  // The lines share one trade time.
  const CString now = DateTimeToText(GetClock().Now());
  for (const auto& line : request.Items) {
    CTradeUpdateMsg trade;
    trade.Station = session.user;
    trade.Instrument = request.Instrument;
    trade.Acct = line->Acct;
    trade.Side = line->Side;
    trade.Qty = line->Qty;
    trade.Sym = line->Sym;
    trade.ExecPrice = line->ExecPrice;
    trade.Dest = line->Dest;
    trade.Currency = line->Currency;
    trade.CommName = line->CommName;
    trade.TradeFlags = line->Flags;
    trade.ClearFlag = request.NewClear;
    trade.TradeTime = now;
    // Each line is a trade of its own with its own id, though they come from one request.
    trade.RecordId = m_nextRecordId++;
    trade.SubType = 'N';
    m_trades.push_back(std::make_unique<CTradeUpdateItem>());
    // The kept trade is copied from the message before that is sent, so the list and the stations
    // have the same fields.
    static_cast<CTradeUpdateFields&>(*m_trades.back()) = trade;
    m_trades.back()->Instrument = trade.Instrument;
    // The published trades are the answer to a request that was taken; there is no other reply.
    Publish(trade, session.user, &session);
  }
}

void COrderServer::KeepLogLine(const CString& acct, const CString& time, const CString& text,
                               char instrument, int orderRecordId, char type, char subType) {
  CLogItem& line = m_log.emplace_back();
  line.Acct = acct;
  line.Time = time;
  line.LogMsg = text;
  line.Instrument = instrument;
  line.OrderRecordId = orderRecordId;
  // The line is already in the list, so the size is its number, counted from 1. The ids are thus
  // the lines' places, which OnLogList relies on when it walks back and forth.
  line.RecordId = static_cast<int>(m_log.size());
  line.Type = type;
  line.SubType = subType;
}

// Serves the log in two ways: the lines of one order or basket as a whole, or a page of the log
// before or after a given line.
void COrderServer::OnLogList(CServerSession& session, CBaseMsg* received) {
  CLogListRqstMsg request(received);
  if (!request.OrvDecode()) return;
  // When told to refuse, the server sends the request itself back, without any lines.
  if (m_refuseLogLists) {
    CLogListRqstMsg returned = request;
    returned.GetDestFromSource(&request);
    session.Send(returned);
    return;
  }
  CLogListRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Station = session.user;
  reply.Date = request.Date;
  reply.RqstType = request.RqstType;
  reply.RqstLogRecordId = request.LogRecordId;
  reply.RqstRecordCnt = request.RecordCnt;
  // Lines asked for by order or basket are sent together; RecordCnt does not limit them.
  if (request.OrderRecordId > 0 || request.BasketRecordId > 0) {
    for (const CLogItem& line : m_log) {
      const bool asked =
          (request.OrderRecordId > 0 && line.OrderRecordId == request.OrderRecordId) ||
          (request.BasketRecordId > 0 && line.BasketRecordId == request.BasketRecordId);
      if (asked) reply.AddLogItem(std::make_unique<CLogItem>(line));
    }
    session.Send(reply);
    return;
  }
  // The station's log: record ids are the log's order, '<' walks back from the start id.
  const bool backwards = request.RqstType == '<';
  const auto wanted = [&](const CLogItem& line) {
    return backwards ? line.RecordId < request.LogRecordId : line.RecordId > request.LogRecordId;
  };
  const auto add = [&](const CLogItem& line) {
    if (reply.GetLogItemCount() >= request.RecordCnt || !wanted(line)) return;
    reply.AddLogItem(std::make_unique<CLogItem>(line));
  };
  if (backwards) {
    // Walking from the end makes a limited page hold the lines nearest to the start id and not the
    // oldest ones.
    for (auto line = m_log.rbegin(); line != m_log.rend(); ++line) add(*line);
  } else {
    for (const CLogItem& line : m_log) add(line);
  }
  session.Send(reply);
}

// Keeps a mail without sending it to anyone; a later list request finds it. The id is its place in
// the list, counted from 1, and is returned.
int COrderServer::AddMail(CMailItem mail) {
  mail.RecordId = static_cast<int>(m_mail.size()) + 1;
  m_mail.push_back(std::move(mail));
  return m_mail.back().RecordId;
}

void COrderServer::OnMailList(CServerSession& session, CBaseMsg* received) {
  CMailListRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CMailListRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Station = session.user;
  reply.RqstType = request.RqstType;
  reply.RqstRecordCnt = request.RecordCnt;
  for (const CMailItem& mail : m_mail) {
    if (reply.GetMailItemCount() >= request.RecordCnt) break;
    // The ids rise with the list, so the last id of one page serves as the start of the next.
    if (mail.RecordId > request.RecordId) reply.AddMailItem(std::make_unique<CMailItem>(mail));
  }
  session.Send(reply);
}

// Keeps a sent mail and passes it on to those it is meant for. The sender's own sessions get it
// back with the time and id of origin the server has set.
void COrderServer::OnNewMail(CServerSession& session, CBaseMsg* received) {
  CNewMailMsg sent(received);
  if (!sent.OrvDecode()) return;
  CMailItem& kept = m_mail.emplace_back();
  kept.Text = sent.Text;
  kept.Time = DateTimeToText(GetClock().Now());
  kept.StationType = sent.StationType;
  // The kept mail names the first station alone, while the message sent out carries the whole
  // list.
  kept.Station = sent.Stations.empty() ? CString() : sent.Stations.front();
  // A sender that gives no origin is entered under its login name.
  kept.OriginPid = sent.OriginPid.IsEmpty() ? session.user : sent.OriginPid;
  kept.RecordId = static_cast<int>(m_mail.size());
  CMailMsg mail;
  mail.Text = kept.Text;
  mail.Time = kept.Time;
  mail.Station = kept.Station;
  mail.StationType = kept.StationType;
  mail.OriginPid = kept.OriginPid;
  mail.StationList = sent.Stations;
  // One station's mail reaches that station's sessions only, and the sender's, whose messenger
  // shows the conversation as the server keeps it.
  const bool toOne = sent.StationType == 'T';
  // With station type 'T' the mail goes to the named stations and the sender's user; with any
  // other type to every logged-in session. The receivers are listed first and checked before each
  // send, as in Publish.
  std::vector<CServerSession*> to;
  for (auto& [key, other] : m_clients) {
    if (!other->loggedIn) continue;
    if (!toOne || other->user == session.user ||
        std::find(sent.Stations.begin(), sent.Stations.end(), other->user) != sent.Stations.end()) {
      to.push_back(other.get());
    }
  }
  for (CServerSession* other : to) {
    if (HasSession(other)) other->Send(mail);
  }
}

int COrderServer::AddLogEntry(CLogItem entry) {
  // The entry's own id is overwritten, so that ids stay equal to places in the log, as in
  // KeepLogLine.
  entry.RecordId = static_cast<int>(m_log.size()) + 1;
  m_log.push_back(std::move(entry));
  return m_log.back().RecordId;
}

void COrderServer::OnAcctList(CServerSession& session, CBaseMsg* received) {
  CAcctRqstMsg request(received);
  if (!request.OrvDecode()) return;
  // A page starts after the account the request names; a short page ends the list, and the
  // closing request gets its final answer.
  CAcctRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Station = session.user;
  reply.LastAcct = request.LastAcct;
  reply.RecordCnt = kAcctPageSize;
  if (!request.Station.IsEmpty() && request.Station != session.user) {
    // A supervisor asks for another station's accounts: one answer holds them all.
    reply.Station = request.Station;
    // A station without an entry in m_stationAccts gets an empty answer, not the firm's accounts.
    const auto assigned = m_stationAccts.find(request.Station);
    for (const CAcctItem& acct : m_book.accounts) {
      if (assigned != m_stationAccts.end() &&
          std::ranges::find(assigned->second, acct.Acct) != assigned->second.end()) {
        reply.Accts.push_back(std::make_unique<CAcctItem>(acct));
      }
    }
    // One more than the answer holds, which makes it a short page and so the last: three accounts
    // are sent with a count of 4.
    reply.RecordCnt = static_cast<int>(reply.Accts.size()) + 1;
    session.Send(reply);
    return;
  }
  if (request.Flags & CAcctRqstMsg::kFlagClosing) {
    reply.Flags = CAcctRqstMsg::kFlagClosing;
  } else {
    bool started = request.LastAcct.IsEmpty();
    for (const CAcctItem& acct : m_book.accounts) {
      // The test for room comes before the test for the named account, so that account is not sent
      // twice. With A, B and C kept and A named, the page is B and C. A name that is not in the
      // book gives an empty page.
      if (started && reply.GetAcctCount() < kAcctPageSize) {
        reply.Accts.push_back(std::make_unique<CAcctItem>(acct));
      }
      if (acct.Acct == request.LastAcct) started = true;
    }
  }
  session.Send(reply);
}

void COrderServer::OnPositionList(CServerSession& session, CBaseMsg* received) {
  CPositionRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CPositionRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Station = session.user;
  reply.RqstType = request.RqstType;
  reply.RqstRecordId = request.RecordId;
  reply.RqstRecordCnt = request.RecordCnt;
  // m_positionPageSize can make the page shorter than was asked for, while the reply repeats the
  // count of the request.
  const int count = std::min(request.RecordCnt, m_positionPageSize);
  for (const CPositionItem& p : m_book.positions) {
    if (reply.GetPositionItemCount() >= count) break;
    if (p.RecordId > request.RecordId) reply.AddPositionItem(std::make_unique<CPositionItem>(p));
  }
  session.Send(reply);
}

// Answers the requests that want a table of the book copied into a reply. The cases differ in the
// table and in the fields that say whose it is; filling, addressing and sending are shared.
void COrderServer::OnTableRequest(CServerSession& session, CBaseMsg* received) {
  const CString user = session.user;
  // The reply with copies of the table's rows.
  auto answer = [&](auto& reply, const auto& rows, auto& items) {
    // `items` is the row list inside the `reply` passed with it, so it has to be filled before the
    // send.
    AppendCopies(rows, items);
    reply.GetDestFromSource(received);
    session.Send(reply);
  };
  switch (received->MsgType) {
    case MsgTypes::RiskListRqstMsg: {
      CRiskListRplyMsg reply;
      return answer(reply, m_book.riskItems, reply.RiskItems);
    }
    case MsgTypes::MarginTierRqstMsg: {
      CMarginTierRplyMsg reply;
      reply.Station = user;
      return answer(reply, m_book.marginTiers, reply.MarginTiers);
    }
    case MsgTypes::PropDestListRqstMsg: {
      // An empty station asks for the firm's list, and the reply says so.
      CPropDestListRqstMsg request(received);
      if (!request.OrvDecode()) return;
      CPropDestListRplyMsg reply;
      reply.Station = request.Station;
      return answer(reply, m_book.destinations, reply.PropDests);
    }
    case MsgTypes::RoutingRqstMsg: {
      CRoutingRqstMsg request(received);
      if (!request.OrvDecode()) return;
      CRoutingRplyMsg reply;
      reply.Acct = request.Acct;
      // Looking an account up this way enters an empty list for one without routes, which then
      // answers with no rows.
      return answer(reply, m_book.routes[request.Acct], reply.RoutingItems);
    }
    case MsgTypes::AcctAllocListRqstMsg: {
      CAcctAllocListRplyMsg reply;
      return answer(reply, m_book.allocations, reply.Items);
    }
    case MsgTypes::InterestRateRqstMsg: {
      CInterestRateRplyMsg reply;
      return answer(reply, m_book.interestRates, reply.Rates);
    }
    case MsgTypes::CommListRqstMsg: {
      CCommListRplyMsg reply;
      reply.Station = user;
      // The firm's schedules are the user's; another station has those assigned to it.
      CCommListRqstMsg request(received);
      // A request that cannot be decoded is answered like one without a station, with the firm's
      // schedules.
      if (!request.OrvDecode() || request.Station.IsEmpty() || request.Station == user) {
        return answer(reply, m_book.commissions, reply.CommItems);
      }
      reply.Station = request.Station;
      std::vector<CCommItem> schedules;
      // What is kept for another station are just the names of its schedules, so the rows made
      // here carry a name and nothing else.
      for (const CString& name : m_stationCommNames[request.Station]) {
        CCommItem schedule;
        schedule.CommName = name;
        schedules.push_back(schedule);
      }
      return answer(reply, schedules, reply.CommItems);
    }
    default:
      return;
  }
}

// Marks a station's row with its login. A station that is not logged in leaves the row as it was;
// with several logins, the one met last in the map gives the login time.
void COrderServer::FillStationLogin(CStationItem& item) const {
  for (const auto& [key, client] : m_clients) {
    if (!client->loggedIn || client->user != item.Station) continue;
    item.LoggedIn = true;
    item.LoginTime = client->loginTime;
    item.Brand = "Rudorar_ENG";
    item.CsHost = "127.0.0.1";
    item.CsIp = "127.0.0.1";
    item.CsPort = static_cast<int>(GetPort());
  }
}

// Has four answers, tried in this order: the stations another station oversees, the kept station
// records, the names known from the book and the logins when no records are kept, and the stations
// of one account when the request names it.
void COrderServer::OnStationList(CServerSession& session, CBaseMsg* received) {
  CStationListRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CStationListRplyMsg reply;
  reply.Acct = request.Acct;
  reply.Station = session.user;
  // Records go in the form the request's version reads (routing items whole from 502).
  reply.MsgVersion = request.MsgVersion;
  // This flag asks for the single station named in the request instead of a page.
  const bool oneRecord = (request.Flags & 0x2) != 0;
  if (request.Acct.IsEmpty() && !oneRecord && !request.Station.IsEmpty() &&
      request.Station != session.user) {
    // The stations another station oversees, a page at a time after the last one sent.
    reply.Station = request.Station;
    reply.Flags = request.Flags;
    // These names were sorted by OnStationMaint, which lets the last name sent mark the place.
    // With A, B and C and pages of two, the first answer is A and B, and a request after B gets C.
    for (const CString& name : m_entitledStations[request.Station]) {
      const auto kept = m_stationRecords.find(name);
      // A name without a kept record is skipped and takes no room on the page.
      if (kept == m_stationRecords.end() || name <= request.LastStation) continue;
      auto item = std::make_unique<CStationItem>();
      static_cast<CStationRecordFields&>(*item) = kept->second;
      reply.AddStationItem(std::move(item));
      if (reply.GetStationItemCount() == m_stationPageSize) break;
    }
    // The page size is sent, not the number of stations in it, so the receiver can tell a short
    // last page from a full one.
    reply.RecordCnt = m_stationPageSize;
    reply.GetDestFromSource(received);
    session.Send(reply);
    return;
  }
  if (request.Acct.IsEmpty() && !m_stationRecords.empty()) {
    reply.Flags = request.Flags;
    if (oneRecord) reply.Station = request.Station;
    for (const auto& [name, record] : m_stationRecords) {
      // For one record everything but that name is skipped; for a page, everything up to the last
      // name sent, which relies on the records coming in name order.
      if (oneRecord ? name != request.Station : name <= request.LastStation) continue;
      auto item = std::make_unique<CStationItem>();
      static_cast<CStationRecordFields&>(*item) = record;
      FillStationLogin(*item);
      if (oneRecord) {
        // The routing rows go with a single record and are left out of pages.
        for (const CRoutingItem& entry : m_stationRouting[name]) {
          item->RoutingItems.push_back(std::make_unique<CRoutingItem>(entry));
        }
      }
      reply.AddStationItem(std::move(item));
      if (!oneRecord && reply.GetStationItemCount() == m_stationPageSize) break;
    }
    reply.RecordCnt = oneRecord ? 1 : m_stationPageSize;
    reply.GetDestFromSource(received);
    session.Send(reply);
    return;
  }
  if (request.Acct.IsEmpty()) {
    // A set, because a station may be listed under several accounts and be logged in more than
    // once, yet is to appear once.
    std::set<CString> names;
    for (const auto& [acct, stations] : m_book.stations)
      names.insert(stations.begin(), stations.end());
    for (const auto& [key, client] : m_clients) {
      if (client->loggedIn) names.insert(client->user);
    }
    // One station's record is that station's alone, never a page of the list.
    if (oneRecord) {
      reply.Flags = request.Flags;
      reply.Station = request.Station;
      // The names shrink to the one asked for, or to none if it is unknown; the reply is sent in
      // either case.
      names =
          names.count(request.Station) ? std::set<CString>{request.Station} : std::set<CString>{};
    }
    for (const CString& name : names) {
      if (!oneRecord && name <= request.LastStation) continue;
      auto item = std::make_unique<CStationItem>();
      item->Station = name;
      item->StationType = 'T';
      FillStationLogin(*item);
      reply.AddStationItem(std::move(item));
    }
    // One page holds everyone: it is the last.
    reply.RecordCnt = oneRecord ? 1 : kStationPageSize;
    reply.GetDestFromSource(received);
    session.Send(reply);
    return;
  }
  if (const auto found = m_book.stations.find(request.Acct); found != m_book.stations.end()) {
    for (const CString& name : found->second) {
      auto item = std::make_unique<CStationItem>();
      item->Station = name;
      reply.AddStationItem(std::move(item));
    }
  }
  // Here the count is the exact number of stations; an unknown account gives 0.
  reply.RecordCnt = reply.GetStationItemCount();
  reply.GetDestFromSource(received);
  session.Send(reply);
}

// Serves the borrow lists: 'L' names them, 'I' looks a symbol up, 'C' saves one, 'D' deletes one
// and 'R' confirms a reload. Another action gets no reply.
void COrderServer::OnBorrowList(CServerSession& session, CBaseMsg* received) {
  CHtbMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CHtbMaintRplyMsg reply;
  reply.Action = request.Action;
  reply.Sym = request.Sym;
  // Searched without creating, so looking up or deleting on an unknown list does not bring it into
  // being. Saving does create the list.
  auto list = m_book.borrowLists.find(request.ListName);
  switch (request.Action) {
    case 'L':
      for (const auto& [name, symbols] : m_book.borrowLists) reply.ListNames.push_back(name);
      break;
    case 'I':
      if (list != m_book.borrowLists.end() && list->second.count(request.Sym)) {
        const SBook::SBorrowEntry& entry = list->second.at(request.Sym);
        reply.PosLmt = entry.posLmt;
        reply.LocateBroker = entry.locateBroker;
        reply.Text = request.Sym + " is on " + request.ListName + ".";
      } else {
        // A negative result marks the symbol as not found; the text alone would not tell a
        // program.
        reply.Result = -1;
        reply.Text = request.Sym + " is not on " + request.ListName + ".";
      }
      break;
    case 'C':
      m_book.borrowLists[request.ListName][request.Sym] = {request.PosLmt, request.LocateBroker};
      reply.PosLmt = request.PosLmt;
      reply.LocateBroker = request.LocateBroker;
      reply.Text = request.Sym + " saved on " + request.ListName + ".";
      break;
    case 'D':
      // The list stays when its last symbol goes, and is still named by 'L'.
      if (list != m_book.borrowLists.end()) list->second.erase(request.Sym);
      reply.Text = request.Sym + " deleted from " + request.ListName + ".";
      break;
    case 'R':
      // The lists live in memory, so there is nothing to read again and the answer is a text.
      reply.Text = request.ListName + " reloaded.";
      break;
    default:
      return;
  }
  reply.GetDestFromSource(received);
  session.Send(reply);
}

void COrderServer::OnStationChange(CServerSession& session, CBaseMsg* received) {
  CStationMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  // A supervisor's maintenance names no group of the station's own fields.
  if (request.UpdateFields == 0) {
    OnStationMaint(session, request);
    return;
  }
  // Of a station's own changes, just those of the profile fields are taken. The rest are dropped
  // without an answer.
  if (request.Action != 'C' || !(request.UpdateFields & 0x01)) return;
  // Every change is kept in order here, while m_profiles holds the latest one for each station,
  // which SendStationConfig reads.
  m_profileChanges.push_back(
      {request.Station, request.Name, request.Email, request.City, request.State, request.Country});
  m_profiles[request.Station] = m_profileChanges.back();
  // The station's configuration, changed, to every login of it.
  SendStationConfig(request.Station, nullptr, nullptr);
}

// Adds, changes or deletes a station's record for a supervisor. The reply goes to the sender, and
// a change that was taken is pushed to every logged-in session.
void COrderServer::OnStationMaint(CServerSession& session, CStationMaintRqstMsg& request) {
  m_stationActions.push_back(request.Action);
  m_lastStationLists = {
      request.CommNames, request.NoComm,           request.NoDest,    {}, request.Accts,
      request.NoAcct,    request.EntitledStations, request.NoStation, {}};
  for (const auto& item : request.RoutingItems) {
    if (item) m_lastStationLists.routing.push_back(*item);
  }
  // An empty list alone means that the request does not carry it. Together with its mark, here
  // NoComm, it empties the kept one. The accounts, routing and overseen stations below follow the
  // same rule with their own marks.
  if (request.NoComm || !request.CommNames.empty()) {
    m_stationCommNames[request.Station] = request.CommNames;
  }
  if (request.NoAcct || !request.Accts.empty()) m_stationAccts[request.Station] = request.Accts;
  if (request.NoDest || !m_lastStationLists.routing.empty()) {
    m_stationRouting[request.Station] = m_lastStationLists.routing;
  }
  if (request.NoStation || !request.EntitledStations.empty()) {
    std::vector<CString> overseen = request.EntitledStations;
    // OnStationList pages through these by name, which needs them sorted.
    std::ranges::sort(overseen);
    m_entitledStations[request.Station] = std::move(overseen);
  }
  for (const auto& server : request.LoginServers) {
    if (server) m_lastStationLists.loginServers.push_back(*server);
  }
  CStationMaintRplyMsg reply;
  reply.Action = request.Action;
  reply.Station = request.Station;
  reply.DestThreadId = request.SourceThreadId;
  const bool kept = m_stationRecords.count(request.Station) != 0;
  // Adding needs a name that is not kept yet; changing and deleting need one that is.
  const bool known = request.Action == 'A' ? !kept : kept;
  if (request.Station.IsEmpty() || !known ||
      (request.Action != 'A' && request.Action != 'C' && request.Action != 'D')) {
    // An add refused because the name exists is told so; other refusals say that the station is
    // unknown.
    reply.AddRejectReason(request.Action == 'A' && kept ? MsgRejectReasons::DupeStation
                                                        : MsgRejectReasons::UnknownPid);
    session.Send(reply);
    return;
  }
  if (request.Action == 'D') {
    m_stationRecords.erase(request.Station);
  } else {
    // Replaces the record as a whole. The record type takes just its own fields from the request.
    m_stationRecords[request.Station] = request;
  }
  session.Send(reply);
  // The update carries the request's fields as they are now kept.
  request.MsgType = MsgTypes::StationUpdateMsg;
  // The thread ids belong to the window that asked. The update goes to every session and so is
  // addressed to none.
  request.DestThreadId = 0;
  request.SourceThreadId = 0;
  Push(request);
}

// Sends a station its configuration. With a session it goes to that one alone, addressed as an
// answer when the login is given; without one it goes to all logins of the user. Until
// OnStationChange has kept a profile for the user, the fixed demo profile is sent.
void COrderServer::SendStationConfig(const CString& user, CServerSession* session,
                                     CBaseMsg* login) {
  CStationConfigMsg config;
  config.Station = user;
  const auto kept = m_profiles.find(user);
  const SProfileChange profile = kept != m_profiles.end()
                                     ? kept->second
                                     : SProfileChange{user,      "Demo Trader", "demo@example.com",
                                                      "Chicago", "IL",          "United States"};
  config.Name = profile.name;
  config.Email = profile.email;
  config.City = profile.city;
  config.State = profile.state;
  config.Country = profile.country;
  config.Features4 = m_stationFeatures4;
  config.Features = m_stationFeatures;
  config.Features2 = m_stationFeatures2;
  config.Features3 = m_stationFeatures3;
  config.RegionFlags = m_stationRegionFlags;
  if (session) {
    if (login) config.GetDestFromSource(login);
    session->Send(config);
  } else {
    Publish(config, user, nullptr);
  }
}

void COrderServer::OnRateTable(CServerSession& session, CBaseMsg* received) {
  CInterestRateMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  ++m_rateTablesReceived;
  // The table is replaced whole, so a request without rates empties it.
  m_book.interestRates.clear();
  for (const auto& item : request.Rates) {
    if (item) m_book.interestRates.push_back(*item);
  }
  CInterestRateMaintRplyMsg reply;
  reply.GetDestFromSource(received);
  session.Send(reply);
}

// Adds, changes or deletes a commission schedule by its name, and answers with the schedule as it
// is kept.
void COrderServer::OnCommissionChange(CServerSession& session, CBaseMsg* received) {
  CCommMaintRqstMsg request(received);
  if (!request.OrvDecode()) return;
  CCommMaintRplyMsg reply;
  reply.Action = request.Action;
  reply.CommName = request.CommName;
  auto& kept = m_book.commissions;
  auto found = std::find_if(kept.begin(), kept.end(), [&](const CCommItem& item) {
    return item.CommName == request.CommName;
  });
  CCommItem item;
  CopyCommFields(request, item);
  switch (request.Action) {
    case 'A':
    case 'C':
      // 'A' refuses a name that exists, while 'C' replaces it in place. A 'C' for an unknown name
      // adds the schedule.
      if (request.Action == 'A' && found != kept.end()) {
        reply.Result = -1;
        reply.Text = "Schedule " + request.CommName + " exists already.";
        break;
      }
      if (found != kept.end()) {
        *found = item;
      } else {
        kept.push_back(item);
      }
      CopyCommFields(item, reply);
      break;
    case 'D':
      // Deleting a name that is not kept changes nothing and is answered in the same way.
      if (found != kept.end()) kept.erase(found);
      break;
    default:
      return;
  }
  reply.GetDestFromSource(received);
  session.Send(reply);
}

COrderServer::SStationRights COrderServer::DemoStationRights() {
  SStationRights rights;
  // Maintenance windows and cancels from the activity and locate monitors, good-till-cancel,
  // flagged stops, the ladder, allocations, trailing stops, sweeps, buy to cover, options,
  // back-office groups and give-ups, repeated hot keys, options on the ticket; the account
  // settings with their risk limits and margin tiers.
  rights.features = 0x8 | 0x20 | 0x40 | 0x100 | 0x1000 | 0x4000 | 0x10000 | 0x20000 | 0x80000 |
                    0x100000 | 0x400000 | 0x1000000 | 0x2000000 | 0x40000000;
  // Named destinations and swipe lists, exercise, locates, the supervisor's logs, currencies,
  // the locate monitor; the account list's commands, maximum loss and the traders' firms.
  rights.features2 = 0x1 | 0x4 | 0x10 | 0x40 | 0x200 | 0x1000 | 0x8000 | 0x10000 | 0x80000;
  // Setting the traders' routing, the accounts' fees, markets abroad, complex options, on-close
  // orders, one-cancels-other.
  rights.features3 = 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x40000 | 0x80000;
  // Openings in the position summary, the ladder display, opening orders, changes.
  rights.features4 = 0x4 | 0x01000000 | 0x20000000 | 0x40000000;
  return rights;
}

void COrderServer::SetStationRights(const SStationRights& rights) {
  // The rights are sent with the configurations that follow; a station logged in already is not
  // told by this call.
  m_stationFeatures = rights.features;
  m_stationFeatures2 = rights.features2;
  m_stationFeatures3 = rights.features3;
  m_stationFeatures4 = rights.features4;
}

void COrderServer::ServeDemo() {
  // The book is completed on the side and then handed over in one piece, so that it is not served
  // half filled.
  SBook book = DemoBook();
  book.destinations.push_back(DemoAlgoDestination());
  book.destinations.push_back(DemoOptionsDestination());
  AddDemoFutures(book);
  SetBook(std::move(book));
  SetStationRights(DemoStationRights());
  ServeDemoFirm();
}

CPropDestItem COrderServer::DemoAlgoDestination() {
  CPropDestItem algo;
  algo.Dest = "ALGOS";
  algo.Instrument = 'E';
  algo.Type = 'A';
  algo.RealDest = "ALPHA";
  algo.Description = "Algorithms (demo)";
  algo.DestType = "BROKER";
  return algo;
}

CPropDestItem COrderServer::DemoOptionsDestination() {
  CPropDestItem exchange;
  exchange.Dest = "CBOE";
  exchange.Instrument = 'O';
  exchange.RealDest = "CBOE";
  exchange.Description = "Options exchange (demo)";
  exchange.DestType = "EXCH";
  return exchange;
}

void COrderServer::AddDemoFutures(SBook& book) {
  CPropDestItem exchange;
  exchange.Dest = "CME";
  exchange.Instrument = 'F';
  exchange.RealDest = "CME";
  exchange.Description = "Futures exchange (demo)";
  exchange.DestType = "EXCH";
  book.destinations.push_back(exchange);
  CRiskItem risk;
  // The limits are for the futures account that DemoBook creates, and for the product the quote
  // server knows as its futures root.
  risk.Acct = "DEMOF";
  risk.Product = CQuoteServer::kFuturesRoot;
  risk.Type = 'F';
  risk.QtyLmt = 100;
  risk.PosLmt = 1000;
  risk.DollarLmt = 100000000;
  // Negative (and 0 open orders): no limit of that kind.
  risk.DayMulti = risk.NightMulti = -1;
  risk.PositionCostLmt = -1;
  book.riskItems.push_back(risk);
}

COrderServer::SBook COrderServer::DemoBook() {
  SBook book;
  const struct {
    const char* acct;
    char instrument;
  } accounts[] = {{"DEMO1", 'E'}, {"DEMO2", 'E'}, {"DEMOF", 'F'}};
  for (const auto& a : accounts) {
    CAcctItem acct;
    acct.Acct = a.acct;
    acct.Instrument = a.instrument;
    acct.Description = CString("Demo account ") + a.acct;
    acct.BaseCurrency = "USD";
    book.accounts.push_back(acct);
  }
  const struct {
    const char* acct;
    const char* sym;
    int opening;
    double close;
  } positions[] = {{"DEMO1", "IBM", 500, 140.25},
                   {"DEMO1", "MSFT", -200, 410.10},
                   {"DEMO2", "AAPL", 1000, 190.5}};
  // Raised before use, so the three positions get the ids 1001, 1002 and 1003.
  int recordId = 1000;
  for (const auto& p : positions) {
    CPositionItem item;
    item.Acct = p.acct;
    item.Sym = p.sym;
    item.Instrument = 'E';
    item.OpeningPosition = p.opening;
    item.DayOpeningPos = p.opening;
    item.ClosePrice = p.close;
    // A long position's cost is money paid out: negative.
    item.PositionCost = -p.opening * p.close;
    // The cost above follows the sign that ApplyFill reckons with: 500 long at 140.25 cost -70125,
    // 200 short at 410.10 cost 82020.
    item.RecordId = ++recordId;
    book.positions.push_back(item);
  }
  for (const char* acct : {"DEMO1", "DEMO2"}) {
    CRiskItem risk;
    risk.Acct = acct;
    risk.Product = "*";
    risk.Type = 'E';
    // Above the station's soft limit (10,000 shares by default), so that a trader who answers
    // its question with Yes has an order the account allows.
    risk.QtyLmt = 25000;
    risk.PosLmt = 100000;
    risk.DollarLmt = 10000000;
    // Negative (and 0 open orders): no limit of that kind.
    risk.DayMulti = risk.NightMulti = -1;
    risk.PositionCostLmt = -1;
    book.riskItems.push_back(risk);
    // One tier for each side, as the two sides have different values.
    for (char side : {'B', 'S'}) {
      CMarginTierItem tier;
      tier.Acct = acct;
      tier.Instrument = 'E';
      tier.Side = side;
      tier.FloorPrice = 5;
      tier.Type1 = 'P';
      tier.Value1 = side == 'B' ? 25 : 30;
      book.marginTiers.push_back(tier);
    }
  }
  // TRADER1 is listed under both accounts, so the lists made from these names have to drop the
  // repeat.
  book.stations["DEMO1"] = {"TRADER1", "TRADER2"};
  book.stations["DEMO2"] = {"TRADER1"};
  for (const char* dest : {"ARCA", "NSDQ", "NYSE"}) {
    CPropDestItem item;
    item.Dest = dest;
    item.Instrument = 'E';
    item.RealDest = dest;
    item.Description = CString(dest) + " (demo)";
    item.DestType = "ECN";
    book.destinations.push_back(item);
  }
  CRoutingItem bullet;
  bullet.Dest = "ARCA";
  bullet.Giveup = "<BRT>";
  book.routes["DEMO1"].push_back(bullet);
  const struct {
    const char* month;
    double rate;
  } rates[] = {{"202601", 0.0425}, {"202607", 0.0410}, {"202701", 0.0395}};
  for (const auto& r : rates) {
    CInterestRateItem item;
    item.Date = r.month;
    item.Rate = r.rate;
    book.interestRates.push_back(item);
  }
  CCommItem perShare;
  perShare.CommName = "DEMO";
  perShare.Description = "Demo schedule";
  perShare.CommGroupId = "RETAIL";
  perShare.Rate = 0.005;
  perShare.Unit = 'C';
  perShare.Min = 1;
  book.commissions.push_back(perShare);
  // The item is used twice, as the list takes a copy each time. The two rows split the parent
  // DEMO1 60 to 40 between DEMO1 and DEMO2, which adds up to 100.
  CAcctAllocItem half;
  half.Parent = "DEMO1";
  half.Child = "DEMO1";
  half.Rate = 60;
  book.allocations.push_back(half);
  half.Child = "DEMO2";
  half.Rate = 40;
  book.allocations.push_back(half);
  book.borrowLists["HTB-MAIN"]["GME"] = {500, "GSCO"};
  book.borrowLists["HTB-MAIN"]["AMC"] = {1000, "MSCO"};
  // A list without symbols is still there: it is named among the lists, and a lookup on it finds
  // nothing.
  book.borrowLists["ETB-DAILY"] = {};
  return book;
}

// Takes a new password from a session that is logged in already and answers with a login message.
// Refused or taken, the session stays logged in.
void COrderServer::OnPasswordChange(CServerSession& session, CLoginMsg& login) {
  CLoginMsg reply;
  reply.GetDestFromSource(&login);
  reply.Pid = login.Pid;
  reply.LoginFlags = 0x40;
  // Three characters are refused, four are taken; a refusal leaves the old password in force.
  if (login.Password.GetLength() < 4) {
    reply.AddRejectReason(MsgRejectReasons::InvalidPassword);
    reply.Text1 = "The new password is too short";
  } else {
    // Held in memory, so it is what later logins are compared with until this server ends.
    m_password = login.Password;
    reply.Password = login.Password;
  }
  session.Send(reply);
}

void COrderServer::OnLogin(CServerSession& session, CBaseMsg* received) {
  CLoginMsg login(received);
  if (!login.OrvDecode()) return;
  ++m_loginCount;
  // The login is counted but gets no answer, and m_lastLoginFlags keeps its former value.
  if (m_ignoreLogins) return;
  m_lastLoginFlags = login.LoginFlags;
  // A new password from a session already in: the password change.
  if (session.loggedIn && (login.LoginFlags & 0x44) == 0x44 && login.Pid == session.user) {
    // Both bits of 0x44 have to be set, so 0x40 alone is no password change. This comes before the
    // ordinary check because the message holds the new password, which would not match the present
    // one.
    OnPasswordChange(session, login);
    return;
  }
  CLoginMsg reply;
  reply.GetDestFromSource(&login);
  reply.Pid = login.Pid;
  // Refused so that the station asks the user again, rather than setting this server aside.
  if (login.Pid != m_user || !SameSecret(login.Password, m_password)) {
    // The reason tells a wrong name from a wrong password; the text shown is the same for both.
    reply.AddRejectReason(login.Pid != m_user ? MsgRejectReasons::UnknownPid
                                              : MsgRejectReasons::InvalidPassword);
    reply.Text1 = "Invalid user name or password";
    session.Send(reply);
    return;
  }
  // With login servers set, a correct login is answered with their list. The session stays logged
  // out here, so its later requests are not served.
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
  // The prior trading day and the settlement day are reckoned in calendar days, one back and two
  // ahead.
  reply.PriorTradingDate = DateToText(now - 24L * 3600);
  reply.SettlementDate = DateToText(now + 2L * 24 * 3600);
  reply.MarketOpenTime = "093000";
  reply.MarketCloseTime = "160000";
  reply.StationType = m_stationType;
  reply.AllowAcctMaint = m_allowAcctMaint;
  reply.Flags |= m_loginReplyFlags;
  reply.LocalHostName = session.Connection().GetPeerIp();
  reply.LocalIp = session.Connection().GetPeerIp();
  reply.LocalPort = session.Connection().GetPeerPort();
  // A failed send may have dropped the session, so nothing more is done with it. loggedIn is set
  // after the reply has gone out, so no published news can reach the station ahead of it.
  if (!session.Send(reply)) return;
  session.loggedIn = true;
  session.user = login.Pid;
  session.loginTime = DateTimeToText(GetClock().Now());
  CIdentifyMsg identify;
  identify.Pid = "OrderServer";
  identify.ProcessType = ProcessTypes::ConnectServer;
  identify.GetDestFromSource(&login);
  if (!session.Send(identify)) return;
  // The configuration comes last and can use the session's login, which stands by now.
  SendStationConfig(login.Pid, &session, &login);
}

// Adds, changes, renames or deletes an account. The request is judged first and answered, then the
// book is changed, and last an update with the account and its changed rows goes to every
// logged-in session.
void COrderServer::OnAcctMaint(CServerSession& session, CBaseMsg* received) {
  CAcctMaintRqstMsg change(received);
  if (!change.OrvDecode()) return;
  CAcctMaintRplyMsg reply;
  reply.GetDestFromSource(&change);
  reply.Action = change.Action;
  reply.Acct = change.Acct;
  const auto find = [&](const CString& name) {
    return std::find_if(m_book.accounts.begin(), m_book.accounts.end(),
                        [&](const CAcctItem& a) { return a.Acct == name; });
  };
  // A change names the account it was when it renames it.
  const CString key =
      change.Action == 'C' && !change.OldAcct.IsEmpty() ? change.OldAcct : change.Acct;
  // Looks up the account under the name it has now, not the one a rename is to give it.
  auto account = find(key);
  const bool known = account != m_book.accounts.end();
  // A rename must not land on another account. Changing A to B is refused when B exists; a change
  // that keeps the name is not a clash with itself.
  const bool taken = change.Acct != key && find(change.Acct) != m_book.accounts.end();
  bool accepted = false;
  switch (change.Action) {
    case 'A':
      accepted = !known && !change.Acct.IsEmpty();
      break;
    case 'C':
      accepted = known && !change.Acct.IsEmpty() && !taken;
      break;
    case 'D':
      accepted = known;
      break;
    default:
      break;
  }
  if (!accepted) {
    reply.AddRejectReason(MsgRejectReasons::InvalidAcct);
    session.Send(reply);
    return;
  }
  session.Send(reply);
  CAcctMaintRqstMsg update;
  update.MsgType = MsgTypes::AcctUpdateMsg;
  update.Action = change.Action;
  update.OriginPid = change.OriginPid;
  switch (change.Action) {
    case 'A': {
      CAcctItem added;
      static_cast<CAcctFields&>(added) = change;
      added.Instrument = change.Instrument;
      m_book.accounts.push_back(added);
      // Adding may move the accounts, so the iterator is taken anew; the steps below need it to
      // point at the new row.
      account = std::prev(m_book.accounts.end());
      break;
    }
    case 'C':
      ApplyAcctChange(change, *account);
      // Tells the stations the former name, under which they still hold the account.
      update.OldAcct = key;
      break;
    default:
      // Copied into the update before the erase destroys the row. The method returns here, as the
      // steps below need an account that is still there.
      static_cast<CAcctFields&>(update) = *account;
      update.Instrument = account->Instrument;
      m_book.accounts.erase(account);
      Push(update);
      return;
  }
  // The account's tiers and risk rows follow the request when it carries them (or marks an
  // emptied list), and every station hears them with the account.
  const CString& name = account->Acct;
  if (!change.MarginTiers.empty()) {
    // The old rows are found under the former name, and the new ones are written under the present
    // one, so a rename does not leave them behind. An empty tier list leaves the tiers as they
    // are.
    std::erase_if(m_book.marginTiers, [&](const CMarginTierItem& t) { return t.Acct == key; });
    for (const auto& tier : change.MarginTiers) {
      m_book.marginTiers.push_back(*tier);
      m_book.marginTiers.back().Acct = name;
      update.MarginTiers.push_back(std::make_unique<CMarginTierItem>(m_book.marginTiers.back()));
    }
  }
  // Here an emptied list can be told from one not sent: NoRisk clears the rows, while without it
  // an empty list changes nothing.
  if (!change.RiskItems.empty() || change.NoRisk) {
    std::erase_if(m_book.riskItems, [&](const CRiskItem& r) { return r.Acct == key; });
    for (const auto& risk : change.RiskItems) {
      m_book.riskItems.push_back(*risk);
      m_book.riskItems.back().Acct = name;
      update.RiskItems.push_back(std::make_unique<CRiskItem>(m_book.riskItems.back()));
    }
    update.NoRisk = change.NoRisk;
  }
  if (!change.RoutingItems.empty() || change.NoRouting) {
    std::vector<CRoutingItem>& routes = m_book.routes[name];
    routes.clear();
    for (const auto& route : change.RoutingItems) routes.push_back(*route);
    // After a rename the routes stand under the new name, and the former entry goes.
    if (name != key) m_book.routes.erase(key);
  }
  // Every station that holds the account hears of it.
  static_cast<CAcctFields&>(update) = *account;
  // The update is completed from the book after the change, so the stations get the account as it
  // is now kept.
  update.Instrument = account->Instrument;
  Push(update);
}

void COrderServer::ApplyAcctChange(const CAcctMaintRqstMsg& change, CAcctItem& account) {
  // The fields the change names, as the station's request sets them; without any, the whole
  // account as sent, its flag words through the request's masks.
  constexpr int kStatus = 0x2;
  constexpr int kLossLimit = 0x4;
  constexpr int kExcess = 0x10;
  // Zero names no field, which means the whole account.
  if (change.UpdateFields == 0) {
    // The flags from before are needed for the masks below, and the next line overwrites them.
    const CAcctItem was = account;
    static_cast<CAcctFields&>(account) = change;
    account.Instrument = change.Instrument;
    // Takes the bits the mask covers from the request and leaves the others. With old 1100, sent
    // 0011 and mask 0110 in binary, the result is 1010.
    const auto masked = [](int old, int sent, int mask) { return (old & ~mask) | (sent & mask); };
    account.Flags = masked(was.Flags, change.Flags, change.FlagsMask);
    account.Flags2 = masked(was.Flags2, change.Flags2, change.Flags2Mask);
    account.Flags3 = masked(was.Flags3, change.Flags3, change.Flags3Mask);
    account.Flags4 = masked(was.Flags4, change.Flags4, change.Flags4Mask);
    return;
  }
  // The named groups are tested one by one, so a request may carry several. Status and loss limit
  // each bring Flags3 whole, without a mask.
  if (change.UpdateFields & kStatus) {
    account.AcctStatus = change.AcctStatus;
    account.Flags3 = change.Flags3;
  }
  if (change.UpdateFields & kLossLimit) {
    account.Flags3 = change.Flags3;
    account.MaxLoss = change.MaxLoss;
    account.MaxLossPct = change.MaxLossPct;
  }
  if (change.UpdateFields & kExcess) account.MaintExcess = change.MaintExcess;
}

void COrderServer::AddAccount(const CAcctItem& account) {
  // An account of the book that is added again is replaced where it is.
  auto kept = std::find_if(m_book.accounts.begin(), m_book.accounts.end(),
                           [&](const CAcctItem& a) { return a.Acct == account.Acct; });
  // Replacing in place keeps the accounts in order, by which OnAcctList pages through them.
  if (kept != m_book.accounts.end()) {
    *kept = account;
  } else {
    m_book.accounts.push_back(account);
  }
  CAcctMaintRqstMsg update;
  static_cast<CAcctFields&>(update) = account;
  update.MsgType = MsgTypes::AcctUpdateMsg;
  // The stations are told 'A' in both cases, also when the account was there before.
  update.Action = 'A';
  Push(update);
}

// Removes an account and tells every logged-in session. An account that is not in the book changes
// nothing and sends nothing.
void COrderServer::DeleteAccount(const CString& acct) {
  auto account = std::find_if(m_book.accounts.begin(), m_book.accounts.end(),
                              [&](const CAcctItem& a) { return a.Acct == acct; });
  if (account == m_book.accounts.end()) return;
  CAcctMaintRqstMsg update;
  // Copied before the erase, since the update is sent after the row has gone.
  static_cast<CAcctFields&>(update) = *account;
  update.MsgType = MsgTypes::AcctUpdateMsg;
  update.Action = 'D';
  m_book.accounts.erase(account);
  Push(update);
}
