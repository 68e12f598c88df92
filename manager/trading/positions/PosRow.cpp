/*
 * Works out the figures that one line of the position summary shows. A leg's figures come from one
 * pass over its trades, then from its quote record and the account's own position record. A
 * group's figures are sums over the legs the cache lists under its SpreadId. Both calculations
 * clear the record first, so running them again replaces the old figures and never adds to them.
 * Legs have to be worked out before their group, because the group adds up whatever the leg
 * records hold at that moment.
 */
#include "manager/trading/positions/PosRow.h"

#include <cstdlib>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadTradeRow.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"

namespace {

// The figures a group sums of its legs and a leg works out of its trades; each starts at 0.
void ClearTradedFigures(CPositionItemEx& p) {
  p.ClosePrice = 0;
  p.Tickets = p.Position = p.Net = p.Volume = 0;
  p.TicketsBot = p.SharesBot = 0;
  p.DollarsBot = 0;
  p.TicketsSld = p.SharesSld = 0;
  p.DollarsSld = 0;
  p.TicketsSldLong = p.SharesSldLong = 0;
  p.DollarsSldLong = 0;
  p.TicketsSldShort = p.SharesSldShort = 0;
  p.DollarsSldShort = 0;
  p.AvgBuyPrice = p.AvgSellPrice = p.AvgSellLongPrice = p.AvgSellShortPrice = 0;
  p.EquivQty = p.PosDelta = p.PosGamma = p.PosTheta = 0;
  p.BuyVsVwap = p.SellVsVwap = 0;
  p.Real = p.Unrealized = p.TotalPnl = 0;
  p.RealSym = p.UnrealizedSym = p.TotalPnlSym = 0;
}

// Leaves out two cleared figures: Position, which RecalcTotals derives from a single leg, and
// ClosePrice, which stays 0 for a group.
void AddLeg(CPositionItemEx& sum, const CPositionItemEx& leg) {
  sum.Tickets += leg.Tickets;
  sum.Net += leg.Net;
  sum.Volume += leg.Volume;
  sum.TicketsBot += leg.TicketsBot;
  sum.SharesBot += leg.SharesBot;
  sum.DollarsBot += leg.DollarsBot;
  sum.TicketsSld += leg.TicketsSld;
  sum.SharesSld += leg.SharesSld;
  sum.DollarsSld += leg.DollarsSld;
  sum.TicketsSldLong += leg.TicketsSldLong;
  sum.SharesSldLong += leg.SharesSldLong;
  sum.DollarsSldLong += leg.DollarsSldLong;
  sum.TicketsSldShort += leg.TicketsSldShort;
  sum.SharesSldShort += leg.SharesSldShort;
  sum.DollarsSldShort += leg.DollarsSldShort;
  // A spread's price is the sum of its legs' prices.
  sum.AvgBuyPrice += leg.AvgBuyPrice;
  sum.AvgSellPrice += leg.AvgSellPrice;
  sum.AvgSellLongPrice += leg.AvgSellLongPrice;
  sum.AvgSellShortPrice += leg.AvgSellShortPrice;
  sum.EquivQty += leg.EquivQty;
  sum.PosDelta += leg.PosDelta;
  sum.PosGamma += leg.PosGamma;
  sum.PosTheta += leg.PosTheta;
  sum.BuyVsVwap += leg.BuyVsVwap;
  sum.SellVsVwap += leg.SellVsVwap;
  sum.Real += leg.Real;
  sum.Unrealized += leg.Unrealized;
  sum.TotalPnl += leg.TotalPnl;
  sum.RealSym += leg.RealSym;
  sum.UnrealizedSym += leg.UnrealizedSym;
  sum.TotalPnlSym += leg.TotalPnlSym;
}

// A side without trades has 0 shares and gets an average of 0 instead of a division by zero.
// Buying 100 at 10 and 300 at 12 gives 4600 / 400 = 11.5.
double Average(double dollars, int shares) { return shares > 0 ? dollars / shares : 0; }

}  // namespace

// A copy of a group row keeps IsGroup but has a null PosItem, so its destructor deletes nothing
// and one record is never deleted twice. Code that reads a copied group row must expect the null.
// The sort key is not copied and starts at 0.
CPosRow::CPosRow(const CPosRow& other)
    : QuoteInfo(other.QuoteInfo),
      // A group's record stays with the row that owns it.
      PosItem(other.IsGroup ? nullptr : other.PosItem),
      Leg(other.Leg),
      Index(other.Index),
      IsShown(other.IsShown),
      IsHidden(other.IsHidden),
      IsGroup(other.IsGroup),
      IsCacheRow(other.IsCacheRow),
      IsExpanded(other.IsExpanded),
      IsDropTarget(other.IsDropTarget),
      DropAfter(other.DropAfter),
      QuoteSymbol(other.QuoteSymbol),
      GroupId(other.GroupId),
      BoGroupId(other.BoGroupId),
      SpareText(other.SpareText),
      Currency(other.Currency),
      AcctDescription(other.AcctDescription),
      SpreadId(other.SpreadId),
      SpareWord1(other.SpareWord1),
      SpareWord2(other.SpareWord2),
      Trades(other.Trades) {}

CPosRow::~CPosRow() {
  // A group's record must therefore come from new; rows of the other kinds borrow theirs.
  if (IsGroup) delete PosItem;
}

void CPosRow::Reset() {
  Index = -1;
  IsShown = IsHidden = IsGroup = IsCacheRow = IsExpanded = IsDropTarget = DropAfter = false;
  QuoteSymbol.Empty();
  GroupId.Empty();
  BoGroupId.Empty();
  SpareText.Empty();
  Currency.Empty();
  AcctDescription.Empty();
  SpreadId.Empty();
  Trades.clear();
}

bool CPosRow::IsSeparator() const {
  // A spread whose symbol the cache does not know has an empty symbol too, and is no blank line.
  return PosItem && PosItem->Sym.IsEmpty() && !IsGroup && !IsCacheRow;
}

void CPosRow::RecalcTotals(const CBaseCache& cache) {
  if (!PosItem) return;
  if (!IsGroup) return;
  CPositionItemEx& group = *PosItem;
  // Cleared before the lookup, so a spread the cache no longer lists shows 0 and not its last
  // sums.
  ClearTradedFigures(group);
  const auto& spreads = cache.GetSpreadTradeRows();
  const auto entry = spreads.find(SpreadId);
  if (entry == spreads.end()) return;
  for (const auto& [sym, leg] : entry->second) {
    if (!leg || !leg->Position) continue;
    AddLeg(group, *leg->Position);
    // The first leg that yields a count other than 0 sets the number of spreads; the legs after it
    // skip the order lookup.
    if (leg->Trades.empty() || group.Position != 0) continue;
    const COrderUpdateItem* order = cache.FindOrderByNumber(leg->Trades.front()->OrderRecordId);
    // An order without a ratio gives no count of spreads; a later leg may.
    if (order && order->LegRatioQty != 0) {
      // A leg short 20 with a ratio of 2 counts as 10 spreads. The direction is dropped, so a
      // group's Position is not negative.
      group.Position = std::abs(leg->Position->Position / order->LegRatioQty);
    }
  }
}

void CPosRow::RecalcLeg(CPositionItemEx& p, const std::vector<CTradeUpdateItem*>& trades,
                        const CQuoteInfo* q, double rate, const CPositionItemEx* position) {
  // The steps below build on each other: sums, averages, quote figures, results. A null quote or
  // position record skips its step and leaves those figures at 0.
  ClearTradedFigures(p);
  for (const CTradeUpdateItem* trade : trades) {
    const int qty = trade->Qty;
    const double money = qty * trade->ExecPrice;
    ++p.Tickets;
    p.Volume += qty;
    if (IsBuyOrder(trade->Side)) {
      p.Position += qty;
      p.Net += qty;
      ++p.TicketsBot;
      p.SharesBot += qty;
      p.DollarsBot += money;
      continue;
    }
    // Whatever is not a buy counts as a sale. The long and short figures split these same trades,
    // so together they equal the Sld figures.
    p.Position -= qty;
    p.Net -= qty;
    ++p.TicketsSld;
    p.SharesSld += qty;
    p.DollarsSld += money;
    if (IsSellOrder(trade->Side)) {
      ++p.TicketsSldLong;
      p.SharesSldLong += qty;
      p.DollarsSldLong += money;
    } else {
      ++p.TicketsSldShort;
      p.SharesSldShort += qty;
      p.DollarsSldShort += money;
    }
  }
  // Taken before the multiplier scales the dollar sums below, so the averages stay plain trade
  // prices.
  p.AvgBuyPrice = Average(p.DollarsBot, p.SharesBot);
  p.AvgSellPrice = Average(p.DollarsSld, p.SharesSld);
  p.AvgSellLongPrice = Average(p.DollarsSldLong, p.SharesSldLong);
  p.AvgSellShortPrice = Average(p.DollarsSldShort, p.SharesSldShort);
  if (q) {
    const double multiplier = q->PositionMultiplier();
    p.EquivQty = p.Position * multiplier * rate;
    p.PosDelta = p.EquivQty * q->Delta();
    p.PosGamma = p.EquivQty * q->Gamma();
    p.PosTheta = p.EquivQty * q->Theta();
    // Positive means better than the average price on either side: with AvgPrice 10.5, buying at
    // 10 and selling at 11 both give 0.5. A side without trades stays 0.
    if (p.SharesBot > 0) p.BuyVsVwap = q->AvgPrice - p.AvgBuyPrice;
    if (p.SharesSld > 0) p.SellVsVwap = p.AvgSellPrice - q->AvgPrice;
    if (p.Instrument == 'F' || p.Instrument == 'O') {
      p.DollarsBot *= multiplier;
      p.DollarsSld *= multiplier;
      p.DollarsSldLong *= multiplier;
      p.DollarsSldShort *= multiplier;
    }
  }
  if (!position) return;
  p.ClosePrice = position->ClosePrice;
  // A position with no traded quantity gives its legs no share of its results.
  if (position->Volume != 0) {
    // The leg's share follows its part of the traded quantity: 200 of 1000 traded, with Real at
    // 500, gives 200 * 500 / 1000 = 100.
    p.Real = p.Volume * position->Real / position->Volume;
    p.Unrealized = p.Volume * position->Unrealized / position->Volume;
  }
  p.TotalPnl = p.Unrealized + p.Real;
  // A rate of 0 leaves the Sym figures at 0.
  if (rate != 0) {
    p.RealSym = p.Real / rate;
    p.UnrealizedSym = p.Unrealized / rate;
  }
  p.TotalPnlSym = p.RealSym + p.UnrealizedSym;
}
