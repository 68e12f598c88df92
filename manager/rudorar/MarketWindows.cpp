/*
 * Gathers the market data windows into one registration step, from the stock watch to the chart,
 * by passing a single registry through each folder's own function.
 */
#include "manager/rudorar/MarketWindows.h"

#include "manager/market/StockWatchWindows.h"
#include "manager/market/activity/ActivityWindows.h"
#include "manager/market/brokers/BrokersWindows.h"
#include "manager/market/chain/ChainWindows.h"
#include "manager/market/chart/ChartWindows.h"
#include "manager/market/clock/ClockWindows.h"
#include "manager/market/feeds/FeedsWindows.h"
#include "manager/market/fundamental/FundamentalWindows.h"
#include "manager/market/imbalance/ImbalanceWindows.h"
#include "manager/market/locate/LocateWindows.h"
#include "manager/market/mktstatus/MktStatusWindows.h"
#include "manager/market/news/NewsWindows.h"
#include "manager/market/scanner/ScannerWindows.h"
#include "manager/market/tas/TasWindows.h"
#include "manager/market/topten/TopTenWindows.h"
#include "manager/market/tradesum/TradeSumWindows.h"

// The registry goes on by reference, so what a folder adds is there for the next folder and for
// the caller. A new market folder needs its include above and its call here: the include alone
// registers nothing.
void RegisterMarketWindows(CWindowRegistry& registry) {
  RegisterStockWatchWindows(registry);
  RegisterTasWindows(registry);
  RegisterNewsWindows(registry);
  RegisterChainWindows(registry);
  RegisterClockWindows(registry);
  RegisterFundamentalWindows(registry);
  RegisterTopTenWindows(registry);
  RegisterScannerWindows(registry);
  RegisterActivityWindows(registry);
  RegisterImbalanceWindows(registry);
  RegisterLocateWindows(registry);
  RegisterBrokersWindows(registry);
  RegisterTradeSumWindows(registry);
  RegisterMktStatusWindows(registry);
  RegisterFeedsWindows(registry);
  RegisterChartWindows(registry);
}
