#pragma once
// What the activity folder plugs into the station: the market activity window's kind.

class CWindowRegistry;

void RegisterActivityWindows(CWindowRegistry& registry);
