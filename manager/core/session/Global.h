#pragma once
// CGlobal: Rudorar's central object. It owns the connections (the main order connection, the
// quote-server connections, the two feed-bridge connections and the local programs'
// connections), the listen sockets, the received-message queue the worker threads fill, the
// lists of open windows, the command line, the settings, the station configuration, the frame
// hub, the log and the login session; every window and service reaches it through TheGlobal().
//
// It contains the client data cache and answers what the cache asks of the session
// (CCacheHost, CPositionHost; the order services through its order host and order checker); it
// inherits the session services (symbol tests, formatting, destinations, record conversions,
// layouts, risk alerts, the five-minute route tracing), which reach it through its service host.
//
// There is one live instance at a time: the program makes it before anything else starts and
// destroys it last; tests make one per test. Everything here runs on the GUI thread except
// QueueReceivedMsg, which worker connections call.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/SettingsHost.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/PositionHost.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/login/LoginHost.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/LayoutServices.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/NetDiagnostics.h"
#include "manager/core/services/RiskAlerts.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/ExeReport.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/GlobalOrderHost.h"
#include "manager/core/session/GlobalServiceHost.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/LogFile.h"
#include "manager/core/session/ServerModals.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/ThreadSafeList.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/core/session/WindowRegistry.h"
#include "platform/base/RepeatedEvents.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/sys/CriticalSection.h"
#include "platform/ui/core/SysColors.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/TlsContext.h"

class CBaseFrame;
class CBaseMsg;
class CDataSocket;
class CComboBox;
struct MSG;
class CDC;
class CDialog;
class CDocTemplate;
class CEdit;
class CListBox;
class CIdentifyMsg;
class CListenSocket;
class CLoginMsg;
class CLoginProgressDlg;
class CLoginServerItem;
class CMainFrame;
class CMsgSubscriber;
class COrderUpdateItem;
class CPriceEdit;
class CProgressWnd;
class CPropertySheet;
class CQuoteRqstMsg;
class CSocketThread;
class CStationItem;
class CWnd;

// Logout reasons of the main connection (tag 616).
namespace LogoutReason {
constexpr int ServerRedirect = 3;
constexpr int LoginAgain = 5;
constexpr int QuoteSideReady = 6;
constexpr int NextDirectoryServer = 7;
constexpr int DecodeFailure = 8;
constexpr int NewLogin = 9;
constexpr int LoggedOutByServer = 10;
constexpr int Closed = 11;
constexpr int Silent = 12;
constexpr int ConnectFailed = 13;
constexpr int ReconnectTimer = 15;
constexpr int Refused = 16;
constexpr int UserDisconnect = 99;
// The program ends (its main window is gone).
constexpr int ProgramExit = 101;
}  // namespace LogoutReason

// Where a reply addressed by its DestThreadId went (RelayToLocalClient).
struct SRelayTarget {
  CDataSocket* localClient = nullptr;
  CBaseFrame* frame = nullptr;
  bool mainFrame = false;
  explicit operator bool() const { return localClient || frame || mainFrame; }
};

class CGlobal : public CSettingsHost,
                public CReceivedMsgSink,
                public CCacheHost,
                public CPositionHost,
                public CCodeTexts,
                public CSymbolTests,
                public CFormatting,
                public CDestServices,
                public CMsgConversions,
                public CLayoutServices,
                public CRiskAlerts,
                public CNetDiagnostics,
                public CLoginHost,
                public CStationWindows,
                public CStationSession {
 public:
  // The program version the login and the greetings report.
  static constexpr int kVersionMajor = 10;
  static constexpr int kVersionMinor = 2;
  static constexpr int kVersionBuild = 0;
  // Ports from this one up are a server's TLS ports: its plain port + 50.
  static constexpr unsigned kSecurePortBase = 19050;
  static constexpr unsigned kSecurePortStep = 50;
  // The companion programs, and the kinds local programs report.
  static constexpr const char* kChartProgram = "Chart";
  static constexpr const char* kEsignalProgram = "dovefeed";
  static constexpr const char* kSungardProgram = "Larkfeed";
  static constexpr const char* kDdeProgram = "OrvDde";
  // Where our own feed bridge finds its password.
  static constexpr const char* kFeedPasswordVariable = "DOVEFEED_PASSWORD";
  static constexpr const char* kDdeServerMutex = "Marbelon DDE Server";
  static constexpr int kChartProgramKind = 118;
  static constexpr int kDdeProgramKind = 119;
  static constexpr int kChartWindowKind = 162;
  // Main-frame timers the session starts and stops.
  static constexpr UINT_PTR kReconnectTimer = 1;
  static constexpr UINT_PTR kQuoteStartTimer = 2;
  static constexpr UINT_PTR kFastTimer = 5;
  static constexpr UINT_PTR kSecondTimer = 6;
  static constexpr UINT_PTR kQueueTimer = 7;
  static constexpr UINT_PTR kPingTimer = 8;
  static constexpr UINT_PTR kFuturesTimer = 12;
  static constexpr UINT_PTR kSungardTimer = 14;
  // A lost quote server is tried again soon, not only at the next ten-second check.
  static constexpr UINT_PTR kQuoteRetryTimer = 16;
  static constexpr UINT kQuoteRetryFirstMs = 1000;
  static constexpr UINT kQuoteRetryLongestMs = 4000;
  // Order-server silence: late past this many seconds, lost past the second.
  static constexpr OrvTime kLateAfterSeconds = 40;
  static constexpr OrvTime kLostAfterSeconds = 240;
  // The queue drain hands over at most this many messages before it lets other work in.
  static constexpr int kDrainBatch = 1001;

  // Refuses (std::logic_error) while another instance lives. Reads nothing and connects nothing.
  CGlobal();
  ~CGlobal() override;
  CGlobal(const CGlobal&) = delete;
  CGlobal& operator=(const CGlobal&) = delete;

  // --- Members every subsystem reads ------------------------------------------------------------
  CQxCmdLineInfo CmdLine;
  CFrameHub FrameHub;
  CAppSettings Settings;
  // Owns every record; it and its two registries (windows, local programs) are GUI-thread only.
  CBaseCache Cache;
  CStationCfg StationCfg;

 private:
  // Declared before the checker that borrows it.
  CGlobalOrderHost m_orderHost{*this};

 public:
  // The gate every order of the station passes on its way to the order server.
  COrderChecker OrderChecker{Cache, m_orderHost};
  // The hot keys and the key translations every frame uses.
  CHotKeyTable HotKeys;
  // The window kinds, main-window commands and settings sheet of the folders above the core.
  CWindowRegistry WindowRegistry;

  // --- The program and its main window
  // ------------------------------------------------------------ The command line as the program
  // was started; the log's second record, with the password masked.
  void SetProgramArguments(std::vector<CString> argv);
  const std::vector<CString>& GetProgramArguments() const { return m_programArgs; }
  // The main frame records itself when it is created and forgets itself when it goes.
  void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
  CMainFrame* GetMainWindow() const override { return m_mainFrame; }
  HWND GetMainWnd() const override;
  // The main window as the owner of the session's own popups.
  CWnd* GetMainOwner() const override;
  // The main window's caption shows the session (user, connections) afresh.
  void ShowSessionTitle();
  // The main frame is going: the local programs are logged out and told to end without saving,
  // the windows still open close without saving, the order server gets the last logout, and
  // every connection is closed.
  void OnMainFrameGone();
  // "ENG", "POR" or "CHI"; keywords in the settings are translated when it is not "ENG".
  void SetLanguageCode(const CString& code) { m_languageCode = code; }
  const CString& GetLanguageCode() const { return m_languageCode; }
  // The trust the main connection's TLS checks the order server against: the system's store,
  // or the CA file of a firm's own servers (empty: the system's).
  void SetTlsCaFile(const CString& caFile);
  // Ports from `base` up use TLS; for rigs whose servers sit on system-chosen ports.
  void SetSecurePortBase(unsigned base) { m_securePortBase = base; }
  unsigned GetSecurePortBase() const { return m_securePortBase; }
  OrvTime GetStartTime() const { return m_startTime; }
  // The exit statuses of ends that are not the user's own choice (which ends with 0).
  static constexpr int kExitBadCommandLine = 2;
  static constexpr int kExitNoPassword = 3;
  static constexpr int kExitLoginRefused = 4;
  static constexpr int kExitNoOrderServer = 5;
  // Ends the program for a reason that is not the user's own: the reason goes to the log (and
  // with it to the console of a run without a screen) and to the login progress window, and the
  // program ends with `status` (the first reason given counts).
  void EndWithFailure(int status, const CString& why);
  int GetExitStatus() const { return m_exitStatus; }
  // A run without a screen: no one is there to answer the login's questions, so what would wait
  // for an answer (no password, a refused login) ends the program with its reason instead.
  void SetUnattended(bool unattended) { m_unattended = unattended; }
  // The command line's mistakes, said before anything connects: arguments no switch takes, a
  // password file that cannot be used, "ServerParams" without an order server. False when the
  // program ends for one of them.
  bool CheckCommandLine();
  // One idle pass of the application, so that menus and bars show the state of now.
  void RunIdleOnce() override;

  // --- Modal runs
  // A dialog run modally; with `disable` every window is disabled for the run and enabled
  // again however it ends, the dialog's window destroyed on the way included.
  std::intptr_t DoModal(CDialog* dialog, bool disable) override;
  // A property sheet, always with every window disabled.
  std::intptr_t DoModalSheet(CPropertySheet* sheet) override;
  void EnableAllFrames(bool enable);
  CDialog* GetModalDialog() const { return m_modalDialog; }
  CPropertySheet* GetModalSheet() const { return m_modalSheet; }
  // The session ended: the modal dialog and then the modal sheet being run end with the cancel
  // result, and are forgotten.
  void EndModalRuns();

  // --- Keyboard services
  // Keypad keys with Num Lock on ("ShiftThousands"): the edit takes that many alternate lots.
  // True when the key was taken.
  bool TranslateNumpadKey(const MSG& msg, CEdit* edit) override;
  // The keys of an order window's quantity field: lot digits, exact quantities, the price
  // steps, the position's quantity (C), half of it (H), a zero more (K), the market word (M)
  // and the quick keys. `keyCombo`, `keyEdit` and `displayQty` may be null.
  void HandleQtyFieldKey(const MSG& msg, CEdit* qtyEdit, CPriceEdit* priceEdit, CBaseFrame* frame,
                         CComboBox* keyCombo, CEdit* keyEdit, int positionQty,
                         CComboBox* displayQty) override;
  // The program-wide actions of a window hot key that the window does not handle itself: 30
  // clears the order-target window's symbol, 36 restores and 37 minimises every window, 44
  // activates the next window, 45 cancels every swipe order, 47 closes a trading window, 60
  // activates the position summary. Other actions do nothing.
  void DoWindowHotKey(const CHotKeyRow& row, CBaseFrame* frame) override;

  // --- Shared drawing
  // Adds "[name]" for each multi-destination list of 'E' or 'O', once.
  void FillBracketedNameCombo(CComboBox* combo, char instrument) override;
  // A status line of the main window shown at once, during long work on the GUI thread.
  void SetStatusPaneText(int pane, const CString& text);
  // The quick order-entry destinations after and before `text`, wrapping.
  CString GetNextListEntry(const CString& text) const override;
  CString GetPrevListEntry(const CString& text) const override;
  static UINT GetLoginBitmapId() { return 680; }
  static COLORREF GetBannerColor() { return RGB(0, 48, 107); }
  UINT GetBannerBitmapId() const;
  // The brushes, pens, fonts, icons, bitmaps and memory surfaces every window borrows; made once
  // by the main window's constructor.
  void CreateGdiObjects();
  CSharedDrawing Drawing;

  // --- Window lists (borrowed; frames add and remove themselves)
  // ----------------------------------
  std::vector<CBaseFrame*>& GetFrameList() override { return m_frames; }
  std::vector<CBaseFrame*>& GetFastList() { return m_fastFrames; }
  std::vector<CBaseFrame*>& GetSecondFastList() { return m_secondFastFrames; }
  // `frame` while it is on the frame list (a window that may have gone during a walk), or null.
  CBaseFrame* FindFrame(const CBaseFrame* frame) const;
  bool HasFrame(const CBaseFrame* frame) const { return FindFrame(frame) != nullptr; }
  // The live frame whose number on the wire is `wireId`, or null.
  CBaseFrame* FindFrameByWireId(int wireId) const override;
  int CountWindows(int kind) const override;
  // The first open frame of the kind, or null.
  CBaseFrame* FindFrameOfKind(int kind) const override;
  // Opens a window or program of a saved kind during a restore, with empty arguments and no
  // companions, its instance number raised first; true when the kind is one this station opens
  // something for. A program goes on with the pending list when it connects back; a window at
  // once.
  bool OpenWindowOfKind(int kind) override;

  // --- Window kinds
  // ---------------------------------------------------------------------------------
  // Each window kind opens from its document template: the application registers one per kind
  // whose classes are in WindowRegistry (a kind without one opens nothing). Borrowed.
  void SetKindTemplate(int kind, CDocTemplate* docTemplate);
  CDocTemplate* GetKindTemplate(int kind) const override;
  // The open operation of every kind: the station's right for it, its count rule (one window,
  // up to the window limit, or any number), its document template, the timer list it joins,
  // its arguments and its companions. The new window, the one brought to the front instead, or
  // null when nothing opened.
  CBaseFrame* OpenKindWindow(int kind, SWindowArgs args) override;
  // Whether the station has the right a kind needs (true for kinds that need none).
  bool MayOpenKind(int kind) const;
  // The arguments of the window being created, for its constructor; null otherwise.
  const SWindowArgs* GetOpeningArgs() const override { return m_openingArgs; }
  // One opener per kind. Texts and numbers go in `texts` and `numbers` in the order given.
  CBaseFrame* OpenLevelOneWindow(const SWindowArgs& args = {}) override;              // 101
  CBaseFrame* OpenLevelTwoWindow(const SWindowArgs& args = {}) override;              // 102
  CBaseFrame* OpenStockWatchWindow(int number = 0) override;                          // 104
  CBaseFrame* OpenTasWindow(const CString& symbol = {}, bool link = false) override;  // 105
  CBaseFrame* OpenPositionSummaryWindow(const SWindowArgs& args = {}) override;       // 106
  CBaseFrame* OpenMailWindow(int number = 0) override;                                // 108
  CBaseFrame* OpenTraderListWindow() override;                                        // 110
  CBaseFrame* OpenTradeMaintWindow(int number = 0, const CString& text = {},
                                   int value = 0) override;
  CBaseFrame* OpenOrderMaintWindow(int number = 0, const CString& text = {},
                                   int value = 0) override;
  CBaseFrame* OpenClockWindow(int number = 0) override;             // 116
  CBaseFrame* OpenAcctListWindow() override;                        // 117
  CBaseFrame* OpenNewsWindow(const CString& symbol = {}) override;  // 120
  CBaseFrame* OpenMdxWindow(const CString& text = {}) override;     // 122
  CBaseFrame* OpenMiniOeWindow(const CString& symbol = {}, const CString& account = {}) override;
  CBaseFrame* OpenFunDataWindow() override;                           // 125
  CBaseFrame* OpenTopTenWindow() override;                            // 126
  CBaseFrame* OpenTradeSumWindow() override;                          // 129
  CBaseFrame* OpenDomeWindow(const SWindowArgs& args = {}) override;  // 135
  CBaseFrame* OpenLoeWindow(const CString& listName = {},
                            const std::vector<CString>& symbols = {}) override;
  CBaseFrame* OpenCardedTeWindow() override;                                // 138
  CBaseFrame* OpenOptionsChainWindow(const CString& symbol = {}) override;  // 139
  CBaseFrame* OpenOptionsOeWindow(const SWindowArgs& args = {}) override;   // 141
  CBaseFrame* OpenAmWindow() override;                                      // 142
  // The notification log (143), or with `notification` clear the activity log (107).
  CBaseFrame* OpenActLogWindow(int number = 0, bool notification = true) override;
  CBaseFrame* OpenOptionsRiskWindow(const CString& text = {}) override;  // 145
  CBaseFrame* OpenGroupRiskWindow() override;                            // 146
  CBaseFrame* OpenLocateWindow(int first = 0, int second = 0) override;  // 150
  CBaseFrame* OpenRssFeedWindow() override;                              // 152
  CBaseFrame* OpenBobWindow() override;                                  // 153
  // Its settings section is the monitor section, which the caller sets first. Blanks in the
  // second text become '-'.
  CBaseFrame* OpenSingleMonitorWindow(const CString& first = {}, const CString& second = {},
                                      char instrument = 0) override;  // 156
  CBaseFrame* OpenImbMonWindow() override;                            // 158
  CBaseFrame* OpenSeekingAlphaWindow() override;                      // 159
  CBaseFrame* OpenScannerWindow(bool link = false) override;          // 161
  // Chart windows and chart programs count together against the window limit; at the limit
  // nothing opens and nothing comes to the front. Blanks in the symbol become '-'.
  CBaseFrame* OpenChartWindow(const CString& symbol = {}, bool link = false) override;  // 162
  // Always a new window: an account, a symbol and a third value.
  CBaseFrame* OpenOrderHistoryWindow(const SWindowArgs& args = {}) override;
  // The main icon's resource number and the main window's settings section.
  static UINT GetAppIconId() { return 110; }
  static const char* GetMainSectionName() { return "ZevIdav"; }
  // Raises the main window, then every window but `window`, then `window` to the top of the
  // z-order, moving, sizing and activating none of them.
  void RestackWindows(CBaseFrame* window);
  // The station's ladder display mode changed: every ladder window saves itself and opens
  // again in the new mode, with the same settings.
  void ReopenDomeWindows();
  bool IsLadderDisplay() const override { return m_ladderDisplay; }
  // The section the next single-monitor window takes its settings from.
  const CString& GetMonitorSection() const override { return m_monitorSection; }
  void SetMonitorSection(const CString& section) override { m_monitorSection = section; }

  // --- Log
  // ------------------------------------------------------------------------------------------
  // Opens the daily log (nothing with "Quasmire"): a file of another day starts afresh.
  void OpenLogFile();
  // One record; nothing while no log is open.
  void WriteLog(const CString& text) override;
  CLogFile& GetLog() { return m_log; }

  // --- Settings access and keyword translation
  // ----------------------------------------------------- Hands the settings access the keywords of
  // the language: stored in English, shown in the user's language. Nothing is translated in
  // English.
  void LoadKeywordMaps();

  // --- Server connections
  // --------------------------------------------------------------------------- Opens the main
  // connection to the order server (nothing when it exists). With `reload` the order server is
  // looked up in the received server list first.
  void ConnectDataSocket(bool reload);
  // A connect of the main connection or of a quote connection finished.
  void OnConnectResult(void* connection, int error);
  // A connection of any kind closed or failed.
  // `failed`: the connection broke (an error), rather than being closed by its peer.
  void OnSocketClosed(void* connection, bool failed = false);
  // Directory mode: on to the next directory server.
  void RetryDataSocket();
  void StartQuoteConnections();
  void ConnectQuoteSocket(const CString& host, int port, CSocketThread* old);
  // `onlyLost`: only the entries whose connection is gone, not those still connecting.
  void ReconnectQuoteSockets(bool onlyLost = false);
  bool AreQuoteConnectionsUp() const;
  bool IsQuoteConnection(const void* connection) const;
  void RemoveQuoteConnection(CSocketThread* connection, int reason = 0);
  const std::vector<std::unique_ptr<CSocketThread>>& GetQuoteConnections() const {
    return m_quoteConnections;
  }
  // Sends on the main connection once logged in (a login or logout at any time); the caller
  // keeps the message. False when it was not sent: no main connection, the login not yet
  // accepted, or the connection refused it.
  bool SendToServer(CBaseMsg* msg) override;
  // Routes a request to the quote side by its destination name; false when no path took it.
  bool SendToQuoteServer(CBaseMsg* msg, const CString& destination, int threadId,
                         bool convert) override;
  void SendToAllQuoteConnections(CBaseMsg* msg);
  // Trims a quote request to the station's symbol limit: symbols windows or local programs
  // receive already, option symbols and recently requested ones pass; new ones while there is
  // room. A warning over `parent` (or the main window) says how many were refused.
  void EnforceQuoteLimit(CQuoteRqstMsg& request, CWnd* parent);
  // The destination names a quote server announced (its register message).
  void AddQuoteRoute(const CString& destination, CSocketThread* connection);
  const std::vector<CSocketThread*>* FindQuoteRoute(const CString& destination) const;
  void ClearQuoteRoutes() { m_quoteRoutes.clear(); }
  const std::map<CString, std::vector<CSocketThread*>>& GetQuoteRoutes() const {
    return m_quoteRoutes;
  }
  // Timer 8: pings on every connection and the order server's silence watch.
  void OnPingTimer();
  // Timer 1: the login again while the main connection is missing or not in service.
  void OnReconnectTimer();
  // Timer 2: the quote side's start-up, then the reconnect of lost quote servers.
  void OnQuoteStartTimer();
  // The quick retry of a lost quote server while the session is in service.
  void OnQuoteRetryTimer();
  bool IsEsignalQuotes() const override { return m_esignalMode; }
  void SetEsignalQuotes(bool on) { m_esignalMode = on; }
  CDataSocket* GetMainConnection() const override { return m_mainConnection.get(); }
  bool IsDirectoryMode() const { return m_directoryMode; }
  void SetDirectoryModeForTest(bool on) { m_directoryMode = on; }
  bool IsQuoteStart() const { return m_quoteStart; }
  void ClearQuoteStart() { m_quoteStart = false; }
  bool IsQuoteReconnect() const { return m_quoteReconnect; }
  // The port the main connection uses for a looked-up server port.
  unsigned AdjustOrderServerPort(unsigned port) const;

  // --- Received-message queue and delivery
  // ------------------------------------------------------------ Worker thread: appends under the
  // producer lock; the count after the append.
  int QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread* from) override;
  bool QueueReceivedMsgs(std::vector<std::unique_ptr<CBaseMsg>>& msgs,
                         CSocketThread* from) override;
  // The worker cuts a quote frame straight into a quote (NewOnReader) and decodes what it cuts
  // as it cuts it (PrepareOnReader).
  std::unique_ptr<CBaseMsg> NewReceivedMsg(int msgType) override;
  void PrepareReceivedMsg(std::unique_ptr<CBaseMsg>& msg) override;
  // The same two as plain functions (MakeOnReader, PrepareOnReader).
  SReaderHooks ReaderHooks() override;
  // How full the queue stands against its limits; the workers read only while it has room.
  Room GetRoom() override;
  // What a received-message list's fill means to the workers.
  static Room RoomOf(CThreadSafeList::Fill fill);
  CThreadSafeList& GetReceivedQueue() { return m_receivedQueue; }
  // Closes every quote connection but those in `keep` (with their routes) and deletes every
  // queued message.
  void FlushMsgQueue(const std::set<CSocketThread*>& keep = {});
  // The main loop's drain takes the queue's head, one at a time; false when it is empty. The
  // entries come out of the shared queue a batch at a time, so the workers rarely wait for the
  // GUI thread's lock.
  bool TakeReceived(SReceivedPair& pair);
  // Entries queued and not yet taken.
  int GetQueuedCount() {
    return m_receivedQueue.GetCount() + static_cast<int>(m_takenAhead.size() - m_takenAt);
  }
  void CountDispatched() { ++m_dispatchCount; }
  std::uint64_t GetDispatchCount() const { return m_dispatchCount; }
  // The local program or window a reply is addressed to (its DestThreadId).
  SRelayTarget RelayToLocalClient(CBaseMsg* msg);
  void BroadcastToLocalClients(CBaseMsg* msg, CDataSocket* except);
  // Forwards a received message's own bytes to every local program and window.
  void BroadcastRawToLocal(CBaseMsg* msg, void* sender, int argument);
  void BroadcastRawToKind(CBaseMsg* msg, int kind, void* sender, int argument);
  void SendGeneralMsgToLocal(int action, CDataSocket* connection);
  void SendGeneralMsgToKind(int action, int kind);
  // A general message with a value, to one program or (null) every program in service.
  void SendGeneralMsgToLocal(int action, const CString& value, CDataSocket* connection);
  // To every program in service whose kind differs from `sourceKind`; a program of a trading
  // kind only when the source is of none.
  void BroadcastToOtherKinds(CBaseMsg* msg, int sourceKind);
  void OnMsgDispatched(CBaseMsg*, void*) {}

  // --- What the message handlers ask of the session
  // -----------------------------------------------
  // Tells the order server a window of `kind` opened (general action 80).
  void ReportWindowOpened(int kind);
  // Posts the exit command; with `confirm` the user is asked first.
  void PostExitCommand(bool confirm);
  // The exit, asking first only while windows and local programs are both open.
  void PostExitConfirmingWhenBusy();
  // The server ended the session for good (a replacing login, a shut-down).
  void SetExternalShutdown() { m_externalShutdown = true; }
  bool IsExternalShutdown() const { return m_externalShutdown; }
  // An execution-report popup over the requester; logged while no presenter is installed.
  void ShowExeReport(const SExeReportPopup& popup, CDataSocket* connection, CWnd* window) override;
  void SetExeReportPresenter(CExeReportPresenter* presenter) { m_exePresenter = presenter; }
  // The session's own popups (the presenter unless a test put another in).
  CExeReportPopups& ExeReports() { return m_exeReports; }
  // The modal windows that servers' messages open: one at a time, never one inside another.
  CServerModals& ServerModals() { return m_serverModals; }
  // A message box over the main window that a server's message asks for, through ServerModals.
  void ShowServerMessage(const CString& text, const CString& caption, UINT type) override;
  // The same over `owner` (the window the server's reply reached), or over the main window when
  // `owner` is gone by the box's turn.
  void ShowServerMessage(CWnd* owner, const CString& text, const CString& caption,
                         UINT type) override;
  // A quote server identified itself: its name, address and provider; it is in service.
  void OnQuoteServerIdentified(CSocketThread* connection, const CIdentifyMsg& identify);
  bool IsQuoteServerIdentified() const { return m_quoteIdentified; }
  // The buying-power selector of the login reply, and the first title marker.
  void SetDayBuyingPower(bool on) { m_replyFlag2 = on; }
  void SetModeNotice(bool on) { m_modeNotice = on; }
  bool IsModeNotice() const { return m_modeNotice; }
  void SetAllowAcctMaint(bool on) { m_allowAcctMaint = on; }
  // The quote server that refused the station is avoided on the next pick.
  const CString& GetAvoidedQuoteHost() const { return m_avoidedHost; }
  // Windows of other subsystems that general messages open, by kind: each subsystem installs
  // the opener of its windows. False when nothing opens that kind.
  using WindowOpener = std::function<bool(const CString& args)>;
  void SetWindowOpener(int kind, WindowOpener opener);
  bool OpenWindowFor(int kind, const CString& args);

  // --- Message factory and symbol notation
  // --------------------------------------------------------- The typed message of a received
  // generic one, its body decoded and its symbols and times in display notation; the generic
  // message itself when its type has no class. Never null; a new object belongs to the caller.
  // `decoded` (when given) is false when the body did not decode: the object is still made, for
  // the caller to drop.
  CBaseMsg* CreateMsgFromBase(CBaseMsg* generic, bool* decoded = nullptr);
  // A received frame of `type` did not decode: only its sender pays. The order server's session
  // ends, a quote server's connection is dropped, a local program's or bridge's frame is logged.
  void OnUndecodableMsg(MsgTypes type, void* connection);
  // On a worker thread, before queueing: a message of the busy market-data types becomes its
  // class and is decoded there, the one step of the factory that reads nothing but the frame.
  // CreateMsgFromBase then hands back that same object, finished (or its decode failure
  // reported) on the GUI thread as before. Other messages are left as they are.
  static void DecodeOnReader(std::unique_ptr<CBaseMsg>& msg);
  // DecodeOnReader over a read's messages about to be queued, each message's lines that this and
  // the queue read asked for a few ahead: the read's first messages were cut a while ago.
  static void DecodeReadOnReader(std::vector<std::unique_ptr<CBaseMsg>>& msgs);
  // On a worker thread, for each message as it is cut: DecodeOnReader, and what the queue
  // reckons of the message (CThreadSafeList::Reckon) noted while its lines are at hand.
  static void PrepareOnReader(std::unique_ptr<CBaseMsg>& msg);
  // On a worker thread, for a read about to be queued: the notes PrepareOnReader took of its
  // messages, for CThreadSafeList::AddTails, so that queueing reads none of them; they last until
  // the thread prepares another message. Null when they were not all prepared on this thread:
  // the messages are then decoded here (DecodeReadOnReader).
  static const SReckoning* ReckonReadOnReader(std::vector<std::unique_ptr<CBaseMsg>>& msgs);
  // On a worker thread, for a frame about to be cut: the empty quote a quote frame is read into,
  // which DecodeOnReader then decodes where it is; null (the generic message) for other types.
  static std::unique_ptr<CBaseMsg> NewOnReader(int msgType);
  // NewOnReader's object, owned by the caller (the reader's hook).
  static CBaseMsg* MakeOnReader(int msgType);
  // Turns the symbols and times of a message about to be sent into server notation, in place.
  void ConvertMsgSymbols(CBaseMsg* msg);

  // --- Local programs and child processes
  // -------------------------------------------------------------
  bool OpenListenSocket();
  bool OpenEsignalListenSocket();
  bool OpenSungardListenSocket();
  // The accept of whichever listen socket `listen` is; false when it is none of ours.
  bool OnAccept(CListenSocket* listen);
  // An accept error: the listen socket is made again.
  void OnAcceptError(CListenSocket* listen);
  void OnLocalClientAccept(CListenSocket* listen);
  void OnEsignalAccept(CListenSocket* listen);
  void OnSungardAccept(CListenSocket* listen);
  bool IsLocalClient(const void* connection) const;
  const std::vector<std::unique_ptr<CDataSocket>>& GetLocalClients() const {
    return m_localClients;
  }
  // Removes and deletes a local program's connection; false when it is none.
  bool RemoveLocalClient(CDataSocket* connection);
  unsigned GetListenPort() const { return m_listenPort; }
  unsigned GetEsignalListenPort() const { return m_esignalListenPort; }
  unsigned GetSungardListenPort() const { return m_sungardListenPort; }
  CSocketThread* GetEsignalConnection() const { return m_esignalConnection.get(); }
  CSocketThread* GetSungardConnection() const { return m_sungardConnection.get(); }
  void StartChartProgram(bool withGroup, const CString& symbol) override;
  void StartEsignalFeed();
  void StartSungardConnection();
  // The wait for the Sungard bridge is over (its timer fired or it identified itself); false
  // when it was over already.
  bool EndSungardWait();
  bool IsSungardDone() const { return m_sungardDone; }
  // The position list is complete: the end of start-up runs now, or when the wait for the
  // Sungard bridge ends.
  void SetCacheReady(bool ready) { m_cacheReady = ready; }
  bool IsCacheReady() const { return m_cacheReady; }
  void StartSungardFeed();
  void StartDdeProgram();
  // Saves the open programs and windows and posts the exit.
  void CloseApplication();
  // The layout save: its first steps (the numbers and the open-programs text start again, the
  // main window is marked saving), one local program's confirmation that it saved its part, and
  // the second half once every program has (every window saves its settings, the layout file
  // goes over the named layout).
  void PrepareLayoutSave();
  void OnLayoutSaveConfirmed();
  void SaveLayoutWindows();
  bool IsLayoutSaving() const { return m_layoutSaving; }
  void ShowLayoutProgress(const CString& text, int step);
  void AppendOpenApps(const CString& text) { m_openApps += text; }
  // The settings as the main window starts with them: one of several instances finds its section
  // of the values file, the layout file is the instance's own (or the usual one), the starting
  // layout goes over it and every setting is read from it.
  void LoadStartupSettings();
  // The file the user last opened or saved a layout under (empty when none).
  const CString& GetNamedLayout() const { return m_namedLayout; }
  void SetNamedLayout(const CString& path) { m_namedLayout = path; }
  // The layout file goes over the named layout (nothing when none is named).
  void CopyLayoutToNamed();
  void CloseFramesWithoutSaving();
  // The saved windows of the layout file opened again, as at start-up.
  void RestoreSavedWindows();
  // Whether closing the main window first saves the open programs (cleared by a forced exit).
  bool IsCloseConfirm() const { return m_closeConfirm; }
  void SetCloseConfirm(bool on) { m_closeConfirm = on; }
  void SetClosing() { m_closing = true; }
  bool IsClosing() const { return m_closing; }
  void RestoreOpenApps();
  void OpenNextPendingWindow();
  // Closes the DDE program when the station may not use it.
  void CheckDdeServerRunning();
  const CString& GetOpenAppsText() const { return m_openApps; }
  bool AreStartupWindowsDone() const { return m_startupWindowsDone; }
  // A kind's window instance number, raised; and as it stands (a constructor builds its
  // settings section from it).
  int NextInstanceNumber(int kind);
  int GetInstanceNumber(int kind) const override;
  void SetInstanceNumber(int kind, int number) { m_instanceNumbers[kind] = number; }
  // Every number to 0; the open-programs text and the monitor section emptied.
  void ResetWindowInstanceNumbers();
  // Started programs, for the few that must be asked to end (tests, shut-down).
  const std::vector<DWORD>& GetStartedPrograms() const { return m_startedPrograms; }

  // --- Login session
  // ---------------------------------------------------------------------------------
  void StartLoginProcess();
  void PromptLoginAndConnect(bool forceDialog);
  void SendLogin(CDataSocket* connection, const CString& newPassword);
  // The LoginFlags of a login: to a directory server, in eSignal mode, carrying a new password.
  static int MakeLoginFlags(bool directory, bool esignal, bool newPassword);
  bool LookupServerAddress(const CString& section, const CString& key, CString& host, int& port);
  // The servers of the list a lookup picks among: the fastest of the section and key, and those
  // within 5 ms of it, without the one to skip and those that did not answer.
  std::vector<const CLoginServerItem*> ServerCandidates(const CString& section, const CString& key,
                                                        const CString& skipHost,
                                                        int skipPort) const;
  // `msgReason` -1 for none.
  void CloseMainConnection(int reason, int msgReason, bool tellUser, const CString& text);
  void AddLoginProgress(const CString& text) override { AddLoginProgress(text, false); }
  void AddLoginProgress(const CString& text, bool bold);
  void OpenLoginProgress(const CString& title);
  void CloseLoginProgress();
  // The progress dialog's window went: by the user's Escape (`cancelled`, which ends the program)
  // or because the session closed it.
  void OnLoginProgressGone(CLoginProgressDlg* dialog, bool cancelled) override;
  CLoginProgressDlg* GetLoginProgressDlg() const { return m_loginProgressDlg; }
  bool IsLoginInProgress() const { return m_loginInProgress; }
  const std::vector<CString>& GetLoginProgress() const { return m_loginProgress; }
  // The login reply handler's steps.
  void OnLoginAccepted(const CLoginMsg& reply);
  void OnServerListReceived(const CLoginMsg& reply);
  void OnLoginRefused(const CLoginMsg& reply);
  void OnPasswordChangeReply(const CLoginMsg& reply);
  // The change-password command: the user's dialog, then the login that carries the new
  // password (nothing without a main connection or after Cancel).
  void ChangePassword();
  // The server-information command: the user, the order server and each quote server.
  void ShowServerInfo();
  // The connection-file import command: the code word, then the file; the written text file's
  // path, or empty when nothing was written.
  CString ImportConnectionFile();
  // Takes the reply's frame over into the login it sends back.
  void OnNewPasswordDemanded(CLoginMsg& reply);
  // The main connection's peer identified itself: the connection is in service.
  void OnMainConnectionIdentified();
  void RequestAccounts(const CString& lastAcct);
  // The short last page of the account list: the server is asked to close the list when the
  // accounts want their positions by group, else the list is complete now.
  void RequestAccountsEnd();
  // Registers (or cancels) the station for the messages of its accounts, its own station
  // messages and its account groups' positions.
  void RegisterAccountMsgs(bool reg);
  // Asks the quote side for the futures symbol lists the ladder needs; timer 12 ends the wait.
  void RequestFuturesSymbolLists();
  int GetFuturesListsAsked() const { return m_futuresListsAsked; }
  // One of the asked lists arrived; the last one ends the wait.
  void OnFuturesSymbolListAnswered();
  // Shows the main window's commands the station's rights allow; once per run.
  void AdjustMenusForRights();
  bool AreMenusAdjusted() const { return m_menusAdjusted; }
  void RequestPropDestList();
  void RequestRiskList();
  void RequestMarginTiers();
  void RequestInterestRates();
  void RequestCommissionList();
  CString GetVersionText(bool threeParts) const;
  int GetVersionNumber() const;
  // Local time + the server's offset + the user's time-zone offset.
  OrvTime GetServerTime() const override;
  void SetServerTimeOffset(OrvTime seconds) { m_serverTimeOffset = seconds; }
  void SetTimeZoneOffset(OrvTime seconds) { m_timeZoneOffset = seconds; }
  OrvTime GetServerTimeOffset() const override { return m_serverTimeOffset; }
  OrvTime GetTimeZoneOffset() const override { return m_timeZoneOffset; }
  CString GetAppTitle() const override;
  // The password every login of the session uses.
  const CSecretText& GetStoredPassword() const { return m_storedPassword; }
  bool IsLoggedIn() const override { return m_loggedIn; }
  // 0 not logged in, 1 logged in, 2 the order server is late.
  int GetSessionState() const { return m_sessionState; }
  bool IsSuperUser() const { return m_superUser; }
  char GetLoginStationType() const override { return m_stationType; }
  void SetLoginStationTypeForTest(char type) { m_stationType = type; }
  bool IsAcctMaintAllowed() const override { return m_allowAcctMaint; }
  const CString& GetServerDate() const override { return m_serverDate; }
  const CString& GetSettlementDate() const override { return m_settlementDate; }
  const CString& GetPriorTradingDate() const override { return m_priorTradingDate; }
  bool IsServerStop() const override { return m_serverStop; }
  bool IsDemo() const override { return m_demo; }
  // The current server list of the directory's login reply, or null.
  const CLoginMsg* GetReceivedServerList() const { return m_serverList.get(); }
  void SetServerListForTest(std::unique_ptr<CLoginMsg> list);
  // The quote type the main window's quote requests name: "O" once a server list has arrived.
  const CString& GetQuoteRequestType() const { return m_quoteRequestType; }
  void SetQuoteRequestType(const CString& type) { m_quoteRequestType = type; }
  // The main window's current link group, handed to programs started for a linked window.
  // The hot keys' accelerators every window translates its key presses through first (owned;
  // a new table replaces and destroys the previous one). Null while there is none.
  HACCEL GetHotKeyAccelerators() const { return HotKeys.GetAccelerators(); }
  // The new-mail indicator's blink, which the main window's 500 ms timer flips.
  bool IsMailBlinkOn() const override { return m_mailBlink; }
  void FlipMailBlink() { m_mailBlink = !m_mailBlink; }
  void SetMailBlink(bool on) { m_mailBlink = on; }
  // While armed, a window activated from another program brings the others back behind it
  // (with "BringToFront").
  bool IsBringToFrontArmed() const { return m_bringToFrontArmed; }
  void ArmBringToFront(bool on) { m_bringToFrontArmed = on; }
  int GetLinkGroup() const override { return m_linkGroup; }
  void SetLinkGroup(int group) { m_linkGroup = group; }
  // A server picked in the connection dialog: section "CS", or "QCS" with a region.
  void SetChosenServer(const CString& section, const CString& key, const CString& host, int port);
  // Set by the login reply of a refused order server; the next lookup skips it.
  const CString& GetRefusedServerHost() const { return m_refusedHost; }
  int GetRefusedServerPort() const { return m_refusedPort; }
  void SetAvoidedQuoteServer(const CString& host, int port);
  // The client side of the main connection's TLS; null until the first secure connect.
  SSL_CTX* GetTlsContext();

  // --- Station rights
  // ---------------------------------------------------------------------------------
  bool IsLiteLayout() const;
  bool IsOptionsOeAllowed() const override;
  bool IsDomeAllowed() const override;
  bool IsLevelOneAllowed() const;
  bool IsLevelTwoAllowed() const;
  bool IsMiniOeAllowed() const;
  bool IsStockWatchAllowed() const;
  bool IsTasAllowed() const;
  bool IsChartProgramAllowed() const;
  bool IsChartAllowed() const;
  bool IsImbMonAllowed() const;
  bool IsMdxAllowed() const;
  char GetStationType() const override;
  int GetWindowLimit() const;
  bool HasSungardMarkets() const;
  bool HasQuoteLimit() const;
  int GetQuoteSymbolLimit() const;
  static bool HasStationSymbolLimit(const CStationItem* station);
  static int GetStationSymbolLimit(const CStationItem* station);
  // The account and trader lists: the rights bit, a supervisor station or the super user.
  bool MayOpenAcctList() const;
  bool MayOpenTraderList() const;

  // --- CLoginHost
  bool IsStrictPasswordRule() const override;
  CSecretText SessionPassword() const override { return m_storedPassword; }

  // --- CPositionHost
  bool IsStationTypeS() const override { return m_stationType == 'S'; }
  bool IsDayBuyingPower() const override { return m_replyFlag2; }
  bool IsMultiInstance() const override { return CmdLine.Multi; }
  // The main window's usage levels ("ExpCriticalLevel" and the like in its section).
  SRiskLevels GetRiskLevels() const override;
  void BroadcastItemInfoChanged(CItemInfo* holder) override;
  void BroadcastAccountsRecalculated() override;
  void BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action) override;
  void BroadcastMasterGroupsLoaded() override;

  // --- CCacheHost
  CString GetUserId() const override { return CmdLine.Pid; }
  const CAppSettings* GetSettings() const override { return &Settings; }
  bool IsQuotesWanted() const override { return CmdLine.QuotesWanted; }
  bool HasMarketPermission(int marketCode) const override {
    return StationCfg.HasMarketPermission(marketCode);
  }
  bool HasMainConnection() const override { return m_mainConnection != nullptr; }
  bool CanCarryOrders() const override { return m_mainConnection != nullptr && m_loggedIn; }
  void StampFromMainConnection(CBaseMsg& msg) override;
  bool SendToServer(CBaseMsg& msg) override;
  bool SendToQuoteServer(CBaseMsg& msg, const CString& object, CBaseFrame* requester,
                         bool last) override;
  void SendToAllQuoteConnections(CBaseMsg& msg) override { SendToAllQuoteConnections(&msg); }
  void BroadcastToLocalClients(CBaseMsg& msg) override { BroadcastToLocalClients(&msg, nullptr); }
  void ForwardLocalRequest(CBaseMsg& msg, CMsgSubscriber* connection) override;
  CBaseFrame* GetMainFrame() override;
  CUpdateTarget* GetMainUpdateTarget() override;
  void SendQuoteRequest(CQuoteRqstMsg& msg, CBaseFrame* requester) override;
  void SendBookRequest(CBookRqstMsg& msg, CBaseFrame* requester) override;
  void SendBookSnapRequest(CBookRqstMsg& msg, CBaseFrame* requester) override;
  void SendRegistration(CRegisterMsg& msg, CBaseFrame* requester) override;
  void BroadcastQuoteRecordsUpdated() override;
  void BroadcastQuoteRecordsRemoved() override;
  void NotifySpreadChanged(CSpreadInfo& spread) override;
  CString JoinShareClass(const CString& sym, char shareClass) const override;
  void SplitShareClass(const CString& sym, CString& root, CString& shareClass) const override;
  char GetSymbolInstrument(const CString& sym, char instrument) const override;
  CString GetFuturesRoot(const CString& sym) const override;
  bool IsFuturesSpreadSymbol(const CString& sym) const override;
  CString ExchangeCodeToName(int code, char instrument) const override;
  CString MonthName(int month) const override;
  CString FuturesMonthCodeToText(char code) const override;
  bool IsValidDateText(const CString& date) const override;
  bool PassesStationFilter(const CString& station) const override;
  bool OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg) const override;
  CString GetDestRealDest(const CString& dest, char instrument) const override;
  CString NormalizeCurrency(const CString& currency) const override;
  CString FormatCurrencyPair(const CString& from, const CString& to) const override;
  CString FormatNumberGrouped(double value, int minDecimals, int maxDecimals,
                              bool group) const override;
  CString FormatPrice(double value) const override { return CFormatting::FormatPrice(value); }
  void OrderUpdateMsgToItem(COrderUpdateItem& to, const COrderUpdateMsg& from) const override;
  void TradeUpdateMsgToItem(CTradeUpdateItem& to, const CTradeUpdateMsg& from) const override;
  void OrderMsgToItem(COrderUpdateItem& to, const COrderMsg& from) const override;
  void LogMsgToItem(CLogItem& to, const CLogMsg& from) const override;
  void ShowWarning(const CString& text) override;
  // Pushed market data to the local programs and windows registered for its object.
  void DistributeToSubscribers(CBaseMsg* msg, void* source);
  // The same with the hash of the message's Object (CRegTable::KeyHash) taken earlier, and
  // with the link that the dispatch of the Object's messages is kept in, if one is.
  void DistributeToSubscribers(CBaseMsg* msg, void* source, std::size_t objectHash,
                               SDispatchLink* link = nullptr);

  // --- CSettingsHost
  // --------------------------------------------------------------------------------
  CString GetLayoutFileName() const override { return m_layoutFile; }
  const CQxCmdLineInfo& GetCmdLine() const override { return CmdLine; }
  // Set for the whole run: the options it hides stay off.
  bool IsRestrictedStation() const override { return true; }
  CStringList& GetServerList() override { return m_serverEntries; }
  CDestInfoList& GetDestInfoList() override { return m_destInfo; }
  CListExchMap& GetListExchMap() override { return m_listExch; }
  CInterestRateMap& GetInterestRates() override { return m_interestRates; }
  void MoveMainWindow(const CRect& position) override;
  void ApplyBarVisibility() override {}
  void SetCaptionColors(COLORREF, COLORREF) override {}
  void ShowError(const CString& text, const CString& caption) override;
  void ExitWithoutConfirm(const CString& why) override;
  void SetHotKeyMode(int mode) override { HotKeys.Mode = mode; }
  void SetHotKeyToggleModifier(int index) override { HotKeys.SetToggleModifierIndex(index); }

 private:
  bool OpenListenSocketInto(std::unique_ptr<CListenSocket>& socket, unsigned& port);
  void ReplaceBridge(std::unique_ptr<CSocketThread>& bridge, CListenSocket* listen,
                     const char* name);
  void StartProgram(const std::vector<CString>& argv,
                    const std::vector<std::pair<CString, CString>>& environment = {});
  CString MaskedCommandLine() const;
  void ForgetConnectionInQueue(CSocketThread* connection);
  // One failed attempt to reach the order (or directory) server, with its reason, in the log
  // and the login progress window.
  void ReportMainConnectFailure(const CString& reason);
  // A main window timer; one of whole seconds ticks as a second begins (SetSecondsTimer).
  void RestartTimer(UINT_PTR id, UINT ms);
  void StopTimer(UINT_PTR id);
  void PostExit(bool confirm);
  void LogUnshownServerMessage(const CString& text);
  void TellUnshownServerMessages(std::size_t count);
  // A new progress window over the main window, of 1000 in steps of `step`.
  void ShowProgress(const CString& text, int step);
  // Each open frame saves itself as the next instance of its kind, and with `close` closes;
  // the kinds a layout reopens go onto the open-programs text. A save without closing steps
  // the progress window once a frame.
  void SaveFrameInstances(bool close);
  // The cache's risk items and margin tiers, dropped before their lists are asked for again.
  void ForgetRiskItems();
  void ForgetMarginTiers();
  void CheckSuperUser();
  // The connection dialog on the first server list; false when the user gave up.
  bool ChooseServers();
  SOCKETINFO* EntryOf(CSocketThread* connection);
  // Quote connections a new login may keep: up, and what they serve announced.
  std::set<CSocketThread*> HealthyQuoteConnections() const;
  // Whether the server list (or the chosen server) still offers that server for the region.
  bool IsQuoteServerOffered(const CString& region, const CString& host, int port) const;
  // Logged in, the quote side started: a lost quote server is retried.
  bool IsQuoteSideInService() const;
  void ScheduleQuoteRetry();
  // A local program's connection the station fails, with why, in the log.
  void LogLocalClientDropped(const CDataSocket& connection);

  // Connections and listen sockets.
  std::unique_ptr<CDataSocket> m_mainConnection;
  OrvTime m_mainConnectTime = 0;
  std::unique_ptr<CSocketThread> m_esignalConnection;
  std::unique_ptr<CSocketThread> m_sungardConnection;
  std::unique_ptr<CListenSocket> m_listenSocket;
  std::unique_ptr<CListenSocket> m_esignalListenSocket;
  std::unique_ptr<CListenSocket> m_sungardListenSocket;
  std::vector<std::unique_ptr<CSocketThread>> m_quoteConnections;
  std::vector<std::unique_ptr<CDataSocket>> m_localClients;
  std::map<CString, std::vector<CSocketThread*>> m_quoteRoutes;
  unsigned m_listenPort = 0;
  unsigned m_esignalListenPort = 0;
  unsigned m_sungardListenPort = 0;
  TlsContextPtr m_tls;
  CString m_tlsCaFile;
  // Why the TLS context could not be made (a CA file that cannot be read ...).
  CString m_tlsError;
  unsigned m_securePortBase = kSecurePortBase;

  // Windows.
  CMainFrame* m_mainFrame = nullptr;
  std::vector<CBaseFrame*> m_frames;
  CDialog* m_modalDialog = nullptr;
  CPropertySheet* m_modalSheet = nullptr;
  std::vector<CBaseFrame*> m_fastFrames;
  std::vector<CBaseFrame*> m_secondFastFrames;

  // The queue: producers take the producer lock, then the queue's own.
  CThreadSafeList m_receivedQueue;
  // Entries moved out of the shared queue for the drain, GUI thread only: those from m_takenAt
  // on wait; the array keeps its room, so a busy stream drains without the allocator.
  std::vector<SReceivedPair> m_takenAhead;
  std::size_t m_takenAt = 0;
  // Of m_takenAhead: up to where each stage of the drain's look-ahead has asked for its lines
  // (the message object, then each of the cache's steps), and the take at which the array is
  // next topped up from the shared queue.
  std::array<std::size_t, 1 + std::size(CBaseCache::kPrefetchAhead)> m_lookedAhead{};
  std::size_t m_topUpAt = 0;
  void TopUpTaken();
  void LookAhead();
  // The places of m_takenAhead that look-ahead `stage`, working `ahead` places on in groups of
  // `group`, asks for now: none beyond `limit`, where the stage before it had got to.
  std::pair<std::size_t, std::size_t> DueAhead(std::size_t stage, std::size_t ahead,
                                               std::size_t group, std::size_t limit);
  CCriticalSection m_producerLock;
  std::uint64_t m_dispatchCount = 0;
  // A stream of frames that do not decode is logged as a count, not a line each.
  CRepeatedEvents m_decodeFailures;

  // Settings-host data.
  CStringList m_serverEntries;
  CDestInfoList m_destInfo;
  CListExchMap m_listExch;
  CInterestRateMap m_interestRates;
  CString m_layoutFile = CAppSettings::kLastLayoutFile;
  CString m_languageCode = "ENG";

  // Program.
  std::vector<CString> m_programArgs;
  OrvTime m_startTime = 0;
  CLogFile m_log;
  std::vector<DWORD> m_startedPrograms;

  // Session.
  bool m_directoryMode = false;
  bool m_quoteStart = false;
  bool m_quoteReconnect = false;
  UINT m_quoteRetryMs = kQuoteRetryFirstMs;
  bool m_esignalMode = false;
  bool m_sungardDone = false;
  bool m_cacheReady = false;
  bool m_loggedIn = false;
  int m_sessionState = 0;
  bool m_superUser = false;
  bool m_serverStop = false;
  bool m_replyFlag2 = false;
  bool m_demo = false;
  bool m_delay = false;
  bool m_allowAcctMaint = false;
  bool m_closeConfirm = true;
  bool m_closing = false;
  bool m_unattended = false;
  int m_exitStatus = 0;
  bool m_replaceLogin = false;
  char m_stationType = 0;
  char m_quoteProvider = 0;
  CString m_serverDate;
  CString m_settlementDate;
  CString m_priorTradingDate;
  CSecretText m_storedPassword;
  OrvTime m_serverTimeOffset = 0;
  OrvTime m_timeZoneOffset = 0;
  std::unique_ptr<CLoginMsg> m_serverList;
  CString m_quoteRequestType;
  bool m_offerConnectionDialog = true;
  CString m_refusedHost;
  int m_refusedPort = 0;
  CString m_avoidedHost;
  int m_avoidedPort = 0;
  // "CS", then the quote regions "NA", "LA", "ASIA", "EUROPE", "OPT".
  std::map<CString, std::pair<CString, int>> m_chosenServers;
  bool m_loginInProgress = false;
  std::vector<CString> m_loginProgress;
  // Deletes itself when its window goes, and says so (OnLoginProgressGone).
  CLoginProgressDlg* m_loginProgressDlg = nullptr;

  // Open programs and windows.
  CString m_openApps;
  CString m_pendingApps;
  CString m_namedLayout;
  bool m_layoutSaving = false;
  int m_layoutSaveConfirmations = 0;
  std::unique_ptr<CProgressWnd> m_progress;
  bool m_startupWindowsDone = false;
  std::map<int, int> m_instanceNumbers;
  int m_lastInstanceNumber = 0;
  std::map<int, CDocTemplate*> m_kindTemplates;
  const SWindowArgs* m_openingArgs = nullptr;
  CString m_monitorSection;
  bool m_ladderDisplay = false;

  int m_linkGroup = 0;
  bool m_mailBlink = false;
  bool m_bringToFrontArmed = false;
  // The button colour as the program found it at its start.
  COLORREF m_buttonFace = GetSysColor(COLOR_BTNFACE);
  bool m_externalShutdown = false;
  bool m_quoteIdentified = false;
  bool m_modeNotice = false;
  CExeReportPopups m_exeReports{*this};
  CExeReportPresenter* m_exePresenter = &m_exeReports;
  CServerModals m_serverModals{[this](const CString& text) { LogUnshownServerMessage(text); },
                               [this](std::size_t count) { TellUnshownServerMessages(count); }};
  std::map<int, WindowOpener> m_windowOpeners;
  int m_futuresListsAsked = 0;
  int m_futuresListsAnswered = 0;
  bool m_menusAdjusted = false;
  CGlobalServiceHost m_serviceHost{*this};
};

// The live central object. Only while one exists (HasGlobal).
CGlobal& TheGlobal();
bool HasGlobal();
