// Frame benchmark: the GUI thread's share of two paths of the message handler and the hub, in a
// station logged in to the loopback servers.
//
// OrderUpdateToFiftyWindows: one order update frame from the order server's connection made into
// its message, dispatched through the handler's table into the cache (an order already held)
// and out to 50 windows registered for its account. Goal: under 2 us.
//
// BroadcastToFiftyFramesAndTenPrograms: one settings broadcast of the hub, a general message to
// 10 local programs (connections to the station's listen socket, drained by a reader thread) and
// the event to 50 frames. Goal: under 50 us.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/loop/MsgLoop.h"
#include "testsupport/TempFolder.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

constexpr int kWindows = 50;
constexpr int kPrograms = 10;

// Each callback just adds to a counter, so the figures measure the way to a window and not a
// window's work. The benchmarks compare the counters with the iteration count at the end.
class CCountingFrame : public CBaseFrame {
 public:
  CCountingFrame() : CBaseFrame(104) {}
  void OnUpdateMsg(CBaseMsg*, void*) override { ++updates; }
  void OnSettingsChanged(const SSettingsChange&) override { ++events; }
  long long updates = 0;
  long long events = 0;
};

// A station logged in to loopback servers on the real clock, in a working folder of its own.
class CLoggedInStation {
 public:
  CLoggedInStation() {
    m_quotes = std::make_unique<CQuoteServer>(m_loop, nullptr, 0, false);
    // The servers listen before the settings below are filled, because the ports are read back
    // with GetPort and not fixed beforehand.
    m_quotes->Listen(0);
    m_orders = std::make_unique<COrderServer>(m_loop, nullptr, "BENCH", "b3nchpass");
    m_orders->SetBook(COrderServer::DemoBook());
    m_orders->SetFillAtOnce(false);
    m_orders->Listen(0);
    m_global = std::make_unique<CGlobal>();
    m_global->SetSecurePortBase(65536);
    CQxCmdLineInfo& cmd = m_global->CmdLine;
    cmd.ServerParams = true;
    cmd.ServerIp = "127.0.0.1";
    cmd.ServerPort = static_cast<int>(m_orders->GetPort());
    cmd.QuoteServerHosts.push_back("127.0.0.1");
    cmd.QuoteServerPorts.push_back(static_cast<int>(m_quotes->GetPort()));
    // The user and password must equal the pair given to the order server above, or the login
    // fails and the station is never ready.
    cmd.Pid = "BENCH";
    cmd.Password.Set("b3nchpass");
    m_frame = new CMainFrame;
    m_frame->CreateMainWindow();
    m_frame->StartSession();
    // The servers and the station share one loop, so turning it here serves both ends of the
    // login. Waiting for the order list as well keeps its loading out of the timed loops.
    m_ready = Pump([&] {
      return m_global->IsLoggedIn() && !m_global->IsLoginInProgress() &&
             m_global->Cache.GetOrderListState('E')->ListLoaded;
    });
  }
  // The frame goes first and pending work is run while the session and servers still exist. The
  // session then ends before the servers it is connected to, and a last pass runs what their
  // closing left in the loop.
  ~CLoggedInStation() {
    m_frame->DestroyWindow();
    m_loop.PumpPending();
    m_global.reset();
    m_orders.reset();
    m_quotes.reset();
    m_loop.PumpPending();
  }
  // The condition is tested before the clock, so one that already holds returns true without
  // turning the loop. After 30 seconds the result is false, and the callers report an error
  // instead of hanging.
  bool Pump(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      m_loop.RunOnce(5);
    }
    return true;
  }
  bool ready() const { return m_ready; }
  CGlobal& global() { return *m_global; }
  CMainFrame& frame() { return *m_frame; }
  COrderServer& orders() { return *m_orders; }

 private:
  // Left last, once everything that wrote into it is gone.
  CWorkFolder m_folder{"orv-bench"};
  CMsgLoop m_loop;
  std::unique_ptr<CQuoteServer> m_quotes;
  std::unique_ptr<COrderServer> m_orders;
  std::unique_ptr<CGlobal> m_global;
  // Not owned through a smart pointer: the destructor ends it with DestroyWindow, not with delete.
  CMainFrame* m_frame = nullptr;
  bool m_ready = false;
};

void OrderUpdateToFiftyWindows(benchmark::State& state) {
  CLoggedInStation station;
  if (!station.ready()) {
    state.SkipWithError("the station did not log in");
    return;
  }
  CGlobal& global = station.global();
  // Declared after the station, so the frames are destroyed first, while its cache and hub still
  // exist.
  std::vector<std::unique_ptr<CCountingFrame>> windows;
  for (int i = 0; i < kWindows; ++i) {
    windows.push_back(std::make_unique<CCountingFrame>());
    // The account and message type must match the update built below, or the windows hear nothing
    // and the final check fails.
    global.Cache.RegTable.Register("DEMO1", MsgTypes::OrderUpdateMsg, windows.back().get());
  }
  COrderUpdateMsg update;
  update.Instrument = 'E';
  update.Acct = "DEMO1";
  update.Station = "BENCH";
  update.Sym = "IBM";
  update.Side = 'B';
  update.Qty = 100;
  update.LvsQty = 100;
  update.LmtPrice = 150.25;
  update.Status = OrderStatus::New;
  update.RecordId = 77;
  update.ClOrdId = "C77";
  update.UpdateTime = "20260101093000";
  CString frame;
  // Encoded once outside the loop, so decoding is timed and encoding is not.
  update.OrvEncode(frame);
  CDataSocket* server = global.GetMainConnection();
  CMsgHandler& handler = station.frame().GetMsgHandler();
  for (auto _ : state) {
    CBaseMsg generic;
    generic.OrvReadFrame(frame.GetString(), frame.GetLength());
    handler.DispatchMain(&generic, server);
  }
  state.SetItemsProcessed(state.iterations());
  // The loop is not turned between the last dispatch and this check, so updates must arrive within
  // DispatchMain itself: 1,000 iterations need exactly 1,000 calls.
  if (windows.front()->updates != static_cast<long long>(state.iterations())) {
    state.SkipWithError("the windows did not hear every update");
  }
}

void BroadcastToFiftyFramesAndTenPrograms(benchmark::State& state) {
  CLoggedInStation station;
  if (!station.ready()) {
    state.SkipWithError("the station did not log in");
    return;
  }
  CGlobal& global = station.global();
  std::vector<std::unique_ptr<CCountingFrame>> windows;
  // Unlike the order updates, the settings event needs no registration here; constructing the
  // frames is enough.
  for (int i = 0; i < kWindows; ++i) windows.push_back(std::make_unique<CCountingFrame>());
  global.OpenListenSocket();
  std::vector<int> programs;
  // A blocking connect works on the thread that also runs the station: the kernel completes the
  // connection from the listen queue, and the station accepts it later, inside Pump.
  for (int i = 0; i < kPrograms; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(global.GetListenPort()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    programs.push_back(fd);
  }
  // Timing starts once all ten are accepted; with fewer, the broadcasts would send less than the
  // byte total expected below.
  if (!station.Pump([&] { return global.GetLocalClients().size() == kPrograms; })) {
    state.SkipWithError("the local programs did not connect");
    return;
  }
  std::atomic<bool> stop{false};
  std::atomic<long long> bytes{0};
  // Draining on another thread keeps the socket buffers from filling while this thread broadcasts.
  // The 50 ms poll timeout lets the reader notice the stop flag even when nothing arrives.
  std::thread reader([&] {
    std::vector<pollfd> fds;
    for (int fd : programs) fds.push_back({fd, POLLIN, 0});
    char buffer[65536];
    while (!stop) {
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (pollfd& p : fds) {
        if (p.revents & POLLIN) bytes += ::recv(p.fd, buffer, sizeof buffer, 0);
      }
    }
  });
  for (auto _ : state) global.FrameHub.BroadcastSettingsChanged({});
  state.SetItemsProcessed(state.iterations());
  // The same message is encoded again just to learn its length. With a 40-byte frame, 1,000
  // iterations to 10 programs would make 400,000 bytes.
  CGeneralMsg general;
  general.Action = CFrameHub::kActionSettingsChanged;
  CString frame;
  general.OrvEncode(frame);
  const long long expected =
      static_cast<long long>(state.iterations()) * kPrograms * frame.GetLength();
  const bool delivered = station.Pump([&] { return bytes >= expected; });
  // The reader must have ended before the sockets close, or it could poll a descriptor that is
  // closed or already reused.
  stop = true;
  reader.join();
  for (int fd : programs) ::close(fd);
  if (windows.front()->events != static_cast<long long>(state.iterations()) || !delivered) {
    state.SkipWithError("the broadcast did not reach everyone");
  }
}

}  // namespace

BENCHMARK(OrderUpdateToFiftyWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BroadcastToFiftyFramesAndTenPrograms)->Unit(benchmark::kMicrosecond);
