/*
 * Registers the advanced order entry's frame and staged view under one window kind.
 */
#include "manager/trading/aoe/AoeWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeStagedView.h"

void RegisterAoeWindows(CWindowRegistry& registry) {
  // Creating the view from its runtime class relies on its DECLARE_DYNCREATE.
  registry.AddKind(CAoeFrame::kKind, RUNTIME_CLASS(CAoeFrame), RUNTIME_CLASS(CAoeStagedView));
}
