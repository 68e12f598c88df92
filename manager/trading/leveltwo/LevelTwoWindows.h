#pragma once
// What the leveltwo folder plugs into the station: the level 2 book's window kind.

class CWindowRegistry;

void RegisterLevelTwoWindows(CWindowRegistry& registry);
