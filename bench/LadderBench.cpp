// The depth-of-market ladder's pace: a burst of 10,000 depth-level changes between two fast
// ticks and the tick that follows (levels mapped to rows, every visible cell's look worked out,
// as a repaint asks for them), with the allocations the burst makes; and the price scaling that
// keys every row and level.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "manager/trading/ladder/DomeModel.h"
#include "utility/Price.h"

namespace {

constexpr int kLadderBurst = 10000;
constexpr int kLadderLevels = 10;
constexpr int kLadderVisibleRows = 40;

// A ladder of 200 rows around 4500.00 a quarter apart, with ten levels a side.
CDomeModel& SharedLadder() {
  static CDomeModel model = [] {
    CDomeModel made;
    made.SetScale(2, 0.25);
    made.SetLast({true, true, 4500.0, 3, 'U'});
    for (int i = -100; i < 100; ++i) made.AddPriceRow(4500.0 + 0.25 * i);
    for (int level = 0; level < kLadderLevels; ++level) {
      made.SetLevel(true, level, made.Scale(4500.0 - 0.25 * level), 10 + level);
      made.SetLevel(false, level, made.Scale(4500.25 + 0.25 * level), 12 + level);
    }
    made.MapLevelsToRows();
    return made;
  }();
  return model;
}

void Burst(CDomeModel& model, int round) {
  for (int i = 0; i < kLadderBurst; ++i) {
    const int level = i % kLadderLevels;
    const bool bid = (i & 1) == 0;
    const double price = bid ? 4500.0 - 0.25 * level : 4500.25 + 0.25 * level;
    model.SetLevel(bid, level, model.Scale(price), 10 + (i + round) % 50);
  }
}

void BM_LadderBurstOfDepthChanges(benchmark::State& state) {
  CDomeModel& model = SharedLadder();
  int round = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) Burst(model, ++round);
  }
  state.counters["changes"] = kLadderBurst;
}
BENCHMARK(BM_LadderBurstOfDepthChanges)->Unit(benchmark::kMicrosecond);

void BM_LadderTickAfterBurst(benchmark::State& state) {
  CDomeModel& model = SharedLadder();
  const SDomeColours colours;
  const CDomeModel::SLookOptions options{1, true};
  int round = 0;
  for (auto _ : state) {
    Burst(model, ++round);
    model.MapLevelsToRows();
    const int top = model.GetBestAskRow() - kLadderVisibleRows / 2;
    for (int row = top; row < top + kLadderVisibleRows; ++row) {
      for (int kind = 0; kind < dome_kind::kCount; ++kind) {
        benchmark::DoNotOptimize(model.Look(row, kind, colours, options));
      }
    }
  }
}
BENCHMARK(BM_LadderTickAfterBurst)->Unit(benchmark::kMicrosecond);

void BM_LadderPriceToScaledInt(benchmark::State& state) {
  std::vector<double> prices;
  for (int i = 0; i < 1024; ++i) prices.push_back(4400.0 + 0.25 * i);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PriceToScaledInt(prices[next], 2));
    next = (next + 1) & 1023;
  }
}
BENCHMARK(BM_LadderPriceToScaledInt)->Unit(benchmark::kNanosecond);

}  // namespace
