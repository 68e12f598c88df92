// The ladder as a trader works it on screen against the test servers: opened from the main
// window's menu, a futures contract typed in, the book filling the rows; a click on a bid row
// sends a buy limit there, its acknowledgement shows beside the row, a drag moves it, a click
// cancels it.

#include <QTest>
#include <functional>
#include <map>

#include "guilib/DragAndDropInfo.h"
#include "guilib/OrderCombos.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RegEntry.h"
#include "manager/core/cache/RegTable.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/ladder/DomeDialogs.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeSettingsDlg.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/settings/FoePg.h"
#include "manager/trading/settings/PriceTypesPg.h"
#include "manager/trading/settings/VurDestPg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/windows/NumpadDlg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "tools/QuoteServer.h"
#include "utility/MsgEnums.h"

namespace {

namespace si = screen_input;

constexpr UINT kCmdOpenLadder = 32929;
constexpr UINT kCmdOpenPositions = 32823;
constexpr UINT kCmdOrderTarget = 32931;
// The station's rights: the ladder (features) and changes of working orders (features 4).
constexpr int kLadderRight = 1 << 12;
constexpr int kChangeRight = 0x40000000;
// The station shows books as a price ladder (features 4); without it, as two depth lists.
constexpr int kLadderDisplay = 0x01000000;

class DomeOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // Logged in to servers that trade futures, the contract list in, the ladder opened from the
  // main window's menu with the contract typed in and its book shown.
  CDomeView* OpenLadder() {
    if (!LogIn()) return nullptr;
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenLadder)) {
      ADD_FAILURE() << "no menu of the main window opens the ladder";
      return nullptr;
    }
    m_frame = dynamic_cast<CDomeFrame*>(m_global->FindFrameOfKind(CDomeFrame::kKind));
    if (!m_frame) {
      ADD_FAILURE() << "the command opened no ladder";
      return nullptr;
    }
    CDomeView* view = ShowLadder();
    EXPECT_TRUE(si::TypeInto(*m_presenter, Field(*view, CDomeView::kSymbolId), kContract));
    EXPECT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
    EXPECT_TRUE(AwaitBook(*view)) << "the book never filled the rows";
    return view;
  }

  // The ladder (m_frame) on screen beside the main window.
  CDomeView* ShowLadder() {
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 920, 0, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return m_frame->GetView();
  }

  bool AwaitBook(CDomeView& view) {
    EXPECT_EQ(view.IsListMode(), m_depthLists);
    const bool filled = WaitFor([&] {
      if (m_depthLists) return !view.Depth().Entries(false).empty();
      const SDomeLevel* best = view.Model().BestLevel(true);
      return best && view.Model().GetBestBidRow() >= 1 && view.Model().GetRowCount() > 10;
    });
    Tick();
    return filled;
  }

  // Logged in to servers that trade futures, the contract list in and the main window shown.
  bool LogIn() {
    UseQuoteServer().ServeFutures(true);
    COrderServer& orders = UseOrderServer();
    COrderServer::SBook book = COrderServer::DemoBook();
    COrderServer::AddDemoFutures(book);
    if (m_secondRoute) {
      CPropDestItem futures = book.destinations.back();
      futures.Dest = futures.RealDest = "ICE";
      futures.Description = "ICE (demo)";
      book.destinations.push_back(futures);
    }
    if (m_heldContracts != 0) {
      CPositionItem held;
      held.Acct = "DEMOF";
      held.Sym = kContract;
      held.Instrument = 'F';
      held.OpeningPosition = held.DayOpeningPos = m_heldContracts;
      // The list is paged by record id: after the demo book's own.
      held.RecordId = 900;
      book.positions.push_back(held);
    }
    orders.SetBook(book);
    orders.SetStationFeatures(kLadderRight);
    orders.SetStationFeatures4(kChangeRight | (m_depthLists ? 0 : kLadderDisplay));
    // Orders rest where the trader put them.
    orders.SetFillAtOnce(m_fillAtOnce);
    // The station's own defaults: the order bar takes its defaults again after a send, and an
    // order is for one contract unless the trader says otherwise.
    m_global->Settings.Foe.AfterAction = 3;
    m_global->Settings.Foe.DefQty = 1;
    // The order types and times in force a first run offers.
    m_global->Settings.LoadPriceTypes();
    GiveCredentials();
    m_main = MakeMainWindow(CRect(0, 0, 900, 260));
    if (!m_main) return false;
    m_main->StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); }));
    EXPECT_TRUE(WaitFor([&] { return m_global->IsFuturesSymbol(kContract, true); }))
        << "the futures list never came";
    m_main->ShowWindow(SW_SHOW);
    return true;
  }

  // The position summary opened from the main window's menu, the futures account's row of the
  // contract right-clicked and `command` chosen from the row's menu.
  bool ChooseFromThePositionRow(UINT command) {
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenPositions)) {
      return false;
    }
    auto* summary = dynamic_cast<CPositionSummaryFrame*>(
        m_global->FindFrameOfKind(CPositionSummaryFrame::kKind));
    if (!summary) return false;
    summary->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 300, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER);
    summary->ShowWindow(SW_SHOW);
    CPositionSummaryView& positions = *summary->GetView();
    const CString key = CString(kContract) + "-DEMOF-F";
    if (!WaitFor([&] {
          Advance(250);
          const CPosRow* row = positions.FindRow(key);
          return row && row->Index >= 0;
        })) {
      return false;
    }
    CListCtrl& list = positions.GetListCtrl();
    CRect cell;
    list.GetSubItemRect(positions.FindRow(key)->Index, 1, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    list.ClientToScreen(&at);
    if (!si::ClickAt(*m_presenter, summary->GetSafeHwnd(), at)) return false;
    m_dialogs.ChoosePopupCommand(command);
    return si::ClickAt(*m_presenter, summary->GetSafeHwnd(), at, Qt::RightButton);
  }

  // A second ladder opened from the main window's menu, as it starts from the saved defaults.
  CDomeFrame* OpenAnotherLadder() {
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenLadder)) {
      return nullptr;
    }
    for (CBaseFrame* frame : m_global->GetFrameList()) {
      if (frame != m_frame && frame->GetKind() == CDomeFrame::kKind) {
        return dynamic_cast<CDomeFrame*>(frame);
      }
    }
    return nullptr;
  }

  // The frame's 250 ms tick, as the main window's timer gives it.
  void Tick() {
    Advance(300);
    si::Settle(*m_presenter);
  }

  static HWND Field(CDomeView& view, UINT id) {
    CWnd* field = view.GetDlgItem(id);
    return field ? field->GetSafeHwnd() : nullptr;
  }

  // The screen point in the middle of a ladder cell.
  static CPoint CellPoint(CDomeView& view, int row, int kind) {
    CRect cell;
    view.Grid().GetCellRect(row, view.ColumnOfKind(kind), &cell);
    CPoint middle = cell.CenterPoint();
    view.Grid().ClientToScreen(&middle);
    return middle;
  }

  std::vector<COrderMsg> OrdersWith(MsgReasons reason) const {
    std::vector<COrderMsg> found;
    for (const COrderMsg& order : m_orderServer->GetOrderMsgs()) {
      if (order.IsReason(reason)) found.push_back(order);
    }
    return found;
  }

  static constexpr const char* kContract = CQuoteServer::kFuturesSymbol;
  // The futures account's position in the contract when the servers start.
  int m_heldContracts = 0;
  // The station shows the book as depth lists.
  bool m_depthLists = false;
  // The order server fills every order as it comes.
  bool m_fillAtOnce = false;
  // A second futures destination besides the first, CME.
  bool m_secondRoute = false;
  CDomeFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(DomeOnScreen, ATraderBuysOnABidRowMovesTheOrderAndCancelsIt) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  EXPECT_EQ(model.GetDecimals(), 2);
  EXPECT_DOUBLE_EQ(model.GetTick(), 0.25);
  // The rows are a tick apart, the book's five levels a side on theirs.
  EXPECT_EQ(model.PriceOfRow(1) - model.PriceOfRow(2), 25);
  EXPECT_GE(model.GetBestBidRow(), 1);
  EXPECT_EQ(model.GetBestAskRow(), model.GetBestBidRow() - 1);
  const int bidRow = model.GetBestBidRow() + 2;
  ASSERT_NE(model.LevelAtRow(true, bidRow), nullptr);
  CString size;
  size.Format("%d", model.LevelAtRow(true, bidRow)->size);
  EXPECT_EQ(view->LookAt(bidRow, view->ColumnOfKind(dome_kind::kBid)).text, size);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-book.png");

  // A pushed depth level shows at the next tick.
  const SDomeLevel before = *model.BestLevel(true);
  m_quoteServer->PushDepthLevel(kContract);
  EXPECT_TRUE(WaitFor([&] { return model.BestLevel(true)->size != before.size; }));

  // A click on a bid row buys one at its price.
  const std::size_t boxes = m_dialogs.Boxes().size();
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }))
      << (m_dialogs.Boxes().size() > boxes ? m_dialogs.Boxes().back().text : CString("no box"));
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes) << "the order went without a question";
  const COrderMsg bought = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(bought.Sym, kContract);
  EXPECT_EQ(bought.Instrument, 'F');
  EXPECT_EQ(bought.Qty, 1);
  EXPECT_EQ(bought.Dest, "CME");
  EXPECT_EQ(bought.Acct, "DEMOF");
  EXPECT_EQ(model.Scale(bought.LmtPrice), model.PriceOfRow(bidRow));
  // The acknowledged order shows beside its row.
  ASSERT_TRUE(WaitFor([&] { return model.OrderAtRow(bidRow) != nullptr; }));
  Tick();
  const int mineCol = view->ColumnOfKind(dome_kind::kMine);
  EXPECT_EQ(view->LookAt(bidRow, mineCol).text, "1");
  EXPECT_EQ(view->LookAt(bidRow, mineCol).fore, RGB(0, 0, 255));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-own-order.png");

  // Dragged one row down, it is replaced a tick lower.
  const int lowerRow = bidRow + 1;
  ASSERT_TRUE(si::DragAt(*m_presenter, view->Grid().GetSafeHwnd(),
                         CellPoint(*view, bidRow, dome_kind::kMine),
                         CellPoint(*view, lowerRow, dome_kind::kMine)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Replace).size() == 1; }));
  const COrderMsg moved = OrdersWith(MsgReasons::Replace).front();
  EXPECT_EQ(moved.Side, 'B');
  EXPECT_EQ(model.Scale(moved.LmtPrice), model.PriceOfRow(lowerRow));
  EXPECT_EQ(moved.OldQty, 1);
  ASSERT_TRUE(WaitFor([&] { return model.OrderAtRow(lowerRow) != nullptr; }));
  EXPECT_EQ(model.OrderAtRow(bidRow), nullptr);

  // A click on it cancels it, once the trader says yes (a second later: one request a second
  // goes for an order).
  Advance(1100);
  m_global->Settings.Foe.MineCxl = true;
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_dialogs.ExpectMessageBox(IDYES);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, lowerRow, dome_kind::kMine)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Cancel).size() == 1; }))
      << m_dialogs.Boxes().size() << " boxes";
  EXPECT_EQ(OrdersWith(MsgReasons::Cancel).front().RecordId, moved.RecordId);
  EXPECT_TRUE(WaitFor([&] { return model.OrderAtRow(lowerRow) == nullptr; }));
}

TEST_F(DomeOnScreen, EscEndsAPressOnTheLadderWithoutAnOrder) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The station's default: the cursor tells what a click will do.
  m_global->Settings.Foe.CursorClick = true;
  CDomeModel& model = view->Model();
  const int bidRow = model.GetBestBidRow() + 2;
  const HWND grid = view->Grid().GetSafeHwnd();
  const CPoint bid = CellPoint(*view, bidRow, dome_kind::kBid);
  const auto escape = [&] { EXPECT_TRUE(si::PressKey(*m_presenter, grid, Qt::Key_Escape)); };
  // Pressed on a bid row, Esc, released there: nothing is sent; the click itself buys.
  ASSERT_TRUE(si::DragHolding(*m_presenter, grid, bid, bid, Qt::NoModifier, escape));
  EXPECT_FALSE(WaitFor([&] { return !OrdersWith(MsgReasons::Create).empty(); }, 1500));
  Advance(1000);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid, bid));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return model.OrderAtRow(bidRow) != nullptr; }));
  Tick();
  // The order dragged a row down and Esc before letting go: it stays where it was.
  Advance(1100);
  ASSERT_TRUE(si::DragHolding(*m_presenter, grid, CellPoint(*view, bidRow, dome_kind::kMine),
                              CellPoint(*view, bidRow + 1, dome_kind::kMine), Qt::NoModifier,
                              escape));
  EXPECT_FALSE(WaitFor([&] { return !OrdersWith(MsgReasons::Replace).empty(); }, 1500));
  EXPECT_NE(model.OrderAtRow(bidRow), nullptr);
  EXPECT_TRUE(m_frame && IsWindow(m_frameHwnd)) << "Esc closes nothing";
}

TEST_F(DomeOnScreen, TheConfirmationSendsTheOtherSideWhenAsked) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_global->Settings.Foe.DomeConfirm = true;
  const int askRow = view->Model().GetBestAskRow() - 1;
  // The trader picks a quantity of five first.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQtyChoiceIds[4])));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "5");
  // A click on an ask row sells; the trader turns it into a buy in the confirmation.
  COLORREF shown = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* confirm = dynamic_cast<CDomeConfirmDlg*>(dialog);
    ASSERT_NE(confirm, nullptr);
    shown = confirm->GetSideColour();
    CString summary;
    confirm->GetDlgItemText(CDomeConfirmDlg::kSummary, summary);
    EXPECT_GE(summary.Find(" 5 ESZ6 "), 0) << summary;
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "ladder-confirm.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CDomeConfirmDlg::kReverse)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, askRow, dome_kind::kAsk)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  EXPECT_EQ(shown, RGB(255, 0, 0)) << "a sell is shown in red";
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Side, 'B');
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Qty, 5);
  EXPECT_EQ(view->Model().Scale(OrdersWith(MsgReasons::Create).front().LmtPrice),
            view->Model().PriceOfRow(askRow));
}

TEST_F(DomeOnScreen, ALadderClosedDuringItsConfirmationSendsNothing) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_global->Settings.Foe.DomeConfirm = true;
  const int bidRow = view->Model().GetBestBidRow() + 1;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The ladder goes away under the open question (a layout closing its windows).
    const HWND confirm = dialog->GetSafeHwnd();
    m_frame->DestroyWindow();
    m_frame = nullptr;
    // The question goes with its window, or the trader still answers it.
    if (IsWindow(confirm)) {
      EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(confirm, CDomeConfirmDlg::kSend)));
    }
  });
  const HWND grid = view->Grid().GetSafeHwnd();
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid, CellPoint(*view, bidRow, dome_kind::kBid)));
  Advance(500);
  si::Settle(*m_presenter);
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty());
  EXPECT_EQ(m_global->FindFrameOfKind(CDomeFrame::kKind), nullptr);
}

TEST_F(DomeOnScreen, ACloseOrderFromThePositionSummaryOpensALadderForThatOrder) {
  m_heldContracts = -3;
  ASSERT_TRUE(LogIn());
  // Close Position on the futures account's row of its short three contracts.
  ASSERT_TRUE(ChooseFromThePositionRow(CPositionSummaryView::kCmdCloseWindow));
  m_frame = dynamic_cast<CDomeFrame*>(m_global->FindFrameOfKind(CDomeFrame::kKind));
  ASSERT_NE(m_frame, nullptr) << "the command opened no ladder";
  CDomeView& view = *ShowLadder();
  ASSERT_TRUE(AwaitBook(view));
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_EQ(view.GetFieldText(CDomeView::kQuantityId), "3");
  EXPECT_EQ(view.GetAccount(), "DEMOF");
  // It buys them back: Sell is off and Buy has the focus.
  EXPECT_TRUE(::IsWindowEnabled(Field(view, CDomeView::kBuyId)));
  EXPECT_FALSE(::IsWindowEnabled(Field(view, CDomeView::kSellId)));
  EXPECT_EQ(::GetFocus(), Field(view, CDomeView::kBuyId));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-closing-order.png");

  // A click that would sell is refused; a click on a bid row buys the three back.
  const CDomeModel& model = view.Model();
  const HWND grid = view.Grid().GetSafeHwnd();
  m_dialogs.ExpectMessageBox(IDOK, "opened for a buy order");
  ASSERT_TRUE(
      si::ClickAt(*m_presenter, grid, CellPoint(view, model.GetBestAskRow(), dome_kind::kAsk)));
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty());
  EXPECT_TRUE(IsWindow(m_frameHwnd));
  ASSERT_TRUE(
      si::ClickAt(*m_presenter, grid, CellPoint(view, model.GetBestBidRow(), dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  const COrderMsg bought = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(bought.Sym, kContract);
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(bought.Qty, 3);
  EXPECT_EQ(bought.Acct, "DEMOF");
  // Its one order sent, the ladder closes.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  m_frame = nullptr;
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(DomeOnScreen, AsTheOrderTargetTheLadderLoadsTheContractSentToTheOrderWindow) {
  m_heldContracts = 2;
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // A stock typed in leaves the ladder empty, and the status line says why.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  EXPECT_EQ(m_frame->GetSymbol(), "");
  EXPECT_EQ(m_frame->GetStatusText(),
            "IBM is not a futures contract: the ladder shows futures contracts only.");
  // The ladder's menu makes it the order target; the position summary's row sends the contract.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, kCmdOrderTarget));
  EXPECT_TRUE(m_frame->IsOrderTarget());
  ASSERT_TRUE(ChooseFromThePositionRow(CPositionSummaryView::kCmdSendToOrderWindow));
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetSymbol() == kContract; }));
  EXPECT_EQ(view->GetSymbolText(), kContract);
  EXPECT_EQ(m_frame->GetStatusText(), "");
  EXPECT_TRUE(AwaitBook(*view));
}

TEST_F(DomeOnScreen, TheSettingsSheetsChangesReachAnOpenLadder) {
  m_secondRoute = true;
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The trader has the sheet offer its new order defaults to the open windows.
  m_global->Settings.VurGeneral.Propagate = true;
  auto& routes = *static_cast<CComboBox*>(view->GetDlgItem(CDomeView::kDestId));
  auto& tifs = *static_cast<CComboBox*>(view->GetDlgItem(CDomeView::kTifId));
  ASSERT_GE(routes.FindStringExact(-1, "CME"), 0);
  ASSERT_GE(tifs.FindStringExact(-1, "GTC"), 0);
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "1");
  const auto clickAt = [&](HWND h, const CRect& place) {
    const CPoint origin = WindowManager::Get().ClientOrigin(h);
    return si::ClickAt(*m_presenter, h,
                       CPoint(origin.x + place.CenterPoint().x, origin.y + place.CenterPoint().y));
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    // A ladder quantity of 25.
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Price Ladder"));
    auto* qty = dynamic_cast<CQtyCombo*>(sheet.m_ladderPage.GetDlgItem(CFoePg::kDefQty));
    ASSERT_NE(qty, nullptr);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, qty->GetEdit().GetSafeHwnd(), "25"));
    // CME turned off.
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Destinations"));
    CGridCtrl& grid = *sheet.m_destPage.Grid();
    int cme = -1;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
      if (grid.GetItemText(row, 1) == "CME") cme = row;
    }
    ASSERT_GT(cme, 0);
    CRect box;
    ASSERT_TRUE(grid.GetCellRect(cme, 0, &box));
    EXPECT_TRUE(clickAt(grid.GetSafeHwnd(), box));
    // Good-till-cancel no longer offered.
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Price Types"));
    auto& offered =
        *static_cast<CCheckListBox*>(sheet.m_priceTypesPage.GetDlgItem(CPriceTypesPg::kTifs));
    const int gtc = offered.FindStringExact(-1, "GTC");
    ASSERT_GE(gtc, 0);
    CRect item;
    offered.GetItemRect(gtc, &item);
    EXPECT_TRUE(
        clickAt(offered.GetSafeHwnd(), CRect(item.left, item.top, item.left + 8, item.bottom)));
    EXPECT_EQ(offered.GetCheck(gtc), 0);
    m_dialogs.ExpectMessageBox(IDYES, "order windows that are open");
    EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(sheet.GetSafeHwnd(), IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "25");
  EXPECT_LT(routes.FindStringExact(-1, "CME"), 0);
  EXPECT_EQ(view->GetFieldText(CDomeView::kDestId), "ICE");
  EXPECT_LT(tifs.FindStringExact(-1, "GTC"), 0);
  EXPECT_GE(tifs.FindStringExact(-1, "DAY"), 0);
  // The contract is asked for again and its book comes back under the new settings.
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_TRUE(AwaitBook(*view));

  // A click on a bid row buys 25 on the route left.
  const int bidRow = view->Model().GetBestBidRow() + 1;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Qty, 25);
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Dest, "ICE");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(DomeOnScreen, TheChangeDialogRaisesAWorkingOrdersQuantity) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  const int bidRow = model.GetBestBidRow() + 1;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return model.OrderAtRow(bidRow) != nullptr; }));
  Tick();
  // Without "MineCxl" a click on the order only picks it; the menu changes it.
  m_global->Settings.Foe.MineCxl = false;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kMine)));
  ASSERT_TRUE(OrdersWith(MsgReasons::Cancel).empty());
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto field = [&](int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "ladder-change.png");
    // A limit order: its type may change, a limit price belongs to stop limits only.
    EXPECT_TRUE(::IsWindowEnabled(field(CDomeChangeDlg::kType)));
    EXPECT_FALSE(::IsWindowEnabled(field(CDomeChangeDlg::kLimit)));
    // Sent unchanged, it stays open and says so.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(3979));
    EXPECT_TRUE(si::ClickControl(*m_presenter, field(CDomeChangeDlg::kSend)));
    // Below what is filled already is refused too: nothing is, so 0 is the only such quantity.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, field(CDomeChangeDlg::kQuantity), "3"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, field(CDomeChangeDlg::kSend)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdChangeOrders));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Replace).size() == 1; }));
  const COrderMsg raised = OrdersWith(MsgReasons::Replace).front();
  // (The order checks send a replace with its one reason: the quantity-increase mark the ladder
  // adds serves their position rules.)
  EXPECT_EQ(raised.Qty, 3);
  EXPECT_EQ(raised.OldQty, 1);
  EXPECT_EQ(raised.LvsQty, 3);
  EXPECT_EQ(model.Scale(raised.LmtPrice), model.PriceOfRow(bidRow)) << "the price stays";
  EXPECT_TRUE(
      WaitFor([&] { return model.OrderAtRow(bidRow) && model.OrderAtRow(bidRow)->leaves == 3; }));
}

TEST_F(DomeOnScreen, ASavedLadderComesBackWithItsContract) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // Saved as a layout saves its windows, then closed.
  m_frame->SaveInstance(1);
  EXPECT_EQ(m_frame->GetSection(), "Dome-1");
  m_frame->DestroyWindow();
  m_frame = nullptr;
  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(CDomeFrame::kKind));
  m_frame = dynamic_cast<CDomeFrame*>(m_global->FindFrameOfKind(CDomeFrame::kKind));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  EXPECT_EQ(m_frame->GetSection(), "Dome-1");
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetView()->Model().BestLevel(false) != nullptr; }));
}

TEST_F(DomeOnScreen, AnotherSymbolLeavesNoSubscriptionOfTheOldOne) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const CRegTable& table = m_global->Cache.RegTable;
  // What the ladder holds of the contract, as "key type".
  auto held = [&] {
    CString found;
    if (const auto* dests = table.GetFrameDests(m_frame)) {
      for (const CRegEntry* entry : *dests) {
        if (entry->Key.Find(kContract) != 0) continue;
        CString one;
        one.Format("%s %d; ", entry->Key.GetString(), entry->MsgType);
        found += one;
      }
    }
    return found;
  };
  ASSERT_TRUE(table.IsKeyRegistered(CString(kContract) + "@2"));
  // A refresh asks again without giving anything up.
  m_frame->RefreshView();
  ASSERT_TRUE(WaitFor([&] { return view->Model().BestLevel(true) != nullptr; }));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  // Late answers to the refresh come after the switch: what they registered is taken back too.
  EXPECT_TRUE(WaitFor([&] { return held().IsEmpty(); })) << held();
  Advance(500);
  si::Settle(*m_presenter);
  EXPECT_EQ(held(), "");
  EXPECT_FALSE(table.IsKeyRegistered(CString(kContract) + "@2"));
  EXPECT_FALSE(table.IsKeyRegistered(CString(kContract) + "@*"));
  EXPECT_EQ(m_frame->GetSymbol(), "") << "a stock is not the ladder's";
}

TEST_F(DomeOnScreen, TheLadderKeepsItsSettingsInItsSection) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CRect place;
  m_frame->GetWindowRect(&place);
  EXPECT_EQ(place.Width(), 366);
  EXPECT_EQ(place.Height(), 540);
  // The trader picks the third quantity and links the window.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQtyChoiceIds[2])));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "20");
  m_frame->SetLinkGroup(3);
  const CString file = m_global->GetLayoutFileName();
  const CSettingsSection defaults(file, "Dome-0");
  defaults.RemoveAll();

  // Saved as the second ladder: its own section, nothing for new ladders.
  m_frame->SaveInstance(2);
  const CSettingsSection second(file, "Dome-2");
  EXPECT_EQ(second.Text("QtyButtons"), "100,50,20,10,5,2,1");
  EXPECT_EQ(second.Int("LinkGroup", 0), 3);
  EXPECT_EQ(second.Text("Symbol"), kContract);
  EXPECT_EQ(second.Text("ControlBars"), "1,1,0,1");
  EXPECT_FALSE(defaults.Has("QtyButtons"));

  // Saved as the first: new ladders start from it, without its window keys.
  m_frame->SaveInstance(1);
  EXPECT_EQ(defaults.Text("QtyButtons"), "100,50,20,10,5,2,1");
  for (const char* key : {"DefQty", "LinkGroup", "FocusWnd", "Tabstop", "Topmost", "HkButtons"}) {
    EXPECT_FALSE(defaults.Has(key)) << key;
  }
  EXPECT_TRUE(CSettingsSection(file, "Dome-1").Has("HkButtons"));

  // A ladder opened now picks the same quantity.
  CDomeFrame* next = OpenAnotherLadder();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetView()->GetFieldText(CDomeView::kQuantityId), "20");
  EXPECT_EQ(next->GetLinkGroup(), 0) << "the link group is the window's own";
  next->DestroyWindow();
}

TEST_F(DomeOnScreen, AHeaderDraggedMovesItsColumnAndNewLaddersKeepTheOrder) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const auto kinds = [](CDomeView& ladder) {
    std::vector<int> order;
    for (int col = 0; col < ladder.Grid().GetColumnCount(); ++col) {
      for (int kind = 0; kind < dome_kind::kCount; ++kind) {
        if (ladder.ColumnOfKind(kind) == col) order.push_back(kind);
      }
    }
    return order;
  };
  ASSERT_EQ(kinds(*view), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  const int priceWidth = view->Grid().GetColumnWidth(view->ColumnOfKind(dome_kind::kPrice));
  // With the headings shown, the price heading dragged onto the left half of the first one.
  if (!view->GetSettings().showHeader) {
    ASSERT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleHeader));
  }
  {
    // No heading is cut by its column: the grid draws it inside a margin each side.
    CClientDC dc(&view->Grid());
    CGridDefaultCell* headings = view->Grid().GetDefaultCell(TRUE, FALSE);
    CFont* old = dc.SelectObject(headings->GetFontObject());
    const int margins = 2 * static_cast<int>(headings->GetMargin());
    for (int col = 0; col < view->Grid().GetColumnCount(); ++col) {
      const CString heading = view->Grid().GetItemText(0, col);
      EXPECT_GE(view->Grid().GetColumnWidth(col), dc.GetTextExtent(heading).cx + margins)
          << heading.Str();
    }
    dc.SelectObject(old);
  }
  CRect price;
  CRect first;
  view->Grid().GetCellRect(0, view->ColumnOfKind(dome_kind::kPrice), &price);
  view->Grid().GetCellRect(0, 0, &first);
  CPoint from = price.CenterPoint();
  CPoint to(first.left + first.Width() / 4, first.CenterPoint().y);
  view->Grid().ClientToScreen(&from);
  view->Grid().ClientToScreen(&to);
  ASSERT_TRUE(si::DragAt(*m_presenter, view->Grid().GetSafeHwnd(), from, to));
  EXPECT_EQ(kinds(*view), (std::vector<int>{2, 0, 1, 3, 4, 5, 6}));
  EXPECT_EQ(view->Grid().GetColumnWidth(0), priceWidth) << "the column keeps its width";
  // The rows still show the book under their headings.
  const int bidRow = view->Model().GetBestBidRow();
  EXPECT_EQ(view->LookAt(bidRow, 0).text,
            view->Model().FormatPrice(view->Model().Unscale(view->Model().PriceOfRow(bidRow))));
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty()) << "a heading is no row to trade";
  // Headings hidden again: the rows fill the grid whole, the order stays.
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleHeader));
  EXPECT_EQ(kinds(*view), (std::vector<int>{2, 0, 1, 3, 4, 5, 6}));
  Tick();
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-moved-column.png");

  // Kept as the defaults, a ladder opened now has the same order.
  m_frame->SaveInstance(1);
  CDomeFrame* next = OpenAnotherLadder();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(kinds(*next->GetView()), (std::vector<int>{2, 0, 1, 3, 4, 5, 6}));
  next->DestroyWindow();
}

TEST_F(DomeOnScreen, AContractIsPickedFromTheTree) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  ComboTree& tree = view->SymbolTree();
  // The typed contract shows where it sits among the contracts.
  const CString path = view->GetTreePath(kContract);
  ASSERT_EQ(path.Left(32), "US|Index|E-mini S&P 500 [ES]|Dec");
  EXPECT_EQ(path.Right(6), "[ESZ6]");
  EXPECT_EQ(tree.GetWindowText(), "US - Index - E-mini S&&P 500 [ES] - " + path.Mid(29));

  // Another symbol; then the contract is picked from the tree.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  ASSERT_EQ(m_frame->GetSymbol(), "");
  CRect button;
  tree.GetDropDownButton().GetWindowRect(&button);
  ASSERT_TRUE(
      si::ClickAt(*m_presenter, tree.GetDropDownButton().GetSafeHwnd(), button.CenterPoint()));
  ASSERT_TRUE(tree.GetDroppedState());
  // Down through the market, the category and the family to the contract, by the keys.
  const HWND list = tree.GetTree().GetSafeHwnd();
  for (Qt::Key key :
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) {
    ASSERT_TRUE(si::PressKey(*m_presenter, list, key));
  }
  ASSERT_EQ(tree.GetCurSel(), tree.FindString(path));
  CheckedScreenshot(*m_presenter, list, ScreenshotFolder() / "ladder-tree.png");
  ASSERT_TRUE(si::PressKey(*m_presenter, list, Qt::Key_Return));
  EXPECT_FALSE(tree.GetDroppedState());
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_EQ(view->GetSymbolText(), kContract);
  EXPECT_EQ(view->GetSettings().treePath, path);
  EXPECT_TRUE(WaitFor([&] { return view->Model().BestLevel(true) != nullptr; }));
}

TEST_F(DomeOnScreen, ThePositionBarShowsTheContractInTheAccountShown) {
  m_heldContracts = -5;
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(WaitFor([&] { return view->GetFieldText(CDomeView::kPositionId) == "(5)"; }))
      << view->GetFieldText(CDomeView::kPositionId);
  EXPECT_EQ(view->GetFieldText(CDomeView::kSoldId), "0");
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-position.png");
  // Another symbol: nothing held.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  EXPECT_EQ(view->GetFieldText(CDomeView::kPositionId), "0");
}

TEST_F(DomeOnScreen, TheStatusBarShowsTheContractsOrderLines) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(m_frame->IsStatusBarShown());
  const int bidRow = view->Model().GetBestBidRow() + 1;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetStatusText().Find(kContract) >= 0; }))
      << m_frame->GetStatusText();
  EXPECT_EQ(m_frame->GetStatusColour(), GetSysColor(COLOR_WINDOWTEXT));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-status.png");
  // The View menu hides it.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, 32932));
  EXPECT_FALSE(m_frame->IsStatusBarShown());
}

TEST_F(DomeOnScreen, TheCursorOverTheLadderTellsWhatAClickWillDo) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_global->Settings.Foe.CursorClick = true;
  m_global->Settings.Foe.MineCxl = true;
  const int row = view->Model().GetBestBidRow();
  auto cursorOver = [&](int kind) {
    const CPoint screen = CellPoint(*view, row, kind);
    QWidget* grid = si::WidgetFor(*m_presenter, view->Grid().GetSafeHwnd());
    if (!grid) return 0u;
    QTest::mouseMove(grid, grid->mapFromGlobal(QPoint(screen.x, screen.y)));
    si::Settle(*m_presenter);
    bool standard = false;
    UINT id = 0;
    if (!DescribeCursor(GetCursor(), &standard, &id)) return 0u;
    return standard ? 0u : id;
  };
  EXPECT_EQ(cursorOver(dome_kind::kBid), 114u);
  EXPECT_EQ(cursorOver(dome_kind::kAsk), 322u);
  EXPECT_EQ(cursorOver(dome_kind::kMine), 320u);
  // Clicks the other way round: the bid side sells.
  m_global->Settings.Foe.LeftClick = 1;
  EXPECT_EQ(cursorOver(dome_kind::kCumBid), 322u);
}

TEST_F(DomeOnScreen, ALetterTypedIntoTheQuantityStartsASymbol) {
  m_global->Settings.Misc.AlphaSym = true;
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const HWND quantity = Field(*view, CDomeView::kQuantityId);
  const HWND price = Field(*view, CDomeView::kPriceId);
  const HWND symbol = Field(*view, CDomeView::kSymbolId);
  const auto typeOn = [&](HWND field, const char* keys) {
    QTest::keyClicks(si::WidgetFor(*m_presenter, field), keys);
    si::Settle(*m_presenter);
  };
  // A digit stays where it is typed.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, quantity, "2"));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "2");
  EXPECT_EQ(view->GetSymbolText(), kContract);

  // A letter becomes, upper case, the whole symbol; Enter goes back to the quantity, whose
  // text is selected, and the typed symbol loads (a stock: the ladder shows none). The trader
  // keeps the order bar across symbols.
  m_global->Settings.Foe.SymAcctChg = 1;
  typeOn(quantity, "i");
  EXPECT_EQ(view->GetSymbolText(), "I");
  ASSERT_EQ(::GetFocus(), symbol);
  typeOn(symbol, "BM");
  EXPECT_EQ(view->GetSymbolText(), "IBM");
  ASSERT_TRUE(si::PressKey(*m_presenter, symbol, Qt::Key_Return));
  EXPECT_EQ(::GetFocus(), quantity);
  DWORD from = 0;
  DWORD to = 0;
  ::SendMessage(quantity, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 1u);
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "2");
  EXPECT_TRUE(m_frame->GetSymbol().IsEmpty());

  // The same from the price field brings the contract back, this time with the bar's defaults.
  m_global->Settings.Foe.SymAcctChg = 0;
  ASSERT_TRUE(si::ClickControl(*m_presenter, price));
  typeOn(price, "e");
  EXPECT_EQ(::GetFocus(), symbol);
  typeOn(symbol, "SZ6");
  ASSERT_TRUE(si::PressKey(*m_presenter, symbol, Qt::Key_Return));
  EXPECT_EQ(::GetFocus(), price);
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "1");
  EXPECT_TRUE(WaitFor([&] { return view->Model().BestLevel(true) != nullptr; }));

  // Without the preference a letter is the field's own business.
  m_global->Settings.Misc.AlphaSym = false;
  ASSERT_TRUE(si::ClickControl(*m_presenter, quantity));
  typeOn(quantity, "x");
  EXPECT_EQ(view->GetSymbolText(), kContract);
  EXPECT_EQ(::GetFocus(), quantity);
}

TEST_F(DomeOnScreen, TheTradeMenuOfARowSendsAtItsPrice) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  const int bidRow = model.GetBestBidRow() + 1;
  const int askRow = model.GetBestAskRow() - 1;
  // On a bid the menu's lower half buys; on an ask the same items sell, and a stop is a stop.
  m_dialogs.ChoosePopupCommand(32943);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  const COrderMsg bought = OrdersWith(MsgReasons::Create).back();
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(bought.PriceType, static_cast<int>(PriceTypes::Lmt));
  EXPECT_EQ(model.Scale(bought.LmtPrice), model.PriceOfRow(bidRow));
  Advance(1100);
  m_dialogs.ChoosePopupCommand(32944);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, askRow, dome_kind::kAsk), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 2; }));
  const COrderMsg stop = OrdersWith(MsgReasons::Create).back();
  EXPECT_EQ(stop.Side, 'S');
  EXPECT_EQ(stop.PriceType, static_cast<int>(PriceTypes::LmtStp));
  EXPECT_EQ(model.Scale(stop.StpPrice), model.PriceOfRow(askRow));
  EXPECT_DOUBLE_EQ(stop.LmtPrice, 0.0);
}

TEST_F(DomeOnScreen, PadsSpinAndTheHiddenOrderBar) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const HWND quantity = Field(*view, CDomeView::kQuantityId);
  // The quantity pad's keys fill the quantity; the spin steps it by the smallest choice.
  m_dialogs.OnNextDialog([](CWnd* pad) {
    for (int key : {CNumpadDlg::kClear, 1175, 1172}) pad->SendMessage(WM_COMMAND, key, 0);
    pad->SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQtyPadId)));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "25");
  CRect spin;
  CWnd::FromHandle(Field(*view, CDomeView::kQtySpinId))->GetWindowRect(&spin);
  ASSERT_TRUE(si::ClickAt(*m_presenter, Field(*view, CDomeView::kQtySpinId),
                          CPoint(spin.CenterPoint().x, spin.top + 3)));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "26");

  // Hidden, the order bar gives the ladder its rows and its own quantity no longer counts.
  CRect before;
  view->Grid().GetWindowRect(&before);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleOrderBar));
  EXPECT_FALSE(::IsWindowVisible(quantity));
  CRect after;
  view->Grid().GetWindowRect(&after);
  EXPECT_LT(after.top, before.top);
  Tick();
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-no-order-bar.png");
  const int bidRow = view->Model().GetBestBidRow() + 1;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Qty, 1);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleOrderBar));
  EXPECT_TRUE(::IsWindowVisible(quantity));
}

TEST_F(DomeOnScreen, AFilledOrderOfTheContractSoundsWhenAsked) {
  // The trader's choice from the ladder's section, with no file: the warning beep.
  const CString file = m_global->GetLayoutFileName();
  CSettingsSection(file, "Dome-0").SetText("TradeSound", "1");
  std::vector<SoundRequest> sounds;
  SetSoundPlayer([&](const SoundRequest& request) {
    sounds.push_back(request);
    return true;
  });
  m_fillAtOnce = true;
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const int askRow = view->Model().GetBestAskRow();
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, askRow, dome_kind::kAsk)));
  const bool sounded = WaitFor([&] { return !sounds.empty(); });
  SetSoundPlayer(nullptr);
  ASSERT_TRUE(sounded) << "no sound for the fill in " << m_frame->GetSection().GetString() << ": "
                       << m_frame->GetStatusText().GetString();
  EXPECT_EQ(sounds.front().kind, SoundRequest::Kind::kBeep);
  EXPECT_EQ(sounds.front().beepType, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(DomeOnScreen, TheSettingsDialogChangesQuantitiesThemeAndColumns) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const CString file = m_global->GetLayoutFileName();
  int dialogs = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ++dialogs;
    auto* settings = dynamic_cast<CDomeSettingsDlg*>(dialog);
    ASSERT_NE(settings, nullptr);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "ladder-settings.png");
    // A negative quantity button is refused and keeps the dialog open.
    dialog->SetDlgItemText(CDomeSettingsDlg::kQtyEdits[0], "-1");
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9402));
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(dialog->IsWindowVisible());
    dialog->SetDlgItemText(CDomeSettingsDlg::kQtyEdits[0], "40");
    // The dark theme's colours are the trader's to change; the built-in ones are not.
    auto* themes = static_cast<CComboBox*>(dialog->GetDlgItem(CDomeSettingsDlg::kTheme));
    themes->SetCurSel(3);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDomeSettingsDlg::kTheme, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(themes->GetSafeHwnd()));
    EXPECT_FALSE(settings->ColourButton(CDomeSettingsDlg::kLevelButtons[0]).IsWindowEnabled());
    themes->SetCurSel(2);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDomeSettingsDlg::kTheme, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(themes->GetSafeHwnd()));
    EXPECT_TRUE(settings->ColourButton(CDomeSettingsDlg::kLevelButtons[0]).IsWindowEnabled());
    // The last trade's size column goes; the price column cannot.
    CDragCheckListBox& columns = settings->ColumnList();
    for (int i = 0; i < columns.GetCount(); ++i) {
      const int kind = static_cast<int>(columns.GetItemData(i));
      if (kind == dome_kind::kLastSize || kind == dome_kind::kPrice) columns.SetCheck(i, 0);
    }
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdSettings));
  EXPECT_EQ(dialogs, 1);
  CString label;
  CWnd::FromHandle(Field(*view, CDomeView::kQtyChoiceIds[0]))->GetWindowText(label);
  EXPECT_EQ(label, "40");
  EXPECT_EQ(view->GetSettings().theme, 2);
  EXPECT_EQ(view->Grid().GetColumnWidth(view->ColumnOfKind(dome_kind::kLastSize)), 0);
  EXPECT_GT(view->Grid().GetColumnWidth(view->ColumnOfKind(dome_kind::kPrice)), 0);
  EXPECT_EQ(CSettingsSection(file, m_frame->GetSection()).Text("QtyButtons"), "40,50,20,10,5,5,1");
  // Cancel changes nothing.
  m_dialogs.AnswerNextDialog(IDCANCEL);
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdSettings));
  EXPECT_EQ(view->GetSettings().theme, 2);
}

TEST_F(DomeOnScreen, TheGridFontChosenInTheSettingsIsTheLaddersAndKept) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  LOGFONT chosen{};
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Courier New");
  chosen.lfHeight = -16;
  m_dialogs.AnswerNextFontDialog(chosen, 120);
  CString before;
  CString described;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetDlgItemText(CDomeSettingsDlg::kFontText, before);
    EXPECT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CDomeSettingsDlg::kFontButton)->GetSafeHwnd()));
    dialog->GetDlgItemText(CDomeSettingsDlg::kFontText, described);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "ladder-settings-font.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdSettings));
  EXPECT_FALSE(before.IsEmpty()) << "the dialog names the font the ladder shows";
  EXPECT_EQ(described, "Courier New, 12 pt");
  // The three grids take it, their data cells bold.
  for (CGridCtrl* grid :
       {static_cast<CGridCtrl*>(&view->Grid()), static_cast<CGridCtrl*>(&view->ListGrid(false)),
        static_cast<CGridCtrl*>(&view->ListGrid(true))}) {
    LOGFONT shown{};
    ASSERT_NE(grid->GetFont(), nullptr);
    grid->GetFont()->GetLogFont(&shown);
    EXPECT_STREQ(shown.lfFaceName, "Courier New");
    const LOGFONT* cells = grid->GetDefaultCell(FALSE, FALSE)->GetFont();
    ASSERT_NE(cells, nullptr);
    EXPECT_STREQ(cells->lfFaceName, "Courier New");
    EXPECT_EQ(cells->lfWeight, FW_BOLD);
  }
  // The wider columns want a wider window: the trader widens it to see them all.
  int columns = 0;
  for (int col = 0; col < view->Grid().GetColumnCount(); ++col) {
    columns += view->Grid().GetColumnWidth(col);
  }
  CRect place;
  m_frame->GetWindowRect(&place);
  m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0,
                        columns + GetSystemMetrics(SM_CXVSCROLL) + 40, place.Height(),
                        SWP_NOMOVE | SWP_NOZORDER);
  Tick();
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-font.png");
  // Kept in the window's section, a ladder saved as the defaults gives new ones the font.
  EXPECT_EQ(
      CSettingsSection(m_global->GetLayoutFileName(), m_frame->GetSection()).Text("Font").Left(15),
      "Courier New,12,");
  m_frame->SaveInstance(1);
  CDomeFrame* next = OpenAnotherLadder();
  ASSERT_NE(next, nullptr);
  LOGFONT inNext{};
  ASSERT_NE(next->GetView()->Grid().GetFont(), nullptr);
  next->GetView()->Grid().GetFont()->GetLogFont(&inNext);
  EXPECT_STREQ(inNext.lfFaceName, "Courier New");
  next->DestroyWindow();
}

TEST_F(DomeOnScreen, ASymbolDroppedFromAnotherWindowLoads) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  ASSERT_EQ(m_frame->GetSymbol(), "");
  CDragAndDropInfo info;
  info.Symbols.AddTail(kContract);
  // Dropped on the order bar's symbol box.
  ASSERT_TRUE(si::DropText(*m_presenter, Field(*view, CDomeView::kSymbolId),
                           QString::fromUtf8(info.IncodeFixString().GetString())));
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_EQ(view->GetSymbolText(), kContract);
  EXPECT_TRUE(WaitFor([&] { return view->Model().BestLevel(true) != nullptr; }));
  // Text that names no symbol leaves the ladder as it is.
  si::DropText(*m_presenter, Field(*view, CDomeView::kSymbolId), "no symbol here");
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
}

TEST_F(DomeOnScreen, TheContractDraggedOutOfTheSymbolFieldLoadsInAnotherWindow) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(SWindowArgs()));
  ASSERT_NE(ticket, nullptr);
  ticket->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ticket->ShowWindow(SW_SHOW);
  si::Settle(*m_presenter);
  const CPoint into = si::MiddleOf(ticket->GetView()->GetSafeHwnd());
  // The drag loop's moves come from a script: the screen's own input waits while it runs.
  DragDropService* screenDrags = &GetDragDropService();
  ScriptedDragDrop drags;
  SetDragDropService(&drags);
  drags.OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  const HWND symbol = Field(*view, CDomeView::kSymbolId);
  CRect box;
  CWnd::FromHandle(symbol)->GetWindowRect(&box);
  const CPoint from(box.left + 6, box.CenterPoint().y);
  // A press that barely moves places the caret; one that goes on drags the contract.
  const bool clicked = si::DragAt(*m_presenter, symbol, from, CPoint(from.x + 1, from.y));
  const int afterClick = drags.DragsRun();
  Advance(1000);
  const bool dragged = si::DragAt(*m_presenter, symbol, from, CPoint(from.x + 20, from.y + 12));
  SetDragDropService(screenDrags);
  ASSERT_TRUE(clicked && dragged);
  EXPECT_EQ(afterClick, 0);
  ASSERT_EQ(drags.DragsRun(), 1);
  EXPECT_TRUE(drags.Failures().empty());
  EXPECT_TRUE(WaitFor([&] { return ticket->GetView()->GetSymbolText() == kContract; }))
      << ticket->GetView()->GetSymbolText().Str();
  EXPECT_EQ(m_frame->GetSymbol(), kContract) << "the ladder keeps its contract";
  ticket->DestroyWindow();
}

TEST_F(DomeOnScreen, TheOrderBarSendsAStopLimitWithItsLimitAndCurrency) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // A drop list's item as a trader picks it: opened by a click, stepped down, taken.
  const auto pick = [&](UINT id, int downs) {
    const HWND box = Field(*view, id);
    ASSERT_TRUE(si::ClickControl(*m_presenter, box));
    for (int i = 0; i < downs; ++i) ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Down));
    ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Return));
  };
  const auto enabled = [&](UINT id) { return ::IsWindowEnabled(Field(*view, id)) != FALSE; };
  // Without a price there is no order type, and without a stop limit no limit price.
  EXPECT_FALSE(enabled(CDomeView::kTypeId));
  EXPECT_FALSE(enabled(CDomeView::kLimitId));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kPriceId), "4499.00"));
  EXPECT_TRUE(enabled(CDomeView::kTypeId));
  pick(CDomeView::kTypeId, 2);
  EXPECT_EQ(view->GetFieldText(CDomeView::kTypeId), LoadResText(2712));
  EXPECT_TRUE(enabled(CDomeView::kLimitId));
  EXPECT_TRUE(enabled(CDomeView::kLimitPadId));
  // The limit typed, then one tick up by the spin's upper half.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kLimitId), "4498.50"));
  CRect spin;
  CWnd::FromHandle(Field(*view, CDomeView::kLimitSpinId))->GetWindowRect(&spin);
  ASSERT_TRUE(si::ClickAt(*m_presenter, m_frameHwnd, CPoint(spin.CenterPoint().x, spin.top + 4)));
  EXPECT_EQ(view->GetFieldText(CDomeView::kLimitId), "4498.75");
  pick(CDomeView::kCurrencyId, 1);
  EXPECT_EQ(view->GetFieldText(CDomeView::kCurrencyId), "USD");
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-stop-limit.png");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  const COrderMsg sent = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.PriceType, static_cast<int>(PriceTypes::LmtStpLmt));
  EXPECT_DOUBLE_EQ(sent.StpPrice, 4499.0);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 4498.75);
  EXPECT_EQ(sent.Currency, "USD");
  // The bar takes its defaults again: no type, no limit.
  EXPECT_EQ(view->GetFieldText(CDomeView::kTypeId), "");
  EXPECT_EQ(view->GetFieldText(CDomeView::kLimitId), "0");

  // A stop limit without its limit is refused, the limit field focused.
  Advance(1100);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kPriceId), "4499.00"));
  pick(CDomeView::kTypeId, 2);
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(3978));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kBuyId)));
  EXPECT_EQ(::GetFocus(), Field(*view, CDomeView::kLimitId));
  EXPECT_FALSE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() > 1; }, 1000));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DomeOnScreen, ATypedSymbolIsMarkedUntilItLoads) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const HWND symbol = Field(*view, CDomeView::kSymbolId);
  // The colour the field shows near its right edge, on the screen.
  const auto shown = [&] {
    si::Settle(*m_presenter);
    const QImage shot = m_presenter->Screenshot(m_frameHwnd);
    CRect frame;
    CRect box;
    m_frame->GetWindowRect(&frame);
    CWnd::FromHandle(symbol)->GetWindowRect(&box);
    const QColor at = shot.pixelColor(box.right - 4 - frame.left, box.top + 3 - frame.top);
    return RGB(at.red(), at.green(), at.blue());
  };
  EXPECT_FALSE(view->IsSymbolMarked());
  const COLORREF plain = shown();
  ASSERT_TRUE(si::ReplaceText(*m_presenter, symbol, "ESH"));
  EXPECT_TRUE(view->IsSymbolMarked());
  EXPECT_EQ(shown(), GetSysColor(COLOR_HIGHLIGHT));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-typed-symbol.png");
  // Not a contract: nothing loads and the mark stays.
  ASSERT_TRUE(si::PressKey(*m_presenter, symbol, Qt::Key_Return));
  EXPECT_EQ(m_frame->GetSymbol(), "");
  EXPECT_TRUE(view->IsSymbolMarked());
  // The contract typed and loaded: the field is plain again.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, symbol, kContract));
  EXPECT_TRUE(view->IsSymbolMarked());
  ASSERT_TRUE(si::PressKey(*m_presenter, symbol, Qt::Key_Return));
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_FALSE(view->IsSymbolMarked());
  EXPECT_EQ(shown(), plain);
}

TEST_F(DomeOnScreen, TheAccountAndRouteBoxesShowTheirTextAsTips) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The tip the mouse resting on a control brings up; empty while none shows.
  const auto tipOver = [&](UINT id) {
    const HWND control = Field(*view, id);
    QWidget* form = si::WidgetFor(*m_presenter, control);
    if (!form) return CString("no window");
    CRect box;
    CWnd::FromHandle(control)->GetWindowRect(&box);
    QTest::mouseMove(form, form->mapFromGlobal(QPoint(box.left + 5, box.CenterPoint().y)));
    si::Settle(*m_presenter);
    Advance(300);
    si::Settle(*m_presenter);
    CString text;
    const HWND tip = SharedToolTipWindow();
    if (tip && CWnd::FromHandle(tip)->IsWindowVisible()) CWnd::FromHandle(tip)->GetWindowText(text);
    return text;
  };
  const std::pair<UINT, const char*> tips[] = {{CDomeView::kAccountId, "DEMOF"},
                                               {CDomeView::kDestId, "CME"},
                                               {CDomeView::kQuantityId, ""},
                                               {CDomeView::kScrollUpId, "Scroll up one row"}};
  for (const auto& [id, text] : tips) EXPECT_EQ(tipOver(id), text) << id;
}

TEST_F(DomeOnScreen, TheScrollButtonsMoveTheLadderARowAndGrowItAtItsEnds) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  const std::int64_t tick = model.ScaledTick();
  ASSERT_GT(tick, 0);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-scroll-buttons.png");
  // The buttons take the place of the grid's bar: all columns fit without a bar of their own.
  EXPECT_FALSE(view->Grid().IsVisibleVScroll());
  EXPECT_FALSE(view->Grid().IsVisibleHScroll());
  // The prices at the top and the bottom of the ladder's window.
  const auto shown = [&] {
    const CCellRange range = view->Grid().GetVisibleNonFixedCellRange();
    return std::pair(model.PriceOfRow(range.GetMinRow()), model.PriceOfRow(range.GetMaxRow()));
  };
  // Each click moves the window a tick; past the last row (first row) the ladder gains one.
  for (const bool down : {true, false}) {
    SCOPED_TRACE(down ? "down" : "up");
    const HWND button = Field(*view, down ? CDomeView::kScrollDownId : CDomeView::kScrollUpId);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(CWnd::FromHandle(button)->IsWindowVisible());
    bool grew = false;
    for (int click = 0; click < 40 && !grew; ++click) {
      const auto before = shown();
      const int rows = model.GetRowCount();
      const std::int64_t end = model.PriceOfRow(down ? rows : 1);
      const bool atEnd = (down ? before.second : before.first) == end;
      ASSERT_TRUE(si::ClickControl(*m_presenter, button));
      const auto after = shown();
      const std::int64_t step = down ? -tick : tick;
      EXPECT_EQ(after.first, before.first + step) << click;
      EXPECT_EQ(after.second, before.second + step) << click;
      EXPECT_EQ(model.GetRowCount(), rows + (atEnd ? 1 : 0)) << click;
      if (atEnd) {
        EXPECT_EQ(model.PriceOfRow(down ? rows + 1 : 1), end + step);
      }
      grew = atEnd;
    }
    EXPECT_TRUE(grew) << "the ladder never reached its end";
  }
  // The book's levels keep their prices' rows after the ladder grew above them.
  const SDomeLevel* best = model.BestLevel(true);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(model.PriceOfRow(model.GetBestBidRow()), best->price);
}

// Every choice of the Price Ladder page, read from the page as the trader sees it, beside what
// the ladder does with it: each row's words must tell what its probe finds.
// The ladder worked with a trader's hands: lists dropped and their rows clicked.
using DomeByHand = WithTraderHands<DomeOnScreen>;

TEST_F(DomeByHand, EachChoiceOfTheLadderPageSaysWhatTheLadderDoes) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  FoeKeys& foe = m_global->Settings.Foe;
  // The lists of the page, opened from the main window's Session menu and left with Cancel.
  std::map<int, std::vector<CString>> lists;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Price Ladder"));
    for (int id : {CFoePg::kLeftClick, CFoePg::kLastSize, CFoePg::kAfterAction, CFoePg::kAfterFocus,
                   CFoePg::kPosChg, CFoePg::kSymAcctChg}) {
      auto* list = dynamic_cast<CComboBox*>(sheet.m_ladderPage.GetDlgItem(id));
      ASSERT_NE(list, nullptr) << id;
      for (int i = 0; i < list->GetCount(); ++i) {
        CString item;
        list->GetLBText(i, item);
        lists[id].push_back(item);
      }
    }
    EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(sheet.GetSafeHwnd(), IDCANCEL)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));

  const auto sent = [&] { return OrdersWith(MsgReasons::Create).size(); };
  const int bidRow = model.GetBestBidRow() + 2;
  const int askRow = model.GetBestAskRow() - 2;
  // A left click on a row of a side; the side of the order it sent, '-' for none. Apart, as the
  // server takes one order a second.
  const auto clickSide = [&](int row, int kind) {
    Advance(1100);
    const std::size_t before = sent();
    EXPECT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                            DomeOnScreen::CellPoint(*view, row, kind)));
    if (!WaitFor([&] { return sent() > before; }, 1000)) return '-';
    return OrdersWith(MsgReasons::Create).back().Side;
  };
  const auto leftClick = [&] {
    CString seen;
    seen.Format("bid %c, ask %c", clickSide(bidRow, dome_kind::kBid),
                clickSide(askRow, dome_kind::kAsk));
    // Whatever is sent, the clicked row's price is in the bar.
    if (view->GetFieldText(CDomeView::kPriceId) == view->RowPriceText(askRow)) seen += ", price";
    return seen;
  };
  // Where the last trade's size shows: beside the last price, as the price heading.
  const auto lastSize = [&] {
    Tick();
    const CDomeModel::SLast& last = model.GetLast();
    CString size;
    size.Format("%d", last.size);
    const int lastRow = model.RowOfPrice(model.Scale(last.price));
    CString seen = "own column";
    if (view->LookAt(lastRow, view->ColumnOfKind(dome_kind::kPrice)).text.Find(" / " + size) > 0) {
      seen += ", beside";
    }
    if (view->HeadingAt(view->ColumnOfKind(dome_kind::kPrice)) == size) seen += ", heading";
    return seen;
  };
  // What is left of the trader's quantity of 5, the symbol and the price after a click's order.
  const auto afterOrder = [&] {
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQtyChoiceIds[4])));
    EXPECT_EQ(clickSide(bidRow, dome_kind::kBid), 'B');
  };
  const auto afterAction = [&] {
    afterOrder();
    CString seen;
    seen.Format("symbol %s, quantity %s, price %s",
                m_frame->GetSymbol().IsEmpty() ? "cleared" : "kept",
                view->GetFieldText(CDomeView::kQuantityId).GetString(),
                view->GetFieldText(CDomeView::kPriceId).IsEmpty() ? "cleared" : "kept");
    return seen;
  };
  const auto afterFocus = [&] {
    afterOrder();
    CWnd* focus = CWnd::GetFocus();
    const auto within = [&](UINT id) {
      CWnd* field = view->GetDlgItem(id);
      return focus && field && (focus == field || field->IsChild(focus));
    };
    return CString(within(CDomeView::kSymbolId)  ? "symbol"
                   : within(CDomeView::kPriceId) ? "price"
                                                 : "elsewhere");
  };
  // The trader's quantity of 5 when the position changes, or the account.
  const auto quantityAfter = [&](const std::function<void()>& change) {
    EXPECT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQtyChoiceIds[4])));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kQuantityId), "7"));
    change();
    return "quantity " + view->GetFieldText(CDomeView::kQuantityId);
  };
  int held = 0;
  const auto positionChange = [&] {
    return quantityAfter([&] {
      CPositionMsg position;
      position.MsgType = MsgTypes::PositionMsg;
      position.Acct = "DEMOF";
      position.Sym = kContract;
      position.Instrument = 'F';
      position.SharesBot = ++held;
      m_global->Cache.Positions().ApplyPositionReply(position);
      m_frame->OnUpdateMsg(&position, nullptr);
    });
  };
  const auto accountChange = [&] {
    return quantityAfter([&] {
      // Another account chosen from the list, and the futures account again.
      auto& accounts = *static_cast<CComboBox*>(view->GetDlgItem(CDomeView::kAccountId));
      EXPECT_TRUE(ChooseItem(accounts, "DEMO1"));
      EXPECT_TRUE(ChooseItem(accounts, "DEMOF"));
      EXPECT_EQ(view->GetAccount(), "DEMOF");
    });
  };

  const struct {
    int list;
    int index;
    const char* words;
    std::function<CString()> probe;
    const char* found;
  } choices[] = {
      {CFoePg::kLeftClick, 0, "On a bid buys, on an ask sells, at once", leftClick,
       "bid B, ask S, price"},
      {CFoePg::kLeftClick, 1, "On a bid sells, on an ask buys, at once", leftClick,
       "bid S, ask B, price"},
      {CFoePg::kLeftClick, 2, "Only puts the row's price in the order bar", leftClick,
       "bid -, ask -, price"},
      {CFoePg::kLastSize, 0, "Shows in its own column only", lastSize, "own column"},
      {CFoePg::kLastSize, 1, "Shows beside the last price too", lastSize, "own column, beside"},
      {CFoePg::kLastSize, 2, "Shows as the price column's heading too", lastSize,
       "own column, heading"},
      {CFoePg::kAfterFocus, 0, "Goes to the symbol", afterFocus, "symbol"},
      {CFoePg::kAfterFocus, 1, "Goes to the price", afterFocus, "price"},
      {CFoePg::kPosChg, 0, "Resets the quantity", positionChange, "quantity 5"},
      {CFoePg::kPosChg, 1, "Keeps everything", positionChange, "quantity 7"},
      {CFoePg::kSymAcctChg, 0, "Restores the defaults", accountChange, "quantity 5"},
      {CFoePg::kSymAcctChg, 1, "Keeps everything", accountChange, "quantity 7"},
      {CFoePg::kAfterAction, 1, "Clears the quantity and the price", afterAction,
       "symbol kept, quantity , price cleared"},
      {CFoePg::kAfterAction, 2, "Keeps everything", afterAction,
       "symbol kept, quantity 5, price kept"},
      // The quantity chosen by its button is the bar's default.
      {CFoePg::kAfterAction, 3, "Restores the order's defaults", afterAction,
       "symbol kept, quantity 5, price cleared"},
      // Last: the ladder lets its contract go.
      {CFoePg::kAfterAction, 0, "Clears the symbol, the ladder and the order bar", afterAction,
       "symbol cleared, quantity , price cleared"},
  };
  std::map<int, int FoeKeys::*> keys = {
      {CFoePg::kLeftClick, &FoeKeys::LeftClick},     {CFoePg::kLastSize, &FoeKeys::LastSzDisplay},
      {CFoePg::kAfterAction, &FoeKeys::AfterAction}, {CFoePg::kAfterFocus, &FoeKeys::AfterFocus},
      {CFoePg::kPosChg, &FoeKeys::PosChg},           {CFoePg::kSymAcctChg, &FoeKeys::SymAcctChg}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.words);
    const std::vector<CString>& list = lists[choice.list];
    ASSERT_LT(static_cast<std::size_t>(choice.index), list.size());
    EXPECT_EQ(list[static_cast<std::size_t>(choice.index)], choice.words);
    // The ladder as the trader left it otherwise: a click on a bid buys and nothing waits.
    foe = FoeKeys{};
    foe.LeftClick = 0;
    foe.AfterAction = 2;
    foe.PosChg = 1;
    foe.SymAcctChg = 1;
    foe.DefQty = 1;
    foe.*keys.at(choice.list) = choice.index;
    EXPECT_EQ(choice.probe(), choice.found);
  }
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
}

// A spread trading near zero: a row at or below zero is refused as the bar's price is, by a click
// and from the row's menu; its market order and the rows above zero go.
TEST_F(DomeOnScreen, ARowPricedAtZeroSendsNothingFromAClickOrTheMenu) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeModel& model = view->Model();
  CQuoteInfo* record = m_global->Cache.FindQuoteInfo(kContract);
  ASSERT_NE(record, nullptr);
  record->LastPrice = 0.25;
  // A click on the price column centres the ladder on the last trade.
  m_global->Settings.Foe.PriceRecenter = true;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, 1, dome_kind::kPrice)));
  Tick();
  const int zeroRow = model.RowOfPrice(0);
  ASSERT_GE(zeroRow, 1) << "no row at zero";
  const HWND grid = view->Grid().GetSafeHwnd();
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2903));
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid, CellPoint(*view, zeroRow, dome_kind::kBid)));
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2903));
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid, CellPoint(*view, zeroRow + 1, dome_kind::kAsk)));
  m_dialogs.ChoosePopupCommand(32943);
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2903));
  ASSERT_TRUE(
      si::ClickAt(*m_presenter, grid, CellPoint(*view, zeroRow, dome_kind::kBid), Qt::RightButton));
  Advance(1100);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // "Buy @ MKT" of the same row, and a click a row above zero, go.
  m_dialogs.ChoosePopupCommand(32945);
  ASSERT_TRUE(
      si::ClickAt(*m_presenter, grid, CellPoint(*view, zeroRow, dome_kind::kBid), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().PriceType, static_cast<int>(PriceTypes::Mkt));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'B');
  Advance(1100);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid, CellPoint(*view, zeroRow - 1, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }));
  EXPECT_DOUBLE_EQ(m_orderServer->GetOrderMsgs().back().LmtPrice, 0.25);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'B');
}

// ---- Depth lists --------------------------------------------------------------------------------

class DomeDepthLists : public DomeOnScreen {
 protected:
  void SetUp() override {
    DomeOnScreen::SetUp();
    m_depthLists = true;
  }

  static CPoint ListPoint(CDomeView& view, bool ask, int row, int kind) {
    CRect cell;
    view.ListGrid(ask).GetCellRect(row, kind, &cell);
    CPoint middle = cell.CenterPoint();
    view.ListGrid(ask).ClientToScreen(&middle);
    return middle;
  }
};

TEST_F(DomeDepthLists, TheBookShowsAsTwoListsAndAClickedPriceIsBought) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Grid().IsWindowVisible());
  EXPECT_TRUE(view->ListGrid(false).IsWindowVisible());
  EXPECT_TRUE(view->ListGrid(true).IsWindowVisible());
  // The lists scroll by their own bar: the ladder's row buttons are not shown.
  for (const UINT id : {CDomeView::kScrollUpId, CDomeView::kScrollDownId}) {
    EXPECT_FALSE(::IsWindowVisible(Field(*view, id))) << id;
  }
  ASSERT_TRUE(WaitFor([&] { return view->Depth().Entries(true).size() == 5; }));
  Tick();
  // The best bid first, the next a tick lower, in the colours of their levels.
  const CDomeModel& model = view->Model();
  const auto& bids = view->Depth().Entries(false);
  ASSERT_EQ(bids.size(), 5u);
  EXPECT_EQ(bids[0]->price - bids[1]->price, 25);
  const SDomeLook best = view->ListLookAt(false, 1, dome_list_kind::kPrice);
  EXPECT_EQ(best.text, model.FormatPrice(model.Unscale(bids[0]->price)));
  EXPECT_EQ(best.back, view->GetLevelColours().back[0]);
  EXPECT_EQ(view->ListLookAt(false, 2, dome_list_kind::kPrice).back,
            view->GetLevelColours().back[1]);
  CString total;
  total.Format("%d", bids[0]->size + bids[1]->size);
  EXPECT_EQ(view->ListLookAt(false, 2, dome_list_kind::kTotal).text, total);
  EXPECT_EQ(view->ListLookAt(false, 6, dome_list_kind::kPrice).text, "") << "past the book";
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-depth-lists.png");

  // A pushed level shows at the next tick.
  const int before = bids[0]->size;
  m_quoteServer->PushDepthLevel(kContract);
  EXPECT_TRUE(WaitFor([&] {
    const auto& now = view->Depth().Entries(false);
    return !now.empty() && now[0]->size != before;
  }));

  // A click on the second bid takes its price; Buy sends a limit there.
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->ListGrid(false).GetSafeHwnd(),
                          ListPoint(*view, false, 2, dome_list_kind::kSize)));
  const std::int64_t clicked = view->Depth().Entries(false)[1]->price;
  EXPECT_EQ(model.Scale(std::atof(view->GetFieldText(CDomeView::kPriceId).GetString())), clicked);
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty()) << "a click on a list only takes the price";
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  const COrderMsg bought = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(model.Scale(bought.LmtPrice), clicked);
}

TEST_F(DomeDepthLists, AClickOnTheQuotesLastBidOrAskTakesItIntoThePrice) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const CQuoteInfo* record = m_global->Cache.FindQuoteInfo(kContract);
  ASSERT_NE(record, nullptr);
  const std::pair<UINT, double> fields[] = {{CDomeView::kBidId, record->BidPrice},
                                            {CDomeView::kAskId, record->AskPrice},
                                            {CDomeView::kLastId, record->LastPrice}};
  for (const auto& [id, price] : fields) {
    ASSERT_TRUE(CWnd::FromHandle(Field(*view, id))->IsWindowVisible()) << id;
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kQuantityId)));
    ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, id)));
    // With the contract's two decimals, whatever the price.
    EXPECT_EQ(view->GetFieldText(CDomeView::kPriceId), m_global->FormatPriceEx(price, 2)) << id;
    CWnd* focus = CWnd::GetFocus();
    CWnd* priceField = view->GetDlgItem(CDomeView::kPriceId);
    EXPECT_TRUE(focus == priceField || priceField->IsChild(focus)) << id;
  }
}

TEST_F(DomeDepthLists, TheOrderConfirmationPreferenceAsksBeforeAnOrderLeaves) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The question of every order window, not the price ladder's own.
  m_global->Settings.Misc.OrderConfirm = true;
  m_global->Settings.Foe.DomeConfirm = false;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->ListGrid(false).GetSafeHwnd(),
                          ListPoint(*view, false, 1, dome_list_kind::kPrice)));
  bool asked = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    asked = dynamic_cast<CDomeConfirmDlg*>(dialog) != nullptr;
    ASSERT_TRUE(asked);
    EXPECT_TRUE(
        si::ClickControl(*m_presenter, dialog->GetDlgItem(CDomeConfirmDlg::kSend)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  EXPECT_TRUE(asked) << "the order left without the question";
  EXPECT_EQ(OrdersWith(MsgReasons::Create).front().Side, 'B');
}

TEST_F(DomeDepthLists, BrokerNamesFollowAnEditOfTheBrokerCodes) {
  ASSERT_TRUE(WriteUtf16TextFile("$OrvBrokerCodes.dat", {"HK,XP,XP Investimentos"}));
  m_global->Cache.LoadBrokerCodes();
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // A station of the Hong Kong market names the brokers of its books.
  m_global->Settings.General.CountryCode = "HK";
  CBookRplyMsg reply;
  reply.Sym = kContract;
  reply.Origin = "BMFBF";
  auto entry = std::make_unique<CBookItem>();
  entry->Side = 'B';
  entry->Price = 4500.0;
  entry->Size = 3;
  entry->MarketMaker = "XP";
  entry->Time = "093000";
  reply.AddBookItem(std::move(entry));
  m_frame->OnReplyMsg(&reply);
  Tick();
  EXPECT_EQ(view->ListLookAt(false, 1, dome_list_kind::kBrokerName).text, "XP Investimentos");

  // The trader renames XP in the broker codes: the open ladder shows the new name.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& codes = *dynamic_cast<CBrokerCodeListDlg*>(dialog);
    ASSERT_EQ(codes.GetRowCount(), 1);
    codes.List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    codes.List().SetSelectionMark(0);
    m_dialogs.OnNextDialog([&](CWnd* form) {
      EXPECT_TRUE(si::ReplaceText(
          *m_presenter, form->GetDlgItem(CBrokerCodeDlg::kName)->GetSafeHwnd(), "XP Corretora"));
      EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(form->GetSafeHwnd(), IDOK)));
    });
    EXPECT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CBrokerCodeListDlg::kEdit)->GetSafeHwnd()));
    EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(dialog->GetSafeHwnd(), IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdBrokerCodes));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  Tick();
  EXPECT_EQ(view->ListLookAt(false, 1, dome_list_kind::kBrokerName).text, "XP Corretora");
}

TEST_F(DomeDepthLists, BookChangesEditTheListsByPosition) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const CString symbol = kContract;
  auto item = [](char side, double price, int size, const char* maker, const char* time) {
    auto made = std::make_unique<CBookItem>();
    made->Side = side;
    made->Price = price;
    made->Size = size;
    made->MarketMaker = maker;
    made->Time = time;
    return made;
  };
  CBookRplyMsg reply;
  reply.Sym = symbol;
  reply.Origin = "BMFBF";
  reply.AddBookItem(item('S', 4501.0, 5, "B1", "093001"));
  reply.AddBookItem(item('S', 4501.0, 7, "", "093000"));
  reply.AddBookItem(item('B', 4500.0, 3, "B3", "093000"));
  reply.AddBookItem(item('B', -1, -1, "B4", "093000"));
  m_frame->OnReplyMsg(&reply);
  const auto& asks = view->Depth().Entries(true);
  ASSERT_EQ(asks.size(), 2u);
  EXPECT_EQ(asks[0]->key, "BMFBF") << "an entry without a maker is the book's origin's";
  EXPECT_EQ(asks[1]->key, "B1") << "the earlier entry at a price first";
  EXPECT_EQ(view->Depth().Entries(false).size(), 1u) << "no price and no size: no entry";

  auto change = [&](char action, char side, int number, double price, int size, int kind = 4) {
    CBookUpdateMsg update;
    update.Symbol = symbol;
    update.Action = action;
    update.Side = side;
    update.EntryId = number;
    update.EntryNumber = kind;
    update.Price = price;
    update.Size = size;
    update.MarketMaker = "B9";
    m_frame->OnUpdateMsg(&update, nullptr);
  };
  change('C', 'S', 1, 4501.5, 2);
  EXPECT_EQ(asks[1]->key, "B9");
  EXPECT_EQ(asks[1]->size, 2);
  change('D', 'S', 0, 0, 0, 2);
  EXPECT_EQ(asks.size(), 2u) << "only price-level entries count";
  change('D', 'S', 0, 0, 0);
  EXPECT_EQ(asks.size(), 1u);
  // A list grown past its blank rows is rebuilt by the next snapshot.
  view->ListGrid(true).SetRowCount(CDomeView::kListRows + 2);
  m_frame->OnReplyMsg(&reply);
  EXPECT_EQ(view->ListGrid(true).GetRowCount(), CDomeView::kListRows + 1);
  change('X', 'B', 0, 0, 0);
  EXPECT_TRUE(view->Depth().Entries(true).empty());
  EXPECT_TRUE(view->Depth().Entries(false).empty());
  EXPECT_EQ(view->ListGrid(false).GetRowCount(), CDomeView::kListRows + 1);
  EXPECT_EQ(view->ListGrid(true).GetRowCount(), CDomeView::kListRows + 1);
}

TEST_F(DomeDepthLists, TheScrollBarToggleGivesTheAskListItsBar) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CRect bidBefore;
  CRect askBefore;
  view->ListGrid(false).GetWindowRect(&bidBefore);
  view->ListGrid(true).GetWindowRect(&askBefore);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleScroll));
  EXPECT_TRUE(view->GetSettings().showScroll);
  CRect bidAfter;
  CRect askAfter;
  view->ListGrid(false).GetWindowRect(&bidAfter);
  view->ListGrid(true).GetWindowRect(&askAfter);
  // Half the bar's width comes from the bids: the lists' rows stay level.
  EXPECT_LT(bidAfter.Width(), bidBefore.Width());
  EXPECT_GT(askAfter.Width(), askBefore.Width());
  EXPECT_EQ(bidAfter.Width() + askAfter.Width(), bidBefore.Width() + askBefore.Width());
  Tick();
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-lists-scroll.png");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleScroll));
  EXPECT_FALSE(view->GetSettings().showScroll);
}

TEST_F(DomeDepthLists, TheBidListScrollsWithTheAskListsBar) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleScroll));
  CDomeListGrid& bids = view->ListGrid(false);
  CDomeListGrid& asks = view->ListGrid(true);
  const auto top = [](CDomeListGrid& list) { return list.GetTopleftNonFixedCell(TRUE).row; };
  const int first = top(asks);
  ASSERT_EQ(top(bids), first);
  CRect bar;
  asks.GetWindowRect(&bar);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int x = bar.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
  // The thumb, at the top of its track, dragged down; then two clicks on the up arrow.
  const CPoint thumb(x, bar.top + arrow + 3);
  ASSERT_TRUE(
      si::DragAt(*m_presenter, asks.GetSafeHwnd(), thumb, CPoint(x, bar.top + bar.Height() / 2)));
  const int dragged = top(asks);
  EXPECT_GT(dragged, first + 2);
  EXPECT_EQ(top(bids), dragged);
  const CPoint up(x, bar.top + arrow / 2 + 1);
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(si::ClickAt(*m_presenter, asks.GetSafeHwnd(), up));
  }
  EXPECT_EQ(top(asks), dragged - 2);
  EXPECT_EQ(top(bids), top(asks));
}

TEST_F(DomeDepthLists, FitColumnsOfTheWindowMenuEvensTheListsColumns) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  CDomeListGrid& bids = view->ListGrid(false);
  const int even = bids.GetColumnWidth(dome_list_kind::kPrice);
  ASSERT_GT(even, 0);
  EXPECT_EQ(bids.GetColumnWidth(dome_list_kind::kSize), even);
  // The trader shows the column headers and widens the price column by its header's divider.
  if (!view->GetSettings().showHeader) {
    ASSERT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdToggleHeader));
  }
  CRect header;
  bids.GetCellRect(0, dome_list_kind::kPrice, &header);
  CPoint divider(header.right, header.CenterPoint().y);
  bids.ClientToScreen(&divider);
  ASSERT_TRUE(
      si::DragAt(*m_presenter, bids.GetSafeHwnd(), divider, CPoint(divider.x + 30, divider.y)));
  ASSERT_GT(bids.GetColumnWidth(dome_list_kind::kPrice), even + 20);
  // Fit Columns leads the lists' window menu and evens them out again.
  m_dialogs.ChoosePopupCommand(CDomeView::kCmdFitColumns);
  const std::size_t popups = m_dialogs.Popups().size();
  ASSERT_TRUE(si::ClickAt(*m_presenter, bids.GetSafeHwnd(),
                          ListPoint(*view, false, 3, dome_list_kind::kSize), Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_EQ(m_dialogs.Popups().back().chosen, CDomeView::kCmdFitColumns);
  EXPECT_EQ(bids.GetColumnWidth(dome_list_kind::kPrice), even);
  EXPECT_EQ(bids.GetColumnWidth(dome_list_kind::kSize), even);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DomeDepthLists, WithTheCursorPreferenceARightClickTakesThePriceToItsButton) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_global->Settings.Foe.RClickCursor = true;
  const std::size_t popups = m_dialogs.Popups().size();
  // An ask is bought, a bid sold: the mouse goes to that button.
  const std::pair<bool, UINT> cases[] = {{true, CDomeView::kBuyId}, {false, CDomeView::kSellId}};
  for (const auto& [ask, button] : cases) {
    SCOPED_TRACE(ask ? "asks" : "bids");
    QWidget* form = si::WidgetFor(*m_presenter, view->ListGrid(ask).GetSafeHwnd());
    ASSERT_NE(form, nullptr);
    const CPoint row = ListPoint(*view, ask, 2, dome_list_kind::kSize);
    QTest::mousePress(form, Qt::RightButton, Qt::NoModifier,
                      form->mapFromGlobal(QPoint(row.x, row.y)));
    si::Settle(*m_presenter);
    EXPECT_EQ(view->Model().Scale(std::atof(view->GetFieldText(CDomeView::kPriceId).GetString())),
              view->Depth().Entries(ask)[1]->price);
    CRect place;
    CWnd::FromHandle(Field(*view, button))->GetWindowRect(&place);
    CPoint cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor, place.CenterPoint());
    // The button is let go where the mouse is now.
    QTest::mouseRelease(form, Qt::RightButton, Qt::NoModifier,
                        form->mapFromGlobal(QPoint(cursor.x, cursor.y)));
    si::Settle(*m_presenter);
  }
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "no window menu";
  EXPECT_FALSE(m_frame->IsDragging());
}

TEST_F(DomeDepthLists, ARightDragMovesTheWindowAndARightClickOpensItsMenu) {
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const std::size_t popups = m_dialogs.Popups().size();
  // A right drag on the order bar moves the window by as much as the mouse went.
  CRect before;
  m_frame->GetWindowRect(&before);
  QWidget* form = si::WidgetFor(*m_presenter, view->GetSafeHwnd());
  ASSERT_NE(form, nullptr);
  // A point of the form just below the symbol box.
  CRect symbol;
  view->GetDlgItem(CDomeView::kSymbolId)->GetWindowRect(&symbol);
  const QPoint from = form->mapFromGlobal(QPoint(symbol.left + 20, symbol.bottom + 3));
  QTest::mousePress(form, Qt::RightButton, Qt::NoModifier, from);
  si::Settle(*m_presenter);
  ASSERT_TRUE(m_frame->IsDragging());
  // The mouse is the frame's while it drags.
  const QPoint grip = form->mapToGlobal(from);
  CPoint to(grip.x() + 40, grip.y() + 25);
  m_frame->ScreenToClient(&to);
  m_frame->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
  m_frame->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  CRect after;
  m_frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 40, before.top + 25));
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a drag of the form opens no menu";

  // A right click on a list: the window menu, whose Close Window closes the ladder.
  m_dialogs.ChoosePopupCommand(32905);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->ListGrid(true).GetSafeHwnd(),
                          ListPoint(*view, true, 3, dome_list_kind::kPrice), Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  m_frame = nullptr;
}

// ---- Hot keys ----------------------------------------------------------------------------------

class DomeHotKeys : public DomeOnScreen {
 protected:
  // The rows in the hot-key file and hot keys on.
  void UseRows(const std::vector<CHotKeyRow>& rows) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
    m_global->Settings.HotKeys.Enable = true;
    m_global->HotKeys.BuildAccelerators(true, false);
    ASSERT_NE(m_global->HotKeys.FindRow(rows.front().CommandId), nullptr);
  }
  // An order preset: the ladder's own contract unless `symbol` names one.
  static CHotKeyRow PresetRow(WORD id, UINT key, int action, int quantity,
                              const CString& symbol = CHotKeyTable::MarkerCurrent()) {
    CHotKeyRow row = BuyHotKeyRow("");
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Action = action;
    row.Symbol = symbol;
    row.Quantity = quantity;
    // The bar's own account, route and time in force stay.
    row.Account = row.Destination = row.TimeInForce = CHotKeyTable::MarkerCurrent();
    return row;
  }
  CDomeView* OpenHolding(int contracts) {
    m_heldContracts = contracts;
    CDomeView* view = OpenLadder();
    if (view) {
      EXPECT_TRUE(WaitFor([&] { return view->GetPosition() == contracts; }))
          << "the position never came: " << view->GetPosition();
    }
    return view;
  }
};

TEST_F(DomeHotKeys, AKeyLoadsTheOrderBarWithAShareOfThePositionAndItsSide) {
  struct SCase {
    Qt::Key key;
    int action;
    int quantity;
    bool roundUp;
    const char* shown;
    UINT focused;
  };
  // Long 250: half is 125; a quarter rounded up to a lot is 100; closing faces the sell button.
  const SCase cases[] = {
      {Qt::Key_F5, 1, -4, false, "125", CDomeView::kBuyId},
      {Qt::Key_F6, 2, -5, true, "100", CDomeView::kSellId},
      {Qt::Key_F7, 7, 0, false, "250", CDomeView::kSellId},
  };
  UseRows({PresetRow(11000, VK_F5, 1, -4), PresetRow(11001, VK_F6, 2, -5),
           PresetRow(11002, VK_F7, 7, 0)});
  CDomeView* view = OpenHolding(250);
  ASSERT_NE(view, nullptr);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.shown);
    m_global->Settings.Misc.RoundUp = c.roundUp;
    view->SetFieldText(CDomeView::kQuantityId, "3");
    ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CDomeView::kPriceId), c.key));
    EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), c.shown);
    EXPECT_EQ(::GetFocus(), Field(*view, c.focused));
  }
}

TEST_F(DomeHotKeys, APresetLoadsTheOrderTypeLimitAndCurrencyOfItsRow) {
  CHotKeyRow stopLimit = PresetRow(11000, VK_F5, 1, 2);
  stopLimit.PriceBase = "4499";
  stopLimit.OrderType = 3;
  stopLimit.SecondPriceBase = "4498.5";
  stopLimit.Currency = "EUR";
  CHotKeyRow plain = PresetRow(11001, VK_F6, 2, 2);
  plain.PriceBase = "4501";
  plain.Currency = "EUR";
  UseRows({stopLimit, plain});
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The currency right lets a row name its currency; without it the route's goes.
  constexpr int kCurrencyRight = 0x8000;
  struct SCase {
    Qt::Key key;
    bool currencyRight;
    const char* price;
    const char* type;
    const char* limit;
    const char* currency;
  };
  const SCase cases[] = {
      {Qt::Key_F5, true, "4499", "STP LMT", "4498.5", "EUR"},
      {Qt::Key_F6, true, "4501", "", "0", "EUR"},
      {Qt::Key_F5, false, "4499", "STP LMT", "4498.5", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.price);
    m_global->StationCfg.Features2 = c.currencyRight ? kCurrencyRight : 0;
    ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CDomeView::kQuantityId), c.key));
    EXPECT_EQ(view->GetFieldText(CDomeView::kPriceId), c.price);
    EXPECT_EQ(view->GetFieldText(CDomeView::kTypeId), c.type);
    EXPECT_EQ(view->GetFieldText(CDomeView::kLimitId), c.limit);
    EXPECT_EQ(view->GetFieldText(CDomeView::kCurrencyId), c.currency);
  }
}

TEST_F(DomeHotKeys, APresetForAnotherContractWaitsForItsDepth) {
  UseRows({PresetRow(11000, VK_F5, 0, -4, kContract), PresetRow(11001, VK_F6, 0, -4, "IBM")});
  CDomeView* view = OpenHolding(250);
  ASSERT_NE(view, nullptr);
  // A stock is not the ladder's: the preset naming one leaves the ladder empty and nothing
  // waiting.
  m_frame->SendMessage(WM_COMMAND, 11001, 0);
  ASSERT_TRUE(m_frame->GetSymbol().IsEmpty());
  EXPECT_FALSE(view->IsHotKeyPending());
  // The key as the accelerators hand it over: nothing runs in between, so no reply is in yet.
  m_frame->SendMessage(WM_COMMAND, 11000, 0);
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_TRUE(view->IsHotKeyPending());
  EXPECT_NE(view->GetFieldText(CDomeView::kQuantityId), "125") << "loaded before the depth";
  EXPECT_TRUE(WaitFor([&] { return !view->IsHotKeyPending(); }));
  EXPECT_NE(view->Model().BestLevel(true), nullptr);
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "125");
}

TEST_F(DomeHotKeys, WindowKeysAndTheMenuCancelTheContractsOrders) {
  CHotKeyRow cancelAll = PresetRow(11003, VK_F8, 22, 0);
  cancelAll.Category = CHotKeyRow::kCategoryWindow;
  UseRows({cancelAll});
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_global->Settings.Misc.MultiCxlConfirm = true;
  // A buy below the market and a sell above it.
  const int bidRow = view->Model().GetBestBidRow() + 1;
  const int askRow = view->Model().GetBestAskRow() - 1;
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, bidRow, dome_kind::kBid)));
  ASSERT_TRUE(WaitFor([&] { return view->Model().OrderAtRow(bidRow) != nullptr; }));
  Advance(1100);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->Grid().GetSafeHwnd(),
                          CellPoint(*view, askRow, dome_kind::kAsk)));
  ASSERT_TRUE(WaitFor([&] { return view->Model().OrderAtRow(askRow) != nullptr; }));
  const int buyNumber = view->Model().OrderAtRow(bidRow)->number;
  const int sellNumber = view->Model().OrderAtRow(askRow)->number;
  Advance(1100);

  // The Ladder menu cancels the buys, once the trader says yes to the question.
  m_dialogs.ExpectMessageBox(IDYES, FormatResText(2864, kContract));
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kCmdCancelBuys));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Cancel).size() == 1; }));
  EXPECT_EQ(OrdersWith(MsgReasons::Cancel).front().RecordId, buyNumber);
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_dialogs.Boxes().back().style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2))
      << "no is the default";
  ASSERT_TRUE(WaitFor([&] { return view->Model().OrderAtRow(bidRow) == nullptr; }));
  Advance(1100);

  // The window key cancels the rest; a no first sends nothing.
  m_dialogs.ExpectMessageBox(IDNO);
  ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CDomeView::kPriceId), Qt::Key_F8));
  EXPECT_EQ(OrdersWith(MsgReasons::Cancel).size(), 1u);
  m_dialogs.ExpectMessageBox(IDYES, FormatResText(2863, kContract));
  ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CDomeView::kPriceId), Qt::Key_F8));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Cancel).size() == 2; }));
  EXPECT_EQ(OrdersWith(MsgReasons::Cancel).back().RecordId, sellNumber);
}

TEST_F(DomeHotKeys, PriceKeysStepThePriceByTheContractsTick) {
  CHotKeyRow up = PresetRow(11004, VK_F9, 50, 0);
  up.Category = CHotKeyRow::kCategoryWindow;
  CHotKeyRow down = PresetRow(11005, VK_F11, 51, 0);
  down.Category = CHotKeyRow::kCategoryWindow;
  UseRows({up, down});
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  const HWND price = Field(*view, CDomeView::kPriceId);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, price, "4500.00"));
  ASSERT_TRUE(si::PressKey(*m_presenter, price, Qt::Key_F9));
  EXPECT_EQ(view->GetFieldText(CDomeView::kPriceId), "4500.25");
  ASSERT_TRUE(si::PressKey(*m_presenter, price, Qt::Key_F11));
  ASSERT_TRUE(si::PressKey(*m_presenter, price, Qt::Key_F11));
  EXPECT_EQ(view->GetFieldText(CDomeView::kPriceId), "4499.75");
}

TEST_F(DomeHotKeys, ButtonsFromTheEditorSendAtOnceOrLoadTheBar) {
  // A key that sends two at a price to the ladder's default route and account, and a sell
  // preset that only loads the bar.
  CHotKeyRow sends = PresetRow(11000, VK_F5, 1, 2);
  sends.Label = "Buy 2";
  sends.ExecStyle = 1;
  sends.PriceBase = "4499.5";
  sends.Account = sends.Destination = sends.TimeInForce = CHotKeyTable::MarkerDefault();
  CHotKeyRow loads = PresetRow(11001, VK_F6, 2, 3);
  loads.Label = "Sell 3";
  loads.ExecStyle = 2;
  UseRows({sends, loads});
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* editor = dynamic_cast<CHkButtonBarDlg*>(dialog);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 2; ++i) {
      static_cast<CListBox*>(editor->GetDlgItem(CHkButtonBarDlg::kKeys))->SetCurSel(0);
      editor->Add();
    }
    editor->SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                    CDomeView::kCmdEditHotKeyButtons));
  COrvButton& first = view->HotKeyButton(0);
  ASSERT_TRUE(first.IsWindowVisible());
  CString label;
  first.GetWindowText(label);
  EXPECT_EQ(label, "Buy 2");
  EXPECT_FALSE(view->HotKeyButton(2).IsWindowVisible());
  // Stacked under the flatten button, clear of the ladder.
  CRect flatten;
  CRect button;
  CRect grid;
  CWnd::FromHandle(Field(*view, CDomeView::kFlattenId))->GetWindowRect(&flatten);
  first.GetWindowRect(&button);
  view->Grid().GetWindowRect(&grid);
  EXPECT_EQ(button.left, flatten.left);
  EXPECT_GT(button.top, flatten.bottom);
  EXPECT_LE(grid.right, button.left);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "ladder-hotkey-buttons.png");

  ASSERT_TRUE(si::ClickControl(*m_presenter, first.GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }))
      << (m_dialogs.Boxes().empty() ? CString("no box") : m_dialogs.Boxes().back().text);
  const COrderMsg sent = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 2);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 4499.5);
  EXPECT_EQ(sent.Dest, "CME");
  EXPECT_EQ(sent.Acct, "DEMOF");
  EXPECT_EQ(sent.Source, 'C');
  EXPECT_EQ(sent.Instrument, 'F');

  ASSERT_TRUE(si::ClickControl(*m_presenter, view->HotKeyButton(1).GetSafeHwnd()));
  EXPECT_EQ(view->GetFieldText(CDomeView::kQuantityId), "3");
  EXPECT_EQ(OrdersWith(MsgReasons::Create).size(), 1u);
}

TEST_F(DomeHotKeys, AnOrderKeyForAnotherContractSendsOnceItsDepthIsIn) {
  CHotKeyRow sends = PresetRow(11000, VK_F5, 2, 1, kContract);
  sends.PriceBase = "4501";
  sends.ExecStyle = 1;
  UseRows({sends});
  CDomeView* view = OpenLadder();
  ASSERT_NE(view, nullptr);
  // The ladder shows another symbol first (a stock it does not take: none).
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CDomeView::kSymbolId), "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Return));
  ASSERT_TRUE(m_frame->GetSymbol().IsEmpty());
  // The key as the accelerators hand over the sending range: nothing leaves before the depth.
  m_frame->SendMessage(WM_COMMAND, 11000 + CHotKeyTable::kAltOffset, 0);
  EXPECT_EQ(m_frame->GetSymbol(), CString(kContract));
  EXPECT_TRUE(view->IsHotKeyArmed());
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty());
  // Another press while it waits is ignored.
  m_frame->SendMessage(WM_COMMAND, 11000 + CHotKeyTable::kAltOffset, 0);
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }));
  EXPECT_FALSE(view->IsHotKeyArmed());
  const COrderMsg sent = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(sent.Sym, kContract);
  EXPECT_EQ(sent.Side, 'S');
  Advance(1100);
  EXPECT_EQ(OrdersWith(MsgReasons::Create).size(), 1u);
}

TEST_F(DomeHotKeys, FlattenClosesThePositionAtTheMarketAfterTheQuestion) {
  CDomeView* view = OpenHolding(5);
  ASSERT_NE(view, nullptr);
  m_global->Settings.Misc.MultiCoverConfirm = true;
  m_dialogs.ExpectMessageBox(IDNO, kContract);
  ASSERT_TRUE(si::ClickControl(*m_presenter, Field(*view, CDomeView::kFlattenId)));
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_dialogs.Boxes().back().style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_TRUE(OrdersWith(MsgReasons::Create).empty());
  m_dialogs.ExpectMessageBox(IDYES, kContract);
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CDomeView::kFlattenId));
  ASSERT_TRUE(WaitFor([&] { return OrdersWith(MsgReasons::Create).size() == 1; }))
      << (m_dialogs.Boxes().empty() ? CString("no box") : m_dialogs.Boxes().back().text);
  const COrderMsg closing = OrdersWith(MsgReasons::Create).front();
  EXPECT_EQ(closing.Side, 'S');
  EXPECT_EQ(closing.Qty, 5);
  EXPECT_EQ(closing.Sym, kContract);
  EXPECT_EQ(closing.Instrument, 'F');
  EXPECT_EQ(closing.Acct, "DEMOF");
  EXPECT_EQ(closing.Dest, "CME");
  EXPECT_EQ(closing.PriceType, static_cast<int>(PriceTypes::Mkt));
}

}  // namespace
