/*
 * Checks the option values, greeks and implied volatilities of COptionCalc in three ways: against
 * known figures, against each other, and against relations that must hold, such as an American put
 * being worth more than a European one. The closed form is tested first and then serves as the
 * yardstick for the Cox-Ross-Rubinstein tree; the equal-probability tree is in turn the yardstick
 * for its dividend versions and for the volatility searches. The tests share just a constant table
 * of cases, so they can run in any order. The last one feeds in unusable inputs and asks for
 * finite results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "manager/core/cache/OptionCalc.h"

namespace {

using C = COptionCalc;

// One set of inputs with the call and put expected from it; greeks are listed as delta, gamma,
// theta, vega, rho. A new row can be checked by put-call parity. In the second row 10.450584 -
// 5.573526 = 4.877058, which equals 100 - 100 x exp(-0.05). The two deltas also differ by 1, and
// gamma and vega are the same for call and put.
struct BsCase {
  double S, K, r, v, T;
  double call, put;
  SOptionGreeks callGreeks, putGreeks;  // theta per day, vega and rho per point
};

// Textbook values (the closed form with the exact normal distribution).
const BsCase kBsCases[] = {
    {42,
     40,
     0.10,
     0.20,
     0.5,
     4.759422,
     0.808599,
     {0.779131, 0.049963, -0.012491, 0.088134, 0.139820},
     {-0.220869, 0.049963, -0.002066, 0.088134, -0.050425}},
    {100,
     100,
     0.05,
     0.20,
     1.0,
     10.450584,
     5.573526,
     {0.636831, 0.018762, -0.017573, 0.375240, 0.532325},
     {-0.363169, 0.018762, -0.004542, 0.375240, -0.418905}},
    {100,
     110,
     0.03,
     0.35,
     0.25,
     3.599771,
     12.777857,
     {0.339337, 0.020922, -0.037602, 0.183068, 0.075835},
     {-0.660663, 0.020922, -0.028629, 0.183068, -0.197110}},
};

// Applies one absolute tolerance to greeks of very different size, so it has to suit the smallest:
// at 1e-5, a theta of -0.002066 is checked to about half a percent.
void ExpectGreeks(const SOptionGreeks& got, const SOptionGreeks& want, double tolerance) {
  EXPECT_NEAR(got.Delta, want.Delta, tolerance);
  EXPECT_NEAR(got.Gamma, want.Gamma, tolerance);
  EXPECT_NEAR(got.Theta, want.Theta, tolerance);
  EXPECT_NEAR(got.Vega, want.Vega, tolerance);
  EXPECT_NEAR(got.Rho, want.Rho, tolerance);
}

TEST(OptionCalc, NormalDistributionIsCutOffBeyondSixDeviations) {
  // The polynomial misses 0.5 by about 2.4e-8, so the tolerance cannot be much tighter than this.
  EXPECT_NEAR(C::NormCdf(0), 0.5, 1e-7);
  EXPECT_NEAR(C::NormCdf(1.96), 0.975002, 1e-6);
  EXPECT_NEAR(C::NormCdf(-1.96), 0.024998, 1e-6);
  EXPECT_LT(C::NormCdf(6), 1.0) << "6 itself goes through the polynomial";
  // Past 6 in either direction the result is set outright instead of computed, so exact equality
  // holds.
  EXPECT_EQ(C::NormCdf(6.0001), 1.0);
  EXPECT_EQ(C::NormCdf(-6.0001), 0.0);
  EXPECT_NEAR(C::NormPdf(0), 0.398942, 1e-6);
}

TEST(OptionCalc, BlackScholesValuesAndGreeksMatchTextbookValues) {
  for (const BsCase& c : kBsCases) {
    SCOPED_TRACE(testing::Message() << "S=" << c.S << " K=" << c.K);
    // The table uses the exact normal distribution and the library a polynomial, so the values
    // differ slightly: 10.450576 against 10.450584 in the second row. A tolerance of 1e-6 would
    // fail here.
    EXPECT_NEAR(C::BsCall(c.S, c.K, c.r, c.v, c.T), c.call, 1e-4);
    EXPECT_NEAR(C::BsPut(c.S, c.K, c.r, c.v, c.T), c.put, 1e-4);
    ExpectGreeks(C::BsCallGreeks(c.S, c.K, c.r, c.v, c.T), c.callGreeks, 1e-5);
    ExpectGreeks(C::BsPutGreeks(c.S, c.K, c.r, c.v, c.T), c.putGreeks, 1e-5);
  }
}

TEST(OptionCalc, BlackScholesNeverGoesBelowZeroAndTakesZeroVolatilityAsMiddleTerms) {
  // Both normal arguments come to about 22 in size, far past the cut-off at 6, so both terms of
  // the put vanish and the result is exactly 0.
  EXPECT_EQ(C::BsPut(200, 50, 0.05, 0.2, 0.1), 0.0) << "deep out of the money: exactly 0";
  const double S = 100, K = 90, r = 0.05, T = 1;
  // With no volatility both normal terms are taken at their middle value of 0.5, so the call is
  // half of 100 - 90 x exp(-0.05), about 7.19. The tolerance covers the polynomial's small error
  // at 0.
  EXPECT_NEAR(C::BsCall(S, K, r, 0, T), 0.5 * (S - K * std::exp(-r * T)), 1e-6);
  // The gamma formula divides by the volatility, so this 0 has to be returned without evaluating
  // it.
  EXPECT_EQ(C::BsCallGreeks(S, K, r, 0, T).Gamma, 0.0);
}

TEST(OptionCalc, NewtonStepsRecoverTheVolatilityAPriceWasMadeWith) {
  for (const BsCase& c : kBsCases) {
    SCOPED_TRACE(testing::Message() << "S=" << c.S << " K=" << c.K);
    // A round trip: the price made with a known volatility goes in and that volatility must come
    // out. The small error of the table price hardly matters, because it is divided by a large
    // vega.
    EXPECT_NEAR(C::ImpliedVolBsCallNewton(c.S, c.K, c.r, c.T, c.call), c.v, 1e-4);
    EXPECT_NEAR(C::ImpliedVolBsPutNewton(c.S, c.K, c.r, c.T, c.put), c.v, 1e-4);
  }
  // No volatility gives a price of 0 or less, so the search answers 0 for both.
  EXPECT_EQ(C::ImpliedVolBsCallNewton(100, 100, 0.05, 1, 0), 0.0);
  EXPECT_EQ(C::ImpliedVolBsCallNewton(100, 100, 0.05, 1, -1), 0.0);
}

TEST(OptionCalc, CoxRossRubinsteinTreeConvergesToBlackScholesForACallWithoutDividends) {
  // Early exercise of a call on a stock without dividends never pays, so the tree's American
  // value and greeks approach the European ones.
  const double S = 100, K = 100, r = 0.05, v = 0.2, T = 1;
  // The gap narrows as steps are added: with 30 steps the tree gives 10.384, about 0.07 below the
  // closed form, which would fail the 0.01 allowed here.
  const int n = 400;
  EXPECT_NEAR(C::CrrCall(S, K, r, v, T, n), C::BsCall(S, K, r, v, T), 0.01);
  const SOptionGreeks tree = C::CrrCallGreeks(S, K, r, v, T, n);
  const SOptionGreeks bs = C::BsCallGreeks(S, K, r, v, T);
  EXPECT_NEAR(tree.Delta, bs.Delta, 0.005);
  EXPECT_NEAR(tree.Gamma, bs.Gamma, 0.001);
  EXPECT_NEAR(tree.Theta, bs.Theta, 0.001);
  // Vega and rho are differences over bumps of 0.02 in volatility and 0.05 in rate.
  const double bsValue = C::BsCall(S, K, r, v, T);
  // Compared with the same one-sided difference rather than the closed-form greek, because the
  // bumps are large. For rho on 30 steps the difference gives 0.563 where the closed form has
  // 0.532. Dividing by 100 turns the result into a change per point.
  EXPECT_NEAR(tree.Vega, (C::BsCall(S, K, r, v + 0.02, T) - bsValue) / 0.02 / 100, 0.002);
  EXPECT_NEAR(tree.Rho, (C::BsCall(S, K, r + 0.05, v, T) - bsValue) / 0.05 / 100, 0.002);
}

TEST(OptionCalc, AmericanPutOnTheTreeIsWorthMoreThanTheEuropeanOne) {
  const double S = 100, K = 100, r = 0.05, v = 0.2, T = 1;
  const double american = C::CrrPut(S, K, r, v, T, 400);
  EXPECT_NEAR(american, 6.09, 0.01);
  // The European put is worth about 5.57 and the American one 6.09; the gap of about 0.52 is the
  // value of early exercise.
  EXPECT_GT(american, C::BsPut(S, K, r, v, T) + 0.4);
  // Deep in the money the root takes the exercise value at the spot.
  EXPECT_NEAR(C::CrrPut(50, 100, r, v, T, 30), 50.0, 1e-9);
  const SOptionGreeks deep = C::CrrPutGreeks(50, 100, r, v, T, 30);
  // While the root holds the exercise value of 100 less the spot, a spot move of 1 changes it by
  // exactly -1, and a higher volatility leaves it at 50.
  EXPECT_NEAR(deep.Delta, -1.0, 1e-9);
  EXPECT_NEAR(deep.Vega, 0.0, 1e-9);
}

TEST(OptionCalc, DividendTreeWithoutDividendsIsThePlainTree) {
  const std::vector<double> none;
  // Exact equality, not nearness: with empty dividend lists the function must do the same
  // arithmetic as the plain tree.
  EXPECT_EQ(C::EqualProbTreeCallDiv(100, 95, 0.05, 0.3, 0.5, 30, none, none),
            C::EqualProbTreeCall(100, 95, 0.05, 0.3, 0.5, 30));
  EXPECT_EQ(C::EqualProbTreePutDiv(100, 95, 0.05, 0.3, 0.5, 30, none, none),
            C::EqualProbTreePut(100, 95, 0.05, 0.3, 0.5, 30));
  // The two tree types must differ for the same inputs; this would catch both names leading to one
  // tree.
  EXPECT_NE(C::CrrCall(100, 95, 0.05, 0.3, 0.5, 30),
            C::EqualProbTreeCall(100, 95, 0.05, 0.3, 0.5, 30));
}

TEST(OptionCalc, DividendBeforeTheFirstStepRebuildsTheTreeFromTheReducedSpot) {
  // The first step ends at 0.5 / 30, about 0.0167, so a dividend at 0.001 falls before it.
  const double S = 100, K = 95, r = 0.05, v = 0.3, T = 0.5, t1 = 0.001, D = 2;
  const int n = 30;
  // The holder can exercise before the dividend for 100 - 95 = 5, or keep the option, which is
  // then worth a tree from 98 over the remaining time with the full 30 steps. The larger one is
  // the value, and it must match exactly.
  EXPECT_EQ(C::EqualProbTreeCallDiv(S, K, r, v, T, n, {t1}, {D}),
            std::max(C::EqualProbTreeCall(S - D, K, r, v, T - t1, n), S - K));
}

TEST(OptionCalc, CashDividendsLowerCallsAndRaisePutsWhateverTheirOrder) {
  const double S = 100, K = 100, r = 0.05, v = 0.3, T = 1;
  const int n = 30;
  const std::vector<double> none;
  // Times and amounts are paired by index: 1.5 is paid at 0.25 and 1.0 at 0.5.
  const std::vector<double> times = {0.25, 0.5};
  const std::vector<double> amounts = {1.5, 1.0};
  const double call = C::EqualProbTreeCallDiv(S, K, r, v, T, n, times, amounts);
  const double put = C::EqualProbTreePutDiv(S, K, r, v, T, n, times, amounts);
  EXPECT_LT(call, C::EqualProbTreeCall(S, K, r, v, T, n));
  EXPECT_GT(put, C::EqualProbTreePut(S, K, r, v, T, n));
  // The same two dividends listed in reverse, with both lists turned round together. The result
  // must be identical, so the caller need not sort them, but each pair has to stay matched.
  EXPECT_EQ(C::EqualProbTreeCallDiv(S, K, r, v, T, n, {0.5, 0.25}, {1.0, 1.5}), call);
  // A dividend dated outside the tree's life does not touch it.
  EXPECT_EQ(C::EqualProbTreePutDiv(S, K, r, v, T, n, {-0.1, 1.0, 2.0}, {5, 5, 5}),
            C::EqualProbTreePut(S, K, r, v, T, n));
}

TEST(OptionCalc, TreeSearchRecoversAVolatilityToTheCent) {
  const double S = 100, K = 100, r = 0.05, T = 0.5;
  const int n = 30;
  const std::vector<double> times = {0.2};
  const std::vector<double> amounts = {1.0};
  const double callPrice = C::EqualProbTreeCallDiv(S, K, r, 0.35, T, n, times, amounts);
  // The search stops once the price fits to about a cent, not once the volatility is exact. That
  // is why repricing is held to 0.015 while the volatility may be off by 0.03.
  const double callVol = C::ImpliedVolTreeCall(callPrice, S, K, r, T, n, times, amounts);
  EXPECT_NEAR(C::EqualProbTreeCallDiv(S, K, r, callVol, T, n, times, amounts), callPrice, 0.015);
  EXPECT_NEAR(callVol, 0.35, 0.03);
  const double putPrice = C::EqualProbTreePutDiv(S, K, r, 0.35, T, n, times, amounts);
  const double putVol = C::ImpliedVolTreePut(putPrice, S, K, r, T, n, times, amounts);
  EXPECT_NEAR(C::EqualProbTreePutDiv(S, K, r, putVol, T, n, times, amounts), putPrice, 0.015);

  // A price of 0 is answered with 0, the same as in the Newton search.
  EXPECT_EQ(C::ImpliedVolTreeCall(0, S, K, r, T, n, times, amounts), 0.0);
  // A call quoted below what exercising it gives is searched at its exercise value.
  const double belowIntrinsic = C::ImpliedVolTreeCall(1, 120, K, r, T, n, {}, {});
  EXPECT_GT(belowIntrinsic, 0);
  // Exercising gives 120 - 100 = 20, so the volatility found must reprice to 20 and not to the
  // quoted 1.
  EXPECT_NEAR(C::EqualProbTreeCall(120, K, r, belowIntrinsic, T, n), 20.0, 0.015);
}

// Published figures to the digits they are published with, and figures that follow from the
// library's formulas (its polynomial normal distribution among them), each recomputed on its own
// from those formulas before it was written here.
TEST(OptionCalc, FiguresToTheirDigits) {
  const double S = 100, K = 100, r = 0.05, v = 0.2, T = 1;
  const int n = 30;
  const std::vector<double> none;
  const SOptionGreeks bs = C::BsCallGreeks(S, K, r, v, T);
  const SOptionGreeks bsPut = C::BsPutGreeks(S, K, r, v, T);
  const SOptionGreeks crr = C::CrrCallGreeks(S, K, r, v, T, n);
  const SOptionGreeks crrPut = C::CrrPutGreeks(S, K, r, v, T, n);
  const SOptionGreeks hull = C::BsCallGreeks(49, 50, 0.05, 0.20, 20.0 / 52);
  // The tolerance follows the digits of the expected figure: 0.005 for one given to two decimals,
  // 1e-6 for one given to six. A tolerance of 0 demands exact equality, as for the results of
  // failed searches.
  struct Figure {
    const char* what;
    double got;
    double want;
    double tolerance;
  };
  // The calls run while this table is built, before the first comparison. The 49/50 greeks appear
  // in two units: the library's theta per day, -0.0117954, times 365 is about -4.305, within 0.005
  // of the published -4.31. Vega and rho are multiplied by 100 to get from a point to a whole
  // unit.
  const Figure figures[] = {
      {"N(6) through the formula", C::NormCdf(6), 0.9999999990, 1e-10},
      {"N(-6) through the formula", C::NormCdf(-6), 9.901e-10, 1e-13},
      {"N(0), the approximation's", C::NormCdf(0), 0.4999999760, 1e-10},
      {"N(1)", C::NormCdf(1), 0.8413447326, 1e-10},
      // Published to two decimals, and by the formulas.
      {"call 42/40", C::BsCall(42, 40, 0.10, 0.20, 0.5), 4.76, 0.005},
      {"put 42/40", C::BsPut(42, 40, 0.10, 0.20, 0.5), 0.81, 0.005},
      {"call 42/40 exactly", C::BsCall(42, 40, 0.10, 0.20, 0.5), 4.759423, 1e-6},
      {"put 42/40 exactly", C::BsPut(42, 40, 0.10, 0.20, 0.5), 0.808600, 1e-6},
      {"delta 49/50", hull.Delta, 0.522, 0.0005},
      {"gamma 49/50", hull.Gamma, 0.066, 0.0005},
      {"theta 49/50 a day", hull.Theta, -0.0117954, 1e-7},
      {"theta 49/50 a year", hull.Theta * 365, -4.31, 0.005},
      {"vega 49/50 a point", hull.Vega, 0.121055, 1e-6},
      {"vega 49/50 a unit", hull.Vega * 100, 12.1, 0.05},
      {"rho 49/50 a unit", hull.Rho * 100, 8.91, 0.005},
      {"rho 49/50 a point", hull.Rho, 0.0890696, 1e-7},
      {"American put on 5 steps", C::CrrPut(50, 50, 0.10, 0.40, 5.0 / 12, 5), 4.488459, 1e-6},
      {"call 100/100", C::BsCall(S, K, r, v, T), 10.450576, 1e-6},
      {"put 100/100", C::BsPut(S, K, r, v, T), 5.573518, 1e-6},
      {"call delta", bs.Delta, 0.636831, 1e-6},
      {"call gamma", bs.Gamma, 0.018762, 1e-6},
      {"call theta", bs.Theta, -0.0175727, 1e-7},
      {"call vega", bs.Vega, 0.375240, 1e-6},
      {"call rho", bs.Rho, 0.532325, 1e-6},
      {"put delta", bsPut.Delta, -0.363169, 1e-6},
      {"put gamma", bsPut.Gamma, 0.018762, 1e-6},
      {"put theta", bsPut.Theta, -0.00454214, 1e-8},
      {"put vega", bsPut.Vega, 0.375240, 1e-6},
      {"put rho", bsPut.Rho, -0.418905, 1e-6},
      {"call without volatility", C::BsCall(S, K, r, 0, T), 2.4385287, 1e-7},
      {"Newton 42/40", C::ImpliedVolBsCallNewton(42, 40, 0.1, 0.5, 4.759423), 0.2000000, 1e-7},
      {"Newton 100/100", C::ImpliedVolBsCallNewton(S, K, r, T, 10.45), 0.1999847, 1e-7},
      {"tree call", C::CrrCall(S, K, r, v, T, n), 10.384215, 1e-6},
      {"tree put", C::CrrPut(S, K, r, v, T, n), 6.062421, 1e-6},
      {"tree call delta", crr.Delta, 0.635771, 1e-6},
      {"tree call gamma", crr.Gamma, 0.0193090, 1e-7},
      {"tree call theta", crr.Theta, -0.0178653, 1e-7},
      {"tree call vega", crr.Vega, 0.372984, 1e-6},
      {"tree call rho", crr.Rho, 0.563231, 1e-6},
      {"tree put delta", crrPut.Delta, -0.412829, 1e-6},
      {"tree put gamma", crrPut.Gamma, 0.0234415, 1e-7},
      {"tree put theta", crrPut.Theta, -0.00633137, 1e-8},
      {"tree put vega", crrPut.Vega, 0.373721, 1e-6},
      {"tree put rho", crrPut.Rho, -0.254996, 1e-6},
      // The equal-probability tree's up factor carries no drift: a call is worth less there.
      {"even tree call", C::EqualProbTreeCall(S, K, r, v, T, n), 8.588627, 1e-6},
      {"even tree put", C::EqualProbTreePut(S, K, r, v, T, n), 6.936497, 1e-6},
      {"even tree call, dividend", C::EqualProbTreeCallDiv(S, K, r, v, T, n, {0.25}, {1.0}),
       8.041966, 1e-6},
      {"even tree put, dividend", C::EqualProbTreePutDiv(S, K, r, v, T, n, {0.25}, {1.0}), 7.394921,
       1e-6},
      {"even tree call, two dividends",
       C::EqualProbTreeCallDiv(S, K, r, v, T, n, {0.25, 0.5}, {1.0, 1.0}), 7.507074, 1e-6},
      {"tree search call", C::ImpliedVolTreeCall(8.588627, S, K, r, T, n, none, none), 0.2003242,
       1e-7},
      {"tree search put", C::ImpliedVolTreePut(6.936497, S, K, r, T, n, none, none), 0.2001387,
       1e-7},
      // A first guess whose vega is flat: the next guess is 0.5, which prices this option.
      {"Newton after a flat vega",
       C::ImpliedVolBsCallNewton(100, 120, 0, 0.02, C::BsCall(100, 120, 0, 0.5, 0.02)), 0.5, 0},
      // Searches that find nothing: the call's mark, the put's 0.
      {"tree search call fails", C::ImpliedVolTreeCall(99, 100, 1, -0.5, 0.01, 2, none, none),
       C::kTreeSearchFailed, 0},
      {"tree search put fails", C::ImpliedVolTreePut(99, 100, 100, 0.5, 1, n, none, none), 0, 0},
  };
  // A failure names its figure and the loop goes on, so one run shows each one that is off. A
  // result that is not a number fails as well, since its difference is never within the tolerance.
  for (const Figure& f : figures) EXPECT_NEAR(f.got, f.want, f.tolerance) << f.what;
}

TEST(OptionCalc, InputsNoFormulaTakesGiveZeroNeverInfinityOrNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The rate stays at 0.05 and the quoted price at 5 for each case. The step count reaches just
  // the tree functions, so the rows that vary it are ordinary inputs to the closed form.
  struct Case {
    const char* what;
    double S, K, v, T;
    int n;
  };
  const Case cases[] = {
      {"spot 0", 0, 100, 0.3, 0.5, 30},
      {"strike 0", 100, 0, 0.3, 0.5, 30},
      {"expired", 100, 100, 0.3, 0, 30},
      {"past expiry", 100, 100, 0.3, -0.1, 30},
      {"no steps", 100, 100, 0.3, 0.5, 0},
      {"one step for greeks", 100, 100, 0.3, 0.5, 1},
      {"spot not a number", nan, 100, 0.3, 0.5, 30},
      {"infinite volatility", 100, 100, inf, 0.5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The implied volatility searches take no volatility, so the last row is a normal case for
    // them. This is why the check asks for a finite number rather than for 0.
    const double results[] = {
        C::BsCall(c.S, c.K, 0.05, c.v, c.T),
        C::BsPut(c.S, c.K, 0.05, c.v, c.T),
        C::ImpliedVolBsCallNewton(c.S, c.K, 0.05, c.T, 5),
        C::CrrCall(c.S, c.K, 0.05, c.v, c.T, c.n),
        C::CrrPut(c.S, c.K, 0.05, c.v, c.T, c.n),
        C::ImpliedVolTreeCall(5, c.S, c.K, 0.05, c.T, c.n, {}, {}),
        C::ImpliedVolTreePut(5, c.S, c.K, 0.05, c.T, c.n, {}, {}),
    };
    for (double result : results) EXPECT_TRUE(std::isfinite(result)) << result;
    // The list lives as long as the loop, so a reference to its elements is valid here. The tree
    // greeks join in with a single step too, which is the reason for the "one step for greeks"
    // row.
    for (const SOptionGreeks& g :
         {C::BsCallGreeks(c.S, c.K, 0.05, c.v, c.T), C::BsPutGreeks(c.S, c.K, 0.05, c.v, c.T),
          C::CrrCallGreeks(c.S, c.K, 0.05, c.v, c.T, c.n),
          C::CrrPutGreeks(c.S, c.K, 0.05, c.v, c.T, c.n)}) {
      // Each greek is tested by itself, because one formula may divide by zero where the others do
      // not.
      for (double value : {g.Delta, g.Gamma, g.Theta, g.Vega, g.Rho}) {
        EXPECT_TRUE(std::isfinite(value)) << value;
      }
    }
  }
}

}  // namespace
