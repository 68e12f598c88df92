/*
 * Values options by closed formulas and by binomial trees, and searches both ways for the
 * volatility that gives a price. Calls and puts on the trees share one routine and differ only in
 * a flag passed to Payoff. A tree run lays out the prices of its last step, lowest first, turns
 * them into exercise values, and lets RollBack walk both arrays in place towards the root. The
 * dividend tree nests such runs, one subtree per node of the dividend's step. The searches call
 * the same pricing functions again and again with a trial volatility, so their cost is that of a
 * pricing times the trials.
 */
#include "manager/core/cache/OptionCalc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "manager/core/services/Formatting.h"

namespace {

// Theta is worked out per year and divided by this to give the change over one calendar day.
constexpr double kDaysPerYear = 365.0;
// Beyond this the tables would not fit in memory, and the window would wait for minutes.
constexpr int kMaxTreeSteps = 100000;

bool Finite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Black-Scholes takes logarithms of S/K and square roots of T.
bool BsDomain(double S, double K, double r, double v, double T) {
  // A volatility of 0 passes, since Terms has a branch for it; NewtonSearch relies on this when it
  // tests the other inputs before it has a volatility.
  return Finite({S, K, r, v, T}) && S > 0 && K > 0 && T > 0;
}

// A tree needs a time to divide into steps and branches that differ.
bool TreeDomain(double S, double K, double r, double v, double T, int n) {
  // S is only required to be finite: EqualProbDivValue starts subtrees at a node price less a
  // dividend, which may be 0 or less.
  return Finite({S, K, r, v, T}) && T > 0 && v > 0 && n >= 1 && n <= kMaxTreeSteps;
}

struct BsTerms {
  double s;  // v * sqrt(T)
  double d1;
  double d2;
};

BsTerms Terms(double S, double K, double r, double v, double T) {
  BsTerms t;
  t.s = v * std::sqrt(T);
  // The usual (r + v*v/2) * T / s is split into r * T / s and s / 2. With S = K = 100, r = 0.05, v
  // = 0.2 and T = 1, s is 0.2, d1 is 0.25 + 0.1 = 0.35 and d2 is 0.15. The test for 0 keeps the
  // division from giving infinity.
  t.d1 = t.s == 0 ? 0.0 : (std::log(S / K) + r * T) / t.s + t.s / 2;
  t.d2 = t.d1 - t.s;
  return t;
}

double Round2(double value) { return RoundToDecimals(value, 2); }

// The node prices of a tree's step `step`: the lowest is S*d^step, each next one u*u higher.
void SetNodePrices(std::vector<double>& prices, double S, double u, double d, int step) {
  // The vector must hold at least step + 1 entries, and index i counts the up moves. Trading a
  // down move for an up move multiplies by u / d, which is u * u because d = 1 / u. With S = 100,
  // u = 1.1 and step 2 the prices are 82.64, 100 and 121.
  prices[0] = S * std::pow(d, step);
  for (int i = 1; i <= step; ++i) prices[i] = prices[i - 1] * u * u;
}

// The exercise value of a node.
double Payoff(bool call, double price, double K) { return call ? price - K : K - price; }

// One step of an American tree back, over nodes 0..step: `stepBack(up, down)` is the value
// held before exercising.
template <class StepBack>
void RollBack(std::vector<double>& prices, std::vector<double>& values, int fromStep, int toStep,
              bool call, double K, double d, StepBack stepBack) {
  // Works in place, so j must rise: entry j is overwritten only after it has been read, and j + 1
  // still belongs to the later step. When fromStep is below toStep nothing runs, and the values
  // passed in are already the answer.
  for (int step = fromStep; step >= toStep; --step) {
    for (int j = 0; j <= step; ++j) {
      const double held = stepBack(values[j + 1], values[j]);
      // Node j reaches node j + 1 of the later step by an up move, so its own price is that one
      // divided by u, which is a multiplication by d.
      prices[j] = d * prices[j + 1];
      // The American rule: a node is worth the better of holding on and exercising now.
      values[j] = std::max(held, Payoff(call, prices[j], K));
    }
  }
}

struct CrrTree {
  double dt, a, u, d, p;
  CrrTree(double r, double v, double T, int n) {
    dt = T / n;
    a = std::exp(r * dt);
    u = std::exp(v * std::sqrt(dt));
    d = 1 / u;
    // p makes the expected growth over one step equal to a: p * u + (1 - p) * d = a. With r =
    // 0.05, v = 0.2, T = 1 and n = 4, a is 1.0126, u 1.1052, d 0.9048 and p about 0.538. It needs
    // u and d to differ, hence v > 0 in TreeDomain.
    p = (a - d) / (u - d);
  }
  auto StepBack() const {
    // The lambda keeps a pointer to this tree, so the tree must outlive it. The temporary that
    // CrrValue passes on lasts until CrrValues has returned.
    return [this](double up, double down) { return (p * up + (1 - p) * down) / a; };
  }
};

// The tree's terminal step, rolled back to step `toStep`; the values of that step are left in
// `values`.
void CrrValues(double S, double K, const CrrTree& tree, int n, bool call, int toStep,
               std::vector<double>& values) {
  std::vector<double> prices(n + 1);
  values.assign(n + 1, 0.0);
  SetNodePrices(prices, S, tree.u, tree.d, n);
  for (int i = 0; i <= n; ++i) values[i] = std::max(Payoff(call, prices[i], K), 0.0);
  // Afterwards only entries 0 to toStep of `values` have a meaning; those above are leftovers of
  // later steps.
  RollBack(prices, values, n - 1, toStep, call, K, tree.d, tree.StepBack());
}

double CrrValue(double S, double K, double r, double v, double T, int n, bool call) {
  if (!TreeDomain(S, K, r, v, T, n)) return 0;
  std::vector<double> values;
  CrrValues(S, K, CrrTree(r, v, T, n), n, call, 0, values);
  // The weighted sum can drop below 0 when p lies outside 0 to 1, which happens if a exceeds u.
  // The comparison also turns a not-a-number result into 0, since it is false for one.
  return values[0] > 0 ? values[0] : 0.0;
}

SOptionGreeks CrrGreeks(double S, double K, double r, double v, double T, int n, bool call) {
  SOptionGreeks g;
  if (!TreeDomain(S, K, r, v, T, n) || n < 2 || S <= 0) return g;
  const CrrTree tree(r, v, T, n);
  const double u = tree.u;
  const double d = tree.d;
  std::vector<double> values;
  // The roll stops two steps from the root, and the last two steps are done by hand below, so that
  // one pass yields the values of steps 2, 1 and 0 that delta, gamma and theta need.
  CrrValues(S, K, tree, n, call, 2, values);
  const double f0 = values[0];
  const double f1 = values[1];
  const double f2 = values[2];
  const auto back = tree.StepBack();
  const double g0 = std::max(back(f1, f0), Payoff(call, S * d, K));
  const double g1 = std::max(back(f2, f1), Payoff(call, S * u, K));
  // The root's exercise value is taken at the spot itself.
  const double v0 = std::max(back(g1, g0), Payoff(call, S, K));

  const double deltaSpan = S * u - S * d;
  // With a very small volatility u and d can both round to 1, and the span is then 0.
  g.Delta = deltaSpan != 0 ? (g1 - g0) / deltaSpan : 0.0;
  const double gammaSpan = 0.5 * S * (u * u - d * d);
  // The three nodes of step 2 lie at S*d*d, S and S*u*u. Gamma is the slope above the spot less
  // the slope below it, over half the distance between the outer nodes.
  g.Gamma = gammaSpan != 0
                ? ((f2 - f1) / ((u * u - 1) * S) - (f1 - f0) / ((1 - d * d) * S)) / gammaSpan
                : 0.0;
  // An up and a down move cancel, so the middle node f1 has the spot's price two steps later; its
  // difference from the root is the effect of time alone.
  g.Theta = (f1 - v0) / (2 * tree.dt) / kDaysPerYear;
  // Vega and rho each price a whole further tree with one input raised. A volatility 0.02 higher
  // is two points, so a value going from 10.00 to 10.76 gives 0.76 / 0.02 / 100 = 0.38 per point.
  g.Vega = (CrrValue(S, K, r, v + 0.02, T, n, call) - v0) / 0.02 / 100;
  g.Rho = (CrrValue(S, K, r + 0.05, v, T, n, call) - v0) / 0.05 / 100;
  return g;
}

// As in CrrTree, d = 1 / u makes the branches meet again, so SetNodePrices and RollBack serve this
// tree too. With both weights fixed at 0.5 no probability has to be kept.
struct EqualProbTree {
  double discount, u, d;
  EqualProbTree(double r, double v, double T, int n) {
    const double dt = T / n;
    discount = 1 / std::exp(r * dt);
    u = std::exp(v * std::sqrt(dt));
    d = 1 / u;
  }
  auto StepBack() const {
    return [this](double up, double down) { return (0.5 * down + 0.5 * up) * discount; };
  }
};

double EqualProbValue(double S, double K, double r, double v, double T, int n, bool call) {
  if (!TreeDomain(S, K, r, v, T, n)) return 0;
  const EqualProbTree tree(r, v, T, n);
  std::vector<double> prices(n + 1);
  std::vector<double> values(n + 1);
  SetNodePrices(prices, S, tree.u, tree.d, n);
  for (int i = 0; i <= n; ++i) values[i] = std::max(Payoff(call, prices[i], K), 0.0);
  RollBack(prices, values, n - 1, 0, call, K, tree.d, tree.StepBack());
  return values[0];
}

// The dividends that fall inside the tree, in time order.
std::vector<std::pair<double, double>> DividendsWithin(double T, const std::vector<double>& times,
                                                       const std::vector<double>& amounts) {
  std::vector<std::pair<double, double>> dividends;
  // Entries are paired by index, so surplus times or amounts in the longer vector are dropped.
  const std::size_t count = std::min(times.size(), amounts.size());
  for (std::size_t k = 0; k < count; ++k) {
    if (Finite({times[k], amounts[k]}) && times[k] >= 0 && times[k] < T) {
      dividends.emplace_back(times[k], amounts[k]);
    }
  }
  std::stable_sort(dividends.begin(), dividends.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return dividends;
}

// Expects the dividends sorted, with times counted from this tree's own start. The cost multiplies
// with each dividend: with dividends on steps 10 and 20, 11 subtrees are built at the first and 11
// more inside each of those, 121 plain trees in all.
double EqualProbDivValue(double S, double K, double r, double v, double T, int n,
                         const std::vector<std::pair<double, double>>& dividends, std::size_t first,
                         bool call) {
  if (first >= dividends.size()) return EqualProbValue(S, K, r, v, T, n, call);
  if (!TreeDomain(S, K, r, v, T, n)) return 0;
  const double t1 = dividends[first].first;
  const double amount = dividends[first].second;
  // The rest of the tree is built anew from each node of the dividend's step, over what is
  // left of the time and the steps, on the node price less the dividend.
  const int j = static_cast<int>(t1 / T * n);
  std::vector<std::pair<double, double>> rest;
  for (std::size_t k = first + 1; k < dividends.size(); ++k) {
    // The subtree's clock starts at this dividend, so the later times are shifted by t1.
    rest.emplace_back(dividends[k].first - t1, dividends[k].second);
  }
  const EqualProbTree tree(r, v, T, n);
  std::vector<double> prices(j + 1);
  std::vector<double> values(j + 1);
  SetNodePrices(prices, S, tree.u, tree.d, j);
  for (int i = 0; i <= j; ++i) {
    const double after =
        EqualProbDivValue(prices[i] - amount, K, r, v, T - t1, n - j, rest, 0, call);
    // Exercise is tested at the price before the dividend comes off, so a call holder can exercise
    // just ahead of it and a put holder can wait for the drop.
    values[i] = std::max(after, Payoff(call, prices[i], K));
  }
  // A dividend in the first step gives j = 0: there is one node, RollBack does nothing, and
  // values[0] is the result.
  RollBack(prices, values, j - 1, 0, call, K, tree.d, tree.StepBack());
  return values[0];
}

double EqualProbDiv(double S, double K, double r, double v, double T, int n,
                    const std::vector<double>& times, const std::vector<double>& amounts,
                    bool call) {
  // The list is filtered and sorted once here against the full T; the recursion only shifts the
  // times.
  return EqualProbDivValue(S, K, r, v, T, n, DividendsWithin(T, times, amounts), 0, call);
}

}  // namespace

double COptionCalc::NormCdf(double x) {
  // Beyond 6 the remaining tail is below one in a hundred million, so the limits are returned
  // outright.
  if (x > 6) return 1.0;
  if (x < -6) return 0.0;
  const double k = 1 / (1 + 0.2316419 * std::fabs(x));
  const double w =
      1 - 0.3989423 * std::exp(-x * x / 2) * k *
              (0.31938153 +
               k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  // The polynomial is evaluated for the absolute value of x; the negative side follows from the
  // symmetry of the curve.
  return x >= 0 ? w : 1 - w;
}

double COptionCalc::NormPdf(double x) {
  return std::exp(-x * x / 2) / std::sqrt(6.283185307179586);
}

double COptionCalc::BsCall(double S, double K, double r, double v, double T) {
  if (!BsDomain(S, K, r, v, T)) return 0;
  const BsTerms t = Terms(S, K, r, v, T);
  // With S = K = 100, r = 0.05, v = 0.2 and T = 1 this is 100 * 0.6368 - 95.12 * 0.5596, about
  // 10.45. Far out of the money both products are tiny, and the approximation in NormCdf may leave
  // a slightly negative difference, which the next line clips.
  const double value = S * NormCdf(t.d1) - K * std::exp(-r * T) * NormCdf(t.d2);
  return value > 0 ? value : 0.0;
}

double COptionCalc::BsPut(double S, double K, double r, double v, double T) {
  if (!BsDomain(S, K, r, v, T)) return 0;
  const BsTerms t = Terms(S, K, r, v, T);
  const double value = K * std::exp(-r * T) * NormCdf(-t.d2) - S * NormCdf(-t.d1);
  return value > 0 ? value : 0.0;
}

SOptionGreeks COptionCalc::BsCallGreeks(double S, double K, double r, double v, double T) {
  SOptionGreeks g;
  if (!BsDomain(S, K, r, v, T)) return g;
  const BsTerms t = Terms(S, K, r, v, T);
  const double density = NormPdf(t.d1);
  const double discountedK = K * std::exp(-r * T);
  g.Delta = NormCdf(t.d1);
  // A volatility of 0 makes s 0; gamma is then reported as 0 instead of dividing by it.
  g.Gamma = t.s != 0 ? density / (S * t.s) : 0.0;
  g.Theta =
      (-S * v * density / (2 * std::sqrt(T)) - r * discountedK * NormCdf(t.d2)) / kDaysPerYear;
  g.Vega = S * std::sqrt(T) * density / 100;
  g.Rho = discountedK * T * NormCdf(t.d2) / 100;
  return g;
}

SOptionGreeks COptionCalc::BsPutGreeks(double S, double K, double r, double v, double T) {
  SOptionGreeks g;
  if (!BsDomain(S, K, r, v, T)) return g;
  const BsTerms t = Terms(S, K, r, v, T);
  const double density = NormPdf(t.d1);
  const double discountedK = K * std::exp(-r * T);
  // Equals NormCdf(d1) - 1, so it lies between -1 and 0.
  g.Delta = -NormCdf(-t.d1);
  g.Gamma = t.s != 0 ? density / (S * t.s) : 0.0;
  // The interest term has the opposite sign to the call's, because waiting delays the receipt of
  // the strike; deep in the money the put's theta can be positive.
  g.Theta =
      (-S * v * density / (2 * std::sqrt(T)) + r * discountedK * NormCdf(-t.d2)) / kDaysPerYear;
  g.Vega = S * std::sqrt(T) * density / 100;
  g.Rho = -discountedK * T * NormCdf(-t.d2) / 100;
  return g;
}

namespace {

template <class Value>
double NewtonSearch(double S, double K, double r, double T, double price, Value value) {
  // Written as a negated comparison so that a not-a-number price is turned away as well.
  if (!(price > 0) || !BsDomain(S, K, r, 0, T) || !std::isfinite(price)) return 0;
  const double rootT = std::sqrt(T);
  // The first guess grows with price over spot: a price of 10 on a spot of 100 with one year left
  // starts at 10 / 100 / 0.398 = 0.251.
  double v = price / S / (rootT * 0.398);
  for (int i = 0; i < 100; ++i) {
    const double diff = price - value(v);
    // The tolerance is in price, not in volatility, so where vega is small the volatility found is
    // less exact.
    if (std::fabs(diff) < 0.001) return v;
    const double s = v * rootT;
    // This vega is per whole unit of volatility, without the division by 100 of the greeks,
    // because v is stepped as a fraction.
    const double vega =
        s != 0 ? COptionCalc::NormPdf((std::log(S / K) + r * T) / s + s / 2) * S * rootT : 0.0;
    // A flat price curve gives no direction: start again from the middle of the usual range.
    v = std::fabs(vega) > 1e-10 ? v + diff / vega : 0.5;
    if (!std::isfinite(v)) return 0;
  }
  return 0;
}

}  // namespace

double COptionCalc::ImpliedVolBsCallNewton(double S, double K, double r, double T, double price) {
  return NewtonSearch(S, K, r, T, price, [&](double v) { return BsCall(S, K, r, v, T); });
}

double COptionCalc::ImpliedVolBsPutNewton(double S, double K, double r, double T, double price) {
  return NewtonSearch(S, K, r, T, price, [&](double v) { return BsPut(S, K, r, v, T); });
}

double COptionCalc::CrrCall(double S, double K, double r, double v, double T, int n) {
  return CrrValue(S, K, r, v, T, n, true);
}

double COptionCalc::CrrPut(double S, double K, double r, double v, double T, int n) {
  return CrrValue(S, K, r, v, T, n, false);
}

SOptionGreeks COptionCalc::CrrCallGreeks(double S, double K, double r, double v, double T, int n) {
  return CrrGreeks(S, K, r, v, T, n, true);
}

SOptionGreeks COptionCalc::CrrPutGreeks(double S, double K, double r, double v, double T, int n) {
  return CrrGreeks(S, K, r, v, T, n, false);
}

double COptionCalc::EqualProbTreeCall(double S, double K, double r, double v, double T, int n) {
  return EqualProbValue(S, K, r, v, T, n, true);
}

double COptionCalc::EqualProbTreePut(double S, double K, double r, double v, double T, int n) {
  return EqualProbValue(S, K, r, v, T, n, false);
}

double COptionCalc::EqualProbTreeCallDiv(double S, double K, double r, double v, double T, int n,
                                         const std::vector<double>& times,
                                         const std::vector<double>& amounts) {
  return EqualProbDiv(S, K, r, v, T, n, times, amounts, true);
}

double COptionCalc::EqualProbTreePutDiv(double S, double K, double r, double v, double T, int n,
                                        const std::vector<double>& times,
                                        const std::vector<double>& amounts) {
  return EqualProbDiv(S, K, r, v, T, n, times, amounts, false);
}

double COptionCalc::ImpliedVolTreeCall(double price, double S, double K, double r, double T, int n,
                                       const std::vector<double>& times,
                                       const std::vector<double>& amounts) {
  if (price == 0 || !TreeDomain(S, K, r, 1, T, n) || !std::isfinite(price)) return 0;
  const auto tree = [&](double v) {
    return EqualProbTreeCallDiv(S, K, r, v, T, n, times, amounts);
  };
  // An American tree is never worth less than exercising at once, so no volatility could match a
  // lower price. With S = 105 and K = 100 a price of 4.90 is searched as 5.00.
  double target = std::max(price, S - K);
  if (target > S) target = S - 0.001;
  target = Round2(target);

  double upper = 0.7;
  // Finds an upper end whose value reaches the target by doubling: 0.7, 1.4, 2.8 and so on up to
  // 716.8; the next, 1433.6, ends the search.
  if (target > Round2(tree(upper))) {
    for (;;) {
      upper *= 2;
      if (upper > 1000) return kTreeSearchFailed;
      if (!(target > tree(upper))) break;
    }
  }
  double lower = 0.001;
  // Bisection relies on the tree value rising with volatility: too low a value moves the lower end
  // up, otherwise the upper end comes down.
  for (int i = 0; i < 100; ++i) {
    const double middle = (lower + upper) / 2;
    // Both sides are rounded to two decimals, so a middle is taken when they agree to about a
    // cent.
    const double diff = Round2(tree(middle)) - target;
    if (std::fabs(diff) < 0.01) return middle;
    (diff < 0 ? lower : upper) = middle;
  }
  return kTreeSearchFailed;
}

double COptionCalc::ImpliedVolTreePut(double price, double S, double K, double r, double T, int n,
                                      const std::vector<double>& times,
                                      const std::vector<double>& amounts) {
  if (price == 0 || !TreeDomain(S, K, r, 1, T, n) || !std::isfinite(price)) return 0;
  const auto tree = [&](double v) { return EqualProbTreePutDiv(S, K, r, v, T, n, times, amounts); };
  // The put's floor is its own exercise value, K - S.
  double target = std::max(price, K - S);
  if (target > K) target = K - 0.001;
  target = Round2(target);

  double upper = 0.3;
  // Doubles from 0.3 as far as 614.4. Unlike the call's search, the tree value is compared
  // unrounded here and below, and giving up returns 0.
  if (target > tree(upper)) {
    for (;;) {
      upper *= 2;
      if (upper > 1000) return 0;
      if (!(target > tree(upper))) break;
    }
  }
  double lower = 0.001;
  for (int i = 0; i < 100; ++i) {
    const double middle = (lower + upper) / 2;
    const double diff = tree(middle) - target;
    if (std::fabs(diff) < 0.01) return middle;
    (diff < 0 ? lower : upper) = middle;
  }
  return 0;
}
