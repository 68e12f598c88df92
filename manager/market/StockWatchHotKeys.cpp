// The stock watch's hot keys: window keys run the window's own actions (order windows, closing
// positions, the link, the order-target window) or the program-wide ones; order keys build the
// row's order from the key's fields and the selected line's symbol and send it, once per
// repetition and per destination of a multi-destination list. A refused order is explained, or
// with the level 1 option handed to a level 1 window to be completed there.

#include <optional>

#include "guilib/CodeTables.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextCaption = 251;
constexpr UINT kTextBuy = 2709;
constexpr UINT kTextSell = 2710;
constexpr UINT kTextShort = 2711;
constexpr UINT kTextNoHotKey = 6329;
constexpr UINT kTextNotOrderKey = 6330;
constexpr UINT kTextNoRow = 6331;
constexpr UINT kTextNoQuote = 6332;
constexpr UINT kTextOtherSymbol = 6333;

CString Trimmed(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

}  // namespace

// --- Commands to keys ---------------------------------------------------------------------------

BOOL CStockWatchView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  // The header's mouse posts carry its id and the point.
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  if (m_global && lParam == 0) {
    const CHotKeyTable& keys = m_global->HotKeys;
    if (keys.IsHotKeyCommand(id)) {
      m_lastHotKey = id;
      const CHotKeyRow* row = keys.FindRow(id);
      if (row && row->Category == CHotKeyRow::kCategoryWindow) DoHotKeyAction(*row);
    } else if (keys.IsAltHotKeyCommand(id)) {
      m_lastHotKey = static_cast<WORD>(id - CHotKeyTable::kAltOffset);
      const CHotKeyRow* row = keys.FindRow(m_lastHotKey);
      if (row && row->Category == CHotKeyRow::kCategoryWindow) {
        DoHotKeyAction(*row);
      } else {
        DoAltHotKey(row);
      }
    }
  }
  return CListWindowView::OnCommand(wParam, lParam);
}

namespace {

// The window keys' actions the stock watch runs itself (the numbers the hot-key file stores).
enum SwWindowKeyAction : int {
  kKeyBuyWindow = 13,
  kKeySellWindow = 14,
  kKeyShortWindow = 15,
  kKeyCloseAllRows = 19,
  kKeyCloseLongRows = 20,
  kKeyCloseShortRows = 21,
  kKeyLinkSymbol = 27,
  kKeySendToOrderWindow = 30,
  kKeyClosePutRows = 58,
  kKeyCloseCallRows = 59,
};

}  // namespace

void CStockWatchView::DoHotKeyAction(const CHotKeyRow& row) {
  switch (row.Action) {
    case kKeyBuyWindow:
      OpenOrderEntry(LoadResText(kTextBuy));
      break;
    case kKeySellWindow:
      OpenOrderEntry(LoadResText(kTextSell));
      break;
    case kKeyShortWindow:
      OpenOrderEntry(LoadResText(kTextShort));
      break;
    case kKeyCloseAllRows:
      OnCommandRange(kCmdCloseAllRows);
      break;
    case kKeyCloseLongRows:
      OnCommandRange(kCmdCloseLongRows);
      break;
    case kKeyCloseShortRows:
      OnCommandRange(kCmdCloseShortRows);
      break;
    case kKeyClosePutRows:
      OnCommandRange(kCmdClosePutRows);
      break;
    case kKeyCloseCallRows:
      OnCommandRange(kCmdCloseCallRows);
      break;
    case kKeyLinkSymbol:
      LinkSelectedSymbol();
      break;
    case kKeySendToOrderWindow:
      SendSymbolToOrderWindow();
      break;
    default:
      if (m_global) m_global->DoWindowHotKey(row, m_frame);
      break;
  }
}

CSwRow* CStockWatchView::GetFocusRow() const {
  CListCtrl& list = GetListCtrl();
  return list.GetSelectedCount() == 1 ? GetRow(list.GetSelectionMark()) : nullptr;
}

void CStockWatchView::DoAltHotKey(const CHotKeyRow* hotKey) {
  if (!hotKey || !m_global) return;
  CSwRow* row = GetFocusRow();
  const CString destination = GetHotKeyDestination(*hotKey, row);
  const char instrument = row && row->quoteInfo ? row->quoteInfo->Instrument : 0;
  const CStringList* list = nullptr;
  if (instrument == 'E' || instrument == 'O') {
    const auto& lists =
        instrument == 'E' ? m_global->Settings.MultiLists : m_global->Settings.OptMultiLists;
    const auto found = lists.find(destination);
    if (found != lists.end()) list = &found->second;
  }
  const auto destinations = hotkeys::ListDestinations(*m_global, list);
  if (!destinations) {
    SendHotKeyOrder(hotKey, row, CString());
    return;
  }
  const WORD id = m_lastHotKey;
  CWndGuard guard(this);
  for (const CString& each : *destinations) {
    // A dialog of the send may reload the table: the row is looked up afresh.
    const CHotKeyRow* again = m_global->HotKeys.FindRow(id);
    if (!again || !SendHotKeyOrder(again, GetFocusRow(), each) || !guard.IsAlive()) return;
  }
}

// --- Helpers of the order -----------------------------------------------------------------------

CString CStockWatchView::GetSymbolDestination(const CQuoteInfo& quote) const {
  if (!m_global) return CString();
  CString destination = m_global->GetSymbolDest(quote.Sym);
  if (destination.IsEmpty()) destination = m_global->GetListExchDest(&quote, quote.Instrument);
  return destination;
}

CString CStockWatchView::GetOrderAccount(const CString& sym, const CString& dest,
                                         char instrument) const {
  if (!m_global) return CString();
  CString account = m_global->GetQuoteRecordText(sym);
  const int byPosition = m_global->Settings.VurGeneral.AcctByPos;
  if (account.IsEmpty() && (byPosition == 0 || byPosition == 1)) {
    account = m_global->Cache.Positions().GetDefaultAccountForSymbol(sym);
  }
  if (account.IsEmpty()) account = m_global->GetDestInfoText(dest, instrument);
  return account;
}

CString CStockWatchView::GetDestinationTif(const CString& dest, char instrument) const {
  return m_global ? m_global->GetDestInfoTif(dest, instrument) : CString();
}

// --- Sending an order key -----------------------------------------------------------------------

// The line's quote and the trader's settings answer for the key; the watch has no values of its
// own, so a key that leaves a field to the window is refused unless a level 1 window completes
// the order. Without a quote (a line not yet answered) only the default destination is asked,
// and there is none.
class CStockWatchView::CHotKeySource final : public hotkeys::CHotKeyOrderWindow {
 public:
  CHotKeySource(CStockWatchView& view, CQuoteInfo* quote) : m_view(view), m_quote(quote) {}

  CString DefaultDestination() override {
    return m_quote ? m_view.GetSymbolDestination(*m_quote) : CString();
  }
  CString DefaultAccount(const CString& dest) override {
    return m_view.GetOrderAccount(m_quote->Sym, dest, m_quote->Instrument);
  }
  char DefaultTif(const CString& dest) override {
    return TifStringToCode(
        Trimmed(m_view.GetDestinationTif(dest, m_quote->Instrument)).GetString());
  }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    return m_view.DefaultPrice(side, *m_quote);
  }
  int DefaultQuantity(char side, int position) override {
    return m_view.GetDefaultQuantity(m_quote->Sym, OrvGuiOrderSideCodeToString(side), position,
                                     m_quote->Instrument);
  }
  int Position(const CString& account) override {
    return m_view.m_global->Cache.Positions().GetPosition(m_quote->Sym, account,
                                                          m_quote->Instrument, true);
  }
  double EvalPrice(const CString& keyword, double offset) override {
    return m_view.m_global->EvalPriceKeyword(keyword, offset, m_quote);
  }
  bool Check(COrderMsg& order) override {
    UINT failed = 0;
    if (m_view.CheckSwipeOrder(order, &failed)) return true;
    m_view.ReportHotKeyOrderError(failed, &order);
    return false;
  }
  void Refused(UINT text, const COrderMsg* order) override {
    m_view.ReportHotKeyOrderError(text, order);
  }

 private:
  CStockWatchView& m_view;
  CQuoteInfo* m_quote;
};

CString CStockWatchView::GetHotKeyDestination(const CHotKeyRow& hotKey, const CSwRow* row) {
  CHotKeySource source(*this, row ? row->quoteInfo : nullptr);
  return hotkeys::RowDestination(hotKey, source);
}

bool CStockWatchView::SendHotKeyOrder(const CHotKeyRow* hotKey, CSwRow* row,
                                      const CString& destOverride) {
  if (!m_global) return false;
  if (!hotKey) return ReportHotKeyOrderError(kTextNoHotKey, nullptr), false;
  if (hotKey->Category != CHotKeyRow::kCategoryOrder) {
    return ReportHotKeyOrderError(kTextNotOrderKey, nullptr), false;
  }
  if (!row) return ReportHotKeyOrderError(kTextNoRow, nullptr), false;
  if (!row->quoteInfo) return ReportHotKeyOrderError(kTextNoQuote, nullptr), false;
  CQuoteInfo& quote = *row->quoteInfo;
  const CString keySymbol = Trimmed(hotKey->Symbol);
  if (!keySymbol.IsEmpty() && keySymbol != CHotKeyTable::MarkerCurrent() &&
      keySymbol != row->symbol && keySymbol != quote.Sym) {
    return ReportHotKeyOrderError(kTextOtherSymbol, nullptr), false;
  }
  m_lastHotKeyRepeat = hotkeys::RepeatCount(*hotKey, *m_global);
  hotkeys::SHotKeyOrderInput input;
  input.symbol = quote.Sym;
  input.instrument = quote.Instrument;
  input.listingExch = QuoteTypeOf(quote);
  input.quote = &quote;
  input.destination = destOverride;
  input.refuseOpenFields = !m_global->Settings.HotKeys.LevelOne;
  input.book = hotkeys::BookMarker::Refused;
  input.view = this;
  input.questionOwner = this;
  input.frame = m_frame;
  CHotKeySource source(*this, &quote);
  return hotkeys::SendHotKeyOrders(*m_global, *hotKey, input, source).complete;
}

std::optional<hotkeys::SDefaultPrice> CStockWatchView::DefaultPrice(char side,
                                                                    const CQuoteInfo& quote) const {
  if (!m_global) return std::nullopt;
  hotkeys::SDefaultPrice price;
  const bool buy = IsBuyOrder(side);
  if (quote.Instrument == 'O') {
    const auto& options = m_global->Settings.Ooe;
    if (!options.PriceDef) return std::nullopt;
    price.keyword = buy ? options.BuyPrice : options.SellPrice;
    price.offset = buy ? options.BuyInc : options.SellInc;
    price.type = buy ? options.BuyStp : options.SellStp;
    return price;
  }
  const auto& general = m_global->Settings.VurGeneral;
  if (!general.PriceDef) return std::nullopt;
  const bool opened = quote.OpenPrice != 0 && quote.OpenPrice != -1.0;
  price.keyword = opened ? (buy ? general.BuyPrice : general.SellPrice)
                         : (buy ? general.BuyPricePre : general.SellPricePre);
  price.offset = opened ? (buy ? general.BuyInc : general.SellInc)
                        : (buy ? general.BuyIncPre : general.SellIncPre);
  price.type = opened ? (buy ? general.BuyStp : general.SellStp)
                      : (buy ? general.BuyStpPre : general.SellStpPre);
  return price;
}

void CStockWatchView::ReportHotKeyOrderError(UINT text, const COrderMsg* order) {
  if (!m_global) return;
  if (order && m_global->Settings.HotKeys.LevelOne && order->Instrument == 'E') {
    // The level 1 window takes the order as far as it was built, for the user to complete.
    SWindowArgs args;
    args.symbol = order->Sym;
    args.account = order->Acct;
    args.side = OrvGuiOrderSideCodeToString(order->Side);
    args.count = m_lastHotKeyRepeat;
    args.order = order;
    args.linkSource = m_frame;
    m_global->OpenLevelOneWindow(args);
    return;
  }
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
}
