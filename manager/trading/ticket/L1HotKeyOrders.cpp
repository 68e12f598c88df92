// The level-1 ticket's hot keys: the frame turns a hot-key command into its row (loading the
// row's symbol first when it names another), the basic form loads an order row into its
// controls or builds and sends the row's orders, one per repetition and per destination of a
// multi-destination list, and window rows run the ticket's own actions.

#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderChecker.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextRepeatQuestion = 2899;
constexpr UINT kTextRepeatCaption = 2900;
constexpr std::uint32_t kRepeatRight = 0x2000000;
constexpr std::uint32_t kCurrencyRight = 0x8000;
constexpr std::uint32_t kTrailingRight = 0x10000;
constexpr int kOrderFlagTrailType = 0x20000;
constexpr int kOrderFlagAutoTrail = 0x40000;
constexpr UINT kOrderTypeTexts[] = {0, 2823, 2824, 2712, 2713, 2714};

bool Is(const CString& text, const CString& marker) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed == marker;
}

CString OrderTypeText(int type) {
  return type >= 1 && type <= 5 ? LoadResText(kOrderTypeTexts[type]) : CString();
}

}  // namespace

// --- The frame: commands to rows -----------------------------------------------------------------

BOOL CLevelOneFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  if (HasGlobal() && lParam == 0) {
    const CHotKeyTable& keys = TheGlobal().HotKeys;
    if (keys.IsHotKeyCommand(id)) {
      OnHotKey(id, false);
      return TRUE;
    }
    if (keys.IsAltHotKeyCommand(id)) {
      OnHotKey(static_cast<WORD>(id - CHotKeyTable::kAltOffset), true);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CLevelOneFrame::OnHotKey(WORD id, bool send) {
  // A row waiting for its symbol's quote is not overtaken by the next press.
  if (send && submitHotKeyOnQuote) return;
  currentHotKey = id;
  const CHotKeyRow* row = TheGlobal().HotKeys.FindRow(id);
  CLevelOneView* view = GetView();
  if (!row || !view) return;
  if (row->Category == CHotKeyRow::kCategoryWindow) {
    ExecuteWindowHotKey(*row);
    return;
  }
  if (row->Category != CHotKeyRow::kCategoryOrder) return;
  CString symbol = row->Symbol;
  symbol.Trim();
  if (!symbol.IsEmpty() && symbol != CHotKeyTable::MarkerCurrent() &&
      symbol != view->GetSymbolText()) {
    view->SetSymbolText(symbol);
    (send ? submitHotKeyOnQuote : applyHotKeyOnQuote) = true;
    LoadSymbol("", false, true);
    return;
  }
  if (send) {
    view->RunPendingHotKey();
  } else {
    view->LoadPendingHotKey();
  }
}

void CLevelOneFrame::ExecuteWindowHotKey(const CHotKeyRow& row) {
  CLevelOneView* view = GetView();
  switch (row.Action) {
    case 17:
      if (view) view->QuantityField().SetFocus();
      break;
    case 22:
      CancelSymbolOrders(';', 2863, 2865);
      break;
    case 23:
      CancelSymbolOrders('<', 2864, 2866);
      break;
    case 24:
      CancelSymbolOrders('=', 2867, 2868);
      break;
    case 25:
      CancelSymbolOrders('>', 2869, 2870);
      break;
    case 26:
      CancelSymbolOrders('?', 2871, 2872);
      break;
    case 31:
      ToggleQuickOeMode();
      break;
    case 32:
      if (view) view->SendMessage(WM_COMMAND, CLevelOneView::kClearId);
      break;
    case 52:
    case 53:
      StepDestination(row.Action == 52);
      break;
    case 48:
    case 49:
      if (view) {
        view->QuantityField().IncrementQty(row.Action == 48 ? 1 : -1, std::abs(m_position),
                                           quantityRule.qtyToOpen);
      }
      break;
    case 50:
    case 51:
      if (view) {
        view->PriceBox().GetCombo().GetEdit().IncrementPrice(row.Action == 50 ? 1 : -1, true, false,
                                                             false);
      }
      break;
    case 9:
      if (m_row.quoteInfo && HasGlobal()) {
        TheGlobal().Cache.CancelNewestOrder(m_row.quoteInfo->Sym, m_row.quoteInfo->Instrument, this,
                                            TheGlobal().Settings.LevelTwo.CxlSeqLifo);
      }
      break;
    case 18:
      if (view) view->ShowOrderAttributes();
      break;
    case 27:
      if (GetLinkGroup() > 0 && HasGlobal()) {
        TheGlobal().FrameHub.BroadcastLinkSymbol(m_row.symbol, "", GetLinkGroup(), nullptr, this,
                                                 false, 0, 0);
      }
      break;
    case 30:
      if (IsOrderTarget() && m_senderId > 0 && HasGlobal()) {
        TheGlobal().FrameHub.ActivateWindow(m_senderId);
      }
      break;
    case 33:
      if (GetLinkGroup() > 0 && HasGlobal()) {
        TheGlobal().FrameHub.ActivateNextLinked(GetLinkGroup(), nullptr, this);
      }
      break;
    case 54:
      CancelAggressiveOrders(54, 2873, 2874);
      break;
    case 55:
      CancelAggressiveOrders(55, 2875, 2876);
      break;
    case 56:
      CancelAggressiveOrders(56, 2877, 2878);
      break;
    case 63:
      CancelAggressiveOrders(0, 7451, 7452);
      break;
    default:
      if (HasGlobal()) TheGlobal().DoWindowHotKey(row, this);
      break;
  }
}

// --- The form: loading a row ---------------------------------------------------------------------

CString CLevelOneView::ResolveHotKeyDestination(const CHotKeyRow& row) {
  if (Is(row.Destination, CHotKeyTable::MarkerCurrent())) {
    CString text;
    m_destBox.GetWindowText(text);
    return text;
  }
  CString destination = row.Destination;
  destination.Trim();
  if (destination.IsEmpty() || destination == CHotKeyTable::MarkerDefault()) {
    CString root = GetSymbolText();
    CString shareClass;
    if (HasGlobal()) TheGlobal().SplitShareClass(GetSymbolText(), root, shareClass);
    return m_frame ? m_frame->GetDefaultDest(root) : CString();
  }
  return destination;
}

const CHotKeyRow* CLevelOneView::LoadHotKeyTarget(CString& destination) {
  if (!m_frame || !HasGlobal()) return nullptr;
  m_frame->applyHotKeyOnQuote = false;
  const CHotKeyRow* found = TheGlobal().HotKeys.FindRow(m_frame->currentHotKey);
  if (!found) return nullptr;
  const CHotKeyRow& row = *found;
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  const CString symbol = GetSymbolText();
  CString quantityText;
  m_quantityField.GetWindowText(quantityText);
  if (quantityText.IsEmpty()) m_quantityField.SetWindowText("0");
  m_destBox.GetWindowText(destination);
  if (!Is(row.Destination, current)) {
    destination = Is(row.Destination, byDefault) ? m_frame->GetDefaultDest(symbol)
                                                 : CString(row.Destination).Trim();
    if (destination.IsEmpty()) {
      m_destBox.SetCurSel(-1);
    } else {
      const int found = m_destBox.FindString(-1, destination);
      if (found >= 0) m_destBox.SetCurSel(found);
    }
  }
  CString account;
  if (!Is(row.Account, current)) {
    account = Is(row.Account, byDefault) ? m_frame->GetDefaultAccount(symbol, destination)
                                         : CString(row.Account).Trim();
    m_accountBox.SetWindowText(account);
  }
  m_frame->SelectCommission(account);
  m_frame->SetAccountContext(false, "", "");
  m_destBox.GetWindowText(destination);
  return found;
}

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
    const double value = TheGlobal().ParsePriceText(price, m_frame->GetRow().quoteInfo, nullptr);
    if (value > 0) price = DoubleToString(value, false);
  }
  return price;
}

void CLevelOneView::LoadPendingHotKey() {
  const CString symbol = GetSymbolText();
  CString destination;
  const CHotKeyRow* row = LoadHotKeyTarget(destination);
  if (!row) return;
  CGlobal& global = TheGlobal();
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  // What this layout cannot show goes to the extended one, which loads the row again.
  const auto handOver = [this] { m_frame->PostMessage(CLevelOneFrame::kMsgSwitchAndRunHotKey); };
  const char side = l1::HotKeySide(row->Action, m_frame->GetPosition());
  if (row->Action == 0) {
    m_sideBox.SetCurSel(-1);
  } else if (l1::NeedsExtendedSide(row->Action)) {
    return handOver();
  } else if (side) {
    m_sideBox.SelectString(-1, OrvGuiOrderSideCodeToString(side));
  }
  m_frame->ApplySideColors();
  LoadHotKeyQuantity(*row, side, symbol);
  const bool typed = row->OrderType >= 1 && row->OrderType <= 5;
  if (Is(row->PriceBase, current)) {
    if (typed) return handOver();
  } else {
    CString price;
    bool needsType = typed;
    if (Is(row->PriceBase, byDefault)) {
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
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo;
  const auto named = [&](const CString& text) {
    return !Is(text, current) && !Is(text, byDefault);
  };
  CString currency = row->Currency;
  if ((global.StationCfg.Features2 & kCurrencyRight) == 0) currency = byDefault;
  const CString broker = global.IsStockSymbol(symbol, quote) ? m_frame->defListed : m_frame->defOtc;
  if ((named(row->TimeInForce) &&
       CString(row->TimeInForce).Trim() != global.GetDestInfoTif(destination, 'E').Trim()) ||
      (named(currency) &&
       CString(currency).Trim() != global.GetSymbolCurrency(destination, 'E', quote)) ||
      (!Is(row->UpperCode, current) && !Is(row->UpperCode, CString()) &&
       CString(row->UpperCode).Trim() != broker) ||
      DestinationNeedsExtended()) {
    return handOver();
  }
  m_priceBox.GetCombo().SetFocus();
}

// --- The form: sending a row's orders ------------------------------------------------------------

l1::SHotKeyQuantitySources CLevelOneView::QuantitySources(char side, const CString& symbol) {
  l1::SHotKeyQuantitySources from;
  from.position = m_frame ? m_frame->GetPosition() : 0;
  if (HasGlobal()) {
    CGlobal& global = TheGlobal();
    from.half = [&global](int p) { return global.HalfQuantity(p, global.Settings.Misc.RoundUp); };
    from.quarter = [&global](int p) { return QuarterQuantity(p, global.Settings.Misc.RoundUp); };
  }
  from.defaultQuantity = [this, side, symbol] {
    return m_frame ? m_frame->GetDefaultQuantity(OrvGuiOrderSideCodeToString(side), symbol, false)
                   : 0;
  };
  CString text;
  m_quantityField.GetWindowText(text);
  from.formQuantity = m_quantityField.QtyToNum(text);
  return from;
}

void CLevelOneView::RunPendingHotKey() {
  if (!m_frame || !HasGlobal()) return;
  CGlobal& global = TheGlobal();
  const CHotKeyRow* row = global.HotKeys.FindRow(m_frame->currentHotKey);
  if (!row) {
    m_frame->submitHotKeyOnQuote = false;
    return;
  }
  const CString destination = ResolveHotKeyDestination(*row);
  const CStringList* list = FindMultiList(destination);
  CWndGuard guard(this);
  if (!list || (global.StationCfg.Features2 & 0x1u) == 0) {
    SendHotKeyOrder(*row, CString());
    return;
  }
  // Empty entries count toward the limit here, unlike the form's walk.
  const std::size_t cap = (global.StationCfg.Features5 & 0x10u) != 0 ? 4 : 999;
  std::vector<CString> entries(list->begin(), list->end());
  if (entries.size() > cap) entries.resize(cap);
  for (CString entry : entries) {
    entry.Trim();
    if (entry.IsEmpty()) continue;
    // The row may go with the table while a dialog of the send runs.
    const CHotKeyRow* again = global.HotKeys.FindRow(m_frame->currentHotKey);
    if (!again || !SendHotKeyOrder(*again, entry) || !guard.IsAlive()) return;
  }
}

bool CLevelOneView::SendHotKeyOrder(const CHotKeyRow& rowIn, const CString& override) {
  if (!m_frame || !HasGlobal()) return false;
  CGlobal& global = TheGlobal();
  m_frame->submitHotKeyOnQuote = false;
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  CString root = GetSymbolText();
  CString shareClass;
  global.SplitShareClass(GetSymbolText(), root, shareClass);
  int repeat = rowIn.RepeatCount;
  if ((global.StationCfg.Features & kRepeatRight) == 0) {
    // The table keeps what the station may do.
    const_cast<CHotKeyRow&>(rowIn).RepeatCount = repeat = 1;
  }
  const CHotKeyRow row = rowIn;
  CWndGuard guard(this);
  if (repeat > 1 && global.Settings.Misc.HkRepeatBox) {
    const int answer =
        XMessageBox(GetSafeHwnd(), FormatResText(kTextRepeatQuestion, repeat),
                    LoadResText(kTextRepeatCaption), MB_YESNO | MB_ICONQUESTION, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return false;
  }
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo;
  // The extended layout's own boxes stand for the rows' current values.
  const std::optional<SExtendedTexts> shown = ExtendedTexts();
  for (int round = 0; round < repeat; ++round) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Sym = root;
    order.Source = 'C';
    if (!override.IsEmpty()) {
      order.Dest = override;
    } else if (Is(row.Destination, current)) {
      m_destBox.GetWindowText(order.Dest);
    } else if (Is(row.Destination, byDefault)) {
      order.Dest = m_frame->GetDefaultDest(root);
    } else {
      order.Dest = CString(row.Destination).Trim();
    }
    if (Is(row.Account, current)) {
      m_accountBox.GetWindowText(order.Acct);
    } else if (Is(row.Account, byDefault)) {
      order.Acct = m_frame->GetDefaultAccount(root, order.Dest);
    } else {
      order.Acct = CString(row.Account).Trim();
    }
    m_frame->SetAccountContext(false, root, order.Acct);
    if (const CAcctItem* acct = global.Cache.FindAccount(order.Acct))
      order.CommName = acct->CommName;
    // A row that names no time in force takes the destination's, as the default marker does.
    if (shown && Is(row.TimeInForce, current)) {
      order.Tif = TifStringToCode(shown->tif.GetString());
    } else if (Is(row.TimeInForce, current) || Is(row.TimeInForce, byDefault) ||
               Is(row.TimeInForce, CString())) {
      order.Tif = TifStringToCode(global.GetDestInfoTif(order.Dest, 'E').Trim().GetString());
      // As the form: a destination without a default time in force trades for the day.
      if (order.Tif == '?' || order.Tif == 0) order.Tif = 'D';
    } else {
      order.Tif = TifStringToCode(CString(row.TimeInForce).Trim().GetString());
    }
    if (!shown) order.TifSeconds = TifCodeToSeconds(order.Tif);
    CString currency = row.Currency;
    if ((global.StationCfg.Features2 & kCurrencyRight) == 0) currency = byDefault;
    if (shown && Is(currency, current)) {
      order.Currency = shown->currency;
    } else {
      order.Currency = Is(currency, current) || Is(currency, byDefault)
                           ? global.GetSymbolCurrency(order.Dest, 'E', quote)
                           : CString(currency).Trim();
    }
    if (!Is(row.UpperCode, current)) {
      order.ExecBroker = CString(row.UpperCode).Trim();
    } else if (shown) {
      order.ExecBroker = shown->broker;
    } else {
      order.ExecBroker = global.IsStockSymbol(root, quote) ? m_frame->defListed : m_frame->defOtc;
    }
    const char side = l1::HotKeySide(row.Action, m_frame->GetPosition());
    if (side) order.Side = side;
    if (const std::optional<int> qty =
            l1::HotKeyQuantity(row.Action, row.Quantity, QuantitySources(side, root))) {
      order.Qty = *qty;
    }
    CString keyword;
    double offset = 0;
    int type = row.OrderType;
    if (Is(row.PriceBase, current)) {
      ParsePriceStr(GetPriceText().Trim(), keyword, offset);
    } else if (Is(row.PriceBase, byDefault)) {
      if (m_frame->priceDef) {
        const SDefaultPrice price = DefaultPrice(order.Side);
        keyword = price.keyword;
        offset = price.offset;
        type = price.type;
      }
    } else {
      keyword = CString(row.PriceBase).Trim();
      offset = row.PriceOffset;
    }
    if (row.OrderType >= 6 && row.OrderType <= 9) {
      order.ExecInst = CString(CCodeTexts::PegTypeToExecInst(row.OrderType));
    }
    CString stopBase = row.SecondPriceBase;
    double stopOffset = row.SecondPriceOffset;
    if (Is(row.SecondPriceBase, current)) {
      stopBase.Empty();
      if (shown) ParsePriceStr(shown->stop, stopBase, stopOffset);
    }
    const double stop =
        stopBase.IsEmpty() ? 0 : global.EvalPriceKeyword(stopBase, stopOffset, quote);
    global.OrderChecker.ApplyOrderTypeText(&order, PriceAndIncToStr(keyword, offset),
                                           OrderTypeText(type), stop, quote);
    if (row.SecondQuantity == -1) order.Display = order.Qty;
    if (row.SecondQuantity >= 0) order.Display = row.SecondQuantity;
    if (!(order.OrderFlags & kOrderFlagTrailType) && global.Settings.Misc.AutoTstp &&
        (global.StationCfg.Features & kTrailingRight) != 0) {
      order.TrailAmt = global.Settings.Misc.TrailAmt;
      order.TrailInc = global.Settings.Misc.TrailInc;
      order.OrderFlags |= kOrderFlagAutoTrail;
    }
    if (!m_frame->ValidateOrder(order) || !guard.IsAlive()) return false;
    // Any answer but OK ends the whole hot key.
    if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame) || !guard.IsAlive()) return false;
    m_frame->ApplyChangeParent(order);
    global.FrameHub.SendOrder(&order, m_frame, m_frame->GetRow().quoteInfo, true);
    // A refused or declined order ends the hot key too, the form kept.
    if (!guard.IsAlive() || !global.OrderChecker.LastPassSent()) return false;
  }
  AfterSend();
  return true;
}
