#pragma once
// What the brokers folder plugs into the station: the brokers window's kind.

class CWindowRegistry;

void RegisterBrokersWindows(CWindowRegistry& registry);
