// What a connection costs the program that accepts it, whatever else the host holds.
//
// AcceptWithPeerCheck: a loopback connect, its accept and the check that its peer runs as this
// user (and both closes), with 10,000 other TCP sockets open on the host (5,000 connected pairs
// held by this program). The check asks the kernel about the one peer socket, so its cost does not
// grow with the sockets the host holds.
//
// PeerCheckAlone: the check by itself, what an accept pays for it.
//
// IdleConnectionMemory: the heap an accepted GUI-thread connection holds once idle, after it
// received a few small messages: the number reported is bytes per connection.
//
// SendDuringPingBomb: a send on a quote connection, as the GUI thread makes it, while the
// connection's worker reads a compressed ping bomb from a peer that reads what comes back. The
// time is the send's (real time: it is what the GUI thread waits); bomb_pings_per_s is how fast
// the peer gets the bomb out, which the reader's pace sets.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/LocalPeer.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/SocketThread.h"
#include "socketlib/tests/SocketTestSupport.h"

using sockettest::ConnectTo;
using sockettest::CPingBombPeer;
using sockettest::CRecordingWindow;
using sockettest::ListenOnLoopback;
using sockettest::PumpUntil;

namespace {

constexpr int kOtherSockets = 10000;

bool RaiseDescriptorLimit(rlim_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max < wanted) limit.rlim_max = wanted;
  limit.rlim_cur = wanted;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Connected pairs on loopback, `count` sockets in all.
std::vector<int> OpenOtherSockets(int count) {
  std::vector<int> fds;
  sockaddr_in address{};
  const int listener = ListenOnLoopback(address, 4096);
  for (int i = 0; i < count / 2; ++i) {
    const int client = ConnectTo(address);
    const int server = client >= 0 ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    if (client < 0 || server < 0) break;
    fds.push_back(client);
    fds.push_back(server);
  }
  ::close(listener);
  return fds;
}

// A host holding kOtherSockets TCP sockets, and a listening socket on loopback.
class CBusyHost {
 public:
  explicit CBusyHost(benchmark::State& state) : m_state(state) {
    if (!RaiseDescriptorLimit(kOtherSockets + 1024)) {
      state.SkipWithError("the descriptor limit cannot be raised");
      return;
    }
    m_others = OpenOtherSockets(kOtherSockets);
    listener = ListenOnLoopback(address, 4096);
    state.counters["other_sockets"] = static_cast<double>(m_others.size());
  }
  ~CBusyHost() {
    if (listener >= 0) ::close(listener);
    for (int fd : m_others) ::close(fd);
    if (refused) m_state.SkipWithError("a peer of this user was refused");
  }
  CBusyHost(const CBusyHost&) = delete;
  CBusyHost& operator=(const CBusyHost&) = delete;
  bool Ready() const { return listener >= 0; }
  void Check(int fd) {
    CString reason;
    if (!CheckLocalPeer(fd, reason)) ++refused;
  }

  sockaddr_in address{};
  int listener = -1;
  int refused = 0;

 private:
  benchmark::State& m_state;
  std::vector<int> m_others;
};

void BM_AcceptWithPeerCheck(benchmark::State& state) {
  CBusyHost host(state);
  if (!host.Ready()) return;
  const bool check = state.range(0) != 0;
  // The whole round (connect, accept, check, both closes) is timed: pausing the timer costs more
  // than the check itself.
  for (auto _ : state) {
    const int client = ConnectTo(host.address);
    const int accepted = ::accept4(host.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (check) host.Check(accepted);
    ::close(accepted);
    ::close(client);
  }
}
// Argument 1: with the peer check; 0: the connect and accept alone, for comparison.
BENCHMARK(BM_AcceptWithPeerCheck)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The check alone, on one accepted connection, with the same 10,000 other sockets open.
void BM_PeerCheckAlone(benchmark::State& state) {
  CBusyHost host(state);
  if (!host.Ready()) return;
  const int client = ConnectTo(host.address);
  const int accepted = ::accept4(host.listener, nullptr, nullptr, SOCK_CLOEXEC);
  for (auto _ : state) host.Check(accepted);
  ::close(accepted);
  ::close(client);
}
BENCHMARK(BM_PeerCheckAlone)->Unit(benchmark::kMicrosecond);

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_IdleConnectionMemory(benchmark::State& state) {
  constexpr int kConnections = 1000;
  if (!RaiseDescriptorLimit(2 * kConnections + 1024)) {
    state.SkipWithError("the descriptor limit cannot be raised");
    return;
  }
  CMsgLoop loop;
  for (auto _ : state) {
    CListenSocket listener;
    std::vector<std::unique_ptr<CDataSocket>> accepted;
    listener.SetAcceptCallback([&](CListenSocket* l, int) {
      auto connection = std::make_unique<CDataSocket>();
      connection->SetMsgCallback([](CDataSocket*, CBaseMsg* msg) { delete msg; });
      if (l->Accept(*connection)) accepted.push_back(std::move(connection));
    });
    listener.Listen(0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
    CString hello;
    CIdentifyMsg identify;
    identify.Pid = "BENCH";
    identify.OrvEncode(hello);
    std::vector<int> clients;
    accepted.reserve(kConnections);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kConnections; ++i) {
      const int fd = ConnectTo(address);
      for (int m = 0; m < 3; ++m) ::send(fd, hello.GetString(), hello.GetLength(), MSG_NOSIGNAL);
      clients.push_back(fd);
      while (static_cast<int>(accepted.size()) <= i) loop.RunOnce(10);
    }
    // Until every message has been read: the connections are idle then.
    for (int round = 0; round < 100; ++round) loop.RunOnce(1);
    const std::size_t after = HeapInUse();
    state.counters["heap_bytes_per_connection"] =
        static_cast<double>(after - before) / kConnections;
    state.counters["receive_buffer_bytes"] = accepted.front()->GetReceiveCapacity();
    accepted.clear();
    for (int fd : clients) ::close(fd);
  }
}
BENCHMARK(BM_IdleConnectionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A received-message queue that drops what it gets: a ping bomb gives it nothing.
class CDroppingSink : public CReceivedMsgSink {
 public:
  int QueueReceivedMsg(std::unique_ptr<CBaseMsg>, CSocketThread*) override { return 0; }
};

void BM_SendDuringPingBomb(benchmark::State& state) {
  CMsgLoop loop;
  CRecordingWindow window(loop);
  CDroppingSink sink;
  sockaddr_in address{};
  const int listener = ListenOnLoopback(address);
  auto conn = std::make_unique<CSocketThread>(window.Handle(), &sink);
  conn->Connect("127.0.0.1", ntohs(address.sin_port));
  const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0 || !PumpUntil(loop, [&] { return conn->GetState() == LinkStates::Connected; })) {
    state.SkipWithError("the connection did not come up");
    return;
  }
  const char frame[] = "1=000000~2=0001~";
  {
    CPingBombPeer bomb(peer);
    PumpUntil(loop, [&] { return conn->IsCompressed(); });
    const long blocks = bomb.BlocksSent();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      if (!conn->SendRaw(frame, kTextHeaderLen)) {
        state.SkipWithError("a send failed");
        break;
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["bomb_pings_per_s"] =
        static_cast<double>(bomb.BlocksSent() - blocks) * CPingBombPeer::kPingsPerBlock / seconds;
    conn.reset();
    bomb.Stop();
  }
  ::close(peer);
  ::close(listener);
}
BENCHMARK(BM_SendDuringPingBomb)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
