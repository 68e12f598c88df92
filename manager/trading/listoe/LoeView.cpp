/*
 * Runs the list order entry window: a panel of controls above a grid with one row per symbol. The
 * rows live in m_rows; panel handlers and arrow keys change them and RefreshGrid draws them. The
 * send boxes are the exception: the trader ticks them in the grid and ReadSendChecks copies the
 * ticks back. Quotes and alerts mark rows in m_symbolIndex, and RefreshMarkedRows prices the
 * marked ones again. SendAll builds and checks an order per ticked row, replies fill m_sent, and
 * CancelAll walks that list. SaveSettings, LoadSettings and LoadFields carry the window through a
 * layout.
 */
#include "manager/trading/listoe/LoeView.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/ExeReport.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeOrderCheck.h"
#include "manager/trading/listoe/LoeSettingsDlg.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "manager/windows/CancelDialog.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/Numbers.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextLoeEachRow = 7760;
constexpr UINT kTextLoeNothingTicked = 7762;
constexpr UINT kTextLoeSendQuestion = 7763;
constexpr UINT kTextLoeSendCaption = 7764;
constexpr UINT kTextLoeNotSent = 7765;
constexpr UINT kTextLoeNotSentCaption = 7766;
constexpr UINT kTextLoeCancelQuestion = 7767;
constexpr UINT kTextLoeCancelCaption = 7768;
constexpr UINT kTextLoeCancelTitle = 7769;
constexpr UINT kTextLoeCancelMessage = 7770;
constexpr UINT kTextLoeRowTooLong = 7771;
constexpr UINT kTextLoeSendHeader = 7772;
// The buttons' tips; the boxes' tips say what their state does.
constexpr UINT kTextLoeTipReload = 7773;
constexpr UINT kTextLoeTipCancelAll = 7774;
constexpr UINT kTextLoeTipDeselect = 7775;
constexpr UINT kTextLoeTipKeepOn = 7776;
constexpr UINT kTextLoeTipKeepOff = 7777;
constexpr UINT kTextLoeTipLiveOn = 7778;
constexpr UINT kTextLoeTipLiveOff = 7779;
// The pictures of the buttons that show one instead of a word.
struct SLoeButtonIcon {
  UINT button;
  UINT icon;
};
constexpr SLoeButtonIcon kLoeButtonIcons[] = {
    {CLoeView::kCmdReload, 346}, {CLoeView::kCmdDeselect, 347},  {CLoeView::kLivePricesId, 348},
    {CLoeView::kKeepId, 349},    {CLoeView::kCmdCancelAll, 350},
};
// The side pictures the station shares; Send All shows the one of the list's side beside its word.
constexpr UINT kLoeBuyIcon = 580;
constexpr UINT kLoeSellIcon = 581;
constexpr UINT kLoeOtherSideIcon = 582;
// The order report's warning icon, as the order checker's refusals show it.
constexpr int kLoeRefusalIcon = 199;
// The order types that take a second price.
constexpr UINT kLoeSecondPriceTypes[] = {kTextStopLimit, 2713, 2714};
constexpr std::uint32_t kLoeFlaggedStopRight = 0x100;  // Features
// The labels over the two prices: a trailing stop's offset and amount, else the stop and limit.
constexpr UINT kLoePriceLabel = 1324;
constexpr UINT kLoeSecondPriceLabel = 1328;
// The right button's menu: the window menu's two menus, the window commands, close and exit.
struct SLoeWindowCommand {
  UINT text;
  UINT command;
};
constexpr SLoeWindowCommand kLoeWindowCommands[] = {
    {2607, SC_RESTORE}, {2608, SC_MOVE}, {2609, SC_SIZE}, {2610, SC_MINIMIZE}, {2611, SC_MAXIMIZE},
};
constexpr UINT kCmdLoeCloseWindow = 32905;
constexpr UINT kCmdLoeExit = 57665;
// The words the price choice offers, in the order a trader reads them.
// The price choice: the order windows' words without the pegged price, with the session's open,
// high and low; the opening-auction word for a station that sweeps, and the region's two words.
constexpr UINT kLoePriceWords[] = {2702, 2703, 2704, 2879, 3063, 2705,
                                   2706, 2707, 5042, 5045, 5048};
constexpr UINT kLoeRegionPriceWords[] = {3065, 3064};
constexpr std::uint32_t kLoeSweepRight = 0x20000;     // Features
constexpr int kLoeRegionPricesFlag = 0x8;             // RegionFlags
constexpr std::uint32_t kLoeTrailingRight = 0x10000;  // Features
constexpr int kLoeTrailTypeFlag = 0x20000;
constexpr int kLoeAutoTrailFlag = 0x40000;
constexpr int kLoePanelHeight = 152;
constexpr int kLoeQtySpinStep = 100;
constexpr double kLoeAuxPriceSpinStep = 0.01;
// Short lists still leave room below their rows for the right button's menu.
constexpr int kLoeSmallestHeight = kLoePanelHeight + 104;
constexpr COLORREF kLoeEvenRow = RGB(240, 240, 240);
constexpr COLORREF kLoeFixedPriceBack = RGB(255, 255, 128);
// The price column takes a stop limit's two prices whole; quantities need less.
constexpr int kLoeDefaultWidths[CLoeView::kColumnCount] = {70, 50, 141, 0};
constexpr int kLoeShownAgainWidth = 60;

// True for 1 to 3 and 6 to 11, the kinds that follow a quote with an offset. None (0), a fixed
// price (4) and a price word (5) have no reference to work out.
bool IsReferenceKind(int kind) { return kind >= 1 && kind <= 11 && kind != 4 && kind != 5; }

CString LoeTemplateSection() { return "Loe-0"; }

// A number as the trader typed it, with "." or "," as the decimal sign.
double LoeNumberOf(const CString& text) {
  std::string number = text.Str();
  std::replace(number.begin(), number.end(), ',', '.');
  return OrvAtof(number);
}

// Two rows (SLoeRow pointers) by the column whose id `column` is: symbols by their text,
// quantities and prices by their number, the send box ticked first.
int LoeCompareRows(LPARAM first, LPARAM second, LPARAM column) {
  const auto& a = *reinterpret_cast<const SLoeRow*>(first);
  const auto& b = *reinterpret_cast<const SLoeRow*>(second);
  const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
  switch (column) {
    case CLoeView::kSymbolColumn:
      return a.symbol.Compare(b.symbol);
    case CLoeView::kQtyColumn:
      return order(a.qty, b.qty);
    case CLoeView::kPriceColumn:
      return order(LoeNumberOf(a.priceText), LoeNumberOf(b.priceText));
    default:
      // The arguments are swapped so that ascending order puts ticked rows first: for a ticked and
      // b not, order(false, true) gives -1.
      return order(b.send, a.send);
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CLoeView, CFormView)

BEGIN_MESSAGE_MAP(CLoeView, CFormView)
ON_WM_SIZE()
ON_CBN_SELCHANGE(CLoeView::kSideId, OnSideChanged)
ON_EN_CHANGE(CLoeView::kQuantityId, OnQuantityChanged)
ON_CBN_SELCHANGE(CLoeView::kPriceId, OnPriceChanged)
ON_CBN_EDITCHANGE(CLoeView::kPriceId, OnPriceChanged)
ON_CBN_SELCHANGE(CLoeView::kOrderTypeId, OnOrderTypeChanged)
ON_EN_CHANGE(CLoeView::kAuxPriceId, OnAuxPriceChanged)
ON_NOTIFY(UDN_DELTAPOS, CLoeView::kQtySpinId, OnQuantitySpin)
ON_NOTIFY(UDN_DELTAPOS, CLoeView::kAuxPriceSpinId, OnAuxPriceSpin)
ON_CBN_SELCHANGE(CLoeView::kDestId, OnDestinationChanged)
ON_CBN_EDITCHANGE(CLoeView::kDestId, OnDestinationChanged)
ON_CBN_SELCHANGE(CLoeView::kAccountId, OnAccountChanged)
ON_CBN_EDITCHANGE(CLoeView::kAccountId, OnAccountChanged)
ON_CBN_SELCHANGE(CLoeView::kTifId, OnTifChanged)
ON_BN_CLICKED(CLoeView::kLivePricesId, OnLiveQuotes)
ON_BN_CLICKED(CLoeView::kKeepId, UpdateButtonTips)
ON_COMMAND(CLoeView::kCmdSendAll, SendAll)
ON_COMMAND(CLoeView::kCmdCancelAll, CancelAll)
ON_COMMAND(CLoeView::kCmdReload, OnReloadList)
ON_COMMAND(CLoeView::kCmdDeselect, OnDeselectAll)
ON_COMMAND(CLoeView::kCmdColumns, OnColumnSettings)
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_NOTIFY(NM_RCLICK, CLoeView::kGridId, OnGridRightClick)
ON_NOTIFY(NM_CLICK, CLoeView::kGridId, OnGridClick)
ON_NOTIFY(LVN_COLUMNCLICK, CLoeView::kGridId, OnGridHeaderClick)
END_MESSAGE_MAP()

CLoeView::CLoeView() : CFormView(kTemplate) {
  // The index into m_columns is the place on screen and ColumnId says which column stands there.
  // They match at the start and part once a header is dragged.
  for (int i = 0; i < kColumnCount; ++i) m_columns[i].Set(i, kLoeDefaultWidths[i]);
}

CLoeView::~CLoeView() = default;

void CLoeView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSideId, m_sideBox);
  DDX_Control(dx, kQuantityId, m_quantityEdit);
  DDX_Control(dx, kPriceId, m_priceBox);
  DDX_Control(dx, kOrderTypeId, m_orderTypeBox);
  DDX_Control(dx, kAuxPriceId, m_auxPriceEdit);
  DDX_Control(dx, kQtySpinId, m_quantitySpin);
  DDX_Control(dx, kAuxPriceSpinId, m_auxPriceSpin);
  DDX_Control(dx, kTifId, m_tifBox);
  DDX_Control(dx, kDestId, m_destBox);
  DDX_Control(dx, kAccountId, m_accountBox);
  DDX_Control(dx, kAddSymbolId, m_addSymbolEdit);
}

void CLoeView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The order matters here. LoadSettings returns at once without m_frame, InitControls uses the
  // grid without testing for it, and the columns LoadSettings builds need the grid too. The
  // closing OnSize gives the grid its place once everything exists.
  m_frame = dynamic_cast<CLoeFrame*>(GetParentFrame());
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  m_grid->Create(CRect(2, kLoePanelHeight, std::max(client.right - 2, 10), client.bottom - 2), this,
                 kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  InitControls();
  LoadSettings(true);
  CRect rect;
  GetClientRect(&rect);
  OnSize(0, rect.Width(), rect.Height());
}

BOOL CLoeView::PreTranslateMessage(MSG* msg) {
  // The tip window learns of the mouse from the messages relayed here. The frame then sees keys
  // before the form does, so a key it takes for the list never reaches the form's own key
  // handling.
  if (msg && m_buttonTips.GetSafeHwnd() && msg->message >= WM_MOUSEMOVE &&
      msg->message <= WM_MBUTTONUP) {
    m_buttonTips.RelayEvent(msg);
  }
  if (msg && m_frame && m_frame->TranslateListKeys(*msg)) return TRUE;
  return CFormView::PreTranslateMessage(msg);
}

void CLoeView::OnSize(UINT, int cx, int cy) {
  // Size messages may come while the window is being created, before OnInitialUpdate has made the
  // grid.
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  m_grid->MoveWindow(CRect(2, kLoePanelHeight, std::max(cx - 2, 12), std::max(cy - 2, 12)));
}

// --- Panel ---------------------------------------------------------------------------------------

void CLoeView::InitControls() {
  CGridCtrl& grid = *m_grid;
  grid.SetEditable(TRUE);
  grid.SetRowResize(FALSE);
  // A header dragged elsewhere moves its column (OnColumnDropped).
  grid.SetColumnDrag(TRUE);
  // A click on a header sorts the rows by that column (OnGridHeaderClick), again the other way.
  grid.SetHeaderSort(TRUE);
  grid.SetCompareFunction(&LoeCompareRows);
  // Nor does it select the column: a selection away from the symbols would leave the panel no
  // row to change.
  grid.SetFixedColumnSelection(FALSE);
  grid.SetFixedRowSelection(FALSE);
  grid.SetGridBkColor(GetSysColor(COLOR_WINDOW));
  CGridDefaultCell* header = grid.GetDefaultCell(TRUE, FALSE);
  header->SetBackClr(RGB(0, 0, 0));
  header->SetTextClr(RGB(255, 255, 255));
  grid.SetShowScrollBars(FALSE);
  // While this flag is set, the panel handlers that test it return at once. Without it, filling
  // the boxes and setting texts from code would count as the trader's input and be written into
  // the rows.
  m_settingPanel = true;
  m_sideBox.ResetContent();
  m_sideBox.AddString(LoadResText(kTextBuy));
  m_sideBox.AddString(LoadResText(kTextSell));
  m_sideBox.SetCurSel(0);
  m_orderTypeBox.ResetContent();
  m_orderTypeBox.AddString(LoadResText(kTextNoType));
  m_orderTypeBox.AddString(LoadResText(kTextStop));
  m_orderTypeBox.AddString(LoadResText(kTextStopLimit));
  // Without the station's globals no right is assumed, and the box offers just the plain, stop and
  // stop-limit types.
  const std::uint32_t features = HasGlobal() ? StationConfig().Features : 0;
  if ((features & kLoeFlaggedStopRight) != 0) {
    m_orderTypeBox.AddString(LoadResText(kTextSyntheticStop));
    m_orderTypeBox.AddString(LoadResText(kTextSStopLimit));
  }
  if ((features & kLoeTrailingRight) != 0) {
    m_orderTypeBox.AddString(LoadResText(kTextTrailing));
  }
  // Mid-range, so that either arrow always gives a step.
  for (CSpinButtonCtrl* spin : {&m_quantitySpin, &m_auxPriceSpin}) {
    spin->SetRange32(0, 32767);
    spin->SetPos32(16383);
  }
  // The quantity spin goes a hundred at a time, never below a hundred (the edit's own floor).
  m_quantityEdit.SetIncAmt(kLoeQtySpinStep);
  m_tifBox.ResetContent();
  for (const char* tif : {"DAY", "GTC", "IOC", "OPG"}) m_tifBox.AddString(tif);
  // This entry is the one IsAutomatic recognises: choosing it gives the affected rows their own
  // defaults instead of one shared value. The destination and account boxes hold the same entry.
  m_tifBox.InsertString(0, LoadResText(kTextLoeEachRow));
  FillDestinations();
  FillAccounts();
  FillPriceChoice();
  static_cast<CButton*>(GetDlgItem(kLivePricesId))->SetCheck(BST_CHECKED);
  m_settingPanel = false;
  for (const auto& [id, icon] : kLoeButtonIcons) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(id))) button->SetIcon(LoadResIcon(icon));
  }
  ShowSideOnSendButton();
  if (m_buttonTips.Create(this)) {
    for (const UINT id : {kCmdReload, kCmdCancelAll, kCmdDeselect, kKeepId, kLivePricesId}) {
      if (CWnd* button = GetDlgItem(id)) m_buttonTips.AddTool(button, "");
    }
    m_buttonTips.Activate(TRUE);
  }
  UpdateButtonTips();
}

CString CLoeView::ButtonTip(UINT id) const {
  CString text;
  if (CWnd* button = GetDlgItem(id); button && m_buttonTips.GetSafeHwnd()) {
    m_buttonTips.GetText(text, button);
  }
  return text;
}

void CLoeView::UpdateButtonTips() {
  if (!m_buttonTips.GetSafeHwnd()) return;
  const auto checked = [this](UINT id) {
    const auto* box = static_cast<const CButton*>(GetDlgItem(id));
    return box && box->GetCheck() == BST_CHECKED;
  };
  const std::pair<UINT, UINT> tips[] = {
      {kCmdReload, kTextLoeTipReload},
      {kCmdCancelAll, kTextLoeTipCancelAll},
      {kCmdDeselect, kTextLoeTipDeselect},
      {kKeepId, checked(kKeepId) ? kTextLoeTipKeepOn : kTextLoeTipKeepOff},
      {kLivePricesId, checked(kLivePricesId) ? kTextLoeTipLiveOn : kTextLoeTipLiveOff},
  };
  for (const auto& [id, text] : tips) {
    if (CWnd* button = GetDlgItem(id)) m_buttonTips.UpdateTipText(LoadResText(text), button);
  }
}

void CLoeView::FillDestinations() {
  if (!HasGlobal() || !m_destBox.GetSafeHwnd()) return;
  // The text in the box is taken before the list is emptied and selected again at the end, so
  // refilling the destinations does not lose the trader's choice. An empty box falls back to the
  // entry for each row's own destination.
  CString kept = GetPanelText(kDestId);
  m_destBox.ResetContent();
  for (const auto& info : StationDestInfo()) {
    // Algorithmic destinations take orders the list can't describe.
    if (info && info->Instrument == 'E' && info->Dest != "*" && info->Type != 'A') {
      m_destBox.AddString(info->Dest);
    }
  }
  m_destBox.AddString(LoadResText(kTextLoeEachRow));
  if ((StationConfig().Features & kLoeSweepRight) != 0) m_destBox.AddString(kLoeSweepDest);
  if (kept.IsEmpty()) kept = LoadResText(kTextLoeEachRow);
  m_destBox.SelectString(-1, kept);
}

void CLoeView::FillAccounts() {
  if (!HasGlobal()) return;
  m_accountBox.ResetContent();
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) m_accountBox.AddString(name);
  }
  m_accountBox.AddString(LoadResText(kTextLoeEachRow));
}

void CLoeView::FillPriceChoice() {
  m_priceBox.ResetContent();
  for (UINT word : kLoePriceWords) m_priceBox.AddString(LoadResText(word));
  if (!HasGlobal()) return;
  const CStationCfg& station = StationConfig();
  if ((station.Features & kLoeSweepRight) != 0) {
    m_priceBox.AddString(LoadResText(kTextSweepOnlyPrice));
  }
  if ((station.RegionFlags & kLoeRegionPricesFlag) != 0) {
    for (UINT word : kLoeRegionPriceWords) m_priceBox.AddString(LoadResText(word));
  }
}

CString CLoeView::GetPanelText(UINT id) const {
  CString text;
  if (const CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

CString CLoeView::ChosenText(const CComboBox& box) const {
  // While the choice changes the box's text still shows the previous one.
  const MSG* current = GetCurrentMessage();
  // The list text is used just while a selection change is being handled. At other times the
  // window text is right, also for something typed that is not in the list. GetCurSel gives -1
  // when nothing is selected, and then the window text is read too.
  const int selected = box.GetCurSel();
  CString text;
  if (selected >= 0 && current && current->message == WM_COMMAND &&
      HIWORD(current->wParam) == CBN_SELCHANGE) {
    box.GetLBText(selected, text);
  } else {
    box.GetWindowText(text);
  }
  return text;
}

bool CLoeView::IsAutomatic(const CString& text) const {
  return text == LoadResText(kTextLoeEachRow);
}

bool CLoeView::IsBuy() const { return GetPanelText(kSideId).Find(LoadResText(kTextBuy)) >= 0; }

bool CLoeView::IsKept() const {
  const auto* keep = static_cast<const CButton*>(GetDlgItem(kKeepId));
  return keep && keep->GetCheck() == BST_CHECKED;
}

// The rows a panel change applies to, as indexes into m_rows; the grid row is one higher because
// of the header. With nothing selected in the grid all rows are affected. With a selection, a row
// counts when its symbol cell is selected, so a selection that touches no symbol cell gives an
// empty list.
std::vector<int> CLoeView::AffectedRows() const {
  std::vector<int> rows;
  const bool anySelected = m_grid && m_grid->GetSelectedCount() > 0;
  const int symbolColumn = ColumnIndexOf(kSymbolColumn);
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (!anySelected || (symbolColumn >= 0 && m_grid->IsCellSelected(i + 1, symbolColumn))) {
      rows.push_back(i);
    }
  }
  return rows;
}

// Brings the order type, the second price and the two labels in line with the price and type now
// chosen. It can also change rows: a control that stops applying is reset, and the value it stood
// for is cleared in the affected rows, so that no hidden order type or second price is sent.
void CLoeView::UpdatePanelStates() {
  // A bare price word (at the market, on the open ...) takes no order type: only a price with a
  // number or a reference does.
  const CString price = GetPanelText(kPriceId);
  CString priceChars = "()0123456789";
  priceChars += GetDisplaySeparators().decimal;
  const bool typed = price.IsEmpty() || price.FindOneOf(priceChars) >= 0;
  if (!typed) {
    // The reset is done once, when the box goes from enabled to disabled. Later calls with a price
    // word still in place leave the rows alone. Entry 0 is the plain type that InitControls adds
    // first.
    if (m_orderTypeBox.IsWindowEnabled()) {
      m_settingPanel = true;
      m_orderTypeBox.SetCurSel(0);
      m_settingPanel = false;
      for (int i : AffectedRows()) m_rows[i].orderType.Empty();
    }
    m_orderTypeBox.EnableWindow(FALSE);
  } else {
    m_orderTypeBox.EnableWindow(TRUE);
  }
  // Only the stop-limit kinds take a second price.
  // While the choice changes its text still shows the previous type.
  const CString type = ChosenText(m_orderTypeBox);
  const bool second = std::any_of(std::begin(kLoeSecondPriceTypes), std::end(kLoeSecondPriceTypes),
                                  [&](UINT text) { return type == LoadResText(text); });
  // Comparing with "0" skips the work when the field is already clear. The rows are cleared along
  // with the edit, since the muted edit handler will not do it.
  if (!second && GetPanelText(kAuxPriceId) != "0") {
    m_settingPanel = true;
    m_auxPriceEdit.SetWindowText("0");
    m_settingPanel = false;
    for (int i : AffectedRows()) m_rows[i].auxPrice = 0;
  }
  m_auxPriceEdit.EnableWindow(second ? TRUE : FALSE);
  const bool trailing = type == LoadResText(kTextTrailing);
  SetDlgItemText(kLoePriceLabel, LoadResText(trailing ? kTextPriceTrailing : kTextPriceOrStop));
  SetDlgItemText(kLoeSecondPriceLabel, LoadResText(trailing ? kTextStopTrailing : kTextStopPrice));
}

// The side belongs to the whole list and not to a row: BuildOrder reads it from the box when
// sending. Rows already listed keep the quantity and price they were given for the earlier side.
void CLoeView::OnSideChanged() {
  ShowSideOnSendButton();
  RefreshGrid();
}

void CLoeView::ShowSideOnSendButton() {
  auto* send = static_cast<CButton*>(GetDlgItem(kCmdSendAll));
  if (!send || !HasGlobal()) return;
  const UINT icon = IsBuy()                                                   ? kLoeBuyIcon
                    : GetPanelText(kSideId).Find(LoadResText(kTextSell)) >= 0 ? kLoeSellIcon
                                                                              : kLoeOtherSideIcon;
  send->SetIcon(StationDrawing().GetIcon(icon));
}

void CLoeView::OnQuantityChanged() {
  if (m_settingPanel) return;
  const CString text = GetPanelText(kQuantityId);
  const int qty = m_quantityEdit.QtyToNum(text);
  // The panel's number goes unchanged to all affected rows, replacing the default each got when it
  // was added.
  for (int i : AffectedRows()) m_rows[i].qty = qty;
  RefreshGrid();
}

// One typed text decides the kind once and is then copied to the affected rows. The rows get the
// raw text at first; RefreshGrid then lets FormatRowPrice replace it for reference kinds, row by
// row, because each symbol has its own quote.
void CLoeView::OnPriceChanged() {
  if (m_settingPanel) return;
  CString text = ChosenText(m_priceBox);
  text.Trim();
  const int kind = LoePriceKindOfText(text);
  for (int i : AffectedRows()) {
    SLoeRow& row = m_rows[i];
    row.kind = kind;
    // "(Bid) + 0.05" gives 0.05 when its word is a reference. A plain number such as "-5" gets
    // offset 0, although a sign could be read from it.
    row.offset = IsReferenceKind(kind) ? LoeOffsetOfText(text) : 0;
    row.priceText = text;
    // Without live prices a reference price is worked out once and then stays put.
    if (!m_livePrices && IsReferenceKind(kind) && FormatRowPrice(row)) row.kind = kLoeFixedPrice;
  }
  UpdatePanelStates();
  RefreshGrid();
}

void CLoeView::OnOrderTypeChanged() {
  if (m_settingPanel) return;
  CString type = ChosenText(m_orderTypeBox);
  if (type == LoadResText(kTextNoType)) type.Empty();
  for (int i : AffectedRows()) m_rows[i].orderType = type;
  UpdatePanelStates();
  RefreshGrid();
}

void CLoeView::OnAuxPriceChanged() {
  if (m_settingPanel) return;
  const double aux = LoeNumberOf((GetPanelText(kAuxPriceId)));
  for (int i : AffectedRows()) m_rows[i].auxPrice = aux;
  RefreshGrid();
}

void CLoeView::OnDestinationChanged() {
  if (m_settingPanel) return;
  CString chosen = ChosenText(m_destBox);
  chosen.Trim();
  // The automatic choice is worked out per row, so rows can end up with different destinations.
  // Account and time in force are left as they are, although their defaults depend on the
  // destination.
  for (int i : AffectedRows()) {
    m_rows[i].dest = IsAutomatic(chosen) ? DefaultDestination(m_rows[i].symbol) : chosen;
  }
  RefreshGrid();
}

void CLoeView::OnAccountChanged() {
  if (m_settingPanel) return;
  CString chosen = ChosenText(m_accountBox);
  chosen.Trim();
  for (int i : AffectedRows()) {
    SLoeRow& row = m_rows[i];
    // The row's current destination goes into the default, so picking the automatic account after
    // a new destination can give another account than before.
    row.account = IsAutomatic(chosen) ? DefaultAccount(row.symbol, row.dest) : chosen;
  }
  RefreshGrid();
}

void CLoeView::OnTifChanged() {
  if (m_settingPanel || !HasGlobal()) return;
  const CString chosen = ChosenText(m_tifBox);
  for (int i : AffectedRows()) {
    SLoeRow& row = m_rows[i];
    // The automatic choice asks for the time in force of the row's own destination; any other
    // choice is stored as its text and turned into a code in BuildOrder.
    row.tif = IsAutomatic(chosen) ? DefaultTif(row.dest) : chosen;
  }
  RefreshGrid();
}

void CLoeView::OnDeselectAll() {
  if (m_grid) m_grid->ResetSelectedRange();
  RefreshGrid();
}

// Builds the rows again from the symbols last opened or added, so changes made to individual rows
// are replaced by defaults. The false keeps the remembered side and symbols as they are.
void CLoeView::OnReloadList() { ApplySymbolList(m_openedSide, m_openedSymbols, false); }

// --- Rows ----------------------------------------------------------------------------------------

void CLoeView::ApplySymbolList(const CString& side, const std::vector<CString>& symbols,
                               bool newList) {
  // An empty side means there is no list to open: the panel and its rows come from the layout
  // instead. A reload with no remembered side takes this path too.
  if (side.IsEmpty()) {
    LoadFields();
    return;
  }
  if (newList) {
    m_openedSide = side;
    m_openedSymbols = symbols;
  }
  m_settingPanel = true;
  // The side must be set before the rows are made, because the default quantity and the default
  // price of a row both ask IsBuy, which reads this box.
  m_sideBox.SelectString(-1, side);
  m_settingPanel = false;
  ShowSideOnSendButton();
  ReadSendChecks();
  m_rows.clear();
  for (const CString& symbol : m_openedSymbols) AddSymbolRow(symbol);
  RequestQuotes(true);
  // Comes after the rows exist, since it ends in RefreshGrid, and the frame can be fitted once the
  // grid has its final row count.
  ResetPanelDefaults();
  FitFrameToGrid();
  if (newList && m_grid) m_grid->SetFocus();
}

CString CLoeView::DefaultDestination(const CString& symbol) const {
  if (!HasGlobal()) return CString();
  const CDestServices& dests = StationDests();
  // A destination set for the symbol itself comes first; without one, the listing exchange of its
  // quote decides, among the destinations for instrument 'E'.
  CString dest = dests.GetSymbolDest(symbol);
  if (dest.IsEmpty()) dest = dests.GetListExchDest(StationCache().FindQuoteInfo(symbol), 'E');
  return dest;
}

CString CLoeView::DefaultTif(const CString& dest) const {
  CString tif = HasGlobal() ? StationDests().GetDestInfoTif(dest, 'E') : CString();
  tif.Trim();
  // A destination without a time in force of its own trades for the day, rather than leaving a
  // row the order checks refuse for a field the trader never saw empty.
  const char code = TifStringToCode(tif.GetString());
  return code == 0 || code == '?' ? CString("DAY") : tif;
}

CString CLoeView::DefaultAccount(const CString& symbol, const CString& dest) const {
  if (symbol.IsEmpty() || !HasGlobal()) return CString();
  const CDestServices& dests = StationDests();
  CBaseCache& cache = StationCache();
  // The symbol's own account is tried first, then the destination's. If neither names a known
  // account and the station has exactly one, that one is used.
  CString account = dests.GetQuoteRecordText(symbol);
  if (account.IsEmpty()) account = dests.GetDestInfoText(dest, 'E');
  // A default the station can't trade is no default.
  if (account.IsEmpty() || !cache.FindAccount(account)) {
    const auto& accounts = cache.GetAccounts();
    if (accounts.size() == 1) account = accounts.begin()->first;
  }
  return account;
}

// Gathers the trader's quantity settings, the symbol's lot sizes and the present position, and
// leaves the rule itself to LoeDefaultQuantityText. The position is looked up by root under the
// row's default account, and the side comes from the panel. The `half` callback holds references
// to station objects and is used within this call.
CString CLoeView::DefaultQuantity(const CString& symbol, const CString& dest) const {
  if (!HasGlobal()) return CString();
  const CAppSettings& settings = StationSettings();
  const CFormatting& formatting = StationFormatting();
  const CSymbolTests& symbols = StationSymbols();
  const auto& general = settings.VurGeneral;
  l1::SQuantityRule rule;
  rule.qtyToOpen = general.QtyToOpen;
  rule.qtyToClose = general.QtyToClose;
  rule.qtyToInc = general.QtyToInc;
  rule.half = [&formatting, &settings](int position) {
    return formatting.HalfQuantity(position, settings.Misc.RoundUp);
  };
  l1::SQuantitySources sources;
  sources.lotSize = symbols.GetSymbolLotSize(symbol);
  sources.roundLot = symbols.GetSymbolRoundLot(symbol);
  CString root;
  CString shareClass;
  CSymbolTests::SplitShareClass(symbol, root, shareClass);
  const int position =
      StationCache().Positions().GetPosition(root, DefaultAccount(symbol, dest), 'E', true);
  return LoeDefaultQuantityText(IsBuy(), position, rule, sources);
}

// Gives a row the trader's default price for the panel's side. The four fields are cleared first,
// so with default prices switched off the row ends with no price and no order type. The regular
// set applies when reference kind 7 has a value in the symbol's quote; without a quote the
// pre-market set is used.
void CLoeView::ApplyDefaultPriceToRow(SLoeRow& row) const {
  row.kind = 0;
  row.offset = 0;
  row.priceText.Empty();
  row.orderType.Empty();
  if (!HasGlobal()) return;
  const auto& general = StationSettings().VurGeneral;
  if (!general.PriceDef) return;
  const CQuoteInfo* quote = StationCache().FindQuoteInfo(row.symbol);
  // Before the open the pre-market defaults apply.
  const bool regular =
      quote && StationFormatting().EvalPriceKeyword(LoePriceWordOfKind(7), 0, quote) != 0;
  const bool buy = IsBuy();
  row.priceText = buy ? (regular ? general.BuyPrice : general.BuyPricePre)
                      : (regular ? general.SellPrice : general.SellPricePre);
  row.offset = buy ? (regular ? general.BuyInc : general.BuyIncPre)
                   : (regular ? general.SellInc : general.SellIncPre);
  row.kind = row.priceText.IsEmpty() ? 0 : LoePriceKindOfText(row.priceText);
  // The increment setting belongs to a reference. A fixed price or a price word takes no offset,
  // or a later change of kind could bring it back.
  if (!IsReferenceKind(row.kind)) row.offset = 0;
  const int stop = buy ? (regular ? general.BuyStp : general.BuyStpPre)
                       : (regular ? general.SellStp : general.SellStpPre);
  if (stop == 1) row.orderType = LoadResText(kTextStop);
}

// Adds one row with its defaults. The order of the steps counts: time in force, account and
// quantity are derived from the destination, so that is found first. A quantity text left empty
// becomes 0 through atoi, and LoeOrderRefusal then refuses the row until the trader enters a
// quantity. False means nothing was added.
bool CLoeView::AddSymbolRow(const CString& symbolArg) {
  CString symbol = symbolArg;
  symbol.Trim();
  symbol.MakeUpper();
  if (symbol.IsEmpty() || !HasGlobal()) return false;
  SLoeRow row;
  row.symbol = symbol;
  row.dest = DefaultDestination(symbol);
  row.tif = DefaultTif(row.dest);
  row.account = DefaultAccount(symbol, row.dest);
  row.qty = std::atoi(DefaultQuantity(symbol, row.dest));
  ApplyDefaultPriceToRow(row);
  m_rows.push_back(row);
  return true;
}

void CLoeView::AddTypedSymbol() {
  CString typed;
  m_addSymbolEdit.GetWindowText(typed);
  // The refresh below writes the stored ticks into the boxes, so what the trader has ticked is
  // stored first.
  ReadSendChecks();
  if (!AddSymbolRow(typed)) return;
  m_openedSymbols.push_back(m_rows.back().symbol);
  // Without a side a reload would read the layout instead of rebuilding these symbols. The symbol
  // remembered above is the row's own, already trimmed and in capitals.
  if (m_openedSide.IsEmpty()) m_openedSide = GetPanelText(kSideId);
  m_addSymbolEdit.SetWindowText("");
  RequestQuotes(true);
  RefreshGrid();
  FitFrameToGrid();
}

// Puts the panel back to its starting values. The flag keeps the edits made here from running
// their handlers, which would write one quantity or price over the defaults the rows have just
// been given.
void CLoeView::ResetPanelDefaults() {
  if (!HasGlobal()) return;
  m_settingPanel = true;
  CString qty;
  qty.Format("%d", StationSettings().VurGeneral.QtyToOpen);
  m_quantityEdit.SetWindowText(qty);
  // The plain order shows by its name rather than as an empty choice.
  m_orderTypeBox.SetCurSel(0);
  m_auxPriceEdit.SetWindowText("0");
  for (CComboBox* box : {&m_destBox, &m_tifBox, &m_accountBox}) {
    box->SelectString(-1, LoadResText(kTextLoeEachRow));
  }
  m_livePrices = true;
  static_cast<CButton*>(GetDlgItem(kLivePricesId))->SetCheck(BST_CHECKED);
  m_settingPanel = false;
  UpdateButtonTips();
  ApplyDefaultPrice();
  UpdatePanelStates();
  RefreshGrid();
}

void CLoeView::ApplyDefaultPrice() {
  if (!HasGlobal()) return;
  const auto& general = StationSettings().VurGeneral;
  CString text;
  // This sets the text of the panel's box alone, and it uses the regular-hours settings. The rows
  // take theirs from ApplyDefaultPriceToRow, which also knows the pre-market ones.
  if (general.PriceDef) {
    text = IsBuy() ? PriceAndIncToStr(general.BuyPrice, general.BuyInc)
                   : PriceAndIncToStr(general.SellPrice, general.SellInc);
  }
  m_settingPanel = true;
  m_priceBox.SetWindowText(text);
  m_settingPanel = false;
}

// Copies the ticks from the grid into m_rows. A click on a box changes the grid cell alone, and
// ShowRow writes the stored value back over it, so code that redraws, sorts or saves rows calls
// this first. Grid rows and m_rows must still match by place at that moment. Cells that are no
// check cells leave their row's value alone.
void CLoeView::ReadSendChecks() {
  const int column = ColumnIndexOf(kSendColumn);
  if (!m_grid || column < 0) return;
  for (int i = 0; i < static_cast<int>(m_rows.size()) && i + 1 < m_grid->GetRowCount(); ++i) {
    if (const auto* check = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(i + 1, column))) {
      m_rows[i].send = check->GetCheck() != FALSE;
    }
  }
}

// --- Grid ----------------------------------------------------------------------------------------

int CLoeView::ColumnIndexOf(int id) const {
  // Returns the place of a column by its id, or -1. Callers need it because a dragged header
  // changes places but not ids.
  for (int i = 0; i < kColumnCount; ++i) {
    if (m_columns[i].ColumnId == id) return i;
  }
  return -1;
}

// The widths come from the grid, since the trader can drag them there without m_columns hearing of
// it. Ids and order come from m_columns.
std::array<COrvColumn, CLoeView::kColumnCount> CLoeView::GetColumns() const {
  std::array<COrvColumn, kColumnCount> columns = m_columns;
  for (int i = 0; m_grid && i < kColumnCount && i < m_grid->GetColumnCount(); ++i) {
    columns[i].Width = m_grid->GetColumnWidth(i);
  }
  return columns;
}

void CLoeView::SetColumnWidths(const std::array<COrvColumn, kColumnCount>& columns) {
  // Copies by place and takes the widths alone, so the array passed in must be in the present grid
  // order, as GetColumns gives it.
  for (int i = 0; i < kColumnCount; ++i) m_columns[i].Width = columns[i].Width;
  BuildColumns();
}

LRESULT CLoeView::OnColumnDropped(WPARAM id, LPARAM places) {
  if (id != kGridId) return 0;
  const int from = LOWORD(places);
  const int to = HIWORD(places);
  // A drop at kColumnCount is valid and means behind the last column, while a dragged column must
  // be one of the existing places.
  if (from < 0 || from >= kColumnCount || to < 0 || to > kColumnCount) return 0;
  // The drop place counts the dragged column itself when it lies to the right of it.
  const int place = to > from ? to - 1 : to;
  if (place == from) return 0;
  ReadSendChecks();
  std::array<COrvColumn, kColumnCount> columns = GetColumns();
  const auto first = columns.begin();
  // Rotating shifts the columns in between by one and keeps their order. With A B C D, dragging D
  // (3) to place 1 gives A D B C. Dragging A (0) to drop place 2 gives place 1 after the
  // correction, and so B A C D.
  if (place < from) {
    std::rotate(first + place, first + from, first + from + 1);
  } else {
    std::rotate(first + from, first + from + 1, first + place + 1);
  }
  // The dragged widths were taken over by GetColumns, so BuildColumns sets them again at their new
  // places.
  m_columns = columns;
  BuildColumns();
  return 0;
}

void CLoeView::BuildColumns() {
  if (!m_grid) return;
  // Ticks are read while the send column still stands where the grid last drew it in an unchanged
  // order; the cells are then drawn anew from m_rows by the refresh at the end.
  ReadSendChecks();
  CGridCtrl& grid = *m_grid;
  grid.SetColumnCount(kColumnCount);
  grid.SetFixedRowCount(1);
  for (int i = 0; i < kColumnCount; ++i) {
    const int id = m_columns[i].ColumnId;
    const CString header = id == kSymbolColumn  ? LoadResText(kTextImbSymbolTitle)
                           : id == kQtyColumn   ? LoadResText(kTextQuantity)
                           : id == kPriceColumn ? LoadResText(kTextL2PriceColumn)
                                                : LoadResText(kTextLoeSendHeader);
    grid.SetItemText(0, i, header);
    grid.SetItemFormat(0, i, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    grid.SetColumnWidth(i, std::max(m_columns[i].Width, 0));
  }
  grid.SetRowHeight(0, grid.GetDefCellHeight() * 144 / 100);
  RefreshGrid();
}

// The text of the price cell. The offset form is made here from kind and offset; in the other
// cases the row's stored text is used, and LoeShownPrice adds the order type, second price or
// sweep wording.
CString CLoeView::RowPriceText(int index) const {
  const SLoeRow& row = m_rows[static_cast<std::size_t>(index)];
  // Without numbers a market price shows as its reference and offset.
  const bool asOffset =
      IsReferenceKind(row.kind) && HasGlobal() && !StationSettings().VurGeneral.PriceAsNum;
  const CString price = asOffset ? LoeOffsetText(row.kind, row.offset) : row.priceText;
  return LoeShownPrice(price, row.orderType, row.auxPrice, row.dest);
}

// Brings a reference row's priceText up to date and says whether that could be done. Kinds that
// follow no quote are left alone and count as done. When prices are not shown as numbers, the text
// becomes the reference's name and offset and no quote is needed. Otherwise the price is worked
// out from the quote; with no quote yet the result is false and the old text stays.
bool CLoeView::FormatRowPrice(SLoeRow& row) const {
  if (!IsReferenceKind(row.kind)) return true;
  if (!HasGlobal()) return false;
  const CQuoteInfo* quote = StationCache().FindQuoteInfo(row.symbol);
  if (!StationSettings().VurGeneral.PriceAsNum) {
    row.priceText = LoePriceKindName(row.kind, row.offset, row.priceText);
    return true;
  }
  if (!quote) return false;
  const CFormatting& formatting = StationFormatting();
  const double price = formatting.EvalPriceKeyword(LoePriceWordOfKind(row.kind), row.offset, quote);
  // A reference that gives no positive price empties the text, so an old number is not left
  // standing as if it were current.
  row.priceText = price > 0 ? formatting.FormatPrice(price) : CString();
  return true;
}

// Draws one row of m_rows, given by its index there, into grid row index + 1. It works the price
// out first and stores it in the row, so drawing is also what keeps the price to be sent up to
// date. The grid must already have the row, which RefreshGrid sees to.
void CLoeView::ShowRow(int index) {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  SLoeRow& row = m_rows[static_cast<std::size_t>(index)];
  const int r = index + 1;
  FormatRowPrice(row);
  const COLORREF back = r % 2 == 0 ? kLoeEvenRow : RGB(255, 255, 255);
  for (int c = 0; c < kColumnCount; ++c) {
    const int id = m_columns[c].ColumnId;
    if (id == kSendColumn) {
      // The cell type is changed when it is not a check cell yet, so an existing box is reused and
      // simply gets the row's value.
      if (!dynamic_cast<CGridCellCheck*>(grid.GetCell(r, c))) {
        grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellCheck));
      }
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(r, c))) {
        check->SetCheck(row.send ? TRUE : FALSE);
      }
      grid.SetItemBkColour(r, c, back);
      continue;
    }
    // A column moved off the send box's place leaves its box behind.
    if (dynamic_cast<CGridCellCheck*>(grid.GetCell(r, c))) {
      grid.SetCellType(r, c, RUNTIME_CLASS(CGridCell));
    }
    CString text;
    UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (id == kSymbolColumn) {
      text = row.symbol;
      format |= DT_LEFT;
    } else if (id == kQtyColumn) {
      text.Format("%d", row.qty);
      format |= DT_RIGHT;
    } else {
      text = RowPriceText(index);
      format |= DT_RIGHT;
    }
    grid.SetItemText(r, c, text);
    grid.SetItemFormat(r, c, format);
    // The panel and the arrow keys change the rows; only the send box takes a click.
    grid.SetItemState(r, c, grid.GetItemState(r, c) | GVIS_READONLY);
    // Fixed prices stand out from the prices that follow the market.
    grid.SetItemBkColour(
        r, c, id == kPriceColumn && row.kind == kLoeFixedPrice ? kLoeFixedPriceBack : back);
  }
}

void CLoeView::StripeRows() { RefreshGrid(); }

// Redraws everything from m_rows and must follow any change to the number or order of the rows.
// The row count is set before the rows are drawn. The symbol index is rebuilt last, which drops
// waiting marks; nothing is lost by that, because ShowRow has just priced all the rows again.
void CLoeView::RefreshGrid() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  const int wanted = static_cast<int>(m_rows.size()) + 1;
  if (grid.GetRowCount() != wanted) grid.SetRowCount(wanted);
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) ShowRow(i);
  RebuildSymbolIndex();
  grid.Invalidate();
  grid.UpdateWindow();
}

void CLoeView::RebuildSymbolIndex() {
  std::vector<CString> symbols;
  symbols.reserve(m_rows.size());
  // Symbols go in by row order, with empty ones included, since the index numbers rows by their
  // place in this list.
  for (const SLoeRow& row : m_rows) symbols.push_back(row.symbol);
  m_symbolIndex.Rebuild(symbols);
}

void CLoeView::FitFrameToGrid() {
  if (!m_frame || !m_grid || !m_grid->GetSafeHwnd()) return;
  int rowsHeight = 0;
  for (int r = 0; r < m_grid->GetRowCount(); ++r) rowsHeight += m_grid->GetRowHeight(r);
  CRect client;
  GetClientRect(&client);
  CRect frameRect;
  m_frame->GetWindowRect(&frameRect);
  // The grid, 2 pixels above the form's bottom, shows every row and its border.
  const int wanted = kLoePanelHeight + rowsHeight + 4 + 2;
  // The frame's own parts are its height less the form's client height. With a frame of 300, a
  // client of 250 and rows of 100 together, the new height is 50 + 152 + 100 + 6 = 308. The width
  // is kept, and the height never goes below 256.
  const int height = std::max(frameRect.Height() - client.Height() + wanted, kLoeSmallestHeight);
  m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, frameRect.Width(), height,
                        SWP_NOMOVE | SWP_NOZORDER);
}

// --- Arrow keys ----------------------------------------------------------------------------------

void CLoeView::AdjustQuantity(int step) {
  if (step == 0) return;
  // Stores the ticks before the refresh redraws the boxes. Rows step from their own quantities, so
  // differences between them remain until one reaches 0.
  ReadSendChecks();
  for (int i : AffectedRows()) m_rows[i].qty = LoeSteppedQuantity(m_rows[i].qty, step);
  RefreshGrid();
}

// A reference price moves by its offset, so the row goes on following the market and the refresh
// works out the new number. A fixed price moves by its number. Rows without a price or with a
// price word have nothing to step and stay as they are.
void CLoeView::AdjustPrice(double step) {
  if (step == 0) return;
  ReadSendChecks();
  for (int i : AffectedRows()) {
    SLoeRow& row = m_rows[i];
    if (IsReferenceKind(row.kind)) {
      row.offset += step;
    } else if (row.kind == kLoeFixedPrice) {
      // A price never goes below 0: "0,03" stepped by -0.05 gives 0. The text is rewritten from
      // the number, so a comma typed as decimal sign is understood here.
      const double moved = std::max(0.0, LoeNumberOf((row.priceText)) + step);
      row.priceText = DoubleToString(moved, false);
    }
  }
  RefreshGrid();
}

// --- Live prices ---------------------------------------------------------------------------------

void CLoeView::OnLiveQuotes() {
  // Switching on gives every row its default price again, replacing prices and order types entered
  // meanwhile. Switching off freezes the rows: where prices show as numbers, the last price is
  // worked out once more and the row becomes a fixed price. A row whose quote is missing stays a
  // reference, because there is no number to freeze.
  const auto* box = static_cast<const CButton*>(GetDlgItem(kLivePricesId));
  m_livePrices = box && box->GetCheck() == BST_CHECKED;
  UpdateButtonTips();
  ReadSendChecks();
  for (SLoeRow& row : m_rows) {
    if (m_livePrices) {
      ApplyDefaultPriceToRow(row);
    } else if (IsReferenceKind(row.kind) && HasGlobal() &&
               StationSettings().VurGeneral.PriceAsNum && FormatRowPrice(row)) {
      // The price shown stays as it is.
      row.kind = kLoeFixedPrice;
    }
  }
  if (m_livePrices) ApplyDefaultPrice();
  RefreshGrid();
}

// Marks the rows of the symbol and does no pricing itself; RefreshMarkedRows does that later. With
// live prices off nothing is marked. A market code of 127 skips the permission test, any other
// code must be one the session may see.
void CLoeView::OnQuote(const CString& symbolText, int marketCode) {
  if (!m_livePrices || !HasGlobal()) return;
  if (marketCode != 127 && !StationSession().HasMarketPermission(marketCode)) return;
  m_symbolIndex.MarkSymbol(symbolText.Str());
}

void CLoeView::OnAlert(const CString& root, int marketCode) {
  if (!m_livePrices || !HasGlobal()) return;
  if (marketCode != 127 && !StationSession().HasMarketPermission(marketCode)) return;
  // Alerts name the root alone, so rows of all its share classes are marked, unlike a quote, which
  // marks the rows with exactly its symbol text.
  m_symbolIndex.MarkRoot(root.Str());
}

// Redraws the marked rows. ShowRow writes the send boxes too, so the ticks are read first. The
// callback must not call RefreshGrid: that rebuilds the index and would empty the list of marks
// while TakeMarked is walking it. Marks are grid rows starting at 1, hence the row - 1 for m_rows.
void CLoeView::RefreshMarkedRows() {
  if (!m_symbolIndex.HasMarks() || !m_grid) return;
  ReadSendChecks();
  m_symbolIndex.TakeMarked([this](int row) {
    if (row >= 1 && row <= static_cast<int>(m_rows.size())) ShowRow(row - 1);
  });
  m_grid->Invalidate();
}

void CLoeView::RequestQuotes(bool registering) {
  if (!m_frame || !HasGlobal()) return;
  CQuoteRqstMsg request;
  for (const SLoeRow& row : m_rows) {
    CString root;
    CString shareClass;
    CSymbolTests::SplitShareClass(row.symbol, root, shareClass);
    // Roots that several rows share go into the request once, and rows without a symbol are
    // skipped. If no symbol is left, no request is sent.
    if (!root.IsEmpty() && !request.HasSym(root)) request.AddSym(root, shareClass);
  }
  if (request.GetSymCount() == 0) return;
  request.Level = 1;
  request.Registering = registering;
  request.SnapQuote = registering;
  request.FundamentalData = 1;
  StationHub().SendQuoteRequest(request, m_frame, registering, registering);
}

// --- Sending -------------------------------------------------------------------------------------

ELoeRefusal CLoeView::BuildOrder(const SLoeRow& row, COrderMsg& order) const {
  // Fills an order from a row and returns the list's verdict on it. The price comes late because
  // ApplyOrderTypeText works on the order filled so far, and LoeOrderRefusal must come after it,
  // since it tests the stop price, limit price and price type. The order is filled even when it is
  // refused, so that ReportRefusal can describe it.
  CBaseCache& cache = StationCache();
  order.AddReason(MsgReasons::Create);
  CString root;
  CString shareClass;
  CSymbolTests::SplitShareClass(row.symbol, root, shareClass);
  // The order server names symbols by their root.
  order.Sym = root;
  const CQuoteInfo* quote = cache.FindQuoteInfo(row.symbol);
  // The list holds equities: without a quote yet the order is still one, as its destinations are.
  order.Instrument = quote ? quote->Instrument : 'E';
  // Read from the panel and not from the row, so all orders of one send share the side that shows
  // at that moment.
  order.Side = OrvGuiOrderSideStringToCode(GetPanelText(kSideId));
  order.Qty = row.qty;
  order.Acct = row.account;
  order.Tif = TifStringToCode(row.tif.GetString());
  order.ListingExch = quote ? QuoteTypeOf(*quote) : 0;
  order.Dest = row.dest;
  StationOrderChecker().ApplyOrderTypeText(&order, row.priceText, row.orderType, row.auxPrice,
                                           quote);
  const auto& misc = StationSettings().Misc;
  // The station's automatic trail is added when the trader switched it on and the station has the
  // right, but not to an order whose type already carries the trail flag, whose own amounts would
  // be overwritten.
  if (!(order.OrderFlags & kLoeTrailTypeFlag) && misc.AutoTstp &&
      (StationConfig().Features & kLoeTrailingRight) != 0) {
    order.TrailAmt = misc.TrailAmt;
    order.TrailInc = misc.TrailInc;
    order.OrderFlags |= kLoeAutoTrailFlag;
  }
  SLoeRowPrice price;
  price.text = row.priceText;
  price.kind = row.kind;
  const CMdxInfo* alerts = cache.FindMdxInfo(root);
  return LoeOrderRefusal(
      order, price, [&cache](const CString& account) { return cache.FindAccount(account); },
      alerts);
}

void CLoeView::ReportRefusal(const COrderMsg& order, ELoeRefusal refusal) {
  CStationSession& session = StationSession();
  // Told as the order checker tells its own refusals: the order's line and why, over the window.
  SExeReportPopup popup;
  popup.FirstLine = StationOrderChecker().FormatOrderSummary(order);
  popup.SecondLine = LoadResText(LoeRefusalTextId(refusal));
  popup.Caption = session.GetAppTitle();
  popup.Image = kLoeRefusalIcon;
  popup.Modal = true;
  session.ShowExeReport(popup, nullptr, m_frame);
}

// Sends an order for each ticked row. Nothing ticked or an unconfirmed question ends it before
// anything changes. Each row then goes through BuildOrder: a refusal is shown and counted in
// `failures`, otherwise the hub sends the order and the checker tells whether it went. One bad row
// does not hold back the others.
void CLoeView::SendAll() {
  if (!m_frame || !HasGlobal()) return;
  ReadSendChecks();
  const auto ticked =
      std::count_if(m_rows.begin(), m_rows.end(), [](const SLoeRow& row) { return row.send; });
  if (ticked == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextLoeNothingTicked), LoadResText(kTextLoeCaption),
                MB_ICONWARNING, nullptr);
    return;
  }
  if (StationSettings().Misc.OrderConfirm &&
      XMessageBox(GetSafeHwnd(), FormatResText(kTextLoeSendQuestion, static_cast<int>(ticked)),
                  LoadResText(kTextLoeSendCaption), MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // Cleared before the first order goes out, as replies name the new orders through AddSentOrder.
  // From here on CancelAll no longer reaches the previous batch.
  m_sent.Reset();
  int failures = 0;
  // Rows the order checker refused or the trader declined: reported by the checker, not counted.
  int unsent = 0;
  CWndGuard guard(this);
  // A copy: a send may pump messages that change the rows.
  const std::vector<SLoeRow> rows = m_rows;
  CBaseCache& cache = StationCache();
  CFrameHub& hub = StationHub();
  COrderChecker& checker = StationOrderChecker();
  for (const SLoeRow& row : rows) {
    if (!row.send) continue;
    COrderMsg order;
    const ELoeRefusal refusal = BuildOrder(row, order);
    if (refusal != ELoeRefusal::kNone) {
      ++failures;
      ReportRefusal(order, refusal);
      // Showing the refusal or sending the order may let the window be closed. After that no
      // member may be touched, so the method leaves at once.
      if (!guard.IsAlive()) return;
      continue;
    }
    hub.SendOrder(&order, m_frame, cache.FindQuoteInfo(row.symbol), true);
    if (!guard.IsAlive()) return;
    // LastPassSent speaks of the latest order, so it is asked straight after SendOrder and before
    // the next row.
    if (!checker.LastPassSent()) ++unsent;
  }
  if (failures > 0 && m_notSentBox) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextLoeNotSent, failures),
                LoadResText(kTextLoeNotSentCaption), MB_ICONWARNING, nullptr);
  }
  // The window closes once its rows went; a row that did not go keeps it open, with every row,
  // for the trader to mend and send again.
  if (!IsKept() && failures == 0 && unsent == 0) m_frame->PostMessage(WM_COMMAND, 32905, 0);
}

void CLoeView::AddSentOrder(int recordId, const CString& account, const CString& symbol) {
  m_sent.Add(recordId, account, symbol);
}

// An order stays cancellable while its status is open and its account is known to the station. Any
// other update takes it off the list, and an id that is not listed is ignored.
void CLoeView::OnOrderUpdate(int recordId, int status, const CString& account) {
  if (!HasGlobal()) return;
  if (CSymbolTests::IsOpenOrderStatus(status) && StationCache().FindAccount(account)) return;
  m_sent.Remove(recordId);
}

// A cancel needs no symbol or quantity here: the record id says which order is meant and the
// account goes with it.
void CLoeView::SendCancel(const CLoeSentOrders::SEntry& entry) {
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.RecordId = entry.recordId;
  cancel.Acct = entry.account;
  StationHub().SendOrder(&cancel, m_frame, nullptr, true);
}

// Cancels the orders of the last send, oldest first. The question has No as its default button, so
// a stray Enter cancels nothing. Orders are not removed from m_sent here; that happens in
// OnOrderUpdate when they close, so one that is still open can be cancelled again.
void CLoeView::CancelAll() {
  if (!m_frame || !HasGlobal()) return;
  if (StationSettings().Misc.MultiCxlConfirm &&
      XMessageBox(GetSafeHwnd(), LoadResText(kTextLoeCancelQuestion),
                  LoadResText(kTextLoeCancelCaption), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                  nullptr) != IDYES) {
    return;
  }
  CCancelDialog progress(m_frame);
  progress.Open(LoadResText(kTextLoeCancelTitle), LoadResText(kTextLoeCancelMessage));
  // Points at a local object, so it is reset below before `progress` goes out of scope.
  m_cancelProgress = &progress;
  CWndGuard guard(this);
  m_sent.CancelEach(
      [&] {
        // The trader's Cancel on the box is let in between the orders, or it could never stop
        // the walk.
        if (CMsgLoop* loop = CMsgLoop::Current()) loop->PumpPending();
        return !guard.IsAlive() || progress.IsStopRequested();
      },
      [&](const CLoeSentOrders::SEntry& entry) { SendCancel(entry); });
  // Pumping messages may have destroyed the view, and then even resetting the member would write
  // to freed memory.
  if (!guard.IsAlive()) return;
  m_cancelProgress = nullptr;
  if (progress.GetSafeHwnd()) progress.DestroyWindow();
}

// --- The right button's menu --------------------------------------------------------------------

// The background dragged with the right button moves the window; a right click opens its menu.
void CLoeView::OnRButtonDown(UINT, CPoint point) {
  m_windowDrag.OnHeaderMouse(kHeaderRightDown, point, *this, m_frame, nullptr);
}

void CLoeView::OnMouseMove(UINT, CPoint point) {
  // Moves are passed on just while the right button holds the background; other mouse moves are
  // ignored here.
  if (m_windowDrag.IsPressed()) {
    m_windowDrag.OnHeaderMouse(kHeaderMouseMove, point, *this, m_frame, nullptr);
  }
}

void CLoeView::OnRButtonUp(UINT, CPoint point) {
  // The click stays empty when the press turned into a drag of the window, and then no menu opens.
  std::optional<CPoint> click;
  m_windowDrag.OnHeaderMouse(kHeaderRightUp, point, *this, m_frame, &click);
  if (click) ShowContextMenu(*click);
}

void CLoeView::OnQuantitySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  // Just the direction of the spin is used. The two hundreds are the step and the floor, so the
  // quantity moves by 100 for each notice, however large its delta.
  if (delta != 0) m_quantityEdit.IncrementQty(delta > 0 ? 1 : -1, kLoeQtySpinStep, kLoeQtySpinStep);
}

void CLoeView::OnAuxPriceSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  // The size of the step comes from the increments LoadSettings gave the edit; the spin supplies
  // the sign.
  if (delta != 0) m_auxPriceEdit.IncrementPrice(delta > 0 ? 1 : -1, true, false, false);
}

void CLoeView::OnGridHeaderClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int column = reinterpret_cast<const NM_GRIDVIEW*>(header)->iColumn;
  if (!m_grid || column < 0 || column >= kColumnCount) return;
  SortRows(m_columns[column].ColumnId, m_grid->GetSortAscending() != FALSE);
}

// Sorts m_rows and not the grid, because the grid is drawn from them. The ticks are read first so
// that they move along with their rows. Descending order tests for order > 0 instead of reversing
// the result, and the sort is stable, so rows that compare equal keep their order in both
// directions.
void CLoeView::SortRows(int columnId, bool ascending) {
  ReadSendChecks();
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const SLoeRow& a, const SLoeRow& b) {
    const int order =
        LoeCompareRows(reinterpret_cast<LPARAM>(&a), reinterpret_cast<LPARAM>(&b), columnId);
    return ascending ? order < 0 : order > 0;
  });
  // The stripes, the symbol index and the boxes follow the rows' new places.
  RefreshGrid();
}

void CLoeView::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const int sendColumn = ColumnIndexOf(kSendColumn);
  // Row 0 is the header, and a click outside the cells has a negative row, so both are left alone,
  // as are clicks in other columns.
  if (click->iRow < 1 || sendColumn < 0 || click->iColumn != sendColumn) return;
  // A click on a send box only ticks it. Left selected, it would look picked and leave the panel
  // no row to change (the panel follows selected symbols).
  CGridCtrl& grid = *m_grid;
  grid.SetItemState(click->iRow, sendColumn,
                    grid.GetItemState(click->iRow, sendColumn) & ~(GVIS_SELECTED | GVIS_FOCUSED));
  grid.SetFocusCell(-1, -1);
  grid.Invalidate();
}

void CLoeView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A right click on a row is the grid's; outside the cells it opens the window's menu.
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (click->iRow >= 0) return;
  CPoint at;
  GetCursorPos(&at);
  ShowContextMenu(at);
}

void CLoeView::ShowContextMenu(CPoint screen) {
  if (!m_frame) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // The window menu's two menus, moved over so that each is destroyed once, with the popup.
  CMenu windowMenu;
  if (windowMenu.LoadMenu(CLoeFrame::kTemplate)) {
    for (const UINT text : {kTextCommandsMenu, kTextViewMenu}) {
      // Position 0 is right on both passes: RemoveMenu takes the first menu out without destroying
      // it, and the second one moves up into its place.
      CMenu* sub = windowMenu.GetSubMenu(0);
      if (!sub) break;
      const HMENU handle = sub->GetSafeHmenu();
      windowMenu.RemoveMenu(0, MF_BYPOSITION);
      if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), LoadResText(text));
    }
  }
  CMenu window;
  if (window.CreatePopupMenu()) {
    for (const SLoeWindowCommand& command : kLoeWindowCommands) {
      window.AppendMenu(MF_STRING, command.command, LoadResText(command.text));
    }
    window.AppendMenu(MF_SEPARATOR);
    window.AppendMenu(MF_STRING, SC_CLOSE, LoadResText(kTextCloseWindowMenu));
    menu.AppendMenu(MF_SEPARATOR);
    // Detach hands the handle to the popup, which destroys it with itself. Otherwise the local
    // menu object would destroy it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()),
                    LoadResText(kTextWindowMenu));
  }
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdLoeCloseWindow, LoadResText(kTextCloseWindowMenu));
  menu.AppendMenu(MF_STRING, kCmdLoeExit, LoadResText(kTextExitMenu));
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

// --- Settings ------------------------------------------------------------------------------------

void CLoeView::OnColumnSettings() {
  if (!HasGlobal()) return;
  CLoeSettingsDlg dialog(*this, m_frame);
  dialog.m_notSent = m_notSentBox;
  // The dialog gets the columns in grid order with the widths now on screen. The view's columns do
  // not change until OK, and SetColumnWidths can then copy the widths back by place.
  dialog.m_columns = GetColumns();
  if (StationWindows().DoModal(&dialog, false) != IDOK) return;
  m_notSentBox = dialog.m_notSent;
  SetColumnWidths(dialog.m_columns);
}

// Copies a row field by field into its layout form; AddRow is the way back. A field added to the
// rows must go into both, or it is lost when a layout is loaded. The send tick is the stored one,
// so ReadSendChecks comes before.
void CLoeView::RowToStagedOrder(int index, CStagedOrder& order) const {
  const SLoeRow& row = m_rows[static_cast<std::size_t>(index)];
  order.Reset();
  order.Chosen = row.send;
  order.Qty = row.qty;
  order.PriceText = row.priceText;
  order.Acct = row.account;
  order.Sym = row.symbol;
  order.Dest = row.dest;
  order.PriceKind = row.kind;
  order.PriceOffset = row.offset;
  order.AuxPrice = row.auxPrice;
  order.PriceOrderType = row.orderType;
  order.Tif = row.tif;
}

void CLoeView::AddRow(const CStagedOrder& order) {
  SLoeRow row;
  row.send = order.Chosen;
  row.qty = order.Qty;
  row.priceText = order.PriceText;
  row.account = order.Acct;
  row.symbol = order.Sym;
  row.dest = order.Dest;
  row.kind = order.PriceKind;
  row.offset = order.PriceOffset;
  row.auxPrice = order.AuxPrice;
  row.orderType = order.PriceOrderType;
  row.tif = order.Tif;
  m_rows.push_back(row);
}

// Writes the rows as "Order1", "Order2" and so on, then their number. A row whose text can't be
// made whole is left out, the others are still saved, and one warning at the end covers all rows
// left out.
void CLoeView::SaveOrders(const CString& section) {
  if (!HasGlobal()) return;
  const CSettingsSection keys(StationWindows().GetLayoutFileName(), section);
  ReadSendChecks();
  int written = 0;
  bool tooLong = false;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    CStagedOrder order;
    RowToStagedOrder(i, order);
    const CString text = LoeRowKeyText(order);
    if (text.IsEmpty()) {
      tooLong = true;
      continue;
    }
    CString key;
    // Counts the rows written and not the rows seen, so the keys have no gap: if the second of
    // three rows fails, the third becomes "Order2" and "Orders" is 2. Keys left from a longer list
    // lie above that number and are not read.
    key.Format("Order%d", ++written);
    keys.SetText(key, text);
  }
  keys.SetInt("Orders", written);
  if (tooLong) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextLoeRowTooLong), LoadResText(kTextLoeCaption),
                MB_ICONWARNING, nullptr);
  }
}

// Replaces the rows with those of the layout. Rows keep their saved prices, kinds and ticks and
// get no defaults. Quotes are asked for before the refresh, which prices reference rows from
// whatever quotes are already there.
void CLoeView::LoadOrders() {
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection keys(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_rows.clear();
  const int count = keys.Int("Orders", 0);
  for (int i = 1; i <= count; ++i) {
    CString key;
    key.Format("Order%d", i);
    // A hand-edited file may hold a longer row: cut at a whole character.
    const CString text = keys.Text(key).LeftWhole(CStagedOrder::kMaxTextLength);
    if (text.IsEmpty()) continue;
    CStagedOrder order;
    // The result is not tested: a row whose text breaks off is added with the fields read up to
    // that point.
    LoeRowFromKeyText(text, order);
    AddRow(order);
  }
  RequestQuotes(true);
  RefreshGrid();
}

// Writes the window's state into the layout. A normal call saves this window under its own
// section, with its panel and rows. A template call goes on just for the section "Loe-1" and
// writes bars, position, report flag and columns under the template section, without panel or
// rows.
void CLoeView::SaveSettings(bool templateCopy) {
  if (!m_frame || !HasGlobal()) return;
  CString target = m_frame->GetSection();
  if (templateCopy) {
    // Only the first instance is also the template of new windows.
    if (target != "Loe-1") return;
    target = LoeTemplateSection();
  }
  const CSettingsSection keys(StationWindows().GetLayoutFileName(), target);
  const bool instance = target.Find("-0") < 0;
  // A window not marked to be kept loses its "Keep" key and writes nothing more, so values from an
  // earlier save may remain in the section.
  if (instance && !IsKept()) {
    keys.Remove("Keep");
    return;
  }
  CString bars;
  bars.Format("%d,%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) != 0 ? 1 : 0,
              m_frame->GetMenu() != nullptr ? 1 : 0, 0, 0);
  keys.SetText("ControlBars", bars);
  // A minimised or maximised window does not save its place, so the last normal one stays in the
  // layout.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->SaveWindowPos();
  keys.SetInt("NotSentBox", m_notSentBox ? 1 : 0);
  if (instance) {
    keys.SetInt("Keep", 1);
    keys.SetInt("Tabstop", m_frame->IsTabStop() ? 1 : 0);
    keys.SetInt("Topmost", m_frame->IsTopmost() ? 1 : 0);
    keys.SetInt("FocusWnd", m_frame->IsOrderTarget() ? 1 : 0);
    SLoePanelFields fields;
    fields.side = GetPanelText(kSideId);
    fields.quantity = m_quantityEdit.QtyToNum(GetPanelText(kQuantityId));
    fields.price = GetPanelText(kPriceId);
    fields.tif = GetPanelText(kTifId);
    fields.orderType = GetPanelText(kOrderTypeId);
    fields.auxPrice = LoeNumberOf((GetPanelText(kAuxPriceId)));
    fields.dest = GetPanelText(kDestId);
    fields.livePrices = m_livePrices ? 1 : 0;
    keys.SetText("Fields", WriteLoeFields(fields));
    keys.SetText("Acct", GetPanelText(kAccountId));
    SaveOrders(target);
  }
  const std::array<COrvColumn, kColumnCount> columns = GetColumns();
  keys.SetColumnIds("Cols", columns.data(), kColumnCount);
  keys.SetColumnWidths("Widths", columns.data(), kColumnCount, true);
}

// With `full` the report flag, the columns and, outside the template section, the frame's states
// are read. The price steps of the second price are set on every call, so a change in the settings
// can be taken over without touching the columns.
void CLoeView::LoadSettings(bool full) {
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection keys(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  if (full) {
    m_notSentBox = keys.Int("NotSentBox", 0) != 0;
    for (int i = 0; i < kColumnCount; ++i) m_columns[i].Set(i, kLoeDefaultWidths[i]);
    // The saved column order counts just when all ids could be read. They go into a copy, so a
    // short list leaves the default order whole. The widths are read afterwards, into whichever
    // order was settled on.
    std::array<COrvColumn, kColumnCount> read = m_columns;
    if (keys.ColumnIds("Cols", "", read.data(), kColumnCount) == kColumnCount) m_columns = read;
    keys.ColumnWidths("Widths", m_columns.data(), kColumnCount);
    BuildColumns();
    if (keys.Name().Find("-0") < 0) {
      m_frame->SetOrderTarget(keys.Int("FocusWnd", 0) != 0);
      m_frame->SetTopmost(keys.Int("Topmost", 0) != 0);
      m_frame->SetTabStop(keys.Int("Tabstop", 0) != 0);
      m_frame->UpdateSmallIcon();
      m_frame->ApplyTopmost();
    }
  }
  const auto& general = StationSettings().VurGeneral;
  // Without a price step of the trader's own, the spin still steps by a cent.
  m_auxPriceEdit.SetIncAmt(general.PriceInc > 0 ? general.PriceInc : kLoeAuxPriceSpinStep);
  m_auxPriceEdit.SetIncAmtLR(general.PriceIncLR);
  m_auxPriceEdit.SetShiftIncAmt(general.PriceIncShift);
  m_auxPriceEdit.SetShiftIncAmtLR(general.PriceIncLRShift);
  RefreshGrid();
}

// Restores the panel and the rows of a kept window. The flag is on while the controls are set, so
// their handlers do not write to rows; the steps those handlers would have done are called by hand
// below.
void CLoeView::LoadFields() {
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection keys(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_settingPanel = true;
  const CString account = keys.Text("Acct").LeftWhole(511);
  if (!account.IsEmpty()) m_accountBox.SelectString(-1, account);
  SLoePanelFields fields;
  fields.side = GetPanelText(kSideId);
  // The present side and quantity go in first: a saved text that ends after the side then leaves
  // the quantity as it is. When nothing can be read, the panel keeps what it shows.
  fields.quantity = m_quantityEdit.QtyToNum(GetPanelText(kQuantityId));
  if (ReadLoeFields(keys.Text("Fields").LeftWhole(511), fields)) {
    m_sideBox.SelectString(-1, fields.side);
    ShowSideOnSendButton();
    CString qty;
    qty.Format("%d", fields.quantity);
    m_quantityEdit.SetWindowText(qty);
    m_priceBox.SetWindowText(fields.price);
    m_tifBox.SelectString(-1, fields.tif);
    m_orderTypeBox.SelectString(-1, fields.orderType);
    m_auxPriceEdit.SetWindowText(DoubleToString(fields.auxPrice, false));
    m_destBox.SelectString(-1, fields.dest);
    m_livePrices = fields.livePrices == 1;
    static_cast<CButton*>(GetDlgItem(kLivePricesId))
        ->SetCheck(m_livePrices ? BST_CHECKED : BST_UNCHECKED);
  }
  // Ticked without reading a key, so a window restored from a layout is saved again unless the
  // trader unticks the box.
  static_cast<CButton*>(GetDlgItem(kKeepId))->SetCheck(BST_CHECKED);
  m_settingPanel = false;
  UpdateButtonTips();
  // Must come before LoadOrders: it can clear the order type and second price of the affected
  // rows, and the rows loaded next have to keep the values they were saved with.
  UpdatePanelStates();
  LoadOrders();
  // Side and symbols are remembered so that a reload rebuilds this list with fresh defaults
  // instead of reading the layout again.
  m_openedSide = GetPanelText(kSideId);
  m_openedSymbols.clear();
  for (const SLoeRow& row : m_rows) m_openedSymbols.push_back(row.symbol);
  FitFrameToGrid();
}
