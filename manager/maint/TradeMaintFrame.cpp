#include "manager/maint/TradeMaintFrame.h"

#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/Global.h"
#include "manager/maint/TradeMaintView.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextReturned = 4409;
constexpr UINT kTextAdded = 4403;
constexpr UINT kTradeMaintRefusedText[] = {4406, 4407, 4408};

UINT RefusedTextOf(char action) {
  switch (action) {
    case 'A':
      return kTradeMaintRefusedText[0];
    case 'C':
      return kTradeMaintRefusedText[1];
    case 'D':
      return kTradeMaintRefusedText[2];
    default:
      return 0;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTradeMaintFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CTradeMaintFrame, CBaseFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

CTradeMaintFrame::CTradeMaintFrame() : CBaseFrame(kKind) { SetSection(kSection); }

CTradeMaintFrame::~CTradeMaintFrame() = default;

BOOL CTradeMaintFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  if (HasGlobal()) {
    const CString pos =
        CSettingsSection(TheGlobal().GetLayoutFileName(), kSection).Text("WindowPos", "");
    int left = 0;
    int top = 0;
    if (std::sscanf(pos.GetString(), "%d %d", &left, &top) == 2) {
      cs.x = left;
      cs.y = top;
    }
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CTradeMaintFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0};
  status->SetIndicators(panes, 1);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  m_statusBar = std::move(status);
  return 0;
}

void CTradeMaintFrame::OnOpenArgs(const SWindowArgs& args) {
  m_recordNumber = args.Number(0);
  const int instrument = args.Number(1);
  m_instrument = instrument > 0 ? static_cast<char>(instrument) : 'E';
  m_account = args.Text(0);
}

void CTradeMaintFrame::OnFrameReady() {
  if (m_view) {
    m_view->ResizeParentToFit(FALSE);
    m_view->InitForm(m_recordNumber > 0);
  }
  ReallySetForegroundWindow(GetSafeHwnd());
  if (HasGlobal()) SetWindowTitle(TheGlobal().GetUserId());
  RequestStationList(m_account);
}

void CTradeMaintFrame::RequestStationList(const CString& account) {
  if (!HasGlobal() || !m_view) return;
  CGlobal& global = TheGlobal();
  auto& lists = global.Cache.AcctStore().GetStationLists();
  if (const auto found = lists.find(account); found != lists.end()) {
    m_view->FillStationsFromList(found->second);
    if (m_recordNumber > 0) RequestTradeRecord();
    return;
  }
  if (!global.Cache.FindAccount(account) || !global.HasMainConnection()) {
    if (m_recordNumber > 0) RequestTradeRecord();
    return;
  }
  CStationListRqstMsg request;
  request.Acct = account;
  request.Compressed = false;
  const char type = global.GetStationType();
  request.Trader = type == 'M' || type == 'S' || type == 'T';
  request.Rudorar = type == 'M' || type == 'S';
  request.SuperManager = type == 'S';
  request.FullRecord = false;
  global.StampFromMainConnection(request);
  request.SourceThreadId = GetWireId();
  global.SendToServer(request);
}

void CTradeMaintFrame::RequestTradeRecord() {
  if (!HasGlobal()) return;
  CGlobal& global = TheGlobal();
  if (!global.HasMainConnection()) return;
  CTradeRecordRqstMsg request;
  request.Acct = m_account;
  request.Date = GetCurrentDateText();
  request.RecordId = m_recordNumber;
  request.Instrument = m_instrument;
  global.StampFromMainConnection(request);
  request.SourceThreadId = GetWireId();
  m_recordNumber = 0;
  global.SendToServer(request);
}

void CTradeMaintFrame::SetStatusText(const CString& text) {
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetPaneText(0, text);
}

CString CTradeMaintFrame::GetStatusText() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar->GetPaneText(0) : CString();
}

void CTradeMaintFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::StationListRplyMsg:
      m_view->OnStationListReply(*static_cast<CStationListRplyMsg*>(msg));
      if (m_recordNumber > 0) RequestTradeRecord();
      break;
    case MsgTypes::TradeRecordRplyMsg:
      m_view->OnTradeRecordReply(*static_cast<CTradeRecordRplyMsg*>(msg));
      break;
    case MsgTypes::TradeMaintRqstMsg:
      MessageBeep(MB_ICONEXCLAMATION);
      SetStatusText(LoadResText(kTextReturned));
      break;
    case MsgTypes::TradeMaintRplyMsg: {
      const auto& reply = *static_cast<CTradeMaintRplyMsg*>(msg);
      if (!reply.RejectReasons.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        const UINT text = RefusedTextOf(reply.Action);
        SetStatusText(text ? LoadResText(text) : CString());
      } else if (reply.Action == 'A') {
        SetStatusText(LoadResText(kTextAdded));
      } else {
        PostMessage(WM_COMMAND, kCmdClose, 0);
      }
      break;
    }
    default:
      break;
  }
}

void CTradeMaintFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (m_view) m_view->FillDestinations();
}

void CTradeMaintFrame::SaveWindowPos() {
  if (!HasGlobal() || IsIconic() || IsZoomed()) return;
  CRect rect;
  GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  CSettingsSection(TheGlobal().GetLayoutFileName(), kSection).SetText("WindowPos", pos);
}

void CTradeMaintFrame::SaveSettings() { SaveWindowPos(); }

BOOL CTradeMaintFrame::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_view &&
      (msg->lParam & (1 << 30)) == 0 && m_view->OnEnterKey(msg)) {
    return TRUE;
  }
  return CBaseFrame::PreTranslateMessage(msg);
}
