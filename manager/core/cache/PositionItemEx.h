#pragma once
// CPositionItemEx: the cache's record of one position (an account's holding in one symbol of one
// instrument class). It is the server's position record plus what the station derives from it:
// the quantities and averages of the traded counters, the figures the position holders compute
// from quotes (profit and loss, market value, exposure, greeks, fees), and the nine money
// amounts exactly as the server sent them.
//
// The server's amounts are in the symbol's currency and, for futures and options, per unit of
// the contract. A holder's recalculation rebuilds the live amounts from the kept ones each time,
// so any number of recalculations never compounds a conversion, and a copy with the received
// amounts put back shows them as they came.

#include "msglib/orders/PositionItem.h"

class CItemInfo;
class CPositionMsg;
struct SPositionLookup;

// Where the position store last found a record's look-ups and the underlying holder it listed
// the record in, so that a recalculation reaches them without a search. It names the store that
// set it; a copy of the record starts without one.
struct SLookupLink {
  SLookupLink() = default;
  SLookupLink(const SLookupLink&) {}
  // Assigning keeps the link, from itself as from any other record.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  SLookupLink& operator=(const SLookupLink&) { return *this; }

  unsigned Store = 0;  // the store's serial number; 0 for none
  SPositionLookup* Lookup = nullptr;
  unsigned Pass = 0;  // the look-up pass that last found `Lookup` right for the record
  // The underlying holder the record was last listed in, valid while the store's underlying
  // holders are still of the generation noted (0 for none).
  CItemInfo* Underlying = nullptr;
  unsigned UnderlyingGeneration = 0;
};

// What Recalc derives from the server's counters.
struct SPositionCounts {
  bool Valid = false;  // set by Recalc; cleared at the end of each periodic recalculation
  int Position = 0;    // OpeningPosition + SharesBot - SharesSld
  int Net = 0;         // SharesBot - SharesSld
  int Tickets = 0;
  int Volume = 0;
  double AvgCost = 0;
  double AvgBuyPrice = 0;
  double AvgSellPrice = 0;
  double AvgSellLongPrice = 0;
  double AvgSellShortPrice = 0;
};

// What the holders compute from quotes, rates and trades. Amounts are in the account's currency
// unless the name ends in Sym.
struct SPositionFigures {
  double PosDelta = 0;
  double PosGamma = 0;
  double PosTheta = 0;
  double DeltaDollars = 0;
  double DeltaDollarsPct = 0;
  double EquivQty = 0;
  double UnrealizedSym = 0;
  double TotalPnlSym = 0;
  double ExposureSym = 0;
  double NetPnlSym = 0;
  double RealSym = 0;
  double Unrealized = 0;
  double TotalPnl = 0;
  double CostBasis = 0;
  double DayCost = 0;
  double Exposure = 0;
  double MarketValue = 0;
  // Beside the market value it is worked out from: the cycle's walk that sets it reads one line.
  double GrossValuePct = 0;
  double UnrealPerShare = 0;
  double FromHighLow = 0;
  double CostPct = 0;
  double DayPnl = 0;
  double BuyVsVwap = 0;
  double SellVsVwap = 0;
  double PctGain = 0;
  double Fees = 0;
  double NetPnl = 0;
};

// The nine money amounts as received, in the order the record keeps them.
struct SPositionBaseValues {
  double BaseReal = 0;
  double BaseDollarsBot = 0;
  double BaseDollarsSld = 0;
  double BaseDollarsSldLong = 0;
  double BaseDollarsSldShort = 0;
  double BasePositionCost = 0;
  double BaseDayPositionCost = 0;
  double BaseMarginReq = 0;
  double BaseMarginRelease = 0;
};

class CPositionItemEx : public CPositionItem,
                        public SPositionCounts,
                        public SPositionFigures,
                        public SPositionBaseValues {
 public:
  CPositionItemEx() { Init(); }
  // Every field of a listed record, its amounts kept as received, then Recalc.
  explicit CPositionItemEx(const CPositionItem* item);
  CPositionItemEx(const CPositionItemEx&) = default;
  CPositionItemEx& operator=(const CPositionItemEx&) = default;
  ~CPositionItemEx() override = default;

  // Zeroes the derived figures and the kept amounts, then clears the record as the server's record
  // does.
  void Init();
  // The counters' quantities and averages; reads only the server's fields and sets Valid.
  void Recalc();
  // Keeps the amounts of a listed record, or of a position update, as received.
  void SaveBaseValues(const CPositionItem* item);
  void SetBaseValues(const CPositionMsg* msg);
  // Puts the received amounts back into the live ones.
  void RestoreBaseValues();
  // Every live amount := the received one times `rate`, and times `multiplier` after that.
  void ScaleBaseValues(double rate, double multiplier = 1);
  // Zeroes what the holders compute, except the fee estimate and the share of the gross value.
  void ClearComputedFigures();

  // The position store's own; no figure of the record.
  SLookupLink LookupLink;
};
