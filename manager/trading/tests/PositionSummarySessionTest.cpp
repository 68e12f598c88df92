// The position summary end to end against the test servers: the trader logs in, opens the
// window from the main window's command; the positions the order server lists fill it, a fill
// of an order from a ticket changes its row, and a storm of quotes marks the row once for the
// next fast tick to repaint.

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/HeadlessScreen.h"

namespace {

constexpr UINT kCmdOpenPositions = 32823;

class PositionSummarySession : public LoggedInSession {
 protected:
  void LogIn() {
    LoggedInSession::LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
    });
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  CPositionSummaryView& OpenPositions() {
    MainFrame().SendMessage(WM_COMMAND, kCmdOpenPositions);
    m_frame = dynamic_cast<CPositionSummaryFrame*>(
        m_global->FindFrameOfKind(CPositionSummaryFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->MoveWindow(CRect(0, 0, 1000, 400));
    return *m_frame->GetView();
  }
  // The text of a column of the row listed for the key.
  static CString Cell(CPositionSummaryView& view, const char* key, int id) {
    const CPosRow* row = view.FindRow(key);
    return row ? view.GetCellText(row, id + 1) : CString("<no row>");
  }

  HeadlessScreen m_screen;
  CPositionSummaryFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(PositionSummarySession, ServerPositionsListAndAFillAndQuotesMoveThem) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  // The three positions of the demo book, sorted by account.
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));
  EXPECT_EQ(Cell(view, "IBM-DEMO1-E", 4), "500");
  EXPECT_EQ(Cell(view, "MSFT-DEMO1-E", 4), "(200)");
  EXPECT_EQ(Cell(view, "AAPL-DEMO2-E", 1), "DEMO2");
  EXPECT_EQ(view.RowAt(2)->PosItem->Acct, "DEMO2");

  // A buy of 100 IBM from a ticket, filled: the row follows the position message.
  CRecordingFrame ticket(101);
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'E';
  order.Acct = "DEMO1";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 150.25;
  order.PriceType = static_cast<int>(PriceTypes::Lmt);
  order.Tif = 'D';
  order.Dest = "ARCA";
  ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true).IsEmpty());
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  ASSERT_TRUE(m_orderServer->FillOrder(m_orderServer->GetOrders().front()->RecordId));
  ASSERT_TRUE(WaitFor([&] { return Cell(view, "IBM-DEMO1-E", 2) == "100"; }));
  EXPECT_EQ(Cell(view, "IBM-DEMO1-E", 4), "600");
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 3);
  EXPECT_EQ(view.GetTotalsRow().PosItem->SharesBot, 100);

  // Quotes for IBM reach the window once it asked for them; a storm marks its row once.
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* row = view.FindRow("IBM-DEMO1-E");
    return row && row->QuoteInfo;
  }));
  m_frame->OnFastTimer2();
  for (int i = 0; i < 40; ++i) m_quoteServer->PushQuote("IBM");
  const CQuoteInfo* quote = view.FindRow("IBM-DEMO1-E")->QuoteInfo;
  ASSERT_TRUE(WaitFor([&] { return view.GetDirtyCount() > 0; }));
  EXPECT_EQ(view.GetDirtyCount(), 1) << "one row shows IBM: one mark however many quotes";
  m_frame->OnFastTimer2();
  EXPECT_EQ(view.GetDirtyCount(), 0);
  EXPECT_EQ(Cell(view, "IBM-DEMO1-E", 12), m_global->FormatPrice(quote->LastPrice));
  // Shown, the last price column paints the quote's price.
  view.GetListCtrl().SetColumnWidth(13, 80);
  auto painted = m_screen.Screen(&view);
  EXPECT_TRUE(painted->FindText(m_global->FormatPrice(quote->LastPrice)));
}

}  // namespace
