/*
 * Builds orders from hot-key rows, checks them and sends them. SendHotKeyOrders asks about
 * repetitions, then for each round has BuildHotKeyOrder fill a fresh order, lets the window check
 * it, asks for confirmation and sends it through the hub. The filling is done by CHotKeyOrderFill,
 * which settles each field from the row's own text, the window's current value, a default or the
 * book. Its steps depend on each other, since later fields read the account, side and destination
 * settled before them. The window can disappear during a dialog, so its guard is asked again
 * before it is used further.
 */
#include "manager/trading/hotkeys/HotKeyOrder.h"

#include <algorithm>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

// The refusals of a field a row leaves open, and of a row without a price.
constexpr UINT kTextOpenDestination = 6334;
constexpr UINT kTextOpenAccount = 6002;
constexpr UINT kTextOtherAccount = 6335;
constexpr UINT kTextOpenQuantity = 6336;
constexpr UINT kTextRowWithoutPrice = 6338;
constexpr UINT kTextOpenBroker = 6339;
constexpr UINT kTextOpenTif = 6340;
constexpr UINT kTextOpenPrice = 6341;
constexpr UINT kTextNoDefaultPrice = 6342;
constexpr UINT kTextOpenSecondPrice = 6343;
constexpr UINT kTextOpenDisplay = 6344;
constexpr UINT kTextOpenCurrency = 7337;
// A book destination leaves the default account nothing to go by.
constexpr UINT kTextRepeatQuestion = 2899;
constexpr UINT kTextRepeatCaption = 2900;
// The texts of order types 1 to 5; 6 to 9 are pegs.
constexpr UINT kTypeTextsOfSentOrders[] = {0, 2823, 2824, 2712, 2713, 2714};

// These bits belong to different words of the configuration: the repeat and trailing rights are
// tested in Features, the currency and multiple-list rights in Features2, the list-of-four right
// in Features5.
constexpr std::uint32_t kRepeatRight = 0x2000000;
constexpr std::uint32_t kTrailingRight = 0x10000;
constexpr std::uint32_t kCurrencyRight = 0x8000;
constexpr std::uint32_t kMultiListsRight = 0x1;
constexpr std::uint32_t kListOfFourRight = 0x10;
// The first flag keeps ApplyAutoTrailingStop off an order; the second is the one it sets when it
// adds a trailing stop.
constexpr int kOrderFlagTrailType = 0x20000;
constexpr int kOrderFlagAutoTrail = 0x40000;
constexpr const char* kSwipeDestination = "SWIPE";

CString TrimmedRowText(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

bool RowTextIs(const CString& text, const CString& marker) {
  return TrimmedRowText(text) == marker;
}

// These actions take their size from the position, so SideAndQuantity must not read the window's
// quantity for them.
bool IsClosingAction(int action) {
  return action == hotkeys::kActionClosePosition || action == hotkeys::kActionCloseHalf ||
         action == hotkeys::kActionCloseQuarter;
}

// A code no text names ("???", or the text for none).
bool IsUnnamedCode(const CString& word) {
  return word == "???" || word == LoadResText(kTextUnknownCode);
}

bool IsBlankText(const CString& text) { return TrimmedRowText(text).IsEmpty(); }

// One order of a row, field by field in the order the refusals are named.
class CHotKeyOrderFill {
 public:
  // The markers are loaded once per order. Whether the destination or price comes from the book is
  // settled through SourceOf, so the book marker counts only when the input's book is FromBook.
  // The row, input, window and order are held by reference and must outlive this object.
  CHotKeyOrderFill(const CHotKeyRow& row, const hotkeys::SHotKeyOrderInput& input,
                   hotkeys::CHotKeyOrderWindow& window, COrderMsg& order)
      : m_settings(StationSettings()),
        m_config(StationConfig()),
        m_row(row),
        m_input(input),
        m_window(window),
        m_order(order),
        m_current(CHotKeyTable::MarkerCurrent()),
        m_default(CHotKeyTable::MarkerDefault()),
        m_bookMarker(LoadResText(kTextFromBook)),
        m_destFromBook(hotkeys::SourceOf(row.Destination, input.book) == hotkeys::RowSource::Book),
        m_priceFromBook(hotkeys::SourceOf(row.PriceBase, input.book) == hotkeys::RowSource::Book) {}

  // Fills the order; the refusal of the row alone ends it early (0: none).
  UINT Run() {
    // The order of the steps matters. The default account is looked up by destination, and the
    // position, which decides side and quantity, by account. The book needs the side and may
    // replace the destination, so TakeFromBook precedes broker, currency and time in force, which
    // depend on its result.
    Head();
    Destination();
    if (!Account()) return kTextBookNeedsAccount;
    if (!m_input.onlyAccount.IsEmpty() && m_order.Acct != m_input.onlyAccount) {
      return kTextOtherAccount;
    }
    SideAndQuantity();
    // With the book refused, SourceOf reports its marker as the row's own text, so it has to be
    // caught here before the marker is taken for a price keyword.
    if (m_input.book == hotkeys::BookMarker::Refused &&
        (RowTextIs(m_row.PriceBase, m_bookMarker) || RowTextIs(m_row.Destination, m_bookMarker))) {
      return kTextRowWithoutPrice;
    }
    TakeFromBook();
    Broker();
    Currency();
    // An unknown account does not stop the filling; CheckHotKeyOrder reports it as 2885.
    if (const CAcctItem* account = StationCache().FindAccount(m_order.Acct)) {
      m_order.CommName = account->CommName;
    }
    TimeInForce();
    Prices();
    Display();
    hotkeys::ApplyAutoTrailingStop(m_config, m_settings, m_window.OwnTrailingStop(), m_order);
    Option();
    return 0;
  }
  // The first field the row left open to a window without a value, when such are refused.
  UINT Refusal() const { return m_refusal; }

 private:
  bool IsCurrent(const CString& text) const { return RowTextIs(text, m_current); }
  bool IsDefault(const CString& text) const { return RowTextIs(text, m_default); }
  // The window's value of a field the row leaves to it, else the field's refusal; true when the
  // window had a value.
  template <typename T, typename U>
  bool TakeShown(const std::optional<T>& shown, U& field, UINT openText) {
    if (shown) {
      field = *shown;
      return true;
    }
    // Only the first open field is remembered, and filling goes on, so the caller gets an order
    // that is complete but for its open fields. With refuseOpenFields off, the field silently
    // keeps its value.
    if (m_input.refuseOpenFields && m_refusal == 0) m_refusal = openText;
    return false;
  }

  void Head() {
    m_order.AddReason(MsgReasons::Create);
    m_order.Source = 'C';
    m_order.Sym = m_input.symbol;
    m_order.Instrument = m_input.instrument;
    m_order.ListingExch = m_input.listingExch;
  }
  void Destination() {
    // A destination given by the input, such as a list entry, wins over whatever the row says. A
    // book destination stays unset here until TakeFromBook.
    if (!m_input.destination.IsEmpty()) {
      m_order.Dest = m_input.destination;
    } else if (IsCurrent(m_row.Destination)) {
      TakeShown(m_window.CurrentDestination(), m_order.Dest, kTextOpenDestination);
    } else if (IsDefault(m_row.Destination)) {
      m_order.Dest = m_window.DefaultDestination();
    } else if (!m_destFromBook) {
      m_order.Dest = TrimmedRowText(m_row.Destination);
    }
  }
  // False for the default account of a book destination, which has nothing to go by.
  bool Account() {
    if (IsCurrent(m_row.Account)) {
      TakeShown(m_window.CurrentAccount(), m_order.Acct, kTextOpenAccount);
    } else if (IsDefault(m_row.Account)) {
      if (m_destFromBook) return false;
      m_order.Acct = m_window.DefaultAccount(m_order.Dest);
    } else {
      m_order.Acct = TrimmedRowText(m_row.Account);
    }
    // The window hears of the account before SideAndQuantity asks it for that account's position.
    m_window.AccountChosen(m_order.Acct);
    return true;
  }
  void SideAndQuantity() {
    m_position = m_window.Position(m_order.Acct);
    m_side = hotkeys::HotKeySide(m_row.Action, m_position);
    // A side of 0 means the action yields none; the order then keeps the side it was created with.
    if (m_side) m_order.Side = m_side;
    // A closing action's size is the position's, whatever the row's quantity says.
    if (m_row.Quantity == CHotKeyRow::kQtyCurrent && !IsClosingAction(m_row.Action)) {
      TakeShown(m_window.CurrentQuantity(), m_order.Qty, kTextOpenQuantity);
      return;
    }
    hotkeys::SHotKeyQuantitySources from =
        hotkeys::PositionQuantities(StationFormatting(), m_settings, m_position);
    // Passed as a function, so the window's default is worked out only if HotKeyQuantity asks for
    // it, with the side and position already known.
    from.defaultQuantity = [this] { return m_window.DefaultQuantity(m_side, m_position); };
    // Without a quantity, Qty stays as the order was created; CheckHotKeyOrder refuses anything
    // not above zero.
    if (const std::optional<int> quantity =
            hotkeys::HotKeyQuantity(m_row.Action, m_row.Quantity, from)) {
      m_order.Qty = *quantity;
    }
  }
  void TakeFromBook() {
    if (!m_priceFromBook && !m_destFromBook) return;
    // The window writes into a copy, so a row that takes only its price from the book keeps its
    // own destination.
    CString bookDest = m_order.Dest;
    m_window.TakeBookRow(IsBuyOrder(m_side), m_bookPrice, bookDest, m_bookBroker);
    // A list's destination stands over the book's.
    if (m_destFromBook && m_input.destination.IsEmpty()) m_order.Dest = bookDest;
  }
  void Broker() {
    if (IsCurrent(m_row.UpperCode)) {
      TakeShown(m_window.CurrentBroker(), m_order.ExecBroker, kTextOpenBroker);
    } else {
      // A book destination brings its own broker along, and the row's UpperCode is then ignored
      // unless it is the current marker.
      m_order.ExecBroker = m_destFromBook ? m_bookBroker : TrimmedRowText(m_row.UpperCode);
    }
  }
  void Currency() {
    // Without the station's currency right every row takes the destination's currency.
    const CString currency =
        (m_config.Features2 & kCurrencyRight) != 0 ? m_row.Currency : m_default;
    if (IsCurrent(currency)) {
      TakeShown(m_window.CurrentCurrency(m_order.Dest), m_order.Currency, kTextOpenCurrency);
    } else if (IsDefault(currency)) {
      m_order.Currency =
          StationDests().GetSymbolCurrency(m_order.Dest, m_input.instrument, m_input.quote.get());
    } else {
      m_order.Currency = TrimmedRowText(currency);
    }
  }
  void TimeInForce() {
    if (IsCurrent(m_row.TimeInForce)) {
      TakeShown(m_window.CurrentTif(m_order.Dest), m_order.Tif, kTextOpenTif);
    } else if (IsDefault(m_row.TimeInForce) ||
               (m_input.blankTifIsDefault && IsBlankText(m_row.TimeInForce))) {
      m_order.Tif = m_window.DefaultTif(m_order.Dest);
    } else {
      m_order.Tif = TifStringToCode(TrimmedRowText(m_row.TimeInForce).GetString());
    }
    // The seconds follow from the code just settled, whichever branch chose it.
    m_order.TifSeconds = TifCodeToSeconds(m_order.Tif);
  }
  void Prices() {
    // A price is carried as a keyword and an offset until the end, where both are joined into one
    // text for the order checker.
    CString keyword = TrimmedRowText(m_row.PriceBase);
    double offset = m_row.PriceOffset;
    int type = m_row.OrderType;
    if (IsCurrent(m_row.PriceBase)) {
      CString shown;
      // Left open, the row's offset stays without a keyword.
      if (TakeShown(m_window.CurrentPrice(), shown, kTextOpenPrice)) {
        ParsePriceStr(shown, keyword, offset);
      } else {
        keyword.Empty();
      }
    } else if (m_priceFromBook) {
      // The book's price is taken as it is; the row's offset is dropped.
      keyword = m_bookPrice;
      offset = 0;
    } else if (IsDefault(m_row.PriceBase)) {
      // Without default prices: no keyword, and the row's order type.
      hotkeys::SDefaultPrice price;
      // Preset with the row's type, so that a window without a default price leaves that type in
      // force.
      price.type = type;
      TakeShown(m_window.DefaultPrice(m_side), price, kTextNoDefaultPrice);
      keyword = price.keyword;
      offset = price.offset;
      type = price.type;
    }
    CString typeText;
    // Type 2 loads text 2824, for example, while type 7 leaves the text empty and adds its peg
    // code to ExecInst instead. Types outside 1 to 9 do neither.
    if (type >= 1 && type <= 5) {
      typeText = LoadResText(kTypeTextsOfSentOrders[type]);
    } else if (type >= 6 && type <= 9) {
      // The blank separates the code from earlier instructions; Trim removes it again when there
      // were none.
      m_order.ExecInst = m_order.ExecInst + " " + CString(CCodeTexts::PegTypeToExecInst(type));
      m_order.ExecInst.Trim();
    }
    StationOrderChecker().ApplyOrderTypeText(&m_order, PriceAndIncToStr(keyword, offset), typeText,
                                             SecondPrice(), m_input.quote.get());
  }
  double SecondPrice() {
    CString keyword = TrimmedRowText(m_row.SecondPriceBase);
    double offset = m_row.SecondPriceOffset;
    if (IsCurrent(m_row.SecondPriceBase)) {
      CString shown;
      // Clears the marker itself, which would otherwise be evaluated as a price keyword when the
      // window has no second price.
      keyword.Empty();
      if (TakeShown(m_window.CurrentSecondPrice(), shown, kTextOpenSecondPrice)) {
        ParsePriceStr(shown, keyword, offset);
      }
    }
    // Without a keyword the second price is 0 and the offset is ignored.
    return keyword.IsEmpty() ? 0 : m_window.EvalPrice(keyword, offset);
  }
  void Display() {
    // Here -1 means the whole order: a Qty of 500 gives a Display of 500, so this must run after
    // the quantity is settled. Zero and above are taken literally, and negative values not named
    // here leave Display untouched.
    if (m_row.SecondQuantity == -1) {
      m_order.Display = m_order.Qty;
    } else if (m_row.SecondQuantity >= 0) {
      m_order.Display = m_row.SecondQuantity;
    } else if (m_row.SecondQuantity == CHotKeyRow::kQtyCurrent) {
      TakeShown(m_window.CurrentDisplay(m_order.Qty), m_order.Display, kTextOpenDisplay);
    }
  }
  void Option() {
    if (m_input.instrument != 'O' || !m_input.quote) return;
    const CQuoteInfo& quote = *m_input.quote;
    m_order.Underlying = quote.Underlying;
    m_order.Maturity = quote.ExpirationDate.GetString();
    m_order.StrikePrice = quote.StrikePrice();
    m_order.PutCall = quote.PutCall;
    m_order.CoverUncover = m_settings.Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
    // An order against the position closes it: buying at a position of -3 gives 'C', buying at 3
    // gives 'O'. A flat position always opens.
    const bool closing = IsBuyOrder(m_order.Side) ? m_position < 0 : m_position > 0;
    m_order.OpenClose = closing ? 'C' : 'O';
  }

  const CAppSettings& m_settings;
  const CStationCfg& m_config;
  const CHotKeyRow& m_row;
  const hotkeys::SHotKeyOrderInput& m_input;
  hotkeys::CHotKeyOrderWindow& m_window;
  COrderMsg& m_order;
  const CString m_current;
  const CString m_default;
  const CString m_bookMarker;
  const bool m_destFromBook;
  const bool m_priceFromBook;
  UINT m_refusal = 0;
  int m_position = 0;
  char m_side = 0;
  CString m_bookPrice;
  CString m_bookBroker;
};

}  // namespace

namespace hotkeys {

// Markers are compared after trimming. The book marker is recognised only for FromBook; otherwise
// it comes back as Own, like any other text.
RowSource SourceOf(const CString& text, BookMarker book) {
  const CString trimmed = TrimmedRowText(text);
  if (trimmed == CHotKeyTable::MarkerCurrent()) return RowSource::Current;
  if (trimmed == CHotKeyTable::MarkerDefault()) return RowSource::Default;
  if (book == BookMarker::FromBook && trimmed == LoadResText(kTextFromBook)) {
    return RowSource::Book;
  }
  return RowSource::Own;
}

int RepeatCount(const CHotKeyRow& row, const CStationCfg& config) {
  // Without the right a row runs once whatever it says; with it, a count of 0 or less still means
  // once.
  if ((config.Features & kRepeatRight) == 0) return 1;
  return std::max(1, row.RepeatCount);
}

// False means the setting is off and nothing was opened, so the refusal is still the caller's to
// show. A hot key no longer in the table counts as a single repetition.
bool HandRefusedOrderToTicket(const COrderMsg& order, WORD hotKeyId, CBaseFrame* owner) {
  if (!StationSettings().HotKeys.LevelOne) return false;
  SWindowArgs args;
  args.order = &order;
  const CHotKeyRow* row = StationHotKeys().FindRow(hotKeyId);
  args.count = row ? RepeatCount(*row, StationConfig()) : 1;
  args.centreOn = owner;
  args.centreCursor = true;
  StationWindows().OpenLevelOneWindow(args);
  return true;
}

// The returned functions hold references to the formatting and the settings, so both must outlive
// the result. The default quantity is left for the caller to add, as SideAndQuantity does.
SHotKeyQuantitySources PositionQuantities(const CFormatting& formatting,
                                          const CAppSettings& settings, int position) {
  SHotKeyQuantitySources from;
  from.position = position;
  from.half = [&formatting, &settings](int p) {
    return formatting.HalfQuantity(p, settings.Misc.RoundUp);
  };
  from.quarter = [&settings](int p) { return QuarterQuantity(p, settings.Misc.RoundUp); };
  return from;
}

// Ignores the input's list destination and does not consult the book; a current destination the
// window lacks comes back empty.
CString RowDestination(const CHotKeyRow& row, CHotKeyOrderWindow& window) {
  if (RowTextIs(row.Destination, CHotKeyTable::MarkerCurrent())) {
    return window.CurrentDestination().value_or(CString());
  }
  if (IsBlankText(row.Destination) || RowTextIs(row.Destination, CHotKeyTable::MarkerDefault())) {
    return window.DefaultDestination();
  }
  return TrimmedRowText(row.Destination);
}

// Two kinds of refusal come back here. One of the row itself, such as 6335 for another account,
// stops the filling early and sets withOrder to false. One for an open field, such as 6336 for the
// quantity, comes after a full pass, so the order can still be shown. 0 means neither.
UINT BuildHotKeyOrder(const CHotKeyRow& row, const SHotKeyOrderInput& input,
                      CHotKeyOrderWindow& window, COrderMsg& order, bool* withOrder) {
  CHotKeyOrderFill fill(row, input, window, order);
  const UINT rowRefusal = fill.Run();
  if (withOrder) *withOrder = rowRefusal == 0;
  return rowRefusal ? rowRefusal : fill.Refusal();
}

void ApplyAutoTrailingStop(const CStationCfg& config, const CAppSettings& settings,
                           const std::optional<STrailingStop>& own, COrderMsg& order) {
  if ((order.OrderFlags & kOrderFlagTrailType) != 0 || (config.Features & kTrailingRight) == 0) {
    return;
  }
  const auto& misc = settings.Misc;
  // The window's own setting replaces the station's as a whole, so an own stop that is switched
  // off also suppresses the station's.
  const STrailingStop trailing =
      own ? *own : STrailingStop{misc.AutoTstp, misc.TrailAmt, misc.TrailInc};
  if (!trailing.on) return;
  order.TrailAmt = trailing.amount;
  order.TrailInc = trailing.increment;
  order.OrderFlags |= kOrderFlagAutoTrail;
}

// Returns the first fault found, with the field it concerns, so the order of the tests decides
// what the trader is told. An empty result means no fault.
SOrderFault CheckHotKeyOrder(const CBaseCache& cache, const COrderMsg& order) {
  if (order.Qty <= 0) return {2881, Field::Quantity};
  if (IsBlankText(order.Sym)) return {2882, Field::Symbol};
  if (IsBlankText(order.Dest)) return {2883, Field::Destination};
  if (IsBlankText(order.Acct)) return {2884, Field::Account};
  if (!cache.FindAccount(order.Acct)) return {2885, Field::Account};
  if (IsUnnamedCode(TifCodeToString(order.Tif, 0, 0))) return {2887, Field::TimeInForce};
  if (IsUnnamedCode(OrvGuiOrderSideCodeToString(order.Side))) return {2888, Field::Side};
  // A swipe prices its pieces itself.
  if (order.Dest == kSwipeDestination) return {};
  // Prices are doubles, so anything below this tiny bound, negatives included, counts as missing.
  if (order.PriceType == static_cast<int>(PriceTypes::Lmt) && order.LmtPrice < 1e-10) {
    return {2889, Field::Price};
  }
  if (order.PriceType == static_cast<int>(PriceTypes::LmtStp) && order.StpPrice < 1e-10) {
    return {2890, Field::Price};
  }
  if (order.PriceType == static_cast<int>(PriceTypes::Unknown)) return {2891, Field::Price};
  return {};
}

SSendResult SendHotKeyOrders(const CHotKeyRow& rowIn, const SHotKeyOrderInput& input,
                             CHotKeyOrderWindow& window) {
  SSendResult result;
  // The row is copied: a dialog of the send may reload the table.
  const CHotKeyRow row = rowIn;  // NOLINT(performance-unnecessary-copy-initialization)
  const int repeat = RepeatCount(row, StationConfig());
  // Watches the view across the dialogs below; once it is gone the window must not be called
  // again.
  CWndGuard guard(input.view);
  if (repeat > 1 && StationSettings().Misc.HkRepeatBox) {
    const HWND owner = input.questionOwner ? input.questionOwner->GetSafeHwnd() : nullptr;
    const int answer =
        XMessageBox(owner, FormatResText(kTextRepeatQuestion, repeat),
                    LoadResText(kTextRepeatCaption), MB_YESNO | MB_ICONQUESTION, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return result;
  }
  for (int round = 0; round < repeat; ++round) {
    // Each round starts from an empty order, so position, prices and book are read anew and a
    // repetition follows what has changed since the last one.
    COrderMsg order;
    bool withOrder = true;
    if (const UINT refusal = BuildHotKeyOrder(row, input, window, order, &withOrder)) {
      // The order is handed over only when it was filled to the end; a half-filled one is withheld
      // as null.
      window.Refused(refusal, withOrder ? &order : nullptr);
      return result;
    }
    if (!window.Check(order) || !guard.IsAlive()) return result;
    // Any answer but OK ends the hot key: no later repetition or list entry goes out.
    const CString description =
        input.instrument == 'O' && input.quote ? input.quote->Description() : CString();
    if (!COrderConfirmDlg::ConfirmIfAsked(&order, input.frame, description) || !guard.IsAlive()) {
      return result;
    }
    if (!window.BeforeSend(order)) return result;
    const CString id = StationHub().SendOrder(&order, input.frame, input.quote.get(), true);
    // The order may already be out, so its id is kept, but the window is no longer told through
    // Sent and the result stays incomplete.
    if (!guard.IsAlive()) {
      result.lastId = id;
      return result;
    }
    // A refused or declined order ends the hot key, as any answer but OK above does.
    if (!StationOrderChecker().LastPassSent()) return result;
    // An empty id does not overwrite that of an earlier round.
    if (!id.IsEmpty()) result.lastId = id;
    window.Sent(id);
  }
  // Reached only when no round ended early, so a caller working through a list can tell whether to
  // go on.
  result.complete = true;
  return result;
}

// No value means that no list applies, because there is none or the right is missing; an empty
// vector means a list without a usable entry.
std::optional<std::vector<CString>> ListDestinations(const CStationCfg& config,
                                                     const CStringList* list,
                                                     EmptyListEntries empties) {
  if (!list || (config.Features2 & kMultiListsRight) == 0) return std::nullopt;
  // With a limit of 4, the entries A, blank, B, C, D give A, B, C when blanks count, and A, B, C,
  // D when they do not.
  const std::size_t limit = (config.Features5 & kListOfFourRight) != 0 ? 4 : 999;
  std::vector<CString> destinations;
  std::size_t walked = 0;
  for (const CString& entry : *list) {
    if (walked == limit) break;
    CString each = TrimmedRowText(entry);
    if (!each.IsEmpty()) destinations.push_back(each);
    if (!each.IsEmpty() || empties == EmptyListEntries::Count) ++walked;
  }
  return destinations;
}

// The flag tells the alternative form of a key from the plain one; taking off kAltOffset leaves
// the same id for both, so one row serves them.
std::optional<std::pair<WORD, bool>> HotKeyOfCommand(const CHotKeyTable& keys, WORD id) {
  if (keys.IsHotKeyCommand(id)) return std::pair{id, false};
  if (keys.IsAltHotKeyCommand(id)) {
    return std::pair{static_cast<WORD>(id - CHotKeyTable::kAltOffset), true};
  }
  return std::nullopt;
}

}  // namespace hotkeys
