// The options ticket's hot keys and hot-key buttons: an order key fills the ticket (or, in the
// sending range, builds its orders and sends them the way every order window sends a row),
// after switching to the option it names; a window key runs one of the window's actions.

#include <cstdlib>
#include <optional>
#include <utility>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/Button.h"
#include "utility/OrderText.h"

namespace {

// The control a refused hot-key order's field is fixed in.
UINT ControlOfField(hotkeys::Field field) {
  // A wrong side has no case of its own and leads to the symbol field. None ends as 0, the same
  // value Refused passes when no control is to blame.
  switch (field) {
    case hotkeys::Field::Quantity:
      return COptionsOeView::kQuantityId;
    case hotkeys::Field::Symbol:
    case hotkeys::Field::Side:
      return COptionsOeView::kSymbolId;
    case hotkeys::Field::Destination:
      return COptionsOeView::kDestId;
    case hotkeys::Field::Account:
      return COptionsOeView::kAccountId;
    case hotkeys::Field::TimeInForce:
      return COptionsOeView::kTifId;
    case hotkeys::Field::Price:
      return COptionsOeView::kPriceId;
    case hotkeys::Field::None:
      break;
  }
  return 0;
}

}  // namespace

// The ticket answers for a row with its controls, the window's defaults and the option's terms.
class COptionsOeView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  CHotKeySource(COptionsOeView& view, CQuoteInfo* quote)
      : m_view(view), m_quote(StationCache().HoldQuote(quote)) {}

  // The Current answers are fetched from the ticket at each call and not stored here, so a field
  // changed between two questions gives its new value to the later one.
  std::optional<CString> CurrentDestination() override { return m_view.GetTicketText(kDestId); }
  std::optional<CString> CurrentAccount() override { return m_view.GetTicketText(kAccountId); }
  std::optional<int> CurrentQuantity() override {
    // atoi stops at the first character that is not a digit, so an empty or non-numeric field
    // counts as 0 and not as a missing answer.
    return atoi(m_view.GetTicketText(kQuantityId).GetString());
  }
  std::optional<CString> CurrentPrice() override { return m_view.GetTicketText(kPriceId); }
  std::optional<CString> CurrentSecondPrice() override {
    return m_view.GetTicketText(kStopPriceId);
  }
  std::optional<CString> CurrentCurrency(const CString&) override {
    return m_view.GetTicketText(kCurrencyId);
  }
  std::optional<char> CurrentTif(const CString&) override {
    return TifStringToCode(m_view.GetTicketText(kTifId).GetString());
  }
  std::optional<int> CurrentDisplay(int quantity) override {
    // The display field can hold a word in place of a number. For an order of 500, the "all" text
    // gives 500, while a typed 100 gives 100.
    const CString shown = m_view.GetTicketText(kDisplayId);
    return shown == LoadResText(kTextHotKeyAll) ? quantity : atoi(shown.GetString());
  }
  CString DefaultDestination() override { return m_view.DefaultOptionsDest(); }
  CString DefaultAccount(const CString& dest) override {
    // The default account and the default time in force both come from the destination's option
    // record ('O'), so the destination has to be settled before either is asked for.
    return CString(StationDests().GetDestInfoText(dest, 'O')).Trim();
  }
  char DefaultTif(const CString& dest) override {
    return TifStringToCode(CString(StationDests().GetDestInfoTif(dest, 'O')).Trim().GetString());
  }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    // With PriceDef off there is no default price at all, which nullopt tells the caller. With it
    // on, the side picks the buy or the sell set of base, increment and stop.
    const OoeKeys& keys = StationSettings().Ooe;
    if (!keys.PriceDef) return std::nullopt;
    if (IsBuyOrder(side)) return hotkeys::SDefaultPrice{keys.BuyPrice, keys.BuyInc, keys.BuyStp};
    return hotkeys::SDefaultPrice{keys.SellPrice, keys.SellInc, keys.SellStp};
  }
  int DefaultQuantity(char, int) override { return m_view.DefaultQuantity(); }
  int Position(const CString&) override { return m_view.m_frame->GetPosition(); }
  double EvalPrice(const CString& keyword, double offset) override {
    return StationFormatting().EvalPriceKeyword(keyword, offset, m_quote.get());
  }
  // Position and BeforeSend read the position from the frame, not from the order, so the frame is
  // told about the chosen account here.
  void AccountChosen(const CString& account) override {
    m_view.m_frame->UpdatePosition(account, false, true);
  }
  bool Check(COrderMsg& order) override {
    // A fault text of 0 means the order passed. For a fault, ControlOfField turns the field into a
    // control id, and the answer of ShowValidationError becomes the result of the check.
    const hotkeys::SOrderFault fault = hotkeys::CheckHotKeyOrder(StationCache(), order);
    return fault.text == 0 || m_view.ShowValidationError(fault.text, ControlOfField(fault.field));
  }
  // A refusal is not tied to a field, so it is shown with control 0.
  void Refused(UINT text, const COrderMsg*) override { m_view.ShowValidationError(text, 0); }
  // The option's terms; a buy against a short position or a sell against a long one closes.
  bool BeforeSend(COrderMsg& order) override {
    // Without the held quote there are no terms to fill in, so the order is turned down before a
    // field is changed.
    if (!m_quote) return false;
    order.Instrument = 'O';
    order.Underlying = m_quote->Underlying;
    order.Maturity = m_quote->ExpirationDate;
    order.StrikePrice = m_quote->StrikePrice();
    order.PutCall = m_quote->PutCall;
    const int position = m_view.m_frame->GetPosition();
    // Open or close follows from the position. With -5 held, a buy is 'C' and a sell 'O'; with 5
    // held it is the other way round; with 0 both are 'O'.
    order.OpenClose = (IsBuyOrder(order.Side) ? position < 0 : position > 0) ? 'C' : 'O';
    const auto* covered = dynamic_cast<CButton*>(m_view.GetDlgItem(kCoveredId));
    // The covered check box counts while the price bar is shown, and a missing box reads as
    // uncovered. With the bar hidden the trader cannot see the box, so the setting decides
    // instead.
    order.CoverUncover =
        m_view.m_settings.bars[optoe::kPriceBar]
            ? (covered && covered->GetCheck() == BST_CHECKED ? 'C' : 'U')
            : (StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U');
    // The && chain stops at the first failure, so LinkDeskOrder runs only for an order whose four
    // texts have all passed. Keep it last if more checks are added.
    return optoe::IsWireSafe(order.Acct) && optoe::IsWireSafe(order.Dest) &&
           optoe::IsWireSafe(order.Currency) && optoe::IsWireSafe(order.ExecBroker) &&
           m_view.LinkDeskOrder(order);
  }

 private:
  COptionsOeView& m_view;
  // The option the key was pressed for, which its questions may let go.
  CQuoteRef m_quote;
};

CString COptionsOeView::DefaultOptionsDest() const {
  // The result is empty when no option is loaded, so callers have to cope with an empty
  // destination.
  const CQuoteInfo* option = OptionRecord();
  if (!option || !HasGlobal()) return {};
  return CString(StationDests().GetListExchDest(option, 'O')).Trim();
}

BOOL COptionsOeView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<WORD>(LOWORD(wParam));
  // A high word of 0 means a menu command or a button click. Other control notifications carry a
  // code there and go straight to the form.
  if (HasGlobal() && HIWORD(wParam) == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    for (std::size_t slot = 0; slot < kHkButtonIds.size(); ++slot) {
      if (id != kHkButtonIds[slot]) continue;
      // A button runs its key as the key itself would: loading the ticket or sending.
      const WORD key = m_settings.hkButtons[slot].CommandId;
      // A slot without a key (0), or with one that yields no command, runs nothing.
      if (const auto command = key ? HkButtonCommand(keys, key) : std::nullopt) {
        OnHotKey(command->first, command->second);
      }
      // The click is used up even when the slot ran nothing, so a hot-key button's id does not
      // reach the lookup below or the form.
      return TRUE;
    }
    // Ids that belong to no button may still be hot-key commands. The pair found holds the key's
    // id and whether it sends.
    if (const auto key = hotkeys::HotKeyOfCommand(keys, id)) {
      OnHotKey(key->first, key->second);
      return TRUE;
    }
  }
  return CFormView::OnCommand(wParam, lParam);
}

// Window rows act at once. Order rows act at once when they name the current option or the one
// already shown; otherwise the key is parked in a pending flag, the switch is started, and
// CompletePendingHotKey finishes the work later.
void COptionsOeView::OnHotKey(WORD id, bool send) {
  if (!m_frame || !HasGlobal()) return;
  // A send waiting for its option is not overtaken by the next press.
  if (send && m_hotKeySendPending) return;
  // The id is kept, not the row, because FillTicketFromHotKey and SendHotKeyOrders may run much
  // later and look the row up again. Both give up when the table no longer has it.
  m_lastHotKey = id;
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  if (!row) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    DoWindowAction(*row);
    return;
  }
  if (row->Category != CHotKeyRow::kCategoryOrder) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  // The marker for the current option skips the switch, and so does a root equal to the shown
  // contract; waiting for a quote is needed only when the option changes.
  if (symbol != CHotKeyTable::MarkerCurrent() && root != m_frame->GetContract()) {
    if (!symbol.IsEmpty()) {
      // Another option: the key runs once that option's own quote is in.
      (send ? m_hotKeySendPending : m_hotKeyFillPending) = true;
      // The option waited for is remembered so that CompletePendingHotKey can tell its arrival
      // from that of another one.
      m_hotKeyOption = root;
      SelectOptionSymbol(root);
      return;
    }
    // A row naming no option leaves the window without one; with no option there is nothing
    // to send, and no wait that a later option could end by sending.
    SetControlText(kOptionSymbolId, "");
    // The symbol box is emptied along with the option field, so the selectors do not go on naming
    // the option being dropped.
    m_symbolCombo.SetWindowText("");
    LoadUnderlying(" ", true);
    // Only a fill goes on from here, and it then works on a ticket without an option.
    if (send) return;
  }
  if (send) {
    SendHotKeyOrders();
  } else {
    FillTicketFromHotKey();
  }
}

// Ends the wait begun in OnHotKey. The result is true only when a parked key was run, and one call
// runs at most one, the fill before the send.
bool COptionsOeView::CompletePendingHotKey() {
  // The option is in once its quote ended the switch and it is the one shown.
  if (!m_frame || m_frame->IsSwitchPending() || m_frame->GetContract().IsEmpty() ||
      m_frame->GetContract() != m_frame->GetBookSymbol()) {
    return false;
  }
  // The trader went on to another option before the key's came: the key is not for this one.
  if (IsHotKeyPending() && m_frame->GetContract() != m_hotKeyOption) {
    // Both flags go together. One left set would let a later return to the awaited option run a
    // key the trader has moved on from.
    m_hotKeyFillPending = false;
    m_hotKeySendPending = false;
    return false;
  }
  if (m_hotKeyFillPending) {
    // The flag is cleared before the fill, so a nested call during the fill does not start it a
    // second time.
    m_hotKeyFillPending = false;
    FillTicketFromHotKey();
    return true;
  }
  if (m_hotKeySendPending) {
    // SendHotKeyOrders clears its own flag as its first step, so nothing is reset here.
    SendHotKeyOrders();
    return true;
  }
  return false;
}

// Writes the row into the controls and sends nothing. A field whose source is Current is left as
// it stands; the others take the row's value or a default. The order of steps matters: the
// destination feeds the defaults after it, and the account comes before the position, which
// decides side and quantity.
void COptionsOeView::FillTicketFromHotKey() {
  if (!m_frame || !HasGlobal()) return;
  const CFormatting& formatting = StationFormatting();
  const CHotKeyRow* found = StationHotKeys().FindRow(m_lastHotKey);
  if (!found) return;
  // A copy, so the rest of the fill does not depend on the table keeping this row in place while
  // controls are being set.
  const CHotKeyRow row = *found;
  using hotkeys::RowSource;
  CQuoteInfo* quote = StationCache().FindQuoteInfo(m_frame->GetContract(), 'O');
  // This local follows the row's choice and not the combo, because the time in force, currency,
  // account and display steps below all look up by it.
  CString dest = GetTicketText(kDestId);
  if (const RowSource from = hotkeys::SourceOf(row.Destination); from != RowSource::Current) {
    dest = from == RowSource::Default ? DefaultOptionsDest() : CString(row.Destination).Trim();
    SelectOrType(m_destCombo, dest);
  }
  if (const RowSource from = hotkeys::SourceOf(row.TimeInForce); from != RowSource::Current) {
    SelectOrType(m_tifCombo, from == RowSource::Default
                                 ? CString(StationDests().GetDestInfoTif(dest, 'O')).Trim()
                                 : CString(row.TimeInForce).Trim());
  }
  // Without the currency right a row's own currency counts as the default.
  const bool currencyRight = (StationConfig().Features2 & 0x8000u) != 0;
  if (const RowSource from = currencyRight ? hotkeys::SourceOf(row.Currency) : RowSource::Default;
      from != RowSource::Current) {
    const CString currency = from == RowSource::Default
                                 ? StationDests().GetSymbolCurrency(dest, 'O', UnderlyingRecord())
                                 : CString(row.Currency).Trim();
    // A currency the list does not offer is not typed in; the combo is left with no selection
    // instead.
    if (currency.IsEmpty() || m_currencyCombo.SelectString(-1, currency) < 0) {
      m_currencyCombo.SetCurSel(-1);
    }
  }
  if (const RowSource from = hotkeys::SourceOf(row.Account); from != RowSource::Current) {
    SelectOrType(m_accountCombo, from == RowSource::Default
                                     ? CString(StationDests().GetDestInfoText(dest, 'O')).Trim()
                                     : CString(row.Account).Trim());
  }
  OnAccountChosen();
  // Read after OnAccountChosen, since the position belongs to the account now selected.
  const int position = m_frame->GetPosition();
  const char side = hotkeys::HotKeySide(row.Action, position);
  const bool closing = row.Action == hotkeys::kActionClosePosition ||
                       row.Action == hotkeys::kActionCloseHalf ||
                       row.Action == hotkeys::kActionCloseQuarter;
  if (row.Action == hotkeys::kActionBuy || row.Action == hotkeys::kActionSell ||
      (closing && position != 0)) {
    // A closing action gets a side only while there is a position to close. At 0, and for an
    // action that is neither a buy, a sell nor a close, the side is cleared below.
    SetSide(OrvGuiOrderSideCodeToString(side));
  } else {
    SetSide("");
  }
  if (row.Quantity != CHotKeyRow::kQtyCurrent) {
    hotkeys::SHotKeyQuantitySources from =
        hotkeys::PositionQuantities(StationFormatting(), StationSettings(), position);
    from.defaultQuantity = [this] { return DefaultQuantity(); };
    from.formQuantity = atoi(GetTicketText(kQuantityId).GetString());
    // An action and quantity that give no number leave the typed quantity alone.
    if (const auto quantity = hotkeys::HotKeyQuantity(row.Action, row.Quantity, from)) {
      PutQuantity(*quantity);
    }
  }
  // The type is cleared first, so a row whose type matches nothing in the table below leaves no
  // earlier type on the ticket.
  SelectOrType(m_typeCombo, "");
  if (const RowSource from = hotkeys::SourceOf(row.PriceBase); from != RowSource::Current) {
    CString price;
    if (from == RowSource::Default) {
      const OoeKeys& keys = StationSettings().Ooe;
      // With PriceDef off the text stays empty, and the price box is set to that empty text.
      if (keys.PriceDef) {
        const bool buying = IsBuyOrder(side);
        price = PriceAndIncToStr(buying ? keys.BuyPrice : keys.SellPrice,
                                 buying ? keys.BuyInc : keys.SellInc);
      }
    } else {
      price = PriceAndIncToStr(CString(row.PriceBase).Trim(), row.PriceOffset);
    }
    // A plain number is shown as the number the keywords come to.
    if (!price.IsEmpty() && CFormatting::IsNumericPriceText(price)) {
      price = formatting.FormatPriceEx(formatting.EvalPriceKeyword(price, 0, quote), m_decimals);
    }
    SelectOrType(m_priceCombo, price);
  }
  static constexpr std::pair<int, UINT> kOoeHkTypeTexts[] = {
      {1, 2823}, {2, 2824}, {3, 2712}, {4, 2713}, {5, 2714}};
  for (const auto& [type, text] : kOoeHkTypeTexts) {
    // Types outside the table match no entry and leave the box cleared above.
    if (row.OrderType == type) SelectOrType(m_typeCombo, LoadResText(text));
  }
  // Stop types take their stop price from the row's second price.
  if (row.OrderType >= 3 && row.OrderType <= 5 &&
      hotkeys::SourceOf(row.SecondPriceBase) != RowSource::Current) {
    CString stop = PriceAndIncToStr(CString(row.SecondPriceBase).Trim(), row.SecondPriceOffset);
    if (!stop.IsEmpty() && CFormatting::IsNumericPriceText(stop)) {
      stop = formatting.FormatPriceEx(formatting.EvalPriceKeyword(stop, 0, quote), m_decimals);
    }
    m_stopPriceEdit.SetWindowText(stop);
  }
  // The display quantity: kept, the destination's, or the row's ("All" below 0).
  if (row.SecondQuantity == -2) {
    // -2 is tested before the general case, because the branch below would show it as "All" like
    // other negative values. A 300 there shows as "300".
    SetDestQuantityText(dest);
  } else if (row.SecondQuantity != CHotKeyRow::kQtyCurrent) {
    CString display = LoadResText(3537);
    if (row.SecondQuantity >= 0) display.Format("%d", row.SecondQuantity);
    SelectOrType(m_displayCombo, display);
  }
  // Focus is moved last, after the other controls are set, so the trader's next keystroke goes to
  // the price.
  m_priceCombo.SetFocus();
}

// Sends the last key's order once, or once for each destination on a list kept under the row's
// destination. CHotKeySource answers what the row leaves open.
void COptionsOeView::SendHotKeyOrders() {
  // Cleared before any question can open, so a quote arriving during a dialog cannot make
  // CompletePendingHotKey send again.
  m_hotKeySendPending = false;
  if (!m_frame || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  const CHotKeyRow* found = StationHotKeys().FindRow(m_lastHotKey);
  if (!found) return;
  // The row is the table's: a dialog of the send may reload the table.
  const CHotKeyRow row = *found;
  CQuoteInfo* quote = cache.FindQuoteInfo(m_frame->GetContract(), 'O');
  if (!quote) return;
  CHotKeySource source(*this, quote);
  const auto& lists = StationSettings().OptMultiLists;
  const auto list = lists.find(hotkeys::RowDestination(row, source));
  const auto walk =
      hotkeys::ListDestinations(StationConfig(), list == lists.end() ? nullptr : &list->second);
  // The questions of a send run dialogs, during which this window can be closed. The guard tells
  // whether the view still exists.
  CWndGuard guard(this);
  bool complete = true;
  // Without a list to walk, the loop runs once with an empty entry.
  for (const CString& entry : walk ? *walk : std::vector<CString>{CString()}) {
    hotkeys::SHotKeyOrderInput input;
    input.symbol = m_frame->GetContract();
    input.instrument = 'O';
    input.quote = cache.HoldQuote(quote);
    input.destination = entry;
    input.view = this;
    input.questionOwner = this;
    input.frame = m_frame;
    complete = hotkeys::SendHotKeyOrders(row, input, source).complete;
    // Checked before members are used again: after this point a destroyed view must not be
    // touched, not even for AfterSend.
    if (!guard.IsAlive()) return;
    // An incomplete send ends the walk. Destinations already handled are not undone, and AfterSend
    // is skipped.
    if (!complete) break;
  }
  if (complete) AfterSend();
}

void COptionsOeView::DoWindowAction(const CHotKeyRow& row) {
  using namespace hotkeys;
  // Cancels by symbol and side are tried before the switch, so its default does not pass them on
  // to the shared handler.
  if (hotkeys::FindSymbolCancel(row.Action)) {
    CancelOrdersBySide(row.Action);
    return;
  }
  const int group = m_frame->GetLinkGroup();
  switch (row.Action) {
    case kActionCancelOrder:
      if (!m_frame->GetContract().IsEmpty()) {
        StationCache().CancelNewestOrder(m_frame->GetContract(), 'O', m_frame,
                                         StationSettings().LevelTwo.CxlSeqLifo);
      }
      break;
    case kActionSendSymbolToLinks:
      if (group > 0) {
        StationHub().BroadcastLinkSymbol(m_frame->GetUnderlying(), "", group, nullptr, m_frame,
                                         false, 0, 0);
      }
      break;
    case kActionQuantityUp:
    case kActionQuantityDown: {
      const VurGeneralKeys& general = StationSettings().VurGeneral;
      // An increment of 0 or less counts as 1. The result stops at 0: with 3 in the field and a
      // step of 5, down gives 0 and not -2.
      const int step = general.OptQtyInc > 0 ? general.OptQtyInc : 1;
      const int now = atoi(GetTicketText(kQuantityId).GetString());
      PutQuantity(std::max(0, now + (row.Action == kActionQuantityUp ? step : -step)));
      break;
    }
    case kActionDestinationForward:
    case kActionDestinationBack: {
      const int count = m_destCombo.GetCount();
      if (count == 0) break;
      const int at = m_destCombo.GetCurSel();
      // Both directions wrap. With 3 entries, forward from 2 goes to 0 and back from 0 goes to 2.
      // With nothing selected (-1), forward starts at 0 and back at 2.
      const int next = row.Action == kActionDestinationForward
                           ? (at < 0 || at + 1 >= count ? 0 : at + 1)
                           : (at <= 0 ? count - 1 : at - 1);
      m_destCombo.SetCurSel(next);
      break;
    }
    case kActionGroupBookByPrice:
      // The flag alone changes no picture; marking the book dirty makes the frame take it up.
      m_aggregateLevels = !m_aggregateLevels;
      m_frame->MarkBookDirty();
      break;
    default:
      // An action without a case here goes to the handler shared by the station's windows, with
      // this frame as its target.
      StationWindows().DoWindowHotKey(row, m_frame);
      break;
  }
}
