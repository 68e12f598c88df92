// The locate monitor in a logged-in station against the loopback order server, worked through
// the presenter: opened from the main window's menu, a request typed into its bar is checked
// and sent (by its button or Enter), the server's offer opens its dialog and is accepted, the
// rejected locates are cancelled from the row menu 40 ms apart while the filled one is left
// alone.

#include <gtest/gtest.h>

#include "guilib/Caption.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/market/locate/LocateOfferDlg.h"
#include "manager/market/locate/LocateWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kCmdOpenLocate = 33329;
constexpr int kLocateRight = 0x80000;
constexpr int kCancelRight = 0x08;

class LocateWindowOnScreen : public SessionOnScreen {
 protected:
  // The demo book with a desk account that may borrow and a destination that takes locates.
  // `wideAccount`, when given, is one more desk account that may borrow.
  CMainFrame* LogIn(const char* wideAccount = nullptr) {
    UseQuoteServer();
    COrderServer::SBook book = COrderServer::DemoBook();
    for (CAcctItem& account : book.accounts) {
      if (account.Acct == "DEMO2") account.Flags |= kLocateAccountFlag;
    }
    if (wideAccount) {
      CAcctItem wide = book.accounts.front();
      wide.Acct = wideAccount;
      wide.Flags |= kLocateAccountFlag;
      book.accounts.push_back(wide);
    }
    CPropDestItem locates;
    locates.Dest = "LOCX";
    locates.RealDest = "LOCX";
    locates.Instrument = 'B';
    locates.DestType = "BROKER";
    book.destinations.push_back(locates);
    COrderServer& server = UseOrderServer();
    server.SetBook(book);
    server.SetStationFeatures(kCancelRight);
    server.SetStationFeatures2(kLocateRight);
    GiveCredentials();
    CMainFrame* frame = MakeMainWindow(CRect(20, 20, 700, 220));
    if (!frame) return nullptr;
    frame->StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && frame->IsStartupComplete(); }));
    return frame;
  }

  CLocateFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenLocate)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CLocateFrame*>(m_global->FindFrameOfKind(CLocateFrame::kKind));
    if (frame) frame->MoveWindow(CRect(10, 240, 700, 600));
    return frame;
  }

  HWND Control(CLocateFrame& frame, int id) {
    CWnd* control = frame.Bar().GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
  }

  // Types a request into the bar and clicks its button.
  void AskFor(CLocateFrame& frame, const char* qty, const char* symbol) {
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, Control(frame, kLocateQtyEdit), qty));
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter,
                                          frame.Bar().Symbol().GetEdit().GetSafeHwnd(), symbol));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(frame, CLocateBar::kSend)));
  }

  std::size_t LocatesSent() const {
    std::size_t count = 0;
    for (const COrderMsg& order : m_orderServer->GetOrderMsgs()) {
      if (order.Instrument == 'B' && order.IsReason(MsgReasons::Create)) ++count;
    }
    return count;
  }

  static CPoint RowPoint(CLocateView& view, int item) {
    CRect rect;
    view.GetListCtrl().GetItemRect(item, &rect, LVIR_BOUNDS);
    CPoint point(rect.left + 100, rect.CenterPoint().y);
    view.GetListCtrl().ClientToScreen(&point);
    return point;
  }
};

TEST_F(LocateWindowOnScreen, ALocateIsAskedForOfferedAndAcceptedAndTheOpenOnesCancelled) {
  ASSERT_NE(LogIn(), nullptr);
  CLocateFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CLocateView& view = *frame->GetView();
  CString account;
  frame->Bar().GetDlgItemText(kLocateAcctCombo, account);
  EXPECT_EQ(account, "DEMO2") << "only the account that may borrow is offered";
  CString dest;
  frame->Bar().GetDlgItemText(kLocateDestCombo, dest);
  EXPECT_EQ(dest, "LOCX");

  // No shares: refused, nothing sent.
  m_dialogs.ExpectMessageBox(IDOK, "quantity above zero");
  AskFor(*frame, "0", "GME");
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(LocatesSent(), 0u);

  // 800 GME asked; the server's list holds 500, which it offers and the trader accepts.
  AskFor(*frame, "800", "gme");
  ASSERT_TRUE(WaitFor([&] { return LocatesSent() == 1u; }));
  const COrderMsg& asked = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(asked.Sym, "GME");
  EXPECT_EQ(asked.Qty, 800);
  EXPECT_EQ(asked.Acct, "DEMO2");
  EXPECT_EQ(asked.Dest, "LOCX");
  EXPECT_EQ(asked.Side, 'B');
  EXPECT_EQ(asked.OriginPid, m_global->CmdLine.Pid);
  CString qtyAfter;
  frame->Bar().GetDlgItemText(kLocateQtyEdit, qtyAfter);
  EXPECT_EQ(qtyAfter, "0") << "the bar starts afresh after a request";
  ASSERT_TRUE(WaitFor([&] { return CLocateOfferDlg::OpenDialogs().size() == 1u; }));
  ASSERT_EQ(view.GetItemCount(), 1);
  CLocateOfferDlg& offer = *CLocateOfferDlg::OpenDialogs().front();
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, offer.GetDlgItem(IDOK)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] {
    const SLocateRow* row = view.RowAt(0);
    return row && row->order && row->order->CumExecQty == 500;
  }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 500);

  // Symbols no list holds are rejected; their dialogs only tell, and the locates stay open.
  // The second goes with Enter from the bar.
  AskFor(*frame, "100", "xyz");
  ASSERT_TRUE(WaitFor([&] { return CLocateOfferDlg::OpenDialogs().size() == 1u; }));
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, CLocateOfferDlg::OpenDialogs().front()->GetDlgItem(IDOK)->GetSafeHwnd()));
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, Control(*frame, kLocateQtyEdit), "200"));
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, frame->Bar().Symbol().GetEdit().GetSafeHwnd(),
                                        "qqq"));
  ASSERT_TRUE(
      screen_input::PressKey(*m_presenter, Control(*frame, kLocateQtyEdit), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return CLocateOfferDlg::OpenDialogs().size() == 1u; }));
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, CLocateOfferDlg::OpenDialogs().front()->GetDlgItem(IDOK)->GetSafeHwnd()));
  ASSERT_EQ(view.GetItemCount(), 3);
  EXPECT_EQ(view.RowAt(0)->order->Sym, "QQQ") << "the newest on top";
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "locate.png");

  // All selected and cancelled from the row menu after the trader agrees: the two open ones go
  // to the server 40 ms apart, the filled one is left alone.
  m_dialogs.ChoosePopupCommand(ID_EDIT_SELECT_ALL);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 0),
                                    Qt::RightButton));
  ASSERT_EQ(view.SelectedKeys().size(), 3u);
  m_dialogs.ExpectMessageBox(IDYES, "Cancel the 3 selected locates");
  m_dialogs.ChoosePopupCommand(CLocateFrame::kCmdCancel);
  const std::int64_t before = m_clock.TickMs();
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 0),
                                    Qt::RightButton));
  EXPECT_GE(m_clock.TickMs() - before, 2 * CLocateFrame::kCancelSpacingMs);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMaintMsgs().size() == 2u; }));
  const auto& cancels = m_orderServer->GetOrderMaintMsgs();
  EXPECT_EQ(cancels[0].Sym, "QQQ");
  EXPECT_EQ(cancels[1].Sym, "XYZ");
  EXPECT_EQ(cancels[0].Action, 'C');
  EXPECT_EQ(cancels[0].LvsQty, 0);

  // A double click on a locate opens its history.
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 2)));
  EXPECT_NE(m_global->FindFrameOfKind(WindowKind::kOrderHistory), nullptr);

  // The layout keeps the window's columns.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), CLocateFrame::kSection);
  EXPECT_EQ(saved.Text("OrderCols"), "0 1 2 3 4 5 6 7 8");
  EXPECT_EQ(saved.Text("ControlBars"), "1,1,0,1");
}

TEST_F(LocateWindowOnScreen, SideBySideStationsNameTheirWindowAndAccountsDropWideEnough) {
  m_global->CmdLine.Multi = true;
  m_global->Settings.InstanceSection = "Desk B";
  ASSERT_NE(LogIn("LONGDESKACCOUNTFORBORROWING"), nullptr);
  CLocateFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(caption.Left(9), "Desk B - ") << caption.Str();

  // The drop-down shows the longest account whole, beside its scroll bar.
  auto* accounts = dynamic_cast<CComboBox*>(frame->Bar().GetDlgItem(kLocateAcctCombo));
  ASSERT_NE(accounts, nullptr);
  ASSERT_GE(accounts->FindStringExact(-1, "LONGDESKACCOUNTFORBORROWING"), 0);
  CClientDC dc(accounts);
  CFont* old = dc.SelectObject(accounts->GetFont());
  const int wanted =
      dc.GetTextExtent("LONGDESKACCOUNTFORBORROWING").cx + GetSystemMetrics(SM_CXVSCROLL);
  dc.SelectObject(old);
  CRect box;
  accounts->GetWindowRect(&box);
  ASSERT_GT(wanted, box.Width()) << "the name is wider than the box";
  EXPECT_GE(accounts->GetDroppedWidth(), wanted);

  // The instance's colours follow a change of the settings.
  ASSERT_NE(frame->GetCustomCaption(), nullptr);
  m_global->Settings.ActiveColor = RGB(10, 120, 30);
  frame->OnSettingsChanged({});
  EXPECT_EQ(frame->GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(10, 120, 30));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "locate-multi.png");
}

}  // namespace
