// The order history against the test order server: it registers for its instrument's lines,
// asks once for the stored lines of its order or basket, takes only the pushed lines that are
// its own, and replaces its rows with each answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

class OrderHistoryWindow : public LoggedInSession {
 protected:
  void TearDown() override {
    for (HWND h : m_opened) {
      if (IsWindow(h)) CWnd::FromHandle(h)->DestroyWindow();
    }
    LoggedInSession::TearDown();
  }
  void LogInWithLog() {
    LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.AddLogEntry(Line(1, "Basket TECH10 accepted", 0, 42));
      server.AddLogEntry(Line(2, "Order 7 accepted", 7, 0));
      server.AddLogEntry(Line(3, "Bought 100 IBM for TECH10", 8, 42));
    });
  }
  static CLogItem Line(int second, const char* text, int order, int basket) {
    CLogItem line;
    line.Acct = COrderServer::DemoBook().accounts.front().Acct;
    line.Time.Format("20261216%06d", 93000 + second);
    line.LogMsg = text;
    line.OrderRecordId = order;
    line.BasketRecordId = basket;
    return line;
  }
  COrderHistoryFrame& Open(int order, int basket, char instrument) {
    SWindowArgs args;
    args.numbers = {order, basket};
    args.instrument = instrument;
    auto* frame = dynamic_cast<COrderHistoryFrame*>(m_global->OpenOrderHistoryWindow(args));
    EXPECT_NE(frame, nullptr);
    m_opened.push_back(frame->GetSafeHwnd());
    return *frame;
  }
  int LogRequests() const {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg));
  }
  std::vector<CString> Texts(const COrderHistoryView& view) const {
    std::vector<CString> texts;
    for (int item = 0; item < view.GetRowCount(); ++item) texts.push_back(view.RowAt(item)->LogMsg);
    return texts;
  }
  void PushLog(const char* text, int order, int basket) {
    const CLogItem line = Line(9, text, order, basket);
    CLogMsg log;
    log.Acct = line.Acct;
    log.Time = line.Time;
    log.LogMsg = line.LogMsg;
    log.OrderRecordId = line.OrderRecordId;
    log.BasketRecordId = line.BasketRecordId;
    m_orderServer->Push(log);
  }

  HeadlessScreen m_screen;
  std::vector<HWND> m_opened;
};

// What a window of each instrument class registers for: the log lines and its class's order and
// trade updates, for every account, and the station's basket updates.
TEST_F(OrderHistoryWindow, ItRegistersForItsInstrumentsLines) {
  LogInWithLog();
  const struct {
    char instrument;
    std::vector<int> types;
  } cases[] = {{'B', {25, 113}},      {'F', {25, 130, 131}}, {'O', {25, 144, 145}},
               {'X', {25, 146, 147}}, {'E', {25, 19, 20}},   {'Q', {25, 19, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instrument);
    const std::size_t before = m_orderServer->GetRegistrations().size();
    COrderHistoryFrame& frame = Open(0, 42, c.instrument);
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRegistrations().size() >= before + 2; }));
    const auto& lines = m_orderServer->GetRegistrations()[before];
    std::vector<int> types = lines.types;
    std::sort(types.begin(), types.end());
    std::vector<int> wanted = c.types;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_TRUE(lines.registering);
    EXPECT_EQ(types, wanted);
    EXPECT_EQ(lines.objects.size(), COrderServer::DemoBook().accounts.size());
    const auto& baskets = m_orderServer->GetRegistrations()[before + 1];
    EXPECT_EQ(baskets.types, std::vector<int>{153});
    // Closing takes both back.
    frame.DestroyWindow();
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRegistrations().size() >= before + 4; }));
    EXPECT_FALSE(m_orderServer->GetRegistrations()[before + 2].registering);
  }
}

// Opened for basket 42 alone: the request names the basket only, so the server answers with its
// lines; a pushed basket update of 42 joins them, an order update of no basket does not.
TEST_F(OrderHistoryWindow, ABasketsHistoryTakesOnlyTheBasketsLines) {
  LogInWithLog();
  COrderHistoryFrame& frame = Open(0, 42, 'B');
  COrderHistoryView& view = *frame.GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  EXPECT_EQ(Texts(view),
            (std::vector<CString>{"Bought 100 IBM for TECH10", "Basket TECH10 accepted"}))
      << "newest first";

  COrderUpdateMsg noBasket;
  noBasket.MsgType = MsgTypes::BulletOrderUpdateMsg;
  noBasket.Acct = COrderServer::DemoBook().accounts.front().Acct;
  noBasket.RecordId = 42;
  noBasket.BasketRecordId = 0;
  noBasket.LogMsg = "An order of no basket";
  noBasket.UpdateTime = "20261216093010";
  m_orderServer->Push(noBasket);
  CBasketUpdateMsg basket;
  basket.RecordId = 42;
  basket.LogMsg = "Basket TECH10 complete";
  basket.Time = "20261216093020";
  basket.Station = m_global->GetUserId();
  m_orderServer->Push(basket);
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  Advance(100);
  EXPECT_EQ(Texts(view).front(), "Basket TECH10 complete");
  EXPECT_EQ(view.GetRowCount(), 3);
  EXPECT_EQ(LogRequests(), 1);
}

// Each answer replaces the rows; a window of neither order nor basket asks nothing.
TEST_F(OrderHistoryWindow, AnAnswerReplacesTheRows) {
  LogInWithLog();
  COrderHistoryFrame& frame = Open(7, 0, 'E');
  COrderHistoryView& view = *frame.GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 1; }));
  m_orderServer->AddLogEntry(Line(4, "Order 7 filled", 7, 0));
  frame.RequestHistory(7, 0);
  ASSERT_TRUE(WaitFor([&] { return LogRequests() == 2 && view.GetRowCount() == 2; }));
  Advance(100);
  EXPECT_EQ(Texts(view), (std::vector<CString>{"Order 7 filled", "Order 7 accepted"}));

  Open(0, 0, 'E');
  Advance(200);
  EXPECT_EQ(LogRequests(), 2);
}

// With "Sort" 0 the rows run oldest first and a pushed line of the order goes at the end.
TEST_F(OrderHistoryWindow, OldestFirstAppendsPushedLines) {
  LogInWithLog();
  CSettingsSection(m_global->GetLayoutFileName(), "OrderHistory-0").SetInt("Sort", 0);
  COrderHistoryView& view = *Open(8, 0, 'E').GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 1; }));
  PushLog("Order 8 done for the day", 8, 0);
  PushLog("Another order's line", 5, 0);
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  Advance(100);
  EXPECT_EQ(Texts(view),
            (std::vector<CString>{"Bought 100 IBM for TECH10", "Order 8 done for the day"}));
}

// The server refuses to list: a warning under the window's name, the rows stay.
TEST_F(OrderHistoryWindow, ARefusedRequestIsToldAndTheRowsStay) {
  LogInWithLog();
  COrderHistoryFrame& frame = Open(7, 0, 'E');
  ASSERT_TRUE(WaitFor([&] { return frame.GetView()->GetRowCount() == 1; }));
  m_orderServer->RefuseLogLists(true);
  frame.RequestHistory(7, 0);
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.Boxes().empty(); }));
  EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(3743));
  EXPECT_EQ(m_dialogs.Boxes().back().caption, "Order History");
  EXPECT_EQ(frame.GetView()->GetRowCount(), 1);
}

// The first window opens where the last one was saved; a further one takes its size only.
TEST_F(OrderHistoryWindow, AFurtherWindowTakesTheSavedSizeNotThePlace) {
  LogInWithLog();
  CSettingsSection(m_global->GetLayoutFileName(), "OrderHistory-0")
      .SetText("WindowPos", "120 140 720 440");
  CRect first;
  Open(7, 0, 'E').GetWindowRect(&first);
  EXPECT_EQ(first, CRect(120, 140, 720, 440));
  CRect second;
  Open(8, 0, 'E').GetWindowRect(&second);
  EXPECT_EQ(second.Size(), first.Size());
  EXPECT_NE(second.TopLeft(), first.TopLeft());
}

}  // namespace
