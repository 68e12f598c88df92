/*
 * Drives a trading monitor window on a headless screen by feeding it order and trade messages,
 * then checks the rows, cell texts, colours, dialogs, files and clipboard contents that come out.
 * The fixture builds resources, screen and global state before a window is opened, and takes them
 * down in reverse. Its push helpers put a message into the cache first and hand the frame the
 * record that comes back. Stored settings that a test depends on are written to the layout file
 * before the window opens, because the view reads its section while opening. Timers and the clock
 * are moved by hand, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmBars.h"
#include "manager/trading/monitor/TmLegendDlg.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmPriorDateDlg.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "manager/trading/monitor/TmQuickFillDlg.h"
#include "manager/trading/monitor/TmTemplateItem.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "utility/DateTimeText.h"

namespace {

using View = CSingleMonitorView;

// A monitor window over a cache with accounts, and the updates the order server would push.
class Monitor : public TempFolderTest {
 protected:
  // Resources come first, then the number format, the screen and the global state that the window
  // will need. A failed ASSERT here stops the test body from running, but googletest still calls
  // TearDown, which therefore has to cope with members that are still null.
  void SetUp() override {
    TempFolderTest::SetUp();
    ResLoadError error;
    std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_NE(pack, nullptr);
    SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
    // Fixes the decimal point and the thousands comma, so that expected texts such as "10.75" and
    // "Loading 6,500 orders..." don't depend on the locale of the machine.
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    m_global->Settings.Desk.ShowOrders = true;
    // ACC1 is the account that OrderMsg and TradeMsg use by default; ACC2 serves the tests that
    // need a row belonging to a second account.
    for (const char* name : {"ACC1", "ACC2"}) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct = name;
      acct->GroupId = "G1";
      m_global->Cache.GetAccounts()[name] = std::move(acct);
    }
  }
  // The window goes first, while the global state and the screen it was built on still exist. The
  // stored handle is asked whether the window lives, because m_frame may already point to a
  // destroyed frame if the test closed it.
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // Opens a monitor on the given layout section and fills m_frame, m_frameHwnd and m_view. The
  // results go into members because the ASSERT macros need a function that returns void. Whatever
  // the section should contain has to be in the layout file before this call.
  void Open(const char* section = "SingleMonitor-1") {
    CSingleMonitorFrame::SOpenRequest request;
    request.section = section;
    m_frame = CSingleMonitorFrame::Open(request);
    ASSERT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    // A known size, so that the rows and cells whose pixels and rectangles are checked later are
    // laid out within the same window area.
    m_frame->MoveWindow(CRect(0, 0, 1000, 500));
    m_view = m_frame->GetView();
    ASSERT_NE(m_view, nullptr);
  }
  // An order update as the order server sends it; the cache takes it first, as the main loop
  // does, and the frame hears of it with the cache's record.
  COrderUpdateMsg OrderMsg(int recordId, const char* tempId, int leaves,
                           const char* acct = "ACC1") {
    COrderUpdateMsg msg;
    msg.RecordId = recordId;
    msg.TempId = tempId;
    msg.Acct = acct;
    msg.Sym = "IBM";
    msg.Side = 'B';
    msg.Qty = 100;
    msg.LvsQty = leaves;
    msg.LmtPrice = 10.5;
    msg.PriceType = PriceTypes::Lmt;
    // Status and leaves are kept in step: with leaves the status is 13, which the status column
    // shows as "Open", and without leaves it is 5.
    msg.Status = leaves > 0 ? 13 : 5;
    // Today's date followed by a clock time, fourteen digits in one text. Orders built here share
    // the same time, so the row order that the tests expect comes from where a row is inserted and
    // not from a difference in the time column.
    msg.OrderTime = GetCurrentDateText() + "093000";
    msg.UpdateTime = msg.OrderTime;
    return msg;
  }
  // Takes the message by value, so a temporary from OrderMsg can be passed and the cache and the
  // frame see the same copy. The order of the two calls matters: the frame needs the record that
  // the cache hands back. Tests pass 'O' as the instrument for options.
  COrderUpdateItem* Push(COrderUpdateMsg msg, char instrument = 'E') {
    COrderUpdateItem* record = m_global->Cache.UpdateOrder(&msg, instrument);
    m_frame->OnUpdateMsg(&msg, record);
    return record;
  }
  // A sell in ACC1 stamped today at 09:35:00. Quantity and price are left to the caller because
  // the view derives the traded value from them, for example 100 at 12.5 gives 1250.
  CTradeUpdateMsg TradeMsg(int recordId, int qty, double price) {
    CTradeUpdateMsg msg;
    msg.RecordId = recordId;
    msg.Acct = "ACC1";
    msg.Sym = "IBM";
    msg.Side = 'S';
    msg.Qty = qty;
    msg.ExecPrice = price;
    msg.TradeTime = GetCurrentDateText() + "093500";
    return msg;
  }
  // The counterpart of Push for trades, again cache first and frame second. The frame must be
  // accepting trade updates for a row to appear.
  void PushTrade(CTradeUpdateMsg msg) {
    CTradeUpdateItem* record = m_global->Cache.UpdateTrade(&msg);
    m_frame->OnUpdateMsg(&msg, record);
  }
  // The listed rows' symbols or record ids, top to bottom.
  std::vector<int> ListedIds() {
    std::vector<int> ids;
    CListCtrl& list = m_view->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
      // The list keeps a pointer to the row as the item's data. The cast is right while an order
      // list is shown, so the tests of trade lists count with Items() instead. A row without an
      // order becomes -1, which makes a comparison fail visibly instead of reading through a null
      // pointer.
      const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(i));
      ids.push_back(row && row->order ? row->order->RecordId : -1);
    }
    return ids;
  }
  int Items() { return m_view->GetListCtrl().GetItemCount(); }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  // Borrowed: the fixture ends the frame through DestroyWindow and doesn't delete it.
  CSingleMonitorFrame* m_frame = nullptr;
  // Kept apart from m_frame so that TearDown can ask whether the window still exists without
  // touching the frame object.
  HWND m_frameHwnd = nullptr;
  View* m_view = nullptr;
};

// The temporary folder holds no layout yet, so what the view shows after opening comes from its
// built-in defaults.
TEST_F(Monitor, FreshSectionTakesTheDefaults) {
  Open();
  EXPECT_EQ(m_view->m_settings.theme, 9);
  EXPECT_EQ(m_view->GetThemeColors().odd, RGB(0, 0, 0));
  EXPECT_EQ(m_view->GetThemeColors().even, RGB(0, 0, 64));
  EXPECT_EQ(m_view->GetListKind(), View::kAll);
  EXPECT_TRUE(m_view->m_settings.actionPopup);
  EXPECT_FALSE(m_view->m_settings.liveSort);
  EXPECT_EQ(m_view->m_settings.partialColor, RGB(255, 255, 128));
  EXPECT_EQ(m_view->m_settings.cxlColor, RGB(255, 128, 0));
  for (char c : {'E', 'O', 'F', 'X'}) EXPECT_TRUE(m_view->IsClassShown(c));
  // Expander, the eleven default columns, filler.
  const int expected[] = {28, 1, 8, 5, 6, 7, 9, 18, 15, 16, 17};
  // List position 0 is the expander and position 12 the filler, both reported as -1, so the
  // defaults sit at positions 1 to 11: expected[0], which is 28, at position 1 and expected[10],
  // which is 17, at position 11.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(m_view->ColumnIdAt(i + 1), expected[i]) << i;
  EXPECT_EQ(m_view->ColumnIdAt(0), -1);
  EXPECT_EQ(m_view->ColumnIdAt(12), -1);
  // The default sort is the time column, newest first.
  EXPECT_EQ(m_view->GetSortIndex(), m_view->ColumnIndexOf(1));
  EXPECT_FALSE(m_view->IsAscending());
  // Theme numbers outside the table, on either side, fall back to the colours of theme 1 and not
  // to those of the default theme 9.
  for (int theme : {12, -1}) {
    EXPECT_EQ(View::ThemeColors(theme).even, View::ThemeColors(1).even) << theme;
  }
}

TEST_F(Monitor, LayoutBuildsGivenColumnsAndWidths) {
  // The layout has to be stored before Open, which builds the columns from it. The second list
  // holds the widths for the ids at the same places in the first.
  WritePrivateProfileString("SingleMonitor-1", "AllOrderCols", "28 1",
                            m_global->GetLayoutFileName());
  WritePrivateProfileString("SingleMonitor-1", "AllOrderWidths", "0 -1",
                            m_global->GetLayoutFileName());
  WritePrivateProfileString("SingleMonitor-1", "TradeCols", "50 8 53",
                            m_global->GetLayoutFileName());
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  // Two stored columns make four header items, because the expander in front and the filler at the
  // end are added to them.
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), 4);
  EXPECT_EQ(m_view->ColumnIdAt(1), 28);
  EXPECT_EQ(m_view->ColumnIdAt(2), 1);
  // Neither stored width is usable, one being 0 and the other -1, so both columns get 70 instead.
  EXPECT_EQ(list.GetColumnWidth(1), 70);
  EXPECT_EQ(list.GetColumnWidth(2), 70);
  // An order id in a trade layout is skipped.
  m_view->SelectList(View::kTrade);
  // The stored trade layout is "50 8 53". Dropping the 8 closes the gap, so 53 moves up to
  // position 2 and no empty column is left in its place.
  EXPECT_EQ(m_view->ColumnIdAt(1), 50);
  EXPECT_EQ(m_view->ColumnIdAt(2), 53);
  // Capturing after building gives the layout back, element 0 empty.
  m_view->CaptureLayout();
  // The index into a captured layout equals the position in the list, with -1 standing for the
  // expander. The ids at 1 and 2 are therefore the ones ColumnIdAt has just given.
  EXPECT_EQ(m_view->Layout(View::kTrade)[0].ColumnId, -1);
  EXPECT_EQ(m_view->Layout(View::kTrade)[1].ColumnId, 50);
  EXPECT_EQ(m_view->Layout(View::kTrade)[2].ColumnId, 53);
}

// An order without a number is kept under its temporary id. When the same temporary id arrives
// with a record id, the row moves from one key to the other; handling it as a new order would show
// the order twice.
TEST_F(Monitor, OrderSentUnderTempIdStaysOneRowWhenNumbered) {
  Open();
  Push(OrderMsg(0, "T-1", 100));
  ASSERT_NE(m_view->FindPendingOrderRow("T-1"), nullptr);
  EXPECT_EQ(Items(), 1);
  EXPECT_EQ(m_view->CellText(0, m_view->ColumnIndexOf(17)), "Open");
  Push(OrderMsg(501, "T-1", 100));
  // The pending key must be gone, otherwise a later lookup by "T-1" would still find the order
  // that is now known as 501.
  EXPECT_EQ(m_view->FindPendingOrderRow("T-1"), nullptr);
  ASSERT_NE(m_view->FindOrderRow(501), nullptr);
  EXPECT_EQ(m_view->GetOrderRowCount(), 1);
  EXPECT_EQ(Items(), 1);
  // A temporary id that equals another order's number never takes its row.
  Push(OrderMsg(0, "501", 50));
  // Temporary ids and record ids are separate sets of keys, so the text "501" makes a second row.
  // Order 501 keeps its leaves of 100 instead of taking the 50 from the new message.
  EXPECT_EQ(m_view->GetOrderRowCount(), 2);
  EXPECT_EQ(m_view->FindOrderRow(501)->order->LvsQty, 100);
}

TEST_F(Monitor, DeleteActionRemovesTheRowAndUnknownKeysAreIgnored) {
  Open();
  Push(OrderMsg(10, "", 100));
  Push(OrderMsg(11, "", 100));
  ASSERT_EQ(Items(), 2);
  COrderUpdateMsg gone = OrderMsg(10, "", 100);
  // The action 'D' turns an ordinary order message into a deletion; the record id alone says which
  // row goes.
  gone.Action = 'D';
  Push(gone);
  EXPECT_EQ(m_view->FindOrderRow(10), nullptr);
  EXPECT_EQ(ListedIds(), std::vector<int>({11}));
  COrderUpdateMsg never = OrderMsg(99, "", 100);
  never.Action = 'D';
  // Number 99 was not pushed before, so there is no row to remove. The message has to pass without
  // changing the list or adding a row for it.
  Push(never);
  EXPECT_EQ(Items(), 1);
}

TEST_F(Monitor, OpenListFollowsTheLeaves) {
  Open();
  m_view->SelectList(View::kOpen);
  Push(OrderMsg(20, "", 0));
  // The view stores the order although the open list doesn't show it. This stored row is what lets
  // order 20 appear later, when it gets leaves.
  EXPECT_NE(m_view->FindOrderRow(20), nullptr);
  EXPECT_EQ(Items(), 0);
  Push(OrderMsg(21, "", 100));
  EXPECT_EQ(ListedIds(), std::vector<int>({21}));
  // The same order number with leaves 0 takes the row off the open list.
  Push(OrderMsg(21, "", 0));
  EXPECT_EQ(Items(), 0);
  // A stored order that gets leaves is listed at the top.
  Push(OrderMsg(22, "", 10));
  // Order 22 is listed by now and order 20 goes in above it, giving 20, 22. Order 21 stays out
  // because its leaves are 0.
  Push(OrderMsg(20, "", 40));
  EXPECT_EQ(ListedIds(), std::vector<int>({20, 22}));
  // The status texts are brought up to date by the two-second timer, so the test calls its handler
  // before reading them.
  m_frame->OnTimer2s();
  EXPECT_EQ(m_view->GetStatusText(1), "Open: 2");
  // The sum of the listed leaves: 40 from order 20 and 10 from order 22.
  EXPECT_EQ(m_view->GetStatusText(2), "Leaves: 50");
}

// Compares the area waiting to be painted with the area of a row, first after a single change and
// then after fifteen changes without a paint between them.
TEST_F(Monitor, AChangedRowRepaintsItsLineAndABurstThePage) {
  Open();
  for (int id = 30; id < 33; ++id) Push(OrderMsg(id, "", 100));
  CListCtrl& list = m_view->GetListCtrl();
  // Drawing the screen paints the window, after which no update area may be left. Without this
  // clean start a rectangle found later could stem from an earlier push.
  const auto painted = [&] {
    m_screen->Screen(m_view);
    CRect dirty;
    EXPECT_FALSE(m_view->GetUpdateRect(&dirty));
  };
  painted();
  Push(OrderMsg(31, "", 60));
  // The row pointer is the item's data, so the same pointer finds the line on which the row is
  // shown.
  const int item = m_view->FindVisibleItem(reinterpret_cast<DWORD_PTR>(m_view->FindOrderRow(31)));
  ASSERT_GE(item, 0);
  CRect line;
  ASSERT_TRUE(list.GetItemRect(item, &line, LVIR_BOUNDS));
  CRect dirty;
  ASSERT_TRUE(m_view->GetUpdateRect(&dirty));
  // The top and bottom edges are compared, since the point is that the neighbouring rows are left
  // out of the repaint.
  EXPECT_EQ(dirty.top, line.top);
  EXPECT_EQ(dirty.bottom, line.bottom);
  // Many changes before one paint mark the page once.
  painted();
  for (int round = 0; round < 5; ++round) {
    // The leaves go from 90 down to 86 over the five rounds, so the rows really change with every
    // push.
    for (int id = 30; id < 33; ++id) Push(OrderMsg(id, "", 90 - round));
  }
  CRect client;
  m_view->GetClientRect(&client);
  ASSERT_TRUE(m_view->GetUpdateRect(&dirty));
  EXPECT_EQ(dirty, client);
}

TEST_F(Monitor, UpdatesBeforeTheLoadAreDroppedAndTheLoadReadsTheCache) {
  // StartupTab 2 opens the window on the trade list, so no order list has been shown when the
  // first order arrives.
  WritePrivateProfileString("SingleMonitor-1", "StartupTab", "2", m_global->GetLayoutFileName());
  Open();
  ASSERT_EQ(m_view->GetListKind(), View::kTrade);
  // The order list is loaded only when an order list is shown; until then updates stay away.
  ASSERT_FALSE(m_frame->AcceptsOrderUpdates());
  Push(OrderMsg(30, "", 100));
  // The order went into the cache, but the view took no row for it. Selecting an order list then
  // loads the cache, and order 30 appears through that load and not through the update.
  EXPECT_EQ(m_view->GetOrderRowCount(), 0);
  m_view->SelectList(View::kAll);
  EXPECT_TRUE(m_frame->AcceptsOrderUpdates());
  EXPECT_NE(m_view->FindOrderRow(30), nullptr);
  EXPECT_EQ(Items(), 1);
}

// Watches the progress window through a hook that is called while rows are loaded or listed, and
// compares the recorded positions with the step size. Short lists must not bring the hook into
// play at all.
TEST_F(Monitor, LoadsOfManyRowsShowHowFarTheyAre) {
  WritePrivateProfileString("SingleMonitor-1", "StartupTab", "2", m_global->GetLayoutFileName());
  Open();
  struct SStep {
    CString text;
    int pos;
    bool shown;
  };
  std::vector<SStep> steps;
  // The values are copied at the moment of the call, because the progress window is there just for
  // the duration of the load. The hook refers to steps by reference, so the vector has to outlive
  // the loads that follow.
  m_view->SetLoadProgressHook([&](CProgressWnd& progress) {
    steps.push_back({progress.GetText(), progress.GetPos(), progress.IsWindowVisible() != 0});
  });
  // A short list fills without a window.
  PushTrade(TradeMsg(1, 100, 10.0));
  m_view->SelectList(View::kAll);
  m_view->SelectList(View::kTrade);
  EXPECT_TRUE(steps.empty());

  // Lies 1500 rows above the threshold at which progress is shown, which makes 6500 orders here.
  const int orders = View::kLoadProgressRows + 1500;
  for (int id = 100; id < 100 + orders; ++id) {
    // Odd numbers get leaves and even ones none, so exactly half of the orders belong on the open
    // list shown at the end.
    COrderUpdateMsg msg = OrderMsg(id, "", id % 2 ? 100 : 0);
    // The orders go into the cache without telling the frame, so the rows can come from nowhere
    // but the load being measured.
    m_global->Cache.UpdateOrder(&msg, 'E');
  }
  // Throws away the order rows loaded earlier in this test, so that the next selection of an order
  // list reads the cache again.
  m_view->ClearOrderRows();
  m_view->SelectList(View::kAll);
  ASSERT_EQ(Items(), orders);
  // The whole-number division counts full steps; rows left over after the last full step cause no
  // further call.
  ASSERT_EQ(steps.size(), static_cast<size_t>(orders / View::kLoadProgressStep));
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].pos, static_cast<int>(i + 1) * View::kLoadProgressStep) << i;
    EXPECT_TRUE(steps[i].shown) << i;
  }
  EXPECT_EQ(steps.front().text, "Loading 6,500 orders...");
  // Showing the loaded rows again (the Open list) moves it the same way.
  steps.clear();
  m_view->SelectList(View::kOpen);
  // Half of the orders are listed, yet the number of steps is the same as for the full load.
  // Progress counts the rows that are gone through, not the ones that end up in the list.
  EXPECT_EQ(Items(), orders / 2);
  EXPECT_EQ(steps.size(), static_cast<size_t>(orders / View::kLoadProgressStep));
}

// A change can push a row out of the filter and another one can bring it back. The row keeps
// existing in between, but its old place in the list is not kept.
TEST_F(Monitor, RowFailingTheFilterComesBackAtTheTopWhenItPasses) {
  Open();
  Push(OrderMsg(40, "", 100));
  Push(OrderMsg(41, "", 100, "ACC2"));
  EXPECT_EQ(ListedIds(), std::vector<int>({41, 40}));
  auto condition = std::make_unique<CFilterItem>();
  condition->m_kind = CFilterItem::kText;
  condition->m_text = "IBM";
  // The filter takes ownership of the condition, which applies to column 8, the symbol. Rows that
  // are already listed are measured against it by the Refill that follows.
  m_view->GetFilter().SetCondition(8, std::move(condition));
  m_view->Refill();
  EXPECT_EQ(Items(), 2);
  COrderUpdateMsg renamed = OrderMsg(40, "", 100);
  renamed.Sym = "MSFT";
  Push(renamed);
  EXPECT_EQ(ListedIds(), std::vector<int>({41}));
  // With its symbol back to IBM, order 40 passes again and goes in above 41. Before the rename it
  // stood below, so the list was 41, 40 and is now 40, 41.
  Push(OrderMsg(40, "", 100));
  EXPECT_EQ(ListedIds(), std::vector<int>({40, 41}));
}

// The parent and its legs are joined by their batch id, and the flags tell them apart: 0x08 on the
// parent, 0x10 on the legs. The parent's amounts are the sums over its legs divided by the sum of
// their ratios.
TEST_F(Monitor, ParentOfComplexOrderTakesItsLegsSumsByRatio) {
  Open();
  auto leg = [&](int id, int ratio, int leaves) {
    COrderUpdateMsg msg = OrderMsg(id, "", leaves);
    msg.BatchId = "B1";
    msg.OrderFlags2 = 0x10;
    msg.LegRatioQty = ratio;
    // Executed quantities in proportion to the ratio, so that the parent's figure comes out whole:
    // 2 and 4 executed over ratios 1 and 2 give 6 / 3 = 2.
    msg.CumExecQty = 2 * ratio;
    return msg;
  };
  COrderUpdateMsg parent = OrderMsg(50, "", 7);
  parent.BatchId = "B1";
  parent.OrderFlags2 = 0x08;
  Push(parent, 'O');
  Push(leg(51, 1, 100), 'O');
  Push(leg(52, 2, 200), 'O');
  // The pointer is read again after later pushes, so the test relies on the parent's record being
  // updated in place.
  const COrderUpdateItem* record = m_view->FindOrderRow(50)->order.get();
  // Leaves of 100 and 200 over ratios 1 and 2 give 300 / 3 = 100, which replaces the 7 that the
  // parent was sent with.
  EXPECT_EQ(record->LvsQty, 100);
  EXPECT_EQ(record->CumExecQty, 2);
  EXPECT_EQ(ListedIds(), std::vector<int>({50}));
  // Expanding lists the legs under it, the last one marked.
  m_view->ToggleLegs(0);
  // The legs follow their parent in the order of their arrival, and lastLeg is set on 52, the one
  // at the end of the group.
  EXPECT_EQ(ListedIds(), std::vector<int>({50, 51, 52}));
  EXPECT_TRUE(m_view->FindOrderRow(52)->lastLeg);
  // Sorting keeps them under their parent.
  COrderUpdateMsg big = OrderMsg(53, "", 500);
  // Larger than the 100 of the parent and its legs, so that sorting by quantity has to place this
  // order on one side of the whole group.
  big.Qty = 500;
  Push(big);
  // Turning the direction moves the group as one block: order 53 goes from the bottom to the top,
  // while 51 and 52 keep their order under 50 both times.
  m_view->SortList(m_view->ColumnIndexOf(6), true);
  EXPECT_EQ(ListedIds(), std::vector<int>({50, 51, 52, 53}));
  m_view->SortList(m_view->ColumnIndexOf(6), false);
  EXPECT_EQ(ListedIds(), std::vector<int>({53, 50, 51, 52}));
  // Legs whose ratios sum to nothing leave the parent as it was.
  Push(leg(51, 0, 100), 'O');
  // Leg 51 now has ratio 0 but still adds its leaves: 300 over the remaining ratio of 2 gives 150.
  EXPECT_EQ(record->LvsQty, 150);
  // Now both ratios are 0, so there is nothing to divide by and the 150 from the previous step
  // stays.
  Push(leg(52, 0, 200), 'O');
  EXPECT_EQ(record->LvsQty, 150);
}

TEST_F(Monitor, SortCodesRoundTripThroughTheSettings) {
  WritePrivateProfileString("SingleMonitor-1", "AllOrderCols", "1 238 6",
                            m_global->GetLayoutFileName());
  Open();
  // Switched on so that saving stores the sort code; the keys written for a fresh section, listed
  // in a later test, contain no AllSort.
  m_view->m_settings.saveSort = true;
  const int index = m_view->ColumnIndexOf(238);
  m_view->SortByColumn(index);
  EXPECT_TRUE(m_view->IsAscending());
  // The code carries column and direction in a single number: 205 is this column ascending and 206
  // the same column descending. It is not the column id, which is 238.
  EXPECT_EQ(m_view->GetSortCode(View::kAll), 2 * 102 + 1);
  // A second click on the same column turns the direction round.
  m_view->SortByColumn(index);
  EXPECT_EQ(m_view->GetSortCode(View::kAll), 2 * 102 + 2);
  m_view->SaveSettings(false);
  EXPECT_EQ(GetPrivateProfileInt("SingleMonitor-1", "AllSort", 0, m_global->GetLayoutFileName()),
            206);
  // Code 0 stands for no sorting, which gives the sort index -1.
  m_view->SetSortCode(View::kAll, 0);
  m_view->SortStateFromCode();
  EXPECT_EQ(m_view->GetSortIndex(), -1);
  m_view->SetSortCode(View::kAll, 206);
  // Restoring takes two steps here: the first call finds the column from the code, the second one
  // the direction. Both work on the code set just before.
  m_view->SortStateFromCode();
  m_view->AscendingFromCode();
  EXPECT_EQ(m_view->GetSortIndex(), index);
  EXPECT_FALSE(m_view->IsAscending());
}

// Section SingleMonitor-0 holds the defaults. Saving the second monitor must leave it alone even
// when asked to write defaults, while saving as instance 1 fills both section 1 and section 0.
TEST_F(Monitor, OnlyTheFirstMonitorWritesTheDefaults) {
  const CString file = m_global->GetLayoutFileName();
  Open("SingleMonitor-2");
  m_view->m_settings.theme = 5;
  m_view->SaveSettings(true);
  // The fallback -7 coming back means that the key is missing, since the theme set here is 5.
  EXPECT_EQ(GetPrivateProfileInt("SingleMonitor-0", "Theme", -7, file), -7);
  m_frame->SaveInstance(1);
  EXPECT_EQ(GetPrivateProfileInt("SingleMonitor-1", "Theme", -7, file), 5);
  EXPECT_EQ(GetPrivateProfileInt("SingleMonitor-0", "Theme", -7, file), 5);
  // The fallback "x" would show up if the key were missing, so the empty result proves that it was
  // written with an empty value. On the next line the returned fallback means the opposite: the
  // key was not written.
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "StartupFilter", "x"), "");
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "ShowTitle", "gone"), "gone");
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "OcDlgPos", ""), "-1 -1");
  // The position of this dialog belongs to the single monitor: section 1 has it, the defaults
  // don't.
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-0", "OcDlgPos", "none"), "none");
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "PartialColor", ""), "255 255 128");
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "CxlColor", ""), "255 128 0");
  // The station's allocation choices are saved with the window, into the global file.
  m_global->Settings.Allocation.AllocNonClear = true;
  m_global->Settings.Allocation.Template = "Desk split";
  m_frame->SaveInstance(1);
  // The allocation choices are kept in a different file from the layout, so they are looked up
  // under the path of the global settings.
  const CString global = m_global->Settings.FileOf(SettingsFile::Global);
  EXPECT_EQ(GetProfileText(global, "Allocation", "AllocNonClear", ""), "1");
  EXPECT_EQ(GetProfileText(global, "Allocation", "Template", ""), "Desk split");
}

// A section as an earlier build wrote it opens with its values and is written back the same.
TEST_F(Monitor, StoredSettingsReadBackAndWriteBackUnchanged) {
  const CString file = m_global->GetLayoutFileName();
  // Several values differ from the built-in defaults, such as ActionPopup 0 against 1 and Theme 4
  // against 9, so a setting that isn't read shows up as a changed value at the end.
  const std::vector<std::pair<const char*, const char*>> stored = {{"PartialColor", "1 2 3"},
                                                                   {"CxlColor", "4 5 6"},
                                                                   {"ExportFile", "out.csv"},
                                                                   {"RestoreFilter", "1"},
                                                                   {"SameExpFile", "1"},
                                                                   {"ColorBySide", "1"},
                                                                   {"ColorPartial", "1"},
                                                                   {"StartupTab", "2"},
                                                                   {"AbbrevSide", "1"},
                                                                   {"LiveSort", "1"},
                                                                   {"OrangeCxl", "1"},
                                                                   {"ActionPopup", "0"},
                                                                   {"Theme", "4"},
                                                                   {"GridLines", "1"},
                                                                   {"Equity", "0"},
                                                                   {"Options", "1"},
                                                                   {"Futures", "0"},
                                                                   {"Forex", "1"},
                                                                   {"TradeSound", "1"},
                                                                   {"TradePopup", "1"},
                                                                   {"TradeBeep", "1"},
                                                                   {"TradeWav", "fill.wav"},
                                                                   {"PartialTradeWav", "p.wav"},
                                                                   {"OcDlgPos", "12 34"},
                                                                   {"Tabstop", "1"},
                                                                   {"Topmost", "1"}};
  for (const auto& [key, value] : stored)
    WritePrivateProfileString("SingleMonitor-1", key, value, file);
  Open();
  EXPECT_EQ(m_view->m_settings.theme, 4);
  EXPECT_EQ(m_view->m_settings.partialColor, RGB(1, 2, 3));
  EXPECT_FALSE(m_view->m_settings.actionPopup);
  EXPECT_FALSE(m_view->IsClassShown('F'));
  EXPECT_EQ(m_view->GetListKind(), View::kTrade);
  // Saves into another section, so that the values found there must have gone through the view's
  // settings. In section 1 the stored texts would still be present even if saving wrote nothing.
  m_frame->SetSection("SingleMonitor-2");
  m_view->SaveSettings(false);
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(GetProfileText(file, "SingleMonitor-2", key, "<none>"), value) << key;
  }
}

// A fresh section gets its keys in the order earlier builds wrote them.
TEST_F(Monitor, FreshSectionIsWrittenInTheEarlierKeyOrder) {
  Open();
  // Section 3 doesn't exist yet. New keys are added at the end of a section, so their order in the
  // file is the order in which saving writes them; rewriting an existing section would keep the
  // old places.
  m_frame->SetSection("SingleMonitor-3");
  m_view->SaveSettings(false);
  CString keys;
  for (const SettingsEntry& entry :
       CSettingsSection(m_global->GetLayoutFileName(), "SingleMonitor-3").Entries()) {
    keys += entry.key + " ";
  }
  // The whole list is compared as one text, so adding, removing or moving a key in the save code
  // fails here. The expected text ends in a space because the loop puts one after each key.
  EXPECT_EQ(keys,
            "ControlBars PartialColor CxlColor StartupFilter ExportFile LastFilter RestoreFilter "
            "SameExpFile ColorBySide ColorPartial StartupTab AbbrevSide SaveSort LiveSort "
            "OrangeCxl ActionPopup Theme GridLines Equity Options Futures Forex TradeSound "
            "TradePopup TradeBeep TradeWav PartialTradeWav OcDlgPos Tabstop Topmost WindowPos "
            "AllOrderCols AllOrderWidths OpenOrderCols OpenOrderWidths TradeCols TradeWidths "
            "PriorCols PriorWidths ");
}

TEST_F(Monitor, HeaderTotalsSumTheSelectedOrders) {
  // Two decimals are needed for the expected average of 10.75.
  m_global->Settings.General.Precision = 2;
  Open();
  COrderUpdateMsg a = OrderMsg(60, "", 0);
  a.Qty = 100;
  a.CumExecQty = 100;
  a.AvgExecPrice = 10;
  COrderUpdateMsg b = OrderMsg(61, "", 0);
  b.Qty = 300;
  b.CumExecQty = 300;
  b.AvgExecPrice = 11;
  Push(a);
  Push(b);
  CListCtrl& list = m_view->GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // A single selected row gives no total; the text starts with the second one.
  EXPECT_EQ(m_view->HeaderTotalsText(6), "");
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(m_view->HeaderTotalsText(6), "Total Qty: 400");
  // The average is weighted by executed quantity: (100 * 10 + 300 * 11) / 400 = 10.75, where a
  // plain mean of the two prices would give 10.5.
  EXPECT_EQ(m_view->HeaderTotalsText(19), "Avg Price: 10.75");
  // Symbols can't be added up, so column 8 has no text even with two rows selected.
  EXPECT_EQ(m_view->HeaderTotalsText(8), "");
  // Resting the pointer on the Qty heading brings the sum up in the header's tooltip.
  CRect heading;
  m_view->GetHeader().GetItemRect(m_view->ColumnIndexOf(6), &heading);
  m_view->GetHeader().ClientToScreen(&heading);
  // Injected mouse input is in screen coordinates, hence the conversion of the heading's rectangle
  // just before. The time advance that follows lets the tooltip's delay run out.
  InjectMouseMove(heading.CenterPoint());
  m_screen->Advance(300);
  CToolTipCtrl& tip = m_view->GetHeaderTip();
  ASSERT_TRUE(tip.GetSafeHwnd());
  EXPECT_TRUE(tip.IsWindowVisible());
  CString shown;
  tip.GetWindowText(shown);
  EXPECT_EQ(shown, "Total Qty: 400");
}

// The drag text holds two fields for a row, "1=" with the symbol and "2=" with the underlying,
// each closed by "~". The stock has no underlying set, so its own symbol stands in both.
TEST_F(Monitor, DraggedRowsCarryTheirSymbolsAndUnderlyings) {
  m_global->Settings.General.Precision = 2;
  Open();
  COrderUpdateMsg stock = OrderMsg(70, "", 100);
  COrderUpdateMsg option = OrderMsg(71, "", 100);
  option.Sym = "ABC";
  option.Underlying = "ABCU";
  COrderUpdateMsg nameless = OrderMsg(72, "", 100);
  nameless.Sym = "";
  Push(stock);
  Push(option, 'O');
  Push(nameless);
  CListCtrl& list = m_view->GetListCtrl();
  EXPECT_EQ(m_view->BuildDragText(), "") << "nothing selected";
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  // The expected symbol is taken from the cache instead of being spelled out. The check after it
  // makes sure that a suffix was really added, because otherwise a drag text without suffixes
  // would pass as well.
  const CString optionSym = m_global->Cache.AddInstrumentSuffix("ABC", 'O');
  ASSERT_NE(optionSym, "ABC");
  // Newest first: the option, then the stock; the row without a symbol is left out.
  EXPECT_EQ(m_view->BuildDragText(), "1=" + optionSym + "~2=ABCU~1=IBM~2=IBM~");
}

TEST_F(Monitor, TradesOfTodayListWithTheirValue) {
  Open();
  m_view->SelectList(View::kTrade);
  ASSERT_TRUE(m_frame->AcceptsTradeUpdates());
  PushTrade(TradeMsg(700, 100, 12.5));
  ASSERT_EQ(Items(), 1);
  // Column 53 shows the quantity of the trade.
  EXPECT_EQ(m_view->CellText(0, m_view->ColumnIndexOf(53)), "100");
  // Quantity times price, 100 * 12.5.
  EXPECT_DOUBLE_EQ(m_view->FindTradeRow(700)->tradeValue, 1250);
  // As with orders, the counts in the status bar are refreshed by the two-second timer.
  m_frame->OnTimer2s();
  EXPECT_EQ(m_view->GetStatusText(1), "Trades: 1");
  EXPECT_EQ(m_view->GetStatusText(2), "Traded: 100");
}

// Prior trades are fetched page by page, one instrument class after another in the order E, F, O,
// X. A page as long as requested means that more of the class may follow; a shorter one ends the
// class, and the end of X ends the load.
TEST_F(Monitor, PriorDatePagesChainThroughTheClasses) {
  Open();
  // The date of the view and the date in the replies have to agree, since a page for another date
  // is not listed.
  m_view->m_priorDate = "20261201";
  m_view->SelectList(View::kPrior);
  m_frame->RequestPriorTrades("20261201", 0, 'E');
  ASSERT_TRUE(m_frame->IsPriorLoading());
  // Builds a reply with count trades whose record ids run upwards from first, so the pages don't
  // share ids: 1 to 250, 251 to 499, and 900.
  auto page = [&](char instrument, int count, int first) {
    CTradeListRplyMsg reply;
    reply.Instrument = instrument;
    reply.Date = "20261201";
    reply.RqstRecordCnt = 250;
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<CTradeUpdateItem>();
      item->RecordId = first + i;
      item->Acct = "ACC1";
      item->Qty = 1;
      item->TradeTime = "20261201100000";
      reply.AddTradeUpdateItem(std::move(item));
    }
    return reply;
  };
  CTradeListRplyMsg full = page('E', 250, 1);
  m_frame->OnTradeListReply(full);
  // 250 trades against 250 requested is a full page, so the next request goes on in the same class
  // from marker 250.
  EXPECT_EQ(m_frame->GetLastRequestedMarker(), 250);
  CTradeListRplyMsg shortPage = page('E', 249, 251);
  m_frame->OnTradeListReply(shortPage);
  // One trade short of a full page: the class is done and the next one starts from marker 0.
  EXPECT_EQ(m_frame->GetLastRequestedMarker(), 0);
  for (char c : {'F', 'O'}) {
    CTradeListRplyMsg empty = page(c, 0, 0);
    m_frame->OnTradeListReply(empty);
  }
  CTradeListRplyMsg last = page('X', 1, 900);
  m_frame->OnTradeListReply(last);
  EXPECT_TRUE(m_frame->IsPriorComplete());
  EXPECT_FALSE(m_frame->IsPriorLoading());
  // 250 and 249 trades of class E plus the single one of class X; the two empty replies add
  // nothing.
  EXPECT_EQ(m_view->GetPriorRowCount(), 500);
  EXPECT_EQ(Items(), 500);
}

// A query that gets no reply must not block later ones for good. The ten-second timer looks at the
// age of the query: at 30 seconds it still waits, at 60 it gives up.
TEST_F(Monitor, PriorQueryWithoutAnswerGivesWayAfterAMinute) {
  ManualClock& clock = m_screen->Clock();
  Open();
  m_view->SelectList(View::kPrior);
  m_frame->RequestPriorTrades("20261201", 0, 'E');
  ASSERT_TRUE(m_frame->IsPriorLoading());
  clock.AdvanceMs(30000);
  // Moving the clock is followed by a direct call of the timer handler, which is where the age of
  // the query is examined.
  m_frame->OnTimer10s();
  EXPECT_TRUE(m_frame->IsPriorLoading());
  clock.AdvanceMs(30000);
  m_frame->OnTimer10s();
  EXPECT_FALSE(m_frame->IsPriorLoading());
  // The next query goes out.
  m_frame->RequestPriorTrades("20261201", 0, 'E');
  EXPECT_TRUE(m_frame->IsPriorLoading());
}

TEST_F(Monitor, RowsAlternateAndStatusesTakeTheirColours) {
  Open();
  Push(OrderMsg(0, "T-9", 100));  // not numbered yet
  Push(OrderMsg(80, "", 100));
  // A picture of the window as it is painted now. It doesn't follow later changes, so the test
  // fetches a new one after altering the selection.
  auto screen = m_screen->Screen(m_view);
  const View::STheme& theme = m_view->GetThemeColors();
  // Newest first: the numbered order is item 0, the unnumbered one item 1.
  CRect first, second;
  m_view->GetListCtrl().GetItemRect(0, &first, LVIR_BOUNDS);
  m_view->GetListCtrl().GetItemRect(1, &second, LVIR_BOUNDS);
  // Looks for the word "Open" inside the rectangle of a row and returns the colour it was drawn
  // in.
  auto statusIn = [&](const CRect& row) {
    for (const TextHit& hit : screen->TextsIn(row)) {
      if (hit.text == "Open") return hit.textColor;
    }
    // Not a value that RGB can produce, because its top byte is set. If the text is missing, the
    // comparison therefore fails instead of matching a real colour by chance.
    return COLORREF(0x12345678);
  };
  COrderUpdateItem* numbered = m_view->FindOrderRow(80)->order.get();
  // The 9 is the theme that a fresh section opens with.
  EXPECT_EQ(statusIn(first), CSharedDrawing::GetOrderStatusColor(numbered, 9));
  EXPECT_EQ(statusIn(second), RGB(255, 169, 83)) << "an order not yet numbered shows orange";
  // A point to the right of the expander column, so that the expand box isn't what gets sampled.
  const int x = m_view->GetListCtrl().GetColumnWidth(0) + 40;
  // Items count from 0, so the second row is item 1 and takes the odd colour.
  EXPECT_EQ(screen->ColorAt(CPoint(x, second.CenterPoint().y)), theme.odd);
  EXPECT_NE(theme.odd, theme.even);
  // The selected first row shows the highlight; unselected, the even colour.
  m_view->GetListCtrl().SetItemState(0, 0, LVIS_SELECTED);
  screen = m_screen->Screen(m_view);
  EXPECT_EQ(screen->ColorAt(CPoint(x, first.CenterPoint().y)), theme.even);
}

TEST_F(Monitor, PartialFillsAndCancelCellsTakeTheirColours) {
  Open();
  // Both colour rules are switched on at once, because the check is about which of them wins when
  // a row qualifies for both.
  m_view->m_settings.colorPartial = true;
  m_view->m_settings.colorBySide = true;
  m_view->SelectList(View::kOpen);
  COrderUpdateMsg partial = OrderMsg(90, "", 60);
  // 40 of 100 executed and 60 left, the state of a partly filled order, with the status set to
  // match.
  partial.Status = 10;
  partial.CumExecQty = 40;
  Push(partial);
  auto screen = m_screen->Screen(m_view);
  const auto symbol = screen->FindText("IBM");
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->textColor, RGB(255, 255, 128)) << "the partial colour wins over the side";
  // The cancel cell of an open order is a red button with a white x.
  const auto cancel = screen->FindText("x");
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->textColor, RGB(255, 255, 255));
  CRect cell;
  m_view->GetListCtrl().GetSubItemRect(0, m_view->ColumnIndexOf(28), LVIR_BOUNDS, cell);
  // Sampled two pixels above the bottom edge of the cell, where the background shows and the
  // letter in the middle isn't hit.
  EXPECT_EQ(screen->ColorAt(CPoint(cell.CenterPoint().x, cell.bottom - 2)), RGB(255, 0, 0));
  // Right after a cancel request it is yellow with a black x; ten seconds later red again.
  COrderUpdateMsg pending = OrderMsg(90, "", 60);
  pending.Status = 1;
  // The pending look lasts ten seconds counted from the update time, so the message has to carry
  // the current time and not the 09:30 that OrderMsg gives it.
  pending.UpdateTime = GetCurrentDateTimeText();
  Push(pending);
  screen = m_screen->Screen(m_view);
  EXPECT_EQ(screen->FindText("x")->textColor, RGB(0, 0, 0));
  EXPECT_EQ(screen->ColorAt(CPoint(cell.CenterPoint().x, cell.bottom - 2)), RGB(192, 192, 0));
  // With this setting on, the button returns in the cancel colour instead of red; its default is
  // 255, 128, 0.
  m_view->m_settings.orangeCxl = true;
  m_screen->Clock().AdvanceMs(10000);
  // The setting was changed directly in the member, so the view has to be told to paint again.
  m_view->Invalidate();
  screen = m_screen->Screen(m_view);
  EXPECT_EQ(screen->ColorAt(CPoint(cell.CenterPoint().x, cell.bottom - 2)), RGB(255, 128, 0));
}

TEST_F(Monitor, ExpandBoxShowsPlusOrMinus) {
  Open();
  // A parent with one leg is enough to give the row an expand box.
  COrderUpdateMsg parent = OrderMsg(95, "", 10);
  parent.BatchId = "B9";
  parent.OrderFlags2 = 0x08;
  Push(parent, 'O');
  COrderUpdateMsg leg = OrderMsg(96, "", 10);
  leg.BatchId = "B9";
  leg.OrderFlags2 = 0x10;
  leg.LegRatioQty = 1;
  Push(leg, 'O');
  CRect cell;
  m_view->GetListCtrl().GetSubItemRect(0, 0, LVIR_BOUNDS, cell);
  // Makes the side of the box odd, so that it has an exact middle column. A cell 18 high gives 15,
  // and one 17 high gives 14, which is even, so 13 is taken.
  const int side = (cell.Height() - 3) % 2 ? cell.Height() - 3 : cell.Height() - 4;
  // A point in the middle column, above the horizontal stroke. The plus has its vertical stroke
  // there and is black; the minus leaves it white.
  const CPoint upper(cell.left + 1 + side / 2, cell.top + 3 + 3);
  EXPECT_EQ(m_screen->Screen(m_view)->ColorAt(upper), RGB(0, 0, 0)) << "collapsed: a plus";
  m_view->ToggleLegs(0);
  EXPECT_EQ(m_screen->Screen(m_view)->ColorAt(upper), RGB(255, 255, 255)) << "expanded: a minus";
}

TEST_F(Monitor, TabsAndInstrumentSwitchesChooseWhatIsListed) {
  Open();
  Push(OrderMsg(110, "", 100));
  COrderUpdateMsg option = OrderMsg(111, "", 100);
  Push(option, 'O');
  EXPECT_EQ(Items(), 2);
  CTmInstBar* inst = m_frame->GetInstBar();
  // Changing a check box from code sends no click notification, so the test sends the command that
  // a real click would have caused.
  inst->CheckDlgButton(CTmInstBar::kOptionsId, BST_UNCHECKED);
  inst->SendMessage(
      WM_COMMAND, MAKEWPARAM(CTmInstBar::kOptionsId, BN_CLICKED),
      reinterpret_cast<LPARAM>(inst->GetDlgItem(CTmInstBar::kOptionsId)->GetSafeHwnd()));
  // The option is taken off the list, while the stock order stays.
  EXPECT_EQ(ListedIds(), std::vector<int>({110}));
  EXPECT_FALSE(m_view->IsClassShown('O'));

  CTmOtBar* tabs = m_frame->GetTabBar();
  auto* tabCtrl = static_cast<CTabCtrl*>(tabs->GetDlgItem(CTmOtBar::kTabId));
  // Selecting a tab from code doesn't send TCN_SELCHANGE either, so the notification is put
  // together by hand and sent to the bar that owns the tab control.
  tabCtrl->SetCurSel(2);
  NMHDR notify{};
  notify.hwndFrom = tabCtrl->GetSafeHwnd();
  notify.idFrom = CTmOtBar::kTabId;
  notify.code = TCN_SELCHANGE;
  tabs->SendMessage(WM_NOTIFY, CTmOtBar::kTabId, reinterpret_cast<LPARAM>(&notify));
  EXPECT_EQ(m_view->GetListKind(), View::kTrade);
  // The first column is now 50 from the trade layout, which shows that the columns were rebuilt
  // along with the rows.
  EXPECT_EQ(m_view->ColumnIdAt(1), 50);
}

TEST_F(Monitor, ActionPaletteEnablesWhatTheOrderAllows) {
  Open();
  CTmActionDlg* palette = m_frame->GetActionDlg();
  ASSERT_NE(palette, nullptr);
  auto enabled = [&](int id) { return palette->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  COrderUpdateMsg market = OrderMsg(120, "", 100);
  // Overrides the limit type from OrderMsg, which is what separates this order from number 121.
  market.PriceType = 1;
  Push(market);
  Push(OrderMsg(121, "", 100));
  CListCtrl& list = m_view->GetListCtrl();
  // Selects the row with this number, clears the selection of the others and gives the same row to
  // the palette. Both parts are needed, since UpdateButtons also goes by how many rows are
  // selected in the list.
  auto select = [&](int recordId) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const auto* row = reinterpret_cast<CTmOrderRow*>(list.GetItemData(i));
      list.SetItemState(i, row->order->RecordId == recordId ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    palette->SetOrder(m_view->FindOrderRow(recordId));
  };
  // A market order may be cancelled only.
  select(120);
  // The return value says whether the palette has an order to act on; the states of the single
  // buttons are checked separately.
  EXPECT_TRUE(palette->UpdateButtons());
  EXPECT_TRUE(enabled(CTmActionDlg::kCancel));
  EXPECT_FALSE(enabled(CTmActionDlg::kUp1));
  EXPECT_FALSE(enabled(CTmActionDlg::kMarket));
  // A limit order takes every button.
  select(121);
  EXPECT_TRUE(palette->UpdateButtons());
  EXPECT_TRUE(enabled(CTmActionDlg::kUp1));
  EXPECT_TRUE(enabled(CTmActionDlg::kBid));
  // Two selected rows: no palette.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_FALSE(palette->UpdateButtons());
  // A cancel pending for less than ten seconds: no palette; then it may go again.
  COrderUpdateMsg pending = OrderMsg(121, "", 100);
  pending.Status = 1;
  pending.UpdateTime = GetCurrentDateTimeText();
  Push(pending);
  // The step before left two rows selected, so the single selection has to be restored. Otherwise
  // the refusal below could come from the selection and not from the pending cancel.
  select(121);
  EXPECT_FALSE(palette->UpdateButtons());
  // No new message arrives here. The passing of ten seconds alone makes the same order available
  // again.
  m_screen->Clock().AdvanceMs(10000);
  EXPECT_TRUE(palette->UpdateButtons());
}

// The palette holds on to a row that the view can remove. It has to let go of it at the deletion,
// and it remembers the order by its number, so that a row created later for the same order is
// picked up.
TEST_F(Monitor, ActionPaletteLetsGoOfARowDeletedWhileShown) {
  Open();
  CTmActionDlg* palette = m_frame->GetActionDlg();
  ASSERT_NE(palette, nullptr);
  Push(OrderMsg(130, "", 100));
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 1);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  palette->SetOrder(m_view->FindOrderRow(130));
  ASSERT_TRUE(palette->UpdateButtons());
  COrderUpdateMsg gone = OrderMsg(130, "", 100);
  gone.Action = 'D';
  Push(gone);
  // The deleted row must not be reachable through the palette any more, even though its list item
  // was selected at the time.
  EXPECT_EQ(palette->GetRow(), nullptr);
  EXPECT_FALSE(palette->UpdateButtons());
  // The order back under its number is the palette's order again, in its new row.
  Push(OrderMsg(130, "", 100));
  EXPECT_EQ(palette->GetRow(), m_view->FindOrderRow(130));
  // Needed next to the comparison above, which would also hold if both sides were null.
  EXPECT_NE(palette->GetRow(), nullptr);
}

TEST_F(Monitor, LegendsListTheAttributeLettersOnceEach) {
  Open();
  struct SCase {
    UINT command;
    bool trades;
    const char* title;
    int letters;
    const char* last;
  };
  for (const SCase& c :
       {SCase{CSingleMonitorFrame::kCmdOrderLegend, false, "Order Attributes", 40, "n"},
        SCase{CSingleMonitorFrame::kCmdTradeLegend, true, "Trade Attributes", 22, "V"}}) {
    m_frame->SendMessage(WM_COMMAND, c.command);
    CTmAttribLegendDlg* legend = m_frame->GetLegend(c.trades);
    ASSERT_NE(legend, nullptr) << c.title;
    CString title;
    legend->GetWindowText(title);
    EXPECT_EQ(title, c.title);
    CListCtrl& list = legend->GetList();
    // Stops the test when the count is wrong, because the lines below use the count as an index.
    ASSERT_EQ(list.GetItemCount(), c.letters);
    EXPECT_EQ(list.GetItemText(0, 0), "A");
    EXPECT_EQ(list.GetItemText(c.letters - 1, 0), c.last);
    for (int i = 0; i < c.letters; ++i) EXPECT_FALSE(list.GetItemText(i, 1).IsEmpty()) << i;
    // Asked again: the same window.
    m_frame->SendMessage(WM_COMMAND, c.command);
    EXPECT_EQ(m_frame->GetLegend(c.trades), legend);
    legend->SendMessage(WM_COMMAND, IDCANCEL);
    // Lets the closing of the dialog run to its end before the frame is asked for it again.
    m_screen->Pump();
    EXPECT_EQ(m_frame->GetLegend(c.trades), nullptr);
  }
  // Counting from A at 0, the letter L is at index 11.
  EXPECT_EQ(TmAttributeLegend(false)[11].text, TmAttributeLegend(true)[11].text)
      << "L names the same property in both lists";
}

TEST_F(Monitor, TheMenuComesAndGoesWithItsCommand) {
  Open();
  ASSERT_NE(m_frame->GetMenu(), nullptr) << "shown by default";
  m_frame->SendMessage(WM_COMMAND, CSingleMonitorFrame::kCmdToggleMenu);
  EXPECT_EQ(m_frame->GetMenu(), nullptr);
  m_frame->SendMessage(WM_COMMAND, CSingleMonitorFrame::kCmdToggleMenu);
  ASSERT_NE(m_frame->GetMenu(), nullptr);
  m_view->SaveSettings(false);
  // The third character of the ControlBars text records whether the menu is shown; the menu is
  // back at this point, so it has to be "1".
  EXPECT_EQ(
      GetProfileText(m_global->GetLayoutFileName(), "SingleMonitor-1", "ControlBars", "").Mid(2, 1),
      "1");
}

// Minimised or maximised from its system menu, the window first writes the place it is restored
// to, for itself and for the monitors opened after it.
TEST_F(Monitor, TheNormalPlaceIsKeptBeforeAMinimiseOrMaximise) {
  Open();
  const CString file = m_global->GetLayoutFileName();
  for (UINT command : {SC_MINIMIZE, SC_MAXIMIZE}) {
    // The second round starts with the window minimised by the first, so it has to be brought back
    // to its normal state before it can be moved.
    m_frame->ShowWindow(SW_RESTORE);
    m_frame->MoveWindow(CRect(70, 80, 670, 580));
    // A null value deletes the key. A place found in the file afterwards was therefore written by
    // the command that follows and isn't left over from the round before.
    WritePrivateProfileString("SingleMonitor-1", "WindowPos", nullptr, file);
    WritePrivateProfileString("SingleMonitor-0", "WindowPos", nullptr, file);
    m_frame->SendMessage(WM_SYSCOMMAND, command);
    EXPECT_TRUE(command == SC_MINIMIZE ? m_frame->IsIconic() : m_frame->IsZoomed());
    for (const char* section : {"SingleMonitor-1", "SingleMonitor-0"}) {
      EXPECT_EQ(GetProfileText(file, section, "WindowPos", ""), "70 80 670 580") << section;
    }
  }
  // Already minimised, a maximise leaves the kept place alone.
  m_frame->ShowWindow(SW_MINIMIZE);
  WritePrivateProfileString("SingleMonitor-1", "WindowPos", nullptr, file);
  m_frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  // The empty fallback comes back, so the key deleted just before was not written again.
  EXPECT_EQ(GetProfileText(file, "SingleMonitor-1", "WindowPos", ""), "");
}

TEST_F(Monitor, ReturnedTradeChangesAndAllocationsAreReported) {
  Open();
  ScriptedDialogService& dialogs = m_screen->Dialogs();
  // Clears what was recorded so far, so that the boxes can be counted and indexed from 0.
  dialogs.Reset();
  // A change request that arrives back among the replies is reported as well, with the same text
  // as a reply that gives a reason.
  CTradeMaintRqstMsg returned;
  m_frame->OnReplyMsg(&returned);
  CTradeMaintRplyMsg reply;
  m_frame->OnReplyMsg(&reply);  // no reasons: nothing to say
  reply.AddReason(MsgReasons::Reject);
  m_frame->OnReplyMsg(&reply);
  CTradeAllocRqstMsg allocation;
  allocation.Text = "Allocation refused: account closed";
  m_frame->OnReplyMsg(&allocation);
  const auto& boxes = dialogs.Boxes();
  // Four messages went in and three boxes came out, because the reply without reasons stays
  // silent. The first two boxes share one text and the warning icon; the allocation shows its own
  // text as an error.
  ASSERT_EQ(boxes.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(boxes[i].text, LoadResText(3955));
    EXPECT_EQ(boxes[i].caption, CStationWindows::FrameKindName(CSingleMonitorFrame::kKind));
    EXPECT_EQ(boxes[i].style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  }
  EXPECT_EQ(boxes[2].text, allocation.Text);
  EXPECT_EQ(boxes[2].caption, "Trade Allocation");
  EXPECT_EQ(boxes[2].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(Monitor, ControlTabAndArrowsWalkTheWindows) {
  Open();
  CSingleMonitorFrame::SOpenRequest request;
  request.section = "SingleMonitor-2";
  CSingleMonitorFrame* second = CSingleMonitorFrame::Open(request);
  ASSERT_NE(second, nullptr);
  const HWND secondHwnd = second->GetSafeHwnd();
  struct SCase {
    UINT key;
    bool shift;
    HWND from;
    HWND to;
  };
  // The second monitor was opened after the first: next from the first, previous from it.
  for (const SCase& c : {SCase{VK_TAB, false, m_frameHwnd, secondHwnd},
                         SCase{VK_RIGHT, false, m_frameHwnd, secondHwnd},
                         SCase{VK_TAB, true, secondHwnd, m_frameHwnd},
                         SCase{VK_LEFT, false, secondHwnd, m_frameHwnd}}) {
    // The case before has moved the activation, so each case first activates its starting window.
    CWnd::FromHandle(c.from)->SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), c.from);
    // Ctrl and Shift are set as key states around the injected key and released afterwards, so
    // they can't carry over into the next case or into the plain Tab at the end.
    SetKeyState(VK_CONTROL, true, false);
    SetKeyState(VK_SHIFT, c.shift, false);
    InjectKeyDown(c.key);
    InjectKeyUp(c.key);
    SetKeyState(VK_CONTROL, false, false);
    SetKeyState(VK_SHIFT, false, false);
    m_screen->Pump();
    EXPECT_EQ(::GetActiveWindow(), c.to) << c.key << " shift " << c.shift;
  }
  // Without Ctrl the keys stay the list's.
  m_frame->SetActiveWindow();
  m_view->SetFocus();
  InjectKeyDown(VK_TAB);
  InjectKeyUp(VK_TAB);
  m_screen->Pump();
  EXPECT_EQ(::GetActiveWindow(), m_frameHwnd);
  // The fixture knows just the first monitor, so the second one has to be destroyed here, before
  // TearDown removes the state that the windows use.
  if (::IsWindow(secondHwnd)) second->DestroyWindow();
}

TEST_F(Monitor, ThePrintCommandPrintsTheSelectedRowsUnderTheListsName) {
  Open();
  Push(OrderMsg(31, "", 10));
  Push(OrderMsg(32, "", 20));
  Push(OrderMsg(33, "", 30));
  // The leaves tell the rows apart.
  const int leaves = m_view->ColumnIndexOf(TmColumns::kOrderLeaves);
  ASSERT_GE(leaves, 0);
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 3);
  // Item 1 is the middle row. Its leaves text is kept, so that the page can be searched for it
  // after printing.
  const CString chosen = m_view->CellText(1, leaves);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  PrintChoice selection;
  selection.range = PrintChoice::Range::kSelection;
  // The answer has to be ready before the print command is sent, because the command asks for it
  // while it is being handled.
  m_screen->Dialogs().AnswerNextPrintDialog(selection);
  // As the frame's File menu sends it.
  m_frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0]->pages.size(), 1u);
  const DisplayList& page = *printed[0]->pages[0];
  EXPECT_TRUE(page.FindText("All Orders: selected rows"));
  EXPECT_TRUE(page.FindText("Page 1 of 1"));
  EXPECT_TRUE(page.FindText(m_view->GetHeader().GetItemText(leaves)));
  int rows = 0;
  // The three rows have leaves of 10, 20 and 30. Exactly one of these texts may be on the page,
  // and the check after the loop makes sure that it belongs to the selected row.
  for (int item = 0; item < 3; ++item) {
    if (page.FindText(m_view->CellText(item, leaves))) ++rows;
  }
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(page.FindText(chosen));
  // The open order's cancel button prints as an "x".
  ASSERT_GE(m_view->ColumnIndexOf(TmColumns::kOrderCancel), 0);
  const std::vector<TextHit> hits = page.AllTexts();
  EXPECT_EQ(
      std::count_if(hits.begin(), hits.end(), [](const TextHit& hit) { return hit.text == "x"; }),
      1);
  // Rules stand before, between and after the column titles.
  int rules = 0;
  for (const DrawOp& op : page.Ops()) {
    // A vertical rule is a line of two points with the same x.
    if (op.kind == DrawOpKind::Line && op.points.size() == 2 && op.points[0].x == op.points[1].x) {
      ++rules;
    }
  }
  int shown = 0;
  // The bound leaves out the last header item, the filler, and columns of width 0 are skipped.
  // With rules on both outer sides there is one more rule than columns, so three columns would
  // need four.
  for (int index = 0; index + 1 < m_view->GetHeader().GetItemCount(); ++index) {
    if (list.GetColumnWidth(index) > 0) ++shown;
  }
  EXPECT_EQ(rules, shown + 1);
  // The header's label stays clear of the time that follows it on its line.
  const std::vector<TextHit> texts = page.AllTexts();
  const CString labelText = LoadResText(3736);
  // The text drawn directly after the label is taken to be the time. Both must have the same top
  // edge, and the label has to end where the time begins or before it.
  const auto label = std::find_if(texts.begin(), texts.end(),
                                  [&](const TextHit& hit) { return hit.text == labelText; });
  ASSERT_NE(label, texts.end());
  ASSERT_NE(label + 1, texts.end());
  EXPECT_EQ((label + 1)->rect.top, label->rect.top);
  EXPECT_LE(label->rect.right, (label + 1)->rect.left);
}

// The alignment is worked out from the column id alone, so no window and no fixture are needed.
TEST(MonitorPrinting, ColumnsPrintWithThePagesOwnAlignment) {
  struct SCase {
    int id;
    UINT align;
  };
  // Quantities right, the cancel column centred, texts left, and columns that the screen aligns
  // otherwise print as the page does.
  for (const SCase& c : {SCase{6, DT_RIGHT}, SCase{28, DT_CENTER}, SCase{5, DT_LEFT},
                         SCase{95, DT_LEFT}, SCase{229, DT_LEFT}, SCase{200, DT_RIGHT}}) {
    EXPECT_EQ(View::PrintAlignOf(c.id), c.align) << c.id;
  }
}

}  // namespace

// The quick-change box's arrow steps: never a negative quantity, and a negative price only for a
// multi-leg option parent, whose price is a net price.
TEST_F(Monitor, QuickChangeStepsStopAtZeroExceptForAComplexParentsPrice) {
  // The step sizes of the box: the left and right arrows change the quantity by 100, the up and
  // down arrows the price by 0.01.
  m_global->Settings.VurGeneral.QtyInc = 100;
  m_global->Settings.VurGeneral.PriceInc = 0.01;
  struct Case {
    const char* what;
    bool complex;
    int qty;
    double price;
    UINT key;
    int expectQty;
    double expectPrice;
  };
  // A step that would go below zero stops at zero: 50 - 100 gives 0, and 0.005 - 0.01 gives 0. For
  // the complex parent the same price step goes through to -0.005.
  const Case cases[] = {
      {"left below a step", false, 50, 1.0, VK_LEFT, 0, 1.0},
      {"right by a step", false, 50, 1.0, VK_RIGHT, 150, 1.0},
      {"down below a tick", false, 100, 0.005, VK_DOWN, 100, 0},
      {"up by a tick", false, 100, 1.0, VK_UP, 100, 1.01},
      {"down below zero, complex parent", true, 100, 0.005, VK_DOWN, 100, -0.005},
  };
  for (const Case& c : cases) {
    COrderUpdateItem order;
    order.Sym = "IBM";
    order.Qty = c.qty;
    // A complex parent takes both parts, the option instrument here and the flag on the next line.
    order.Instrument = c.complex ? 'O' : 'E';
    if (c.complex) order.OrderFlags2 = COrderMsg::kFlag2ComplexOption;
    // The box is not shown as a window; Step works on the quantity and price it was constructed
    // with.
    CTmQuickChangeDlg box(order, c.price, nullptr);
    EXPECT_TRUE(box.Step(c.key)) << c.what;
    EXPECT_EQ(box.GetQty(), c.expectQty) << c.what;
    // Compared within a tiny margin, because steps of 0.01 can't be represented exactly in binary.
    EXPECT_NEAR(box.GetPrice(), c.expectPrice, 1e-9) << c.what;
  }
}

// The copy: a line of titles, then one line a selected row, tab-separated. The expander's empty
// cell leads every line, so each first value follows a tab; no line break after the last row.
TEST_F(Monitor, CopyGivesTitlesThenTheSelectedRowsUnderTheirTabs) {
  Open();
  Push(OrderMsg(130, "", 100));
  Push(OrderMsg(131, "", 0, "ACC2"));
  CListCtrl& list = m_view->GetListCtrl();
  EXPECT_TRUE(m_view->CopySelectedRows().IsEmpty()) << "nothing selected, nothing copied";
  m_frame->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
  ASSERT_EQ(list.GetSelectedCount(), 2u);
  const CString text = m_view->CopySelectedRows();
  std::vector<CString> lines;
  // Splits the text at the line breaks. The piece after the last break is added too, so a break at
  // the very end would produce a fourth, empty line and fail the count below.
  for (int start = 0;;) {
    const int end = text.Find("\r\n", start);
    lines.push_back(end < 0 ? text.Mid(start) : text.Mid(start, end - start));
    if (end < 0) break;
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 3u) << text.GetString();
  EXPECT_EQ(lines[0].Left(1), "\t");
  EXPECT_GE(lines[0].Find(m_view->GetHeadingText(m_view->ColumnIndexOf(8))), 0);
  for (int item = 0; item < 2; ++item) {
    const CString& line = lines[static_cast<std::size_t>(item) + 1];
    EXPECT_EQ(line.Left(1), "\t");
    // The tabs on both sides show that the symbol fills its cell completely and has neighbours
    // left and right.
    EXPECT_GE(line.Find("\tIBM\t"), 0) << line.GetString();
    EXPECT_GE(line.Find(m_view->CellText(item, m_view->ColumnIndexOf(15))), 0);
  }
  EXPECT_NE(text.Right(2), "\r\n");
  // The copy command puts that text on the clipboard.
  m_frame->SendMessage(WM_COMMAND, ID_EDIT_COPY);
  CString copied;
  // The clipboard has to stay open while the data is read, because the handle obtained from it
  // belongs to the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ReadTextBlock(GetClipboardData(CF_UNICODETEXT), CF_UNICODETEXT, 1 << 16, copied);
  CloseClipboard();
  EXPECT_EQ(copied, text);
}

// The comma-separated export: every data column keeps its place (an empty cell leaves its comma),
// a cell with a comma or a quote is quoted with its quotes doubled, and the file is UTF-16 with a
// line break after every row but the list's last and a final zero character.
TEST_F(Monitor, ExportWritesEveryColumnInItsPlaceAndQuotesWhatNeedsIt) {
  Open();
  COrderUpdateMsg odd = OrderMsg(141, "", 100);
  // Holds a comma and quotes at once. In the file BRK,"B" becomes "BRK,""B""", with outer quotes
  // added and the inner ones doubled.
  odd.Sym = "BRK,\"B\"";
  Push(OrderMsg(140, "", 100));
  Push(odd);
  Push(OrderMsg(142, "", 100));
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 3);
  // The two rows above the last one.
  for (int item = 0; item < 3; ++item) {
    // Leaves the last item unselected. The line break is dropped after the list's last item, so
    // this partial export must still end in one.
    list.SetItemState(item, item < 2 ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  const CString lines = m_view->CsvLines();
  EXPECT_GE(lines.Find(",\"BRK,\"\"B\"\"\","), 0) << lines.GetString();
  EXPECT_EQ(lines.Right(2), "\r\n") << "the list's last item was not exported";
  // Both rows have as many fields, the quoted comma apart.
  const int split = lines.Find("\r\n");
  CString first = lines.Left(split);
  // Takes off the break between the two lines and the one at the end, two characters each, hence
  // the 4.
  CString second = lines.Mid(split + 2, lines.GetLength() - split - 4);
  // Puts the line with the quoted symbol into first, whichever of the two came out on top.
  if (second.Find("BRK") >= 0) std::swap(first, second);
  // The quoted field contains a comma that separates nothing. With the field replaced by plain
  // text, the commas left over count the fields, and Remove returns how many it took out.
  first.Replace("\"BRK,\"\"B\"\"\"", "BRK");
  EXPECT_EQ(first.Remove(','), second.Remove(','));

  // With the file name given and its reuse switched on, the command writes to rows.csv without the
  // test having to answer a dialog.
  m_view->m_settings.sameExpFile = true;
  m_view->m_settings.exportFile = "rows.csv";
  m_frame->SendMessage(WM_COMMAND, View::kCmdExportAll);
  const std::string bytes = ReadBytes("rows.csv");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE") << "no byte-order mark";
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\0\0", 2)) << "a final zero character";
  // Every row now, the last without a line break before the zero.
  EXPECT_NE(bytes.substr(bytes.size() - 6, 4), std::string("\r\0\n\0", 4));
  // Exporting everything leaves all three rows selected, although two were selected before.
  EXPECT_EQ(list.GetSelectedCount(), 3u);
}

// An account's cancel counts what it sends: with the station filter on, another station's
// orders of that account are neither counted in the question nor cancelled.
TEST_F(Monitor, AnAccountsCancelCountsOnlyTheOrdersItWouldSend) {
  Open();
  COrderUpdateMsg other = OrderMsg(151, "", 100);
  // Same account as order 150 but from another station, so the two orders differ in just the thing
  // that the filter looks at.
  other.Station = "OTHER";
  Push(OrderMsg(150, "", 100));
  Push(other);
  Push(OrderMsg(152, "", 100, "ACC2"));
  using F = View::CancelFamily;
  // With the filter off, orders 150 and 151 both count for ACC1. With it on, 151 drops out, and
  // the count over all accounts is then 150 and 152.
  EXPECT_EQ(m_view->CountFamily(F::Account, "ACC1"), 2);
  m_global->Settings.Misc.CxlAllByTrader = true;
  EXPECT_EQ(m_view->CountFamily(F::Account, "ACC1"), 1);
  EXPECT_EQ(m_view->CountFamily(F::All, ""), 2);
}

// The change dialog's price comparison: the same text, the same positive value, or "0" against
// an empty price name one price; equal negative values are still a change.
TEST(TmOrderChange, PricesCompareByTextOrPositiveValue) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The pair "0" and "0.00" is a change: the texts differ, the value isn't positive and neither
  // side is empty. "10" and "10.00" pass because they have the same positive value.
  for (const Case& c :
       {Case{"0", "", true}, Case{"", "0", true}, Case{"10", "10.00", true},
        Case{"MKT", "MKT", true}, Case{"-1", "-1.00", false}, Case{"10", "10.01", false},
        Case{"0", "0.00", false}, Case{"MKT", "", false}}) {
    EXPECT_EQ(STmOrderChange::SamePrice(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

// Everything but the quantity must be as it was for a change to be a quantity increase only;
// the good-till date counts only for a good-till-date order.
TEST(TmOrderChange, AChangeOfAnyFieldButTheQuantityIsSeen) {
  STmOrderChange before;
  before.priceText = "10";
  before.tifText = "DAY";
  before.account = "DEMO1";
  before.displayQty = 100;
  before.stopPriceText = "";
  before.goodTilDate = 1000;
  struct Case {
    const char* what;
    std::function<void(STmOrderChange&)> change;
    bool same;
  };
  const Case cases[] = {
      {"quantity only", [](STmOrderChange& v) { v.qty = 500; }, true},
      {"price written otherwise", [](STmOrderChange& v) { v.priceText = "10.00"; }, true},
      {"date outside GTD", [](STmOrderChange& v) { v.goodTilDate = 2000; }, true},
      {"price", [](STmOrderChange& v) { v.priceText = "10.5"; }, false},
      {"display", [](STmOrderChange& v) { v.displayQty = 200; }, false},
      {"time in force", [](STmOrderChange& v) { v.tifText = "GTC"; }, false},
      {"account", [](STmOrderChange& v) { v.account = "DEMO2"; }, false},
      {"all or none", [](STmOrderChange& v) { v.allOrNone = 1; }, false},
      {"do not reduce", [](STmOrderChange& v) { v.doNotReduce = 1; }, false},
      {"stop type", [](STmOrderChange& v) { v.typeText = "STP LMT"; }, false},
      {"stop price", [](STmOrderChange& v) { v.stopPriceText = "9"; }, false},
      {"trailing", [](STmOrderChange& v) { v.trailing = 1; }, false},
      {"trail amount", [](STmOrderChange& v) { v.trailAmt = 0.1; }, false},
      {"GTD date",
       [](STmOrderChange& v) {
         // This case changes two fields, so the new time in force is enough to make it differ. The
         // date by itself is tested after the loop.
         v.tifText = "GTD";
         v.goodTilDate = 2000;
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one change doesn't carry over into the next.
    STmOrderChange after = before;
    c.change(after);
    EXPECT_EQ(after.SameButQty(before), c.same) << c.what;
  }
  // Both sides are good-till-date here and nothing but the date differs, so the result depends on
  // the date alone.
  STmOrderChange gtd = before;
  gtd.tifText = "GTD";
  STmOrderChange moved = gtd;
  moved.goodTilDate = 2000;
  EXPECT_FALSE(moved.SameButQty(gtd)) << "a good-till-date order's new date is a change";
}

// A fill's stamp takes its day from the server's clock, the one that gives its time; it may not
// be later than the server's time nor earlier than the order's.
TEST(TmQuickFill, TheStampTakesTheServersDayAndStaysBetweenOrderAndNow) {
  // The server stands ten seconds past midnight, while the typed value carries the day before. The
  // stamp joins the server's day 20260102 with the typed time 000005.
  const OrvTime serverNow = TextToDateTime("20260102000010");
  const OrvTime typed = TextToDateTime("20260101000005");
  EXPECT_EQ(CTmQuickFillDlg::FillStamp(serverNow, typed), "20260102000005")
      << "the server's day, though the time was typed on the evening before";
  struct Case {
    const char* fill;
    UINT refusal;
  };
  // Both limits are included. A fill at the server's own second or at the order's own second gives
  // 0, meaning no refusal. One second later than the server gives 3989, one second earlier than
  // the order 3990.
  for (const Case& c : {Case{"20260102000010", 0}, Case{"20260102000011", 3989},
                        Case{"20260101093000", 0}, Case{"20260101092959", 3990}}) {
    EXPECT_EQ(CTmQuickFillDlg::CheckFillTime(c.fill, "20260102000010", "20260101093000"), c.refusal)
        << c.fill;
  }
}

// A template line holds only its filled fields, each "number=text~", a price's "%" as "#".
TEST(TmTemplateItem, OnlyFilledFieldsAreWrittenInTheirOrder) {
  CTemplateItem empty;
  // With no field filled there is no line at all, not even a line break.
  EXPECT_EQ(empty.GetLine(), "");
  CTemplateItem item;
  // Field 8 is filled before field 1, yet the line is written by rising field number.
  item.Field(8) = "100";
  item.Field(1) = "ABC";
  EXPECT_EQ(item.GetLine(), "1=ABC~8=100~\n");
  item.Field(6) = "10%";
  // The text "0" counts as filled; a field is left out when its text is empty, not when its value
  // is zero.
  item.Field(17) = "0";
  EXPECT_EQ(item.GetLine(), "1=ABC~6=10#~8=100~17=0~\n");
}

// The template export writes the selected orders one line each, UTF-16 with a byte-order mark
// and "\r\n" line ends.
TEST_F(Monitor, TemplateExportWritesTheSelectedOrdersAsTemplateLines) {
  Open();
  Push(OrderMsg(160, "", 100));
  COrderUpdateMsg other = OrderMsg(161, "", 100, "ACC2");
  other.Sym = "MSFT";
  other.Dest = "ARCA";
  other.Tif = 'D';
  Push(other);
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 2);
  // The position of the row is looked up, so the test doesn't depend on where the list puts it.
  const int msft = m_view->FindItemOf(m_view->FindOrderRow(161));
  for (int item = 0; item < 2; ++item) {
    list.SetItemState(item, item == msft ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  const CString line = m_view->TemplateLines();
  // Side 'B' is written as Buy and the time in force 'D' as DAY. 10.5 is the limit price and 100
  // the quantity from OrderMsg. Field 7 has no text and is skipped.
  EXPECT_EQ(line, "1=MSFT~2=Buy~3=ACC2~4=ARCA~5=DAY~6=10.5~8=100~17=0~\n");
  ASSERT_TRUE(m_view->ExportOrderTemplates("orders.txt"));
  const std::string bytes = ReadBytes("orders.txt");
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The line itself ends in a plain "\n"; writing the file turns it into "\r\n", two bytes a
  // character with the low byte first.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  EXPECT_EQ(bytes.substr(2, 4), std::string("1\0=\0", 4));
}

// The header works as a title bar: pressed and let go in place with the right button it opens
// the header menu, whose Edit entries reach the list (here Select All).
TEST_F(Monitor, TheHeaderMenuReachesTheEditCommands) {
  Open();
  Push(OrderMsg(170, "", 100));
  Push(OrderMsg(171, "", 100));
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetSelectedCount(), 0u);
  CRect heading;
  m_view->GetHeader().GetItemRect(2, &heading);
  const CPoint press = heading.CenterPoint();
  // The choice has to be scripted before the button is released, because that is when the menu
  // opens.
  m_screen->Dialogs().ChoosePopupCommand(ID_EDIT_SELECT_ALL);
  // The press notes which header item was hit. The release at the same point then counts as a
  // click in place and opens the menu.
  m_view->OnHeaderMouse(kHeaderRightDown, press);
  EXPECT_EQ(m_view->GetClickedPosition(), 2);
  m_view->OnHeaderMouse(kHeaderRightUp, press);
  ASSERT_EQ(m_screen->Dialogs().Popups().size(), 1u);
  // The frame owns the menu, so the chosen command goes to the frame and gets from there to the
  // list.
  EXPECT_EQ(m_screen->Dialogs().Popups().back().owner, m_frame->GetSafeHwnd());
  // Waiting messages are handled before the selection is counted, so that the chosen command has
  // taken effect.
  m_screen->Pump();
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
}

// A new prior date chosen while the last one's trades still load: today is refused, an earlier
// day waits for the running query, whose late page is dropped rather than listed under the new
// date; then the new date's pages fill the list.
TEST_F(Monitor, APriorDateChosenDuringALoadWaitsAndListsOnlyItsOwnTrades) {
  Open();
  // Both dates are counted back from today, 86400 seconds a day, so they remain earlier days
  // whenever the test runs.
  const OrvTime today = TextToDate(GetCurrentDateText());
  const CString oldDate = DateToText(today - 20 * 86400);
  const CString newDate = DateToText(today - 10 * 86400);
  m_view->m_priorDate = oldDate;
  m_view->SelectList(View::kPrior);
  m_frame->RequestPriorTrades(oldDate, 0, 'E');
  ASSERT_TRUE(m_frame->IsPriorLoading());
  ScriptedDialogService& dialogs = m_screen->Dialogs();
  bool otherDayChecked = false;
  // Registered before the command, because the dialog is worked from inside the callback while it
  // is open. The dialog must open with the other-day choice already checked.
  dialogs.OnNextDialog([&](CWnd* dlg) {
    otherDayChecked = dlg->IsDlgButtonChecked(CTmPriorDateDlg::kOtherDayId) == BST_CHECKED;
    auto* picker = static_cast<CDateTimeCtrl*>(dlg->GetDlgItem(CTmPriorDateDlg::kDateId));
    const CTime now(today);
    picker->SetTime(&now);
    // The expected box is announced before the OK that brings it up. After the refusal the dialog
    // is still open, so the second date can be set and confirmed in the same callback.
    dialogs.ExpectMessageBox(IDOK, "Choose a day before today");
    dlg->SendMessage(WM_COMMAND, IDOK);
    const CTime earlier(TextToDate(newDate.GetString()));
    picker->SetTime(&earlier);
    dlg->SendMessage(WM_COMMAND, IDOK);
  });
  m_frame->SendMessage(WM_COMMAND, View::kCmdPriorTrades);
  EXPECT_TRUE(otherDayChecked);
  EXPECT_EQ(m_view->m_priorDate, newDate);
  // The old query is still running, so the new one is held back and not sent alongside it.
  EXPECT_TRUE(m_frame->IsPriorQueryWaiting());
  auto page = [&](const CString& date, char instrument, int count, int first) {
    CTradeListRplyMsg reply;
    reply.Instrument = instrument;
    reply.Date = date;
    reply.RqstRecordCnt = 250;
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<CTradeUpdateItem>();
      item->RecordId = first + i;
      item->Acct = "ACC1";
      item->Qty = 1;
      item->TradeTime = date + "100000";
      reply.AddTradeUpdateItem(std::move(item));
    }
    return reply;
  };
  // Three trades of the old date. Their arrival ends the running query, which releases the waiting
  // one, but the rows themselves are thrown away.
  CTradeListRplyMsg late = page(oldDate, 'E', 3, 1);
  m_frame->OnTradeListReply(late);
  EXPECT_EQ(m_view->GetPriorRowCount(), 0) << "the old date's page is not listed";
  EXPECT_FALSE(m_frame->IsPriorQueryWaiting());
  EXPECT_TRUE(m_frame->IsPriorLoading()) << "the new date's query runs";
  // Class E brings two trades, far fewer than the 250 requested, so a single reply finishes it. F
  // and O are empty, and the X reply after the loop completes the load.
  for (char c : {'E', 'F', 'O'}) {
    CTradeListRplyMsg empty = page(newDate, c, c == 'E' ? 2 : 0, 50);
    m_frame->OnTradeListReply(empty);
  }
  CTradeListRplyMsg last = page(newDate, 'X', 0, 0);
  m_frame->OnTradeListReply(last);
  EXPECT_TRUE(m_frame->IsPriorComplete());
  EXPECT_EQ(m_view->GetPriorRowCount(), 2);
  // The text after the check is evaluated when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(dialogs.Failures().empty()) << dialogs.Failures().front().GetString();
}
