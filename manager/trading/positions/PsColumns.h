#pragma once
// The position summary's 90 columns: each column id's title, alignment and starting width, the
// text of a cell and of the totals row, the value a sort compares and a filter tests, and the
// colour of a cell's text. Column ids are stored in the settings and in filter files, so they
// never change; the list shows column id c at header position c + 1, after a zero-width lead
// column, and a filler column (id 90) ends it.

#include <cstdint>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBaseCache;
class CGlobal;
class CPosRow;
class CPositionItemEx;

// What a cell depends on besides its row.
struct SPsContext {
  const CGlobal* global = nullptr;  // formats, market permissions, account holders
  std::uint32_t features = 0;
  bool showLastTick = false;
  bool sizeHundreds = false;
  bool volThousands = false;
  bool minPrecision = false;
  int volThreshold = 0;
  int precision = 2;
  int avgPricePrec = 4;
  bool expAbs = false;
};

// The colours and options a cell's text colour follows.
struct SPsColors {
  COLORREF first = RGB(0, 0, 64);
  COLORREF second = RGB(0, 0, 0);
  COLORREF grid = RGB(80, 80, 80);
  COLORREF text = RGB(255, 255, 255);
  COLORREF pos = RGB(0, 255, 0);
  COLORREF neg = RGB(255, 96, 96);
  COLORREF longColor = RGB(0, 255, 255);
  COLORREF shortColor = RGB(255, 96, 96);
  COLORREF total = RGB(0, 0, 0);
};

namespace PsColumns {

constexpr int kColumnCount = 90;
constexpr int kFillerId = 90;
constexpr int kHeaderCount = 92;
constexpr int kFillerWidth = 70;
// The bid and ask size cell, drawn by the row painter.
constexpr int kSizeColumn = 42;

enum Align : int { kLeft = 0, kCenter = 1, kRight = 2 };

UINT Title(int id);
int DefaultWidth(int id);
// By header position, as the painter and printing align a cell.
int AlignOfPosition(int position);

CString CellText(const CPosRow& row, int id, const SPsContext& ctx);
// The totals row's text of a column (the caller decides whether the column shows a total).
CString TotalsText(const CPositionItemEx& totals, int id, const SPsContext& ctx);
// -1, 0 or 1; flat positions and nets last in both directions, negated for descending.
int CompareRows(const CPosRow* a, const CPosRow* b, int id, bool ascending, bool expAbs);
// The number a condition built from a clicked cell starts from.
double ColumnValue(const CPosRow& row, int id, bool expAbs);
COLORREF CellColor(const CPosRow* row, int id, const SPsColors& colors, bool colorRow,
                   int colorRowBy, bool expAbs);

// What a filter condition on a column tests; false for the columns no condition tests.
struct SFilterCell {
  CString text;
  double number = 0;
  bool caseSensitive = false;
};
bool FilterValue(const CPosRow& row, int id, const SPsContext& ctx, SFilterCell& cell);
// The condition kind the column dialog offers: 3 values, 2 text, 1 number, 0 none.
int FilterKind(int id);

// Figures the record names otherwise or keeps only in part.
double PctOfEquity(const CPosRow& row, const CGlobal* global);
bool HasLastTrade(const CPosRow& row);
bool HasBidAsk(const CPosRow& row);

}  // namespace PsColumns
