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
//   Goal: under 2% of a core.
// - KeystrokeToScreen: in that station, a key typed into the ticket's quantity until the ticket's
//   window has painted it on screen. Goal: under 30 ms.
//
// ORV_BENCH_SECONDS sets the stretch measured (10 s by default, 1 s in a run once).
// ORV_BENCH_EACH_WINDOW=ms also measures each window kind's idle use as EveryWindowIdle opens it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchOnce.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/rudorar/StationWindows.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "platform-qt/Presenter.h"
#include "platform/loop/MsgLoop.h"
#include "platform/sys/tests/ProgramRun.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr const char* kUser = "BENCH";
constexpr const char* kPassword = "b3nch pass";
constexpr const char* kSymbols[] = {"IBM",  "MSFT", "AAPL", "GOOG", "AMZN",
                                    "ORCL", "INTC", "CSCO", "NVDA", "QCOM"};

std::int64_t MeasuredMs() {
  const char* seconds = std::getenv("ORV_BENCH_SECONDS");
  const int value = seconds ? std::atoi(seconds) : 0;
  if (value > 0) return 1000LL * value;
  return OrvBenchOnce() ? 1000 : 10000;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A test server program on a port it chooses; its port, 0 when it did not start.
int StartServer(std::vector<std::unique_ptr<programrun::CRun>>& runs,
                const std::filesystem::path& folder, std::vector<std::string> args,
                const std::map<std::string, std::string>& environment = {}) {
  args.insert(args.begin() + 1, {"--port", "0"});
  const std::filesystem::path out = folder / ("server-" + std::to_string(runs.size()) + ".out");
  runs.push_back(std::make_unique<programrun::CRun>(args, environment, folder, out));
  int port = 0;
  programrun::Eventually([&] {
    const std::string text = programrun::ReadFile(out);
    if (text.find('\n') != std::string::npos) port = std::atoi(text.c_str());
    return port > 0;
  });
  return port;
}

// The station as the program starts it, logged in to the test servers, its windows on the
// offscreen screen.
class CStationOnScreen {
 public:
  explicit CStationOnScreen(int quotesPerSecond) {
    const int orders = StartServer(m_servers, m_folder.Path(), {ORV_ORDER_SERVER, "--user", kUser},
                                   {{"ORV_TEST_PASSWORD", kPassword}});
    const int quotes = StartServer(m_servers, m_folder.Path(),
                                   {ORV_QUOTE_SERVER, "--rate", std::to_string(quotesPerSecond)});
    if (orders == 0 || quotes == 0) return;
    CPresenter::Options options;
    options.installServices = false;
    m_presenter = std::make_unique<CPresenter>(options);
    SetDialogService(&m_dialogs);
    m_global = std::make_unique<CGlobal>();
    // The test servers speak plain TCP on every port.
    m_global->SetSecurePortBase(65536);
    const std::string cs = "/Cs:127.0.0.1:" + std::to_string(orders);
    const std::string qcs = "/Qcs:127.0.0.1:" + std::to_string(quotes);
    const std::string pid = std::string("/Pid:") + kUser;
    const char* argv[] = {"rudorar", "/ServerParams", cs.c_str(), qcs.c_str(), pid.c_str()};
    RegisterStationWindows(m_global->WindowRegistry);
    m_app = std::make_unique<CZevIdavApp>(*m_global);
    m_app->SetInstanceFolder(m_folder.Path().c_str());
    if (!m_app->Start(static_cast<int>(std::size(argv)), argv)) return;
    m_global->CmdLine.Password.Set(kPassword);
    if (!m_app->CreateMainFrame()) return;
    m_ready = m_loop.PumpUntil(
        [&] {
          CMainFrame* main = m_global->GetMainWindow();
          return m_global->IsLoggedIn() && !m_global->IsLoginInProgress() && main &&
                 main->IsStartupComplete();
        },
        60000);
  }
  ~CStationOnScreen() {
    if (m_global && m_global->GetMainWindow()) m_global->GetMainWindow()->DestroyWindow();
    m_loop.PumpPending();
    m_app.reset();
    m_global.reset();
    SetDialogService(nullptr);
    m_presenter.reset();
    m_servers.clear();
  }
  CStationOnScreen(const CStationOnScreen&) = delete;
  CStationOnScreen& operator=(const CStationOnScreen&) = delete;

  bool Ready() const { return m_ready; }
  CGlobal& Global() { return *m_global; }
  CPresenter& Presenter() { return *m_presenter; }
  CMsgLoop& Loop() { return m_loop; }

  // The ticket, level 2, monitor, stock watch (with every symbol) and position summary, each
  // where a trader might put it.
  CLevelOneFrame* OpenTradingWindows() {
    SWindowArgs args;
    args.symbol = kSymbols[0];
    auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
    CBaseFrame* levelTwo = m_global->OpenLevelTwoWindow(args);
    CBaseFrame* monitor = m_global->OpenSingleMonitorWindow();
    auto* watch = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
    CBaseFrame* summary = m_global->OpenPositionSummaryWindow();
    if (!ticket || !levelTwo || !monitor || !watch || !summary) return nullptr;
    for (const char* symbol : kSymbols) watch->GetView()->AddEnteredRow(symbol);
    ticket->MoveWindow(CRect(0, 600, 700, 790));
    levelTwo->MoveWindow(CRect(700, 0, 1100, 500));
    monitor->MoveWindow(CRect(0, 800, 900, 1100));
    watch->MoveWindow(CRect(1100, 0, 1900, 400));
    summary->MoveWindow(CRect(900, 800, 1800, 1100));
    m_loop.PumpWait(2000);
    return ticket;
  }

  // What the station used while it ran for `ms` of wall time: shares of a core, and windows
  // composed a second.
  struct SUse {
    double process = 0;
    double guiThread = 0;
    double composes = 0;
  };
  SUse Measure(std::int64_t ms) {
    const double processBefore = CpuSeconds(RUSAGE_SELF);
    const double threadBefore = CpuSeconds(RUSAGE_THREAD);
    const std::uint64_t composesBefore = m_presenter->Composes();
    const auto start = std::chrono::steady_clock::now();
    m_loop.PumpWait(ms);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SUse use;
    use.process = 100.0 * (CpuSeconds(RUSAGE_SELF) - processBefore) / wall;
    use.guiThread = 100.0 * (CpuSeconds(RUSAGE_THREAD) - threadBefore) / wall;
    use.composes = static_cast<double>(m_presenter->Composes() - composesBefore) / wall;
    return use;
  }

 private:
  // Last to go: the servers, then the folder they and the station wrote into.
  CWorkFolder m_folder{"orv-station-bench"};
  std::vector<std::unique_ptr<programrun::CRun>> m_servers;
  CMsgLoop m_loop;
  ScriptedDialogService m_dialogs;
  std::unique_ptr<CPresenter> m_presenter;
  std::unique_ptr<CGlobal> m_global;
  std::unique_ptr<CZevIdavApp> m_app;
  bool m_ready = false;
};

void ReportCpu(benchmark::State& state, CStationOnScreen& station) {
  CStationOnScreen::SUse use;
  for (auto _ : state) {
    use = station.Measure(MeasuredMs());
    state.SetIterationTime(static_cast<double>(MeasuredMs()) / 1000.0);
  }
  state.counters["cpu_percent"] = use.process;
  state.counters["gui_thread_percent"] = use.guiThread;
  state.counters["composes_per_second"] = use.composes;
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
      std::fprintf(stderr, "kind %d: %.2f%% cpu, %.1f composes/s\n", kind.kind, use.process,
                   use.composes);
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
