#pragma once
// The actions a hot-key row runs (CHotKeyRow::Action), by the names the action list shows
// (CCodeTexts::HotkeyActionToText), and the cancels of a symbol's orders that the order windows'
// window keys share. The numbers are the hot-key file's: never renumber them.

#include <cstdint>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBaseCache;
class CGlobal;
class CWnd;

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
  kActionResetWindow = 43,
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

// A window key that cancels the shown symbol's open orders, after the question when the trader
// asks to confirm multiple cancels.
struct SSymbolCancel {
  enum class Kind : std::uint8_t { BySide, MostAggressive, LeastAggressive };
  int action;
  Kind kind;
  // The side the cancel takes (BaseCache::CancelOpenOrders), for BySide.
  char mode;
  UINT question;
  UINT caption;
};

// The cancel of a window key, or null when the action is no such cancel.
const SSymbolCancel* FindSymbolCancel(int action);
// The cancel's question about `symbol`, when the trader asks to confirm multiple cancels. False
// when declined or when `owner` went while asking.
bool ConfirmSymbolCancel(const CGlobal& global, const SSymbolCancel& cancel, const CString& symbol,
                         CWnd* owner);
// Cancels the symbol's orders of the instrument class that the cancel selects.
void RunSymbolCancel(CBaseCache& cache, const SSymbolCancel& cancel, const CString& symbol,
                     char instrument);

}  // namespace hotkeys
