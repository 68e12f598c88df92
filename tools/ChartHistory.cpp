#include "tools/ChartHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace {

constexpr int kOpenSecond = 9 * 3600 + 30 * 60;
constexpr int kCloseSecond = 16 * 3600;
constexpr std::int64_t kSessionSeconds = kCloseSecond - kOpenSecond;
// The pace of the history before the server's own trades. A session then holds more ticks than
// one turn of the walk, so that each day spans the walk's whole range, as the quotes' day does.
constexpr double kTicksPerSecond = 3.0 / 60;
// 52 weeks of five sessions.
constexpr std::int64_t kYearSessions = 260;
// Spans without trades one request looks through at most (a server left idle for days).
constexpr int kMostEmptySpans = 20000;
// How far the trend takes a price from the previous close, as a share of it.
constexpr double kMostTrend = 0.6;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DayNumber(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void DateOf(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// 1970-01-01 was a Thursday.
int DayOfWeek(std::int64_t day) { return static_cast<int>((day + 4) % 7); }
bool IsWeekday(std::int64_t day) { return DayOfWeek(day) >= 1 && DayOfWeek(day) <= 5; }

// The sessions before `day`: one each weekday.
std::int64_t SessionsBefore(std::int64_t day) {
  static constexpr int kInWeek[] = {0, 1, 2, 2, 2, 3, 4};
  return day / 7 * 5 + kInWeek[day % 7];
}

// The day of the `session`th session.
std::int64_t DayOfSession(std::int64_t session) {
  static constexpr int kOffset[] = {0, 1, 4, 5, 6};
  return session / 5 * 7 + kOffset[session % 5];
}

struct SLocal {
  std::int64_t day = 0;
  int second = 0;
};

SLocal LocalOf(OrvTime t) {
  const LocalTimeParts p = ToLocalParts(t);
  return {DayNumber(p.year, p.month, p.day), p.hour * 3600 + p.minute * 60 + p.second};
}

OrvTime Midnight(std::int64_t day) {
  int year = 0;
  int month = 0;
  int date = 0;
  DateOf(day, year, month, date);
  return MakeLocalTime(year, month, date);
}

OrvTime SessionOpen(std::int64_t session) { return Midnight(DayOfSession(session)) + kOpenSecond; }

// Trading seconds from the first session to `t`: the clock of the history, which stands still
// outside the sessions. `inSession` tells whether `t` lies in one: a time outside comes after
// every trade of the session before and before every trade of the next.
std::int64_t TradingSecond(OrvTime t, bool* inSession = nullptr) {
  const SLocal at = LocalOf(t);
  std::int64_t second = SessionsBefore(at.day) * kSessionSeconds;
  const bool weekday = IsWeekday(at.day);
  if (weekday) second += std::clamp<std::int64_t>(at.second - kOpenSecond, 0, kSessionSeconds);
  if (inSession) *inSession = weekday && at.second >= kOpenSecond && at.second < kCloseSecond;
  return second;
}

OrvTime TimeOfTradingSecond(std::int64_t second) {
  return SessionOpen(second / kSessionSeconds) + second % kSessionSeconds;
}

double PriceOf(const CChartHistory::SWalk& walk, std::int64_t tick) {
  const auto turn = static_cast<std::int64_t>(walk.prices.size());
  return walk.prices[static_cast<std::size_t>((tick % turn + turn) % turn)];
}

bool SamePrice(double a, double b) { return std::fabs(a - b) < 1e-9; }

double OnStep(double price, double step) { return std::round(price / step) * step; }

}  // namespace

void CChartHistory::Anchor(const CString& sym, OrvTime now) {
  SSymbol& symbol = m_symbols[sym];
  if (symbol.anchor == 0) symbol.anchor = now;
}

void CChartHistory::Trade(const CString& sym, OrvTime when, int tick) {
  Anchor(sym, when);
  m_symbols[sym].ticks[when - when % 60] = tick;
}

const CChartHistory::SSymbol& CChartHistory::SymbolOf(const CString& sym, OrvTime now,
                                                      SSymbol& unseen) const {
  const auto found = m_symbols.find(sym);
  if (found != m_symbols.end()) return found->second;
  // Not traded nor charted yet: its history would meet its trades now.
  unseen.anchor = now;
  return unseen;
}

CChartHistory::SPath CChartHistory::PathOf(const SSymbol& symbol, const SWalk& walk) const {
  SPath path;
  path.symbol = &symbol;
  const std::int64_t anchorSecond = TradingSecond(symbol.anchor);
  const SLocal at = LocalOf(symbol.anchor);
  const bool sessionBegun = IsWeekday(at.day) && at.second > kOpenSecond;
  path.openSecond = sessionBegun ? SessionsBefore(at.day) * kSessionSeconds : anchorSecond;
  if (sessionBegun) {
    const auto turn = static_cast<std::int64_t>(walk.prices.size());
    const auto paced = static_cast<std::int64_t>(
        std::llround(kTicksPerSecond * static_cast<double>(anchorSecond - path.openSecond)));
    // The session opened at the quotes' open, at least a turn back so that the day reaches the
    // quotes' high and low: a tick of the walk's first price, come to as tick 0 is come to, so
    // that the session before ends on the same trade whenever the history begins.
    std::int64_t tick = -std::max(turn, paced);
    while (!SamePrice(PriceOf(walk, tick), walk.open) ||
           !SamePrice(PriceOf(walk, tick - 1), PriceOf(walk, -1))) {
      --tick;
    }
    path.openTick = tick;
    // Tick 0 is the session's last trade when the history begins after its close.
    path.zeroSecond = at.second < kCloseSecond ? anchorSecond : anchorSecond - 1;
  }
  path.trendSession = SessionBefore(symbol.anchor);
  return path;
}

std::int64_t CChartHistory::SessionBefore(OrvTime t) {
  const SLocal at = LocalOf(t);
  const std::int64_t lastSession = (TradingSecond(t) - 1) / kSessionSeconds;
  return IsWeekday(at.day) && at.second > kOpenSecond ? lastSession - 1 : lastSession;
}

std::int64_t CChartHistory::TickAt(const SPath& path, OrvTime t) const {
  if (t >= path.symbol->anchor) {
    const std::map<OrvTime, int>& ticks = path.symbol->ticks;
    const auto after = ticks.upper_bound(t - t % 60);
    return after == ticks.begin() ? 0 : std::prev(after)->second;
  }
  // Where the path stands at `t`, in ticks: a trade is in force from its own moment on.
  bool inSession = false;
  const std::int64_t second = TradingSecond(t, &inSession);
  double at = 0;
  if (second >= path.openSecond && path.zeroSecond > path.openSecond) {
    if (second >= path.zeroSecond) return 0;
    at = static_cast<double>(path.openTick) * static_cast<double>(path.zeroSecond - second) /
         static_cast<double>(path.zeroSecond - path.openSecond);
  } else {
    at = static_cast<double>(path.openTick) -
         kTicksPerSecond * static_cast<double>(path.openSecond - second);
  }
  // Out of the sessions, a session's first trade, at its open, has not come yet.
  return static_cast<std::int64_t>(inSession ? std::floor(at) : std::ceil(at) - 1);
}

double CChartHistory::TrendOf(const CString& sym, const SWalk& walk, std::int64_t last,
                              std::int64_t session) {
  if (session > last) return 0;
  // The session before today's closed at the previous close: its last trade, the one before
  // tick 0's, moved there.
  const double closing = walk.previousClose - walk.beforeOpen;
  if (session == last) return closing;
  // The level from day to day, in days' ranges: a drift of up to a third of a range a day and two
  // swings; a symbol at its 52-week high rose into today.
  const std::size_t h = std::hash<std::string>()(sym.Str() + "@trend");
  const double drift = (static_cast<double>(h % 1001) / 1000 - 0.5) * 0.6;
  const double phase = static_cast<double>(h / 1001 % 628) / 100;
  const double swing = 2 + static_cast<double>(h / 628628 % 3);
  const auto level = [&](std::int64_t s) {
    const auto x = static_cast<double>(s);
    if (walk.atYearHigh) return 0.4 * x + 2 * std::sin(x / 9 + phase);
    return drift * x + swing * std::sin(x / 9 + phase) + 6 * std::sin(x / 37 + 2 * phase);
  };
  // However long ago, within kMostTrend of the previous close either way.
  const double bound = kMostTrend * walk.previousClose;
  const double moved = walk.range * (level(session) - level(last));
  return OnStep(closing + bound * std::tanh(moved / bound), walk.step);
}

bool CChartHistory::Cut(const SPath& path, const CString& sym, const SWalk& walk, OrvTime from,
                        OrvTime to, SBar& bar) const {
  const std::int64_t first = TickAt(path, from - 1) + 1;
  const std::int64_t last = TickAt(path, to - 1);
  if (last < first) return false;
  const double trend = TrendOf(sym, walk, path.trendSession, TradingSecond(from) / kSessionSeconds);
  double high = std::numeric_limits<double>::lowest();
  double low = std::numeric_limits<double>::max();
  if (last - first + 1 >= static_cast<std::int64_t>(walk.prices.size())) {
    high = *std::max_element(walk.prices.begin(), walk.prices.end());
    low = *std::min_element(walk.prices.begin(), walk.prices.end());
  } else {
    for (std::int64_t tick = first; tick <= last; ++tick) {
      high = std::max(high, PriceOf(walk, tick));
      low = std::min(low, PriceOf(walk, tick));
    }
  }
  bar.open = OnStep(PriceOf(walk, first) + trend, walk.step);
  bar.close = OnStep(PriceOf(walk, last) + trend, walk.step);
  bar.high = OnStep(high + trend, walk.step);
  bar.low = OnStep(low + trend, walk.step);
  // Each tick trades one to nine lots, by the tick: forty-five lots every nine ticks.
  const std::int64_t ticks = last - first + 1;
  std::int64_t lots = ticks / 9 * 45;
  for (std::int64_t tick = first + ticks / 9 * 9; tick <= last; ++tick)
    lots += 1 + (tick % 9 + 9) % 9;
  bar.volume =
      static_cast<int>(std::min<std::int64_t>(lots * walk.lot, std::numeric_limits<int>::max()));
  return true;
}

std::vector<CChartHistory::SBar> CChartHistory::Bars(const CString& sym, const SWalk& walk,
                                                     Span span, int length, OrvTime end, int count,
                                                     OrvTime now) const {
  std::vector<SBar> bars;
  if (walk.prices.empty() || count <= 0) return bars;
  SSymbol unseen;
  const SPath path = PathOf(SymbolOf(sym, now, unseen), walk);
  const SLocal at = LocalOf(std::min(end, now));
  // The newest bar's session: the one of `end` once it opened, else the one before.
  const bool opened = IsWeekday(at.day) && at.second >= kOpenSecond;
  std::int64_t session = SessionsBefore(at.day) - (opened ? 0 : 1);
  if (span == Span::kMinutes) {
    const std::int64_t step =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(length) * 60, 60, kSessionSeconds);
    const std::int64_t lastStart = (kSessionSeconds - 1) / step * step;
    std::int64_t into =
        opened ? std::min<std::int64_t>(at.second - kOpenSecond, kSessionSeconds - 1) / step * step
               : lastStart;
    for (int looked = 0;
         static_cast<int>(bars.size()) < count && session >= 0 && looked < count + kMostEmptySpans;
         ++looked) {
      const OrvTime open = SessionOpen(session);
      SBar bar;
      if (Cut(path, sym, walk, open + into, open + std::min(into + step, kSessionSeconds), bar)) {
        bar.start = open + into;
        bars.push_back(bar);
      }
      if (into > 0) {
        into -= step;
      } else {
        --session;
        into = lastStart;
      }
    }
    return bars;
  }
  // Days, weeks and months: each day cut on its own, a week's or a month's days joined.
  const auto groupOf = [span](std::int64_t s) -> std::int64_t {
    const std::int64_t day = DayOfSession(s);
    if (span == Span::kDays) return day;
    if (span == Span::kWeeks) return day - (DayOfWeek(day) + 6) % 7;
    int year = 0;
    int month = 0;
    int date = 0;
    DateOf(day, year, month, date);
    return static_cast<std::int64_t>(year) * 12 + month;
  };
  SBar joined;
  bool holding = false;
  std::int64_t group = session >= 0 ? groupOf(session) : 0;
  for (int looked = 0; session >= 0 && looked < count * 31 + kMostEmptySpans; ++looked, --session) {
    if (groupOf(session) != group) {
      if (holding) bars.push_back(joined);
      if (static_cast<int>(bars.size()) >= count) return bars;
      holding = false;
      group = groupOf(session);
    }
    const OrvTime midnight = Midnight(DayOfSession(session));
    SBar day;
    if (!Cut(path, sym, walk, midnight + kOpenSecond, midnight + kCloseSecond, day)) continue;
    day.start = midnight;
    if (!holding) {
      joined = day;
      holding = true;
      continue;
    }
    // Walking back: this day comes before those joined so far.
    joined.start = day.start;
    joined.open = day.open;
    joined.high = std::max(joined.high, day.high);
    joined.low = std::min(joined.low, day.low);
    joined.volume = static_cast<int>(std::min<std::int64_t>(
        static_cast<std::int64_t>(joined.volume) + day.volume, std::numeric_limits<int>::max()));
  }
  if (holding && static_cast<int>(bars.size()) < count) bars.push_back(joined);
  return bars;
}

std::pair<double, double> CChartHistory::YearRange(const CString& sym, const SWalk& walk,
                                                   double low, double high, OrvTime now) {
  // Today's session stands where the quotes do; each one before it spans the walk's whole range,
  // moved by the trend.
  const std::int64_t last = SessionBefore(now);
  double up = 0;
  double down = 0;
  for (std::int64_t s = last - kYearSessions + 1; s <= last; ++s) {
    const double trend = TrendOf(sym, walk, last, s);
    up = std::max(up, trend);
    down = std::min(down, trend);
  }
  return {OnStep(low + down, walk.step), OnStep(high + up, walk.step)};
}

OrvTime CChartHistory::FirstTimeAt(const CString& sym, const SWalk& walk, double price,
                                   OrvTime now) const {
  if (walk.prices.empty()) return 0;
  SSymbol unseen;
  const SSymbol& symbol = SymbolOf(sym, now, unseen);
  const SPath path = PathOf(symbol, walk);
  const SLocal at = LocalOf(now);
  if (!IsWeekday(at.day) || at.second < kOpenSecond) return 0;
  const std::int64_t open = SessionsBefore(at.day) * kSessionSeconds;
  // Today's part of the history: its ticks spread evenly from the open to the anchor.
  if (path.openSecond == open && path.zeroSecond > path.openSecond) {
    for (std::int64_t tick = path.openTick; tick <= 0; ++tick) {
      if (!SamePrice(PriceOf(walk, tick), price)) continue;
      const double share =
          static_cast<double>(tick - path.openTick) / static_cast<double>(-path.openTick);
      const auto second = static_cast<std::int64_t>(
          std::ceil(share * static_cast<double>(path.zeroSecond - path.openSecond)));
      return std::min(TimeOfTradingSecond(path.openSecond + second), symbol.anchor);
    }
  }
  // Then the server's own trades of today, minute by minute.
  const OrvTime from = std::max(symbol.anchor, SessionOpen(open / kSessionSeconds));
  std::int64_t previous = TickAt(path, from - 1);
  for (auto it = symbol.ticks.lower_bound(from - from % 60); it != symbol.ticks.end(); ++it) {
    const std::int64_t upTo = std::min<std::int64_t>(
        it->second, previous + static_cast<std::int64_t>(walk.prices.size()));
    for (std::int64_t tick = previous + 1; tick <= upTo; ++tick) {
      if (SamePrice(PriceOf(walk, tick), price)) return std::max(it->first, from);
    }
    previous = it->second;
  }
  return 0;
}
