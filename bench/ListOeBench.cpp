// List order entry: the staged-order record's text form, written and read for every row a list
// saves or reloads. Each must stay under 2 us for a full record, with no locale switch.

#include <benchmark/benchmark.h>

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

}  // namespace
