#pragma once
// What the market folder plugs into the station: the stock watch's window kind and the main
// window's spread list command.

class CWindowRegistry;

void RegisterStockWatchWindows(CWindowRegistry& registry);
