#pragma once
// The order rules of every create and replace: plain functions of an order and the cached state
// that return a verdict. A rule may complete the order (its currency, a time in force, prices on
// the cent grid); it never shows, asks or sends anything. The order checker runs them in their
// fixed order, acts on each verdict and stops at the first that does not let the order go on.

#include <cstdint>
#include <span>
#include <vector>

#include "manager/core/checks/OrderVerdict.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/Types.h"

class CAcctItem;
class CAppSettings;
class CBaseCache;
class CBaseFrame;
class CCacheHost;
class CItemInfo;
class COrderChecker;
class CMsgSubscriber;
class COrderServiceHost;
class COrderUpdateItem;
class CQuoteInfo;
class CRiskItem;

namespace checks {

// What the rules read besides the order.
struct SRuleContext {
  CBaseCache& cache;
  const COrderServiceHost& host;

  // The session and the user's settings; null without a session.
  const CCacheHost* Session() const;
  const CAppSettings* Settings() const;
  // The station has right `bit` of its rights word `word` (0 to 3: Features to Features4).
  bool HasRight(int word, std::uint32_t bit) const;
};

// One order on its way through the rules, and what they learned of it.
struct SOrderCase {
  COrderMsg& order;
  const CAcctItem* acct = nullptr;
  // Who asked. The rules look only at whether there is one; the checker forgets a window that
  // closed while a question was open.
  CMsgSubscriber* program = nullptr;
  CBaseFrame* window = nullptr;
  CQuoteInfo* quote = nullptr;  // the window's, else looked up
  bool quoteGiven = false;      // the window gave it: the tick test wants that one
  bool boundAsked = false;      // a Yes to the quote's bound answered for the last price too
  bool valueFound = false;      // the order could be valued
  bool transmit = true;         // the order is written to the server, not only checked and filed

  // A question lets messages in, and an account reload or a quote cancelled meanwhile frees the
  // records above: after each one the checker finds them again by what it found them under.
  CString quoteKey = CString();       // the quote's record key; empty when there was no quote
  const CItemInfo* holder = nullptr;  // the account's totals holder the position data read
  bool holderRead = false;
  const CRiskItem* risk = nullptr;  // the symbol's risk item the equity limits read
  bool riskRead = false;
  // Found again as other records: the pass runs again on them.
  bool recordsReplaced = false;
  // What the pass has shown and had answered Yes, which a pass run again does not show again.
  std::vector<CString>* shown = nullptr;
};

// What the checker knows of the account's position in the order's symbol once the common checks
// passed; the limits and rules read it.
struct SPositionData {
  const CItemInfo* holder = nullptr;  // the account's totals, or none
  double pnl1 = 0;                    // realized
  double pnl2 = 0;                    // unrealized
  double pnl3 = 0;                    // margin release
  bool buying = false;
  int position = 0;
  int openExposure = 0;  // the open orders' signed leaves, when they count
  bool openCounts = false;
  bool closing = false;
  int countedQty = 0;       // the part that opens a position, else the quantity
  bool valueFound = false;  // the order could be valued
};

using Rule = SVerdict (*)(const SRuleContext&, SOrderCase&);

// The rules of every create and replace, in their fixed order.
std::span<const Rule> CommonRules();
// The checks of a complex option order a local program sends for the immediate path.
std::span<const Rule> ImmediatePathRules();

// A stop or stop-limit order: its limit is not weighed against the market.
bool IsStopPriceType(int priceType);
// The quote record of the order's symbol (with the option suffix for options).
CQuoteInfo* FindQuote(const CBaseCache& cache, const COrderMsg& order);
// What a unit of the order's currency is worth in the account's.
double CurrencyRate(const COrderServiceHost& host, const COrderMsg& order, const CAcctItem* acct);
// The order's value (quantity `qty`, or the order's own when 0 or less) into ApproxPrice;
// false when no price was found (ApproxPrice then means nothing).
bool ComputeOrderValue(const SRuleContext& context, COrderMsg& order, int qty,
                       const CAcctItem* acct);
// `price` on the tick grid (or no price) passes; off the grid, or without a tick, it is
// refused, said over the window alone.
SVerdict CheckPriceTick(const SRuleContext& context, double price, double tick, bool quoteGiven,
                        bool hasWindow);

// The refusal reported to the requester with texts `textId` and `captionId` (0: the
// application title).
SVerdict RefuseWithReport(UINT textId, UINT captionId = 0);

// ---- The equity limits

// The limits of an equity order's account and its symbol's risk item (-1: none), and the
// position they weigh.
struct SEquityLimits {
  bool lite = false;  // the Lite values: the open orders count, the lower buying powers
  int held = 0;       // the position, with the open orders when they count
  bool closing = false;
  int countedQty = 0;  // the part that opens a position, else the quantity
  const CRiskItem* risk = nullptr;
  int openOrders = -1;
  int quantity = -1;
  int position = -1;
  double value = -1;
  double cost = -1;
  // The buying power the symbol may use (after the risk item's multiplier), and the account's.
  double dayBuyingPower = 0;
  double nightBuyingPower = 0;
  double acctDayBuyingPower = 0;
  double acctNightBuyingPower = 0;
  double dayMulti = 0;
  double nightMulti = 0;
};
SEquityLimits WeighEquityLimits(const SRuleContext& context, COrderMsg& order,
                                const CAcctItem& acct, int position);
// The open order, quantity, value, position and cost limits; only the first applies to an order
// that closes.
SVerdict CheckEquityOrderLimits(const SRuleContext& context, COrderMsg& order,
                                const CAcctItem& acct, const SEquityLimits& limits,
                                bool valueFound);

// The limits of an option order that is `closing` (as the open/close rules judged it), of
// quantity `qty`, against the position `held` with the open orders that count; an order that
// closes meets only the close-only state. Sets CoverPos by the order's close code. A sale
// `covered` by the other legs of its spread is no writing.
SVerdict CheckOptionOrderLimits(COrderMsg& order, const CAcctItem& acct, bool closing, int qty,
                                int held, bool covered = false);

// Whether `leg`, an option sale that is one of the legs of `spread` (a multi-leg order), is
// covered by the legs the spread buys: bought options of the same right (call or put) that
// expire with it or later, or, for a call, shares bought (for a put, shares sold short),
// `sharesPerContract` a contract. What a purchase covers it covers once.
bool SpreadCoversSale(const COrderMsg& spread, const COrderMsg& leg, int sharesPerContract);

// The order's quantity (the leaves of a change), negative for a sale.
int SignedOrderQty(const COrderMsg& order);
// The order makes the position `held` larger than it was and larger than `limit`.
bool GrowsPast(int held, int signedQty, int limit);
// What the account's limits weigh against: its maintenance excess or its net liquidation value.
double BaseEquity(const CAcctItem& acct);
// An open order's value per unit: limit, stop, its quote's last or close; 0 without any.
double OpenOrderPrice(const CBaseCache& cache, const COrderUpdateItem& order);

// ---- The account's limits on the symbol: its price (the close) and its average daily volume

SVerdict CheckSymbolPrice(const CAcctItem& acct, const CQuoteInfo* quote);
SVerdict CheckAvgVolume(const CAcctItem& acct, const CQuoteInfo* quote);

// ---- The loss limits, weighed only with the risk alerts armed and the positions' figures
// complete; each warns, or refuses as the account's action for it says.

SVerdict CheckMaxLoss(const SRuleContext& context, const COrderMsg& order, const CAcctItem& acct,
                      double pnl, const CItemInfo* holder);
SVerdict CheckMinBalance(const SRuleContext& context, const COrderMsg& order, const CAcctItem& acct,
                         double pnl, const CItemInfo* holder);
// `realized` and `unrealized` are the account's profits.
SVerdict CheckLossFromMaxProfit(const SRuleContext& context, const COrderMsg& order,
                                const CAcctItem& acct, double realized, double unrealized,
                                const CItemInfo* holder);

// ---- The position rules of an equity sale against the account's position (or its group's),
// and the option open/close rules. `closing` is what the option limits then weigh the order as:
// a rule that decides the order's code decides that too.

SVerdict CheckShortSaleRule(const SRuleContext& context, SOrderCase& item, int position);
SVerdict CheckShortSaleRuleGroup(const SRuleContext& context, SOrderCase& item);
SVerdict CheckLongSaleRule(const SRuleContext& context, SOrderCase& item, int position);
SVerdict CheckLongSaleRuleGroup(const SRuleContext& context, SOrderCase& item);
// The question before a sale while another sale of the account in the symbol is open.
SVerdict CheckOpenSell(const SRuleContext& context, const SOrderCase& item);
// False when another open long sale of the account in the symbol is priced above the order.
bool HasNoBetterOpenSell(const CBaseCache& cache, const COrderMsg& order, int position);
SVerdict CheckOpenCloseOpening(const SRuleContext& context, SOrderCase& item,
                               const SPositionData& data, bool& closing);
SVerdict CheckOpenCloseClosing(const SRuleContext& context, SOrderCase& item,
                               const SPositionData& data, bool& closing);

// ---- The limits after the common rules

// An equity or futures order that opens a position on a close-only account.
SVerdict CheckCloseOnly(const COrderMsg& order, const CAcctItem& acct, bool closing);
// A desk child's quantity and price against its parent order, as the settings ask.
SVerdict CheckDeskChild(const SRuleContext& context, const COrderMsg& order);
bool ChildQtyFits(const CBaseCache& cache, const COrderMsg& order);
bool ChildPriceFits(const CBaseCache& cache, const COrderMsg& order);
// The futures limits of the symbol's own risk item and of its root's (`root`): quantity and
// position; no root risk item refuses.
SVerdict CheckFuturesOrderLimits(const SRuleContext& context, COrderMsg& order,
                                 const CAcctItem& acct, const CString& root,
                                 const SPositionData& data);
// An exposure figure against its limit: over it refuses with the exposure notice.
SVerdict ExposureVerdict(double exposure, double limit, const SExposureNotice& marks);
// The profits the account's bits add to what the exposure limits allow (`third`: the margin
// release too).
double ExposureAllowance(const CAcctItem& acct, const SPositionData& data, bool third);

// The checker's side: shows the verdict's notice about `order` and says whether the order goes
// on. A question pumps messages: `window` is forgotten when it closed meanwhile.
bool ActOnVerdict(COrderServiceHost& host, const COrderChecker& checker, const SVerdict& verdict,
                  const COrderMsg& order, CMsgSubscriber* program, CBaseFrame*& window);

}  // namespace checks
