#pragma once
// The actions a general message (CGeneralMsg::Action) carries between the station, its local
// programs and the servers. What each does is the receiver's business; the numbers are the
// wire's.

namespace GeneralAction {

enum : int {
  kExit = 1,
  kPositionQuery = 6,
  kChangeOrder = 9,
  kChangeOrderAlt = 10,
  kMinimizeAll = 11,
  kRestoreAll = 12,
  kSelectMonitorTab = 13,
  kActivateLevelOne = 14,
  kBeginLinkMode = 19,
  kEndLinkMode = 20,
  kLinkSymbol = 21,
  kJoinLinkGroup = 22,
  kLinkGroupsInUse = 23,
  kOpenLevelOne = 24,
  kOpenLevelTwo = 25,
  kLayoutPartLoaded = 28,
  kNextWindow = 29,
  kPrevWindow = 30,
  kOpenNews = 33,
  kOpenMarketStatus = 34,
  kOpenTimeAndSales = 35,
  kOpenOptionsOe = 36,
  kActivatePositionSummary = 37,
  kSymbolDropped = 38,
  kOpenLocate = 39,
  kOpenMessenger = 42,
  kSendToOrderWindow = 45,
  kClearOrderTargets = 46,
  kMostTradedAccount = 47,
  kLargestPositionAccount = 48,
  kNextLinkedWindow = 50,
  kActivateWindow = 51,
  kMainWindowHook = 56,
  kMainWindowHookAlt = 57,
  kClearTopmost = 58,
  // Cancel requests of several forms share one handling.
  kCancelOrdersFirst = 59,
  kCancelOrdersLast = 63,
  kOpenOrderMaint = 66,
  kOpenTradeMaint = 67,
  kOpenOrderHistory = 68,
  kOpenListOe = 69,
  kNextWindowOfKind = 70,
  kNextTabStopWindow = 72,
  kCancelProgramOrders = 73,
  kSetTabStop = 74,
  kCancelSwipes = 75,
  kWindowOpened = 80,
  kServerTimeOffset = 90000,
  kQuoteNotice = 90001,
  kDayBuyingPower = 90002,
  kNightBuyingPower = 90003,
  kEcho = 90004,
  kEchoReply = 90005,
  kModeNotice = 90015,
  kTimeZoneOffset = 90016,
};

// Actions the station only relays to its local programs: to every one, or to all but the sender.
constexpr int kRelayedToAll[] = {18, 64};
constexpr int kRelayedToOthers[] = {44, 71, 76};

}  // namespace GeneralAction
