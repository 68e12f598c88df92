// The limits an equity order that opens a position meets before its exposure is weighed: those
// of the account and of the symbol's risk item.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

namespace {

namespace EquityLimitText {
constexpr UINT kOpenOrders = 3266;
constexpr UINT kOpenOrdersCaption = 3267;
constexpr UINT kQuantity = 3268;
constexpr UINT kQuantityCaption = 3269;
constexpr UINT kValue = 3270;
constexpr UINT kValueCaption = 3271;
constexpr UINT kValueNoPrice = 3272;
constexpr UINT kValueNoPriceCaption = 3273;
constexpr UINT kPosition = 3274;
constexpr UINT kPositionCaption = 3275;
constexpr UINT kCost = 3276;
constexpr UINT kCostCaption = 3277;
constexpr UINT kCostNoPrice = 3278;
constexpr UINT kCostNoPriceCaption = 3279;
}  // namespace EquityLimitText

constexpr int kEquityLiteOpenOrders = 0x1;  // Flags3: open orders count, Lite values
// These two go together into HasRight. Where the right is held, the value and cost limits refuse
// an order that can't be priced. Without it, such an order passes them unless its known cost is
// already over.
constexpr int kEquityValueNeedsPriceWord = 1;
constexpr std::uint32_t kEquityValueNeedsPrice = 0x200000u;  // station Features2

// The position's cost with the order, and with the account's other open orders on the order's
// side when they count.
double CostWithOrder(const checks::SRuleContext& context, const COrderMsg& order,
                     const CAcctItem& acct, const checks::SEquityLimits& limits, bool valueFound) {
  // Buys subtract and sales add, so the result is signed and the caller compares its absolute
  // value: from a cost of -1000, a buy worth 500 gives -1500, weighed as 1500.
  CBaseCache& cache = context.cache;
  const bool buying = IsBuyOrder(order.Side);
  const CPositionItemEx* p = cache.Positions().FindPositionItem(order.Sym, order.Acct, 'E');
  double cost = p ? p->PositionCost : 0;
  // ApproxPrice holds the value of the whole order here, not a price per share. It must still be
  // the figure valueFound speaks of, which is why CheckEquityOrderLimits puts it back after its
  // own valuation.
  const double value = valueFound ? order.ApproxPrice : 0;
  cost += buying ? -value : value;
  if (!limits.lite) return cost;
  const COrderStore* store = cache.GetOrderStore('E');
  const auto* mine = store ? store->GetOpenOrdersOf(order.Acct, order.Sym) : nullptr;
  if (mine == nullptr) return cost;
  const CCacheHost* session = context.Session();
  const double rate = checks::CurrencyRate(context.host, order, &acct);
  for (const COrderUpdateItem* other : *mine) {
    if (IsBuyOrder(other->Side) != buying) continue;
    // A change must not be counted beside the open order it replaces. With no session nothing can
    // be matched, and all orders on the side count.
    if (session && session->OrderMatchesMsg(*other, order)) continue;
    const double v = other->LvsQty * checks::OpenOrderPrice(cache, *other) * rate;
    cost += buying ? -v : v;
  }
  return cost;
}

}  // namespace

namespace checks {

int SignedOrderQty(const COrderMsg& order) {
  const int qty = order.IsReason(MsgReasons::Replace) ? order.LvsQty : order.Qty;
  return IsBuyOrder(order.Side) ? qty : -qty;
}

// Both tests are needed: an order that shrinks an oversized holding must pass. With a limit of
// 300, holding 500 and selling 100 leaves 400, which is past the limit but smaller, so false.
// Holding 100 and selling 500 leaves -400, which is larger and past it, so true. Landing exactly
// on the limit is allowed.
bool GrowsPast(int held, int signedQty, int limit) {
  const int after = std::abs(held + signedQty);
  return after > std::abs(held) && after > limit;
}

// The order's own prices come before market prices, and 0 means no price was found.
// COrderChecker::RecomputeRecord repeats the limit and stop tests to tell which orders move with
// quotes, so a change in this sequence must be made there too.
double OpenOrderPrice(const CBaseCache& cache, const COrderUpdateItem& order) {
  if (order.LmtPrice > 0) return order.LmtPrice;
  if (order.StpPrice > 0) return order.StpPrice;
  const CQuoteInfo* quote =
      cache.FindQuoteInfo(cache.AddInstrumentSuffix(order.Sym, order.Instrument));
  if (quote == nullptr) return 0;
  if (quote->LastPrice > 0) return quote->LastPrice;
  return quote->ClosePrice > 0 ? quote->ClosePrice : 0;
}

// The checks read a negative limit as none, so a negative field in the risk row leaves the default
// of SEquityLimits standing.
SEquityLimits WeighEquityLimits(const SRuleContext& context, COrderMsg& order,
                                const CAcctItem& acct, int position) {
  SEquityLimits limits;
  CBaseCache& cache = context.cache;
  limits.lite = (acct.Flags3 & kEquityLiteOpenOrders) != 0;
  const int open = limits.lite ? cache.GetOpenOrderExposure(&order, true, true, true, false) : 0;
  limits.held = position + open;
  int opening = 0;
  limits.closing = COrderChecker::IsClosingOrder(&order, position, limits.held, &opening);
  // When only part of the order opens a position, that part alone meets the quantity and value
  // limits: 200 opening out of a Qty of 500 counts as 200.
  limits.countedQty = opening > 0 ? opening : order.Qty;
  limits.dayBuyingPower =
      limits.lite ? std::min(acct.DayBuyPower, acct.DayBuyPowerLite) : acct.DayBuyPower;
  limits.nightBuyingPower =
      limits.lite ? std::min(acct.NightBuyPower, acct.NightBuyPowerLite) : acct.NightBuyPower;
  // Copied before the risk row can replace the two figures, so the account's own buying power
  // stays available beside the one in force.
  limits.acctDayBuyingPower = limits.dayBuyingPower;
  limits.acctNightBuyingPower = limits.nightBuyingPower;
  limits.dayMulti = acct.DayMulti;
  limits.nightMulti = acct.NightMulti;
  const CRiskItem* risk = cache.RiskItems().FindRiskItem(order, order.Sym, false);
  limits.risk = risk;
  if (risk == nullptr) return limits;
  // Zero is a real limit here, unlike for open orders below: a QtyLmt of 0 refuses any opening
  // quantity.
  if (risk->QtyLmt >= 0) limits.quantity = risk->QtyLmt;
  if (risk->PosLmt >= 0) limits.position = risk->PosLmt;
  // A row that leaves the open-order limit at 0 has none: every row the station and the servers
  // send unset carries 0, and a limit of no open orders would refuse every order in the symbol.
  if (risk->OpenOrderLmt > 0) limits.openOrders = risk->OpenOrderLmt;
  if (risk->DollarLmt >= 0) limits.value = risk->DollarLmt;
  if (risk->PositionCostLmt >= 0) limits.cost = risk->PositionCostLmt;
  // The row's multiplier replaces the account's buying power outright, including the smaller Lite
  // figure chosen above. A NetLiq of 50000 with a DayMulti of 4 gives 200000, and a multiplier of
  // 0 gives none.
  if (risk->DayMulti >= 0) {
    limits.dayMulti = risk->DayMulti;
    limits.dayBuyingPower = acct.NetLiq * limits.dayMulti;
  }
  if (risk->NightMulti >= 0) {
    limits.nightMulti = risk->NightMulti;
    limits.nightBuyingPower = acct.NetLiq * limits.nightMulti;
  }
  return limits;
}

// The first limit broken decides the verdict. The limits are expected from WeighEquityLimits for
// this same order, since closing, held and countedQty depend on it.
SVerdict CheckEquityOrderLimits(const SRuleContext& context, COrderMsg& order,
                                const CAcctItem& acct, const SEquityLimits& limits,
                                bool valueFound) {
  // Only a new order adds to the count, so changes skip this test. The count excludes the order
  // itself, hence >=: with a limit of 3 and 3 already open on its side, the next is refused.
  // Closing orders meet this limit too, as it stands before the closing test.
  if (order.IsReason(MsgReasons::Create) && limits.openOrders >= 0 &&
      context.cache.CountOpenOrders(order.Sym, order.Acct, IsBuyOrder(order.Side), 'E') >=
          limits.openOrders) {
    return RefuseWithReport(EquityLimitText::kOpenOrders, EquityLimitText::kOpenOrdersCaption);
  }
  if (limits.closing) return SVerdict::Pass();
  if (limits.quantity >= 0 && limits.countedQty > limits.quantity) {
    return RefuseWithReport(EquityLimitText::kQuantity, EquityLimitText::kQuantityCaption);
  }
  const bool needsPrice = context.HasRight(kEquityValueNeedsPriceWord, kEquityValueNeedsPrice);
  if (limits.value >= 0) {
    // ComputeOrderValue writes its result into ApproxPrice, here for countedQty only. The earlier
    // value is put back before the cost test, which reads it.
    const double saved = order.ApproxPrice;
    const bool found = ComputeOrderValue(context, order, limits.countedQty, &acct);
    if (found && order.ApproxPrice > limits.value)
      return RefuseWithReport(EquityLimitText::kValue, EquityLimitText::kValueCaption);
    if (!found && needsPrice)
      return RefuseWithReport(EquityLimitText::kValueNoPrice,
                              EquityLimitText::kValueNoPriceCaption);
    order.ApproxPrice = saved;
  }
  if (limits.position >= 0 && GrowsPast(limits.held, SignedOrderQty(order), limits.position)) {
    return RefuseWithReport(EquityLimitText::kPosition, EquityLimitText::kPositionCaption);
  }
  if (limits.cost >= 0) {
    // Tested even when the order has no value: it then adds 0, and the position and other counted
    // orders can still exceed the limit.
    if (std::fabs(CostWithOrder(context, order, acct, limits, valueFound)) > limits.cost) {
      return RefuseWithReport(EquityLimitText::kCost, EquityLimitText::kCostCaption);
    }
    if (!valueFound && needsPrice)
      return RefuseWithReport(EquityLimitText::kCostNoPrice, EquityLimitText::kCostNoPriceCaption);
  }
  return SVerdict::Pass();
}

}  // namespace checks
