#pragma once
// The monitor's columns as two tables, one for the order lists (ids 1-49 and 200-238) and one
// for the trade lists (50-114): each column's title, alignment, starting width, station gate,
// the text of its cells, how it sorts, what a filter condition on it tests, and the colour its
// own rule gives a cell. Column ids are stored in the settings and in filter files, so they
// never change. Besides the tables: the numbered list of sortable columns behind the saved sort
// codes, the order the column page offers the columns in, and the twin of each column in the
// other family, which a filter condition is copied to.

#include <cstdint>

#include "guilib/ColumnTable.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBaseCache;
class CDestServices;
class CSymbolTests;
class CTmOrderRow;
class CTmTradeRow;

// The theme's colours a column's own colour rule picks from.
struct STmCellColours {
  int theme = 9;
  COLORREF text = RGB(255, 255, 255);
  COLORREF buy = RGB(0, 255, 255);
  COLORREF sell = RGB(255, 96, 96);
  COLORREF shortSell = RGB(255, 128, 255);
};

// What a cell depends on besides its row.
struct STmTextContext {
  bool abbrevSide = false;
  std::uint32_t features = 0;
  std::uint32_t features4 = 0;
  int avgPricePrec = 4;
  // Multipliers, currency rates and commissions; without them they are 1, 1 and empty.
  const CSymbolTests* symbols = nullptr;
  CDestServices* dests = nullptr;
  const CBaseCache* cache = nullptr;
  // Without them the columns keep the window's colour.
  const STmCellColours* colours = nullptr;
};

namespace TmColumns {

// The order columns.
enum OrderColumn : int {
  kOrderTime = 1,
  kOrderTrader = 2,
  kOrderSeqNo = 3,
  kOrderId = 4,
  kOrderSide = 5,
  kOrderQty = 6,
  kOrderLeaves = 7,
  kOrderSymbol = 8,
  kOrderPrice = 9,
  kOrderUnstopped = 10,
  kOrderTif = 11,
  kOrderAllOrNone = 12,
  kOrderDoNotReduce = 13,
  kOrderDoNotIncrease = 14,
  kOrderAccount = 15,
  kOrderDest = 16,
  kOrderStatus = 17,
  kOrderExecQty = 18,
  kOrderAvgPrice = 19,
  kOrderUpdated = 20,
  kOrderRecordId = 21,
  kOrderExecBroker = 22,
  kOrderSource = 23,
  kOrderExchClientId = 24,
  kOrderExchOrderId = 25,
  kOrderGroup = 26,
  kOrderDate = 27,
  kOrderCancel = 28,
  kOrderDisplay = 29,
  kOrderRefreshQty = 30,
  kOrderCommission = 31,
  kOrderCreator = 32,
  kOrderStrategy = 33,
  kOrderStart = 34,
  kOrderEnd = 35,
  kOrderDuration = 36,
  kOrderMaxPctVolume = 37,
  kOrderMinPctVolume = 38,
  kOrderAggression = 39,
  kOrderPctPerSlice = 40,
  kOrderPingInterval = 41,
  kOrderBatchId = 42,
  kOrderRefreshInterval = 43,
  kOrderPremium = 44,
  kOrderRatio = 45,
  kOrderCashComponent = 46,
  kOrderPairId = 47,
  kOrderAllocId = 48,
  kOrderPriceTolerance = 49,
  kOrderTrailId = 200,
  kOrderAttributes = 201,
  kOrderTrailingStop = 202,
  kOrderLocateBroker = 203,
  kOrderMaturity = 204,
  kOrderStrike = 205,
  kOrderPutCall = 206,
  kOrderUnderlying = 207,
  kOrderOpenClose = 208,
  kOrderCoverUncover = 209,
  kOrderReceived = 210,
  kOrderCurrency = 211,
  kOrderSettleCurrency = 212,
  kOrderFutSettleDate = 213,
  kOrderGiveUp = 214,
  kOrderBasket = 215,
  kOrderBasketRecord = 216,
  kOrderBoAccount = 217,
  kOrderUrgency = 218,
  kOrderRealized = 219,
  kOrderOcoId = 220,
  kOrderSender = 221,
  kOrderExchOrderId2 = 222,
  kOrderMinQty = 223,
  kOrderUser = 224,
  kOrderBoGroup = 225,
  kOrderLocateExempt = 226,
  kOrderInstrument = 227,
  kOrderSettleDate = 228,
  kOrderOnClose = 229,
  kOrderTargetPctVolume = 230,
  kOrderMinCrossQty = 231,
  kOrderSpeedPrice = 232,
  kOrderSpeedTarget = 233,
  kOrderGetDonePrice = 234,
  kOrderMode = 235,
  kOrderScaling = 236,
  kOrderCrossLimitPrice = 237,
  kOrderOnOpen = 238,
};

// The trade columns.
enum TradeColumn : int {
  kTradeTime = 50,
  kTradeSymbol = 51,
  kTradeSide = 52,
  kTradeQty = 53,
  kTradeExecPrice = 54,
  kTradeAccount = 55,
  kTradeDest = 56,
  kTradeTrader = 57,
  kTradeSeqNo = 58,
  kTradeOrderId = 59,
  kTradeLeaves = 60,
  kTradePrice = 61,
  kTradeTif = 62,
  kTradeAllOrNone = 63,
  kTradeDoNotReduce = 64,
  kTradeDoNotIncrease = 65,
  kTradeAcctType = 66,
  kTradeSpecialist = 67,
  kTradeContra = 68,
  kTradeSource = 69,
  kTradePossDup = 70,
  kTradeUpdated = 71,
  kTradeOrderRecord = 72,
  kTradeRecordId = 73,
  kTradeDate = 74,
  kTradeExecBroker = 75,
  kTradeExchClientId = 76,
  kTradeExchOrderId = 77,
  kTradeCleared = 78,
  kTradeGroup = 79,
  kTradeExecId = 80,
  kTradeOrderDate = 81,
  kTradeOrderTime = 82,
  kTradeEcnFee = 83,
  kTradeAttributes = 84,
  kTradeCoverQty = 85,
  kTradeCommission = 86,
  kTradeCreator = 87,
  kTradeLiquidity = 88,
  kTradeBatchId = 89,
  kTradeStrategy = 90,
  kTradeAllocId = 91,
  kTradeAcronym = 92,
  kTradeLocateBroker = 93,
  kTradeMaturity = 94,
  kTradeStrike = 95,
  kTradePutCall = 96,
  kTradeUnderlying = 97,
  kTradeOpenClose = 98,
  kTradeCoverUncover = 99,
  kTradeCurrency = 100,
  kTradeSettleCurrency = 101,
  kTradeFutSettleDate = 102,
  kTradeValue = 103,
  kTradeGiveUp = 104,
  kTradeBasket = 105,
  kTradeBasketRecord = 106,
  kTradeExchOrderId2 = 107,
  kTradeBoAccount = 108,
  kTradeBoGroup = 109,
  kTradeLocateExempt = 110,
  kTradeLastMarket = 111,
  kTradeInstrument = 112,
  kTradeEcnFlag = 113,
  kTradeEcnFeeAmount = 114,
};

// The values a column's condition dialog offers (CTmFilterColumnDlg fills them).
enum ValueList : int {
  kNoValues = 0,
  kAccountValues = 1,
  kGroupValues = 2,
  kDestValues = 3,
  kTifValues = 4,
  kTradeSideValues = 5,
  kOrderSideValues = 6,
  kStatusValues = 7,
  kCommissionValues = 8,
  kLiquidityValues = 9,
  kBoGroupValues = 10,
  kInstrumentValues = 12,
};

using OrderTable = CColumnTable<CTmOrderRow, STmTextContext>;
using TradeTable = CColumnTable<CTmTradeRow, STmTextContext>;
const OrderTable& Orders();
const TradeTable& Trades();

bool IsOrderColumn(int id);
bool IsTradeColumn(int id);
bool IsKnownColumn(int id);
// The station switch of a gated column is on (every other known column: true).
bool IsAvailable(int id, std::uint32_t features, std::uint32_t features4);
CString Title(int id);
// The width a column starts with before the user sizes it (-1 for an unknown id).
int NaturalWidth(int id);
ColumnAlign AlignmentOf(int id);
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

// The colour of a side: buys, sells, and short sales apart from sells when `shortApart`.
COLORREF SideColour(char side, bool shortApart, const STmCellColours& colours);
// The orange of rows the server has not numbered yet.
COLORREF UnnumberedColour(int theme);

// The column filter's view of the columns.
int FilterKind(int id);
int TwinColumn(int id);
int ValueListOf(int id);
// The value a condition on the column tests; false when the column is not tested.
// A text field of the record is pointed at, not copied: a filter pass over every row stays fast.
using SFilterCell = SColumnFilterCell;
bool OrderFilterValue(const CTmOrderRow& row, int id, const STmTextContext& ctx, SFilterCell& cell);
bool TradeFilterValue(const CTmTradeRow& row, int id, const STmTextContext& ctx, SFilterCell& cell);
// Gate of a column's condition: false when the station lacks its switch.
bool FilterGateOpen(int id, std::uint32_t features, std::uint32_t features4);

}  // namespace TmColumns
