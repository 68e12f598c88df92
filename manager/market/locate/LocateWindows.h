#pragma once
// What the locate folder plugs into the station: the locate window's kind and what the station
// shows of a locate answer.

class CWindowRegistry;

void RegisterLocateWindows(CWindowRegistry& registry);
