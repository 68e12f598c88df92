#pragma once
// The level 2 window's bars: the level 1 bar (the symbol box and the symbol's last, change,
// best bid and offer with their sizes, high, low and volume) and the order-entry bar (account,
// destination, time in force, quantity, price and the side buttons; on its third row station,
// commission schedule, currency and good-till date). The bars hold the ticket's
// fields; the view builds and sends the order from them.

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "guilib/OrvButton.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/Static.h"

class CLevelTwoFrame;
struct TabOrderEntry;
class CStationListRplyMsg;

// The tick arrow beside the symbol box: up green, down red, otherwise a grey bar.
class CL2TickArrow : public CStatic {
 public:
  char GetDirection() const { return m_direction; }
  // False when the direction is the one shown already (nothing repaints).
  bool SetDirection(char direction);

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  char m_direction = '?';
};

// The symbol box: a symbol typed in capitals, and in its drop-down the symbols the window
// showed, newest first (the one chosen loads). With auto-completion on, a typed character
// completes the text to the newest of them that begins with it, the completed part selected so
// that typing on replaces it. Backspace and Enter never complete.
class CL2SymbolBox : public CHistoryCombo<CUpperEdit> {
 public:
  // The symbol goes to the top of the history; a text that begins with a lower-case letter (a
  // keyword, not a symbol) stays out. The text typed in the box stays.
  void AddToHistory(const CString& symbol);
  std::vector<CString> History() const;
  // Whether `h` is the box or the edit the trader types into.
  bool Holds(HWND h) const;

 protected:
  bool HistoryAccepts(const CString& text) const override;
  void OnChar(UINT ch, UINT, UINT) { CompleteAfter(ch); }
  DECLARE_MESSAGE_MAP()
};

class CL2LevelOneBar : public CDialogBar {
  DECLARE_DYNAMIC(CL2LevelOneBar)

 public:
  static constexpr UINT kTickArrowId = 1655;
  static constexpr UINT kSymbolId = 1008;
  static constexpr UINT kLastId = 1499;
  static constexpr UINT kChangeId = 1656;
  static constexpr UINT kBidId = 1024;
  static constexpr UINT kAskId = 1025;
  static constexpr UINT kBidSizeId = 1502;
  static constexpr UINT kAskSizeId = 1500;
  static constexpr UINT kHighId = 1123;
  static constexpr UINT kLowId = 1124;
  static constexpr UINT kVolumeId = 1686;

  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  CL2SymbolBox& SymbolBox() { return m_symbolBox; }
  void SetField(UINT id, const CString& text);
  CString GetField(UINT id) const;
  void ClearFigures();
  // The volume on the left of its field (the program's "LeftAlignVol") or on the right.
  void AlignVolume(bool left);
  bool IsVolumeLeft() const;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  // The tick arrow and the change's colours from the symbol's direction ('U', 'D', else none):
  // down white on red, up black on green, otherwise black on the bar.
  void ShowDirection(char direction);
  char GetDirection() const { return m_arrow.GetDirection(); }
  // A best bid or offer size change (bid 1502, ask 1500): with highlighting on, a rise black on
  // green, a fall white on red; otherwise the default.
  void ShowSizeChange(UINT id, int change, bool hilite);
  // A price's tick ('+'/'U' up, '-'/'D' down) for the bid, ask or last, with highlighting on:
  // up black on green, down white on red. While an opening indication stands before the open
  // (`indication`), black on yellow.
  void ShowPriceTick(UINT id, char tick, bool hilite, bool indication = false);
  // The symbol box white on black while quick order entry is on.
  void ShowQuickMode(bool on);
  bool IsQuickModeShown() const { return m_quickMode; }
  // The colours a field shows now (text, background); the bar's defaults when it has none.
  std::pair<COLORREF, COLORREF> GetFieldColors(UINT id) const;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void SetFieldColors(UINT id, COLORREF text, COLORREF back);
  void ResetFieldColors(UINT id);
  struct SFieldLook {
    UINT id;
    COLORREF text;
    COLORREF back;
    std::shared_ptr<CBrush> brush;
  };
  CL2TickArrow m_arrow;
  CL2SymbolBox m_symbolBox;
  std::vector<SFieldLook> m_looks;
  bool m_quickMode = false;
  CBrush m_quickBrush;
};

// The depth bar: the sizes of the first six price levels of each side as a bar graph, the bids
// from the middle leftwards and the asks rightwards, each level in its colour.
class CL2DepthBar : public CControlBar {
  DECLARE_DYNAMIC(CL2DepthBar)

 public:
  static constexpr int kLevels = 6;
  // A bar of `height` pixels along the frame's top; it has no controls, it paints itself.
  BOOL Create(CWnd* parent, UINT style, UINT id, int height);
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  struct SSpan {
    int left;
    int right;
  };
  void SetFrame(CLevelTwoFrame* frame) { m_frame = frame; }
  // Where each level of one side goes in a bar `width` pixels wide (levels without room or a
  // side without sizes give empty spans: left == right). Bids end at width / 2 - 1, asks start
  // two pixels right of it.
  static std::array<SSpan, kLevels> Spans(const std::array<int, kLevels>& sizes, bool ask,
                                          int width);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The bar's own Create above replaces the generic window creation.
  using CControlBar::Create;
  CLevelTwoFrame* m_frame = nullptr;
};

// The tab cycle of the order-entry bar and the symbol box, from the program-wide "TabOrder"
// table (a control code and a tab-stop flag per entry): the bar's controls in table order, the
// first and last stops, and the stops before and after the symbol box (0: none).
struct SL2TabPlan {
  static constexpr UINT kSymbolBox = 1008;
  std::vector<std::pair<UINT, bool>> controls;  // the bar's controls with their tab stops
  UINT firstStop = 0;
  UINT lastStop = 0;
  UINT beforeSymbol = 0;
  UINT afterSymbol = 0;
  bool symbolStop = false;
  bool hasTabStops = false;
  bool symbolOnly = false;
};
// The control a code names (1008 for the symbol box), 0 for none.
UINT TabOrderControl(int code);
// `present` tells which controls exist; the others are left out.
SL2TabPlan PlanTabOrder(const std::array<TabOrderEntry, 30>& table,
                        const std::function<bool(UINT)>& present);

class COrderEntryDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(COrderEntryDlgBar)

 public:
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kDestinationId = 1262;
  static constexpr UINT kTifId = 1317;
  static constexpr UINT kQuantityId = 1607;
  static constexpr UINT kPriceId = 1278;
  // The template's stand-in that gives the price control its place.
  static constexpr UINT kPricePlaceId = 1259;
  static constexpr UINT kBuyId = 1319;
  static constexpr UINT kSellId = 1320;
  static constexpr UINT kShortId = 1438;
  static constexpr UINT kClearId = 1206;
  static constexpr UINT kBrokerId = 1009;
  static constexpr UINT kShowQtyId = 1880;
  static constexpr UINT kQtySpinId = 1620;
  static constexpr UINT kPositionId = 1004;
  static constexpr UINT kCancelLastId = 1170;
  static constexpr UINT kCoverId = 1550;
  static constexpr UINT kExemptId = 1551;
  // A stop of the tab cycle with no command of its own.
  static constexpr UINT kTabStopId = 1548;
  // The third row.
  static constexpr UINT kStationId = 1691;
  static constexpr UINT kCommissionId = 1700;
  static constexpr UINT kCurrencyId = 1161;
  static constexpr UINT kDateId = 2298;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetFrame(CLevelTwoFrame* frame) { m_frame = frame; }

  // The lists: the cache's accounts, the equity destinations the station may route to for the
  // symbol's market (empty: the symbol box's), with the bracketed lists and SWIPE where the
  // station has them; the times in force and price conditions the trader enabled; the price
  // words the trader enabled in the price field's list.
  void FillAccounts();
  void FillDestinations(const CString& symbol = CString());
  void FillTimesInForce();
  void FillPriceTypes();
  // A Japanese symbol offers "FUNARI" as a condition, once; any other symbol does not.
  void UpdateFunariEntry(const CString& symbol);
  // "(None)" and the cache's commission schedules; then the account's own.
  void FillCommissions();
  // The account's schedule in the commission field (empty: the account field's).
  void SelectCommission(const CString& account);
  // The destination's currency for the window's symbol.
  void ApplyDestinationCurrency(const CString& dest);
  // The third row (station, commission, currency, good-till date) shown or collapsed: the
  // bar's height ends 2 pixels below the station field or below the second row.
  void SetThirdRow(bool shown);
  bool IsThirdRowShown() const { return m_thirdRow; }
  // The good-till date is open only while the time in force is "GTD"; otherwise it shows the
  // moment the bar was built.
  void OnTimeInForceSelected();
  bool IsDateEnabled() const;
  // The date as the order carries it ("%Y%m%d").
  CString GetGoodTilDate() const;
  // The station list as it drops down (the frame's station list reply fills it meanwhile).
  void OnStationDropDown();
  void FillStations(const CStationListRplyMsg& reply);
  // The side buttons beside the Position button: Short, Sell, Buy 55 pixels wide; with
  // "ExemptBtn" narrower, with Exempt before and Cover after them. With ButtonHilite 1 all are
  // coloured.
  void ArrangeSideButtons();
  // The quantity becomes the size of the position.
  void ApplyPositionSize(int position);
  // Clicks on the level 1 bar's bid, ask and last: the quantity (unless "DisableQty") and the
  // price (unless "DisablePrices") of the symbol's quote, and (unless "DisableSides") the side
  // that joins it: a bid buys, an ask sells or shorts by the position ("TakeJoin" swaps them);
  // the last keeps the side. Nothing without a symbol; the price field takes the focus.
  void FillFromBid() { FillFromQuote('B'); }
  void FillFromAsk() { FillFromQuote('A'); }
  void FillFromLast() { FillFromQuote('L'); }
  // Empties the ticket: no account, destination, time in force, station or currency chosen,
  // quantity 0, no broker, no commission, the whole quantity shown; the price too when asked
  // or when the window fills default prices. The side selection goes.
  void ClearTicket(bool clearPrice);
  // The ticket of the frame's current desk order: its symbol, side and broker, the account,
  // time in force and price it was dropped with, a quantity no larger than what it leaves, the
  // window's default destination.
  void ApplyDeskOrder();
  // With default prices and highlighted sides, the price of the selected side's default (empty
  // with no side), as the quote now gives it.
  void RefreshSidePrice();
  // The account and destination of a new symbol when none is chosen: the window's defaults
  // ("*": the first of each list).
  void ApplyAccountAndDestination(const CString& defAcct, const CString& defDest);
  // The quantity, side and (with default prices) the price a position gives.
  void ApplyTicket(const SDefaultTicket& ticket, const CString& price);

  CString GetText(UINT id) const;
  void SetText(UINT id, const CString& text);
  // The tooltip of a control of the bar (empty: none).
  CString ToolTipText(UINT id) const;
  // Selects the entry of a combo that is exactly `text`; false (and no selection) when none is.
  bool SelectText(UINT id, const CString& text);
  int GetQuantity() const;
  CQtyEdit& QuantityField() { return m_quantity; }
  // The edit of the price field, where the trader types the price.
  CPriceEdit& PriceField() { return m_priceBox.GetCombo().GetEdit(); }
  CPriceSpinCombo& PriceBox() { return m_priceBox; }
  // One step of the quantity up or down, by the position's size (the quantity to open when
  // flat); the spin and the hot keys use it.
  void StepQuantity(int direction, int position, int qtyToOpen);
  // The show quantity a destination gives its orders: its default display size, or the whole
  // quantity (text 3537) when it has none.
  void ApplyDestinationDisplay(const CString& dest);
  // The side shown selected ('B', 'S', 'T', 'C', 'E' or 0).
  char GetSelectedSide() const { return m_side; }
  // Selects a side button; by the window's ButtonHilite the selected one is coloured (3), all
  // are (1) or none is.
  void SelectSide(char side);
  // The side a click on a bid or an ask (of the quote bar or the book) gives: the bid side buys
  // and the ask side takes the side that closes `position`, a short sale when there is none to
  // close; "TakeJoin" swaps them.
  void SelectClickedSide(bool bidSide, int position);
  // The face colour a side button shows now.
  COLORREF GetSideFace(char side) const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnQuantitySpin(NMHDR* header, LRESULT* result);
  void OnAccountChosen();
  void OnAccountEdited();
  void OnDestinationChosen();
  // The mouse over the bar's own background goes to the view, so that a right-button drag
  // started here moves the window as one started on the book does.
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void PassMouseToView(UINT message, UINT flags, CPoint point);
  bool ExemptShown() const;
  void FillFromQuote(char which);
  void SetPriceText(const CString& text);
  CLevelTwoFrame* m_frame = nullptr;
  CQtyEdit m_quantity;
  CPriceSpinCombo m_priceBox;
  COrvButton m_buy;
  COrvButton m_sell;
  COrvButton m_short;
  COrvButton m_cover;
  COrvButton m_exempt;
  COrvDateTimeCtrl m_date;
  CCurrencyCombo m_currency;
  // When the bar was built: the date the closed good-till field shows.
  OrvTime m_built = 0;
  bool m_thirdRow = true;
  char m_side = 0;
};
