#pragma once
// What the mktstatus folder plugs into the station: the market status window's kind.

class CWindowRegistry;

void RegisterMktStatusWindows(CWindowRegistry& registry);
