#pragma once
// What the fundamental folder plugs into the station: the fundamental data window's kind.

class CWindowRegistry;

void RegisterFundamentalWindows(CWindowRegistry& registry);
