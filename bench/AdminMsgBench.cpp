// The administrative messages that move the most data: a 250-account page of the login's account
// load, decoded from its compressed frame and encoded; a page of 50 full station records as the
// trader list receives it; and a 1000-entry trade-point table with its binary items. The
// "allocs" counter is heap allocations per iteration, counted by the replaced global operator
// new.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/EpMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/base/Numbers.h"

namespace {

// An account as the server keeps a typical day-trading account.
std::unique_ptr<CAcctItem> Account(int n) {
  auto a = std::make_unique<CAcctItem>();
  // Only Acct, BoAcct and NetLiq vary with n; n = 7 gives ACCT00007 and BO00007. Everything else
  // repeats across the page.
  a->Acct = FormatC("ACCT%05d", n);
  a->Description = "Day trading account";
  a->GroupId = "GRP1";
  a->BoAcct = FormatC("BO%05d", n);
  a->AcctType = 'M';
  a->ShortSaleEnforcement = 1;
  a->CommName = "STD";
  a->Rate = 0.005;
  a->Unit = 'S';
  a->Min = 1;
  a->NetLiq = 250000.5 + n;
  a->Equity = 248000.25;
  a->Flags = 0x41;
  a->MaxLoss = 5000;
  a->DayBuyPower = 1000000;
  a->NightBuyPower = 500000;
  a->UpdateTime = "20240119093015";
  return a;
}

std::unique_ptr<CStationItem> Station(int n) {
  auto s = std::make_unique<CStationItem>();
  s->Station = FormatC("TRD%03d", n);
  s->Description = "Equity trader";
  s->StationType = 'T';
  s->ShareLimit = 100000;
  s->DollarLimit = 5000000;
  s->Features = 0x7FFF;
  s->Features2 = 0x3FF;
  s->QuoteEntitlement0 = -1;
  s->Firm = "FIRM1";
  s->Name = "A. Trader";
  s->Email = "trader@example.com";
  // Each destination is a heap object of its own, so a page of 50 stations carries 200 routing
  // items that the decoder has to rebuild.
  for (const char* dest : {"ARCA", "NSDQ", "EDGX", "BATS"}) {
    s->RoutingItems.push_back(std::make_unique<CRoutingItem>(dest));
  }
  return s;
}

CString AccountPageFrame() {
  CAcctRplyMsg page;
  page.Compressed = true;
  page.Station = "TRD001";
  // The count is set apart from the loop that adds the accounts, so a new page size has to be
  // changed in both places.
  page.RecordCnt = 250;
  for (int i = 0; i < 250; ++i) page.Accts.push_back(Account(i));
  CString frame;
  page.OrvEncode(frame);
  return frame;
}

void BM_AccountPageDecode(benchmark::State& state) {
  CString frame = AccountPageFrame();
  // The counter notes the allocation total when it is built and reports the difference, divided by
  // the iterations, when it is destroyed. It comes after the frame is made so that encoding is not
  // charged to decoding.
  AllocationCounter allocs(state);
  for (auto _ : state) {
    // Both stages are timed: reading the frame into a generic message, then decoding the typed
    // message built from it. The generic one is declared first so that it outlives the message
    // that was given its address.
    CBaseMsg generic;
    generic.OrvReadFrame(frame.GetString(), frame.GetLength());
    CAcctRplyMsg page(&generic);
    benchmark::DoNotOptimize(page.OrvDecode());
  }
  // The length is that of the compressed frame, so the reported rate is in compressed bytes, not
  // in decoded data.
  state.SetBytesProcessed(state.iterations() * frame.GetLength());
}
BENCHMARK(BM_AccountPageDecode);

void BM_AccountPageEncode(benchmark::State& state) {
  CAcctRplyMsg page;
  page.RecordCnt = 250;
  for (int i = 0; i < 250; ++i) page.Accts.push_back(Account(i));
  AllocationCounter allocs(state);
  for (auto _ : state) {
    // Set again on each pass, so every encode starts with compression on, whatever the previous
    // one left in the message.
    page.Compressed = true;
    // A new string each time makes the growth of the output buffer part of both the time and the
    // allocation count.
    CString frame;
    benchmark::DoNotOptimize(page.OrvEncode(frame));
  }
}
BENCHMARK(BM_AccountPageEncode);

void BM_StationPageDecode(benchmark::State& state) {
  CStationListRplyMsg page;
  page.Compressed = true;
  page.MsgVersion = 502;
  page.RecordCnt = 50;
  for (int i = 0; i < 50; ++i) page.AddStationItem(Station(i));
  CString frame;
  page.OrvEncode(frame);
  // Building and encoding the 50 stations is finished here, so only the decoding is counted.
  AllocationCounter allocs(state);
  for (auto _ : state) {
    CBaseMsg generic;
    generic.OrvReadFrame(frame.GetString(), frame.GetLength());
    CStationListRplyMsg back(&generic);
    benchmark::DoNotOptimize(back.OrvDecode());
  }
}
BENCHMARK(BM_StationPageDecode);

void BM_TradePointTableDecode(benchmark::State& state) {
  CEpListRplyMsg table;
  // Without compression the figure shows the cost of decoding the items alone.
  table.Compressed = false;
  for (int i = 0; i < 1000; ++i) {
    auto item = std::make_unique<CEpItem>();
    item->Sym = FormatC("SYM%d", i);
    // Prices run from 10 to 259.75 in steps of 0.25, and the record ids below from 1 to 1000, so
    // no item has id 0.
    item->Price = 10 + i * 0.25;
    item->Label = "Support";
    item->Class1 = "Technology";
    item->RecordId = i + 1;
    table.AddItem(std::move(item));
  }
  CString frame;
  table.OrvEncode(frame);
  AllocationCounter allocs(state);
  for (auto _ : state) {
    CBaseMsg generic;
    generic.OrvReadFrame(frame.GetString(), frame.GetLength());
    CEpListRplyMsg back(&generic);
    benchmark::DoNotOptimize(back.OrvDecode());
  }
}
BENCHMARK(BM_TradePointTableDecode);

}  // namespace
