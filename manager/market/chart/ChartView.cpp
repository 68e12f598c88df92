// The chart view's data flow: its settings, the chart's set-up, the quote reply that leads to
// the chart request, the chart reply that becomes the price series, live trades that move the
// newest bar, older bars fetched for scrolling and zooming, the symbol tabs and saving.

#include <algorithm>
#include <cmath>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/chart/ChartDates.h"
#include "manager/market/chart/ChartWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextMinuteSuffix = 9112;
constexpr UINT kTextHourSuffix = 9113;
constexpr UINT kTextChartSuffix = 9114;
// Indexed by the interval code less 500, so 501 takes the second text.
constexpr UINT kTextDayIntervals[] = {4949, 4950, 4951};
// The intervals in the order of their numbers in chart files (1 to 15).
constexpr int kChartIntervals[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 500, 501, 502};
// Codes from here on count days, smaller ones minutes; comparisons with this value decide the
// request's granularity, the time axis and the use of the time range on bars.
constexpr int kFirstDayInterval = 500;
// A page when the chart shows none yet.
constexpr int kDefaultPage = 25;
constexpr int kZoomStep = 10;
// Kept below the read limit, so a saved list is not cut a second time when it is read.
constexpr int kMostTabListBytes = 4000;
constexpr int kTabListReadBytes = 4096;
constexpr const char* kPriceSuffixes[] = {".open", ".high", ".low", ".close", ".volume"};
constexpr COLORREF kLineStyleColour = RGB(64, 255, 64);

// Tells the five price series from indicator series by suffix alone, whatever symbol they belong
// to.
bool IsPriceSeriesName(const CString& name) {
  for (const char* suffix : kPriceSuffixes) {
    if (name.Find(suffix) >= 0) return true;
  }
  return false;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChartView, CView)

CChartView::CChartView() : m_chartDate(GetCurrentDateText()) {
  // Only volume is known from the start; the other names come in through OnIndicatorListed.
  m_indicators[CChartControl::kTypeVolume] = LoadResText(9142);
}

CChartView::~CChartView() = default;

// The chart file stores this position, not the code: 15 minutes is number 9. An unknown interval
// becomes number 1, one minute. IntervalOfNumber goes the other way.
int CChartView::IntervalNumber(int interval) {
  for (std::size_t i = 0; i < std::size(kChartIntervals); ++i) {
    if (kChartIntervals[i] == interval) return static_cast<int>(i) + 1;
  }
  return 1;
}

int CChartView::IntervalOfNumber(int number) {
  // A number outside the list falls back to one minute; number 13 gives code 500.
  if (number < 2 || number > static_cast<int>(std::size(kChartIntervals))) return 1;
  return kChartIntervals[number - 1];
}

int CChartView::IntervalOfDigit(int digit) {
  switch (digit) {
    case 0:
      return 60;
    case 7:
      return 10;
    case 8:
      return 15;
    case 9:
      return 30;
    default:
      // Digits 1 to 6 are taken as minutes directly, and the clamp keeps other values within that
      // range.
      return std::clamp(digit, 1, 6);
  }
}

CString CChartView::Section() const { return m_frame ? m_frame->GetSection() : CString(); }

// --- Start-up and settings -----------------------------------------------------------------------

int CChartView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  // The sizes given here and for the chart are provisional; LayOut sets the real ones.
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 100, 24), this,
                     kTabsId)) {
    return -1;
  }
  if (!m_chart.CreateChart(this, CRect(0, 0, 100, 100), kChartId, this)) return -1;
  return 0;
}

void CChartView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (CDocument* doc = GetDocument()) doc->SetTitle(CString());
  // The frame pointer comes first, since Section, ReadSettings and SaveSettings work through it.
  // The settings are then read before SetUpChart, which copies them into the chart.
  m_frame = dynamic_cast<CChartFrame*>(GetParentFrame());
  if (!m_frame) return;
  m_frame->SetView(this);
  m_dropTarget.Register(this);
  if (CChartBar* bar = m_frame->GetBar()) {
    for (const auto& [code, name] : m_indicators) {
      // CChartBar::Create has already entered volume, so adding it here would list it twice.
      if (code == CChartControl::kTypeVolume) continue;
      const int at = bar->Indicators().AddString(name);
      bar->Indicators().SetItemData(at, static_cast<DWORD_PTR>(code));
    }
    bar->Indicators().SetCurSel(0);
  }
  if (COrvStatusBar* status = m_frame->GetStatusBar())
    m_frame->ShowControlBar(status, FALSE, FALSE);
  // Hiding the status bar frees its strip, and the new layout gives it to the view.
  m_frame->RecalcLayout();
  ReadSettings();
  SetUpChart();
}

void CChartView::ReadSettings() {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), Section());
  SChartSettings& s = m_settings;
  s.back1 = section.Colour("SkinBack1Color", "12 12 12");
  s.back2 = section.Colour("SkinBack2Color", "12 12 12");
  // Black is the control's "none": a black background is kept as the nearest colour.
  if (s.back1 == 0) s.back1 = 1;
  if (s.back2 == 0) s.back2 = 1;
  s.axis = section.Colour("SkinAxisColor", "230 230 230");
  s.grid = section.Colour("SkinGridColor", "45 45 45");
  s.barUp = section.Colour("SkinBarUpColor", "64 255 64");
  s.barDown = section.Colour("SkinBarDownColor", "255 72 72");
  s.lastTickBox = section.Switch("ShowLastTickBox", true);
  s.horzGrid = section.Switch("HorzGridVisable", true);
  s.vertGrid = section.Switch("VertGridVisable", true);
  s.leftAxis = section.Switch("LeftAxis", false);
  s.prevCloseLine = section.Switch("PrevDayCloseLine", true);
  s.infoPanel = section.Switch("InfoPanel", true);
  s.antialias = section.Switch("Antialias", true);
  s.timeRange = section.Switch("TimeRange", true);
  s.sectionSep = section.Switch("SectionSep", true);
  s.tabBar = section.Switch("TabBar", true);
  s.sortTabs = section.Switch("SortTabs", true);
  s.darvasPct = section.Amount("DarvasPct", 1.0);
  // Both limits are six digits, hours to seconds, so comparing them as text orders them like
  // times: "093000" is less than "160000".
  s.rangeStart = section.Text("RangeStart", "093000");
  s.rangeEnd = section.Text("RangeEnd", "160000");
  // What follows belongs to a single window, not to a look that several can share, so a template
  // section ends the reading here.
  if (section.IsTemplate()) return;
  // Runs after SortTabs has been read, because AddSymbolTab looks at that setting to place each
  // tab.
  LoadTabList();
  m_frame->SetLinkGroup(section.Int("LinkGroup", 0));
  m_frame->SetTabStop(section.Switch("Tabstop", false));
  m_frame->SetTopmost(section.Switch("Topmost", false));
  m_frame->ApplyTopmost();
}

void CChartView::ApplySettingsToChart() {
  const SChartSettings& s = m_settings;
  m_chart.BackColor3 = s.back2;
  m_chart.BackColor2 = s.back2;
  m_chart.BackColor1 = s.back1;
  m_chart.GridColor = s.grid;
  m_chart.AxisColor = s.axis;
  m_chart.UpColor = s.barUp;
  m_chart.DownColor = s.barDown;
  m_chart.VertGrid = s.vertGrid;
  m_chart.HorzGrid = s.horzGrid;
  m_chart.ScaleSide = s.leftAxis ? 1 : 2;
  m_chart.Antialias = s.antialias;
  m_chart.SectionSeparators = s.sectionSep;
}

// Starts from a reset chart, so the settings are applied after the reset. LayOut comes later and
// repaints the chart with them.
void CChartView::SetUpChart() {
  m_chart.ResetChart();
  ApplySettingsToChart();
  m_chart.FixedColorA = RGB(24, 24, 24);
  m_chart.StartupFlagB = true;
  m_chart.StartupFlagA = true;
  m_chart.InfoPanel = m_settings.infoPanel;
  m_chart.StartupNumber = 10;
  if (HasGlobal()) m_chart.Decimals = StationSettings().General.Precision;
  m_chart.FixedColorB = RGB(92, 92, 92);
  m_chart.IntradayAxis = true;
  LayOut();
  m_chart.NewSymbol = false;
  // The panel's number is kept because the price series, the line of the previous close and the
  // last tick box all refer to it.
  m_pricePanel = m_chart.AddPanel();
  m_chart.AddSeries(Series(".close"), m_chartStyle, m_pricePanel);
}

void CChartView::LayOut() {
  // A size message can arrive while the view is being created, before its two children exist.
  if (!m_chart.GetSafeHwnd() || !m_tabs.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int tabHeight = m_settings.tabBar ? 24 : 0;
  m_tabs.ShowWindow(m_settings.tabBar ? SW_SHOW : SW_HIDE);
  // With a client area 600 high and the tabs shown, the tabs take 576 to 600 and the chart 0 to
  // 575, leaving one pixel between them. The maximum below keeps the chart's height from turning
  // negative in a very low window.
  m_tabs.MoveWindow(CRect(client.left, client.bottom - tabHeight, client.right, client.bottom));
  m_chart.MoveWindow(CRect(client.left, client.top, client.right,
                           std::max(client.top, client.bottom - tabHeight - 1)));
  m_chart.Repaint();
  m_tabs.RedrawWindow();
}

void CChartView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  LayOut();
}

BOOL CChartView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, m_settings.back2);
  // TRUE tells Windows that the background is done, so it is not erased again.
  return TRUE;
}

// Nothing is drawn here: the chart and the tabs are child windows that cover the view.
void CChartView::OnDraw(CDC*) {}

void CChartView::SaveSettings(bool asDefault) {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), Section());
  const SChartSettings& s = m_settings;
  section.SetColour("SkinBack1Color", s.back1);
  section.SetColour("SkinBack2Color", s.back2);
  section.SetColour("SkinAxisColor", s.axis);
  section.SetColour("SkinGridColor", s.grid);
  section.SetColour("SkinBarUpColor", s.barUp);
  section.SetColour("SkinBarDownColor", s.barDown);
  section.SetSwitch("ShowLastTickBox", s.lastTickBox);
  section.SetSwitch("HorzGridVisable", s.horzGrid);
  section.SetSwitch("VertGridVisable", s.vertGrid);
  section.SetSwitch("LeftAxis", s.leftAxis);
  section.SetSwitch("PrevDayCloseLine", s.prevCloseLine);
  section.SetSwitch("InfoPanel", s.infoPanel);
  section.SetSwitch("Antialias", s.antialias);
  section.SetSwitch("TimeRange", s.timeRange);
  section.SetSwitch("SectionSep", s.sectionSep);
  section.SetSwitch("TabBar", s.tabBar);
  section.SetSwitch("SortTabs", s.sortTabs);
  section.SetAmount("DarvasPct", s.darvasPct);
  section.SetText("RangeStart", s.rangeStart);
  section.SetText("RangeEnd", s.rangeEnd);
  SaveTabList();
  // A template section writes its chart file only when saved as the default, and a file marked
  // untouchable is left as it is.
  if ((asDefault || !section.IsTemplate()) && !m_fileUntouchable) {
    // The file keeps no line of a previous close: it would be stale when loaded.
    if (m_record) m_chart.RemoveReferenceLine(m_pricePanel, m_record->ClosePrice);
    // The interval's list number is put in just for the file, 12 for 60 minutes, and set back to 1
    // after saving. TakeOverChart turns it into the code again.
    m_chart.SavedInterval = IntervalNumber(m_interval);
    m_chart.SaveChartFile(Section() + ".scx");
    m_chart.SavedInterval = 1;
  }
  const COrvStatusBar* status = m_frame->GetStatusBar();
  const CChartBar* bar = m_frame->GetBar();
  CString bars;
  // The order is caption, toolbar, status bar, the same in which CChartFrame::PreCreateWindow
  // reads it.
  bars.Format("%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) != 0 ? 1 : 0,
              bar && bar->GetSafeHwnd() && bar->IsWindowVisible() ? 1 : 0,
              status && status->GetSafeHwnd() && status->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  if (!section.IsTemplate()) {
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
  }
  // The place of a minimized or maximized window is not the one to restore, so the place saved
  // before is kept.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->SaveWindowPos();
}

// Puts number and unit together from the code: 15 gives "15" with the minute text, 60 gives "1"
// with the hour text, 501 the second of the day texts. Each result ends with the chart text.
CString CChartView::GetIntervalText() const {
  CString text;
  if (m_interval >= kFirstDayInterval) {
    const int day = m_interval - kFirstDayInterval;
    if (day >= 0 && day < 3) text = LoadResText(kTextDayIntervals[day]);
    return text + LoadResText(kTextChartSuffix);
  }
  if (m_interval < 60) {
    text.Format("%d", m_interval);
    text += LoadResText(kTextMinuteSuffix);
  } else {
    text.Format("%d", m_interval / 60);
    text += LoadResText(kTextHourSuffix);
  }
  return text + LoadResText(kTextChartSuffix);
}

void CChartView::SelectIntervalInList() {
  if (!m_frame || !m_frame->GetBar()) return;
  CComboBox& list = m_frame->GetBar()->Intervals();
  // Cleared first, so an interval missing from the list leaves nothing selected rather than a
  // wrong entry.
  list.SetCurSel(-1);
  for (int i = 0; i < list.GetCount(); ++i) {
    if (static_cast<int>(list.GetItemData(i)) == m_interval) list.SetCurSel(i);
  }
}

// --- Symbols and requests ------------------------------------------------------------------------

void CChartView::ResetRequestState() {
  // The end is the last second of the chart date, so a fresh request takes in the whole day.
  m_endTime = TextToDateTime((m_chartDate + "235959").GetString());
  // An empty id marks a fresh request; only a chart reply fills it, for fetching further back.
  m_continuationId.Empty();
  m_requestedCount = RequestedCount();
}

// Asks for as many bars as are on view, but for no fewer than kLeastRequest. A chart without
// series has no count to go by.
int CChartView::RequestedCount() const {
  if (m_chart.SeriesCount() == 0) return kLeastRequest;
  return std::max(m_chart.VisibleRecordCount(), kLeastRequest);
}

// Starts a chain: the registration brings a quote reply, OnQuoteReply asks for the bars, and
// OnChartReply fills the chart. The old symbol is cancelled first, while m_symbol and the quote
// record still belong to it.
void CChartView::ChangeSymbol(const CString& symbol, bool broadcast) {
  if (!m_frame) return;
  m_frame->ApplySymbol(m_symbol, false);
  // OnChartReply compares this with m_symbol to see whether the price series must be rebuilt.
  // Choosing the same symbol again leaves both equal, and the series stay.
  m_previousSymbol = m_symbol;
  m_symbol = symbol;
  // Runs before ClearValues, so the number of bars to ask for comes from what the chart shows now.
  ResetRequestState();
  m_chart.ClearValues();
  m_frame->ApplySymbol(m_symbol, true);
  if (broadcast && m_frame->GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(m_symbol, CString(), m_frame->GetLinkGroup(), nullptr, m_frame,
                                     false, 0, 0);
  }
}

// Makes the chart's own symbol the current one and registers it. With fromFile the style, interval
// and volume panel are read from the loaded chart as well; without it the present ones stay.
void CChartView::TakeOverChart(bool fromFile) {
  // Emptied so that the next chart reply takes the symbol for a new one and builds its price
  // series.
  if (fromFile) m_previousSymbol.Empty();
  m_symbol = m_chart.Symbol;
  ResetRequestState();
  if (fromFile) {
    const int style = m_chart.SeriesType(Series(".close"));
    // The loaded chart may lack a close series or carry another type on it; then the present style
    // stays.
    if (style >= CChartControl::kTypeBars && style <= CChartControl::kTypeCloseLine) {
      m_chartStyle = style;
    }
    m_interval = IntervalOfNumber(m_chart.SavedInterval);
    SelectIntervalInList();
    m_chart.SavedInterval = 1;
    // A negative panel means that the file has no volume series. Style and volume must be read
    // here, since the next step removes the price series.
    m_hasVolume = m_chart.GetSeriesPanel(Series(".volume")) >= 0;
    RemovePriceSeriesWithPlaceholders();
  }
  m_chart.ClearValues();
  if (m_frame) m_frame->ApplySymbol(m_symbol, true);
}

void CChartView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  const auto& items = reply.GetQuoteItems();
  if (items.empty() || !items[0] || !HasGlobal() || !m_frame) return;
  const CQuoteItem& item = *items[0];
  // A late reply for a symbol that has been left since is dropped.
  if (item.Sym != m_symbol) return;
  // Market code 127 is let through without asking for a permission; the chart reply and the live
  // quotes do the same.
  if (item.MarketCode != 127 && !StationSession().HasMarketPermission(item.MarketCode)) return;
  CQuoteInfo* record = StationCache().FindQuoteInfo(m_symbol);
  if (!record) return;
  // The held record supplies the previous close, the title and the last tick box until
  // ForgetQuoteRecord lets it go.
  m_record = StationCache().HoldQuote(record);
  m_companyName = reply.CompanyName;
  RequestChart('=', m_requestedCount);
  AddSymbolTab(m_symbol);
  m_frame->RebuildTitle();
}

// Gives the length of a bar and, through days, its unit: code 15 is 15 with days false, code 501
// is 7 with days true.
int CChartView::IntervalLength(bool& days) const {
  days = m_interval >= kFirstDayInterval;
  switch (m_interval) {
    case 500:
      return 1;
    case 501:
      return 7;
    case 502:
      return 31;
    default:
      return m_interval;
  }
}

void CChartView::RequestChart(char type, int count) {
  if (m_symbol.IsEmpty() || !m_frame || !HasGlobal()) return;
  // Live trades are turned away until the reply arrives, so none is written into a chart that is
  // about to be refilled.
  m_dataLoaded = false;
  m_chart.Waiting = true;
  CChartRqstMsg request;
  // OnChartReply cuts the text from '@' on again before comparing symbols.
  request.Sym = m_symbol + "@*";
  request.Exch = '*';
  request.RqstFields = 1;
  request.Duration = -1;
  request.EndTime = DateTimeToText(m_endTime);
  // Minutes use granularity 3 with their number as the interval. The day codes use 5, 6 and 7 with
  // interval 1: code 502 gives 5 + 2 = 7.
  if (m_interval < kFirstDayInterval) {
    request.Granularity = 3;
    request.Interval = m_interval;
  } else {
    request.Granularity = 5 + (m_interval - kFirstDayInterval);
    request.Interval = 1;
  }
  request.MinItems = count;
  request.RqstType = type;
  request.RecordId = 0;
  // Holds the text of the oldest bar from the last reply, or nothing for a fresh request.
  request.Id = m_continuationId;
  request.SourceThreadId = m_frame->GetWireId();
  StationHub().SendChartRequest(request);
}

void CChartView::Reload() {
  // Counted before ClearValues, for the same reason as in ChangeSymbol.
  m_requestedCount = RequestedCount();
  m_endTime = TextToDateTime((m_chartDate + "235959").GetString());
  m_continuationId.Empty();
  m_chart.ClearValues();
  RequestChart('=', m_requestedCount);
  if (m_frame) m_frame->RebuildTitle();
}

OrvTime CChartView::RecordOneTime() const {
  // Records count from 1, and record 1 is the oldest bar in the chart.
  return ChartDateToLocalTime(m_chart.GetDate(m_chart.SeriesName(0), 1));
}

void CChartView::RequestOlderBars(char type) {
  if (m_chart.RecordCount() == 0) return;
  // Ends just before the oldest loaded bar, so that bar is not fetched twice. OnChartReply works
  // out the same limit for the bars it takes.
  m_endTime = RecordOneTime() - 60;
  RequestChart(type, RequestedCount());
}

// --- The reply -----------------------------------------------------------------------------------

bool CChartView::FillTimeText(CString& text, CString& rememberedDate) {
  bool known = true;
  // A text of four digits is hours and minutes only and borrows the date of the last full text
  // before it: "0935" becomes that date followed by "093500". Any other length is reported as
  // unknown, yet still padded to 14 digits so that later comparisons meet equal lengths.
  if (text.GetLength() == 4) {
    text = rememberedDate + text;
  } else if (text.GetLength() == 12 || text.GetLength() == 14) {
    rememberedDate = text.Left(8);
  } else {
    known = false;
  }
  while (text.GetLength() < 14) text += "0";
  return known;
}

void CChartView::BuildPriceSeries() {
  for (const char* suffix : {".open", ".high", ".low", ".close"}) {
    m_chart.AddSeries(Series(suffix), m_chartStyle, m_pricePanel);
  }
  if (m_hasVolume) {
    // Volume goes to the last panel, the same one where RemovePriceSeriesWithPlaceholders puts
    // "fake.vol".
    m_chart.AddSeries(Series(".volume"), CChartControl::kTypeVolume, m_chart.PanelCount() - 1);
  }
  // The close line hides open, high and low but keeps their series, because AddBar and
  // UpdateLastBar still write values to them.
  const bool line = m_chartStyle == CChartControl::kTypeCloseLine;
  for (const char* suffix : {".open", ".high", ".low"}) {
    m_chart.SetSeriesVisible(Series(suffix), !line);
  }
  if (line) {
    m_chart.SetSeriesLineWidth(Series(".close"), 2);
    m_chart.SetSeriesColor(Series(".close"), kLineStyleColour);
  } else {
    m_chart.SetSeriesColor(Series(".close"), m_chart.AxisColor);
  }
}

void CChartView::RemoveOtherPriceSeries() {
  const CString own = m_symbol + ".";
  // Counts down because removing a series moves the later ones to lower indexes.
  for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
    const CString name = m_chart.SeriesName(i);
    if (name.Find(own) >= 0) continue;
    if (IsPriceSeriesName(name)) m_chart.RemoveSeries(name);
  }
}

void CChartView::RemovePriceSeriesWithPlaceholders() {
  m_chart.AddSeries("fake.main", m_chartStyle, m_pricePanel);
  m_chart.AddSeries("fake.vol", m_chartStyle, m_chart.PanelCount() - 1);
  for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
    const CString name = m_chart.SeriesName(i);
    if (IsPriceSeriesName(name)) m_chart.RemoveSeries(name);
  }
}

// Returns whether the bar went in, and the caller adds these up to shift the visible range. A bar
// later than the cutoff is refused, which also keeps bars already loaded from being added again at
// the front.
bool CChartView::AddBar(const CChartItem& bar, const CString& cutoff, bool atFront) {
  if (bar.BarTime.Str() > cutoff.Str()) return false;
  if (m_settings.timeRange && m_interval < kFirstDayInterval) {
    // The last six of the 14 digits are the time of day. Bars of a day or longer skip this test,
    // since their time says nothing about trading hours.
    const CString time = bar.BarTime.Right(6);
    if (time.Str() < m_settings.rangeStart.Str() || time.Str() > m_settings.rangeEnd.Str()) {
      return false;
    }
  }
  // All five series get the same date, so that their values fall into one record.
  const double date = ChartDateOfText(bar.BarTime);
  m_chart.AddValue(Series(".open"), date, bar.Open, atFront);
  m_chart.AddValue(Series(".high"), date, bar.High, atFront);
  m_chart.AddValue(Series(".low"), date, bar.Low, atFront);
  m_chart.AddValue(Series(".close"), date, bar.Close, atFront);
  m_chart.AddValue(Series(".volume"), date, static_cast<double>(bar.Volume), atFront);
  return true;
}

// Turns the reply into records: it checks symbol and permission, rebuilds the series if needed,
// completes the bar times, adds the bars at the front or the end by request type, and then
// restores a fitting visible range.
void CChartView::OnChartReply(CChartRplyMsg& reply) {
  const int at = reply.Sym.Find('@');
  const CString sym = at < 0 ? reply.Sym : reply.Sym.Left(at);
  if (sym != m_symbol || !HasGlobal()) return;
  // Done before the test for an empty reply, so a reply without bars also ends the waiting state.
  m_dataLoaded = true;
  m_chart.Waiting = false;
  auto& bars = reply.GetChartItems();
  if (bars.empty()) return;
  if (reply.QuoteEntitlement0 != 127 &&
      !StationSession().HasMarketPermission(reply.QuoteEntitlement0)) {
    return;
  }
  // The visible range is read before series and bars change, because the new range is worked out
  // from the old one.
  const int first = m_chart.GetFirstVisibleRecord();
  const int last = m_chart.GetLastVisibleRecord();
  int visible = m_chart.VisibleRecordCount();
  if (visible < 1) visible = kDefaultPage;
  if (m_symbol != m_previousSymbol) {
    m_chart.NewSymbol = true;
    m_chart.Symbol = m_symbol;
    // The new symbol's series are added before the old ones are removed, so the price panel is not
    // left without a series in between.
    BuildPriceSeries();
    RemoveOtherPriceSeries();
    if (m_settings.prevCloseLine && m_record) {
      m_chart.AddReferenceLine(m_pricePanel, m_record->ClosePrice);
    }
    m_previousSymbol = m_symbol;
    m_chart.SymbolNotice(0, m_symbol, CString());
  } else if (m_styleChanged) {
    m_styleChanged = false;
    RemovePriceSeriesWithPlaceholders();
    BuildPriceSeries();
  }
  m_chart.RemoveSeries("fake.main");
  m_chart.RemoveSeries("fake.vol");
  m_chart.IntradayAxis = m_interval < kFirstDayInterval;
  m_continuationId.Empty();

  // Whole times, newest first. A reply of bars with times of another form warns once: a box for
  // each of hundreds of bars would keep the trader clicking.
  CString remembered;
  CString badTime;
  for (const auto& bar : bars) {
    if (!FillTimeText(bar->BarTime, remembered) && badTime.IsEmpty()) badTime = bar->BarTime;
  }
  if (!badTime.IsEmpty()) {
    // Trimming the zeros takes off the padding that FillTimeText added.
    StationSession().ShowServerMessage(this, badTime.TrimRight('0').GetString(),
                                       LoadResText(kTextChartCaption), MB_OK | MB_ICONWARNING);
  }

  int added = 0;
  const char type = reply.RqstType;
  if (type == '<' || type == '-') {
    // Taken before the loop, because each bar added at the front becomes record 1 and would move
    // the limit.
    const CString cutoff = DateTimeToText(RecordOneTime() - 60);
    // The bars come newest first and each goes in front of the one before, so the chart ends up in
    // rising order.
    for (const auto& bar : bars) {
      added += AddBar(*bar, cutoff, true) ? 1 : 0;
      // Set for refused bars too, so after the loop it belongs to the oldest bar of the reply.
      m_continuationId = bar->BarText;
    }
  } else {
    const CString cutoff = DateTimeToText(m_endTime);
    m_continuationId = bars.back()->BarText;
    // A fresh chart is filled at its end, so the bars are walked from oldest to newest.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
      added += AddBar(**it, cutoff, false) ? 1 : 0;
    }
  }

  int firstVisible = 1;
  // Painting stays off while the range is moved in several steps, so the steps in between are not
  // seen.
  m_chart.SuspendPainting(true);
  if (type == '<') {
    m_chart.SetFirstVisibleRecord(1);
    // Bars added in front raise the number of each older record: after 30 additions, the former
    // record 25 is number 55.
    m_chart.SetLastVisibleRecord(last + added);
    firstVisible = first + added - visible + 1;
  } else if (type == '-') {
    m_chart.SetFirstVisibleRecord(1);
    // Zooming out widens the view by up to ten records on each side. If records 1 to 25 of 25 were
    // shown and 30 came in, 65 is wanted, 55 is the limit, and the first becomes 1 + 30 - 10 = 21.
    const int wanted = last + added + 10;
    m_chart.SetLastVisibleRecord(wanted < m_chart.RecordCount() ? wanted : m_chart.RecordCount());
    firstVisible = first + added - kZoomStep;
  } else {
    bool days = false;
    const int length = IntervalLength(days);
    m_currentBar.Reset();
    // The newest bar becomes the one that live trades go on filling, and its start is the date
    // under which UpdateLastBar finds the values.
    m_currentBar.SetFromChartItem(*bars.front(), length, days);
    m_currentStart = LocalTimeToChartDate(m_currentBar.m_start);
    m_currentEnd = LocalTimeToChartDate(m_currentBar.m_end);
    m_chart.SetFirstVisibleRecord(1);
    m_chart.SetLastVisibleRecord(added);
    // Shows the newest page: with 100 bars added and 25 visible, records 76 to 100.
    firstVisible = added + 1 - visible;
  }
  // With fewer bars than a page the result drops below 1, for instance 10 + 1 - 25 = -14, and
  // record 1 is used.
  m_chart.SetFirstVisibleRecord(std::max(firstVisible, 1));
  m_chart.SuspendPainting(false);
  m_chart.Update();
  if (m_frame) m_frame->RebuildTitle();
}

// --- Live trades ---------------------------------------------------------------------------------

void CChartView::OnQuoteUpdate(const CQuoteMsg& quote) {
  if (!HasGlobal()) return;
  if (quote.MarketCode != 127 && !StationSession().HasMarketPermission(quote.MarketCode)) return;
  if (!m_dataLoaded) return;
  const CString time = quote.UpdateTime.Get();
  // Applies to each interval, so trades outside the range do not move a day bar either.
  if (m_settings.timeRange &&
      (time.Str() < m_settings.rangeStart.Str() || time.Str() > m_settings.rangeEnd.Str())) {
    return;
  }
  if (quote.Sym != m_symbol || quote.MarketLetter != '*') return;
  const bool prePost = StationSettings().General.PrePostTrades;
  // Quotes without a trade price do not touch the bar. The alternative last price counts only when
  // the user has pre- and post-market trades switched on.
  const bool trade = (quote.Presence[0] & CQuoteMsg::kHasLast) != 0 ||
                     (prePost && (quote.Presence[0] & CQuoteMsg::kHasAltLast) != 0);
  if (!trade || m_chart.RecordCount() == 0) return;
  // Both are read before UpdateLastBar, which may append a record.
  const int last = m_chart.GetLastVisibleRecord();
  const int count = m_chart.RecordCount();
  // The quote carries only a time of day, so the chart date is put in front of it.
  UpdateLastBar(TextToDateTime((m_chartDate + time).GetString()), quote, prePost);
  // If the user has scrolled back, the view is held where it was; if the newest bar was on view,
  // the chart updates and can follow it.
  if (last != count) {
    m_chart.SetLastVisibleRecord(last);
  } else {
    m_chart.Update();
  }
}

void CChartView::UpdateLastBar(OrvTime t, const CQuoteMsg& quote, bool prePost) {
  // A trade inside the current bar overwrites the five values stored under the bar's start,
  // without adding a record.
  if (m_currentBar.Holds(t)) {
    m_currentBar.ApplyTrade(quote, false, prePost);
    m_chart.SetValueAtDate(Series(".open"), m_currentStart, m_currentBar.m_open);
    m_chart.SetValueAtDate(Series(".high"), m_currentStart, m_currentBar.m_high);
    m_chart.SetValueAtDate(Series(".low"), m_currentStart, m_currentBar.m_low);
    m_chart.SetValueAtDate(Series(".close"), m_currentStart, m_currentBar.m_close);
    m_chart.SetValueAtDate(Series(".volume"), m_currentStart, m_currentBar.m_volume);
    return;
  }
  bool days = false;
  const int length = IntervalLength(days);
  // The trade lies outside the current bar, so a new one starts from it and is appended. The start
  // is kept as a chart date because later trades must find the record by exactly this value.
  m_currentBar.Reset();
  m_currentBar.ApplyTrade(quote, true, prePost);
  m_currentBar.StartAt(t, length, days);
  m_currentStart = LocalTimeToChartDate(m_currentBar.m_start);
  m_currentEnd = LocalTimeToChartDate(m_currentBar.m_end);
  m_chart.AddValue(Series(".open"), m_currentStart, m_currentBar.m_open, false);
  m_chart.AddValue(Series(".high"), m_currentStart, m_currentBar.m_high, false);
  m_chart.AddValue(Series(".low"), m_currentStart, m_currentBar.m_low, false);
  m_chart.AddValue(Series(".close"), m_currentStart, m_currentBar.m_close, false);
  m_chart.AddValue(Series(".volume"), m_currentStart, m_currentBar.m_volume, false);
}

// --- Tabs ----------------------------------------------------------------------------------------

void CChartView::AddSymbolTab(const CString& symbol) {
  if (!m_tabs.GetSafeHwnd() || symbol.IsEmpty()) return;
  const int count = m_tabs.GetItemCount();
  for (int i = 0; i < count; ++i) {
    if (m_tabs.GetItemText(i) == symbol) {
      // A symbol that already has a tab is only selected, so the list holds no duplicates.
      m_tabs.SetCurSel(i);
      return;
    }
  }
  // Without sorting, or when no greater text is found, the tab goes to the end. With tabs AAA and
  // CCC, BBB is put at index 1.
  int at = count;
  if (m_settings.sortTabs) {
    for (int i = 0; i < count; ++i) {
      if (m_tabs.GetItemText(i).Str() > symbol.Str()) {
        at = i;
        break;
      }
    }
  }
  m_tabs.InsertItem(at, symbol.GetString());
  m_tabs.SetCurSel(at);
}

// Takes out the tabs and adds them again one by one, which orders them only while SortTabs is on.
// The symbol added last ends up selected.
void CChartView::SortSymbolTabs() {
  std::vector<CString> texts;
  texts.reserve(static_cast<std::size_t>(std::max(m_tabs.GetItemCount(), 0)));
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) texts.push_back(m_tabs.GetItemText(i));
  m_tabs.DeleteAllItems();
  for (const CString& text : texts) AddSymbolTab(text);
}

void CChartView::LoadTabList() {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), Section());
  CString text = section.Text("SymbolList").LeftWhole(kTabListReadBytes);
  // Each symbol ends with a comma: "ABC,DEF," gives two tabs and an empty rest. Text after the
  // last comma is not added, and an empty entry ends the reading.
  for (int comma = text.Find(','); comma >= 1; comma = text.Find(',')) {
    AddSymbolTab(text.Left(comma));
    text = text.Mid(comma + 1);
  }
}

void CChartView::SaveTabList() {
  if (!HasGlobal()) return;
  CString list;
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) list += m_tabs.GetItemText(i) + ",";
  const CSettingsSection section(StationWindows().GetLayoutFileName(), Section());
  // If a long list is cut in the middle of a symbol, that rest has no comma, and LoadTabList
  // leaves it out.
  section.SetText("SymbolList", list.LeftWhole(kMostTabListBytes));
}

// --- What the chart tells ------------------------------------------------------------------------

void CChartView::OnPanelDrawn(int panel) {
  if (panel != m_pricePanel || !m_settings.lastTickBox || !m_record) return;
  const CString time = m_record->UpdateTime.Get();
  // Within the range the box shows the last price with its tick, 1 for up, -1 for down and 0
  // otherwise. Outside it, the close of the current bar is shown without a direction, provided
  // there is one.
  if (time.Str() >= m_settings.rangeStart.Str() && time.Str() <= m_settings.rangeEnd.Str()) {
    const int direction = m_record->LastTick == 'D' ? -1 : m_record->LastTick == 'U' ? 1 : 0;
    m_chart.ShowLastTick(Series(".close"), m_record->LastPrice, direction);
  } else if (m_currentBar.m_close > 0) {
    m_chart.ShowLastTick(Series(".close"), m_currentBar.m_close, 0);
  }
}

void CChartView::OnIndicatorListed(const CString& name, int code) {
  // Kept in the map even when no bar exists yet; OnInitialUpdate then fills the list from the map.
  m_indicators[code] = name;
  if (!m_frame || !m_frame->GetBar()) return;
  CComboBox& list = m_frame->GetBar()->Indicators();
  const int at = list.AddString(name);
  list.SetItemData(at, static_cast<DWORD_PTR>(code));
  list.SetCurSel(0);
}

void CChartView::OnActiveStart() {
  if (!m_symbol.IsEmpty()) m_chart.ActiveFlag = true;
}

// Posted with an lParam of 0, so OnActiveMessage clears the flag only when this message comes up
// in the queue, not during the current call.
void CChartView::OnActiveEnd() { PostMessage(kMsgActive, 0, 0); }

LRESULT CChartView::OnActiveMessage(WPARAM, LPARAM lParam) {
  m_chart.ActiveFlag = lParam != 0;
  return 0;
}
