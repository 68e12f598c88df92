#include "manager/core/frame/BaseFrame.h"

#include <atomic>

#include "manager/core/session/Global.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WinDefs.h"

IMPLEMENT_DYNAMIC(CBaseFrame, CFrameWnd)

CBaseFrame::CBaseFrame(int kind) : m_kind(kind), m_wireId(NextWireId()) {
  if (HasGlobal()) TheGlobal().FrameHub.AddFrame(this);
}

CBaseFrame::CBaseFrame(int kind, SUnlisted)
    : m_kind(kind), m_wireId(NextWireId()), m_listed(false) {}

CBaseFrame::~CBaseFrame() {
  if (m_listed && HasGlobal()) TheGlobal().FrameHub.RemoveFrame(this);
}

int CBaseFrame::NextWireId() {
  static std::atomic<int> next{kFirstWireId};
  return next++;
}

void CBaseFrame::OnUpdateMsg(CBaseMsg*, void*) {}
void CBaseFrame::OnReplyMsg(CBaseMsg*) {}
void CBaseFrame::OnFrameReady() {}
void CBaseFrame::OnLoggedOut() {}
void CBaseFrame::OnRefresh() {}
void CBaseFrame::OnCacheReset() {}
void CBaseFrame::OnQuoteRecordsUpdated() {}
void CBaseFrame::OnQuoteRecordsRemoved() {}
void CBaseFrame::OnSpreadChanged(CSpreadInfo*) {}
void CBaseFrame::OnItemInfoChanged(CItemInfo*) {}
void CBaseFrame::OnAccountsRecalculated() {}
void CBaseFrame::OnMasterGroupChanged(const CString&, CMasterGroup*, char) {}
void CBaseFrame::OnMasterGroupsLoaded() {}

void CBaseFrame::OnOrderListLoaded(char) {}

void CBaseFrame::OnTradeListLoaded(char) {}
void CBaseFrame::OnAccountsLoaded() {}
void CBaseFrame::OnAccountsReset() {}
void CBaseFrame::OnStartupComplete() {}
void CBaseFrame::OnBrokerCodesChanged() {}
void CBaseFrame::OnChangeOrderRequest() {}
void CBaseFrame::OnChangeOrderRequestAlt() {}
void CBaseFrame::OnSelectMonitorTab() {}
void CBaseFrame::OnInterestRatesChanged(const std::map<CString, double>&) {}
void CBaseFrame::OnEcnListChanged(const std::vector<CString>&) {}
void CBaseFrame::OnDestinationsChanged() {}
void CBaseFrame::OnCommissionRatesChanged() {}
void CBaseFrame::OnMailIndicatorChanged() {}
void CBaseFrame::OnSettingsChanged(int, const CString&) {}
void CBaseFrame::OnServerTimeOffsetChanged() {}
void CBaseFrame::OnTimeZoneOffsetChanged() {}
void CBaseFrame::OnSharedListChanged() {}
void CBaseFrame::UpdateCaption() {}
void CBaseFrame::OnQuoteReply(CQuoteRplyMsg*) {}
void CBaseFrame::OnBeginLinkMode(const CString&, const CString&) {
  if (m_linkPending && HasGlobal()) SetLinkGroup(TheGlobal().GetLinkGroup());
}
void CBaseFrame::OnLinkSymbol(const CString&, const CString&, int, bool, double, int) {}
void CBaseFrame::OnSendToOrderWindow(CDataSocket*, CBaseFrame*, const CString&) {}
void CBaseFrame::ClearTopmost() { m_topmost = false; }
void CBaseFrame::ClearOrderTarget() { m_orderTarget = false; }
void CBaseFrame::FlashActivate() { BringToFront(); }

void CBaseFrame::BringToFront() {
  if (m_hWnd) ReallySetForegroundWindow(m_hWnd);
}
void CBaseFrame::ApplySymbolEntry() {}
bool CBaseFrame::IsValidSymbolEntry() { return false; }
void CBaseFrame::OnTimer1s() {}
void CBaseFrame::OnTimer2s() {}
void CBaseFrame::OnTimer5s() {}
void CBaseFrame::OnTimer10s() {}
void CBaseFrame::OnTimer15s() {}
void CBaseFrame::OnTimer20s() {}
void CBaseFrame::OnTimer30s() {}
void CBaseFrame::OnTimer60s() {}
void CBaseFrame::OnTimer300s() {}
void CBaseFrame::OnFastTimer() {}
void CBaseFrame::OnFastTimer2() {}
void CBaseFrame::SaveInstance(int) {}

void CBaseFrame::SaveInstanceAndClose(int number) {
  SaveInstance(number);
  CloseWithoutSaving();
}

void CBaseFrame::CloseWithoutSaving() {
  m_saveOnClose = false;
  if (m_hWnd) SendMessage(WM_CLOSE);
}

BOOL CBaseFrame::CreateKindWindow(UINT templateId) {
  CWndGuard guard(this);
  if (!LoadFrame(templateId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  ShowWindow(SW_SHOW);
  if (!guard.IsAlive()) return FALSE;
  OnFrameReady();
  return TRUE;
}
