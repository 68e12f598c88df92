#pragma once
// The imbalance monitor (kind 158): the opening and closing imbalances the exchanges publish,
// one row per symbol and exchange, with the buy and the sell total of every imbalance the
// station knows as two bars in the status bar. The rows are the cache's exchange-alert records
// (ImbalanceRows.h); the window lists those whose current imbalance reaches its minimum and that
// pass its column conditions. An alert repaints its row only; sorting, the totals and the page
// follow at most once a second, and only after something came.

#include <memory>
#include <unordered_map>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/imbalance/ImbalanceRows.h"
#include "platform/base/String.h"

class CAlert2Msg;
class CImbMonView;
class CMdxListRply2Msg;
class COrvStatusBar;

class CImbMonFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CImbMonFrame)

 public:
  static constexpr int kKind = 158;
  static constexpr UINT kTemplate = 695;
  static constexpr UINT kCmdLinkMode = 32886;
  static constexpr UINT kCmdChart = 33391;
  static constexpr UINT kCmdChartProgram = 32817;
  static constexpr UINT kCmdLevelTwo = 32882;
  static constexpr UINT kCmdLevelOne = 32892;
  static constexpr UINT kCmdTimeAndSales = 32808;
  static constexpr UINT kCmdToggleMenu = 32804;
  // The market code whose right lets the station ask for the second market's list.
  static constexpr int kSecondListMarket = 24;
  // The status bar's panes: the buy total, the sell total, the rest, the mail mark.
  static constexpr int kBuyPane = 0;
  static constexpr int kSellPane = 1;
  static constexpr int kMailPane = 3;

  CImbMonFrame();
  ~CImbMonFrame() override;

  CImbMonView* GetView() const { return m_view; }
  void SetView(CImbMonView* view) { m_view = view; }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  bool IsDirty() const { return m_dirty; }
  // The status bar's bars and texts from every record the cache holds.
  void UpdateImbalanceTotals();
  // The colours of the two bars and their texts.
  void ColourTotals(const SImbLook& look);
  // Registers for the alerts, then asks for every market's list afresh.
  void Subscribe();
  // The list's column header, which the trader may hide (its menu then rides on the row menu).
  bool IsHeaderShown() const { return m_showHeader; }
  void SetHeaderShown(bool on) { m_showHeader = on; }

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnStationConfig() override;
  void OnCacheReset() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnTimer1s() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  // The window keys: linking and sending the selected symbol are the window's own, the rest the
  // program's.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnLinkMode();
  void OnOpenChart();
  void OnStartChartProgram();
  void OnOpenLevelTwo();
  void OnOpenLevelOne();
  void OnOpenTimeAndSales();
  void OnUpdateNeedsRecord(CCmdUI* cmd);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void RequestLists();
  void WriteSettings(const CString& section);
  CString SelectedSymbol() const;

  CImbMonView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  bool m_dirty = false;
  bool m_firstWindow = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  bool m_showHeader = true;
};

class CImbMonView : public CListWindowView, public IImbFilterHost {
  DECLARE_DYNCREATE(CImbMonView)

 public:
  static constexpr UINT kRowMenu = 523;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdFilterByCell = 33168;
  static constexpr UINT kCmdClearFilters = 32841;
  static constexpr UINT kCmdOpenFilters = 32842;
  static constexpr UINT kCmdSaveFilters = 32843;
  static constexpr UINT kCmdSaveFiltersAs = 32844;
  static constexpr UINT kCmdSettings = 32919;
  static constexpr UINT kCmdHeaderRow = 32917;
  // A column shown again in the settings comes back this wide.
  static constexpr int kShownAgainWidth = 70;
  // What a double click on a row does (the settings' "DoubleClkAct").
  enum DoubleClickAction : int {
    kNoAction,
    kLinkSymbol,
    kToOrderWindow,
    kLevelOne,
    kLevelTwo,
    kMiniTicket,
    kChartProgram,
    kChart,
    kMarketStatus,
  };

  CImbMonView();
  ~CImbMonView() override;

  void OnInitialUpdate() override;
  // A pushed alert: the record's row shows, repaints or hides; a record new to the window gets
  // a row. Nothing is sorted here.
  void OnAlertMsg(const CAlert2Msg& alert);
  // A market's list: a row for each record the window does not list yet, then every row judged.
  void OnListReply(const CMdxListRply2Msg& reply);
  // Every row judged again by the minimum and the conditions; the shown ones listed afresh.
  void ApplyFilters();
  // The list sorted, repainted, and the totals counted again.
  void RefreshDisplay();
  // Forgets every row (the records stay the cache's).
  void ClearRows();

  // The record of the focused row, null when there is none, and its symbol.
  const CExchAlertInfo* GetSelectedRecord() const;
  CString GetSelectedSymbol() const;
  const CExchAlertInfo* RecordAt(int item) const;
  int GetItemCount() const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  bool IsShown(const CExchAlertInfo& record) const;
  void LinkSelectedSymbol();
  void SendSymbolToOrderWindow();
  void DoDoubleClickAction(const CExchAlertInfo& record);

  // Shows or hides the column header as the frame says.
  void ShowHeaderRow();
  // Takes a look the settings chose: columns, colours, minimum and double click.
  void ApplyLook(const SImbLook& look);
  SImbLook& Look() { return m_look; }
  const SImbLook& Look() const { return m_look; }
  CImbMonFilter& Filter() { return m_filter; }
  // The layout the list shows now, in display order.
  void CaptureColumns();
  void SaveSettings(const CString& section);

  // ---- IImbFilterHost
  CString ColumnTitle(int id) const override;
  bool IsColumnShown(int id) const override { return ColumnIndexOf(id) >= 0; }
  void MarkHeading(int id, const CString& text, bool filtered) override;
  void Refilter() override { ApplyFilters(); }
  HWND FilterDialogOwner() const override { return GetSafeHwnd(); }
  bool EditCondition(int id, const CString& title, CFilterItem& condition) override;

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  CString BuildDragText() const override;
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  void OnHeaderPressed(int index) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnLinkSymbolCommand() { LinkSelectedSymbol(); }
  void OnUpdateLinkSymbol(CCmdUI* cmd);
  void OnToOrderWindow() { SendSymbolToOrderWindow(); }
  void OnFilterColumn();
  void OnUpdateFilterColumn(CCmdUI* cmd);
  void OnClearColumnFilter();
  void OnUpdateClearColumnFilter(CCmdUI* cmd);
  void OnFilterByCell();
  void OnUpdateFilterByCell(CCmdUI* cmd);
  void OnClearFilters() { m_filter.ClearAll(); }
  void OnUpdateClearFilters(CCmdUI* cmd);
  void OnOpenFilters() { m_filter.Open(); }
  void OnSaveFilters() { m_filter.Save(); }
  void OnSaveFiltersAs() { m_filter.SaveAs(); }
  void OnSettings();
  void OnHeaderRow();
  void OnUpdateHeaderRow(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  SImbRow* FindRow(const CString& key) const;
  // A row for a record the cache holds under `key`; null when it holds none.
  SImbRow* AddRow(const CString& key);
  // Lists the row at the end, or takes it off the list, as the rules now say.
  void ShowOrHide(SImbRow& row);
  int FindItemOf(const SImbRow& row) const;
  bool MayShowMarket(int marketCode) const;
  void BuildColumns();

  CImbMonFrame* m_frame = nullptr;
  SImbLook m_look;
  SImbContext m_ctx;
  CBoundColumns<SImbRow, SImbContext> m_columns;
  CImbMonFilter m_filter;
  std::unordered_map<CString, std::unique_ptr<SImbRow>> m_rows;
  // The rows in the order they came, for a list built afresh.
  std::vector<SImbRow*> m_arrivals;
  // The column of the last right click, on the header or on a row, and the row's record.
  int m_clickedId = -1;
  bool m_clickedHeader = false;
  const CExchAlertInfo* m_clickedRecord = nullptr;
};
