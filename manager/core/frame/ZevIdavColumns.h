#pragma once
// The columns of the main account list (ZevIdavView.h) as one table: one row per column of an
// account's totals record with its title, alignment, the text it is first sized to and its
// cells' text, sort order, filter value and colour.

#include "guilib/ColumnTable.h"

class CItemInfo;
class CZevIdavView;

namespace AcctList {

// The column ids: the numbers the layout file keeps the order and widths under, and the filter
// files their conditions.
enum EColumn : int {
  kAccount = 0,
  kGroup = 1,
  kDescription = 2,
  kPosition = 3,
  kRealized = 4,
  kUnrealized = 5,
  kTotalPnl = 6,
  kSharesBot = 7,
  kSharesSld = 8,
  kDollarsBot = 9,
  kDollarsSld = 10,
  kTicketsBot = 11,
  kTicketsSld = 12,
  kOpenPosition = 13,
  kLongShares = 14,
  kShortShares = 15,
  kLongExposure = 16,
  kShortExposure = 17,
  kTotalExposure = 18,
  kNetExposure = 19,
  kSharesSldLong = 20,
  kSharesSldShort = 21,
  kDollarsSldLong = 22,
  kDollarsSldShort = 23,
  kTicketsSldLong = 24,
  kTicketsSldShort = 25,
  kSharesTraded = 26,
  kMaintExcess = 27,
  kLeverage = 28,
  kNetPosition = 29,
  // Kept for the stored layouts: the balance column took its place.
  kRetired = 30,
  kEquity = 31,
  kType = 32,
  kBalance = 33,
  kStatus = 34,
  kDayBp = 35,
  kNightBp = 36,
  kBpLeft = 37,
  kEquityBp = 38,
  kFloatBp = 39,
  kDayPnl = 40,
  kExchSurplus = 41,
  kBpLeftGross = 42,
  kMaxLoss = 43,
  kMarginRelease = 44,
  kCurrency = 45,
  kAccountValue = 46,
  kPeakExposure = 47,
  kColumnCount = 48
};

// What the cells read besides the row: the window's switch for cents and its theme's colours.
struct SCellContext {
  const CZevIdavView* view = nullptr;
};

using Table = CColumnTable<CItemInfo, SCellContext>;

// A column's starting width before the user sizes it: wide enough for its title and its sample
// in the list's font; a column of width 0 starts hidden.
constexpr int kWidthOfSample = -2;

const Table& Columns();

}  // namespace AcctList
