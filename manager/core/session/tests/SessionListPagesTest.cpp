// The order and trade lists after the account list: every class is asked for afresh, a short
// page completes its class and the windows hear of it, and a full page makes the next page due,
// which the main window's list-page timer asks for (a station of type 'T' asks at once).

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/loop/MsgLoop.h"

namespace {

// A window that records which lists it heard were complete: ('O' or 'T', class).
class CListLoadFrame : public CBaseFrame {
 public:
  CListLoadFrame() : CBaseFrame(0) { Create(nullptr, "Lists"); }
  void OnOrderListLoaded(char instrument) override { loaded.emplace_back('O', instrument); }
  void OnTradeListLoaded(char instrument) override { loaded.emplace_back('T', instrument); }
  void OnStartupComplete() override { startupComplete = true; }

  std::vector<std::pair<char, char>> loaded;
  bool startupComplete = false;
};

// A list reply page of `instrument` asking for `asked` records and holding the given ones.
template <class Reply, class Item>
Reply ListPage(void (Reply::*add)(std::unique_ptr<Item>), char instrument, int asked,
               const std::vector<int>& recordIds) {
  Reply page;
  page.Instrument = instrument;
  page.RqstRecordCnt = asked;
  for (int id : recordIds) {
    auto item = std::make_unique<Item>();
    item->Instrument = instrument;
    item->RecordId = id;
    item->Sym = "IBM";
    item->Acct = "EQ1";
    (page.*add)(std::move(item));
  }
  return page;
}

COrderListRplyMsg OrderPage(char instrument, int asked, const std::vector<int>& recordIds) {
  return ListPage(&COrderListRplyMsg::AddOrderUpdateItem, instrument, asked, recordIds);
}

CTradeListRplyMsg TradePage(char instrument, int asked, const std::vector<int>& recordIds) {
  return ListPage(&CTradeListRplyMsg::AddTradeUpdateItem, instrument, asked, recordIds);
}

}  // namespace

class SessionListPages : public SessionTest {
 protected:
  CBaseCache::ListState& Orders(char instrument) {
    return *m_global->Cache.GetOrderListState(instrument);
  }
  CBaseCache::ListState& Trades(char instrument) {
    return *m_global->Cache.GetTradeListState(instrument);
  }
  bool AllListsLoaded() {
    return std::all_of(std::begin(CBaseCache::kOrderClasses), std::end(CBaseCache::kOrderClasses),
                       [&](char c) { return Orders(c).ListLoaded; }) &&
           std::all_of(std::begin(CBaseCache::kTradeClasses), std::end(CBaseCache::kTradeClasses),
                       [&](char c) { return Trades(c).ListLoaded; });
  }
  bool PageTimerRuns() { return CMsgLoop::HasTimer(MainFrame(), CMainFrame::kListPageTimer); }
  COrderServer& LogIn() {
    UseQuoteServer();
    COrderServer& server = UseOrderServer();
    GiveCredentials();
    StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
    return server;
  }
};

TEST_F(SessionListPages, TheCompleteAccountListAsksForEveryListAfreshAndEmptyListsEndLoaded) {
  CListLoadFrame frame;
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return AllListsLoaded() && frame.startupComplete; }));
  EXPECT_TRUE(frame.loaded.empty()) << "nothing is announced while the login is in progress";
  // What an earlier list left behind must not hold the fresh lists back.
  Orders('E').FullListRequested = true;
  Orders('E').PageDue = true;
  Trades('X').FullListRequested = true;
  Orders('E').ListLoaded = false;
  m_global->RequestAccounts(CString());
  ASSERT_TRUE(WaitFor([&] { return AllListsLoaded() && frame.loaded.size() == 9; }));
  EXPECT_TRUE(PageTimerRuns());
  std::vector<std::pair<char, char>> expected;
  for (char c : CBaseCache::kOrderClasses) expected.emplace_back('O', c);
  for (char c : CBaseCache::kTradeClasses) expected.emplace_back('T', c);
  std::sort(expected.begin(), expected.end());
  std::sort(frame.loaded.begin(), frame.loaded.end());
  EXPECT_EQ(frame.loaded, expected) << "each class is announced once";
  EXPECT_FALSE(Orders('E').PageDue);
  EXPECT_FALSE(Orders('E').FullListRequested);
}

TEST_F(SessionListPages, AFullPageMakesTheNextPageDueAndThePageTimerAsksForItOnce) {
  COrderServer& server = LogIn();
  ASSERT_TRUE(WaitFor([&] { return AllListsLoaded(); }));
  CListLoadFrame frame;
  CMsgHandler& handler = MainFrame().GetMsgHandler();
  const SSender orderServer{SenderKind::OrderServer, m_global->GetMainConnection()};
  Orders('O').ListLoaded = false;
  Trades('X').ListLoaded = false;
  COrderListRplyMsg orders = OrderPage('O', 2, {40, 41});
  handler.OnOrderListReply(orders, orderServer);
  CTradeListRplyMsg trades = TradePage('X', 2, {7, 9});
  handler.OnTradeListReply(trades, orderServer);
  EXPECT_TRUE(Orders('O').PageDue);
  EXPECT_EQ(Orders('O').NextPageStart, 41);
  EXPECT_TRUE(Trades('X').PageDue);
  EXPECT_EQ(Trades('X').NextPageStart, 9);
  EXPECT_TRUE(frame.loaded.empty()) << "a full page completes nothing";

  const int received = server.GetReceivedCount();
  Advance(CMainFrame::kListPageMs);
  EXPECT_FALSE(Orders('O').PageDue);
  EXPECT_FALSE(Trades('X').PageDue);
  // The server has nothing behind those records: its short answers complete both classes.
  ASSERT_TRUE(WaitFor([&] { return Orders('O').ListLoaded && Trades('X').ListLoaded; }));
  EXPECT_EQ(server.GetReceivedCount(), received + 2);
  const std::vector<std::pair<char, char>> expected = {{'O', 'O'}, {'T', 'X'}};
  EXPECT_EQ(frame.loaded, expected);
}

TEST_F(SessionListPages, OnAStationOfTypeTAFullPageIsAskedForAtOnceAndNoPageTimerRuns) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return AllListsLoaded(); }));
  CListLoadFrame frame;
  MainFrame().KillTimer(CMainFrame::kListPageTimer);
  m_global->SetLoginStationTypeForTest('T');
  // The account list again: its completion asks for every list afresh.
  m_global->RequestAccounts(CString());
  const std::size_t classes =
      std::size(CBaseCache::kOrderClasses) + std::size(CBaseCache::kTradeClasses);
  ASSERT_TRUE(WaitFor([&] { return frame.loaded.size() == classes && AllListsLoaded(); }));
  EXPECT_FALSE(PageTimerRuns());

  Orders('E').ListLoaded = false;
  COrderListRplyMsg page = OrderPage('E', 1, {77});
  MainFrame().GetMsgHandler().OnOrderListReply(
      page, SSender{SenderKind::OrderServer, m_global->GetMainConnection()});
  EXPECT_FALSE(Orders('E').PageDue) << "nothing is left for a timer";
  EXPECT_EQ(Orders('E').NextPageStart, 77);
  ASSERT_TRUE(WaitFor([&] { return Orders('E').ListLoaded; })) << "the next page was asked for";
  EXPECT_NE(m_global->Cache.FindOrderByNumber(77), nullptr);
}
