// The stock watch's hot paths, each against its goal:
// - a pushed quote carrying last, bid and ask on a window of 1,000 rows (the market test, the
//   share-class join, the symbol look-up, the texts of the values carried, the tick histories
//   and the change queue): under 1 us on average, no heap allocation once running;
// - the 250 ms repaint of 250 changed rows into the display list: under 2 ms with the default
//   11 columns, under 8 ms with all 61;
// - an interval sort of 1,000 rows: under 1 ms;
// - the one-second highlight countdown over 1,000 rows: under 0.2 ms;
// - a leg tick that moves 100 spreads, the cache's recalculation and the rows included: 50 us;
// - reloading 500 spreads from the spreads file: under 10 ms;
// - a quote reply of 100 items into a watch of 100,000 lines (its limit raised): under 1 ms;
// - the first load of a watch of 100,000 lines through 1,000 replies of 100 items, as the quote
//   server answers its request, the cache's records and greeks included: under 1 s.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/BenchOnce.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/session/Global.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

CString SymbolName(int i) {
  // Letters only: a digit after a month letter would name a future.
  const char name[] = {'S',
                       static_cast<char>('A' + i / 17576),
                       static_cast<char>('A' + i / 676 % 26),
                       static_cast<char>('A' + i / 26 % 26),
                       static_cast<char>('A' + i % 26),
                       0};
  return name;
}

// A stock watch in a folder of its own with `rows` symbol lines, quoted unless `quoted` is false.
struct Watch {
  explicit Watch(int rows, int height = 800, bool quoted = true) {
    global.Settings.General.Precision = 2;
    global.SetKindTemplate(CStockWatchFrame::kKind, &docTemplate);
    frame = dynamic_cast<CStockWatchFrame*>(global.OpenStockWatchWindow());
    frame->MoveWindow(CRect(0, 0, 1900, height));
    view = frame->GetView();
    CQuoteRplyMsg reply;
    reply.Level = 1;
    for (int i = 0; i < rows; ++i) {
      const CString sym = SymbolName(i);
      symbols.push_back(sym);
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = sym;
      item->MarketLetter = '*';
      item->LastPrice = 20 + i % 100;
      item->BidPrice = item->LastPrice - 0.01;
      item->AskPrice = item->LastPrice + 0.01;
      item->BidSize = 500;
      item->AskSize = 700;
      item->HighPrice = item->LastPrice + 1;
      item->LowPrice = item->LastPrice - 1;
      item->OpenPrice = item->ClosePrice = item->LastPrice - 0.5;
      item->Volume = 100000 + i;
      item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                          CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                          CQuoteItem::kHasClose;
      reply.AddQuoteItem(std::move(item));
      CSwRow row;
      row.symbol = row.symbolKey = sym;
      view->InsertRow(row, false, -1);
    }
    view->RenumberRows();
    if (quoted) {
      global.Cache.LoadQuoteList(&reply, nullptr);
      frame->OnReplyMsg(&reply);
    } else {
      items = reply.TakeQuoteItems();
    }
    screen.Paint();
  }
  ~Watch() { frame->DestroyWindow(); }
  // Shows every column, 60 pixels wide.
  void ShowAllColumns() {
    for (int id = 0; id < SSwSettings::kDataColumns; ++id) {
      view->GetListCtrl().SetColumnWidth(id, 60);
    }
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{CStockWatchFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(CStockWatchFrame), RUNTIME_CLASS(CStockWatchView)};
  CStockWatchFrame* frame = nullptr;
  CStockWatchView* view = nullptr;
  std::vector<CString> symbols;
  // The items of every line, for a watch built unquoted.
  std::vector<std::unique_ptr<CQuoteItem>> items;
};

// `count` spreads of the window's first two symbols in the spreads file, their names known.
void WriteSpreads(Watch& watch, int count) {
  std::vector<CString> lines;
  for (int i = 0; i < count; ++i) {
    CString line;
    line.Format("SP%s,%s,%s,1,1,0,0,0,2,0.000000,1.000000,1.000000", SymbolName(i).GetString(),
                watch.symbols[0].GetString(), watch.symbols[1].GetString());
    lines.push_back(line);
  }
  WriteUtf16TextFile(CSpreadInfo::kSpreadsFile, lines);
  watch.global.Cache.LoadSpreadNames();
}

void BM_QuoteUpdateOn1000Rows(benchmark::State& state) {
  Watch watch(1000);
  std::vector<CQuoteMsg> quotes;
  for (int i = 0; i < 1000; ++i) {
    CQuoteMsg q;
    q.Sym = watch.symbols[static_cast<std::size_t>(i)];
    q.MarketLetter = '*';
    q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    q.LastPrice = 20.25 + i % 100;
    q.LastSize = 300;
    q.LastTick = '+';
    q.BidTick = 'U';
    q.AskTick = 'D';
    quotes.push_back(q);
  }
  // Once round the rows first, so that every text has its room.
  for (const CQuoteMsg& q : quotes) watch.view->ApplyQuoteUpdate(q);
  std::size_t next = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) {
      watch.view->ApplyQuoteUpdate(quotes[next]);
      next = next + 1 == quotes.size() ? 0 : next + 1;
    }
  }
  state.counters["queued"] = watch.view->QueuedCount();
}
BENCHMARK(BM_QuoteUpdateOn1000Rows);

void BM_QuoteReplyOf100ItemsInto100000Rows(benchmark::State& state) {
  Watch watch(100000);
  // A hundred of the lines, spread over the list, as a window's later request brings them back.
  CQuoteRplyMsg reply;
  reply.Level = 1;
  for (int i = 0; i < 100; ++i) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = watch.symbols[static_cast<std::size_t>(i * 997)];
    item->MarketLetter = '*';
    item->LastPrice = 30;
    item->Presence[0] = CQuoteItem::kHasLast;
    reply.AddQuoteItem(std::move(item));
  }
  watch.global.Cache.LoadQuoteList(&reply, nullptr);
  for (auto _ : state) watch.frame->OnReplyMsg(&reply);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QuoteReplyOf100ItemsInto100000Rows)->Unit(benchmark::kMicrosecond);

void BM_FirstLoadThroughRepliesOf100(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto watch = std::make_unique<Watch>(lines, 800, false);
    std::vector<CQuoteRplyMsg> replies(static_cast<std::size_t>(lines / 100));
    for (int i = 0; i < lines; ++i) {
      CQuoteRplyMsg& reply = replies[static_cast<std::size_t>(i / 100)];
      reply.Level = 1;
      reply.AddQuoteItem(std::move(watch->items[static_cast<std::size_t>(i)]));
    }
    state.ResumeTiming();
    // A repaint tick every hundred replies, as they arrive over some seconds.
    for (std::size_t i = 0; i < replies.size(); ++i) {
      watch->global.Cache.LoadQuoteList(&replies[i], nullptr);
      watch->frame->OnReplyMsg(&replies[i]);
      if (i % 100 == 99) watch->frame->OnFastTimer2();
    }
    watch->frame->OnFastTimer2();
    state.PauseTiming();
    watch.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FirstLoadThroughRepliesOf100)
    ->Arg(OrvBenchOnce() ? 1000 : 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void RepaintChangedRows(benchmark::State& state, bool allColumns) {
  // 250 rows on screen.
  Watch watch(250, 4300);
  if (allColumns) watch.ShowAllColumns();
  watch.screen.Paint();
  for (auto _ : state) {
    for (int i = 0; i < 250; ++i) watch.view->QueueChanged(*watch.view->GetRow(i));
    watch.view->RepaintChangedRows();
  }
  state.counters["visible"] = watch.view->GetListCtrl().GetCountPerPage();
}
void BM_Repaint250ChangedRows11Columns(benchmark::State& state) {
  RepaintChangedRows(state, false);
}
void BM_Repaint250ChangedRows61Columns(benchmark::State& state) { RepaintChangedRows(state, true); }
BENCHMARK(BM_Repaint250ChangedRows11Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint250ChangedRows61Columns)->Unit(benchmark::kMillisecond);

void BM_IntervalSortOf1000Rows(benchmark::State& state) {
  Watch watch(1000);
  bool ascending = true;
  for (auto _ : state) {
    watch.view->SortRows(swcol::kLast, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_IntervalSortOf1000Rows)->Unit(benchmark::kMicrosecond);

void BM_HighlightCountdownOf1000Rows(benchmark::State& state) {
  Watch watch(1000);
  watch.view->Settings().finiteHilite = true;
  int step = 0;
  for (auto _ : state) {
    // A fresh round of highlights every fifth second, as quotes would start them.
    if (step++ % 5 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 1000; ++i) {
        CSwRow& row = *watch.view->GetRow(i);
        row.hiliteLast = row.hiliteBid = row.hiliteAsk = 5;
      }
      state.ResumeTiming();
    }
    watch.view->CountDownHighlights();
  }
}
BENCHMARK(BM_HighlightCountdownOf1000Rows)->Unit(benchmark::kMicrosecond);

void BM_LegTickMoving100Spreads(benchmark::State& state) {
  Watch watch(2);
  WriteSpreads(watch, 100);
  for (int i = 0; i < 100; ++i) watch.view->AddSpreadRow("SP" + SymbolName(i));
  CQuoteMsg q;
  q.Sym = watch.symbols[0];
  q.MarketLetter = '*';
  q.Presence[0] = CQuoteMsg::kHasLast;
  int tick = 0;
  for (auto _ : state) {
    q.LastPrice = 20 + (tick++ % 10) * 0.01;
    CQuoteInfo* record = watch.global.Cache.ApplyQuote(&q);
    watch.frame->OnUpdateMsg(&q, record);
  }
  state.counters["spreadRows"] = watch.view->QueuedCount();
}
BENCHMARK(BM_LegTickMoving100Spreads)->Unit(benchmark::kMicrosecond);

void BM_Reload500Spreads(benchmark::State& state) {
  Watch watch(2);
  WriteSpreads(watch, 500);
  for (int i = 0; i < 500; ++i)
    watch.global.FrameHub.SubscribeSpread("SP" + SymbolName(i), watch.frame, true);
  for (auto _ : state) watch.global.Cache.ReloadSpreads();
  state.counters["spreads"] = static_cast<double>(watch.global.Cache.GetSpreads().size());
}
BENCHMARK(BM_Reload500Spreads)->Unit(benchmark::kMillisecond);

}  // namespace
