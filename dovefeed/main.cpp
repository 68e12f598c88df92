// Dovefeed, the market-data feed bridge that Rudorar starts when its quotes come from the feed:
// "dovefeed /Username:NAME /ServerIp:127.0.0.1 /ServerPort:PORT", the password in the
// environment variable DOVEFEED_PASSWORD. With a display (or a Qt platform named in
// QT_QPA_PLATFORM) its window is on screen through the presenter, whose boxes go to the user;
// without one it runs headless, its boxes said on the console. It ends when Rudorar's
// connection closes, when Rudorar tells it to, or on SIGTERM or SIGINT (the end of its parent
// included).

#include <signal.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "dovefeed/DovefeedApp.h"
#include "dovefeed/DovefeedResources.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "guilib/ConsoleDialogs.h"
#include "platform-qt/Presenter.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/TerminationSignals.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"

int main(int argc, char** argv) {
  // Blocked before any thread starts, so that only the loop hears them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  CMsgLoop loop;
  SetResourceModule(DovefeedResources());
  std::unique_ptr<QApplication> qtApp;
  std::unique_ptr<CPresenter> presenter;
  if (CPresenter::DisplayAvailable()) {
    CPresenter::PreferX11OnWayland();
    qtApp = std::make_unique<QApplication>(argc, argv);
    CPresenter::Options options;
    options.packFolder = DovefeedPictureFolder();
    presenter = std::make_unique<CPresenter>(options);
  }
  // Without a screen a box is a line on the console, answered with its default button.
  CConsoleDialogService boxes("Dovefeed: ");
  if (!presenter) SetDialogService(&boxes);
  int exitCode = 1;
  {
    CFeedContext context;
    ParseCommandLine(context.CmdLine, argc, argv);
    context.CmdLine.TakePasswordFromEnvironment();
    context.Settings.Load(context.GetFolder());
    const std::unique_ptr<IFeedApi> api = MakeFeedSource(context.Settings);
    context.SetApi(api.get());
    CDovefeedApp app;
    // Before the link's threads start. A bridge whose Rudorar is gone already has no one to
    // serve: it ends rather than wait unseen.
    if (!WatchTerminationSignals(
            loop,
            [&app] {
              if (app.m_pMainWnd)
                PostMessage(app.m_pMainWnd->GetSafeHwnd(), WM_COMMAND, ID_APP_EXIT, 0);
            },
            true)) {
      std::fprintf(stderr, "Dovefeed: its parent has ended, or signals cannot be watched\n");
    } else if (app.InitInstance() && app.m_pMainWnd) {
      exitCode = app.Run();
    }
  }
  if (!presenter) SetDialogService(nullptr);
  return exitCode;
}
