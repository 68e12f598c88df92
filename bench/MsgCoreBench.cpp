// The coding paths of the busiest traffic: quotes in both forms, stop-bit integers, and the
// tag=value field reader. The "allocs" counter is heap allocations per iteration, counted by
// the replaced global operator new.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "msglib/core/BinCode.h"
#include "msglib/core/FieldCodec.h"
#include "msglib/core/QuoteMsg.h"

namespace {

// A busy quote: last, bid, ask, sizes, volume, time and ticks.
void FillQuote(CQuoteMsg& q) {
  q.Sym = "MSFT";
  q.MarketLetter = 'Q';
  q.LastMarket = 'N';
  q.LastPrice = 412.37;
  q.LastSize = 200;
  q.LastTick = 'U';
  q.BidMarket = 'P';
  q.BidPrice = 412.36;
  q.BidSize = 300;
  q.AskMarket = 'Z';
  q.AskPrice = 412.38;
  q.AskSize = 500;
  q.Volume = 18234567;
  q.UpdateTime = "153012";
  q.TradeVsQuote = '3';
  q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
}

std::unique_ptr<CQuoteMsg> Received(const char* frame, int length) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame, length)) return nullptr;
  return std::make_unique<CQuoteMsg>(&generic);
}

void QuoteEncodeBitmap(benchmark::State& state) {
  CQuoteMsg q;
  FillQuote(q);
  CString out;
  for (auto _ : state) {
    q.OrvEncode(out);
    benchmark::DoNotOptimize(out.GetString());
  }
  state.counters["bytes"] = out.GetLength();
}
BENCHMARK(QuoteEncodeBitmap);

void QuoteDecodeBitmap(benchmark::State& state) {
  CQuoteMsg q;
  FillQuote(q);
  CString out;
  q.OrvEncode(out);
  auto received = Received(out.GetString(), out.GetLength());
  AllocationCounter allocations(state);
  for (auto _ : state) {
    bool ok = received->OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(QuoteDecodeBitmap);

void QuoteEncode2(benchmark::State& state) {
  CQuoteMsg q;
  FillQuote(q);
  BYTE buffer[kMaxFrame2Len];
  int n = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    n = q.OrvEncode2(buffer, sizeof buffer);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["bytes"] = n;
}
BENCHMARK(QuoteEncode2);

void QuoteDecode2(benchmark::State& state) {
  CQuoteMsg q;
  FillQuote(q);
  BYTE buffer[kMaxFrame2Len];
  int n = q.OrvEncode2(buffer, sizeof buffer);
  auto received = Received(reinterpret_cast<const char*>(buffer), n);
  AllocationCounter allocations(state);
  for (auto _ : state) {
    bool ok = received->OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(QuoteDecode2);

// What a quote stream carries: prices of a few hundred thousand at four decimals, sizes in
// the hundreds, volumes in the millions, small counters and the odd negative change.
std::vector<int> IntegerMix() {
  std::vector<int> values;
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 1000; ++i) {
    switch (i % 5) {
      case 0:
        values.push_back(static_cast<int>(100000 + next() % 5000000));
        break;
      case 1:
        values.push_back(static_cast<int>(100 * (1 + next() % 50)));
        break;
      case 2:
        values.push_back(static_cast<int>(next() % 50000000));
        break;
      case 3:
        values.push_back(static_cast<int>(next() % 60));
        break;
      default:
        values.push_back(-static_cast<int>(next() % 20000));
        break;
    }
  }
  return values;
}

void BinCodeEncodeInts(benchmark::State& state) {
  std::vector<int> values = IntegerMix();
  std::vector<BYTE> buffer(values.size() * 5);
  for (auto _ : state) {
    CBinWriter w(buffer.data(), buffer.size());
    for (int v : values) CBinCode::EncodeInt(w, v);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * values.size()));
}
BENCHMARK(BinCodeEncodeInts);

void BinCodeDecodeInts(benchmark::State& state) {
  std::vector<int> values = IntegerMix();
  std::vector<BYTE> buffer(values.size() * 5);
  CBinWriter w(buffer.data(), buffer.size());
  for (int v : values) CBinCode::EncodeInt(w, v);
  std::size_t size = w.Size();
  for (auto _ : state) {
    CBinReader r(buffer.data(), size);
    int v = 0;
    long long sum = 0;
    while (CBinCode::DecodeInt(r, v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * values.size()));
}
BENCHMARK(BinCodeDecodeInts);

// A 200-byte order body of typical fields.
const std::string kBody200 =
    "54=ACCT0001~55=1234~56=CLORD-20240517-000123~58=B~60=1000~29=MSFT~62=412.37~64=5~66=D~"
    "68=NSDQ~94=customer wants a fill before the close~323=16~34=STATION01~405=trader1~"
    "115=20240517~200=BOACCT012~97=1~";

void FieldParseBody(benchmark::State& state, const std::string& body) {
  int fields = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    CFieldReader reader(body);
    fields = 0;
    while (reader.Next() > 0) {
      benchmark::DoNotOptimize(reader.Value().data());
      ++fields;
    }
  }
  state.counters["fields"] = fields;
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * body.size()));
}

void FieldParse200(benchmark::State& state) { FieldParseBody(state, kBody200); }
BENCHMARK(FieldParse200);

// Values at the default limit of 1024 characters are read in place as well.
void FieldParseLongValues(benchmark::State& state) {
  std::string body;
  for (int i = 0; i < 4; ++i) body += "94=" + std::string(1024, 'x') + "~";
  FieldParseBody(state, body);
}
BENCHMARK(FieldParseLongValues);

// The NUL-terminated reader into a caller's CString, as the record readers of the data files
// use it: the text keeps its capacity, so steady state allocates nothing either.
void FieldParseTextBody(benchmark::State& state, const std::string& body) {
  CString value;
  value.Str().reserve(1024);
  MsgTags tag;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    for (const char* p = body.c_str();;) {
      int n = CBaseMsg::OrvFieldParse(p, tag, value);
      if (n <= 0) break;
      p += n;
    }
    benchmark::DoNotOptimize(value.GetString());
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * body.size()));
}

void FieldParseIntoText(benchmark::State& state) { FieldParseTextBody(state, kBody200); }
BENCHMARK(FieldParseIntoText);

// The same reader over values at the default limit: no dearer per byte than the short ones.
void FieldParseIntoTextLongValues(benchmark::State& state) {
  std::string body;
  for (int i = 0; i < 4; ++i) body += "94=" + std::string(1024, 'x') + "~";
  FieldParseTextBody(state, body);
}
BENCHMARK(FieldParseIntoTextLongValues);

}  // namespace
