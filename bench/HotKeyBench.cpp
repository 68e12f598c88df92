// The hot keys at their largest: a table of 2,000 rows. Every command of every order window
// asks whether its id is a hot key and which row it is, so the lookup runs on each command;
// loading the file and building the key translations runs at start-up and on the settings OK.

#include <benchmark/benchmark.h>

#include <vector>

#include "manager/core/session/HotKeyTable.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kRows = 2000;

std::vector<CHotKeyRow> Rows() {
  std::vector<CHotKeyRow> rows;
  for (int i = 0; i < kRows; ++i) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId + i);
    row.KeyCode = static_cast<std::int16_t>(0x41 + i % 26);
    row.Modifiers = static_cast<std::int16_t>(i / 26 % 8);
    row.Category = i % 3 == 0 ? CHotKeyRow::kCategoryWindow : CHotKeyRow::kCategoryOrder;
    row.Action = row.Category == CHotKeyRow::kCategoryOrder ? 1 + i % 3 : 9;
    row.Quantity = 100 * (1 + i % 10);
    row.Symbol = "SYM";
    row.PriceBase = "10.25";
    row.PriceOffset = 0.01 * (i % 7);
    row.Destination = "NYSE";
    row.Account = "DEMO1";
    row.Label.Format("Key %d", i);
    rows.push_back(row);
  }
  return rows;
}

void BM_HotKeyCommandLookup(benchmark::State& state) {
  CWorkFolder folder{"orv-bench"};
  CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, Rows());
  CHotKeyTable table;
  table.Mode = 2;
  table.SetToggleModifierIndex(1);
  table.BuildAccelerators(true, false);
  WORD id = CHotKeyTable::kFirstCommandId;
  for (auto _ : state) {
    const CHotKeyRow* row = table.IsHotKeyCommand(id) ? table.FindRow(id) : nullptr;
    benchmark::DoNotOptimize(row);
    id = id == CHotKeyTable::kFirstCommandId + kRows - 1 ? CHotKeyTable::kFirstCommandId : id + 1;
  }
}
BENCHMARK(BM_HotKeyCommandLookup);

void BM_HotKeyLoadAndBuild(benchmark::State& state) {
  CWorkFolder folder{"orv-bench"};
  CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, Rows());
  CHotKeyTable table;
  table.Mode = 2;
  table.SetToggleModifierIndex(1);
  for (auto _ : state) {
    table.BuildAccelerators(true, false);
    benchmark::DoNotOptimize(table.GetAccelerators());
  }
}
BENCHMARK(BM_HotKeyLoadAndBuild)->Unit(benchmark::kMillisecond);

}  // namespace
