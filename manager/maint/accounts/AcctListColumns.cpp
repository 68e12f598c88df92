/*
 * Describes the columns of an account list and works out what their cells show, how rows sort,
 * what a selection adds up to and which colours are used. Columns() hands out one table built from
 * kColumns, whose entries carry a text and a compare callback; these get the rows and a context
 * with the number settings. The Effective functions decide which limit applies to an account, and
 * cells, sorting and totals go through them so that they work from the same figure. Theme colours
 * are worked out first by ThemeColours and then passed to CellColours for each cell. The cell
 * callbacks read row.record without a test, so they need rows that hold a record.
 */
#include "manager/maint/accounts/AcctListColumns.h"

#include <cmath>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/maint/accounts/AcctEditValues.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace AcctRows {

namespace {

using F = CAcctFields;

constexpr UINT kTextEquity = 3080;
constexpr UINT kTextEquityAccount = 7104;

// Flag bits the cells look at.
constexpr int kMaxLossSet = 0x40000;
// Tested apart from the amount, so that a minimum balance of 0 can be told from one that is not
// set.
constexpr int kMinBalSet = 0x800000;
constexpr int kDayBpShown = 0x40000000;
constexpr int kFuturesBpShown = 0x4000;
// From here on the bits belong to Flags3, while those above belong to Flags. This one has the same
// value as kFuturesBpShown, so testing the wrong word would compile and read another switch.
constexpr int kTraineeLimits = 0x4000;
constexpr int kPercentLoss = 0x400;
constexpr int kTraineePercentLoss = 0x2000;
constexpr int kDisabledDeleted = 0x8;

// Reduces a difference to -1, 0 or 1, the form the comparisons here return; a NaN gives 0, as both
// tests fail.
int Sign(double difference) { return difference > 0 ? 1 : (difference < 0 ? -1 : 0); }
// Cuts both values toward zero before comparing: 100.20 and 100.90 tie, and so do -0.5 and 0.5.
int Whole(double a, double b) { return Sign(std::trunc(a) - std::trunc(b)); }

template <CString F::*Field>
CString FieldText(const SRow& row, const SContext&) {
  // The member is a template argument, so each field gets a plain function of its own whose
  // address fits the cell table.
  return row.record.get()->*Field;
}
template <CString F::*Field>
int FieldCompare(const SRow& a, const SRow& b, const SContext&) {
  return Sign((a.record.get()->*Field).Compare(b.record.get()->*Field));
}
template <class T, T F::*Field>
int NumberCompare(const SRow& a, const SRow& b, const SContext&) {
  // Both sides become doubles before the subtraction: 2000000000 minus -2000000000 would overflow
  // an int. For char fields this orders by the code, not by the text shown for it.
  return Sign(static_cast<double>(a.record.get()->*Field) -
              static_cast<double>(b.record.get()->*Field));
}
template <double F::*Field>
int WholeCompare(const SRow& a, const SRow& b, const SContext&) {
  return Whole(a.record.get()->*Field, b.record.get()->*Field);
}
int TextOrder(const CString& a, const CString& b) { return Sign(a.Compare(b)); }

CString Amount(double value, const SContext& ctx) {
  return FormatCurrency(value, false, ctx.decimals);
}
template <double F::*Field>
CString AmountText(const SRow& row, const SContext& ctx) {
  return Amount(row.record.get()->*Field, ctx);
}

CString Plain(double value, const SContext& ctx) {
  // Without a formatter in the context the number falls back to %g, which keeps six significant
  // digits: 0.125 stays 0.125, and 1234567 becomes 1.23457e+06.
  return ctx.format ? ctx.format->FormatNumberGrouped(value, 0, 6, false)
                    : CString(FormatC("%g", value).c_str());
}

CString EnforcementText(int value) {
  static constexpr UINT kTexts[] = {3047, 7105, 7106, 7107};
  // The range test guards the array index; a value outside 0 to 3 gives an empty cell.
  return value >= 0 && value <= 3 ? LoadResText(kTexts[value]) : CString();
}

// An unknown unit adds nothing, so the rate then stands as a bare number.
CString UnitSuffix(char unit) {
  switch (unit) {
    case 'C':
      return LoadResText(6399);
    case 'D':
      return LoadResText(6903);
    case 'E':
      return LoadResText(6904);
    case 'Y':
      return LoadResText(6905);
    case 'N':
      return " %not";
    default:
      return {};
  }
}

// The commission cells name the schedule when the account pays by one.
bool BySchedule(const SRow& row) { return !row.record->CommName.IsEmpty(); }

// A named schedule wins over the account's own rate, even when both are filled in. Without one, a
// rate of zero or below leaves the cell empty and the unit is not shown either.
CString RateText(const SRow& row, const SContext& ctx) {
  if (BySchedule(row)) return LoadResText(kTextFromSchedule);
  const CAcctItem& a = *row.record;
  return a.Rate > 0 ? Plain(a.Rate, ctx) + UnitSuffix(a.Unit) : CString();
}
int RateCompare(const SRow& a, const SRow& b, const SContext&) {
  const CAcctItem& x = *a.record;
  const CAcctItem& y = *b.record;
  // Rates of different units do not compare: the unit orders them.
  if (x.Rate != 0 && y.Rate != 0 && x.Unit != y.Unit) return Sign(x.Unit - y.Unit);
  // Reached with equal units or when a rate is zero. A zero rate is compared by value whatever its
  // unit, so it sorts before a positive one. When units differ and neither rate is zero, the
  // character codes decide: 'C' comes before 'E' even if its rate is higher.
  return Sign(x.Rate - y.Rate);
}
template <double F::*Field>
CString CommissionText(const SRow& row, const SContext& ctx) {
  if (BySchedule(row)) return LoadResText(kTextFromSchedule);
  const double value = row.record.get()->*Field;
  // An addition may take off.
  const bool shown = Field == &F::Addition ? value != 0 : value > 0;
  // The test differs by instance: an Addition of -0.5 is shown, while a Min or Max of -0.5 leaves
  // the cell empty.
  return shown ? Plain(value, ctx) : CString();
}
CString PassThruText(const SRow& row, const SContext&) {
  if (BySchedule(row)) return LoadResText(kTextFromSchedule);
  return row.record->PassThru ? LoadResText(kTextYesWord) : CString();
}
template <bool F::*Field>
CString YesText(const SRow& row, const SContext&) {
  return row.record.get()->*Field ? LoadResText(kTextYesWord) : CString();
}
template <bool F::*Field>
int SwitchCompare(const SRow& a, const SRow& b, const SContext&) {
  // Turns the switches into 0 and 1, so rows with the switch off come first in ascending order.
  return Sign((a.record.get()->*Field ? 1 : 0) - (b.record.get()->*Field ? 1 : 0));
}

template <int F::*Field>
CString CountText(const SRow& row, const SContext&) {
  const int value = row.record.get()->*Field;
  // Zero and negative counts leave the cell empty instead of showing a 0.
  return value > 0 ? CString(FormatC("%d", value).c_str()) : CString();
}
template <double F::*Field>
CString DollarText(const SRow& row, const SContext&) {
  const double value = row.record.get()->*Field;
  // The last argument is fixed at false, so unlike Amount this ignores the decimals setting of the
  // context.
  return value > 0 ? FormatCurrency(value, true, false) : CString();
}
template <double F::*Value, int F::*Unit>
CString AwayText(const SRow& row, const SContext& ctx) {
  const double value = row.record.get()->*Value;
  if (value <= 0) return {};
  // Unit 0 puts the currency symbol in front of the number and any other unit puts a percent sign
  // behind it. Without a formatter, a value of 5 with unit 1 reads 5%.
  return row.record.get()->*Unit == 0 ? ctx.currencySymbol.LeftWhole(4) + Plain(value, ctx)
                                      : Plain(value, ctx) + "%";
}

// The figure and its kind come from two functions, EffectiveMaxLoss and IsMaxLossPercent. They
// have to pick by the same Flags3 bits, or a percentage would be shown as money.
CString MaxLossText(const SRow& row, const SContext& ctx) {
  const CAcctItem& a = *row.record;
  if (!(a.Flags & kMaxLossSet)) return {};
  const double loss = EffectiveMaxLoss(a);
  return IsMaxLossPercent(a) ? FormatCurrency(loss, false, ctx.decimals) + "%"
                             : FormatCurrency(loss, true, ctx.decimals);
}
// An account without the bit counts as 0 whatever its fields hold, so rows with an empty cell sort
// together.
double SortedMaxLoss(const CAcctItem& a) { return a.Flags & kMaxLossSet ? EffectiveMaxLoss(a) : 0; }

// Two separate cases fill this cell. Instrument 'E' with its bit shows the day or night figure;
// instrument 'F' with its own bit shows ExposureLmt, the same in both columns. Every other
// combination leaves the cell empty.
CString BuyingPowerText(const SRow& row, const SContext& ctx, bool day) {
  const CAcctItem& a = *row.record;
  if (a.Instrument == 'E' && (a.Flags & kDayBpShown)) {
    return Amount(day ? EffectiveDayBuyingPower(a) : EffectiveNightBuyingPower(a), ctx);
  }
  if (a.Instrument == 'F' && (a.Flags & kFuturesBpShown)) return Amount(a.ExposureLmt, ctx);
  return {};
}

CString InstrumentText(const SRow& row, const SContext&) {
  const CString text = CCodeTexts::InstrumentCodeToString(row.record->Instrument);
  // The swap goes by the text, not by the code, so it applies to whichever instrument code yields
  // the kTextEquity text.
  return text == LoadResText(kTextEquity) ? LoadResText(kTextEquityAccount) : text;
}

using Column = SColumn<SRow, SContext>;
using Cells = SColumnCells<SRow, SContext>;
constexpr auto L = ColumnAlign::kLeft;
constexpr auto R = ColumnAlign::kRight;
constexpr auto C = ColumnAlign::kCenter;

template <CString F::*Field>
constexpr Cells TextCells() {
  // Text and order come from the same field here. Not every entry below has both callbacks:
  // kAttributes has no compare, and kAlwaysEmpty and kNeverFilled have neither.
  return {.text = &FieldText<Field>, .compare = &FieldCompare<Field>};
}

// Width -1: sized to the heading and sample when shown at the start; 0 hidden.
const Column kColumns[] = {
    {0, 2729, L, -1, TextCells<&F::Acct>(), 0, 0, nullptr, 7061},
    {1, 2731, L, -1, TextCells<&F::GroupId>(), 0, 0, nullptr, 6774},
    {2, 3918, L, -1, TextCells<&F::Description>(), 0, 0, nullptr, 7062},
    {3, 7063, L, -1, TextCells<&F::BoAcct>(), 0, 0, nullptr, "1234567890"},
    {4,
     4541,
     L,
     -1,
     {.text = [](const SRow& r,
                 const SContext&) { return OrvGuiAcctTypeCodeToString(r.record->AcctType); },
      .compare = &NumberCompare<char, &F::AcctType>},
     0,
     0,
     nullptr,
     6611},
    {5,
     7065,
     L,
     -1,
     {.text = [](const SRow& r,
                 const SContext&) { return OrvGuiAcctClassCodeToString(r.record->AcctClass); },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // Sorts by the text on screen; the account type and origin columns beside it sort by
            // their codes instead.
            return TextOrder(OrvGuiAcctClassCodeToString(a.record->AcctClass),
                             OrvGuiAcctClassCodeToString(b.record->AcctClass));
          }},
     0,
     0,
     nullptr,
     3599},
    {6,
     7066,
     L,
     -1,
     {.text = [](const SRow& r,
                 const SContext&) { return OrvGuiOriginCodeToString(r.record->Origin); },
      .compare = &NumberCompare<char, &F::Origin>},
     0,
     0,
     nullptr,
     7067},
    {7,
     7068,
     L,
     -1,
     {.text = [](const SRow& r,
                 const SContext&) { return EnforcementText(r.record->ShortSaleEnforcement); },
      .compare = &NumberCompare<int, &F::ShortSaleEnforcement>},
     0,
     0,
     nullptr,
     3047},
    {kCommRate, 7069, R, -1, {.text = &RateText, .compare = &RateCompare}, 0, 0, nullptr, 7070},
    {kCommMin,
     7071,
     R,
     -1,
     {.text = &CommissionText<&F::Min>, .compare = &NumberCompare<double, &F::Min>},
     0,
     0,
     nullptr,
     7072},
    {kCommMax,
     7073,
     R,
     -1,
     {.text = &CommissionText<&F::Max>, .compare = &NumberCompare<double, &F::Max>},
     0,
     0,
     nullptr,
     7072},
    {kCommAddition,
     7074,
     R,
     -1,
     {.text = &CommissionText<&F::Addition>, .compare = &NumberCompare<double, &F::Addition>},
     0,
     0,
     nullptr,
     7072},
    {kPassThru,
     7075,
     C,
     0,
     {.text = &PassThruText, .compare = &SwitchCompare<&F::PassThru>},
     0,
     0,
     nullptr,
     4689},
    {13,
     7076,
     C,
     0,
     {.text = &YesText<&F::CarryOverPosition>, .compare = &SwitchCompare<&F::CarryOverPosition>},
     0,
     0,
     nullptr,
     4689},
    {kExposure,
     7077,
     R,
     0,
     {.text =
          [](const SRow& r, const SContext& ctx) {
            // Only a limit above zero is shown, so an empty cell can stand for zero as well as for
            // a negative value.
            return r.record->ExposureLmt > 0 ? Amount(r.record->ExposureLmt, ctx) : CString();
          },
      .compare = &WholeCompare<&F::ExposureLmt>},
     0,
     0,
     nullptr,
     7078},
    {15, 7079, L, 0, TextCells<&F::ClearId>(), 0, 0, nullptr, "ABCDEFGHI"},
    {16,
     "HTBX",
     C,
     0,
     {.text = &YesText<&F::HardToBorrow>, .compare = &SwitchCompare<&F::HardToBorrow>},
     0,
     0,
     nullptr,
     4689},
    {17,
     7080,
     L,
     0,
     {.text = [](const SRow& r,
                 const SContext& ctx) { return ctx.boGroups ? r.record->BoGroupId : CString(); },
      .compare = &FieldCompare<&F::BoGroupId>},
     0,
     0,
     nullptr,
     6774},
    {kAlwaysEmpty, 7081, L, 0, {}, 0, 0, nullptr, 6774},
    {19,
     7082,
     L,
     0,
     {.text = [](const SRow& r,
                 const SContext&) { return EnforcementText(r.record->LongSaleEnforcement); },
      .compare = &NumberCompare<int, &F::LongSaleEnforcement>},
     0,
     0,
     nullptr,
     3047},
    {kNeverFilled, 7083, C, 0, {}, 0, 0, nullptr, 4690},
    {kMaintExcess,
     "Maint Excess",
     R,
     0,
     {.text = &AmountText<&F::MaintExcess>, .compare = &WholeCompare<&F::MaintExcess>},
     0,
     0,
     nullptr,
     7078},
    {kAttributes,
     7047,
     L,
     0,
     {.text = [](const SRow& r, const SContext&) { return AttributeLetters(*r.record); }},
     0,
     0,
     nullptr,
     7084},
    {23, 7085, L, 0, TextCells<&F::CommName>(), 0, 0, nullptr, 7084},
    {24, 7086, L, 0, TextCells<&F::User1>(), 0, 0, nullptr, 7084},
    {25, 7087, L, 0, TextCells<&F::User2>(), 0, 0, nullptr, 7084},
    {26, 7088, L, 0, TextCells<&F::User3>(), 0, 0, nullptr, 7084},
    {27, 7089, L, 0, TextCells<&F::User4>(), 0, 0, nullptr, 7084},
    {28, 7090, L, 0, TextCells<&F::User5>(), 0, 0, nullptr, 7084},
    {kEquity,
     6790,
     R,
     0,
     {.text = &AmountText<&F::Equity>, .compare = &WholeCompare<&F::Equity>},
     0,
     0,
     nullptr,
     7078},
    {kInstrument,
     4593,
     L,
     0,
     {.text = &InstrumentText,
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // Orders by the text of the code, so the sequence follows the words loaded for it and
            // not the letters stored in the record.
            return TextOrder(CCodeTexts::InstrumentCodeToString(a.record->Instrument),
                             CCodeTexts::InstrumentCodeToString(b.record->Instrument));
          }},
     0,
     0,
     nullptr,
     7084},
    {31,
     2741,
     L,
     0,
     {.text =
          [](const SRow& r, const SContext&) {
            const CString& time = r.record->UpdateTime;
            // Date and time are both taken from the one stored string.
            return ToDateDisplayGui(time) + " " + ToTimeDisplay(time.GetString());
          },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // Compares the stored strings and not the displayed dates, so a change of date format
            // leaves the order alone.
            return TextOrder(a.record->UpdateTime, b.record->UpdateTime);
          }},
     0,
     0,
     nullptr,
     7091},
    {32,
     7092,
     L,
     0,
     {.text = [](const SRow& r, const SContext&) { return r.record->UpdatePid; },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            return TextOrder(a.record->UpdatePid, b.record->UpdatePid);
          }},
     0,
     0,
     nullptr,
     7084},
    {33,
     3731,
     L,
     0,
     {.text = [](const SRow& r, const SContext&) { return r.record->UpdateIp; },
      .compare = [](const SRow& a, const SRow& b,
                    const SContext&) { return TextOrder(a.record->UpdateIp, b.record->UpdateIp); }},
     0,
     0,
     nullptr,
     "111.111.111.111"},
    {kMaxLoss,
     6798,
     R,
     0,
     {.text = &MaxLossText,
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            return Whole(SortedMaxLoss(*a.record), SortedMaxLoss(*b.record));
          }},
     0,
     0,
     nullptr,
     7078},
    {35,
     7096,
     L,
     0,
     {.text =
          [](const SRow& r, const SContext&) {
            // Tests the same bit as MaxLossText, so an action is never shown beside an empty
            // limit.
            return r.record->Flags & kMaxLossSet ? RiskActionText(r.record->MaxLossAction)
                                                 : CString();
          },
      .compare = &NumberCompare<char, &F::MaxLossAction>},
     0,
     0,
     nullptr,
     7084},
    {kMinBal,
     7097,
     R,
     0,
     {.text =
          [](const SRow& r, const SContext& ctx) {
            // The bit decides and not the amount, so a minimum balance of 0 that was set is shown.
            return r.record->Flags & kMinBalSet ? Amount(r.record->MinBal, ctx) : CString();
          },
      .compare = &WholeCompare<&F::MinBal>},
     0,
     0,
     nullptr,
     7078},
    {37,
     7093,
     L,
     0,
     {.text =
          [](const SRow& r, const SContext&) {
            return r.record->Flags & kMinBalSet ? RiskActionText(r.record->MinBalAction)
                                                : CString();
          },
      .compare = &NumberCompare<char, &F::MinBalAction>},
     0,
     0,
     nullptr,
     7084},
    {kStatus,
     2722,
     L,
     0,
     {.text = [](const SRow& r,
                 const SContext&) { return CCodeTexts::AcctStatusToText(r.record.get()); },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // Both sides go through the function that fills the cell, so rows are ordered by the
            // wording the user sees.
            return TextOrder(CCodeTexts::AcctStatusToText(a.record.get()),
                             CCodeTexts::AcctStatusToText(b.record.get()));
          }},
     0,
     0,
     nullptr,
     3085},
    {kDayBuyingPower,
     6792,
     R,
     0,
     {.text = [](const SRow& r, const SContext& ctx) { return BuyingPowerText(r, ctx, true); },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // Uses the figure after trainee limits, so an account held down to 10000 sorts as
            // 10000 and not by its own higher limit.
            return Whole(EffectiveDayBuyingPower(*a.record), EffectiveDayBuyingPower(*b.record));
          }},
     0,
     0,
     nullptr,
     7078},
    {40, 7049, L, 0, TextCells<&F::Notes>(), 0, 0, nullptr, 7084},
    {kNightBuyingPower,
     6793,
     R,
     0,
     {.text = [](const SRow& r, const SContext& ctx) { return BuyingPowerText(r, ctx, false); },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            return Whole(EffectiveNightBuyingPower(*a.record),
                         EffectiveNightBuyingPower(*b.record));
          }},
     0,
     0,
     nullptr,
     7078},
    {42,
     7353,
     R,
     0,
     {.text = &CountText<&F::MaxOptionsQty>, .compare = &NumberCompare<int, &F::MaxOptionsQty>},
     0,
     0,
     nullptr,
     7099},
    {43,
     7100,
     R,
     0,
     {.text = &CountText<&F::MaxOptionsPos>, .compare = &NumberCompare<int, &F::MaxOptionsPos>},
     0,
     0,
     nullptr,
     7099},
    {44, 6800, L, 0, TextCells<&F::BaseCurrency>(), 0, 0, nullptr, 2981},
    {45,
     7351,
     L,
     0,
     {.text = [](const SRow& r,
                 const SContext&) { return CCodeTexts::AccountTypeText(r.record->OatsAcctType); },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            return TextOrder(CCodeTexts::AccountTypeText(a.record->OatsAcctType),
                             CCodeTexts::AccountTypeText(b.record->OatsAcctType));
          }},
     0,
     0,
     nullptr,
     6611},
    {46,
     7045,
     R,
     0,
     {.text = &CountText<&F::MaxQty>, .compare = &NumberCompare<int, &F::MaxQty>},
     0,
     0,
     nullptr,
     2981},
    {47,
     7046,
     R,
     0,
     {.text = &DollarText<&F::MaxDollar>, .compare = &NumberCompare<double, &F::MaxDollar>},
     0,
     0,
     nullptr,
     2981},
    {48,
     7354,
     R,
     0,
     {.text = &DollarText<&F::MaxOptionsDollar>,
      .compare = &NumberCompare<double, &F::MaxOptionsDollar>},
     0,
     0,
     nullptr,
     2981},
    {49,
     7355,
     R,
     0,
     {.text = &AwayText<&F::AwayValue, &F::AwayUnit>,
      .compare = &NumberCompare<double, &F::AwayValue>},
     0,
     0,
     nullptr,
     2981},
    {50,
     7356,
     R,
     0,
     {.text = &AwayText<&F::OptionsAwayValue, &F::OptionsAwayUnit>,
      .compare = &NumberCompare<double, &F::OptionsAwayValue>},
     0,
     0,
     nullptr,
     2981},
    {kTrainee,
     4545,
     L,
     0,
     {.text =
          [](const SRow& r, const SContext&) {
            return CCodeTexts::TraineeKindText(r.record->LiteMode,
                                               static_cast<unsigned>(r.record->Flags3), false);
          },
      .compare =
          [](const SRow& a, const SRow& b, const SContext&) {
            // The arguments have to match those of the text callback above, or the rows would be
            // ordered by a text that is not shown.
            return TextOrder(
                CCodeTexts::TraineeKindText(a.record->LiteMode,
                                            static_cast<unsigned>(a.record->Flags3), false),
                CCodeTexts::TraineeKindText(b.record->LiteMode,
                                            static_cast<unsigned>(b.record->Flags3), false));
          }},
     0,
     0,
     nullptr,
     "ABCDEFGH"},
};

struct SLetter {
  // Tested against an int flag word. The highest bit in the tables is 0x40000000; 0x80000000 would
  // not fit here without narrowing, which the braces reject.
  int bit;
  const char* letters;
};
// The order of the entries sets the order of the letters in the cell, not the value of the bits:
// 0x8 comes after 0x20 so that H follows G. Some bits are also tested by name above: Q is
// kFuturesBpShown, U is kMaxLossSet and c is kDayBpShown.
constexpr SLetter kFlagsLetters[] = {
    {0x4, "E"},       {0x10, "F"},      {0x20, "G"},      {0x8, "H"},       {0x40, "I"},
    {0x80, "J"},      {0x100, "K"},     {0x200, "L"},     {0x400, "M"},     {0x800, "N"},
    {0x1000, "O"},    {0x2000, "P"},    {0x4000, "Q"},    {0x8000, "R"},    {0x10000, "S"},
    {0x20000, "T"},   {0x40000, "U"},   {0x80000, "V"},   {0x100000, "W"},  {0x200000, "X"},
    {0x400000, "Y"},  {0x2000000, "Z"}, {0x4000000, "a"}, {0x8000000, "b"}, {0x40000000, "c"},
    {0x20000000, "d"}};
constexpr SLetter kFlags2Letters[] = {
    {0x1, "e"},        {0x2, "f"},       {0x4, "g"},       {0x10, "h"},      {0x20, "i"},
    {0x40, "j"},       {0x200, "l"},     {0x800, "m"},     {0x2000, "p"},    {0x4000, "q"},
    {0x8000, "r"},     {0x10000, "s"},   {0x20000, "t"},   {0x200000, "u"},  {0x800000, "x"},
    {0x1000000, "y"},  {0x2000000, "z"}, {0x4000000, "1"}, {0x8000000, "2"}, {0x10000000, "3"},
    {0x20000000, "4"}, {0x40000000, "5"}};
// Not every bit in use has a letter: kDisabledDeleted, kPercentLoss, kTraineePercentLoss and
// kTraineeLimits are left out here.
constexpr SLetter kFlags3Letters[] = {{0x1, "6"},    {0x2, "7"},    {0x4, "8"},   {0x10, "9"},
                                      {0x20, "AA"},  {0x40, "BB"},  {0x80, "CC"}, {0x100, "DD"},
                                      {0x200, "EE"}, {0x1000, "FF"}};
// Kept out of kFlags2Letters because GG has to follow FF, which comes from Flags3. Merged into
// that table it would be written ahead of 6.
constexpr SLetter kFlags2LateLetters[] = {{0x400000, "GG"}};
constexpr SLetter kFlags3LateLetters[] = {{0x8000, "HH"}, {0x10000, "II"}, {0x80000, "JJ"}};
constexpr SLetter kFlags2LastLetters[] = {{0x100000, "KK"}};

void AddLetters(CString& text, const char* letters) {
  // The space goes in only between entries, so the text has none at either end.
  if (!text.IsEmpty()) text += " ";
  text += letters;
}
// Adds to what is already in the text, so the order of the calls matters as much as the order
// within a table.
void AddFlagLetters(CString& text, int word, std::span<const SLetter> table) {
  for (const SLetter& letter : table) {
    if (word & letter.bit) AddLetters(text, letter.letters);
  }
}

// Has to cover the same columns as TotalCaption. A column added only here would get no total,
// since TotalText stops at an empty caption; one added only there would show a total of 0.
double TotalOf(const CAcctItem& a, int column) {
  switch (column) {
    case kExposure:
      return a.ExposureLmt;
    case kMaintExcess:
      return a.MaintExcess;
    case kEquity:
      return a.Equity;
    case kMaxLoss:
      // Percentages and amounts of money go into the sum as bare numbers, as this function returns
      // no unit.
      return EffectiveMaxLoss(a);
    case kMinBal:
      return a.MinBal;
    case kDayBuyingPower:
      return EffectiveDayBuyingPower(a);
    case kNightBuyingPower:
      return EffectiveNightBuyingPower(a);
    default:
      return 0;
  }
}

// An empty caption also marks a column that is not totalled.
CString TotalCaption(int column) {
  switch (column) {
    case kExposure:
      return LoadResText(7109);
    case kMaintExcess:
      return "Total Maint Excess:  ";
    case kEquity:
      return LoadResText(7111);
    case kMaxLoss:
      return LoadResText(7114);
    case kMinBal:
      return LoadResText(7115);
    case kDayBuyingPower:
      return LoadResText(7112);
    case kNightBuyingPower:
      return LoadResText(7113);
    default:
      return {};
  }
}

}  // namespace

const Table& Columns() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The predicate marks rows without a record, which the cell callbacks could not read.
  static const Table table(kColumns,
                           {[](const SRow& row) { return row.record != nullptr; }, nullptr});
  return table;
}

CString Sample(int id) { return Columns().Sample(id); }
// Relies on the -1 that kColumns uses as a marker. Giving a column a fixed positive width there
// would make this false, although that column is not hidden.
bool StartsShown(int id) { return Columns().Width(id) < 0; }

double EffectiveDayBuyingPower(const CAcctItem& a) {
  // With trainee limits on, the lower figure counts: 50000 and 10000 give 10000. A second figure
  // of 0 brings a positive limit down to 0; it does not mean that no limit applies.
  return a.Flags3 & kTraineeLimits ? std::min(a.DayBuyPower, a.DayBuyPowerLite) : a.DayBuyPower;
}
double EffectiveNightBuyingPower(const CAcctItem& a) {
  return a.Flags3 & kTraineeLimits ? std::min(a.NightBuyPower, a.NightBuyPowerLite)
                                   : a.NightBuyPower;
}
// Takes the percentage or the amount first and then the lower of two values of that kind, so the
// two are never mixed. Flags3 of 0x6000 with percentages of 5 and 2 gives 2; 0x4000 with amounts
// of 1000 and 300 gives 300. Under trainee limits kPercentLoss is not looked at.
double EffectiveMaxLoss(const CAcctItem& a) {
  if (!(a.Flags3 & kTraineeLimits)) return a.Flags3 & kPercentLoss ? a.MaxLossPct : a.MaxLoss;
  return a.Flags3 & kTraineePercentLoss ? std::min(a.MaxLossPct, a.MaxLossPctLite)
                                        : std::min(a.MaxLoss, a.MaxLossLite);
}
bool IsMaxLossPercent(const CAcctItem& a) {
  // The inner choice picks which of the two percent bits counts. Flags3 of 0x4400 gives false:
  // with kTraineeLimits on, 0x2000 is tested and the 0x400 has no say.
  return (a.Flags3 & (a.Flags3 & kTraineeLimits ? kTraineePercentLoss : kPercentLoss)) != 0;
}

// The calls run in the order the letters should appear, which is why Flags2 and Flags3 are each
// visited more than once. With PassThru on, no schedule, Flags of 0x14 and Flags3 of 0x1, the text
// is "A E F 6".
CString AttributeLetters(const CAcctItem& a) {
  CString text;
  // PassThru counts only without a schedule, in line with PassThruText, which names the schedule
  // instead.
  if (a.PassThru && a.CommName.IsEmpty()) AddLetters(text, "A");
  if (a.CarryOverPosition) AddLetters(text, "B");
  if (a.HardToBorrow) AddLetters(text, "C");
  AddFlagLetters(text, a.Flags, kFlagsLetters);
  AddFlagLetters(text, a.Flags2, kFlags2Letters);
  AddFlagLetters(text, a.Flags3, kFlags3Letters);
  AddFlagLetters(text, a.Flags2, kFlags2LateLetters);
  AddFlagLetters(text, a.Flags3, kFlags3LateLetters);
  AddFlagLetters(text, a.Flags2, kFlags2LastLetters);
  return text;
}

// The qualified call returns a text id. Without the namespace the name would find this function
// itself.
CString RiskActionText(char action) { return LoadResText(AcctEdit::RiskActionText(action)); }

CString TotalText(std::span<const SRow* const> selected, int column, const SContext& ctx) {
  const CString caption = TotalCaption(column);
  // A total needs at least two selected rows, and the size is checked before any are skipped: a
  // selection of two with one empty entry still gets a total, made up of the other row alone.
  if (selected.size() < 2 || caption.IsEmpty()) return {};
  double total = 0;
  for (const SRow* row : selected) {
    if (row && row->record) total += TotalOf(*row->record, column);
  }
  return caption + FormatCurrency(total, false, ctx.decimals);
}

STheme ThemeColours(int theme) {
  STheme t{RGB(255, 255, 255), RGB(0, 0, 0),
           RGB(0, 0, 0),       RGB(0, 0, 0),
           RGB(0, 0, 0),       {RGB(0, 255, 0), RGB(255, 192, 192), RGB(255, 255, 0)}};
  // The rows are striped by parity: CellColours takes evenRow for item 0 and oddRow for item 1.
  const auto set = [&](COLORREF even, COLORREF odd) {
    t.evenRow = even;
    t.oddRow = odd;
  };
  // For the themes with white rows, where text and status colours have to be dark. The three
  // status colours stand in the order of AcctStatus 0, 1 and 2.
  const auto light = [&] {
    t.text = RGB(0, 0, 0);
    t.grid = RGB(192, 192, 192);
    t.statusText = {RGB(0, 128, 0), RGB(255, 0, 0), RGB(128, 128, 0)};
  };
  switch (theme) {
    case 1:
      set(RGB(58, 110, 165), RGB(35, 66, 101));
      break;
    case 2:
      set(RGB(0, 0, 204), RGB(0, 0, 148));
      break;
    case 3:
      set(RGB(88, 128, 120), RGB(131, 75, 131));
      break;
    case 4:
      set(RGB(150, 130, 92), RGB(101, 87, 63));
      break;
    case 5:
      set(RGB(58, 112, 58), RGB(33, 63, 33));
      break;
    case 6:
      set(RGB(0, 64, 0), RGB(0, 0, 0));
      t.grid = RGB(80, 80, 80);
      break;
    case 7:
      set(RGB(255, 255, 255), RGB(224, 224, 224));
      light();
      break;
    case 8:
      set(RGB(64, 0, 0), RGB(0, 0, 0));
      t.grid = RGB(64, 64, 64);
      // Replaces only the colour of status 1; those of statuses 0 and 2 stay as set at the top.
      t.statusText[1] = RGB(255, 96, 96);
      break;
    case 9:
      set(RGB(0, 0, 64), RGB(0, 0, 0));
      t.grid = RGB(64, 64, 64);
      t.statusText[1] = RGB(255, 96, 96);
      break;
    // Both rows are white here, so only the grid lines set the rows apart.
    case 11:
      set(RGB(255, 255, 255), RGB(255, 255, 255));
      light();
      break;
    // Numbers without a case of their own, 0 and 10 among them, get the black theme.
    default:
      set(RGB(0, 0, 0), RGB(0, 0, 0));
      t.grid = RGB(64, 64, 64);
      t.statusText[1] = RGB(255, 96, 96);
      break;
  }
  // Has to follow the switch, as it reads the odd row colour chosen there. Theme 7 is the
  // exception: its odd rows are grey, and the background takes the white of the even ones.
  t.background = theme == 7 ? RGB(255, 255, 255) : t.oddRow;
  return t;
}

// Starts from the stripe of the row and lets the status override it. With hiliteByStatus on, a
// known status colours every cell of the row and the colour for the status column is never
// reached; otherwise only that column changes, and only its text.
SCellColours CellColours(const CAcctItem* acct, int item, int column, const STheme& theme,
                         const SStatusColours& status, bool hiliteByStatus) {
  SCellColours colours{item % 2 ? theme.oddRow : theme.evenRow, theme.text};
  // A row without an account keeps its plain stripe.
  if (!acct) return colours;
  if (hiliteByStatus) {
    switch (acct->AcctStatus) {
      case 0:
        return {status.enabledBack, status.enabledText};
      case 1:
        // Status 1 covers two states, and the kDisabledDeleted bit in Flags3 tells deleted
        // accounts from disabled ones.
        return acct->Flags3 & kDisabledDeleted
                   ? SCellColours{status.deletedBack, status.deletedText}
                   : SCellColours{status.disabledBack, status.disabledText};
      case 2:
        return {status.closeOnlyBack, status.closeOnlyText};
      default:
        return colours;
    }
  }
  // The range test guards the index into the three status colours; any other status keeps the
  // theme's text colour.
  if (column == kStatus && acct->AcctStatus >= 0 && acct->AcctStatus <= 2) {
    colours.text = theme.statusText[static_cast<std::size_t>(acct->AcctStatus)];
  }
  return colours;
}

}  // namespace AcctRows
