// A trader's day on the demo station: orders typed, clicked and sent from each order window with
// every right the demo station has, changed and cancelled where they rest, and the fills found
// in the position summary and the main window's account list afterwards.

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <string>

#include "guilib/ComboTree.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavColumns.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/aoe/AoeDialogs.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrderView.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeView.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmRows.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

namespace si = screen_input;

constexpr UINT kDemoMenuLevelOne = 32892;
constexpr UINT kDemoMenuLevelTwo = 32882;
constexpr UINT kDemoMenuMini = 32881;
constexpr UINT kDemoMenuOptionsOe = 33169;
constexpr UINT kDemoMenuListOe = 33103;
constexpr UINT kDemoMenuPositions = 32823;
constexpr UINT kDemoMenuLadder = 32929;
constexpr UINT kDemoMenuAdvancedOe = 33480;
// Where the windows open: below the main window's tool bar.
constexpr CPoint kDemoPlace(20, 60);
// The ticket's menu command that shows its extended layout.
constexpr UINT kDemoCmdExtendedTicket = 32789;

class DemoTrading : public WithTraderHands<DemoStation> {
 protected:
  // Logged in as the demo station; orders rest at the server until changed or cancelled.
  bool LogIn() { return LogInWithOrdersResting(); }

  // A drop list's entry saying `text` taken as a hand takes it: the list opened by a click,
  // stepped down to the entry, taken with Enter.
  bool PickText(HWND box, const CString& text) {
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(box));
    if (!combo || combo->FindStringExact(-1, text) < 0 || !Click(box)) return false;
    for (int step = 0;
         step <= combo->GetCount() && combo->GetCurSel() != combo->FindStringExact(-1, text);
         ++step) {
      Press(box, Qt::Key_Down);
    }
    Press(box, Qt::Key_Return);
    CString shown;
    combo->GetWindowText(shown);
    return shown == text;
  }

  // The list order entry opened from the menu with a row typed in for each symbol.
  CLoeFrame* OpenListOf(std::initializer_list<const char*> symbols) {
    auto* frame = OpenFromMenu<CLoeFrame>(kDemoMenuListOe, kDemoPlace);
    if (!frame) return nullptr;
    CLoeView& list = *frame->GetView();
    for (const char* symbol : symbols) {
      EXPECT_TRUE(si::TypeInto(*m_presenter, EditOf(list, CLoeView::kAddSymbolId), symbol));
      EXPECT_TRUE(Press(EditOf(list, CLoeView::kAddSymbolId), Qt::Key_Return));
    }
    EXPECT_EQ(list.Rows().size(), symbols.size());
    return frame;
  }

  // The edit a trader types into: the control itself, or the edit of its combo box.
  static HWND EditOf(CWnd& parent, UINT id) {
    CWnd* control = parent.GetDlgItem(id);
    if (!control) return nullptr;
    CWnd* inner = control->GetWindow(GW_CHILD);
    return (inner ? inner : control)->GetSafeHwnd();
  }

  // How many order messages the server has received.
  std::size_t Received() const { return m_orderServer->GetOrderMsgs().size(); }
  bool AwaitReceived(std::size_t count) {
    const bool came = WaitFor([&] { return Received() >= count; });
    if (!came && !m_dialogs.Boxes().empty()) {
      ADD_FAILURE() << "the station said: " << m_dialogs.Boxes().back().text.Str();
    }
    for (const auto& failure : m_dialogs.Failures()) {
      if (!came) ADD_FAILURE() << failure.Str();
    }
    return came;
  }

  // The window's picture, saved as demo-trading-<name>.png.
  void ShootAs(CBaseFrame& frame, const std::string& name) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, frame.GetSafeHwnd(),
                      ScreenshotFolder() / ("demo-trading-" + name + ".png"));
  }
};

// The ladder: a stock typed in leaves it empty with a word why; the demo's futures contract
// picked from the contract tree shows a book that moves with the contract's trades, and a click
// on its ask column buys one for the futures account on the futures exchange.
TEST_F(DemoTrading, TheLadderBuysTheDemoContractPickedFromItsTree) {
  ASSERT_TRUE(LogIn());
  auto* ladder = OpenFromMenu<CDomeFrame>(kDemoMenuLadder, kDemoPlace);
  ASSERT_NE(ladder, nullptr);
  CDomeView& view = *ladder->GetView();
  const HWND top = ladder->GetSafeHwnd();
  ASSERT_TRUE(TypeInto(EditOf(view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  EXPECT_EQ(ladder->GetSymbol(), "");
  EXPECT_GE(ladder->GetStatusText().Find("IBM is not a futures contract"), 0)
      << ladder->GetStatusText().Str();

  // Down through the market, the category and the family to the contract.
  ComboTree& tree = view.SymbolTree();
  CRect button;
  tree.GetDropDownButton().GetWindowRect(&button);
  ASSERT_TRUE(ClickAt(tree.GetDropDownButton().GetSafeHwnd(), button.CenterPoint()));
  ASSERT_TRUE(tree.GetDroppedState());
  const HWND branches = tree.GetTree().GetSafeHwnd();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right,
                      Qt::Key_Down, Qt::Key_Return}) {
    ASSERT_TRUE(Press(branches, key));
  }
  const CString contract = CQuoteServer::kFuturesSymbol;
  ASSERT_EQ(ladder->GetSymbol(), contract);
  CDomeModel& model = view.Model();
  ASSERT_TRUE(WaitFor([&] {
    Advance(300);
    return model.BestLevel(true) && model.GetBestAskRow() >= 1;
  })) << "the contract's book never came";
  EXPECT_EQ(view.GetAccount(), "DEMOF");
  EXPECT_EQ(view.GetFieldText(CDomeView::kDestId), "CME");

  // The contract trades until its bid moves; the book's best bid follows.
  const double firstBid =
      CQuoteServer::MakeQuote(contract, m_quoteServer->GetTick(contract)).BidPrice;
  double bid = firstBid;
  for (int trade = 0; trade < 50 && bid == firstBid; ++trade) {
    m_quoteServer->PushQuote(contract);
    bid = CQuoteServer::MakeQuote(contract, m_quoteServer->GetTick(contract)).BidPrice;
  }
  ASSERT_NE(bid, firstBid);
  EXPECT_TRUE(WaitFor([&] {
    Advance(300);
    const SDomeLevel* best = model.BestLevel(true);
    return best && best->price == model.Scale(bid);
  })) << "the book stayed where it was while the contract traded at "
      << bid;
  // The rows follow at the window's next tick.
  Advance(300);
  si::Settle(*m_presenter);

  // A click on the best ask buys there.
  const int askRow = model.GetBestAskRow();
  EXPECT_EQ(model.PriceOfRow(askRow), model.Scale(bid + CQuoteServer::kFuturesTick));
  CRect cell;
  ASSERT_TRUE(view.Grid().GetCellRect(askRow, view.ColumnOfKind(dome_kind::kAsk), &cell));
  CPoint middle = cell.CenterPoint();
  view.Grid().ClientToScreen(&middle);
  const std::size_t before = Received();
  ASSERT_TRUE(ClickAt(view.Grid().GetSafeHwnd(), middle));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg bought = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(bought.Sym, contract);
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(bought.Qty, 1);
  EXPECT_EQ(bought.Acct, "DEMOF");
  EXPECT_EQ(bought.Dest, "CME");
  EXPECT_EQ(model.Scale(bought.LmtPrice), model.PriceOfRow(askRow));
  Advance(300);
  ShootAs(*ladder, "ladder");
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
}

// Typed with Shift held, as a desktop robot types capitals, the symbol box keeps "Ibm" (a symbol
// starts with a capital, and Shift gives small letters after it), which the quote server does not
// know: the ticket says so rather than standing without a quote, and sends nothing for it.
TEST_F(DemoTrading, ASymbolTheQuoteServerDoesNotKnowIsNamedOnTheTicket) {
  ASSERT_TRUE(LogIn());
  auto* ticket = OpenFromMenu<CLevelOneFrame>(kDemoMenuLevelOne, kDemoPlace);
  ASSERT_NE(ticket, nullptr);
  const HWND top = ticket->GetSafeHwnd();
  const HWND box = ticket->GetView()->SymbolBox().GetSafeHwnd();
  const std::size_t before = Received();
  ASSERT_TRUE(si::TypeInto(*m_presenter, box, "IBM"));
  ASSERT_EQ(ticket->GetView()->GetSymbolText(), "Ibm");
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return !ticket->GetLastMessage().IsEmpty(); }))
      << "the ticket says nothing of a symbol without a quote";
  EXPECT_NE(ticket->GetLastMessage().Find("Ibm"), -1) << ticket->GetLastMessage().Str();
  EXPECT_EQ(ticket->GetRow().quoteInfo, nullptr);
  ShootAs(*ticket, "ticket-unknown-symbol");
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
  EXPECT_EQ(Received(), before);

  // Typed as the server lists it, the symbol loads and the notice goes.
  ASSERT_TRUE(ReplaceText(box, "ibm"));
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(ticket->GetView()->GetSymbolText(), "IBM");
  EXPECT_TRUE(ticket->GetLastMessage().IsEmpty()) << ticket->GetLastMessage().Str();
}

// The extended ticket: a good-till-cancel buy of IBM at a limit, changed in quantity and price
// from the order monitor and cancelled there; then a trailing stop and a flagged stop, which the
// demo station's rights offer in the ticket's type box.
TEST_F(DemoTrading, TheTicketsOrdersAreChangedAndCancelledFromTheMonitor) {
  ASSERT_TRUE(LogIn());
  auto* ticket = OpenFromMenu<CLevelOneFrame>(kDemoMenuLevelOne, kDemoPlace);
  ASSERT_NE(ticket, nullptr);
  const HWND top = ticket->GetSafeHwnd();
  ASSERT_TRUE(si::TypeInto(*m_presenter, ticket->GetView()->SymbolBox().GetSafeHwnd(), "ibm"));
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, top, kDemoCmdExtendedTicket));
  CLevelOneViewEx* form = ticket->GetViewEx();
  ASSERT_NE(form, nullptr) << "the ticket's menu shows the extended layout";
  EXPECT_EQ(form->GetSymbolText(), "IBM");

  // The side by its letter, then quantity, price, account and destination typed over.
  const auto fill = [&](const char* qty, const char* price) {
    ASSERT_TRUE(Click(form->QuantityField().GetSafeHwnd()));
    ASSERT_TRUE(Press(top, Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_TRUE(Press(top, Qt::Key_B));
    ASSERT_TRUE(ReplaceText(form->QuantityField().GetSafeHwnd(), qty));
    ASSERT_TRUE(ReplaceText(form->PriceBox().GetCombo().GetEdit().GetSafeHwnd(), price));
    ASSERT_TRUE(ReplaceText(form->AccountBox().GetSafeHwnd(), "DEMO1"));
    ASSERT_TRUE(Press(top, Qt::Key_Tab));
    for (const char key : {'A', 'R', 'C', 'A'}) Press(top, static_cast<Qt::Key>(key));
  };
  fill("100", "150.25");
  ASSERT_TRUE(ChooseItem(form->TifBox(), "GTC"));
  ShootAs(*ticket, "ticket-gtc");
  std::size_t before = Received();
  ASSERT_TRUE(Click(form->SendButton().GetSafeHwnd()));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg buy = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(buy.Sym, "IBM");
  EXPECT_EQ(buy.Side, 'B');
  EXPECT_EQ(buy.Qty, 100);
  EXPECT_DOUBLE_EQ(buy.LmtPrice, 150.25);
  EXPECT_EQ(buy.Acct, "DEMO1");
  EXPECT_EQ(buy.Dest, "ARCA");
  EXPECT_EQ(buy.Tif, 'G');

  // The monitor lists it; its row menu's Change Order opens the change dialog.
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor, kDemoPlace);
  ASSERT_NE(monitor, nullptr);
  // Below the ticket, which stays in sight.
  monitor->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 340, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& list = rows.GetListCtrl();
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  const int recordId = m_orderServer->GetOrders().back()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return rows.FindOrderRow(recordId) != nullptr; }));
  const auto cell = [&] {
    return CellPoint(list, rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
  };
  const HWND monitorTop = monitor->GetSafeHwnd();
  ASSERT_TRUE(ClickAt(monitorTop, cell()));
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    const auto item = [&](int id) { return dlg->GetDlgItem(id)->GetSafeHwnd(); };
    ASSERT_TRUE(ReplaceText(item(CTmOrderChangeDlg::kQtyId), "300"));
    auto* priceBox = static_cast<CPriceSpinCombo*>(dlg->GetDlgItem(CTmOrderChangeDlg::kPriceId));
    ASSERT_TRUE(ReplaceText(priceBox->GetCombo().GetEdit().GetSafeHwnd(), "150.50"));
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                      ScreenshotFolder() / "demo-trading-change.png");
    ASSERT_TRUE(Click(item(CTmOrderChangeDlg::kSendId)));
  });
  before = Received();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdChangeOrder);
  ASSERT_TRUE(ClickAt(monitorTop, cell(), Qt::RightButton));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg change = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(change.IsReason(MsgReasons::Replace));
  EXPECT_EQ(change.RecordId, recordId);
  EXPECT_EQ(change.Qty, 300);
  EXPECT_NEAR(change.LmtPrice, 150.5, 1e-9);
  EXPECT_EQ(change.Tif, 'G') << "the change keeps the order good till cancelled";
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(recordId);
    return row && row->order && row->order->Qty == 300 && row->order->LmtPrice == 150.5;
  }));

  // The row menu's Cancel Order, asked first when the settings ask.
  if (m_global->Settings.Misc.CxlConfirm) m_dialogs.ExpectMessageBox(IDYES, "IBM");
  before = Received();
  ASSERT_TRUE(ClickAt(monitorTop, cell()));
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdCancelOrder);
  ASSERT_TRUE(ClickAt(monitorTop, cell(), Qt::RightButton));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg cancel = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(cancel.IsReason(MsgReasons::Cancel));
  EXPECT_EQ(cancel.RecordId, recordId);
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(recordId);
    return row && row->order && row->order->LvsQty == 0;
  }));
  ShootAs(*monitor, "monitor");
  ticket->BringWindowToTop();

  // A trailing stop (the price field its amount, the stop field its step) and a flagged stop.
  const struct {
    const char* type;
    const char* price;
    const char* stop;
  } stops[] = {{"T-STP", "0.50", "0.05"}, {"S-STP", "140.00", ""}};
  for (const auto& s : stops) {
    SCOPED_TRACE(s.type);
    fill("100", s.price);
    ASSERT_TRUE(ChooseItem(form->TifBox(), "DAY"));
    ASSERT_TRUE(ChooseItem(form->TypeBox(), s.type));
    if (*s.stop) {
      ASSERT_TRUE(ReplaceText(form->StopField().GetSafeHwnd(), s.stop));
    }
    ShootAs(*ticket, std::string("ticket-") + s.type);
    before = Received();
    ASSERT_TRUE(Click(form->SendButton().GetSafeHwnd()));
    ASSERT_TRUE(AwaitReceived(before + 1));
    const COrderMsg stop = m_orderServer->GetOrderMsgs()[before];
    EXPECT_EQ(stop.Qty, 100);
    if (*s.stop) {
      EXPECT_NE(stop.OrderFlags & COrderMsg::kFlagTrailingStop, 0);
      EXPECT_NEAR(stop.TrailAmt, 0.5, 1e-9);
      EXPECT_NEAR(stop.TrailInc, 0.05, 1e-9);
    } else {
      EXPECT_NE(stop.OrderFlags & COrderMsg::kFlagSyntheticStop, 0);
      EXPECT_NEAR(stop.StpPrice, 140.0, 1e-9);
      EXPECT_EQ(stop.PriceType, static_cast<int>(PriceTypes::LmtStp));
    }
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Level 2: a click on the best bid fills the order bar with its price and venue; Buy sends the
// order, which rests at the server.
TEST_F(DemoTrading, AnOrderIsSentFromTheBook) {
  ASSERT_TRUE(LogIn());
  auto* book = OpenFromMenu<CLevelTwoFrame>(kDemoMenuLevelTwo, kDemoPlace);
  ASSERT_NE(book, nullptr);
  const HWND top = book->GetSafeHwnd();
  CL2LevelOneBar& quoteBar = *book->GetLevelOneBar();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(quoteBar, CL2LevelOneBar::kSymbolId), "ibm"));
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  CLevelTwoView& view = *book->GetView();
  ASSERT_TRUE(WaitFor([&] {
    return !view.Book().GetBids().empty() &&
           !view.CellText(false, 1, CLevelTwoView::kColPrice).IsEmpty();
  }));
  // The account first: a new account proposes the order its position calls for.
  COrderEntryDlgBar& bar = *book->GetOrderBar();
  ASSERT_TRUE(ReplaceText(EditOf(bar, COrderEntryDlgBar::kAccountId), "DEMO1"));
  si::Settle(*m_presenter);
  CGridCtrl& bids = *view.GetBidGrid();
  CRect cell;
  ASSERT_TRUE(bids.GetCellRect(1, view.ColumnIndex(false, CLevelTwoView::kColPrice), &cell));
  CPoint at = cell.CenterPoint();
  bids.ClientToScreen(&at);
  // The demo's book moves on its own: the row's price when it was clicked is the one shown
  // just before the click or just after it.
  const CString shownBefore = view.CellText(false, 1, CLevelTwoView::kColPrice);
  ASSERT_TRUE(ClickAt(top, at));
  const CString shownAfter = view.CellText(false, 1, CLevelTwoView::kColPrice);
  const CString clicked = bar.GetText(COrderEntryDlgBar::kPriceId);
  EXPECT_TRUE(clicked == shownBefore || clicked == shownAfter)
      << clicked.GetString() << " against " << shownBefore.GetString() << " / "
      << shownAfter.GetString();
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kDestinationId), "ARCA") << "the row's venue";
  ASSERT_TRUE(ReplaceText(EditOf(bar, COrderEntryDlgBar::kQuantityId), "200"));
  ShootAs(*book, "level2");
  std::size_t before = Received();
  ASSERT_TRUE(Click(bar.GetDlgItem(COrderEntryDlgBar::kBuyId)->GetSafeHwnd()));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg buy = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(buy.Sym, "IBM");
  EXPECT_EQ(buy.Side, 'B');
  EXPECT_EQ(buy.Qty, 200);
  EXPECT_EQ(buy.Acct, "DEMO1");
  EXPECT_EQ(buy.Dest, "ARCA");
  EXPECT_NEAR(buy.LmtPrice, std::atof(clicked.GetString()), 1e-9);
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  const int recordId = m_orderServer->GetOrders().back()->RecordId;
  EXPECT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(recordId) != nullptr; }));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The mini ticket: IBM typed in, the order typed and sent from its menu.
TEST_F(DemoTrading, TheMiniTicketSendsAnOrder) {
  ASSERT_TRUE(LogIn());
  auto* ticket = OpenFromMenu<CMiniOeFrame>(kDemoMenuMini, kDemoPlace);
  ASSERT_NE(ticket, nullptr);
  const HWND top = ticket->GetSafeHwnd();
  CMiniOeView& form = *ticket->GetView();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(form, CMiniOeView::kSymbolId), "IBM"));
  ASSERT_TRUE(Press(top, Qt::Key_Tab));
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  ASSERT_TRUE(ReplaceText(EditOf(form, CMiniOeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(ReplaceText(EditOf(form, CMiniOeView::kDestId), "ARCA"));
  ASSERT_TRUE(ReplaceText(EditOf(form, CMiniOeView::kQuantityId), "100"));
  ASSERT_TRUE(ReplaceText(EditOf(form, CMiniOeView::kPriceId), "150.25"));
  ShootAs(*ticket, "mini");
  const std::size_t before = Received();
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CMiniOeView::kCmdTransmit));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The options order entry: IBM's first expiry and its middle strike chosen from their boxes,
// the call shown bought.
TEST_F(DemoTrading, AnOptionChosenByExpiryAndStrikeIsBought) {
  ASSERT_TRUE(LogIn());
  m_quoteServer->ServeOptions(true);
  auto* frame = OpenFromMenu<COptionsOeFrame>(kDemoMenuOptionsOe, kDemoPlace);
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 60, 440, 420, SWP_NOZORDER);
  COptionsOeView& form = *frame->GetView();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(form, COptionsOeView::kSymbolId), "IBM"));
  ASSERT_TRUE(Press(frame->GetSafeHwnd(), Qt::Key_Tab));
  auto& expiries = *static_cast<CComboBox*>(form.GetDlgItem(COptionsOeView::kExpiryId));
  auto& strikes = *static_cast<CComboBox*>(form.GetDlgItem(COptionsOeView::kStrikeId));
  ASSERT_TRUE(WaitFor([&] { return expiries.GetCount() > 0; }));
  ASSERT_TRUE(ChooseRow(expiries, 0));
  ASSERT_TRUE(WaitFor([&] { return strikes.GetCount() > 1; }));
  ASSERT_TRUE(ChooseRow(strikes, 1));
  const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == call && !frame->IsSwitchPending(); }));
  ASSERT_TRUE(ReplaceText(EditOf(form, COptionsOeView::kQuantityId), "5"));
  ASSERT_TRUE(ReplaceText(EditOf(form, COptionsOeView::kPriceId), "1.25"));
  ASSERT_TRUE(ReplaceText(EditOf(form, COptionsOeView::kAccountId), "DEMO1"));
  // The options exchange is picked from the destinations the box offers.
  ASSERT_TRUE(
      ChooseItem(*static_cast<CComboBox*>(form.GetDlgItem(COptionsOeView::kDestId)), "CBOE"));
  ASSERT_TRUE(ChooseItem(*static_cast<CComboBox*>(form.GetDlgItem(COptionsOeView::kTifId)), "DAY"));
  ShootAs(*frame, "options");
  const std::size_t before = Received();
  ASSERT_TRUE(Click(form.GetDlgItem(COptionsOeView::kBuyId)->GetSafeHwnd()));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Sym, call);
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 5);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 1.25);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "CBOE");
  EXPECT_EQ(sent.Instrument, 'O');
  ShootAs(*frame, "options-sent");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Windows ▸ Advanced Order Entry: its defaults set to the algorithmic destination, a parent
// order typed into the create dialog becomes staged rows, and the ticked rows are sent to ALGOS
// and followed live below.
TEST_F(DemoTrading, AStagedOrderIsSentToTheAlgorithmicDestination) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenFromMenu<CAoeFrame>(kDemoMenuAdvancedOe, kDemoPlace);
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 60, 900, 560, SWP_NOZORDER);
  const HWND top = frame->GetSafeHwnd();
  CAoeStagedView& staged = *frame->GetStagedView();
  CAoeOrderView& live = *frame->GetOrderView();
  const auto item = [](CWnd* dialog, UINT id) {
    CWnd* control = dialog->GetDlgItem(static_cast<int>(id));
    return control ? control->GetSafeHwnd() : nullptr;
  };
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    CWnd* page = sheet;
    for (CWnd* child = sheet->GetTopWindow(); child; child = child->GetNextWindow()) {
      if (child->GetDlgItem(AoeValueIds::kDest)) page = child;
    }
    EXPECT_TRUE(PickText(item(page, AoeValueIds::kDest), "ALGOS"));
    EXPECT_TRUE(PickText(item(page, AoeValueIds::kStrategy), "VWAP"));
    EXPECT_TRUE(ReplaceText(item(page, AoeValueIds::kAcct), "DEMO1"));
    EXPECT_TRUE(ReplaceText(item(page, AoeValueIds::kPrice), "150.25"));
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "demo-trading-advanced-defaults.png");
    EXPECT_TRUE(Click(item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CAoeFrame::kCmdSettings));
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    const HWND side = item(dialog, CAoeCreateOrderDlg::kSide);
    EXPECT_TRUE(Click(side));
    Press(side, Qt::Key_Down);
    Press(side, Qt::Key_Return);
    EXPECT_TRUE(TypeInto(item(dialog, CAoeCreateOrderDlg::kSymbol), "ibm"));
    EXPECT_TRUE(TypeInto(item(dialog, CAoeCreateOrderDlg::kQuantity), "100"));
    EXPECT_TRUE(Click(item(dialog, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CAoeStagedView::kCmdCreate));
  ASSERT_EQ(staged.GetRowCount(), 1)
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(staged.Cell(1, AoeCol::Dest), "ALGOS");
  // The row's tick box clicked, and Send.
  CGridCtrl& grid = *staged.GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, staged.IndexOf(AoeCol::Check), &cell));
  auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(1, staged.IndexOf(AoeCol::Check)));
  ASSERT_NE(check, nullptr);
  CPoint at = check->GetCheckPlacement().IsRectEmpty() ? cell.CenterPoint()
                                                       : check->GetCheckPlacement().CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(ClickAt(grid.GetSafeHwnd(), at));
  ASSERT_EQ(staged.CountCheckedRows(), 1);
  ShootAs(*frame, "advanced-staged");
  const std::size_t before = Received();
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CAoeStagedView::kCmdRelease));
  ASSERT_TRUE(AwaitReceived(before + 1));
  const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Dest, "ALGOS");
  EXPECT_EQ(sent.Strategy, "VWAP");
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_EQ(sent.Acct, "DEMO1");
  ASSERT_TRUE(WaitFor([&] { return live.GetRowCount() == 1; }));
  EXPECT_EQ(staged.GetRowCount(), 0);
  ShootAs(*frame, "advanced-live");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The list order entry sent with its account left at "(Each row)", which gives the rows none:
// each refused row is reported and the window stays with every row, and once the account is
// chosen Send All sends them all.
TEST_F(DemoTrading, RowsRefusedBySendAllStayInTheList) {
  ASSERT_TRUE(LogIn());
  const char* symbols[] = {"IBM", "MSFT", "AAPL"};
  auto* frame = OpenListOf({"IBM", "MSFT", "AAPL"});
  ASSERT_NE(frame, nullptr);
  const HWND top = frame->GetSafeHwnd();
  CLoeView& list = *frame->GetView();
  ASSERT_EQ(list.Rows().size(), 3u);
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kQuantityId), "100"));
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kPriceId), "150.25"));
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kDestId), "ARCA"));
  int reports = 0;
  for (std::size_t i = 0; i < std::size(symbols); ++i) {
    m_dialogs.OnNextDialog([&](CWnd* report) {
      ++reports;
      EXPECT_TRUE(Click(report->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
  }
  const std::size_t before = Received();
  ASSERT_TRUE(Click(EditOf(list, CLoeView::kCmdSendAll)));
  si::Settle(*m_presenter);
  Advance(200);
  EXPECT_EQ(reports, 3);
  EXPECT_EQ(Received(), before);
  ASSERT_TRUE(::IsWindow(top)) << "the window closed with its rows";
  ASSERT_EQ(list.Rows().size(), 3u);
  ShootAs(*frame, "list-refused");

  // The account chosen, the rows go; the window then closes, as it does when all went.
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(Click(EditOf(list, CLoeView::kCmdSendAll)));
  ASSERT_TRUE(AwaitReceived(before + 3));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m_orderServer->GetOrderMsgs()[before + i].Sym, symbols[i]);
    EXPECT_EQ(m_orderServer->GetOrderMsgs()[before + i].Acct, "DEMO1");
  }

  // Opened again, rows are added as before.
  ASSERT_NE(OpenListOf({"ibm"}), nullptr);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The list order entry: two symbols sent by Send All and filled; the position summary and the
// main window's account list show the fills.
TEST_F(DemoTrading, AListSentByItsButtonIsFilledAndTheFillsAreShown) {
  ASSERT_TRUE(LogIn());
  m_orderServer->SetFillAtOnce(true);
  auto* frame = OpenListOf({"IBM", "MSFT"});
  ASSERT_NE(frame, nullptr);
  CLoeView& list = *frame->GetView();
  ASSERT_EQ(list.Rows().size(), 2u);
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kQuantityId), "100"));
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kPriceId), "150.25"));
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kDestId), "ARCA"));
  ShootAs(*frame, "list");
  const std::size_t before = Received();
  ASSERT_TRUE(Click(EditOf(list, CLoeView::kCmdSendAll)));
  ASSERT_TRUE(AwaitReceived(before + 2));
  const auto& received = m_orderServer->GetOrderMsgs();
  EXPECT_EQ(received[before].Sym, "IBM");
  EXPECT_EQ(received[before + 1].Sym, "MSFT");
  for (std::size_t i = before; i < before + 2; ++i) {
    EXPECT_EQ(received[i].Side, 'B');
    EXPECT_EQ(received[i].Qty, 100);
    EXPECT_EQ(received[i].Acct, "DEMO1");
  }

  // The demo book holds DEMO1 long 500 IBM and short 200 MSFT: each is 100 more now.
  auto* summary = OpenFromMenu<CPositionSummaryFrame>(kDemoMenuPositions, kDemoPlace);
  ASSERT_NE(summary, nullptr);
  CPositionSummaryView& positions = *summary->GetView();
  const auto position = [&](const char* key) {
    const CPosRow* row = positions.FindRow(key);
    return row ? positions.GetCellText(row, 5) : CString("<no row>");
  };
  // A short position shows in brackets.
  EXPECT_TRUE(WaitFor([&] {
    Advance(250);
    return position("IBM-DEMO1-E") == "600" && position("MSFT-DEMO1-E") == "(100)";
  })) << position("IBM-DEMO1-E").Str()
      << " " << position("MSFT-DEMO1-E").Str();
  // The figures the quotes give are worked out on the station's recalculation period.
  Advance(2000);
  ShootAs(*summary, "positions");

  // The account list counts the shares bought and the two tickets.
  auto* accounts = dynamic_cast<CZevIdavView*>(m_main->GetActiveView());
  ASSERT_NE(accounts, nullptr);
  CItemInfo* demo1 = m_global->Cache.Positions().FindAccountHolder("DEMO1");
  ASSERT_NE(demo1, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    Advance(250);
    return accounts->GetCellText(demo1, AcctList::kSharesBot) == "200" &&
           accounts->GetCellText(demo1, AcctList::kTicketsBot) == "2";
  })) << accounts->GetCellText(demo1, AcctList::kSharesBot).Str()
      << " " << accounts->GetCellText(demo1, AcctList::kTicketsBot).Str();
  ShootAs(*m_main, "accounts");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
