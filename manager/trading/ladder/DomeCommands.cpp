// The ladder's commands beyond clicks on its rows: the hot keys that send at once, the hot-key
// buttons under the flatten button and their editor, flatten, the number pads and the quantity
// spin, the order-bar and scroll-bar toggles, the trade menu of a price row, the contract
// dragged out of the symbol field, and the trade sound.

#include <algorithm>
#include <cstdio>
#include <optional>

#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/ColumnLayout.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/FlattenParams.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/ladder/DomeDialogs.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/windows/NumpadDlg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextFlattenCaption = 9400;
constexpr UINT kTextFlattenQuestion = 9401;
// Closes every position of the symbol.
constexpr int kCloseAllPositions = 19;
// The editor's bar of the ladder is one column: no rows to choose.
constexpr int kDomeHotKeyRows = 1;
// Between the flatten button and the first hot-key button under it.
constexpr int kDomeHotKeyGap = 6;

// Narrows each command to the WORD the editor works with. The loop runs to the bar's size but also
// indexes the buttons, so the bar must not hold more than the 12 entries.
CHkButtonBar ToButtonBar(const std::array<SDomeHotKeyButton, 12>& buttons) {
  CHkButtonBar bar{};
  for (std::size_t i = 0; i < bar.size(); ++i) {
    bar[i] = {static_cast<WORD>(buttons[i].command), buttons[i].back, buttons[i].text};
  }
  return bar;
}

// The way back from ToButtonBar, slot for slot. The fields are assigned by position, so the order
// of command, background and text has to match the settings struct.
void FromButtonBar(const CHkButtonBar& bar, std::array<SDomeHotKeyButton, 12>& buttons) {
  for (std::size_t i = 0; i < bar.size(); ++i) {
    buttons[i] = {bar[i].CommandId, bar[i].Background, bar[i].Text};
  }
}

}  // namespace

// --- Hot keys that send --------------------------------------------------------------------------

// The ladder answers for a row with its order bar and the destination's defaults.
class CDomeView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  // Keeps a bare reference to the view, so a source must not outlive it. ExecuteHotKeyOrder builds
  // one on the stack for a single send.
  explicit CHotKeySource(CDomeView& view) : m_view(view) {}

  std::optional<CString> CurrentDestination() override {
    return m_view.GetFieldText(kDestId).Trim();
  }
  std::optional<CString> CurrentAccount() override {
    return m_view.GetFieldText(kAccountId).Trim();
  }
  std::optional<int> CurrentQuantity() override {
    return m_view.m_quantityEdit.QtyToNum(m_view.GetFieldText(kQuantityId));
  }
  std::optional<CString> CurrentPrice() override { return m_view.GetFieldText(kPriceId).Trim(); }
  std::optional<CString> CurrentSecondPrice() override {
    return m_view.GetFieldText(kLimitId).Trim();
  }
  // The bar's currency, else the symbol's at the destination.
  std::optional<CString> CurrentCurrency(const CString& dest) override {
    const CString shown = m_view.GetFieldText(kCurrencyId).Trim();
    return shown.IsEmpty() ? StationDests().GetSymbolCurrency(dest, 'F', m_view.m_quote.get())
                           : shown;
  }
  std::optional<char> CurrentTif(const CString& dest) override {
    // A code of 0 or '?' counts as no choice in the bar. The destination's default is taken then,
    // and DefaultTif in turn ends in 'D', so the sender gets a usable code in each case.
    const char tif = TifStringToCode(m_view.GetFieldText(kTifId).Trim().GetString());
    return tif == 0 || tif == '?' ? DefaultTif(dest) : tif;
  }
  CString DefaultDestination() override { return m_view.GetDefaultDest(); }
  CString DefaultAccount(const CString& dest) override { return m_view.DefaultAccountFor(dest); }
  char DefaultTif(const CString& dest) override {
    const char tif = TifStringToCode(StationDests().GetDestInfoTif(dest, 'F').Trim().GetString());
    return tif == '?' || tif == 0 ? 'D' : tif;
  }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    return m_view.DefaultPriceOf(side);
  }
  // The order bar's quantity serves buys and sells alike; neither the side nor the position
  // changes it.
  int DefaultQuantity(char /*side*/, int /*position*/) override { return m_view.GetOrderQty(); }
  int Position(const CString& /*account*/) override { return m_view.GetPosition(); }
  double EvalPrice(const CString& keyword, double offset) override {
    return StationFormatting().EvalPriceKeyword(keyword, offset, m_view.m_quote.get());
  }
  void AccountChosen(const CString& /*account*/) override { m_view.RefreshPosition(false, false); }
  bool Check(COrderMsg& order) override {
    // The ladder's own rule about the side comes first, and the shared check runs only for an
    // order that passes it. A fault text of 0 means no fault; any other is shown at the control
    // ControlOf finds for the field.
    if (m_view.RefusesSide(order.Side)) return false;
    const hotkeys::SOrderFault fault = hotkeys::CheckHotKeyOrder(StationCache(), order);
    if (fault.text == 0) return true;
    m_view.ShowInputError(fault.text, ControlOf(fault.field));
    return false;
  }
  void Refused(UINT text, const COrderMsg* /*order*/) override { m_view.ShowInputError(text, 0); }
  // The ladder's own confirmation, which may send the order the other way round.
  bool BeforeSend(COrderMsg& order) override {
    if (!m_view.AsksToConfirm()) return true;
    CWndGuard guard(&m_view);
    CDomeConfirmDlg confirm(&order, &m_view);
    const auto answer = StationWindows().DoModal(&confirm, true);
    // A modal dialog pumps messages, so the view can be gone when it returns. The guard is asked
    // first, and an order of a destroyed view is not sent even after OK.
    return guard.IsAlive() && answer == IDOK;
  }

 private:
  // A fault of the side points at the buy button. A field without a case of its own, the price
  // among them, leads to the price field.
  static UINT ControlOf(hotkeys::Field field) {
    switch (field) {
      case hotkeys::Field::Quantity:
        return kQuantityId;
      case hotkeys::Field::Symbol:
        return kSymbolId;
      case hotkeys::Field::Destination:
        return kDestId;
      case hotkeys::Field::Account:
        return kAccountId;
      case hotkeys::Field::TimeInForce:
        return kTifId;
      case hotkeys::Field::Side:
        return kBuyId;
      default:
        return kPriceId;
    }
  }

  CDomeView& m_view;
};

CString CDomeView::GetDefaultDest() const {
  if (!HasGlobal()) return CString();
  CString dest = StationDests().GetListExchDest(nullptr, 'F');
  dest.Trim();
  // A destination the bar does not offer is no default: its first one is.
  if ((dest.IsEmpty() || m_destBox.FindStringExact(-1, dest) < 0) && m_destBox.GetCount() > 0) {
    // Reached only when the list has an entry, so index 0 exists. With an empty list the station's
    // answer stays as it came, and callers may get an empty destination.
    m_destBox.GetLBText(0, dest);
  }
  return dest;
}

// Tries the destination's default account first, but takes it only if the cache knows it. Next
// comes the first cached account with instrument 'F', null entries being passed over, and last an
// empty string. An empty destination skips the first step.
CString CDomeView::DefaultAccountFor(const CString& dest) const {
  if (!HasGlobal()) return CString();
  CBaseCache& cache = StationCache();
  CString account = dest.IsEmpty() ? CString() : StationDests().GetDestInfoText(dest, 'F');
  account.Trim();
  if (!account.IsEmpty() && cache.FindAccount(account)) return account;
  // Without a default of the destination that the station knows, the first futures account.
  for (const auto& [name, acct] : cache.GetAccounts()) {
    if (acct && acct->Instrument == 'F') return name;
  }
  return CString();
}

std::optional<hotkeys::SDefaultPrice> CDomeView::DefaultPriceOf(char side) const {
  if (!HasGlobal() || !StationSettings().VurGeneral.PriceDef) return std::nullopt;
  const auto& general = StationSettings().VurGeneral;
  // Before the open the trader's pre-market defaults.
  const bool opened = m_quote && m_quote->OpenPrice != 0;
  if (IsBuyOrder(side)) {
    return hotkeys::SDefaultPrice{opened ? general.BuyPrice : general.BuyPricePre,
                                  opened ? general.BuyInc : general.BuyIncPre,
                                  opened ? general.BuyStp : general.BuyStpPre};
  }
  return hotkeys::SDefaultPrice{opened ? general.SellPrice : general.SellPricePre,
                                opened ? general.SellInc : general.SellIncPre,
                                opened ? general.SellStp : general.SellStpPre};
}

void CDomeView::OnOrderHotKey(WORD id) {
  // While one key is armed, waiting for its symbol's data, further keys are dropped. Otherwise
  // they would overwrite m_hotKeyId and the wait would end in a different order.
  if (!m_frame || !HasGlobal() || m_hotKeyArmed) return;
  // The id is kept and not the row pointer: the order may run later, and ExecuteHotKeyOrder looks
  // the row up again, so a table edited in between leaves no dangling pointer.
  m_hotKeyId = id;
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  if (!row) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    DoSpecialHotKey(*row);
    return;
  }
  if (!row->IsOrderKey()) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  // A row without a symbol sends for this contract at once: no data would come to release a
  // wait for it.
  if (!symbol.IsEmpty() && symbol != CHotKeyTable::MarkerCurrent() &&
      symbol != m_frame->GetSymbol()) {
    // Armed before the symbol is set, so that whatever the change sets off already finds the key
    // waiting.
    m_hotKeyArmed = true;
    m_frame->SetSymbol(symbol, false, true);
    // A symbol the ladder does not take brings no depth: nothing is left waiting.
    if (m_frame->GetSymbol() != symbol) m_hotKeyArmed = false;
    return;
  }
  ExecuteHotKeyOrder();
}

// Sends the row remembered in m_hotKeyId for the contract the ladder shows now. It runs directly
// from OnOrderHotKey when no symbol change is needed. A row no longer in the table, or a ladder
// without a contract, ends it quietly.
void CDomeView::ExecuteHotKeyOrder() {
  if (!m_frame || !HasGlobal()) return;
  const CHotKeyRow* row = StationHotKeys().FindRow(m_hotKeyId);
  if (!row || m_frame->GetSymbol().IsEmpty()) return;
  hotkeys::SHotKeyOrderInput input;
  input.symbol = m_frame->GetSymbol();
  input.instrument = 'F';
  input.listingExch = m_quote ? QuoteTypeOf(*m_quote) : 0;
  input.quote = m_quote;
  input.blankTifIsDefault = true;
  input.view = this;
  input.questionOwner = this;
  input.frame = m_frame;
  CHotKeySource source(*this);
  CWndGuard guard(this);
  // Sending can open the confirmation of BeforeSend, during which the view may be destroyed.
  // AfterSend works on the view, so it needs both a complete send and a living window.
  if (hotkeys::SendHotKeyOrders(*row, input, source).complete && guard.IsAlive()) {
    AfterSend();
  }
}

// --- Hot-key buttons -----------------------------------------------------------------------------

void CDomeView::LayoutHotKeyButtons() {
  CWnd* flatten = GetDlgItem(kFlattenId);
  if (!flatten || !HasGlobal()) return;
  CRect place;
  flatten->GetWindowRect(&place);
  ScreenToClient(&place);
  // The buttons take the flatten button's size and stack below it, with the gap only before the
  // first. A flatten button at top 100 and 20 high puts the first one at 126 and the next at 146.
  place.OffsetRect(0, place.Height() + kDomeHotKeyGap);
  const CHotKeyTable& keys = StationHotKeys();
  for (std::size_t slot = 0; slot < m_hkButtons.size(); ++slot) {
    COrvButton& button = m_hkButtons[slot];
    if (!button.GetSafeHwnd()) continue;
    const SDomeHotKeyButton& entry = m_settings.hotKeyButtons[slot];
    const WORD command = static_cast<WORD>(entry.command);
    // An empty entry leaves no gap.
    if (command == 0) {
      button.SetWindowText("");
      button.ShowWindow(SW_HIDE);
      continue;
    }
    // A command whose row has left the table still takes its place in the stack, with a blank
    // label. Whether it can be pressed is decided separately by HkButtonCommand, the same lookup
    // OnHotKeyButton makes on a click.
    const CHotKeyRow* row = keys.FindRow(command);
    button.MoveWindow(place);
    button.m_faceColor = entry.back;
    button.m_textColor = entry.text;
    button.SetWindowText(row ? row->Label : CString());
    button.EnableWindow(HkButtonCommand(keys, command) ? TRUE : FALSE);
    button.ShowWindow(SW_SHOW);
    button.Invalidate();
    place.OffsetRect(0, place.Height());
  }
}

void CDomeView::OnHotKeyButtonClicked(UINT id) {
  const UINT* found = std::find(std::begin(kHotKeyButtonIds), std::end(kHotKeyButtonIds), id);
  if (found != std::end(kHotKeyButtonIds)) {
    // The id's place in kHotKeyButtonIds is the slot, so that array, m_hkButtons and the settings'
    // hotKeyButtons must keep the same order.
    OnHotKeyButton(static_cast<int>(found - std::begin(kHotKeyButtonIds)));
  }
}

void CDomeView::OnHotKeyButton(int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_hkButtons.size()) || !HasGlobal()) return;
  const WORD id =
      static_cast<WORD>(m_settings.hotKeyButtons[static_cast<std::size_t>(slot)].command);
  const auto command = HkButtonCommand(StationHotKeys(), id);
  if (!command) return;
  // The flag beside the id picks the path. When it is set, the click goes the way of an order hot
  // key, with its symbol change and confirmation; otherwise it is handled as any other hot key.
  if (command->second) {
    OnOrderHotKey(command->first);
  } else {
    OnHotKey(command->first);
  }
}

void CDomeView::OnEditHotKeyButtons() {
  if (!HasGlobal()) return;
  // The editor gets a copy, so the settings stay untouched until OK is confirmed and the view is
  // known to be alive. LayoutControls then brings the new entries to the buttons.
  CHkButtonBar bar = ToButtonBar(m_settings.hotKeyButtons);
  CWndGuard guard(this);
  CHkButtonBarDlg editor(bar, kDomeHotKeyRows, true, this);
  if (StationWindows().DoModal(&editor, true) != IDOK || !guard.IsAlive()) return;
  FromButtonBar(bar, m_settings.hotKeyButtons);
  LayoutControls();
}

// --- Order-bar buttons ---------------------------------------------------------------------------

void CDomeView::OnScrollUp() {
  if (m_listMode || m_model.GetRowCount() == 0) return;
  const CCellRange visible = m_grid.GetVisibleNonFixedCellRange();
  // Row 0 is the heading and the price rows count from 1, so a first visible row of 1 means the
  // top is reached. With row 5 on top, row 4 is brought into view.
  if (visible.GetMinRow() > 1) {
    m_grid.EnsureVisible(visible.GetMinRow() - 1, 0);
  } else {
    // The top row shows: the ladder grows a tick upwards (nothing for a contract without a tick).
    const int row = m_model.ExtendUp();
    if (row < 0) return;
    // The grid has to take the added row from the model before it can be scrolled to.
    RefreshLadder();
    m_grid.EnsureVisible(row, 0);
  }
  m_grid.Invalidate();
}

void CDomeView::OnScrollDown() {
  if (m_listMode || m_model.GetRowCount() == 0) return;
  // Read once, before any scrolling, so both steps below count from the old range. With rows 5 to
  // 24 of 30 in view, row 25 is brought in and then row 6 is kept in sight.
  const CCellRange visible = m_grid.GetVisibleNonFixedCellRange();
  if (visible.GetMaxRow() < m_model.GetRowCount()) {
    m_grid.EnsureVisible(visible.GetMaxRow() + 1, 0);
  } else {
    // The last row shows, so the ladder grows at the bottom; a negative row means it could not,
    // and nothing is moved.
    const int row = m_model.ExtendDown();
    if (row < 0) return;
    RefreshLadder();
    m_grid.EnsureVisible(row, 0);
  }
  // The row under the first one shown stays in sight.
  m_grid.EnsureVisible(visible.GetMinRow() + 1, 0);
  m_grid.Invalidate();
}

void CDomeView::OnFlatten() {
  if (!m_frame || !HasGlobal() || m_frame->GetSymbol().IsEmpty()) return;
  // The question may outlive the window: what the close needs is copied first.
  const CString symbol = m_frame->GetSymbol();
  if (StationSettings().Misc.MultiCoverConfirm) {
    CWndGuard guard(this);
    // "No" is the preset button, so a stray Enter does not close the position. With the
    // confirmation switched off in the settings, the close goes out at once.
    const int answer = XMessageBox(GetSafeHwnd(), FormatResText(kTextFlattenQuestion, symbol),
                                   FormatResText(kTextFlattenCaption, symbol),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return;
  }
  CFlattenParams request;
  request.Instrument = 'F';
  request.Sym = symbol;
  // Read only after the question, when the view is known to exist, since GetDefaultDest looks into
  // the bar's destination box. The time in force belongs to this destination, so the order of the
  // two lines matters.
  request.Dest = GetDefaultDest();
  request.Tif = StationDests().GetDestInfoTif(request.Dest, 'F').Trim();
  // A destination without a default time in force closes for the day.
  if (request.Tif.IsEmpty()) request.Tif = "DAY";
  StationCache().ClosePositions(&request, kCloseAllPositions, m_frame);
}

void CDomeView::OnUpdateFlatten(CCmdUI* cmd) {
  // Only a missing frame or contract disables the command; the size of the position plays no part.
  cmd->Enable(m_frame && !m_frame->GetSymbol().IsEmpty());
}

void CDomeView::OnPad(UINT id) {
  // An id that is neither the quantity pad nor the limit pad is taken for the price pad.
  const UINT field = id == kQtyPadId ? kQuantityId : id == kLimitPadId ? kLimitId : kPriceId;
  CWnd* edit = GetDlgItem(field);
  if (!edit || !HasGlobal()) return;
  CRect anchor;
  edit->GetWindowRect(&anchor);
  CWndGuard guard(this);
  CNumpadDlg pad(anchor, field != kQuantityId, this);
  if (StationWindows().DoModal(&pad, true) != IDOK || !guard.IsAlive()) return;
  SetFieldText(field, pad.entered);
}

void CDomeView::StepQuantity(int direction) {
  // One step is the smallest quantity choice.
  const int step = m_qtyChoices.quantities[5] > 0 ? m_qtyChoices.quantities[5] : 1;
  const int qty = m_quantityEdit.QtyToNum(GetFieldText(kQuantityId));
  CString text;
  // The direction gives the step its sign: with a smallest choice of 10, a click passes 10 or -10,
  // and AdjustQuantity settles the result.
  text.Format("%d", dome::AdjustQuantity(qty, direction * step));
  SetFieldText(kQuantityId, text);
}

void CDomeView::OnQtySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  // Only the sign of iDelta counts, so a spin held down that reports 5 still moves by one step.
  if (change && change->iDelta != 0) StepQuantity(change->iDelta > 0 ? 1 : -1);
}

void CDomeView::OnLimitSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  // One tick of the contract a click.
  if (change && change->iDelta != 0 && m_limitEdit.IsWindowEnabled()) {
    m_limitEdit.IncrementPrice(change->iDelta > 0 ? 1 : -1, true, false, false);
  }
}

void CDomeView::FillTypeCombo() {
  if (!m_typeBox.GetSafeHwnd()) return;
  // Kept because ResetContent also clears the choice. It is selected again at the end if the new
  // list still offers it; otherwise the box is left without a choice.
  const CString kept = GetFieldText(kTypeId);
  m_typeBox.ResetContent();
  // A station of type L sends plain orders only; the stops only where the trader allows them.
  if (!HasGlobal() || StationSession().GetStationType() != 'L') {
    for (const UINT stop : {dome::kTextStop, dome::kTextStopLimit}) {
      const CString word = LoadResText(stop);
      if (!HasGlobal() || StationSettings().TypeList.Find(word)) m_typeBox.AddString(word);
    }
    // Unlike the two stops, this type is not held against the trader's list.
    m_typeBox.AddString(LoadResText(dome::kTextLimitType));
  }
  if (kept.IsEmpty() || m_typeBox.SelectString(-1, kept) < 0) m_typeBox.SetCurSel(-1);
}

void CDomeView::UpdateOrderTypeFields() {
  if (!m_typeBox.GetSafeHwnd() || !m_limitEdit.GetSafeHwnd()) return;
  // A digit or a parenthesis makes the price a number. A price given as a plain word has neither,
  // and then no order type can be chosen.
  const bool number = GetFieldText(kPriceId).FindOneOf("(0123456789)") >= 0;
  m_typeBox.EnableWindow(number);
  // Cleared before the type is read below, so a price word also yields stopLimit false: the limit
  // field, its spin and its pad go disabled and the limit returns to 0.
  if (!number) m_typeBox.SetCurSel(-1);
  const CString type = GetFieldText(kTypeId);
  const bool stopLimit =
      type == LoadResText(dome::kTextStopLimit) || type == LoadResText(dome::kTextStopLimitOnQuote);
  for (UINT id : {kLimitId, kLimitSpinId, kLimitPadId}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(stopLimit);
  }
  // Written only when it differs, so a repeated call leaves a field that already shows 0 alone.
  if (!stopLimit && GetFieldText(kLimitId) != "0") SetFieldText(kLimitId, "0");
}

void CDomeView::SelectDestCurrency() {
  if (!m_currencyBox.GetSafeHwnd() || !HasGlobal()) return;
  // Cleared first, so that an empty destination, or a currency the box does not list, leaves no
  // currency of the previous destination standing.
  m_currencyBox.SetCurSel(-1);
  const CString dest = GetFieldText(kDestId).Trim();
  if (dest.IsEmpty()) return;
  m_currencyBox.SelectString(-1, StationDests().GetSymbolCurrency(dest, 'F', m_quote.get()));
}

// --- Toggles -------------------------------------------------------------------------------------

void CDomeView::OnToggleOrderBar() {
  m_settings.oeBar = !m_settings.oeBar;
  LayoutControls();
  Invalidate();
}

void CDomeView::OnUpdateToggleOrderBar(CCmdUI* cmd) { cmd->SetCheck(m_settings.oeBar); }

void CDomeView::OnToggleScroll() {
  m_settings.showScroll = !m_settings.showScroll;
  // Only the ask list is given the bar; its scrolling reaches the bid list through OnListVScroll.
  m_askList.SetShowScrollBars(m_settings.showScroll);
  LayoutControls();
  m_askList.Invalidate();
}

void CDomeView::OnUpdateToggleScroll(CCmdUI* cmd) { cmd->SetCheck(m_settings.showScroll); }

BOOL CDomeView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The same pointer read as two types. The tip's further fields exist only for a tip request, so
  // the code must be tested before uFlags is touched.
  auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
  // Only a tip asked for a control by its window.
  if (!header || header->code != TTN_NEEDTEXT || (tip->uFlags & TTF_IDISHWND) == 0) {
    return CFormView::OnNotify(wParam, lParam, result);
  }
  const auto id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  // A tip holds 79 characters; other controls have none.
  constexpr std::size_t kTipRoom = 80;
  CString text;
  if (id == kAccountId || id == kDestId) text = GetFieldText(id);
  if (id == kScrollUpId || id == kScrollDownId) {
    text = LoadResText(kScrollTipTexts[id == kScrollUpId ? 0 : 1]);
  }
  std::snprintf(tip->szText, std::min(sizeof tip->szText, kTipRoom), "%s", text.GetString());
  // Points at the structure's own buffer, so no text has to outlive this call. A longer text was
  // cut by snprintf, which still ends it with a zero.
  tip->lpszText = tip->szText;
  if (result) *result = 0;
  return TRUE;
}

LRESULT CDomeView::OnColumnDropped(WPARAM id, LPARAM places) {
  if (id != kGridId) return 0;
  std::array<int, dome_kind::kCount> order{};
  // Starts as 0, 1, 2 and so on; MoveDroppedColumn rearranges it so that each place holds the old
  // index of the column now standing there. If it reports no move, the settings and the grid stay
  // as they are.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (!MoveDroppedColumn(order, m_grid.GetColumnCount(), LOWORD(places), HIWORD(places))) {
    return 0;
  }
  const auto before = CurrentColumns();
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Reads from the arrangement saved before the loop, because the settings are overwritten as it
    // runs. If order begins 1, 2, 0, the first place gets the old second column and the third
    // place the old first.
    m_settings.ladderColumns[i] = before[static_cast<std::size_t>(order[i])];
  }
  // The grid is built again in the new order; the rows refill from the book.
  SetupColumns();
  LayoutControls();
  RefreshLadder();
  return 0;
}

LRESULT CDomeView::OnListVScroll(WPARAM id, LPARAM codeAndPlace) {
  // Scroll messages of other controls (a spin's) take their usual way.
  if (id != kAskListId) return Default();
  m_bidList.FollowVertScroll(codeAndPlace);
  return 0;
}

void CDomeView::OnFitColumns() {
  if (!m_listMode) return;
  FitListColumns();
  for (bool ask : {false, true}) ListGrid(ask).Invalidate();
}

void CDomeView::OnUpdateFitColumns(CCmdUI* cmd) { cmd->Enable(m_listMode); }

// --- The trade menu ------------------------------------------------------------------------------

bool CDomeView::OpenTradeMenu(int row, int col, CPoint screen) {
  // Row 0 is the heading, so only rows from 1 to the model's count carry a price to trade at.
  if (m_listMode || !m_frame || row < 1 || row > m_model.GetRowCount()) return false;
  const int kind = KindOfColumn(col);
  CMenu menu;
  if (!menu.LoadMenu(kTradeMenu)) return false;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return false;
  // Remembered for OnTradeMenuCommand, so the order goes out at the price the labels show even if
  // the ladder moves while the menu is open.
  m_menuPrice = RowPriceText(row);
  const bool bidSide = kind == dome_kind::kCumBid || kind == dome_kind::kBid;
  // The two bid columns open the menu's bid version; a click in whatever other column counts as
  // the ask side.
  m_menuBuy = !bidSide;
  for (const dome::STradeMenuItem& item : dome::TradeMenuItems(bidSide)) {
    popup->ModifyMenu(item.command, MF_BYCOMMAND | MF_STRING, item.command,
                      dome::TradeMenuLabel(item, m_menuPrice));
  }
  // The frame owns the menu and receives the chosen command, so the price and side must be stored
  // before this call.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
  return true;
}

void CDomeView::OnTradeMenuCommand(UINT id) {
  // The negation turns m_menuBuy back into the bid flag the menu was built with, so the same items
  // are searched. An id not among them sends nothing.
  for (const dome::STradeMenuItem& item : dome::TradeMenuItems(!m_menuBuy)) {
    if (item.command != id) continue;
    // A market item sends the market word in place of the remembered price.
    SendLadderOrder(item.side, item.market ? LoadResText(kTextMarketWord) : m_menuPrice, item.stop);
    return;
  }
}

// --- The symbol dragged out ----------------------------------------------------------------------

bool CDomeView::DragSymbolOut() {
  if (!m_frame || m_frame->GetSymbol().IsEmpty()) return false;
  CDragAndDropInfo info;
  info.Symbols.AddTail(m_frame->GetSymbol());
  const HGLOBAL text = GlobalAllocUnicodeText(info.IncodeFixString());
  if (!text) return false;
  COleDataSource source;
  source.CacheGlobalData(CF_UNICODETEXT, text);
  // The outcome of the drop is not looked at: true tells the caller that a drag was begun, a
  // cancelled one included.
  source.DoDragDrop(DROPEFFECT_COPY);
  return true;
}

// --- The trade sound -----------------------------------------------------------------------------

void CDomeView::PlayTradeSound(const CString& symbol) const {
  // Trades of other contracts stay silent, as does a ladder whose trade sound is switched off.
  if (!m_frame || !m_settings.tradeSound || symbol != m_frame->GetSymbol()) return;
  // Whether the sound played is nobody's business: a trade is never held up by it.
  if (m_settings.tradeWavFile.IsEmpty()) {
    MessageBeep(MB_ICONEXCLAMATION);
  } else {
    // The asynchronous flag makes the call return without waiting for the file to finish playing.
    PlaySound(m_settings.tradeWavFile, SND_FILENAME | SND_ASYNC);
  }
}
