#pragma once
// What the cancel, close and swipe services of the cache ask of the order checker above them:
// the send of an order that needs no checks, and the order windows' order-type texts. The
// checker implements it, so the cache needs nothing else of it.

#include "platform/base/String.h"
#include "utility/OrderText.h"

class CAcctItem;
class CBaseFrame;
class CMsgSubscriber;
class COrderMsg;
class CQuoteInfo;

class COrderSender {
 public:
  virtual ~COrderSender() = default;

  // The send of an order that passed (or needs no checks): the cancel and change bookkeeping,
  // the locate confirmation of a short sale, the rate limit and the order server. The order's
  // temporary id, or empty when the send refused it.
  virtual CString SendChecked(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                              CBaseFrame* window, bool transmit) = 0;
  // The order windows' price field and order-type qualifier as price type and prices; a price
  // text that is no order word is read as a price (keywords against `quote`).
  virtual void ApplyOrderTypeText(COrderMsg* order, const CString& priceText,
                                  const CString& qualifier, double secondPrice,
                                  const CQuoteInfo* quote) const = 0;

  // "side qty symbol price destination account", the line that names an order in reports.
  static CString FormatSummaryLine(char side, int qty, const CString& sym, const CString& priceText,
                                   const CString& dest, const CString& acct) {
    CString line;
    line.Format("%s %d %s %s %s %s", OrderSideCodeToString(side), qty, sym.GetString(),
                priceText.GetString(), dest.GetString(), acct.GetString());
    return line;
  }
};
