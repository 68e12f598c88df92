/*
 * Runs the account list's window around its view: it places the window, shows the row count and
 * passes on what the server sends. Once the station is ready it fills the list and asks for the
 * commission names; updates and replies then arrive and are sorted by message type. Requests leave
 * marked with this window's wire id, so that their replies come back to it. A refused change is
 * reported here, while an accepted one reaches the list as an update. The view registers itself
 * through SetView, so the code tests m_view before using it.
 */
#include "manager/maint/accounts/AcctListFrame.h"

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/accounts/AcctLegendDlg.h"
#include "manager/maint/accounts/AcctListView.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/CommMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {
// Goes in front of the server's reject reason when a change was refused.
constexpr UINT kTextChangeRefused = 5500;
// The version of the account change the server reads.
constexpr int kAcctMaintVersion = 502;
constexpr UINT kRowCountPane = 32833;
constexpr int kRowCountWidth = 150;
}  // namespace

IMPLEMENT_DYNCREATE(CAcctListFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CAcctListFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(CAcctListFrame::kCmdLegend, ShowLegend)
END_MESSAGE_MAP()

CAcctListFrame::CAcctListFrame() : CBaseFrame(kKind) { SetSection(kSection); }
// Defined here, where COrvStatusBar is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete the bar.
CAcctListFrame::~CAcctListFrame() = default;

BOOL CAcctListFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) TakeSavedPlace(cs, StationWindows().GetLayoutFileName(), kSection, true);
  return CBaseFrame::PreCreateWindow(cs);
}

// Returning -1 makes Windows give up the window, so m_statusBar takes the bar over only after it
// was created and its two panes were set up.
int CAcctListFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0, kRowCountPane};
  status->SetIndicators(panes, static_cast<int>(std::size(panes)));
  status->SetPaneInfo(0, panes[0], SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(1, panes[1], SBPS_NORMAL, kRowCountWidth);
  m_statusBar = std::move(status);
  ShowStationCaption(*this);
  RecalcLayout();
  return 0;
}

void CAcctListFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

void CAcctListFrame::ShowRowCount(int rows) {
  // A count that comes while the bar has no window is dropped.
  if (m_statusBar && m_statusBar->GetSafeHwnd()) {
    m_statusBar->SetPaneText(1, FormatResText(kTextRowCount, rows));
  }
}

BOOL CAcctListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }

// OnStartupComplete runs this again. That doubles nothing: LoadAccounts empties the list before
// filling it, and a second reply replaces the commission names.
void CAcctListFrame::OnFrameReady() {
  if (!HasGlobal()) return;
  CStationSession& session = StationSession();
  SetWindowTitle(session.GetUserId());
  if (m_view) m_view->LoadAccounts();
  CDataSocket* main = session.GetMainConnection();
  if (!main) return;
  CCommListRqstMsg request;
  request.Station = session.GetUserId();
  main->SetSourceInfo(&request);
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

void CAcctListFrame::OnStartupComplete() { OnFrameReady(); }

void CAcctListFrame::OnAccountsReset() {
  // The rows let go of their records but stay listed by name until LoadAccounts runs again.
  if (m_view) m_view->ForgetRecords();
}

void CAcctListFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && m_view && msg->MsgType == MsgTypes::AcctUpdateMsg) {
    m_view->OnAcctUpdate(*static_cast<CAcctMaintRqstMsg*>(msg));
  }
}

void CAcctListFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  switch (msg->MsgType) {
    case MsgTypes::AcctMaintRplyMsg:
      // An accepted change comes back as an account update; only a refusal is told.
      if (!msg->GetRejectReasonString().IsEmpty()) {
        StationSession().ShowServerMessage(
            this, LoadResText(kTextChangeRefused) + msg->GetRejectReasonString(),
            LoadResText(kTextRowsCaption), MB_OK | MB_ICONWARNING);
      }
      break;
    case MsgTypes::CommListRplyMsg: {
      CCommListRplyMsg& reply = *static_cast<CCommListRplyMsg*>(msg);
      // A reply replaces the names of the one before it; blank names are left out.
      m_commissionNames.clear();
      for (const auto& item : reply.CommItems) {
        if (item && !item->CommName.IsEmpty()) m_commissionNames.push_back(item->CommName);
      }
      break;
    }
    case MsgTypes::PropDestListRplyMsg:
    case MsgTypes::RoutingRplyMsg:
      // Answers to the open account sheet's routing page.
      if (m_view) m_view->OnRoutingReply(msg);
      break;
    default:
      break;
  }
}

// The origin fields are copied from the source fields, so they are filled after the stamping. An
// OriginPid from the command line wins over the session's user id.
bool CAcctListFrame::SendAcctMaint(CAcctMaintRqstMsg& request) {
  if (!HasGlobal()) return false;
  CStationSession& session = StationSession();
  if (!session.GetMainConnection()) return false;
  request.MsgVersion = kAcctMaintVersion;
  session.StampFromMainConnection(request);
  const CString& originPid = StationCmdLine().OriginPid;
  request.OriginPid = originPid.IsEmpty() ? session.GetUserId() : originPid;
  request.OriginHostName = request.SourceHostName;
  request.OriginIp = request.SourceIp;
  request.SourceThreadId = GetWireId();
  return session.SendToServer(&request);
}

void CAcctListFrame::ShowLegend() {
  if (m_legend) {
    m_legend->SetForegroundWindow();
    return;
  }
  // The callback clears m_legend, so that the next command opens a new legend. If the dialog does
  // not open, the pointer is cleared and the object deleted here.
  auto* legend = new CAlAttribLegendDlg(this, [this] { m_legend = nullptr; });
  m_legend = legend;
  if (!legend->Open()) {
    m_legend = nullptr;
    delete legend;
  }
}

void CAcctListFrame::OnDestroy() {
  // The legend's callback captures this frame, so the legend is closed before the frame goes.
  if (m_legend) m_legend->DestroyWindow();
  CFrameWnd::OnDestroy();
}

bool CAcctListFrame::SendToServer(CBaseMsg& request) {
  if (!HasGlobal() || !StationSession().GetMainConnection()) return false;
  CStationSession& session = StationSession();
  session.StampFromMainConnection(request);
  request.SourceThreadId = GetWireId();
  return session.SendToServer(&request);
}

void CAcctListFrame::SetWindowTitle(const CString& text) {
  // Before a login there is no station to name: the template's title stays.
  if (!text.IsEmpty()) CBaseFrame::SetWindowTitle(text);
}

void CAcctListFrame::SaveSettings() {
  if (m_view) m_view->SaveSettings();
  // A minimised or maximised window keeps the place it had before.
  if (HasGlobal() && GetSafeHwnd() && !IsIconic() && !IsZoomed()) {
    CRect rect;
    GetWindowRect(&rect);
    CString pos;
    // Two corners are written, not a size: a window at 100, 50 that is 800 wide and 600 high is
    // kept as 100 50 900 650.
    pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    CSettingsSection(StationWindows().GetLayoutFileName(), kSection).SetText("WindowPos", pos);
  }
  CBaseFrame::SaveSettings();
}
