#pragma once
// What the maintenance folder plugs into the station: the trade and order maintenance windows.

class CWindowRegistry;

void RegisterMaintWindows(CWindowRegistry& registry);
