// The option values of a quote record: the inputs are read from the option's record, its
// underlying's record and the cache's pricing clock and interest rates; the pricing itself is
// COptionCalc's.

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OptionPricing.h"
#include "manager/core/cache/QuoteInfo.h"

namespace {

bool IsDateText(const CString& text, const CCacheHost* host) {
  if (host) return host->IsValidDateText(text);
  if (text.GetLength() != 8) return false;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

void CQuoteInfo::CalcGreeks(bool onlyIfPending, CBaseCache& cache) {
  if (onlyIfPending && !GreeksPending) return;
  const CCacheHost* host = cache.GetHost();
  const CAppSettings* settings = host ? host->GetSettings() : nullptr;
  const int model = settings ? settings->General.GreekModel : option_pricing::kBlackScholes;
  if (model != option_pricing::kBlackScholes && model != option_pricing::kBinomialTree) return;

  // Until every input is there the values wait for the next pass.
  GreeksPending = true;
  const CQuoteInfo* underlying = cache.FindQuoteInfo(Underlying);
  if (underlying == nullptr || (Presence[0] & kHasLast) == 0 ||
      (underlying->Presence[0] & kHasLast) == 0) {
    return;
  }
  ExpiryValid = IsDateText(ExpirationDate, host);
  if (!ExpiryValid) return;
  if (cache.GetPricingTime() == 0) cache.StampPricingDate();

  SOptionInputs in = OptionInputsOf(*this);
  in.spot = underlying->LastPrice;
  in.now = cache.GetPricingTime();
  in.today = cache.GetPricingDate();
  in.model = model;
  in.steps = settings ? settings->General.BinomSteps : option_pricing::kDefaultTreeSteps;
  SPricingLookups lookups;
  lookups.rateOfMonth = [&cache](const CString& month) { return cache.GetModelRate(month); };
  // A date that is not one cannot be placed in time; it is left out rather than guessed.
  lookups.isDate = [host](const CString& date) { return IsDateText(date, host); };
  // A record shows no failed search: the underlying's volatility prices it instead.
  lookups.volatilityFor = [underlying](double impliedVol) {
    return impliedVol > 0 ? impliedVol : underlying->Volatility();
  };
  SOptionValues values;
  if (PriceOption(in, lookups, values) != OptionPricing::kPriced) return;

  SQuoteRareValues& rare = EditRare();
  // The call search marks its failure with a negative volatility, which no record shows.
  rare.ImpliedVol = values.impliedVol < 0 ? 0 : values.impliedVol;
  rare.TheoValue = values.theoValue;
  rare.Delta = values.greeks.Delta;
  rare.Gamma = values.greeks.Gamma;
  rare.Theta = values.greeks.Theta;
  rare.Vega = values.greeks.Vega;
  rare.Rho = values.greeks.Rho;
  GreeksPending = false;
}
