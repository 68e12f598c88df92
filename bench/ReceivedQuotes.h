// Quote records as a live session receives them, for the benchmarks that load a cache.

#pragma once

#include <memory>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/base/String.h"

// A quote-list reply of a live session, received off the wire: symbols `first` to
// `first + count - 1`, named by `name`, with times, a description, an exchange, a currency and a
// quote type letter on every record. Null when it does not travel.
inline std::unique_ptr<CQuoteRplyMsg> ReceivedQuoteList(int first, int count,
                                                        CString (*name)(int)) {
  CQuoteRplyMsg sent;
  sent.Level = 1;
  for (int i = first; i < first + count; ++i) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = name(i);
    item->MarketLetter = '*';
    item->QuoteKind = 'E';
    item->MarketCode = 1 + i % 8;
    item->LastPrice = 10 + i % 100;
    item->BidPrice = item->LastPrice - 0.01;
    item->AskPrice = item->LastPrice + 0.01;
    item->OpenPrice = item->HighPrice = item->LowPrice = item->LastPrice;
    item->ClosePrice = 10;
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                        CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                        CQuoteItem::kHasClose;
    item->LastSize = 100;
    item->BidSize = 300;
    item->AskSize = 200;
    item->Volume = 10000 + i;
    item->LastMarket = item->BidMarket = item->AskMarket = 'N';
    item->LastTime = "093000";
    item->BidTime = "093001";
    item->AskTime = "093002";
    item->TextS1 = "COMPANY " + item->Sym + " INC";
    item->TextS3 = "USD";
    item->TextS4 = "NYSE";
    sent.AddQuoteItem(std::move(item));
  }
  CString frame;
  if (!sent.OrvEncode(frame)) return nullptr;
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.GetString(), frame.GetLength())) return nullptr;
  auto received = std::make_unique<CQuoteRplyMsg>(&generic);
  if (!received->OrvDecode()) return nullptr;
  return received;
}
