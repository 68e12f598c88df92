// When the presenter paints and composes: only what the model drew, as soon as it drew it, and
// nothing at all while nothing changes.

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

#include "platform-qt/tests/QtTestSupport.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

class CFigureWnd : public CWnd {
 public:
  CString figure = "142.50";

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != WM_PAINT) return CWnd::WindowProc(msg, wParam, lParam);
    CPaintDC dc(this);
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(255, 255, 255));
    dc.TextOut(10, 10, figure);
    return 0;
  }
};

class Frames : public PresenterTest {
 protected:
  // Lets Qt run its events, its frame timer among them, for `ms` of real time.
  static void RunQt(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

// A main window's list with a few accounts, as a trader leaves it: once on screen, nothing is
// painted or composed again, however many frames go by.
TEST_F(Frames, WindowsThatChangeNothingAreNotPaintedOrComposedAgain) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Rudorar", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(0, 0, 800, 600), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 780, 500),
                          &frame, 100));
  list.InsertColumn(0, "Account", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Total P&L", LVCFMT_RIGHT, 120);
  for (const char* account : {"DEMO1", "DEMO2", "DEMOF"}) {
    const int row = list.InsertItem(list.GetItemCount(), account);
    list.SetItemText(row, 1, "104,634.00");
  }
  Show();
  RunQt(50);
  const std::uint64_t composed = m_presenter->Composes();
  for (int frameNumber = 0; frameNumber < 5; ++frameNumber) {
    Show();
    RunQt(20);
  }
  EXPECT_EQ(m_presenter->Composes(), composed);
  EXPECT_EQ(WindowManager::Get().PaintPending(), 0);
  frame.DestroyWindow();
}

// A repaint that draws what the window shows already composes nothing; a changed figure is
// composed in the next frame.
TEST_F(Frames, ARepaintOfWhatDidNotChangeIsNotComposed) {
  CFigureWnd wnd;
  ASSERT_TRUE(
      wnd.CreateEx(0, nullptr, "Figure", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  Show();
  const std::uint64_t composed = m_presenter->Composes();
  wnd.Invalidate();
  Show();
  EXPECT_EQ(m_presenter->Composes(), composed);
  wnd.figure = "142.55";
  wnd.Invalidate();
  Show();
  EXPECT_EQ(m_presenter->Composes(), composed + 1);
  wnd.DestroyWindow();
}

// Bars laid out again where they are (a frame's layout after every command) put nothing on
// screen anew; a bar that moves is composed.
TEST_F(Frames, ChildrenPlacedWhereTheyAreComposeNothing) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Rudorar", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(0, 0, 600, 400), nullptr, 0));
  CFigureWnd top;
  CFigureWnd bottom;
  ASSERT_TRUE(top.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &frame, 1));
  ASSERT_TRUE(
      bottom.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 200), &frame, 2));
  Show();
  const std::uint64_t composed = m_presenter->Composes();
  bottom.SetWindowPos(HWND{}, 0, 100, 300, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  // The front bar brought to the front.
  top.SetWindowPos(HWND_TOP, 0, 0, 300, 100, SWP_NOACTIVATE);
  Show();
  EXPECT_EQ(m_presenter->Composes(), composed);
  bottom.SetWindowPos(HWND{}, 0, 120, 300, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  Show();
  EXPECT_GT(m_presenter->Composes(), composed);
  frame.DestroyWindow();
}

// A scroll bar that moves is painted and shown by the next frame, without anything else to
// bring it.
TEST_F(Frames, ANonClientChangeAloneIsShownInTheNextFrame) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE,
                           CRect(0, 0, 400, 300), nullptr, 0));
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 99;
  info.nPage = 10;
  wnd.SetScrollInfo(SB_VERT, &info);
  Show();
  RunQt(50);
  const std::uint64_t composed = m_presenter->Composes();
  wnd.SetScrollPos(SB_VERT, 60);
  RunQt(100);
  EXPECT_GT(m_presenter->Composes(), composed);
  EXPECT_EQ(WindowManager::Get().PaintPending(), 0) << "painted by the frame";
  wnd.DestroyWindow();
}

}  // namespace
