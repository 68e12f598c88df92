// The presenter from a model invalidation to pixels, under Qt's offscreen platform: a full
// repaint of a main-window-sized list, one changed row, a scroll step, and a second of quote
// updates coalesced into frames. A row change and a scroll step cost the same however many came
// before: the list's pictures (client_ops, frame_ops) hold what it shows and no more.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform-qt/Presenter.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr int kColumns = 12;
constexpr int kRows = 400;
// 1,000 quote updates a second at one frame every 16 ms.
constexpr int kUpdatesPerFrame = 16;

struct Station {
  Station() {
    loop = std::make_unique<CMsgLoop>();
    CPresenter::Options options;
    options.adoptScreens = false;
    options.installServices = false;
    presenter = std::make_unique<CPresenter>(options);
    frame = new CFrameWnd;
    frame->Create(nullptr, "Rudorar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1280, 960));
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 1270, 920), frame, 100);
    for (int c = 0; c < kColumns; ++c)
      list.InsertColumn(c, ("Column " + std::to_string(c)).c_str(), LVCFMT_RIGHT, 100);
    for (int r = 0; r < kRows; ++r) {
      list.InsertItem(r, ("SYM" + std::to_string(r)).c_str());
      for (int c = 1; c < kColumns; ++c)
        list.SetItemText(r, c, std::to_string(100.0 + r * 0.25 + c).c_str());
    }
    frame->ShowWindow(SW_SHOW);
    presenter->Refresh();
  }
  ~Station() {
    WindowManager::Get().DestroyAll();
    presenter.reset();
    loop.reset();
  }
  // Painted by the model, composed by the presenter and put on the window by Qt.
  void ToPixels() {
    presenter->Refresh();
    QApplication::processEvents();
  }

  std::unique_ptr<CMsgLoop> loop;
  std::unique_ptr<CPresenter> presenter;
  CFrameWnd* frame = nullptr;
  CListCtrl list;
};

std::unique_ptr<Station> g_station;

Station& TheStation() {
  if (!g_station) g_station = std::make_unique<Station>();
  return *g_station;
}

void BM_FullRepaint(benchmark::State& state) {
  Station& s = TheStation();
  for (auto _ : state) {
    s.frame->RedrawWindow(nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    s.ToPixels();
  }
  state.counters["ops"] =
      static_cast<double>(WindowManager::Get().Screen(s.list.GetSafeHwnd())->Size());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// The list's pictures, which hold what it shows however many changes came before.
void CountOps(benchmark::State& state, const Station& s) {
  const HWND list = s.list.GetSafeHwnd();
  state.counters["client_ops"] = static_cast<double>(WindowManager::Get().Screen(list)->Size());
  state.counters["frame_ops"] = static_cast<double>(WindowManager::Get().FrameScreen(list)->Size());
}

void BM_OneRowChanged(benchmark::State& state) {
  Station& s = TheStation();
  int n = 0;
  for (auto _ : state) {
    s.list.SetItemText(5, 3, std::to_string(++n).c_str());
    s.ToPixels();
  }
  CountOps(state, s);
}
BENCHMARK(BM_OneRowChanged)->Unit(benchmark::kMicrosecond);

// A line down or up the list, as the wheel or the arrow keys scroll it.
void BM_ScrollStep(benchmark::State& state) {
  Station& s = TheStation();
  int n = 0;
  for (auto _ : state) {
    s.list.SendMessage(WM_VSCROLL, (n++ / 50) % 2 ? SB_LINEUP : SB_LINEDOWN);
    s.ToPixels();
  }
  CountOps(state, s);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

// The model's own share: the list paints the changed row.
void BM_OneRowChangedModelOnly(benchmark::State& state) {
  Station& s = TheStation();
  int n = 0;
  for (auto _ : state) {
    s.list.SetItemText(5, 3, std::to_string(++n).c_str());
    WindowManager::Get().PaintPending();
  }
  s.ToPixels();
}
BENCHMARK(BM_OneRowChangedModelOnly)->Unit(benchmark::kMicrosecond);

// One frame's worth of quote updates; 62.5 frames make a second of 1,000 updates.
void BM_QuoteFrame(benchmark::State& state) {
  Station& s = TheStation();
  int n = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerFrame; ++i) {
      ++n;
      s.list.SetItemText(n % 40, 1 + n % (kColumns - 1), std::to_string(100.0 + n * 0.01).c_str());
    }
    s.ToPixels();
  }
  // The share of each second the GUI thread spends on 62.5 such frames.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["gui_busy_percent"] =
      100.0 * 62.5 * seconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_QuoteFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The station goes before the Qt application does.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_station.reset();
  return 0;
}
