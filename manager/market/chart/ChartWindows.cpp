/*
 * Ties the chart's kind number to its frame and view classes in the registry.
 */
#include "manager/market/chart/ChartWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/chart/ChartWindow.h"

void RegisterChartWindows(CWindowRegistry& registry) {
  registry.AddKind(CChartFrame::kKind, RUNTIME_CLASS(CChartFrame), RUNTIME_CLASS(CChartView));
}
