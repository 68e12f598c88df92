// The order checker's exposure tests: the buying power of an equity account, the margin
// exposure of equities and options, and the futures exposure by root. Each sums what the
// account would hold with the order (and, as asked, its open orders) filled.
//
// The work map is a member, cleared per test: its buckets stay, so a busy account's orders do
// not allocate one per symbol each time.

#include <algorithm>
#include <cmath>

#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

namespace {

constexpr unsigned kLeveragedFunds = 0x10;  // Flags3

int SignedQty(char side, int qty) { return IsBuyOrder(side) ? qty : -qty; }

// The exposure of one record: the largest of what it holds and what it would hold with all its
// buys or with all its sales filled.
double RecordExposure(const COrderChecker::SBpInfo& info) {
  // Buys and sales are not netted, since either side may fill alone. sellValue is zero or
  // negative: a position of 1000 with buys of 500 and sales of -1800 gives the largest of 1500,
  // 800 and 1000, so 1500.
  return std::max({std::fabs(info.positionValue + info.buyValue),
                   std::fabs(info.positionValue + info.sellValue), std::fabs(info.positionValue)});
}

}  // namespace

// A key keeps its slot number between tests. A slot left from an earlier generation is reset on
// first touch and listed in m_used, so old figures never reach the current test.
COrderChecker::SBpInfo& COrderChecker::CBpWork::operator[](const CString& key) {
  auto [found, added] = m_index.try_emplace(key, static_cast<int>(m_slots.size()));
  if (added) m_slots.emplace_back();
  SSlot& slot = m_slots[found->second];
  if (slot.generation != m_generation) {
    slot.generation = m_generation;
    slot.info = SBpInfo();
    m_used.push_back(found->second);
  }
  return slot.info;
}

// Unlike operator[], this creates nothing, and a slot from an earlier generation counts as absent.
const COrderChecker::SBpInfo* COrderChecker::CBpWork::Find(const CString& key) const {
  auto found = m_index.find(key);
  if (found == m_index.end()) return nullptr;
  const SSlot& slot = m_slots[found->second];
  return slot.generation == m_generation ? &slot.info : nullptr;
}

// Reduces signedQty to the part that goes beyond the opposite holding, and uses up that holding
// for later orders. With openQty 300, a sale of 500 comes in as -500 and leaves as -200, with
// openQty 0. A sale of 100 leaves as 0, with openQty 200. signedQty must be worked out first,
// because it needs openQty before the reduction. Orders on the same side as the holding pass
// through unchanged.
void COrderChecker::AddOrderToBpInfo(SBpInfo& info, int& signedQty, int qty, bool buying) {
  if (info.openQty > 0 && !buying) {
    signedQty = std::min(info.openQty + signedQty, 0);
    info.openQty = std::max(info.openQty - qty, 0);
  } else if (info.openQty < 0 && buying) {
    signedQty = std::max(info.openQty + signedQty, 0);
    info.openQty = std::min(info.openQty + qty, 0);
  }
}

double COrderChecker::OpenOrderPrice(const COrderUpdateItem& order) const {
  return checks::OpenOrderPrice(m_cache, order);
}

// The first rule that applies decides: the risk row's percentage, the leveraged fund rate, the
// margin tier, then the full value. The currency rate and multiplier are applied in here, so price
// must come in without them.
double COrderChecker::MarginValue(const COrderMsg& order, char side, char instrument,
                                  const CString& sym, const CQuoteInfo* quote, int qty,
                                  double price, const CAcctItem& acct,
                                  const CRiskItem* risk) const {
  const double multiplier =
      quote && instrument != 'E' && quote->Multiplier() > 0 ? quote->Multiplier() : 1.0;
  const double rate = CurrencyRate(order, &acct, quote);
  const double value = qty * price * multiplier * rate;
  // MarginAdj is a percentage: a value of 10000 at 30 weighs 3000.
  if (risk && risk->MarginAdj > 0) return value * risk->MarginAdj / 100;
  if (instrument == 'E' && (acct.Flags3 & kLeveragedFunds)) {
    const auto& funds = m_cache.GetLeveragedEtfs();
    auto fund = funds.find(sym);
    if (fund != funds.end() && fund->second) {
      // With a MarginMulti of 2, a value of 10000 weighs 5000 for a buy and 6000 for a sale.
      return value * fund->second->MarginMulti * (IsBuyOrder(side) ? 0.25 : 0.3);
    }
  }
  if (const CMarginTierItem* tier =
          m_cache.MarginTiers().FindMarginTier(instrument, acct.Acct, price, side)) {
    // Type 'D' is an amount per unit and 'P' a percentage of the price; other types add nothing.
    // For 100 units at 50, a 'D' of 2 gives 200 and a 'P' of 10 gives 500, together 700 before
    // multiplier and rate.
    auto part = [&](char type, double amount) {
      if (type == 'D') return qty * amount;
      if (type == 'P') return qty * price * amount / 100;
      return 0.0;
    };
    return (part(tier->Type1, tier->Value1) + part(tier->Type2, tier->Value2)) * multiplier * rate;
  }
  return value;
}

namespace checks {

SVerdict ExposureVerdict(double exposure, double limit, const SExposureNotice& marks) {
  // Exposure equal to the limit passes.
  if (!(exposure > limit)) return SVerdict::Pass();
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::Exposure;
  notice.exposure = exposure;
  notice.limit = limit;
  notice.marks = marks;
  return SVerdict::Refuse(notice);
}

}  // namespace checks

CString COrderChecker::SumKey(const SSumParams& p, const CString& sym, char instrument) const {
  // Buying power leaves options out, so the plain symbol is enough. The exposure sums hold
  // equities and options together and need the suffix to keep them apart; AddToRecord also looks
  // the quote up by that key.
  return p.kind == SumKind::BuyingPower ? sym : m_cache.AddInstrumentSuffix(sym, instrument);
}

// Both the full walk and the kept sums add orders through here, so the two give comparable
// figures. The record must already hold its position, because sales and buys are offset against
// openQty in the order they arrive.
void COrderChecker::AddToRecord(const SSumParams& p, SBpInfo& info, const CString& key,
                                const CString& sym, char instrument, char side, int qty,
                                double price) {
  if (info.instrument == 0) info.instrument = instrument;
  int signedQty = SignedQty(side, qty);
  AddOrderToBpInfo(info, signedQty, qty, IsBuyOrder(side));
  double value = 0;
  if (p.kind == SumKind::BuyingPower) {
    // Only the part left after offsetting counts: long 200, a sale of 500 at 10 adds 300 * 10 =
    // 3000. For buying power the price already includes the currency rate.
    value = std::abs(signedQty) * price;
  } else {
    // The flag is kept apart from the pointer so that a failed lookup is remembered too and not
    // repeated for each order.
    if (!info.quoteLooked) {
      info.quote = m_cache.FindQuoteInfo(key);
      info.quoteLooked = true;
    }
    // An order without a price adds no value, but it has already used up its share of openQty
    // above.
    if (price > 0) {
      value = MarginValue(*p.order, side, instrument, sym, info.quote, std::abs(signedQty), price,
                          *p.acct, p.risk);
    }
  }
  if (IsBuyOrder(side)) {
    info.buyValue += value;
  } else {
    // Sales are kept negative, as RecordExposure adds them to the position value.
    info.sellValue -= value;
  }
}

namespace {

COrderChecker::SBpInfo PositionRecord(const CPositionItemEx& p) {
  COrderChecker::SBpInfo info;
  info.instrument = p.Instrument;
  info.openQty = p.Position;
  // The sign follows Position, whatever sign MarketValue carries: a short of 100 worth 5000
  // becomes -5000.
  info.positionValue = p.Position < 0 ? -std::fabs(p.MarketValue) : std::fabs(p.MarketValue);
  return info;
}

// The instruments whose open orders a test weighs.
std::vector<char> OrderInstruments(bool buyingPower) {
  return buyingPower ? std::vector<char>{'E'} : std::vector<char>{'E', 'O'};
}

}  // namespace

// Works everything out from scratch in three steps: positions, then open orders, then the order
// itself. total is the sum over all records and own is the record of the order's symbol.
void COrderChecker::WalkExposure(const SSumParams& p, bool withOrder, char side, int qty,
                                 double price, double& total, double& own) {
  const bool buyingPower = p.kind == SumKind::BuyingPower;
  const COrderMsg& order = *p.order;
  m_bpWork.Begin();
  if (const CItemInfo* holder = m_cache.Positions().FindAccountHolder(p.acct->Acct)) {
    for (const CPositionItemEx* position : holder->Positions) {
      if (buyingPower && position->Instrument == 'O') continue;
      // This assignment replaces the whole record, so positions have to be in place before any
      // order is added.
      m_bpWork[SumKey(p, position->Sym, position->Instrument)] = PositionRecord(*position);
    }
  }
  if (p.openOrdersCount) {
    const CCacheHost* session = m_cache.GetHost();
    // Only a change has a record of its own to leave out.
    const bool changing = order.IsReason(MsgReasons::Replace);
    for (char instrument : OrderInstruments(buyingPower)) {
      const COrderStore* store = m_cache.GetOrderStore(instrument);
      if (store == nullptr) continue;
      // In one fixed order, by record, as the kept sums take them: where sales are offset
      // against a long position the later ones count, so the order decides the figure.
      std::vector<const COrderUpdateItem*> orders;
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct == p.acct->Acct) orders.push_back(open);
      }
      std::sort(orders.begin(), orders.end());
      for (const COrderUpdateItem* open : orders) {
        if (changing && session && session->OrderMatchesMsg(*open, order)) continue;
        const CString key = SumKey(p, open->Sym, instrument);
        // MarginValue converts currency itself, so the rate is applied here for buying power only;
        // otherwise it would count twice for exposure.
        const double unit = OpenOrderPrice(*open) * (buyingPower ? p.rate : 1.0);
        AddToRecord(p, m_bpWork[key], key, open->Sym, instrument, open->Side, open->LvsQty, unit);
      }
    }
  }
  const CString key = SumKey(p, order.Sym, order.Instrument);
  if (withOrder) {
    // Added last, so the open orders use up the position first: long 100 with an open sale of 100,
    // a further sale of 100 counts in full.
    AddToRecord(p, m_bpWork[key], key, order.Sym, order.Instrument, side, qty, price);
  }
  total = 0;
  m_bpWork.ForEach([&](const SBpInfo& info) { total += RecordExposure(info); });
  const SBpInfo* mine = m_bpWork.Find(key);
  own = mine ? RecordExposure(*mine) : 0;
}

// Weighs one symbol again from its kept position and its current open orders. entry.position is
// left alone, and sums.total is the caller's to adjust. A given leaveOut drops the open order that
// a change stands in for.
void COrderChecker::RecomputeRecord(const SSumParams& p, const CString& key, SSymbolSums& entry,
                                    const COrderMsg* leaveOut) {
  const bool buyingPower = p.kind == SumKind::BuyingPower;
  entry.record = entry.position;
  // Clearing the flag makes AddToRecord find the quote again rather than use one from an earlier
  // weighing.
  entry.record.quote = nullptr;
  entry.record.quoteLooked = false;
  entry.quotePriced = false;
  const char instrument = buyingPower ? 'E' : entry.instrument;
  // Instruments other than 'E' and 'O' have no orders in these sums, so their exposure is that of
  // the position alone.
  const COrderStore* store = p.openOrdersCount && (instrument == 'E' || instrument == 'O')
                                 ? m_cache.GetOrderStore(instrument)
                                 : nullptr;
  if (const auto* open = store ? store->GetOpenOrdersOf(p.acct->Acct, entry.sym) : nullptr) {
    // In the order a walk over all of them takes.
    std::vector<COrderUpdateItem*> orders(open->begin(), open->end());
    std::sort(orders.begin(), orders.end());
    const CCacheHost* session = leaveOut ? m_cache.GetHost() : nullptr;
    for (const COrderUpdateItem* order : orders) {
      if (session && session->OrderMatchesMsg(*order, *leaveOut)) continue;
      const double unit = OpenOrderPrice(*order) * (buyingPower ? p.rate : 1.0);
      AddToRecord(p, entry.record, key, order->Sym, instrument, order->Side, order->LvsQty, unit);
      // The value of such an order moves with the market though the order itself does not change,
      // so KeptSums weighs its symbol again on each call.
      if (order->LmtPrice <= 0 && order->StpPrice <= 0) entry.quotePriced = true;
    }
  }
  entry.exposure = RecordExposure(entry.record);
}

// Starts the account's sums afresh and notes each input they rest on. KeptSums compares these
// notes to decide whether the sums still hold, so a new input to the weighing has to be noted here
// and compared there.
void COrderChecker::RebuildSums(const SSumParams& p, SAccountSums& sums) {
  const bool buyingPower = p.kind == SumKind::BuyingPower;
  sums.symbols.clear();
  sums.positions.clear();
  sums.quotePriced.clear();
  sums.total = 0;
  sums.valid = true;
  sums.rate = p.rate;
  sums.marginAdj = p.risk ? p.risk->MarginAdj : 0;
  sums.currency = p.order->Currency;
  sums.openOrdersCount = p.openOrdersCount;
  sums.positionRevision = m_cache.Positions().Revision();
  sums.tierRevision = m_cache.MarginTiers().Revision();
  sums.fundRevision = m_cache.LeveragedEtfsRevision();
  sums.acctFlags3 = p.acct->Flags3;
  const std::vector<char> instruments = OrderInstruments(buyingPower);
  // orderSeq runs parallel to OrderInstruments: for exposure, place 0 is 'E' and place 1 is 'O'.
  // KeptSums uses the same index, and later asks each store only for changes after this point.
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    const COrderStore* store = m_cache.GetOrderStore(instruments[i]);
    sums.orderSeq[i] = store ? store->ChangeSeq() : 0;
  }
  if (const CItemInfo* holder = m_cache.Positions().FindAccountHolder(p.acct->Acct)) {
    for (const CPositionItemEx* position : holder->Positions) {
      if (buyingPower && position->Instrument == 'O') continue;
      const CString key = SumKey(p, position->Sym, position->Instrument);
      SSymbolSums& entry = sums.symbols[key];
      entry.sym = position->Sym;
      entry.instrument = position->Instrument;
      entry.position = PositionRecord(*position);
      // Stored in the holder's order and with the same options skipped, because FollowPositions
      // compares the two lists place by place.
      sums.positions.push_back({position, position->Position, position->MarketValue, key});
    }
  }
  if (p.openOrdersCount) {
    for (char instrument : instruments) {
      const COrderStore* store = m_cache.GetOrderStore(instrument);
      if (store == nullptr) continue;
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct != p.acct->Acct) continue;
        // Only the symbol is registered here. RecomputeRecord below fetches all its orders at
        // once, so a second order in the same symbol needs nothing more.
        auto [entry, added] = sums.symbols.try_emplace(SumKey(p, open->Sym, instrument));
        if (!added) continue;
        entry->second.sym = open->Sym;
        entry->second.instrument = instrument;
      }
    }
  }
  for (auto& [key, entry] : sums.symbols) {
    RecomputeRecord(p, key, entry);
    sums.total += entry.exposure;
    if (entry.quotePriced) sums.quotePriced.push_back(key);
  }
}

// Returns false when the records no longer line up with those the sums were built from, and the
// caller then rebuilds. Otherwise it renews the kept position of each changed record and marks its
// key; exposure and total stay old until KeptSums weighs the dirty keys.
bool COrderChecker::FollowPositions(const SSumParams& p, SAccountSums& sums,
                                    std::vector<CString>& dirty) {
  // The store counts the changes to its lists of records; a record's figures move with every
  // fill and quote, and are compared here with what the sums last weighed.
  const CItemInfo* holder = m_cache.Positions().FindAccountHolder(p.acct->Acct);
  const bool buyingPower = p.kind == SumKind::BuyingPower;
  // Stands in for an account with no holder, so the final count still runs and fails if the sums
  // had positions.
  static const std::vector<CPositionItemEx*> none;
  std::size_t seen = 0;
  for (const CPositionItemEx* position : holder ? holder->Positions : none) {
    if (buyingPower && position->Instrument == 'O') continue;
    if (seen >= sums.positions.size() || sums.positions[seen].record != position) return false;
    SPositionSeen& last = sums.positions[seen++];
    if (last.position == position->Position && last.value == position->MarketValue) continue;
    last.position = position->Position;
    last.value = position->MarketValue;
    sums.symbols[last.key].position = PositionRecord(*position);
    dirty.push_back(last.key);
  }
  // Catches records missing at the end of the list, which the loop cannot notice.
  return seen == sums.positions.size();
}

// Brings the account's sums up to date at the least cost. A changed general input means a full
// rebuild; otherwise symbols are marked dirty by market pricing, position changes and order
// changes, and only those are weighed again. The order under test is never part of the result.
COrderChecker::SAccountSums& COrderChecker::KeptSums(const SSumParams& p) {
  const bool buyingPower = p.kind == SumKind::BuyingPower;
  SAccountSums& sums = m_sums[buyingPower ? 0 : 1][p.acct->Acct];
  const double marginAdj = p.risk ? p.risk->MarginAdj : 0;
  // Each of these can alter the weight of many symbols at once, so there is no single symbol to
  // mark.
  if (!sums.valid || sums.rate != p.rate || sums.marginAdj != marginAdj ||
      sums.currency != p.order->Currency || sums.openOrdersCount != p.openOrdersCount ||
      sums.positionRevision != m_cache.Positions().Revision() ||
      sums.tierRevision != m_cache.MarginTiers().Revision() ||
      sums.fundRevision != m_cache.LeveragedEtfsRevision() || sums.acctFlags3 != p.acct->Flags3) {
    RebuildSums(p, sums);
    return sums;
  }
  // Quote moves are not reported here, so symbols with orders priced from the market start out
  // dirty.
  std::vector<CString> dirty = sums.quotePriced;
  if (!FollowPositions(p, sums, dirty)) {
    RebuildSums(p, sums);
    return sums;
  }
  const std::vector<char> instruments = OrderInstruments(buyingPower);
  for (std::size_t i = 0; i < instruments.size() && p.openOrdersCount; ++i) {
    const char instrument = instruments[i];
    const COrderStore* store = m_cache.GetOrderStore(instrument);
    if (store == nullptr) continue;
    // A false result means the changes could not be followed from the kept sequence, and only a
    // rebuild gives a reliable figure. Changes of other accounts are passed over.
    const bool followed =
        store->ChangesSince(sums.orderSeq[i], [&](const CString& acct, const CString& sym) {
          if (acct != p.acct->Acct) return;
          const CString key = SumKey(p, sym, instrument);
          // An order may be the first in its symbol, with no position and no earlier order; the
          // entry then needs its symbol and instrument before RecomputeRecord can find its orders.
          auto [entry, added] = sums.symbols.try_emplace(key);
          if (added) {
            entry->second.sym = sym;
            entry->second.instrument = instrument;
          }
          dirty.push_back(key);
        });
    if (!followed) {
      RebuildSums(p, sums);
      return sums;
    }
    sums.orderSeq[i] = store->ChangeSeq();
  }
  // One symbol may be marked by a quote, a position and an order together. std::unique drops only
  // neighbours, so sorting comes first, and each symbol is weighed once.
  std::sort(dirty.begin(), dirty.end(),
            [](const CString& a, const CString& b) { return a.Str() < b.Str(); });
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  sums.quotePriced.clear();
  for (const CString& key : dirty) {
    SSymbolSums& entry = sums.symbols[key];
    // The old share leaves the total before RecomputeRecord overwrites it: with a total of 9000, a
    // symbol going from 2000 to 2500 ends at 9500.
    sums.total -= entry.exposure;
    RecomputeRecord(p, key, entry);
    sums.total += entry.exposure;
  }
  // Gathered from all entries, since those weighed again may have gained or lost market-priced
  // orders.
  for (const auto& [key, entry] : sums.symbols) {
    if (entry.quotePriced) sums.quotePriced.push_back(key);
  }
  return sums;
}

// With keepSums off, the full walk gives the figures. With it on, the kept total is adjusted for
// the order's symbol alone, without writing the order into the sums.
void COrderChecker::SumExposure(const SSumParams& p, bool withOrder, char side, int qty,
                                double price, double& total, double& own) {
  if (!keepSums) {
    WalkExposure(p, withOrder, side, qty, price, total, own);
    return;
  }
  SAccountSums& sums = KeptSums(p);
  const COrderMsg& order = *p.order;
  const CString key = SumKey(p, order.Sym, order.Instrument);
  auto kept = sums.symbols.find(key);
  // This is the symbol's share of sums.total, to be swapped for own below. It must remain the kept
  // figure even for a change, since the total still includes the order being changed.
  const double before = kept == sums.symbols.end() ? 0 : kept->second.exposure;
  // A copy, so that an order that may yet be refused leaves no trace in the kept sums.
  SBpInfo record = kept == sums.symbols.end() ? SBpInfo() : kept->second.record;
  if (order.IsReason(MsgReasons::Replace) && kept != sums.symbols.end()) {
    // A change stands in for its own open order: its symbol is weighed again without it.
    SSymbolSums without = kept->second;
    RecomputeRecord(p, key, without, &order);
    record = without.record;
  }
  if (!withOrder) {
    own = RecordExposure(record);
    total = sums.total - before + own;
    return;
  }
  AddToRecord(p, record, key, order.Sym, order.Instrument, side, qty, price);
  own = RecordExposure(record);
  // With a total of 9000, a symbol share of 2000 and 3500 with the order, the result is 10500.
  total = sums.total - before + own;
}

SVerdict COrderChecker::CheckBuyingPower(COrderMsg* order, double buyingPower, double symbolBase,
                                         double multiplier, const CAcctItem& acct, double allowance,
                                         bool openOrdersCount, bool orderCounts, bool symbolLimit) {
  // The allowance grows with the multiplier, taken as 1 if not positive: 500 at 4 adds 2000, so a
  // buying power of 100000 gives a limit of 102000.
  const double f = (multiplier > 0 ? multiplier : 1.0) * allowance;
  const double totalLimit = f + buyingPower;
  const double symbolLimitValue = f + symbolBase;

  const int qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
  double unit = 0;
  if (orderCounts) {
    const double saved = order->ApproxPrice;
    const bool found = ComputeOrderValue(order, qty, &acct);
    // ApproxPrice is the value of the whole quantity, so 500 shares valued at 10000 give 20 each.
    // The currency rate is already in it, which is why SumExposure doesn't apply params.rate to
    // this unit. An order that can't be valued weighs 0.
    unit = found && qty > 0 ? order->ApproxPrice / qty : 0;
    order->ApproxPrice = saved;
  }
  const SSumParams params{
      SumKind::BuyingPower, order, &acct, nullptr, CurrencyRate(*order, &acct, nullptr),
      openOrdersCount};
  double exposure = 0;
  double symbolExposure = 0;
  SumExposure(params, orderCounts, order->Side, qty, unit, exposure, symbolExposure);
  m_lastExposure = exposure;
  m_lastSymbolExposure = symbolExposure;

  SVerdict total =
      checks::ExposureVerdict(exposure, totalLimit, {false, false, !symbolLimit, orderCounts});
  // The total limit is judged first, and the symbol limit only if it was asked for and the total
  // passed.
  if (!total.Passes() || !symbolLimit) return total;
  return checks::ExposureVerdict(symbolExposure, symbolLimitValue,
                                 {true, false, false, orderCounts});
}

SVerdict COrderChecker::CheckAccountExposure(COrderMsg* order, double base, const CAcctItem& acct,
                                             double allowance, bool openOrdersCount,
                                             const CRiskItem* risk) {
  const double limit = base + allowance;
  const int qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
  double price = order->LmtPrice > 0 ? order->LmtPrice : order->StpPrice;
  if (price <= 0) {
    const double saved = order->ApproxPrice;
    if (ComputeOrderValue(order, qty, &acct) && qty > 0) {
      const CQuoteInfo* quote = FindQuote(*order);
      // MarginValue applies the rate and the multiplier again, so both are taken out here: 2
      // contracts valued at 5000 with rate 1 and multiplier 100 give a price of 25.
      double per = order->ApproxPrice / qty / CurrencyRate(*order, &acct, quote);
      if (quote && order->Instrument != 'E' && quote->Multiplier() > 0) per /= quote->Multiplier();
      price = per;
    }
    order->ApproxPrice = saved;
  }
  // The rate is 1.0 because MarginValue converts each amount itself.
  const SSumParams params{SumKind::Exposure, order, &acct, risk, 1.0, openOrdersCount};
  double exposure = 0;
  double own = 0;
  SumExposure(params, true, order->Side, qty, price, exposure, own);
  m_lastExposure = exposure;
  return checks::ExposureVerdict(exposure, limit, {false, true, false, true});
}

// Adds up quantities per futures root, takes each root's largest possible holding and turns it
// into margin. An ExposureLmt of 0 or less means no limit.
SVerdict COrderChecker::CheckFuturesExposure(const CString& root, COrderMsg* order,
                                             const CAcctItem& acct, const SPositionData& data,
                                             double allowance) {
  if (acct.ExposureLmt <= 0) return SVerdict::Pass();
  const double limit = acct.ExposureLmt + allowance;
  struct SRoot {
    int position = 0;
    int buyQty = 0;
    int sellQty = 0;
  };
  std::unordered_map<CString, SRoot> roots;
  const CCacheHost* session = m_cache.GetHost();
  const bool changing = order->IsReason(MsgReasons::Replace);
  // Without a session each symbol serves as its own root.
  auto rootOf = [&](const CString& sym) { return session ? session->GetFuturesRoot(sym) : sym; };
  if (const CItemInfo* holder = m_cache.Positions().FindAccountHolder(acct.Acct)) {
    for (const CPositionItemEx* p : holder->Positions) {
      if (p->Instrument == 'F') roots[rootOf(p->Sym)].position += p->Position;
    }
  }
  auto add = [&](const CString& r, char side, int qty) {
    if (IsBuyOrder(side)) {
      roots[r].buyQty += qty;
    } else {
      roots[r].sellQty -= qty;
    }
  };
  // Goes in first and creates the entry for root, which is read again after the sum.
  add(root, order->Side, order->Qty);
  if (data.openCounts) {
    if (const COrderStore* store = m_cache.GetOrderStore('F')) {
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct != acct.Acct) continue;
        // Leaves out the record that a change replaces, as the order's own quantity is already in.
        if (changing && session && session->OrderMatchesMsg(*open, *order)) continue;
        add(rootOf(open->Sym), open->Side, open->LvsQty);
      }
    }
  }
  double exposure = 0;
  auto& table = m_cache.GetFuturesRoots();
  for (const auto& [name, r] : roots) {
    // The same rule as RecordExposure, in contracts: a position of 5 with buys of 3 and sales of
    // -12 gives the largest of 5, 8 and 7, so 8.
    const int atRisk = std::max(
        {std::abs(r.position), std::abs(r.position + r.buyQty), std::abs(r.position + r.sellQty)});
    // Serves only as the lookup key for the risk row of this account and root.
    COrderMsg probe;
    probe.Acct = acct.Acct;
    probe.Sym = name;
    probe.Instrument = 'F';
    const CRiskItem* risk = m_cache.RiskItems().FindRiskItem(probe, name, false);
    auto entry = table.find(name);
    // A root lacking a risk row or a table entry adds nothing to the exposure.
    if (risk == nullptr || entry == table.end() || !entry->second) continue;
    // MarginAdj is a percentage of the root's Margin: 8 contracts at 50 percent of 2000 come to
    // 8000.
    exposure +=
        std::fabs(atRisk * static_cast<double>(risk->MarginAdj) * entry->second->Margin / 100);
  }
  m_lastExposure = exposure;
  const int position = roots[root].position;
  const int signedQty = SignedQty(order->Side, order->Qty);
  // Marks an order against the existing position, whether or not it passes afterwards.
  if ((position > 0 && signedQty < 0) || (position < 0 && signedQty > 0)) order->CoverPos = true;
  // An order that doesn't enlarge the root's position passes even over the limit. Holding 5, a
  // sale of 8 leaves -3 and passes, while a sale of 12 leaves -7 and meets the limit.
  if (std::abs(position + signedQty) <= std::abs(position)) return SVerdict::Pass();
  return checks::ExposureVerdict(exposure, limit, {false, false, false, true});
}
