#pragma once
// What the carded folder plugs into the station: the carded trade entry's window kind.

class CWindowRegistry;

void RegisterCardedWindows(CWindowRegistry& registry);
