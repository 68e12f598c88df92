#pragma once
// The stock watch's columns as one table (guilib/ColumnTable.h): 61 data columns and the empty
// filler, each with its id, header, alignment, starting width (0: hidden until the user shows
// it), its text, its sort order and the colour of its text. The list holds every column at the
// index of its id, so a list column index is a column id.

#include <cstdint>

#include "guilib/ColumnTable.h"
#include "manager/quotes/SwRow.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;
class CBaseCache;
class CExchAlertInfo;
class CFormatting;
class CQuoteInfo;
struct SSwSettings;

namespace swcol {
// The numbers the layout's "Columns" and "ColWidths" keys store.
enum Id : int {
  kSymbol = 0,
  kLast = 1,
  kNetChange = 2,
  kNetChangePct = 3,
  kBid = 4,
  kAsk = 5,
  kSizes = 6,
  kVolume = 7,
  kHigh = 8,
  kLow = 9,
  kOpen = 10,
  kLastSize = 11,
  kStatus = 12,
  kLastTime = 13,
  kLastTicks = 14,
  kBidAskTicks = 15,
  kClose = 16,
  kAlertQty = 17,
  kAvgVolume = 18,
  kSpread = 19,
  kChange2 = 20,
  kChange2Pct = 21,
  kLowerLimit = 22,
  kUpperLimit = 23,
  kBidSize = 24,
  kAskSize = 25,
  kPosition = 26,
  kRealized = 27,
  kUnrealized = 28,
  kTotalPnl = 29,
  kPnlPerShare = 30,
  kRefPrice1 = 31,
  kStat1 = 32,
  kStat3 = 33,
  kStat2 = 34,
  kQuoteText = 35,
  kRangePercent = 36,
  kRefPrice2 = 37,
  kRefPrice3 = 38,
  kBandHigh = 39,
  kBandLow = 40,
  kDelta = 41,
  kGamma = 42,
  kTheta = 43,
  kVega = 44,
  kRho = 45,
  kTheoValue = 46,
  kImpliedVol = 47,
  kNetValue = 48,
  kExposure = 49,
  kChangeHigh = 50,
  kChangeHighPct = 51,
  kChangeLow = 52,
  kChangeLowPct = 53,
  kChangeOpen = 54,
  kChangeOpenPct = 55,
  kGrossValue = 56,
  kUnderlying = 57,
  kRefPrice4 = 58,
  kExpiry = 59,
  kQuoteNumber = 60,
  kFiller = 61,
};
constexpr int kCount = 62;
}  // namespace swcol

// What the cells read besides the row: the station's formats, settings and records (all three
// or none), the window's settings and price precision. GUI thread only.
struct SSwCellContext {
  const CFormatting* formatting = nullptr;
  const CAppSettings* appSettings = nullptr;
  const CBaseCache* cache = nullptr;
  const SSwSettings* settings = nullptr;
  int precision = 2;
  // The cell's background while its colours are worked out: a column's colour function gives
  // the text's colour and may change this one too.
  mutable COLORREF background = 0;
};

using SwColumnTable = CColumnTable<CSwRow, SSwCellContext>;
const SwColumnTable& SwColumns();

// The formats the cells and the rows' kept texts share.
CString SwPrice(const SSwCellContext& ctx, double value);
CString SwSize(const SSwCellContext& ctx, int size);
// Formats the row's stale texts (CSwRow::staleTexts) from its quote record, as the stock watch
// shows them, and marks them fresh. The last price's text brings the last sale's with it.
void SwFormatStaleTexts(const CSwRow& row, const SSwCellContext& ctx);
// The texts a quote record's values fill (the limits come with alerts).
inline constexpr std::uint32_t kSwQuoteTexts = [] {
  std::uint32_t bits = 0;
  for (CSwRow::Text text :
       {CSwRow::kTxtLast,       CSwRow::kTxtHigh,         CSwRow::kTxtLow,
        CSwRow::kTxtOpen,       CSwRow::kTxtClose,        CSwRow::kTxtLastSize,
        CSwRow::kTxtNetChange,  CSwRow::kTxtNetChangePct, CSwRow::kTxtVolume,
        CSwRow::kTxtChange1,    CSwRow::kTxtChangePct1,   CSwRow::kTxtChange2,
        CSwRow::kTxtChangePct2, CSwRow::kTxtChange3,      CSwRow::kTxtChangePct3,
        CSwRow::kTxtChange4,    CSwRow::kTxtChangePct4,   CSwRow::kTxtLastSale,
        CSwRow::kTxtAmount1,    CSwRow::kTxtAmount2,      CSwRow::kTxtAmount3,
        CSwRow::kTxtAvgVolume}) {
    bits |= CSwRow::TextBit(text);
  }
  return bits;
}();
// "%.2lf" with the thousands separators.
CString SwTwoDecimals(const SSwCellContext& ctx, double value);
// Looked up each time it is needed: the cache may drop its alerts while rows live on.
const CExchAlertInfo* SwFindExchAlert(const CBaseCache* cache, const CQuoteInfo& quote);
// The colours of an up ('U') or down ('D') tick in the settings' highlight scheme; other ticks
// leave both as they are.
void SwTickColors(const SSwSettings& settings, char tick, COLORREF* text, COLORREF* background);
// Whether the symbol's market has opened (its quote has an open price).
bool SwQuoteOpened(const CQuoteInfo* record);
// The colour of a quote not yet opened, or of a text line's title.
inline COLORREF SwInvertBlue(COLORREF color) { return color ^ RGB(0, 0, 255); }
