#pragma once
// CDestServices: what an order window fills in before it sends an order, from where the order
// goes and what is traded: the destination's defaults, real destination, time in force and
// currency, the listing exchange's destinations, the symbol's own destination and broker names,
// the price tick, the rate that turns the symbol's currency into the account's, and the
// account's limits. Look-ups of the destination and listing-exchange records, the tick tables,
// the quote records and the account records; the only side effect is that a currency rate may
// keep a currency pair's quote subscribed or add it to a quote request. GUI thread.
//
// A destination or listing-exchange record named "*" holds the defaults of its instrument.

#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class CAcctItem;
class CListExchInfo;
class CPropDestItemEx;
class CQuoteItem;
class CQuoteRqstMsg;

// The price a quote is worth: the ask when there is no bid, the bid when there is no ask, else
// the mid price.
double GetQuoteRefPrice(const CQuoteItem* quote);
// The account's buy and sell limits (day and night buying power) and its maximum loss, the
// smaller of the normal and the lite value where the account uses the lite layout.
double GetAcctBuyLimit(const CAcctItem& acct);
double GetAcctSellLimit(const CAcctItem& acct);
double GetAcctBuyingPower(const CAcctItem& acct);

class CDestServices : public virtual CServiceBase {
 public:
  // ---- Destination records
  const CPropDestItemEx* FindDestInfo(const CString& dest, char instrument) const;
  // Local tag 3 of the destination's record, its time in force and its currency.
  CString GetDestInfoText(const CString& dest, char instrument) const;
  CString GetDestInfoTif(const CString& dest, char instrument) const;
  CString GetDestInfoCurrency(const CString& dest, char instrument) const;
  // Of the destination's own record only.
  CString GetDestRealDest(const CString& dest, char instrument) const;
  // The destination's name when it is enabled for the instrument (exact case); else empty.
  CString ValidateDestName(const CString& dest, char instrument) const;

  // ---- Listing exchange
  const CListExchInfo* FindListExchInfo(const CString& exchange, char instrument) const;
  CString GetListExchDest(const CQuoteItem* quote, char instrument) const;
  CString GetListExchAltDest(const CQuoteItem* quote, char instrument) const;

  // ---- The symbol's own destination
  CString GetQuoteRecordText(const CString& sym) const;
  CString GetQuoteRecordDest(const CString& sym) const;
  CString GetSymbolDest(const CString& sym) const;
  // The broker name of `key` in the market of the symbol's suffix.
  CString LookupBrokerName(const CString& sym, const CString& key) const;

  // ---- Currency
  CString GetSymbolCurrency(const CString& dest, char instrument, const CQuoteItem* quote) const;
  // 1.0 for an account the cache does not hold.
  double GetCurrencyRate(const CString& sym, char instrument, const CString& acct,
                         const CQuoteItem* quote, CQuoteRqstMsg* request,
                         const CString& defaultCurrency);
  // The factor from the symbol's currency into the account's. Without a loaded pair quote the
  // pair is added to `request` (when quotes are on) and the result is 1.0 with `valid` false.
  double GetCurrencyRateEx(const CString& sym, char instrument, const CAcctItem& acct,
                           const CQuoteItem* quote, CQuoteRqstMsg* request, bool* valid,
                           const CString& defaultCurrency);
  // The factor from currency `from` into `to`, by the pair's quote as above.
  double GetPairRate(const CString& from, const CString& to, CQuoteRqstMsg* request, bool* valid);

  // ---- Ticks and quote prices
  // The tick of the market's table for the symbol's close; `defaultTick` without a record or
  // table.
  double GetTickSize(const CString& sym, double defaultTick) const;
  // The mid price when there are both sides, else the side a position would close against.
  static double GetQuoteMarkPrice(const CQuoteItem* quote, int position);
  // The side a position would close against, else its close price; 0 without either.
  static double GetQuoteExitPrice(const CQuoteItem* quote, int position, double closePrice);
  template <class PositionRecord>
  static double GetQuoteMarkPrice(const CQuoteItem* quote, const PositionRecord& position) {
    return GetQuoteMarkPrice(quote, position.Position);
  }
  template <class PositionRecord>
  static double GetQuoteExitPrice(const CQuoteItem* quote, const PositionRecord& position) {
    return GetQuoteExitPrice(quote, position.Position, position.ClosePrice);
  }

 private:
  // The field of the record for (name, instrument), or of the "*" record when there is none or
  // its field is exactly "*".
  template <class Field>
  CString DestInfoField(const CString& dest, char instrument, Field field) const;
  template <class Field>
  CString ListExchField(const CQuoteItem* quote, char instrument, Field field) const;
};
