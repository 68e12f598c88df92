#include "manager/maint/ActLogFrame.h"

#include "manager/core/frame/FrameHub.h"
#include "manager/core/session/Global.h"
#include "manager/maint/ActLogRows.h"
#include "manager/maint/ActivityLogView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextLogRefused = 3743;
constexpr UINT kTextLogRefusedCaption = 3018;
constexpr UINT kTextActivityTitle = 3744;
constexpr UINT kTextNotificationSuffix = 3745;
constexpr UINT kTextActivitySuffix = 3746;
// Station configuration: the station supervises others.
constexpr unsigned kSupervisorFeature2 = 0x1000u;
// The first entry id of a newest-first load: past any entry.
constexpr int kNewestLogEntry = 2147483647;

}  // namespace

IMPLEMENT_DYNAMIC(CActLogFrame, CBaseFrame)
IMPLEMENT_DYNCREATE(CNotifLogFrame, CActLogFrame)
IMPLEMENT_DYNCREATE(CActivityLogFrame, CActLogFrame)

BEGIN_MESSAGE_MAP(CActLogFrame, CBaseFrame)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CActLogFrame::CActLogFrame(int kind, const char* section, bool notification)
    : CBaseFrame(kind), m_notification(notification) {
  SetSection(section);
}

CActLogFrame::~CActLogFrame() = default;

CNotifLogFrame::CNotifLogFrame() : CActLogFrame(kKind, "NotifLog-0", true) {}
CActivityLogFrame::CActivityLogFrame() : CActLogFrame(kKind, "ActivityLog-0", false) {}

bool CActLogFrame::IsSupervisingStation() {
  if (!HasGlobal()) return false;
  const CGlobal& global = TheGlobal();
  return global.GetStationType() == 'S' ||
         (static_cast<unsigned>(global.StationCfg.Features2) & kSupervisorFeature2) != 0;
}

void CActLogFrame::OnFrameReady() {
  if (HasGlobal()) SetWindowTitle(TheGlobal().GetUserId());
  Register(true);
  if (m_view) m_view->Reload();
}

void CActLogFrame::OnStartupComplete() {
  // The accounts loaded after login are registered too.
  m_registered = false;
  Register(true);
}

void CActLogFrame::Register(bool on) {
  if (!HasGlobal() || (!on && !m_registered)) return;
  CGlobal& global = TheGlobal();
  CRegisterMsg reg;
  reg.Registering = on;
  for (MsgTypes type : {MsgTypes::LogMsg, MsgTypes::OrderUpdateMsg, MsgTypes::TradeUpdateMsg,
                        MsgTypes::FuturesOrderUpdateMsg, MsgTypes::FuturesTradeUpdateMsg,
                        MsgTypes::OptionsOrderUpdateMsg, MsgTypes::OptionsTradeUpdateMsg,
                        MsgTypes::ForexOrderUpdateMsg, MsgTypes::ForexTradeUpdateMsg,
                        MsgTypes::BulletOrderUpdateMsg}) {
    reg.AddMsgType(type);
  }
  if (m_notification) {
    reg.AddMsgType(MsgTypes::OrderMsg);
    reg.AddMsgType(MsgTypes::BasketOrderMsg);
  }
  for (const auto& [key, acct] : global.Cache.GetAccounts()) {
    if (!key.IsEmpty()) reg.AddObject(key, false);
  }
  if (!reg.GetObjects().empty()) global.FrameHub.SendRegistration(&reg, this);
  // The station's baskets are filed under the station itself.
  CRegisterMsg baskets;
  baskets.Registering = on;
  baskets.AddMsgType(MsgTypes::BasketUpdateMsg);
  baskets.AddObject(global.GetUserId(), true);
  global.FrameHub.SendRegistration(&baskets, this);
  m_registered = on;
}

void CActLogFrame::RequestLogPage(int startId) {
  if (m_notification || !HasGlobal()) return;
  CGlobal& global = TheGlobal();
  CDataSocket* main = global.GetMainConnection();
  if (!main) return;
  CLogListRqstMsg request;
  request.Instrument = 'A';
  request.Station = global.GetUserId();
  request.Date = GetCurrentDateText();
  const bool newestFirst = !m_view || m_view->IsNewestFirst();
  request.RqstType = newestFirst ? '<' : '>';
  request.LogRecordId = startId;
  request.RecordCnt = ActLog::kPageSize;
  request.Origin = IsSupervisingStation();
  main->SetSourceInfo(&request);
  request.SourceThreadId = GetWireId();
  global.SendToServer(&request);
  ++m_pagesRequested;
}

void CActLogFrame::OnLogListReply(CLogListRplyMsg& reply) {
  if (!m_view) return;
  // An empty page, or one that names no page size, ends the load as a short one does: asking
  // again would bring the same page back.
  const bool last = reply.IsLastPage();
  const int lastId = m_view->AddLogList(reply, last);
  if (!last) RequestLogPage(lastId);
}

void CActLogFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && m_view) m_view->ApplyMessage(*msg);
}

void CActLogFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  switch (msg->MsgType) {
    case MsgTypes::LogListRqstMsg:
      // The server returned the request: the rows shown stay.
      XMessageBox(GetSafeHwnd(), LoadResText(kTextLogRefused), LoadResText(kTextLogRefusedCaption),
                  MB_OK | MB_ICONWARNING, nullptr);
      break;
    case MsgTypes::LogListRplyMsg:
      OnLogListReply(*static_cast<CLogListRplyMsg*>(msg));
      break;
    default:
      break;
  }
}

void CActLogFrame::SetWindowTitle(const CString& text) {
  // Before a login there is no station to name: the window's kind alone.
  if (text.IsEmpty()) {
    CBaseFrame::SetWindowTitle(CGlobal::FrameKindName(GetKind()));
    return;
  }
  CString title = m_notification ? text : FormatResText(kTextActivityTitle, text.GetString());
  title += LoadResText(m_notification ? kTextNotificationSuffix : kTextActivitySuffix);
  CBaseFrame::SetWindowTitle(title);
}

void CActLogFrame::SaveSettings() {
  if (m_view) m_view->SaveSettings();
  CBaseFrame::SaveSettings();
}

void CActLogFrame::OnDestroy() {
  Register(false);
  CBaseFrame::OnDestroy();
}
