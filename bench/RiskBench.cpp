// The risk windows' work on their rows: the options risk totals summed over 5,000 rows (every
// recalculation of the accounts), 5,000 rows sorted by a figure, 5,000 rows tested against a
// filter of two conditions, and the limit level of 1,000 groups worked out as their rows paint.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "manager/core/filter/FilterItem.h"
#include "manager/risk/RiskCells.h"

namespace {

constexpr int kRiskBenchRows = 5000;
constexpr int kRiskBenchGroups = 1000;

struct SRiskBenchRows {
  std::vector<std::unique_ptr<CItemInfo>> holders;
  std::vector<std::unique_ptr<SRiskRow>> rows;
  std::vector<SRiskRow*> listed;

  SRiskBenchRows() {
    for (int i = 0; i < kRiskBenchRows; ++i) {
      auto holder = std::make_unique<CItemInfo>();
      holder->UnderlyingName.Format("U%04d", (i * 7919) % kRiskBenchRows);
      holder->AcctName.Format("ACCT%02d", i % 40);
      holder->Position = (i % 13) * 100 - 600;
      holder->Delta = (i % 17) * 12.5 - 100;
      holder->Real = (i % 23) * 3.25 - 30;
      holder->Unrealized = (i % 29) * 1.5 - 20;
      holder->TotalPnl = holder->Real + holder->Unrealized;
      holder->Gamma = (i % 7) * 0.1;
      holder->Theta = -(i % 11) * 0.2;
      auto row = std::make_unique<SRiskRow>();
      row->holder = holder.get();
      listed.push_back(row.get());
      holders.push_back(std::move(holder));
      rows.push_back(std::move(row));
    }
  }
};

void BM_OptionsRiskTotals(benchmark::State& state) {
  const SRiskBenchRows bench;
  CItemInfo totals;
  for (auto _ : state) {
    totals.ResetTotals();
    for (const SRiskRow* row : bench.listed) AddOptionsRiskTotals(*row->holder, totals);
    benchmark::DoNotOptimize(totals.Delta);
  }
}
BENCHMARK(BM_OptionsRiskTotals)->Unit(benchmark::kMicrosecond);

void BM_OptionsRiskSort(benchmark::State& state) {
  SRiskBenchRows bench;
  bool ascending = true;
  for (auto _ : state) {
    ascending = !ascending;
    std::stable_sort(bench.listed.begin(), bench.listed.end(),
                     [ascending](const SRiskRow* a, const SRiskRow* b) {
                       const int order = CompareOptionsRiskRows(*a, *b, kOrUnrealized);
                       return ascending ? order < 0 : order > 0;
                     });
    benchmark::DoNotOptimize(bench.listed.front());
  }
}
BENCHMARK(BM_OptionsRiskSort)->Unit(benchmark::kMillisecond);

void BM_OptionsRiskFilter(benchmark::State& state) {
  const SRiskBenchRows bench;
  SOptionsRiskContext ctx;
  CFilterItem gain;
  gain.m_kind = CFilterItem::kNumber;
  gain.m_operator = CFilterItem::kGreater;
  gain.m_number = 0;
  CFilterItem accounts;
  accounts.m_kind = CFilterItem::kValueSet;
  for (int i = 0; i < 20; ++i) {
    CString account;
    account.Format("ACCT%02d", i);
    accounts.AddValue(account);
  }
  for (auto _ : state) {
    int passed = 0;
    for (const SRiskRow* row : bench.listed) {
      if (accounts.Matches(row->holder->AcctName, 0, false) &&
          gain.Matches(CString(), OptionsRiskValue(*row, kOrTotalPnl, ctx), false)) {
        ++passed;
      }
    }
    benchmark::DoNotOptimize(passed);
  }
}
BENCHMARK(BM_OptionsRiskFilter)->Unit(benchmark::kMillisecond);

void BM_GroupLimitLevels(benchmark::State& state) {
  std::vector<CMasterGroup> groups(kRiskBenchGroups);
  for (int i = 0; i < kRiskBenchGroups; ++i) {
    CMasterGroup& g = groups[static_cast<std::size_t>(i)];
    g.Name.Format("G%04d", i);
    g.ExposureLimit = 100000;
    g.PeakExposure = (i % 100) * 1000.0;
    g.OpenOrderLimit = i % 3 == 0 ? 0 : 50000;
    g.PeakOpenOrderValue = (i % 50) * 1000.0;
    g.TradedLimit = 200000;
    g.PeakTradedValue = (i % 70) * 3000.0;
    g.TotalLimit = 300000;
    g.PeakTotalValue = (i % 90) * 3000.0;
  }
  SGroupLevels levels;
  levels.byBuyingPower = levels.byOrders = levels.byTraded = levels.byTotal = true;
  for (auto _ : state) {
    int coloured = 0;
    for (const CMasterGroup& group : groups) {
      if (GroupLimitLevel(group, levels) != LimitLevel::kNone) ++coloured;
    }
    benchmark::DoNotOptimize(coloured);
  }
  state.SetItemsProcessed(state.iterations() * kRiskBenchGroups);
}
BENCHMARK(BM_GroupLimitLevels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
