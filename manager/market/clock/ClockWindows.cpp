/*
 * Ties window kind 116 to the clock's frame and view classes in the registry.
 */
#include "manager/market/clock/ClockWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/clock/ClockWindow.h"

void RegisterClockWindows(CWindowRegistry& registry) {
  registry.AddKind(CClockFrame::kKind, RUNTIME_CLASS(CClockFrame), RUNTIME_CLASS(CClockView));
}
