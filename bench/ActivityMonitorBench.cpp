// The order activity monitor's lists under a busy desk: a second's worth of order updates
// through both lists (the top one full, reusing its oldest entry), and the bottom pane's
// once-a-second look over 10,000 waiting orders, whose arrival times were read once.

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

#include "manager/market/activity/AmOrders.h"
#include "msglib/orders/OrderUpdateMsg.h"

namespace {

constexpr int kUpdatesPerSecond = 10'000;
constexpr int kWaitingOrders = 10'000;
constexpr OrvTime kOpen = 1'800'000'000;

COrderUpdateMsg BenchUpdate(int recordId) {
  COrderUpdateMsg update;
  update.RecordId = recordId;
  update.Sym = "IBM";
  update.Acct = "DEMO1";
  update.Dest = "ARCA";
  update.Qty = 100;
  update.LvsQty = 100;
  return update;
}

void BM_SecondOfOrderUpdates(benchmark::State& state) {
  CAmTopList top;
  CAmBottomList bottom;
  COrderUpdateMsg update = BenchUpdate(0);
  int id = 1;
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerSecond; ++i, ++id) {
      update.RecordId = id;
      top.ApplyUpdate(update, kOpen);
      bottom.ApplyUpdate(update, kOpen);
    }
    // The orders are confirmed before the next second: the bottom list starts empty again.
    state.PauseTiming();
    std::vector<int> waiting;
    for (const auto& entry : bottom.Entries()) waiting.push_back(entry->record.RecordId);
    for (const int held : waiting) bottom.Remove(held);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SecondOfOrderUpdates)->Unit(benchmark::kMillisecond);

void BM_BottomPaneLook(benchmark::State& state) {
  CAmBottomList bottom;
  for (int id = 1; id <= kWaitingOrders; ++id) bottom.ApplyUpdate(BenchUpdate(id), kOpen + id % 10);
  const std::set<CString> excluded{"NSDQ"};
  const std::set<int> removed{17, 4242};
  const CAmBottomList::SShowRules rules{kOpen + 8, 5, &excluded, &removed};
  for (auto _ : state) {
    int shown = 0;
    for (const auto& entry : bottom.Entries()) shown += CAmBottomList::IsShown(*entry, rules);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_BottomPaneLook)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
