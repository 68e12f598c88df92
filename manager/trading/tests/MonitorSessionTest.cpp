// The monitor end to end against the test order server: the trader logs in, opens the monitor,
// sends an order from a ticket; the order comes back acknowledged under its record id, shows in
// the all-orders and open-orders lists with its texts and colours, and its fill moves it out of
// the open orders and into the trades.

#include <algorithm>
#include <memory>
#include <vector>

#include "guilib/Caption.h"
#include "guilib/CodeTables.h"
#include "guilib/OrvStatusBar.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "manager/trading/monitor/AllocationBook.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmChangeSelectedDlg.h"
#include "manager/trading/monitor/TmChgSelectedTradesDlg.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/RuntimeClass.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

using View = CSingleMonitorView;

class MonitorSession : public LoggedInSession {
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
  // The main window's command, as the trader picks it from the Windows menu.
  View& OpenMonitor() {
    MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdOpenMonitor);
    m_frame =
        dynamic_cast<CSingleMonitorFrame*>(m_global->FindFrameOfKind(CSingleMonitorFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->MoveWindow(CRect(0, 0, 1000, 400));
    return *m_frame->GetView();
  }
  const COrderUpdateItem* ServerOrder() const {
    const auto& orders = m_orderServer->GetOrders();
    return orders.empty() ? nullptr : orders.front().get();
  }
  // An order from a ticket, acknowledged by the server and listed: its record id, or 0.
  int SendListedOrder(View& view) {
    CRecordingFrame ticket(101);
    COrderMsg order = DemoLimitOrder();
    m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true);
    const auto& orders = m_orderServer->GetOrders();
    const std::size_t before = orders.size();
    if (!WaitFor([&] { return orders.size() > before; })) return 0;
    const int recordId = orders.back()->RecordId;
    return WaitFor([&] { return view.FindOrderRow(recordId) != nullptr; }) ? recordId : 0;
  }
  int ListedRecordId(View& view, int item) {
    const auto* row = reinterpret_cast<const CTmOrderRow*>(view.GetListCtrl().GetItemData(item));
    return row && row->order ? row->order->RecordId : -1;
  }

  HeadlessScreen m_screen;
  CSingleMonitorFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(MonitorSession, AnOrderFromATicketShowsAndItsFillMovesToTheTrades) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  EXPECT_EQ(m_frame->GetSection(), "SingleMonitor-0");
  ASSERT_EQ(view.GetListKind(), View::kAll);
  EXPECT_TRUE(m_frame->AcceptsOrderUpdates());
  // The monitor registered for the order flow of every account.
  const auto& registrations = m_orderServer->GetRegistrations();
  EXPECT_FALSE(registrations.empty());

  CRecordingFrame ticket(101);
  COrderMsg order = DemoLimitOrder();
  const CString tempId = m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true);
  ASSERT_FALSE(tempId.IsEmpty());
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const int recordId = ServerOrder()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(recordId) != nullptr; }));
  EXPECT_EQ(view.FindPendingOrderRow(tempId), nullptr);
  EXPECT_EQ(view.GetOrderRowCount(), 1);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(ListedRecordId(view, 0), recordId);
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(8)), "IBM");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(5)), OrvGuiOrderSideCodeToString('B'));
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(6)), "100");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(7)), "100");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(15)), "DEMO1");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(16)), "ARCA");

  // Drawn as the trader sees it: the side in the buy colour, the status in its status colour.
  const View::STheme& theme = view.GetThemeColors();
  auto painted = m_screen.Screen(&view);
  const auto side = painted->FindText(OrvGuiOrderSideCodeToString('B'));
  ASSERT_TRUE(side);
  EXPECT_EQ(side->textColor, theme.buy);
  const COrderUpdateItem* record = view.FindOrderRow(recordId)->order.get();
  const auto status = painted->FindText(view.CellText(0, view.ColumnIndexOf(17)));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->textColor, CSharedDrawing::GetOrderStatusColor(record, view.m_settings.theme));

  // The open-orders list shows it while it works.
  view.SelectList(View::kOpen);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(ListedRecordId(view, 0), recordId);

  view.m_settings.tradePopup = 1;
  ASSERT_TRUE(m_orderServer->FillOrder(recordId));
  ASSERT_TRUE(WaitFor([&] { return record->LvsQty == 0; }));
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 0) << "filled orders leave the open list";
  // The fill's report pops up with its own texts.
  ASSERT_TRUE(WaitFor([&] { return m_global->ExeReports().Shared() != nullptr; }));
  CWnd* report = m_global->ExeReports().Shared();
  CString text;
  report->GetDlgItemText(CExeReportDlg::kMainText, text);
  EXPECT_EQ(text, "Trade Executed");
  report->GetWindowText(text);
  EXPECT_EQ(text.Left(16), "Execution Report");
  view.SelectList(View::kAll);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(18)), "100");

  view.SelectList(View::kTrade);
  ASSERT_TRUE(WaitFor([&] { return view.GetListCtrl().GetItemCount() == 1; }));
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(51)), "IBM");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(53)), "100");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(55)), "DEMO1");
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(52)), "BOT");
}

// The status bar counts what the list shows: a fill takes the order out of the open count at
// once, without waiting for the trader to change tabs.
TEST_F(MonitorSession, TheStatusBarCountsFollowAFill) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int recordId = SendListedOrder(view);
  ASSERT_GT(recordId, 0);
  COrvStatusBar* status = m_frame->GetStatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(WaitFor([&] { return status->GetPaneText(2) == FormatResText(3890, "1"); }));
  EXPECT_EQ(status->GetPaneText(1), FormatResText(3889, "1"));

  const COrderUpdateItem* record = view.FindOrderRow(recordId)->order.get();
  ASSERT_TRUE(m_orderServer->FillOrder(recordId));
  ASSERT_TRUE(WaitFor([&] { return record->LvsQty == 0; }));
  EXPECT_EQ(status->GetPaneText(2), FormatResText(3890, "0"));
  EXPECT_EQ(status->GetPaneText(1), FormatResText(3889, "1"));
}

// The mail window a double click on the mail pane opens.
class CMailProbeFrame : public CBaseFrame {
 public:
  CMailProbeFrame() : CBaseFrame(108) {}
};
CObject* MakeMailProbe() { return new CMailProbeFrame; }

// The monitor's caption names it before the station; its status bar carries the mail mark in
// its last pane, and a double click there opens the mail.
TEST_F(MonitorSession, TheCaptionNamesTheWindowAndTheMailPaneShowsAndOpensMail) {
  // A demo station: the session's mark leads every caption.
  LoggedInSession::LogIn([](COrderServer& server) { server.SetLoginReplyFlags(0x20); });
  OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  CString caption;
  m_frame->GetWindowText(caption);
  const CString name = GetResourceModule()->GetDocString(CSingleMonitorFrame::kTemplate, 0);
  ASSERT_FALSE(name.IsEmpty());
  EXPECT_EQ(caption, LoadResText(2606) + name + " - " + m_global->GetUserId());

  COrvStatusBar* status = m_frame->GetStatusBar();
  ASSERT_NE(status, nullptr);
  const UINT ids[] = {1, 59140, 59141, 59142};
  ASSERT_EQ(status->GetCount(), 4);
  for (int pane = 0; pane < 4; ++pane) EXPECT_EQ(status->GetItemID(pane), ids[pane]) << pane;

  MainFrame().SetNewMail(true);
  if (!m_global->IsMailBlinkOn()) m_global->FlipMailBlink();
  m_global->FrameHub.BroadcastMailIndicator();
  EXPECT_EQ(status->GetPaneText(3), "M");

  const CRuntimeClass probe("CMailProbeFrame", sizeof(CMailProbeFrame), &MakeMailProbe,
                            RUNTIME_CLASS(CBaseFrame));
  CMultiDocTemplate mail(CStationWindows::KindTemplateId(108), RUNTIME_CLASS(CBaseDoc), &probe,
                         nullptr);
  m_global->SetKindTemplate(108, &mail);
  auto doubleClick = [&](int pane) {
    CRect rect;
    status->GetItemRect(pane, &rect);
    const CPoint at = rect.CenterPoint();
    status->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
  };
  doubleClick(1);
  EXPECT_EQ(m_global->CountWindows(108), 0);
  doubleClick(3);
  EXPECT_EQ(m_global->CountWindows(108), 1);
  if (CBaseFrame* opened = m_global->FindFrameOfKind(108)) opened->DestroyWindow();
  m_global->SetKindTemplate(108, nullptr);
}

// The server holds more orders from earlier in the day than a list fills unseen.
TEST_F(MonitorSession, ADayOfManyOrdersLoadsUnderAProgressWindow) {
  constexpr int orders = View::kLoadProgressRows + 200;
  LoggedInSession::LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    for (int i = 0; i < orders; ++i) {
      COrderUpdateItem order;
      order.Instrument = 'E';
      order.Acct = i % 2 ? "DEMO1" : "DEMO2";
      order.Sym = i % 3 ? "IBM" : "MSFT";
      order.Side = 'B';
      order.Qty = order.LvsQty = 100;
      order.LmtPrice = 100 + i % 50;
      order.PriceType = static_cast<int>(PriceTypes::Lmt);
      order.Status = 13;
      server.AddDayOrder(order, kUser);
    }
  });
  // The station pages the list in on its page timer.
  const CBaseCache::ListState& list = *m_global->Cache.GetOrderListState('E');
  for (int page = 0; page < 100 && !list.ListLoaded; ++page) {
    ASSERT_TRUE(WaitFor([&] { return list.ListLoaded || list.PageDue; }));
    if (list.PageDue) Advance(CMainFrame::kListPageMs);
  }
  ASSERT_TRUE(list.ListLoaded);
  View& view = OpenMonitor();
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), orders);
  // The window opened with its load done; the station loading the order list again shows the
  // load as it goes.
  std::vector<std::pair<int, CString>> steps;
  view.SetLoadProgressHook(
      [&](CProgressWnd& progress) { steps.emplace_back(progress.GetPos(), progress.GetText()); });
  m_frame->OnOrderListLoaded('E');
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), orders);
  ASSERT_EQ(steps.size(), static_cast<size_t>(orders / View::kLoadProgressStep));
  EXPECT_EQ(steps.back().first, (orders / View::kLoadProgressStep) * View::kLoadProgressStep);
  EXPECT_EQ(steps.front().second, "Loading 5,200 orders...");
}

// An account changed at the server renames the group its rows show.
TEST_F(MonitorSession, AnAccountChangeRefreshesItsRowsGroup) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int recordId = SendListedOrder(view);
  ASSERT_GT(recordId, 0);
  const CAcctItem* acct = m_global->Cache.FindAccount("DEMO1");
  ASSERT_NE(acct, nullptr);
  ASSERT_NE(acct->GroupId, "NEWDESK");

  CAcctMaintRqstMsg change;
  static_cast<CAcctFields&>(change) = *acct;
  change.MsgType = MsgTypes::AcctUpdateMsg;
  change.Action = 'C';
  change.GroupId = "NEWDESK";
  change.OriginPid = "ADMIN";
  m_orderServer->Push(change);
  ASSERT_TRUE(WaitFor([&] { return acct->GroupId == "NEWDESK"; }));
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(recordId)->groupId == "NEWDESK"; }));
}

// Enter on an order row opens that order's history: the order server's lines of the order
// arrive in the new window, and the fill the server pushes afterwards joins them at the top.
TEST_F(MonitorSession, EnterOnAnOrderOpensItsHistoryWithTheServersLines) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int recordId = SendListedOrder(view);
  ASSERT_GT(recordId, 0);
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  MSG enter{};
  enter.hwnd = list.GetSafeHwnd();
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_FALSE(static_cast<CWnd*>(m_frame)->PreTranslateMessage(&enter))
      << "the key goes on to the list";
  auto* history =
      dynamic_cast<COrderHistoryFrame*>(m_global->FindFrameOfKind(COrderHistoryFrame::kKind));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->GetOrderRecordId(), recordId);
  CString caption;
  history->GetWindowText(caption);
  EXPECT_EQ(caption, GetResourceModule()->GetDocString(COrderHistoryFrame::kTemplate, 0) + " - " +
                         m_global->GetUserId());
  EXPECT_EQ(history->GetInstrument(), 'E');
  COrderHistoryView* lines = history->GetView();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(WaitFor([&] { return lines->GetListCtrl().GetItemCount() == 1; }));
  EXPECT_EQ(lines->RowAt(0)->LogMsg, "Accepted B 100 IBM @ 150.25 ARCA");

  ASSERT_TRUE(m_orderServer->FillOrder(recordId));
  ASSERT_TRUE(WaitFor([&] { return lines->GetListCtrl().GetItemCount() == 3; }));
  std::vector<CString> texts;
  for (int i = 0; i < 3; ++i) {
    texts.push_back(lines->RowAt(i)->LogMsg);
  }
  EXPECT_EQ(texts.back(), "Accepted B 100 IBM @ 150.25 ARCA") << "the newest lines go on top";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Bought 100 IBM @ 150.25"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Filled B 100 IBM @ 150.25 ARCA"), texts.end());
  history->DestroyWindow();
}

// One of several instances: the monitor's caption wears the instance's colours, and takes new
// ones when the settings change.
TEST_F(MonitorSession, ACaptionInTheInstancesColours) {
  UseInstanceColours(*m_global);
  LogIn();
  OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  ExpectInstanceCaption(*m_global, *m_frame);
}

}  // namespace

// The cancel families of the monitor's menu: each counts the open orders it takes, says so when
// there are none, asks with the count while "MultiCxlConfirm" is on, and cancels each order by
// its record id.
TEST_F(MonitorSession, CancelFamiliesAskWithTheirCountAndCancelByRecordId) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  CRecordingFrame ticket(101);
  std::vector<int> ids;
  for (const char side : {'B', 'S', 'B'}) {
    COrderMsg order = DemoLimitOrder();
    order.Side = side;
    m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true);
    const std::size_t sent = ids.size() + 1;
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == sent; }));
    ids.push_back(m_orderServer->GetOrders().back()->RecordId);
    ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(ids.back()) != nullptr; }));
  }
  const auto cancelsSince = [&](std::size_t from) {
    std::vector<int> cancelled;
    const auto& msgs = m_orderServer->GetOrderMsgs();
    for (std::size_t i = from; i < msgs.size(); ++i) {
      EXPECT_TRUE(msgs[i].IsReason(MsgReasons::Cancel));
      EXPECT_EQ(msgs[i].Qty, 0);
      EXPECT_EQ(msgs[i].Acct, "DEMO1");
      cancelled.push_back(msgs[i].RecordId);
    }
    std::sort(cancelled.begin(), cancelled.end());
    return cancelled;
  };
  const auto command = [&](UINT id) { m_frame->SendMessage(WM_COMMAND, id); };
  m_global->Settings.Misc.MultiCxlConfirm = true;
  std::size_t mark = m_orderServer->GetOrderMsgs().size();

  // None of the family: its text, nothing sent.
  m_dialogs.ExpectMessageBox(IDOK, "no open short sell orders");
  command(View::kCmdCancelShorts);
  // Refused: nothing sent.
  m_dialogs.ExpectMessageBox(IDNO, "Cancel the 2 open buy orders?");
  command(View::kCmdCancelBuys);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), mark);

  m_dialogs.ExpectMessageBox(IDYES, "Cancel the 2 open buy orders?");
  command(View::kCmdCancelBuys);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 2; }));
  EXPECT_EQ(cancelsSince(mark), (std::vector<int>{ids[0], ids[2]}));
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(ids[2])->order->LvsQty == 0; }));

  // Off, the family goes without a question, and only the orders still open.
  m_global->Settings.Misc.MultiCxlConfirm = false;
  mark = m_orderServer->GetOrderMsgs().size();
  command(View::kCmdCancelAll);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 1; }));
  EXPECT_EQ(cancelsSince(mark), (std::vector<int>{ids[1]}));
  ASSERT_TRUE(WaitFor([&] { return view.CountFamily(View::CancelFamily::All, "") == 0; }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A cancel over a family stops at a notice (the same order cancelled twice in a second); while
// it is up, an order sent just before is acknowledged and its row comes in at the top. The walk
// still cancels every order of the family it counted, and not the new one.
TEST_F(MonitorSession, AFamilyCancelTakesItsOrdersByNumberWhileARowComesInAtItsNotice) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(SendListedOrder(view));
    ASSERT_GT(ids.back(), 0);
  }
  ASSERT_EQ(ListedRecordId(view, 2), ids[0]) << "new rows come in at the top";
  m_global->Settings.Misc.CxlConfirm = false;
  m_global->Settings.Misc.MultiCxlConfirm = false;
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(2);
  const std::size_t mark = m_orderServer->GetOrderMsgs().size();

  // Within one second: the bottom row's order cancelled, a new order sent, then every order.
  const OrvTime start = GetClock().Now();
  ASSERT_TRUE(m_loop->PumpUntil([&] { return GetClock().Now() != start; }, 1100));
  view.CancelOrder();
  CRecordingFrame ticket(101);
  COrderMsg order = DemoLimitOrder();
  ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, &ticket, nullptr, true).IsEmpty());
  int added = 0;
  m_dialogs.OnNextDialog([&](CWnd* notice) {
    if (WaitFor([&] { return m_orderServer->GetOrders().size() == 4; })) {
      added = m_orderServer->GetOrders().back()->RecordId;
      EXPECT_TRUE(WaitFor([&] { return ListedRecordId(view, 0) == added; }));
    }
    notice->SendMessage(WM_COMMAND, IDOK);
  });
  m_frame->SendMessage(WM_COMMAND, View::kCmdCancelAll);
  ASSERT_GT(added, 0) << "no notice stopped the walk";
  std::vector<int> cancelled;
  const auto& msgs = m_orderServer->GetOrderMsgs();
  ASSERT_TRUE(WaitFor([&] { return msgs.size() >= mark + 4; }));
  Advance(200);
  for (std::size_t i = mark; i < msgs.size(); ++i) {
    if (msgs[i].IsReason(MsgReasons::Cancel)) cancelled.push_back(msgs[i].RecordId);
  }
  EXPECT_EQ(cancelled, (std::vector<int>{ids[0], ids[1], ids[2]}))
      << "the first order once, then the rest of the family from the bottom up";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The focused order sent again unchanged, and its status asked for: each names the order by its
// record id; the status request asks first while "StatusConfirm" is on.
TEST_F(MonitorSession, ReplaceUnchangedAndStatusTakeTheFocusedOrder) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int recordId = SendListedOrder(view);
  ASSERT_GT(recordId, 0);
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(0);
  const auto command = [&](UINT id) { m_frame->SendMessage(WM_COMMAND, id); };
  std::size_t mark = m_orderServer->GetOrderMsgs().size();

  // Without the station's change right nothing is replaced.
  m_global->StationCfg.Features4 = 0;
  command(View::kCmdReplaceUnchanged);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), mark);
  m_global->StationCfg.Features4 = 0x40000000;
  command(View::kCmdReplaceUnchanged);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 1; }));
  const COrderMsg replace = m_orderServer->GetOrderMsgs()[mark];
  EXPECT_TRUE(replace.IsReason(MsgReasons::Replace));
  EXPECT_FALSE(replace.IsReason(MsgReasons::Create));
  EXPECT_EQ(replace.RecordId, recordId);
  EXPECT_EQ(replace.OldQty, 100);
  EXPECT_EQ(replace.Qty, 100);
  EXPECT_EQ(replace.Sym, "IBM");
  EXPECT_TRUE(replace.ClOrdId.IsEmpty());

  // One request per order and second.
  Advance(1000);
  m_global->Settings.Misc.StatusConfirm = true;
  mark = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDNO, "100 IBM");
  command(View::kCmdRequestStatus);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), mark);
  m_dialogs.ExpectMessageBox(IDYES, "100 IBM");
  command(View::kCmdRequestStatus);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 1; }));
  const COrderMsg status = m_orderServer->GetOrderMsgs()[mark];
  EXPECT_TRUE(status.IsReason(MsgReasons::Status));
  EXPECT_EQ(status.RecordId, recordId);
  EXPECT_EQ(status.Acct, "DEMO1");
  EXPECT_EQ(status.Qty, 0);
  EXPECT_EQ(m_orderServer->GetOrders().size(), 1u) << "a status request is no new order";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The monitor's window hot keys: the cancel key cancels the focused order, the cancel-all key
// every open one.
TEST_F(MonitorSession, WindowHotKeysCancelTheFocusedOrderOrAll) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int first = SendListedOrder(view);
  const int second = SendListedOrder(view);
  ASSERT_GT(second, first);
  const auto keyRow = [](WORD id, UINT key, int action) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Category = CHotKeyRow::kCategoryWindow;
    row.Action = action;
    return row;
  };
  // The monitor reads three keys its own way: the change dialog (in its quantity or its price
  // box) and the server's general request.
  const std::vector<CHotKeyRow> rows = {keyRow(11005, VK_F5, hotkeys::kActionCancelOrder),
                                        keyRow(11006, VK_F6, hotkeys::kActionCancelAll),
                                        keyRow(11007, VK_F7, 11), keyRow(11008, VK_F8, 12),
                                        keyRow(11009, VK_F9, 16)};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 2;
  m_global->HotKeys.BuildAccelerators(true, false);
  const auto press = [&](UINT vk) {
    MSG msg{};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return static_cast<CWnd*>(m_frame)->PreTranslateMessage(&msg) != FALSE;
  };
  CListCtrl& list = view.GetListCtrl();
  const int item = view.FindItemOf(view.FindOrderRow(first));
  ASSERT_GE(item, 0);
  list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(item);
  m_global->StationCfg.Features4 = 0x40000000;
  for (UINT key : {VK_F7, VK_F8}) {
    bool opened = false;
    m_dialogs.OnNextDialog([&](CWnd* dlg) {
      opened = view.GetChangeDialog() == dlg;
      dlg->SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_TRUE(press(key));
    EXPECT_TRUE(opened) << "no change dialog for key " << key;
    EXPECT_EQ(view.GetChangeDialog(), nullptr);
  }
  const std::size_t generals = m_orderServer->GetGeneralMsgs().size();
  ASSERT_TRUE(press(VK_F9));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetGeneralMsgs().size() == generals + 1; }));
  EXPECT_EQ(m_orderServer->GetGeneralMsgs().back().first, 14);
  const std::size_t mark = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(press(VK_F5));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 1; }));
  EXPECT_TRUE(m_orderServer->GetOrderMsgs()[mark].IsReason(MsgReasons::Cancel));
  EXPECT_EQ(m_orderServer->GetOrderMsgs()[mark].RecordId, first);
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(first)->order->LvsQty == 0; }));

  m_global->Settings.Misc.MultiCxlConfirm = false;
  ASSERT_TRUE(press(VK_F6));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == mark + 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs()[mark + 1].RecordId, second);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Change selected: the own-price rule moves every selected open order at once; a rule on the
// quote waits for the quote and changes the orders still there when it comes, each taken by its
// record id (an order deleted meanwhile is skipped); orders no rule can price are counted.
TEST_F(MonitorSession, ChangeSelectedMovesTheSelectedOrdersByTheirRule) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  m_global->StationCfg.Features4 = 0x40000000;
  const int first = SendListedOrder(view);
  const int second = SendListedOrder(view);
  ASSERT_GT(second, first);
  CListCtrl& list = view.GetListCtrl();
  const auto selectBoth = [&] {
    for (int i = 0; i < list.GetItemCount(); ++i)
      list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  };
  const auto answer = [&](int source, const char* amount) {
    m_dialogs.OnNextDialog([source, amount](CWnd* dlg) {
      static_cast<CComboBox*>(dlg->GetDlgItem(CTmChangeSelectedDlg::kSourceId))->SetCurSel(source);
      dlg->SetDlgItemText(CTmChangeSelectedDlg::kAmountId, amount);
      dlg->SendMessage(WM_COMMAND, IDOK);
    });
  };
  const auto& sent = m_orderServer->GetOrderMsgs();

  // The order's own price plus five cents, for both, sent at once.
  selectBoth();
  std::size_t mark = sent.size();
  answer(CTmChangeSelectedDlg::kOwnPrice, "0.05");
  m_frame->SendMessage(WM_COMMAND, View::kCmdChangeSelected);
  ASSERT_TRUE(WaitFor([&] { return sent.size() == mark + 2; }));
  for (std::size_t i = mark; i < mark + 2; ++i) {
    EXPECT_TRUE(sent[i].IsReason(MsgReasons::Replace));
    EXPECT_NEAR(sent[i].LmtPrice, 150.30, 1e-9);
    EXPECT_EQ(sent[i].OldQty, 100);
    EXPECT_EQ(sent[i].OldAcct, "DEMO1");
  }
  ASSERT_TRUE(WaitFor([&] {
    return view.FindOrderRow(first)->order->LmtPrice > 150.29 &&
           view.FindOrderRow(second)->order->LmtPrice > 150.29;
  }));

  // To the bid less a cent, asked of the quote server; the first order is deleted while the
  // dialog is up, and only the second goes.
  Advance(1000);
  selectBoth();
  mark = sent.size();
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    COrderUpdateMsg gone;
    gone.RecordId = first;
    gone.Action = 'D';
    m_frame->OnUpdateMsg(&gone, m_global->Cache.UpdateOrder(&gone, 'E'));
    static_cast<CComboBox*>(dlg->GetDlgItem(CTmChangeSelectedDlg::kSourceId))
        ->SetCurSel(CTmChangeSelectedDlg::kBid);
    dlg->SetDlgItemText(CTmChangeSelectedDlg::kAmountId, "-0.01");
    dlg->SendMessage(WM_COMMAND, IDOK);
  });
  m_frame->SendMessage(WM_COMMAND, View::kCmdChangeSelected);
  ASSERT_EQ(view.FindOrderRow(first), nullptr);
  ASSERT_TRUE(WaitFor([&] { return sent.size() == mark + 1 && !view.HasRowsWaitingForQuote(); }));
  const CQuoteInfo* quote = m_global->Cache.FindQuoteInfo("IBM");
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(sent[mark].RecordId, second);
  EXPECT_NEAR(sent[mark].LmtPrice, quote->BidPrice - 0.01, 1e-9);
  m_loop->PumpPending();
  EXPECT_EQ(sent.size(), mark + 1);

  // An amount that takes the price below zero changes nothing, and says so.
  Advance(1000);
  selectBoth();
  mark = sent.size();
  answer(CTmChangeSelectedDlg::kOwnPrice, "-500");
  m_dialogs.ExpectMessageBox(IDOK, "1 of the selected orders could not be changed");
  m_frame->SendMessage(WM_COMMAND, View::kCmdChangeSelected);
  m_loop->PumpPending();
  EXPECT_EQ(sent.size(), mark);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// One-cancels-other groups: two open orders of one account are joined, the rows show the
// server's group and dissolve it again; one order or orders already grouped send nothing, and
// orders of two accounts are refused with the trader told why.
TEST_F(MonitorSession, OcoGroupsJoinAndDissolveTheSelectedOrders) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  m_global->StationCfg.Features3 = 0x80000;
  const int first = SendListedOrder(view);
  const int second = SendListedOrder(view);
  ASSERT_GT(second, first);
  CListCtrl& list = view.GetListCtrl();
  const auto select = [&](std::initializer_list<int> ids) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const bool chosen = std::find(ids.begin(), ids.end(), ListedRecordId(view, i)) != ids.end();
      list.SetItemState(i, chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
  };
  const auto command = [&](UINT id) { m_frame->SendMessage(WM_COMMAND, id); };
  const auto& requests = m_orderServer->GetOcoMaintMsgs();

  // One order is no group: the command stays off.
  select({first});
  command(View::kCmdCreateOcoGroup);
  select({first, second});
  command(View::kCmdCreateOcoGroup);
  ASSERT_TRUE(WaitFor([&] { return requests.size() == 1; }));
  EXPECT_EQ(requests[0].Action, 'C');
  EXPECT_EQ(requests[0].Acct, "DEMO1");
  EXPECT_EQ(requests[0].OriginPid, m_global->GetUserId());
  ASSERT_EQ(requests[0].Items.size(), 2u);
  EXPECT_EQ(requests[0].Items[0]->OrderRecordId + requests[0].Items[1]->OrderRecordId,
            first + second);
  ASSERT_TRUE(WaitFor([&] {
    return view.FindOrderRow(first)->order->OcoId == 1 &&
           view.FindOrderRow(second)->order->OcoId == 1;
  }));
  // Grouped orders cannot be grouped again.
  command(View::kCmdCreateOcoGroup);
  m_loop->PumpPending();
  EXPECT_EQ(requests.size(), 1u);

  // Another account's order may not join the request's one account.
  CRecordingFrame ticket(101);
  COrderMsg other = DemoLimitOrder();
  other.Acct = "DEMO2";
  m_global->FrameHub.SendOrder(&other, &ticket, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 3; }));
  const int third = m_orderServer->GetOrders().back()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(third) != nullptr; }));
  command(View::kCmdDissolveOcoGroup);
  ASSERT_TRUE(WaitFor([&] { return requests.size() == 2; }));
  EXPECT_EQ(requests[1].Action, 'D');
  ASSERT_EQ(requests[1].Items.size(), 1u);
  EXPECT_EQ(requests[1].Items[0]->OcoId, 1);
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(first)->order->OcoId == 0; }));
  select({first, third});
  m_dialogs.ExpectMessageBox(IDOK, "in no group yet");
  command(View::kCmdCreateOcoGroup);
  m_loop->PumpPending();
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Setting orders done asks first and sends one request per order with the adjusted status and
// no leaves; the rows follow. A refused question sends nothing.
TEST_F(MonitorSession, AdjustSetsTheSelectedOrdersDoneAfterAsking) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  m_global->StationCfg.Features = 0x8;
  const int first = SendListedOrder(view);
  const int second = SendListedOrder(view);
  ASSERT_GT(second, first);
  CListCtrl& list = view.GetListCtrl();
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  const auto& requests = m_orderServer->GetOrderMaintMsgs();
  m_dialogs.ExpectMessageBox(IDNO, "Set the 2 selected orders done");
  m_frame->SendMessage(WM_COMMAND, View::kCmdAdjustOrders);
  m_loop->PumpPending();
  EXPECT_TRUE(requests.empty());
  const std::int64_t start = GetClock().TickMs();
  m_dialogs.ExpectMessageBox(IDYES, "Set the 2 selected orders done");
  m_frame->SendMessage(WM_COMMAND, View::kCmdAdjustOrders);
  ASSERT_TRUE(WaitFor([&] { return requests.size() == 2; }));
  EXPECT_GE(GetClock().TickMs() - start, 80) << "each request is followed by its pause";
  for (const COrderMaintRqstMsg& request : requests) {
    EXPECT_EQ(request.Action, 'C');
    EXPECT_EQ(request.Status, 16);
    EXPECT_EQ(request.LvsQty, 0);
    EXPECT_FALSE(request.Open);
  }
  ASSERT_TRUE(WaitFor([&] {
    return view.FindOrderRow(first)->order->LvsQty == 0 &&
           view.FindOrderRow(second)->order->LvsQty == 0;
  }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Trade changes: the ticked fields go out as one change per trade, from the monitor; a trade
// that already has the chosen values is counted and left alone.
TEST_F(MonitorSession, ChangeSelectedTradesSendsTheTickedFields) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  m_global->StationCfg.Features = 0x8;
  const int order = SendListedOrder(view);
  ASSERT_GT(order, 0);
  ASSERT_TRUE(m_orderServer->FillOrder(order));
  ASSERT_TRUE(WaitFor([&] { return view.FindOrderRow(order)->order->LvsQty == 0; }));
  view.SelectList(View::kTrade);
  CListCtrl& list = view.GetListCtrl();
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 1; }));
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  const auto answer = [&](const char* acct, int clearIndex) {
    m_dialogs.OnNextDialog([acct, clearIndex](CWnd* dlg) {
      dlg->CheckDlgButton(CTmChgSelectedTradesDlg::kChangeAccountId, BST_CHECKED);
      dlg->SetDlgItemText(CTmChgSelectedTradesDlg::kAccountId, acct);
      dlg->CheckDlgButton(CTmChgSelectedTradesDlg::kChangeClearId, BST_CHECKED);
      static_cast<CComboBox*>(dlg->GetDlgItem(CTmChgSelectedTradesDlg::kClearId))
          ->SetCurSel(clearIndex);
      dlg->SendMessage(WM_COMMAND, IDOK);
    });
  };
  const auto& requests = m_orderServer->GetTradeMaintMsgs();
  answer("DEMO2", 1);
  m_frame->SendMessage(WM_COMMAND, View::kCmdChangeSelectedTrades);
  ASSERT_TRUE(WaitFor([&] { return requests.size() == 1; }));
  EXPECT_EQ(requests[0].Action, 'C');
  EXPECT_EQ(requests[0].Source, 'M');
  EXPECT_EQ(requests[0].Acct, "DEMO2");
  EXPECT_FALSE(requests[0].ClearFlag);
  EXPECT_EQ(requests[0].Sym, "IBM");
  EXPECT_TRUE(requests[0].OriginHostName.IsEmpty());

  // The trade as the list holds it already has these values: nothing goes, and the trader hears.
  const CTradeUpdateItem* trade = view.FindTradeRow(requests[0].RecordId)->trade;
  answer(trade->Acct.GetString(), trade->ClearFlag ? 0 : 1);
  m_dialogs.ExpectMessageBox(IDOK, "1 of the selected trades already had these values");
  m_frame->SendMessage(WM_COMMAND, View::kCmdChangeSelectedTrades);
  m_loop->PumpPending();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Allocation from the monitor: only the All list with the right offers it; orders without
// executions, or whose executions the station lacks, are told apart; a station started by the
// manager sends as the manager, and a line the server refuses comes back to the trader.
TEST_F(MonitorSession, AllocationTakesTheSelectedOrdersExecutions) {
  LogIn();
  View& view = OpenMonitor();
  ASSERT_NE(m_frame, nullptr);
  const int recordId = SendListedOrder(view);
  ASSERT_GT(recordId, 0);
  CListCtrl& list = view.GetListCtrl();
  const auto selectAll = [&] {
    for (int i = 0; i < list.GetItemCount(); ++i) {
      list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
  };
  const auto allocate = [&] { m_frame->SendMessage(WM_COMMAND, View::kCmdAllocate); };
  selectAll();
  // Without the right nothing opens.
  m_global->StationCfg.Features = 0;
  allocate();
  m_loop->PumpPending();
  EXPECT_TRUE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_dialogs.DialogsRun(), 0);
  m_global->StationCfg.Features = 0x4000;
  m_dialogs.ExpectMessageBox(IDOK, "None of the selected orders has executions");
  allocate();
  m_loop->PumpPending();
  ASSERT_TRUE(m_orderServer->FillOrder(recordId));
  ASSERT_TRUE(WaitFor([&] {
    return view.FindOrderRow(recordId)->order->CumExecQty > 0 &&
           !m_global->Cache.GetTradeMap('E')->empty();
  }));
  selectAll();
  // The fill is known, its trade not (yet).
  auto trades = std::move(*m_global->Cache.GetTradeMap('E'));
  m_global->Cache.GetTradeMap('E')->clear();
  m_dialogs.ExpectMessageBox(IDOK, "not in the station yet");
  allocate();
  m_loop->PumpPending();
  *m_global->Cache.GetTradeMap('E') = std::move(trades);

  m_global->CmdLine.StartedByManager = true;
  m_global->CmdLine.OriginPid = "DESK7";
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    auto& allocation = *static_cast<CNewAllocationDlg*>(dlg);
    ASSERT_EQ(allocation.Book().ExecutedTotal(), 100);
    SAllocEntry entry = CAllocationBook::EntryOf(CTradeAllocItem());
    entry.side = OrvGuiOrderSideCodeToString('B');
    entry.symbol = ServerOrder()->Sym;
    entry.acct = "NOBODY";
    entry.qty = 100;
    entry.price = 10;
    allocation.AddLineFromEntry(entry);
    m_dialogs.ExpectMessageBox(IDOK, "Unknown account NOBODY");
    dlg->SendMessage(WM_COMMAND, IDOK);
  });
  allocate();
  ASSERT_TRUE(WaitFor([&] { return m_dialogs.Boxes().size() == 3; }));
  const auto& requests = m_orderServer->GetTradeAllocMsgs();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Source, 'M');
  EXPECT_EQ(requests[0].OriginPid, "DESK7");
  EXPECT_EQ(m_dialogs.Boxes().back().caption, LoadResText(3954));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}
