#pragma once
// What the ladder folder plugs into the station: the depth-of-market ladder's window kind.

class CWindowRegistry;

void RegisterLadderWindows(CWindowRegistry& registry);
