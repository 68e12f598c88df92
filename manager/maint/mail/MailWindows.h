#pragma once
// What the mail folder plugs into the station: the messenger's window kind.

class CWindowRegistry;

void RegisterMailWindows(CWindowRegistry& registry);
