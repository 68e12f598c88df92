#include "manager/core/frame/FrameHub.h"

#include <algorithm>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"

namespace {

void Erase(std::vector<CBaseFrame*>& list, CBaseFrame* frame) { std::erase(list, frame); }

// The general-message actions the hub sends to local programs.
constexpr int kActionRefresh = 4;
constexpr int kActionTimeZone = 90016;
// Messages and reasons of the directory phase's end.
constexpr int kLoginInProgress = 43;
constexpr UINT kTextStartupDone = 6628;

}  // namespace

void CFrameHub::AddFrame(CBaseFrame* frame) {
  auto& frames = m_global.GetFrameList();
  if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
    frames.push_back(frame);
  }
}

void CFrameHub::RemoveFrame(CBaseFrame* frame) {
  Erase(m_global.GetFrameList(), frame);
  Erase(m_global.GetFastList(), frame);
  Erase(m_global.GetSecondFastList(), frame);
}

void CFrameHub::RefreshAllWindows() {
  m_global.SendGeneralMsgToLocal(kActionRefresh, nullptr);
  // A frame may close itself while refreshing: walk a copy, checking each is still there.
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    const auto& live = m_global.GetFrameList();
    if (std::find(live.begin(), live.end(), frame) != live.end()) frame->OnRefresh();
  }
  if (m_global.IsQuoteStart()) {
    m_global.ClearQuoteStart();
    m_global.CloseMainConnection(LogoutReason::QuoteSideReady, kLoginInProgress, false, CString());
    m_global.ConnectDataSocket(!m_global.CmdLine.ServerParams);
  }
}

void CFrameHub::FinishStartup() {
  m_global.AddLoginProgress(LoadResText(kTextStartupDone));
  m_global.CloseLoginProgress();
}

void CFrameHub::CloseModelessDialogs() {
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    const auto& live = m_global.GetFrameList();
    if (std::find(live.begin(), live.end(), frame) != live.end()) frame->OnLoggedOut();
  }
}

void CFrameHub::SendRegistration(CRegisterMsg* msg, CBaseFrame*) {
  if (msg) m_global.SendToServer(msg);
}

void CFrameHub::SetServerTimeOffset(OrvTime seconds) { m_global.SetServerTimeOffset(seconds); }

void CFrameHub::SetTimeZoneOffset(int hours) {
  m_global.SetTimeZoneOffset(static_cast<OrvTime>(hours) * 3600);
  m_global.SendGeneralMsgToLocal(kActionTimeZone, nullptr);
}

void CFrameHub::FinishFuturesSymbolLists() {
  if (CWnd* main = reinterpret_cast<CWnd*>(m_global.GetMainFrame())) {
    main->KillTimer(CGlobal::kFuturesTimer);
  }
}
