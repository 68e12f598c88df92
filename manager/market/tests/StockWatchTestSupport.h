#pragma once
// A stock watch window on a session of its own (no servers): quotes are handed to it as the
// main loop would, after the cache merged them.

#include <functional>
#include <memory>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"

class StockWatchTest : public SessionTest {
 protected:
  void OpenWindow() {
    m_global->Settings.General.Precision = 2;
    m_frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
    ASSERT_NE(m_frame, nullptr);
    m_frame->MoveWindow(CRect(0, 0, 900, 400));
    m_view = m_frame->GetView();
    ASSERT_NE(m_view, nullptr);
  }
  // A snapshot of each symbol, as a quote server answers the window's request.
  // `adjust` changes each item before it is sent.
  void Reply(std::initializer_list<const char*> syms, char shareClass = '*', int market = 127,
             const std::function<void(CQuoteItem&)>& adjust = {}) {
    Reply(std::vector<CString>(syms.begin(), syms.end()), shareClass, market, adjust);
  }
  void Reply(const std::vector<CString>& syms, char shareClass = '*', int market = 127,
             const std::function<void(CQuoteItem&)>& adjust = {}) {
    CQuoteRplyMsg reply;
    reply.Level = 1;
    for (const CString& sym : syms) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = sym;
      item->MarketLetter = shareClass;
      item->MarketCode = market;
      item->LastPrice = 20;
      item->LastSize = 300;
      item->BidPrice = 19.99;
      item->AskPrice = 20.01;
      item->BidSize = 500;
      item->AskSize = 700;
      item->HighPrice = 21;
      item->LowPrice = 19;
      item->OpenPrice = 19.5;
      item->ClosePrice = 19.5;
      item->Volume = 12000;
      item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                          CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                          CQuoteItem::kHasClose;
      if (adjust) adjust(*item);
      reply.AddQuoteItem(std::move(item));
    }
    m_global->Cache.LoadQuoteList(&reply, nullptr);
    m_frame->OnReplyMsg(&reply);
  }
  // A pushed quote carrying only the values given.
  CQuoteMsg Quote(const char* sym, BYTE presence, int market = 127) {
    CQuoteMsg q;
    q.Sym = sym;
    q.Object = CString(sym) + "@*";
    q.MarketLetter = '*';
    q.MarketCode = market;
    q.Presence[0] = presence;
    return q;
  }
  void Push(CQuoteMsg q) {
    CQuoteInfo* record = m_global->Cache.ApplyQuote(&q);
    m_frame->OnUpdateMsg(&q, record);
  }
  // Adds lines as the user types them.
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) m_view->AddEnteredRow(line);
  }
  CSwRow& Row(int item) { return *m_view->GetRow(item); }
  CString Cell(int item, int column) { return m_view->GetCellText(Row(item), column); }

  CStockWatchFrame* m_frame = nullptr;
  CStockWatchView* m_view = nullptr;
};
