#pragma once
// What the positions folder plugs into the station: the position summary's window kind.

class CWindowRegistry;

void RegisterPositionsWindows(CWindowRegistry& registry);
