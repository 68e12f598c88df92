/*
 * Runs modal dialogs and message boxes without a user, and checks what holds while they are up and
 * after they end. A test gives OnNextDialog a callback, or ExpectMessageBox an answer, before it
 * calls DoModal or shows the box. The callback runs inside the modal run, where it can end the
 * dialog, press keys, advance the clock or destroy the owner. Several tests send ID_RUN_HANDLER,
 * which makes the frame call m_whileHandling, so that the nested loop runs with a command handler
 * still on the stack.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/loop/ManualClockPump.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/tests/TestWindows.h"
#include "platform/ui/tests/UiTest.h"

namespace {

// The tests below rely on this template having the caption "Confirm order", four controls and the
// first focus on control 1001.
constexpr UINT kConfirmDialog = 100;

class CConfirmDialog : public CDialog {
 public:
  explicit CConfirmDialog(CWnd* parent = nullptr) : CDialog(kConfirmDialog, parent) {}
  bool m_initialised = false;
  int m_oks = 0;

 protected:
  BOOL OnInitDialog() override {
    m_initialised = true;
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    // Counts only closings that pass through OnOK. A callback that calls EndDialog(IDOK) gives the
    // same result without raising it.
    ++m_oks;
    CDialog::OnOK();
  }
};

class ModalRuns : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TheJournal().Clear();
    m_app = std::make_unique<CTestApp>();
    m_frame = m_app->Open(kMainTemplate);
    ASSERT_NE(m_frame, nullptr);
  }
  void TearDown() override {
    UiTest::TearDown();
    m_app.reset();
  }
  std::unique_ptr<CTestApp> m_app;
  // Tests in which the frame is destroyed set this to null at their end, since the object has been
  // deleted by then.
  CTestFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(ModalRuns, ScriptedAnswerEndsTheRunWithTheOwnerDisabledMeanwhile) {
  // Starts as true so that the later check for false also proves that the callback ran.
  bool ownerEnabledDuringRun = true;
  CString caption;
  int controls = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ownerEnabledDuringRun = m_frame->IsWindowEnabled();
    dialog->GetWindowText(caption);
    // GetTopWindow gives the dialog's first child and GetNextWindow its siblings, so this counts
    // the direct children.
    for (CWnd* c = dialog->GetTopWindow(); c; c = c->GetNextWindow()) ++controls;
    // Marks the run as finished; DoModal returns the value after the callback has come back.
    static_cast<CDialog*>(dialog)->EndDialog(IDOK);
  });
  CConfirmDialog dialog(m_frame);
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
  EXPECT_TRUE(dialog.m_initialised);
  EXPECT_FALSE(ownerEnabledDuringRun);
  EXPECT_EQ(caption, "Confirm order");
  EXPECT_EQ(controls, 4);
  EXPECT_TRUE(m_frame->IsWindowEnabled());
  EXPECT_EQ(CWnd::GetActiveWindow(), m_frame) << "the owner is active again";
  // The dialog object is on the stack and outlives its window, so its members can still be read
  // after the run.
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the dialog's window is gone";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ModalRuns, AnUnscriptedDialogIsCancelledAndFlaggedInsteadOfBlocking) {
  CConfirmDialog dialog(m_frame);
  // With no callback queued nothing would ever end the run, so it is cancelled at once and the
  // caption goes into the failure text.
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDCANCEL));
  ASSERT_EQ(m_dialogs.Failures().size(), 1u);
  EXPECT_EQ(m_dialogs.Failures()[0], "unscripted modal dialog: Confirm order");
  EXPECT_TRUE(m_frame->IsWindowEnabled());
}

TEST_F(ModalRuns, KeysDriveTheDialogLikeAUser) {
  std::vector<int> focusIds;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    focusIds.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    PressKey(VK_TAB);
    focusIds.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    PressKey(VK_TAB, HOTKEYF_SHIFT);
    focusIds.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    PressKey(VK_RETURN);
    // Enter has ended the run, but DoModal has not returned yet, so the dialog object can be asked
    // here.
    EXPECT_FALSE(dialog->ContinueModal());
  });
  CConfirmDialog dialog(m_frame);
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
  EXPECT_EQ(dialog.m_oks, 1);
  // Tab goes from 1001 to the OK button, whose id is 1, and Shift+Tab goes back.
  EXPECT_EQ(focusIds, (std::vector<int>{1001, 1, 1001}));

  m_dialogs.OnNextDialog([](CWnd*) { PressKey(VK_ESCAPE); });
  CConfirmDialog second(m_frame);
  EXPECT_EQ(second.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ModalRuns, TimersAndNetworkMessagesKeepRunningInsideTheRun) {
  m_frame->SetTimer(5, 125);
  PostMessage(m_frame->GetSafeHwnd(), WM_COMMAND, ID_FRAME_ONLY, 0);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // A failing ASSERT leaves only this lambda, not the test, and EndDialog is then not reached.
    ASSERT_TRUE(AdvanceAndPump(*m_loop, m_clock, 1000));
    static_cast<CDialog*>(dialog)->EndDialog(IDOK);
  });
  CConfirmDialog dialog(m_frame);
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
  // 1000 ms at one tick every 125 ms makes 8 ticks, all of them served while the dialog was up.
  EXPECT_EQ(m_frame->m_ticks.size(), 8u);
  EXPECT_TRUE(TheJournal().Has("frame command"))
      << "the message posted before the run was served in it";
}

TEST_F(ModalRuns, OwnerDestroyedInsideTheRunUnwindsWithoutTouchingFreedMemory) {
  // A command handler runs a dialog; while it runs, its own frame goes (a logout closing every
  // window). The handler must come back to a live object and a dead window.
  bool objectThereAfterRun = false;
  bool windowGoneAfterRun = false;
  // Starts at -1, so the 0 checked below must have been read inside the handler.
  int deletedWhileHandling = -1;
  int result = 0;
  m_dialogs.OnNextDialog([&](CWnd*) { m_frame->DestroyWindow(); });
  m_frame->m_whileHandling = [&] {
    // Made before the dialog so that it spans the whole run. It tells the C++ object and its
    // window apart: ObjectAlive for the first, IsAlive for both being usable.
    CWndGuard guard(m_frame);
    CConfirmDialog dialog(m_frame);
    result = dialog.DoModal();
    objectThereAfterRun = guard.ObjectAlive();
    windowGoneAfterRun = !guard.IsAlive();
    deletedWhileHandling = TheJournal().framesDeleted;
  };
  // The handle is copied because m_frame points to a deleted object once the handler has returned.
  const HWND frame = m_frame->GetSafeHwnd();
  ::SendMessage(frame, WM_COMMAND, ID_RUN_HANDLER, 0);
  EXPECT_EQ(result, static_cast<int>(IDCANCEL)) << "the dialog went with its owner";
  EXPECT_TRUE(objectThereAfterRun);
  EXPECT_TRUE(windowGoneAfterRun);
  EXPECT_EQ(deletedWhileHandling, 0) << "deletion waits for the handler";
  EXPECT_EQ(TheJournal().framesDeleted, 1) << "and happens once it returns";
  EXPECT_EQ(ModalStack::Depth(), 0);
  // The destroyed frame was the application's main window, so its end also asks the loop to quit.
  EXPECT_TRUE(m_loop->IsQuitting());
  m_frame = nullptr;
}

TEST_F(ModalRuns, WindowClosedDuringAPumpWaitIsDeletedOnlyAfterItsHandler) {
  bool objectThere = false;
  m_frame->m_whileHandling = [&] {
    CWndGuard guard(m_frame);
    // Posting only queues the close. It is PumpWait that delivers it, while this handler is still
    // running.
    m_frame->PostMessage(WM_CLOSE);
    m_loop->PumpWait(40);  // the pacing wait between requests
    objectThere = guard.ObjectAlive() && !guard.IsAlive();
  };
  ::SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, ID_RUN_HANDLER, 0);
  EXPECT_TRUE(objectThere);
  EXPECT_EQ(TheJournal().framesDeleted, 1);
  m_frame = nullptr;
}

TEST_F(ModalRuns, MessageBoxesServeQueuedMessagesWhileTheyAreUp) {
  m_dialogs.ExpectMessageBox(IDYES, "Exit");
  m_frame->m_whileHandling = [&] {
    // Posted just before the box and checked before the handler returns, so only the box's own
    // loop can have served it.
    m_frame->PostMessage(WM_COMMAND, ID_FRAME_ONLY);
    int answer = AppMessageBox("Exit Rudorar?", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, static_cast<int>(IDYES));
    EXPECT_TRUE(TheJournal().Has("frame command")) << "re-entered while the box was up";
  };
  ::SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, ID_RUN_HANDLER, 0);
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_EQ(m_dialogs.Boxes()[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(m_dialogs.Boxes()[0].caption, "Rudorar");
}

TEST_F(ModalRuns, ABoxThatItsOwnLoopShowsAgainNestsOnlySoDeep) {
  // What shows the box comes back from inside the box's loop: a socket that stays readable
  // while every try to read it fails and says so.
  int open = 0;
  int deepest = 0;
  int shown = 0;
  m_frame->m_whileHandling = [&] {
    // The test's own bound, which alone would end the cycle without the box's.
    if (++shown > 50) return;
    ++open;
    deepest = std::max(deepest, open);
    // Queued before the box opens, so the box's loop picks it up and enters this function again
    // one level deeper.
    m_frame->PostMessage(WM_COMMAND, ID_RUN_HANDLER);
    EXPECT_EQ(XMessageBox(nullptr, "Connection failed", "", MB_OK, nullptr), IDOK);
    --open;
  };
  ::SendMessage(m_frame->GetSafeHwnd(), WM_COMMAND, ID_RUN_HANDLER, 0);
  // Messages left over when the first call unwinds start new chains. Pumping goes on until the
  // test's bound is passed, with 1000 rounds as a backstop.
  for (int round = 0; round < 1000 && shown <= 50; ++round) Pump();
  // The handler that finds the limit reached is still entered, hence the extra one. With a limit
  // of 3, handlers 1 to 3 would show a box and the fourth would be answered at once, giving 4.
  EXPECT_EQ(deepest, kMaxNestedMessageBoxes + 1) << "the last one is answered unseen";
  EXPECT_EQ(open, 0);
}

TEST_F(ModalRuns, NestedRunsStackAndTheSessionEndCancelsThemFromTheTop) {
  std::vector<int> depths;
  int inner = 0;
  m_dialogs.OnNextDialog([&](CWnd* outer) {
    depths.push_back(ModalStack::Depth());
    // Queued from inside the first callback, so it applies to the inner dialog started just below.
    m_dialogs.OnNextDialog([&](CWnd*) {
      depths.push_back(ModalStack::Depth());
      // Ends both runs from the innermost callback: the inner DoModal returns first, then the
      // outer callback finishes and the outer run ends too.
      ModalStack::EndAll(IDCANCEL);
    });
    CConfirmDialog second(outer);
    inner = second.DoModal();
  });
  CConfirmDialog first(m_frame);
  EXPECT_EQ(first.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_EQ(inner, static_cast<int>(IDCANCEL));
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(ModalStack::Depth(), 0);
  EXPECT_TRUE(m_frame->IsWindowEnabled());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ModalRuns, ModelessDialogWithoutParentIsOwnedByTheMainWindow) {
  auto* dialog = new CConfirmDialog;
  ASSERT_TRUE(dialog->Create(kConfirmDialog));
  EXPECT_EQ(dialog->GetOwner(), m_frame);
  EXPECT_TRUE(dialog->m_initialised);
  EXPECT_FALSE(dialog->IsModal());
  // Copied now, because the dialog gives up its handle when its window is destroyed.
  HWND h = dialog->GetSafeHwnd();
  m_frame->DestroyWindow();
  EXPECT_FALSE(IsWindow(h)) << "owned windows go before their owner";
  // Destroying the window does not delete this C++ object, so the test does it.
  delete dialog;
  m_frame = nullptr;
}
