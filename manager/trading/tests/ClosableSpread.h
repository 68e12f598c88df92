#pragma once
// A spread of two IBM calls in account DEMO1 as the position summary lists it, to be closed from
// its group row: for each leg an order of the spread, a trade of 10 (the first call sold, the
// second bought) and a quote record, and the spread's own order naming both legs.

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"

inline constexpr const char* kClosableSpreadId = "X_O_DEMO1_1";
inline constexpr const char* kClosableSpreadLegs[] = {"IBM 130119C100", "IBM 130119C110"};

inline void AddClosableSpread(CBaseCache& cache) {
  const char sides[] = {'S', 'B'};
  int id = 9001;
  CQuoteRplyMsg quotes;
  for (int leg = 0; leg < 2; ++leg) {
    COrderUpdateMsg order;
    order.RecordId = id;
    order.Acct = "DEMO1";
    order.Sym = kClosableSpreadLegs[leg];
    order.LegRatioQty = 1;
    order.OpenClose = 'C';
    order.Dest = "CBOE";
    order.Tif = '0';
    cache.UpdateOrder(&order, 'O');
    CTradeUpdateMsg trade;
    trade.RecordId = id;
    trade.OrderRecordId = id;
    trade.Acct = "DEMO1";
    trade.Sym = kClosableSpreadLegs[leg];
    trade.Instrument = 'O';
    trade.Side = sides[leg];
    trade.Qty = 10;
    trade.ExecPrice = 1.5;
    trade.SpreadId = kClosableSpreadId;
    cache.UpdateTrade(&trade);
    auto quote = std::make_unique<CQuoteItem>();
    quote->Sym = cache.AddInstrumentSuffix(kClosableSpreadLegs[leg], 'O');
    quote->Instrument = 'O';
    quote->MarketLetter = '*';
    quote->LastPrice = 1.5;
    quote->Presence[0] = CQuoteItem::kHasLast;
    quotes.AddQuoteItem(std::move(quote));
    ++id;
  }
  cache.LoadQuoteList(&quotes, nullptr);
  COrderUpdateMsg parent;
  parent.RecordId = id;
  parent.Acct = "DEMO1";
  parent.Sym = "IBM 130119C100 130119C110";
  parent.OrderFlags2 = 0x8;
  parent.SpreadId = kClosableSpreadId;
  cache.UpdateOrder(&parent, 'O');
}
