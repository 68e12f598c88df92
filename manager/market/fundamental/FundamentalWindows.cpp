/*
 * Registers the fundamental data window's frame and view classes in the registry under the frame's
 * kind number.
 */
#include "manager/market/fundamental/FundamentalWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/fundamental/FunDataWindow.h"

void RegisterFundamentalWindows(CWindowRegistry& registry) {
  registry.AddKind(CFunDataFrame::kKind, RUNTIME_CLASS(CFunDataFrame), RUNTIME_CLASS(CFunDataView));
}
