/*
 * Holds the column table of the stock watch list: cell text, sort order and colours, where a
 * column has them, as plain functions of a row and the window's cell context. The wrappers Q and
 * Kept turn away text lines and lines without a symbol before a text function runs. Texts marked
 * stale on the row are formatted when first read and then kept there, while the other cells are
 * formatted at every call. Colour functions give the text colour through a parameter and the
 * background through the context. The functions after the table carry the shared formatting and
 * colour rules.
 */
#include "manager/market/SwColumns.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/market/SwSettings.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace {

using Row = CSwRow;
using Ctx = SSwCellContext;
using Cells = SColumnCells<Row, Ctx>;
using TextFn = CString (*)(const Row&, const Ctx&);
using ValueFn = double (*)(const Row&);
using SortTextFn = CString (*)(const Row&);

constexpr ColumnAlign L = ColumnAlign::kLeft;
constexpr ColumnAlign C = ColumnAlign::kCenter;
constexpr ColumnAlign R = ColumnAlign::kRight;

// The suffix of the average volume, which comes in thousands.
constexpr UINT kThousandsSuffixText = 3046;

// True also means that quoteInfo is not null, so the cell functions use the record after this
// check without testing it again.
bool MarketShown(const Row& row) { return row.quoteInfo && row.Is(CSwRow::kQuotesPermitted); }
// Bid and ask have their own permission bit in the second flag word, apart from the one
// MarketShown reads, so a row can show its last time and still hide its bid, ask and spread.
bool QuotesShown(const Row& row) {
  return row.quoteInfo && (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0;
}
// The Greeks and the implied volatility depend on this check; for other instruments their cells
// stay empty.
bool OptionShown(const Row& row) { return MarketShown(row) && row.quoteInfo->Instrument == 'O'; }

// --- Texts -------------------------------------------------------------------------------------

// A line without a symbol shows nothing, a text line only its title.
template <TextFn F>
CString OnQuoteLine(const Row& row, const Ctx& ctx) {
  // F runs only for a line that has a symbol and is not a text line, so the wrapped functions need
  // no such check of their own. The symbol column goes without this wrapper, because a text line
  // keeps its title in the symbol.
  return row.symbol.IsEmpty() || row.Is(CSwRow::kTextLine) ? CString() : F(row, ctx);
}

// A text line's title, a blank line's nothing.
CString SymbolText(const Row& row, const Ctx&) { return row.symbol; }

// A text the row keeps, formatted when first read after its value changed.
template <CSwRow::Text T>
CString KeptText(const Row& row, const Ctx& ctx) {
  // This has to come before the read. It formats the row's other stale quote texts in the same
  // pass, so several columns showing one changed quote cost one formatting.
  SwFormatStaleTexts(row, ctx);
  return row.texts[T];
}

template <bool Bid>
CString BidAskText(const Row& row, const Ctx& ctx) {
  if (!QuotesShown(row)) return {};
  const CQuoteInfo& q = *row.quoteInfo;
  // Before the opening, with opgBidAsk set, the indication's limit stands in for the price: the
  // lower limit in the bid column, the upper one in the ask column. With no OpenPrice and a
  // kTxtIndBid of "9.80" the bid cell shows "9.80"; an empty limit falls through to the price.
  const CString& limit = row.texts[Bid ? CSwRow::kTxtIndBid : CSwRow::kTxtIndAsk];
  if (ctx.settings->opgBidAsk && !SwQuoteOpened(&q) && !limit.IsEmpty()) return limit;
  const double price = Bid ? q.BidPrice : q.AskPrice;
  // A negative price shows as zero, though the column's sort still reads the raw BidPrice or
  // AskPrice.
  return SwPrice(ctx, price < 0 ? 0 : price);
}

template <bool Bid>
CString QuoteSizeText(const Row& row, const Ctx& ctx) {
  if (!QuotesShown(row)) return {};
  // A negative size is raised to 0 before it is formatted.
  return SwSize(ctx, std::max(0, Bid ? row.quoteInfo->BidSize : row.quoteInfo->AskSize));
}

CString LastTimeText(const Row& row, const Ctx&) {
  return MarketShown(row)
             ? CFormatting::FormatTimeText(CString(row.quoteInfo->LastTime.GetString()))
             : CString();
}

CString SpreadText(const Row& row, const Ctx& ctx) {
  return QuotesShown(row) ? SwPrice(ctx, row.quoteInfo->Spread) : CString();
}

CString PositionText(const Row& row, const Ctx&) {
  // A line without a position shows "0", not an empty cell. The cast drops any fraction, and a
  // short position stands in parentheses without its sign: -300 gives "(300)".
  const int qty = row.itemInfo ? static_cast<int>(row.itemInfo->Position) : 0;
  CString text;
  if (qty < 0) {
    text.Format("(%d)", -qty);
  } else {
    text.Format("%d", qty);
  }
  return text;
}

CString AlertQtyText(const Row& row, const Ctx& ctx) {
  // The alert is looked up anew at each call, and only for a quote the row may show. No alert, a
  // zero quantity or a missing formatter leaves the cell empty; a quantity of -500 is formatted as
  // 500.
  const CExchAlertInfo* alert =
      MarketShown(row) ? SwFindExchAlert(ctx.cache, *row.quoteInfo) : nullptr;
  if (!alert || alert->CurrentQty == 0 || !ctx.formatting) return {};
  return ctx.formatting->FormatQuantity(std::abs(alert->CurrentQty));
}

// The figure of the symbol's positions a column shows; 0 without a position.
template <auto F>
double PositionValue(const Row& row) {
  // The pointer is applied with ->*, so F must name a data member of CItemInfo. QuoteValue goes
  // through std::invoke and takes getters as well.
  return row.itemInfo ? static_cast<double>(row.itemInfo->*F) : 0;
}

template <auto F>
CString ResultText(const Row& row, const Ctx& ctx) {
  // Without a position this formats a zero, so the cell is not empty.
  return SwTwoDecimals(ctx, PositionValue<F>(row));
}

CString PnlPerShareText(const Row& row, const Ctx& ctx) {
  // Always four decimals, whatever price precision the window uses; empty without a formatter.
  return ctx.formatting
             ? ctx.formatting->FormatNumber(PositionValue<&CItemInfo::AvgUnrealPerShare>(row), 4)
             : CString();
}

// Money figures of equities and options only.
template <auto F>
CString MoneyText(const Row& row, const Ctx& ctx) {
  if (!MarketShown(row)) return {};
  const char instrument = row.quoteInfo->Instrument;
  if (instrument != 'O' && instrument != 'E') return {};
  return SwTwoDecimals(ctx, PositionValue<F>(row));
}

template <int Which>
CString ReferencePriceText(const Row& row, const Ctx& ctx) {
  // The fourth reference price follows the bid and ask's permission, the others the market's.
  const bool shown = Which == 4 ? QuotesShown(row) : MarketShown(row);
  // The text and the sort (ReferencePriceValue) pass the same number to the record, so a column
  // needs the same Which in both places of the table.
  return shown ? SwPrice(ctx, row.quoteInfo->ReferencePrice(Which)) : CString();
}

CString DescriptionText(const Row& row, const Ctx&) {
  return MarketShown(row) ? row.quoteInfo->Description() : CString();
}

CString RangePercentText(const Row& row, const Ctx&) {
  if (!MarketShown(row)) return {};
  CString text;
  // The figure is kept on the row, not on the quote record; the record only decides whether the
  // cell is shown.
  text.Format("%.2f", row.rangePercent);
  return text;
}

template <auto F>
CString GreekText(const Row& row, const Ctx&) {
  if (!OptionShown(row)) return {};
  CString text;
  // The result goes straight into "%.3f", so F must give a floating-point value; an integer member
  // would need a cast first.
  text.Format("%.3f", std::invoke(F, *row.quoteInfo));
  return text;
}

CString ImpliedVolText(const Row& row, const Ctx&) {
  if (!OptionShown(row)) return {};
  CString text;
  // The record holds a fraction: 0.2534 shows as "25.34". The column sorts by the fraction itself,
  // which gives the same order.
  text.Format("%.2f", row.quoteInfo->ImpliedVol() * 100);
  return text;
}

CString UnderlyingText(const Row& row, const Ctx&) {
  return MarketShown(row) ? row.quoteInfo->Underlying : CString();
}

CString ExpiryText(const Row& row, const Ctx&) {
  if (!MarketShown(row)) return {};
  const CString expiry(row.quoteInfo->ExpirationDate.GetString());
  // The date conversion gets exactly eight characters. A shorter or empty text is shown as it
  // came, and anything after the eighth character is dropped.
  return expiry.GetLength() < 8 ? expiry : ToDateDisplayGui(expiry.Left(8));
}

CString QuoteNumberText(const Row& row, const Ctx& ctx) {
  return MarketShown(row) && ctx.formatting
             ? ctx.formatting->FormatNumberGrouped(row.quoteInfo->QuoteNumber(), 0, 0, true)
             : CString();
}

// --- Sort orders -------------------------------------------------------------------------------

// Code-unit order of the texts' UTF-16 forms: the same as comparing UTF-8 bytes, except that
// characters above U+FFFF sort between U+D7FF and U+E000 there.
int CompareSwTexts(const CString& a, const CString& b) {
  const std::string& x = a.Str();
  const std::string& y = b.Str();
  std::size_t i = 0;
  while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
  // One text is the beginning of the other, or both are equal. The shorter one sorts first: "AB"
  // before "ABC", and an empty symbol before a filled one.
  if (i == x.size() || i == y.size()) return x.size() == y.size() ? 0 : i == x.size() ? -1 : 1;
  // Rewind to the start of the differing characters.
  std::size_t start = i;
  while (start > 0 && (static_cast<unsigned char>(x[start]) & 0xC0) == 0x80) --start;
  // Gives a number that orders a character as its first UTF-16 unit would. The number may leave
  // out low bits, so equal results do not mean equal characters; the byte comparison at the end
  // settles those.
  const auto unit = [](const std::string& s, std::size_t at) -> unsigned {
    const auto c = static_cast<unsigned char>(s[at]);
    // Four-byte characters travel as surrogates, which come before U+E000.
    if (c >= 0xF0) return 0xD800;
    if (c >= 0xE0 && at + 1 < s.size()) {
      // The lead byte and the second byte give the upper ten of the sixteen bits. ED 9F becomes
      // 0xD7C0, below the 0xD800 of a four-byte character, and EE 80 becomes 0xE000, above it;
      // plain byte order would put both below.
      return ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[at + 1]) & 0x3Fu) << 6);
    }
    // Two-byte leads C2 to DF become 0x142 to 0x15F, which is above ASCII and below 0x800, the
    // lowest three-byte result.
    return c < 0x80 ? c : 0x80u + c;
  };
  const unsigned ua = unit(x, start);
  const unsigned ub = unit(y, start);
  if (ua != ub) return ua < ub ? -1 : 1;
  // Reached when the numbers tie: C3 A8 and C3 A9 both give 0x143, and the differing last byte
  // puts A8 first. The casts matter where char is signed, since bytes from 0x80 up would otherwise
  // sort before ASCII.
  return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? -1 : 1;
}

template <ValueFn V>
int CompareValues(const Row& a, const Row& b, const Ctx&) {
  const double x = V(a);
  const double y = V(b);
  return x > y ? 1 : x < y ? -1 : 0;
}

template <ValueFn V>
bool ValueKey(const Row& row, double& key) {
  // This is the same number that CompareValues compares, so an order by keys and an order by
  // comparison agree. True says that the row has a key, which also holds for a row without a
  // record.
  key = V(row);
  return true;
}

template <SortTextFn T>
int CompareSortTexts(const Row& a, const Row& b, const Ctx&) {
  return CompareSwTexts(T(a), T(b));
}

// A column sorted by a number of the row.
template <ValueFn V>
constexpr Cells ByValue(TextFn text) {
  // One V feeds both the comparison and the key, so the two cannot drift apart. The text is given
  // separately: a cell may show a rounded, prefixed or empty text and still sort by the raw
  // number.
  return {.text = text, .compare = &CompareValues<V>, .sortKey = &ValueKey<V>};
}

// A column sorted by a text of the row.
template <SortTextFn T>
constexpr Cells ByText(TextFn text) {
  // There is no numeric key here, so these columns are ordered by the comparison alone.
  return {.text = text, .compare = &CompareSortTexts<T>};
}

// A number of the quote record; 0 without one.
template <auto F>
double QuoteValue(const Row& row) {
  // std::invoke lets F be a data member such as BidPrice or a getter such as ImpliedVol. The cast
  // brings integer fields such as Volume to the same type.
  return row.quoteInfo ? static_cast<double>(std::invoke(F, *row.quoteInfo)) : 0;
}

// A spread line sorts by the spread's value and change among the last prices and changes.
double LastValue(const Row& row) {
  // A quote record wins over a spread when a row has both; a row with neither sorts as 0.
  if (row.quoteInfo) return row.quoteInfo->LastPrice;
  return row.spreadInfo ? row.spreadInfo->Value : 0;
}
double NetChangeValue(const Row& row) {
  if (row.quoteInfo) return row.quoteInfo->NetChange;
  return row.spreadInfo ? row.spreadInfo->Change : 0;
}
double AvgVolumeValue(const Row& row) { return row.quoteInfo ? row.quoteInfo->AvgVolume() : 0; }
double QuoteNumberValue(const Row& row) { return row.quoteInfo ? row.quoteInfo->QuoteNumber() : 0; }
template <int Which>
double ReferencePriceValue(const Row& row) {
  return row.quoteInfo ? row.quoteInfo->ReferencePrice(Which) : 0;
}
double PositionQty(const Row& row) { return row.itemInfo ? row.itemInfo->Position : 0; }
double RangePercentValue(const Row& row) { return row.rangePercent; }
// Filled by the window from the cache's alerts just before it sorts by the column.
double AlertQtyValue(const Row& row) { return row.sortKey; }

CString SymbolSort(const Row& row) { return row.symbol; }
CString LastTimeSort(const Row& row) {
  // The sort takes the text as the record holds it, not the display form that LastTimeText makes.
  return row.quoteInfo ? CString(row.quoteInfo->LastTime.GetString()) : CString();
}
CString DescriptionSort(const Row& row) {
  return row.quoteInfo ? row.quoteInfo->Description() : CString();
}
CString UnderlyingSort(const Row& row) {
  return row.quoteInfo ? row.quoteInfo->Underlying : CString();
}
CString ExpirySort(const Row& row) {
  return row.quoteInfo ? CString(row.quoteInfo->ExpirationDate.GetString()) : CString();
}

// --- Colours -----------------------------------------------------------------------------------

// Highlights of single cells, when the settings highlight cells.
bool CellHighlights(const Ctx& ctx) {
  return ctx.settings->hiliteType == SSwSettings::kHiliteCells;
}

bool SymbolColour(const Row& row, const Ctx& ctx, COLORREF& text) {
  const CQuoteInfo* q = row.quoteInfo.get();
  // This test comes first and ignores the highlight settings, so an expired option stays black on
  // orange even where its symbol would otherwise take the colour of its change.
  if (q && q->Instrument == 'O' && !q->ExpiryValid) {
    // An option past its expiry.
    text = RGB(0, 0, 0);
    ctx.background = RGB(255, 128, 0);
  } else if (CellHighlights(ctx) && ctx.settings->hiliteSymbol) {
    // A tick other than U or D matches neither line, and the text keeps the colour it came with.
    if (row.netChangeTick == 'U') text = ctx.settings->posColor;
    if (row.netChangeTick == 'D') text = ctx.settings->negColor;
  }
  return true;
}

// The last, bid and ask cells: the tick's colours while the highlight lasts, the colour of a
// quote not yet opened otherwise.
enum class TickCell { kLast, kBid, kAsk };
template <TickCell Cell>
bool TickColour(const Row& row, const Ctx& ctx, COLORREF& text) {
  const CQuoteInfo* q = row.quoteInfo.get();
  // This return comes before both branches below, so without cell highlighting the colour of a
  // quote not yet opened is left out too.
  if (!CellHighlights(ctx) || row.Is(CSwRow::kSpreadRow) || !q) return true;
  const SSwSettings& s = *ctx.settings;
  const bool last = Cell == TickCell::kLast;
  const bool on = last ? s.hiliteLast : s.hiliteBidAsk;
  const int countdown = last                     ? row.hiliteLast
                        : Cell == TickCell::kBid ? row.hiliteBid
                                                 : row.hiliteAsk;
  const char tick = last ? q->LastTick : Cell == TickCell::kBid ? q->BidTick : q->AskTick;
  // With finiteHilite the colour ends when the row's countdown reaches 0; without it the colour
  // stays as long as the tick is U or D. With finiteHilite set, hiliteBid 0 and BidTick 'U', the
  // bid cell falls through to the next branch.
  if (on && (!s.finiteHilite || countdown > 0) && (tick == 'U' || tick == 'D')) {
    SwTickColors(s, tick, &text, &ctx.background);
  } else if (!SwQuoteOpened(q) && (last || s.opgBidAsk)) {
    // The last price takes this colour whenever the quote has not opened; bid and ask take it only
    // with opgBidAsk, the setting that also lets the indication's limits stand in for their
    // prices.
    text = SwInvertBlue(s.textColor);
  }
  return true;
}

// A new high or low while its highlight lasts.
template <bool High>
bool HighLowColour(const Row& row, const Ctx& ctx, COLORREF& text) {
  const SSwSettings& s = *ctx.settings;
  if (!CellHighlights(ctx) || row.Is(CSwRow::kSpreadRow) || !s.hiliteHiLow) return true;
  // Here a countdown of 0 ends the colour whether finiteHilite is set or not, unlike in
  // TickColour.
  if ((High ? row.hiliteHigh : row.hiliteLow) <= 0) return true;
  if (s.hiliteScheme == SSwSettings::kSchemeDark) {
    text = RGB(255, 255, 255);
    ctx.background = High ? RGB(0, 64, 0) : RGB(64, 0, 0);
  } else if (s.hiliteScheme == SSwSettings::kSchemeText) {
    // This scheme colours only the text, so ctx.background keeps what it held before the call.
    text = High ? s.posColor : s.negColor;
  } else {
    text = High ? RGB(0, 0, 0) : RGB(255, 255, 255);
    ctx.background = High ? RGB(0, 255, 0) : RGB(255, 0, 0);
  }
  return true;
}

// The changes in the colour of their direction.
template <char CSwRow::*Tick>
bool ChangeColour(const Row& row, const Ctx& ctx, COLORREF& text) {
  // These colours do not depend on the cell highlight setting or on a countdown; they last as long
  // as the row's tick does. Tick chooses which direction counts: netChangeTick for the net change,
  // altChangeTick for the gap columns.
  if (row.*Tick == 'U') text = ctx.settings->posColor;
  if (row.*Tick == 'D') text = ctx.settings->negColor;
  return true;
}

bool PositionColour(const Row& row, const Ctx& ctx, COLORREF& text) {
  if (!row.itemInfo) return true;
  const double qty = row.itemInfo->Position;
  // A position of exactly zero matches neither line and keeps the colour it came with.
  if (qty > 0) text = ctx.settings->PositiveColor();
  if (qty < 0) text = ctx.settings->negColor;
  return true;
}

template <TextFn F>
constexpr TextFn Q() {
  // Q<&SpreadText>() is the address of OnQuoteLine<&SpreadText>: the line check is built in at
  // compile time, and the table holds a plain function pointer.
  return &OnQuoteLine<F>;
}

template <CSwRow::Text T>
constexpr TextFn Kept() {
  // T is part of the function's type arguments, so each kept text gets its own function and the
  // table needs no index beside the pointer.
  return &OnQuoteLine<&KeptText<T>>;
}

template <ValueFn V>
constexpr Cells Coloured(TextFn text, bool (*colour)(const Row&, const Ctx&, COLORREF&)) {
  // Starts from the value column, so the sort stays that of V and only the colour is added.
  Cells cells = ByValue<V>(text);
  cells.colour = colour;
  return cells;
}

// The shown columns are wide enough for a four-digit price, a volume in the tens of millions and
// a pair of sizes in the list font. The pack's texts 2834, 2838 and 2839 are price keywords in
// parentheses, so the last, high and low columns name themselves.
const SColumn<Row, Ctx> kSwColumns[] = {
    {swcol::kSymbol,
     2619U,
     L,
     90,
     {.text = &SymbolText, .compare = &CompareSortTexts<&SymbolSort>, .colour = &SymbolColour}},
    {swcol::kLast, "Last", R, 70,
     Coloured<&LastValue>(Kept<CSwRow::kTxtLast>(), &TickColour<TickCell::kLast>)},
    {swcol::kNetChange, 2835U, R, 60,
     Coloured<&NetChangeValue>(Kept<CSwRow::kTxtNetChange>(),
                               &ChangeColour<&CSwRow::netChangeTick>)},
    {swcol::kNetChangePct, 2841U, R, 60,
     Coloured<&QuoteValue<&CQuoteInfo::NetChangePct>>(Kept<CSwRow::kTxtNetChangePct>(),
                                                      &ChangeColour<&CSwRow::netChangeTick>)},
    {swcol::kBid, 7333U, R, 70,
     Coloured<&QuoteValue<&CQuoteInfo::BidPrice>>(Q<&BidAskText<true>>(),
                                                  &TickColour<TickCell::kBid>)},
    {swcol::kAsk, 7334U, R, 70,
     Coloured<&QuoteValue<&CQuoteInfo::AskPrice>>(Q<&BidAskText<false>>(),
                                                  &TickColour<TickCell::kAsk>)},
    // Drawn by the window: the bid and ask sizes around an "x" in the middle.
    {swcol::kSizes, 2609U, C, 90, {}},
    {swcol::kVolume, 2840U, R, 90,
     ByValue<&QuoteValue<&CQuoteInfo::Volume>>(Kept<CSwRow::kTxtVolume>())},
    {swcol::kHigh, "High", R, 70,
     Coloured<&QuoteValue<&CQuoteInfo::HighPrice>>(Kept<CSwRow::kTxtHigh>(), &HighLowColour<true>)},
    {swcol::kLow, "Low", R, 70,
     Coloured<&QuoteValue<&CQuoteInfo::LowPrice>>(Kept<CSwRow::kTxtLow>(), &HighLowColour<false>)},
    {swcol::kOpen, 6700U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::OpenPrice>>(Kept<CSwRow::kTxtOpen>())},
    {swcol::kLastSize, 2843U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::LastSize>>(Kept<CSwRow::kTxtLastSize>())},
    // The status icons, drawn by the window.
    {swcol::kStatus, 2623U, L, 0, {}},
    {swcol::kLastTime, 2741U, R, 0, ByText<&LastTimeSort>(Q<&LastTimeText>())},
    // The tick histories, drawn by the window.
    {swcol::kLastTicks, 2844U, L, 60, {}},
    {swcol::kBidAskTicks, 2845U, L, 0, {}},
    {swcol::kClose, 6699U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::ClosePrice>>(Kept<CSwRow::kTxtClose>())},
    {swcol::kAlertQty, 7457U, R, 0, ByValue<&AlertQtyValue>(Q<&AlertQtyText>())},
    {swcol::kAvgVolume, "Avg Vol", R, 0, ByValue<&AvgVolumeValue>(Kept<CSwRow::kTxtAvgVolume>())},
    {swcol::kSpread, "Spread", R, 0, ByValue<&QuoteValue<&CQuoteInfo::Spread>>(Q<&SpreadText>())},
    {swcol::kChange2, 2849U, R, 0,
     Coloured<&QuoteValue<&CQuoteInfo::OpenGap>>(Kept<CSwRow::kTxtChange4>(),
                                                 &ChangeColour<&CSwRow::altChangeTick>)},
    {swcol::kChange2Pct, 2850U, R, 0,
     Coloured<&QuoteValue<&CQuoteInfo::OpenGapPct>>(Kept<CSwRow::kTxtChangePct4>(),
                                                    &ChangeColour<&CSwRow::altChangeTick>)},
    // The limits are texts of the indication: a click on their headings does not sort.
    {swcol::kLowerLimit, 2851U, R, 0, {.text = Kept<CSwRow::kTxtIndBid>()}},
    {swcol::kUpperLimit, 2852U, R, 0, {.text = Kept<CSwRow::kTxtIndAsk>()}},
    {swcol::kBidSize, 2853U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::BidSize>>(Q<&QuoteSizeText<true>>())},
    {swcol::kAskSize, 2854U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::AskSize>>(Q<&QuoteSizeText<false>>())},
    {swcol::kPosition, 2988U, R, 0, Coloured<&PositionQty>(Q<&PositionText>(), &PositionColour)},
    {swcol::kRealized, 3842U, R, 0,
     ByValue<&PositionValue<&CItemInfo::Real>>(Q<&ResultText<&CItemInfo::Real>>())},
    {swcol::kUnrealized, 6282U, R, 0,
     ByValue<&PositionValue<&CItemInfo::Unrealized>>(Q<&ResultText<&CItemInfo::Unrealized>>())},
    {swcol::kTotalPnl, 6283U, R, 0,
     ByValue<&PositionValue<&CItemInfo::TotalPnl>>(Q<&ResultText<&CItemInfo::TotalPnl>>())},
    {swcol::kPnlPerShare, 6442U, R, 0,
     ByValue<&PositionValue<&CItemInfo::AvgUnrealPerShare>>(Q<&PnlPerShareText>())},
    {swcol::kRefPrice1, 4828U, R, 0, ByValue<&ReferencePriceValue<1>>(Q<&ReferencePriceText<1>>())},
    {swcol::kStat1, 6534U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::ValueD2>>(Kept<CSwRow::kTxtAmount1>())},
    {swcol::kStat3, 6018U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::ValueD4>>(Kept<CSwRow::kTxtAmount3>())},
    {swcol::kStat2, 6055U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::ValueD3>>(Kept<CSwRow::kTxtAmount2>())},
    {swcol::kQuoteText, 3918U, L, 0, ByText<&DescriptionSort>(Q<&DescriptionText>())},
    {swcol::kRangePercent, 6056U, R, 0, ByValue<&RangePercentValue>(Q<&RangePercentText>())},
    {swcol::kRefPrice2, 6453U, R, 0, ByValue<&ReferencePriceValue<2>>(Q<&ReferencePriceText<2>>())},
    {swcol::kRefPrice3, 6454U, R, 0, ByValue<&ReferencePriceValue<3>>(Q<&ReferencePriceText<3>>())},
    {swcol::kBandHigh, 6054U, R, 0, {.text = Kept<CSwRow::kTxtBandHigh>()}},
    {swcol::kBandLow, 6057U, R, 0, {.text = Kept<CSwRow::kTxtBandLow>()}},
    {swcol::kDelta, 2796U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::Delta>>(Q<&GreekText<&CQuoteInfo::Delta>>())},
    {swcol::kGamma, 6270U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::Gamma>>(Q<&GreekText<&CQuoteInfo::Gamma>>())},
    {swcol::kTheta, 6271U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::Theta>>(Q<&GreekText<&CQuoteInfo::Theta>>())},
    {swcol::kVega, 6272U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::Vega>>(Q<&GreekText<&CQuoteInfo::Vega>>())},
    {swcol::kRho, 6273U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::Rho>>(Q<&GreekText<&CQuoteInfo::Rho>>())},
    {swcol::kTheoValue, 6274U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::TheoValue>>(Q<&GreekText<&CQuoteInfo::TheoValue>>())},
    {swcol::kImpliedVol, 6275U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::ImpliedVol>>(Q<&ImpliedVolText>())},
    {swcol::kNetValue, 6276U, R, 0,
     ByValue<&PositionValue<&CItemInfo::NetValue>>(Q<&MoneyText<&CItemInfo::NetValue>>())},
    {swcol::kExposure, 6277U, R, 0,
     ByValue<&PositionValue<&CItemInfo::Exposure>>(Q<&MoneyText<&CItemInfo::Exposure>>())},
    {swcol::kChangeHigh, 6058U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::HighChange>>(Kept<CSwRow::kTxtChange2>())},
    {swcol::kChangeHighPct, 6059U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::HighChangePct>>(Kept<CSwRow::kTxtChangePct2>())},
    {swcol::kChangeLow, 6060U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::LowChange>>(Kept<CSwRow::kTxtChange3>())},
    {swcol::kChangeLowPct, 6061U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::LowChangePct>>(Kept<CSwRow::kTxtChangePct3>())},
    {swcol::kChangeOpen, 6063U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::OpenChange>>(Kept<CSwRow::kTxtChange1>())},
    {swcol::kChangeOpenPct, 6064U, R, 0,
     ByValue<&QuoteValue<&CQuoteInfo::OpenChangePct>>(Kept<CSwRow::kTxtChangePct1>())},
    {swcol::kGrossValue, 6278U, R, 0,
     ByValue<&PositionValue<&CItemInfo::GrossValue>>(Q<&MoneyText<&CItemInfo::GrossValue>>())},
    {swcol::kUnderlying, 3830U, L, 0, ByText<&UnderlyingSort>(Q<&UnderlyingText>())},
    {swcol::kRefPrice4, 6065U, R, 0, ByValue<&ReferencePriceValue<4>>(Q<&ReferencePriceText<4>>())},
    {swcol::kExpiry, 5021U, L, 0, ByText<&ExpirySort>(Q<&ExpiryText>())},
    {swcol::kQuoteNumber, 7378U, R, 0, ByValue<&QuoteNumberValue>(Q<&QuoteNumberText>())},
    {swcol::kFiller, "", L, 70, {}},
};

// Every line has its cells (an empty one shows nothing but still sorts).
bool SwRowPresent(const Row&) { return true; }

}  // namespace

// One table serves every window. A view binds it to its own context through m_boundColumns, so
// anything that differs between windows belongs in SSwCellContext and not in here.
const SwColumnTable& SwColumns() {
  // Made at the first use: settings made while the program starts read its widths.
  static const SwColumnTable table{kSwColumns, {.present = &SwRowPresent}};
  return table;
}

CString SwPrice(const SSwCellContext& ctx, double value) {
  // A context may come without a formatter; the text then has the precision but no other
  // formatting: 12.5 at precision 2 gives "12.50".
  if (!ctx.formatting) {
    CString text;
    text.Format("%.*f", ctx.precision, value);
    return text;
  }
  return ctx.formatting->FormatPriceEx(value, ctx.precision);
}

CString SwSize(const SSwCellContext& ctx, int size) {
  CString text;
  // With SizeHundreds set, whole hundreds lose two digits and other sizes stay complete with a
  // star: 500 gives "5", 250 gives "250*" and 0 gives "0". The star tells a plain 250 from 250
  // hundreds.
  const bool hundreds = ctx.appSettings && ctx.appSettings->General.SizeHundreds;
  if (!hundreds) {
    text.Format("%d", size);
  } else if (size % 100 == 0) {
    text.Format("%d", size / 100);
  } else {
    text.Format("%d*", size);
  }
  return text;
}

void SwFormatStaleTexts(const CSwRow& row, const SSwCellContext& ctx) {
  // Takes the marks and clears them in one step, before the record is checked. A value that
  // changes later must have its bit set again, or the old text stays. The row is const, yet its
  // texts and marks change here, because they only cache what the record holds.
  const std::uint32_t stale = std::exchange(row.staleTexts, 0);
  if (stale == 0 || !row.quoteInfo) return;
  const CQuoteInfo& record = *row.quoteInfo;
  auto& texts = row.texts;
  const auto isStale = [stale](CSwRow::Text text) { return (stale & CSwRow::TextBit(text)) != 0; };
  // This helper and the next skip a text whose bit is not set, so the one list of calls below
  // serves whatever mix of values has changed.
  const auto price = [&](CSwRow::Text text, double value) {
    if (isStale(text)) texts[text] = SwPrice(ctx, value);
  };
  const auto percent = [&](CSwRow::Text text, double value) {
    if (isStale(text)) texts[text] = FormatFixed(value, 2);
  };
  // Both texts contain the last price, so a mark on either one rebuilds the two together.
  if (isStale(CSwRow::kTxtLast) || isStale(CSwRow::kTxtLastSale)) {
    const CString lastPrice = SwPrice(ctx, record.LastPrice);
    CString& last = texts[CSwRow::kTxtLast];
    last = lastPrice;
    if (ctx.appSettings && ctx.appSettings->General.ShowLastTick) {
      // The signs go onto the column's text only; lastPrice stays bare for the sale text. At
      // 12.50, an uptick in a halted symbol with a size of 300 gives "+ 12.50*" in the column and
      // "3s  12.50" as the sale text.
      if (record.LastTick == 'D') last = "- " + last;
      if (record.LastTick == 'U') last = "+ " + last;
    }
    // A halted symbol.
    if (record.StatusCounter() > 0) last += '*';
    const int size = std::max(0, record.LastSize);
    // The sale text shortens whole hundreds whatever SizeHundreds says: 300 becomes "3s" and 250
    // stays "250". The test for a positive size keeps zero as "0" and not "0s".
    const bool hundreds = size > 0 && size % 100 == 0;
    std::string& sale = texts[CSwRow::kTxtLastSale].Str();
    sale = std::to_string(hundreds ? size / 100 : size);
    if (hundreds) sale += 's';
    sale += "  ";
    sale += lastPrice.Str();
  }
  price(CSwRow::kTxtHigh, record.HighPrice);
  price(CSwRow::kTxtLow, record.LowPrice);
  price(CSwRow::kTxtOpen, record.OpenPrice);
  price(CSwRow::kTxtClose, record.ClosePrice);
  // The size here is the row's own sizeValue, not the record's LastSize that the sale text uses.
  if (isStale(CSwRow::kTxtLastSize)) texts[CSwRow::kTxtLastSize] = SwSize(ctx, row.sizeValue);
  price(CSwRow::kTxtNetChange, record.NetChange);
  percent(CSwRow::kTxtNetChangePct, record.NetChangePct);
  if (isStale(CSwRow::kTxtVolume)) {
    // A negative volume is formatted as 0; without a formatter the text becomes empty.
    texts[CSwRow::kTxtVolume] =
        ctx.formatting ? ctx.formatting->FormatQuantity(std::max(0, record.Volume)) : CString();
  }
  // Change texts 1 to 4 take OpenChange, HighChange, LowChange and OpenGap in this order. The
  // column table picks them by these numbers, so a swap on one side only would put a figure under
  // the wrong heading.
  price(CSwRow::kTxtChange1, record.OpenChange);
  percent(CSwRow::kTxtChangePct1, record.OpenChangePct);
  price(CSwRow::kTxtChange2, record.HighChange);
  percent(CSwRow::kTxtChangePct2, record.HighChangePct);
  price(CSwRow::kTxtChange3, record.LowChange);
  percent(CSwRow::kTxtChangePct3, record.LowChangePct);
  price(CSwRow::kTxtChange4, record.OpenGap);
  percent(CSwRow::kTxtChangePct4, record.OpenGapPct);
  if (ctx.formatting) {
    const double statistics[] = {record.ValueD2(), record.ValueD3(), record.ValueD4()};
    for (int i = 0; i < 3; ++i) {
      // Adding i relies on kTxtAmount1 to kTxtAmount3 being consecutive in the enum and in the
      // order of the array: i = 2 puts ValueD4 into kTxtAmount3, as the table's kStat3 column
      // expects.
      const auto text = static_cast<CSwRow::Text>(CSwRow::kTxtAmount1 + i);
      if (isStale(text))
        texts[text] = ctx.formatting->FormatNumberGrouped(statistics[i], 2, 2, true);
    }
  }
  if (isStale(CSwRow::kTxtAvgVolume)) {
    CString& avgVolume = texts[CSwRow::kTxtAvgVolume];
    // Emptied first, so an average that has dropped to 0 leaves no old text behind.
    avgVolume.Empty();
    if (ctx.formatting && record.AvgVolume() > 0) {
      avgVolume =
          ctx.formatting->FormatNumber(record.AvgVolume(), 0) + LoadResText(kThousandsSuffixText);
    }
  }
}

CString SwTwoDecimals(const SSwCellContext& ctx, double value) {
  // Without a formatter the thousands separators are missing: 1234.5 gives "1234.50".
  if (ctx.formatting) return ctx.formatting->FormatNumberGrouped(value, 2, 2, true);
  CString text;
  text.Format("%.2f", value);
  return text;
}

// The opening price is the sign of an opened quote: a record whose OpenPrice is still 0 counts as
// not opened, and so does a null record. BidAskText and TickColour share this test, so the limits
// and their colour change over together.
bool SwQuoteOpened(const CQuoteInfo* record) { return record && record->OpenPrice > 0; }

const CExchAlertInfo* SwFindExchAlert(const CBaseCache* cache, const CQuoteInfo& quote) {
  if (!cache) return nullptr;
  // The lookup needs the symbol and the market text together. Callers must expect null, as
  // AlertQtyText does.
  return cache->FindExchAlert(quote.Sym, CCodeTexts::GetMarketText(&quote, false));
}

void SwTickColors(const SSwSettings& settings, char tick, COLORREF* text, COLORREF* background) {
  // Any other tick leaves both colours as the caller set them.
  if (tick != 'U' && tick != 'D') return;
  const bool up = tick == 'U';
  // The default branch sets only the text colour and leaves *background alone. In HighLowColour
  // the last branch is the bright pair instead, so a new scheme needs its own case in both
  // functions.
  switch (settings.hiliteScheme) {
    case SSwSettings::kSchemeDark:
      *text = RGB(255, 255, 255);
      *background = up ? RGB(0, 64, 0) : RGB(64, 0, 0);
      break;
    case SSwSettings::kSchemeBright:
      *text = up ? RGB(0, 0, 0) : RGB(255, 255, 255);
      *background = up ? RGB(0, 255, 0) : RGB(255, 0, 0);
      break;
    default:
      *text = up ? settings.posColor : settings.negColor;
      break;
  }
}
