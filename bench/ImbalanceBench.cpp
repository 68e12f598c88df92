// The imbalance monitor's once-a-second work over 10,000 imbalances: the totals of every cached
// record, and the cells of one visible page (texts, stripes and side colours), which cost the
// same wherever the page stands since a row's stripe is its rank among the shown rows.

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/market/imbalance/ImbalanceRows.h"

namespace {

constexpr int kImbalanceCount = 10'000;
constexpr int kPageRows = 40;

std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>> MakeImbalances() {
  std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>> records;
  for (int i = 0; i < kImbalanceCount; ++i) {
    auto record = std::make_unique<CExchAlertInfo>();
    record->Symbol.Format("S%04d", i);
    record->Exchange = "NYSE";
    record->CurrentQty = (i % 2 ? -1 : 1) * (100'000 + i * 97);
    record->FirstSideQty = record->CurrentQty / 2;
    record->Price3 = 10 + i * 0.01;
    record->Price4 = 10.05 + i * 0.01;
    record->Quantity = 50'000 + i;
    record->AlertTime = 155000 + i % 60;
    records.emplace(ImbRowKey(record->Symbol, record->Exchange), std::move(record));
  }
  return records;
}

void BM_ImbalanceTotals(benchmark::State& state) {
  const auto records = MakeImbalances();
  for (auto _ : state) benchmark::DoNotOptimize(ImbalanceTotals(records));
}
BENCHMARK(BM_ImbalanceTotals);

void BM_ImbalancePageCells(benchmark::State& state) {
  const auto records = MakeImbalances();
  std::vector<SImbRow> rows;
  for (const auto& entry : records) rows.push_back({entry.second.get()});
  const SImbLook look;
  const SImbContext ctx;
  const ImbColumnTable& table = ImbColumns();
  const int first = kImbalanceCount / 2;
  for (auto _ : state) {
    for (int rank = first; rank < first + kPageRows; ++rank) {
      const SImbRow& row = rows[static_cast<std::size_t>(rank)];
      COLORREF back = ImbRowBack(look, rank);
      COLORREF text = look.text;
      for (int id = 0; id < kImbColumnCount; ++id) {
        benchmark::DoNotOptimize(table.Text(row, id, ctx));
        benchmark::DoNotOptimize(ImbSideColours(look, *row.record, id, back, text));
      }
    }
  }
}
BENCHMARK(BM_ImbalancePageCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
