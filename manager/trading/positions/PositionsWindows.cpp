/*
 * Adds the position summary to the registry's window kinds, pairing its frame class with its view
 * class under the frame's kind.
 */
#include "manager/trading/positions/PositionsWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"

void RegisterPositionsWindows(CWindowRegistry& registry) {
  registry.AddKind(CPositionSummaryFrame::kKind, RUNTIME_CLASS(CPositionSummaryFrame),
                   RUNTIME_CLASS(CPositionSummaryView));
}
