/*
 * Defines the columns of the account list as one constant table. Each entry joins a title, a width
 * and a sample with functions that give a cell's text, its sort order, its filter value and
 * sometimes its colour. These functions are templates over a small getter, so the text, sorting
 * and filtering of a column normally draw on the same figure. Getters read either the row's own
 * figures or its account record, which may be null. Columns() hands the finished table to its
 * callers.
 */
#include "manager/core/frame/ZevIdavColumns.h"

#include <iterator>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"

namespace AcctList {
namespace {

constexpr UINT kTextSampleAccount = 6773;
constexpr UINT kTextSampleGroup = 6774;
constexpr UINT kTextSampleDescription = 6775;
constexpr UINT kTextSampleCurrency = 2981;

using Cells = SColumnCells<CItemInfo, SCellContext>;
using Column = SColumn<CItemInfo, SCellContext>;
using Value = double (*)(const CItemInfo&);
using Text = CString (*)(const CItemInfo&, const SCellContext&);
using Applies = bool (*)(const CItemInfo&);

// --- What the cells are made of ---------------------------------------------------------------

bool FlagBit(int word, int bit) { return (static_cast<unsigned>(word) >> bit & 1U) != 0; }

// Turns a difference into -1, 0 or 1. Converting the double to int instead would make 0.4 a 0, and
// two different amounts would count as equal.
int SignOf(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

CString NotApplicable() { return LoadResText(kTextFromSchedule); }

// The number of decimals is a setting of the view, so the context must carry a view whenever a
// money cell is drawn.
CString MoneyText(double value, const SCellContext& ctx) {
  return FormatCurrency(value, false, ctx.view->m_settings.decimals);
}

// Bit 18 of Flags switches the limit on; without it the result is 0. Flags3 then selects the
// percentage or the amount. The returned number does not tell which one it is, so MaxLossCell asks
// again, and sorting places 5 percent beside an amount of 5.
double MaxLossOf(const CAcctItem& acct) {
  if (!FlagBit(acct.Flags, 18)) return 0;
  return AcctFlags::IsMaxLossInPercent(acct.Flags3) ? acct.MaxLossPct : acct.MaxLoss;
}

// The member is a template argument, so each field gets its own plain function whose address fits
// Value. Integer fields become doubles, which lets counts and amounts share the same comparing and
// filtering.
template <auto F>
double RowField(const CItemInfo& row) {
  return static_cast<double>(row.*F);
}

// Reads a field of the account record; a row without its record counts as 0.
template <auto F>
double RecordField(const CItemInfo& row) {
  return row.AcctRecord ? static_cast<double>(row.AcctRecord->*F) : 0;
}

double NetExposure(const CItemInfo& row) { return row.LongValue - row.ShortValue; }
double SharesTraded(const CItemInfo& row) { return row.SharesBot + row.SharesSld; }
double Balance(const CItemInfo& row) { return row.CurrentBalance(); }
double MaxLoss(const CItemInfo& row) { return row.AcctRecord ? MaxLossOf(*row.AcctRecord) : 0; }

// A gross value of 50,000 on a balance of 25,000 gives 2. A zero balance gives 0 rather than a
// division by zero, and LeverageCell shows that 0 as not applicable.
double Leverage(const CItemInfo& row) {
  const double balance = row.CurrentBalance();
  return balance != 0 ? row.GrossValue / balance : 0;
}

// The buying-power figures apply to equity accounts with bit 30 and futures accounts with
// bit 14 of the first flag word.
bool HasBuyingPower(const CItemInfo& row) {
  const CAcctItem* acct = row.AcctRecord;
  return acct && ((acct->Instrument == 'E' && FlagBit(acct->Flags, 30)) ||
                  (acct->Instrument == 'F' && FlagBit(acct->Flags, 14)));
}
// A negative figure marks the buying power as not applicable; 0 is a real value and is shown as an
// amount.
bool HasEquityBp(const CItemInfo& row) { return row.EquityBp >= 0; }
bool HasFloatBp(const CItemInfo& row) { return row.FloatBp >= 0; }
// The same bit 14 counts for 'F' accounts in HasBuyingPower, so it must be tested together with
// the instrument.
bool HasGrossBpLeft(const CItemInfo& row) {
  return row.AcctRecord && row.AcctRecord->Instrument == 'E' && FlagBit(row.AcctRecord->Flags, 14);
}
// This bit and the one for the account value are in Flags3, not in the first flag word used above.
bool HasMarginRelease(const CItemInfo& row) {
  return row.AcctRecord && FlagBit(row.AcctRecord->Flags3, 6);
}
bool HasAccountValue(const CItemInfo& row) {
  return row.AcctRecord && FlagBit(row.AcctRecord->Flags3, 8);
}

// --- Texts ------------------------------------------------------------------------------------

template <Value V>
CString MoneyCell(const CItemInfo& row, const SCellContext& ctx) {
  return MoneyText(V(row), ctx);
}

// The value goes back to an int, so it has to fit one, and a fraction would be dropped.
template <Value V>
CString QtyCell(const CItemInfo& row, const SCellContext&) {
  return FormatQty(static_cast<int>(V(row)), true, false);
}

// A count of shares that is never negative: 0 shows as a plain 0.
template <Value V>
CString ShareCountCell(const CItemInfo& row, const SCellContext& ctx) {
  return V(row) > 0 ? QtyCell<V>(row, ctx) : CString("0");
}

// An amount the account's kind or its figures make meaningless shows as not applicable.
template <Applies A, Value V>
CString MoneyWhereCell(const CItemInfo& row, const SCellContext& ctx) {
  return A(row) ? MoneyText(V(row), ctx) : NotApplicable();
}

// Both a zero balance and a zero gross value end up here as 0, so either shows as not applicable.
CString LeverageCell(const CItemInfo& row, const SCellContext& ctx) {
  const double leverage = Leverage(row);
  return leverage == 0 ? NotApplicable() : MoneyText(leverage, ctx);
}

CString MaxLossCell(const CItemInfo& row, const SCellContext& ctx) {
  const CAcctItem* acct = row.AcctRecord;
  // The switch is tested, not the figure, so a limit that is on but set to 0 still shows as an
  // amount.
  if (!acct || !FlagBit(acct->Flags, 18)) return NotApplicable();
  if (AcctFlags::IsMaxLossInPercent(acct->Flags3)) {
    CString text;
    // The doubled percent sign prints one: a limit of 2.5 with two decimals reads 2.50%.
    text.Format("%s%%",
                FormatCurrency(MaxLossOf(*acct), false, ctx.view->m_settings.decimals).GetString());
    return text;
  }
  return FormatCurrency(MaxLossOf(*acct), true, ctx.view->m_settings.decimals);
}

// The row's own name stands in while the record is away, so the account can still be recognised.
CString AccountCell(const CItemInfo& row, const SCellContext&) {
  return row.AcctRecord ? row.AcctRecord->Acct : row.AcctName;
}

// Serves the text fields of the account record; the cell stays empty without a record.
template <auto F>
CString RecordTextCell(const CItemInfo& row, const SCellContext&) {
  return row.AcctRecord ? CString(row.AcctRecord->*F) : CString();
}

CString TypeCell(const CItemInfo& row, const SCellContext&) {
  return row.AcctRecord ? CCodeTexts::InstrumentCodeToString(row.AcctRecord->Instrument)
                        : CString();
}

CString StatusCell(const CItemInfo& row, const SCellContext&) {
  return CCodeTexts::AcctStatusToText(row.AcctRecord);
}

// The same fixed text for every row, pointing the user to the column to read instead.
CString RetiredCell(const CItemInfo&, const SCellContext&) { return "See 'Balance'"; }

// --- Sorting, filtering, colours --------------------------------------------------------------
// Rows without their account record compare equal to every row.

template <Value V>
int CompareNumbers(const CItemInfo& a, const CItemInfo& b, const SCellContext&) {
  if (!a.AcctRecord || !b.AcctRecord) return 0;
  // Sorting uses the full values, not the rounded cell texts, so amounts that look alike can still
  // have an order: 1.004 comes after 1.001 though both may read 1.00.
  return SignOf(V(a) - V(b));
}

// The filter gets the bare number, without separators or brackets. Rows without a record take part
// too, with whatever the getter gives for them.
template <Value V>
bool NumberFilter(const CItemInfo& row, const SCellContext&, SColumnFilterCell& cell) {
  cell.SetNumber(V(row));
  return true;
}

template <Text T>
int CompareTexts(const CItemInfo& a, const CItemInfo& b, const SCellContext& ctx) {
  if (!a.AcctRecord || !b.AcctRecord) return 0;
  // The texts compared are the ones the cells show, so the order follows the displayed wording and
  // not a code behind it, as with the account type and status.
  return SignOf(T(a, ctx).Compare(T(b, ctx)));
}

template <Text T>
bool TextFilter(const CItemInfo& row, const SCellContext& ctx, SColumnFilterCell& cell) {
  // Filtering matches the displayed text, so a change to a text function also changes what a
  // filter finds.
  cell.SetText(T(row, ctx));
  return true;
}

// The maximum loss sorts by its whole amount.
double WholeMaxLoss(const CItemInfo& row) {
  // The fraction is cut off, not rounded: 250.20 and 250.75 both become 250 and tie, while 251
  // comes after them.
  return static_cast<double>(static_cast<long long>(MaxLoss(row)));
}

template <Value V>
bool SignColour(const CItemInfo& row, const SCellContext& ctx, COLORREF& colour) {
  const CZevIdavView::SColors& c = ctx.view->GetColors();
  const double value = V(row);
  // Exactly 0 takes the normal text colour, so only a real gain or loss stands out.
  colour = value > 0 ? c.up : (value < 0 ? c.down : c.text);
  return true;
}

bool StatusColour(const CItemInfo& row, const SCellContext& ctx, COLORREF& colour) {
  const CZevIdavView::SColors& c = ctx.view->GetColors();
  // A missing record becomes -1, which fails the range check below and ends in the normal text
  // colour.
  const int status = row.AcctRecord ? row.AcctRecord->AcctStatus : -1;
  // Indexed by the status, so the order matters: 0 takes the up colour, 1 the down colour and 2
  // its own. A further status needs an entry here and a higher limit in the check.
  const COLORREF byStatus[] = {c.up, c.down, c.status2};
  colour = status >= 0 && status < 3 ? byStatus[status] : c.text;
  return true;
}

// --- Kinds of column --------------------------------------------------------------------------

template <Value V, Text T>
constexpr Cells Number() {
  // The colour is not named here and keeps its default; the column kinds that need one set it on
  // the returned cells.
  return {.text = T, .compare = &CompareNumbers<V>, .filter = &NumberFilter<V>};
}

template <Value V>
constexpr Cells Money() {
  return Number<V, &MoneyCell<V>>();
}

template <Value V>
constexpr Cells Qty() {
  return Number<V, &QtyCell<V>>();
}

// The condition governs the text alone. Sorting and filtering still use the figure, so an equity
// buying power of -1 reads as not applicable but sorts below 0.
template <Applies A, Value V>
constexpr Cells MoneyWhere() {
  return Number<V, &MoneyWhereCell<A, V>>();
}

template <Value V>
constexpr Cells ShareCount() {
  return Number<V, &ShareCountCell<V>>();
}

// Money with a colour by sign, used for profit and loss figures and the balance.
template <Value V>
constexpr Cells SignedMoney() {
  Cells cells = Money<V>();
  cells.colour = &SignColour<V>;
  return cells;
}

template <Text T>
constexpr Cells Words() {
  return {.text = T, .compare = &CompareTexts<T>, .filter = &TextFilter<T>};
}

// Two getters on purpose: the order goes by the whole amount, while the filter sees the exact one.
// A limit of 250.75 sorts as 250 but is filtered as 250.75.
constexpr Cells MaxLossCells() {
  return {.text = &MaxLossCell,
          .compare = &CompareNumbers<&WholeMaxLoss>,
          .filter = &NumberFilter<&MaxLoss>};
}

constexpr Cells StatusCells() {
  Cells cells = Words<&StatusCell>();
  cells.colour = &StatusColour;
  return cells;
}

// Text only: with no compare or filter function there is no figure behind the column.
constexpr Cells RetiredCells() { return {.text = &RetiredCell}; }

constexpr ColumnAlign L = ColumnAlign::kLeft;
constexpr ColumnAlign R = ColumnAlign::kRight;
// Shown at first, sized to its title and sample; or hidden at first.
constexpr int kShown = kWidthOfSample;
constexpr int kHidden = 0;

// Titles and samples may each be a text resource number or a literal, as the table below shows.
// The sample is set separately after the column has been built; a column shown at first takes its
// width from it.
constexpr Column Row(EColumn id, SColumnTitle title, ColumnAlign align, int width,
                     SColumnTitle sample, Cells cells) {
  Column column{id, title, align, width, cells};
  column.sample = sample;
  return column;
}

// Lets a table entry name just the member and receive the matching getter function.
template <auto F>
constexpr Value kRow = &RowField<F>;
template <auto F>
constexpr Value kRecord = &RecordField<F>;

// To add a column, give it an EColumn value and an entry here. Choose the cell kind by the figure:
// ShareCount for counts that are never negative, Qty for other counts, SignedMoney where the sign
// should be coloured, and MoneyWhere where some accounts have no such figure.
const Column kAcctListColumns[] = {
    Row(kAccount, 2729, L, kShown, kTextSampleAccount, Words<&AccountCell>()),
    Row(kGroup, 2731, L, kShown, kTextSampleGroup, Words<&RecordTextCell<&CAcctItem::GroupId>>()),
    Row(kDescription, 3918, L, kShown, kTextSampleDescription,
        Words<&RecordTextCell<&CAcctItem::Description>>()),
    Row(kPosition, 6776, R, kShown, "12345678", ShareCount<kRow<&CItemInfo::AbsPosition>>()),
    Row(kRealized, 3842, R, kShown, "(123,456.00)", SignedMoney<kRow<&CItemInfo::Real>>()),
    Row(kUnrealized, 6282, R, kShown, "(123,456.00)", SignedMoney<kRow<&CItemInfo::Unrealized>>()),
    Row(kTotalPnl, 6283, R, kShown, "(123,456.00)", SignedMoney<kRow<&CItemInfo::TotalPnl>>()),
    Row(kSharesBot, 6423, R, kShown, "123456", Qty<kRow<&CItemInfo::SharesBot>>()),
    Row(kSharesSld, 6424, R, kShown, "123456", Qty<kRow<&CItemInfo::SharesSld>>()),
    Row(kDollarsBot, 2772, R, kShown, "123,456.00", Money<kRow<&CItemInfo::DollarsBot>>()),
    Row(kDollarsSld, 2773, R, kShown, "123,456.00", Money<kRow<&CItemInfo::DollarsSld>>()),
    Row(kTicketsBot, 6777, R, kShown, "12345", Qty<kRow<&CItemInfo::TicketsBot>>()),
    Row(kTicketsSld, 6778, R, kShown, "12345", Qty<kRow<&CItemInfo::TicketsSld>>()),
    Row(kOpenPosition, 6779, R, kShown, "123456789",
        ShareCount<kRow<&CItemInfo::AbsOpeningPosition>>()),
    Row(kLongShares, 6780, R, kShown, "123456789", Qty<kRow<&CItemInfo::LongShares>>()),
    Row(kShortShares, 6781, R, kShown, "123456789", Qty<kRow<&CItemInfo::ShortShares>>()),
    Row(kLongExposure, 6782, R, kShown, "123456789", Money<kRow<&CItemInfo::LongValue>>()),
    Row(kShortExposure, 6783, R, kShown, "123456789", Money<kRow<&CItemInfo::ShortValue>>()),
    Row(kTotalExposure, 6784, R, kShown, "123456789", Money<kRow<&CItemInfo::GrossValue>>()),
    Row(kNetExposure, 6785, R, kHidden, "123456789", Money<&NetExposure>()),
    Row(kSharesSldLong, 6429, R, kHidden, "123456", Qty<kRow<&CItemInfo::SharesSldLong>>()),
    Row(kSharesSldShort, 6430, R, kHidden, "123456", Qty<kRow<&CItemInfo::SharesSldShort>>()),
    Row(kDollarsSldLong, 6431, R, kHidden, "123,456.00", Money<kRow<&CItemInfo::DollarsSldLong>>()),
    Row(kDollarsSldShort, 6432, R, kHidden, "123,456.00",
        Money<kRow<&CItemInfo::DollarsSldShort>>()),
    Row(kTicketsSldLong, 6786, R, kHidden, "12345", Qty<kRow<&CItemInfo::TicketsSldLong>>()),
    Row(kTicketsSldShort, 6787, R, kHidden, "12345", Qty<kRow<&CItemInfo::TicketsSldShort>>()),
    Row(kSharesTraded, 6437, R, kHidden, "12345678", Qty<&SharesTraded>()),
    Row(kMaintExcess, "Maint Excess", R, kHidden, "123456789",
        Money<kRecord<&CAcctItem::MaintExcess>>()),
    Row(kLeverage, 6444, R, kHidden, "123456", Number<&Leverage, &LeverageCell>()),
    Row(kNetPosition, 4530, R, kHidden, "12345", Qty<kRow<&CItemInfo::Position>>()),
    Row(kRetired, "N/A", L, kHidden, "123456789", RetiredCells()),
    Row(kEquity, 6790, R, kHidden, "123456789", Money<kRecord<&CAcctItem::Equity>>()),
    Row(kType, 4593, L, kHidden, "FFFFFFFF", Words<&TypeCell>()),
    Row(kBalance, 6791, R, kHidden, "(123,456.00)", SignedMoney<&Balance>()),
    Row(kStatus, 2722, L, kHidden, "FFFFFFFF", StatusCells()),
    Row(kDayBp, 6792, R, kHidden, "123456789",
        MoneyWhere<&HasBuyingPower, kRow<&CItemInfo::DayBp>>()),
    Row(kNightBp, 6793, R, kHidden, "123456789",
        MoneyWhere<&HasBuyingPower, kRow<&CItemInfo::NightBp>>()),
    Row(kBpLeft, 6452, R, kHidden, "123456789",
        MoneyWhere<&HasEquityBp, kRow<&CItemInfo::BpLeftExposure>>()),
    Row(kEquityBp, 6794, R, kHidden, "123456789",
        MoneyWhere<&HasEquityBp, kRow<&CItemInfo::EquityBp>>()),
    Row(kFloatBp, 6795, R, kHidden, "123456789",
        MoneyWhere<&HasFloatBp, kRow<&CItemInfo::FloatBp>>()),
    Row(kDayPnl, 6325, R, kHidden, "123456789", SignedMoney<kRow<&CItemInfo::DayPnl>>()),
    Row(kExchSurplus, 6796, R, kHidden, "123456789", Money<kRecord<&CAcctItem::ExchSurplus>>()),
    Row(kBpLeftGross, 6797, R, kHidden, "123456789",
        MoneyWhere<&HasGrossBpLeft, kRow<&CItemInfo::BpLeftGross>>()),
    Row(kMaxLoss, 6798, R, kHidden, "123456789", MaxLossCells()),
    Row(kMarginRelease, 6799, R, kHidden, "123456789",
        MoneyWhere<&HasMarginRelease, kRow<&CItemInfo::MarginRelease>>()),
    Row(kCurrency, 6800, L, kHidden, kTextSampleCurrency,
        Words<&RecordTextCell<&CAcctItem::BaseCurrency>>()),
    Row(kAccountValue, 6829, R, kHidden, "123456789",
        MoneyWhere<&HasAccountValue, kRow<&CItemInfo::AcctValue>>()),
    Row(kPeakExposure, 7288, R, kHidden, "123456789",
        MoneyWhere<&HasEquityBp, kRow<&CItemInfo::PeakExposure>>()),
};
// Stops the build when an entry is forgotten or left over. It compares only the counts, so a
// repeated or swapped column id would pass.
static_assert(std::size(kAcctListColumns) == kColumnCount);

// A row keeps its cells while its record is away; its cells say what is missing.
bool AcctRowPresent(const CItemInfo&) { return true; }

}  // namespace

const Table& Columns() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const Table table(kAcctListColumns, {&AcctRowPresent, nullptr});
  return table;
}

}  // namespace AcctList
