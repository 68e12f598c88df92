#pragma once
// What the history folder plugs into the station: the order history's window kind.

class CWindowRegistry;

void RegisterHistoryWindows(CWindowRegistry& registry);
