#include "manager/trading/hotkeys/HotKeyOrder.h"

#include <algorithm>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderChecker.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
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
constexpr UINT kTextBookNeedsAccount = 3544;
constexpr UINT kTextBookMarker = 3543;
constexpr UINT kTextRepeatQuestion = 2899;
constexpr UINT kTextRepeatCaption = 2900;
constexpr UINT kTextCovered = 4604;
constexpr UINT kTextNoName = 2886;
// The texts of order types 1 to 5; 6 to 9 are pegs.
constexpr UINT kTypeTextsOfSentOrders[] = {0, 2823, 2824, 2712, 2713, 2714};

constexpr std::uint32_t kRepeatRight = 0x2000000;
constexpr std::uint32_t kTrailingRight = 0x10000;
constexpr std::uint32_t kCurrencyRight = 0x8000;
constexpr std::uint32_t kMultiListsRight = 0x1;
constexpr std::uint32_t kListOfFourRight = 0x10;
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

bool IsClosingAction(int action) { return action == 7 || action == 8 || action == 64; }

// A code no text names ("???", or the text for none).
bool IsUnnamedCode(const CString& word) {
  return word == "???" || word == LoadResText(kTextNoName);
}

bool IsBlankText(const CString& text) { return TrimmedRowText(text).IsEmpty(); }

}  // namespace

namespace hotkeys {

int RepeatCount(const CHotKeyRow& row, const CGlobal& global) {
  if ((global.StationCfg.Features & kRepeatRight) == 0) return 1;
  return std::max(1, row.RepeatCount);
}

SHotKeyQuantitySources PositionQuantities(const CGlobal& global, int position) {
  SHotKeyQuantitySources from;
  from.position = position;
  from.half = [&global](int p) { return global.HalfQuantity(p, global.Settings.Misc.RoundUp); };
  from.quarter = [&global](int p) { return QuarterQuantity(p, global.Settings.Misc.RoundUp); };
  return from;
}

CString RowDestination(const CHotKeyRow& row, CHotKeyOrderWindow& window) {
  if (RowTextIs(row.Destination, CHotKeyTable::MarkerCurrent())) {
    return window.CurrentDestination().value_or(CString());
  }
  if (IsBlankText(row.Destination) || RowTextIs(row.Destination, CHotKeyTable::MarkerDefault())) {
    return window.DefaultDestination();
  }
  return TrimmedRowText(row.Destination);
}

UINT BuildHotKeyOrder(CGlobal& global, const CHotKeyRow& row, const SHotKeyOrderInput& input,
                      CHotKeyOrderWindow& window, COrderMsg& order, bool* withOrder) {
  if (withOrder) *withOrder = true;
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  const CString bookMarker = LoadResText(kTextBookMarker);
  const bool fromBook = input.book == BookMarker::FromBook;
  const bool destFromBook = fromBook && RowTextIs(row.Destination, bookMarker);
  const bool priceFromBook = fromBook && RowTextIs(row.PriceBase, bookMarker);
  UINT refusal = 0;
  // A field the window has no value for: refused when the input says so (the first one named).
  const auto open = [&](UINT text) {
    if (input.refuseOpenFields && refusal == 0) refusal = text;
  };
  const auto refuseRow = [&](UINT text) {
    if (withOrder) *withOrder = false;
    return text;
  };

  order.AddReason(MsgReasons::Create);
  order.Source = 'C';
  order.Sym = input.symbol;
  order.Instrument = input.instrument;
  order.ListingExch = input.listingExch;

  if (!input.destination.IsEmpty()) {
    order.Dest = input.destination;
  } else if (RowTextIs(row.Destination, current)) {
    if (const auto shown = window.CurrentDestination()) {
      order.Dest = *shown;
    } else {
      open(kTextOpenDestination);
    }
  } else if (RowTextIs(row.Destination, byDefault)) {
    order.Dest = window.DefaultDestination();
  } else if (!destFromBook) {
    order.Dest = TrimmedRowText(row.Destination);
  }

  if (RowTextIs(row.Account, current)) {
    if (const auto shown = window.CurrentAccount()) {
      order.Acct = *shown;
    } else {
      open(kTextOpenAccount);
    }
  } else if (RowTextIs(row.Account, byDefault)) {
    if (destFromBook) return refuseRow(kTextBookNeedsAccount);
    order.Acct = window.DefaultAccount(order.Dest);
  } else {
    order.Acct = TrimmedRowText(row.Account);
  }
  window.AccountChosen(order.Acct);

  const int position = window.Position(order.Acct);
  const char side = HotKeySide(row.Action, position);
  if (side) order.Side = side;
  if (row.Quantity == CHotKeyRow::kQtyCurrent && !IsClosingAction(row.Action)) {
    if (const auto shown = window.CurrentQuantity()) {
      order.Qty = *shown;
    } else {
      open(kTextOpenQuantity);
    }
  } else {
    SHotKeyQuantitySources from = PositionQuantities(global, position);
    from.defaultQuantity = [&] { return window.DefaultQuantity(side, position); };
    if (const std::optional<int> quantity = HotKeyQuantity(row.Action, row.Quantity, from)) {
      order.Qty = *quantity;
    }
  }

  if (input.book == BookMarker::Refused &&
      (RowTextIs(row.PriceBase, bookMarker) || RowTextIs(row.Destination, bookMarker))) {
    return refuseRow(kTextRowWithoutPrice);
  }
  CString bookPrice;
  CString bookBroker;
  if (priceFromBook || destFromBook) {
    CString bookDest = order.Dest;
    window.TakeBookRow(IsBuyOrder(side), bookPrice, bookDest, bookBroker);
    if (destFromBook && input.destination.IsEmpty()) order.Dest = bookDest;
  }

  if (RowTextIs(row.UpperCode, current)) {
    if (const auto shown = window.CurrentBroker()) {
      order.ExecBroker = *shown;
    } else {
      open(kTextOpenBroker);
    }
  } else {
    order.ExecBroker = destFromBook ? bookBroker : TrimmedRowText(row.UpperCode);
  }

  // Without the station's currency right every row takes the destination's currency.
  const CString currency =
      (global.StationCfg.Features2 & kCurrencyRight) != 0 ? row.Currency : byDefault;
  if (RowTextIs(currency, current)) {
    if (const auto shown = window.CurrentCurrency(order.Dest)) {
      order.Currency = *shown;
    } else {
      open(kTextOpenCurrency);
    }
  } else if (RowTextIs(currency, byDefault)) {
    order.Currency = global.GetSymbolCurrency(order.Dest, input.instrument, input.quote);
  } else {
    order.Currency = TrimmedRowText(currency);
  }
  if (const CAcctItem* account = global.Cache.FindAccount(order.Acct)) {
    order.CommName = account->CommName;
  }

  if (RowTextIs(row.TimeInForce, current)) {
    if (const auto shown = window.CurrentTif(order.Dest)) {
      order.Tif = *shown;
    } else {
      open(kTextOpenTif);
    }
  } else if (RowTextIs(row.TimeInForce, byDefault) ||
             (input.blankTifIsDefault && IsBlankText(row.TimeInForce))) {
    order.Tif = window.DefaultTif(order.Dest);
  } else {
    order.Tif = TifStringToCode(TrimmedRowText(row.TimeInForce).GetString());
  }
  order.TifSeconds = TifCodeToSeconds(order.Tif);

  CString keyword = TrimmedRowText(row.PriceBase);
  double offset = row.PriceOffset;
  int type = row.OrderType;
  if (RowTextIs(row.PriceBase, current)) {
    if (const auto shown = window.CurrentPrice()) {
      ParsePriceStr(*shown, keyword, offset);
    } else {
      open(kTextOpenPrice);
      keyword.Empty();
    }
  } else if (priceFromBook) {
    keyword = bookPrice;
    offset = 0;
  } else if (RowTextIs(row.PriceBase, byDefault)) {
    if (const std::optional<SDefaultPrice> price = window.DefaultPrice(side)) {
      keyword = price->keyword;
      offset = price->offset;
      type = price->type;
    } else {
      open(kTextNoDefaultPrice);
      keyword.Empty();
      offset = 0;
    }
  }
  CString typeText;
  if (type >= 1 && type <= 5) {
    typeText = LoadResText(kTypeTextsOfSentOrders[type]);
  } else if (type >= 6 && type <= 9) {
    order.ExecInst = order.ExecInst + " " + CString(CCodeTexts::PegTypeToExecInst(type));
    order.ExecInst.Trim();
  }

  CString secondKeyword = TrimmedRowText(row.SecondPriceBase);
  double secondOffset = row.SecondPriceOffset;
  if (RowTextIs(row.SecondPriceBase, current)) {
    secondKeyword.Empty();
    if (const auto shown = window.CurrentSecondPrice()) {
      ParsePriceStr(*shown, secondKeyword, secondOffset);
    } else {
      open(kTextOpenSecondPrice);
    }
  }
  const double secondPrice =
      secondKeyword.IsEmpty() ? 0 : window.EvalPrice(secondKeyword, secondOffset);
  global.OrderChecker.ApplyOrderTypeText(&order, PriceAndIncToStr(keyword, offset), typeText,
                                         secondPrice, input.quote);

  if (row.SecondQuantity == -1) {
    order.Display = order.Qty;
  } else if (row.SecondQuantity >= 0) {
    order.Display = row.SecondQuantity;
  } else if (row.SecondQuantity == CHotKeyRow::kQtyCurrent) {
    if (const auto shown = window.CurrentDisplay(order.Qty)) {
      order.Display = *shown;
    } else {
      open(kTextOpenDisplay);
    }
  }
  ApplyAutoTrailingStop(global, window.OwnTrailingStop(), order);

  if (input.instrument == 'O' && input.quote) {
    const CQuoteInfo& quote = *input.quote;
    order.Underlying = quote.Underlying;
    order.Maturity = quote.ExpirationDate.GetString();
    order.StrikePrice = quote.StrikePrice;
    order.PutCall = quote.PutCall;
    order.CoverUncover = global.Settings.Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
    const bool closing = IsBuyOrder(order.Side) ? position < 0 : position > 0;
    order.OpenClose = closing ? 'C' : 'O';
  }
  return refusal;
}

void ApplyAutoTrailingStop(const CGlobal& global, const std::optional<STrailingStop>& own,
                           COrderMsg& order) {
  if ((order.OrderFlags & kOrderFlagTrailType) != 0 ||
      (global.StationCfg.Features & kTrailingRight) == 0) {
    return;
  }
  const auto& misc = global.Settings.Misc;
  const STrailingStop trailing =
      own ? *own : STrailingStop{misc.AutoTstp, misc.TrailAmt, misc.TrailInc};
  if (!trailing.on) return;
  order.TrailAmt = trailing.amount;
  order.TrailInc = trailing.increment;
  order.OrderFlags |= kOrderFlagAutoTrail;
}

SOrderFault CheckHotKeyOrder(const CGlobal& global, const COrderMsg& order) {
  if (order.Qty <= 0) return {2881, Field::Quantity};
  if (IsBlankText(order.Sym)) return {2882, Field::Symbol};
  if (IsBlankText(order.Dest)) return {2883, Field::Destination};
  if (IsBlankText(order.Acct)) return {2884, Field::Account};
  if (!global.Cache.FindAccount(order.Acct)) return {2885, Field::Account};
  if (IsUnnamedCode(TifCodeToString(order.Tif, 0, 0))) return {2887, Field::TimeInForce};
  if (IsUnnamedCode(OrvGuiOrderSideCodeToString(order.Side))) return {2888, Field::Side};
  // A swipe prices its pieces itself.
  if (order.Dest == kSwipeDestination) return {};
  if (order.PriceType == static_cast<int>(PriceTypes::Lmt) && order.LmtPrice < 1e-10) {
    return {2889, Field::Price};
  }
  if (order.PriceType == static_cast<int>(PriceTypes::LmtStp) && order.StpPrice < 1e-10) {
    return {2890, Field::Price};
  }
  if (order.PriceType == static_cast<int>(PriceTypes::Unknown)) return {2891, Field::Price};
  return {};
}

SSendResult SendHotKeyOrders(CGlobal& global, const CHotKeyRow& rowIn,
                             const SHotKeyOrderInput& input, CHotKeyOrderWindow& window) {
  SSendResult result;
  // The row is copied: a dialog of the send may reload the table.
  const CHotKeyRow row = rowIn;
  const int repeat = RepeatCount(row, global);
  CWndGuard guard(input.view);
  if (repeat > 1 && global.Settings.Misc.HkRepeatBox) {
    const HWND owner = input.questionOwner ? input.questionOwner->GetSafeHwnd() : nullptr;
    const int answer =
        XMessageBox(owner, FormatResText(kTextRepeatQuestion, repeat),
                    LoadResText(kTextRepeatCaption), MB_YESNO | MB_ICONQUESTION, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return result;
  }
  for (int round = 0; round < repeat; ++round) {
    COrderMsg order;
    bool withOrder = true;
    if (const UINT refusal = BuildHotKeyOrder(global, row, input, window, order, &withOrder)) {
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
    const CString id = global.FrameHub.SendOrder(&order, input.frame, input.quote, true);
    if (!guard.IsAlive()) {
      result.lastId = id;
      return result;
    }
    // A refused or declined order ends the hot key, as any answer but OK above does.
    if (!global.OrderChecker.LastPassSent()) return result;
    if (!id.IsEmpty()) result.lastId = id;
    window.Sent(id);
  }
  result.complete = true;
  return result;
}

std::optional<std::vector<CString>> ListDestinations(const CGlobal& global,
                                                     const CStringList* list) {
  if (!list || (global.StationCfg.Features2 & kMultiListsRight) == 0) return std::nullopt;
  // Empty entries count toward the limit but send nothing.
  const std::size_t limit = (global.StationCfg.Features5 & kListOfFourRight) != 0 ? 4 : 999;
  std::vector<CString> destinations;
  std::size_t walked = 0;
  for (const CString& entry : *list) {
    if (walked++ == limit) break;
    CString each = TrimmedRowText(entry);
    if (!each.IsEmpty()) destinations.push_back(each);
  }
  return destinations;
}

}  // namespace hotkeys
