#pragma once
// CItemInfo: a position holder. It lists position records and keeps running totals over them;
// the cache keeps four kinds (per account, per back-office group, per symbol and per underlying
// and account). An account holder's full recalculation turns quotes, currency rates and
// contract multipliers into profit and loss, market value, exposure, buying power and greeks,
// then checks the account's risk limits; the group risk window, the position summary, the order
// checks and the main window read its totals, and the master groups sum them.
//
// A holder lends its records: the position store owns every record and takes one out of every
// holder before it deletes it, so no listed pointer ever dangles.

#include <vector>

#include "manager/core/services/RiskAlertArms.h"
#include "platform/base/String.h"

class CAcctItem;
class CLocalAcctInfo;
class CPositionItemEx;
class CPositionStore;
class CQuoteInfo;
class CSymItem;
struct SPositionSettings;

// The totals of a holder. Amounts are in the account's currency unless the name ends in Sym;
// the buying powers are -1 while not computed.
struct SHolderTotals {
  int SharesBot = 0;
  int SharesSld = 0;
  int Volume = 0;
  int SharesSldLong = 0;
  int SharesSldShort = 0;
  int AbsPosition = 0;
  int Position = 0;
  int TicketsBot = 0;
  int TicketsSld = 0;
  int TicketsSldLong = 0;
  int TicketsSldShort = 0;
  int AbsOpeningPosition = 0;
  int LongShares = 0;
  int ShortShares = 0;
  int SeqNo = 0;
  double DollarsBot = 0;
  double DollarsSld = 0;
  double DollarsSldLong = 0;
  double DollarsSldShort = 0;
  double Real = 0;
  double Unrealized = 0;
  double TotalPnl = 0;
  double LongValue = 0;
  double ShortValue = 0;
  double GrossValue = 0;
  double NetValue = 0;
  double Leverage = 0;
  double AvgUnrealPerShare = 0;
  double AvgGrossPerShare = 0;
  double AcctValue = 0;
  double Exposure = 0;
  double PeakExposure = 0;
  double BpLeftExposure = -1;
  double DayBp = -1;
  double NightBp = -1;
  double FloatBp = -1;
  double BpLeftGross = -1;
  double DayPnl = 0;
  double Delta = 0;
  double Gamma = 0;
  double Theta = 0;
  double MaxProfit = 0;
  double EquityBp = -1;
  double MarginRelease = 0;
  double DeltaDollars = 0;
  double DeltaDollarsPct = 0;
  double EquivQty = 0;
  double RealSym = 0;
  double UnrealizedSym = 0;
  double TotalPnlSym = 0;
  double ExposureSym = 0;
};

class CItemInfo : public CRiskAlertArms, public SHolderTotals {
 public:
  // `store` answers the quotes, rates and settings a recalculation needs; without one a
  // recalculation only resets the totals.
  explicit CItemInfo(CPositionStore* store = nullptr);
  CItemInfo(const CItemInfo&) = delete;
  CItemInfo& operator=(const CItemInfo&) = delete;
  virtual ~CItemInfo() = default;

  // No account record, armed alerts, every total 0 (buying powers -1), the list emptied.
  void ResetTotals();
  // The total P&L on the account's balance figure (its maintenance excess or net liquidity, by
  // its third flag word), as the account list shows it.
  double CurrentBalance() const { return TotalPnl + BaseEquity(); }
  // With `full` the records' figures are computed from quotes and the account checked after;
  // without, the figures of the last full recalculation are summed. `bySymbol` also rebuilds
  // the symbol holders and the gross market value of all accounts.
  void RecalcTotals(bool full, bool bySymbol);
  // Adds one record's computed figures (a symbol or underlying holder).
  void AddPositionToTotals(CPositionItemEx* p, const CSymItem* fut, const CQuoteInfo* q,
                           double rate);
  // The light recalculation of a holder that lists `p` alone, given the futures record and the
  // complete currency rate its look-ups give: the periodic cycle runs it while the account's
  // full recalculation has the record's figures at hand.
  void RecalcSingleLight(const CPositionItemEx& p, const CSymItem* fut, double rate);
  // The record's commissions and fees of the day's trades, and its net results.
  void EstimateFees(CPositionItemEx* p);

  // The checks after a full recalculation, in the order they run.
  void CalcRatios();
  void CheckBpUsage();
  void CheckMaxLoss();
  void CheckMinBalance();
  void CheckMaxProfitLoss();

  bool Lists(const CPositionItemEx* p) const;
  // The first listed record of that symbol (and account, when given) and class, or null.
  CPositionItemEx* FindListed(const CString& sym, char instrument, const CString* acct) const;
  void SetStore(CPositionStore* store) { m_store = store; }

  const CAcctItem* AcctRecord = nullptr;  // borrowed from the account records; none for some
  // Usage levels, set after a full recalculation.
  bool BpWarning = false;
  bool LossWarning = false;
  bool BpAlert = false;
  bool LossAlert = false;
  bool MinBalBreached = false;
  // Every quote and currency rate the last full recalculation needed was there.
  bool QuotesComplete = false;
  std::vector<CPositionItemEx*> Positions;  // borrowed from the position store
  short OptionsRiskInclude = 0;             // the options risk window's own mark
  CString UnderlyingName;                   // of an underlying holder
  CString AcctName;
  unsigned StoreIndex = 0;  // the position store's own: an underlying holder's place in its walk

 private:
  // AddPositionToTotals with the record's account record known.
  void AddPositionToTotals(const CPositionItemEx& p, const CAcctItem& acct, const CSymItem* fut,
                           double rate);
  // The equity the account's buying power rests on: MaintExcess or NetLiq by Flags3 bit 27.
  static double BaseEquityOf(const CAcctItem& acct);
  double BaseEquity() const;
  // Sums of one record's counters, realized amounts, and unrealized results and greeks.
  void AddCounters(const CPositionItemEx& p);
  void AddRealized(const CPositionItemEx& p);
  void AddResults(const CPositionItemEx& p);
  // The profit that counts towards buying power by Flags bits 16 and 17.
  double BuyingPowerPnl() const;
  void RecalcPosition(CPositionItemEx& p, const SPositionSettings& settings, const CQuoteInfo* q,
                      const CQuoteInfo* u, const CSymItem* fut, double rate,
                      double& unrealPerShareSum);
  void CalcAccountTotals(double unrealPerShareSum);
  // Step one of both recalculations: every total 0 but the account's number and the day's best
  // profit, the quotes complete until a record finds one missing.
  void RestartTotals();
  // A risk alert may fire only with quotes on, every quote present and the positions loaded.
  bool MayRaiseAlerts() const;

  // The account's day peaks as last found, for the account record and the generation of the
  // local records noted.
  CLocalAcctInfo& LocalAcctInfo();

  CPositionStore* m_store = nullptr;
  CLocalAcctInfo* m_local = nullptr;
  const CAcctItem* m_localOf = nullptr;
  unsigned m_localGeneration = 0;
};
