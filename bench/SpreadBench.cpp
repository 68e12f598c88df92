// Option spreads in the options chain's spread pane on a headless screen: the repaint of 100
// spreads of four legs whose legs were quoted since the last tick (their prices and leg quotes
// written, their rows redrawn), and loading a list of 5,000 spreads of one leg each from the
// window's settings text (10,001 grid rows, redraw suspended). For reference, reading the same
// list without the pane.
//
// What they should stay under: 200 us for the 100 spreads, 500 ms for the 5,000.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "guilib/GridCtrl.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chain/SpreadModel.h"
#include "manager/market/chain/SpreadPane.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kOptions = 8;

// A chain window whose cache holds eight calls of XYZ.
struct SpreadScene {
  SpreadScene() {
    global.SetKindTemplate(COptionsChainFrame::kKind, &docTemplate);
    // The station may show options.
    global.StationCfg.Features |= 1u << 20;
    CQuoteRplyMsg reply;
    reply.Level = 1;
    for (int i = 0; i < kOptions; ++i) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym.Format("XYZ 240119C%08d", 50000 + 5000 * i);
      item->MarketLetter = 'O';
      item->Instrument = 'O';
      item->Underlying = "XYZ";
      item->PutCall = 'C';
      item->SetStrikePrice(50 + 5 * i);
      item->ExpirationDate = CCompactText(CString("20240119"));
      item->BidPrice = 10 - i;
      item->AskPrice = 10.2 - i;
      item->NumberI10 = 100;
      item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
      reply.AddQuoteItem(std::move(item));
    }
    global.Cache.LoadQuoteList(&reply, nullptr);
    frame = dynamic_cast<COptionsChainFrame*>(global.OpenOptionsChainWindow());
    pane = frame ? frame->GetSpreadView() : nullptr;
    for (int i = 0; i < kOptions; ++i) {
      CString key;
      key.Format("XYZ 240119C%08d.O", 50000 + 5000 * i);
      records.push_back(global.Cache.FindQuoteInfo(key));
    }
  }
  ~SpreadScene() {
    if (frame) frame->DestroyWindow();
  }
  // Empty when the window and its options are there, else what is missing.
  std::string Missing() const {
    if (!frame) return "no chain window";
    if (!pane) return "no spread pane";
    for (const CQuoteInfo* record : records) {
      if (!record) return "an option's quote record";
    }
    return {};
  }
  SSpread Condor(int n) const {
    SSpread s;
    s.type = spread_type::kCondorBuy;
    s.side = 'B';
    s.name.Format("CONDOR %d", n);
    s.underlying = "XYZ";
    s.account = "ACC1";
    s.destination = "OPTX";
    s.tif = "DAY";
    s.price = "(Ask)";
    const char sides[] = {'B', 'S', 'S', 'B'};
    for (int leg = 0; leg < 4; ++leg) {
      SSpreadLeg l;
      l.side = sides[leg];
      l.symbol = records[static_cast<std::size_t>((n + leg) % kOptions)]->Sym + ".O";
      s.legs.push_back(l);
    }
    return s;
  }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate{COptionsChainFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                                RUNTIME_CLASS(COptionsChainFrame),
                                RUNTIME_CLASS(COptionsChainView)};
  COptionsChainFrame* frame = nullptr;
  COcSpreadView* pane = nullptr;
  std::vector<CQuoteInfo*> records;
};

void BM_RefreshDirtySpreads100(benchmark::State& state) {
  SpreadScene scene;
  if (const std::string missing = scene.Missing(); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  for (int n = 0; n < 100; ++n) scene.pane->AddSpread(scene.Condor(n));
  scene.screen.Paint();
  std::vector<CQuoteMsg> quotes(kOptions);
  for (int i = 0; i < kOptions; ++i) {
    quotes[static_cast<std::size_t>(i)].Sym = scene.records[static_cast<std::size_t>(i)]->Sym;
    quotes[static_cast<std::size_t>(i)].MarketLetter = 'O';
    quotes[static_cast<std::size_t>(i)].MarketCode = 127;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Every leg quoted since the last tick: all 100 spreads are dirty.
    for (const CQuoteMsg& q : quotes) scene.pane->OnQuoteUpdate(q);
    state.ResumeTiming();
    scene.pane->RefreshDirtySpreads();
  }
  state.counters["spreads"] = 100;
}
BENCHMARK(BM_RefreshDirtySpreads100)->Unit(benchmark::kMicrosecond);

// 5,000 spreads of one leg each: a spread row and a leg row apiece.
CString ListOf5000(const SpreadScene& scene) {
  std::vector<SSpread> spreads;
  for (int n = 0; n < kMaxSpreads; ++n) {
    SSpread s = scene.Condor(n);
    s.legs.resize(1);
    spreads.push_back(s);
  }
  return FormatSpreadListText(spreads, ',');
}

void BM_LoadSpreadList5000(benchmark::State& state) {
  SpreadScene scene;
  if (const std::string missing = scene.Missing(); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const CString text = ListOf5000(scene);
  for (auto _ : state) scene.pane->LoadSpreadListText(text);
  state.counters["rows"] = scene.pane->GetSpreadGrid()->GetRowCount();
}
BENCHMARK(BM_LoadSpreadList5000)->Unit(benchmark::kMillisecond);

void compare_ReadSpreadList5000(benchmark::State& state) {
  SpreadScene scene;
  if (const std::string missing = scene.Missing(); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const CString text = ListOf5000(scene);
  for (auto _ : state) benchmark::DoNotOptimize(ParseSpreadListText(text, ',').spreads.data());
}
BENCHMARK(compare_ReadSpreadList5000)->Unit(benchmark::kMillisecond);

}  // namespace
