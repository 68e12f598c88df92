#pragma once
// COptionCalc: the station's option pricing functions. Black-Scholes values and greeks with
// implied volatility by Newton steps, Cox-Ross-Rubinstein trees with their greeks, and
// equal-probability trees with discrete cash dividends, searched by bisection for an implied
// volatility. Pure functions of their arguments; callable from any thread.
//
// Units: spot S and strike K are prices; rate r and volatility v are yearly decimal fractions
// (0.05, 0.30), compounded continuously; times are years (days / 365); n counts tree steps.
// Greeks come out as delta, gamma, theta per day, vega per volatility point and rho per rate
// point.
//
// Inputs a formula cannot take (spot, strike or time not above 0, anything not finite, too
// few tree steps) give 0 for every result instead of infinities or not-a-number values, so
// nothing unreadable reaches a trader's screen.

#include <vector>

struct SOptionGreeks {
  double Delta = 0;
  double Gamma = 0;
  double Theta = 0;
  double Vega = 0;
  double Rho = 0;
};

class COptionCalc {
 public:
  // The tree implied-volatility search for a call marks a failed search with this value.
  static constexpr double kTreeSearchFailed = -1000.0;

  // Cumulative standard normal distribution (Abramowitz and Stegun 26.2.17), and the density.
  static double NormCdf(double x);
  static double NormPdf(double x);

  // Black-Scholes without dividend yield, never below 0; a volatility of 0 takes d1 = d2 = 0.
  static double BsCall(double S, double K, double r, double v, double T);
  static double BsPut(double S, double K, double r, double v, double T);
  static SOptionGreeks BsCallGreeks(double S, double K, double r, double v, double T);
  static SOptionGreeks BsPutGreeks(double S, double K, double r, double v, double T);
  // Implied volatility from an option price; 0 when the search gives up or the price is 0.
  static double ImpliedVolBsCallNewton(double S, double K, double r, double T, double price);
  static double ImpliedVolBsPutNewton(double S, double K, double r, double T, double price);

  // American values on an n-step Cox-Ross-Rubinstein tree, never below 0.
  static double CrrCall(double S, double K, double r, double v, double T, int n);
  static double CrrPut(double S, double K, double r, double v, double T, int n);
  // Need n >= 2: they read the nodes two steps from the root.
  static SOptionGreeks CrrCallGreeks(double S, double K, double r, double v, double T, int n);
  static SOptionGreeks CrrPutGreeks(double S, double K, double r, double v, double T, int n);

  // American values on an n-step tree whose branches both have probability 0.5. The dividend
  // forms take cash dividends as times (years from now) and amounts of equal length; a dividend
  // dated before now or at T or later is outside the tree and ignored.
  static double EqualProbTreeCall(double S, double K, double r, double v, double T, int n);
  static double EqualProbTreePut(double S, double K, double r, double v, double T, int n);
  static double EqualProbTreeCallDiv(double S, double K, double r, double v, double T, int n,
                                     const std::vector<double>& times,
                                     const std::vector<double>& amounts);
  static double EqualProbTreePutDiv(double S, double K, double r, double v, double T, int n,
                                    const std::vector<double>& times,
                                    const std::vector<double>& amounts);
  // Implied volatility on the dividend trees: 0 for a price of 0; a failed search gives
  // kTreeSearchFailed for a call and 0 for a put.
  static double ImpliedVolTreeCall(double price, double S, double K, double r, double T, int n,
                                   const std::vector<double>& times,
                                   const std::vector<double>& amounts);
  static double ImpliedVolTreePut(double price, double S, double K, double r, double T, int n,
                                  const std::vector<double>& times,
                                  const std::vector<double>& amounts);
};
