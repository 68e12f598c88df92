/*
 * Ties window kind 105 to the frame and view classes that make it up.
 */
#include "manager/market/tas/TasWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/tas/TasWindow.h"

void RegisterTasWindows(CWindowRegistry& registry) {
  registry.AddKind(CTasFrame::kKind, RUNTIME_CLASS(CTasFrame), RUNTIME_CLASS(CTasView));
}
