// The order server's multi-leg option orders (a spread): the parent is kept with its legs, each
// leg an order of its own that the station knows by the temporary id it gave the leg, and the
// whole lives and dies together: filled at once, resting until the legs' market crosses its
// limit, or rejected when the quote server does not quote one of its legs; cancelled, its legs
// go with it.

#include <algorithm>
#include <map>

#include "msglib/orders/OrderLegItem.h"
#include "platform/base/Time.h"
#include "tools/OrderServer.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kComplexParent = 0x8;  // OrderFlags2 of a multi-leg order
constexpr int kComplexLeg = 0x10;    // OrderFlags2 of one of its legs

bool IsOpenOrder(const COrderUpdateItem& o) {
  return o.Status == OrderStatus::New || o.Status == OrderStatus::Replaced;
}

}  // namespace

bool COrderServer::IsSpreadParent(const COrderUpdateItem& order) {
  return order.Instrument == 'O' && (order.OrderFlags2 & kComplexParent) != 0;
}

bool COrderServer::IsSpreadLeg(const COrderUpdateItem& order) {
  return (order.OrderFlags2 & kComplexLeg) != 0;
}

std::vector<COrderUpdateItem*> COrderServer::LegsOf(const COrderUpdateItem& parent) {
  std::vector<COrderUpdateItem*> legs;
  for (auto& o : m_orders) {
    if (IsSpreadLeg(*o) && o->BatchId == parent.BatchId && o->Station == parent.Station)
      legs.push_back(o.get());
  }
  return legs;
}

void COrderServer::TakeSpread(CServerSession& session, const COrderMsg& order,
                              COrderUpdateItem& parent) {
  parent.OrderFlags2 |= kComplexParent;
  parent.SpreadId = order.SpreadId;
  parent.BatchId.Format("S%08d", parent.RecordId);
  const CString now = DateTimeToText(GetClock().Now());
  std::vector<COrderUpdateItem*> legs;
  for (const auto& item : order.Legs) {
    auto leg = std::make_unique<COrderUpdateItem>();
    leg->Station = parent.Station;
    leg->Instrument = item->LegInstrument == 'E' ? 'E' : 'O';
    leg->Acct = parent.Acct;
    leg->RecordId = m_nextRecordId++;
    leg->ExchOrderId.Format("T%08d", leg->RecordId);
    leg->TempId = item->LegTempId;
    leg->Side = item->LegSide;
    leg->Qty = order.Qty * item->LegRatioQty;
    leg->LvsQty = leg->Qty;
    leg->LegRatioQty = item->LegRatioQty;
    leg->Sym = item->LegSym;
    leg->Underlying = parent.Underlying;
    leg->Maturity = item->LegMaturity;
    leg->StrikePrice = item->LegStrikePrice;
    leg->PutCall = item->LegPutCall;
    leg->OpenClose = item->LegOpenClose;
    leg->PriceType = parent.PriceType;
    leg->Tif = parent.Tif;
    leg->Dest = parent.Dest;
    leg->OrderFlags2 = kComplexLeg;
    leg->BatchId = parent.BatchId;
    leg->SpreadId = parent.SpreadId;
    leg->Status = OrderStatus::New;
    leg->OrderTime = now;
    leg->UpdateTime = now;
    legs.push_back(leg.get());
    KeepOrder(std::move(leg));
  }
  // The parent as a spread, then its legs: the station files each under the id it gave it.
  PublishOrder(parent, &session);
  for (COrderUpdateItem* leg : legs) PublishOrder(*leg, &session);
  if (m_market) {
    for (COrderUpdateItem* leg : legs) m_market->Watch(leg->Sym, leg->Instrument);
    for (COrderUpdateItem* leg : legs) OnSpreadMarket(leg->Sym);
  } else if (m_fillAtOnce) {
    // Each leg at the side of its quote the station saw: a purchase at the ask, a sale at the
    // bid.
    std::map<CString, double> prices;
    for (const auto& item : order.Legs) {
      const bool buy = item->LegSide == 'B' || item->LegSide == 'C' || item->LegSide == 'M';
      const double quoted = buy ? item->AskPrice : item->BidPrice;
      prices[item->LegSym] = quoted > 0 ? quoted : item->LastPrice;
    }
    FillSpread(parent, &session, prices);
  }
}

void COrderServer::FillSpread(COrderUpdateItem& parent, CServerSession* origin,
                              const std::map<CString, double>& legPrices) {
  const CString now = DateTimeToText(GetClock().Now());
  for (COrderUpdateItem* leg : LegsOf(parent)) {
    if (!IsOpenOrder(*leg)) continue;
    const auto price = legPrices.find(leg->Sym);
    Fill(*leg, origin, price == legPrices.end() ? 0.0 : price->second);
  }
  parent.Status = OrderStatus::Filled;
  parent.CumExecQty = parent.Qty;
  parent.LvsQty = 0;
  parent.AvgExecPrice = parent.LmtPrice;
  parent.UpdateTime = now;
  PublishOrder(parent, origin);
}

void COrderServer::EndSpreadLegs(const COrderUpdateItem& parent) {
  for (COrderUpdateItem* leg : LegsOf(parent)) {
    if (!IsOpenOrder(*leg)) continue;
    if (parent.Status == OrderStatus::Rejected) {
      RejectUnknownSymbol(*leg);
      continue;
    }
    leg->Status = parent.Status;
    leg->LvsQty = 0;
    leg->UpdateTime = parent.UpdateTime;
    PublishOrder(*leg, nullptr);
  }
}

void COrderServer::OnSpreadMarket(const CString& sym) {
  for (auto& o : m_orders) {
    if (!IsSpreadParent(*o) || !IsOpenOrder(*o)) continue;
    const std::vector<COrderUpdateItem*> legs = LegsOf(*o);
    const bool hasSym =
        std::any_of(legs.begin(), legs.end(), [&](const auto* leg) { return leg->Sym == sym; });
    if (!hasSym) continue;
    // A leg the quote server does not quote rejects the spread, its legs with it.
    bool unquoted = false;
    bool quoted = true;
    double cost = 0;
    std::map<CString, double> prices;
    for (const COrderUpdateItem* leg : legs) {
      unquoted = unquoted || m_market->IsUnquoted(leg->Sym);
      const CMarketWatch::SQuote* quote = m_market->Find(leg->Sym);
      const bool buy = leg->Side == 'B' || leg->Side == 'C' || leg->Side == 'M';
      const double price = quote ? (buy ? quote->ask : quote->bid) : 0;
      quoted = quoted && price > 0;
      prices[leg->Sym] = price;
      // What buying the spread costs, a contract's price a share; shares count as they trade.
      const double shares = leg->Instrument == 'E' ? leg->LegRatioQty / 100.0 : leg->LegRatioQty;
      cost += (buy ? price : -price) * shares;
    }
    if (unquoted) {
      RejectUnknownSymbol(*o);
      EndSpreadLegs(*o);
      continue;
    }
    // The legs' sides say what is bought and sold, and `cost` is the spread's price as the
    // station signs it (a credit below 0): a purchase fills at its limit or under, a sale at
    // its limit or over.
    const bool limited = o->PriceType == 5 || o->PriceType == 6;
    const bool crosses = o->Side == 'B' ? cost <= o->LmtPrice + 1e-9 : cost >= o->LmtPrice - 1e-9;
    if (quoted && (!limited || crosses)) FillSpread(*o, nullptr, prices);
  }
}
