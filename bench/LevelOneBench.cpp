// The level-1 ticket's quote line against its goals:
// - a pushed quote applied to the ticket's row (the cache's record, the row's ticks and
//   highlights) with the texts and colour decisions of its 26 columns: under 2 us;
// - the repaint cadence: whatever the update rate, the line is repainted at most every 250 ms
//   (two fast ticks). One second of 10,000 updates for the ticket's symbol, its four repaints
//   included, must keep the GUI thread under 2 % busy: the time per iteration under 20 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

// A ticket in a folder of its own, on a quoted symbol.
struct Ticket {
  Ticket() {
    global.Settings.General.Precision = 2;
    global.SetKindTemplate(CLevelOneFrame::kKind, &docTemplate);
    CQuoteRplyMsg reply;
    reply.Level = 1;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->MarketLetter = '*';
    item->LastPrice = 187.42;
    item->BidPrice = 187.40;
    item->AskPrice = 187.45;
    item->BidSize = 900;
    item->AskSize = 1200;
    item->HighPrice = 188;
    item->LowPrice = 184.95;
    item->OpenPrice = 185.6;
    item->ClosePrice = 185.1;
    item->Volume = 3184500;
    item->LastSize = 200;
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                        CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                        CQuoteItem::kHasClose;
    reply.AddQuoteItem(std::move(item));
    global.Cache.LoadQuoteList(&reply, nullptr);
    SWindowArgs args;
    args.symbol = "IBM";
    frame = dynamic_cast<CLevelOneFrame*>(global.OpenLevelOneWindow(args));
    screen.Paint();
  }
  ~Ticket() {
    if (frame) frame->DestroyWindow();
  }
  CQuoteMsg Quote(int i) const {
    CQuoteMsg q;
    q.Sym = "IBM";
    q.Object = "IBM@*";
    q.MarketLetter = '*';
    q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    q.LastPrice = 187.40 + (i % 10) * 0.01;
    q.LastSize = 100 + i % 5 * 100;
    q.LastTick = i % 2 ? '+' : '-';
    q.BidPrice = q.LastPrice - 0.01;
    q.BidTick = i % 2 ? 'U' : 'D';
    q.AskPrice = q.LastPrice + 0.01;
    q.AskTick = i % 2 ? 'U' : 'D';
    return q;
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{CLevelOneFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(CLevelOneFrame), RUNTIME_CLASS(CLevelOneView)};
  CLevelOneFrame* frame = nullptr;
};

// What one pushed quote costs the ticket: the cache's record, the row and the texts of the cells
// the quote reaches, and the 26 cells' texts and colours as the next repaint asks for them.
void ApplyAndRender(Ticket& ticket, CQuoteMsg& q, l1::SHilite& hilite) {
  CQuoteInfo* record = ticket.global.Cache.ApplyQuote(&q);
  ticket.frame->OnUpdateMsg(&q, record);
  const CSwRow& row = ticket.frame->GetRow();
  const l1::CellTexts& texts = ticket.frame->GetCellTexts();
  for (int column = 0; column < l1::kQuoteColumns; ++column) {
    benchmark::DoNotOptimize(texts[static_cast<std::size_t>(column)].GetString());
    benchmark::DoNotOptimize(l1::CellColors(row, column, hilite));
  }
}

void BM_QuoteUpdateWith26Cells(benchmark::State& state) {
  Ticket ticket;
  if (!ticket.frame || !ticket.frame->GetRow().quoteInfo) {
    state.SkipWithError("the ticket did not open on its symbol");
    return;
  }
  std::vector<CQuoteMsg> quotes;
  for (int i = 0; i < 64; ++i) quotes.push_back(ticket.Quote(i));
  l1::SHilite hilite;
  hilite.hiliteType = 3;
  hilite.last = hilite.bidAsk = hilite.hiLow = true;
  std::size_t next = 0;
  for (auto _ : state) {
    ApplyAndRender(ticket, quotes[next], hilite);
    next = (next + 1) % quotes.size();
  }
}
BENCHMARK(BM_QuoteUpdateWith26Cells);

// One second of 10,000 quotes, the fast timer running every 125 ms between them: the line is
// repainted four times (every second tick) however many quotes came.
void BM_OneSecondOf10000Quotes(benchmark::State& state) {
  Ticket ticket;
  if (!ticket.frame || !ticket.frame->GetRow().quoteInfo) {
    state.SkipWithError("the ticket did not open on its symbol");
    return;
  }
  std::vector<CQuoteMsg> quotes;
  for (int i = 0; i < 64; ++i) quotes.push_back(ticket.Quote(i));
  long long repaints = 0;
  for (auto _ : state) {
    for (int tick = 0; tick < 8; ++tick) {
      for (int i = 0; i < 1250; ++i) {
        CQuoteMsg& q = quotes[static_cast<std::size_t>(i) % quotes.size()];
        CQuoteInfo* record = ticket.global.Cache.ApplyQuote(&q);
        ticket.frame->OnUpdateMsg(&q, record);
      }
      // The second list's hook runs on every other 125 ms tick.
      if (tick % 2 == 1) {
        repaints += ticket.frame->IsRowDirty() ? 1 : 0;
        ticket.frame->OnFastTimer2();
        ticket.screen.Paint();
      }
    }
  }
  state.counters["repaints/s"] =
      benchmark::Counter(static_cast<double>(repaints) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OneSecondOf10000Quotes)->Unit(benchmark::kMillisecond);

}  // namespace
