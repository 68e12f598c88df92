#pragma once
// CStockWatchFrame: the stock watch window (kind 104), one view of symbol lines with live
// level 1 quotes, opened by CGlobal::OpenStockWatchWindow. It hands the view the quotes, alerts and
// news it registered for, runs the view's batched repaint on the 250 ms hook, the highlight
// countdown every second and the interval sort, and keeps its settings in its section of the layout
// file ("StockWatch-%d", or "StockWatch-0", which new windows start from).

#include "manager/core/frame/BaseFrame.h"

class CAlertLegendDlg;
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

  CStockWatchFrame();
  ~CStockWatchFrame() override;

  CStockWatchView* GetView() const { return m_view; }
  void SetView(CStockWatchView* view) { m_view = view; }
  bool HasQuotes() const { return m_quotesReceived; }
  bool IsHeaderShown() const { return m_showHeader; }
  void SetHeaderShown(bool on) { m_showHeader = on; }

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
  void OnRefresh() override;
  void OnSettingsChanged(int value, const CString& text) override;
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
  DECLARE_MESSAGE_MAP()

 private:
  CStockWatchView* m_view = nullptr;
  bool m_quotesReceived = false;
  bool m_showHeader = true;
  bool m_firstOfKind = false;
  bool m_marketWatch = false;
  bool m_closing = false;
  CAlertLegendDlg* m_legend = nullptr;
};
