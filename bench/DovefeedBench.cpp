// Dovefeed, from a replayed record to its frame on the socket to Rudorar: the feed source queues
// the record, the bridge's window hears of it, reads it, builds the system's message and writes
// it to the link (a loopback socket whose far end this program drains).
//
// Level1Update/N: a level 1 record set of six fields becomes a quote update; N records arrive
// together (1: each alone, so each pays the window's wake and one round of the loop; 16: a
// burst, as a busy feed delivers them). Time is per burst; items_per_second counts records.
// BookRow/N: a full-depth row changes a participant's size: the row stored, its price level
// summed and the book update sent, with 100,000 book records held; N as above.
// ReplayFileRead: a replay file read into its events; the rate is events a second.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/BenchOnce.h"
#include "dovefeed/DovefeedApp.h"
#include "dovefeed/DovefeedResources.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "dovefeed/feed/FeedRows.h"
#include "dovefeed/feed/RecordSet.h"
#include "dovefeed/feed/ReplayScript.h"
#include "dovefeed/feed/ScriptedFeedSource.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "socketlib/tests/SocketTestSupport.h"
#include "testsupport/TempFolder.h"

namespace {

// The bridge on a headless screen with a scripted feed, linked to this program.
class CLinkedBridge {
 public:
  CLinkedBridge() : m_screen(std::make_unique<HeadlessScreen>(DovefeedResources())) {
    m_context.SetFolder(m_folder.Path().c_str());
    sockaddr_in address{};
    m_listen = sockettest::ListenOnLoopback(address);
    m_context.CmdLine.ServerIp = "127.0.0.1";
    m_context.CmdLine.ServerPort = ntohs(address.sin_port);
    m_context.SetApi(&m_source);
    m_app = std::make_unique<CDovefeedApp>();
    m_ok = !m_folder.Path().empty() && m_app->InitInstance();
    // The link is made once the feed's level 1 connection has answered.
    for (int i = 0; m_ok && i < 1000 && !m_app->GetFrame()->GetManagerConnection(); ++i) {
      m_screen->Loop().RunOnce(1);
    }
    m_ok = m_ok && m_app->GetFrame()->GetManagerConnection();
    m_peer = m_ok ? ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC) : -1;
    m_ok = m_ok && m_peer >= 0;
    Serve();
  }
  ~CLinkedBridge() {
    if (m_app && m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
    m_app.reset();
    m_screen.reset();
    if (m_peer >= 0) ::close(m_peer);
    if (m_listen >= 0) ::close(m_listen);
  }

  bool Ok() const { return m_ok; }
  CMainFrame& Frame() { return *m_app->GetFrame(); }
  CScriptedFeedSource& Source() { return m_source; }

  // A feed message, handled: its frame is on the socket when this returns.
  void Feed(int conn, SFeedEvent event) {
    m_source.Queue(conn, std::move(event));
    Settle(conn);
  }
  // Serves the loop until every message queued on the connection is handled.
  void Settle(int conn) {
    while (m_source.Waiting(conn) != 0) m_screen->Loop().RunOnce(0);
  }
  // Reads what the bridge sent, so that the link never fills.
  std::size_t Drain() {
    std::size_t total = 0;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::recv(m_peer, buffer, sizeof buffer, 0)) > 0;) total += n;
    return total;
  }
  void Serve() {
    for (int i = 0; i < 5; ++i) m_screen->Loop().RunOnce(0);
    Drain();
  }

 private:
  std::unique_ptr<HeadlessScreen> m_screen;
  CTempFolder m_folder{"dovefeed-bench"};
  CFeedContext m_context;
  CScriptedFeedSource m_source;
  std::unique_ptr<CDovefeedApp> m_app;
  int m_listen = -1;
  int m_peer = -1;
  bool m_ok = false;
};

void Level1Update(benchmark::State& state) {
  CLinkedBridge bridge;
  if (!bridge.Ok()) {
    state.SkipWithError("the bridge did not link");
    return;
  }
  std::string records[2];
  for (int i = 0; i < 2; ++i) {
    CFeedRecordSetWriter set;
    set.AddText(13, "IBM");
    set.AddInt(19, 14525 + i);
    set.AddInt(20, 14520 + i);
    set.AddInt(21, 14530 + i);
    set.AddInt(28, 100 + i);
    set.AddChar(36, 2);
    set.AddTime(16, 1767260000 + i);
    records[i] = set.Take();
  }
  const int burst = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) {
      bridge.Source().Queue(FeedConn::Level1,
                            SFeedEvent{FeedMsg::RecordSet, 0, "IBM", records[n++ & 1]});
    }
    bridge.Settle(FeedConn::Level1);
    if ((n & 63) < burst) bytes += bridge.Drain();
  }
  bytes += bridge.Drain();
  state.SetItemsProcessed(n);
  state.counters["bytes_per_update"] = static_cast<double>(bytes) / static_cast<double>(n);
}
BENCHMARK(Level1Update)->Arg(1)->Arg(16);

void BookRow(benchmark::State& state) {
  CLinkedBridge bridge;
  if (!bridge.Ok()) {
    state.SkipWithError("the bridge did not link");
    return;
  }
  // 100,000 participants of one ARCA book, 100 to a price level, added one row at a time (a
  // thousand in a run once, which only checks that the case works).
  const int held = OrvBenchOnce() ? 1000 : 100000;
  auto row = [](int participant, int size, int action) {
    BOOKRECORD r;
    r.FirstName.Format("MM%06d", participant);
    r.Side = participant & 1;
    r.Price = 100.0 + (participant / 200) * 0.01;
    r.Size = size;
    r.Time = 1767260000;
    r.Action = action;
    r.BookName = "ARCA";
    return BuildBookMessage(201, SDepthHeader{"IBM", 1, 1, 5001}, {r});
  };
  for (int i = 0; i < held; ++i) {
    bridge.Feed(FeedConn::Level2, SFeedEvent{201, 0, "IBM", row(i, 100, BOOKRECORD::kAdd)});
    if ((i & 255) == 0) bridge.Drain();
  }
  bridge.Drain();
  std::string changes[64];
  for (int i = 0; i < 64; ++i) changes[i] = row(i * 1531 % held, 100 + i, BOOKRECORD::kChange);
  const int burst = static_cast<int>(state.range(0));
  std::int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) {
      bridge.Source().Queue(FeedConn::Level2, SFeedEvent{201, 0, "IBM", changes[n++ & 63]});
    }
    bridge.Settle(FeedConn::Level2);
    if ((n & 63) < burst) bridge.Drain();
  }
  state.SetItemsProcessed(n);
  state.counters["records_held"] = held;
}
BENCHMARK(BookRow)->Arg(1)->Arg(16);

void ReplayFileRead(benchmark::State& state) {
  constexpr int kEvents = 100000;
  std::string text;
  text.reserve(kEvents * 64);
  for (int i = 0; i < kEvents; ++i) {
    const int ms = i * 10;
    switch (i % 4) {
      case 0:
      case 1:
        text += std::to_string(ms) + " L1 lrt IBM 19=" + std::to_string(14500 + i % 50) +
                " 28=100 36=c:2 16=T:09:30:00\n";
        break;
      case 2:
        text += std::to_string(ms) + " L1 lrt MSFT 20=" + std::to_string(41200 + i % 50) +
                " 30=12 36=c:2\n";
        break;
      default:
        text += std::to_string(ms) + " L2 depth 201 IBM exch=1 id=5001 | MM1 B 145.20 " +
                std::to_string(100 + i % 7) + " 09:30:00 2 ARCA\n";
        break;
    }
  }
  for (auto _ : state) {
    SReplayScript script;
    CString error;
    if (!ParseReplayScript(text, 1767225600, script, &error)) {
      state.SkipWithError(error.GetString());
      return;
    }
    benchmark::DoNotOptimize(script.timed.data());
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReplayFileRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
