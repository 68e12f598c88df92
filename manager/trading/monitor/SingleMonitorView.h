#pragma once
// CSingleMonitorView: the list of the order and trade monitor. It shows one of four lists at a
// time: every order (All), the orders with leaves (Open), today's trades (Trade) and the trades
// of a queried earlier date (Prior). It keeps one row per order and trade the station may see,
// each pointing at the cache's record, follows every pushed update, folds the legs of complex
// option orders under their parent, sorts by any column, colours rows by side, status and
// partial fill, filters them by column conditions and keeps its columns and options in the
// window's settings section.
//
// Row stores keep record ids and temporary ids in separate key spaces, as the cache does, so a
// temporary id can never re-key another order's row.

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/monitor/TmRows.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

class CAcctItem;
class CDC;
class CGeneralEventMsg;
class COrderIdMsg;
class CProgressWnd;
class COrderUpdateMsg;
class CCmdUI;
class CSingleMonitorFrame;
class CTradeListRplyMsg;
class CTradeUpdateMsg;
class CTmQuickChangeDlg;
class CTmOrderChangeDlg;
class COrderMsg;
struct STmOrderChange;

// The monitor's options as its section of the layout file keeps them (the columns, sort codes,
// instrument switches and window placement apart); the initial values are the defaults.
struct STmSettings {
  COLORREF partialColor = RGB(255, 255, 128);
  COLORREF cxlColor = RGB(255, 128, 0);
  // The filter file opened at start while restoreFilter is on, and the one last loaded.
  CString startupFilter;
  CString exportFile;
  CString lastFilter;
  bool restoreFilter = false;
  bool sameExpFile = false;
  bool colorBySide = false;
  bool colorPartial = false;
  int startKind = 0;
  bool abbrevSide = false;
  bool saveSort = false;
  bool liveSort = false;
  bool orangeCxl = false;
  bool actionPopup = true;
  int theme = 9;
  bool gridLines = false;
  int tradeSound = 0;
  int tradePopup = 0;
  int tradeBeep = 0;
  CString tradeWav;
  CString partialTradeWav;
  // Where the order change dialog last stood; kept by open windows only.
  CPoint changeDlgPos{-1, -1};
};

class CSingleMonitorView : public CListWindowView, public ITmFilterHost {
  DECLARE_DYNCREATE(CSingleMonitorView)

 public:
  enum ListKind : int { kAll = 0, kOpen = 1, kTrade = 2, kPrior = 3 };
  static constexpr int kLayoutSize = 150;
  static constexpr int kFillerWidth = 70;
  static constexpr int kDefaultWidth = 70;
  static constexpr UINT kHeaderRefreshMsg = 33286;
  // The prior-trades list's date, chosen in its dialog.
  static constexpr UINT kCmdPriorTrades = 33243;
  // The prior-trades list shows its date's trades, asking for them when they are not here.
  static constexpr UINT kPriorShowMsg = 33287;
  static constexpr UINT kCmdOrderHistory = 33379;
  // The selected order's or trade's record in its maintenance window.
  static constexpr UINT kCmdMaintenance = 33390;

  // The colours of a theme: rows, text, grid lines and the three sides.
  struct STheme {
    COLORREF odd, even, text, grid, buy, sell, shortSell;
  };
  static STheme ThemeColors(int theme);

  CSingleMonitorView();
  ~CSingleMonitorView() override;

  void OnInitialUpdate() override;
  CSingleMonitorFrame* GetMonitorFrame() const { return m_frame; }

  // ---- Lists
  int GetListKind() const { return m_kind; }
  bool IsOrderKind() const { return m_kind == kAll || m_kind == kOpen; }
  void SelectList(int kind);
  void LoadOrders();
  void LoadTrades();
  void ShowOrders(bool all);
  void ShowTrades();
  void ShowPriorTrades();
  void Refill();
  void ClearOrderRows();
  void ClearTradeRows();
  void ClearPriorTradeRows();
  void ClearLegLists();
  // Every item out of the list (the rows stay in their stores).
  void ClearList();
  // The accounts were loaded again: every row lets go of its record.
  void DropRecords();
  // Panes 1 and 2 of the frame's status bar; the texts are kept for a frame without one.
  void UpdateStatusCounts();
  // The same, only when the counts moved since they were last shown.
  void ShowChangedCounts();
  const CString& GetStatusText(int pane) const { return m_statusTexts[pane == 1 ? 0 : 1]; }
  // Loads and re-shows of at least this many rows show a progress window over the list, moved
  // on every kLoadProgressStep rows; fewer fill the list before a window would be seen.
  static constexpr int kLoadProgressRows = 5000;
  static constexpr int kLoadProgressStep = 1000;
  // Called after each move of the progress window (tests look at it in the middle of a load).
  void SetLoadProgressHook(std::function<void(CProgressWnd&)> hook) {
    m_loadProgressHook = std::move(hook);
  }

  // ---- Updates
  void OnOrderUpdate(const COrderUpdateMsg& msg, COrderUpdateItem* record);
  void OnTradeUpdate(const CTradeUpdateMsg& msg, CTradeUpdateItem* record);
  void OnPriorTradeUpdate(const CTradeUpdateMsg& msg);
  // Takes the page's trades (the page's list is emptied); the record id of its last item.
  int AddPriorTrades(CTradeListRplyMsg& reply, bool lastPage);
  void OnOrderId(const COrderIdMsg& msg);
  void OnGeneralEvent(const CGeneralEventMsg& msg);
  void OnAcctUpdate(const CString& acct, const CAcctItem& record);
  bool IsTradeShownByClass(const CTradeUpdateItem* trade) const;

  // ---- Price changes of many orders (change selected, and the action palette's)
  // The price rule: 0 the order's own prices plus `step`, 1, 2, 3 the last, bid or ask price
  // plus `step`, 4 to market.
  void SetPendingAction(int code, double step) {
    m_actionCode = code;
    m_actionStep = step;
  }
  int GetPendingActionCode() const { return m_actionCode; }
  // One order changed by the rule at once; false when no replace could go.
  bool ApplyPendingAction(const CTmOrderRow* row);
  // The rule applied to one order: at once for the own-price rule or a complex option order,
  // otherwise once its symbol's quote has come (the order waits for it).
  void RepriceWithQuote(const CTmOrderRow* row);
  // The rule asked of the selected open orders in the change-selected dialog.
  void ChangeSelected();
  static constexpr UINT kCmdChangeSelected = 33441;
  // The quote asked for the waiting orders came (or none was needed): the orders whose quote is
  // known are changed, the others keep waiting; the trader hears how many could not be.
  void ApplyChangeSelected(bool quotesArrived);
  void ApplyWaitingRows() { ApplyChangeSelected(true); }
  bool HasRowsWaitingForQuote() const { return !m_pendingChanges.empty(); }
  // Whether the row's order may be cancelled now: open, not a complex leg, and not waiting on a
  // cancel sent less than ten seconds ago.
  bool MayCancelRow(const CTmOrderRow* row) const;

  // The selected rows as tab-separated text for the clipboard: a line of the shown columns'
  // titles, then one line a row of every column's cell, lines apart by "\r\n"; empty without
  // a selection.
  CString CopySelectedRows() const;
  // The selected rows comma-separated, one line a row ("\r\n" after every row but the list's
  // last): each data column in its place, a cell holding a comma or a quote quoted.
  CString CsvLines(const std::function<void()>& perRow = {}) const;
  // Those lines written to `path` as UTF-16 with a final zero character; the trader is told
  // how it went.
  bool ExportRowsText(const CString& path);
  static constexpr UINT kCmdExportAll = 32924;
  static constexpr UINT kCmdExportSelected = 33270;
  // The selected orders as order template lines ("1=IBM~2=BUY~...~\n"), one an order.
  CString TemplateLines(const std::function<void()>& perRow = {}) const;
  // Those lines written to `path` as UTF-16 with a byte-order mark and "\r\n" line ends; the
  // trader is told how it went.
  bool ExportOrderTemplates(const CString& path);
  static constexpr UINT kCmdExportAllTemplates = 33271;
  static constexpr UINT kCmdExportSelectedTemplates = 33272;

  // ---- Cancels
  static constexpr UINT kCmdCancelOrder = 33384;
  static constexpr UINT kCmdCancelSelected = 33440;
  static constexpr UINT kCmdCancelAll = 33383;
  static constexpr UINT kCmdCancelBuys = 33428;
  static constexpr UINT kCmdCancelSells = 33429;
  static constexpr UINT kCmdCancelShorts = 33430;
  static constexpr UINT kCmdCancelAllSells = 33431;
  static constexpr UINT kCmdCancelAccount = 33453;
  static constexpr UINT kCmdCancelGroup = 33377;
  enum class CancelFamily { Selected, All, Buys, Sells, Shorts, AllSells, Account, Group };
  // The focused row's order, described and asked about first while "CxlConfirm" is on.
  void CancelOrder();
  // Every open order of the family that is not a complex leg, each by its record id, with
  // side 'X'; asked about first while "MultiCxlConfirm" is on.
  void CancelFamilyOrders(CancelFamily family);
  // The number of orders the family would cancel now.
  int CountFamily(CancelFamily family, const CString& key) const;
  // The account or back-office group the focused row names for those families; else empty.
  CString CancelFamilyKey(CancelFamily family) const;
  // The focused item: the list's selection mark, else the one selected item; -1 for none.
  int FocusedItem() const;
  CTmOrderRow* FocusedOrderRow() const;
  // The focused order sent again as it stands (a replace), with the station's change right.
  void ReplaceUnchanged();
  // An indication of interest arrived for the order: when it still works, the trader is asked
  // whether to send it again (a replace through the floor broker).
  void ConfirmIoi(int recordId);
  // Asks the server for the focused order's status, or for every selected one's on a station
  // of type 'S'.
  void RequestStatus();
  // The quick-change box over the focused row; its quantity and price go out as a replace.
  void QuickChange();
  CTmQuickChangeDlg* GetQuickChange() const { return m_quickChange; }
  static constexpr UINT kCmdQuickChange = 33348;
  // The change dialog over the focused order (or, asked by a local program, the newest open
  // order); `mode` 1 starts in its price box. On Send the change goes out as a replace.
  void ChangeOrder(bool fromProgram, int mode);
  CTmOrderChangeDlg* GetChangeDialog() const { return m_changeDlg; }
  static constexpr UINT kCmdChangeOrder = 33380;
  // A fill of the focused open order entered by hand, booked at the order server.
  void QuickFill();
  static constexpr UINT kCmdQuickFill = 33242;
  // The selected open orders joined into one one-cancels-other group, or their group dissolved.
  void CreateOcoGroup();
  void DissolveOcoGroup();
  static constexpr UINT kCmdCreateOcoGroup = 33283;
  static constexpr UINT kCmdDissolveOcoGroup = 33284;
  // The selected open orders set done at the server (asked first), one request each, paced.
  void AdjustOrders();
  static constexpr UINT kCmdAdjustOrders = 33301;
  // The ticked fields of the selected trades corrected, one request per trade that differs.
  void ChangeSelectedTrades();
  static constexpr UINT kCmdChangeSelectedTrades = 33350;
  // The executions of the selected equity and option orders split among accounts in the trade
  // allocation dialog.
  void AllocateTrades();
  static constexpr UINT kCmdAllocate = 33454;
  static constexpr UINT kCmdReplaceUnchanged = 33244;
  static constexpr UINT kCmdRequestStatus = 33382;
  // A hot key's command (either range); false when the id is no hot key's.
  bool RunHotKey(UINT id);
  // The row menu of the focused row tracked at a screen point.
  void ShowRowMenu(CPoint screen);
  static constexpr UINT kRowMenu = 509;
  // The row menu's entry for the row's record in its maintenance window.
  static constexpr UINT kCmdRowRecord = 33402;

  // ---- Complex orders
  void RecalcParent(const CString& batchId, bool redraw);
  void RecalcAllParents();
  void ToggleLegs(int item);
  void ExpandLegs(int item);
  void CollapseLegs(int item);
  void RemoveLegRows();
  void ReinsertLegRows();

  // ---- Columns (the tables are TmColumns'; the list's columns are the base's)
  // How a column's cells print (DT_LEFT, DT_CENTER or DT_RIGHT).
  static UINT PrintAlignOf(int id);
  void BuildColumns();
  void CaptureLayout();
  void SetExpanderWidth();
  std::array<COrvColumn, kLayoutSize>& Layout(int kind) { return m_layouts[kind]; }
  // The tooltip text over the header for a column id: sums of the selected rows.
  CString HeaderTotalsText(int columnId) const;
  // The same for the header column under a screen point.
  CString HeaderTotalsTextAt(CPoint screen) const;
  CToolTipCtrl& GetHeaderTip() { return m_headerTip; }
  // The symbols (and underlyings) of the selected rows as other windows take dropped symbols;
  // empty when no selected row has a symbol.
  CString BuildDragText() const override;

  // ---- Sorting (by the saved sort codes: 2k+1 ascending, 2k+2 descending by sortable column k)
  void RestoreSort();
  void SortStateFromCode();
  void AscendingFromCode();
  int CodeFromSortState();
  int GetSortCode(int kind) const { return m_sortCodes[kind]; }
  void SetSortCode(int kind, int code) { m_sortCodes[kind] = code; }

  // The order history window of the one selected row: an order's own, or a trade's order's.
  void OpenOrderHistory();
  void OpenMaintenance();

  // ---- Settings and looks
  // The settings sheet (general and column pages); on OK the list is rebuilt and saved.
  void EditProperties();
  static constexpr UINT kCmdProperties = 33378;
  void LoadSettings();
  void SaveSettings(bool toDefault);
  // The list writes in this font from now on (and its italic and bold copies follow it).
  void ApplyListFont(const LOGFONT& font);
  void ApplyTheme();
  const STheme& GetThemeColors() const { return m_colors; }
  // The text colour a cell is drawn in (after the theme, side, status and partial rules).
  COLORREF CellTextColor(int item, int columnId) const;

  // ---- Instrument switches (E, O, F, X)
  bool IsClassShown(char instrument) const;
  void SetClassShown(char instrument, bool shown);

  // ---- Rows, for the frame and the tests
  CTmOrderRow* FindOrderRow(int recordId) const;
  CTmOrderRow* FindPendingOrderRow(const CString& tempId) const;
  CTmTradeRow* FindTradeRow(int recordId) const;
  CTmTradeRow* FindPriorRow(int recordId) const;
  int GetOrderRowCount() const {
    return static_cast<int>(m_orderRows.size() + m_pendingRows.size());
  }
  int GetTradeRowCount() const { return static_cast<int>(m_tradeRows.size()); }
  int GetPriorRowCount() const { return static_cast<int>(m_priorRows.size()); }
  int FindItemOf(const void* row) const;
  CTmFilter& GetFilter() { return m_filter; }
  const STmTextContext& GetTextContext() const { return m_ctx; }
  void RefreshTextContext();

  // ---- ITmFilterHost
  int GetHeaderCount() const override;
  CString GetHeaderText(int position) const override;
  void SetHeaderText(int position, const CString& text, bool filtered) override;
  int ColumnIdAtPosition(int position) const override { return ColumnIdAt(position); }
  int PositionOfColumnId(int id) const override { return ColumnIndexOf(id); }
  int GetClickedPosition() const override { return m_clickedIndex; }
  void RebuildList() override { Refill(); }
  void ShowFilterFile(const CString& fileName) override;
  bool EditCondition(int id, const CString& title, int kind, int valueList, bool symbolDialog,
                     CFilterItem& condition) override;
  HWND GetDialogOwner() const override;
  void SetClickedIndex(int index) { m_clickedIndex = index; }

  // Settings (public for the settings pages and the frame).
  STmSettings m_settings;
  CString m_priorDate;

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  // The header's mouse, forwarded as commands, moves the window and opens the header menu.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  void OnHeaderPressed(int index) override { SetClickedIndex(index); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnUpdateOneSelected(CCmdUI* cmd);
  void OnPaintStart() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  // A heading sorts when its column has a saved sort code.
  bool CanSortBy(int id) const override;
  void OnSortClicked() override { CodeFromSortState(); }
  // Legs are listed under their parents: they are lifted out of a sort and put back under them.
  void BeforeSort() override;
  void AfterSort() override;
  // The printed page names the list and whether its selection is printed.
  CString PrintedWhat(bool selection) const override;
  CString PrintedUser() const override;
  CString PrintedCell(int item, int index) const override;
  bool PrintsTitleRules() const override { return true; }
  UINT PrintedAlign(int index) const override;
  // An open order that is not a complex leg has a cancel button.
  static bool HasCancelCell(const CTmOrderRow& row);
  void OnItemDeleted(NMHDR* header, LRESULT* result);
  void OnClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  LRESULT OnHeaderRefresh(WPARAM, LPARAM);
  void OnPriorTradesCommand();
  LRESULT OnPriorShow(WPARAM, LPARAM);
  void OnUpdatePriorTrades(CCmdUI* cmd);
  void OnFilterEdit();
  void OnFilterClear();
  void OnFilterNew();
  void OnFilterOpen();
  void OnFilterSave();
  void OnFilterSaveAs();
  void OnFilterToggle();
  void OnRButtonDown(UINT flags, CPoint point);
  void OnEditCopy();
  void OnEditSelectAll();
  void OnExportRows(UINT id);
  void OnUpdateExportRows(CCmdUI* cmd);
  void OnExportTemplates(UINT id);
  void OnUpdateExportTemplates(CCmdUI* cmd);
  void OnCancelOrderCommand() { CancelOrder(); }
  void OnCancelFamilyCommand(UINT id);
  void OnUpdateCancelOrder(CCmdUI* cmd);
  void OnUpdateCancelFamily(CCmdUI* cmd);
  void OnUpdateReplaceUnchanged(CCmdUI* cmd);
  void OnUpdateRequestStatus(CCmdUI* cmd);
  void OnUpdateQuickChange(CCmdUI* cmd);
  void OnChangeOrderCommand() { ChangeOrder(false, 0); }
  void OnUpdateChangeOrder(CCmdUI* cmd);
  void OnUpdateChangeSelected(CCmdUI* cmd);
  void OnUpdateQuickFill(CCmdUI* cmd);
  void OnUpdateCreateOcoGroup(CCmdUI* cmd);
  void OnUpdateDissolveOcoGroup(CCmdUI* cmd);
  void OnUpdateAdjustOrders(CCmdUI* cmd);
  void OnUpdateChangeSelectedTrades(CCmdUI* cmd);
  void OnUpdateAllocate(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  // ---- Rows
  bool PassesVisibility(CTmOrderRow& row) const;
  bool PassesVisibility(CTmTradeRow& row) const;
  bool InsertOrderRow(CTmOrderRow* row, bool atEnd, int index = -1);
  bool InsertTradeRow(CTmTradeRow* row, bool atEnd);
  void RefreshOrderRow(CTmOrderRow* row, bool remove);
  void RefreshTradeRow(CTmTradeRow* row, bool remove);
  void RefreshRow(const void* row, bool remove);
  void DeleteRowItem(int item);
  void ReevaluateOrderRow(CTmOrderRow* row);
  void ReevaluateTradeRow(CTmTradeRow* row);
  void CheckOpenList(CTmOrderRow* row);
  CTmOrderRow* StoreNewOrderRow(COrderUpdateItem* record, const CAcctItem& acct);
  void ForgetOrderRow(CTmOrderRow* row);
  const CAcctItem* AccountOf(const CString& acct) const;
  void ResortIfLive();
  bool IsLeg(const CTmOrderRow* row) const;
  bool IsParent(const CTmOrderRow* row) const;

  // The lead column's width: the expand boxes' of the order lists, none in the trade lists.
  int ExpanderWidth() const;

  // ---- Drawing
  void DeriveFonts(const LOGFONT& font);
  void DrawCancelCell(CDC* dc, const CRect& cell, const COrderUpdateItem& order);
  void DrawExpander(CDC* dc, const CRect& cell, const CTmOrderRow& row, COLORREF back);
  bool IsOldEnough(const COrderUpdateItem* order) const;

  // ---- Cancels
  bool IsCancelable(const CTmOrderRow* row) const;
  CString DescribeOrder(const COrderUpdateItem& order, UINT textId) const;
  bool Ask(const CString& text, const CString& caption, bool defaultNo);
  void Inform(const CString& text);
  void SendCancel(const COrderUpdateItem& order, char side);
  bool QualifiesForFamily(const CTmOrderRow* row, CancelFamily family, const CString& key,
                          bool byStation) const;
  CString CancelFamilyMenuText(CancelFamily family) const;
  static CancelFamily FamilyOfCommand(UINT id);
  bool MayChangeOrders() const;
  bool MayReplaceRow(const CTmOrderRow* row) const;
  // Sends the order again as it stands: a replace without a client order id.
  void SendUnchangedReplace(const COrderUpdateItem& order, const char* execBroker);
  bool MayQuickChange(const CTmOrderRow* row) const;
  // The quick-change box while it is open.
  CTmQuickChangeDlg* m_quickChange = nullptr;
  // ---- The change dialog
  bool MayOpenChange(const CTmOrderRow* row) const;
  CTmOrderRow* NewestOpenOrderRow() const;
  static void FillChangeDialog(STmOrderChange& values, const COrderUpdateItem& order);
  void BuildChangeReplace(COrderMsg& replace, const COrderUpdateItem& order,
                          CTmOrderChangeDlg& dialog);
  // One replace per leg of a complex parent; false when a leg's send came back empty.
  bool ReplaceLegs(const COrderUpdateItem& parent, int parentLeaves);
  void SubscribeLegSymbols(const COrderUpdateItem& parent, bool subscribe);
  CTmOrderChangeDlg* m_changeDlg = nullptr;
  // ---- Maintenance requests
  bool MayQuickFill(const CTmOrderRow* row) const;
  std::vector<const CTmOrderRow*> SelectedOrderRows() const;
  bool MayGroupRow(const CTmOrderRow* row) const;
  bool MayUseOcoGroups() const;
  // Waits the pause between two paced requests, letting window messages run meanwhile.
  static void PaceRequests(CWndGuard& guard);
  // A request sent straight to the order server with the station's connection and origin;
  // dropped without the connection. The answer comes back to the frame.
  template <class Request>
  void SendMaintenance(Request& request, const CString& originPid, bool withOrigin);
  void SendStatusRequest(const COrderUpdateItem& order);

  CString LayoutFile() const;
  CString Section() const;

  // Made in a running station: its parts (StationParts.h) are there to be used.
  bool m_station = false;
  CSingleMonitorFrame* m_frame = nullptr;
  int m_kind = kAll;
  CTmFilter m_filter;
  STmTextContext m_ctx;
  // The theme's colours the columns' own colour rules read, taken afresh for every cell.
  mutable STmCellColours m_cellColours;
  CBoundColumns<CTmOrderRow, STmTextContext> m_orderColumns{TmColumns::Orders(), m_ctx};
  CBoundColumns<CTmTradeRow, STmTextContext> m_tradeColumns{TmColumns::Trades(), m_ctx};
  STheme m_colors{};
  CFont m_italicFont;
  CFont m_boldFont;
  CToolTipCtrl m_headerTip;

  std::unordered_map<int, std::unique_ptr<CTmOrderRow>> m_orderRows;
  std::unordered_map<CString, std::unique_ptr<CTmOrderRow>> m_pendingRows;
  std::unordered_map<CString, CTmOrderRow*> m_parents;
  std::unordered_map<CString, std::vector<CTmOrderRow*>> m_legs;
  std::unordered_map<int, std::unique_ptr<CTmTradeRow>> m_tradeRows;
  struct SPriorRow {
    CTmTradeRow row;
    std::unique_ptr<CTradeUpdateItem> record;
  };
  std::unordered_map<int, std::unique_ptr<SPriorRow>> m_priorRows;

  std::array<std::array<COrvColumn, kLayoutSize>, 4> m_layouts{};
  // The legs were lifted out for the sort under way.
  bool m_legsLifted = false;

  std::array<int, 4> m_sortCodes{2, 2, 2, 2};
  int m_clickedIndex = -1;
  std::array<bool, 4> m_classShown{true, true, true, true};
  std::array<CString, 2> m_statusTexts;
  int m_actionCode = 0;
  double m_actionStep = 0;
  // The orders waiting on a quote for a price change, by record id: a row may go while they
  // wait, and is looked up again when the quote comes.
  std::vector<int> m_pendingChanges;
  bool ChangeOneSelected(const COrderUpdateItem& order);
  void AskQuotesForPending(const std::vector<CString>& symbols);
  // The listed rows' counts, kept as rows are listed, changed and taken out, so that the
  // status bar never walks the list.
  struct SCounts {
    long long listed = 0;
    long long open = 0;
    long long quantity = 0;
    bool operator==(const SCounts&) const = default;
  };
  SCounts m_counts;
  SCounts m_shownCounts;
  std::unique_ptr<CProgressWnd> m_loadProgress;
  int m_loadProgressDone = 0;
  std::function<void(CProgressWnd&)> m_loadProgressHook;
  void BeginLoadProgress(int rows, UINT textId);
  void StepLoadProgress();
  void EndLoadProgress();
  // The visible page waits for its next paint: further updates need not mark it again. Until
  // then each changed row marks its own line, up to kRowsMarkedPerPaint of them.
  static constexpr int kRowsMarkedPerPaint = 8;
  bool m_pageMarked = false;
  int m_rowsMarked = 0;
  void CountListed(CTmOrderRow& row, int sign);
  void CountListed(CTmTradeRow& row, int sign);
  void RecountChanged(CTmOrderRow& row);
  void RecountChanged(CTmTradeRow& row);
};
