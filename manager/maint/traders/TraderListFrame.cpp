/*
 * Joins the trader list's view to the server: requests are stamped and sent from here, and replies
 * and pushed updates come back here and are handed to the view by message type. OnFrameReady
 * empties the view and asks for the first page; RequestStationList fetches a later page when given
 * the last station already held. SendStationMaint adds the origin fields and then goes through
 * SendToServer, so both fail alike without a main connection. Answers to maintenance requests
 * become status bar text instead of going to the view. The view may be null and the status bar may
 * have no window, so both are tested before use.
 */
#include "manager/maint/traders/TraderListFrame.h"

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/traders/TraderLegendDlg.h"
#include "manager/maint/traders/TraderListView.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextDeleting = 7405;
constexpr UINT kTextRequestReturned = 7038;
constexpr UINT kTextDuplicateTrader = 7039;
constexpr UINT kTextTraderRefused = 7040;
constexpr UINT kTextTraderDone = 7041;
// The version of the maintenance requests: the form of the station's lists they carry.
constexpr int kStationMaintVersion = 556;
// The status bar's second pane shows the number of rows.
constexpr UINT kRowCountPane = 32833;

// 'A' and 'D' have words of their own; any other action code reads as a change.
CString TraderActionWord(char action) {
  switch (action) {
    case 'A':
      return LoadResText(kTextAdding);
    case 'D':
      return LoadResText(kTextDeleting);
    default:
      return LoadResText(kTextChanging);
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTraderListFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CTraderListFrame, CBaseFrame)
ON_WM_CREATE()
ON_COMMAND(CTraderListFrame::kCmdLegend, OnAttribLegend)
END_MESSAGE_MAP()

CTraderListFrame::CTraderListFrame() : CBaseFrame(kKind) { SetSection(kSection); }

CTraderListFrame::~CTraderListFrame() {
  // The legend has no parent to take it along: it goes with the list it explains.
  if (m_legend) {
    // ForgetFrame comes first: DestroyWindow closes the legend, which then deletes itself, and its
    // report must not reach a frame that is already being destroyed.
    m_legend->ForgetFrame();
    if (m_legend->GetSafeHwnd()) m_legend->DestroyWindow();
  }
}

BOOL CTraderListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }

BOOL CTraderListFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Uses the same file and section that SaveWindowPos writes to, so the two must change together.
  if (HasGlobal()) TakeSavedPlace(cs, StationWindows().GetLayoutFileName(), kSection, true);
  return CBaseFrame::PreCreateWindow(cs);
}

int CTraderListFrame::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window's creation fail. The bar is handed to m_statusBar only once its
  // panes are set; until then SetStatusText does nothing and GetStatusText gives an empty text.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0, kRowCountPane};
  status->SetIndicators(panes, 2);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(1, kRowCountPane, SBPS_NORMAL, 110);
  m_statusBar = std::move(status);
  ShowStationCaption(*this);
  return 0;
}

void CTraderListFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

// Each run starts over: the rows go before the request is sent, and the empty station name asks
// for the first page.
void CTraderListFrame::OnFrameReady() {
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  if (m_view) m_view->DeleteAllRows();
  RequestStationList(CString());
}

void CTraderListFrame::OnStartupComplete() { OnFrameReady(); }

bool CTraderListFrame::SendToServer(CBaseMsg& request) {
  if (!HasGlobal() || !StationSession().HasMainConnection()) return false;
  CStationSession& session = StationSession();
  session.StampFromMainConnection(request);
  // Set after the stamp, so that this window's own id goes out whatever the stamp wrote there.
  request.SourceThreadId = GetWireId();
  return session.SendToServer(&request);
}

bool CTraderListFrame::SendStationMaint(CStationMaintRqstMsg& request) {
  if (!HasGlobal() || !StationSession().HasMainConnection()) return false;
  CStationSession& session = StationSession();
  const CString& originPid = StationCmdLine().OriginPid;
  request.MsgVersion = kStationMaintVersion;
  // The stamp has to come before the origin fields, since the origin host and address are copied
  // from the request's source fields. The origin pid is the command line's, or the session's user
  // id when that is empty.
  session.StampFromMainConnection(request);
  request.OriginPid = originPid.IsEmpty() ? session.GetUserId() : originPid;
  request.OriginHostName = request.SourceHostName.Get();
  request.OriginIp = request.SourceIp.Get();
  return SendToServer(request);
}

bool CTraderListFrame::RequestFullRecord(const CString& station) {
  CStationListRqstMsg request;
  request.Station = station;
  request.Flags |= CStationListRqstMsg::kFlagsFullRecord;
  return SendToServer(request);
}

void CTraderListFrame::RequestStationList(const CString& lastStation) {
  if (!HasGlobal()) return;
  CStationListRqstMsg request;
  request.Station = StationSession().GetUserId();
  request.LastStation = lastStation;
  request.Flags |= CStationListRqstMsg::kFlagPage;
  // Only a request that really went out is counted.
  if (SendToServer(request)) ++m_pagesRequested;
}

void CTraderListFrame::OnAttribLegend() {
  if (m_legend && m_legend->GetSafeHwnd()) {
    m_legend->SetForegroundWindow();
    return;
  }
  // `today` stays 0 here: the legend's rows depend only on the viewer's type and the stop right.
  STraderListContext ctx;
  if (HasGlobal()) {
    ctx.viewerType = StationSession().GetLoginStationType();
    ctx.serverStop = StationSession().IsServerStop();
  }
  auto legend = std::make_unique<CTlAttribLegendDlg>(this, ctx);
  if (!legend->CreateAndShow()) return;
  // From here the window owns itself; m_legend is a plain pointer that LegendClosed sets back to
  // null.
  m_legend = legend.release();
}

BOOL CTraderListFrame::PreTranslateMessage(MSG* msg) {
  // Enter edits the chosen trader; Ctrl with Tab or an arrow walks the windows.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_view &&
      GetKeyState(VK_CONTROL) >= 0 && m_view->OnEnterKey()) {
    return TRUE;
  }
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

void CTraderListFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  // The type test is what makes the cast below valid: a station update travels in the maintenance
  // request's class.
  if (!msg || !m_view || msg->MsgType != MsgTypes::StationUpdateMsg) return;
  m_view->OnStationUpdate(*static_cast<CStationMaintRqstMsg*>(msg));
}

void CTraderListFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  // The message type decides which class each cast may assume. The list answers are dropped while
  // there is no view; the maintenance answers need none.
  switch (msg->MsgType) {
    case MsgTypes::StationListRplyMsg:
      if (m_view) m_view->OnStationListReply(*static_cast<CStationListRplyMsg*>(msg));
      break;
    case MsgTypes::StationMaintRqstMsg:
    case MsgTypes::StationMaintRplyMsg:
      ShowMaintFeedback(*msg);
      break;
    case MsgTypes::PropDestListRplyMsg:
      if (m_view) m_view->OnPropDestListReply(*static_cast<CPropDestListRplyMsg*>(msg));
      break;
    case MsgTypes::AcctRplyMsg:
      if (m_view) m_view->OnAcctReply(*static_cast<CAcctRplyMsg*>(msg));
      break;
    case MsgTypes::CommListRplyMsg:
      if (m_view) m_view->OnCommListReply(*static_cast<CCommListRplyMsg*>(msg));
      break;
    default:
      break;
  }
}

// Call it with the two maintenance types only: whatever is not a request is cast to a reply.
void CTraderListFrame::ShowMaintFeedback(const CBaseMsg& msg) {
  if (msg.MsgType == MsgTypes::StationMaintRqstMsg) {
    const auto& request = static_cast<const CStationMaintRqstMsg&>(msg);
    MessageBeep(MB_ICONEXCLAMATION);
    SetStatusText(FormatResText(kTextRequestReturned, TraderActionWord(request.Action).GetString(),
                                request.Station.GetString()));
    return;
  }
  const auto& reply = static_cast<const CStationMaintRplyMsg&>(msg);
  const CString action = TraderActionWord(reply.Action);
  // The done text takes the station first and the refused text the action first; the arguments
  // must keep to the order of each text's placeholders.
  if (!reply.IsReject()) {
    SetStatusText(FormatResText(kTextTraderDone, reply.Station.GetString(), action.GetString()));
    return;
  }
  MessageBeep(MB_ICONEXCLAMATION);
  SetStatusText(
      reply.IsRejectReason(MsgRejectReasons::DupeStation)
          ? FormatResText(kTextDuplicateTrader, reply.Station.GetString())
          : FormatResText(kTextTraderRefused, action.GetString(), reply.Station.GetString()));
}

void CTraderListFrame::SetStatusText(const CString& text, int pane) {
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetPaneText(pane, text);
}

CString CTraderListFrame::GetStatusText(int pane) const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar->GetPaneText(pane) : CString();
}

void CTraderListFrame::SaveWindowPos() {
  // A minimized or maximized window leaves the saved place as it was, because its rectangle is not
  // the normal one. Otherwise the edges are stored as left, top, right, bottom: a 640 by 480
  // window at 100, 50 gives "100 50 740 530".
  if (!HasGlobal() || !GetSafeHwnd() || IsIconic() || IsZoomed()) return;
  CRect rect;
  GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  CSettingsSection(StationWindows().GetLayoutFileName(), kSection).SetText("WindowPos", pos);
}

void CTraderListFrame::SaveSettings() {
  SaveWindowPos();
  if (m_view) m_view->SaveSettings();
}

// The window keeps one fixed section: a layout's instance number does not change it.
void CTraderListFrame::SaveInstance(int) {
  // Leaves the window's place alone; SaveSettings is what stores it.
  if (m_view) m_view->SaveSettings();
}
