#pragma once
// System metrics and settings. The fixed metrics are drawing's (draw/SysMetricTable.h); the
// screen sizes come from the screen layout. Tests and the presenter may change them.

#include "platform/base/Types.h"
#include "platform/ui/draw/SysMetricTable.h"

// Screen sizes are answered from the screen layout (platform/ui/Screens.h); the others from the
// metric table.
int GetSystemMetrics(int index);
// Puts every metric and user setting back to its fixed default.
void ResetSystemMetrics();

// User settings the windows read.
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);
// Lines per wheel notch ("WheelScrollLines"); -1 scrolls a page.
int GetWheelScrollLines();
void SetWheelScrollLines(int lines);
// The non-client metrics record: sizes of caption, menu and scroll bars and the fonts of
// captions, menus, status bars and message boxes. `cbSize` must be 340 (the size callers of
// every system version pass) or the full size.
struct LOGFONT;
struct NONCLIENTMETRICS;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
// SPI_GETNONCLIENTMETRICS into a NONCLIENTMETRICS, SPI_GETWHEELSCROLLLINES into a UINT.
BOOL SystemParametersInfo(UINT action, UINT param, void* out, UINT winIni);
