// The order checker's sequences after the common checks: the position data they share, and
// the limits of futures, equities and options, each refusing with its own text.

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

using checks::GrowsPast;
using checks::SignedOrderQty;

double BaseEquity(const CAcctItem& acct) {
  return (acct.Flags3 & kEquityIsMaintExcess) ? acct.MaintExcess : acct.NetLiq;
}

// The allowance of the exposure limits: the profits the account's bits add.
double Allowance(const CAcctItem& acct, const COrderChecker::SPositionData& data, bool third) {
  double allowance = 0;
  if (acct.Flags & kRealCountsForBp) allowance += data.pnl1;
  if (acct.Flags & kUnrealCountsForBp) allowance += data.pnl2;
  if (third && (acct.Flags3 & kAddMarginRelease)) allowance += data.pnl3;
  return allowance;
}

}  // namespace

bool COrderChecker::CheckLossLimits(COrderMsg* order, const CAcctItem& acct,
                                    CMsgSubscriber* program, CBaseFrame* window,
                                    const SPositionData& data) {
  const double withSecond = (acct.Flags & kMaxLossOnTotal) ? data.pnl2 : 0;
  if ((acct.Flags & kMaxLossCheck) &&
      !CheckMaxLoss(order, acct, program, window, data.pnl1 + withSecond, data.holder)) {
    return false;
  }
  const double balanceSecond = (acct.Flags & kMinBalWithUnreal) ? data.pnl2 : 0;
  if ((acct.Flags & kMinBalCheck) &&
      !CheckMinBalance(order, acct, program, window, data.pnl1 + balanceSecond, data.holder)) {
    return false;
  }
  return !(acct.Flags2 & kLossFromMaxProfit) ||
         CheckLossFromMaxProfit(order, acct, program, window, data);
}

bool COrderChecker::CheckDeskChild(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window) {
  if (!(order->OrderFlags & kDeskChild)) return true;
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  if (settings && settings->Desk.EnforceQty && !CheckChildQty(*order)) {
    Refuse(program, window, kChildQtyText, *order, kChildQtyCaption);
    return false;
  }
  if (settings && settings->Desk.EnforcePrice && !CheckChildPrice(*order)) {
    Refuse(program, window, kChildPriceText, *order, kChildPriceCaption);
    return false;
  }
  return true;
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
  data.position =
      m_cache.Positions().GetPosition(order->Sym, order->Acct, order->Instrument, futures);
  data.openCounts = (acct.Flags & (futures ? kOpenInFuturesPosition : kOpenInPosition)) != 0;
  data.openExposure =
      data.openCounts ? m_cache.GetOpenOrderExposure(order, true, true, true, futures) : 0;
  int opening = 0;
  data.closing = IsClosingOrder(order, data.position, data.position + data.openExposure, &opening);
  if (order->OpenClose == 'C' && (acct.Flags2 & kCloseCodeCloses)) data.closing = true;
  data.countedQty = opening > 0 ? opening : order->Qty;
  return data;
}

bool COrderChecker::RunInstrumentChecks(COrderMsg* order, const CAcctItem& acct,
                                        CMsgSubscriber* program, CBaseFrame*& window,
                                        CQuoteInfo* /*quote*/, bool transmit, bool valueFound) {
  SPositionData data = GatherPositionData(order, acct);
  data.valueFound = valueFound;
  const char instrument = order->Instrument;
  if ((instrument == 'E' || instrument == 'F') && acct.AcctStatus == kCloseOnly && !data.closing) {
    Refuse(program, window, kCloseOnlyText, *order, kCloseOnlyCaption);
    return false;
  }
  switch (instrument) {
    case 'O': {
      if (!CheckDeskChild(order, program, window)) return false;
      const int rule = order->OpenClose == 'O'
                           ? CheckOpenCloseOpening(order, acct, program, window, data, transmit)
                           : CheckOpenCloseClosing(order, acct, program, window, data, transmit);
      if (rule < 0) return false;
      return CheckOptionLimits(order, acct, program, window, data.closing, data.countedQty, data);
    }
    case 'F':
      return CheckFuturesLimits(order, acct, program, window, data);
    case 'E':
      return CheckEquityLimits(order, acct, program, window, transmit, data);
    default:
      return true;
  }
}

bool COrderChecker::CheckFuturesLimits(COrderMsg* order, const CAcctItem& acct,
                                       CMsgSubscriber* program, CBaseFrame* window,
                                       const SPositionData& data) {
  const CCacheHost* session = m_cache.GetHost();
  const CString root = session ? session->GetFuturesRoot(order->Sym) : order->Sym;
  const CRiskItem* rootRisk = m_cache.RiskItems().FindRiskItem(*order, root, false);
  if (rootRisk == nullptr) {
    Refuse(program, window, kNoFuturesRiskText, *order, kNoFuturesRiskCaption);
    return false;
  }
  // The symbol's own limits weigh its own position, not the root's.
  const int position = m_cache.Positions().GetPosition(order->Sym, order->Acct, 'F', false);
  const int open = (acct.Flags & kOpenInFuturesPosition)
                       ? m_cache.GetOpenOrderExposure(order, true, true, true, false)
                       : 0;
  int opening = 0;
  const bool closes = IsClosingOrder(order, position, position + open, &opening);
  const int counted = opening > 0 ? opening : order->Qty;
  auto limits = [&](const CRiskItem& risk, int held, int qty) {
    if ((acct.Flags & kQuantityLimit) && risk.QtyLmt >= 0 && qty > risk.QtyLmt) {
      Refuse(program, window, kFuturesQtyText, *order, kQuantityLimitCaption);
      return false;
    }
    if ((acct.Flags & kPositionLimit) && risk.PosLmt >= 0 &&
        GrowsPast(held, SignedOrderQty(*order), risk.PosLmt)) {
      Refuse(program, window, kFuturesPositionText, *order, kPositionLimitCaption);
      return false;
    }
    return true;
  };
  if (!closes) {
    if (const CRiskItem* own = m_cache.RiskItems().FindRiskItem(*order, order->Sym, true)) {
      if (!limits(*own, position + open, counted)) return false;
    }
  }
  if (data.closing) return true;
  if (!limits(*rootRisk, data.position + data.openExposure, data.countedQty)) return false;
  if (!CheckLossLimits(order, acct, program, window, data)) return false;
  if (acct.Flags & kExposureTest) {
    return CheckFuturesExposure(root, order, acct, program, window, data,
                                Allowance(acct, data, false));
  }
  return true;
}

bool COrderChecker::CheckEquityLimits(COrderMsg* order, const CAcctItem& acct,
                                      CMsgSubscriber* program, CBaseFrame*& window, bool transmit,
                                      const SPositionData& data) {
  const checks::SRuleContext context{m_cache, m_host};
  const checks::SEquityLimits limits =
      checks::WeighEquityLimits(context, *order, acct, data.position);
  const SVerdict verdict =
      checks::CheckEquityOrderLimits(context, *order, acct, limits, data.valueFound);
  if (!checks::ActOnVerdict(m_host, *this, verdict, *order, program, window)) {
    return false;
  }
  const CStationCfg* station = m_host.GetStation();
  const bool needsPrice = station && (station->Features2 & kValueNeedsPrice);
  const CRiskItem* risk = limits.risk;
  if (!data.closing) {
    const CQuoteInfo* quote = FindQuote(*order);
    if (!CheckSymbolPrice(order, acct, program, window, quote)) return false;
    if (!CheckAvgVolume(order, acct, program, window, quote)) return false;
    if (!CheckLossLimits(order, acct, program, window, data)) return false;
    if (!(acct.Flags & kDayTradingBp) && (acct.Flags & kExposureTest)) {
      if (!data.valueFound && needsPrice) {
        Refuse(program, window, kExposureNoPriceText, *order, kExposureNoPriceCaption);
        return false;
      }
      if (!CheckAccountExposure(order, program, window, BaseEquity(acct), acct,
                                Allowance(acct, data, true), data.openCounts, risk)) {
        return false;
      }
    } else if (acct.Flags & kDayTradingBp) {
      if (!data.valueFound && needsPrice) {
        Refuse(program, window, kBuyingPowerNoPriceText, *order, kBuyingPowerNoPriceCaption);
        return false;
      }
      const bool day = m_host.IsDayBuyingPower();
      const bool floating = (acct.Flags3 & kFloatingBp) != 0;
      const double allowance = Allowance(acct, data, false);
      const double symbolBase = day ? limits.dayBuyingPower : limits.nightBuyingPower;
      const double multiplier = day ? limits.dayMulti : limits.nightMulti;
      if (!CheckBuyingPower(order, program, window,
                            day ? limits.acctDayBuyingPower : limits.acctNightBuyingPower,
                            symbolBase, multiplier, acct, allowance, data.openCounts && !floating,
                            !floating, true)) {
        return false;
      }
      if (floating &&
          !CheckBuyingPower(order, program, window, day ? acct.DayFloatBp : acct.NightFloatBp,
                            symbolBase, multiplier, acct, allowance, true, true, false)) {
        return false;
      }
    }
  }

  if (!CheckDeskChild(order, program, window)) return false;
  const bool group = (acct.Flags3 & kGroupPositionRules) != 0;
  if (IsShortOrder(order->Side)) {
    return (group ? CheckShortSaleRuleGroup(order, acct, program, window, transmit)
                  : CheckShortSaleRule(order, acct, program, window, data.position, transmit)) >= 0;
  }
  if (IsSellOrder(order->Side)) {
    if (group) return CheckLongSaleRuleGroup(order, acct, program, window, transmit) >= 0;
    if (!ConfirmOpenSell(order, program, window)) return false;
    return CheckLongSaleRule(order, acct, program, window, data.position, transmit) >= 0;
  }
  return true;
}

bool COrderChecker::CheckOptionLimits(COrderMsg* order, const CAcctItem& acct,
                                      CMsgSubscriber* program, CBaseFrame* window, bool closing,
                                      int qty, const SPositionData& data) {
  if (openCloseDecided) {
    closing = order->OpenClose == 'C';
    openCloseDecided = false;
  }
  const SVerdict verdict =
      checks::CheckOptionOrderLimits(*order, acct, closing, qty, data.position + data.openExposure);
  if (!checks::ActOnVerdict(m_host, *this, verdict, *order, program, window)) return false;
  if (closing) return true;
  if (!CheckLossLimits(order, acct, program, window, data)) return false;
  if (!(acct.Flags & kExposureTest)) return true;
  const CStationCfg* station = m_host.GetStation();
  if (!data.valueFound && station && (station->Features2 & kValueNeedsPrice)) {
    Refuse(program, window, kOptionNoPriceText, *order, kOptionNoPriceCaption);
    return false;
  }
  return CheckAccountExposure(order, program, window, BaseEquity(acct), acct,
                              Allowance(acct, data, true), data.openCounts, nullptr);
}
