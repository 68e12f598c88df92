/*
 * Builds a market window whose place and bars come from one settings section. The constructor
 * picks the section, PreCreateWindow reads the saved place and the bar switches into members
 * before a window exists, and OnCreate makes the status bar and applies the switches once there is
 * a handle. After that the window's live state counts, not those switches. Keys and commands are
 * offered to the window's own handlers first and reach the base classes when none takes them.
 */
#include "manager/windows/MarketFrame.h"

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"

IMPLEMENT_DYNAMIC(CMarketFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMarketFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_COMMAND(CMarketFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CMarketFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CMarketFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CMarketFrame::CMarketFrame(int kind, const char* name, UINT menuId, CSize size)
    : CBaseFrame(kind), m_name(name), m_menuId(menuId), m_size(size) {
  NameWindowInCaption();
  // The template section is set first, so a frame made without the global session stays on it:
  // "Scanner" gives "Scanner-0". With a session the instance section replaces it below.
  m_templateSection = m_name + "-0";
  SetSection(m_templateSection);
  if (HasGlobal()) {
    UseInstanceSection(StationWindows().GetInstanceNumber(kind));
    // The base has listed this window already.
    m_firstOfKind = StationWindows().CountWindows(kind) <= 1;
  }
}

CMarketFrame::~CMarketFrame() = default;

void CMarketFrame::UseInstanceSection(int number) { SetInstanceSection(m_name, number); }

CString CMarketFrame::ControlBarsText() const {
  // The bar is null until OnCreate has made it, and its handle is tested before its visibility is
  // asked.
  const bool status = m_statusBar && m_statusBar->GetSafeHwnd() && m_statusBar->IsWindowVisible();
  CString bars;
  // A captioned frame with a menu and a hidden status bar gives "1,1,0,0".
  bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() != nullptr ? 1 : 0,
              status ? 1 : 0);
  return bars;
}

BOOL CMarketFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The default size goes in before TakeSavedPlace, so that a saved place can replace it.
  cs.cx = m_size.cx;
  cs.cy = m_size.cy;
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    TakeSavedPlace(cs, file, GetSection(), m_firstOfKind);
    const SControlBars bars = ReadControlBars(file, GetSection());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    // Without the packed key the status bar stays hidden unless asked for.
    const CSettingsSection section(file, GetSection());
    m_showStatus = section.Has("ControlBars") ? bars.status : section.Switch("ShowStatus", false);
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CMarketFrame::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from here makes the window's creation fail, so a frame without its status bar
  // never opens.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  // The pane is handed over before the indicator is refreshed, so the first refresh has a pane to
  // work on. Ownership of the bar stays with m_statusBar.
  SetMailPane(m_statusBar.get(), kMarketMailPane);
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  return 0;
}

void CMarketFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CMarketFrame::OnSettingsChanged(const SSettingsChange& change) {
  // The base takes the change first, so the caption is written after it.
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

void CMarketFrame::OnClose() {
  // A close asked for during saving is dropped, not postponed: the window stays and must be closed
  // again.
  if (IsSavingInProgress()) return;
  CBaseFrame::OnClose();
}

void CMarketFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place is written before the base carries out the command. Afterwards the rectangle would
  // be that of the minimised or maximised window.
  if (LeavesNormalPlace(*this, id) && HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), m_templateSection);
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CMarketFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // The order matters: Escape ends link mode before a hot key could use it, and the first handler
  // to answer true consumes the message.
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CMarketFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An `lParam` of 0 means a menu or accelerator command. Notifications from controls carry a
  // window handle there and go straight to the base.
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CMarketFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // Activated while a link group is being formed, the window joins it.
  if (state != WA_INACTIVE && HasGlobal()) {
    CMainFrame* main = StationWindows().GetMainWindow();
    if (main && main->IsLinkMode()) SetLinkGroup(StationWindows().GetLinkGroup());
  }
}

void CMarketFrame::OnLinkMode() { StartLinkMode(CString()); }

BOOL CMarketFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CMarketFrame::OnToggleMenu() {
  // Adding or removing the menu changes the client height, so the bars and the view are laid out
  // again.
  ToggleMenuBar(m_menuId);
  RecalcLayout();
}

// The check follows the menu the window has now. m_showMenu holds the setting read at creation and
// does not change with the toggle.
void CMarketFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }
