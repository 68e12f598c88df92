// The login session end to end against the loopback test servers, on the manual clock.

#include <arpa/inet.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/login/LoginDlg.h"
#include "manager/core/login/LoginRejectDlg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/ChildProcess.h"
#include "platform/ui/core/WinDefs.h"
#include "socketlib/DataSocket.h"
#include "socketlib/tests/SocketTestSupport.h"

namespace {

// Where each part appears in the log (-1: nowhere).
int LogIndex(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

void WriteServerListFile(const std::string& line) {
  // A data file: UTF-16LE with its byte-order mark, CR LF.
  std::ofstream out("$OrvScsd.dat", std::ios::binary);
  out << "\xFF\xFE";
  for (char c : line + "\r\n") out << c << '\0';
}

class LoginOverPort : public SessionTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(LoginOverPort, LogsInAfterTheQuoteSideOverTlsExactlyOnASecurePort) {
  const bool tls = GetParam();
  UseQuoteServer();
  COrderServer& server = UseOrderServer(tls);
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  EXPECT_EQ(m_global->GetMainConnection()->IsSsl(), tls);
  EXPECT_EQ(server.GetLoggedInCount(), 1);
  EXPECT_EQ(server.GetLastLoginFlags(), 0x80);
  EXPECT_EQ(m_global->GetSessionState(), 1);
  EXPECT_TRUE(m_global->AreQuoteConnectionsUp());
  // The accepted login tells the connection the station's address as the server saw it.
  CString host, ip;
  int port = 0;
  ASSERT_TRUE(m_global->GetMainConnection()->GetServerSeenAddress(host, ip, port));
  EXPECT_EQ(ip, "127.0.0.1");
  EXPECT_EQ(port, m_global->GetMainConnection()->GetLocalPort());
  // The station configuration asks for the accounts; their end finishes the start-up.
  ASSERT_TRUE(WaitFor([&] { return !m_global->IsLoginInProgress(); }));

  const std::vector<std::string> log = LogLines();
  const int quote = LogIndex(log, "ConnectQuoteSocket(127.0.0.1:");
  const int registered = LogIndex(log, "RegisterMsg(127.0.0.1:");
  const int order = LogIndex(log, "ConnectDataSocket(127.0.0.1:");
  const int connected = LogIndex(log, "] CS connected(127.0.0.1:");
  const int loggedIn = LogIndex(log, "Logged in to VEZ");
  ASSERT_GE(quote, 0);
  EXPECT_LT(quote, registered);
  EXPECT_LT(registered, order) << "direct mode connects the order server once the quotes are up";
  EXPECT_LT(order, connected);
  EXPECT_LT(connected, loggedIn);
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, LoginOverPort, ::testing::Bool());

TEST_F(SessionTest, WithoutQuoteServersTheOrderServerWaitsForTheQuoteStartTick) {
  UseOrderServer();
  GiveCredentials();
  StartSession();
  m_loop->PumpPending();
  EXPECT_TRUE(m_global->AreQuoteConnectionsUp()) << "no entries: nothing to wait for";
  EXPECT_EQ(m_global->GetMainConnection(), nullptr);
  EXPECT_TRUE(LogHas("No quote server given (/Qcs:host:port): no quotes this session"));
  Advance(9999);
  EXPECT_EQ(m_global->GetMainConnection(), nullptr);
  Advance(1);
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
}

// The station cannot open the connection point of its companion programs: it says so and
// starts nothing else, neither the hot keys nor the login nor the timers.
TEST_F(SessionTest, WithoutItsListenSocketTheStationSaysWhyAndStartsNothingElse) {
  CQuoteServer& quotes = UseQuoteServer();
  UseOrderServer();
  GiveCredentials();
  const HWND main = MainFrame().GetSafeHwnd();
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(3332));
  {
    // Every descriptor up to the lowest free one is taken, so no socket can be made now.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    StartSession();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  }
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_EQ(m_dialogs.Boxes()[0].caption, LoadResText(2923));
  EXPECT_EQ(m_global->GetListenPort(), 0u);
  EXPECT_EQ(m_global->GetHotKeyAccelerators(), nullptr);
  EXPECT_FALSE(m_global->IsLoginInProgress());
  EXPECT_FALSE(CMsgLoop::HasTimer(main, CGlobal::kFastTimer));
  Advance(11000);
  EXPECT_EQ(quotes.GetClientCount(), 0);
  EXPECT_EQ(m_global->GetMainConnection(), nullptr);
}

TEST_F(SessionTest, ADirectoryServersListLeadsToTheQuoteServersAndThenTheOrderServer) {
  CQuoteServer& quotes = UseQuoteServer();
  COrderServer& order = UseOrderServer();
  COrderServer directory(*m_loop, m_serverTls.get(), kUser, kPassword);
  ASSERT_TRUE(directory.Listen(0));
  CLoginServerItem cs;
  cs.ServerType = "CS";
  cs.Ip = "127.0.0.1";
  cs.Port = static_cast<int>(order.GetPort());
  CLoginServerItem qcs;
  qcs.ServerType = "QCS";
  qcs.Region = "NA";
  qcs.Ip = "127.0.0.1";
  qcs.Port = static_cast<int>(quotes.GetPort());
  directory.SetServerList({cs, qcs});
  m_global->CmdLine = CQxCmdLineInfo();
  GiveCredentials();
  WriteServerListFile("127.0.0.1," + std::to_string(directory.GetPort()));

  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  EXPECT_EQ(directory.GetLastLoginFlags(), 0xA0) << "the directory's login says so";
  EXPECT_EQ(directory.GetLastLogoutReason(), LogoutReason::QuoteSideReady);
  EXPECT_EQ(order.GetLastLoginFlags(), 0x80);
  EXPECT_FALSE(m_global->IsDirectoryMode());
  EXPECT_TRUE(m_global->GetMainConnection()->IsSsl());
  ASSERT_NE(m_global->GetReceivedServerList(), nullptr);
  for (const auto& server : m_global->GetReceivedServerList()->LoginServers) {
    EXPECT_GE(server->PingTime, 0) << server->ServerType << " answered on its port";
  }
  ASSERT_EQ(m_global->Settings.SocketInfoList.size(), 1u);
  EXPECT_EQ(m_global->Settings.SocketInfoList.front()->Region, "NA");
  EXPECT_TRUE(LogHas("SCSD connected(127.0.0.1:"));
  EXPECT_TRUE(LogHas("Server List Received(127.0.0.1:"));
  EXPECT_TRUE(LogHas("RTT:QCS,NA,127.0.0.1:"));
}

TEST_F(SessionTest, ARefusedLoginShowsTheServersTextAndLoggingInAgainEndsTheOldSession) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials("guess");
  // The user agrees to log in again, then gives up at the login dialog.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    CString text;
    wnd->GetDlgItemText(CLoginRejectDlg::kMainText, text);
    EXPECT_EQ(text, "Invalid user name or password");
    wnd->SendMessage(WM_COMMAND, IDOK);
  });
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CLoginDlg::kTemplate);
    wnd->SendMessage(WM_COMMAND, IDCANCEL);
  });
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return m_global->GetMainFrame() == nullptr; }));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(server.GetLoggedInCount(), 0);
  ASSERT_TRUE(WaitFor([&] { return server.GetLogoutCount() > 0; }));
  EXPECT_EQ(server.GetLastLogoutReason(), LogoutReason::LoginAgain);
}

TEST_F(SessionTest, CancellingARefusedLoginEndsTheProgram) {
  UseQuoteServer();
  UseOrderServer();
  GiveCredentials("guess");
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(static_cast<CDialog*>(wnd)->GetTemplateId(), CLoginRejectDlg::kTemplate);
    wnd->SendMessage(WM_COMMAND, IDCANCEL);
  });
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return m_global->GetMainFrame() == nullptr; }));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

namespace {

// Each failed attempt to reach the order server says why, in the log and the login progress.
class FailedConnect : public SessionTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool ProgressHas(const std::string& part) const {
    const auto& lines = m_global->GetLoginProgress();
    return std::any_of(lines.begin(), lines.end(), [&](const CString& line) {
      return line.Str().find(part) != std::string::npos;
    });
  }
};

}  // namespace

TEST_P(FailedConnect, SaysWhyInTheLogAndTheLoginProgress) {
  const bool untrusted = GetParam();
  UseQuoteServer();
  if (untrusted) {
    UseOrderServer();
    m_global->SetTlsCaFile(m_certs.OtherCaFile().c_str());
  } else {
    // Nothing listens on port 1.
    m_global->CmdLine.ServerIp = "127.0.0.1";
    m_global->CmdLine.ServerPort = 1;
  }
  GiveCredentials();
  StartSession();
  const std::string server =
      "Order server 127.0.0.1:" + std::to_string(m_global->CmdLine.ServerPort);
  const std::string why = untrusted ? ": TLS certificate verification failed for 127.0.0.1: "
                                    : ": connect to 127.0.0.1";
  ASSERT_TRUE(WaitFor([&] { return ProgressHas(server + why); }));
  EXPECT_TRUE(LogHas(server + why));
  if (!untrusted) {
    EXPECT_TRUE(ProgressHas("Connection refused"));
  }
  EXPECT_FALSE(LoggedIn());
  // It is tried again, and says so again.
  Advance(6000);
  ASSERT_TRUE(WaitFor([&] {
    const auto& lines = m_global->GetLoginProgress();
    return std::count_if(lines.begin(), lines.end(), [&](const CString& line) {
             return line.Str().find(server + why) != std::string::npos;
           }) >= 2;
  }));
}

INSTANTIATE_TEST_SUITE_P(RefusedAndUntrusted, FailedConnect, ::testing::Bool());

TEST_F(SessionTest, APlainServerSilentOnATlsPortIsLoggedAsAHandshakeWithoutAnswer) {
  UseQuoteServer();
  // It takes the connect and never says a word: no TLS server, no reason of its own.
  sockaddr_in address{};
  const int silent = sockettest::ListenOnLoopback(address);
  ASSERT_GE(silent, 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  m_global->CmdLine.ServerIp = "127.0.0.1";
  m_global->CmdLine.ServerPort = ntohs(address.sin_port);
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LogHas("CS connected(127.0.0.1:" + port + ")"); }));
  Advance(6000);
  EXPECT_TRUE(WaitFor([&] {
    return LogHas("Order server 127.0.0.1:" + port +
                  ": the TLS handshake got no answer within 6 s");
  }));
  ::close(silent);
}

TEST_F(SessionTest, APlainServerOnATlsPortIsSaidNotToSpeakTls) {
  UseQuoteServer();
  UseOrderServer(false);
  m_global->SetSecurePortBase(CGlobal::kSecurePortBase);
  GiveCredentials();
  StartSession();
  EXPECT_TRUE(WaitFor([&] { return LogHas("it may not speak TLS on this port"); }));
  EXPECT_FALSE(LoggedIn());
}

TEST_F(SessionTest, ALoginWithoutAnswerAndALostConnectionAreLoggedWithWhy) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetIgnoreLogins(true);
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return server.GetLoginCount() == 1; }));
  Advance(6000);
  EXPECT_TRUE(WaitFor([&] { return LogHas("the login got no answer within 6 s"); }));

  server.SetIgnoreLogins(false);
  Advance(6000);
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_global->AreQuoteConnectionsUp(); }));
  m_quoteServer.reset();
  EXPECT_TRUE(WaitFor([&] { return LogHas("QCS connection lost(127.0.0.1:"); }));
  m_orderServer.reset();
  EXPECT_TRUE(WaitFor([&] { return LogHas("CS connection lost(127.0.0.1:"); }));
  EXPECT_TRUE(LogHas("): the server closed it"));
}

namespace {

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
    return l.find(part) != std::string::npos;
  }));
}

}  // namespace

TEST_F(SessionTest, WhileTheOrderServerIsAwayTheQuoteConnectionThatAnswersIsKept) {
  UseQuoteServer();
  // Nothing listens on port 1: every login attempt fails, the quote server answers throughout.
  m_global->CmdLine.ServerIp = "127.0.0.1";
  m_global->CmdLine.ServerPort = 1;
  GiveCredentials();
  StartSession();
  const std::string refused = "Order server 127.0.0.1:1: ";
  ASSERT_TRUE(WaitFor([&] { return LogHas(refused); }));
  for (std::size_t attempt = 2; attempt <= 4; ++attempt) {
    Advance(6000);
    ASSERT_TRUE(WaitFor([&] { return CountLines(LogLines(), refused) >= attempt; }));
  }
  EXPECT_EQ(CountLines(LogLines(), "ConnectQuoteSocket("), 1u);
  EXPECT_TRUE(m_global->AreQuoteConnectionsUp());

  // The order server comes: the next attempt logs in over the same quote connection.
  UseOrderServer();
  Advance(6000);
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  EXPECT_EQ(CountLines(LogLines(), "ConnectQuoteSocket("), 1u);
  ASSERT_EQ(m_global->GetQuoteConnections().size(), 1u);
  EXPECT_NE(m_global->FindQuoteRoute(CQuoteServer::kQuotesObject), nullptr);
}

TEST_F(SessionTest, ALostQuoteServerIsConnectedAgainSecondsAfterItIsBack) {
  const unsigned port = UseQuoteServer().GetPort();
  UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_global->AreQuoteConnectionsUp(); }));
  m_quoteServer.reset();
  ASSERT_TRUE(WaitFor([&] { return LogHas("QCS connection lost(127.0.0.1:"); }));
  // Still away at the first retry, a second later.
  Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return LogHas("Quote server 127.0.0.1:" + std::to_string(port)); }));

  m_quoteServer = std::make_unique<CQuoteServer>(*m_loop, nullptr, 0, false);
  ASSERT_TRUE(m_quoteServer->Listen(port));
  // Back: the next retry, two seconds on, finds it; the ten-second check is far off.
  Advance(2000);
  EXPECT_TRUE(WaitFor([&] {
    return m_global->AreQuoteConnectionsUp() &&
           m_global->FindQuoteRoute(CQuoteServer::kQuotesObject) != nullptr;
  }));
  EXPECT_EQ(CountLines(LogLines(), "ConnectQuoteSocket("), 3u);
}

namespace {

// Without a screen no one answers: what would ask ends the program with its reason and status.
struct SUnattendedCase {
  const char* password;  // null: none given
  const char* says;
  int status;
};

class UnattendedRun : public SessionTest, public ::testing::WithParamInterface<SUnattendedCase> {};

}  // namespace

TEST_P(UnattendedRun, EndsWithTheReasonWhereItWouldHaveAsked) {
  const SUnattendedCase& c = GetParam();
  UseQuoteServer();
  UseOrderServer();
  m_global->CmdLine.Pid = kUser;
  if (c.password) m_global->CmdLine.Password.Set(c.password);
  m_global->SetUnattended(true);
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return m_global->GetMainFrame() == nullptr; }));
  EXPECT_EQ(m_global->GetExitStatus(), c.status);
  EXPECT_TRUE(LogHas(c.says));
  EXPECT_EQ(m_dialogs.DialogsRun(), 0) << "no dialog waits for an answer";
}

INSTANTIATE_TEST_SUITE_P(
    NoPasswordAndRefused, UnattendedRun,
    ::testing::Values(SUnattendedCase{nullptr, "No password given for TRADER1: set ORV_PASSWORD",
                                      CGlobal::kExitNoPassword},
                      SUnattendedCase{"guess", "Login refused: Invalid user name or password",
                                      CGlobal::kExitLoginRefused}));

TEST_F(SessionTest, APasswordChangeKeepsTheNewPasswordOnlyWhenTheServerTakesIt) {
  struct Case {
    const char* newPassword;
    const char* box;
    const char* kept;
  };
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  for (const Case& c : {Case{"ab", "too short", kPassword},
                        Case{"n3wpass", "Password changed successfully.", "n3wpass"}}) {
    SCOPED_TRACE(c.newPassword);
    m_dialogs.ExpectMessageBox(IDOK, c.box);
    // A refused change opens the change-password dialog again.
    if (std::string(c.kept) == kPassword) m_dialogs.AnswerNextDialog(IDCANCEL);
    m_global->SendLogin(m_global->GetMainConnection(), c.newPassword);
    ASSERT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
    EXPECT_EQ(server.GetLastLoginFlags(), 0xC4);
    EXPECT_EQ(m_global->GetStoredPassword().Reveal(), c.kept);
    EXPECT_EQ(server.GetPassword(), c.kept);
  }
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST(LoginFlags, SayWhereTheLoginGoesAndWhatItCarries) {
  struct Case {
    bool directory;
    bool esignal;
    bool newPassword;
    int flags;
  };
  const Case cases[] = {{false, false, false, 0x80},
                        {true, false, false, 0xA0},
                        {false, true, false, 0x81},
                        {false, false, true, 0xC4},
                        {true, true, true, 0xE5}};
  for (const Case& c : cases) {
    EXPECT_EQ(CGlobal::MakeLoginFlags(c.directory, c.esignal, c.newPassword), c.flags)
        << c.directory << c.esignal << c.newPassword;
  }
}

TEST_F(SessionTest, ASilentOrderServerIsLateAfter40SecondsLostAfter240AndTheLoginRestarts) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !m_global->IsLoginInProgress(); }));
  // The server has read all the start-up sent before it falls silent.
  ASSERT_TRUE(WaitFor(
      [&] { return server.GetReceivedCount() == m_global->GetMainConnection()->GetSentCount(); }));
  server.SetSilent(true);
  // A level 2 window and the order and trade maintenance windows are open.
  struct CWindow : public CBaseFrame {
    explicit CWindow(int kind) : CBaseFrame(kind) { Create(nullptr, "Window"); }
    void OnCacheReset() override { ++resets; }
    int resets = 0;
  };
  auto* window = new CWindow(116);
  new CWindow(111);
  new CWindow(112);
  // The silence counts from the last data received; the ping timer looks at it.
  const OrvTime last = m_global->GetMainConnection()->GetLastReceiveTime();
  struct Step {
    OrvTime silentFor;
    int state;
    bool connected;
  };
  for (const Step& step :
       {Step{40, 1, true}, Step{41, 2, true}, Step{240, 2, true}, Step{241, 0, false}}) {
    SCOPED_TRACE(step.silentFor);
    m_clock.SetNow(last + step.silentFor);
    m_global->OnPingTimer();
    EXPECT_EQ(m_global->GetSessionState(), step.state);
    EXPECT_EQ(m_global->GetMainConnection() != nullptr, step.connected);
  }
  ASSERT_TRUE(WaitFor([&] { return server.GetLogoutCount() > 0; }));
  EXPECT_EQ(server.GetLastLogoutReason(), LogoutReason::Silent);
  EXPECT_TRUE(m_global->IsLoginInProgress()) << "the user sees the session is being restored";
  ASSERT_EQ(m_global->GetFrameList().size(), 1u) << "the maintenance windows closed";
  EXPECT_EQ(m_global->GetFrameList().front(), window);

  server.SetSilent(false);
  const int logins = server.GetLoginCount();
  Advance(6000);
  EXPECT_EQ(window->resets, 1) << "the window drops what it showed of the cache before the login";
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  EXPECT_EQ(server.GetLoginCount(), logins + 1);
  EXPECT_TRUE(LogHas("--- StartLoginProcess ---"));
}

TEST_F(SessionTest, TheAccountListIsReadPageByPageAndItsAccountsMessagesAreRegistered) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  auto account = [](const char* name, char instrument, int flags, const char* group) {
    CAcctItem acct;
    acct.Acct = name;
    acct.Instrument = instrument;
    acct.Flags = flags;
    acct.GroupId = group;
    return acct;
  };
  // Three accounts take two pages; the futures account stands for the group G1.
  server.SetAccounts(
      {account("EQ1", 'E', 0, ""), account("FUT1", 'F', 0x8000, "G1"), account("FX1", 'X', 0, "")});
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
  EXPECT_EQ(m_global->Cache.GetAccounts().size(), 3u);
  EXPECT_TRUE(m_global->Cache.AcctListComplete);

  using Reg = COrderServer::SRegistration;
  ASSERT_TRUE(WaitFor([&] { return server.GetRegistrations().size() >= 8; }));
  const std::vector<Reg>& regs = server.GetRegistrations();
  // The first page cancels what an earlier list registered (nothing yet), then the complete
  // list registers each account with the messages of its kind, the station and the group. (The
  // main window's market-status alerts are the quote servers' to register, not this server's.)
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(regs[i].registering);
    EXPECT_TRUE(regs[i].objects.empty());
  }
  const std::vector<int> common = {35, 25, 63, 143, 194};
  auto with = [&](std::vector<int> own) {
    std::vector<int> types = common;
    types.insert(types.end(), own.begin(), own.end());
    return types;
  };
  struct Expected {
    std::vector<CString> objects;
    std::vector<int> types;
  };
  const Expected expected[] = {
      {{"EQ1"}, with({19, 20, 144, 145, 113})},
      {{"FUT1"}, with({130, 131})},
      {{"FX1"}, with({146, 147})},
      {{CString(kUser) + "-S"}, {60, 153}},
      {{"G1-B"}, {35}},
  };
  for (const Reg& reg : regs) {
    EXPECT_EQ(std::count(reg.objects.begin(), reg.objects.end(), CString("-ALERT-")), 0);
  }
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const Reg& reg = regs[regs.size() - std::size(expected) + i];
    EXPECT_TRUE(reg.registering);
    EXPECT_EQ(reg.objects, expected[i].objects);
    EXPECT_EQ(reg.types, expected[i].types);
  }
}

// A station with markets the Sungard bridge serves ends its start-up once the positions are in
// and the bridge has answered, or its ten seconds are over: not at the last position page alone.
class FeedBridgeWait : public SessionTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    for (DWORD pid : m_global->GetStartedPrograms()) EndChildProcess(pid, 2000);
    ::unsetenv("ORV_PEER_DIR");
    SessionTest::TearDown();
  }
};

TEST_P(FeedBridgeWait, TheStartUpEndsWithThePositionsInAndTheBridgeAnsweredOrTimedOut) {
  const bool bridgeAnswers = GetParam();
  // The bridge the session starts is the test peer beside this program; without its record
  // folder it ends at once, unheard.
  if (bridgeAnswers) {
    const std::filesystem::path peers = Folder() / "peers";
    std::filesystem::create_directory(peers);
    ::setenv("ORV_PEER_DIR", peers.c_str(), 1);
  }
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetBook(COrderServer::DemoBook());
  server.SetStationFeatures4(0x1);  // the London market
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_global->Cache.PositionsLoaded; }));
  if (bridgeAnswers) {
    EXPECT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
    EXPECT_NE(m_global->GetSungardConnection(), nullptr);
  } else {
    // Whatever is still on its way arrives: the start-up waits for the bridge all the same.
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(MainFrame().IsStartupComplete());
    EXPECT_FALSE(m_global->Cache.MasterGroupsLoaded);
    Advance(10000);
    EXPECT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  }
  EXPECT_TRUE(m_global->Cache.MasterGroupsLoaded);
}

INSTANTIATE_TEST_SUITE_P(BridgeAnswersOrNot, FeedBridgeWait, ::testing::Bool());
