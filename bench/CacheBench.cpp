// The client data cache at market-data rates: a pushed quote merged into its record among
// 100,000 cached symbols and handed to the 50 windows registered for it; order updates stored
// and found among 100,000 orders; level 2 book changes in a book of 50 venues.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"

namespace {

constexpr int kSymbols = 100000;
constexpr int kWindows = 50;

class CountingFrame : public CBaseFrame {
 public:
  void OnUpdateMsg(CBaseMsg*, void*) override { ++updates; }
  long updates = 0;
};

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
  const std::size_t heapBefore = mallinfo2().uordblks;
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
  const double heapPerSymbol = static_cast<double>(mallinfo2().uordblks - heapBefore) / kSymbols;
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

// The quote-list replies of a live session, received off the wire in replies of 500 records:
// times, a description, an exchange, a currency and a quote type letter on every record.
std::unique_ptr<CQuoteRplyMsg> ReceivedQuoteList(int first, int count) {
  CQuoteRplyMsg sent;
  sent.Level = 1;
  for (int i = first; i < first + count; ++i) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = SymbolName(i);
    item->MarketLetter = '*';
    item->QuoteKind = 'E';
    item->MarketCode = 1 + i % 8;
    item->LastPrice = 10 + i % 100;
    item->BidPrice = item->LastPrice - 0.01;
    item->AskPrice = item->LastPrice + 0.01;
    item->OpenPrice = item->HighPrice = item->LowPrice = item->LastPrice;
    item->ClosePrice = 10;
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                        CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                        CQuoteItem::kHasClose;
    item->LastSize = 100;
    item->BidSize = 300;
    item->AskSize = 200;
    item->Volume = 10000 + i;
    item->LastMarket = item->BidMarket = item->AskMarket = 'N';
    item->LastTime = "093000";
    item->BidTime = "093001";
    item->AskTime = "093002";
    item->TextS1 = "COMPANY " + SymbolName(i) + " INC";
    item->TextS3 = "USD";
    item->TextS4 = "NYSE";
    sent.AddQuoteItem(std::move(item));
  }
  CString frame;
  if (!sent.OrvEncode(frame)) return nullptr;
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.GetString(), frame.GetLength())) return nullptr;
  auto received = std::make_unique<CQuoteRplyMsg>(&generic);
  if (!received->OrvDecode(nullptr)) return nullptr;
  return received;
}

// Records as a live session holds them, loaded from received replies; the loop merges quotes
// into records spread over the whole cache.
void QuoteMergeAcrossQuotedSymbols(benchmark::State& state) {
  constexpr int kReplyRecords = 500;
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
  cache.SetHost(&host);
  // What stays once each reply is gone: the records, their texts and the cache's maps.
  double heapBytes = 0;
  for (int first = 0; first < kSymbols; first += kReplyRecords) {
    const std::size_t before = mallinfo2().uordblks;
    auto reply = ReceivedQuoteList(first, kReplyRecords);
    if (!reply || reply->GetQuoteItemCount() != kReplyRecords) {
      state.SkipWithError("a quote-list reply did not travel");
      return;
    }
    cache.LoadQuoteList(reply.get(), nullptr);
    reply.reset();
    heapBytes += static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
  }
  if (cache.GetQuoteInfoCount() != kSymbols) {
    state.SkipWithError("records missing");
    return;
  }
  const double heapPerSymbol = heapBytes / kSymbols;
  CQuoteMsg quote;
  quote.MarketLetter = '*';
  quote.BidSize = 100;
  quote.AskSize = 200;
  quote.LastMarket = quote.BidMarket = quote.AskMarket = 'N';
  std::vector<CString> symbols;
  for (int i = 0; i < kSymbols; i += 97) symbols.push_back(SymbolName(i));
  std::size_t next = 0;
  double price = 10;
  long count = 0;
  for (auto _ : state) {
    // The clock moves on a second every thousand quotes or so.
    if ((count++ & 1023) == 0) {
      const long second = 9 * 3600 + 30 * 60 + (count >> 10) % 3600;
      quote.UpdateTime.Format("%02ld%02ld%02ld", second / 3600, second / 60 % 60, second % 60);
    }
    price = price > 20 ? 10 : price + 0.01;
    quote.Sym = symbols[next];
    next = next + 1 == symbols.size() ? 0 : next + 1;
    quote.LastPrice = price;
    quote.BidPrice = price - 0.01;
    quote.AskPrice = price + 0.01;
    quote.LastTick = '?';
    quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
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

}  // namespace
