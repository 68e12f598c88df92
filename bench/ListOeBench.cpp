// List order entry: the staged-order record's text form, written and read for every row a list
// saves or reloads (each under 2 us for a full record, with no locale switch), and the marking
// of rows by quotes (under 100 ns a quote over a list of 1,000 rows at 20,000 quotes a second).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "manager/core/services/SymbolTests.h"
#include "manager/trading/listoe/LoeLivePrices.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "utility/DateTimeText.h"

namespace {

void FillEveryKind(CStagedOrder& order) {
  order.Chosen = true;
  order.Qty = 1500;
  order.Display = 100;
  order.PriceKind = 4;
  order.Premium = 0.125;
  order.Ratio = 1.75;
  order.PriceOffset = -0.05;
  order.AuxPrice = 101.25;
  order.Tilt = 3.5;
  order.TargetPrice = 99.875;
  order.PriceText = "Bid-0.05";
  order.Acct = "ACCT0001";
  order.Side = "Buy";
  order.Sym = "IBM";
  order.Dest = "NSDQ";
  order.Strategy = "VWAP";
  order.Aggression = "Neutral (5)";
  order.Tif = "GTC";
  order.Moo = "Yes";
  order.BatchId = "B-17";
  order.StartTime = TextToTime("093000");
  order.EndTime = TextToTime("160000");
}

void BM_StagedOrderEncode(benchmark::State& state) {
  CStagedOrder order;
  FillEveryKind(order);
  CString text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(order.Encode(text));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_StagedOrderEncode);

void BM_StagedOrderDecode(benchmark::State& state) {
  CStagedOrder source;
  FillEveryKind(source);
  CString text;
  if (!source.Encode(text)) state.SkipWithError("the record did not encode");
  CStagedOrder order;
  for (auto _ : state) {
    order.Reset();
    benchmark::DoNotOptimize(order.Decode(text.Str().c_str()));
    benchmark::DoNotOptimize(order.Qty);
  }
}
BENCHMARK(BM_StagedOrderDecode);

// A list of 1,000 rows and the quotes of 2,000 symbols, half of them on the list: what a quote
// costs the window before the tick (its key joined from root and class, then the rows marked).
void BM_LoeQuoteMarking(benchmark::State& state) {
  std::vector<CString> rows;
  for (int i = 0; i < 1000; ++i) rows.push_back(CString("S" + std::to_string(i * 2)));
  CLoeSymbolIndex index;
  index.Rebuild(rows);
  std::vector<CString> quoted;
  for (int i = 0; i < 2000; ++i) quoted.push_back(CString("S" + std::to_string(i)));
  std::size_t next = 0;
  for (auto _ : state) {
    const CString key = CSymbolTests::JoinShareClass(quoted[next], '*');
    index.MarkSymbol(key.Str());
    if (++next == quoted.size()) {
      next = 0;
      index.TakeMarked([](int row) { benchmark::DoNotOptimize(row); });
    }
  }
}
BENCHMARK(BM_LoeQuoteMarking);

}  // namespace
