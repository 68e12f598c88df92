/*
 * Turns a position row into cell text, sort order, filter values and text colours by looking up a
 * constexpr table keyed by column id. Each entry is a set of function pointers assembled at
 * compile time: small readers of the position or quote record are fed to templates that add a
 * format, quote conditions, comparison, totals and colour. The functions at the end check the row,
 * build or pass on an SPsContext and leave the rest to the table. No state is kept between calls.
 * Quote conditions blank a cell's text only; sorting and filtering still use the number or text
 * behind a blank cell.
 */
#include "manager/trading/positions/PsColumns.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <type_traits>

#include "guilib/NumberText.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/positions/PosRow.h"
#include "platform/base/Time.h"
#include "utility/DateTimeText.h"

namespace PsColumns {
namespace {

using Cells = SColumnCells<CPosRow, SPsContext>;
using Column = SColumn<CPosRow, SPsContext>;
// A figure of a row; a quote figure is read only where the row has its quote record.
using Figure = double (*)(const CPosRow&, const SPsContext&);

// The price, average and fixed-decimal formats go through ctx.formatting when it is set and fall
// back to QuoteToString otherwise; the remaining formats never consult it.
enum Fmt : char {
  kQty,       // grouped
  kQtyParen,  // grouped, negatives in parentheses
  kMoney,
  kPrice,
  kAvg,
  kNum2,
  kNum3,
  kNum4,
  kChange,
  kSize,
  kVol,
  kPct2,
};

// The quote conditions of a cell: without them it is empty.
enum Cond : unsigned char {
  // The values are separate bits so that a column can combine them: kQ | kP | kO is 4 + 8 + 16 =
  // 28 and asks for all three at once.
  kL = 1,    // a quote with last-trade data
  kB = 2,    // a quote with a bid and an ask
  kQ = 4,    // a quote
  kP = 8,    // the station may see the quote's market
  kO = 16,   // an option quote
  kOE = 32,  // an option or equity quote
};

// Whether a figure comes from the quote record (and so needs one in both rows to compare).
enum Source : bool { kRecord = false, kQuote = true };

// One bit of SPsContext::features. GroupColumnsShown tests it, and through that gate it governs
// kGroup, kLocateBroker and kBackOfficeGroup together.
constexpr std::uint32_t kGroupFeature = 0x01000000;

// priceCode matters to kChange alone, so callers with another format, or with no quote at hand,
// pass 0. The integer formats cut the fraction off: 12.9 shares are formatted as 12.
CString Format(double value, Fmt fmt, const SPsContext& ctx, int priceCode) {
  const CFormatting* g = ctx.formatting;
  switch (fmt) {
    case kQty:
      return FormatQty(static_cast<int>(value), true, false);
    case kQtyParen:
      return FormatQty(static_cast<int>(value), true, true);
    case kMoney:
      return FormatCurrency(value, false, true);
    case kPrice:
      return g ? g->FormatPrice(value) : QuoteToString(value, true, ctx.precision, 0, false, false);
    case kAvg:
      return g ? g->FormatNumber(value, ctx.avgPricePrec)
               : QuoteToString(value, true, ctx.avgPricePrec, 0, false, false);
    case kNum2:
      return g ? g->FormatNumber(value, 2) : QuoteToString(value, true, 2, 0, false, false);
    case kNum3:
      return g ? g->FormatNumber(value, 3) : QuoteToString(value, true, 3, 0, false, false);
    case kNum4:
      return g ? g->FormatNumber(value, 4) : QuoteToString(value, true, 4, 0, false, false);
    case kChange:
      return QuoteToString(value, true, ctx.precision, priceCode, false, ctx.minPrecision);
    case kSize:
      return ConvertSize(static_cast<int>(value), ctx.sizeHundreds, false);
    // A negative or NaN volume becomes 0 first, because converting a double below the unsigned
    // range to unsigned is undefined behaviour.
    case kVol:
      return FormatVolume(value > 0 ? static_cast<unsigned>(value) : 0, ctx.volThousands,
                          static_cast<unsigned>(ctx.volThreshold));
    case kPct2: {
      CString text;
      text.Format("%.2lf", value);
      return text;
    }
  }
  // Reached only with a value outside the enum; a new Fmt needs its own case above or its cells
  // come out empty.
  return CString();
}

// Any non-zero mask needs a quote record, which is why kQ has no test of its own below. The text
// functions rely on this: once a non-zero mask has passed, they dereference QuoteInfo without
// another check. A mask of 0 promises nothing about the quote.
bool ConditionsHold(const CPosRow& row, unsigned char cond, const SPsContext& ctx) {
  if (!cond) return true;
  const CQuoteInfo* q = row.QuoteInfo.get();
  if (!q) return false;
  if ((cond & kL) && !HasLastTrade(row)) return false;
  if ((cond & kB) && !HasBidAsk(row)) return false;
  // Without a session the permission test is passed over and the market counts as permitted.
  if ((cond & kP) && ctx.session && !ctx.session->HasMarketPermission(q->MarketCode)) return false;
  if ((cond & kO) && q->Instrument != 'O') return false;
  if ((cond & kOE) && q->Instrument != 'O' && q->Instrument != 'E') return false;
  return true;
}

// NaN on either side fails both tests and so compares as equal.
int Sign(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

// Reduces the result to -1, 0 or 1, the range CompareRows promises to its callers, whatever size
// of number Compare returns.
int CompareText(const CString& a, const CString& b) {
  const int result = a.Compare(b);
  return result > 0 ? 1 : (result < 0 ? -1 : 0);
}

bool HasQuotes(const CPosRow& a, const CPosRow& b) { return a.QuoteInfo && b.QuoteInfo; }

// Only the kChange format uses this code; a row without a quote gets 0.
int PriceCode(const CPosRow& row) { return row.QuoteInfo ? row.QuoteInfo->PriceDisplay : 0; }

CString CharText(char c) {
  CString text;
  text.Format("%c", c);
  return text;
}

// --- Figures -----------------------------------------------------------------------------------

template <auto F>
double Rec(const CPosRow& row, const SPsContext&) {
  // Reads PosItem unchecked, so the row must have its position record before a figure is asked
  // for. CellText, TotalsText and CellColor test that themselves, and HasRecord is the table's own
  // test.
  return static_cast<double>(row.PosItem->*F);
}

template <auto F>
double Quo(const CPosRow& row, const SPsContext&) {
  // std::invoke lets one template read both data members such as LastPrice and member functions
  // such as StrikePrice() or ImpliedVol(). QuoteInfo is dereferenced unchecked: the caller must
  // have passed a quote condition or tested the pointer.
  return static_cast<double>(std::invoke(F, *row.QuoteInfo));
}

// An exposure counts by its size alone when the trader asks for absolute exposures.
template <auto F>
double Exposure(const CPosRow& row, const SPsContext& ctx) {
  const double value = row.PosItem->*F;
  return ctx.expAbs ? std::fabs(value) : value;
}

// Mixes the two records: the last price comes from the quote and the close from the position. It
// therefore needs the quote just as a Quo figure does, and its column is declared with kQuote.
double LastLessClose(const CPosRow& row, const SPsContext&) {
  return row.QuoteInfo->LastPrice - row.PosItem->ClosePrice;
}

double InstrumentCode(const CPosRow& row, const SPsContext&) {
  // Going through unsigned char keeps codes above 127 from turning negative where char is signed.
  // The numbers give the sort order: 'E' is 69 and 'O' is 79, so equities come before options when
  // ascending.
  return static_cast<unsigned char>(row.PosItem->Instrument);
}

double PutCallCode(const CPosRow& row, const SPsContext&) {
  return static_cast<unsigned char>(row.QuoteInfo->PutCall);
}

// The sort key of kPctOfEquity, in place of the percentage the column shows.
double MarketValueSize(const CPosRow& row, const SPsContext&) {
  return std::fabs(row.PosItem->MarketValue);
}

// --- Cells of a figure -------------------------------------------------------------------------
// Shown in the column's format where the quote conditions hold, sorted and tested as numbers; a
// quote figure compares only between rows that both have their quote record.

template <Figure V, Fmt kFmt, unsigned char kCond>
CString FigureText(const CPosRow& row, const SPsContext& ctx) {
  // Must come before V is called, since a quote figure dereferences QuoteInfo. A column that pairs
  // kQuote with a kCond of 0 would pass this line without a quote, so such a column needs its own
  // text function.
  if (!ConditionsHold(row, kCond, ctx)) return CString();
  return Format(V(row, ctx), kFmt, ctx, PriceCode(row));
}

template <Figure V, Source kFrom>
int FigureCompare(const CPosRow& a, const CPosRow& b, const SPsContext& ctx) {
  // A row without a quote ties with every other row here instead of sorting as zero.
  if (kFrom == kQuote && !HasQuotes(a, b)) return 0;
  return Sign(V(a, ctx), V(b, ctx));
}

template <Figure V, Source kFrom>
bool FigureFilter(const CPosRow& row, const SPsContext& ctx, SColumnFilterCell& cell) {
  // A missing quote is tested as 0. A row whose cell is blank for another reason, such as an
  // option-only figure on an equity, is still tested by its real number.
  cell.SetNumber(kFrom == kQuote && !row.QuoteInfo ? 0 : V(row, ctx));
  return true;
}

// The totals row's figures are its record's own, never made absolute.
template <Figure V, Fmt kFmt>
CString FigureTotal(const CPosRow& totals, const SPsContext& ctx) {
  // The default context has expAbs off, so even a figure that honours absolute exposures would
  // come out signed. The real ctx is still needed for the formatting.
  return Format(V(totals, SPsContext{}), kFmt, ctx, 0);
}

template <Figure V, Fmt kFmt, unsigned char kCond = 0, Source kFrom = kRecord>
constexpr Cells Number() {
  // The defaults describe a figure of the position record with no quote conditions. No total and
  // no colour are set; Summed, Gain and Sided add those.
  return {.text = &FigureText<V, kFmt, kCond>,
          .compare = &FigureCompare<V, kFrom>,
          .filter = &FigureFilter<V, kFrom>};
}

template <auto F, Fmt kFmt, unsigned char kCond = 0>
constexpr Cells QuoteNumber() {
  // Fixes the source as kQuote, so that comparison and filter test the quote pointer before Quo
  // dereferences it.
  return Number<&Quo<F>, kFmt, kCond, kQuote>();
}

// A figure of the position record that the totals row sums too.
template <auto F, Fmt kFmt, unsigned char kCond = 0>
constexpr Cells Summed() {
  // Nothing is added up here: the totals row is a CPosRow whose own record already holds the sum
  // in the same member. kCond applies to position rows only, so a figure such as kDeltaPosition
  // shows its total although the totals row is never asked for a quote.
  Cells cells = Number<&Rec<F>, kFmt, kCond>();
  cells.total = &FigureTotal<&Rec<F>, kFmt>;
  return cells;
}

// --- Colours -----------------------------------------------------------------------------------

template <Figure V, Source kFrom, bool kSides>
bool SignColour(const CPosRow& row, const SPsContext& ctx, COLORREF& colour) {
  // Returning false leaves colour untouched, and CellColor then uses the plain text colour. The
  // same happens for a value of zero.
  if (kFrom == kQuote && !row.QuoteInfo) return false;
  const double value = V(row, ctx);
  if (value == 0) return false;
  // ctx.colors is dereferenced unchecked, so whoever asks for a colour must set it first, as
  // CellColor does.
  const SPsColors& c = *ctx.colors;
  if (kSides) {
    colour = value > 0 ? c.longColor : c.shortColor;
  } else {
    colour = value > 0 ? c.pos : c.neg;
  }
  return true;
}

// Long positions in the long colour, short ones in the short colour.
template <Figure V>
constexpr Cells Sided(Cells cells) {
  // V may be a different figure from the one shown: the symbol and account cells show a text but
  // take their colour from the sign of Position.
  cells.colour = &SignColour<V, kRecord, true>;
  return cells;
}

// Gains in the plus colour, losses in the minus colour.
template <Figure V, Source kFrom = kRecord>
constexpr Cells Gain(Cells cells) {
  // V and kFrom should match the figure the cell shows. Leaving kFrom at kRecord for a quote
  // figure would drop the null test and dereference a missing quote.
  cells.colour = &SignColour<V, kFrom, false>;
  return cells;
}

// kPosition and kNetQty each sink by their own figure, so a row can be flat in one column and not
// in the other.
bool IsFlat(const CPosRow& row) { return row.PosItem->Position == 0; }
bool IsNetFlat(const CPosRow& row) { return row.PosItem->Net == 0; }

// Flat rows go last whichever way the list is sorted.
constexpr Cells Sinking(Cells cells, bool (*flat)(const CPosRow&)) {
  cells.sinks = flat;
  return cells;
}

// --- Cells of a text ---------------------------------------------------------------------------

// A text the row keeps, or its position record.
template <auto F>
const CString& Kept(const CPosRow& row) {
  // A member of CPosRow can be invoked on a row, while a member of the position record cannot;
  // that tells the two apart at compile time. The result refers to the stored text, so it is valid
  // only as long as the row and its record are.
  if constexpr (std::is_invocable_v<decltype(F), const CPosRow&>) {
    return row.*F;
  } else {
    return row.PosItem->*F;
  }
}

using KeptText = const CString& (*)(const CPosRow&);

template <KeptText T>
CString KeptCellText(const CPosRow& row, const SPsContext&) {
  return T(row);
}

template <KeptText T>
int KeptCompare(const CPosRow& a, const CPosRow& b, const SPsContext&) {
  return CompareText(T(a), T(b));
}

template <KeptText T, bool kCaseSensitive>
bool KeptFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  // Of the columns built by Text, kSymbol alone asks for case-sensitive matching.
  cell.SetField(T(row), kCaseSensitive);
  return true;
}

// A text the row or its record keeps: shown, sorted and tested as it is.
template <auto F, bool kCaseSensitive = false>
constexpr Cells Text() {
  constexpr KeptText kText = &Kept<F>;
  return {.text = &KeptCellText<kText>,
          .compare = &KeptCompare<kText>,
          .filter = &KeptFilter<kText, kCaseSensitive>};
}

// --- The cells of their own rule -------------------------------------------------------------

CString LastText(const CPosRow& row, const SPsContext& ctx) {
  if (!ConditionsHold(row, kL, ctx)) return CString();
  const CQuoteInfo& q = *row.QuoteInfo;
  // The tick mark is added to the text only; the column still sorts and filters by LastPrice. A
  // tick other than 'U' or 'D' leaves the bare price.
  CString price = Format(q.LastPrice, kPrice, ctx, PriceCode(row));
  if (ctx.showLastTick && q.LastTick == 'U') return "+ " + price;
  if (ctx.showLastTick && q.LastTick == 'D') return "- " + price;
  return price;
}

// No weight reads as not available rather than as nothing.
CString WeightText(const CPositionItemEx& p, const SPsContext& ctx) {
  // Position rows and the totals row share this rule, so a zero total reads N/A as well. Sorting
  // and filtering see the number 0.
  return p.CostPct == 0 ? CString("N/A") : Format(p.CostPct, kMoney, ctx, 0);
}
CString WeightCell(const CPosRow& row, const SPsContext& ctx) {
  return WeightText(*row.PosItem, ctx);
}

// What a side's trades gained against the day's average shows only where the side traded.
CString BuysVsVwapText(const CPosRow& row, const SPsContext& ctx) {
  const CPositionItemEx& p = *row.PosItem;
  // Below one share the cell is empty even if the record has a figure, yet the column goes on
  // sorting and filtering by BuyVsVwap itself.
  return p.SharesBot >= 1 ? Format(p.BuyVsVwap, kPrice, ctx, 0) : CString();
}
CString SellsVsVwapText(const CPosRow& row, const SPsContext& ctx) {
  const CPositionItemEx& p = *row.PosItem;
  return p.SharesSld >= 1 ? Format(p.SellVsVwap, kPrice, ctx, 0) : CString();
}

CString ExpiryText(const CQuoteInfo& q) {
  const CString date = q.ExpirationDate.GetString();
  // An empty date has to stop here, before TextToDate is asked to parse it. Otherwise the text
  // takes a form like "Jan 16, 26".
  if (date.IsEmpty()) return CString();
  return CString(FormatLocalTime(TextToDate(date), "%b %d, %y").c_str());
}
CString ExpiryCell(const CPosRow& row, const SPsContext& ctx) {
  return ConditionsHold(row, kQ | kP, ctx) ? ExpiryText(*row.QuoteInfo) : CString();
}
// Expiries sort by the date as the record writes it.
int ExpiryCompare(const CPosRow& a, const CPosRow& b, const SPsContext&) {
  if (!HasQuotes(a, b)) return 0;
  // The shown text would order by month name, putting "Apr 17, 26" before "Jan 16, 26".
  return CompareText(a.QuoteInfo->ExpirationDate.GetString(),
                     b.QuoteInfo->ExpirationDate.GetString());
}
bool ExpiryFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  // A filter sees the date in the form the cell shows, unlike the comparison, which uses the
  // record's own text.
  cell.SetText(row.QuoteInfo ? ExpiryText(*row.QuoteInfo) : CString());
  return true;
}

CString UnderlyingCell(const CPosRow& row, const SPsContext& ctx) {
  return ConditionsHold(row, kQ | kP, ctx) ? row.QuoteInfo->Underlying : CString();
}
int UnderlyingCompare(const CPosRow& a, const CPosRow& b, const SPsContext&) {
  return HasQuotes(a, b) ? CompareText(a.QuoteInfo->Underlying, b.QuoteInfo->Underlying) : 0;
}
bool UnderlyingFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  // The true asks for case-sensitive matching, as kSymbol does, since an underlying is a symbol
  // too.
  cell.SetText(row.QuoteInfo ? row.QuoteInfo->Underlying : CString(), true);
  return true;
}

CString DescriptionCell(const CPosRow& row, const SPsContext& ctx) {
  // Needs just a quote: unlike the expiry and underlying cells, the description does not depend on
  // market permission.
  return ConditionsHold(row, kQ, ctx) ? row.QuoteInfo->Description() : CString();
}
int DescriptionCompare(const CPosRow& a, const CPosRow& b, const SPsContext&) {
  return HasQuotes(a, b) ? CompareText(a.QuoteInfo->Description(), b.QuoteInfo->Description()) : 0;
}
bool DescriptionFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  cell.SetText(row.QuoteInfo ? row.QuoteInfo->Description() : CString());
  return true;
}

CString StrikeText(const CPosRow& row, const SPsContext& ctx) {
  // The strike shows for options alone. The table entry gives Number a condition of 0, so the null
  // test that StrikePrice() needs is made here.
  return ConditionsHold(row, kQ | kP | kO, ctx)
             ? DoubleToString(row.QuoteInfo->StrikePrice(), false)
             : CString();
}

CString PutCallText(const CPosRow& row, const SPsContext& ctx) {
  return ConditionsHold(row, kQ | kP | kO, ctx) ? CharText(row.QuoteInfo->PutCall) : CString();
}
bool PutCallFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  // Tests the put or call letter of any row with a quote, without the option and permission
  // conditions of the cell. PutCallCode supplies the sort order.
  cell.SetText(row.QuoteInfo ? CharText(row.QuoteInfo->PutCall) : CString());
  return true;
}

CString InstrumentText(const CPosRow& row, const SPsContext&) {
  return CCodeTexts::InstrumentCodeToString(row.PosItem->Instrument);
}
bool InstrumentFilter(const CPosRow& row, const SPsContext& ctx, SColumnFilterCell& cell) {
  // The filter matches the displayed name while the sort uses the numeric code, so the order need
  // not be alphabetical by name.
  cell.SetText(InstrumentText(row, ctx));
  return true;
}

double EquityShare(const CPosRow& row, const SPsContext& ctx) {
  // Without ctx.positions, or for an account with no holder, this is 0 and the cell reads 0.00
  // rather than staying empty.
  return PctOfEquity(row, ctx.positions);
}
// The totals row keeps its share of equity where no position keeps one.
CString EquityShareTotal(const CPosRow& totals, const SPsContext& ctx) {
  return Format(totals.PosItem->GrossValuePct, kPct2, ctx, 0);
}

CString ImpliedVolText(const CPosRow& row, const SPsContext& ctx) {
  if (!ConditionsHold(row, kQ | kP | kO, ctx)) return CString();
  // Only the text is scaled: a quote value of 0.2534 is shown as 25.34, while sorting and the
  // filter number keep the fraction.
  return Format(row.QuoteInfo->ImpliedVol() * 100, kNum2, ctx, 0);
}

// The change from the open is tested as the last less the open, as the record has it.
bool OpenChangeFilter(const CPosRow& row, const SPsContext&, SColumnFilterCell& cell) {
  const CQuoteInfo* q = row.QuoteInfo.get();
  // Sorting, colour and ColumnValue use the quote's OpenChange member instead. With a last of
  // 10.50 and an open of 10.20, the number tested here is 0.30.
  cell.SetNumber(q ? q->LastPrice - q->OpenPrice : 0);
  return true;
}

bool GroupColumnsShown(const SPsContext& ctx) { return (ctx.features & kGroupFeature) != 0; }

// --- The table ---------------------------------------------------------------------------------

template <Figure V, Fmt kFmt, unsigned char kCond = 0, Source kFrom = kRecord>
constexpr Cells Own(CString (*text)(const CPosRow&, const SPsContext&)) {
  // Number still supplies comparison and filter, so a column can word its cell freely and keep
  // numeric order. With kQuote and a kCond of 0, the function passed in must do the quote test
  // itself, as StrikeText, PutCallText and ImpliedVolText do.
  Cells cells = Number<V, kFmt, kCond, kFrom>();
  cells.text = text;
  return cells;
}

constexpr Cells WithFilter(Cells cells,
                           bool (*filter)(const CPosRow&, const SPsContext&, SColumnFilterCell&)) {
  // For columns that sort by a number but are tested otherwise, such as kPutCall and kInstrument,
  // which are filtered as text. The filter kind in the table entry has to agree with what the
  // function puts in the cell.
  cells.filter = filter;
  return cells;
}

using P = CPositionItemEx;
using Q = CQuoteInfo;

// These kinds are what FilterKind returns to the column dialog, so their values must stay in step
// with the list in the header. ColumnValue also depends on kNumbers to recognise numeric columns.
constexpr int kValues = 3;  // a condition on a set of values
constexpr int kTexts = 2;   // a condition on a text
constexpr int kNumbers = 1;
// The lists a value condition's dialog offers: the accounts, their groups, their back-office
// groups.
constexpr int kAccountList = 1;
constexpr int kGroupList = 2;
constexpr int kBoGroupList = 10;
constexpr ColumnAlign L = ColumnAlign::kLeft;
constexpr ColumnAlign C = ColumnAlign::kCenter;
constexpr ColumnAlign R = ColumnAlign::kRight;
// The first eight columns show; each wide enough for its title in the list font.
constexpr int kSymbolWidth = 70;
constexpr int kAccountWidth = 80;
constexpr int kFigureWidth = 84;

// Titles are the pack's texts; where a number another window words its own way would mislead
// here, the column has a text of its own.
constexpr Column kPsColumns[] = {
    {kSymbol, 2619, L, kSymbolWidth,
     Sided<&Rec<&P::Position>>(Text<&P::Sym, true>()), kValues},
    {kAccount, 2729, L, kAccountWidth,
     Sided<&Rec<&P::Position>>(Text<&P::Acct>()), kValues, kAccountList},
    {kBought, 6423, R, kFigureWidth, Summed<&P::SharesBot, kQty>(), kNumbers},
    {kSold, 6424, R, kFigureWidth, Summed<&P::SharesSld, kQty>(), kNumbers},
    {kPosition, 6269, R, kFigureWidth,
     Sinking(Sided<&Rec<&P::Position>>(Summed<&P::Position, kQtyParen>()), &IsFlat), kNumbers},
    {kUnrealized, 6282, R, kFigureWidth, Gain<&Rec<&P::Unrealized>>(Summed<&P::Unrealized, kMoney>()),
     kNumbers},
    {kRealized, 3842, R, kFigureWidth, Gain<&Rec<&P::Real>>(Summed<&P::Real, kMoney>()), kNumbers},
    {kExecutions, 6425, R, kFigureWidth, Summed<&P::Tickets, kQty>(), kNumbers},
    {kMoneyBought, 2772, R, 0, Summed<&P::DollarsBot, kMoney>(), kNumbers},
    {kMoneySold, 2773, R, 0, Summed<&P::DollarsSld, kMoney>(), kNumbers},
    {kOpening, 4531, R, 0,
     Sided<&Rec<&P::OpeningPosition>>(Summed<&P::OpeningPosition, kQtyParen>()), kNumbers},
    {kTotal, 6283, R, 0, Gain<&Rec<&P::TotalPnl>>(Summed<&P::TotalPnl, kMoney>()), kNumbers},
    {kLast, 7500, R, 0, Own<&Quo<&Q::LastPrice>, kPrice, kL, kQuote>(&LastText), kNumbers},
    {kLastLessClose, 6426, R, 0,
     Gain<&LastLessClose, kQuote>(Number<&LastLessClose, kChange, kL, kQuote>()), kNumbers},
    {kGroup, 2731, L, 0, Text<&CPosRow::GroupId>(), kValues, kGroupList,
     &GroupColumnsShown},
    {kClose, 6427, R, 0, Number<&Rec<&P::ClosePrice>, kPrice>(), kNumbers},
    {kAvgCost, 6428, R, 0, Summed<&P::AvgCost, kAvg>(), kNumbers},
    {kSoldLong, 6429, R, 0, Summed<&P::SharesSldLong, kQty>(), kNumbers},
    {kSoldShort, 6430, R, 0, Summed<&P::SharesSldShort, kQty>(), kNumbers},
    {kMoneySoldLong, 6431, R, 0, Summed<&P::DollarsSldLong, kMoney>(), kNumbers},
    {kMoneySoldShort, 6432, R, 0, Summed<&P::DollarsSldShort, kMoney>(), kNumbers},
    {kAvgBuy, 6433, R, 0, Summed<&P::AvgBuyPrice, kAvg>(), kNumbers},
    {kAvgSell, 6434, R, 0, Summed<&P::AvgSellPrice, kAvg>(), kNumbers},
    {kAvgSellLong, 6435, R, 0, Summed<&P::AvgSellLongPrice, kAvg>(), kNumbers},
    {kAvgSellShort, 6436, R, 0, Summed<&P::AvgSellShortPrice, kAvg>(), kNumbers},
    {kVolume, 7335, R, 0, Summed<&P::Volume, kQty>(), kNumbers},
    {kFees, 6438, R, 0, Summed<&P::Fees, kMoney>(), kNumbers},
    {kNetPnl, 6439, R, 0, Gain<&Rec<&P::NetPnl>>(Summed<&P::NetPnl, kMoney>()), kNumbers},
    {kLocate, 6092, R, 0, Summed<&P::Locate, kQty>(), kNumbers},
    {kBlank1, 6440, R, 0, {}, kNumbers},
    {kBlank2, 6441, R, 0, {}, kNumbers},
    {kPerShare, 6442, R, 0, Gain<&Rec<&P::UnrealPerShare>>(Summed<&P::UnrealPerShare, kNum4>()),
     kNumbers},
    {kNetQty, 6443, R, 0,
     Sinking(Sided<&Rec<&P::Net>>(Summed<&P::Net, kQtyParen>()), &IsNetFlat), kNumbers},
    {kExposureWeight, 7510, R, 0,
     [] {
       // The total uses the same function as the cell, which works because the totals row carries
       // its own CostPct.
       Cells cells = Own<&Rec<&P::CostPct>, kMoney>(&WeightCell);
       cells.total = &WeightCell;
       return cells;
     }(),
     kNumbers},
    {kCostExposure, 6445, R, 0,
     [] {
       // With expAbs on, a CostBasis of -500 is shown, sorted and filtered as 500 and takes the
       // plus colour, because colour and figure share Exposure. The total goes through Rec and
       // keeps its sign.
       Cells cells = Gain<&Exposure<&P::CostBasis>>(Number<&Exposure<&P::CostBasis>, kMoney>());
       cells.total = &FigureTotal<&Rec<&P::CostBasis>, kMoney>;
       return cells;
     }(),
     kNumbers},
    {kDayExposure, 6446, R, 0,
     [] {
       // Follows the cost exposure column with DayCost: rows obey expAbs, the total stays signed.
       Cells cells = Gain<&Exposure<&P::DayCost>>(Number<&Exposure<&P::DayCost>, kMoney>());
       cells.total = &FigureTotal<&Rec<&P::DayCost>, kMoney>;
       return cells;
     }(),
     kNumbers},
    {kNetChange, 2835, R, 0,
     Gain<&Quo<&Q::NetChange>, kQuote>(QuoteNumber<&Q::NetChange, kChange, kL>()), kNumbers},
    {kPrevClose, 6699, R, 0, QuoteNumber<&Q::ClosePrice, kPrice, kL>(), kNumbers},
    {kSpare, 7511, L, 0, Text<&CPosRow::SpareText>(), kTexts},
    {kFromHighLow, 6447, R, 0, Number<&Rec<&P::FromHighLow>, kPrice>(), kNumbers},
    {kBid, 7333, R, 0, QuoteNumber<&Q::BidPrice, kPrice, kB>(), kNumbers},
    {kAsk, 7334, R, 0, QuoteNumber<&Q::AskPrice, kPrice, kB>(), kNumbers},
    {kSizes, 2609, C, 0, {}},
    {kBidSize, 2853, R, 0, QuoteNumber<&Q::BidSize, kSize, kB>(), kNumbers},
    {kAskSize, 2854, R, 0, QuoteNumber<&Q::AskSize, kSize, kB>(), kNumbers},
    {kLastSize, 2843, R, 0, QuoteNumber<&Q::LastSize, kSize, kL>(), kNumbers},
    {kOpen, 6700, R, 0, QuoteNumber<&Q::OpenPrice, kPrice, kL>(), kNumbers},
    {kHigh, 7501, R, 0, QuoteNumber<&Q::HighPrice, kPrice, kL>(), kNumbers},
    {kLow, 7502, R, 0, QuoteNumber<&Q::LowPrice, kPrice, kL>(), kNumbers},
    {kDayVolume, 2840, R, 0, QuoteNumber<&Q::Volume, kVol, kL>(), kNumbers},
    {kOpenChange, 2849, R, 0,
     WithFilter(Gain<&Quo<&Q::OpenChange>, kQuote>(QuoteNumber<&Q::OpenChange, kChange, kL>()),
                &OpenChangeFilter),
     kNumbers},
    {kDayAverage, 7507, R, 0, QuoteNumber<&Q::AvgPrice, kPrice, kQ>(), kNumbers},
    {kBuysVsVwap, 6448, R, 0, Own<&Rec<&P::BuyVsVwap>, kPrice>(&BuysVsVwapText), kNumbers},
    {kSellsVsVwap, 6449, R, 0, Own<&Rec<&P::SellVsVwap>, kPrice>(&SellsVsVwapText), kNumbers},
    {kPctFromCost, 6450, R, 0, Number<&Rec<&P::PctGain>, kPrice>(), kNumbers},
    {kDayPnl, 6325, R, 0, Gain<&Rec<&P::DayPnl>>(Summed<&P::DayPnl, kMoney>()), kNumbers},
    {kMarketValue, 6451, R, 0, Summed<&P::MarketValue, kMoney>(), kNumbers},
    {kExpiry, 3829, L, 0,
     {.text = &ExpiryCell, .compare = &ExpiryCompare, .filter = &ExpiryFilter},
     kTexts},
    {kUnderlying, 3830, L, 0,
     {.text = &UnderlyingCell, .compare = &UnderlyingCompare, .filter = &UnderlyingFilter},
     kValues},
    {kStrike, 3831, R, 0, Own<&Quo<&Q::StrikePrice>, kPrice, 0, kQuote>(&StrikeText), kNumbers},
    {kPutCall, 3832, C, 0,
     WithFilter(Own<&PutCallCode, kPrice, 0, kQuote>(&PutCallText), &PutCallFilter), kTexts},
    {kInstrument, 4593, L, 0,
     WithFilter(Own<&InstrumentCode, kPrice>(&InstrumentText), &InstrumentFilter), kTexts},
    {kMargin, 7503, R, 0, Summed<&P::Exposure, kMoney>(), kNumbers},
    {kPctChange, 2841, R, 0,
     Gain<&Quo<&Q::NetChangePct>, kQuote>(QuoteNumber<&Q::NetChangePct, kPct2, kL>()), kNumbers},
    {kDescription, 3918, L, 0,
     {.text = &DescriptionCell, .compare = &DescriptionCompare, .filter = &DescriptionFilter},
     kTexts},
    {kHighest, 7508, R, 0, QuoteNumber<&Q::High52Week, kPrice, kL>(), kNumbers},
    {kLowest, 7509, R, 0, QuoteNumber<&Q::Low52Week, kPrice, kL>(), kNumbers},
    {kPctOfEquity, 6455, R, 0,
     [] {
       Cells cells = Number<&EquityShare, kPct2>();
       // CompareRows supplies no position store, so comparing by EquityShare would give 0 for both
       // rows and never order them. The order is by size of market value instead: 5000 in an
       // account of 100000 (5%) ranks above 3000 in one of 20000 (15%).
       cells.compare = &FigureCompare<&MarketValueSize, kRecord>;
       cells.total = &EquityShareTotal;
       return cells;
     }(),
     kNumbers},
    {kDelta, 2796, R, 0, QuoteNumber<&Q::Delta, kNum3, kQ | kP | kOE>(), kNumbers},
    {kGamma, 6270, R, 0, QuoteNumber<&Q::Gamma, kNum3, kQ | kP | kO>(), kNumbers},
    {kTheta, 6271, R, 0, QuoteNumber<&Q::Theta, kNum3, kQ | kP | kO>(), kNumbers},
    {kVega, 6272, R, 0, QuoteNumber<&Q::Vega, kNum3, kQ | kP | kO>(), kNumbers},
    {kRho, 6273, R, 0, QuoteNumber<&Q::Rho, kNum3, kQ | kP | kO>(), kNumbers},
    {kModelValue, 6274, R, 0, QuoteNumber<&Q::TheoValue, kNum3, kQ | kP | kO>(), kNumbers},
    {kImpliedVol, 6275, R, 0, Own<&Quo<&Q::ImpliedVol>, kNum2, 0, kQuote>(&ImpliedVolText),
     kNumbers},
    {kDeltaPosition, 7504, R, 0,
     Sided<&Rec<&P::PosDelta>>(Summed<&P::PosDelta, kMoney, kQ | kP | kOE>()), kNumbers},
    {kMarkToMarket, 7411, R, 0, Number<&Rec<&P::MarkToMkt>, kPrice>(), kNumbers},
    {kGammaPosition, 7505, R, 0,
     Sided<&Rec<&P::PosGamma>>(Summed<&P::PosGamma, kMoney, kQ | kP | kOE>()), kNumbers},
    {kCurrency, 3563, L, 0, Text<&CPosRow::Currency>(), kTexts},
    {kAccountDescription, 6456, L, 0, Text<&CPosRow::AcctDescription>(), kTexts},
    {kLocateBroker, 6098, L, 0, Text<&P::LocateBroker>(), kTexts, 0,
     &GroupColumnsShown},
    {kThetaPosition, 7506, R, 0,
     Sided<&Rec<&P::PosTheta>>(Summed<&P::PosTheta, kMoney, kQ | kP | kOE>()), kNumbers},
    {kDeltaDollars, 6457, R, 0,
     Gain<&Rec<&P::DeltaDollars>>(Summed<&P::DeltaDollars, kMoney, kQ | kP | kOE>()), kNumbers},
    {kDeltaDollarsWeight, 6458, R, 0, Summed<&P::DeltaDollarsPct, kMoney, kQ | kP | kOE>(),
     kNumbers},
    {kRealizedSym, 6459, R, 0, Gain<&Rec<&P::RealSym>>(Summed<&P::RealSym, kMoney>()), kNumbers},
    {kUnrealizedSym, 6460, R, 0,
     Gain<&Rec<&P::UnrealizedSym>>(Summed<&P::UnrealizedSym, kMoney>()), kNumbers},
    {kTotalSym, 6461, R, 0, Gain<&Rec<&P::TotalPnlSym>>(Summed<&P::TotalPnlSym, kMoney>()),
     kNumbers},
    {kNetSym, 6462, R, 0, Gain<&Rec<&P::NetPnlSym>>(Summed<&P::NetPnlSym, kMoney>()), kNumbers},
    {kMarginSym, 6463, R, 0, Summed<&P::ExposureSym, kMoney>(), kNumbers},
    {kBackOfficeGroup, 7080, L, 0, Text<&CPosRow::BoGroupId>(), kValues, kBoGroupList,
     &GroupColumnsShown},
};
// Counts the entries only: a column added to the enum without an entry fails to compile, but a
// repeated or misplaced id goes unnoticed.
static_assert(std::size(kPsColumns) == kColumnCount);

// Given to the table as its test of whether a row has anything to read; the figure readers
// dereference PosItem on the strength of such a test.
bool HasRecord(const CPosRow& row) { return row.PosItem != nullptr; }

const CColumnTable<CPosRow, SPsContext> kPsTable{kPsColumns, {.present = &HasRecord}};

}  // namespace

const CColumnTable<CPosRow, SPsContext>& Table() { return kPsTable; }

// An id without a column, such as the filler's, gives 0.
UINT Title(int id) {
  const Column* column = kPsTable.Find(id);
  return column ? column->title.text : 0;
}

int DefaultWidth(int id) {
  // The filler has no table entry, so its width comes from the constant. For other ids the result
  // is never below 0, whatever the table returns for an id it does not know.
  return id == kFillerId ? kFillerWidth : std::max(kPsTable.Width(id), 0);
}

// Undoes the shift made by the lead column: header position 5 is id 4, kPosition. Position 0 asks
// the table for id -1, and position 91 for the filler's 90.
ColumnAlign AlignOfPosition(int position) { return kPsTable.Align(position - 1); }

bool HasLastTrade(const CPosRow& row) {
  const CQuoteInfo* q = row.QuoteInfo.get();
  // Either sign is enough: the presence flag admits a last price of zero, and a positive price
  // counts even when the flag is not set. A true result also guarantees that QuoteInfo is not
  // null, which CellColor relies on.
  return q && ((q->Presence[0] & CQuoteItem::kHasLast) || q->LastPrice > 0);
}

bool HasBidAsk(const CPosRow& row) {
  const CQuoteInfo* q = row.QuoteInfo.get();
  // Both sides must be positive. kNoAsk marks a missing ask and has to be excluded by name, or it
  // would pass as a price.
  return q && q->BidPrice > 0 && q->AskPrice > 0 && q->AskPrice != CQuoteInfo::kNoAsk;
}

double PctOfEquity(const CPosRow& row, const CPositionStore* positions) {
  if (!row.PosItem || !positions) return 0;
  const CItemInfo* holder = positions->FindAccountHolder(row.PosItem->Acct);
  // Keeps an account value of zero, or one too near it, from being a divisor; such accounts give a
  // share of 0.
  if (!holder || std::fabs(holder->AcctValue) <= 1e-10) return 0;
  // The position's side drops out but the account's sign stays: -2500 in an account worth 50000
  // gives 5, and in one worth -50000 it gives -5.
  return std::fabs(row.PosItem->MarketValue) / holder->AcctValue * 100;
}

CString CellText(const CPosRow& row, int id, const SPsContext& ctx) {
  // A row without a symbol is a separator: it shows nothing.
  if (!row.PosItem || row.PosItem->Sym.IsEmpty()) return CString();
  return kPsTable.Text(row, id, ctx);
}

CString TotalsText(const CPosRow& totals, int id, const SPsContext& ctx) {
  if (!totals.PosItem) return CString();
  // The symbol is not tested here as it is in CellText; a totals row needs only its record.
  return kPsTable.TotalText(totals, id, ctx);
}

double ColumnValue(const CPosRow& row, int id, bool expAbs) {
  // A condition from a clicked share of equity starts from nothing, one from the change from the
  // open from the figure the quote record shows.
  if (id == kPctOfEquity || FilterKind(id) != kNumbers) return 0;
  // Must precede the table lookup, which would return last less open through OpenChangeFilter.
  if (id == kOpenChange) return row.QuoteInfo ? row.QuoteInfo->OpenChange : 0;
  // A default context is enough because, with kPctOfEquity turned away above, expAbs is the one
  // option that changes a column's number. A new numeric figure that reads another context field
  // would have to have it set here and in CompareRows.
  SPsContext ctx;
  ctx.expAbs = expAbs;
  SColumnFilterCell cell;
  return kPsTable.FilterValue(row, id, ctx, cell) ? cell.number : 0;
}

int CompareRows(const CPosRow* a, const CPosRow* b, int id, bool ascending, bool expAbs) {
  // A missing row ties with anything, so it has no place of its own in the order.
  if (!a || !b) return 0;
  SPsContext ctx;
  ctx.expAbs = expAbs;
  // The direction is passed down rather than applied to the result here, because flat rows must
  // stay last in both directions and a plain negation would bring them to the top.
  return kPsTable.CompareSorted(*a, *b, id, ascending, ctx);
}

COLORREF CellColor(const CPosRow* row, int id, const SPsColors& colors, bool colorRow,
                   int colorRowBy, bool expAbs) {
  if (!row || !row->PosItem) return colors.text;
  // Whole-row colouring replaces the column's own colour rule, so in this branch id is not looked
  // at. Mode 0 goes by the position's side, mode 1 by the last tick, and any other mode gives the
  // plain text colour.
  if (colorRow) {
    const double position = row->PosItem->Position;
    if (colorRowBy == 0) {
      return position > 0 ? colors.longColor : (position < 0 ? colors.shortColor : colors.text);
    }
    // HasLastTrade also ensures there is a quote to read the tick from. With no last trade, or a
    // tick that is neither up nor down, the row falls through to the text colour.
    if (colorRowBy == 1 && HasLastTrade(*row)) {
      const char tick = row->QuoteInfo->LastTick;
      if (tick == 'U') return colors.pos;
      if (tick == 'D') return colors.neg;
    }
    return colors.text;
  }
  SPsContext ctx;
  ctx.expAbs = expAbs;
  // SignColour reads its colours through this pointer, so it must be set before the table is
  // asked.
  ctx.colors = &colors;
  COLORREF colour = colors.text;
  return kPsTable.Colour(*row, id, ctx, colour) ? colour : colors.text;
}

int FilterKind(int id) { return kPsTable.FilterKind(id); }

bool IsGateOpen(int id, const SPsContext& ctx) {
  const Column* column = kPsTable.Find(id);
  // An unknown id and a column without a gate both count as open; only a gate that returns false
  // closes a column.
  return !column || !column->gate || column->gate(ctx);
}

bool FilterValue(const CPosRow& row, int id, const SPsContext& ctx, SColumnFilterCell& cell) {
  // Clears what an earlier column left in a reused cell, so that a false result does not leave old
  // values behind.
  cell = SColumnFilterCell{};
  return kPsTable.FilterValue(row, id, ctx, cell);
}

}  // namespace PsColumns
