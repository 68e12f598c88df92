#pragma once
// A whole station for the fuzz targets that reach its windows: a working folder of its own, a
// manual clock that only the target moves, the GUI loop, the English language pack, message boxes
// and dialogs answered as a trader pressing Enter would, the central object with every window
// kind registered, and the main frame. With LogIn it is logged in to the loopback order and quote
// servers on the same loop. Made once a process: a fuzzer's inputs run one after the other on it.

#include <memory>
#include <string>
#include <vector>

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "testsupport/TempFolder.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

class CStationUnderFuzz {
 public:
  CStationUnderFuzz();
  ~CStationUnderFuzz();

  // Logs in to servers of its own; false when that did not happen within half a minute.
  bool LogIn();
  bool LoggedIn() const;
  // Serves what the loop has queued, the clock standing still.
  void Pump();
  // Forgets what the dialog service recorded, so that a long run holds no growing record.
  void ForgetQuestions() { m_dialogs.Reset(); }

  CGlobal& Global() { return *m_global; }
  CMainFrame& Main() { return *m_frame; }

 private:
  std::unique_ptr<CWorkFolder> m_work;
  ManualClock m_clock;
  std::unique_ptr<CMsgLoop> m_loop;
  ScriptedDialogService m_dialogs;
  std::unique_ptr<CGlobal> m_global;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  CMainFrame* m_frame = nullptr;
  std::unique_ptr<COrderServer> m_orderServer;
  std::unique_ptr<CQuoteServer> m_quoteServer;
};
