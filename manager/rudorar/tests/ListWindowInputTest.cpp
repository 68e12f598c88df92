// The list windows' columns worked as a trader works them, through the presenter: a right click
// on a heading opens the window's header menu, whose command reaches the window; a drag with the
// right button moves the window and opens nothing; the settings page's column list takes clicks
// on its check boxes and its buttons, and OK shows the columns ticked; the File menu prints the
// rows.

#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "manager/core/frame/ZevIdavView.h"
#include "manager/rudorar/tests/MainWindowOnScreen.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsPages.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/Printing.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// What every station frame does on the header menu's "Close Window".
constexpr UINT kCmdCloseFrame = 32905;

class ListWindowInput : public MainWindowOnScreen {
 protected:
  // The middle of a heading, on the screen.
  static CPoint HeadingPoint(CListWindowView& view, int index) {
    CRect heading;
    EXPECT_TRUE(view.GetHeader().GetItemRect(index, &heading));
    const CPoint origin = WindowManager::Get().ClientOrigin(view.GetHeader().GetSafeHwnd());
    return CPoint(heading.CenterPoint().x + origin.x, heading.CenterPoint().y + origin.y);
  }
  QWidget* WidgetOf(HWND top) {
    m_presenter->Refresh();
    QWidget* widget = m_presenter->WidgetOf(top);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  QPoint InWidget(QWidget* widget, CPoint screen) {
    return QPoint(screen.x, screen.y) - widget->geometry().topLeft();
  }
  // A right click on a heading of `view`, in the window `top` shows.
  void RightClickHeading(HWND top, CListWindowView& view, int index) {
    QWidget* widget = WidgetOf(top);
    if (!widget) return;
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier,
                      InWidget(widget, HeadingPoint(view, index)));
    m_loop->PumpPending();
  }

  // A left click at a screen point of the window `top` shows.
  void ClickAt(HWND top, CPoint screen) {
    QWidget* widget = WidgetOf(top);
    if (!widget) return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, InWidget(widget, screen));
    m_loop->PumpPending();
  }
  void ClickControl(HWND top, HWND control) {
    ClickAt(top, WindowManager::Get().GetWindowRect(control).CenterPoint());
  }

  // A click on the menu bar's item whose popup holds `command`, which the popup then chooses.
  bool ChooseMenuCommand(HWND top, UINT command) {
    const WindowState* state = WindowManager::Get().Find(top);
    const HMENU bar = state ? state->menu : nullptr;
    if (!bar) return false;
    const MenuBarLayout layout = GetMenuBarLayout(top);
    const CRect window = WindowManager::Get().GetWindowRect(top);
    for (int i = 0; i < ::GetMenuItemCount(bar) && i < static_cast<int>(layout.items.size()); ++i) {
      HMENU holder = nullptr;
      int pos = -1;
      const HMENU popup = ::GetSubMenu(bar, i);
      if (!popup || !FindMenuItem(popup, command, &holder, &pos)) continue;
      m_dialogs.ChoosePopupCommand(command);
      const CPoint middle = layout.items[static_cast<std::size_t>(i)].CenterPoint();
      ClickAt(top, CPoint(window.left + middle.x, window.top + middle.y));
      return true;
    }
    return false;
  }
};

TEST_F(ListWindowInput, ARightClickOnAHeadingRunsTheHeaderMenusCommandInEachWindow) {
  // Closing the window from its header menu.
  struct SClosing {
    const char* name;
    std::function<CFrameWnd*()> open;
    UINT command;
  };
  const SClosing closing[] = {
      {"position summary", [&] { return m_global->OpenPositionSummaryWindow(); }, kCmdCloseFrame},
      {"stock watch", [&] { return m_global->OpenStockWatchWindow(); }, kCmdCloseFrame},
  };
  for (const SClosing& c : closing) {
    SCOPED_TRACE(c.name);
    CFrameWnd* frame = c.open();
    ASSERT_NE(frame, nullptr);
    const HWND top = frame->GetSafeHwnd();
    auto* view = dynamic_cast<CListWindowView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    m_dialogs.ChoosePopupCommand(c.command);
    const std::size_t popups = m_dialogs.Popups().size();
    RightClickHeading(top, *view, 1);
    ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
    EXPECT_EQ(m_dialogs.Popups().back().owner, top);
    // The frame closes itself by a post.
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(top); }));
  }

  // The main list's filter menu acts on the heading clicked.
  CZevIdavView* list = m_main->GetMainList();
  ASSERT_NE(list, nullptr);
  bool asked = false;
  m_dialogs.ChoosePopupCommand(CZevIdavView::kCmdFilterEdit);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    asked = true;
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  RightClickHeading(m_main->GetSafeHwnd(), *list, 3);
  EXPECT_TRUE(WaitFor([&] { return asked; }, 5000));
  EXPECT_EQ(list->GetFilterColumn(), 3);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(ListWindowInput, ARightDragOnTheHeaderMovesTheWindowAndOpensNoMenu) {
  CFrameWnd* frame = m_global->OpenPositionSummaryWindow();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(100, 100, 700, 400));
  auto* view = dynamic_cast<CListWindowView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  QWidget* widget = WidgetOf(frame->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  const CPoint from = HeadingPoint(*view, 1);
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, InWidget(widget, from));
  m_loop->PumpPending();
  QTest::mouseMove(widget, InWidget(widget, CPoint(from.x + 40, from.y + 25)));
  m_loop->PumpPending();
  // The window followed the pointer: the press point is under it again.
  widget = WidgetOf(frame->GetSafeHwnd());
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier,
                      InWidget(widget, CPoint(from.x + 40, from.y + 25)));
  m_loop->PumpPending();
  CRect moved;
  frame->GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(140, 125));
  EXPECT_TRUE(m_dialogs.Popups().empty());
  frame->DestroyWindow();
}

TEST_F(ListWindowInput, TheSettingsPagesColumnListTakesClicksAndOkShowsTheColumnsTicked) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_global->OpenPositionSummaryWindow());
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CPositionSummaryView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  CListCtrl& list = view->GetListCtrl();
  // Header position p is the column list's item p - 1.
  const int first = 1;
  const int third = 3;
  bool ran = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ran = true;
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    const HWND top = sheet->GetSafeHwnd();
    CWnd* page = sheet->GetActivePage();
    ASSERT_NE(page, nullptr);
    auto* columns = static_cast<CCheckListBox*>(page->GetDlgItem(CPsGeneralPg::kColumnList));
    ASSERT_NE(columns, nullptr);
    // A click on an item's box ticks it off or on.
    const auto clickBox = [&](int item) {
      CRect rect;
      columns->GetItemRect(item, &rect);
      const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
      ClickAt(top, CPoint(origin.x + rect.left + 5, origin.y + rect.CenterPoint().y));
    };
    const int before = columns->GetCheck(first - 1);
    clickBox(first - 1);
    EXPECT_NE(columns->GetCheck(first - 1), before);
    ClickControl(top, page->GetDlgItem(CPsGeneralPg::kClearAll)->GetSafeHwnd());
    for (int i = 0; i < columns->GetCount(); ++i) ASSERT_EQ(columns->GetCheck(i), 0) << i;
    clickBox(third - 1);
    EXPECT_EQ(columns->GetCheck(third - 1), 1);
    ClickControl(top, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  view->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdSettings);
  EXPECT_TRUE(ran);
  EXPECT_EQ(list.GetColumnWidth(first), 0);
  EXPECT_GT(list.GetColumnWidth(third), 0);
  EXPECT_EQ(list.GetColumnWidth(third + 1), 0);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  frame->DestroyWindow();
}

TEST_F(ListWindowInput, TheMonitorsFileMenuPrintsItsRows) {
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "DEMO1";
  m_global->Cache.GetAccounts()["DEMO1"] = std::move(acct);
  CSingleMonitorFrame* frame = CSingleMonitorFrame::Open({});
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 40, 940, 400));
  for (const int record : {41, 42}) {
    COrderUpdateMsg msg;
    msg.RecordId = record;
    msg.Acct = "DEMO1";
    msg.Sym = record == 41 ? "IBM" : "MSFT";
    msg.Side = 'B';
    msg.Qty = 100;
    msg.LvsQty = 100;
    msg.Status = 13;
    frame->OnUpdateMsg(&msg, m_global->Cache.UpdateOrder(&msg, 'E'));
  }
  ASSERT_EQ(frame->GetView()->GetListCtrl().GetItemCount(), 2);
  RecordingPrintService printer;
  SetPrintService(&printer);
  m_dialogs.AnswerNextPrintDialog(PrintChoice{});
  const bool chosen = ChooseMenuCommand(frame->GetSafeHwnd(), ID_FILE_PRINT);
  SetPrintService(nullptr);
  ASSERT_TRUE(chosen) << "no menu item prints";
  const auto printed = printer.Printed();
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0]->pages.size(), 1u);
  const DisplayList& page = *printed[0]->pages[0];
  EXPECT_TRUE(page.FindText("All Orders: all rows"));
  EXPECT_TRUE(page.FindText("IBM"));
  EXPECT_TRUE(page.FindText("MSFT"));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  frame->DestroyWindow();
}

}  // namespace
