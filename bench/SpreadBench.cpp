// Option spreads: the repaint of the spreads whose legs were quoted since the last tick (100
// spreads of four legs), and reading back a list of 5,000 spreads of two legs from the window's
// settings text.
//
// What they should stay under: 200 us for the 100 spreads, 500 ms for the 5,000.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/market/chain/SpreadModel.h"

namespace {

class CBenchSpreads {
 public:
  explicit CBenchSpreads(int count) {
    for (int i = 0; i < 8; ++i) {
      auto record = std::make_unique<CQuoteInfo>();
      record->Sym.Format("XYZ 240119C%08d", 50000 + 5000 * i);
      record->Underlying = "XYZ";
      record->PutCall = 'C';
      record->StrikePrice = 50 + 5 * i;
      record->ExpirationDate = "20240119";
      record->BidPrice = 10 - i;
      record->AskPrice = 10.2 - i;
      record->NumberI10 = 100;
      m_records.push_back(std::move(record));
    }
    for (int n = 0; n < count; ++n) {
      SSpread s;
      s.type = spread_type::kCondorBuy;
      s.side = 'B';
      s.name.Format("CONDOR %d", n);
      s.underlying = "XYZ";
      s.account = "ACC1";
      s.destination = "OPTX";
      s.tif = "DAY";
      s.price = "(Ask)";
      const char sides[] = {'B', 'S', 'S', 'B'};
      for (int leg = 0; leg < 4; ++leg) {
        SSpreadLeg l;
        l.side = sides[leg];
        l.quote = m_records[static_cast<std::size_t>((n + leg) % 8)].get();
        l.symbol = l.quote->Sym + ".O";
        s.legs.push_back(l);
      }
      m_spreads.push_back(s);
    }
  }
  std::vector<SSpread>& Spreads() { return m_spreads; }

 private:
  std::vector<std::unique_ptr<CQuoteInfo>> m_records;
  std::vector<SSpread> m_spreads;
};

void BM_RefreshDirtySpreads(benchmark::State& state) {
  CBenchSpreads bench(100);
  for (auto _ : state) {
    for (const SSpread& s : bench.Spreads()) {
      const SSpreadPrices prices = CalcSpreadPrices(s);
      benchmark::DoNotOptimize(SpreadBidAskText(prices));
      benchmark::DoNotOptimize(SpreadMidText(prices));
    }
  }
  state.counters["spreads"] = 100;
}
BENCHMARK(BM_RefreshDirtySpreads)->Unit(benchmark::kMicrosecond);

void BM_ReadSpreadList5000(benchmark::State& state) {
  CBenchSpreads bench(kMaxSpreads);
  const CString text = FormatSpreadListText(bench.Spreads(), ',');
  for (auto _ : state) {
    const SSpreadListRead read = ParseSpreadListText(text, ',');
    benchmark::DoNotOptimize(read.spreads.data());
  }
  state.counters["spreads"] = kMaxSpreads;
}
BENCHMARK(BM_ReadSpreadList5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
