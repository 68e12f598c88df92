/*
 * Keeps a position's money amounts in two copies, the live ones that calculations use and the base
 * ones as received, and derives quantities and average prices from the trade counters. One table
 * of member pointers ties the copies together, so saving, restoring and scaling are the same loop
 * run in different directions. Base values must be set before a restore or a scale, since both
 * overwrite the live amounts.
 */
#include "manager/core/cache/PositionItemEx.h"

#include <cstddef>

#include "msglib/orders/PositionMsgs.h"
#include "platform/base/ChunkCopy.h"

namespace {

// Each received amount: where the record, a position update and the kept copy hold it.
struct AmountColumn {
  double CPositionItem::*live;
  double CPositionMsg::*update;
  double SPositionBaseValues::*base;
};
// Four methods walk this table, so an amount without a row here would be neither kept, restored
// nor scaled.
constexpr AmountColumn kAmounts[] = {
    {&CPositionItem::Real, &CPositionMsg::Real, &SPositionBaseValues::BaseReal},
    {&CPositionItem::DollarsBot, &CPositionMsg::DollarsBot, &SPositionBaseValues::BaseDollarsBot},
    {&CPositionItem::DollarsSld, &CPositionMsg::DollarsSld, &SPositionBaseValues::BaseDollarsSld},
    {&CPositionItem::DollarsSldLong, &CPositionMsg::DollarsSldLong,
     &SPositionBaseValues::BaseDollarsSldLong},
    {&CPositionItem::DollarsSldShort, &CPositionMsg::DollarsSldShort,
     &SPositionBaseValues::BaseDollarsSldShort},
    {&CPositionItem::PositionCost, &CPositionMsg::PositionCost,
     &SPositionBaseValues::BasePositionCost},
    {&CPositionItem::DayPositionCost, &CPositionMsg::DayPositionCost,
     &SPositionBaseValues::BaseDayPositionCost},
    {&CPositionItem::MarginReq, &CPositionMsg::MarginReq, &SPositionBaseValues::BaseMarginReq},
    {&CPositionItem::MarginRelease, &CPositionMsg::MarginRelease,
     &SPositionBaseValues::BaseMarginRelease},
};

// The figures end without padding that the record could use.
constexpr SPositionFigures kBlankFigures{};
// Tail padding of a base class may hold members of the next base, which a whole-struct copy could
// overwrite. A field added after NetPnl stops the build here.
static_assert(offsetof(SPositionFigures, NetPnl) + sizeof(double) == sizeof(SPositionFigures));

double Average(double dollars, int quantity) {
  return quantity > 0 ? dollars / static_cast<double>(quantity) : 0;
}

}  // namespace

CPositionItemEx::CPositionItemEx(const CPositionItem* item) {
  Init();
  if (item == nullptr) return;
  static_cast<CPositionItem&>(*this) = *item;
  SaveBaseValues(item);
  Recalc();
}

void CPositionItemEx::Init() {
  static_cast<SPositionCounts&>(*this) = SPositionCounts();
  static_cast<SPositionFigures&>(*this) = SPositionFigures();
  static_cast<SPositionBaseValues&>(*this) = SPositionBaseValues();
  Clear();
}

// Net comes first because Position adds it to the opening quantity: opening 100, bought 50, sold
// 30 gives Net 20, Position 120, Volume 80. A PositionCost of -1200 then averages to 10.
void CPositionItemEx::Recalc() {
  Net = SharesBot - SharesSld;
  Tickets = TicketsBot + TicketsSld;
  Position = OpeningPosition + Net;
  Volume = SharesBot + SharesSld;
  Valid = true;
  // PositionCost is negative for a long position, so both sides average to a positive cost.
  AvgCost = Position != 0 ? PositionCost / -static_cast<double>(Position) : 0;
  AvgBuyPrice = Average(DollarsBot, SharesBot);
  AvgSellPrice = Average(DollarsSld, SharesSld);
  AvgSellLongPrice = Average(DollarsSldLong, SharesSldLong);
  AvgSellShortPrice = Average(DollarsSldShort, SharesSldShort);
}

void CPositionItemEx::SaveBaseValues(const CPositionItem* item) {
  if (item == nullptr) return;
  for (const AmountColumn& c : kAmounts) this->*c.base = item->*c.live;
}

void CPositionItemEx::SetBaseValues(const CPositionMsg* msg) {
  if (msg == nullptr) return;
  for (const AmountColumn& c : kAmounts) this->*c.base = msg->*c.update;
}

void CPositionItemEx::RestoreBaseValues() {
  for (const AmountColumn& c : kAmounts) this->*c.live = this->*c.base;
}

// Reads the base and never the live value, so repeating a call gives the same result: base 2, rate
// 1.5, multiplier 100 gives 300 each time.
void CPositionItemEx::ScaleBaseValues(double rate, double multiplier) {
  for (const AmountColumn& c : kAmounts) this->*c.live = this->*c.base * rate * multiplier;
}

void CPositionItemEx::ClearComputedFigures() {
  const double fees = Fees;
  const double grossValuePct = GrossValuePct;
  // The cycle clears every position's figures.
  CopyInChunks<SPositionFigures>(*this, kBlankFigures);
  Fees = fees;
  GrossValuePct = grossValuePct;
}
