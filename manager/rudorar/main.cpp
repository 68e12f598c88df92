// Rudorar. Its application object loads the language pack, keeps the program to one instance
// and creates the main window with the account list. With a display (or a Qt platform named in
// QT_QPA_PLATFORM) the station is on screen through the presenter, whose questions go to the user;
// without one it runs headless, its message boxes going to the console. Either way it reads its
// command line, logs in to the order server, connects the quote servers, logs to the console and
// the daily log, prints the quotes of the symbols named with "/Sym:" (commas between them), and
// runs until it is asked to stop (its exit command, SIGINT or SIGTERM), when it logs out and closes
// its connections. Headless, with no one to answer, what would ask (no password, a refused login)
// ends the program with its reason and a status other than 0.

#include <signal.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "guilib/BaseCmdLineInfo.h"
#include "guilib/ConsoleDialogs.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/QuoteConsoleFrame.h"
#include "manager/rudorar/StationWindows.h"
#include "platform-qt/Presenter.h"
#include "platform/loop/MsgLoop.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/Wnd.h"
#include "utility/CrashDumps.h"

int main(int argc, char** argv) {
  // Before anything else, so that a crash anywhere in the start-up leaves its report.
  if (CString error; !InstallCrashDumps("Rudorar", nullptr, &error)) {
    std::fprintf(stderr, "Crash reports are off: %s\n", error.GetString());
  }
  // Signals are blocked before any worker thread starts, so only the loop hears them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  CMsgLoop loop;
  std::unique_ptr<QApplication> qtApp;
  std::unique_ptr<CPresenter> presenter;
  if (CPresenter::DisplayAvailable()) {
    CPresenter::PreferX11OnWayland();
    qtApp = std::make_unique<QApplication>(argc, argv);
    presenter = std::make_unique<CPresenter>();
  }
  // Without a screen every message box goes to the console and is answered with its default.
  CConsoleDialogService dialogs;
  if (!presenter) SetDialogService(&dialogs);

  int exitCode = 0;
  {
    CGlobal global;
    // Before the start-up reads its first file, so that a file it cannot read is said.
    global.GetLog().SetEcho(stderr);
    RegisterStationWindows(global.WindowRegistry);
    CZevIdavApp app(global);
    if (!app.Start(argc, argv)) {
      if (!presenter) SetDialogService(nullptr);
      return app.GetExitCode();
    }
    // Its failure is reported once the log is open (CheckCommandLine).
    global.CmdLine.TakePasswordFromEnvironment();
    global.SetUnattended(!presenter);
    std::vector<CString> args(argv, argv + argc);
    global.SetProgramArguments(std::move(args));
    if (const char* ca = std::getenv("ORV_TLS_CA_FILE")) global.SetTlsCaFile(ca);
    // What a run killed in the middle of saving a file left behind.
    if (const int removed = RemoveStaleTemporaryFiles(".")) {
      CString line;
      line.Format("Removed %d temporary files an earlier run left", removed);
      global.WriteLog(line);
    }

    std::unique_ptr<CQuoteConsoleFrame> console;
    if (std::vector<CString> symbols = CQuoteConsoleFrame::ParseSymbols(global.CmdLine.Sym);
        !symbols.empty()) {
      console = std::make_unique<CQuoteConsoleFrame>(std::move(symbols), stdout);
    }
    if (!app.CreateMainFrame()) {
      std::fprintf(stderr, "The main window could not be created.\n");
      if (!presenter) SetDialogService(nullptr);
      return 1;
    }
    // SIGINT and SIGTERM are the external shutdown: the windows are saved, the session logs
    // out and the program ends without a question, whatever question was open.
    if (!app.EndOnTerminationSignals(loop)) {
      std::fprintf(stderr, "Signals cannot be watched; stop Rudorar with its exit command.\n");
    }
    exitCode = app.Run();
    if (global.GetExitStatus() != 0) exitCode = global.GetExitStatus();
  }
  if (!presenter) SetDialogService(nullptr);
  return exitCode;
}
