// The top-ten window's hot paths, each against its goal:
// - a pushed quote carrying last, bid and ask on one of the twenty rows (the market test, the
//   symbol look-up, the tick histories, the row's texts and the dirty mark): under 1 us;
// - the 250 ms repaint of 20 dirty rows into the display list: under 0.5 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/market/topten/TopTenWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kRanks = CTopTenRows::kRows;
// Quotes from the market every station may see.
constexpr BYTE kOpenMarket = 127;

// A top-ten window in a folder of its own, its twenty ranks quoted.
struct TopTen {
  TopTen() {
    global.Settings.General.Precision = 2;
    global.SetKindTemplate(CTopTenFrame::kKind, &docTemplate);
    frame = dynamic_cast<CTopTenFrame*>(global.OpenTopTenWindow());
    frame->MoveWindow(CRect(0, 0, 1000, 500));
    view = frame->GetView();
    CQuoteRplyMsg reply;
    reply.Level = 1;
    for (int i = 0; i < kRanks; ++i) {
      CString sym;
      sym.Format("S%c%c", 'A' + i / 26, 'A' + i % 26);
      symbols.push_back(sym);
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = sym;
      item->MarketLetter = '*';
      item->MarketCode = kOpenMarket;
      item->LastPrice = 20 + i;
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
    }
    view->OnTopTenList(symbols, true);
    global.Cache.LoadQuoteList(&reply, nullptr);
    view->OnQuoteReply(reply);
    screen.Paint();
    for (int i = 0; i < kRanks; ++i) {
      CQuoteMsg q;
      q.Sym = symbols[static_cast<std::size_t>(i)];
      q.MarketLetter = '*';
      q.MarketCode = kOpenMarket;
      q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
      q.LastPrice = 20.25 + i;
      q.LastSize = 300;
      q.LastTick = 'U';
      q.BidTick = 'U';
      q.AskTick = 'D';
      quotes.push_back(q);
    }
  }
  ~TopTen() { frame->DestroyWindow(); }
  void Push(const CQuoteMsg& quote) {
    frame->OnUpdateMsg(const_cast<CQuoteMsg*>(&quote), global.Cache.FindQuoteInfo(quote.Sym));
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{CTopTenFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(CTopTenFrame), RUNTIME_CLASS(CTopTenView)};
  CTopTenFrame* frame = nullptr;
  CTopTenView* view = nullptr;
  std::vector<CString> symbols;
  std::vector<CQuoteMsg> quotes;
};

void BM_TopTenQuoteUpdate(benchmark::State& state) {
  TopTen window;
  std::size_t next = 0;
  for (auto _ : state) {
    window.Push(window.quotes[next]);
    next = next + 1 == window.quotes.size() ? 0 : next + 1;
  }
  state.counters["dirty"] = window.view->IsDirty(0) ? 1 : 0;
}
BENCHMARK(BM_TopTenQuoteUpdate);

void BM_TopTenRepaintOf20DirtyRows(benchmark::State& state) {
  TopTen window;
  for (auto _ : state) {
    state.PauseTiming();
    for (const CQuoteMsg& quote : window.quotes) window.Push(quote);
    state.ResumeTiming();
    window.view->RepaintDirtyRows();
  }
  state.counters["rows"] = window.view->CellText(kRanks - 1, 0).IsEmpty() ? 0 : kRanks;
}
BENCHMARK(BM_TopTenRepaintOf20DirtyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
