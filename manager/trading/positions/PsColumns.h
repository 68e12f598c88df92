#pragma once
// The position summary's 90 columns as one table (guilib/ColumnTable.h): each column id's title,
// alignment and starting width, the text of a cell and of the totals row, the order a sort
// gives, the value a filter tests, and the colour of a cell's text. Column ids are stored in the
// settings and in filter files, so they never change; the list shows column id c at header
// position c + 1, after a zero-width lead column, and a filler column (id 90) ends it.

#include <cstdint>

#include "guilib/ColumnTable.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFormatting;
class CPosRow;
class CPositionItemEx;
class CPositionStore;
class CStationSession;
struct SPsColors;

// What a cell depends on besides its row.
struct SPsContext {
  // Number formats, market permissions and account holders; without them the cells format
  // plainly, every market is permitted and no position has a share of equity.
  const CFormatting* formatting = nullptr;
  const CStationSession* session = nullptr;
  const CPositionStore* positions = nullptr;
  std::uint32_t features = 0;
  bool showLastTick = false;
  bool sizeHundreds = false;
  bool volThousands = false;
  bool minPrecision = false;
  int volThreshold = 0;
  int precision = 2;
  int avgPricePrec = 4;
  bool expAbs = false;
  // The colours a cell's text takes by its sign; set where colours are asked for.
  const SPsColors* colors = nullptr;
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

// The column ids, as the settings and filter files store them.
enum ColumnId : int {
  kSymbol = 0,
  kAccount = 1,
  kBought = 2,
  kSold = 3,
  kPosition = 4,
  kUnrealized = 5,
  kRealized = 6,
  kExecutions = 7,
  kMoneyBought = 8,
  kMoneySold = 9,
  kOpening = 10,
  kTotal = 11,
  kLast = 12,
  kLastLessClose = 13,
  kGroup = 14,
  kClose = 15,
  kAvgCost = 16,
  kSoldLong = 17,
  kSoldShort = 18,
  kMoneySoldLong = 19,
  kMoneySoldShort = 20,
  kAvgBuy = 21,
  kAvgSell = 22,
  kAvgSellLong = 23,
  kAvgSellShort = 24,
  kVolume = 25,
  kFees = 26,
  kNetPnl = 27,
  kLocate = 28,
  kBlank1 = 29,
  kBlank2 = 30,
  kPerShare = 31,
  kNetQty = 32,
  kExposureWeight = 33,
  kCostExposure = 34,
  kDayExposure = 35,
  kNetChange = 36,
  kPrevClose = 37,
  kSpare = 38,
  kFromHighLow = 39,
  kBid = 40,
  kAsk = 41,
  kSizes = 42,
  kBidSize = 43,
  kAskSize = 44,
  kLastSize = 45,
  kOpen = 46,
  kHigh = 47,
  kLow = 48,
  kDayVolume = 49,
  kOpenChange = 50,
  kDayAverage = 51,
  kBuysVsVwap = 52,
  kSellsVsVwap = 53,
  kPctFromCost = 54,
  kDayPnl = 55,
  kMarketValue = 56,
  kExpiry = 57,
  kUnderlying = 58,
  kStrike = 59,
  kPutCall = 60,
  kInstrument = 61,
  kMargin = 62,
  kPctChange = 63,
  kDescription = 64,
  kHighest = 65,
  kLowest = 66,
  kPctOfEquity = 67,
  kDelta = 68,
  kGamma = 69,
  kTheta = 70,
  kVega = 71,
  kRho = 72,
  kModelValue = 73,
  kImpliedVol = 74,
  kDeltaPosition = 75,
  kMarkToMarket = 76,
  kGammaPosition = 77,
  kCurrency = 78,
  kAccountDescription = 79,
  kLocateBroker = 80,
  kThetaPosition = 81,
  kDeltaDollars = 82,
  kDeltaDollarsWeight = 83,
  kRealizedSym = 84,
  kUnrealizedSym = 85,
  kTotalSym = 86,
  kNetSym = 87,
  kMarginSym = 88,
  kBackOfficeGroup = 89,
  kColumnCount = 90,
  kFillerId = 90,
};

constexpr int kHeaderCount = 92;
constexpr int kFillerWidth = 70;
// The bid and ask size cell, drawn by the row painter.
constexpr int kSizeColumn = kSizes;

const CColumnTable<CPosRow, SPsContext>& Table();

UINT Title(int id);
int DefaultWidth(int id);
// By header position, as the painter and printing align a cell.
ColumnAlign AlignOfPosition(int position);

CString CellText(const CPosRow& row, int id, const SPsContext& ctx);
// The totals row's text of a column (the caller decides whether the column shows a total).
CString TotalsText(const CPosRow& totals, int id, const SPsContext& ctx);
// -1, 0 or 1; flat positions and nets last in both directions, negated for descending.
int CompareRows(const CPosRow* a, const CPosRow* b, int id, bool ascending, bool expAbs);
// The number a condition built from a clicked cell starts from.
double ColumnValue(const CPosRow& row, int id, bool expAbs);
COLORREF CellColor(const CPosRow* row, int id, const SPsColors& colors, bool colorRow,
                   int colorRowBy, bool expAbs);

// What a filter condition on a column tests; false for the columns no condition tests.
bool FilterValue(const CPosRow& row, int id, const SPsContext& ctx, SColumnFilterCell& cell);
// The condition kind the column dialog offers: 3 values, 2 text, 1 number, 0 none.
int FilterKind(int id);
// False for a column the station does not show (a condition on it then lets no row through).
bool IsGateOpen(int id, const SPsContext& ctx);

// Figures the record names otherwise or keeps only in part.
double PctOfEquity(const CPosRow& row, const CPositionStore* positions);
bool HasLastTrade(const CPosRow& row);
bool HasBidAsk(const CPosRow& row);

}  // namespace PsColumns
