// Rudorar as a program, against peers and files that try to make it use all memory or hang:
// a quote server that sends a compressed ping bomb (reading the echoes or not) or a flood of
// frames that do not decode, and a FIFO or a folder in the place of each file it reads at
// start-up. It must keep its memory bounded, answer its local programs, say what it refused,
// and end at once on SIGTERM.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "msglib/core/FrameDetect.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/sys/tests/ProgramRun.h"
#include "socketlib/tests/SocketTestSupport.h"
#include "socketlib/tests/TestCertificates.h"
#include "testsupport/TempFolder.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A program started for the test, its output in a file, always ended.
class CChild {
 public:
  // `environment` replaces the inherited variables it names (see programrun::ChildEnvironment).
  CChild(const std::vector<std::string>& args,
         const std::map<std::string, std::string>& environment, const std::string& output,
         bool firstLineOnPipe = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = programrun::ChildEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2] = {-1, -1};
    if (firstLineOnPipe && ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (firstLineOnPipe) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
      posix_spawn_file_actions_addclose(&actions, out[0]);
    } else {
      posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
      m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (firstLineOnPipe) {
      ::close(out[1]);
      m_out = out[0];
    }
  }
  ~CChild() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) ::close(m_out);
  }
  pid_t Pid() const { return m_pid; }
  // The next line the program printed on its standard output; empty after `limitMs`. Waiting,
  // it calls `meanwhile` every 20 ms.
  std::string ReadLine(int limitMs = 30000, const std::function<void()>& meanwhile = {}) {
    std::string line;
    const auto end = SteadyClock::now() + std::chrono::milliseconds(limitMs);
    while (SteadyClock::now() < end) {
      if (meanwhile) meanwhile();
      pollfd p{m_out, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char c = 0;
      if (::read(m_out, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  // Ends the program with `signal`; how long it took, or -1 when it did not end within
  // `limitMs` or was not ended by its own exit.
  double EndWith(int signal, int limitMs) {
    const auto start = SteadyClock::now();
    ::kill(m_pid, signal);
    while (SteadyClock::now() - start < std::chrono::milliseconds(limitMs)) {
      int status = 0;
      const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
      if (done == m_pid) {
        m_pid = -1;
        if (!WIFEXITED(status)) return -1;
        return std::chrono::duration<double>(SteadyClock::now() - start).count();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }
  // The program's resident memory now, in KiB (0 when gone).
  long ResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The TCP ports the process `pid` listens on: its sockets found in the kernel's tables.
std::vector<int> ListeningPorts(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::set<std::string> inodes;
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator(proc + "/fd", error)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::vector<int> ports;
  for (const char* table : {"/net/tcp", "/net/tcp6"}) {
    std::ifstream in(proc + table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      // 0A: listening.
      if (state != "0A" || !inodes.count(inode)) continue;
      ports.push_back(static_cast<int>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16)));
    }
  }
  return ports;
}

// Reads from `fd` into `held` until a whole frame of type `type` is at its front (frames of
// other types before it are skipped); false when it did not come by `deadline`.
bool ReadFrameOfType(int fd, int type, std::string& held, SteadyClock::time_point deadline) {
  for (;;) {
    FrameInfo info;
    while (OrvDetectFrame(held.data(), held.size(), info) == FrameStatus::Complete) {
      const bool found = info.msgType == type;
      held.erase(0, static_cast<std::size_t>(info.msgLen));
      if (found) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) return false;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    held.append(chunk, static_cast<std::size_t>(n));
  }
}

// What a chart program asks when it starts: it connects to the station's port for local
// programs, is greeted with the station's identification, identifies itself and is answered with
// the station's configuration. How long the slower of the two answers took in milliseconds, or
// -1 when one did not come within `limitMs`.
double LocalRequestMs(int port, int limitMs) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const auto start = SteadyClock::now();
  const int fd = sockettest::ConnectTo(address);
  if (fd < 0) return -1;
  const auto deadline = start + std::chrono::milliseconds(limitMs);
  std::string held;
  double slowest = -1;
  if (ReadFrameOfType(fd, MsgTypes::IdentifyMsg, held, deadline)) {
    slowest = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    CIdentifyMsg identify;
    identify.Pid = "CHART";
    identify.ProcessType = 101;
    CString frame;
    const auto asked = SteadyClock::now();
    if (identify.OrvEncode(frame) && sockettest::WriteAll(fd, frame.Str()) &&
        ReadFrameOfType(fd, MsgTypes::StationConfigMsg, held, deadline)) {
      slowest = std::max(
          slowest, std::chrono::duration<double, std::milli>(SteadyClock::now() - asked).count());
    } else {
      slowest = -1;
    }
  }
  ::close(fd);
  return slowest;
}

class HostilePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_temp.Path().empty());
    m_folder = m_temp.Path();
    ASSERT_TRUE(m_certs.Ok());
  }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "%s\n", ReadFile(m_folder / "station.txt").c_str());
  }
  // The station, logged in to an order server of its own, with `quotePort` as its quote
  // server, run in the test's folder.
  std::unique_ptr<CChild> StartStation(const std::string& orderPort, const std::string& quotePort) {
    const std::string folder = m_folder.string();
    return std::make_unique<CChild>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "cd \"$0\" && exec \"$1\" /Pid:TRADER1 /Password:s3cret "
                                 "/Cs:127.0.0.1:$2 /Qcs:127.0.0.1:$3 /ServerParams",
                                 folder, ORV_RUDORAR, orderPort, quotePort},
        // The single-instance lock in the test's folder: stations of other tests never meet it.
        std::map<std::string, std::string>{{"ORV_TLS_CA_FILE", m_certs.CaFile()},
                                           {"ASAN_OPTIONS", SmallQuarantine()},
                                           {"XDG_RUNTIME_DIR", folder}},
        (m_folder / "station.txt").string());
  }
  // The test order server, for the user the stations log in as; `port` empty when it did not
  // start.
  std::unique_ptr<CChild> StartOrderServer(std::string& port) {
    auto orders = std::make_unique<CChild>(
        std::vector<std::string>{ORV_ORDER_SERVER, "--cert", m_certs.ServerCertFile(), "--key",
                                 m_certs.ServerKeyFile(), "--user", "TRADER1"},
        std::map<std::string, std::string>{{"ORV_TEST_PASSWORD", "s3cret"}},
        (m_folder / "orders.txt").string(), true);
    port = orders->ReadLine();
    return orders;
  }
  // The hostile quote server making `attack`, and a station logged in to `orderPort` with it as
  // its quote server, each set as far as it started. True once the station connected to it and
  // the attack is on.
  bool StartUnderAttack(const char* attack, const std::string& orderPort,
                        std::unique_ptr<CChild>& quotes, std::unique_ptr<CChild>& station) {
    quotes = std::make_unique<CChild>(
        std::vector<std::string>{ORV_HOSTILE_QUOTE_SERVER, "--attack", attack},
        std::map<std::string, std::string>{}, (m_folder / "quotes.txt").string(), true);
    const std::string quotePort = quotes->ReadLine();
    if (quotePort.empty()) return false;
    station = StartStation(orderPort, quotePort);
    return station->Pid() > 0 && quotes->ReadLine() == "attacking";
  }
  // A sanitizer build keeps up to 256 MB of freed memory back to catch late uses; a flood
  // churns through that much, so the bound would measure the sanitizer, not the station.
  // Ignored by a release build.
  static std::string SmallQuarantine() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options;
    if (inherited != nullptr && *inherited != '\0') options += std::string(inherited) + ":";
    return options + "quarantine_size_mb=16";
  }
  CTempFolder m_temp{"orv-hostile"};
  std::filesystem::path m_folder;
  sockettest::CTestCertificates m_certs;
};

TEST_F(HostilePeers, AQuoteServerThatAttacksNeverTakesTheStationsMemoryNorItsEnd) {
  // The station as a whole, servers and windows included, lives in far less.
  constexpr long kMemoryBoundKiB = 400 * 1024;
  std::string orderPort;
  const std::unique_ptr<CChild> orders = StartOrderServer(orderPort);
  ASSERT_FALSE(orderPort.empty());
  for (const char* attack : {"ping-bomb", "undecodable"}) {
    SCOPED_TRACE(attack);
    std::unique_ptr<CChild> quotes;
    std::unique_ptr<CChild> station;
    ASSERT_TRUE(StartUnderAttack(attack, orderPort, quotes, station))
        << "the station never came under attack";
    // The peak of the station's memory is watched throughout the attack.
    long peak = 0;
    const auto watch = [&] { peak = std::max(peak, station->ResidentKiB()); };
    if (std::string(attack) == "undecodable") {
      // Until the station drops the connection that floods it (its next try is 10 s away).
      ASSERT_EQ(quotes->ReadLine(30000, watch), "ended") << "the station never dropped the flood";
    } else {
      // The bomb outlasts any test: five seconds of it.
      const auto end = SteadyClock::now() + std::chrono::seconds(5);
      while (SteadyClock::now() < end) {
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    watch();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kMemoryBoundKiB);
    // Well within a second in a release build on a quiet machine (the figure is printed); the
    // bound leaves room for a sanitizer build on a loaded one, as an attack kept it from ending
    // at all.
    const double seconds = station->EndWith(SIGTERM, 10000);
    EXPECT_GE(seconds, 0.0) << "SIGTERM did not end the station within ten seconds";
    std::printf("%s: peak %ld KiB, ended %.3f s after SIGTERM\n", attack, peak, seconds);
    const std::string said = ReadFile(m_folder / "station.txt");
    // Frames that do not decode are told as a count, a line every few seconds at most.
    EXPECT_LE(CountLines(said, "Message that does not decode"), 3);
    if (std::string(attack) == "undecodable") {
      EXPECT_GE(CountLines(said, "Message that does not decode"), 1);
    }
  }
}

TEST_F(HostilePeers, APingBombFromAServerThatReadsTheEchoesNeverHoldsUpTheStation) {
  std::string orderPort;
  const std::unique_ptr<CChild> orders = StartOrderServer(orderPort);
  ASSERT_FALSE(orderPort.empty());
  std::unique_ptr<CChild> quotes;
  std::unique_ptr<CChild> station;
  ASSERT_TRUE(StartUnderAttack("reading-ping-bomb", orderPort, quotes, station))
      << "the station never came under attack";
  const auto attackStart = SteadyClock::now();
  std::vector<int> ports;
  ASSERT_TRUE(programrun::Eventually([&] {
    ports = ListeningPorts(station->Pid());
    return ports.size() == 1;
  })) << ports.size()
      << " listening ports";
  // The first answer may wait for the rest of the start-up.
  ASSERT_GE(LocalRequestMs(ports[0], 10000), 0.0) << "a local program got no answer";
  // From then on a request every quarter second, through the login (the station's first sends
  // to its quote server) and a dozen more after it, the bomb going on all the while. A request
  // gets a second: one that waited so long would still have found a station that works.
  double slowest = 0;
  int requests = 0;
  int unanswered = 0;
  int afterLogin = 0;
  bool loggedIn = false;
  while (afterLogin < 12 && SteadyClock::now() - attackStart < std::chrono::seconds(90)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double ms = LocalRequestMs(ports[0], 1000);
    ++requests;
    if (ms < 0) ++unanswered;
    slowest = std::max(slowest, ms);
    if (loggedIn) ++afterLogin;
    loggedIn =
        loggedIn || ReadFile(m_folder / "station.txt").find("Logged in") != std::string::npos;
  }
  ASSERT_TRUE(loggedIn) << "the station never logged in";
  EXPECT_EQ(unanswered, 0);
  // A release build on a quiet machine answers within a few milliseconds and ends well within a
  // second (the figures are printed); the bounds leave room for a sanitizer build on a loaded
  // machine, as the attack kept the station from answering or ending at all.
  EXPECT_LT(slowest, 500.0);
  const double seconds = station->EndWith(SIGTERM, 10000);
  EXPECT_GE(seconds, 0.0) << "SIGTERM did not end the station within ten seconds";
  const double attackSeconds =
      std::chrono::duration<double>(SteadyClock::now() - attackStart).count();
  // The bomb's pings get one echo a keep-alive interval (20 s), the first at once; the station's
  // own keep-alives, one an interval, come back too.
  const std::string ended = quotes->ReadLine(10000);
  long pingsBack = -1;
  ASSERT_EQ(std::sscanf(ended.c_str(), "ended, %ld pings back", &pingsBack), 1) << ended;
  EXPECT_LE(pingsBack, 2 * (static_cast<long>(attackSeconds / 20) + 1));
  std::printf(
      "reading ping bomb, %.1f s: slowest of %d local requests %.1f ms, %d unanswered, ended "
      "%.3f s after SIGTERM, %ld pings back\n",
      attackSeconds, requests, slowest, unanswered, seconds, pingsBack);
}

TEST_F(HostilePeers, AFifoOrAFolderInThePlaceOfEachFileItReadsNeverHoldsUpTheStart) {
  const char* files[] = {"$OrvValues.ini",   "$OrvLast.ini",     "$OrvGlobal.ini",
                         "$OrvDef.ini",      "$OrvLog.txt",      "$OrvSymInfo.dat",
                         "$OrvDestInfo.dat", "$OrvSecrets.dat",  "$OrvFees.dat",
                         "$OrvLocal.dat",    "$OrvIntRates.dat", "$OrvScsd.dat",
                         "$OrvSymCode.txt",  "$OrvSpreads.dat",  "$OrvMasterGroups.dat"};
  // The order server: a socket that only sees whether the station got as far as its login.
  sockaddr_in address{};
  const int server = sockettest::ListenOnLoopback(address);
  ASSERT_GE(server, 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  for (const char* kind : {"FIFO", "folder"}) {
    SCOPED_TRACE(kind);
    for (const char* file : files) {
      const std::string path = (m_folder / file).string();
      std::filesystem::remove_all(path);
      ASSERT_EQ(
          std::string(kind) == "FIFO" ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700),
          0);
    }
    // Its order and quote server both: whichever it connects first shows it got that far.
    std::unique_ptr<CChild> station = StartStation(port, port);
    pollfd p{server, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 30000), 1) << "the start-up never reached its servers";
    const int login = ::accept(server, nullptr, nullptr);
    ::close(login);
    // Generous: a sanitized station on a busy machine has taken over five seconds to exit.
    EXPECT_GE(station->EndWith(SIGTERM, 15000), 0.0) << "SIGTERM did not end the station";
    const std::string said = ReadFile(m_folder / "station.txt");
    const char* reason =
        std::string(kind) == "FIFO" ? "it is not a regular file" : "it is a folder";
    // The files it reads before it connects.
    for (const char* file : {"$OrvGlobal.ini", "$OrvDef.ini", "$OrvLast.ini", "$OrvLog.txt"}) {
      EXPECT_NE(said.find(std::string(file) + ": " + reason), std::string::npos) << file;
    }
  }
  ::close(server);
}

}  // namespace
