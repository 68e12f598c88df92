// Session benchmark.
//
// QuotesThroughTheQueue: binary quote frames written over loopback by a feeder thread into a
// quote connection of the central object; its worker cuts them, makes each a decoded quote and
// queues them, the main frame drains the queue on the GUI thread (whose loop also runs the
// 125 ms and 1 s timers) and the message handler finishes and dispatches each. Reports quotes
// dispatched per second and how busy the GUI thread was meanwhile (its CPU time over the wall
// time). It quotes 8 symbols the cache holds no record of, and stays for comparison.
//
// QuotesThroughTheQueueAtScale: the same with a cache of 10 k, 100 k or 1 M quote records,
// loaded as a live session loads them, and a quote list window registered for every symbol; the
// feed spreads its quotes over all of them, uniformly or skewed (SymbolSpread.h), and stamps
// each with its time of day as a real feed does.
//
// QuotesOfferedAtScale: the same cache and feed, but the feeder offers a set rate (1 M quotes/s)
// the way a live feed does, a millisecond's worth of frames at a time on a fixed schedule,
// rather than as fast as the socket takes them. Reports the rate the feeder really delivered
// over loopback, the rate the queue dispatched, how busy the GUI thread was at that rate and
// whether the station kept up (the last quote of each batch dispatched within kKeptUpMs of the
// end of its feed).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/ReceivedQuotes.h"
#include "bench/SymbolSpread.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/core/QuoteMsg.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/SocketThread.h"
#include "tools/QuoteServer.h"

namespace {

// Quotes fed per iteration.
constexpr int kBatch = 200000;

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

// The feed's clock moves on a second every this many quotes.
constexpr int kQuotesPerSecond = 50000;

std::string SpreadQuoteFrames(const std::vector<int>& order) {
  std::string frames;
  int tick = 0;
  for (int i : order) {
    const int second = 9 * 3600 + 30 * 60 + tick / kQuotesPerSecond;
    CString time;
    time.Format("%02d%02d%02d", second / 3600, second / 60 % 60, second % 60);
    CQuoteMsg quote = CQuoteServer::MakeQuote(ScaleSymbol(i), tick++, time);
    BYTE frame[kMaxFrame2Len];
    const int length = quote.OrvEncode2(frame, sizeof frame);
    frames.append(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length));
  }
  return frames;
}

// A window that shows every quote it is given, as a quote list would, and counts them. It is
// not on the session's frame list, so it may outlive the session.
class QuoteListWindow : public CBaseFrame {
 public:
  QuoteListWindow() : CBaseFrame(0, SUnlisted{}) {}
  void OnUpdateMsg(CBaseMsg*, void*) override { ++updates; }
  long updates = 0;
};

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

// Loads `symbols` records into the session's cache, as a live session loads them, and registers
// the window for all of them; false when records are missing.
bool LoadScaleCache(CGlobal& global, QuoteListWindow& window, int symbols) {
  for (int first = 0; first < symbols; first += 500) {
    auto reply = ReceivedQuoteList(first, std::min(500, symbols - first), ScaleSymbol);
    if (reply) global.Cache.LoadQuoteList(reply.get(), nullptr);
  }
  if (global.Cache.GetQuoteInfoCount() != symbols) return false;
  for (int i = 0; i < symbols; ++i) {
    global.Cache.RegTable.Register(ScaleSymbol(i) + "@*", 13, &window);
  }
  return true;
}

// Where each frame of `frames` ends.
std::vector<std::size_t> FrameEnds(const std::string& frames) {
  std::vector<std::size_t> ends;
  for (std::size_t at = 0; at < frames.size();) {
    at += 3 + static_cast<unsigned char>(frames[at + 1]);
    ends.push_back(at);
  }
  return ends;
}

// The paced feed's slice: a live feed's frames arrive spread over time, not in one burst.
constexpr auto kSlice = std::chrono::milliseconds(1);
// How soon after the end of its feed a batch's last quote must be dispatched for the station to
// have kept up with the offered rate.
constexpr double kKeptUpMs = 5.0;

// Writes `frames` to `fd`, `perSecond` quotes a second in slices of kSlice on a fixed schedule
// (a late slice is followed at once by the next); when the feed began and ended.
struct SFeedSpan {
  std::chrono::steady_clock::time_point begin;
  std::chrono::steady_clock::time_point end;
};
SFeedSpan WritePaced(int fd, const std::string& frames, const std::vector<std::size_t>& ends,
                     long perSecond) {
  using Clock = std::chrono::steady_clock;
  const auto perSlice = static_cast<std::size_t>(
      std::max<long long>(1, perSecond * std::chrono::nanoseconds(kSlice).count() / 1000000000));
  SFeedSpan span{Clock::now(), {}};
  std::size_t sent = 0;
  std::size_t written = 0;
  for (auto due = span.begin; sent < ends.size(); due += kSlice) {
    std::this_thread::sleep_until(due);
    sent = std::min(ends.size(), sent + perSlice);
    if (!WriteAll(fd, frames.data() + written, ends[sent - 1] - written)) break;
    written = ends[sent - 1];
  }
  // The last slice's frames count as offered over its whole slice.
  const auto slices = static_cast<long>((ends.size() + perSlice - 1) / perSlice);
  span.end = std::max(Clock::now(), span.begin + slices * std::chrono::nanoseconds(kSlice));
  return span;
}

// Feeds `frames` (kBatch quotes) through a quote connection once per iteration; with `symbols`
// above 0 the cache first loads that many records, and a window registers for all of them. With
// `offeredPerSecond` above 0 the feeder writes at that rate (WritePaced), else as fast as the
// socket takes the frames.
void FeedThroughTheQueue(benchmark::State& state, const std::string& frames, int symbols,
                         long offeredPerSecond = 0) {
  unsigned port = 0;
  const int listenFd = ListenLoopback(port);

  QuoteListWindow quoteList;
  CMsgLoop loop;
  CGlobal global;
  if (!LoadScaleCache(global, quoteList, symbols)) {
    state.SkipWithError("records missing");
    return;
  }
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

  const std::vector<std::size_t> ends = FrameEnds(frames);
  std::mutex feedMutex;
  std::condition_variable feedWake;
  std::condition_variable fedWake;
  int batchesAsked = 0;
  // Batches asked for in all and batches whose feed has ended, in order: the span of batch n is
  // known once n have been fed.
  int batchesStarted = 0;
  int batchesFed = 0;
  bool stop = false;
  SFeedSpan lastFeed;
  std::thread feeder([&] {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(feedMutex);
        feedWake.wait(lock, [&] { return stop || batchesAsked > 0; });
        if (stop) return;
        --batchesAsked;
      }
      SFeedSpan span;
      if (offeredPerSecond > 0) {
        span = WritePaced(peer, frames, ends, offeredPerSecond);
      } else {
        WriteAll(peer, frames.data(), frames.size());
      }
      {
        std::lock_guard<std::mutex> lock(feedMutex);
        lastFeed = span;
        ++batchesFed;
      }
      fedWake.notify_all();
    }
  });

  double cpu = 0;
  double wall = 0;
  double fed = 0;
  double worstLagMs = 0;
  long long dispatched = 0;
  const long long guiAllocations = t_allocations;
  for (auto _ : state) {
    const std::uint64_t target =
        global.GetDispatchCount() + static_cast<std::uint64_t>(ends.size());
    const double cpu0 = ThreadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    int batch = 0;
    {
      std::lock_guard<std::mutex> lock(feedMutex);
      ++batchesAsked;
      batch = ++batchesStarted;
    }
    feedWake.notify_all();
    while (global.GetDispatchCount() < target) loop.RunOnce(100);
    const auto done = std::chrono::steady_clock::now();
    cpu += ThreadCpuSeconds() - cpu0;
    wall += std::chrono::duration<double>(done - wall0).count();
    dispatched += static_cast<long long>(ends.size());
    if (offeredPerSecond > 0) {
      // The last quote may be dispatched before the feeder has noted the end of its feed. The
      // lag is measured from this batch's own end: the one before may have ended after this
      // batch began (its end is the end of its last slice), and taken instead it would make a
      // station that kept up look a whole batch late.
      SFeedSpan span;
      {
        std::unique_lock<std::mutex> lock(feedMutex);
        fedWake.wait(lock, [&] { return batchesFed >= batch; });
        span = lastFeed;
      }
      fed += std::chrono::duration<double>(span.end - span.begin).count();
      worstLagMs =
          std::max(worstLagMs, std::chrono::duration<double, std::milli>(done - span.end).count());
    }
  }
  state.counters["quotes/s"] = benchmark::Counter(static_cast<double>(dispatched) / wall);
  state.counters["gui_busy_%"] = benchmark::Counter(wall > 0 ? 100.0 * cpu / wall : 0);
  if (offeredPerSecond > 0) {
    state.counters["offered/s"] =
        benchmark::Counter(fed > 0 ? static_cast<double>(dispatched) / fed : 0);
    state.counters["worst_lag_ms"] = benchmark::Counter(worstLagMs);
    state.counters["kept_up"] = benchmark::Counter(worstLagMs <= kKeptUpMs ? 1 : 0);
  }
  state.counters["gui_ns/quote"] = benchmark::Counter(1e9 * cpu / static_cast<double>(dispatched));
  state.counters["gui_allocs/quote"] = benchmark::Counter(
      static_cast<double>(t_allocations - guiAllocations) / static_cast<double>(dispatched));
  if (symbols > 0) {
    state.counters["windows_per_quote"] =
        static_cast<double>(quoteList.updates) / static_cast<double>(dispatched);
  }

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

void QuotesThroughTheQueue(benchmark::State& state) {
  FeedThroughTheQueue(state, BinaryQuoteFrames(kBatch), 0);
}

void QuotesThroughTheQueueAtScale(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  const QuoteSpread spread = SpreadOf(state);
  FeedThroughTheQueue(state, SpreadQuoteFrames(QuoteOrder(symbols, spread, kBatch)), symbols);
  state.SetLabel(ScaleLabel(state, {{100000, "1 M quotes/s, GUI under 50% busy"}}));
}

// The scale cases at the offered rate of the goal.
constexpr long kOfferedRate = 1000000;
void OfferedScaleArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"symbols", "skewed", "offered"});
  for (int symbols : {10000, 100000, 1000000}) {
    if (OrvBenchOnce() && symbols > 10000) break;
    for (int spread : {0, 1}) bench->Args({symbols, spread, kOfferedRate});
  }
}

void QuotesOfferedAtScale(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  const QuoteSpread spread = SpreadOf(state);
  FeedThroughTheQueue(state, SpreadQuoteFrames(QuoteOrder(symbols, spread, kBatch)), symbols,
                      static_cast<long>(state.range(2)));
  state.SetLabel(ScaleLabel(state, {{100000, "GUI under 50% busy and kept up"}}));
}

// The GUI thread's part alone: `count` quotes already queued (cut and decoded on this thread
// while the timing is paused, as the worker would) drained through the message handler.
void DrainQueued(benchmark::State& state, const std::string& frames, int count, int symbols) {
  QuoteListWindow quoteList;
  CMsgLoop loop;
  CGlobal global;
  if (!LoadScaleCache(global, quoteList, symbols)) {
    state.SkipWithError("records missing");
    return;
  }
  auto* frame = new CMainFrame;
  frame->CreateMainWindow();
  long long dispatched = 0;
  const long long guiAllocations = t_allocations;
  long long queueAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long long before = t_allocations;
    for (std::size_t at = 0; at < frames.size();) {
      auto msg = std::make_unique<CBaseMsg>();
      const int length = 3 + static_cast<unsigned char>(frames[at + 1]);
      msg->OrvReadFrame(frames.data() + at, length);
      at += static_cast<std::size_t>(length);
      global.QueueReceivedMsg(std::move(msg), nullptr);
    }
    queueAllocations += t_allocations - before;
    state.ResumeTiming();
    while (frame->DrainReceivedQueue()) {
    }
    dispatched += count;
  }
  state.SetItemsProcessed(dispatched);
  state.counters["allocs/quote"] =
      static_cast<double>(t_allocations - guiAllocations - queueAllocations) /
      static_cast<double>(dispatched);
  frame->DestroyWindow();
  loop.PumpPending();
}

void QueuedQuotesDispatched(benchmark::State& state) {
  constexpr int kQueued = 100000;
  DrainQueued(state, BinaryQuoteFrames(kQueued), kQueued, 0);
}

void QueuedQuotesDispatchedAtScale(benchmark::State& state) {
  constexpr int kQueued = 100000;
  const int symbols = static_cast<int>(state.range(0));
  const QuoteSpread spread = SpreadOf(state);
  DrainQueued(state, SpreadQuoteFrames(QuoteOrder(symbols, spread, kQueued)), kQueued, symbols);
  state.SetLabel(SpreadName(spread));
}

}  // namespace

BENCHMARK(QueuedQuotesDispatched)->Unit(benchmark::kMillisecond);
BENCHMARK(QueuedQuotesDispatchedAtScale)->Apply(ScaleArgs)->Unit(benchmark::kMillisecond);
// A feed through the queue is timed for two seconds at least, long enough for the worker and
// the GUI thread to settle into their pace.
void TwoSecondsAtLeast(benchmark::internal::Benchmark* bench) { OrvOwnMinTime(bench, 2.0); }

BENCHMARK(QuotesThroughTheQueue)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(TwoSecondsAtLeast);
BENCHMARK(QuotesThroughTheQueueAtScale)
    ->Apply(ScaleArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(TwoSecondsAtLeast);
BENCHMARK(QuotesOfferedAtScale)
    ->Apply(OfferedScaleArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(TwoSecondsAtLeast);
