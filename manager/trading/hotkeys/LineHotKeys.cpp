/*
 * Turns a hot key pressed over a list's selected line into orders. SendLineHotKey finds the key's
 * row, resolves its destination and the multi-destination list of that name, and calls
 * SendLineHotKeyOrder for each destination. That method tests the key and the line, fills the
 * order input and hands it to SendHotKeyOrders with a CLineOrderSource, which answers for the
 * fields a list window has no controls for. The symbol helpers below supply those answers from the
 * destination services, the trader's settings and the position cache.
 */
#include "manager/trading/hotkeys/LineHotKeys.h"

#include "guilib/CodeTables.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextLineNoHotKey = 6329;
constexpr UINT kTextLineNotOrderKey = 6330;
constexpr UINT kTextLineNone = 6331;
constexpr UINT kTextLineNoQuote = 6332;
constexpr UINT kTextLineOtherSymbol = 6333;

CString TrimmedLineText(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

// A key's order answered from a line's quote and the trader's settings. Without a quote (a line
// not yet answered) only the default destination is asked, and there is none.
class CLineOrderSource final : public hotkeys::CHotKeyOrderWindow {
 public:
  // The line and the window are kept by address, so both must outlive the source. The line may be
  // null for reporting a refusal or asking the default destination; Position, EvalPrice and
  // OrderSymbol read it untested and need a real one.
  CLineOrderSource(const hotkeys::SHotKeyLine* line, const hotkeys::SLineHotKeyWindow& window,
                   int repeat)
      : m_line(line), m_window(window), m_repeat(repeat) {}

  // An empty account is reported as no account, so a line without its own leaves the choice to the
  // defaults.
  std::optional<CString> CurrentAccount() override {
    if (m_line && !m_line->account.IsEmpty()) return m_line->account;
    return std::nullopt;
  }
  CString DefaultDestination() override {
    return m_line && m_line->quote ? hotkeys::SymbolDestination(StationDests(), *m_line->quote)
                                   : CString();
  }
  CString DefaultAccount(const CString& dest) override {
    const CQuoteInfo* quote = Quote();
    return quote ? hotkeys::SymbolAccount(quote->Sym, dest, quote->Instrument) : CString();
  }
  // Gives 0 when there is no quote, as the TIF depends on the quote's instrument.
  char DefaultTif(const CString& dest) override {
    const CQuoteInfo* quote = Quote();
    if (!quote) return 0;
    return TifStringToCode(
        TrimmedLineText(StationDests().GetDestInfoTif(dest, quote->Instrument)).GetString());
  }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    const CQuoteInfo* quote = Quote();
    if (!quote) return std::nullopt;
    return hotkeys::TraderDefaultPrice(StationSettings(), side, *quote);
  }
  int DefaultQuantity(char side, int position) override {
    const CQuoteInfo* quote = Quote();
    if (!m_window.defaultQuantity || !quote) return 0;
    return m_window.defaultQuantity(OrderSymbol(), OrvGuiOrderSideCodeToString(side), position,
                                    quote->Instrument);
  }
  // The line's own position wins even when it is 0, because the optional tells a flat row from a
  // line that carries no position.
  int Position(const CString& account) override {
    if (m_line->position) return *m_line->position;
    const CQuoteInfo* quote = Quote();
    return quote ? StationCache().Positions().GetPosition(quote->Sym, account, quote->Instrument,
                                                          true)
                 : 0;
  }
  double EvalPrice(const CString& keyword, double offset) override {
    return StationFormatting().EvalPriceKeyword(keyword, offset, m_line->quote.get());
  }
  bool Check(COrderMsg& order) override {
    // A repeated key's next order is built after the last one's questions: its line's quote may
    // have gone meanwhile, and the order is then refused rather than built from nothing.
    if (!Quote()) return Refused(kTextLineNoQuote, nullptr), false;
    // A text id of 0 means the order passed; another value is the text to report.
    const UINT failed = hotkeys::CheckHotKeyOrder(StationCache(), order).text;
    if (failed == 0) return true;
    Refused(failed, &order);
    return false;
  }
  // The level 1 window opens when there is an order, the trader's LevelOne setting is on and the
  // instrument is 'E'. Otherwise, as for a refusal made before an order exists, the trader gets a
  // message box.
  void Refused(UINT text, const COrderMsg* order) override {
    if (order && StationSettings().HotKeys.LevelOne && order->Instrument == 'E') {
      // The level 1 window takes the order as far as it was built, for the trader to complete.
      SWindowArgs args;
      args.symbol = order->Sym;
      args.account = order->Acct;
      args.side = OrvGuiOrderSideCodeToString(order->Side);
      args.count = m_repeat;
      args.order = order;
      args.linkSource = m_window.frame;
      StationWindows().OpenLevelOneWindow(args);
      return;
    }
    XMessageBox(m_window.view ? m_window.view->GetSafeHwnd() : nullptr, LoadResText(text),
                LoadResText(m_window.caption), MB_OK | MB_ICONWARNING, nullptr);
  }

  // The line's order symbol comes first, then the quote's, and the symbol on display when the
  // quote is gone.
  CString OrderSymbol() const {
    if (!m_line->orderSymbol.IsEmpty()) return m_line->orderSymbol;
    const CQuoteInfo* quote = Quote();
    return quote ? quote->Sym : m_line->symbol;
  }

 private:
  // The line's quote record, or null once it is gone.
  const CQuoteInfo* Quote() const { return m_line ? m_line->quote.get() : nullptr; }

  const hotkeys::SHotKeyLine* m_line;
  const hotkeys::SLineHotKeyWindow& m_window;
  int m_repeat;
};

}  // namespace

namespace hotkeys {

// The symbol's own destination wins; the listing exchange's is asked only when that one is empty.
CString SymbolDestination(const CDestServices& dests, const CQuoteInfo& quote) {
  CString destination = dests.GetSymbolDest(quote.Sym);
  if (destination.IsEmpty()) destination = dests.GetListExchDest(&quote, quote.Instrument);
  return destination;
}

// Three sources are tried in turn, each only while the account is still empty. With AcctByPos at 0
// or 1 the position cache is the second; with another value, such as 2, the search goes straight
// on to the destination's account.
CString SymbolAccount(const CString& sym, const CString& dest, char instrument) {
  const CDestServices& dests = StationDests();
  CString account = dests.GetQuoteRecordText(sym);
  const int byPosition = StationSettings().VurGeneral.AcctByPos;
  if (account.IsEmpty() && (byPosition == 0 || byPosition == 1)) {
    account = StationCache().Positions().GetDefaultAccountForSymbol(sym);
  }
  if (account.IsEmpty()) account = dests.GetDestInfoText(dest, instrument);
  return account;
}

std::optional<SDefaultPrice> TraderDefaultPrice(const CAppSettings& settings, char side,
                                                const CQuoteInfo& quote) {
  SDefaultPrice price;
  const bool buy = IsBuyOrder(side);
  if (quote.Instrument == 'O') {
    const auto& options = settings.Ooe;
    if (!options.PriceDef) return std::nullopt;
    price.keyword = buy ? options.BuyPrice : options.SellPrice;
    price.offset = buy ? options.BuyInc : options.SellInc;
    price.type = buy ? options.BuyStp : options.SellStp;
    return price;
  }
  const auto& general = settings.VurGeneral;
  if (!general.PriceDef) return std::nullopt;
  // An open price of 0 or -1 counts as not yet opened, and the Pre set of keyword, offset and type
  // is used. A buy with OpenPrice 0 takes BuyPricePre, with 25.5 it takes BuyPrice. Options,
  // handled above, have one set for both cases.
  const bool opened = quote.OpenPrice != 0 && quote.OpenPrice != -1.0;
  price.keyword = opened ? (buy ? general.BuyPrice : general.SellPrice)
                         : (buy ? general.BuyPricePre : general.SellPricePre);
  price.offset = opened ? (buy ? general.BuyInc : general.SellInc)
                        : (buy ? general.BuyIncPre : general.SellIncPre);
  price.type = opened ? (buy ? general.BuyStp : general.SellStp)
                      : (buy ? general.BuyStpPre : general.SellStpPre);
  return price;
}

CString LineDestination(const CHotKeyRow& key, const SHotKeyLine* line,
                        const SLineHotKeyWindow& window) {
  CLineOrderSource source(line, window, 1);
  return RowDestination(key, source);
}

// The tests run in this order so that the line and its quote are known to exist before they are
// read. Their refusals go through a source without a line and pass no order, so they end in a
// message box and not in a level 1 window.
bool SendLineHotKeyOrder(const CHotKeyRow* key, const SHotKeyLine* line, const CString& destination,
                         const SLineHotKeyWindow& window) {
  CLineOrderSource refuser(nullptr, window, 1);
  if (!key) return refuser.Refused(kTextLineNoHotKey, nullptr), false;
  if (key->Category != CHotKeyRow::kCategoryOrder) {
    return refuser.Refused(kTextLineNotOrderKey, nullptr), false;
  }
  if (!line) return refuser.Refused(kTextLineNone, nullptr), false;
  if (!line->quote) return refuser.Refused(kTextLineNoQuote, nullptr), false;
  CQuoteInfo& quote = *line->quote;
  const CString keySymbol = TrimmedLineText(key->Symbol);
  // A key without a symbol, or with the current-symbol marker, fits whatever line is selected. A
  // key for ABC is refused on a line unless the line shows ABC or its quote is for ABC.
  if (!keySymbol.IsEmpty() && keySymbol != CHotKeyTable::MarkerCurrent() &&
      keySymbol != line->symbol && keySymbol != quote.Sym) {
    return refuser.Refused(kTextLineOtherSymbol, nullptr), false;
  }
  CLineOrderSource source(line, window, RepeatCount(*key, StationConfig()));
  SHotKeyOrderInput input;
  input.symbol = source.OrderSymbol();
  input.instrument = quote.Instrument;
  input.listingExch = QuoteTypeOf(quote);
  input.quote = line->quote;
  input.destination = destination;
  input.onlyAccount = line->account;
  // With LevelOne on, open fields are let through here, so that the order can be handed to a level
  // 1 window for completion.
  input.refuseOpenFields = !StationSettings().HotKeys.LevelOne;
  input.book = BookMarker::Refused;
  input.view = window.view;
  input.questionOwner = window.view;
  input.frame = window.frame;
  return SendHotKeyOrders(*key, input, source).complete;
}

void SendLineHotKey(WORD keyId, const SLineHotKeyWindow& window,
                    const std::function<std::optional<SHotKeyLine>()>& selected) {
  CHotKeyTable& keys = StationHotKeys();
  const CHotKeyRow* key = keys.FindRow(keyId);
  // An id without a row ends silently, unlike the null key that SendLineHotKeyOrder reports.
  if (!key) return;
  std::optional<SHotKeyLine> line = selected();
  const SHotKeyLine* shown = line ? &*line : nullptr;
  const CString destination = LineDestination(*key, shown, window);
  const char instrument = shown && shown->quote ? shown->quote->Instrument : 0;
  const CStringList* list = nullptr;
  // Lists are kept for equities and options only. Another instrument, or a line without a quote,
  // leaves the list null.
  if (instrument == 'E' || instrument == 'O') {
    const CAppSettings& settings = StationSettings();
    const auto& lists = instrument == 'E' ? settings.MultiLists : settings.OptMultiLists;
    const auto found = lists.find(destination);
    if (found != lists.end()) list = &found->second;
  }
  // Without destinations from a list the key is sent once, and the empty destination lets the
  // key's own apply.
  const auto destinations = ListDestinations(StationConfig(), list);
  if (!destinations) {
    SendLineHotKeyOrder(key, shown, CString(), window);
    return;
  }
  // Notices when the view is destroyed while a send has a dialog open.
  CWndGuard guard(window.view);
  for (const CString& each : *destinations) {
    // A dialog of the send may reload the table or change the line: both are looked up afresh.
    const CHotKeyRow* again = keys.FindRow(keyId);
    line = selected();
    // The first refusal or declined question drops the remaining destinations. The view is tested
    // after the send, as it is the send that may close it.
    if (!again || !SendLineHotKeyOrder(again, line ? &*line : nullptr, each, window) ||
        !guard.IsAlive()) {
      return;
    }
  }
}

}  // namespace hotkeys
