// The time-and-sales window's print path: a pushed print filtered, marked, completed and kept
// among the newest 150 rows (which are reused, so a steady tape allocates nothing).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "manager/market/tas/TasTape.h"
#include "msglib/core/QuoteMsg.h"

namespace {

std::vector<CQuoteMsg> TapePrints() {
  static constexpr char kMarkets[] = {'Q', 'N', 'P', 'Z'};
  std::vector<CQuoteMsg> prints;
  for (int i = 0; i < 1000; ++i) {
    CQuoteMsg q;
    q.Sym = "IBM";
    q.Object = "IBM@t";
    q.UpdateTime = "093001";
    q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    q.LastPrice = 150 + (i % 7) / 100.0;
    q.LastSize = 100 * (1 + i % 5);
    q.BidPrice = q.LastPrice - 0.01;
    q.AskPrice = q.LastPrice + 0.01;
    q.BidSize = 300;
    q.AskSize = 400;
    q.LastMarket = kMarkets[i % 4];
    q.BidMarket = kMarkets[(i + 1) % 4];
    q.AskMarket = kMarkets[(i + 2) % 4];
    q.TradeIndicator = i % 3 == 0 ? 'X' : 'B';
    q.TradeVsQuote = static_cast<char>('1' + i % 5);
    prints.push_back(q);
  }
  return prints;
}

void BM_TapePrint(benchmark::State& state) {
  const std::vector<CQuoteMsg> prints = TapePrints();
  CTasTape tape;
  tape.Settings().options = STasSettings::kMixedLotFilter | STasSettings::kIrregularFilter;
  // Once round first, so that every row and market record has its room.
  for (const CQuoteMsg& q : prints) tape.Push(q, "IBM", '*');
  std::size_t next = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(tape.Push(prints[next], "IBM", '*'));
      next = next + 1 == prints.size() ? 0 : next + 1;
    }
  }
}
BENCHMARK(BM_TapePrint);

}  // namespace

BENCHMARK_MAIN();
