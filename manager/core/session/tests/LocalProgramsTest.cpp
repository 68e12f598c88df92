// Local programs: the companion programs Rudorar starts (here the test peer built under their
// names, beside this test program), their command lines, and what Rudorar serves them over the
// loopback.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "platform/base/RepeatedEvents.h"
#include "platform/base/Sanitizer.h"
#include "platform/sys/ChildProcess.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/tests/SocketTestSupport.h"

namespace {

// Runs the station inside the test process and the companion programs as real child processes, and
// checks both sides of what passes between them. A child leaves its side in a record file under
// the folder ORV_PEER_DIR names; Peers reads these files back as SPeerRecord, and PeerHas polls
// them until an expected line turns up. The station's side is read from m_global, its log and the
// scripted dialogs. Later tests leave the children out and connect bare sockets to the listen port
// instead. SetUp has to open that port first, and a test has to wait for a child's line before it
// compares the record.
struct SPeerRecord {
  std::string program;
  std::vector<std::string> lines;
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Picks the lines that begin with the tag and cuts off its four characters, so "arg:/MGR" gives
  // "/MGR". The order of the record is kept, which lets a test compare the whole command line,
  // order included.
  std::vector<std::string> Args() const {
    std::vector<std::string> args;
    for (const std::string& line : lines) {
      if (line.rfind("arg:", 0) == 0) args.push_back(line.substr(4));
    }
    return args;
  }
};

// The fixture reaches its children through environment variables. They are inherited at the start
// of a program, so they must be set before it and change nothing for one already running.
class LocalPrograms : public SessionTest {
 protected:
  // The base set-up comes first because the peer folder lies inside its Folder(). A failed
  // assertion here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    SessionTest::SetUp();
    m_peerDir = Folder() / "peers";
    std::filesystem::create_directory(m_peerDir);
    ::setenv("ORV_PEER_DIR", m_peerDir.c_str(), 1);
    MainFrame();
    ASSERT_TRUE(m_global->OpenListenSocket());
    GiveCredentials();
  }
  void TearDown() override {
    // Every program started here ends with the test.
    for (DWORD pid : m_global->GetStartedPrograms()) EndChildProcess(pid, 2000);
    ::unsetenv("ORV_PEER_DIR");
    ::unsetenv("ORV_PEER_QUOTE");
    // Last, because the list of programs to end comes from m_global. The variables belong to the
    // whole test process, so they are unset lest the programs of a later test inherit them.
    SessionTest::TearDown();
  }
  // Every record the peers have written so far, in the order they started.
  std::vector<SPeerRecord> Peers() const {
    std::vector<std::pair<std::filesystem::file_time_type, SPeerRecord>> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_peerDir)) {
      // The files are read anew on each call, so the result is a snapshot: what a program writes
      // later is seen by another call, not by a record already taken.
      SPeerRecord record;
      const std::string name = entry.path().filename().string();
      // "Chart-4711.txt" gives "Chart". The name ends at the first hyphen, so a program name must
      // not contain one.
      record.program = name.substr(0, name.find('-'));
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) record.lines.push_back(line);
      found.emplace_back(entry.last_write_time(), record);
    }
    std::vector<SPeerRecord> records;
    for (auto& f : found) records.push_back(f.second);
    return records;
  }
  // Waits until at least count programs have the line, each counted once however often it wrote
  // it. With two programs running, PeerHas(2, ...) therefore means both, while PeerHas(1, ...)
  // does not say which.
  bool PeerHas(std::size_t count, const std::string& line) {
    return WaitFor([&] {
      const std::vector<SPeerRecord> peers = Peers();
      return peers.size() >= count &&
             std::count_if(peers.begin(), peers.end(), [&](const SPeerRecord& p) {
               return p.Has(line);
             }) >= static_cast<long>(count);
    });
  }
  std::string Port() const { return std::to_string(m_global->GetListenPort()); }
  // Two chart programs, each greeted and known as a chart program.
  void StartTwoChartPrograms() {
    // A failed ASSERT_TRUE leaves this helper and not the test, which is why the callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    m_global->StartChartProgram(false, "IBM");
    ASSERT_TRUE(PeerHas(1, "greeted:" + std::string(kUser)));
    m_global->StartChartProgram(false, "MSFT");
    ASSERT_TRUE(PeerHas(2, "greeted:" + std::string(kUser)));
    // The greeting in the record shows the program's side. The station learns the kind from the
    // program's identify message, so its side is awaited separately before a test relies on two
    // known chart programs.
    ASSERT_TRUE(WaitFor([&] {
      const auto& clients = m_global->GetLocalClients();
      return clients.size() == 2 && clients[0]->PeerProcessType == 118 &&
             clients[1]->PeerProcessType == 118;
    }));
  }

  std::filesystem::path m_peerDir;
};

}  // namespace

TEST_F(LocalPrograms, TheChartProgramGetsItsExactCommandLineAndIsServedOverTheLoopback) {
  UseQuoteServer();
  m_global->StartQuoteConnections();
  // The route to the quotes must stand before the program starts, since the program asks for its
  // quote right after identifying itself.
  ASSERT_TRUE(WaitFor([&] { return m_global->FindQuoteRoute(CQuoteServer::kQuotesObject); }));
  m_global->Settings.General.CountryCode = "";
  m_global->CmdLine.Label = "Desk 2";
  ::setenv("ORV_PEER_QUOTE", "IBM", 1);

  // ORV_PEER_QUOTE is set by now, so the program inherits it. The space in "ES M5" reaches the
  // command line as a hyphen, "/Sym:ES-M5", while the label keeps its space and still arrives as
  // one argument.
  m_global->StartChartProgram(false, "ES M5");
  ASSERT_TRUE(PeerHas(1, "greeted:" + std::string(kUser)));
  // The program records its arguments before it connects, so once the greeting is there the
  // argument list is complete.
  const SPeerRecord chart = Peers().front();
  EXPECT_EQ(chart.program, "Chart");
  // An empty country code still gives its switch, "/Code:", with nothing after the colon.
  EXPECT_EQ(chart.Args(),
            (std::vector<std::string>{"/Pid:TRADER1", "/OriginPid:TRADER1", "/ServerIp:127.0.0.1",
                                      "/ServerPort:" + Port(), "/AppID:0", "/Sym:ES-M5",
                                      "/Lang:ENG", "/Code:", "/MGR", "/Label:Desk 2"}));
  ASSERT_TRUE(WaitFor([&] {
    const auto& clients = m_global->GetLocalClients();
    return clients.size() == 1 && clients.front()->PeerProcessType == CGlobal::kChartProgramKind;
  }));
  // Its quote request went to the quote server through Rudorar; the answer came back to it.
  ASSERT_TRUE(WaitFor([&] {
    // The test's clock moves when told to, so each poll pushes it on by 10 ms and lets timed work
    // between request and answer fall due.
    m_clock.AdvanceMs(10);
    return Peers().front().Has("quote:IBM");
  }));

  // Closing keeps the program for the next run, under its own number.
  m_global->CloseApplication();
  // Action 8 with the value 1. The peer records it, writes "end" and exits.
  ASSERT_TRUE(PeerHas(1, "general:8:1"));
  EXPECT_EQ(m_global->GetOpenAppsText(), "118");
  // The list is also read back from the settings file, where RestoreOpenApps looks for it in a
  // later run.
  EXPECT_EQ(CSettingsSection(".\\$OrvLast.ini", "ZevIdav").Words("OpenApps", ""), "118");
}

TEST_F(LocalPrograms, OurFeedBridgeGetsItsPasswordFromItsEnvironmentNotItsCommandLine) {
  // The bridge connects to a listen socket of its own, apart from the one SetUp opened, so this
  // one must be open before the start.
  ASSERT_TRUE(m_global->OpenEsignalListenSocket());
  m_global->Settings.General.ESignalUsername = "feeduser";
  m_global->Settings.General.ESignalPassword = "feed pass";
  m_global->StartEsignalFeed();
  ASSERT_TRUE(WaitFor([&] { return m_global->GetEsignalConnection() != nullptr; }));
  ASSERT_TRUE(PeerHas(1, "env:DOVEFEED_PASSWORD=feed pass"));
  const SPeerRecord bridge = Peers().front();
  EXPECT_EQ(bridge.program, "dovefeed");
  // Comparing the full list, rather than looking for single switches, is what shows that the
  // password is not among the arguments.
  EXPECT_EQ(bridge.Args(), (std::vector<std::string>{
                               "/Username:feeduser", "/ServerIp:127.0.0.1",
                               "/ServerPort:" + std::to_string(m_global->GetEsignalListenPort())}));
  EXPECT_TRUE(LogHas("ESignal socket connected") || m_global->GetEsignalConnection());
}

TEST_F(LocalPrograms, AClosedFeedBridgeStartsAgainUnlessTheStationIsEnding) {
  ASSERT_TRUE(m_global->OpenEsignalListenSocket());
  m_global->StartEsignalFeed();
  ASSERT_TRUE(WaitFor([&] { return m_global->GetEsignalConnection() != nullptr; }));
  ASSERT_EQ(m_global->GetStartedPrograms().size(), 1u);
  // Called directly, in place of a connection that really breaks. The list of started programs
  // keeps the first bridge, so a restart shows as a count going from 1 to 2.
  m_global->OnSocketClosed(m_global->GetEsignalConnection());
  EXPECT_EQ(m_global->GetStartedPrograms().size(), 2u);

  ASSERT_TRUE(WaitFor([&] { return m_global->GetEsignalConnection() != nullptr; }));
  // From here on the station is ending, and the same call as above must leave the count at 2.
  m_global->OnMainFrameGone();
  m_global->OnSocketClosed(m_global->GetEsignalConnection());
  EXPECT_EQ(m_global->GetStartedPrograms().size(), 2u) << "nothing would end a bridge started now";
}

TEST_F(LocalPrograms, TheSungardBridgeIdentifyingItselfEndsTheStartUpsWaitForIt) {
  m_global->StationCfg.Features4 = 0x1;  // the London market, served by the Sungard bridge
  m_global->StationCfg.EqpUserName = "eqp";
  m_global->StationCfg.EqpPassword = "eqp pass";
  m_global->StationCfg.EqpUserGroup = "G1";
  m_global->StationCfg.EqpIp = "10.2.0.7";
  m_global->StationCfg.EqpPort = 7100;
  m_global->StartSungardConnection();
  EXPECT_FALSE(m_global->IsSungardDone()) << "the ten-second wait runs";
  // The account list completes while the bridge starts, before any wait below lets it identify
  // itself: the end of start-up waits for the bridge.
  m_global->SetCacheReady(true);
  EXPECT_FALSE(m_global->Cache.MasterGroupsLoaded);
  // This bridge takes its password as an argument, so the variable that carries the other bridge's
  // password is not set for it.
  ASSERT_TRUE(PeerHas(1, "env:DOVEFEED_PASSWORD=(none)"));
  const SPeerRecord bridge = Peers().front();
  EXPECT_EQ(bridge.program, "Larkfeed");
  // A program outside the system: its command line is the one it expects, password and all.
  EXPECT_EQ(bridge.Args(), (std::vector<std::string>{
                               "/Username:eqp", "/Password:eqp pass", "/UserGroup:G1",
                               "/SungardIP:10.2.0.7", "/SungardPort:7100", "/ServerIp:127.0.0.1",
                               "/ServerPort:" + std::to_string(m_global->GetSungardListenPort())}));
  // This test never advances m_clock, so what ends the wait is the bridge identifying itself and
  // not the ten seconds running out.
  ASSERT_TRUE(WaitFor([&] { return m_global->IsSungardDone(); }));
  EXPECT_NE(m_global->GetSungardConnection(), nullptr);
  EXPECT_TRUE(m_global->Cache.MasterGroupsLoaded) << "the end of the wait finished the start-up";
}

TEST_F(LocalPrograms, SavedChartProgramsReopenOneAfterTheOtherAsEachConnects) {
  ASSERT_TRUE(CSettingsSection(".\\$OrvLast.ini", "ZevIdav").SetWords("OpenApps", "118 118"));
  // One call has to bring back both saved programs. The size check after the two greetings guards
  // against a third start.
  m_global->RestoreOpenApps();
  ASSERT_TRUE(PeerHas(1, "greeted:" + std::string(kUser)));
  ASSERT_TRUE(PeerHas(2, "greeted:" + std::string(kUser)));
  EXPECT_EQ(Peers().size(), 2u);
  ASSERT_TRUE(WaitFor([&] { return m_global->AreStartupWindowsDone(); }));
  EXPECT_EQ(m_global->GetStartedPrograms().size(), 2u);
}

TEST_F(LocalPrograms, ClosingSavesProgramsThenWindowsEachUnderItsOwnNumber) {
  ASSERT_NO_FATAL_FAILURE(StartTwoChartPrograms());
  std::vector<int> saved;
  new CSavedFrame(116, saved);  // a level 2 window
  m_global->CloseApplication();
  // Programs come before windows: two chart programs (118), then the level 2 window (116). The
  // window's number does not go on from the programs': they get 1 and 2, and it gets 1.
  EXPECT_EQ(m_global->GetOpenAppsText(), "118 118 116");
  EXPECT_EQ(saved, std::vector<int>{1});
  ASSERT_TRUE(PeerHas(1, "general:8:1"));
  ASSERT_TRUE(PeerHas(1, "general:8:2"));
}

TEST_F(LocalPrograms, TheEndLogsTheProgramsOutWithoutSavingAndClosesWindowsUnsaved) {
  ASSERT_NO_FATAL_FAILURE(StartTwoChartPrograms());
  // A window that would save its settings when closed.
  class CSettingsFrame : public CBaseFrame {
   public:
    // Counts through a reference to the test's variable, which therefore has to outlive the frame.
    explicit CSettingsFrame(int& saves) : CBaseFrame(116), m_saves(saves) {
      Create(nullptr, "Settings");
    }
    void SaveSettings() override { ++m_saves; }

   private:
    int& m_saves;
  };
  int saves = 0;
  new CSettingsFrame(saves);
  m_global->OnMainFrameGone();
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<SPeerRecord> peers = Peers();
    // A record may be read before its first line is written, so emptiness is checked before back()
    // is used. Once "end" is the last line the program writes no more, and the tail compared below
    // is stable.
    return std::all_of(peers.begin(), peers.end(), [](const SPeerRecord& p) {
      return !p.lines.empty() && p.lines.back() == "end";
    });
  }));
  for (const SPeerRecord& peer : Peers()) {
    ASSERT_GE(peer.lines.size(), 3u);
    const std::vector<std::string> tail(peer.lines.end() - 3, peer.lines.end());
    // The order matters: the peer leaves on action 1, so a logout sent after it would never be
    // recorded.
    EXPECT_EQ(tail, (std::vector<std::string>{"logout", "general:1:NoSave", "end"}));
  }
  EXPECT_TRUE(m_global->GetFrameList().empty());
  EXPECT_EQ(saves, 0) << "nothing saved on the way out";
  EXPECT_TRUE(m_global->GetLocalClients().empty());
}

TEST_F(LocalPrograms, ANamedLayoutIsWrittenOnceEveryProgramHasSavedItsPart) {
  std::vector<int> saved;
  ASSERT_NO_FATAL_FAILURE(StartTwoChartPrograms());
  new CSavedFrame(116, saved);  // a level 2 window
  std::filesystem::create_directory("Layouts");
  // Scripted before the save starts, because the box opens when the last answer is in, during the
  // wait below.
  m_dialogs.ExpectMessageBox(IDOK, "The layout was saved to Desk.lyt");

  m_global->SaveNamedLayout(".\\Layouts\\Desk.lyt");
  EXPECT_TRUE(m_global->IsLayoutSaving()) << "the windows wait for the programs' answers";
  EXPECT_TRUE(saved.empty());
  // A peer answers action 28 with a 28 of its own, and this wait runs the loop that reads the
  // answers. The two checks above come before it, while the layout is still unfinished.
  ASSERT_TRUE(WaitFor([&] { return !m_global->IsLayoutSaving(); }));
  EXPECT_TRUE(PeerHas(1, "general:28:1"));
  EXPECT_TRUE(PeerHas(1, "general:28:2"));
  EXPECT_EQ(saved, std::vector<int>{1});
  EXPECT_EQ(CSettingsSection(".\\Layouts\\Desk.lyt", "ZevIdav").Words("OpenApps", ""),
            "118 118 116");
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LocalPrograms, TheChartProgramRespectsTheStationsWindowLimit) {
  m_global->StationCfg.Features3 = 0x20 | (1u << 26);  // lite layout, chart program allowed
  m_global->StationCfg.MaxWndPerType = 5;
  std::vector<CBaseFrame*> charts;
  for (int i = 0; i < 5; ++i) {
    auto* chart = new CBaseFrame(CGlobal::kChartWindowKind);
    chart->Create(nullptr, "Chart");
    charts.push_back(chart);
  }
  // Five chart windows already fill the limit of five, so no program is started: chart windows
  // count against the chart program.
  m_global->StartChartProgram(false, "IBM");
  EXPECT_TRUE(m_global->GetStartedPrograms().empty());
  charts.back()->DestroyWindow();
  m_loop->PumpPending();
  // With one window destroyed four are left, and the same call goes through.
  m_global->StartChartProgram(false, "IBM");
  EXPECT_EQ(m_global->GetStartedPrograms().size(), 1u);
}

namespace {

// A connect whose socket is closed before the station accepts it: no process holds the peer's
// end any more, so its owner cannot be established.
void ConnectAndCloseAtOnce(unsigned port) {
  // SOCK_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
  // leave the peer's end held by a process after all.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  ::close(fd);
}

int CountLogLines(const std::vector<std::string>& lines, const std::string& part) {
  // Counts lines, not occurrences: a line that holds the part twice counts once.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

}  // namespace

TEST_F(LocalPrograms, RefusedPeersAreLoggedAsACountAndShowTheTraderNothing) {
  m_global->OpenLogFile();
  for (int i = 0; i < 40; ++i) ConnectAndCloseAtOnce(m_global->GetListenPort());
  ASSERT_TRUE(WaitFor([&] { return LogHas("refused a connection"); }));
  // Long enough for all forty to be taken off the backlog.
  WaitFor([] { return false; }, 500);
  // Once the quiet time has passed, the next refusal is logged again, together with the count: 1
  // logged at first, 39 held back and 1 now make 41. So 41 refusals leave two lines.
  m_clock.AdvanceMs(CRepeatedEvents::kDefaultQuietMs);
  ConnectAndCloseAtOnce(m_global->GetListenPort());
  ASSERT_TRUE(WaitFor([&] { return LogHas("(41 in all, 39 not logged since the last line)"); }));
  EXPECT_EQ(CountLogLines(LogLines(), "refused a connection"), 2);
  EXPECT_TRUE(LogHas("is no longer held by any process") || LogHas("has no socket of its own"));
  // The text after << is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.GetString();
  EXPECT_TRUE(m_global->GetLocalClients().empty());
}

TEST_F(LocalPrograms, ConnectsThatFindNoDescriptorLeftAreLoggedAndTakenLaterWithoutABox) {
  m_global->OpenLogFile();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(m_global->GetListenPort()));
  std::vector<int> programs;
  // The connects come first, as they need descriptors themselves. The kernel completes them into
  // the listen backlog without waiting for the station's accept.
  for (int i = 0; i < 3; ++i) programs.push_back(sockettest::ConnectTo(address));
  {
    sockettest::CDescriptorsUsedUp used;
    ASSERT_TRUE(used.Ok());
    // A condition that never holds makes the wait run its full time, so the loop can meet the
    // failing accept. The check for exactly one line then shows that it is not logged over and
    // over.
    WaitFor([] { return false; }, 300);
  }
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.GetString();
  EXPECT_EQ(CountLogLines(LogLines(), "accept failed: Too many open files"), 1);
  // The pause after a failed accept is counted on the test's clock, so it is over here, and the
  // connects still queued are taken.
  Advance(CListenSocket::kRestAfterFailureMs);
  EXPECT_TRUE(WaitFor([&] { return m_global->GetLocalClients().size() == programs.size(); }));
  for (int fd : programs) ::close(fd);
}

TEST_F(LocalPrograms, AProgramThatReadsTooSlowlyIsDroppedWithWhyInTheLog) {
  m_global->OpenLogFile();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(m_global->GetListenPort()));
  const int program = sockettest::ConnectTo(address);
  ASSERT_TRUE(WaitFor([&] { return m_global->GetLocalClients().size() == 1; }));
  // A plain pointer to a client the station owns. It must not be used after the wait below, by
  // which time the station has dropped that client.
  CDataSocket* client = m_global->GetLocalClients().front().get();
  // The station sends on; the program reads nothing.
  const std::string block(64 * 1024, 'x');
  bool taken = true;
  // Offers at most 1000 blocks of 64 KiB, 62.5 MiB in all, and stops at the first refusal. As
  // nothing is read at the other end, the data piles up on the way until the queue's limit is met.
  for (int i = 0; i < 1000 && taken; ++i) {
    taken = client->Send(block.data(), static_cast<int>(block.size()), true);
  }
  EXPECT_FALSE(taken) << "the send queue has a limit";
  ASSERT_TRUE(WaitFor([&] { return m_global->GetLocalClients().empty(); }));
  EXPECT_TRUE(LogHas("Local program dropped(127.0.0.1:"));
  EXPECT_TRUE(LogHas("Msg queue too long (it reads slower than the station sends)"));
  ::close(program);
}

// The resident memory of the test program, in KiB.
long long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line such as "VmRSS:   5120 kB" gives 5120: atoll skips the blanks and stops at the unit.
    // Without such a line the result is 0, and the comparison at the end of the storm test then
    // fails as 0 < 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

// Storm after storm of programs connecting at once and going: what each took is given back
// once it is over, where the memory kept growing and stayed at its highest.
TEST_F(LocalPrograms, TheMemoryAStormOfConnectionsTookIsGivenBackOnceItIsOver) {
#ifdef ORV_ASAN
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory by design";
#endif
  // Both ends of each connection live in this process, so 3,000 connections need 6,000 descriptors
  // besides those already open.
  const sockettest::CDescriptorLimit limit(8192);
  if (!limit.Ok()) GTEST_SKIP() << "the descriptor limit cannot be raised";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(m_global->GetListenPort()));
  const long long before = ResidentKiB();
  long long firstStorm = 0;
  for (int storm = 0; storm < 10; ++storm) {
    std::vector<int> programs;
    for (int i = 0; i < 3000; ++i) {
      programs.push_back(sockettest::ConnectTo(address));
      // Taken as they come, as a real storm is: no backlog is that deep.
      if (i % 100 == 0) m_loop->RunOnce(0);
    }
    ASSERT_TRUE(WaitFor([&] { return m_global->GetLocalClients().size() == programs.size(); }));
    // Measured at the height of the storm, with its connections accepted and still open.
    if (storm == 0) firstStorm = ResidentKiB() - before;
    for (int fd : programs) ::close(fd);
    ASSERT_TRUE(WaitFor([&] { return m_global->GetLocalClients().empty(); }));
  }
  const long long kept = ResidentKiB() - before;
  std::printf("a storm of 3,000 connections took %lld KiB; after ten, %lld KiB are kept\n",
              firstStorm, kept);
  // Memory kept from each storm would add up to about ten times the first one's; less than half of
  // one is allowed, which leaves room for what the allocator holds on to.
  EXPECT_LT(kept, firstStorm / 2);
}
