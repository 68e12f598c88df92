// The market-data paths that carry the most traffic: book updates in both forms, and a quote
// reply of 500 records, encoded (each record's display code adjusted to its prices) and
// decoded, plain and compressed. The "allocs" counter is heap allocations per iteration,
// counted by the replaced global operator new.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"

namespace {

// A station runs for hours and keeps its heap. Without this, glibc hands a decoded reply's
// memory back to the system after every iteration, and the figures measure page faults.
const bool kHeapKept = [] {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  return true;
}();

// A participant changing its bid, as a venue's feed sends it all day.
void FillBookUpdate(CBookUpdateMsg& m) {
  m.Action = 'C';
  m.Side = 'B';
  m.Symbol = "MSFT";
  m.MarketMaker = "ARCA";
  m.EntryNumber = 1;
  m.Size = 300;
  m.Price = 412.36;
  m.Time = "153012";
}

// A generic message holding `frame`, as a connection hands it over.
std::unique_ptr<CBaseMsg> Read(const char* frame, int length) {
  auto generic = std::make_unique<CBaseMsg>();
  if (!generic->OrvReadFrame(frame, length)) return nullptr;
  return generic;
}

void BookUpdateEncodeText(benchmark::State& state) {
  CBookUpdateMsg m;
  FillBookUpdate(m);
  CString out;
  for (auto _ : state) {
    m.Object.Empty();
    m.OrvEncode(out);
    benchmark::DoNotOptimize(out.GetString());
  }
  state.counters["bytes"] = out.GetLength();
}
BENCHMARK(BookUpdateEncodeText);

void BookUpdateDecodeText(benchmark::State& state) {
  CBookUpdateMsg m;
  FillBookUpdate(m);
  CString out;
  m.OrvEncode(out);
  auto generic = Read(out.GetString(), out.GetLength());
  CBookUpdateMsg received(generic.get());
  AllocationCounter allocations(state);
  for (auto _ : state) {
    bool ok = received.OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BookUpdateDecodeText);

void BookUpdateEncode2(benchmark::State& state) {
  CBookUpdateMsg m;
  FillBookUpdate(m);
  BYTE buffer[kMaxFrame2Len];
  int n = 0;
  for (auto _ : state) {
    m.Object.Empty();
    n = m.OrvEncode2(buffer, sizeof buffer);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["bytes"] = n;
}
BENCHMARK(BookUpdateEncode2);

void BookUpdateDecode2(benchmark::State& state) {
  CBookUpdateMsg m;
  FillBookUpdate(m);
  BYTE buffer[kMaxFrame2Len];
  int n = m.OrvEncode2(buffer, sizeof buffer);
  auto generic = Read(reinterpret_cast<const char*>(buffer), n);
  CBookUpdateMsg received(generic.get());
  AllocationCounter allocations(state);
  for (auto _ : state) {
    received.Symbol.Empty();  // so that the names come from the object name each time
    bool ok = received.OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BookUpdateDecode2);

// 500 level-1 records with last, bid, ask, range, close, volume and fundamentals; every tenth
// price is large enough that its record's display code must come down.
std::unique_ptr<CQuoteRplyMsg> QuoteReply(bool compressed) {
  auto reply = std::make_unique<CQuoteRplyMsg>();
  reply->Compressed = compressed;
  reply->SnapQuote = true;
  for (int i = 0; i < 500; ++i) {
    auto q = std::make_unique<CQuoteItem>();
    double base = i % 10 == 0 ? 250000.0 + i : 20.0 + i * 0.37;
    q->Sym = "SYM" + std::to_string(i);
    q->MarketLetter = 'Q';
    q->LastMarket = 'N';
    q->LastPrice = base;
    q->LastSize = 100 + i;
    q->LastTime = "153012";
    q->BidMarket = 'P';
    q->BidPrice = base - 0.01;
    q->BidSize = 300;
    q->AskMarket = 'Z';
    q->AskPrice = base + 0.01;
    q->AskSize = 500;
    q->HighPrice = base + 1;
    q->LowPrice = base - 1;
    q->OpenPrice = base - 0.5;
    q->ClosePrice = base - 0.25;
    q->Volume = 1000000 + i;
    q->TextS1 = "NASDAQ GS";
    q->SetText(CQuoteItem::TextField::DateT1, "20240517");
    q->Presence[0] = 0x7F;
    reply->AddQuoteItem(std::move(q));
  }
  return reply;
}

void QuoteReplyEncode(benchmark::State& state) {
  auto reply = QuoteReply(state.range(0) != 0);
  CString out;
  for (auto _ : state) {
    for (const auto& q : reply->GetQuoteItems()) q->PriceDisplay = 14;
    reply->OrvEncode(out);
    benchmark::DoNotOptimize(out.GetString());
  }
  state.counters["bytes"] = out.GetLength();
  state.SetItemsProcessed(state.iterations() * reply->GetQuoteItemCount());
}
BENCHMARK(QuoteReplyEncode)->Arg(0)->Arg(1)->ArgName("compressed");

void QuoteReplyDecode(benchmark::State& state) {
  auto reply = QuoteReply(state.range(0) != 0);
  CString out;
  reply->OrvEncode(out);
  auto generic = Read(out.GetString(), out.GetLength());
  int items = 0;
  for (auto _ : state) {
    CBaseMsg copy(*generic);
    copy.ParsePos = generic->ParsePos;
    CQuoteRplyMsg received(&copy);
    received.OrvDecode();
    items = received.GetQuoteItemCount();
    benchmark::DoNotOptimize(items);
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(QuoteReplyDecode)->Arg(0)->Arg(1)->ArgName("compressed");

}  // namespace
