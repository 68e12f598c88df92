// The mini ticket's hot keys: an order row is staged in the six fields for the trader to send,
// or built and sent straight from the row (to each destination of a list it names) the way every
// order window sends a row; a window row runs one of the ticket's actions.

#include <cstdlib>
#include <optional>

#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/orders/OrderMsg.h"
#include "utility/OrderText.h"

// The ticket answers for a row with its fields and its own order defaults.
class CMiniOeView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  // The source keeps its own reference to the row's quote, taken when it is built, so the price
  // answers of one send rest on the same quote object. The callers here pass the symbol's root,
  // without its share class, and the default lookups below work from that root.
  CHotKeySource(CMiniOeView& view, const CString& root)
      : m_view(view), m_root(root), m_quote(view.m_frame->GetRow().quoteInfo) {}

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
  // The ticket has no stop field: a row's current stop is none.
  std::optional<CString> CurrentSecondPrice() override { return CString(); }
  CString DefaultDestination() override { return m_view.DefaultDestination(m_root); }
  CString DefaultAccount(const CString& dest) override {
    return m_view.DefaultAccount(m_root, dest);
  }
  char DefaultTif(const CString& dest) override { return m_view.DestinationTif(dest); }
  // No answer is given when the ticket's price defaults are switched off. Otherwise a missing
  // quote or a reference price of zero selects the "Pre" set. A buy on a quote whose reference
  // price is 0 gets buyPricePre, buyIncPre and BuyStpPre; at 25.10 it gets prices.buy,
  // prices.buyInc and BuyStp. A side that is not a buy takes the sell values.
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    const mini::STicketSettings& s = m_view.m_settings;
    if (!s.priceDef) return std::nullopt;
    const bool opened = m_quote && GetQuoteRefPrice(m_quote.get()) != 0;
    const auto& general = StationSettings().VurGeneral;
    if (mini::IsBuySide(side)) {
      return hotkeys::SDefaultPrice{opened ? s.prices.buy : s.buyPricePre,
                                    opened ? s.prices.buyInc : s.buyIncPre,
                                    opened ? general.BuyStp : general.BuyStpPre};
    }
    return hotkeys::SDefaultPrice{opened ? s.prices.sell : s.sellPricePre,
                                  opened ? s.prices.sellInc : s.sellIncPre,
                                  opened ? general.SellStp : general.SellStpPre};
  }
  // The position handed in is ignored, because the view works out its default from the side word
  // and the root.
  int DefaultQuantity(char side, int /*position*/) override {
    return m_view.DefaultQuantity(mini::SideWordOf(side), m_root);
  }
  // The account is ignored: the frame holds one position, that of the symbol and account last set
  // as its context. AccountChosen must therefore run before this can answer for another account.
  int Position(const CString& /*account*/) override { return m_view.m_frame->GetPosition(); }
  double EvalPrice(const CString& keyword, double offset) override {
    return StationFormatting().EvalPriceKeyword(keyword, offset, m_quote.get());
  }
  // Passing false looks up the position for the chosen account without letting it propose new
  // values into the ticket's fields.
  void AccountChosen(const CString& account) override {
    m_view.m_frame->SetAccountContext(m_root, account, false);
  }
  // A fault text of 0 means the order passed. For any other fault, the result of ShowOrderError
  // decides whether the order goes on.
  bool Check(COrderMsg& order) override {
    const hotkeys::SOrderFault fault = hotkeys::CheckHotKeyOrder(StationCache(), order);
    return fault.text == 0 || m_view.ShowOrderError(fault.text, nullptr, &order);
  }
  void Refused(UINT text, const COrderMsg* order) override {
    m_view.ShowOrderError(text, nullptr, order);
  }

 private:
  CMiniOeView& m_view;
  CString m_root;
  CQuoteRef m_quote;
};

// The destination's text is trimmed and turned into a code. Both '?' and 0 become 'D', as does a
// call made while HasGlobal() is false; other codes are returned as they are.
char CMiniOeView::DestinationTif(const CString& dest) const {
  if (!HasGlobal()) return 'D';
  const char tif = TifStringToCode(StationDests().GetDestInfoTif(dest, 'E').Trim().GetString());
  // The ticket has no time-in-force field: a destination without a default trades for the day
  // rather than being refused for a field the trader cannot fill here.
  return tif == '?' || tif == 0 ? 'D' : tif;
}

// A window row runs at once. An order row that names another symbol has to load it first, so the
// work is split: the pending flag is set here and CompletePendingHotKey finishes when the frame
// receives the confirmed quote. Rows of other categories do nothing.
void CMiniOeView::OnHotKey(WORD id, bool send) {
  if (!m_frame || !HasGlobal()) return;
  // A send waiting for its symbol's quote is not overtaken by the next press.
  if (send && m_sendPending) return;
  // The id is kept rather than the row, because staging and sending look the row up again,
  // possibly after a wait for a quote.
  m_hotKeyId = id;
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  if (!row) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    DoWindowAction(*row);
    return;
  }
  if (row->Category != CHotKeyRow::kCategoryOrder) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  // The marker for the current symbol, or a symbol that already stands in the field, needs no
  // load. With ABC in the ticket, a row for ABC carries on directly, while a row for XYZ fills the
  // field and waits for the quote.
  if (symbol != CHotKeyTable::MarkerCurrent() && symbol != GetSymbolText()) {
    SetFieldText(kSymbolId, symbol);
    (send ? m_sendPending : m_stagePending) = true;
    m_frame->LoadSymbol(symbol, false);
    // No quote request goes out for an empty symbol, so there is no reply to wait for and the key
    // carries on now.
    if (!symbol.IsEmpty()) return;
  }
  if (send) {
    SendHotKeyOrders();
  } else {
    StageHotKey();
  }
}

// Returns true when a waiting key was run, which tells the frame's OnReplyMsg to do nothing more
// with that reply. The send flag is not cleared here because SendHotKeyOrders clears it itself.
bool CMiniOeView::CompletePendingHotKey() {
  if (m_stagePending) {
    m_stagePending = false;
    StageHotKey();
    return true;
  }
  if (m_sendPending) {
    SendHotKeyOrders();
    return true;
  }
  return false;
}

// The fields are filled in order of dependence: the default account needs the destination, the
// side needs the position, and the quantity and price need the side. Nothing is sent from here.
void CMiniOeView::StageHotKey() {
  if (!m_frame || !HasGlobal()) return;
  const CHotKeyRow* found = StationHotKeys().FindRow(m_hotKeyId);
  if (!found) return;
  // A copy keeps the row's values steady while the fields are being changed below.
  const CHotKeyRow row = *found;
  using hotkeys::RowSource;
  // An empty quantity becomes 0, so the form quantity read further down has a number to start
  // from.
  if (GetFieldText(kQuantityId).Trim().IsEmpty()) SetFieldText(kQuantityId, "0");
  const CString symbol = GetSymbolText().Trim();
  CString dest = GetFieldText(kDestId).Trim();
  // A row source of Current leaves the field alone, Default asks the ticket, and anything else is
  // the row's own text. The local dest follows the change because the default account is chosen
  // for it.
  if (const RowSource from = hotkeys::SourceOf(row.Destination); from != RowSource::Current) {
    dest =
        from == RowSource::Default ? DefaultDestination(symbol) : CString(row.Destination).Trim();
    SetFieldText(kDestId, dest);
  }
  if (const RowSource from = hotkeys::SourceOf(row.Account); from != RowSource::Current) {
    // A new account proposes its position's order; the row's fields follow it.
    SetFieldText(kAccountId, from == RowSource::Default ? DefaultAccount(symbol, dest)
                                                        : CString(row.Account).Trim());
  }
  // The position is read only now, after the account field, since the side of an action can depend
  // on it. Action 0 empties the side field, yet the computed side still serves the quantity and
  // price steps.
  const char side = hotkeys::HotKeySide(row.Action, m_frame->GetPosition());
  SetFieldText(kSideId, row.Action == 0 ? CString() : mini::SideWordOf(side));
  if (row.Quantity != CHotKeyRow::kQtyCurrent) {
    hotkeys::SHotKeyQuantitySources from =
        hotkeys::PositionQuantities(StationFormatting(), StationSettings(), m_frame->GetPosition());
    from.defaultQuantity = [this, side, symbol] {
      return DefaultQuantity(mini::SideWordOf(side), symbol);
    };
    from.formQuantity = m_quantityEdit.QtyToNum(GetFieldText(kQuantityId));
    // When the row and its sources yield no quantity, 0 is shown.
    ShowDefaultQuantity(hotkeys::HotKeyQuantity(row.Action, row.Quantity, from).value_or(0));
  }
  // With price defaults switched off the price field stays as it is, even if the row names a price
  // of its own.
  if (const RowSource from = hotkeys::SourceOf(row.PriceBase);
      from != RowSource::Current && m_settings.priceDef) {
    // An action without a side takes the sell side's default price.
    SetFieldText(kPriceId, from == RowSource::Default
                               ? DefaultPriceFor(mini::IsBuySide(side) ? side : 'S')
                               : NumberOrKeyword(PriceAndIncToStr(CString(row.PriceBase).Trim(),
                                                                  row.PriceOffset)));
  }
  m_priceEdit.SetFocus();
}

void CMiniOeView::SendHotKeyOrders() {
  // Cleared ahead of the early returns, because OnHotKey refuses further sends while it is set and
  // a row that has left the table would otherwise block them.
  m_sendPending = false;
  if (!m_frame || !HasGlobal()) return;
  const CHotKeyRow* found = StationHotKeys().FindRow(m_hotKeyId);
  if (!found) return;
  // The row is the table's: a dialog of the send may reload the table.
  const CHotKeyRow row = *found;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(GetSymbolText().Trim(), root, shareClass);
  CHotKeySource source(*this, root);
  // If the row's destination names a list, the row is sent once for each entry. Without a list
  // there is a single send with an empty destination argument.
  const auto walk = hotkeys::ListDestinations(
      StationConfig(), CLevelOneView::FindMultiList(hotkeys::RowDestination(row, source)));
  // A send can open dialogs, and the window may be destroyed while one is up. The guard is asked
  // before the view is used again.
  CWndGuard guard(this);
  bool complete = true;
  if (!walk) {
    complete = SendHotKeyOrder(row, CString());
  } else {
    for (const CString& entry : *walk) {
      complete = SendHotKeyOrder(row, entry);
      if (!guard.IsAlive()) return;
      // The first incomplete send ends the walk. With three destinations and a failure at the
      // second, the first order stays sent, the third is not tried and AfterSend is skipped.
      if (!complete) break;
    }
  }
  // The next order is prepared once, after the last destination.
  if (complete && guard.IsAlive()) AfterSend();
}

// The symbol and quote are read afresh on each call, so every entry of a list works from the
// ticket as it stands at that moment. Without a quote the listing exchange is 0.
bool CMiniOeView::SendHotKeyOrder(const CHotKeyRow& row, const CString& destination) {
  if (!m_frame || !HasGlobal()) return false;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(GetSymbolText().Trim(), root, shareClass);
  hotkeys::SHotKeyOrderInput input;
  input.symbol = root;
  input.quote = m_frame->GetRow().quoteInfo;
  input.listingExch = input.quote ? QuoteTypeOf(*input.quote) : 0;
  input.destination = destination;
  input.view = this;
  input.questionOwner = this;
  input.frame = m_frame;
  CHotKeySource source(*this, root);
  return hotkeys::SendHotKeyOrders(row, input, source).complete;
}

// Symbol-wide cancels are recognised first, then the ticket's own actions; what is left goes to
// the station's common window keys.
void CMiniOeView::DoWindowAction(const CHotKeyRow& row) {
  using namespace hotkeys;
  CAppSettings& settings = StationSettings();
  CBaseCache& cache = StationCache();
  CFrameHub& hub = StationHub();
  CStationWindows& windows = StationWindows();
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  if (const SSymbolCancel* cancel = FindSymbolCancel(row.Action)) {
    if (!quote) return;
    // The symbol and instrument are copied before the question is shown, because the quote pointer
    // belongs to the frame's row, which can change while the dialog is open.
    const CString symbol = quote->Sym;
    const char instrument = quote->Instrument;
    CWndGuard guard(this);
    if (ConfirmSymbolCancel(settings, *cancel, symbol, this) && guard.IsAlive()) {
      RunSymbolCancel(cache, *cancel, symbol, instrument);
    }
    return;
  }
  const int group = m_frame->GetLinkGroup();
  switch (row.Action) {
    case kActionCancelOrder:
      if (quote) {
        cache.CancelNewestOrder(quote->Sym, 'E', m_frame, settings.LevelTwo.CxlSeqLifo);
      }
      break;
    case kActionFocusQuantity:
      m_quantityEdit.SetFocus();
      break;
    case kActionOrderAttributes:
      OnOrderAttributes();
      break;
    case kActionSendSymbolToLinks:
      if (group > 0) {
        hub.BroadcastLinkSymbol(m_frame->GetRow().symbol, "", group, nullptr, m_frame, false, 0, 0);
      }
      break;
    case kActionBackToSender:
      // The sender is recorded by the frame's OnSendToOrderWindow. Until some window has sent a
      // symbol here there is nowhere to go back to.
      if (m_frame->IsOrderTarget() && m_frame->GetSenderId() > 0) {
        hub.ActivateWindow(m_frame->GetSenderId());
      }
      break;
    case kActionQuickOrderEntry:
      ToggleQuickOeMode();
      break;
    case kActionClearTicket:
      // The field has to be emptied before the load, since LoadSymbol reads the field when its
      // argument is empty. The forced load also gets past the same-symbol test and clears the
      // order fields.
      SetFieldText(kSymbolId, "");
      m_frame->LoadSymbol("", true);
      m_symbolEdit.SetFocus();
      break;
    case kActionNextLinkedWindow:
      if (group > 0) hub.ActivateNextLinked(group, nullptr, m_frame);
      break;
    case kActionQuantityUp:
    case kActionQuantityDown:
      m_quantityEdit.IncrementQty(row.Action == kActionQuantityUp ? 1 : -1, m_frame->GetPosition(),
                                  m_settings.quantities.toOpen);
      break;
    case kActionPriceStepUp:
    case kActionPriceStepDown:
      m_priceEdit.IncrementPrice(row.Action == kActionPriceStepUp ? 1 : -1, true, false, false);
      break;
    case kActionDestinationForward:
    case kActionDestinationBack: {
      const CString dest = GetFieldText(kDestId);
      const CString next = row.Action == kActionDestinationForward ? windows.GetNextListEntry(dest)
                                                                   : windows.GetPrevListEntry(dest);
      // An empty neighbour leaves the present destination in place.
      if (!next.IsEmpty()) SetTypedText(kDestId, next);
      break;
    }
    default:
      windows.DoWindowHotKey(row, m_frame);
      break;
  }
}
