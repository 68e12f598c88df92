#pragma once
// A session whose windows the presenter shows, under Qt's offscreen platform unless
// QT_QPA_PLATFORM names another: the model's own screens and scripted services stay in place.

#include <memory>
#include <vector>

#include "guilib/OrvTreeCtrl.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "tools/OrderServer.h"

class SessionOnScreen : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    m_presenter = MakeTestPresenter();
  }
  void TearDown() override {
    // A test may have closed the main window, and its object with it: ask by the handle.
    if (m_main && IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_main = nullptr;
    m_mainTemplate.reset();
    m_presenter.reset();
    SessionTest::TearDown();
  }

  // The main window with its account list, made as the program makes it and placed at `place`;
  // null (and a failure) when none came.
  CMainFrame* MakeMainWindow(const CRect& place) {
    m_mainTemplate =
        std::make_unique<CMultiDocTemplate>(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc),
                                            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
    EXPECT_NE(m_mainTemplate->OpenDocumentFile(nullptr), nullptr);
    m_main = m_global->GetMainWindow();
    if (!m_main) {
      ADD_FAILURE() << "no main window";
      return nullptr;
    }
    m_mainHwnd = m_main->GetSafeHwnd();
    m_main->MoveWindow(place);
    return m_main;
  }

  // The main window logged in to the test servers, the order server holding the demo book, and
  // its start-up done.
  CMainFrame* LogInMainWindow(const CRect& place) {
    UseQuoteServer();
    UseOrderServer().SetBook(COrderServer::DemoBook());
    GiveCredentials();
    CMainFrame* frame = MakeMainWindow(place);
    if (!frame) return nullptr;
    frame->StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && frame->IsStartupComplete(); }));
    return frame;
  }

  // A click on the item of `tree` captioned `text` (under any parent), as the trader picks a
  // page of a settings sheet; false when no item says it.
  bool ClickTreeItemText(COrvTreeCtrl* tree, const char* text) {
    if (!tree) return false;
    std::vector<HTREEITEM> items{tree->GetRootItem()};
    while (!items.empty()) {
      HTREEITEM item = items.back();
      items.pop_back();
      if (!item) continue;
      items.push_back(tree->GetNextSiblingItem(item));
      items.push_back(tree->GetChildItem(item));
      if (tree->GetItemText(item) != text) continue;
      CRect place;
      if (!tree->GetItemRect(item, &place, TRUE)) return false;
      const CPoint origin = WindowManager::Get().ClientOrigin(tree->GetSafeHwnd());
      return screen_input::ClickAt(
          *m_presenter, tree->GetSafeHwnd(),
          CPoint(origin.x + place.CenterPoint().x, origin.y + place.CenterPoint().y));
    }
    return false;
  }

  std::unique_ptr<CPresenter> m_presenter;
  std::unique_ptr<CMultiDocTemplate> m_mainTemplate;
  CMainFrame* m_main = nullptr;
  HWND m_mainHwnd = nullptr;
};
