// The client data cache at market-data rates: a pushed quote merged into its record among
// 100,000 cached symbols and handed to the 50 windows registered for it; order updates stored
// and found among 100,000 orders; level 2 book changes in a book of 50 venues.
//
// The cases "AtScale" take the number of cached symbols (10 k, 100 k, 1 M) and spread their
// quotes, order updates and book changes over all of them, uniformly or skewed (SymbolSpread.h),
// so that the records are as far from the processor as a busy station's are. The first cases
// touch one record or a few hundred and stay for comparison with earlier figures.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

#include "bench/ReceivedQuotes.h"
#include "bench/SymbolSpread.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/base/LargeArray.h"

namespace {

constexpr int kSymbols = 100000;
constexpr int kWindows = 50;

class CountingFrame : public CBaseFrame {
 public:
  void OnUpdateMsg(CBaseMsg*, void*) override { ++updates; }
  long updates = 0;
};

// The heap in use, blocks the allocator maps on their own and the tables' arrays mapped in huge
// pages included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd + LargeArrayBytesInUse();
}

CString SymbolName(int i) {
  CString sym;
  sym.Format("S%05d", i);
  return sym;
}

void QuoteMergeAndFanOut(benchmark::State& state) {
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
  cache.SetHost(&host);
  // The heap the records take, reply items included until the reply goes: measured around the
  // load and the reply's release.
  const std::size_t heapBefore = HeapInUse();
  auto reply = std::make_unique<CQuoteRplyMsg>();
  for (int i = 0; i < kSymbols; ++i) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = SymbolName(i);
    item->MarketLetter = '*';
    item->LastPrice = 10 + i % 100;
    item->ClosePrice = 10;
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasClose;
    reply->AddQuoteItem(std::move(item));
  }
  cache.LoadQuoteList(reply.get(), nullptr);
  reply.reset();
  const double heapPerSymbol = static_cast<double>(HeapInUse() - heapBefore) / kSymbols;
  std::vector<std::unique_ptr<CountingFrame>> frames;
  const CString key = SymbolName(500) + "@*";
  for (int i = 0; i < kWindows; ++i) {
    frames.push_back(std::make_unique<CountingFrame>());
    cache.RegTable.Register(key, 13, frames.back().get());
  }
  CQuoteMsg quote;
  quote.Sym = SymbolName(500);
  quote.MarketLetter = '*';
  quote.UpdateTime = "093000";
  quote.BidSize = 100;
  quote.AskSize = 200;
  double price = 10;
  for (auto _ : state) {
    price = price > 20 ? 10 : price + 0.01;
    quote.LastPrice = price;
    quote.BidPrice = price - 0.01;
    quote.AskPrice = price + 0.01;
    quote.LastTick = '?';
    quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    CQuoteInfo* record = cache.ApplyQuote(&quote);
    benchmark::DoNotOptimize(cache.RegTable.Dispatch(&quote, key, record));
  }
  state.counters["record_bytes"] = sizeof(CQuoteInfo);
  state.counters["heap_bytes_per_symbol"] = heapPerSymbol;
  state.counters["windows"] = kWindows;
  for (auto& frame : frames) cache.RegTable.ReleaseFrame(frame.get());
}
BENCHMARK(QuoteMergeAndFanOut);

// Loads `symbols` records as a live session does, from received replies of 500 records. What
// stays on the heap once each reply is gone (the records, their texts and the cache's tables),
// per symbol; below 0 when records are missing.
double LoadQuoteLists(CBaseCache& cache, int symbols, CString (*name)(int)) {
  constexpr int kReplyRecords = 500;
  double heapBytes = 0;
  for (int first = 0; first < symbols; first += kReplyRecords) {
    const int count = std::min(kReplyRecords, symbols - first);
    const std::size_t before = HeapInUse();
    auto reply = ReceivedQuoteList(first, count, name);
    if (!reply || reply->GetQuoteItemCount() != count) return -1;
    cache.LoadQuoteList(reply.get(), nullptr);
    reply.reset();
    heapBytes += static_cast<double>(HeapInUse()) - static_cast<double>(before);
  }
  return cache.GetQuoteInfoCount() == symbols ? heapBytes / symbols : -1;
}

// Level 1 quotes as a feed sends them (last, bid and ask), its clock moving on a second every
// thousand quotes or so.
class FeedQuotes {
 public:
  FeedQuotes() {
    m_quote.MarketLetter = '*';
    m_quote.BidSize = 100;
    m_quote.AskSize = 200;
    m_quote.LastMarket = m_quote.BidMarket = m_quote.AskMarket = 'N';
  }
  CQuoteMsg& Next(const CString& sym) {
    Fill(m_quote, sym);
    return m_quote;
  }
  // The next quote into `quote`, as its reader decodes it: with its object name and the key
  // hashes the reader takes.
  void Next(CQuoteMsg& quote, const CString& sym, const CString& object,
            const CQuoteMsg::SKeyHashes& hashes) {
    Fill(quote, sym);
    quote.Object = object;
    quote.KeyHashes = hashes;
  }

 private:
  void Fill(CQuoteMsg& quote, const CString& sym) {
    if ((m_count++ & 1023) == 0) {
      const long second = 9 * 3600 + 30 * 60 + (m_count >> 10) % 3600;
      CString time;
      time.Format("%02ld%02ld%02ld", second / 3600, second / 60 % 60, second % 60);
      m_quote.UpdateTime = time;
    }
    m_price = m_price > 20 ? 10 : m_price + 0.01;
    quote.Sym = sym;
    quote.MarketLetter = '*';
    quote.BidSize = 100;
    quote.AskSize = 200;
    quote.LastMarket = quote.BidMarket = quote.AskMarket = 'N';
    quote.UpdateTime = m_quote.UpdateTime;
    quote.LastPrice = m_price;
    quote.BidPrice = m_price - 0.01;
    quote.AskPrice = m_price + 0.01;
    quote.LastTick = '?';
    quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  }

  CQuoteMsg m_quote;
  double m_price = 10;
  long m_count = 0;
};

// Records as a live session holds them, loaded from received replies; the loop merges quotes
// into records spread over the whole cache.
void QuoteMergeAcrossQuotedSymbols(benchmark::State& state) {
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
  cache.SetHost(&host);
  const double heapPerSymbol = LoadQuoteLists(cache, kSymbols, SymbolName);
  if (heapPerSymbol < 0) {
    state.SkipWithError("records missing");
    return;
  }
  FeedQuotes feed;
  std::vector<CString> symbols;
  for (int i = 0; i < kSymbols; i += 97) symbols.push_back(SymbolName(i));
  std::size_t next = 0;
  for (auto _ : state) {
    CQuoteMsg& quote = feed.Next(symbols[next]);
    next = next + 1 == symbols.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(cache.ApplyQuote(&quote));
  }
  state.counters["heap_bytes_per_symbol"] = heapPerSymbol;
}
BENCHMARK(QuoteMergeAcrossQuotedSymbols);

class OrderStoreFixture : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State&) override {
    dir = std::make_unique<ScopedWorkDir>();
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }
  void TearDown(benchmark::State&) override {
    cache.reset();
    dir.reset();
  }
  std::unique_ptr<ScopedWorkDir> dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

BENCHMARK_F(OrderStoreFixture, InsertAndFindOrders)(benchmark::State& state) {
  COrderUpdateMsg update;
  update.Sym = "IBM";
  update.Acct = "A1";
  update.Side = 'B';
  update.LvsQty = 100;
  int next = 1;
  for (auto _ : state) {
    if (next > kSymbols) {
      state.PauseTiming();
      cache->ClearOrders('E');
      next = 1;
      state.ResumeTiming();
    }
    update.RecordId = next++;
    cache->UpdateOrder(&update, 'E');
    benchmark::DoNotOptimize(cache->FindOrderByNumber(update.RecordId / 2 + 1));
  }
  state.counters["orders"] = cache->GetOrderStore('E')->GetCount();
}

void LevelTwoBookChanges(benchmark::State& state) {
  ScopedWorkDir dir;
  CBaseCache cache;
  CBookRplyMsg snapshot;
  snapshot.Sym = "IBM";
  snapshot.Origin = "ISB";
  std::vector<CString> venues;
  for (int i = 0; i < 50; ++i) {
    CString venue;
    venue.Format("V%02d", i);
    venues.push_back(venue);
    auto item = std::make_unique<CBookItem>();
    item->MarketMaker = venue;
    item->Side = i % 2 ? 'S' : 'B';
    item->Price = i % 2 ? 10.01 + i * 0.01 : 10.0 - i * 0.01;
    item->Size = 100;
    snapshot.AddBookItem(std::move(item));
  }
  cache.ApplyBookSnapshot(&snapshot, false);
  CBookUpdateMsg change;
  change.Symbol = "IBM";
  int n = 0;
  for (auto _ : state) {
    const int i = n++ % 50;
    change.MarketMaker = venues[i];
    change.Side = i % 2 ? 'S' : 'B';
    change.Price = (i % 2 ? 10.01 : 9.99) + (n % 7) * 0.01;
    change.Size = 100 + n % 500;
    cache.ApplyLevelTwoBook(&change);
  }
  benchmark::DoNotOptimize(cache.FindLevelTwoInfo("IBM")->GetBestBid());
}
BENCHMARK(LevelTwoBookChanges);

// ---- At scale ----------------------------------------------------------------------------------

// What a scale case works on. Google Benchmark runs a case several times while it settles on an
// iteration count, and a million records take seconds to build, so the scene stays while runs of
// the same case and size follow; any other drops it first (one scene's memory at a time).
class Scene {
 public:
  virtual ~Scene() = default;
};

std::unique_ptr<Scene> g_scene;
const std::type_info* g_sceneType = nullptr;
int g_sceneSize = 0;
int g_sceneVariant = 0;

template <class T>
T& SceneFor(int size, int variant) {
  if (!g_scene || g_sceneType != &typeid(T) || g_sceneSize != size || g_sceneVariant != variant) {
    g_scene.reset();
    g_scene = std::make_unique<T>(size, variant);
    g_sceneType = &typeid(T);
    g_sceneSize = size;
    g_sceneVariant = variant;
  }
  return static_cast<T&>(*g_scene);
}

// The feed's order repeats after this many updates; long enough that no record stays warm.
constexpr std::size_t kOrderLength = std::size_t{1} << 19;

// A cache holding `symbols` quote records as a live session loads them (received replies of 500
// records), with `windows` windows registered for every symbol's quotes.
class QuoteScene : public Scene {
 public:
  QuoteScene(int symbols, int windows) {
    cache.SetHost(&host);
    heapPerSymbol = LoadQuoteLists(cache, symbols, ScaleSymbol);
    if (heapPerSymbol < 0) return;
    for (int i = 0; i < windows; ++i) frames.push_back(std::make_unique<CountingFrame>());
    for (int i = 0; i < symbols && windows > 0; ++i) {
      const CString key = ScaleSymbol(i) + "@*";
      for (auto& frame : frames) cache.RegTable.Register(key, 13, frame.get());
    }
    ready = true;
  }

  long Updates() const {
    long sum = 0;
    for (const auto& frame : frames) sum += frame->updates;
    return sum;
  }

  // The frames outlive the cache, which only points at them.
  std::vector<std::unique_ptr<CountingFrame>> frames;
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
  double heapPerSymbol = 0;
  bool ready = false;
};

// Where the look-ahead of a drain at quote `next` asks for step `step`: the quotes from `ahead`
// places on, `count` of them (none between the turns of a step taken in groups).
struct SLookAheadTurn {
  std::size_t ahead = 0;
  std::size_t count = 0;
};
SLookAheadTurn LookAheadTurn(std::size_t next, std::size_t step) {
  const std::size_t group = CBaseCache::kPrefetchGroup[step];
  if (next % group != 0) return {};
  return {CBaseCache::kPrefetchAhead[step] + 1 - group, group};
}

// The quotes come as the GUI thread's drain holds them: decoded, with the key hashes their
// reader takes (here taken before the loop), and a few of them queued behind the one applied.
// With `lookAhead` the loop starts the look-ups of the quotes a few places on as it goes, as the
// drain does with the quotes it has taken from the queue; without, each quote's records are
// fetched from memory while it waits.
void QuotesAtScale(benchmark::State& state, int windows, bool lookAhead) {
  const int symbols = static_cast<int>(state.range(0));
  QuoteScene& scene = SceneFor<QuoteScene>(symbols, windows);
  if (!scene.ready) {
    state.SkipWithError("records missing");
    return;
  }
  std::vector<CString> syms;
  std::vector<CString> keys;
  std::vector<CQuoteMsg::SKeyHashes> hashes;
  syms.reserve(kOrderLength);
  keys.reserve(kOrderLength);
  hashes.reserve(kOrderLength);
  for (int i : QuoteOrder(symbols, SpreadOf(state), kOrderLength)) {
    CQuoteMsg decoded;
    decoded.Sym = ScaleSymbol(i);
    decoded.Object = decoded.Sym + "@*";
    decoded.TakeKeyHashes();
    syms.push_back(decoded.Sym);
    keys.push_back(decoded.Object);
    hashes.push_back(decoded.KeyHashes);
  }
  // The queued quotes: the one applied and those up to the farthest look-ahead behind it.
  constexpr std::size_t kQueued = 32;
  static_assert(kQueued > CBaseCache::kPrefetchAhead[0]);
  std::vector<CQuoteMsg> queue(kQueued);
  FeedQuotes feed;
  const std::size_t depth = lookAhead ? CBaseCache::kPrefetchAhead[0] : 0;
  for (std::size_t at = 0; at < depth; ++at) feed.Next(queue[at], syms[at], keys[at], hashes[at]);
  const long updatesBefore = scene.Updates();
  std::size_t next = 0;
  for (auto _ : state) {
    // The quote that joins the end of the queue.
    const std::size_t last = (next + depth) & (kOrderLength - 1);
    feed.Next(queue[last % kQueued], syms[last], keys[last], hashes[last]);
    if (lookAhead) {
      for (std::size_t step = 0; step < std::size(CBaseCache::kPrefetchAhead); ++step) {
        const SLookAheadTurn turn = LookAheadTurn(next, step);
        for (std::size_t k = 0; k < turn.count; ++k) {
          const std::size_t ahead = (next + turn.ahead + k) % kQueued;
          scene.cache.PrefetchQuote(queue[ahead], static_cast<int>(step));
        }
      }
    }
    CQuoteMsg& quote = queue[next % kQueued];
    CQuoteInfo* record = scene.cache.ApplyQuote(&quote);
    if (windows > 0) {
      // As the session hands a quote merged into its record to the windows.
      SDispatchLink* link = CBaseCache::QuoteDispatchLink(quote, record);
      benchmark::DoNotOptimize(
          link ? scene.cache.RegTable.Dispatch(&quote, quote.Object, quote.ObjectHash(), record,
                                               *link)
               : scene.cache.RegTable.Dispatch(&quote, quote.Object, quote.ObjectHash(), record));
    } else {
      benchmark::DoNotOptimize(record);
    }
    next = (next + 1) & (kOrderLength - 1);
  }
  state.counters["heap_bytes_per_symbol"] = scene.heapPerSymbol;
  state.counters["windows_per_quote"] = static_cast<double>(scene.Updates() - updatesBefore) /
                                        static_cast<double>(state.iterations());
  if (windows > 0 && lookAhead) {
    state.SetLabel(ScaleLabel(state, {{100000, "under 300 ns"}, {1000000, "under 500 ns"}}));
  } else {
    state.SetLabel(ScaleLabel(state));
  }
}

void QuoteMergeAtScale(benchmark::State& state) { QuotesAtScale(state, 0, false); }
BENCHMARK(QuoteMergeAtScale)->Apply(ScaleArgs);

void QuoteMergeAndFanOutAtScale(benchmark::State& state) { QuotesAtScale(state, kWindows, true); }
BENCHMARK(QuoteMergeAndFanOutAtScale)->Apply(ScaleArgs);

void QuoteMergeAndFanOutOneByOneAtScale(benchmark::State& state) {
  QuotesAtScale(state, kWindows, false);
}
BENCHMARK(QuoteMergeAndFanOutOneByOneAtScale)->Apply(ScaleArgs);

// The equity orders of a busy day: `orders` of them, numbered from 1, over 20,000 symbols and
// 500 accounts. The updates carry the fields the cache itself reads (the tests' conversion), so
// the figures are the store's: the session's full conversion of every field comes on top.
class OrderScene : public Scene {
 public:
  static constexpr int kSymbols = 20000;
  static constexpr int kAccounts = 500;

  OrderScene(int orders, int) {
    cache.SetHost(&host);
    for (int i = 0; i < kSymbols; ++i) syms.push_back(ScaleSymbol(i));
    for (int i = 0; i < kAccounts; ++i) {
      CString acct;
      acct.Format("ACCT%03d", i);
      accts.push_back(acct);
    }
    COrderUpdateMsg update;
    for (int id = 1; id <= orders; ++id) {
      Describe(update, id);
      update.LvsQty = update.Qty;
      update.CumExecQty = 0;
      cache.UpdateOrder(&update, 'E');
    }
    ready = cache.GetOrderStore('E')->GetNumberedCount() == orders;
  }

  // The order's unchanging fields.
  void Describe(COrderUpdateMsg& update, int id) const {
    update.RecordId = id;
    update.TempId.Format("T%07d", id);
    update.Sym = syms[static_cast<std::size_t>(id % kSymbols)];
    update.Acct = accts[static_cast<std::size_t>(id % kAccounts)];
    update.Station = "STATION1";
    update.Side = id % 3 == 0 ? 'S' : 'B';
    update.Qty = 100 * (1 + id % 9);
    update.Status = 13;
    update.Dest = "NSDQ";
    update.LmtPrice = 10 + id % 500 * 0.01;
    update.OrderTime = "20240611 093000";
  }

  std::vector<CString> syms;
  std::vector<CString> accts;
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
  bool ready = false;
};

// An update of an order among all of them (a partial fill), and another order looked up by
// its number, as a window's click or a cancel does. With `lookAhead` the loop starts the
// look-ups of the updates a few places on as it goes, as the GUI thread's drain does with the
// order updates it has taken from the queue.
void OrderUpdatesAtScale(benchmark::State& state, bool lookAhead) {
  const int orders = static_cast<int>(state.range(0));
  OrderScene& scene = SceneFor<OrderScene>(orders, 0);
  if (!scene.ready) {
    state.SkipWithError("orders missing");
    return;
  }
  const std::vector<int> order = QuoteOrder(orders, SpreadOf(state), kOrderLength);
  const std::vector<int> looked = QuoteOrder(orders, SpreadOf(state), kOrderLength, 7);
  std::vector<COrderUpdateMsg> updates(1024);
  std::size_t next = 0;
  long found = 0;
  for (auto _ : state) {
    // The update of a live feed is decoded afresh each time; here it is filled outside the
    // timing, a batch at a time.
    COrderUpdateMsg& update = updates[next & 1023];
    if ((next & 1023) == 0) {
      state.PauseTiming();
      for (std::size_t k = 0; k < updates.size(); ++k) {
        const int other = 1 + order[(next + k) & (kOrderLength - 1)];
        scene.Describe(updates[k], other);
        updates[k].CumExecQty = 100 * static_cast<int>(k % 4);
        updates[k].LvsQty = updates[k].Qty - updates[k].CumExecQty;
        if (updates[k].LvsQty <= 0) updates[k].LvsQty = updates[k].Qty;
        updates[k].Status = updates[k].CumExecQty > 0 ? 14 : 13;
      }
      state.ResumeTiming();
    }
    if (lookAhead) {
      for (std::size_t step = 0; step < std::size(CBaseCache::kPrefetchAhead); ++step) {
        const SLookAheadTurn turn = LookAheadTurn(next, step);
        for (std::size_t k = 0; k < turn.count; ++k) {
          const std::size_t ahead = (next + turn.ahead + k) & (kOrderLength - 1);
          scene.cache.PrefetchOrder('E', 1 + order[ahead], static_cast<int>(step));
        }
      }
    }
    benchmark::DoNotOptimize(scene.cache.UpdateOrder(&update, 'E'));
    found += scene.cache.FindOrderByNumber(1 + looked[next]) != nullptr;
    next = (next + 1) & (kOrderLength - 1);
  }
  state.counters["orders"] = scene.cache.GetOrderStore('E')->GetCount();
  state.counters["found_per_update"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetLabel(lookAhead ? ScaleLabel(state, {{100000, "under 300 ns"}}) : ScaleLabel(state));
}
void OrderUpdatesAtScale(benchmark::State& state) { OrderUpdatesAtScale(state, true); }
BENCHMARK(OrderUpdatesAtScale)->Apply(ScaleArgs);

void OrderUpdatesOneByOneAtScale(benchmark::State& state) { OrderUpdatesAtScale(state, false); }
BENCHMARK(OrderUpdatesOneByOneAtScale)->Apply(ScaleArgs);

// Level 2 books of one symbol in ten of the cached symbols, 20 venues each (10 bids, 10 asks).
class BookScene : public Scene {
 public:
  static constexpr int kVenues = 20;

  BookScene(int symbols, int) : books(std::max(symbols / 10, 1)) {
    for (int i = 0; i < kVenues; ++i) {
      CString venue;
      venue.Format("V%02d", i);
      venues.push_back(venue);
    }
    for (int b = 0; b < books; ++b) {
      CBookRplyMsg snapshot;
      snapshot.Sym = ScaleSymbol(b * 10);
      snapshot.Origin = "ISB";
      for (int i = 0; i < kVenues; ++i) {
        auto item = std::make_unique<CBookItem>();
        item->MarketMaker = venues[static_cast<std::size_t>(i)];
        item->Side = i % 2 ? 'S' : 'B';
        item->Price = i % 2 ? 10.01 + i * 0.01 : 10.0 - i * 0.01;
        item->Size = 100;
        snapshot.AddBookItem(std::move(item));
      }
      cache.ApplyBookSnapshot(&snapshot, false);
    }
    ready = cache.FindLevelTwoInfo(ScaleSymbol((books - 1) * 10)) != nullptr;
  }

  const int books;
  std::vector<CString> venues;
  ScopedWorkDir dir;
  CBaseCache cache;
  bool ready = false;
};

void LevelTwoBookChangesAtScale(benchmark::State& state) {
  BookScene& scene = SceneFor<BookScene>(static_cast<int>(state.range(0)), 0);
  if (!scene.ready) {
    state.SkipWithError("books missing");
    return;
  }
  std::vector<CString> syms;
  syms.reserve(kOrderLength);
  for (int b : QuoteOrder(scene.books, SpreadOf(state), kOrderLength)) {
    syms.push_back(ScaleSymbol(b * 10));
  }
  CBookUpdateMsg change;
  std::size_t next = 0;
  int n = 0;
  for (auto _ : state) {
    const int i = n++ % BookScene::kVenues;
    change.Symbol = syms[next];
    change.MarketMaker = scene.venues[static_cast<std::size_t>(i)];
    change.Side = i % 2 ? 'S' : 'B';
    change.Price = (i % 2 ? 10.01 : 9.99) + (n % 7) * 0.01;
    change.Size = 100 + n % 500;
    scene.cache.ApplyLevelTwoBook(&change);
    next = (next + 1) & (kOrderLength - 1);
  }
  state.counters["books"] = scene.books;
  state.SetLabel(SpreadName(SpreadOf(state)));
}
BENCHMARK(LevelTwoBookChangesAtScale)->Apply(ScaleArgs);

}  // namespace
