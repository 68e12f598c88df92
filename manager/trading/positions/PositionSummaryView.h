#pragma once
// CPositionSummaryView: the list of the position summary. In Positions mode it keeps one row per
// position record of every cached account; in Spreads mode one group row per spread, whose legs
// list under it when it is expanded. It shows the rows the filter and the flat-position option
// let through, sorts them by any of 90 columns, keeps a totals row, and follows the cache:
// position messages replace a row's record, quotes only mark the rows of their symbol, and the
// frame's fast tick repaints the marked rows once.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "manager/core/lists/ListWindowView.h"
#include "manager/core/lists/RowDrag.h"
#include "manager/trading/hotkeys/LineHotKeys.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/positions/PosRow.h"
#include "manager/trading/positions/PsColumns.h"
#include "manager/trading/positions/PsFilter.h"
#include "platform/base/String.h"

class CAcctItem;
class CCmdUI;
class CFont;
class CDC;
class CHotKeyRow;
class COrderMsg;
class COrderUpdateItem;
class CPositionItemEx;
class CPositionSummaryFrame;
class CQuoteInfo;

// The summary's options as its section of the layout file keeps them (the column lists, font and
// window placement apart); the initial values are the defaults.
struct SPsSettings {
  // Where the request and order dialogs last stood; kept by open windows only.
  CString rqDlgPos;
  CString oeDlgPos;
  int theme = 9;
  SPsColors colors;
  bool gridLines = false;
  bool colorRow = false;
  int colorRowBy = 0;
  bool posOnly = false;
  bool incHidden = false;
  int doubleClkAct = 1;
  int sortInterval = -1;
  int totalRowPos = -1;
  bool restoreFilter = false;
  bool totalStatus = true;
  bool orderConfirm = true;
  // The filter file opened at start while restoreFilter is on, and the one last loaded.
  CString startupFilter;
  CString lastFilter;
  bool colDblClk = false;
  bool expAbs = false;
};

class CPositionSummaryView : public CListWindowView, public ITmFilterHost {
  DECLARE_DYNCREATE(CPositionSummaryView)

 public:
  enum Mode : int { kPositions = 0, kSpreads = 1 };
  // What a double click on a row does (DoubleClkAct as the settings store it).
  enum class DoubleClick : int {
    kOpenMonitor = 1,
    kLinkSymbol = 2,
    kSendToOrderWindow = 3,
    kLevelOne = 4,
    kLevelTwo = 5,
    kMiniOrder = 6,
    kChartProgram = 7,
    kChart = 8,
    kMdx = 9,
    kRowOrder = 10,
  };
  static constexpr UINT kHeaderSyncMsg = 33286;
  static constexpr UINT kCmdCopy = 57634;
  // The window's own commands on its rows and settings.
  static constexpr UINT kCmdSettings = 33175;
  static constexpr UINT kCmdCommRates = 33173;
  // Booking the selected row's opening position anew, or one for any account and symbol.
  static constexpr UINT kCmdAdjustOpening = 33123;
  static constexpr UINT kCmdAddOpening = 33125;
  // Recording the selected row's locate anew, or one for any account and symbol.
  static constexpr UINT kCmdEditLocate = 33329;
  static constexpr UINT kCmdAddLocate = 33328;
  // Turning the selected rows' opening positions into conversions.
  static constexpr UINT kCmdConvert = 33201;
  // Splitting the day's executions of the selected rows among accounts.
  static constexpr UINT kCmdAllocate = 33202;
  static constexpr UINT kCmdOpenMonitor = 33187;
  static constexpr UINT kCmdMoveUp = 33192;
  static constexpr UINT kCmdMoveDown = 33193;
  static constexpr UINT kCmdInsertSeparator = 33194;
  static constexpr UINT kCmdDeleteSeparator = 33195;
  static constexpr UINT kCmdFilterFromCell = 33203;
  static constexpr UINT kCmdHideRows = 33204;
  static constexpr UINT kCmdShowHiddenRows = 33205;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kCmdSendToOrderWindow = 32851;
  static constexpr UINT kCmdSelectAll = 57642;
  static constexpr UINT kRowMenu = 521;
  // Closing the selected rows' positions: all of them, part of them, on the close, or priced as
  // the station's closing orders are.
  static constexpr UINT kCmdFlatten = 33122;
  static constexpr UINT kCmdFlatten75 = 33124;
  static constexpr UINT kCmdFlatten50 = 33126;
  static constexpr UINT kCmdFlatten25 = 33128;
  static constexpr UINT kCmdFlattenOnClose = 33275;
  static constexpr UINT kCmdFlattenClosingPrice = 33337;
  // The same over every row, by kind of position.
  static constexpr UINT kCmdFlattenAll = 33139;
  static constexpr UINT kCmdFlattenAllLong = 33142;
  static constexpr UINT kCmdFlattenAllShort = 33159;
  static constexpr UINT kCmdFlattenAllCalls = 33319;
  static constexpr UINT kCmdFlattenAllPuts = 33320;
  static constexpr UINT kCmdFlattenAllOnClose = 33276;
  static constexpr UINT kCmdFlattenAllClosingPrice = 33338;
  // Cancelling the open orders behind the selected rows, by side, and of the selected row's
  // account or back-office group.
  static constexpr UINT kCmdCancelAll = 33196;
  static constexpr UINT kCmdCancelBuys = 33197;
  static constexpr UINT kCmdCancelSells = 33198;
  static constexpr UINT kCmdCancelShorts = 33199;
  static constexpr UINT kCmdCancelSellsAndShorts = 33200;
  static constexpr UINT kCmdCancelAccount = 33453;
  static constexpr UINT kCmdCancelGroup = 33377;
  // Exercising the selected long option position.
  static constexpr UINT kCmdExercise = 33280;
  // Order windows for the selected row: a side's, or one that closes the whole position, half
  // or a quarter of it.
  static constexpr UINT kCmdBuyWindow = 33188;
  static constexpr UINT kCmdSellWindow = 33189;
  static constexpr UINT kCmdShortWindow = 33190;
  static constexpr UINT kCmdCloseWindow = 33191;
  static constexpr UINT kCmdHalfWindow = 33121;
  static constexpr UINT kCmdQuarterWindow = 43001;
  // The part of a row's position an order from the row closes; none leaves side and quantity to
  // the order window.
  enum class RowPart : std::uint8_t { kNone, kWhole, kHalf, kQuarter };

  CPositionSummaryView();
  ~CPositionSummaryView() override;

  void OnInitialUpdate() override;
  CPositionSummaryFrame* GetPsFrame() const { return m_frame; }

  // ---- Rows
  void Rebuild(int mode);
  int GetMode() const { return m_mode; }
  bool AddRowToList(CPosRow* row, int index);
  void BuildPositionRows();
  void BuildGroupRows();
  void AddGroupRow(const CString& spreadId);
  void RelistRows();
  void DeleteRows();
  void ToggleGroupRow(int item);
  void ExpandGroupRow(int item);
  void CollapseGroupRow(int item);
  void ExpandAllGroupRows();
  void RecalcGroupRows();
  // The legs' figures from their trades, for every leg the cache keeps.
  void RecalcLegRows();
  // The cache dropped or rebuilt its spread rows: the leg rows made from them go.
  void DropLegRows();
  // False when the cache let go of a spread row a leg row shows: the leg rows went then.
  bool ValidateLegRows();
  void OnPositionMsg(const CString& sym, const CString& acct, char instrument,
                     CPositionItemEx* record);
  void OnQuoteMsg(const CQuoteInfo* quote);
  void OnQuoteReply();
  void OnAcctUpdate(const CString& acct, const CAcctItem& record);
  void OnAccountsReset();
  CPosRow* FindRow(const CString& key) const;
  // The key a position row is kept under.
  static CString PositionKey(const CString& sym, const CString& acct, char instrument);
  CPosRow* RowAt(int item) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }

  // ---- Upkeep
  bool IsRowVisible(CPosRow& row) const;
  int RefreshRow(CPosRow& row);
  void RefilterRows(bool force);
  void RefreshRows(bool force);
  void ReindexRows();
  void SortRows(int position, bool ascending);
  void ResortOrRenumber();
  void ResortIfSorted();
  // The sort column's mark, auto-sorted while the periodic re-sort is on.
  void MarkSortColumn();
  // The totals list keeps the list's column order, widths and sideways scroll.
  void SyncTotalsColumns();
  // A column's width changed or a column moved (the header's posts, and the view's own after a
  // key): the last column fills the width and the totals list follows.
  LRESULT OnColumnsChanged(WPARAM wParam = 0, LPARAM lParam = 0);
  void ClearDirty();
  // Every list item goes, and one item; the rows stay.
  void ClearList();
  void DeleteItem(int item);
  void SubscribeQuotes(bool subscribe);
  void RelinkQuotes();
  void RepaintDirtyRows();
  void RepaintItem(int item);
  void RepaintView(bool withBars);
  int GetDirtyCount() const { return static_cast<int>(m_dirty.size()); }
  // The items that show a quote record's symbol.
  const std::vector<int>* FindIndexed(const CQuoteInfo* quote) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }

  // ---- Columns, totals and colours
  void BuildColumns(CListCtrl& list);
  CString GetCellText(const CPosRow* row, int position) const;
  CString GetItemCellText(int item, int position) const;
  CString GetTotalsText(const CPosRow* row, int id) const;
  bool IsTotalColumn(int id) const;
  COLORREF GetCellColor(const CPosRow* row, int position) const;
  void RecalcTotals(bool redrawList);
  const CPosRow& GetTotalsRow() const { return m_totals; }
  bool ShowsTotals() const { return m_settings.totalRowPos == 0 || m_settings.totalRowPos == 1; }
  void ApplyTotalRowPos();
  void ApplyColours();
  void SetLeadColumnWidth();
  // The shown columns of a list in display order: (header position, width).
  std::vector<std::pair<int, int>> VisibleColumns(const CListCtrl& list) const;
  // Paints one row of the list or of the totals list.
  void PaintRow(CListCtrl& list, CDC* dc, int item, const CRect& rect, bool selected,
                const std::vector<std::pair<int, int>>& columns);
  const CString& GetStatusText(int pane) const { return m_statusTexts[pane - 1]; }

  // ---- Settings
  void LoadSettings();
  void SaveSettings(bool toTemplate);
  const SPsContext& GetContext() const { return m_ctx; }
  void RefreshContext();

  // ---- What the trader does with the mouse and keys, and the window's row commands
  // The settings sheet; its pages' values are applied, saved and kept after OK.
  void OnSettings();
  // The commission rates dialog; after OK the rates are kept and written to the fee file, and
  // every position is recounted in every window.
  void OnCommRates();
  // The header (its frame hands its posts on): a right press records the column the header
  // menu's filter commands act on.
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  void OnHeaderPressed(int index) override { SetClickedPosition(index); }
  // What a double click on an item and a column does, as DoubleClkAct says.
  void RunDoubleClickAction(int item, int position);
  // The side a click on the bid (id 40) or ask (id 41) offers; empty for other columns.
  CString GetBidAskSide(int id, const CPosRow& row) const;
  // The side an order from a row takes on a double click on column `id`: the bid/ask rule on
  // those columns when ColDblClk is set; else buying a flat row (or selling it short, as
  // FlatPrice says), and adding to or closing a position as QtyIsClose says.
  CString GetOrderSide(const CPosRow& row, int id) const;
  // An order window for the selected row: the row's own window by its instrument, when one row
  // is selected and the trader's order-window setting is off or `force`; else, with the list
  // switch, the list order window for the selected rows' symbols. A part of the position sets
  // the side that closes it and the quantity.
  void OpenOrderWindow(const CString& side, RowPart part = RowPart::kNone, bool force = false);
  // The side an order from a row takes: the given one, or for a part the one that closes it.
  static CString SideForPart(const CString& side, RowPart part, int position);
  // The size of the part of a position, halves and quarters in the trader's rounding.
  int PartQuantity(RowPart part, int position) const;
  // The closing order of a spread's group row: its legs go first through the order checks,
  // each with the parent's quantity times its ratio, then the spread itself. A leg refused
  // ends it: the legs already sent stay live, and the trader is told which.
  void SendSpreadOrder(const CPosRow& group, RowPart part);
  // The spread order's head for the group's record: the group's position in spreads of the
  // order's leg ratio, halved or quartered toward zero, a buy of its size; false when the
  // ratio is 0 or no part is asked for (nothing is sent then).
  static bool BuildSpreadOrder(const CPositionItemEx& group, const CString& spreadId,
                               const COrderUpdateItem& spreadOrder, RowPart part, char source,
                               char cover, COrderMsg& order);
  // Fits a header position to its widest text, the totals row's included.
  void FitColumn(int position);
  CPosRow* GetSingleSelectedRow() const;
  void OnOpenMonitor();
  void OnLinkSymbol();
  void OnSendToOrderWindow();
  void OnMoveRow(UINT id);
  void OnInsertSeparator();
  void OnDeleteSeparator();
  void OnHideRows();
  void OnShowHiddenRows();
  void OnFilterFromCell();
  // The list's begin-drag: Alt with one row moves it, a plain drag selects a band when the
  // station says so, otherwise the selected rows' symbols travel as text.
  void BeginDrag(int item, CPoint point);
  // The selected rows' symbols, underlyings and accounts as a drag text; empty without one.
  CString BuildDragText() const override;
  // Ends a row move or a band selection under way (Escape, a right click); false without one.
  bool CancelGesture();
  bool IsMovingRow() const { return m_rowDrag.IsMoving(); }
  int GetHiddenCount() const { return static_cast<int>(m_hiddenRows.size()); }
  int GetSeparatorCount() const { return static_cast<int>(m_separators.size()); }
  // The cell of the last right click on a row: item, header position.
  void SetRightClick(int item, int position);

  // ---- Closing and cancelling from the rows
  // The quantity an order of the side (as display text) for the symbol proposes: the symbol's lot,
  // its quantity of the per-symbol list, the class default of futures and options, else the
  // order-entry rule for the position. 0 when the rule gives none.
  int DefaultOrderQty(const CString& side, const CString& symbol, int position,
                      char instrument) const;
  // Closes the positions of the selected rows through the cache; `kind` says which (all, long,
  // short, calls, puts: the shared close kinds of the list windows). `onClose` closes at the
  // market's close, `closingPrice` closes equities only, priced as the station's closing orders
  // are.
  void FlattenSelected(UINT kind, int percent, bool confirm, bool onClose, bool closingPrice);
  // Cancels the open orders behind the selected rows on the side the command names.
  void CancelSelected(UINT id);
  // Cancels the open orders of every row that shares the selected row's account or group.
  void CancelKeyOrders(UINT id);
  // Asks how many contracts of the selected long option row to exercise and books the option
  // and the underlying sides with the order server.
  void ExerciseOption();
  // Whether the selected row is a long option position that may be exercised.
  bool CanExercise() const;

  // ---- Hot keys
  // A window key's action on the selected rows: closing every row's position of a kind, the
  // order windows, the link, or the program-wide actions.
  void DispatchAction(const CHotKeyRow& key);
  // A key of the sending range: the selected row's orders, once per destination of the
  // multi-destination list the key names. A row's orders go to its own account, and the closing
  // actions take its own position.
  void SendHotKeyOrders(WORD keyId);
  // The key's orders for the row to `destination` (the key's own when empty); false when one
  // was refused (and reported) or the trader declined.
  bool SendRowHotKeyOrder(const CHotKeyRow* key, const CPosRow* row, const CString& destination);

  // ---- Copying and printing
  // The selected rows as tab-separated lines (UTF-16 with a final zero); empty with no
  // selection.
  std::u16string BuildCopyText();
  void CopyRows();
  // Printing: page 1 keeps a line for the totals, which it prints while the totals row shows.
  int PrintedLeadLines() const override { return 1; }
  void PrintLeadLines(CRowPrinter& printer) override;
  CString PrintedWhat(bool selection) const override;
  CString PrintedUser() const override;
  CString PrintedCell(int item, int position) const override;
  CString PrintedTitle(int position) const override;
  UINT PrintedAlign(int position) const override;

  CPsFilter& GetFilter() { return m_filter; }

  // ---- ITmFilterHost
  int GetHeaderCount() const override;
  CString GetHeaderText(int position) const override;
  void SetHeaderText(int position, const CString& text, bool filtered) override;
  int ColumnIdAtPosition(int position) const override { return position - 1; }
  int PositionOfColumnId(int id) const override { return id + 1; }
  int GetClickedPosition() const override { return m_clickedPosition; }
  void RebuildList() override { RelistRows(); }
  void ShowFilterFile(const CString& fileName) override;
  bool EditCondition(int id, const CString& title, int kind, int valueList, bool symbolDialog,
                     CFilterItem& condition) override;
  HWND GetDialogOwner() const override;
  void SetClickedPosition(int position) { m_clickedPosition = position; }

  // Settings (public for the settings pages and the frame).
  SPsSettings m_settings;
  bool m_managerMode = false;
  std::array<int, PsColumns::kHeaderCount> m_widths{};
  std::array<int, PsColumns::kHeaderCount> m_order{};
  std::array<int, 91> m_totalCols{};
  // TraderCols as read, filled up to the filler; the order list above keeps its data columns.
  std::array<int, PsColumns::kHeaderCount> m_traderCols{};

 protected:
  // Window keys reach the view as the hot-key table's commands, ahead of the usual routing.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaintStart() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  // A heading's click sorts by any column but the bid and ask sizes, and keeps the list sorted
  // by it while the periodic re-sort is on.
  bool CanSortBy(int id) const override;
  void OnSortClicked() override;
  void SortList(int index, bool ascending) override;
  void OnItemDeleted(NMHDR* header, LRESULT* result);
  void OnClick(NMHDR* header, LRESULT* result);
  void OnEditCopy();
  void OnFilterEdit();
  void OnFilterClear();
  void OnFilterNew();
  void OnFilterOpen();
  void OnFilterSave();
  void OnFilterSaveAs();
  void OnFilterToggle();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnUpdateRowCommand(CCmdUI* cmd);
  void OnFlattenCommand(UINT id);
  void OnCancelCommand(UINT id);
  void OnUpdateRequestCommand(CCmdUI* cmd);
  void OnUpdateExercise(CCmdUI* cmd);
  void OnOrderWindowCommand(UINT id);
  void OnUpdateCommRates(CCmdUI* cmd);
  void OnOpeningPosition(UINT id);
  void OnUpdateOpeningPosition(CCmdUI* cmd);
  void OnLocate(UINT id);
  void OnUpdateLocate(CCmdUI* cmd);
  void OnConvert();
  void OnUpdateConvert(CCmdUI* cmd);
  void OnAllocate();
  void OnUpdateAllocate(CCmdUI* cmd);
  void OnUpdateOrderWindow(CCmdUI* cmd);
  // Where a symbol's orders and trades go: its own destination, else its listing exchange's.
  CString SymbolDest(const CQuoteInfo* quote) const;
  // The first destination the station may use for the instrument.
  CString FirstEnabledDest(char instrument) const;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  void AddToTotals(const CPositionItemEx& p, double& absPosition, double& weighted);
  // What a hot-key order asks of the window, and the row it is built from.
  hotkeys::SLineHotKeyWindow HotKeyWindow();
  static std::optional<hotkeys::SHotKeyLine> HotKeyLine(const CPosRow* row);
  // One cell's text in the cell's bounds, in its column's colour or the selection's.
  void DrawCell(CDC* dc, const CPosRow& row, int position, const CRect& cell, bool filled,
                int maxCharWidth) const;
  // The size column's bid and ask sizes ("bid x ask") of a row with a quote.
  void DrawSizeCell(CDC* dc, const CPosRow& row, const CRect& cell, bool filled) const;
  void CollapseAllGroupRows();
  void DeleteSeparatorItems();
  CString LayoutFile() const;
  CString Section() const;
  CPosRow* NewPositionRow(const CString& key, CPositionItemEx* record);
  // Keeps a row under its key (replacing one there); the row kept.
  CPosRow* StoreRow(const CString& key, std::unique_ptr<CPosRow> row);
  // Positions mode: the rows of the records and quote records the cache lists as changed.
  void RefreshChangedRows();
  void RebuildRowMaps();

  // Made in a running station: its parts (StationParts.h) are there to be used.
  bool m_station = false;
  CPositionSummaryFrame* m_frame = nullptr;
  int m_mode = kPositions;
  SPsContext m_ctx;
  CBoundColumns<CPosRow, SPsContext> m_boundColumns{PsColumns::Table(), m_ctx};
  CPsFilter m_filter;
  std::unordered_map<CString, std::unique_ptr<CPosRow>> m_rows;
  // The same rows in a flat list, for the walks that test every row.
  std::vector<CPosRow*> m_rowList;
  int m_legCount = 0;
  // The list's rows in list order, as the list holds them: read without asking the list.
  std::vector<CPosRow*> m_items;
  bool m_deletingAll = false;
  std::vector<std::pair<int, int>> m_paintColumns;
  // The items of each quote record's rows, by the record's handle.
  std::unordered_map<SFlatHandle, std::vector<int>, SFlatHandleHash> m_symbolIndex;
  // Every position row by its record and by its quote record, listed or not; rebuilt when rows
  // or their links change.
  std::unordered_map<const CPositionItemEx*, CPosRow*> m_rowOfRecord;
  std::unordered_map<SFlatHandle, std::vector<CPosRow*>, SFlatHandleHash> m_rowsOfQuote;
  bool m_rowMapsStale = true;
  // The items to repaint at the next fast tick, each once: a list and a mark per item.
  std::vector<int> m_dirty;
  std::vector<unsigned char> m_dirtyMarks;
  std::vector<CPosRow*> m_hiddenRows;
  // Blank separator rows and their empty records: only the list shows them.
  struct SSeparator {
    std::unique_ptr<CPositionItemEx> record;
    std::unique_ptr<CPosRow> row;
  };
  std::vector<SSeparator> m_separators;
  void DropSeparator(const CPosRow* row);
  // The last right click on a row.
  int m_rclickItem = -1;
  int m_rclickPos = -1;
  CPosRow* m_rclickRow = nullptr;
  void MarkDropTarget(int item, bool on, bool after);
  // The dragged item goes before item `target` (the item count: to the end).
  void MoveDraggedRow(int dragged, int target);
  // A row moved with the mouse, or a band of rows selected with it.
  CRowDrag m_rowDrag{*this, GetListCtrl(),
                     [this](int item, bool on, bool after) { MarkDropTarget(item, on, after); }};
  // The list font before the trader chose one: the settings' defaults button offers it.
  bool m_hasDefaultFont = false;
  LOGFONT m_defaultFont{};
  CPosRow m_totals;
  std::unique_ptr<CPositionItemEx> m_totalsRecord;
  std::array<CString, 4> m_statusTexts;
  int m_clickedPosition = -1;
  bool m_columnsBuilt = false;
  CString m_keyBuffer;
};
