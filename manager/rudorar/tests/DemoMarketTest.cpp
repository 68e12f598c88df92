// The market windows of the demo station against the demo quote server, opened from the main
// window's menu and read as a trader reads them beside the quotes: the chart's bars are the
// market the quotes give at every interval, the top-ten lists rank their market's symbols, and
// the scanner, the fundamentals and the market status say what the quotes and the day say.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "manager/market/chart/ChartDates.h"
#include "manager/market/chart/ChartDialogs.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/market/fundamental/FunDataCells.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/market/mktstatus/MdxRows.h"
#include "manager/market/mktstatus/MdxWindow.h"
#include "manager/market/scanner/ScannerRows.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "manager/market/topten/TopTenList.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Time.h"
#include "tools/QuoteServer.h"

namespace {

namespace si = screen_input;

constexpr UINT kMenuChart = 33391;
constexpr UINT kMenuTopTen = 32874;
constexpr UINT kMenuScanner = 33475;
constexpr UINT kMenuFundamentals = 32864;
constexpr UINT kMenuMarketStatus = 32847;
// The interval box's rows.
constexpr int kOneMinuteRow = 0;
constexpr int kFiveMinutesRow = 4;
constexpr int kDailyRow = 12;

// A Tuesday of trading, a quarter past eleven.
OrvTime Morning() { return MakeLocalTime(2026, 1, 6, 11, 15, 0); }

long long Cents(double price) { return std::llround(price * 100); }

struct SBarSeen {
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
};

class DemoMarket : public WithTraderHands<DemoStation> {
 protected:
  // Logged in on a trading morning, the program's idle updates running as they run in the
  // program, where network traffic starts none.
  bool LogIn() {
    m_clock.SetNow(Morning());
    m_main = LogInAsDemo();
    if (!m_main) return false;
    m_app->m_pMainWnd = m_main;
    return true;
  }

  // The window opened from the main window's menu, in `place`.
  template <class Frame>
  Frame* OpenAt(UINT command, const CRect& place) {
    Frame* frame = OpenFromMenu<Frame>(command, place.TopLeft());
    if (frame) frame->MoveWindow(place);
    return frame;
  }

  // The chart's bars by their time.
  static std::map<OrvTime, SBarSeen> BarsOf(CChartControl& chart, const CString& sym) {
    std::map<OrvTime, SBarSeen> bars;
    for (int r = 1; r <= chart.RecordCount(); ++r) {
      bars[ChartDateToLocalTime(chart.GetDate(sym + ".close", r))] = {
          chart.GetValue(sym + ".open", r), chart.GetValue(sym + ".high", r),
          chart.GetValue(sym + ".low", r), chart.GetValue(sym + ".close", r)};
    }
    return bars;
  }
  // The interval box's row `row` taken with the arrow keys from `from`, and the chart's new bars
  // waited for.
  bool ChooseInterval(CChartFrame& frame, int from, int row) {
    CComboBox& box = frame.GetBar()->Intervals();
    const std::size_t asked = m_quoteServer->GetChartRequests().size();
    if (!Click(box.GetSafeHwnd())) return false;
    for (int i = from; i != row; i += row > from ? 1 : -1) {
      Press(box.GetSafeHwnd(), row > from ? Qt::Key_Down : Qt::Key_Up);
    }
    Press(box.GetSafeHwnd(), Qt::Key_Return);
    return WaitFor([&] {
      return m_quoteServer->GetChartRequests().size() > asked && frame.GetView()->IsDataLoaded() &&
             frame.GetView()->Chart().RecordCount() > 0;
    });
  }

  // The fundamentals window loaded with `sym` as typed into its box.
  bool LoadFundamentals(CFunDataFrame& frame, const char* sym) {
    const HWND box = frame.GetSymbolBar()->SymbolBox().GetEdit().GetSafeHwnd();
    Press(box, Qt::Key_Backspace);
    if (!TypeInto(box, sym)) return false;
    Press(box, Qt::Key_Return);
    return WaitFor([&] {
      return frame.GetView()->CompanyName() == CQuoteServer::CompanyOf(sym) &&
             !frame.GetView()->Cells().Text(CFunDataCells::kLast).IsEmpty();
    });
  }
  CString Price(double price) const { return m_global->FormatPrice(price); }
};

TEST_F(DemoMarket, TheChartsBarsAreTheQuotesMarketAtEveryInterval) {
  ASSERT_TRUE(LogIn());
  // A chart opened without a symbol asks for one.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_TRUE(si::TypeInto(*m_presenter,
                             ::GetDlgItem(dialog->GetSafeHwnd(), CEditChartDlg::kSymbol), "IBM"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(dialog->GetSafeHwnd(), IDOK)));
  });
  auto* frame = OpenAt<CChartFrame>(kMenuChart, CRect(20, 60, 920, 660));
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  ASSERT_TRUE(WaitFor([&] { return view.IsDataLoaded() && chart.RecordCount() > 0; }));
  si::Settle(*m_presenter);
  EXPECT_TRUE(frame->GetBar()->Intervals().IsWindowEnabled()) << "the bars came: a choice";
  const CQuoteInfo* ibm = m_global->Cache.FindQuoteInfo("IBM");
  ASSERT_NE(ibm, nullptr);

  // Today's one-minute bars: from the day's open to its last price, within its high and low,
  // which they reach; yesterday's last bar closed at the previous close.
  const OrvTime today = MakeLocalTime(2026, 1, 6);
  std::map<OrvTime, SBarSeen> minutes = BarsOf(chart, "IBM");
  const auto first = minutes.lower_bound(today);
  ASSERT_NE(first, minutes.end());
  ASSERT_NE(first, minutes.begin());
  EXPECT_EQ(first->first, MakeLocalTime(2026, 1, 6, 9, 30));
  EXPECT_EQ(minutes.rbegin()->first, Morning());
  EXPECT_DOUBLE_EQ(first->second.open, ibm->OpenPrice);
  EXPECT_DOUBLE_EQ(std::prev(first)->second.close, ibm->ClosePrice);
  EXPECT_DOUBLE_EQ(minutes.rbegin()->second.close, ibm->LastPrice);
  double high = 0;
  double low = 1e9;
  for (auto bar = first; bar != minutes.end(); ++bar) {
    high = std::max(high, bar->second.high);
    low = std::min(low, bar->second.low);
  }
  EXPECT_DOUBLE_EQ(high, ibm->HighPrice);
  EXPECT_DOUBLE_EQ(low, ibm->LowPrice);
  Shoot(*frame, "chart-minutes");

  // Trades move the newest bar with the quote.
  Advance(30000);
  for (int i = 0; i < 3; ++i) m_quoteServer->PushQuote("IBM");
  const CQuoteMsg traded = CQuoteServer::MakeQuote("IBM", 3);
  ASSERT_TRUE(WaitFor([&] {
    return ibm->Volume == traded.Volume &&
           chart.GetValue("IBM.close", chart.RecordCount()) == ibm->LastPrice;
  }));
  EXPECT_DOUBLE_EQ(ibm->LastPrice, traded.LastPrice);
  minutes = BarsOf(chart, "IBM");

  // Five-minute bars are the one-minute bars taken five at a time.
  ASSERT_TRUE(ChooseInterval(*frame, kOneMinuteRow, kFiveMinutesRow));
  EXPECT_EQ(m_quoteServer->GetChartRequests().back().interval, 5);
  si::Settle(*m_presenter);
  EXPECT_TRUE(frame->GetBar()->Intervals().IsWindowEnabled());
  int compared = 0;
  for (const auto& [start, bar] : BarsOf(chart, "IBM")) {
    if (start < minutes.begin()->first) continue;
    SBarSeen joined;
    bool any = false;
    for (auto m = minutes.lower_bound(start); m != minutes.end() && m->first < start + 300; ++m) {
      joined.high = any ? std::max(joined.high, m->second.high) : m->second.high;
      joined.low = any ? std::min(joined.low, m->second.low) : m->second.low;
      if (!any) joined.open = m->second.open;
      joined.close = m->second.close;
      any = true;
    }
    ASSERT_TRUE(any) << FormatLocalTime(start, "%H:%M");
    SCOPED_TRACE(FormatLocalTime(start, "%Y-%m-%d %H:%M"));
    EXPECT_DOUBLE_EQ(bar.open, joined.open);
    EXPECT_DOUBLE_EQ(bar.high, joined.high);
    EXPECT_DOUBLE_EQ(bar.low, joined.low);
    EXPECT_DOUBLE_EQ(bar.close, joined.close);
    ++compared;
  }
  EXPECT_GT(compared, 70);
  Shoot(*frame, "chart-five-minutes");

  // The daily bars: today's is the quotes' day, yesterday's closed at the previous close.
  ASSERT_TRUE(ChooseInterval(*frame, kFiveMinutesRow, kDailyRow));
  const std::map<OrvTime, SBarSeen> days = BarsOf(chart, "IBM");
  ASSERT_GE(days.size(), 2u);
  const auto newest = days.rbegin();
  EXPECT_EQ(newest->first, today);
  EXPECT_DOUBLE_EQ(newest->second.open, ibm->OpenPrice);
  EXPECT_DOUBLE_EQ(newest->second.high, ibm->HighPrice);
  EXPECT_DOUBLE_EQ(newest->second.low, ibm->LowPrice);
  EXPECT_DOUBLE_EQ(newest->second.close, ibm->LastPrice);
  EXPECT_DOUBLE_EQ(std::next(newest)->second.close, ibm->ClosePrice);
  // The 52 weeks the fundamentals give are the daily bars' range.
  double yearHigh = 0;
  double yearLow = 1e9;
  for (auto day = days.lower_bound(today - 364 * 86400); day != days.end(); ++day) {
    yearHigh = std::max(yearHigh, day->second.high);
    yearLow = std::min(yearLow, day->second.low);
  }
  EXPECT_DOUBLE_EQ(yearHigh, ibm->High52Week);
  EXPECT_DOUBLE_EQ(yearLow, ibm->Low52Week);
  Shoot(*frame, "chart-daily");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DemoMarket, TopTenListsRankTheSymbolsOfTheirMarket) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenAt<CTopTenFrame>(kMenuTopTen, CRect(20, 60, 820, 460));
  ASSERT_NE(frame, nullptr);
  CTopTenView& view = *frame->GetView();
  const auto shown = [&] {
    std::vector<const CQuoteInfo*> records;
    for (int i = 0; i < CTopTenRows::kRows && !view.CellText(i, 0).IsEmpty(); ++i) {
      records.push_back(m_global->Cache.FindQuoteInfo(view.CellText(i, 0)));
    }
    return records;
  };
  const auto filled = [&] {
    const std::vector<const CQuoteInfo*> records = shown();
    return !records.empty() && !view.CellText(0, 1).IsEmpty() &&
           std::none_of(records.begin(), records.end(), [](auto* r) { return r == nullptr; });
  };
  // The most active of each market, listed there, busiest first.
  const struct {
    int market;
    const char* exchange;
  } markets[] = {{0, "AMEX"}, {5, "NASDAQ"}};
  for (const auto& m : markets) {
    SCOPED_TRACE(m.exchange);
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                      TopTenListCommand(0, m.market)));
    ASSERT_TRUE(WaitFor(
        [&] { return frame->GetListCode() == BuildTopTenChoice(0, m.market).code && filled(); }));
    const std::vector<const CQuoteInfo*> records = shown();
    EXPECT_GE(records.size(), 3u);
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(CCodeTexts::GetMarketText(records[i], false), m.exchange) << records[i]->Sym.Str();
      if (i > 0) {
        EXPECT_GE(records[i - 1]->Volume, records[i]->Volume);
      }
    }
  }
  Shoot(*frame, "topten-nasdaq-active");

  // The list follows the market: the last of them trades most and comes first.
  const CString last = view.CellText(static_cast<int>(shown().size()) - 1, 0);
  for (int i = 0; i < 3; ++i) m_quoteServer->PushQuote(last);
  Advance(CQuoteServer::kDemoMarketStepMs);
  ASSERT_TRUE(WaitFor([&] { return view.CellText(0, 0) == last && filled(); }));

  // Nasdaq's gainers: up on the day, most first.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    TopTenListCommand(1, 5)));
  ASSERT_TRUE(WaitFor([&] { return frame->GetListCode() == ">NCUNQ" && filled(); }));
  const std::vector<const CQuoteInfo*> gainers = shown();
  for (std::size_t i = 0; i < gainers.size(); ++i) {
    EXPECT_EQ(CCodeTexts::GetMarketText(gainers[i], false), "NASDAQ");
    EXPECT_GT(Cents(gainers[i]->LastPrice - gainers[i]->ClosePrice), 0) << gainers[i]->Sym.Str();
    if (i > 0) {
      EXPECT_GE(Cents(gainers[i - 1]->LastPrice - gainers[i - 1]->ClosePrice),
                Cents(gainers[i]->LastPrice - gainers[i]->ClosePrice));
    }
  }
  Shoot(*frame, "topten-nasdaq-gainers");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DemoMarket, FundamentalsShowTheFiguresOfEachSymbol) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenAt<CFunDataFrame>(kMenuFundamentals, CRect(20, 60, 520, 420));
  ASSERT_NE(frame, nullptr);
  const CFunDataCells& cells = frame->GetView()->Cells();
  const struct {
    const char* sym;
    const char* exchange;
    const char* currency;
    const char* sector;
    const char* dividends;
  } symbols[] = {{"IBM", "NYSE", "USD", "Technology", "Quarterly"},
                 {"TSLA", "NASDAQ", "USD", "Consumer Cyclical", "None"},
                 {"PETR4.BR", "BOVESPA", "BRL", "Energy", "Quarterly"}};
  for (const auto& s : symbols) {
    SCOPED_TRACE(s.sym);
    ASSERT_TRUE(LoadFundamentals(*frame, s.sym));
    const CQuoteInfo* record = m_global->Cache.FindQuoteInfo(s.sym);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(cells.Text(CFunDataCells::kMarket), s.exchange);
    EXPECT_EQ(cells.Text(CFunDataCells::kFirstText), s.currency);
    EXPECT_EQ(cells.Text(CFunDataCells::kSecondText), s.sector);
    EXPECT_EQ(cells.Text(CFunDataCells::kFrequency), s.dividends);
    // Earnings a share at a price-earnings ratio of 12 to 40.
    const double eps = std::atof(cells.Text(CFunDataCells::kThreeDecimals).GetString());
    EXPECT_GE(eps, record->LastPrice / 41);
    EXPECT_LE(eps, record->LastPrice / 11);
    const double yield = std::atof(cells.Text(CFunDataCells::kFourDecimals).GetString());
    const bool pays = CString(s.dividends) != "None";
    EXPECT_EQ(yield > 0, pays);
    EXPECT_EQ(!cells.Text(CFunDataCells::kDate).IsEmpty(), pays);
    // The 52 weeks hold today.
    EXPECT_GE(record->High52Week, record->HighPrice);
    EXPECT_LE(record->Low52Week, record->LowPrice);
    EXPECT_EQ(cells.Text(CFunDataCells::kPriceA), Price(record->High52Week));
    EXPECT_EQ(cells.Text(CFunDataCells::kPriceB), Price(record->Low52Week));
    EXPECT_NE(record->ClosePrice, record->OpenPrice) << "the night moved it";
    Shoot(*frame, std::string("fundamentals-") + s.sym);
  }
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DemoMarket, TheScannersEventsAreTheDaysHighsAndLows) {
  ASSERT_TRUE(LogIn());
  auto* scanner = OpenAt<CScannerFrame>(kMenuScanner, CRect(520, 60, 840, 460));
  ASSERT_NE(scanner, nullptr);
  const CScannerRows& rows = scanner->GetView()->Rows();
  ASSERT_TRUE(WaitFor([&] { return rows.RowOfLine(3) != nullptr; }));
  // Each symbol's rows beside its day as the fundamentals show it.
  auto* fundamentals = OpenFromMenu<CFunDataFrame>(kMenuFundamentals);
  ASSERT_NE(fundamentals, nullptr);
  const CFunDataCells& cells = fundamentals->GetView()->Cells();
  int checked = 0;
  for (int line = 0; const CScannerRow* row = rows.RowOfLine(line); ++line) {
    SCOPED_TRACE(row->event.Symbol.Str() + " " + row->triggerText.Str());
    ASSERT_TRUE(LoadFundamentals(*fundamentals, row->event.Symbol.GetString()));
    const CQuoteInfo* record = m_global->Cache.FindQuoteInfo(row->event.Symbol);
    ASSERT_NE(record, nullptr);
    if (row->trigger == kScannerHigh) {
      EXPECT_EQ(row->valueText, cells.Text(CFunDataCells::kHigh));
    } else if (row->trigger == kScannerLow) {
      EXPECT_EQ(row->valueText, cells.Text(CFunDataCells::kLow));
    } else if (row->trigger == kScanner52High) {
      // A new 52-week high is made today: it is the day's high, and the 52 weeks' high.
      EXPECT_EQ(row->valueText, cells.Text(CFunDataCells::kHigh));
      EXPECT_EQ(row->valueText, cells.Text(CFunDataCells::kPriceA));
    }
    // Made this morning, newest first.
    EXPECT_GE(row->timeText.Str(), "09:30:00");
    EXPECT_LE(row->timeText.Str(), "11:15:00");
    if (line > 0) {
      EXPECT_LE(row->timeText.Str(), rows.RowOfLine(line - 1)->timeText.Str());
    }
    ++checked;
  }
  EXPECT_EQ(checked, 4) << "IBM's high, MSFT's low, AAPL's high and 52-week high";
  Shoot(*scanner, "scanner");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(DemoMarket, MarketStatusListsTheDaysEventsAndThenNewOnes) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenAt<CMdxFrame>(kMenuMarketStatus, CRect(20, 60, 760, 460));
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() > 0; }));
  // The day so far, newest first: two halts and their resumptions, the opening indication.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"BA", "Trading resumed"},
      {"BA", "Trading halt, news pending"},
      {"AMC", "Trading resumed"},
      {"AMC", "Trading halt, volatility pause"},
      {"GME", "Opening indication"}};
  ASSERT_EQ(view.GetItemCount(), static_cast<int>(expected.size()));
  for (int item = 0; item < view.GetItemCount(); ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(view.CellText(item, kMdxSymbolColumn), expected[item].first);
    const CString description = view.CellText(item, kMdxDescriptionColumn);
    EXPECT_EQ(description.Left(CString(expected[item].second).GetLength()), expected[item].second);
    EXPECT_LE(view.CellText(item, kMdxTimeColumn).Str(), "11:15:00");
  }
  // The indication brackets where the stock opened.
  const double open = CQuoteServer::MakeQuote("GME", 0).OpenPrice;
  const CMdx2Item& indication = view.RowAt(view.GetItemCount() - 1)->entry;
  EXPECT_LT(indication.Price1, open);
  EXPECT_GT(indication.Price2, open);
  Shoot(*frame, "market-status");

  // A station entitled to Nasdaq's list sees its halt for news, and the news.
  m_global->StationCfg.QuoteEntitlement0 |= 1u << CMdxFrame::kNasdaqListMarket;
  frame->RefreshView();
  ASSERT_TRUE(
      WaitFor([&] { return view.GetItemCount() == static_cast<int>(expected.size()) + 2; }));
  EXPECT_EQ(view.CellText(0, kMdxDescriptionColumn), "Halt: news released");
  EXPECT_EQ(view.CellText(1, kMdxDescriptionColumn), "Halt: news pending");
  EXPECT_EQ(view.CellText(1, kMdxSymbolColumn), "TSLA");

  // While the market runs, its events come.
  Advance(CQuoteServer::kDemoMarketStepMs * CQuoteServer::kDemoStepsPerStatusEvent);
  ASSERT_TRUE(WaitFor([&] { return frame->IsDirty(); }));
  const CString pushedAt(FormatLocalTime(GetClock().Now(), "%H:%M:%S"));
  // Shown with the next tick.
  Advance(1000);
  ASSERT_EQ(view.GetItemCount(), static_cast<int>(expected.size()) + 3);
  EXPECT_EQ(view.CellText(0, kMdxSymbolColumn), "GM");
  EXPECT_EQ(view.CellText(0, kMdxDescriptionColumn), "Trading halt, volatility pause");
  EXPECT_EQ(view.CellText(0, kMdxTimeColumn), pushedAt);
  Shoot(*frame, "market-status-running");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace
