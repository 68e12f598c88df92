// The order checker's figures and single tests: the order's value, the cent grid, the limit
// price's distance from the market, the price tick, the symbol's price and volume, the loss
// limits and a desk child against its parent.

#include <cmath>
#include <cstdio>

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
#include "manager/core/services/RiskAlertArms.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

using namespace AcctFlags;

namespace {

constexpr double kEpsilon = 1e-10;

constexpr UINT kNoQuotePriceText = 2634;
constexpr UINT kAboveAskText = 3301;
constexpr UINT kPriceAwayCaption = 3302;
constexpr UINT kBelowBidText = 3303;
constexpr UINT kUnknownAccountText = 7700;
constexpr UINT kAcctNoLastText = 7357;
constexpr UINT kAcctAboveLastText = 7358;
constexpr UINT kAcctBelowLastText = 7359;
constexpr UINT kAcctAwayCaption = 7392;
constexpr UINT kNoTickText = 7703;
constexpr UINT kNoTickCaption = 7704;
constexpr UINT kNoQuoteCaption = 7705;
constexpr UINT kOffTickText = 7706;
constexpr UINT kOffTickCaption = 7709;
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

bool IsStop(int priceType) {
  return priceType == static_cast<int>(PriceTypes::LmtStp) ||
         priceType == static_cast<int>(PriceTypes::LmtStpLmt);
}

// The allowance of a distance setting: an amount, or with unit 1 a percent of the price.
double Allowance(double setting, int unit, double price) {
  return unit == 1 ? price * setting / 100 : setting;
}

// Refuses exactly when the account's action for the limit is to close or to disable.
bool ActionRefuses(char action) { return action == 'C' || action == 'D'; }

bool IsMaxLossInPercent(const CAcctItem& acct) {
  return (acct.Flags3 & kLiteLayout) ? (acct.Flags3 & kLiteLossInPercent) != 0
                                     : (acct.Flags3 & kLossInPercent) != 0;
}

double BaseEquity(const CAcctItem& acct) {
  return (acct.Flags3 & kEquityIsMaintExcess) ? acct.MaintExcess : acct.NetLiq;
}

}  // namespace

CQuoteInfo* COrderChecker::FindQuote(const COrderMsg& order) const {
  return m_cache.FindQuoteInfo(m_cache.AddInstrumentSuffix(order.Sym, order.Instrument));
}

double COrderChecker::CurrencyRate(const COrderMsg& order, const CAcctItem* acct,
                                   const CQuoteInfo* /*quote*/) const {
  if (acct == nullptr || order.Currency.IsEmpty() || order.Currency == acct->BaseCurrency) {
    return 1.0;
  }
  return m_host.GetCurrencyRate(order.Currency, acct->BaseCurrency);
}

bool COrderChecker::ComputeOrderValue(COrderMsg* order, int qty, const CAcctItem* acct) {
  if (qty <= 0) qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
  const CQuoteInfo* quote = FindQuote(*order);
  double price = order->LmtPrice > 0 ? order->LmtPrice : order->StpPrice > 0 ? order->StpPrice : 0;
  if (price <= 0 && quote) {
    const double side = IsBuyOrder(order->Side) ? quote->AskPrice : quote->BidPrice;
    const bool noAsk = IsBuyOrder(order->Side) && side >= CQuoteInfo::kNoAsk;
    for (double candidate : {noAsk ? 0.0 : side, quote->LastPrice, quote->ClosePrice}) {
      if (candidate > 0) {
        price = candidate;
        break;
      }
    }
  }
  if (price <= 0) return false;
  double value = qty * price;
  if (quote && (order->Instrument == 'F' || order->Instrument == 'O') && quote->Multiplier() > 0) {
    value *= quote->Multiplier();
  }
  order->ApproxPrice = value * CurrencyRate(*order, acct, quote);
  return true;
}

void COrderChecker::SnapSubPenny(double& first, double& second) {
  for (double* p : {&first, &second}) {
    const double m = *p + kEpsilon >= 1 ? 100 : 10000;
    *p = std::trunc(*p * m + 0.5) / m;
  }
}

bool COrderChecker::IsShortSaleRestricted(int stateCode) {
  return stateCode == 2 || stateCode == 3 || stateCode == 5;
}

bool COrderChecker::CheckPriceAway(COrderMsg* order, const CAcctItem* acct, CQuoteInfo* quote,
                                   CMsgSubscriber* program, CBaseFrame* window) {
  if (order->LmtPrice <= 0 || IsStop(order->PriceType) || order->Dest == "SWIPE") return true;
  if (quote == nullptr) quote = FindQuote(*order);
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  // A bound reads as the windows show prices.
  const auto priceText = [session](double price) {
    if (session) return session->FormatPrice(price);
    CString text;
    text.Format("%g", price);
    return text;
  };
  const bool option = order->Instrument == 'O';
  const bool buying = IsBuyOrder(order->Side);
  const double limit = order->LmtPrice;

  // Asks about a price against a quote price; false when the user said No. `asked` tells
  // whether a question about the bound (not about a missing price) was answered Yes.
  auto askAgainst = [&](double marketPrice, double setting, int unit, bool& boundAsked) {
    if (marketPrice <= 0 || (buying && marketPrice >= CQuoteInfo::kNoAsk)) {
      return m_host.AskPriceWarning(window, LoadResText(kNoQuotePriceText),
                                    LoadResText(kPriceAwayCaption));
    }
    const double allowance = Allowance(setting, unit, marketPrice);
    const double bound = buying ? marketPrice + allowance : marketPrice - allowance;
    const bool away = buying ? limit - bound > kEpsilon : bound - limit > kEpsilon;
    if (!away) return true;
    boundAsked = true;
    return m_host.AskPriceWarning(
        window, FormatResText(buying ? kAboveAskText : kBelowBidText, priceText(bound).GetString()),
        LoadResText(kPriceAwayCaption));
  };

  if (window && settings) {
    const MiscKeys& misc = settings->Misc;
    bool boundAsked = false;
    bool quoteAsked = false;
    if (option ? misc.PriceWarnConfirmOpt : misc.PriceWarnConfirm) {
      quoteAsked = true;
      const double marketPrice = quote ? (buying ? quote->AskPrice : quote->BidPrice) : 0;
      const double setting = buying ? (option ? misc.AboveAskOpt : misc.AboveAsk)
                                    : (option ? misc.BelowBidOpt : misc.BelowBid);
      const int unit = buying ? (option ? misc.AskUnitOpt : misc.AskUnit)
                              : (option ? misc.BidUnitOpt : misc.BidUnit);
      if (!askAgainst(marketPrice, setting, unit, boundAsked)) return false;
      window = StillOpen(window);
    }
    // A Yes to the bound has answered for the last price too.
    if (window && !boundAsked && (option ? misc.LastPriceConfirmOpt : misc.LastPriceConfirm)) {
      (void)quoteAsked;
      const double last = quote ? quote->LastPrice : 0;
      bool lastAsked = false;
      if (!askAgainst(last, option ? misc.AwayFromLastOpt : misc.AwayFromLast,
                      option ? misc.LastUnitOpt : misc.LastUnit, lastAsked)) {
        return false;
      }
      window = StillOpen(window);
    }
  }

  // Without a window the refusals below still reach the requesting program, or the main
  // window: an order must never vanish without a word.
  const auto refuseAway = [&](const CString& text) {
    if (window) {
      m_host.ShowWarningBox(nullptr, window, text, LoadResText(kAcctAwayCaption));
    } else {
      Refuse(program, nullptr, text, *order, LoadResText(kAcctAwayCaption));
    }
    return false;
  };
  if (acct == nullptr) {
    Refuse(program, window, kUnknownAccountText, *order);
    return false;
  }
  const double away = option ? acct->OptionsAwayValue : acct->AwayValue;
  if (away <= 0) return true;
  const int unit = option ? acct->OptionsAwayUnit : acct->AwayUnit;
  const double last = quote ? quote->LastPrice : 0;
  if (last <= 0) return refuseAway(LoadResText(kAcctNoLastText));
  const double allowance = Allowance(away, unit, last);
  const double bound = buying ? last + allowance : last - allowance;
  const bool outside = buying ? limit - bound > kEpsilon : bound - limit > kEpsilon;
  if (!outside) return true;
  return refuseAway(FormatResText(buying ? kAcctAboveLastText : kAcctBelowLastText,
                                  priceText(bound).GetString()));
}

int COrderChecker::CheckPriceTick(double price, double tick, const COrderMsg& order,
                                  bool quoteGiven, CBaseFrame* window) {
  if (price <= 0) return 0;
  if (tick <= 0) {
    if (window) {
      Refuse(nullptr, window, LoadResText(kNoTickText), order,
             LoadResText(quoteGiven ? kNoTickCaption : kNoQuoteCaption));
    }
    return quoteGiven ? -2 : -3;
  }
  const double steps = price / tick;
  const long long whole = static_cast<long long>(steps + kEpsilon);
  if (std::fabs(steps - static_cast<double>(whole)) < kEpsilon && whole > 0) return 0;
  if (window) {
    const CCacheHost* session = m_cache.GetHost();
    CString tickText;
    if (session) {
      tickText = session->FormatNumberGrouped(tick, 0, 6, false);
    } else {
      tickText.Format("%g", tick);
    }
    Refuse(nullptr, window, FormatResText(kOffTickText, tickText.GetString()), order,
           LoadResText(kOffTickCaption));
  }
  return -1;
}

bool COrderChecker::CheckSymbolPrice(COrderMsg* order, const CAcctItem& acct,
                                     CMsgSubscriber* program, CBaseFrame* window,
                                     const CQuoteInfo* quote) {
  if (acct.MinSymPrice <= 0 && acct.MaxSymPrice <= 0) return true;
  if (quote == nullptr) {
    Refuse(program, window, kSymbolNoQuoteText, *order, kSymbolPriceCaption);
    return false;
  }
  const double close = quote->ClosePrice;
  const bool below = acct.MinSymPrice > 0 && acct.MinSymPrice - kEpsilon > close;
  const bool above = acct.MaxSymPrice > 0 && close > acct.MaxSymPrice + kEpsilon;
  if (!below && !above) return true;
  Refuse(program, window, kSymbolPriceText, *order, kSymbolPriceCaption);
  return false;
}

bool COrderChecker::CheckAvgVolume(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                                   CBaseFrame* window, const CQuoteInfo* quote) {
  if (acct.MinAvgDailyVol < 1) return true;
  if (quote == nullptr) {
    Refuse(program, window, kAvgVolumeNoQuoteText, *order, kAvgVolumeCaption);
    return false;
  }
  // The average comes with the symbol's fundamentals, which carry no date of their own: it
  // counts as older than today, so it always stands against the account's minimum.
  if (quote->AvgVolume() < acct.MinAvgDailyVol) {
    Refuse(program, window, kAvgVolumeText, *order, kAvgVolumeCaption);
    return false;
  }
  return true;
}

using namespace AcctFlags;

namespace {

// The loss limits are weighed only with the alerts armed and the positions' figures complete.
bool LossLimitsApply(const CBaseCache& cache, const COrderServiceHost& host,
                     const CItemInfo* holder, char action) {
  return action != 'N' && host.AreRiskChecksOn() && holder && holder->QuotesComplete &&
         cache.PositionsLoaded;
}

}  // namespace

bool COrderChecker::CheckMaxLoss(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                                 CBaseFrame* window, double pnl, const CItemInfo* holder) {
  if (!LossLimitsApply(m_cache, m_host, holder, acct.MaxLossAction)) return true;
  const double base = BaseEquity(acct);
  const bool percent = IsMaxLossInPercent(acct);
  double limit;
  if (acct.Flags3 & kLiteLayout) {
    limit = (acct.Flags3 & kLiteLossInPercent) ? std::min(acct.MaxLossPct, acct.MaxLossPctLite)
                                               : std::min(acct.MaxLoss, acct.MaxLossLite);
  } else {
    limit = (acct.Flags3 & kLossInPercent) ? acct.MaxLossPct : acct.MaxLoss;
  }
  const double value = percent && base > 0 ? pnl / base * 100 : pnl;
  if (!(value < -limit)) return true;
  CString amount;
  amount.Format(percent ? "%.2f%%" : "%.2f", value);
  const bool refuse = ActionRefuses(acct.MaxLossAction);
  m_host.RaiseOrderRiskLimit(program, window, *order, acct,
                             FormatResText(kMaxLossText, acct.Acct.GetString(), amount.GetString()),
                             FormatOrderSummary(*order), LoadResText(kMaxLossCaption),
                             CRiskAlertArms::kMaxLoss, refuse);
  return !refuse;
}

bool COrderChecker::CheckMinBalance(COrderMsg* order, const CAcctItem& acct,
                                    CMsgSubscriber* program, CBaseFrame* window, double pnl,
                                    const CItemInfo* holder) {
  if (!LossLimitsApply(m_cache, m_host, holder, acct.MinBalAction)) return true;
  double balance;
  if (order->Instrument == 'E' || order->Instrument == 'O') {
    balance = BaseEquity(acct) + pnl;
  } else if (order->Instrument == 'F') {
    balance = acct.ExposureLmt + pnl;
  } else {
    return true;
  }
  if (!(balance < acct.MinBal)) return true;
  CString amount;
  amount.Format("%.2f", balance);
  const bool refuse = ActionRefuses(acct.MinBalAction);
  m_host.RaiseOrderRiskLimit(
      program, window, *order, acct,
      FormatResText(kMinBalanceText, acct.Acct.GetString(), amount.GetString()),
      FormatOrderSummary(*order), LoadResText(kMinBalanceCaption), CRiskAlertArms::kMinBalance,
      refuse);
  return !refuse;
}

bool COrderChecker::CheckLossFromMaxProfit(COrderMsg* order, const CAcctItem& acct,
                                           CMsgSubscriber* program, CBaseFrame* window,
                                           const SPositionData& data) {
  if (!LossLimitsApply(m_cache, m_host, data.holder, acct.LmpAction)) return true;
  const bool onTotal = (acct.Flags2 & kMaxProfitOnTotal) != 0;
  const auto& locals = m_cache.AcctStore().GetLocalAccts();
  const auto found = locals.find(acct.Acct);
  const CLocalAcctInfo* local = found == locals.end() ? nullptr : found->second.get();
  const double best = local ? (onTotal ? local->MaxTotal : local->MaxReal) : 0;
  if (best <= 0 || best <= acct.LmpThreshold) return true;
  const double pnl = data.pnl1 + (onTotal ? 0 : data.pnl2);
  const double drop = (best - pnl) / best * 100;
  if (!(drop > acct.LmpPercent)) return true;
  CString amount;
  amount.Format("%.2f%%", drop);
  const bool refuse = ActionRefuses(acct.LmpAction);
  m_host.RaiseOrderRiskLimit(
      program, window, *order, acct,
      FormatResText(kLossFromMaxProfitText, acct.Acct.GetString(), amount.GetString()),
      FormatOrderSummary(*order), LoadResText(kLossFromMaxProfitCaption),
      CRiskAlertArms::kLossFromMaxProfit, refuse);
  return !refuse;
}

bool COrderChecker::CheckChildQty(const COrderMsg& order) const {
  const COrderStore* store = m_cache.GetOrderStore(order.Instrument);
  const COrderUpdateItem* parent = store ? store->FindNumbered(order.ParentRecordId) : nullptr;
  if (parent == nullptr) return true;
  const bool replace = order.IsReason(MsgReasons::Replace);
  const int qty = replace ? order.LvsQty : order.Qty;
  const int others = m_cache.SumOpenChildLeaves(order.ParentRecordId, replace ? order.RecordId : 0,
                                                order.Instrument);
  const int executed = m_cache.SumChildExecQty(order.ParentRecordId, order.Instrument);
  return qty + others + executed <= parent->Qty;
}

bool COrderChecker::CheckChildPrice(const COrderMsg& order) const {
  const COrderStore* store = m_cache.GetOrderStore(order.Instrument);
  const COrderUpdateItem* parent = store ? store->FindNumbered(order.ParentRecordId) : nullptr;
  if (parent == nullptr) return true;
  if (order.LmtPrice <= 0 || IsStop(order.PriceType) || IsStop(parent->PriceType) ||
      parent->LmtPrice <= 0) {
    return true;
  }
  if (IsBuyOrder(order.Side)) return order.LmtPrice <= parent->LmtPrice + kEpsilon;
  return order.LmtPrice >= parent->LmtPrice - kEpsilon;
}
