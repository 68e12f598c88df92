#pragma once
// A run that only checks that every benchmark still works, not what it measures: scripts/bench
// sets ORV_BENCH_ONCE=1 and runs each case's loop once. The cases then take the smallest of
// their scales and leave out the minimum times of their own, which would hold the run for
// seconds a case.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

inline bool OrvBenchOnce() {
  static const bool once = [] {
    const char* value = std::getenv("ORV_BENCH_ONCE");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return once;
}

// A case's own minimum time, left out in a run once.
inline void OrvOwnMinTime(benchmark::internal::Benchmark* bench, double seconds) {
  if (!OrvBenchOnce()) bench->MinTime(seconds);
}
