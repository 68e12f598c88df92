// The order checker's figures and single tests: the order's value, the cent grid, the price
// tick, the symbol's price and volume, the loss limits and a desk child against its parent.

#include <cmath>
#include <cstdio>
#include <utility>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/LocalAcctInfo.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/checks/OrderRules.h"
#include "manager/core/services/RiskAlertArms.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

using namespace AcctFlags;

namespace {

// Slack for comparing prices held as doubles, so that a price equal to its bound on paper is not
// refused over a rounding residue. It also decides which grid a price just under 1 is snapped to.
constexpr double kEpsilon = 1e-10;

// Text and caption go in pairs, one pair for each test below. The symbol price and the average
// volume have a further text for the case where no quote was found.
constexpr UINT kSymbolPriceText = 3305;
constexpr UINT kSymbolPriceCaption = 3306;
constexpr UINT kSymbolNoQuoteText = 3307;
constexpr UINT kAvgVolumeText = 7415;
constexpr UINT kAvgVolumeCaption = 7416;
constexpr UINT kAvgVolumeNoQuoteText = 7417;
constexpr UINT kMaxLossText = 3308;
constexpr UINT kMaxLossCaption = 3309;
constexpr UINT kMinBalanceText = 3310;
constexpr UINT kMinBalanceCaption = 3311;
constexpr UINT kLossFromMaxProfitText = 3312;
constexpr UINT kLossFromMaxProfitCaption = 3313;

// Refuses exactly when the account's action for the limit is to close or to disable.
bool ActionRefuses(char action) { return action == 'C' || action == 'D'; }

}  // namespace

CQuoteInfo* COrderChecker::FindQuote(const COrderMsg& order) const {
  return checks::FindQuote(m_cache, order);
}

double COrderChecker::CurrencyRate(const COrderMsg& order, const CAcctItem* acct,
                                   const CQuoteInfo* /*quote*/) const {
  return checks::CurrencyRate(m_host, order, acct);
}

// The order is dereferenced at once, so a caller must not pass null.
bool COrderChecker::ComputeOrderValue(COrderMsg* order, int qty, const CAcctItem* acct) {
  return checks::ComputeOrderValue({m_cache, m_host}, *order, qty, acct);
}

// Rounds two prices in place, each on the grid its own size picks: cents from 1 upward, four
// decimals below. So 10.126 becomes 1012.6, plus 0.5 is 1013.1, cut to 1013 and so 10.13, while
// 0.12344 becomes 0.1234. A zero price stays zero.
void COrderChecker::SnapSubPenny(double& first, double& second) {
  for (double* p : {&first, &second}) {
    // With the slack, a price such as 0.99999999999 counts as 1 and takes the cent grid.
    const double m = *p + kEpsilon >= 1 ? 100 : 10000;
    *p = std::trunc(*p * m + 0.5) / m;
  }
}

// Codes 2, 3 and 5 count as restricted; any other value, 0 and 4 included, does not.
bool COrderChecker::IsShortSaleRestricted(int stateCode) {
  return stateCode == 2 || stateCode == 3 || stateCode == 5;
}

// Turns the tick rule's verdict into a code for the caller: 0 when it passes, -1 when it fails
// with a positive tick, -2 when there is no tick but a quote was given, and -3 when there is
// neither. The code does not depend on what the user answers, because the result of ActOnVerdict
// is not used. No program is passed on, so a notice can only be tied to the window.
int COrderChecker::CheckPriceTick(double price, double tick, const COrderMsg& order,
                                  bool quoteGiven, CBaseFrame* window) {
  const SVerdict verdict =
      checks::CheckPriceTick({m_cache, m_host}, price, tick, quoteGiven, window != nullptr);
  if (verdict.Passes()) return 0;
  checks::ActOnVerdict(m_host, *this, verdict, order, nullptr, window);
  if (tick > 0) return -1;
  return quoteGiven ? -2 : -3;
}

namespace checks {

// Weighs the quote's ClosePrice, not its last price, against the account's bounds. A bound of zero
// or less switches off its own side, and with both off the order passes before a quote is needed.
// With a minimum of 5 and no maximum, a close of 5 passes and 4.99 is refused.
SVerdict CheckSymbolPrice(const CAcctItem& acct, const CQuoteInfo* quote) {
  if (acct.MinSymPrice <= 0 && acct.MaxSymPrice <= 0) return SVerdict::Pass();
  // An account that has a bound refuses a symbol without a quote: a price that is not known cannot
  // be shown to lie within the bounds.
  if (quote == nullptr) return RefuseWithReport(kSymbolNoQuoteText, kSymbolPriceCaption);
  const double close = quote->ClosePrice;
  // The slack widens the allowed range on both sides, so a close equal to either bound passes.
  const bool below = acct.MinSymPrice > 0 && acct.MinSymPrice - kEpsilon > close;
  const bool above = acct.MaxSymPrice > 0 && close > acct.MaxSymPrice + kEpsilon;
  if (!below && !above) return SVerdict::Pass();
  return RefuseWithReport(kSymbolPriceText, kSymbolPriceCaption);
}

// A minimum below 1 turns the test off before the quote is looked at. The average has to reach the
// minimum: against 100000, an average of 99999 is refused and 100000 passes.
SVerdict CheckAvgVolume(const CAcctItem& acct, const CQuoteInfo* quote) {
  if (acct.MinAvgDailyVol < 1) return SVerdict::Pass();
  if (quote == nullptr) return RefuseWithReport(kAvgVolumeNoQuoteText, kAvgVolumeCaption);
  // The average comes with the symbol's fundamentals, which carry no date of their own: it
  // counts as older than today, so it always stands against the account's minimum.
  if (quote->AvgVolume() < acct.MinAvgDailyVol) {
    return RefuseWithReport(kAvgVolumeText, kAvgVolumeCaption);
  }
  return SVerdict::Pass();
}

}  // namespace checks

// The free function of the same name only judges and shows nothing. ActOnVerdict then shows the
// notice to the program or the window, and its result says whether the order goes on. The other
// bool members below are built in the same way.
bool COrderChecker::CheckSymbolPrice(COrderMsg* order, const CAcctItem& acct,
                                     CMsgSubscriber* program, CBaseFrame* window,
                                     const CQuoteInfo* quote) {
  return checks::ActOnVerdict(m_host, *this, checks::CheckSymbolPrice(acct, quote), *order, program,
                              window);
}

bool COrderChecker::CheckAvgVolume(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                                   CBaseFrame* window, const CQuoteInfo* quote) {
  return checks::ActOnVerdict(m_host, *this, checks::CheckAvgVolume(acct, quote), *order, program,
                              window);
}

using namespace AcctFlags;

namespace {

// The loss limits are weighed only with the alerts armed and the positions' figures complete.
bool LossLimitsApply(const CBaseCache& cache, const COrderServiceHost& host,
                     const CItemInfo* holder, char action) {
  // An action of 'N' switches the limit off. The holder is tested before its flag is read, so null
  // is accepted and means that the limit is not weighed. While quotes or positions are incomplete
  // the profit figure would be partial, so the order passes this limit instead of being judged on
  // it.
  return action != 'N' && host.AreRiskChecksOn() && holder && holder->QuotesComplete &&
         cache.PositionsLoaded;
}

}  // namespace

namespace {

// The loss limit's verdict: a warning, or a refusal when the account's action closes or
// disables it.
SVerdict LossLimitReached(const CAcctItem& acct, char action, const CString& text, UINT captionId,
                          int kind) {
  SOrderNotice notice{SOrderNotice::Form::RiskLimit, SOrderNotice::Audience::Requester, text,
                      LoadResText(captionId)};
  // The notice keeps the address of the account record, not a copy, so the verdict must be acted
  // on while that record still exists.
  notice.acct = &acct;
  notice.riskKind = kind;
  // Only 'C' and 'D' refuse. Any other action that reaches this point gives a warning; 'N' does
  // not reach it, since LossLimitsApply has already let the order pass.
  return ActionRefuses(action) ? SVerdict::Refuse(std::move(notice))
                               : SVerdict::Warn(std::move(notice));
}

}  // namespace

namespace checks {

// The limit is a positive figure and the profit is signed, so the test is whether the profit lies
// below the negated limit. In percent, with a base equity of 50000 and a limit of 2, a loss of
// 1500 is -3 and is caught, while a loss of 1000 is exactly -2 and passes.
SVerdict CheckMaxLoss(const SRuleContext& context, const COrderMsg& /*order*/,
                      const CAcctItem& acct, double pnl, const CItemInfo* holder) {
  if (!LossLimitsApply(context.cache, context.host, holder, acct.MaxLossAction)) {
    return SVerdict::Pass();
  }
  const double base = BaseEquity(acct);
  const bool percent = IsMaxLossInPercent(acct.Flags3);
  double limit;
  if (acct.Flags3 & kLiteLayout) {
    // Under the lite layout two limits are stored and the tighter one holds: 500 and 300 give 300.
    // A zero in either makes the limit zero, and then any loss goes past it.
    limit = (acct.Flags3 & kLiteLossInPercent) ? std::min(acct.MaxLossPct, acct.MaxLossPctLite)
                                               : std::min(acct.MaxLoss, acct.MaxLossLite);
  } else {
    limit = (acct.Flags3 & kLossInPercent) ? acct.MaxLossPct : acct.MaxLoss;
  }
  const double value = percent && base > 0 ? pnl / base * 100 : pnl;
  // Being exactly on the limit passes. Because the comparison is negated, a figure that is not a
  // number passes as well.
  if (!(value < -limit)) return SVerdict::Pass();
  CString amount;
  amount.Format(percent ? "%.2f%%" : "%.2f", value);
  return LossLimitReached(acct, acct.MaxLossAction,
                          FormatResText(kMaxLossText, acct.Acct.GetString(), amount.GetString()),
                          kMaxLossCaption, CRiskAlertArms::kMaxLoss);
}

// Adds the profit to a starting balance that depends on the instrument, and passes instruments
// other than 'E', 'O' and 'F'. With a base equity of 30000, a loss of 5500 and a minimum of 25000,
// the balance of 24500 is caught; a balance of exactly 25000 is not.
SVerdict CheckMinBalance(const SRuleContext& context, const COrderMsg& order, const CAcctItem& acct,
                         double pnl, const CItemInfo* holder) {
  if (!LossLimitsApply(context.cache, context.host, holder, acct.MinBalAction)) {
    return SVerdict::Pass();
  }
  double balance;
  if (order.Instrument == 'E' || order.Instrument == 'O') {
    balance = BaseEquity(acct) + pnl;
  } else if (order.Instrument == 'F') {
    // Futures start from the account's exposure limit, not from its base equity.
    balance = acct.ExposureLmt + pnl;
  } else {
    return SVerdict::Pass();
  }
  if (!(balance < acct.MinBal)) return SVerdict::Pass();
  CString amount;
  amount.Format("%.2f", balance);
  return LossLimitReached(acct, acct.MinBalAction,
                          FormatResText(kMinBalanceText, acct.Acct.GetString(), amount.GetString()),
                          kMinBalanceCaption, CRiskAlertArms::kMinBalance);
}

// Measures how much of the account's best profit has been given back, as a percentage of that
// best. From a best of 2000 down to 1500 is a drop of 25 percent, which is caught by an LmpPercent
// of 20; a fall to 1600 is exactly 20 and passes.
SVerdict CheckLossFromMaxProfit(const SRuleContext& context, const COrderMsg& /*order*/,
                                const CAcctItem& acct, double realized, double unrealized,
                                const CItemInfo* holder) {
  if (!LossLimitsApply(context.cache, context.host, holder, acct.LmpAction)) {
    return SVerdict::Pass();
  }
  const bool onTotal = (acct.Flags2 & kMaxProfitOnTotal) != 0;
  const auto& locals = context.cache.AcctStore().GetLocalAccts();
  const auto found = locals.find(acct.Acct);
  const CLocalAcctInfo* local = found == locals.end() ? nullptr : found->second.get();
  // An account with no local record has no best figure yet. It gets 0 and passes on the next line.
  const double best = local ? (onTotal ? local->MaxTotal : local->MaxReal) : 0;
  // The best must lie above zero, which also keeps the division below valid, and above the
  // account's threshold, so that giving back a small profit does not count.
  if (best <= 0 || best <= acct.LmpThreshold) return SVerdict::Pass();
  const double pnl = realized + (onTotal ? 0 : unrealized);
  // The drop goes past 100 once the profit has turned into a loss: from 1000 to -500 is 150
  // percent.
  const double drop = (best - pnl) / best * 100;
  if (!(drop > acct.LmpPercent)) return SVerdict::Pass();
  CString amount;
  amount.Format("%.2f%%", drop);
  return LossLimitReached(
      acct, acct.LmpAction,
      FormatResText(kLossFromMaxProfitText, acct.Acct.GetString(), amount.GetString()),
      kLossFromMaxProfitCaption, CRiskAlertArms::kLossFromMaxProfit);
}

}  // namespace checks

bool COrderChecker::CheckMaxLoss(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                                 CBaseFrame* window, double pnl, const CItemInfo* holder) {
  return checks::ActOnVerdict(m_host, *this,
                              checks::CheckMaxLoss({m_cache, m_host}, *order, acct, pnl, holder),
                              *order, program, window);
}

bool COrderChecker::CheckMinBalance(COrderMsg* order, const CAcctItem& acct,
                                    CMsgSubscriber* program, CBaseFrame* window, double pnl,
                                    const CItemInfo* holder) {
  return checks::ActOnVerdict(m_host, *this,
                              checks::CheckMinBalance({m_cache, m_host}, *order, acct, pnl, holder),
                              *order, program, window);
}

// The rule takes realized before unrealized, both as doubles, so the order of pnl1 and pnl2 here
// matters and the compiler would not notice a swap.
bool COrderChecker::CheckLossFromMaxProfit(COrderMsg* order, const CAcctItem& acct,
                                           CMsgSubscriber* program, CBaseFrame* window,
                                           const SPositionData& data) {
  return checks::ActOnVerdict(m_host, *this,
                              checks::CheckLossFromMaxProfit({m_cache, m_host}, *order, acct,
                                                             data.pnl1, data.pnl2, data.holder),
                              *order, program, window);
}

namespace checks {

// The children of one parent together may not ask for more than the parent's quantity. With a
// parent of 1000, 300 executed and 400 open in other children, a new child of 300 fits exactly and
// 301 does not. A parent that is not found sets no bound.
bool ChildQtyFits(const CBaseCache& cache, const COrderMsg& order) {
  const COrderStore* store = cache.GetOrderStore(order.Instrument);
  const COrderUpdateItem* parent = store ? store->FindNumbered(order.ParentRecordId) : nullptr;
  if (parent == nullptr) return true;
  const bool replace = order.IsReason(MsgReasons::Replace);
  // A replace counts with its leaves, because the part already executed is in the executed sum.
  // Its own record is left out of the open leaves below, or it would be counted twice; a new child
  // has no record there and passes 0.
  const int qty = replace ? order.LvsQty : order.Qty;
  const int others = cache.SumOpenChildLeaves(order.ParentRecordId, replace ? order.RecordId : 0,
                                              order.Instrument);
  const int executed = cache.SumChildExecQty(order.ParentRecordId, order.Instrument);
  return qty + others + executed <= parent->Qty;
}

// A child may not be priced worse for the parent than the parent's own limit. Under a buying
// parent at 10.00 a child at 10.00 passes and 10.01 does not; for a sale the test is mirrored.
bool ChildPriceFits(const CBaseCache& cache, const COrderMsg& order) {
  const COrderStore* store = cache.GetOrderStore(order.Instrument);
  const COrderUpdateItem* parent = store ? store->FindNumbered(order.ParentRecordId) : nullptr;
  if (parent == nullptr) return true;
  // There is nothing to compare when either side has no limit price or is a stop type, so such a
  // child passes.
  if (order.LmtPrice <= 0 || checks::IsStopPriceType(order.PriceType) ||
      checks::IsStopPriceType(parent->PriceType) || parent->LmtPrice <= 0) {
    return true;
  }
  if (IsBuyOrder(order.Side)) return order.LmtPrice <= parent->LmtPrice + kEpsilon;
  return order.LmtPrice >= parent->LmtPrice - kEpsilon;
}

}  // namespace checks
