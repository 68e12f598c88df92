#pragma once
// The station as a trader leaves it open, for benchmarks: the presenter under Qt's offscreen
// platform, the real clock, and the test server programs (an order server with the demo book, a
// quote server at a given rate) in processes of their own. A program using it links manager_lib,
// orvqt and orvtestsupport and is given the servers' paths (ORV_ORDER_SERVER, ORV_QUOTE_SERVER).

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchOnce.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/rudorar/StationWindows.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "platform-qt/Presenter.h"
#include "platform/loop/MsgLoop.h"
#include "platform/sys/tests/ProgramRun.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "testsupport/TempFolder.h"

namespace station_bench {

constexpr const char* kUser = "BENCH";
constexpr const char* kPassword = "b3nch pass";
constexpr const char* kSymbols[] = {"IBM",  "MSFT", "AAPL", "GOOG", "AMZN",
                                    "ORCL", "INTC", "CSCO", "NVDA", "QCOM"};

inline std::int64_t MeasuredMs() {
  const char* seconds = std::getenv("ORV_BENCH_SECONDS");
  const int value = seconds ? std::atoi(seconds) : 0;
  if (value > 0) return 1000LL * value;
  return OrvBenchOnce() ? 1000 : 10000;
}

inline double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The times the process's threads went to sleep of their own accord, each a wake-up later.
inline long Sleeps() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

// The bytes the process's heap holds in use (small blocks and mapped ones).
inline double HeapInUseKb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// A test server program on a port it chooses; its port, 0 when it did not start.
inline int StartServer(std::vector<std::unique_ptr<programrun::CRun>>& runs,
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
// offscreen screen. `quoteOptions` are the quote server's besides its rate ("--options",
// "--futures": it serves option series and the futures contract too).
class CStationOnScreen {
 public:
  explicit CStationOnScreen(int quotesPerSecond,
                            const std::vector<std::string>& quoteOptions = {}) {
    std::vector<std::string> quoteArgs = {ORV_QUOTE_SERVER, "--rate",
                                          std::to_string(quotesPerSecond)};
    quoteArgs.insert(quoteArgs.end(), quoteOptions.begin(), quoteOptions.end());
    const int orders = StartServer(m_servers, m_folder.Path(), {ORV_ORDER_SERVER, "--user", kUser},
                                   {{"ORV_TEST_PASSWORD", kPassword}});
    const int quotes = StartServer(m_servers, m_folder.Path(), quoteArgs);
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

  // What the station used while it ran for `ms` of wall time: shares of a core, windows
  // composed a second, its threads' wake-ups a second (each costs the time to switch in and to
  // warm the caches again, whatever it does then), and how much its heap grew meanwhile.
  struct SUse {
    double process = 0;
    double guiThread = 0;
    double composes = 0;
    double wakeups = 0;
    double heapGrowthKb = 0;
  };
  SUse Measure(std::int64_t ms) {
    const double processBefore = CpuSeconds(RUSAGE_SELF);
    const double threadBefore = CpuSeconds(RUSAGE_THREAD);
    const long sleepsBefore = Sleeps();
    const std::uint64_t composesBefore = m_presenter->Composes();
    const double heapBefore = HeapInUseKb();
    const auto start = std::chrono::steady_clock::now();
    m_loop.PumpWait(ms);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SUse use;
    use.process = 100.0 * (CpuSeconds(RUSAGE_SELF) - processBefore) / wall;
    use.guiThread = 100.0 * (CpuSeconds(RUSAGE_THREAD) - threadBefore) / wall;
    use.composes = static_cast<double>(m_presenter->Composes() - composesBefore) / wall;
    use.wakeups = static_cast<double>(Sleeps() - sleepsBefore) / wall;
    use.heapGrowthKb = HeapInUseKb() - heapBefore;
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

}  // namespace station_bench
