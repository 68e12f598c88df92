// The option values of a quote record: the inputs are read from the option's record, its
// underlying's record and the cache's pricing clock and interest rates; the pricing itself is
// COptionCalc's.

#include <algorithm>
#include <cmath>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OptionCalc.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kBlackScholes = 0;
constexpr int kBinomialTree = 1;
constexpr int kDefaultTreeSteps = 30;
// Every step count above this costs seconds per option on the one-minute pass over all of them.
constexpr int kMaxTreeSteps = 1000;
constexpr double kDaysPerYear = 365.0;
constexpr OrvTime kSecondsPerDay = 86400;

bool IsDateText(const CString& text, const CCacheHost* host) {
  if (host) return host->IsValidDateText(text);
  if (text.GetLength() != 8) return false;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Whole days (truncated) from the pricing time to the date's midnight.
int WholeDaysTo(const CString& date, OrvTime from) {
  return static_cast<int>((TextToDate(date.GetString()) - from) / kSecondsPerDay);
}

struct Dividend {
  double years;
  double amount;
  double rate;  // of the dividend's month
};

}  // namespace

void CQuoteInfo::CalcGreeks(bool onlyIfPending, CBaseCache& cache) {
  if (onlyIfPending && !GreeksPending) return;
  const CCacheHost* host = cache.GetHost();
  const CAppSettings* settings = host ? host->GetSettings() : nullptr;
  const int model = settings ? settings->General.GreekModel : kBlackScholes;
  if (model != kBlackScholes && model != kBinomialTree) return;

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
  const OrvTime now = cache.GetPricingTime();
  const CString& today = cache.GetPricingDate();

  const CString expiry = ExpirationDate;
  const double amounts[] = {DivAmount1, DivAmount2, DivAmount3, DivAmount4};
  const CString dates[] = {GetText(TextField::DivDate1), GetText(TextField::DivDate2),
                           GetText(TextField::DivDate3), GetText(TextField::DivDate4)};
  std::vector<Dividend> dividends;
  for (int i = 0; i < 4; ++i) {
    const CString& date = dates[i];
    // A date that is not one cannot be placed in time; it is left out rather than guessed.
    if (!(amounts[i] > 0) || date < today || expiry < date || !IsDateText(date, host)) {
      continue;
    }
    dividends.push_back(
        {WholeDaysTo(date, now) / kDaysPerYear, amounts[i], cache.GetModelRate(date.Left(6))});
  }
  // The trees take the dividends in the order they fall, whatever the order of the quote's slots.
  std::stable_sort(dividends.begin(), dividends.end(),
                   [](const Dividend& a, const Dividend& b) { return a.years < b.years; });

  const double r = cache.GetModelRate(expiry.Left(6));
  const double T = (WholeDaysTo(expiry, now) + 1) / kDaysPerYear;
  const double K = StrikePrice;
  const double price = GetQuoteRefPrice(this);
  const bool call = PutCall == 'C';
  double S = underlying->LastPrice;

  double impliedVol = 0;
  double theoValue = 0;
  SOptionGreeks greeks;
  if (model == kBlackScholes) {
    for (const Dividend& dividend : dividends) {
      S -= dividend.amount * std::exp(-dividend.rate * dividend.years);
    }
    // An expired option, a worthless underlying or a strike of 0 has no values to show.
    if (!(S > 0) || !(K > 0) || !(T > 0)) return;
    impliedVol = call ? COptionCalc::ImpliedVolBsCallNewton(S, K, r, T, price)
                      : COptionCalc::ImpliedVolBsPutNewton(S, K, r, T, price);
    const double v = impliedVol != 0 ? impliedVol : underlying->Volatility();
    theoValue = call ? COptionCalc::BsCall(S, K, r, v, T) : COptionCalc::BsPut(S, K, r, v, T);
    greeks =
        call ? COptionCalc::BsCallGreeks(S, K, r, v, T) : COptionCalc::BsPutGreeks(S, K, r, v, T);
  } else {
    if (!(S > 0) || !(K > 0) || !(T > 0)) return;
    int steps = settings ? settings->General.BinomSteps : kDefaultTreeSteps;
    // The tree's greeks read two steps from the root.
    if (steps < 2) steps = kDefaultTreeSteps;
    steps = std::min(steps, kMaxTreeSteps);
    std::vector<double> times;
    std::vector<double> cash;
    for (const Dividend& dividend : dividends) {
      times.push_back(dividend.years);
      cash.push_back(dividend.amount);
    }
    impliedVol = call ? COptionCalc::ImpliedVolTreeCall(price, S, K, r, T, steps, times, cash)
                      : COptionCalc::ImpliedVolTreePut(price, S, K, r, T, steps, times, cash);
    // The call search marks its failure with a negative volatility, which no tree can take.
    if (impliedVol < 0) impliedVol = 0;
    const double v = impliedVol != 0 ? impliedVol : underlying->Volatility();
    theoValue = call ? COptionCalc::CrrCall(S, K, r, v, T, steps)
                     : COptionCalc::CrrPut(S, K, r, v, T, steps);
    greeks = call ? COptionCalc::CrrCallGreeks(S, K, r, v, T, steps)
                  : COptionCalc::CrrPutGreeks(S, K, r, v, T, steps);
  }

  const double results[] = {impliedVol,   theoValue,   greeks.Delta, greeks.Gamma,
                            greeks.Theta, greeks.Vega, greeks.Rho};
  for (double result : results) {
    if (!std::isfinite(result)) return;
  }
  SQuoteRareValues& values = EditRare();
  values.ImpliedVol = impliedVol;
  values.TheoValue = theoValue;
  values.Delta = greeks.Delta;
  values.Gamma = greeks.Gamma;
  values.Theta = greeks.Theta;
  values.Vega = greeks.Vega;
  values.Rho = greeks.Rho;
  GreeksPending = false;
}
