#include "manager/trading/history/OrderHistoryFrame.h"

#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/Global.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr char kSection[] = "OrderHistory-0";
constexpr UINT kTextRefused = 3743;
constexpr UINT kTextCaption = 256;

// The pushed types of an instrument class's orders and trades.
std::vector<MsgTypes> UpdateTypes(char instrument) {
  switch (instrument) {
    case 'B':
      return {MsgTypes::BulletOrderUpdateMsg};
    case 'F':
      return {MsgTypes::FuturesOrderUpdateMsg, MsgTypes::FuturesTradeUpdateMsg};
    case 'O':
      return {MsgTypes::OptionsOrderUpdateMsg, MsgTypes::OptionsTradeUpdateMsg};
    case 'X':
      return {MsgTypes::ForexOrderUpdateMsg, MsgTypes::ForexTradeUpdateMsg};
    default:
      return {MsgTypes::OrderUpdateMsg, MsgTypes::TradeUpdateMsg};
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(COrderHistoryFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(COrderHistoryFrame, CBaseFrame)
ON_WM_DESTROY()
END_MESSAGE_MAP()

COrderHistoryFrame::COrderHistoryFrame() : CBaseFrame(kKind) {
  SetSection(kSection);
  NameWindowInCaption();
}

COrderHistoryFrame::~COrderHistoryFrame() = default;

void COrderHistoryFrame::OnOpenArgs(const SWindowArgs& args) {
  m_orderRecordId = args.Number(0);
  m_basketRecordId = args.Number(1);
  if (args.instrument) m_instrument = args.instrument;
}

void COrderHistoryFrame::OnFrameReady() {
  ReallySetForegroundWindow(GetSafeHwnd());
  if (HasGlobal()) SetWindowTitle(TheGlobal().GetUserId());
  Register(true);
  if (m_orderRecordId > 0 || m_basketRecordId > 0) {
    RequestHistory(m_orderRecordId, m_basketRecordId);
  }
}

void COrderHistoryFrame::Register(bool on) {
  if (!HasGlobal() || on == m_registered) return;
  CGlobal& global = TheGlobal();
  CRegisterMsg reg;
  reg.Registering = on;
  reg.AddMsgType(MsgTypes::LogMsg);
  for (MsgTypes type : UpdateTypes(m_instrument)) reg.AddMsgType(type);
  for (const auto& [key, acct] : global.Cache.GetAccounts()) {
    if (!key.IsEmpty()) reg.AddObject(key, false);
  }
  if (reg.GetObjects().empty()) return;
  global.FrameHub.SendRegistration(&reg, this);
  m_registered = on;
}

void COrderHistoryFrame::RequestHistory(int orderRecordId, int basketRecordId) {
  if (!HasGlobal()) return;
  CGlobal& global = TheGlobal();
  CDataSocket* main = global.GetMainConnection();
  if (!main) return;
  CLogListRqstMsg request;
  request.Instrument = m_instrument;
  request.Station = global.GetUserId();
  request.Date = GetCurrentDateText();
  request.OrderRecordId = orderRecordId;
  request.BasketRecordId = basketRecordId;
  main->SetSourceInfo(&request);
  request.SourceThreadId = GetWireId();
  global.SendToServer(&request);
}

void COrderHistoryFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && m_view) m_view->ApplyMessage(*msg);
}

void COrderHistoryFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::LogListRqstMsg:
      // The server returned the request: the window keeps the rows it has.
      XMessageBox(GetSafeHwnd(), LoadResText(kTextRefused), LoadResText(kTextCaption),
                  MB_OK | MB_ICONWARNING, nullptr);
      break;
    case MsgTypes::LogListRplyMsg:
      m_view->ShowHistory(*static_cast<CLogListRplyMsg*>(msg));
      break;
    default:
      break;
  }
}

void COrderHistoryFrame::OnDestroy() {
  Register(false);
  CBaseFrame::OnDestroy();
}
