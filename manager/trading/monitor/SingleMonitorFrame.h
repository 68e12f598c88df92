#pragma once
// CSingleMonitorFrame: the window of the order and trade monitor. It registers for the order
// flow of every account, hands pushed orders, trades, identifiers, events and account changes to
// its view, chains the paged query for the trades of a prior date, raises the fill alerts, and
// keeps its placement and bars in its settings section ("SingleMonitor-%d"). Several monitors may
// be open; a monitor closed by the user leaves its settings as the defaults of the next one.

#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class COrvStatusBar;
class CTmAttribLegendDlg;
class CTmActionDlg;
class CSingleMonitorView;
class CTmInstBar;
class CTmOtBar;
class CTradeListRplyMsg;
class CTradeUpdateMsg;
class CTradeUpdateItem;

class CSingleMonitorFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CSingleMonitorFrame)

 public:
  static constexpr int kKind = 156;
  static constexpr UINT kTemplate = 375;
  static constexpr UINT kTabBarTemplate = 491;
  static constexpr UINT kInstBarTemplate = 687;
  static constexpr UINT kTabBarId = 501;
  static constexpr UINT kInstBarId = 502;
  static constexpr int kPriorPageSize = 250;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdOrderLegend = 32857;
  static constexpr UINT kCmdTradeLegend = 32870;
  // A prior-date query without a page for this long is given up.
  static constexpr OrvTime kPriorQueryTimeout = 60;

  // What the opener hands a new monitor: its settings section, and the account, symbol and
  // instrument class it starts filtered on ('E', 'O', 'F', 'X' or 0 for all).
  struct SOpenRequest {
    CString section = "SingleMonitor-0";
    CString acct;
    CString sym;
    char instrument = 0;
  };
  // Opens a monitor window with its list through the station's opener of the kind (directly
  // from the template where no opener is registered); null when none was opened.
  static CSingleMonitorFrame* Open(const SOpenRequest& request);
  // The kind's display name, which the window's message boxes take as their caption.
  static CString KindName();

  CSingleMonitorFrame();
  ~CSingleMonitorFrame() override;

  BOOL CreateFromTemplate();
  CSingleMonitorView* GetView() const { return m_view; }
  void SetView(CSingleMonitorView* view) { m_view = view; }
  COrvStatusBar* GetStatusBar() const;
  CTmOtBar* GetTabBar() const { return m_tabBar.get(); }
  CTmInstBar* GetInstBar() const { return m_instBar.get(); }
  CTmActionDlg* GetActionDlg() const { return m_actionDlg.get(); }
  bool IsFirstOfKind() const { return m_firstOfKind; }
  // The account the window was opened for, empty for every account.
  const CString& GetAcctFilter() const { return m_acctFilter; }
  bool ShowsInstBar() const { return m_showInstBar; }
  bool ShowsStatus() const { return m_showStatus; }

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  // The title (the station, and the filter file when there is one), after this instance's
  // name when several stations run side by side.
  void SetWindowTitle(const CString& text) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void RefreshView() override;
  void OnTimer2s() override;
  void OnTimer10s() override;
  void OnOrderListLoaded(char instrument) override;
  void OnTradeListLoaded(char instrument) override;
  void OnAccountsLoaded() override;
  void OnStartupComplete() override;
  void OnSelectMonitorTab() override;
  // A local program asks for the change dialog of the newest open order (in its price box).
  void OnChangeOrderRequest() override;
  void OnChangeOrderRequestAlt() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;

  // ---- The prior-date query
  void RequestPriorTrades(const CString& date, int marker, char instrument);
  // The trader chose another date: its query goes out now, or, while one runs, when that one
  // answers or gives up; the running query's pages are not listed under the new date.
  void QueryPriorDate(const CString& date);
  bool IsPriorQueryWaiting() const { return m_priorWaiting; }
  bool IsPriorLoading() const { return m_priorLoading; }
  bool IsPriorComplete() const { return m_priorComplete; }
  int GetLastRequestedMarker() const { return m_lastMarker; }
  void OnTradeListReply(CTradeListRplyMsg& reply);

  void RegisterOrderFlow(bool on);
  void SetTabText(int tab, const CString& text);
  // The view loaded its rows: updates reach it from now on.
  void SetOrderUpdatesAccepted(bool on) { m_ordersAccepted = on; }
  void SetTradeUpdatesAccepted(bool on) { m_tradesAccepted = on; }
  bool AcceptsOrderUpdates() const { return m_ordersAccepted; }
  bool AcceptsTradeUpdates() const { return m_tradesAccepted; }
  // Writes the window rectangle under "WindowPos" of its section and of "SingleMonitor-0".
  void SaveWindowPos();
  void SetPaneText(int pane, const CString& text);

  // ---- The quote of the symbol the view's order dialogs work on
  // Subscribes (or withdraws) the level-1 quote of a symbol; an empty symbol does nothing.
  void SubscribeSymbolQuote(const CString& symbol, bool subscribe);
  const CString& GetQuoteSymbol() const { return m_quoteSymbol; }

  // ---- The legends of the attribute letters: at most one of each kind, null when closed.
  CTmAttribLegendDlg* GetLegend(bool trades) const { return m_legends[trades ? 1 : 0]; }
  void ShowLegend(bool trades);
  // The legend closed itself.
  void LegendClosed(bool trades) { m_legends[trades ? 1 : 0] = nullptr; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Escape ends link mode; Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+arrows walk the windows.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Hot keys arrive here as commands; the view runs the monitor's own.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  // A double click on the status bar's mail pane opens the mail.
  void OnLButtonDblClk(UINT flags, CPoint point);
  // Minimising or maximising keeps the normal place first.
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnOrderLegend() { ShowLegend(false); }
  void OnTradeLegend() { ShowLegend(true); }
  void OnToggleInstBar();
  void OnUpdateToggleInstBar(CCmdUI* cmd);
  void OnInstSwitch(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void HandUpdateToView(CBaseMsg& msg, void* context);
  void OnTradeUpdate(CTradeUpdateMsg& msg, CTradeUpdateItem* record);
  // A reply to the quote asked for the waiting rows, or for the quote symbol.
  void OnQuoteSymbolReply(CQuoteRplyMsg& reply);
  void RaiseTradeAlerts(const CTradeUpdateMsg& msg, CTradeUpdateItem* record);
  CString LayoutFile() const;

  CSingleMonitorView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  std::unique_ptr<CTmOtBar> m_tabBar;
  std::unique_ptr<CTmInstBar> m_instBar;
  std::unique_ptr<CTmActionDlg> m_actionDlg;
  bool m_firstOfKind = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  bool m_showInstBar = false;
  CString m_acctFilter;
  CString m_symFilter;
  char m_instrument = 0;
  bool m_ordersAccepted = false;
  bool m_tradesAccepted = false;
  bool m_priorLoading = false;
  bool m_priorComplete = false;
  int m_lastMarker = 0;
  OrvTime m_lastPriorPageAt = 0;
  bool m_priorWaiting = false;
  CString m_priorWanted;
  CString m_quoteSymbol;
  CTmAttribLegendDlg* m_legends[2] = {nullptr, nullptr};
};
