// The level 2 window's hot keys and the order defaults they share with the bar: a key of the
// table's first range fills the order-entry bar from its row, one of the second range sends the
// row's orders at once (once per destination of a SWIPE list, repeat-count times), and window
// rows run the window's actions. A row may take its price and destination from the book: each
// press of the same filling key takes the next row of the side.

#include <algorithm>
#include <cmath>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/L2ReserveQtyDlg.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/windows/OrderFieldKeys.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextBookNeedsAccountCaption = 3545;
constexpr UINT kL2HotKeyOrdersWholeQuantity = 3537;
// The book's price keywords: bid and ask in percent, bid and ask plus an amount.
constexpr UINT kTextBidPercent = 3056;
constexpr UINT kTextAskPercent = 3057;
// Conditions of a row (codes 1 to 5) and the time-in-force texts that are conditions.
constexpr UINT kConditionTexts[] = {0, 2823, 2824, 2712, 2713, 2714};
constexpr UINT kL2HotKeyOrdersStop = 2823;
constexpr UINT kL2HotKeyOrdersSyntheticStop = 2824;
constexpr UINT kL2HotKeyOrdersTrailingStop = 2714;
// The time in force the bar shows for a row's order types 1 to 5: a stop, a synthetic stop, a
// stop limit as a stop, a synthetic stop limit as a synthetic stop, a trailing stop.
constexpr UINT kStopTifTexts[] = {0,
                                  kL2HotKeyOrdersStop,
                                  kL2HotKeyOrdersSyntheticStop,
                                  kL2HotKeyOrdersStop,
                                  kL2HotKeyOrdersSyntheticStop,
                                  kL2HotKeyOrdersTrailingStop};
// Participants whose orders go to one venue, and the venue; the venue of a second family when
// orders go there.
constexpr UINT kMainVenueAliases[] = {3234, 2958, 2947, 0, 3236, 3391, 3392};
constexpr UINT kMainVenue = 2947;
constexpr UINT kSecondVenue = 3393;
constexpr UINT kSecondVenueAliases[] = {2956, 3233};

constexpr std::uint32_t kL2HotKeyOrdersTrailingRight = 0x10000;

// Blanks around `text` are ignored, but the marker is compared as it stands and case counts.
bool Is(const CString& text, const CString& marker) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed == marker;
}

bool Is(const CString& text, UINT marker) { return Is(text, LoadResText(marker)); }

CString Trimmed(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

// A code outside 1 to 5 gives an empty text, which also keeps the index inside the table.
CString ConditionText(int code) {
  return code >= 1 && code <= 5 ? LoadResText(kConditionTexts[code]) : CString();
}

}  // namespace

// --- Dispatch ------------------------------------------------------------------------------------

const CHotKeyRow* CLevelTwoView::CurrentHotKeyRow() const {
  // Looks the row up afresh on each call and returns a pointer into the live table. A caller that
  // may open a dialog has to copy the row first, as the fill and the send do.
  return m_station ? StationHotKeys().FindRow(m_hotKeyId) : nullptr;
}

void CLevelTwoView::OnHotKeyCommand(WORD id, bool send) {
  // A sending key waiting for its symbol's quote is not overtaken by the next press.
  if (send && m_sendPending) return;
  // Kept in a member because later steps go by it: the delayed run after a quote reply, the repeat
  // test in FillBarFromHotKey and the book walk in TakeBookRow.
  m_hotKeyId = id;
  const CHotKeyRow* row = CurrentHotKeyRow();
  if (!row || !m_frame) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    DoHotKeyAction(*row);
    return;
  }
  if (row->Category != CHotKeyRow::kCategoryOrder) return;
  const CString symbol = Trimmed(row->Symbol);
  CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar();
  // The level 1 bar's text counts as the shown symbol when there is such a bar, so a symbol in its
  // box is compared before m_symbol.
  const CString shown = levelOne ? levelOne->GetSymbolText() : m_symbol;
  if (!symbol.IsEmpty() && symbol != CHotKeyTable::MarkerCurrent() && symbol != shown) {
    // The row's symbol first; its quote reply runs the row.
    (send ? m_sendPending : m_fillPending) = true;
    // The pending flag is already set here, so the quote reply finds it whenever it arrives. The
    // press ends now and RunPendingHotKey goes on with it.
    LoadSymbol(symbol, false);
    return;
  }
  if (send) {
    SendHotKeyOrder();
  } else {
    FillBarFromHotKey();
  }
}

void CLevelTwoView::RunPendingHotKey() {
  // Runs one waiting press per call, a fill before a send. Both work on m_hotKeyId, that is, on
  // the key pressed last.
  if (m_fillPending) {
    FillBarFromHotKey();
  } else if (m_sendPending) {
    SendHotKeyOrder();
  }
}

// Tries the action in a fixed order: cancels for the symbol, keys that only work on the bar, the
// window's own actions, and last those shared by every window. The first that knows the action
// ends the search.
void CLevelTwoView::DoHotKeyAction(const CHotKeyRow& row) {
  using namespace hotkeys;
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return;
  if (FindSymbolCancel(row.Action)) {
    m_frame->CancelSymbolOrders(row.Action);
    return;
  }
  if (DoBarHotKey(row.Action, *bar)) return;
  switch (row.Action) {
    case kActionCancelOrder: {
      CString root;
      CString shareClass;
      StationSymbols().SplitShareClass(m_symbol, root, shareClass);
      if (!root.IsEmpty()) {
        // The cancel goes by the root without its share class. With an empty root nothing is
        // cancelled, so a window without a symbol can't ask for a cancel that names none.
        StationCache().CancelNewestOrder(root, 'E', m_frame, StationSettings().LevelTwo.CxlSeqLifo);
      }
      break;
    }
    case kActionOrderAttributes:
      OpenReserveOrderDialog();
      break;
    case kActionQuickOrderEntry:
      ToggleQuickOeMode();
      break;
    case kActionClearMark:
      ClearMark();
      // Forgetting the last filling key along with the mark makes its next press fill the bar anew
      // instead of stepping the price.
      m_lastFillId = 0;
      break;
    case kActionSendSymbolToLinks:
      // A window outside any link group (0) or without a symbol has nothing to broadcast.
      if (m_frame->GetLinkGroup() > 0 && !m_symbol.IsEmpty()) {
        StationHub().BroadcastLinkSymbol(m_symbol, "", m_frame->GetLinkGroup(), nullptr, m_frame,
                                         false, 0, 0);
      }
      break;
    case kActionBackToSender:
      // Back to the window that sent this order target its symbol.
      if (m_frame->IsOrderTarget() && m_frame->GetSenderId() > 0) {
        StationHub().ActivateWindow(m_frame->GetSenderId());
      }
      break;
    case kActionChangeSelectedOrder:
      // The quick change works on the open-orders bar's top row; nothing fills that list on
      // this station, so with no row there is no order to change.
      if (m_frame->GetOpenOrdersBar() && m_frame->GetOpenOrdersBar()->HasTopRow()) {
        m_frame->SendMessage(WM_COMMAND, COpenOrdersBar::kCmdChange);
      }
      break;
    case kActionNextLinkedWindow:
      StationHub().ActivateNextLinked(m_frame->GetLinkGroup(), nullptr, m_frame);
      break;
    case kActionNextLevelTwo:
      StationHub().ActivateNextWindow(nullptr, m_frame, CLevelTwoFrame::kKind, false);
      break;
    case kActionGroupBookByPrice:
      TogglePriceAggregation();
      break;
    default:
      // The actions every window shares (window switching, the main window's commands).
      StationWindows().DoWindowHotKey(row, m_frame);
      break;
  }
}

// True means the action belongs to the bar, not that it had an effect: a missing control still
// gives true, so DoHotKeyAction doesn't pass the key on to other windows.
bool CLevelTwoView::DoBarHotKey(int action, COrderEntryDlgBar& bar) {
  using namespace hotkeys;
  switch (action) {
    case kActionFocusQuantity:
      if (CWnd* field = bar.GetDlgItem(COrderEntryDlgBar::kQuantityId)) field->SetFocus();
      return true;
    case kActionClearTicket:
      m_frame->SendMessage(WM_COMMAND, COrderEntryDlgBar::kClearId);
      return true;
    case kActionQuantityUp:
    case kActionQuantityDown:
      // The position goes in without its sign, so a short position of -300 steps the quantity just
      // as a long one of 300 does.
      bar.StepQuantity(action == kActionQuantityUp ? 1 : -1, std::abs(GetPosition()),
                       m_settings.qtyToOpen);
      return true;
    case kActionPriceStepUp:
    case kActionPriceStepDown:
      bar.PriceField().IncrementPrice(action == kActionPriceStepUp ? 1 : -1, true, false, true);
      return true;
    case kActionDestinationForward:
    case kActionDestinationBack:
      if (auto* box = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kDestinationId)))
        StepDestinationBox(*box, action == kActionDestinationForward);
      return true;
    default:
      return false;
  }
}

// One press of a filling key: each field of the row into the bar, as the row names it (its own
// text, the bar's current value, the window's default or the book). The bar's texts are what
// the trader would type, so keywords stay keywords unless the window shows prices as numbers.
class CLevelTwoView::CBarFill {
 public:
  // Both sources are settled once, because several steps depend on them: a book destination, for
  // example, changes how the account, the destination box and the broker are filled.
  CBarFill(CLevelTwoView& view, COrderEntryDlgBar& bar, const CHotKeyRow& row)
      : m_view(view),
        m_bar(bar),
        m_row(row),
        m_destFrom(hotkeys::SourceOf(row.Destination, hotkeys::BookMarker::FromBook)),
        m_priceFrom(hotkeys::SourceOf(row.PriceBase, hotkeys::BookMarker::FromBook)) {}

  // A repeated press steps the price of the ticket it filled by the row's amount.
  void StepPrice() {
    // The price text is split into keyword and amount so that a keyword survives the step. With a
    // row amount of 0.05, an offset of 0.10 becomes 0.15 for a buy and 0.05 for the other sides.
    CString keyword;
    double offset = 0;
    ParsePriceStr(m_bar.GetText(COrderEntryDlgBar::kPriceId), keyword, offset);
    const char side = m_bar.GetSelectedSide();
    offset += side == 'B' || side == 'C' ? m_row.DecimalValue : -m_row.DecimalValue;
    CString text = PriceAndIncToStr(keyword, offset);
    if (m_view.m_settings.priceAsNum && CFormatting::IsNumericPriceText(text)) {
      const double value = m_view.EvalBookPriceKeyword(keyword, offset);
      // A value of 0 or less means the keyword has no price now; the stepped keyword text then
      // stays in the box.
      if (value > 0) text = DoubleToString(value, false);
    }
    m_bar.SetText(COrderEntryDlgBar::kPriceId, text);
  }

  // False when the row is refused before anything but the destination changed.
  bool Run() {
    if (m_bar.GetText(COrderEntryDlgBar::kQuantityId).IsEmpty()) {
      m_bar.SetText(COrderEntryDlgBar::kQuantityId, "0");
    }
    CLevelTwoFrame& frame = *m_view.m_frame;
    // Taken from the level 1 bar first, so that the fill uses the same symbol OnHotKeyCommand
    // compared with the row's.
    m_symbol = frame.GetLevelOneBar() ? frame.GetLevelOneBar()->GetSymbolText() : m_view.m_symbol;
    CString shareClass;
    StationSymbols().SplitShareClass(m_symbol, m_root, shareClass);
    // The order of the steps matters. The default account depends on the destination in the box;
    // the book can be read only after the side is chosen; m_dest is read after the book may have
    // changed the destination; the quantity needs the side. Price may replace `tif`, so that box
    // is written after it.
    Destination();
    if (!Account()) return false;
    m_position = m_view.GetPosition();
    m_side = l1::HotKeySide(m_row.Action, m_position);
    // Only B, S and T are passed on as sides; any other side the action yields is passed as 0.
    m_bar.SelectSide(m_side == 'B' || m_side == 'S' || m_side == 'T' ? m_side : 0);
    TakeFromBook();
    m_dest = m_bar.GetText(COrderEntryDlgBar::kDestinationId);
    Quantity();
    CString tif = TimeInForce();
    Broker();
    Price(tif);
    // A row that keeps the current time in force leaves the box alone, even when the default price
    // has put a stop condition into `tif`.
    if (m_tifFrom != hotkeys::RowSource::Current) m_bar.SelectText(COrderEntryDlgBar::kTifId, tif);
    ShownQuantity();
    return true;
  }

 private:
  void Destination() {
    // A book destination waits for TakeFromBook, because the side that picks bids or asks isn't
    // known yet.
    if (m_destFrom == hotkeys::RowSource::Current || m_destFrom == hotkeys::RowSource::Book) return;
    const CString dest = m_destFrom == hotkeys::RowSource::Default
                             ? m_view.DestinationForSymbol(m_symbol)
                             : Trimmed(m_row.Destination);
    m_bar.SelectText(COrderEntryDlgBar::kDestinationId, dest);
  }
  // False for the default account of a book destination, which has nothing to go by.
  bool Account() {
    const hotkeys::RowSource from = hotkeys::SourceOf(m_row.Account);
    if (from == hotkeys::RowSource::Current) return true;
    CString account = Trimmed(m_row.Account);
    if (from == hotkeys::RowSource::Default) {
      // The default account is looked up by destination, and a book destination is read only after
      // this step, so the row is refused here. The later steps don't run.
      if (m_destFrom == hotkeys::RowSource::Book) {
        XMessageBox(m_view.m_frame->GetSafeHwnd(), LoadResText(kTextBookNeedsAccount),
                    LoadResText(kTextBookNeedsAccountCaption), MB_OK | MB_ICONWARNING, nullptr);
        return false;
      }
      account = m_view.AccountForSymbol(m_symbol, m_bar.GetText(COrderEntryDlgBar::kDestinationId));
    }
    // An account the list doesn't hold is written as plain text, so the row's account isn't
    // dropped.
    if (!m_bar.SelectText(COrderEntryDlgBar::kAccountId, account)) {
      m_bar.SetText(COrderEntryDlgBar::kAccountId, account);
    }
    return true;
  }
  void TakeFromBook() {
    const bool destFromBook = m_destFrom == hotkeys::RowSource::Book;
    // A key that takes nothing from the book ends any walk through it, so the next book key starts
    // again at the top of its side.
    if (m_priceFrom != hotkeys::RowSource::Book && !destFromBook) {
      m_view.ClearMark();
      return;
    }
    // Starts as the bar's own destination, so when no book row can be taken the same text goes
    // back into the box. m_bookPrice then stays empty, and Price clears the price box for a row
    // that wanted the book's price.
    CString bookDest = m_bar.GetText(COrderEntryDlgBar::kDestinationId);
    m_view.TakeBookRow(m_bar.GetSelectedSide() == 'B', m_root, m_row, m_bookPrice, bookDest,
                       m_bookBroker);
    // A venue the list lacks (not yet filled, or not shown) is still the ticket's.
    if (destFromBook && !m_bar.SelectText(COrderEntryDlgBar::kDestinationId, bookDest)) {
      m_bar.SetText(COrderEntryDlgBar::kDestinationId, bookDest);
    }
  }
  void Quantity() {
    if (m_row.Quantity == CHotKeyRow::kQtyCurrent) return;
    l1::SHotKeyQuantitySources from =
        hotkeys::PositionQuantities(StationFormatting(), StationSettings(), m_position);
    from.defaultQuantity = [this] { return m_view.DefaultQuantity(m_side, m_symbol); };
    from.formQuantity = m_bar.GetQuantity();
    // Without a result the quantity box keeps its text. The default quantity is passed as a
    // function, so it is worked out only if the rule asks for it.
    if (const std::optional<int> qty = l1::HotKeyQuantity(m_row.Action, m_row.Quantity, from)) {
      CString text;
      text.Format("%d", *qty);
      m_bar.SetText(COrderEntryDlgBar::kQuantityId, text);
    }
  }
  // A stop's kind is its time in force here; other rows take the row's or the destination's.
  CString TimeInForce() {
    m_tifFrom = hotkeys::SourceOf(m_row.TimeInForce);
    // The current time in force wins over the row's order type: even a stop row leaves the box as
    // it is.
    if (m_tifFrom == hotkeys::RowSource::Current) {
      return m_bar.GetText(COrderEntryDlgBar::kTifId);
    }
    if (m_row.OrderType >= 1 && m_row.OrderType <= 5) {
      return LoadResText(kStopTifTexts[m_row.OrderType]);
    }
    return m_tifFrom == hotkeys::RowSource::Default
               ? StationDests().GetDestInfoTif(m_dest, 'E').Trim()
               : Trimmed(m_row.TimeInForce);
  }
  void Broker() {
    if (hotkeys::SourceOf(m_row.UpperCode) == hotkeys::RowSource::Current) return;
    // TakeBookRow empties the broker, so a destination from the book clears this field and the
    // row's own code isn't used.
    CString broker =
        m_destFrom == hotkeys::RowSource::Book ? m_bookBroker : Trimmed(m_row.UpperCode);
    // A stop limit or trailing stop carries its second price in the broker field.
    if (m_row.OrderType >= 3 && m_row.OrderType <= 5 &&
        hotkeys::SourceOf(m_row.SecondPriceBase) != hotkeys::RowSource::Current) {
      broker =
          AsShownPrice(PriceAndIncToStr(Trimmed(m_row.SecondPriceBase), m_row.SecondPriceOffset));
    }
    m_bar.SetText(COrderEntryDlgBar::kBrokerId, broker);
  }
  void Price(CString& tif) {
    CString price;
    switch (m_priceFrom) {
      case hotkeys::RowSource::Current:
        return;
      case hotkeys::RowSource::Default:
        // The bar's buy side buttons; the other sides take the sell default.
        if (const auto defaults = m_view.DefaultPrice(m_side == 'B' || m_side == 'C')) {
          // A default price of type 1 or 2 is a stop, which this bar expresses as a time in force.
          // That is why `tif` comes in by reference and Run writes its box after this step.
          price = PriceAndIncToStr(defaults->keyword, defaults->offset);
          if (defaults->type == 1 || defaults->type == 2) tif = ConditionText(defaults->type);
        }
        break;
      case hotkeys::RowSource::Book:
        price = m_bookPrice;
        break;
      case hotkeys::RowSource::Own:
        price = PriceAndIncToStr(Trimmed(m_row.PriceBase), m_row.PriceOffset);
        break;
    }
    // An empty price is written too: with no default price, or no book row left, the box is
    // cleared and keeps no price from an earlier order.
    m_bar.SetText(COrderEntryDlgBar::kPriceId, price.IsEmpty() ? price : AsShownPrice(price));
  }
  void ShownQuantity() {
    // -1 shows the word for the whole quantity, -2 takes the destination's own display rule, and 0
    // or more is shown as a number. Other negative values leave the box alone.
    if (m_row.SecondQuantity == -1) {
      m_bar.SetText(COrderEntryDlgBar::kShowQtyId, LoadResText(kL2HotKeyOrdersWholeQuantity));
    } else if (m_row.SecondQuantity == -2) {
      m_bar.ApplyDestinationDisplay(m_dest);
    } else if (m_row.SecondQuantity >= 0) {
      CString text;
      text.Format("%d", m_row.SecondQuantity);
      m_bar.SetText(COrderEntryDlgBar::kShowQtyId, text);
    }
  }
  // A price text as the bar shows it: a number where the window shows prices as numbers.
  CString AsShownPrice(const CString& price) const {
    // With priceAsNum set, a keyword text becomes its present value, but only when that value is
    // above 0; otherwise the keyword is shown so that the field still says what was asked for.
    if (!m_view.m_settings.priceAsNum || !CFormatting::IsNumericPriceText(price)) return price;
    const double value =
        StationFormatting().ParsePriceText(price, m_view.GetQuoteRecord(), &m_view);
    return value > 0 ? DoubleToString(value, false) : price;
  }

  CLevelTwoView& m_view;
  COrderEntryDlgBar& m_bar;
  // A reference only: the row must outlive the fill. FillBarFromHotKey makes its copy before this
  // object for that reason.
  const CHotKeyRow& m_row;
  const hotkeys::RowSource m_destFrom;
  const hotkeys::RowSource m_priceFrom;
  hotkeys::RowSource m_tifFrom = hotkeys::RowSource::Current;
  CString m_symbol;
  CString m_root;
  CString m_dest;
  int m_position = 0;
  char m_side = 0;
  CString m_bookPrice;
  CString m_bookBroker;
};

void CLevelTwoView::FillBarFromHotKey() {
  m_fillPending = false;
  const CHotKeyRow* found = CurrentHotKeyRow();
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!found || !bar || !m_station) return;
  // A copy: a message box of the fill may reload the table.
  const CHotKeyRow row = *found;
  CBarFill fill(*this, *bar, row);
  // The same key pressed again doesn't refill the bar. With buttonHilite 3 it steps the price of
  // the ticket, in the other modes the press does nothing.
  if (m_lastFillId == m_hotKeyId && m_lastFillId != 0) {
    if (m_settings.buttonHilite != 3) return;
    fill.StepPrice();
  } else {
    // Only a row with a step amount is remembered. One without it runs the whole fill at each
    // press, which is what lets a book key move on to the next book row.
    m_lastFillId = row.DecimalValue != 0 ? m_hotKeyId : 0;
    if (!fill.Run()) return;
  }
  if (CWnd* priceField = bar->GetDlgItem(COrderEntryDlgBar::kPriceId)) priceField->SetFocus();
}

// --- Sending -------------------------------------------------------------------------------------

// The window answers for a row with its order-entry bar, its book and its own defaults.
class CLevelTwoView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  // Holds the view and the bar by reference, so it may live no longer than the call that made it.
  // BuildHotKeyOrder and HotKeyRowDestination keep it on the stack.
  CHotKeySource(CLevelTwoView& view, COrderEntryDlgBar& bar, const CHotKeyRow& row,
                const CString& root)
      : m_view(view), m_bar(bar), m_row(row), m_root(root) {}

  std::optional<CString> CurrentDestination() override {
    return m_bar.GetText(COrderEntryDlgBar::kDestinationId);
  }
  std::optional<CString> CurrentAccount() override {
    return m_bar.GetText(COrderEntryDlgBar::kAccountId);
  }
  std::optional<int> CurrentQuantity() override { return m_bar.GetQuantity(); }
  std::optional<CString> CurrentPrice() override {
    return m_bar.GetText(COrderEntryDlgBar::kPriceId);
  }
  // A stop limit or trailing stop carries its second price in the broker field.
  std::optional<CString> CurrentSecondPrice() override {
    return m_bar.GetText(COrderEntryDlgBar::kBrokerId);
  }
  std::optional<CString> CurrentBroker() override {
    return m_bar.GetText(COrderEntryDlgBar::kBrokerId);
  }
  // The bar has no currency of its own: the current one is the destination's.
  std::optional<CString> CurrentCurrency(const CString& dest) override {
    return StationDests().GetSymbolCurrency(dest, 'E', m_view.GetQuoteRecord());
  }
  std::optional<char> CurrentTif(const CString& /*dest*/) override {
    // A stop's kind stands in the same box as the time in force, so the code can be that of a stop
    // as well.
    return TifStringToCode(m_bar.GetText(COrderEntryDlgBar::kTifId).GetString());
  }
  std::optional<int> CurrentDisplay(int quantity) override {
    const CString shown = m_bar.GetText(COrderEntryDlgBar::kShowQtyId);
    // The word for the whole quantity means the order's own quantity. Other text is read as a
    // number, and text without leading digits counts as 0.
    return shown == LoadResText(kL2HotKeyOrdersWholeQuantity) ? quantity : std::atoi(shown);
  }
  CString DefaultDestination() override { return m_view.DestinationForSymbol(m_root); }
  CString DefaultAccount(const CString& dest) override {
    return m_view.AccountForSymbol(m_root, dest);
  }
  char DefaultTif(const CString& dest) override { return m_view.DestinationTif(dest); }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    return m_view.DefaultPrice(IsBuyOrder(side));
  }
  int DefaultQuantity(char side, int /*position*/) override {
    return m_view.DefaultQuantity(side, m_root);
  }
  int Position(const CString& account) override {
    const CPositionItemEx* record =
        StationCache().Positions().FindPositionItem(m_root, account, 'E');
    // No position record for this account counts as flat.
    return record ? record->Position : 0;
  }
  double EvalPrice(const CString& keyword, double offset) override {
    return m_view.EvalBookPriceKeyword(keyword, offset);
  }
  std::optional<hotkeys::STrailingStop> OwnTrailingStop() override {
    return m_view.ReserveTrailingStop();
  }
  void TakeBookRow(bool buy, CString& price, CString& dest, CString& broker) override {
    // The row goes along because TakeBookRow changes price and destination only where the row
    // names the book as their source.
    m_view.TakeBookRow(buy, m_root, m_row, price, dest, broker);
  }
  bool Check(COrderMsg& order) override { return m_view.CheckHotKeyOrder(order); }
  // The builder's only refusal here: a book destination with the default account.
  void Refused(UINT text, const COrderMsg* /*order*/) override {
    XMessageBox(m_view.m_frame->GetSafeHwnd(), LoadResText(text),
                LoadResText(kTextBookNeedsAccountCaption), MB_OK | MB_ICONWARNING, nullptr);
  }
  bool BeforeSend(COrderMsg& order) override { return m_view.LinkDeskOrder(order); }
  void Sent(const CString& /*id*/) override {
    // A sent order ends both the book walk and the price stepping: the next press starts at the
    // side's first usable row and fills the bar anew.
    m_view.ClearMark();
    m_view.m_lastFillId = 0;
  }

 private:
  CLevelTwoView& m_view;
  COrderEntryDlgBar& m_bar;
  // A copy: a dialog of the send may reload the table.
  const CHotKeyRow m_row;
  CString m_root;
};

// Resolves the row's destination as an order would, using the bar and the window's defaults, but
// sends nothing. SendHotKeyOrder needs the name to see whether it stands for a list.
CString CLevelTwoView::HotKeyRowDestination(const CHotKeyRow& row) {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return CString();
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  CHotKeySource source(*this, *bar, row, root);
  return hotkeys::RowDestination(row, source);
}

CString CLevelTwoView::SendHotKeyOrder() {
  const CHotKeyRow* found = CurrentHotKeyRow();
  if (!found || !m_station) {
    m_sendPending = false;
    return {};
  }
  // The row is copied: a dialog of the send may reload the table.
  const CHotKeyRow row = *found;
  // The destination's name is the key into the trader's lists. Without a list to go through, the
  // row is built once with an empty destination; with one, it is built once for each entry.
  const auto list = StationSettings().SwipeLists.find(HotKeyRowDestination(row));
  const auto destinations = hotkeys::ListDestinations(
      StationConfig(), list == StationSettings().SwipeLists.end() ? nullptr : &list->second);
  if (!destinations) return BuildHotKeyOrder(row, CString());
  CWndGuard guard(this);
  CString sent;
  for (const CString& entry : *destinations) {
    CString id = BuildHotKeyOrder(row, entry);
    // A dialog during the send can close the window. From then on no member may be touched, so the
    // loop stops with the id it just got.
    if (!guard.IsAlive()) return id;
    // The last order that got an id is the one reported: results "7", empty and "9" give "9",
    // while "7" and empty give "7".
    if (!id.IsEmpty()) sent = id;
  }
  return sent;
}

CString CLevelTwoView::BuildHotKeyOrder(const CHotKeyRow& row, const CString& dest) {
  // Cleared before anything can fail, because while it is set OnHotKeyCommand ignores every
  // further sending key.
  m_sendPending = false;
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return {};
  const CString symbol =
      m_frame->GetLevelOneBar() ? m_frame->GetLevelOneBar()->GetSymbolText() : m_symbol;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  m_lastHotKeyRepeat = hotkeys::RepeatCount(row, StationConfig());
  // The symbol goes in as its root, the same root the source uses for positions and defaults, so
  // checks and order speak of one name.
  hotkeys::SHotKeyOrderInput input;
  input.symbol = root;
  input.quote = StationCache().HoldQuote(GetQuoteRecord());
  input.destination = dest;
  input.book = hotkeys::BookMarker::FromBook;
  input.view = this;
  input.questionOwner = m_frame;
  input.frame = m_frame;
  CHotKeySource source(*this, *bar, row, root);
  const hotkeys::SSendResult result = hotkeys::SendHotKeyOrders(row, input, source);
  // The steps after a send run only when the whole series is reported complete; the last id is
  // returned either way.
  if (result.complete) AfterSend();
  return result.lastId;
}

bool CLevelTwoView::CheckHotKeyOrder(const COrderMsg& order) {
  if (!m_station) return false;
  const hotkeys::SOrderFault fault = hotkeys::CheckHotKeyOrder(StationCache(), order);
  if (fault.text == 0) return true;
  // Faults without a box of their own are shown at the symbol, so this is the starting value and
  // the default case changes nothing.
  UINT control = CL2LevelOneBar::kSymbolId;
  switch (fault.field) {
    case hotkeys::Field::Quantity:
      control = COrderEntryDlgBar::kQuantityId;
      break;
    case hotkeys::Field::Destination:
      control = COrderEntryDlgBar::kDestinationId;
      break;
    case hotkeys::Field::Account:
      control = COrderEntryDlgBar::kAccountId;
      break;
    case hotkeys::Field::TimeInForce:
      control = COrderEntryDlgBar::kTifId;
      break;
    case hotkeys::Field::Price:
      control = COrderEntryDlgBar::kPriceId;
      break;
    default:
      // The symbol's own faults and the side's, which the symbol decides.
      break;
  }
  // A fault doesn't settle the matter by itself: what ReportOrderError returns decides whether the
  // order goes on.
  return ReportOrderError(fault.text, control, &order);
}

std::optional<hotkeys::STrailingStop> CLevelTwoView::ReserveTrailingStop() const {
  // The reserve order's own trailing stop stands in for the trader's settings.
  const SOrderAttributes* attributes = StationHub().OrderAttributes.For(m_frame);
  // Nothing here means the window has no reserve attributes, and the trader's settings apply. A
  // record is returned even when its trailing stop is off, so it still takes their place.
  if (attributes == nullptr) return std::nullopt;
  return hotkeys::STrailingStop{attributes->trailing, attributes->trailAmount,
                                attributes->trailIncrement};
}

void CLevelTwoView::ApplyAutoTrailingStop(COrderMsg& order) const {
  if (m_station)
    hotkeys::ApplyAutoTrailingStop(StationConfig(), StationSettings(), ReserveTrailingStop(),
                                   order);
}

void CLevelTwoView::OpenReserveOrderDialog() {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return;
  CFrameHub& hub = StationHub();
  const CString price = bar->GetText(COrderEntryDlgBar::kPriceId);
  const int quantity = bar->GetQuantity();
  CL2ReserveQtyDlg dialog(m_frame, StationSession().GetServerTime());
  dialog.m_dest = bar->GetText(COrderEntryDlgBar::kDestinationId);
  // The market word may stand anywhere in the price text, while a pegged order needs the exact
  // text.
  dialog.m_market = price.Find(LoadResText(kTextMarketWord)) >= 0;
  dialog.m_pegged = price == LoadResText(kTextPeg);
  // Two conditions must hold: the bar is set to a trailing stop and the station's Features carry
  // the trailing bit.
  dialog.m_trailingAllowed =
      bar->GetText(COrderEntryDlgBar::kTifId) == LoadResText(kL2HotKeyOrdersTrailingStop) &&
      (StationConfig().Features & kL2HotKeyOrdersTrailingRight) != 0;
  // The dialog gets the address of a member of the view, so the place can outlast this one dialog.
  dialog.m_ownerPosition = &m_reservePlace;
  dialog.FillDefaults(quantity, GetQuoteRecord());
  // With the third row the bar's shown quantity is the display size.
  if (bar->IsThirdRowShown() && StationDests().FindDestInfo(dialog.m_dest, 'E')) {
    // Replaces the display size FillDefaults chose, so it has to come after that call. Text
    // without leading digits counts as 0.
    const CString shown = bar->GetText(COrderEntryDlgBar::kShowQtyId);
    dialog.m_display =
        shown == LoadResText(kL2HotKeyOrdersWholeQuantity) ? quantity : std::atoi(shown);
  }
  if (m_settings.buttonHilite == 3)
    dialog.m_initialSide = CL2ReserveQtyDlg::ResultOf(bar->GetSelectedSide());
  // The view may be destroyed while the dialog is open; the function then returns without touching
  // m_frame.
  CWndGuard guard(this);
  const int result = static_cast<int>(StationWindows().DoModal(&dialog, true));
  if (!guard.IsAlive()) return;
  // A result that stands for no side, such as a cancelled dialog, sends nothing. Otherwise the
  // attributes must be handed to the hub before SendBarOrder, since the order is built from what
  // is stored for this frame.
  if (const char side = CL2ReserveQtyDlg::SideOf(result)) {
    dialog.HandTo(hub.OrderAttributes, m_frame);
    SendBarOrder(side);
  }
  // Whatever came of it, the window's next order goes without the dialog's attributes; other
  // windows' stay theirs.
  hub.OrderAttributes.Clear(m_frame);
}

// --- The book as a source ------------------------------------------------------------------------

void CLevelTwoView::ClearMark() {
  // Key, row and the mark in the book are reset together; a remembered row without its key, or the
  // reverse, would let a walk go on from the wrong place.
  m_walkKeyId = 0;
  m_walkBookRow = nullptr;
  m_book.ClearMark();
}

// Takes the next usable row of one side for the current key. With a usable, a hidden and a usable
// row, the first press takes the first, the second the third, the third press finds nothing and
// returns false, and the fourth starts at the top again. On false, price, destination and broker
// are left as they came in.
bool CLevelTwoView::TakeBookRow(bool buy, const CString& root, const CHotKeyRow& row,
                                CString& price, CString& dest, CString& broker) {
  // The walk belongs to one key: another key's press finds no remembered row and starts at the
  // top.
  const CBidAskRow* remembered = m_walkKeyId == m_hotKeyId ? m_walkBookRow : nullptr;
  // The old position is dropped before the search, so a walk that runs out or has lost its row
  // begins anew at the next press.
  ClearMark();
  const bool swap = m_station && StationSettings().VurGeneral.TakeJoin;
  // A buy reads the bids and a sell the asks; with TakeJoin set it is the other way round.
  const CL2Book::Side& side = (buy != swap) ? m_book.GetBids() : m_book.GetAsks();
  auto usable = [](const CBidAskRow* r) {
    return r && r->Visible && r->TotalSize > 0 && r->Price > 0 && r->Price != kMissingL2Price;
  };
  auto at = side.begin();
  if (remembered) {
    // The remembered pointer is only compared with the rows now in the book and never followed,
    // because its row may have been removed since the last press.
    at = std::find(side.begin(), side.end(), remembered);
    // The row it took last is gone: the walk has nowhere to go on from.
    if (at == side.end()) return false;
    ++at;
  }
  at = std::find_if(at, side.end(), usable);
  if (at == side.end()) return false;
  CBidAskRow* taken = *at;
  if (Is(row.PriceBase, kTextFromBook)) {
    char text[CBidAskRow::kTextSize];
    FormatScaledPrice(text, sizeof text, taken->Price, taken->Precision);
    price = text;
  }
  if (Is(row.Destination, kTextFromBook)) {
    CString maker = taken->Maker;
    MakerToDestination(maker, CString());
    dest = m_station ? StationDests().ValidateDestName(maker, 'E') : CString();
    // A participant that is no valid destination falls back to the window's default for the
    // symbol, so the order isn't left without one.
    if (dest.IsEmpty()) dest = DestinationForSymbol(root);
  }
  broker.Empty();
  m_book.SetMarked(taken);
  // Stored only after the ClearMark above, which would wipe them. They are what the next press of
  // this key goes on from.
  m_walkKeyId = m_hotKeyId;
  m_walkBookRow = taken;
  if (m_frame) m_frame->MarkBookDirty();
  return true;
}

// Rewrites a book participant's name in place as the destination its orders go to; a name that
// matches no rule stays as translated. The second family is mapped only when `context` is that
// venue: TakeBookRow passes none, BestOf passes the real destination it compares with.
void CLevelTwoView::MakerToDestination(CString& maker, const CString& context) {
  maker = CBaseCache::TranslateBookName(maker);
  for (UINT alias : kMainVenueAliases) {
    // The 0 in the table stands for the one alias that is spelled out here and has no text id.
    const CString name = alias ? LoadResText(alias) : CString("ADFN");
    // An alias whose text can't be loaded is empty and must be skipped, or an empty participant
    // name would match it.
    if (!name.IsEmpty() && maker == name) {
      maker = LoadResText(kMainVenue);
      return;
    }
  }
  if (maker == "BYX") {
    maker = "BYXX";
    return;
  }
  const CString second = LoadResText(kSecondVenue);
  if (!context.IsEmpty() && context == second) {
    for (UINT alias : kSecondVenueAliases) {
      if (maker == LoadResText(alias)) {
        maker = second;
        return;
      }
    }
  }
}

bool CLevelTwoView::IsKnownDestination(const CString& name) const {
  if (name.IsEmpty() || !m_station) return false;
  CString code = name;
  for (UINT alias : kMainVenueAliases) {
    // The main venue is in its own alias list and needs no mapping to itself.
    if (alias == kMainVenue) continue;
    const CString aliasName = alias ? LoadResText(alias) : CString("ADFN");
    // Compares the name as given, not the mapped code, so a mapped name isn't mapped a second
    // time.
    if (!aliasName.IsEmpty() && name == aliasName) code = LoadResText(kMainVenue);
  }
  if (name == "BYX") code = "BYXX";
  for (const auto& record : StationDestInfo()) {
    if (record->Dest == code) return true;
  }
  return false;
}

// --- Defaults ------------------------------------------------------------------------------------

int CLevelTwoView::DefaultQuantity(char side, const CString& symbol) const {
  if (!m_station) return 0;
  l1::SQuantitySources sources;
  sources.lotSize = StationSymbols().GetSymbolLotSize(symbol);
  sources.roundLot = StationSymbols().GetSymbolRoundLot(symbol);
  if (StationSettings().VurGeneral.QtyPerSym) {
    // A symbol the cache doesn't know leaves perSymbol at its initial value, just as if the
    // per-symbol setting were off.
    if (const CSymInfo* info = StationCache().FindSymInfo(symbol)) sources.perSymbol = info->Qty;
  }
  l1::SQuantityRule rule;
  rule.qtyToOpen = m_settings.qtyToOpen;
  rule.qtyToClose = m_settings.qtyToClose;
  rule.qtyToInc = m_settings.qtyToInc;
  rule.qtyIsClose = m_settings.qtyIsClose;
  rule.half = [](int p) {
    return StationFormatting().HalfQuantity(p, StationSettings().Misc.RoundUp);
  };
  // Only the side's family matters, so every side FamilyOf counts as a buy gets the same quantity.
  // The position is the window's own, not one looked up for `symbol`.
  return l1::DefaultQuantity(l1::FamilyOf(side) == l1::SideFamily::Buy, GetPosition(), rule,
                             sources);
}

// The first source with an answer wins: the account kept for the symbol, then one chosen by
// trading or position, then the window's default. A default of "*" means the destination's own
// account, which is why callers need the destination first.
CString CLevelTwoView::AccountForSymbol(const CString& symbol, const CString& dest) const {
  if (!m_station || symbol.IsEmpty()) return {};
  CString account = StationDests().GetQuoteRecordText(symbol);
  if (!account.IsEmpty()) return account;
  // 0 picks the most traded account and 1 the one with the largest position; any other value skips
  // this step.
  const int byPosition = StationSettings().VurGeneral.AcctByPos;
  if (byPosition == 0 || byPosition == 1) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    account = byPosition == 0 ? StationCache().Positions().FindMostTradedAccount(root)
                              : StationCache().Positions().FindLargestPositionAccount(root);
    if (!account.IsEmpty()) return account;
  }
  if (m_settings.defAcct == "*") return Trimmed(StationDests().GetDestInfoText(dest, 'E'));
  return m_settings.defAcct;
}

CString CLevelTwoView::DestinationForSymbol(const CString& symbol) const {
  if (!m_station) return {};
  CString dest = StationDests().GetSymbolDest(symbol);
  if (!dest.IsEmpty()) return dest;
  // "*" asks for the destination of the listing exchange, found through the window's current quote
  // record and not through `symbol`.
  if (m_settings.defDest == "*") return StationDests().GetListExchDest(GetQuoteRecord(), 'E');
  return m_settings.defDest;
}

std::optional<hotkeys::SDefaultPrice> CLevelTwoView::DefaultPrice(bool buy) const {
  // With the default price switched off there is none at all, and a row that asks for it gets an
  // empty price box.
  if (!m_station || !m_settings.priceDef) return std::nullopt;
  // Before the open the station's pre-market defaults apply.
  if (!UseSessionDefaults()) {
    const auto& pre = StationSettings().VurGeneral;
    return hotkeys::SDefaultPrice{buy ? pre.BuyPricePre : pre.SellPricePre,
                                  buy ? pre.BuyIncPre : pre.SellIncPre,
                                  buy ? pre.BuyStpPre : pre.SellStpPre};
  }
  return hotkeys::SDefaultPrice{buy ? m_settings.buyPrice : m_settings.sellPrice,
                                buy ? m_settings.buyInc : m_settings.sellInc,
                                buy ? m_settings.buyStp : m_settings.sellStp};
}

bool CLevelTwoView::UseSessionDefaults() const {
  const CQuoteInfo* quote = GetQuoteRecord();
  // An open price is the sign that the session has begun. Without a quote the window counts as
  // before the open.
  return quote && quote->OpenPrice != 0;
}

// Bid and ask keywords are worked out from this window's best prices, all others by the station's
// formatter. With a best bid of 50.00, an offset of 2 gives 51.00 for the percent form, and an
// offset of 0.05 gives 50.05 for the plus form.
double CLevelTwoView::EvalBookPriceKeyword(const CString& keyword, double offset) const {
  if (!m_station) return 0;
  const CQuoteInfo* quote = GetQuoteRecord();
  const bool usable = quote && StationSession().HasMarketPermission(quote->MarketCode);
  struct SBookKeyword {
    UINT text;
    bool ask;
    bool percent;
  };
  static constexpr SBookKeyword kKeywords[] = {{kTextBidPercent, false, true},
                                               {kTextAskPercent, true, true},
                                               {kTextBidPlus, false, false},
                                               {kTextAskPlus, true, false}};
  for (const SBookKeyword& k : kKeywords) {
    // The keyword only has to contain the text, so the first match in table order decides.
    if (keyword.Find(LoadResText(k.text)) < 0) continue;
    // Without a quote or the right to see its market the result is 0, which the fill treats as no
    // price.
    if (!usable) return 0;
    const double best = k.ask ? BestAsk() : BestBid();
    return k.percent ? best * (1 + offset / 100) : best + offset;
  }
  return StationFormatting().EvalPriceKeyword(keyword, offset, quote);
}

double CLevelTwoView::GetKeywordPrice(const CString& keyword, double offset,
                                      const CQuoteItem*) const {
  // The quote passed in is ignored: prices come from the window's own record, so this view can't
  // price another symbol.
  return EvalBookPriceKeyword(keyword, offset);
}

// Without LevelTwoBBO the quote's own bid or ask is the answer, or 0 with no quote. With it, the
// first book row that passes the filters is, which relies on each side being kept best price
// first.
double CLevelTwoView::BestOf(bool ask) const {
  const CQuoteInfo* quote = GetQuoteRecord();
  if (!m_station || !StationSettings().LevelTwo.LevelTwoBBO) {
    return quote ? (ask ? quote->AskPrice : quote->BidPrice) : 0;
  }
  const LevelTwoKeys& keys = StationSettings().LevelTwo;
  CString realDest;
  if (keys.PriceByDest) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(m_symbol, root, shareClass);
    // The real destination serves twice below: as the context for the second venue's aliases and
    // as the name a row must end up with to count.
    realDest = StationDests().GetDestRealDest(DestinationForSymbol(root), 'E');
  }
  for (const CBidAskRow* row : ask ? m_book.GetAsks() : m_book.GetBids()) {
    // Rows flagged NoExtraText count only when BboWithBooks is set.
    if (!row || (!keys.BboWithBooks && row->NoExtraText)) continue;
    if (keys.PriceByDest) {
      // Works on a copy, because MakerToDestination rewrites its argument and the book row must
      // keep its name.
      CString maker = row->Maker;
      MakerToDestination(maker, realDest);
      if (maker != realDest) continue;
    }
    return ScaledToDouble(row->Price, row->Precision);
  }
  return 0;
}

double CLevelTwoView::BestBid() const { return BestOf(false); }

double CLevelTwoView::BestAsk() const { return BestOf(true); }
