// The mini ticket's quote fields against their goal: a pushed quote for the ticket's symbol,
// handled with its four texts (bid size, bid, ask, ask size) and their colours, drawing excluded,
// in under 2 us. The ticket shows every update at once (no throttle).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

// A mini ticket in a folder of its own, on a quoted symbol.
struct MiniTicket {
  MiniTicket() {
    global.Settings.General.Precision = 2;
    global.SetKindTemplate(CMiniOeFrame::kKind, &docTemplate);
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
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    reply.AddQuoteItem(std::move(item));
    global.Cache.LoadQuoteList(&reply, nullptr);
    frame = dynamic_cast<CMiniOeFrame*>(global.OpenMiniOeWindow("IBM"));
    screen.Paint();
  }
  ~MiniTicket() {
    if (frame) frame->DestroyWindow();
  }
  static CQuoteMsg Quote(int i) {
    CQuoteMsg q;
    q.Sym = "IBM";
    q.Object = "IBM@*";
    q.MarketLetter = '*';
    q.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    q.BidPrice = 187.39 + (i % 10) * 0.01;
    q.AskPrice = q.BidPrice + 0.02;
    q.BidSize = 100 + i % 7 * 100;
    q.AskSize = 200 + i % 5 * 100;
    return q;
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{CMiniOeFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(CMiniOeFrame), RUNTIME_CLASS(CMiniOeView)};
  CMiniOeFrame* frame = nullptr;
};

void BM_MiniQuoteUpdate(benchmark::State& state) {
  MiniTicket ticket;
  if (!ticket.frame || !ticket.frame->GetRow().quoteInfo) {
    state.SkipWithError("the ticket did not open on its symbol");
    return;
  }
  if (!ticket.frame->GetView()) {
    state.SkipWithError("the ticket has no form");
    return;
  }
  std::vector<CQuoteMsg> quotes;
  for (int i = 0; i < 64; ++i) quotes.push_back(MiniTicket::Quote(i));
  std::size_t next = 0;
  for (auto _ : state) {
    CQuoteMsg& q = quotes[next];
    CQuoteInfo* record = ticket.global.Cache.ApplyQuote(&q);
    ticket.frame->OnUpdateMsg(&q, record);
    benchmark::DoNotOptimize(record);
    next = (next + 1) % quotes.size();
  }
}
BENCHMARK(BM_MiniQuoteUpdate);

}  // namespace
