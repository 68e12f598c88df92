// The grid's hot paths on a headless screen: a full repaint of a 60-row by 20-column view into
// the display list (through the memory DC, and straight into the window for comparison),
// sorting 100,000 rows by a text column and by a price column (keys read once per row, and for
// comparison with the owner's compare function), and 10,000 cell updates followed by one repaint.
// Changes drawn over the picture the full repaint left: one row redrawn at once through a window
// DC, and 40 scattered cells repainted together (straight into the window); each clips the
// picture's thousands of drawings by what it draws over.
// The memory benchmark reports the heap bytes a 100,000 by 20 grid of short texts holds ("bytes"
// and "bytes/cell"). Each case's name carries its goal; "compare_" cases are references without
// one.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "guilib/GridCtrl.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

constexpr int kRows = 60;
constexpr int kCols = 20;

// A screen, an owner window and a grid showing 60 rows by 20 columns (one fixed row and column
// besides) of 1000 rows.
struct GridScene {
  HeadlessScreen screen{std::make_shared<ResourceCatalog>()};
  CWnd owner;
  CGridCtrl grid{1001, kCols + 1, 1, 1};
  GridScene() {
    owner.CreateEx(0, nullptr, "Level 2", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 1400), nullptr,
                   0);
    grid.Create(CRect(0, 0, 50 * (kCols + 1) + 17, 20 * (kRows + 1)), &owner, 10,
                WS_CHILD | WS_VISIBLE);
    grid.SetRedraw(FALSE);
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
    for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, 50);
    for (int r = 0; r < grid.GetRowCount(); ++r)
      for (int c = 0; c < grid.GetColumnCount(); ++c)
        grid.SetItemText(r, c, std::to_string(r * 100 + c).c_str());
    grid.SetRedraw(TRUE, TRUE);
    screen.Paint();
  }
};

void RepaintAll(benchmark::State& state, bool doubleBuffer) {
  GridScene scene;
  scene.grid.SetDoubleBuffering(doubleBuffer);
  const CCellRange shown = scene.grid.GetVisibleNonFixedCellRange();
  if (shown.GetMaxRow() - shown.GetMinRow() + 1 < kRows ||
      shown.GetMaxCol() - shown.GetMinCol() + 1 < kCols) {
    const std::string why = "the view shows " +
                            std::to_string(shown.GetMaxRow() - shown.GetMinRow() + 1) + " by " +
                            std::to_string(shown.GetMaxCol() - shown.GetMinCol() + 1);
    state.SkipWithError(why.c_str());
  }
  for (auto _ : state) {
    scene.grid.Invalidate();
    scene.grid.UpdateWindow();
  }
  state.counters["cells"] = static_cast<double>(kRows * kCols);
}

void BM_GridRepaint60x20(benchmark::State& state) { RepaintAll(state, true); }
BENCHMARK(BM_GridRepaint60x20)
    ->Name("goal_full_repaint_60x20_under_2ms")
    ->Unit(benchmark::kMillisecond);

void BM_GridRepaint60x20Unbuffered(benchmark::State& state) { RepaintAll(state, false); }
BENCHMARK(BM_GridRepaint60x20Unbuffered)
    ->Name("compare_full_repaint_60x20_straight_into_window")
    ->Unit(benchmark::kMillisecond);

void BM_Grid10000UpdatesThenRepaint(benchmark::State& state) {
  GridScene scene;
  std::mt19937 random(7);
  std::vector<std::string> prices;
  for (int i = 0; i < 1000; ++i)
    prices.push_back(std::to_string(100 + i % 97) + "." + std::to_string(i % 100));
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const int row = 1 + static_cast<int>(random() % kRows);
      const int col = 1 + static_cast<int>(random() % kCols);
      scene.grid.SetItemText(row, col, prices[static_cast<std::size_t>(i % 1000)].c_str());
      scene.grid.InvalidateCellRect(row, col);
    }
    scene.grid.UpdateWindow();
  }
}
BENCHMARK(BM_Grid10000UpdatesThenRepaint)
    ->Name("goal_10000_updates_then_repaint_under_10ms")
    ->Unit(benchmark::kMillisecond);

void BM_GridRowRedrawn(benchmark::State& state) {
  GridScene scene;
  int row = 0;
  for (auto _ : state) {
    scene.grid.RedrawRow(1 + row);
    row = (row + 7) % kRows;
  }
  state.counters["drawings"] =
      static_cast<double>(WindowManager::Get().Screen(scene.grid.GetSafeHwnd())->Size());
}
BENCHMARK(BM_GridRowRedrawn)
    ->Name("goal_one_row_redrawn_under_200us")
    ->Unit(benchmark::kMicrosecond);

void BM_GridScatteredCellsRepainted(benchmark::State& state) {
  GridScene scene;
  scene.grid.SetDoubleBuffering(false);
  scene.grid.Invalidate();
  scene.grid.UpdateWindow();
  std::mt19937 random(5);
  const auto repaintScattered = [&] {
    for (int i = 0; i < 40; ++i) {
      scene.grid.InvalidateCellRect(1 + static_cast<int>(random() % kRows),
                                    1 + static_cast<int>(random() % kCols));
    }
    scene.grid.UpdateWindow();
  };
  // The picture of the full repaint has lines across the grid; once cells have been repainted
  // one by one it holds each cell's own, and stays that size: timed from there, the figure does
  // not depend on the count of iterations.
  for (int warmUp = 0; warmUp < 1000; ++warmUp) repaintScattered();
  for (auto _ : state) repaintScattered();
  state.counters["drawings"] =
      static_cast<double>(WindowManager::Get().Screen(scene.grid.GetSafeHwnd())->Size());
}
BENCHMARK(BM_GridScatteredCellsRepainted)
    ->Name("goal_40_scattered_cells_repainted_under_1ms")
    ->Unit(benchmark::kMicrosecond);

int CompareText(LPARAM a, LPARAM b, LPARAM) {
  return std::strcmp(reinterpret_cast<CGridCellBase*>(a)->GetText(),
                     reinterpret_cast<CGridCellBase*>(b)->GetText());
}

// The price as whole ten-thousandths, read the way the windows' compare functions read a
// displayed price: digits, a point and up to four decimals.
long long PriceKey(const char* text) {
  long long whole = 0;
  for (; *text >= '0' && *text <= '9'; ++text) whole = whole * 10 + (*text - '0');
  long long fraction = 0;
  int places = 0;
  if (*text == '.')
    for (++text; *text >= '0' && *text <= '9' && places < 4; ++text, ++places)
      fraction = fraction * 10 + (*text - '0');
  for (; places < 4; ++places) fraction *= 10;
  return whole * 10000 + fraction;
}

double PriceSortKey(const CGridCellBase* cell, LPARAM) {
  return static_cast<double>(PriceKey(cell->GetText()));
}

int ComparePrice(LPARAM a, LPARAM b, LPARAM) {
  const long long x = PriceKey(reinterpret_cast<CGridCellBase*>(a)->GetText());
  const long long y = PriceKey(reinterpret_cast<CGridCellBase*>(b)->GetText());
  return x < y ? -1 : x > y ? 1 : 0;
}

// The same through the C library's locale-aware number reader, for comparison.
int ComparePriceStrtod(LPARAM a, LPARAM b, LPARAM) {
  const double x = std::strtod(reinterpret_cast<CGridCellBase*>(a)->GetText(), nullptr);
  const double y = std::strtod(reinterpret_cast<CGridCellBase*>(b)->GetText(), nullptr);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts the grid of 100,000 rows as `sort` does, from the same unsorted rows each time.
template <typename Sort>
void Sort100000(benchmark::State& state, bool prices, const Sort& sort) {
  CGridCtrl grid(100001, 3, 1, 0);
  std::mt19937 random(11);
  std::vector<std::string> keys;
  for (int i = 0; i < 100000; ++i) {
    if (prices) {
      keys.push_back(std::to_string(random() % 5000) + "." + std::to_string(random() % 100));
    } else {
      std::string symbol;
      for (int k = 0; k < 4; ++k) symbol.push_back(static_cast<char>('A' + random() % 26));
      keys.push_back(symbol);
    }
  }
  grid.SetSortColumn(1);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= 100000; ++r)
      grid.SetItemText(r, 1, keys[static_cast<std::size_t>(r - 1)].c_str());
    state.ResumeTiming();
    if (!sort(grid)) state.SkipWithError("the grid refused to sort");
  }
}

void BM_GridSort100000ByText(benchmark::State& state) {
  Sort100000(state, false, [](CGridCtrl& grid) { return grid.SortItemsByText(TRUE); });
}
BENCHMARK(BM_GridSort100000ByText)
    ->Name("goal_sort_100000_rows_by_text_under_50ms")
    ->Unit(benchmark::kMillisecond);

void BM_GridSort100000ByPrice(benchmark::State& state) {
  Sort100000(state, true,
             [](CGridCtrl& grid) { return grid.SortItemsByKey(PriceSortKey, 0, TRUE); });
}
BENCHMARK(BM_GridSort100000ByPrice)
    ->Name("goal_sort_100000_rows_by_price_under_50ms")
    ->Unit(benchmark::kMillisecond);

// The same sorts asking the owner's compare function in every comparison.
template <PFNLVCOMPARE Compare>
void SortWithCompare(benchmark::State& state, bool prices) {
  Sort100000(state, prices, [](CGridCtrl& grid) { return grid.SortItems(Compare, 0, TRUE, 0); });
}

void BM_GridSort100000ByTextCompare(benchmark::State& state) {
  SortWithCompare<CompareText>(state, false);
}
BENCHMARK(BM_GridSort100000ByTextCompare)
    ->Name("compare_sort_100000_rows_by_text_with_compare_function")
    ->Unit(benchmark::kMillisecond);

void BM_GridSort100000ByPriceCompare(benchmark::State& state) {
  SortWithCompare<ComparePrice>(state, true);
}
BENCHMARK(BM_GridSort100000ByPriceCompare)
    ->Name("compare_sort_100000_rows_by_price_with_compare_function")
    ->Unit(benchmark::kMillisecond);

void BM_GridSort100000ByPriceStrtod(benchmark::State& state) {
  SortWithCompare<ComparePriceStrtod>(state, true);
}
BENCHMARK(BM_GridSort100000ByPriceStrtod)
    ->Name("compare_sort_100000_rows_by_price_with_strtod")
    ->Unit(benchmark::kMillisecond);

void BM_GridMemory100000x20(benchmark::State& state) {
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    {
      auto grid = std::make_unique<CGridCtrl>(100000, 20, 1, 1);
      for (int r = 0; r < 100000; ++r)
        for (int c = 0; c < 20; ++c) grid->SetItemText(r, c, "12.25");
      const std::size_t after = mallinfo2().uordblks;
      state.counters["bytes"] = static_cast<double>(after - before);
      state.counters["bytes/cell"] = static_cast<double>(after - before) / (100000.0 * 20.0);
    }
  }
}
BENCHMARK(BM_GridMemory100000x20)
    ->Name("report_memory_100000x20_short_texts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
