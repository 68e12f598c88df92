// The station end to end against the test order server, as a user drives it: the login and the
// lists that follow it, an order from a window acknowledged, re-keyed, filled and moving the
// position, a cancel, updates the server pushes, a local program's quote subscription, and a bad
// frame from a local program that costs nothing but itself, and the route tracing stopped before
// the main window goes.

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "manager/admin/DestInfoList.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/services/RouteProber.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/OrderRuleDialogs.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "socketlib/ListenSocket.h"

class SessionFlow : public LoggedInSession {
 protected:
  void LogIn() {
    LoggedInSession::LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
      // A trader's station works its positions out itself.
      server.SetStationType('M');
    });
  }
  COrderMsg NewOrder(const char* sym, char side, int qty, double price) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Instrument = 'E';
    order.Acct = "DEMO1";
    order.Sym = sym;
    order.Side = side;
    order.Qty = qty;
    order.LmtPrice = price;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.Tif = 'D';
    order.Dest = "ARCA";
    return order;
  }
  const COrderUpdateItem* ServerOrder(int index) const {
    const auto& orders = m_orderServer->GetOrders();
    return static_cast<int>(orders.size()) > index ? orders[index].get() : nullptr;
  }
  CPositionItemEx* Position(const char* acct, const char* sym) {
    return m_global->Cache.Positions().FindPositionItem(sym, acct, 'E');
  }
};

TEST_F(SessionFlow, TheListsAfterTheAccountsArriveAndAreInTheCache) {
  LogIn();
  CBaseCache& cache = m_global->Cache;
  EXPECT_EQ(cache.GetAccounts().size(), 3u);
  EXPECT_TRUE(cache.PositionsLoaded);
  ASSERT_NE(Position("DEMO1", "IBM"), nullptr);
  EXPECT_EQ(Position("DEMO1", "IBM")->Position, 500);
  ASSERT_NE(cache.RiskItems().FindList("DEMO1"), nullptr);
  EXPECT_EQ(cache.RiskItems().FindList("DEMO1")->size(), 1u);
  ASSERT_NE(cache.MarginTiers().FindList("DEMO1", true), nullptr);
  ASSERT_NE(cache.MarginTiers().FindList("DEMO1", false), nullptr);
  const CDestInfoList& dests = m_global->GetDestInfoList();
  EXPECT_NE(FindDestInfo(dests, "ARCA", 'E'), nullptr);
  for (char instrument : {'E', 'F', 'O', 'X'}) {
    EXPECT_NE(FindDestInfo(dests, "*", instrument), nullptr) << "a catch-all for " << instrument;
  }
  EXPECT_DOUBLE_EQ(cache.GetServerRates().at("202601"), 0.0425);
  ASSERT_NE(cache.FindCommission("DEMO"), nullptr);
  EXPECT_DOUBLE_EQ(cache.FindCommission("DEMO")->Rate, 0.005);
  // The order server heard of the main window's kind when the login was accepted.
  EXPECT_EQ(m_orderServer->GetGeneralMsgs().front(), (std::pair<int, CString>{80, "131"}));
}

TEST_F(SessionFlow, AWindowsOrderIsAcknowledgedReKeyedFilledAndMovesThePosition) {
  LogIn();
  CBaseCache& cache = m_global->Cache;
  CRecordingFrame window(101);
  COrderMsg order = NewOrder("IBM", 'B', 100, 150.25);
  const CString tempId = m_global->FrameHub.SendOrder(&order, &window, nullptr, true);
  ASSERT_FALSE(tempId.IsEmpty());
  EXPECT_NE(cache.FindOrderByKey(tempId), nullptr) << "pending under its temporary id";
  ASSERT_TRUE(WaitFor([&] { return ServerOrder(0) != nullptr; }));
  const int recordId = ServerOrder(0)->RecordId;
  // It went through the checker: its temporary id, its origin and its source came with it.
  const COrderMsg& arrived = m_orderServer->GetOrderMsgs().at(0);
  EXPECT_EQ(arrived.TempId, tempId);
  EXPECT_EQ(arrived.OriginPid, m_global->GetUserId());
  EXPECT_EQ(arrived.Source, 'M');
  EXPECT_EQ(arrived.SourceThreadId, window.GetWireId());
  EXPECT_FALSE(arrived.OriginHostName.IsEmpty());
  EXPECT_EQ(arrived.OriginHostName, arrived.SourceHostName);
  // The acknowledgement files the order under the server's number.
  ASSERT_TRUE(WaitFor([&] { return cache.FindOrderByNumber(recordId) != nullptr; }));
  const COrderUpdateItem* filed = cache.FindOrderByNumber(recordId);
  EXPECT_EQ(filed->TempId, tempId);
  EXPECT_EQ(filed->Status, OrderStatus::New);
  EXPECT_EQ(cache.FindOrderByKey(tempId), nullptr) << "no longer pending";

  ASSERT_TRUE(m_orderServer->FillOrder(recordId));
  ASSERT_TRUE(WaitFor([&] { return Position("DEMO1", "IBM")->Position == 600; }));
  EXPECT_EQ(cache.FindOrderByNumber(recordId)->Status, OrderStatus::Filled);
  EXPECT_EQ(cache.FindOrderByNumber(recordId)->CumExecQty, 100);
  EXPECT_EQ(Position("DEMO1", "IBM")->SharesBot, 100);
  // The account's figures follow on the next recalculation.
  Advance(CMainFrame::kListPageMs);
  const CItemInfo* holder = cache.Positions().FindAccountHolder("DEMO1");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->SharesBot, 100);
  EXPECT_EQ(holder->TicketsBot, 1);

  // A resting order is cancelled: the acknowledgement reaches the window that asked. The
  // account holds no MSFT, so the trader overrides its long-sale rule first.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CPosRulesDlg::kConfirmTemplate);
    ::SendMessage(::GetDlgItem(wnd->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  COrderMsg second = NewOrder("MSFT", 'S', 50, 420);
  m_global->FrameHub.SendOrder(&second, &window, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder(1) != nullptr; }));
  const int secondId = ServerOrder(1)->RecordId;
  ASSERT_TRUE(WaitFor([&] { return cache.FindOrderByNumber(secondId) != nullptr; }));
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.Instrument = 'E';
  cancel.Acct = "DEMO1";
  cancel.Sym = "MSFT";
  cancel.RecordId = secondId;
  m_global->FrameHub.SendOrder(&cancel, &window, nullptr, true);
  ASSERT_TRUE(
      WaitFor([&] { return cache.FindOrderByNumber(secondId)->Status == OrderStatus::Canceled; }));
  // Each of its two new orders was acknowledged to it, and so was the cancel.
  EXPECT_EQ(std::count(window.replies.begin(), window.replies.end(), MsgTypes::AckMsg), 3);
}

TEST_F(SessionFlow, AnOrderTheServerReturnsForAnAnswerGoesAgainOnTheTradersYes) {
  LogIn();
  CBaseCache& cache = m_global->Cache;
  CRecordingFrame window(101);
  auto sentCount = [&] { return m_orderServer->GetOrderMsgs().size(); };

  // Under the exchange's rules: Cancel leaves it returned, its pending record gone and no
  // refusal shown.
  auto answerRuleDialog = [this](int button) {
    m_dialogs.OnNextDialog([button](CWnd* wnd) {
      EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CNysePlusCfrmDlg::kTemplate);
      ::SendMessage(::GetDlgItem(wnd->GetSafeHwnd(), button), BM_CLICK, 0, 0);
    });
  };
  answerRuleDialog(IDCANCEL);
  COrderMsg declined = NewOrder("IBM", 'B', 100, 150.25);
  declined.AddReason(MsgReasons::CheckNxRules);
  const CString declinedId = m_global->FrameHub.SendOrder(&declined, &window, nullptr, true);
  ASSERT_FALSE(declinedId.IsEmpty());
  ASSERT_TRUE(WaitFor([&] { return m_dialogs.DialogsRun() == 1; }));
  EXPECT_EQ(sentCount(), 1u);
  EXPECT_EQ(cache.FindOrderByKey(declinedId), nullptr);
  EXPECT_EQ(ServerOrder(0), nullptr);

  // OK sends it again without the rules' check, under its temporary id, and the server takes
  // it.
  answerRuleDialog(IDOK);
  COrderMsg confirmed = NewOrder("IBM", 'B', 100, 150.25);
  confirmed.AddReason(MsgReasons::CheckNxRules);
  const CString confirmedId = m_global->FrameHub.SendOrder(&confirmed, &window, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder(0) != nullptr; }));
  ASSERT_EQ(sentCount(), 3u);
  const COrderMsg& again = m_orderServer->GetOrderMsgs().at(2);
  EXPECT_FALSE(again.IsReason(MsgReasons::CheckNxRules));
  EXPECT_FALSE(again.IsReject());
  EXPECT_EQ(again.TempId, confirmedId);
  EXPECT_EQ(again.SourceThreadId, window.GetWireId());
  ASSERT_TRUE(
      WaitFor([&] { return cache.FindOrderByNumber(ServerOrder(0)->RecordId) != nullptr; }));

  // The thirty-second rule: a like order went out a moment ago, so this one comes back; the
  // trader sends it now without the rule's check.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CNysePlus30SecDlg::kTemplate);
    ::SendMessage(::GetDlgItem(wnd->GetSafeHwnd(), CNysePlus30SecDlg::kSendNow), BM_CLICK, 0, 0);
  });
  COrderMsg twin = NewOrder("IBM", 'B', 100, 150.25);
  twin.AddReason(MsgReasons::CheckNx30SecRule);
  twin.Dest = "NYSE";
  COrderMsg first = NewOrder("IBM", 'B', 100, 150.25);
  first.Dest = "NYSE";
  m_global->FrameHub.SendOrder(&first, &window, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder(1) != nullptr; }));
  ASSERT_TRUE(
      WaitFor([&] { return cache.FindOrderByNumber(ServerOrder(1)->RecordId) != nullptr; }));
  m_global->FrameHub.SendOrder(&twin, &window, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder(2) != nullptr; }));
  ASSERT_EQ(sentCount(), 6u);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().at(4).IsReason(MsgReasons::CheckNx30SecRule));
  EXPECT_FALSE(m_orderServer->GetOrderMsgs().at(5).IsReason(MsgReasons::CheckNx30SecRule));
  EXPECT_EQ(m_dialogs.DialogsRun(), 3);
  EXPECT_TRUE(m_dialogs.Boxes().empty());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(SessionFlow, PositionStationAndAccountUpdatesThatTheServerPushesLand) {
  LogIn();
  CBaseCache& cache = m_global->Cache;
  CPositionMsg position;
  position.Instrument = 'E';
  position.Acct = "DEMO2";
  position.Sym = "AAPL";
  position.RecordId = 1003;
  position.OpeningPosition = 1000;
  position.SharesSld = 300;
  m_orderServer->Push(position);
  ASSERT_TRUE(WaitFor([&] { return Position("DEMO2", "AAPL")->Position == 700; }));

  CStationMaintRqstMsg station;
  station.MsgType = MsgTypes::StationUpdateMsg;
  station.Station = kUser;
  station.AllowAcctMaint = true;
  station.QuoteEntitlement0 = 0x7;
  m_orderServer->Push(station);
  ASSERT_TRUE(WaitFor([&] { return m_global->IsAcctMaintAllowed(); }));
  EXPECT_TRUE(m_global->StationCfg.HasMarketPermission(2));
  EXPECT_FALSE(m_global->StationCfg.HasMarketPermission(3));

  const std::size_t registrations = m_orderServer->GetRegistrations().size();
  CAcctMaintRqstMsg account;
  account.MsgType = MsgTypes::AcctUpdateMsg;
  account.Action = 'A';
  account.Acct = "DEMO9";
  account.Instrument = 'E';
  account.OriginPid = kUser;
  m_orderServer->Push(account);
  ASSERT_TRUE(WaitFor([&] { return cache.FindAccount("DEMO9") != nullptr; }));
  // The station registers for the new account's messages.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRegistrations().size() > registrations; }));
  EXPECT_EQ(m_orderServer->GetRegistrations().back().objects, std::vector<CString>{"DEMO9"});
}

// An order the exchange rejected, as the server reports it in its log line: the shared reject
// popup names it and quotes the server's text.
TEST_F(SessionFlow, AnExchangeRejectShowsTheRejectPopupWithTheServersText) {
  LogIn();
  m_global->Settings.Misc.RejectBox = true;
  COrderUpdateMsg update;
  update.Instrument = 'E';
  update.Acct = "DEMO1";
  update.Sym = "IBM";
  update.RecordId = 7001;
  update.Type = 'O';
  update.SubType = 'J';
  update.LogMsg = "IBM BUY 100 REJECTED: HALTED";
  m_orderServer->Push(update);
  ASSERT_TRUE(WaitFor([&] { return m_global->ExeReports().Shared() != nullptr; }));
  CWnd* popup = m_global->ExeReports().Shared();
  CString text;
  popup->GetDlgItemText(CExeReportDlg::kMainText, text);
  EXPECT_EQ(text, "An order was rejected:");
  popup->GetDlgItemText(CExeReportDlg::kSecondText, text);
  EXPECT_EQ(text, "IBM BUY 100 REJECTED: HALTED");
  popup->GetWindowText(text);
  EXPECT_EQ(text.Left(14), "Order Rejected");
}

TEST_F(SessionFlow, ALocalProgramsQuotesAreRegisteredStreamedAndCancelledAfterTheLastViewer) {
  LogIn();
  // A symbol no position holds: nobody else subscribes it.
  CLocalProgramStub program(*m_loop, *m_global, 118, 9001);
  CQuoteRqstMsg subscribe;
  subscribe.Registering = true;
  subscribe.AddSym("ORCL", "*");
  ASSERT_TRUE(program.Send(subscribe));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::QuoteRplyMsg) == 1; }));
  ASSERT_TRUE(WaitFor([&] {
    return m_global->Cache.OldRegistration.Find("ORCL@*", MsgTypes::QuoteMsg) != nullptr;
  }));
  m_quoteServer->PushQuote("ORCL");
  m_quoteServer->PushQuote("ORCL");
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::QuoteMsg) == 2; }));

  // A window shows the symbol too: the program's cancel leaves the subscription standing.
  CRecordingFrame window;
  m_global->Cache.RegTable.Register("ORCL@*", MsgTypes::QuoteMsg, &window);
  CQuoteRqstMsg cancel;
  cancel.AddSym("ORCL", "*");
  ASSERT_TRUE(program.Send(cancel));
  auto cancels = [&] {
    int count = 0;
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      count += !request.registering && !request.snapshot ? 1 : 0;
    }
    return count;
  };
  ASSERT_TRUE(WaitFor([&] {
    return m_global->Cache.OldRegistration.Find("ORCL@*", MsgTypes::QuoteMsg) == nullptr;
  }));
  EXPECT_EQ(cancels(), 0);
  CQuoteRqstMsg windowCancel;
  windowCancel.AddSym("ORCL", "*");
  m_global->FrameHub.SendQuoteRequest(windowCancel, &window, false, false);
  ASSERT_TRUE(WaitFor([&] { return cancels() == 1; }));
}

TEST_F(SessionFlow, AQuoteRecordALocalProgramsCancelRemovesIsToldToTheWindowsWithQuotesOn) {
  LogIn();
  ASSERT_TRUE(m_global->IsQuotesWanted());
  CLocalProgramStub program(*m_loop, *m_global, 118, 9003);
  CQuoteRqstMsg subscribe;
  subscribe.Registering = true;
  subscribe.AddSym("ORCL", "*");
  ASSERT_TRUE(program.Send(subscribe));
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindQuoteInfo("ORCL") != nullptr; }));
  // A window that keeps the record without showing the symbol.
  CRecordingFrame window;
  const CQuoteRef kept = m_global->Cache.HoldQuote(m_global->Cache.FindQuoteInfo("ORCL"));
  CQuoteRqstMsg cancel;
  cancel.AddSym("ORCL", "*");
  ASSERT_TRUE(program.Send(cancel));
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindQuoteInfo("ORCL") == nullptr; }));
  EXPECT_FALSE(kept);
  EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "quote records removed"), 1);
}

// A network whose first probe waits until the tracing is told to stop.
class CHeldProber : public CRouteProber {
 public:
  explicit CHeldProber(std::atomic<bool>& probing) : m_probing(probing) {}
  bool Open() override { return true; }
  SProbeAnswer Probe(std::uint32_t, int, int, const std::atomic<bool>& stop) override {
    m_probing = true;
    while (!stop) std::this_thread::yield();
    return {};
  }

 private:
  std::atomic<bool>& m_probing;
};

// The tracing thread posts to the main window: it is stopped before the window goes, not left
// running to the central object's end.
TEST_F(SessionFlow, TheRouteTracingStopsBeforeTheMainWindowGoes) {
  LogIn();
  // The quote server's address, as one that announces it gives it.
  ASSERT_FALSE(m_global->GetQuoteConnections().empty());
  m_global->GetQuoteConnections().front()->Text1 = "127.0.0.1";
  std::atomic<bool> probing{false};
  m_global->SetRouteProber(std::make_unique<CHeldProber>(probing));
  m_global->StartTraceRoute();
  ASSERT_TRUE(WaitFor([&] { return probing.load(); })) << "a server address is traced";
  ASSERT_TRUE(m_global->IsTraceRunning());
  MainFrame().DestroyWindow();
  EXPECT_FALSE(m_global->IsTraceRunning());
}

TEST_F(SessionFlow, ABadFrameFromALocalProgramLeavesTheSessionLoggedIn) {
  LogIn();
  CLocalProgramStub program(*m_loop, *m_global, 118, 9002);
  ASSERT_TRUE(program.SendRaw("1=000008~2=0019~12=1~38~"));
  ASSERT_TRUE(WaitFor([&] { return LogHas("does not decode from a local program"); }));
  EXPECT_TRUE(LoggedIn());
  EXPECT_NE(program.StationSide(), nullptr) << "the program stays connected";
  // And the session still serves it.
  CQuoteRqstMsg snapshot;
  snapshot.SnapQuote = true;
  snapshot.AddSym("MSFT", "*");
  ASSERT_TRUE(program.Send(snapshot));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::QuoteRplyMsg) == 1; }));
}

TEST_F(SessionFlow, TheStationIsRestrictedForTheWholeRunSoRealTimePositionsLoadOff) {
  ASSERT_TRUE(WritePrivateProfileString("PositionSummary-0", "RealTime", "1",
                                        m_global->GetLayoutFileName()));
  m_global->Settings.LoadAll(false);
  EXPECT_TRUE(m_global->IsRestrictedStation());
  EXPECT_FALSE(m_global->Settings.PositionSummary.RealTime);
}

TEST_F(SessionFlow, SendingToTheServerSaysWhetherTheMessageLeft) {
  MainFrame();
  CGeneralMsg general;
  general.Action = 80;
  EXPECT_FALSE(m_global->SendToServer(&general)) << "no main connection";
  // A server that takes the connection and never answers the login.
  CListenSocket mute;
  ASSERT_TRUE(mute.Listen(0));
  m_global->Settings.OrderServerHost = "127.0.0.1";
  m_global->Settings.OrderServerPort = mute.GetPort();
  m_global->SetSecurePortBase(65536);
  m_global->ConnectDataSocket(false);
  ASSERT_NE(m_global->GetMainConnection(), nullptr);
  EXPECT_FALSE(m_global->SendToServer(&general)) << "dropped until the login is accepted";
  CLogoutMsg logout;
  EXPECT_TRUE(m_global->SendToServer(&logout)) << "a logout may always go";
}
