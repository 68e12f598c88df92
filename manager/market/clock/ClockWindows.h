#pragma once
// What the clock folder plugs into the station: the clock window's kind.

class CWindowRegistry;

void RegisterClockWindows(CWindowRegistry& registry);
