#pragma once
// The window a symbol's instrument trades in, for the windows that open one for a chosen line.

class CBaseFrame;
class CStationWindows;
struct SWindowArgs;

// An option opens its order window and a future the depth ladder; anything else the level 1
// window when `orderWindow`, else the level 2 window.
CBaseFrame* OpenInstrumentWindow(CStationWindows& windows, char instrument, const SWindowArgs& args,
                                 bool orderWindow);
