// The program itself, run as a user runs it, against the test server programs: each failure a
// user meets first says what failed, on the console and in the log, and ends the program with
// its own status; and scripts/run shows the password in no process's command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/tests/ProgramRun.h"
#include "socketlib/tests/TestCertificates.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using programrun::CRun;
using programrun::Eventually;
using programrun::kPatienceMs;
using programrun::ReadFile;

namespace {

constexpr const char* kUser = "DEMO";
constexpr const char* kRightPassword = "run pass 1";

// The station's log is UTF-16LE; its records here are ASCII.
std::string ReadLog(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

class RudorarProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_folder.empty());
    ASSERT_TRUE(m_certs.Ok());
  }

  // A test server program; its port, 0 when it did not start.
  int StartServer(const char* program, std::vector<std::string> args,
                  const std::map<std::string, std::string>& environment = {}) {
    args.insert(args.begin(), {program, "--port", "0"});
    const fs::path out = m_folder / ("server-" + std::to_string(m_servers.size()) + ".out");
    m_servers.push_back(std::make_unique<CRun>(args, environment, m_folder, out));
    int port = 0;
    Eventually([&] {
      const std::string text = ReadFile(out);
      if (text.find('\n') != std::string::npos) port = std::atoi(text.c_str());
      return port > 0;
    });
    return port;
  }
  // A quote server lets the order server's turn come as soon as it has registered.
  std::string QuoteServer() {
    const int port = StartServer(ORV_QUOTE_SERVER, {});
    return port > 0 ? "/Qcs:127.0.0.1:" + std::to_string(port) : "/Qcs:none";
  }
  int StartOrderServer() {
    return StartServer(
        ORV_ORDER_SERVER,
        {"--user", kUser, "--cert", m_certs.ServerCertFile(), "--key", m_certs.ServerKeyFile()},
        {{"ORV_TEST_PASSWORD", kRightPassword}});
  }
  // Rudorar in the test's folder, trusting the test's certificate authority unless told
  // otherwise.
  std::unique_ptr<CRun> Station(std::vector<std::string> args,
                                std::map<std::string, std::string> environment = {}) {
    args.insert(args.begin(), ORV_RUDORAR);
    environment.emplace("ORV_TLS_CA_FILE", m_certs.CaFile());
    // Whatever the environment of the test program holds, only what a case gives counts.
    environment.emplace("ORV_PASSWORD", "");
    environment.emplace("ORV_PASSWORD_FILE", "");
    // One instance per user runs: each test's station keeps its lock in the test's folder, so
    // that stations of other tests on the machine never meet it.
    environment.emplace("XDG_RUNTIME_DIR", m_folder.string());
    return std::make_unique<CRun>(args, environment, m_folder, m_folder / "station.out");
  }
  std::string Log() const { return ReadLog(m_folder / "$OrvLog.txt"); }

  static std::string Cs(int port) { return "/Cs:127.0.0.1:" + std::to_string(port); }
  static int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

  CTempFolder m_temp{"orv-program"};
  fs::path m_folder{m_temp.Path()};
  sockettest::CTestCertificates m_certs;
  // Ended before their folder goes.
  std::vector<std::unique_ptr<CRun>> m_servers;
};

}  // namespace

// What ends the program before it connects anything: the reason on the console and in the log,
// and a status a script can tell.
TEST_F(RudorarProgram, ACommandLineItCannotWorkWithEndsAtOnceSayingWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* password;
    const char* says;
    int status;
  };
  const std::string cs = Cs(ClosedPort());
  const Case cases[] = {
      {"unknown switch",
       {"/ServerParams", cs, "/Pid:DEMO", "/Symbol:GOOG"},
       "p",
       "Unknown switch: /Symbol:GOOG",
       2},
      {"switch without its colon",
       {"/ServerParams", cs, "/Pid:DEMO", "/Sym", "GOOG"},
       "p",
       "Unknown switches: /Sym GOOG",
       2},
      {"no order server",
       {"/ServerParams", "/Pid:DEMO"},
       "p",
       "No order server given: /ServerParams needs /Cs:host:port",
       2},
      {"no password",
       {"/ServerParams", cs, "/Pid:DEMO"},
       "",
       "No password given for DEMO: set ORV_PASSWORD",
       3},
      {"no user", {"/ServerParams", cs}, "p", "No user given: name it with /Pid:", 3},
      {"no server list", {"/Pid:DEMO"}, "p", "The file .\\$OrvScsd.dat could not be opened", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(m_folder / "$OrvLog.txt");
    auto station = Station(c.args, {{"ORV_PASSWORD", c.password}});
    EXPECT_EQ(station->Wait(), c.status) << station->Output();
    EXPECT_NE(station->Output().find(c.says), std::string::npos) << station->Output();
    EXPECT_NE(Log().find(c.says), std::string::npos) << Log();
  }
}

// The station a test starts runs headless whatever screen the test program itself has: under a
// display or Qt's offscreen platform it would ask for the password in a window nobody answers.
TEST_F(RudorarProgram, AStationATestStartsHasNoScreenWhateverTheTestProgramHas) {
  const char* inherited = std::getenv("QT_QPA_PLATFORM");
  const std::string kept = inherited ? inherited : "";
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto station = Station({"/ServerParams", Cs(ClosedPort()), "/Pid:DEMO"});
  // Ends with its reason long before the patience of a test runs out, or never.
  const int status = station->Wait(30000);
  if (inherited) {
    ::setenv("QT_QPA_PLATFORM", kept.c_str(), 1);
  } else {
    ::unsetenv("QT_QPA_PLATFORM");
  }
  EXPECT_EQ(status, 3) << station->Output();
  EXPECT_NE(station->Output().find("No password given for DEMO"), std::string::npos)
      << station->Output();
}

TEST_F(RudorarProgram, AnOrderServerThatCannotBeReachedIsRetriedWithTheReasonEachTime) {
  const int port = ClosedPort();
  auto station =
      Station({"/ServerParams", Cs(port), QuoteServer(), "/Pid:DEMO"}, {{"ORV_PASSWORD", "p"}});
  const std::string reason = "Order server 127.0.0.1:" + std::to_string(port) + ": connect to";
  ASSERT_TRUE(station->Shows(reason)) << station->Output();
  const std::string output = station->Output();
  EXPECT_NE(output.find("failed: Connection refused", output.find(reason)), std::string::npos)
      << output;
  // The console hears a record just before the file has it.
  EXPECT_TRUE(Eventually([&] { return Log().find(reason) != std::string::npos; })) << Log();
  // Retrying is not an end: the user ends it, and that is no failure.
  EXPECT_EQ(station->Stop(), 0) << station->Output();
}

TEST_F(RudorarProgram, AnUntrustedCertificateIsRefusedNamingTheServerAndWhy) {
  const int port = StartOrderServer();
  ASSERT_GT(port, 0);
  auto station =
      Station({"/ServerParams", Cs(port), QuoteServer(), "/Pid:DEMO"},
              {{"ORV_PASSWORD", kRightPassword}, {"ORV_TLS_CA_FILE", m_certs.OtherCaFile()}});
  const std::string reason = "Order server 127.0.0.1:" + std::to_string(port) +
                             ": TLS certificate verification failed for 127.0.0.1: ";
  ASSERT_TRUE(station->Shows(reason)) << station->Output();
  // The console hears a record just before the file has it.
  EXPECT_TRUE(Eventually([&] { return Log().find(reason) != std::string::npos; })) << Log();
  EXPECT_EQ(station->Output().find("Logged in"), std::string::npos);
  EXPECT_EQ(station->Stop(), 0) << station->Output();
}

TEST_F(RudorarProgram, ARefusedLoginEndsTheRunWithItsReason) {
  const int port = StartOrderServer();
  ASSERT_GT(port, 0);
  auto station = Station({"/ServerParams", Cs(port), QuoteServer(), "/Pid:DEMO"},
                         {{"ORV_PASSWORD", "wrong password 1"}});
  EXPECT_EQ(station->Wait(), 4) << station->Output();
  EXPECT_NE(station->Output().find("Login refused: "), std::string::npos) << station->Output();
  EXPECT_NE(Log().find("Login refused: "), std::string::npos);
}

TEST_F(RudorarProgram, TheRightPasswordFromItsFileLogsInAndTheUserEndsTheRunWithZero) {
  const int port = StartOrderServer();
  ASSERT_GT(port, 0);
  const fs::path file = m_folder / "password";
  std::ofstream(file) << kRightPassword << "\n";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  auto station = Station({"/ServerParams", Cs(port), QuoteServer(), "/Pid:DEMO"},
                         {{"ORV_PASSWORD_FILE", file.string()}});
  ASSERT_TRUE(station->Shows("Logged in to VEZ")) << station->Output();
  // A second start of the same user hands over to the first and says so.
  CRun second({ORV_RUDORAR, "/ServerParams", Cs(port), "/Pid:DEMO"},
              {{"XDG_RUNTIME_DIR", m_folder.string()}}, m_folder, m_folder / "second.out");
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_NE(second.Output().find("Rudorar already runs for this user"), std::string::npos)
      << second.Output();
  EXPECT_EQ(station->Stop(), 0) << station->Output();
}

namespace {

std::vector<pid_t> Descendants(pid_t root) {
  std::map<pid_t, pid_t> parents;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[std::stoi(name)] = parent;
  }
  std::vector<pid_t> found{root};
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == found[i]) found.push_back(pid);
    }
  }
  return found;
}

// A process's command line or environment, its NULs made blanks.
std::string ProcText(pid_t pid, const char* what) {
  std::string text = ReadFile(fs::path("/proc") / std::to_string(pid) / what);
  for (char& c : text) c = c == '\0' ? ' ' : c;
  return text;
}

}  // namespace

TEST_F(RudorarProgram, TheRunScriptShowsThePasswordInNoCommandLine) {
  auto script = std::make_unique<CRun>(
      std::vector<std::string>{"/bin/bash", ORV_SOURCE_DIR "/scripts/run", "/Sym:IBM"},
      std::map<std::string, std::string>{{"ORV_RUN_PROGRAMS", ORV_BINARY_DIR},
                                         {"ORV_RUN_DIR", (m_folder / "run").string()},
                                         {"XDG_RUNTIME_DIR", m_folder.string()}},
      m_folder, m_folder / "run.out");
  ASSERT_TRUE(script->Shows("Logged in to VEZ")) << script->Output();
  std::string password;
  const std::vector<pid_t> tree = Descendants(script->Pid());
  for (pid_t pid : tree) {
    const std::string environment = ProcText(pid, "environ");
    const std::size_t at = environment.find("ORV_TEST_PASSWORD=");
    if (at == std::string::npos) continue;
    password = environment.substr(at + 18, environment.find(' ', at) - at - 18);
  }
  ASSERT_GE(password.size(), 16u) << "the order server holds the run's password";
  bool sawStation = false;
  for (pid_t pid : tree) {
    const std::string commandLine = ProcText(pid, "cmdline");
    sawStation = sawStation || commandLine.find("/Pid:DEMO") != std::string::npos;
    EXPECT_EQ(commandLine.find(password), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find("Password:"), std::string::npos) << commandLine;
  }
  EXPECT_TRUE(sawStation);
  EXPECT_EQ(script->Stop(), 0) << script->Output();
  EXPECT_TRUE(fs::exists(m_folder / "run" / "$OrvLog.txt")) << "the run folder is kept";
  // The news windows' stores start with the run's feed server.
  EXPECT_NE(ReadFile(m_folder / "run" / "rss.xml").find("/markets.xml</link>"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_folder / "run" / "tls")) << "the run's keys go with it";
}

TEST_F(RudorarProgram, ThePasswordIsGoneFromTheRunningStationsEnvironment) {
  const int port = StartOrderServer();
  ASSERT_GT(port, 0);
  const fs::path file = m_folder / "password";
  std::ofstream(file) << "unused\n";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  auto station = Station({"/ServerParams", Cs(port), QuoteServer(), "/Pid:DEMO"},
                         {{"ORV_PASSWORD", kRightPassword}, {"ORV_PASSWORD_FILE", file.string()}});
  ASSERT_TRUE(station->Shows("Logged in to VEZ")) << station->Output();
  // What any program of the same user reads there ("ps e" too), for as long as the run lasts.
  const std::string environment = ProcText(station->Pid(), "environ");
  EXPECT_FALSE(environment.empty());
  EXPECT_EQ(environment.find(kRightPassword), std::string::npos);
  EXPECT_EQ(environment.find("ORV_PASSWORD"), std::string::npos);
  EXPECT_EQ(station->Stop(), 0) << station->Output();
}
