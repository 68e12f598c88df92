#pragma once
// What the chain folder plugs into the station: the options chain window's kind.

class CWindowRegistry;

void RegisterChainWindows(CWindowRegistry& registry);
