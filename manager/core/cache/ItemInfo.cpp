// The position holder: its totals, the full and light recalculations that turn quotes, rates and
// contract multipliers into the position figures, and the account's buying power.

#include "manager/core/cache/ItemInfo.h"

#include <cmath>
#include <cstddef>
#include <map>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "platform/base/ChunkCopy.h"

namespace {

using namespace AcctFlags;

// What a holder's totals start from, copied in pieces (a symbol and an underlying holder for
// every position each cycle); the totals end without padding that a holder could use.
constexpr SHolderTotals kBlankTotals{};
// ExposureSym has to remain the last field. A derived class may place its own members in the tail
// padding of its base, and copying the full size of the base would then overwrite them.
static_assert(offsetof(SHolderTotals, ExposureSym) + sizeof(double) == sizeof(SHolderTotals));

double QuoteMultiplier(const CQuoteInfo& q) { return q.PositionMultiplier(); }

bool IsOptionLike(char instrument) { return instrument == 'O' || instrument == 'X'; }

// The price unrealized profit is measured at.
double MarkPrice(const CQuoteInfo& q, const CPositionItemEx& p, const SPositionSettings& s) {
  // Options are measured at the mark when UnrealOpt is 1, else at the side that would close them:
  // with a bid of 1.20 and an ask of 1.30, a long uses 1.20 and a short 1.30.
  if (IsOptionLike(p.Instrument)) {
    if (s.UnrealOpt == 1) return CDestServices::GetQuoteMarkPrice(&q, p.Position);
    return p.Position > 0 ? q.BidPrice : q.AskPrice;
  }
  if (s.UnrealPrice == 2 && q.LastPrice > 0) return q.LastPrice;
  return CDestServices::GetQuoteExitPrice(&q, p.Position, p.ClosePrice);
}

}  // namespace

CItemInfo::CItemInfo(CPositionStore* store) : m_store(store) { ResetTotals(); }

// Goes further than RestartTotals: the account link and the position list go too, and SeqNo and
// MaxProfit are not saved. Until AcctRecord is set again, the recalculations leave the totals
// blank. The listed positions are only forgotten, not freed.
void CItemInfo::ResetTotals() {
  AcctRecord = nullptr;
  BpWarning = LossWarning = BpAlert = LossAlert = MinBalBreached = QuotesComplete = false;
  CopyInChunks<SHolderTotals>(*this, kBlankTotals);
  ArmAll();
  Positions.clear();
}

bool CItemInfo::Lists(const CPositionItemEx* p) const {
  for (const CPositionItemEx* listed : Positions) {
    if (listed == p) return true;
  }
  return false;
}

// A null acct matches a position in whichever account comes first in the list.
CPositionItemEx* CItemInfo::FindListed(const CString& sym, char instrument,
                                       const CString* acct) const {
  for (CPositionItemEx* p : Positions) {
    if (p->Sym == sym && p->Instrument == instrument && (!acct || p->Acct == *acct)) return p;
  }
  return nullptr;
}

double CItemInfo::BaseEquityOf(const CAcctItem& acct) {
  return Has(acct.Flags3, kEquityIsMaintExcess) ? acct.MaintExcess : acct.NetLiq;
}

double CItemInfo::BaseEquity() const { return AcctRecord ? BaseEquityOf(*AcctRecord) : 0; }

// AcctRecord must be set, unlike for BaseEquity. With Real 300 and Unrealized -100 the result is
// 200 when both flags are on, and 300 when only the realized one is.
double CItemInfo::BuyingPowerPnl() const {
  double pnl = 0;
  if (Has(AcctRecord->Flags, kRealCountsForBp)) pnl += Real;
  if (Has(AcctRecord->Flags, kUnrealCountsForBp)) pnl += Unrealized;
  return pnl;
}

void CItemInfo::RestartTotals() {
  const int seqNo = SeqNo;
  const double maxProfit = MaxProfit;
  // The cycle restarts a holder for every position.
  CopyInChunks<SHolderTotals>(*this, kBlankTotals);
  SeqNo = seqNo;
  MaxProfit = maxProfit;
  // Starts out true and is only lowered while positions are worked through, so a holder without
  // positions counts as complete.
  QuotesComplete = true;
}

void CItemInfo::RecalcSingleLight(const CPositionItemEx& p, const CSymItem* fut, double rate) {
  RestartTotals();
  if (!AcctRecord || !m_store) return;
  AddPositionToTotals(p, *AcctRecord, fut, rate);
}

// A full pass works out the figures of each listed position from its quote and rate, then the
// account's totals and limits. A light pass only sums the figures the positions already carry. The
// bySymbol flag matters in a full pass alone, where it also feeds the symbol holders and, within a
// cycle, the underlying ones.
void CItemInfo::RecalcTotals(bool full, bool bySymbol) {
  RestartTotals();
  if (!AcctRecord || !m_store) return;

  CPositionStore& store = *m_store;
  SPositionSettings settings;
  if (full) settings = store.GetSettings();
  // One request object serves every holder of a cycle; it is empty again after each.
  CQuoteRqstMsg& request = store.ScratchRequest();
  std::map<CString, int> futuresNet;
  double unrealPerShareSum = 0;
  const bool cycle = store.InCyclePass();
  if (!cycle) store.BeginLookupPass();
  const std::size_t count = Positions.size();
  // The records lie apart in memory: fetch them kAhead ahead of the one worked out, and in the
  // cycle, half as far ahead (its record there by then), the underlying holder it will write.
  constexpr std::size_t kAhead = 4;
  const bool withUnderlying = cycle && full && bySymbol;
  for (std::size_t i = 0; i < count && i < kAhead; ++i) PrefetchObject(Positions[i]);
  for (std::size_t i = 0; i < count; ++i) {
    CPositionItemEx* p = Positions[i];
    if (i + kAhead < count) PrefetchObject(Positions[i + kAhead]);
    if (withUnderlying && i + kAhead / 2 < count) {
      store.PrefetchUnderlyingHolder(*Positions[i + kAhead / 2]);
    }
    SPositionLookup& lookup = store.Lookup(*p);
    const CQuoteInfo* q = lookup.Quote;
    bool rated = true;
    const double r = store.LookupRate(lookup, *p, *AcctRecord, &request, &rated);
    // The position is still counted with the rate that came back; the flag only records that the
    // totals rest on an incomplete one.
    if (!rated) QuotesComplete = false;
    const CQuoteInfo* u = lookup.Underlying;
    const CSymItem* fut = lookup.Futures;
    if (!full) {
      AddPositionToTotals(*p, *AcctRecord, fut, r);
      continue;
    }
    RecalcPosition(*p, settings, q, u, fut, r, unrealPerShareSum);
    if (p->Instrument == 'F' && p->PositionCost != 0) {
      // Contracts of one root offset each other across symbols: +3 in one and -2 in another leave
      // a net of +1 to be margined below.
      futuresNet[lookup.FuturesRoot] += p->Position;
    }
    if (bySymbol) {
      // This and the symbol holder's sums read figures that RecalcPosition has just set, so they
      // must follow it. The gross value is only added to here and not cleared.
      store.Cache().GrossMarketValue += std::fabs(p->MarketValue);
      store.SymbolHolder(lookup).AddPositionToTotals(*p, *AcctRecord, fut, r);
      // While the record is at hand; a missing rate leaves the holder to ask for it itself.
      if (cycle && rated) store.RecalcUnderlyingWith(*p, *this, fut, r);
    }
  }
  // Sent before the light pass returns, so that rates found missing are asked for in both kinds of
  // pass.
  store.SendQuoteRequest(request);
  if (!full) return;

  if (AcctRecord->Instrument == 'F') {
    for (const auto& [root, net] : futuresNet) {
      const auto& roots = store.Cache().GetFuturesRoots();
      auto it = roots.find(root);
      if (it == roots.end() || !it->second) continue;
      // With a margin of 1000, a net of +1 adds 1000 to LongValue. A net of -2 makes v -2000, and
      // subtracting it adds 2000 to ShortValue.
      const double v = net * it->second->Margin;
      if (net > 0) {
        LongValue += v;
      } else {
        ShortValue -= v;
      }
    }
  }
  // The profit, value and buying power fields are filled first, so that the ratios and limit
  // checks after them work with this pass's figures.
  CalcAccountTotals(unrealPerShareSum);
  CalcRatios();
  CheckBpUsage();
  CheckMaxLoss();
  CheckMinBalance();
  CheckMaxProfitLoss();
}

// Works out one position and adds it to this holder's totals. AcctRecord must be set and r must
// not be zero, because amounts are divided by it to get back to the symbol's currency. The quote,
// the underlying's quote and the futures record may each be null; the figures that need them then
// stay cleared or fall back to the closing price.
void CItemInfo::RecalcPosition(CPositionItemEx& p, const SPositionSettings& settings,
                               const CQuoteInfo* q, const CQuoteInfo* u, const CSymItem* fut,
                               double r, double& unrealPerShareSum) {
  const char instrument = p.Instrument;
  const double mult = q ? QuoteMultiplier(*q) : 0;
  p.ClearComputedFigures();

  AddCounters(p);

  // The server's amounts are in the symbol's currency and per unit of a contract.
  p.ScaleBaseValues(r, (instrument == 'F' || instrument == 'O') && q ? mult : 1);
  if (p.ClosePrice <= 0 && q && q->ClosePrice >= 0) p.ClosePrice = q->ClosePrice;

  p.RealSym = p.Real / r;
  AddRealized(p);
  MarginRelease += p.MarginRelease;

  const unsigned flags = static_cast<unsigned>(AcctRecord->Flags);
  if (p.PositionCost != 0) {
    if (p.Position > 0) {
      LongShares += p.Position;
    } else {
      ShortShares += std::abs(p.Position);
    }
    const double m = q ? MarkPrice(*q, p, settings) : 0;
    const double k = q ? mult * m * r : 0;
    if (!q || !q->Loaded || (k <= 0 && instrument != 'O')) QuotesComplete = false;
    // An option may be worth nothing, so a zero price is accepted for 'O'. With UnrealNoQuote
    // other classes are valued at zero too, and the whole cost then shows as the result.
    if (k > 0 || instrument == 'O' || settings.UnrealNoQuote) {
      // PositionCost is negative for a long. 100 bought at 10 and now at 10.50 give 1050 - 1000 =
      // 50; 100 sold short at 10 and now at 9.50 give -950 + 1000 = 50.
      p.Unrealized = p.Position * k + p.PositionCost;
      p.UnrealizedSym = p.Unrealized / r;
    }

    bool valued = false;
    if (instrument == 'E') {
      p.CostBasis = -p.PositionCost;
      // Takes out what was held at the open, at its closing price: a cost basis of 1510 with 100
      // opening shares at a close of 10 leaves a day cost of 510.
      p.DayCost = p.CostBasis - p.OpeningPosition * p.ClosePrice * r;
      // The day trading flag wins when the account carries both.
      if (flags & kDayTradingBp) {
        p.Exposure = std::fabs(p.DayPositionCost);
      } else if (flags & kMarginMode) {
        p.Exposure = p.MarginReq;
      }
      valued = true;
    } else if (IsOptionLike(instrument) && q) {
      p.CostBasis = p.Position * p.AvgCost * mult * r;
      p.DayCost = p.Net * p.AvgCost * mult * r;
      if (flags & kMarginMode) p.Exposure = p.MarginReq;
      valued = true;
    } else if (instrument == 'F' && fut) {
      // Futures leave valued false, because RecalcTotals adds their margin net per root for a
      // futures account; adding it here as well would count it twice.
      p.CostBasis = p.Position * fut->Margin * r;
      p.DayCost = p.Net * fut->Margin * r;
      if (flags & kMarginMode) p.Exposure = std::fabs(p.CostBasis);
    }
    if (valued) {
      if (p.Position > 0) {
        LongValue += p.CostBasis;
      } else {
        // The cost basis of a short is negative, so subtracting it makes ShortValue grow as a
        // positive amount.
        ShortValue -= p.CostBasis;
      }
    }
    p.ExposureSym = p.Exposure / r;

    double value = 0;
    if (IsOptionLike(instrument) && q) {
      value = p.Position * CDestServices::GetQuoteMarkPrice(q, p.Position);
    } else if (q && q->LastPrice > 0) {
      value = p.Position * q->LastPrice;
    } else if (p.ClosePrice > 0) {
      value = p.Position * p.ClosePrice;
    }
    p.MarketValue = value * r * (q ? mult : 1);

    const double last = q ? q->LastPrice : 0;
    // Both signs are turned so that a gain per share is positive for longs and shorts. FromHighLow
    // measures the distance from the day's best price: a long at 11.50 with a high of 12 gives
    // -0.50, and so does a short at 11.50 with a low of 11. A last price above zero implies there
    // is a quote, which is why those branches use q unchecked.
    if (p.Position > 0) {
      if (last > 0) {
        p.UnrealPerShare = last - p.AvgCost;
        p.FromHighLow = last - q->HighPrice;
      } else if (p.ClosePrice > 0) {
        p.UnrealPerShare = p.ClosePrice - p.AvgCost;
        p.FromHighLow = q ? p.ClosePrice - q->HighPrice : 0;
      }
    } else if (p.Position < 0) {
      if (last > 0) {
        p.UnrealPerShare = p.AvgCost - last;
        p.FromHighLow = q->LowPrice - last;
      } else if (p.ClosePrice > 0) {
        p.UnrealPerShare = p.AvgCost - p.ClosePrice;
        p.FromHighLow = q ? q->LowPrice - p.ClosePrice : 0;
      }
    }
    unrealPerShareSum += std::abs(p.Position) * p.UnrealPerShare;
  }

  // Outside the open-position block, so a position closed during the day still gets its comparison
  // with the average price and its day's result. Positive values mean bought below or sold above
  // that average.
  if (q) {
    if (p.SharesBot > 0) p.BuyVsVwap = q->AvgPrice - p.AvgBuyPrice;
    if (p.SharesSld > 0) p.SellVsVwap = p.AvgSellPrice - q->AvgPrice;
    if (instrument == 'E' || instrument == 'O') {
      p.EquivQty = p.Position * mult * r;
      p.PosDelta = q->Delta() * p.EquivQty;
      p.PosGamma = q->Gamma() * p.EquivQty;
      p.PosTheta = q->Theta() * p.EquivQty;
      p.DeltaDollars = p.PosDelta * (u ? u->LastPrice : 0);
    }
    double dayPrice = q->LastPrice;
    double refClose = q->ClosePrice;
    if (IsOptionLike(instrument)) dayPrice = CDestServices::GetQuoteMarkPrice(q, p.Position);
    if (instrument == 'O') {
      // Other settings name no reference close: no day's result.
      refClose = settings.OppDailyPnl == 0   ? q->ClosePrice
                 : settings.OppDailyPnl == 1 ? p.ClosePrice
                                             : 0;
    }
    if ((dayPrice > 0 || instrument == 'O') && refClose > 0) {
      // Value now, less the value at the reference close, less purchases, plus sales. With 100
      // shares at a close of 10, 40 of them sold for 440 and 60 left at 11, this is 660 - 1000 - 0
      // + 440 = 100.
      p.DayPnl = p.Position * mult * dayPrice * r - p.OpeningPosition * mult * refClose * r -
                 p.DollarsBot + p.DollarsSld;
    }
  }
  if (p.AvgCost > 0) {
    const double price = q && q->LastPrice > 0 ? q->LastPrice : p.ClosePrice;
    if (price > 0) p.PctGain = (price - p.AvgCost) / p.AvgCost * 100;
  }
  p.TotalPnl = p.Unrealized + p.Real;
  p.TotalPnlSym = p.UnrealizedSym + p.RealSym;
  p.NetPnl = p.Fees + p.TotalPnl;
  p.NetPnlSym = p.Fees + p.TotalPnlSym;

  // Has to come after the position's results are final, while the counters and realized amounts
  // were added further up.
  AddResults(p);
  ExposureSym += p.ExposureSym;
  Exposure += p.Exposure;
}

void CItemInfo::AddCounters(const CPositionItemEx& p) {
  SharesBot += p.SharesBot;
  SharesSld += p.SharesSld;
  Volume += p.SharesBot + p.SharesSld;
  SharesSldLong += p.SharesSldLong;
  SharesSldShort += p.SharesSldShort;
  AbsPosition += std::abs(p.Position);
  Position += p.Position;
  TicketsBot += p.TicketsBot;
  TicketsSld += p.TicketsSld;
  TicketsSldLong += p.TicketsSldLong;
  TicketsSldShort += p.TicketsSldShort;
  AbsOpeningPosition += std::abs(p.OpeningPosition);
}

void CItemInfo::AddRealized(const CPositionItemEx& p) {
  RealSym += p.RealSym;
  Real += p.Real;
  DollarsBot += p.DollarsBot;
  DollarsSld += p.DollarsSld;
  DollarsSldLong += p.DollarsSldLong;
  DollarsSldShort += p.DollarsSldShort;
}

void CItemInfo::AddResults(const CPositionItemEx& p) {
  UnrealizedSym += p.UnrealizedSym;
  Unrealized += p.Unrealized;
  DayPnl += p.DayPnl;
  Delta += p.PosDelta;
  Gamma += p.PosGamma;
  Theta += p.PosTheta;
  DeltaDollars += p.DeltaDollars;
  EquivQty += p.EquivQty;
}

void CItemInfo::CalcAccountTotals(double unrealPerShareSum) {
  TotalPnlSym = UnrealizedSym + RealSym;
  TotalPnl = Unrealized + Real;
  GrossValue = LongValue + ShortValue;
  NetValue = LongValue - ShortValue;
  AcctValue = TotalPnl + BaseEquity();
  AvgGrossPerShare = AbsPosition ? GrossValue / AbsPosition : 0;
  AvgUnrealPerShare = AbsPosition ? unrealPerShareSum / AbsPosition : 0;

  CLocalAcctInfo& local = LocalAcctInfo();
  // The peak lives in the account's local record, so it survives the restart of the totals. It
  // only rises here, and the store is marked changed only when it does.
  if (local.PeakExposure < Exposure) {
    local.PeakExposure = Exposure;
    m_store->Cache().AcctStore().MarkLocalChanged();
  }
  PeakExposure = local.PeakExposure;

  const CAcctItem& a = *AcctRecord;
  const double pnl = BuyingPowerPnl();
  const bool day = m_store->PositionHost().IsDayBuyingPower();
  // The three cases exclude each other, and an account that fits none keeps the buying power
  // fields as the restart left them. What is left is cut off at zero.
  if (a.Instrument == 'F' && Has(a.Flags, kMarginMode)) {
    DayBp = a.ExposureLmt + pnl;
    NightBp = DayBp;
    BpLeftExposure = std::max(0.0, DayBp - Exposure);
    BpLeftGross = std::max(0.0, DayBp - GrossValue);
  } else if (a.Instrument == 'E' && Has(a.Flags, kDayTradingBp)) {
    const double dm = a.DayMulti > 0 ? a.DayMulti : 1;
    const double nm = a.NightMulti > 0 ? a.NightMulti : 1;
    // A buying limit of 100000, a multiplier of 4 and a result of -500 give 98000; a gross value
    // of 60000 then leaves 38000. A multiplier of zero or less counts as 1.
    DayBp = GetAcctBuyLimit(a) + dm * pnl;
    NightBp = GetAcctSellLimit(a) + nm * pnl;
    if (Has(a.Flags3, kFloatingBp)) FloatBp = pnl + (day ? a.DayFloatBp : a.NightFloatBp);
    const double b = day ? DayBp : NightBp;
    BpLeftGross = std::max(0.0, b - GrossValue);
    BpLeftExposure = std::max(0.0, b - Exposure);
  } else if (a.Instrument == 'E' && Has(a.Flags, kMarginMode)) {
    EquityBp = BaseEquity() + pnl + (Has(a.Flags3, kAddMarginRelease) ? MarginRelease : 0);
    BpLeftGross = std::max(0.0, EquityBp - GrossValue);
    BpLeftExposure = std::max(0.0, EquityBp - Exposure);
  }
}

// Keeps the pointer from the last lookup and repeats the lookup when the account record, the
// store's generation or the account name differs. The name is compared as well because a record
// can change its contents at the same address. AcctRecord and m_store must be set.
CLocalAcctInfo& CItemInfo::LocalAcctInfo() {
  CAccountStore& accounts = m_store->Cache().AcctStore();
  if (!m_local || m_localOf != AcctRecord || m_localGeneration != accounts.GetLocalGeneration() ||
      !(m_local->Acct == AcctRecord->Acct)) {
    m_local = &accounts.GetLocalAcctInfo(AcctRecord->Acct);
    m_localOf = AcctRecord;
    m_localGeneration = accounts.GetLocalGeneration();
  }
  return *m_local;
}

// A null position or an unknown account adds nothing and is not reported.
void CItemInfo::AddPositionToTotals(CPositionItemEx* p, const CSymItem* fut, const CQuoteInfo*,
                                    double r) {
  if (!p || !m_store) return;
  if (const CAcctItem* acct = m_store->Cache().FindAccount(p->Acct)) {
    AddPositionToTotals(*p, *acct, fut, r);
  }
}

void CItemInfo::AddPositionToTotals(const CPositionItemEx& record, const CAcctItem& acct,
                                    const CSymItem* fut, double r) {
  const CPositionItemEx* p = &record;
  // Saved before AddCounters changes it, since the old average can only be turned back into a sum
  // with the old quantity. An average of 0.50 over 100 shares joined by 300 shares at 0.10 gives
  // (50 + 30) / 400 = 0.20.
  const int oldAbsPosition = AbsPosition;
  AddCounters(*p);
  AddRealized(*p);
  AddResults(*p);

  double unrealWeight = AvgUnrealPerShare * oldAbsPosition;
  if (p->PositionCost != 0) {
    if (p->Position > 0) {
      LongShares += p->Position;
    } else {
      ShortShares += std::abs(p->Position);
    }
    if (p->Instrument == 'E') {
      if (p->Position > 0) {
        LongValue -= p->PositionCost;
      } else {
        ShortValue += p->PositionCost;
      }
    } else if (fut) {
      // Margin is added per position here, without the netting by root that RecalcTotals does for
      // its own holder.
      const double v = std::abs(p->Position) * fut->Margin * r;
      if (p->Position > 0) {
        LongValue += v;
      } else {
        ShortValue += v;
      }
    }
    unrealWeight += std::abs(p->Position) * p->UnrealPerShare;
  }
  TotalPnlSym = UnrealizedSym + RealSym;
  TotalPnl = Unrealized + Real;
  GrossValue = LongValue + ShortValue;
  NetValue = LongValue - ShortValue;
  // Uses the equity of the account passed in, not of AcctRecord, so for a holder that spans
  // accounts the last position added decides it.
  AcctValue = TotalPnl + BaseEquityOf(acct);
  AvgGrossPerShare = AbsPosition ? GrossValue / AbsPosition : 0;
  AvgUnrealPerShare = AbsPosition ? unrealWeight / AbsPosition : 0;
}
