/*
 * Opens frames through the test application's document templates and follows them until they
 * close. One open call yields a document, a frame and a view; the tests then check activation,
 * captions, placement, view replacement and deletion. Object lifetimes are read from a shared
 * journal of counters, which is cleared before each test so that its numbers are exact. Closing is
 * done by sending WM_CLOSE, after which the frame pointer must not be used again.
 */
#include <gtest/gtest.h>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/tests/TestWindows.h"
#include "platform/ui/tests/UiTest.h"

namespace {

class FramesFromTemplates : public UiTest {
 protected:
  // The journal is cleared before the application is made, so that counts such as one initial
  // update cover the current test alone.
  void SetUp() override {
    UiTest::SetUp();
    TheJournal().Clear();
    m_app = std::make_unique<CTestApp>();
  }
  // The base class cleans up first, while the application still exists; only then is the
  // application released.
  void TearDown() override {
    UiTest::TearDown();
    m_app.reset();
  }
  std::unique_ptr<CTestApp> m_app;
};

}  // namespace

TEST_F(FramesFromTemplates, MainFrameOpensShownActiveWithViewMenuAndTitle) {
  CTestFrame* main = m_app->Open(kMainTemplate);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(m_app->m_pMainWnd, main);
  EXPECT_TRUE(main->IsWindowVisible());
  EXPECT_EQ(CWnd::GetActiveWindow(), main);

  CView* view = main->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CTestView)));
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(IDW_PANE_FIRST));
  EXPECT_EQ(CWnd::GetFocus(), view) << "activating the frame puts the focus in its view";
  EXPECT_EQ(TheJournal().initialUpdates, 1);

  CRect client, viewRect;
  main->GetClientRect(&client);
  view->GetClientRect(&viewRect);
  EXPECT_EQ(viewRect.Size(), client.Size()) << "the view fills the frame";

  CString caption;
  main->GetWindowText(caption);
  EXPECT_EQ(caption, "Main1") << "the document title is the caption";
  // Retitling the document reaches the frame's caption at once, without an idle pass in between.
  view->GetDocument()->SetTitle("Rudorar - DEMO");
  main->GetWindowText(caption);
  EXPECT_EQ(caption, "Rudorar - DEMO");
  // Caption and document title now differ, so an idle pass that rewrote captions unasked would
  // bring the old title back.
  main->SetWindowText("Set directly");
  m_app->RunIdleOnce();
  main->GetWindowText(caption);
  EXPECT_EQ(caption, "Set directly") << "idle time leaves a caption alone unless asked";

  CMenu* menu = main->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemCount(), 2);
  // Positions count from zero: the exit command is the fourth entry of the first submenu.
  EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemID(3), ID_APP_EXIT);
  EXPECT_NE(main->GetIcon(TRUE), nullptr) << "icon 110 comes with the frame";
  EXPECT_EQ(main->GetIcon(FALSE),
            reinterpret_cast<HICON>(GetClassLongPtr(main->m_hWnd, GCLP_HICONSM)))
      << "and is its class's small icon, which the custom caption draws";
}

TEST_F(FramesFromTemplates, EachTemplateOpensItsOwnFrameAndDocument) {
  CTestFrame* main = m_app->Open(kMainTemplate);
  CTestFrame* clock1 = m_app->Open(kClockTemplate);
  CTestFrame* clock2 = m_app->Open(kClockTemplate);
  ASSERT_TRUE(main && clock1 && clock2);
  // Two opens of the same template must not share a document; the numbered titles below follow
  // from that.
  EXPECT_NE(clock1->GetActiveDocument(), clock2->GetActiveDocument());
  CString t1, t2;
  clock1->GetWindowText(t1);
  clock2->GetWindowText(t2);
  EXPECT_EQ(t1, "Clock1");
  EXPECT_EQ(t2, "Clock2");
  EXPECT_EQ(CWnd::GetActiveWindow(), clock2) << "the newest frame is in front";
  EXPECT_EQ(m_app->GetFrames().size(), 3u);
  // The frame list is kept with the newest frame at its front.
  EXPECT_EQ(m_app->GetFrames().front(), clock2);
}

TEST_F(FramesFromTemplates, FailedOpeningShowsTheMessageAndLeavesNothingBehind) {
  // The expected box has to be announced before the open call that raises it.
  m_dialogs.ExpectMessageBox(IDOK, "could not be opened");
  // Taken before the attempt, so that equality afterwards proves no half-built window stayed
  // behind. The counters below show that a document and a frame had been made and were deleted
  // again.
  const int windows = WindowManager::Get().WindowCount();
  EXPECT_EQ(m_app->Open(kBrokenTemplate), nullptr);
  EXPECT_EQ(WindowManager::Get().WindowCount(), windows);
  EXPECT_EQ(TheJournal().docsDeleted, 1);
  EXPECT_EQ(TheJournal().framesDeleted, 1);
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_EQ(m_dialogs.Boxes()[0].caption, "Rudorar");
  EXPECT_EQ(m_dialogs.Boxes()[0].style & MB_ICONMASK, MB_ICONWARNING)
      << "a plain framework box warns";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(FramesFromTemplates, ClosingAFrameTakesItsViewAndDocumentAlong) {
  CTestFrame* main = m_app->Open(kMainTemplate);
  CTestFrame* clock = m_app->Open(kClockTemplate);
  ASSERT_TRUE(main && clock);
  // Keeps the handle, because closing deletes the frame object and only the handle can still be
  // asked about.
  HWND clockHwnd = clock->GetSafeHwnd();
  clock->SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(clockHwnd));
  EXPECT_EQ(TheJournal().framesDeleted, 1);
  EXPECT_EQ(TheJournal().viewsDeleted, 1);
  EXPECT_EQ(TheJournal().docsDeleted, 1);
  EXPECT_EQ(CWnd::GetActiveWindow(), main) << "the next frame becomes active";
  EXPECT_FALSE(m_loop->IsQuitting());

  main->SendMessage(WM_CLOSE);
  // The application drops its main window pointer when that window goes, so it does not dangle.
  EXPECT_EQ(m_app->m_pMainWnd, nullptr);
  EXPECT_TRUE(m_loop->IsQuitting()) << "the main frame's end ends the loop";
  EXPECT_EQ(TheJournal().docsDeleted, 2);
}

// A frame given no place of its own opens below the main window's caption and menu bar, never
// over them, cascaded from the main window; a place a closed frame left is taken again.
TEST_F(FramesFromTemplates, FramesWithoutAPlaceCascadeBelowTheMainWindowsMenuBar) {
  CTestFrame* main = m_app->Open(kMainTemplate);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetMenu(), nullptr);
  main->MoveWindow(CRect(300, 200, 1100, 800));
  // The client area starts under the caption and menu bar, so its top edge is the highest place a
  // new frame may take.
  const int menuBarBottom = WindowManager::Get().ClientOrigin(main->GetSafeHwnd()).y;
  CTestFrame* first = m_app->Open(kClockTemplate);
  CTestFrame* second = m_app->Open(kClockTemplate);
  ASSERT_TRUE(first && second);
  CRect one, two;
  first->GetWindowRect(&one);
  second->GetWindowRect(&two);
  EXPECT_GT(one.left, 300);
  EXPECT_GE(one.top, menuBarBottom);
  EXPECT_GT(two.left, one.left);
  // The cascade runs diagonally, with the same step across and down.
  EXPECT_EQ(two.left - one.left, two.top - one.top);
  // Frees the first place while the second stays taken; the third frame must fill that gap instead
  // of continuing the cascade.
  first->SendMessage(WM_CLOSE);
  CTestFrame* third = m_app->Open(kClockTemplate);
  ASSERT_NE(third, nullptr);
  CRect three;
  third->GetWindowRect(&three);
  EXPECT_EQ(three.TopLeft(), one.TopLeft());
}

TEST_F(FramesFromTemplates, ViewIsReplacedInsideTheLiveFrame) {
  CTestFrame* frame = m_app->Open(kClockTemplate);
  ASSERT_NE(frame, nullptr);
  CView* old = frame->GetActiveView();
  CDocument* doc = old->GetDocument();

  // The layout switch: the new view in a free pane, shown and updated, made active, laid out;
  // then the old view goes and the new one takes the first pane's id.
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(COtherView);
  context.m_pCurrentDoc = doc;
  // The old view still holds the first pane's id, so the new one starts under the next id.
  auto* fresh = static_cast<CView*>(frame->CreateView(&context, IDW_PANE_FIRST + 1));
  ASSERT_NE(fresh, nullptr);
  fresh->ShowWindow(SW_SHOW);
  fresh->OnInitialUpdate();
  frame->SetActiveView(fresh);
  // The new view is active and attached to the document by now, which keeps the document alive
  // when the old view goes.
  old->DestroyWindow();
  // The id is free only after the old view is destroyed. The layout call that follows then fits
  // the new view to the frame, as the size check shows.
  fresh->SetDlgCtrlID(IDW_PANE_FIRST);
  frame->RecalcLayout();

  EXPECT_TRUE(TheJournal().Has("other view initial update"));
  EXPECT_EQ(frame->GetActiveView(), fresh);
  EXPECT_EQ(frame->GetActiveDocument(), doc) << "the document outlives the view it had";
  EXPECT_EQ(TheJournal().docsDeleted, 0);
  EXPECT_EQ(TheJournal().viewsDeleted, 1);
  CRect client, viewRect;
  frame->GetClientRect(&client);
  fresh->GetClientRect(&viewRect);
  EXPECT_EQ(viewRect.Size(), client.Size());
}
