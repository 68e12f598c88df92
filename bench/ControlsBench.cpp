// Repaints of the controls the list windows repaint most: the dark column header of a list
// with 150 columns, and a status bar of 20 panes painted by the bar itself (colours, bold
// texts, gradient bars). Each iteration invalidates the control and paints it on the headless
// screen, so it counts the whole paint: the model's messages, the control's drawing and the
// display list it records. Goal: under 1 ms each.

#include <benchmark/benchmark.h>

#include <memory>

#include "guilib/OrvHeaderCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

struct Screen {
  HeadlessScreen screen{std::make_shared<ResourceCatalog>()};
};

// state.range(0): the column width. At 60 pixels the list shows about 27 of the columns (the
// others are skipped); at 12 pixels all 150 are on screen and painted.
void BM_OrvHeaderRepaint150Columns(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  Screen screen;
  CWnd parent;
  parent.CreateEx(0, nullptr, "Orders", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 1900, 600), nullptr,
                  0);
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 1850, 500), &parent, 100);
  for (int i = 0; i < 150; ++i) {
    CString heading;
    heading.Format("Column %d", i);
    list.InsertColumn(i, heading, i % 3 == 0 ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
  }
  COrvHeaderCtrl header;
  header.SubclassWindow(list.GetHeaderCtrl()->GetSafeHwnd());
  header.SetIsListCtrl(true);
  header.SetSortCol(3);
  for (int i = 0; i < 150; i += 7) header.SetFiltered(i, true);
  for (int i = 0; i < 150; i += 11) header.SetAutoSort(i, true);
  screen.screen.Paint();
  for (auto _ : state) {
    header.Invalidate(FALSE);
    benchmark::DoNotOptimize(screen.screen.Paint());
  }
  parent.DestroyWindow();
}
BENCHMARK(BM_OrvHeaderRepaint150Columns)->Arg(60)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_OrvStatusBarRepaint20Panes(benchmark::State& state) {
  Screen screen;
  auto* frame = new CFrameWnd;
  frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1800, 600));
  COrvStatusBar bar;
  bar.Create(frame);
  UINT ids[COrvStatusBar::kPanes] = {};
  bar.SetIndicators(ids, COrvStatusBar::kPanes);
  for (int i = 0; i < COrvStatusBar::kPanes; ++i) {
    bar.SetPaneInfo(i, 0, SBPS_OWNERDRAW, 80);
    CString text;
    text.Format("Pane %d", i);
    bar.SetPaneText(i, text, FALSE);
    bar.SetBkgrndColor(i, RGB(20 * (i % 10), 40, 60));
    bar.SetTextColor(i, RGB(255, 255, 255));
    bar.SetBold(i, i % 2 == 0);
    if (i % 4 == 0) {
      bar.SetHistogram(i, true, i % 8 == 0, RGB(0, 128, 0), RGB(255, 0, 0));
      bar.SetHistogramValues(i, 30 + i, 100);
    }
  }
  frame->RecalcLayout();
  screen.screen.Paint();
  for (auto _ : state) {
    bar.Invalidate(FALSE);
    benchmark::DoNotOptimize(screen.screen.Paint());
  }
  frame->DestroyWindow();
}
BENCHMARK(BM_OrvStatusBarRepaint20Panes)->Unit(benchmark::kMicrosecond);

}  // namespace
