/*
 * Builds the surroundings a login dialog needs without a real display and drives the dialog from
 * inside its modal run. A test scripts its message boxes first; Run then queues the action and
 * blocks in DoModal until the action ends the dialog. The destructor checks that the script was
 * used up, then takes things down in reverse order.
 */
#include "manager/core/login/tests/LoginDialogTest.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/WindowManager.h"

LoginDialogTest::LoginDialogTest() {
  m_work = std::make_unique<CWorkFolder>("orv-login");
  EXPECT_FALSE(m_work->Path().empty());
  m_screen = std::make_unique<HeadlessScreen>();
  m_global = std::make_unique<CGlobal>();
  EXPECT_TRUE(m_station.CreateEx(0, nullptr, "Station", WS_OVERLAPPED | WS_VISIBLE,
                                 CRect(0, 0, 800, 600), nullptr, 0));
}

LoginDialogTest::~LoginDialogTest() {
  // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(Dialogs().Failures().empty()) << Dialogs().Failures().front();
  EXPECT_FALSE(Dialogs().HasUnusedScript());
  m_station.DestroyWindow();
  WindowManager::Get().DestroyAll();
  m_screen->Pump();
  m_global.reset();
  m_screen.reset();
  m_work.reset();
}

int LoginDialogTest::Run(CDialog& dialog, const std::function<void(CWnd*)>& action) {
  Dialogs().OnNextDialog(action);
  return dialog.DoModal();
}

void LoginDialogTest::Click(CWnd* dialog, int id) {
  ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), BM_CLICK, 0, 0);
}

int LoginDialogTest::FocusId() { return ::GetDlgCtrlID(::GetFocus()); }

CString LoginDialogTest::ItemText(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text;
}
