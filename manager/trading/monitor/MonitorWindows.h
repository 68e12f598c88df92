#pragma once
// What the monitor folder plugs into the station: the order and trade monitor's window kind.

class CWindowRegistry;

void RegisterMonitorWindows(CWindowRegistry& registry);
