// The logs and an order's history worked as a trader works them, through the presenter against
// the test servers: the activity log chosen from the main menu, its time heading clicked, an
// entry double-clicked into its order's history, and the history's rows copied from its context
// menu.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "msglib/admin/LogMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/Clipboard.h"

namespace {

constexpr UINT kCmdActivityLog = 33223;
constexpr UINT kCmdSelectAll = 57642;
constexpr UINT kCmdCopy = 57634;
constexpr UINT kCmdLightColours = 32885;
constexpr UINT kCmdFont = 32891;

class LogWindowsInput : public SessionOnScreen {
 protected:
  void TearDown() override {
    if (m_main && IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_main = nullptr;
    m_mainTemplate.reset();
    SessionOnScreen::TearDown();
  }

  static CLogItem Line(int second, const char* text, int order) {
    CLogItem line;
    line.Acct = COrderServer::DemoBook().accounts.front().Acct;
    line.Time.Format("20261216%06d", 93000 + second);
    line.LogMsg = text;
    line.OrderRecordId = order;
    return line;
  }

  // The main window logged in to the test servers, whose log holds two orders' lines.
  void LogInMainWindow() {
    UseQuoteServer();
    COrderServer& server = UseOrderServer();
    server.SetBook(COrderServer::DemoBook());
    server.AddLogEntry(Line(1, "Accepted B 100 IBM @ 150.25 ARCA", 42));
    server.AddLogEntry(Line(2, "Accepted S 200 MSFT @ 420.10 NSDQ", 43));
    server.AddLogEntry(Line(3, "Bought 100 IBM @ 150.25", 42));
    GiveCredentials();
    m_mainTemplate =
        std::make_unique<CMultiDocTemplate>(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc),
                                            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
    ASSERT_NE(m_mainTemplate->OpenDocumentFile(nullptr), nullptr);
    m_main = m_global->GetMainWindow();
    if (m_main) m_mainHwnd = m_main->GetSafeHwnd();
    ASSERT_NE(m_main, nullptr);
    m_main->MoveWindow(CRect(20, 20, 900, 300));
    m_main->ShowWindow(SW_SHOW);
    m_main->StartSession();
    ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); }));
  }

  // The middle of a row of a list, on the screen.
  static CPoint RowPoint(CListCtrl& list, int item) {
    CRect rect;
    list.GetItemRect(item, &rect, LVIR_LABEL);
    CPoint point = rect.CenterPoint();
    list.ClientToScreen(&point);
    return point;
  }

  static CString ClipboardText() {
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    ReadTextBlock(GetClipboardData(CF_UNICODETEXT), CF_UNICODETEXT, 1 << 16, text);
    CloseClipboard();
    return text;
  }

  std::unique_ptr<CMultiDocTemplate> m_mainTemplate;
  CMainFrame* m_main = nullptr;
};

TEST_F(LogWindowsInput, AnEntryDoubleClickedOpensItsOrdersHistoryWhoseRowsCopy) {
  LogInMainWindow();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                              kCmdActivityLog));
  auto* log = dynamic_cast<CActLogFrame*>(m_global->FindFrameOfKind(CActivityLogFrame::kKind));
  ASSERT_NE(log, nullptr);
  log->MoveWindow(CRect(60, 320, 760, 620));
  CActivityLogView& logView = *log->GetView();
  ASSERT_TRUE(WaitFor([&] { return logView.GetRowCount() == 3; }));
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(logView.RowAt(0)->LogMsg, "Bought 100 IBM @ 150.25") << "newest first";

  // The time heading turns the order round.
  CListCtrl& list = logView.GetListCtrl();
  CRect heading;
  logView.GetHeader().GetItemRect(logView.ColumnIndexOf(CActivityLogView::kTimeColumn), &heading);
  CPoint headingPoint = heading.CenterPoint();
  logView.GetHeader().ClientToScreen(&headingPoint);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, log->GetSafeHwnd(), headingPoint));
  EXPECT_EQ(logView.RowAt(0)->LogMsg, "Accepted B 100 IBM @ 150.25 ARCA") << "oldest first";

  // A right click on the heading opens the window's menu there: light colours.
  const std::size_t popups = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(kCmdLightColours);
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, log->GetSafeHwnd(), headingPoint, Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_EQ(m_dialogs.Popups().back().chosen, kCmdLightColours);
  m_loop->PumpPending();
  EXPECT_EQ(logView.GetTheme(), 1);

  // Another font from the menu bar's font dialog; the log keeps it in its settings.
  LOGFONT chosen{};
  std::strcpy(chosen.lfFaceName, "Liberation Mono");
  chosen.lfHeight = -13;
  m_dialogs.AnswerNextFontDialog(chosen, 100);
  ASSERT_TRUE(
      screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, log->GetSafeHwnd(), kCmdFont));
  logView.SaveSettings();
  LOGFONT saved{};
  CClientDC dc(&logView);
  EXPECT_TRUE(CSettingsSection(m_global->GetLayoutFileName(), "ActivityLog-0").Font(saved, &dc));
  EXPECT_STREQ(saved.lfFaceName, "Liberation Mono");

  // The MSFT order's entry, double-clicked.
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, log->GetSafeHwnd(), RowPoint(list, 1)));
  auto* history =
      dynamic_cast<COrderHistoryFrame*>(m_global->FindFrameOfKind(COrderHistoryFrame::kKind));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->GetOrderRecordId(), 43);
  history->MoveWindow(CRect(100, 100, 700, 300));
  COrderHistoryView& lines = *history->GetView();
  ASSERT_TRUE(WaitFor([&] { return lines.GetRowCount() == 1; }));
  screen_input::Settle(*m_presenter);

  // Its rows copied through the context menu: all selected, then copied.
  CListCtrl& rows = lines.GetListCtrl();
  m_dialogs.ChoosePopupCommand(kCmdSelectAll);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, history->GetSafeHwnd(), RowPoint(rows, 0),
                                    Qt::RightButton));
  m_dialogs.ChoosePopupCommand(kCmdCopy);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, history->GetSafeHwnd(), RowPoint(rows, 0),
                                    Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(ClipboardText(), "12/16/26 09:30:02\tAccepted S 200 MSFT @ 420.10 NSDQ\t");

  // Enter in the history opens nothing more.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, history->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(m_global->CountWindows(COrderHistoryFrame::kKind), 1);
  history->DestroyWindow();
  log->DestroyWindow();
}

}  // namespace
