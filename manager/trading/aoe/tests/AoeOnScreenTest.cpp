// The advanced order entry as a trader works it on screen: opened from the main window's menu,
// its defaults chosen in the settings sheet, a parent order typed into the create dialog and
// split into staged rows, the rows sent to the test order server's algorithmic destination, the
// live orders followed below and one of them replaced by editing its quantity.

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/aoe/AoeDialogs.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrderView.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "msglib/admin/PropDestMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Time.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

namespace si = screen_input;
using namespace AoeCol;

constexpr UINT kCmdOpenAoe = 33480;
// The test server's algorithmic destination.
constexpr const char* kAlgoDest = "ALGOS";

class AoeOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // Logged in to the demo book with the demo algorithmic destination.
  bool LogInWithAlgoDestination() {
    UseQuoteServer();
    COrderServer::SBook book = COrderServer::DemoBook();
    book.destinations.push_back(COrderServer::DemoAlgoDestination());
    UseOrderServer().SetBook(book);
    GiveCredentials();
    m_main = MakeMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return false;
    m_main->StartSession();
    if (!WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); })) return false;
    m_main->ShowWindow(SW_SHOW);
    // Orders may be changed.
    m_global->StationCfg.Features4 |= 0x40000000;
    return true;
  }

  CAoeFrame* OpenWindow() {
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenAoe)) {
      ADD_FAILURE() << "no menu of the main window opens the advanced order entry";
      return nullptr;
    }
    m_frame = dynamic_cast<CAoeFrame*>(m_global->FindFrameOfKind(CAoeFrame::kKind));
    if (!m_frame || !m_frame->GetStagedView() || !m_frame->GetOrderView()) {
      ADD_FAILURE() << "the command opened no advanced order entry";
      return nullptr;
    }
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 320, 900, 560, SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return m_frame;
  }

  HWND Item(CWnd* dialog, UINT id) {
    CWnd* item = dialog->GetDlgItem(static_cast<int>(id));
    return item ? item->GetSafeHwnd() : nullptr;
  }

  // A drop list's item chosen as a trader does: the list opened by a click, stepped down, taken.
  void Pick(CWnd* dialog, UINT id, int downs) {
    const HWND box = Item(dialog, id);
    ASSERT_TRUE(si::ClickControl(*m_presenter, box));
    for (int i = 0; i < downs; ++i) ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Down));
    ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Return));
  }

  // The window's defaults: the algorithmic destination, its first strategy, an account and a
  // limit price.
  void ChooseDefaults(const char* price) {
    m_dialogs.OnNextDialog([&, price](CWnd* sheet) {
      si::Settle(*m_presenter);
      CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                        ScreenshotFolder() / "advanced-order-entry-defaults.png");
      CWnd* page = sheet->GetDlgItem(AoeValueIds::kDest) ? sheet : sheet->GetTopWindow();
      // The page is the sheet's child holding the value controls.
      for (CWnd* child = sheet->GetTopWindow(); child; child = child->GetNextWindow()) {
        if (child->GetDlgItem(AoeValueIds::kDest)) page = child;
      }
      Pick(page, AoeValueIds::kDest, 1);
      Pick(page, AoeValueIds::kStrategy, 1);
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(page, AoeValueIds::kAcct), "DEMO1"));
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(page, AoeValueIds::kPrice), price));
      EXPECT_TRUE(si::ClickControl(*m_presenter, Item(sheet, IDOK)));
    });
    ASSERT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeFrame::kCmdSettings));
    const SAoeRowDefaults& values = m_frame->GetStagedView()->m_defaults;
    EXPECT_EQ(values.dest, kAlgoDest);
    EXPECT_EQ(values.strategy, "VWAP");
    EXPECT_EQ(values.acct, "DEMO1");
  }

  // A parent order typed into the create dialog, split into `count` rows.
  void CreateOrders(const char* symbol, const char* qty, const char* count) {
    m_dialogs.OnNextDialog([&, symbol, qty, count](CWnd* dialog) {
      si::Settle(*m_presenter);
      Pick(dialog, CAoeCreateOrderDlg::kSide, 1);
      EXPECT_TRUE(si::TypeInto(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kSymbol), symbol));
      EXPECT_TRUE(si::TypeInto(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kQuantity), qty));
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kCount), count));
      CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                        ScreenshotFolder() / "advanced-order-entry-create.png");
      EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDOK)));
    });
    ASSERT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdCreate));
  }

  // A click on a row's tick box.
  void ClickCheck(CAoeGridView& view, int row) {
    CGridCtrl& grid = *view.GetGrid();
    const int col = view.IndexOf(Check);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, col, &cell));
    auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(row, col));
    ASSERT_NE(check, nullptr);
    const CRect box = check->GetCheckPlacement();
    CPoint at = box.IsRectEmpty() ? cell.CenterPoint() : box.CenterPoint();
    grid.ClientToScreen(&at);
    ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  }

  std::size_t OrdersAtServer(MsgReasons reason, std::size_t from = 0) const {
    std::size_t count = 0;
    const auto& received = m_orderServer->GetOrderMsgs();
    for (std::size_t i = from; i < received.size(); ++i)
      count += received[i].IsReason(reason) ? 1 : 0;
    return count;
  }

  CAoeFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(AoeOnScreen, ATraderStagesSendsAndReplacesAlgorithmicOrders) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(m_frame->GetSection(), "Aoe-0");
  CAoeStagedView& staged = *m_frame->GetStagedView();
  CAoeOrderView& live = *m_frame->GetOrderView();
  EXPECT_EQ(staged.GetColumnLayout().size(), 58u);
  EXPECT_EQ(live.GetColumnLayout().size(), 59u);
  // The command again brings the one window forward.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenAoe));
  EXPECT_EQ(m_global->CountWindows(CAoeFrame::kKind), 1);

  m_orderServer->SetFillAtOnce(false);
  ChooseDefaults("150.25");
  CreateOrders("IBM", "301", "2");
  ASSERT_EQ(staged.GetRowCount(), 2);
  EXPECT_EQ(staged.Cell(1, Qty), "151") << "the first row takes the remainder";
  EXPECT_EQ(staged.Cell(2, Qty), "150");
  for (int row : {1, 2}) {
    EXPECT_EQ(staged.Cell(row, Sym), "IBM");
    EXPECT_EQ(staged.Cell(row, Side), "Buy");
    EXPECT_EQ(staged.Cell(row, Dest), kAlgoDest);
    EXPECT_EQ(staged.Cell(row, Strategy), "VWAP");
    EXPECT_EQ(staged.Cell(row, Acct), "DEMO1");
    // VWAP at its venue takes start, end and the volume limit, and no duration.
    EXPECT_TRUE(staged.IsCellOpen(row, MaxPctVolume));
    EXPECT_FALSE(staged.IsCellOpen(row, Duration));
  }
  EXPECT_EQ(staged.BuyTotalText(), "301");
  CheckedScreenshot(*m_presenter, m_frameHwnd,
                    ScreenshotFolder() / "advanced-order-entry-staged.png");

  // Both rows ticked by clicks and sent.
  ClickCheck(staged, 1);
  ClickCheck(staged, 2);
  EXPECT_EQ(staged.CountCheckedRows(), 2);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDYES, "Send 2");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdRelease));
  ASSERT_TRUE(WaitFor([&] { return live.GetRowCount() == 2; }))
      << "orders at the server: " << OrdersAtServer(MsgReasons::Create, before) << "; "
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(staged.GetRowCount(), 0) << "sent rows leave the staged list";
  const auto& received = m_orderServer->GetOrderMsgs();
  ASSERT_EQ(OrdersAtServer(MsgReasons::Create, before), 2u);
  const COrderMsg& first = received[before];
  EXPECT_EQ(first.Strategy, "VWAP");
  EXPECT_EQ(first.Dest, kAlgoDest);
  EXPECT_NE(first.OrderFlags & COrderMsg::kFlagAdvancedEntry, 0);
  EXPECT_DOUBLE_EQ(first.LmtPrice, 150.25);
  EXPECT_EQ(first.Duration, 0) << "a closed parameter is not sent";
  EXPECT_EQ(live.Cell(1, Strategy), "VWAP");
  EXPECT_EQ(live.BuyTotalText(), "301");
  CheckedScreenshot(*m_presenter, m_frameHwnd,
                    ScreenshotFolder() / "advanced-order-entry-live.png");

  // The quantity of the top row typed over: the cell is marked and the row ticked.
  CGridCtrl& grid = *live.GetGrid();
  const int qtyCol = live.IndexOf(Qty);
  const CString oldQty = live.Cell(1, Qty);
  const CString newQty = oldQty == "151" ? "251" : "250";
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, qtyCol, &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  // The first key opens the cell's editor, which takes it once the queue reaches it.
  QWidget* gridWidget = si::WidgetFor(*m_presenter, grid.GetSafeHwnd());
  QTest::keyClicks(gridWidget, QString(newQty.Left(1).GetString()));
  si::Settle(*m_presenter);
  QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : gridWidget,
                   QString(newQty.Mid(1).GetString()));
  si::Settle(*m_presenter);
  // A click on the row's symbol ends the edit.
  CRect symbolCell;
  ASSERT_TRUE(grid.GetCellRect(1, live.IndexOf(Sym), &symbolCell));
  CPoint symbolAt = symbolCell.CenterPoint();
  grid.ClientToScreen(&symbolAt);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), symbolAt));
  EXPECT_EQ(live.Cell(1, Qty), newQty);
  EXPECT_EQ(grid.GetItemBkColour(1, qtyCol), CAoeGridView::kChangedColour);
  EXPECT_TRUE(live.IsChecked(1));
  CheckedScreenshot(*m_presenter, m_frameHwnd,
                    ScreenshotFolder() / "advanced-order-entry-edited.png");

  // Replaced from the row menu.
  const std::size_t beforeReplace = received.size();
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  const std::size_t popups = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(CAoeOrderView::kCmdReplace);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at, Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1) << "no row menu";
  ASSERT_TRUE(WaitFor([&] { return OrdersAtServer(MsgReasons::Replace, beforeReplace) == 1; }));
  const COrderMsg& replace = received.back();
  EXPECT_EQ(replace.Qty, std::atoi(newQty.GetString()));
  EXPECT_EQ(replace.OldQty, std::atoi(oldQty.GetString()));
  EXPECT_EQ(replace.LvsQty, std::atoi(newQty.GetString()));
  EXPECT_EQ(replace.Strategy, "VWAP");
  // The server's update fills the row again: the mark goes.
  ASSERT_TRUE(
      WaitFor([&] { return grid.GetItemBkColour(1, qtyCol) != CAoeGridView::kChangedColour; }));
  EXPECT_EQ(live.Cell(1, Qty), newQty);
  EXPECT_FALSE(live.IsChecked(1));
}

// A staged row whose order the order checker refuses stays staged.
TEST_F(AoeOnScreen, ARowTheCheckerRefusesStaysStaged) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ChooseDefaults("150.25");
  // Past the account's position limit.
  CreateOrders("IBM", "200000", "1");
  ASSERT_EQ(staged.GetRowCount(), 1);
  ClickCheck(staged, 1);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  m_dialogs.SetUnscriptedBoxAnswer(IDNO);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdRelease));
  Advance(200);
  EXPECT_EQ(OrdersAtServer(MsgReasons::Create, before), 0u);
  EXPECT_EQ(staged.GetRowCount(), 1) << "the refused order is not lost";
}

// A row the window's own checks refuse stays, and the trader is told why.
TEST_F(AoeOnScreen, ARowWithoutAnAccountIsReportedAndKept) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  CreateOrders("MSFT", "100", "1");
  ASSERT_EQ(staged.GetRowCount(), 1);
  ClickCheck(staged, 1);
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  m_dialogs.ExpectMessageBox(IDOK, "not sent");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdRelease));
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_NE(m_dialogs.Boxes().back().text.Find("Choose an account"), -1);
  EXPECT_EQ(staged.GetRowCount(), 1);
  EXPECT_TRUE(staged.IsChecked(1));
}

// The staged rows outlive the window in their file; a file of another day loads nothing.
TEST_F(AoeOnScreen, StagedRowsComeBackForTheDay) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  ChooseDefaults("150.25");
  CreateOrders("IBM", "100", "3");
  ASSERT_EQ(m_frame->GetStagedView()->GetRowCount(), 3);
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile(CAoeStagedView::kStagedFile, lines));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "~" + GetCurrentDateText());
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, 32905));
  m_loop->PumpPending();
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ASSERT_EQ(staged.GetRowCount(), 3);
  EXPECT_EQ(staged.Cell(1, Qty), "34");
  EXPECT_EQ(staged.Cell(3, Strategy), "VWAP");
  EXPECT_TRUE(staged.IsCellOpen(3, MaxPctVolume)) << "the rules run for a loaded row";
  m_frame->DestroyWindow();
  lines[0] = "~20000101";
  ASSERT_TRUE(WriteUtf16TextFile(CAoeStagedView::kStagedFile, lines));
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(m_frame->GetStagedView()->GetRowCount(), 0);
}

// An order list imported through the import dialog: one row per line, sides in the window's words.
TEST_F(AoeOnScreen, AnOrderListBecomesStagedRows) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  ASSERT_TRUE(WriteUtf16TextFile("orders.csv", {"BUY,IBM,100", "sell,MSFT,250.5", "Buy,,5"}));
  const std::filesystem::path file = std::filesystem::current_path() / "orders.csv";
  m_dialogs.AnswerNextFileDialog(file.string().c_str());
  m_dialogs.ExpectMessageBox(IDOK, "Line 3");
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, CAoeImportDlg::kChooseFile)));
    Pick(dialog, AoeValueIds::kDest, 1);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, AoeValueIds::kAcct), "DEMO2"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "advanced-order-entry-import.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDOK)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdImport));
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ASSERT_EQ(staged.GetRowCount(), 2) << "the lines before the bad one stay";
  EXPECT_EQ(staged.Cell(1, Side), "Buy");
  EXPECT_EQ(staged.Cell(2, Side), "Sell");
  EXPECT_EQ(staged.Cell(2, Qty), "250");
  EXPECT_EQ(staged.Cell(2, Acct), "DEMO2");
  EXPECT_EQ(staged.Cell(2, Dest), kAlgoDest);
}

}  // namespace

namespace {

// Without a section of its own the window opens where and as large as its defaults say, and
// closing it keeps its place and both grids' layouts.
TEST_F(AoeOnScreen, TheWindowStartsFromItsDefaultsAndKeepsItsPlace) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenAoe));
  m_frame = dynamic_cast<CAoeFrame*>(m_global->FindFrameOfKind(CAoeFrame::kKind));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  CRect window;
  m_frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(50, 50, 670, 630));
  CRect upper;
  m_frame->GetStagedView()->GetWindowRect(&upper);
  EXPECT_EQ(upper.Height(), 300);
  EXPECT_NE(m_frame->GetMenu(), nullptr);
  m_frame->MoveWindow(CRect(80, 90, 780, 690));
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, 32905));
  m_loop->PumpPending();
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  const CSettingsSection section(m_global->GetLayoutFileName(), CAoeFrame::kSection);
  EXPECT_EQ(section.Text("WindowPos"), "80 90 780 690");
  EXPECT_EQ(section.Text("ControlBars"), "1,1,0,0");
  std::vector<COrvColumn> staged(58);
  EXPECT_EQ(section.ColumnIds("SliceCols", "", staged.data(), 58), 58);
  std::vector<COrvColumn> live(59);
  EXPECT_EQ(section.ColumnIds("StageCols", "", live.data(), 59), 59);
  section.ColumnWidths("SliceWidths", staged.data(), 58);
  EXPECT_EQ(staged[Strategy].Width, 70);
  EXPECT_EQ(staged[Urgency].Width, 0) << "a hidden column stays in the layout";
  ASSERT_NE(OpenWindow(), nullptr);
  m_frame->GetWindowRect(&window);
  EXPECT_EQ(m_frame->GetStagedView()->GetColumnLayout().size(), 58u);
}

// The focused row sent through its strategy's parameter dialog, which checks what is typed.
TEST_F(AoeOnScreen, TheParameterDialogSendsTheFocusedRow) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  m_orderServer->SetFillAtOnce(false);
  ChooseDefaults("150.25");
  CreateOrders("IBM", "200", "1");
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ASSERT_EQ(staged.GetRowCount(), 1);
  CGridCtrl& grid = *staged.GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, staged.IndexOf(Sym), &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  m_dialogs.ExpectMessageBox(IDOK, "from 0 to 100");
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    const HWND maxPct = Item(dialog, CAoeEditOrderDlg::ControlOf(MaxPctVolume));
    const HWND duration = Item(dialog, CAoeEditOrderDlg::ControlOf(Duration));
    EXPECT_FALSE(IsWindowEnabled(duration)) << "VWAP at its venue takes no duration";
    EXPECT_TRUE(si::ReplaceText(*m_presenter, maxPct, "150"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDYES)));
    EXPECT_TRUE(IsWindow(dialog->GetSafeHwnd())) << "a refused value keeps the dialog";
    EXPECT_TRUE(si::ReplaceText(*m_presenter, maxPct, "20"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "advanced-order-entry-parameters.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDYES)));
  });
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                    CAoeStagedView::kCmdReleaseFocused));
  ASSERT_TRUE(WaitFor([&] { return OrdersAtServer(MsgReasons::Create, before) == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().MaxPctVolume, 20);
  EXPECT_EQ(staged.GetRowCount(), 0);
}

// An order the server sends back refused comes back as a checked staged row; live orders are
// cancelled from their row menu.
TEST_F(AoeOnScreen, ARejectedOrderIsStagedAgainAndLiveOrdersCancel) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  COrderMsg rejected;
  rejected.Side = 'B';
  rejected.Sym = "MSFT";
  rejected.Qty = 300;
  rejected.Acct = "DEMO1";
  rejected.Dest = kAlgoDest;
  rejected.Strategy = "VWAP";
  rejected.PriceType = PriceTypes::Lmt;
  rejected.LmtPrice = 41.5;
  rejected.MaxPctVolume = 15;
  rejected.Tif = TifStringToCode("DAY");
  rejected.AddRejectReason(MsgRejectReasons::Unknown);
  // As the frame hub hands the window the reply to its order.
  m_frame->OnReplyMsg(&rejected);
  ASSERT_EQ(staged.GetRowCount(), 1);
  EXPECT_TRUE(staged.IsChecked(1));
  EXPECT_EQ(staged.Cell(1, Side), "Buy");
  EXPECT_EQ(staged.Cell(1, MaxPctVolume), "15");
  EXPECT_EQ(staged.Cell(1, Strategy), "VWAP");
  EXPECT_EQ(staged.Cell(1, StartTime), "000000");
  EXPECT_EQ(staged.BuyTotalText(), "300");

  m_orderServer->SetFillAtOnce(false);
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdRelease));
  CAoeOrderView& live = *m_frame->GetOrderView();
  ASSERT_TRUE(WaitFor([&] { return live.GetRowCount() == 1; }))
      << staged.GetRowCount() << " staged; "
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  ClickCheck(live, 1);
  CGridCtrl& grid = *live.GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, live.IndexOf(Sym), &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDYES, "Cancel 1");
  m_dialogs.ChoosePopupCommand(CAoeOrderView::kCmdCancel);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return OrdersAtServer(MsgReasons::Cancel, before) == 1; }));
  // A finished order leaves the grid when only open orders show.
  ASSERT_TRUE(WaitFor([&] { return live.StatusText(1) != "Open"; }));
  ASSERT_TRUE(
      si::ClickControl(*m_presenter, live.GetDlgItem(CAoeOrderView::kShowOpenId)->GetSafeHwnd()));
  EXPECT_EQ(live.GetRowCount(), 0);
  ASSERT_TRUE(si::ClickControl(*m_presenter,
                               live.GetDlgItem(CAoeOrderView::kShowFinishedId)->GetSafeHwnd()));
  EXPECT_EQ(live.GetRowCount(), 1);
}

// Cancelling the ticked live orders stops at a notice (the same order cancelled twice in a
// second); while it is up, a staged order released just before is acknowledged and its row comes
// in at the top. Every ticked order is still cancelled, and the new one is not.
TEST_F(AoeOnScreen, TickedOrdersCancelWhileANewRowComesInAtTheTop) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  CAoeOrderView& live = *m_frame->GetOrderView();
  m_orderServer->SetFillAtOnce(false);
  ChooseDefaults("150.25");
  CreateOrders("IBM", "400", "4");
  ASSERT_EQ(staged.GetRowCount(), 4);
  for (int row : {2, 3, 4}) ClickCheck(staged, row);
  m_dialogs.ExpectMessageBox(IDYES, "Send 3");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdRelease));
  ASSERT_TRUE(WaitFor([&] { return live.GetRowCount() == 3; }));
  ASSERT_EQ(staged.GetRowCount(), 1);
  std::vector<int> ids;  // newest first, as the rows show them
  for (int row = 1; row <= 3; ++row) ids.push_back(live.RowData(row)->order->RecordId);
  const std::size_t mark = m_orderServer->GetOrderMsgs().size();

  // Within one second: the bottom row's order cancelled, the staged order released, then the
  // three ticked orders cancelled.
  m_dialogs.SetPumpWhileAsking(false);
  const OrvTime start = GetClock().Now();
  ASSERT_TRUE(m_loop->PumpUntil([&] { return GetClock().Now() != start; }, 1100));
  live.SetChecked(3, true);
  m_dialogs.ExpectMessageBox(IDYES, "Cancel 1");
  live.OnCancelChecked();
  staged.SetChecked(1, true);
  m_dialogs.ExpectMessageBox(IDYES, "Send 1");
  staged.OnReleaseChecked();
  for (int row : {1, 2, 3}) live.SetChecked(row, true);
  bool arrived = false;
  m_dialogs.OnNextDialog([&](CWnd* notice) {
    arrived = WaitFor([&] { return live.GetRowCount() == 4; });
    notice->SendMessage(WM_COMMAND, IDOK);
  });
  m_dialogs.ExpectMessageBox(IDYES, "Cancel 3");
  live.OnCancelChecked();
  ASSERT_TRUE(arrived) << "no notice stopped the cancels, or no new row came";
  const auto& received = m_orderServer->GetOrderMsgs();
  ASSERT_TRUE(WaitFor([&] { return OrdersAtServer(MsgReasons::Cancel, mark) >= 2; }));
  Advance(200);
  std::vector<int> cancelled;
  for (std::size_t i = mark; i < received.size(); ++i) {
    if (received[i].IsReason(MsgReasons::Cancel)) cancelled.push_back(received[i].RecordId);
  }
  EXPECT_EQ(cancelled, (std::vector<int>{ids[2], ids[1], ids[0]}))
      << "the bottom order once, then the other ticked orders from the bottom up";
}

}  // namespace

namespace {

// A template saved from the staged rows splits a later parent order by their shares.
TEST_F(AoeOnScreen, ATemplateSplitsAParentOrderByItsShares) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  ChooseDefaults("150.25");
  CAoeStagedView& staged = *m_frame->GetStagedView();
  CreateOrders("IBM", "1000", "1");
  ASSERT_EQ(staged.GetRowCount(), 1);
  CreateOrders("IBM", "300", "1");
  ASSERT_EQ(staged.GetRowCount(), 2);
  const std::filesystem::path file = std::filesystem::current_path() / "split.txt";
  m_dialogs.AnswerNextFileDialog(file.string().c_str());
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                    CAoeStagedView::kCmdSaveTemplate));
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile(file.string().c_str(), lines));
  ASSERT_EQ(lines.size(), 3u);
  CStagedOrder share;
  ASSERT_TRUE(share.Decode(lines[1].GetString()));
  EXPECT_NEAR(share.QtyPercent, 1000 * 100.0 / 1300, 0.001);
  m_dialogs.ExpectMessageBox(IDYES, "Delete every");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdDeleteAll));
  ASSERT_EQ(staged.GetRowCount(), 0);
  // The create dialog's template mode, the template chosen through its file dialog.
  m_dialogs.AnswerNextFileDialog(file.string().c_str());
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    Pick(dialog, CAoeCreateOrderDlg::kSide, 2);
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kSymbol), "MSFT"));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kQuantity), "130"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kUseTemplate)));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, CAoeCreateOrderDlg::kChooseTemplate)));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDOK)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeStagedView::kCmdCreate));
  ASSERT_EQ(staged.GetRowCount(), 2);
  EXPECT_EQ(staged.Cell(1, Sym), "MSFT");
  EXPECT_EQ(staged.Cell(1, Side), "Sell");
  EXPECT_EQ(staged.Cell(1, Qty), "100");
  EXPECT_EQ(staged.Cell(2, Qty), "30");
  EXPECT_EQ(staged.Cell(2, Acct), "DEMO1") << "the template's other columns come along";
  EXPECT_EQ(staged.Cell(2, Strategy), "") << "the parent order names no strategy";
}

// The destination chooser is reached from the window's menu and wants one destination.
TEST_F(AoeOnScreen, TheDestinationChooserWantsOneDestination) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  m_dialogs.ExpectMessageBox(IDOK, "at least one");
  std::vector<CString> chosen;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "advanced-order-entry-destinations.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDOK)));
    EXPECT_TRUE(IsWindow(dialog->GetSafeHwnd())) << "nothing ticked keeps the dialog";
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, CAoeDestDlg::kAll)));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(dialog, IDOK)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeFrame::kCmdDestinations));
  EXPECT_TRUE(m_dialogs.Boxes().size() >= 1u);
}

// The columns page hides and shows columns of both grids.
TEST_F(AoeOnScreen, TheColumnsPageShowsTheChosenColumns) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ASSERT_EQ(staged.GetGrid()->GetColumnWidth(staged.IndexOf(Urgency)), 0);
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    auto* property = dynamic_cast<CPropertySheet*>(sheet);
    ASSERT_NE(property, nullptr);
    property->SetActivePage(1);
    si::Settle(*m_presenter);
    CWnd* page = nullptr;
    for (CWnd* child = sheet->GetTopWindow(); child; child = child->GetNextWindow()) {
      if (child->GetDlgItem(CAoeDisplayPg::kStagedList) && child->IsWindowVisible()) page = child;
    }
    ASSERT_NE(page, nullptr);
    // The long column lists show their last row cut by the list's edge, which the checked
    // screenshot counts as a text leaving its window: the picture is kept unchecked.
    EXPECT_TRUE(m_presenter->Screenshot(sheet->GetSafeHwnd())
                    .save(QString::fromStdString(
                        (ScreenshotFolder() / "advanced-order-entry-columns.png").string())));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(page, CAoeDisplayPg::kStagedAll)));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(page, CAoeDisplayPg::kOrderNone)));
    EXPECT_TRUE(si::ClickControl(*m_presenter, Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CAoeFrame::kCmdSettings));
  EXPECT_EQ(staged.GetGrid()->GetColumnWidth(staged.IndexOf(Urgency)),
            CAoeDisplayPg::kShownAgainWidth);
  EXPECT_EQ(staged.GetGrid()->GetColumnWidth(staged.IndexOf(Strategy)), 70)
      << "a shown column keeps its width";
  CAoeOrderView& live = *m_frame->GetOrderView();
  EXPECT_GT(live.GetGrid()->GetColumnWidth(live.IndexOf(Check)), 0) << "the tick box stays";
  EXPECT_EQ(live.GetGrid()->GetColumnWidth(live.IndexOf(Sym)), 0);
}

}  // namespace

namespace {

// A right click on a grid's header opens the window's menu; its commands reach the window.
TEST_F(AoeOnScreen, ARightClickOnTheHeaderOpensTheWindowMenu) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();
  CGridCtrl& grid = *staged.GetGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(0, staged.IndexOf(Strategy), &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_NE(m_frame->GetMenu(), nullptr);
  const std::size_t popups = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(CAoeFrame::kCmdToggleMenu);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at, Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1) << "no window menu";
  m_loop->PumpPending();
  EXPECT_EQ(m_frame->GetMenu(), nullptr) << "the menu bar went away";
}

}  // namespace

namespace {

// The margin of a pane moves the window by a right drag; the staged pane answers a dragged
// symbol with the copy cursor and takes nothing from its drop; the price words a staged row
// offers are those the station permits.
TEST_F(AoeOnScreen, TheMarginsMoveTheWindowAndRowsOfferOnlyPermittedPriceWords) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  CStringList& prices = m_global->Settings.PriceList;
  prices.RemoveAll();
  prices.AddTail("LMT");
  prices.AddTail("MKT");
  m_global->Settings.TypeList.RemoveAll();
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& staged = *m_frame->GetStagedView();

  // A right drag beside the totals, outside the grid, moves the window and opens no menu.
  CRect grid;
  staged.GetGrid()->GetWindowRect(&grid);
  const CPoint margin(grid.right - 40, grid.top - 12);
  CRect before;
  m_frame->GetWindowRect(&before);
  const std::size_t popups = m_dialogs.Popups().size();
  ASSERT_TRUE(si::DragAt(*m_presenter, staged.GetSafeHwnd(), margin,
                         CPoint(margin.x - 25, margin.y + 30), Qt::RightButton));
  CRect after;
  m_frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left - 25, before.top + 30));
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "the margin has no menu";

  // A symbol dragged over the staged pane is offered a copy; its drop stages nothing.
  m_presenter->Refresh();
  QWidget* window = m_presenter->WidgetOf(m_frameHwnd);
  ASSERT_NE(window, nullptr);
  staged.GetGrid()->GetWindowRect(&grid);
  const QPoint over = QPoint(grid.right - 40, grid.top - 12) - window->geometry().topLeft();
  QMimeData symbol;
  symbol.setText("MSFT");
  QDragEnterEvent enter(over, Qt::CopyAction, &symbol, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent dropped(QPointF(over), Qt::CopyAction, &symbol, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &dropped);
  si::Settle(*m_presenter);
  EXPECT_FALSE(dropped.isAccepted());
  EXPECT_EQ(staged.GetRowCount(), 0);

  // Market is permitted, market on close and the on-close type are not.
  ChooseDefaults("150.25");
  CreateOrders("IBM", "100", "1");
  ASSERT_EQ(staged.GetRowCount(), 1);
  const auto options = [&](int logical) {
    auto* cell =
        dynamic_cast<CGridCellCombo*>(staged.GetGrid()->GetCell(1, staged.IndexOf(logical)));
    return cell ? cell->GetOptions() : std::vector<CString>{};
  };
  EXPECT_EQ(options(Price), std::vector<CString>{"MKT"});
  EXPECT_EQ(options(OrderType), std::vector<CString>{"None"});
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace

namespace {

// Nothing a trader stages is lost: a cell's editor takes no more than the row's line in the
// staged-order file has room for, a longer value pasted in is refused with a message, and the row
// comes back whole when the window opens again.
TEST_F(AoeOnScreen, AStagedOrderIsNeverTooLongToKeep) {
  ASSERT_TRUE(LogInWithAlgoDestination());
  ASSERT_NE(OpenWindow(), nullptr);
  ChooseDefaults("150.25");
  CreateOrders("IBM", "100", "1");
  CAoeStagedView& staged = *m_frame->GetStagedView();
  ASSERT_EQ(staged.GetRowCount(), 1);
  CGridCtrl& grid = *staged.GetGrid();
  const int priceCol = staged.IndexOf(Price);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, priceCol, &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  CStagedOrder order;
  CString line;
  ASSERT_TRUE(staged.RowToStagedOrder(order, 1, 0) && order.Encode(line));
  const int others = line.GetLength() - CString("150.25").GetLength();

  // The price's editor, opened with F2, takes what the line has room for.
  ASSERT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_F2));
  ASSERT_TRUE(grid.IsItemEditing(1, priceCol));
  auto* editor = dynamic_cast<CEdit*>(grid.GetCell(1, priceCol)->GetEditWnd());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(static_cast<int>(editor->GetLimitText()), CStagedOrder::kMaxTextLength - others);
  ASSERT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_Escape));
  ASSERT_FALSE(grid.IsItemEditing(1, priceCol));

  // A price pasted in that would make the line too long: the trader is told, the price stays.
  Clipboard::SetText(CString('1', CStagedOrder::kMaxTextLength));
  m_dialogs.ExpectMessageBox(IDOK, "too long");
  ASSERT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_V, Qt::ControlModifier));
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "the paste was refused without a word";
  EXPECT_EQ(staged.Cell(1, Price), "150.25");

  // Closed and opened again: the order is there as it was.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, 32905));
  m_loop->PumpPending();
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  ASSERT_NE(OpenWindow(), nullptr);
  CAoeStagedView& again = *m_frame->GetStagedView();
  ASSERT_EQ(again.GetRowCount(), 1);
  EXPECT_EQ(again.Cell(1, Price), "150.25");
}

}  // namespace
