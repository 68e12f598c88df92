#pragma once
// What the traders folder plugs into the station: the trader list's window kind.

class CWindowRegistry;

void RegisterTradersWindows(CWindowRegistry& registry);
