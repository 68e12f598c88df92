// The list order entry as a trader works it on screen: opened from the main window's menu,
// symbols typed in as rows, one quantity, price, account and destination typed into the panel
// for every row, the list sent to the test order server and all of it cancelled again.

#include <QTest>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeSettingsDlg.h"
#include "manager/trading/listoe/LoeView.h"
#include "manager/windows/CancelDialog.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/wrappers/CheckListBox.h"

namespace {

namespace si = screen_input;

constexpr UINT kCmdOpenList = 33103;
constexpr UINT kRunLater = WM_USER + 61;

// Runs an action when a message posted to it comes through the queue: what a trader does while
// the station is busy reaches it that way.
class CLaterHands : public CFrameWnd {
 public:
  CLaterHands() { Create(nullptr, "later"); }
  void PostAction(std::function<void()> action) {
    m_action = std::move(action);
    PostMessage(kRunLater, 0, 0);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kRunLater && m_action) {
      std::function<void()> action = std::move(m_action);
      action();
      return 0;
    }
    return CFrameWnd::WindowProc(msg, wParam, lParam);
  }

 private:
  std::function<void()> m_action;
};

class LoeOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // The list the main window's menu opened on a station started with the list switch;
  // `station` changes the station's configuration the login brought.
  CLoeView* OpenList(const std::function<void(CStationCfg&)>& station = {}) {
    m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return nullptr;
    if (station) station(m_global->StationCfg);
    m_main->ShowWindow(SW_SHOW);
    m_global->Settings.General.Precision = 2;
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenList)) {
      ADD_FAILURE() << "no menu of the main window opens the list order entry";
      return nullptr;
    }
    m_frame = dynamic_cast<CLoeFrame*>(m_global->FindFrameOfKind(CLoeFrame::kKind));
    if (!m_frame || !m_frame->GetView()) {
      ADD_FAILURE() << "the command opened no list order entry";
      return nullptr;
    }
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 40, 320, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return m_frame->GetView();
  }

  HWND Field(UINT id) const {
    CWnd* field = m_frame->GetView()->GetDlgItem(id);
    return field ? field->GetSafeHwnd() : nullptr;
  }

  // Each symbol typed into the panel's symbol field, Enter making it a row.
  void AddRows(std::initializer_list<const char*> symbols) {
    for (const char* symbol : symbols) {
      EXPECT_TRUE(si::TypeInto(*m_presenter, Field(CLoeView::kAddSymbolId), symbol));
      EXPECT_TRUE(si::PressKey(*m_presenter, Field(CLoeView::kAddSymbolId), Qt::Key_Return));
    }
    si::Settle(*m_presenter);
  }

  // One quantity, price, account and destination for every row, typed into the panel.
  void FillPanel(const char* qty, const char* price, const char* account, const char* dest) {
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kQuantityId), qty));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kPriceId), price));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kAccountId), account));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kDestId), dest));
    si::Settle(*m_presenter);
  }

  std::size_t NewOrdersAtServer(std::size_t from) const {
    std::size_t count = 0;
    const auto& received = m_orderServer->GetOrderMsgs();
    for (std::size_t i = from; i < received.size(); ++i) {
      count += received[i].IsReason(MsgReasons::Create) ? 1 : 0;
    }
    return count;
  }

  // How many pixels of the button `id`, as `shot` shows the window, pass `counted`.
  int ButtonPixels(const QImage& shot, UINT id, const std::function<bool(const QColor&)>& counted) {
    CRect frame;
    m_frame->GetWindowRect(&frame);
    CRect button;
    m_frame->GetView()->GetDlgItem(id)->GetWindowRect(&button);
    button.OffsetRect(-frame.left, -frame.top);
    int pixels = 0;
    for (int y = button.top; y < button.bottom; ++y) {
      for (int x = button.left; x < button.right; ++x) pixels += counted(shot.pixelColor(x, y));
    }
    return pixels;
  }

  CLoeFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(LoeOnScreen, WithoutTheListSwitchTheMenuOpensNothing) {
  m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
  ASSERT_NE(m_main, nullptr);
  m_global->CmdLine.ListOE = false;
  EXPECT_EQ(m_global->OpenLoeWindow("Buy", {"IBM"}), nullptr);
  EXPECT_EQ(m_global->FindFrameOfKind(CLoeFrame::kKind), nullptr);
}

// The stock watch's sell command on several lines opens a list of them, selling.
TEST_F(LoeOnScreen, TheStockWatchOpensAListOfItsSelectedLines) {
  m_global->CmdLine.ListOE = true;
  m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
  ASSERT_NE(m_main, nullptr);
  auto* watch = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
  ASSERT_NE(watch, nullptr);
  CStockWatchView& lines = *watch->GetView();
  for (const char* line : {"IBM", "MSFT", "ORCL"}) lines.AddEnteredRow(line);
  CListCtrl& list = lines.GetListCtrl();
  for (int item : {0, 2}) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, watch->GetSafeHwnd(),
                                    CStockWatchView::kCmdSell));
  m_frame = dynamic_cast<CLoeFrame*>(m_global->FindFrameOfKind(CLoeFrame::kKind));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  CLoeView* view = m_frame->GetView();
  ASSERT_EQ(view->Rows().size(), 2u);
  EXPECT_EQ(view->Rows()[0].symbol, "IBM");
  EXPECT_EQ(view->Rows()[1].symbol, "ORCL");
  EXPECT_EQ(view->GetPanelText(CLoeView::kSideId), LoadResText(2710));
  watch->DestroyWindow();
}

TEST_F(LoeOnScreen, ATraderSendsAListAndCancelsItAll) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(m_frame->GetSection(), "Loe-0");
  CRect window;
  m_frame->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), CLoeFrame::kDefaultWidth);

  AddRows({"IBM", "MSFT", "ORCL"});
  ASSERT_EQ(view->Rows().size(), 3u);
  EXPECT_EQ(view->Rows()[1].symbol, "MSFT");
  EXPECT_EQ(view->GetGrid()->GetItemText(2, 0), "MSFT");
  // Orders rest at the server, so that there is something left to cancel.
  m_orderServer->SetFillAtOnce(false);
  FillPanel("300", "150.25", "DEMO1", "ARCA");
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SLoeRow& row = view->Rows()[i];
    EXPECT_EQ(row.qty, 300);
    EXPECT_EQ(row.priceText, "150.25");
    EXPECT_EQ(row.account, "DEMO1");
    EXPECT_EQ(row.dest, "ARCA");
  }
  // The send box is shown and one row is unticked by a click: it stays behind.
  std::array<COrvColumn, CLoeView::kColumnCount> columns = view->GetColumns();
  columns[0].Width = 50;
  columns[3].Width = 24;
  view->SetColumnWidths(columns);
  si::Settle(*m_presenter);
  CGridCtrl& grid = *view->GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(3, view->ColumnIndexOf(CLoeView::kSendColumn), &cell));
  grid.ClientToScreen(&cell);
  auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(3, 3));
  ASSERT_NE(check, nullptr);
  const CRect box = check->GetCheckPlacement();
  CPoint at = box.IsRectEmpty() ? cell.CenterPoint() : box.CenterPoint();
  if (!box.IsRectEmpty()) grid.ClientToScreen(&at);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  EXPECT_FALSE(check->GetCheck()) << "the click left ORCL ticked";
  // The price column dragged to the front: the rows keep their ticks and prices.
  // As the grid tells its owner when a header was dragged there.
  view->SendMessage(WM_GRID_COLUMN_DROPPED, CLoeView::kGridId, MAKELPARAM(2, 0));
  EXPECT_EQ(view->ColumnIndexOf(CLoeView::kPriceColumn), 0);
  EXPECT_EQ(view->ColumnIndexOf(CLoeView::kSymbolColumn), 1);
  EXPECT_EQ(grid.GetItemText(0, 0), "Price");
  EXPECT_EQ(grid.GetItemText(2, 1), "MSFT");
  EXPECT_EQ(grid.GetItemText(2, 0), "150.25");
  EXPECT_EQ(dynamic_cast<CGridCellCheck*>(grid.GetCell(3, 3)), check) << "the box stays";
  EXPECT_FALSE(check->GetCheck());
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "list-order-entry.png");

  // The keep box stays ticked, so the window stays after the send.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  EXPECT_TRUE(view->IsKept());
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdSendAll)));
  ASSERT_TRUE(WaitFor([&] { return view->SentOrders().Entries().size() == 2; }))
      << "orders at the server: " << NewOrdersAtServer(before) << "; "
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(NewOrdersAtServer(before), 2u);
  const auto& received = m_orderServer->GetOrderMsgs();
  EXPECT_EQ(received[before].Sym, "IBM");
  EXPECT_EQ(received[before].Side, 'B');
  EXPECT_EQ(received[before].Qty, 300);
  EXPECT_DOUBLE_EQ(received[before].LmtPrice, 150.25);
  EXPECT_EQ(received[before].Acct, "DEMO1");
  EXPECT_EQ(received[before].Dest, "ARCA");
  EXPECT_EQ(received.back().Sym, "MSFT");
  // The list knows the server's records, newest first.
  const auto& sent = view->SentOrders().Entries();
  EXPECT_GT(sent[0].recordId, sent[1].recordId);
  EXPECT_TRUE(IsWindow(m_frameHwnd));
  // The station's order list, which the monitor shows, holds them as working.
  for (const auto& entry : sent) {
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(entry.recordId); }));
    EXPECT_EQ(m_global->Cache.FindOrderByNumber(entry.recordId)->Status, OrderStatus::New);
  }

  // Cancel all, confirmed; the progress box shows while the cancels go, oldest first.
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_dialogs.ExpectMessageBox(IDYES, "Cancel every");
  const int oldest = sent[1].recordId;
  const int newest = sent[0].recordId;
  const std::size_t beforeCancel = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdCancelAll)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == beforeCancel + 2; }));
  EXPECT_TRUE(received[beforeCancel].IsReason(MsgReasons::Cancel));
  EXPECT_EQ(received[beforeCancel].RecordId, oldest);
  EXPECT_EQ(received[beforeCancel + 1].RecordId, newest);
  // The cancelled orders leave the list as their updates come.
  EXPECT_TRUE(WaitFor([&] { return view->SentOrders().Entries().empty(); }));
  for (const auto& order : m_orderServer->GetOrders()) {
    EXPECT_EQ(order->Status, OrderStatus::Canceled) << order->Sym.Str();
    EXPECT_EQ(m_global->Cache.FindOrderByNumber(order->RecordId)->Status, OrderStatus::Canceled);
  }
}

TEST_F(LoeOnScreen, TheProgressBoxsCancelStopsCancelAll) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  m_orderServer->SetFillAtOnce(false);
  AddRows({"IBM", "MSFT"});
  FillPanel("100", "150.25", "DEMO1", "ARCA");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdSendAll)));
  ASSERT_TRUE(WaitFor([&] { return view->SentOrders().Entries().size() == 2; }));
  // The trader says yes to the question, and while the progress box is up presses its Cancel:
  // no order is cancelled.
  CLaterHands hands;
  bool boxShown = false;
  int looks = 0;
  std::function<void()> pressCancel = [&] {
    CCancelDialog* progress = view->GetCancelProgress();
    // The box may still be coming up: the trader looks again.
    if (!progress && ++looks < 20) {
      hands.PostAction(pressCancel);
      return;
    }
    ASSERT_NE(progress, nullptr) << "no progress box while the list is cancelled";
    boxShown = progress->IsWindowVisible() != FALSE;
    CString title;
    progress->GetWindowText(title);
    EXPECT_EQ(title, "Cancelling Orders");
    CheckedScreenshot(*m_presenter, progress->GetSafeHwnd(),
                      ScreenshotFolder() / "list-order-entry-cancelling.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, progress->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  };
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_dialogs.OnNextMessageBox([&](const MessageBoxRequest&) {
    hands.PostAction(pressCancel);
    return IDYES;
  });
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdCancelAll)));
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(view->GetCancelProgress(), nullptr) << "the box goes when the walk stops";
  Advance(200);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  EXPECT_EQ(view->SentOrders().Entries().size(), 2u) << "the orders stay listed";
}

// A price typed as the bid plus an offset follows the market: a quote marks its row and the
// quarter-second tick shows the new price.
TEST_F(LoeOnScreen, AReferencePriceFollowsTheQuotes) {
  m_global->CmdLine.ListOE = true;
  m_global->Settings.VurGeneral.PriceAsNum = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM", "MSFT"});
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindQuoteInfo("IBM") != nullptr; }));
  const CString bidWord = LoadResText(2836);
  FillPanel("100", (bidWord + " + 0.05").GetString(), "DEMO1", "ARCA");
  auto shown = [&] { return view->GetGrid()->GetItemText(1, 2); };
  const CQuoteInfo& quote = *m_global->Cache.FindQuoteInfo("IBM");
  EXPECT_EQ(shown(), m_global->FormatPrice(quote.BidPrice + 0.05));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "list-order-entry-bid.png");

  m_quoteServer->PushQuote("IBM");
  const double pushedBid = CQuoteServer::MakeQuote("IBM", 1).BidPrice;
  ASSERT_NE(m_global->FormatPrice(pushedBid + 0.05), shown());
  ASSERT_TRUE(WaitFor([&] { return quote.BidPrice == pushedBid; }));
  EXPECT_NE(shown(), m_global->FormatPrice(pushedBid + 0.05)) << "a quote only marks its row";
  Advance(250);
  EXPECT_EQ(shown(), m_global->FormatPrice(pushedBid + 0.05));
  // Without live prices the row keeps the price it shows.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kLivePricesId)));
  EXPECT_EQ(view->Rows()[0].kind, kLoeFixedPrice);
  EXPECT_EQ(shown(), m_global->FormatPrice(pushedBid + 0.05));
}

TEST_F(LoeOnScreen, ArrowKeysStepTheClickedRowAndCtrlEnterSends) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  auto& quick = m_global->Settings.QuickKeys;
  const double priceSteps[] = {0.01, 0.05, 0.1, 1};
  const int qtySteps[] = {100, 500, 1000, 10};
  std::copy(std::begin(priceSteps), std::end(priceSteps), quick.PriceIncs);
  std::copy(std::begin(qtySteps), std::end(qtySteps), quick.QtyIncs);
  AddRows({"IBM", "MSFT"});
  FillPanel("300", "150.25", "DEMO1", "ARCA");
  // A click on IBM's symbol: the keys step that row only.
  CGridCtrl& grid = *view->GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, view->ColumnIndexOf(CLoeView::kSymbolColumn), &cell));
  grid.ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), cell.CenterPoint()));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int qty;
    const char* price;
  } steps[] = {
      {Qt::Key_Up, Qt::ShiftModifier, 300, "150.3"},
      {Qt::Key_Left, Qt::AltModifier, 290, "150.3"},
      {Qt::Key_Right, Qt::ControlModifier, 1290, "150.3"},
      {Qt::Key_Down, Qt::NoModifier, 1290, "150.29"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.price);
    ASSERT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), step.key, step.modifiers));
    EXPECT_EQ(view->Rows()[0].qty, step.qty);
    EXPECT_EQ(view->Rows()[0].priceText, step.price);
    EXPECT_EQ(view->Rows()[1].qty, 300) << "an unselected row stays";
    EXPECT_EQ(view->Rows()[1].priceText, "150.25");
  }
  // Ctrl+Enter sends every ticked row, whatever is selected.
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_Return, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }));
  const COrderMsg& ibm = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(ibm.Qty, 1290);
  EXPECT_DOUBLE_EQ(ibm.LmtPrice, 150.29);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 300);
  // The keep box was clear: the window went with the send, leaving only its look to the next.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  const CSettingsSection templ(m_global->GetLayoutFileName(), "Loe-0");
  EXPECT_TRUE(templ.Has("Cols") && templ.Has("Widths") && templ.Has("ControlBars"));
  EXPECT_FALSE(templ.Has("Orders") || templ.Has("Fields") || templ.Has("Keep"));
}

// A stop limit shows its stop and limit whole in the price cell at the window's first widths,
// under labels that name them; a trailing stop renames them. A click on a send box only ticks
// it: the panel still reaches every row.
TEST_F(LoeOnScreen, AStopLimitShowsBothPricesUnderItsLabels) {
  m_global->CmdLine.ListOE = true;
  constexpr std::uint32_t kTrailingStops = 0x10000;
  CLoeView* view = OpenList([](CStationCfg& station) { station.Features |= kTrailingStops; });
  ASSERT_NE(view, nullptr);
  AddRows({"IBM", "MSFT"});
  FillPanel("300", "150.25", "DEMO1", "ARCA");
  std::array<COrvColumn, CLoeView::kColumnCount> columns = view->GetColumns();
  columns[0].Width = 50;
  columns[3].Width = 24;
  view->SetColumnWidths(columns);
  si::Settle(*m_presenter);
  CGridCtrl& grid = *view->GetGrid();
  const int sendColumn = view->ColumnIndexOf(CLoeView::kSendColumn);
  auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(2, sendColumn));
  ASSERT_NE(check, nullptr);
  CPoint at = check->GetCheckPlacement().CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  EXPECT_FALSE(check->GetCheck());
  EXPECT_FALSE(grid.IsCellSelected(2, sendColumn)) << "the ticked box looks selected";

  m_global->Settings.Misc.EnterXmit = 1;
  const std::size_t ordersBefore = m_orderServer->GetOrderMsgs().size();
  const HWND type = Field(CLoeView::kOrderTypeId);
  const auto labels = [&] { return view->GetPanelText(1324) + " | " + view->GetPanelText(1328); };
  const struct {
    int downs;  // from the plain order
    const char* aux;
    const char* shown;
    const char* labels;
  } cases[] = {
      {2, "150.3", "150.25 STP 150.3 LMT", "Price / Stop | Stop Limit"},
      {1, "0.05", "150.25 T-STP step 0.05", "Limit Offset | Trail Amount"},
  };
  const int priceColumn = view->ColumnIndexOf(CLoeView::kPriceColumn);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Picked from the drop list: opened by a click, stepped with Down, taken with Enter, which
    // then sends nothing even where Enter sends the list.
    ASSERT_TRUE(si::ClickControl(*m_presenter, type));
    for (int i = 0; i < c.downs; ++i) ASSERT_TRUE(si::PressKey(*m_presenter, type, Qt::Key_Down));
    ASSERT_TRUE(si::PressKey(*m_presenter, type, Qt::Key_Return));
    ASSERT_TRUE(IsWindow(m_frameHwnd)) << "Enter on the drop list sent the list";
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kAuxPriceId), c.aux));
    si::Settle(*m_presenter);
    EXPECT_EQ(labels(), c.labels);
    for (int r = 1; r <= 2; ++r) {
      const CString shown = grid.GetItemText(r, priceColumn);
      EXPECT_EQ(shown, c.shown) << "row " << r;
      EXPECT_LE(grid.GetTextExtent(r, priceColumn, shown).cx, grid.GetColumnWidth(priceColumn));
    }
    if (c.downs == 2) {
      CheckedScreenshot(*m_presenter, m_frameHwnd,
                        ScreenshotFolder() / "list-order-entry-stop-limit.png");
    }
  }
  Advance(200);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), ordersBefore);
}

TEST_F(LoeOnScreen, ALayoutBringsBackAListSavedWithItsKeepBox) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM", "MSFT"});
  FillPanel("200", "150.25", "DEMO1", "ARCA");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  m_frame->SaveInstance(1);
  const CString file = m_global->GetLayoutFileName();
  const CSettingsSection instance(file, "Loe-1");
  const CSettingsSection templ(file, "Loe-0");
  EXPECT_EQ(instance.Int("Keep", 0), 1);
  EXPECT_EQ(instance.Int("Orders", 0), 2);
  EXPECT_GE(instance.Text("Order1").Find("17|IBM~"), 0) << instance.Text("Order1").Str();
  EXPECT_TRUE(templ.Has("Cols") && templ.Has("Widths") && templ.Has("WindowPos"));
  EXPECT_FALSE(templ.Has("Orders") || templ.Has("Keep") || templ.Has("Fields"))
      << "the template takes no instance keys";
  m_frame->CloseWithoutSaving();
  ASSERT_FALSE(IsWindow(m_frameHwnd));

  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(CLoeFrame::kKind));
  m_frame = dynamic_cast<CLoeFrame*>(m_global->FindFrameOfKind(CLoeFrame::kKind));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  view = m_frame->GetView();
  EXPECT_EQ(m_frame->GetSection(), "Loe-1");
  ASSERT_EQ(view->Rows().size(), 2u);
  EXPECT_EQ(view->Rows()[1].symbol, "MSFT");
  EXPECT_EQ(view->Rows()[1].qty, 200);
  EXPECT_EQ(view->Rows()[1].priceText, "150.25");
  EXPECT_EQ(view->Rows()[1].account, "DEMO1");
  EXPECT_EQ(view->GetPanelText(CLoeView::kQuantityId), "200");
  EXPECT_TRUE(view->IsKept());

  // Saved again with the keep box clear, it is not brought back.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  m_frame->SaveInstance(1);
  EXPECT_FALSE(instance.Has("Keep"));
  m_frame->CloseWithoutSaving();
  m_global->ResetWindowInstanceNumbers();
  m_global->OpenWindowOfKind(CLoeFrame::kKind);
  EXPECT_EQ(m_global->FindFrameOfKind(CLoeFrame::kKind), nullptr);
}

// The order type is open to a price with a number or a reference, closed to a bare price word,
// which also takes the rows' order type away; the second price opens only for stop limits.
TEST_F(LoeOnScreen, TheOrderTypeIsOpenOnlyToPricesThatTakeOne) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM"});
  CWnd* orderType = view->GetDlgItem(CLoeView::kOrderTypeId);
  CWnd* auxPrice = view->GetDlgItem(CLoeView::kAuxPriceId);
  auto* typeBox = static_cast<CComboBox*>(orderType);
  // A stop limit chosen for the row, as the panel's choice gives it.
  typeBox->SetCurSel(typeBox->FindStringExact(-1, LoadResText(2712)));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CLoeView::kOrderTypeId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(orderType->GetSafeHwnd()));
  EXPECT_EQ(view->Rows()[0].orderType, LoadResText(2712));
  EXPECT_TRUE(auxPrice->IsWindowEnabled());
  const struct {
    const char* price;
    bool typeOpen;
  } cases[] = {{"150.25", true}, {"MKT", false}, {"(Bid) + 0.05", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kPriceId), c.price));
    EXPECT_EQ(orderType->IsWindowEnabled() != FALSE, c.typeOpen);
  }
  EXPECT_TRUE(view->Rows()[0].orderType.IsEmpty()) << "the bare word took the order type away";
  EXPECT_FALSE(auxPrice->IsWindowEnabled());
  EXPECT_EQ(view->GetPanelText(CLoeView::kAuxPriceId), "0");
}

// A right click beside the grid, or on the grid below its rows, opens the window's menu there.
TEST_F(LoeOnScreen, TheRightButtonsMenuWorksTheWindow) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM"});
  CGridCtrl& grid = *view->GetGrid();
  CRect gridRect;
  grid.GetWindowRect(&gridRect);
  // Below the one row, inside the grid.
  const CPoint belowRows(gridRect.left + 20, gridRect.bottom - 4);
  const std::size_t popups = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(CLoeView::kCmdDeselect);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), belowRows, Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_EQ(m_dialogs.Popups().back().chosen, CLoeView::kCmdDeselect);
  // Beside the grid, between the buttons and the rows: the menu's "Close Window".
  CRect viewRect;
  view->GetWindowRect(&viewRect);
  const CPoint beside(viewRect.left + 140, gridRect.top - 2);
  m_dialogs.ChoosePopupCommand(32905);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->GetSafeHwnd(), beside, Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 2);
  m_loop->PumpPending();
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
}

TEST_F(LoeOnScreen, TheColumnsDialogHidesAndShowsColumns) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM"});
  EXPECT_EQ(view->GetColumns()[3].Width, 0) << "the send column starts hidden";
  // All columns on: the hidden send column comes back at a width a trader sees.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "list-order-entry-columns.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CLoeSettingsDlg::kCmdCheckAll)->GetSafeHwnd()));
    EXPECT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CLoeSettingsDlg::kNotSentBox)->GetSafeHwnd()));
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CLoeView::kCmdColumns));
  EXPECT_EQ(view->GetColumns()[3].Width, CLoeSettingsDlg::kShownAgainWidth);
  EXPECT_EQ(view->GetColumns()[0].Width, 70) << "a shown column keeps its width";
  EXPECT_TRUE(view->IsNotSentReported());
  // Cancel changes nothing.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(si::ClickControl(
        *m_presenter, dialog->GetDlgItem(CLoeSettingsDlg::kCmdCheckNone)->GetSafeHwnd()));
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CLoeView::kCmdColumns));
  EXPECT_EQ(view->GetColumns()[3].Width, CLoeSettingsDlg::kShownAgainWidth);
  EXPECT_TRUE(view->IsNotSentReported());
}

// A row the list itself refuses is told to the trader as the order checker tells its refusals,
// with the reason, even when the not-sent count is off; the other rows still go.
TEST_F(LoeOnScreen, ARowTheListRefusesIsReportedWithItsReason) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->IsNotSentReported());
  AddRows({"IBM", "MSFT"});
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  const struct {
    const char* qty;
    const char* account;
    UINT reason;
  } cases[] = {{"0", "DEMO1", 2893}, {"100", "NOSUCH", 2895}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    FillPanel(c.qty, "150.25", c.account, "ARCA");
    // The click selects IBM alone; the panel then changes IBM only.
    CGridCtrl& grid = *view->GetGrid();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(1, view->ColumnIndexOf(CLoeView::kSymbolColumn), &cell));
    grid.ClientToScreen(&cell);
    ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), cell.CenterPoint()));
    FillPanel("100", "150.25", "DEMO1", "ARCA");
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdDeselect)));
    ASSERT_EQ(view->Rows()[1].account, c.account);
    CString line;
    CString reason;
    CWnd* owner = nullptr;
    m_dialogs.OnNextDialog([&](CWnd* report) {
      EXPECT_EQ(static_cast<CDialog*>(report)->GetTemplateId(), CExeReportDlg::kTemplate);
      report->GetDlgItemText(CExeReportDlg::kMainText, line);
      report->GetDlgItemText(CExeReportDlg::kSecondText, reason);
      owner = report->GetOwner();
      EXPECT_TRUE(si::ClickControl(*m_presenter, report->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    const std::size_t before = m_orderServer->GetOrderMsgs().size();
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdSendAll)));
    EXPECT_EQ(reason, LoadResText(c.reason));
    EXPECT_GE(line.Find("MSFT"), 0) << line.Str();
    EXPECT_EQ(owner, m_frame) << "the report comes over the list";
    ASSERT_TRUE(WaitFor([&] { return NewOrdersAtServer(before) == 1; }));
    EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "IBM");
  }
}

// A click on a header sorts the rows by that column, a second click the other way; each row's
// own quantity and price go with it.
TEST_F(LoeOnScreen, AHeaderClickSortsTheRows) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"MSFT", "IBM", "ORCL"});
  FillPanel("300", "150.25", "DEMO1", "ARCA");
  CGridCtrl& grid = *view->GetGrid();
  auto click = [&](int row, int columnId) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, view->ColumnIndexOf(columnId), &cell));
    grid.ClientToScreen(&cell);
    ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), cell.CenterPoint()));
  };
  // MSFT alone gets a smaller order.
  click(1, CLoeView::kSymbolColumn);
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kQuantityId), "100"));
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kPriceId), "20.5"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kCmdDeselect)));
  const struct {
    int columnId;
    std::array<const char*, 3> symbols;
  } clicks[] = {
      {CLoeView::kSymbolColumn, {"IBM", "MSFT", "ORCL"}},
      {CLoeView::kSymbolColumn, {"ORCL", "MSFT", "IBM"}},
      {CLoeView::kQtyColumn, {"MSFT", "ORCL", "IBM"}},
  };
  for (const auto& c : clicks) {
    // The trader's hand goes elsewhere between the clicks: two clicks are no double click.
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kAddSymbolId)));
    click(0, c.columnId);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const CString symbol = c.symbols[static_cast<std::size_t>(i)];
      EXPECT_EQ(view->Rows()[static_cast<std::size_t>(i)].symbol, symbol);
      EXPECT_EQ(grid.GetItemText(i + 1, view->ColumnIndexOf(CLoeView::kSymbolColumn)), symbol);
      const bool msft = symbol == "MSFT";
      EXPECT_EQ(grid.GetItemText(i + 1, view->ColumnIndexOf(CLoeView::kQtyColumn)),
                msft ? "100" : "300");
      EXPECT_EQ(grid.GetItemText(i + 1, view->ColumnIndexOf(CLoeView::kPriceColumn)),
                msft ? "20.5" : "150.25");
    }
  }
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "list-order-entry-sorted.png");
  // The sort leaves no selection behind: the panel reaches every row again.
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kQuantityId), "200"));
  for (const SLoeRow& row : view->Rows()) EXPECT_EQ(row.qty, 200) << row.symbol.Str();
}

// The buttons carry tips; the keep and live-price boxes' tips say what their state does and
// change with a click.
TEST_F(LoeOnScreen, TheButtonsTipsFollowTheBoxes) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  const struct {
    UINT button;
    UINT tip;
  } tips[] = {{CLoeView::kCmdReload, 7773},
              {CLoeView::kCmdCancelAll, 7774},
              {CLoeView::kCmdDeselect, 7775},
              {CLoeView::kKeepId, 7777},
              {CLoeView::kLivePricesId, 7778}};
  for (const auto& t : tips) EXPECT_EQ(view->ButtonTip(t.button), LoadResText(t.tip));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kKeepId)));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kLivePricesId)));
  EXPECT_EQ(view->ButtonTip(CLoeView::kKeepId), LoadResText(7776));
  EXPECT_EQ(view->ButtonTip(CLoeView::kLivePricesId), LoadResText(7779));
}

// Reload, deselect, live prices, keep and cancel all show pictures, not words: each is drawn in
// colour.
TEST_F(LoeOnScreen, TheListsButtonsShowTheirPictures) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  const QImage shot =
      CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "list-order-entry-new.png");
  const auto coloured = [](const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
           100;
  };
  for (const UINT id : {CLoeView::kCmdReload, CLoeView::kCmdDeselect, CLoeView::kLivePricesId,
                        CLoeView::kKeepId, CLoeView::kCmdCancelAll}) {
    EXPECT_GT(ButtonPixels(shot, id, coloured), 8) << "button " << id << " shows no picture";
  }
}

// Send All keeps its word and shows the list's side beside it: green for a buy, red for a sell,
// following the side as the trader picks it.
TEST_F(LoeOnScreen, SendAllShowsTheSideOfTheList) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  const auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 80; };
  const auto red = [](const QColor& c) { return c.red() > 100 && c.green() < 80; };
  const HWND side = Field(CLoeView::kSideId);
  const struct {
    int downs;  // from the side the list opened with
    UINT sideText;
    bool buy;
  } cases[] = {{0, 2709, true}, {1, 2710, false}, {-1, 2709, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sideText);
    if (c.downs != 0) {
      ASSERT_TRUE(si::ClickControl(*m_presenter, side));
      ASSERT_TRUE(si::PressKey(*m_presenter, side, c.downs > 0 ? Qt::Key_Down : Qt::Key_Up));
      ASSERT_TRUE(si::PressKey(*m_presenter, side, Qt::Key_Return));
    }
    ASSERT_EQ(view->GetPanelText(CLoeView::kSideId), LoadResText(c.sideText));
    const QImage shot = CheckedScreenshot(
        *m_presenter, m_frameHwnd,
        ScreenshotFolder() / (c.buy ? "list-order-entry-buy.png" : "list-order-entry-sell.png"));
    const int greens = ButtonPixels(shot, CLoeView::kCmdSendAll, green);
    const int reds = ButtonPixels(shot, CLoeView::kCmdSendAll, red);
    EXPECT_GT(c.buy ? greens : reds, 8);
    EXPECT_EQ(c.buy ? reds : greens, 0);
  }
  EXPECT_EQ(view->GetPanelText(CLoeView::kCmdSendAll), "Send All");
}

// At the station's window limit the opener brings the first list forward instead of another.
TEST_F(LoeOnScreen, AtTheWindowLimitTheFirstListComesForward) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  m_global->StationCfg.Features3 |= 1u << 5;  // the limit of a station with its own layout
  m_global->StationCfg.MaxWndPerType = 1;
  EXPECT_EQ(m_global->OpenLoeWindow("Buy", {"IBM"}), m_frame);
  EXPECT_EQ(m_global->CountWindows(CLoeFrame::kKind), 1);
  EXPECT_TRUE(view->Rows().empty()) << "the first list keeps its rows";
  m_global->StationCfg.MaxWndPerType = 2;
  CBaseFrame* second = m_global->OpenLoeWindow("Buy", {"IBM"});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, m_frame);
  EXPECT_EQ(m_global->CountWindows(CLoeFrame::kKind), 2);
  second->DestroyWindow();
}

// The background dragged with the right button carries the window along, and opens no menu.
TEST_F(LoeOnScreen, ARightDragOnTheBackgroundMovesTheWindow) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  CRect before;
  m_frame->GetWindowRect(&before);
  CRect gridRect;
  view->GetGrid()->GetWindowRect(&gridRect);
  CRect viewRect;
  view->GetWindowRect(&viewRect);
  // Between the buttons and the rows.
  const CPoint from(viewRect.left + 140, gridRect.top - 2);
  const CPoint to(from.x + 40, from.y + 25);
  const std::size_t popups = m_dialogs.Popups().size();
  QWidget* widget = si::WidgetFor(*m_presenter, m_frameHwnd);
  ASSERT_NE(widget, nullptr);
  const QPoint origin = widget->geometry().topLeft();
  QTest::mouseMove(widget, QPoint(from.x, from.y) - origin);
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, QPoint(from.x, from.y) - origin);
  si::Settle(*m_presenter);
  QTest::mouseMove(widget, QPoint(to.x, to.y) - origin);
  si::Settle(*m_presenter);
  // The window has moved under the pointer: the release lands where the press was in it.
  widget = si::WidgetFor(*m_presenter, m_frameHwnd);
  const QPoint moved = widget->geometry().topLeft();
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, QPoint(to.x, to.y) - moved);
  si::Settle(*m_presenter);
  CRect after;
  m_frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 40, before.top + 25));
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a drag is no click";
}

// The price choice offers the order windows' words without the pegged price; the opening-auction
// word and the sweep destination come with the station's sweep right, the region's words with
// its region.
TEST_F(LoeOnScreen, ThePriceChoiceOffersTheStationsWords) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList([](CStationCfg& station) {
    station.Features |= 0x20000;
    station.RegionFlags |= 0x8;
  });
  ASSERT_NE(view, nullptr);
  auto* prices = static_cast<CComboBox*>(view->GetDlgItem(CLoeView::kPriceId));
  auto* dests = static_cast<CComboBox*>(view->GetDlgItem(CLoeView::kDestId));
  for (UINT word : {2702u, 2879u, 3063u, 2706u, 5042u, 5048u, 2817u, 3065u, 3064u}) {
    EXPECT_GE(prices->FindStringExact(-1, LoadResText(word)), 0) << LoadResText(word).Str();
  }
  EXPECT_LT(prices->FindStringExact(-1, LoadResText(2880)), 0) << "no pegged price";
  EXPECT_GE(dests->FindStringExact(-1, "SWIPE"), 0);
  // The session's open, chosen with an offset, follows the open's reference.
  AddRows({"IBM"});
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(CLoeView::kPriceId),
                              (LoadResText(5042) + " + 0.1").GetString()));
  EXPECT_EQ(view->Rows()[0].kind, 7);
  EXPECT_DOUBLE_EQ(view->Rows()[0].offset, 0.1);
}

// The spin beside the quantity steps it by a hundred, never below a hundred, for every row.
TEST_F(LoeOnScreen, TheQuantitySpinStepsEveryRow) {
  m_global->CmdLine.ListOE = true;
  CLoeView* view = OpenList();
  ASSERT_NE(view, nullptr);
  AddRows({"IBM", "MSFT"});
  FillPanel("300", "150.25", "DEMO1", "ARCA");
  const HWND spin = Field(CLoeView::kQtySpinId);
  ASSERT_NE(spin, nullptr);
  CRect arrows;
  view->GetDlgItem(CLoeView::kQtySpinId)->GetWindowRect(&arrows);
  const CPoint up(arrows.CenterPoint().x, arrows.top + arrows.Height() / 4);
  const CPoint down(arrows.CenterPoint().x, arrows.bottom - arrows.Height() / 4);
  const struct {
    CPoint at;
    int qty;
  } clicks[] = {{up, 400}, {down, 300}, {down, 200}, {down, 100}, {down, 100}};
  for (const auto& c : clicks) {
    ASSERT_TRUE(si::ClickAt(*m_presenter, spin, c.at));
    // Apart, so that no two clicks are a double click.
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(CLoeView::kAddSymbolId)));
    EXPECT_EQ(view->GetPanelText(CLoeView::kQuantityId), CString(std::to_string(c.qty).c_str()));
    for (const SLoeRow& row : view->Rows()) EXPECT_EQ(row.qty, c.qty) << row.symbol.Str();
  }
  // The second price's spin, open for a stop limit, steps it by a cent.
  auto* typeBox = static_cast<CComboBox*>(view->GetDlgItem(CLoeView::kOrderTypeId));
  typeBox->SetCurSel(typeBox->FindStringExact(-1, LoadResText(2712)));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CLoeView::kOrderTypeId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(typeBox->GetSafeHwnd()));
  CRect auxArrows;
  view->GetDlgItem(CLoeView::kAuxPriceSpinId)->GetWindowRect(&auxArrows);
  ASSERT_TRUE(si::ClickAt(*m_presenter, Field(CLoeView::kAuxPriceSpinId),
                          CPoint(auxArrows.CenterPoint().x, auxArrows.top + 3)));
  EXPECT_EQ(view->GetPanelText(CLoeView::kAuxPriceId), "0.01");
  for (const SLoeRow& row : view->Rows()) EXPECT_DOUBLE_EQ(row.auxPrice, 0.01);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "list-order-entry-spins.png");
}

}  // namespace
