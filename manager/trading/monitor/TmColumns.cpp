/*
 * Defines how the order and trade lists show, sort, filter and colour their columns. Templates
 * turn a pointer to a record member into a small set of functions, and a table row joins such a
 * set to a column id, title and width. Orders() and Trades() wrap the two tables on first use, and
 * the public functions pass a column id on to the right table, asking the order table first where
 * the caller does not name a list. Two further lists pair order and trade columns, one for saved
 * sort codes and one for filter conditions.
 */
#include "manager/trading/monitor/TmColumns.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <type_traits>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/filter/FilterItem.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace TmColumns {
namespace {

constexpr UINT kTextAllOrNone = 3806;
// This bit is looked for in features, while the two ECN bits below are looked for in features4.
// The gates must keep reading the matching word.
constexpr std::uint32_t kBrokerColumns = 0x01000000;
constexpr std::uint32_t kEcnFlagColumn = 0x10000;
constexpr std::uint32_t kEcnFeeColumn = 0x20000;
// Orders and trades keep this mark in different words and under different bits: OrderFlags2 for an
// order, TradeFlags for a trade.
constexpr int kLocateExemptOrder = 0x04;
constexpr int kLocateExemptTrade = 0x20000;

using OrderCells = SColumnCells<CTmOrderRow, STmTextContext>;
using TradeCells = SColumnCells<CTmTradeRow, STmTextContext>;

// --- What the cells are made of ---------------------------------------------------------------

const COrderUpdateItem& RecordOf(const CTmOrderRow& row) { return *row.order; }
// The two overloads let one template serve both kinds of row. They dereference the record pointer,
// so a row without a record must be sorted out before its cells are asked for.
const CTradeUpdateItem& RecordOf(const CTmTradeRow& row) { return *row.trade; }

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// A zero code gives an empty text, so an unset letter shows a blank cell instead of a zero
// character.
CString CharText(char c) {
  CString text;
  if (c) text += c;
  return text;
}

// Mark and YesText share one signature so that either can be handed to Flag as its way of showing
// yes. Mark loads its text from the resources, YesText is a fixed letter.
CString Mark(bool on) { return on ? LoadResText(kTextYesMark) : CString(); }

CString YesText(bool on) { return on ? CString("Y") : CString(); }

// The instructions are letters strung together in one text, so a letter counts wherever it stands.
bool HasInst(const CString& execInst, char letter) { return execInst.Find(letter) >= 0; }

// "Mar 15, 26" of "20260315"; empty when the text holds no date.
CString MaturityText(const CString& text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Eight characters are enough and anything after them is ignored, so a full date and time stamp
  // works as well as a plain date.
  if (text.GetLength() < 8) return {};
  const int year = std::atoi(text.Left(4).GetString());
  const int month = std::atoi(text.Mid(4, 2).GetString());
  const int day = std::atoi(text.Mid(6, 2).GetString());
  // Letters in place of digits read as 0 and are turned away here, as is a month of 13. The day is
  // tested against 31 for any month, so "20260231" still gives "Feb 31, 26".
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  CString out;
  out.Format("%s %02d, %02d", kMonths[month - 1], day, year % 100);
  return out;
}

// The order's own price: limit, else stop, else 0.
double PriceOf(double lmt, double stp) { return lmt > 0 ? lmt : (stp > 0 ? stp : 0); }

// Turns the stored figure into money of the context's target rate. A Real of 2 with a multiplier
// of 100 and a rate of 1.5 gives 300. Without the symbol or destination service the stored figure
// is used as it is.
double RealValue(const COrderUpdateItem& o, const STmTextContext& ctx) {
  if (!ctx.symbols || !ctx.dests) return o.Real;
  const double multiplier = ctx.symbols->GetContractMultiplier(o.Sym, o.Instrument);
  const double rate =
      ctx.dests->GetCurrencyRate(o.Sym, o.Instrument, o.Acct, nullptr, nullptr, o.Currency);
  return o.Real * multiplier * rate;
}

template <class T>
int Sign(T a, T b) {
  // Gives 0 when neither value is greater, which includes a comparison with NaN. FieldKey refuses
  // NaN for that reason of order: it equals nothing, yet would compare as equal to everything.
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Brings the result of Compare down to -1, 0 or 1, the same scale as Sign.
int CompareText(const CString& a, const CString& b) {
  const int r = a.Compare(b);
  return r > 0 ? 1 : (r < 0 ? -1 : 0);
}

// A time key with the record-id tie-break; equal ids compare equal, so the order stays a
// strict weak order.
template <class Row>
int CompareTime(const CString& a, const CString& b, const Row& ra, const Row& rb) {
  const int r = CompareText(a, b);
  return r != 0 ? r : Sign(RecordOf(ra).RecordId, RecordOf(rb).RecordId);
}

// A full date and time text of 14 digits as the number it spells.
bool TimeNumber(const CString& text, double& key) {
  // On failure key is left untouched, so a caller must look at the result before using it.
  if (text.GetLength() != 14) return false;
  double value = 0;
  for (int i = 0; i < 14; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    // Builds the number digit by digit: "20260315093000" becomes 20260315093000. That is far below
    // 2 to the power 53, so a double holds it exactly, and later stamps give larger keys.
    value = value * 10 + (c - '0');
  }
  key = value;
  return true;
}

// Compares just the date part, so the hour plays no role. An empty stamp differs from today's date
// too and counts as another day.
bool IsOtherDay(const CString& time) { return time.Left(8) != GetCurrentDateText(); }

// Themes 7 and 11 take darker shades here, in OrderStatusColour and in UnnumberedColour. Another
// theme of that kind has to be added in all three functions.
COLORREF OtherDayColour(int theme) {
  if (theme == 100) return RGB(64, 255, 64);
  return theme == 7 || theme == 11 ? RGB(0, 128, 0) : RGB(0, 255, 0);
}

// The decay strips const and the reference. Callers pass the type of a const reference, which
// would not match CString otherwise.
template <class T>
constexpr bool kIsText = std::is_same_v<std::decay_t<T>, CString>;

// --- Cells of a record field ------------------------------------------------------------------
// Texts show unchanged and sort as texts; numbers show as written, sort as numbers (the sort may
// read them as keys) and are tested as numbers.

template <class Row, auto F>
CString FieldText(const Row& row, const STmTextContext&) {
  // F is a pointer to a member fixed at compile time, so each instance is a plain function that
  // can stand in a constant table. The branches below are chosen at compile time from the member's
  // type.
  const auto& value = RecordOf(row).*F;
  if constexpr (kIsText<decltype(value)>) {
    return value;
  } else if constexpr (std::is_integral_v<std::decay_t<decltype(value)>>) {
    // A char or bool member would also land here and show as a number, so letters belong in Code
    // and yes-or-no members in Flag.
    return IntText(value);
  } else {
    return DoubleToString(value, false);
  }
}

// Compares the stored values and not the shown texts, so 9 comes before 10 in a number column.
template <class Row, auto F>
int FieldCompare(const Row& a, const Row& b, const STmTextContext&) {
  const auto& x = RecordOf(a).*F;
  const auto& y = RecordOf(b).*F;
  if constexpr (kIsText<decltype(x)>) {
    return CompareText(x, y);
  } else {
    return Sign(x, y);
  }
}

template <class Row, auto F>
bool FieldKey(const Row& row, double& key) {
  key = RecordOf(row).*F;
  // False for NaN alone, the one value not equal to itself. Such a row has no usable key.
  return key == key;
}

// The case choice matters for text members; a number goes into the cell as a number and ignores
// it.
template <class Row, auto F, bool kCaseSensitive>
bool FieldFilter(const Row& row, const STmTextContext&, SColumnFilterCell& cell) {
  const auto& value = RecordOf(row).*F;
  if constexpr (kIsText<decltype(value)>) {
    cell.SetField(value, kCaseSensitive);
  } else {
    cell.SetNumber(value);
  }
  return true;
}

template <class Row, auto F, bool kCaseSensitive = false>
constexpr SColumnCells<Row, STmTextContext> Field() {
  // No sort key is set here. Text columns have no number to offer, and a numeric column gets its
  // key through Number.
  SColumnCells<Row, STmTextContext> cells;
  cells.text = &FieldText<Row, F>;
  cells.compare = &FieldCompare<Row, F>;
  cells.filter = &FieldFilter<Row, F, kCaseSensitive>;
  return cells;
}

// The same cells as Field plus a numeric key. It has to agree with FieldCompare, and does, as both
// read the same member.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> Number() {
  SColumnCells<Row, STmTextContext> cells = Field<Row, F>();
  cells.sortKey = &FieldKey<Row, F>;
  return cells;
}

// A symbol's condition tells capitals from small letters.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> Symbol() {
  return Field<Row, F, true>();
}

// The same cells with a text of their own.
template <class Row>
constexpr SColumnCells<Row, STmTextContext> Shown(SColumnCells<Row, STmTextContext> cells,
                                                  CString (*text)(const Row&,
                                                                  const STmTextContext&)) {
  // Only the shown text is replaced. Comparison, sort key and filter value stay those of the
  // original cells, so a column may show a blank or a word while it still sorts and filters by the
  // value beneath.
  cells.text = text;
  return cells;
}

// --- Cells of a text made of the record --------------------------------------------------------

template <class Row, CString (*Make)(const Row&, const STmTextContext&)>
int MadeCompare(const Row& a, const Row& b, const STmTextContext& ctx) {
  // Both texts are made afresh for each comparison, so Make should be cheap and should give the
  // same result for the same row and context throughout a sort.
  return CompareText(Make(a, ctx), Make(b, ctx));
}

// With Made, the filter tests the very text that the cell shows. Other builders pass a different
// Make here when the condition has to look at something else.
template <class Row, CString (*Make)(const Row&, const STmTextContext&)>
bool MadeFilter(const Row& row, const STmTextContext& ctx, SColumnFilterCell& cell) {
  cell.SetText(Make(row, ctx));
  return true;
}

// Shows, sorts and is tested by one text made of the record.
template <class Row, CString (*Make)(const Row&, const STmTextContext&)>
constexpr SColumnCells<Row, STmTextContext> Made() {
  SColumnCells<Row, STmTextContext> cells;
  cells.text = Make;
  cells.compare = &MadeCompare<Row, Make>;
  cells.filter = &MadeFilter<Row, Make>;
  return cells;
}

// --- Cells of a text the row keeps (the account's texts) --------------------------------------

template <class Row, CString Row::*F>
CString RowText(const Row& row, const STmTextContext&) {
  // F points into the row itself, not into its record, so these functions do not go through
  // RecordOf.
  return row.*F;
}

template <class Row, CString Row::*F>
int RowCompare(const Row& a, const Row& b, const STmTextContext&) {
  return CompareText(a.*F, b.*F);
}

template <class Row, CString Row::*F>
bool RowFilter(const Row& row, const STmTextContext&, SColumnFilterCell& cell) {
  cell.SetField(row.*F);
  return true;
}

// For texts held by the row, such as the group. They show unchanged, compare as texts, and have
// neither a sort key nor a colour.
template <class Row, CString Row::*F>
constexpr SColumnCells<Row, STmTextContext> Kept() {
  return {.text = &RowText<Row, F>, .compare = &RowCompare<Row, F>, .filter = &RowFilter<Row, F>};
}

// --- Cells of a one-letter code, shown as the letter ------------------------------------------

template <class Row, auto F>
CString CodeText(const Row& row, const STmTextContext&) {
  return CharText(RecordOf(row).*F);
}

template <class Row, auto F>
int CodeCompare(const Row& a, const Row& b, const STmTextContext&) {
  // The casts make codes above 127 sort after the ASCII letters even where char is signed: 0xE9
  // counts as 233, not as -23. An unset code is 0 and compares lowest.
  return Sign<unsigned>(static_cast<unsigned char>(RecordOf(a).*F),
                        static_cast<unsigned char>(RecordOf(b).*F));
}

// The filter tests the letter as a text, the same one the cell shows, while the comparison works
// on the code itself.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> Code() {
  return {.text = &CodeText<Row, F>,
          .compare = &CodeCompare<Row, F>,
          .filter = &MadeFilter<Row, &CodeText<Row, F>>};
}

// --- Cells of a yes-or-no ----------------------------------------------------------------------

template <class Row, bool (*Test)(const Row&), CString (*Show)(bool)>
CString FlagText(const Row& row, const STmTextContext&) {
  return Show(Test(row));
}

template <class Row, bool (*Test)(const Row&)>
int FlagCompare(const Row& a, const Row& b, const STmTextContext&) {
  // The bools are widened to int, so no is 0 and yes is 1, and two rows that agree compare as
  // equal.
  return Sign<int>(Test(a), Test(b));
}

// The cell receives a number and not the shown mark, so a yes-or-no condition does not depend on
// the language or on whether the column shows "Y".
template <class Row, bool (*Test)(const Row&)>
bool FlagFilter(const Row& row, const STmTextContext&, SColumnFilterCell& cell) {
  cell.SetNumber(Test(row) ? 1 : 0);
  return true;
}

// Shown as the mark (or "Y"), sorted no before yes, tested as 0 or 1.
template <class Row, bool (*Test)(const Row&), CString (*Show)(bool) = &Mark>
constexpr SColumnCells<Row, STmTextContext> Flag() {
  return {.text = &FlagText<Row, Test, Show>,
          .compare = &FlagCompare<Row, Test>,
          .filter = &FlagFilter<Row, Test>};
}

// The letter is a template argument, so that a test for one instruction fits the parameterless
// form which Flag expects.
template <class Row, char kLetter>
bool HasInstruction(const Row& row) {
  return HasInst(RecordOf(row).ExecInst, kLetter);
}

// For a member that is itself the answer; a value other than zero counts as yes.
template <class Row, auto F>
bool IsSet(const Row& row) {
  return RecordOf(row).*F;
}

// --- Cells of a date and time -----------------------------------------------------------------

template <class Row, auto F>
CString TimeOfDay(const Row& row, const STmTextContext&) {
  return ToTimeDisplayGui(RecordOf(row).*F);
}

template <class Row, auto F>
CString DayOf(const Row& row, const STmTextContext&) {
  return ToDateDisplayGui(RecordOf(row).*F);
}

// Rows with the same second still get a fixed order through their record ids, which keeps a busy
// list from shuffling.
template <class Row, auto F>
int StampCompare(const Row& a, const Row& b, const STmTextContext&) {
  return CompareTime(RecordOf(a).*F, RecordOf(b).*F, a, b);
}

template <class Row, auto F>
bool StampKey(const Row& row, double& key) {
  // The key holds the stamp and not the record id. Two rows with equal keys can still differ in
  // StampCompare, which is why Stamp sets keyTies. A stamp that is not 14 digits has no key.
  return TimeNumber(RecordOf(row).*F, key);
}

template <class Row, auto F, bool kDate>
bool StampFilter(const Row& row, const STmTextContext&, SColumnFilterCell& cell) {
  const CString& stamp = RecordOf(row).*F;
  // A stamp of "20260315093000" is tested as "20260315" in a date column and as "093000" in a time
  // column.
  cell.SetText(kDate ? stamp.Left(8) : stamp.Mid(8));
  return true;
}

template <class Row, auto F>
bool OtherDay(const Row& row, const STmTextContext& ctx, COLORREF& colour) {
  // A false result leaves colour unset and the cell keeps its usual colour. That happens for
  // today's stamps and when the context carries no colours.
  if (!ctx.colours || !IsOtherDay(RecordOf(row).*F)) return false;
  colour = OtherDayColour(ctx.colours->theme);
  return true;
}

// The moment an order was made or a trade done: shown as its time of day (or its date), sorted
// by the full stamp with ties by record id, tested by the time (or the date) part, green when it
// is not today's.
template <class Row, auto F, bool kDate = false>
constexpr SColumnCells<Row, STmTextContext> Stamp() {
  // kDate changes the text and the filter part, nothing else. The date and the time column of one
  // member therefore sort alike, by the whole stamp: a trade at 09:30 today comes after one at
  // 15:00 yesterday even in the time column.
  return {.text = kDate ? &DayOf<Row, F> : &TimeOfDay<Row, F>,
          .compare = &StampCompare<Row, F>,
          .sortKey = &StampKey<Row, F>,
          .keyTies = true,
          .filter = &StampFilter<Row, F, kDate>,
          .colour = &OtherDay<Row, F>};
}

// The last update: shown as its time, sorted and tested by the full stamp, green on another day.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> Updated() {
  // Unlike Stamp, this keeps the filter of Field and so tests date and time together. It has no
  // numeric key, and equal stamps compare as equal without a look at the record id.
  SColumnCells<Row, STmTextContext> cells = Shown(Field<Row, F>(), &TimeOfDay<Row, F>);
  cells.colour = &OtherDay<Row, F>;
  return cells;
}

// A time the order works from or to: shown as its time, sorted by the stamp, tested by the time.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> WorkTime() {
  // Reuses the time half of StampFilter but compares with FieldCompare, so the date still counts
  // in the order though it is not shown. No colour is set for another day.
  return {.text = &TimeOfDay<Row, F>,
          .compare = &FieldCompare<Row, F>,
          .filter = &StampFilter<Row, F, false>};
}

template <class Row, auto F>
CString MaturityOf(const Row& row, const STmTextContext&) {
  return MaturityText(RecordOf(row).*F);
}

// Shown and tested as "Mar 15, 26", sorted by the stored date.
template <class Row, auto F>
constexpr SColumnCells<Row, STmTextContext> Maturity() {
  // Sorting by the shown text would put April before January, so the comparison goes to the stored
  // text, where year, month and day stand in order.
  return {.text = &MaturityOf<Row, F>,
          .compare = &FieldCompare<Row, F>,
          .filter = &MadeFilter<Row, &MaturityOf<Row, F>>};
}

// --- Cells of the price and the side ----------------------------------------------------------

template <class Row>
int PriceCompare(const Row& a, const Row& b, const STmTextContext&) {
  // Limit and stop prices are sorted together on one scale. An order with neither has the value 0
  // and compares below the priced ones.
  return Sign(PriceOf(RecordOf(a).LmtPrice, RecordOf(a).StpPrice),
              PriceOf(RecordOf(b).LmtPrice, RecordOf(b).StpPrice));
}

// Uses the same PriceOf as PriceCompare, so sorting by key and sorting by comparison give the same
// order.
template <class Row>
bool PriceKey(const Row& row, double& key) {
  key = PriceOf(RecordOf(row).LmtPrice, RecordOf(row).StpPrice);
  return true;
}

// The wrapper gives the record's price function the signature of a cell. PriceCells also filters
// by this text, so a condition matches what the user sees and not the bare number.
template <class Row, auto PriceText>
CString PriceCellText(const Row& row, const STmTextContext&) {
  return PriceText(RecordOf(row), true);
}

// The limit (else the stop) price, shown as the record's price text, sorted by its number.
template <class Row, auto PriceText>
constexpr SColumnCells<Row, STmTextContext> PriceCells() {
  return {.text = &PriceCellText<Row, PriceText>,
          .compare = &PriceCompare<Row>,
          .sortKey = &PriceKey<Row>,
          .filter = &MadeFilter<Row, &PriceCellText<Row, PriceText>>};
}

template <class Row, CString (*SideText)(char, bool)>
CString SideCellText(const Row& row, const STmTextContext& ctx) {
  // The context decides between short and long words. Since SideCells compares these texts, the
  // order of the sides can depend on that setting.
  return SideText(RecordOf(row).Side, ctx.abbrevSide);
}

template <class Row, CString (*SideText)(char, bool)>
bool SideFilter(const Row& row, const STmTextContext&, SColumnFilterCell& cell) {
  // Asks for the full word whatever the window shows, so a condition keeps matching when the
  // abbreviation is switched on or off.
  cell.SetText(SideText(RecordOf(row).Side, false));
  return true;
}

// Passes true so that sides E and T get the short-sell colour and do not merge with the other
// sells.
template <class Row>
bool SideCellColour(const Row& row, const STmTextContext& ctx, COLORREF& colour) {
  if (!ctx.colours) return false;
  colour = SideColour(RecordOf(row).Side, true, *ctx.colours);
  return true;
}

// Shown as the window abbreviates sides, tested by the full word, coloured by the side.
template <class Row, CString (*SideText)(char, bool)>
constexpr SColumnCells<Row, STmTextContext> SideCells() {
  return {.text = &SideCellText<Row, SideText>,
          .compare = &MadeCompare<Row, &SideCellText<Row, SideText>>,
          .filter = &SideFilter<Row, SideText>,
          .colour = &SideCellColour<Row>};
}

// --- The order columns' own cells -------------------------------------------------------------

using OI = COrderUpdateItem;
using OR = CTmOrderRow;

constexpr OrderCells kOrderPriceCells = PriceCells<OR, &CFormatting::OrderItemPriceText>();
constexpr OrderCells kOrderSideCells = SideCells<OR, &CCodeTexts::OrderSideDisplayText>();

// The order's flags go in as the second argument and the third stays 0; the trade version of the
// sort text fills the third instead.
CString OrderTifCode(const OR& row, const STmTextContext&) {
  return TifCodeToString(row.order->Tif, row.order->OrderFlags, 0);
}
// With Tif 'T' the cell shows the date up to which the order is good, and otherwise the code text.
CString OrderTifText(const OR& row, const STmTextContext& ctx) {
  return row.order->Tif == 'T' ? ToDateDisplayGui(row.order->GoodTilDate) : OrderTifCode(row, ctx);
}
// Sorting and filtering stay with the code text. Orders with Tif 'T' therefore group together and
// match one value in the filter list, even though each shows its own date.
constexpr OrderCells kOrderTifCells = Shown(Made<OR, &OrderTifCode>(), &OrderTifText);

CString OrderStatusText(const OR& row, const STmTextContext&) {
  return CCodeTexts::OrderStatusText(row.order.get());
}
// Orders the server has not numbered are orange; a statused order keeps magenta.
bool OrderStatusColour(const OR& row, const STmTextContext& ctx, COLORREF& colour) {
  if (!ctx.colours) return false;
  const int theme = ctx.colours->theme;
  const COrderUpdateItem* o = row.order.get();
  // The missing number is tested first, so an order that is both unnumbered and statused is shown
  // in orange. The magenta applies from the moment a number is there.
  if (o->RecordId <= 0) {
    colour = UnnumberedColour(theme);
  } else if (!row.statused) {
    colour = CSharedDrawing::GetOrderStatusColor(o, theme);
  } else if (theme == 100) {
    colour = RGB(255, 80, 255);
  } else {
    colour = theme == 7 || theme == 11 ? RGB(128, 0, 128) : RGB(255, 0, 255);
  }
  return true;
}
// The lambda runs at compile time and adds a colour to the cells from Made, which set none of
// their own.
constexpr OrderCells kOrderStatusCells = [] {
  OrderCells cells = Made<OR, &OrderStatusText>();
  cells.colour = &OrderStatusColour;
  return cells;
}();

// The value -1 is a marker and not a price, so it is shown as a word. Sorting and filtering still
// see -1, which puts these orders below an unstopped price of 0.
CString UnstoppedText(const OR& row, const STmTextContext&) {
  return row.order->UrStpdPrice == -1 ? CString("OPG")
                                      : DoubleToString(row.order->UrStpdPrice, false);
}

CString AvgPriceText(const OR& row, const STmTextContext& ctx) {
  CString text;
  // The precision comes from the context and affects the display alone. With a precision of 2,
  // 10.126 shows as "10.13" while the column sorts and filters by 10.126.
  text.Format("%.*f", ctx.avgPricePrec, row.order->AvgExecPrice);
  return text;
}

CString OrderSourceText(const OR& row, const STmTextContext&) {
  return CCodeTexts::OrderSourceText(row.order->Source);
}

// The sign of Display is dropped everywhere in this column: -500 is shown, sorted and tested as
// 500. The four functions below must go on treating it alike.
CString DisplayText(const OR& row, const STmTextContext&) {
  return IntText(std::abs(row.order->Display));
}
int DisplayCompare(const OR& a, const OR& b, const STmTextContext&) {
  return Sign(std::abs(a.order->Display), std::abs(b.order->Display));
}
bool DisplayKey(const OR& row, double& key) {
  key = std::abs(row.order->Display);
  return true;
}
bool DisplayFilter(const OR& row, const STmTextContext&, SColumnFilterCell& cell) {
  cell.SetNumber(std::abs(row.order->Display));
  return true;
}
constexpr OrderCells kOrderDisplayCells{.text = &DisplayText,
                                        .compare = &DisplayCompare,
                                        .sortKey = &DisplayKey,
                                        .filter = &DisplayFilter};

// These two texts come from the row's own methods. Their table entries give no comparison and no
// filter, and the columns are missing from kSortable.
CString OrderAttributes(const OR& row, const STmTextContext&) { return row.GetAttributeText(); }
CString TrailText(const OR& row, const STmTextContext&) { return row.GetTrailText(); }

// The risk factor alone is not enough to choose the words, so the strategy is passed along with
// it.
CString UrgencyText(const OR& row, const STmTextContext&) {
  return CCodeTexts::AlgoUrgencyText(row.order->RiskFactor, row.order->Strategy);
}

CString RealizedText(const OR& row, const STmTextContext& ctx) {
  return FormatCurrency(RealValue(*row.order, ctx), false, true);
}
// Compares the converted amounts, so orders in different currencies are set against each other in
// one measure. There is no sort key, because a key function gets no context and could not convert.
int RealizedCompare(const OR& a, const OR& b, const STmTextContext& ctx) {
  return Sign(RealValue(*a.order, ctx), RealValue(*b.order, ctx));
}
bool RealizedFilter(const OR& row, const STmTextContext& ctx, SColumnFilterCell& cell) {
  cell.SetNumber(RealValue(*row.order, ctx));
  return true;
}
constexpr OrderCells kOrderRealizedCells{
    .text = &RealizedText, .compare = &RealizedCompare, .filter = &RealizedFilter};

// An id of 0 or less shows as a blank, while sorting and filtering still use the stored number.
CString OcoIdText(const OR& row, const STmTextContext&) {
  return row.order->OcoId > 0 ? IntText(row.order->OcoId) : CString();
}

// Instruction 'G' replaces the quantity with the all-or-none text. The column still sorts and
// filters by MinQty beneath it.
CString MinQtyText(const OR& row, const STmTextContext&) {
  return HasInst(row.order->ExecInst, 'G') ? LoadResText(kTextAllOrNone)
                                           : IntText(row.order->MinQty);
}

// Here 0 is a real quantity and is shown; just a negative value leaves the cell empty. That
// differs from the OCO id, where 0 is blank too.
CString MinCrossQtyText(const OR& row, const STmTextContext&) {
  return row.order->MinCrossQty >= 0 ? IntText(row.order->MinCrossQty) : CString();
}

// An algorithm's figure, empty while the order has none (negative).
template <auto F>
CString AlgoFigure(const OR& row, const STmTextContext&) {
  // The plain pointer is needed because a smart pointer has no operator for a pointer to member.
  const double value = row.order.get()->*F;
  return value >= 0 ? DoubleToString(value, false) : CString();
}
// An order without the figure keeps its negative number in the sort and the filter, so it compares
// below an order whose figure is 0.
template <auto F>
constexpr OrderCells kAlgoFigure = Shown(Number<OR, F>(), &AlgoFigure<F>);

// The masked bit turns into a bool on return, so a set bit gives true whatever its place in the
// word.
bool IsLocateExemptOrder(const OR& row) { return (row.order->OrderFlags2 & kLocateExemptOrder); }
CString LocateExemptOrderText(const OR& row, const STmTextContext&) {
  return YesText(IsLocateExemptOrder(row));
}
// Compared as no before yes, but filtered by the text "Y" or an empty one, in line with the text
// filter that the table gives this column.
constexpr OrderCells kOrderLocateExemptCells{.text = &LocateExemptOrderText,
                                             .compare = &FlagCompare<OR, &IsLocateExemptOrder>,
                                             .filter = &MadeFilter<OR, &LocateExemptOrderText>};

CString OrderInstrumentText(const OR& row, const STmTextContext&) {
  return CCodeTexts::InstrumentCodeToString(row.order->Instrument);
}
CString SettlementText(const OR& row, const STmTextContext&) {
  return CCodeTexts::GetSettlementText(row.order.get());
}
CString ModeText(const OR& row, const STmTextContext&) {
  return CCodeTexts::AlgoStyleText(row.order->Mode);
}
CString ScalingText(const OR& row, const STmTextContext&) {
  return CCodeTexts::AlgoStrategyText(row.order->Scaling);
}
CString CrossLimitText(const OR& row, const STmTextContext&) {
  return CCodeTexts::RefPriceCodeToText(row.order->CrossLmtPrice);
}

// --- The trade columns' own cells -------------------------------------------------------------

using TI = CTradeUpdateItem;
using TR = CTmTradeRow;

// The trade cells use the same templates as the order cells. Just the function that writes the
// price or the side differs, as the record types do.
constexpr TradeCells kTradePriceCells = PriceCells<TR, &CFormatting::TradeItemPriceText>();
constexpr TradeCells kTradeSideCells = SideCells<TR, &CCodeTexts::TradeSideDisplayText>();

// The trade's time in force is shown and tested with its flags as order flags, and sorted with
// them as trade flags.
CString TradeTifCode(const TR& row, const STmTextContext&) {
  return TifCodeToString(row.trade->Tif, row.trade->TradeFlags, 0);
}
// Shows the date for Tif 'T' as the order column does, while the filter tests the code text from
// TradeTifCode.
CString TradeTifText(const TR& row, const STmTextContext& ctx) {
  return row.trade->Tif == 'T' ? ToDateDisplayGui(row.trade->GoodTilDate) : TradeTifCode(row, ctx);
}
CString TradeTifSortText(const TR& row, const STmTextContext&) {
  return TifCodeToString(row.trade->Tif, 0, row.trade->TradeFlags);
}
constexpr TradeCells kTradeTifCells{.text = &TradeTifText,
                                    .compare = &MadeCompare<TR, &TradeTifSortText>,
                                    .filter = &MadeFilter<TR, &TradeTifCode>};

// Trades share the order's source codes, so the same function puts them into words.
CString TradeSourceText(const TR& row, const STmTextContext&) {
  return CCodeTexts::OrderSourceText(row.trade->Source);
}

CString TradeAttributes(const TR& row, const STmTextContext&) { return row.GetAttributeText(); }

// Zero shows as a blank cell but stays 0 for sorting and filtering.
CString CoverQtyText(const TR& row, const STmTextContext&) {
  return row.trade->CoverQty > 0 ? IntText(row.trade->CoverQty) : CString();
}

// The cache writes the commission as a text; without a cache the bare name from the record has to
// do. The column is built with Made, so sorting and filtering use whichever text results.
CString CommissionText(const TR& row, const STmTextContext& ctx) {
  if (!ctx.cache) return row.trade->CommName;
  return ctx.cache->FormatTradeCommission(row.trade);
}

// The native text wins when there is one, and the single letter fills in otherwise. Filter and
// sort follow the same rule, so one column can mix both forms.
CString LiquidityText(const TR& row, const STmTextContext&) {
  return row.trade->NativeLiq.IsEmpty() ? CharText(row.trade->Liquidity) : row.trade->NativeLiq;
}

CString ValueText(const TR& row, const STmTextContext&) {
  return FormatCurrency(row.tradeValue, false, true);
}
// The value is already on the row, so it is compared without a context. That also allows a sort
// key here, which the realized column of the orders cannot have.
int ValueCompare(const TR& a, const TR& b, const STmTextContext&) {
  return Sign(a.tradeValue, b.tradeValue);
}
bool ValueKey(const TR& row, double& key) {
  key = row.tradeValue;
  return true;
}
bool ValueFilter(const TR& row, const STmTextContext&, SColumnFilterCell& cell) {
  cell.SetNumber(row.tradeValue);
  return true;
}
constexpr TradeCells kTradeValueCells{
    .text = &ValueText, .compare = &ValueCompare, .sortKey = &ValueKey, .filter = &ValueFilter};

// This bit is read from TradeFlags and must not be mixed up with the order's bit, which has
// another value and stands in another word.
bool IsLocateExemptTrade(const TR& row) { return (row.trade->TradeFlags & kLocateExemptTrade); }
CString LocateExemptTradeText(const TR& row, const STmTextContext&) {
  return YesText(IsLocateExemptTrade(row));
}

CString TradeInstrumentText(const TR& row, const STmTextContext&) {
  return CCodeTexts::InstrumentCodeToString(row.trade->Instrument);
}

// --- Gates -------------------------------------------------------------------------------------

bool BrokerGate(const STmTextContext& ctx) { return (ctx.features & kBrokerColumns) != 0; }
// A gate sees nothing but the context, so a column is open or closed for the whole list and not
// row by row. A result of true means the column may be shown.
bool EcnFlagGate(const STmTextContext& ctx) { return (ctx.features4 & kEcnFlagColumn) != 0; }
bool EcnFeeGate(const STmTextContext& ctx) { return (ctx.features4 & kEcnFeeColumn) != 0; }

// --- The tables --------------------------------------------------------------------------------

constexpr ColumnAlign L = ColumnAlign::kLeft;
constexpr ColumnAlign R = ColumnAlign::kRight;
constexpr ColumnAlign C = ColumnAlign::kCenter;

// The kind in a table row must suit what the cells put into the filter. kNumber and kYesNo go with
// cells that call SetNumber; the other kinds go with cells that give a text. A mismatch compiles
// without complaint, so look at the builder before changing a kind.
constexpr int kNumber = CFilterItem::kNumber;
constexpr int kText = CFilterItem::kText;
constexpr int kValues = CFilterItem::kValueSet;
constexpr int kDate = CFilterItem::kDate;
constexpr int kTime = CFilterItem::kTime;
constexpr int kYesNo = CFilterItem::kYesNo;
constexpr int kDateTime = CFilterItem::kDateTime;
constexpr int kContains = CFilterItem::kContains;

using OrderColumnRow = SColumn<OR, STmTextContext>;
using TradeColumnRow = SColumn<TR, STmTextContext>;

// clang-format off
constexpr OrderColumnRow kOrderColumns[] = {
    {kOrderTime, 2679, L, 70, Stamp<OR, &OI::OrderTime>(), kTime},
    {kOrderTrader, 2730, L, 70, Field<OR, &OI::Station>(), kText},
    {kOrderSeqNo, 2734, R, 70, Number<OR, &OI::SeqNo>(), kNumber},
    {kOrderId, 2735, L, 70, Field<OR, &OI::ClOrdId>(), kText},
    {kOrderSide, 2723, L, 50, kOrderSideCells, kValues, kOrderSideValues},
    {kOrderQty, 2724, R, 60, Number<OR, &OI::Qty>(), kNumber},
    {kOrderLeaves, 2725, R, 60, Number<OR, &OI::LvsQty>(), kNumber},
    {kOrderSymbol, 2619, L, 70, Symbol<OR, &OI::Sym>(), kValues},
    {kOrderPrice, 2781, R, 90, kOrderPriceCells, kContains},
    {kOrderUnstopped, 3805, R, 70, Shown(Number<OR, &OI::UrStpdPrice>(), &UnstoppedText), kNumber},
    {kOrderTif, 2739, L, 70, kOrderTifCells, kValues, kTifValues},
    {kOrderAllOrNone, 3806, L, 70, Flag<OR, &HasInstruction<OR, 'G'>>(), kYesNo},
    {kOrderDoNotReduce, 3807, L, 70, Flag<OR, &HasInstruction<OR, 'F'>>(), kYesNo},
    {kOrderDoNotIncrease, 3808, L, 70, Flag<OR, &HasInstruction<OR, 'E'>>(), kYesNo},
    {kOrderAccount, 2729, L, 70, Field<OR, &OI::Acct>(), kValues, kAccountValues},
    {kOrderDest, 2728, L, 70, Field<OR, &OI::Dest>(), kValues, kDestValues},
    {kOrderStatus, 2722, L, 110, kOrderStatusCells, kValues, kStatusValues},
    {kOrderExecQty, 2727, R, 70, Number<OR, &OI::CumExecQty>(), kNumber},
    {kOrderAvgPrice, 2740, R, 70, Shown(Number<OR, &OI::AvgExecPrice>(), &AvgPriceText), kNumber},
    {kOrderUpdated, 2741, L, 70, Updated<OR, &OI::UpdateTime>(), kDateTime},
    {kOrderRecordId, 2742, R, 70, Number<OR, &OI::RecordId>(), kNumber},
    {kOrderExecBroker, 2733, L, 70, Field<OR, &OI::ExecBroker>(), kText, kNoValues, &BrokerGate},
    {kOrderSource, 2738, L, 70, Made<OR, &OrderSourceText>(), kText},
    {kOrderExchClientId, 2736, L, 70, Field<OR, &OI::ExchClOrdId>(), kText},
    {kOrderExchOrderId, 2737, L, 70, Field<OR, &OI::ExchOrderId>(), kText},
    {kOrderGroup, 2731, L, 70, Kept<OR, &OR::groupId>(), kValues, kGroupValues, &BrokerGate},
    {kOrderDate, 2732, L, 70, Stamp<OR, &OI::OrderTime, true>(), kDate},
    {kOrderCancel, 2721, C, 30, {}},
    {kOrderDisplay, 2743, R, 60, kOrderDisplayCells, kNumber},
    {kOrderRefreshQty, 3810, R, 70, Number<OR, &OI::RefreshQty>(), kNumber},
    {kOrderCommission, 6647, L, 70, Field<OR, &OI::CommName>(), kValues, kCommissionValues},
    {kOrderCreator, 2745, L, 70, Field<OR, &OI::OrderCreator>(), kText},
    {kOrderStrategy, 3811, L, 70, Field<OR, &OI::Strategy>(), kText},
    {kOrderStart, 3812, L, 70, WorkTime<OR, &OI::StartTime>(), kTime},
    {kOrderEnd, 3813, L, 70, WorkTime<OR, &OI::EndTime>(), kTime},
    {kOrderDuration, 3814, R, 70, Number<OR, &OI::Duration>(), kNumber},
    {kOrderMaxPctVolume, 3815, R, 70, Number<OR, &OI::MaxPctVolume>(), kNumber},
    {kOrderMinPctVolume, 3816, R, 70, Number<OR, &OI::MinPctVolume>(), kNumber},
    {kOrderAggression, 3817, R, 70, Number<OR, &OI::ExecAggression>(), kNumber},
    {kOrderPctPerSlice, 3818, R, 70, Number<OR, &OI::PctPerSlice>(), kNumber},
    {kOrderPingInterval, 3819, R, 70, Number<OR, &OI::PingInterval>(), kNumber},
    {kOrderBatchId, 2746, L, 70, Field<OR, &OI::BatchId>(), kText},
    {kOrderRefreshInterval, 3820, R, 70, Number<OR, &OI::RefreshInterval>(), kNumber},
    {kOrderPremium, 3821, R, 70, Number<OR, &OI::Premium>(), kNumber},
    {kOrderRatio, 3822, R, 70, Number<OR, &OI::Ratio>(), kNumber},
    {kOrderCashComponent, 3823, R, 70, Number<OR, &OI::CashComponent>(), kNumber},
    {kOrderPairId, 3824, L, 70, Field<OR, &OI::PairId>(), kText},
    {kOrderAllocId, 3825, R, 70, Number<OR, &OI::AllocId>(), kNumber},
    {kOrderPriceTolerance, 3826, R, 70, Number<OR, &OI::PriceTolerance>(), kNumber},
    {kOrderTrailId, 3827, R, 70, Number<OR, &OI::TrailId>(), kNumber},
    {kOrderAttributes, 3828, L, 90, {.text = &OrderAttributes}},
    {kOrderTrailingStop, 2714, L, 90, {.text = &TrailText}},
    {kOrderLocateBroker, 6098, L, 70, Field<OR, &OI::LocateBroker>(), kText, kNoValues, &BrokerGate},
    {kOrderMaturity, 3829, L, 70, Maturity<OR, &OI::Maturity>(), kText},
    {kOrderStrike, 3831, R, 70, Number<OR, &OI::StrikePrice>(), kNumber},
    {kOrderPutCall, 3832, C, 50, Code<OR, &OI::PutCall>(), kText},
    {kOrderUnderlying, 3830, L, 70, Symbol<OR, &OI::Underlying>(), kValues},
    {kOrderOpenClose, 3833, C, 50, Code<OR, &OI::OpenClose>(), kText},
    {kOrderCoverUncover, 3834, C, 50, Code<OR, &OI::CoverUncover>(), kText},
    {kOrderReceived, 2747, L, 70, WorkTime<OR, &OI::OrderRcvdTime>(), kTime},
    {kOrderCurrency, 3563, L, 70, Field<OR, &OI::Currency>(), kText},
    {kOrderSettleCurrency, 3835, L, 70, Field<OR, &OI::SettCurrency>(), kText},
    {kOrderFutSettleDate, 3836, L, 70, Shown(Field<OR, &OI::FutSettDate>(), &DayOf<OR, &OI::FutSettDate>), kText},
    {kOrderGiveUp, 3837, L, 70, Field<OR, &OI::Giveup>(), kText, kNoValues, &BrokerGate},
    {kOrderBasket, 3839, L, 70, Field<OR, &OI::BasketName>(), kText},
    {kOrderBasketRecord, 3840, R, 70, Number<OR, &OI::BasketRecordId>(), kNumber},
    {kOrderBoAccount, 3761, L, 70, Kept<OR, &OR::boAcct>(), kText, kNoValues, &BrokerGate},
    {kOrderUrgency, 3841, L, 70, Made<OR, &UrgencyText>(), kText},
    {kOrderRealized, 3842, R, 100, kOrderRealizedCells, kNumber},
    {kOrderOcoId, 3843, R, 70, Shown(Number<OR, &OI::OcoId>(), &OcoIdText), kNumber},
    {kOrderSender, 3838, L, 70, Field<OR, &OI::SenderPid>(), kText, kNoValues, &BrokerGate},
    {kOrderExchOrderId2, 3809, L, 70, Field<OR, &OI::ExchOrderId2>(), kText},
    {kOrderMinQty, 3844, R, 70, Shown(Number<OR, &OI::MinQty>(), &MinQtyText), kNumber},
    {kOrderUser, 4776, L, 70, Field<OR, &OI::User>(), kText},
    {kOrderBoGroup, 7080, L, 70, Kept<OR, &OR::boGroupId>(), kValues, kBoGroupValues, &BrokerGate},
    {kOrderLocateExempt, 7384, C, 70, kOrderLocateExemptCells, kText},
    {kOrderInstrument, 4593, L, 70, Made<OR, &OrderInstrumentText>(), kValues, kInstrumentValues},
    {kOrderSettleDate, "Settle Date", L, 70, Made<OR, &SettlementText>(), kDate},
    {kOrderOnClose, 4736, C, 70, Flag<OR, &IsSet<OR, &OI::Moc>, &YesText>(), kYesNo},
    {kOrderTargetPctVolume, 4785, R, 70, kAlgoFigure<&OI::TargetPctVolume>, kNumber},
    {kOrderMinCrossQty, "Min XQty", R, 70, Shown(Number<OR, &OI::MinCrossQty>(), &MinCrossQtyText), kNumber},
    {kOrderSpeedPrice, "Speed Price", R, 70, kAlgoFigure<&OI::SpeedPrice>, kNumber},
    {kOrderSpeedTarget, "Speed Target", R, 70, kAlgoFigure<&OI::SpeedTarget>, kNumber},
    {kOrderGetDonePrice, "GetDone Price", R, 70, kAlgoFigure<&OI::GetDonePrice>, kNumber},
    {kOrderMode, "Mode", L, 70, Made<OR, &ModeText>(), kText},
    {kOrderScaling, "Scaling", L, 70, Made<OR, &ScalingText>(), kText},
    {kOrderCrossLimitPrice, "XLmt Price", L, 70, Made<OR, &CrossLimitText>(), kText},
    {kOrderOnOpen, "MOO", C, 70, Flag<OR, &IsSet<OR, &OI::Moo>, &YesText>(), kYesNo},
};

// Reads like the order table: column id, title, alignment, width and cells, then the filter kind
// and, where needed, the value list and the gate. The title is a text id, though some order
// columns give a literal. kNoValues fills the value list when a gate follows. One member can serve
// several columns: the trade date and time both read TradeTime, and the order date and time shown
// here read the trade's OrderTime.
constexpr TradeColumnRow kTradeColumns[] = {
    {kTradeTime, 2679, L, 70, Stamp<TR, &TI::TradeTime>(), kTime},
    {kTradeSymbol, 2619, L, 70, Symbol<TR, &TI::Sym>(), kValues},
    {kTradeSide, 2723, L, 50, kTradeSideCells, kValues, kTradeSideValues},
    {kTradeQty, 2724, R, 60, Number<TR, &TI::Qty>(), kNumber},
    {kTradeExecPrice, 3845, R, 70, Number<TR, &TI::ExecPrice>(), kNumber},
    {kTradeAccount, 2729, L, 70, Field<TR, &TI::Acct>(), kValues, kAccountValues},
    {kTradeDest, 2728, L, 70, Field<TR, &TI::Dest>(), kValues, kDestValues},
    {kTradeTrader, 2730, L, 70, Field<TR, &TI::Station>(), kText},
    {kTradeSeqNo, 2734, R, 70, Number<TR, &TI::SeqNo>(), kNumber},
    {kTradeOrderId, 2735, L, 70, Field<TR, &TI::ClOrdId>(), kText},
    {kTradeLeaves, 2725, R, 60, Number<TR, &TI::LvsQty>(), kNumber},
    {kTradePrice, 2781, R, 90, kTradePriceCells, kContains},
    {kTradeTif, 2739, L, 70, kTradeTifCells, kValues, kTifValues},
    {kTradeAllOrNone, 3806, L, 70, Flag<TR, &HasInstruction<TR, 'G'>>(), kYesNo},
    {kTradeDoNotReduce, 3807, L, 70, Flag<TR, &HasInstruction<TR, 'F'>>(), kYesNo},
    {kTradeDoNotIncrease, 3808, L, 70, Flag<TR, &HasInstruction<TR, 'E'>>(), kYesNo},
    {kTradeAcctType, 3846, L, 70, Code<TR, &TI::AcctType>(), kText},
    {kTradeSpecialist, 3847, L, 70, Field<TR, &TI::Specialist>(), kText},
    {kTradeContra, 3848, L, 70, Field<TR, &TI::Contra>(), kText, kNoValues, &BrokerGate},
    {kTradeSource, 2738, L, 70, Made<TR, &TradeSourceText>(), kText},
    {kTradePossDup, 3849, L, 70, Flag<TR, &IsSet<TR, &TI::PossDupe>>(), kYesNo},
    {kTradeUpdated, 2741, L, 70, Updated<TR, &TI::UpdateTime>(), kDateTime},
    {kTradeOrderRecord, 3850, R, 70, Number<TR, &TI::OrderRecordId>(), kNumber},
    {kTradeRecordId, 2742, R, 70, Number<TR, &TI::RecordId>(), kNumber},
    {kTradeDate, 2732, L, 70, Stamp<TR, &TI::TradeTime, true>(), kDate},
    {kTradeExecBroker, 2733, L, 70, Field<TR, &TI::ExecBroker>(), kText, kNoValues, &BrokerGate},
    {kTradeExchClientId, 2736, L, 70, Field<TR, &TI::ExchClOrdId>(), kText},
    {kTradeExchOrderId, 2737, L, 70, Field<TR, &TI::ExchOrderId>(), kText},
    {kTradeCleared, 3553, L, 70, Flag<TR, &IsSet<TR, &TI::ClearFlag>>(), kYesNo},
    {kTradeGroup, 2731, L, 70, Kept<TR, &TR::groupId>(), kValues, kGroupValues, &BrokerGate},
    {kTradeExecId, 3851, L, 70, Field<TR, &TI::ExchExecId>(), kText},
    {kTradeOrderDate, 3852, L, 70, Stamp<TR, &TI::OrderTime, true>(), kDate},
    {kTradeOrderTime, 3853, L, 70, Stamp<TR, &TI::OrderTime>(), kTime},
    {kTradeEcnFee, 3854, L, 70, Flag<TR, &IsSet<TR, &TI::EcnFee>>(), kYesNo},
    {kTradeAttributes, 3828, L, 90, {.text = &TradeAttributes}},
    {kTradeCoverQty, 3855, R, 70, Shown(Number<TR, &TI::CoverQty>(), &CoverQtyText), kNumber},
    {kTradeCommission, 6647, L, 90, Made<TR, &CommissionText>(), kValues, kCommissionValues},
    {kTradeCreator, 2745, L, 70, Field<TR, &TI::OrderCreator>(), kText},
    {kTradeLiquidity, 3856, L, 70, Made<TR, &LiquidityText>(), kValues, kLiquidityValues, &BrokerGate},
    {kTradeBatchId, 2746, L, 70, Field<TR, &TI::BatchId>(), kText},
    {kTradeStrategy, 3811, L, 70, Field<TR, &TI::Strategy>(), kText},
    {kTradeAllocId, 3825, R, 70, Number<TR, &TI::AllocId>(), kNumber},
    {kTradeAcronym, 3857, L, 70, Field<TR, &TI::Acronym>(), kText},
    {kTradeLocateBroker, 6098, L, 70, Field<TR, &TI::LocateBroker>(), kText, kNoValues, &BrokerGate},
    {kTradeMaturity, 3829, L, 70, Maturity<TR, &TI::Maturity>(), kText},
    {kTradeStrike, 3831, R, 70, Number<TR, &TI::StrikePrice>(), kNumber},
    {kTradePutCall, 3832, C, 50, Code<TR, &TI::PutCall>(), kText},
    {kTradeUnderlying, 3830, L, 70, Symbol<TR, &TI::Underlying>(), kText},
    {kTradeOpenClose, 3833, C, 50, Code<TR, &TI::OpenClose>(), kText},
    {kTradeCoverUncover, 3834, C, 50, Code<TR, &TI::CoverUncover>(), kText},
    {kTradeCurrency, 3563, L, 70, Field<TR, &TI::Currency>(), kText},
    {kTradeSettleCurrency, 3835, L, 70, Field<TR, &TI::SettCurrency>(), kText},
    {kTradeFutSettleDate, 3836, L, 70, Shown(Field<TR, &TI::FutSettDate>(), &DayOf<TR, &TI::FutSettDate>), kText},
    {kTradeValue, 3858, R, 100, kTradeValueCells, kNumber},
    {kTradeGiveUp, 3837, L, 70, Field<TR, &TI::Giveup>(), kText, kNoValues, &BrokerGate},
    {kTradeBasket, 3839, L, 70, Field<TR, &TI::BasketName>(), kText},
    {kTradeBasketRecord, 3840, R, 70, Number<TR, &TI::BasketRecordId>(), kNumber},
    {kTradeExchOrderId2, 3809, L, 70, Field<TR, &TI::ExchOrderId2>(), kText},
    {kTradeBoAccount, 3761, L, 70, Kept<TR, &TR::boAcct>(), kText, kNoValues, &BrokerGate},
    {kTradeBoGroup, 7080, L, 70, Kept<TR, &TR::boGroupId>(), kValues, kBoGroupValues, &BrokerGate},
    {kTradeLocateExempt, 7384, C, 70, Made<TR, &LocateExemptTradeText>(), kText},
    {kTradeLastMarket, 7426, L, 70, Field<TR, &TI::LastMkt>(), kText},
    {kTradeInstrument, 4593, L, 70, Made<TR, &TradeInstrumentText>(), kValues, kInstrumentValues},
    {kTradeEcnFlag, 7463, L, 70, Field<TR, &TI::EcnFlag>(), kText, kNoValues, &EcnFlagGate},
    {kTradeEcnFeeAmount, 7464, R, 70, Number<TR, &TI::EcnFeeAmt>(), kNumber, kNoValues, &EcnFeeGate},
};
// clang-format on

bool OrderPresent(const OR& row) { return row.order != nullptr; }
// Tells whether the row has a record at all. The functions below and the cells read through that
// pointer, so this has to be asked first.
bool TradePresent(const TR& row) { return row.trade != nullptr; }
// The record id gives the table a stable order for rows that a column cannot tell apart.
int OrderTieOrder(const OR& row) { return row.order->RecordId; }
int TradeTieOrder(const TR& row) { return row.trade->RecordId; }

// The numbered list of sortable columns behind the saved sort codes: k, its order column and its
// trade column (0: none).
struct SSortable {
  int order;
  int trade;
};
// Stands for "no such column on this side", so 0 must not be used as a column id.
constexpr int kNone = 0;
// The position in this list is the sort code: 1 is the symbol, 3 the price, and 4 the execution
// price, which exists for trades alone. Codes are saved, so new pairs belong at the end; moving or
// removing one would make a saved code sort by a different column.
constexpr SSortable kSortable[] = {
    {kOrderTime, kTradeTime},
    {kOrderSymbol, kTradeSymbol},
    {kOrderSide, kTradeSide},
    {kOrderPrice, kTradePrice},
    {kNone, kTradeExecPrice},
    {kOrderAccount, kTradeAccount},
    {kOrderDest, kTradeDest},
    {kOrderStatus, kNone},
    {kOrderDate, kTradeDate},
    {kNone, kTradeOrderDate},
    {kNone, kTradeOrderTime},
    {kOrderSeqNo, kTradeSeqNo},
    {kOrderId, kTradeOrderId},
    {kOrderQty, kTradeQty},
    {kOrderLeaves, kTradeLeaves},
    {kOrderUnstopped, kNone},
    {kOrderTif, kTradeTif},
    {kOrderAllOrNone, kTradeAllOrNone},
    {kOrderDoNotReduce, kTradeDoNotReduce},
    {kOrderDoNotIncrease, kTradeDoNotIncrease},
    {kOrderExecQty, kNone},
    {kOrderAvgPrice, kNone},
    {kOrderUpdated, kTradeUpdated},
    {kOrderRecordId, kTradeRecordId},
    {kOrderExecBroker, kTradeExecBroker},
    {kOrderTrader, kTradeTrader},
    {kOrderSource, kTradeSource},
    {kOrderExchClientId, kTradeExchClientId},
    {kOrderExchOrderId, kTradeExchOrderId},
    {kOrderGroup, kTradeGroup},
    {kNone, kTradeSpecialist},
    {kNone, kTradeContra},
    {kNone, kTradePossDup},
    {kNone, kTradeOrderRecord},
    {kNone, kTradeExecId},
    {kNone, kTradeCleared},
    {kNone, kTradeAcctType},
    {kNone, kTradeEcnFee},
    {kOrderDisplay, kNone},
    {kOrderRefreshQty, kNone},
    {kOrderCommission, kTradeCommission},
    {kNone, kTradeCoverQty},
    {kOrderCreator, kTradeCreator},
    {kNone, kTradeLiquidity},
    {kOrderStrategy, kTradeStrategy},
    {kOrderStart, kNone},
    {kOrderEnd, kNone},
    {kOrderDuration, kNone},
    {kOrderMaxPctVolume, kNone},
    {kOrderMinPctVolume, kNone},
    {kOrderAggression, kNone},
    {kOrderPctPerSlice, kNone},
    {kOrderPingInterval, kNone},
    {kOrderBatchId, kTradeBatchId},
    {kOrderRefreshInterval, kNone},
    {kOrderPremium, kNone},
    {kOrderRatio, kNone},
    {kOrderCashComponent, kNone},
    {kOrderPairId, kNone},
    {kOrderAllocId, kTradeAllocId},
    {kOrderPriceTolerance, kNone},
    {kOrderTrailId, kNone},
    {kNone, kTradeAcronym},
    {kOrderLocateBroker, kTradeLocateBroker},
    {kOrderMaturity, kTradeMaturity},
    {kOrderUnderlying, kTradeUnderlying},
    {kOrderStrike, kTradeStrike},
    {kOrderPutCall, kTradePutCall},
    {kOrderOpenClose, kTradeOpenClose},
    {kOrderCoverUncover, kTradeCoverUncover},
    {kOrderReceived, kNone},
    {kOrderCurrency, kTradeCurrency},
    {kOrderSettleCurrency, kTradeSettleCurrency},
    {kOrderFutSettleDate, kTradeFutSettleDate},
    {kNone, kTradeValue},
    {kOrderGiveUp, kTradeGiveUp},
    {kOrderBasket, kTradeBasket},
    {kOrderBasketRecord, kTradeBasketRecord},
    {kOrderBoAccount, kTradeBoAccount},
    {kOrderUrgency, kNone},
    {kOrderRealized, kNone},
    {kOrderOcoId, kNone},
    {kOrderSender, kNone},
    {kOrderExchOrderId2, kTradeExchOrderId2},
    {kOrderMinQty, kNone},
    {kOrderUser, kNone},
    {kOrderBoGroup, kTradeBoGroup},
    {kOrderLocateExempt, kTradeLocateExempt},
    {kNone, kTradeLastMarket},
    {kOrderInstrument, kTradeInstrument},
    {kNone, kTradeEcnFlag},
    {kNone, kTradeEcnFeeAmount},
    {kOrderSettleDate, kNone},
    {kOrderOnClose, kNone},
    {kOrderTargetPctVolume, kNone},
    {kOrderMinCrossQty, kNone},
    {kOrderSpeedPrice, kNone},
    {kOrderSpeedTarget, kNone},
    {kOrderGetDonePrice, kNone},
    {kOrderMode, kNone},
    {kOrderScaling, kNone},
    {kOrderCrossLimitPrice, kNone},
    {kOrderOnOpen, kNone},
};
constexpr int kSortableCount = static_cast<int>(std::size(kSortable));
// Stops the build when a pair is added or lost unnoticed. It counts the pairs and cannot tell when
// two of them have changed places, so their order needs care by hand.
static_assert(kSortableCount == 103);

// The sequence that MasterOrder hands out for orders. It is separate from the order of the table
// above, so a new column needs a table row and also an entry here to be part of that sequence.
constexpr int kOrderMaster[] = {kOrderTime,
                                kOrderSymbol,
                                kOrderSide,
                                kOrderQty,
                                kOrderLeaves,
                                kOrderPrice,
                                kOrderExecQty,
                                kOrderAccount,
                                kOrderDest,
                                kOrderStatus,
                                kOrderTrader,
                                kOrderGroup,
                                kOrderBoGroup,
                                kOrderLocateExempt,
                                kOrderDate,
                                kOrderSettleDate,
                                kOrderExecBroker,
                                kOrderSeqNo,
                                kOrderId,
                                kOrderExchClientId,
                                kOrderExchOrderId,
                                kOrderExchOrderId2,
                                kOrderSource,
                                kOrderUnstopped,
                                kOrderTif,
                                kOrderAllOrNone,
                                kOrderDoNotReduce,
                                kOrderDoNotIncrease,
                                kOrderAvgPrice,
                                kOrderUpdated,
                                kOrderRecordId,
                                kOrderCancel,
                                kOrderDisplay,
                                kOrderRefreshQty,
                                kOrderCommission,
                                kOrderCreator,
                                kOrderStrategy,
                                kOrderStart,
                                kOrderEnd,
                                kOrderDuration,
                                kOrderMaxPctVolume,
                                kOrderMinPctVolume,
                                kOrderAggression,
                                kOrderPctPerSlice,
                                kOrderPingInterval,
                                kOrderBatchId,
                                kOrderRefreshInterval,
                                kOrderPremium,
                                kOrderRatio,
                                kOrderCashComponent,
                                kOrderPairId,
                                kOrderAllocId,
                                kOrderPriceTolerance,
                                kOrderTrailId,
                                kOrderAttributes,
                                kOrderTrailingStop,
                                kOrderLocateBroker,
                                kOrderMaturity,
                                kOrderStrike,
                                kOrderPutCall,
                                kOrderUnderlying,
                                kOrderOpenClose,
                                kOrderCoverUncover,
                                kOrderReceived,
                                kOrderCurrency,
                                kOrderSettleCurrency,
                                kOrderFutSettleDate,
                                kOrderGiveUp,
                                kOrderBasket,
                                kOrderBasketRecord,
                                kOrderBoAccount,
                                kOrderUrgency,
                                kOrderRealized,
                                kOrderOcoId,
                                kOrderSender,
                                kOrderMinQty,
                                kOrderUser,
                                kOrderInstrument,
                                kOrderOnClose,
                                kOrderTargetPctVolume,
                                kOrderMinCrossQty,
                                kOrderSpeedPrice,
                                kOrderSpeedTarget,
                                kOrderGetDonePrice,
                                kOrderMode,
                                kOrderScaling,
                                kOrderCrossLimitPrice,
                                kOrderOnOpen};
// The same for trades. It starts with the date, while the order list starts with the time.
constexpr int kTradeMaster[] = {
    kTradeDate,         kTradeTime,         kTradeSymbol,         kTradeSide,
    kTradeQty,          kTradeExecPrice,    kTradeAccount,        kTradeDest,
    kTradePrice,        kTradeTrader,       kTradeGroup,          kTradeBoGroup,
    kTradeLocateExempt, kTradeSeqNo,        kTradeOrderId,        kTradeExchClientId,
    kTradeExchOrderId,  kTradeExchOrderId2, kTradeExecId,         kTradeCleared,
    kTradeEcnFee,       kTradeExecBroker,   kTradeLeaves,         kTradeTif,
    kTradeAllOrNone,    kTradeDoNotReduce,  kTradeDoNotIncrease,  kTradeAcctType,
    kTradeSpecialist,   kTradeContra,       kTradeSource,         kTradePossDup,
    kTradeUpdated,      kTradeOrderDate,    kTradeOrderTime,      kTradeOrderRecord,
    kTradeRecordId,     kTradeAttributes,   kTradeCoverQty,       kTradeCommission,
    kTradeCreator,      kTradeLiquidity,    kTradeBatchId,        kTradeStrategy,
    kTradeAllocId,      kTradeAcronym,      kTradeLocateBroker,   kTradeMaturity,
    kTradeStrike,       kTradePutCall,      kTradeUnderlying,     kTradeOpenClose,
    kTradeCoverUncover, kTradeCurrency,     kTradeSettleCurrency, kTradeFutSettleDate,
    kTradeValue,        kTradeGiveUp,       kTradeBasket,         kTradeBasketRecord,
    kTradeBoAccount,    kTradeLastMarket,   kTradeInstrument,     kTradeEcnFlag,
    kTradeEcnFeeAmount};

// Each order column and the trade column a condition on it is copied to.
constexpr int kTwins[][2] = {
    {kOrderTime, kTradeOrderTime},
    {kOrderTrader, kTradeTrader},
    {kOrderSeqNo, kTradeSeqNo},
    {kOrderId, kTradeOrderId},
    {kOrderSide, kTradeSide},
    {kOrderQty, kTradeQty},
    {kOrderLeaves, kTradeLeaves},
    {kOrderSymbol, kTradeSymbol},
    {kOrderPrice, kTradePrice},
    {kOrderTif, kTradeTif},
    {kOrderAllOrNone, kTradeAllOrNone},
    {kOrderDoNotReduce, kTradeDoNotReduce},
    {kOrderDoNotIncrease, kTradeDoNotIncrease},
    {kOrderAccount, kTradeAccount},
    {kOrderDest, kTradeDest},
    {kOrderUpdated, kTradeUpdated},
    {kOrderRecordId, kTradeOrderRecord},
    {kOrderExecBroker, kTradeExecBroker},
    {kOrderSource, kTradeSource},
    {kOrderExchClientId, kTradeExchClientId},
    {kOrderExchOrderId, kTradeExchOrderId},
    {kOrderGroup, kTradeGroup},
    {kOrderDate, kTradeOrderDate},
    {kOrderCommission, kTradeCommission},
    {kOrderStrategy, kTradeStrategy},
    {kOrderBatchId, kTradeBatchId},
    {kOrderAllocId, kTradeAllocId},
    {kOrderLocateBroker, kTradeLocateBroker},
    {kOrderMaturity, kTradeMaturity},
    {kOrderStrike, kTradeStrike},
    {kOrderPutCall, kTradePutCall},
    {kOrderUnderlying, kTradeUnderlying},
    {kOrderOpenClose, kTradeOpenClose},
    {kOrderCoverUncover, kTradeCoverUncover},
    {kOrderCurrency, kTradeCurrency},
    {kOrderSettleCurrency, kTradeSettleCurrency},
    {kOrderFutSettleDate, kTradeFutSettleDate},
    {kOrderGiveUp, kTradeGiveUp},
    {kOrderBasket, kTradeBasket},
    {kOrderBasketRecord, kTradeBasketRecord},
    {kOrderExchOrderId2, kTradeExchOrderId2},
    {kOrderBoGroup, kTradeBoGroup},
    {kOrderLocateExempt, kTradeLocateExempt},
    {kOrderInstrument, kTradeInstrument},
};

// Carries just the feature words and leaves the rest of the context at its defaults. That is
// enough for the gates, which read nothing else, but not for making cell texts.
STmTextContext GateContext(std::uint32_t features, std::uint32_t features4) {
  STmTextContext ctx;
  ctx.features = features;
  ctx.features4 = features4;
  return ctx;
}

}  // namespace

// The table is built on the first call and then kept for the life of the program. A local static
// is set up once even if several threads arrive together, and it does not depend on the order in
// which other globals are set up.
const OrderTable& Orders() {
  static const OrderTable table(kOrderColumns, {&OrderPresent, &OrderTieOrder});
  return table;
}

// Built and kept like the order table, with the trade versions of the two row functions.
const TradeTable& Trades() {
  static const TradeTable table(kTradeColumns, {&TradePresent, &TradeTieOrder});
  return table;
}

bool IsOrderColumn(int id) { return Orders().Has(id); }
bool IsTradeColumn(int id) { return Trades().Has(id); }
// Known means listed in one of the tables, with no regard to gates; IsAvailable answers whether
// the features allow the column.
bool IsKnownColumn(int id) { return IsOrderColumn(id) || IsTradeColumn(id); }

// One table showing the column is enough. The id does not have to say which list it belongs to,
// because both tables are asked.
bool IsAvailable(int id, std::uint32_t features, std::uint32_t features4) {
  const STmTextContext ctx = GateContext(features, features4);
  return Orders().IsShown(id, ctx) || Trades().IsShown(id, ctx);
}

// The order table is asked first, and an id it does not have goes to the trade table, even an
// unknown one. This works because order and trade columns draw their ids from one set; an id used
// in both would give the order's answer.
CString Title(int id) { return IsOrderColumn(id) ? Orders().Title(id) : Trades().Title(id); }

int NaturalWidth(int id) { return IsOrderColumn(id) ? Orders().Width(id) : Trades().Width(id); }

ColumnAlign AlignmentOf(int id) {
  return IsOrderColumn(id) ? Orders().Align(id) : Trades().Align(id);
}

// The result points at a constant array that lives as long as the program, so the caller must not
// free it. Read exactly count entries, since no end mark follows them.
const int* MasterOrder(bool orders, int& count) {
  count = orders ? static_cast<int>(std::size(kOrderMaster))
                 : static_cast<int>(std::size(kTradeMaster));
  return orders ? kOrderMaster : kTradeMaster;
}

// The caller has already settled on the list here, so the id goes straight to the order table
// without the search that Title makes.
CString OrderCellText(const CTmOrderRow& row, int id, const STmTextContext& ctx) {
  return Orders().Text(row, id, ctx);
}

CString TradeCellText(const CTmTradeRow& row, int id, const STmTextContext& ctx) {
  return Trades().Text(row, id, ctx);
}

// Accepts a column of either list and gives both halves of a pair the same code, so the order
// price and the trade price both return 3.
int SortNumberOf(int id) {
  for (int k = 0; k < kSortableCount; ++k) {
    // Without the test for 0, that id would match the first pair with an empty side and return 4.
    // Columns that are not listed, such as the attributes, run through to -1.
    if (id != 0 && (kSortable[k].order == id || kSortable[k].trade == id)) return k;
  }
  return -1;
}

// The way back from a code to a column. With SortNumberOf it carries a sort from one list to the
// other: the order symbol gives 1, and 1 for trades gives the trade symbol.
int ColumnOfSortNumber(int k, bool orders) {
  if (k < 0 || k >= kSortableCount) return -1;
  const int id = orders ? kSortable[k].order : kSortable[k].trade;
  // A pair may lack the wanted side. Code 7 is the order status, so asking for it with trades
  // returns -1 and the caller needs another sort.
  return id != 0 ? id : -1;
}

// Both rows and the context go to the column's own comparison. Use one context for a whole sort,
// because side words and converted amounts depend on it.
int CompareOrderRows(const CTmOrderRow& a, const CTmOrderRow& b, int id,
                     const STmTextContext& ctx) {
  return Orders().Compare(a, b, id, ctx);
}

int CompareTradeRows(const CTmTradeRow& a, const CTmTradeRow& b, int id,
                     const STmTextContext& ctx) {
  return Trades().Compare(a, b, id, ctx);
}

// The codes fall into three groups, and one outside them takes the normal text colour, so an unset
// side does not look like a buy or a sell.
COLORREF SideColour(char side, bool shortApart, const STmCellColours& colours) {
  switch (side) {
    case 'B':
    case 'M':
      return colours.buy;
    case 'P':
    case 'S':
      return colours.sell;
    case 'E':
    case 'T':
      // With shortApart false, E and T take the ordinary sell colour; SideCellColour passes true
      // to keep them apart.
      return shortApart ? colours.shortSell : colours.sell;
    default:
      return colours.text;
  }
}

// OrderStatusColour uses this for orders whose record id is 0 or less.
COLORREF UnnumberedColour(int theme) {
  return theme == 7 || theme == 11 ? RGB(228, 114, 0) : RGB(255, 169, 83);
}

// --- The column filter ------------------------------------------------------------------------

int FilterKind(int id) {
  // The kind comes from the same table row as the cells that supply the value, so the condition
  // and the value fit together.
  return IsOrderColumn(id) ? Orders().FilterKind(id) : Trades().FilterKind(id);
}

// Works in both directions, so it does not matter which list the condition was set in. The pairs
// differ from the sort pairs on purpose of meaning: the order time sorts with the trade time, but
// a condition on it goes to the trade's order time. Likewise the order's record id is paired with
// the trade's order record and not with the trade's own id.
int TwinColumn(int id) {
  for (const auto& pair : kTwins) {
    if (pair[0] == id) return pair[1];
    if (pair[1] == id) return pair[0];
  }
  // Columns without a partner end here, for example the order status or the trade's execution
  // price. The caller has to treat -1 as no column.
  return -1;
}

// Names the list of values to offer for a column; the rows without one of their own carry no such
// list.
int ValueListOf(int id) {
  return IsOrderColumn(id) ? Orders().ValueList(id) : Trades().ValueList(id);
}

bool FilterGateOpen(int id, std::uint32_t features, std::uint32_t features4) {
  // An id that neither table has counts as open, so this function closes a condition just when the
  // column is known and its gate says no.
  return !IsKnownColumn(id) || IsAvailable(id, features, features4);
}

// Fills cell with what the condition is to be tested against, which can differ from the shown
// text: a side gives its full word, and a time column gives the bare time part of its stamp.
bool OrderFilterValue(const CTmOrderRow& row, int id, const STmTextContext& ctx,
                      SFilterCell& cell) {
  return Orders().FilterValue(row, id, ctx, cell);
}

// The trade version; its own table decides, so pass a trade column and use TwinColumn first for a
// condition that was set on an order column.
bool TradeFilterValue(const CTmTradeRow& row, int id, const STmTextContext& ctx,
                      SFilterCell& cell) {
  return Trades().FilterValue(row, id, ctx, cell);
}

}  // namespace TmColumns
