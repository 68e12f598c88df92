// The level 2 window's book: one book change applied to a side of 500 rows (the entry taken
// from the message, the row found by its key, its size changed, moved to its place, the book
// marked), the grids filled from 50 rows a side, and a burst of 10,000 changes between two
// fast ticks; and the refresh with its cleanup on a book of 500 rows a side (the book rows a
// venue's quote shows hidden, 50 rows a side filled, the crossed test the frame runs every 5 s).
// Goals: an update under 1 us with no heap allocation (rows come from the free list); a fill
// under 200 us; a burst costs one fill; the refresh with cleanup under 300 us, the cells
// formatted into their rows' own buffers without heap allocation.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "manager/core/session/Global.h"
#include "manager/trading/leveltwo/L2Records.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kRows = 500;

double AskPrice(int level) { return 100.0 + 0.01 * level; }

CBookUpdateMsg Change(int level, int size) {
  CBookUpdateMsg msg;
  msg.Object = "IBM@ARB-0";
  msg.Symbol = "IBM";
  msg.Action = 'C';
  msg.Side = 'S';
  msg.Price = AskPrice(level);
  msg.Size = size;
  msg.Time = "093000";
  msg.MarketMaker = "ARCA";
  msg.EntryNumber = 0;
  return msg;
}

// A window on IBM whose ask side holds `kRows` levels of the ARCA book.
struct Book {
  Book() {
    frame = new CLevelTwoFrame;
    frame->CreateFromTemplate();
    frame->MoveWindow(CRect(0, 0, 700, 900));
    view = frame->GetView();
    view->LoadSymbol("IBM", true);
    CBookRplyMsg reply;
    reply.Sym = "IBM";
    reply.Origin = "ARB";
    for (int level = 0; level < kRows; ++level) {
      auto item = std::make_unique<CBookItem>();
      item->Side = 'S';
      item->MarketMaker = "ARCA";
      item->Price = AskPrice(level);
      item->Size = 100;
      item->Time = "093000";
      reply.AddBookItem(std::move(item));
    }
    frame->OnReplyMsg(&reply);
    frame->OnFastTimer();
  }
  ~Book() { frame->DestroyWindow(); }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CLevelTwoFrame* frame = nullptr;
  CLevelTwoView* view = nullptr;
};

// The windows live until main ends them, while the program's other objects still stand.
std::unique_ptr<Book> g_sharedBook;

Book& Shared() {
  if (!g_sharedBook) g_sharedBook = std::make_unique<Book>();
  return *g_sharedBook;
}

// Sizes that move rows within their price's neighbours as well as keep them.
std::vector<CBookUpdateMsg> Changes(int count) {
  std::vector<CBookUpdateMsg> changes;
  for (int i = 0; i < count; ++i) changes.push_back(Change(i * 37 % kRows, 100 * (1 + i % 9)));
  return changes;
}

void BM_LevelTwoBookUpdate500Rows(benchmark::State& state) {
  Book& b = Shared();
  std::vector<CBookUpdateMsg> changes = Changes(1000);
  std::size_t next = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) {
      b.frame->OnUpdateMsg(&changes[next], nullptr);
      next = (next + 1) % changes.size();
    }
  }
  state.counters["rows"] = static_cast<double>(b.view->Book().GetAsks().size());
}
BENCHMARK(BM_LevelTwoBookUpdate500Rows)->Unit(benchmark::kNanosecond);

void BM_LevelTwoRefreshBook50RowsASide(benchmark::State& state) {
  Book& b = Shared();
  for (auto _ : state) b.view->RefreshBook();
  state.counters["gridRows"] = static_cast<double>(b.view->GridRows(true).size());
}
BENCHMARK(BM_LevelTwoRefreshBook50RowsASide)->Unit(benchmark::kMicrosecond);

void BM_LevelTwoBurstOf10kThenOneTick(benchmark::State& state) {
  Book& b = Shared();
  std::vector<CBookUpdateMsg> changes = Changes(10000);
  long long refreshes = 0;
  for (auto _ : state) {
    const int before = b.view->GetRefreshCount();
    for (CBookUpdateMsg& msg : changes) b.frame->OnUpdateMsg(&msg, nullptr);
    b.frame->OnFastTimer();
    refreshes += b.view->GetRefreshCount() - before;
  }
  state.counters["refreshesPerBurst"] =
      benchmark::Counter(static_cast<double>(refreshes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelTwoBurstOf10kThenOneTick)->Unit(benchmark::kMillisecond);

// Both sides of the ARCA book, 500 levels each, with ARCA's own quote a few levels in, in a
// second window of the shared program.
struct TwoSidedBook {
  TwoSidedBook() {
    Shared();
    frame = new CLevelTwoFrame;
    frame->CreateFromTemplate();
    frame->MoveWindow(CRect(0, 0, 700, 900));
    view = frame->GetView();
    view->Settings().bookArca = true;
    view->LoadSymbol("IBM", true);
    CBookRplyMsg reply;
    reply.Sym = "IBM";
    reply.Origin = "ARB";
    for (int level = 0; level < kRows; ++level) {
      for (const char side : {'B', 'S'}) {
        auto item = std::make_unique<CBookItem>();
        item->Side = side;
        item->MarketMaker = "ARCA";
        item->Price = side == 'S' ? AskPrice(level) : 99.99 - 0.01 * level;
        item->Size = 100 * (1 + level % 7) + (level % 3 == 0 ? 50 : 0);
        item->Time = "093000";
        reply.AddBookItem(std::move(item));
      }
    }
    frame->OnReplyMsg(&reply);
    CBidAskRow quote;
    quote.Maker = "ARCA";
    quote.Precision = 4;
    quote.TotalSize = 500;
    quote.Time = "093001";
    quote.Price = 999500;
    view->Book().AddBidRow(quote, "ARCA");
    quote.Price = 1000500;
    view->Book().AddAskRow(quote, "ARCA");
    frame->OnFastTimer();
  }
  ~TwoSidedBook() { frame->DestroyWindow(); }

  CLevelTwoFrame* frame = nullptr;
  CLevelTwoView* view = nullptr;
};
std::unique_ptr<TwoSidedBook> g_twoSidedBook;

// The allocations counted are the two grids' repaint regions of the window manager, one each;
// the cells themselves allocate nothing.
void BM_LevelTwoRefreshWithCleanup500RowsASide(benchmark::State& state) {
  if (!g_twoSidedBook) g_twoSidedBook = std::make_unique<TwoSidedBook>();
  TwoSidedBook& b = *g_twoSidedBook;
  // A station that splits books from quotes: each refresh hides the book rows the quote shows.
  std::uint32_t& features = Shared().global.StationCfg.Features4;
  const std::uint32_t before = features;
  features |= 0x40000;
  long long removed = 0;
  {
    AllocationCounter allocations(state);
    for (auto _ : state) {
      b.view->RefreshBook();
      removed += b.view->RemoveCrossedEntries();
    }
  }
  state.counters["bookRows"] =
      static_cast<double>(b.view->Book().GetBids().size() + b.view->Book().GetAsks().size());
  state.counters["removed"] = static_cast<double>(removed);
  features = before;
}
BENCHMARK(BM_LevelTwoRefreshWithCleanup500RowsASide)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The second window first, then the shared one with the program it lives in.
  g_twoSidedBook.reset();
  g_sharedBook.reset();
  benchmark::Shutdown();
  return 0;
}
