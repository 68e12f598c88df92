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
#include "manager/core/cache/OrderChecker.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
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
  // Buys and sales are not netted, since one side may fill without the other. A position of 1000
  // with buys of 500 and sales of -3000 gives 1500, 2000 and 1000, so 2000 counts. sellValue must
  // be 0 or negative for this to hold.
  return std::max({std::fabs(info.positionValue + info.buyValue),
                   std::fabs(info.positionValue + info.sellValue), std::fabs(info.positionValue)});
}

}  // namespace

// Slots outlive a test, and the generation tells whether one belongs to the current test. The
// first touch in a test resets an old slot and notes it in m_used, so each is noted once. A new
// key may make m_slots grow, so use the returned reference before the next lookup.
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

// Unlike operator[], this neither adds a key nor revives a slot: one left from an earlier test
// counts as not found.
const COrderChecker::SBpInfo* COrderChecker::CBpWork::Find(const CString& key) const {
  auto found = m_index.find(key);
  if (found == m_index.end()) return nullptr;
  const SSlot& slot = m_slots[found->second];
  return slot.generation == m_generation ? &slot.info : nullptr;
}

// Takes off the part of an order that closes a position and leaves in signedQty only what opens a
// new one. Long 300 and selling 500: signedQty goes from -500 to -200 and openQty to 0. Selling
// 100 instead gives 0 and leaves 200 to close. An order in the position's own direction changes
// neither. Since openQty is used up, a second closing order finds only what the first left, so the
// order of the calls matters.
void COrderChecker::AddOrderToBpInfo(SBpInfo& info, int& signedQty, int qty, bool buying) {
  if (info.openQty > 0 && !buying) {
    signedQty = std::min(info.openQty + signedQty, 0);
    info.openQty = std::max(info.openQty - qty, 0);
  } else if (info.openQty < 0 && buying) {
    signedQty = std::max(info.openQty + signedQty, 0);
    info.openQty = std::min(info.openQty + qty, 0);
  }
}

// Takes the first price above 0 among limit, stop, last and close. A result of 0 makes both
// callers add the order with no value.
double COrderChecker::OpenOrderPrice(const COrderUpdateItem& order) const {
  if (order.LmtPrice > 0) return order.LmtPrice;
  if (order.StpPrice > 0) return order.StpPrice;
  const CQuoteInfo* quote =
      m_cache.FindQuoteInfo(m_cache.AddInstrumentSuffix(order.Sym, order.Instrument));
  if (quote == nullptr) return 0;
  if (quote->LastPrice > 0) return quote->LastPrice;
  return quote->ClosePrice > 0 ? quote->ClosePrice : 0;
}

// The first rule that applies decides: the risk record's percentage, the leveraged fund's factor,
// the margin tier, and failing all of them the full value.
double COrderChecker::MarginValue(const COrderMsg& order, char side, char instrument,
                                  const CString& sym, const CQuoteInfo* quote, int qty,
                                  double price, const CAcctItem& acct,
                                  const CRiskItem* risk) const {
  // Equities are always counted with a multiplier of 1, whatever their quote says.
  const double multiplier =
      quote && instrument != 'E' && quote->Multiplier() > 0 ? quote->Multiplier() : 1.0;
  const double rate = CurrencyRate(order, &acct, quote);
  const double value = qty * price * multiplier * rate;
  // MarginAdj is a percentage: 30 on a value of 10,000 gives 3,000.
  if (risk && risk->MarginAdj > 0) return value * risk->MarginAdj / 100;
  if (instrument == 'E' && (acct.Flags3 & kLeveragedFunds)) {
    auto& funds = m_cache.GetLeveragedEtfs();
    auto fund = funds.find(sym);
    if (fund != funds.end() && fund->second) {
      // With a MarginMulti of 3, a buy of 10,000 counts as 7,500 and a sale of 10,000 as 9,000.
      return value * fund->second->MarginMulti * (IsBuyOrder(side) ? 0.25 : 0.3);
    }
  }
  if (const CMarginTierItem* tier =
          m_cache.MarginTiers().FindMarginTier(instrument, acct.Acct, price, side)) {
    // A tier has two parts that add up: 'D' is an amount per unit, 'P' a percentage of the price,
    // and another type adds nothing. For 100 at a price of 50, D with 2 gives 200 and P with 30
    // gives 1,500, together 1,700 before multiplier and currency rate.
    auto part = [&](char type, double amount) {
      if (type == 'D') return qty * amount;
      if (type == 'P') return qty * price * amount / 100;
      return 0.0;
    };
    return (part(tier->Type1, tier->Value1) + part(tier->Type2, tier->Value2)) * multiplier * rate;
  }
  return value;
}

bool COrderChecker::Exceeds(const COrderMsg& order, CMsgSubscriber* program, CBaseFrame* window,
                            double exposure, double limit, bool symbolLevel, bool exposureKind,
                            bool bpKind, bool variant) {
  // An exposure exactly at the limit still passes.
  if (!(exposure > limit)) return false;
  // With neither a program nor a window the answer is returned silently, so a caller can test
  // without telling anyone.
  if (program || window) {
    m_host.BringToFront(window);
    m_host.ShowExposureLimit(program, window, order, exposure, limit,
                             {symbolLevel, exposureKind, bpKind, variant});
    if (program) {
      m_host.SendGeneralMsgToLocal(15, program);
    } else {
      // The window is looked up again because it may have been closed while the message was
      // showing.
      m_host.BringToFront(StillOpen(window));
    }
  }
  return true;
}

// Returns true when the order may go. Positions are entered first, then open orders, then the
// order itself, so that earlier orders use up the position available for closing before the new
// one does.
bool COrderChecker::CheckBuyingPower(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                                     double buyingPower, double symbolBase, double multiplier,
                                     const CAcctItem& acct, double allowance, bool openOrdersCount,
                                     bool orderCounts, bool symbolLimit) {
  // A multiplier not above 0 counts as 1. With buying power 50,000, multiplier 2 and allowance
  // 10,000 the total limit is 70,000.
  const double f = (multiplier > 0 ? multiplier : 1.0) * allowance;
  const double totalLimit = f + buyingPower;
  const double symbolLimitValue = f + symbolBase;

  m_bpWork.Begin();
  if (const CItemInfo* holder = m_cache.Positions().FindAccountHolder(acct.Acct)) {
    for (const CPositionItemEx* p : holder->Positions) {
      // Option positions take no part in this test, and records are keyed by the bare symbol.
      if (p->Instrument == 'O') continue;
      SBpInfo& info = m_bpWork[p->Sym];
      info.instrument = p->Instrument;
      info.openQty = p->Position;
      // The sign comes from the position, so a short one is negative whichever sign the market
      // value carries.
      info.positionValue = p->Position < 0 ? -std::fabs(p->MarketValue) : std::fabs(p->MarketValue);
    }
  }
  auto addOrder = [&](const CString& sym, char side, int qty, double unitValue) {
    SBpInfo& info = m_bpWork[sym];
    // A symbol first met through an order has no position to supply its instrument.
    if (info.instrument == 0) info.instrument = 'E';
    int signedQty = SignedQty(side, qty);
    AddOrderToBpInfo(info, signedQty, qty, IsBuyOrder(side));
    const double value = std::abs(signedQty) * unitValue;
    if (IsBuyOrder(side)) {
      info.buyValue += value;
    } else {
      // Sales are summed as negative values, as RecordExposure expects.
      info.sellValue -= value;
    }
  };
  if (openOrdersCount) {
    if (const COrderStore* store = m_cache.GetOrderStore('E')) {
      const CCacheHost* session = m_cache.GetHost();
      // Only a change has a record of its own to leave out.
      const bool changing = order->IsReason(MsgReasons::Replace);
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct != acct.Acct) continue;
        // The order being changed is still among the open ones; counting it beside its replacement
        // would double it.
        if (changing && session && session->OrderMatchesMsg(*open, *order)) continue;
        addOrder(open->Sym, open->Side, open->LvsQty,
                 OpenOrderPrice(*open) * CurrencyRate(*order, &acct, nullptr));
      }
    }
  }
  if (orderCounts) {
    const int qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
    // ComputeOrderValue leaves its result in the order's ApproxPrice, so the field is saved and
    // put back to keep the check from altering the order. A value of 5,000 for 200 gives 25 per
    // unit.
    const double saved = order->ApproxPrice;
    const bool found = ComputeOrderValue(order, qty, &acct);
    const double unit = found && qty > 0 ? order->ApproxPrice / qty : 0;
    order->ApproxPrice = saved;
    addOrder(order->Sym, order->Side, qty, unit);
  }
  double exposure = 0;
  // Symbols are added without offsetting: a short in one does not reduce a long in another.
  m_bpWork.ForEach([&](const SBpInfo& info) { exposure += RecordExposure(info); });
  // Find is used so that a symbol with nothing counted reads as 0 without a record being made for
  // it.
  const SBpInfo* mine = m_bpWork.Find(order->Sym);
  const double symbolExposure = mine ? RecordExposure(*mine) : 0;
  // Stored before the limits are tested, so the figures are there whether the order passes or not.
  m_lastExposure = exposure;
  m_lastSymbolExposure = symbolExposure;

  // The total limit comes first, and failing it skips the symbol limit, so at most one message is
  // shown.
  if (Exceeds(*order, program, window, exposure, totalLimit, false, false, !symbolLimit,
              orderCounts)) {
    return false;
  }
  return !(symbolLimit && Exceeds(*order, program, window, symbolExposure, symbolLimitValue, true,
                                  false, false, orderCounts));
}

// Works like CheckBuyingPower, but values orders by MarginValue, brings in options, always counts
// the order itself and has one limit for the whole account.
bool COrderChecker::CheckAccountExposure(COrderMsg* order, CMsgSubscriber* program,
                                         CBaseFrame* window, double base, const CAcctItem& acct,
                                         double allowance, bool openOrdersCount,
                                         const CRiskItem* risk) {
  const double limit = base + allowance;
  m_bpWork.Begin();
  if (const CItemInfo* holder = m_cache.Positions().FindAccountHolder(acct.Acct)) {
    for (const CPositionItemEx* p : holder->Positions) {
      // The key carries the instrument, so records of different instruments with the same symbol
      // stay apart.
      SBpInfo& info = m_bpWork[m_cache.AddInstrumentSuffix(p->Sym, p->Instrument)];
      info.instrument = p->Instrument;
      info.openQty = p->Position;
      info.positionValue = p->Position < 0 ? -std::fabs(p->MarketValue) : std::fabs(p->MarketValue);
    }
  }
  auto addOrder = [&](const CString& sym, char instrument, char side, int qty, double price) {
    const CString key = m_cache.AddInstrumentSuffix(sym, instrument);
    SBpInfo& info = m_bpWork[key];
    if (info.instrument == 0) info.instrument = instrument;
    // The flag also remembers a failed lookup, so a key without a quote is searched for once per
    // test.
    if (!info.quoteLooked) {
      info.quote = m_cache.FindQuoteInfo(key);
      info.quoteLooked = true;
    }
    int signedQty = SignedQty(side, qty);
    AddOrderToBpInfo(info, signedQty, qty, IsBuyOrder(side));
    // Only the quantity left after closing is margined; an order that merely closes adds 0.
    const double value = price > 0 ? MarginValue(*order, side, instrument, sym, info.quote,
                                                 std::abs(signedQty), price, acct, risk)
                                   : 0;
    if (IsBuyOrder(side)) {
      info.buyValue += value;
    } else {
      info.sellValue -= value;
    }
  };
  if (openOrdersCount) {
    const CCacheHost* session = m_cache.GetHost();
    const bool changing = order->IsReason(MsgReasons::Replace);
    for (char instrument : {'E', 'O'}) {
      const COrderStore* store = m_cache.GetOrderStore(instrument);
      if (store == nullptr) continue;
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct != acct.Acct) continue;
        if (changing && session && session->OrderMatchesMsg(*open, *order)) continue;
        addOrder(open->Sym, instrument, open->Side, open->LvsQty, OpenOrderPrice(*open));
      }
    }
  }
  const int qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
  double price = order->LmtPrice > 0 ? order->LmtPrice : order->StpPrice;
  // Without a limit or stop price, a unit price is worked back from the order's computed value.
  // MarginValue applies currency rate and multiplier itself, so both are divided out here: 1,000
  // for 2 contracts with multiplier 100 and rate 1 gives 5.
  if (price <= 0) {
    const double saved = order->ApproxPrice;
    if (ComputeOrderValue(order, qty, &acct) && qty > 0) {
      const CQuoteInfo* quote = FindQuote(*order);
      double per = order->ApproxPrice / qty / CurrencyRate(*order, &acct, quote);
      if (quote && order->Instrument != 'E' && quote->Multiplier() > 0) per /= quote->Multiplier();
      price = per;
    }
    order->ApproxPrice = saved;
  }
  addOrder(order->Sym, order->Instrument, order->Side, qty, price);

  double exposure = 0;
  m_bpWork.ForEach([&](const SBpInfo& info) { exposure += RecordExposure(info); });
  m_lastExposure = exposure;
  return !Exceeds(*order, program, window, exposure, limit, false, true, false, true);
}

bool COrderChecker::CheckFuturesExposure(const CString& root, COrderMsg* order,
                                         const CAcctItem& acct, CMsgSubscriber* program,
                                         CBaseFrame* window, const SPositionData& data,
                                         double allowance) {
  // An ExposureLmt of 0 or less means the account has no futures limit to test.
  if (acct.ExposureLmt <= 0) return true;
  const double limit = acct.ExposureLmt + allowance;
  struct SRoot {
    int position = 0;
    int buyQty = 0;
    int sellQty = 0;
  };
  // Contracts are gathered by root, so different months offset each other: long 3 of one and short
  // 1 of another is a position of 2.
  std::unordered_map<CString, SRoot> roots;
  const CCacheHost* session = m_cache.GetHost();
  const bool changing = order->IsReason(MsgReasons::Replace);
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
  // The order always counts and also creates the entry of its root, which is read again after the
  // sum.
  add(root, order->Side, order->Qty);
  if (data.openCounts) {
    if (const COrderStore* store = m_cache.GetOrderStore('F')) {
      for (const COrderUpdateItem* open : store->GetOpenOrders()) {
        if (open->Acct != acct.Acct) continue;
        if (changing && session && session->OrderMatchesMsg(*open, *order)) continue;
        add(rootOf(open->Sym), open->Side, open->LvsQty);
      }
    }
  }
  double exposure = 0;
  auto& table = m_cache.GetFuturesRoots();
  for (const auto& [name, r] : roots) {
    // The larger outcome in contracts, with either side filled alone: position 2, buys 3 and sales
    // -5 give 2, 5 and 3, so 5.
    const int atRisk = std::max(
        {std::abs(r.position), std::abs(r.position + r.buyQty), std::abs(r.position + r.sellQty)});
    // The risk lookup takes an order message, so one is made up with just the account, the root
    // and the instrument.
    COrderMsg probe;
    probe.Acct = acct.Acct;
    probe.Sym = name;
    probe.Instrument = 'F';
    const CRiskItem* risk = m_cache.RiskItems().FindRiskItem(probe, name, false);
    auto entry = table.find(name);
    if (risk == nullptr || entry == table.end() || !entry->second) continue;
    // MarginAdj is a percentage of the root's margin: 5 contracts at 4,000 with 150 come to
    // 30,000.
    exposure +=
        std::fabs(atRisk * static_cast<double>(risk->MarginAdj) * entry->second->Margin / 100);
  }
  m_lastExposure = exposure;
  const int position = roots[root].position;
  const int signedQty = SignedQty(order->Side, order->Qty);
  // Marks the order as covering when it goes against the position, even if it is large enough to
  // turn it round.
  if ((position > 0 && signedQty < 0) || (position < 0 && signedQty > 0)) order->CoverPos = true;
  // An order that leaves the position no larger in size passes even above the limit, so an account
  // can always work its way down: long 5 and selling 8 ends at short 3 and is let through.
  if (std::abs(position + signedQty) <= std::abs(position)) return true;
  return !Exceeds(*order, program, window, exposure, limit, false, false, false, true);
}
