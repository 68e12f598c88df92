#pragma once
// CMainFrame: Rudorar's main window. It owns no connection itself but is the window every
// connection reports to: it hands connects, closes and accepts to the central object, drains the
// received-message queue into the message handler, and runs the session's timers (the login
// retry, the quote start, the 125 ms and 1 s ticks of the frames, the queue's safety kick and
// the pings).

#include <array>
#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "platform/loop/Messages.h"

class CGlobal;
class CToolBar;

// The main frame's own kick of the received queue: a drain that stopped at its batch limit, and
// the 5 s safety net. It carries nothing, so a late one can never name a connection that is gone.
constexpr UINT WM_DRAIN_RECEIVED_QUEUE = WM_APP + 40;

// The main window is a frame of the station like the others (the cache registers it for the
// quotes it asks for itself), but not on the list of open windows.
class CMainFrame : public CBaseFrame {
 public:
  // The kind the main window reports to the order server.
  static constexpr int kKind = 101;
  static constexpr UINT kFastTickMs = 125;
  static constexpr UINT kSecondTickMs = 1000;
  static constexpr UINT kQueueKickMs = 5000;
  static constexpr UINT kPingMs = 20000;
  // The accounts' recalculation; its period is the main window's "UpdateInterval" setting.
  static constexpr UINT_PTR kRecalcTimer = 9;
  // Asks for the further order and trade list pages that are due; runs once the account list
  // is complete.
  static constexpr UINT_PTR kListPageTimer = 13;
  static constexpr UINT kListPageMs = 2000;
  // Worker kicks between two fast ticks beyond which the fast tick runs at once.
  static constexpr int kKicksPerFastTick = 1000;

  // Records itself in the central object.
  CMainFrame();
  ~CMainFrame() override;

  // The main window's menu and its two tool bars, both with the buttons of this template.
  static constexpr UINT kToolBarTemplate = 110;
  static constexpr UINT kMainMenu = 110;
  static constexpr UINT kLeftBarId = 59392;
  static constexpr UINT kTopBarId = 1724;
  // The session's own commands.
  static constexpr UINT kCmdServerInfo = 32831;
  static constexpr UINT kCmdImportConnectionFile = 33237;
  static constexpr UINT kCmdChangePassword = 33376;
  // The top-level menu only an administrator's run keeps.
  static constexpr UINT kAdminMenuPos = 5;

  // Creates the (hidden) main window with its tool bars.
  BOOL CreateMainWindow();
  // 0 the left tool bar, 1 the top one; null while it does not exist.
  CToolBar* GetToolBar(int index) const;
  // The start-up: the local listen socket, the log, the login and the timers.
  void StartSession();
  // (Re)starts the recalculation timer at the period the settings choose.
  void StartRecalcTimer();

  CMsgHandler& GetMsgHandler() { return m_handler; }
  // Dispatches up to one batch of the received queue; true when more is waiting.
  bool DrainReceivedQueue();

 protected:
  void OnTimer(UINT_PTR id);
  void OnClose();
  void OnAppExit();
  void OnChangePassword();
  void OnServerInfo();
  void OnImportConnectionFile();
  LRESULT OnSocketConnect(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketReceived(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketClosed(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketAccept(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketAcceptError(WPARAM wParam, LPARAM lParam);
  LRESULT OnDrainQueue(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OnFastTick() override;
  void OnSecondTick();
  void RequestDueListPages();
  void CreateToolBars();
  void TrimToolBars();

  CGlobal& m_global;
  CMsgHandler m_handler;
  std::array<std::unique_ptr<CToolBar>, 2> m_toolBars;
  int m_kicksSinceFastTick = 0;
  int m_secondCounter = 0;
  int m_fastCounter = 0;
};
