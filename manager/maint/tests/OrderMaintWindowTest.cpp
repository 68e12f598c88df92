// The order maintenance window against the test order server: a supervisor opens an order's
// record, corrects it and sees the acceptance in the status bar; a save with no record loaded
// sends nothing.

#include <gtest/gtest.h>

#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/maint/OrderMaintView.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// Each test starts from a logged-in session whose server holds one order, known by m_recordId. The
// window's handle is kept beside the frame pointer because the handle can still be tested with
// IsWindow after the window has gone.
class OrderMaintWindow : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
    // The bit is or-ed in, so the station's other feature bits stay as they were.
    m_global->StationCfg.Features |= 0x8;
    COrderUpdateItem order;
    order.Acct = Account();
    order.Side = 'B';
    order.Qty = 500;
    order.LvsQty = 500;
    order.Sym = "IBM";
    // The two prices differ on purpose of the checks: a request that mixed them up would not
    // match.
    order.LmtPrice = 12.5;
    order.StpPrice = 11;
    order.PriceType = 8;
    order.Tif = 'D';
    order.Dest = "ARCA";
    order.OrderTime = "20260105093000";
    m_recordId = m_orderServer->AddDayOrder(order, kUser);
  }
  void TearDown() override {
    // The window goes before the session it works in is taken down.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  CString Account() const { return COrderServer::DemoBook().accounts.front().Acct; }
  // The record may still be on its way when this returns, so a test waits for GetLoadedRecord
  // before it reads the form.
  COrderMaintView& Open(int recordId) {
    m_frame =
        dynamic_cast<COrderMaintFrame*>(m_global->OpenOrderMaintWindow(recordId, Account(), 'E'));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    return *m_frame->GetView();
  }
  std::size_t Sent() const { return m_orderServer->GetOrderMaintMsgs().size(); }

  HeadlessScreen m_screen;
  int m_recordId = 0;
  COrderMaintFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(OrderMaintWindow, ALoadedStopLimitIsCorrectedAndTheAcceptanceShows) {
  COrderMaintView& view = Open(m_recordId);
  ASSERT_TRUE(WaitFor([&] { return view.GetLoadedRecord() != nullptr; }));
  SOrderMaintForm form = view.ReadForm();
  // For this order the form shows StpPrice, 11, as its price and LmtPrice, 12.5, as its stop. The
  // request must carry both back to their own fields, as the checks on sent confirm.
  EXPECT_EQ(form.price, "11");
  EXPECT_EQ(form.stop, "12.5");
  EXPECT_EQ(form.station, kUser);
  EXPECT_EQ(view.GetSideColour(), RGB(0, 0, 255));
  // Quantity and leaves go from 500 to 600 together, so the order remains wholly open.
  view.SetDlgItemText(OrderMaintIds::kQty, "600");
  view.SetDlgItemText(OrderMaintIds::kLeaves, "600");
  view.SendMessage(WM_COMMAND, OrderMaintIds::kSave, 0);
  ASSERT_TRUE(WaitFor([&] { return Sent() == 1; }));
  const COrderMaintRqstMsg& sent = m_orderServer->GetOrderMaintMsgs().back();
  EXPECT_EQ(sent.Action, 'C');
  EXPECT_EQ(sent.RecordId, m_recordId);
  EXPECT_EQ(sent.Qty, 600);
  EXPECT_EQ(sent.PriceType, 8);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 12.5);
  EXPECT_DOUBLE_EQ(sent.StpPrice, 11);
  ASSERT_TRUE(WaitFor([&] {
    return m_frame->GetStatusText() == FormatResText(6965, LoadResText(6967).GetString());
  }));
  EXPECT_EQ(m_orderServer->GetOrders().front()->Qty, 600);
  // Unlike the trade window, this one stays open after an accepted change.
  EXPECT_TRUE(IsWindow(m_frameHwnd));
}

TEST_F(OrderMaintWindow, ItsCaptionLeavesOutTheModeNoticeOtherWindowsShow) {
  // The notice is switched on before the window opens, so its very first caption is already put to
  // the test.
  m_global->SetModeNotice(true);
  COrderMaintView& view = Open(m_recordId);
  ASSERT_TRUE(WaitFor([&] { return view.GetLoadedRecord() != nullptr; }));
  CString caption;
  m_frame->GetWindowText(caption);
  // Find gives -1 for a text that is absent: zero or more means present, below zero means missing.
  EXPECT_GE(caption.Find(m_global->GetUserId()), 0) << caption.GetString();
  EXPECT_LT(caption.Find(LoadResText(2636)), 0) << caption.GetString();
  m_frame->SetLinkGroup(2);
  m_frame->GetWindowText(caption);
  EXPECT_LT(caption.Find(LoadResText(2636)), 0) << caption.GetString();
}

TEST_F(OrderMaintWindow, ASaveWithNoRecordLoadedSendsNothing) {
  // A record the server does not have: its request comes back.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6964));
  // The box is scripted before this call because it appears while the answer is awaited.
  COrderMaintView& view = Open(m_recordId + 1000);
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
  // A form that passes every check of its own.
  SOrderMaintForm form = view.ReadForm();
  form.station = kUser;
  form.qty = form.leaves = 100;
  form.price = "10";
  form.account = Account();
  form.tif = "DAY";
  view.WriteForm(form);
  SOrderMaintForm checked = view.ReadForm();
  // A result here would be a failed check; having none proves that the next box comes from the
  // missing record alone.
  ASSERT_FALSE(CheckOrderMaintForm(checked, false));
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(OrderMaintTexts::kNoRecord));
  view.SendMessage(WM_COMMAND, OrderMaintIds::kSave, 0);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
  // Time passes first, so that a request sent by mistake could reach the server and be counted.
  Advance(100);
  EXPECT_EQ(Sent(), 0U);
}

}  // namespace
