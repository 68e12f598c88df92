#pragma once
// What the ticket folder plugs into the station: the level 1 order ticket's window kind.

class CWindowRegistry;

void RegisterTicketWindows(CWindowRegistry& registry);
