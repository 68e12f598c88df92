/*
 * Ties the summary's kind number to its frame and executions view classes in the given registry.
 */
#include "manager/market/tradesum/TradeSumWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/tradesum/TradeSumWindow.h"

void RegisterTradeSumWindows(CWindowRegistry& registry) {
  registry.AddKind(CTradeSumFrame::kKind, RUNTIME_CLASS(CTradeSumFrame),
                   RUNTIME_CLASS(CTradeSumView));
}
