#pragma once
// What the trader list makes of a station's record, apart from any window: the cells of its 26
// columns and how each sorts, the attribute letters, the status and expiry, the colours of the
// eleven themes, which stations a viewer sees, and what a pushed station update changes in a
// record. The trader list view (TraderListView.h) draws and sorts its rows by these.

#include <span>
#include <vector>

#include "guilib/ColumnTable.h"
#include "msglib/admin/StationItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CStationMaintRqstMsg;

// What the cells read besides the record: who looks at the list, and the day.
struct STraderListContext {
  // The logged-in station's type: 'S' sees every right's letters, 'M' only the traders.
  char viewerType = 0;
  // The login reply said the server may stop stations ('J' shows).
  bool serverStop = false;
  // Today as the number YYYYMMDD.
  int today = 0;
};

namespace TraderList {

enum Column : int {
  kStation,
  kDescription,
  kTraderType,
  kStationType,
  kAcctMaint,
  kShareLimit,
  kDollarLimit,
  kStatus,
  kChart,
  kAttributes,
  kExpiry,
  kNotes,
  kFirm,
  kSymbolLimit,
  kUser1,
  kBit1,
  kUser2,
  kUser3,
  kUser4,
  kUser5,
  kReserved,
  kFirm2,
  kFirm3,
  kFirm4,
  kFirm5,
  kMode,
  kColumnCount
};

// The table's width of a column that shows on a new list (measured from its heading and sample)
// and of one that starts hidden.
constexpr int kShownAtStart = 1;
constexpr int kHiddenAtStart = 0;
// The station whose row never goes.
constexpr char kDefaultStation[] = "DEFAULT";

using Table = CColumnTable<CStationItem, STraderListContext>;
const Table& Columns();

// The station's lite or trainee rights replace its expiry and symbol limit.
bool HasExtendedRights(const CStationItem& station);
// "YYYYMMDD", or empty for none.
CString EffectiveExpiry(const CStationItem& station);
// An inactive station whose expiry lies before today; no expiry never expires.
bool IsExpired(const CStationItem& station, int today);
// A locked station (status 1 without the pending mark) is drawn white on red.
bool IsLockedRow(const CStationItem& station);
CString AttributeLetters(const CStationItem& station, const STraderListContext& ctx);
// A row of the permission legend: a letter of the attribute column and what it stands for.
struct SLegendRow {
  const char* code;
  UINT text;
};
// The legend's rows for this viewer, in the column's order: the stop right only where the login
// may stop stations, two letters only for a super manager.
std::vector<SLegendRow> LegendRows(const STraderListContext& ctx);
// Whether a viewer of this type lists the station.
bool IsListedFor(char viewerType, const CStationItem& station);

struct SThemeColours {
  COLORREF status1;
  COLORREF status2;
  COLORREF expired;
  COLORREF text;
  COLORREF odd;
  COLORREF even;
  COLORREF status0;
  COLORREF grid;
  COLORREF background;
};
// Themes 1 to 11; any other number is drawn as 10.
SThemeColours ThemeColours(int theme);
// The text colour of the status cell, over the row's.
COLORREF StatusColour(const CStationItem& station, const SThemeColours& colours, int today);

// A station update copied into the record: every editable field (texts even when empty), the
// routing when the update says so; the login and the server's own fields stay.
void ApplyUpdate(CStationItem& record, const CStationMaintRqstMsg& update);

// One copied line: the cells in display order, a tab before each one that is not at the first
// position, hidden cells (width 0) left out.
CString CopyLine(std::span<const CString> cells, std::span<const int> widths);

}  // namespace TraderList
