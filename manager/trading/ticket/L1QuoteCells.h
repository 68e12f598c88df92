#pragma once
// The quote line of the level-1 ticket as data: its 27 columns (26 quote columns and a filler),
// their default widths for a list of a given width, the text of each cell of the ticket's
// symbol row and the colours each cell is painted in. The quote bar asks for texts and colours
// as it paints; nothing here keeps state between calls, so a test or a benchmark can read any
// cell of any row.

#include <array>
#include <cstdint>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFormatting;
class CSwRow;

namespace l1 {

constexpr int kQuoteColumns = 26;
constexpr int kFillerColumn = 26;
constexpr int kAllColumns = 27;

// Column indexes with a rule of their own.
enum Column : int {
  kColSymbol = 0,
  kColLast = 1,
  kColNetChange = 2,
  kColBid = 3,
  kColAsk = 4,
  kColBidAskSize = 5,
  kColHigh = 6,
  kColLow = 7,
  kColVolume = 8,
  kColPercent = 9,
  kColOpen = 10,
  kColLastSize = 11,
  kColStatus = 12,
  kColUpdated = 13,
  kColGraph = 14,
  kColGraph2 = 15,
  kColClose = 16,
  kColSizeLast = 17,
  kColOwnSizePrice = 18,
  kColSpread = 19,
  kColOpenChange = 20,
  kColOpenPercent = 21,
  kColLowerLimit = 22,
  kColUpperLimit = 23,
  kColBidSize = 24,
  kColAskSize = 25,
};

// The ticket row's own marks in the row's flag byte: a marked symbol takes no tick colours, and
// the second mark stops the per-cell ticks.
constexpr BYTE kRowMarked = 0x01;
constexpr BYTE kRowNoCellTicks = 0x02;

struct SColumnDef {
  UINT header;       // language-pack text; 0 for a literal
  const char* text;  // the literal header, when `header` is 0
  int format;        // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
};
const SColumnDef& ColumnDef(int column);

// The default widths of the 27 columns for a list `listWidth` wide with edges of `edge`: nine
// columns share the width (w each, give or take a few pixels, the remainder r to the volume),
// the others start hidden, and the filler is 70 wide.
std::array<int, kAllColumns> DefaultWidths(int listWidth, int edge);

// How the quote line is highlighted: the keys of the stock watch's template section that the
// ticket follows.
struct SHilite {
  int hiliteType = 0;  // 2: whole-row colouring, 3: per-cell colouring, others none
  int hilite = 0;      // tick style: 1 dark, 3 text only, others bright
  int basedOn = 0;     // 2: last tick, 3: change against close, 22: change against open
  int duration = 0;
  bool finite = false;
  bool symbol = false;
  bool last = false;
  bool bidAsk = false;
  bool hiLow = false;
  bool alerts = false;
  bool buy = false;
  bool sell = false;
  bool opgInd = false;
  bool buyDay = false;
  bool sellDay = false;
};

// How prices and sizes are written.
struct SFormat {
  const CFormatting* formatting = nullptr;  // the station's; null formats plainly
  int precision = 2;                        // decimals of prices, changes and the spread
  bool minPrecision = false;
  bool showLastTick = false;
  bool sizeHundreds = false;
};

// The text of one cell (empty without a quote record or symbol, and where the station may not
// see the market of the column).
CString CellText(const CSwRow& row, int column, const SFormat& format);

// The ready texts of the 26 cells: a quote update formats only the cells its values reach, and
// painting copies.
using CellTexts = std::array<CString, kQuoteColumns>;
constexpr std::uint32_t kAllCells = (1u << kQuoteColumns) - 1;
// The cells a pushed quote reaches, by what it carries (CQuoteMsg presence bits of its first
// byte, and whether it carries a volume or sizes).
std::uint32_t CellsOfQuote(BYTE presence, bool volume, bool sizes);
void FormatCells(const CSwRow& row, const SFormat& format, std::uint32_t cells, CellTexts& texts);

struct SCellColors {
  COLORREF text = RGB(255, 255, 255);
  COLORREF back = RGB(0, 0, 0);
};
// The colours of one cell: the default white on black, an alert or imbalance override, the
// change colours of the change columns, or the tick highlighting of the chosen style.
SCellColors CellColors(const CSwRow& row, int column, const SHilite& hilite);

// The fixed colours of the quote line.
constexpr COLORREF kDefaultText = RGB(255, 255, 255);
constexpr COLORREF kUpText = RGB(0, 255, 0);
constexpr COLORREF kDownText = RGB(255, 96, 96);
constexpr COLORREF kNewHigh = RGB(255, 255, 0);
constexpr COLORREF kNewLow = RGB(0, 128, 255);
constexpr COLORREF kAlertText = RGB(255, 255, 255);
constexpr COLORREF kAlertBack = RGB(255, 104, 32);
constexpr COLORREF kBuyImbalanceBack = RGB(0, 128, 255);
constexpr COLORREF kSellImbalanceBack = RGB(255, 0, 0);
constexpr COLORREF kBuyDayBack = RGB(0, 0, 255);
constexpr COLORREF kSellDayBack = RGB(255, 0, 255);
constexpr COLORREF kOpeningIndBack = RGB(255, 255, 0);

}  // namespace l1
