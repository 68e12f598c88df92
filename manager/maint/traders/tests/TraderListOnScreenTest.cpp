// The trader list as a supervisor works it on screen: a click on a trader's row, the window's
// menu command to delete it, Yes in the question, and the row gone with the server's update.

#include <QTest>

#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListView.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

class TraderListOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  CTraderListFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(TraderListOnScreen, ASupervisorDeletesATraderByClickAndMenu) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  for (const char* name : {"ANN", "BOB", "DEFAULT"}) {
    CStationRecordFields record;
    record.Station = name;
    record.StationType = 'T';
    record.Description = CString(name) + " desk";
    record.ShareLimit = 5000;
    record.DollarLimit = 250000;
    server.AddStationRecord(record);
  }
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
  m_frame = dynamic_cast<CTraderListFrame*>(m_global->OpenTraderListWindow());
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  m_frame->MoveWindow(CRect(40, 40, 900, 300));
  CTraderListView& view = *m_frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "trader-list.png");

  CListCtrl& list = view.GetListCtrl();
  const int bob = view.FindRow("BOB");
  CRect row;
  ASSERT_TRUE(list.GetItemRect(bob, &row, LVIR_BOUNDS));
  CPoint point(row.left + 20, row.CenterPoint().y);
  view.ClientToScreen(&point);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(), point));
  ASSERT_EQ(list.GetNextItem(-1, LVNI_SELECTED), bob) << "the click selected the row";
  m_dialogs.ExpectMessageBox(IDYES, "BOB");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdDeleteTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("BOB") < 0; }));
  EXPECT_EQ(server.GetStationActions(), std::vector<char>{'D'});
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "trader-list-deleted.png");
}

}  // namespace
