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
void CBaseFrame::OnPeriodic(int) {}
void CBaseFrame::OnFastTick() {}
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
