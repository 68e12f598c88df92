// Rules of single handlers that the flows do not reach on their own: which updates a list still
// loading takes, the years of futures contracts, account updates a trader's station ignores,
// the catch-all destinations, a risk limit's alert, and the answers a local program's general
// messages get.

#include <string>
#include <vector>

#include "manager/admin/DestInfoList.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/SocketData.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"

// Hands hand-built messages straight to the main frame's message handler and then checks what
// changed in the cache, the destination list or the risk arms. Handler() is the object under test,
// and Server() is the sender to name when a message should count as the order server's. Update()
// builds equity order updates that differ only in their record number, which the rule for loading
// lists goes by. The last two tests take the longer way: a connected local program sends over its
// socket, and the test waits on the loop for the answers or their effects.
class HandlerRules : public LoggedInSession {
 protected:
  CMsgHandler& Handler() { return MainFrame().GetMsgHandler(); }
  // The sender carries the session's main connection, read at each call, so the tests that use it
  // log in first.
  SSender Server() const { return {SenderKind::OrderServer, m_global->GetMainConnection()}; }
  COrderUpdateMsg Update(int recordId) {
    COrderUpdateMsg update;
    update.Instrument = 'E';
    update.Acct = "EQ1";
    update.Sym = "IBM";
    update.RecordId = recordId;
    return update;
  }
};

TEST_F(HandlerRules, AnUpdateWhoseListIsLoadingIsTakenOnlyWhenItsPageHasBeenAskedFor) {
  LogIn();
  CBaseCache::ListState& equities = *m_global->Cache.GetOrderListState('E');
  // Wipes what the start-up left and puts the list halfway: asked for in full, not yet loaded,
  // with the next page starting at 100.
  equities = {};
  equities.FullListRequested = true;
  equities.NextPageStart = 100;
  // 120 lies beyond the start of the next page, so that page will carry it and the update is
  // dropped. 90 lies in a page already asked for, whose answer may be older than the update, so it
  // has to be taken now.
  for (int recordId : {120, 90}) {
    COrderUpdateMsg update = Update(recordId);
    Handler().OnOrderUpdate(update, Server());
  }
  EXPECT_EQ(m_global->Cache.FindOrderByNumber(120), nullptr) << "its page will bring it";
  EXPECT_NE(m_global->Cache.FindOrderByNumber(90), nullptr);
  // Once the list is complete every update is taken.
  equities.FullListRequested = false;
  equities.ListLoaded = true;
  // The same number that was turned away above. NextPageStart still reads 100, so it is the list
  // being complete that lets it in.
  COrderUpdateMsg late = Update(120);
  Handler().OnOrderUpdate(late, Server());
  EXPECT_NE(m_global->Cache.FindOrderByNumber(120), nullptr);
  // A local program's order update never reaches the cache.
  COrderUpdateMsg forged = Update(121);
  // The list is complete and 121 is a new number, so nothing but the kind of the sender can keep
  // this one out.
  Handler().OnOrderUpdate(forged, SSender{SenderKind::LocalProgram});
  EXPECT_EQ(m_global->Cache.FindOrderByNumber(121), nullptr);
}

TEST_F(HandlerRules, AFuturesContractsYearComesFromItsLastDigits) {
  // The manual clock stands in 2026.
  CFuturesSymListRplyMsg reply;
  // Read against 2026: the 6 of ESZ6 gives 26, the 5 of ESZ5 would give 25, which is past, and so
  // becomes 35. Two digits, as in ESZ27, are taken as they stand. The suffix of CLF7.NY is passed
  // over to find the 7 but stays in the key.
  reply.Symbols = {"ESZ6", "ESZ5", "ESZ27", "CLF7.NY"};
  Handler().OnFuturesSymListReply(reply, SSender{SenderKind::QuoteServer});
  const auto& years = m_global->Cache.GetContractYears();
  EXPECT_EQ(years.at("ESZ6"), "26");
  EXPECT_EQ(years.at("ESZ5"), "35") << "a year gone by is the one ten years on";
  EXPECT_EQ(years.at("ESZ27"), "27");
  EXPECT_EQ(years.at("CLF7.NY"), "27");
}

TEST_F(HandlerRules, ATradersStationIgnoresOthersUpdatesOfAccountsItDoesNotHold) {
  LogIn([](COrderServer& server) { server.SetStationType('M'); });
  CAcctMaintRqstMsg update;
  update.Action = 'A';
  update.Acct = "OTHER";
  update.OriginPid = "SOMEONE";
  Handler().OnAcctUpdate(update, Server());
  EXPECT_EQ(m_global->Cache.FindAccount("OTHER"), nullptr);
  // Nothing but the origin changes between the two calls, so the origin alone decides: the user's
  // own update brings in an account the station did not hold.
  update.OriginPid = kUser;
  Handler().OnAcctUpdate(update, Server());
  EXPECT_NE(m_global->Cache.FindAccount("OTHER"), nullptr);
}

TEST_F(HandlerRules, TheStationsDestinationsGetACatchAllForEachClassThatLacksOne) {
  LogIn();
  CPropDestListRplyMsg reply;
  reply.Station = kUser;
  auto any = std::make_unique<CPropDestItem>();
  any->Dest = "*";
  any->Instrument = 'O';
  reply.PropDests.push_back(std::move(any));
  // A named destination does not count as a catch-all: E has ARCA here and still gets a "*" of its
  // own.
  auto arca = std::make_unique<CPropDestItem>();
  arca->Dest = "ARCA";
  arca->Instrument = 'E';
  reply.PropDests.push_back(std::move(arca));
  Handler().OnPropDestListReply(reply, Server());
  const CDestInfoList& list = m_global->GetDestInfoList();
  int catchAlls = 0;
  // The O entry that came with the reply must not be doubled: 1 sent plus 3 added makes 4, where a
  // blind addition for each class would make 5.
  for (const auto& record : list) catchAlls += record->Dest == "*" ? 1 : 0;
  EXPECT_EQ(catchAlls, 4) << "E, F and X added beside the O one the server sent";
  EXPECT_NE(FindDestInfo(list, "ARCA", 'E'), nullptr);
  // Another station's list changes nothing of this one's.
  reply.Station = "SOMEONE";
  reply.PropDests.clear();
  Handler().OnPropDestListReply(reply, Server());
  EXPECT_EQ(m_global->GetDestInfoList().size(), list.size());
}

TEST_F(HandlerRules, AnOrderStoppedByARiskLimitDisarmsItAndAnAccountUpdateArmsItAgain) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CItemInfo* holder = m_global->Cache.Positions().FindAccountHolder("DEMO1");
  ASSERT_NE(holder, nullptr);
  const CAcctItem* acct = m_global->Cache.FindAccount("DEMO1");
  ASSERT_NE(acct, nullptr);
  COrderMsg order;
  order.Acct = "DEMO1";
  // Reports the limit directly, which saves building an order that breaks it. The last argument
  // names the arm that this alert uses up.
  m_global->OnOrderRiskLimit(order, *acct, nullptr, nullptr, "Too much", "Risk",
                             CRiskAlertArms::kMaxLoss);
  EXPECT_FALSE(holder->MaxLossArmed) << "the limit fires once";
  CAcctMaintRqstMsg update;
  update.Action = 'C';
  update.Acct = "DEMO1";
  update.OriginPid = kUser;
  Handler().OnAcctUpdate(update, Server());
  EXPECT_TRUE(holder->MaxLossArmed) << "the account's update arms its alerts again";
}

TEST_F(HandlerRules, ALocalProgramsQueriesAreAnsweredOnItsOwnConnection) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CLocalProgramStub program(*m_loop, *m_global, 118, 4301);
  CRecordingFrame windows[3];
  windows[0].SetLinkGroup(5);
  windows[1].SetLinkGroup(0);
  windows[2].SetLinkGroup(7);
  auto ask = [&](int action, const char* value) {
    CGeneralMsg msg;
    msg.Action = action;
    msg.Value = value;
    auto answers = [&] {
      std::vector<CString> values;
      for (const auto& [got, text] : program.Generals()) {
        if (got == action) values.push_back(text);
      }
      return values;
    };
    // Counts the earlier answers to this action first, so that an old one cannot pass for the
    // answer to this request.
    const std::size_t heard = answers().size();
    EXPECT_TRUE(program.Send(msg));
    EXPECT_TRUE(WaitFor([&] { return answers().size() > heard; })) << action;
    // When the wait has failed there may be no answer, and back() on an empty vector is undefined.
    return answers().empty() ? CString() : answers().back();
  };
  EXPECT_EQ(ask(6, "IBM,DEMO1,E"), "IBM,DEMO1,E,500,0") << "the request, the position, 0";
  // The program takes group 3; the windows in no group are left out of the answer.
  CGeneralMsg join;
  join.Action = 22;
  join.Value = "3";
  ASSERT_TRUE(program.Send(join));
  // The join is not waited for: it went out first on the same connection, so it is handled before
  // this query. The answer starts with the program's own 3, then gives 5 and 7 from the windows,
  // with a space after each.
  EXPECT_EQ(ask(23, ""), "3 5 7 ");
  auto* data = dynamic_cast<CSocketData*>(program.StationSide()->GetUserData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->LinkGroup, 3);
  // Only "1" turns cycling on. It comes second, so the last wait can end only on a change from
  // false to true.
  for (const char* flag : {"2", "1"}) {
    CGeneralMsg tabStop;
    tabStop.Action = 74;
    tabStop.Value = flag;
    ASSERT_TRUE(program.Send(tabStop));
    ASSERT_TRUE(WaitFor([&] { return data->WindowCycling == (CString(flag) == "1"); })) << flag;
  }
  // A link symbol needs all three of its fields.
  CGeneralMsg link;
  link.Action = 21;
  // Two fields only. The complete link follows on the same connection, so once its event is there
  // this one has been dealt with, and the exact comparison below shows that it left no event.
  link.Value = "IBM,X";
  ASSERT_TRUE(program.Send(link));
  link.Value = "MSFT,X,5";
  ASSERT_TRUE(program.Send(link));
  ASSERT_TRUE(WaitFor([&] { return !windows[0].events.empty(); }));
  EXPECT_EQ(windows[0].events, std::vector<std::string>{"link MSFT 5"});
}

// The chart program cancels every order and the swipes of the station it drives: the orders
// go to the order server's cancel and the program hears the action is done.
TEST_F(HandlerRules, ALocalProgramCancelsEveryOrderAndTheSwipes) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetFillAtOnce(false);
  });
  m_global->Settings.Misc.MultiCxlConfirm = false;
  CRecordingFrame ticket(101);
  COrderMsg order = DemoLimitOrder();
  m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true);
  const auto& resting = m_orderServer->GetOrders();
  // The order server has to number the order first, because the next wait looks it up in the
  // station's cache by that number. The cancel is asked for only when both sides know the order.
  ASSERT_TRUE(WaitFor([&] { return !resting.empty() && resting.front()->RecordId > 0; }));
  ASSERT_TRUE(WaitFor(
      [&] { return m_global->Cache.FindOrderByNumber(resting.front()->RecordId) != nullptr; }));

  CLocalProgramStub program(*m_loop, *m_global, 118, 4302);
  auto doneCount = [&] {
    int done = 0;
    for (const auto& [action, text] : program.Generals()) done += action == 15 ? 1 : 0;
    return done;
  };
  // Both actions report their end with the same action, 15, so each round waits for the count to
  // rise above what it was before sending.
  for (int action : {73, 75}) {
    const int before = doneCount();
    CGeneralMsg msg;
    msg.Action = action;
    ASSERT_TRUE(program.Send(msg));
    EXPECT_TRUE(WaitFor([&] { return doneCount() > before; })) << action;
  }
  // Hearing that the action is done does not show that the order server has cancelled the order,
  // so its own record is waited for separately.
  EXPECT_TRUE(WaitFor([&] { return resting.front()->Status == OrderStatus::Canceled; }));
  EXPECT_FALSE(LogHas("refused"));
}
