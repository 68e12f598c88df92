// Dovefeed, the market-data feed bridge that Rudorar starts when its quotes come from the feed:
// "dovefeed /Username:NAME /ServerIp:127.0.0.1 /ServerPort:PORT", the password in the
// environment variable DOVEFEED_PASSWORD. Its window is shown by a presenter when there is one;
// without, it runs as it is, its boxes said on the console. It ends when Rudorar's connection
// closes, when Rudorar tells it to, or on SIGTERM or SIGINT (the end of its parent included).

#include <cstdio>
#include <memory>

#include "dovefeed/DovefeedApp.h"
#include "dovefeed/DovefeedResources.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/TerminationSignals.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/ScriptedDialogService.h"

namespace {

// Without a screen a box is a line on the console, answered with its default button.
class CConsoleBoxes : public ScriptedDialogService {
 public:
  int MessageBox(const MessageBoxRequest& request) override {
    std::fprintf(stderr, "Dovefeed: [%s] %s\n", request.caption.GetString(),
                 request.text.GetString());
    return ScriptedDialogService::MessageBox(request);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CMsgLoop loop;
  SetResourceModule(DovefeedResources());
  CConsoleBoxes boxes;
  SetDialogService(&boxes);
  int exitCode = 1;
  {
    CFeedContext context;
    ParseCommandLine(context.CmdLine, argc, argv);
    context.CmdLine.TakePasswordFromEnvironment();
    context.Settings.Load(context.GetFolder());
    const std::unique_ptr<IFeedApi> api = MakeFeedSource(context.Settings);
    context.SetApi(api.get());
    CDovefeedApp app;
    HWND frame = nullptr;
    if (app.InitInstance() && app.m_pMainWnd) {
      frame = app.m_pMainWnd->GetSafeHwnd();
      if (!WatchTerminationSignals(
              loop, [frame] { PostMessage(frame, WM_COMMAND, ID_APP_EXIT, 0); }, true)) {
        std::fprintf(stderr, "Dovefeed: signals cannot be watched\n");
      }
      exitCode = app.Run();
    }
  }
  SetDialogService(nullptr);
  return exitCode;
}
