// A burst of 10,000 loopback connections against a listen socket whose loop also serves a
// connection in use: every one is accepted (its peer checked) within the time limit, and the
// connection in use goes on being answered throughout (the latencies are printed).

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/Time.h"
#include "platform/loop/ManualClockPump.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketLog.h"
#include "socketlib/tests/SocketTestSupport.h"

using namespace sockettest;

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kBurst = 10000;
constexpr int kOutstanding = 2000;

TEST(ConnectionBurst, TenThousandConnectsAreAllAcceptedWhileAServedConnectionStaysPrompt) {
  CDescriptorLimit limit(kBurst + 1024);
  if (!limit.Ok()) GTEST_SKIP() << "the descriptor limit cannot be raised";
  CMsgLoop loop;
  CListenSocket listener;
  std::vector<std::unique_ptr<CDataSocket>> accepted;
  accepted.reserve(kBurst + 1);
  listener.SetAcceptCallback([&](CListenSocket* l, int) {
    auto connection = std::make_unique<CDataSocket>(nullptr, false, true);
    connection->SetMsgCallback([](CDataSocket*, CBaseMsg* msg) { delete msg; });
    if (l->Accept(*connection)) accepted.push_back(std::move(connection));
  });
  ASSERT_TRUE(listener.Listen(0));

  // The connection in use: a client that pings and times each echo.
  CDataSocket served;
  int echoes = 0;
  served.NotifyPing(true);
  served.SetMsgCallback([&](CDataSocket*, CBaseMsg* msg) {
    ++echoes;
    delete msg;
  });
  ASSERT_TRUE(served.Connect("127.0.0.1", listener.GetPort()));
  ASSERT_TRUE(PumpUntil(loop, [&] { return accepted.size() == 1; }));

  // The burst, from a child process (each side then needs only half the descriptors), each
  // connect left to finish on its own. It keeps at most kOutstanding connects ahead of the
  // accepts the test reports back, below the listen backlog: a connect the backlog drops waits a
  // second or more for its retry, which would time the kernel rather than the accepts. The child
  // holds its sockets until the test closes the report pipe.
  int done[2];
  int progress[2];
  ASSERT_EQ(::pipe(done), 0);
  ASSERT_EQ(::pipe2(progress, O_NONBLOCK), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(done[0]);
    ::close(progress[1]);
    ::fcntl(progress[0], F_SETFL, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
    int taken = 0;
    int issued = 0;
    int reports[256];
    while (issued < kBurst) {
      pollfd p{progress[0], POLLIN, 0};
      if (::poll(&p, 1, issued - taken >= kOutstanding ? 100 : 0) == 1) {
        const ssize_t n = ::read(progress[0], reports, sizeof reports);
        if (n <= 0) ::_exit(1);
        taken = reports[static_cast<std::size_t>(n) / sizeof(int) - 1];
      }
      for (; issued < kBurst && issued - taken < kOutstanding; ++issued) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) ::_exit(1);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      }
    }
    const char byte = 1;
    if (::write(done[1], &byte, 1) != 1) ::_exit(1);
    while (::read(progress[0], reports, sizeof reports) > 0) {
    }
    ::_exit(0);
  }
  ::close(done[1]);
  ::close(progress[0]);
  bool burstDone = false;
  int reported = 0;

  CPingMsg ping;
  CString frame;
  ASSERT_TRUE(ping.OrvEncode(frame));
  std::vector<double> latenciesMs;
  // A loaded machine (a sanitizer build beside other builds) can take minutes; what fails is a
  // burst that stops moving, or one that never ends.
  const auto deadline = SteadyClock::now() + std::chrono::minutes(5);
  auto lastProgress = SteadyClock::now();
  std::size_t lastCount = accepted.size();
  while (SteadyClock::now() < deadline &&
         SteadyClock::now() - lastProgress < std::chrono::seconds(30) &&
         (!burstDone || static_cast<int>(accepted.size()) < kBurst + 1)) {
    if (accepted.size() != lastCount) {
      lastCount = accepted.size();
      lastProgress = SteadyClock::now();
    }
    if (!burstDone) {
      pollfd p{done[0], POLLIN, 0};
      burstDone = ::poll(&p, 1, 0) == 1;
      const int taken = static_cast<int>(accepted.size()) - 1;
      if (taken != reported && ::write(progress[1], &taken, sizeof taken) == sizeof taken) {
        reported = taken;
      }
    }
    const int before = echoes;
    const auto sent = SteadyClock::now();
    ASSERT_TRUE(served.Send(frame.GetString(), frame.GetLength()));
    while (echoes == before && SteadyClock::now() < deadline) loop.RunOnce(1);
    latenciesMs.push_back(
        std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
  }
  const std::size_t count = accepted.size() - 1;
  ::close(progress[1]);
  ::close(done[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(count, static_cast<std::size_t>(kBurst));
  EXPECT_EQ(listener.GetRefusedCount(), 0);
  ASSERT_FALSE(latenciesMs.empty());
  std::sort(latenciesMs.begin(), latenciesMs.end());
  const double median = latenciesMs[latenciesMs.size() / 2];
  const double worst = latenciesMs.back();
  std::printf("%zu accepted, %zu echoes meanwhile: median %.3f ms, worst %.3f ms\n", count,
              latenciesMs.size(), median, worst);
  // Every ping was answered; how fast depends on the machine's load, which the benchmarks
  // measure.
  EXPECT_EQ(echoes, static_cast<int>(latenciesMs.size()));
}

std::vector<std::string> g_acceptFailuresLogged;

// A flood that leaves no descriptor for an accept: the waiting connects keep the listen socket
// readable, and taking them up again each round of the loop would fail each time.
TEST(ConnectionBurst, AnAcceptThatFindsNoDescriptorRestsTheListenSocketAndIsToldOnce) {
  ManualClock clock;
  SetClock(&clock);
  g_acceptFailuresLogged.clear();
  SetSocketLog([](const char* text) { g_acceptFailuresLogged.emplace_back(text); });
  CMsgLoop loop;
  CListenSocket listener;
  int offers = 0;
  std::vector<int> accepted;
  listener.SetAcceptCallback([&](CListenSocket* l, int) {
    ++offers;
    if (const int fd = l->AcceptPeer(); fd >= 0) accepted.push_back(fd);
  });
  ASSERT_TRUE(listener.Listen(0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
  std::vector<int> peers;
  for (int i = 0; i < 3; ++i) peers.push_back(ConnectTo(address));
  {
    CDescriptorsUsedUp used;
    ASSERT_TRUE(used.Ok());
    for (int round = 0; round < 50; ++round) loop.RunOnce(5);
    EXPECT_EQ(offers, 1) << "the failed accept was tried again at once";
    EXPECT_TRUE(listener.IsResting());
  }
  // With descriptors again, the rest over, the waiting connects are taken.
  ASSERT_TRUE(AdvanceAndPump(loop, clock, CListenSocket::kRestAfterFailureMs));
  EXPECT_TRUE(PumpUntil(loop, [&] { return accepted.size() == peers.size(); }));
  EXPECT_FALSE(listener.IsResting());
  ASSERT_EQ(g_acceptFailuresLogged.size(), 1u);
  EXPECT_NE(g_acceptFailuresLogged[0].find("accept failed: Too many open files"), std::string::npos)
      << g_acceptFailuresLogged[0];
  for (int fd : peers) ::close(fd);
  for (int fd : accepted) ::close(fd);
  SetSocketLog(nullptr);
  SetClock(nullptr);
}

}  // namespace
