/*
 * Checks the services around the windows: system metrics, monitors, the cursor, mouse tracking,
 * application settings, broadcasts and the headless screen itself. Tests that put their own
 * monitors in place use the SystemServices fixture, which resets screens and metrics afterwards.
 * The HeadlessScreenUse tests use no fixture, because each builds its own HeadlessScreen in an
 * inner block and then looks at what is left once that block has ended.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/NonClientMetrics.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/tests/UiTest.h"

namespace {

// Counts how often it is told that the mouse has left. A tracking request is used up by the leave
// it reports, so the button asks again on every move.
class CHoverButton : public CWnd {
 public:
  int m_leaves = 0;

 protected:
  void OnMouseMove(UINT, CPoint) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
  }
  void OnMouseLeave() { ++m_leaves; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHoverButton, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

class SystemServices : public UiTest {
 protected:
  // The monitors and metrics do not belong to the fixture object, so a test's own would otherwise
  // carry over into the next test.
  void TearDown() override {
    SetScreens({});
    ResetSystemMetrics();
    UiTest::TearDown();
  }
};

}  // namespace

TEST_F(SystemServices, NonClientMetricsAcceptTheShortRecordAndGiveTheCaptionFont) {
  NONCLIENTMETRICS ncm;
  ncm.cbSize = kNonClientMetricsShortSize;
  // A marker in a field beyond the end of the short record: it changes only if the call writes
  // more than cbSize allows.
  ncm.iPaddedBorderWidth = 77;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
  EXPECT_EQ(ncm.iPaddedBorderWidth, 77) << "the short record's end is left alone";
  EXPECT_STREQ(ncm.lfCaptionFont.lfFaceName, "Segoe UI");
  EXPECT_EQ(ncm.iCaptionWidth, GetSystemMetrics(SM_CXSIZE));
  // A size that belongs to no known form of the record makes the call fail.
  ncm.cbSize = 100;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
}

TEST_F(SystemServices, ScreensDecideMonitorsWorkAreasAndTheVirtualScreen) {
  MONITORINFO left, right;
  left.rcMonitor = CRect(0, 0, 1920, 1080);
  left.rcWork = CRect(0, 0, 1920, 1040);
  // The second monitor is 1280 by 1024 and starts 200 above the first. Together they span x from 0
  // to 3200 and y from -200 to 1080, which gives the virtual screen values below.
  right.rcMonitor = CRect(1920, -200, 3200, 824);
  right.rcWork = right.rcMonitor;
  SetScreens({left, right});
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(CPoint(2000, 0), MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcMonitor, right.rcMonitor);
  // The same kind of call gives null off the screens with DEFAULTTONULL, while DEFAULTTONEAREST
  // below picks the monitor whose edge is closest, 3200 rather than 1920.
  EXPECT_EQ(MonitorFromPoint(CPoint(5000, 5000), MONITOR_DEFAULTTONULL), nullptr);
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(CPoint(5000, 0), MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor, right.rcMonitor);

  // A dialog centred over a window on the second screen stays inside that screen.
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE,
                             CRect(3000, 0, 3200, 100), nullptr, 0));
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, "dialog", WS_POPUP, CRect(0, 0, 400, 300), &owner, 0));
  // The owner's middle is x = 3100, so a dialog 400 wide would span 2900 to 3300. It is pushed
  // left to end at 3200. Vertically it spans -100 to 200 and already fits.
  dialog.CenterWindow(&owner);
  CRect r;
  dialog.GetWindowRect(&r);
  EXPECT_EQ(r.right, 3200);
  EXPECT_GE(r.top, -200);
  // Right and bottom edges are exclusive, so the last point of the second monitor is 3199, 823.
  SetCursorPos(99999, 99999);
  CPoint cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, CPoint(3199, 823)) << "the cursor stays on the screens";
  dialog.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(SystemServices, MouseLeaveIsToldOnceAfterTracking) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE,
                              CRect(0, 0, 300, 300), nullptr, 0));
  CHoverButton button;
  ASSERT_TRUE(button.CreateEx(0, nullptr, "hover", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30),
                              &parent, 5));
  // The first move arms the tracking, the second leaves the button and the third stays outside, so
  // it must not report another leave.
  InjectMouseMove(ClientToScreenPoint(&button, CPoint(5, 5)));
  InjectMouseMove(ClientToScreenPoint(&parent, CPoint(200, 200)));
  InjectMouseMove(ClientToScreenPoint(&parent, CPoint(210, 210)));
  EXPECT_EQ(button.m_leaves, 1);
  parent.DestroyWindow();
}

TEST_F(SystemServices, ApplicationSettingsGoToItsProfileAndBroadcastsReachEveryFrame) {
  // A name of this process's own: copies of the tests run at once.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("orv-ui-app-settings-" + std::to_string(::getpid()) + ".ini"))
                               .string();
  // Clears what an earlier process with the same id may have left; the first read must find no
  // value and return its default.
  std::filesystem::remove(file);
  CWinApp app("Dove Feed");
  app.SetProfileName(file.c_str());
  EXPECT_EQ(app.GetProfileString("Settings", "Server", "none"), "none");
  EXPECT_TRUE(app.WriteProfileInt("Settings", "Port", 7001));
  EXPECT_EQ(app.GetProfileInt("Settings", "Port", 0), 7001u);
  std::filesystem::remove(file);

  const UINT shutdown = RegisterWindowMessage("OrvAppShutdown");
  CWnd a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  // Both windows are hidden, yet each gets its own copy in the queue. The exact count also relies
  // on the queue being empty before.
  PostToAllTopLevelWindows(shutdown, 0, 0);
  EXPECT_EQ(m_loop->QueuedCount(), 2u);
  a.DestroyWindow();
  b.DestroyWindow();
}

TEST(HeadlessScreenUse, GivesTheEnglishPackAndPutsEverythingBack) {
  // Read before the headless screen exists, to compare with the text after it has gone.
  const CString before = LoadResText(3259);
  HWND leftOpen = nullptr;
  {
    HeadlessScreen screen;
    EXPECT_EQ(&GetClock(), &screen.Clock());
    EXPECT_EQ(LoadResText(3259), "Rudorar");
    // On the heap, so that the object can go before the screen does while its window stays open.
    auto* wnd = new CWnd;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "left open", WS_OVERLAPPED | WS_VISIBLE,
                              CRect(0, 0, 50, 50), nullptr, 0));
    leftOpen = wnd->GetSafeHwnd();
    screen.Advance(1000);
    // The screen's clock starts at zero, so the tick count is exactly the time advanced.
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_TRUE(screen.Screen(wnd));
    // Parts the object from its window, so that deleting it does not close the window; that is
    // left to the end of the screen.
    wnd->Detach();
    delete wnd;
  }
  EXPECT_FALSE(IsWindow(leftOpen)) << "windows go with the screen";
  EXPECT_EQ(LoadResText(3259), before);
  EXPECT_EQ(CMsgLoop::Current(), nullptr);
}

TEST(HeadlessScreenUse, TellsOfScriptedAnswersNobodyAskedFor) {
  // Static, because the reporter is a plain function pointer and its lambda can capture nothing.
  // It is cleared in case the test runs more than once in a process.
  static std::vector<std::string> told;
  told.clear();
  const HeadlessScreen::LeftoverReporter previous =
      HeadlessScreen::SetLeftoverReporter([](const char* what) { told.emplace_back(what); });
  {
    // The expected box does come up here, so the end of this block has nothing to report.
    HeadlessScreen used;
    used.Dialogs().ExpectMessageBox(IDOK);
    ::MessageBox(nullptr, "asked", "caption", MB_OK);
  }
  EXPECT_TRUE(told.empty());
  {
    HeadlessScreen unused;
    unused.Dialogs().ExpectMessageBox(IDOK);
    unused.Drags().CancelNextDrag();
  }
  // Put back before the check, so later tests report to the earlier reporter again whatever the
  // result.
  HeadlessScreen::SetLeftoverReporter(previous);
  EXPECT_EQ(told.size(), 2u) << "the box and the drag that never came";
}
