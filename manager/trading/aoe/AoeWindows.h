#pragma once
// What the aoe folder plugs into the station: the staged order entry's window kind.

class CWindowRegistry;

void RegisterAoeWindows(CWindowRegistry& registry);
