// How the chart control draws: panels stacked over a time axis, each with its plot, its scale on
// the side ScaleSide names, grid lines, its series (bars, candles, lines, volume, indicators),
// reference lines, drawings and, on the price panel, the information line, Darvas boxes and the
// last-trade marker. Everything goes into the CDC's display list.

#include <algorithm>
#include <cmath>

#include "manager/market/chart/ChartControl.h"
#include "manager/market/chart/ChartDates.h"
#include "platform/ui/draw/DC.h"

namespace {

// Pixels taken from the chart's width for the value scale, on the side ScaleSide names.
constexpr int kChartAxisWidth = 66;
constexpr int kChartTimeAxisHeight = 20;
// Strip above each plot for the caption and, below the first panel, the close box.
constexpr int kChartPanelHeader = 18;
constexpr int kChartCloseBox = 12;
// Wanted distance in pixels between time labels; DrawTimeAxis turns it into a number of bars.
constexpr int kChartTimeLabelSpacing = 90;
constexpr int kChartPriceLabelSpacing = 36;

// One record's prices after the gaps are filled. A close of kNoValue marks a record without a bar,
// which the drawing loops skip, while a missing volume is simply 0.
struct SBar {
  double open = CChartControl::kNoValue;
  double high = CChartControl::kNoValue;
  double low = CChartControl::kNoValue;
  double close = CChartControl::kNoValue;
  double volume = 0;
};

// A step of 1, 2 or 5 times a power of ten that gives about `lines` lines over the range.
double ChartGridStep(double range, int lines) {
  // An empty range has no logarithm to take, so it gets a step of 1.
  if (range <= 0 || lines < 1) return 1;
  const double raw = range / lines;
  // The power of ten at or below the raw step, so raw / power lies from 1 up to 10. A range of 7.3
  // over 5 lines gives raw 1.46, power 1 and a step of 2.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  // Reached when raw is more than five times the power: a range of 40 over 5 lines gives raw 8 and
  // a step of 10.
  return 10 * power;
}

CString ChartNumber(double value, int decimals) {
  CString text;
  decimals = std::clamp(decimals, 0, 8);
  // A value that rounds to nothing is 0, not "-0".
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  text.Format("%.*f", decimals, value);
  return text;
}

// Shortens by size: 1234567 becomes "1.2M", 25400 becomes "25K" and 9999 stays "9999".
CString ChartVolume(double value) {
  CString text;
  if (value >= 1e6) {
    text.Format("%.1fM", value / 1e6);
  } else if (value >= 1e4) {
    text.Format("%.0fK", value / 1e3);
  } else {
    text.Format("%.0f", value);
  }
  return text;
}

void ChartLine(CDC& dc, CPoint a, CPoint b, COLORREF color, int width = 1, int style = PS_SOLID) {
  CPen pen(style, width, color);
  // The pen is a local object, so the old one has to be selected again before it is destroyed.
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(a);
  dc.LineTo(b);
  dc.SelectObject(old);
}

void ChartText(CDC& dc, const CString& text, CRect box, COLORREF color, UINT align) {
  dc.SetTextColor(color);
  // DT_NOPREFIX keeps an ampersand in a symbol or series name from being taken as an underline
  // mark.
  dc.DrawText(text, &box, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The bars a price style shows in place of the plain ones.
std::vector<SBar> StyledBars(const std::vector<SBar>& bars, int style, double param1) {
  // Starts as a copy, so bars that a style skips keep their own values, including a missing close.
  std::vector<SBar> out = bars;
  switch (style) {
    case 1:  // smoothed: each bar from the bar's and the previous smoothed bar's prices
      // Must run from the first bar upwards, because each open is taken from the smoothed bar
      // before it in `out`.
      for (std::size_t i = 0; i < bars.size(); ++i) {
        const SBar& b = bars[i];
        if (!CChartControl::HasValue(b.close)) continue;
        SBar& o = out[i];
        // The close is set first, then the open, and high and low last because they must enclose
        // both. Prices of open 10, high 14, low 9, close 13 after a smoothed bar of open 10 and
        // close 11 give close 11.5, open 10.5, high 14 and low 9.
        o.close = (b.open + b.high + b.low + b.close) / 4;
        o.open = i > 0 && CChartControl::HasValue(out[i - 1].close)
                     ? (out[i - 1].open + out[i - 1].close) / 2
                     : (b.open + b.close) / 2;
        o.high = std::max({b.high, o.open, o.close});
        o.low = std::min({b.low, o.open, o.close});
      }
      break;
    case 2:  // each bar opens at the close before it
    case 4:  // the same over a gap of `param1` bars
    {
      // The parameter is cut to a whole number of at least 1, so 3.7 compares with the third bar
      // back. The first `gap` bars have nothing before them and keep their own open.
      const std::size_t gap = style == 4 ? static_cast<std::size_t>(std::max(1.0, param1)) : 1;
      for (std::size_t i = gap; i < bars.size(); ++i) {
        if (!CChartControl::HasValue(bars[i - gap].close)) continue;
        // The close comes from the unstyled bars. High and low are then widened, so that a gap
        // between two bars becomes part of the later one's range.
        out[i].open = bars[i - gap].close;
        out[i].high = std::max(out[i].high, out[i].open);
        out[i].low = std::min(out[i].low, out[i].open);
      }
      break;
    }
    case 3:  // the middle of each bar's range, drawn as a point-range bar
      for (SBar& b : out) {
        if (!CChartControl::HasValue(b.close)) continue;
        // High 12, low 8 and close 11 give a middle of 10, which becomes the open, and a close of
        // 10.5.
        const double middle = (b.high + b.low) / 2;
        b.open = middle;
        b.close = (b.close + middle) / 2;
      }
      break;
    case 8:  // the typical price as a flat bar
      for (SBar& b : out) {
        if (!CChartControl::HasValue(b.close)) continue;
        // Open equals close, and DrawPriceGroup counts that as rising, so such bars come out in
        // UpColor, or a shade of it.
        b.open = b.close = (b.high + b.low + b.close) / 3;
      }
      break;
    default:  // 0 plain; 5-7 change widths and shades (below)
      break;
  }
  return out;
}

COLORREF ChartShade(COLORREF color, double share) {
  // The floor of a quarter keeps bars with little volume visible: a channel of 200 never falls
  // below 50.
  share = std::clamp(share, 0.25, 1.0);
  return RGB(static_cast<int>(GetRValue(color) * share), static_cast<int>(GetGValue(color) * share),
             static_cast<int>(GetBValue(color) * share));
}

}  // namespace

// The drawing of one chart into one DC, with the places it gives the control for the mouse.
class CChartPainter {
 public:
  CChartPainter(CChartControl& chart, CDC& dc, const CRect& area)
      : m_chart(chart), m_dc(dc), m_area(area) {}

  void Draw();

 private:
  using SSeries = CChartControl::SSeries;

  void Layout();
  void Range(int panel);
  void DrawPanel(int panel);
  void DrawScale(int panel);
  void DrawTimeAxis();
  void DrawPriceGroup(const SSeries& close);
  void DrawLine(const std::vector<double>& values, COLORREF color, int width, int panel);
  void DrawVolume(const SSeries& series, int panel);
  void DrawDarvas();
  void DrawReferenceLines(int panel);
  void DrawLastTick();
  void DrawDrawings(int panel);
  void DrawHeader(int panel);
  const SSeries* Sibling(const SSeries& close, const char* suffix) const;
  std::vector<SBar> BarsOf(const SSeries& close) const;
  int X(int record) const { return m_chart.RecordX(record); }
  int Y(int panel, double value) const { return m_chart.ValueY(panel, value); }
  // Whole pixels per record, at least 1, for bar thickness and label spacing. Positions come from
  // RecordX, which divides without this rounding, so bars do not drift away from their place.
  int BarWidth() const {
    const int count = m_chart.VisibleRecordCount();
    return count > 0 ? std::max(1, m_plotWidth / count) : 1;
  }

  // The painter writes its layout and value ranges into the control, where RecordX and ValueY read
  // them, during drawing as well as afterwards.
  CChartControl& m_chart;
  CDC& m_dc;
  CRect m_area;
  // Set by Layout; BarWidth is 1 until then.
  int m_plotWidth = 0;
};

void CChartControl::Draw(CDC& dc, const CRect& area) {
  // The painter lives for one call. What has to outlast it, the drawn area and the panel places,
  // is kept in the control.
  CChartPainter painter(*this, dc, area);
  painter.Draw();
}

CRect CChartControl::PanelPlot(int panel) const {
  // An unknown panel, or a chart that has no layout yet, gives an empty rectangle.
  if (panel < 0 || panel >= static_cast<int>(m_places.size())) return {};
  return m_places[static_cast<std::size_t>(panel)].plot;
}

int CChartControl::RecordX(int record) const {
  const int count = VisibleRecordCount();
  // -1 means the record is not in view, so the result must not be used to place points outside the
  // visible range.
  if (m_places.empty() || count == 0 || record < m_first || record > m_last) return -1;
  // Layout gives every plot the same left and right edge, so the first panel stands for all of
  // them.
  const CRect& plot = m_places[0].plot;
  // The half puts the point in the middle of the record's slot. With 100 visible records from 11
  // on and a plot 600 wide, record 12 lies 1.5 * 6 = 9 pixels from the left edge.
  return plot.left + static_cast<int>((record - m_first + 0.5) * plot.Width() / count);
}

int CChartControl::ValueY(int panel, double value) const {
  if (panel < 0 || panel >= static_cast<int>(m_places.size())) return 0;
  const SPanelPlace& place = m_places[static_cast<std::size_t>(panel)];
  const double span = place.high - place.low;
  // Without a span or a value there is nothing to scale, and the middle of the plot is returned.
  if (span <= 0 || !HasValue(value)) return place.plot.CenterPoint().y;
  // Pixels grow downwards, so the value is measured up from the bottom. In a range of 10 to 20
  // with the plot from 100 to 300, a value of 15 gives y = 200.
  const double y = place.plot.bottom - (value - place.low) * place.plot.Height() / span;
  // Values outside the range give points outside the plot. The clamp keeps extreme ones within
  // what the conversion to int can hold.
  return static_cast<int>(std::lround(std::clamp(y, -1e6, 1e6)));
}

void CChartPainter::Draw() {
  m_chart.m_drawnArea = m_area;
  m_dc.FillSolidRect(m_area, m_chart.BackColor3);
  // Layout must come first, because Range stores its limits in the places that Layout creates.
  Layout();
  int old = m_dc.SetBkMode(TRANSPARENT);
  m_dc.SelectStockObject(DEFAULT_GUI_FONT);
  for (int panel = 0; panel < static_cast<int>(m_chart.m_places.size()); ++panel) {
    // Range has to precede DrawPanel, since the panel's drawing turns values into pixels with the
    // limits set here.
    Range(panel);
    DrawPanel(panel);
  }
  DrawTimeAxis();
  m_dc.SetBkMode(old);
}

void CChartPainter::Layout() {
  auto& places = m_chart.m_places;
  const int panels = std::max(1, m_chart.m_panelCount);
  // Clears the previous places too, limits included. Panel 0 never gets a close box, so its
  // rectangle stays empty.
  places.assign(static_cast<std::size_t>(panels), {});
  CRect plots = m_area;
  plots.bottom -= kChartTimeAxisHeight;
  if (m_chart.ScaleSide == 1) {
    plots.left += kChartAxisWidth;
  } else {
    plots.right -= kChartAxisWidth;
  }
  m_plotWidth = std::max(0, plots.Width());
  // The price panel takes three shares of the height, every other panel one.
  const int shares = 3 + (panels - 1);
  const int height = std::max(0, plots.Height());
  int top = plots.top;
  for (int panel = 0; panel < panels; ++panel) {
    const int share = panel == 0 ? 3 : 1;
    // The last panel runs to the bottom edge and takes up the rounding. A height of 502 for three
    // panels is five shares and gives 301, 100 and the remaining 101.
    const int bottom = panel == panels - 1 ? plots.bottom : top + height * share / shares;
    CChartControl::SPanelPlace& place = places[static_cast<std::size_t>(panel)];
    // The plot leaves out the header strip above and two pixels below; DrawPanel adds both again
    // to paint the whole band.
    place.plot = CRect(plots.left, top + kChartPanelHeader, plots.right, bottom - 2);
    // In a very low window the header alone can exceed the panel, so the plot is held at zero
    // height and not turned upside down.
    if (place.plot.bottom < place.plot.top) place.plot.bottom = place.plot.top;
    if (panel > 0) {
      place.closeBox = CRect(plots.right - kChartCloseBox - 3, top + 3, plots.right - 3,
                             top + 3 + kChartCloseBox);
    }
    top = bottom;
  }
}

const CChartPainter::SSeries* CChartPainter::Sibling(const SSeries& close,
                                                     const char* suffix) const {
  // The 6 is the length of ".close", so the name passed in must end with it.
  const CString root = close.name.Left(close.name.GetLength() - 6);
  return m_chart.Find(root + suffix);
}

std::vector<SBar> CChartPainter::BarsOf(const SSeries& close) const {
  const SSeries* open = Sibling(close, ".open");
  const SSeries* high = Sibling(close, ".high");
  const SSeries* low = Sibling(close, ".low");
  const SSeries* volume = Sibling(close, ".volume");
  // Index i is record i + 1 in every series of the group, so the siblings must hold at least as
  // many values as the close.
  std::vector<SBar> bars(close.values.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    SBar& bar = bars[i];
    bar.close = close.values[i];
    // A series that is not on the chart is replaced by the close, which gives a flat bar.
    bar.open = open ? open->values[i] : bar.close;
    bar.high = high ? high->values[i] : bar.close;
    bar.low = low ? low->values[i] : bar.close;
    if (!CChartControl::HasValue(bar.open)) bar.open = bar.close;
    if (!CChartControl::HasValue(bar.high)) bar.high = std::max(bar.open, bar.close);
    if (!CChartControl::HasValue(bar.low)) bar.low = std::min(bar.open, bar.close);
    bar.volume = volume && CChartControl::HasValue(volume->values[i]) ? volume->values[i] : 0;
  }
  return bars;
}

void CChartPainter::Range(int panel) {
  CChartControl::SPanelPlace& place = m_chart.m_places[static_cast<std::size_t>(panel)];
  // The limits start crossed, so low > high further down means that no value was found.
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  bool volumeOnly = true;
  auto take = [&](double v) {
    if (!CChartControl::HasValue(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  };
  const int first = m_chart.m_first;
  const int last = m_chart.m_last;
  for (const auto& series : m_chart.m_series) {
    if (series->panel != panel || !series->visible) continue;
    if (series->type != CChartControl::kTypeVolume) volumeOnly = false;
    // The test for r >= 1 ends the loop at once when no record is visible and the first one is 0.
    for (int r = first; r >= 1 && r <= last; ++r) {
      const auto i = static_cast<std::size_t>(r - 1);
      // The extra lines of a series count as well, so that they fit into the panel with the main
      // one.
      take(series->values[i]);
      if (i < series->second.size()) take(series->second[i]);
      if (i < series->third.size()) take(series->third[i]);
    }
  }
  for (const auto& line : m_chart.m_refLines) {
    // A reference line widens a range that series values have already set, but does not make one
    // by itself.
    if (line.panel == panel && low <= high) take(line.value);
  }
  if (low > high) {
    low = 0;
    high = 1;
  }
  // Volume bars stand on zero, so a panel without any other visible series starts there. A panel
  // with nothing visible also comes this way, with 0 to 1.
  if (volumeOnly) low = 0;
  // Values from 10 to 20 get 0.6 at either end, so 9.4 to 20.6. A flat series at 50 gets one
  // percent, 49.5 to 50.5, because a span of zero could not be scaled.
  const double pad = high > low ? (high - low) * 0.06 : std::max(std::fabs(high) * 0.01, 0.01);
  place.low = volumeOnly ? 0 : low - pad;
  place.high = high + pad;
}

void CChartPainter::DrawPanel(int panel) {
  const CChartControl::SPanelPlace& place = m_chart.m_places[static_cast<std::size_t>(panel)];
  CRect band(place.plot.left, place.plot.top - kChartPanelHeader, place.plot.right,
             place.plot.bottom + 2);
  if (m_chart.BackColor1 == m_chart.BackColor2) {
    m_dc.FillSolidRect(band, m_chart.BackColor1);
  } else {
    TRIVERTEX v[2];
    v[0].x = band.left;
    v[0].y = band.top;
    // TRIVERTEX channels have 16 bits, so the 8-bit colour goes into the upper byte.
    v[0].Red = static_cast<WORD>(GetRValue(m_chart.BackColor1) << 8);
    v[0].Green = static_cast<WORD>(GetGValue(m_chart.BackColor1) << 8);
    v[0].Blue = static_cast<WORD>(GetBValue(m_chart.BackColor1) << 8);
    v[1].x = band.right;
    v[1].y = band.bottom;
    v[1].Red = static_cast<WORD>(GetRValue(m_chart.BackColor2) << 8);
    v[1].Green = static_cast<WORD>(GetGValue(m_chart.BackColor2) << 8);
    v[1].Blue = static_cast<WORD>(GetBValue(m_chart.BackColor2) << 8);
    GRADIENT_RECT rect;
    m_dc.GradientFill(v, 2, &rect, 1, GRADIENT_FILL_RECT_V);
  }
  // Drawn before the series, so that the horizontal grid lies beneath them.
  DrawScale(panel);
  // The clip holds for the plot's contents alone and is lifted again by RestoreDC.
  const int saved = m_dc.SaveDC();
  m_dc.IntersectClipRect(place.plot.left, place.plot.top - 2, place.plot.right,
                         place.plot.bottom + 2);
  for (const auto& series : m_chart.m_series) {
    if (series->panel != panel || !series->visible) continue;
    const bool grouped =
        series->type == CChartControl::kTypeBars || series->type == CChartControl::kTypeCandles;
    // The ".close" series draws the bar or candle for its whole group; the others are skipped
    // below, or each bar would be painted several times.
    const bool isClose = series->name.GetLength() > 6 && series->name.Right(6) == ".close";
    if (series->type == CChartControl::kTypeVolume) {
      DrawVolume(*series, panel);
    } else if (grouped && isClose) {
      DrawPriceGroup(*series);
    } else if (grouped) {
      // Drawn with their ".close".
    } else {
      DrawLine(series->values, series->color, series->lineWidth, panel);
      // The extra lines of an indicator are thinner and darker than its main one.
      if (!series->second.empty()) {
        DrawLine(series->second, ChartShade(series->color, 0.7), 1, panel);
      }
      if (!series->third.empty()) {
        DrawLine(series->third, ChartShade(series->color, 0.7), 1, panel);
      }
    }
  }
  if (panel == 0 && m_chart.DarvasBoxes) DrawDarvas();
  DrawReferenceLines(panel);
  DrawDrawings(panel);
  // The clip must be gone before the marker and the header are drawn, as the marker's box lies in
  // the scale strip and the header above the plot.
  m_dc.RestoreDC(saved);
  if (m_chart.m_events) m_chart.m_events->OnPanelDrawn(panel);
  if (panel == 0) DrawLastTick();
  DrawHeader(panel);
  if (panel > 0 && m_chart.SectionSeparators) {
    const int y = place.plot.top - kChartPanelHeader;
    ChartLine(m_dc, CPoint(m_area.left, y), CPoint(m_area.right, y), m_chart.FixedColorB);
  }
}

void CChartPainter::DrawScale(int panel) {
  const CChartControl::SPanelPlace& place = m_chart.m_places[static_cast<std::size_t>(panel)];
  const CRect& plot = place.plot;
  const bool left = m_chart.ScaleSide == 1;
  // The strip between the plot and the chart's edge on the scale's side, where the labels go.
  const CRect axis = left ? CRect(m_area.left, plot.top, plot.left, plot.bottom)
                          : CRect(plot.right, plot.top, m_area.right, plot.bottom);
  ChartLine(m_dc, CPoint(left ? plot.left : plot.right, plot.top - kChartPanelHeader),
            CPoint(left ? plot.left : plot.right, plot.bottom + 2), m_chart.GridColor);
  // Nothing to measure: no scale.
  if (plot.Height() < 8 || m_chart.m_first < 1) return;
  bool volume = false;
  for (const auto& series : m_chart.m_series) {
    // One volume series in the panel, visible or not, is enough to give all its labels the short
    // volume form.
    volume = volume || (series->panel == panel && series->type == CChartControl::kTypeVolume);
  }
  // A plot 200 pixels high asks for 5 lines; ChartGridStep then rounds to a convenient step, so
  // the real number differs.
  const int lines = std::max(1, plot.Height() / kChartPriceLabelSpacing);
  const double step = ChartGridStep(place.high - place.low, lines);
  // Starts at the first multiple of the step inside the range: a low of 9.4 and a step of 2 begin
  // at 10.
  for (double v = std::ceil(place.low / step) * step; v <= place.high; v += step) {
    const int y = Y(panel, v);
    if (m_chart.HorzGrid) {
      ChartLine(m_dc, CPoint(plot.left, y), CPoint(plot.right, y), m_chart.GridColor);
    }
    // As many decimals as the step needs to tell the lines apart.
    const int needed = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // A step of 0.05 needs two decimals, since -log10 is about 1.3 and is rounded up. The 1e-9
    // keeps rounding error from lifting the exact 1 of a step of 0.1 to 2. Whole steps show at
    // most two decimals, smaller ones at least the chart's own number.
    const int decimals =
        step >= 1 ? std::min(m_chart.Decimals, 2) : std::max(m_chart.Decimals, needed);
    const CString label = volume ? ChartVolume(v) : ChartNumber(v, decimals);
    ChartText(m_dc, label, CRect(axis.left + 6, y - 8, axis.right - 6, y + 8), m_chart.AxisColor,
              left ? DT_RIGHT : DT_LEFT);
  }
}

void CChartPainter::DrawTimeAxis() {
  const auto& places = m_chart.m_places;
  if (places.empty()) return;
  const CRect& plot = places[0].plot;
  // The two pixels are the foot that Layout left below the last plot, so this is where the panels
  // end.
  const int bottom = places.back().plot.bottom + 2;
  const CRect axis(plot.left, bottom, plot.right, m_area.bottom);
  ChartLine(m_dc, CPoint(m_area.left, bottom), CPoint(m_area.right, bottom), m_chart.GridColor);
  const int first = m_chart.m_first;
  const int last = m_chart.m_last;
  // No visible record means no labels, but the axis line above is still drawn.
  if (first < 1) return;
  // Bars 4 pixels wide get a label on every 22nd one; bars wider than the spacing get one each.
  const int step = std::max(1, kChartTimeLabelSpacing / BarWidth());
  // -1 marks that there was no label yet, so the first one on an intraday axis shows the time
  // alone. A label whose day differs from that of the label before it adds the date.
  int previousDay = -1;
  for (int r = first; r <= last; r += step) {
    const OrvTime t = ChartDateToLocalTime(m_chart.m_dates[static_cast<std::size_t>(r - 1)]);
    const LocalTimeParts p = ToLocalParts(t);
    CString label;
    if (m_chart.IntradayAxis && p.day != previousDay && previousDay >= 0) {
      label.Format("%02d/%02d %02d:%02d", p.month, p.day, p.hour, p.minute);
    } else if (m_chart.IntradayAxis) {
      label.Format("%02d:%02d", p.hour, p.minute);
    } else {
      label.Format("%02d/%02d/%02d", p.month, p.day, p.year % 100);
    }
    previousDay = p.day;
    const int x = X(r);
    if (m_chart.VertGrid) {
      // The vertical line is repeated for each plot, which leaves the header strips between the
      // panels free.
      for (const auto& place : places) {
        ChartLine(m_dc, CPoint(x, place.plot.top), CPoint(x, place.plot.bottom), m_chart.GridColor);
      }
    }
    ChartLine(m_dc, CPoint(x, bottom), CPoint(x, bottom + 4), m_chart.AxisColor);
    // Centred under its bar, but kept inside the chart: the first bar's label would otherwise
    // be cut at the chart's left edge.
    const int width = m_dc.GetTextExtent(label).cx + 2;
    // The left limit is applied last, so a label wider than the chart starts at its left edge and
    // runs over on the right.
    const int left = std::max(m_area.left, std::min(x - width / 2, m_area.right - width));
    ChartText(m_dc, label, CRect(left, axis.top + 3, left + width, axis.bottom), m_chart.AxisColor,
              DT_CENTER);
  }
}

void CChartPainter::DrawPriceGroup(const SSeries& close) {
  const SSeries* open = Sibling(close, ".open");
  // A missing or hidden ".open" turns the whole group into a plain line of closes.
  const bool hidden = !open || !open->visible;
  if (hidden) {
    DrawLine(close.values, close.color, close.lineWidth, close.panel);
    return;
  }
  // Styles are worked out over all records, not just the visible ones, because a smoothed bar
  // depends on those before it and would change with scrolling.
  const std::vector<SBar> bars =
      StyledBars(BarsOf(close), m_chart.PriceStyle, m_chart.GetPriceStyleParam(1));
  const int first = m_chart.m_first;
  const int last = m_chart.m_last;
  // The largest volume in view is the measure for styles 5 to 7, so widths and shades can change
  // as the chart scrolls.
  double biggest = 0;
  for (int r = first; r >= 1 && r <= last; ++r) {
    biggest = std::max(biggest, bars[static_cast<std::size_t>(r - 1)].volume);
  }
  const int width = BarWidth();
  for (int r = first; r >= 1 && r <= last; ++r) {
    const SBar& bar = bars[static_cast<std::size_t>(r - 1)];
    if (!CChartControl::HasValue(bar.close)) continue;
    const bool up = bar.close >= bar.open;
    COLORREF color = up ? m_chart.UpColor : m_chart.DownColor;
    // Three eighths of the slot to each side: 16 pixels give 6, so a body of 13 with the centre
    // column and a gap of 3.
    int half = std::max(1, width * 3 / 8);
    // Without any volume in view the share is 1, which means full width and full colour.
    const double share = biggest > 0 ? bar.volume / biggest : 1;
    // 5 and 6 size the bars by their volume, 7 shades them by it.
    if (m_chart.PriceStyle == 5 || m_chart.PriceStyle == 6) {
      half = std::max(1, static_cast<int>(width * share / 2));
    }
    if (m_chart.PriceStyle == 7) color = ChartShade(color, share);
    const int x = X(r);
    const int yHigh = Y(close.panel, bar.high);
    const int yLow = Y(close.panel, bar.low);
    const int yOpen = Y(close.panel, bar.open);
    const int yClose = Y(close.panel, bar.close);
    const bool candles = close.type == CChartControl::kTypeCandles || m_chart.PriceStyle == 6;
    if (candles) {
      // LineTo leaves out its end point, as in GDI, so one more pixel is needed to reach the low
      // and to show a bar whose high equals its low.
      ChartLine(m_dc, CPoint(x, yHigh), CPoint(x, yLow + 1), color);
      // Open and close are put in order because either can be higher. The extra pixel keeps a body
      // visible when they are equal.
      CRect body(x - half, std::min(yOpen, yClose), x + half + 1, std::max(yOpen, yClose) + 1);
      m_dc.FillSolidRect(body, color);
    } else {
      ChartLine(m_dc, CPoint(x, yHigh), CPoint(x, yLow + 1), color);
      // The open is a tick to the left of the stem and the close one to the right.
      ChartLine(m_dc, CPoint(x - half, yOpen), CPoint(x, yOpen), color);
      ChartLine(m_dc, CPoint(x, yClose), CPoint(x + half + 1, yClose), color);
    }
  }
}

void CChartPainter::DrawLine(const std::vector<double>& values, COLORREF color, int width,
                             int panel) {
  std::vector<CPoint> points;
  // Draws the points gathered so far as one stroke and starts anew. A missing value calls it, so
  // the line breaks there and does not bridge the gap; a single point between two gaps leaves no
  // mark.
  auto flush = [&] {
    if (points.size() > 1) {
      CPen pen(PS_SOLID, width, color);
      CPen* old = m_dc.SelectObject(&pen);
      m_dc.Polyline(points.data(), static_cast<int>(points.size()));
      m_dc.SelectObject(old);
    }
    points.clear();
  };
  for (int r = m_chart.m_first; r >= 1 && r <= m_chart.m_last; ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    // The size test covers second and third lines that hold fewer values than the chart has
    // records.
    if (i >= values.size() || !CChartControl::HasValue(values[i])) {
      flush();
      continue;
    }
    points.emplace_back(X(r), Y(panel, values[i]));
  }
  flush();
}

void CChartPainter::DrawVolume(const SSeries& series, int panel) {
  const SSeries* close = nullptr;
  const SSeries* open = nullptr;
  // Only a volume named after a symbol has prices to take its colour from; any other volume
  // series, or a record without open or close, uses the series' own colour.
  if (series.name.GetLength() > 7 && series.name.Right(7) == ".volume") {
    const CString root = series.name.Left(series.name.GetLength() - 7);
    close = m_chart.Find(root + ".close");
    open = m_chart.Find(root + ".open");
  }
  const int half = std::max(1, BarWidth() * 3 / 8);
  // On a panel of volume alone this is the plot's bottom. Beside prices, zero can lie far below
  // the plot, and the clip cuts the bars off.
  const int base = Y(panel, 0);
  for (int r = m_chart.m_first; r >= 1 && r <= m_chart.m_last; ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    const double v = series.values[i];
    if (!CChartControl::HasValue(v) || v <= 0) continue;
    COLORREF color = series.color;
    if (close && open && CChartControl::HasValue(close->values[i]) &&
        CChartControl::HasValue(open->values[i])) {
      // The darker shade sets the volume apart from the price bars of the same colour.
      color = ChartShade(close->values[i] >= open->values[i] ? m_chart.UpColor : m_chart.DownColor,
                         0.6);
    }
    const int x = X(r);
    m_dc.FillSolidRect(CRect(x - half, Y(panel, v), x + half + 1, base + 1), color);
  }
}

void CChartPainter::DrawDarvas() {
  const SSeries* close = m_chart.PriceSeries(".close");
  if (!close) return;
  // Uses the bars as they are stored, not as the price style shows them.
  const std::vector<SBar> bars = BarsOf(*close);
  const double fraction = std::max(0.0, m_chart.DarvasFraction);
  // A box: a high not passed for three bars is its top, the lowest low since its bottom; a
  // close beyond either by the fraction ends it.
  int start = m_chart.m_first;
  double top = CChartControl::kNoValue;
  double bottom = CChartControl::kNoValue;
  int quiet = 0;
  // Draws nothing until both top and bottom are known. The null brush leaves the bars inside the
  // box uncovered.
  auto drawBox = [&](int end) {
    if (!CChartControl::HasValue(top) || !CChartControl::HasValue(bottom)) return;
    CBrush* oldBrush = static_cast<CBrush*>(m_dc.SelectStockObject(NULL_BRUSH));
    CPen pen(PS_SOLID, 1, RGB(0, 170, 255));
    CPen* oldPen = m_dc.SelectObject(&pen);
    m_dc.Rectangle(X(start) - 2, Y(0, top), X(end) + 3, Y(0, bottom) + 1);
    m_dc.SelectObject(oldPen);
    m_dc.SelectObject(oldBrush);
  };
  for (int r = m_chart.m_first; r >= 1 && r <= m_chart.m_last; ++r) {
    const SBar& bar = bars[static_cast<std::size_t>(r - 1)];
    if (!CChartControl::HasValue(bar.close)) continue;
    if (!CChartControl::HasValue(top) || bar.high > top) {
      // Both tests need the old top, so they come before it is replaced. With a top of 20 and a
      // fraction of 0.01, a close above 20.2 ends the box at the bar before and starts the next
      // one here.
      if (CChartControl::HasValue(bottom) && bar.close > top * (1 + fraction)) drawBox(r - 1);
      if (CChartControl::HasValue(bottom) && bar.close > top * (1 + fraction)) start = r;
      // While no bottom is known, a higher high simply moves the start of the box along.
      if (!CChartControl::HasValue(bottom)) start = r;
      top = bar.high;
      bottom = CChartControl::kNoValue;
      quiet = 0;
      continue;
    }
    ++quiet;
    // The first two bars below the top do not form a box yet; from the third on, the bottom
    // follows the lowest low seen.
    if (quiet >= 3) {
      bottom = CChartControl::HasValue(bottom) ? std::min(bottom, bar.low) : bar.low;
      if (bar.close < bottom * (1 - fraction)) {
        drawBox(r - 1);
        top = CChartControl::kNoValue;
        bottom = CChartControl::kNoValue;
        start = r;
      }
    }
  }
  // A box still open at the end is drawn up to the last visible record.
  drawBox(m_chart.m_last);
}

void CChartPainter::DrawReferenceLines(int panel) {
  const CRect& plot = m_chart.m_places[static_cast<std::size_t>(panel)].plot;
  for (const auto& line : m_chart.m_refLines) {
    if (line.panel != panel) continue;
    const int y = Y(panel, line.value);
    ChartLine(m_dc, CPoint(plot.left, y), CPoint(plot.right, y), m_chart.FixedColorB, 1, PS_DOT);
  }
}

void CChartPainter::DrawLastTick() {
  const auto& tick = m_chart.m_lastTick;
  if (!tick.shown) return;
  // The marker is good for one draw: the flag is cleared here, even if one of the checks below
  // leaves the marker out. `tick` is a reference, but its other fields stay as they were.
  m_chart.m_lastTick.shown = false;
  const SSeries* series = m_chart.Find(tick.series);
  if (!series || m_chart.m_places.empty()) return;
  const CRect& plot = m_chart.m_places[static_cast<std::size_t>(series->panel)].plot;
  const int y = Y(series->panel, tick.price);
  // A price outside the plot gets no marker, since nothing clips the drawing at this point.
  if (y < plot.top || y > plot.bottom) return;
  const COLORREF color = tick.direction > 0   ? m_chart.UpColor
                         : tick.direction < 0 ? m_chart.DownColor
                                              : m_chart.AxisColor;
  const bool left = m_chart.ScaleSide == 1;
  const CRect box = left ? CRect(m_area.left + 1, y - 8, plot.left - 1, y + 8)
                         : CRect(plot.right + 1, y - 8, m_area.right - 1, y + 8);
  ChartLine(m_dc, CPoint(plot.left, y), CPoint(plot.right, y), color, 1, PS_DOT);
  m_dc.FillSolidRect(box, color);
  ChartText(m_dc, ChartNumber(tick.price, m_chart.Decimals), box, RGB(0, 0, 0), DT_CENTER);
}

void CChartPainter::DrawDrawings(int panel) {
  for (const auto& drawing : m_chart.m_drawings) {
    if (drawing.panel != panel) continue;
    std::vector<CPoint> points;
    // Dates and values are taken in pairs, and a surplus in either list is ignored.
    for (std::size_t i = 0; i < drawing.dates.size() && i < drawing.values.size(); ++i) {
      const int record = m_chart.FindRecord(drawing.dates[i]);
      if (record < 1) continue;
      // A point scrolled out of view still fixes the line's slope.
      const int count = std::max(1, m_chart.VisibleRecordCount());
      const CRect& plot = m_chart.m_places[0].plot;
      // RecordX would return -1 for a record out of view, so its formula is repeated here without
      // the limits. With the first visible record 50 and slots of 6 pixels, record 40 lands 57
      // pixels left of the plot.
      const int x =
          plot.left + static_cast<int>((record - m_chart.m_first + 0.5) * plot.Width() / count);
      points.emplace_back(x, Y(panel, drawing.values[i]));
    }
    if (points.size() < 2) continue;
    CPen pen(PS_SOLID, drawing.name == m_chart.m_selected ? 2 : 1, drawing.color);
    CPen* oldPen = m_dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(m_dc.SelectStockObject(NULL_BRUSH));
    // Most tools use just the first and the last point; the ones between them matter to the
    // polyline alone.
    const CPoint a = points.front();
    const CPoint b = points.back();
    const CRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                    std::max(a.y, b.y) + 1);
    const CRect& plot = m_chart.m_places[static_cast<std::size_t>(panel)].plot;
    auto line = [&](CPoint p, CPoint q) {
      m_dc.MoveTo(p);
      m_dc.LineTo(q);
    };
    // A line from `a` through `p` carried on to the plot's right edge.
    auto ray = [&](CPoint p) {
      // A vertical direction has no slope, so the line ends at `p`.
      if (p.x == a.x) return line(a, p);
      const double slope = static_cast<double>(p.y - a.y) / (p.x - a.x);
      // A point to the left of `a` sends the line to the left edge instead.
      const int edge = p.x > a.x ? plot.right : plot.left;
      line(a, CPoint(edge, a.y + static_cast<int>(slope * (edge - a.x))));
    };
    const int dy = b.y - a.y;
    const int dx = b.x - a.x;
    switch (drawing.tool) {
      case 0:
        m_dc.Ellipse(&box);
        break;
      case 1:
        m_dc.Rectangle(&box);
        break;
      case 3:  // speed lines: to the thirds of the rise
        // From y 300 to 240, the lines pass the second point's column at 240, 260 and 280.
        for (const double f : {1.0, 2.0 / 3, 1.0 / 3}) {
          ray(CPoint(b.x, a.y + static_cast<int>(dy * f)));
        }
        break;
      case 4:  // fan lines at 1x1, 1x2 and 2x1
        ray(b);
        // Half the rise over the full run, then the full rise over half the run, one line on
        // either side of the direct one.
        ray(CPoint(b.x, a.y + dy / 2));
        ray(CPoint(a.x + dx / 2, b.y));
        break;
      case 5:  // arcs round the second point at the ratios of the move
        for (const double f : {0.382, 0.5, 0.618}) {
          // The distance between the points times the ratio: 30 across and 40 down is 50, which
          // gives radii of 19, 25 and 30. Whole circles are drawn, and the clip cuts them at the
          // plot.
          const int r = static_cast<int>(std::hypot(dx, dy) * f);
          m_dc.Ellipse(b.x - r, b.y - r, b.x + r + 1, b.y + r + 1);
        }
        break;
      case 6:
        for (const double f : {0.382, 0.5, 0.618}) {
          // Measured back from the second point. From y 300 to 200 the lines cross its column at
          // 238, 250 and 261.
          ray(CPoint(b.x, b.y - static_cast<int>(dy * f)));
        }
        break;
      case 7:
      case 9:
      case 10: {
        // Levels across the plot: retracement ratios, or thirds (9) or quarters (10).
        std::vector<double> levels = {0, 0.236, 0.382, 0.5, 0.618, 1};
        if (drawing.tool == 9) levels = {0, 1.0 / 3, 0.5, 2.0 / 3, 1};
        if (drawing.tool == 10) levels = {0, 0.25, 0.5, 0.75, 1};
        for (const double f : levels) {
          const int y = a.y + static_cast<int>(dy * f);
          line(CPoint(box.left, y), CPoint(plot.right, y));
        }
        break;
      }
      case 8: {  // time zones: lines at Fibonacci counts of the first interval
        // The minimum of 2 keeps x moving to the right even when both points share a column; with
        // 0 the loop would never end.
        const int unit = std::max(2, std::abs(dx));
        int f1 = 1;
        int f2 = 1;
        for (int x = a.x; x < plot.right; x = a.x + unit * f2) {
          line(CPoint(x, plot.top), CPoint(x, plot.bottom));
          const int next = f1 + f2;
          f1 = f2;
          f2 = next;
        }
        break;
      }
      case 11:
      case 12: {  // a channel round the line, a quarter (11) or a tenth (12) of the rise off
        line(a, b);
        // A rise of 80 pixels gives 20 for tool 11 and 8 for tool 12. The minimum of 4 keeps the
        // three lines apart when the line is almost flat.
        const int off = std::max(4, std::abs(dy) / (drawing.tool == 11 ? 4 : 10));
        line(CPoint(a.x, a.y - off), CPoint(b.x, b.y - off));
        line(CPoint(a.x, a.y + off), CPoint(b.x, b.y + off));
        break;
      }
      default:  // trend line (2) and freehand (13)
        m_dc.Polyline(points.data(), static_cast<int>(points.size()));
        break;
    }
    // Restored while the pen still exists, as it is destroyed at the end of each round.
    m_dc.SelectObject(oldBrush);
    m_dc.SelectObject(oldPen);
  }
}

void CChartPainter::DrawHeader(int panel) {
  const CRect& plot = m_chart.m_places[static_cast<std::size_t>(panel)].plot;
  // The 20 pixels on the right leave room for the close box, so a long caption does not run into
  // it.
  const CRect header(plot.left + 4, plot.top - kChartPanelHeader, plot.right - 20, plot.top);
  CString caption;
  COLORREF color = m_chart.AxisColor;
  if (panel == 0 && m_chart.InfoPanel) {
    m_dc.FillSolidRect(CRect(plot.left, header.top, plot.right, header.bottom),
                       m_chart.FixedColorA);
    const SSeries* close = m_chart.PriceSeries(".close");
    // The information line describes the last visible record, so it changes as the chart scrolls.
    const int r = m_chart.m_last;
    if (close && r >= 1) {
      // Taken from BarsOf without the price style, so the figures are the stored prices even when
      // smoothed bars are shown.
      const SBar bar = BarsOf(*close)[static_cast<std::size_t>(r - 1)];
      const OrvTime t = ChartDateToLocalTime(m_chart.m_dates[static_cast<std::size_t>(r - 1)]);
      const CString when =
          FormatLocalTime(t, m_chart.IntradayAxis ? "%m/%d/%y %H:%M" : "%m/%d/%y").c_str();
      const int d = m_chart.Decimals;
      caption.Format("%s  %s   O %s  H %s  L %s  C %s", m_chart.Symbol.GetString(),
                     when.GetString(), ChartNumber(bar.open, d).GetString(),
                     ChartNumber(bar.high, d).GetString(), ChartNumber(bar.low, d).GetString(),
                     ChartNumber(bar.close, d).GetString());
      // The volume only when the chart holds it.
      if (Sibling(*close, ".volume")) caption += "  V " + ChartVolume(bar.volume);
    } else {
      caption = m_chart.Symbol;
    }
  } else if (panel > 0) {
    // Names every series of the panel, hidden ones included.
    for (const auto& series : m_chart.m_series) {
      if (series->panel != panel) continue;
      if (!caption.IsEmpty()) caption += ", ";
      caption += series->name;
    }
    color = m_chart.FixedColorB == RGB(92, 92, 92) ? m_chart.AxisColor : m_chart.FixedColorB;
    const CRect& box = m_chart.m_places[static_cast<std::size_t>(panel)].closeBox;
    ChartLine(m_dc, box.TopLeft(), box.BottomRight(), m_chart.AxisColor);
    // Shifted up by one pixel, because LineTo leaves out the end point; this way the two strokes
    // mirror each other.
    ChartLine(m_dc, CPoint(box.left, box.bottom - 1), CPoint(box.right, box.top - 1),
              m_chart.AxisColor);
  }
  // The prompt appears only on the panel that holds the series waiting to be confirmed.
  if (!m_chart.m_confirming.IsEmpty() && m_chart.GetSeriesPanel(m_chart.m_confirming) == panel) {
    caption += "   [" + m_chart.m_confirming + ": Enter keeps it, Esc drops it]";
  }
  ChartText(m_dc, caption, header, color, DT_LEFT | DT_END_ELLIPSIS);
}
