// The station on screen, as a trader leaves it open: the presenter under Qt's offscreen platform,
// the real clock, and the test server programs (an order server with the demo book, a quote
// server at a given rate) in processes of their own. Each case reads the CPU time this process
// (the station alone) used over a stretch of wall time, the GUI thread's share of it, and how
// often the presenter composed a window:
// - MainWindowIdle: the main window alone, no quote changing. Goal: under 1% of a core.
// - SixWindowsStreaming: the main window, a ticket, a level 2 window, the monitor, a stock watch
//   and the position summary, with 10 symbols streaming at 20 quotes a second each. Goal: under
//   15% of a core.
// - EveryWindowIdle: one window of every kind a layout can hold open at once, no quote changing.
//   Goal: under 0.2% of a core.
// - KeystrokeToScreen: in that station, a key typed into the ticket's quantity until the ticket's
//   window has painted it on screen. Goal: under 30 ms.
//
// Each also reports how much the heap grew over the stretch: a station left open must not grow.
//
// ORV_BENCH_SECONDS sets the stretch measured (10 s by default, 1 s in a run once).
// ORV_BENCH_EACH_WINDOW=ms also measures each window kind's idle use as EveryWindowIdle opens it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "bench/StationOnScreen.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/trading/ticket/LevelOneView.h"

namespace {

using station_bench::CStationOnScreen;
using station_bench::MeasuredMs;

void ReportCpu(benchmark::State& state, CStationOnScreen& station) {
  CStationOnScreen::SUse use;
  for (auto _ : state) {
    use = station.Measure(MeasuredMs());
    state.SetIterationTime(static_cast<double>(MeasuredMs()) / 1000.0);
  }
  state.counters["cpu_percent"] = use.process;
  state.counters["gui_thread_percent"] = use.guiThread;
  state.counters["composes_per_second"] = use.composes;
  state.counters["wakeups_per_second"] = use.wakeups;
  state.counters["heap_growth_kb"] = use.heapGrowthKb;
}

void BM_MainWindowIdle(benchmark::State& state) {
  CStationOnScreen station(0);
  if (!station.Ready()) {
    state.SkipWithError("the station did not log in");
    return;
  }
  station.Loop().PumpWait(2000);
  ReportCpu(state, station);
}
BENCHMARK(BM_MainWindowIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_EveryWindowIdle(benchmark::State& state) {
  CStationOnScreen station(0);
  if (!station.Ready()) {
    state.SkipWithError("the station did not log in");
    return;
  }
  int opened = 0;
  for (const SKindTemplate& kind : KindTemplates()) {
    const std::size_t before = station.Global().GetFrameList().size();
    station.Global().OpenWindowOfKind(kind.kind);
    station.Loop().PumpWait(200);
    if (station.Global().GetFrameList().size() > before) ++opened;
    if (const char* each = std::getenv("ORV_BENCH_EACH_WINDOW")) {
      const int ms = std::atoi(each) > 0 ? std::atoi(each) : 2000;
      const CStationOnScreen::SUse use = station.Measure(ms);
      std::fprintf(stderr, "kind %d: %.2f%% cpu, %.1f composes/s, %.1f wake-ups/s\n", kind.kind,
                   use.process, use.composes, use.wakeups);
    }
  }
  station.Loop().PumpWait(2000);
  ReportCpu(state, station);
  state.counters["windows"] = opened;
}
BENCHMARK(BM_EveryWindowIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// 10 symbols at 20 quotes a second each: the server's 200 a second go round the symbols.
constexpr int kStreamRate = 200;

void BM_SixWindowsStreaming(benchmark::State& state) {
  CStationOnScreen station(kStreamRate);
  if (!station.Ready() || !station.OpenTradingWindows()) {
    state.SkipWithError("the station did not log in or open its windows");
    return;
  }
  ReportCpu(state, station);
}
BENCHMARK(BM_SixWindowsStreaming)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Notes when the window painted last.
class CPaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = m_clock.nsecsElapsed();
    return false;
  }
  qint64 Now() const { return m_clock.nsecsElapsed(); }
  qint64 painted = -1;

 private:
  QElapsedTimer m_clock{[] {
    QElapsedTimer t;
    t.start();
    return t;
  }()};
};

void BM_KeystrokeToScreen(benchmark::State& state) {
  CStationOnScreen station(kStreamRate);
  CLevelOneFrame* ticket = station.Ready() ? station.OpenTradingWindows() : nullptr;
  if (!ticket) {
    state.SkipWithError("the station did not log in or open its ticket");
    return;
  }
  ticket->ActivateFrame();
  ticket->GetView()->QuantityField().SetFocus();
  station.Loop().PumpWait(200);
  QWidget* widget = station.Presenter().WidgetOf(ticket->GetSafeHwnd());
  if (!widget) {
    state.SkipWithError("the ticket is not on screen");
    return;
  }
  CPaintWatch watch;
  widget->installEventFilter(&watch);
  double worstMs = 0;
  double totalMs = 0;
  int keys = 0;
  for (auto _ : state) {
    // A digit, then the backspace that takes it away again, as Qt gives them.
    const bool digit = keys % 2 == 0;
    const int key = digit ? Qt::Key_5 : Qt::Key_Backspace;
    const QString text = digit ? QStringLiteral("5") : QStringLiteral("\b");
    const qint64 sent = watch.Now();
    watch.painted = -1;
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    station.Loop().PumpUntil([&] { return watch.painted >= 0; }, 1000);
    const double ms = watch.painted < 0 ? 1000.0 : (watch.painted - sent) / 1e6;
    state.SetIterationTime(ms / 1000.0);
    worstMs = std::max(worstMs, ms);
    totalMs += ms;
    ++keys;
    // Keys a trader types, not a key repeat.
    station.Loop().PumpWait(50);
  }
  widget->removeEventFilter(&watch);
  state.counters["mean_ms"] = keys ? totalMs / keys : 0;
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_KeystrokeToScreen)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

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
