// The controls library's hot paths: the number texts every grid cell and ticket field prints
// (a grouped price, a quantity, a typed price read back, under a comma-decimal user locale) and
// one key typed into a price edit (its filter, the text change and the parent's notification).
// The "allocs" counter is heap allocations per iteration, counted by the replaced global
// operator new; a result of up to 15 characters fits the string without one.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCount.h"
#include "guilib/NumberText.h"
#include "guilib/OrderEdits.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// The user's separators of a German desk for the life of a benchmark.
struct CommaLocale {
  CommaLocale() { SetDisplaySeparators({',', '.'}); }
  ~CommaLocale() { SetDisplaySeparators(DisplaySeparators{}); }
};

void BM_DoubleToStringGrouped(benchmark::State& state) {
  CommaLocale locale;
  double value = 1234567.25;
  AllocationCounter allocs(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DoubleToString(value, true));
    value += 0.01;
  }
}
BENCHMARK(BM_DoubleToStringGrouped);

void BM_FormatQtyGrouped(benchmark::State& state) {
  CommaLocale locale;
  int qty = 1234567;
  AllocationCounter allocs(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatQty(qty, true, true));
    qty = -qty + 1;
  }
}
BENCHMARK(BM_FormatQtyGrouped);

void BM_StringToDouble(benchmark::State& state) {
  CommaLocale locale;
  const CString texts[] = {"  12,375 ", "10 1/4", "3/8", "4321,5"};
  std::size_t i = 0;
  AllocationCounter allocs(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringToDouble(texts[i++ & 3]));
  }
}
BENCHMARK(BM_StringToDouble);

// A key into a price edit of a ticket: a digit typed, then taken back with Backspace, so the
// text stays the same size; each counts as one key.
void BM_PriceEditKey(benchmark::State& state) {
  CommaLocale locale;
  HeadlessScreen screen(std::make_shared<ResourceCatalog>());
  CWnd ticket;
  ticket.CreateEx(0, nullptr, "Ticket", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr,
                  0);
  ticket.SetActiveWindow();
  CPriceEdit price;
  price.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 120, 32), &ticket,
               1009);
  price.SetPrecision(4);
  price.SetWindowText("10,2");
  price.SetFocus();
  price.SetSel(4, 4);
  for (auto _ : state) {
    InjectChar('5');
    InjectChar(8);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PriceEditKey);

}  // namespace
