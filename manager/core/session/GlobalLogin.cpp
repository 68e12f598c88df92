// The central object's login session: from the first prompt through the directory server's
// server list and the quote side's start to the accepted login and the account requests; the
// end of a session; the log file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/login/EditPasswordDlg.h"
#include "manager/core/login/LoginConnectionsDlg.h"
#include "manager/core/login/LoginDlg.h"
#include "manager/core/login/LoginProgressDlg.h"
#include "manager/core/login/LoginRejectDlg.h"
#include "manager/core/login/NewPasswordDlg.h"
#include "manager/core/login/PasswordDlg.h"
#include "manager/core/login/ServerInfoDlg.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ModalCommonDialog.h"
#include "manager/core/session/ServerPing.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr char kGlobalLoginValuesFile[] = ".\\$OrvValues.ini";
constexpr char kGlobalFile[] = ".\\$OrvGlobal.ini";
constexpr char kGlobalLoginSpecialValues[] = "SpecialValues";
constexpr char kBrand[] = "Marbelon";
constexpr char kLogPath[] = ".\\$OrvLog.txt";

// The built-in super user, kept as settings so that a firm can change or drop it.
constexpr char kSuperUserNameKey[] = "SuperUserName";
constexpr char kSuperUserCodeKey[] = "SuperUserCode";
constexpr char kSuperUserName[] = "VEZSU";
constexpr char kSuperUserCode[] = "MARBELON";
// The code word that opens the connection-file import, a setting for the same reason.
constexpr char kConnectionFileCodeKey[] = "ConnectionFileCode";
constexpr char kConnectionFileCode[] = "vorn";

constexpr UINT kGlobalLoginErrorCaption = 2923;
constexpr UINT kTextStationRefused = 3363;
constexpr UINT kTextNoticeCaption = 3364;
constexpr UINT kTextAskAccounts = 6632;
constexpr UINT kTextSessionEnded = 6637;
constexpr UINT kTextLoginTitle = 6639;
constexpr UINT kTextLoggingIn = 6640;
constexpr UINT kTextServerRefused = 6648;

// LoginFlags of an outgoing login.
constexpr int kLoginAlways = 0x80;
constexpr int kLoginDirectory = 0x20;
constexpr int kLoginEsignal = 0x01;
// Two bits, 0x40 and 0x04. The second one alone is kLoginDemandedPassword, so a password changed
// by the user and one demanded by the server differ in 0x40.
constexpr int kLoginNewPassword = 0x44;
// Flags of a login reply.
constexpr int kReplyServerStop = 0x01;
// The whole LoginFlags of the login that carries a password the server demanded.
constexpr int kLoginDemandedPassword = 0x04;
// The Features2 bit of a server list that offers the connection dialog.
constexpr int kOfferConnectionDialog = 0x800000;
constexpr int kReplyFlag2 = 0x02;
constexpr int kReplyDemo = 0x20;

// The RegionFlags bit of a station that also trades the Brazilian futures.
constexpr int kBrazilFuturesRegion = 0x08;

// General-message actions.
constexpr int kActionSessionEnded = 3;

}  // namespace

// --- Log
// ---------------------------------------------------------------------------------------------

CString CGlobal::MaskedCommandLine() const {
  CString line;
  for (const CString& arg : m_programArgs) {
    if (!line.IsEmpty()) line += ' ';
    // A password on the command line never reaches the log.
    const int at = arg.Find(':');
    // The name runs up to and including the first colon, so a password that contains colons itself
    // is still replaced as a whole. For "-password:a:b" the name is "-password:", and without its
    // dash it matches, as case is ignored.
    const CString name = at < 0 ? arg : arg.Left(at + 1);
    const CString bare = name.Left(1) == "/" || name.Left(1) == "-" ? name.Mid(1) : name;
    if (bare.CompareNoCase("Password:") == 0) {
      line += name + CLoginMsg::kMaskedPassword;
    } else {
      line += arg;
    }
  }
  return line;
}

void CGlobal::OpenLogFile() {
  if (CmdLine.Quasmire) return;
  m_log.SetLabel(CmdLine.Multi ? CmdLine.Label : CString());
  m_log.Open(kLogPath, MaskedCommandLine());
}

void CGlobal::WriteLog(const CString& text) { m_log.Write(text); }

// --- Ends that are not the user's choice
// -------------------------------------------------------------

void CGlobal::EndWithFailure(int status, const CString& why) {
  // The first failure decides the exit status; one that follows while the program is ending is
  // logged but does not replace it.
  if (m_exitStatus == 0) m_exitStatus = status;
  WriteLog(why);
  AddLoginProgress(why, true);
  PostExit(false);
}

// The checks stop at the first fault, which has already posted the exit when false comes back. The
// caller must not start the login then.
bool CGlobal::CheckCommandLine() {
  if (!CmdLine.Unknown.empty()) {
    CString line = CmdLine.Unknown.size() == 1 ? "Unknown switch:" : "Unknown switches:";
    for (const CString& arg : CmdLine.Unknown) line += " " + arg;
    EndWithFailure(kExitBadCommandLine, line + " (switches are written /Name:value)");
    return false;
  }
  if (!CmdLine.PasswordError.IsEmpty()) {
    EndWithFailure(kExitNoPassword, "No password: " + CmdLine.PasswordError);
    return false;
  }
  // With /ServerParams no directory server is asked, so the order server's address can come only
  // from the command line.
  if (CmdLine.ServerParams && CmdLine.ServerIp.IsEmpty()) {
    EndWithFailure(kExitBadCommandLine, "No order server given: /ServerParams needs /Cs:host:port");
    return false;
  }
  return true;
}

// --- Login progress
// ------------------------------------------------------------------------------------

void CGlobal::OpenLoginProgress(const CString& title) {
  if (m_loginInProgress || !m_mainFrame || m_closing) return;
  // The login counts as running even if the dialog cannot be created. AddLoginProgress then still
  // collects the lines in m_loginProgress.
  m_loginInProgress = true;
  m_loginProgress.clear();
  m_loginProgress.push_back(title);
  // The dialog owns itself once its window exists.
  auto dialog = std::make_unique<CLoginProgressDlg>(title);
  // Ownership is given up only when the window exists. After a failed Create the unique_ptr
  // deletes the dialog and the member is left as it was.
  if (dialog->Create(GetMainOwner())) m_loginProgressDlg = dialog.release();
}

void CGlobal::AddLoginProgress(const CString& text, bool bold) {
  // Text that comes outside a login is dropped, so callers such as the feed accepts need not check
  // the state themselves.
  if (!m_loginInProgress) return;
  m_loginProgress.push_back(text);
  if (m_loginProgressDlg) m_loginProgressDlg->AddLine(text, bold);
}

void CGlobal::CloseLoginProgress() {
  m_loginInProgress = false;
  // The member is cleared before the window is destroyed. If the destruction reports to
  // OnLoginProgressGone, the dialog no longer matches there, and closing it from code cannot be
  // taken for the user's cancel.
  if (CLoginProgressDlg* dialog = std::exchange(m_loginProgressDlg, nullptr)) {
    dialog->DestroyWindow();
  }
}

bool CGlobal::IsStrictPasswordRule() const {
  return (StationCfg.Features2 & CEditPasswordDlg::kStrictRuleFeature) != 0;
}

void CGlobal::OnLoginProgressGone(CLoginProgressDlg* dialog, bool cancelled) {
  // Only the current dialog counts. The null test is needed as well, because a null argument would
  // equal an empty member and reset the login state.
  if (!dialog || dialog != m_loginProgressDlg) return;
  m_loginProgressDlg = nullptr;
  m_loginInProgress = false;
  if (cancelled) PostExit(false);
}

// --- The login
// -----------------------------------------------------------------------------------------

CString CGlobal::GetVersionText(bool threeParts) const {
  CString text;
  if (threeParts) {
    text.Format("%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
  } else {
    text.Format("%d.%d", kVersionMajor, kVersionMinor);
  }
  return text;
}

int CGlobal::GetVersionNumber() const { return VersionTextToNumber(GetVersionText(true)); }

OrvTime CGlobal::GetServerTime() const {
  // OnLoginAccepted sets the server offset from the time in the reply, so a local clock that is
  // wrong does not shift this time. The time zone is added separately.
  return GetClock().Now() + m_serverTimeOffset + m_timeZoneOffset;
}

void CGlobal::StartLoginProcess() {
  WriteLog("--- StartLoginProcess ---");
  // The two ways into a session: /ServerParams names the order server and skips the directory
  // stage; otherwise a directory server is asked first and OnServerListReceived carries on from
  // its answer.
  if (CmdLine.ServerParams) {
    m_directoryMode = false;
    Settings.OrderServerHost = CmdLine.ServerIp;
    Settings.OrderServerPort = static_cast<unsigned>(CmdLine.ServerPort);
  } else {
    m_directoryMode = true;
    Settings.ConnectAttempts = 0;
    // If there is no list to load or no server left to try, the process ends here without a
    // prompt.
    if (!Settings.LoadServerList() || !Settings.NextOrderServer()) return;
  }
  PromptLoginAndConnect(false);
}

void CGlobal::CheckSuperUser() {
  const CString name =
      CSettingsSection(kGlobalFile, "General").Text(kSuperUserNameKey, kSuperUserName);
  const CString code =
      CSettingsSection(kGlobalFile, "General").Text(kSuperUserCodeKey, kSuperUserCode);
  if (!name.IsEmpty() && !code.IsEmpty() && GetUserId() == name &&
      m_storedPassword.Reveal().CompareNoCase(code) == 0) {
    m_superUser = true;
  }
}

void CGlobal::PromptLoginAndConnect(bool forceDialog) {
  // A stored password is used without asking unless the dialog is forced, as it is after a
  // refusal. The command-line password is likewise taken only when not forced, so a refused one is
  // not sent again and again.
  if (forceDialog || m_storedPassword.IsEmpty()) {
    if (!forceDialog && !GetUserId().IsEmpty() && !CmdLine.Password.IsEmpty()) {
      m_storedPassword = CmdLine.Password;
    } else if (m_unattended) {
      // Nobody can answer a dialog in an unattended run, so a missing user or password ends the
      // program with its own exit status.
      EndWithFailure(kExitNoPassword,
                     GetUserId().IsEmpty()
                         ? CString("No user given: name it with /Pid:")
                         : "No password given for " + GetUserId() +
                               ": set ORV_PASSWORD or ORV_PASSWORD_FILE (or /Password:)");
      return;
    } else {
      CLoginDlg dialog(GetMainOwner());
      dialog.m_userName = GetUserId();
      dialog.m_replaceLogin = m_replaceLogin ? 1 : 0;
      if (DoModal(&dialog, true) != IDOK) {
        PostExit(!m_localClients.empty() && !m_frames.empty());
        return;
      }
      // Quote connections identified another user: none of them is kept.
      if (dialog.m_userName != CmdLine.Pid) FlushMsgQueue();
      CmdLine.Pid = dialog.m_userName;
      CString line;
      line.Format("PID:%s", CmdLine.Pid.GetString());
      WriteLog(line);
      // The first user named stays the origin; a later login under another name changes Pid only.
      if (CmdLine.OriginPid.IsEmpty()) CmdLine.OriginPid = CmdLine.Pid;
      m_replaceLogin = dialog.m_replaceLogin != 0;
      m_storedPassword = dialog.m_password;
    }
  }
  if (!m_loginInProgress) OpenLoginProgress(LoadResText(kTextLoginTitle));
  AddLoginProgress(LoadResText(kTextLoggingIn));
  CheckSuperUser();
  if (m_esignalMode) {
    // SendLogin copies the provider into the message, so it must be set before either kind of
    // connection is started below.
    m_quoteProvider = 'E';
    CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues).Remove("SolidState");
    CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues)
        .SetText("QuoteProvider", "E");
  }
  if (!m_directoryMode) {
    StartQuoteConnections();
  } else {
    // The former session is closed before the directory server is called; its logout has to go out
    // while the old connection still exists.
    CloseMainConnection(LogoutReason::NewLogin, -1, false, CString());
    ConnectDataSocket(false);
  }
}

void CGlobal::SetChosenServer(const CString& section, const CString& key, const CString& host,
                              int port) {
  // Order servers share the single entry "CS", whatever key is given, while quote servers are kept
  // by region. LookupServerAddress builds its key in the same way, so the two must be changed
  // together. A second choice replaces the first.
  m_chosenServers[section == "CS" ? CString("CS") : key] = {host, port};
}

void CGlobal::SetAvoidedQuoteServer(const CString& host, int port) {
  m_avoidedHost = host;
  m_avoidedPort = port;
}

void CGlobal::SetServerListForTest(std::unique_ptr<CLoginMsg> list) {
  m_serverList = std::move(list);
}

bool CGlobal::LookupServerAddress(const CString& section, const CString& key, CString& host,
                                  int& port) {
  CString skipHost;
  int skipPort = 0;
  if (section == "CS" || section == "QCS") {
    auto chosen = m_chosenServers.find(section == "CS" ? CString("CS") : key);
    // A server the user chose wins over the ping times, and even over the refused or avoided
    // address, which is considered only in the automatic choice below.
    if (chosen != m_chosenServers.end() && !chosen->second.first.IsEmpty()) {
      host = chosen->second.first;
      port = chosen->second.second;
      return true;
    }
    skipHost = section == "CS" ? m_refusedHost : m_avoidedHost;
    skipPort = section == "CS" ? m_refusedPort : m_avoidedPort;
  }
  const std::vector<const CLoginServerItem*> candidates =
      ServerCandidates(section, key, skipHost, skipPort);
  // False also results when the only server of a region is the one being skipped. The host and
  // port arguments are then left unchanged.
  if (candidates.empty()) return false;
  // The generator is static, so it is seeded once per run and later picks continue its sequence.
  static std::mt19937 random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // A random pick among servers of nearly equal speed spreads the stations, where always taking
  // the fastest would send neighbours to the same one.
  const CLoginServerItem* pick = candidates[random() % candidates.size()];
  host = pick->Ip;
  port = pick->Port;
  return true;
}

// The result points into m_serverList and owns nothing, so it must not be kept once a new list has
// been stored.
std::vector<const CLoginServerItem*> CGlobal::ServerCandidates(const CString& section,
                                                               const CString& key,
                                                               const CString& skipHost,
                                                               int skipPort) const {
  std::vector<const CLoginServerItem*> candidates;
  if (!m_serverList) return candidates;
  // A server is skipped only if host and port both match, so another port on the same host stays
  // eligible. A negative ping time rules a server out.
  auto eligible = [&](const CLoginServerItem& item) {
    return item.ServerType == section && item.Region == key &&
           !(item.Ip == skipHost && item.Port == skipPort) && item.PingTime >= 0;
  };
  // Two passes are needed, because the limit is known only after the fastest has been found. With
  // pings of 12, 15, 17 and 18 the limit is 17, so the first three remain.
  int fastest = 99999;
  for (const auto& item : m_serverList->LoginServers) {
    if (eligible(*item) && item->PingTime < fastest) fastest = item->PingTime;
  }
  for (const auto& item : m_serverList->LoginServers) {
    if (eligible(*item) && item->PingTime <= fastest + 5) candidates.push_back(item.get());
  }
  return candidates;
}

int CGlobal::MakeLoginFlags(bool directory, bool esignal, bool newPassword) {
  // For example, a directory login gives 0x80 | 0x20 = 0xA0, an order server login with a new
  // password 0x80 | 0x44 = 0xC4.
  return kLoginAlways | (directory ? kLoginDirectory : 0) | (esignal ? kLoginEsignal : 0) |
         (newPassword ? kLoginNewPassword : 0);
}

// Serves the first login as well as a password change. A new password replaces the stored one in
// this message only and sets the matching flag; m_storedPassword itself changes when the server
// has agreed.
void CGlobal::SendLogin(CDataSocket* connection, const CString& newPassword) {
  if (!connection) return;
  CLoginMsg login;
  login.Pid = GetUserId();
  login.Password = newPassword.IsEmpty() ? m_storedPassword.Reveal() : newPassword;
  login.ProcessType = ProcessTypes::Rudorar;
  login.LocalHostName = connection->GetHostName();
  login.LocalIp = connection->GetLocalIp();
  login.LocalPort = connection->GetLocalPort();
  login.QuoteProvider = m_quoteProvider;
  login.Version = GetVersionNumber();
  login.SuperUser = false;
  for (const auto& entry : Settings.SocketInfoList) {
    if (entry->Address.IsEmpty()) continue;
    // The entries are joined as "region(address:port), region(address:port)". Connections without
    // an address are passed over, so the separator depends on the text so far and not on the loop
    // position.
    if (!login.QcsIp.IsEmpty()) login.QcsIp += ", ";
    login.QcsIp.AppendFormat("%s(%s:%d)", entry->Region.GetString(), entry->Address.GetString(),
                             entry->Port);
  }
  login.ReplaceLogin = m_replaceLogin;
  login.LoginFlags = MakeLoginFlags(m_directoryMode, m_esignalMode, !newPassword.IsEmpty());
  login.Brand = CString(kBrand) + "_" + m_languageCode;
  connection->SetSourceInfo(&login);
  connection->Send(&login, false);
  // The message holds a plain copy of the password; its characters are overwritten before the
  // string gives up its memory.
  login.Password.Str().assign(login.Password.Str().size(), '\0');
}

void CGlobal::CloseMainConnection(int reason, int msgReason, bool tellUser, const CString& text) {
  // EndSungardWait reads this flag to decide whether the startup can be finished, so it must not
  // stay set from the session that is ending.
  m_cacheReady = false;
  if (m_mainConnection) {
    CLogoutMsg logout;
    logout.LogoutReason = reason;
    logout.Station = GetUserId();
    // A msgReason below 0 means that there is none to give, which is why callers pass -1.
    if (msgReason >= 0) logout.SetReason(static_cast<MsgReasons>(msgReason));
    // The logout must be sent before the reset, which destroys the connection that carries it.
    SendToServer(&logout);
    m_mainConnection.reset();
  }
  m_loggedIn = false;
  m_sessionState = 0;
  // Local programs are told even if there was no main connection, since they depend on the session
  // and not on this socket.
  SendGeneralMsgToLocal(kActionSessionEnded, nullptr);
  RunIdleOnce();
  // While a login is already running, its progress dialog stays as it is and the windows are left
  // alone.
  if (tellUser && !m_loginInProgress) {
    FrameHub.CloseModelessDialogs();
    FrameHub.CloseMaintenanceWindows();
    // Swipe orders work against the books of a session that is gone.
    Cache.CancelAllSwipeOrders(nullptr, nullptr, false);
    CString title = text + " " + LoadResText(kTextSessionEnded);
    // When text is empty the title would begin with a blank, hence the Trim. The dialog opened
    // here also marks a login as running, so PromptLoginAndConnect adds its lines to it and opens
    // no second one.
    OpenLoginProgress(title.Trim());
  }
}

void CGlobal::OnMainConnectionIdentified() {
  if (m_mainConnection) m_mainConnection->SetState(LinkStates::Ok);
}

void CGlobal::OnLoginRefused(const CLoginMsg& reply) {
  // A refusal by a directory server leads to a retry without any dialog; the handling below
  // concerns order servers only.
  if (m_directoryMode) {
    RetryDataSocket();
    return;
  }
  // The address is copied now because CloseMainConnection destroys the connection, and it is
  // needed afterwards to remember the server.
  const CString host = m_mainConnection ? m_mainConnection->GetPeerIp() : CString();
  const int port = m_mainConnection ? m_mainConnection->GetPeerPort() : 0;
  // Here the server turns the station away, not the password. Unless the reason is also critical,
  // the server is only remembered, so that LookupServerAddress leaves it out, and the user is not
  // asked. The reconnect timer is not stopped on this path.
  if (reply.IsRejectReason(MsgRejectReasons::AccessDenied)) {
    const CString line = reply.Text1.IsEmpty() ? LoadResText(kTextServerRefused) : reply.Text1;
    AddLoginProgress(line);
    CString logLine;
    logLine.Format("%s(%s:%d)", line.GetString(), host.GetString(), port);
    WriteLog(logLine);
    if (reply.IsRejectReason(MsgRejectReasons::Critical)) {
      ShowError(reply.Text1, LoadResText(kGlobalLoginErrorCaption));
      EndWithFailure(kExitLoginRefused, "Login refused: " + line);
      return;
    }
    m_refusedHost = host;
    m_refusedPort = port;
    CloseMainConnection(LogoutReason::Refused, -1, false, CString());
    return;
  }
  // The timer must not start a new connection while the dialog is open and waiting for the user.
  StopTimer(kReconnectTimer);
  const CString refused = "Login refused: " + CLoginRejectDlg::RefusalText(reply);
  if (m_unattended) {
    EndWithFailure(kExitLoginRefused, refused);
    return;
  }
  WriteLog(refused);
  CLoginRejectDlg dialog(&reply, GetMainOwner());
  if (DoModal(&dialog, true) != IDOK) {
    PostExit(!m_localClients.empty() && !m_frames.empty());
    return;
  }
  // For a duplicate login the logout also carries LoginInProgress as its reason; other refusals
  // pass -1 and give none.
  const bool dupe = reply.IsRejectReason(MsgRejectReasons::DupeLogin);
  CloseMainConnection(LogoutReason::LoginAgain, dupe ? MsgReasons::LoginInProgress : -1, false,
                      CString());
  // The dialog is forced because the stored password has just been refused and would otherwise be
  // used again without a question.
  PromptLoginAndConnect(true);
}

void CGlobal::OnNewPasswordDemanded(CLoginMsg& reply) {
  StopTimer(kReconnectTimer);
  const CString demand = "The server asks for a new password: " + reply.Text1;
  if (m_unattended) {
    EndWithFailure(kExitLoginRefused, demand);
    return;
  }
  WriteLog(demand);
  CNewPasswordDlg dialog(&reply, GetMainOwner());
  if (DoModal(&dialog, true) != IDOK) {
    PostExit(!m_localClients.empty() && !m_frames.empty());
    return;
  }
  CLoginMsg login;
  // The answer starts as a copy of the server's message; password and both flag fields are then
  // replaced, so no flag of the reply is sent back.
  CopyLoginMsg(&login, &reply);
  login.Password = dialog.GetNewPassword().Reveal();
  login.LoginFlags = kLoginDemandedPassword;
  login.Flags = 0;
  // Every later login of the session (a reconnect) must use the password the server now has.
  m_storedPassword = dialog.GetNewPassword();
  if (m_mainConnection) {
    m_mainConnection->SetSourceInfo(&login);
    SendToServer(&login);
  }
  login.Password.Str().assign(login.Password.Str().size(), '\0');
  // The timer was stopped while the user was typing and is started again now that an answer is
  // awaited.
  RestartTimer(kReconnectTimer, 6000);
}

void CGlobal::ChangePassword() {
  if (!m_mainConnection) return;
  CEditPasswordDlg dialog(GetMainOwner());
  if (DoModal(&dialog, true) != IDOK) return;
  // The change goes out as a login on the running connection. The session keeps its old stored
  // password until OnPasswordChangeReply reports success, so a refused change does not spoil a
  // later reconnect.
  SendLogin(m_mainConnection.get(), dialog.GetNewPassword().Reveal());
}

void CGlobal::ShowServerInfo() {
  CServerInfoDlg dialog(GetMainOwner());
  dialog.m_user = CmdLine.Pid;
  dialog.m_orderServer =
      CServerInfoDlg::FormatOrderServer(Settings.OrderServerHost, Settings.OrderServerPort);
  dialog.m_serverLines = CServerInfoDlg::QuoteServerLines(Settings.SocketInfoList);
  DoModal(&dialog, true);
}

// An empty string comes back when either dialog is cancelled or the code word does not match;
// otherwise the result is that of CopyConnectionFile.
CString CGlobal::ImportConnectionFile() {
  CPasswordDlg prompt(GetMainOwner());
  if (DoModal(&prompt, true) != IDOK) return {};
  const CString code =
      CSettingsSection(kGlobalFile, "General").Text(kConnectionFileCodeKey, kConnectionFileCode);
  // A setting that is present but empty turns the import off, as no input is accepted then. The
  // comparison respects case.
  if (code.IsEmpty() || prompt.GetText().Reveal() != code) return {};
  CString extension = LoadResText(kTextFileExtension);
  // The file dialog expects its default extension without the dot, so ".abc" is passed as "abc".
  if (extension.Left(1) == ".") extension = extension.Mid(1);
  const CString filter = LoadResText(kTextConnectionFileFilter);
  CFileDialog open(TRUE, extension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter,
                   GetMainOwner());
  if (DoModalCommon(*this, open) != IDOK) return {};
  return CopyConnectionFile(open.GetPathName());
}

void CGlobal::OnPasswordChangeReply(const CLoginMsg& reply) {
  if (reply.IsReject() || (reply.Flags & 0x10) != 0) {
    // The text is copied, and the lambda holds its own copy, so the box does not depend on the
    // reply still existing when it is shown. After the box the user is asked for a password again.
    const CString refusal = reply.Text1;
    m_serverModals.Run(
        [this, refusal] {
          XMessageBox(GetMainWnd(), refusal, GetAppTitle(), MB_OK | MB_ICONWARNING, nullptr);
          ChangePassword();
        },
        GetAppTitle() + ": " + refusal);
    return;
  }
  // Only an accepted change reaches this line; from here on a reconnect uses the new password.
  m_storedPassword.Set(reply.Password);
  ShowServerMessage("Password changed successfully.", GetAppTitle(), MB_OK | MB_ICONINFORMATION);
}

void CGlobal::OnServerListReceived(const CLoginMsg& reply) {
  CString line;
  line.Format("Server List Received(%s:%d)",
              m_mainConnection ? m_mainConnection->GetPeerIp().GetString() : "",
              m_mainConnection ? m_mainConnection->GetPeerPort() : 0);
  WriteLog(line);
  // The directory stage is over. The next login is built without the directory flag, and a refusal
  // is treated as one from an order server.
  m_directoryMode = false;
  StationCfg.SetFromServerList(reply);
  // Ladders follow the station's choice between a price ladder and depth lists.
  ReopenDomeWindows();
  // Only the server entries are copied, each into an object of its own. The reply is constant and
  // belongs to the caller, while the ping times have to be written into a list that stays.
  auto copy = std::make_unique<CLoginMsg>();
  for (const auto& item : reply.LoginServers) {
    copy->LoginServers.push_back(std::make_unique<CLoginServerItem>(*item));
  }
  // The times are measured before the list is stored, because ServerCandidates ranks the servers
  // by them.
  MeasureServerPingTimes(*copy, [this](const CString& text) { WriteLog(text); });
  m_serverList = std::move(copy);
  // The connection dialog needs both the local wish and the server's feature bit. The wish is
  // cleared either way, so a reconnect does not bring the dialog up again by itself.
  const bool offer = m_offerConnectionDialog && (reply.Features2 & kOfferConnectionDialog) != 0;
  m_offerConnectionDialog = false;
  if (offer && !ChooseServers()) return;
  StartQuoteConnections();
}

bool CGlobal::ChooseServers() {
  CLoginConnectionsDlg dialog(m_serverList.get(), GetMainOwner());
  if (DoModal(&dialog, true) != IDOK) {
    PostExit(false);
    return false;
  }
  for (int i = 0; i < CLoginConnectionsDlg::kListCount; ++i) {
    char host[512] = {};
    int port = 0;
    // Both parts must be read: "host1:7001" gives a host and a port, while an entry without a port
    // is passed over and left to the automatic choice. The width of 511 leaves room for the
    // closing zero in the 512-byte buffer.
    if (std::sscanf(dialog.GetResult(i).GetString(), "%511[^:]:%d", host, &port) != 2) continue;
    const char* region = CLoginConnectionsDlg::kLists[i].region;
    // A list without a region is the one for the order server; the others choose the quote server
    // of their region.
    SetChosenServer(region ? "QCS" : "CS", region ? region : "", host, port);
  }
  return true;
}

void CGlobal::OnLoginAccepted(const CLoginMsg& reply) {
  // Stations of type 'T' are turned away here although the server accepted them, before any
  // session state is set.
  if (reply.StationType == 'T') {
    ShowError(LoadResText(kTextStationRefused), LoadResText(kGlobalLoginErrorCaption));
    EndWithFailure(kExitLoginRefused, LoadResText(kTextStationRefused));
    return;
  }
  if (!reply.Text.IsEmpty()) {
    ShowServerMessage(reply.Text, LoadResText(kTextNoticeCaption), MB_OK | MB_ICONWARNING);
  }
  // A time that cannot be read gives 0, and the former offset is kept instead of one that would be
  // wildly wrong.
  if (const OrvTime server = TextToDateTime(reply.Time); server != 0) {
    m_serverTimeOffset = server - GetClock().Now();
  }
  m_allowAcctMaint = reply.AllowAcctMaint;
  m_stationType = reply.StationType;
  // The first eight characters of the reply's time serve as the date.
  m_serverDate = reply.Time.Left(8);
  m_settlementDate = reply.SettlementDate;
  m_priorTradingDate = reply.PriorTradingDate;
  m_serverStop = (reply.Flags & kReplyServerStop) != 0;
  m_replyFlag2 = (reply.Flags & kReplyFlag2) != 0;
  m_demo = (reply.Flags & kReplyDemo) != 0;
  CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues)
      .SetMark("ServerStop", m_serverStop);
  ShowSessionTitle();
  CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues)
      .SetMark("IniDataXch", reply.IniDataXch);
  CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues)
      .SetText("PriorDate", m_priorTradingDate);
  CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues).Remove("StationType");
  CSettingsSection(kGlobalLoginValuesFile, kGlobalLoginSpecialValues).Remove("Chart");
  std::remove(LocalFilePath(".\\$PexPos.ini"));
  // The session is marked as running before the main window is reported and the idle work runs, so
  // that both already find it logged in.
  m_sessionState = 1;
  m_loggedIn = true;
  WriteLog("Logged in to VEZ");
  AddLoginProgress("Logged in to VEZ", true);
  ReportWindowOpened(WindowKind::kMainWindow);
  RunIdleOnce();
}

// --- Requests after the login
// -----------------------------------------------------------------------

namespace {

template <class Request>
void SendStationRequest(CGlobal& global, Request& request) {
  // Without a main connection the request is dropped silently; callers that clear cached data
  // first have to check for the connection themselves. The source information must be filled in
  // before sending.
  CDataSocket* main = global.GetMainConnection();
  if (!main) return;
  main->SetSourceInfo(&request);
  global.SendToServer(&request);
}

}  // namespace

void CGlobal::RequestAccounts(const CString& lastAcct) {
  CAcctRqstMsg request;
  request.Station = GetUserId();
  request.LastAcct = lastAcct;
  request.Flags |= CAcctRqstMsg::kFlagPage;
  // An empty lastAcct asks for the first page and starts the list anew. Later pages name the last
  // account received and must not reset the completion flag or repeat the progress line.
  if (lastAcct.IsEmpty()) {
    AddLoginProgress(LoadResText(kTextAskAccounts));
    Cache.AcctListComplete = false;
  }
  SendStationRequest(*this, request);
}

void CGlobal::RequestAccountsEnd() {
  if (Cache.PositionRqstTypeB) {
    // The server closes the list itself; its final answer completes it.
    CAcctRqstMsg request;
    request.Station = GetUserId();
    request.Flags |= CAcctRqstMsg::kFlagClosing;
    SendStationRequest(*this, request);
    return;
  }
  // No closing request is sent in this mode, so the account list is taken as complete right away.
  FrameHub.NotifyMainAccountsLoaded();
}

namespace {

// The messages a station registers for per kind of account.
constexpr MsgTypes kEquityAcctTypes[] = {MsgTypes::PositionMsg,
                                         MsgTypes::LogMsg,
                                         MsgTypes::OrderIdMsg,
                                         MsgTypes::GeneralEventMsg,
                                         MsgTypes::RiskUpdateMsg,
                                         MsgTypes::OrderUpdateMsg,
                                         MsgTypes::TradeUpdateMsg,
                                         MsgTypes::OptionsOrderUpdateMsg,
                                         MsgTypes::OptionsTradeUpdateMsg,
                                         MsgTypes::BulletOrderUpdateMsg};
// The first five types are the same in all three lists; only the order and trade updates differ by
// kind of account.
constexpr MsgTypes kFuturesAcctTypes[] = {
    MsgTypes::PositionMsg,          MsgTypes::LogMsg,        MsgTypes::OrderIdMsg,
    MsgTypes::GeneralEventMsg,      MsgTypes::RiskUpdateMsg, MsgTypes::FuturesOrderUpdateMsg,
    MsgTypes::FuturesTradeUpdateMsg};
constexpr MsgTypes kForexAcctTypes[] = {MsgTypes::PositionMsg,        MsgTypes::LogMsg,
                                        MsgTypes::OrderIdMsg,         MsgTypes::GeneralEventMsg,
                                        MsgTypes::RiskUpdateMsg,      MsgTypes::ForexOrderUpdateMsg,
                                        MsgTypes::ForexTradeUpdateMsg};
// An account that stands for a group of accounts; its positions come as "<group>-B".
constexpr int kAcctGroupFlag = 0x8000;

// The array is taken by reference so that its length is deduced, and a list can grow without a
// count to be kept in step.
template <std::size_t N>
void AddTypes(CRegisterMsg& msg, const MsgTypes (&types)[N]) {
  for (MsgTypes type : types) msg.AddMsgType(type);
}

}  // namespace

// Passing false builds the same three lists but marks them as a withdrawal. The accounts are read
// from the cache at that moment, so they must still be there when registrations are taken back.
void CGlobal::RegisterAccountMsgs(bool reg) {
  if (!m_mainConnection) return;
  CRegisterMsg equity;
  CRegisterMsg futures;
  CRegisterMsg forex;
  for (CRegisterMsg* msg : {&equity, &futures, &forex}) msg->Registering = reg;
  AddTypes(equity, kEquityAcctTypes);
  AddTypes(futures, kFuturesAcctTypes);
  AddTypes(forex, kForexAcctTypes);
  std::vector<CString> groups;
  for (const auto& [name, acct] : Cache.GetAccounts()) {
    if (!acct || acct->Acct.IsEmpty()) continue;
    // Only 'F' and 'X' have lists of their own; every other instrument code is handled as equity.
    CRegisterMsg& list = acct->Instrument == 'F'   ? futures
                         : acct->Instrument == 'X' ? forex
                                                   : equity;
    list.AddObject(acct->Acct, false);
    // Several accounts can name the same group, so each is kept once. A group "G1" is registered
    // further down as "G1-B", for positions only.
    if ((acct->Flags & kAcctGroupFlag) != 0 && !acct->GroupId.IsEmpty() &&
        std::find(groups.begin(), groups.end(), acct->GroupId) == groups.end()) {
      groups.push_back(acct->GroupId);
    }
  }
  for (CRegisterMsg* msg : {&equity, &futures, &forex}) FrameHub.SendRegistration(msg, nullptr);
  // The equity message has been sent and is used again, so its accounts and types must go first or
  // they would be registered with the station's own messages.
  equity.Clear();
  equity.AddObject(GetUserId(), true);
  equity.AddMsgType(MsgTypes::StationConfigMsg);
  equity.AddMsgType(MsgTypes::BasketUpdateMsg);
  FrameHub.SendRegistration(&equity, nullptr);
  if (groups.empty()) return;
  equity.Clear();
  equity.AddMsgType(MsgTypes::PositionMsg);
  for (const CString& group : groups) equity.AddObject(group + "-B", false);
  FrameHub.SendRegistration(&equity, nullptr);
}

void CGlobal::RequestPropDestList() {
  CPropDestListRqstMsg request;
  request.Station = GetUserId();
  SendStationRequest(*this, request);
}

void CGlobal::RequestFuturesSymbolLists() {
  Cache.ClearFuturesSymbols();
  Cache.GetFuturesSymbols().clear();
  // Both counters start at 0 for each round, since OnFuturesSymbolListAnswered compares them to
  // see whether the round is complete.
  m_futuresListsAsked = 0;
  m_futuresListsAnswered = 0;
  if (IsDomeAllowed() && !m_esignalMode) {
    const int requester = FrameHub.MainWireId();
    CFuturesSymListRqstMsg request;
    // Only requests that were really sent are counted; waiting for one that failed would hold up
    // the end of the round.
    if (SendToQuoteServer(&request, request.Object, requester, true)) ++m_futuresListsAsked;
    if ((StationCfg.RegionFlags & kBrazilFuturesRegion) != 0) {
      CFuturesSymListRqstMsg brazil;
      brazil.Object = "-BMFBFL1.BR-";
      if (SendToQuoteServer(&brazil, brazil.Object, requester, true)) ++m_futuresListsAsked;
    }
  }
  if (m_futuresListsAsked > 0) {
    RestartTimer(kFuturesTimer, 4000);
  } else {
    // With no request on its way no answer will come, so the step is finished at once instead of
    // waiting for one.
    FrameHub.FinishFuturesSymbolLists();
  }
}

void CGlobal::OnFuturesSymbolListAnswered() {
  // With two lists asked for, the first answer makes 1 < 2 and returns, and the second one
  // finishes the round.
  if (++m_futuresListsAnswered < m_futuresListsAsked) return;
  FrameHub.FinishFuturesSymbolLists();
}

void CGlobal::RequestRiskList() {
  // The old items are dropped only if the request can be sent; without a connection they would be
  // lost with nothing to replace them. RequestMarginTiers follows the same rule.
  if (m_mainConnection) ForgetRiskItems();
  CRiskListRqstMsg request;
  request.Station = GetUserId();
  SendStationRequest(*this, request);
}

void CGlobal::RequestMarginTiers() {
  if (m_mainConnection) ForgetMarginTiers();
  CMarginTierRqstMsg request;
  request.Station = GetUserId();
  SendStationRequest(*this, request);
}

void CGlobal::RequestInterestRates() {
  CInterestRateRqstMsg request;
  // This request is addressed by a fixed object name, where the neighbouring ones name the
  // station.
  request.Object = "-INTEREST-RATE-";
  SendStationRequest(*this, request);
}

void CGlobal::RequestCommissionList() {
  CCommListRqstMsg request;
  request.Station = GetUserId();
  SendStationRequest(*this, request);
}
