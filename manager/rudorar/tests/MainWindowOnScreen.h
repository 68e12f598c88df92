#pragma once
// A session on screen with the main window and its account list, made from the main window's
// template as the program makes it, the application's main window.

#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/frames/MultiDocTemplate.h"

class MainWindowOnScreen : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    m_mainTemplate =
        std::make_unique<CMultiDocTemplate>(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc),
                                            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
    ASSERT_NE(m_mainTemplate->OpenDocumentFile(nullptr), nullptr);
    m_main = m_global->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    m_main->MoveWindow(CRect(20, 20, 900, 400));
    m_app = std::make_unique<CWinApp>("Rudorar");
    m_app->m_pMainWnd = m_main;
  }
  void TearDown() override {
    if (m_main && IsWindow(m_main->GetSafeHwnd())) m_main->DestroyWindow();
    m_app.reset();
    m_mainTemplate.reset();
    SessionOnScreen::TearDown();
  }

  std::unique_ptr<CMultiDocTemplate> m_mainTemplate;
  std::unique_ptr<CWinApp> m_app;
  CMainFrame* m_main = nullptr;
};
