#pragma once
// CMainFrame: Rudorar's main window. It owns no connection itself but is the window every
// connection reports to: it hands connects, closes and accepts to the central object, drains the
// received-message queue into the message handler, and runs the session's timers (the login
// retry, the quote start, the 125 ms and 1 s ticks of the frames, the queue's safety kick and
// the pings).

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "platform/loop/Messages.h"

class CBannerBar;
class CBaseMsg;
class CGlobal;
class COrvStatusBar;
class CToolBar;
class CZevIdavView;

// The main frame's own kick of the received queue: a drain that stopped at its batch limit, and
// the 5 s safety net. It carries nothing, so a late one can never name a connection that is gone.
constexpr UINT WM_DRAIN_RECEIVED_QUEUE = WM_APP + 40;

// A dialog of the main window that takes the replies of one kind while it is open.
class CReplyTaker {
 public:
  virtual ~CReplyTaker() = default;
  virtual void TakeReply(CBaseMsg& reply) = 0;
};

// The main window is a frame of the station like the others (the cache registers it for the
// quotes it asks for itself), but not on the list of open windows.
class CMainFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  // The kind the main window reports to the order server.
  static constexpr int kKind = 131;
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
  static constexpr UINT kCmdLogIn = 32771;
  static constexpr UINT kCmdRegistrations = 32810;
  static constexpr UINT kCmdListenPorts = 32828;
  static constexpr UINT kCmdSettings = 32848;
  static constexpr UINT kCmdReloadAccounts = 32850;
  static constexpr UINT kCmdDdeServer = 32852;
  static constexpr UINT kCmdBackupSettings = 32854;
  static constexpr UINT kCmdRestoreSettings = 32855;
  static constexpr UINT kCmdResetLoginStatus = 32866;
  static constexpr UINT kCmdBanner = 32904;
  static constexpr UINT kCmdOpenLayout = 33305;
  static constexpr UINT kCmdSaveLayout = 33306;
  static constexpr UINT kCmdSaveLayoutAs = 33307;
  static constexpr UINT kCmdDisconnect = 33356;
  static constexpr UINT kCmdServerInfo = 32831;
  static constexpr UINT kCmdImportConnectionFile = 33237;
  static constexpr UINT kCmdChangePassword = 33376;
  static constexpr UINT kCmdExerciseReport = 33288;
  static constexpr UINT kCmdSpreadList = 32922;
  // The firm-table and maintenance dialogs, and the user profile.
  static constexpr UINT kCmdPropDests = 32865;
  static constexpr UINT kCmdLoginStatus = 32867;
  static constexpr UINT kCmdHardToBorrow = 32868;
  static constexpr UINT kCmdAcctAlloc = 32873;
  static constexpr UINT kCmdCommissions = 32879;
  static constexpr UINT kCmdInterestRates = 33225;
  static constexpr UINT kCmdEasyToBorrowReload = 33279;
  static constexpr UINT kCmdBrokerCodes = 33375;
  static constexpr UINT kCmdTickSizes = 33473;
  static constexpr UINT kCmdProfileMandatory = 33442;
  static constexpr UINT kCmdProfile = 33443;
  // Market status by another path: never enabled.
  static constexpr UINT kCmdOtherMarketStatus = 32786;
  static constexpr UINT kCmdNothing = 33134;
  // The order and trade monitor (one of the window commands the table opens).
  static constexpr UINT kCmdOpenMonitor = 32774;
  // The mail window (also every frame's command).
  static constexpr UINT kCmdMail = 32775;
  // The Windows menu's stock watch.
  static constexpr UINT kCmdStockWatch = 32781;
  // The top-level menu only an administrator's run keeps.
  static constexpr UINT kAdminMenuPos = 5;

  // Creates the (hidden) main window with its bars, without the account list.
  BOOL CreateMainWindow();
  // From the main template, with the account list as its view; the frame becomes the
  // application's main window when there is none.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  // The window rectangle the layout file (or, for one of several instances without a named
  // layout, the instance's section) keeps as "WindowPos"; without the minimise box with
  // "Vivedora".
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Keeps the window rectangle there for the next start.
  void SaveWindowPos();
  // The hot keys' accelerators, made anew: Alt+R gives command 18, and the key "ToggleHKCode"
  // names (with the modifiers of "ToggleHKModifier": 1 Shift, 2 Ctrl, 4 Alt) turns the hot keys
  // on and off (command 32880).
  static constexpr UINT kCmdToggleHotKeys = 32880;
  void LoadHotKeyAccelerators();
  // The status bar's ten panes: 0 the prompt, 2 to 6 which accounts the account list shows, its
  // count and exposures, 7 mail, 8 login, 9 quotes.
  static constexpr int kStatusPanes = 10;
  static constexpr int kTotalExposurePane = 6;
  static constexpr int kMailPane = 7;
  static constexpr int kLoginPane = 8;
  static constexpr int kQuotePane = 9;
  // The connection panes' ids, through which the idle update keeps their icons current.
  static constexpr UINT kLoginPaneId = 0xE710;
  static constexpr UINT kQuotePaneId = 0xE711;
  // The account list's panes, whose texts its idle update keeps.
  static constexpr UINT kAccountShownPaneId = 32834;
  static constexpr UINT kAccountCountPaneId = 32833;
  // The icons of the connection panes and of the mail pane.
  enum class StatusIcon { Connected, Late, Down, NoMail, Mail, Count };
  static constexpr UINT kStatusIconIds[] = {681, 682, 683, 684, 685};
  HICON GetStatusIcon(StatusIcon which) const {
    return m_statusIcons[static_cast<std::size_t>(which)];
  }
  // The login pane shows the session's state (connected, late, down), the quote pane whether
  // every quote connection is up; each icon is set only when it changes.
  void UpdateConnectionPanes();
  // The logo strip: shown or hidden, the frame laid out again.
  CBannerBar* GetBanner() const;
  bool IsBannerVisible() const;
  void ShowBanner(bool show);
  COrvStatusBar* GetStatusBar() const;
  // The caption: the instance's label (several instances), the text, and the program's title,
  // each part followed by " - " (an empty text is left out).
  void SetWindowTitle(const CString& text) override;
  // The caption of the session: the logged-in station, the named layout and the account list's
  // filter file (each file without its folder, in brackets), as far as there are any.
  void ShowSessionTitle();
  // The caption as it stands, its session marks made anew.
  void UpdateCaption() override;
  // The account list, once its view has started.
  CZevIdavView* GetMainList() const { return m_mainList; }
  void SetMainList(CZevIdavView* list) { m_mainList = list; }
  // Whether the main frame is the active window (the list draws its selection only then).
  bool IsFrameActive() const { return m_frameActive; }
  // The total exposure pane shows its alert colours.
  void SetTotalExposureAlert(bool alert);
  bool HasTotalExposureAlert() const { return m_totalExposureAlert; }
  // 0 the left tool bar, 1 the top one; null while it does not exist.
  CToolBar* GetToolBar(int index) const;
  // The bars the account list's settings show or hide: the titled top tool bar, the status bar.
  void ShowBars(bool toolBar, bool statusBar);
  bool IsToolBarVisible() const;
  bool IsStatusBarVisible() const;
  // The start-up: the local listen socket, the log, the login and the timers.
  void StartSession();
  // (Re)starts the recalculation timer at the period the settings choose.
  void StartRecalcTimer();
  // (Re)starts a timer of whole seconds that ticks as a second of the wall clock begins, with
  // the clocks' ticks and the other such timers: a station at rest wakes once for all of them.
  void SetSecondsTimer(UINT_PTR id, UINT ms);

  CMsgHandler& GetMsgHandler() { return m_handler; }

  // A new account list is coming: the list lets go of the records the cache drops.
  void OnAccountsReset() override;
  // The session ended: the dialogs that took its replies take none any more.
  void OnLoggedOut() override;

  // The dialogs that take server replies while they are open; each registers itself for its
  // kind of reply and unregisters (null) when it closes.
  enum class ReplyDialog {
    AcctAlloc,
    Commission,
    HardToBorrow,
    EasyToBorrowReload,
    PropDest,
    LoginStatus,
    SymbolLookup,
    TradePoints,
    Count
  };
  void SetReplyDialog(ReplyDialog which, CReplyTaker* dialog) {
    m_replyDialogs[static_cast<std::size_t>(which)] = dialog;
  }
  CReplyTaker* GetReplyDialog(ReplyDialog which) const {
    return m_replyDialogs[static_cast<std::size_t>(which)];
  }
  // Hands the reply to the open dialog of its kind; false when none is open.
  bool GiveReplyDialog(ReplyDialog which, CBaseMsg& reply);

  // Link mode: while on, windows activated join the link group it started with its texts.
  bool IsLinkMode() const { return m_linkMode; }
  void SetLinkMode(bool on, const CString& symbol, const CString& text);
  const CString& GetLinkSymbol() const { return m_linkSymbol; }
  const CString& GetLinkText() const { return m_linkText; }
  // The lowest link group from 1 to 999 that no local program and no window uses; it becomes
  // the main window's. All in use: the current one.
  int NewLinkGroup();
  // Every local program's link group, then every window's above 0, each as "%d ".
  CString LinkGroupList() const;
  // The order number of the next swipe order: 1 first, each call the next, past 999999 back to 0.
  int TakeSwipeOrderNumber();
  // The link groups local programs hold, by connection.
  std::map<const void*, int>& GetProgramLinkGroups() { return m_programLinkGroups; }
  // The new-mail indicator and the start-up's completion.
  bool IsNewMail() const { return m_newMail; }
  void SetNewMail(bool on) { m_newMail = on; }
  bool IsStartupComplete() const { return m_startupComplete; }
  void SetStartupComplete(bool on) { m_startupComplete = on; }
  // The server's shut-down notice: the exit follows after this long.
  static constexpr UINT_PTR kShutdownTimer = 15;
  static constexpr UINT kShutdownNoticeMs = 5000;
  // The 500 ms blink of the new-mail indicator: each tick flips the blink, shows it in the
  // mail pane at once and tells every window to show it too.
  static constexpr UINT_PTR kMailBlinkTimer = 3;
  void OnMailBlink();
  // (Re)starts the mail blink, every half second.
  void StartMailBlink() { SetTimer(kMailBlinkTimer, kMailBlinkMs, nullptr); }
  static constexpr UINT kMailBlinkMs = 500;
  // The mail pane: the mark while mail waits and the blink is on, else empty.
  void ShowMailPane();
  // Dispatches up to one batch of the received queue; true when more is waiting.
  bool DrainReceivedQueue();

  // The commands that open windows: enabled once the session is ready (logged in, started up,
  // no layout loading) and the station has the window's right; a few need one account chosen
  // in the list. In link mode the windows that take a symbol open on the link symbol.
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;
  bool IsReady() const;
  bool IsLayoutLoading() const;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnTimer(UINT_PTR id);
  void OnClose();
  void OnDestroy();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // A later instance asked this one to come forward.
  LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);
  // The external shutdown: closes without a question, saving the open windows.
  LRESULT OnExternalShutdown(WPARAM wParam, LPARAM lParam);
  void OnAppExit();
  void OnChangePassword();
  void OnServerInfo();
  void OnImportConnectionFile();
  LRESULT OnSocketConnect(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketReceived(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketClosed(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketFailed(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketAccept(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketAcceptError(WPARAM wParam, LPARAM lParam);
  LRESULT OnDrainQueue(WPARAM wParam, LPARAM lParam);
  LRESULT OnTraceRouteDone(WPARAM wParam, LPARAM lParam);
  void OnSysCommand(UINT id, LPARAM lParam);
  // With "Vivedora" the window is never made smaller than 700 by 200.
  void OnGetMinMaxInfo(MINMAXINFO* info);
  // A double click on the mail pane of the status bar opens the mail window.
  void OnLButtonDblClk(UINT flags, CPoint point);
  // The account list's header posts its right button and mouse moves here, as commands with its
  // id and the point; the list takes them.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  // The 125 ms tick: the fast list every time, the second fast list every other time. It rests
  // while nothing else happens on the station (a resting timer).
  void StartFastTick();
  void RunFastTick();
  void OnSecondTick();
  void RequestDueListPages();
  void CreateToolBars();
  void TrimToolBars();
  void CreateStatusBar();
  // A window opening at the default size grows to show every status pane: the connection marks
  // are the last ones.
  void FitStatusPanes();
  void CreateBanner();
  void SetPaneIcon(int pane, StatusIcon which);
  // The commands other folders added to the window registry, answered as the message map answers
  // its own; false for any other command.
  bool RunRegisteredCommand(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo);
  // The commands that are not windows: their rules and their work.
  bool RunOtherCommand(UINT id, int code, void* extra);
  // The firm-table dialogs; false for another command.
  bool RunTableDialog(UINT id);
  void OnRegistrations();
  void OnListenPorts();
  void OnReloadAccounts();
  void OnResetLoginStatus();
  void OnOpenLayout();
  // The settings sheet on the session's settings; returns when it is closed.
  void OnGlobalSettings();
  void OnSaveLayout(bool askName);

  CGlobal& m_global;
  CMsgHandler m_handler;
  std::array<std::unique_ptr<CToolBar>, 2> m_toolBars;
  std::array<CReplyTaker*, static_cast<std::size_t>(ReplyDialog::Count)> m_replyDialogs{};
  std::map<const void*, int> m_programLinkGroups;
  CString m_linkSymbol;
  CString m_linkText;
  bool m_linkMode = false;
  // The layout gave the window its place (else it opened at the default one).
  bool m_placeSaved = false;
  bool m_newMail = false;
  bool m_startupComplete = false;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  std::unique_ptr<CBannerBar> m_banner;
  std::array<HICON, static_cast<std::size_t>(StatusIcon::Count)> m_statusIcons{};
  std::array<HICON, 3> m_paneIcons{};
  int m_swipeOrderNumber = 1;
  CZevIdavView* m_mainList = nullptr;
  bool m_frameActive = true;
  bool m_totalExposureAlert = false;
  bool m_externalShutdown = false;
  // The first close asks and saves; a close that comes meanwhile leaves the end to it.
  bool m_closeUnderWay = false;
  int m_kicksSinceFastTick = 0;
  int m_secondCounter = 0;
  int m_fastCounter = 0;
  // When the second fast list last ran (the clock's tick).
  std::int64_t m_secondFastAt = std::numeric_limits<std::int64_t>::min() / 2;
};
