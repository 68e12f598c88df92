// The frame hub's broadcasts, window walking, link mode and the end of the start-up.

#include "manager/core/session/FrameHub.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/SocketData.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

// Messages and reasons of the directory phase's end.
constexpr int kLoginInProgress = 43;
constexpr UINT kTextStartupDone = 6628;
constexpr UINT kTextCancelAllQuestion = 2920;
constexpr UINT kTextCancelAllCaption = 2921;
// The maintenance windows a session's end closes.
constexpr int kTradeMaintKind = 111;
constexpr int kOrderMaintKind = 112;
constexpr int kPositionSummaryKind = 106;
constexpr int kLevelOneKind = 101;

// Compares addresses and doesn't look inside the frame, so it can be asked about a pointer whose
// frame is already gone.
bool IsListed(const std::vector<CBaseFrame*>& list, const CBaseFrame* frame) {
  return std::find(list.begin(), list.end(), frame) != list.end();
}

// Calls `fn` on every frame still open when its turn comes: a frame may close itself.
template <class Fn>
void ForEachFrame(CGlobal& global, Fn fn) {
  // The copy is walked while the live list is asked before each call. A frame removed by an
  // earlier call is passed over, and one added meanwhile isn't told in this round.
  const std::vector<CBaseFrame*> frames = global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    if (IsListed(global.GetFrameList(), frame)) fn(*frame);
  }
}

// The same, then the main window.
template <class Fn>
void ForEachFrameAndMain(CGlobal& global, Fn fn) {
  ForEachFrame(global, fn);
  // Looked up after the frames have had their turn, so the pointer is fresh even if one of them
  // changed the main window.
  if (CMainFrame* main = global.GetMainWindow()) fn(*main);
}

// The local programs in service, in connection order (a copy: a send may drop one).
std::vector<CDataSocket*> ProgramsInService(const CGlobal& global) {
  std::vector<CDataSocket*> programs;
  for (const auto& client : global.GetLocalClients()) {
    if (client->GetState() == LinkStates::Ok) programs.push_back(client.get());
  }
  return programs;
}

// A program whose user data is absent or of another type counts as no tab stop.
bool ProgramTabStop(CDataSocket* program) {
  auto* data = dynamic_cast<CSocketData*>(program->GetUserData());
  return data && data->WindowCycling;
}

// The main window's map is asked first and wins over the group in the program's own session data.
// If the map says 3 and the session data 5, the result is 3; with neither at hand it is 0.
int ProgramLinkGroup(const CGlobal& global, CDataSocket* program) {
  if (CMainFrame* main = global.GetMainWindow()) {
    auto& groups = main->GetProgramLinkGroups();
    if (auto it = groups.find(program); it != groups.end()) return it->second;
  }
  auto* data = dynamic_cast<CSocketData*>(program->GetUserData());
  return data ? data->LinkGroup : 0;
}

}  // namespace

// A null or already listed frame is ignored, so adding a frame twice doesn't make it hear a
// broadcast twice.
void CFrameHub::AddFrame(CBaseFrame* frame) {
  auto& frames = m_global.GetFrameList();
  if (frame && !IsListed(frames, frame)) frames.push_back(frame);
}

// The table registrations and spreads are let go while the frame is still listed, and a second
// call for the same frame skips that part. The erasing runs regardless and does nothing for a
// pointer that isn't in a list.
void CFrameHub::RemoveFrame(CBaseFrame* frame) {
  if (IsListed(m_global.GetFrameList(), frame)) {
    m_global.Cache.RegTable.ReleaseFrame(frame);
    RemoveFrameFromSpreads(frame);
  }
  std::erase(m_global.GetFrameList(), frame);
  std::erase(m_global.GetFastList(), frame);
  std::erase(m_global.GetSecondFastList(), frame);
}

void CFrameHub::NotifyMainConnectionOpened() {
  if (CMainFrame* main = m_global.GetMainWindow()) main->GetMsgHandler().OnMainConnectionOpened();
}

void CFrameHub::NotifyMainAccountsLoaded() {
  if (CMainFrame* main = m_global.GetMainWindow()) main->GetMsgHandler().OnAccountsLoaded();
}

void CFrameHub::ResetRegisteredQuoteServers(int already) {
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GetMsgHandler().ResetRegisteredQuoteServers(already);
  }
}

int CFrameHub::MainWireId() const {
  const CMainFrame* main = m_global.GetMainWindow();
  return main ? main->GetWireId() : 0;
}

// A null requester stands for the main window; the result is 0 when there is none either.
int CFrameHub::RequesterWireId(const CBaseFrame* requester) const {
  return requester ? requester->GetWireId() : MainWireId();
}

// Needs a real frame, unlike WireIdOf, which answers 0 for null.
int CFrameHub::KindOf(const CBaseFrame* frame) const { return frame->GetKind(); }

int CFrameHub::WireIdOf(const CBaseFrame* frame) const { return frame ? frame->GetWireId() : 0; }

CWnd* CFrameHub::WindowOf(CBaseFrame* frame) const { return frame; }

void CFrameHub::ApplySymbolEntry(CBaseFrame* frame) { frame->ApplySymbolEntry(); }

bool CFrameHub::PreparePriceStep(CBaseFrame* frame) { return frame->PreparePriceStep(); }

void CFrameHub::SaveFrame(CBaseFrame* frame, int instance, bool close) {
  if (close) {
    frame->SaveInstanceAndClose(instance);
  } else {
    frame->SaveInstance(instance);
  }
}

void CFrameHub::CloseFramesWithoutSaving() {
  // Closing may take a frame out of the list in mid-walk, which ForEachFrame allows for.
  ForEachFrame(m_global, [](CBaseFrame& frame) { frame.CloseWithoutSaving(); });
}

void CFrameHub::ForwardLocalRequest(CQuoteRqstMsg& request, CDataSocket* program) {
  CMainFrame* main = m_global.GetMainWindow();
  if (!main) return;
  // Marks the request as coming from a local program and names its socket, so the handler can tell
  // it from one of the manager's own windows.
  SSender from;
  from.Kind = SenderKind::LocalProgram;
  from.Socket = program;
  main->GetMsgHandler().ForwardLocalRequest(request, from);
}

CBaseFrame* CFrameHub::MainFrame() const { return m_global.GetMainWindow(); }

CUpdateTarget* CFrameHub::MainUpdateTarget() const { return m_global.GetMainWindow(); }

void CFrameHub::DeliverReply(CBaseFrame* frame, CBaseMsg* msg) { frame->OnReplyMsg(msg); }

// A negative kind addresses frames of any kind, otherwise the kind must match exactly. The sender
// is recognised by its address and isn't told of its own message.
void CFrameHub::PushToFrames(CBaseMsg* msg, int kind, const void* sender, int argument) {
  const bool anyKind = kind < 0;
  // A copy: a frame may go while the others are told.
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    if (frame == sender || (!anyKind && frame->GetKind() != kind)) continue;
    if (!m_global.HasFrame(frame)) continue;
    // The number travels inside the pointer parameter, widened to pointer size first. It is a
    // plain value there, and the receiver must cast it back and not follow it.
    frame->OnUpdateMsg(msg, reinterpret_cast<void*>(static_cast<std::intptr_t>(argument)));
  }
}

// --- Broadcasts ----------------------------------------------------------------------------------

void CFrameHub::BroadcastAccountsLoaded() {
  // Account and start-up news also go to the main window, after the frames.
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) { f.OnAccountsLoaded(); });
}

void CFrameHub::BroadcastAccountsReset() {
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) { f.OnAccountsReset(); });
}

void CFrameHub::BroadcastAccountsRecalculated() {
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) { f.OnAccountsRecalculated(); });
}

void CFrameHub::BroadcastStartupComplete() {
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) { f.OnStartupComplete(); });
}

void CFrameHub::BroadcastBrokerCodesChanged() {
  // This goes to the listed frames alone, without the extra call on the main window.
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnBrokerCodesChanged(); });
}

void CFrameHub::BroadcastChangeOrderRequest() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnChangeOrderRequest(); });
}

void CFrameHub::BroadcastChangeOrderRequestAlt() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnChangeOrderRequestAlt(); });
}

void CFrameHub::BroadcastSelectMonitorTab() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnSelectMonitorTab(); });
}

void CFrameHub::BroadcastQuoteRecordsUpdated() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnQuoteRecordsUpdated(); });
}

void CFrameHub::BroadcastQuoteRecordsRemoved() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnQuoteRecordsRemoved(); });
}

void CFrameHub::BroadcastInterestRates(const std::map<CString, double>& rates) {
  // The map is lent for the length of the call: the walk is finished before this returns, so a
  // frame that wants the rates later has to copy them.
  ForEachFrame(m_global, [&rates](CBaseFrame& f) { f.OnInterestRatesChanged(rates); });
}

void CFrameHub::BroadcastEcnListChanged(const std::vector<CString>& list) {
  ForEachFrame(m_global, [&list](CBaseFrame& f) { f.OnEcnListChanged(list); });
}

void CFrameHub::BroadcastQuoteStatus(const CString& quoteId, bool up) {
  ForEachFrame(m_global, [&](CBaseFrame& f) { f.OnQuoteStatus(quoteId, up); });
}

void CFrameHub::BroadcastDestinationsChanged() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnDestinationsChanged(); });
}

void CFrameHub::BroadcastCommissionRatesChanged() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnCommissionRatesChanged(); });
}

void CFrameHub::BroadcastStationConfig() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnStationConfig(); });
}

void CFrameHub::BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action) {
  ForEachFrame(m_global, [&](CBaseFrame& f) { f.OnMasterGroupChanged(name, group, action); });
}

void CFrameHub::BroadcastMasterGroupsLoaded() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnMasterGroupsLoaded(); });
}

void CFrameHub::BroadcastMailIndicator() {
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnMailIndicatorChanged(); });
}

void CFrameHub::BroadcastItemInfoChanged(CItemInfo* holder) {
  // While the login progress dialog is up the news is dropped, not stored for later. The order and
  // trade list broadcasts below do the same, and FinishStartup tells the windows once the login is
  // over.
  if (m_global.GetLoginProgressDlg()) return;
  ForEachFrame(m_global, [holder](CBaseFrame& f) { f.OnItemInfoChanged(holder); });
}

void CFrameHub::BroadcastOrderListLoaded(char instrument) {
  if (m_global.GetLoginProgressDlg()) return;
  ForEachFrame(m_global, [instrument](CBaseFrame& f) { f.OnOrderListLoaded(instrument); });
}

void CFrameHub::BroadcastTradeListLoaded(char instrument) {
  if (m_global.GetLoginProgressDlg()) return;
  ForEachFrame(m_global, [instrument](CBaseFrame& f) { f.OnTradeListLoaded(instrument); });
}

void CFrameHub::BroadcastSettingsChanged(const SSettingsChange& change) {
  // The local programs are separate processes that the frame walk can't reach, so they get a
  // message of their own.
  m_global.SendGeneralMsgToLocal(kActionSettingsChanged, nullptr);
  ForEachFrame(m_global, [&](CBaseFrame& f) { f.OnSettingsChanged(change); });
}

void CFrameHub::ResetCacheAndNotify() {
  // Cleared before anyone is told, so a frame that reacts at once already meets the cleared flags.
  m_global.Cache.ClearQuoteInfoFlags(nullptr);
  m_global.SendGeneralMsgToLocal(kActionCacheReset, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnCacheReset(); });
}

void CFrameHub::RefreshAllWindows() {
  // A refresh after the quote side came up again: the market-status lists are asked afresh from
  // the servers now serving them.
  if (m_global.IsQuoteReconnect()) m_global.Cache.ReloadMdxLists();
  m_global.SendGeneralMsgToLocal(kActionRefresh, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.RefreshView(); });
  // Runs once per quote start. The flag is cleared before the connection is closed and made anew,
  // so a refresh set off by either step doesn't cut the connection again.
  if (m_global.IsQuoteStart()) {
    m_global.ClearQuoteStart();
    m_global.CloseMainConnection(LogoutReason::QuoteSideReady, kLoginInProgress, false, CString());
    m_global.ConnectDataSocket(!m_global.CmdLine.ServerParams);
  }
  m_global.RunIdleOnce();
}

void CFrameHub::SetServerTimeOffset(const CString& serverTime) {
  const OrvTime now = GetClock().Now();
  // Server time minus local time, so the offset is positive when the server is ahead: a server
  // time of 1005 against a local 1000 stores 5.
  m_global.SetServerTimeOffset(TextToTime(serverTime) - now);
  m_global.SendGeneralMsgToLocal(kActionServerTimeOffset, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnServerTimeOffsetChanged(); });
}

void CFrameHub::SetTimeZoneOffset(const CString& hours) {
  // Text allows part hours: "5.5" becomes 19800 seconds and "-3.5" becomes -12600. Text that
  // doesn't start with a number counts as 0.
  ApplyTimeZoneOffset(static_cast<OrvTime>(std::strtod(hours.GetString(), nullptr) * 3600));
}

void CFrameHub::SetTimeZoneOffset(int hours) {
  ApplyTimeZoneOffset(static_cast<OrvTime>(hours) * 3600);
}

void CFrameHub::ApplyTimeZoneOffset(OrvTime seconds) {
  // Stored before the programs and frames are told, so a frame that redraws at once reads the new
  // offset. Both SetTimeZoneOffset forms end here.
  m_global.SetTimeZoneOffset(seconds);
  m_global.SendGeneralMsgToLocal(kActionTimeZoneOffset, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.OnTimeZoneOffsetChanged(); });
}

void CFrameHub::RefreshSameKind(CBaseFrame* source) {
  if (!source) return;
  ForEachFrame(m_global, [source](CBaseFrame& f) {
    // The source is left out, as are frames of other kinds; a null source tells no one.
    if (&f != source && f.GetKind() == source->GetKind()) f.OnSharedListChanged();
  });
}

void CFrameHub::UpdateAllCaptions() {
  if (CMainFrame* main = m_global.GetMainWindow()) main->UpdateCaption();
  ForEachFrame(m_global, [](CBaseFrame& f) { f.UpdateCaption(); });
}

void CFrameHub::CloseMaintenanceWindows() {
  ForEachFrame(m_global, [](CBaseFrame& f) {
    if (f.GetKind() == kTradeMaintKind || f.GetKind() == kOrderMaintKind) f.CloseWithoutSaving();
  });
}

void CFrameHub::CloseModelessDialogs() {
  // Modal runs are ended first, before the frames and the main window hear of the logout.
  m_global.EndModalRuns();
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) { f.OnLoggedOut(); });
}

void CFrameHub::StopMailBlink() {
  m_global.SendGeneralMsgToLocal(kActionMailBlinkStopped, nullptr);
  if (CMainFrame* main = m_global.GetMainWindow()) {
    // The timer stops before the flags go down, and the pane is shown last so that it draws the
    // final state.
    main->KillTimer(CMainFrame::kMailBlinkTimer);
    main->SetNewMail(false);
    m_global.SetMailBlink(false);
    main->ShowMailPane();
  }
  // Runs without a main window too, as the frames carry an indicator of their own.
  BroadcastMailIndicator();
}

void CFrameHub::NotifySpreadChanged(CSpreadInfo& spread) {
  ForEachFrame(m_global, [&spread](CBaseFrame& f) { f.OnSpreadChanged(&spread); });
}

// --- Window walking ------------------------------------------------------------------------------

bool CFrameHub::Passes(int kind, bool tabStop, int kindFilter, bool tabStopOnly) const {
  // Tested ahead of the filter, so a window of kDdeKind is refused even when that kind is asked
  // for. A filter of 0 lets the other kinds through: kind 106 with filter 0 passes, unless
  // tabStopOnly is set and the window is no tab stop.
  if (kind == kDdeKind) return false;
  if (kindFilter != 0 && kind != kindFilter) return false;
  return !tabStopOnly || tabStop;
}

// Sets the start of the walking order: local programs in connection order, then frames in list
// order.
void CFrameHub::ActivateFirstWindow(int kind, bool tabStopOnly) {
  for (CDataSocket* program : ProgramsInService(m_global)) {
    if (Passes(program->PeerProcessType, ProgramTabStop(program), kind, tabStopOnly)) {
      m_global.SendGeneralMsgToLocal(kActionActivate, program);
      return;
    }
  }
  // Walking the live list is enough here, because the loop is left as soon as a frame has been
  // brought to the front.
  for (CBaseFrame* frame : m_global.GetFrameList()) {
    if (Passes(frame->GetKind(), frame->IsTabStop(), kind, tabStopOnly)) {
      frame->BringToFront();
      return;
    }
  }
}

// The same order from its far end: the last frame first, and programs if no frame fits. Only
// kDdeKind is left out; tab stops play no part.
void CFrameHub::ActivateLastWindow() {
  const auto& frames = m_global.GetFrameList();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if ((*it)->GetKind() != kDdeKind) {
      (*it)->BringToFront();
      return;
    }
  }
  const std::vector<CDataSocket*> programs = ProgramsInService(m_global);
  for (auto it = programs.rbegin(); it != programs.rend(); ++it) {
    if ((*it)->PeerProcessType != kDdeKind) {
      m_global.SendGeneralMsgToLocal(kActionActivate, *it);
      return;
    }
  }
}

// Goes round in a ring of programs, frames, main window and back to the first. With program P and
// frames A and B, and no filters, P leads to A, A to B and B to the main window.
void CFrameHub::ActivateNextWindow(CDataSocket* current, CBaseFrame* currentFrame, int kind,
                                   bool tabStopOnly) {
  // Turns true once the current window has been met. It is updated after the test in each loop, so
  // the current window can't pick itself.
  bool passed = false;
  if (current) {
    for (CDataSocket* program : ProgramsInService(m_global)) {
      if (passed && Passes(program->PeerProcessType, ProgramTabStop(program), kind, tabStopOnly)) {
        m_global.SendGeneralMsgToLocal(kActionActivate, program);
        return;
      }
      passed = passed || program == current;
    }
  }
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    // If the current window was a program, the flag is already set here and the first fitting
    // frame is taken.
    if (passed && Passes(frame->GetKind(), frame->IsTabStop(), kind, tabStopOnly)) {
      frame->BringToFront();
      return;
    }
    passed = passed || frame == currentFrame;
  }
  CMainFrame* main = m_global.GetMainWindow();
  // The main window has its turn after the last frame, but a kind filter leaves it out, and so
  // does tabStopOnly if it is no tab stop.
  if (kind == 0 && main && (!tabStopOnly || main->IsTabStop())) {
    main->BringToFront();
    return;
  }
  // Nothing fits behind the current window, so the walk starts over with the same filters.
  ActivateFirstWindow(kind, tabStopOnly);
}

// Runs against ActivateNextWindow: frames from the back, then programs from the back, then the
// main window.
void CFrameHub::ActivatePrevWindow(CDataSocket* current, CBaseFrame* currentFrame) {
  bool passed = false;
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  if (currentFrame) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if (passed && (*it)->GetKind() != kDdeKind) {
        (*it)->BringToFront();
        return;
      }
      passed = passed || *it == currentFrame;
    }
  }
  const std::vector<CDataSocket*> programs = ProgramsInService(m_global);
  for (auto it = programs.rbegin(); it != programs.rend(); ++it) {
    // Coming from a frame, the flag is already set, so the last program in service qualifies at
    // once. Coming from a program, the loop must first pass that program.
    if (passed && (*it)->PeerProcessType != kDdeKind) {
      m_global.SendGeneralMsgToLocal(kActionActivate, *it);
      return;
    }
    passed = passed || *it == current;
  }
  if (CMainFrame* main = m_global.GetMainWindow()) main->BringToFront();
}

// Takes the number SenderIdentity gives out: a program's thread id or a frame's wire id. Programs
// are searched first and so win if the two numbers are equal. An identity that fits neither leads
// to the main window.
void CFrameHub::ActivateWindow(long identity) {
  for (CDataSocket* program : ProgramsInService(m_global)) {
    if (static_cast<long>(program->ThreadId) == identity) {
      m_global.SendGeneralMsgToLocal(kActionActivate, program);
      return;
    }
  }
  if (CBaseFrame* frame = m_global.FindFrameByWireId(static_cast<int>(identity))) {
    frame->BringToFront();
    return;
  }
  if (CMainFrame* main = m_global.GetMainWindow()) main->BringToFront();
}

void CFrameHub::ActivatePositionSummary() {
  if (CBaseFrame* frame = m_global.FindFrameOfKind(kPositionSummaryKind)) frame->BringToFront();
}

void CFrameHub::ActivateLevelOne() {
  if (CBaseFrame* frame = m_global.FindFrameOfKind(kLevelOneKind)) frame->BringToFront();
}

// Looks for the group's next member behind the current window, programs before frames, and wraps
// round to the first. With members P, A and B, A leads to B and B to P; a window alone in its
// group leads to itself.
CFrameHub::SWindowRef CFrameHub::FindNextInLinkGroup(int group, CDataSocket* current,
                                                     CBaseFrame* currentFrame) {
  SWindowRef first;
  // Groups count from 1; 0 or less means not linked.
  if (group <= 0) return first;
  bool passed = false;
  for (CDataSocket* program : ProgramsInService(m_global)) {
    // This also jumps over the marking below, so a current window of another kind isn't found and
    // the result stays empty.
    if (!CSymbolTests::IsAutoCloseKind(program->PeerProcessType)) continue;
    if (ProgramLinkGroup(m_global, program) == group) {
      if (passed) return {program, nullptr};
      // Kept for the wrap: the first member met, used if none follows the current window.
      if (!first) first.Program = program;
    }
    passed = passed || program == current;
  }
  for (CBaseFrame* frame : m_global.GetFrameList()) {
    if (!CSymbolTests::IsAutoCloseKind(frame->GetKind())) continue;
    if (frame->GetLinkGroup() == group) {
      if (passed) return {nullptr, frame};
      if (!first) first.Frame = frame;
    }
    passed = passed || frame == currentFrame;
  }
  // Wraps only if the current window was met on the way; otherwise the empty reference tells the
  // caller to do nothing.
  return passed ? first : SWindowRef{};
}

void CFrameHub::ActivateNextLinked(int group, CDataSocket* current, CBaseFrame* currentFrame) {
  const SWindowRef next = FindNextInLinkGroup(group, current, currentFrame);
  // A program is reached by message, a frame by a direct call; an empty reference does neither.
  if (next.Program) {
    m_global.SendGeneralMsgToLocal(kActionNextLinked, next.Program);
  } else if (next.Frame) {
    next.Frame->FlashActivate();
  }
}

void CFrameHub::MinimizeAll() {
  m_global.SendGeneralMsgToLocal(kActionMinimize, nullptr);
  ForEachFrameAndMain(m_global, [](CBaseFrame& f) {
    // Posted, not sent, so the window minimizes later from the message loop and not in the middle
    // of this walk. A frame without a window handle is passed over.
    if (f.GetSafeHwnd()) PostMessage(f.GetSafeHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  });
}

void CFrameHub::RestoreAll(CBaseFrame* except) {
  m_global.SendGeneralMsgToLocal(kActionRestore, nullptr);
  ForEachFrameAndMain(m_global, [except](CBaseFrame& f) {
    if (&f != except && f.GetSafeHwnd()) {
      PostMessage(f.GetSafeHwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
  });
}

void CFrameHub::ClearTopmostExcept(CDataSocket* source, CBaseFrame* keeper) {
  CMainFrame* main = m_global.GetMainWindow();
  // The main window is handled apart from the frame walk and can itself be the keeper. A null
  // keeper spares no window.
  if (main && main != keeper) main->ClearTopmost();
  CGeneralMsg msg;
  msg.Action = kActionTopmost;
  m_global.BroadcastToLocalClients(&msg, source);
  ForEachFrame(m_global, [keeper](CBaseFrame& f) {
    if (&f != keeper) f.ClearTopmost();
  });
}

void CFrameHub::ClearOrderTargets(CDataSocket* source, CBaseFrame* keeper) {
  CGeneralMsg msg;
  msg.Action = kActionOrderTarget;
  m_global.BroadcastToLocalClients(&msg, source);
  ForEachFrame(m_global, [keeper](CBaseFrame& f) {
    if (&f != keeper) f.ClearOrderTarget();
  });
}

// The program goes before the frame if both are given; 0 means neither. ActivateWindow turns the
// number back into a window.
long CFrameHub::SenderIdentity(const CDataSocket* source, const CBaseFrame* sourceFrame) {
  return source        ? static_cast<long>(source->ThreadId)
         : sourceFrame ? static_cast<long>(sourceFrame->GetWireId())
                       : 0;
}

void CFrameHub::SendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                                  const CString& symbol) {
  const long identity = SenderIdentity(source, sourceFrame);
  CGeneralMsg msg;
  msg.Action = kActionOrderWindow;
  // Identity 4711 and symbol ABC make "4711, ABC", which lets the receiving program name the
  // window the symbol came from.
  msg.Value.Format("%ld, %s", identity, symbol.GetString());
  m_global.BroadcastToLocalClients(&msg, source);
  ForEachFrame(m_global, [&](CBaseFrame& f) {
    // The sending frame is skipped, so it doesn't receive its own symbol.
    if (&f != sourceFrame) f.OnSendToOrderWindow(source, sourceFrame, symbol);
  });
}

void CFrameHub::BeginLinkMode(const CString& symbol, const CString& text) {
  CMainFrame* main = m_global.GetMainWindow();
  // Without a main window link mode can't start, since both the mode and the new group number are
  // kept there.
  if (!main) return;
  main->SetLinkMode(true, symbol, text);
  const int group = main->NewLinkGroup();
  CGeneralMsg msg;
  msg.Action = kActionLinkModeOn;
  // Group 3, symbol ABC and text XYZ make "3, ABC, XYZ". The frames get symbol and text without
  // the group number.
  msg.Value.Format("%d, %s, %s", group, symbol.GetString(), text.GetString());
  m_global.BroadcastToLocalClients(&msg, nullptr);
  ForEachFrame(m_global, [&](CBaseFrame& f) { f.OnBeginLinkMode(symbol, text); });
}

void CFrameHub::EndLinkMode() {
  // Unlike the start, the end goes on without a main window, so programs and frames don't stay
  // waiting for a link.
  if (CMainFrame* main = m_global.GetMainWindow()) main->SetLinkMode(false, {}, {});
  m_global.SendGeneralMsgToLocal(kActionLinkModeOff, nullptr);
  ForEachFrame(m_global, [](CBaseFrame& f) { f.SetLinkPending(false); });
}

void CFrameHub::BroadcastLinkSymbol(const CString& symbol, const CString& second, int group,
                                    CDataSocket* source, CBaseFrame* sourceFrame, bool side,
                                    double price, int size) {
  // The kind decides below who may hear the symbol; 0 stands for no source at all.
  const int sourceKind = source        ? source->PeerProcessType
                         : sourceFrame ? sourceFrame->GetKind()
                                       : 0;
  CGeneralMsg msg;
  msg.Action = kActionLinkSymbol;
  // Symbols ABC and DEF in group 2 make "ABC, DEF,2". Side, price and size aren't in the text, so
  // they reach the frames only.
  msg.Value.Format("%s, %s,%d", symbol.GetString(), second.GetString(), group);
  const bool tradingApart = m_global.Settings.Misc.DisableSimLinking;
  if (tradingApart) {
    // With the setting on, programs are chosen by the source's kind instead of by the source
    // itself.
    m_global.BroadcastToOtherKinds(&msg, sourceKind);
  } else {
    m_global.BroadcastToLocalClients(&msg, source);
  }
  const bool tradingSource = CSymbolTests::IsAutoCloseKind(sourceKind);
  ForEachFrame(m_global, [&](CBaseFrame& f) {
    if (&f == sourceFrame) return;
    // Holds back a frame only if both it and the source are of the kinds IsAutoCloseKind accepts;
    // frames of other kinds still get the symbol. With the setting off, this test stops no one.
    if (tradingApart && tradingSource && CSymbolTests::IsAutoCloseKind(f.GetKind())) return;
    f.OnLinkSymbol(symbol, second, group, side, price, size);
  });
}

void CFrameHub::ConfirmCancelAllAndActivate(CBaseFrame* frame) {
  // Stays true when the setting asks for no question, so the orders are then cancelled straight
  // away.
  bool cancel = true;
  if (m_global.Settings.Misc.MultiCxlConfirm) {
    // The question belongs to the given frame if that has a window, else to the main window. No is
    // the default button, so a stray Enter cancels nothing.
    const HWND owner = frame && frame->GetSafeHwnd() ? frame->GetSafeHwnd() : m_global.GetMainWnd();
    cancel =
        XMessageBox(owner, LoadResText(kTextCancelAllQuestion), LoadResText(kTextCancelAllCaption),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) == IDYES;
  }
  if (cancel) m_global.Cache.CancelAllInstrumentOrders();
  // Done whatever the answer was, as the question may have taken the focus from the frame.
  if (frame) frame->BringToFront();
}

// --- Start-up ------------------------------------------------------------------------------------

void CFrameHub::FinishFuturesSymbolLists() {
  // The timer is ended before the positions are asked for; the request goes out even without a
  // main window.
  if (CMainFrame* main = m_global.GetMainWindow()) main->KillTimer(CGlobal::kFuturesTimer);
  m_global.Cache.Positions().RequestPositions(0);
}

void CFrameHub::FinishStartup() {
  // Both the position list and the wait for the feed bridge end it, whichever is done last.
  if (!m_global.IsSungardDone()) return;
  m_global.AddLoginProgress(LoadResText(kTextStartupDone));
  m_global.Cache.ReloadMdxLists();
  m_global.Cache.MasterGroups().LoadMasterGroups();
  // The dialog is closed before the broadcast, because the item, order and trade broadcasts say
  // nothing while it is up. A call outside a login skips this block but still reloads the lists
  // above.
  if (m_global.IsLoginInProgress()) {
    m_global.CloseLoginProgress();
    BroadcastStartupComplete();
  }
  // The windows and programs of the last run come back one by one, once per run.
  m_global.RestoreOpenApps();
  if (!m_global.IsStationTypeS()) m_global.Cache.Positions().RefreshAllPositions();
  // Set after the windows have been restored, so the main window doesn't count as started while
  // they are still coming back.
  if (CMainFrame* main = m_global.GetMainWindow()) main->SetStartupComplete(true);
  m_global.RunIdleOnce();
}

// --- Orders --------------------------------------------------------------------------------------

CString CFrameHub::SendOrder(COrderMsg* order, CBaseFrame* window, CQuoteInfo* quote, bool final) {
  // A null order gives an empty string and doesn't reach the checker; otherwise the checker's own
  // result is passed on unchanged.
  if (!order) return CString();
  // The checker stamps the window's identity, so the echo and acknowledgements find it again.
  return m_global.OrderChecker.CheckAndSend(order, nullptr, window, final, quote,
                                            OrderAttributes.For(window));
}
