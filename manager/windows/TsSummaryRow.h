#pragma once
// CTsSummaryRow: one row of a trade summary, the executions of one symbol, account, side,
// instrument and position effect added up. The allocation dialog lists its executions by these
// rows; the trade summary window shows the same record, kept current from the account's
// position and charged commission per order of the executions attached to it.

#include <unordered_map>
#include <vector>

#include "platform/base/String.h"

class CBaseCache;
class CPositionItemEx;
class CTradeUpdateItem;

// The schedule terms one trade is charged by, and its charge.
struct STradeCommission {
  double Amount = 0;    // of this execution
  double Min = 0;       // per order; 0: no floor
  double Max = 0;       // per order; 0: no cap
  double Addition = 0;  // per order, on top
  double PerOrder = 0;  // a fixed charge per order replacing the executions' sum when above 0
};

class CTsSummaryRow {
 public:
  CTsSummaryRow() = default;
  CTsSummaryRow(const CTsSummaryRow&) = default;
  CTsSummaryRow& operator=(const CTsSummaryRow&) = default;
  virtual ~CTsSummaryRow() = default;

  // What the executions of the row have in common, as one text.
  CString Key;
  CString Acct;
  // The side as the user reads it; SideCode ("B", "S", "SS") is what rows are told apart by.
  CString SideText;
  CString SideCode;
  CString Symbol;
  CString Dest;
  char16_t PosEffect = 0;
  int Qty = 0;
  // Sum of quantity times price over the row's executions.
  double Value = 0;
  double AvgPrice = 0;

  // The trade summary's own part.
  const CPositionItemEx* Position = nullptr;  // borrowed; null once the cache let it go
  bool Listed = false;                        // passed the filter when last tested
  double Commission = 0;
  double SecFee = 0;
  double NetAmount = 0;
  char Instrument = 'E';
  CString SymbolName;
  CString BoAcct;
  CString AcctDescription;
  CString Currency;
  CString SettleDate;
  CString TradeDate;
  // Record numbers of the attached trades, and the commission of each of their orders (its
  // entry count is the row's ticket count).
  std::vector<int> TradeIds;
  std::unordered_map<int, double> OrderCommissions;
  // Per order: what its executions came to before floor, cap and addition (in Amount), and the
  // terms of its last execution, which decide the order's charge.
  std::unordered_map<int, STradeCommission> OrderTerms;

  bool IsBuy() const { return SideCode == "B"; }
  int Tickets() const { return static_cast<int>(OrderCommissions.size()); }

  // The charge of one trade by the first terms that name it: the trade's schedule or its own
  // rate, its order's schedule, then the account's equity or option terms. A schedule the cache
  // does not know, or an account it does not know, charges nothing.
  static STradeCommission CalcTradeCommission(const CBaseCache& cache,
                                              const CTradeUpdateItem& trade);
  // Charges every order of the attached trades (floor, cap and addition per order), then the
  // net amount. Trades the cache no longer has are left out.
  void RecalcCommission(const CBaseCache& cache);
  // The same for one trade just attached: only its order is charged again, so that a row of a
  // long day takes its next execution without going over the others.
  void AddTradeCommission(const CBaseCache& cache, const CTradeUpdateItem& trade);
  // Buys cost fee and commission on top; sales yield less by them.
  void CalcNetAmount();
};
