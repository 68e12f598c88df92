#pragma once
// What the maintenance folder plugs into the station: the trade and order maintenance windows,
// the logs, the messenger, and the trader and account lists.

class CWindowRegistry;

void RegisterMaintWindows(CWindowRegistry& registry);
