/*
 * Carries an order through the last stage of its send and turns the order windows' texts into
 * price types and prices. The send records a cancel or replace request first, files a new order as
 * pending, then either hands it to the cache as a swipe or writes it to the server. The swipe
 * check runs before anything is filed and uses the summary line to name a refused order in its
 * report. The order is edited in place throughout, so later steps see what earlier ones filled in.
 */
#include "manager/core/cache/OrderChecker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kSwipeNeedsLimitText = 3296;
constexpr UINT kNoSuchSwipeListText = 3297;

// The order words of the price field and of the order-type qualifier.
constexpr UINT kMarketText = 2879;
constexpr UINT kMarketOnCloseText = 3063;
constexpr UINT kOnCloseText = 3064;
constexpr UINT kPeggedText = 2880;
constexpr UINT kMarketToLimitText = 3065;
constexpr UINT kLimitWithoutPriceText = 2817;
constexpr UINT kStopText = 2823;
constexpr UINT kStopFlaggedText = 2824;
constexpr UINT kStopLimitText = 2712;
constexpr UINT kStopLimitFlaggedText = 2713;
constexpr UINT kTrailingStopText = 2714;

// Set only by the two flagged stop texts; a plain stop or stop limit leaves it clear.
constexpr int kFlagExtraStop = 0x4;
constexpr int kFlagTrailing = 0x20000;

bool TextIs(const CString& text, UINT id) {
  const CString word = LoadResText(id);
  // A text that loads empty matches nothing, so an empty price field or qualifier is not taken for
  // an order word.
  return !word.IsEmpty() && text == word;
}

// At most ten significant digits, as the order windows keep a typed price.
double TenDigits(double price) {
  // The tiny nudge away from zero comes before the rounding to text; 123.456789012 comes back as
  // 123.456789, and zero stays zero.
  if (price > 0) price += 1e-15;
  if (price < 0) price -= 1e-15;
  char text[64];
  std::snprintf(text, sizeof text, "%.10lg", price);
  return std::strtod(text, nullptr);
}

}  // namespace

CString COrderChecker::SendSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                                      bool transmit) {
  if (order == nullptr) return CString();
  CCacheHost* session = m_cache.GetHost();
  if (order->IsReason(MsgReasons::Cancel) || order->IsReason(MsgReasons::Replace)) {
    if (order->IsReason(MsgReasons::Replace)) order->SetReason(MsgReasons::Replace);
    // When the cache does not accept the request, nothing is sent and the caller gets an empty id.
    if (!m_cache.RecordCancelRequest(order)) return CString();
  }
  if (order->IsReason(MsgReasons::Create)) {
    // Without the swipe right, or for a Brazilian symbol, an order to "SWIPE" takes the ordinary
    // path to the server below.
    const bool swipe =
        order->Dest == "SWIPE" && m_host.CanSwipe() && !m_host.IsBrazilSymbol(order->Sym);
    // A refused order leaves nothing behind: it is filed only once it passed.
    if (swipe && !CheckSwipeOrder(order, program, window)) return CString();
    // An id the order already carries is kept; a new one must exist before the order is filed.
    if (order->TempId.IsEmpty()) order->TempId = m_host.MakeTempId();
    m_cache.AddPendingOrder(order);
    // A display of -1 or 800 on an order for 500 becomes 500, while 0 stays 0.
    if (order->Display < 0 || order->Display > order->Qty) order->Display = order->Qty;
    if (swipe) {
      m_cache.AddSwipeOrder(order);
      // The id is copied before it is cleared, as it is the return value.
      CString tempId = order->TempId;
      order->TempId.Empty();
      return tempId;
    }
  } else if (order->IsReason(MsgReasons::Replace)) {
    // A replace is measured against the quantity still left, not the original one.
    if (order->Display < 0 || order->Display > order->LvsQty) order->Display = order->LvsQty;
  }
  if (session && transmit && session->HasMainConnection()) {
    // The origin fields are copied after the stamp, so they pick up whatever it puts in the source
    // fields.
    session->StampFromMainConnection(*order);
    order->OriginPid = session->GetUserId();
    order->OriginHostName = order->SourceHostName;
    order->OriginIp = order->SourceIp;
    session->SendToServer(*order);
  }
  CString tempId = order->TempId;
  order->TempId.Empty();
  return tempId;
}

bool COrderChecker::CheckSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window) {
  // The type is tested as well as the price because a limit without price carries -1 and must
  // pass; a stop order, with limit 0, is refused.
  if (order->LmtPrice <= 0 && order->PriceType != static_cast<int>(PriceTypes::Lmt)) {
    m_host.ShowOrderReport(program, window, LoadResText(kSwipeNeedsLimitText),
                           FormatOrderSummary(*order), CString());
    return false;
  }
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  CString list = order->ExecBroker;
  const bool option = order->Instrument == 'O';
  if (list.IsEmpty() && settings)
    list = option ? settings->Misc.DefSwipeOpt : settings->Misc.DefSwipe;
  // Option lists are stored under a suffixed key: list "A" is looked up as "A_^" for an option and
  // as "A" otherwise.
  const CString key = option ? list + "_^" : list;
  if (settings == nullptr || settings->SwipeLists.count(key) == 0) {
    m_host.ShowOrderReport(program, window, FormatResText(kNoSuchSwipeListText, list.GetString()),
                           FormatOrderSummary(*order), CString());
    return false;
  }
  // The order gets the plain list name, not the key, and only after the lookup succeeded.
  order->ExecBroker = list;
  return true;
}

void COrderChecker::ApplyOrderTypeText(COrderMsg* order, const CString& priceText,
                                       const CString& qualifier, double secondPrice,
                                       const CQuoteInfo* quote) const {
  if (order == nullptr) return;
  // Clears what an earlier call may have set, since the branches below fill only the fields their
  // own type needs.
  order->OrderFlags &= ~(kFlagExtraStop | kFlagTrailing);
  order->LmtPrice = 0;
  order->StpPrice = 0;
  static constexpr struct {
    UINT text;
    PriceTypes type;
  } kPriceWords[] = {
      {kMarketText, PriceTypes::Mkt},        {kMarketOnCloseText, PriceTypes::MktClo},
      {kOnCloseText, PriceTypes::Clo},       {kPeggedText, PriceTypes::Pegged},
      {kMarketToLimitText, PriceTypes::Mtl}, {kLimitWithoutPriceText, PriceTypes::Lmt},
  };
  for (const auto& word : kPriceWords) {
    // An order word in the price field decides alone: the loop returns and the qualifier is not
    // looked at.
    if (!TextIs(priceText, word.text)) continue;
    order->PriceType = static_cast<int>(word.type);
    if (word.text == kPeggedText) order->LmtPrice = secondPrice;
    // -1 marks a limit order that has no price yet, distinct from the 0 of types that use none.
    if (word.text == kLimitWithoutPriceText) order->LmtPrice = -1.0;
    return;
  }
  const double price = TenDigits(m_host.ParsePriceText(priceText, quote));
  order->LmtPrice = price;
  if (TextIs(qualifier, kStopText) || TextIs(qualifier, kStopFlaggedText)) {
    // The typed price is the trigger here, so it moves out of the limit: "10.5" gives stop 10.5
    // and limit 0.
    order->StpPrice = price;
    order->LmtPrice = 0;
    order->PriceType = static_cast<int>(PriceTypes::LmtStp);
    if (TextIs(qualifier, kStopFlaggedText)) order->OrderFlags |= kFlagExtraStop;
  } else if (TextIs(qualifier, kStopLimitText) || TextIs(qualifier, kStopLimitFlaggedText)) {
    order->StpPrice = price;
    // With "10.5" typed and a second price of 10.4, the stop is 10.5 and the limit 10.4.
    order->LmtPrice = secondPrice;
    order->PriceType = static_cast<int>(PriceTypes::LmtStpLmt);
    if (TextIs(qualifier, kStopLimitFlaggedText)) order->OrderFlags |= kFlagExtraStop;
  } else if (TextIs(qualifier, kTrailingStopText)) {
    order->OrderFlags |= kFlagTrailing;
    // The price field holds the trail amount here, not a price, so both order prices go back to 0.
    order->TrailAmt = price;
    order->TrailInc = secondPrice;
    order->PriceType = static_cast<int>(PriceTypes::Mkt);
    order->LmtPrice = 0;
    order->StpPrice = 0;
  } else if (TextIs(qualifier, kOnCloseText)) {
    // The same word in the price field gives Clo without a limit; as a qualifier it keeps the
    // typed price as the limit.
    order->PriceType = static_cast<int>(PriceTypes::LmtClo);
  } else if (qualifier == "FUNARI") {
    order->PriceType = static_cast<int>(PriceTypes::Funari);
  } else {
    // An empty or unknown qualifier ends here as a plain limit order.
    order->PriceType = static_cast<int>(PriceTypes::Lmt);
  }
}

CString COrderChecker::FormatOrderSummary(const COrderMsg& order) const {
  return FormatSummaryLine(order.Side, order.Qty, order.Sym, m_host.OrderMsgPriceText(order),
                           order.Dest, order.Acct);
}

CString COrderChecker::FormatSummaryLine(char side, int qty, const CString& sym,
                                         const CString& priceText, const CString& dest,
                                         const CString& acct) {
  CString line;
  line.Format("%s %d %s %s %s %s", OrderSideCodeToString(side), qty, sym.GetString(),
              priceText.GetString(), dest.GetString(), acct.GetString());
  return line;
}
