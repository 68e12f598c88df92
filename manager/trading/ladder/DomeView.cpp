/*
 * Shows one contract's market either as a price ladder or as a pair of depth lists, and turns
 * clicks, keys and the order bar into orders. OnInitialUpdate sets m_listMode, on which the data
 * paths branch: quote levels go into m_model for the ladder or m_depth for the lists, book entries
 * into m_depth, and RefreshLadder or RefreshDepthLists puts them on screen. The grid cells ask
 * LookAt or ListLookAt for their content while they are drawn. Sending an order may run a nested
 * message loop, so the senders check with a CWndGuard that the window is still there.
 */
#include "manager/trading/ladder/DomeView.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/ladder/DomeDialogs.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeRules.h"
#include "manager/trading/ladder/DomeSettingsDlg.h"
#include "manager/trading/ladder/DomeTree.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "utility/OrderText.h"

namespace {

// The grid's columns, left to right: the order of the kinds and their widths.
constexpr int kDomeColumnKinds[dome_kind::kCount] = {0, 1, 2, 3, 4, 5, 6};
// Goes with kDomeColumnKinds by position from the left, whereas kDomeHeaderTexts below is indexed
// by kind. Used when the saved settings name no usable column.
constexpr int kDomeColumnWidths[dome_kind::kCount] = {50, 40, 60, 40, 50, 40, 40};
constexpr UINT kDomeHeaderTexts[dome_kind::kCount] = {4664, 7333, 2781, 7334, 4665, 2842, 2834};
constexpr UINT kTextDomeCancelAsk = 4668;
constexpr UINT kTextDomeCancelCaption = 4669;
// A ladder opened for one side's order refuses the other side.
constexpr UINT kTextOnlyBuys = 9408;
constexpr UINT kTextOnlySells = 9409;
constexpr UINT kCmdCloseWindow = 32905;
// The station's right to change working orders (configuration word 4).
constexpr std::uint32_t kDomeChangeRight = 0x40000000u;
constexpr UINT kDomeListHeaderTexts[dome_list_kind::kCount] = {2781, 2609, 3755, 7429, 5721};
// Book entries of this kind are price levels, the only ones a ladder shows.
constexpr int kDomePriceLevelEntry = 4;
// A list grown past this many rows is rebuilt by the next snapshot instead of reused.
constexpr int kDomeListRowLimit = 51;

// The contract's futures root, empty when it has none.
CString FuturesRootOf(const CSymbolTests& symbols, const CString& symbol) {
  CString root;
  return symbols.GetFuturesRoot(symbol, root) ? root : CString();
}
// Levels a book symbol's ladder takes from its grouped lists.
constexpr int kDomeGroupedLevels = 20;
// The order bar, the quantity choices, the position bar and the contract tree.
constexpr int kDomeBarHeight = 240;
// The order bar's rows under the symbol (top of the first, top of what follows them).
constexpr int kDomeOrderRowsTop = 52;
// The difference to kDomeOrderRowsTop, 144 - 52 = 92 pixels, is what the controls below move up
// when the order bar is hidden.
constexpr int kDomeOrderRowsEnd = 144;
// The contract tree's row, under the position bar.
constexpr int kDomeTreeRowTop = 212;
// What the order bar toggle hides: the order's fields, buttons, pads and cancel buttons.
constexpr UINT kDomeOrderBarIds[] = {1156, 1054, 1055, 1254, 1255, 1260, 1262, 1317,
                                     1278, 1319, 1320, 1268, 1330, 1159, 1331, 1309,
                                     1257, 1170, 1161, 1168, 1169, 1293, 1294, 1295};
// A right click on the ladder's header that moved no further than this opens the window menu.
constexpr int kDomeMenuSlop = 3;
constexpr int kDomePositionRowTop = 172;
// 212 - 172 = 40 pixels, the height that is given back when the position bar is hidden.
constexpr int kDomePositionBarHeight = kDomeTreeRowTop - kDomePositionRowTop;
constexpr int kDomeQuoteBarHeight = 26;
constexpr UINT kDomePositionBarIds[] = {1324, 1325, 1326, 1327, 1328, 1329,
                                        1314, 1316, 1311, 1312, 1313, 1315};
// The quote fields, left to right, with the place of each one's highlight in "BboHilite".
constexpr UINT kDomeQuoteIds[5] = {1499, 1024, 1025, 1502, 1500};
constexpr int kDomeQuoteHilite[5] = {2, 3, 1, 4, 0};
// Where each quote field sits in the bar: bid size, bid, last, ask, ask size.
constexpr int kDomeQuoteLeft[5] = {140, 68, 216, 4, 288};
// Same index as kDomeQuoteIds. The numbers leave 4 pixels between neighbours: the bid size runs
// from 4 to 64 and the bid begins at 68.
constexpr int kDomeQuoteWidth[5] = {72, 68, 68, 60, 60};
constexpr int kDomeMargin = 4;
// The scroll buttons' pictures, and their square's side beside the ladder.
constexpr UINT kDomeScrollIcons[2] = {9404, 9405};
constexpr int kDomeScrollSide = 24;
// A price as orders and the price field take it: plain digits, no separators.
CString DomePlainPrice(double price, int decimals) {
  // The clamp bounds the number of digits after the point, and snprintf cuts what would not fit
  // into the buffer. A price of 1234.5 with 2 decimals gives 1234.50.
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 12), price);
  return text;
}

}  // namespace

// --- The grid and its cells ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDomeGrid, CGridCtrl)

BEGIN_MESSAGE_MAP(CDomeGrid, CGridCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CDomeGrid::OnRButtonDown(UINT flags, CPoint point) {
  // The header row moves the window; a click there without moving opens the window menu.
  if (view && view->Frame() && GetCellFromPt(point).row == 0) {
    CPoint screen = point;
    ClientToScreen(&screen);
    view->Frame()->BeginRightDrag(screen, kDomeMenuSlop);
    return;
  }
  // A price row offers its orders.
  const CCellID cell = GetCellFromPt(point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // When the view opens no menu for the cell, the click goes on to the grid's own handling.
  if (view && cell.IsValid() && view->OpenTradeMenu(cell.row, cell.col, screen)) return;
  CGridCtrl::OnRButtonDown(flags, point);
}

BOOL CDomeGrid::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The pressed cell goes along because a button held down over another cell shows a different
  // cursor than a plain hover.
  if (view && hitTest == HTCLIENT && view->ApplyLadderCursor(m_pressed)) return TRUE;
  return CGridCtrl::OnSetCursor(wnd, hitTest, message);
}

// The cell is remembered until the button comes up, since the view judges a click by both cells:
// the same one twice is a click, two different ones are a drag.
void CDomeGrid::OnLButtonDown(UINT flags, CPoint point) {
  m_pressed = GetCellFromPt(point);
  CGridCtrl::OnLButtonDown(flags, point);
}

// Undoes a press under way: the remembered cell, the grid's own mouse state and the capture. The
// button-up that follows then finds no pressed cell and reaches no order. Returns false when
// nothing was pressed, so that the caller can leave the key to others.
bool CDomeGrid::CancelPress() {
  if (!m_pressed.IsValid()) return false;
  m_pressed = CCellID();
  SetMouseMode(GridMouse::Nothing);
  SetLeftClickDownCell(CCellID(-1, -1));
  if (GetCapture() == this) ReleaseCapture();
  return true;
}

void CDomeGrid::OnLButtonUp(UINT flags, CPoint point) {
  // The press is taken out of the member before the base class runs, so it cannot be used a second
  // time. The call to the view stands last because a click may send an order, whose nested wait
  // can close the window and this grid with it; nothing may touch the grid after it.
  const CCellID pressed = m_pressed;
  m_pressed = CCellID();
  CGridCtrl::OnLButtonUp(flags, point);
  const CCellID released = GetCellFromPt(point);
  if (view && pressed.IsValid() && released.IsValid()) view->OnLadderClick(pressed, released);
}

IMPLEMENT_DYNCREATE(CDomeCell, CGridCell)

BOOL CDomeCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  auto* grid = dynamic_cast<CDomeGrid*>(GetGrid());
  if (row > 0 && grid && grid->view) {
    // Text and colours are fetched at painting time, so a change in the model needs no more than
    // an Invalidate to appear. The cell's stored text is merely what was painted last.
    const SDomeLook look = grid->view->LookAt(row, col);
    SetText(look.text.GetString());
    SetBackClr(look.back);
    SetTextClr(look.fore);
  } else if (row == 0 && grid && grid->view) {
    // The heading takes its text alone from the view and keeps the colours of the grid's fixed
    // cells.
    SetText(grid->view->HeadingAt(col).GetString());
  }
  return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
}

IMPLEMENT_DYNCREATE(CDomeListGrid, CGridCtrl)

BEGIN_MESSAGE_MAP(CDomeListGrid, CGridCtrl)
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CDomeListGrid::OnRButtonDown(UINT flags, CPoint point) {
  // Answers false unless the trader's preference for it is on and the order bar is shown; then the
  // right button serves for moving the window.
  if (view && view->TakeListPriceToButton(ask, GetCellFromPt(point).row)) return;
  // A depth list moves the window; released anywhere, it opens the window menu.
  if (view && view->Frame()) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // With INT_MAX as the allowed movement, no distance is too far for the window menu to open.
    view->Frame()->BeginRightDrag(screen, INT_MAX);
    return;
  }
  CGridCtrl::OnRButtonDown(flags, point);
}

void CDomeListGrid::OnLButtonUp(UINT flags, CPoint point) {
  CGridCtrl::OnLButtonUp(flags, point);
  // Just the cell under the release counts here; the lists do not compare it with the one pressed,
  // as the ladder does.
  const CCellID cell = GetCellFromPt(point);
  if (view && cell.IsValid()) view->OnListClick(ask, cell.row);
}

BEGIN_MESSAGE_MAP(CDomeSymbolEdit, CUpperEdit)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDomeSymbolEdit::OnLButtonDown(UINT flags, CPoint point) {
  // The starting point of a possible drag, which OnMouseMove measures against.
  m_press = point;
  m_pressed = true;
  CUpperEdit::OnLButtonDown(flags, point);
}

void CDomeSymbolEdit::OnLButtonUp(UINT flags, CPoint point) {
  m_pressed = false;
  CUpperEdit::OnLButtonUp(flags, point);
}

void CDomeSymbolEdit::OnMouseMove(UINT flags, CPoint point) {
  // Only the contract shown is dragged, not a symbol being typed.
  if (m_pressed && (flags & MK_LBUTTON) != 0 && view && view->Frame() &&
      view->GetSymbolText() == view->Frame()->GetSymbol() &&
      (std::abs(point.x - m_press.x) > kDomeMenuSlop ||
       std::abs(point.y - m_press.y) > kDomeMenuSlop)) {
    // Cleared before the drag starts, so that one press starts no more than one drag. The slop is
    // 3 pixels: pressed at x = 10, a move to 13 is still a click and a move to 14 drags. The
    // edit's capture is let go first, as the drag needs the mouse for itself.
    m_pressed = false;
    if (GetCapture() == this) ReleaseCapture();
    if (view->DragSymbolOut()) return;
  }
  CUpperEdit::OnMouseMove(flags, point);
}

IMPLEMENT_DYNCREATE(CDomeListCell, CGridCell)

BOOL CDomeListCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  auto* grid = dynamic_cast<CDomeListGrid*>(GetGrid());
  if (row > 0 && grid && grid->view) {
    // The look is fetched for the list's own side while painting; row 0 keeps the titles that
    // SetupListColumns wrote.
    const SDomeLook look = grid->view->ListLookAt(grid->ask, row, col);
    SetText(look.text.GetString());
    SetBackClr(look.back);
    SetTextClr(look.fore);
  }
  return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDomeView, CFormView)

BEGIN_MESSAGE_MAP(CDomeView, CFormView)
ON_WM_SIZE()
ON_BN_CLICKED(CDomeView::kBuyId, OnBuy)
ON_BN_CLICKED(CDomeView::kSellId, OnSell)
ON_BN_CLICKED(CDomeView::kRecentreId, OnRecentre)
ON_BN_CLICKED(CDomeView::kScrollUpId, OnScrollUp)
ON_BN_CLICKED(CDomeView::kScrollDownId, OnScrollDown)
ON_CONTROL_RANGE(BN_CLICKED, 1302, 1306, OnQtyChoice)
ON_BN_CLICKED(1208, OnQtyChoiceLast)
ON_CONTROL(STN_CLICKED, CDomeView::kBidId, OnBidPriceCommand)
ON_CONTROL(STN_CLICKED, CDomeView::kAskId, OnAskPriceCommand)
ON_CONTROL(STN_CLICKED, CDomeView::kLastId, OnLastPriceCommand)
ON_CONTROL(CBN_SELENDOK, CDomeView::kTreeId, OnSymbolTreeSelect)
ON_CBN_SELCHANGE(CDomeView::kAccountId, OnAccountChanged)
ON_EN_KILLFOCUS(CDomeView::kSymbolId, OnSymbolKillFocus)
ON_WM_CTLCOLOR()
ON_WM_RBUTTONDOWN()
ON_COMMAND(CDomeView::kCmdCancelAll, OnCancelAll)
ON_COMMAND(CDomeView::kCmdCancelBuys, OnCancelBuys)
ON_COMMAND(CDomeView::kCmdCancelSells, OnCancelSells)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdCancelAll, OnUpdateContractCancel)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdCancelBuys, OnUpdateContractCancel)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdCancelSells, OnUpdateContractCancel)
ON_COMMAND(CDomeView::kCmdToggleHeader, OnToggleHeader)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdToggleHeader, OnUpdateToggleHeader)
ON_COMMAND(CDomeView::kCmdTogglePositionBar, OnTogglePositionBar)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdTogglePositionBar, OnUpdateTogglePositionBar)
ON_COMMAND(CDomeView::kFlattenId, OnFlatten)
ON_UPDATE_COMMAND_UI(CDomeView::kFlattenId, OnUpdateFlatten)
ON_CONTROL_RANGE(BN_CLICKED, CDomeView::kQtyPadId, CDomeView::kLimitPadId, OnPad)
ON_NOTIFY(UDN_DELTAPOS, CDomeView::kLimitSpinId, OnLimitSpin)
ON_EN_CHANGE(CDomeView::kPriceId, UpdateOrderTypeFields)
ON_EN_CHANGE(CDomeView::kSymbolId, UpdateSymbolHighlight)
ON_CBN_SELCHANGE(CDomeView::kTypeId, UpdateOrderTypeFields)
ON_CBN_SELCHANGE(CDomeView::kDestId, SelectDestCurrency)
ON_CONTROL_RANGE(BN_CLICKED, 2168, 2177, OnHotKeyButtonClicked)
ON_CONTROL_RANGE(BN_CLICKED, 1878, 1879, OnHotKeyButtonClicked)
ON_NOTIFY(UDN_DELTAPOS, CDomeView::kQtySpinId, OnQtySpin)
ON_COMMAND(CDomeView::kCmdToggleOrderBar, OnToggleOrderBar)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdToggleOrderBar, OnUpdateToggleOrderBar)
ON_COMMAND(CDomeView::kCmdToggleScroll, OnToggleScroll)
ON_COMMAND(CDomeView::kCmdFitColumns, OnFitColumns)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_MESSAGE(WM_VSCROLL, OnListVScroll)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdFitColumns, OnUpdateFitColumns)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdToggleScroll, OnUpdateToggleScroll)
ON_COMMAND(CDomeView::kCmdEditHotKeyButtons, OnEditHotKeyButtons)
ON_COMMAND(CDomeView::kCmdSettings, OnSettings)
ON_COMMAND_RANGE(32940, 32945, OnTradeMenuCommand)
ON_COMMAND(CDomeView::kCmdChangeOrders, OnChangeRowOrders)
ON_COMMAND(CDomeView::kCmdCancelOrders, OnCancelRowOrders)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdChangeOrders, OnUpdateRowOrders)
ON_UPDATE_COMMAND_UI(CDomeView::kCmdCancelOrders, OnUpdateRowOrders)
END_MESSAGE_MAP()

CDomeView::CDomeView() : CFormView(kTemplate) { m_columnOfKind.fill(-1); }

CDomeView::~CDomeView() = default;

void CDomeView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolId, m_symbolEdit);
  DDX_Control(dx, kQuantityId, m_quantityEdit);
  DDX_Control(dx, kPriceId, m_priceEdit);
  DDX_Control(dx, kAccountId, m_accountBox);
  DDX_Control(dx, kDestId, m_destBox);
  DDX_Control(dx, kTifId, m_tifBox);
  DDX_Control(dx, kQtySpinId, m_qtySpin);
  DDX_Control(dx, kTypeId, m_typeBox);
  DDX_Control(dx, kLimitId, m_limitEdit);
  DDX_Control(dx, kLimitSpinId, m_limitSpin);
  DDX_Control(dx, kCurrencyId, m_currencyBox);
  // The order is relied on elsewhere: OnInitialUpdate gives the colours by this index, and
  // LayoutControls takes index 0, the flatten button, as the left edge of the hot-key column.
  DDX_Control(dx, kFlattenId, m_barButtons[0]);
  DDX_Control(dx, kCmdCancelAll, m_barButtons[1]);
  DDX_Control(dx, kCmdCancelBuys, m_barButtons[2]);
  DDX_Control(dx, kCmdCancelSells, m_barButtons[3]);
}

// Sets the view up in an order later steps depend on: the grids exist before the settings put
// fonts and columns into them, the form's places are noted before anything is moved, the boxes are
// filled before ResetOrderBar selects in them, and the layout comes last.
void CDomeView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  EnableToolTips(TRUE);
  m_frame = dynamic_cast<CDomeFrame*>(GetParentFrame());
  // Settled before the grids are created, because it decides which of them starts visible. Without
  // a station the view is a ladder.
  m_listMode = HasGlobal() && !StationWindows().IsLadderDisplay();
  m_grid.view = this;
  m_symbolEdit.view = this;
  // A failure here ends the set-up. LayoutControls checks for the grid's window and does nothing
  // without it.
  if (!m_grid.Create(CRect(0, kDomeBarHeight, 300, 400), this, kGridId,
                     WS_CHILD | (m_listMode ? 0 : WS_VISIBLE) | WS_BORDER | WS_TABSTOP)) {
    return;
  }
  // The ladder moves by its row buttons and the wheel; a bar beside them would only take room.
  m_grid.SetShowVertScrollBar(FALSE);
  for (bool ask : {false, true}) {
    CDomeListGrid& list = ListGrid(ask);
    list.view = this;
    list.ask = ask;
    if (!list.Create(CRect(0, kDomeBarHeight, 150, 400), this, ask ? kAskListId : kBidListId,
                     WS_CHILD | (m_listMode ? WS_VISIBLE : 0) | WS_BORDER | WS_TABSTOP)) {
      return;
    }
  }
  if (HasGlobal()) {
    m_model.SetPriceFormatter([](double price, int decimals) {
      return StationFormatting().FormatNumber(price, decimals);
    });
  }
  // Nine digits reach 999999999, which still fits an int; a tenth could go past 2147483647.
  m_quantityEdit.LimitText(9);
  // Every click of the spin moves the quantity one step: it never reaches an end.
  m_qtySpin.SetRange32(0, 32767);
  m_qtySpin.SetPos32(16383);
  m_limitSpin.SetRange32(0, 32767);
  m_limitSpin.SetPos32(16383);
  FillTypeCombo();
  FillTifCombo();
  m_currencyBox.Fill();
  SetFieldText(kLimitId, "0");
  UpdateOrderTypeFields();
  // Buy-side cancels in blue, sell-side in red, flatten white on grey.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::array<std::pair<COLORREF, COLORREF>, 4> barColours = {
      {{RGB(96, 96, 96), RGB(255, 255, 255)},
       {face, GetSysColor(COLOR_BTNTEXT)},
       {face, RGB(0, 0, 255)},
       {face, RGB(255, 0, 0)}}};
  for (std::size_t i = 0; i < m_barButtons.size(); ++i) {
    m_barButtons[i].m_faceColor = barColours[i].first;
    m_barButtons[i].m_textColor = barColours[i].second;
  }
  for (std::size_t slot = 0; slot < m_hkButtons.size(); ++slot) {
    // Created hidden and without a size: LayoutHotKeyButtons places them, and LayoutControls looks
    // at their visibility to tell whether a column must be kept free for them.
    m_hkButtons[slot].Create("", WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                             kHotKeyButtonIds[slot]);
  }
  for (std::size_t i = 0; i < m_scrollButtons.size(); ++i) {
    // Only the ladder moves by rows; the depth lists have their own scroll bar.
    CThemedImageButton& button = m_scrollButtons[i];
    if (button.Create(
            "", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON | (m_listMode ? 0 : WS_VISIBLE),
            CRect(0, 0, 0, 0), this, i == 0 ? kScrollUpId : kScrollDownId)) {
      button.SetIcon(LoadResIcon(kDomeScrollIcons[i]));
    }
  }
  if (m_tree.SubclassDlgItem(kTreeId, this)) m_tree.SetDroppedHeight(260);
  // Must run while the controls still stand where the template put them, since LayoutControls
  // works out its moves from these places.
  RememberFormPlaces();
  SetupListColumns();
  ResetDepthLists(false);
  // The full mask includes the bit for the station's default quantity, so the first load takes it.
  LoadSettings(true, 0xFFFFFFFFu);
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
  m_positionText = m_profitText = GetSysColor(COLOR_WINDOWTEXT);
  ResetQuoteBar();
  ResetPositionBar();
  m_dropTarget.Register(this);
  FillAccountCombo();
  FillDestCombo();
  // Comes after the account and destination boxes are filled, as it selects the defaults among
  // their entries.
  ResetOrderBar(true);
  LayoutControls();
}

// Copies the colours the ladder draws with out of m_settings and derives the two darker backs from
// them. It must run again after a change of the settings, or LookAt goes on drawing with the old
// ones.
void CDomeView::LoadColours() {
  m_colours.gridBack = m_settings.gridBack;
  m_colours.gridText = m_settings.gridText;
  m_colours.lastBack = m_settings.lastBack;
  m_colours.lastText = m_settings.lastText;
  m_colours.bidBack = m_settings.bidBack;
  m_colours.bidText = m_settings.bidText;
  m_colours.askBack = m_settings.askBack;
  m_colours.askText = m_settings.askText;
  m_colours.bidBackDark = CSharedDrawing::DarkenColor(m_colours.bidBack, 60);
  m_colours.askBackDark = CSharedDrawing::DarkenColor(m_colours.askBack, 60);
  m_colours.windowText = GetSysColor(COLOR_WINDOWTEXT);
}

// With fromSection the whole set is read again from the layout file; without it only what comes
// from the station's preferences is brought up to date, as far as changeMask names it, and the
// windows are redrawn.
void CDomeView::LoadSettings(bool fromSection, unsigned changeMask) {
  if (!HasGlobal()) return;
  // Kept aside because the assignment below replaces m_settings as a whole. It is put back before
  // the section is read and serves once more at the end, when neither source gave a quantity above
  // 0.
  const int defQty = m_settings.defQty;
  if (fromSection) {
    const CString file = StationWindows().GetLayoutFileName();
    const CString section = m_frame ? m_frame->GetSection() : CString("Dome-0");
    // The defaults go in first and differ between the two displays; the section is then read over
    // them.
    m_settings = DomeSettingsDefaults(!m_listMode);
    m_settings.defQty = defQty;
    LoadDomeSettings(CSettingsSection(file, section), m_settings);
    m_showHeader = m_settings.showHeader;
    // m_qtyChoices and m_showHeader are the live copies that the view works with. OnSettings and
    // SaveSettingsTo carry them back into m_settings before it is used or written.
    m_qtyChoices = m_settings.qty;
    LabelQtyChoices();
    // Colours and font come before SetupColumns, which gives the colours to the grid and takes the
    // heading's height from the height of a cell in the new font.
    LoadColours();
    ApplyGridFont();
    SetupColumns();
    SetTheme(m_settings.theme);
    for (bool ask : {false, true}) {
      ListGrid(ask).SetGridLineColor(m_settings.gridLines);
      ListGrid(ask).SetGridLines(m_settings.showGrid ? GVL_BOTH : GVL_NONE);
      if (!m_showHeader) ListGrid(ask).SetRowHeight(0, 0);
    }
    // A section with -0 in its name, such as the shared Dome-0, is not one window's own, so no
    // window keys are read from it.
    if (m_frame && section.Find("-0") < 0) ReadFrameKeys(*m_frame, file, section);
  }
  // The station's quantity only when it changed (always at the first load).
  if (changeMask & 0x20000u) m_settings.defQty = StationSettings().Foe.DefQty;
  // A station quantity of 0 or less does not wipe out the one in use.
  if (m_settings.defQty <= 0) m_settings.defQty = defQty;
  m_askList.SetShowScrollBars(m_settings.showScroll);
  m_grid.Invalidate();
  m_bidList.Invalidate();
  m_askList.Invalidate();
}

void CDomeView::OnSettings() {
  if (!HasGlobal()) return;
  std::vector<CDomeSettingsDlg::SColumn> columns;
  columns.reserve(static_cast<std::size_t>(std::max(0, m_grid.GetColumnCount())));
  for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
    columns.push_back({KindOfColumn(col), m_grid.GetItemText(0, col), m_grid.GetColumnWidth(col)});
  }
  // The dialog gets m_settings completed by the values the view keeps outside it, so that it shows
  // the quantities picked and the heading state as they are now.
  SDomeSettings current = m_settings;
  current.qty = m_qtyChoices;
  current.showHeader = m_showHeader;
  // Without a font of the trader's the dialog describes the one the ladder shows.
  if (!current.hasFont && m_grid.GetFont()) m_grid.GetFont()->GetLogFont(&current.font);
  CDomeSettingsDlg dialog(current, std::move(columns), this);
  // The modal dialog runs its own message loop, in which the ladder can be destroyed. The guard is
  // asked before a member is touched again.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  m_settings = dialog.Settings();
  m_qtyChoices = m_settings.qty;
  LabelQtyChoices();
  LoadColours();
  // Measured before the new font goes in, to have something to compare with.
  const int cellWidth = m_grid.GetDefaultCell(FALSE, FALSE)->GetWidth();
  ApplyGridFont();
  // A wider font widens the columns as much, so that no price is cut short.
  const int fontWidth = m_grid.GetDefaultCell(FALSE, FALSE)->GetWidth();
  // A column 60 wide grows to 60 * 10 / 8 = 75 when the cell width goes from 8 to 10. A narrower
  // font shrinks nothing, and hidden columns stay at 0.
  if (cellWidth > 0 && fontWidth > cellWidth) {
    for (COrvColumn& column : m_settings.ladderColumns) {
      if (column.Width > 0) column.Width = column.Width * fontWidth / cellWidth;
    }
  }
  // Changes the widths in m_settings.ladderColumns and not in the grid, so it has to come before
  // SetupColumns, which applies them.
  WidenPriceColumn();
  // Cuts the ladder back to its heading row. SyncGridRows, called from LayoutControls and
  // RefreshLadder below, sees the difference and brings the rows back with their alignment.
  SetupColumns();
  SetTheme(m_settings.theme);
  for (bool ask : {false, true}) {
    ListGrid(ask).SetGridLineColor(m_settings.gridLines);
    ListGrid(ask).SetGridLines(m_settings.showGrid ? GVL_BOTH : GVL_NONE);
  }
  for (std::size_t i = 0; i < m_quoteMarks.size(); ++i) {
    // A field whose mark the trader switched off shows plain again.
    if (!m_settings.hilite[static_cast<std::size_t>(kDomeQuoteHilite[i])]) {
      m_quoteMarks[i] = dome::QuoteMark::Normal;
    }
  }
  m_askList.SetShowScrollBars(m_settings.showScroll);
  ResetOrderBar(true);
  ResetDepthLists(false);
  LayoutControls();
  RefreshDepthLists();
  RefreshLadder();
  SaveSettings(false);
}

// Saves into the window's own section, or, as the pattern for new ladders, into Dome-0. The second
// case does nothing unless this window is Dome-1.
void CDomeView::SaveSettings(bool asDefaults) {
  if (!m_frame) return;
  const CString own = m_frame->GetSection();
  if (!asDefaults) {
    SaveSettingsTo(own);
  } else if (own == "Dome-1") {
    // Only the first ladder speaks for new ones.
    SaveSettingsTo("Dome-0");
  }
}

void CDomeView::SaveSettingsTo(const CString& sectionName) {
  if (!m_frame || !HasGlobal()) return;
  const CString file = StationWindows().GetLayoutFileName();
  const CSettingsSection section(file, sectionName);
  // The live values go into m_settings first. The column order and widths are read from the grid,
  // because the trader may have dragged them since they were loaded.
  m_settings.qty = m_qtyChoices;
  m_settings.showHeader = m_showHeader;
  m_settings.symbol = m_frame->GetSymbol();
  m_settings.ladderColumns = CurrentColumns();
  // This section is the window's own even when the settings go to Dome-0.
  const CSettingsSection buttons(file, m_frame->GetSection());
  SaveDomeSettings(section, buttons, m_settings, [&] { m_frame->SaveFrameKeys(sectionName); });
}

// Runs on each change of the symbol field, so it returns early while the answer is the same and
// the field is not redrawn for every letter. OnCtlColor reads the flag and draws the field in the
// highlight colours while its text differs from the loaded symbol.
void CDomeView::UpdateSymbolHighlight() {
  const bool marked = m_frame && GetSymbolText() != m_frame->GetSymbol();
  if (marked == m_symbolMarked) return;
  m_symbolMarked = marked;
  if (m_symbolEdit.GetSafeHwnd()) m_symbolEdit.Invalidate();
}

// Measures with the cells' own font in a device context of the grid and widens the stored width,
// not the grid's. Without rows there is no price to measure.
void CDomeView::WidenPriceColumn() {
  if (m_model.GetRowCount() < 1 || !m_grid.GetSafeHwnd()) return;
  CGridDefaultCell* cells = m_grid.GetDefaultCell(FALSE, FALSE);
  CClientDC dc(&m_grid);
  CFont* old = cells->GetFontObject() ? dc.SelectObject(cells->GetFontObject()) : nullptr;
  int needed = 0;
  // The top and bottom rows' prices are the longest texts the column shows now.
  for (int row : {1, m_model.GetRowCount()}) {
    const CString text = m_model.FormatPrice(m_model.Unscale(m_model.PriceOfRow(row)));
    needed = std::max(needed, dc.GetTextExtent(text).cx);
  }
  // The context's first font must be selected back before the context goes, or the cells' font
  // would still be in use by it.
  if (old) dc.SelectObject(old);
  needed += 3 * static_cast<int>(cells->GetMargin());
  for (COrvColumn& column : m_settings.ladderColumns) {
    if (column.ColumnId == dome_kind::kPrice && column.Width > 0) {
      // The column can grow here but does not shrink, and one the trader has hidden, at width 0,
      // stays hidden.
      column.Width = std::max(column.Width, needed);
    }
  }
}

void CDomeView::ApplyGridFont() {
  // Without a font of the trader's the grids use the system's interface font, bold.
  LOGFONT chosen{};
  if (m_settings.hasFont) {
    chosen = m_settings.font;
  } else {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &chosen);
    chosen.lfWeight = FW_BOLD;
  }
  m_gridFont.DeleteObject();
  if (!m_gridFont.CreateFontIndirect(&chosen)) return;
  LOGFONT bold = chosen;
  bold.lfWeight = FW_BOLD;
  bold.lfItalic = 0;
  for (CGridCtrl* grid : {static_cast<CGridCtrl*>(&m_grid), static_cast<CGridCtrl*>(&m_bidList),
                          static_cast<CGridCtrl*>(&m_askList)}) {
    if (!grid->GetSafeHwnd()) continue;
    grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_gridFont.GetSafeHandle()), FALSE);
    // The default cell gets the bold, upright form, so the ladder's figures are bold whatever
    // weight the trader chose.
    grid->GetDefaultCell(FALSE, FALSE)->SetFont(&bold);
    // The rows take the font's height.
    const int height = grid->GetDefCellHeight();
    // Row 0 is left out because its height comes from HeaderHeight.
    for (int row = 1; row < grid->GetRowCount(); ++row) grid->SetRowHeight(row, height);
    grid->Invalidate();
  }
}

// Reads order and widths from the live grid, which is where a dragged or resized column shows.
// Places beyond the grid's columns are reset and so carry no kind.
std::array<COrvColumn, dome_kind::kCount> CDomeView::CurrentColumns() const {
  std::array<COrvColumn, dome_kind::kCount> columns{};
  for (std::size_t col = 0; col < columns.size(); ++col) {
    const int c = static_cast<int>(col);
    if (c < m_grid.GetColumnCount()) {
      columns[col].Set(KindOfColumn(c), m_grid.GetColumnWidth(c));
    } else {
      columns[col].Reset();
    }
  }
  return columns;
}

// Builds the ladder's columns from m_settings.ladderColumns and records in m_columnOfKind where
// each kind stands. The rest of the view goes through that table, so columns may be reordered
// without touching the code that draws or clicks.
void CDomeView::SetupColumns() {
  m_grid.SetEditable(FALSE);
  // A click trades; nothing stays selected.
  m_grid.EnableSelection(FALSE);
  m_grid.SetTrackFocusCell(FALSE);
  m_grid.SetFrameFocusCell(FALSE);
  // Set before the rows are made, since the grid creates its cells of the type in force at that
  // moment. Cells of another type would not ask the view for their content.
  m_grid.SetDefaultCellType(RUNTIME_CLASS(CDomeCell));
  m_grid.SetRowCount(1);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(0);
  m_grid.SetGridBkColor(m_colours.gridBack);
  m_grid.SetGridLineColor(m_settings.gridLines);
  m_grid.SetTextBkColor(m_colours.gridBack);
  m_grid.SetTextColor(m_colours.gridText);
  m_grid.SetRowResize(FALSE);
  m_grid.SetHeaderSort(FALSE);
  // A header dragged elsewhere moves its column (OnColumnDropped).
  m_grid.SetColumnDrag(TRUE);
  m_columnOfKind.fill(-1);
  // The saved columns in their order; a kind saved twice or unknown is left out.
  int columns = 0;
  std::array<int, dome_kind::kCount> kinds{};
  std::array<int, dome_kind::kCount> widths{};
  for (const COrvColumn& saved : m_settings.ladderColumns) {
    const int kind = saved.ColumnId;
    // The table being filled also tells which kinds were seen. Saved kinds 2, 2, 9, 0 leave two
    // columns: kind 2 at the left and kind 0 beside it.
    if (kind < 0 || kind >= dome_kind::kCount ||
        m_columnOfKind[static_cast<std::size_t>(kind)] >= 0) {
      continue;
    }
    m_columnOfKind[static_cast<std::size_t>(kind)] = columns;
    kinds[static_cast<std::size_t>(columns)] = kind;
    widths[static_cast<std::size_t>(columns)] = std::max(0, saved.Width);
    ++columns;
  }
  // Settings without one usable column would leave an empty grid, so the built-in set takes their
  // place.
  if (columns == 0) {
    for (int col = 0; col < dome_kind::kCount; ++col) {
      m_columnOfKind[static_cast<std::size_t>(col)] = col;
      kinds[static_cast<std::size_t>(col)] = kDomeColumnKinds[col];
      widths[static_cast<std::size_t>(col)] = kDomeColumnWidths[col];
    }
    columns = dome_kind::kCount;
  }
  m_grid.SetColumnCount(columns);
  for (int col = 0; col < columns; ++col) {
    const int kind = kinds[static_cast<std::size_t>(col)];
    m_grid.SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
    m_grid.SetItemText(0, col, LoadResText(kDomeHeaderTexts[kind]));
    m_grid.SetItemFormat(0, col,
                         kind == dome_kind::kLastSize ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                                      : DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  m_grid.SetRowHeight(0, HeaderHeight());
  // After the titles are in, because their text decides how wide a shown column has to be.
  FitHeadings();
}

int CDomeView::KindOfColumn(int col) const {
  for (int kind = 0; kind < dome_kind::kCount; ++kind) {
    // The test for col >= 0 is needed: kinds without a column hold -1 in the table, and a col of
    // -1 would otherwise match the first of them.
    if (col >= 0 && m_columnOfKind[static_cast<std::size_t>(kind)] == col) return kind;
  }
  return -1;
}

int CDomeView::ColumnOfKind(int kind) const {
  return kind >= 0 && kind < dome_kind::kCount ? m_columnOfKind[static_cast<std::size_t>(kind)]
                                               : -1;
}

// Read from the station's preferences at each call, so a changed preference shows with the next
// painting. Without a station the options keep their defaults.
CDomeModel::SLookOptions CDomeView::LookOptions() const {
  CDomeModel::SLookOptions options;
  if (HasGlobal()) {
    options.lastSizeDisplay = StationSettings().Foe.LastSzDisplay;
    options.displayOrders = StationSettings().Foe.DisplayOrders;
  }
  return options;
}

SDomeLook CDomeView::LookAt(int row, int col) const {
  return m_model.Look(row, KindOfColumn(col), m_colours, LookOptions());
}

CString CDomeView::HeadingAt(int col) const {
  const int kind = KindOfColumn(col);
  if (kind < 0) return {};
  // The title is loaded by kind, so it follows its column when the trader drags it; the price
  // heading is then worked out by the model from the options in force.
  const CString title = LoadResText(kDomeHeaderTexts[kind]);
  return kind == dome_kind::kPrice ? m_model.PriceHeading(title, LookOptions()) : title;
}

void CDomeView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  LayoutControls();
}

void CDomeView::RememberFormPlaces() {
  m_formPlaces.clear();
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    // The grids and the hot-key buttons are placed by the layout itself.
    const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
    if (id == kGridId || id == kBidListId || id == kAskListId || id == kScrollUpId ||
        id == kScrollDownId ||
        std::find(std::begin(kHotKeyButtonIds), std::end(kHotKeyButtonIds), id) !=
            std::end(kHotKeyButtonIds)) {
      continue;
    }
    CRect place;
    child->GetWindowRect(&place);
    ScreenToClient(&place);
    // Kept in the form's own coordinates as the untouched starting place. The layout shifts from
    // here each time; shifting from the present place would add up with every toggle.
    m_formPlaces.emplace_back(child->GetSafeHwnd(), place);
  }
}

void CDomeView::LayoutControls() {
  // A size message can arrive before OnInitialUpdate has created the grid.
  if (!m_grid.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const bool oeBar = m_settings.oeBar;
  const bool posBar = m_settings.posBar;
  // The heights given back by hidden bars: 92 for the order rows and 40 for the position bar, or 0
  // for a bar that is shown.
  const int orderRows = oeBar ? 0 : kDomeOrderRowsEnd - kDomeOrderRowsTop;
  const int positionRows = posBar ? 0 : kDomePositionBarHeight;
  // The bars below a hidden one move up into its place.
  for (const auto& [hwnd, place] : m_formPlaces) {
    CWnd* control = CWnd::FromHandle(hwnd);
    const int id = control ? control->GetDlgCtrlID() : 0;
    // The quote fields are left out here; the list display places them itself further down.
    if (!control || std::find(std::begin(kDomeQuoteIds), std::end(kDomeQuoteIds),
                              static_cast<UINT>(id)) != std::end(kDomeQuoteIds)) {
      continue;
    }
    bool shown = true;
    if (std::find(std::begin(kDomeOrderBarIds), std::end(kDomeOrderBarIds),
                  static_cast<UINT>(id)) != std::end(kDomeOrderBarIds)) {
      shown = oeBar;
    }
    if (std::find(std::begin(kDomePositionBarIds), std::end(kDomePositionBarIds),
                  static_cast<UINT>(id)) != std::end(kDomePositionBarIds)) {
      shown = posBar;
    }
    CRect moved = place;
    // A control below both bars moves by both heights: with the two hidden, the tree row goes from
    // 212 to 212 - 92 - 40 = 80. A control inside the position bar moves by the order rows alone.
    if (place.top >= kDomeOrderRowsEnd) moved.OffsetRect(0, -orderRows);
    if (place.top >= kDomeTreeRowTop) moved.OffsetRect(0, -positionRows);
    control->MoveWindow(moved);
    control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
  // Where the ladder or the lists begin: 240 with both bars shown, 108 with both hidden.
  int top = kDomeBarHeight - orderRows - positionRows;
  int width = std::max(0, client.Width() - 2 * kDomeMargin);
  // The hot-key buttons take a column at the right, under the flatten button.
  LayoutHotKeyButtons();
  if (std::any_of(m_hkButtons.begin(), m_hkButtons.end(),
                  [](const COrvButton& b) { return b.GetSafeHwnd() && b.IsWindowVisible(); })) {
    CRect flatten;
    m_barButtons[0].GetWindowRect(&flatten);
    ScreenToClient(&flatten);
    // Leaves one margin before the flatten button: the ladder starts at 4, so a width of left - 8
    // ends it at left - 4.
    width = std::max(0, std::min(width, flatten.left - 2 * kDomeMargin));
  }
  if (m_listMode) {
    for (std::size_t i = 0; i < std::size(kDomeQuoteIds); ++i) {
      if (CWnd* field = GetDlgItem(kDomeQuoteIds[i])) {
        field->MoveWindow(kDomeQuoteLeft[i], top, kDomeQuoteWidth[i], kDomeQuoteBarHeight - 4);
        field->ShowWindow(SW_SHOW);
      }
    }
    top += kDomeQuoteBarHeight;
    const int height = std::max(0, client.Height() - top - kDomeMargin);
    // Bids on the left, asks on the right, each half the width; the ask list's scroll bar
    // takes half its width from the bids.
    int half = width / 2;
    // With a width of 300 and a scroll bar of 17 the bids get 150 - 8 = 142 and the asks the other
    // 158, which leaves both about the same room for their columns.
    if (m_settings.showScroll) half -= GetSystemMetrics(SM_CXVSCROLL) / 2;
    m_bidList.MoveWindow(kDomeMargin, top, half, height);
    m_askList.MoveWindow(kDomeMargin + half, top, width - half, height);
    FitListColumns();
    return;
  }
  const int height = std::max(0, client.Height() - top - kDomeMargin);
  // The scroll buttons stand in a column at the ladder's right edge: up at its top, down at its
  // bottom, where the rows they bring in appear.
  width = std::max(0, width - kDomeScrollSide - kDomeMargin);
  const int buttonsLeft = kDomeMargin + width + kDomeMargin;
  // The up button stands at the ladder's top; the down button has to wait until the ladder's final
  // height is known.
  m_scrollButtons[0].MoveWindow(buttonsLeft, top, kDomeScrollSide, kDomeScrollSide);
  m_grid.MoveWindow(kDomeMargin, top, width, height);
  // Whole rows only: a row cut by the grid's edge would show half a price.
  CRect inside;
  // Measured after the first move, since the border makes the inside smaller than the size asked
  // for.
  m_grid.GetClientRect(&inside);
  const int cut = inside.Height() % std::max(1, m_grid.GetDefCellHeight());
  if (cut > 0) m_grid.MoveWindow(kDomeMargin, top, width, height - cut);
  m_scrollButtons[1].MoveWindow(buttonsLeft,
                                top + std::max(kDomeScrollSide, height - cut) - kDomeScrollSide,
                                kDomeScrollSide, kDomeScrollSide);
  // The ladder fills the window it has.
  if (m_model.GetRowCount() > 0) {
    // The model supplies the rows for the new height and SyncGridRows then makes the grid follow.
    // A model without rows is left alone until a price has come in.
    m_model.FillRows(VisibleRows());
    SyncGridRows();
  }
}

int CDomeView::VisibleRows() const {
  if (!m_grid.GetSafeHwnd()) return 0;
  CRect client;
  m_grid.GetClientRect(&client);
  // At least 1, so that the division below holds even while the grid reports no cell height. An
  // inside height of 345 with a heading of 28 and rows of 20 gives 317 / 20 = 15 rows.
  const int height = std::max(1, m_grid.GetDefCellHeight());
  // Rows under the headings, none of them cut by the bottom edge.
  return std::max(0, client.Height() - HeaderHeight()) / height;
}

int CDomeView::HeaderHeight() const {
  // A cell height of 20 gives a heading of 28. When the heading is hidden its row stays in the
  // grid with height 0, so model row n is still grid row n.
  return m_showHeader ? m_grid.GetDefCellHeight() * 144 / 100 : 0;
}

// --- Rows ----------------------------------------------------------------------------------------

void CDomeView::SyncGridRows() {
  // One more than the model has, for the heading.
  const int wanted = m_model.GetRowCount() + 1;
  // The grid is rebuilt only when the number of rows changed. A change of content needs no work
  // here, as the cells fetch it when they are painted.
  if (m_grid.GetRowCount() != wanted) {
    m_grid.SetRowCount(wanted);
    m_grid.SetRowHeight(0, HeaderHeight());
    for (int row = 1; row < wanted; ++row) {
      for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
        m_grid.SetItemFormat(row, col,
                             KindOfColumn(col) == dome_kind::kLastSize
                                 ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                 : DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    }
    m_grid.ResetScrollBars();
  }
}

// Brings the display up to date with the data. For the ladder the order counts: the levels first,
// then rows for own orders, then the mapping of levels to rows, because rows added after the
// mapping would make its row numbers wrong.
void CDomeView::RefreshLadder() {
  if (m_listMode) {
    RefreshDepthLists();
    UpdateQuoteBar();
    return;
  }
  // A book symbol's levels are its book's prices.
  if (m_frame && HasGlobal() && StationSymbols().IsBrazilSymbol(m_frame->GetSymbol(), true)) {
    BuildLevelsFromLists();
  }
  m_model.AddOwnOrderRows();
  m_model.MapLevelsToRows();
  SyncGridRows();
  m_grid.Invalidate();
  // Paints at once instead of waiting for the message queue to run empty.
  m_grid.UpdateWindow();
}

// The model picks the row that should stand at the top and may change its rows in doing so, which
// is why the grid is synchronised before it is scrolled. An answer below 1 means there is nothing
// to scroll to.
void CDomeView::CentreLadder() {
  const int top = m_model.CentreLadder(VisibleRows());
  SyncGridRows();
  if (top < 1) return;
  int offset = 0;
  // The scroll position is the height of the rows above the wanted one: for a top row of 5 with
  // rows of 20 it is 4 * 20 = 80.
  for (int row = 1; row < top && row < m_grid.GetRowCount(); ++row)
    offset += m_grid.GetRowHeight(row);
  m_grid.SetScrollPos32(SB_VERT, offset);
  // Makes the grid work out its top row anew from the scroll position instead of using the one it
  // remembered.
  m_grid.GetTopleftNonFixedCell(TRUE);
  m_grid.Invalidate();
}

// Throws the rows away and grows the ladder again around the last price. Without a quote no last
// price row is added; the levels and own orders are kept and mapped again.
void CDomeView::ResetLadder() {
  m_model.ClearRows();
  if (m_quote) m_model.AddLastPriceRow(m_quote->LastPrice, m_quote->ClosePrice);
  m_model.MapLevelsToRows();
  CentreLadder();
  RefreshLadder();
}

// Empties what belongs to the contract shown: the quote, the levels, rows and own orders, the
// lists and both bars. The quote is dropped first, so nothing that follows can read the old
// contract's prices.
void CDomeView::ForgetSymbol() {
  m_quote.reset();
  m_model.SetLast({});
  m_model.ClearLevels();
  m_model.ClearRows();
  m_model.ClearOwnOrders();
  ClearListsForSnapshot();
  ResetQuoteBar();
  ResetPositionBar();
  SyncGridRows();
  m_grid.Invalidate();
  if (m_listMode) RefreshDepthLists();
}

// --- Market data ---------------------------------------------------------------------------------

void CDomeView::OnQuoteReply(const CQuoteRplyMsg& reply, bool snapshotUpdate) {
  // A contract loads in two replies. The first, of another level than 2, brings the quote record
  // and with it the last price and the permission; it asks for the depth, whose reply of level 2
  // fills the levels and then runs the work that waited for them.
  if (!m_frame || !HasGlobal()) return;
  const auto& items = reply.GetQuoteItems();
  const CString& symbol = m_frame->GetSymbol();
  if (reply.Level != 2) {
    // These replies end here and ask for no depth.
    if (snapshotUpdate || reply.RqstId == -3) return;
    if (!items.empty() && items.front()->Sym == symbol) {
      CBaseCache& cache = StationCache();
      m_quote = cache.HoldQuote(cache.FindQuoteInfo(symbol));
      if (m_quote) {
        const int market = items.front()->MarketCode;
        // Market code 127 needs no permission. The result is stored with the last price, and the
        // depth code below and in the update handlers shows no level without it.
        const bool allowed = market == 127 || StationSession().HasMarketPermission(market);
        m_model.SetLast({m_quote->LastPrice > 0, allowed, m_quote->LastPrice, m_quote->LastSize,
                         m_quote->LastTick});
        m_model.AddLastPriceRow(m_quote->LastPrice, m_quote->ClosePrice);
        CentreLadder();
        UpdateQuoteBar();
      }
    }
    // Whatever the reply held, the depth is asked for now.
    m_frame->SubscribeDepth(symbol, true);
    return;
  }
  // A reply for a contract the trader has already left is dropped before anything is cleared.
  if (items.empty() || items.front()->Sym != symbol) return;
  if (m_listMode) {
    ClearListsForSnapshot();
  } else {
    m_model.ClearLevels();
  }
  if (m_model.GetLast().allowed) {
    for (const auto& item : items) {
      const int level = item->NumberI5();
      const bool bid = (item->Presence[0] & CQuoteItem::kHasBid) != 0;
      const bool ask = (item->Presence[0] & CQuoteItem::kHasAsk) != 0;
      // Mind the first argument in the two calls below: m_depth takes true for the ask side, while
      // m_model takes true for the bid side.
      if (m_listMode) {
        if (bid) {
          m_depth.ApplyLevel(false, level, true, m_model.Scale(item->BidPrice), item->BidSize, "",
                             "");
        }
        if (ask) {
          m_depth.ApplyLevel(true, level, true, m_model.Scale(item->AskPrice), item->AskSize, "",
                             "");
        }
        continue;
      }
      if (bid) m_model.SetLevel(true, level, m_model.Scale(item->BidPrice), item->BidSize);
      if (ask) m_model.SetLevel(false, level, m_model.Scale(item->AskPrice), item->AskSize);
    }
  }
  // Has to follow the levels and precede RebuildOwnOrders, which hands the quote's bid and ask to
  // the model for each order.
  FillQuoteFromDepth();
  if (m_listMode) {
    if (!snapshotUpdate) RefreshDepthLists();
  } else {
    RebuildOwnOrders();
    if (!snapshotUpdate) {
      m_model.MapLevelsToRows();
      CentreLadder();
    }
  }
  // Last, so that a waiting preset or order finds the prices and the position of the new contract
  // in place.
  if (!snapshotUpdate) RunDeferredWork();
}

// Takes one update into the models without drawing. False means it was not for this ladder or not
// permitted, true that it was accepted.
bool CDomeView::OnQuoteUpdate(const CQuoteMsg& quote) {
  if (!m_frame || !HasGlobal()) return false;
  if (quote.MarketCode != 127 && !StationSession().HasMarketPermission(quote.MarketCode)) {
    return false;
  }
  if (quote.Sym != m_frame->GetSymbol()) return false;
  if (quote.Level != 2) {
    // The quote record took the trade already: the last price's row follows it.
    if (m_quote) {
      // Starts from the stored record so that its permission flag survives; the other members are
      // filled from the quote.
      CDomeModel::SLast last = m_model.GetLast();
      last.known = m_quote->LastPrice > 0;
      last.price = m_quote->LastPrice;
      last.size = m_quote->LastSize;
      last.tick = m_quote->LastTick;
      m_model.SetLast(last);
      if (last.known) m_model.AddLastPriceRow(last.price, 0);
    }
    return true;
  }
  if (!m_model.GetLast().allowed) return false;
  const int level = quote.NumberI5;
  if (m_listMode) {
    const CString time = quote.UpdateTime;
    // In the lists a side that is missing from the update is passed on as not present, and the
    // depth object deals with it.
    m_depth.ApplyLevel(false, level, (quote.Presence[0] & CQuoteMsg::kHasBid) != 0,
                       m_model.Scale(quote.BidPrice), quote.BidSize, time, quote.TextS1);
    m_depth.ApplyLevel(true, level, (quote.Presence[0] & CQuoteMsg::kHasAsk) != 0,
                       m_model.Scale(quote.AskPrice), quote.AskSize, time, quote.TextS1);
    return true;
  }
  if (quote.Presence[0] & CQuoteMsg::kHasBid) {
    m_model.SetLevel(true, level, m_model.Scale(quote.BidPrice), quote.BidSize);
  } else {
    // An update of this level without a bid means the level has none any more, so it is removed
    // rather than left standing with its old price.
    m_model.RemoveLevel(true, level);
  }
  if (quote.Presence[0] & CQuoteMsg::kHasAsk) {
    m_model.SetLevel(false, level, m_model.Scale(quote.AskPrice), quote.AskSize);
  } else {
    m_model.RemoveLevel(false, level);
  }
  return true;
}

// --- Mouse and toggles ---------------------------------------------------------------------------

bool CDomeView::ApplyLadderCursor(CCellID pressed) {
  // False leaves the cursor to the grid's own handling. The depth lists and traders without the
  // cursor preference come out here or just below.
  if (!HasGlobal() || m_listMode) return false;
  const auto& foe = StationSettings().Foe;
  if (!foe.CursorClick) return false;
  CPoint point;
  GetCursorPos(&point);
  m_grid.ScreenToClient(&point);
  const CCellID cell = m_grid.GetCellFromPt(point);
  if (!cell.IsValid() || cell.row < 1) return false;
  // A press held over another cell is a drag, not a click.
  const bool buttonDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  int cursor =
      dome::ClickCursor(KindOfColumn(cell.col), foe.LeftClick, foe.MineCxl, foe.PriceRecenter);
  // Without a remembered press, as after Esc, the pressed cell is invalid and differs from the one
  // under the mouse, so a button still held shows the arrow there too.
  if (buttonDown && (pressed.row != cell.row || pressed.col != cell.col)) {
    cursor = dome::kCursorArrow;
  }
  HCURSOR shape = nullptr;
  switch (cursor) {
    case dome::kCursorUnchanged:
      return false;
    case dome::kCursorArrow:
      shape = LoadStandardCursor(IDC_ARROW);
      break;
    case dome::kCursorRecentre:
      shape = LoadStandardCursor(IDC_SIZENS);
      break;
    default:
      // Numbers other than the three named ones are themselves the resource ids of the cursors.
      shape = LoadResCursor(static_cast<UINT>(cursor));
      break;
  }
  if (!shape) return false;
  SetCursor(shape);
  return true;
}

void CDomeView::FitHeadings() {
  if (!m_showHeader || !m_grid.GetSafeHwnd()) return;
  CGridDefaultCell* heading = m_grid.GetDefaultCell(TRUE, FALSE);
  CClientDC dc(&m_grid);
  CFont* old = heading->GetFontObject() ? dc.SelectObject(heading->GetFontObject()) : nullptr;
  // A shown column is at least as wide as its heading: a cut heading names no column.
  for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
    const int width = m_grid.GetColumnWidth(col);
    const int needed = dc.GetTextExtent(m_grid.GetItemText(0, col)).cx +
                       2 * static_cast<int>(heading->GetMargin());
    // A width of 0 marks a hidden column and is left alone; widening it would bring the column
    // back.
    if (width > 0 && width < needed) m_grid.SetColumnWidth(col, needed);
  }
  if (old) dc.SelectObject(old);
}

// Works for both directions: FitHeadings returns at once while the headings are hidden, and
// HeaderHeight then gives 0, which closes row 0 in the ladder and in both lists.
void CDomeView::ApplyHeaderVisibility() {
  FitHeadings();
  const int header = HeaderHeight();
  m_grid.SetRowHeight(0, header);
  for (bool ask : {false, true}) ListGrid(ask).SetRowHeight(0, header);
  m_grid.Invalidate();
  m_bidList.Invalidate();
  m_askList.Invalidate();
}

// Does not look at the data, so the cursor promises a copy for whatever is dragged over the view;
// OnDrop decides whether it can use it.
DROPEFFECT CDomeView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CDomeView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  CString text;
  // Text that cannot be read within the size limit is refused with FALSE. Readable text counts as
  // handled even when it names no symbol.
  if (!data || !data->ReadUnicodeText(text, kMaxExternalDropBytes)) return FALSE;
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  // Of several symbols dropped together the first is loaded.
  CString symbol = info.Symbols.IsEmpty() ? CString() : info.Symbols.GetHead();
  symbol.Trim();
  // A drop that names no symbol changes nothing.
  if (symbol.IsEmpty() || !m_frame) return TRUE;
  SetFieldText(kSymbolId, symbol);
  m_frame->SetSymbol(symbol, false, true);
  return TRUE;
}

void CDomeView::OnRButtonDown(UINT flags, CPoint point) {
  // The window has no caption to drag when the trader hides it: the form moves it.
  if (!m_frame) {
    CFormView::OnRButtonDown(flags, point);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  m_frame->BeginRightDrag(screen, CDomeFrame::kNoWindowMenu);
}

void CDomeView::OnToggleHeader() {
  m_showHeader = !m_showHeader;
  m_settings.showHeader = m_showHeader;
  ApplyHeaderVisibility();
  // The heading's height counts in VisibleRows, so the ladder has to be filled again.
  LayoutControls();
}

void CDomeView::OnUpdateToggleHeader(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(m_showHeader);
}

void CDomeView::OnTogglePositionBar() {
  m_settings.posBar = !m_settings.posBar;
  LayoutControls();
}

void CDomeView::OnUpdateTogglePositionBar(CCmdUI* cmd) { cmd->SetCheck(m_settings.posBar); }

// --- The quote and position bars -----------------------------------------------------------------

void CDomeView::ShowQuoteField(UINT id, const CString& text, dome::QuoteMark mark) {
  // The mark is only stored here; OnCtlColor turns it into colours. The field is invalidated even
  // for the same text, because the mark may have changed alone.
  for (std::size_t i = 0; i < std::size(kDomeQuoteIds); ++i) {
    if (kDomeQuoteIds[i] == id) m_quoteMarks[i] = mark;
  }
  SetFieldText(id, text);
  if (CWnd* field = GetDlgItem(id)) field->Invalidate();
}

void CDomeView::OnLastPriceCommand() { TakeQuotePrice(&CQuoteItem::LastPrice); }
void CDomeView::OnBidPriceCommand() { TakeQuotePrice(&CQuoteItem::BidPrice); }
void CDomeView::OnAskPriceCommand() { TakeQuotePrice(&CQuoteItem::AskPrice); }

// The member pointer names the price to take, so the three commands share one body. The focus goes
// to the price field even when there is no quote to take a price from.
void CDomeView::TakeQuotePrice(double CQuoteItem::*price) {
  if (m_quote && HasGlobal()) {
    SetFieldText(kPriceId,
                 StationFormatting().FormatPriceEx((*m_quote).*price, m_model.GetDecimals()));
  }
  if (CWnd* field = GetDlgItem(kPriceId)) field->SetFocus();
}

void CDomeView::UpdateQuoteBar() {
  if (!m_quote || !HasGlobal()) return;
  const CFormatting& formatting = StationFormatting();
  // Translates the place of a field in kDomeQuoteIds into its place in the stored highlight list:
  // field 0, the last price, reads entry 2.
  const auto hilite = [this](int field) {
    return m_settings.hilite[static_cast<std::size_t>(kDomeQuoteHilite[field])];
  };
  const int decimals = m_model.GetDecimals();
  if (m_model.GetLast().allowed) {
    ShowQuoteField(kLastId,
                   dome::LastPriceText(formatting.FormatPriceEx(m_quote->LastPrice, decimals),
                                       m_quote->LastTick, StationSettings().General.ShowLastTick),
                   dome::LastMark(m_quote->LastTick, hilite(0), m_quote->OpenPrice));
    ShowQuoteField(kBidId, formatting.FormatPriceEx(m_quote->BidPrice, decimals),
                   dome::PriceMark(m_quote->BidTick, hilite(1)));
    ShowQuoteField(kAskId, formatting.FormatPriceEx(m_quote->AskPrice, decimals),
                   dome::PriceMark(m_quote->AskTick, hilite(2)));
    CString size;
    size.Format("%d", m_quote->BidSize);
    // The mark comes from the change since the last showing: a size of 120 after 100 passes 20.
    // The new size is then remembered, so drawing the same quote again passes 0. After
    // ResetQuoteBar the first size is compared with 0.
    ShowQuoteField(kBidSizeId, size, dome::SizeMark(m_quote->BidSize - m_lastBidSize, hilite(3)));
    m_lastBidSize = m_quote->BidSize;
    size.Format("%d", m_quote->AskSize);
    ShowQuoteField(kAskSizeId, size, dome::SizeMark(m_quote->AskSize - m_lastAskSize, hilite(4)));
    m_lastAskSize = m_quote->AskSize;
  }
}

void CDomeView::ResetQuoteBar() {
  m_lastBidSize = 0;
  m_lastAskSize = 0;
  for (UINT id : kDomeQuoteIds) ShowQuoteField(id, "", dome::QuoteMark::Normal);
}

CString CDomeView::GetAccount() const {
  CString account = GetFieldText(kAccountId);
  account.Trim();
  return account;
}

void CDomeView::ResetPositionBar() {
  // Zero is written with the contract's decimals where the station's formatting can be reached.
  const CString zero =
      HasGlobal() ? StationFormatting().FormatNumber(0, m_model.GetDecimals()) : "0";
  for (UINT id : {kBoughtId, kSoldId, kPositionId}) ShowPositionField(id, "0");
  ShowPositionField(kProfitId, "0.00");
  ShowPositionField(kAvgBuyId, zero);
  ShowPositionField(kAvgSellId, zero);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  ShowPositionColours(text, text);
}

void CDomeView::UpdatePositionBar(const CPositionItemEx* record) {
  // No record means no position, and the bar shows zeros.
  if (!record || !m_frame || !HasGlobal()) {
    ResetPositionBar();
    return;
  }
  // A record of another contract or account leaves the bar as it is; clearing it here would wipe
  // out the figures of the one shown.
  if (record->Sym != m_frame->GetSymbol() || record->Acct != GetAccount()) return;
  const CFormatting& formatting = StationFormatting();
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  ShowPositionField(kPositionId, dome::PositionText(record->Position));
  ShowPositionField(kProfitId, FormatCurrency(record->TotalPnl, false, true));
  CString number;
  number.Format("%d", record->SharesBot);
  ShowPositionField(kBoughtId, number);
  number.Format("%d", record->SharesSld);
  ShowPositionField(kSoldId, number);
  ShowPositionField(kAvgBuyId, formatting.FormatNumber(record->AvgBuyPrice, m_model.GetDecimals()));
  ShowPositionField(kAvgSellId,
                    formatting.FormatNumber(record->AvgSellPrice, m_model.GetDecimals()));
  ShowPositionColours(dome::PositionColour(record->Position, text),
                      dome::ProfitColour(record->TotalPnl, text));
}

// The bar is shown again after every recalculation of the accounts, which mostly finds the same
// figures: a field is drawn again only when its text or colour changed.
void CDomeView::ShowPositionField(UINT id, const CString& text) {
  if (GetFieldText(id) != text) SetFieldText(id, text);
}

void CDomeView::ShowPositionColours(COLORREF position, COLORREF profit) {
  const std::pair<UINT, COLORREF> fields[] = {{kPositionId, position}, {kProfitId, profit}};
  for (const auto& [id, colour] : fields) {
    // A reference to the stored colour, which OnCtlColor reads when the field paints itself;
    // assigning it and invalidating the field is what changes the screen.
    COLORREF& shown = id == kPositionId ? m_positionText : m_profitText;
    if (shown == colour) continue;
    shown = colour;
    if (CWnd* field = GetDlgItem(id)) field->Invalidate();
  }
}

// Shows the position of the contract and account in the bar, then may set the quantity again. The
// two flags tell why it was called, and each has its own preference: a value of 0 lets the
// quantity follow that kind of change. With both flags false the quantity is left alone.
void CDomeView::RefreshPosition(bool afterPositionMsg, bool afterChange) {
  if (!m_frame || !HasGlobal() || m_frame->GetSymbol().IsEmpty()) {
    ResetPositionBar();
  } else {
    UpdatePositionBar(
        StationCache().Positions().FindPositionItem(m_frame->GetSymbol(), GetAccount(), 'F'));
  }
  if (!HasGlobal()) return;
  // The quantity follows the position unless the trader keeps it across such changes.
  const auto& foe = StationSettings().Foe;
  if ((afterPositionMsg && foe.PosChg == 0) || (afterChange && foe.SymAcctChg == 0)) {
    ShowOrderQty();
  }
}

// The price and the limit field step by the same tick and show the same decimals.
void CDomeView::SetPriceStep(double tick, int decimals) {
  m_priceEdit.SetIncAmt(tick);
  m_priceEdit.SetPrecision(decimals);
  m_limitEdit.SetIncAmt(tick);
  m_limitEdit.SetPrecision(decimals);
}

void CDomeView::ShowOrderQty() {
  CString qty;
  qty.Format("%d", GetOrderQty());
  SetFieldText(kQuantityId, qty);
}

void CDomeView::OnSymbolKillFocus() {
  // The focus can leave the field while the window is being closed, when the frame is no longer
  // there to load anything.
  if (!m_frame || !m_frame->GetSafeHwnd()) return;
  // Leaving the field loads what was typed there.
  m_frame->SetTypedLetterField(nullptr);
  m_frame->SetSymbol(CString(), false, true);
}

void CDomeView::OnAccountChanged() {
  // The selection lands in the edit after this notification.
  if (const int sel = m_accountBox.GetCurSel(); sel >= 0) {
    CString account;
    m_accountBox.GetLBText(sel, account);
    m_accountBox.SetWindowText(account);
  }
  RefreshPosition(false, true);
}

// The brush returned is used after this method ends, so it must not be a local object: it is one
// of the system's or a member of the view.
HBRUSH CDomeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CFormView::OnCtlColor(dc, wnd, ctlColor);
  if (!dc || !wnd) return brush;
  const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
  if (id == kSymbolId && m_symbolMarked) {
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    return GetSysColorBrush(COLOR_HIGHLIGHT);
  }
  // These six fields are drawn on white; before the brush exists they fall through to the default
  // brush.
  if ((id == kPositionId || id == kProfitId || id == kBoughtId || id == kSoldId ||
       id == kAvgBuyId || id == kAvgSellId) &&
      m_whiteBrush.GetSafeHandle()) {
    dc->SetTextColor(id == kPositionId ? m_positionText
                     : id == kProfitId ? m_profitText
                                       : GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(RGB(255, 255, 255));
    return m_whiteBrush;
  }
  for (std::size_t i = 0; i < std::size(kDomeQuoteIds); ++i) {
    if (kDomeQuoteIds[i] != id || m_quoteMarks[i] == dome::QuoteMark::Normal) continue;
    const dome::SMarkColours colours =
        dome::ColoursOfMark(m_quoteMarks[i], GetSysColor(COLOR_BTNFACE));
    CBrush& markBrush = m_markBrushes[static_cast<std::size_t>(m_quoteMarks[i])];
    // Made at the first use of a mark and kept after that, one brush for each kind of mark, so
    // that painting does not create a new one each time.
    if (!markBrush.GetSafeHandle()) markBrush.CreateSolidBrush(colours.back);
    dc->SetTextColor(colours.text);
    dc->SetBkColor(colours.back);
    return markBrush;
  }
  return brush;
}

// --- The tree of futures contracts ---------------------------------------------------------------

void CDomeView::BuildSymbolTree() {
  // Builds market, category, family and contract from the station's lists. Contracts are first
  // added with their sort key, then sorted, then stripped of it; families without contracts and
  // the categories this leaves empty are taken out.
  if (!m_tree.GetSafeHwnd() || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  const CSymbolTests& symbols = StationSymbols();
  dome::STreePaths& paths = dome::SessionTreePaths(&StationSession());
  // An earlier build that did not reach its end may have left some paths; they go before this
  // build stores its own.
  if (!paths.built) paths.paths.clear();
  m_tree.ResetContent();
  // The items carry indexes into this list, so it is emptied together with the tree.
  m_treeSymbols.clear();
  m_tree.SetPathDelimiter(dome::kTreeDelimiter);
  for (const auto& [root, record] : cache.GetFuturesRoots()) {
    if (!record) continue;
    CString market = "US";
    // A root with a market suffix is filed under the last two characters of its server symbol, the
    // others under US.
    if (symbols.HasMarketSuffix(root, true)) market = symbols.ToServerSymbol(root).Right(2);
    const CString path = market + dome::kTreeDelimiter + record->Category + dome::kTreeDelimiter +
                         record->CompanyName + " [" + root + "]";
    const HTREEITEM family = m_tree.AddString(path);
    // AddContractItems removes the family itself when it has no contract, so the item must not be
    // used after a false answer.
    if (family && AddContractItems(family, path, record->Sym)) {
      // Has to come before FinishContractItems: the sort goes by the text, and once the key is cut
      // off the contracts would be ordered by the month's name.
      m_tree.GetTree().SortChildren(family);
      FinishContractItems(family);
    }
  }
  // Categories left without a family go; markets stay, expanded.
  ComboTreeDropList& tree = m_tree.GetTree();
  std::vector<HTREEITEM> empty;
  for (HTREEITEM market = tree.GetRootItem(); market; market = tree.GetNextSiblingItem(market)) {
    for (HTREEITEM category = tree.GetChildItem(market); category;
         category = tree.GetNextSiblingItem(category)) {
      if (tree.GetChildItem(category)) {
        tree.SortChildren(category);
      } else {
        // Collected now and deleted after the walk, because the loop still needs the item to find
        // its next sibling.
        empty.push_back(category);
      }
    }
    tree.SortChildren(market);
    tree.Expand(market, TVE_EXPAND);
  }
  for (HTREEITEM category : empty) m_tree.DeleteString(category);
  tree.SortChildren(TVI_ROOT);
  // Set after the families are done, since FinishContractItems stores paths only while this is
  // false.
  paths.built = true;
}

bool CDomeView::AddContractItems(HTREEITEM family, const CString& path, const CString& root) {
  const CSymbolTests& symbols = StationSymbols();
  for (const auto& [symbol, year] : StationCache().GetContractYears()) {
    // The list holds the contracts of all roots, so it is walked once for each family and the
    // others are passed over.
    if (FuturesRootOf(symbols, symbol) != root) continue;
    const int dot = symbol.Find('.');
    // The part before the first dot, or the whole symbol without one; FormatContractText counts
    // its positions back from there.
    const int length = dot < 0 ? symbol.GetLength() : dot;
    const bool spread = IsFuturesSpreadSymbol(symbol);
    const bool suffix = symbols.HasMarketSuffix(symbols.ToServerSymbol(symbol), false);
    const CString text = dome::FormatContractText(
        symbol, length, year, spread, suffix,
        [](char code) { return CCodeTexts::FuturesMonthCodeToText(code); });
    if (const HTREEITEM item = m_tree.AddString(path + dome::kTreeDelimiter + text)) {
      // The size before the push is the index the symbol is about to get.
      m_tree.SetItemData(item, m_treeSymbols.size());
      m_treeSymbols.push_back(symbol);
    }
  }
  if (m_tree.GetTree().GetChildItem(family)) return true;
  // A family with nothing to trade under it is not shown.
  m_tree.DeleteString(family);
  return false;
}

void CDomeView::FinishContractItems(HTREEITEM family) {
  dome::STreePaths& paths = dome::SessionTreePaths(&StationSession());
  ComboTreeDropList& tree = m_tree.GetTree();
  for (HTREEITEM item = tree.GetChildItem(family); item; item = tree.GetNextSiblingItem(item)) {
    const DWORD_PTR index = m_tree.GetItemData(item);
    if (index >= m_treeSymbols.size()) continue;
    const CString& symbol = m_treeSymbols[index];
    tree.SetItemText(
        item, dome::ShownContractText(tree.GetItemText(item), IsFuturesSpreadSymbol(symbol)));
    // Read after the new text is set, so that the stored path is the one the tree shows and
    // SelectString is later given a path without a sort key.
    if (!paths.built) paths.paths[symbol] = m_tree.GetTreePath(item);
  }
}

CString CDomeView::GetTreePath(const CString& symbol) const {
  if (!HasGlobal()) return CString();
  const auto& paths = dome::SessionTreePaths(&StationSession()).paths;
  // A contract the session's first tree did not hold has no path and gives an empty text.
  const auto found = paths.find(symbol);
  return found == paths.end() ? CString() : found->second;
}

// Stores the path in its raw form, which the tree can search for; the form with dashes goes into
// the edit line alone and cannot be split into levels again.
void CDomeView::ShowTreePath(const CString& path) {
  m_settings.treePath = path;
  if (!m_tree.GetSafeHwnd()) return;
  if (path.IsEmpty()) {
    m_tree.GetTree().SelectItem(nullptr);
  } else {
    m_tree.SelectString(path);
  }
  m_tree.SetWindowText(dome::TreePathDisplay(path));
}

void CDomeView::OnSymbolTreeSelect() {
  if (!m_frame) return;
  const HTREEITEM item = m_tree.GetCurSel();
  // An item without a parent is a market. It counts like no choice at all, and the code below puts
  // back what was shown before.
  if (item && m_tree.GetTree().GetParentItem(item)) {
    const CString path = m_tree.GetTreePath(item);
    // Kept even when the choice turns out to be a category, so the place in the tree is
    // remembered.
    m_settings.treePath = path;
    const CString shown = dome::TreePathDisplay(path);
    // A category names no symbol: only the place is kept.
    if (shown.Find('[') < 0) return;
    m_tree.SetWindowText(shown);
    const CString symbol = dome::SymbolOfTreePath(path);
    SetFieldText(kSymbolId, symbol);
    m_frame->SetSymbol(symbol, false, true);
    return;
  }
  // With no earlier place to return to, the symbol is cleared too.
  if (m_settings.treePath.IsEmpty()) {
    m_tree.SetWindowText("");
    SetFieldText(kSymbolId, "");
    m_frame->SetSymbol(CString(), false, true);
    return;
  }
  ShowTreePath(m_settings.treePath);
}

// --- Depth lists ---------------------------------------------------------------------------------

void CDomeView::SetTheme(int theme) {
  m_theme = theme;
  // These colours serve twice: the grids take the list's back for the area without cells, and
  // ListLookAt takes them for the rows, so both change together.
  m_levelColours = dome::ApplyTheme(theme, m_themes);
  for (bool ask : {false, true}) {
    CDomeListGrid& list = ListGrid(ask);
    list.SetGridBkColor(m_levelColours.listBack);
    list.SetTextBkColor(m_levelColours.listBack);
    if (list.GetSafeHwnd()) list.Invalidate();
  }
}

void CDomeView::SetupListColumns() {
  for (bool ask : {false, true}) {
    CDomeListGrid& list = ListGrid(ask);
    list.SetEditable(FALSE);
    list.EnableSelection(FALSE);
    list.SetTrackFocusCell(FALSE);
    list.SetFrameFocusCell(FALSE);
    list.SetDefaultCellType(RUNTIME_CLASS(CDomeListCell));
    // The lists are emptied and set up again after the cell type is given, since the cells are
    // created of the type in force at that moment.
    list.SetRowCount(0);
    list.SetColumnCount(dome_list_kind::kCount);
    list.SetRowCount(1);
    list.SetFixedRowCount(1);
    list.SetFixedColumnCount(0);
    list.SetGridLines(GVL_NONE);
    list.SetGridLineColor(RGB(64, 64, 64));
    list.SetRowResize(FALSE);
    list.SetHeaderSort(FALSE);
    // Only the ask list may scroll, and only when the trader asks for it.
    list.SetShowScrollBars(FALSE);
    for (int col = 0; col < dome_list_kind::kCount; ++col) {
      list.SetItemText(0, col, LoadResText(kDomeListHeaderTexts[col]));
      list.SetItemFormat(0, col,
                         col >= dome_list_kind::kBrokerCode
                             ? DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS
                             : DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    if (!m_showHeader) list.SetRowHeight(0, 0);
  }
  FitListColumns();
}

void CDomeView::FitListColumns() {
  for (bool ask : {false, true}) {
    CDomeListGrid& list = ListGrid(ask);
    if (!list.GetSafeHwnd()) continue;
    CRect client;
    list.GetClientRect(&client);
    // Price, size and total share the width; the broker columns stay closed.
    const int shown = 3;
    const int each = std::max(0, client.Width() / shown);
    for (int col = 0; col < dome_list_kind::kCount; ++col) {
      list.SetColumnWidth(col, col < shown ? each : 0);
    }
    // The last column shown takes the rest of the division: in a width of 200 two columns get 66
    // and the third 68.
    list.SetColumnWidth(shown - 1, std::max(0, client.Width() - each * (shown - 1)));
  }
}

// Brings both lists back to their standard number of rows. With clearData false the depth data
// stays, and the rows remain blank until RefreshDepthLists assigns entries to them.
void CDomeView::ResetDepthLists(bool clearData) {
  // The rows hold plain pointers to entries of m_depth, so they are emptied before the data is
  // cleared; a painting in between would otherwise follow them to entries that are gone.
  m_bidRows.clear();
  m_askRows.clear();
  if (clearData) m_depth.Clear();
  for (bool ask : {false, true}) {
    CDomeListGrid& list = ListGrid(ask);
    list.SetRowCount(1 + kListRows);
    for (int row = 1; row <= kListRows; ++row) {
      for (int col = 0; col < dome_list_kind::kCount; ++col) {
        list.SetItemFormat(row, col,
                           col >= dome_list_kind::kBrokerCode
                               ? DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS
                               : DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    }
    if (!m_showHeader) list.SetRowHeight(0, 0);
    if (list.GetSafeHwnd()) list.ResetScrollBars();
  }
  // One empty place for each grid row under the heading, which ListLookAt paints as a blank line.
  m_bidRows.assign(kListRows, nullptr);
  m_askRows.assign(kListRows, nullptr);
  FitListColumns();
}

// Assigns the depth entries to the visible rows and paints them. It must run after the data
// changed and before the next painting, as the rows point into that data.
void CDomeView::RefreshDepthLists() {
  const bool grouped =
      m_frame && HasGlobal() && StationSymbols().IsBrazilSymbol(m_frame->GetSymbol(), true);
  for (bool ask : {false, true}) {
    // Groups the entries before AssignRows is asked for the grouped ones.
    if (grouped) m_depth.Group(ask);
    CDomeListGrid& list = ListGrid(ask);
    const auto rows = static_cast<std::size_t>(std::max(0, list.GetRowCount() - 1));
    m_depth.AssignRows(ask, grouped, rows, ask ? m_askRows : m_bidRows);
    if (list.GetSafeHwnd()) {
      list.Invalidate();
      list.UpdateWindow();
    }
  }
}

SDomeLook CDomeView::ListLookAt(bool ask, int row, int col) const {
  // The look starts as an empty line in the list's own colours, and this is what rows beyond the
  // data and blank entries get.
  SDomeLook look;
  look.back = m_levelColours.listBack;
  look.fore = m_levelColours.text[5];
  const auto& rows = ask ? m_askRows : m_bidRows;
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return look;
  const SDomeEntry* entry = rows[static_cast<std::size_t>(row - 1)];
  if (!entry || entry->blank) return look;
  // The clamp keeps a colour number within the six level colours for which the theme has entries.
  const auto colour = static_cast<std::size_t>(std::clamp(entry->colour, 0, 5));
  look.back = m_levelColours.back[colour];
  look.fore = m_levelColours.text[colour];
  switch (ListKindOfColumn(col)) {
    case dome_list_kind::kPrice:
      look.text = m_model.FormatPrice(m_model.Unscale(entry->price));
      break;
    case dome_list_kind::kSize:
      look.text.Format("%d", entry->size);
      break;
    case dome_list_kind::kTotal:
      // A level-based feed's total is the sum of its levels' sizes up to this one.
      look.text.Format(
          "%d", entry->level >= 0 ? m_depth.SumLevelSizes(entry->level, ask) : entry->cumSize);
      break;
    case dome_list_kind::kBrokerCode:
      look.text = entry->key;
      break;
    case dome_list_kind::kBrokerName:
      look.text = entry->brokerName;
      break;
    default:
      break;
  }
  return look;
}

bool CDomeView::TakeListPriceToButton(bool ask, int row) {
  if (!HasGlobal() || !StationSettings().Foe.RClickCursor || !m_settings.oeBar) return false;
  // Puts the row's price into the price field just as a left click does, before the mouse is
  // moved.
  OnListClick(ask, row);
  // An ask is bought and a bid sold: the mouse waits on that button.
  CWnd* button = GetDlgItem(ask ? kBuyId : kSellId);
  if (!button) return true;
  CRect place;
  button->GetWindowRect(&place);
  SetCursorPos(place.CenterPoint().x, place.CenterPoint().y);
  return true;
}

void CDomeView::OnListClick(bool ask, int row) {
  const auto& rows = ask ? m_askRows : m_bidRows;
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return;
  const SDomeEntry* entry = rows[static_cast<std::size_t>(row - 1)];
  if (!entry || entry->blank || entry->price <= 0) return;
  // Plain digits, because the field's text is later read back as an order's price and a thousands
  // separator would be in the way.
  SetFieldText(kPriceId, DomePlainPrice(m_model.Unscale(entry->price), m_model.GetDecimals()));
}

// The names are stored in the entries when they are added, so a change of the name table reaches
// the screen only if they are looked up again here.
void CDomeView::RefreshBrokerNames() {
  if (!m_frame || !HasGlobal()) return;
  const CString& symbol = m_frame->GetSymbol();
  for (bool ask : {false, true}) {
    for (const auto& entry : m_depth.Entries(ask)) {
      entry->brokerName = StationDests().LookupBrokerName(symbol, entry->key);
    }
  }
  if (m_listMode) RefreshDepthLists();
}

void CDomeView::ClearListsForSnapshot() {
  const bool brazil =
      m_frame && HasGlobal() && StationSymbols().IsBrazilSymbol(m_frame->GetSymbol(), true);
  // The full book of such a contract may bring any number of rows, so its lists are rebuilt for
  // each snapshot.
  const bool full = brazil && HasGlobal() && StationSettings().LevelTwo.FullBrazil;
  // The ladder display skips the rebuild, as its lists are hidden; clearing the data below is
  // enough there.
  if (m_listMode && (full || m_bidList.GetRowCount() > kDomeListRowLimit ||
                     m_askList.GetRowCount() > kDomeListRowLimit)) {
    ResetDepthLists(true);
    return;
  }
  // The rows stay for the new entries; only what they showed goes.
  m_bidRows.assign(m_bidRows.size(), nullptr);
  m_askRows.assign(m_askRows.size(), nullptr);
  m_depth.Clear();
}

void CDomeView::BuildLevelsFromLists() {
  // Replaces the levels as a whole, so one that has left the book does not stay on the ladder.
  m_model.ClearLevels();
  for (bool ask : {false, true}) {
    const auto& groups = m_depth.Group(ask);
    for (std::size_t i = 0; i < groups.size() && i < kDomeGroupedLevels; ++i) {
      // The side is turned round because the model's flag means bid where the lists' means ask.
      // The group's index becomes the level number, 0 being the first.
      m_model.SetLevel(!ask, static_cast<int>(i), groups[i].price, groups[i].size);
    }
  }
}

// Supplies the quote with a missing bid or ask from the best level of the depth. A side that
// already has a price above 0 is left as it is.
void CDomeView::FillQuoteFromDepth() {
  if (!m_quote) return;
  for (bool ask : {false, true}) {
    double& price = ask ? m_quote->AskPrice : m_quote->BidPrice;
    if (price > 0) continue;
    std::int64_t best = 0;
    bool found = false;
    if (m_listMode) {
      for (const auto& entry : m_depth.Entries(ask)) {
        // Blank entries hold a place in the list without a price, so the first entry that is not
        // blank is the best.
        if (entry->blank) continue;
        best = entry->price;
        found = true;
        break;
      }
    } else if (const SDomeLevel* level = m_model.BestLevel(!ask)) {
      best = level->price;
      found = true;
    }
    if (found) price = m_model.Unscale(best);
  }
}

void CDomeView::RunDeferredWork() {
  // A preset or an order key that switched to this contract waited for its depth.
  if (m_hotKeyPending) ApplyHotKeyToOrderBar();
  if (m_hotKeyArmed) {
    // Cleared before the order goes out: a depth reply that arrives while the order is being sent
    // would otherwise start it a second time.
    m_hotKeyArmed = false;
    ExecuteHotKeyOrder();
  }
}

// Replaces the whole book by a snapshot. Both displays collect the entries in m_depth; the ladder
// then takes its levels from the grouped lists.
void CDomeView::OnBookReply(const CBookRplyMsg& reply) {
  if (!m_frame || !HasGlobal()) return;
  const CString& symbol = m_frame->GetSymbol();
  if (symbol.IsEmpty() || reply.Sym != symbol) return;
  if (reply.QuoteEntitlement0 != 127 &&
      !StationSession().HasMarketPermission(reply.QuoteEntitlement0)) {
    return;
  }
  ClearListsForSnapshot();
  if (m_model.GetLast().allowed) {
    const CDestServices& dests = StationDests();
    for (const auto& item : reply.GetBookItems()) {
      // An entry with neither price nor size says nothing and is passed over. If just one of the
      // two is negative, it counts as 0 and the entry is added.
      if (!item || (item->Price < 0 && item->Size < 0)) continue;
      SDomeEntry entry;
      // An entry that names no market maker is listed under the origin of the reply.
      entry.key = item->MarketMaker.IsEmpty() ? reply.Origin : item->MarketMaker;
      entry.time = item->Time;
      entry.brokerName = dests.LookupBrokerName(symbol, entry.key);
      entry.price = item->Price >= 0 ? m_model.Scale(item->Price) : 0;
      entry.size = std::max(item->Size, 0);
      m_depth.Add(item->Side == 'S', entry, CString());
    }
  }
  if (m_listMode) {
    RefreshDepthLists();
  } else {
    // Own orders first, then the levels, then the mapping: MapLevelsToRows and CentreLadder need
    // both in place.
    RebuildOwnOrders();
    BuildLevelsFromLists();
    m_model.MapLevelsToRows();
    CentreLadder();
  }
  RunDeferredWork();
}

// Applies one change of the book. It draws nothing itself, apart from invalidating the lists after
// an X; the result tells whether the change was taken.
bool CDomeView::OnBookUpdate(const CBookUpdateMsg& update) {
  if (!m_frame || !HasGlobal()) return false;
  if (update.Entitlement != 127 && !StationSession().HasMarketPermission(update.Entitlement)) {
    return false;
  }
  const CString& symbol = m_frame->GetSymbol();
  if (symbol.IsEmpty() || update.Symbol != symbol) return false;
  // Price levels only; the entry kind travels as the entry's number within its name.
  if (update.EntryNumber != kDomePriceLevelEntry) return false;
  const bool ask = update.Side == 'S';
  // An X empties both sides, not just the side the message names.
  if (update.Action == 'X') {
    ResetDepthLists(true);
    m_bidList.Invalidate();
    m_askList.Invalidate();
    return true;
  }
  SDomeBookChange change;
  change.action = update.Action;
  change.number = update.EntryId;
  change.maker = update.MarketMaker;
  change.time = update.Time;
  change.brokerName = StationDests().LookupBrokerName(symbol, update.MarketMaker);
  // A negative price is handed on as -1 and not scaled, which keeps it apart from a real price of
  // 0.
  change.price = update.Price >= 0 ? m_model.Scale(update.Price) : -1;
  change.size = update.Size;
  const std::size_t before = m_depth.Entries(ask).size();
  m_depth.ApplyBookChange(ask, change);
  // A change counts when it added or removed an entry, or when its action is C. An update that
  // left the number of entries alone under another action gives false, as does one with a negative
  // number.
  return change.number >= 0 && (before != m_depth.Entries(ask).size() || change.action == 'C');
}

// --- Working orders ------------------------------------------------------------------------------

void CDomeView::RebuildOwnOrders() {
  // Cleared before the checks, so that without a store or a station the ladder shows no orders
  // rather than old ones.
  m_model.ClearOwnOrders();
  if (!m_frame || !HasGlobal()) return;
  const COrderStore* store = StationCache().GetOrderStore('F');
  if (!store) return;
  for (const COrderUpdateItem* order : store->GetOpenOrders()) {
    // Goes through the same call as a single new order, with the action A.
    if (order && order->Sym == m_frame->GetSymbol()) UpdateOwnOrder('A', *order);
  }
}

void CDomeView::UpdateOwnOrder(char action, const COrderUpdateFields& order) {
  // Without a quote both prices are 0. They go along because OrderOf works out the price at which
  // the order is shown.
  const double bid = m_quote ? m_quote->BidPrice : 0;
  const double ask = m_quote ? m_quote->AskPrice : 0;
  m_model.UpdateOwnOrder(action, CDomeModel::OrderOf(order, bid, ask, m_model.GetDecimals()));
  if (m_frame) m_frame->MarkOwnOrdersChanged();
}

// Lists the records of the orders a cancel or change on this row would reach. The model says which
// orders stand there; each is then looked up in the store, whose record decides whether it still
// works.
std::vector<int> CDomeView::WorkingOrdersAtRow(int row) const {
  std::vector<int> working;
  const COrderStore* store = HasGlobal() ? StationCache().GetOrderStore('F') : nullptr;
  if (!store) return working;
  auto take = [&](const SDomeOrder& shown) {
    const COrderUpdateItem* order = store->FindNumbered(shown.number);
    // Working: something left and no cancel on its way.
    if (order && order->LvsQty > 0 && order->Status != OrderStatus::PendingCancel) {
      working.push_back(order->RecordId);
    }
  };
  for (const SDomeOrder& order : m_model.OrdersAtRow(row)) take(order);
  // Orders without a price of their own are shown on the row of the best bid or the best ask, so a
  // click there has to reach them too.
  if (row == m_model.GetBestBidRow()) {
    for (const SDomeOrder& order : m_model.OrdersWithoutPrice(false)) take(order);
  }
  if (row == m_model.GetBestAskRow()) {
    for (const SDomeOrder& order : m_model.OrdersWithoutPrice(true)) take(order);
  }
  return working;
}

// --- Orders --------------------------------------------------------------------------------------

CString CDomeView::RowPriceText(int row) const {
  return DomePlainPrice(m_model.Unscale(m_model.PriceOfRow(row)), m_model.GetDecimals());
}

// Turns a press and a release into an action. Both must lie on rows with a price; the heading row
// 0 and rows beyond the model do nothing.
void CDomeView::OnLadderClick(CCellID pressed, CCellID released) {
  if (pressed.row < 1 || released.row < 1 || pressed.row > m_model.GetRowCount() ||
      released.row > m_model.GetRowCount()) {
    return;
  }
  const int pressKind = KindOfColumn(pressed.col);
  const int releaseKind = KindOfColumn(released.col);
  if (pressed.row != released.row || pressed.col != released.col) {
    // Own orders dragged to another row move there.
    if (pressKind == dome_kind::kMine && releaseKind == dome_kind::kMine) {
      MoveOrders(pressed.row, released.row);
    }
    // Other drags end here, so a slip of the mouse to the next cell sends no order.
    return;
  }
  if (!HasGlobal()) return;
  // The preferences as they are now: the settings sheet may have changed them.
  const auto& foe = StationSettings().Foe;
  const CString price = RowPriceText(pressed.row);
  // Done for a click on whatever column, so the order bar shows the price even when the click does
  // nothing else.
  SetFieldText(kPriceId, price);
  // The first match wins: a column that trades sends an order, the column of own orders cancels if
  // the trader wants that, and the price column centres the ladder anew.
  if (const char side = dome::ClickSide(foe.LeftClick, pressKind)) {
    SendLadderOrder(side, price, false);
  } else if (pressKind == dome_kind::kMine) {
    if (foe.MineCxl) CancelOrdersAtRow(pressed.row);
  } else if (pressKind == dome_kind::kPrice && foe.PriceRecenter) {
    ResetLadder();
  }
}

// Returns false in every case, which lets a check show the message and report its failure in one
// statement.
bool CDomeView::ShowInputError(UINT textId, UINT controlId) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTextDomeCaption), MB_ICONWARNING,
              nullptr);
  if (CWnd* control = GetDlgItem(controlId)) control->SetFocus();
  return false;
}

void CDomeView::SendLadderOrder(char side, const CString& priceText, bool stop) {
  // Sends an order of the order bar or of a row: an empty priceText means the bar's own price, and
  // stop makes a row's price a stop. RefusesSide has shown its message by the time it answers
  // true.
  if (!m_frame || !HasGlobal() || RefusesSide(side)) return;
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'F';
  order.Side = side;
  order.Sym = m_frame->GetSymbol();
  order.Dest = GetFieldText(kDestId).Trim();
  order.Acct = GetFieldText(kAccountId).Trim();
  // A hidden bar's quantity and time in force are not the trader's: the defaults are.
  if (m_settings.oeBar) {
    order.Qty = m_quantityEdit.QtyToNum(GetFieldText(kQuantityId));
    order.Tif = TifStringToCode(GetFieldText(kTifId).Trim().GetString());
  } else {
    order.Qty = GetOrderQty();
    CString tif = StationDests().GetDestInfoTif(order.Dest, 'F').Trim();
    // As the bar: a destination without a default trades for the day.
    if (tif.IsEmpty()) tif = "DAY";
    order.Tif = TifStringToCode(tif.GetString());
  }
  // The bar's currency, order type and limit price go only with the bar, and only for the price
  // it holds: a row's price is a limit (or a stop) of its own.
  const bool fromBar = priceText.IsEmpty();
  const CString price = fromBar ? GetFieldText(kPriceId).Trim() : priceText;
  CString type = stop ? LoadResText(kTextStop) : CString();
  double limit = 0.0;
  if (fromBar && m_settings.oeBar) {
    type = GetFieldText(kTypeId).Trim();
    limit = std::atof(GetFieldText(kLimitId).GetString());
  }
  if (m_settings.oeBar) order.Currency = GetFieldText(kCurrencyId).Trim();
  // A row's or a menu's price is checked as the bar's is: a click on a row at or below zero
  // sends nothing.
  const bool priceValid = fromBar ? IsValidPrice(price, limit != 0.0) || order.Dest == "SWIPE"
                                  : IsValidPrice(price, false);
  if (!priceValid) {
    ShowInputError(dome::kTextBadPrice, kPriceId);
    return;
  }
  // Turns the price, type and limit texts into fields of the order. ValidateLadderOrder checks
  // these fields, so it has to come after this.
  StationOrderChecker().ApplyOrderTypeText(&order, price, type, limit, m_quote.get());
  const bool known = StationCache().FindAccount(order.Acct) != nullptr;
  if (const auto failure = dome::ValidateLadderOrder(order, known)) {
    static constexpr std::pair<dome::Field, UINT> kFieldControls[] = {
        {dome::Field::Quantity, kQuantityId}, {dome::Field::Symbol, kSymbolId},
        {dome::Field::Account, kAccountId},   {dome::Field::Dest, kDestId},
        {dome::Field::Tif, kTifId},           {dome::Field::LimitPrice, kLimitId}};
    // A failure in a field the table does not name sends the trader to the price.
    UINT control = kPriceId;
    for (const auto& [field, id] : kFieldControls) {
      if (field == failure->field) control = id;
    }
    ShowInputError(failure->text, control);
    return;
  }
  // A nested wait (the confirmation, the send-rate wait) may close the ladder.
  CWndGuard guard(this);
  if (AsksToConfirm()) {
    // The dialog may send the order the other way round.
    CDomeConfirmDlg confirm(&order, this);
    const auto answer = StationWindows().DoModal(&confirm, true);
    // The guard is asked before the answer: if the window is gone, no member may be used, whatever
    // was answered.
    if (!guard.IsAlive() || answer != IDOK) return;
  }
  StationHub().SendOrder(&order, m_frame, m_quote.get(), true);
  if (!guard.IsAlive()) return;
  // A ladder opened for one order has done its work, whatever the checks made of it.
  if (m_frame->IsOpenedForOneOrder()) {
    // Posted and not called directly, so that this method and the click that led to it can return
    // before the window is destroyed.
    m_frame->PostMessage(WM_COMMAND, kCmdCloseWindow, 0);
    return;
  }
  AfterSend();
}

// The two displays have separate preferences for the confirmation.
bool CDomeView::AsksToConfirm() const {
  if (!HasGlobal()) return false;
  const auto& settings = StationSettings();
  return m_listMode ? settings.Misc.OrderConfirm : settings.Foe.DomeConfirm;
}

void CDomeView::KeepToSide(char side) {
  // Remembered as well as shown: a click on a ladder row does not pass through the disabled
  // button, and RefusesSide stops it by this value.
  m_onlySide = side;
  CWnd* other = GetDlgItem(side == 'B' ? kSellId : kBuyId);
  if (other) other->EnableWindow(FALSE);
  if (CWnd* own = GetDlgItem(side == 'B' ? kBuyId : kSellId)) own->SetFocus();
}

bool CDomeView::RefusesSide(char side) {
  // A value of 0 means both sides are open. With B stored, a sell gives false == true and is
  // refused, while a buy passes.
  if (m_onlySide == 0 || IsBuyOrder(side) == (m_onlySide == 'B')) return false;
  ShowInputError(m_onlySide == 'B' ? kTextOnlyBuys : kTextOnlySells,
                 m_onlySide == 'B' ? kBuyId : kSellId);
  return true;
}

void CDomeView::AfterSend() {
  if (!HasGlobal() || !m_frame) return;
  const auto& foe = StationSettings().Foe;
  // Values the cases do not name leave the bar as it was; the focus below moves in each case.
  switch (foe.AfterAction) {
    case 0:
      // The ladder empties for the next symbol.
      SetFieldText(kSymbolId, "");
      m_frame->SetSymbol(CString(), true, true);
      break;
    case 1:
      SetFieldText(kQuantityId, "");
      SetFieldText(kPriceId, "");
      break;
    case 3:
      ResetOrderBar(true);
      break;
    default:
      break;
  }
  if (CWnd* field = GetDlgItem(foe.AfterFocus == 1 ? kPriceId : kSymbolId)) field->SetFocus();
}

void CDomeView::CancelOrdersAtRow(int row) {
  if (!m_frame || !HasGlobal()) return;
  // Numbers, not records: a send may change the store the records live in.
  const std::vector<int> numbers = WorkingOrdersAtRow(row);
  if (numbers.empty()) return;
  CWndGuard guard(this);
  if (StationSettings().Misc.MultiCxlConfirm) {
    const int answer = XMessageBox(GetSafeHwnd(), LoadResText(kTextDomeCancelAsk),
                                   LoadResText(kTextDomeCancelCaption),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr);
    if (!guard.IsAlive() || answer != IDYES) return;
  }
  CBaseCache& cache = StationCache();
  CFrameHub& hub = StationHub();
  // Each order is looked up again just before its cancel, since the one sent before it may have
  // ended or moved other records.
  for (int number : numbers) {
    const COrderStore* store = cache.GetOrderStore('F');
    const COrderUpdateItem* order = store ? store->FindNumbered(number) : nullptr;
    if (!order) continue;
    COrderMsg cancel;
    dome::BuildCancel(cancel, *order);
    hub.SendOrder(&cancel, m_frame, nullptr, true);
    // A send can close the ladder, and m_frame must not be used for the next order after that.
    if (!guard.IsAlive()) return;
  }
}

void CDomeView::MoveOrders(int fromRow, int toRow) {
  CDomeChangeDlg values(this);
  // Fills in the order's present values first; only the price is then replaced. Without a working
  // order on the row nothing is sent.
  if (!FillChange(fromRow, values)) return;
  // The orders keep their kind and quantity and move to the new price.
  values.values.price = RowPriceText(toRow);
  ChangeOrdersAtRow(fromRow, values.values, false);
}

// Answers false when the row has no working order or there is no station, and the callers then
// open no dialog and send nothing.
bool CDomeView::FillChange(int row, CDomeChangeDlg& dialog) const {
  const std::vector<int> numbers = WorkingOrdersAtRow(row);
  if (numbers.empty() || !HasGlobal()) return false;
  const COrderStore* store = StationCache().GetOrderStore('F');
  // Looked up by number once more, so that a vanished order falls into the branch with the row's
  // price alone.
  const COrderUpdateItem* order = store ? store->FindNumbered(numbers.front()) : nullptr;
  if (numbers.size() == 1 && order) {
    // One order shows as it is; several only by the row's price, and become limits there.
    dialog.values.qty = order->Qty;
    dialog.leaves = order->LvsQty;
    GetOrderItemPriceFields(*order, dialog.values.price, dialog.values.limit, dialog.values.type);
  } else {
    dialog.values.price = RowPriceText(row);
  }
  return true;
}

void CDomeView::ChangeOrdersAtRow(int row, const dome::SChangeValues& values, bool increaseOnly) {
  if (!m_frame || !HasGlobal()) return;
  // Without the station's right to change orders the request ends here and no message is shown.
  if ((StationConfig().Features4 & kDomeChangeRight) == 0) return;
  // Numbers, not records: a send may change the store the records live in.
  const std::vector<int> numbers = WorkingOrdersAtRow(row);
  CWndGuard guard(this);
  CBaseCache& cache = StationCache();
  COrderChecker& checker = StationOrderChecker();
  CFrameHub& hub = StationHub();
  for (int number : numbers) {
    const COrderStore* store = cache.GetOrderStore('F');
    const COrderUpdateItem* order = store ? store->FindNumbered(number) : nullptr;
    if (!order) continue;
    COrderMsg change;
    // The message starts as a copy of the order and becomes a replacement; the new price, type and
    // limit are put in last, over what was copied.
    CMsgConversions::OrderItemToMsg(&change, order);
    dome::BuildReplace(change, *order, values.qty, increaseOnly);
    checker.ApplyOrderTypeText(&change, values.price, values.type, values.limit, m_quote.get());
    hub.SendOrder(&change, m_frame, m_quote.get(), true);
    if (!guard.IsAlive()) return;
  }
}

int CDomeView::FocusedOrderRow() const {
  const CCellID focus = m_grid.GetFocusCell();
  const bool mine = focus.row >= 1 && focus.row <= m_model.GetRowCount() &&
                    KindOfColumn(focus.col) == dome_kind::kMine;
  // Gives a row only when the focus is in the column of own orders and an order stands there; the
  // menu items are enabled by the same test.
  return mine && !m_model.OrdersAtRow(focus.row).empty() ? focus.row : -1;
}

void CDomeView::OnChangeRowOrders() {
  const int row = FocusedOrderRow();
  if (row < 0 || !HasGlobal()) return;
  CDomeChangeDlg dialog(this);
  if (!FillChange(row, dialog)) return;
  CWndGuard guard(this);
  const auto answer = StationWindows().DoModal(&dialog, true);
  if (!guard.IsAlive() || answer != IDOK) return;
  // A quantity of 0 means the trader gave none, so there is nothing to increase.
  const bool increaseOnly = dialog.values.qty > 0 && dialog.IsQtyIncreaseOnly();
  ChangeOrdersAtRow(row, dialog.values, increaseOnly);
}

void CDomeView::OnCancelRowOrders() {
  if (const int row = FocusedOrderRow(); row >= 0) CancelOrdersAtRow(row);
}

void CDomeView::OnUpdateRowOrders(CCmdUI* cmd) { cmd->Enable(FocusedOrderRow() >= 0); }

// --- The order bar -------------------------------------------------------------------------------

CString CDomeView::GetFieldText(UINT id) const {
  // A control that does not exist gives an empty text, which the callers treat like an empty
  // field.
  CString text;
  if (const CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

void CDomeView::SetFieldText(UINT id, const CString& text) {
  if (CWnd* field = GetDlgItem(id)) field->SetWindowText(text);
}

void CDomeView::FillAccountCombo() {
  if (!m_accountBox.GetSafeHwnd() || !HasGlobal()) return;
  // Emptying the box clears its edit line too, so what stood there is kept and written back, even
  // if it is not in the new list.
  const CString kept = GetFieldText(kAccountId);
  m_accountBox.ResetContent();
  for (const auto& [name, acct] : StationCache().GetAccounts()) {
    if (!name.IsEmpty() && acct) m_accountBox.AddString(name);
  }
  m_accountBox.SetWindowText(kept);
}

void CDomeView::FillDestCombo() {
  // The list is not touched while the frame says that the order bar must not be reset.
  if (!m_destBox.GetSafeHwnd() || !HasGlobal() || (m_frame && !m_frame->IsOrderBarReset())) {
    return;
  }
  m_destBox.ResetContent();
  for (const auto& info : StationDestInfo()) {
    // Leaves in the list the enabled destinations for instrument F, apart from the * entry and
    // those of type A.
    if (!info || info->Instrument != 'F' || info->Dest == "*" || info->Type == 'A' ||
        !info->Enabled) {
      continue;
    }
    m_destBox.AddString(info->Dest);
  }
  // Selects the default route, or the first in the list when the default is not among them.
  if (const CString fallback = GetDefaultDest();
      m_destBox.SelectString(-1, fallback) < 0 && m_destBox.GetCount() > 0) {
    m_destBox.SetCurSel(0);
  }
}

void CDomeView::FillTifCombo() {
  if (!m_tifBox.GetSafeHwnd() || !HasGlobal()) return;
  const CString kept = GetFieldText(kTifId);
  m_tifBox.ResetContent();
  if (StationSession().GetStationType() == 'L') {
    m_tifBox.AddString("DAY");
  } else {
    for (const char* tif : {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}) {
      // The order of the box is fixed by the list above; the station's own list only decides which
      // of them appear.
      if (StationSettings().TifList.Find(tif)) m_tifBox.AddString(tif);
    }
  }
  // The former choice is selected again if it is still offered; otherwise the box is left without
  // a selection.
  if (kept.IsEmpty() || m_tifBox.SelectString(-1, kept) < 0) m_tifBox.SetCurSel(-1);
}

// Clears the price, type and limit and, with applyDefaults, fills in the defaults. The route is
// chosen first, because the account, the time in force and the currency are looked up by it.
void CDomeView::ResetOrderBar(bool applyDefaults) {
  if (!HasGlobal() || (m_frame && !m_frame->IsOrderBarReset())) return;
  SetFieldText(kPriceId, "");
  m_typeBox.SetCurSel(-1);
  SetFieldText(kLimitId, "0");
  if (!applyDefaults) {
    // The same symbol again: the trader's account, route and time in force stay.
    SetFieldText(kQuantityId, "");
    RefreshPosition(false, true);
    return;
  }
  ShowOrderQty();
  if (const CString fallback = GetDefaultDest();
      m_destBox.SelectString(-1, fallback) < 0 && m_destBox.GetCount() > 0) {
    m_destBox.SetCurSel(0);
  }
  const CString dest = GetFieldText(kDestId);
  // The account of the position the ladder was opened to close, else the route's.
  const CString account = m_frame && !m_frame->GetOpenerAccount().IsEmpty()
                              ? m_frame->GetOpenerAccount()
                              : DefaultAccountFor(dest);
  // An account missing from the list is written into the edit line as text, so the order still
  // carries it.
  if (m_accountBox.SelectString(-1, account) < 0) m_accountBox.SetWindowText(account);
  CString tif = dest.IsEmpty() ? CString() : StationDests().GetDestInfoTif(dest, 'F');
  if (tif.IsEmpty()) tif = "DAY";
  if (m_tifBox.SelectString(-1, tif) < 0) m_tifBox.SelectString(-1, "DAY");
  // Called by hand, since a selection made by the program sends no CBN_SELCHANGE.
  SelectDestCurrency();
  // The account may be another one now, so the position bar is read anew, and the quantity with it
  // if the preference says so.
  RefreshPosition(false, true);
}

int CDomeView::GetPosition() const {
  if (!m_frame || !HasGlobal() || m_frame->GetSymbol().IsEmpty()) return 0;
  return StationCache().Positions().GetPosition(m_frame->GetSymbol(), GetFieldText(kAccountId), 'F',
                                                false);
}

// Sorts a hot key into one of three ways: window keys act at once, order keys for the contract
// shown fill the bar at once, and order keys for another contract load it first and wait for its
// depth.
void CDomeView::OnHotKey(WORD id) {
  if (!m_frame || !HasGlobal()) return;
  // The number is kept and not the row, as the row is looked up again when the waiting preset is
  // applied.
  m_hotKeyId = id;
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  if (row && row->Category == CHotKeyRow::kCategoryWindow) {
    DoSpecialHotKey(*row);
    return;
  }
  if (!row || !row->IsOrderKey()) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  if (symbol != CHotKeyTable::MarkerCurrent() && symbol != m_frame->GetSymbol()) {
    // Set before the symbol is changed, because RunDeferredWork looks at it when the depth of the
    // new contract comes in.
    m_hotKeyPending = true;
    m_frame->SetSymbol(symbol, false, true);
    // A symbol the ladder does not take brings no depth: nothing is left waiting for one.
    if (!symbol.IsEmpty() && m_frame->GetSymbol() != symbol) {
      m_hotKeyPending = false;
      return;
    }
    // The new contract's quantities and prices are known once its depth is in.
    if (!symbol.IsEmpty()) return;
  }
  ApplyHotKeyToOrderBar();
}

void CDomeView::DoSpecialHotKey(const CHotKeyRow& row) {
  using namespace hotkeys;
  if (!m_frame || !HasGlobal()) return;
  // Cancels for the whole contract have their own table and are taken out before the switch.
  if (FindSymbolCancel(row.Action)) {
    CancelContractOrders(row.Action);
    return;
  }
  const CString& symbol = m_frame->GetSymbol();
  switch (row.Action) {
    case kActionCancelOrder:
      // The oldest order, or the newest when the trader cancels last in first out.
      if (!symbol.IsEmpty()) {
        StationCache().CancelNewestOrder(symbol, 'F', m_frame,
                                         StationSettings().LevelTwo.CxlSeqLifo);
      }
      break;
    case kActionSendSymbolToLinks:
      if (m_frame->GetLinkGroup() > 0 && !symbol.IsEmpty()) {
        StationHub().BroadcastLinkSymbol(symbol, "", m_frame->GetLinkGroup(), nullptr, m_frame,
                                         false, 0, 0);
      }
      break;
    case kActionNextLinkedWindow:
      if (m_frame->GetLinkGroup() > 0) {
        StationHub().ActivateNextLinked(m_frame->GetLinkGroup(), nullptr, m_frame);
      }
      break;
    case kActionQuantityUp:
    case kActionQuantityDown:
      StepQuantity(row.Action == kActionQuantityUp ? 1 : -1);
      break;
    case kActionPriceStepUp:
    case kActionPriceStepDown:
      // One tick of the contract.
      m_priceEdit.IncrementPrice(row.Action == kActionPriceStepUp ? 1 : -1, true, false, false);
      break;
    case kActionDestinationForward:
    case kActionDestinationBack: {
      const int count = m_destBox.GetCount();
      if (count <= 0) break;
      const int at = m_destBox.GetCurSel();
      // Both directions wrap around. With three routes, forward from 2 gives 0 and back from 0
      // gives 2; without a selection the index is -1, so forward starts at the first and back at
      // the last.
      const int next = row.Action == kActionDestinationForward ? (at + 1) % count
                                                               : (at <= 0 ? count - 1 : at - 1);
      m_destBox.SetCurSel(next);
      break;
    }
    default:
      // The actions every window shares (window switching, the main window's commands).
      StationWindows().DoWindowHotKey(row, m_frame);
      break;
  }
}

void CDomeView::CancelContractOrders(int action) {
  const hotkeys::SSymbolCancel* cancel = hotkeys::FindSymbolCancel(action);
  if (!cancel || !m_frame || !HasGlobal() || m_frame->GetSymbol().IsEmpty()) return;
  // The question may outlive the window: the symbol is copied first.
  const CString symbol = m_frame->GetSymbol();
  if (!hotkeys::ConfirmSymbolCancel(StationSettings(), *cancel, symbol, this)) return;
  // Works from the copied symbol and the station's cache, not from the view's members, as the
  // window may have closed during the question.
  hotkeys::RunSymbolCancel(StationCache(), *cancel, symbol, 'F');
}

void CDomeView::OnCancelAll() { CancelContractOrders(hotkeys::kActionCancelAll); }
void CDomeView::OnCancelBuys() { CancelContractOrders(hotkeys::kActionCancelBuys); }
void CDomeView::OnCancelSells() { CancelContractOrders(hotkeys::kActionCancelSells); }

void CDomeView::OnUpdateContractCancel(CCmdUI* cmd) {
  cmd->Enable(m_frame && !m_frame->GetSymbol().IsEmpty());
}

void CDomeView::ApplyHotKeyToOrderBar() {
  // Cleared first, so that a second depth reply does not fill the bar again over what the trader
  // has typed since.
  m_hotKeyPending = false;
  if (!HasGlobal()) return;
  const CHotKeyRow* row = StationHotKeys().FindRow(m_hotKeyId);
  if (!row) return;
  using hotkeys::RowSource;
  // Each field: the row's text, the bar's default (marker 2600) or as it is (marker 6101).
  const auto select = [](CComboBox& box, const CString& text) {
    // A text the box does not offer clears the selection instead of leaving the former one, which
    // the trader could take for the preset's.
    if (text.IsEmpty() || box.SelectString(-1, text) < 0) box.SetCurSel(-1);
  };
  // The destination comes before the rest because the defaults for the time in force, the account
  // and the currency depend on it.
  if (const RowSource from = hotkeys::SourceOf(row->Destination); from != RowSource::Current) {
    select(m_destBox,
           from == RowSource::Default ? GetDefaultDest() : CString(row->Destination).Trim());
  }
  const CString dest = GetFieldText(kDestId).Trim();
  if (const RowSource from = hotkeys::SourceOf(row->TimeInForce); from != RowSource::Current) {
    select(m_tifBox, from == RowSource::Default ? StationDests().GetDestInfoTif(dest, 'F').Trim()
                                                : CString(row->TimeInForce).Trim());
  }
  if (const RowSource from = hotkeys::SourceOf(row->Account); from != RowSource::Current) {
    const CString account =
        from == RowSource::Default ? DefaultAccountFor(dest) : CString(row->Account).Trim();
    if (m_accountBox.SelectString(-1, account) < 0) m_accountBox.SetWindowText(account);
    RefreshPosition(false, false);
  }
  // Without the station's currency right every row takes the route's currency.
  constexpr std::uint32_t kCurrencyRight = 0x8000;
  const CString currency = (StationConfig().Features2 & kCurrencyRight) != 0
                               ? row->Currency
                               : CHotKeyTable::MarkerDefault();
  if (const RowSource from = hotkeys::SourceOf(currency); from != RowSource::Current) {
    select(m_currencyBox, from == RowSource::Default
                              ? StationDests().GetSymbolCurrency(dest, 'F', m_quote.get())
                              : CString(currency).Trim());
  }
  // Read after the account was set, since the position is that of the contract in this account.
  const int position = GetPosition();
  // Closing actions face the side that reduces the position.
  const int action = row->Action;
  // A position of -3 makes these actions a buy and one of 3 a sell. With no position side stays 0:
  // no button gets the focus, and a default price is taken for a buy.
  const bool closing = action == 7 || action == 8 || action == 64;
  char side = 0;
  if (action == 1 || (closing && position < 0)) side = 'B';
  if (action == 2 || (closing && position > 0)) side = 'S';
  if (CWnd* button = side ? GetDlgItem(side == 'B' ? kBuyId : kSellId) : nullptr) {
    button->SetFocus();
  }
  if (row->Quantity != CHotKeyRow::kQtyCurrent) {
    std::optional<int> qty;
    if (action == 63) {
      qty = QuarterQuantity(position, StationSettings().Misc.RoundUp);
    } else {
      hotkeys::SHotKeyQuantitySources from =
          hotkeys::PositionQuantities(StationFormatting(), StationSettings(), position);
      // Given as a function, so the ladder's own quantity is worked out only if the action asks
      // for it.
      from.defaultQuantity = [this] { return GetOrderQty(); };
      qty = hotkeys::HotKeyQuantity(action, row->Quantity, from);
    }
    // Without a result the field keeps its quantity.
    if (qty) {
      CString text;
      text.Format("%d", *qty);
      SetFieldText(kQuantityId, text);
    }
  }
  m_typeBox.SetCurSel(-1);
  const RowSource priceFrom = hotkeys::SourceOf(row->PriceBase);
  if (priceFrom != RowSource::Current) SetFieldText(kPriceId, PresetPrice(*row, side));
  // The row's order kind: stop, stop on quote, stop limit, stop limit on quote, trailing stop.
  static constexpr UINT kKindTexts[] = {dome::kTextStop, 2824, dome::kTextStopLimit,
                                        dome::kTextStopLimitOnQuote, 2714};
  // Kinds 1 to 5 are the entries of the table above; another number leaves the type box cleared.
  if (row->OrderType >= 1 && row->OrderType <= static_cast<int>(std::size(kKindTexts))) {
    select(m_typeBox, LoadResText(kKindTexts[row->OrderType - 1]));
  }
  // The selection was made by the program and sends no notice of its own, so the fields that
  // depend on the type are brought into line here. It has to happen before the limit is written
  // below.
  UpdateOrderTypeFields();
  // Kinds 3 to 5 use a second price, and it goes into the limit field.
  if (row->OrderType >= 3 && row->OrderType <= 5 &&
      hotkeys::SourceOf(row->SecondPriceBase) != RowSource::Current) {
    SetFieldText(kLimitId, PriceAsNumber(PriceAndIncToStr(CString(row->SecondPriceBase).Trim(),
                                                          row->SecondPriceOffset)));
  }
}

CString CDomeView::PriceAsNumber(const CString& price) const {
  if (!HasGlobal()) return price;
  // The trader may want the number a price word stands for now.
  if (StationSettings().VurGeneral.PriceAsNum && !price.IsEmpty() &&
      !CFormatting::IsNumericPriceText(price)) {
    const double value = StationFormatting().ParsePriceText(price, m_quote.get(), nullptr);
    // A word that yields no price above 0, for example because the quote lacks it, is kept as the
    // word.
    if (value > 0) return DoubleToString(value, false);
  }
  return price;
}

CString CDomeView::PresetPrice(const CHotKeyRow& row, char side) const {
  CString price;
  if (hotkeys::SourceOf(row.PriceBase) == hotkeys::RowSource::Default) {
    // Without a default price for the side the text stays empty, and PriceAsNumber passes an empty
    // text through.
    if (const auto defaults = DefaultPriceOf(side ? side : 'B')) {
      price = PriceAndIncToStr(defaults->keyword, defaults->offset);
    }
  } else {
    price = PriceAndIncToStr(CString(row.PriceBase).Trim(), row.PriceOffset);
  }
  return PriceAsNumber(price);
}

int CDomeView::GetOrderQty() const {
  // Depth lists have no quantity choices: the default, else what closes the position.
  if (m_listMode) return m_settings.defQty > 0 ? m_settings.defQty : std::abs(GetPosition());
  const int picked = m_qtyChoices.picked;
  // A value of -1, or one outside the list, means that none of the choices is picked; the default
  // quantity counts then.
  if (picked < 0 || picked >= static_cast<int>(m_qtyChoices.quantities.size())) {
    return m_settings.defQty;
  }
  return m_qtyChoices.quantities[static_cast<std::size_t>(picked)];
}

void CDomeView::TakeDefaultQuantity(int qty) {
  m_settings.defQty = qty;
  if (!m_listMode) {
    // Takes the mark off the choices: while one is picked, GetOrderQty would go on answering with
    // it instead of the new default.
    m_qtyChoices.picked = -1;
    LabelQtyChoices();
  }
  ShowOrderQty();
}

void CDomeView::LabelQtyChoices() {
  // Writes the quantities on the buttons and sets the marks from picked, so the one picked before
  // loses its mark here and needs no step of its own.
  for (std::size_t i = 0; i < std::size(kQtyChoiceIds); ++i) {
    CString label;
    label.Format("%d", m_qtyChoices.quantities[i]);
    SetFieldText(kQtyChoiceIds[i], label);
    CheckDlgButton(static_cast<int>(kQtyChoiceIds[i]),
                   static_cast<int>(i) == m_qtyChoices.picked ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CDomeView::OnQtyChoice(UINT id) {
  for (std::size_t i = 0; i < std::size(kQtyChoiceIds); ++i) {
    if (kQtyChoiceIds[i] == id) m_qtyChoices.picked = static_cast<int>(i);
  }
  // The order matters for the trader's view only in that both follow picked, which has to be set
  // first.
  LabelQtyChoices();
  ShowOrderQty();
}

bool CDomeView::CancelMouseAction() {
  // CancelPress stands last in the condition, so a press is undone only for traders who use the
  // cursor preference.
  if (!HasGlobal() || !StationSettings().Foe.CursorClick || !m_grid.CancelPress()) return false;
  // The mouse has not moved, so no cursor message is due; the cursor is set here with no pressed
  // cell.
  ApplyLadderCursor(CCellID());
  return true;
}

// Looks at the keys before the controls do. The order is a ranking: Esc, then the station's hot
// keys, then Enter in the symbol field, then letters typed into a number field. TRUE means the key
// is used up.
BOOL CDomeView::PreTranslateMessage(MSG* msg) {
  // Esc ends link mode first, else a press under way on the ladder.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
      (EndLinkModeByEscape(msg) || CancelMouseAction())) {
    return TRUE;
  }
  // The form's own key handling would take the station's hot keys first.
  if (m_frame && m_frame->TranslateHotKey(msg)) return TRUE;
  // Enter in the symbol field loads the typed symbol and tells the link group; after a letter
  // typed into the quantity or price it goes back there, and leaving the field loads it.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_frame &&
      (msg->lParam & (1 << 30)) == 0 && ::GetFocus() == m_symbolEdit.GetSafeHwnd()) {
    // Bit 30 of lParam, tested above, is set for a key that is held down, so a repeating Enter
    // loads the symbol once.
    const HWND back = m_frame->GetTypedLetterField();
    if (back && IsWindow(back)) {
      CWnd* field = CWnd::FromHandle(back);
      // Selects the whole text, so that the next digit typed replaces the old number.
      field->SendMessage(EM_SETSEL, 0, -1);
      // Takes the focus out of the symbol field, and OnSymbolKillFocus then loads the symbol;
      // calling SetSymbol here as well would do it twice.
      field->SetFocus();
    } else {
      m_frame->SetSymbol(CString(), false, true);
    }
    return TRUE;
  }
  // A letter typed into the quantity or price starts a symbol: the trader stays on the keys.
  if (msg && msg->message == WM_CHAR && m_frame && HasGlobal() && StationSettings().Misc.AlphaSym &&
      msg->wParam < 0x80 && std::isalpha(static_cast<int>(msg->wParam)) != 0 &&
      (msg->hwnd == m_quantityEdit.GetSafeHwnd() || msg->hwnd == m_priceEdit.GetSafeHwnd())) {
    // Remembers which field the letter came from, so that Enter can bring the trader back to it.
    m_frame->SetTypedLetterField(msg->hwnd);
    m_symbolEdit.SetFocus();
    const char letter[2] = {static_cast<char>(std::toupper(static_cast<int>(msg->wParam))), 0};
    m_symbolEdit.SetWindowText(letter);
    // A position beyond the end puts the caret after the letter, and the next one typed is added
    // to it instead of replacing it.
    m_symbolEdit.SetSel(99, 99);
    // The key ends here, so the letter does not also arrive in the quantity or price.
    return TRUE;
  }
  return CFormView::PreTranslateMessage(msg);
}
