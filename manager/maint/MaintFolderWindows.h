#pragma once
// What the maint folder plugs into the station: the trade and order maintenance windows' kinds and
// the logs'.

class CWindowRegistry;

void RegisterMaintFolderWindows(CWindowRegistry& registry);
