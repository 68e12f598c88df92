#pragma once
// CLevelTwoView: the body of the level 2 book window, the bids' grid on the left and the asks'
// on the right. It keeps the book (CL2Book) and its settings, turns what the frame hands it
// (maker quotes, book entries, snapshots) into rows, and fills the grids from the rows only when
// the frame's fast tick finds the book changed. A click on a row fills the order-entry bar; the
// bar's side buttons send an order for the window's symbol (SendBarOrder).

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "manager/core/frame/ViewDropTarget.h"
#include "manager/core/services/Formatting.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2Book.h"
#include "manager/trading/leveltwo/L2MakerFilter.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/View.h"

class CBidAskRow;
class CGridCtrl;
class CHotKeyRow;
class CL2LevelOneBar;
class CLevelTwoFrame;
class CQuoteInfo;
class CQuoteRplyMsg;
class CAlert2Msg;
class COrderMsg;

class CLevelTwoView : public CView, public CL2BookHost, public CBookPriceSource {
  DECLARE_DYNCREATE(CLevelTwoView)

 public:
  static constexpr UINT kBidGridId = 1688;
  static constexpr UINT kAskGridId = 1689;
  static constexpr int kGridRows = 50;
  // The View menu's switches and the context menu's fit.
  static constexpr UINT kCmdFitColumns = 7;
  static constexpr UINT kCmdToolTips = 32856;
  static constexpr UINT kCmdHeaders = 32917;
  static constexpr UINT kCmdScrollBar = 33160;
  // The rows' context menu: highlight the row's maker or stop, take the row out; and the View
  // menu's save of the window's settings as every new window's.
  static constexpr UINT kCmdAddSpecialMaker = 32927;
  static constexpr UINT kCmdRemoveSpecialMaker = 32928;
  static constexpr UINT kCmdRemoveRow = 32801;
  static constexpr UINT kCmdSaveAsDefault = 32958;
  // The Order menu's defaults of this window's orders, in their dialog.
  static constexpr UINT kCmdOrderDefaults = 33110;
  static constexpr UINT kCmdSettings = 32956;
  static constexpr UINT kOrderDefaultsTemplate = 222;
  static constexpr UINT kOrderDefaultsPriceDefId = 2041;
  // The kinds of grid column: a blank spacer, the maker, the maker's mark, price, size, time and
  // the participant's name. Each grid shows the kinds its settings list, in their order.
  enum Column : int {
    kColBlank,
    kColMaker,
    kColImage,
    kColPrice,
    kColSize,
    kColTime,
    kColName,
    kColumnKinds
  };

  CLevelTwoView();
  ~CLevelTwoView() override;

  CLevelTwoFrame* GetFrame() const { return m_frame; }
  CL2Book& Book() { return m_book; }
  SL2Settings& Settings() { return m_settings; }
  CGridCtrl* GetBidGrid() const { return m_bidGrid.get(); }
  CGridCtrl* GetAskGrid() const { return m_askGrid.get(); }
  // The symbol the window shows, and its quote record (none before its first quote).
  const CString& GetSymbol() const { return m_symbol; }
  CQuoteInfo* GetQuoteRecord() const;
  int GetRefreshCount() const { return m_refreshCount; }

  // ---- Settings ("LevelTwo-%d")
  // The program-wide order defaults of `defaults`, then the window's section (`fromFile`), then
  // what follows from them (scales, filters, bars, theme, tips).
  void LoadSettings(bool fromFile = true, COrderDefaults defaults = COrderDefaults::OfTickets());
  void SaveSettings();
  // What the settings give the book, the bars and the look, after a load or the settings sheet.
  void ApplySettings();
  // The settings sheet; after OK the window shows and keeps what the trader chose.
  void EditSettings();
  // The grids' font ("Font" of the window's section): the rows in it, the headings in its bold
  // form; rows grow to hold it.
  void SetGridFont(const LOGFONT& font);
  bool HasGridFont() const { return m_hasFont; }
  // The active maker filter from the "Filter" setting: the built-in filter's makers, or a named
  // filter's file; with no name, or a name refused or whose file is missing, the name is
  // dropped and the maker selection switched off.
  void LoadMakerFilter();
  const SMakerFilter& GetMakerFilter() const { return m_makerFilter; }

  // ---- The symbol
  // Makes `symbol` the window's (an empty one: the symbol box's text) and subscribes it; an
  // unchanged symbol does nothing unless forced.
  // With `link`, the window's link group hears of the new symbol.
  void LoadSymbol(const CString& symbol, bool force, bool link = true);
  void SetSymbolText(const CString& symbol) { m_symbol = symbol; }
  // `text` (empty: the symbol box's text) loads when it is not the window's symbol already.
  void ApplySymbolText(const CString& text);

  // ---- The book
  void ClearBook();
  // Deletes and makes again the grid rows of both grids (50 each), the book emptied.
  void ReloadRows();
  // Appends one grid row with its data to the side's grid.
  void AddGridRow(bool ask);
  // Writes the rows into the grids and repaints them; the frame calls it once per fast tick
  // when the book changed.
  void RefreshBook();
  // After a snapshot (a book reply or list with `books`, else the makers' quote reply): the
  // grids are refilled and the columns fitted; when the ticket's prices come from the book's
  // best rows ("LevelTwoBBO", for books only with "BboWithBooks"), "SymAcctChg" is 0 and no
  // hot key waits for its symbol, the ticket takes its defaults from the new best prices (a desk
  // order's ticket stays).
  void FinishSnapshot(bool books);
  // A Brazilian book with "FullBrazil": the grids grow to show every row of the book (and
  // shrink back to 50 rows when the book starts again).
  bool ShowsWholeBook() const;
  // Hides for the next fill the book rows a venue's own maker quote shows already.
  void HideDuplicatedBookRows();
  // The status bar shows the symbol's market as "u": the book is left as it comes, neither
  // thinned of venue rows nor of crossed entries.
  bool IsMarketTextU() const;
  // Removes stale entries that leave the book crossed (see CL2Book::RemoveCrossedEntries),
  // where the station and the symbol's market call for it. The number removed.
  int RemoveCrossedEntries();
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  // The level 1 figures of the bars from the quote record.
  void UpdateQuoteFigures();
  // The best bid and offer sizes start afresh: the next figures show no rise or fall.
  void ForgetBboSizes() {
    m_prevBidSize = 0;
    m_prevAskSize = 0;
  }
  // The texts of a grid row as shown (empty when the row shows nothing or the grid has no
  // column of that kind).
  CString CellText(bool ask, int gridRow, Column column) const;

  // ---- Columns and look
  // Rebuilds a grid's columns from the slots (each a kind and a width); with `takeWidths` the
  // stored widths, else 1 (the blank and name kinds 0). The grid keeps only its header row.
  void ApplyColumns(bool ask, const std::array<COrvColumn, SL2Settings::kColumnSlots>& columns,
                    bool takeWidths);
  // A header dragged from grid column `from` to the place before column `to` (the grid's drop
  // place): the side's columns in their new order are kept, and the books are asked for afresh
  // so both grids fill again in it.
  void MoveColumn(bool ask, int from, int to);
  // The grid's layout now: for each of its first seven columns the kind and the width.
  std::array<COrvColumn, SL2Settings::kColumnSlots> ReadColumns(bool ask) const;
  // The grid column of a kind, -1 when the grid shows none; the kind of a grid column, or -1.
  int ColumnIndex(bool ask, int kind) const;
  int ColumnKind(bool ask, int column) const;
  // Fits the columns to the texts shown (when "AutosizeCols" is on, or forced): each fitted
  // column to its widest text, the last one to the grid's edge.
  void FitColumns(bool force);
  // The theme's colours into the price levels, the grids' background and lines.
  void ApplyTheme();
  const SL2Look& Look() const { return m_look; }
  // The header row shown ("ShowHeader": 1.44 times a row's height) or hidden (height 0).
  void SetHeaderHeight();
  // The bars' tool tips ("ToolTips") and the grids' tips for cut texts ("TextTips").
  void ApplyToolTips();
  // Hot-key action 62: the Brazilian book by price, one "BVMF" row per price, or back; the
  // columns are fitted again at the next refresh.
  void TogglePriceAggregation();
  bool IsPriceAggregation() const { return m_aggregateByPrice; }
  // The View menu's switches: grid headers, the ask grid's scroll bar, tool tips.
  void ToggleHeaders();
  void ToggleScrollBar();
  void ToggleToolTips();
  // The view's own menu commands; false for any other.
  bool OnViewCommand(UINT id);
  // Whether a context-menu command may run on the row pressed last.
  bool IsContextCommandEnabled(UINT id) const;
  // The row a right click pressed (none outside the rows), and the menu shown at `screen`.
  void SetContextRow(bool ask, int gridRow);
  const CBidAskRow* GetContextRow() const { return m_contextRow; }
  void ShowContextMenu(CPoint screen);
  // Writes the window's settings as the defaults of new windows ("LevelTwo-0").
  void SaveAsDefault();
  // The window's order defaults in their dialog; on OK they are the window's and are kept.
  void EditOrderDefaults();
  const std::vector<CL2Row*>& GridRows(bool ask) const { return ask ? m_askRows : m_bidRows; }

  // ---- Orders
  // The position of the ticket's account in the window's symbol (0 without a record).
  int GetPosition() const;
  // The ticket's defaults for the account's position: account and destination when none is
  // chosen, the quantity and side, and with default prices the price.
  void ApplyBarDefaults();
  // Quick order entry on or off: on, the price field takes the focus and the symbol box's text
  // loads; off, the symbol box takes the focus. The symbol box shows the mode.
  void ToggleQuickOeMode();
  // The ticket's price steps from the symbol's tick size (0.05 up and down under the tick pilot)
  // and its quantity steps from the symbol's round lot.
  void SetPriceIncrements();
  // The program-wide "TabOrder" of the level 2 windows: the order-entry bar's controls in its
  // order with their tab stops, and the stops around the symbol box that Tab and Shift+Tab take.
  void ApplyTabOrder();
  const SL2TabPlan& TabPlan() const { return m_tabPlan; }
  // Where the reserve order dialog stood last ("RqDlgPos"; negative: centred).
  CPoint GetReservePlace() const { return m_reservePlace; }
  // A market alert of the window's symbol: with "DisplayOpenBidAsk", an indication before the
  // open shows its prices in the level 1 bar and as held rows of the indication maker, which
  // go once the market opens ("RmvWhenOpen").
  void OnMarketAlert(const CAlert2Msg& alert);
  // A symbol just loaded whose market-status record already holds an indication (with
  // "DisplayOpenBidAsk"): its prices show as an alert's would, as held rows and, before the
  // open, in the level 1 bar; the extra quote bar's figures come from the record in any case.
  void ShowIndication();
  // The extra quote bar's imbalance figures from the symbol's market-status record.
  void ShowImbalance();
  // The indication rows leave the book (once, when the symbol opens).
  void RemoveHeldRows();
  void SetQuantityIncrement();
  // The default price text of a side ('B' or 'C' buy, else sell): the window's keyword and
  // increment once the symbol has opened, the pre-open ones before; a stop condition of the
  // defaults is chosen in the time in force; with "PriceAsNum" the keyword's price.
  CString DefaultSidePrice(char side);
  // The trader chose or typed the ticket's account: its position is followed, and unless
  // "SymAcctChg" is set the defaults follow it.
  void OnOrderAccountChanged(const CString& account);
  // A click on grid row `gridRow` (from 1) of a side: the bar takes the row's price and
  // destination (by the route table with "RouteType" 1) and selects the side that takes it.
  void FillBarFromRow(bool ask, int gridRow);
  // The book row a grid row (from 1) shows; none outside the rows.
  const CBidAskRow* RowOfGrid(bool ask, int gridRow) const;
  // A level 1 ticket on a book row ("L1Click"): the window's symbol, the side, the row's price
  // and size, its venue as the destination, and the bar's account and time in force.
  void OpenLevelOneForRow(const CBidAskRow& row, UINT sideText);
  // The destination the route table gives a participant (its own entry, else the entry for any
  // stock or any other symbol; "<Default>" the symbol's destination), into `maker`; false when
  // the table gives none.
  bool RouteForMaker(CString& maker) const;
  // A double click on grid row `gridRow` of a side: the price field takes the focus, and with
  // "DoubleClickAct" 1 a level 1 ticket opens on the row's price and the side that takes it.
  void OnRowDoubleClick(bool ask, int gridRow);
  // The side a double click proposes: on the asks a buy unless "TakeJoin" is off, on the bids a
  // buy when it is; otherwise a sale when the position is long, else a short sale.
  CString DoubleClickSide(bool ask) const;
  // The right-button drag that moves the window by a screen point's travel; its end shows the
  // context menu when the pointer stayed within 3 pixels of the press.
  void BeginRightDrag(CPoint screen);
  void DragWindowTo(CPoint screen);
  void EndRightDrag(CPoint screen);
  bool IsRightDragging() const { return m_rightDrag; }
  // The bar's order of side `side` ('B', 'S' or 'T'): checked, built and sent, once for each
  // destination of a SWIPE list the bar names (at most 4 or 999, as the station may). The
  // temporary id of the last order sent, or empty when nothing was sent.
  CString SendBarOrder(char side);
  // One order from the bar's fields; the after-send work unless a SWIPE walk goes on.
  CString BuildBarOrder(char side);
  // How many times the after-send work ran (it runs once per bar order, after the last of a
  // SWIPE walk).
  int GetAfterSendCount() const { return m_afterSendCount; }
  bool IsSwipeLoop() const { return m_swipeLoop; }
  // Forgets the marked row and the hot-key walk down the book.
  void ClearMark();
  void ForgetLastFill() { m_lastFillId = 0; }

  // ---- Hot keys (the table's commands; `send` for the second range, which sends at once)
  // An order row naming another symbol loads it first and runs when its quote arrives; a
  // sending row pressed again meanwhile does nothing. Window rows run their action.
  void OnHotKeyCommand(WORD id, bool send);
  // The first pending hot key, run when the level 1 reply of the new symbol arrives: filling
  // the bar before sending.
  void RunPendingHotKey();
  bool IsFillPending() const { return m_fillPending; }
  bool IsSendPending() const { return m_sendPending; }
  // The current row fills the bar (a repeated press with a price step steps the price).
  void FillBarFromHotKey();
  // The current row's orders, fanned out over a SWIPE list its destination names. The
  // temporary id of the last order sent, or empty.
  CString SendHotKeyOrder();
  // The row's orders, repeat-count times, to `dest` when given.
  CString BuildHotKeyOrder(const CHotKeyRow& row, const CString& dest);
  void DoHotKeyAction(const CHotKeyRow& row);
  // The window keys that edit the order-entry bar (focus, steps, clear); false for any other.
  bool DoBarHotKey(int action, COrderEntryDlgBar& bar);
  // The reserve order (command and hot-key action 18): its dialog prefilled from the bar; the
  // side it ends with sends the bar's order with the dialog's attributes, dropped afterwards.
  void OpenReserveOrderDialog();
  // In desk mode, an order becomes a child of the current desk order; false, with the trader
  // told, when there is none or the order's symbol or side is not the desk order's.
  bool LinkDeskOrder(COrderMsg& order);
  // The next book row for a hot key that takes its price or destination from the book: the
  // first of the side (the bids for a buy unless TakeJoin swaps them), or on a repeated press
  // of the same key the row after the one it took last. False when no row is left.
  bool TakeBookRow(bool buy, const CString& root, const CHotKeyRow& row, CString& price,
                   CString& dest, CString& broker);
  const CBidAskRow* GetWalkRow() const { return m_walkBookRow; }

  // ---- Defaults of orders
  // A book participant's name as the destination its orders use (`context`: the destination
  // the order goes to, or empty).
  static void MakerToDestination(CString& maker, const CString& context);
  bool IsKnownDestination(const CString& name) const;
  // The symbol's lot size, round lot or per-symbol quantity; else the window's quantities for
  // the position of the bar's account.
  int DefaultQuantity(char side, const CString& symbol) const;
  CString AccountForSymbol(const CString& symbol, const CString& dest) const;
  CString DestinationForSymbol(const CString& symbol) const;
  CString HotKeyRowDestination(const CHotKeyRow& row);
  // A price keyword of the book (bid and ask, in percent or plus) or any other keyword, for the
  // symbol's quote; 0 for a book keyword when the station may not see the symbol's market.
  double EvalBookPriceKeyword(const CString& keyword, double offset) const;
  double BestBid() const;
  double BestAsk() const;
  // True once the symbol opened (its quote record has an open price): the window's default
  // prices apply, before it the pre-open ones.
  bool UseSessionDefaults() const;
  // The window's default price for a buy or a sell, when it fills default prices.
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(bool buy) const;

  // The rows' participant names again (the broker codes changed), the grids repainted with them.
  void RefreshMakerTexts();

  // ---- CL2BookHost
  // The participant's name the broker codes give for the maker in the symbol's market.
  CString MakerText(const CString& maker) override;
  bool IsDestination(const CString& maker) override;
  bool PassesMakerFilter(const CString& maker) override;
  bool IsSymbolMaker(const CString& maker) override;
  const CQuoteItem* QuoteRecord() override;
  CString IndicationMaker() override;
  void OnMarkCleared() override;

  // ---- CBookPriceSource
  double GetKeywordPrice(const CString& keyword, double offset,
                         const CQuoteItem* quote) const override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // A desk-order text makes a desk order; another program's symbol drag text loads its symbol.
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnGridBarsReset(WPARAM, LPARAM);

  void OnBidClick(NMHDR* header, LRESULT* result);
  void OnAskClick(NMHDR* header, LRESULT* result);
  void OnBidRightClick(NMHDR* header, LRESULT* result);
  void OnAskRightClick(NMHDR* header, LRESULT* result);
  void OnBidDoubleClick(NMHDR* header, LRESULT* result);
  void OnAskDoubleClick(NMHDR* header, LRESULT* result);
  // A right press on a row picks the context row and starts the drag before the grid sees it.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  // The ask grid's scroll (its id, then the code and the thumb's place): the bids follow.
  LRESULT OnGridScroll(WPARAM id, LPARAM codeAndPlace);
  // A grid's header dropped elsewhere (its id, then the old place low, the new place high).
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpGrid(CGridCtrl& grid, bool ask);
  // One side's indicated price: before the open the bar shows it marked as an indication; the
  // row of the indication maker, held until the open, unless the open took it out already.
  void ShowIndicatedSide(bool ask, double price, const CString& time);
  // The level 1 figures of the bars, at the view's precision.
  void ShowQuoteFigures(const CQuoteInfo& record, CL2LevelOneBar& bar);
  void FillGrid(bool ask);
  void FormatRowTexts(CBidAskRow& row) const;
  // A row's background and text: the marked row's, a special maker's, an indication's, else
  // its price level's.
  std::pair<COLORREF, COLORREF> RowColors(const CBidAskRow& row) const;
  void ApplyLevelColors();
  // The first failure of the bar's order, reported to the user; true when it may be sent.
  bool CheckBarOrder(char side);
  // A refusal: with [VUR-HotKeys] "LevelOne" and an order, the level 1 ticket opens with the
  // order for the trader to correct, else the text is shown. Always false.
  bool ReportOrderError(UINT text, UINT control, const COrderMsg* order = nullptr);
  bool CheckHotKeyOrder(const COrderMsg& order);
  // The station's automatic trailing stop on an order that is no trailing stop already.
  void ApplyAutoTrailingStop(COrderMsg& order) const;
  // The trailing stop of the reserve order dialog's attributes, while they are this window's.
  std::optional<hotkeys::STrailingStop> ReserveTrailingStop() const;
  // What the hot-key order builder asks of the window: its bar, its book and its defaults.
  class CHotKeySource;
  class CBarFill;
  // Once an order went: the mark and the last fill row forgotten, the after-send action.
  void AfterSend();
  const CHotKeyRow* CurrentHotKeyRow() const;
  double BestOf(bool ask) const;
  // The time-in-force letter of a destination's default ('D' when it has none).
  char DestinationTif(const CString& dest) const;

  void SetUpColumnsFromSettings();
  // The grid rows' cell formats, by the kinds their grid shows.
  void FormatGridRow(CGridCtrl& grid, int row, bool ask);

  // The station was up when the view was made (a view of a test may have none).
  bool m_station = false;
  // Per side: the grid column of each kind, and what each grid column's stored slot asked for.
  std::array<int, kColumnKinds> m_bidColumnOf{};
  std::array<int, kColumnKinds> m_askColumnOf{};
  std::vector<int> m_bidStored;
  std::vector<int> m_askStored;
  SL2Look m_look;
  bool m_aggregateByPrice = false;
  CBidAskRow* m_contextRow = nullptr;
  // The right-button drag: the press point and the frame's offset from it, both on the screen.
  bool m_rightDrag = false;
  CPoint m_dragStart;
  CSize m_dragOffset;
  bool m_refitColumns = false;
  CLevelTwoFrame* m_frame = nullptr;
  CL2Book m_book;
  SL2Settings m_settings;
  SMakerFilter m_makerFilter;
  CString m_symbol;
  std::unique_ptr<CGridCtrl> m_bidGrid;
  std::unique_ptr<CGridCtrl> m_askGrid;
  std::vector<std::unique_ptr<CL2Row>> m_ownedGridRows;
  std::vector<CL2Row*> m_bidRows;
  std::vector<CL2Row*> m_askRows;
  int m_refreshCount = 0;
  // The best bid and offer sizes shown last, for their rise or fall colours.
  int m_prevBidSize = 0;
  int m_prevAskSize = 0;
  int m_afterSendCount = 0;
  bool m_swipeLoop = false;
  LOGFONT m_font{};
  bool m_hasFont = false;
  CFont m_gridFont;
  CFont m_boldFont;
  // Hot keys: the current command, the pending flags of a symbol switch, the last fill row
  // with a price step, and the walk down the book (the key and the row it took).
  WORD m_hotKeyId = 0;
  bool m_fillPending = false;
  // An opening indication of the symbol is shown (its prices in the level 1 bar), and its rows
  // were taken out at the open.
  bool m_indicationShown = false;
  SL2TabPlan m_tabPlan;
  bool m_indicationRemoved = false;
  // The station may see the symbol's market (from its level 1 reply): the bars show its figures.
  bool m_quotePermitted = false;
  bool m_sendPending = false;
  WORD m_lastFillId = 0;
  // The repeat count of the hot-key row being sent, handed to a ticket that takes a refusal.
  int m_lastHotKeyRepeat = 1;
  WORD m_walkKeyId = 0;
  CBidAskRow* m_walkBookRow = nullptr;
  // Where the reserve order dialog stood last (negative: centred).
  CPoint m_reservePlace{-1, -1};
  CViewDropTarget m_dropTarget;
};
