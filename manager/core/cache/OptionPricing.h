#pragma once
// One option priced from its inputs: the dividends that fall before its expiry, its rate and
// time to expiry, and the chosen model's implied volatility, value and greeks. The cache's quote
// records and the options chain price their options through this one routine; only where the
// volatility comes from differs, which each caller decides from the implied volatility.

#include <array>
#include <functional>

#include "manager/core/cache/OptionCalc.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

struct SOptionInputs {
  double spot = 0;  // the underlying's last price
  double strike = 0;
  bool call = true;
  double price = 0;  // the option's reference price (bid, ask or their middle)
  CString expiry;    // YYYYMMDD
  std::array<double, 4> divAmounts{};
  std::array<CString, 4> divDates;  // YYYYMMDD each
  OrvTime now = 0;                  // the pricing moment
  CString today;                    // its date, YYYYMMDD
  int model = 0;                    // 0 Black-Scholes, 1 trees, any other none
  int steps = 30;                   // tree steps
};

class CQuoteInfo;

// The option's own inputs from its quote record: strike, side, reference price, expiry and
// dividend slots; the spot, the moment and the model are the caller's.
SOptionInputs OptionInputsOf(const CQuoteInfo& option);

struct SOptionValues {
  // As the search returned it: 0 when it gave up, COptionCalc::kTreeSearchFailed for a call on
  // the trees.
  double impliedVol = 0;
  double usedVol = 0;
  double theoValue = 0;
  SOptionGreeks greeks;
};

enum class OptionPricing {
  kNoModel,   // a model number that names none: nothing computed
  kNoInputs,  // a spot, strike or time the formulas cannot take
  kPriced,
};

namespace option_pricing {

constexpr int kBlackScholes = 0;
constexpr int kBinomialTree = 1;
constexpr int kDefaultTreeSteps = 30;
constexpr double kDaysPerYear = 365.0;

// Whole days (truncated towards zero) from `from` to the date's midnight.
int WholeDaysTo(const CString& date, OrvTime from);
// The tree steps a setting gives: below 2 the default (the greeks read two steps from the
// root), above 1000 1000 (more costs seconds per option).
int TreeSteps(int setting);

}  // namespace option_pricing

struct SPricingLookups {
  // The yearly rate of a "YYYYMM" month (0 for a month without one).
  std::function<double(const CString&)> rateOfMonth;
  // Whether a dividend's date text is a date; unset: every text of eight characters is.
  std::function<bool(const CString&)> isDate;
  // The volatility the value and greeks are computed with, from the implied one.
  std::function<double(double impliedVol)> volatilityFor;
  // Whole days from the pricing moment to a date; unset: option_pricing::WholeDaysTo. A caller
  // pricing many options of few dates keeps the answers (turning a date into a moment is slow).
  std::function<int(const CString& date)> daysTo;
};

// The expiry text must already be known to be a date. Values not finite are never returned as
// priced; `out` is written only when priced.
OptionPricing PriceOption(const SOptionInputs& in, const SPricingLookups& lookups,
                          SOptionValues& out);
