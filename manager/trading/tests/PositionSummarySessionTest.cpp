// The position summary end to end against the test servers: the trader logs in, opens the
// window from the main window's command; the positions the order server lists fill it, a fill
// of an order from a ticket changes its row, and a storm of quotes marks the row once for the
// next fast tick to repaint. The trader changes settings in the window's sheet, which apply to
// the open window and survive a reopen, and filters the rows from the header's menu.

#include <algorithm>
#include <memory>

#include "guilib/OrvHeaderCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsPages.h"
#include "manager/trading/tests/ClosableSpread.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "utility/MsgEnums.h"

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

  void Click(CWnd* window, int id) { window->SendMessage(WM_COMMAND, id, 0); }
  void TearDownFailures() {
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.GetString();
  }

  HeadlessScreen m_screen;
  CPositionSummaryFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

// A fill in a symbol the window had no row of: the new row asks for the symbol's quotes, which
// then reach the window and mark the row.
TEST_F(PositionSummarySession, ANewPositionsRowFollowsItsQuotes) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));
  CRecordingFrame ticket(101);
  COrderMsg order = DemoLimitOrder();
  order.Sym = "ORCL";
  ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true).IsEmpty());
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  ASSERT_TRUE(m_orderServer->FillOrder(m_orderServer->GetOrders().front()->RecordId));
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* row = view.FindRow("ORCL-DEMO1-E");
    return row && row->QuoteInfo;
  }));
  m_frame->OnFastTimer2();
  ASSERT_EQ(view.GetDirtyCount(), 0);
  m_quoteServer->PushQuote("ORCL");
  ASSERT_TRUE(WaitFor([&] { return view.GetDirtyCount() == 1; }));
}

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
  COrderMsg order = DemoLimitOrder();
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
  const CQuoteInfo* quote = view.FindRow("IBM-DEMO1-E")->QuoteInfo.get();
  ASSERT_TRUE(WaitFor([&] { return view.GetDirtyCount() > 0; }));
  EXPECT_EQ(view.GetDirtyCount(), 1) << "one row shows IBM: one mark however many quotes";
  m_frame->OnFastTimer2();
  EXPECT_EQ(view.GetDirtyCount(), 0);
  EXPECT_EQ(Cell(view, "IBM-DEMO1-E", 12), m_global->FormatPrice(quote->LastPrice));
  // Shown, the last price column paints the quote's price.
  view.GetListCtrl().SetColumnWidth(13, 80);
  auto painted = m_screen.Screen(&view);
  EXPECT_TRUE(painted->FindText(m_global->FormatPrice(quote->LastPrice)));

  // Scrolled sideways by the bar and then turned by the wheel, the totals stay under their
  // columns.
  CListCtrl& list = view.GetListCtrl();
  CListCtrl& totals = *m_frame->GetTotalsList();
  list.SetColumnWidth(2, 1500);
  m_frame->SendMessage(WM_ORV_COLUMN_WIDTH);
  const auto rowLeft = [](const CListCtrl& control) {
    CRect row;
    control.GetItemRect(0, &row, LVIR_BOUNDS);
    return row.left;
  };
  for (int i = 0; i < 3; ++i) view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  m_loop->PumpPending();
  ASSERT_LT(rowLeft(list), 0);
  EXPECT_EQ(rowLeft(totals), rowLeft(list));
}

TEST_F(PositionSummarySession, SettingsFromTheSheetApplyToTheWindowAndSurviveAReopen) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView* view = &OpenPositions();
  ASSERT_TRUE(WaitFor([&] { return view->GetListCtrl().GetItemCount() == 3; }));
  ASSERT_FALSE(view->ShowsTotals());
  ASSERT_GT(view->GetListCtrl().GetColumnWidth(5), 0);

  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* sheet = dynamic_cast<CSwSettingsSheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    CWnd* general = sheet->GetActivePage();
    // The white theme, and the position column (id 4) turned off.
    auto* themes = static_cast<CComboBox*>(general->GetDlgItem(CPsGeneralPg::kTheme));
    themes->SelectString(-1, LoadResText(2683));
    general->SendMessage(WM_COMMAND, MAKEWPARAM(CPsGeneralPg::kTheme, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(themes->GetSafeHwnd()));
    auto* columns = static_cast<CCheckListBox*>(general->GetDlgItem(CPsGeneralPg::kColumnList));
    ASSERT_EQ(columns->GetCount(), 90);
    EXPECT_EQ(columns->GetCheck(4), 1);
    columns->SetCheck(4, 0);
    // The totals row, which takes the top when no place was chosen.
    sheet->SetActivePage(1);
    CWnd* misc = sheet->GetActivePage();
    EXPECT_FALSE(misc->GetDlgItem(CPsMiscPg::kTotalRowPos)->IsWindowEnabled());
    misc->CheckDlgButton(CPsMiscPg::kTotalsShown, BST_CHECKED);
    Click(misc, CPsMiscPg::kTotalsShown);
    EXPECT_TRUE(misc->GetDlgItem(CPsMiscPg::kTotalRowPos)->IsWindowEnabled());
    Click(sheet, IDOK);
  });
  view->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdSettings, 0);
  TearDownFailures();

  // The open window shows them at once and its section keeps them.
  EXPECT_EQ(view->m_settings.theme, 7);
  EXPECT_EQ(view->GetListCtrl().GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(view->GetListCtrl().GetColumnWidth(5), 0);
  EXPECT_EQ(view->m_settings.totalRowPos, 0);
  EXPECT_TRUE(view->ShowsTotals());
  EXPECT_TRUE(m_frame->GetTotalsBar()->IsWindowVisible());
  const CString layout = m_global->GetLayoutFileName();
  EXPECT_EQ(GetProfileText(layout, m_frame->GetSection(), "FirstColor", ""), "255 255 255");

  // Closed and opened again, the window starts from them.
  m_frame->SendMessage(WM_CLOSE);
  ASSERT_FALSE(IsWindow(m_frameHwnd));
  m_frame = nullptr;
  view = &OpenPositions();
  ASSERT_TRUE(WaitFor([&] { return view->GetListCtrl().GetItemCount() == 3; }));
  EXPECT_EQ(view->m_settings.theme, 7);
  EXPECT_EQ(view->GetListCtrl().GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(view->GetListCtrl().GetColumnWidth(5), 0);
  EXPECT_TRUE(view->ShowsTotals());
}

TEST_F(PositionSummarySession, TheHeaderMenuFiltersTheRowsByTheClickedColumn) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));

  // A right click on the account heading, released where it was pressed: the header menu, whose
  // "filter this column" asks for the accounts to keep.
  m_dialogs.ChoosePopupCommand(32845);
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* values = static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CFilterColumnDlg::kValues)->GetSafeHwnd()));
    const int demo2 = values->FindStringExact(-1, "DEMO2");
    ASSERT_GE(demo2, 0);
    values->SetCheck(demo2, 1);
    Click(dialog, IDOK);
  });
  CRect heading;
  ASSERT_TRUE(view.GetHeader().GetItemRect(2, &heading));
  const CPoint press = heading.CenterPoint();
  view.GetHeader().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(press.x, press.y));
  view.GetHeader().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(press.x, press.y));
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 1; }));
  TearDownFailures();
  EXPECT_EQ(view.GetClickedPosition(), 2);
  EXPECT_EQ(view.RowAt(0)->PosItem->Acct, "DEMO2");
  ASSERT_EQ(m_dialogs.Popups().size(), 1U);
  // The account heading shows it is filtered.
  EXPECT_TRUE(view.GetHeader().GetFiltered(2));
  EXPECT_NE(view.GetHeadingText(2).Find("DEMO2"), -1);
}

TEST_F(PositionSummarySession, LinkModeJoinsAGroupAndTheMailPaneShowsNewMail) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  OpenPositions();
  CMainFrame& main = MainFrame();
  // The window starts link mode and joins the new group; Escape ends it.
  m_frame->SendMessage(WM_COMMAND, CPositionSummaryFrame::kCmdLinkMode, 0);
  EXPECT_TRUE(main.IsLinkMode());
  EXPECT_GE(m_frame->GetLinkGroup(), 1);
  EXPECT_EQ(m_frame->GetLinkGroup(), m_global->GetLinkGroup());
  MSG escape{};
  escape.hwnd = m_frame->GetSafeHwnd();
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  EXPECT_TRUE(m_frame->PreTranslateMessage(&escape));
  EXPECT_FALSE(main.IsLinkMode());

  // New mail marks the mail pane while the blink is on; with the totals off it is pane 1.
  main.SetNewMail(true);
  if (!m_global->IsMailBlinkOn()) m_global->FlipMailBlink();
  m_global->FrameHub.BroadcastMailIndicator();
  COrvStatusBar* status = m_frame->GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(m_frame->GetMailPane(), CPositionSummaryFrame::kTotalsMailPane);
  EXPECT_EQ(status->GetPaneText(m_frame->GetMailPane()), "M");
  m_frame->GetView()->m_settings.totalStatus = false;
  m_frame->SetStatusPanes();
  EXPECT_EQ(status->GetCount(), 2);
  EXPECT_EQ(status->GetPaneText(CPositionSummaryFrame::kPlainMailPane), "M");
}

TEST_F(PositionSummarySession, ARowFlattenedFromItsMenuGoesFlatAndTheWindowMenuClosesPart) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));
  // Only rows with their quote records are closed.
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* ibm = view.FindRow("IBM-DEMO1-E");
    const CPosRow* msft = view.FindRow("MSFT-DEMO1-E");
    return ibm && ibm->QuoteInfo && msft && msft->QuoteInfo;
  }));
  m_global->Settings.Misc.MultiCoverConfirm = true;
  CListCtrl& list = view.GetListCtrl();
  const auto pointOf = [&](const char* key) {
    CRect rect;
    list.GetItemRect(view.FindRow(key)->Index, &rect, LVIR_BOUNDS);
    return MAKELPARAM(40, rect.top + 2);
  };
  const auto lastOrder = [&]() { return m_orderServer->GetOrders().back().get(); };

  // The trader clicks the long IBM row and closes it all from the row's menu, after the question.
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pointOf("IBM-DEMO1-E"));
  view.SendMessage(WM_LBUTTONUP, 0, pointOf("IBM-DEMO1-E"));
  ASSERT_EQ(view.GetSingleSelectedRow(), view.FindRow("IBM-DEMO1-E"));
  m_dialogs.ExpectMessageBox(IDYES, "Close all");
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdFlatten);
  view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, pointOf("IBM-DEMO1-E"));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == 1; }));
  EXPECT_EQ(lastOrder()->Sym, "IBM");
  EXPECT_EQ(lastOrder()->Acct, "DEMO1");
  EXPECT_EQ(lastOrder()->Side, 'S');
  EXPECT_EQ(lastOrder()->Qty, 500);
  ASSERT_TRUE(m_orderServer->FillOrder(lastOrder()->RecordId));
  ASSERT_TRUE(WaitFor([&] { return Cell(view, "IBM-DEMO1-E", 4) == "0"; }));

  // A quarter of the short MSFT row from the window's menu buys back 50; a supervising station
  // may not close every row at once.
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pointOf("MSFT-DEMO1-E"));
  view.SendMessage(WM_LBUTTONUP, 0, pointOf("MSFT-DEMO1-E"));
  m_dialogs.ExpectMessageBox(IDYES, "(25%)");
  Click(m_frame, CPositionSummaryView::kCmdFlatten25);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == 2; }));
  EXPECT_EQ(lastOrder()->Sym, "MSFT");
  EXPECT_EQ(lastOrder()->Side, 'B');
  EXPECT_EQ(lastOrder()->Qty, 50);
  ASSERT_EQ(m_global->GetLoginStationType(), 'S');
  Click(m_frame, CPositionSummaryView::kCmdFlattenAll);
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderCount(), 2);
  TearDownFailures();
}

TEST_F(PositionSummarySession, CancelsFromTheRowMenuTakeTheSideOrTheAccountOfTheRow) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));
  // Resting orders: a buy and a sell of IBM in DEMO1, a buy of AAPL in DEMO2.
  CRecordingFrame ticket(101);
  const struct {
    const char* acct;
    const char* sym;
    char side;
  } placed[] = {{"DEMO1", "IBM", 'B'}, {"DEMO1", "IBM", 'S'}, {"DEMO2", "AAPL", 'B'}};
  for (const auto& p : placed) {
    COrderMsg order = DemoLimitOrder();
    order.Acct = p.acct;
    order.Sym = p.sym;
    order.Side = p.side;
    // Apart from the buy, so that no check sees the sells cross it.
    if (p.side == 'S') order.LmtPrice = 160;
    ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true).IsEmpty());
  }
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 3; }));
  for (const auto& order : m_orderServer->GetOrders()) {
    const int id = order->RecordId;
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(id) != nullptr; }));
  }
  const auto recordOf = [&](const char* sym, char side) {
    for (const auto& order : m_orderServer->GetOrders()) {
      if (order->Sym == sym && order->Side == side) return order->RecordId;
    }
    return 0;
  };
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  CListCtrl& list = view.GetListCtrl();
  CRect rect;
  list.GetItemRect(view.FindRow("IBM-DEMO1-E")->Index, &rect, LVIR_BOUNDS);
  const LPARAM at = MAKELPARAM(40, rect.top + 2);
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  view.SendMessage(WM_LBUTTONUP, 0, at);

  // The IBM row's sells go first; then its account's orders, which leaves DEMO2's AAPL.
  m_global->Settings.Misc.MultiCxlConfirm = false;
  const struct {
    UINT command;
    int cancelled;
  } steps[] = {{CPositionSummaryView::kCmdCancelSells, recordOf("IBM", 'S')},
               {CPositionSummaryView::kCmdCancelAccount, recordOf("IBM", 'B')}};
  std::size_t sent = before;
  for (const auto& step : steps) {
    m_dialogs.ChoosePopupCommand(step.command);
    view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    ++sent;
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sent; }));
    const COrderMsg& cancel = m_orderServer->GetOrderMsgs().back();
    EXPECT_TRUE(cancel.IsReason(MsgReasons::Cancel));
    EXPECT_EQ(cancel.RecordId, step.cancelled) << step.command;
    // Cancelled before the next step, which would otherwise cancel it a second time.
    ASSERT_TRUE(
        WaitFor([&] { return m_global->Cache.FindOrderByNumber(step.cancelled)->LvsQty == 0; }));
  }
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  TearDownFailures();
}

// A cancel over several rows stops at a notice (the same order cancelled twice in a second);
// while it is up, a new account list frees every position record. The rows after it still
// cancel their orders, by the symbols and accounts they showed.
TEST_F(PositionSummarySession, ACancelOverRowsGoesOnAfterANewAccountListDuringItsNotice) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 3; }));
  // Resting buys of IBM in DEMO1 and of AAPL in DEMO2, the account of the last row.
  CRecordingFrame ticket(101);
  for (const char* acct : {"DEMO1", "DEMO2"}) {
    COrderMsg order = DemoLimitOrder();
    order.Acct = acct;
    if (order.Acct == "DEMO2") order.Sym = "AAPL";
    ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true).IsEmpty());
  }
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 2; }));
  int aapl = 0;
  for (const auto& order : m_orderServer->GetOrders()) {
    const int id = order->RecordId;
    if (order->Sym == "AAPL") aapl = id;
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(id) != nullptr; }));
  }
  ASSERT_EQ(view.RowAt(2), view.FindRow("AAPL-DEMO2-E"));
  m_global->Settings.Misc.MultiCxlConfirm = false;
  CListCtrl& list = view.GetListCtrl();

  // The IBM row's buy is cancelled; at once, within the same second, every row's buys.
  const OrvTime start = GetClock().Now();
  ASSERT_TRUE(m_loop->PumpUntil([&] { return GetClock().Now() != start; }, 1100));
  list.SetItemState(-1, 0, LVIS_SELECTED);
  list.SetItemState(view.FindRow("IBM-DEMO1-E")->Index, LVIS_SELECTED, LVIS_SELECTED);
  Click(&view, CPositionSummaryView::kCmdCancelBuys);
  list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  bool reloaded = false;
  m_dialogs.OnNextDialog([&](CWnd* notice) {
    // The account list again: the old position records go, the orders come back.
    m_global->RequestAccounts(CString());
    reloaded = WaitFor([&] {
      return std::count(ticket.events.begin(), ticket.events.end(), "accounts loaded") == 1 &&
             m_global->Cache.FindOrderByNumber(aapl) != nullptr;
    });
    Click(notice, IDOK);
  });
  Click(&view, CPositionSummaryView::kCmdCancelBuys);
  ASSERT_TRUE(reloaded);
  ASSERT_TRUE(WaitFor([&] {
    const auto& sent = m_orderServer->GetOrderMsgs();
    return std::any_of(sent.begin(), sent.end(), [&](const COrderMsg& msg) {
      return msg.IsReason(MsgReasons::Cancel) && msg.RecordId == aapl;
    });
  }));
  TearDownFailures();
}

// A spread's leg rows borrow the cache's spread rows, which a new account list frees: the legs go
// with them at once, not at the next paint, so a command on the selected leg reads nothing freed.
TEST_F(PositionSummarySession, ANewAccountListTakesTheSpreadLegsAwayAtOnce) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  AddClosableSpread(m_global->Cache);
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  m_frame->GetTabBar()->SelectTab(1);
  view.Rebuild(CPositionSummaryView::kSpreads);
  CListCtrl& list = view.GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 1);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetSelectionMark(0);
  view.ToggleGroupRow(0);  // what a click on the group row does
  ASSERT_EQ(list.GetItemCount(), 3) << "the group and its two legs";
  list.SetItemState(-1, 0, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

  m_global->GetMainWindow()->GetMsgHandler().OnAccountsLoaded();
  EXPECT_EQ(list.GetItemCount(), 1) << "the legs went with the cache's spread rows";
  m_global->Settings.Misc.MultiCxlConfirm = false;
  Click(&view, CPositionSummaryView::kCmdCancelBuys);
  TearDownFailures();
}

// An order key on a position row closes it, in whole, by half or by a quarter; the row's own
// account takes the order, and a key for another account or symbol is refused.
TEST_F(PositionSummarySession, OrderKeysOnARowCloseItsPositionInTheRowsAccount) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* ibm = view.FindRow("IBM-DEMO1-E");
    const CPosRow* msft = view.FindRow("MSFT-DEMO1-E");
    return ibm && ibm->QuoteInfo && msft && msft->QuoteInfo;
  }));
  const auto key = [](WORD vk, int action) {
    CHotKeyRow row;
    row.CommandId = static_cast<WORD>(CHotKeyTable::kFirstCommandId + vk - VK_F2);
    row.KeyCode = vk;
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Quantity = 100;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.PriceBase = "150.25";
    row.Account = CHotKeyTable::MarkerCurrent();
    row.Destination = "ARCA";
    row.TimeInForce = "DAY";
    row.RepeatCount = 1;
    return row;
  };
  std::vector<CHotKeyRow> keys = {key(VK_F2, 7), key(VK_F3, 8), key(VK_F4, 64), key(VK_F5, 1),
                                  key(VK_F6, 1)};
  keys[3].Account = "DEMO2";
  keys[4].Symbol = "AAPL";
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.BuildAccelerators(true, false);
  m_global->Settings.Misc.RoundUp = true;
  const auto press = [&](const char* rowKey, UINT vk) {
    CListCtrl& list = view.GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED);
    const int item = view.FindRow(rowKey)->Index;
    list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(item);
    MSG msg{};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return m_frame->PreTranslateMessage(&msg) != FALSE;
  };
  const struct {
    const char* row;
    UINT vk;
    const char* sym;
    char side;
    int qty;
  } sent[] = {{"IBM-DEMO1-E", VK_F2, "IBM", 'S', 500},
              {"MSFT-DEMO1-E", VK_F3, "MSFT", 'B', 100},
              {"IBM-DEMO1-E", VK_F4, "IBM", 'S', 200}};
  for (const auto& s : sent) {
    const int before = m_orderServer->GetOrderCount();
    ASSERT_TRUE(press(s.row, s.vk));
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == before + 1; })) << s.vk;
    const auto& order = *m_orderServer->GetOrders().back();
    EXPECT_EQ(order.Sym, s.sym);
    EXPECT_EQ(order.Acct, "DEMO1");
    EXPECT_EQ(order.Side, s.side);
    EXPECT_EQ(order.Qty, s.qty);
  }
  const int placed = m_orderServer->GetOrderCount();
  for (const auto& [vk, text] : {std::pair{VK_F5, 6335}, std::pair{VK_F6, 6333}}) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(text));
    const std::size_t asked = m_dialogs.Boxes().size();
    ASSERT_TRUE(press("IBM-DEMO1-E", vk));
    ASSERT_EQ(m_dialogs.Boxes().size(), asked + 1) << vk;
    EXPECT_EQ(m_dialogs.Boxes().back().caption, LoadResText(3016));
  }
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderCount(), placed);
  TearDownFailures();
}

// A spread closed from its group row sends its legs through the order checks first. When a later
// leg is refused, the spread is not sent and the trader learns which legs went on their own.
TEST_F(PositionSummarySession, ASpreadStoppedAtARefusedLegNamesTheLegsThatWentAlone) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.PositionsLoaded; }));
  CBaseCache& cache = m_global->Cache;
  // A station that may send option orders.
  m_global->StationCfg.Features |= 0x100000;
  // Sold 10 of the first leg, which the closing order buys back; bought 10 of the second, whose
  // sale the checks refuse: the account may not sell options to open.
  AddClosableSpread(cache);
  for (const char* leg : kClosableSpreadLegs) {
    ASSERT_NE(cache.FindQuoteInfo(cache.AddInstrumentSuffix(leg, 'O')), nullptr) << leg;
  }
  CPositionSummaryView& view = OpenPositions();
  ASSERT_NE(m_frame, nullptr);
  m_frame->GetTabBar()->SelectTab(1);
  view.Rebuild(CPositionSummaryView::kSpreads);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 1);
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetSelectionMark(0);
  const int before = m_orderServer->GetOrderCount();
  // The checks show why the second leg stays; then the trader is told the first went alone.
  m_dialogs.AnswerNextDialog(IDOK);
  m_dialogs.ExpectMessageBox(IDOK, "IBM 130119C100");
  Click(&view, CPositionSummaryView::kCmdCloseWindow);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == before + 1; }));
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderCount(), before + 1) << "the spread itself stays unsent";
  EXPECT_EQ(m_orderServer->GetOrders().back()->Sym.Find("IBM 130119C100"), 0);
  const auto& boxes = m_dialogs.Boxes();
  const bool told = std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
    return box.caption == LoadResText(8131) && box.text.Find("IBM 130119C100") >= 0 &&
           box.text.Find("IBM 130119C110") < 0;
  });
  EXPECT_TRUE(told);
  TearDownFailures();
}

}  // namespace
