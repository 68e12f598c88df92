#pragma once
// System colours (draw/SysColorTable.h). Changing them tells every top-level window with
// WM_SYSCOLORCHANGE, as a colour-scheme change would.

#include "platform/base/Types.h"
#include "platform/ui/draw/SysColorTable.h"

// Changes colours and sends WM_SYSCOLORCHANGE to every top-level window.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);
