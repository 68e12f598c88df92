/*
 * Resolves order defaults, routing, currency factors, tick sizes and reference prices from records
 * that Host() supplies. Many look-ups go from a specific record to a fallback: the "*" record, a
 * symbol code, or a default the caller passed in. The currency functions narrow the question in
 * steps: GetCurrencyRate finds the account, GetCurrencyRateEx settles the two currencies, and
 * GetPairRate gets the factor and is where a pair is subscribed or added to a request. Missing
 * records give empty texts, null pointers or neutral numbers instead of errors.
 */
#include "manager/core/services/DestServices.h"

#include <algorithm>

#include "manager/admin/DestInfoList.h"
#include "manager/admin/ListExchInfo.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/services/TickSizeRow.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr int kSmartDestText = 2947;
// Serves twice: a rate below it counts as no rate, and a close that exceeds a tick row's bound by
// no more than this still belongs to that row.
constexpr double kPriceTolerance = 1e-10;
constexpr unsigned kLiteLayout = 0x4000;    // Flags3
constexpr unsigned kLossInPercent = 0x400;  // Flags3
constexpr unsigned kLiteLossInPercent = 0x2000;

bool UsesLite(const CAcctItem& acct) { return (acct.Flags3 & kLiteLayout) != 0; }

}  // namespace

double GetQuoteRefPrice(const CQuoteItem* quote) {
  if (!quote) return 0;
  // Prices of zero or less count as missing. Bid 9.98 and ask 10.00 give 9.99; bid 0 and ask 10.00
  // give 10.00; with neither the result is 0.
  if (quote->BidPrice <= 0) return quote->AskPrice > 0 ? quote->AskPrice : 0;
  if (quote->AskPrice <= 0) return quote->BidPrice;
  return (quote->BidPrice + quote->AskPrice) / 2;
}

double GetAcctBuyLimit(const CAcctItem& acct) {
  return UsesLite(acct) ? std::min(acct.DayBuyPower, acct.DayBuyPowerLite) : acct.DayBuyPower;
}

double GetAcctSellLimit(const CAcctItem& acct) {
  return UsesLite(acct) ? std::min(acct.NightBuyPower, acct.NightBuyPowerLite) : acct.NightBuyPower;
}

double GetAcctBuyingPower(const CAcctItem& acct) {
  // The result is a percentage or an amount depending on the flags, so the number alone does not
  // tell its unit. With the lite layout kLiteLossInPercent decides this and kLossInPercent is not
  // looked at.
  if (!UsesLite(acct)) return (acct.Flags3 & kLossInPercent) ? acct.MaxLossPct : acct.MaxLoss;
  return (acct.Flags3 & kLiteLossInPercent) ? std::min(acct.MaxLossPct, acct.MaxLossPctLite)
                                            : std::min(acct.MaxLoss, acct.MaxLossLite);
}

// ---- Destination records

template <class Field>
CString CDestServices::DestInfoField(const CString& dest, char instrument, Field field) const {
  const CPropDestItemEx* record = FindDestInfo(dest, instrument);
  // An empty field is a real value here and is returned as it is; only a missing record or an
  // exact "*" leads to the defaults.
  if (!record || record->*field == "*") record = FindDestInfo("*", instrument);
  return record ? record->*field : CString();
}

const CPropDestItemEx* CDestServices::FindDestInfo(const CString& dest, char instrument) const {
  const CDestInfoList* list = Host().GetDestInfoList();
  // The leading :: picks the free function; without it the name would find this member, which does
  // not take a list.
  return list ? ::FindDestInfo(*list, dest, instrument) : nullptr;
}

CString CDestServices::GetDestInfoText(const CString& dest, char instrument) const {
  return DestInfoField(dest, instrument, &CPropDestItemEx::DefaultAcct);
}

CString CDestServices::GetDestInfoTif(const CString& dest, char instrument) const {
  return DestInfoField(dest, instrument, &CPropDestItemEx::DefaultTif);
}

CString CDestServices::GetDestInfoCurrency(const CString& dest, char instrument) const {
  return DestInfoField(dest, instrument, &CPropDestItem::Currency);
}

CString CDestServices::GetDestRealDest(const CString& dest, char instrument) const {
  const CPropDestItemEx* record = FindDestInfo(dest, instrument);
  return record ? record->RealDest : CString();
}

CString CDestServices::ValidateDestName(const CString& dest, char instrument) const {
  CString smart = LoadResText(kSmartDestText);
  // The smart destination needs no record and is accepted for any instrument. The empty check
  // keeps an empty `dest` from matching a text that could not be loaded.
  if (!smart.IsEmpty() && dest == smart) return smart;
  if (const CDestInfoList* list = Host().GetDestInfoList()) {
    for (const auto& record : *list) {
      // The search goes on past a record of the right name that is disabled or belongs to another
      // instrument, since a later one may still fit.
      if (record->Dest == dest && record->Instrument == instrument && record->Enabled) {
        return record->Dest;
      }
    }
  }
  return {};
}

// ---- Listing exchange

const CListExchInfo* CDestServices::FindListExchInfo(const CString& exchange,
                                                     char instrument) const {
  const CListExchMap* map = Host().GetListExchMap();
  if (!map) return nullptr;
  auto it = map->find(ListExchKey(exchange, instrument));
  return it == map->end() ? nullptr : it->second.get();
}

template <class Field>
CString CDestServices::ListExchField(const CQuoteItem* quote, char instrument, Field field) const {
  const CListExchInfo* record =
      FindListExchInfo(CCodeTexts::GetMarketText(quote, false), instrument);
  if (!record || record->*field == "*") record = FindListExchInfo("*", instrument);
  return record ? record->*field : CString();
}

CString CDestServices::GetListExchDest(const CQuoteItem* quote, char instrument) const {
  return ListExchField(quote, instrument, &CListExchInfo::Dest);
}

CString CDestServices::GetListExchAltDest(const CQuoteItem* quote, char instrument) const {
  return ListExchField(quote, instrument, &CListExchInfo::CoverDest);
}

// ---- The symbol's own destination

CString CDestServices::GetQuoteRecordText(const CString& sym) const {
  return Host().FindQuoteRecord(sym).OrderText;
}

CString CDestServices::GetQuoteRecordDest(const CString& sym) const {
  return Host().FindQuoteRecord(sym).OrderDest;
}

CString CDestServices::GetSymbolDest(const CString& sym) const {
  CString dest = GetQuoteRecordDest(sym);
  // A destination on the quote record wins; the symbol code is tried only when there is none and
  // symbol codes are switched on.
  if (!dest.IsEmpty() || !Host().IsSymCodeOn()) return dest;
  // Whichever separator comes last starts the code: "BRK.A US" has a dot at 3 and a blank at 5, so
  // the code is "US". A separator that is absent gives -1 and loses the comparison.
  const int p = std::max(sym.ReverseFind(' '), sym.ReverseFind('.'));
  if (p < 0 || p == sym.GetLength() - 1) return {};
  const CString* code = Host().FindSymbolCode(sym.Mid(p + 1));
  return code ? *code : CString();
}

CString CDestServices::LookupBrokerName(const CString& sym, const CString& key) const {
  // The suffix is cut from the server notation, not from the symbol as given, because that is the
  // form whose last dot precedes the market.
  const CString server = CSymbolTests::ToServerNotation(sym, Host().GetHomeMarketCode());
  const int dot = server.ReverseFind('.');
  if (dot < 0 || dot == server.GetLength() - 1) return {};
  const CString* name = Host().FindBrokerName(server.Mid(dot + 1), key);
  return name ? *name : CString();
}

// ---- Currency

CString CDestServices::GetSymbolCurrency(const CString& dest, char instrument,
                                         const CQuoteItem* quote) const {
  if (quote && !CurrencyOf(*quote).IsEmpty()) return CurrencyOf(*quote);
  return GetDestInfoCurrency(dest, instrument);
}

double CDestServices::GetCurrencyRate(const CString& sym, char instrument, const CString& acct,
                                      const CQuoteItem* quote, CQuoteRqstMsg* request,
                                      const CString& defaultCurrency) {
  const CAcctItem* record = Host().FindAccount(acct);
  if (!record) return 1.0;
  return GetCurrencyRateEx(sym, instrument, *record, quote, request, nullptr, defaultCurrency);
}

double CDestServices::GetCurrencyRateEx(const CString& sym, char instrument, const CAcctItem& acct,
                                        const CQuoteItem* quote, CQuoteRqstMsg* request,
                                        bool* valid, const CString& defaultCurrency) {
  // Without a quote from the caller the cached one is used, and it may be null too; the currency
  // then comes from the fallbacks below.
  if (!quote) quote = Host().FindQuoteRecord(Host().AddInstrumentSuffix(sym, instrument)).Item;
  CString acctCurrency = acct.BaseCurrency;
  acctCurrency.Trim();
  if (acctCurrency.IsEmpty()) acctCurrency = "USD";
  CString symCurrency = quote ? CurrencyOf(*quote) : CString();
  // The symbol's currency is settled in a fixed order: the quote, the traded currency the host
  // knows, the caller's default, then USD.
  if (symCurrency.IsEmpty()) symCurrency = Host().GetTradedCurrency(sym);
  if (symCurrency.IsEmpty()) symCurrency = defaultCurrency;
  if (symCurrency.IsEmpty()) symCurrency = "USD";

  return GetPairRate(symCurrency, acctCurrency, request, valid);
}

double CDestServices::GetPairRate(const CString& from, const CString& to, CQuoteRqstMsg* request,
                                  bool* valid) {
  double rate = 1.0;
  // The same text is the same currency: the account cycle asks this for every held symbol, and
  // normalizing reads resource texts.
  if (from != to && CCodeTexts::NormalizeCurrency(from) != CCodeTexts::NormalizeCurrency(to)) {
    const CString pair = CCodeTexts::FormatCurrencyPair(from, to);
    const SQuoteRecordView pairQuote = Host().FindQuoteRecord(pair);
    if (pairQuote && pairQuote.Loaded) {
      rate = pairQuote.MidPrice;
      Host().SubscribeQuote(pair);
    } else {
      // Zero sends this case into the failure branch below, which also catches a loaded pair whose
      // mid price is zero.
      rate = 0;
      // The "@*" form is how the request lists a pair added with "*", so repeated calls with one
      // request add the pair once.
      if (request && Host().IsQuotesWanted() && !request->HasSym(pair + "@*")) {
        request->AddSym(pair, "*");
      }
    }
    if (rate < kPriceTolerance) {
      // `valid` is cleared on failure but not set on success, so the caller has to start it as
      // true.
      if (valid) *valid = false;
      return 1.0;
    }
  }
  // GBX is a hundredth of a pound: a rate of 1.25 from GBX becomes 0.0125, and a rate of 0.8 into
  // GBX becomes 80. With GBX on both sides the two steps cancel out.
  if (from == "GBX") rate /= 100;
  if (to == "GBX") rate *= 100;
  return rate;
}

// ---- Ticks and quote prices

double CDestServices::GetTickSize(const CString& sym, double defaultTick) const {
  const SQuoteRecordView record = Host().FindQuoteRecord(sym);
  if (!record) return defaultTick;
  const CString server = CSymbolTests::ToServerNotation(sym, Host().GetHomeMarketCode());
  const CString market = CSymbolTests::HasMarketSuffixText(server) ? server.Right(2) : "US";
  const CTickSizeRows* rows = Host().GetTickSizeTable(market);
  if (!rows) return defaultTick;
  const double close = record.Item->ClosePrice;
  for (const auto& row : *rows) {
    // The first fitting row wins, so rows must run from low to high bounds, with a negative bound,
    // meaning no limit, last. With bounds 1 and -1 a close of 1.00 takes the first tick and 1.01
    // the second.
    if (row->UpperBound < 0 || row->UpperBound >= close - kPriceTolerance) return row->Tick;
  }
  return defaultTick;
}

double CDestServices::GetQuoteMarkPrice(const CQuoteItem* quote, int position) {
  if (!quote) return 0;
  if (quote->BidPrice > 0 && quote->AskPrice > 0) return (quote->BidPrice + quote->AskPrice) / 2;
  // A position of 0 is treated like a short one. The result is 0 when the chosen side is missing,
  // even if the other side has a price.
  return position > 0 ? quote->BidPrice : quote->AskPrice;
}

double CDestServices::GetQuoteExitPrice(const CQuoteItem* quote, int position, double closePrice) {
  // For a long position with no bid and a close of 12.50 the result is 12.50; the ask is not used
  // in its place.
  const double side = !quote ? 0 : position > 0 ? quote->BidPrice : quote->AskPrice;
  if (side > 0) return side;
  return closePrice > 0 ? closePrice : 0;
}
