/*
 * Holds the pointer to the one live central object and defines its creation, teardown and smaller
 * services. The constructor publishes the object and hooks it into the cache, the service and
 * login hosts and the lower layers' logging; the destructor unhooks all of it, so the Station
 * accessors work between the two and throw otherwise. Window lookups walk the borrowed frame list
 * and ask the frame hub for each frame's kind or wire id. Message boxes that servers ask for go
 * through one modal queue, and the station's rights are worked out from the feature words on each
 * call.
 */
#include "manager/core/session/Global.h"

#include <algorithm>
#include <stdexcept>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/session/StationParts.h"
#include "msglib/admin/StationItem.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketLog.h"
#include "socketlib/SocketThread.h"

namespace {

// Borrowed, not owned. The constructor sets it and the destructor clears it as its last step.
CGlobal* g_live = nullptr;

// Lines of the layers below the session, from any thread; they only ever write while the
// central object lives.
void WriteLowerLayerLog(const char* text) {
  // Read once into a local, so the test and the call use the same pointer.
  if (CGlobal* global = g_live) global->WriteLog(text);
}

// The words of the settings that are stored in English and shown in the user's language.
struct SKeyword {
  UINT textId;
  const char* keyword;
};
// Row order matters where two rows share a keyword or a display text: LoadKeywordMaps makes the
// later row win.
constexpr SKeyword kKeywords[] = {
    {2703, "(Bid)"},
    {2704, "(Ask)"},
    {2702, "(Last)"},
    {2879, "MKT"},
    {3063, "MKT CLO"},
    {3064, "CLO"},
    {2880, "PEG"},
    {2705, "(YClo)"},
    {2706, "(OpB)"},
    {2707, "(OpA)"},
    {2697, "(YClo%)"},
    {2698, "(Last%)"},
    {2699, "(Bid%)"},
    {2700, "(Ask%)"},
    {6295, "Joins"},
    {4606, "Takes"},
    {2821, "Long"},
    {2822, "Short"},
    {4603, "Uncovered"},
    {4604, "Covered"},
    {2695, "<None>"},
    {2701, "NONE"},
    {2694, "<Default>"},
    {5509, "Qty if closing pos"},
    {5704, "Qty if increasing pos"},
    {2823, "STP"},
    {2824, "S-STP"},
    {4674, "Passive (1)"},
    {4675, "Passive (2)"},
    {4676, "Passive (3)"},
    {4677, "Neutral (4)"},
    {4678, "Neutral (5)"},
    {4679, "Neutral (6)"},
    {4680, "Aggressive (7)"},
    {4681, "Aggressive (8)"},
    {4682, "Aggressive (9)"},
    {4683, "Aggressive (10)"},
    {2842, "Open"},
    {2612, "Close"},
    {6539, "Market"},
};

constexpr UINT kTextServerMessagesNotShown = 9990;
// The framework's own text for a window it could not open.
// The main window's section of the layout file.
constexpr char kMainSection[] = "ZevIdav";

// Bit 0 is the lowest, so word 0x20 has bit 5 set. The bit must lie in 0 to 31, since a longer
// shift is undefined.
bool Bit(std::uint32_t word, int bit) { return (word >> bit) & 1u; }

}  // namespace

// Throws instead of handing out a null reference. Code that may run without a central object asks
// HasGlobal first, as ShowServerReplyBox does.
CGlobal& TheGlobal() {
  if (!g_live) throw std::logic_error("the central object does not exist");
  return *g_live;
}

bool HasGlobal() { return g_live != nullptr; }

// These accessors all go through TheGlobal and so throw std::logic_error while no instance lives.
// Some return a member, others the central object itself seen as one of its base classes.
CAppSettings& StationSettings() { return TheGlobal().Settings; }
CStationCfg& StationConfig() { return TheGlobal().StationCfg; }
const CQxCmdLineInfo& StationCmdLine() { return TheGlobal().CmdLine; }
CBaseCache& StationCache() { return TheGlobal().Cache; }
CFrameHub& StationHub() { return TheGlobal().FrameHub; }
CHotKeyTable& StationHotKeys() { return TheGlobal().HotKeys; }
CStationWindows& StationWindows() { return TheGlobal(); }
CStationSession& StationSession() { return TheGlobal(); }
COrderChecker& StationOrderChecker() { return TheGlobal().OrderChecker; }
CSymbolTests& StationSymbols() { return TheGlobal(); }
CFormatting& StationFormatting() { return TheGlobal(); }
CDestServices& StationDests() { return TheGlobal(); }
CDestInfoList& StationDestInfo() { return TheGlobal().GetDestInfoList(); }
CMsgConversions& StationConversions() { return TheGlobal(); }
CCodeTexts& StationCodeTexts() { return TheGlobal(); }
CSharedDrawing& StationDrawing() { return TheGlobal().Drawing; }

// FrameHub and Settings receive a reference to an object still being built. A second instance
// throws before it touches g_live or any host, and as its destructor then never runs, the first
// instance stays registered.
CGlobal::CGlobal() : FrameHub(*this), Settings(*this) {
  if (g_live) throw std::logic_error("the central object exists already");
  // Set before the hosts are hooked up, so TheGlobal already answers for the rest of the
  // constructor.
  g_live = this;
  m_startTime = GetClock().Now();
  Cache.SetHost(this);
  Cache.Positions().SetPositionHost(this);
  Cache.SetOrderServices(&m_orderHost, &OrderChecker);
  SetServiceHost(&m_serviceHost);
  SetLoginHost(this);
  // What the lower layers have to say (refused peers, files that cannot be read or written)
  // goes to the station's log.
  SetSocketLog(&WriteLowerLayerLog);
  SetFileProblemReporter(&WriteLowerLayerLog);
}

// The order counts. The log callbacks come off before the log closes, the bridge connections go
// before the queue they feed is flushed, and the hosts are unhooked while the cache, a member,
// still exists. Members are destroyed after this body, when HasGlobal is already false.
CGlobal::~CGlobal() {
  SetSocketLog(nullptr);
  SetFileProblemReporter(nullptr);
  m_esignalConnection.reset();
  m_sungardConnection.reset();
  m_log.Close();
  // With nothing to keep, this also closes every quote connection.
  FlushMsgQueue();
  // Normally gone with the main frame already; a run that never had one closes them here.
  m_localClients.clear();
  m_mainConnection.reset();
  m_listenSocket.reset();
  m_esignalListenSocket.reset();
  m_sungardListenSocket.reset();
  m_progress.reset();
  SetServiceHost(nullptr);
  Cache.SetOrderServices(nullptr, nullptr);
  Cache.Positions().SetPositionHost(nullptr);
  Cache.SetHost(nullptr);
  SetLoginHost(nullptr);
  g_live = nullptr;
}

void CGlobal::SetProgramArguments(std::vector<CString> argv) { m_programArgs = std::move(argv); }

// Takes the session down from the inside out: programs, frames, then the order server. Both
// messages live on the stack and are reused for each program, because senders leave ownership with
// the caller. The main frame pointer is cleared last, so whatever runs while windows close can
// still find it.
void CGlobal::OnMainFrameGone() {
  CLogoutMsg logout;
  logout.LogoutReason = LogoutReason::ProgramExit;
  logout.Station = GetUserId();
  // The local programs end without saving: what they show was saved with the layout, if at all.
  CGeneralMsg noSave;
  noSave.Action = 1;
  noSave.Value = "NoSave";
  for (auto& client : m_localClients) {
    // A program whose link is not in service gets no messages; its connection is simply dropped by
    // the clear below.
    if (client->GetState() != LinkStates::Ok) continue;
    client->Send(&logout, false);
    client->Send(&noSave, false);
  }
  m_localClients.clear();
  CloseFramesWithoutSaving();
  if (m_mainConnection) SendToServer(&logout);
  m_mainConnection.reset();
  m_loggedIn = false;
  m_sessionState = 0;
  m_mainFrame = nullptr;
}

// Drops the cached context, so the next GetTlsContext builds one from the new file.
void CGlobal::SetTlsCaFile(const CString& caFile) {
  m_tlsCaFile = caFile;
  m_tls.reset();
}

// Builds the context on first use and keeps it. A failure returns null with the reason in
// m_tlsError; as null is not kept as a result, the next call tries again.
SSL_CTX* CGlobal::GetTlsContext() {
  if (!m_tls) {
    m_tlsError.Empty();
    m_tls = CreateTlsClientContext(m_tlsCaFile, &m_tlsError);
  }
  return m_tls.get();
}

// Compares addresses and never reads through the argument, so a pointer to a frame already
// destroyed may be passed. The result is the list's own non-const pointer.
CBaseFrame* CGlobal::FindFrame(const CBaseFrame* frame) const {
  const auto at = std::find(m_frames.begin(), m_frames.end(), frame);
  return at == m_frames.end() ? nullptr : *at;
}

CBaseFrame* CGlobal::FindFrameByWireId(int wireId) const {
  for (CBaseFrame* frame : m_frames) {
    if (FrameHub.WireIdOf(frame) == wireId) return frame;
  }
  return nullptr;
}

CBaseFrame* CGlobal::FindFrameOfKind(int kind) const {
  for (CBaseFrame* frame : m_frames) {
    if (FrameHub.KindOf(frame) == kind) return frame;
  }
  return nullptr;
}

// Frames and local programs count together, whatever the state of a program's link: two frames of
// kind 162 and one program reporting 162 give 3.
int CGlobal::CountWindows(int kind) const {
  int count = 0;
  for (CBaseFrame* frame : m_frames) count += FrameHub.KindOf(frame) == kind ? 1 : 0;
  for (const auto& client : m_localClients) count += client->PeerProcessType == kind ? 1 : 0;
  return count;
}

void CGlobal::RunIdleOnce() {
  if (CWinApp* app = GetApp()) app->RunIdleOnce();
}

// Posted rather than sent, so the running handler finishes before the exit begins. The flag is
// stored first for the exit to read; without a main window, storing it is all that happens.
void CGlobal::PostExit(bool confirm) {
  m_closeConfirm = confirm;
  if (HWND main = GetMainWnd()) PostMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
}

CString CGlobal::GetAppTitle() const { return LoadResText(kTextAppTitle); }

void CGlobal::ShowServerMessage(const CString& text, const CString& caption, UINT type) {
  ShowServerMessage(nullptr, text, caption, type);
}

void CGlobal::ShowServerMessage(CWnd* owner, const CString& text, const CString& caption,
                                UINT type) {
  // The box may wait its turn: the owner is named by its handle, which outlives nothing.
  const HWND ownerHwnd = owner ? owner->GetSafeHwnd() : nullptr;
  // Everything is captured by value, because the box may run after the caller's strings and window
  // are gone.
  m_serverModals.Run(
      [this, ownerHwnd, text, caption, type] {
        // Checked at the box's turn, not when it was queued: a null owner or one closed meanwhile
        // gives way to the main window of that moment.
        const HWND shownOver = ownerHwnd && ::IsWindow(ownerHwnd) ? ownerHwnd : GetMainWnd();
        XMessageBox(shownOver, text, caption, type, nullptr);
      },
      caption + ": " + text);
}

// Without a central object there is no queue to wait in, so the box opens at once.
void ShowServerReplyBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  if (HasGlobal()) {
    TheGlobal().ShowServerMessage(owner, text, caption, type);
  } else {
    XMessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, caption, type, nullptr);
  }
}

void CGlobal::LogUnshownServerMessage(const CString& text) { WriteLog("Not shown: " + text); }

// Shown directly, not through m_serverModals, whose unshown messages it reports.
void CGlobal::TellUnshownServerMessages(std::size_t count) {
  XMessageBox(GetMainWnd(), FormatResText(kTextServerMessagesNotShown, static_cast<int>(count)),
              GetAppTitle(), MB_OK | MB_ICONWARNING, nullptr);
}

// --- Settings host ------------------------------------------------------------------------------

void CGlobal::ShowError(const CString& text, const CString& caption) {
  XMessageBox(GetMainWnd(), text, caption, MB_OK | MB_ICONERROR, nullptr);
}

void CGlobal::ExitWithoutConfirm(const CString& why) { EndWithFailure(kExitNoOrderServer, why); }

// --- Keyword translation ------------------------------------------------------------------------

void CGlobal::LoadKeywordMaps() {
  // SetLanguageCode must have run before this. In English the list stays empty but is still handed
  // over below.
  std::vector<SettingsKeyword> keywords;
  if (m_languageCode != "ENG") {
    // Both directions take the first match, so the table goes in backwards: of two pairs with
    // the same keyword or the same display text, the later one counts.
    for (auto k = std::rbegin(kKeywords); k != std::rend(kKeywords); ++k) {
      keywords.push_back(SettingsKeyword{k->keyword, LoadResText(k->textId)});
    }
  }
  SetSettingsKeywords(std::move(keywords));
}

// --- Station rights -----------------------------------------------------------------------------

bool CGlobal::IsLiteLayout() const { return Bit(StationCfg.Features3, 5); }

// The right sits in a different word for each layout. With Features3 at 0x24, bit 5 selects the
// lite layout and bit 2 grants the right, whatever Features holds.
bool CGlobal::IsOptionsOeAllowed() const {
  return IsLiteLayout() ? Bit(StationCfg.Features3, 2) : Bit(StationCfg.Features, 20);
}

bool CGlobal::IsDomeAllowed() const {
  return IsLiteLayout() ? Bit(StationCfg.Features3, 3) : Bit(StationCfg.Features, 12);
}

// From here to IsMdxAllowed, the full layout always has the right and the lite layout needs its
// own bit. Features3 at 0x20 refuses level one; 0x00200020 allows it.
bool CGlobal::IsLevelOneAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 21); }
bool CGlobal::IsLevelTwoAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 22); }
bool CGlobal::IsMiniOeAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 23); }
bool CGlobal::IsStockWatchAllowed() const {
  return !IsLiteLayout() || Bit(StationCfg.Features3, 24);
}
bool CGlobal::IsTasAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 25); }
bool CGlobal::IsChartProgramAllowed() const {
  return !IsLiteLayout() || Bit(StationCfg.Features3, 26);
}
bool CGlobal::IsChartAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 27); }
bool CGlobal::IsImbMonAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 28); }
bool CGlobal::IsMdxAllowed() const { return !IsLiteLayout() || Bit(StationCfg.Features3, 29); }

char CGlobal::GetStationType() const { return IsLiteLayout() ? StationCfg.LiteMode : 0; }

// 99999 stands for no limit, so callers can compare counts without a special case.
int CGlobal::GetWindowLimit() const { return IsLiteLayout() ? StationCfg.MaxWndPerType : 99999; }

// Any one bit of the masks is enough, but the masks have gaps: bits 1, 2 and 9 of Features4 do not
// count, so 0x206 there gives false unless bit 30 of Features3 is set.
bool CGlobal::HasSungardMarkets() const {
  return Bit(StationCfg.Features3, 30) || (StationCfg.Features4 & 0xF9u) != 0 ||
         (StationCfg.Features4 & 0x0AC0FD00u) != 0;
}

bool CGlobal::HasQuoteLimit() const {
  return IsLiteLayout() ? Bit(StationCfg.Features3, 4) : Bit(StationCfg.Features, 27);
}

// Returns the stored number even when no limit applies; HasQuoteLimit tells whether it counts.
int CGlobal::GetQuoteSymbolLimit() const {
  return IsLiteLayout() ? StationCfg.SymbolLimitLite : StationCfg.SymbolLimit;
}

// The same choice of bits as HasQuoteLimit, made on a given station's record instead of this
// station's configuration.
bool CGlobal::HasStationSymbolLimit(const CStationItem* station) {
  if (!station) return false;
  const auto f3 = static_cast<std::uint32_t>(station->Features3);
  return Bit(f3, 5) ? Bit(f3, 4) : Bit(static_cast<std::uint32_t>(station->Features), 27);
}

// Returns -1 for no station or no limit, so 0 is a real limit. Features3 at 0x30 returns
// SymbolLimitLite; at 0x20 it returns -1 even if bit 27 of Features is set, because the lite
// layout ignores that word.
int CGlobal::GetStationSymbolLimit(const CStationItem* station) {
  if (!station) return -1;
  const auto f3 = static_cast<std::uint32_t>(station->Features3);
  if (Bit(f3, 5)) return Bit(f3, 4) ? station->SymbolLimitLite : -1;
  return Bit(static_cast<std::uint32_t>(station->Features), 27) ? station->SymbolLimit : -1;
}

// Any one of the three conditions is enough. The trader list below differs only in its bit, 0x400
// instead of 0x200.
bool CGlobal::MayOpenAcctList() const {
  return (StationCfg.Features2 & 0x200u) != 0 || IsStationTypeS() || m_superUser;
}

bool CGlobal::MayOpenTraderList() const {
  return (StationCfg.Features2 & 0x400u) != 0 || IsStationTypeS() || m_superUser;
}

// --- Risk tables -------------------------------------------------------------------------------

void CGlobal::ForgetRiskItems() { Cache.RiskItems().ClearRiskItems(); }

void CGlobal::ForgetMarginTiers() { Cache.MarginTiers().ClearMarginTiers(); }

// --- What the positions ask of the session ------------------------------------------------------

SRiskLevels CGlobal::GetRiskLevels() const {
  // A fresh SRiskLevels supplies the fallback for each key missing from the layout file. Nothing
  // is cached here: each call reads the section again.
  SRiskLevels levels;
  const CString file = m_layoutFile;
  levels.ExpCriticalLevel =
      CSettingsSection(file, kMainSection).Int("ExpCriticalLevel", levels.ExpCriticalLevel);
  levels.ExpWarningLevel =
      CSettingsSection(file, kMainSection).Int("ExpWarningLevel", levels.ExpWarningLevel);
  levels.PnlCriticalLevel =
      CSettingsSection(file, kMainSection).Int("PnlCriticalLevel", levels.PnlCriticalLevel);
  levels.PnlWarningLevel =
      CSettingsSection(file, kMainSection).Int("PnlWarningLevel", levels.PnlWarningLevel);
  return levels;
}

// The cache knows only its host interface, so this and the broadcasts below pass its news on to
// the frame hub, which walks the windows.
void CGlobal::BroadcastItemInfoChanged(CItemInfo* holder) {
  FrameHub.BroadcastItemInfoChanged(holder);
}

void CGlobal::BroadcastAccountsRecalculated() { FrameHub.BroadcastAccountsRecalculated(); }

void CGlobal::BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action) {
  FrameHub.BroadcastMasterGroupChanged(name, group, action);
}

void CGlobal::BroadcastMasterGroupsLoaded() { FrameHub.BroadcastMasterGroupsLoaded(); }
