// A trader's day on the demo station: orders typed, clicked and sent from each order window with
// every right the demo station has, changed and cancelled where they rest, and the fills found
// in the position summary and the main window's account list afterwards.

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <string>

#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavColumns.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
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
// Where the windows open: below the main window's tool bar.
constexpr CPoint kDemoPlace(20, 60);
// The ticket's menu command that shows its extended layout.
constexpr UINT kDemoCmdExtendedTicket = 32789;

class DemoTrading : public WithTraderHands<DemoStation> {
 protected:
  // Logged in as the demo station; orders rest at the server until changed or cancelled.
  bool LogIn() {
    m_main = LogInAsDemo();
    if (!m_main) return false;
    m_orderServer->SetFillAtOnce(false);
    return true;
  }

  // The list of `combo` dropped by a click and the row saying `text` clicked; false when the
  // list does not offer it.
  bool ChooseItem(CComboBox& combo, const CString& text) {
    const int index = combo.FindStringExact(-1, text);
    if (index < 0) {
      ADD_FAILURE() << "the box offers no " << text.Str();
      return false;
    }
    return ChooseRow(combo, index);
  }
  // The list of `combo` dropped by a click and its row `index` clicked.
  bool ChooseRow(CComboBox& combo, int index) {
    CRect box;
    combo.GetWindowRect(&box);
    // A box the trader may type into drops its list from its arrow.
    const bool typed = (combo.GetStyle() & 0x3) != CBS_DROPDOWNLIST;
    if (!ClickAt(combo.GetSafeHwnd(),
                 typed ? CPoint(box.right - 6, box.CenterPoint().y) : box.CenterPoint())) {
      return false;
    }
    if (!combo.GetDroppedState()) return false;
    // The dropped list: the top-level window on screen that stands at the box's left edge and
    // is not a frame (a palette may be showing too).
    HWND list = nullptr;
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      const CPoint origin = WindowManager::Get().ClientOrigin(h);
      if (!IsWindowVisible(h) || origin == CPoint() || std::abs(origin.x - box.left) > 4) continue;
      bool frame = h == m_main->GetSafeHwnd();
      for (CBaseFrame* f : m_global->GetFrameList()) frame = frame || f->GetSafeHwnd() == h;
      if (!frame) list = h;
    }
    if (!list) return false;
    const int rowHeight = combo.GetItemHeight(0);
    const CPoint origin = WindowManager::Get().ClientOrigin(list);
    if (!ClickAt(list, CPoint(origin.x + 10, origin.y + index * rowHeight + rowHeight / 2))) {
      return false;
    }
    si::Settle(*m_presenter);
    return combo.GetCurSel() == index;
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
    return came;
  }

  // The window's picture, saved as demo-trading-<name>.png.
  void ShootAs(CBaseFrame& frame, const std::string& name) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, frame.GetSafeHwnd(),
                      ScreenshotFolder() / ("demo-trading-" + name + ".png"));
  }
};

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
  ASSERT_TRUE(ClickAt(top, at));
  const CString clicked = view.CellText(false, 1, CLevelTwoView::kColPrice);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), clicked);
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

// The list order entry: two symbols sent by Send All and filled; the position summary and the
// main window's account list show the fills.
TEST_F(DemoTrading, AListSentByItsButtonIsFilledAndTheFillsAreShown) {
  ASSERT_TRUE(LogIn());
  m_orderServer->SetFillAtOnce(true);
  auto* frame = OpenFromMenu<CLoeFrame>(kDemoMenuListOe, kDemoPlace);
  ASSERT_NE(frame, nullptr);
  CLoeView& list = *frame->GetView();
  for (const char* symbol : {"IBM", "MSFT"}) {
    ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(list, CLoeView::kAddSymbolId), symbol));
    ASSERT_TRUE(Press(EditOf(list, CLoeView::kAddSymbolId), Qt::Key_Return));
  }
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
