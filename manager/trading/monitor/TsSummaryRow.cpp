/*
 * Works out the commission owed on a summary row's trades and what the row nets after fees. The
 * terms of each trade are looked up through the cache, charges are summed per order, the order's
 * limits are applied to that sum, and the net amount is then derived from the total.
 */
#include "manager/trading/monitor/TsSummaryRow.h"

#include "manager/core/cache/BaseCache.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"

// The first source that has terms wins: the trade's schedule, its own rate, its order's schedule,
// then the account's, which keeps options apart. A schedule name is resolved further down; an
// unknown schedule or account ends the search with no amount set.
STradeCommission CTsSummaryRow::CalcTradeCommission(const CBaseCache& cache,
                                                    const CTradeUpdateItem& trade) {
  STradeCommission out;
  CString schedule;
  double rate = 0;
  char unit = 0;
  if (!trade.CommName.IsEmpty()) {
    schedule = trade.CommName;
  } else if (trade.CommType != 0) {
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
  switch (unit) {
    case 'C':
      out.Amount = trade.Qty * rate;
      break;
    case 'E':
      out.Amount = rate;
      break;
    case 'N':
      // The rate is a percentage of the traded value: 200 at 50 with a rate of 0.1 gives 10.
      out.Amount = trade.Qty * trade.ExecPrice * rate / 100;
      break;
    case 'D':
      // Kept out of Amount because it is owed once per order, however many trades fill it.
      out.PerOrder = rate;
      break;
    default:
      break;
  }
  return out;
}

void CTsSummaryRow::RecalcCommission(const CBaseCache& cache) {
  // The last trade of an order sets the order's terms.
  std::unordered_map<int, STradeCommission> terms;
  // Charges are added onto these entries below, so a repeated call would count them twice without
  // this.
  for (auto& [order, amount] : OrderCommissions) amount = 0;
  Commission = 0;
  for (int id : TradeIds) {
    const CTradeUpdateItem* trade = cache.FindTradeByNumber(id);
    if (trade == nullptr) continue;
    const STradeCommission charge = CalcTradeCommission(cache, *trade);
    OrderCommissions[trade->OrderRecordId] += charge.Amount;
    terms[trade->OrderRecordId] = charge;
  }
  for (auto& [order, amount] : OrderCommissions) {
    const STradeCommission& t = terms[order];
    // Limits bind the order's sum, and the addition comes on top: trades charged 3 and 4 with a
    // Min of 10 and an Addition of 1 cost 11.
    double c = t.PerOrder > 0 ? t.PerOrder : amount;
    if (t.Min > 0 && c <= t.Min) c = t.Min;
    if (t.Max > 0 && c >= t.Max) c = t.Max;
    amount = c + t.Addition;
    Commission += amount;
  }
  CalcNetAmount();
}

void CTsSummaryRow::CalcNetAmount() {
  NetAmount = IsBuy() ? Value + SecFee + Commission : Value - (SecFee + Commission);
}
