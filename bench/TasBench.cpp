// The time-and-sales window's print path: a pushed print filtered, marked, completed and kept
// among the newest 150 rows (which are reused, so a steady tape allocates nothing). Then the
// window's flush at each fast tick on a full tape of 150 rows: the prints of the tick written
// into the grid and the rows shown moved along, with and without the grid's repaint that
// follows; "compare_" cases write every row afresh, as a new symbol or new settings do.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "guilib/GridCtrl.h"
#include "manager/market/tas/TasTape.h"
#include "manager/market/tas/TasWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

std::vector<CQuoteMsg> TapePrints() {
  static constexpr char kMarkets[] = {'Q', 'N', 'P', 'Z'};
  std::vector<CQuoteMsg> prints;
  for (int i = 0; i < 1000; ++i) {
    CQuoteMsg q;
    q.Sym = "IBM";
    q.Object = "IBM@t";
    q.UpdateTime = "093001";
    q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    q.LastPrice = 150 + (i % 7) / 100.0;
    q.LastSize = 100 * (1 + i % 5);
    q.BidPrice = q.LastPrice - 0.01;
    q.AskPrice = q.LastPrice + 0.01;
    q.BidSize = 300;
    q.AskSize = 400;
    q.LastMarket = kMarkets[i % 4];
    q.BidMarket = kMarkets[(i + 1) % 4];
    q.AskMarket = kMarkets[(i + 2) % 4];
    q.TradeIndicator = i % 3 == 0 ? 'X' : 'B';
    q.TradeVsQuote = static_cast<char>('1' + i % 5);
    prints.push_back(q);
  }
  return prints;
}

void BM_TapePrint(benchmark::State& state) {
  const std::vector<CQuoteMsg> prints = TapePrints();
  CTasTape tape;
  tape.Settings().options = STasSettings::kMixedLotFilter | STasSettings::kIrregularFilter;
  // Once round first, so that every row and market record has its room.
  for (const CQuoteMsg& q : prints) tape.Push(q, "IBM", '*');
  std::size_t next = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(tape.Push(prints[next], "IBM", '*'));
      next = next + 1 == prints.size() ? 0 : next + 1;
    }
  }
}
BENCHMARK(BM_TapePrint);

// A several-symbol tape window of IBM, 400 pixels high, its 150 rows full.
struct TapeScene {
  HeadlessScreen screen{std::make_shared<ResourceCatalog>()};
  CWnd owner;
  CTasView* view = new CTasView;  // deletes itself with its window
  std::vector<CQuoteMsg> prints = TapePrints();
  std::size_t next = 0;
  TapeScene() {
    owner.CreateEx(0, nullptr, "Time and sales", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
                   nullptr, 0);
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &owner, 1);
    view->Symbols().Add({"IBM", '*'}, {"IBM", '*'});
    Push(static_cast<int>(CTasRows::kMaxRows));
    view->FlushRows();
    screen.Paint();
  }
  ~TapeScene() { owner.DestroyWindow(); }
  void Push(int count) {
    for (int i = 0; i < count; ++i) {
      view->OnListQuoteUpdate(prints[next]);
      next = next + 1 == prints.size() ? 0 : next + 1;
    }
  }
};

// `perTick` prints, then the tick's flush (afresh or moved along), then the repaint if asked.
void TickFlush(benchmark::State& state, bool afresh, bool paint) {
  TapeScene scene;
  const int perTick = static_cast<int>(state.range(0));
  if (scene.view->Rows().Size() != CTasRows::kMaxRows || !scene.view->GetGrid()) {
    state.SkipWithError("the tape did not fill");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    scene.Push(perTick);
    state.ResumeTiming();
    if (afresh) {
      scene.view->FlushRows();
    } else {
      scene.view->FlushNewRows();
    }
    if (paint) scene.screen.Paint();
  }
  state.counters["columns"] = scene.view->GetGrid()->GetColumnCount();
}

void BM_TapeTickFlush(benchmark::State& state) { TickFlush(state, false, false); }
BENCHMARK(BM_TapeTickFlush)
    ->Name("tick_flush_150_rows")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

void BM_TapeTickFlushAfresh(benchmark::State& state) { TickFlush(state, true, false); }
BENCHMARK(BM_TapeTickFlushAfresh)
    ->Name("compare_tick_flush_150_rows_afresh")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

void BM_TapeTickFlushPainted(benchmark::State& state) { TickFlush(state, false, true); }
BENCHMARK(BM_TapeTickFlushPainted)
    ->Name("tick_flush_150_rows_and_repaint")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

void BM_TapeTickFlushAfreshPainted(benchmark::State& state) { TickFlush(state, true, true); }
BENCHMARK(BM_TapeTickFlushAfreshPainted)
    ->Name("compare_tick_flush_150_rows_afresh_and_repaint")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
