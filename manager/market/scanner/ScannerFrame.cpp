#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"

namespace {
constexpr int kScannerWidth = 305;
constexpr int kScannerHeight = 600;
constexpr const char* kScannerTemplateSection = "Scanner-0";
constexpr const char* kScannerObject = "-SCANNER-";
}  // namespace

IMPLEMENT_DYNCREATE(CScannerFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CScannerFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_COMMAND(CScannerFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CScannerFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CScannerFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CScannerFrame::CScannerFrame() : CBaseFrame(kKind) {
  NameWindowInCaption();
  CString section = kScannerTemplateSection;
  if (HasGlobal()) {
    section.Format("Scanner-%d", TheGlobal().GetInstanceNumber(kKind));
    // The base has listed this window already.
    m_firstOfKind = TheGlobal().CountWindows(kKind) <= 1;
  }
  SetSection(section);
}

CScannerFrame::~CScannerFrame() = default;

BOOL CScannerFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = kScannerWidth;
  cs.cy = kScannerHeight;
  if (HasGlobal()) {
    const CString file = TheGlobal().GetLayoutFileName();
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

int CScannerFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  return 0;
}

void CScannerFrame::OnFrameReady() {
  CBaseFrame::OnFrameReady();
  SetWindowTitle(CString());
  RequestScanner();
}

void CScannerFrame::RefreshView() { RequestScanner(); }

void CScannerFrame::RequestScanner() {
  if (!m_view || !HasGlobal()) return;
  m_view->Rows().ResetAll();
  m_view->RedisplayRows();
  CGlobal& global = TheGlobal();
  global.Cache.RegTable.Register(kScannerObject, MsgTypes::ScannerMsg, this);
  // Asked every time: the reply is the list's new start.
  CScannerRqstMsg request;
  request.Object = kScannerObject;
  request.Registering = 1;
  global.SendToQuoteServer(request, request.Object, this, true);
}

void CScannerFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || !m_view) return;
  m_dirty = true;
  if (msg->MsgType == MsgTypes::StationConfigMsg) {
    RequestScanner();
  } else if (msg->MsgType == MsgTypes::ScannerMsg) {
    if (const auto* event = dynamic_cast<const CScannerMsg*>(msg)) m_view->OnScannerMsg(*event);
  }
}

void CScannerFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  m_dirty = true;
  if (msg->MsgType != MsgTypes::ScannerRplyMsg) return;
  if (const auto* reply = dynamic_cast<const CScannerRplyMsg*>(msg)) m_view->OnScannerReply(*reply);
}

void CScannerFrame::OnFastTimer2() {
  if (!m_dirty || !m_view) return;
  m_dirty = false;
  m_view->RedisplayRows();
}

void CScannerFrame::OnMailIndicatorChanged() { ShowMailMark(m_statusBar.get(), kMarketMailPane); }

void CScannerFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OpenMailFromPane(m_statusBar.get(), kMarketMailPane, point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CScannerFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (m_view) m_view->ReformatRows();
  if (HasGlobal() && TheGlobal().CmdLine.Multi && (GetStyle() & WS_CAPTION) != 0) {
    ShowInstanceCaption();
  }
}

void CScannerFrame::SaveInstance(int number) {
  if (!m_view) return;
  CString section;
  section.Format("Scanner-%d", number);
  SetSection(section);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}

void CScannerFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!m_view) return;
  SetSection(kScannerTemplateSection);
  m_view->SaveSettings(false);
}

void CScannerFrame::OnClose() {
  if (IsSavingInProgress()) return;
  CBaseFrame::OnClose();
}

void CScannerFrame::OnSysCommand(UINT id, LPARAM lParam) {
  if (LeavesNormalPlace(*this, id) && HasGlobal()) {
    WriteWindowPos(*this, TheGlobal().GetLayoutFileName(), GetSection(), kScannerTemplateSection);
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CScannerFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  CMainFrame* main = HasGlobal() ? TheGlobal().GetMainWindow() : nullptr;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && main && main->IsLinkMode()) {
    CancelLinkMode();
    return TRUE;
  }
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CScannerFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CScannerFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE && HasGlobal()) {
    CMainFrame* main = TheGlobal().GetMainWindow();
    if (main && main->IsLinkMode()) SetLinkGroup(TheGlobal().GetLinkGroup());
  }
}

void CScannerFrame::OnLinkMode() { StartLinkMode(CString()); }

BOOL CScannerFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CScannerFrame::OnToggleMenu() {
  ToggleMenuBar(kTemplate);
  RecalcLayout();
}

void CScannerFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }
