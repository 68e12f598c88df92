// The news window's headline path: a pushed headline checked against the services filter and
// the numbers seen, put on top of the list and the list trimmed to its newest 500.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "manager/market/news/NewsHeadlines.h"

namespace {

void BM_PushedHeadline(benchmark::State& state) {
  SNewsServiceFilter filter;
  filter.services = {"RT", "BZ*"};  // hidden services, as a trader keeps them
  CNewsHeadlines rows;
  SNewsRow row;
  row.date = "20261216";
  row.time = "20261216093000";
  row.service = "DJ";
  row.headline = "IBM names a new chief financial officer";
  row.keys = {"IBM"};
  row.symbols = NewsSymbolsText(row.keys);
  long number = 0;
  char seqNo[24];
  // A full list first: every push then trims the oldest.
  for (; number < static_cast<long>(CNewsHeadlines::kMaxRows); ++number) {
    std::snprintf(seqNo, sizeof seqNo, "%ld", number);
    row.seqNo = seqNo;
    rows.Add(row, false, filter);
  }
  for (auto _ : state) {
    std::snprintf(seqNo, sizeof seqNo, "%ld", number++);
    row.seqNo = seqNo;
    benchmark::DoNotOptimize(rows.Add(row, false, filter));
  }
}
BENCHMARK(BM_PushedHeadline);

}  // namespace

BENCHMARK_MAIN();
