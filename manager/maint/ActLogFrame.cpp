/*
 * Drives the paging loop between a log window and the server and hands pushed messages to the
 * view. Once the frame is ready it registers for its message types and has the view reload; the
 * view clears itself and calls back for the first page. Each reply goes into the view, and unless
 * it was the last page the number of its last entry starts the next request. The mode flag, set at
 * construction, decides the registered types, the title and whether pages are requested.
 */
#include "manager/maint/ActLogFrame.h"

#include "manager/core/frame/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/ActLogRows.h"
#include "manager/maint/ActivityLogView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextActivityTitle = 3744;
constexpr UINT kTextNotificationSuffix = 3745;
constexpr UINT kTextActivitySuffix = 3746;

const SLogWindowTraits kActLogTraits = {.menuId = 252,
                                        .titleText = 3018,
                                        .sortKey = "AllSort",
                                        .showTitle = true,
                                        .showMenu = true,
                                        .showStatus = false,
                                        .keepsStackKeys = true,
                                        .datedTime = false,
                                        .opensHistory = true};

// What both modes show; the notification log is told of returned orders and basket orders too,
// the last two.
constexpr MsgTypes kLogLineTypes[] = {MsgTypes::LogMsg,
                                      MsgTypes::OrderUpdateMsg,
                                      MsgTypes::TradeUpdateMsg,
                                      MsgTypes::FuturesOrderUpdateMsg,
                                      MsgTypes::FuturesTradeUpdateMsg,
                                      MsgTypes::OptionsOrderUpdateMsg,
                                      MsgTypes::OptionsTradeUpdateMsg,
                                      MsgTypes::ForexOrderUpdateMsg,
                                      MsgTypes::ForexTradeUpdateMsg,
                                      MsgTypes::BulletOrderUpdateMsg,
                                      MsgTypes::OrderMsg,
                                      MsgTypes::BasketOrderMsg};
// Must equal the number of notification-only types at the end of the array: LineTypes drops that
// many from the tail, so the activity log gets the first 10 of the 12. A type added for both modes
// belongs before OrderMsg.
constexpr std::size_t kNotificationOnlyTypes = 2;

}  // namespace

IMPLEMENT_DYNAMIC(CActLogFrame, CLogWindowFrame)
IMPLEMENT_DYNCREATE(CNotifLogFrame, CActLogFrame)
IMPLEMENT_DYNCREATE(CActivityLogFrame, CActLogFrame)

CActLogFrame::CActLogFrame(int kind, const char* section, bool notification)
    : CLogWindowFrame(kind, section, kActLogTraits), m_notification(notification) {}

CActLogFrame::~CActLogFrame() = default;

CNotifLogFrame::CNotifLogFrame() : CActLogFrame(kKind, "NotifLog-0", true) {}
CActivityLogFrame::CActivityLogFrame() : CActLogFrame(kKind, "ActivityLog-0", false) {}

std::span<const MsgTypes> CActLogFrame::LineTypes() const {
  const std::span<const MsgTypes> all(kLogLineTypes);
  return m_notification ? all : all.first(all.size() - kNotificationOnlyTypes);
}

// Registration comes before the reload, so entries pushed while pages are still arriving reach the
// view.
void CActLogFrame::OnFrameReady() {
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  RegisterLines(true);
  if (GetView()) GetView()->Reload();
}

void CActLogFrame::OnStartupComplete() {
  // The accounts loaded after login are registered too.
  ForgetRegistration();
  RegisterLines(true);
}

// Pages are requested one at a time: the next request leaves only when OnLogListReply has taken
// the previous page.
void CActLogFrame::RequestLogPage(int startId) {
  if (m_notification || !HasGlobal()) return;
  CStationSession& session = StationSession();
  CDataSocket* main = session.GetMainConnection();
  if (!main) return;
  CLogListRqstMsg request;
  request.Instrument = 'A';
  request.Station = session.GetUserId();
  request.Date = GetCurrentDateText();
  // With no view yet the request goes newest first. '<' walks down from startId and '>' walks up
  // from it, matching the two start values Reload uses.
  const bool newestFirst = !GetView() || GetView()->IsNewestFirst();
  request.RqstType = newestFirst ? '<' : '>';
  request.LogRecordId = startId;
  request.RecordCnt = ActLog::kPageSize;
  request.Origin = IsSupervisingStation();
  main->SetSourceInfo(&request);
  // Written after SetSourceInfo, so the frame's own wire id is what goes out whatever that call
  // filled in.
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
  ++m_pagesRequested;
}

void CActLogFrame::OnLogListReply(CLogListRplyMsg& reply) {
  if (!GetView()) return;
  // An empty page, or one that names no page size, ends the load as a short one does: asking
  // again would bring the same page back.
  const bool last = reply.IsLastPage();
  // The returned number is that of the last entry on the page, so the next page carries on from
  // there.
  const int lastId = GetView()->AddLogList(reply, last);
  if (!last) RequestLogPage(lastId);
}

void CActLogFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && GetView()) GetView()->ApplyMessage(*msg);
}

void CActLogFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  switch (msg->MsgType) {
    // The request type arriving as a reply is our own request sent back, which is treated as a
    // refusal.
    case MsgTypes::LogListRqstMsg:
      ShowRefused();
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
    CBaseFrame::SetWindowTitle(CStationWindows::FrameKindName(GetKind()));
    return;
  }
  // The notification title is the bare station text plus a suffix; the activity title first puts
  // the text into a resource format.
  CString title = m_notification ? text : FormatResText(kTextActivityTitle, text.GetString());
  title += LoadResText(m_notification ? kTextNotificationSuffix : kTextActivitySuffix);
  CBaseFrame::SetWindowTitle(title);
}
