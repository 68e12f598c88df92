/*
 * Runs an options order window: it takes an underlying or an option, follows that option's quotes
 * and book, and shows them in ladders, an exchange grid, quote panels and a greek bar. The frame
 * holds the subscriptions and two symbols: the book symbol asked for and the contract shown, which
 * differ while a switch is under way. Replies are checked against those symbols, reduced into
 * m_book, and then bound to the grid rows. A typed option travels from its book reply to its
 * underlying, then to the option series, and ends at its own level 1 quote. Settings, colours and
 * layout are applied around that flow.
 */
#include "manager/trading/optoe/OptionsOeView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "guilib/CodeTables.h"
#include "guilib/GridCell.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/optoe/OoeTheme.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/wrappers/Static.h"

// The maker column's cell: an own working order shows as a tag (red while it works, yellow once
// a cancel is pending) with its destination, in place of the maker's name. The view tells the
// cell through its data: 0 a quote row, else the order's tag kind.
class COoeMakerCell : public CGridCell {
  // MarkMakerCells hands this class to the grid as a RUNTIME_CLASS, so the grid must be able to
  // create the cell by itself; without the dynamic creation macros that would fail.
  DECLARE_DYNCREATE(COoeMakerCell)

 public:
  static constexpr LPARAM kWorkingTag = 1;
  static constexpr LPARAM kPendingCancelTag = 2;

  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) override;
};

IMPLEMENT_DYNCREATE(COoeMakerCell, CGridCell)

// The books fill most of the window, so during link mode they show the link cursor too: the
// window asks to be linked wherever the pointer is.
class COoeLinkGrid : public CGridCtrl {
 protected:
  // Only the client area offers the link cursor, and the hit test is checked first so that scroll
  // bars and borders keep their normal pointer. Returning TRUE ends the handling of the message;
  // otherwise the grid picks the cursor, for example the one for resizing columns.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    auto* frame = dynamic_cast<CBaseFrame*>(GetParentFrame());
    if (hitTest == HTCLIENT && frame && frame->ShowLinkCursor()) return TRUE;
    return CGridCtrl::OnSetCursor(wnd, hitTest, message);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COoeLinkGrid, CGridCtrl)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTextOoeLevelName = 8304;
// The greek bar's labels, kinds 1 to 9.
constexpr UINT kTextOoeGreekLabels[COptionsOeView::kGreekKinds] = {8320, 8321, 8322, 8323, 8324,
                                                                   8325, 8326, 8327, 8328};

// Greeks and the theoretical value take three decimals, while the implied volatility, shown as a
// percentage, takes two.
constexpr int kOoeGreekDecimals = 3;
constexpr int kOoeVolDecimals = 2;
// A tiny negative left over from floating point arithmetic counts as zero: -1e-12 is shown without
// brackets, while -0.5 is shown as a loss.
constexpr double kOoeLossEdge = -1e-10;
// The stop price's spin step without an options step of the trader's.
constexpr double kOoePriceStep = 0.01;
// The soft theme the ladders colour their price levels with.
constexpr COLORREF kOoeSoftLevels[optoe::kLevelColours] = {0x60ffff, 0x60ff60, 0xffff80,
                                                           0x6060ff, 0xff8080, 0xff60ff};
// OnCtlColor recognises these backgrounds by their value and answers each with its own brush.
// Another field background needs both a brush and a branch there, or the control is painted on the
// default brush.
constexpr COLORREF kOoeUpBack = RGB(0, 255, 0);
constexpr COLORREF kOoeDownBack = RGB(255, 0, 0);
constexpr COLORREF kOoeYellowBack = RGB(255, 255, 0);
// The side box on a buy.
constexpr COLORREF kOoeBuyBack = RGB(0, 0, 255);
// The tick pictures by tick code: up, down, unchanged.
constexpr UINT kOoeTickBitmaps[3] = {8329, 8330, 8331};
// TickBitmap finds a picture at code - 1 in an array loaded in this order, so the codes have to
// stay 1, 2 and 3.
static_assert(optoe::kTickUp == 1 && optoe::kTickDown == 2 && optoe::kTickNone == 3);

// Quotes may give a tick as a letter or as a sign. Anything that is neither up nor down falls
// through to the neutral colours in WritePanel.
bool IsUpTick(char tick) { return tick == 'U' || tick == '+'; }
bool IsDownTick(char tick) { return tick == 'D' || tick == '-'; }

// Reads the chosen list entry before the window text, because during a selection notification the
// edit part can still hold the previous text. With nothing selected, the typed or shown text is
// used.
CString ComboText(const CComboBox& combo) {
  CString text;
  const int selected = combo.GetCurSel();
  if (selected >= 0) {
    combo.GetLBText(selected, text);
  } else {
    combo.GetWindowText(text);
  }
  return text;
}

}  // namespace

namespace optoe {

// Losses are written in brackets instead of with a minus sign, so the amount is formatted from its
// absolute value: -135 becomes the text of 135 inside brackets.
CString PositionDeltaText(double value) {
  const CString amount = FormatCurrency(std::fabs(value), false, true);
  return value < kOoeLossEdge ? "(" + amount + ")" : amount;
}

int TwoToneSplit(int top, int bottom) { return top + (bottom - top) / 2 + 1; }

// Works in two passes: the first counts the used slots and looks for the position delta, the
// second hands out places. For slots {1, 8, 2} and a right edge of 353, w is 350 / 3.5 = 100. The
// fields start at 3, 104 and 255 and are 100, 150 and 98 wide.
std::vector<SGreekPlace> GreekPlaces(const std::vector<int>& slots, int right) {
  constexpr int kPositionDeltaKind = 8;
  constexpr int kLeft = 3;
  int n = 0;
  bool wide = false;
  for (const int kind : slots) {
    if (kind <= 0) continue;
    ++n;
    wide = wide || kind == kPositionDeltaKind;
  }
  std::vector<SGreekPlace> places;
  // Leaving here also protects the division by n below.
  if (n == 0) return places;
  // The position delta takes half a field more than the others.
  const int w = wide ? static_cast<int>((right - kLeft) / (n + 0.5)) : (right - kLeft) / n;
  int shift = 0;
  int placed = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int kind = slots[i];
    if (kind <= 0) continue;
    // A kind without a field was counted in n, so it must be counted as placed too. Its share of
    // the width stays as a gap, and the test for the last field still comes out right.
    if (kind > COptionsOeView::kGreekKinds) {
      ++placed;
      continue;
    }
    // The place follows the slot's index with one pixel between fields. The shift moves whatever
    // comes after a position delta by the extra half field that one takes.
    const int x = kLeft + static_cast<int>(i) * (w + 1) + shift;
    int width = kind == kPositionDeltaKind ? w * 3 / 2 : w;
    // The last field runs up to the right edge, which takes up both the rounding of w and the
    // one-pixel gaps.
    if (++placed == n) width = right - x;
    places.push_back({kind, x, width});
    if (kind == kPositionDeltaKind) shift = w / 2;
  }
  return places;
}

CString PanelSizeText(int size, bool hundreds) { return ConvertSize(size, hundreds, false); }

}  // namespace optoe

// The row's state arrives as cell data, written by ShowRow. A cell without a tag, or one that
// cannot be painted here, is left to the ordinary grid cell, so quote rows keep the colours set
// for them.
BOOL COoeMakerCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  const LPARAM tag = GetData();
  if (tag == 0 || !dc || rect.Width() <= 0) {
    return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  }
  // The fill reaches one pixel further right and down than the cell's rectangle, while the text
  // below keeps to the rectangle as given.
  CRect fill = rect;
  ++fill.right;
  ++fill.bottom;
  const bool working = tag == kWorkingTag;
  const COLORREF top = working ? RGB(255, 90, 90) : RGB(236, 236, 0);
  const COLORREF middle = working ? RGB(255, 0, 0) : RGB(192, 192, 0);
  const COLORREF base = working ? RGB(255, 0, 0) : RGB(192, 192, 0);
  // The upper half shades from the top colour to the middle one, the rest is the fill colour.
  const int split = optoe::TwoToneSplit(fill.top, fill.bottom);
  // The divisor is kept at 1 or more whatever the height. With 11 lines, the green of a working
  // tag falls from 90 on the first line to 90 - 900 / 11 = 9 on the last, and the plain fill then
  // continues with 0.
  const int steps = std::max(1, split - fill.top);
  for (int y = fill.top; y < split; ++y) {
    const int t = y - fill.top;
    auto mix = [&](int a, int b) { return a + (b - a) * t / steps; };
    dc->FillSolidRect(
        CRect(fill.left, y, fill.right, y + 1),
        RGB(mix(GetRValue(top), GetRValue(middle)), mix(GetGValue(top), GetGValue(middle)),
            mix(GetBValue(top), GetBValue(middle))));
  }
  dc->FillSolidRect(CRect(fill.left, split, fill.right, fill.bottom), base);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(working ? RGB(255, 255, 255) : RGB(0, 0, 0));
  CRect text = rect;
  dc->DrawText(GetText(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  return TRUE;
}

IMPLEMENT_DYNCREATE(COptionsOeView, CFormView)

BEGIN_MESSAGE_MAP(COptionsOeView, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CTLCOLOR()
ON_CBN_KILLFOCUS(COptionsOeView::kSymbolId, OnSymbolKillFocus)
ON_CBN_SELENDOK(COptionsOeView::kSymbolId, OnSymbolChosen)
ON_CBN_SELENDOK(COptionsOeView::kExpiryId, OnExpirySelEndOk)
ON_CBN_SELENDOK(COptionsOeView::kStrikeId, OnSeriesSelEndOk)
ON_CBN_SELENDOK(COptionsOeView::kCallPutId, OnSeriesSelEndOk)
ON_CBN_KILLFOCUS(COptionsOeView::kExpiryId, OnExpiryLeft)
ON_CBN_KILLFOCUS(COptionsOeView::kStrikeId, OnSeriesLeft)
ON_CBN_KILLFOCUS(COptionsOeView::kCallPutId, OnSeriesLeft)
ON_CBN_SELCHANGE(COptionsOeView::kSideId, OnSideChosen)
ON_COMMAND_RANGE(32803, 32803, OnToggleBarCommand)
ON_COMMAND_RANGE(33146, 33146, OnToggleBarCommand)
ON_COMMAND_RANGE(59149, 59149, OnToggleBarCommand)
ON_COMMAND_RANGE(32789, 32789, OnToggleBarCommand)
ON_COMMAND_RANGE(33158, 33158, OnToggleBarCommand)
ON_COMMAND_RANGE(33220, 33220, OnToggleBarCommand)
ON_COMMAND_RANGE(33263, 33263, OnToggleBarCommand)
ON_COMMAND_RANGE(40102, 40102, OnToggleBarCommand)
ON_UPDATE_COMMAND_UI(32803, OnUpdateBar)
ON_UPDATE_COMMAND_UI(33146, OnUpdateBar)
ON_UPDATE_COMMAND_UI(59149, OnUpdateBar)
ON_UPDATE_COMMAND_UI(32789, OnUpdateBar)
ON_UPDATE_COMMAND_UI(33158, OnUpdateBar)
ON_UPDATE_COMMAND_UI(33220, OnUpdateBar)
ON_UPDATE_COMMAND_UI(33263, OnUpdateBar)
ON_UPDATE_COMMAND_UI(40102, OnUpdateBar)
ON_UPDATE_COMMAND_UI(33170, OnUpdateBar)
ON_BN_CLICKED(COptionsOeView::kBuyId, OnBuy)
ON_BN_CLICKED(COptionsOeView::kSellId, OnSell)
ON_BN_CLICKED(COptionsOeView::kCmdSendChosenSide, OnSendChosenSide)
ON_BN_CLICKED(COptionsOeView::kClearId, OnClear)
ON_BN_CLICKED(COptionsOeView::kHistoryButtonId, OnHistoryButton)
ON_CBN_SELCHANGE(COptionsOeView::kAccountId, OnAccountChosen)
ON_CBN_SELCHANGE(COptionsOeView::kDestId, OnDestChosen)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
ON_CBN_SELCHANGE(COptionsOeView::kDeskOrdersId, OnDeskOrderChosen)
ON_NOTIFY(UDN_DELTAPOS, COptionsOeView::kQuantitySpinId, OnQuantitySpin)
ON_NOTIFY(UDN_DELTAPOS, COptionsOeView::kStopPriceSpinId, OnStopPriceSpin)
ON_COMMAND_RANGE(COptionsOeView::kCmdCancelAll, COptionsOeView::kCmdCancelAll, OnCancelCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdCancelBuys, COptionsOeView::kCmdCancelSells, OnCancelCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdCancelTopBoth, COptionsOeView::kCmdCancelTopBoth,
                 OnCancelCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdCancelTopBuy, COptionsOeView::kCmdCancelTopSell,
                 OnCancelCommand)
ON_NOTIFY(NM_CLICK, COptionsOeView::kBidGridId, OnBidGridClick)
ON_NOTIFY(NM_CLICK, COptionsOeView::kAskGridId, OnAskGridClick)
ON_NOTIFY(NM_CLICK, COptionsOeView::kExchGridId, OnExchGridClick)
ON_NOTIFY(NM_DBLCLK, COptionsOeView::kBidGridId, OnBidGridDoubleClick)
ON_NOTIFY(NM_DBLCLK, COptionsOeView::kAskGridId, OnAskGridDoubleClick)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_MESSAGE(WM_VSCROLL, OnGridScroll)
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_COMMAND_RANGE(COptionsOeView::kCmdFitColumns, COptionsOeView::kCmdFitColumns, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdHeaders, COptionsOeView::kCmdHeaders, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdScrollBar, COptionsOeView::kCmdScrollBar, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdToolTips, COptionsOeView::kCmdToolTips, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdSaveDefaults, COptionsOeView::kCmdSaveDefaults, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdAddSpecEcn, COptionsOeView::kCmdRemoveSpecEcn, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdSettings, COptionsOeView::kCmdSettings, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdGreekBar, COptionsOeView::kCmdGreekBar, OnViewCommand)
ON_COMMAND_RANGE(COptionsOeView::kCmdHkButtonEditor, COptionsOeView::kCmdHkButtonEditor,
                 OnViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdHkButtonEditor, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdFitColumns, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdHeaders, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdScrollBar, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdToolTips, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdAddSpecEcn, OnUpdateViewCommand)
ON_UPDATE_COMMAND_UI(COptionsOeView::kCmdRemoveSpecEcn, OnUpdateViewCommand)
END_MESSAGE_MAP()

COptionsOeView::COptionsOeView() : CFormView(kTemplate) {
  // Gives the ladders usable level colours until LoadSettings reads the trader's theme and
  // ApplyTheme replaces them.
  std::copy(std::begin(kOoeSoftLevels), std::end(kOoeSoftLevels), std::begin(m_levelBack));
  m_upBrush.CreateSolidBrush(kOoeUpBack);
  m_downBrush.CreateSolidBrush(kOoeDownBack);
  m_yellowBrush.CreateSolidBrush(kOoeYellowBack);
  m_buyBrush.CreateSolidBrush(kOoeBuyBack);
  // Sets the decimals and the price scale to valid values before any price is scaled; LoadSettings
  // sets them again from the saved text.
  SetDecimalText("");
}

COptionsOeView::~COptionsOeView() = default;

// Ties the member controls to the windows of the dialog template. Until the first exchange has
// run, these members have no window, which is why helpers such as GetControlText test the handle
// first.
void COptionsOeView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolId, m_symbolCombo);
  DDX_Control(dx, kExpiryId, m_expiryCombo);
  DDX_Control(dx, kStrikeId, m_strikeCombo);
  DDX_Control(dx, kCallPutId, m_callPutCombo);
  DDX_Control(dx, kBuyId, m_buyButton);
  DDX_Control(dx, kQuantityId, m_quantityEdit);
  DDX_Control(dx, kStopPriceId, m_stopPriceEdit);
  DDX_Control(dx, kDeskOrdersId, m_deskCombo);
  DDX_Control(dx, kSellId, m_sellButton);
  DDX_Control(dx, kSideId, m_sideCombo);
  DDX_Control(dx, kHistoryButtonId, m_historyButton);
  DDX_Control(dx, kHistoryListId, m_historyList);
  // The ids and the buttons are paired by index, so both arrays must keep the same order and
  // length.
  for (std::size_t i = 0; i < kHkButtonIds.size(); ++i) {
    DDX_Control(dx, static_cast<int>(kHkButtonIds[i]), m_hkButtons[i]);
  }
  const std::pair<UINT, CComboBox*> combos[] = {
      {kPriceId, &m_priceCombo},      {kOpenCloseId, &m_openCloseCombo},
      {kTifId, &m_tifCombo},          {kAccountId, &m_accountCombo},
      {kDestId, &m_destCombo},        {kDisplayId, &m_displayCombo},
      {kTypeId, &m_typeCombo},        {kSwipeListId, &m_swipeListCombo},
      {kCurrencyId, &m_currencyCombo}};
  for (const auto& [id, combo] : combos) DDX_Control(dx, static_cast<int>(id), *combo);
}

int COptionsOeView::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 here, or for a grid that cannot be created below, makes the creation of the whole
  // view fail. Later code may therefore take one existing grid as a sign that the others exist.
  if (CFormView::OnCreate(cs) == -1) return -1;
  const CRect start(0, 0, 100, 100);
  const std::pair<std::unique_ptr<CGridCtrl>*, UINT> grids[] = {
      {&m_bidGrid, kBidGridId}, {&m_askGrid, kAskGridId}, {&m_exchGrid, kExchGridId}};
  for (const auto& [grid, id] : grids) {
    *grid = std::make_unique<COoeLinkGrid>();
    // The grids are not in the dialog template and are created without WS_VISIBLE at a dummy size.
    // They stay hidden until the layout places and shows them.
    if (!(*grid)->Create(start, this, id, WS_CHILD | WS_BORDER)) return -1;
    SetUpGrid(**grid);
  }
  for (const int which : {kBidRows, kAskRows, kExchRows}) SetupColumns(which);
  return 0;
}

void COptionsOeView::SetUpGrid(CGridCtrl& grid) {
  grid.SetEditable(FALSE);
  grid.SetListMode(TRUE);
  grid.EnableSelection(FALSE);
  grid.SetRowResize(FALSE);
  grid.SetGridLines(GVL_NONE);
  grid.SetGridBkColor(GetSysColor(COLOR_WINDOW));
  grid.SetShowScrollBars(FALSE);
  // A heading dragged elsewhere asks the view to move its column (OnColumnDropped).
  grid.SetColumnDrag(TRUE);
  // The station settings are consulted only when the global session exists; without it the title
  // tips are on.
  grid.EnableTitleTips(!HasGlobal() || StationSettings().LevelTwo.TextTips);
}

// Gives the data rows of the maker column the cell type that can draw order tags. A negative
// column means the maker column is not shown; row 0 is the heading and keeps its own type.
void COptionsOeView::MarkMakerCells(CGridCtrl& grid, int column) {
  if (column < 0) return;
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    grid.SetCellType(row, column, RUNTIME_CLASS(COoeMakerCell));
  }
}

// The order matters: the frame is found first because LoadSettings returns at once without it, and
// the lists are filled before the settings are applied. The panel texts and the layouts come last,
// when the greek slots and the bars are known.
void COptionsOeView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The cast leaves null under any other kind of frame; most methods test m_frame and then do
  // nothing.
  m_frame = dynamic_cast<COptionsOeFrame*>(GetParentFrame());
  m_callPutCombo.ResetContent();
  // Call must be entry 0 and put entry 1: OnQuoteReply selects them by these indexes, and
  // SelectSeries compares the shown text with the same call resource.
  m_callPutCombo.AddString(LoadResText(kTextCall));
  m_callPutCombo.AddString(LoadResText(kTextPut));
  m_callPutCombo.SetCurSel(0);
  m_sideCombo.ResetContent();
  m_sideCombo.AddString(LoadResText(kTextBuy));
  m_sideCombo.AddString(LoadResText(kTextSell));
  m_symbolCombo.LimitText(30);
  // The arrow meets the option box beside it.
  CRect arrow;
  m_historyButton.GetWindowRect(&arrow);
  ScreenToClient(&arrow);
  m_historyButton.MoveWindow(arrow.left, arrow.top, arrow.Width() - 1, arrow.Height());
  for (int i = 0; i < 3; ++i) m_tickBitmaps[i].LoadBitmap(kOoeTickBitmaps[i]);
  CollectBands();
  // The button rectangles are recorded in client coordinates before PlaceSideButtons runs, so they
  // hold the positions from the template.
  m_buyButton.GetWindowRect(&m_buyButtonRect);
  ScreenToClient(&m_buyButtonRect);
  m_sellButton.GetWindowRect(&m_sellButtonRect);
  ScreenToClient(&m_sellButtonRect);
  PlaceSideButtons();
  // Desk orders and symbols are dropped on the form.
  m_dropTarget.Register(this);
  FillTicketLists();
  SetSide("");
  ClearOrderFields(false);
  LoadSettings();
  ClearPanelTexts();
  LayoutGreekBar();
  LayoutPanes();
}

BOOL COptionsOeView::PreTranslateMessage(MSG* msg) {
  // A second right press soon after the first is a press all the same.
  const bool rightPress =
      msg && (msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONDBLCLK);
  // A right press inside a grid is offered first and is used up when the grid takes it. Next come
  // the window's own keys, and only what neither wants goes on to the dialog handling, which would
  // otherwise swallow keys such as Tab or Enter.
  if (rightPress && PressRightInGrid(*msg)) return TRUE;
  if (msg && TranslateKey(*msg)) return TRUE;
  return CFormView::PreTranslateMessage(msg);
}

CString COptionsOeView::GetControlText(UINT id) const {
  if (id == kSymbolId || id == kExpiryId || id == kStrikeId || id == kCallPutId) {
    const CComboBox& combo = id == kSymbolId   ? m_symbolCombo
                             : id == kExpiryId ? m_expiryCombo
                             : id == kStrikeId ? m_strikeCombo
                                               : m_callPutCombo;
    if (!combo.GetSafeHwnd()) return {};
    // The symbol box accepts free typing, so its window text counts even when an older list entry
    // is still selected. The three series boxes are read through their selection instead, which is
    // already current while a choice is being reported.
    if (id == kSymbolId) {
      CString text;
      combo.GetWindowText(text);
      return text;
    }
    return ComboText(combo);
  }
  CString text;
  if (const CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

void COptionsOeView::SetControlText(UINT id, const CString& text) {
  CWnd* control = GetDlgItem(id);
  if (!control) return;
  // Writes only a changed text, which spares the control a repaint and a change notification for
  // each quote that brings the same value.
  CString shown;
  control->GetWindowText(shown);
  if (shown != text) control->SetWindowText(text);
}

// --- Prices --------------------------------------------------------------------------------------

void COptionsOeView::SetDecimalText(const CString& text) {
  // The text is kept as entered for SaveSettings, while the number is worked out from it. An empty
  // text counts as 0, and so does one without a leading number, since atoi gives 0; the result is
  // then clamped with the general precision.
  m_decimalText = text;
  const int precision = HasGlobal() ? StationSettings().General.Precision : 2;
  m_decimals = optoe::ClampDecimals(text.IsEmpty() ? 0 : atoi(text.GetString()), precision);
  // Book rows hold prices as whole units of this scale, so the scale and m_decimals must be
  // changed together.
  m_priceScale = optoe::PriceScaleOf(m_decimals);
}

int COptionsOeView::ScaleQuoteBid(double price) const {
  // Rounding follows the trader's level 2 setting and is off without a session. Bid and ask have
  // separate scaling functions, so a price must go through the one for its own side.
  const bool round = HasGlobal() && StationSettings().LevelTwo.RoundBidAskPrice;
  return optoe::ScaleBid(price, round, m_priceScale);
}

int COptionsOeView::ScaleQuoteAsk(double price) const {
  const bool round = HasGlobal() && StationSettings().LevelTwo.RoundBidAskPrice;
  return optoe::ScaleAsk(price, round, m_priceScale);
}

CString COptionsOeView::PriceText(int units) const {
  return optoe::BookPriceText(units, m_decimals, HasGlobal() ? &StationFormatting() : nullptr);
}

// --- Underlying and series -----------------------------------------------------------------------

void COptionsOeView::LoadUnderlying(const CString& symbolArg, bool force, bool broadcast) {
  // Cancels come first, then the clearing, then the new subscription, so that nothing of the old
  // option stays on screen or subscribed under the new symbol.
  if (!m_frame) return;
  CString symbol = symbolArg.IsEmpty() ? GetControlText(kSymbolId) : symbolArg;
  symbol.Trim();
  symbol.MakeUpper();
  // Entering the same symbol again is ignored unless forced. An empty symbol passes this test on
  // purpose: the steps below then clear the window and subscribe to nothing.
  if (!force && symbol == m_frame->GetUnderlying() && !symbol.IsEmpty()) return;
  // Everything of the old underlying ends: its quotes, the option's and the option's book.
  const CString pending = m_frame->GetBookSymbol();
  const CString shown = m_frame->GetContract();
  m_frame->SubscribeUnderlying(m_frame->GetUnderlying(), false);
  m_frame->SubscribeContract(shown, false);
  m_frame->SubscribeOptionBook(shown, false);
  // While a switch is under way, the book symbol is the option asked for and the contract is still
  // the old one, so both need a cancel. When they are equal the two calls above have done it
  // already.
  if (pending != shown) {
    m_frame->SubscribeContract(pending, false);
    m_frame->SubscribeOptionBook(pending, false);
  }
  m_frame->SetSwitchPending(false);
  m_frame->ArmDefaults();
  m_series.Clear();
  ResetSeriesCombos();
  ClearPanelTexts();
  m_frame->ResetStatus();
  // The book is emptied before the grids are refreshed, so that the refresh writes blank rows over
  // the old ones.
  ClearBook();
  RefreshLadders();
  RefreshExchGrid();
  SetControlText(kOptionSymbolId, "");
  ClearOrderFields(true);
  if (!symbol.IsEmpty()) {
    m_symbolCombo.SetWindowText(symbol);
    m_frame->SubscribeUnderlying(symbol, true);
  }
  m_frame->UpdateTitle();
  // The windows linked to this one follow the trader's underlying.
  if (broadcast && !symbol.IsEmpty() && m_frame->GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(symbol, "", m_frame->GetLinkGroup(), nullptr, m_frame, false,
                                     0.0, 0);
  }
}

void COptionsOeView::EnterUnderlying(const CString& textArg) {
  if (!m_frame) return;
  CString text = textArg.IsEmpty() ? GetControlText(kSymbolId) : textArg;
  text.Trim();
  text.MakeUpper();
  // An emptied box clears the panels even when no underlying was loaded. If one was, the texts
  // differ and LoadUnderlying ends its subscriptions too.
  if (text.IsEmpty()) ClearPanelTexts();
  if (text != m_frame->GetUnderlying()) LoadUnderlying(text, false, true);
}

// Starts a switch from an option symbol alone. Neither its underlying nor its expiry and strike
// are known yet, so only the book is requested here; OnQuoteReply and OnBookReply find the rest
// from the replies.
void COptionsOeView::SelectOptionSymbol(const CString& symbolArg) {
  if (!m_frame) return;
  CString symbol = symbolArg.IsEmpty() ? GetControlText(kOptionSymbolId) : symbolArg;
  symbol.Trim();
  symbol.MakeUpper();
  // The typed option brings its own underlying: everything shown now ends.
  const CString pending = m_frame->GetBookSymbol();
  const CString shown = m_frame->GetContract();
  m_frame->SubscribeUnderlying(m_frame->GetUnderlying(), false);
  m_frame->SubscribeContract(shown, false);
  m_frame->SubscribeOptionBook(shown, false);
  if (pending != shown) {
    m_frame->SubscribeContract(pending, false);
    m_frame->SubscribeOptionBook(pending, false);
  }
  m_series.Clear();
  ResetSeriesCombos();
  ClearPanelTexts();
  m_symbolCombo.SetCurSel(-1);
  ClearBook();
  if (HasGlobal() && StationSettings().Ooe.SymAcctChg == 0) ClearOrderFields(true);
  RefreshLadders();
  RefreshExchGrid();
  // An empty symbol still ends what was shown, but starts nothing new.
  if (symbol.IsEmpty()) return;
  // The flag is raised before the request, so that the first reply for the book is taken as that
  // of a typed option and brings its underlying along.
  m_frame->SetSwitchPending(true);
  m_frame->SubscribeOptionBook(symbol, true);
}

void COptionsOeView::ResetSeriesCombos() {
  m_expiryCombo.ResetContent();
  m_strikeCombo.ResetContent();
}

void COptionsOeView::FillExpiryCombo() {
  // The shown text is saved before the list is emptied. If the expiry is no longer offered, the
  // search gives -1 and SetCurSel(-1) leaves the box without a choice.
  const CString remembered = ComboText(m_expiryCombo);
  m_expiryCombo.ResetContent();
  for (const CString& text : m_series.ExpiryTexts()) m_expiryCombo.AddString(text);
  if (!remembered.IsEmpty()) m_expiryCombo.SetCurSel(m_expiryCombo.FindStringExact(-1, remembered));
}

// Rebuilds the strikes for the chosen expiry and tells whether the strike shown before is among
// them. OnExpiryChosen uses the answer to decide between switching the option and clearing the
// window.
bool COptionsOeView::FillSeriesCombos() {
  const CString expiry = ComboText(m_expiryCombo);
  if (expiry.IsEmpty()) return false;
  CString wanted = ComboText(m_strikeCombo);
  CString strike;
  CString root;
  optoe::SplitStrikeText(wanted, strike, root);
  // A strike entry can carry an option root. When that root is just the underlying, the bare
  // strike is searched for instead, so the same strike is found again after the list is rebuilt.
  if (m_frame && !root.IsEmpty() && root == m_frame->GetUnderlying()) wanted = strike;
  m_strikeCombo.ResetContent();
  for (const CString& text : m_series.StrikeTexts(expiry)) m_strikeCombo.AddString(text);
  const int found = wanted.IsEmpty() ? -1 : m_strikeCombo.FindStringExact(-1, wanted);
  m_strikeCombo.SetCurSel(found);
  return found >= 0;
}

void COptionsOeView::OnExpiryChosen() {
  if (!m_frame) return;
  // With the strike still offered, the new expiry leads straight to an option and SelectSeries
  // does the switch, its own cancels included.
  if (FillSeriesCombos()) {
    SelectSeries();
    return;
  }
  // The shown strike is not offered for this expiry: the option and its book go until a
  // strike is chosen. Its level 1 goes too, so that no subscription outlives what it shows.
  const CString shown = m_frame->GetContract();
  m_frame->SubscribeContract(shown, false);
  m_frame->SubscribeOptionBook(shown, false);
  ClearBook();
  RefreshLadders();
  RefreshExchGrid();
  SetControlText(kOptionSymbolId, "");
  m_frame->UpdateTitle();
}

void COptionsOeView::SelectSeries() {
  if (!m_frame) return;
  const CString expiry = GetControlText(kExpiryId);
  const CString strike = GetControlText(kStrikeId);
  const CString callPut = GetControlText(kCallPutId);
  CString symbol = GetControlText(kSymbolId);
  symbol.Trim();
  symbol.MakeUpper();
  // Expiry, strike, side and symbol must be present before an option can be looked up; until then
  // a partial choice changes nothing.
  if (expiry.IsEmpty() || strike.IsEmpty() || callPut.IsEmpty() || symbol.IsEmpty()) return;
  // The same series is chosen again whenever focus leaves a box. Without this test each such move
  // would cancel the book and request it anew; the contract must be set too, or a cleared window
  // could not load its option again.
  if (expiry == m_frame->GetContractExpiry() && strike == m_frame->GetContractStrike() &&
      callPut == m_frame->GetContractCallPut() && symbol == m_frame->GetUnderlying() &&
      !m_frame->GetContract().IsEmpty()) {
    return;
  }
  CString root = symbol;
  CString shareClass;
  if (HasGlobal()) StationSymbols().SplitShareClass(symbol, root, shareClass);
  // The side is recognised by comparing with the loaded call text; any other text counts as a put.
  const bool call = callPut == LoadResText(kTextCall);
  const auto matches = m_series.Match(expiry, strike, call, root, symbol);
  // One expiry and strike can match several entries. Each is subscribed in turn and given up again
  // by the next pass, so the last match is the one that stays.
  for (const optoe::SSeriesEntry* match : matches) {
    if (HasGlobal() && StationSettings().Ooe.SymAcctChg == 0) ClearOrderFields(true);
    // What was shown or asked for last, an earlier match of this walk included, is given up
    // before the next option is taken, so that each subscription has its cancel.
    const CString pending = m_frame->GetBookSymbol();
    const CString shown = m_frame->GetContract();
    m_frame->SubscribeContract(shown, false);
    m_frame->SubscribeOptionBook(shown, false);
    if (pending != shown) {
      m_frame->SubscribeContract(pending, false);
      m_frame->SubscribeOptionBook(pending, false);
    }
    ClearBook();
    m_frame->SubscribeContract(match->sym, true);
    m_frame->SubscribeOptionBook(match->sym, true);
  }
}

// Turns the option asked for into the contract shown, once its book or its series has arrived. The
// contract is set first, because loading the orders and updating the position that follow depend
// on it.
void COptionsOeView::CompleteOptionSwitch() {
  if (!m_frame) return;
  const CString contract = m_frame->GetBookSymbol();
  CString expiry = m_frame->GetContractExpiry();
  CString strike = m_frame->GetContractStrike();
  CString callPut = m_frame->GetContractCallPut();
  const CString nowExpiry = GetControlText(kExpiryId);
  const CString nowStrike = GetControlText(kStrikeId);
  const CString nowCallPut = GetControlText(kCallPutId);
  // In a pending switch the selectors were just set from the matching series entry, so their texts
  // are taken as they stand. Otherwise each one counts only if it still reads as it did at the
  // request.
  if (m_frame->IsSwitchPending()) {
    expiry = nowExpiry;
    strike = nowStrike;
    callPut = nowCallPut;
  } else {
    // A selector changed after the request keeps the shown text it had.
    if (nowExpiry == m_frame->GetReqExpiry()) expiry = nowExpiry;
    if (nowStrike == m_frame->GetReqStrike()) strike = nowStrike;
    if (nowCallPut == m_frame->GetReqCallPut()) callPut = nowCallPut;
  }
  m_frame->SetContract(contract, expiry, strike, callPut);
  SetControlText(kOptionSymbolId, contract);
  HiliteSeriesControls();
  // The history keeps each option once, the latest on top.
  if (!contract.IsEmpty() && m_historyList.GetSafeHwnd()) {
    const std::vector<CString> entries = HistoryEntries();
    // The position in the vector equals the index in the list box, since HistoryEntries reads the
    // box from top to bottom. The old entry is deleted before the new one goes in at the top, or
    // the index would be off by one.
    const auto listed = std::find(entries.begin(), entries.end(), contract);
    if (listed != entries.end()) {
      m_historyList.DeleteString(static_cast<UINT>(listed - entries.begin()));
    }
    m_historyList.InsertString(0, contract);
  }
  LoadOrdersIntoBook();
  m_frame->UpdatePosition(m_frame->GetAccount(), true, false);
  // What had to wait for the contract, filling from a desk order and a hot key, is done last, when
  // the orders and the position belong to the new option.
  if (m_deskFillPending) FillFromDeskOrder();
  CompletePendingHotKey();
}

std::vector<CString> COptionsOeView::HistoryEntries() const {
  std::vector<CString> entries;
  for (int i = 0; m_historyList.GetSafeHwnd() && i < m_historyList.GetCount(); ++i) {
    CString text;
    m_historyList.GetText(i, text);
    entries.push_back(text);
  }
  return entries;
}

void COptionsOeView::StampHistoryClosed() { m_historyClosedTick = GetTickCount(); }

void COptionsOeView::OnHistoryButton() {
  constexpr DWORD kReopenGuardMs = 251;
  if (!m_frame) return;
  // The click that closes the list by taking its focus can also reach the button, and would open
  // it again at once. The unsigned difference stays right when the tick count wraps: closed at
  // 0xFFFFFFF0 and clicked at 0x10 gives 32 ms.
  if (m_historyClosedTick && GetTickCount() - *m_historyClosedTick < kReopenGuardMs) return;
  COoeHistoryDlg::Open(*m_frame);
}

void COptionsOeView::RestoreSavedSymbols() {
  // The defaults section, marked by -0 in its name, keeps no symbols, so there is nothing to
  // restore from it.
  if (!m_frame || !HasGlobal() || m_frame->GetSection().Find("-0") >= 0) return;
  const CSettingsSection section(m_frame->SettingsFile(), m_frame->GetSection());
  const CString contract = section.Text("ContractSymbol").LeftWhole(255);
  // A saved option wins over a saved underlying, because its book reply names the underlying and
  // the whole switch follows from there.
  if (!contract.IsEmpty()) {
    m_frame->SetSwitchPending(true);
    m_frame->SubscribeOptionBook(contract, true);
    return;
  }
  const CString symbol = section.Text("Symbol").LeftWhole(255);
  if (symbol.IsEmpty()) return;
  m_symbolCombo.SetWindowText(symbol);
  // The empty argument makes LoadUnderlying read the box just filled; without the broadcast flag,
  // restoring a window does not change the windows linked to it.
  LoadUnderlying("", false);
}

// --- Replies -------------------------------------------------------------------------------------

void COptionsOeView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  // Three kinds of reply arrive here. Level 1 without an underlying is a single quote, level 1
  // with one is a list of option series, and level 2 fills the book. An empty reply is dropped
  // first, since the first item is read right away.
  if (!m_frame || reply.GetQuoteItemCount() == 0) return;
  const CQuoteItem& first = *reply.GetQuoteItems().front();
  if (reply.Level == 1 && reply.Underlying.IsEmpty()) {
    // The underlying's own quote is what triggers the request for its option series. The
    // instrument test keeps an option that carries the same symbol from being taken for it.
    if (first.Sym == m_frame->GetUnderlyingRoot() && first.Instrument != 'O') {
      m_frame->RequestOptionSeries(first.Sym);
      // The symbol box lists the underlyings loaded, the latest first.
      const int listed = m_symbolCombo.FindStringExact(-1, first.Sym);
      // An existing entry is removed before the insertion, so each symbol is listed once. The
      // box's text is written again afterwards, because the list holds the quote's symbol while
      // the box shows the underlying as the frame knows it.
      if (listed >= 0) m_symbolCombo.DeleteString(static_cast<UINT>(listed));
      m_symbolCombo.InsertString(0, first.Sym);
      m_symbolCombo.SetWindowText(m_frame->GetUnderlying());
      if (HasGlobal() && StationSettings().Ooe.SymAcctChg == 0) ApplyDestDefaults("");
      UpdateUnderlyingPanel();
      UpdateGreekBar(false);
      m_frame->UpdateTitle();
    } else if (first.Sym == m_frame->GetBookSymbol()) {
      // The option's own quote ends a switch. A price the window was opened on (the bid or ask
      // the trader clicked elsewhere) is what the trader asked for: no default replaces it.
      const bool openedAtPrice = m_frame->OpenedAtPrice();
      m_frame->SetSwitchPending(false);
      if (HasGlobal() && StationSettings().Ooe.SymAcctChg == 0 && !openedAtPrice) {
        SetDefaultPrice();
      }
      UpdateOptionPanel();
      UpdateGreekBar(false);
      CompletePendingHotKey();
    }
    return;
  }
  // Each reply replaces the whole series list. Entries the cache has no quote record for are left
  // out and so cannot be chosen.
  if (reply.Level == 1) {
    // The option series of an underlying: only the one loaded counts.
    if (reply.Underlying != m_frame->GetUnderlyingRoot()) return;
    m_series.Clear();
    for (const auto& item : reply.GetQuoteItems()) {
      if (HasGlobal() && !StationCache().FindQuoteInfo(item->Sym, item->MarketLetter)) continue;
      optoe::SSeriesEntry entry;
      entry.sym = item->Sym;
      entry.underlying = reply.Underlying;
      entry.expiry = item->ExpirationDate;
      entry.strike = item->StrikePrice();
      entry.call = item->PutCall == 'C';
      entry.symRoot = HasGlobal() ? StationSymbols().GetSymbolRoot(item->Sym) : reply.Underlying;
      if (m_frame->IsSwitchPending() && entry.sym == m_frame->GetBookSymbol()) {
        // The option being switched to: its level 1, and the selectors set to it.
        if (entry.sym != m_frame->GetContract()) {
          // The old contract's level 1 is cancelled before the new one is taken, but not when both
          // are the same option.
          m_frame->SubscribeContract(m_frame->GetContract(), false);
        }
        m_frame->SubscribeContract(entry.sym, true);
        m_expiryCombo.ResetContent();
        // The box gets this one expiry and has it selected. FillExpiryCombo then remembers it as
        // the shown text and selects it again in the full list, and FillSeriesCombos does the same
        // for the strike.
        m_expiryCombo.SetCurSel(m_expiryCombo.AddString(optoe::ExpiryText(entry.expiry)));
        m_strikeCombo.ResetContent();
        m_strikeCombo.SetCurSel(m_strikeCombo.AddString(optoe::StrikeTextOf(entry)));
        m_callPutCombo.SetCurSel(entry.call ? 0 : 1);
      }
      m_series.Add(entry);
    }
    FillExpiryCombo();
    // This is where a typed option gets its contract, since only now are its expiry, strike and
    // side known. The pending flag stays up until the option's own level 1 quote arrives.
    if (m_frame->IsSwitchPending()) {
      FillSeriesCombos();
      CompleteOptionSwitch();
    }
    return;
  }
  if (reply.Level != 2 || first.Sym != m_frame->GetBookSymbol()) return;
  if (m_frame->IsSwitchPending()) {
    // A typed option: its underlying comes with its book.
    m_frame->SubscribeUnderlying(m_frame->GetUnderlying(), false);
    ResetSeriesCombos();
    ClearPanelTexts();
    m_symbolCombo.SetWindowText(reply.Underlying);
    m_frame->SubscribeUnderlying(reply.Underlying, true);
  }
  for (const auto& item : reply.GetQuoteItems()) {
    // Items from markets the user may not see are skipped one by one; the rest of the reply still
    // reaches the book.
    if (HasGlobal() && !StationSession().HasMarketPermission(item->MarketCode)) continue;
    if (m_frame->IsExchView()) {
      ApplyExchQuoteItem(*item);
    } else {
      ApplyLadderQuoteItem(*item);
    }
  }
  if (m_frame->IsExchView()) {
    RefreshExchGrid();
  } else {
    RefreshLadders();
  }
  // A pending switch is completed by the series reply instead; at this point the selectors would
  // still be empty.
  if (!m_frame->IsSwitchPending()) CompleteOptionSwitch();
  BroadcastShownOption();
}

void COptionsOeView::BroadcastShownOption() {
  const int group = m_frame ? m_frame->GetLinkGroup() : 0;
  // Nothing is sent without a link group, a session or an option. The option goes out together
  // with its underlying, so linked windows can follow either.
  if (group <= 0 || !HasGlobal() || m_frame->GetBookSymbol().IsEmpty()) return;
  StationHub().BroadcastLinkSymbol(m_frame->GetUnderlying(),
                                   StationSymbols().JoinShareClass(m_frame->GetBookSymbol(), 'O'),
                                   group, nullptr, m_frame, false, 0.0, 0);
}

void COptionsOeView::OnBookReply(const CBookRplyMsg& reply) {
  if (!m_frame || reply.Sym != m_frame->GetBookSymbol()) return;
  if (m_frame->IsSwitchPending()) {
    m_frame->SubscribeUnderlying(m_frame->GetUnderlying(), false);
    ResetSeriesCombos();
    ClearPanelTexts();
    m_symbolCombo.SetWindowText(reply.Underlying);
    m_frame->SubscribeUnderlying(reply.Underlying, true);
  }
  const int decimals = PriceDisplayToDecimals(reply.PriceDisplay);
  for (const auto& item : reply.GetBookItems()) {
    // An item with neither a size nor a price says nothing. One with just a negative price is kept
    // and gets -1 below, which marks it as having no price.
    if (item->Size < 0 && item->Price < 0) continue;
    optoe::SBookLine line;
    line.action = 'A';
    line.position = item->EntryId;
    // A line without a maker is shown under the origin of the reply, so that its row still has a
    // name.
    line.maker = item->MarketMaker.IsEmpty() ? reply.Origin : item->MarketMaker;
    line.time = item->Time;
    line.decimals = decimals;
    line.price = item->Price >= 0 ? optoe::ScaleBid(item->Price, false, m_priceScale) : -1;
    line.size = item->Size;
    // Anything not marked as a sell goes to the bid side.
    const optoe::Side side = item->Side == 'S' ? optoe::Side::Ask : optoe::Side::Bid;
    if (line.position < 0) {
      // A line without a place is sorted by price.
      line.position = -1;
      // Lines with a place go through ApplyBookLine, which works by position. -1 is set above so
      // that whatever negative value came in reads the same.
      m_book.AddLine(side, line);
    } else {
      m_book.ApplyBookLine(side, line);
    }
  }
  RefreshLadders();
  if (!m_frame->IsSwitchPending()) CompleteOptionSwitch();
  BroadcastShownOption();
}

// --- The book ------------------------------------------------------------------------------------

namespace {

// Brings both sides of a quote item into the book's form. The presence bits go along as flags,
// since the prices and sizes are copied whether or not the item carried them.
optoe::SExchQuote ReduceQuoteItem(const CQuoteItem& item, const COptionsOeView& view) {
  optoe::SExchQuote quote;
  quote.hasBid = (item.Presence[0] & CQuoteItem::kHasBid) != 0;
  quote.hasAsk = (item.Presence[0] & CQuoteItem::kHasAsk) != 0;
  quote.bidPrice = view.ScaleQuoteBid(item.BidPrice);
  quote.askPrice = view.ScaleQuoteAsk(item.AskPrice);
  quote.bidSize = item.BidSize;
  quote.askSize = item.AskSize;
  quote.volume = item.Volume;
  quote.condition = item.ConditionCode;
  quote.bidTick = item.BidTick;
  quote.askTick = item.AskTick;
  quote.bidExch = item.BidMarket;
  quote.askExch = item.AskMarket;
  // One time serves both sides: the bid's, or the ask's when the bid has none.
  quote.time = item.BidTime.Get().IsEmpty() ? item.AskTime.Get() : item.BidTime.Get();
  return quote;
}

}  // namespace

void COptionsOeView::ApplyExchQuoteItem(const CQuoteItem& item) {
  if (!m_frame) return;
  const optoe::SExchQuote quote = ReduceQuoteItem(item, *this);
  const CString bidName = m_frame->GetExchangeName(item.BidMarket);
  const CString askName = m_frame->GetExchangeName(item.AskMarket);
  // A market without a known exchange name gets no row, so either pointer may be null. Bid and ask
  // of one exchange usually share a row and then yield the same pointer.
  optoe::SBookRow* bid =
      bidName.IsEmpty() ? nullptr : m_book.ApplyExchQuote(quote, bidName, optoe::Side::Bid);
  optoe::SBookRow* ask =
      askName.IsEmpty() ? nullptr : m_book.ApplyExchQuote(quote, askName, optoe::Side::Ask);
  // When the shared row was just dropped through the bid pointer, the ask pointer leads to that
  // same row and must not be used again.
  if (m_book.DropZeroExchRow(bid) && ask == bid) return;
  m_book.DropZeroExchRow(ask);
}

void COptionsOeView::ApplyLadderQuoteItem(const CQuoteItem& item) {
  if (!m_frame) return;
  const optoe::SExchQuote quote = ReduceQuoteItem(item, *this);
  m_book.ApplyLadderSnapshot(optoe::Side::Bid, quote, m_frame->GetExchangeName(item.BidMarket));
  m_book.ApplyLadderSnapshot(optoe::Side::Ask, quote, m_frame->GetExchangeName(item.AskMarket));
}

// Empties the book only. The grids keep their old cells until a refresh, and m_bookOrders stays
// until LoadOrdersIntoBook rebuilds it.
void COptionsOeView::ClearBook() {
  // The grid rows forget the book's rows before those go back to be used again.
  for (auto& rows : m_boundRows) rows.fill(nullptr);
  m_clickedRow = nullptr;
  m_book.Clear();
}

// Gives null for an unknown order. The pointer stays good only while the order is in m_bookOrders,
// so it should not be kept past the next order update or reload.
const COrderUpdateItem* COptionsOeView::FindBookOrder(int recordId) const {
  const auto found = m_bookOrders.find(recordId);
  return found == m_bookOrders.end() ? nullptr : found->second.get();
}

namespace {

optoe::SBookOrder BookOrderOf(const COrderUpdateItem& order, int leaves,
                              const COptionsOeFrame& frame) {
  optoe::SBookOrder shown;
  shown.recordId = order.RecordId;
  // The buy flag decides the ladder side; RemoveOrder is given the same flag later to find the row
  // again.
  shown.buy = IsBuyOrder(order.Side);
  shown.limitPrice = order.LmtPrice;
  shown.stopPrice = order.StpPrice;
  shown.leaves = leaves;
  shown.dest = order.Dest;
  shown.time = order.OrderTime;
  (void)frame;
  return shown;
}

// Orders to a desk stay off the book unless the desk's orders are to show.
bool ShowsInBook(const COrderUpdateItem& order) {
  if (!HasGlobal()) return true;
  if (StationSettings().Desk.L2ShowOrders) return true;
  return StationDests().GetDestRealDest(order.Dest, 'O') != "DESK";
}

}  // namespace

// Rebuilds the trader's own rows from the cache for the contract shown, so the contract must be
// set before this is called. The old rows go first, or an order would appear twice.
void COptionsOeView::LoadOrdersIntoBook() {
  if (!m_frame || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  m_book.RemoveAllOrders();
  m_bookOrders.clear();
  if (!StationSettings().Ooe.IncludeOrders) return;
  const COrderStore* store = cache.GetOrderStore('O');
  if (!store) return;
  for (const COrderUpdateItem* order : store->GetOpenOrders()) {
    // Legs of complex orders are left out along with orders for other symbols and hidden desk
    // orders.
    if (!order || order->Sym != m_frame->GetContract() || CSymbolTests::IsComplexOrderLeg(order) ||
        !ShowsInBook(*order)) {
      continue;
    }
    // The book row holds a reduced copy of the order. The held order itself is kept beside it
    // because ShowRow needs its status and destination.
    m_bookOrders[order->RecordId] = cache.HoldOrder(order);
    m_book.AddOrder(BookOrderOf(*order, order->LvsQty, *m_frame));
  }
  RefreshLadders();
}

void COptionsOeView::ApplyOrderUpdateToBook(const COrderUpdateItem& order, char action,
                                            int leaves) {
  if (!m_frame || !HasGlobal() || !StationSettings().Ooe.IncludeOrders) return;
  if (order.Sym != m_frame->GetContract() || !ShowsInBook(order)) return;
  // An order counts as live while something is left of it and it was not deleted: an update with 0
  // leaves takes it off the book just as a delete does.
  const bool live = action != 'D' && leaves > 0;
  const optoe::SBookOrder shown = BookOrderOf(order, leaves, *m_frame);
  // A known order is updated or removed, an unknown live one is added, and an unknown dead one is
  // ignored. The book and m_bookOrders change together here, or a row would find no order behind
  // it. The grids are not refreshed by this method.
  if (m_bookOrders.count(order.RecordId) != 0) {
    if (live) {
      m_book.UpdateOrder(shown);
      m_bookOrders[order.RecordId] = StationCache().HoldOrder(&order);
    } else {
      m_book.RemoveOrder(order.RecordId, shown.buy);
      m_bookOrders.erase(order.RecordId);
    }
    return;
  }
  if (!live) return;
  m_bookOrders[order.RecordId] = StationCache().HoldOrder(&order);
  m_book.AddOrder(shown);
}

// Writes one book row into one grid row; a null row blanks the cells and resets the colours, which
// is how rows past the end of the book are wiped.
void COptionsOeView::ShowRow(CGridCtrl& grid, int gridRow, const optoe::SBookRow* row, bool exch) {
  const int which = &grid == m_bidGrid.get()   ? kBidRows
                    : &grid == m_askGrid.get() ? kAskRows
                                               : kExchRows;
  LPARAM tag = 0;
  // The cells' texts by column kind: the ladders' (optoe::LadderColumn) or the exchange grid's
  // (ExchColumn).
  const optoe::BookColumns& table = exch ? optoe::ExchBookColumns() : optoe::LadderBookColumns();
  optoe::SBookCells cells{HasGlobal() ? &StationSettings() : nullptr,
                          HasGlobal() ? &StationFormatting() : nullptr,
                          m_decimals,
                          m_showSeconds,
                          false,
                          CString()};
  COLORREF back = m_gridBack;
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  if (row) {
    // Later choices override earlier ones: first the level colours, then those of a highlighted
    // special ECN, then the trader's order colours. The exchange grid has no levels and uses the
    // first pair throughout.
    back = exch ? m_levelBack[0] : m_levelBack[row->level];
    text = m_levelText[exch ? 0 : row->level];
    if (m_settings.hiliteSpecEcn && IsSpecEcn(row->name)) {
      back = m_settings.specEcnBk;
      text = m_settings.specEcnText;
    }
    if (row->isOrder) {
      // An order row whose order is no longer held keeps tag 0 and is drawn like a quote row.
      const COrderUpdateItem* order = FindBookOrder(row->orderNo);
      if (order) {
        tag = order->Status == OrderStatusNs::PendingCancel ? COoeMakerCell::kPendingCancelTag
                                                            : COoeMakerCell::kWorkingTag;
        cells.ownOrder = true;
        cells.orderDest = order->Dest;
      }
      if (HasGlobal() && StationSettings().Ooe.HiliteOrders && order) {
        back = StationSettings().Ooe.OrderBack;
        text = StationSettings().Ooe.OrderText;
      }
    }
  }
  const int columns = grid.GetColumnCount();
  for (int c = 0; c < columns; ++c) {
    const int kind = ColumnKind(which, c);
    // Columns can be moved and hidden, so the kind is looked up for each position; a negative kind
    // leaves the cell blank.
    grid.SetItemText(gridRow, c, row && kind >= 0 ? table.Text(*row, kind, cells) : CString());
    grid.SetItemBkColour(gridRow, c, back);
    grid.SetItemFgColour(gridRow, c, text);
  }
  const int maker = ColumnIndex(which, optoe::kColMaker);
  if (maker >= 0) grid.SetItemData(gridRow, maker, tag);
  // Remembers which book row stands behind the grid row, for later use by its number. Grid rows
  // count from 1 because row 0 is the heading, so slot 0 stays unused. ClearBook must reset these
  // pointers before the rows are reused.
  if (gridRow >= 1 && gridRow <= kGridRows) {
    m_boundRows[static_cast<std::size_t>(which)][static_cast<std::size_t>(gridRow)] = row;
  }
}

void COptionsOeView::BindLadder(CGridCtrl& grid, optoe::Side side) {
  const bool alphabetical = HasGlobal() && StationSettings().Ooe.SortAlphabetical;
  const bool aggregate = m_frame && m_frame->IsBrazil() && m_aggregateLevels;
  // Aggregated levels are built afresh at each binding, so they reflect the book as it is now;
  // elsewhere the single rows are shown directly.
  if (aggregate) m_book.BuildLevels(side, LoadResText(kTextOoeLevelName));
  const optoe::COoeBook::RowList& rows = aggregate ? m_book.Levels(side) : m_book.Rows(side);
  // The colouring must come before the loop, because ShowRow picks its colours by the level stored
  // in the row.
  optoe::COoeBook::ColourLevels(rows, side, alphabetical);
  for (int r = 0; r < kGridRows; ++r) {
    const auto at = static_cast<std::size_t>(r);
    // With 3 book rows, grid rows 1 to 3 are filled and the others are passed null and blanked.
    // Book rows beyond kGridRows are not shown.
    ShowRow(grid, r + 1, at < rows.size() ? rows[at] : nullptr, false);
  }
  grid.Invalidate(FALSE);
}

void COptionsOeView::RefreshLadders() {
  // A refresh can be asked for before the grids have windows. Testing the bid grid covers the ask
  // grid too, as OnCreate fails unless both were created.
  if (!m_bidGrid || !m_bidGrid->GetSafeHwnd()) return;
  BindLadder(*m_bidGrid, optoe::Side::Bid);
  BindLadder(*m_askGrid, optoe::Side::Ask);
  AutoSizeColumns(false);
}

void COptionsOeView::RefreshExchGrid() {
  if (!m_exchGrid || !m_exchGrid->GetSafeHwnd()) return;
  const optoe::COoeBook::RowList& rows = m_book.ExchRows();
  for (int r = 0; r < kGridRows; ++r) {
    const auto at = static_cast<std::size_t>(r);
    ShowRow(*m_exchGrid, r + 1, at < rows.size() ? rows[at] : nullptr, true);
  }
  m_exchGrid->Invalidate(FALSE);
}

// --- Layout --------------------------------------------------------------------------------------

void COptionsOeView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  LayoutPanes();
}

// --- Panels --------------------------------------------------------------------------------------

const CQuoteInfo* COptionsOeView::UnderlyingRecord() const {
  if (!m_frame || !HasGlobal() || m_frame->GetUnderlying().IsEmpty()) return nullptr;
  return StationCache().FindQuoteInfo(m_frame->GetUnderlying());
}

const CQuoteInfo* COptionsOeView::OptionRecord() const {
  if (!m_frame || !HasGlobal()) return nullptr;
  // The contract shown comes first; the book symbol serves while no contract has been set yet.
  const CString& sym =
      m_frame->GetContract().IsEmpty() ? m_frame->GetBookSymbol() : m_frame->GetContract();
  if (sym.IsEmpty()) return nullptr;
  return StationCache().FindQuoteInfo(sym, 'O');
}

void COptionsOeView::SetFieldColours(UINT id, COLORREF back, COLORREF text) {
  // Colours are stored per control and applied when it asks for them in OnCtlColor. The field is
  // repainted only when the pair changes, which keeps steady quotes from flickering.
  const auto key = std::make_pair(back, text);
  auto& slot = m_fieldColours[id];
  if (slot == key) return;
  slot = key;
  if (CWnd* field = GetDlgItem(id)) field->Invalidate();
}

void COptionsOeView::WritePanel(const CQuoteInfo* record, const UINT (&ids)[kPanelFields],
                                int panel) {
  if (!record || !HasGlobal()) return;
  const CFormatting& formatting = StationFormatting();
  const CAppSettings& settings = StationSettings();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF black = RGB(0, 0, 0);
  auto tickColours = [&](UINT id, char tick) {
    if (IsUpTick(tick)) {
      SetFieldColours(id, kOoeUpBack, black);
    } else if (IsDownTick(tick)) {
      SetFieldColours(id, kOoeDownBack, RGB(255, 255, 255));
    } else {
      SetFieldColours(id, face, black);
    }
  };
  // The sign of the net change is turned into a tick character, so the change field and its
  // picture can use the same code as the quote ticks. No change gives a character that is neither
  // up nor down.
  const char changeTick = record->NetChange > 0 ? 'U' : record->NetChange < 0 ? 'D' : '?';
  // Without a last price, the whole trade part is left as it stands. The bid and the ask are
  // judged on their own below, and there a price of 0 counts as valid.
  if (record->LastPrice > 0) {
    SetControlText(ids[kLast], formatting.FormatPriceEx(record->LastPrice, m_decimals));
    // A last price without an opening price is marked yellow instead of by its tick.
    if (record->OpenPrice == 0) {
      SetFieldColours(ids[kLast], kOoeYellowBack, black);
    } else {
      tickColours(ids[kLast], record->LastTick);
    }
    SetControlText(ids[kChange], QuoteToString(record->NetChange, false, m_decimals, 0, false,
                                               settings.General.MinPrecision));
    CString percent;
    percent.Format("%.2f%%", record->NetChangePct);
    SetControlText(ids[kPercent], percent);
    tickColours(ids[kChange], changeTick);
    UpdateTickImage(panel, changeTick);
    SetControlText(ids[kHigh], formatting.FormatPriceEx(record->HighPrice, m_decimals));
    SetControlText(ids[kLow], formatting.FormatPriceEx(record->LowPrice, m_decimals));
    SetControlText(ids[kVolume], formatting.FormatQuantity(std::max(0, record->Volume)));
  }
  const bool hundreds = settings.General.SizeHundreds;
  if (record->BidPrice >= 0) {
    SetControlText(ids[kBid], formatting.FormatPriceEx(record->BidPrice, m_decimals));
    tickColours(ids[kBid], record->BidTick);
    SetControlText(ids[kBidSize], optoe::PanelSizeText(std::max(0, record->BidSize), hundreds));
    // The raw size is remembered here, while the text shows it held at 0 or above and possibly in
    // hundreds.
    m_shownSizes[panel][0] = record->BidSize;
  }
  if (record->AskPrice >= 0) {
    SetControlText(ids[kAsk], formatting.FormatPriceEx(record->AskPrice, m_decimals));
    tickColours(ids[kAsk], record->AskTick);
    SetControlText(ids[kAskSize], optoe::PanelSizeText(std::max(0, record->AskSize), hundreds));
    m_shownSizes[panel][1] = record->AskSize;
  }
}

void COptionsOeView::UpdateUnderlyingPanel() {
  WritePanel(UnderlyingRecord(), kUnderlyingPanel, 0);
}

void COptionsOeView::UpdateOptionPanel() { WritePanel(OptionRecord(), kOptionPanel, 1); }

void COptionsOeView::ClearPanelTexts() {
  for (const UINT id : kUnderlyingPanel) SetControlText(id, "");
  for (const UINT id : kOptionPanel) SetControlText(id, "");
  // The greek fields fall back to their bare labels; UpdateGreekBar later writes the label and the
  // value together.
  for (int kind = 1; kind <= kGreekKinds; ++kind) {
    SetControlText(kGreekIds[kind - 1], LoadResText(kTextOoeGreekLabels[kind - 1]));
  }
  // Forgetting the colours puts each field back to its default, and the Invalidate at the end
  // makes the controls' surface follow.
  m_fieldColours.clear();
  for (auto& sizes : m_shownSizes) sizes[0] = sizes[1] = 0;
  // A new symbol starts without a tick picture.
  for (int panel = 0; panel < 2; ++panel) {
    // Forgetting the tick along with the picture makes the next one load again, even if it is the
    // same tick as before.
    m_shownTick[panel] = 0;
    if (auto* image = static_cast<CStatic*>(GetDlgItem(kTickImageIds[panel]))) {
      image->SetBitmap(nullptr);
    }
  }
  Invalidate();
}

HBITMAP COptionsOeView::TickBitmap(int code) const {
  // Codes 1 to 3 map to indexes 0 to 2. Any other code gives null, which shows no picture.
  if (code < optoe::kTickUp || code > optoe::kTickNone) return nullptr;
  return m_tickBitmaps[code - 1];
}

void COptionsOeView::UpdateTickImage(int panel, char tick) {
  auto* image = static_cast<CStatic*>(GetDlgItem(kTickImageIds[panel]));
  if (!image) return;
  // The picture is set only when the tick changes; otherwise a repaint is enough.
  if (tick == m_shownTick[panel]) {
    image->Invalidate();
    return;
  }
  m_shownTick[panel] = tick;
  image->SetBitmap(TickBitmap(optoe::TickCode(tick)));
}

COLORREF COptionsOeView::GetGreekTextColour(int kind) const {
  // An unknown kind gives 0, which is black. A kind without stored colours gets the menu text
  // colour.
  if (kind < 1 || kind > kGreekKinds) return 0;
  const auto found = m_fieldColours.find(kGreekIds[kind - 1]);
  return found == m_fieldColours.end() ? GetSysColor(COLOR_MENUTEXT) : found->second.second;
}

// Kinds count from 1 and the id and label arrays from 0, hence the - 1 throughout. With
// positionOnly set, just the position delta is written, since the other values do not depend on
// the position.
void COptionsOeView::UpdateGreekBar(bool positionOnly) {
  const CQuoteInfo* record = OptionRecord();
  if (!record || !HasGlobal()) return;
  const CFormatting& formatting = StationFormatting();
  const CAppSettings& settings = StationSettings();
  if (record->MarketCode != 127 && !StationSession().HasMarketPermission(record->MarketCode)) {
    return;
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  auto show = [&](int kind, const CString& value) {
    SetControlText(kGreekIds[kind - 1], LoadResText(kTextOoeGreekLabels[kind - 1]) + " " + value);
  };
  if (!positionOnly) {
    const double values[] = {record->Delta(), record->Gamma(), record->Theta(),
                             record->Vega(),  record->Rho(),   record->TheoValue()};
    for (int kind = 1; kind <= static_cast<int>(std::size(values)); ++kind) {
      show(kind, formatting.FormatNumber(values[kind - 1], kOoeGreekDecimals));
    }
    // The volatility is held as a fraction and shown as a percentage: 0.2534 is written as 25.34.
    show(7, formatting.FormatNumber(record->ImpliedVol() * 100, kOoeVolDecimals));
    show(9, QuoteToString(record->NetChange, false, settings.General.Precision, 0, false,
                          settings.General.MinPrecision));
    SetFieldColours(kGreekIds[8], face,
                    record->NetChange > 0   ? RGB(0, 128, 0)
                    : record->NetChange < 0 ? RGB(255, 0, 0)
                                            : GetSysColor(COLOR_MENUTEXT));
  }
  // A long position of 10 with a multiplier of 100 and a delta of 0.5 gives 500, shown in blue. A
  // short one of 3 with a delta of 0.45 gives -135, shown in red and in brackets.
  const double delta = m_position * record->Multiplier() * record->Delta();
  show(8, optoe::PositionDeltaText(delta));
  SetFieldColours(kGreekIds[7], face,
                  delta > 0   ? RGB(0, 0, 255)
                  : delta < 0 ? RGB(255, 0, 0)
                              : GetSysColor(COLOR_MENUTEXT));
}

void COptionsOeView::SetGreekSlots(const std::vector<int>& kinds) {
  // The list always ends up with kGreekSlots entries: missing ones are 0, extra ones are cut off,
  // and a kind outside 1 to kGreekKinds becomes an empty slot.
  m_greekSlots.assign(kGreekSlots, 0);
  for (std::size_t i = 0; i < kinds.size() && i < m_greekSlots.size(); ++i) {
    m_greekSlots[i] = kinds[i] >= 1 && kinds[i] <= kGreekKinds ? kinds[i] : 0;
  }
  LayoutGreekBar();
}

void COptionsOeView::LayoutGreekBar() {
  // Hiding the fields first means that one dropped from the slots disappears, and that switching
  // the bar off needs nothing more.
  for (const UINT id : kGreekIds) {
    if (CWnd* field = GetDlgItem(id)) field->ShowWindow(SW_HIDE);
  }
  if (!m_settings.bars[optoe::kGreekBar]) return;
  // The bar ends where the option symbol box ends, so it follows that box when the box is moved or
  // resized.
  const CWnd* edge = GetDlgItem(kOptionSymbolId);
  if (!edge) return;
  CRect right;
  edge->GetWindowRect(&right);
  ScreenToClient(&right);
  const auto places = optoe::GreekPlaces(m_greekSlots, right.right);
  for (const optoe::SGreekPlace& place : places) {
    CWnd* field = GetDlgItem(kGreekIds[place.kind - 1]);
    if (!field) continue;
    CRect r;
    field->GetWindowRect(&r);
    ScreenToClient(&r);
    // Only the horizontal place and the width change; top and height stay as they were.
    field->MoveWindow(place.x, r.top, place.width, r.Height());
    field->ShowWindow(SW_SHOW);
  }
}

HBRUSH COptionsOeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // The base class goes first, so its colours remain for whatever is not matched below. The order
  // of the tests is the precedence: the side box, then the highlighted series boxes, then the
  // stored field colours.
  HBRUSH brush = CFormView::OnCtlColor(dc, wnd, ctlColor);
  if (!wnd || !dc) return brush;
  if (m_sideShown != 0 && wnd->GetSafeHwnd() == m_sideCombo.GetSafeHwnd()) {
    const bool buy = m_sideShown == 'B';
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(buy ? kOoeBuyBack : kOoeDownBack);
    return buy ? m_buyBrush : m_downBrush;
  }
  if (m_seriesHilited) {
    const HWND h = wnd->GetSafeHwnd();
    // The symbol box has an edit window of its own that asks for colours separately, so a window
    // whose parent is that box is matched as well.
    const bool series = h == m_symbolCombo.GetSafeHwnd() || h == m_expiryCombo.GetSafeHwnd() ||
                        h == m_strikeCombo.GetSafeHwnd() || h == m_callPutCombo.GetSafeHwnd() ||
                        ::GetParent(h) == m_symbolCombo.GetSafeHwnd();
    if (series) {
      dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
      return GetSysColorBrush(COLOR_HIGHLIGHT);
    }
  }
  const auto found = m_fieldColours.find(static_cast<UINT>(wnd->GetDlgCtrlID()));
  if (found == m_fieldColours.end()) return brush;
  const auto [back, text] = found->second;
  dc->SetTextColor(text);
  // The brush must match the text background, or the field would show two colours. For any other
  // stored background only the text colour is taken and the default brush stays.
  if (back == kOoeUpBack || back == kOoeDownBack || back == kOoeYellowBack) {
    dc->SetBkColor(back);
    return back == kOoeUpBack ? m_upBrush : back == kOoeDownBack ? m_downBrush : m_yellowBrush;
  }
  return brush;
}

// --- Controls ------------------------------------------------------------------------------------

void COptionsOeView::OnSymbolKillFocus() {
  // Leaving the box drops the remembered window that focus was to return to; the typed symbol is
  // then loaded.
  m_returnFocus = nullptr;
  EnterUnderlying("");
}

void COptionsOeView::OnSymbolChosen() {
  m_returnFocus = nullptr;
  const int selected = m_symbolCombo.GetCurSel();
  if (selected < 0) return;
  CString text;
  // The entry is read from the list and passed on, because the box's own text may not have changed
  // yet when this notification arrives.
  m_symbolCombo.GetLBText(selected, text);
  EnterUnderlying(text);
}

void COptionsOeView::OnExpirySelEndOk() { OnExpiryChosen(); }

void COptionsOeView::OnSeriesSelEndOk() { SelectSeries(); }

void COptionsOeView::OnExpiryLeft() {
  // An expiry left as it was changes nothing: an empty one, or the shown option's.
  const CString expiry = GetControlText(kExpiryId);
  if (!m_frame || m_frame->IsClosing() || expiry.IsEmpty() ||
      expiry == m_frame->GetContractExpiry()) {
    return;
  }
  OnExpiryChosen();
}

void COptionsOeView::OnSeriesLeft() {
  // While the frame is closing, the focus moves between controls that are being torn down; that
  // must not start new subscriptions.
  if (m_frame && !m_frame->IsClosing()) SelectSeries();
}

// --- Settings ------------------------------------------------------------------------------------

void COptionsOeView::LoadSettings() {
  if (!m_frame || !HasGlobal()) return;
  const CString file = m_frame->SettingsFile();
  const CString& section = m_frame->GetSection();
  m_settings.Read(file, section, false);
  // The defaults section describes no particular window, so the keys of the frame itself are read
  // only from other sections.
  if (section.Find("-0") < 0) ReadFrameKeys(*m_frame, file, section);
  LOGFONT font{};
  CClientDC dc(this);
  // A font is set only if one was saved; otherwise the grids keep the one they have.
  if (CSettingsSection(file, section).Font(font, &dc)) SetGridFont(font);
  for (const int which : {kBidRows, kAskRows, kExchRows}) SetupColumns(which);
  SetDecimalText(m_settings.decimalText);
  m_showSeconds = m_settings.showSeconds;
  SetGreekSlots(m_settings.greeks);
  ApplyScrollBars();
  EnableToolTips(m_settings.toolTips ? TRUE : FALSE);
  ApplyFieldSteps();
  ApplyTheme();
}

void COptionsOeView::ApplyFieldSteps() {
  if (!HasGlobal()) return;
  const VurGeneralKeys& general = StationSettings().VurGeneral;
  // Steps that are zero or negative would leave the arrows without effect or reverse them, so 1 is
  // used for the quantity and kOoePriceStep for the price.
  m_quantityEdit.SetIncAmt(general.OptQtyInc > 0 ? general.OptQtyInc : 1);
  m_quantityEdit.SetMinMax(1, std::numeric_limits<int>::max());
  m_stopPriceEdit.SetIncAmt(general.OptPriceInc > 0 ? general.OptPriceInc : kOoePriceStep);
  m_stopPriceEdit.SetIncAmtLR(general.OptPriceIncLR);
  m_stopPriceEdit.SetShiftIncAmt(general.OptPriceIncShift);
  m_stopPriceEdit.SetShiftIncAmtLR(general.OptPriceIncLRShift);
}

void COptionsOeView::OnQuantitySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Only the sign of the delta is used, so a spin that speeds up while held still moves by one
  // step for each notification.
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  const int step = HasGlobal() && StationSettings().VurGeneral.OptQtyInc > 0
                       ? StationSettings().VurGeneral.OptQtyInc
                       : 1;
  if (delta != 0) m_quantityEdit.IncrementQty(delta > 0 ? 1 : -1, step, step);
}

void COptionsOeView::OnStopPriceSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  if (delta != 0) m_stopPriceEdit.IncrementPrice(delta > 0 ? 1 : -1, true, false, false);
}

void COptionsOeView::ApplyTheme() {
  // Works out the colours from the settings and keeps them for ShowRow. Cells already filled take
  // the new level colours when ShowRow next writes them; the grid background changes at once.
  const optoe::SThemeColours colours = optoe::ThemeColours(m_settings);
  std::copy(colours.back.begin(), colours.back.end(), std::begin(m_levelBack));
  std::copy(colours.text.begin(), colours.text.end(), std::begin(m_levelText));
  m_gridBack = colours.gridBack;
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get(), m_exchGrid.get()}) {
    if (!grid || !grid->GetSafeHwnd()) continue;
    grid->SetGridBkColor(m_gridBack);
    grid->Invalidate(FALSE);
  }
}

void COptionsOeView::SaveSettings() {
  if (!m_frame || !HasGlobal()) return;
  // These values live in members of the view while the window is open, so they and the column
  // layout must be copied back before Write, or changes made since loading would be lost.
  m_settings.decimalText = m_decimalText;
  m_settings.showSeconds = m_showSeconds;
  m_settings.greeks = m_greekSlots;
  ReadAllColumns();
  const CString file = m_frame->SettingsFile();
  m_settings.Write(file, m_frame->GetSection());
  CSettingsSection section(file, m_frame->GetSection());
  // The font goes into the section separately from m_settings, and only when the view has one of
  // its own, so that a window without one keeps following the default.
  if (m_hasFont) {
    CClientDC dc(this);
    section.SetFont(m_gridLogFont, &dc);
  }
  // The defaults section keeps no symbols: a new window starts empty.
  if (m_frame->GetSection().Find("-0") >= 0) return;
  // RestoreSavedSymbols reads these two keys at the next start and prefers the contract when both
  // are present.
  section.SetText("Symbol", m_frame->GetUnderlying());
  section.SetText("ContractSymbol", m_frame->GetContract());
}

// --- What the order ticket completes -------------------------------------------------------------

void COptionsOeView::PutQuantity(int quantity) {
  CWnd* edit = GetDlgItem(kQuantityId);
  if (!edit) return;
  CString text;
  text.Format("%d", quantity);
  edit->SetWindowText(text);
  // Setting the text drops the selection. While the trader is in the field, the whole number is
  // selected again, so that the next digit typed replaces it instead of being added to it.
  if (GetFocus() == edit) {
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET);
  }
}
