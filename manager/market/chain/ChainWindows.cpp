/*
 * Registers the options chain's frame and view classes with the window registry under the chain's
 * kind.
 */
#include "manager/market/chain/ChainWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/chain/OptionsChainWindow.h"

void RegisterChainWindows(CWindowRegistry& registry) {
  registry.AddKind(COptionsChainFrame::kKind, RUNTIME_CLASS(COptionsChainFrame),
                   RUNTIME_CLASS(COptionsChainView));
}
