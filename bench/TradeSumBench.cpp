// The trade summary's model: a day of 100,000 executions over 500 accounts attached to their
// rows with every order charged, and one execution more arriving during the day.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/market/tradesum/TradeSumModel.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"

namespace {

constexpr int kAccounts = 500;
constexpr int kSymbolsPerAccount = 4;
constexpr int kTrades = 100000;
constexpr int kTradesPerOrder = 3;
constexpr int kMoreTrades = 20000;

CString BenchAccount(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "A%03d", n % kAccounts);
  return text;
}

CString BenchSymbol(int n) {
  static const char* const symbols[kSymbolsPerAccount] = {"IBM", "MSFT", "GE", "F"};
  return symbols[n % kSymbolsPerAccount];
}

// The cache of a busy day: accounts charged per share, and their executions, all buys.
struct STradeSumDay {
  STradeSumDay() {
    for (int a = 0; a < kAccounts; ++a) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct = BenchAccount(a);
      acct->Unit = 'C';
      acct->Rate = 0.005;
      acct->Min = 1;
      cache.GetAccounts()[acct->Acct] = std::move(acct);
    }
    for (int t = 1; t <= kTrades; ++t) AddTrade(t);
    cache.GetTradeListState('E')->ListLoaded = true;
  }

  void AddTrade(int id) {
    auto trade = std::make_unique<CTradeUpdateItem>();
    const int row = id % (kAccounts * kSymbolsPerAccount);
    trade->RecordId = id;
    trade->OrderRecordId = id / kTradesPerOrder;
    trade->Acct = BenchAccount(row);
    trade->Sym = BenchSymbol(row / kAccounts);
    trade->Side = 'B';
    trade->Qty = 100;
    trade->ExecPrice = 20;
    (*cache.GetTradeMap('E'))[id] = std::move(trade);
  }

  // A model whose rows the positions of every account and symbol made.
  std::unique_ptr<CTradeSumModel> MakeModel() {
    auto model = std::make_unique<CTradeSumModel>(
        cache, CTradeSumModel::SHooks{},
        CTradeSumModel::SSessionTexts{"20261216", "20261218", {"B", "S", "SS"}}, 8.0);
    positions.resize(static_cast<std::size_t>(kAccounts) * kSymbolsPerAccount);
    for (int row = 0; row < kAccounts * kSymbolsPerAccount; ++row) {
      CPositionMsg msg;
      msg.Acct = BenchAccount(row);
      msg.Sym = BenchSymbol(row / kAccounts);
      msg.SharesBot = kTrades / kAccounts / kSymbolsPerAccount * 100;
      msg.DollarsBot = msg.SharesBot * 20.0;
      auto& item = positions[static_cast<std::size_t>(row)];
      item = std::make_unique<CPositionItemEx>();
      static_cast<CPositionFields&>(*item) = msg;
      model->OnPositionUpdate(msg, *item);
    }
    return model;
  }

  CBaseCache cache;
  std::vector<std::unique_ptr<CPositionItemEx>> positions;
};

void BM_AttachADayOfTrades(benchmark::State& state) {
  STradeSumDay day;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CTradeSumModel> model = day.MakeModel();
    state.ResumeTiming();
    model->AttachCachedTrades();
    benchmark::DoNotOptimize(model->Rows().size());
  }
}
BENCHMARK(BM_AttachADayOfTrades)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneMoreTrade(benchmark::State& state) {
  STradeSumDay day;
  std::unique_ptr<CTradeSumModel> model = day.MakeModel();
  model->AttachCachedTrades();
  // The cache has stored each execution before the window hears of it.
  for (int id = kTrades + 1; id <= kTrades + kMoreTrades; ++id) day.AddTrade(id);
  int id = kTrades;
  for (auto _ : state) model->OnTradeUpdate(*day.cache.FindTradeByNumber(++id), 'E');
}
// Every row gains a few executions at most, as in a day.
BENCHMARK(BM_OneMoreTrade)->Unit(benchmark::kMicrosecond)->Iterations(kMoreTrades);

}  // namespace

BENCHMARK_MAIN();
