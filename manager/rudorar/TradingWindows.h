#pragma once
// What the trading folders plug into the station: the window kinds of the order ticket, the level
// 2 book, the position summary, the order history and the order and trade monitor, and the
// station's settings sheet.

class CWindowRegistry;

void RegisterTradingWindows(CWindowRegistry& registry);
