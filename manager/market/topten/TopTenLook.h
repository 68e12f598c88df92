#pragma once
// The top-ten window's settings record as its section keeps it, and the rules the list paints
// and acts by: decimals, the text forms, the colours of a cell, the side a double-click takes.
// Pure data and functions, so that each rule can be read for any row.

#include <array>
#include <utility>
#include <vector>

#include "guilib/ColumnTable.h"
#include "manager/quotes/SwStatusIcons.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;
class CFormatting;
class CSettingsSection;
class CSwRow;

// The widths the columns start with: shown ones at the default, prices at five decimals and
// volumes in the millions wide enough to fit without an ellipsis.
inline constexpr int kTopTenDefaultWidth = 60;
inline constexpr int kTopTenPriceWidth = 76;
inline constexpr int kTopTenVolumeWidth = 72;

struct STopTenSettings {
  static constexpr int kColumns = 31;

  int theme = 9;
  COLORREF firstColor = RGB(0, 0, 64);
  COLORREF secondColor = RGB(0, 0, 0);
  COLORREF gridColor = RGB(80, 80, 80);
  COLORREF textColor = RGB(255, 255, 255);
  COLORREF posColor = RGB(0, 255, 0);
  COLORREF negColor = RGB(255, 96, 96);
  COLORREF highColor = RGB(255, 255, 0);
  COLORREF lowColor = RGB(0, 128, 255);
  bool gridLines = false;
  int hiliteType = 3;  // 1 none, 2 row, 3 cells
  int hilite = 3;      // 1 white on dark with frames, 2 on bright colours, 3 coloured text
  int basedOn = 3;     // row mode: 2 last tick, 3 net change, 22 second change
  bool hiliteSymbol = false;
  bool hiliteLast = false;
  bool hiliteBidAsk = true;
  bool hiliteHiLow = false;
  bool finiteHilite = false;
  int hiliteDuration = 0;
  int localPrec = 3;
  int doubleClkAct = 0;
  bool colDblClk = false;
  int marketSearch = -1;
  int searchType = -1;
  std::array<int, kColumns> order{};
  std::array<int, kColumns> widths{};
  int oeDlgPos[2] = {-1, -1};

  STopTenSettings();
  // Every key with its default; a colour that does not read as three numbers keeps its default.
  void Read(const CSettingsSection& section);
  void Write(const CSettingsSection& section) const;
};

// "LocalPrec" 0-4 give 2-6 decimals, 5 the program's; never more than 6.
int TopTenDecimals(int localPrec, int programDecimals);

// Sizes as the list writes them: with hundreds a round lot as its count, any other size
// followed by "*"; the hundreds form ("5s") of the last sale.
CString TopTenSizeText(int size, bool hundreds);
CString TopTenHundredsText(int size);

// What a cell reads besides its row: the station's formats and settings (none while it is down)
// and the decimals for its text, the window's settings for its colours.
struct STopTenCells {
  const CFormatting* formatting = nullptr;
  const CAppSettings* appSettings = nullptr;
  int decimals = 0;
  const STopTenSettings* settings = nullptr;
};

// The list's columns by the ids the settings keep: title, alignment, starting width, text, and
// what a column changes of its cells' colours (with the settings in the context).
const CColumnTable<CSwRow, STopTenCells>& TopTenColumns();

// The text and background of a cell that is not selected; `rowBack` is the row's own. Row
// highlighting colours the whole row; otherwise the cell's column decides.
std::pair<COLORREF, COLORREF> TopTenCellColours(const STopTenSettings& settings, const CSwRow& row,
                                                int column, COLORREF rowBack);

// The one-pixel frames of the white-on-dark style ("Hilite" 1): around a column, or (column -1)
// around the row's data columns; none in the other styles.
struct STopTenFrame {
  int column;
  COLORREF colour;
};
std::vector<STopTenFrame> TopTenHighlightFrames(const STopTenSettings& settings, const CSwRow& row);

// The status column's icons, left to right: as the stock watch's, without the opening imbalance.
std::vector<SwIcon> TopTenStatusIcons(const CSwRow& row);

// A click `offset` pixels into a row's status cell: on the news icon its mark goes, on the
// notification icon that mark goes, anywhere else every status that is set is acknowledged.
// What the click asks to open next.
enum class TopTenStatusClick { kNothing, kNews, kNotification, kMarketStatus };
TopTenStatusClick ClickTopTenStatus(CSwRow& row, int offset);

// The side text id a double-click that orders by column opens (Buy 2709, Sell 2710, Short
// 2711): the bid or ask cell decide with "ColDblClk"; otherwise a flat row buys when the flat
// price setting names the buy side.
struct STopTenSideRules {
  bool colDblClk = false;
  bool takeJoin = false;
  bool flatBuys = false;
};
UINT TopTenDoubleClickSide(int column, const STopTenSideRules& rules);
