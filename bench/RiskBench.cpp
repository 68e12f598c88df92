// The risk windows' work on their rows: the options risk totals summed over 5,000 rows (every
// recalculation of the accounts), 5,000 rows sorted by a figure, 5,000 rows tested against a
// filter of two conditions, and the limit level of 1,000 groups worked out as their rows paint.
// Through the windows themselves, on a screen without a display: an options risk window of 5,000
// rows under a condition takes the accounts' recalculation after 100 rows changed sides of it
// (goal under 2 ms), and a group risk window of 1,000 groups, every column and level shown,
// composes its visible page (goal under 2 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchAccounts.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/filter/FilterItem.h"
#include "manager/core/session/Global.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/risk/OptionsRiskWindow.h"
#include "manager/risk/RiskCells.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "testsupport/TempFolder.h"

namespace {

// Sets the size of the synthetic list only. The station below gets its 5,000 holders from 1,000
// symbols times 5 accounts, so changing one does not change the other.
constexpr int kRiskBenchRows = 5000;
constexpr int kRiskBenchGroups = 1000;

// Holders and rows are owned through unique_ptr, so the raw pointers in rows and in listed stay
// valid while the vectors grow. Sorting reorders listed alone and leaves the owning vectors in
// creation order.
struct SRiskBenchRows {
  std::vector<std::unique_ptr<CItemInfo>> holders;
  std::vector<std::unique_ptr<SRiskRow>> rows;
  std::vector<SRiskRow*> listed;

  SRiskBenchRows() {
    for (int i = 0; i < kRiskBenchRows; ++i) {
      auto holder = std::make_unique<CItemInfo>();
      // 7919 shares no factor with 5,000, so each name comes up once but out of order: row 1 is
      // U2919, row 2 is U0838. A row count that is a multiple of 7919 would give every row the
      // same name.
      holder->UnderlyingName.Format("U%04d", (i * 7919) % kRiskBenchRows);
      holder->AcctName.Format("ACCT%02d", i % 40);
      // The figures cycle with different prime periods, so they do not rise and fall together, and
      // most take both signs. Position runs from -600 to 600 and Real from -30 to 41.5. Row 0 has
      // Real -30 and Unrealized -20, a TotalPnl of -50.
      holder->Position = (i % 13) * 100 - 600;
      holder->Delta = (i % 17) * 12.5 - 100;
      holder->Real = (i % 23) * 3.25 - 30;
      holder->Unrealized = (i % 29) * 1.5 - 20;
      holder->TotalPnl = holder->Real + holder->Unrealized;
      holder->Gamma = (i % 7) * 0.1;
      holder->Theta = -(i % 11) * 0.2;
      auto row = std::make_unique<SRiskRow>();
      row->holder = holder.get();
      // The plain pointers are taken before the moves below, which leave holder and row null.
      listed.push_back(row.get());
      holders.push_back(std::move(holder));
      rows.push_back(std::move(row));
    }
  }
};

void BM_OptionsRiskTotals(benchmark::State& state) {
  const SRiskBenchRows bench;
  CItemInfo totals;
  for (auto _ : state) {
    // Without the reset each pass would add to the sums of the one before.
    totals.ResetTotals();
    for (const SRiskRow* row : bench.listed) AddOptionsRiskTotals(*row->holder, totals);
    benchmark::DoNotOptimize(totals.Delta);
  }
}
BENCHMARK(BM_OptionsRiskTotals)->Unit(benchmark::kMicrosecond);

void BM_OptionsRiskSort(benchmark::State& state) {
  SRiskBenchRows bench;
  bool ascending = true;
  for (auto _ : state) {
    // Turning the direction round before each sort keeps a pass from meeting a list already in the
    // order it asks for. The first pass sorts descending.
    ascending = !ascending;
    std::stable_sort(bench.listed.begin(), bench.listed.end(),
                     [ascending](const SRiskRow* a, const SRiskRow* b) {
                       const int order = CompareOptionsRiskRows(*a, *b, kOrUnrealized);
                       // Descending tests for above zero instead of negating the ascending answer.
                       // Equal rows then compare false both ways, as stable_sort requires; many
                       // rows tie here, since Unrealized has only 29 distinct values.
                       return ascending ? order < 0 : order > 0;
                     });
    benchmark::DoNotOptimize(bench.listed.front());
  }
}
BENCHMARK(BM_OptionsRiskSort)->Unit(benchmark::kMillisecond);

void BM_OptionsRiskFilter(benchmark::State& state) {
  const SRiskBenchRows bench;
  SOptionsRiskContext ctx;
  CFilterItem gain;
  gain.m_kind = CFilterItem::kNumber;
  gain.m_operator = CFilterItem::kGreater;
  gain.m_number = 0;
  CFilterItem accounts;
  accounts.m_kind = CFilterItem::kValueSet;
  // These are 20 of the 40 account names the rows use, so half the rows carry a listed account.
  for (int i = 0; i < 20; ++i) {
    CString account;
    account.Format("ACCT%02d", i);
    accounts.AddValue(account);
  }
  for (auto _ : state) {
    int passed = 0;
    for (const SRiskRow* row : bench.listed) {
      // The account is tested first, and a row it refuses never has its figure worked out.
      if (accounts.Matches(row->holder->AcctName, 0, false) &&
          gain.Matches(CString(), OptionsRiskValue(*row, kOrTotalPnl, ctx), false)) {
        ++passed;
      }
    }
    benchmark::DoNotOptimize(passed);
  }
}
BENCHMARK(BM_OptionsRiskFilter)->Unit(benchmark::kMillisecond);

void BM_GroupLimitLevels(benchmark::State& state) {
  std::vector<CMasterGroup> groups(kRiskBenchGroups);
  for (int i = 0; i < kRiskBenchGroups; ++i) {
    CMasterGroup& g = groups[static_cast<std::size_t>(i)];
    g.Name.Format("G%04d", i);
    g.ExposureLimit = 100000;
    // Peaks are spread from nothing up towards their limits. Exposure stops at 99,000 of 100,000,
    // while traded value reaches 207,000 of 200,000, so groups with i % 70 of 67 or more are over
    // that limit.
    g.PeakExposure = (i % 100) * 1000.0;
    // Every third group has an order limit of zero, mostly beside a peak above zero: group 3 has
    // 3,000 against 0.
    g.OpenOrderLimit = i % 3 == 0 ? 0 : 50000;
    g.PeakOpenOrderValue = (i % 50) * 1000.0;
    g.TradedLimit = 200000;
    g.PeakTradedValue = (i % 70) * 3000.0;
    g.TotalLimit = 300000;
    g.PeakTotalValue = (i % 90) * 3000.0;
  }
  SGroupLevels levels;
  levels.byBuyingPower = levels.byOrders = levels.byTraded = levels.byTotal = true;
  for (auto _ : state) {
    int coloured = 0;
    for (const CMasterGroup& group : groups) {
      if (GroupLimitLevel(group, levels) != LimitLevel::kNone) ++coloured;
    }
    benchmark::DoNotOptimize(coloured);
  }
  state.SetItemsProcessed(state.iterations() * kRiskBenchGroups);
}
BENCHMARK(BM_GroupLimitLevels)->Unit(benchmark::kMicrosecond);

// A station without a display holding 1,000 symbols in 5 accounts (5,000 underlying holders) and
// 1,000 master groups, with an options risk and a group risk window open.
struct SRiskStation {
  static constexpr int kSymbols = 1000;
  static constexpr int kAccounts = 5;

  SRiskStation() {
    global.SetKindTemplate(COptionsRiskFrame::kKind, &optionsTemplate);
    global.SetKindTemplate(CGroupRiskFrame::kKind, &groupTemplate);
    // The station's options right, which the options risk window asks for.
    global.StationCfg.Features |= 1U << 20;
    // Accounts and quotes are loaded before the positions, and the recalculation runs once after
    // the last position, not after each.
    LoadBenchAccounts(global.Cache, kAccounts);
    CQuoteRplyMsg quotes;
    for (int s = 0; s < kSymbols; ++s) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym.Format("S%04d", s);
      item->MarketLetter = '*';
      item->LastPrice = 10 + s % 100;
      item->Presence[0] = CQuoteItem::kHasLast;
      quotes.AddQuoteItem(std::move(item));
    }
    global.Cache.LoadQuoteList(&quotes, nullptr);
    for (int a = 0; a < kAccounts; ++a) {
      for (int s = 0; s < kSymbols; ++s) {
        CPositionMsg msg;
        msg.Acct.Format("ACCT%d", a);
        msg.Sym.Format("S%04d", s);
        msg.Instrument = 'E';
        // Shares run from 100 to 700 at a cost of 10 each, against last prices of 10 to 109.
        // Symbol 3 in account 2 has 600 shares, a cost of -6,000 and a last price of 13.
        msg.SharesBot = 100 * (1 + (s + a) % 7);
        msg.PositionCost = -msg.SharesBot * 10.0;
        msg.Real = s % 13 - 6;
        global.Cache.Positions().ApplyPositionReply(msg);
      }
    }
    global.Cache.Positions().RecalcAllAccounts();
    CStringList none;
    for (int i = 0; i < kRiskBenchGroups; ++i) {
      CString name;
      name.Format("G%04d", i);
      global.Cache.MasterGroups().SetMasterGroup(name, none, 0, 100000, 50000, 200000, 300000);
    }
    for (const auto& [name, group] : global.Cache.MasterGroups().GetMasterGroups()) {
      // The index is read back from the name, so the peaks do not depend on the order of the
      // container: G0042 gives 42.
      const int i = std::atoi(name.GetString() + 1);
      group->PeakExposure = (i % 100) * 1000.0;
      group->PeakOpenOrderValue = (i % 50) * 1000.0;
      group->PeakTradedValue = (i % 70) * 3000.0;
      group->PeakTotalValue = (i % 90) * 3000.0;
    }
    options = dynamic_cast<COptionsRiskFrame*>(global.OpenOptionsRiskWindow());
    options->MoveWindow(CRect(0, 0, 1400, 900));
    groups = dynamic_cast<CGroupRiskFrame*>(global.OpenGroupRiskWindow());
    groups->MoveWindow(CRect(0, 0, 1400, 900));
    // The first paint of both windows happens here, outside the timed loops.
    screen.Paint();
  }
  // The windows are destroyed in the body, while the session and templates they were opened from
  // still exist; members go only afterwards.
  ~SRiskStation() {
    options->DestroyWindow();
    groups->DestroyWindow();
  }

  // Declared first, so the screen is there before the session and outlives it.
  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate optionsTemplate{COptionsRiskFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                    RUNTIME_CLASS(COptionsRiskFrame),
                                    RUNTIME_CLASS(COptionsRiskView)};
  CMultiDocTemplate groupTemplate{CGroupRiskFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                  RUNTIME_CLASS(CGroupRiskFrame), RUNTIME_CLASS(CGroupRiskView)};
  COptionsRiskFrame* options = nullptr;
  CGroupRiskFrame* groups = nullptr;
};

// Built on the first call and then shared, so whatever one benchmark changes in the station is
// still there for the next.
SRiskStation& RiskStation() {
  static SRiskStation station;
  return station;
}

void BM_OptionsRiskChangedRows(benchmark::State& state) {
  SRiskStation& station = RiskStation();
  COptionsRiskView& view = *station.options->GetView();
  // Only rows that gained keep their place in the list.
  CFilterItem gain;
  gain.m_kind = CFilterItem::kNumber;
  gain.m_operator = CFilterItem::kGreater;
  gain.m_number = 0;
  view.Filter().PutCondition(kOrRealized, gain);
  std::vector<CItemInfo*> changed;
  for (const auto& [key, holder] : station.global.Cache.Positions().GetUnderlyingHolders()) {
    // Takes the first 100 holders that are not null; the pointers stay usable because the loop
    // below changes figures in place.
    if (changed.size() < 100 && holder) changed.push_back(holder.get());
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Every holder crosses the condition on each pass: 3 becomes -5, while 0 and -6 become 5, and
    // from then on the values alternate.
    for (CItemInfo* holder : changed) holder->Real = holder->Real > 0 ? -5 : 5;
    state.ResumeTiming();
    // The frame is told directly, with no RecalcAllAccounts here, so the accounts' own summing is
    // not in the time.
    station.options->OnAccountsRecalculated();
  }
  // Both counts are read before the filter is cleared, while the condition still decides what is
  // listed.
  state.counters["known"] = static_cast<double>(view.KnownRows());
  state.counters["listed"] = view.GetItemCount();
  // The station is shared and the library may run this function several times, so the condition
  // must not stay behind.
  view.Filter().ClearAll();
}
BENCHMARK(BM_OptionsRiskChangedRows)->Unit(benchmark::kMicrosecond);

void BM_GroupRiskPagePaint(benchmark::State& state) {
  SRiskStation& station = RiskStation();
  CGroupRiskView& view = *station.groups->GetView();
  SGroupLevels levels;
  levels.byBuyingPower = levels.byOrders = levels.byTraded = levels.byTotal = true;
  view.SetNotifications(levels, view.LevelColours(), SGroupAlerts());
  CListCtrl& list = view.GetListCtrl();
  // Narrow columns bring more cells into the page: at 70 each, up to 20 fit in a width of 1,400.
  for (int id = 0; id < view.ColumnCount(); ++id) list.SetColumnWidth(view.ColumnIndexOf(id), 70);
  // Paints what the new settings and widths left pending, so the first timed pass does the same
  // work as the rest.
  station.screen.Paint();
  for (auto _ : state) {
    // Marks the whole view for painting on each pass; otherwise later passes would have no change
    // to show.
    view.Invalidate(FALSE);
    station.screen.Paint();
  }
  state.counters["groups"] = list.GetItemCount();
  state.counters["visible"] = list.GetCountPerPage();
}
BENCHMARK(BM_GroupRiskPagePaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
