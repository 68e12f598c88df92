// The order checker's pass for one equity order: of a close-only account (the path that reads
// the account's position and its open orders), and an opening buy weighed by the exposure and
// by the buying-power test (which keep the account's per-symbol records between orders, so each
// order brings only the symbols that changed up to date; a cycle of the position totals makes
// them start over), a change of an open order weighed by the exposure test, and an opening buy
// after a fill moved one position; each at 100
// positions and 100 open orders, and 2,000 positions and 10,000 open orders. Then the send's
// request-time map over a day of changes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/checks/OrderChecker.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/PositionItem.h"
#include "utility/MsgEnums.h"

namespace {

// Every right, no questions: the pass runs without dialogs or waits.
class BenchOrderHost : public COrderServiceHost {
 public:
  BenchOrderHost() {
    station.Features = station.Features2 = station.Features3 = station.Features4 = 0xffffffffu;
    station.Features2 &= ~0x2000u;
  }
  CString MakeTempId() override { return ids.Make("bench", GetClock().Now()); }
  const CStationCfg* GetStation() const override { return &station; }
  bool IsOptionsOeAllowed() const override { return true; }
  bool IsDomeAllowed() const override { return true; }
  bool AskYesNo(CMsgSubscriber*, CBaseFrame*, const CString&, const CString&) override {
    return true;
  }
  void SendOrder(COrderMsg&, CBaseFrame*, CQuoteInfo*) override {}
  int PercentOfQuantity(int quantity, double) const override { return quantity; }
  double ParsePriceText(const CString&, const CQuoteInfo*) const override { return 0; }
  CString OrderMsgPriceText(const COrderMsg&) const override { return CString(); }

  CStationCfg station;
  CTempIdMaker ids;
};

// The server connection of the pass: up, and writing nowhere, so that nothing piles up.
class BenchCacheHost : public TestCacheHost {
 public:
  bool SendToServer(CBaseMsg&) override { return true; }
};

CString SymbolName(int i) {
  CString sym;
  sym.Format("S%05d", i);
  return sym;
}

struct Account {
  // `mode` 0: a closing-only account's sale (the position and open-order path); 1: an opening
  // buy weighed by the margin exposure test; 2: by the buying-power test; 3: a change of an
  // open buy weighed by the exposure test; 4: an opening buy weighed by the exposure test after
  // a fill moved one of the account's positions.
  Account(int positions, int openOrders, int mode = 0) {
    cache.SetHost(&host);
    CAcctRplyMsg accounts;
    auto item = std::make_unique<CAcctItem>();
    item->Acct = "A1";
    item->AcctStatus = mode == 0 ? 2 : 0;  // closing only: the pass weighs the position
    item->Flags = 0x8;                     // open orders count in the position
    if (mode == 1 || mode == 3 || mode == 4) item->Flags |= 0x4000;  // the exposure test
    if (mode == 2) item->Flags |= 0x40000000;
    item->NetLiq = 1e12;
    item->DayBuyPower = item->NightBuyPower = 1e12;
    accounts.Accts.push_back(std::make_unique<CAcctItem>(*item));
    cache.GetAccounts()["A1"] = std::move(item);
    CString last;
    cache.Positions().ApplyAccountReply(accounts, last);
    for (int i = 0; i < positions; ++i) {
      CPositionItem position;
      position.Acct = "A1";
      position.Sym = SymbolName(i);
      position.OpeningPosition = 1000;
      cache.Positions().UpdatePosition(std::make_unique<CPositionItemEx>(&position), nullptr,
                                       nullptr);
    }
    for (int i = 0; i < openOrders; ++i) {
      COrderStore::Slot slot = COrderStore::NewSlot();
      COrderUpdateItem* order = slot.order.get();
      order->RecordId = i + 1;
      order->Sym = SymbolName(i % positions);
      order->Side = i % 2 ? 'B' : 'S';
      order->Acct = "A1";
      order->Instrument = 'E';
      order->Qty = order->LvsQty = 100;
      order->PriceType = static_cast<int>(PriceTypes::Lmt);
      order->LmtPrice = 10;
      cache.GetOrderStore('E')->File(std::move(slot));
    }
  }

  ScopedWorkDir dir;
  BenchCacheHost host;
  CBaseCache cache;
  BenchOrderHost orderHost;
  COrderChecker checker{cache, orderHost};
};

void CheckAndSendEquityOrder(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(2));
  Account account(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), mode);
  COrderMsg model;
  model.AddReason(MsgReasons::Create);
  model.Acct = "A1";
  model.Sym = SymbolName(7);
  model.Side = mode == 0 ? 'S' : 'B';
  model.Qty = 300;
  model.LmtPrice = 10;
  model.PriceType = static_cast<int>(PriceTypes::Lmt);
  model.Tif = 'D';
  model.Dest = "ARCA";
  // One temporary id throughout: the pending record is filed again in its slot, so the store
  // keeps its size.
  model.TempId = "B-1";
  if (mode == 3) {
    // The open buy of record 8 (S00007) grows to 300.
    model = COrderMsg();
    model.AddReason(MsgReasons::Replace);
    model.RecordId = 8;
    model.Acct = "A1";
    model.Sym = SymbolName(7);
    model.Instrument = 'E';
    model.Side = 'B';
    model.Qty = model.LvsQty = 300;
    model.TempId = "T-8";
    model.LmtPrice = 10;
    model.PriceType = static_cast<int>(PriceTypes::Lmt);
    model.Tif = 'D';
    model.Dest = "ARCA";
  }
  COrderMsg order;
  const int positions = static_cast<int>(state.range(0));
  int filled = 0;
  for (auto _ : state) {
    // A record may change once a second: each change here is the first.
    if (mode == 3) account.cache.GetSendTimes().clear();
    if (mode == 4) {
      // As the position's recalculation leaves it after a fill of 100 at 10.
      CPositionItemEx* held =
          account.cache.Positions().FindPositionItem(SymbolName(filled++ % positions), "A1", 'E');
      held->Position += 100;
      held->MarketValue += 1000;
    }
    order = model;
    const CString id = account.checker.CheckAndSend(&order, nullptr, nullptr, true, nullptr);
    if (id.IsEmpty()) state.SkipWithError("refused");
  }
}
BENCHMARK(CheckAndSendEquityOrder)
    ->ArgNames({"positions", "orders", "mode"})
    ->Args({100, 100, 0})
    ->Args({2000, 10000, 0})
    ->Args({100, 100, 1})
    ->Args({2000, 10000, 1})
    ->Args({100, 100, 2})
    ->Args({2000, 10000, 2})
    ->Args({100, 100, 3})
    ->Args({2000, 10000, 3})
    ->Args({100, 100, 4})
    ->Args({2000, 10000, 4})
    ->Unit(benchmark::kMicrosecond);

// A day of changes to ever new orders, 20 a second: the map keeps only the last seconds.
void RequestTimeMapOverADay(benchmark::State& state) {
  ManualClock clock;
  SetClock(&clock);
  {
    ScopedWorkDir dir;
    TestCacheHost host;
    CBaseCache cache;
    cache.SetHost(&host);
    BenchOrderHost orderHost;
    COrderChecker checker(cache, orderHost);
    int recordId = 0;
    std::size_t largest = 0;
    for (auto _ : state) {
      if (++recordId % 20 == 0) clock.AdvanceMs(1000);
      benchmark::DoNotOptimize(checker.CanRequestNow(recordId, CString()));
      largest = std::max(largest, cache.GetSendTimes().size());
    }
    state.counters["largest_map"] = static_cast<double>(largest);
  }
  SetClock(nullptr);
}
BENCHMARK(RequestTimeMapOverADay)->Iterations(20 * 86400)->Unit(benchmark::kNanosecond);

}  // namespace
