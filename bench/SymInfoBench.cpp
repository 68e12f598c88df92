// The symbol information file, which the cache rewrites whole, crash-safely, each time an order
// changes a symbol's remembered quantity: 10,000 records encoded and written, and read back at
// start-up. Both should stay under 20 ms, since the write runs on the order path.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/orders/OrderMsg.h"

namespace {

constexpr int kSymInfoRecords = 10000;

// The file of `records` symbols as the cache writes it (UTF-16LE with its mark, CR LF), and a
// cache that has read it.
std::unique_ptr<CBaseCache> CacheWithSymInfo(TestCacheHost& host, int records) {
  std::string bytes = "\xFF\xFE";
  for (int i = 0; i < records; ++i) {
    char line[48];
    std::snprintf(line, sizeof line, "1=S%05d~2=%d~\r\n", i, 100 + i);
    for (const char* c = line; *c; ++c) {
      bytes += *c;
      bytes += '\0';
    }
  }
  std::ofstream(CBaseCache::kSymInfoFile + 2, std::ios::binary) << bytes;
  auto cache = std::make_unique<CBaseCache>();
  cache->SetHost(&host);
  host.settings.VurGeneral.QtyPerSym = true;
  cache->LoadSymInfo();
  return cache;
}

void SymInfoFileWrite(benchmark::State& state) {
  ScopedWorkDir dir;
  TestCacheHost host;
  auto cache = CacheWithSymInfo(host, kSymInfoRecords - 1);
  int qty = 1;
  for (auto _ : state) {
    // One more order changes one quantity: the whole file is written again.
    COrderMsg order;
    order.Sym = "LAST";
    order.Qty = ++qty;
    order.AddReason(MsgReasons::Create);
    cache->SetSymInfo(&order);
  }
  state.counters["records"] = cache->GetSymInfoCount();
}
BENCHMARK(SymInfoFileWrite)->Unit(benchmark::kMillisecond);

void SymInfoFileRead(benchmark::State& state) {
  ScopedWorkDir dir;
  TestCacheHost host;
  CacheWithSymInfo(host, kSymInfoRecords);
  int count = 0;
  for (auto _ : state) {
    auto cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
    cache->LoadSymInfo();
    count = cache->GetSymInfoCount();
    benchmark::DoNotOptimize(count);
    // A cache that read the file writes it back when it goes, at shutdown: that write is the
    // other case's, not the start-up read's.
    state.PauseTiming();
    cache.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = count;
}
BENCHMARK(SymInfoFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
