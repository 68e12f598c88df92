#pragma once
// A session on screen with the main window and its account list, made from the main window's
// template as the program makes it, the application's main window.

#include <memory>

#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WinApp.h"

class MainWindowOnScreen : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    ASSERT_NE(MakeMainWindow(CRect(20, 20, 900, 400)), nullptr);
    m_app = std::make_unique<CWinApp>("Rudorar");
    m_app->m_pMainWnd = m_main;
  }
  void TearDown() override {
    if (m_main && IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_main = nullptr;
    m_app.reset();
    SessionOnScreen::TearDown();
  }

  std::unique_ptr<CWinApp> m_app;
};
