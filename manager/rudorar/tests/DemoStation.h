#pragma once
// The station as the run script starts it: logged in to an order server that serves what the
// server program serves (the demo book, its algorithm and options destinations and the demo
// station's rights), with the list order entry's switch and every setting at its first-run
// default.

#include <string>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "tools/OrderServer.h"

class DemoStation : public SessionOnScreen {
 protected:
  // Logged in as the server program serves: the demo book and the demo rights.
  CMainFrame* LogInAsDemo() {
    UseQuoteServer();
    UseOrderServer().ServeDemo();
    m_global->CmdLine.ListOE = true;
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
  // The window's picture, checked against its model, saved as demo-station-<name>.png.
  void Shoot(CBaseFrame& frame, const std::string& name) {
    frame.ShowWindow(SW_SHOW);
    WaitFor([] { return false; }, 300);
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, frame.GetSafeHwnd(),
                      ScreenshotFolder() / ("demo-station-" + name + ".png"));
  }
};
