#pragma once
// What the optoe folder plugs into the station: the options order entry's window kind.

class CWindowRegistry;

void RegisterOptOeWindows(CWindowRegistry& registry);
