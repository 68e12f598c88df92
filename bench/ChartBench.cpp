// The chart window's hot paths, each against its goal:
// - a chart reply of 402 bars taken into the chart control (the bars' times made whole and
//   turned into chart dates, five values a bar): under 1 ms;
// - a live trade folded into the newest bar (five values changed in place and the chart's
//   update, two indicators computed again): under 20 us;
// - a full redraw of 400 visible bars with volume and two indicators into the display list:
//   under 5 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/market/chart/ChartControl.h"
#include "manager/market/chart/ChartDates.h"
#include "manager/market/chart/ChartWindow.h"
#include "msglib/marketdata/ChartItem.h"
#include "platform/base/Time.h"
#include "platform/ui/draw/DC.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kReplyBars = 402;

// A reply's bars, newest first: one-minute bars back from 15:59, the first with its date.
std::vector<CChartItem> ReplyBars() {
  std::vector<CChartItem> bars(kReplyBars);
  for (int i = 0; i < kReplyBars; ++i) {
    CChartItem& bar = bars[static_cast<std::size_t>(i)];
    const int minute = 16 * 60 - 1 - i;
    bar.BarTime = FormatC("%02d%02d", minute / 60, minute % 60).c_str();
    if (i == 0) bar.BarTime = "20260106" + bar.BarTime;
    bar.Open = 100 + i % 7;
    bar.High = bar.Open + 0.5;
    bar.Low = bar.Open - 0.5;
    bar.Close = bar.Open + 0.25;
    bar.Volume = 1000 + i;
  }
  return bars;
}

void MakePriceSeries(CChartControl& chart) {
  const int price = chart.AddPanel();
  for (const char* name : {"IBM.open", "IBM.high", "IBM.low", "IBM.close"}) {
    chart.AddSeries(name, CChartControl::kTypeCandles, price);
  }
  chart.AddSeries("IBM.volume", CChartControl::kTypeVolume, chart.AddPanel());
}

// The reply's bars taken in as the view takes them: oldest first, appended.
void TakeReply(CChartControl& chart, std::vector<CChartItem>& bars) {
  CString remembered;
  for (CChartItem& bar : bars) CChartView::FillTimeText(bar.BarTime, remembered);
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    const double date = ChartDateOfText(it->BarTime);
    chart.AddValue("IBM.open", date, it->Open, false);
    chart.AddValue("IBM.high", date, it->High, false);
    chart.AddValue("IBM.low", date, it->Low, false);
    chart.AddValue("IBM.close", date, it->Close, false);
    chart.AddValue("IBM.volume", date, it->Volume, false);
  }
}

void BM_ChartReplyTakenIn(benchmark::State& state) {
  CChartControl chart;
  MakePriceSeries(chart);
  const std::vector<CChartItem> reply = ReplyBars();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CChartItem> bars = reply;
    chart.ClearValues();
    state.ResumeTiming();
    TakeReply(chart, bars);
    benchmark::DoNotOptimize(chart.RecordCount());
  }
}
BENCHMARK(BM_ChartReplyTakenIn)->Unit(benchmark::kMicrosecond);

// A chart of the reply with two indicators.
struct LoadedChart {
  LoadedChart() {
    MakePriceSeries(chart);
    std::vector<CChartItem> bars = ReplyBars();
    TakeReply(chart, bars);
    chart.AddIndicator(0, "SMA", 0, false);
    chart.AddIndicator(10, "RSI", chart.AddPanel(), false);
    chart.SetFirstVisibleRecord(kReplyBars - 399);
    chart.SetLastVisibleRecord(kReplyBars);
    chart.Update();
  }
  CChartControl chart;
};

void BM_LiveTradeMovesTheNewestBar(benchmark::State& state) {
  LoadedChart loaded;
  CChartControl& chart = loaded.chart;
  const double newest = chart.GetDate("IBM.close", chart.RecordCount());
  double price = 100;
  for (auto _ : state) {
    price += 0.01;
    chart.SetValueAtDate("IBM.open", newest, 100);
    chart.SetValueAtDate("IBM.high", newest, price + 0.5);
    chart.SetValueAtDate("IBM.low", newest, 99);
    chart.SetValueAtDate("IBM.close", newest, price);
    chart.SetValueAtDate("IBM.volume", newest, 5000);
    chart.Update();
  }
}
BENCHMARK(BM_LiveTradeMovesTheNewestBar)->Unit(benchmark::kMicrosecond);

void BM_ChartRedrawn(benchmark::State& state) {
  LoadedChart loaded;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 1200, 700);
  dc.SelectObject(&bitmap);
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh picture each round, as a window's paint starts.
    CBitmap fresh;
    fresh.CreateCompatibleBitmap(&dc, 1200, 700);
    dc.SelectObject(&fresh);
    state.ResumeTiming();
    loaded.chart.Draw(dc, CRect(0, 0, 1200, 700));
    benchmark::DoNotOptimize(dc.GetRecord()->Size());
  }
}
BENCHMARK(BM_ChartRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
