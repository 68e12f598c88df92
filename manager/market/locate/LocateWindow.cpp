/*
 * Runs the locate monitor: a bar takes a new request, a frame owns the rows and deals with the
 * station, and a list view paints them. An update reaches the frame, which applies it to its
 * CLocateRows and then tells the view what changed. List items carry plain pointers to those rows,
 * so a change to the rows must be followed by the matching change to the list. The view ties
 * itself to the frame in OnInitialUpdate, which is why frame code tests m_view before it uses it.
 * A request travels from the bar through CheckLocateEntry to the main connection.
 */
#include "manager/market/locate/LocateWindow.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "socketlib/DataSocket.h"

namespace {

constexpr UINT kTextLocateExecuted = 5077;
constexpr UINT kTextLocateNoSymbol = 8853;
constexpr UINT kTextLocateCancelQuestion = 8850;
constexpr UINT kTextLocateCancelCaption = 8851;
constexpr UINT kTextLocateNothingSelected = 8852;
constexpr UINT kTextLocatePrintedSelection = 5074;
constexpr UINT kTextLocatePrintedAll = 5075;
constexpr UINT kLocateRowMenu = 8850;
constexpr DWORD kLocateCancelRight = 0x08;
constexpr int kLocateCellInset = 4;
constexpr int kLocateMailPaneWidth = 15;
constexpr int kLocateCountPaneWidth = 110;
// The middle of the spin's range of 0 to 32767, halved and rounded down.
constexpr int kLocateSpinMiddle = 16383;
constexpr COLORREF kLocateBack = RGB(24, 24, 24);
constexpr COLORREF kLocateOddBack = RGB(12, 12, 12);
constexpr COLORREF kLocateText = RGB(230, 230, 230);
constexpr COLORREF kLocateLines = RGB(45, 45, 45);

// The header menu: the window menu's three popups, the window's own commands, closing and exit.
constexpr SHeaderMenuEntry kLocateHeaderMenu[] = {
    HeaderPopup(0, 2613),       HeaderPopup(1, 3734),
    HeaderPopup(2, 2614),       HeaderSeparator(),
    HeaderWindowCommands(2615), HeaderSeparator(),
    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

using LocateColumn = SColumn<SLocateRow, SLocateContext>;
using LocateTable = CColumnTable<SLocateRow, SLocateContext>;

// The column table takes plain function pointers that receive no column id, so the id becomes a
// template argument and each column gets its own instance.
template <int Id>
CString LocateCellOf(const SLocateRow& row, const SLocateContext& ctx) {
  return LocateCellText(row, Id, ctx);
}

bool LocateStatusColour(const SLocateRow& row, const SLocateContext&, COLORREF& colour) {
  colour = CSharedDrawing::GetOrderStatusColor(row.order.get(), 100);
  return true;
}

// Listed in the order of LocateColumnId. The starting widths add up to 580, which the frame's
// default width of 604 has to cover; widen the frame when a column is added.
constexpr LocateColumn kLocateColumns[] = {
    {kLocTimeColumn, 2679, ColumnAlign::kLeft, 64, {.text = &LocateCellOf<kLocTimeColumn>}},
    {kLocStatusColumn,
     2722,
     ColumnAlign::kLeft,
     76,
     {.text = &LocateCellOf<kLocStatusColumn>, .colour = &LocateStatusColour}},
    {kLocSymbolColumn, 2619, ColumnAlign::kLeft, 56, {.text = &LocateCellOf<kLocSymbolColumn>}},
    {kLocQtyColumn, 5073, ColumnAlign::kRight, 64, {.text = &LocateCellOf<kLocQtyColumn>}},
    {kLocOfferQtyColumn,
     6094,
     ColumnAlign::kRight,
     80,
     {.text = &LocateCellOf<kLocOfferQtyColumn>}},
    {kLocOfferPriceColumn,
     2781,
     ColumnAlign::kLeft,
     60,
     {.text = &LocateCellOf<kLocOfferPriceColumn>}},
    {kLocAcctColumn, 2729, ColumnAlign::kLeft, 60, {.text = &LocateCellOf<kLocAcctColumn>}},
    {kLocDestColumn, 2728, ColumnAlign::kLeft, 60, {.text = &LocateCellOf<kLocDestColumn>}},
    {kLocUserColumn, 4776, ColumnAlign::kLeft, 60, {.text = &LocateCellOf<kLocUserColumn>}},
};

const LocateTable& LocateColumnTable() {
  static const SRowRules<SLocateRow> rules{
      [](const SLocateRow& row) { return row.order != nullptr; },
      [](const SLocateRow&) { return 0; }};
  static const LocateTable table(kLocateColumns, rules);
  return table;
}

// Without the station no account counts as known, so neither Fill nor Apply takes in a new row.
bool LocateAccountKnown(const CString& account) {
  if (!HasGlobal()) return false;
  const auto& accounts = StationCache().GetAccounts();
  return accounts.find(account) != accounts.end();
}

}  // namespace

// A row whose record was dropped gives empty text for every column. The status and price
// formatters may be unset, which also leaves their cells empty. Quantities are not grouped here:
// 12500 reads 12500.
CString LocateCellText(const SLocateRow& row, int id, const SLocateContext& ctx) {
  if (!row.order) return {};
  const COrderUpdateItem& order = *row.order;
  CString text;
  switch (id) {
    case kLocTimeColumn:
      return ToTimeDisplayGui(order.OrderTime);
    case kLocStatusColumn:
      return ctx.status ? ctx.status(order) : CString();
    case kLocSymbolColumn:
      return order.Sym;
    case kLocQtyColumn:
      text.Format("%d", order.Qty);
      return text;
    case kLocOfferQtyColumn:
      text.Format("%d", order.OfferQty);
      return text;
    case kLocOfferPriceColumn:
      return ctx.price ? ctx.price(order.OfferPrice) : CString();
    case kLocAcctColumn:
      return order.Acct;
    case kLocDestColumn:
      return order.Dest;
    case kLocUserColumn:
      return order.User;
    default:
      return {};
  }
}

// --- The entry bar -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLocateBar, CDialogBar)

BEGIN_MESSAGE_MAP(CLocateBar, CDialogBar)
ON_NOTIFY(UDN_DELTAPOS, CLocateBar::kSpin, OnSpin)
END_MESSAGE_MAP()

BOOL CLocateBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  // The controls must exist before they can be subclassed, so the base creates the bar first.
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_qty.SubclassDlgItem(kLocateQtyEdit, this);
  m_symbol.SubclassDlgItem(kLocateSymbolCombo, this);
  m_account.SubclassDlgItem(kLocateAcctCombo, this);
  if (HasGlobal()) {
    const int step = StationSettings().VurGeneral.QtyInc;
    // A step of zero or less would leave the spin without effect or turn it round, so 100 stands
    // in for it.
    m_qty.SetIncAmt(step > 0 ? step : 100);
  }
  // The spin never reaches an end: each click steps the edit from the middle.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) {
    spin->SetRange32(0, 32767);
    spin->SetPos32(kLocateSpinMiddle);
  }
  m_qty.SetWindowText("0");
  FillAccounts();
  FillDestinations();
  return TRUE;
}

// Offers the accounts whose flags permit locates, the same bit CheckLocateEntry tests. It starts
// from an empty list, so it can run again when the accounts are reloaded; the choice then returns
// to the first account.
void CLocateBar::FillAccounts() {
  m_account.ResetContent();
  if (!HasGlobal()) return;
  std::vector<CString> names;
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty() && account && (account->Flags & kLocateAccountFlag) != 0) {
      m_account.AddString(name);
      names.push_back(name);
    }
  }
  WidenDropDown(m_account, m_account, names);
  if (m_account.GetCount() > 0) m_account.SetCurSel(0);
}

void CLocateBar::FillDestinations() {
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kLocateDestCombo));
  if (!dests) return;
  dests->ResetContent();
  if (!HasGlobal()) return;
  // Destinations of instrument 'B' are the ones a locate request can name, since LocateRequestFor
  // sets that instrument. Several entries may share a destination, so each name is looked up
  // before it is added; that lookup ignores case.
  for (const auto& info : StationDestInfo()) {
    if (info && info->Instrument == 'B' && info->Dest != "*" && info->Type != 'A' &&
        dests->FindStringExact(-1, info->Dest) < 0) {
      dests->AddString(info->Dest);
    }
  }
  if (dests->GetCount() > 0) dests->SetCurSel(0);
}

// Returns what the controls hold without judging it: the symbol may carry blanks and any field may
// be empty. CheckLocateEntry decides afterwards.
SLocateEntry CLocateBar::ReadEntry() {
  SLocateEntry entry;
  CString qty;
  m_qty.GetWindowText(qty);
  entry.qty = m_qty.QtyToNum(qty);
  m_symbol.GetWindowText(entry.symbol);
  m_account.GetWindowText(entry.account);
  GetDlgItemText(kLocateDestCombo, entry.dest);
  return entry;
}

void CLocateBar::Reset() {
  // The call is given no text, so it has to run before the symbol edit is cleared below.
  m_symbol.AddStringToHistory();
  m_qty.SetWindowText("0");
  m_symbol.SetWindowText("");
  // An index of -1 clears the selection, which is the right state for an empty list.
  m_account.SetCurSel(m_account.GetCount() > 0 ? 0 : -1);
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kLocateDestCombo));
  if (dests) dests->SetCurSel(dests->GetCount() > 0 ? 0 : -1);
  m_qty.SetFocus();
}

bool CLocateBar::IsSymbolEdit(HWND wnd) const {
  // The edit part of a combo box is a child window of its own, and keyboard messages carry that
  // child's handle. Both the combo and its direct children therefore count.
  return wnd && (wnd == m_symbol.GetSafeHwnd() || ::GetParent(wnd) == m_symbol.GetSafeHwnd());
}

void CLocateBar::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* delta = reinterpret_cast<const NMUPDOWN*>(header);
  // Up on the spin is a larger quantity.
  m_qty.IncrementQty(delta->iDelta < 0 ? 1 : -1, 0, 0);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) {
    // The position returns to the middle, and the nonzero result set below refuses the control's
    // own change. Only the quantity moves, and the spin has room for the next click either way.
    spin->SetPos32(kLocateSpinMiddle);
  }
  *result = 1;
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLocateFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CLocateFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CLocateBar::kSend, OnSend)
ON_COMMAND(CLocateFrame::kCmdCancel, OnCancel)
ON_UPDATE_COMMAND_UI(CLocateFrame::kCmdCancel, OnUpdateCancel)
ON_COMMAND(CLocateFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CLocateFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CLocateFrame::CLocateFrame() : CBaseFrame(kKind) {
  SetSection(kSection);
  m_ctx.status = [](const COrderUpdateItem& order) { return CCodeTexts::OrderStatusText(&order); };
  // The price text falls back to a plain conversion when there is no station to ask for its
  // formatting.
  m_ctx.price = [](double price) {
    return HasGlobal() ? StationFormatting().FormatNumberGrouped(price, 2, 6, false)
                       : CString(DoubleToString(price, false));
  };
}

CLocateFrame::~CLocateFrame() = default;

BOOL CLocateFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Wide enough for every column at its starting width.
  cs.cx = 604;
  cs.cy = 460;
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
    TakeSavedPlace(cs, section.File(), section.Name(), true);
    // The switches are only read here, because the menu and bars cannot be shown or hidden before
    // the window exists. OnCreate applies them.
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    m_showStatus = bars.status;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CLocateFrame::OnCreate(LPCREATESTRUCT cs) {
  // A result of -1 from any step makes Windows abandon the creation of the frame.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0, 0, 0, 0};
  // The four panes must exist before SetPaneInfo can describe them. The first stretches and so
  // pushes the row count, the executed total and the mail pane to the right.
  status->SetIndicators(panes, 4);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kRowsPane, 0, SBPS_NORMAL, kLocateCountPaneWidth);
  status->SetPaneInfo(kExecutedPane, 0, SBPS_NORMAL, kLocateCountPaneWidth);
  status->SetPaneInfo(kMailPane, 0, SBPS_NOBORDERS, kLocateMailPaneWidth);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  if (!m_bar.Create(this, CLocateBar::kTemplate, CBRS_TOP, kBarId)) return -1;
  // Applied once both bars stand, so that the layout calculated next already leaves out the hidden
  // ones.
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

void CLocateFrame::OnFrameReady() {
  CString title = LoadResText(kTextLocate);
  // The text is shared with a menu, where '&' marks the access key; in a caption it would show as
  // a character.
  title.Remove('&');
  if (HasGlobal() && !StationCmdLine().Pid.IsEmpty()) {
    title += " - " + StationCmdLine().Pid;
  }
  SetWindowTitle(title);
  // Registration goes before the fill. An update that arrives in between is ignored by
  // ApplyUpdate, but the cache has already taken it, so the fill still finds its result.
  Register();
  FillRows();
}

// Asks for the order updates of each named account the cache holds at this moment. Accounts that
// come later are not covered, which is why OnStartupComplete registers again.
void CLocateFrame::Register() {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = true;
  reg.AddMsgType(MsgTypes::BulletOrderUpdateMsg);
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) reg.AddObject(name, false);
  }
  StationHub().SendRegistration(&reg, this);
}

void CLocateFrame::FillRows() {
  // While this is false ApplyUpdate ignores updates. Without the station it stays false and the
  // rows are left alone.
  m_filled = false;
  if (!HasGlobal()) return;
  CBaseCache& cache = StationCache();
  std::vector<COrderRef> orders;
  const CBaseCache::ListState* state = cache.GetOrderListState('B');
  // A list that is not loaded yet counts as empty. The window then shows no rows, and
  // OnOrderListLoaded fills it again when the list arrives.
  if (const COrderStore* store = cache.GetOrderStore('B'); store && state && state->ListLoaded) {
    store->ForEachOrder(
        [&](const COrderUpdateItem* order) { orders.push_back(cache.HoldOrder(order)); });
  }
  // Fill destroys the old rows while the list items still point at them, so Relist must follow
  // directly, before anything paints or reads the selection.
  m_rows.Fill(orders, &LocateAccountKnown);
  if (m_view) m_view->Relist();
  m_filled = true;
  ShowCounts();
}

void CLocateFrame::ApplyUpdate(const COrderUpdateMsg& update, const COrderUpdateItem* record) {
  if (!m_filled) return;
  const CLocateRows::Change change =
      m_rows.Apply(update.RecordId, update.TempId, update.Action, StationCache().HoldOrder(record),
                   &LocateAccountKnown);
  // An order of an account the desk does not hold ends here, without a repaint or a new count.
  if (change == CLocateRows::Change::kNone) return;
  // The key is worked out again from the ids, since Apply may just have moved the row from its
  // temporary id to its record id. After a removal the key finds nothing, and ShowChange allows
  // for that.
  if (m_view) m_view->ShowChange(change, LocateRowKey(update.RecordId, update.TempId));
  ShowCounts();
}

void CLocateFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg || msg->MsgType != MsgTypes::BulletOrderUpdateMsg) return;
  // The message type alone does not prove the class, so the cast is checked. The context is taken
  // as the cache's record for this order and may be null.
  if (const auto* update = dynamic_cast<const COrderUpdateMsg*>(msg)) {
    ApplyUpdate(*update, static_cast<const COrderUpdateItem*>(context));
  }
}

void CLocateFrame::OnOrderListLoaded(char instrument) {
  if (instrument == 'B') FillRows();
}

void CLocateFrame::OnAccountsLoaded() {
  // The cache drops its order records with the accounts: the rows stay, empty, till the refill.
  m_filled = false;
  // Only the handles go. The row objects stay alive, so the pointers in the list items remain
  // valid and the cells simply paint empty.
  m_rows.ForgetRecords();
  m_bar.FillAccounts();
  if (m_view) m_view->Invalidate(FALSE);
}

// The accounts and orders may have come in after OnFrameReady, so both of its steps run again with
// what the cache holds now.
void CLocateFrame::OnStartupComplete() {
  Register();
  FillRows();
}

void CLocateFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  // This rebuilds the list, so a destination the trader had picked returns to the first one.
  m_bar.FillDestinations();
  // The instance's colours may have changed; a hidden caption stays without its own.
  if (HasGlobal() && StationCmdLine().Multi && GetCustomCaption()) ShowInstanceCaption();
}

void CLocateFrame::SetWindowTitle(const CString& text) {
  CBaseFrame::SetWindowTitle(WithInstanceLabel(text));
}

void CLocateFrame::ShowCounts() {
  if (!m_statusBar) return;
  CString rows;
  // The number is passed as finished text, so the resource string needs one string placeholder and
  // not a numeric one. The same holds for the executed text below.
  rows.Format(LoadResText(kTextOrderCount).GetString(),
              FormatQty(m_rows.Size(), true, false).GetString());
  CString executed;
  // The 64-bit total goes through double, which holds whole numbers exactly up to 2^53.
  executed.Format(LoadResText(kTextLocateExecuted).GetString(),
                  DoubleToString(static_cast<double>(m_rows.ExecutedQty()), true).GetString());
  m_statusBar->SetPaneText(kRowsPane, rows);
  m_statusBar->SetPaneText(kExecutedPane, executed);
}

void CLocateFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (OpenMailAt(point)) return;
  CBaseFrame::OnLButtonDblClk(flags, point);
}

// Sees keys before the focused control does. Window switching comes first, then Backspace in the
// symbol and Enter; what is left goes to the base class.
BOOL CLocateFrame::PreTranslateMessage(MSG* msg) {
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_BACK && m_bar.IsSymbolEdit(msg->hwnd)) {
    // Backspace starts a new symbol rather than editing the last one.
    m_bar.Symbol().SetWindowText("");
  }
  // Bit 30 of a key-down message is set when the key was already down. Without this test a held
  // Enter would send one locate after another.
  const bool repeated = (msg->lParam & (1 << 30)) != 0;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !repeated) {
    CWnd* focus = CWnd::GetFocus();
    // Enter means two things: with the focus on the list it opens the selected order's history,
    // and anywhere else in the frame it sends the entry.
    if (m_view && focus && focus->GetSafeHwnd() == m_view->GetSafeHwnd()) {
      m_view->OpenHistory();
    } else {
      SendLocate();
    }
    return TRUE;
  }
  return CBaseFrame::PreTranslateMessage(msg);
}

BOOL CLocateFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam marks a menu or accelerator command. Notifications from controls carry a window
  // handle there and must not be taken for hot keys.
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CLocateFrame::SendLocate() {
  if (!HasGlobal()) return;
  CDataSocket* main = StationSession().GetMainConnection();
  // The connection is tested before the entry is read, so the trader's input stays in the bar for
  // another try.
  if (!main) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNotConnected), LoadResText(kTextDomeCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  const SLocateEntry entry = m_bar.ReadEntry();
  const auto& accounts = StationCache().GetAccounts();
  // An account missing from the cache and one present without its item both answer nothing, so
  // both are refused as unknown. An account that exists but lacks the permit bit gets a refusal of
  // its own.
  const auto refusal = CheckLocateEntry(entry, [&](const CString& name) -> std::optional<int> {
    const auto found = accounts.find(name);
    if (found == accounts.end() || !found->second) return std::nullopt;
    return found->second->Flags;
  });
  if (refusal) {
    // The symbol's own wording: the shared text asks for a symbol to add.
    const UINT text = refusal->textId == 2664 ? kTextLocateNoSymbol : refusal->textId;
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextDomeCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    // The refusal names the control at fault, so the trader lands on the field to correct, with
    // the other fields untouched.
    if (CWnd* control = m_bar.GetDlgItem(refusal->controlId)) control->SetFocus();
    return;
  }
  COrderMsg request = LocateRequestFor(entry, StationCmdLine().Pid);
  // Fills the source fields that the two origin lines below copy, so it has to come first.
  main->SetSourceInfo(&request);
  request.OriginHostName = request.SourceHostName.Str();
  request.OriginIp = request.SourceIp.Str();
  request.SourceThreadId = StationHub().RequesterWireId(this);
  StationSession().SendToServer(&request);
  // The bar is cleared only on this path; a refused entry keeps its text.
  m_bar.Reset();
}

void CLocateFrame::OnUpdateCancel(CCmdUI* cmd) {
  // Offered when the station's features include the cancel bit and at least one row is selected. A
  // frame without its view yet counts as having no selection.
  cmd->Enable(HasGlobal() && (StationConfig().Features & kLocateCancelRight) != 0 && m_view &&
              !m_view->SelectedKeys().empty());
}

void CLocateFrame::CancelSelected() {
  if (!HasGlobal() || !m_view) return;
  // Keys are copied rather than row pointers, because updates may remove rows while the question
  // is open and between the spaced cancels.
  const std::vector<CString> keys = m_view->SelectedKeys();
  if (keys.empty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextLocateNothingSelected),
                LoadResText(kTextLocateCancelCaption), MB_OK | MB_ICONINFORMATION, nullptr);
    return;
  }
  CString question;
  question.Format(LoadResText(kTextLocateCancelQuestion).GetString(),
                  static_cast<int>(keys.size()));
  // The second button, No, is the default, so a stray Enter does not cancel orders.
  if (XMessageBox(GetSafeHwnd(), question, LoadResText(kTextLocateCancelCaption),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) != IDYES) {
    return;
  }
  // Each locate is found again by its key at its turn: an update during the wait may have
  // removed its row or filled it.
  SendSpacedCancels(*this, keys.size(), kCancelSpacingMs, StationHub().RequesterWireId(this),
                    [&](std::size_t i) { return m_rows.CancelTarget(keys[i]); });
}

void CLocateFrame::WriteSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  CString bars;
  // The order is caption, menu, a constant 0 and status bar: a frame with caption and menu but a
  // hidden status bar writes "1,1,0,0".
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  // The rectangle of a minimised or maximised window is not its normal place, so the position
  // saved earlier is kept in those states.
  if (!IsIconic() && !IsZoomed()) WriteWindowPos(*this, section.File(), kSection, kSection);
  section.SetSwitch("Topmost", IsTopmost());
  section.SetSwitch("Tabstop", IsTabStop());
  if (m_view) m_view->SaveSettings(section.File(), kSection);
}

void CLocateFrame::SaveSettings() { WriteSettings(); }

// The instance number is ignored: both ways of saving write to the same section of the layout
// file.
void CLocateFrame::SaveInstance(int) { WriteSettings(); }

void CLocateFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CLocateFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLocateView, CListWindowView)

BEGIN_MESSAGE_MAP(CLocateView, CListWindowView)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_COMMAND(CLocateView::kCmdHistory, OnHistory)
ON_UPDATE_COMMAND_UI(CLocateView::kCmdHistory, OnUpdateHistory)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAnyRow)
ON_COMMAND(CLocateView::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CLocateView::CLocateView() = default;
CLocateView::~CLocateView() = default;

void CLocateView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CLocateFrame*>(GetParentFrame());
  // From here on the frame can reach the list. Its earlier calls found no view and changed the
  // rows alone.
  if (m_frame) m_frame->SetView(this);
  SetUpList(false);
  if (!m_frame) return;
  // The bound columns join the shared table to this frame's formatters, so they cannot be made
  // without a frame. The view owns them, and UseColumns receives a plain pointer that must stay
  // valid.
  m_columns = std::make_unique<CBoundColumns<SLocateRow, SLocateContext>>(LocateColumnTable(),
                                                                          m_frame->Context());
  UseColumns(m_columns.get());
  if (HasGlobal()) {
    BuildColumns(StationWindows().GetLayoutFileName(), CLocateFrame::kSection);
    LOGFONT font{};
    if (CSettingsSection(StationWindows().GetLayoutFileName(), CLocateFrame::kSection)
            .Font(font, nullptr)) {
      // The font is a member because the list control keeps the handle without copying the font.
      m_font.CreateFontIndirect(&font);
      GetListCtrl().SetFont(&m_font);
    }
  }
  GetListCtrl().SetBkColor(kLocateBack);
  GetListCtrl().SetTextColor(kLocateText);
  // Newest on top until the trader sorts; the first click on a heading sorts it ascending.
  m_ascending = true;
}

// Widths are stored by column id, but the order is stored by position. Both lists may be short,
// missing or partly invalid, so they are laid over the table's defaults one value at a time.
void CLocateView::BuildColumns(const CString& file, const CString& section) {
  const CSettingsSection settings(file, section);
  std::array<int, kColumnCount> widths{};
  std::array<int, kColumnCount> order{};
  for (int id = 0; id < kColumnCount; ++id) {
    widths[static_cast<std::size_t>(id)] = LocateColumnTable().Width(id);
    order[static_cast<std::size_t>(id)] = id;
  }
  std::array<int, kColumnCount> stored{};
  const int storedWidths = settings.IntList("OrderWidths", "", stored.data(), kColumnCount);
  for (int i = 0; i < storedWidths; ++i) {
    // A negative stored width is passed over and the table's width stands. Zero is accepted.
    if (stored[static_cast<std::size_t>(i)] >= 0) {
      widths[static_cast<std::size_t>(i)] = stored[static_cast<std::size_t>(i)];
    }
  }
  const int storedOrder = settings.IntList("OrderCols", "", stored.data(), kColumnCount);
  // Positions the file does not give keep their own column; a column named twice keeps its
  // first place.
  std::array<bool, kColumnCount> placed{};
  std::vector<int> ids;
  for (int i = 0; i < storedOrder; ++i) {
    const int id = stored[static_cast<std::size_t>(i)];
    // With nine columns, a stored order of 3,1,3 first gives 3,1; the loop below then adds
    // 0,2,4,5,6,7,8. No column is lost or shown twice, whatever the file says.
    if (id >= 0 && id < kColumnCount && !placed[static_cast<std::size_t>(id)]) {
      placed[static_cast<std::size_t>(id)] = true;
      ids.push_back(id);
    }
  }
  for (int id = 0; id < kColumnCount; ++id) {
    if (!placed[static_cast<std::size_t>(id)]) ids.push_back(id);
  }
  // The layout opens with one default-made entry ahead of the real columns. A column's place in
  // `ids` is therefore not its list index, and ColumnIndexOf is asked for it below.
  std::vector<COrvColumn> layout(1);
  for (const int id : ids) {
    COrvColumn column;
    column.Set(id, widths[static_cast<std::size_t>(id)]);
    layout.push_back(column);
  }
  BuildListColumns(layout, {0, 0, 60});
  for (const int id : ids) {
    const int index = ColumnIndexOf(id);
    if (index >= 0) {
      GetListCtrl().SetColumnWidth(index, std::max(widths[static_cast<std::size_t>(id)], 0));
    }
  }
}

void CLocateView::SaveSettings(const CString& file, const CString& section) {
  // Before the columns are built there is no layout to capture, and saving would replace the
  // trader's stored one with nothing.
  if (!GetSafeHwnd() || !AreColumnsBuilt()) return;
  std::array<COrvColumn, kColumnCount + 2> layout{};
  CaptureLayout(layout);
  std::array<int, kColumnCount> widths{};
  std::vector<int> order;
  for (const COrvColumn& column : layout) {
    // The captured layout has room for two entries more than the table has columns; those without
    // a valid column id are skipped. The check also guards the array index below.
    if (column.ColumnId < 0 || column.ColumnId >= kColumnCount) continue;
    // Indexed by column id, as BuildColumns reads it back, while `order` collects the ids in their
    // captured sequence.
    widths[static_cast<std::size_t>(column.ColumnId)] = column.Width;
    order.push_back(column.ColumnId);
  }
  const CSettingsSection settings(file, section);
  settings.SetIntList("OrderWidths", widths.data(), kColumnCount);
  settings.SetIntListNonNeg("OrderCols", order.data(), static_cast<int>(order.size()));
  if (CFont* font = GetListCtrl().GetFont()) {
    LOGFONT logFont{};
    if (font->GetLogFont(&logFont)) settings.SetFont(logFont, nullptr);
  }
}

void CLocateView::Relist() {
  if (!m_frame || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  const auto& rows = m_frame->Rows().Shown();
  // Redrawing stops while the list is emptied and filled again, which avoids flicker and
  // half-filled states on screen.
  list.SetRedraw(FALSE);
  list.DeleteAllItems();
  for (int item = 0; item < static_cast<int>(rows.size()); ++item) {
    // Each item carries the address of its row, through which RowAt finds it later. The row
    // belongs to the frame, and the item must go when the row does.
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, item, LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(rows[static_cast<std::size_t>(item)]));
  }
  list.SetRedraw(TRUE);
  // The rows come in the cache's order, so a sort the trader chose earlier has to be applied
  // again. A negative index means no sort is active.
  if (m_sortIndex >= 0) SortList(m_sortIndex, m_ascending);
  // Deleting the items dropped the selection, so a list that is not empty starts with its first
  // row selected and focused.
  if (list.GetItemCount() > 0 && list.GetSelectedCount() == 0) {
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  Invalidate(FALSE);
}

void CLocateView::ShowChange(CLocateRows::Change change, const CString& key) {
  if (!m_frame || !GetSafeHwnd()) return;
  const SLocateRow* row = m_frame->Rows().Find(key);
  CListCtrl& list = GetListCtrl();
  switch (change) {
    case CLocateRows::Change::kAdded:
      // Item 0 matches Apply, which puts a new row at the front. A sorted list is not sorted again
      // here, so the new row stays on top until the next sort.
      list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      reinterpret_cast<LPARAM>(row));
      Invalidate(FALSE);
      return;
    case CLocateRows::Change::kRemoved: {
      // The row is gone from the frame's rows: its item is the one the rows no longer hold.
      for (int item = 0; item < list.GetItemCount(); ++item) {
        // The removed row is already destroyed, so `held` may point at freed memory. It is only
        // compared by address and must not be read.
        const auto* held = reinterpret_cast<const SLocateRow*>(list.GetItemData(item));
        const auto& shown = m_frame->Rows().Shown();
        if (std::find(shown.begin(), shown.end(), held) == shown.end()) {
          list.DeleteItem(item);
          // One update removes at most one row, and the item numbers have shifted after the
          // deletion.
          break;
        }
      }
      Invalidate(FALSE);
      return;
    }
    case CLocateRows::Change::kChanged:
      InvalidateItem(FindVisibleItem(reinterpret_cast<DWORD_PTR>(row)));
      return;
    case CLocateRows::Change::kNone:
      return;
  }
}

void CLocateView::SortList(int index, bool ascending) {
  if (!m_frame) return;
  const int id = ColumnIdAt(index);
  if (id < 0) return;
  // Sort takes a flag for descending, hence the negation. It reorders the frame's pointers only;
  // the list items still hold the old arrangement.
  m_frame->Rows().Sort(id, !ascending, m_frame->Context().status);
  // The items take the rows' new order; the selection goes with its rows.
  std::vector<const SLocateRow*> selected;
  // The selection must be read before the loop below rewrites the item data, or it would name
  // whichever rows had moved into the selected places.
  for (const CString& key : SelectedKeys()) selected.push_back(m_frame->Rows().Find(key));
  CListCtrl& list = GetListCtrl();
  const auto& rows = m_frame->Rows().Shown();
  for (int item = 0; item < list.GetItemCount() && item < static_cast<int>(rows.size()); ++item) {
    const SLocateRow* row = rows[static_cast<std::size_t>(item)];
    // Items stay where they are and receive other rows. With A, B, C shown and A selected, a
    // descending sort gives C, B, A, and the selection moves from item 0 to item 2.
    list.SetItemData(item, reinterpret_cast<DWORD_PTR>(row));
    const bool chosen = std::find(selected.begin(), selected.end(), row) != selected.end();
    // The mask covers the selected state alone, so the focus stays on its item.
    list.SetItemState(item, chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  Invalidate(FALSE);
}

// An item number outside the list answers null. The pointer is good until the frame next removes
// or refills its rows, so callers that wait should keep the key instead.
const SLocateRow* CLocateView::RowAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<const SLocateRow*>(GetListCtrl().GetItemData(item));
}

int CLocateView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

std::vector<CString> CLocateView::SelectedKeys() const {
  std::vector<CString> keys;
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    if ((list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    if (const SLocateRow* row = RowAt(item)) keys.push_back(row->key);
  }
  return keys;
}

void CLocateView::OpenHistory() {
  // History concerns a single order, so it opens for exactly one selected row. The menu command is
  // enabled by the same test, but Enter and a double click arrive here directly.
  if (!HasGlobal() || GetListCtrl().GetSelectedCount() != 1) return;
  const SLocateRow* row = RowAt(GetListCtrl().GetNextItem(-1, LVNI_SELECTED));
  // After the cache has dropped its records the row is still listed but has no record id to look
  // up.
  if (!row || !row->order) return;
  SWindowArgs args;
  args.numbers = {row->order->RecordId, 0};
  args.instrument = 'B';
  StationWindows().OpenOrderHistoryWindow(args);
}

void CLocateView::OnUpdateHistory(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() == 1);
}

void CLocateView::OnCopy() { CopyToClipboard(SelectedCellsText()); }

void CLocateView::OnUpdateCopy(CCmdUI* cmd) { cmd->Enable(GetListCtrl().GetSelectedCount() > 0); }

void CLocateView::OnSelectAll() {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
  Invalidate(FALSE);
}

void CLocateView::OnUpdateAnyRow(CCmdUI* cmd) { cmd->Enable(GetItemCount() > 0); }

void CLocateView::OnToOrderWindow() {
  if (HasGlobal() && m_frame) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CLocateView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenHistory();
}

void CLocateView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kLocateRowMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The click position is relative to the list, and TrackPopupMenu wants screen coordinates.
  CPoint screen = click->ptAction;
  GetListCtrl().ClientToScreen(&screen);
  // The frame is the menu's owner, so the chosen command goes to it and is routed from there, as
  // the cancel command needs. The call returns once the menu has closed, so the local menu object
  // lives long enough.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

CString CLocateView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? kTextLocatePrintedSelection : kTextLocatePrintedAll);
}

CString CLocateView::PrintedUser() const { return HasGlobal() ? StationCmdLine().Pid : CString(); }

CWnd* CLocateView::HeaderWindow() const { return m_frame; }

SHeaderMenu CLocateView::HeaderMenu() const { return {kLocateHeaderMenu, CLocateFrame::kTemplate}; }

BOOL CLocateView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Header commands are taken first; what they do not claim follows the usual command path.
  if (TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CListWindowView::OnCommand(wParam, lParam);
}

void CLocateView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const SLocateRow* row = RowAt(item);
  CListCtrl& list = GetListCtrl();
  const bool selected = (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // The highlight wins over the stripes. Stripes follow the item number and not the row, so they
  // keep alternating after a sort: item 0 gets the plain background, item 1 the darker one.
  const COLORREF back =
      selected ? GetSysColor(COLOR_HIGHLIGHT) : (item % 2 == 1 ? kLocateOddBack : kLocateBack);
  dc->FillSolidRect(rowRect, back);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = list.GetFont();
  // The old font is kept so that it can be put back at the end; the device context must not leave
  // here with the list's font still selected.
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  CGridLines grid;
  for (const SCell& layout : LayOutCells()) {
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    // The line is added before the checks below, so a cell without a row or column still has its
    // border.
    grid.AddVertical(cell.left, cell.top, cell.bottom);
    const int id = ColumnIdAt(layout.column);
    if (!row || id < 0 || !m_frame) continue;
    COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kLocateText;
    // The table may replace the default colour, as the status column does. Selected rows skip this
    // so that their text keeps the highlight's contrast.
    if (!selected) LocateColumnTable().Colour(*row, id, m_frame->Context(), text);
    DrawCellText(*dc, cell, CellText(item, layout.column), text,
                 DrawTextFormat(LocateColumnTable().Align(id)), kLocateCellInset);
  }
  grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.top);
  // The rectangle's bottom edge lies just outside it, so the last line inside the row is one
  // higher.
  grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
  // The grid is drawn after the cells, so neither the background nor the text covers its lines.
  grid.Draw(*dc, kLocateLines);
  if (old) dc->SelectObject(old);
}
