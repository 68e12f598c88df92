#pragma once
// COptionsOeView: the options ticket's form. The trader names an underlying, picks an expiry, a
// strike and call or put; the form shows both level 1 quotes, the option's greeks and its book
// by exchange in three grids: a bid and an ask ladder, or one row per exchange with both sides
// (exchange view). The desk's own working orders stand in the ladders, marked. The frame feeds
// the book and the series; this form binds the grids to the book on the frame's tick.
//
// The order ticket (side, quantity, price, routing, the Buy and Sell buttons, hot keys and
// sending) is built on top of this form; the entry points it completes are grouped at the end
// of the public part.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "guilib/ColumnTable.h"
#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "guilib/OrvButton.h"
#include "manager/core/cache/RecordRefs.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/trading/leveltwo/L2DeskOrders.h"
#include "manager/trading/optoe/OoeBook.h"
#include "manager/trading/optoe/OoeHistoryDlg.h"
#include "manager/trading/optoe/OoeSeries.h"
#include "manager/trading/optoe/OoeSettings.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListBox.h"

class CAppSettings;
class CBookRplyMsg;
class COrderMsg;
class CFormatting;
class CGridCtrl;
class CHotKeyRow;
class COptionsOeFrame;
class COrderUpdateItem;
class CQuoteInfo;
class CQuoteItem;
class CQuoteRplyMsg;

namespace optoe {
// Position delta as money: two decimals grouped by thousands, a loss in parentheses.
CString PositionDeltaText(double value);
// Where a two-tone fill turns from its gradient to the fill colour.
int TwoToneSplit(int top, int bottom);
// A quote size as the panels show it: in round lots with "SizeHundreds".
CString PanelSizeText(int size, bool hundreds);
// Where the greek bar's fields stand: each filled slot of the "Greeks" list at its own place
// (an empty slot leaves a gap), the position delta half a field wider, the last field reaching
// `right`.
struct SGreekPlace {
  int kind = 0;
  int x = 0;
  int width = 0;
};
std::vector<SGreekPlace> GreekPlaces(const std::vector<int>& slots, int right);

// The form's bars in the order they stack from the top, each with the top of its band in the
// form template and its height (the hot-key bar's per row of buttons).
struct SBand {
  Bar bar;
  int templateTop;
  int height;
};
inline constexpr SBand kBands[] = {{kSeriesBar, 3, 36},           {kOptionPanelBar, 39, 42},
                                   {kUnderlyingPanelBar, 81, 42}, {kGreekBar, 123, 21},
                                   {kOrderBar, 144, 72},          {kPriceBar, 216, 36},
                                   {kDeskOrderBar, 252, 22},      {kHkButtonBar, 274, 23}};
// Where each shown bar starts (-1 for a hidden one) and where the grids begin.
struct SStack {
  std::array<int, kBarCount> top{};
  int gridTop = 0;
};
SStack StackBars(const std::array<bool, kBarCount>& bars, int hkButtonRows);
// The ladders share the width with a 2-pixel gap, the exchange grid takes all of it; a shown
// scroll bar moves the gap left by half its width.
struct SGridPlaces {
  CRect bid;
  CRect ask;
  CRect exch;
};
SGridPlaces PlaceGrids(const CRect& client, int gridTop, int scrollWidth);

// The exchange grid's widths: its shown columns share the client width, the maker column taking
// what the division leaves; empty when no column is shown.
std::vector<int> ExchColumnWidths(const std::vector<int>& kinds, const std::vector<int>& stored,
                                  int clientWidth);
// A ladder's widths: each shown column (stored width above 0) takes its kind's measured width
// from the left while they fit, later ones 0; the last sized one meets the client's edge.
std::vector<int> LadderColumnWidths(const std::vector<int>& kinds, const std::vector<int>& stored,
                                    const std::array<int, kLadderKinds>& kindWidths,
                                    int clientWidth);

// What the ticket holds when an order is sent, trimmed.
struct STicket {
  CString option;
  CString underlying;
  CString expiry;
  CString strike;
  CString callPut;
  CString side;
  int quantity = 0;
  int display = 0;
  CString price;
  CString dest;
  CString tif;
  CString account;
  CString openClose;
  bool accountKnown = false;
  // The account's orders say whether they open or close a position.
  bool accountChoosesOpenClose = false;
};
// The first rule the ticket breaks: the text that says so and the control to fix it in.
struct STicketFault {
  UINT text = 0;
  UINT focus = 0;
  friend bool operator==(const STicketFault&, const STicketFault&) = default;
};
std::optional<STicketFault> CheckTicket(const STicket& ticket);
// Whether a text may travel in an order: the wire uses '~' to part its fields.
bool IsWireSafe(const CString& text);
// Opening or closing for a side, by the position in the option: a buy closes a short position, a
// sell a long one; without a side only a flat position says opening.
CString DefaultOpenCloseText(const CString& side, int position);
// The order type takes a price with a number or a quote reference in it (a digit, the decimal
// separator, a bracket), never on the swipe destination; the stop price only a stop limit type.
bool TakesOrderType(const CString& price, const CString& dest);
bool TakesStopPrice(const CString& type, const CString& dest);

// What a book cell reads besides its row: the station's settings and number texts (none while it
// is down), the window's decimals and time form, and the destination of the own order a row of
// the trader's stands for.
struct SBookCells {
  const CAppSettings* settings = nullptr;
  const CFormatting* formatting = nullptr;
  int decimals = 2;
  bool showSeconds = false;
  bool ownOrder = false;
  CString orderDest;
};
using BookColumns = CColumnTable<SBookRow, SBookCells>;
// The ladders' columns by LadderColumn and the exchange grid's by ExchColumn: title, alignment,
// starting width and the text of a row's cell.
const BookColumns& LadderBookColumns();
const BookColumns& ExchBookColumns();
// A price in the book's units as the window writes it.
CString BookPriceText(int units, int decimals, const CFormatting* formatting);
}  // namespace optoe

class COptionsOeView : public CFormView {
  DECLARE_DYNCREATE(COptionsOeView)

 public:
  static constexpr UINT kTemplate = 101;
  static constexpr UINT kSymbolId = 2099;
  static constexpr UINT kExpiryId = 1716;
  static constexpr UINT kStrikeId = 1256;
  static constexpr UINT kCallPutId = 1787;
  static constexpr UINT kOptionSymbolId = 1093;
  static constexpr UINT kBidGridId = 1724;
  static constexpr UINT kAskGridId = 1725;
  static constexpr UINT kExchGridId = 2190;
  static constexpr UINT kQuantityId = 1607;
  static constexpr UINT kBuyId = 1319;
  static constexpr UINT kSellId = 1320;
  static constexpr UINT kSideId = 1719;
  // Sends the order of the side chosen (the armed button's, else the side box's).
  static constexpr UINT kCmdSendChosenSide = 1002;
  static constexpr std::array<UINT, 12> kHkButtonIds = {2168, 2169, 2170, 2171, 2172, 2173,
                                                        2174, 2175, 2176, 2177, 1878, 1879};
  // The panels' fields: last, net change, percent change, volume, bid size, bid, ask, ask size,
  // high, low.
  enum PanelField {
    kLast,
    kChange,
    kPercent,
    kVolume,
    kBidSize,
    kBid,
    kAsk,
    kAskSize,
    kHigh,
    kLow
  };
  static constexpr int kPanelFields = 10;
  static constexpr UINT kUnderlyingPanel[kPanelFields] = {1499, 1656, 1751, 1686, 1737,
                                                          1024, 1025, 1738, 1123, 1124};
  static constexpr UINT kOptionPanel[kPanelFields] = {1039, 1022, 1051, 1032, 1035,
                                                      1037, 1041, 1042, 1031, 1028};
  // Each panel's tick picture (underlying, option), showing which way the net change went.
  static constexpr UINT kTickImageIds[2] = {1655, 1020};
  // The greek bar's fields by kind 1 to 9: delta, gamma, theta, vega, rho, theoretical value,
  // implied volatility, position delta, net change.
  static constexpr int kGreekKinds = 9;
  static constexpr UINT kGreekIds[kGreekKinds] = {1699, 1700, 1652, 1703, 1694,
                                                  1697, 1651, 1696, 1704};
  static constexpr int kGreekSlots = 7;
  // Grid rows each grid keeps.
  static constexpr int kGridRows = 50;

  COptionsOeView();
  ~COptionsOeView() override;

  void OnInitialUpdate() override;

  optoe::COoeBook& Book() { return m_book; }
  const optoe::COoeSeries& Series() const { return m_series; }
  CGridCtrl* BidGrid() const { return m_bidGrid.get(); }
  CGridCtrl* AskGrid() const { return m_askGrid.get(); }
  CGridCtrl* ExchGrid() const { return m_exchGrid.get(); }
  CString GetControlText(UINT id) const;
  CComboBox& SymbolCombo() { return m_symbolCombo; }

  // ---- Prices
  // The "Decimal" text as entered and the decimals it gives (2 to 6).
  void SetDecimalText(const CString& text);
  const CString& GetDecimalText() const { return m_decimalText; }
  int GetDecimals() const { return m_decimals; }
  const optoe::SPriceScale& GetPriceScale() const { return m_priceScale; }
  // A quote's bid or ask in ten-thousandths, rounded to the shown decimals with
  // "RoundBidAskPrice".
  int ScaleQuoteBid(double price) const;
  int ScaleQuoteAsk(double price) const;

  // ---- Underlying and series
  // Switches to the underlying `symbol` (the symbol box's text when empty): the old one's
  // subscriptions end, the series, panels and book are emptied.
  void LoadUnderlying(const CString& symbol, bool force, bool broadcast = false);
  // The symbol box left or a symbol chosen: a different text loads it.
  void EnterUnderlying(const CString& text);
  // Switches to a typed option (the option box's text when empty): its book comes first and
  // brings the underlying, whose series then set the selectors to it.
  void SelectOptionSymbol(const CString& symbol);
  // The strike selector for the chosen expiry; true when the strike shown before is offered
  // again (and selected).
  bool FillSeriesCombos();
  void OnExpiryChosen();
  // The three selectors name an option: it is requested.
  void SelectSeries();
  // The requested option answered: it is the one shown.
  void CompleteOptionSwitch();
  // ---- The option carried out of the window
  // The text a drag of the option carries: the option as an option key, then its underlying;
  // empty while either is missing.
  CString OptionDragText() const;
  // The Buy and Sell buttons in their places, swapped with "SellOnLeft".
  void PlaceSideButtons();
  // ---- History of the options shown
  static constexpr UINT kHistoryButtonId = 1013;
  static constexpr UINT kHistoryListId = 1018;
  // The options the window showed, the latest first, each once.
  std::vector<CString> HistoryEntries() const;
  // The history button: the list of the options shown drops down, unless it closed just now
  // (the click that closed it lands on the button too).
  void OnHistoryButton();
  // The history list lost the activation now.
  void StampHistoryClosed();
  // Enter in the symbol box no longer gives a field the keyboard back.
  void ClearReturnFocus() { m_returnFocus = nullptr; }
  // Before any reply: the saved option, else the saved underlying.
  void RestoreSavedSymbols();

  // ---- Replies
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnBookReply(const CBookRplyMsg& reply);
  // The option's book answered: its underlying (with the option's key as the second text) goes
  // to the window's link group.
  void BroadcastShownOption();

  // ---- The book
  void ApplyExchQuoteItem(const CQuoteItem& item);
  void ApplyLadderQuoteItem(const CQuoteItem& item);
  // Binds the grids to the book and repaints them.
  void RefreshLadders();
  void RefreshExchGrid();
  // Empties the book and detaches the grid rows.
  void ClearBook();
  // The desk's working orders of the shown option into the ladders (with "IncludeOrders").
  void LoadOrdersIntoBook();
  void ApplyOrderUpdateToBook(const COrderUpdateItem& order, char action, int leaves);
  // The order shown under a record id, as the grids mark it; null when none.
  const COrderUpdateItem* FindBookOrder(int recordId) const;
  // Stacks the shown bars from the top (each keeps its template's left, width and height) and
  // places the grids below them: ladders or exchange grid, as the frame's mode says.
  void LayoutPanes();
  void PlaceGrids();
  int GetGridTop() const { return m_gridTop; }
  // A bar switched on or off, as its View menu command does.
  void ToggleBar(optoe::Bar bar);
  bool IsBarShown(optoe::Bar bar) const { return m_settings.bars[bar]; }
  // ---- Columns
  // The grid's columns from the window's list for it (grid kBidRows, kAskRows or kExchRows);
  // the rows are bound again by the next refresh.
  void SetupColumns(int which);
  // Where a kind stands in a grid (-1 when the grid lacks it), and the kind of a grid column.
  int ColumnIndex(int which, int kind) const;
  int ColumnKind(int which, int column) const;
  // A heading dragged from grid column `from` and dropped before column `to`.
  void MoveColumn(int which, int from, int to);
  // With "AutosizeCols" (or `force`) the columns take the width of what the rows show.
  void AutoSizeColumns(bool force);
  // The heading row shows with "ShowHeader", somewhat taller than the rows.
  void ApplyHeaderRowHeight();
  // The grids' font: the rows in it, the headings in its bold form; rows grow to hold it.
  void SetGridFont(const LOGFONT& font);
  bool HasGridFont() const { return m_hasFont; }
  const LOGFONT& GetGridFont() const { return m_gridLogFont; }
  // Places the used hot-key buttons on the bar's rows from `top`.
  void LayoutHotKeyButtons(int top);

  // ---- Panels
  void UpdateUnderlyingPanel();
  void UpdateOptionPanel();
  void UpdateGreekBar(bool positionOnly);
  void ClearPanelTexts();
  // The panel's tick picture for the change tick `tick`; only repainted when it is the same.
  void UpdateTickImage(int panel, char tick);
  // The picture of a tick code (optoe::TickCode), null when the pack lacks it.
  HBITMAP TickBitmap(int code) const;
  // The position the greek bar's position delta is worked out from.
  void SetPosition(int position) { m_position = position; }
  // The "Greeks" slots: kinds 1 to 9, 0 for an empty slot.
  void SetGreekSlots(const std::vector<int>& kinds);
  void LayoutGreekBar();
  COLORREF GetGreekTextColour(int kind) const;

  // ---- The order ticket
  static constexpr UINT kPriceId = 1278;
  static constexpr UINT kOpenCloseId = 1881;
  static constexpr UINT kTifId = 1317;
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kDestId = 1262;
  static constexpr UINT kDisplayId = 1880;
  static constexpr UINT kTypeId = 1139;
  static constexpr UINT kStopPriceId = 1682;
  static constexpr UINT kSwipeListId = 1163;
  static constexpr UINT kCurrencyId = 1161;
  static constexpr UINT kAonId = 1683;
  static constexpr UINT kCoveredId = 2179;
  static constexpr UINT kClearId = 1206;
  static constexpr UINT kQuantitySpinId = 1620;
  static constexpr UINT kStopPriceSpinId = 1692;
  // Cancels of the option's open orders, all or by side; the most aggressive of a side.
  static constexpr UINT kCmdCancelAll = 32961;
  static constexpr UINT kCmdCancelBuys = 32966;
  static constexpr UINT kCmdCancelSells = 32967;
  static constexpr UINT kCmdCancelTopBoth = 32970;
  static constexpr UINT kCmdCancelTopBuy = 32972;
  static constexpr UINT kCmdCancelTopSell = 32973;

  // The choice lists of the ticket's combos.
  void FillTicketLists();
  // The ticket's choice lists as the station's rights and lists allow them, each keeping the
  // choice shown when it is still offered.
  void FillDestCombo();
  void FillPriceCombo();
  void FillTypeCombo();
  void FillTifCombo();
  // A new option resets the ticket; `withDefaults` then applies the destination's defaults.
  void ClearOrderFields(bool withDefaults);
  // The destination (the option's default one when empty) with its time in force and account.
  void ApplyDestDefaults(const CString& dest);
  // The price the ticket proposes for the new option.
  void SetDefaultPrice();
  // The currency of the option for the destination: the underlying's, else the destination's.
  void SelectSymbolCurrency(const CString& dest);
  // The destination's default display quantity (all of the order without one), and a display
  // quantity written as the ticket shows it (all of the order below 0).
  void SetDestQuantityText(const CString& dest);
  void SetDisplayQuantityText(int display);
  // The default quantity into the quantity field.
  void SetDefaultQuantity();
  // Enables the open/close box by the account and pre-selects it by the armed side and position.
  void UpdateOpenCloseCombo();
  // The order type and stop price fields are open as far as the price and destination allow;
  // the series selectors unless the window takes a desk order's children.
  void UpdateOrderControls();
  // A quantity into the ticket's quantity field (the position clicked in the status bar).
  void PutQuantity(int quantity);
  int DefaultQuantity() const;
  // One order of the ticket, or one per destination of a multi-destination list.
  void SendToDestinations(const CString& sideText);
  // One order from the ticket; false when a check, the trader or the order path stopped it.
  bool SendOrder(const CString& sideText);
  // The ticket's rules in order; the first broken one is shown and takes the focus.
  bool CheckOrderFields(const CString& sideText);
  // The first of the option box, the symbol box and the series selectors that names another
  // option than the one shown; 0 when all name it.
  UINT FirstUnshownSelector() const;
  // A click on one of the trader's own orders in the book cancels it.
  void CancelOwnOrder(int recordId);
  // The option's open orders by side (the cancel commands), after the trader agrees.
  void CancelOrdersBySide(int action);
  // ---- Hot keys
  // A key of the loading range (`send` false) fills the ticket, one of the sending range sends
  // its orders; a key naming another option runs once that option's quote is in.
  void OnHotKey(WORD id, bool send);
  // The key waiting for the option it named, run now that the option is shown; false when none
  // waited. Another option shown instead ends the wait: the key is dropped.
  bool CompletePendingHotKey();
  bool IsHotKeyPending() const { return m_hotKeyFillPending || m_hotKeySendPending; }
  void FillTicketFromHotKey();
  // The row's orders, to each destination of a multi-destination list it names.
  void SendHotKeyOrders();
  // The options destination of the shown option's listing exchange.
  CString DefaultOptionsDest() const;
  CString GetTicketText(UINT id) const;
  // The side a click armed on the Buy and Sell buttons (with "ButtonHilite" 3), empty for none.
  void SetSide(const CString& sideText);
  // The opener's parameters: a clicked price with its exchange, and an account with its quantity.
  void ApplyOpeningPrice(const CString& exchange, const CString& price);
  void ApplyOpeningAccount(const CString& account);
  CString SideHiliteText() const;
  // The side the trader chose: the armed button's, else the side box's; empty for none.
  CString ChosenSideText() const;
  // A click on a grid's row: a cancel of one's own order in a ladder's maker column, else the
  // ticket takes the row's side, and by the settings its destination, price and size. Grid 0 is
  // the bid ladder, 1 the ask ladder, 2 the exchange grid.
  static constexpr int kBidRows = 0;
  static constexpr int kAskRows = 1;
  static constexpr int kExchRows = 2;
  void OnGridClick(int grid, int gridRow, int column);
  // The destination the options route table gives a row's name; empty for none.
  CString RouteForName(const CString& name) const;
  // The book row a grid row shows; null for an empty row.
  const optoe::SBookRow* BoundRow(int grid, int gridRow) const;

  // ---- The window's own commands, the right button and the tips
  static constexpr UINT kCmdSettings = 32821;
  static constexpr UINT kCmdGreekBar = 33265;
  static constexpr UINT kCmdHkButtonEditor = 33218;
  // The hot-key buttons chosen in the shared editor; after OK the bar shows them.
  void EditHkButtons();
  // The greek bar's fields chosen in their dialog; after OK the bar shows them.
  void EditGreekBar();
  // The settings sheet; after OK the window shows what the trader chose and asks for the shown
  // option again.
  void EditSettings();
  // A grid's columns as shown, in grid order (kind and width; a squeezed column keeps the width
  // it was given).
  std::vector<COrvColumn> GridColumns(int which) const;
  static constexpr UINT kCmdSaveDefaults = 32958;
  static constexpr UINT kCmdAddSpecEcn = 32927;
  static constexpr UINT kCmdRemoveSpecEcn = 32928;
  static constexpr UINT kCmdFitColumns = 7;
  static constexpr UINT kCmdHeaders = 32917;
  static constexpr UINT kCmdScrollBar = 33160;
  static constexpr UINT kCmdToolTips = 32856;
  // The book row the last right press in a grid came down on; null once the book is emptied.
  const optoe::SBookRow* ClickedRow() const { return m_clickedRow; }
  bool IsRightDragging() const { return m_rightDrag.IsPressed(); }
  // A maker the trader marked ("SpecEcns"); its rows stand out with "HiliteSpecEcn".
  bool IsSpecEcn(const CString& name) const;
  bool IsViewCommandEnabled(UINT id) const;
  void RunViewCommand(UINT id);
  // The window's settings become those of new windows.
  void SaveAsDefaults();
  // The window's menu at a right click: the clicked row's commands, the window's menus and the
  // window commands.
  void ShowClickMenu(CPoint screen);
  CString ToolTipText(UINT id) const;
  // ---- Desk orders
  static constexpr UINT kDeskOrdersId = 1015;
  // While on, the desk-order bar shows and the window's orders are children of the chosen one.
  bool IsDeskMode() const { return m_settings.bars[optoe::kDeskOrderBar]; }
  void SetDeskMode(bool on);
  // The cache's order `recordId` listed (once) and chosen: the window shows its option and the
  // ticket takes its terms; an order the cache lacks, or no option order, is refused.
  bool SelectDeskOrder(int recordId);
  const COrderUpdateItem* CurrentDeskOrder() const;
  void FillFromDeskOrder();
  // The quantity a desk order's child starts with: all that is left with "DragQty" 1, else the
  // ticket's default, never more than is left.
  int DeskQuantity(int leaves) const;
  // In desk mode an order must be a child of the chosen desk order (same option, same side):
  // it gets the child marks; false (after telling the trader) when it may not go.
  bool LinkDeskOrder(COrderMsg& order);
  // A listed desk order changed: its line follows; once done, the window lets go of it.
  void OnDeskOrderUpdate(const COrderUpdateItem& order, int leaves);
  int GetDeskOrderCount() const { return m_deskCombo.GetCount(); }
  // ---- Keys
  // The window's keys ahead of its controls; true when one was taken.
  bool TranslateKey(const MSG& msg);
  // Whether the selectors and the symbol box name the option shown.
  bool IsChosenSeriesShown() const;
  // The symbol box and the series selectors stand out while they name another option than the
  // one shown (and the option box with them); repainted only when that changes.
  void HiliteSeriesControls();
  bool IsSeriesHilited() const { return m_seriesHilited; }
  // Enter as the send key: the armed side's order goes when the chosen series is the one shown,
  // else the trader is told why not.
  void ApplySymbolEntry();

  // The window's section: read once when the form is made, written with the frame's keys.
  void SaveSettings();
  void LoadSettings();
  optoe::SOoeSettings& Settings() { return m_settings; }
  // The ladders' level colours and the grids' background by the window's theme.
  void ApplyTheme();
  COLORREF GetLevelBack(int level) const { return m_levelBack[level]; }
  const optoe::SOoeSettings& Settings() const { return m_settings; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnSymbolKillFocus();
  void OnSymbolChosen();
  void OnExpirySelEndOk();
  void OnSeriesSelEndOk();
  BOOL PreTranslateMessage(MSG* msg) override;

  void SetUpGrid(CGridCtrl& grid);
  CGridCtrl* GridOf(int which) const;
  // The grid's columns in their on-screen order, as the window's column list keeps them.
  template <std::size_t N>
  std::array<COrvColumn, N> ReadColumns(int which) const;
  void ReadAllColumns();
  void MarkMakerCells(CGridCtrl& grid, int column);
  void ApplyRowHeights(CGridCtrl& grid);
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  // The ask ladder's scroll bar moves the bids alike.
  LRESULT OnGridScroll(WPARAM id, LPARAM codeAndPlace);
  void ApplyScrollBars();
  // A right press in a grid: the row under it is remembered and the window may be dragged.
  bool PressRightInGrid(const MSG& msg);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  // A press on the symbol box while it is disabled (desk mode) drags the option out.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnViewCommand(UINT id);
  void OnUpdateViewCommand(CCmdUI* cmd);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  bool TranslateFieldKey(const MSG& msg);
  // The five boxes name the option shown (the symbol box as typed, in capitals).
  bool SelectorsMatchShown() const;
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnDeskOrderChosen();
  // The spin buttons step the quantity and the stop price by the options steps.
  void OnQuantitySpin(NMHDR* header, LRESULT* result);
  void OnStopPriceSpin(NMHDR* header, LRESULT* result);
  void ApplyFieldSteps();
  void ShowDeskOrder(const COrderUpdateItem& order);
  // Which band each template control belongs to, and how far below the band's top it sits.
  void CollectBands();
  void OnToggleBarCommand(UINT id);
  void OnBuy();
  void OnSell();
  void OnSendChosenSide();
  // A side chosen in the side box: it stands out in the side's colour and arms that side.
  void OnSideChosen();
  // The side box shows the side armed, in its colours.
  void ShowSideInBox(const CString& sideText);
  // The side box stands out in the colour of its side, and open/close follows the side.
  void OnSideChanged();
  // Leaving a series selector takes what it shows, as choosing from its list does.
  void OnExpiryLeft();
  void OnSeriesLeft();
  void OnBidGridDoubleClick(NMHDR* header, LRESULT* result);
  void OnAskGridDoubleClick(NMHDR* header, LRESULT* result);
  void OnClear();
  void OnCancelCommand(UINT id);
  class CHotKeySource;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoWindowAction(const CHotKeyRow& row);
  void OnBidGridClick(NMHDR* header, LRESULT* result);
  void OnAskGridClick(NMHDR* header, LRESULT* result);
  void OnExchGridClick(NMHDR* header, LRESULT* result);
  void OnAccountChosen();
  void OnDestChosen();
  LRESULT OnIdleUpdate(WPARAM, LPARAM);
  void AfterSend();
  bool ShowValidationError(UINT text, UINT focus);
  void SelectOrType(CComboBox& combo, const CString& text);
  // The combo emptied and filled again; the text it showed is chosen again when offered, or,
  // with `keepTyped`, kept as typed.
  void RefillKeepingText(CComboBox& combo, bool keepTyped, const std::function<void()>& fill);
  void OnUpdateBar(CCmdUI* cmd);
  void BindLadder(CGridCtrl& grid, optoe::Side side);
  void ShowRow(CGridCtrl& grid, int gridRow, const optoe::SBookRow* row, bool exch);
  CString PriceText(int units) const;
  void WritePanel(const CQuoteInfo* record, const UINT (&ids)[kPanelFields], int panel);
  void SetControlText(UINT id, const CString& text);
  void SetFieldColours(UINT id, COLORREF back, COLORREF text);
  void ResetSeriesCombos();
  void FillExpiryCombo();
  const CQuoteInfo* UnderlyingRecord() const;
  const CQuoteInfo* OptionRecord() const;

  COptionsOeFrame* m_frame = nullptr;
  CComboBox m_symbolCombo;
  CComboBox m_expiryCombo;
  CComboBox m_strikeCombo;
  CComboBox m_callPutCombo;
  std::unique_ptr<CGridCtrl> m_bidGrid;
  std::unique_ptr<CGridCtrl> m_askGrid;
  std::unique_ptr<CGridCtrl> m_exchGrid;
  optoe::COoeBook m_book;
  optoe::COoeSeries m_series;
  optoe::SOoeSettings m_settings;
  // The orders shown in the book, by record id: handles, as an account reload or a new login
  // frees the cache's order records.
  std::map<int, COrderRef> m_bookOrders;
  CString m_decimalText;
  int m_decimals = 2;
  optoe::SPriceScale m_priceScale;
  bool m_showSeconds = false;
  // The Brazilian book shows its price levels rather than its orders.
  bool m_aggregateLevels = false;
  int m_position = 0;
  std::vector<int> m_greekSlots{1, 2, 3, 4, 5, 0, 0};
  // The last sizes each panel showed (bid, ask) and the colours of the coloured fields.
  int m_shownSizes[2][2] = {{0, 0}, {0, 0}};
  std::map<UINT, std::pair<COLORREF, COLORREF>> m_fieldColours;
  // The colours a tick paints with, one brush each for the whole form.
  CBrush m_upBrush;
  CBrush m_downBrush;
  CBrush m_yellowBrush;
  // The tick pictures by code 1 to 3, and the tick each panel shows (0 while blank).
  CBitmap m_tickBitmaps[3];
  char m_shownTick[2] = {0, 0};
  COLORREF m_levelBack[optoe::kLevelColours] = {};
  COLORREF m_levelText[optoe::kLevelColours] = {};
  COLORREF m_gridBack = RGB(255, 255, 255);
  int m_gridTop = 0;
  struct SBandControl {
    HWND hwnd;
    int offset;
  };
  std::array<std::vector<SBandControl>, optoe::kBarCount> m_bandControls;
  COrvButton m_buyButton;
  COrvButton m_sellButton;
  std::array<COrvButton, 12> m_hkButtons;
  CComboBox m_priceCombo;
  CBuySellCombo m_sideCombo;
  // The side box's colours: the buy's, the sell's, or the window's (0).
  char m_sideShown = 0;
  CBrush m_buyBrush;
  CComboBox m_openCloseCombo;
  CComboBox m_tifCombo;
  CComboBox m_accountCombo;
  CComboBox m_destCombo;
  CComboBox m_displayCombo;
  CComboBox m_typeCombo;
  CComboBox m_swipeListCombo;
  CCurrencyCombo m_currencyCombo;
  // An order of a multi-destination list is on its way: the after-send step waits for the last.
  bool m_sendingList = false;
  WORD m_lastHotKey = 0;
  bool m_hotKeyFillPending = false;
  bool m_hotKeySendPending = false;
  // The option a pending key named: it runs for that option only.
  CString m_hotKeyOption;
  bool m_armedBuy = false;
  bool m_armedSell = false;
  // The book rows the grid rows show, by grid and grid row; emptied whenever the book is.
  std::array<std::array<const optoe::SBookRow*, kGridRows + 1>, 3> m_boundRows{};
  // Per grid: the kind of each column and the width its list gave it.
  std::array<std::vector<int>, 3> m_colKinds;
  std::array<std::vector<int>, 3> m_colStored;
  CFont m_gridFont;
  CFont m_boldFont;
  LOGFONT m_gridLogFont{};
  bool m_hasFont = false;
  CRightDragMover m_rightDrag;
  const optoe::SBookRow* m_clickedRow = nullptr;
  CQtyEdit m_quantityEdit;
  CPriceEdit m_stopPriceEdit;
  // Desk orders: what their drop texts said, by record id; the chosen one's record id.
  std::map<int, SDeskInfo> m_deskLinks;
  int m_deskOrderId = 0;
  bool m_deskFillPending = false;
  CComboBox m_deskCombo;
  CViewDropTarget m_dropTarget;
  // The field a letter left for the symbol box; Enter there gives it the focus back.
  CWnd* m_returnFocus = nullptr;
  // Where the form puts the Buy and Sell buttons, side by side.
  CRect m_buyButtonRect;
  CRect m_sellButtonRect;
  bool m_seriesHilited = false;
  COoeHistoryButton m_historyButton;
  CListBox m_historyList;
  // When the history list last closed by losing the activation; none before it first did.
  std::optional<DWORD> m_historyClosedTick;

  DECLARE_MESSAGE_MAP()
};
