// Every window kind's paint through Qt, in the station on screen logged in to the test servers
// (the order server's demo book, the quote server's prices), one window of each kind open at
// 1000 by 760 pixels, the stock watch filled with a page of symbols:
// - repaint/kind_N: the whole window invalidated (its frame and every child) and put on screen:
//   painted by the model, composed by the presenter and shown by Qt. Goal: under 8 ms.
// - one_row/kind_N: in a window that shows a list or a grid, the area of one row of its largest
//   one invalidated and put on screen the same way. Goal: under 0.2 ms.
// The label names the window's class; "rows" counts the rows its largest list or grid holds
// (0: the window has none, or the servers gave it nothing to show), "ops" the drawings of its
// pictures after the repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/StationOnScreen.h"
#include "guilib/GridCtrl.h"
#include "manager/core/app/KindTemplates.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"

namespace {

using station_bench::CStationOnScreen;

constexpr CRect kPage(0, 0, 1000, 760);
constexpr int kWatchSymbols = 40;

// A window of one kind as the benchmarks find it.
struct SKindWindow {
  CBaseFrame* frame = nullptr;
  std::string name;
  HWND list = nullptr;  // its largest list or grid
  CRect row;            // one row of it, in its client coordinates
  int rows = 0;
};

// The descendants of `h`, parents first.
std::vector<HWND> Descendants(HWND h) {
  std::vector<HWND> all{h};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (HWND c : WindowManager::Get().Children(all[i])) all.push_back(c);
  }
  all.erase(all.begin());
  return all;
}

// The window's largest visible list or grid, one row of it and its count of rows.
void FindList(SKindWindow& window) {
  long largest = 0;
  for (HWND h : Descendants(window.frame->GetSafeHwnd())) {
    if (!::IsWindowVisible(h)) continue;
    const CRect client = WindowManager::Get().GetClientRect(h);
    const long area = static_cast<long>(client.Width()) * client.Height();
    if (area <= largest) continue;
    if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(h))) {
      const int first = grid->GetFixedRowCount();
      const int top = grid->GetFixedRowHeight();
      const int height = first < grid->GetRowCount() ? grid->GetRowHeight(first) : 0;
      window.list = h;
      window.row = CRect(0, top, client.right, top + std::max(height, 1));
      window.rows = grid->GetRowCount() - first;
      largest = area;
    } else if (IsClassOf(h, "SysListView32")) {
      const int count = static_cast<int>(::SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
      CRect item(LVIR_BOUNDS, 0, 0, 0);
      const int top = static_cast<int>(::SendMessage(h, LVM_GETTOPINDEX, 0, 0));
      if (count == 0 || !::SendMessage(h, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                                       reinterpret_cast<LPARAM>(&item))) {
        item = CRect(0, 0, client.right, 16);
      }
      window.list = h;
      window.row = CRect(0, item.top, client.right, item.bottom);
      window.rows = count;
      largest = area;
    }
  }
}

// The station with one window of every kind open, made at the first case that needs it.
class CEveryKind {
 public:
  CEveryKind() : m_station(0) {
    if (!m_station.Ready()) return;
    for (const SKindTemplate& kind : KindTemplates()) {
      auto& frames = m_station.Global().GetFrameList();
      const std::vector<CBaseFrame*> before = frames;
      m_station.Global().OpenWindowOfKind(kind.kind);
      m_station.Loop().PumpWait(100);
      for (CBaseFrame* frame : m_station.Global().GetFrameList()) {
        if (std::find(before.begin(), before.end(), frame) != before.end()) continue;
        SKindWindow& window = m_windows[kind.kind];
        window.frame = frame;
        window.name = frame->GetRuntimeClass()->m_lpszClassName;
        frame->MoveWindow(kPage);
        if (auto* watch = dynamic_cast<CStockWatchFrame*>(frame)) {
          for (int i = 0; i < kWatchSymbols; ++i) {
            const CString symbol = i < static_cast<int>(std::size(station_bench::kSymbols))
                                       ? CString(station_bench::kSymbols[i])
                                       : CString(("S" + std::to_string(100 + i)).c_str());
            watch->GetView()->AddEnteredRow(symbol);
          }
        }
        break;
      }
    }
    // The replies and the first prices in.
    m_station.Loop().PumpWait(3000);
    for (auto& [kind, window] : m_windows) FindList(window);
    ToPixels();
  }
  bool Ready() { return m_station.Ready(); }
  const SKindWindow* Window(int kind) const {
    auto it = m_windows.find(kind);
    return it == m_windows.end() ? nullptr : &it->second;
  }
  void ToPixels() {
    m_station.Presenter().Refresh();
    QApplication::processEvents();
  }

 private:
  CStationOnScreen m_station;
  std::map<int, SKindWindow> m_windows;
};

std::unique_ptr<CEveryKind> g_station;

const SKindWindow* KindWindow(benchmark::State& state, int kind) {
  const SKindWindow* window = g_station ? g_station->Window(kind) : nullptr;
  if (!window) state.SkipWithError("the kind's window is gone");
  return window;
}

void Report(benchmark::State& state, const SKindWindow& window) {
  state.SetLabel(window.name);
  state.counters["rows"] = window.rows;
  std::size_t ops = 0;
  for (HWND h : Descendants(window.frame->GetSafeHwnd())) {
    ops += WindowManager::Get().Screen(h)->Size();
  }
  state.counters["ops"] = static_cast<double>(ops);
}

void Repaint(benchmark::State& state, int kind) {
  const SKindWindow* window = KindWindow(state, kind);
  if (!window) return;
  for (auto _ : state) {
    window->frame->RedrawWindow(nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    g_station->ToPixels();
  }
  Report(state, *window);
}

void OneRow(benchmark::State& state, int kind) {
  const SKindWindow* window = KindWindow(state, kind);
  if (!window) return;
  for (auto _ : state) {
    WindowManager::Get().Invalidate(window->list, &window->row, false);
    g_station->ToPixels();
  }
  Report(state, *window);
}

}  // namespace

// The Qt application outlives the station.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The station opens every kind first: a case is made for each window that opened, and a
  // one-row case for each that shows a list or grid.
  g_station = std::make_unique<CEveryKind>();
  if (!g_station->Ready()) {
    benchmark::RegisterBenchmark("every_kind", [](benchmark::State& state) {
      state.SkipWithError("the station did not log in");
    });
  }
  for (const SKindTemplate& kind : KindTemplates()) {
    const std::string name = "kind_" + std::to_string(kind.kind);
    const int k = kind.kind;
    const SKindWindow* window = g_station->Ready() ? g_station->Window(k) : nullptr;
    if (!window) {
      if (g_station->Ready())
        std::fprintf(stderr, "window_kinds_bench: %s opens no window\n", name.c_str());
      continue;
    }
    benchmark::RegisterBenchmark(("repaint/" + name).c_str(), [k](benchmark::State& state) {
      Repaint(state, k);
    })->Unit(benchmark::kMillisecond);
    if (!window->list) continue;
    benchmark::RegisterBenchmark(("one_row/" + name).c_str(), [k](benchmark::State& state) {
      OneRow(state, k);
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_station.reset();
  return 0;
}
