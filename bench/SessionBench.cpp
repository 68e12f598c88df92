// Session benchmark.
//
// QuotesThroughTheQueue: binary quote frames written over loopback by a feeder thread into a
// quote connection of the central object; its worker cuts them, makes each a decoded quote and
// queues them, the main frame drains the queue on the GUI thread (whose loop also runs the
// 125 ms and 1 s timers) and the message handler finishes and dispatches each. Reports quotes
// dispatched per second and how busy the GUI thread was meanwhile (its CPU time over the wall
// time).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/core/QuoteMsg.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/SocketThread.h"
#include "tools/QuoteServer.h"

namespace {

std::string BinaryQuoteFrames(int count) {
  const char* syms[] = {"IBM", "MSFT", "AAPL", "XYZ", "QQQ", "SPY", "GE", "F"};
  std::string frames;
  for (int i = 0; i < count; ++i) {
    CQuoteMsg quote = CQuoteServer::MakeQuote(syms[i % 8], i);
    BYTE frame[kMaxFrame2Len];
    const int length = quote.OrvEncode2(frame, sizeof frame);
    frames.append(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length));
  }
  return frames;
}

int ListenLoopback(unsigned& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
  ::listen(fd, 4);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void QuotesThroughTheQueue(benchmark::State& state) {
  constexpr int kBatch = 200000;
  const std::string frames = BinaryQuoteFrames(kBatch);
  unsigned port = 0;
  const int listenFd = ListenLoopback(port);

  CMsgLoop loop;
  CGlobal global;
  auto* frame = new CMainFrame;
  frame->CreateMainWindow();
  frame->SetTimer(CGlobal::kFastTimer, CMainFrame::kFastTickMs);
  frame->SetTimer(CGlobal::kSecondTimer, CMainFrame::kSecondTickMs);
  global.ConnectQuoteSocket("127.0.0.1", static_cast<int>(port), nullptr);
  const int peer = ::accept(listenFd, nullptr, nullptr);
  if (peer < 0 || global.GetQuoteConnections().empty()) {
    state.SkipWithError("the quote connection did not open");
    return;
  }

  std::mutex feedMutex;
  std::condition_variable feedWake;
  int batchesAsked = 0;
  bool stop = false;
  std::thread feeder([&] {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(feedMutex);
        feedWake.wait(lock, [&] { return stop || batchesAsked > 0; });
        if (stop) return;
        --batchesAsked;
      }
      WriteAll(peer, frames.data(), frames.size());
    }
  });

  double cpu = 0;
  double wall = 0;
  long long dispatched = 0;
  for (auto _ : state) {
    const std::uint64_t target = global.GetDispatchCount() + kBatch;
    const double cpu0 = ThreadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> lock(feedMutex);
      ++batchesAsked;
    }
    feedWake.notify_all();
    while (global.GetDispatchCount() < target) loop.RunOnce(100);
    cpu += ThreadCpuSeconds() - cpu0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    dispatched += kBatch;
  }
  state.counters["quotes/s"] = benchmark::Counter(static_cast<double>(dispatched) / wall);
  state.counters["gui_busy_%"] = benchmark::Counter(wall > 0 ? 100.0 * cpu / wall : 0);
  state.counters["gui_ns/quote"] = benchmark::Counter(1e9 * cpu / static_cast<double>(dispatched));

  {
    std::lock_guard<std::mutex> lock(feedMutex);
    stop = true;
  }
  feedWake.notify_all();
  feeder.join();
  frame->DestroyWindow();
  loop.PumpPending();
  ::close(peer);
  ::close(listenFd);
}

// The GUI thread's part alone: quotes already queued (cut and decoded on this thread while the
// timing is paused) drained through the message handler.
void QueuedQuotesDispatched(benchmark::State& state) {
  constexpr int kBatch = 100000;
  const std::string frames = BinaryQuoteFrames(kBatch);
  CMsgLoop loop;
  CGlobal global;
  auto* frame = new CMainFrame;
  frame->CreateMainWindow();
  long long dispatched = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t at = 0; at < frames.size();) {
      auto msg = std::make_unique<CBaseMsg>();
      const int length = 3 + static_cast<unsigned char>(frames[at + 1]);
      msg->OrvReadFrame(frames.data() + at, length);
      at += static_cast<std::size_t>(length);
      global.QueueReceivedMsg(std::move(msg), nullptr);
    }
    state.ResumeTiming();
    while (frame->DrainReceivedQueue()) {
    }
    dispatched += kBatch;
  }
  state.SetItemsProcessed(dispatched);
  frame->DestroyWindow();
  loop.PumpPending();
}

}  // namespace

BENCHMARK(QueuedQuotesDispatched)->Unit(benchmark::kMillisecond);
BENCHMARK(QuotesThroughTheQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
