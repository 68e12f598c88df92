#pragma once
// The rows of the activity and notification logs: which pushed messages make a row and what it
// holds, the order the rows sort in, the colour each is drawn in and the text a copy carries.
// Kept apart from the window so the rules can be checked without one.

#include <array>
#include <span>
#include <utility>

#include "msglib/admin/LogMsgs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "utility/DateTimeText.h"

class CBaseMsg;

namespace ActLog {

// A row's message is cut to this many characters.
constexpr int kMaxMsgLen = 255;
// Entries asked for per page of the activity log.
constexpr int kPageSize = 250;

// A row of a log list: its entry, and the number its time sorts by while the list is sorted.
struct SRow : CLogItem {
  SRow() = default;
  explicit SRow(const CLogItem& item) : CLogItem(item) {}
  explicit SRow(CLogItem&& item) : CLogItem(std::move(item)) {}
  double sortKey = 0;
};

// A number that orders time texts as their characters compare, so a long log sorts on numbers;
// false for a text it cannot order so (other than digits, or longer than 15 characters).
bool TimeSortKey(const CString& time, double& key);

// Builds the row a pushed message makes into `row`; false when it makes none (no text, a kind
// the mode drops, or in notification mode one that is not a notification). Entries that carry no
// time of their own (a returned order, a server notice) take the server's time.
bool RowFromMessage(const CBaseMsg& msg, bool notification, OrvTime serverTime, CLogItem& row);
// A message as a row keeps it: its first kMaxMsgLen characters.
void CutMsg(CLogItem& row);
// Ascending order: by the time text (characters compared), then by the entry's number.
int CompareRows(const CLogItem& a, const CLogItem& b);

enum Colour : int {
  kBackground,
  kText,
  kBuy,
  kSell,
  kShortSale,
  kBasket,
  kNotification,
  kColourCount
};
using CColourTable = std::array<COLORREF, kColourCount>;
// Theme 1 is light; any other is dark.
CColourTable ThemeColours(int theme);
// The entry of the table a row's text is drawn in.
Colour RowColour(const CLogItem& row);

// A row's time as its column shows it: the time alone, or with `dated` the date before it.
CString TimeText(const CLogItem& row, bool dated);
// The rows as a copy carries them: per row its cells, tab-separated, the rows separated by a
// line break (none after the last).
CString CopyText(std::span<const CLogItem* const> rows, bool originColumns, bool datedTime);

}  // namespace ActLog
