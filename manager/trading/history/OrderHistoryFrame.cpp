/*
 * Turns the opening arguments into one history request and a subscription to later updates.
 * OnOpenArgs has to run before OnFrameReady, because the stored instrument selects the message
 * types and the stored ids fill the request. The reply arrives in OnReplyMsg and replaces the
 * view's rows; pushed messages go through OnUpdateMsg to the view, which reads the ids back from
 * this frame to pick out its own.
 */
#include "manager/trading/history/OrderHistoryFrame.h"

#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "msglib/admin/LogMsgs.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

// Designated initializers have to follow the order in which SLogWindowTraits declares its fields.
const SLogWindowTraits kHistoryTraits = {.menuId = COrderHistoryFrame::kTemplate,
                                         .titleText = 256,
                                         .sortKey = "Sort",
                                         .showTitle = true,
                                         .showMenu = false,
                                         .showStatus = false,
                                         .keepsStackKeys = false,
                                         .datedTime = true,
                                         .opensHistory = false};

// The log lines and the pushed order and trade updates of each instrument class.
constexpr MsgTypes kEquityHistoryTypes[] = {MsgTypes::LogMsg, MsgTypes::OrderUpdateMsg,
                                            MsgTypes::TradeUpdateMsg};
constexpr MsgTypes kBasketHistoryTypes[] = {MsgTypes::LogMsg, MsgTypes::BulletOrderUpdateMsg};
constexpr MsgTypes kFuturesHistoryTypes[] = {MsgTypes::LogMsg, MsgTypes::FuturesOrderUpdateMsg,
                                             MsgTypes::FuturesTradeUpdateMsg};
constexpr MsgTypes kOptionsHistoryTypes[] = {MsgTypes::LogMsg, MsgTypes::OptionsOrderUpdateMsg,
                                             MsgTypes::OptionsTradeUpdateMsg};
constexpr MsgTypes kForexHistoryTypes[] = {MsgTypes::LogMsg, MsgTypes::ForexOrderUpdateMsg,
                                           MsgTypes::ForexTradeUpdateMsg};

}  // namespace

// Dynamic creation uses the default constructor, so the ids and the instrument can only come
// later, through OnOpenArgs.
IMPLEMENT_DYNCREATE(COrderHistoryFrame, CLogWindowFrame)

COrderHistoryFrame::COrderHistoryFrame()
    : CLogWindowFrame(kKind, "OrderHistory-0", kHistoryTraits) {
  NameWindowInCaption();
}

COrderHistoryFrame::~COrderHistoryFrame() = default;

COrderHistoryView* COrderHistoryFrame::GetView() const {
  // Gives null when there is no view or it is of another class, which is why callers test the
  // result.
  return dynamic_cast<COrderHistoryView*>(CLogWindowFrame::GetView());
}

void COrderHistoryFrame::OnOpenArgs(const SWindowArgs& args) {
  m_orderRecordId = args.Number(0);
  m_basketRecordId = args.Number(1);
  // An opening without an instrument class keeps the default 'E'.
  if (args.instrument) m_instrument = args.instrument;
}

std::span<const MsgTypes> COrderHistoryFrame::LineTypes() const {
  switch (m_instrument) {
    case 'B':
      return kBasketHistoryTypes;
    case 'F':
      return kFuturesHistoryTypes;
    case 'O':
      return kOptionsHistoryTypes;
    case 'X':
      return kForexHistoryTypes;
    // Takes 'E' and any class not listed above.
    default:
      return kEquityHistoryTypes;
  }
}

void COrderHistoryFrame::OnFrameReady() {
  ReallySetForegroundWindow(GetSafeHwnd());
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  // Registering comes before the request; the other way round, an update pushed just after the
  // server drew up its answer could be missed.
  RegisterLines(true);
  // With both ids zero nothing is requested, and the view shows no pushed rows either, since it
  // matches only ids above zero.
  if (m_orderRecordId > 0 || m_basketRecordId > 0) {
    RequestHistory(m_orderRecordId, m_basketRecordId);
  }
}

void COrderHistoryFrame::RequestHistory(int orderRecordId, int basketRecordId) {
  if (!HasGlobal()) return;
  CStationSession& session = StationSession();
  CDataSocket* main = session.GetMainConnection();
  if (!main) return;
  CLogListRqstMsg request;
  request.Instrument = m_instrument;
  request.Station = session.GetUserId();
  request.Date = GetCurrentDateText();
  request.OrderRecordId = orderRecordId;
  request.BasketRecordId = basketRecordId;
  request.Origin = IsSupervisingStation();
  main->SetSourceInfo(&request);
  // Set after SetSourceInfo so that this window's own id goes out, whatever that call filled in.
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

void COrderHistoryFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && GetView()) GetView()->ApplyMessage(*msg);
}

void COrderHistoryFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !GetView()) return;
  switch (msg->MsgType) {
    // The request's own type coming back, instead of a reply, means that the server turned it
    // down.
    case MsgTypes::LogListRqstMsg:
      ShowRefused();
      break;
    case MsgTypes::LogListRplyMsg:
      GetView()->ShowHistory(*static_cast<CLogListRplyMsg*>(msg));
      break;
    default:
      break;
  }
}
