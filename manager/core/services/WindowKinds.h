#pragma once
// The kinds of the station's windows and of the programs it starts, as the layout files, the
// order server's reports and the local programs' messages number them. A frame's kKind is one of
// these.

namespace WindowKind {

enum : int {
  kLevelOne = 101,
  kLevelTwo = 102,
  kTradingMonitor = 103,  // restored as an order monitor for equities
  kStockWatch = 104,
  kTimeAndSales = 105,
  kPositionSummary = 106,
  kActivityLog = 107,
  kMail = 108,
  kOrderHistory = 109,
  kTraderList = 110,
  kTradeMaint = 111,
  kOrderMaint = 112,
  kOldStockWatch = 115,  // restored as stock watch 1
  kClock = 116,
  kAcctList = 117,
  kChartProgram = 118,
  kDdeProgram = 119,
  kNews = 120,
  kMarketStatus = 122,
  kMiniOe = 124,
  kFunData = 125,
  kTopTen = 126,
  kFuturesMonitor = 128,
  kTradeSum = 129,
  kMainWindow = 131,
  kOrderEntry = 132,  // an order-entry kind counted with the order windows
  kLadder = 135,
  kListOe = 136,
  kAdvancedOe = 137,
  kCardedTe = 138,
  kOptionsChain = 139,
  kOptionsMonitor = 140,
  kOptionsOe = 141,
  kAlgoMonitor = 142,
  kNotificationLog = 143,
  kForexMonitor = 144,
  kOptionsRisk = 145,
  kGroupRisk = 146,
  kLocate = 150,
  kNewsFeed = 152,
  kBookOfBrokers = 153,
  kOrderMonitor = 156,
  kImbalanceMonitor = 158,
  kResearch = 159,
  kScanner = 161,
  kChart = 162,
  kAlgoOe = 163,
};

}  // namespace WindowKind
