#pragma once
// Dovefeed's application: its window (document, frame and view of template 128), the start of
// the feed API, and the feed connections opened once the window shows. The context
// (TheFeedContext) with its command line, settings and feed API must exist first.

#include "platform/ui/core/WinApp.h"

class CMainFrame;

class CDovefeedApp : public CWinApp {
 public:
  // The oldest feed API build the bridge works with.
  static constexpr int kRequiredBuild = 221;

  CDovefeedApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The feed's "data waiting" notices are not input: nothing a command state shows follows
  // from them, and an idle pass after every quote would cost more than the quote.
  BOOL IsIdleMessage(const MSG* msg) override;
  CMainFrame* GetFrame() const;

 private:
  // Starts the feed API; a failure or too old a build is said in a box, and the start goes on.
  void StartFeedApi();
};
