#pragma once
// CStockWatchFrame: the stock watch window (kind 104), one view of symbol lines with live
// level 1 quotes, opened by CStationWindows::OpenStockWatchWindow. It hands the view the quotes,
// alerts and news it registered for, runs the view's batched repaint on the 250 ms hook, the
// highlight countdown every second and the interval sort, and keeps its settings in its section of
// the layout file ("StockWatch-%d", or "StockWatch-0", which new windows start from).

#include <memory>

#include "manager/core/frame/BaseFrame.h"

class CAlertLegendDlg;
class COrvStatusBar;
class CQuoteInfo;
class CStockWatchView;

class CStockWatchFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CStockWatchFrame)

 public:
  static constexpr int kKind = 104;
  static constexpr UINT kTemplate = 251;
  static constexpr const char* kMarketWatchSection = "MarketWatch-0";
  static constexpr UINT kCmdAlertLegend = 32918;
  // The header menu's close entry.
  static constexpr UINT kCmdCloseWindow = 32905;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdLinkMode = 32886;
  // Windows opened for the selected line's symbol.
  static constexpr UINT kCmdChartWindow = 33391;
  static constexpr UINT kCmdChartProgram = 32817;
  static constexpr UINT kCmdTasWindow = 32808;
  static constexpr UINT kCmdMarketWindow = 32882;
  static constexpr UINT kCmdOrderWindow = 32892;
  // The status bar's panes: the stretching text pane and the mail mark.
  static constexpr int kMailPane = 1;

  CStockWatchFrame();
  ~CStockWatchFrame() override;

  CStockWatchView* GetView() const { return m_view; }
  void SetView(CStockWatchView* view) { m_view = view; }
  bool HasQuotes() const { return m_quotesReceived; }
  bool IsHeaderShown() const { return m_showHeader; }
  void SetHeaderShown(bool on) { m_showHeader = on; }
  bool IsTitleShown() const { return m_showTitle; }
  bool IsStatusShown() const { return m_showStatus; }
  COrvStatusBar* GetStatusBar() const;
  // The window's place: its own section and the template section that new windows start from.
  void SaveWindowPos();

  // Before the first quote reply the list file is loaded; afterwards the rows subscribe again.
  void RefreshList(bool force);
  // The alert and news registrations of the window.
  void Register(bool on);
  // The periodic sort the view's interval asks for (none when it is off).
  void ApplySortInterval();
  void SuspendSortTimer();
  // The legend of the status icons: opened once, brought to the front afterwards.
  void ShowAlertLegend();
  CAlertLegendDlg* GetAlertLegend() const { return m_legend; }

  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnSpreadChanged(CSpreadInfo* spread) override;
  void OnAccountsRecalculated() override;
  void OnAccountsReset() override;
  void OnQuoteRecordsUpdated() override;
  void OnSharedListChanged() override;
  void OnFastTimer2() override;
  void OnTimer1s() override;
  void OnTimer2s() override;
  void OnTimer5s() override;
  void OnTimer10s() override;
  void OnTimer15s() override;
  void OnTimer30s() override;
  void OnTimer60s() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  // The view answers the hot keys: they act on its selected line.
  HWND HotKeyTarget() override;
  // Escape ends link mode, else a row's Alt-drag, else a rubber band; an edit takes its own.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The window commands of the header menu, and the list header's divider double click.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnClose();
  void OnDestroy();
  int OnCreate(LPCREATESTRUCT cs);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLinkMode();
  void OnChartWindow();
  void OnChartProgram();
  void OnTasWindow();
  void OnMarketWindow();
  void OnOrderWindow();
  void OnUpdateSymbolWindow(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

  // The quote record of the one selected symbol line, or null.
  const CQuoteInfo* SelectedRecord() const;
  void OpenForSelected(bool orderWindow);

 private:
  CStockWatchView* m_view = nullptr;
  bool m_quotesReceived = false;
  bool m_showHeader = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  bool m_firstOfKind = false;
  bool m_marketWatch = false;
  bool m_closing = false;
  CAlertLegendDlg* m_legend = nullptr;
};
