#pragma once
// What the hotkeys folder plugs into the station: the station's settings sheet.

class CWindowRegistry;

void RegisterHotkeysWindows(CWindowRegistry& registry);
