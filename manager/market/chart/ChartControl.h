#pragma once
// CChartControl: the chart window's own chart control. A store of bars and what is drawn over
// them: panels from 0 stacked top to bottom; named series, each in a panel with a type (497 a
// line, 500 OHLC bars, 501 candles, 502 a close line, 503 volume) and one value per record;
// records from 1 on one time axis shared by every series, each with a chart date (ChartDates.h);
// indicators computed from the price series; drawings, reference lines and the last-trade
// marker; and the view state (visible records, suspended painting). It paints into its window's
// display list (ChartDraw.cpp) and tells its owner what the user did through IChartEvents, on
// the GUI thread. Its files are text of its own (ChartFile.cpp), read as untrusted input.

#include <limits>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/core/Wnd.h"

class CDC;

// What the control tells its owner.
class IChartEvents {
 public:
  virtual ~IChartEvents() = default;
  // A panel's bars were drawn; what the owner shows on it (ShowLastTick) is drawn next.
  virtual void OnPanelDrawn(int /*panel*/) {}
  // A right click on a series (kind 604) or on a drawing (kind 1000).
  virtual void OnObjectRightClick(int /*kind*/, const CString& /*name*/) {}
  // A click on a panel's close box (kind 1001), or another action on an object.
  virtual void OnObjectAction(int /*kind*/, const CString& /*name*/, int /*x*/, int /*y*/) {}
  virtual void OnBackgroundRightClick() {}
  // The range the user was asked for (SelectRange) is chosen and now the visible records.
  virtual void OnRangeSelected() {}
  virtual void OnActiveStart() {}
  virtual void OnActiveEnd() {}
  // Once for each indicator the control offers, when it is created.
  virtual void OnIndicatorListed(const CString& /*name*/, int /*code*/) {}
  // An indicator added with confirmation was kept (Enter or a click) or, after
  // OnIndicatorCancel, dropped (Esc).
  virtual void OnIndicatorEnd() {}
  virtual void OnIndicatorCancel() {}
  virtual void OnTextNotice(const CString& /*text*/) {}
};

class CChartControl : public CWnd {
  DECLARE_DYNAMIC(CChartControl)

 public:
  static constexpr int kTypeLine = 497;
  static constexpr int kTypeBars = 500;
  static constexpr int kTypeCandles = 501;
  static constexpr int kTypeCloseLine = 502;
  static constexpr int kTypeVolume = 503;
  static constexpr int kObjectSeries = 604;
  static constexpr int kObjectDrawing = 1000;
  static constexpr int kObjectPanelClose = 1001;
  static constexpr int kToolTrendLine = 2;
  static constexpr int kToolFreehand = 13;
  static constexpr int kToolCount = 14;
  // A record without a value in a series.
  static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  static bool HasValue(double value) { return value == value; }

  // The indicators the control offers: code, name, whether it lies over the prices.
  struct SIndicatorKind {
    int code;
    const char* name;
    bool overlay;
  };
  static const std::vector<SIndicatorKind>& IndicatorKinds();

  CChartControl();
  ~CChartControl() override;

  // A child window of `parent`; the indicators are announced to `events` once it exists.
  BOOL CreateChart(CWnd* parent, const CRect& rect, UINT id, IChartEvents* events);
  void SetEvents(IChartEvents* events) { m_events = events; }

  // --- Set-up
  void ResetChart();
  COLORREF BackColor1 = RGB(12, 12, 12);
  COLORREF BackColor2 = RGB(12, 12, 12);
  COLORREF BackColor3 = RGB(12, 12, 12);
  COLORREF GridColor = RGB(45, 45, 45);
  COLORREF AxisColor = RGB(230, 230, 230);
  COLORREF UpColor = RGB(64, 255, 64);
  COLORREF DownColor = RGB(255, 72, 72);
  COLORREF FixedColorA = RGB(24, 24, 24);  // the info panel's background
  COLORREF FixedColorB = RGB(92, 92, 92);  // reference lines and panel captions
  bool HorzGrid = true;
  bool VertGrid = true;
  bool InfoPanel = true;
  bool Antialias = true;
  bool SectionSeparators = true;
  bool IntradayAxis = true;
  bool StartupFlagA = false;
  bool StartupFlagB = false;
  int StartupNumber = 0;
  bool NewSymbol = false;
  bool ActiveFlag = false;
  int Decimals = 2;
  int ScaleSide = 2;  // 1 left, 2 right
  int SavedInterval = 1;
  // Bars were asked for and have not come: the mouse shows the wait cursor over the chart.
  bool Waiting = false;
  CString Symbol;
  void SymbolNotice(int kind, const CString& symbol, const CString& text);

  // --- Panels and series
  int AddPanel();
  int PanelCount() const { return m_panelCount; }
  bool AddSeries(const CString& name, int type, int panel);
  // Harmless for a series that is not there.
  void RemoveSeries(const CString& name);
  int SeriesCount() const { return static_cast<int>(m_series.size()); }
  CString SeriesName(int index) const;
  int SeriesType(const CString& name) const;
  COLORREF GetSeriesColor(const CString& name) const;
  void SetSeriesColor(const CString& name, COLORREF color);
  void SetSeriesLineWidth(const CString& name, int width);
  bool GetSeriesVisible(const CString& name) const;
  void SetSeriesVisible(const CString& name, bool visible);
  // Negative when there is no such series.
  int GetSeriesPanel(const CString& name) const;

  // --- Values
  // Puts `value` at the record of `date`, making that record where the date belongs on the
  // axis when there is none yet (`atFront` says the caller adds older bars, newest first).
  void AddValue(const CString& series, double date, double value, bool atFront);
  bool SetValueAtDate(const CString& series, double date, double value);
  // Every series loses its values; the records go.
  void ClearValues();
  double GetValue(const CString& series, int record) const;
  bool SetValue(const CString& series, int record, double value);
  double GetDate(const CString& series, int record) const;
  // The record of that date, or -1.
  int FindRecord(double date) const;
  static double ToChartDate(int year, int month, int day, int hour, int minute, int second);

  // --- View
  int RecordCount() const { return static_cast<int>(m_dates.size()); }
  int GetFirstVisibleRecord() const { return m_first; }
  int GetLastVisibleRecord() const { return m_last; }
  void SetFirstVisibleRecord(int record);
  void SetLastVisibleRecord(int record);
  int VisibleRecordCount() const {
    return m_last >= m_first && m_first > 0 ? m_last - m_first + 1 : 0;
  }
  void ScrollBack(int records);
  void ScrollForward(int records);
  void ZoomIn(int records);
  void ZoomOut(int records);
  void SuspendPainting(bool suspend);
  bool IsPaintingSuspended() const { return m_suspended; }
  // Recomputes the indicators and keeps the visible range within the records, then repaints.
  void Update();
  void Repaint();
  // The next press and release of the left button over the bars choose the visible records.
  void SelectRange();

  // --- Objects
  bool AddIndicator(int code, const CString& name, int panel, bool confirm);
  void RemoveObject(int kind, const CString& name);
  // The next press and release of the left button over a panel draw the tool (Freehand: the
  // path between them).
  void BeginDrawing(int toolKind, const CString& name);
  void DrawTrendLine(const CString& name);
  CString SelectedObjectName() const { return m_selected; }
  int SelectedObjectKind() const { return m_selected.IsEmpty() ? 0 : kObjectDrawing; }
  COLORREF GetObjectColor(int kind, const CString& name) const;
  void SetObjectColor(int kind, const CString& name, COLORREF color);
  // The panel of the last click (the panel a right-clicked series lies in).
  int CurrentPanel() const { return m_currentPanel; }
  void AddReferenceLine(int panel, double value);
  void RemoveReferenceLine(int panel, double value);
  void ShowLastTick(const CString& series, double price, int direction);
  bool DarvasBoxes = false;
  double DarvasFraction = 0.01;
  int PriceStyle = 0;
  bool PriceStyleFlag = false;
  void SetPriceStyleParam(int which, double value);
  double GetPriceStyleParam(int which) const;

  // --- Files
  // 1 when written; 0 when the file could not be written.
  int SaveChartFile(const CString& path) const;
  // 1 when loaded; 0 for a missing file, -1 for one that could not be read whole, with the
  // reason (which line and why) in `problem`. A file that does not load leaves the chart as it
  // was.
  int LoadChartFile(const CString& path, CString* problem = nullptr);
  static constexpr std::size_t kFileMaxBytes = 64u << 20;
  // The chart as the text a file holds, and back (false, the chart as it was, on bad text).
  CString ChartText() const;
  bool LoadChartText(const CString& text, CString* problem = nullptr);
  // Draws the chart as it shows now into a picture file of the platform's picture service.
  bool SavePicture(const CString& path);

  // --- Drawing
  // The whole chart into `dc` over `area` (the window's paint does this too).
  void Draw(CDC& dc, const CRect& area);
  // Where panel `panel`'s plot lies in the last drawing (empty when not drawn).
  CRect PanelPlot(int panel) const;
  // The x of the middle of a visible record in the last drawing, -1 when it is not visible.
  int RecordX(int record) const;
  // The y of a value of panel `panel`'s scale in the last drawing.
  int ValueY(int panel, double value) const;

  // What is drawn over the bars, as the control keeps it.
  struct SDrawing {
    int tool = 0;
    CString name;
    COLORREF color = RGB(255, 215, 0);
    int panel = 0;
    std::vector<double> dates;   // a point each: the chart date
    std::vector<double> values;  // and the value on the panel's scale
  };
  const std::vector<SDrawing>& Drawings() const { return m_drawings; }
  struct SReferenceLine {
    int panel = 0;
    double value = 0;
  };
  const std::vector<SReferenceLine>& ReferenceLines() const { return m_refLines; }
  // An indicator add is waiting for the user to keep or drop it.
  bool IsConfirmingIndicator() const { return !m_confirming.IsEmpty(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnSetFocus(CWnd* old);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnKillFocus(CWnd* next);
  DECLARE_MESSAGE_MAP()

 private:
  struct SSeries {
    CString name;
    int type = kTypeLine;
    int panel = 0;
    COLORREF color = RGB(230, 230, 230);
    int lineWidth = 1;
    bool visible = true;
    int indicator = -1;  // the indicator code of a computed series
    std::vector<double> values;
    std::vector<double> second;  // an indicator's second line (band, signal)
    std::vector<double> third;
  };
  struct SLastTick {
    CString series;
    double price = 0;
    int direction = 0;
    bool shown = false;
  };
  // Where the last drawing put things, for the mouse and the tests.
  struct SPanelPlace {
    CRect plot;
    CRect closeBox;
    double low = 0;
    double high = 1;
  };
  enum class Mode { None, SelectRange, Drawing };

  friend class CChartFileReader;
  friend class CChartPainter;

  SSeries* Find(const CString& name);
  const SSeries* Find(const CString& name) const;
  // The record of `date`, made where the date belongs when `make`; -1 when absent.
  int RecordOf(double date, bool make);
  void RemovePanelIfEmpty(int panel);
  void ClampView();
  void ComputeIndicator(SSeries& series) const;
  // The series that hold the bars an indicator is computed from: ".close" and its siblings.
  const SSeries* PriceSeries(const char* suffix) const;
  int RecordAt(CPoint point) const;
  int PanelAt(CPoint point) const;
  double ValueAt(int panel, int y) const;
  const SSeries* SeriesNear(int panel, CPoint point) const;
  const SDrawing* DrawingNear(CPoint point) const;
  void FinishConfirmation(bool keep);

  IChartEvents* m_events = nullptr;
  int m_panelCount = 0;
  std::vector<std::unique_ptr<SSeries>> m_series;
  std::vector<double> m_dates;
  int m_first = 0;
  int m_last = 0;
  bool m_suspended = false;
  std::vector<SDrawing> m_drawings;
  std::vector<SReferenceLine> m_refLines;
  SLastTick m_lastTick;
  double m_styleParams[2] = {0, 0};
  CString m_selected;
  int m_currentPanel = 0;
  CString m_confirming;
  Mode m_mode = Mode::None;
  int m_pendingTool = 0;
  CString m_pendingName;
  bool m_pressed = false;
  CPoint m_pressPoint;
  std::vector<CPoint> m_path;
  std::vector<SPanelPlace> m_places;
  CRect m_drawnArea;
};
