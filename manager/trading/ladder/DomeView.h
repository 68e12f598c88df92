#pragma once
// CDomeView: the ladder's form. Its grid shows one row per price of a futures contract, the
// book's sizes beside the prices, the trader's working orders and the last trade; its order bar
// (quantity, account, destination, time in force, price, Buy and Sell) holds what a ladder
// order is built from. A click on a bid or ask cell sends a limit order at the row's price, a
// click on an own order cancels it, a drag from one row's orders to another row moves them.
//
// The grid's cells hold no book texts: they ask the model (CDomeModel) at each paint, so a
// burst of market data only marks the frame, which repaints on its 250 ms tick.

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "guilib/ComboTree.h"
#include "guilib/GridCtrl.h"
#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "guilib/OrvButton.h"
#include "guilib/TextIds.h"
#include "guilib/ThemedButtons.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/ladder/DomeBars.h"
#include "manager/trading/ladder/DomeDepth.h"
#include "manager/trading/ladder/DomeModel.h"
#include "manager/trading/ladder/DomeRules.h"
#include "manager/trading/ladder/DomeSettings.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CCmdUI;
class CDomeChangeDlg;
class CDomeFrame;
class COrderMsg;
struct COrderUpdateFields;
class CBookRplyMsg;
class CBookUpdateMsg;
class CQuoteInfo;
class CQuoteItem;
class CQuoteMsg;
class CQuoteRplyMsg;
class CDomeView;

// The ladder grid: a press and a release over two cells make a click or a drag of the view.
class CDomeGrid : public CGridCtrl {
  DECLARE_DYNCREATE(CDomeGrid)

 public:
  CDomeView* view = nullptr;

  // Forgets the press under way, so that its release clicks nothing; false without one.
  bool CancelPress();

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

  CCellID m_pressed;

  DECLARE_MESSAGE_MAP()
};

// A ladder cell: its text and colours come from the model when it is painted.
class CDomeCell : public CGridCell {
  DECLARE_DYNCREATE(CDomeCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;

  CDomeView* view = nullptr;
};

// A depth list, bid or ask: a click takes the row's price into the order bar.
class CDomeListGrid : public CGridCtrl {
  DECLARE_DYNCREATE(CDomeListGrid)

 public:
  CDomeView* view = nullptr;
  bool ask = false;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

// A depth-list cell: its entry's text in its level's colours, worked out when it is painted.
class CDomeListCell : public CGridCell {
  DECLARE_DYNCREATE(CDomeListCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
};

// The symbol field: a press that moves on drags the loaded contract out to other windows; a
// plain click still places the caret.
class CDomeSymbolEdit : public CUpperEdit {
 public:
  CDomeView* view = nullptr;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CPoint m_press;
  bool m_pressed = false;

  DECLARE_MESSAGE_MAP()
};

// The depth lists' column kinds.
namespace dome_list_kind {
constexpr int kPrice = 0;
constexpr int kSize = 1;
constexpr int kTotal = 2;
constexpr int kBrokerCode = 3;
constexpr int kBrokerName = 4;
constexpr int kCount = 5;
}  // namespace dome_list_kind

class CDomeView : public CFormView {
  DECLARE_DYNCREATE(CDomeView)

 public:
  static constexpr UINT kTemplate = 119;
  static constexpr UINT kSymbolId = 1008;
  static constexpr UINT kQuantityId = 1254;
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kDestId = 1262;
  static constexpr UINT kTifId = 1317;
  static constexpr UINT kPriceId = 1278;
  static constexpr UINT kBuyId = 1319;
  static constexpr UINT kSellId = 1320;
  static constexpr UINT kRecentreId = 1268;
  static constexpr UINT kGridId = 1290;
  static constexpr UINT kTreeId = 1307;
  static constexpr UINT kBidListId = 1688;
  static constexpr UINT kAskListId = 1689;
  // Blank rows each depth list starts with.
  static constexpr int kListRows = 50;
  // The six quantity choices, left to right.
  static constexpr UINT kQtyChoiceIds[6] = {1302, 1303, 1304, 1305, 1306, 1208};
  // The orders of the focused own-order cell: changed through the change dialog, or cancelled.
  static constexpr UINT kCmdChangeOrders = 32946;
  static constexpr UINT kCmdCancelOrders = 32947;

  CDomeView();
  ~CDomeView() override;

  void OnInitialUpdate() override;
  // A symbol dropped from another window loads into the ladder.
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The account and route boxes' tips show their whole text, which a narrow box cuts.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CDomeModel& Model() { return m_model; }
  // The heading row's height: 1.44 rows when the headings show, else none.
  int HeaderHeight() const;
  CDomeGrid& Grid() { return m_grid; }
  CDomeListGrid& ListGrid(bool ask) { return ask ? m_askList : m_bidList; }
  CDomeDepthLists& Depth() { return m_depth; }
  // The book as two depth lists instead of a price ladder (the station's choice when the view
  // was made).
  bool IsListMode() const { return m_listMode; }
  CDomeFrame* Frame() const { return m_frame; }

  // ---- Market data (the frame hands every message over; none is kept)
  // A level 1 reply of the ladder's symbol loads its quote record and asks for the depth; a
  // level 2 reply (a snapshot too) replaces the book.
  void OnQuoteReply(const CQuoteRplyMsg& reply, bool snapshotUpdate);
  // A pushed depth level changes the book; false when the quote was not the ladder's.
  bool OnQuoteUpdate(const CQuoteMsg& quote);
  // A book snapshot, and one change of the book (entries by list position).
  void OnBookReply(const CBookRplyMsg& reply);
  bool OnBookUpdate(const CBookUpdateMsg& update);
  // The symbol changed: its quote, book and rows are forgotten.
  void ForgetSymbol();

  // ---- Hot keys
  // An order row of the station's hot keys loads the order bar: at once for this contract (or
  // the row's "current" symbol), else the ladder switches to the row's contract and loads it
  // once that contract's depth is in.
  void OnHotKey(WORD id);
  // A window key: the cancels of the contract's orders, the link and window steps, the order
  // bar's steps, else what every window does with it.
  void DoSpecialHotKey(const class CHotKeyRow& row);
  // The contract's open orders that a cancel action takes, after the question when the trader
  // asks to confirm multiple cancels.
  void CancelContractOrders(int action);
  static constexpr UINT kCmdCancelAll = 1293;
  static constexpr UINT kCmdCancelBuys = 1294;
  static constexpr UINT kCmdCancelSells = 1295;
  bool IsHotKeyPending() const { return m_hotKeyPending; }
  // A hot key of the sending range: the row's orders go at once for this contract (or the
  // row's "current" symbol), else once the row's contract's depth is in. Ignored while an
  // earlier one waits.
  void OnOrderHotKey(WORD id);
  // The orders of the hot key `m_hotKeyId`, built from the row and the order bar.
  void ExecuteHotKeyOrder();
  bool IsHotKeyArmed() const { return m_hotKeyArmed; }
  // A click on hot-key button `slot` (0-11): its key loads the order bar or sends, as the row
  // and the table say.
  void OnHotKeyButton(int slot);
  // The buttons with a key stack under the flatten button, the grids give them the room.
  void LayoutHotKeyButtons();
  COrvButton& HotKeyButton(int slot) { return m_hkButtons[static_cast<std::size_t>(slot)]; }
  static constexpr UINT kHotKeyButtonIds[12] = {2168, 2169, 2170, 2171, 2172, 2173,
                                                2174, 2175, 2176, 2177, 1878, 1879};
  static constexpr UINT kCmdEditHotKeyButtons = 33218;
  // Closes the contract's positions at the market, after the question when the trader asks.
  void OnFlatten();
  static constexpr UINT kFlattenId = 1296;
  static constexpr UINT kQtyPadId = 1168;
  static constexpr UINT kPricePadId = 1169;
  static constexpr UINT kQtySpinId = 1255;
  // The order type, the stop limit's limit price (with its spin and pad) and the currency.
  static constexpr UINT kTypeId = 1159;
  static constexpr UINT kLimitId = 1309;
  static constexpr UINT kLimitSpinId = 1257;
  static constexpr UINT kLimitPadId = 1170;
  static constexpr UINT kCurrencyId = 1161;
  // The position of the ladder's contract in the order bar's account.
  int GetPosition() const;

  // ---- Rows
  // The levels take their rows and the grid follows the model; then it repaints at once.
  void RefreshLadder();
  // The last price (else the book's middle) in the middle of the window.
  void CentreLadder();
  // Every row again from the last price.
  void ResetLadder();
  // The grid has one row for each of the model's.
  void SyncGridRows();
  int VisibleRows() const;
  int KindOfColumn(int col) const;
  int ColumnOfKind(int kind) const;
  // A heading of the ladder as it is painted now.
  CString HeadingAt(int col) const;
  SDomeLook LookAt(int row, int col) const;

  // ---- The scroll buttons beside the ladder: one row up or down; at the ladder's end a row one
  // tick beyond is added and shown.
  static constexpr UINT kScrollUpId = 1291;
  static constexpr UINT kScrollDownId = 1292;
  static constexpr UINT kScrollTipTexts[2] = {9406, 9407};
  void OnScrollUp();
  void OnScrollDown();

  // ---- Mouse and toggles
  // The cursor over the ladder shows what a left click will do (with "CursorClick"); false when
  // the grid's own cursor stays.
  bool ApplyLadderCursor(CCellID pressed);
  // Esc during a press on the ladder: the press ends without a click or a drag; false when no
  // press was under way or the click cursors are off.
  bool CancelMouseAction();
  // The symbol field in highlight colours while its text is not the contract loaded.
  void UpdateSymbolHighlight();
  bool IsSymbolMarked() const { return m_symbolMarked; }
  static constexpr UINT kCmdToggleHeader = 32917;
  static constexpr UINT kCmdTogglePositionBar = 32934;
  static constexpr UINT kCmdToggleOrderBar = 32933;
  static constexpr UINT kCmdToggleScroll = 33160;
  // Fits the depth lists' columns to their width (the lists' window menu).
  static constexpr UINT kCmdFitColumns = 7;
  static constexpr UINT kTextFitColumns = ::kTextFitColumns;
  static constexpr UINT kCmdSettings = 32935;
  // The trade menu of a ladder row (menu 354): limit, stop and market on the clicked side's
  // opposite, then the same on the clicked side.
  static constexpr UINT kTradeMenu = 354;
  // A right click on a price row opens the trade menu; false when the row is none.
  bool OpenTradeMenu(int row, int col, CPoint screen);
  void OnTradeMenuCommand(UINT id);
  // The loaded contract dragged out to other windows; false without one.
  bool DragSymbolOut();
  // The trade sound for a trade of `symbol` when the trader wants one.
  void PlayTradeSound(const CString& symbol) const;

  // ---- The quote and position bars
  // The quote fields from the quote record (depth lists only show them).
  void UpdateQuoteBar();
  void ResetQuoteBar();
  // The position of the ladder's contract in `record` (null: none) when it is the account shown.
  void UpdatePositionBar(const class CPositionItemEx* record);
  void ResetPositionBar();
  // The position record of the contract in the order bar's account, shown in the bar; the
  // quantity follows after a position message or a symbol or account change unless the trader
  // keeps it ("PosChg", "SymAcctChg").
  void RefreshPosition(bool afterPositionMsg, bool afterChange);
  // The quantity field shows the quantity of a new order.
  void ShowOrderQty();
  // The price field steps by the contract's tick.
  void SetPriceStep(double tick, int decimals);
  CString GetAccount() const;
  // The destination new orders take: the futures exchange's, else the bar's first.
  CString GetDefaultDest() const;
  // The destination's default account when the station knows it, else the first futures one.
  CString DefaultAccountFor(const CString& dest) const;
  // The trader's default price of a side (none while default prices are off).
  std::optional<hotkeys::SDefaultPrice> DefaultPriceOf(char side) const;
  // A click on the quote bar's last, bid or ask takes that price into the order bar.
  void OnLastPriceCommand();
  void OnBidPriceCommand();
  void OnAskPriceCommand();
  static constexpr UINT kLastId = 1499;
  static constexpr UINT kBidId = 1024;
  static constexpr UINT kAskId = 1025;
  static constexpr UINT kBidSizeId = 1502;
  static constexpr UINT kAskSizeId = 1500;
  static constexpr UINT kPositionId = 1314;
  static constexpr UINT kProfitId = 1316;
  static constexpr UINT kBoughtId = 1311;
  static constexpr UINT kAvgBuyId = 1312;
  static constexpr UINT kSoldId = 1313;
  static constexpr UINT kAvgSellId = 1315;

  // ---- The tree of futures contracts
  // Market, category, family and contract of every contract the station knows; the first tree
  // of the run records each contract's path.
  void BuildSymbolTree();
  // The contract's path in the tree; empty when it has none.
  CString GetTreePath(const CString& symbol) const;
  // The tree shows `path` (empty: nothing).
  void ShowTreePath(const CString& path);
  ComboTree& SymbolTree() { return m_tree; }

  // ---- Settings
  // The section's keys (with `fromSection`) and the station's order-entry preferences; the
  // station's default quantity only with bit 0x20000 of `changeMask`.
  void LoadSettings(bool fromSection, unsigned changeMask);
  // Into the frame's section; as defaults only the first ladder writes, into "Dome-0".
  void SaveSettings(bool asDefaults);
  // Into `section`, the hot-key buttons into the frame's own.
  void SaveSettingsTo(const CString& section);
  const SDomeSettings& GetSettings() const { return m_settings; }
  int GetDefQty() const { return m_settings.defQty; }
  // The default quantity takes `qty` and the quantity field shows it: in price-ladder mode no
  // quantity choice stays picked, so that new orders take it until the trader picks one.
  void TakeDefaultQuantity(int qty);

  // ---- Depth lists
  // Every row of both lists goes, with the entries when `clearData`; then each list has its
  // blank rows again.
  void ResetDepthLists(bool clearData);
  // The rows show the entries again and both lists repaint.
  void RefreshDepthLists();
  // The ladder's look as the preferences have it now.
  void TakeQuotePrice(double CQuoteItem::*price);
  CDomeModel::SLookOptions LookOptions() const;
  // What a depth-list cell shows.
  SDomeLook ListLookAt(bool ask, int row, int col) const;
  int ListKindOfColumn(int col) const {
    return col >= 0 && col < dome_list_kind::kCount ? col : -1;
  }
  // A click on a depth-list row: its price goes into the order bar.
  void OnListClick(bool ask, int row);
  // The entries' broker names looked up again (the broker codes changed).
  void RefreshBrokerNames();
  // With "RClickCursor" and the order bar shown, a right click on a list row takes its price and
  // puts the mouse on the button that trades against it; false when the preference is off.
  bool TakeListPriceToButton(bool ask, int row);
  void SetTheme(int theme);
  const dome::SLevelColours& GetLevelColours() const { return m_levelColours; }

  // ---- Working orders
  void RebuildOwnOrders();
  void UpdateOwnOrder(char action, const COrderUpdateFields& order);

  // ---- Orders
  // A click pressed on one cell and released on another (the same for a click).
  void OnLadderClick(CCellID pressed, CCellID released);
  // One new order: `side` 'B' or 'S', at `priceText` (empty: the order bar's price), a stop
  // at it with `stop`. Nothing leaves when a check fails or the trader does not confirm. A
  // ladder opened for one order closes once it is sent.
  void SendLadderOrder(char side, const CString& priceText, bool stop);
  // The trader asked to confirm each order: in price-ladder mode by the ladder's own preference,
  // with depth lists by the one of every order window.
  bool AsksToConfirm() const;
  // A ladder opened for one side's order sends nothing of the other side: the button of the
  // other side is disabled and the side's own has the focus.
  void KeepToSide(char side);
  // True (after saying so) when the ladder was opened for the other side than `side`.
  bool RefusesSide(char side);
  // Cancels of every working order at a row.
  void CancelOrdersAtRow(int row);
  // The working orders of `fromRow` replaced at the price of `toRow`.
  void MoveOrders(int fromRow, int toRow);
  // Every working order of a row replaced with the dialog's values.
  void ChangeOrdersAtRow(int row, const dome::SChangeValues& values, bool increaseOnly);

  // ---- The order bar
  // The order bar for a new symbol: with `applyDefaults` the destination's account, time in
  // force and the order quantity, else the trader's choices stay and only quantity and price
  // empty. Nothing while the frame does not reset its bar.
  void ResetOrderBar(bool applyDefaults);
  void FillDestCombo();
  void FillAccountCombo();
  // The times in force and order types the trader allows (a station of type L: the day only,
  // and no order types).
  void FillTifCombo();
  void FillTypeCombo();
  CString GetFieldText(UINT id) const;
  void SetFieldText(UINT id, const CString& text);
  void ShowPositionField(UINT id, const CString& text);
  void ShowPositionColours(COLORREF position, COLORREF profit);
  CString GetSymbolText() const { return GetFieldText(kSymbolId); }
  // The row's price as the price field and orders take it.
  CString RowPriceText(int row) const;

  const CQuoteInfo* GetQuote() const { return m_quote.get(); }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  void OnBuy() { SendLadderOrder('B', CString(), false); }
  void OnSell() { SendLadderOrder('S', CString(), false); }
  void OnRecentre() { ResetLadder(); }
  void OnQtyChoice(UINT id);
  void OnQtyChoiceLast() { OnQtyChoice(kQtyChoiceIds[5]); }
  // The choices' quantities on their buttons, the picked one checked.
  void LabelQtyChoices();
  void LayoutControls();
  void SetupColumns();
  // The trader's font into the three grids (their data cells bold); nothing without one.
  void ApplyGridFont();
  // Shown columns widened to their headings while the headings show.
  void FitHeadings();
  // The price column in the settings at least as wide as the prices the rows show now.
  void WidenPriceColumn();
  void SetupListColumns();
  void FitListColumns();
  // The depth of a snapshot is about to replace the lists' entries.
  void ClearListsForSnapshot();
  // Book symbols in price-ladder mode: the levels come from the lists grouped by price.
  void BuildLevelsFromLists();
  // The first price of a side as the quote record takes it when it has none.
  void FillQuoteFromDepth();
  void RunDeferredWork();
  // A family's contracts under `family`; false (and the family gone) when it has none.
  bool AddContractItems(HTREEITEM family, const CString& path, const CString& root);
  // The sort keys come off the family's contracts; their paths are recorded in the first tree.
  void FinishContractItems(HTREEITEM family);
  void OnSymbolTreeSelect();
  void OnCancelAll();
  void OnCancelBuys();
  void OnCancelSells();
  void OnUpdateContractCancel(CCmdUI* cmd);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnToggleHeader();
  // The settings dialog; on OK the ladder takes, shows and saves what the trader chose.
  void OnSettings();
  void OnToggleOrderBar();
  void OnUpdateToggleOrderBar(CCmdUI* cmd);
  void OnToggleScroll();
  void OnFitColumns();
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  // The ask list scrolled (its bar is the only one): the bids follow it.
  LRESULT OnListVScroll(WPARAM id, LPARAM codeAndPlace);
  // The ladder's columns as they are now, left to right: kinds and widths.
  std::array<COrvColumn, dome_kind::kCount> CurrentColumns() const;
  void OnUpdateFitColumns(CCmdUI* cmd);
  void OnUpdateToggleScroll(CCmdUI* cmd);
  void OnEditHotKeyButtons();
  void OnHotKeyButtonClicked(UINT id);
  void OnPad(UINT id);
  // The quantity one step (the smallest quantity choice) up or down.
  void StepQuantity(int direction);
  void OnQtySpin(NMHDR* header, LRESULT* result);
  void OnLimitSpin(NMHDR* header, LRESULT* result);
  // A price word takes no order type, and only a stop limit a limit price.
  void UpdateOrderTypeFields();
  // The route's currency for the contract.
  void SelectDestCurrency();
  // A bar preset's price: the row's, or the side's default price; a number when the trader
  // wants price words as numbers.
  CString PresetPrice(const CHotKeyRow& row, char side) const;
  CString PriceAsNumber(const CString& price) const;
  void OnUpdateFlatten(CCmdUI* cmd);
  // Where each of the form's controls was placed by the template; the bars move them up when
  // the bars above them are hidden.
  void RememberFormPlaces();
  void OnUpdateToggleHeader(CCmdUI* cmd);
  void OnTogglePositionBar();
  void OnUpdateTogglePositionBar(CCmdUI* cmd);
  // The header rows of the grids as the trader wants them.
  void ApplyHeaderVisibility();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnAccountChanged();
  void OnSymbolKillFocus();
  // One quote field's text and colours.
  void ShowQuoteField(UINT id, const CString& text, dome::QuoteMark mark);
  void LoadColours();
  // Shows the text of a failed check and gives its control the focus; always false.
  bool ShowInputError(UINT textId, UINT controlId);
  // The record numbers of the working orders a row shows (with those without a price on the
  // best rows).
  std::vector<int> WorkingOrdersAtRow(int row) const;
  void AfterSend();
  // The quantity of a new order: the picked choice's; in depth-list mode the default quantity,
  // else the size of the position.
  int GetOrderQty() const;
  void ApplyHotKeyToOrderBar();
  // The change dialog as a row's orders open it; false without a working order there.
  bool FillChange(int row, CDomeChangeDlg& dialog) const;
  // The row of the grid's focused own-order cell when it shows orders; -1 otherwise.
  int FocusedOrderRow() const;
  void OnChangeRowOrders();
  void OnCancelRowOrders();
  void OnUpdateRowOrders(CCmdUI* cmd);

  CDomeFrame* m_frame = nullptr;
  CDomeModel m_model;
  CDomeGrid m_grid;
  // The trader's grid font (the data cells take it bold).
  CFont m_gridFont;
  CDomeListGrid m_bidList;
  CDomeListGrid m_askList;
  CDomeDepthLists m_depth;
  ComboTree m_tree;
  CViewDropTarget m_dropTarget;
  // The quote fields' marks, by field: last, bid, ask, bid size, ask size.
  std::array<dome::QuoteMark, 5> m_quoteMarks{};
  std::array<CBrush, 4> m_markBrushes;
  CBrush m_whiteBrush;
  COLORREF m_positionText = 0;
  COLORREF m_profitText = 0;
  int m_lastBidSize = 0;
  int m_lastAskSize = 0;
  // The contract of each contract item, by the item's data (an index here).
  std::vector<CString> m_treeSymbols;
  SDomeSettings m_settings;
  // The entry each list row shows (null: a blank row), row 1 first.
  std::vector<const SDomeEntry*> m_bidRows;
  std::vector<const SDomeEntry*> m_askRows;
  std::array<dome::ThemeTable, 10> m_themes = dome::DefaultThemeTables();
  dome::SLevelColours m_levelColours;
  int m_theme = 4;
  bool m_listMode = false;
  CDomeSymbolEdit m_symbolEdit;
  CQtyEdit m_quantityEdit;
  CPriceEdit m_priceEdit;
  CComboBox m_accountBox;
  CComboBox m_destBox;
  CComboBox m_tifBox;
  CComboBox m_typeBox;
  CPriceEdit m_limitEdit;
  CCurrencyCombo m_currencyBox;
  CSpinButtonCtrl m_limitSpin;
  bool m_symbolMarked = false;
  SDomeColours m_colours;
  // Grid column of each column kind, -1 when not shown.
  std::array<int, dome_kind::kCount> m_columnOfKind{};
  CQuoteRef m_quote;
  dome::SQtyChoices m_qtyChoices;
  WORD m_hotKeyId = 0;
  bool m_hotKeyPending = false;
  bool m_hotKeyArmed = false;
  std::array<COrvButton, 12> m_hkButtons;
  // Flatten, then the three cancel buttons.
  std::array<COrvButton, 4> m_barButtons;
  // Up, then down.
  std::array<CThemedImageButton, 2> m_scrollButtons;
  CSpinButtonCtrl m_qtySpin;
  // The only side a ladder opened for one order sends; 0 for both.
  char m_onlySide = 0;
  // The side and price of the last trade menu.
  bool m_menuBuy = false;
  CString m_menuPrice;
  std::vector<std::pair<HWND, CRect>> m_formPlaces;
  class CHotKeySource;
  bool m_showHeader = false;

  DECLARE_MESSAGE_MAP()
};
