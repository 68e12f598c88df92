// The chart window in a logged-in station against the loopback quote server: what it asks for,
// how the bars of the reply land on the chart, older bars for scrolling back and zooming out,
// live trades that move the newest bar, its commands, tabs and settings.

#include <gtest/gtest.h>

#include <fstream>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/market/chart/ChartDates.h"
#include "manager/market/chart/ChartDialogs.h"
#include "manager/market/chart/ChartWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/LocalPath.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Messages.h"
#include "tools/QuoteServer.h"
#include "utility/DateTimeText.h"

namespace {

class ChartWindow : public LoggedInSession {
 protected:
  // A Tuesday morning of trading.
  static OrvTime Morning(int hour, int minute, int second) {
    return MakeLocalTime(2026, 1, 6, hour, minute, second);
  }
  CChartFrame* Open(const char* symbol) {
    LogIn();
    m_clock.SetNow(Morning(10, 2, 30));
    auto* frame = dynamic_cast<CChartFrame*>(m_global->OpenChartWindow(symbol));
    EXPECT_NE(frame, nullptr);
    if (!frame || !frame->GetView()) return nullptr;
    CChartView& view = *frame->GetView();
    EXPECT_TRUE(WaitFor([&] { return view.IsDataLoaded() && view.Chart().RecordCount() > 0; }));
    return frame;
  }
  bool Command(CChartFrame& frame, UINT id) {
    const std::size_t before = m_quoteServer->GetChartRequests().size();
    frame.GetView()->SendMessage(WM_COMMAND, id);
    return WaitFor([&] {
      return m_quoteServer->GetChartRequests().size() > before && frame.GetView()->IsDataLoaded();
    });
  }
};

TEST_F(ChartWindow, ASymbolsBarsArriveNewestLastAndTheNewestPageShows) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  const auto& asked = m_quoteServer->GetChartRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].sym, "IBM@*");
  EXPECT_EQ(asked[0].type, '=');
  EXPECT_EQ(asked[0].count, 402) << "a chart without series asks for the least";
  EXPECT_EQ(asked[0].granularity, 3);
  EXPECT_EQ(asked[0].interval, 1);
  EXPECT_EQ(asked[0].endTime, "20260106235959");
  EXPECT_FALSE(chart.Waiting) << "the reply came";

  ASSERT_EQ(chart.RecordCount(), 402);
  for (int r = 2; r <= chart.RecordCount(); ++r) {
    ASSERT_LT(chart.GetDate("IBM.close", r - 1), chart.GetDate("IBM.close", r));
  }
  // The newest bar is the one the clock is in, 10:02.
  EXPECT_EQ(ChartDateToLocalTime(chart.GetDate("IBM.close", 402)), Morning(10, 2, 0));
  EXPECT_EQ(chart.GetLastVisibleRecord(), 402);
  EXPECT_EQ(chart.GetFirstVisibleRecord(), 402 + 1 - 25);
  EXPECT_EQ(view.CurrentBar().m_start, Morning(10, 2, 0));
  EXPECT_EQ(view.CurrentBar().m_end, Morning(10, 3, 0));
  CString title;
  frame->GetWindowText(title);
  EXPECT_GE(title.Find("1-Minute Chart [IBM]"), 0) << title.Str();
  EXPECT_EQ(view.Tabs().GetItemCount(), 1);
  EXPECT_EQ(view.Tabs().GetItemText(0), "IBM");

  // Bars of the day's hours only: none before 09:30 or after 16:00.
  for (int r = 1; r <= chart.RecordCount(); ++r) {
    const CString time = DateTimeToText(ChartDateToLocalTime(chart.GetDate("IBM.close", r)));
    ASSERT_GE(time.Right(6).Str(), "093000");
    ASSERT_LE(time.Right(6).Str(), "160000");
  }
}

TEST_F(ChartWindow, ScrollingBackAndZoomingOutPastTheFirstBarAskForOlderBars) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  chart.ScrollBack(1000);
  ASSERT_EQ(chart.GetFirstVisibleRecord(), 1);
  const int visible = chart.VisibleRecordCount();
  const double oldFirstDate = chart.GetDate("IBM.close", 1);

  ASSERT_TRUE(Command(*frame, CChartView::kCmdScrollBack));
  const auto& older = m_quoteServer->GetChartRequests().back();
  EXPECT_EQ(older.type, '<');
  EXPECT_EQ(older.endTime, DateTimeToText(ChartDateToLocalTime(oldFirstDate) - 60));
  const int added = chart.RecordCount() - 402;
  ASSERT_GT(added, 0);
  EXPECT_EQ(chart.FindRecord(oldFirstDate), added + 1) << "older bars went in front";
  EXPECT_EQ(chart.GetFirstVisibleRecord(), 1 + added - visible + 1);

  // Zooming out with the first bar in view asks with '-'.
  chart.ScrollBack(10000);
  ASSERT_TRUE(Command(*frame, CChartView::kCmdZoomOut));
  EXPECT_EQ(m_quoteServer->GetChartRequests().back().type, '-');
  EXPECT_GT(chart.RecordCount(), 402 + added);
}

TEST_F(ChartWindow, LiveTradesMoveTheNewestBarOrStartTheNext) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  // Volume in a panel of its own, then five-minute bars: each reloads the chart.
  const std::size_t asked = m_quoteServer->GetChartRequests().size();
  view.AddIndicator(CChartControl::kTypeVolume, "Volume");
  ASSERT_TRUE(WaitFor(
      [&] { return m_quoteServer->GetChartRequests().size() > asked && view.IsDataLoaded(); }));
  EXPECT_TRUE(view.HasVolume());
  EXPECT_EQ(chart.GetSeriesPanel("IBM.volume"), 1);
  ASSERT_TRUE(Command(*frame, 40609)) << "five-minute bars";
  EXPECT_EQ(view.GetInterval(), 5);
  EXPECT_EQ(m_quoteServer->GetChartRequests().back().interval, 5);
  ASSERT_EQ(view.CurrentBar().m_start, Morning(10, 0, 0));
  const int count = chart.RecordCount();
  const double volumeBefore = chart.GetValue("IBM.volume", count);

  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(WaitFor([&] { return chart.GetValue("IBM.volume", count) != volumeBefore; }));
  EXPECT_EQ(chart.RecordCount(), count) << "10:02:30 lies in the bar of 10:00";
  EXPECT_EQ(chart.GetValue("IBM.close", count), view.CurrentBar().m_close);
  EXPECT_EQ(chart.GetValue("IBM.volume", count), view.CurrentBar().m_volume);

  m_clock.SetNow(Morning(10, 5, 10));
  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(WaitFor([&] { return chart.RecordCount() == count + 1; }));
  EXPECT_EQ(ChartDateToLocalTime(chart.GetDate("IBM.close", count + 1)), Morning(10, 5, 10));
  EXPECT_EQ(chart.GetLastVisibleRecord(), count + 1) << "the chart follows the newest bar";
  EXPECT_EQ(view.CurrentBar().m_end, Morning(10, 10, 10));
}

TEST_F(ChartWindow, IndicatorsTabsAndCommandStates) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  EXPECT_EQ(view.RequestedCount(), 402);
  chart.SetFirstVisibleRecord(1);
  EXPECT_EQ(view.RequestedCount(), 402) << "the least even when the chart shows more";

  // Names are made unique; an indicator the control drops on Esc goes again.
  view.AddIndicator(10, "RSI");
  chart.SendMessage(WM_KEYDOWN, VK_RETURN);
  view.AddIndicator(10, "RSI");
  chart.SendMessage(WM_KEYDOWN, VK_RETURN);
  EXPECT_GE(chart.GetSeriesPanel("RSI"), 1);
  EXPECT_GE(chart.GetSeriesPanel("RSI 2"), 1);
  view.AddIndicator(0, "SMA");
  EXPECT_EQ(chart.GetSeriesPanel("SMA"), view.GetPricePanel()) << "an overlay of the prices";
  chart.SendMessage(WM_KEYDOWN, VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return chart.GetSeriesPanel("SMA") < 0; }));
  const int series = chart.SeriesCount();
  view.AddIndicator(CChartControl::kTypeVolume, "Volume");
  ASSERT_TRUE(WaitFor([&] { return view.IsDataLoaded() && view.HasVolume(); }));
  const std::size_t asked = m_quoteServer->GetChartRequests().size();
  view.AddIndicator(CChartControl::kTypeVolume, "Volume");
  EXPECT_EQ(m_quoteServer->GetChartRequests().size(), asked) << "volume twice does nothing";
  EXPECT_EQ(chart.SeriesCount(), series + 1);

  // The series commands as a right click leaves them.
  auto enabled = [&](UINT id) {
    CCmdUIQuery query(id);
    view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_bEnabled != FALSE;
  };
  view.OnObjectRightClick(CChartControl::kObjectSeries, "IBM.close");
  EXPECT_FALSE(enabled(CChartView::kCmdRemoveSeries));
  EXPECT_FALSE(enabled(CChartView::kCmdSeriesColour)) << "candles have no single colour";
  view.OnObjectRightClick(CChartControl::kObjectSeries, "RSI 2");
  EXPECT_TRUE(enabled(CChartView::kCmdRemoveSeries));
  EXPECT_FALSE(enabled(CChartView::kCmdSeriesColour)) << "not in the panel clicked last";
  EXPECT_FALSE(enabled(CChartView::kCmdScrollForward)) << "the newest bar shows";
  EXPECT_TRUE(enabled(CChartView::kCmdZoomIn));

  // Tabs: sorted as they come; a tab list without its last comma drops its last symbol.
  CTabCtrl& tabs = view.Tabs();
  tabs.DeleteAllItems();
  for (const char* symbol : {"XYZ", "ABC", "MNO"}) view.AddSymbolTab(symbol);
  ASSERT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(tabs.GetItemText(0), "ABC");
  EXPECT_EQ(tabs.GetItemText(1), "MNO");
  EXPECT_EQ(tabs.GetItemText(2), "XYZ");
  EXPECT_EQ(tabs.GetCurSel(), 1);
  view.SaveTabList();
  const CSettingsSection section(m_global->GetLayoutFileName(), frame->GetSection());
  EXPECT_EQ(section.Text("SymbolList"), "ABC,MNO,XYZ,");
  section.SetText("SymbolList", "ABC,XYZ");
  tabs.DeleteAllItems();
  view.LoadTabList();
  ASSERT_EQ(tabs.GetItemCount(), 1);
  EXPECT_EQ(tabs.GetItemText(0), "ABC");

  // The tab menu: another tab's remove item names it and removes it; the selected tab's menu
  // has no remove item.
  for (const char* symbol : {"IBM", "MSFT"}) view.AddSymbolTab(symbol);
  tabs.SetCurSel(1);
  auto tabPoint = [&](int tab) {
    CRect rect;
    tabs.GetItemRect(tab, &rect);
    CPoint at = rect.CenterPoint();
    tabs.ClientToScreen(&at);
    return at;
  };
  ASSERT_EQ(tabs.GetItemText(1), "IBM");
  m_dialogs.ChoosePopupCommand(CChartView::kCmdRemoveTab);
  view.ShowTabMenu(tabPoint(1));
  Advance(100);
  EXPECT_FALSE(m_dialogs.Failures().empty()) << "the selected tab's menu offers no removal";
  EXPECT_EQ(tabs.GetItemCount(), 3);
  m_dialogs.Reset();
  m_dialogs.ChoosePopupCommand(CChartView::kCmdRemoveTab);
  view.ShowTabMenu(tabPoint(2));
  ASSERT_TRUE(WaitFor([&] { return tabs.GetItemCount() == 2; }));
  EXPECT_EQ(view.RightClickedTab(), -1) << "used up";
  EXPECT_EQ(tabs.GetItemText(1), "IBM");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ChartWindow, TheDialogsRefuseWhatCannotBeCharted) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  // An emptied symbol is refused and the entry stays open; a new one is charted.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->SetDlgItemText(CEditChartDlg::kSymbol, "");
    m_dialogs.ExpectMessageBox(IDOK, "Please enter a symbol.");
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    dialog->SetDlgItemText(CEditChartDlg::kSymbol, "msft");
    dialog->SendMessage(WM_COMMAND, IDOK);
  });
  view.SendMessage(WM_COMMAND, CChartView::kCmdSymbolEntry);
  EXPECT_EQ(view.GetSymbol(), "MSFT");

  // A range of the day that ends before it starts is refused; the same time twice is taken.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* start = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CChartSettingsDlg::kRangeStart));
    auto* end = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CChartSettingsDlg::kRangeEnd));
    const CTime four(TextToTime("160000"));
    const CTime half(TextToTime("093000"));
    start->SetTime(&four);
    end->SetTime(&half);
    m_dialogs.ExpectMessageBox(IDOK, "Invalid range.");
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    end->SetTime(&four);
    dialog->SendMessage(WM_COMMAND, IDOK);
  });
  view.SendMessage(WM_COMMAND, CChartView::kCmdSettings);
  EXPECT_EQ(view.Settings().rangeStart, "160000");
  EXPECT_EQ(view.Settings().rangeEnd, "160000");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ChartWindow, ChartFilesDarvasBoxesAndPictures) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  view.AddIndicator(0, "SMA");
  chart.SendMessage(WM_KEYDOWN, VK_RETURN);
  const std::string saved = (Folder() / "ibm.scx").string();
  m_dialogs.AnswerNextFileDialog(saved.c_str());
  view.SendMessage(WM_COMMAND, CChartView::kCmdSaveChart);
  CChartControl reread;
  ASSERT_EQ(reread.LoadChartFile(saved.c_str()), 1);
  EXPECT_EQ(reread.Symbol, "IBM");
  EXPECT_EQ(reread.SavedInterval, 1);
  EXPECT_EQ(reread.GetSeriesPanel("SMA"), 0);
  EXPECT_TRUE(reread.ReferenceLines().empty()) << "the file keeps no previous close";

  // Opened again on a five-minute chart of another symbol: the file's symbol and interval.
  ASSERT_TRUE(Command(*frame, 40609));
  const std::size_t asked = m_quoteServer->GetChartRequests().size();
  m_dialogs.AnswerNextFileDialog(saved.c_str());
  view.SendMessage(WM_COMMAND, CChartView::kCmdOpenChart);
  ASSERT_TRUE(WaitFor(
      [&] { return m_quoteServer->GetChartRequests().size() > asked && view.IsDataLoaded(); }));
  EXPECT_EQ(view.GetInterval(), 1);
  EXPECT_EQ(m_quoteServer->GetChartRequests().back().interval, 1);
  EXPECT_EQ(chart.GetSeriesPanel("SMA"), 0);
  EXPECT_GT(chart.RecordCount(), 0);

  // A file that is no chart is refused and leaves the chart as it was.
  const std::string broken = (Folder() / "broken.scx").string();
  {
    std::ofstream out(broken);
    out << "ORVCHART 1\npanels 1\nrecords 5\nr 1 2\n";
  }
  const int records = chart.RecordCount();
  m_dialogs.AnswerNextFileDialog(broken.c_str());
  m_dialogs.ExpectMessageBox(IDOK, "could not be read");
  view.SendMessage(WM_COMMAND, CChartView::kCmdOpenChart);
  EXPECT_EQ(chart.RecordCount(), records);
  EXPECT_EQ(view.GetSymbol(), "IBM");

  // Darvas boxes with the percentage asked for, then off again.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->SetDlgItemText(CDarvasBoxDlg::kPercent, "2.5");
    dialog->SendMessage(WM_COMMAND, IDOK);
  });
  view.SendMessage(WM_COMMAND, CChartView::kCmdDarvas);
  EXPECT_TRUE(chart.DarvasBoxes);
  EXPECT_DOUBLE_EQ(chart.DarvasFraction, 0.025);
  view.SendMessage(WM_COMMAND, CChartView::kCmdDarvas);
  EXPECT_FALSE(chart.DarvasBoxes);

  // Without a painter the picture cannot be written, and the trader is told.
  m_dialogs.AnswerNextFileDialog((Folder() / "ibm.bmp").string().c_str());
  m_dialogs.ExpectMessageBox(IDOK, "could not be saved");
  view.SendMessage(WM_COMMAND, CChartView::kCmdSavePicture);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(ChartWindow, ADamagedFileOfItsOwnIsKeptLoggedAndTold) {
  CChartFrame* first = Open("IBM");
  ASSERT_NE(first, nullptr);
  // Saved with the layout as the first chart.
  first->SaveInstance(1);
  const std::string file = (Folder() / (first->GetSection() + ".scx").GetString()).string();
  first->DestroyWindow();
  // Cut off in the middle of a record, as a crash during a copy leaves it.
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 40u);
  bytes.resize(bytes.size() / 2);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The same window opened again reads its own file: the trader is told, the log names the line.
  m_global->SetInstanceNumber(WindowKind::kChart, 1);
  m_dialogs.ExpectMessageBox(IDOK, "could not be read");
  // The empty chart then asks for a symbol.
  m_dialogs.OnNextDialog([](CWnd* dialog) { dialog->SendMessage(WM_COMMAND, IDCANCEL); });
  auto* again = dynamic_cast<CChartFrame*>(m_global->OpenChartWindow(""));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetSection() + ".scx", FileNameOf(file.c_str()));
  EXPECT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_TRUE(LogHas("StockChart-1.scx could not be read (line ")) << "the log says which line";

  // What the file held survives the window's next save over it.
  again->SaveInstance(1);
  again->DestroyWindow();
  std::ifstream kept(file + ".damaged", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
}

TEST_F(ChartWindow, TheDaysHoursLimitIntradayBarsOnly) {
  CChartFrame* frame = Open("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView& view = *frame->GetView();
  CChartControl& chart = view.Chart();
  auto reply = [](const char* symbol) {
    auto msg = std::make_unique<CChartRplyMsg>();
    msg->Sym = symbol;
    msg->RqstType = '=';
    for (const char* time : {"202601060935", "0915"}) {
      auto bar = std::make_unique<CChartItem>();
      bar->BarTime = time;
      bar->Open = bar->High = bar->Low = bar->Close = 100;
      msg->AddChartItem(std::move(bar));
    }
    return msg;
  };
  const struct {
    int interval;
    int records;
  } cases[] = {{5, 1}, {500, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    view.SetInterval(c.interval);
    chart.ClearValues();
    view.OnChartReply(*reply("IBM@*"));
    EXPECT_EQ(chart.RecordCount(), c.records);
  }
  // A reply for another symbol changes nothing, and the chart waits on.
  chart.Waiting = true;
  view.OnChartReply(*reply("XYZ@*"));
  EXPECT_EQ(chart.RecordCount(), 2);
  EXPECT_TRUE(chart.Waiting);
}

TEST_F(ChartWindow, IntervalsTextsAndCounts) {
  const struct {
    int code;
    int number;
  } numbers[] = {{1, 1}, {60, 12}, {500, 13}, {502, 15}, {7, 1}};
  for (const auto& n : numbers) EXPECT_EQ(CChartView::IntervalNumber(n.code), n.number);
  for (const int bad : {0, 1, 16, -3}) EXPECT_EQ(CChartView::IntervalOfNumber(bad), 1);
  EXPECT_EQ(CChartView::IntervalOfNumber(13), 500);
  const struct {
    int digit;
    int interval;
  } digits[] = {{0, 60}, {1, 1}, {6, 6}, {7, 10}, {8, 15}, {9, 30}};
  for (const auto& d : digits) EXPECT_EQ(CChartView::IntervalOfDigit(d.digit), d.interval);

  // Bar times: a lone hhmm takes the date of the newest full time before it.
  CString remembered;
  CString newest = "201501021600";
  CString next = "1559";
  EXPECT_TRUE(CChartView::FillTimeText(newest, remembered));
  EXPECT_TRUE(CChartView::FillTimeText(next, remembered));
  EXPECT_EQ(newest, "20150102160000");
  EXPECT_EQ(next, "20150102155900");
  CString none;
  CString alone = "0931";
  EXPECT_TRUE(CChartView::FillTimeText(alone, none));
  EXPECT_EQ(alone, "09310000000000");
  CString odd = "2015010";
  EXPECT_FALSE(CChartView::FillTimeText(odd, none));

  // The data dialog's columns fill its width.
  EXPECT_EQ(CChartDataDlg::ColumnWidths(650, false), (std::vector<int>{170, 120, 120, 120, 120}));
  EXPECT_EQ(CChartDataDlg::ColumnWidths(650, true),
            (std::vector<int>{142, 102, 102, 102, 102, 100}));
}

}  // namespace
