// Transport benchmarks.
//
// WorkerQuoteFrames: quote frames, made the way the loopback quote server makes them, written
// over loopback by a feeder thread (compressing on its own thread when asked) into a worker
// connection, which cuts them and puts every message into a received-message queue. Counts
// frames per second and the allocations per frame made meanwhile outside the feeder (that is,
// on the reader thread: message objects and frames the pools could not give, and queue
// growth), over all rounds and over the later half (steady, once the pools have grown to what
// the queue's peaks hold). A
// drain thread deletes the messages as the GUI thread would. The reader's own CPU time per frame
// is reported too: on a shared machine it tells what one worker does with a core of its own.
//
// WorkerQuoteFramesBinaryStation: the same "2" quote frames into the station's own queue, the
// way its quote connections put them there: the worker cuts each quote frame into a quote
// (CGlobal::NewOnReader) and decodes it (CGlobal::PrepareOnReader) as it cuts it, appends the
// read's messages to the station's received-message list under one taking of its lock, and
// heeds that list's limits; the drain takes them out a batch at a time and deletes the decoded
// quotes, as the GUI thread does after dispatch.
//
// GuiConnectionSendsOrders: the GUI-thread connection encoding and sending 100,000 orders to a
// peer that reads on another thread, the loop pumped every 1,000 orders as a busy GUI would.
// Reports orders per second and the longest single Send call.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCount.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ThreadSafeList.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/DataSocket.h"
#include "socketlib/FrameBuffer.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/SocketThread.h"
#include "tools/QuoteServer.h"

namespace {

// The station's queue in its simplest form: a list under a lock, full at the station queue's
// number of entries, past which the reader waits. A drain thread stands in for the GUI thread,
// taking what arrives a batch at a time, as the GUI thread does, and deleting it while the
// reader goes on. With `station` set the messages go where and as the station's workers put
// them instead: decoded on the reader into the station's received-message list.
class CBenchQueue : public CReceivedMsgSink {
 public:
  static constexpr std::size_t kEntryLimit = 32768;
  static constexpr std::size_t kDrainBatch = 1001;

  explicit CBenchQueue(bool station = false)
      : m_station(station), m_drain([this] { DrainLoop(); }) {}
  ~CBenchQueue() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_drain.join();
  }
  Room GetRoom() override {
    if (m_station) return CGlobal::RoomOf(m_list.GetFill());
    std::lock_guard<std::mutex> lock(m_mutex);
    return Queued() >= kEntryLimit ? Room::Full : Room::Free;
  }
  int QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread*) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    NoteReader();
    m_items.push_back(std::move(msg));
    ++m_total;
    if (Queued() == 1) m_wake.notify_all();
    if (m_total >= m_target) m_done.notify_all();
    return static_cast<int>(Queued());
  }
  std::unique_ptr<CBaseMsg> NewReceivedMsg(int msgType) override {
    return m_station ? CGlobal::NewOnReader(msgType) : nullptr;
  }
  void PrepareReceivedMsg(std::unique_ptr<CBaseMsg>& msg) override {
    if (m_station) CGlobal::PrepareOnReader(msg);
  }
  SReaderHooks ReaderHooks() override {
    if (!m_station) return {};
    return {&CGlobal::MakeOnReader, &CGlobal::PrepareOnReader};
  }
  bool QueueReceivedMsgs(std::vector<std::unique_ptr<CBaseMsg>>& msgs,
                         CSocketThread* from) override {
    if (m_station) return QueueAsStation(msgs, from);
    std::lock_guard<std::mutex> lock(m_mutex);
    NoteReader();
    const std::size_t before = m_items.size();
    const bool wasEmpty = Queued() == 0;
    for (std::unique_ptr<CBaseMsg>& msg : msgs) m_items.push_back(std::move(msg));
    msgs.clear();
    m_total += static_cast<long long>(m_items.size() - before);
    if (wasEmpty) m_wake.notify_all();
    if (m_total >= m_target) m_done.notify_all();
    return wasEmpty;
  }
  void Expect(long long target) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_target = target;
  }
  // The reader thread's CPU time so far, in seconds; 0 before it queued anything.
  double ReaderCpuSeconds() {
    clockid_t clock{};
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_readerKnown || pthread_getcpuclockid(m_reader, &clock) != 0) return 0;
    }
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_done.wait_for(lock, std::chrono::seconds(60), [&] { return m_total >= m_target; });
  }

 private:
  // What CGlobal::PrepareReceivedMsg and QueueReceivedMsgs do, with this queue's count and
  // wake-up besides.
  bool QueueAsStation(std::vector<std::unique_ptr<CBaseMsg>>& msgs, CSocketThread* from) {
    const std::size_t count = msgs.size();
    const SReckoning* reckoned = CGlobal::ReckonReadOnReader(msgs);
    const bool wasEmpty = static_cast<std::size_t>(m_list.AddTails(msgs, from, reckoned)) == count;
    std::lock_guard<std::mutex> lock(m_mutex);
    NoteReader();
    m_total += static_cast<long long>(count);
    if (wasEmpty) m_wake.notify_all();
    if (m_total >= m_target) m_done.notify_all();
    return wasEmpty;
  }

  void DrainStation() {
    std::vector<SReceivedPair> taken;
    taken.reserve(kDrainBatch);
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || m_list.GetCount() != 0; });
        if (m_stop) return;
      }
      m_list.RemoveHeads(taken, static_cast<int>(kDrainBatch));
      taken.clear();
      // Drained: what was deleted goes back to the reader's pools now, as the station's drain
      // does.
      if (m_list.GetCount() == 0) {
        CMsgPool::FlushReturns();
        CFramePool::FlushReturns();
      }
    }
  }

  void DrainLoop() {
    t_notCounted = true;
    if (m_station) {
      DrainStation();
      return;
    }
    std::vector<std::unique_ptr<CBaseMsg>> taken;
    taken.reserve(kDrainBatch);
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || Queued() != 0; });
        if (m_stop) return;
        const std::size_t end = m_head + std::min(kDrainBatch, Queued());
        for (; m_head < end; ++m_head) taken.push_back(std::move(m_items[m_head]));
        // The taken entries at the front go once they are the larger part.
        if (m_head * 2 >= m_items.size()) {
          m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
          m_head = 0;
        }
      }
      taken.clear();
    }
  }

  // Under the lock.
  std::size_t Queued() const { return m_items.size() - m_head; }

  void NoteReader() {
    if (m_readerKnown) return;
    m_reader = pthread_self();
    m_readerKnown = true;
  }

  const bool m_station;
  CThreadSafeList m_list;
  std::mutex m_mutex;
  pthread_t m_reader{};
  bool m_readerKnown = false;
  std::condition_variable m_done;
  std::condition_variable m_wake;
  // Entries from m_head on are queued; those before it were taken.
  std::vector<std::unique_ptr<CBaseMsg>> m_items;
  std::size_t m_head = 0;
  long long m_total = 0;
  long long m_target = 0;
  bool m_stop = false;
  std::thread m_drain;
};

std::string QuoteFrames(int count, bool binary) {
  const char* syms[] = {"IBM", "MSFT", "AAPL", "XYZ", "QQQ", "SPY", "GE", "F"};
  std::string frames;
  for (int i = 0; i < count; ++i) {
    CQuoteMsg quote = CQuoteServer::MakeQuote(syms[i % 8], i);
    if (binary) {
      BYTE frame[kMaxFrame2Len];
      int length = quote.OrvEncode2(frame, sizeof frame);
      frames.append(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length));
    } else {
      CString text;
      quote.OrvEncode(text);
      frames += text.Str();
    }
  }
  return frames;
}

int ListenLoopback(unsigned& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void WorkerQuoteFrames(benchmark::State& state, bool binary, bool compressed,
                       bool station = false) {
  constexpr int kBatch = 200000;
  const std::string frames = QuoteFrames(kBatch, binary);
  unsigned port = 0;
  const int listenFd = ListenLoopback(port);
  CBenchQueue queue(station);
  CSocketThread conn(nullptr, &queue);
  if (!conn.Connect("127.0.0.1", port)) {
    state.SkipWithError("connect failed");
    return;
  }
  const int peer = ::accept(listenFd, nullptr, nullptr);

  // The feeder: sends one batch per request, deflating it on its own thread when compressed.
  std::mutex feedMutex;
  std::condition_variable feedWake;
  int batchesAsked = 0;
  bool stop = false;
  std::thread feeder([&] {
    t_notCounted = true;
    z_stream zs{};
    std::string out;
    if (compressed) {
      CCompressionMsg announcement;
      announcement.CompressMsgs = true;
      CString text;
      announcement.OrvEncode(text);
      WriteAll(peer, text.GetString(), static_cast<std::size_t>(text.GetLength()));
      deflateInit(&zs, Z_BEST_SPEED);
    }
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(feedMutex);
        feedWake.wait(lock, [&] { return stop || batchesAsked > 0; });
        if (stop) break;
        --batchesAsked;
      }
      if (!compressed) {
        WriteAll(peer, frames.data(), frames.size());
        continue;
      }
      // Flushed every 64 KiB of frames, as a server flushes each write it makes.
      constexpr std::size_t kSlice = 65536;
      for (std::size_t at = 0; at < frames.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, frames.size() - at);
        out.resize(deflateBound(&zs, n) + 64);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(frames.data() + at));
        zs.avail_in = static_cast<uInt>(n);
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_SYNC_FLUSH);
        WriteAll(peer, out.data(), out.size() - zs.avail_out);
      }
    }
    if (compressed) deflateEnd(&zs);
  });

  long long expected = 0;
  long long allocations = 0;
  // Each round's allocations, reserved here so that keeping them allocates nothing meanwhile.
  std::vector<long long> roundAllocations;
  roundAllocations.reserve(1 << 16);
  double readerCpu = 0;
  for (auto _ : state) {
    const double cpu0 = queue.ReaderCpuSeconds();
    expected += kBatch;
    queue.Expect(expected);
    const long long before = g_allocations.load();
    {
      std::lock_guard<std::mutex> lock(feedMutex);
      ++batchesAsked;
    }
    feedWake.notify_one();
    if (!queue.Wait()) {
      state.SkipWithError("frames did not arrive");
      break;
    }
    roundAllocations.push_back(g_allocations.load() - before);
    allocations += roundAllocations.back();
    // The first round starts before the reader is known; it is left out of the CPU figure.
    if (cpu0 > 0) readerCpu += queue.ReaderCpuSeconds() - cpu0;
  }
  {
    std::lock_guard<std::mutex> lock(feedMutex);
    stop = true;
  }
  feedWake.notify_one();
  feeder.join();
  state.SetItemsProcessed(expected);
  state.SetBytesProcessed(static_cast<long long>(frames.size()) * (expected / kBatch));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(expected), benchmark::Counter::kIsRate);
  const double measured = static_cast<double>(expected - kBatch);
  state.counters["allocs_per_frame"] =
      expected ? static_cast<double>(allocations) / static_cast<double>(expected) : 0.0;
  // The later half of the rounds, once the pools hold what the queue's peaks took.
  const std::size_t late = roundAllocations.size() / 2;
  if (late > 0) {
    long long lateAllocations = 0;
    for (std::size_t i = roundAllocations.size() - late; i < roundAllocations.size(); ++i) {
      lateAllocations += roundAllocations[i];
    }
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(lateAllocations) / static_cast<double>(late * kBatch);
  }
  if (readerCpu > 0 && measured > 0) {
    state.counters["reader_ns_per_frame"] = 1e9 * readerCpu / measured;
    state.counters["frames_per_reader_cpu_s"] = measured / readerCpu;
  }
  ::close(peer);
  ::close(listenFd);
}

void BM_WorkerQuoteFramesBinary(benchmark::State& state) { WorkerQuoteFrames(state, true, false); }
void BM_WorkerQuoteFramesText(benchmark::State& state) { WorkerQuoteFrames(state, false, false); }
void BM_WorkerQuoteFramesBinaryStation(benchmark::State& state) {
  WorkerQuoteFrames(state, true, false, true);
}
void BM_WorkerQuoteFramesBinaryCompressed(benchmark::State& state) {
  WorkerQuoteFrames(state, true, true);
}
void BM_WorkerQuoteFramesTextCompressed(benchmark::State& state) {
  WorkerQuoteFrames(state, false, true);
}

void BM_GuiConnectionSendsOrders(benchmark::State& state) {
  constexpr int kOrders = 100000;
  CMsgLoop loop;
  unsigned port = 0;
  const int listenFd = ListenLoopback(port);
  CDataSocket conn(nullptr);
  bool connected = false;
  conn.SetConnectCallback([&](CDataSocket*, int error) { connected = error == 0; });
  conn.Connect("127.0.0.1", port);
  const int peer = ::accept(listenFd, nullptr, nullptr);
  loop.PumpUntil([&] { return connected; }, 10000);
  std::atomic<bool> stop{false};
  std::atomic<long long> read{0};
  std::thread reader([&] {
    t_notCounted = true;
    std::vector<char> buffer(1 << 20);
    while (!stop.load()) {
      pollfd p{peer, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      read += n;
    }
  });

  COrderMsg order;
  order.Acct = "ACCT01";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 123.45;
  order.PriceType = 2;
  order.Tif = '0';
  order.Dest = "NSDQ";
  double longestUs = 0;
  long long sentBytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOrders; ++i) {
      order.SeqNo = i;
      order.ClOrdId.Format("B%08d", i);
      const auto start = std::chrono::steady_clock::now();
      if (!conn.Send(&order)) {
        state.SkipWithError("send refused");
        break;
      }
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count();
      if (us > longestUs) longestUs = us;
      if (i % 1000 == 999) loop.PumpPending();
    }
    state.PauseTiming();
    // Let the queue drain before the next round, outside the timing.
    loop.PumpUntil([&] { return conn.GetQueuedChunks() == 0; }, 30000);
    state.ResumeTiming();
  }
  CString sample;
  order.OrvEncode(sample);
  sentBytes = static_cast<long long>(sample.GetLength());
  stop = true;
  reader.join();
  state.SetItemsProcessed(state.iterations() * kOrders);
  state.counters["longest_send_us"] = longestUs;
  state.counters["order_bytes"] = static_cast<double>(sentBytes);
  ::close(peer);
  ::close(listenFd);
}

// The reader's own share: cutting frames held in the buffer into messages, without the socket,
// the queue or another thread freeing the messages.
void BM_FrameCuttingOnly(benchmark::State& state) {
  constexpr int kFrames = 10000;
  const bool binary = state.range(0) != 0;
  const std::string frames = QuoteFrames(kFrames, binary);
  // The room a reader keeps while a stream comes faster than it is read, here all the frames of
  // a round at once.
  CFrameBuffer buffer;
  buffer.SetReadCapacity(static_cast<int>(frames.size()) + 1);
  if (buffer.FreeSpace() < static_cast<int>(frames.size())) {
    state.SkipWithError("the frames do not fit the buffer");
    return;
  }
  long long cut = 0;
  for (auto _ : state) {
    std::memcpy(buffer.WritePos(), frames.data(), frames.size());
    buffer.Commit(static_cast<int>(frames.size()));
    std::unique_ptr<CBaseMsg> msg;
    FrameInfo info;
    long long round = 0;
    while (buffer.Cut(msg, info) == FrameCut::Frame) {
      benchmark::DoNotOptimize(msg.get());
      ++round;
    }
    buffer.Compact();
    if (round != kFrames) {
      state.SkipWithError("a round did not cut every frame");
      return;
    }
    cut += round;
  }
  state.SetItemsProcessed(cut);
}

}  // namespace

BENCHMARK(BM_FrameCuttingOnly)->Arg(1)->Arg(0);
BENCHMARK(BM_WorkerQuoteFramesBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerQuoteFramesText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerQuoteFramesBinaryStation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerQuoteFramesBinaryCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerQuoteFramesTextCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GuiConnectionSendsOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
