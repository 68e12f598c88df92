#pragma once
// What the risk folder plugs into the station: the options risk and group risk windows and the
// main window's exercise report command.

class CWindowRegistry;

void RegisterRiskWindows(CWindowRegistry& registry);
