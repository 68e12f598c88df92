/*
 * Runs the main window: builds its bars, takes the socket messages and timers of the session, and
 * closes the program. Socket events go on to the central object, while received messages reach the
 * message handler, either straight from the window message or in batches from the central object's
 * queue. StartSession begins the work once the window exists, and OnTimer then drives the frames'
 * fast and one-second ticks, the recalculation, the list pages and the mail blink. Closing takes
 * two passes through OnClose: the first asks and saves, the second ends the program. The window's
 * place and several choices are read from the layout file, and the bars are reached through
 * getters that give null while a bar has no window.
 */
#include "manager/core/frame/MainFrame.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/BannerBar.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketMessages.h"

namespace {

constexpr UINT kMainFrameAppTitle = 3259;
constexpr UINT kTextTopBarTitle = 3330;
constexpr UINT kTextExitCaption = 3350;
constexpr UINT kTextExitQuestion = 5724;
// The one-second tick counts 1 to 300 and serves these periods, in this order, as the frames'
// hook flags ask.
struct SPeriod {
  // Should divide 300, because the counter wraps from 300 to 1 and is tested by remainder. A
  // period of 7 would run at 294 and then not before 7 of the next round, 13 seconds later.
  int seconds;
  DWORD flag;
  void (CBaseFrame::*operation)();
};
// The rows run top to bottom for one frame before the next frame's turn. At count 60 a frame with
// all flags set gets every row but the last; at 300 it gets all nine.
constexpr SPeriod kPeriods[] = {
    {1, CBaseFrame::kTimer1s, &CBaseFrame::OnTimer1s},
    {2, CBaseFrame::kTimer2s, &CBaseFrame::OnTimer2s},
    {5, CBaseFrame::kTimer5s, &CBaseFrame::OnTimer5s},
    {10, CBaseFrame::kTimer10s, &CBaseFrame::OnTimer10s},
    {15, CBaseFrame::kTimer15s, &CBaseFrame::OnTimer15s},
    {20, CBaseFrame::kTimer20s, &CBaseFrame::OnTimer20s},
    {30, CBaseFrame::kTimer30s, &CBaseFrame::OnTimer30s},
    {60, CBaseFrame::kTimer60s, &CBaseFrame::OnTimer60s},
    {300, CBaseFrame::kTimer300s, &CBaseFrame::OnTimer300s},
};

// "UpdateInterval" 1 to 7 picks one of these periods; any other value 2 s.
constexpr UINT kRecalcPeriodsMs[] = {5000, 10000, 15000, 20000, 30000, 60000, 300000};
constexpr UINT kDefaultRecalcMs = 2000;
constexpr char kMainSection[] = "ZevIdav";
constexpr char kWindowPosKey[] = "WindowPos";

// Compares pointers without following them, so it may be asked about a frame that has been
// destroyed since the caller copied its list.
bool IsListed(const std::vector<CBaseFrame*>& list, CBaseFrame* frame) {
  return std::find(list.begin(), list.end(), frame) != list.end();
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CBaseFrame)

namespace {
// Registered by the first main frame; the number stays the process's.
UINT g_shutdownMessage = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_MESSAGE(WM_ORV_ACTIVATE_INSTANCE, OnActivateInstance)
ON_REGISTERED_MESSAGE(g_shutdownMessage, OnExternalShutdown)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_GETMINMAXINFO()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(kCmdChangePassword, OnChangePassword)
ON_COMMAND(kCmdServerInfo, OnServerInfo)
ON_COMMAND(kCmdImportConnectionFile, OnImportConnectionFile)
ON_MESSAGE(WM_SOCKET_CONNECT, OnSocketConnect)
ON_MESSAGE(WM_SOCKET_RECEIVED, OnSocketReceived)
ON_MESSAGE(WM_SOCKET_CLOSED, OnSocketClosed)
ON_MESSAGE(WM_SOCKET_FAILED, OnSocketFailed)
ON_MESSAGE(WM_SOCKET_ACCEPT, OnSocketAccept)
ON_MESSAGE(WM_SOCKET_ACCEPT_ERROR, OnSocketAcceptError)
ON_MESSAGE(WM_DRAIN_RECEIVED_QUEUE, OnDrainQueue)
ON_MESSAGE(WM_ORV_TRACE_ROUTE_DONE, OnTraceRouteDone)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : CBaseFrame(kKind, SUnlisted{}), m_global(TheGlobal()), m_handler(m_global) {
  // The central object learns of the main window here, before the window itself is created.
  m_global.SetMainFrame(this);
  m_global.CreateGdiObjects();
  // The system gives the same number for the same name to every program in the session, which lets
  // another program send this message without sharing a constant.
  g_shutdownMessage = ::RegisterWindowMessage(kShutdownMessageName);
}

// The status icons belong to this frame and are destroyed here; an entry is null when its icon was
// never loaded.
CMainFrame::~CMainFrame() {
  for (HICON icon : m_statusIcons) {
    if (icon) DestroyIcon(icon);
  }
  // The central object may have ended first, so its existence is tested before the reference to it
  // is used. A main frame that is not the registered one leaves quietly, without the notice or the
  // log line.
  if (HasGlobal() && TheGlobal().GetMainWindow() == this) {
    m_global.OnMainFrameGone();
    m_global.WriteLog("Shutdown\n");
  }
}

BOOL CMainFrame::CreateMainWindow() { return LoadFrame(kMainMenu, WS_OVERLAPPEDWINDOW); }

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // The main window's caption is its own title, never its document's.
  if (!CBaseFrame::LoadFrame(resourceId, style & ~FWS_ADDTOTITLE, parent, context)) return FALSE;
  SetWindowTitle(CString());
  // The first main frame becomes the application's main window; one that is already set is left
  // alone.
  if (CWinApp* app = GetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = this;
  return TRUE;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CBaseFrame::PreCreateWindow(cs)) return FALSE;
  constexpr int kPositionChars = 80;
  CString position = CSettingsSection(m_global.GetLayoutFileName(), kMainSection)
                         .Words(kWindowPosKey, "", kPositionChars);
  const CString& instance = m_global.Settings.InstanceSection;
  if (m_global.CmdLine.Multi && !instance.IsEmpty() && m_global.GetNamedLayout().IsEmpty()) {
    // The layout's position is passed as the default, so an instance that has no place of its own
    // yet opens where the layout says.
    position = CSettingsSection(CAppSettings::kValuesFile, instance)
                   .Words(kWindowPosKey, position, kPositionChars);
  }
  int edges[4];
  // All four edges must be read, else the default place stands. The text holds edges and not a
  // size: "100 50 900 650" gives x 100, y 50, width 800 and height 600.
  m_placeSaved = ScanIntegers(position.Str(), ' ', edges, 4) == 4;
  if (m_placeSaved) {
    cs.x = edges[0];
    cs.y = edges[1];
    cs.cx = edges[2] - edges[0];
    cs.cy = edges[3] - edges[1];
  }
  if (m_global.CmdLine.Vivedora) cs.style &= ~WS_MINIMIZEBOX;
  return TRUE;
}

// Writes the four edges in the order PreCreateWindow reads them. Callers make sure the window is
// neither minimised nor maximised, as the rectangle is taken as it stands on the screen.
void CMainFrame::SaveWindowPos() {
  CRect rect;
  GetWindowRect(&rect);
  CString position;
  position.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  CSettingsSection(m_global.GetLayoutFileName(), kMainSection).SetText(kWindowPosKey, position);
  const CString& instance = m_global.Settings.InstanceSection;
  if (m_global.CmdLine.Multi && !instance.IsEmpty()) {
    CSettingsSection(CAppSettings::kValuesFile, instance).SetText(kWindowPosKey, position);
  }
}

void CMainFrame::LoadHotKeyAccelerators() {
  const CString layout = m_global.GetLayoutFileName();
  const int code = CSettingsSection(layout, kMainSection).Int("ToggleHKCode", 0);
  const int modifiers = CSettingsSection(layout, kMainSection).Int("ToggleHKModifier", 0);
  std::vector<ACCEL> entries;
  // Alt+R is there whatever the settings say; the toggle key joins it when a key code is set.
  entries.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | FALT | FNOINVERT), 'R', 18});
  if (code != 0) {
    BYTE flags = FVIRTKEY;
    // The modifiers are bits and add up: 5 is Shift with Alt, 3 is Shift with Ctrl.
    if (modifiers & 1) flags |= FSHIFT;
    if (modifiers & 2) flags |= FCONTROL;
    if (modifiers & 4) flags |= FALT;
    entries.push_back(ACCEL{flags, static_cast<WORD>(code), kCmdToggleHotKeys});
  }
  // The file's keys join the two fixed ones only while hot keys are switched on.
  m_global.HotKeys.BuildAccelerators(m_global.Settings.HotKeys.Enable, false, entries);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  CreateToolBars();
  CreateBanner();
  // The icons are loaded before the status bar is made. Otherwise SetPaneIcon would compare a null
  // icon with a pane's null start value, find them equal and set nothing.
  for (std::size_t i = 0; i < m_statusIcons.size(); ++i) {
    m_statusIcons[i] = LoadResIcon(kStatusIconIds[i], 16, 16);
  }
  CreateStatusBar();
  // The menu is removed by position, so whatever changes the top-level menu before this point must
  // keep the administrator's menu at that place.
  if (CMenu* menu = GetMenu(); menu && !m_global.CmdLine.Admin) {
    menu->DeleteMenu(kAdminMenuPos, MF_BYPOSITION);
  }
  if (m_global.CmdLine.Multi) ShowInstanceCaption();
  return 0;
}

// The banner is kept once its window exists; on failure the frame goes on without one. "ShowLogo"
// 0 hides it, except with "Vivedora", where the setting is not read.
void CMainFrame::CreateBanner() {
  auto banner = std::make_unique<CBannerBar>();
  if (!banner->CreateBanner(this, m_global.GetBannerBitmapId())) return;
  m_banner = std::move(banner);
  if (!m_global.CmdLine.Vivedora &&
      CSettingsSection(m_global.GetLayoutFileName(), kMainSection).Int("ShowLogo", 1) == 0) {
    m_banner->ShowWindow(SW_HIDE);
  }
  RecalcLayout();
}

// Null before creation and also after the banner's window is gone while its object still lives, so
// callers need one test for both.
CBannerBar* CMainFrame::GetBanner() const {
  return m_banner && m_banner->GetSafeHwnd() ? m_banner.get() : nullptr;
}

bool CMainFrame::IsBannerVisible() const {
  const CBannerBar* banner = GetBanner();
  // Reads the banner's own style bit, which can be set while the main window itself is still
  // hidden.
  return banner && (banner->GetStyle() & WS_VISIBLE) != 0;
}

void CMainFrame::ShowBanner(bool show) {
  CBannerBar* banner = GetBanner();
  if (!banner) return;
  banner->ShowWindow(show ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

// Takes panes 7 to 9 and nothing else, since the pane number minus 7 is the index into the three
// remembered icons: the login pane, 8, uses entry 1. An unchanged icon returns early, which spares
// the repaint when the idle update calls again and again.
void CMainFrame::SetPaneIcon(int pane, StatusIcon which) {
  COrvStatusBar* bar = GetStatusBar();
  HICON icon = GetStatusIcon(which);
  HICON& shown = m_paneIcons[static_cast<std::size_t>(pane - kMailPane)];
  if (!bar || shown == icon) return;
  shown = icon;
  bar->GetStatusBarCtrl().SetIcon(pane, icon);
  bar->UpdateWindow();
}

void CMainFrame::UpdateConnectionPanes() {
  // Indexed by the session state: 0 is down, 1 connected, 2 late. A state outside this range is
  // shown as down.
  constexpr StatusIcon kByState[] = {StatusIcon::Down, StatusIcon::Connected, StatusIcon::Late};
  const int state = m_global.GetSessionState();
  SetPaneIcon(kLoginPane, state >= 0 && state <= 2 ? kByState[state] : StatusIcon::Down);
  // Down stands for no quote connection at all. With connections in the list that are not up as a
  // whole, the pane shows late.
  StatusIcon quotes = StatusIcon::Down;
  if (m_global.IsEsignalQuotes()) {
    if (m_global.GetEsignalConnection()) quotes = StatusIcon::Connected;
  } else if (!m_global.GetQuoteConnections().empty()) {
    quotes = m_global.AreQuoteConnectionsUp() ? StatusIcon::Connected : StatusIcon::Late;
  }
  SetPaneIcon(kQuotePane, quotes);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The account list sees the command first, and what it takes does not reach the base frame or
  // the message map.
  if (m_mainList && m_mainList->TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

// The system uses the low four bits of the id for itself, so they are masked off for the
// comparison while the base still gets the id as it came.
void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The rectangle kept is the one the window has when it is neither minimised nor maximised.
  const UINT command = id & 0xFFF0;
  // A desktop without a window manager could not give the main window back: it stays, and its
  // menu restores the others.
  if (command == SC_MINIMIZE && !DesktopRestoresMinimized()) return;
  if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && !IsIconic() && !IsZoomed()) {
    SaveWindowPos();
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  CBaseFrame::OnGetMinMaxInfo(info);
  // Set after the base call, so that this minimum is the one that stands.
  if (m_global.CmdLine.Vivedora) info->ptMinTrackSize = CPoint(700, 200);
}

void CMainFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The status bar hands its double clicks up in its own coordinates: the mail pane opens mail.
  if (COrvStatusBar* bar = GetStatusBar()) {
    CRect mail;
    bar->GetItemRect(kMailPane, &mail);
    if (mail.PtInRect(point)) {
      SendMessage(WM_COMMAND, kCmdMail);
      return;
    }
  }
  CBaseFrame::OnLButtonDblClk(flags, point);
}

// Builds the panes on a local bar and hands it to the frame once they are set up. When the bar
// cannot be created, the window runs without it and the pane methods do nothing.
void CMainFrame::CreateStatusBar() {
  auto bar = std::make_unique<COrvStatusBar>();
  if (!bar->Create(this)) return;
  UINT panes[kStatusPanes] = {};
  bar->SetIndicators(panes, kStatusPanes);
  // The prompt stretches; the list's counts and exposures size themselves; mail, login and
  // quotes are narrow marks.
  bar->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  bar->SetPaneInfo(1, 0, SBPS_NORMAL, 0);
  // The ids for panes 2 to 6 in order: pane 2 takes the first, pane 3 the second, and the two
  // exposure panes and the one before them have none.
  const UINT listIds[] = {kAccountShownPaneId, kAccountCountPaneId, 0, 0, 0};
  for (int pane = 2; pane <= 6; ++pane) {
    bar->SetPaneInfo(pane, listIds[pane - 2], SBPS_OWNERDRAW, 130);
  }
  const char* marks[] = {"", "D", "Q"};
  const UINT ids[] = {0, kLoginPaneId, kQuotePaneId};
  for (int pane = kMailPane; pane <= 9; ++pane) {
    bar->SetPaneInfo(pane, ids[pane - kMailPane], SBPS_NORMAL, 30);
    bar->SetPaneText(pane, marks[pane - kMailPane]);
  }
  // The bar must be in its member before the calls below, which find it through GetStatusBar and
  // would otherwise return without effect.
  m_statusBar = std::move(bar);
  SetTotalExposureAlert(false);
  SetPaneIcon(kMailPane, StatusIcon::NoMail);
  UpdateConnectionPanes();
  RecalcLayout();
  // A place the user saved is respected, even if the last panes do not fit in it.
  if (!m_placeSaved) FitStatusPanes();
}

void CMainFrame::FitStatusPanes() {
  COrvStatusBar* bar = GetStatusBar();
  if (!bar) return;
  CRect client;
  bar->GetClientRect(&client);
  // The width still lacking is added to the whole window: panes of 1000 in a client area of 900
  // turn a window of 916 into one of 1016. The primary screen's work area is the upper limit, so
  // panes may still be cut off on a narrow screen.
  const int missing = bar->CalcPanesWidth() - client.Width();
  if (missing <= 0) return;
  CRect window;
  GetWindowRect(&window);
  const int width = std::min(window.Width() + missing, GetPrimaryScreen().rcWork.Width());
  SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, width, window.Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// With the instance "A" and the text "B" the caption reads "A - B - " and then the program's
// title, before the marks are added. A text of blanks counts as empty after the trim.
void CMainFrame::SetWindowTitle(const CString& text) {
  CString title;
  if (m_global.CmdLine.Multi && !m_global.Settings.InstanceSection.IsEmpty()) {
    title = m_global.Settings.InstanceSection + " - ";
  }
  CString body = text;
  body.TrimRight();
  if (!body.IsEmpty()) title += body + " - ";
  title += LoadResText(kMainFrameAppTitle);
  title = WithTitleMarks(title);
  // The frame's stored title is kept equal to the one shown.
  m_strTitle = title;
  SetWindowText(title);
}

// Parts that are empty leave no gap: a station "S1" with a filter file and no named layout gives
// "S1 - [name]". The separator is put before each part but the first.
void CMainFrame::ShowSessionTitle() {
  std::vector<CString> parts;
  if (const CString station = m_global.GetUserId(); !station.IsEmpty()) parts.push_back(station);
  auto file = [&parts](const CString& path) {
    if (!path.IsEmpty()) parts.push_back("[" + FileNameOf(path) + "]");
  };
  file(m_global.GetNamedLayout());
  if (m_mainList) file(m_mainList->GetFilter().GetPath());
  CString text;
  for (const CString& part : parts) text += (text.IsEmpty() ? "" : " - ") + part;
  SetWindowTitle(text);
}

void CMainFrame::UpdateCaption() {
  CString title;
  GetWindowText(title);
  SetWindowText(WithTitleMarks(title));
}

void CMainFrame::SetTotalExposureAlert(bool alert) {
  // The state is kept even when there is no bar to colour. CreateStatusBar sets it back to false
  // when it makes the bar.
  m_totalExposureAlert = alert;
  if (COrvStatusBar* bar = GetStatusBar()) {
    bar->SetTextColor(kTotalExposurePane, alert ? RGB(255, 255, 255) : GetSysColor(COLOR_MENUTEXT));
    bar->SetBkgrndColor(kTotalExposurePane, alert ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNFACE));
  }
}

COrvStatusBar* CMainFrame::GetStatusBar() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // Set before the list is updated, because the list's drawing depends on whether this frame is
  // active.
  m_frameActive = state != WA_INACTIVE;
  if (m_mainList && m_mainList->GetSafeHwnd()) m_mainList->UpdateWindow();
}

LRESULT CMainFrame::OnActivateInstance(WPARAM, LPARAM) {
  if (IsIconic()) ShowWindow(SW_RESTORE);
  // With a dialog open, the dialog is brought forward instead of the main window, which could be
  // disabled behind it.
  CWnd* popup = GetLastActivePopup();
  ReallySetForegroundWindow(popup ? popup->GetSafeHwnd() : GetSafeHwnd());
  return 0;
}

LRESULT CMainFrame::OnExternalShutdown(WPARAM, LPARAM) {
  // Must be set before the open questions are ended: OnClose may be waiting in one of them and
  // reads this flag as soon as it returns.
  m_externalShutdown = true;
  // Nobody answers now: the questions open end, and those the close would ask are not asked.
  StopAsking();
  // Posted and not sent, so a question that has just ended can return before the exit command is
  // handled.
  PostMessage(WM_COMMAND, ID_APP_EXIT);
  return 0;
}

void CMainFrame::CreateToolBars() {
  const UINT ids[] = {kLeftBarId, kTopBarId};
  const DWORD aligns[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP};
  for (std::size_t i = 0; i < m_toolBars.size(); ++i) {
    auto bar = std::make_unique<CToolBar>();
    // The left bar is the one shown; the top one waits, titled, for the user to show it.
    const DWORD visible = i == 0 ? WS_VISIBLE : 0;
    // A bar that fails leaves its entry null; TrimToolBars and GetToolBar both allow for that.
    if (!bar->Create(this, WS_CHILD | visible | aligns[i], ids[i])) continue;
    if (i == 1) bar->SetWindowText(LoadResText(kTextTopBarTitle));
    // A pack without the bar's pictures still gives its buttons.
    bar->LoadToolBar(kToolBarTemplate);
    m_toolBars[i] = std::move(bar);
  }
  TrimToolBars();
}

void CMainFrame::TrimToolBars() {
  // The template holds every button; those of rights stay hidden, their separators out, until
  // the station's rights are known (the rights step puts them back).
  auto hide = [this](std::initializer_list<UINT> commands, bool leftOnly) {
    for (std::size_t i = 0; i < m_toolBars.size(); ++i) {
      if (!m_toolBars[i] || (leftOnly && i != 0)) continue;
      for (UINT id : commands) m_toolBars[i]->GetToolBarCtrl().HideButton(static_cast<int>(id));
    }
  };
  // Deleting a button moves the later ones down by one, whereas a hidden button keeps its
  // position.
  auto remove = [this](int position) {
    for (auto& bar : m_toolBars) {
      if (bar && position < bar->GetCount()) bar->GetToolBarCtrl().DeleteButton(position);
    }
  };
  hide({32971, 32786, 33329, 32930, 33109}, false);
  remove(26);
  hide({33359}, true);
  hide({32929, 33169, 33167, 33259}, false);
  // The positions go from high to low, 26, then 22, then 20, so each still counts as in the full
  // template. In the opposite order the later calls would hit the wrong buttons.
  remove(22);
  remove(20);
  hide({33359}, false);
}

// Null for an index out of range, for a bar that was not created and for one whose window is gone.
CToolBar* CMainFrame::GetToolBar(int index) const {
  if (index < 0 || index >= static_cast<int>(m_toolBars.size())) return nullptr;
  CToolBar* bar = m_toolBars[static_cast<std::size_t>(index)].get();
  return bar && bar->GetSafeHwnd() ? bar : nullptr;
}

void CMainFrame::ShowBars(bool toolBar, bool statusBar) {
  // Index 1 is the top bar; the left bar is not touched by these settings.
  if (CToolBar* bar = GetToolBar(1)) ShowControlBar(bar, toolBar ? TRUE : FALSE, FALSE);
  if (COrvStatusBar* bar = GetStatusBar()) ShowControlBar(bar, statusBar ? TRUE : FALSE, FALSE);
}

bool CMainFrame::IsToolBarVisible() const {
  const CToolBar* bar = GetToolBar(1);
  return bar && (bar->GetStyle() & WS_VISIBLE) != 0;
}

bool CMainFrame::IsStatusBarVisible() const {
  const COrvStatusBar* bar = GetStatusBar();
  return bar && (bar->GetStyle() & WS_VISIBLE) != 0;
}

// The order matters, and each early return leaves the later steps undone: without the listen
// socket there is no log file, login or timer, and a refused command line stops before the login.
void CMainFrame::StartSession() {
  SetWindowTitle(CString());
  // Without the companion programs' connection point nothing else starts; the reason is shown.
  if (!m_global.OpenListenSocket()) return;
  LoadHotKeyAccelerators();
  // The quantities kept per symbol are there before any window proposes one.
  m_global.Cache.LoadSymInfo();
  m_global.OpenLogFile();
  if (!m_global.CheckCommandLine()) return;
  // The login is started before the timers that keep the session going.
  m_global.StartLoginProcess();
  StartFastTick();
  SetSecondsTimer(CGlobal::kSecondTimer, kSecondTickMs);
  SetSecondsTimer(CGlobal::kQueueTimer, kQueueKickMs);
  SetSecondsTimer(CGlobal::kPingTimer, kPingMs);
  StartRecalcTimer();
}

void CMainFrame::StartRecalcTimer() {
  const int choice =
      CSettingsSection(m_global.GetLayoutFileName(), kMainSection).Int("UpdateInterval", 0);
  // The choice counts from 1 and the table from 0: 3 gives entry 2, 15 seconds. A missing setting
  // reads as 0 and, like 8 or a negative number, falls back to 2 seconds.
  const bool listed = choice >= 1 && choice <= static_cast<int>(std::size(kRecalcPeriodsMs));
  SetSecondsTimer(kRecalcTimer, listed ? kRecalcPeriodsMs[choice - 1] : kDefaultRecalcMs);
}

void CMainFrame::SetSecondsTimer(UINT_PTR id, UINT ms) {
  // A period that is not a whole number of seconds cannot follow the wall clock's seconds and gets
  // an ordinary timer: 500 would go this way, 5000 becomes 5 seconds.
  if (ms % 1000 != 0) {
    SetTimer(id, ms);
    return;
  }
  CMsgLoop::SetSecondsTimer(GetSafeHwnd(), id, ms / 1000);
}

// False means the queue was found empty. True means the batch was used up, which can also happen
// when its last message emptied the queue; the next drain then simply finds nothing.
bool CMainFrame::DrainReceivedQueue() {
  for (int i = 0; i < CGlobal::kDrainBatch; ++i) {
    SReceivedPair pair;
    if (!m_global.TakeReceived(pair)) return false;
    // The pair keeps the message while it is handled, so the handler gets a pointer valid for this
    // call.
    m_handler.DispatchQueued(pair.msg.get(), pair.connection);
    m_global.CountDispatched();
  }
  return true;
}

void CMainFrame::OnTimer(UINT_PTR id) {
  switch (id) {
    case CGlobal::kReconnectTimer:
      m_global.OnReconnectTimer();
      break;
    case CGlobal::kQuoteStartTimer:
      m_global.OnQuoteStartTimer();
      break;
    case CGlobal::kQuoteRetryTimer:
      m_global.OnQuoteRetryTimer();
      break;
    case CGlobal::kFastTimer:
      RunFastTick();
      break;
    case CGlobal::kSecondTimer:
      OnSecondTick();
      break;
    case CGlobal::kQueueTimer:
      // A lost kick cannot stall the queue.
      if (m_global.GetQueuedCount() > 0) PostMessage(WM_DRAIN_RECEIVED_QUEUE);
      break;
    case CGlobal::kPingTimer:
      m_global.OnPingTimer();
      break;
    case kRecalcTimer:
      // The positions are recalculated first; the list is then told what this cycle moved.
      m_global.Cache.Positions().RecalcAllAccounts();
      if (m_mainList) m_mainList->OnUpdateTimer(m_global.Cache.Positions().CycleMoved());
      break;
    case CZevIdavView::kSortTimer:
      if (m_mainList) m_mainList->OnSortTimer();
      break;
    case kListPageTimer:
      RequestDueListPages();
      break;
    case CGlobal::kFuturesTimer:
      m_global.FrameHub.FinishFuturesSymbolLists();
      break;
    case CGlobal::kSungardTimer:
      m_global.EndSungardWait();
      break;
    case kMailBlinkTimer:
      OnMailBlink();
      break;
    case kShutdownTimer:
      // Timers repeat, so this one is stopped before the exit command is posted, which must happen
      // once.
      KillTimer(kShutdownTimer);
      m_global.PostExitCommand(false);
      break;
    default:
      break;
  }
}

void CMainFrame::OnMailBlink() {
  // The blink is flipped before it is shown, so the pane and the other windows all show the same
  // new phase.
  m_global.FlipMailBlink();
  ShowMailPane();
  m_global.FrameHub.BroadcastMailIndicator();
}

void CMainFrame::ShowMailPane() {
  COrvStatusBar* bar = GetStatusBar();
  if (!bar) return;
  const bool mark = m_newMail && m_global.IsMailBlinkOn();
  bar->SetPaneText(kMailPane, mark ? "M" : "");
  SetPaneIcon(kMailPane, mark ? StatusIcon::Mail : StatusIcon::NoMail);
  bar->UpdateWindow();
}

void CMainFrame::StartFastTick() {
  // The windows' fast work only follows what messages, input and the other timers changed: the
  // tick rests while nothing happens, and an idle station is not woken eight times a second.
  CMsgLoop::SetRestingTimer(GetSafeHwnd(), CGlobal::kFastTimer, kFastTickMs);
}

void CMainFrame::RunFastTick() {
  // Starts the count of kicks again, whether the tick came from the timer or from a flood of
  // kicks.
  m_kicksSinceFastTick = 0;
  ++m_fastCounter;
  // A copy, because a frame's work may open or close windows and change the list. Each frame is
  // looked up in the current list before its call, so one closed by an earlier frame is skipped.
  const std::vector<CBaseFrame*> fast = m_global.GetFastList();
  for (CBaseFrame* frame : fast) {
    if (IsListed(m_global.GetFastList(), frame)) frame->OnFastTimer();
  }
  // The second list every other tick; also at the first tick after the tick rested (it may be
  // the only one before it rests again), which then counts as an even one.
  const std::int64_t now = GetClock().TickMs();
  // The limit is 2 x 125 + 62 = 312 ms, a little above the normal 250 ms between two runs. After a
  // gap of 400 ms the counter becomes 0, so the second list runs in this very tick. The start
  // value of the time lies far in the past, which makes the first tick run both lists.
  if (now - m_secondFastAt > 2 * kFastTickMs + kFastTickMs / 2) m_fastCounter = 0;
  if (m_fastCounter % 2 != 0) {
    // The second list is owed: the tick goes on to the next before it may rest, so that what the
    // first list changed (a ladder's book) reaches what the second draws (its rows).
    StartFastTick();
    return;
  }
  m_secondFastAt = now;
  const std::vector<CBaseFrame*> second = m_global.GetSecondFastList();
  for (CBaseFrame* frame : second) {
    if (IsListed(m_global.GetSecondFastList(), frame)) frame->OnFastTimer2();
  }
}

void CMainFrame::OnSecondTick() {
  // Runs from 1 to 300 and never shows 0, since 300 % 300 + 1 is 1. The first tick after the start
  // is therefore 1, and the five-minute work comes first at 300.
  m_secondCounter = m_secondCounter % 300 + 1;
  // The cache's periodic work comes before the windows', which show its results.
  CBaseCache& cache = m_global.Cache;
  cache.RunDueSwipeOrders();
  if (m_secondCounter % 30 == 0) cache.MasterGroups().ResetMasterGroupTotals(true, true);
  if (m_secondCounter % 60 == 0) {
    cache.RecalcOptionQuotes(CString());
    cache.PurgeQuoteRequestTimes();
    cache.PurgeSendTimes();
  }
  if (m_secondCounter == 300) {
    cache.AcctStore().SaveLocalAccts();
    // Commission rates change during the day; every five minutes they are asked for again.
    m_global.RequestCommissionList();
    m_global.StartTraceRoute();
  }
  // A copy again, as the periodic operations can open and close windows.
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    for (const SPeriod& period : kPeriods) {
      if (m_secondCounter % period.seconds != 0) continue;
      // Tested before every operation and not once per frame, because an earlier period's
      // operation may have closed this frame. Its remaining periods are then dropped, and its
      // flags are not read.
      if (!m_global.HasFrame(frame)) break;
      if (frame->GetPeriodicFlags() & period.flag) (frame->*period.operation)();
    }
  }
}

void CMainFrame::RequestDueListPages() {
  CBaseCache& cache = m_global.Cache;
  for (char instrument : {'E', 'O', 'F', 'X', 'B'}) {
    CBaseCache::ListState* state = cache.GetOrderListState(instrument);
    if (!state || !state->PageDue) continue;
    // Cleared before the request, so the same page is not asked for twice and a mark set from now
    // on is kept for the next tick.
    state->PageDue = false;
    cache.RequestOrderList(state->NextPageStart, instrument);
  }
  // Trades are paged for four instruments; 'B' is asked for in the order lists alone.
  for (char instrument : {'E', 'O', 'F', 'X'}) {
    CBaseCache::ListState* state = cache.GetTradeListState(instrument);
    if (!state || !state->PageDue) continue;
    state->PageDue = false;
    cache.RequestTradeList(state->NextPageStart, instrument);
  }
}

void CMainFrame::OnDestroy() {
  // The tracing thread posts its end to this window: it ends while the window is still here.
  m_global.StopTraceRoute();
  CBaseFrame::OnDestroy();
}

void CMainFrame::OnClose() {
  // The central object tells the two passes apart. This branch flushes the queued messages before
  // it marks the session as closing, and calls the plain frame's close directly, past the base
  // frame's.
  if (!m_global.IsCloseConfirm()) {
    // The second close, after the windows were saved: the program ends.
    m_global.FlushMsgQueue();
    m_global.SetClosing();
    CFrameWnd::OnClose();
    return;
  }
  // A shutdown from outside that comes while this close asks or saves ends its questions; the
  // close goes on from where it is.
  if (m_closeUnderWay) return;
  // The question below handles messages while it is open, so another close can arrive here. The
  // flag turns it away, and is cleared on both ways out.
  m_closeUnderWay = true;
  // The user's own close asks as "ExitConfirm" says; a shutdown from outside never asks.
  if (!m_externalShutdown && m_global.Settings.General.ExitConfirm) {
    ReallySetForegroundWindow(GetSafeHwnd());
    const CString caption =
        FormatResText(kTextExitCaption, LoadResText(kMainFrameAppTitle).GetString());
    const int answer = XMessageBox(GetSafeHwnd(), LoadResText(kTextExitQuestion), caption,
                                   MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL, nullptr);
    // A shutdown from outside that ended the question leaves no Yes as its answer, so the flag is
    // read again and counts as consent. The user's No clears the mark, so that a later close asks
    // anew.
    if (answer != IDYES && !m_externalShutdown) {
      m_closeUnderWay = false;
      return;
    }
  }
  // Stopped after the consent and before the saving, so that a refused close leaves the session's
  // timers running and the saving is not crossed by a reconnect or a recalculation.
  for (UINT_PTR id : {CGlobal::kPingTimer, CGlobal::kReconnectTimer, CGlobal::kQuoteStartTimer,
                      kMailBlinkTimer, kRecalcTimer, CZevIdavView::kSortTimer}) {
    KillTimer(id);
  }
  {
    // The settings of every window go to their files together, each file written once: key by
    // key, twenty windows took seconds to end.
    CProfileWritesHeld together;
    if (m_mainList) {
      m_mainList->GetFilter().SaveModified(false);
      m_mainList->SaveSettings();
    }
    // A minimised or maximised window keeps the place OnSysCommand saved before it changed.
    if (!IsIconic() && !IsZoomed()) SaveWindowPos();
    // The open programs and windows are saved, then the posted exit closes for good.
    m_global.CloseApplication();
  }
  // Comes after the block that holds the writes back, so the copy follows the layout's saved
  // settings.
  if (m_global.Settings.General.SaveExitLayout) m_global.CopyLayoutToNamed();
  m_closeUnderWay = false;
}

void CMainFrame::OnAppExit() { SendMessage(WM_CLOSE); }

void CMainFrame::OnChangePassword() { m_global.ChangePassword(); }

void CMainFrame::OnServerInfo() { m_global.ShowServerInfo(); }

void CMainFrame::OnImportConnectionFile() { m_global.ImportConnectionFile(); }

LRESULT CMainFrame::OnSocketConnect(WPARAM wParam, LPARAM lParam) {
  m_global.OnConnectResult(reinterpret_cast<void*>(wParam), static_cast<int>(lParam));
  return 0;
}

// One message with two uses: a zero second parameter is a kick to drain the queue, any other value
// is a message object handed over to this window.
LRESULT CMainFrame::OnSocketReceived(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) {
    // A worker connection's kick: the queue went from empty to one entry. Whatever connection
    // it names may be gone; the queue itself says what to dispatch.
    if (++m_kicksSinceFastTick > kKicksPerFastTick) {
      StartFastTick();
      RunFastTick();
    }
    if (DrainReceivedQueue()) PostMessage(WM_DRAIN_RECEIVED_QUEUE);
    return 0;
  }
  // Ownership is taken first, so the message is freed even when its socket has gone and nothing is
  // dispatched.
  std::unique_ptr<CBaseMsg> msg(reinterpret_cast<CBaseMsg*>(lParam));
  // The socket may have closed while the message was waiting. The pointer is checked as a bare
  // address and used as a socket after that.
  if (CDataSocket::IsLiveSocket(reinterpret_cast<void*>(wParam))) {
    m_handler.DispatchMain(msg.get(), reinterpret_cast<CDataSocket*>(wParam));
  }
  return 0;
}

LRESULT CMainFrame::OnSocketClosed(WPARAM wParam, LPARAM) {
  m_global.OnSocketClosed(reinterpret_cast<void*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnSocketFailed(WPARAM wParam, LPARAM) {
  // Takes the same path as a normal close; the extra argument marks it as a failure.
  m_global.OnSocketClosed(reinterpret_cast<void*>(wParam), true);
  return 0;
}

LRESULT CMainFrame::OnSocketAccept(WPARAM wParam, LPARAM) {
  m_global.OnAccept(reinterpret_cast<CListenSocket*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnSocketAcceptError(WPARAM wParam, LPARAM) {
  m_global.OnAcceptError(reinterpret_cast<CListenSocket*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnTraceRouteDone(WPARAM, LPARAM) {
  m_global.SendTraceRouteResults();
  return 0;
}

void CMainFrame::OnAccountsReset() {
  if (m_mainList && m_mainList->GetSafeHwnd()) m_mainList->ForgetAccounts();
}

void CMainFrame::OnLoggedOut() {
  // These six kinds are dropped; the symbol lookup and trade points dialogs stay registered.
  for (ReplyDialog maintenance :
       {ReplyDialog::PropDest, ReplyDialog::LoginStatus, ReplyDialog::HardToBorrow,
        ReplyDialog::EasyToBorrowReload, ReplyDialog::AcctAlloc, ReplyDialog::Commission}) {
    SetReplyDialog(maintenance, nullptr);
  }
}

// The reply is lent to the dialog for the call. On false nothing has been done with it, and the
// caller can handle it in another way.
bool CMainFrame::GiveReplyDialog(ReplyDialog which, CBaseMsg& reply) {
  CReplyTaker* dialog = GetReplyDialog(which);
  if (!dialog) return false;
  dialog->TakeReply(reply);
  return true;
}

void CMainFrame::SetLinkMode(bool on, const CString& symbol, const CString& text) {
  m_linkMode = on;
  // Switching off leaves the last symbol and text in place; they are replaced at the next start.
  if (!on) return;
  m_linkSymbol = symbol;
  m_linkText = text;
}

int CMainFrame::NewLinkGroup() {
  // Indexed by the group number itself, entry 0 unused. Groups outside 1 to 999 are passed over.
  // With 1 and 2 held by programs and 4 by a window, the result is 3.
  std::vector<bool> used(1000, false);
  for (const auto& [program, group] : m_programLinkGroups) {
    if (group > 0 && group < 1000) used[static_cast<std::size_t>(group)] = true;
  }
  for (CBaseFrame* frame : m_global.GetFrameList()) {
    const int group = frame->GetLinkGroup();
    if (group > 0 && group < 1000) used[static_cast<std::size_t>(group)] = true;
  }
  for (int group = 1; group < 1000; ++group) {
    if (!used[static_cast<std::size_t>(group)]) {
      // Nothing is reserved beyond the main window's own group, which this search does not look
      // at: two calls with no window or program taking the number in between give the same one.
      m_global.SetLinkGroup(group);
      return group;
    }
  }
  return m_global.GetLinkGroup();
}

// Numbers are listed once per holder, so a shared group repeats: a program in 3 and windows in 3
// and 5 give "3 3 5 ", with the space at the end.
CString CMainFrame::LinkGroupList() const {
  CString list;
  for (const auto& [program, group] : m_programLinkGroups) list.AppendFormat("%d ", group);
  for (CBaseFrame* frame : m_global.GetFrameList()) {
    if (frame->GetLinkGroup() > 0) list.AppendFormat("%d ", frame->GetLinkGroup());
  }
  return list;
}

int CMainFrame::TakeSwipeOrderNumber() {
  constexpr int kLastSwipeOrderNumber = 999999;
  const int number = m_swipeOrderNumber;
  // Holds the number for the next call: after 999998 comes 999999, and after that 0, not 1.
  m_swipeOrderNumber = number + 1 > kLastSwipeOrderNumber ? 0 : number + 1;
  return number;
}

LRESULT CMainFrame::OnDrainQueue(WPARAM, LPARAM) {
  // A further batch is posted instead of looped over, so that other messages get their turn
  // between batches.
  if (DrainReceivedQueue()) PostMessage(WM_DRAIN_RECEIVED_QUEUE);
  return 0;
}
