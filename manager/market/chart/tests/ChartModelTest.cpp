// The chart's pieces without a window: the newest bar, chart dates, the chart control's store of
// records and series, its view state, its files and what it draws.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "manager/market/chart/BarItem.h"
#include "manager/market/chart/ChartControl.h"
#include "manager/market/chart/ChartDates.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ChartItem.h"
#include "platform/base/Time.h"
#include "platform/profile/FileReplace.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PictureService.h"
#include "testsupport/TempFolder.h"
#include "utility/DateTimeText.h"

namespace {

OrvTime At(int year, int month, int day, int hour, int minute, int second) {
  return MakeLocalTime(year, month, day, hour, minute, second);
}

// Pins the clock to noon of 15 January 2024, because a bar time of only hour and minute takes its
// date from the clock: "0931" has to mean 09:31 of that day whenever the tests run.
class BarRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clock.SetNow(At(2024, 1, 15, 12, 0, 0));
    SetClock(&m_clock);
  }
  // The clock is a member of the fixture, so it has to be unhooked before the fixture goes;
  // otherwise later code would ask a destroyed clock for the time.
  void TearDown() override { SetClock(nullptr); }
  // A size of -1 stands for "no size in this quote". The regular and the pre- or post-market size
  // travel in separate fields, so a test can leave out either one.
  static CQuoteMsg Trade(double price, int size, int preSize = -1) {
    CQuoteMsg quote;
    quote.LastPrice = price;
    quote.LastSize = size;
    quote.AltLastSize = preSize;
    return quote;
  }
  ManualClock m_clock;
};

// The end is the start plus `count` minutes or days. A time from the quote server is taken as it
// is, not moved to a multiple of the interval: "0931" with 5 minutes runs from 09:31 to 09:36,
// where a bar begun by a trade would start at a minute ending in 0 or 5.
TEST_F(BarRecord, AChartItemsTimeGivesTheBarsRange) {
  const struct {
    const char* time;
    int count;
    bool days;
    OrvTime start;
    OrvTime end;
  } cases[] = {
      {"0931", 5, false, At(2024, 1, 15, 9, 31, 0), At(2024, 1, 15, 9, 36, 0)},
      {"202401150930", 15, false, At(2024, 1, 15, 9, 30, 0), At(2024, 1, 15, 9, 45, 0)},
      {"20240112", 1, true, At(2024, 1, 12, 0, 0, 0), At(2024, 1, 13, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    CChartItem item;
    item.BarTime = c.time;
    // The values all differ, so two fields swapped in the copying show up.
    item.High = 11;
    item.Low = 9;
    item.Open = 9.5;
    item.Close = 10.5;
    item.Volume = 700;
    item.BarValue = 4;
    item.BarText = "next";
    CBarItem bar;
    bar.SetFromChartItem(item, c.count, c.days);
    EXPECT_EQ(bar.m_start, c.start);
    EXPECT_EQ(bar.m_end, c.end);
    EXPECT_EQ(bar.m_timeText, c.time) << "the bar keeps the time as it came";
    EXPECT_EQ(bar.m_high, 11);
    EXPECT_EQ(bar.m_low, 9);
    EXPECT_EQ(bar.m_open, 9.5);
    EXPECT_EQ(bar.m_close, 10.5);
    EXPECT_EQ(bar.m_volume, 700);
    EXPECT_EQ(bar.m_itemNumber, 4);
    EXPECT_EQ(bar.m_itemText, "next");
  }
}

// The minute goes down to a multiple of the interval while the seconds stay: 31 - 31 % 5 = 30, so
// a trade at 09:31:27 opens a five-minute bar at 09:30:27. With 60 the minute becomes 0. A daily
// bar is not cut to midnight; it starts at the trade and lasts 86400 seconds.
TEST_F(BarRecord, ATradeStartsItsBarOnAMinuteTheIntervalDivides) {
  const OrvTime trade = At(2024, 1, 15, 9, 31, 27);
  const struct {
    int count;
    bool days;
    OrvTime start;
    OrvTime end;
  } cases[] = {
      {5, false, At(2024, 1, 15, 9, 30, 27), At(2024, 1, 15, 9, 35, 27)},
      {1, false, trade, trade + 60},
      {60, false, At(2024, 1, 15, 9, 0, 27), At(2024, 1, 15, 10, 0, 27)},
      {1, true, trade, trade + 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CBarItem bar;
    bar.StartAt(trade, c.count, c.days);
    EXPECT_EQ(bar.m_start, c.start);
    EXPECT_EQ(bar.m_end, c.end);
    EXPECT_EQ(bar.m_timeText, DateTimeToText(c.start));
  }
  CBarItem bar;
  bar.StartAt(trade, 5, false);
  // Written out as digits, since the loop above compares against the same text function and would
  // not notice a change of its format.
  EXPECT_EQ(bar.m_timeText, "20240115093027");
}

TEST_F(BarRecord, TradesFoldIntoTheBar) {
  CBarItem bar;
  // The second argument marks the bar's first trade, which sets all four prices; later trades
  // leave the open alone. The third says whether pre- and post-market sizes count.
  bar.ApplyTrade(Trade(10, 300), true, false);
  EXPECT_EQ(bar.m_high, 10);
  EXPECT_EQ(bar.m_low, 10);
  EXPECT_EQ(bar.m_open, 10);
  EXPECT_EQ(bar.m_close, 10);
  EXPECT_EQ(bar.m_volume, 300);
  bar.ApplyTrade(Trade(10.5, 100), false, false);
  // The price counts even where the size does not: low and close go to 9.75 while the volume stays
  // at 300 + 100.
  bar.ApplyTrade(Trade(9.75, -1, 50), false, false);
  EXPECT_EQ(bar.m_high, 10.5);
  EXPECT_EQ(bar.m_low, 9.75);
  EXPECT_EQ(bar.m_open, 10);
  EXPECT_EQ(bar.m_close, 9.75);
  EXPECT_EQ(bar.m_volume, 400) << "no regular size, pre- and post-market trades off";
  bar.ApplyTrade(Trade(9.8, -1, 50), false, true);
  EXPECT_EQ(bar.m_volume, 450) << "the pre- and post-market size counts when they are on";
  // With both sizes at -1 nothing may be added; taking the -1 as a number would give 449.
  bar.ApplyTrade(Trade(9.8, -1, -1), false, true);
  EXPECT_EQ(bar.m_volume, 450);
  bar.Reset();
  EXPECT_FALSE(bar.Holds(At(2024, 1, 15, 9, 31, 0))) << "a reset bar holds no time";
}

TEST(ChartDates, JulianDatesAndLocalTimes) {
  // Julian days begin at noon, so midnight lies on the half: 2456659.5 is the start of 2 January
  // 2014, and half a day less is noon of 1 January.
  EXPECT_EQ(ChartDateToLocalTime(2456659.5), At(2014, 1, 2, 0, 0, 0));
  EXPECT_EQ(ChartDateToLocalTime(2456659.0), At(2014, 1, 1, 12, 0, 0));
  EXPECT_EQ(ToChartDate(2014, 1, 2, 0, 0, 0), 2456659.5);
  // Whole seconds across the years the station dates; cutting off the conversion's error
  // instead of rounding it gives many of them back a second early.
  int checked = 0;
  for (int year = 1990; year <= 2037; year += 1) {
    for (const int second : {0, 1, 7, 29, 59}) {
      // Each year gives another month, day, hour and minute; 1990 gives 3 November, 22:10. The day
      // stops at 28, so it exists in every month.
      const OrvTime t = At(year, 1 + year % 12, 1 + year % 28, year % 24, (year * 7) % 60, second);
      if (ToLocalParts(t).hour != year % 24) continue;  // a time a clock change skips
      ASSERT_EQ(ChartDateToLocalTime(LocalTimeToChartDate(t)), t) << DateTimeToText(t).Str();
      ++checked;
    }
  }
  // 48 years with 5 seconds each make 240 times. The bound leaves room for a few skipped hours but
  // fails if the skip above swallows most of the test.
  EXPECT_GT(checked, 200);
  EXPECT_EQ(ChartDateToLocalTime(std::nan("")), 0);

  // Bar times read straight into chart dates, as the time type reads them.
  for (const char* text : {"20240115093127", "20240230100000", "19600115093000", "20241315250000",
                           "2024011509312x", "20240115093100000"}) {
    SCOPED_TRACE(text);
    // The two readers have to agree on bad texts as well: 30 February, month 13 with hour 25, a
    // letter among the digits, and 17 digits. A change to one reader's handling of them needs the
    // same change in the other.
    EXPECT_EQ(ChartDateToLocalTime(ChartDateOfText(text)), TextToDateTime(text));
  }
}

// --- The control's store ------------------------------------------------------------------------

class ChartStore : public ::testing::Test {
 protected:
  // Noon by default, so another hour gives a date no bar has. Callers also pass days outside
  // January: -4 to 0 have to come out as five dates before the 1st, and 32 as the one after the
  // 31st.
  static double Day(int day, int hour = 12) { return ToChartDate(2024, 1, day, hour, 0, 0); }
  // Bars of IBM for days `first` to `last`, the close rising a dollar a day.
  void AddBars(int first, int last, bool front) {
    // In front, the newest day goes first, since each bar is put before the one added last: days 5
    // to 9 are added as 9, 8, 7, 6, 5 and end up in date order.
    for (int d = front ? last : first; front ? d >= first : d <= last; d += front ? -1 : 1) {
      const double close = 100 + d;
      // The five values of a day share one date and so land in one record. Day 20 has open 119.5,
      // high 121, low 119, close 120 and volume 20000.
      m_chart.AddValue("IBM.open", Day(d), close - 0.5, front);
      m_chart.AddValue("IBM.high", Day(d), close + 1, front);
      m_chart.AddValue("IBM.low", Day(d), close - 1, front);
      m_chart.AddValue("IBM.close", Day(d), close, front);
      m_chart.AddValue("IBM.volume", Day(d), 1000.0 * d, front);
    }
  }
  // Leaves five series in two panels: the four prices in panel 0 and the volume in panel 1. The
  // tests below rely on these numbers.
  void MakePriceSeries() {
    const int price = m_chart.AddPanel();
    for (const char* name : {"IBM.open", "IBM.high", "IBM.low", "IBM.close"}) {
      m_chart.AddSeries(name, CChartControl::kTypeCandles, price);
    }
    m_chart.AddSeries("IBM.volume", CChartControl::kTypeVolume, m_chart.AddPanel());
  }
  CChartControl m_chart;
};

TEST_F(ChartStore, RecordsLieOnOneAxisInDateOrder) {
  MakePriceSeries();
  AddBars(10, 20, false);
  AddBars(5, 9, true);
  ASSERT_EQ(m_chart.RecordCount(), 16);
  // Records count from 1. Days 5 to 20 make 16 of them, so record r holds day r + 4, and day 12 is
  // found at record 8.
  for (int record = 1; record <= 16; ++record) {
    EXPECT_EQ(m_chart.GetDate("IBM.close", record), Day(record + 4));
    EXPECT_EQ(m_chart.GetValue("IBM.close", record), 100 + record + 4);
  }
  EXPECT_EQ(m_chart.FindRecord(Day(12)), 8);
  // A record is found by its exact time, not by its day: 13:00 on the 12th has none.
  EXPECT_EQ(m_chart.FindRecord(Day(12, 13)), -1);
  EXPECT_TRUE(m_chart.SetValueAtDate("IBM.close", Day(20), 55));
  EXPECT_EQ(m_chart.GetValue("IBM.close", 16), 55);
  EXPECT_FALSE(m_chart.SetValueAtDate("IBM.close", Day(25), 1)) << "no record of that date";
  EXPECT_FALSE(m_chart.SetValueAtDate("XYZ.close", Day(20), 1)) << "no such series";
  // Setting a value by date only overwrites; the failed call for day 25 has added no record.
  EXPECT_EQ(m_chart.RecordCount(), 16);
  EXPECT_TRUE(m_chart.SetValue("IBM.volume", 1, 7));
  EXPECT_EQ(m_chart.GetValue("IBM.volume", 1), 7);
  // A series added later has no values yet, but is on the same axis.
  m_chart.AddSeries("MSFT.close", CChartControl::kTypeLine, 0);
  EXPECT_FALSE(CChartControl::HasValue(m_chart.GetValue("MSFT.close", 3)));
  m_chart.ClearValues();
  EXPECT_EQ(m_chart.RecordCount(), 0);
  EXPECT_EQ(m_chart.SeriesCount(), 6) << "the series stay";
}

TEST_F(ChartStore, SeriesAndPanels) {
  MakePriceSeries();
  EXPECT_EQ(m_chart.PanelCount(), 2);
  EXPECT_EQ(m_chart.GetSeriesPanel("IBM.volume"), 1);
  EXPECT_LT(m_chart.GetSeriesPanel("XYZ.close"), 0);
  // The refused call must also leave the series that has the name as it was, hence the look at its
  // type.
  EXPECT_FALSE(m_chart.AddSeries("IBM.close", CChartControl::kTypeLine, 0)) << "names are unique";
  EXPECT_EQ(m_chart.SeriesType("IBM.close"), CChartControl::kTypeCandles);
  m_chart.RemoveSeries("XYZ.close");
  EXPECT_EQ(m_chart.SeriesCount(), 5);
  m_chart.AddPanel();
  ASSERT_TRUE(m_chart.AddIndicator(10, "RSI", 2, false));
  // The volume was alone in panel 1, so that panel goes and RSI moves from 2 to 1. Panel numbers
  // kept from before a removal may therefore be out of date.
  m_chart.RemoveSeries("IBM.volume");
  EXPECT_EQ(m_chart.PanelCount(), 2) << "an emptied panel goes and those below move up";
  EXPECT_EQ(m_chart.GetSeriesPanel("RSI"), 1);
  for (const char* name : {"IBM.open", "IBM.high", "IBM.low", "IBM.close"}) {
    m_chart.RemoveSeries(name);
  }
  // Panel 0 now holds no series, yet it is not dropped, so RSI stays in panel 1.
  EXPECT_EQ(m_chart.PanelCount(), 2) << "the price panel stays";
}

TEST_F(ChartStore, TheVisibleRangeAfterScrollingAndZooming) {
  MakePriceSeries();
  AddBars(1, 30, false);
  // The steps start from records 11 to 30, a view of 20 bars.
  m_chart.SetFirstVisibleRecord(1);
  m_chart.SetLastVisibleRecord(30);
  m_chart.SetFirstVisibleRecord(11);
  struct SStep {
    const char* what;
    void (CChartControl::*op)(int);
    int records;
    int first;
    int last;
  };
  const SStep steps[] = {
      {"back 4", &CChartControl::ScrollBack, 4, 7, 26},
      {"back past the first", &CChartControl::ScrollBack, 50, 1, 20},
      {"forward 3", &CChartControl::ScrollForward, 3, 4, 23},
      {"forward past the last", &CChartControl::ScrollForward, 50, 11, 30},
      {"zoom in 10", &CChartControl::ZoomIn, 10, 21, 30},
      {"zoom in to the fewest bars", &CChartControl::ZoomIn, 10, 26, 30},
      {"zoom out 10", &CChartControl::ZoomOut, 10, 16, 30},
      {"zoom out past the first", &CChartControl::ZoomOut, 40, 1, 30},
  };
  // Each step goes on from where the last one ended, so their order matters. Scrolling keeps the
  // 20 bars and stops at either end; zooming moves only the first bar, and zooming in stops at
  // five, so the second zoom goes from 21 to 26 and not to 31.
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    (m_chart.*step.op)(step.records);
    EXPECT_EQ(m_chart.GetFirstVisibleRecord(), step.first);
    EXPECT_EQ(m_chart.GetLastVisibleRecord(), step.last);
  }
  EXPECT_EQ(m_chart.VisibleRecordCount(), 30);

  // Older bars put in front keep the same bars in view; a new bar follows the newest.
  m_chart.SetFirstVisibleRecord(21);
  // Five records in front push every number up by five: the view of 21 to 30 becomes 26 to 35 and
  // shows the same bars.
  AddBars(-4, 0, true);
  EXPECT_EQ(m_chart.GetFirstVisibleRecord(), 26);
  EXPECT_EQ(m_chart.GetLastVisibleRecord(), 35);
  // The view ended at the newest record, so it moves along by one and keeps its ten bars.
  AddBars(31, 31, false);
  EXPECT_EQ(m_chart.GetFirstVisibleRecord(), 27);
  EXPECT_EQ(m_chart.GetLastVisibleRecord(), 36);
  // Now the view is 22 to 31 of 36 and no longer touches the end, so the next bar must not move
  // it.
  m_chart.ScrollBack(5);
  AddBars(0 + 32, 32, false);
  EXPECT_EQ(m_chart.GetLastVisibleRecord(), 31) << "looking back, the view stays";
}

TEST_F(ChartStore, IndicatorsAreComputedFromTheCloses) {
  MakePriceSeries();
  AddBars(1, 30, false);
  ASSERT_TRUE(m_chart.AddIndicator(0, "SMA", 0, false));
  ASSERT_TRUE(m_chart.AddIndicator(12, "Momentum", m_chart.AddPanel(), false));
  EXPECT_FALSE(m_chart.AddIndicator(999, "Nothing", 0, false)) << "a code the control lacks";
  m_chart.Update();
  // An average of 20 has no value before the 20th record, and the gap must read as "no value"
  // rather than 0.
  EXPECT_FALSE(CChartControl::HasValue(m_chart.GetValue("SMA", 19)));
  // The closes run 101 to 130: the average of 20 ending at day 20 is that of 101..120.
  EXPECT_DOUBLE_EQ(m_chart.GetValue("SMA", 20), 110.5);
  // The close rises a dollar a bar, so 10 is the change over ten bars: 130 - 120.
  EXPECT_DOUBLE_EQ(m_chart.GetValue("Momentum", 30), 10);
  // Runs through every kind the control lists, so a newly listed one is tested too. It needs a
  // value by record 30, or this test needs more bars.
  for (const auto& kind : CChartControl::IndicatorKinds()) {
    SCOPED_TRACE(kind.name);
    // Series names are unique, so the prefix keeps these apart from the two indicators added
    // above.
    const CString name = CString("I") + kind.name;
    ASSERT_TRUE(m_chart.AddIndicator(kind.code, name, 0, false));
    m_chart.Update();
    EXPECT_TRUE(CChartControl::HasValue(m_chart.GetValue(name, 30)));
  }
}

TEST_F(ChartStore, AFileHoldsTheWholeChart) {
  MakePriceSeries();
  AddBars(1, 12, false);
  ASSERT_TRUE(m_chart.AddIndicator(2, "Bollinger Bands", 0, false));
  // From here on, settings are moved off their defaults, so that one lost in the file shows up
  // after loading.
  m_chart.SetSeriesColor("IBM.close", RGB(1, 2, 3));
  m_chart.SetSeriesVisible("IBM.open", false);
  m_chart.SetValue("IBM.low", 3, CChartControl::kNoValue);
  m_chart.AddReferenceLine(0, 99.25);
  // The file is made of lines, so a line break inside the symbol has to be escaped, and so does
  // the backslash.
  m_chart.Symbol = "IBM \\ and\nmore";
  m_chart.SavedInterval = 5;
  m_chart.PriceStyle = 4;
  m_chart.SetPriceStyleParam(1, 3);
  const CTempFolder dir;
  const CString path = (dir.Path() + "/one.scx").c_str();
  ASSERT_EQ(m_chart.SaveChartFile(path), 1);

  CChartControl loaded;
  ASSERT_EQ(loaded.LoadChartFile(path), 1);
  EXPECT_EQ(loaded.ChartText(), m_chart.ChartText());
  // Equal texts alone would not reveal something the writer leaves out, as it would be missing
  // from both; hence the checks of single values against what was set.
  EXPECT_EQ(loaded.Symbol, m_chart.Symbol);
  EXPECT_EQ(loaded.SavedInterval, 5);
  EXPECT_EQ(loaded.PanelCount(), 2);
  EXPECT_EQ(loaded.GetSeriesColor("IBM.close"), RGB(1, 2, 3));
  EXPECT_FALSE(loaded.GetSeriesVisible("IBM.open"));
  EXPECT_FALSE(CChartControl::HasValue(loaded.GetValue("IBM.low", 3)));
  EXPECT_EQ(loaded.GetValue("IBM.volume", 12), 12000);
  EXPECT_EQ(loaded.GetDate("IBM.close", 4), Day(4));
  EXPECT_EQ(loaded.ReferenceLines().size(), 1u);
  EXPECT_EQ(loaded.PriceStyle, 4);
}

// Each broken text goes to the same control, whose own text must stay what it was: a load may take
// over nothing until the whole text has been read and found good.
TEST_F(ChartStore, ABrokenFileFailsAndChangesNothing) {
  MakePriceSeries();
  AddBars(1, 3, false);
  const CString good = m_chart.ChartText();
  CChartControl other;
  const CString kept = other.ChartText();
  const std::string whole = good.Str();
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"foreign", "<chart>\n"},
      {"newer version", "ORVCHART 2\nend\n"},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"no end", whole.substr(0, whole.find("end"))},
      {"a record too few",
       [&] {
         std::string s = whole;
         s.replace(s.find("records 3"), 9, "records 4");
         return s;
       }()},
      {"a value that is no number",
       [&] {
         std::string s = whole;
         // The last " 3000" is the volume of day 3. As "3x00" it still begins with a digit, so a
         // reader that stops at the first bad character would accept it as 3.
         s.replace(s.rfind(" 3000"), 5, " 3x00");
         return s;
       }()},
      {"a panel that is not there",
       [&] {
         std::string s = whole;
         // The first number of a series line is its panel. The volume's line now names panel 7
         // where the chart has two.
         s.replace(s.find("series 1 "), 9, "series 7 ");
         return s;
       }()},
      {"dates out of order",
       [&] {
         std::string s = whole;
         const std::size_t at = s.find("\nr ");
         // Raises the first digit of the first record's date from 2 to 9, which puts it far after
         // the records that follow.
         s.replace(at + 3, 1, "9");
         return s;
       }()},
      {"a huge count", "ORVCHART 1\npanels 1\nrecords 999999999\nend\n"},
      {"two series named alike but for a carriage return",
       "ORVCHART 1\npanels 1\nseries 0 1 0 1 1 -1 A\rB\nseries 0 1 0 1 1 -1 AB\nrecords 0\nend\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(other.LoadChartText(CString(c.text.c_str())));
    EXPECT_EQ(other.ChartText(), kept);
  }
  // A missing file gives 0 and a damaged one -1; the view's loading tells the two apart the same
  // way.
  EXPECT_EQ(other.LoadChartFile("no such file.scx"), 0);
  EXPECT_TRUE(other.LoadChartText(good));

  // A damaged file on disk is told apart from a missing one, with the line and what is wrong.
  const CTempFolder dir;
  std::string utf16;
  // Every character of the text is plain ASCII, so its UTF-16 form is the same bytes with a NUL
  // after each.
  for (const char c : whole) utf16 += std::string{c, '\0'};
  std::string badLine = whole;
  const std::size_t firstRecord = badLine.find("\nr ") + 1;
  badLine.replace(firstRecord, 1, "x");
  // The line number is counted from the text, one more than the line breaks before the first
  // record, so the test holds when the file's head grows by a line.
  const std::string badLineProblem =
      "line " + std::to_string(1 + std::count(whole.begin(), whole.begin() + firstRecord, '\n')) +
      " can't be read: x ";
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;
  } damaged[] = {
      {"cut off", whole.substr(0, whole.rfind("end")), "without its end line"},
      {"cut in a line", whole.substr(0, whole.size() / 2), "can't be read"},
      {"filled with NULs", std::string(300, '\0'), "line 1 holds a NUL"},
      {"UTF-16", utf16, "holds a NUL"},
      {"one bad line", badLine, badLineProblem},
      {"empty", "", "empty"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Path() + "/damaged.scx";
    ASSERT_TRUE(ReplaceFileContents(path, c.bytes));
    CString problem;
    EXPECT_EQ(other.LoadChartFile(path.c_str(), &problem), -1);
    // Only a part of the message is compared, so its wording around that part may change.
    EXPECT_NE(problem.Find(c.problem.c_str()), -1) << problem.GetString();
  }

  // A carriage return anywhere in a line is dropped on reading as on writing, so the file read
  // comes back the same.
  ASSERT_TRUE(other.LoadChartText(
      "ORVCHART 1\nsymbol \r I\rBM\npanels 1\nseries 0 1 0 1 1 -1 I\rBM.close\nrecords 0\nend\n"));
  // Without the carriage returns two blanks stand before the name, and neither may end up in the
  // symbol.
  EXPECT_EQ(other.Symbol, CString("IBM"));
  ASSERT_EQ(other.SeriesCount(), 1);
  EXPECT_EQ(other.SeriesName(0), CString("IBM.close"));
  const CString written = other.ChartText();
  CChartControl again;
  ASSERT_TRUE(again.LoadChartText(written));
  EXPECT_EQ(again.ChartText(), written);
}

TEST_F(ChartStore, ASaveWritesNoFileOutOfItsFolderThroughALink) {
  MakePriceSeries();
  AddBars(1, 3, false);
  const CTempFolder dir;
  const CTempFolder elsewhere;
  const std::string outside = elsewhere.Path() + "/other.txt";
  ASSERT_TRUE(ReplaceFileContents(outside, "not the station's"));
  const std::string link = dir.Path() + "/linked.scx";
  ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
  // The save has to give 0 and also leave the link's target alone; the result by itself would not
  // show a write that went through the link, so the file outside is read back.
  EXPECT_EQ(m_chart.SaveChartFile(link.c_str()), 0);
  std::string bytes;
  FileStamp stamp;
  ASSERT_TRUE(ReadFileBytes(outside, 1024, bytes, stamp));
  EXPECT_EQ(bytes, "not the station's");
}

TEST_F(ChartStore, TheDrawingShowsBarsVolumeAndAnOverlayInTheirPanels) {
  MakePriceSeries();
  AddBars(1, 30, false);
  m_chart.SetFirstVisibleRecord(1);
  m_chart.SetLastVisibleRecord(30);
  ASSERT_TRUE(m_chart.AddIndicator(0, "SMA", 0, false));
  m_chart.SetSeriesColor("SMA", RGB(255, 200, 0));
  m_chart.Update();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 800, 500);
  dc.SelectObject(&bitmap);
  m_chart.Draw(dc, CRect(0, 0, 800, 500));
  const auto picture = dc.GetRecord();
  const CRect price = m_chart.PanelPlot(0);
  const CRect volume = m_chart.PanelPlot(1);
  ASSERT_FALSE(price.IsRectEmpty());
  ASSERT_FALSE(volume.IsRectEmpty());
  EXPECT_LT(price.bottom, volume.top);
  // Rising bars are candles of the up colour in the price panel, their volume below.
  int candles = 0;
  int volumeBars = 0;
  int overlays = 0;
  for (const DrawOp& op : picture->Ops()) {
    // Every close lies 0.5 above its open, so all 30 bars are rising ones and the up colour finds
    // them all.
    if (op.kind == DrawOpKind::FillRect && op.brush.color == m_chart.UpColor &&
        price.PtInRect(op.rect.CenterPoint())) {
      ++candles;
    }
    // A volume bar is known by standing on the panel's floor, within a pixel, and by being
    // narrower than 20 pixels, which leaves out fills as wide as the panel.
    if (op.kind == DrawOpKind::FillRect && volume.PtInRect(op.rect.TopLeft()) &&
        op.rect.bottom >= volume.bottom - 1 && op.rect.Width() < 20) {
      ++volumeBars;
    }
    // The colour given to the average above is what picks its line out here. Records 20 to 30 have
    // a value, which makes 11 points in a single line.
    if (op.kind == DrawOpKind::Polyline && op.pen.color == RGB(255, 200, 0)) {
      for (const CPoint& p : op.points) EXPECT_TRUE(price.PtInRect(p));
      ++overlays;
      EXPECT_EQ(op.points.size(), 11u) << "the average from the 20th bar on";
    }
  }
  EXPECT_EQ(candles, 30);
  EXPECT_EQ(volumeBars, 30);
  EXPECT_EQ(overlays, 1);
  // The newest close is the highest: its candle's top is near the plot's top.
  EXPECT_LT(m_chart.ValueY(0, 131), m_chart.ValueY(0, 101));
  bool newestShown = false;
  for (const TextHit& text : picture->AllTexts()) {
    newestShown = newestShown || text.text.Find("C 130.00") >= 0;
  }
  EXPECT_TRUE(newestShown) << "the information line shows the newest bar";

  // A picture of it goes to the picture service.
  RecordingPictureService pictures;
  // The service is set for the whole process, so it is taken back before the local recorder goes
  // out of scope.
  SetPictureService(&pictures);
  EXPECT_FALSE(m_chart.SavePicture("chart.bmp")) << "nothing to paint with here";
  SetPictureService(nullptr);
  ASSERT_EQ(pictures.Requests().size(), 1u);
  EXPECT_EQ(pictures.Requests()[0].path, "chart.bmp");
  // The call names no size; the picture has that of the last drawing, 800 by 500.
  EXPECT_EQ(pictures.Requests()[0].size, CSize(800, 500));
  EXPECT_FALSE(pictures.Requests()[0].picture->IsEmpty());
}

}  // namespace
