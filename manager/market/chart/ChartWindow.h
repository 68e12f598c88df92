#pragma once
// The chart window (kind 162): one symbol's bars at an interval from one minute to monthly, as
// candles, bars or a line, with volume, indicators and drawings, several symbols as tabs below.
// The frame owns the bar above the chart (the Actions and Chart menus, the interval and
// indicator lists) and the subscription to the symbol's quote; the view asks the quote server
// for the bars, turns the reply into the chart control's series, folds live trades into the
// newest bar and fetches older bars when the trader scrolls or zooms past the first one. Its
// settings live in "StockChart-%d" ("StockChart-0" is what new windows start from) and its chart
// in the file of the section's name followed by ".scx".

#include <map>
#include <memory>

#include "manager/core/cache/RecordRefs.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/market/chart/BarItem.h"
#include "manager/market/chart/ChartControl.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/TabCtrl.h"

class CChartView;
class COrvStatusBar;
class CQuoteInfo;
class CQuoteMsg;
class CQuoteRplyMsg;
class CChartRplyMsg;

// The bar above the chart.
class CChartBar : public CDialogBar {
  DECLARE_DYNAMIC(CChartBar)

 public:
  static constexpr UINT kTemplate = 574;
  static constexpr UINT kBarId = 3333;
  static constexpr UINT kActions = 40601;
  static constexpr UINT kChart = 40603;
  static constexpr UINT kIntervalList = 40604;
  static constexpr UINT kIndicatorList = 40693;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  CComboBox& Intervals() { return m_intervals; }
  CComboBox& Indicators() { return m_indicators; }

 private:
  CComboBox m_intervals;
  CComboBox m_indicators;
};

class CChartFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CChartFrame)

 public:
  static constexpr int kKind = 162;
  static constexpr UINT kTemplate = 573;
  static constexpr UINT kCmdLinkMode = 32886;
  static constexpr int kDefaultWidth = 700;
  static constexpr int kDefaultHeight = 500;

  CChartFrame();
  ~CChartFrame() override;

  CChartView* GetView() const { return m_view; }
  void SetView(CChartView* view) { m_view = view; }
  CChartBar* GetBar() const { return m_bar.get(); }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  const CString& GetPendingSymbol() const { return m_pendingSymbol; }
  bool ShowsCaption() const { return m_showCaption; }

  // Asks for the symbol's quote (`registering`: and its updates), or ends the subscription and
  // drops what the chart kept of the symbol's quote.
  void ApplySymbol(const CString& symbol, bool registering);
  void RebuildTitle();
  void SaveWindowPos();

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  CString GetLinkStepSymbol() const override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  // Closed by the trader: the chart keeps nothing (only the exit and the layout save do).
  void SaveSettings() override {}
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLinkMode();
  void OnActions();
  void OnChartMenu();
  void OnIntervalChosen();
  void OnUpdateAlways(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowBarMenu(UINT button, int position);
  // The key's work (numbered as the frame's key handling goes); true when it is consumed.
  bool TranslateChartKey(const MSG& msg);

  std::unique_ptr<CChartBar> m_bar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CChartView* m_view = nullptr;
  CString m_pendingSymbol;
  bool m_firstOfKind = true;
  bool m_showCaption = true;
  bool m_active = false;
};

// The settings the view keeps in the window's section.
struct SChartSettings {
  COLORREF back1 = RGB(12, 12, 12);
  COLORREF back2 = RGB(12, 12, 12);
  COLORREF axis = RGB(230, 230, 230);
  COLORREF grid = RGB(45, 45, 45);
  COLORREF barUp = RGB(64, 255, 64);
  COLORREF barDown = RGB(255, 72, 72);
  bool lastTickBox = true;
  bool horzGrid = true;
  bool vertGrid = true;
  bool leftAxis = false;
  bool prevCloseLine = true;
  bool infoPanel = true;
  bool antialias = true;
  bool timeRange = true;
  bool sectionSep = true;
  bool tabBar = true;
  bool sortTabs = true;
  double darvasPct = 1.0;
  CString rangeStart = "093000";
  CString rangeEnd = "160000";
};

class CChartView : public CView, public IChartEvents {
  DECLARE_DYNCREATE(CChartView)

 public:
  static constexpr UINT kChartId = 1029;
  static constexpr UINT kTabsId = 1708;
  static constexpr int kLeastRequest = 402;
  // Commands (the menus of the window and the keys of its frame).
  static constexpr UINT kCmdSymbolEntry = 33273;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdRemoveTab = 33174;
  static constexpr UINT kCmdCloseOtherTabs = 33176;
  static constexpr UINT kCmdScrollBack = 33250;
  static constexpr UINT kCmdScrollForward = 33251;
  static constexpr UINT kCmdScrollEnd = 33252;
  static constexpr UINT kCmdPageBack = 33228;
  static constexpr UINT kCmdPageForward = 33229;
  static constexpr UINT kCmdZoomIn = 33254;
  static constexpr UINT kCmdZoomOut = 33227;
  static constexpr UINT kCmdSelectRange = 33253;
  static constexpr UINT kCmdEditRange = 40644;
  static constexpr UINT kCmdBarValues = 40645;
  static constexpr UINT kCmdAddIndicator = 33289;
  static constexpr UINT kCmdAddListedIndicator = 59156;
  static constexpr UINT kCmdRemoveSeries = 33303;
  static constexpr UINT kCmdSeriesColour = 33308;
  static constexpr UINT kCmdRemoveObject = 40689;
  static constexpr UINT kCmdObjectColour = 40690;
  static constexpr UINT kCmdCandles = 40625;
  static constexpr UINT kCmdLine = 40628;
  static constexpr UINT kCmdBars = 40626;
  static constexpr UINT kCmdInfoPanel = 40657;
  static constexpr UINT kCmdDarvas = 33302;
  static constexpr UINT kCmdSettings = 32821;
  static constexpr UINT kCmdSavePicture = 40621;
  static constexpr UINT kCmdOpenChart = 33274;
  static constexpr UINT kCmdSaveChart = 33277;
  static constexpr UINT kCmdSaveDefault = 32958;
  static constexpr UINT kCmdNewChart = 40649;
  static constexpr UINT kCmdFirstInterval = 40605;
  static constexpr UINT kCmdLastInterval = 40619;
  static constexpr UINT kMsgActive = 1135;
  static constexpr UINT kMsgDropIndicator = 1136;

  CChartView();
  ~CChartView() override;

  // --- The data flow
  void OnInitialUpdate() override;
  void ChangeSymbol(const CString& symbol, bool broadcast);
  // Takes over what the control holds: after a chart file was loaded (`fromFile`), or after the
  // frame applied the symbol again.
  void TakeOverChart(bool fromFile);
  // Loads the chart file at `path` (1 loaded, 0 missing, -1 unreadable). An unreadable file is
  // logged with its line and reason and the trader is told; with `keepCopy` (the window's own
  // file, which its next save replaces) it is first kept beside itself as "<file>.damaged".
  int LoadChartFileTelling(const CString& path, bool keepCopy);
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnChartReply(CChartRplyMsg& reply);
  void OnQuoteUpdate(const CQuoteMsg& quote);
  void Reload();
  void RequestChart(char type, int count);
  void RequestOlderBars(char type);
  void SaveSettings(bool asDefault);
  CString GetIntervalText() const;
  void SelectIntervalInList();
  void AddIndicator(int code, const CString& name);
  CString MakeUniqueName(const CString& base) const;
  void AddSymbolTab(const CString& symbol);
  void SortSymbolTabs();
  void LoadTabList();
  void SaveTabList();

  // The interval number a chart file keeps (1 to 15), and the interval of a number.
  static int IntervalNumber(int interval);
  static int IntervalOfNumber(int number);
  // The interval a digit key picks: 0 is 60 minutes, 7 ten, 8 fifteen, 9 thirty.
  static int IntervalOfDigit(int digit);
  // The chart's request count: at least kLeastRequest, or what the chart shows at once.
  int RequestedCount() const;
  // Bar times made whole: a lone "hhmm" takes the date of the newest full time before it, and
  // every time is padded with zeros to yyyymmddhhmmss; false for a text of any other length.
  static bool FillTimeText(CString& text, CString& rememberedDate);

  CChartControl& Chart() { return m_chart; }
  CTabCtrl& Tabs() { return m_tabs; }
  const SChartSettings& Settings() const { return m_settings; }
  void SetSettings(const SChartSettings& settings) { m_settings = settings; }
  const CString& GetSymbol() const { return m_symbol; }
  int GetInterval() const { return m_interval; }
  void SetInterval(int interval) { m_interval = interval; }
  int GetChartStyle() const { return m_chartStyle; }
  int GetPriceStyle() const { return m_priceStyle; }
  bool HasVolume() const { return m_hasVolume; }
  bool IsDataLoaded() const { return m_dataLoaded; }
  const CBarItem& CurrentBar() const { return m_currentBar; }
  CQuoteInfo* GetQuoteRecord() const { return m_record.get(); }
  // The company's name as the symbol's quote reply gave it.
  const CString& CompanyName() const { return m_companyName; }
  void ForgetQuoteRecord() { m_record.reset(); }
  int GetPricePanel() const { return m_pricePanel; }
  void SetTypedChar(char typed) { m_typed = typed; }
  const std::map<int, CString>& IndicatorTable() const { return m_indicators; }
  const CString& RightClickedObject() const { return m_rightClickedObject; }
  int RightClickedTab() const { return m_rightClickedTab; }
  // Lays the tab bar along the bottom and the chart above it.
  void LayOut();
  // The menu of the tab bar for a right click at `screen` (menu 9190), its remove item as the
  // tab under the point asks.
  void ShowTabMenu(CPoint screen);

  // --- IChartEvents
  void OnPanelDrawn(int panel) override;
  void OnObjectRightClick(int kind, const CString& name) override;
  void OnObjectAction(int kind, const CString& name, int x, int y) override;
  void OnBackgroundRightClick() override;
  void OnRangeSelected() override;
  void OnActiveStart() override;
  void OnActiveEnd() override;
  void OnIndicatorListed(const CString& name, int code) override;
  void OnIndicatorEnd() override;
  void OnIndicatorCancel() override;

 protected:
  void OnDraw(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnActiveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDropIndicator(WPARAM wParam, LPARAM lParam);
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

  void OnSymbolEntry();
  void OnToOrderWindow();
  void OnRemoveTab();
  void OnCloseOtherTabs();
  void OnScrollBack();
  void OnScrollForward();
  void OnScrollEnd();
  void OnPageBack();
  void OnPageForward();
  void OnZoomIn();
  void OnZoomOut();
  void OnSelectRange();
  void OnEditRange();
  void OnBarValues();
  void OnAddIndicatorByDialog();
  void OnAddListedIndicator();
  void OnRemoveSeries();
  void OnSeriesColour();
  void OnRemoveObject();
  void OnObjectColour();
  void OnChartStyle(UINT id);
  void OnPriceStyle(UINT id);
  void OnInterval(UINT id);
  void OnDrawingTool(UINT id);
  void OnInfoPanel();
  void OnDarvas();
  void OnChartSettings();
  void OnSavePicture();
  void OnOpenChart();
  void OnSaveChart();
  void OnSaveDefault();
  void OnNewChart();
  void OnUpdateRecords(CCmdUI* cmd);
  void OnUpdateNotAtEnd(CCmdUI* cmd);
  void OnUpdateAlways(CCmdUI* cmd);
  void OnUpdateRemoveSeries(CCmdUI* cmd);
  void OnUpdateSeriesColour(CCmdUI* cmd);
  void OnUpdateSelectedObject(CCmdUI* cmd);
  void OnUpdateChartStyle(CCmdUI* cmd);
  void OnUpdatePriceStyle(CCmdUI* cmd);
  void OnUpdateInterval(CCmdUI* cmd);
  void OnUpdateInfoPanel(CCmdUI* cmd);
  void OnUpdateDarvas(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void ReadSettings();
  void ApplySettingsToChart();
  void SetUpChart();
  void BuildPriceSeries();
  void RemoveOtherPriceSeries();
  void RemovePriceSeriesWithPlaceholders();
  bool AddBar(const CChartItem& bar, const CString& cutoff, bool atFront);
  void UpdateLastBar(OrvTime t, const CQuoteMsg& quote, bool prePost);
  void ApplyPriceStyle();
  void ResetRequestState();
  int IntervalLength(bool& days) const;
  OrvTime RecordOneTime() const;
  void AfterSeriesRemoved();
  void ShowDataDialog(bool allRecords);
  CString Section() const;
  bool HasRecords() { return m_chart.RecordCount() > 0; }
  CString Series(const char* suffix) const { return m_symbol + suffix; }

  CChartFrame* m_frame = nullptr;
  CQuoteRef m_record;
  CTabCtrl m_tabs;
  CChartControl m_chart;
  CViewDropTarget m_dropTarget;
  int m_pricePanel = 0;
  bool m_dataLoaded = false;
  // The window's own file could not be read nor kept: no save replaces it.
  bool m_fileUntouchable = false;
  bool m_editDataPending = false;
  int m_rightClickedTab = -1;
  bool m_styleChanged = false;
  bool m_hasVolume = false;
  int m_savedLastVisible = 0;
  bool m_wasAtEnd = false;
  bool m_addingIndicator = false;
  bool m_addCancelled = false;
  int m_editFirst = 0;
  int m_editLast = 0;
  int m_requestedCount = kLeastRequest;
  char m_typed = 0;
  CString m_continuationId;
  OrvTime m_endTime = 0;
  CString m_chartDate;
  CString m_rightClickedObject;
  CString m_lastIndicator;
  CString m_symbol;
  CString m_companyName;
  CString m_previousSymbol;
  int m_interval = 1;
  int m_chartStyle = CChartControl::kTypeCandles;
  int m_priceStyle = 0;
  CBarItem m_currentBar;
  double m_currentStart = 0;
  double m_currentEnd = 0;
  std::map<int, CString> m_indicators;
  SChartSettings m_settings;
};
