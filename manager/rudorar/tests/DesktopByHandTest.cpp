// The station's desktop as a trader works it: windows opened from the main window's menus,
// minimised and restored all together, with and without a window manager to keep them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"

namespace {

namespace si = screen_input;

constexpr UINT kDeskMenuMinimizeAll = 32815;
constexpr UINT kDeskMenuRestoreAll = 32816;
constexpr UINT kDeskMenuLevelOne = 32892;
constexpr UINT kDeskMenuPositions = 32823;
constexpr UINT kDeskMenuClock = 32812;
constexpr UINT kDeskMenuNewsFeeds = 33373;
constexpr UINT kDeskMenuMonitor = 32774;

// The demo station as the program runs it: the main window is the application's.
class DesktopByHand : public WithTraderHands<DemoStation> {
 protected:
  bool LogIn() {
    m_main = LogInAsDemo();
    if (!m_main) return false;
    m_app = std::make_unique<CWinApp>("Rudorar");
    m_app->m_pMainWnd = m_main;
    return true;
  }
  void TearDown() override {
    if (m_main && IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_main = nullptr;
    m_app.reset();
    WithTraderHands<DemoStation>::TearDown();
  }

  bool Choose(UINT command) {
    return si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), command);
  }
  // The window of `kind` the main window's menu command opened last.
  CBaseFrame* Open(UINT command, int kind) {
    std::vector<CBaseFrame*> before = m_global->GetFrameList();
    if (!Choose(command)) return nullptr;
    for (CBaseFrame* frame : m_global->GetFrameList()) {
      if (frame->GetKind() == kind &&
          std::find(before.begin(), before.end(), frame) == before.end()) {
        return frame;
      }
    }
    return nullptr;
  }
  // A ticket, the position summary and the clock, opened from the menu.
  std::vector<CBaseFrame*> OpenSome() {
    std::vector<CBaseFrame*> frames;
    for (auto [command, kind] : {std::pair{kDeskMenuLevelOne, WindowKind::kLevelOne},
                                 std::pair{kDeskMenuPositions, WindowKind::kPositionSummary},
                                 std::pair{kDeskMenuClock, WindowKind::kClock}}) {
      CBaseFrame* frame = Open(command, kind);
      if (!frame) {
        ADD_FAILURE() << "command " << command << " opened no window";
        return {};
      }
      frames.push_back(frame);
    }
    return frames;
  }
  // Some windows open, where they and the main window stood, and then Minimize All.
  struct SDesk {
    std::vector<CBaseFrame*> frames;
    std::map<CBaseFrame*, CRect> places;
    CRect mainPlace;
  };
  SDesk OpenSomeAndMinimizeAll() {
    SDesk desk{OpenSome(), {}, PlaceOf(*m_main)};
    for (CBaseFrame* frame : desk.frames) desk.places[frame] = PlaceOf(*frame);
    EXPECT_TRUE(Choose(kDeskMenuMinimizeAll));
    si::Settle(*m_presenter);
    return desk;
  }
  static CRect PlaceOf(CWnd& window) {
    CRect place;
    window.GetWindowRect(&place);
    return place;
  }
  // Where the desktop shows a window, as the model's rectangle.
  CRect ShownAt(CWnd& window) {
    QWidget* widget = m_presenter->WidgetOf(window.GetSafeHwnd());
    if (!widget) return CRect();
    const QRect at = widget->geometry();
    return CRect(at.x(), at.y(), at.x() + at.width(), at.y() + at.height());
  }
  bool OnScreen(CWnd& window) {
    QWidget* widget = m_presenter->WidgetOf(window.GetSafeHwnd());
    return widget && widget->isVisible() && !widget->isMinimized();
  }

  std::unique_ptr<CWinApp> m_app;
};

// Without a window manager nothing on the desktop would give a minimised window back: Minimize
// All leaves the main window where it is, and its Restore All brings every other window back to
// its whole place.
TEST_F(DesktopByHand, WithoutAWindowManagerMinimizeAllKeepsTheMainWindowToRestoreTheOthers) {
  ASSERT_TRUE(LogIn());
  const SDesk desk = OpenSomeAndMinimizeAll();
  ASSERT_EQ(desk.frames.size(), 3u);
  const std::vector<CBaseFrame*>& frames = desk.frames;
  const std::map<CBaseFrame*, CRect>& places = desk.places;
  const CRect mainPlace = desk.mainPlace;
  EXPECT_FALSE(m_main->IsIconic());
  EXPECT_EQ(PlaceOf(*m_main), mainPlace);
  EXPECT_TRUE(OnScreen(*m_main));
  for (CBaseFrame* frame : frames) {
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_FALSE(OnScreen(*frame)) << "kind " << frame->GetKind();
  }
  CheckedScreenshot(*m_presenter, m_main->GetSafeHwnd(),
                    ScreenshotFolder() / "desktop-minimised-without-window-manager.png");

  ASSERT_TRUE(Choose(kDeskMenuRestoreAll));
  si::Settle(*m_presenter);
  for (CBaseFrame* frame : frames) {
    SCOPED_TRACE(frame->GetKind());
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_EQ(PlaceOf(*frame), places.at(frame));
    EXPECT_TRUE(OnScreen(*frame));
    EXPECT_EQ(ShownAt(*frame), places.at(frame));
  }
}

// Each window keeps its place for the next of its kind; windows opened one after another still
// cascade rather than open one over the other at a place another holds.
TEST_F(DesktopByHand, NewWindowsCascadeWhereTheLastOnesPlaceIsHeld) {
  ASSERT_TRUE(LogIn());
  for (CBaseFrame* frame : OpenSome()) frame->SendMessage(WM_CLOSE);
  si::Settle(*m_presenter);
  // A second ticket first, which cascades on to where the position summary stood.
  std::vector<CBaseFrame*> frames{Open(kDeskMenuLevelOne, WindowKind::kLevelOne),
                                  Open(kDeskMenuLevelOne, WindowKind::kLevelOne),
                                  Open(kDeskMenuPositions, WindowKind::kPositionSummary),
                                  Open(kDeskMenuClock, WindowKind::kClock)};
  for (CBaseFrame* frame : frames) ASSERT_NE(frame, nullptr);
  std::vector<CWnd*> windows(frames.begin(), frames.end());
  windows.push_back(m_main);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    for (std::size_t j = i + 1; j < windows.size(); ++j) {
      EXPECT_NE(PlaceOf(*windows[i]).TopLeft(), PlaceOf(*windows[j]).TopLeft())
          << "window " << i << " opened over window " << j;
    }
  }
  CheckedScreenshot(*m_presenter, frames[2]->GetSafeHwnd(),
                    ScreenshotFolder() / "desktop-cascaded-positions.png");
}

// A window of which the station keeps one (the clock, the news feeds) comes back from the menu,
// restored from its minimised state, rather than opening again; the order monitor, of which a
// trader may keep several, opens another.
TEST_F(DesktopByHand, TheMenuBringsBackAWindowOfWhichTheStationKeepsOne) {
  ASSERT_TRUE(LogIn());
  const struct {
    UINT command;
    int kind;
    std::size_t opened;
  } kinds[] = {{kDeskMenuClock, WindowKind::kClock, 1},
               {kDeskMenuNewsFeeds, WindowKind::kNewsFeed, 1},
               {kDeskMenuMonitor, WindowKind::kOrderMonitor, 2}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    CBaseFrame* first = Open(kind.command, kind.kind);
    ASSERT_NE(first, nullptr);
    first->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(Choose(kind.command));
    std::size_t opened = 0;
    for (CBaseFrame* frame : m_global->GetFrameList()) opened += frame->GetKind() == kind.kind;
    EXPECT_EQ(opened, kind.opened);
    if (kind.opened == 1) {
      EXPECT_FALSE(first->IsIconic());
      EXPECT_TRUE(OnScreen(*first));
      EXPECT_EQ(::GetActiveWindow(), first->GetSafeHwnd());
    }
  }
}

// SIGTERM with twenty windows open: every window is saved on the way out, each settings file
// written once rather than once for every key a window saves (hundreds of flushes to the disk,
// which took seconds).
TEST_F(DesktopByHand, EndingWithTwentyWindowsWritesEachSettingsFileOnce) {
  ASSERT_TRUE(LogIn());
  const UINT commands[] = {32774, 32823, 32775, 32781, 32812, 32829, 32825, 32836, 32847, 32858,
                           32864, 32874, 32875, 32881, 32882, 32892, 33103, 33141, 33167, 33169};
  for (UINT command : commands) ASSERT_TRUE(Choose(command)) << command;
  si::Settle(*m_presenter);
  ASSERT_EQ(m_global->GetFrameList().size(), std::size(commands));

  const unsigned long long writesBefore = GetProfileFileWriteCount();
  const HWND main = m_main->GetSafeHwnd();
  // The end stops every question for the rest of the process; the tests after this one ask.
  struct SAskAgain {
    ~SAskAgain() { ResumeAsking(); }
  } askAgain;
  // What SIGTERM posts to the main window.
  ::PostMessage(main, ::RegisterWindowMessage(kShutdownMessageName), 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !::IsWindow(main); }));
  EXPECT_LT(GetProfileFileWriteCount() - writesBefore, std::size(commands));
  // What the next start opens again reached the disk.
  ForgetCachedProfile(nullptr);
  const CString layout = m_global->GetLayoutFileName();
  const std::string reopened = GetProfileText(layout, "ZevIdav", "OpenApps").Str();
  std::istringstream words(reopened);
  const auto kinds = std::distance(std::istream_iterator<std::string>(words),
                                   std::istream_iterator<std::string>());
  EXPECT_GE(kinds, 15) << reopened;
}

class DesktopWithWindowManager : public DesktopByHand {
 protected:
  void SetUp() override {
    DesktopByHand::SetUp();
    m_presenter.reset();
    m_presenter = MakeTestPresenter({}, true);
  }
  // The desktop shows a minimised window again, as its task bar or Alt+Tab does.
  void DesktopGivesBack(CWnd& window) {
    QWidget* widget = m_presenter->WidgetOf(window.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    widget->windowHandle()->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    si::Settle(*m_presenter);
  }
};

// Under a window manager every window minimises, the main one too, and stays at its place on
// the desktop meanwhile; the main window the desktop gives back comes back whole, and its
// Restore All brings the others.
TEST_F(DesktopWithWindowManager, MinimizedWindowsComeBackWhole) {
  ASSERT_TRUE(LogIn());
  const SDesk desk = OpenSomeAndMinimizeAll();
  ASSERT_EQ(desk.frames.size(), 3u);
  const std::vector<CBaseFrame*>& frames = desk.frames;
  const std::map<CBaseFrame*, CRect>& places = desk.places;
  const CRect mainPlace = desk.mainPlace;
  EXPECT_TRUE(m_main->IsIconic());
  EXPECT_EQ(ShownAt(*m_main), mainPlace);
  for (CBaseFrame* frame : frames) {
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_TRUE(m_presenter->WidgetOf(frame->GetSafeHwnd())->isMinimized());
    EXPECT_EQ(ShownAt(*frame), places.at(frame));
  }

  DesktopGivesBack(*m_main);
  EXPECT_FALSE(m_main->IsIconic());
  EXPECT_EQ(PlaceOf(*m_main), mainPlace);
  EXPECT_TRUE(OnScreen(*m_main));
  EXPECT_EQ(ShownAt(*m_main), mainPlace);
  CheckedScreenshot(*m_presenter, m_main->GetSafeHwnd(),
                    ScreenshotFolder() / "desktop-main-window-given-back.png");

  ASSERT_TRUE(Choose(kDeskMenuRestoreAll));
  si::Settle(*m_presenter);
  for (CBaseFrame* frame : frames) {
    SCOPED_TRACE(frame->GetKind());
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_TRUE(OnScreen(*frame));
    EXPECT_EQ(ShownAt(*frame), places.at(frame));
  }
}

}  // namespace
