// The execution-report popup: the shared popup's stack of reports, the side colours and the
// report without a main text.

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

class ExeReportPopup : public SessionTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the main window, so a report shown with no window of
    // its own has one to go over.
    SessionTest::SetUp();
    MainFrame();
  }
  static CString Text(HWND dialog, int id) {
    CString text;
    CWnd::FromHandle(dialog)->GetDlgItemText(id, text);
    return text;
  }
  static CString Caption(HWND dialog) {
    CString text;
    CWnd::FromHandle(dialog)->GetWindowText(text);
    return text;
  }
  // A report bound for the shared popup, with the fields the dialog tests have in common. A test
  // that needs a window of its own, a modal run or a background changes the returned copy before
  // showing it.
  static SExeReportPopup Popup(const char* main, const char* second, char side = 0) {
    SExeReportPopup popup;
    popup.FirstLine = main;
    popup.SecondLine = second;
    popup.Caption = "Order Rejected";
    popup.Image = 199;
    popup.Side = side;
    popup.ReuseShared = true;
    return popup;
  }
  // The colour the dialog gives a static's text when it is painted.
  static COLORREF TextColourOf(HWND dialog, int id) {
    // The dialog is sent the message it would get while painting, with this DC. SendMessage
    // returns only after the handler has run, so the text colour it set can be read back from the
    // same DC without a real paint.
    CClientDC dc(CWnd::FromHandle(dialog));
    const HWND control = ::GetDlgItem(dialog, id);
    ::SendMessage(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                  reinterpret_cast<LPARAM>(control));
    return dc.GetTextColor();
  }
};

TEST_F(ExeReportPopup, ReportsStackInTheSharedPopupAndOkStepsBackUntilItCloses) {
  m_global->ShowExeReport(Popup("Buy 100 IBM 150.25 NYSE DEMO1", "Rejected: halted", 'B'), nullptr,
                          nullptr);
  // Just over a minute, so the first report's caption differs from the later ones even if the time
  // is shown only to the minute.
  m_clock.AdvanceMs(61000);
  m_global->ShowExeReport(Popup("Sell 200 MSFT 420.00 NYSE DEMO1", "ignored"), nullptr, nullptr);
  m_global->ShowExeReport(Popup("Buy 300 AAPL 190.00 NYSE DEMO1", "ignored"), nullptr, nullptr);
  // Reports and captions were stacked in one window.
  ASSERT_NE(m_global->ExeReports().Shared(), nullptr);
  const HWND shared = m_global->ExeReports().Shared()->GetSafeHwnd();
  // The main text follows the newest report while the second text stays that of the report that
  // opened the popup, which is why the later two pass "ignored".
  EXPECT_EQ(Text(shared, CExeReportDlg::kMainText), "Buy 300 AAPL 190.00 NYSE DEMO1");
  EXPECT_EQ(Text(shared, CExeReportDlg::kSecondText), "Rejected: halted") << "the first's";
  const CString latest = Caption(shared);
  // "Order Rejected (" is 16 characters; what follows depends on the clock and is only compared as
  // a whole further down.
  EXPECT_EQ(latest.Left(16), "Order Rejected (");
  // The newest report is already on show, so OK uncovers the other two from last to first. Three
  // reports therefore take three OKs: two step back and the third closes the window.
  const CString steps[] = {"Sell 200 MSFT 420.00 NYSE DEMO1", "Buy 100 IBM 150.25 NYSE DEMO1"};
  for (const CString& previous : steps) {
    ::SendMessage(shared, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(::IsWindow(shared));
    EXPECT_EQ(Text(shared, CExeReportDlg::kMainText), previous);
  }
  EXPECT_NE(Caption(shared), latest) << "the first report's own time, a minute earlier";
  ::SendMessage(shared, WM_COMMAND, IDOK, 0);
  // Pending messages are run so that the closing is complete before the handle and the shared
  // pointer are checked.
  m_loop->PumpPending();
  EXPECT_FALSE(::IsWindow(shared));
  EXPECT_EQ(m_global->ExeReports().Shared(), nullptr);
  // A fourth report opens a new shared popup.
  m_global->ShowExeReport(Popup("Buy 1 IBM MKT NYSE DEMO1", "again"), nullptr, nullptr);
  ASSERT_NE(m_global->ExeReports().Shared(), nullptr);
  EXPECT_NE(m_global->ExeReports().Shared()->GetSafeHwnd(), shared);
}

TEST_F(ExeReportPopup, TheMainTextTakesTheSidesColourAndADarkBackgroundTurnsEveryTextWhite) {
  struct Case {
    // One row of the table: the side and background given to the report, then the colours expected
    // for its two texts. The sides go in pairs, B with M, S with P and T with E, and side 0 leaves
    // the main text in the window text colour. The dark red background overrides the side colour,
    // while light yellow keeps it.
    char side;
    int background;
    COLORREF main;
    COLORREF second;
  };
  // Read from the system rather than written as black, so the expectation holds under whatever
  // colours the desktop uses.
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF white = RGB(255, 255, 255);
  const Case cases[] = {
      {'B', -1, RGB(0, 0, 255), text},
      {'M', -1, RGB(0, 0, 255), text},
      {'S', -1, RGB(255, 0, 0), text},
      {'P', -1, RGB(255, 0, 0), text},
      {'T', -1, RGB(128, 0, 128), text},
      {'E', -1, RGB(128, 0, 128), text},
      {0, -1, text, text},
      {'B', RGB(128, 0, 0), white, white},
      {'S', CExeReportDlg::kLightYellow, RGB(255, 0, 0), text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.background);
    SExeReportPopup popup = Popup("Buy 100 IBM 150.25 NYSE DEMO1", "Rejected", c.side);
    popup.ReuseShared = true;
    popup.Colour = c.background;
    m_global->ShowExeReport(popup, nullptr, nullptr);
    ASSERT_NE(m_global->ExeReports().Shared(), nullptr);
    const HWND shared = m_global->ExeReports().Shared()->GetSafeHwnd();
    EXPECT_EQ(TextColourOf(shared, CExeReportDlg::kMainText), c.main);
    EXPECT_EQ(TextColourOf(shared, CExeReportDlg::kSecondText), c.second);
    ::SendMessage(shared, WM_COMMAND, IDOK, 0);
    // The popup has to be gone before the next case. Otherwise the next report would stack on this
    // one instead of opening a popup with its own background.
    m_loop->PumpPending();
  }
}

TEST_F(ExeReportPopup, AReportWithoutAMainTextShowsTheSecondInBoldOverBoth) {
  m_global->ShowExeReport(Popup("", "The order server is not connected."), nullptr, nullptr);
  ASSERT_NE(m_global->ExeReports().Shared(), nullptr);
  CWnd* popup = m_global->ExeReports().Shared();
  CWnd* main = popup->GetDlgItem(CExeReportDlg::kMainText);
  CWnd* second = popup->GetDlgItem(CExeReportDlg::kSecondText);
  // The hidden main text keeps its rectangle, so it can still measure how far the second text must
  // reach: to the same right and bottom edges.
  EXPECT_FALSE(main->IsWindowVisible());
  CRect mainRect, secondRect;
  main->GetWindowRect(&mainRect);
  second->GetWindowRect(&secondRect);
  EXPECT_EQ(secondRect.right, mainRect.right);
  EXPECT_EQ(secondRect.bottom, mainRect.bottom);
  LOGFONT font{};
  second->GetFont()->GetLogFont(&font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
}

TEST_F(ExeReportPopup, ANoticeOverTheMainWindowLeavesTheKeysWhereTheTraderTypes) {
  CWnd ticket;
  // A plain top-level window stands in for an order ticket. It must be in front before the notice
  // appears, or the check that the notice left the foreground alone would prove nothing.
  ASSERT_TRUE(ticket.CreateEx(0, nullptr, "Ticket", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(40, 40, 400, 300), nullptr, 0));
  ::SetForegroundWindow(ticket.GetSafeHwnd());
  // A notice of no window of its own goes over the main window; the ticket keeps the keys.
  m_global->ShowExeReport(Popup("Buy 100 IBM 150.25 NYSE DEMO1", "Filled"), nullptr, nullptr);
  ASSERT_NE(m_global->ExeReports().Shared(), nullptr);
  EXPECT_TRUE(m_global->ExeReports().Shared()->IsWindowVisible());
  EXPECT_EQ(::GetForegroundWindow(), ticket.GetSafeHwnd());
  // A report over the window that asked for it is where the trader looks next.
  SExeReportPopup own = Popup("Sell 100 IBM 150.25 NYSE DEMO1", "Rejected");
  // Not shared and given the ticket as its window, this report is not the one Shared() returns, so
  // the test finds it as the foreground window.
  own.ReuseShared = false;
  m_global->ShowExeReport(own, nullptr, &ticket);
  const HWND front = ::GetForegroundWindow();
  EXPECT_NE(front, ticket.GetSafeHwnd());
  EXPECT_EQ(Text(front, CExeReportDlg::kMainText), "Sell 100 IBM 150.25 NYSE DEMO1");
  ::SendMessage(front, WM_COMMAND, IDOK, 0);
  // The window is destroyed while its CWnd, a local of this test, still exists.
  ticket.DestroyWindow();
}

TEST_F(ExeReportPopup, AModalReportEndsOnOk) {
  SExeReportPopup popup = Popup("Sell 500 IBM 150.25 NYSE DEMO1", "The account may only close.");
  popup.Modal = true;
  // The answer is set up before the report is shown, because a modal report returns to its caller
  // only after it has been closed.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CExeReportDlg::kTemplate);
    ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  });
  m_global->ShowExeReport(popup, nullptr, nullptr);
  EXPECT_EQ(m_dialogs.DialogsRun(), 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  // Popup() asks for the shared window, but a modal report does not become it.
  EXPECT_EQ(m_global->ExeReports().Shared(), nullptr);
}

TEST_F(ExeReportPopup, AnOrderTheChecksRefuseIsExplainedInTheModalReport) {
  // A change from a station without the change right: the first check refuses it.
  COrderMsg order;
  order.AddReason(MsgReasons::Replace);
  order.Instrument = 'E';
  order.Side = 'B';
  order.Qty = 100;
  order.Sym = "IBM";
  order.PriceType = static_cast<int>(PriceTypes::Lmt);
  order.LmtPrice = 150.25;
  order.Acct = "DEMO1";
  order.Dest = "NYSE";
  order.Tif = 'D';
  // Both texts are copied inside the callback, while the dialog's controls exist; after
  // CheckAndSend returns there is no dialog left to read.
  CString reason;
  CString summary;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CExeReportDlg::kTemplate);
    reason = Text(wnd->GetSafeHwnd(), CExeReportDlg::kSecondText);
    summary = Text(wnd->GetSafeHwnd(), CExeReportDlg::kMainText);
    ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(
      m_global->OrderChecker.CheckAndSend(&order, nullptr, nullptr, true, nullptr).IsEmpty());
  EXPECT_EQ(m_dialogs.DialogsRun(), 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << "no message box besides the report";
  EXPECT_EQ(reason, "Trader not enabled for Order Change");
  // The quantity and symbol must follow the first word directly, whatever that word is: in "Buy
  // 100 IBM" the first space is at 3 and "100 IBM" at 4. A summary without "100 IBM" cannot pass,
  // since Find gives -1 and the right side is never below 0.
  EXPECT_EQ(summary.Find("100 IBM"), summary.Find(' ') + 1) << summary.GetString();
  EXPECT_NE(summary.Find("DEMO1"), -1);
}

}  // namespace
