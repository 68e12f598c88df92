/*
 * Turns the figures of holders, groups and quote records into cell text, colours, sort results and
 * totals, with a column id selecting the figure throughout. One lookup per list maps an id to its
 * number, and the text, sort and total functions build on it, so they agree on what a column
 * means. The options functions share the quote handle kept in the row: text, colour and filter
 * values fill it on demand, while sorting only reads it. Totals are accumulated row by row into a
 * plain holder or group and then formatted like a cell. The layout functions at the end read and
 * write column order, widths and the summed ids that the totals text consults.
 */
#include "manager/risk/RiskCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"

namespace {

// The constant is itself negative, so its negation in RiskMoneyText is a small positive threshold.
constexpr double kRiskNegativeBelow = -1e-10;

// NaN fails both tests and yields 0, so it gets the neutral colour.
int SignOf(double value) {
  if (value > 0) return 1;
  if (value < 0) return -1;
  return 0;
}

// Only `<` is used, so a NaN on either side compares equal. With bools, false sorts before true,
// which puts unchecked rows first in ascending order.
template <typename T>
int CompareValues(T a, T b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

// Ordinal comparison of the texts' code units, case-sensitive.
int CompareNames(const CString& a, const CString& b) { return SignOf(a.Compare(b)); }

CString PercentText(double value) {
  CString text;
  text.Format("%.2lf", value);
  return text;
}

// These columns read the underlying's quote record; the other columns are answered from the holder
// alone.
bool IsQuoteColumn(int id) { return id == kOrVolatility || id == kOrLast || id == kOrChange; }

// Volatility comes back unscaled here; only the cell text multiplies it by 100, so sorting and
// filtering work on the raw figure.
double QuoteFigure(const CQuoteInfo& quote, int id) {
  switch (id) {
    case kOrVolatility:
      return quote.Volatility();
    case kOrLast:
      return quote.LastPrice;
    case kOrChange:
      return quote.NetChange;
    default:
      return 0;
  }
}

// A record the quote columns show: it carries a last price.
bool IsQuoteShown(const CQuoteInfo* quote) { return quote && quote->LastPrice >= 0; }

}  // namespace

// Rounds before formatting so that the sign is decided on the printed amount. std::round takes
// halves away from zero: 2.5 without cents becomes 3. With cents, -0.004 scales to -0.4, rounds to
// negative zero, compares equal to 0 and is replaced by a plain 0.
CString RiskMoneyText(double amount, bool cents) {
  const double scale = cents ? 100.0 : 1.0;
  double rounded = std::round(amount * scale) / scale;
  // The sign of an amount that rounds to nothing would print as "-0" or "(0.00)".
  if (rounded == 0 || std::abs(amount) < -kRiskNegativeBelow) rounded = 0;
  return FormatCurrency(rounded, false, cents);
}

// Index i names the field at index i of RiskColourFields, so both arrays must change together:
// "LongColor" at 6 belongs to longSide.
const std::array<const char*, 9> kRiskColourKeys = {
    "FirstColor", "SecondColor", "GridColor",  "TextColor", "PosColor",
    "NegColor",   "LongColor",   "ShortColor", "TotalColor"};

// The pointers lead into the caller's struct, so writing through them changes it, and they are
// valid only as long as it lives.
std::array<COLORREF*, 9> RiskColourFields(SRiskColours& c) {
  return {&c.first,    &c.second,   &c.grid,      &c.text, &c.positive,
          &c.negative, &c.longSide, &c.shortSide, &c.total};
}

// The table order is the display order and is unrelated to the stored values, which run 0, 100,
// 11, 7 and so on; identify a theme by its value, not its position. The custom entry has empty
// braces and therefore carries the default SRiskColours, the same colours as theme 9, but its
// preset flag is false.
std::vector<SRiskTheme> RiskThemes(bool withDarkGrey) {
  // first, second, grid, text, positive, negative, long, short, total
  static const SRiskTheme kThemes[] = {
      {0,
       2681,
       true,
       {RGB(0, 0, 0), RGB(0, 0, 0), RGB(80, 80, 80), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 96, 96), RGB(0, 255, 255), RGB(255, 96, 96), RGB(0, 0, 0)}},
      {100,
       3490,
       true,
       {RGB(24, 24, 24), RGB(12, 12, 12), RGB(45, 45, 45), RGB(230, 230, 230), RGB(64, 255, 64),
        RGB(255, 72, 72), RGB(88, 184, 254), RGB(255, 72, 72), RGB(24, 24, 24)}},
      {11,
       2682,
       true,
       {RGB(255, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192), RGB(0, 0, 0), RGB(0, 128, 0),
        RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 255, 128)}},
      {7,
       2683,
       true,
       {RGB(255, 255, 255), RGB(224, 224, 224), RGB(192, 192, 192), RGB(0, 0, 0), RGB(0, 128, 0),
        RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 255, 128)}},
      {9,
       2684,
       true,
       {RGB(0, 0, 64), RGB(0, 0, 0), RGB(80, 80, 80), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 96, 96), RGB(0, 255, 255), RGB(255, 96, 96), RGB(0, 0, 0)}},
      {1,
       2685,
       true,
       {RGB(58, 110, 165), RGB(35, 66, 101), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 0, 0)}},
      {2,
       2686,
       true,
       {RGB(0, 0, 204), RGB(0, 0, 148), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 0, 0)}},
      {6,
       2687,
       true,
       {RGB(0, 64, 0), RGB(0, 0, 0), RGB(80, 80, 80), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 0, 0)}},
      {5,
       2688,
       true,
       {RGB(58, 112, 58), RGB(33, 63, 33), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 0, 0)}},
      {8,
       2689,
       true,
       {RGB(64, 0, 0), RGB(0, 0, 0), RGB(80, 80, 80), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 96, 96), RGB(0, 255, 255), RGB(255, 96, 96), RGB(0, 0, 0)}},
      {4,
       2690,
       true,
       {RGB(150, 130, 92), RGB(101, 87, 63), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 96, 0)}},
      {3,
       2691,
       true,
       {RGB(88, 128, 120), RGB(131, 75, 131), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
        RGB(255, 192, 192), RGB(0, 255, 255), RGB(255, 192, 192), RGB(0, 0, 0)}},
      {kRiskCustomTheme, 2692, false, {}},
  };
  std::vector<SRiskTheme> themes;
  for (const SRiskTheme& theme : kThemes) {
    if (theme.value == kRiskDarkGreyTheme && !withDarkGrey) continue;
    themes.push_back(theme);
  }
  return themes;
}

// Searches the full list, dark grey included, whichever window asks. The list is static, so the
// returned pointer stays valid after the call and must not be freed.
const SRiskTheme* FindRiskTheme(int value) {
  static const std::vector<SRiskTheme> themes = RiskThemes(true);
  const auto found = std::find_if(themes.begin(), themes.end(),
                                  [value](const SRiskTheme& t) { return t.value == value; });
  return found == themes.end() ? nullptr : &*found;
}

// ---- Options risk --------------------------------------------------------------------------------

const CQuoteInfo* OptionsRiskQuote(const SRiskRow& row, const SOptionsRiskContext& ctx) {
  // The quote member is mutable, so a const row can keep the handle found here. A lookup that
  // finds nothing leaves it empty and is repeated on the next call. The test of findQuote matters
  // because calling an empty std::function throws.
  if (!row.quote && row.holder && ctx.findQuote && !row.holder->UnderlyingName.IsEmpty()) {
    row.quote = ctx.findQuote(row.holder->UnderlyingName);
  }
  // Borrowed from the row's handle; callers use it at once and do not keep it.
  return row.quote.get();
}

double OptionsRiskFigure(const CItemInfo& holder, int id) {
  switch (id) {
    case kOrDelta:
      return holder.Delta;
    case kOrRealized:
      return holder.Real;
    case kOrUnrealized:
      return holder.Unrealized;
    case kOrTotalPnl:
      return holder.TotalPnl;
    case kOrDayPnl:
      return holder.DayPnl;
    case kOrGamma:
      return holder.Gamma;
    case kOrTheta:
      return holder.Theta;
    default:
      return 0;
  }
}

// Must stay in step with the cases of OptionsRiskFigure: an id listed here without a case there
// would print as a zero amount.
bool IsOptionsRiskSummable(int id) {
  switch (id) {
    case kOrDelta:
    case kOrRealized:
    case kOrUnrealized:
    case kOrTotalPnl:
    case kOrDayPnl:
    case kOrGamma:
    case kOrTheta:
      return true;
    default:
      return false;
  }
}

CString OptionsRiskCellText(const SRiskRow& row, int id, const SOptionsRiskContext& ctx) {
  // HasData is also true for a row with a named group, so the holder needs its own test before it
  // is dereferenced.
  if (!row.HasData() || !row.holder) return {};
  const CItemInfo& holder = *row.holder;
  if (id == kOrSymbol) return holder.UnderlyingName;
  if (id == kOrAccount) return holder.AcctName;
  if (IsOptionsRiskSummable(id)) return RiskMoneyText(OptionsRiskFigure(holder, id), true);
  // The check column and unknown ids leave here with empty text, before any quote lookup is made.
  if (!IsQuoteColumn(id)) return {};
  const CQuoteInfo* quote = OptionsRiskQuote(row, ctx);
  // A missing record or a negative last price blanks all three quote columns, volatility and
  // change included; a last price of 0 is still shown.
  if (!IsQuoteShown(quote)) return {};
  switch (id) {
    // The figure is a fraction shown as a percentage: 0.256 is written as 25.6 with two decimals.
    // The context's formatter is used when set, otherwise QuoteToString.
    case kOrVolatility:
      return ctx.number ? ctx.number(quote->Volatility() * 100, 2)
                        : QuoteToString(quote->Volatility() * 100, false, 2, 0, false, false);
    case kOrLast: {
      CString price = ctx.price ? ctx.price(quote->LastPrice)
                                : QuoteToString(quote->LastPrice, false, 2, 0, false, false);
      // The tick mark is a text prefix, added only for 'U' or 'D'; other tick values leave the
      // price bare.
      if (!ctx.showLastTick) return price;
      if (quote->LastTick == 'U') return "+ " + price;
      if (quote->LastTick == 'D') return "- " + price;
      return price;
    }
    // Only the change column can arrive here, since IsQuoteColumn has already excluded the rest.
    default:
      return QuoteToString(quote->NetChange, false, ctx.precision, 0, false, ctx.minPrecision);
  }
}

CString OptionsRiskTotalText(const CItemInfo& totals, int id, std::span<const int> summed) {
  if (!IsOptionsRiskSummable(id) || !IsSummed(summed, id)) return {};
  return RiskMoneyText(OptionsRiskFigure(totals, id), true);
}

// Row colouring takes precedence: when it is on, the column id is ignored and the whole row gets
// one colour. Otherwise names and the Greeks use the long and short colours, and profit figures
// and the net change use the positive and negative ones. Zero falls back to the text colour.
COLORREF OptionsRiskTextColour(const SRiskRow& row, int id, const SOptionsRiskContext& ctx) {
  const SRiskColours& c = ctx.colours;
  if (!row.holder) return c.text;
  const CItemInfo& holder = *row.holder;
  const auto sideColour = [&c](double value) {
    const int sign = SignOf(value);
    return sign > 0 ? c.longSide : (sign < 0 ? c.shortSide : c.text);
  };
  const auto gainColour = [&c](double value) {
    const int sign = SignOf(value);
    return sign > 0 ? c.positive : (sign < 0 ? c.negative : c.text);
  };
  if (ctx.colorRow) {
    if (ctx.colorRowBy == 0) return sideColour(holder.Position);
    // Without a quote record, or with a tick other than 'U' or 'D', the row drops through to the
    // plain text colour, as it does for a colorRowBy value other than 0 and 1.
    if (ctx.colorRowBy == 1) {
      const CQuoteInfo* quote = OptionsRiskQuote(row, ctx);
      if (quote && quote->LastTick == 'D') return c.negative;
      if (quote && quote->LastTick == 'U') return c.positive;
    }
    return c.text;
  }
  switch (id) {
    case kOrSymbol:
    case kOrAccount:
      return sideColour(holder.Position);
    case kOrDelta:
    case kOrGamma:
    case kOrTheta:
      return sideColour(OptionsRiskFigure(holder, id));
    case kOrRealized:
    case kOrUnrealized:
    case kOrTotalPnl:
    case kOrDayPnl:
      return gainColour(OptionsRiskFigure(holder, id));
    case kOrChange: {
      const CQuoteInfo* quote = OptionsRiskQuote(row, ctx);
      return quote ? gainColour(quote->NetChange) : c.text;
    }
    default:
      return c.text;
  }
}

int CompareOptionsRiskRows(const SRiskRow& a, const SRiskRow& b, int id) {
  if (!a.holder || !b.holder) return 0;
  const CItemInfo& x = *a.holder;
  const CItemInfo& y = *b.holder;
  if (id == kOrSymbol) return CompareNames(x.UnderlyingName, y.UnderlyingName);
  if (id == kOrAccount) return CompareNames(x.AcctName, y.AcctName);
  // Comparing with 0 first reduces the field to a bool, so two different nonzero values count as
  // equally checked.
  if (id == kOrCheck) return CompareValues(x.OptionsRiskInclude != 0, y.OptionsRiskInclude != 0);
  if (IsQuoteColumn(id)) {
    if (!a.quote || !b.quote) return 0;
    return CompareValues(QuoteFigure(*a.quote, id), QuoteFigure(*b.quote, id));
  }
  return CompareValues(OptionsRiskFigure(x, id), OptionsRiskFigure(y, id));
}

// Unlike CompareOptionsRiskRows, this looks the quote up when the row has none yet. The symbol and
// account columns have no number and give 0.
double OptionsRiskValue(const SRiskRow& row, int id, const SOptionsRiskContext& ctx) {
  if (!row.holder) return 0;
  if (id == kOrCheck) return row.holder->OptionsRiskInclude != 0 ? 1 : 0;
  if (IsQuoteColumn(id)) {
    const CQuoteInfo* quote = OptionsRiskQuote(row, ctx);
    return quote ? QuoteFigure(*quote, id) : 0;
  }
  return OptionsRiskFigure(*row.holder, id);
}

// Only adds, so the caller must start from zeroed totals. Each column that IsOptionsRiskSummable
// accepts needs its field added here, or its total would stay at the starting value.
void AddOptionsRiskTotals(const CItemInfo& holder, CItemInfo& totals) {
  totals.Position += holder.Position;
  totals.Delta += holder.Delta;
  totals.Real += holder.Real;
  totals.Unrealized += holder.Unrealized;
  totals.TotalPnl += holder.TotalPnl;
  totals.DayPnl += holder.DayPnl;
  totals.Gamma += holder.Gamma;
  totals.Theta += holder.Theta;
}

// ---- Group risk ----------------------------------------------------------------------------------

LimitLevel MeasureLevel(double highest, double limit, const SGroupLevels& levels) {
  // A limit of 0 means there is nothing to measure against, and returning here also avoids the
  // division by zero.
  if (limit == 0) return LimitLevel::kNone;
  const double quotient = highest / limit * 100;
  // Converting a double that does not fit an int is undefined behaviour, so NaN, infinities and
  // large quotients leave first. The lower bound is one below the smallest int because truncation
  // moves towards zero: -2147483648.5 still fits.
  if (!std::isfinite(quotient) || quotient >= 2147483648.0 || quotient <= -2147483649.0) {
    return LimitLevel::kNone;
  }
  // The fraction is cut off, not rounded: 7499 of 10000 is 74.99, becomes 74 and stays below a
  // warning level of 75.
  const int pct = static_cast<int>(quotient);
  // Tested from the most severe down, so the first match is the worst one; a percentage equal to a
  // level already reaches it.
  if (pct >= levels.critical) return LimitLevel::kCritical;
  if (pct >= levels.warning) return LimitLevel::kWarning;
  if (pct >= levels.initial) return LimitLevel::kInitial;
  return LimitLevel::kNone;
}

LimitLevel GroupLimitLevel(const CMasterGroup& g, const SGroupLevels& levels) {
  LimitLevel worst = LimitLevel::kNone;
  const auto watch = [&](bool on, double highest, double limit) {
    // std::max compares the enumerators by their order, so LimitLevel must stay declared from none
    // to critical.
    if (on) worst = std::max(worst, MeasureLevel(highest, limit, levels));
  };
  // The peaks are measured, not the current values, so a level does not drop when the current
  // value falls while its peak stands.
  watch(levels.byBuyingPower, g.PeakExposure, g.ExposureLimit);
  watch(levels.byOrders, g.PeakOpenOrderValue, g.OpenOrderLimit);
  watch(levels.byTraded, g.PeakTradedValue, g.TradedLimit);
  watch(levels.byTotal, g.PeakTotalValue, g.TotalLimit);
  return worst;
}

double GroupRiskValue(const CMasterGroup& g, int id) {
  switch (id) {
    case kGrBpLimit:
      return g.ExposureLimit;
    case kGrBpUsed:
      return g.Exposure;
    case kGrBpPeak:
      return g.PeakExposure;
    // The percentages are read as stored in the group, not computed here from value and limit.
    case kGrBpPct:
      return g.ExposurePct;
    case kGrRealized:
      return g.Real;
    case kGrVolume:
      return g.Volume;
    case kGrOrderLimit:
      return g.OpenOrderLimit;
    case kGrTradedLimit:
      return g.TradedLimit;
    case kGrTotalLimit:
      return g.TotalLimit;
    case kGrOrderValue:
      return g.OpenOrderValue;
    case kGrOrderPeak:
      return g.PeakOpenOrderValue;
    case kGrOrderPct:
      return g.OpenOrderPct;
    case kGrTradedValue:
      return g.TradedValue;
    case kGrTradedPeak:
      return g.PeakTradedValue;
    case kGrTradedPct:
      return g.TradedPct;
    case kGrTotalValue:
      return g.TotalValue;
    case kGrTotalPeak:
      return g.PeakTotalValue;
    case kGrTotalPct:
      return g.TotalPct;
    default:
      return 0;
  }
}

namespace {
bool IsGroupPercent(int id) {
  return id == kGrBpPct || id == kGrOrderPct || id == kGrTradedPct || id == kGrTotalPct;
}

// Volume is written as a quantity, percentages with two decimals and no percent sign, and the
// remaining columns as money without cents.
CString GroupFigureText(const CMasterGroup& g, int id) {
  if (id == kGrVolume) return FormatQty(g.Volume, true, false);
  if (IsGroupPercent(id)) return PercentText(GroupRiskValue(g, id));
  return RiskMoneyText(GroupRiskValue(g, id), false);
}
}  // namespace

// Works by range, so it relies on the name being id 0 and the ids being contiguous. A new column
// is summable unless IsGroupPercent names it, and then needs a line in AddGroupRiskTotals.
bool IsGroupRiskSummable(int id) {
  return id > kGrName && id < kGroupRiskColumns && !IsGroupPercent(id);
}

CString GroupRiskCellText(const CMasterGroup& g, int id) {
  // The range test keeps an unknown id from reaching GroupRiskValue, whose default of 0 would be
  // printed as a real figure.
  if (g.Name.IsEmpty() || id < 0 || id >= kGroupRiskColumns) return {};
  if (id == kGrName) return g.Name;
  return GroupFigureText(g, id);
}

CString GroupRiskTotalText(const CMasterGroup& totals, int id, std::span<const int> summed) {
  if (!IsGroupRiskSummable(id) || !IsSummed(summed, id)) return {};
  return GroupFigureText(totals, id);
}

int CompareGroupRiskRows(const SRiskRow& a, const SRiskRow& b, int id) {
  if (!a.group || !b.group) return 0;
  if (id == kGrName) return CompareNames(a.group->Name, b.group->Name);
  // Volume is compared in its declared type instead of through the double that GroupRiskValue
  // returns.
  if (id == kGrVolume) return CompareValues(a.group->Volume, b.group->Volume);
  return CompareValues(GroupRiskValue(*a.group, id), GroupRiskValue(*b.group, id));
}

// Percentages are left out because they cannot be added. Peaks are summed group by group: peaks of
// 100 and 50 give 150, even if they were reached at different times. The caller supplies zeroed
// totals.
void AddGroupRiskTotals(const CMasterGroup& g, CMasterGroup& t) {
  t.Volume += g.Volume;
  t.Real += g.Real;
  t.Exposure += g.Exposure;
  t.OpenOrderValue += g.OpenOrderValue;
  t.TradedValue += g.TradedValue;
  t.TotalValue += g.TotalValue;
  t.ExposureLimit += g.ExposureLimit;
  t.OpenOrderLimit += g.OpenOrderLimit;
  t.TradedLimit += g.TradedLimit;
  t.TotalLimit += g.TotalLimit;
  t.PeakExposure += g.PeakExposure;
  t.PeakOpenOrderValue += g.PeakOpenOrderValue;
  t.PeakTradedValue += g.PeakTradedValue;
  t.PeakTotalValue += g.PeakTotalValue;
}

// ---- Column layout -------------------------------------------------------------------------------

SRiskLayout ReadRiskLayout(const CSettingsSection& section, int count, int shownByDefault,
                           int defaultWidth) {
  // Builds a complete layout from whatever the settings hold: `order` ends up containing each id
  // exactly once, and `widths` has one entry per id.
  SRiskLayout layout;
  const auto n = static_cast<std::size_t>(count);
  std::vector<int> stored(n, -1);
  const int storedOrder = section.IntList("TraderCols", "", stored.data(), count);
  std::vector<bool> placed(n, false);
  for (int i = 0; i < storedOrder; ++i) {
    const int id = stored[static_cast<std::size_t>(i)];
    // Out-of-range and repeated ids are dropped; the range test must come first because the id
    // then indexes `placed`.
    if (id >= 0 && id < count && !placed[static_cast<std::size_t>(id)]) {
      placed[static_cast<std::size_t>(id)] = true;
      layout.order.push_back(id);
    }
  }
  // With five columns and a stored order of 3, 1, position 2 takes id 2, position 3 finds 3
  // already placed and takes 0, and position 4 takes 4, giving 3, 1, 2, 0, 4.
  for (int position = static_cast<int>(layout.order.size()); position < count; ++position) {
    int id = position;
    if (placed[static_cast<std::size_t>(id)]) {
      // The search cannot fail: exactly `position` ids are placed so far, which is fewer than
      // `count`.
      id = static_cast<int>(std::find(placed.begin(), placed.end(), false) - placed.begin());
    }
    placed[static_cast<std::size_t>(id)] = true;
    layout.order.push_back(id);
  }
  // Filled with -1 so that widths the settings do not supply can be told from a stored 0, which is
  // kept and leaves the column hidden.
  layout.widths.assign(n, -1);
  section.IntList("TraderWidths", "", layout.widths.data(), count);
  for (int id = 0; id < count; ++id) {
    int& width = layout.widths[static_cast<std::size_t>(id)];
    if (width < 0) width = id < shownByDefault ? defaultWidth : 0;
  }
  std::vector<int> summed(n, -1);
  const int storedSums = section.IntList("TotalCols", "", summed.data(), count);
  for (int i = 0; i < storedSums; ++i) {
    const int id = summed[static_cast<std::size_t>(i)];
    // A negative id ends the list, whereas an id beyond the last column is merely skipped and
    // reading goes on.
    if (id < 0) break;
    if (id < count) layout.summed.push_back(id);
  }
  return layout;
}

void WriteRiskLayout(const CSettingsSection& section, const SRiskLayout& layout) {
  section.SetIntList("TraderCols", layout.order.data(), static_cast<int>(layout.order.size()));
  section.SetIntList("TraderWidths", layout.widths.data(), static_cast<int>(layout.widths.size()));
  // Works on a copy so that the end marker goes into the settings but not into the caller's
  // layout. Sums of 2 and 5 are stored as 2, 5, -1, and an empty selection as a lone -1.
  std::vector<int> summed = layout.summed;
  summed.push_back(-1);
  section.SetIntList("TotalCols", summed.data(), static_cast<int>(summed.size()));
}

// Accepts lists with or without an end marker; entries after the first negative one are ignored.
bool IsSummed(std::span<const int> summed, int id) {
  for (const int entry : summed) {
    if (entry < 0) return false;
    if (entry == id) return true;
  }
  return false;
}
