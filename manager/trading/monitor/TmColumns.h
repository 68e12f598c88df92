#pragma once
// The monitor's column vocabulary: every column id of the order lists (1-49, 200-238) and of
// the trade lists (50-114) with its title, alignment and station gate, the text of each cell,
// the key each column sorts by, the numbered list of sortable columns behind the saved sort
// codes, and what the column filter tests. Column ids are stored in the settings and in filter
// files, so they never change.

#include <cstdint>

#include "platform/base/String.h"

class CBaseCache;
class CGlobal;
class CTmOrderRow;
class CTmTradeRow;

// What a cell's text depends on besides its row.
struct STmTextContext {
  bool abbrevSide = false;
  std::uint32_t features = 0;
  std::uint32_t features4 = 0;
  int avgPricePrec = 4;
  // Multipliers, currency rates and commissions; without it they are 1, 1 and empty.
  const CGlobal* global = nullptr;
};

namespace TmColumns {

enum class Align { kLeft, kRight, kCenter };

bool IsOrderColumn(int id);
bool IsTradeColumn(int id);
bool IsKnownColumn(int id);
// The station switch of a gated column is on (every other known column: true).
bool IsAvailable(int id, std::uint32_t features, std::uint32_t features4);
CString Title(int id);
// The width a column starts with before the user sizes it (-1 for an unknown id).
int NaturalWidth(int id);
Align AlignmentOf(int id);
// The order and trade columns in the order the column page offers them.
const int* MasterOrder(bool orders, int& count);

CString OrderCellText(const CTmOrderRow& row, int id, const STmTextContext& ctx);
CString TradeCellText(const CTmTradeRow& row, int id, const STmTextContext& ctx);

// The sortable column number k of an id (-1: not sortable), and the column of a k per family.
int SortNumberOf(int id);
int ColumnOfSortNumber(int k, bool orders);
// Sign of the comparison of two rows by the column, ascending; equal rows give 0. The time
// columns break ties by record id.
int CompareOrderRows(const CTmOrderRow& a, const CTmOrderRow& b, int id, const STmTextContext& ctx);
int CompareTradeRows(const CTmTradeRow& a, const CTmTradeRow& b, int id, const STmTextContext& ctx);

// The number a column sorts by, for the columns whose key is a number or a full date and time
// text; false for the others (and for a time text that is not 14 digits).
bool OrderSortNumber(const CTmOrderRow& row, int id, double& key);
bool TradeSortNumber(const CTmTradeRow& row, int id, double& key);
// Whether the column's ties break by record id.
bool IsTimeSortColumn(int id);

// The column filter's view of the columns.
int FilterKind(int id);
int TwinColumn(int id);
int ValueListOf(int id);
// The value a condition on the column tests; false when the column is not tested.
// A text field of the record is pointed at, not copied: a filter pass over every row stays fast.
struct SFilterCell {
  const CString& Text() const { return field ? *field : text; }
  CString text;
  const CString* field = nullptr;
  double number = 0;
  bool caseSensitive = false;
};
bool OrderFilterValue(const CTmOrderRow& row, int id, const STmTextContext& ctx, SFilterCell& cell);
bool TradeFilterValue(const CTmTradeRow& row, int id, const STmTextContext& ctx, SFilterCell& cell);
// Gate of a column's condition: false when the station lacks its switch.
bool FilterGateOpen(int id, std::uint32_t features, std::uint32_t features4);

}  // namespace TmColumns
