/*
 * Drives a stock watch window through its menu commands, mouse, keys, drags and hot keys, and
 * checks the rows, order tickets, message boxes and saved settings that come out. The tests begin
 * with OpenWindow, which points m_frame and m_view at the newest window. Most then fill lines with
 * Type and use Reply to give chosen symbols a quote, since many commands refuse a line without
 * one. Effects that arrive by posted messages are checked after a pump. Key states, settings,
 * registered ticket templates and the static lists of CTicketFrame are shared state, so tests set
 * or clear them around their own steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "guilib/CodeTables.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/OrvHeaderCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/market/AlertLegendDlg.h"
#include "manager/market/SwColumns.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "manager/quotes/SwStatusIcons.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Adds selection, label typing and symbol listing to the fixture. The helpers work on whichever
// window m_view points at, so after a second OpenWindow they act on the new one.
class StockWatchCommands : public StockWatchTest {
 protected:
  // Makes the selection exactly the given items by clearing every row first. The selection mark
  // ends on the last item listed; an empty list clears the selection but leaves the mark where it
  // was.
  void Select(std::initializer_list<int> items) {
    CListCtrl& list = m_view->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    for (int item : items) {
      list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
      list.SetSelectionMark(item);
    }
  }
  // Serves the posted messages, and those they post.
  void Settle() {
    // Stops at the first round that handles nothing. The limit of ten rounds keeps a message that
    // posts itself again from hanging the test.
    for (int i = 0; i < 10 && m_loop->PumpPending() > 0; ++i) {
    }
  }
  // Types into the open label editor, as the user does, and ends it with Enter.
  void EnterText(const char* text) {
    // A failed ASSERT leaves this helper, not the calling test, so the test would go on with its
    // next line.
    ASSERT_NE(m_view->GetListCtrl().GetEditControl(), nullptr);
    // The editor opens with its text selected: a key replaces it.
    if (*text) {
      TypeText(text);
    } else {
      // Typing an empty string would leave the selected old text in place, and Enter would then
      // commit it. Backspace removes it, so the entry really is empty.
      PressKey(VK_BACK);
    }
    // Enter closes the editor. Settling afterwards lets an editor for the next line open before
    // the next EnterText looks for one.
    PressKey(VK_RETURN);
    Settle();
  }
  // Reads the symbol held by each row in display order, not the text painted in the list, so
  // comparing the result checks both content and order.
  std::vector<CString> Symbols() {
    std::vector<CString> symbols;
    for (int i = 0; i < m_view->GetRowCount(); ++i) symbols.push_back(Row(i).symbol);
    return symbols;
  }
};

TEST_F(StockWatchCommands, SymbolEntryGoesOnBelowUntilAnEmptyEntry) {
  OpenWindow();
  m_view->AddSymbolRow();
  // The editor has to be open before the first EnterText, which asserts that there is one.
  Settle();
  EnterText("ibm");
  EnterText("msft");
  // The empty third entry ends the chain and its line is not kept: three entries leave two rows.
  // The lower-case input comes back in capitals.
  EnterText("");
  EXPECT_EQ(Symbols(), (std::vector<CString>{"IBM", "MSFT"}));
  EXPECT_TRUE(m_view->IsModified());

  // An emptied entry on a line that had a symbol changes nothing.
  Select({0});
  m_view->EditSelectedRowSymbol();
  EnterText("");
  EXPECT_EQ(m_view->GetListCtrl().GetEditControl(), nullptr) << "entry ended there";
}

TEST_F(StockWatchCommands, MovesInsertsAndDeletesKeepTheRowsNumbered) {
  OpenWindow();
  Type({"AAA", "BBB", "CCC"});
  Select({2});
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA", "CCC", "BBB"}));
  // The mark follows the moved line from 2 to 1, so the next command acts on CCC again without a
  // new selection.
  EXPECT_EQ(m_view->GetListCtrl().GetSelectionMark(), 1);
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  // The first of these two moves takes CCC from 1 to 0. The second finds it at the top already and
  // must change nothing.
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"CCC", "AAA", "BBB"})) << "the first stays first";
  // The blank goes in at the selected line's place, index 0, and pushes CCC, AAA and BBB to 1, 2
  // and 3. That is why BBB is picked with 3 below.
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdInsertBlank);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"", "CCC", "AAA", "BBB"}));
  Select({3});
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdDeleteRow);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"", "CCC", "AAA"}));
  // rowIndex is a stored copy of the row's position, so every move, insert and delete has to
  // renumber the rows it shifts.
  for (int i = 0; i < m_view->GetRowCount(); ++i) EXPECT_EQ(Row(i).rowIndex, i);
}

TEST_F(StockWatchCommands, ADropAddsSymbolsUpToTheLimitAndWarnsOnce) {
  // The limit is written before the window opens, so it is in place whenever the window reads it.
  WritePrivateProfileString("SpecialValues", "MaxStocks", "5", CAppSettings::kValuesFile);
  OpenWindow();
  Type({"AAA", "BBB"});
  CDragAndDropInfo drag;
  // Builds S0 to S9. The two lists run in parallel, one second text for each symbol.
  for (int i = 0; i < 10; ++i) {
    drag.Symbols.AddTail("S" + CString(std::to_string(i).c_str()));
    drag.SecondTexts.AddTail(drag.Symbols.GetTail());
  }
  m_dialogs.ExpectMessageBox(IDOK);
  // Two rows are there and the limit is 5, so 3 of the 10 symbols fit and the return value counts
  // those. The other seven together raise one message box.
  EXPECT_EQ(m_view->AddDroppedSymbols(drag.IncodeFixString()), 3);
  EXPECT_EQ(m_view->GetRowCount(), 5);
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
  // A text that stops fitting the format is taken only up to there.
  m_view->GetListCtrl().DeleteAllItems();
  // The list was emptied first, so the limit of 5 cannot be what stops the count. IBM is read
  // whole and counted; the entry after it breaks off and is not.
  EXPECT_EQ(m_view->AddDroppedSymbols("1=IBM~1=MS"), 1);
}

TEST_F(StockWatchCommands, TheDragTextCarriesTheQuotedSymbolsOfTheSelection) {
  OpenWindow();
  Type({"IBM", "*Tech", "MSFT", "NEW"});
  Reply({"IBM", "MSFT"});
  // All four lines are selected, but *Tech is a text line and NEW got no quote, so two symbols are
  // left to carry.
  Select({0, 1, 2, 3});
  CDragAndDropInfo drag;
  ASSERT_TRUE(drag.DecodeFixString(m_view->BuildDragText()));
  ASSERT_EQ(drag.Symbols.GetCount(), 2);
  EXPECT_EQ(drag.Symbols.GetHead(), "IBM");
  EXPECT_EQ(drag.Symbols.GetTail(), "MSFT");
}

TEST_F(StockWatchCommands, AnAltDragMovesALineAndEscapeEndsItWithoutMoving) {
  OpenWindow();
  Type({"AAA", "BBB", "CCC", "DDD"});
  CListCtrl& list = m_view->GetListCtrl();
  // Looks the rectangle up at each call, so it gives the place of whichever line is at that index
  // now, also after lines have moved.
  const auto middleOf = [&](int item) {
    CRect rect;
    list.GetItemRect(item, &rect, LVIR_BOUNDS);
    return rect.CenterPoint();
  };
  // Moves carry the left-button flag, as they do while the button is held; the button-up message
  // carries none.
  const auto send = [&](UINT message, CPoint point) {
    m_view->SendMessage(message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0,
                        MAKELPARAM(point.x, point.y));
  };
  CRect client;
  m_view->GetClientRect(&client);
  // Four pixels above the bottom edge of the client area, below the last of the four lines. A drop
  // there has no line under it and is taken as "after the last one".
  const CPoint belowAll(40, client.bottom - 4);
  // BeginDrag goes by the keys held down: with Alt it moves a line within the window, while the
  // test with Ctrl drags symbols out.
  SetKeyState(VK_MENU, true, false);
  // The first line dragged below the last goes to the end, the last line marked on the way.
  Select({0});
  m_view->BeginDrag(0, middleOf(0));
  ASSERT_TRUE(m_view->IsMovingRow());
  // The row's picture follows the pointer, 8 pixels behind its hot spot.
  ASSERT_TRUE(m_view->HasDragImage());
  send(WM_MOUSEMOVE, belowAll);
  // The drag picture is placed in screen coordinates, while the mouse messages use the view's own,
  // so the expected point is converted.
  CPoint screen = belowAll;
  m_view->ClientToScreen(&screen);
  EXPECT_TRUE(CurrentDragImage().dragging);
  EXPECT_TRUE(CurrentDragImage().visible);
  EXPECT_EQ(CurrentDragImage().screen, screen);
  EXPECT_EQ(CurrentDragImage().hotSpot, CPoint(8, 8));
  EXPECT_TRUE(Row(3).Is(CSwRow::kDropTarget));
  EXPECT_TRUE(Row(3).Is(CSwRow::kDropBelow));
  send(WM_LBUTTONUP, belowAll);
  EXPECT_FALSE(CurrentDragImage().dragging);
  EXPECT_FALSE(m_view->HasDragImage());
  EXPECT_EQ(Symbols(), (std::vector<CString>{"BBB", "CCC", "DDD", "AAA"}));
  // The target mark was set on DDD at index 3. Taking AAA out from above moved DDD to index 2, so
  // that is where a leftover mark would show.
  EXPECT_FALSE(Row(2).Is(CSwRow::kDropTarget));
  EXPECT_EQ(list.GetSelectionMark(), 3);
  // The last line dropped on the first goes before it.
  Select({3});
  m_view->BeginDrag(3, middleOf(3));
  // Ten pixels above the middle of the first line, so the drop goes before that line and not after
  // it. This also undoes the first move and restores the starting order.
  const CPoint firstTop(40, middleOf(0).y - 10);
  send(WM_MOUSEMOVE, firstTop);
  send(WM_LBUTTONUP, firstTop);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA", "BBB", "CCC", "DDD"}));
  // Escape ends a drag on its way: nothing moves, no mark stays.
  m_view->BeginDrag(1, middleOf(1));
  send(WM_MOUSEMOVE, belowAll);
  MSG escape{};
  escape.hwnd = m_view->GetSafeHwnd();
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  // The frame sees key messages before they are dispatched. TRUE means it consumed Escape, so the
  // key goes no further.
  EXPECT_TRUE(m_frame->PreTranslateMessage(&escape));
  EXPECT_FALSE(m_view->IsMovingRow());
  EXPECT_FALSE(CurrentDragImage().dragging) << "the picture goes with the drag";
  EXPECT_FALSE(Row(3).Is(CSwRow::kDropTarget));
  // The user's button still comes up after Escape. With the drag already over, that release must
  // not move anything.
  send(WM_LBUTTONUP, belowAll);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA", "BBB", "CCC", "DDD"}));
  // Alt has to be up before the next BeginDrag, or it would start another line move instead of a
  // selection band.
  SetKeyState(VK_MENU, false, false);

  // With "ClickDrag" 1 a band from the third line up to the first selects what it crosses.
  m_global->Settings.General.ClickDrag = 1;
  Select({3});
  m_view->BeginDrag(2, middleOf(2));
  send(WM_MOUSEMOVE, CPoint(40, middleOf(0).y));
  send(WM_LBUTTONUP, CPoint(40, middleOf(0).y));
  std::vector<int> selected;
  for (int item = 0; item < m_view->GetRowCount(); ++item) {
    if (list.GetItemState(item, LVIS_SELECTED)) selected.push_back(item);
  }
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
  // Escape during a band deselects every line.
  m_view->BeginDrag(2, middleOf(2));
  EXPECT_TRUE(m_frame->PreTranslateMessage(&escape));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

TEST_F(StockWatchCommands, SymbolsDraggedToAnotherWatchBecomeItsLines) {
  OpenWindow();
  CStockWatchFrame* target = m_frame;
  CStockWatchView* targetView = m_view;
  // Moves the first window down to y 450 to 850, so that both windows can be hit by a screen point
  // of their own.
  target->MoveWindow(CRect(0, 450, 900, 850));
  OpenWindow();
  Type({"IBM", "*Tech", "MSFT"});
  Reply({"IBM", "MSFT"});
  Select({0, 1, 2});
  // The scripts below need the scripted service; with another one in place the test stops here
  // instead of waiting for real mouse input.
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  drags->Reset();  // the service outlives each test
  const CPoint into = ClientToScreenPoint(targetView, CPoint(40, 40));
  const CPoint own = ClientToScreenPoint(m_view, CPoint(40, 40));
  // Over its own window the drag drops nothing; over the other it copies the quoted symbols.
  drags->OnNextDrag([&] {
    // A script supplies the mouse input while BeginDrag is running its drag. Scripts are used in
    // the order queued, so this one serves the first BeginDrag and the next one the second.
    InjectMouseMove(own);
    InjectMouseUp(own);
  });
  drags->OnNextDrag([&] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  m_frame->BringToFront();
  // Ctrl makes BeginDrag carry symbols out of the window. It stays down over both drags and is
  // released after the second.
  SetKeyState(VK_CONTROL, true, false);
  m_view->BeginDrag(0, CPoint(40, 10));
  // Dropping on the source window must not add its own symbols again, so the count is still the
  // three typed lines.
  EXPECT_EQ(m_view->GetRowCount(), 3);
  m_view->BeginDrag(0, CPoint(40, 10));
  SetKeyState(VK_CONTROL, false, false);
  EXPECT_EQ(drags->DragsRun(), 2);
  EXPECT_TRUE(drags->Failures().empty());
  // Three lines were selected, but the text line *Tech has no quote and is left behind.
  ASSERT_EQ(targetView->GetRowCount(), 2);
  EXPECT_EQ(targetView->GetRow(0)->symbol, "IBM");
  EXPECT_EQ(targetView->GetRow(1)->symbol, "MSFT");
  EXPECT_TRUE(targetView->HasKey("MSFT")) << "its quote is asked for";
  EXPECT_NE(target, m_frame);
}

TEST_F(StockWatchCommands, TheStatusIconsAcknowledgeAndTheNewsIconClears) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  CSwRow& row = Row(0);
  row.Set(CSwRow::kNewsMark, true);
  row.SetHalt(2);
  // While the news mark is shown, x 20 lies past its icon, so the click goes to the halt and
  // acknowledges it. The click at x 3 lands on the news icon itself.
  m_view->OnStatusIconClick(0, 20);
  EXPECT_EQ(row.Halt(), CSwRow::kAcknowledged);
  EXPECT_TRUE(row.Is(CSwRow::kNewsMark)) << "the click was past the news icon";
  m_view->OnStatusIconClick(0, 3);
  EXPECT_FALSE(row.Is(CSwRow::kNewsMark));
}

// One order and the number the check must give back for it, where 0 means the order is accepted.
struct SCheckCase {
  const char* name;
  int qty;
  const char* sym;
  const char* dest;
  const char* acct;
  char tif;
  char side;
  int priceType;
  double limit;
  double stop;
  UINT refusal;
};

TEST_F(StockWatchCommands, TheHotKeyOrderCheckRefusesInItsOrder) {
  OpenWindow();
  CAcctRplyMsg accounts;
  // DEMO1 has to be known to the position store. Otherwise the later cases would stop at the
  // unknown account, 2885, and not reach the checks they are meant for.
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "DEMO1";
  accounts.Accts.push_back(std::move(acct));
  CString last;
  m_global->Cache.Positions().ApplyAccountReply(accounts, last);
  const int lmt = static_cast<int>(PriceTypes::Lmt);
  const int stp = static_cast<int>(PriceTypes::LmtStp);
  // Each refused case is filled in just far enough to pass the checks before its own. The first
  // lacks everything yet gives 2881, so quantity is tested first; a symbol or destination of one
  // blank counts as missing. The swipe case has the same zero limit that gives 2889 for ARCA and
  // still passes.
  const SCheckCase cases[] = {
      {"no quantity", 0, "", "", "", 0, 0, 0, 0, 0, 2881},
      {"no symbol", 100, " ", "", "", 0, 0, 0, 0, 0, 2882},
      {"no destination", 100, "IBM", " ", "", 0, 0, 0, 0, 0, 2883},
      {"no account", 100, "IBM", "ARCA", "", 0, 0, 0, 0, 0, 2884},
      {"unknown account", 100, "IBM", "ARCA", "NOPE", 'D', 'B', lmt, 1, 0, 2885},
      {"no time in force", 100, "IBM", "ARCA", "DEMO1", 0, 'B', lmt, 1, 0, 2887},
      {"no side", 100, "IBM", "ARCA", "DEMO1", 'D', 0, lmt, 1, 0, 2888},
      {"limit without price", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', lmt, 0, 0, 2889},
      {"stop without price", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', stp, 1, 0, 2890},
      {"no price type", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', 0, 1, 0, 2891},
      {"swipe skips the price", 100, "IBM", "SWIPE", "DEMO1", 'D', 'B', lmt, 0, 0, 0},
      {"a sound order", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', lmt, 1, 0, 0},
  };
  for (const SCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    COrderMsg order;
    order.Qty = c.qty;
    order.Sym = c.sym;
    order.Dest = c.dest;
    order.Acct = c.acct;
    order.Tif = c.tif;
    order.Side = c.side;
    order.PriceType = c.priceType;
    order.LmtPrice = c.limit;
    order.StpPrice = c.stop;
    // No case expects 99, so the accepted orders also prove that the check writes 0 itself and
    // does not leave the variable untouched.
    UINT refusal = 99;
    EXPECT_EQ(m_view->CheckSwipeOrder(order, &refusal), c.refusal == 0);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST_F(StockWatchCommands, TheIconLegendOpensOnceFollowsItsSizeAndOpensAgainAfterClosing) {
  OpenWindow();
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  CAlertLegendDlg* legend = m_frame->GetAlertLegend();
  ASSERT_NE(legend, nullptr);
  auto& list = *static_cast<CListCtrl*>(legend->GetDlgItem(CAlertLegendDlg::kList));
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(SwIcon::Count));
  EXPECT_NE(legend->GetIcon(FALSE), nullptr) << "the pack's small icon in the caption";
  // One line per icon with its own picture; the three "seen" imbalances share their words.
  EXPECT_EQ(list.GetItemText(static_cast<int>(SwIcon::Halted), 1), LoadResText(6529));
  // These icons keep separate lines and pictures although their wording is the same, so a line is
  // found by its icon value and not by its text.
  for (SwIcon seen : {SwIcon::ImbalanceSeen, SwIcon::DaySeen, SwIcon::OpeningSeen}) {
    EXPECT_EQ(list.GetItemText(static_cast<int>(seen), 1), LoadResText(6519));
  }
  CImageList* icons = list.GetImageList(LVSIL_SMALL);
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->GetImageCount(), static_cast<int>(SwIcon::Count));
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  // The value of the icon serves as both line number and image index, so reordering SwIcon means
  // keeping the list and the image strip in step.
  item.iItem = static_cast<int>(SwIcon::Paused);
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_EQ(item.iImage, static_cast<int>(SwIcon::Paused));
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  EXPECT_EQ(m_frame->GetAlertLegend(), legend) << "brought to the front, not opened twice";
  // The list has to fill the client area after a resize. Sizes are compared, since one rectangle
  // is in client and the other in screen coordinates.
  legend->MoveWindow(CRect(0, 0, 500, 400));
  CRect client;
  legend->GetClientRect(&client);
  CRect listRect;
  list.GetWindowRect(&listRect);
  EXPECT_EQ(listRect.Width(), client.Width());
  EXPECT_EQ(listRect.Height(), client.Height());
  legend->SendMessage(WM_COMMAND, IDCANCEL);
  // The frame's pointer to the legend is read after pending messages have run, so the close has
  // finished by then.
  m_loop->PumpPending();
  EXPECT_EQ(m_frame->GetAlertLegend(), nullptr);
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  ASSERT_NE(m_frame->GetAlertLegend(), nullptr);
  // A legend still open goes with its window.
  m_frame->DestroyWindow();
  // The pointer refers to a destroyed window from here on, so it is cleared before anything can
  // use it.
  m_frame = nullptr;
  m_loop->PumpPending();
}

TEST_F(StockWatchCommands, DefaultQuantitiesOpenCloseAndAdd) {
  OpenWindow();
  CAppSettings& settings = m_global->Settings;
  // 500 serves twice below: as the quantity for a new position, and as the step when QtyToInc is
  // -1.
  settings.VurGeneral.QtyToOpen = 500;
  settings.Misc.RoundUp = true;
  settings.Foe.DefQty = 7;
  settings.Ooe.DefQty = 3;
  const CString buy = LoadResText(2709);
  const CString sell = LoadResText(2710);
  // toClose above zero is a percentage of the position and below zero a fixed quantity. toInc is
  // the quantity to add, or -1 to fill up to the next multiple of the opening quantity.
  struct Case {
    int toClose;
    int toInc;
    CString side;
    int position;
    char instrument;
    int quantity;
  };
  // Half of 301 is 150.5, which rounds up to 200; a quarter is 75.25 and gives 75, less than a lot
  // and not raised to 100. With toInc -1, a position of 700 needs 300 to reach 1000, while 1000 is
  // on a multiple already and goes on to 1500, so 500. The last two cases take the quantity from
  // Foe and Ooe instead.
  const Case cases[] = {
      {50, 100, buy, 0, 'E', 500},       // nothing held: the opening quantity
      {50, 100, sell, 301, 'E', 200},    // half of a long, rounded up to a lot
      {25, 100, sell, 301, 'E', 75},     // a quarter, the fraction dropped
      {-300, 100, buy, -800, 'E', 300},  // a fixed closing quantity
      {50, 100, buy, 300, 'E', 100},     // adding to a long
      {50, -1, buy, 700, 'E', 300},      // up to the next 500 above the position
      {50, -1, buy, 1000, 'E', 500},     // strictly above
      {50, 100, buy, 0, 'F', 7},        {50, 100, buy, 0, 'O', 3},
  };
  for (const Case& c : cases) {
    settings.VurGeneral.QtyToClose = c.toClose;
    settings.VurGeneral.QtyToInc = c.toInc;
    EXPECT_EQ(m_view->GetDefaultQuantity("ZZZT", c.side, c.position, c.instrument), c.quantity)
        << c.toClose << " " << c.toInc << " " << c.position;
  }
}

TEST_F(StockWatchCommands, ADoubleClickOnBidOrAskChoosesTheSide) {
  OpenWindow();
  Type({"IBM"});
  CPositionItemEx held;
  const CString buy = LoadResText(2709);
  const CString sell = LoadResText(2710);
  const CString shortSell = LoadResText(2711);
  struct Case {
    bool takeJoin;
    int position;
    int column;
    CString side;
  };
  // Without TakeJoin the bid buys and the ask sells; with it the two columns swap. Selling becomes
  // a short sale when the position is 0 and an ordinary sale when 200 are held. Other columns,
  // such as the last price, give an empty text.
  const Case cases[] = {
      {false, 0, swcol::kBid, buy},        {false, 0, swcol::kAsk, shortSell},
      {false, 200, swcol::kAsk, sell},     {true, 0, swcol::kAsk, buy},
      {true, 200, swcol::kBid, sell},      {true, 0, swcol::kBid, shortSell},
      {false, 0, swcol::kLast, CString()},
  };
  for (const Case& c : cases) {
    m_global->Settings.VurGeneral.TakeJoin = c.takeJoin;
    held.Position = c.position;
    // The row just borrows this pointer; held stays owned by the test.
    Row(0).positionItem = &held;
    EXPECT_EQ(m_view->GetClickSideText(c.column, Row(0)), c.side) << c.takeJoin << c.column;
  }
  // held ends with this function while the row lives on in the window, so the pointer must be
  // taken out first.
  Row(0).positionItem = nullptr;
}

TEST_F(StockWatchCommands, DoubleClicksOpenOrderWindowsWithTheSide) {
  // Registers CTicketFrame for window kind 101. It records the arguments it is opened with, so the
  // test can inspect the ticket without a real order window.
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  m_global->SetKindTemplate(101, &ticket);
  // The list is static and may hold tickets from an earlier test; the counts below start from
  // zero.
  CTicketFrame::opened.clear();
  OpenWindow();
  Type({"IBM", "MSFT"});
  Reply({"IBM", "MSFT"});
  CListCtrl& list = m_view->GetListCtrl();
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetSelectionMark(1);
  // Order entry by position: flat, and the flat price is not the long-sale one: sell short.
  m_view->Settings().doubleClickAction = 10;
  m_view->RunDoubleClickAction(1, swcol::kLast);
  // The level 1 window, with the side of the ask column when the column decides.
  m_view->Settings().doubleClickAction = 4;
  m_view->Settings().columnDoubleClick = true;
  // The click is on the bid column and TakeJoin is not set here, so the side is buy, text 2709.
  m_view->RunDoubleClickAction(1, swcol::kBid);
  // The menu's buy command.
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdBuy);
  ASSERT_EQ(CTicketFrame::opened.size(), 3u);
  EXPECT_EQ(CTicketFrame::opened[0].symbol, "MSFT");
  EXPECT_EQ(CTicketFrame::opened[0].side, LoadResText(2711));
  EXPECT_EQ(CTicketFrame::opened[1].side, LoadResText(2709));
  EXPECT_EQ(CTicketFrame::opened[2].side, LoadResText(2709));
  EXPECT_EQ(CTicketFrame::opened[2].linkSource, m_frame);
  // Two rows selected without the list order entry: no ticket.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // With both rows selected the command is ambiguous, so the number of opened tickets has to stay
  // at three.
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdSell);
  EXPECT_EQ(CTicketFrame::opened.size(), 3u);
  // The tickets are destroyed while their template still exists. The template is a local, so its
  // pointer is then taken out of m_global before the function ends.
  WindowManager::Get().DestroyAll();
  m_global->SetKindTemplate(101, nullptr);
}

TEST_F(StockWatchCommands, TheWindowMenuOpensWindowsForTheOneSelectedQuotedLine) {
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  // The three window kinds share one template, so whichever command runs, its window is recorded
  // in the same list and in the order of the commands.
  for (int kind : {101, 102, 105}) m_global->SetKindTemplate(kind, &ticket);
  CTicketFrame::opened.clear();
  OpenWindow();
  Type({"IBM", "*Tech", "MSFT"});
  Reply({"IBM", "MSFT"});
  const UINT commands[] = {CStockWatchFrame::kCmdOrderWindow, CStockWatchFrame::kCmdMarketWindow,
                           CStockWatchFrame::kCmdTasWindow};
  const auto enabled = [&](UINT id) {
    CCmdUIQuery query(id);
    // The query has to be handled, since an unhandled one would leave the enabled flag at its
    // starting value and say nothing about the command.
    EXPECT_TRUE(m_frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return query.m_bEnabled != FALSE;
  };
  // A text line, or two lines: nothing to open, whatever reaches the command.
  for (const std::initializer_list<int>& selection : {std::initializer_list<int>{1}, {0, 2}}) {
    Select(selection);
    for (UINT id : commands) {
      EXPECT_FALSE(enabled(id)) << id;
      // Sends the command even though it is disabled, because it can arrive by other ways than the
      // menu. The handler has to check the selection again itself.
      m_frame->SendMessage(WM_COMMAND, id);
    }
  }
  EXPECT_TRUE(CTicketFrame::opened.empty());
  Select({2});
  for (UINT id : commands) {
    EXPECT_TRUE(enabled(id)) << id;
    m_frame->SendMessage(WM_COMMAND, id);
  }
  ASSERT_EQ(CTicketFrame::opened.size(), 3u);
  for (const SWindowArgs& args : CTicketFrame::opened) EXPECT_EQ(args.symbol, "MSFT");
  EXPECT_EQ(CTicketFrame::opened[0].linkSource, m_frame);
  WindowManager::Get().DestroyAll();
  for (int kind : {101, 102, 105}) m_global->SetKindTemplate(kind, nullptr);
}

TEST_F(StockWatchCommands, CtrlTabAndCtrlArrowsMoveBetweenWindows) {
  OpenWindow();
  CStockWatchFrame* first = m_frame;
  OpenWindow();
  CStockWatchFrame* second = m_frame;
  // Sends one key with Ctrl held to the given window and tells whether the frame took it. A key
  // message carries no modifiers, so Ctrl and Shift are set as key states and released again
  // before the result is returned.
  const auto press = [](CStockWatchFrame* frame, UINT key, bool shift) {
    frame->SetActiveWindow();
    SetKeyState(VK_CONTROL, true, false);
    SetKeyState(VK_SHIFT, shift, false);
    MSG msg{};
    msg.hwnd = frame->GetView()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    const bool taken = frame->PreTranslateMessage(&msg) != FALSE;
    SetKeyState(VK_CONTROL, false, false);
    SetKeyState(VK_SHIFT, false, false);
    return taken;
  };
  EXPECT_TRUE(press(first, VK_TAB, false));
  EXPECT_EQ(::GetActiveWindow(), second->GetSafeHwnd());
  EXPECT_TRUE(press(second, VK_TAB, true));
  EXPECT_EQ(::GetActiveWindow(), first->GetSafeHwnd());
  EXPECT_TRUE(press(first, VK_RIGHT, false));
  EXPECT_EQ(::GetActiveWindow(), second->GetSafeHwnd());
  EXPECT_TRUE(press(second, VK_LEFT, false));
  EXPECT_EQ(::GetActiveWindow(), first->GetSafeHwnd());
}

TEST_F(StockWatchCommands, CommandsAreEnabledByTheSelection) {
  OpenWindow();
  Type({"IBM", "*Tech", "MSFT"});
  Reply({"IBM", "MSFT"});
  // Gives the enabled flag and the check mark of a command, and fails the test when nobody answers
  // the query.
  const auto state = [&](UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return std::make_pair(query.m_bEnabled != FALSE, query.m_nCheck);
  };
  using V = CStockWatchView;
  struct SCase {
    std::initializer_list<int> selection;
    UINT id;
    bool enabled;
  } const cases[] = {
      {{0}, V::kCmdMoveUp, false},      {{2}, V::kCmdMoveUp, true},
      {{2}, V::kCmdMoveDown, false},    {{0}, V::kCmdMoveDown, true},
      {{0, 2}, V::kCmdMoveUp, false},   {{0, 2}, V::kCmdInsertBlank, false},
      {{1}, V::kCmdInsertBlank, true},  {{0, 2}, V::kCmdDeleteRow, false},
      {{1}, V::kCmdCloseNow, false},    {{0}, V::kCmdCloseNow, true},
      {{0, 2}, V::kCmdCloseNow, false}, {{0, 2}, V::kCmdClose, true},
      {{1}, V::kCmdCancelAll, false},   {{1, 2}, V::kCmdCancelSells, true},
      {{0}, V::kCmdLinkSymbol, false},  {{0}, V::kCmdResetSelectedAlerts, false},
      {{0}, V::kCmdCloseAllRows, true},
  };
  for (const SCase& c : cases) {
    Select(c.selection);
    EXPECT_EQ(state(c.id).first, c.enabled) << c.id << " with " << c.selection.size();
  }
  // Linking needs a link group; resetting selected alerts a selected alert.
  Select({0});
  m_frame->SetLinkGroup(3);
  EXPECT_TRUE(state(V::kCmdLinkSymbol).first);
  // A countdown other than zero stands for an alert in progress, which gives the reset command
  // something to act on.
  Row(0).alertCountdown = 5;
  EXPECT_TRUE(state(V::kCmdResetSelectedAlerts).first);
  // Marking one symbol for highlighting needs finite highlights of chosen symbols.
  EXPECT_FALSE(state(V::kCmdToggleHilite).first);
  m_view->Settings().finiteHilite = true;
  m_view->Settings().hiliteAll = false;
  // The two settings make the command available but mark nothing. Running it sets the check from 0
  // to 1 for the selected line.
  EXPECT_EQ(state(V::kCmdToggleHilite), std::make_pair(true, 0));
  m_view->SendMessage(WM_COMMAND, V::kCmdToggleHilite);
  EXPECT_EQ(state(V::kCmdToggleHilite), std::make_pair(true, 1));
  EXPECT_EQ(state(V::kCmdToggleHeader).second, 1);
}

TEST_F(StockWatchCommands, CancelAndCloseQuestionsNameTheSideOrTheKind) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  Select({0});
  // The questions depend on these confirmation options, so both are switched on before the
  // commands run.
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_global->Settings.Misc.MultiCoverConfirm = true;
  using V = CStockWatchView;
  const struct {
    UINT id;
    const char* caption;
  } cases[] = {
      {V::kCmdCancelAll, "Confirm Cancel All Orders"},
      {V::kCmdCancelBuys, "Confirm Cancel All buy Orders"},
      {V::kCmdCancelSellsAndShorts, "Confirm Cancel All sell and short sale Orders"},
      {V::kCmdClose, "Confirm Close All Positions"},
  };
  for (const auto& c : cases) {
    m_dialogs.Reset();
    // Answering No stops the command, so the next case finds the same line, position and orders.
    m_dialogs.ExpectMessageBox(IDNO);
    m_view->SendMessage(WM_COMMAND, c.id);
    ASSERT_EQ(m_dialogs.Boxes().size(), 1u) << c.id;
    EXPECT_EQ(m_dialogs.Boxes().front().caption, c.caption);
  }
}

TEST_F(StockWatchCommands, TheBarsTheWindowShowsAreTheOnesItSaves) {
  const CString file = m_global->GetLayoutFileName();
  // The flags stand in a fixed order: the second is the menu bar and the fourth the status bar.
  // They are written before the window opens, because that is when they are applied.
  WritePrivateProfileString("StockWatch-0", "ControlBars", "0,1,0,1,0", file);
  OpenWindow();
  EXPECT_FALSE(m_frame->GetStyle() & WS_CAPTION);
  EXPECT_NE(m_frame->GetMenu(), nullptr);
  ASSERT_NE(m_frame->GetStatusBar(), nullptr);
  EXPECT_TRUE(m_frame->GetStatusBar()->IsWindowVisible());
  EXPECT_FALSE(m_frame->IsHeaderShown());
  // The menu bar goes; the section keeps what shows.
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdToggleMenu);
  EXPECT_EQ(m_frame->GetMenu(), nullptr);
  m_view->SaveSettings(false, false);
  // Just the second flag has gone from 1 to 0; the status bar keeps its 1, so saving reflects what
  // is on screen and not what was loaded.
  EXPECT_EQ(GetProfileText(file, m_frame->GetSection(), "ControlBars", ""), "0,0,0,1,0");
  // Without the list the older keys decide: no status bar by default.
  WritePrivateProfileString("StockWatch-0", "ControlBars", nullptr, file);
  WritePrivateProfileString("StockWatch-0", "ShowTitle", "1", file);
  m_frame->DestroyWindow();
  OpenWindow();
  EXPECT_TRUE(m_frame->GetStyle() & WS_CAPTION);
  EXPECT_FALSE(m_frame->GetStatusBar()->IsWindowVisible());
  EXPECT_TRUE(m_frame->IsHeaderShown());
}

// An order key on the selected line, every field filled: each case leaves one open or wrong.
CHotKeyRow OrderKey() { return BuyHotKeyRow("20.5"); }

TEST_F(StockWatchCommands, HotKeyOrdersLeftOpenOrForAnotherSymbolAreRefusedAndExplained) {
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  m_global->SetKindTemplate(101, &ticket);
  CTicketFrame::opened.clear();
  CTicketFrame::orders.clear();
  OpenWindow();
  Type({"IBM", "NEW"});
  Reply({"IBM"});
  // Marker texts a key can hold in place of a value: one leaves the field to be filled in by the
  // user, the other asks for the default.
  const CString open = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  // Each change spoils one field of an otherwise complete key, so the refusal can be traced to
  // that field.
  struct Case {
    const char* name;
    int item;  // -1: no line
    std::function<void(CHotKeyRow&)> change;
    UINT refusal;
  };
  const Case cases[] = {
      {"a window key", 0, [](CHotKeyRow& k) { k.Category = CHotKeyRow::kCategoryWindow; }, 6330},
      {"no line", -1, [](CHotKeyRow&) {}, 6331},
      {"a line without a quote", 1, [](CHotKeyRow&) {}, 6332},
      {"another symbol", 0, [](CHotKeyRow& k) { k.Symbol = "MSFT"; }, 6333},
      {"destination left open", 0, [&](CHotKeyRow& k) { k.Destination = open; }, 6334},
      {"account left open", 0, [&](CHotKeyRow& k) { k.Account = open; }, 6002},
      {"quantity left open", 0, [](CHotKeyRow& k) { k.Quantity = CHotKeyRow::kQtyCurrent; }, 6336},
      {"no price key", 0, [](CHotKeyRow& k) { k.PriceBase = LoadResText(3543); }, 6338},
      {"time in force left open", 0, [&](CHotKeyRow& k) { k.TimeInForce = open; }, 6340},
      {"price left open", 0, [&](CHotKeyRow& k) { k.PriceBase = open; }, 6341},
      {"default price switched off", 0, [&](CHotKeyRow& k) { k.PriceBase = byDefault; }, 6342},
      {"display left open", 0, [](CHotKeyRow& k) { k.SecondQuantity = CHotKeyRow::kQtyCurrent; },
       6344},
      {"an unknown account", 0, [](CHotKeyRow& k) { k.Account = "NOPE"; }, 2885},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh key for each case, so that one case's change does not reach the next.
    CHotKeyRow key = OrderKey();
    c.change(key);
    m_dialogs.Reset();
    // The expected text is compared when the box appears and a mismatch is kept in Failures, so
    // both the number of boxes and Failures are checked.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(c.refusal));
    EXPECT_FALSE(m_view->SendHotKeyOrder(&key, c.item < 0 ? nullptr : &Row(c.item), CString()));
    EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(m_dialogs.Failures().empty());
  }
  m_dialogs.Reset();
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6329));
  // A missing key is reported with a message of its own even though the line is good.
  EXPECT_FALSE(m_view->SendHotKeyOrder(nullptr, &Row(0), CString()));
  EXPECT_TRUE(CTicketFrame::opened.empty());

  // With the level 1 option the incomplete order goes to a level 1 window instead.
  m_global->Settings.HotKeys.LevelOne = true;
  m_dialogs.Reset();
  CHotKeyRow key = OrderKey();
  key.Account = open;
  // Still returns false: the order was handed to a window for completion and not sent. No message
  // box appears either, since the window takes its place.
  EXPECT_FALSE(m_view->SendHotKeyOrder(&key, &Row(0), CString()));
  EXPECT_TRUE(m_dialogs.Boxes().empty());
  ASSERT_EQ(CTicketFrame::orders.size(), 1u);
  const COrderMsg& handed = CTicketFrame::orders[0];
  EXPECT_EQ(handed.Sym, "IBM");
  EXPECT_EQ(handed.Side, 'B');
  EXPECT_EQ(handed.Qty, 100);
  EXPECT_EQ(handed.Dest, "ARCA");
  // The field left open arrives empty, while the others are filled from the key and the line. The
  // user has just the account left to choose.
  EXPECT_TRUE(handed.Acct.IsEmpty());
  EXPECT_DOUBLE_EQ(handed.LmtPrice, 20.5);
  EXPECT_EQ(CTicketFrame::opened[0].symbol, "IBM");
  EXPECT_EQ(CTicketFrame::opened[0].side, OrvGuiOrderSideCodeToString('B'));
  // A key without a price says so whatever the option.
  key = OrderKey();
  key.Destination = LoadResText(3543);
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6338));
  // With LevelOne still on, text 3543 in the destination brings the 6338 message and not a window,
  // so the list stays at the one order from before.
  EXPECT_FALSE(m_view->SendHotKeyOrder(&key, &Row(0), CString()));
  EXPECT_EQ(CTicketFrame::orders.size(), 1u);
  WindowManager::Get().DestroyAll();
  m_global->SetKindTemplate(101, nullptr);
}

TEST_F(StockWatchCommands, WindowHotKeysRunTheWindowsActions) {
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  m_global->SetKindTemplate(101, &ticket);
  CTicketFrame::opened.clear();
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  Select({0});
  // Starts from three complete order keys. Two are turned into window keys by their category and
  // action; the third remains an order key.
  std::vector<CHotKeyRow> keys(3, OrderKey());
  keys[0].CommandId = 11000;
  keys[0].KeyCode = VK_F5;
  keys[0].Category = CHotKeyRow::kCategoryWindow;
  keys[0].Action = 15;  // a short-sale ticket
  keys[1].CommandId = 11001;
  keys[1].KeyCode = VK_F6;
  keys[1].Category = CHotKeyRow::kCategoryWindow;
  keys[1].Action = 19;  // close every line's position
  keys[2].CommandId = 11002;
  keys[2].KeyCode = VK_F7;  // an order key in the loading range: the window has no ticket
  // The keys reach m_global through this file alone, so it has to be written before
  // BuildAccelerators is called.
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->HotKeys.Mode = 2;
  m_global->HotKeys.BuildAccelerators(true, false);
  // Passes a key press through the frame as the message loop would, and tells whether a hot key
  // took it.
  const auto press = [&](UINT vk) {
    MSG msg{};
    msg.hwnd = m_view->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return m_frame->PreTranslateMessage(&msg) != FALSE;
  };
  ASSERT_TRUE(press(VK_F5));
  ASSERT_EQ(CTicketFrame::opened.size(), 1u);
  EXPECT_EQ(CTicketFrame::opened[0].symbol, "IBM");
  EXPECT_EQ(CTicketFrame::opened[0].side, LoadResText(2711));
  // A supervising station closes nothing, not even the selection changes.
  m_global->SetLoginStationTypeForTest('S');
  // Starts with nothing selected, so a count of 0 after F6 shows that the action stopped before it
  // picked any lines. The key itself still counts as taken.
  Select({});
  ASSERT_TRUE(press(VK_F6));
  EXPECT_EQ(m_view->GetListCtrl().GetSelectedCount(), 0u);
  // F7 is recognised too, but it opens nothing: the count stays at the one ticket from F5.
  ASSERT_TRUE(press(VK_F7));
  EXPECT_EQ(CTicketFrame::opened.size(), 1u);
  EXPECT_TRUE(m_dialogs.Boxes().empty());
  WindowManager::Get().DestroyAll();
  m_global->SetKindTemplate(101, nullptr);
}

}  // namespace

namespace {

TEST_F(StockWatchCommands, TheHeaderDragsTheWindowOrClickedOpensItsMenu) {
  OpenWindow();
  CHeaderCtrl& header = *m_view->GetListCtrl().GetHeaderCtrl();
  CRect before;
  m_frame->GetWindowRect(&before);
  // Sends a right-button message in the header's own coordinates and pumps what follows, so the
  // window has moved or the menu has closed before the next step.
  const auto mouse = [&](UINT message, int x, int y) {
    header.SendMessage(message, message == WM_MOUSEMOVE ? MK_RBUTTON : 0, MAKELPARAM(x, y));
    Settle();
  };
  // Pressed, moved and let go: the window follows and no menu opens.
  mouse(WM_RBUTTONDOWN, 40, 5);
  mouse(WM_MOUSEMOVE, 90, 25);
  mouse(WM_RBUTTONUP, 90, 25);
  CRect after;
  m_frame->GetWindowRect(&after);
  // The pointer went from (40, 5) to (90, 25), so the window has to move by 50 and 20 and keep its
  // size.
  EXPECT_EQ(after.left, before.left + 50);
  EXPECT_EQ(after.top, before.top + 20);
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_TRUE(m_dialogs.Popups().empty());
  // Clicked: the menu with the window's groups; its close entry closes the window.
  const HWND frame = m_frame->GetSafeHwnd();
  // The choice is set before the click, because the menu asks for its answer while the click is
  // still being handled.
  m_dialogs.ChoosePopupCommand(CStockWatchFrame::kCmdCloseWindow);
  mouse(WM_RBUTTONDOWN, 40, 5);
  // One pixel of movement in each direction still counts as a click and not as a drag.
  mouse(WM_RBUTTONUP, 41, 6);
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups()[0].owner, frame);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  m_loop->PumpPending();
  // The frame object may be gone by now, so the test goes by the window handle it saved before the
  // menu opened.
  EXPECT_FALSE(IsWindow(frame));
  m_frame = nullptr;
}

TEST_F(StockWatchCommands, TheListMenuRunsCommandsAndCarriesTheHeaderMenuWhenTheHeaderIsHidden) {
  OpenWindow();
  Type({"AAA", "BBB"});
  CRect row;
  m_view->GetListCtrl().GetItemRect(1, &row, LVIR_BOUNDS);
  // A right click selects the row under it; the menu's delete entry removes it.
  m_dialogs.ChoosePopupCommand(CStockWatchView::kCmdDeleteRow);
  // Nothing has been selected before, so deleting BBB proves that the right click itself selected
  // the line under it.
  m_view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(row.left + 20, row.CenterPoint().y));
  Settle();
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA"}));
  // Without the header, the window's own groups and commands are in the list's menu.
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdToggleHeader);
  m_dialogs.ChoosePopupCommand(CStockWatchFrame::kCmdCloseWindow);
  // The rectangle is still that of the deleted second line, so the menu has to open there without
  // BBB. The popup count runs on from the first menu, which makes it two.
  m_view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(row.left + 20, row.CenterPoint().y));
  EXPECT_EQ(m_dialogs.Popups().size(), 2u);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  m_frame->DestroyWindow();
  m_frame = nullptr;
}

TEST_F(StockWatchCommands, HeadingClicksSortMarkTheHeaderAndDividerClicksFitTheColumn) {
  OpenWindow();
  Type({"BBB", "CCC", "AAA"});
  Reply({"AAA", "BBB", "CCC"});
  // Builds the notice a list sends for a click on a heading. Such a notice belongs to a column and
  // to no item, hence -1.
  const auto click = [&](int column) {
    NMLISTVIEW notice{};
    notice.hdr.hwndFrom = m_view->GetSafeHwnd();
    notice.hdr.code = LVN_COLUMNCLICK;
    notice.iItem = -1;
    notice.iSubItem = column;
    m_frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  };
  click(swcol::kStatus);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"BBB", "CCC", "AAA"})) << "icons do not sort";
  // With an interval set, a sorted column is also marked in the header as sorting by itself.
  m_view->Settings().sortInterval = 2;
  click(swcol::kSymbol);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA", "BBB", "CCC"}));
  auto& header = *static_cast<COrvHeaderCtrl*>(m_view->GetListCtrl().GetHeaderCtrl());
  EXPECT_EQ(header.GetSortCol(), swcol::kSymbol);
  EXPECT_TRUE(header.GetSortUp());
  EXPECT_TRUE(header.GetAutoSort(swcol::kSymbol)) << "sorted on the interval";
  // A second click on the same heading turns the order round: the first gave AAA to CCC, this one
  // gives CCC to AAA.
  click(swcol::kSymbol);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"CCC", "BBB", "AAA"}));
  EXPECT_FALSE(header.GetSortUp());
  // With -1 there is no sorting on an interval. Sorting by volume then has to clear the mark on
  // the symbol column and must not set one of its own.
  m_view->Settings().sortInterval = -1;
  click(swcol::kVolume);
  EXPECT_FALSE(header.GetAutoSort(swcol::kSymbol));
  EXPECT_FALSE(header.GetAutoSort(swcol::kVolume));

  // A double click on the volume's divider fits it to its widest text.
  NMHEADER divider{};
  divider.hdr.hwndFrom = header.GetSafeHwnd();
  divider.hdr.idFrom = CStockWatchView::kHeaderId;
  divider.hdr.code = HDN_DIVIDERDBLCLICK;
  divider.iItem = swcol::kVolume;
  LRESULT answer = 0;
  CClientDC dc(m_view);
  CFont* old = dc.SelectObject(m_view->GetListCtrl().GetFont());
  // Measured with the list's own font, as another font would give another width. The test takes
  // the text of row 0 as the widest, so no other row may have a longer volume.
  const int widest = dc.GetTextExtent(Cell(0, swcol::kVolume)).cx;
  dc.SelectObject(old);
  answer = m_frame->SendMessage(WM_NOTIFY, CStockWatchView::kHeaderId,
                                reinterpret_cast<LPARAM>(&divider));
  EXPECT_NE(answer, 0);
  // The column gets the text's width plus 12 pixels of margin.
  EXPECT_EQ(m_view->GetListCtrl().GetColumnWidth(swcol::kVolume), widest + 12);
  // The window keeps the width the list took, fitted or dragged on the header.
  EXPECT_EQ(m_view->Settings().widths[swcol::kVolume], widest + 12);
  HDITEM dragged{};
  dragged.mask = HDI_WIDTH;
  dragged.cxy = 77;
  // Setting the width on the header itself takes the same path as dragging a divider, so the
  // stored width has to follow to 77 without a call to the view.
  ASSERT_TRUE(header.SetItem(swcol::kVolume, &dragged));
  EXPECT_EQ(m_view->Settings().widths[swcol::kVolume], 77);
}

}  // namespace
