#pragma once
// What the risk folder plugs into the station: the main window's exercise report command.

class CWindowRegistry;

void RegisterRiskWindows(CWindowRegistry& registry);
