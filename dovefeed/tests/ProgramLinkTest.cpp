// Rudorar and Dovefeed as the two programs they are: Rudorar, with its quotes from the feed,
// logs in to the test order server and starts Dovefeed beside itself; Dovefeed replays the
// sample recording, connects back, greets Rudorar, and the quotes Rudorar asks for arrive.
// Dovefeed ends with Rudorar.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/tests/ProgramRun.h"
#include "socketlib/tests/TestCertificates.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using programrun::CRun;
using programrun::Eventually;
using programrun::ReadFile;

namespace {

constexpr const char* kUser = "DEMO";
constexpr const char* kPassword = "link pass 1";

// The pid of the child of `parent` whose command line begins with `program`; 0 for none.
pid_t ChildNamed(pid_t parent, const std::string& program) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || std::atoi(stat.c_str() + close + 4) != parent) continue;
    if (ReadFile(entry.path() / "cmdline").rfind(program, 0) == 0) return std::stoi(name);
  }
  return 0;
}

// The live processes working in `folder` (a process ended but not reaped is not live).
std::vector<pid_t> ProcessesIn(const fs::path& folder) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    if (fs::read_symlink(entry.path() / "cwd", ec) != folder || ec) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos && stat.compare(close, 3, ") Z") != 0) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

class FeedBridgeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_folder.empty());
    ASSERT_TRUE(m_certs.Ok());
  }
  void TearDown() override {
    m_station.reset();
    m_server.reset();
  }

  // The order server, then Rudorar with its quotes from the feed, the bridge replaying
  // Dovefeed.replay as recorded.
  void StartStation() {
    std::ofstream(m_folder / "$OrvLast.ini")
        << "[General]\nESignalQuotes=1\nESignalUsername=feeder\n";
    std::ofstream(m_folder / "Dovefeed.ini") << "[Feed]\nSource=replay\nPace=recorded\n";
    m_server = std::make_unique<CRun>(
        std::vector<std::string>{ORV_ORDER_SERVER, "--port", "0", "--user", kUser, "--cert",
                                 m_certs.ServerCertFile(), "--key", m_certs.ServerKeyFile()},
        std::map<std::string, std::string>{{"ORV_TEST_PASSWORD", kPassword}}, m_folder,
        m_folder / "server.out");
    int port = 0;
    ASSERT_TRUE(Eventually([&] {
      const std::string text = ReadFile(m_folder / "server.out");
      if (text.find('\n') != std::string::npos) port = std::atoi(text.c_str());
      return port > 0;
    }));
    m_station = std::make_unique<CRun>(
        std::vector<std::string>{ORV_RUDORAR, "/ServerParams",
                                 "/Cs:127.0.0.1:" + std::to_string(port), "/Pid:DEMO",
                                 "/Sym:IBM,MSFT"},
        // Its single-instance lock in the test's folder: a station already running on the
        // machine never turns it away.
        std::map<std::string, std::string>{{"ORV_PASSWORD", kPassword},
                                           {"ORV_PASSWORD_FILE", ""},
                                           {"ORV_TLS_CA_FILE", m_certs.CaFile()},
                                           {"XDG_RUNTIME_DIR", m_folder.string()}},
        m_folder, m_folder / "station.out");
  }

  CTempFolder m_temp{"dovefeed-link"};
  fs::path m_folder{m_temp.Path()};
  sockettest::CTestCertificates m_certs;
  std::unique_ptr<CRun> m_server;
  std::unique_ptr<CRun> m_station;
};

TEST_F(FeedBridgeProgram, RudorarStartsTheBridgeWhichLinksBackAndServesItsQuotes) {
  fs::copy_file(DOVEFEED_SAMPLE_REPLAY, m_folder / "Dovefeed.replay");
  StartStation();

  // The images the bridge answered the requests with, then the recording's updates.
  ASSERT_TRUE(m_station->Shows("Quote IBM: last 145.25 bid 145.20 ask 145.30"))
      << m_station->Output();
  EXPECT_TRUE(m_station->Shows("Quote MSFT: last 412.50 bid 412.40 ask 412.60"))
      << m_station->Output();
  EXPECT_TRUE(m_station->Shows("IBM 145.35")) << m_station->Output();
  const std::string log = ReadFile(m_folder / "Dovefeed.log");
  EXPECT_NE(log.find("Opening feed connections(feeder,)"), std::string::npos) << log;
  EXPECT_NE(log.find("Connected to Vell(127.0.0.1:"), std::string::npos) << log;

  const pid_t bridge = ChildNamed(m_station->Pid(), "dovefeed");
  ASSERT_GT(bridge, 0);
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(bridge) + "/cmdline").find("Password"),
            std::string::npos);
  EXPECT_EQ(m_station->Stop(), 0) << m_station->Output();
  // The bridge goes with the station, and no new one is left behind.
  EXPECT_TRUE(Eventually(
      [&] {
        const std::vector<pid_t> left = ProcessesIn(m_folder);
        return left.size() == 1 && left[0] == m_server->Pid();
      },
      30000));
}

TEST_F(FeedBridgeProgram, AReplayThatDoesNotReadIsNamedWithItsLineAndRudorarIsTold) {
  std::ofstream(m_folder / "Dovefeed.replay") << "# recorded\n0 L1 lrt IBM 58=\"open\n";
  StartStation();
  const std::string why = "Dovefeed.replay: line 2: unclosed text: \"open";
  // The bridge links back without a feed, rather than never, and says why.
  ASSERT_TRUE(m_station->Shows("ESignal feed: the feed did not start: ")) << m_station->Output();
  EXPECT_TRUE(m_station->Shows(why)) << m_station->Output();
  const std::string log = ReadFile(m_folder / "Dovefeed.log");
  EXPECT_NE(log.find("ERROR: the feed did not start: "), std::string::npos) << log;
  EXPECT_NE(log.find(why), std::string::npos) << log;
  EXPECT_EQ(m_station->Stop(), 0) << m_station->Output();
}

}  // namespace
