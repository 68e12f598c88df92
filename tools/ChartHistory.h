#pragma once
// CChartHistory: the quote server's bars, cut from the same price walk as its quotes. A symbol's
// own trades on the server (each one the walk's next tick) are kept minute by minute from the
// moment the server first trades it or is asked for its bars. Before that moment the walk is run
// backwards through the trading hours (09:30 to 16:00 on weekdays), so that the history meets the
// quotes where they begin:
// - the day in progress opens at the quotes' open price and covers the whole walk, so that its
//   bars reach the quotes' day high and low and never leave them;
// - the session before closes at the quotes' previous close;
// - each older day covers the whole walk too, moved by the symbol's trend, which is what its
//   52-week high and low come from.
// Every bar, of whatever length, is cut from this one path: five one-minute bars make the
// five-minute bar, and a day's bars make its daily bar. A span in which nothing traded has no bar.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CChartHistory {
 public:
  // One turn of a symbol's walk as its quotes go: the last price after each tick from tick 0 (the
  // walk repeats after the last one); the open (tick 0's price), the price of the trade before
  // it (the last tick of the turn), the turn's range and the previous close; the price step; the
  // shares of a lot (a tick's trade is one to nine lots, as the quotes' last size); and whether
  // no earlier day traded above today's high.
  struct SWalk {
    std::vector<double> prices;
    double open = 0;
    double beforeOpen = 0;
    double range = 0;
    double previousClose = 0;
    double step = 0.01;
    int lot = 100;
    bool atYearHigh = false;
  };
  struct SBar {
    OrvTime start = 0;  // the bar's time: its first minute, or the midnight of its first day
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    int volume = 0;
  };
  // Bar lengths as a chart request gives them.
  enum class Span { kMinutes, kDays, kWeeks, kMonths };

  // The symbol's history meets its trades at `now`, the first time it is called for the symbol.
  void Anchor(const CString& sym, OrvTime now);
  // A trade of the symbol at `when`: its walk stands at `tick` from then on.
  void Trade(const CString& sym, OrvTime when, int tick);

  // Up to `count` bars of `length` minutes (or one day, week or month), newest first: the newest
  // is the one that holds `end` (no later than `now`), or the last one of the session before.
  std::vector<SBar> Bars(const CString& sym, const SWalk& walk, Span span, int length, OrvTime end,
                         int count, OrvTime now) const;
  // The lowest and highest price of the 52 weeks up to `now`, of a walk whose turn ranges from
  // `low` to `high` (its prices are not needed).
  static std::pair<double, double> YearRange(const CString& sym, const SWalk& walk, double low,
                                             double high, OrvTime now);
  // When the symbol first traded at `price` in the session of `now`; 0 when it did not.
  OrvTime FirstTimeAt(const CString& sym, const SWalk& walk, double price, OrvTime now) const;

 private:
  struct SSymbol {
    OrvTime anchor = 0;
    // The walk's tick at the end of each minute (by its first second) in which it traded.
    std::map<OrvTime, int> ticks;
  };
  // The path before the anchor, in trading seconds: the session of the anchor's day, when it
  // had begun, runs from `openTick` (a tick at the open price) at its open up to tick 0 at
  // `zeroSecond`; the sessions before it at a steady pace below `openTick`.
  struct SPath {
    const SSymbol* symbol = nullptr;
    std::int64_t openSecond = 0;
    std::int64_t zeroSecond = 0;
    std::int64_t openTick = 0;
    // The session before the anchor's: from it on the trend no longer moves the prices.
    std::int64_t trendSession = 0;
  };

  // The symbol as kept, or `unseen` anchored at `now` for one not traded nor charted yet.
  const SSymbol& SymbolOf(const CString& sym, OrvTime now, SSymbol& unseen) const;
  SPath PathOf(const SSymbol& symbol, const SWalk& walk) const;
  // The walk's tick in force at `t` (the tick of the last trade at or before it).
  std::int64_t TickAt(const SPath& path, OrvTime t) const;
  // The trades of [from, to) as one bar; false when none.
  bool Cut(const SPath& path, const CString& sym, const SWalk& walk, OrvTime from, OrvTime to,
           SBar& bar) const;
  // The session before the one in progress at `t`, or the last one when none is.
  static std::int64_t SessionBefore(OrvTime t);
  // How far the symbol's trend had moved its prices in session number `session`, the trend ending
  // with `last`.
  static double TrendOf(const CString& sym, const SWalk& walk, std::int64_t last,
                        std::int64_t session);

  std::map<CString, SSymbol> m_symbols;
};
