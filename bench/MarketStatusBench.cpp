// The market status window's once-a-second work with a day of 100,000 events: the events pushed
// since the last tick sorted in, the first 500 rows that pass the filter picked for the list,
// and the cells of those 500 items drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/market/mktstatus/MdxRows.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"

namespace {

constexpr int kMdxBenchRows = 100'000;
constexpr int kMdxBenchPushesPerTick = 20;
constexpr std::size_t kMdxBenchShown = 500;

CMdx2Item BenchEntry(int i) {
  CMdx2Item entry;
  entry.Symbol.Format("S%04d", i % 5000);
  entry.Time2.Format("%02d%02d%02d", 7 + i / 9000 % 11, i / 60 % 60, i % 60);
  entry.Number1 = i;
  // Halts, indications and imbalances in turn; every third one informational (hidden).
  const unsigned kinds[] = {0x04, 0x20, 0x01 | 0x04u};
  const unsigned a = kinds[i % 3];
  const unsigned b = i % 3 == 2 ? 0x01u : 0u;
  entry.StatusBits = static_cast<int>(a | (b << 8));
  entry.Qty3 = 1000 + i;
  return entry;
}

void FillRows(CMdxRowList& rows) {
  CMdxListRply2Msg reply;
  reply.ListName = "N";
  for (int i = 0; i < kMdxBenchRows; ++i) {
    reply.Items.push_back(std::make_unique<CMdx2Item>(BenchEntry(i)));
  }
  rows.ApplyList(reply, MdxFamily::kBase);
  rows.Sort(kMdxTimeColumn, false);
}

void BM_MarketStatusTick(benchmark::State& state) {
  CMdxRowList rows;
  FillRows(rows);
  const SMdxFilter filter;
  const auto hidden = [&](const CMdxRow& row) {
    return IsMdxRowHidden(row, filter, nullptr, false);
  };
  const SMdxContext ctx;
  const MdxColumnTable& table = MdxColumns();
  const SMdxLook look;
  std::vector<CMdxRow*> shown;
  int next = kMdxBenchRows;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kMdxBenchPushesPerTick; ++i) {
      CAlert2Msg alert;
      const CMdx2Item entry = BenchEntry(next++);
      alert.Symbol = entry.Symbol;
      alert.ListName = "N";
      alert.Time2 = "180000";
      alert.StatusBits = 0x04;
      rows.AddAlert(alert, MdxFamily::kBase);
    }
    state.ResumeTiming();
    rows.Sort(kMdxTimeColumn, false);
    rows.Pick(shown, kMdxBenchShown, hidden);
    for (const CMdxRow* row : shown) {
      for (int id = 0; id < kMdxColumnCount; ++id) {
        benchmark::DoNotOptimize(table.Text(*row, id, ctx));
        benchmark::DoNotOptimize(MdxCellColour(*row, id, look));
      }
    }
  }
}
BENCHMARK(BM_MarketStatusTick)->Unit(benchmark::kMillisecond)->Iterations(50);

// A sort by another column: the whole day sorted afresh, as after a heading click.
void BM_MarketStatusSortByClick(benchmark::State& state) {
  CMdxRowList rows;
  FillRows(rows);
  bool ascending = true;
  for (auto _ : state) {
    rows.Sort(kMdxSymbolColumn, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_MarketStatusSortByClick)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
