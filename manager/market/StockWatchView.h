#pragma once
// CStockWatchView: the stock watch's self-drawn list, on the list-window base with its columns
// declared in one table (SwColumns.h). Each line owns one CSwRow: a symbol with
// its live level 1 quote, a user spread, a line of free text or a blank separator, in the order
// the user gives them. Quotes reach the rows of their symbol through a map (no walk of the
// list), reformat only the texts whose values came, and queue the row; the frame's 250 ms hook
// repaints the queued rows once however many quotes arrived in between.
//
// GUI thread only. The rows borrow the cache's records; the view owns the rows.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "guilib/OrvHeaderCtrl.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/core/lists/RowDrag.h"
#include "manager/market/SwColumns.h"
#include "manager/market/SwSettings.h"
#include "manager/quotes/SwRow.h"
#include "manager/trading/hotkeys/LineHotKeys.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/ListView.h"

class CAlert2Msg;
class CCmdUI;
class CDC;
class CExchAlertInfo;
class CMenu;
class CHotKeyRow;
class COrderMsg;
class CNewsHeadlineMsg;
class CQuoteMsg;
class CQuoteInfo;
class CQuoteRplyMsg;
class CSpreadInfo;
class CSwGeneralPg;
class CSwMiscPg;
class CStockWatchFrame;

class CStockWatchView : public CListWindowView {
  DECLARE_DYNCREATE(CStockWatchView)

 public:
  static constexpr int kDefaultSymbolLimit = 250;
  static constexpr int kBlankLine = 0;
  // The request code of the window's quote requests.
  static constexpr int kQuoteRequestCode = 113;
  static constexpr const char* kBlankLineText = "~~~";
  // The view's own message that starts symbol entry on row wParam.
  static constexpr UINT kMsgBeginEdit = 0x820A;
  // Fits the header's filler column once the list has settled after a change of frame.
  static constexpr UINT kMsgFitHeader = 0x8206;
  // The id of the list's header.
  static constexpr int kHeaderId = 0x7E01;
  // Commands.
  static constexpr UINT kCmdNewList = 32897;
  static constexpr UINT kCmdOpenList = 32898;
  static constexpr UINT kCmdSaveList = 32899;
  static constexpr UINT kCmdSaveListAs = 32900;
  static constexpr UINT kCmdInsertText = 32907;
  static constexpr UINT kCmdInsertBlank = 32908;
  static constexpr UINT kCmdEditSymbol = 32909;
  static constexpr UINT kCmdMoveUp = 32910;
  static constexpr UINT kCmdMoveDown = 32911;
  static constexpr UINT kCmdDeleteRow = 32912;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kCmdToggleHilite = 32916;
  static constexpr UINT kCmdToggleHeader = 32917;
  static constexpr UINT kCmdSettings = 32919;
  static constexpr UINT kCmdSpreadList = 32915;
  static constexpr UINT kCmdAddSymbol = 32921;
  static constexpr UINT kCmdSendToOrderWindow = 32851;
  static constexpr UINT kCmdBuy = 32901;
  static constexpr UINT kCmdSell = 32902;
  static constexpr UINT kCmdShort = 32903;
  static constexpr UINT kCmdCancelAll = 32961;
  static constexpr UINT kCmdCancelBuys = 32966;
  static constexpr UINT kCmdCancelSells = 32967;
  static constexpr UINT kCmdCancelShorts = 32968;
  static constexpr UINT kCmdCancelSellsAndShorts = 32969;
  static constexpr UINT kCmdCloseNow = 33120;
  static constexpr UINT kCmdCloseHalfNow = 33121;
  static constexpr UINT kCmdClose = 33122;
  static constexpr UINT kCmdClose75 = 33124;
  static constexpr UINT kCmdClose50 = 33126;
  static constexpr UINT kCmdClose25 = 33128;
  static constexpr UINT kCmdCloseAllRows = 33129;
  static constexpr UINT kCmdCloseLongRows = 33130;
  static constexpr UINT kCmdCloseShortRows = 33131;
  static constexpr UINT kCmdCloseCallRows = 33317;
  static constexpr UINT kCmdClosePutRows = 33318;
  static constexpr UINT kCmdResetSelectedAlerts = 33353;
  static constexpr UINT kCmdResetAlerts = 33355;
  // What ClosePositions closes: the commands' own numbers.
  static constexpr UINT kCloseAll = 33122;
  static constexpr UINT kCloseLong = 33130;
  static constexpr UINT kCloseShort = 33131;
  static constexpr UINT kCloseCalls = 33317;
  static constexpr UINT kClosePuts = 33318;

  CStockWatchView();
  ~CStockWatchView() override;

  void OnInitialUpdate() override;
  void SetFrame(CStockWatchFrame* frame) { m_frame = frame; }

  // ---- Rows
  int GetRowCount() const;
  CSwRow* GetRow(int item) const;
  // A copy of the template at `position` (negative: appended).
  CSwRow* InsertRow(const CSwRow& row, bool renumber, int position);
  // A symbol, spread name or "*text" typed into a new line at the end (or at the single
  // selected line); false when the symbol limit refuses it.
  bool AddEnteredRow(const CString& text);
  // Text typed over a line: the old symbol's subscription goes when no other line shows it.
  void ApplyEnteredText(int item, const CString& text);
  bool AddSpreadRow(const CString& name);
  // The spread list as a picker: the chosen spread becomes a row.
  void PickSpread();
  void DeleteSelectedRow(bool deleteItem);
  void RenumberRows();
  void ClearSymbolMaps();
  void RebuildSymbolMaps();
  // A bound line leaves the maps of bound lines, or joins them.
  void UnmapBoundRow(CSwRow& row);
  void MapBoundRow(CSwRow& row);
  // Distinct key symbols among quoted and spread rows.
  int SymbolCount() const { return static_cast<int>(m_rowsBySymbol.size()); }
  // What the limit counts: distinct symbols and spreads of the lines, also those whose quote
  // has not come yet, so that quick entries or a large drop cannot pass the limit.
  int LimitCount() const;
  bool HasKey(const CString& key) const;
  // "MaxStocks", read afresh at every check.
  static int SymbolLimit();
  const std::vector<CSwRow*>* RowsOfSymbol(const CString& key) const;

  // ---- Data
  void ApplyQuoteReply(const CQuoteRplyMsg& reply);
  void ApplyQuoteUpdate(const CQuoteMsg& quote);
  void MarkNewsRows(const CNewsHeadlineMsg& news);
  void ApplyStatusToRows(const CAlert2Msg& alert);
  void ApplyStatusItemToRow(CSwRow& row);
  void UpdateQuoteSubscriptions(bool subscribe);
  void UpdateSpreadRows(CSpreadInfo* spread);
  // `moved`: a cycle may have changed the figures of rows linked to positions before.
  void MarkPositionRowsChanged(bool moved = true);
  // The option rows are queued for a repaint at the next repaint tick (QueueStaleOptionRows):
  // quote replies come in bursts, and each reply walking every row made a long list's load cost
  // its rows squared.
  void MarkOptionRowsChanged() { m_optionRowsStale = true; }
  void QueueStaleOptionRows();
  void FormatRowTexts(CSwRow& row);
  void ReformatAllRows();
  void UpdateHiliteFlags();
  void SetHiliteSymbol(const CString& key, bool on);

  // ---- Upkeep
  void QueueChanged(const CSwRow& row);
  bool IsQueued(int item) const;
  int QueuedCount() const { return static_cast<int>(m_changed.size()); }
  void RepaintChangedRows();
  // Rows invalidated by RepaintChangedRows since the view was made.
  long long GetRepaintedRowCount() const { return m_repainted; }
  void CountDownHighlights();
  void SortRows(int column, bool ascending);
  void SortBySortColumn();
  void FillAlertSortKeys();
  // The header's sort mark, and its automatic-sort mark while a sort interval is set.
  void ShowSortMarks();
  // Lines without a symbol go (a sort leaves no gaps); true when any went.
  bool RemoveEmptyRows();
  int GetSortColumn() const { return m_sortIndex; }

  // ---- Cells and colours
  CString GetCellText(const CSwRow& row, int column) const;
  // The text colour; `background` takes the cell's own background, when it has one.
  COLORREF GetCellColors(const CSwRow& row, int column, COLORREF* background) const;
  bool GetRowColors(const CSwRow& row, COLORREF* text, COLORREF* background) const;
  void GetTickColors(char tick, COLORREF* text, COLORREF* background) const;
  int GetDisplayPrecision() const { return m_ctx.precision; }

  // ---- Columns and settings
  void CreateColumns();
  // The widest cell text of the column over all rows, plus a margin.
  int GetBestColumnWidth(int column);
  // A double click on the column's divider.
  void FitColumn(int column);
  void ApplyGridColors();
  void LoadSettings(bool fromSection);
  void ApplySharedSettings();
  // With `templateSection` only the first window writes, into the template section.
  void SaveSettings(bool unsubscribeFirst, bool templateSection);
  void SaveColumnWidths();
  // A column's width changed on the list: the window keeps it and repaints.
  void TakeColumnWidth(int column);
  // The settings sheet: on OK the values are taken, applied and saved (and written as the
  // defaults of new windows when the user asked).
  void EditSettings();
  // The values the sheet's pages hold, as the window keeps them; `widths` the list's widths now.
  void FillSettingsPages(CSwGeneralPg& general, CSwMiscPg& misc);
  SSwSettings SettingsFromPages(const CSwGeneralPg& general, const CSwMiscPg& misc) const;
  // Writes the shared defaults section from the sheet's values when the general page asks for
  // it, and tells the other stock watch windows.
  void SaveDefaultSettings(const CSwGeneralPg& general, const SSwSettings& edited);
  // A changed duration applies to the alerts shown now.
  void ResetAlertCountdowns();
  void ApplyListFont();
  SSwSettings& Settings() { return m_settings; }
  const SSwSettings& Settings() const { return m_settings; }

  // ---- List files
  bool LoadListFile(const CString& path, bool clear, bool insert);
  bool SaveListFile(const CString& path);
  bool IsModified() const { return m_modified; }
  const CString& GetListFile() const { return m_settings.stockFile; }
  // Before a modified list is dropped: false when the user cancelled. When nobody can be asked
  // (the program was told to end), the list is saved to its file, or to a new one, unasked.
  bool QuerySaveList(bool cancelChoice, bool ask);
  // The caption: the window's name, then its list file's once it has one.
  void SetTitleFromFile();

  // The display symbol of the single selected symbol line, else empty.
  CString GetSelectedSymbol() const;

  // ---- Entry and commands
  // A new empty line for symbol entry (at the single selected line, else at the end).
  void AddSymbolRow();
  // Symbol entry on a line (a negative index: a new line); entry goes on below after each
  // symbol until an empty one.
  void EditRowSymbol(int item);
  void EditSelectedRowSymbol();
  void InsertTextRow();
  void InsertBlankRow(int position);
  // One place up (-1) or down (+1).
  void MoveSelectedRow(int step);
  void ToggleHeader();
  void ResetAlerts(bool selectedOnly);
  void ToggleSelectedHilite();
  bool IsSingleQuotedRowSelected() const;
  void LinkSelectedSymbol();
  void SendSymbolToOrderWindow();
  void OnStatusIconClick(int item, int offset);
  // Symbols dragged from another window, in the drag-and-drop text; how many lines were added.
  int AddDroppedSymbols(const CString& dragText);
  CString BuildDragText() const override;
  // A drag that starts on a row: with Alt the row moves, with "ClickDrag" 1 a rubber band
  // selects, with Ctrl (or "ClickDrag" 0) the selected symbols go to other windows.
  void BeginDrag(int item, CPoint point);
  // The dragged item goes before item `target` (the item count: to the end).
  void MoveDraggedRow(int dragged, int target);
  // Each false when nothing of its kind was in progress.
  bool CancelRowDrag() { return m_rowDrag.IsMoving() && m_rowDrag.Cancel(); }
  bool CancelRubberBand() { return m_rowDrag.IsBanding() && m_rowDrag.Cancel(); }
  bool IsMovingRow() const { return m_rowDrag.IsMoving(); }
  bool HasDragImage() const { return m_rowDrag.HasImage(); }
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  bool SaveListAs();
  // Saves a modified list without a question (to a new file when it has none); true.
  bool SaveListUnasked();

  // ---- Menus and the header
  // The header's menu: the window's groups and commands.
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  // The list's menu; while the header is hidden it carries the header menu's entries too.
  void ShowContextMenu(CPoint screen);

  // ---- Order windows
  // An order window for the selection with the side text: the one row's own window by its
  // instrument, or the list order entry for several rows when the program runs with it.
  void OpenOrderEntry(const CString& side);
  // The side a double-click on the bid (4) or ask (5) column of a row asks for.
  CString GetClickSideText(int column, const CSwRow& row) const;
  // An order's quantity when the user gave none.
  int GetDefaultQuantity(const CString& sym, const CString& side, int position,
                         char instrument) const;
  // What a double-click runs, by the window's double-click setting.
  void RunDoubleClickAction(int item, int column);
  // An option's or a future's own order window for the single selected line; true when it
  // opened one, or when there is no such line to open a window for.
  bool OpenOwnOrderWindow(const CSwRow* focus, const CString& symbol);
  // The level 1, level 2 or small order window the double-click setting names, for the single
  // selected line (its own order window for an option or a future).
  void OpenClickedWindow(int column);
  // An order window for the clicked line: the side of a bid or ask click, else the side that
  // its position asks for.
  void OpenClickedOrderEntry(int item, int column);
  // A click on the bid or ask column chooses the order's side, when the settings say so.
  bool IsSideColumn(int column) const;

  // ---- Order actions on the selected symbols
  void CancelOrders(UINT command);
  // `kind` one of kClose*; `percent` of each position.
  void ClosePositions(UINT kind, int percent, bool confirm);
  // A close command of the menu or a window key: the selected line's or every line's; false
  // for another command.
  bool RunCloseCommand(UINT id);
  // The check every hot-key order passes; `refusal` takes the text of the first that fails.
  bool CheckSwipeOrder(const COrderMsg& order, UINT* refusal) const;

  // ---- Hot keys
  // A window key: the window's own actions, else the program-wide ones.
  void DoHotKeyAction(const CHotKeyRow& row);
  // A key of the sending range: the order of the selected line, once per destination of a
  // multi-destination list.
  void DoAltHotKey(const CHotKeyRow* hotKey);
  // Builds and sends the key's orders for the line (one per repetition); false when any was
  // refused (it is then reported) or the user declined.
  bool SendHotKeyOrder(const CHotKeyRow* hotKey, CSwRow* row, const CString& destOverride);
  // The line of the single selected item, else none.
  CSwRow* GetFocusRow() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDeleteItem(NMHDR* header, LRESULT* result);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnWindowPosChanged(WINDOWPOS* pos);
  LRESULT OnFitHeader(WPARAM, LPARAM);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnClick(NMHDR* header, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void MarkDropRow(int item, bool on, bool below);
  LRESULT OnBeginEditMessage(WPARAM wParam, LPARAM lParam);
  void PostBeginEdit(int item);
  void OpenPendingEdit();
  void OnNewList();
  void OnOpenList();
  void OnSaveList();
  void OnCommandRange(UINT id);
  void OnOrderCommand(UINT id);
  void OnUpdateOrderCommand(CCmdUI* cmd);
  // The enable and check rules of the list, row, order and close commands.
  void OnUpdateCommand(CCmdUI* cmd);
  // Those of the commands that insert, move and delete lines; false for another command.
  bool UpdateLineCommand(CCmdUI* cmd) const;
  bool IsSelectedRowAlerted() const;
  DECLARE_MESSAGE_MAP()

 private:
  // What a hot-key order asks of the window, and the line it is built from.
  hotkeys::SLineHotKeyWindow HotKeyWindow();
  static std::optional<hotkeys::SHotKeyLine> HotKeyLine(const CSwRow* row);
  // The list base's paint: one paint's state, then each row off screen in one copy.
  void OnPaintStart() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  // A header click's sort: the automatic-sort mark moves to the new sort column.
  void OnSortClicked() override;
  void SortList(int index, bool ascending) override;
  void OnRowDrag(int item, CPoint point) override;
  void DrawLine(CDC* dc, const CSwRow& row, int item, bool selectedItem, const CRect& rowRect);
  // The tick histories and the status icons; false for a cell of text.
  bool DrawCellPicture(CDC* dc, const CSwRow& row, int column, const CRect& cell);
  void DrawCellText(CDC* dc, const CSwRow& row, int column, const CRect& cell, const CRect& rowRect,
                    COLORREF color);
  // The bid and ask sizes around an "x" in the cell's middle, where `textRect` starts them.
  CString SizesText(CDC* dc, const CSwRow& row, const CRect& cell, CRect& textRect);
  void DrawGridLines(CDC* dc, const CRect& rowRect);
  // The colours of a cell of a quote or spread line.
  void QuoteCellColors(const CSwRow& row, int column, COLORREF& text, COLORREF& back) const;
  // A status of the line that colours it; true when its colours are the cell's.
  bool StatusColors(const CSwRow& row, int column, COLORREF& text, COLORREF& back) const;
  // A one-line text's width in the list font, measured once while the font stays.
  int TextWidth(CDC* dc, const CString& text);
  void DrawHistory(CDC* dc, const CRect& cell,
                   const std::array<COLORREF, CSwRow::kHistory>& colors);
  void DrawStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row);
  // The quote request of one symbol, or of every symbol row.
  void RequestQuote(const CString& keySymbol, bool subscribe);
  void SendQuoteRequest(const std::vector<CString>& keys, bool subscribe);
  void SubscribeSpreads(const std::vector<CString>& names, bool subscribe);
  // The subscription of a row's symbol goes when no other line shows it.
  void DropSubscriptionIfLast(const CSwRow& row);
  void SetHiliteEligible(CSwRow& row) const;
  bool RowQualifiesForHilite(const CSwRow& row) const;
  bool MarketPermitted(int marketCode) const;
  // The parts a quote update brings.
  struct SQuoteParts {
    bool trade = false;
    bool size = false;
    bool high = false;
    bool low = false;
    bool open = false;
  };
  // A quote update's last trade, size and tick histories; its day's range, open, volume and
  // statistics; and the changes that follow from them.
  void ApplyTradeParts(CSwRow& row, const CQuoteMsg& quote, const SQuoteParts& parts);
  void ApplyRangeParts(CSwRow& row, const CQuoteMsg& quote, const SQuoteParts& parts);
  void ApplyChangeTexts(CSwRow& row, const SQuoteParts& parts);
  void FormatLimitTexts(CSwRow& row);
  void UpdateRangePercent(CSwRow& row);
  CString Price(double value) const;
  CString Change(double value) const;
  CString Size(int size) const;
  // "%.2lf" with the thousands separators.
  CString TwoDecimals(double value) const;
  const CExchAlertInfo* FindExchAlert(const CQuoteInfo& quote) const;
  CString LayoutFile() const;
  CString Section() const;
  void Warn(UINT text, const CString& arg = CString());
  void ContinueEntry(int item);
  std::vector<CSwRow*> SelectedQuotedRows() const;

  // Whether the station was there when the view was made (a test may make one without it): only
  // then does the view reach the station's parts.
  bool m_station = false;
  CStockWatchFrame* m_frame = nullptr;
  SSwSettings m_settings;
  // Where the window's order dialog last stood; kept for it from one session to the next.
  CPoint m_oeDlgPos{-1, -1};
  // What the column table's cells read besides the row (the price precision among them).
  SSwCellContext m_ctx;
  CBoundColumns<CSwRow, SSwCellContext> m_boundColumns{SwColumns(), m_ctx};
  std::unordered_map<CString, std::vector<CSwRow*>> m_rowsBySymbol;
  std::unordered_map<CString, std::vector<CSwRow*>> m_rowsByQuoteSymbol;
  // The symbol lines of each root (the key less its share class), bound or not, where a quote
  // reply finds its lines: a reply costs its items, not its items times the lines.
  std::unordered_map<CString, std::vector<CSwRow*>> m_rowsByRoot;
  // Lines came, went or changed their symbol since the maps were built.
  bool m_symbolMapsStale = false;
  bool m_optionRowsStale = false;
  // Rows waiting for a repaint: their indexes once each, and a mark per index.
  std::vector<int> m_changed;
  std::vector<char> m_queued;
  long long m_repainted = 0;
  bool m_modified = false;
  CViewDropTarget m_dropTarget;
  // An Alt-drag of a row (its picture following the pointer on the desktop), or a band.
  CRowDrag m_rowDrag{*this, GetListCtrl(),
                     [this](int item, bool on, bool below) { MarkDropRow(item, on, below); }};
  CFont m_font;
  // The list's own font, before the user chose one.
  bool m_hasDefaultFont = false;
  LOGFONT m_defaultFont;
  bool m_active = true;
  // The list's font of the paint, and the widths measured in it.
  CFont* m_paintFont = nullptr;
  LOGFONT m_widthsFont{};
  std::unordered_map<CString, int> m_textWidths;
  // Symbol entry.
  CString m_startText;
  bool m_newRowEdit = false;
  // The row whose edit opens at the next begin-edit message (-1: none), and the letters typed
  // before it opens: they start the symbol.
  int m_openingRow = -1;
  CString m_typedAhead;
  bool m_continueEntry = false;
  int m_pendingEdit = -1;
  bool m_sortSuspended = false;
  // Hot keys.
  WORD m_lastHotKey = 0;
};
