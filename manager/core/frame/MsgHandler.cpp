// The dispatch of received messages: the two handler tables, their relay rules and the default
// path. The handlers themselves live beside this file by topic.

#include "manager/core/frame/MsgHandler.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/session/Global.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

// A table marks the types that have a row; a row without a handler takes the default path.
struct CMsgHandler::SPathTable {
  // Indexed by message type. A null entry sends the type down the default path in RunHandler.
  CMsgHandler::Table handlers{};
  // Tells a Distributed row from no row at all, since both leave the handler null; Dispatch needs
  // the difference for answers meant for the main frame.
  std::array<bool, MsgTypesNs::kHighest + 1> listed{};
  std::array<bool, MsgTypesNs::kHighest + 1> handledWhenAddressed{};
};

namespace {

using SPathTable = CMsgHandler::SPathTable;

struct SRow {
  MsgTypes type;
  CMsgHandler::Handler handler;
};

// The handler of a type takes exactly the class the factory makes of that type.
template <MsgTypes Type, auto Fn>
void Call(CMsgHandler& handler, CBaseMsg& msg, const SSender& from) {
  (handler.*Fn)(static_cast<ReceivedClass<Type>&>(msg), from);
}

// Builds a row whose handler is a plain function with the signature the rows share: Call casts the
// message to the type's class and invokes the member. The cast is unchecked at run time and relies
// on the factory making that class; the assertions catch a handler with the wrong parameter while
// compiling.
template <MsgTypes Type, auto Fn>
constexpr SRow Row() {
  static_assert(kHasReceivedClass<Type>, "a handled type has a class");
  static_assert(
      std::is_invocable_v<decltype(Fn), CMsgHandler&, ReceivedClass<Type>&, const SSender&>,
      "the handler takes the type's class");
  return {Type, &Call<Type, Fn>};
}

// A type the path takes and drops: no handler runs and nobody is given it.
void Ignore(CMsgHandler&, CBaseMsg&, const SSender&) {}

template <MsgTypes Type>
constexpr SRow Ignored() {
  // A real function rather than null, so RunHandler counts the message as handled and skips
  // distribution; null would send it to the subscribers.
  return {Type, &Ignore};
}

// The default path named in the table, where a Part asks for it explicitly.
template <MsgTypes Type>
constexpr SRow Distributed() {
  return {Type, nullptr};
}

using M = CMsgHandler;
using T = MsgTypes;

// The order of the rows has no effect. One handler may stand in several rows, as OnOrderUpdate
// does for five types; its parameter must then accept each of those classes.
constexpr SRow kMainRows[] = {
    Row<T::LoginMsg, &M::OnLoginReply>(),
    Row<T::RegisterMsg, &M::OnRegister>(),
    Row<T::LogoutMsg, &M::OnLogout>(),
    Row<T::IdentifyMsg, &M::OnIdentify>(),
    Row<T::OrderMsg, &M::OnOrder>(),
    Row<T::QuoteRqstMsg, &M::ForwardLocalRequest>(),
    Row<T::OrderUpdateMsg, &M::OnOrderUpdate>(),
    Row<T::TradeUpdateMsg, &M::OnTradeUpdate>(),
    Row<T::OrderListRplyMsg, &M::OnOrderListReply>(),
    Row<T::TradeListRplyMsg, &M::OnTradeListReply>(),
    Row<T::LogMsg, &M::OnLog>(),
    Ignored<T::LogListRplyMsg>(),
    Row<T::StationListRplyMsg, &M::OnStationListReply>(),
    Row<T::GeneralMsg, &M::OnLocalGeneralMsg>(),
    Row<T::AckMsg, &M::OnAck>(),
    Row<T::PositionMsg, &M::OnPosition>(),
    Row<T::PositionRqstMsg, &M::OnPositionRequest>(),
    Row<T::PositionRplyMsg, &M::OnPositionReply>(),
    Row<T::StationUpdateMsg, &M::OnStationUpdate>(),
    Row<T::AcctRqstMsg, &M::OnAcctRequest>(),
    Row<T::AcctRplyMsg, &M::OnAcctReply>(),
    Row<T::StationConfigMsg, &M::OnStationConfig>(),
    Row<T::OrderIdMsg, &M::OnOrderId>(),
    Row<T::AcctUpdateMsg, &M::OnAcctUpdate>(),
    Row<T::ChartRqstMsg, &M::OnChartRequest>(),
    Row<T::MailMsg, &M::OnMail>(),
    Row<T::NewMailMsg, &M::OnNewMail>(),
    Row<T::EpListRplyMsg, &M::OnEpListReply>(),
    Row<T::EpUpdateMsg, &M::OnEpUpdate>(),
    Row<T::EpMaintRplyMsg, &M::OnEpMaintReply>(),
    Row<T::MdxListRqst2Msg, &M::OnMdxListRequest>(),
    Row<T::PropDestListRplyMsg, &M::OnPropDestListReply>(),
    Row<T::HtbMaintRplyMsg, &M::OnHtbMaintReply>(),
    Row<T::BulletOrderUpdateMsg, &M::OnOrderUpdate>(),
    Row<T::OrderQueryRplyMsg, &M::OnOrderQueryReply>(),
    Row<T::TradeQueryRplyMsg, &M::OnTradeQueryReply>(),
    Row<T::AcctAllocListRplyMsg, &M::OnAcctAllocListReply>(),
    Row<T::FuturesOrderUpdateMsg, &M::OnOrderUpdate>(),
    Row<T::FuturesTradeUpdateMsg, &M::OnTradeUpdate>(),
    Row<T::CommListRplyMsg, &M::OnCommListReply>(),
    Row<T::CommMaintRplyMsg, &M::OnCommMaintReply>(),
    Row<T::FuturesSymListRqstMsg, &M::OnFuturesSymListRequest>(),
    Row<T::RiskListRplyMsg, &M::OnRiskListReply>(),
    Row<T::GeneralEventMsg, &M::OnGeneralEvent>(),
    Row<T::OptionsOrderUpdateMsg, &M::OnOrderUpdate>(),
    Row<T::OptionsTradeUpdateMsg, &M::OnTradeUpdate>(),
    Row<T::ForexOrderUpdateMsg, &M::OnOrderUpdate>(),
    Row<T::ForexTradeUpdateMsg, &M::OnTradeUpdate>(),
    Row<T::InterestRateRplyMsg, &M::OnInterestRateReply>(),
    Row<T::InterestRateMaintRplyMsg, &M::OnInterestRateMaintReply>(),
    Row<T::BasketOrderMsg, &M::OnBasketOrder>(),
    Row<T::BasketUpdateMsg, &M::OnBasketUpdate>(),
    Row<T::ConnectInfoMsg, &M::OnConnectInfo>(),
    Row<T::MarginTierRplyMsg, &M::OnMarginTierReply>(),
    Row<T::LeveragedEtfMsg, &M::OnLeveragedEtf>(),
    Row<T::RiskUpdateMsg, &M::OnRiskUpdate>(),
};

// RegisterMsg, LogoutMsg, IdentifyMsg, GeneralMsg and ConnectInfoMsg have rows in both tables with
// the same handlers, which can tell the two paths apart by the sender's Queued flag.
constexpr SRow kQueuedRows[] = {
    Row<T::RegisterMsg, &M::OnRegister>(),
    Row<T::LogoutMsg, &M::OnLogout>(),
    Row<T::IdentifyMsg, &M::OnIdentify>(),
    Row<T::StatusMsg, &M::OnStatus>(),
    Row<T::QuoteMsg, &M::OnQuoteMsg>(),
    Row<T::QuoteRplyMsg, &M::OnQuoteReply>(),
    Row<T::QuoteStatusMsg, &M::OnQuoteStatus>(),
    Row<T::GeneralMsg, &M::OnLocalGeneralMsg>(),
    Row<T::BookUpdateMsg, &M::OnBookUpdate>(),
    Row<T::BookRplyMsg, &M::OnBookReply>(),
    Row<T::ChartRplyMsg, &M::OnChartReply>(),
    Distributed<T::NewsHeadlineMsg>(),
    Row<T::Alert2Msg, &M::OnAlert>(),
    Row<T::MdxListRply2Msg, &M::OnMdxListReply>(),
    Distributed<T::TopTenMsg>(),
    Row<T::SymLookupRplyMsg, &M::OnSymLookupReply>(),
    Row<T::FuturesSymListRplyMsg, &M::OnFuturesSymListReply>(),
    Row<T::ConnectInfoMsg, &M::OnConnectInfo>(),
    Row<T::NasdaqMdxListRplyMsg, &M::OnMdxListReply>(),
    Row<T::NasdaqAlertMsg, &M::OnAlert>(),
    Row<T::BovespaMdxListRplyMsg, &M::OnMdxListReply>(),
    Row<T::BovespaAlertMsg, &M::OnAlert>(),
    Row<T::BookSnapUpdateMsg, &M::OnBookSnapUpdate>(),
    Row<T::Quote2Msg, &M::OnQuote2>(),
    Row<T::ScannerMsg, &M::OnScanner>(),
    Row<T::TmxMdxListRplyMsg, &M::OnMdxListReply>(),
    Row<T::TmxAlertMsg, &M::OnAlert>(),
    Row<T::ArcaMdxListRplyMsg, &M::OnMdxListReply>(),
    Row<T::ArcaAlertMsg, &M::OnAlert>(),
};

// Addressed messages of these types still go to their handlers; every other addressed message
// is relayed to its addressee.
constexpr MsgTypes kMainHandledWhenAddressed[] = {
    T::LoginMsg,          T::LogoutMsg,          T::IdentifyMsg,
    T::OrderMsg,          T::StationListRplyMsg, T::AckMsg,
    T::OrderQueryRplyMsg, T::TradeQueryRplyMsg,  T::BasketOrderMsg,
};
// The replies that feed the cache first and relay from their handlers.
constexpr MsgTypes kQueuedHandledWhenAddressed[] = {
    T::LogoutMsg,         T::IdentifyMsg,        T::QuoteRplyMsg,         T::BookRplyMsg,
    T::ChartRplyMsg,      T::MdxListRply2Msg,    T::NasdaqMdxListRplyMsg, T::BovespaMdxListRplyMsg,
    T::TmxMdxListRplyMsg, T::ArcaMdxListRplyMsg,
};

// Spreads the short lists into arrays for direct lookup by type. A type without a row keeps a null
// handler and listed false. If a type had two rows, the later one would win without a message.
template <std::size_t N, std::size_t K>
constexpr SPathTable MakePathTable(const SRow (&rows)[N], const MsgTypes (&addressed)[K]) {
  SPathTable table;
  for (const SRow& row : rows) {
    table.handlers[static_cast<std::size_t>(row.type)] = row.handler;
    table.listed[static_cast<std::size_t>(row.type)] = true;
  }
  for (MsgTypes type : addressed) table.handledWhenAddressed[static_cast<std::size_t>(type)] = true;
  return table;
}

// Both tables are computed at compile time, so a row whose type lies past kHighest stops the build
// instead of writing outside an array.
constexpr SPathTable kMainTable = MakePathTable(kMainRows, kMainHandledWhenAddressed);
constexpr SPathTable kQueuedTable = MakePathTable(kQueuedRows, kQueuedHandledWhenAddressed);

bool InRange(MsgTypes type) { return type >= 0 && type <= MsgTypesNs::kHighest; }

// Asks whether the type has a row, not whether a handler is set: it is true for TopTenMsg on the
// queue, whose handler is null.
bool HasHandler(const SPathTable& table, MsgTypes type) {
  return InRange(type) && table.listed[static_cast<std::size_t>(type)];
}

// A type outside the range counts as relayed, so an addressed message of an unknown type is still
// passed on to its addressee.
bool IsRelayed(const SPathTable& table, MsgTypes type) {
  return !InRange(type) || !table.handledWhenAddressed[static_cast<std::size_t>(type)];
}

// Owns the typed message the factory made, unless it is the generic one itself.
class CTypedMsg {
 public:
  CTypedMsg(CGlobal& global, CBaseMsg* generic)
      : m_msg(global.CreateMsgFromBase(generic, &m_decoded)),
        m_owned(m_msg != generic ? m_msg : nullptr) {}
  CBaseMsg& get() const { return *m_msg; }
  bool decoded() const { return m_decoded; }

 private:
  // The order of these members matters: m_decoded is set to true before the factory call that
  // receives its address, and m_msg exists before m_owned is derived from it.
  bool m_decoded = true;
  CBaseMsg* m_msg;
  std::unique_ptr<CBaseMsg> m_owned;
};

}  // namespace

// Gives the socket on the main path, the thread on the queue, and null for a queued message
// without its connection. The pointer's type is lost here, so a receiver has to know which of the
// two it was given.
void* SSender::Connection() const {
  if (Socket) return Socket;
  return Thread;
}

CMsgHandler::CMsgHandler(CGlobal& global) : m_global(global) {}

bool CMsgHandler::HasMainHandler(MsgTypes type) { return HasHandler(kMainTable, type); }
bool CMsgHandler::HasQueuedHandler(MsgTypes type) { return HasHandler(kQueuedTable, type); }
bool CMsgHandler::IsRelayedOnMain(MsgTypes type) { return IsRelayed(kMainTable, type); }
bool CMsgHandler::IsRelayedOnQueue(MsgTypes type) { return IsRelayed(kQueuedTable, type); }

bool CMsgHandler::IsEntitled(int marketCode) const {
  return m_global.HasMarketPermission(marketCode);
}

// Puts the per-connection flags back to their starting state, so that what an earlier main
// connection achieved does not count for the new one.
void CMsgHandler::OnMainConnectionOpened() {
  m_accountsNotRequested = true;
  m_stationConfigReceived = false;
}

void CMsgHandler::DispatchMain(CBaseMsg* generic, CDataSocket* connection) {
  if (!generic || !connection) return;
  SSender from;
  from.Socket = connection;
  if (connection == m_global.GetMainConnection()) {
    from.Kind = SenderKind::OrderServer;
  } else if (m_global.IsLocalClient(connection)) {
    from.Kind = SenderKind::LocalProgram;
  } else {
    // Neither the main connection nor a local program: the message is noted and dropped before any
    // decoding.
    Note(Route::UnknownSender, generic->MsgType, false);
    return;
  }
  Dispatch(generic, from, kMainTable);
}

// Unlike DispatchMain it turns no sender away: a connection that is neither a bridge nor a quote
// connection goes on with the Kind that SSender starts with.
void CMsgHandler::DispatchQueued(CBaseMsg* generic, CSocketThread* connection) {
  if (!generic) return;
  SSender from;
  from.Thread = connection;
  from.Queued = true;
  // Without the null test, a message whose connection is gone could match a bridge getter that
  // returns null and pass for a bridge's.
  if (connection && (connection == m_global.GetEsignalConnection() ||
                     connection == m_global.GetSungardConnection())) {
    from.Kind = SenderKind::FeedBridge;
  } else if (!connection || m_global.IsQuoteConnection(connection)) {
    // What a quote connection queued before it was removed still arrives, without it.
    from.Kind = SenderKind::QuoteServer;
  }
  Dispatch(generic, from, kQueuedTable);
}

void CMsgHandler::Dispatch(CBaseMsg* generic, const SSender& from, const SPathTable& table) {
  // A typed message made by the factory is deleted when this call ends, so a handler must not keep
  // a reference to it.
  CTypedMsg typed(m_global, generic);
  if (!typed.decoded()) {
    Note(Route::Undecodable, generic->MsgType, from.Queued);
    if (from.Connection()) m_global.OnUndecodableMsg(generic->MsgType, from.Connection());
    return;
  }
  CBaseMsg& msg = typed.get();
  // A DestThreadId of 0 means no addressee. On the queue an addressed QuoteRplyMsg goes straight
  // to its handler, while an addressed NewsHeadlineMsg is relayed. The relay is the left operand
  // of the test below, so it happens even for a type without a row; swapping the operands would
  // lose it.
  if (msg.DestThreadId != 0 && IsRelayed(table, msg.MsgType)) {
    // An answer to the station's own request is the main frame's: its handler takes it.
    if (m_global.RelayToLocalClient(&msg).mainFrame && HasHandler(table, msg.MsgType)) {
      RunHandler(table.handlers, msg, from);
      return;
    }
    Note(Route::Relayed, msg.MsgType, from.Queued);
    return;
  }
  RunHandler(table.handlers, msg, from);
}

void CMsgHandler::RunHandler(const Table& table, CBaseMsg& msg, const SSender& from) {
  const MsgTypes type = msg.MsgType;
  if (InRange(type)) {
    // A null entry falls through to the default path, as a type out of range does.
    if (const Handler handler = table[static_cast<std::size_t>(type)]) {
      Note(Route::Handled, type, from.Queued);
      handler(*this, msg, from);
      return;
    }
  }
  Note(Route::DefaultPath, type, from.Queued);
  // Called before the message is distributed, and only on this path: a message that went to a
  // handler gets neither call from here.
  m_global.OnMsgDispatched(&msg, from.Connection());
  Distribute(msg, from.Connection());
}

void CMsgHandler::Distribute(CBaseMsg& msg, void* context) {
  m_global.DistributeToSubscribers(&msg, context);
}

// Falls back on the source when no addressee is set, and writes it into the message itself: with
// destination 0 and source 7 the message leaves with destination 7, while a destination of 5 is
// kept. With both at 0 nothing is sent.
void CMsgHandler::DeliverToRequester(CBaseMsg& msg) {
  if (msg.DestThreadId == 0) msg.DestThreadId = msg.SourceThreadId;
  if (msg.DestThreadId == 0) return;
  m_global.RelayToLocalClient(&msg);
}
