#pragma once
// What the mini folder plugs into the station: the mini ticket's window kind.

class CWindowRegistry;

void RegisterMiniWindows(CWindowRegistry& registry);
