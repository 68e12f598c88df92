#pragma once
// The supervisor's account list as a column table: one row per account of the cache, each
// holding the cache's record by a handle, 52 columns of identity, commission, limits, balances and
// status, the attribute letters, the totals the header shows over a selection, and the list's
// colour themes and status colours.

#include <array>
#include <span>

#include "guilib/ColumnTable.h"
#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAcctItem;
class CFormatting;

namespace AcctRows {

// A listed account. The record is the cache's (it updates accounts in place, and the handle finds
// the account again by its name after a reload); the name is what the row listed last, so that
// an update finds the row even after a rename, and a row whose record was dropped with the
// accounts still goes by its name.
struct SRow {
  CAcctRef record;
  CString name;
};

// What the cells read besides the row.
struct SContext {
  const CFormatting* format = nullptr;
  // Amounts with cents, as the main list's "Decimals" setting says.
  bool decimals = true;
  // The station sees back-office groups.
  bool boGroups = false;
  // What an amount of money, not a percentage, is written with.
  CString currencySymbol = "$";
};

enum EColumn : int {
  kAccount = 0,
  kCommRate = 8,
  kCommMin = 9,
  kCommMax = 10,
  kCommAddition = 11,
  kPassThru = 12,
  kExposure = 14,
  kAlwaysEmpty = 18,
  kNeverFilled = 20,
  kMaintExcess = 21,
  kAttributes = 22,
  kEquity = 29,
  kInstrument = 30,
  kMaxLoss = 34,
  kMinBal = 36,
  kStatus = 38,
  kDayBuyingPower = 39,
  kNightBuyingPower = 41,
  kTrainee = 51,
};
constexpr int kColumnCount = 52;

using Table = CColumnTable<SRow, SContext>;
const Table& Columns();
// The heading and width sample of a column, and whether it has a width before the user gave it
// one.
CString Sample(int id);
bool StartsShown(int id);

// The limits that apply with the trainee limits switched on.
double EffectiveDayBuyingPower(const CAcctItem& acct);
double EffectiveNightBuyingPower(const CAcctItem& acct);
double EffectiveMaxLoss(const CAcctItem& acct);
bool IsMaxLossPercent(const CAcctItem& acct);

// The account's attribute letters, blank-separated.
CString AttributeLetters(const CAcctItem& acct);
// The text of a risk action letter.
CString RiskActionText(char action);

// The header's tooltip over a column: the total of the selected rows for the columns that sum,
// empty for the others and for fewer than two rows.
CString TotalText(std::span<const SRow* const> selected, int column, const SContext& ctx);

// The colours of a theme; themes outside 1 to 11 paint as 10.
struct STheme {
  COLORREF text;
  COLORREF evenRow;
  COLORREF oddRow;
  COLORREF grid;
  COLORREF background;
  // The status column's text for statuses 0, 1 and 2.
  std::array<COLORREF, 3> statusText;
};
STheme ThemeColours(int theme);

// The colours of the account states, as the settings keep them.
struct SStatusColours {
  COLORREF enabledBack = RGB(0, 255, 0);
  COLORREF disabledBack = RGB(255, 0, 0);
  COLORREF deletedBack = RGB(255, 0, 0);
  COLORREF closeOnlyBack = RGB(255, 255, 0);
  COLORREF enabledText = RGB(0, 0, 0);
  COLORREF disabledText = RGB(255, 255, 255);
  COLORREF deletedText = RGB(255, 255, 255);
  COLORREF closeOnlyText = RGB(0, 0, 0);
};

// The colours of one cell: the theme's row colours, whole rows by account status when
// highlighting is on, else the status column's text by status.
struct SCellColours {
  COLORREF back;
  COLORREF text;
};
SCellColours CellColours(const CAcctItem* acct, int item, int column, const STheme& theme,
                         const SStatusColours& status, bool hiliteByStatus);

}  // namespace AcctRows
