// The book of brokers' work: pushed trades added to a few hundred brokers' rows of one symbol
// (two row look-ups a trade, a name looked up for each new broker), the texts of a repaint of
// every row, and the comparisons of the five-second re-sort.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "manager/market/brokers/BobRows.h"

namespace {

constexpr int kBrokers = 300;
constexpr int kTradesPerRound = 10'000;

CString BrokerCode(int n) {
  CString code;
  code.Format("%d", n);
  return code;
}

CString NameOf(const CString&, const CString& code) { return "Broker " + code; }

CString PlainQuantity(int quantity) {
  CString text;
  text.Format("%d", quantity);
  return text;
}

// The book after a day of trades between every pair of neighbouring brokers.
CBobBook FilledBook() {
  CBobBook book(NameOf);
  for (int i = 0; i < kBrokers; ++i) {
    book.ApplySymbolTrade("*", "PETR4.BR", BrokerCode(i), BrokerCode((i + 1) % kBrokers),
                          100 * (1 + i % 7), 30.0 + i * 0.01);
  }
  return book;
}

void BM_BobTrades(benchmark::State& state) {
  CBobBook book = FilledBook();
  std::vector<CString> codes;
  for (int i = 0; i < kBrokers; ++i) codes.push_back(BrokerCode(i));
  for (auto _ : state) {
    for (int t = 0; t < kTradesPerRound; ++t) {
      const auto& buyer = codes[static_cast<std::size_t>(t % kBrokers)];
      const auto& seller = codes[static_cast<std::size_t>((t * 7 + 3) % kBrokers)];
      benchmark::DoNotOptimize(
          book.ApplySymbolTrade("*", "PETR4.BR", buyer, seller, 100, 30.0 + (t % 50) * 0.01));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTradesPerRound);
}
BENCHMARK(BM_BobTrades);

void BM_BobRepaintTexts(benchmark::State& state) {
  const CBobBook book = FilledBook();
  for (auto _ : state) {
    for (const auto& row : book.Rows()) {
      for (int type = 0; type < kBobColumnTypes; ++type) {
        benchmark::DoNotOptimize(BobCellText(*row, type, false, PlainQuantity));
      }
    }
  }
}
BENCHMARK(BM_BobRepaintTexts)->Unit(benchmark::kMicrosecond);

void BM_BobResort(benchmark::State& state) {
  const CBobBook book = FilledBook();
  std::vector<const SBobRow*> rows;
  for (const auto& row : book.Rows()) rows.push_back(row.get());
  for (auto _ : state) {
    for (const int type : {kBobBrokerName, kBobBuyValue, kBobNetVolume}) {
      std::stable_sort(rows.begin(), rows.end(), [type](const SBobRow* a, const SBobRow* b) {
        return BobCompare(*a, *b, type) < 0;
      });
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_BobResort)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
