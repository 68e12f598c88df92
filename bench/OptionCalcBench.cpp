// Option pricing: one option's Black-Scholes value and greeks, the Newton search, the
// Cox-Ross-Rubinstein tree and its greeks, the tree search on the dividend tree with one and
// with four dividends, and the options chain pricing 200 options by each model.
//
// What they should stay under: Black-Scholes with its greeks 200 ns, a Newton search 2 us, a
// 30-step tree 5 us and its greeks 15 us, a tree search with one dividend 1.5 ms, and a chain
// of 200 options 1 ms by Black-Scholes and 300 ms by the trees with one dividend.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "manager/core/cache/OptionCalc.h"
#include "manager/core/cache/OptionPricing.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/market/chain/ChainModel.h"
#include "msglib/marketdata/QuoteItem.h"
#include "utility/DateTimeText.h"

namespace {

using C = COptionCalc;

void BM_BsCallWithGreeks(benchmark::State& state) {
  double S = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(C::BsCall(S, 100, 0.05, 0.2, 1));
    benchmark::DoNotOptimize(C::BsCallGreeks(S, 100, 0.05, 0.2, 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BsCallWithGreeks);

void BM_NewtonImpliedVol(benchmark::State& state) {
  const double price = C::BsCall(100, 105, 0.05, 0.27, 0.5);
  for (auto _ : state)
    benchmark::DoNotOptimize(C::ImpliedVolBsCallNewton(100, 105, 0.05, 0.5, price));
}
BENCHMARK(BM_NewtonImpliedVol);

void BM_CrrCall30(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(C::CrrCall(100, 100, 0.05, 0.2, 1, 30));
}
BENCHMARK(BM_CrrCall30);

void BM_CrrCallGreeks30(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(C::CrrCallGreeks(100, 100, 0.05, 0.2, 1, 30));
}
BENCHMARK(BM_CrrCallGreeks30);

// About 2,400 node updates a tree with one dividend, up to 110 trees a search; with four
// dividends about 8 million node updates.
void BM_TreeImpliedVol(benchmark::State& state) {
  const std::vector<double> allTimes = {0.1, 0.35, 0.6, 0.85};
  const std::vector<double> allAmounts = {0.5, 0.5, 0.5, 0.5};
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<double> times(allTimes.begin(), allTimes.begin() + count);
  const std::vector<double> amounts(allAmounts.begin(), allAmounts.begin() + count);
  const double price = C::EqualProbTreeCallDiv(100, 100, 0.05, 0.3, 1, 30, times, amounts);
  for (auto _ : state) {
    benchmark::DoNotOptimize(C::ImpliedVolTreeCall(price, 100, 100, 0.05, 1, 30, times, amounts));
  }
}
BENCHMARK(BM_TreeImpliedVol)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A chain of 100 strikes of one expiry, calls and puts, every one quoted, with one dividend
// before the expiry.
class CBenchChain {
 public:
  CBenchChain() : m_chain(Services()) {
    m_underlying.LastPrice = 100;
    m_underlying.Presence[0] = CQuoteItem::kHasLast;
    m_chain.SetToday(Now());
    m_chain.Underlying().quoteInfo = m_records.Hold(&m_underlying);
    m_chain.Settings().strikes = -1;
    std::vector<const CQuoteItem*> series;
    for (int i = 0; i < 100; ++i) {
      for (const char side : {'C', 'P'}) {
        const double strike = 50 + i;
        CString sym;
        sym.Format("XYZ 270115%c%08d", side, static_cast<int>(strike * 1000));
        CQuoteInfo* record = &m_records.Add(sym);
        record->Sym = sym;
        record->PutCall = side;
        record->SetStrikePrice(strike);
        record->ExpirationDate = "20270115";
        const double value = side == 'C' ? C::BsCall(100, strike, 0.05, 0.3, 0.1)
                                         : C::BsPut(100, strike, 0.05, 0.3, 0.1);
        record->BidPrice = value;
        record->AskPrice = value + 0.05;
        record->SetDivAmount1(0.5);
        record->SetText(CQuoteItem::TextField::DivDate1, "20261230");
        auto item = std::make_unique<CQuoteItem>();
        item->Sym = sym;
        m_items.push_back(std::move(item));
        series.push_back(m_items.back().get());
      }
    }
    m_chain.TakeSeries(series);
    m_chain.FinishBuild();
    for (const auto& item : m_items) m_chain.AttachQuote(item->Sym, m_records.Hold(item->Sym));
  }

  COcChain& Chain() { return m_chain; }
  // Noon of the day the chain is priced on.
  static OrvTime Now() { return TextToDate("20261216") + 12 * 3600; }

 private:
  SChainServices Services() {
    SChainServices services;
    services.findQuote = [this](const CString& key) { return m_records.Find(key); };
    services.rateOfMonth = [](const CString&) { return 0.05; };
    return services;
  }

  CTestQuoteRecords m_records;
  std::vector<std::unique_ptr<CQuoteItem>> m_items;
  CQuoteInfo& m_underlying = m_records.Add("XYZ");
  COcChain m_chain;
};

void BM_ChainRecalc200(benchmark::State& state) {
  CBenchChain bench;
  const int model = static_cast<int>(state.range(0));
  for (auto _ : state) bench.Chain().RecalcAllModels(CBenchChain::Now(), model, 30);
  state.counters["options"] = 200;
}
BENCHMARK(BM_ChainRecalc200)
    ->Arg(option_pricing::kBlackScholes)
    ->Arg(option_pricing::kBinomialTree)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
