// The options ticket's book: one exchange's quote applied to a ladder of 14 exchanges (scaled,
// the row found by its exchange, moved to its place), a line of an order-level book of 500 rows
// changed by its place, and the fast tick's re-bind of both 50-row ladders with their level
// colours and a repaint into the display list, however many quotes came in the tick.
// Goals: a quote under 1 us and a book line under 2 us, neither allocating once the rows exist;
// a tick's re-bind and repaint under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCount.h"
#include "guilib/GridCtrl.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/session/Global.h"
#include "manager/trading/optoe/OoeBook.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr char kExchangeLetters[] = "ABCWINXQTMZHJE";
constexpr int kExchanges = 14;
constexpr int kBookLines = 500;

const CString& ExchangeName(int i) {
  static const std::vector<CString> names = [] {
    std::vector<CString> all;
    for (int e = 0; e < kExchanges; ++e)
      all.push_back(CString("EX") + CString(kExchangeLetters[e]));
    return all;
  }();
  return names[static_cast<std::size_t>(i)];
}

optoe::SExchQuote QuoteOf(int exchange, int step) {
  optoe::SExchQuote quote;
  quote.hasBid = true;
  quote.hasAsk = true;
  const optoe::SPriceScale scale = optoe::PriceScaleOf(2);
  quote.bidPrice = optoe::ScaleBid(2.00 + 0.05 * ((exchange + step) % 7), true, scale);
  quote.askPrice = optoe::ScaleAsk(2.40 + 0.05 * ((exchange + step) % 5), true, scale);
  quote.bidSize = 10 + step % 30;
  quote.askSize = 20 + step % 40;
  quote.bidExch = kExchangeLetters[exchange];
  quote.askExch = kExchangeLetters[exchange];
  return quote;
}

void BM_ExchangeQuoteIntoTheLadders(benchmark::State& state) {
  optoe::COoeBook book;
  for (int e = 0; e < kExchanges; ++e) {
    book.ApplyLadderQuote(optoe::Side::Bid, QuoteOf(e, 0), ExchangeName(e));
    book.ApplyLadderQuote(optoe::Side::Ask, QuoteOf(e, 0), ExchangeName(e));
  }
  int step = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    const int e = step % kExchanges;
    const optoe::SExchQuote quote = QuoteOf(e, ++step);
    book.ApplyLadderQuote(step % 2 ? optoe::Side::Bid : optoe::Side::Ask, quote, ExchangeName(e));
    benchmark::DoNotOptimize(book.Rows(optoe::Side::Bid).front());
  }
}
BENCHMARK(BM_ExchangeQuoteIntoTheLadders);

void BM_OrderLevelLineByPlace(benchmark::State& state) {
  optoe::COoeBook book;
  optoe::SBookLine line;
  line.maker = "XP";
  line.time = "093000";
  for (int i = 0; i < kBookLines; ++i) {
    line.position = i;
    line.price = 20000 + 10 * (i / 4);
    line.size = 100;
    book.ApplyBookLine(i % 2 ? optoe::Side::Bid : optoe::Side::Ask, line);
  }
  line.action = 'C';
  int step = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    line.position = (step * 37) % (kBookLines / 2);
    line.size = 100 + step % 50;
    book.ApplyBookLine(++step % 2 ? optoe::Side::Bid : optoe::Side::Ask, line);
    benchmark::DoNotOptimize(book.Rows(optoe::Side::Ask).front());
  }
}
BENCHMARK(BM_OrderLevelLineByPlace);

// A window showing a series with 50 rows a side in its ladders.
struct Window {
  Window() {
    docTemplate = std::make_unique<CMultiDocTemplate>(
        COptionsOeFrame::kTemplate, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(COptionsOeFrame),
        RUNTIME_CLASS(COptionsOeView));
    docTemplate->OpenDocumentFile(nullptr);
    for (CBaseFrame* frame : global.GetFrameList()) {
      if (auto* options = dynamic_cast<COptionsOeFrame*>(frame)) this->frame = options;
    }
    if (!frame) return;
    frame->MoveWindow(CRect(0, 0, 500, 1200));
    view = frame->GetView();
    for (int i = 0; i < COptionsOeView::kGridRows; ++i) {
      CString name;
      name.Format("M%02d", i);
      optoe::SExchQuote quote = QuoteOf(i % kExchanges, i);
      quote.bidPrice = 30000 - 100 * i;
      quote.askPrice = 31000 + 100 * i;
      view->Book().ApplyLadderQuote(optoe::Side::Bid, quote, name);
      view->Book().ApplyLadderQuote(optoe::Side::Ask, quote, name);
    }
  }
  ~Window() {
    if (frame) frame->DestroyWindow();
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  std::unique_ptr<CMultiDocTemplate> docTemplate;
  COptionsOeFrame* frame = nullptr;
  COptionsOeView* view = nullptr;
};

void BM_FastTickRebindsAndRepaintsBothLadders(benchmark::State& state) {
  Window window;
  if (!window.view) {
    state.SkipWithError("no options window");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    // However many quotes the tick brought, it costs one re-bind and one repaint.
    for (int q = 0; q < 100; ++q) {
      window.view->Book().ApplyLadderQuote(optoe::Side::Bid, QuoteOf(q % kExchanges, ++step),
                                           "M07");
    }
    window.frame->MarkBookDirty();
    window.frame->OnFastTimer();
    window.view->BidGrid()->UpdateWindow();
    window.view->AskGrid()->UpdateWindow();
  }
  state.counters["repaints"] = window.frame->GetBookRepaints();
}
BENCHMARK(BM_FastTickRebindsAndRepaintsBothLadders)->Unit(benchmark::kMicrosecond);

}  // namespace
