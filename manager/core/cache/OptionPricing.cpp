/*
 * Gathers an option's inputs from its quote record and prices them with the model they name.
 * PriceOption keeps the dividends due between today and expiry, takes the rate of the expiry's
 * month, and then follows the same path for both models: search for the implied volatility, let
 * the caller's volatilityFor turn it into the one to use, and compute value and greeks with that.
 * Results are collected in a local record and copied out only at the end.
 */
#include "manager/core/cache/OptionPricing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kPricingMaxTreeSteps = 1000;
constexpr OrvTime kPricingSecondsPerDay = 86400;

struct SPricedDividend {
  double years;
  double amount;
  double rate;  // of the dividend's month
};

}  // namespace

namespace option_pricing {

int WholeDaysTo(const CString& date, OrvTime from) {
  // Part days are cut off towards zero: from 15:00 to the next midnight is 0 days, and so is from
  // 15:00 back to the midnight before.
  return static_cast<int>((TextToDate(date.GetString()) - from) / kPricingSecondsPerDay);
}

int TreeSteps(int setting) {
  if (setting < 2) return kDefaultTreeSteps;
  return std::min(setting, kPricingMaxTreeSteps);
}

}  // namespace option_pricing

SOptionInputs OptionInputsOf(const CQuoteInfo& option) {
  using Text = CQuoteItem::TextField;
  SOptionInputs in;
  in.strike = option.StrikePrice();
  // Any letter other than 'C' is priced as a put.
  in.call = option.PutCall == 'C';
  in.price = GetQuoteRefPrice(&option);
  in.expiry = option.ExpirationDate;
  // Amounts and dates are matched by slot number. Slots are copied as they are, and PriceOption
  // drops those that do not count.
  in.divAmounts = {option.DivAmount1(), option.DivAmount2(), option.DivAmount3(),
                   option.DivAmount4()};
  in.divDates = {option.GetText(Text::DivDate1), option.GetText(Text::DivDate2),
                 option.GetText(Text::DivDate3), option.GetText(Text::DivDate4)};
  return in;
}

OptionPricing PriceOption(const SOptionInputs& in, const SPricingLookups& lookups,
                          SOptionValues& out) {
  using option_pricing::kBinomialTree;
  using option_pricing::kBlackScholes;
  using option_pricing::WholeDaysTo;
  if (in.model != kBlackScholes && in.model != kBinomialTree) return OptionPricing::kNoModel;
  auto daysTo = [&](const CString& date) {
    return lookups.daysTo ? lookups.daysTo(date) : WholeDaysTo(date, in.now);
  };
  std::vector<SPricedDividend> dividends;
  for (std::size_t i = 0; i < in.divAmounts.size(); ++i) {
    const CString& date = in.divDates[i];
    // Dates are compared as text, which works because YYYYMMDD sorts in time order. A dividend
    // dated today or on the expiry date itself is kept.
    if (!(in.divAmounts[i] > 0) || date < in.today || in.expiry < date ||
        (lookups.isDate ? !lookups.isDate(date) : date.GetLength() != 8)) {
      continue;
    }
    dividends.push_back({daysTo(date) / option_pricing::kDaysPerYear, in.divAmounts[i],
                         lookups.rateOfMonth(date.Left(6))});
  }
  // The trees take the dividends in the order they fall, whatever the order of the slots.
  std::stable_sort(
      dividends.begin(), dividends.end(),
      [](const SPricedDividend& a, const SPricedDividend& b) { return a.years < b.years; });

  const double r = lookups.rateOfMonth(in.expiry.Left(6));
  // The extra day counts the expiry date itself, so an option expiring today, with 0 whole days
  // left, still has T = 1 / 365 and can be priced.
  const double T = (daysTo(in.expiry) + 1) / option_pricing::kDaysPerYear;
  const double K = in.strike;
  double S = in.spot;
  SOptionValues values;
  if (in.model == kBlackScholes) {
    for (const SPricedDividend& dividend : dividends) {
      // Black-Scholes knows no cash dividends, so their present value comes off the spot first:
      // 1.00 due in half a year at 4% takes off 0.98. The spot is tested only afterwards, as the
      // dividends may use it up.
      S -= dividend.amount * std::exp(-dividend.rate * dividend.years);
    }
    if (!(S > 0) || !(K > 0) || !(T > 0)) return OptionPricing::kNoInputs;
    values.impliedVol = in.call ? COptionCalc::ImpliedVolBsCallNewton(S, K, r, T, in.price)
                                : COptionCalc::ImpliedVolBsPutNewton(S, K, r, T, in.price);
    // volatilityFor receives the search result even when the search gave up, so it has to cope
    // with 0 here and with kTreeSearchFailed on the tree branch.
    const double v = values.usedVol = lookups.volatilityFor(values.impliedVol);
    values.theoValue =
        in.call ? COptionCalc::BsCall(S, K, r, v, T) : COptionCalc::BsPut(S, K, r, v, T);
    values.greeks = in.call ? COptionCalc::BsCallGreeks(S, K, r, v, T)
                            : COptionCalc::BsPutGreeks(S, K, r, v, T);
  } else {
    if (!(S > 0) || !(K > 0) || !(T > 0)) return OptionPricing::kNoInputs;
    const int n = option_pricing::TreeSteps(in.steps);
    // The spot stays whole on this branch; the search takes the dividends off inside the tree, at
    // their own steps.
    std::vector<double> times;
    std::vector<double> cash;
    for (const SPricedDividend& dividend : dividends) {
      times.push_back(dividend.years);
      cash.push_back(dividend.amount);
    }
    values.impliedVol = in.call
                            ? COptionCalc::ImpliedVolTreeCall(in.price, S, K, r, T, n, times, cash)
                            : COptionCalc::ImpliedVolTreePut(in.price, S, K, r, T, n, times, cash);
    const double v = values.usedVol = lookups.volatilityFor(values.impliedVol);
    values.theoValue =
        in.call ? COptionCalc::CrrCall(S, K, r, v, T, n) : COptionCalc::CrrPut(S, K, r, v, T, n);
    values.greeks = in.call ? COptionCalc::CrrCallGreeks(S, K, r, v, T, n)
                            : COptionCalc::CrrPutGreeks(S, K, r, v, T, n);
  }
  // The formulas answer a volatility that is not finite with 0, so usedVol has to be tested itself
  // for the bad input to be noticed.
  const double results[] = {values.impliedVol,   values.usedVol,      values.theoValue,
                            values.greeks.Delta, values.greeks.Gamma, values.greeks.Theta,
                            values.greeks.Vega,  values.greeks.Rho};
  for (double result : results) {
    if (!std::isfinite(result)) return OptionPricing::kNoInputs;
  }
  out = values;
  return OptionPricing::kPriced;
}
