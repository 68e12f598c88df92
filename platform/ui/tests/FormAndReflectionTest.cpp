/*
 * Drives a form view, a self-notifying button, a modal dialog and a window observer through the
 * window layer and checks what comes back. The helper classes record events or hold switches that
 * the tests flip between steps. Messages are sent to the parent, whose dispatch offers them to the
 * control first, so the two event lists show who handled what. The dialog test runs its checks
 * from a callback inside the modal run, and so must register that callback before DoModal.
 */
#include <gtest/gtest.h>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/DialogTemplates.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/tests/TestWindows.h"
#include "platform/ui/tests/UiTest.h"

namespace {

constexpr UINT kFormTemplate = 7;
constexpr UINT ID_BUTTON = 4317;

class CFeedForm : public CFormView {
  DECLARE_DYNCREATE(CFeedForm)

 public:
  CFeedForm() : CFormView(kFormTemplate) {}
};

IMPLEMENT_DYNCREATE(CFeedForm, CFormView)

// A control that handles its own notifications before its parent does.
class COwnButton : public CWnd {
 public:
  // Chooses the return value of OnClicked: false consumes the click, true lets it travel on to the
  // parent's own handler.
  bool m_passOn = false;
  std::vector<std::string> m_events;
  // The reflected colour handler hands out this brush's handle, so the brush has to live as long
  // as the button may be painted.
  CBrush m_brush{RGB(0, 48, 107)};

 protected:
  // In an _EX reflection the result decides the routing: TRUE ends it here, FALSE lets the
  // parent's map have its turn.
  BOOL OnClicked() {
    m_events.push_back("clicked");
    return m_passOn ? FALSE : TRUE;
  }
  // The plain reflection macro has no pass-on result, so the parent's handler stays silent; the 5
  // becomes the return value of SendMessage.
  void OnClick(NMHDR*, LRESULT* result) {
    m_events.push_back("nm click");
    *result = 5;
  }
  HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetBkColor(RGB(0, 48, 107));
    return m_brush;
  }
  void DrawItem(DRAWITEMSTRUCT* item) {
    m_events.push_back("draw item " + std::to_string(item->itemID));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnButton, CWnd)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

class CParent : public CWnd {
 public:
  std::vector<std::string> m_events;

 protected:
  void OnButton() { m_events.push_back("parent clicked"); }
  void OnNotifyClick(NMHDR*, LRESULT*) { m_events.push_back("parent nm click"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParent, CWnd)
ON_BN_CLICKED(ID_BUTTON, OnButton)
ON_NOTIFY(NM_CLICK, ID_BUTTON, OnNotifyClick)
END_MESSAGE_MAP()

// A dialog that updates its controls when its modal run goes idle.
class COrderDialog : public CDialog {
 public:
  COrderDialog() : CDialog(100) {}
  bool m_canSend = false;
  int m_kicks = 0;

 protected:
  // Each idle kick runs one update pass over the controls. FALSE keeps controls without an update
  // handler as they are instead of disabling them.
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    ++m_kicks;
    UpdateDialogControls(this, FALSE);
    return 0;
  }
  void OnUpdateSend(CCmdUI* ui) { ui->Enable(m_canSend); }
  // Asks for enabling on every pass, so that only the dialog control lock can keep the quantity
  // field disabled.
  void OnUpdateQuantity(CCmdUI* ui) { ui->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COrderDialog, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateSend)
ON_UPDATE_COMMAND_UI(1001, OnUpdateQuantity)
END_MESSAGE_MAP()

class Recorder : public ModelObserver {
 public:
  std::vector<std::string> events;
  void OnWindowCreated(HWND) override { events.push_back("created"); }
  void OnWindowDestroyed(HWND) override { events.push_back("destroyed"); }
  // The argument is a bit mask, so a single notice may record both events.
  void OnWindowChanged(HWND, UINT what) override {
    if (what & WindowChange::Text) events.push_back("text");
    if (what & WindowChange::Visible) events.push_back("visible");
  }
  void OnInvalidated(HWND, const Region&) override { events.push_back("invalidated"); }
  void OnFocusChanged(HWND, HWND) override { events.push_back("focus"); }
  void OnModalLoop(HWND, bool begun) override {
    events.push_back(begun ? "modal begun" : "modal ended");
  }
};

class FormsAndReflection : public UiTest {};

}  // namespace

TEST_F(FormsAndReflection, FormViewBuildsItsTemplateAndSizesItsFrame) {
  CTestApp app;
  app.AddDocTemplate(new CMultiDocTemplate(kFormTemplate, RUNTIME_CLASS(CTestDoc),
                                           RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CFeedForm)));
  CTestFrame* frame = app.Open(kFormTemplate);
  ASSERT_NE(frame, nullptr);
  auto* form = static_cast<CFeedForm*>(frame->GetActiveView());
  ASSERT_TRUE(form->IsKindOf(RUNTIME_CLASS(CFormView)));
  // Dialog units scale with the font: a quarter of the base width across, an eighth of the base
  // height down. The added 2 and 4 round to nearest. With a base of 6 by 13, 404 by 90 units would
  // give 2426 / 4 = 606 by 1174 / 8 = 146 pixels.
  const CSize base = DialogBaseUnits("MS Shell Dlg", 8);
  EXPECT_EQ(form->GetTemplateSize(), CSize((404 * base.cx + 2) / 4, (90 * base.cy + 4) / 8));
  CWnd* edit = form->GetDlgItem(1002);
  ASSERT_NE(edit, nullptr);
  CRect r;
  edit->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), (100 * base.cx + 2) / 4) << "dialog units become pixels";

  // FALSE lets the frame grow as well as shrink, so that the client area ends up exactly the
  // template's size.
  form->ResizeParentToFit(FALSE);
  CRect client;
  form->GetClientRect(&client);
  EXPECT_EQ(client.Size(), form->GetTemplateSize());

  // Painting has to happen before the picture is read, or there would be no background to sample.
  WindowManager::Get().PaintPending();
  auto screen = WindowManager::Get().Screen(form->GetSafeHwnd());
  CRect editRect;
  edit->GetWindowRect(&editRect);
  // GetWindowRect answers in screen coordinates, while the form's picture is sampled in its client
  // coordinates.
  form->ScreenToClient(&editRect);
  EXPECT_EQ(screen->ColorAt(CPoint(1, 1)), GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(screen->ColorAt(editRect.CenterPoint()))
      << "the background leaves the controls alone";
  // Takes the windows down while the local app that opened them still exists.
  WindowManager::Get().DestroyAll();
}

TEST_F(FormsAndReflection, ControlsSeeTheirOwnNotificationsFirst) {
  CParent parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
  COwnButton button;
  ASSERT_TRUE(button.CreateEx(0, "BUTTON", "Colour", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20),
                              &parent, ID_BUTTON));
  // Imitates what a real button does: the command goes to the parent, with the control's handle in
  // lParam so that the parent can find whom to reflect it to.
  auto click = [&] {
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button.m_hWnd));
  };
  click();
  EXPECT_EQ(button.m_events, (std::vector<std::string>{"clicked"}));
  EXPECT_TRUE(parent.m_events.empty()) << "the control consumed its own click";
  button.m_passOn = true;
  click();
  EXPECT_EQ(parent.m_events, (std::vector<std::string>{"parent clicked"}));

  NMHDR nm{button.m_hWnd, ID_BUTTON, NM_CLICK};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, ID_BUTTON, reinterpret_cast<LPARAM>(&nm)), 5);
  EXPECT_EQ(button.m_events.back(), "nm click");
  // The one entry is the click passed on earlier; the notification added nothing.
  EXPECT_EQ(parent.m_events.size(), 1u);

  // A real device context is needed here because the handler sets the background colour on it as
  // well as returning a brush.
  CClientDC dc(&button);
  LRESULT brush = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                     reinterpret_cast<LPARAM>(button.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(button.m_brush));
  EXPECT_EQ(dc.GetBkColor(), RGB(0, 48, 107));

  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = ID_BUTTON;
  item.itemID = 3;
  item.hwndItem = button.m_hWnd;
  parent.SendMessage(WM_DRAWITEM, ID_BUTTON, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(button.m_events.back(), "draw item 3");
  // Destroying the parent takes the child window along while both C++ objects are still alive.
  parent.DestroyWindow();
}

TEST_F(FormsAndReflection, ModalIdleUpdatesDialogControlsButLeavesLockedOnesAlone) {
  // Runs while DoModal below is active. The cast relies on the next dialog to open being a
  // COrderDialog.
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    auto* dialog = static_cast<COrderDialog*>(wnd);
    CWnd* quantity = dialog->GetDlgItem(1001);
    quantity->EnableWindow(FALSE);
    CWnd::LockDialogControl(quantity, true);  // a rights check said no
    // The posted empty message gives the loop something to process, after which it goes idle again
    // and kicks the dialog.
    dialog->PostMessage(WM_NULL);
    m_loop->RunOnce(0);
    EXPECT_GE(dialog->m_kicks, 1);
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(quantity->IsWindowEnabled()) << "locked against the idle update";
    // Changing the flag alone does nothing to the button; the next idle pass carries it over.
    dialog->m_canSend = true;
    dialog->PostMessage(WM_NULL);
    m_loop->RunOnce(0);
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    // Unlocking does not enable the field by itself either, so one more idle pass is run before
    // the check.
    CWnd::LockDialogControl(quantity, false);
    dialog->PostMessage(WM_NULL);
    m_loop->RunOnce(0);
    EXPECT_TRUE(quantity->IsWindowEnabled());
    dialog->EndDialog(IDOK);
  });
  COrderDialog dialog;
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
}

TEST_F(FormsAndReflection, ObserversHearOfWindowChanges) {
  Recorder recorder;
  // Registered before the window exists so that its creation is heard, and removed again before
  // the local recorder goes out of scope.
  WindowManager::Get().AddObserver(&recorder);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Quotes", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
  wnd.ShowWindow(SW_SHOW);
  wnd.SetWindowText("Quotes - IBM");
  wnd.Invalidate();
  // The answer must be queued first, since DoModal does not return until the dialog has ended.
  m_dialogs.AnswerNextDialog(IDCANCEL);
  CDialog(100, &wnd).DoModal();
  wnd.DestroyWindow();
  WindowManager::Get().RemoveObserver(&recorder);
  // Looks for presence only, because the dialog's own windows add events between those of the
  // tested window.
  auto has = [&](const char* e) {
    return std::find(recorder.events.begin(), recorder.events.end(), e) != recorder.events.end();
  };
  EXPECT_EQ(recorder.events.front(), "created");
  for (const char* e :
       {"visible", "text", "invalidated", "focus", "modal begun", "modal ended", "destroyed"}) {
    EXPECT_TRUE(has(e)) << e;
  }
}
