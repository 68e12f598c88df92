// The account recalculation cycle over 500 accounts holding 20,000 positions in 2,000 symbols:
// one full cycle alone, and the two seconds of a quote storm of 100,000 quotes a second on the
// positions' symbols that run between two cycles, merged into the quote records and then valued
// by the cycle.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/PositionItem.h"

namespace {

constexpr int kAccounts = 500;
constexpr int kPositionsPerAccount = 40;
// Must stay at or above kPositionsPerAccount, or one account would be given the same symbol twice.
// It also sets how many accounts share a symbol: 20,000 / 2,000 = 10.
constexpr int kSymbols = 2000;
constexpr int kPositions = kAccounts * kPositionsPerAccount;
// Two seconds of the storm: the time between two cycles.
constexpr int kStormQuotes = 200000;

// The quote records, the positions and the storm all take their symbols from here, so the names
// match: 7 gives "S0007".
CString SymbolName(int i) {
  CString sym;
  sym.Format("S%04d", i);
  return sym;
}

// A session with the accounts, quote records and positions loaded.
struct Book {
  // Loads in order: the host's settings, accounts, quote records, then positions, so that the
  // account and quote of each position are already in the cache when it arrives.
  Book() {
    host.settings.General.UnrealPrice = 2;
    host.settings.General.UnrealOpt = 1;
    cache.SetHost(&host);
    CAcctRplyMsg accounts;
    for (int a = 0; a < kAccounts; ++a) {
      auto item = std::make_unique<CAcctItem>();
      item->Acct.Format("A%03d", a);
      item->Flags = 1 << 30 | 1 << 16 | 1 << 17 | 1 << 18;  // day-trading bp, max-loss check
      item->DayBuyPower = 1e6;
      item->NightBuyPower = 5e5;
      item->MaxLoss = 1e9;
      accounts.Accts.push_back(std::move(item));
    }
    CString last;
    cache.Positions().ApplyAccountReply(accounts, last);

    CQuoteRplyMsg quotes;
    for (int i = 0; i < kSymbols; ++i) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = SymbolName(i);
      item->MarketLetter = '*';
      // Prices run from 10 to 109 and repeat every 100 symbols: symbol 250 gets 60. The storm
      // moves its prices around this same base.
      item->LastPrice = 10 + i % 100;
      item->BidPrice = item->LastPrice - 0.01;
      item->AskPrice = item->LastPrice + 0.01;
      item->ClosePrice = 10;
      item->Presence[0] =
          CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk | CQuoteItem::kHasClose;
      quotes.AddQuoteItem(std::move(item));
    }
    cache.LoadQuoteList(&quotes, nullptr);

    // A fixed seed gives the same positions on every run, which keeps results comparable.
    std::mt19937 random(7);
    for (int a = 0; a < kAccounts; ++a) {
      for (int k = 0; k < kPositionsPerAccount; ++k) {
        // Each symbol is held by ten accounts.
        const int s = (a * kPositionsPerAccount + k) % kSymbols;
        CPositionItem item;
        item.Acct.Format("A%03d", a);
        item.Sym = SymbolName(s);
        // The cast comes before the subtraction so that short positions come out negative: the
        // range is -1000 to 999.
        item.OpeningPosition = static_cast<int>(random() % 2000) - 1000;
        item.SharesBot = static_cast<int>(random() % 500);
        item.DollarsBot = item.SharesBot * 10.5;
        // The cost has the opposite sign to the shares: 200 opening and 100 bought give -3000,
        // while -200 and 100 give +1000.
        item.PositionCost = -(item.OpeningPosition + item.SharesBot) * 10.0;
        item.Real = static_cast<double>(random() % 1000) - 500;
        cache.Positions().UpdatePosition(std::make_unique<CPositionItemEx>(&item), nullptr,
                                         nullptr);
      }
    }
    cache.PositionsLoaded = true;
  }

  // Members are destroyed in reverse order, so the host outlives the cache that was given its
  // address.
  ScopedWorkDir dir;
  TestCacheHost host;
  CBaseCache cache;
};

void FullRecalculation(benchmark::State& state) {
  Book book;
  for (auto _ : state) book.cache.Positions().RecalcAllAccounts();
  state.counters["positions"] = book.cache.Positions().GetRecordCount();
  // The inverted rate is time / (iterations * value), and the 1e-9 turns seconds into nanoseconds:
  // a 2 ms cycle over 20,000 positions reads 100.
  state.counters["per_position_ns"] = benchmark::Counter(
      static_cast<double>(kPositions) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullRecalculation)->Unit(benchmark::kMillisecond);

void QuoteStormThenCycle(benchmark::State& state) {
  Book book;
  CQuoteMsg quote;
  quote.MarketLetter = '*';
  quote.UpdateTime = "093000";
  quote.BidSize = 100;
  quote.AskSize = 200;
  std::vector<CString> syms;
  for (int i = 0; i < kSymbols; ++i) syms.push_back(SymbolName(i));
  std::mt19937 random(11);
  for (auto _ : state) {
    for (int n = 0; n < kStormQuotes; ++n) {
      const int s = static_cast<int>(random() % kSymbols);
      // The draw is unsigned, so the subtraction wraps below 10 and the cast to int restores the
      // sign: a draw of 3 gives -7, and symbol 205 is quoted at 15 - 0.07 = 14.93.
      const double price = 10 + s % 100 + static_cast<int>(random() % 21 - 10) * 0.01;
      quote.Sym = syms[s];
      quote.LastPrice = price;
      quote.BidPrice = price - 0.01;
      quote.AskPrice = price + 0.01;
      quote.LastTick = '?';
      quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
      benchmark::DoNotOptimize(book.cache.ApplyQuote(&quote));
    }
    book.cache.Positions().RecalcAllAccounts();
  }
  // Every quote reaches the positions of its symbol: ten accounts hold each one.
  const double touched = static_cast<double>(kStormQuotes) * kPositions / kSymbols;
  // The time includes the closing cycle, so this is a quote's share of the whole round: 100 ms
  // reads 500.
  state.counters["per_quote_ns"] =
      benchmark::Counter(kStormQuotes * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
  // Divides the same time by 200,000 * 10 = 2,000,000 quote and position pairs, so it reads a
  // tenth of per_quote_ns.
  state.counters["per_position_touched_ns"] = benchmark::Counter(
      touched * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(QuoteStormThenCycle)->Unit(benchmark::kMillisecond);

}  // namespace
