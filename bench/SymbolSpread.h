// Symbols at scale for the cache and session benchmarks: names for any number of cached
// symbols, and the order in which a feed quotes them, spread uniformly over all of them (a full
// quote list) or skewed the way a market is (a few hundred hot symbols take most updates, the
// rest trickle in over all the others).

#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchOnce.h"
#include "platform/base/String.h"

enum class QuoteSpread { kUniform = 0, kSkewed = 1 };

// The hot symbols of a skewed spread and their share of the updates.
constexpr int kHotSymbols = 300;
constexpr double kHotShare = 0.85;

// The sizes every scale benchmark runs at, with both spreads; the smallest alone in a run once.
inline void ScaleArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"symbols", "skewed"});
  for (int symbols : {10000, 100000, 1000000}) {
    if (OrvBenchOnce() && symbols > 10000) break;
    for (int spread : {0, 1}) bench->Args({symbols, spread});
  }
}

inline QuoteSpread SpreadOf(const benchmark::State& state) {
  return state.range(1) != 0 ? QuoteSpread::kSkewed : QuoteSpread::kUniform;
}

inline const char* SpreadName(QuoteSpread spread) {
  return spread == QuoteSpread::kSkewed ? "skewed" : "uniform";
}

// A scale case's label: its spread, and the goal the case measures when it has one at this
// number of symbols (goals are set for uniformly spread quotes).
struct ScaleGoal {
  int symbols;
  const char* goal;
};
inline std::string ScaleLabel(const benchmark::State& state,
                              std::initializer_list<ScaleGoal> goals = {}) {
  std::string label = SpreadName(SpreadOf(state));
  if (SpreadOf(state) != QuoteSpread::kUniform) return label;
  for (const ScaleGoal& goal : goals) {
    if (state.range(0) == goal.symbols) label = label + " GOAL " + goal.goal;
  }
  return label;
}

// Seven digits: room for a million symbols, as long as a real ticker.
inline CString ScaleSymbol(int i) {
  char text[16];
  text[0] = 'S';
  for (int at = 7; at >= 1; --at, i /= 10) text[at] = static_cast<char>('0' + i % 10);
  text[8] = 0;
  return CString(text);
}

// `count` symbol numbers in [0, symbols) in the order a feed quotes them. The same seed gives
// the same order, so a comparison between builds quotes the same records.
inline std::vector<int> QuoteOrder(int symbols, QuoteSpread spread, std::size_t count,
                                   unsigned seed = 20240611) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> any(0, symbols - 1);
  std::vector<int> hot;
  if (spread == QuoteSpread::kSkewed) {
    for (int i = 0; i < kHotSymbols && i < symbols; ++i) hot.push_back(any(random));
  }
  std::uniform_int_distribution<std::size_t> pickHot(0, hot.empty() ? 0 : hot.size() - 1);
  std::bernoulli_distribution isHot(kHotShare);
  std::vector<int> order;
  order.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    order.push_back(!hot.empty() && isHot(random) ? hot[pickHot(random)] : any(random));
  }
  return order;
}
