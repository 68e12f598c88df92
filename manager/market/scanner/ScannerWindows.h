#pragma once
// What the scanner folder plugs into the station: the scanner window's kind.

class CWindowRegistry;

void RegisterScannerWindows(CWindowRegistry& registry);
