// The stock watch's hot keys: window keys run the window's own actions (order windows, closing
// positions, the link, the order-target window) or the program-wide ones; order keys build the
// row's order from the key's fields and the selected line's symbol and send it, once per
// repetition and per destination of a multi-destination list. A refused order is explained, or
// with the level 1 option handed to a level 1 window to be completed there.

#include <algorithm>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderChecker.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextCaption = 251;
constexpr UINT kTextBuy = 2709;
constexpr UINT kTextSell = 2710;
constexpr UINT kTextShort = 2711;
constexpr UINT kTextRepeatQuestion = 2899;
constexpr UINT kTextRepeatCaption = 2900;
constexpr UINT kTextNoPriceKey = 3543;
constexpr UINT kTextCovered = 4604;
constexpr UINT kTextNoHotKey = 6329;
constexpr UINT kTextNotOrderKey = 6330;
constexpr UINT kTextNoRow = 6331;
constexpr UINT kTextNoQuote = 6332;
constexpr UINT kTextOtherSymbol = 6333;
constexpr UINT kTextNoDestination = 6334;
constexpr UINT kTextNoAccount = 6002;
constexpr UINT kTextNoQuantity = 6336;
constexpr UINT kTextNoPrice = 6338;
constexpr UINT kTextNoUpperCode = 6339;
constexpr UINT kTextNoTif = 6340;
constexpr UINT kTextNoPriceText = 6341;
constexpr UINT kTextNoDefaultPrice = 6342;
constexpr UINT kTextNoSecondPrice = 6343;
constexpr UINT kTextNoDisplay = 6344;
constexpr UINT kTextNoCurrency = 7337;
constexpr UINT kOrderTypeTexts[] = {0, 2823, 2824, 2712, 2713, 2714};
constexpr int kTrailingType = 5;
constexpr std::uint32_t kRepeatRight = 0x2000000;
constexpr std::uint32_t kTrailingRight = 0x10000;
constexpr std::uint32_t kCurrencyRight = 0x8000;
constexpr int kOrderFlagAutoTrail = 0x40000;

bool Is(const CString& text, const CString& marker) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed == marker;
}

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
  if (m_header.GetSafeHwnd() && lParam != 0 && id == m_header.GetDlgCtrlID() &&
      OnHeaderMouse(HIWORD(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
    return TRUE;
  }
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
  return CListView::OnCommand(wParam, lParam);
}

void CStockWatchView::DoHotKeyAction(const CHotKeyRow& row) {
  switch (row.Action) {
    case 13:
      OpenOrderEntry(LoadResText(kTextBuy));
      break;
    case 14:
      OpenOrderEntry(LoadResText(kTextSell));
      break;
    case 15:
      OpenOrderEntry(LoadResText(kTextShort));
      break;
    case 19:
      OnCommandRange(kCmdCloseAllRows);
      break;
    case 20:
      OnCommandRange(kCmdCloseLongRows);
      break;
    case 21:
      OnCommandRange(kCmdCloseShortRows);
      break;
    case 58:
      OnCommandRange(kCmdClosePutRows);
      break;
    case 59:
      OnCommandRange(kCmdCloseCallRows);
      break;
    case 27:
      LinkSelectedSymbol();
      break;
    case 30:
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
  if ((m_global->StationCfg.Features2 & 0x1u) != 0 && (instrument == 'E' || instrument == 'O')) {
    const auto& lists =
        instrument == 'E' ? m_global->Settings.MultiLists : m_global->Settings.OptMultiLists;
    const auto found = lists.find(destination);
    if (found != lists.end()) list = &found->second;
  }
  if (!list) {
    SendHotKeyOrder(hotKey, row, CString());
    return;
  }
  const std::size_t cap = (m_global->StationCfg.Features5 & 0x10u) != 0 ? 4 : 999;
  std::vector<CString> entries(list->begin(), list->end());
  if (entries.size() > cap) entries.resize(cap);
  const WORD id = m_lastHotKey;
  CWndGuard guard(this);
  for (const CString& entry : entries) {
    const CString each = Trimmed(entry);
    if (each.IsEmpty()) continue;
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

CString CStockWatchView::GetHotKeyDestination(const CHotKeyRow& hotKey, const CSwRow* row) const {
  if (Is(hotKey.Destination, CHotKeyTable::MarkerCurrent())) return CString();
  if (Is(hotKey.Destination, CString()) || Is(hotKey.Destination, CHotKeyTable::MarkerDefault())) {
    return row && row->quoteInfo ? GetSymbolDestination(*row->quoteInfo) : CString();
  }
  return Trimmed(hotKey.Destination);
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

bool CStockWatchView::SendHotKeyOrder(const CHotKeyRow* hotKey, CSwRow* row,
                                      const CString& destOverride) {
  if (!m_global) return false;
  if (!hotKey) return ReportHotKeyOrderError(kTextNoHotKey, nullptr), false;
  if (hotKey->Category != CHotKeyRow::kCategoryOrder) {
    return ReportHotKeyOrderError(kTextNotOrderKey, nullptr), false;
  }
  if (!row) return ReportHotKeyOrderError(kTextNoRow, nullptr), false;
  if (!row->quoteInfo) return ReportHotKeyOrderError(kTextNoQuote, nullptr), false;
  CGlobal& global = *m_global;
  const CString open = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  CQuoteInfo* quote = row->quoteInfo;
  const CString keySymbol = Trimmed(hotKey->Symbol);
  if (!keySymbol.IsEmpty() && keySymbol != open && keySymbol != row->symbol &&
      keySymbol != quote->Sym) {
    return ReportHotKeyOrderError(kTextOtherSymbol, nullptr), false;
  }
  // The row is copied: a dialog of the send may reload the table.
  const CHotKeyRow key = *hotKey;
  int repeat = std::max(1, key.RepeatCount);
  if ((global.StationCfg.Features & kRepeatRight) == 0) repeat = 1;
  CWndGuard guard(this);
  if (repeat > 1 && global.Settings.Misc.HkRepeatBox) {
    const int answer =
        XMessageBox(GetSafeHwnd(), FormatResText(kTextRepeatQuestion, repeat),
                    LoadResText(kTextRepeatCaption), MB_YESNO | MB_ICONQUESTION, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return false;
  }
  m_lastHotKeyRepeat = repeat;
  const bool levelOne = global.Settings.HotKeys.LevelOne;
  const char instrument = quote->Instrument;
  for (int round = 0; round < repeat; ++round) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Source = 'C';
    order.Sym = quote->Sym;
    order.Instrument = instrument;
    order.ListingExch = QuoteTypeOf(*quote);
    UINT refusal = 0;
    // Refuses a value the key leaves open unless the level 1 window is to complete the order.
    const auto leftOpen = [&](UINT text) {
      if (!levelOne && refusal == 0) refusal = text;
    };
    if (!destOverride.IsEmpty()) {
      order.Dest = destOverride;
    } else if (Is(key.Destination, open)) {
      leftOpen(kTextNoDestination);
    } else if (Is(key.Destination, byDefault)) {
      order.Dest = GetSymbolDestination(*quote);
    } else {
      order.Dest = Trimmed(key.Destination);
    }
    if (Is(key.Account, open)) {
      leftOpen(kTextNoAccount);
    } else if (Is(key.Account, byDefault)) {
      order.Acct = GetOrderAccount(quote->Sym, order.Dest, instrument);
    } else {
      order.Acct = Trimmed(key.Account);
    }
    const int position =
        global.Cache.Positions().GetPosition(quote->Sym, order.Acct, instrument, true);
    const char side = key.Action == 0 ? 0 : hotkeys::HotKeySide(key.Action, position);
    if (side) order.Side = side;
    if (key.Quantity == CHotKeyRow::kQtyCurrent && key.Action != 7 && key.Action != 8 &&
        key.Action != 64) {
      leftOpen(kTextNoQuantity);
    } else {
      hotkeys::SHotKeyQuantitySources from;
      from.position = position;
      from.half = [&global](int p) { return global.HalfQuantity(p, global.Settings.Misc.RoundUp); };
      from.quarter = [&global](int p) { return QuarterQuantity(p, global.Settings.Misc.RoundUp); };
      from.defaultQuantity = [&] {
        return GetDefaultQuantity(quote->Sym, OrvGuiOrderSideCodeToString(side), position,
                                  instrument);
      };
      if (const std::optional<int> quantity =
              hotkeys::HotKeyQuantity(key.Action, key.Quantity, from)) {
        order.Qty = *quantity;
      }
    }
    const CString noPrice = LoadResText(kTextNoPriceKey);
    if (Is(key.PriceBase, noPrice) || Is(key.Destination, noPrice)) {
      // Reported without the order, also with the level 1 option.
      ReportHotKeyOrderError(kTextNoPrice, nullptr);
      return false;
    }
    if (Is(key.UpperCode, open)) {
      leftOpen(kTextNoUpperCode);
    } else {
      order.ExecBroker = Trimmed(key.UpperCode);
    }
    CString currency = key.Currency;
    if ((global.StationCfg.Features2 & kCurrencyRight) == 0) currency = byDefault;
    if (Is(currency, open)) {
      leftOpen(kTextNoCurrency);
    } else if (Is(currency, byDefault)) {
      order.Currency = global.GetSymbolCurrency(order.Dest, instrument, quote);
    } else {
      order.Currency = Trimmed(currency);
    }
    if (const CAcctItem* account = global.Cache.FindAccount(order.Acct)) {
      order.CommName = account->CommName;
    }
    if (Is(key.TimeInForce, open)) {
      leftOpen(kTextNoTif);
    } else {
      const CString tif = Is(key.TimeInForce, byDefault) ? GetDestinationTif(order.Dest, instrument)
                                                         : Trimmed(key.TimeInForce);
      order.Tif = TifStringToCode(Trimmed(tif).GetString());
      order.TifSeconds = TifCodeToSeconds(order.Tif);
    }
    CString keyword = Trimmed(key.PriceBase);
    double offset = key.PriceOffset;
    int type = key.OrderType;
    if (Is(key.PriceBase, open)) {
      leftOpen(kTextNoPriceText);
      keyword.Empty();
    } else if (Is(key.PriceBase, byDefault)) {
      const SDefaultPrice price = DefaultPrice(side, *quote);
      if (price.defined) {
        keyword = price.keyword;
        offset = price.offset;
        type = price.type;
      } else {
        leftOpen(kTextNoDefaultPrice);
        keyword.Empty();
        offset = 0;
      }
    }
    CString typeText;
    if (type >= 1 && type <= 5) {
      typeText = LoadResText(kOrderTypeTexts[type]);
    } else if (type >= 6 && type <= 9) {
      order.ExecInst = order.ExecInst + " " + CString(CCodeTexts::PegTypeToExecInst(type));
      order.ExecInst.Trim();
    }
    double secondPrice = 0;
    if (Is(key.SecondPriceBase, open)) {
      leftOpen(kTextNoSecondPrice);
    } else if (!Trimmed(key.SecondPriceBase).IsEmpty()) {
      secondPrice =
          global.EvalPriceKeyword(Trimmed(key.SecondPriceBase), key.SecondPriceOffset, quote);
    }
    global.OrderChecker.ApplyOrderTypeText(&order, PriceAndIncToStr(keyword, offset), typeText,
                                           secondPrice, quote);
    if (key.SecondQuantity == -1) {
      order.Display = order.Qty;
    } else if (key.SecondQuantity == CHotKeyRow::kQtyCurrent) {
      leftOpen(kTextNoDisplay);
    } else if (key.SecondQuantity >= 0) {
      order.Display = key.SecondQuantity;
    }
    if (global.Settings.Misc.AutoTstp && (global.StationCfg.Features & kTrailingRight) != 0 &&
        type != kTrailingType) {
      order.TrailAmt = global.Settings.Misc.TrailAmt;
      order.TrailInc = global.Settings.Misc.TrailInc;
      order.OrderFlags |= kOrderFlagAutoTrail;
    }
    if (instrument == 'O') {
      order.Underlying = quote->Underlying;
      order.Maturity = quote->ExpirationDate.GetString();
      order.StrikePrice = quote->StrikePrice;
      order.PutCall = quote->PutCall;
      order.CoverUncover = global.Settings.Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
      const bool closing = IsBuyOrder(order.Side) ? position < 0 : position > 0;
      order.OpenClose = closing ? 'C' : 'O';
    }
    if (refusal) {
      ReportHotKeyOrderError(refusal, &order);
      return false;
    }
    UINT failed = 0;
    if (!CheckSwipeOrder(order, &failed)) {
      ReportHotKeyOrderError(failed, &order);
      return false;
    }
    // Any answer but OK ends the hot key: no later repetition or list entry goes out.
    const CString description = instrument == 'O' ? quote->Description() : CString();
    if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame, description) || !guard.IsAlive()) {
      return false;
    }
    global.FrameHub.SendOrder(&order, m_frame, quote, true);
    // A refused or declined order ends the hot key, as any answer but OK above does.
    if (!guard.IsAlive() || !global.OrderChecker.LastPassSent()) return false;
  }
  return true;
}

CStockWatchView::SDefaultPrice CStockWatchView::DefaultPrice(char side,
                                                             const CQuoteInfo& quote) const {
  SDefaultPrice price;
  if (!m_global) return price;
  const bool buy = IsBuyOrder(side);
  if (quote.Instrument == 'O') {
    const auto& options = m_global->Settings.Ooe;
    if (!options.PriceDef) return price;
    price.defined = true;
    price.keyword = buy ? options.BuyPrice : options.SellPrice;
    price.offset = buy ? options.BuyInc : options.SellInc;
    price.type = buy ? options.BuyStp : options.SellStp;
    return price;
  }
  const auto& general = m_global->Settings.VurGeneral;
  if (!general.PriceDef) return price;
  price.defined = true;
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
