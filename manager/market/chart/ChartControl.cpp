/*
 * Keeps and edits a chart: panels of named series over one sorted list of dates, with a value or
 * gap for every date in each series, and drawings on top. Records are counted from 1, so record n
 * lies at index n - 1. Values come in by series name and date; Update then recomputes the
 * indicators and corrects the visible range, and Repaint only marks the window for the next paint
 * message. Mouse and keys run a mode (selecting a range or drawing) or pick objects, and the
 * outcome goes to the IChartEvents receiver, which may be null.
 */
#include "manager/market/chart/ChartControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "manager/market/chart/ChartDates.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/PictureService.h"

namespace {

constexpr const char* kChartClassName = "OrvChartControl";
// Fewer bars than this are never zoomed into.
constexpr int kFewestVisibleBars = 5;
// How near (pixels) a click must come to a line or a drawing to pick it.
constexpr int kPickDistance = 5;
// The bars shown when nobody chose which.
constexpr int kFirstPage = 100;
// The size of a picture of a chart that has no window.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 500;

void RegisterChartClass() {
  if (FindWindowClass(kChartClassName)) return;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadStandardCursor(IDC_CROSS);
  wc.lpszClassName = kChartClassName;
  RegisterClass(&wc);
}

// Moving averages and the like over `in`, a value per record (kNoValue where there is none).
using Values = std::vector<double>;

// A running sum over the last `period` values: 1, 2, 3, 4 with period 3 give nothing, nothing, 2,
// 3. A gap starts the count again, so a result stands only on `period` values in a row.
Values SimpleAverage(const Values& in, int period) {
  Values out(in.size(), CChartControl::kNoValue);
  double sum = 0;
  int count = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!CChartControl::HasValue(in[i])) {
      sum = 0;
      count = 0;
      continue;
    }
    sum += in[i];
    ++count;
    if (count > period) sum -= in[i - static_cast<std::size_t>(period)];
    if (count >= period) out[i] = sum / period;
  }
  return out;
}

// The first value starts the average and each later one moves it by k of the difference: with
// period 9, k is 0.2, and 10 then 15 give 10 and 11. A gap gives no result but keeps the average
// for the values after it.
Values ExponentialAverage(const Values& in, int period) {
  Values out(in.size(), CChartControl::kNoValue);
  const double k = 2.0 / (period + 1);
  double ema = CChartControl::kNoValue;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!CChartControl::HasValue(in[i])) continue;
    ema = CChartControl::HasValue(ema) ? ema + k * (in[i] - ema) : in[i];
    out[i] = ema;
  }
  return out;
}

// The newest value weighs `period` and the oldest 1: with period 3, the values 1, 2, 3 give (3*3 +
// 2*2 + 1*1) / 6, about 2.33. A gap within the window leaves the result out.
Values WeightedAverage(const Values& in, int period) {
  Values out(in.size(), CChartControl::kNoValue);
  const double weights = period * (period + 1) / 2.0;
  for (std::size_t i = static_cast<std::size_t>(period - 1); i < in.size(); ++i) {
    double sum = 0;
    bool whole = true;
    for (int j = 0; j < period && whole; ++j) {
      const double v = in[i - static_cast<std::size_t>(j)];
      whole = CChartControl::HasValue(v);
      sum += v * (period - j);
    }
    if (whole) out[i] = sum / weights;
  }
  return out;
}

// Wilder's relative strength over `period` changes.
Values StrengthIndex(const Values& in, int period) {
  Values out(in.size(), CChartControl::kNoValue);
  double gain = 0;
  double loss = 0;
  int seen = 0;
  for (std::size_t i = 1; i < in.size(); ++i) {
    if (!CChartControl::HasValue(in[i]) || !CChartControl::HasValue(in[i - 1])) continue;
    const double change = in[i] - in[i - 1];
    const double up = change > 0 ? change : 0;
    const double down = change < 0 ? -change : 0;
    ++seen;
    // The first `period` changes build a plain average; from then on each change is smoothed in
    // with the weight 1 / period. Without gaps, period 14 gives its first result at the fifteenth
    // value.
    if (seen <= period) {
      gain += up / period;
      loss += down / period;
      if (seen < period) continue;
    } else {
      gain = (gain * (period - 1) + up) / period;
      loss = (loss * (period - 1) + down) / period;
    }
    // Guards the division: without losses the index is 100, even for prices that never moved.
    // Equal gain and loss give 50.
    out[i] = loss == 0 ? 100.0 : 100.0 - 100.0 / (1.0 + gain / loss);
  }
  return out;
}

// Measures to the stretch from a to b, not to the endless line: t is the place of the nearest
// point on it, held between 0 and 1. From (13, 4) to the stretch (0, 0) to (10, 0), t is cut from
// 1.3 to 1 and the distance is 5. If a and b coincide, t is 0.
double Distance(CPoint p, CPoint a, CPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double x = a.x + t * dx - p.x;
  const double y = a.y + t * dy - p.y;
  return std::sqrt(x * x + y * y);
}

}  // namespace

IMPLEMENT_DYNAMIC(CChartControl, CWnd)

BEGIN_MESSAGE_MAP(CChartControl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

const std::vector<CChartControl::SIndicatorKind>& CChartControl::IndicatorKinds() {
  // The codes must match the cases of ComputeIndicator, because AddIndicator accepts just the
  // codes listed here and an unhandled one would come out without values.
  static const std::vector<SIndicatorKind> kinds = {
      {0, "Simple Moving Average", true},
      {1, "Exponential Moving Average", true},
      {2, "Bollinger Bands", true},
      {3, "Weighted Moving Average", true},
      {10, "Relative Strength Index", false},
      {11, "MACD", false},
      {12, "Momentum", false},
  };
  return kinds;
}

CChartControl::CChartControl() { ResetChart(); }

CChartControl::~CChartControl() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CChartControl::CreateChart(CWnd* parent, const CRect& rect, UINT id, IChartEvents* events) {
  RegisterChartClass();
  m_events = events;
  if (!CWnd::Create(kChartClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent,
                    id)) {
    return FALSE;
  }
  if (m_events) {
    for (const SIndicatorKind& kind : IndicatorKinds()) {
      m_events->OnIndicatorListed(kind.name, kind.code);
    }
  }
  return TRUE;
}

// Back to an empty chart without panels; the window, the event receiver and the painting hold stay
// as they are. Drawings, lines and selection go too, as they refer to the dates and panels being
// cleared.
void CChartControl::ResetChart() {
  m_series.clear();
  m_dates.clear();
  m_panelCount = 0;
  m_first = m_last = 0;
  m_drawings.clear();
  m_refLines.clear();
  m_lastTick = {};
  m_selected.Empty();
  m_confirming.Empty();
  m_mode = Mode::None;
  m_currentPanel = 0;
  m_places.clear();
  DarvasBoxes = false;
  PriceStyle = 0;
  PriceStyleFlag = false;
  m_styleParams[0] = m_styleParams[1] = 0;
  SavedInterval = 1;
}

void CChartControl::SymbolNotice(int, const CString& symbol, const CString& text) {
  if (m_events && !text.IsEmpty()) m_events->OnTextNotice(symbol + " " + text);
}

// --- Panels and series ---------------------------------------------------------------------------

int CChartControl::AddPanel() { return m_panelCount++; }

// Null when there is no such name. The pointer outlasts additions to m_series because the series
// are held by unique_ptr, but not the removal of that series.
CChartControl::SSeries* CChartControl::Find(const CString& name) {
  for (auto& series : m_series) {
    if (series->name == name) return series.get();
  }
  return nullptr;
}

const CChartControl::SSeries* CChartControl::Find(const CString& name) const {
  for (const auto& series : m_series) {
    if (series->name == name) return series.get();
  }
  return nullptr;
}

bool CChartControl::AddSeries(const CString& name, int type, int panel) {
  if (name.IsEmpty() || Find(name) || panel < 0) return false;
  if (panel >= m_panelCount) m_panelCount = panel + 1;
  auto series = std::make_unique<SSeries>();
  series->name = name;
  series->type = type;
  series->panel = panel;
  series->color = type == kTypeVolume ? RGB(70, 130, 180) : AxisColor;
  // Starts with one gap per existing date, which keeps the values in step with m_dates from the
  // start.
  series->values.assign(m_dates.size(), kNoValue);
  m_series.push_back(std::move(series));
  return true;
}

void CChartControl::RemoveSeries(const CString& name) {
  const auto found = std::find_if(m_series.begin(), m_series.end(),
                                  [&](const auto& series) { return series->name == name; });
  if (found == m_series.end()) return;
  const int panel = (*found)->panel;
  m_series.erase(found);
  RemovePanelIfEmpty(panel);
}

void CChartControl::RemovePanelIfEmpty(int panel) {
  // The price panel stays; a lower panel goes with its last series, and those below move up.
  if (panel <= 0 || panel >= m_panelCount) return;
  for (const auto& series : m_series) {
    if (series->panel == panel) return;
  }
  // With panel 1 of 0 to 3 emptied, panels 2 and 3 become 1 and 2, and series, drawings and lines
  // must all follow or they would show in the wrong panel.
  for (auto& series : m_series) {
    if (series->panel > panel) --series->panel;
  }
  std::vector<SDrawing> kept;
  for (SDrawing& drawing : m_drawings) {
    if (drawing.panel == panel) continue;
    if (drawing.panel > panel) --drawing.panel;
    kept.push_back(std::move(drawing));
  }
  m_drawings = std::move(kept);
  // Lines of the lost panel go before the others move up; the other way round, the next panel's
  // lines would take its number and be erased too.
  std::erase_if(m_refLines, [&](const SReferenceLine& line) { return line.panel == panel; });
  for (SReferenceLine& line : m_refLines) {
    if (line.panel > panel) --line.panel;
  }
  --m_panelCount;
  if (m_currentPanel >= m_panelCount) m_currentPanel = 0;
}

CString CChartControl::SeriesName(int index) const {
  if (index < 0 || index >= SeriesCount()) return {};
  return m_series[static_cast<std::size_t>(index)]->name;
}

int CChartControl::SeriesType(const CString& name) const {
  const SSeries* series = Find(name);
  return series ? series->type : -1;
}

COLORREF CChartControl::GetSeriesColor(const CString& name) const {
  const SSeries* series = Find(name);
  return series ? series->color : 0;
}

void CChartControl::SetSeriesColor(const CString& name, COLORREF color) {
  if (SSeries* series = Find(name)) series->color = color;
}

void CChartControl::SetSeriesLineWidth(const CString& name, int width) {
  if (SSeries* series = Find(name)) series->lineWidth = std::clamp(width, 1, 8);
}

bool CChartControl::GetSeriesVisible(const CString& name) const {
  const SSeries* series = Find(name);
  return series && series->visible;
}

void CChartControl::SetSeriesVisible(const CString& name, bool visible) {
  if (SSeries* series = Find(name)) series->visible = visible;
}

int CChartControl::GetSeriesPanel(const CString& name) const {
  const SSeries* series = Find(name);
  return series ? series->panel : -1;
}

// --- Values --------------------------------------------------------------------------------------

int CChartControl::RecordOf(double date, bool make) {
  const auto at = std::lower_bound(m_dates.begin(), m_dates.end(), date);
  const auto index = static_cast<std::size_t>(at - m_dates.begin());
  // Dates are matched by exact equality of doubles, so one moment has to be converted the same way
  // each time to hit its record.
  if (at != m_dates.end() && *at == date) return static_cast<int>(index) + 1;
  // A date that is not finite would break the order the binary search relies on.
  if (!make || !std::isfinite(date)) return -1;
  const int oldCount = RecordCount();
  m_dates.insert(at, date);
  // A gap goes into every series at the same index. The extra lines of an indicator are dropped
  // instead and come back with the next Update.
  for (auto& series : m_series) {
    series->values.insert(series->values.begin() + static_cast<std::ptrdiff_t>(index), kNoValue);
    if (!series->second.empty()) series->second.clear();
    if (!series->third.empty()) series->third.clear();
  }
  const int record = static_cast<int>(index) + 1;
  // The visible bars stay the same bars; a view that showed the newest bar follows a new one.
  if (m_first > 0) {
    // With records 6 to 10 of 10 visible, a new record 11 moves the view to 7 to 11, and so does
    // one put in at 6; one put in at 8 only widens it to 6 to 11.
    const bool before = record <= m_first;
    const bool followed = record > m_last && m_last == oldCount;
    if (before || followed) {
      ++m_first;
      ++m_last;
    } else if (record <= m_last) {
      ++m_last;
    }
  }
  return record;
}

void CChartControl::AddValue(const CString& name, double date, double value, bool) {
  SSeries* series = Find(name);
  if (!series) return;
  // Makes a record when the date is new, where SetValueAtDate only changes one that exists.
  // Indicators follow at the next Update.
  const int record = RecordOf(date, true);
  if (record > 0) series->values[static_cast<std::size_t>(record - 1)] = value;
}

bool CChartControl::SetValueAtDate(const CString& name, double date, double value) {
  SSeries* series = Find(name);
  const int record = series ? FindRecord(date) : -1;
  if (record < 1) return false;
  series->values[static_cast<std::size_t>(record - 1)] = value;
  return true;
}

void CChartControl::ClearValues() {
  m_dates.clear();
  for (auto& series : m_series) {
    series->values.clear();
    series->second.clear();
    series->third.clear();
  }
  // With no view chosen, ClampView shows the newest page once values are back. The series and
  // panels themselves stay.
  m_first = m_last = 0;
}

double CChartControl::GetValue(const CString& name, int record) const {
  const SSeries* series = Find(name);
  if (!series || record < 1 || record > RecordCount()) return kNoValue;
  return series->values[static_cast<std::size_t>(record - 1)];
}

bool CChartControl::SetValue(const CString& name, int record, double value) {
  SSeries* series = Find(name);
  if (!series || record < 1 || record > RecordCount()) return false;
  series->values[static_cast<std::size_t>(record - 1)] = value;
  return true;
}

double CChartControl::GetDate(const CString&, int record) const {
  if (record < 1 || record > RecordCount()) return 0;
  return m_dates[static_cast<std::size_t>(record - 1)];
}

int CChartControl::FindRecord(double date) const {
  const auto at = std::lower_bound(m_dates.begin(), m_dates.end(), date);
  if (at == m_dates.end() || *at != date) return -1;
  return static_cast<int>(at - m_dates.begin()) + 1;
}

double CChartControl::ToChartDate(int year, int month, int day, int hour, int minute, int second) {
  // The :: is needed, or the method would call itself.
  return ::ToChartDate(year, month, day, hour, minute, second);
}

// --- View ----------------------------------------------------------------------------------------

void CChartControl::ClampView() {
  const int count = RecordCount();
  if (count == 0) {
    m_first = m_last = 0;
    return;
  }
  if (m_first < 1 && m_last < 1) {
    // Nothing chosen yet: the newest page.
    m_last = count;
    // 250 records give 151 to 250, and 40 records give 1 to 40.
    m_first = std::max(1, count - kFirstPage + 1);
  }
  m_last = std::clamp(m_last, 1, count);
  m_first = std::clamp(m_first, 1, m_last);
}

void CChartControl::SetFirstVisibleRecord(int record) {
  m_first = record;
  if (m_last < m_first) m_last = m_first;
  ClampView();
}

void CChartControl::SetLastVisibleRecord(int record) {
  m_last = record;
  if (m_first < 1 || m_first > m_last) m_first = std::max(1, m_last);
  ClampView();
  Repaint();
}

void CChartControl::ScrollBack(int records) {
  // The limit on the shift, not on the ends, keeps the number of visible bars the same at the edge
  // of the chart.
  const int shift = std::clamp(records, 0, std::max(0, m_first - 1));
  m_first -= shift;
  m_last -= shift;
  Repaint();
}

void CChartControl::ScrollForward(int records) {
  const int shift = std::clamp(records, 0, std::max(0, RecordCount() - m_last));
  m_first += shift;
  m_last += shift;
  Repaint();
}

void CChartControl::ZoomIn(int records) {
  // Only the left end moves. From 90 to 100, a step of 10 would leave one bar, so the start stops
  // at 96 and five stay; a view already narrower keeps its start.
  m_first =
      std::min(m_first + std::max(records, 0), std::max(m_first, m_last - kFewestVisibleBars + 1));
  ClampView();
  Repaint();
}

void CChartControl::ZoomOut(int records) {
  m_first = std::max(1, m_first - std::max(records, 0));
  ClampView();
  Repaint();
}

void CChartControl::SuspendPainting(bool suspend) {
  m_suspended = suspend;
  if (!suspend) Repaint();
}

void CChartControl::Update() {
  // Indicators store their results, so after prices change they stay old until this runs.
  for (auto& series : m_series) {
    if (series->indicator >= 0) ComputeIndicator(*series);
  }
  ClampView();
  Repaint();
}

void CChartControl::Repaint() {
  if (m_suspended || !GetSafeHwnd()) return;
  Invalidate(FALSE);
}

void CChartControl::SelectRange() {
  m_mode = Mode::SelectRange;
  m_pressed = false;
}

// --- Indicators ----------------------------------------------------------------------------------

const CChartControl::SSeries* CChartControl::PriceSeries(const char* suffix) const {
  // The first data series whose name ends in the suffix with something before it; indicators and
  // names beginning with fake. do not count.
  for (const auto& series : m_series) {
    if (series->indicator < 0 && series->name.GetLength() > static_cast<int>(std::strlen(suffix)) &&
        series->name.Right(static_cast<int>(std::strlen(suffix))) == suffix &&
        series->name.Find("fake.") != 0) {
      return series.get();
    }
  }
  return nullptr;
}

void CChartControl::ComputeIndicator(SSeries& series) const {
  const SSeries* close = PriceSeries(".close");
  const Values none(m_dates.size(), kNoValue);
  const Values& in = close ? close->values : none;
  series.second.clear();
  series.third.clear();
  switch (series.indicator) {
    case 0:
      series.values = SimpleAverage(in, 20);
      break;
    case 1:
      series.values = ExponentialAverage(in, 20);
      break;
    case 2: {
      series.values = SimpleAverage(in, 20);
      series.second = series.values;
      series.third = series.values;
      for (std::size_t i = 19; i < in.size(); ++i) {
        // A value in the average means the twenty inputs behind it have no gap, so the loop below
        // needs no check of its own.
        if (!HasValue(series.values[i])) continue;
        double squares = 0;
        for (std::size_t j = i - 19; j <= i; ++j) {
          squares += (in[j] - series.values[i]) * (in[j] - series.values[i]);
        }
        const double spread = 2.0 * std::sqrt(squares / 20.0);
        series.second[i] = series.values[i] + spread;
        series.third[i] = series.values[i] - spread;
      }
      break;
    }
    case 3:
      series.values = WeightedAverage(in, 20);
      break;
    case 10:
      series.values = StrengthIndex(in, 14);
      break;
    case 11: {
      const Values fast = ExponentialAverage(in, 12);
      const Values slow = ExponentialAverage(in, 26);
      series.values.assign(in.size(), kNoValue);
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (HasValue(fast[i]) && HasValue(slow[i])) series.values[i] = fast[i] - slow[i];
      }
      // The second line is the 9-value average of the difference, computed from the stored result
      // of the first.
      series.second = ExponentialAverage(series.values, 9);
      break;
    }
    case 12:
      series.values.assign(in.size(), kNoValue);
      for (std::size_t i = 10; i < in.size(); ++i) {
        if (HasValue(in[i]) && HasValue(in[i - 10])) series.values[i] = in[i] - in[i - 10];
      }
      break;
    default:
      series.values = none;
      break;
  }
}

bool CChartControl::AddIndicator(int code, const CString& name, int panel, bool confirm) {
  const auto& kinds = IndicatorKinds();
  const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const SIndicatorKind& k) { return k.code == code; });
  if (kind == kinds.end() || !AddSeries(name, kTypeLine, panel)) return false;
  SSeries* series = Find(name);
  series->indicator = code;
  static constexpr COLORREF kIndicatorColours[] = {RGB(255, 200, 0), RGB(0, 200, 255),
                                                   RGB(255, 110, 200), RGB(180, 140, 255)};
  int indicators = 0;
  for (const auto& other : m_series) indicators += other->indicator >= 0 ? 1 : 0;
  // The new series is already counted, so the first indicator takes colour 0 and the fifth starts
  // over at 0.
  series->color = kIndicatorColours[static_cast<std::size_t>(indicators - 1) % 4];
  ComputeIndicator(*series);
  // The indicator is on the chart at once; the name here only makes the next left click, Enter or
  // Escape count as the answer. A refusal does not remove it in this class: the event receiver
  // does.
  if (confirm) m_confirming = name;
  Repaint();
  return true;
}

void CChartControl::FinishConfirmation(bool keep) {
  if (m_confirming.IsEmpty()) return;
  // Emptied before the events, so a handler that leads back here finds nothing to finish. A
  // refusal sends OnIndicatorCancel first and then OnIndicatorEnd, and the chart view relies on
  // that order.
  m_confirming.Empty();
  if (!keep && m_events) m_events->OnIndicatorCancel();
  if (m_events) m_events->OnIndicatorEnd();
  Repaint();
}

// --- Objects -------------------------------------------------------------------------------------

void CChartControl::RemoveObject(int kind, const CString& name) {
  if (kind == kObjectDrawing) {
    std::erase_if(m_drawings, [&](const SDrawing& d) { return d.name == name; });
    if (m_selected == name) m_selected.Empty();
  } else if (kind == kObjectSeries) {
    RemoveSeries(name);
  }
}

void CChartControl::BeginDrawing(int toolKind, const CString& name) {
  if (toolKind < 0 || toolKind >= kToolCount || name.IsEmpty()) return;
  // Nothing is drawn yet: the tool and name wait until OnLButtonUp makes the drawing from the
  // drag.
  m_mode = Mode::Drawing;
  m_pendingTool = toolKind;
  m_pendingName = name;
  m_pressed = false;
}

void CChartControl::DrawTrendLine(const CString& name) { BeginDrawing(kToolTrendLine, name); }

COLORREF CChartControl::GetObjectColor(int kind, const CString& name) const {
  if (kind != kObjectDrawing) return GetSeriesColor(name);
  for (const SDrawing& drawing : m_drawings) {
    if (drawing.name == name) return drawing.color;
  }
  return 0;
}

void CChartControl::SetObjectColor(int kind, const CString& name, COLORREF color) {
  if (kind != kObjectDrawing) return SetSeriesColor(name, color);
  for (SDrawing& drawing : m_drawings) {
    if (drawing.name == name) drawing.color = color;
  }
  Repaint();
}

void CChartControl::AddReferenceLine(int panel, double value) {
  if (panel < 0 || panel >= m_panelCount) return;
  m_refLines.push_back({panel, value});
  Repaint();
}

void CChartControl::RemoveReferenceLine(int panel, double value) {
  std::erase_if(m_refLines, [&](const SReferenceLine& line) {
    // Equality of doubles, so only the very value that was added matches, and every line of the
    // panel with it goes.
    return line.panel == panel && line.value == value;
  });
  Repaint();
}

void CChartControl::ShowLastTick(const CString& series, double price, int direction) {
  m_lastTick = {series, price, std::clamp(direction, -1, 1), true};
}

void CChartControl::SetPriceStyleParam(int which, double value) {
  if (which == 1 || which == 2) m_styleParams[which - 1] = value;
}

double CChartControl::GetPriceStyleParam(int which) const {
  return which == 1 || which == 2 ? m_styleParams[which - 1] : 0;
}

// --- Mouse and keys ------------------------------------------------------------------------------

int CChartControl::PanelAt(CPoint point) const {
  // Only the height counts, so a point left or right of a plot still belongs to its panel; between
  // the plots the result is -1.
  for (std::size_t i = 0; i < m_places.size(); ++i) {
    const CRect& plot = m_places[i].plot;
    if (point.y >= plot.top && point.y < plot.bottom) return static_cast<int>(i);
  }
  return -1;
}

int CChartControl::RecordAt(CPoint point) const {
  const int count = VisibleRecordCount();
  if (count == 0 || m_places.empty()) return -1;
  const CRect& plot = m_places[0].plot;
  if (plot.Width() <= 0) return -1;
  // Panel 0 stands for all panels in width. With 100 bars from record 151 across 500 pixels, a
  // point 250 pixels in gives offset 50 and record 201; a point beside the plot is clamped to the
  // first or last visible bar.
  const int offset = (point.x - plot.left) * count / plot.Width();
  return std::clamp(m_first + offset, m_first, m_last);
}

double CChartControl::ValueAt(int panel, int y) const {
  if (panel < 0 || panel >= static_cast<int>(m_places.size())) return 0;
  const SPanelPlace& place = m_places[static_cast<std::size_t>(panel)];
  if (place.plot.Height() <= 0) return place.low;
  // The top of the plot is the high: for 100 to 200 over 200 pixels, 50 pixels down is 200 - 50 *
  // 100 / 200 = 175.
  return place.high - (y - place.plot.top) * (place.high - place.low) / place.plot.Height();
}

const CChartControl::SSeries* CChartControl::SeriesNear(int panel, CPoint point) const {
  const int record = RecordAt(point);
  if (record < 1) return nullptr;
  const SSeries* nearest = nullptr;
  // One more than the limit, so a distance of exactly 5 pixels still counts.
  int best = kPickDistance + 1;
  for (const auto& series : m_series) {
    if (series->panel != panel || !series->visible) continue;
    const double value = series->values[static_cast<std::size_t>(record - 1)];
    if (!HasValue(value)) continue;
    const int distance = std::abs(ValueY(panel, value) - point.y);
    // A volume bar is picked anywhere between its top and the panel's foot.
    const bool inBar = series->type == kTypeVolume && point.y >= ValueY(panel, value);
    if (inBar || distance < best) {
      best = inBar ? 0 : distance;
      nearest = series.get();
    }
  }
  return nearest;
}

const CChartControl::SDrawing* CChartControl::DrawingNear(CPoint point) const {
  // Runs backwards so that the newest of overlapping drawings is found. Whatever the tool, the
  // test is against the lines joining its stored points, and points whose date is no longer loaded
  // are left out.
  for (auto it = m_drawings.rbegin(); it != m_drawings.rend(); ++it) {
    std::vector<CPoint> points;
    for (std::size_t i = 0; i < it->dates.size(); ++i) {
      const int record = FindRecord(it->dates[i]);
      if (record < 0) continue;
      points.emplace_back(RecordX(record), ValueY(it->panel, it->values[i]));
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (Distance(point, points[i - 1], points[i]) <= kPickDistance) return &*it;
    }
  }
  return nullptr;
}

void CChartControl::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  m_currentPanel = std::max(0, PanelAt(point));
  // The order of the tests matters: a click that answers the question about a new indicator does
  // nothing else, and an armed mode comes before close boxes and selection.
  if (!m_confirming.IsEmpty()) return FinishConfirmation(true);
  if (m_mode != Mode::None) {
    m_pressed = true;
    m_pressPoint = point;
    m_path = {point};
    // Capture brings the release here even if the mouse has left the window.
    SetCapture();
    return;
  }
  for (std::size_t i = 0; i < m_places.size(); ++i) {
    if (m_places[i].closeBox.PtInRect(point)) {
      m_currentPanel = static_cast<int>(i);
      if (m_events) m_events->OnObjectAction(kObjectPanelClose, CString(), point.x, point.y);
      return;
    }
  }
  const SDrawing* drawing = DrawingNear(point);
  const CString selected = drawing ? drawing->name : CString();
  if (selected != m_selected) {
    m_selected = selected;
    Repaint();
  }
}

void CChartControl::OnMouseMove(UINT, CPoint point) {
  if (m_pressed && m_mode == Mode::Drawing && m_pendingTool == kToolFreehand) {
    m_path.push_back(point);
  }
}

void CChartControl::OnLButtonUp(UINT, CPoint point) {
  if (!m_pressed) return;
  m_pressed = false;
  ReleaseCapture();
  // The mode is over before the event goes out, because the receiver may open a dialog or start a
  // new mode.
  const Mode mode = m_mode;
  m_mode = Mode::None;
  if (mode == Mode::SelectRange) {
    const int a = RecordAt(m_pressPoint);
    const int b = RecordAt(point);
    if (a < 1 || b < 1) return;
    m_first = std::min(a, b);
    m_last = std::max(a, b);
    Repaint();
    if (m_events) m_events->OnRangeSelected();
    return;
  }
  if (mode != Mode::Drawing) return;
  m_path.push_back(point);
  SDrawing drawing;
  drawing.tool = m_pendingTool;
  drawing.name = m_pendingName;
  // The whole drawing belongs to the panel where the press was, even if the drag ends in another.
  drawing.panel = std::max(0, PanelAt(m_pressPoint));
  const std::vector<CPoint> points =
      m_pendingTool == kToolFreehand ? m_path : std::vector<CPoint>{m_pressPoint, point};
  for (const CPoint& p : points) {
    const int record = RecordAt(p);
    if (record < 1) continue;
    // Dates are kept instead of record numbers, so the drawing stays on its bars when older ones
    // are put in front.
    drawing.dates.push_back(m_dates[static_cast<std::size_t>(record - 1)]);
    drawing.values.push_back(ValueAt(drawing.panel, p.y));
  }
  if (drawing.dates.size() < 2) return;
  m_drawings.push_back(std::move(drawing));
  m_selected = m_pendingName;
  Repaint();
}

void CChartControl::OnRButtonUp(UINT, CPoint point) {
  const int panel = PanelAt(point);
  m_currentPanel = std::max(0, panel);
  if (!m_events) return;
  // Drawings win over series, and the background gets the click only if neither is near. The
  // current panel is set before, as the chart view compares it with the series' panel.
  if (const SDrawing* drawing = DrawingNear(point)) {
    m_selected = drawing->name;
    return m_events->OnObjectRightClick(kObjectDrawing, drawing->name);
  }
  if (const SSeries* series = panel >= 0 ? SeriesNear(panel, point) : nullptr) {
    return m_events->OnObjectRightClick(kObjectSeries, series->name);
  }
  m_events->OnBackgroundRightClick();
}

void CChartControl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A pending question takes Enter and Escape first, so Escape refuses the indicator and does not
  // end a mode.
  if (!m_confirming.IsEmpty() && (key == VK_RETURN || key == VK_ESCAPE)) {
    return FinishConfirmation(key == VK_RETURN);
  }
  if (key == VK_ESCAPE && m_mode != Mode::None) {
    m_mode = Mode::None;
    m_pressed = false;
    return;
  }
  if (key == VK_DELETE && !m_selected.IsEmpty()) {
    RemoveObject(kObjectDrawing, m_selected);
    return Repaint();
  }
  CWnd::OnKeyDown(key, repeat, flags);
}

// Without this a dialog around the chart would keep the arrows, Enter and Escape to itself.
UINT CChartControl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

void CChartControl::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (m_events) m_events->OnActiveStart();
}

BOOL CChartControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (!Waiting) return CWnd::OnSetCursor(wnd, hitTest, message);
  SetCursor(LoadStandardCursor(IDC_WAIT));
  // TRUE stops the default handling from putting another cursor in place.
  return TRUE;
}

void CChartControl::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  if (m_events) m_events->OnActiveEnd();
}

void CChartControl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Repaint();
}

BOOL CChartControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CChartControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(dc, client);
}

// --- Pictures ------------------------------------------------------------------------------------

bool CChartControl::SavePicture(const CString& path) {
  if (path.IsEmpty()) return false;
  CRect area;
  if (GetSafeHwnd()) GetClientRect(&area);
  if (area.IsRectEmpty()) area = CRect(0, 0, kPictureWidth, kPictureHeight);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, area.Width(), area.Height());
  CBitmap* old = dc.SelectObject(&bitmap);
  Draw(dc, CRect(0, 0, area.Width(), area.Height()));
  const std::shared_ptr<const DisplayList> picture = dc.GetRecord();
  // The old bitmap goes back before `bitmap` is destroyed, because a bitmap must not be deleted
  // while it is selected in a device context.
  dc.SelectObject(old);
  return GetPictureService().SaveBitmap(picture, area.Size(), path);
}
