/*
 * Binds the kind number, which restores and finds windows, to the frame and view classes.
 */
#include "manager/market/topten/TopTenWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/topten/TopTenWindow.h"

void RegisterTopTenWindows(CWindowRegistry& registry) {
  registry.AddKind(CTopTenFrame::kKind, RUNTIME_CLASS(CTopTenFrame), RUNTIME_CLASS(CTopTenView));
}
