#pragma once
// CPositionSummaryFrame: the window of the position summary. Around its list it keeps a totals
// bar (one line drawn like a row, above or below the list or hidden), a tab bar that switches
// between positions and spreads, and the status bar with the totals. It registers for the
// accounts' position messages, hands positions, quotes and account changes to its view, turns
// the cache's recalculations and the fast tick into work on the view, and keeps its placement in
// its settings section ("PositionSummary-%d").

#include <memory>
#include <utility>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/TotalsBar.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"

class COrvStatusBar;
class CCmdUI;
class CListCtrl;
class CPositionItemEx;
class CPositionSummaryView;

// The bar that shows the totals row in a one-line list of the view's columns.
class CPsTotalsBar : public CTotalsBar {
  DECLARE_DYNAMIC(CPsTotalsBar)

 public:
  static constexpr UINT kBarId = 502;

  void SetView(CPositionSummaryView* view) { m_view = view; }
  // The list holds one item: the view's totals row.
  void ShowTotalsRow();

 protected:
  // The row is painted in the view's visible columns, taken before each paint.
  void OnPrePaint(CListCtrl& list) override;
  bool PaintItem(CListCtrl& list, CDC& dc, int item, const CRect& rect, bool selected) override;

 private:
  CPositionSummaryView* m_view = nullptr;
  std::vector<std::pair<int, int>> m_columns;
};

// The tabs under the list: Positions and Spreads.
class CPsTabBar : public CDialogBar {
  DECLARE_DYNAMIC(CPsTabBar)

 public:
  static constexpr UINT kTemplate = 2342;
  static constexpr UINT kBarId = 501;
  static constexpr UINT kTabId = 1708;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetView(CPositionSummaryView* view) { m_view = view; }
  void SelectTab(int tab);
  int GetCurrentTab() const;

 protected:
  void OnSelChange(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CPositionSummaryView* m_view = nullptr;
};

class CPositionSummaryFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CPositionSummaryFrame)

 public:
  static constexpr int kKind = 106;
  static constexpr UINT kTemplate = 482;
  // Window commands on the selected row, and the menu bar's own.
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdMarketWindow = 32882;
  static constexpr UINT kCmdOrderWindow = 32892;
  static constexpr UINT kCmdTasWindow = 32808;
  static constexpr UINT kCmdChartProgram = 32817;
  static constexpr UINT kCmdChartWindow = 33391;
  static constexpr UINT kCmdLinkMode = 32886;
  // The status bar's panes with the totals shown, and without.
  static constexpr int kTotalsMailPane = 5;
  static constexpr int kPlainMailPane = 1;

  CPositionSummaryFrame();
  ~CPositionSummaryFrame() override;

  CPositionSummaryView* GetView() const { return m_view; }
  void SetView(CPositionSummaryView* view) { m_view = view; }
  COrvStatusBar* GetStatusBar() const;
  CPsTotalsBar* GetTotalsBar() const { return m_totalsBar.get(); }
  CPsTabBar* GetTabBar() const { return m_tabBar.get(); }
  CListCtrl* GetTotalsList() const;
  bool IsFirstOfKind() const { return m_firstOfKind; }
  bool IsActiveFrame() const { return m_active; }
  bool ShowsTitle() const { return m_showTitle; }
  bool ShowsMenu() const { return m_showMenu; }
  bool ShowsStatus() const { return m_showStatus; }
  const SWindowArgs* GetOpenArgs() const { return m_openArgs.get(); }

  // The view loaded its settings and built its columns.
  void OnViewReady();
  void RegisterPositions(bool on);
  void RequestQuote(const CString& sym, bool subscribe, char instrument);
  void SaveWindowPos();
  // Which periodic hook re-sorts the view, by its "SortInterval".
  void UpdatePeriodicHook();
  // Docks the totals bar at the top (0), the bottom (1), or hides it (any other value).
  void PlaceTotalsBar(int position);
  void SetPaneText(int pane, const CString& text);
  void RepaintStatus();
  // Four owner-drawn totals panes before the mail pane while the view shows its totals in the
  // status bar; else only the message pane and the mail pane.
  void SetStatusPanes();
  int GetMailPane() const { return MailPane(); }
  // The title, after the station's label while the custom caption is on.
  void SetTitleText(const CString& title);
  bool HasCustomCaption() const { return GetCustomCaption() != nullptr; }

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnFastTimer2() override;
  void OnTimer5s() override;
  void OnTimer10s() override;
  void OnTimer15s() override;
  void OnTimer30s() override;
  void OnTimer60s() override;
  void OnTimer300s() override;
  void OnAccountsRecalculated() override;
  void OnQuoteRecordsUpdated() override;
  void OnQuoteRecordsRemoved() override;
  void OnCommissionRatesChanged() override;
  void OnAccountsReset() override;
  void OnAccountsLoaded() override;
  void OnStartupComplete() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void RefreshView() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Hot keys go to the view, which acts on its selected rows.
  HWND HotKeyTarget() override;

  // The record of the one selected row, or null.
  const CPositionItemEx* SelectedRecord() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnMarketWindow();
  void OnOrderWindow();
  void OnTasWindow();
  void OnChartProgram();
  void OnChartWindow();
  void OnUpdateRowCommand(CCmdUI* cmd);
  void OnLinkMode();
  LRESULT OnColumnsChanged(WPARAM wParam, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CString LayoutFile() const;
  CString SelectedQuoteSymbol() const;
  // A market window for the selected row: options entry, ladder, or book (or order ticket).
  void OpenForSelected(bool orderWindow);

  CPositionSummaryView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  std::unique_ptr<CPsTotalsBar> m_totalsBar;
  std::unique_ptr<CPsTabBar> m_tabBar;
  std::unique_ptr<SWindowArgs> m_openArgs;
  bool m_firstOfKind = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  bool m_active = false;
};
