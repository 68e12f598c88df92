#pragma once
// What the chart folder plugs into the station: the chart window's kind.

class CWindowRegistry;

void RegisterChartWindows(CWindowRegistry& registry);
