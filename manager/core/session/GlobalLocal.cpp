// The central object's local programs: the listen sockets they connect back to, their accepts,
// the companion programs Rudorar starts, and the list of open programs and windows kept across
// runs.

#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/SocketData.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/ProcessInfo.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketThread.h"

namespace {

// Used for both SO_RCVBUF and SO_SNDBUF of an accepted local connection. It has to stay an int,
// because setsockopt is given its address and sizeof.
constexpr int kLocalBufferBytes = 65536;

constexpr UINT kTextListenCreateFailed = 3332;
constexpr UINT kTextListenFailed = 3333;
constexpr UINT kCmdAskProfile = 33442;

constexpr UINT kTextOpeningWindows = 6546;
constexpr UINT kTextLayoutSaved = 6596;
// The bar runs from 0 to this value, whatever the number of windows; callers turn their entry
// count into a step size instead of changing the range.
constexpr int kProgressRange = 1000;

constexpr char kGlobalLocalMainSection[] = "ZevIdav";
constexpr char kOpenAppsKey[] = "OpenApps";

// General-message actions to local programs.
constexpr int kActionExit = 1;
// CloseApplication sends this with a Value of "0", or with an instance number when the peer is a
// chart program.
constexpr int kActionClose = 8;

// Kinds that are never saved in the open-programs list (the DDE program).
bool IsSavedKind(int kind) { return kind > 0 && kind != 109 && kind != 119; }

CString Switch(const char* name, const CString& value) { return CString(name) + value; }
// The long long parameter takes ints and unsigned ports alike without losing a value; a port of
// 7001 turns "/ServerPort:" into "/ServerPort:7001".
CString Switch(const char* name, long long value) {
  CString s;
  s.Format("%s%lld", name, value);
  return s;
}

}  // namespace

// --- Listen sockets and accepts
// ---------------------------------------------------------------------

bool CGlobal::OpenListenSocketInto(std::unique_ptr<CListenSocket>& socket, unsigned& port) {
  // The old socket and port go before the new listener is tried, so a failure leaves an empty
  // pointer and port 0 rather than the number of a listener that is gone. Ownership passes to the
  // member only after Listen has succeeded.
  socket.reset();
  port = 0;
  auto listen = std::make_unique<CListenSocket>(GetMainWnd());
  if (!listen->Listen(0)) {
    // A negative descriptor means that the socket itself could not be made; otherwise it exists
    // and only the listening failed. The two cases have different texts for the user.
    const UINT text = listen->GetSocket() < 0 ? kTextListenCreateFailed : kTextListenFailed;
    WriteLog("Listen socket: " + listen->GetLastErrorText());
    XMessageBox(GetMainWnd(), LoadResText(text), LoadResText(kTextErrorCaption),
                MB_OK | MB_ICONERROR, nullptr);
    return false;
  }
  // Listen(0) leaves the choice of a free port to the system, so the number is known only now. It
  // reaches the companion programs through their /ServerPort switch.
  port = listen->GetPort();
  socket = std::move(listen);
  return true;
}

bool CGlobal::OpenListenSocket() { return OpenListenSocketInto(m_listenSocket, m_listenPort); }

bool CGlobal::OpenEsignalListenSocket() {
  return OpenListenSocketInto(m_esignalListenSocket, m_esignalListenPort);
}

bool CGlobal::OpenSungardListenSocket() {
  return OpenListenSocketInto(m_sungardListenSocket, m_sungardListenPort);
}

// The listener is recognised by its address alone. One that has been replaced since matches no
// member and gives false. True means that the listener was known, not that a peer was accepted,
// since the handlers return nothing.
bool CGlobal::OnAccept(CListenSocket* listen) {
  if (!listen) return false;
  if (listen == m_listenSocket.get()) {
    OnLocalClientAccept(listen);
  } else if (listen == m_esignalListenSocket.get()) {
    OnEsignalAccept(listen);
  } else if (listen == m_sungardListenSocket.get()) {
    OnSungardAccept(listen);
  } else {
    return false;
  }
  return true;
}

// Reopening destroys the object that listen points to, so the pointer must not be used after the
// matching branch. The new listener may get another port, while programs started earlier still
// carry the old one on their command line.
void CGlobal::OnAcceptError(CListenSocket* listen) {
  if (!listen) return;
  if (listen == m_listenSocket.get()) {
    OpenListenSocket();
  } else if (listen == m_esignalListenSocket.get()) {
    OpenEsignalListenSocket();
  } else if (listen == m_sungardListenSocket.get()) {
    OpenSungardListenSocket();
  }
}

void CGlobal::OnLocalClientAccept(CListenSocket* listen) {
  auto connection = std::make_unique<CDataSocket>(GetMainWnd(), false, false);
  // A refused peer and a failed accept are logged (counted) by the listen socket, which rests
  // after a failure. A box for either would let another user flood the trader with them, and
  // a box pumps the loop, where the same failure comes again, inside it.
  if (!listen->Accept(*connection)) return;
  const int fd = connection->GetSocket();
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kLocalBufferBytes, sizeof kLocalBufferBytes);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kLocalBufferBytes, sizeof kLocalBufferBytes);
  connection->SetState(LinkStates::Ok);
  connection->SetUserData(std::make_unique<CSocketData>());
  // The plain pointer is taken before the move empties connection. It stays good when the vector
  // grows, because only the owning pointers are moved and not the socket itself.
  CDataSocket* client = connection.get();
  m_localClients.push_back(std::move(connection));

  CIdentifyMsg hello;
  hello.Pid = CmdLine.Pid;
  hello.ProcessType = ProcessTypes::Rudorar;
  hello.LocalHostName = GetHostName();
  hello.LocalIp = client->GetLocalIp();
  hello.LocalPort = client->GetLocalPort();
  client->Send(&hello, false);
  // This is how the restore goes on after a chart program: OpenNextPendingWindow stopped when it
  // started one and takes the next entry now that a program has connected. Once the list is empty
  // and the startup is marked done, the call has no effect.
  OpenNextPendingWindow();
}

// The bridge argument is the owning member itself, so the assignment below both installs the new
// connection and destroys the former one. The name serves only the log and the login progress.
void CGlobal::ReplaceBridge(std::unique_ptr<CSocketThread>& bridge, CListenSocket* listen,
                            const char* name) {
  // The bridge in service stays until a new one is in: a refused peer must not cut it off.
  auto connection = std::make_unique<CSocketThread>(GetMainWnd(), this);
  if (!connection->Accept(*listen)) return;
  bridge = std::move(connection);
  const CString line = CString(name) + " socket connected";
  WriteLog(line);
  AddLoginProgress(line);
}

void CGlobal::OnEsignalAccept(CListenSocket* listen) {
  ReplaceBridge(m_esignalConnection, listen, "ESignal");
}

void CGlobal::OnSungardAccept(CListenSocket* listen) {
  ReplaceBridge(m_sungardConnection, listen, "Sungard");
}

// The pointer is only compared and not followed, so a caller may ask about a client that has been
// removed in the meantime. CloseApplication relies on this while it walks its copy of the list.
bool CGlobal::IsLocalClient(const void* connection) const {
  return connection && std::any_of(m_localClients.begin(), m_localClients.end(),
                                   [connection](const auto& c) { return c.get() == connection; });
}

bool CGlobal::RemoveLocalClient(CDataSocket* connection) {
  auto it = std::find_if(m_localClients.begin(), m_localClients.end(),
                         [connection](const auto& c) { return c.get() == connection; });
  if (it == m_localClients.end()) return false;
  // The client leaves the list first but lives until the end of this method. RemoveClient
  // therefore still gets a pointer to a living object, at a time when IsLocalClient already
  // answers false for it.
  std::unique_ptr<CDataSocket> owned = std::move(*it);
  m_localClients.erase(it);
  Cache.OldRegistration.RemoveClient(owned.get());
  return true;
}

// --- Child programs
// ---------------------------------------------------------------------------------

void CGlobal::StartProgram(const std::vector<CString>& argv,
                           const std::vector<std::pair<CString, CString>>& environment) {
  ChildProcessOptions options;
  options.environment = environment;
  CString error;
  const DWORD pid = StartChildProcess(argv, options, &error);
  // A process id of 0 stands for failure. Callers get no result, so the log line is the only
  // trace. The argument list must hold at least the program name, because front() is read here.
  if (pid == 0) {
    WriteLog("Could not start " + argv.front() + ": " + error);
    return;
  }
  m_startedPrograms.push_back(pid);
}

void CGlobal::StartChartProgram(bool withGroup, const CString& symbol) {
  const int limit = GetWindowLimit();
  // Chart windows and chart programs share one limit: with a limit of 5, three windows and two
  // programs are enough to refuse the next start. A limit of 0 or less means no limit.
  if (limit > 0 && CountWindows(kChartWindowKind) + CountWindows(kChartProgramKind) >= limit) {
    return;
  }
  if (!IsChartProgramAllowed()) return;
  CString sym = symbol;
  // Blanks in the symbol become dashes, so "ABC D" is passed as "ABC-D".
  sym.Replace(' ', '-');
  // The /AppID switch carries the last number drawn for chart programs and draws none itself; if
  // none was drawn since the last reset, the map lookup creates the entry and gives 0.
  std::vector<CString> argv = {kChartProgram,
                               Switch("/Pid:", CmdLine.Pid),
                               Switch("/OriginPid:", CmdLine.Pid),
                               "/ServerIp:127.0.0.1",
                               Switch("/ServerPort:", m_listenPort),
                               Switch("/AppID:", m_instanceNumbers[kChartProgramKind]),
                               Switch("/Sym:", sym),
                               Switch("/Lang:", m_languageCode),
                               Switch("/Code:", Settings.General.CountryCode)};
  if (CmdLine.Admin) argv.emplace_back("/Admin");
  argv.emplace_back("/MGR");
  argv.emplace_back(Switch("/Label:", CmdLine.Label));
  if (withGroup && m_mainFrame) argv.emplace_back(Switch("/Group:", m_linkGroup));
  if (m_demo) argv.emplace_back("/Demo");
  if (m_delay) argv.emplace_back("/Delay");
  StartProgram(argv);
}

// OpenEsignalListenSocket has to come before this, because the port is fixed on the command line
// when the program starts. It would be 0 if the listener could not be opened.
void CGlobal::StartEsignalFeed() {
  m_esignalConnection.reset();
  // Our own bridge takes its password from its environment: a command line is readable by every
  // user of the machine.
  StartProgram({kEsignalProgram, Switch("/Username:", Settings.General.ESignalUsername),
                "/ServerIp:127.0.0.1", Switch("/ServerPort:", m_esignalListenPort)},
               {{kFeedPasswordVariable, Settings.General.ESignalPassword}});
}

void CGlobal::StartSungardConnection() {
  // Without such markets there is no program to wait for, so the wait is ended at once; otherwise
  // the startup would be held up for a connection that is not coming.
  if (!HasSungardMarkets()) {
    m_sungardConnection.reset();
    EndSungardWait();
    return;
  }
  RestartTimer(kSungardTimer, 10000);
  // The listener must be open before StartSungardFeed, which hands its port to the program. A 0 in
  // the progress line below means that the opening failed.
  OpenSungardListenSocket();
  CString line;
  line.Format("Sungard listen port: %u", m_sungardListenPort);
  AddLoginProgress(line);
  StartSungardFeed();
}

// Only the first call ends the wait and returns true; a later one just stops the timer again. If
// the cache is not ready yet, the flag is set but the startup is not finished from here.
bool CGlobal::EndSungardWait() {
  StopTimer(kSungardTimer);
  if (m_sungardDone) return false;
  m_sungardDone = true;
  if (m_cacheReady) FrameHub.FinishStartup();
  return true;
}

void CGlobal::StartSungardFeed() {
  m_sungardConnection.reset();
  if (!HasSungardMarkets()) return;
  StartProgram(
      {kSungardProgram, Switch("/Username:", StationCfg.EqpUserName),
       Switch("/Password:", StationCfg.EqpPassword), Switch("/UserGroup:", StationCfg.EqpUserGroup),
       Switch("/SungardIP:", StationCfg.EqpIp), Switch("/SungardPort:", StationCfg.EqpPort),
       "/ServerIp:127.0.0.1", Switch("/ServerPort:", m_sungardListenPort)});
}

void CGlobal::StartDdeProgram() {
  if ((StationCfg.Features & 0x4u) == 0 || GetStationType() == 'L') return;
  if (CSingleInstanceGuard::IsRunning(LoadResText(kTextDdeMutex))) {
    SendGeneralMsgToKind(kActionExit, kDdeProgramKind);
    return;
  }
  StartProgram({kDdeProgram, Switch("/Pid:", CmdLine.Pid), Switch("/OriginPid:", CmdLine.Pid),
                "/ServerIp:127.0.0.1", Switch("/ServerPort:", m_listenPort), "/MGR"});
}

// The opposite case to StartDdeProgram: that one needs feature bit 0x4 set, this one needs it
// clear, so for a given station configuration at least one of them does nothing.
void CGlobal::CheckDdeServerRunning() {
  if ((StationCfg.Features & 0x4u) != 0) return;
  if (CSingleInstanceGuard::IsRunning(kDdeServerMutex)) {
    SendGeneralMsgToKind(kActionExit, kDdeProgramKind);
  }
}

// --- Open programs and windows
// ----------------------------------------------------------------------

int CGlobal::NextInstanceNumber(int kind) {
  // A kind not seen since the last reset starts from the map's 0, so its first number is 1. Kinds
  // count separately: two chart programs and one other window get 1, 2 and 1.
  m_lastInstanceNumber = ++m_instanceNumbers[kind];
  return m_lastInstanceNumber;
}

int CGlobal::GetInstanceNumber(int kind) const {
  // A lookup with find adds no entry for an unknown kind, which also lets the method be const.
  const auto number = m_instanceNumbers.find(kind);
  return number == m_instanceNumbers.end() ? 0 : number->second;
}

// Saving and restoring both begin here, so both number the windows of a kind from 1. The
// open-programs list has to be emptied as well, because a save appends to it and old entries would
// otherwise be written twice.
void CGlobal::ResetWindowInstanceNumbers() {
  m_instanceNumbers.clear();
  m_lastInstanceNumber = 0;
  m_openApps.Empty();
  m_monitorSection.Empty();
}

void CGlobal::CloseApplication() {
  ResetWindowInstanceNumbers();
  // The loop runs over a copy, as m_localClients may change while messages are sent. The
  // IsLocalClient test then skips a client that has gone before it is followed.
  std::vector<CDataSocket*> clients;
  for (auto& client : m_localClients) clients.push_back(client.get());
  for (CDataSocket* client : clients) {
    if (!IsLocalClient(client)) continue;
    const int kind = client->PeerProcessType;
    if (IsSavedKind(kind)) m_openApps.AppendFormat("%d ", kind);
    CGeneralMsg close;
    close.Action = kActionClose;
    close.Value = "0";
    if (kind == kChartProgramKind) close.Value.Format("%d", NextInstanceNumber(kind));
    client->Send(&close, false);
  }
  // The windows are added after the programs, and the list is written only when both have put in
  // their kinds.
  SaveFrameInstances(true);
  // Every entry is appended with a blank behind it. The last one is cut off here, since
  // RestoreOpenApps counts entries by their blanks.
  m_openApps.Trim();
  CSettingsSection(m_layoutFile, kGlobalLocalMainSection).SetWords(kOpenAppsKey, m_openApps);
  PostExit(false);
}

void CGlobal::RestoreOpenApps() {
  if (m_startupWindowsDone) return;
  ResetWindowInstanceNumbers();
  m_pendingApps =
      CSettingsSection(m_layoutFile, kGlobalLocalMainSection).Words(kOpenAppsKey, "", 1024);
  m_pendingApps.Trim();
  if (!m_pendingApps.IsEmpty()) {
    // There is one entry more than there are blanks: "5 5 7" has two blanks, so three entries and
    // a step of 1000 / 3 = 333. Capping the count at the range keeps the step from becoming 0.
    int count = 1;
    for (int i = 0; i < m_pendingApps.GetLength(); ++i) count += m_pendingApps[i] == ' ' ? 1 : 0;
    ShowProgress(LoadResText(kTextOpeningWindows),
                 kProgressRange / std::min(count, kProgressRange));
  }
  OpenNextPendingWindow();
}

void CGlobal::RestoreSavedWindows() {
  // RestoreOpenApps returns at once while this flag is set, so it has to be cleared for a second
  // restore in the same run.
  m_startupWindowsDone = false;
  RestoreOpenApps();
}

// --- Saving a layout
// ------------------------------------------------------------------------------------

void CGlobal::ShowProgress(const CString& text, int step) {
  // The member stays empty when there is no owner window or the creation fails. Progress is
  // optional for that reason, and each StepIt in the save and restore code tests the pointer
  // first.
  m_progress.reset();
  CWnd* owner = GetMainOwner();
  if (!owner || !owner->GetSafeHwnd()) return;
  auto progress = std::make_unique<CProgressWnd>();
  if (!progress->Create(owner, GetAppTitle())) return;
  progress->SetRange(0, kProgressRange, std::max(step, 1));
  progress->SetPos(0);
  progress->SetText(text);
  progress->Show();
  m_progress = std::move(progress);
}

void CGlobal::ShowLayoutProgress(const CString& text, int step) { ShowProgress(text, step); }

// First half of a layout save: the counter and the list start empty, then the confirmations of the
// local programs are counted until SaveLayoutWindows can write the result.
void CGlobal::PrepareLayoutSave() {
  m_layoutSaving = true;
  m_layoutSaveConfirmations = 0;
  ResetWindowInstanceNumbers();
}

void CGlobal::OnLayoutSaveConfirmed() {
  if (!m_layoutSaving) return;
  if (m_progress) m_progress->StepIt();
  // With three local clients the third confirmation starts the saving. The number of clients is
  // read afresh each time and not fixed when the save begins. Confirmations outside a save are
  // dropped above.
  if (++m_layoutSaveConfirmations >= static_cast<int>(m_localClients.size())) SaveLayoutWindows();
}

void CGlobal::SaveLayoutWindows() {
  SaveFrameInstances(false);
  m_openApps.Trim();
  CSettingsSection(m_layoutFile, kGlobalLocalMainSection).SetWords(kOpenAppsKey, m_openApps);
  // The copy comes after the list and the window settings have been written, as it duplicates the
  // layout file as it stands.
  CopyLayoutToNamed();
  m_progress.reset();
  const CString name = FileNameOf(m_namedLayout);
  ShowSessionTitle();
  XMessageBox(GetMainWnd(), FormatResText(kTextLayoutSaved, name.GetString()), GetAppTitle(),
              MB_OK | MB_ICONINFORMATION, nullptr);
  ResetWindowInstanceNumbers();
  m_layoutSaveConfirmations = 0;
  m_layoutSaving = false;
  RunIdleOnce();
}

// The order matters: the layout file name is settled and the starting layout applied before
// LoadAll reads the settings, and the eSignal choice comes last because it is taken from them.
void CGlobal::LoadStartupSettings() {
  if (CmdLine.Multi) Settings.ResolveInstanceSection();
  m_layoutFile = Settings.GetLayoutFileName(CAppSettings::kLastLayoutFile);
  ApplyStartingLayout();
  Settings.LoadAll(false);
  SetEsignalQuotes(Settings.General.ESignalQuotes);
}

void CGlobal::CopyLayoutToNamed() {
  if (m_namedLayout.IsEmpty()) return;
  // With an error_code, copy_file reports a failure here instead of throwing. Without
  // overwrite_existing it would fail whenever the named layout already exists.
  std::error_code error;
  std::filesystem::copy_file(LocalFilePath(m_layoutFile).GetString(),
                             LocalFilePath(m_namedLayout).GetString(),
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) WriteLog("The layout could not be saved to " + m_namedLayout);
}

void CGlobal::CloseFramesWithoutSaving() { FrameHub.CloseFramesWithoutSaving(); }

void CGlobal::SaveFrameInstances(bool close) {
  // Each window writes its settings key by key; together, each file goes to the disk once.
  CProfileWritesHeld together;
  // Closing a frame can change m_frames, so the loop uses a copy and asks HasFrame before touching
  // each one.
  const std::vector<CBaseFrame*> frames = m_frames;
  for (CBaseFrame* frame : frames) {
    if (!HasFrame(frame)) continue;
    // The kind is read before SaveFrame, which may close the frame. Kinds left out of the list
    // still draw an instance number below.
    const int kind = FrameHub.KindOf(frame);
    if (IsSavedKind(kind)) m_openApps.AppendFormat("%d ", kind);
    FrameHub.SaveFrame(frame, NextInstanceNumber(kind), close);
    if (!close && m_progress) m_progress->StepIt();
  }
}

void CGlobal::OpenNextPendingWindow() {
  // Kinds that open a window at once go on to the next entry here; a program goes on when it
  // connects back.
  while (!m_pendingApps.IsEmpty()) {
    // From "12 30 7" this takes "12" and leaves "30 7". The entry is off the list before its
    // window is opened, so a later call goes on with the next entry and does not open the same one
    // again.
    const int blank = m_pendingApps.Find(' ');
    const CString entry = blank < 0 ? m_pendingApps : m_pendingApps.Left(blank);
    m_pendingApps = blank < 0 ? CString() : m_pendingApps.Mid(blank + 1);
    m_pendingApps.TrimLeft();
    const int kind = std::atoi(entry);
    if (m_progress) m_progress->StepIt();
    // A started program goes on with the list when it connects back; a window (or a kind this
    // station cannot open) at once.
    if (OpenWindowOfKind(kind) && kind == kChartProgramKind) return;
  }
  // The list is used up here, but every accepted local client leads to this point again. The flag
  // lets the closing steps below run once per restore.
  if (m_startupWindowsDone) return;
  m_progress.reset();
  ResetWindowInstanceNumbers();
  m_startupWindowsDone = true;
  // The profile is the server's record: without a session there is none to complete, and the
  // answer could not be sent.
  const CStationCfg& s = StationCfg;
  const bool incomplete = s.Name.IsEmpty() || s.Email.IsEmpty() || s.Country.IsEmpty() ||
                          s.City.IsEmpty() || s.State.IsEmpty();
  if (incomplete && IsLoggedIn()) {
    // The command is posted, not sent, so it is handled from the message loop after this method
    // has returned.
    if (HWND main = GetMainWnd()) PostMessage(main, WM_COMMAND, kCmdAskProfile, 0);
  }
}
