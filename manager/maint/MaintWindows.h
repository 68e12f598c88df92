#pragma once
// What the maintenance folder plugs into the station: the trade and order maintenance windows, the logs and the account list.

class CWindowRegistry;

void RegisterMaintWindows(CWindowRegistry& registry);
