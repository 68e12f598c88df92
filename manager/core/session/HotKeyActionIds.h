#pragma once
// The actions a hot-key row runs (CHotKeyRow::Action), by the names the action list shows
// (CCodeTexts::HotkeyActionToText). The numbers are the hot-key file's: never renumber them.

#include <cstdint>

namespace hotkeys {

enum HotKeyAction : std::uint8_t {
  // Order keys: the side of the order.
  kActionBuy = 1,
  kActionSell = 2,
  kActionShort = 3,
  kActionBuyMinus = 4,
  kActionSellPlus = 5,
  kActionShortExempt = 6,
  kActionClosePosition = 7,
  kActionCloseHalf = 8,
  kActionCover = 57,
  kActionCloseQuarter = 64,
  // Window keys.
  kActionCancelOrder = 9,
  kActionReversePosition = 10,
  kActionBuyAtBid = 11,
  kActionSellAtAsk = 12,
  kActionBuyAtAsk = 13,
  kActionSellAtBid = 14,
  kActionSendOrder = 15,
  kActionPriceUp = 16,
  kActionFocusQuantity = 17,
  kActionOrderAttributes = 18,
  kActionFlattenAll = 19,
  kActionFlattenLong = 20,
  kActionFlattenShort = 21,
  kActionCancelAll = 22,
  kActionCancelBuys = 23,
  kActionCancelSells = 24,
  kActionCancelShorts = 25,
  kActionCancelSellsAndShorts = 26,
  kActionSendSymbolToLinks = 27,
  kActionReplaceLast = 29,
  kActionBackToSender = 30,
  kActionQuickOrderEntry = 31,
  kActionClearTicket = 32,
  kActionNextLinkedWindow = 33,
  kActionChangeSelectedOrder = 34,
  kActionToggleFilter = 35,
  kActionRestoreAllWindows = 36,
  kActionMinimizeAllWindows = 37,
  kActionStopOrder = 38,
  kActionStopLimitOrder = 39,
  kActionNextDestination = 40,
  kActionPreviousDestination = 41,
  kActionNextLevelTwo = 42,
  kActionResetWindow = 43,  // cancels all orders (asking first when set), then brings the window up
  kActionNextWindow = 44,
  kActionCancelSwipeOrders = 45,
  kActionClearMark = 46,
  kActionCloseWindow = 47,
  kActionQuantityUp = 48,
  kActionQuantityDown = 49,
  kActionPriceStepUp = 50,
  kActionPriceStepDown = 51,
  kActionDestinationForward = 52,
  kActionDestinationBack = 53,
  kActionCancelMostAggressive = 54,
  kActionCancelMostAggressiveBuys = 55,
  kActionCancelMostAggressiveSells = 56,
  kActionFlattenPuts = 58,
  kActionFlattenCalls = 59,
  kActionPositionSummary = 60,
  kActionToggleLink = 61,
  kActionGroupBookByPrice = 62,
  kActionCancelLeastAggressive = 63,
};

}  // namespace hotkeys
