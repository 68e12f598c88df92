#pragma once
// COrderChecker: the one gate every order of the station passes on its way to the order
// server. CheckAndSend completes an order, runs the station, account and order checks in their
// fixed order, and sends what passed under the station's rate limit; the order-type texts of the
// order windows and the one-line order summary live here too.
//
// GUI thread only. Questions and the rate wait pump messages, so a second order can enter while
// a first one waits: everything shared between them is a field here, read again after the wait.

#include <cstdint>

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CAcctItem;
class CBaseCache;
class CBaseFrame;
class CMsgSubscriber;
class COrderMsg;
class COrderServiceHost;
class CQuoteInfo;

// The temporary ids of new orders: "<login>-<local time>-<n>", the time as the last eleven of
// its fourteen digits, n counting up from 0 and back to 0 after 999999.
class CTempIdMaker {
 public:
  CString Make(const CString& login, OrvTime now);
  int Next() const { return m_next; }
  void SetNext(int next) { m_next = next; }

 private:
  int m_next = 0;
};

class COrderChecker {
 public:
  // Orders a clock second may carry, and the station right that lifts the limit.
  static constexpr int kOrdersPerSecond = 25;

  // Both borrowed; they outlive the checker.
  COrderChecker(CBaseCache& cache, COrderServiceHost& host) : m_cache(cache), m_host(host) {}
  COrderChecker(const COrderChecker&) = delete;
  COrderChecker& operator=(const COrderChecker&) = delete;

  // The pass: completes `order` in place, checks it and sends it. `program` is the local
  // program's connection the order came on, `window` the order window that asked; either may
  // be null. Without `transmit` the order is checked and filed but not written. The order's
  // temporary id ("OK" for an answered replace), empty when it was refused or declined, or went
  // out on the immediate path.
  CString CheckAndSend(COrderMsg* order, CMsgSubscriber* program, int reserved1, int reserved2,
                       CBaseFrame* window, bool transmit, CQuoteInfo* quote);

  // The send of an order that passed (or needs no checks): the cancel and change bookkeeping,
  // the locate confirmation of a short sale, then SendSwipeOrder.
  CString SendChecked(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                      CBaseFrame* window, bool transmit);

  // The last stage of the send: files a new order as pending under its temporary id, hands a
  // "SWIPE" order to the cache's swipe orders instead of sending it, allows one change or
  // cancel per order a second, waits out the rate limit, and writes the rest to the order
  // server when `transmit` is set and the main connection is there. The order's temporary id,
  // or empty when the send refused it; the order's TempId is emptied.
  CString SendSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                         bool transmit);

  // False when record `recordId` (or `key`, when given) already had a request in the current
  // clock second; records this one otherwise. A record id below 1 always passes.
  bool CanRequestNow(int recordId, const CString& key);

  // Whether an order of `side` and `qty` (`LvsQty` for a replace) reduces a position: `position`
  // is the position, `withOpen` the position with the open orders. Sets CoverPos when it trades
  // against the position; the opening part goes to `openingQty` when it does not close whole.
  static bool IsClosingOrder(COrderMsg* order, int position, int withOpen, int* openingQty);

  // The order windows' price field and order-type qualifier as price type and prices; a price
  // text that is no order word is read as a price (keywords against `quote`).
  void ApplyOrderTypeText(COrderMsg* order, const CString& priceText, const CString& qualifier,
                          double secondPrice, const CQuoteInfo* quote) const;

  // "side qty symbol price destination account", the line that names an order in reports.
  CString FormatOrderSummary(const COrderMsg& order) const;
  static CString FormatSummaryLine(char side, int qty, const CString& sym, const CString& priceText,
                                   const CString& dest, const CString& acct);

  // Forgets the pending attributes (the quantities back to "not set").
  void ClearAttributes();

  // The pending order attributes of the attributes dialog. The window that set them is their
  // owner: only its new orders are stamped with them (null owner: every window's).
  bool minQtyFull = true;
  bool suspendMinQty = false;
  bool attributesActive = false;
  CBaseFrame* attrOwner = nullptr;
  int attrDisplayQty = -2;
  int attrMinQty = -2;
  double attrPegDiff = 0;
  double attrDiscretion = 0;
  double attrPegLimit = 0;
  char attrPegType = 0;
  CString attrLocateBroker;
  int attrLocateQty = 0;
  OrvTime attrLocateTime = 0;
  bool attrTrailing = false;
  double attrTrailAmount = 0;
  double attrTrailIncrement = 0;

  // The rate limit: orders sent during the clock second `sendSecond`.
  int SendCount() const { return m_sendCount; }
  OrvTime SendSecond() const { return m_sendSecond; }

 private:
  // Steps 1 to 4 and 6 to 7 of the preparation; the account record or null.
  const CAcctItem* Prepare(COrderMsg* order, CBaseFrame* window);
  // The pending attributes of a new order.
  void StampAttributes(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);
  // The checks of a complex option order a local program sends for the immediate path; false,
  // with the program told why, when one refuses it.
  bool CheckImmediateFromProgram(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program);
  // The station, account and order checks of a create or replace; false when one refused.
  bool RunChecks(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                 CBaseFrame*& window, CQuoteInfo* quote);
  bool CloseOnlyRefuses(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                        CBaseFrame* window);
  // Waits, pumping, until the current second has room for one more order and takes it.
  void TakeSendSlot(const COrderMsg& order, CBaseFrame*& window);
  // Writes the order to the main connection with the login as its origin.
  void WriteToServer(COrderMsg* order);
  // The swipe step of a new order: its limit and its list (which it takes); false, with the
  // user told why, when the order is refused.
  bool CheckSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);
  void Refuse(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
              const COrderMsg& order, const CString& caption);
  void Refuse(CMsgSubscriber* program, CBaseFrame* window, unsigned textId, const COrderMsg& order,
              unsigned captionId = 0);
  // The window still lives after a pump; null when it closed meanwhile.
  CBaseFrame* StillOpen(CBaseFrame* window) const;

  CBaseCache& m_cache;
  COrderServiceHost& m_host;
  int m_sendCount = 0;
  OrvTime m_sendSecond = 0;
  OrvTime m_lastPurge = 0;
};
