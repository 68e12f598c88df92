#pragma once
// What the topten folder plugs into the station: the top ten window's kind.

class CWindowRegistry;

void RegisterTopTenWindows(CWindowRegistry& registry);
