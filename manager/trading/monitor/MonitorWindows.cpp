/*
 * Ties the monitor's window kind to the runtime classes of its frame and its view in the registry
 * passed in.
 */
#include "manager/trading/monitor/MonitorWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"

void RegisterMonitorWindows(CWindowRegistry& registry) {
  registry.AddKind(CSingleMonitorFrame::kKind, RUNTIME_CLASS(CSingleMonitorFrame),
                   RUNTIME_CLASS(CSingleMonitorView));
}
