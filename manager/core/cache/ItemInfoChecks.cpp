// The position holder's checks after a full recalculation (ratios, buying-power usage, the
// account's risk limits) and the estimate of a position's commissions and fees.

#include <cmath>
#include <map>
#include <set>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/RiskAlerts.h"
#include "msglib/admin/AcctItem.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

using namespace AcctFlags;

namespace {

constexpr int kMaxLossText = 3319;
constexpr int kMaxLossTitle = 3309;
constexpr int kMinBalText = 3323;
constexpr int kMinBalTitle = 3311;
constexpr int kLossFromMaxProfitText = 3327;
constexpr int kLossFromMaxProfitTitle = 3313;

// An amount as the alerts show it: two decimals, with the currency sign unless it is a percent.
CString FormatAlertAmount(double value, bool percent) {
  // The minus sign goes in front of the currency sign: -1234.5 becomes -$1234.50, while a percent
  // of -6 becomes -6.00%.
  if (percent) return CString(FormatC("%.2f%%", value));
  return CString(value < 0 ? FormatC("-$%.2f", -value) : FormatC("$%.2f", value));
}

// The alert's action would still change the account's status.
bool ActionPending(const CAcctItem& a, char action) {
  // Action 'N' is never pending. An account whose status already counts as done, or already equals
  // the one the action leads to, raises no alert either, so a limit that stays broken is not
  // reported again once its action has taken effect.
  if (action == 'N') return false;
  if (CRiskAlerts::IsRiskActionDone(a.AcctStatus)) return false;
  return CRiskAlerts::RiskActionToAcctStatus(action) != a.AcctStatus;
}

// Five quantities of a destination's trades, as its fee schedule charges them.
struct DestQuantities {
  // The first two are split by the trade's BillNoBill and the other three by its Liquidity, so one
  // trade can count in both groups.
  double billed = 0;
  double notBilled = 0;
  double added = 0;
  double removed = 0;
  double liquidityX = 0;
};

}  // namespace

// The store is tested first because the later tests reach through it. Usage levels and
// MinBalBreached are set without asking this method; the alerts and the day's peaks depend on it.
bool CItemInfo::MayRaiseAlerts() const {
  return m_store && m_store->IsQuotesWanted() && QuotesComplete && m_store->Cache().PositionsLoaded;
}

void CItemInfo::CalcRatios() {
  // With an account value of about zero the divisions would blow up, so the ratios stay as they
  // were on entry. Otherwise they are fractions, not percents: GrossValue 150000 on AcctValue
  // 50000 gives Leverage 3.
  if (std::fabs(AcctValue) <= 1e-10) return;
  Leverage = GrossValue / AcctValue;
  DeltaDollarsPct = DeltaDollars / AcctValue;
  for (CPositionItemEx* p : Positions) {
    p->CostPct = std::fabs(p->CostBasis) / AcctValue;
    p->DeltaDollarsPct = std::fabs(p->DeltaDollars) / AcctValue;
  }
}

void CItemInfo::CheckBpUsage() {
  BpWarning = BpAlert = false;
  if (!AcctRecord || !m_store) return;
  const CAcctItem& a = *AcctRecord;
  const bool day = m_store->PositionHost().IsDayBuyingPower();
  double reference = 0;
  // The first match wins: an 'E' account with both flags is measured against the day or night
  // figure, not EquityBp. An account that matches neither case keeps reference 0.
  if ((a.Instrument == 'E' && Has(a.Flags, kDayTradingBp)) ||
      (a.Instrument == 'F' && Has(a.Flags, kMarginMode))) {
    reference = day ? DayBp : NightBp;
  } else if (a.Instrument == 'E' && Has(a.Flags, kMarginMode)) {
    reference = EquityBp;
  }
  // A reference of 0 or the -1 of a figure not computed counts as no usage. The percent is cut,
  // not rounded: Exposure 45500 on 60000 is 75.8 and compares as 75.
  const int used = reference > 0 ? static_cast<int>(Exposure / reference * 100) : 0;
  const SRiskLevels& levels = m_store->RiskLevels();
  // The critical level is tested first, so at most one of the two flags is set.
  if (used >= levels.ExpCriticalLevel) {
    BpAlert = true;
  } else if (used >= levels.ExpWarningLevel) {
    BpWarning = true;
  }
}

void CItemInfo::CheckMaxLoss() {
  LossAlert = LossWarning = false;
  if (!AcctRecord || !m_store || !Has(AcctRecord->Flags, kMaxLossCheck)) return;
  const CAcctItem& a = *AcctRecord;
  const double base = BaseEquity();
  const double limit = GetAcctBuyingPower(a);
  // Requiring a positive base keeps the two divisions by it below away from zero.
  const bool percent = IsMaxLossInPercent(a.Flags3) && base > 0;
  double v = Has(a.Flags, kMaxLossOnTotal) ? TotalPnl : Real;
  if (percent) v = v / base * 100;
  // Both sides are percents or both amounts: with a limit of 5 percent, base 100000 and a loss of
  // 6000, v is -6, below -5, and the alert is raised. A loss exactly at the limit raises none.
  if (MayRaiseAlerts() && v < -limit && MaxLossArmed && ActionPending(a, a.MaxLossAction)) {
    m_store->RaiseRiskLimit(*this, a,
                            FormatResText(kMaxLossText, a.Acct, FormatAlertAmount(v, percent)),
                            LoadResText(kMaxLossTitle), CRiskAlertArms::kMaxLoss);
  }
  // The usage levels go by TotalPnl even when the alert above goes by Real. In the same example 6
  // of 5 percent gives used 120; a profit or a limit of 0 gives 0.
  const double total = percent ? TotalPnl / base * 100 : TotalPnl;
  const int used = total < 0 && limit > 0 ? static_cast<int>(-total / limit * 100) : 0;
  const SRiskLevels& levels = m_store->RiskLevels();
  if (used >= levels.PnlCriticalLevel) {
    LossAlert = true;
  } else if (used >= levels.PnlWarningLevel) {
    LossWarning = true;
  }
}

void CItemInfo::CheckMinBalance() {
  MinBalBreached = false;
  if (!AcctRecord || !m_store || !Has(AcctRecord->Flags, kMinBalCheck)) return;
  const CAcctItem& a = *AcctRecord;
  // Without the flag, open results are taken out first: AcctValue 26000 with Unrealized 2000
  // counts as 24000 and falls below a MinBal of 25000.
  const double balance = Has(a.Flags, kMinBalWithUnreal) ? AcctValue : AcctValue - Unrealized;
  if (MayRaiseAlerts() && a.MinBal > balance && MinBalArmed && ActionPending(a, a.MinBalAction)) {
    m_store->RaiseRiskLimit(*this, a,
                            FormatResText(kMinBalText, a.Acct, FormatAlertAmount(balance, false)),
                            LoadResText(kMinBalTitle), CRiskAlertArms::kMinBalance);
  }
  MinBalBreached = a.MinBal > AcctValue;
}

void CItemInfo::CheckMaxProfitLoss() {
  // Leaving here also protects the peaks: they only rise, so one taken from incomplete quotes
  // would stay too high and distort later drawdowns.
  if (!AcctRecord || !m_store || !MayRaiseAlerts()) return;
  const CAcctItem& a = *AcctRecord;
  CAccountStore& accounts = m_store->Cache().AcctStore();
  CLocalAcctInfo& local = LocalAcctInfo();
  if (local.MaxReal < Real) {
    local.MaxReal = Real;
    accounts.MarkLocalChanged();
  }
  if (local.MaxTotal < TotalPnl) {
    local.MaxTotal = TotalPnl;
    accounts.MarkLocalChanged();
  }
  const bool onTotal = Has(a.Flags2, kMaxProfitOnTotal);
  MaxProfit = onTotal ? local.MaxTotal : local.MaxReal;
  // The test for a positive peak must come before the division by MaxProfit below. A peak at or
  // under LmpThreshold is not watched.
  if (!Has(a.Flags2, kLossFromMaxProfit) || MaxProfit <= 0 || MaxProfit <= a.LmpThreshold) return;
  const double current = onTotal ? TotalPnl : Real;
  // The share of the peak given back: a peak of 2000 and a current 1400 give 30. The peak was
  // raised to the current figure above, so this is not negative.
  const double pct = (MaxProfit - current) / MaxProfit * 100;
  if (pct > a.LmpPercent && LmpArmed && ActionPending(a, a.LmpAction)) {
    m_store->RaiseRiskLimit(*this, a, FormatResText(kLossFromMaxProfitText, a.Acct, pct),
                            LoadResText(kLossFromMaxProfitTitle),
                            CRiskAlertArms::kLossFromMaxProfit);
  }
}

void CItemInfo::EstimateFees(CPositionItemEx* p) {
  // Leaving here keeps the record's earlier Fees and net results; past this point Fees is rebuilt
  // from 0, so repeated calls do not add up.
  if (!p || !m_store || m_store->PositionHost().IsStationTypeS()) return;
  const SPositionSettings s = m_store->GetSettings();
  p->Fees = 0;
  const char instrument = p->Instrument;
  const CTradeIndex::CTradeList* trades =
      m_store->Cache().FindPositionTrades(instrument, p->Acct, p->Sym);
  if (trades && (instrument == 'O' || instrument == 'F')) {
    // Costs are negative in Fees: 10 contracts at 0.50 make -5.
    const double perContract = instrument == 'O' ? s.OptionsComm : s.FutureComm;
    for (const CTradeUpdateItem* t : *trades) p->Fees -= t->Qty * perContract;
  } else if (trades && instrument == 'E') {
    // A set, because one order can fill in several trades and the per-order commission must count
    // it once.
    std::set<int> orders;
    std::map<CString, DestQuantities> perDest;
    for (const CTradeUpdateItem* t : *trades) {
      orders.insert(t->OrderRecordId);
      DestQuantities& q = perDest[t->Dest];
      if (t->BillNoBill == 'B') q.billed += t->Qty;
      if (t->BillNoBill == 'N') q.notBilled += t->Qty;
      if (t->Liquidity == 'A') q.added += t->Qty;
      if (t->Liquidity == 'R') q.removed += t->Qty;
      if (t->Liquidity == 'X') q.liquidityX += t->Qty;
      // Sides other than buys pay it. The division by 10000 yields cents: at SecRate 20, 100
      // shares at 50.10 give 10.02 cents, which is charged as 11 cents.
      if (s.SecFee && !IsBuyOrder(t->Side)) {
        // SecRate is in dollars per million: the fee rounded up to the cent.
        p->Fees -= std::trunc(s.SecRate * t->Qty * t->ExecPrice / 10000 + 0.999999) / 100;
      }
      if (s.EquityCommMode == 0) p->Fees -= t->Qty * s.EquityComm;
    }
    if (s.EquityCommMode == 1) p->Fees -= static_cast<double>(orders.size()) * s.EquityComm;
    const CAppSettings* settings =
        m_store->Cache().GetHost() ? m_store->Cache().GetHost()->GetSettings() : nullptr;
    for (const auto& [dest, q] : perDest) {
      const CPsFee* fee = settings ? settings->FindFee(dest) : nullptr;
      if (!fee) continue;
      // Added liquidity is the one term with a plus sign: 1000 shares billed at 0.002 and also
      // adding at 0.001 change Fees by -2 + 1 = -1. Destinations without a schedule were skipped
      // above.
      p->Fees += -q.billed * fee->BillRate - q.notBilled * fee->NoBillRate +
                 q.added * fee->AddLiquidityRate - q.removed * fee->RemoveLiquidityRate -
                 q.liquidityX * fee->LiquidityXRate;
    }
  }
  // Fees is already negative for costs, hence the plus. With no trades the net results equal the
  // totals, which must be up to date before this call.
  p->NetPnlSym = p->TotalPnlSym + p->Fees;
  p->NetPnl = p->TotalPnl + p->Fees;
}
