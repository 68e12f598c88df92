/*
 * Registers the market activity window's frame and top view classes under the frame's kind.
 */
#include "manager/market/activity/ActivityWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/activity/AmWindow.h"

void RegisterActivityWindows(CWindowRegistry& registry) {
  registry.AddKind(CAmFrame::kKind, RUNTIME_CLASS(CAmFrame), RUNTIME_CLASS(CAmTopView));
}
