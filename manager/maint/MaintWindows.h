#pragma once
// What the maintenance folder plugs into the station: the trade maintenance window.

class CWindowRegistry;

void RegisterMaintWindows(CWindowRegistry& registry);
