// The position summary as a manager sees it: 10,000 positions (2,000 symbols in 5 accounts) with
// a quote record each. A quote storm through the window (the symbol-index look-up and the mark of
// its rows), the fast tick's repaint of a visible page of 60 marked rows, the totals over every
// row, a sort of every row, and a refilter of the rows of which 100 changed.
// Goals: a quote under 100 ns; the page repaint under 1 ms and one changed row's under 0.2 ms;
// totals under 1 ms; the sort under 10 ms; the refilter under 100 us.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchAccounts.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kSymbols = 2000;
constexpr int kAccounts = 5;

CString Symbol(int i) {
  CString sym;
  sym.Format("S%04d", i);
  return sym;
}

// The position update of account `a` in symbol `s`.
CPositionMsg PositionOf(int a, int s) {
  CPositionMsg msg;
  msg.Acct.Format("ACCT%d", a);
  msg.Sym = Symbol(s);
  msg.Instrument = 'E';
  msg.SharesBot = 100 * (1 + (s + a) % 7);
  msg.SharesSld = 100 * ((s * a) % 3);
  msg.PositionCost = -msg.SharesBot * 10.0;
  msg.Real = s % 13 - 6;
  return msg;
}

struct Summary {
  Summary()
      : docTemplate(CPositionSummaryFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                    RUNTIME_CLASS(CPositionSummaryFrame), RUNTIME_CLASS(CPositionSummaryView)) {
    global.SetKindTemplate(CPositionSummaryFrame::kKind, &docTemplate);
    LoadBenchAccounts(global.Cache, kAccounts);
    CQuoteRplyMsg quotes;
    for (int s = 0; s < kSymbols; ++s) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = Symbol(s);
      item->MarketLetter = '*';
      item->LastPrice = 10 + s % 100;
      item->BidPrice = item->LastPrice - 0.01;
      item->AskPrice = item->LastPrice + 0.01;
      item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
      quotes.AddQuoteItem(std::move(item));
    }
    global.Cache.LoadQuoteList(&quotes, nullptr);
    for (int a = 0; a < kAccounts; ++a) {
      for (int s = 0; s < kSymbols; ++s)
        global.Cache.Positions().ApplyPositionReply(PositionOf(a, s));
    }
    global.Cache.Positions().RecalcAllAccounts();
    frame = dynamic_cast<CPositionSummaryFrame*>(global.OpenPositionSummaryWindow());
    frame->MoveWindow(CRect(0, 0, 1400, 900));
    view = frame->GetView();
    view->OnQuoteReply();
    // A page of 60 rows.
    CRect row;
    view->GetListCtrl().GetItemRect(0, &row, LVIR_BOUNDS);
    CRect client;
    view->GetClientRect(&client);
    const int over = client.Height() - row.top - 60 * row.Height();
    frame->MoveWindow(CRect(0, 0, 1400, 900 - over));
    for (int s = 0; s < kSymbols; ++s) records.push_back(global.Cache.FindQuoteInfo(Symbol(s)));
    screen.Paint();
  }
  ~Summary() { frame->DestroyWindow(); }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate;
  CPositionSummaryFrame* frame = nullptr;
  CPositionSummaryView* view = nullptr;
  std::vector<const CQuoteInfo*> records;
};

Summary& Shared() {
  static Summary summary;
  return summary;
}

void BM_PositionSummaryQuoteStorm(benchmark::State& state) {
  Summary& s = Shared();
  std::size_t next = 0;
  for (auto _ : state) {
    s.view->OnQuoteMsg(s.records[next]);
    next = (next + 997) % s.records.size();
    if (s.view->GetDirtyCount() > 5000) {
      state.PauseTiming();
      s.view->ReindexRows();
      state.ResumeTiming();
    }
  }
  state.counters["rows"] = s.view->GetListCtrl().GetItemCount();
}
BENCHMARK(BM_PositionSummaryQuoteStorm);

void BM_PositionSummaryRepaintVisiblePage(benchmark::State& state) {
  Summary& s = Shared();
  CListCtrl& list = s.view->GetListCtrl();
  const int top = list.GetTopIndex();
  for (auto _ : state) {
    state.PauseTiming();
    // Every visible row's symbol moved since the last tick.
    for (int item = top; item < top + 60; ++item) {
      s.view->OnQuoteMsg(s.view->RowAt(item)->QuoteInfo.get());
    }
    state.ResumeTiming();
    s.frame->OnFastTimer2();
  }
  state.counters["visible"] = list.GetCountPerPage();
}
BENCHMARK(BM_PositionSummaryRepaintVisiblePage)->Unit(benchmark::kMicrosecond);

// A symbol moved that one row on the page shows: the fast tick repaints that line only.
void BM_PositionSummaryRepaintOneRow(benchmark::State& state) {
  Summary& s = Shared();
  CListCtrl& list = s.view->GetListCtrl();
  const CQuoteInfo* quote = s.view->RowAt(list.GetTopIndex() + 7)->QuoteInfo.get();
  for (auto _ : state) {
    state.PauseTiming();
    s.view->OnQuoteMsg(quote);
    state.ResumeTiming();
    s.frame->OnFastTimer2();
  }
}
BENCHMARK(BM_PositionSummaryRepaintOneRow)->Unit(benchmark::kMicrosecond);

void BM_PositionSummaryTotals10k(benchmark::State& state) {
  Summary& s = Shared();
  for (auto _ : state) s.view->RecalcTotals(false);
  state.counters["rows"] = s.view->GetListCtrl().GetItemCount();
}
BENCHMARK(BM_PositionSummaryTotals10k)->Unit(benchmark::kMicrosecond);

void BM_PositionSummarySort10k(benchmark::State& state) {
  Summary& s = Shared();
  bool ascending = true;
  for (auto _ : state) {
    s.view->SortRows(5, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_PositionSummarySort10k)->Unit(benchmark::kMillisecond);

void BM_PositionSummaryRefilter100Changed(benchmark::State& state) {
  Summary& s = Shared();
  CPositionStore& store = s.global.Cache.Positions();
  // A recalculation cycle ends; then 100 positions take an update, as the server sends them.
  store.EndRecalcCycle();
  for (int i = 0; i < 100; ++i) store.ApplyPositionReply(PositionOf(i % kAccounts, i * 19));
  for (auto _ : state) s.view->RefilterRows(false);
  state.counters["changed"] = static_cast<double>(store.GetChangedRecords().size());
  store.EndRecalcCycle();
}
BENCHMARK(BM_PositionSummaryRefilter100Changed)->Unit(benchmark::kMicrosecond);

// Inside a recalculation cycle every shown quote was read, so every row is tested again: a row's
// figures may move with a currency rate, the account's value or a fee without its quote moving.
void BM_PositionSummaryRefilterInCycle(benchmark::State& state) {
  Summary& s = Shared();
  CBaseCache& cache = s.global.Cache;
  for (int i = 0; i < kSymbols; ++i) cache.MarkRecalculated(*cache.FindQuoteInfo(Symbol(i)));
  for (auto _ : state) s.view->RefilterRows(false);
  state.counters["quotes"] = static_cast<double>(cache.GetRecalculatedQuotes().size());
  state.counters["rows"] = s.view->GetListCtrl().GetItemCount();
  s.global.Cache.Positions().EndRecalcCycle();
}
BENCHMARK(BM_PositionSummaryRefilterInCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
