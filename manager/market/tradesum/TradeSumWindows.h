#pragma once
// What the tradesum folder plugs into the station: the trade summary window's kind.

class CWindowRegistry;

void RegisterTradeSumWindows(CWindowRegistry& registry);
