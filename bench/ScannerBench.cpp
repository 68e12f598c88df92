// The market scanner's rows: a burst of 10,000 pushed events taken in (rows from the free list,
// so nothing is allocated once the lists have grown) and the redisplay of the 150 lines.

#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "manager/market/scanner/ScannerRows.h"

namespace {

constexpr int kScannerBurst = 10'000;

CScannerItem ScannerBenchEvent(int i) {
  CScannerItem item;
  item.Symbol.Format("S%04d", i % 5000);
  item.ValueFlags = CScannerItem::kHasValue1;
  item.Value1 = 10 + (i % 100) * 0.01;
  item.Text = "093015";
  return item;
}

void BM_ScannerBurst(benchmark::State& state) {
  std::vector<CScannerItem> events;
  for (int i = 0; i < kScannerBurst; ++i) events.push_back(ScannerBenchEvent(i));
  CScannerRows rows;
  rows.Create();
  const SScannerSettings settings;
  // One burst grows the lists; the measured ones reuse their rows.
  for (const CScannerItem& event : events) rows.PushEvent(event);
  rows.Redisplay(settings);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load();
    for (const CScannerItem& event : events) rows.PushEvent(event);
    rows.Redisplay(settings);
    allocations += g_allocations.load() - before;
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScannerBurst)->Unit(benchmark::kMillisecond);

void BM_ScannerRedisplay(benchmark::State& state) {
  CScannerRows rows;
  rows.Create();
  SScannerSettings settings;
  settings.showLastSize = true;
  for (int i = 0; i < 400; ++i) rows.PushEvent(ScannerBenchEvent(i));
  for (auto _ : state) {
    rows.Redisplay(settings);
    benchmark::DoNotOptimize(rows.RowOfLine(kScannerLines - 1));
  }
}
BENCHMARK(BM_ScannerRedisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
