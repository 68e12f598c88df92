// The two dispatch tables: every type of each table reaches its handler, an addressed message
// is relayed to its addressee unless its type feeds the cache first, every other type takes the
// default path; general-message actions by the kind of their sender; frames that do not decode.

#include <array>
#include <set>
#include <string>
#include <utility>

#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "msglib/ReceivedMsgClass.h"
#include "msglib/ReceivedMsgFactory.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/EpMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "socketlib/SocketThread.h"
#include "utility/EnumNames.h"

namespace {

using T = MsgTypes;
using Route = CMsgHandler::Route;

// The tables as the station's design lists them.
const std::set<int> kMainTypes = {
    T::LoginMsg,
    T::RegisterMsg,
    T::LogoutMsg,
    T::IdentifyMsg,
    T::OrderMsg,
    T::QuoteRqstMsg,
    T::OrderUpdateMsg,
    T::TradeUpdateMsg,
    T::OrderListRplyMsg,
    T::TradeListRplyMsg,
    T::LogMsg,
    T::LogListRplyMsg,
    T::StationListRplyMsg,
    T::GeneralMsg,
    T::AckMsg,
    T::PositionMsg,
    T::PositionRqstMsg,
    T::PositionRplyMsg,
    T::StationUpdateMsg,
    T::AcctRqstMsg,
    T::AcctRplyMsg,
    T::StationConfigMsg,
    T::OrderIdMsg,
    T::AcctUpdateMsg,
    T::ChartRqstMsg,
    T::MailMsg,
    T::NewMailMsg,
    T::EpListRplyMsg,
    T::EpUpdateMsg,
    T::EpMaintRplyMsg,
    T::MdxListRqst2Msg,
    T::PropDestListRplyMsg,
    T::HtbMaintRplyMsg,
    T::BulletOrderUpdateMsg,
    T::OrderQueryRplyMsg,
    T::TradeQueryRplyMsg,
    T::AcctAllocListRplyMsg,
    T::FuturesOrderUpdateMsg,
    T::FuturesTradeUpdateMsg,
    T::CommListRplyMsg,
    T::CommMaintRplyMsg,
    T::FuturesSymListRqstMsg,
    T::RiskListRplyMsg,
    T::GeneralEventMsg,
    T::OptionsOrderUpdateMsg,
    T::OptionsTradeUpdateMsg,
    T::ForexOrderUpdateMsg,
    T::ForexTradeUpdateMsg,
    T::InterestRateRplyMsg,
    T::InterestRateMaintRplyMsg,
    T::BasketOrderMsg,
    T::BasketUpdateMsg,
    T::ConnectInfoMsg,
    T::MarginTierRplyMsg,
    T::LeveragedEtfMsg,
    T::RiskUpdateMsg,
};
// The table for what arrives from the quote connections. Register, logout, identify, general and
// connect-info messages stand in both tables. Being listed is what HasQueuedHandler answers for,
// and it does not promise the Handled route: the two types in the next set are listed and still
// distributed.
const std::set<int> kQueuedTypes = {
    T::RegisterMsg,        T::LogoutMsg,
    T::IdentifyMsg,        T::QuoteMsg,
    T::QuoteRplyMsg,       T::QuoteStatusMsg,
    T::GeneralMsg,         T::BookUpdateMsg,
    T::BookRplyMsg,        T::ChartRplyMsg,
    T::NewsHeadlineMsg,    T::Alert2Msg,
    T::MdxListRply2Msg,    T::TopTenMsg,
    T::SymLookupRplyMsg,   T::FuturesSymListRplyMsg,
    T::ConnectInfoMsg,     T::NasdaqMdxListRplyMsg,
    T::NasdaqAlertMsg,     T::BovespaMdxListRplyMsg,
    T::BovespaAlertMsg,    T::BookSnapUpdateMsg,
    T::Quote2Msg,          T::ScannerMsg,
    T::TmxMdxListRplyMsg,  T::TmxAlertMsg,
    T::ArcaMdxListRplyMsg, T::ArcaAlertMsg,
    T::StatusMsg,
};
// Listed, but explicitly the default path.
const std::set<int> kQueuedDistributed = {T::NewsHeadlineMsg, T::TopTenMsg};
// Each of these is in kMainTypes too. Their handler runs even when the message names a window or
// program as its addressee, while an addressed message of the table's other types is relayed and
// reported as such. A type moved in or out of the handler's own rule has to be moved here as well.
const std::set<int> kMainHandledWhenAddressed = {
    T::LoginMsg,          T::LogoutMsg,          T::IdentifyMsg,
    T::OrderMsg,          T::StationListRplyMsg, T::AckMsg,
    T::OrderQueryRplyMsg, T::TradeQueryRplyMsg,  T::BasketOrderMsg,
};
// The same rule for the queued table. A general message or a status message is not among them, so
// an addressed one goes to its addressee.
const std::set<int> kQueuedHandledWhenAddressed = {
    T::LogoutMsg,         T::IdentifyMsg,        T::QuoteRplyMsg,         T::BookRplyMsg,
    T::ChartRplyMsg,      T::MdxListRply2Msg,    T::NasdaqMdxListRplyMsg, T::BovespaMdxListRplyMsg,
    T::TmxMdxListRplyMsg, T::ArcaMdxListRplyMsg,
};

// A received frame of `Type`: its class's default message, or the bare routing part.
template <MsgTypes Type>
std::string FrameOf(int destination) {
  // The branch is chosen at compile time, so a type without a received class never has
  // ReceivedClass named for it, which would not compile. The destination goes unused in this first
  // branch, and the routing test therefore skips the addressed check for these two types.
  if constexpr (Type == T::Quote2Msg || Type == T::ScannerMsg) {
    // These travel as "2" frames only.
    ReceivedClass<Type> msg;
    msg.Object = "ABC@b";
    BYTE frame[300];
    const int length = msg.OrvEncode2(frame, sizeof frame);
    // The length is passed on because the frame is bytes, not text: without it the string would
    // end at the first zero byte.
    return std::string(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length));
  } else if constexpr (kHasReceivedClass<Type>) {
    ReceivedClass<Type> msg;
    // Set explicitly so that the frame carries the type asked for, even where one class serves
    // several types.
    msg.MsgType = Type;
    msg.DestThreadId = destination;
    CString out;
    // A class that will not encode its default message falls through to the bare routing part
    // below, so the function still returns a frame for the type.
    if (msg.OrvEncode(out)) return out.Str();
  }
  // Carries only the type and the destination. A plain CBaseMsg is closed by a second step,
  // OrvFinalEncode, whereas the classes above give a whole frame from OrvEncode alone.
  CBaseMsg msg(Type);
  msg.DestThreadId = destination;
  CString out;
  msg.OrvEncode(out);
  msg.OrvFinalEncode(out);
  return out.Str();
}

using FrameMaker = std::string (*)(int destination);

// Bridges run-time numbers and template arguments: entry i of the array is FrameOf for type i, so
// a loop over plain integers can reach the class belonging to each type.
template <std::size_t... Types>
constexpr std::array<FrameMaker, sizeof...(Types)> FrameMakers(std::index_sequence<Types...>) {
  return {&FrameOf<static_cast<MsgTypes>(Types)>...};
}

// The + 1 is needed because an index sequence of N ends at N - 1; without it kHighest itself would
// have no entry.
constexpr auto kFrameMakers = FrameMakers(std::make_index_sequence<MsgTypesNs::kHighest + 1>());

// Gives the message as the dispatcher receives it: a frame read into the base class and not yet
// made into its own class. The type indexes the array unchecked, so it must lie between 0 and
// kHighest. A frame that cannot be read is reported with its type, and the message is returned all
// the same.
std::unique_ptr<CBaseMsg> Generic(int type, int destination) {
  const std::string frame = kFrameMakers[static_cast<std::size_t>(type)](destination);
  auto msg = std::make_unique<CBaseMsg>();
  EXPECT_TRUE(msg->OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) << type;
  return msg;
}

}  // namespace

// Records the route that the handler reports for each message. This LogIn hides the one of the
// base class and sets the observer only after the start-up is done, so the start-up's own messages
// do not appear in routes. A test that reads routes or calls RouteOf has to log in through it.
class MsgDispatch : public LoggedInSession {
 protected:
  void LogIn() {
    LoggedInSession::LogIn();
    Handler().SetRouteObserver([this](Route route, MsgTypes type, bool) {
      routes.emplace_back(route, static_cast<int>(type));
    });
  }
  CMsgHandler& Handler() { return MainFrame().GetMsgHandler(); }
  // The route of one message of `type`.
  Route RouteOf(int type, bool queued, int destination, CDataSocket* program) {
    // Emptied first, so that what is found after the dispatch belongs to this message alone.
    routes.clear();
    std::unique_ptr<CBaseMsg> msg = Generic(type, destination);
    if (queued) {
      // Takes the first quote connection as the sender, so one must still be open. The program
      // argument plays no part on this path.
      Handler().DispatchQueued(msg.get(), m_global->GetQuoteConnections().front().get());
    } else {
      Handler().DispatchMain(msg.get(), program);
    }
    // A dispatch reports one route, neither none nor two: a message that was both relayed and
    // handled by mistake would show up here if both were reported.
    EXPECT_EQ(routes.size(), 1u) << type;
    // With nothing reported the answer is a route that no caller expects, so the caller's own
    // check fails as well instead of reading an empty vector.
    return routes.empty() ? Route::UnknownSender : routes.front().first;
  }

  std::vector<std::pair<Route, int>> routes;
};

TEST_F(MsgDispatch, EveryTypeReachesItsHandlerItsAddresseeOrItsSubscribersOnBothPaths) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4242);
  CRecordingFrame window;
  const int addressee = window.GetWireId();
  // The leaving messages go last: they take their sender's connection with them.
  std::vector<int> types;
  // Walks the numbers and not the names, so a number that stands in neither table is checked too,
  // and must take the default path.
  for (int type = 0; type <= MsgTypesNs::kHighest; ++type) {
    if (type != T::LogoutMsg) types.push_back(type);
  }
  types.push_back(T::LogoutMsg);
  // Kept: an identification of the default message renames the program's connection.
  CDataSocket* const sender = program.StationSide();
  ASSERT_NE(sender, nullptr);
  // The main pass runs first and its logout takes the program's connection away. The queued pass
  // can still follow, because RouteOf sends from the quote connection there and leaves the
  // program's pointer alone.
  for (bool queued : {false, true}) {
    const std::set<int>& listed = queued ? kQueuedTypes : kMainTypes;
    const std::set<int>& addressedHandled =
        queued ? kQueuedHandledWhenAddressed : kMainHandledWhenAddressed;
    for (int type : types) {
      SCOPED_TRACE(std::string(queued ? "queued " : "main ") + ToString(static_cast<T>(type)));
      // A ping and the "2"-frame-only types carry no routing part: nobody can address them.
      if (type != T::PingMsg && type != T::Quote2Msg && type != T::ScannerMsg) {
        // An addressed message is its addressee's, unless its type feeds the cache first.
        const std::size_t replies = window.replies.size();
        // An addressee gets the message as a reply, during the dispatch itself, so the count can
        // be compared right after the call.
        const Route addressed = RouteOf(type, queued, addressee, sender);
        if (addressedHandled.count(type)) {
          EXPECT_EQ(addressed, Route::Handled);
        } else {
          EXPECT_EQ(addressed, Route::Relayed);
          EXPECT_EQ(window.replies.size(), replies + 1);
        }
      }
      // The addressed logout has already been handled and has taken its sender along, so there is
      // nobody left to send an unaddressed one. As the type is last in the list, leaving the loop
      // skips nothing else.
      if (type == T::LogoutMsg) break;
      const Route route = RouteOf(type, queued, 0, sender);
      // Destination 0 addresses nobody, so only the table decides. A news headline on the queued
      // path shows the exception: it is listed, yet DefaultPath is expected.
      const bool handled = listed.count(type) && !(queued && kQueuedDistributed.count(type));
      EXPECT_EQ(route, handled ? Route::Handled : Route::DefaultPath);
      // Compared with the table itself and not with `handled`: for that same headline the lookup
      // must say true although its route is the default path.
      EXPECT_EQ(queued ? CMsgHandler::HasQueuedHandler(static_cast<T>(type))
                       : CMsgHandler::HasMainHandler(static_cast<T>(type)),
                listed.count(type) != 0);
    }
  }
  // The last logouts took both connections: the local program's and the quote server's.
  EXPECT_FALSE(m_global->IsLocalClient(sender));
  EXPECT_TRUE(m_global->GetQuoteConnections().empty());
}

TEST_F(MsgDispatch, TheDefaultPathReachesLocalProgramsThenWindowsRegisteredForObjectAndType) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4243);
  CRecordingFrame window;
  // Programs and windows are kept in two registries, one by connection and one by window. The path
  // has to look in both, under the same object and type.
  m_global->Cache.OldRegistration.AddRegistration("-NEWS-", T::NewsHeadlineMsg,
                                                  program.StationSide());
  m_global->Cache.RegTable.Register("-NEWS-", T::NewsHeadlineMsg, &window);
  CNewsHeadlineMsg headline;
  headline.Object = "-NEWS-";
  CString frame;
  ASSERT_TRUE(headline.OrvEncode(frame));
  // The same frame goes once through each dispatcher, which is why the window and the program are
  // each expected to have two headlines afterwards.
  for (bool queued : {false, true}) {
    CBaseMsg generic;
    ASSERT_TRUE(generic.OrvReadFrame(frame.GetString(), frame.GetLength()));
    if (queued) {
      Handler().DispatchQueued(&generic, m_global->GetQuoteConnections().front().get());
    } else {
      Handler().DispatchMain(&generic, m_global->GetMainConnection());
    }
  }
  EXPECT_EQ(window.updates, (std::vector<int>{T::NewsHeadlineMsg, T::NewsHeadlineMsg}));
  // The window was called within the dispatch, but the program hears over its socket, so the loop
  // has to run before its messages can be counted.
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(T::NewsHeadlineMsg) == 2; }));
  // Nobody hears of a message without an object; a type without a class goes as it came.
  m_global->Cache.RegTable.Register("", T::EtfUtpListMsg, &window);
  m_global->Cache.RegTable.Register("ETF", T::EtfUtpListMsg, &window);
  for (const char* object : {"", "ETF"}) {
    CBaseMsg bare(T::EtfUtpListMsg);
    bare.Object = object;
    CString out;
    ASSERT_TRUE(bare.OrvEncode(out) && bare.OrvFinalEncode(out));
    CBaseMsg generic;
    ASSERT_TRUE(generic.OrvReadFrame(out.GetString(), out.GetLength()));
    Handler().DispatchMain(&generic, m_global->GetMainConnection());
  }
  // The two headlines from before and one more: of the last two messages only the one with the
  // object "ETF" reached the window.
  EXPECT_EQ(window.updates,
            (std::vector<int>{T::NewsHeadlineMsg, T::NewsHeadlineMsg, T::EtfUtpListMsg}));
}

TEST_F(MsgDispatch, GeneralActionsAreRefusedToSendersThatMayNotAskForThem) {
  // Only the server closes the station or picks its buying power; the chart and data-exchange
  // programs open windows, link, query and cancel as the server may.
  const int serverOnly[] = {1, 90002, 90003};
  // The order server itself is refused these, so it does not simply hold every right that a
  // program has.
  const int programsOnly[] = {28, 29, 30, 70, 72, 74};
  const int serverOrPrograms[] = {6,  9,  10, 11, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 33,
                                  34, 35, 36, 37, 38, 39, 42, 44, 45, 46, 47, 48, 50, 51, 56, 57,
                                  58, 59, 60, 61, 62, 63, 64, 66, 67, 68, 69, 71, 73, 75, 76};
  const int quoteSide[] = {90001};
  const int serverOrQuoteSide[] = {90000, 90015, 90016};
  const int unknown[] = {0, 2, 7, 15, 26, 77, 90005};
  using K = SenderKind;
  // Tries each action with all four kinds of sender, so a list proves the refusals as well as the
  // grants: an action allowed to one kind is also checked to be refused to the three others.
  auto check = [](const int* actions, std::size_t count, std::set<K> allowed) {
    for (std::size_t i = 0; i < count; ++i) {
      for (K kind : {K::OrderServer, K::LocalProgram, K::QuoteServer, K::FeedBridge}) {
        EXPECT_EQ(CMsgHandler::MayAskForAction(actions[i], kind), allowed.count(kind) != 0)
            << "action " << actions[i] << " sender " << static_cast<int>(kind);
      }
    }
  };
  check(serverOnly, std::size(serverOnly), {K::OrderServer});
  check(programsOnly, std::size(programsOnly), {K::LocalProgram});
  check(serverOrPrograms, std::size(serverOrPrograms), {K::OrderServer, K::LocalProgram});
  check(quoteSide, std::size(quoteSide), {K::QuoteServer, K::FeedBridge});
  check(serverOrQuoteSide, std::size(serverOrQuoteSide),
        {K::OrderServer, K::QuoteServer, K::FeedBridge});
  // An empty set of allowed kinds: a number without a rule is refused to everybody, the order
  // server included.
  check(unknown, std::size(unknown), {});
  for (K kind : {K::OrderServer, K::LocalProgram, K::QuoteServer, K::FeedBridge}) {
    EXPECT_TRUE(CMsgHandler::MayAskForAction(90004, kind)) << "anyone may ask for an echo";
  }
}

TEST_F(MsgDispatch, ARiskActionFromALocalProgramIsRefusedAndLoggedAndTheServersIsTaken) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4244);
  // Starts from off, since the action turns it on; otherwise neither the refusal nor the
  // acceptance could be told from the state before.
  m_global->SetDayBuyingPower(false);
  auto general = [&](int action) {
    CGeneralMsg msg;
    msg.Action = action;
    return Received(msg);
  };
  // The message is a temporary that lives until the end of this statement, which is long enough
  // for the dispatch to use the plain pointer.
  Handler().DispatchMain(general(90002).get(), program.StationSide());
  EXPECT_FALSE(m_global->IsDayBuyingPower());
  EXPECT_TRUE(LogHas("General action 90002 from a local program refused"));
  // The same action again with another connection as its sender, so what differs is who asks and
  // not what is asked.
  Handler().DispatchMain(general(90002).get(), m_global->GetMainConnection());
  EXPECT_TRUE(m_global->IsDayBuyingPower());
}

TEST_F(MsgDispatch, ABadFrameCostsOnlyItsSender) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4245);
  // The frame is good enough to be read into the base class, as the check here confirms. It fails
  // later, when the dispatcher makes it into the class of its type, and that is the failure the
  // Undecodable route reports.
  auto broken = [] {
    auto msg = std::make_unique<CBaseMsg>();
    EXPECT_TRUE(msg->OrvReadFrame("1=000011~2=0019~38=x~12=1~", 27));
    return msg;
  };
  Handler().DispatchMain(broken().get(), program.StationSide());
  EXPECT_EQ(routes.back().first, Route::Undecodable);
  EXPECT_TRUE(LoggedIn()) << "a local program's bad frame is dropped, the session stays";
  EXPECT_NE(program.StationSide(), nullptr);
  EXPECT_TRUE(LogHas("does not decode from a local program"));
  // The order of the three senders matters: each costs more than the one before. This one takes
  // the quote connection, so nothing after it can dispatch from there, and the order server's
  // frame comes last because it ends the session.
  Handler().DispatchQueued(broken().get(), m_global->GetQuoteConnections().front().get());
  EXPECT_TRUE(m_global->GetQuoteConnections().empty()) << "a quote server's costs its connection";
  EXPECT_TRUE(LoggedIn());
  Handler().DispatchMain(broken().get(), m_global->GetMainConnection());
  EXPECT_FALSE(LoggedIn()) << "the order server's ends its session";
}

TEST_F(MsgDispatch, AQuoteOfAMarketTheStationMayNotSeeReachesNobody) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4246);
  CRecordingFrame window;
  // Registers a program and a window for the same quotes, since they are reached by separate ways
  // and the refusal has to hold for both.
  m_global->Cache.OldRegistration.AddRegistration("ORCL@*", T::QuoteMsg, program.StationSide());
  m_global->Cache.RegTable.Register("ORCL@*", T::QuoteMsg, &window);
  // Bit n stands for market n here. 1u << 2 is 4, so market 2 is let through, while for market 3
  // the bit tested is 8, which is not set.
  m_global->StationCfg.QuoteEntitlement0 = 1u << 2;
  auto quote = [](int marketCode, double last) {
    CQuoteMsg msg;
    msg.Object = "ORCL@*";
    msg.Sym = "ORCL";
    msg.MarketCode = marketCode;
    msg.LastPrice = last;
    return Received(msg);
  };
  CSocketThread* quotes = m_global->GetQuoteConnections().front().get();
  Handler().DispatchQueued(quote(3, 11).get(), quotes);
  // Windows are told during the dispatch, so an empty list right after the call already proves the
  // refusal for them.
  EXPECT_TRUE(window.updates.empty());
  // Entitled quotes go the same way after it, so the program has heard all it will by then.
  Handler().DispatchQueued(quote(2, 12).get(), quotes);
  // A quote that names no market is let through although the mask holds nothing but the bit of
  // market 2.
  Handler().DispatchQueued(quote(CStationCfg::kNoMarket, 13).get(), quotes);
  EXPECT_EQ(window.updates, (std::vector<int>{T::QuoteMsg, T::QuoteMsg}));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(T::QuoteMsg) == 2; }));
  // The count of two would also be met with a wrong quote among them, so the market of each one
  // received is checked.
  for (const auto& got : program.Received(T::QuoteMsg)) {
    EXPECT_NE(static_cast<const CQuoteMsg&>(*got).MarketCode, 3);
  }
}

TEST_F(MsgDispatch, WhatOnlyAServerMaySendIsRefusedFromALocalProgramAndLogged) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 4247);
  // A copy taken before anything is sent, to compare with the setting at the end.
  const CString host = m_global->Settings.OrderServerHost;
  CInterestRateRplyMsg rates;
  CMarginTierRplyMsg tiers;
  CConnectInfoMsg move;
  // Filled in completely, so that a move wrongly accepted would show as a changed host instead of
  // passing unnoticed.
  move.CsIp = "10.0.0.1";
  move.CsPort = 9;
  move.QcsIp = "10.0.0.2";
  move.QcsPort = 9;
  // The firm tables' answers: a local program could fill or empty a supervisor's dialog.
  CStationListRplyMsg stations;
  CAcctAllocListRplyMsg schemes;
  CCommMaintRplyMsg schedule;
  CHtbMaintRplyMsg borrow;
  const std::pair<CBaseMsg*, const char*> refused[] = {
      {&rates, "InterestRateRplyMsg from a local program refused"},
      {&tiers, "MarginTierRplyMsg from a local program refused"},
      {&move, "ConnectInfoMsg from a local program refused"},
      {&stations, "StationListRplyMsg from a local program refused"},
      {&schemes, "AcctAllocListRplyMsg from a local program refused"},
      {&schedule, "CommMaintRplyMsg from a local program refused"},
      {&borrow, "HtbMaintRplyMsg from a local program refused"},
  };
  for (const auto& [msg, line] : refused) {
    SCOPED_TRACE(line);
    // Goes through the base pointer, yet the log line must name the message's real type, so the
    // type has to survive the way through the frame.
    Handler().DispatchMain(Received(*msg).get(), program.StationSide());
    // Each expected line names its own type, so a refusal logged for an earlier message cannot
    // stand in for this one.
    EXPECT_TRUE(LogHas(line));
  }
  EXPECT_EQ(m_global->Settings.OrderServerHost, host) << "the station stays where it is";
  EXPECT_TRUE(LoggedIn());
}
