/*
 * Works out the commission and net amount of a summary row. Each trade is first resolved to its
 * terms and its own amount, the amounts are summed per order, and floor, cap and addition are then
 * applied once to each order's sum. A full recalculation rebuilds this from the attached trade
 * ids, while adding a trade corrects the total by the change in that trade's order. Both paths
 * share the same per-order maps and finish with the net amount.
 */
#include "manager/windows/TsSummaryRow.h"

#include "manager/core/cache/BaseCache.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"

STradeCommission CTsSummaryRow::CalcTradeCommission(const CBaseCache& cache,
                                                    const CTradeUpdateItem& trade) {
  STradeCommission out;
  CString schedule;
  double rate = 0;
  char unit = 0;
  if (!trade.CommName.IsEmpty()) {
    schedule = trade.CommName;
  } else if (trade.CommType != 0) {
    // A rate carried by the trade itself comes without floor, cap or addition, so these stay 0.
    rate = trade.CommRate;
    unit = trade.CommType;
  } else if (const COrderUpdateItem* order = cache.FindOrderByNumber(trade.OrderRecordId);
             order != nullptr && !order->CommName.IsEmpty()) {
    schedule = order->CommName;
  } else {
    const CAcctItem* acct = cache.FindAccount(trade.Acct);
    if (acct == nullptr) return out;
    const bool option = trade.Instrument == 'O';
    schedule = option ? acct->OptionsCommName : acct->CommName;
    if (schedule.IsEmpty()) {
      rate = option ? acct->OptionsRate : acct->Rate;
      unit = option ? acct->OptionsUnit : acct->Unit;
      out.Min = option ? acct->OptionsMin : acct->Min;
      out.Max = option ? acct->OptionsMax : acct->Max;
      out.Addition = option ? acct->OptionsAddition : acct->Addition;
    }
  }
  if (!schedule.IsEmpty()) {
    const CCommItem* item = cache.FindCommission(schedule);
    if (item == nullptr) return out;
    rate = item->Rate;
    unit = item->Unit;
    out.Min = item->Min;
    out.Max = item->Max;
    out.Addition = item->Addition;
  }
  // 'C' charges per unit: 200 at 0.01 is 2. 'E' is a flat charge per execution. 'N' is a
  // percentage of the value: 100 at 50 with rate 0.1 is 5. 'D' leaves the amount at 0 and charges
  // the order instead.
  switch (unit) {
    case 'C':
      out.Amount = trade.Qty * rate;
      break;
    case 'E':
      out.Amount = rate;
      break;
    case 'N':
      out.Amount = trade.Qty * trade.ExecPrice * rate / 100;
      break;
    case 'D':
      out.PerOrder = rate;
      break;
    default:
      break;
  }
  return out;
}

namespace {

// The cap is applied after the floor and so wins if they conflict, and the addition comes on top
// of both. An amount of 0.6 with floor 1 and addition 0.25 costs 1.25.
double ChargeSummaryOrder(const STradeCommission& order) {
  double c = order.PerOrder > 0 ? order.PerOrder : order.Amount;
  if (order.Min > 0 && c <= order.Min) c = order.Min;
  if (order.Max > 0 && c >= order.Max) c = order.Max;
  return c + order.Addition;
}

void AddToSummaryOrder(STradeCommission& order, const STradeCommission& trade) {
  // The sum is taken first because the assignment overwrites the order's amount along with its
  // terms.
  const double sum = order.Amount + trade.Amount;
  order = trade;
  order.Amount = sum;
}

}  // namespace

void CTsSummaryRow::RecalcCommission(const CBaseCache& cache) {
  OrderTerms.clear();
  for (const int id : TradeIds) {
    const CTradeUpdateItem* trade = cache.FindTradeByNumber(id);
    if (trade == nullptr) continue;
    AddToSummaryOrder(OrderTerms[trade->OrderRecordId], CalcTradeCommission(cache, *trade));
  }
  // Orders already charged keep their entry even when none of their trades is found: they are
  // charged 0 below but still count as tickets.
  for (const auto& [order, terms] : OrderTerms) OrderCommissions.try_emplace(order, 0.0);
  Commission = 0;
  for (auto& [order, amount] : OrderCommissions) {
    auto terms = OrderTerms.find(order);
    amount = terms == OrderTerms.end() ? 0 : ChargeSummaryOrder(terms->second);
    Commission += amount;
  }
  CalcNetAmount();
}

void CTsSummaryRow::AddTradeCommission(const CBaseCache& cache, const CTradeUpdateItem& trade) {
  STradeCommission& terms = OrderTerms[trade.OrderRecordId];
  AddToSummaryOrder(terms, CalcTradeCommission(cache, trade));
  double& charged = OrderCommissions[trade.OrderRecordId];
  // Only the difference to the earlier charge is added. With floor 1, a first trade of 0.6 charges
  // 1; a second brings the sum to 1.2 and adds 0.2. A new order starts from 0.
  Commission += ChargeSummaryOrder(terms) - charged;
  charged = ChargeSummaryOrder(terms);
  CalcNetAmount();
}

void CTsSummaryRow::CalcNetAmount() {
  NetAmount = IsBuy() ? Value + SecFee + Commission : Value - (SecFee + Commission);
}
