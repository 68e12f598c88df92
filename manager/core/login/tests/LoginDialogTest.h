#pragma once
// A login dialog on a headless screen: its own working folder (the dialogs keep choices in the
// global settings), the English pack, scripted questions, a central object for the dialogs that
// read the session, and a station window to own them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "manager/core/session/Global.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

class LoginDialogTest : public ::testing::Test {
 protected:
  LoginDialogTest();
  ~LoginDialogTest() override;

  ScriptedDialogService& Dialogs() { return m_screen->Dialogs(); }
  // Runs `dialog` with `action` inside its modal run; its result.
  int Run(CDialog& dialog, const std::function<void(CWnd*)>& action);
  // Clicks a button of a dialog as the user does.
  static void Click(CWnd* dialog, int id);
  // The control id of the focus.
  static int FocusId();
  static CString ItemText(CWnd* dialog, int id);

  std::unique_ptr<CWorkFolder> m_work;
  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  CWnd m_station;
};
