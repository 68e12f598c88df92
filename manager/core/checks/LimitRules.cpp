// The order checker's sequences after the common checks: the position data they share, and
// the limits of futures, equities and options, each refusing with its own text.

#include <algorithm>

#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/orders/OrderMsg.h"
#include "utility/MsgEnums.h"

using namespace AcctFlags;

namespace {

// Account bits of the limits.
constexpr int kOpenInPosition = 0x8;              // Flags: equities
constexpr int kOpenInFuturesPosition = 0x8000;    // Flags
constexpr int kExposureTest = 0x4000;             // Flags
constexpr int kPositionLimit = 0x100000;          // Flags
constexpr int kQuantityLimit = 0x200000;          // Flags
constexpr int kCloseCodeCloses = 0x200;           // Flags2
constexpr int kGroupPositionRules = 0x8000;       // Flags3
// With this station right an order that adds exposure and whose value was not found is refused.
// Without it the same order goes on to the exposure or buying power weighing.
constexpr unsigned kValueNeedsPrice = 0x200000u;  // station Features2
constexpr int kDeskChild = 0x1000000;             // OrderFlags
constexpr int kCloseOnly = 2;                     // AcctStatus

constexpr UINT kCloseOnlyText = 3264;
constexpr UINT kCloseOnlyCaption = 3265;
constexpr UINT kQuantityLimitCaption = 3269;
constexpr UINT kPositionLimitCaption = 3275;
constexpr UINT kBuyingPowerNoPriceText = 3280;
constexpr UINT kBuyingPowerNoPriceCaption = 3281;
constexpr UINT kExposureNoPriceText = 3282;
constexpr UINT kExposureNoPriceCaption = 3283;
constexpr UINT kChildQtyText = 3284;
constexpr UINT kChildQtyCaption = 3285;
constexpr UINT kNoFuturesRiskText = 3286;
constexpr UINT kNoFuturesRiskCaption = 3287;
constexpr UINT kFuturesQtyText = 3288;
constexpr UINT kFuturesPositionText = 3289;
constexpr UINT kOptionNoPriceText = 3294;
constexpr UINT kOptionNoPriceCaption = 3295;
constexpr UINT kChildPriceText = 7477;
constexpr UINT kChildPriceCaption = 7478;
constexpr UINT kPieceLeftText = 7729;

using checks::BaseEquity;
using checks::GrowsPast;
using checks::SignedOrderQty;

// The root's or the symbol's own limits on quantity `qty` and the position `held`.
SVerdict FuturesRiskLimits(const COrderMsg& order, const CAcctItem& acct, const CRiskItem& risk,
                           int held, int qty) {
  // A negative limit is no limit, while 0 refuses an order of 1. The limit itself still passes:
  // with QtyLmt 10, a quantity of 10 goes on and 11 is refused.
  if ((acct.Flags & kQuantityLimit) && risk.QtyLmt >= 0 && qty > risk.QtyLmt) {
    return checks::RefuseWithReport(kFuturesQtyText, kQuantityLimitCaption);
  }
  // This test takes the order itself and not `qty`, which may be just the part that opens. Held -3
  // and a buy of 5 open 2, but the position still moves by the full 5 from where it stands.
  if ((acct.Flags & kPositionLimit) && risk.PosLmt >= 0 &&
      GrowsPast(held, SignedOrderQty(order), risk.PosLmt)) {
    return checks::RefuseWithReport(kFuturesPositionText, kPositionLimitCaption);
  }
  return SVerdict::Pass();
}

}  // namespace

namespace checks {

double BaseEquity(const CAcctItem& acct) {
  return (acct.Flags3 & kEquityIsMaintExcess) ? acct.MaintExcess : acct.NetLiq;
}

// Sums the profit figures that the account's bits let count; a loss lowers the result. With 500
// realized, -200 unrealized and both bits set it gives 300, with neither bit 0. `third` is the
// caller's consent to count margin release, which needs the account's own bit as well: the account
// exposure of equities and options gives it, futures exposure and buying power do not.
double ExposureAllowance(const CAcctItem& acct, const SPositionData& data, bool third) {
  double allowance = 0;
  if (acct.Flags & kRealCountsForBp) allowance += data.pnl1;
  if (acct.Flags & kUnrealCountsForBp) allowance += data.pnl2;
  if (third && (acct.Flags3 & kAddMarginRelease)) allowance += data.pnl3;
  return allowance;
}

// Options pass here untested. Whether they close is settled later by the open/close rules, and
// CheckOptionOrderLimits then makes the same test on that answer.
SVerdict CheckCloseOnly(const COrderMsg& order, const CAcctItem& acct, bool closing) {
  const char instrument = order.Instrument;
  if ((instrument == 'E' || instrument == 'F') && acct.AcctStatus == kCloseOnly && !closing) {
    return RefuseWithReport(kCloseOnlyText, kCloseOnlyCaption);
  }
  return SVerdict::Pass();
}

// Quantity is tested before price, so a child that breaks both is refused with the quantity text.
// Each test has its own desk setting, and without settings neither is made.
SVerdict CheckDeskChild(const SRuleContext& context, const COrderMsg& order) {
  if (!(order.OrderFlags & kDeskChild)) return SVerdict::Pass();
  const CAppSettings* settings = context.Settings();
  if (settings && settings->Desk.EnforceQty && !ChildQtyFits(context.cache, order)) {
    return RefuseWithReport(kChildQtyText, kChildQtyCaption);
  }
  if (settings && settings->Desk.EnforcePrice && !ChildPriceFits(context.cache, order)) {
    return RefuseWithReport(kChildPriceText, kChildPriceCaption);
  }
  return SVerdict::Pass();
}

// Two sets of limits apply in turn: the symbol's own, if it has a record, and then the root's. The
// order is not const because IsClosingOrder may set its CoverPos.
SVerdict CheckFuturesOrderLimits(const SRuleContext& context, COrderMsg& order,
                                 const CAcctItem& acct, const CString& root,
                                 const SPositionData& data) {
  CBaseCache& cache = context.cache;
  const CRiskItem* rootRisk = cache.RiskItems().FindRiskItem(order, root, false);
  // This stands ahead of both closing tests, so without a record for the root even an order that
  // would reduce a position is refused.
  if (rootRisk == nullptr) return RefuseWithReport(kNoFuturesRiskText, kNoFuturesRiskCaption);
  // The symbol's own limits weigh its own position, not the root's.
  const int position = cache.Positions().GetPosition(order.Sym, order.Acct, 'F', false);
  const int open = (acct.Flags & kOpenInFuturesPosition)
                       ? cache.GetOpenOrderExposure(&order, true, true, true, false)
                       : 0;
  int opening = 0;
  // Closing is judged again for the symbol alone and may differ from `data.closing`, which is
  // judged on the root. With 5 held in the symbol, -5 in the root and no open orders, a sell of 3
  // closes for the symbol and skips its limits, yet opens for the root and meets the root's.
  const bool closes = COrderChecker::IsClosingOrder(&order, position, position + open, &opening);
  if (!closes) {
    if (const CRiskItem* own = cache.RiskItems().FindRiskItem(order, order.Sym, true)) {
      // `opening` is above 0 when the order crosses zero: 5 held and a sell of 8 weigh 3 against
      // the quantity limit. It stays 0 when there is nothing to close, and then the whole quantity
      // counts.
      SVerdict verdict =
          FuturesRiskLimits(order, acct, *own, position + open, opening > 0 ? opening : order.Qty);
      if (!verdict.Passes()) return verdict;
    }
  }
  // The symbol's limits were weighed above, so an order that closes for the root can still be
  // refused by them.
  if (data.closing) return SVerdict::Pass();
  return FuturesRiskLimits(order, acct, *rootRisk, data.position + data.openExposure,
                           data.countedQty);
}

}  // namespace checks

using checks::ExposureAllowance;

namespace {

// What a verdict shows and does, by which a pass run again on reloaded records knows it was
// shown (and answered Yes) or done already.
CString DeedOf(const SVerdict& verdict) {
  // The key holds the form, the cancel code, the caption and the text. Verdicts that differ in
  // anything else, such as their kind, count as the same deed.
  CString deed;
  deed.Format("%d %d|", static_cast<int>(verdict.notice.form), verdict.cancelSales);
  return deed + verdict.notice.caption + "|" + verdict.notice.text;
}

}  // namespace

// Carries out one verdict and tells whether the pass may go on. False has two meanings: the order
// stops here, or `recordsReplaced` is set and RunChecks starts the pass again. `data` is needed
// just for a split whose pieces must meet the option limits.
bool COrderChecker::Act(const SVerdict& verdict, checks::SOrderCase& item,
                        const SPositionData* data) {
  COrderMsg& order = item.order;
  const bool deed = verdict.notice.form != SOrderNotice::Form::None || verdict.cancelSales != 0;
  // A refusal or a split ends the pass, so there is no later round that would have to recognize
  // it; passes and questions are the verdicts worth remembering.
  const bool goesOnAfter =
      verdict.kind == SVerdict::Kind::Pass || verdict.kind == SVerdict::Kind::Ask;
  const CString done = deed && goesOnAfter ? DeedOf(verdict) : CString();
  if (!done.IsEmpty() && item.shown &&
      std::find(item.shown->begin(), item.shown->end(), done) != item.shown->end()) {
    return true;
  }
  // The cancels go out before the notice is shown, so they are already under way when a question
  // is answered, whatever the answer.
  if (verdict.cancelSales) {
    m_cache.CancelOpenOrders(order.Sym, verdict.cancelSales, order.Acct, 'E', &order, nullptr);
  }
  if (verdict.kind != SVerdict::Kind::Split) {
    const bool goOn =
        checks::ActOnVerdict(m_host, *this, verdict, order, item.program, item.window);
    if (!goOn || !deed) return goOn;
    // Noted before the records are looked up again. If they were replaced, the next round gets the
    // same list and finds the question answered; noted later, the user would be asked twice.
    if (item.shown && !done.IsEmpty()) item.shown->push_back(done);
    // What was shown let messages in: the records the rest of the pass reads are found again.
    return RecordsStillThere(item);
  }
  // The pieces are sent from here, so the result below is false even when they went: true would
  // let the caller send the order once more.
  SendSplit(*verdict.split, item, data);
  if (verdict.notice.form != SOrderNotice::Form::None) {
    checks::ActOnVerdict(m_host, *this, SVerdict::Refuse(verdict.notice), order, item.program,
                         item.window);
  }
  return false;
}

// The first piece is tested and sent before the rest is tested. A first piece that fails the
// option limits therefore stops both.
void COrderChecker::SendSplit(const SOrderSplit& split, checks::SOrderCase& item,
                              const SPositionData* data) {
  // Once a piece may have gone the pass cannot start again on reloaded records: what is left
  // stays, with a word why.
  const auto leftOver = [&](const COrderMsg& piece) {
    Refuse(item.program, item.window, kPieceLeftText, piece);
  };
  // A piece meets the option limits with its own copy of the window: a question there does not
  // decide about the window the next piece goes with.
  auto passes = [&](COrderMsg& piece, bool closing, int qty) {
    if (!split.optionLimits || data == nullptr) return true;
    // The piece takes over the records the pass has read, so that RecordsStillThere compares with
    // those after a question. `recordsReplaced` stays on this copy: the outer case must not learn
    // of it, or the pass would start again.
    checks::SOrderCase pieceCase{piece, item.acct, item.program, item.window};
    pieceCase.quoteKey = item.quoteKey;
    pieceCase.quote = item.quote;
    pieceCase.holder = item.holder;
    pieceCase.holderRead = item.holderRead;
    pieceCase.risk = item.risk;
    pieceCase.riskRead = item.riskRead;
    if (PassesOptionLimits(pieceCase, closing, qty, *data)) return true;
    if (pieceCase.recordsReplaced) leftOver(piece);
    return false;
  };
  COrderMsg first = split.first;
  if (!passes(first, split.firstClosing, split.firstQty)) return;
  if (split.sendFirst) {
    SendPiece(first, item.program, item.window);
    item.window = StillOpen(item.window);
  }
  // Here the rest is left in the case's order without being sent.
  if (!split.restGoes) {
    item.order = split.rest;
    return;
  }
  COrderMsg rest = split.rest;
  if (split.optionLimits && rest.Qty <= 0) return;
  // The first piece's send may have let messages in.
  if (!RecordsStillThere(item)) {
    if (item.recordsReplaced) leftOver(rest);
    // Cleared so that RunChecks ends the pass. Left set, it would begin a new round and could send
    // the first piece a second time.
    item.recordsReplaced = false;
    return;
  }
  if (passes(rest, split.restClosing, split.restQty)) SendPiece(rest, item.program, item.window);
}

// Works on a copy, since SendChecked fills in the order and empties its TempId. The count lets
// CheckAndSend report that something was sent although the pass itself returns an empty id.
void COrderChecker::SendPiece(COrderMsg piece, CMsgSubscriber* program, CBaseFrame* window) {
  if (!SendChecked(&piece, nullptr, program, window, true).IsEmpty()) ++m_sentInPass;
}

// Runs up to three tests, each under its own account bit, and stops at the first that does not let
// the order go on. Whether the unrealized figure is added is chosen separately for the first two:
// with -800 realized and -300 unrealized, the loss test sees -1100 if kMaxLossOnTotal is set and
// -800 if not. The third gets both figures apart.
bool COrderChecker::PassesLossLimits(checks::SOrderCase& item, const SPositionData& data) {
  const checks::SRuleContext context{m_cache, m_host};
  const CAcctItem& acct = *item.acct;
  const double withSecond = (acct.Flags & kMaxLossOnTotal) ? data.pnl2 : 0;
  if ((acct.Flags & kMaxLossCheck) &&
      !Act(checks::CheckMaxLoss(context, item.order, acct, data.pnl1 + withSecond, data.holder),
           item)) {
    return false;
  }
  const double balanceSecond = (acct.Flags & kMinBalWithUnreal) ? data.pnl2 : 0;
  if ((acct.Flags & kMinBalCheck) &&
      !Act(checks::CheckMinBalance(context, item.order, acct, data.pnl1 + balanceSecond,
                                   data.holder),
           item)) {
    return false;
  }
  return !(acct.Flags2 & kLossFromMaxProfit) ||
         Act(checks::CheckLossFromMaxProfit(context, item.order, acct, data.pnl1, data.pnl2,
                                            data.holder),
             item);
}

COrderChecker::SPositionData COrderChecker::GatherPositionData(COrderMsg* order,
                                                               const CAcctItem& acct) {
  SPositionData data;
  data.holder = m_cache.Positions().FindAccountHolder(acct.Acct);
  if (data.holder) {
    // The periodic recalculation keeps the holder's totals current; the pass reads them.
    data.pnl1 = data.holder->Real;
    data.pnl2 = data.holder->Unrealized;
    data.pnl3 = data.holder->MarginRelease;
  }
  const bool futures = order->Instrument == 'F';
  data.buying = IsBuyOrder(order->Side);
  // The last argument is true for futures, so the position here is the root's;
  // CheckFuturesOrderLimits asks for the symbol's own with false.
  data.position =
      m_cache.Positions().GetPosition(order->Sym, order->Acct, order->Instrument, futures);
  data.openCounts = (acct.Flags & (futures ? kOpenInFuturesPosition : kOpenInPosition)) != 0;
  data.openExposure =
      data.openCounts ? m_cache.GetOpenOrderExposure(order, true, true, true, futures) : 0;
  int opening = 0;
  // Open orders take part in the answer. A position of 10 with an exposure of -4 leaves 6, so a
  // sell of 8 is not closing and opens 2.
  data.closing = IsClosingOrder(order, data.position, data.position + data.openExposure, &opening);
  // Must follow IsClosingOrder, whose answer it overrides. It leaves `opening` alone, so
  // `countedQty` may still be just the opening part.
  if (order->OpenClose == 'C' && (acct.Flags2 & kCloseCodeCloses)) data.closing = true;
  data.countedQty = opening > 0 ? opening : order->Qty;
  return data;
}

bool COrderChecker::RunInstrumentChecks(checks::SOrderCase& item) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  SPositionData data = GatherPositionData(&order, acct);
  data.valueFound = item.valueFound;
  item.holder = data.holder;
  // Set before the first verdict is acted on. RecordsStillThere looks the holder up only when this
  // is set; otherwise it would compare null with the holder stored above and take the records for
  // replaced.
  item.holderRead = true;
  if (!Act(checks::CheckCloseOnly(order, acct, data.closing), item)) return false;
  const checks::SRuleContext context{m_cache, m_host};
  switch (order.Instrument) {
    case 'O': {
      if (!Act(checks::CheckDeskChild(context, order), item)) return false;
      // A copy for the open/close rule to work on. The option limits go by this one, while
      // `data.closing` keeps what the position said.
      bool closing = data.closing;
      // An order with any code other than 'O', a blank one included, goes to the closing rule.
      const SVerdict rule = order.OpenClose == 'O'
                                ? checks::CheckOpenCloseOpening(context, item, data, closing)
                                : checks::CheckOpenCloseClosing(context, item, data, closing);
      // The one verdict acted on with the position data: if the rule splits the order, SendSplit
      // needs it to hold the pieces to the option limits.
      if (!Act(rule, item, &data)) return false;
      return PassesOptionLimits(item, closing, data.countedQty, data);
    }
    case 'F':
      return PassesFuturesLimits(item, data);
    case 'E':
      return PassesEquityLimits(item, data);
    default:
      return true;
  }
}

bool COrderChecker::PassesFuturesLimits(checks::SOrderCase& item, const SPositionData& data) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  const CCacheHost* session = m_cache.GetHost();
  // Without a session the symbol serves as its own root.
  const CString root = session ? session->GetFuturesRoot(order.Sym) : order.Sym;
  if (!Act(checks::CheckFuturesOrderLimits({m_cache, m_host}, order, acct, root, data), item)) {
    return false;
  }
  if (data.closing) return true;
  if (!PassesLossLimits(item, data)) return false;
  if (!(acct.Flags & kExposureTest)) return true;
  return Act(CheckFuturesExposure(root, &order, acct, data, ExposureAllowance(acct, data, false)),
             item);
}

// Without kDayTradingBp the order is weighed against the account's equity, and that only if
// kExposureTest is set. With it, buying power is weighed instead and kExposureTest is not looked
// at.
SVerdict COrderChecker::WeighEquityExposure(COrderMsg* order, const CAcctItem& acct,
                                            const SPositionData& data,
                                            const checks::SEquityLimits& limits) {
  const CStationCfg* station = m_host.GetStation();
  const bool needsPrice = station && (station->Features2 & kValueNeedsPrice);
  if (!(acct.Flags & kDayTradingBp)) {
    if (!(acct.Flags & kExposureTest)) return SVerdict::Pass();
    if (!data.valueFound && needsPrice) {
      return checks::RefuseWithReport(kExposureNoPriceText, kExposureNoPriceCaption);
    }
    return CheckAccountExposure(order, BaseEquity(acct), acct, ExposureAllowance(acct, data, true),
                                data.openCounts, limits.risk);
  }
  if (!data.valueFound && needsPrice) {
    return checks::RefuseWithReport(kBuyingPowerNoPriceText, kBuyingPowerNoPriceCaption);
  }
  const bool day = m_host.IsDayBuyingPower();
  const bool floating = (acct.Flags3 & kFloatingBp) != 0;
  const double allowance = ExposureAllowance(acct, data, false);
  const double symbolBase = day ? limits.dayBuyingPower : limits.nightBuyingPower;
  const double multiplier = day ? limits.dayMulti : limits.nightMulti;
  // A floating account is weighed twice, and both must pass: here against the ordinary day or
  // night figure with `openCounts` held back, then against DayFloatBp or NightFloatBp.
  SVerdict verdict = CheckBuyingPower(
      order, day ? limits.acctDayBuyingPower : limits.acctNightBuyingPower, symbolBase, multiplier,
      acct, allowance, data.openCounts && !floating, !floating, true);
  if (!verdict.Passes() || !floating) return verdict;
  return CheckBuyingPower(order, day ? acct.DayFloatBp : acct.NightFloatBp, symbolBase, multiplier,
                          acct, allowance, true, true, false);
}

bool COrderChecker::PassesEquityLimits(checks::SOrderCase& item, const SPositionData& data) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  const checks::SRuleContext context{m_cache, m_host};
  const checks::SEquityLimits limits =
      checks::WeighEquityLimits(context, order, acct, data.position);
  item.risk = limits.risk;
  // Like `holderRead`, this must go with the stored record before a verdict is acted on, or
  // RecordsStillThere would see a difference where there is none.
  item.riskRead = true;
  if (!Act(checks::CheckEquityOrderLimits(context, order, acct, limits, data.valueFound), item)) {
    return false;
  }
  // A closing order skips the price, volume, loss and exposure tests, but still meets the desk and
  // sale rules below.
  if (!data.closing) {
    const CQuoteInfo* quote = FindQuote(order);
    if (!Act(checks::CheckSymbolPrice(acct, quote), item)) return false;
    if (!Act(checks::CheckAvgVolume(acct, quote), item)) return false;
    if (!PassesLossLimits(item, data)) return false;
    if (!Act(WeighEquityExposure(&order, acct, data, limits), item)) return false;
  }
  if (!Act(checks::CheckDeskChild(context, order), item)) return false;
  return PassesSaleRules(item, data.position);
}

bool COrderChecker::PassesSaleRules(checks::SOrderCase& item, int position) {
  const checks::SRuleContext context{m_cache, m_host};
  const bool group = (item.acct->Flags3 & kGroupPositionRules) != 0;
  const char side = item.order.Side;
  if (IsShortOrder(side)) {
    return Act(group ? checks::CheckShortSaleRuleGroup(context, item)
                     : checks::CheckShortSaleRule(context, item, position),
               item);
  }
  if (!IsSellOrder(side)) return true;
  // Under the group rules one check decides a long sale. Without them two run in turn, and the
  // position is weighed only once CheckOpenSell lets the order go on.
  if (group) return Act(checks::CheckLongSaleRuleGroup(context, item), item);
  if (!Act(checks::CheckOpenSell(context, item), item)) return false;
  return Act(checks::CheckLongSaleRule(context, item, position), item);
}

// Used for a whole order and for each piece of a split, which brings its own `closing` and `qty`.
// The position in `data` is the one gathered before any piece went.
bool COrderChecker::PassesOptionLimits(checks::SOrderCase& item, bool closing, int qty,
                                       const SPositionData& data) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  // A leg of the spread whose legs are passing may be covered by the spread's purchases.
  const CQuoteInfo* quote = m_checkedSpread ? FindQuote(order) : nullptr;
  // The size decides how many contracts the spread's shares cover: 100 shares bought cover one
  // call at size 100 and none at size 1000. Without a quote, or with a size of 0, 100 is taken.
  const int sharesPerContract = quote && quote->ContractSize() > 0 ? quote->ContractSize() : 100;
  // Being covered lifts just the need for the right to write options; the quantity and position
  // limits hold as before.
  const bool covered =
      m_checkedSpread && checks::SpreadCoversSale(*m_checkedSpread, order, sharesPerContract);
  const SVerdict verdict = checks::CheckOptionOrderLimits(
      order, acct, closing, qty, data.position + data.openExposure, covered);
  if (!Act(verdict, item)) return false;
  if (closing) return true;
  if (!PassesLossLimits(item, data)) return false;
  if (!(acct.Flags & kExposureTest)) return true;
  const CStationCfg* station = m_host.GetStation();
  if (!data.valueFound && station && (station->Features2 & kValueNeedsPrice)) {
    return Act(checks::RefuseWithReport(kOptionNoPriceText, kOptionNoPriceCaption), item);
  }
  return Act(CheckAccountExposure(&order, BaseEquity(acct), acct,
                                  ExposureAllowance(acct, data, true), data.openCounts, nullptr),
             item);
}
