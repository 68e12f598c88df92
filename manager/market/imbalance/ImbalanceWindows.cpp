/*
 * Registers window kind 158 with its frame and view runtime classes, which their DECLARE_DYNCREATE
 * declarations supply.
 */
#include "manager/market/imbalance/ImbalanceWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/imbalance/ImbalanceWindow.h"

void RegisterImbalanceWindows(CWindowRegistry& registry) {
  registry.AddKind(CImbMonFrame::kKind, RUNTIME_CLASS(CImbMonFrame), RUNTIME_CLASS(CImbMonView));
}
