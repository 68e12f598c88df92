#pragma once
// What the imbalance folder plugs into the station: the imbalance monitor's window kind.

class CWindowRegistry;

void RegisterImbalanceWindows(CWindowRegistry& registry);
