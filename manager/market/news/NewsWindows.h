#pragma once
// What the news folder plugs into the station: the news window's kind.

class CWindowRegistry;

void RegisterNewsWindows(CWindowRegistry& registry);
