#pragma once
// What the tas folder plugs into the station: the time and sales window's kind.

class CWindowRegistry;

void RegisterTasWindows(CWindowRegistry& registry);
