#pragma once
// The station as the run script starts it: logged in to an order server that serves what the
// server program serves (the demo book, its algorithm, options and futures destinations, the
// demo station's rights and the firm's side of it) and a quote server that serves the futures
// contract and the demo market, with the program's command line and window templates and every
// setting at its first-run default.

#include <memory>
#include <string>
#include <vector>

#include "manager/core/app/KindTemplates.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "tools/OrderServer.h"

class DemoStation : public SessionOnScreen {
 protected:
  void TearDown() override {
    // The windows go before the application whose templates made them.
    if (m_global) {
      const std::vector<CBaseFrame*> frames = m_global->GetFrameList();
      for (CBaseFrame* frame : frames) {
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
      }
    }
    if (m_main && ::IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_app.reset();
    SessionOnScreen::TearDown();
  }

  // Logged in as the server program serves: the demo book and the demo rights.
  CMainFrame* LogInAsDemo() {
    UseQuoteServer().ServeFutures(true);
    m_quoteServer->ServeDemoMarket(true);
    UseOrderServer().ServeDemo();
    // The program's command line as the run script gives it, and the windows the program
    // registers: a window it leaves out stays greyed in the menus here too.
    m_app = std::make_unique<CZevIdavApp>(*m_global);
    const std::string pid = std::string("/Pid:") + kUser;
    const char* const argv[] = {"rudorar", "/ServerParams", pid.c_str(), "/ListOE"};
    m_app->ReadCommandLine(static_cast<int>(std::size(argv)), argv);
    for (const SKindTemplate& row : KindTemplates()) m_global->SetKindTemplate(row.kind, nullptr);
    m_app->RegisterTemplates();
    // The settings as a first run reads them: every value its default.
    m_global->Settings.LoadAll(false);
    GiveCredentials();
    CMainFrame* main = MakeMainWindow(CRect(0, 0, 1000, 800));
    if (!main) return nullptr;
    main->StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && main->IsStartupComplete(); }));
    main->ShowWindow(SW_SHOW);
    screen_input::Settle(*m_presenter);
    return main;
  }
  // Logged in as the demo station, its orders resting at the server until changed, cancelled or
  // filled by the test; the main window into m_main.
  bool LogInWithOrdersResting() {
    m_main = LogInAsDemo();
    if (!m_main) return false;
    m_orderServer->SetFillAtOnce(false);
    return true;
  }
  // The window's picture, checked against its model, saved as demo-station-<name>.png.
  void Shoot(CBaseFrame& frame, const std::string& name) {
    frame.ShowWindow(SW_SHOW);
    WaitFor([] { return false; }, 300);
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, frame.GetSafeHwnd(),
                      ScreenshotFolder() / ("demo-station-" + name + ".png"));
  }

  std::unique_ptr<CZevIdavApp> m_app;
};
