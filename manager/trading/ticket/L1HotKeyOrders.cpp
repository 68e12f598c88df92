// The level-1 ticket's hot keys: the frame turns a hot-key command into its row (loading the
// row's symbol first when it names another), the basic form loads an order row into its
// controls or builds and sends the row's orders, one per repetition and per destination of a
// multi-destination list, and window rows run the ticket's own actions.

#include <optional>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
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
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/OrderText.h"

namespace {

// Bit of Features2. While it is clear, LoadPendingHotKey replaces the row's currency with the
// default marker, so a currency named in the row cannot force the extended layout.
constexpr std::uint32_t kL1HotKeyOrdersCurrencyRight = 0x8000;

}  // namespace

// --- The frame: commands to rows -----------------------------------------------------------------

BOOL CLevelOneFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  // A zero lParam means the command came from a menu or an accelerator; a control passes its
  // window handle there and goes on to the base class.
  if (HasGlobal() && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    if (keys.IsHotKeyCommand(id)) {
      OnHotKey(id, false);
      return TRUE;
    }
    if (keys.IsAltHotKeyCommand(id)) {
      // The alt command of a row is the row's own id plus kAltOffset. Taking the offset off lets
      // both commands find the same row, and the flag says whether it is sent or only loaded.
      OnHotKey(static_cast<WORD>(id - CHotKeyTable::kAltOffset), true);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

// Window rows run at once and ignore `send`. Order rows go to the view, directly when the right
// symbol is shown, otherwise after a symbol load with one of two flags set: submitHotKeyOnQuote to
// send, applyHotKeyOnQuote to fill the form.
void CLevelOneFrame::OnHotKey(WORD id, bool send) {
  // A row waiting for its symbol's quote is not overtaken by the next press.
  if (send && submitHotKeyOnQuote) return;
  // The view gets no row passed to it: it looks the row up again by this id, possibly much later.
  // The early return above therefore also keeps the id of a waiting send from being replaced.
  currentHotKey = id;
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  CLevelOneView* view = GetView();
  if (!row || !view) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    ExecuteWindowHotKey(*row);
    return;
  }
  if (row->Category != CHotKeyRow::kCategoryOrder) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  const bool ownSymbol = !symbol.IsEmpty() && symbol != CHotKeyTable::MarkerCurrent();
  // A row of the ticket's symbol whose box names another than the one shown (typed over, not
  // loaded yet) loads it first too: the order goes with the quote of what it sends.
  const CString typed = view->GetSymbolText().Trim();
  if ((ownSymbol && symbol != view->GetSymbolText()) ||
      (!ownSymbol && !typed.IsEmpty() && typed != m_row.symbol)) {
    if (ownSymbol) view->SetSymbolText(symbol);
    (send ? submitHotKeyOnQuote : applyHotKeyOnQuote) = true;
    // The flag is set before the load starts, so it is in place whenever the quote arrives.
    LoadSymbol("", false, true);
    return;
  }
  if (send) {
    view->RunPendingHotKey();
  } else {
    view->LoadPendingHotKey();
  }
}

// The action is offered in a fixed order: cancels of the symbol's orders, then actions on the
// form, then those of the frame, and what is left goes to the station's windows. An action caught
// early is not seen by the later steps.
void CLevelOneFrame::ExecuteWindowHotKey(const CHotKeyRow& row) {
  using namespace hotkeys;
  if (const SSymbolCancel* cancel = FindSymbolCancel(row.Action)) {
    CancelSymbolOrders(*cancel);
    return;
  }
  if (DoFormHotKey(row.Action, GetView())) return;
  switch (row.Action) {
    case kActionQuickOrderEntry:
      ToggleQuickOeMode();
      break;
    case kActionDestinationForward:
    case kActionDestinationBack:
      StepDestination(row.Action == kActionDestinationForward);
      break;
    case kActionCancelOrder:
      // The symbol and instrument to cancel come from the quote, so without one the key does
      // nothing.
      if (m_row.quoteInfo && HasGlobal()) {
        StationCache().CancelNewestOrder(m_row.quoteInfo->Sym, m_row.quoteInfo->Instrument, this,
                                         StationSettings().LevelTwo.CxlSeqLifo);
      }
      break;
    case kActionSendSymbolToLinks:
      // A ticket without a positive link group ignores the key; the action still counts as handled
      // and does not fall through to the station's windows.
      if (GetLinkGroup() > 0 && HasGlobal()) {
        StationHub().BroadcastLinkSymbol(m_row.symbol, "", GetLinkGroup(), nullptr, this, false, 0,
                                         0);
      }
      break;
    case kActionBackToSender:
      if (IsOrderTarget() && m_senderId > 0 && HasGlobal()) {
        StationHub().ActivateWindow(m_senderId);
      }
      break;
    case kActionNextLinkedWindow:
      if (GetLinkGroup() > 0 && HasGlobal()) {
        StationHub().ActivateNextLinked(GetLinkGroup(), nullptr, this);
      }
      break;
    default:
      if (HasGlobal()) StationWindows().DoWindowHotKey(row, this);
      break;
  }
}

// Returns whether the action belongs to the form, not whether anything was done. With a null view
// the form actions still return true, which keeps ExecuteWindowHotKey from passing them on.
bool CLevelOneFrame::DoFormHotKey(int action, CLevelOneView* view) {
  using namespace hotkeys;
  switch (action) {
    case kActionFocusQuantity:
      if (view) view->QuantityField().SetFocus();
      return true;
    case kActionClearTicket:
      if (view) view->SendMessage(WM_COMMAND, CLevelOneView::kClearId);
      return true;
    case kActionQuantityUp:
    case kActionQuantityDown:
      if (view) {
        // The position goes over without its sign: a short position of 300 gives 300, and the step
        // is 1 or -1.
        view->QuantityField().IncrementQty(action == kActionQuantityUp ? 1 : -1,
                                           std::abs(m_position), quantityRule.qtyToOpen);
      }
      return true;
    case kActionPriceStepUp:
    case kActionPriceStepDown:
      if (view) {
        view->PriceBox().GetCombo().GetEdit().IncrementPrice(action == kActionPriceStepUp ? 1 : -1,
                                                             true, false, false);
      }
      return true;
    case kActionOrderAttributes:
      if (view) view->ShowOrderAttributes();
      return true;
    default:
      return false;
  }
}

// --- The form: loading a row ---------------------------------------------------------------------

const CHotKeyRow* CLevelOneView::LoadHotKeyTarget(CString& destination) {
  if (!m_frame || !HasGlobal()) return nullptr;
  // Cleared before the row is looked up, so the request is used up even when the row no longer
  // exists.
  m_frame->applyHotKeyOnQuote = false;
  const CHotKeyRow* found = StationHotKeys().FindRow(m_frame->currentHotKey);
  if (!found) return nullptr;
  const CHotKeyRow& row = *found;
  const CString symbol = GetSymbolText();
  CString quantityText;
  m_quantityField.GetWindowText(quantityText);
  // An empty box becomes "0". LoadHotKeyQuantity leaves the box alone for a row with the current
  // quantity, so that row ends with 0 and not with a blank.
  if (quantityText.IsEmpty()) m_quantityField.SetWindowText("0");
  m_destBox.GetWindowText(destination);
  const hotkeys::RowSource destFrom = hotkeys::SourceOf(row.Destination);
  // A row that keeps the current destination leaves the box untouched. Otherwise the destination
  // is the frame's default for the symbol or the row's own text, and an empty result clears the
  // selection.
  if (destFrom != hotkeys::RowSource::Current) {
    destination = destFrom == hotkeys::RowSource::Default ? m_frame->GetDefaultDest(symbol)
                                                          : CString(row.Destination).Trim();
    if (destination.IsEmpty()) {
      m_destBox.SetCurSel(-1);
    } else {
      const int found = m_destBox.FindString(-1, destination);
      // A destination the box does not list leaves the earlier selection in place.
      if (found >= 0) m_destBox.SetCurSel(found);
    }
  }
  CString account;
  const hotkeys::RowSource accountFrom = hotkeys::SourceOf(row.Account);
  if (accountFrom != hotkeys::RowSource::Current) {
    account = accountFrom == hotkeys::RowSource::Default
                  ? m_frame->GetDefaultAccount(symbol, destination)
                  : CString(row.Account).Trim();
    m_accountBox.SetWindowText(account);
  }
  m_frame->SelectCommission(account);
  m_frame->SetAccountContext(false, "", "");
  // Read again from the box, since the row's destination may not have been found there: the caller
  // then compares its defaults against the destination really shown, not the one asked for.
  m_destBox.GetWindowText(destination);
  return found;
}

// Writes the row's quantity into the box. When HotKeyQuantity has no answer, the number already
// there is written back: with 300 in the box, an answer of 500 gives "500" and no answer gives
// "300".
void CLevelOneView::LoadHotKeyQuantity(const CHotKeyRow& row, char side, const CString& symbol) {
  if (row.Quantity == CHotKeyRow::kQtyCurrent) return;
  CString quantityText;
  m_quantityField.GetWindowText(quantityText);
  const int current = m_quantityField.QtyToNum(quantityText);
  const std::optional<int> quantity =
      l1::HotKeyQuantity(row.Action, row.Quantity, QuantitySources(side, symbol));
  CString text;
  text.Format("%d", quantity.value_or(current));
  m_quantityField.SetWindowText(text);
}

CString CLevelOneView::HotKeyPriceText(const CString& keyword, double offset) const {
  CString price = PriceAndIncToStr(keyword, offset);
  if (m_frame && m_frame->priceAsNum && HasGlobal() && !price.IsEmpty() &&
      !CFormatting::IsNumericPriceText(price)) {
    const double value =
        StationFormatting().ParsePriceText(price, m_frame->GetRow().quoteInfo.get(), nullptr);
    // Only a positive value replaces the text. A price expression that cannot be worked out to one
    // stays in the box as it is.
    if (value > 0) price = DoubleToString(value, false);
  }
  return price;
}

// Fills the form step by step: destination and account, side, quantity, price, then the settings
// this layout has no box for. Any step may hand the row over, leaving the earlier boxes filled.
// The handover is posted, so the layout switches after this method has returned, and currentHotKey
// still names the row to load.
void CLevelOneView::LoadPendingHotKey() {
  const CString symbol = GetSymbolText();
  CString destination;
  const CHotKeyRow* row = LoadHotKeyTarget(destination);
  if (!row) return;
  // What this layout cannot show goes to the extended one, which loads the row again.
  const auto handOver = [this] { m_frame->PostMessage(CLevelOneFrame::kMsgSwitchAndRunHotKey); };
  const char side = l1::HotKeySide(row->Action, m_frame->GetPosition());
  // Action 0 names no side and clears the box. For another action that yields no side code, the
  // box keeps its selection.
  if (row->Action == 0) {
    m_sideBox.SetCurSel(-1);
  } else if (l1::NeedsExtendedSide(row->Action)) {
    return handOver();
  } else if (side) {
    m_sideBox.SelectString(-1, OrvGuiOrderSideCodeToString(side));
  }
  // A combo box sends no selection change notice for a selection made in code, so the colours are
  // brought up to date here.
  m_frame->ApplySideColors();
  LoadHotKeyQuantity(*row, side, symbol);
  // Order types 1 to 5 need the extended layout, unless the price comes from the defaults, whose
  // own type then decides.
  const bool typed = row->OrderType >= 1 && row->OrderType <= 5;
  const hotkeys::RowSource priceFrom = hotkeys::SourceOf(row->PriceBase);
  if (priceFrom == hotkeys::RowSource::Current) {
    if (typed) return handOver();
  } else {
    CString price;
    bool needsType = typed;
    if (priceFrom == hotkeys::RowSource::Default) {
      // The default price replaces the row's order type. A row of type 3 with a default of type 1
      // or 2 is handed over, while with another default type, or with priceDef off, it stays here.
      needsType = false;
      if (m_frame->priceDef) {
        const SDefaultPrice defaults = DefaultPrice(side);
        price = HotKeyPriceText(defaults.keyword, defaults.offset);
        needsType = defaults.type == 1 || defaults.type == 2;
      }
    } else {
      price = HotKeyPriceText(CString(row->PriceBase).Trim(), row->PriceOffset);
    }
    if (needsType) return handOver();
    SetPriceText(price);
  }
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  const auto named = [](const CString& text) {
    return hotkeys::SourceOf(text) == hotkeys::RowSource::Own;
  };
  CString currency = row->Currency;
  if ((StationConfig().Features2 & kL1HotKeyOrdersCurrencyRight) == 0)
    currency = CHotKeyTable::MarkerDefault();
  const CString broker =
      StationSymbols().IsStockSymbol(symbol, quote) ? m_frame->defListed : m_frame->defOtc;
  // The basic layout trades with the defaults for time in force, currency and broker. A row may
  // stay here only if what it names equals them: a named time in force that matches the
  // destination's default stays, a different one is handed over.
  const CDestServices& dests = StationDests();
  if ((named(row->TimeInForce) &&
       CString(row->TimeInForce).Trim() != dests.GetDestInfoTif(destination, 'E').Trim()) ||
      (named(currency) &&
       CString(currency).Trim() != dests.GetSymbolCurrency(destination, 'E', quote)) ||
      (hotkeys::SourceOf(row->UpperCode) != hotkeys::RowSource::Current &&
       !CString(row->UpperCode).Trim().IsEmpty() && CString(row->UpperCode).Trim() != broker) ||
      DestinationNeedsExtended()) {
    return handOver();
  }
  // Reached only when the whole row fitted this layout.
  m_priceBox.GetCombo().SetFocus();
}

// --- The form: sending a row's orders ------------------------------------------------------------

l1::SHotKeyQuantitySources CLevelOneView::QuantitySources(char side, const CString& symbol) {
  const int position = m_frame ? m_frame->GetPosition() : 0;
  l1::SHotKeyQuantitySources from;
  from.position = position;
  if (HasGlobal())
    from = hotkeys::PositionQuantities(StationFormatting(), StationSettings(), position);
  // The default quantity is a callback, so it is looked up only if the row asks for it. It
  // captures the view, so the sources must not outlive it.
  from.defaultQuantity = [this, side, symbol] {
    return m_frame ? m_frame->GetDefaultQuantity(OrvGuiOrderSideCodeToString(side), symbol, false)
                   : 0;
  };
  CString text;
  m_quantityField.GetWindowText(text);
  // The box is read at the time of the call, so a quantity typed since the last load counts.
  from.formQuantity = m_quantityField.QtyToNum(text);
  return from;
}

// The ticket answers for a row with its boxes (the extended layout's own boxes too) and its
// frame's defaults; the frame's checks report a faulty order.
class CLevelOneView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  // Dereferences the view's frame, so callers check m_frame first. The quote and the extended
  // layout's texts are taken once here, while the destination, account, quantity and price are
  // read from the boxes at each call.
  CHotKeySource(CLevelOneView& view, const CString& root)
      : m_view(view),
        m_frame(*view.m_frame),
        m_root(root),
        m_quote(StationCache().HoldQuote(view.SentSymbolQuote())),
        m_shown(view.ExtendedTexts()) {}

  std::optional<CString> CurrentDestination() override {
    CString text;
    m_view.m_destBox.GetWindowText(text);
    return text;
  }
  std::optional<CString> CurrentAccount() override {
    CString text;
    m_view.m_accountBox.GetWindowText(text);
    return text;
  }
  std::optional<int> CurrentQuantity() override {
    CString text;
    m_view.m_quantityField.GetWindowText(text);
    return m_view.m_quantityField.QtyToNum(text);
  }
  std::optional<CString> CurrentPrice() override { return m_view.GetPriceText().Trim(); }
  // The basic layout has no stop field: a row's current stop is none.
  std::optional<CString> CurrentSecondPrice() override {
    return m_shown ? m_shown->stop : CString();
  }
  std::optional<CString> CurrentBroker() override {
    if (m_shown) return m_shown->broker;
    // The same choice between listed and OTC broker as in LoadPendingHotKey, so loading and
    // sending a row agree.
    return StationSymbols().IsStockSymbol(m_root, m_quote.get()) ? m_frame.defListed
                                                                 : m_frame.defOtc;
  }
  std::optional<CString> CurrentCurrency(const CString& dest) override {
    if (m_shown) return m_shown->currency;
    return StationDests().GetSymbolCurrency(dest, 'E', m_quote.get());
  }
  std::optional<char> CurrentTif(const CString& dest) override {
    // The extended layout's box wins; without it the destination's default applies, so the answer
    // is not empty in either layout.
    if (m_shown) return TifStringToCode(m_shown->tif.GetString());
    return DefaultTif(dest);
  }
  CString DefaultDestination() override { return m_frame.GetDefaultDest(m_root); }
  CString DefaultAccount(const CString& dest) override {
    return m_frame.GetDefaultAccount(m_root, dest);
  }
  char DefaultTif(const CString& dest) override {
    const char tif = TifStringToCode(StationDests().GetDestInfoTif(dest, 'E').Trim().GetString());
    // As the form: a destination without a default time in force trades for the day.
    return tif == '?' || tif == 0 ? 'D' : tif;
  }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    // With default prices switched off the answer is none, which differs from a default with an
    // empty keyword.
    if (!m_frame.priceDef) return std::nullopt;
    const SDefaultPrice price = m_view.DefaultPrice(side);
    return hotkeys::SDefaultPrice{price.keyword, price.offset, price.type};
  }
  int DefaultQuantity(char side, int /*position*/) override {
    return m_frame.GetDefaultQuantity(OrvGuiOrderSideCodeToString(side), m_root, false);
  }
  // The frame follows the account the order goes to with its position.
  int Position(const CString& /*account*/) override { return m_frame.GetPosition(); }
  double EvalPrice(const CString& keyword, double offset) override {
    return StationFormatting().EvalPriceKeyword(keyword, offset, m_quote.get());
  }
  void AccountChosen(const CString& account) override {
    // Position() ignores its account argument and answers from the frame, so the frame has to be
    // told the chosen account here.
    m_frame.SetAccountContext(false, m_root, account);
  }
  bool Check(COrderMsg& order) override { return m_frame.ValidateOrder(order); }
  void Refused(UINT text, const COrderMsg* /*order*/) override {
    m_view.ShowFieldError(text, nullptr);
  }
  bool BeforeSend(COrderMsg& order) override {
    // The frame may still change the order at this point, but the true result means this step does
    // not hold it back.
    m_frame.ApplyChangeParent(order);
    return true;
  }

 private:
  CLevelOneView& m_view;
  CLevelOneFrame& m_frame;
  CString m_root;
  // Held as long as the source lives, since several answers pass its raw pointer on while a send
  // is running.
  CQuoteRef m_quote;
  // The extended layout's own boxes stand for the rows' current values.
  std::optional<SExtendedTexts> m_shown;
};

// Works out the row's destination without sending anything. RunPendingHotKey uses the result to
// see whether it names a multi-destination list.
CString CLevelOneView::ResolveHotKeyDestination(const CHotKeyRow& row) {
  if (!m_frame || !HasGlobal()) return CString();
  CString root = GetSymbolText();
  CString shareClass;
  StationSymbols().SplitShareClass(GetSymbolText(), root, shareClass);
  CHotKeySource source(*this, root);
  return hotkeys::RowDestination(row, source);
}

// Sends the row named by currentHotKey, once for a plain destination or once per entry of a list.
// A list of three destinations and a row with two repetitions make six orders.
void CLevelOneView::RunPendingHotKey() {
  if (!m_frame || !HasGlobal()) return;
  CHotKeyTable& keys = StationHotKeys();
  const CHotKeyRow* row = keys.FindRow(m_frame->currentHotKey);
  if (!row) {
    // OnHotKey drops every sending key while this flag is set, so it must be cleared even when the
    // row has gone; otherwise no later send would get through.
    m_frame->submitHotKeyOnQuote = false;
    return;
  }
  const auto destinations =
      hotkeys::ListDestinations(StationConfig(), FindMultiList(ResolveHotKeyDestination(*row)));
  if (!destinations) {
    // The empty override leaves the destination to the row itself.
    SendHotKeyOrder(*row, CString());
    return;
  }
  // A send can run a dialog, and the view may be destroyed meanwhile. The guard is asked after
  // each send, before the loop uses m_frame again.
  CWndGuard guard(this);
  for (const CString& entry : *destinations) {
    // The row may go with the table while a dialog of the send runs.
    const CHotKeyRow* again = keys.FindRow(m_frame->currentHotKey);
    // The first entry that does not complete ends the list; orders already sent for earlier
    // entries stay sent.
    if (!again || !SendHotKeyOrder(*again, entry) || !guard.IsAlive()) return;
  }
}

// Sends all repetitions of the row to one destination. The result is true only when the send
// completed, and RunPendingHotKey goes on to the next list entry only then.
bool CLevelOneView::SendHotKeyOrder(const CHotKeyRow& row, const CString& override) {
  if (!m_frame || !HasGlobal()) return false;
  // Cleared before the send, so a quote arriving while one of its dialogs is open does not find
  // the request still waiting and send the row a second time.
  m_frame->submitHotKeyOnQuote = false;
  CString root = GetSymbolText();
  CString shareClass;
  StationSymbols().SplitShareClass(GetSymbolText(), root, shareClass);
  hotkeys::SHotKeyOrderInput input;
  input.symbol = root;
  // The input holds its own reference to the quote, apart from the one in the source below.
  input.quote = StationCache().HoldQuote(SentSymbolQuote());
  input.destination = override;
  input.blankTifIsDefault = true;
  input.view = this;
  input.questionOwner = this;
  input.frame = m_frame;
  CHotKeySource source(*this, root);
  // An incomplete send skips AfterSend, so the form does not go through its usual steps after an
  // order.
  if (!hotkeys::SendHotKeyOrders(row, input, source).complete) return false;
  AfterSend();
  return true;
}
