#include "manager/core/frame/FrameHub.h"

#include <algorithm>

#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/OrderChecker.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"

namespace {

// The general-message actions the hub sends to local programs.
constexpr int kActionRefresh = 4;
constexpr int kActionCacheReset = 5;
constexpr int kActionTimeZone = 90016;
// Messages and reasons of the directory phase's end.
constexpr int kLoginInProgress = 43;
constexpr UINT kTextStartupDone = 6628;
// The maintenance windows a session's end closes.
constexpr int kTradeMaintKind = 111;
constexpr int kOrderMaintKind = 112;

bool IsListed(const std::vector<CBaseFrame*>& list, const CBaseFrame* frame) {
  return std::find(list.begin(), list.end(), frame) != list.end();
}

// Calls `fn` on every frame still open when its turn comes: a frame may close another.
template <class Fn>
void ForEachFrame(CGlobal& global, Fn fn) {
  const std::vector<CBaseFrame*> frames = global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    if (IsListed(global.GetFrameList(), frame)) fn(*frame);
  }
}

}  // namespace

void CFrameHub::AddFrame(CBaseFrame* frame) {
  auto& frames = m_global.GetFrameList();
  if (frame && !IsListed(frames, frame)) frames.push_back(frame);
}

void CFrameHub::RemoveFrame(CBaseFrame* frame) {
  if (IsListed(m_global.GetFrameList(), frame)) m_global.Cache.RegTable.ReleaseFrame(frame);
  std::erase(m_global.GetFrameList(), frame);
  std::erase(m_global.GetFastList(), frame);
  std::erase(m_global.GetSecondFastList(), frame);
}

void CFrameHub::RefreshAllWindows() {
  // A refresh after the quote side came up again: the market-status lists are asked afresh from
  // the servers now serving them.
  if (m_global.IsQuoteReconnect()) m_global.Cache.ReloadMdxLists();
  m_global.SendGeneralMsgToLocal(kActionRefresh, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnRefresh(); });
  if (m_global.IsQuoteStart()) {
    m_global.ClearQuoteStart();
    m_global.CloseMainConnection(LogoutReason::QuoteSideReady, kLoginInProgress, false, CString());
    m_global.ConnectDataSocket(!m_global.CmdLine.ServerParams);
  }
  m_global.RunIdleOnce();
}

void CFrameHub::ResetCacheAndNotify() {
  m_global.Cache.ClearQuoteInfoFlags(nullptr);
  m_global.SendGeneralMsgToLocal(kActionCacheReset, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnCacheReset(); });
}

void CFrameHub::FinishStartup() {
  m_global.AddLoginProgress(LoadResText(kTextStartupDone));
  m_global.CloseLoginProgress();
  m_global.Cache.Positions().RefreshAllPositions();
  m_global.Cache.MasterGroups().LoadMasterGroups();
  m_global.Cache.ReloadMdxLists();
  // The windows and programs of the last run come back one by one, once per run.
  m_global.RestoreOpenApps();
}

void CFrameHub::CloseModelessDialogs() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnLoggedOut(); });
}

void CFrameHub::CloseMaintenanceWindows() {
  ForEachFrame(m_global, [](CBaseFrame& f) {
    if (f.GetKind() == kTradeMaintKind || f.GetKind() == kOrderMaintKind) f.CloseWithoutSaving();
  });
}

void CFrameHub::SendRegistration(CRegisterMsg* msg, CBaseFrame*) {
  if (msg) m_global.SendToServer(msg);
}

void CFrameHub::SetServerTimeOffset(OrvTime seconds) { m_global.SetServerTimeOffset(seconds); }

void CFrameHub::SetTimeZoneOffset(int hours) {
  m_global.SetTimeZoneOffset(static_cast<OrvTime>(hours) * 3600);
  m_global.SendGeneralMsgToLocal(kActionTimeZone, nullptr);
}

void CFrameHub::BroadcastQuoteRecordsUpdated() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnQuoteRecordsUpdated(); });
}

void CFrameHub::BroadcastQuoteRecordsRemoved() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnQuoteRecordsRemoved(); });
}

void CFrameHub::NotifySpreadChanged(CSpreadInfo& spread) {
  ForEachFrame(m_global, [&spread](CBaseFrame& f) { f.OnSpreadChanged(&spread); });
}

void CFrameHub::FinishFuturesSymbolLists() {
  if (CMainFrame* main = m_global.GetMainWindow()) main->KillTimer(CGlobal::kFuturesTimer);
}

CString CFrameHub::SendOrder(COrderMsg* order, CBaseFrame* window, CQuoteInfo*, bool final) {
  if (!order) return CString();
  return m_global.OrderChecker.SendSwipeOrder(order, nullptr, window, final);
}

void CFrameHub::BroadcastItemInfoChanged(CItemInfo* holder) {
  if (m_global.IsLoginInProgress()) return;
  ForEachFrame(m_global, [holder](CBaseFrame& f) { f.OnItemInfoChanged(holder); });
}

void CFrameHub::BroadcastAccountsRecalculated() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnAccountsRecalculated(); });
  if (CMainFrame* main = m_global.GetMainWindow()) main->OnAccountsRecalculated();
}

void CFrameHub::BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action) {
  ForEachFrame(m_global, [&](CBaseFrame& f) { f.OnMasterGroupChanged(name, group, action); });
}

void CFrameHub::BroadcastMasterGroupsLoaded() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnMasterGroupsLoaded(); });
}

void CFrameHub::BroadcastOrderListLoaded(char instrument) {
  ForEachFrame(m_global, [instrument](CBaseFrame& f) { f.OnOrderListLoaded(instrument); });
}

void CFrameHub::BroadcastTradeListLoaded(char instrument) {
  ForEachFrame(m_global, [instrument](CBaseFrame& f) { f.OnTradeListLoaded(instrument); });
}
