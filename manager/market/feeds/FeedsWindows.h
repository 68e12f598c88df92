#pragma once
// What the feeds folder plugs into the station: the feed readers' window kinds.

class CWindowRegistry;

void RegisterFeedsWindows(CWindowRegistry& registry);
