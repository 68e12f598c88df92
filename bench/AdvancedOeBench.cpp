// The advanced order entry's staged grid against its goals: a staged-order file of 1,000 lines
// loaded into the 58-column grid, each row filled and put through the four strategy-rule passes,
// in under 50 ms; and 5,000 staged rows sorted by their urgency (the comparison decodes each
// urgency text) in under 20 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchOnce.h"
#include "guilib/GridCtrl.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/session/Global.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeRules.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kAoeFileLines = 1000;
constexpr int kAoeSortedRows = 5000;
// The smaller sizes serve a run that only checks that the cases work; OrvBenchOnce() chooses
// between them when the cases are registered.
constexpr int kAoeFileLinesOnce = 50;
constexpr int kAoeSortedRowsOnce = 200;

// The window in a folder of its own, on a station offering one algorithmic destination.
struct AoeWindow {
  AoeWindow() {
    auto algo = std::make_unique<CPropDestItemEx>();
    // StagedLine writes this same name into every order, so the two must change together for the
    // staged rows to name a destination the station offers.
    algo->Dest = "ALGOS";
    algo->Instrument = 'E';
    algo->Type = 'A';
    algo->RealDest = AoeVenueName(EAoeVenue::Alpha);
    global.GetDestInfoList().push_back(std::move(algo));
    global.SetKindTemplate(CAoeFrame::kKind, &docTemplate);
    // If no such window opens, frame stays null, Staged() returns null and the benchmarks stop
    // with an error instead of measuring nothing.
    frame = dynamic_cast<CAoeFrame*>(global.OpenKindWindow(CAoeFrame::kKind, {}));
    if (frame) frame->LoadSettings();
  }
  ~AoeWindow() {
    if (frame) frame->DestroyWindow();
  }
  CAoeStagedView* Staged() const { return frame ? frame->GetStagedView() : nullptr; }

  // All members, the template included, are built before the constructor body uses them, and the
  // destructor body closes the window before any of them goes.
  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{CAoeFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(CAoeFrame), RUNTIME_CLASS(CAoeStagedView)};
  CAoeFrame* frame = nullptr;
};

// A staged order as the window writes it, for one of the strategies of the destination.
CString StagedLine(int i) {
  // The order's fields cycle at different lengths: i = 5 gives a Sell of 105 MSFT with the Inline
  // strategy. As side and strategy both follow i, Vwap and Adapt orders are all buys, Inline and
  // Scale orders all sells.
  static const EAoeStrategy kStrategies[] = {EAoeStrategy::Vwap, EAoeStrategy::Inline,
                                             EAoeStrategy::Adapt, EAoeStrategy::Scale};
  CStagedOrder order;
  order.Side = i % 2 == 0 ? "Buy" : "Sell";
  order.Sym = i % 3 == 0 ? "IBM" : "MSFT";
  order.Dest = "ALGOS";
  order.Strategy = AoeStrategyName(kStrategies[i % 4]);
  order.Qty = 100 + i;
  order.PriceText = "150.25";
  order.Acct = "DEMO1";
  order.MaxPctVolume = 10;
  order.StartTime = TextToTime("093000");
  CString text;
  order.Encode(text);
  return text;
}

void BM_AoeLoadStagedFile(benchmark::State& state) {
  // The window belongs to this call alone, so no rows or settings are left from another case.
  AoeWindow window;
  CAoeStagedView* staged = window.Staged();
  if (!staged || !staged->GetGrid()) {
    state.SkipWithError("the window did not open");
    return;
  }
  const int lines = static_cast<int>(state.range(0));
  std::vector<CString> rows;
  for (int i = 0; i < lines; ++i) rows.push_back(StagedLine(i));
  // The file opens with a line holding "~" and today's date, which must not become a row: 1,000
  // orders make 1,001 lines, and the check after the loop expects 1,000 rows.
  std::vector<CString> file = {"~" + GetCurrentDateText()};
  file.insert(file.end(), rows.begin(), rows.end());
  if (!WriteUtf16TextFile("bench.dat", file)) {
    state.SkipWithError("the file could not be written");
    return;
  }
  for (auto _ : state) {
    // Emptying the grid is kept out of the time. Without it each load would add to the rows of the
    // last, and the row count would no longer match.
    state.PauseTiming();
    staged->DeleteAllRows();
    state.ResumeTiming();
    benchmark::DoNotOptimize(staged->LoadStagedFile("bench.dat"));
  }
  // A load that dropped lines would look fast, so the case is reported as an error instead of a
  // result.
  if (staged->GetRowCount() != lines) state.SkipWithError("not every line became a row");
  state.counters["lines"] = lines;
}
// The name keeps its 1000 even in a run that takes 50 lines; the "lines" counter tells the real
// size.
BENCHMARK(BM_AoeLoadStagedFile)
    ->Name("goal_load_1000_staged_lines_with_rules_under_50ms")
    ->Arg(OrvBenchOnce() ? kAoeFileLinesOnce : kAoeFileLines)
    ->Unit(benchmark::kMillisecond);

void BM_AoeSortByUrgency(benchmark::State& state) {
  AoeWindow window;
  CAoeStagedView* staged = window.Staged();
  if (!staged || !staged->GetGrid()) {
    state.SkipWithError("the window did not open");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const UINT words[] = {AoeText::kUrgencyLow, AoeText::kUrgencyMedium, AoeText::kUrgencyHigh,
                        AoeText::kUrgencyExtreme};
  CGridCtrl& grid = *staged->GetGrid();
  // With redrawing off, neither filling the grid nor sorting it includes painting. It stays off,
  // as the window goes at the end of the call.
  grid.SetRedraw(FALSE);
  for (int i = 0; i < count; ++i) {
    const int row = staged->InsertStagedRow();
    // The index runs 0, 3, 2, 1 and repeats, giving Low, Extreme, High, Medium. Neighbouring rows
    // thus start out of order, and 5,000 rows hold 1,250 of each word, so many comparisons are
    // between equals.
    staged->SetCell(row, AoeCol::Urgency, LoadResText(words[(i * 7) % 4]));
  }
  grid.SetSortColumn(staged->IndexOf(AoeCol::Urgency));
  bool ascending = true;
  for (auto _ : state) {
    // The direction flips on each pass; otherwise every sort after the first would find its rows
    // already in order.
    grid.SetSortAscending(ascending ? TRUE : FALSE);
    staged->Resort();
    ascending = !ascending;
  }
  state.counters["rows"] = count;
}
BENCHMARK(BM_AoeSortByUrgency)
    ->Name("goal_sort_5000_staged_rows_by_urgency_under_20ms")
    ->Arg(OrvBenchOnce() ? kAoeSortedRowsOnce : kAoeSortedRows)
    ->Unit(benchmark::kMillisecond);

}  // namespace
