// The account list on the presenter's screen, worked by a trader's hands: opened from the main
// window's menu, sorted by a click on a heading, a row clicked and deleted through the window's
// menu, its look chosen in its settings; its pictures saved and checked.

#include <gtest/gtest.h>

#include <QTest>

#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "msglib/admin/AcctItem.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

class AcctListOnScreen : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    m_presenter = MakeTestPresenter();
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    m_presenter.reset();
    LoggedInSession::TearDown();
  }
  // A screen point of a list cell.
  static CPoint CellPoint(CAcctListView& view, int item, int column) {
    CRect cell;
    view.GetListCtrl().GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    view.ClientToScreen(&at);
    return at;
  }
  static CPoint HeadingPoint(CAcctListView& view, int column) {
    CRect heading;
    view.GetHeader().GetItemRect(column, &heading);
    CPoint at = heading.CenterPoint();
    view.GetHeader().ClientToScreen(&at);
    return at;
  }

  std::unique_ptr<CPresenter> m_presenter;
  CAcctListFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(AcctListOnScreen, ATraderOpensSortsAndDeletesThroughTheScreen) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
  });
  CMainFrame& main = MainFrame();
  main.ShowWindow(SW_SHOW);
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, main.GetSafeHwnd(), 32836));
  m_frame = dynamic_cast<CAcctListFrame*>(m_global->FindFrameOfKind(CAcctListFrame::kKind));
  ASSERT_NE(m_frame, nullptr) << "the menu command opened the account list";
  m_frameHwnd = m_frame->GetSafeHwnd();
  m_frame->MoveWindow(CRect(40, 40, 1000, 360));
  CAcctListView& view = *m_frame->GetView();
  ASSERT_EQ(view.GetRowCount(), 3);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "account-list.png");

  // A click on the description's heading sorts by it; a second turns it round.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, HeadingPoint(view, 2)));
  EXPECT_EQ(view.GetSortIndex(), 2);
  EXPECT_TRUE(view.IsAscending());
  // Later than a double click would be.
  Advance(1000);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, HeadingPoint(view, 2)));
  EXPECT_FALSE(view.IsAscending());

  // The row clicked, then deleted from the window's menu after the question.
  const int demo2 = view.FindRow("DEMO2");
  ASSERT_GE(demo2, 0);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, demo2, 0)));
  ASSERT_EQ(view.GetListCtrl().GetSelectedCount(), 1u);
  m_dialogs.ExpectMessageBox(IDYES, "DEMO2");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdDeleteAccount));
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  EXPECT_EQ(view.FindRow("DEMO2"), -1);
  EXPECT_TRUE(m_dialogs.Failures().empty());

  // Whole rows by account status, on the light theme, with grid lines: chosen in the settings.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const HWND h = dialog->GetSafeHwnd();
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 1783)));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 1064)));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 2315)));
    CheckedScreenshot(*m_presenter, h, ScreenshotFolder() / "account-list-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdSettings));
  EXPECT_EQ(view.Settings().theme, 7);
  EXPECT_TRUE(view.Settings().gridLines);
  EXPECT_TRUE(view.Settings().hiliteByStatus);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "account-list-status.png");
}

}  // namespace
