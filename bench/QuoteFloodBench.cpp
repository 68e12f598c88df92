// The GUI thread under a quote flood, with many windows open: the station on screen (see
// StationOnScreen.h) with six stock watches of every listed symbol, level 1 and level 2
// windows, time and sales, ladders, charts, the monitor and the market lists, while the quote
// server streams at a high rate. A probe thread posts a message to the GUI thread every few
// milliseconds, as a local program's request arrives; the GUI thread notes how long each waited
// before it was dispatched. Reports:
// - longest_wait_ms: the longest stall a request met. Goal: under 100 ms.
// - p99_wait_ms, waits_over_100ms: how the waits spread.
// - gui_thread_percent: the GUI thread's CPU time over the wall time.
// - quotes_per_second: the messages of the quote feed the station dispatched, the rate it
//   really took in; gui_us_per_quote: the GUI thread's time per message.
// - windows: the windows that opened.
// Each runs on a quiet host (busy_cores:0) and on one where threads spinning on every core
// compete with the station (busy_cores:8), as a trader's busy desktop does: there the GUI
// thread gets fewer turns, and what it spends per quote shows as stalls.
//
// ORV_BENCH_SECONDS sets the stretch measured (10 s by default, 1 s in a run once);
// ORV_BENCH_FLOOD_RATE the server's rate in quotes a second (400000 by default: more than the
// server makes on this machine, so that it streams as fast as it can).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/StationOnScreen.h"
#include "manager/core/frame/BaseFrame.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"

namespace {

using station_bench::CStationOnScreen;
using station_bench::MeasuredMs;
using Clock = std::chrono::steady_clock;

// The listed symbols the test quote server quotes.
constexpr const char* kListed[] = {
    "AAPL", "ABBV", "ADBE",  "AMC",  "AMD",  "AMZN", "AVGO", "AXP",  "BA",  "BAC",  "BRK",
    "C",    "CAT",  "COST",  "CRM",  "CSCO", "CVX",  "DIA",  "DIS",  "F",   "GE",   "GM",
    "GME",  "GOOG", "GOOGL", "GS",   "HD",   "HON",  "INTC", "IWM",  "JNJ", "JPM",  "KO",
    "LLY",  "MA",   "MCD",   "META", "MMM",  "MRK",  "MS",   "MSFT", "MU",  "NFLX", "NKE",
    "NVDA", "ORCL", "PEP",   "PFE",  "PYPL", "QCOM", "QQQ",  "SPY",  "T",   "TSLA", "TXN",
    "UNH",  "V",    "VZ",    "WFC",  "WMT",  "XOM",  "IBM"};

int FloodRate() {
  const char* rate = std::getenv("ORV_BENCH_FLOOD_RATE");
  const int value = rate ? std::atoi(rate) : 0;
  return value > 0 ? value : 400000;
}

// The probe's period: a request every few milliseconds.
constexpr auto kProbePeriod = std::chrono::milliseconds(5);
constexpr UINT kProbeMsg = WM_USER + 0x7A1;

// Notes how long each posted request waited for the GUI thread.
class CProbe : public CMsgTarget {
 public:
  explicit CProbe(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {}
  ~CProbe() override {
    Stop();
    CMsgLoop::Unregister(m_hwnd);
  }
  CProbe(const CProbe&) = delete;
  CProbe& operator=(const CProbe&) = delete;

  void Start() {
    m_waitsMs.clear();
    m_stop = false;
    m_thread = std::thread([this] {
      auto due = Clock::now();
      std::unique_lock<std::mutex> lock(m_mutex);
      while (!m_stop) {
        const auto sent = Clock::now();
        // Network traffic, as a local program's request is: it starts no idle work.
        CMsgLoop::Post(m_hwnd, kProbeMsg, 0, static_cast<LPARAM>(sent.time_since_epoch().count()),
                       nullptr, PostFlags::NoIdle);
        due += kProbePeriod;
        m_wake.wait_until(lock, due, [this] { return m_stop; });
      }
    });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  LRESULT OnLoopMessage(UINT msg, WPARAM, LPARAM lParam) override {
    if (msg == kProbeMsg) {
      const Clock::time_point sent{Clock::duration(static_cast<Clock::rep>(lParam))};
      m_waitsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
    return 0;
  }

  // The waits of the requests dispatched since Start, sorted.
  std::vector<double> SortedWaits() const {
    std::vector<double> waits = m_waitsMs;
    std::sort(waits.begin(), waits.end());
    return waits;
  }

 private:
  HWND m_hwnd;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::vector<double> m_waitsMs;
};

// Threads that keep `count` cores busy while they live.
class CBusyCores {
 public:
  explicit CBusyCores(int count) {
    for (int i = 0; i < count; ++i) {
      m_threads.emplace_back([this] {
        while (!m_stop.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~CBusyCores() {
    m_stop = true;
    for (std::thread& thread : m_threads) thread.join();
  }
  CBusyCores(const CBusyCores&) = delete;
  CBusyCores& operator=(const CBusyCores&) = delete;

 private:
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};

// Opens the windows a trader watching a busy market keeps: the count that opened.
int OpenFloodWindows(CStationOnScreen& station) {
  CGlobal& global = station.Global();
  int opened = 0;
  const auto place = [&](CBaseFrame* frame) {
    if (!frame) return;
    // Cascaded over a large desktop, each wholly on screen.
    const int x = (opened % 8) * 220;
    const int y = (opened / 8) * 260;
    frame->MoveWindow(CRect(x, y, x + 700, y + 500));
    ++opened;
  };
  for (int number = 1; number <= 6; ++number) {
    auto* watch = dynamic_cast<CStockWatchFrame*>(global.OpenStockWatchWindow(number));
    if (!watch) continue;
    for (const char* symbol : kListed) watch->GetView()->AddEnteredRow(symbol);
    place(watch);
  }
  for (int i = 0; i < 5; ++i) {
    SWindowArgs args;
    args.symbol = station_bench::kSymbols[i];
    place(global.OpenLevelOneWindow(args));
  }
  for (int i = 0; i < 4; ++i) {
    SWindowArgs args;
    args.symbol = station_bench::kSymbols[i];
    place(global.OpenLevelTwoWindow(args));
  }
  for (int i = 0; i < 4; ++i) place(global.OpenTasWindow(station_bench::kSymbols[i]));
  for (int i = 0; i < 2; ++i) {
    SWindowArgs args;
    args.symbol = station_bench::kSymbols[i];
    place(global.OpenDomeWindow(args));
  }
  for (int i = 0; i < 2; ++i) place(global.OpenChartWindow(station_bench::kSymbols[i]));
  place(global.OpenSingleMonitorWindow());
  place(global.OpenPositionSummaryWindow());
  place(global.OpenTopTenWindow());
  place(global.OpenTradeSumWindow());
  place(global.OpenScannerWindow());
  place(global.OpenOptionsChainWindow(station_bench::kSymbols[0]));
  station.Loop().PumpWait(3000);
  return opened;
}

void BM_QuoteFloodManyWindows(benchmark::State& state) {
  CStationOnScreen station(FloodRate());
  if (!station.Ready()) {
    state.SkipWithError("the station did not log in");
    return;
  }
  const int windows = OpenFloodWindows(station);
  CProbe probe(station.Loop());
  CStationOnScreen::SUse use;
  std::uint64_t dispatched = 0;
  const int busyCores = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CBusyCores busy(busyCores);
    const std::uint64_t before = station.Global().GetDispatchCount();
    probe.Start();
    use = station.Measure(MeasuredMs());
    probe.Stop();
    dispatched = station.Global().GetDispatchCount() - before;
    state.SetIterationTime(static_cast<double>(MeasuredMs()) / 1000.0);
  }
  const std::vector<double> waits = probe.SortedWaits();
  const auto over = std::count_if(waits.begin(), waits.end(), [](double ms) { return ms > 100; });
  state.counters["longest_wait_ms"] = waits.empty() ? 0 : waits.back();
  state.counters["p99_wait_ms"] = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
  state.counters["waits_over_100ms"] = static_cast<double>(over);
  state.counters["gui_thread_percent"] = use.guiThread;
  // The busy threads are of this process too.
  if (busyCores == 0) state.counters["cpu_percent"] = use.process;
  state.counters["quotes_per_second"] =
      static_cast<double>(dispatched) * 1000.0 / static_cast<double>(MeasuredMs());
  // The GUI thread's time per quote, steadier than its share: the server slows its stream down
  // to what the station reads.
  const double guiSeconds = use.guiThread / 100.0 * static_cast<double>(MeasuredMs()) / 1000.0;
  state.counters["gui_us_per_quote"] =
      dispatched ? 1e6 * guiSeconds / static_cast<double>(dispatched) : 0;
  state.counters["windows"] = windows;
  state.SetLabel("longest wait under 100 ms");
}
BENCHMARK(BM_QuoteFloodManyWindows)
    ->ArgName("busy_cores")
    ->Arg(0)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

// The Qt application outlives every station.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
