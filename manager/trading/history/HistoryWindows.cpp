/*
 * Ties the order history's window kind to its frame and view by handing both runtime classes to
 * the registry.
 */
#include "manager/trading/history/HistoryWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"

void RegisterHistoryWindows(CWindowRegistry& registry) {
  registry.AddKind(COrderHistoryFrame::kKind, RUNTIME_CLASS(COrderHistoryFrame),
                   RUNTIME_CLASS(COrderHistoryView));
}
