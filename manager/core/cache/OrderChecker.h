#pragma once
// COrderChecker: the one gate every order of the station passes on its way to the order
// server. Here it holds the last stage of that pass, the send, with the order-type texts of the
// order windows and the one-line order summary; the checks before the send join it later.
//
// GUI thread only.

#include "platform/base/String.h"

class CBaseCache;
class CBaseFrame;
class CMsgSubscriber;
class COrderMsg;
class COrderServiceHost;
class CQuoteInfo;

class COrderChecker {
 public:
  // Both borrowed; they outlive the checker.
  COrderChecker(CBaseCache& cache, COrderServiceHost& host) : m_cache(cache), m_host(host) {}
  COrderChecker(const COrderChecker&) = delete;
  COrderChecker& operator=(const COrderChecker&) = delete;

  // The send: records cancels and changes, files a new order as pending (under a temporary id
  // it makes when the order has none), hands a "SWIPE" order to the cache's swipe orders
  // instead of sending it, and writes the rest to the order server when `transmit` is set and
  // the main connection is there. The order's temporary id, or empty when the send refused
  // it; the order's TempId is emptied.
  CString SendSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                         bool transmit);

  // The order windows' price field and order-type qualifier as price type and prices; a price
  // text that is no order word is read as a price (keywords against `quote`).
  void ApplyOrderTypeText(COrderMsg* order, const CString& priceText, const CString& qualifier,
                          double secondPrice, const CQuoteInfo* quote) const;

  // "side qty symbol price destination account", the line that names an order in reports.
  CString FormatOrderSummary(const COrderMsg& order) const;
  static CString FormatSummaryLine(char side, int qty, const CString& sym, const CString& priceText,
                                   const CString& dest, const CString& acct);

 private:
  // The swipe step of a new order: its limit and its list (which it takes); false, with the
  // user told why, when the order is refused.
  bool CheckSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);

  CBaseCache& m_cache;
  COrderServiceHost& m_host;
};
