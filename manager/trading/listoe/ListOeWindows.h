#pragma once
// What the listoe folder plugs into the station: the list order entry's window kind.

class CWindowRegistry;

void RegisterListOeWindows(CWindowRegistry& registry);
