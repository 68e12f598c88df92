#pragma once
// The small icons of the stock watch's status column: a lettered square for each state a row
// can be in. The window and its legend draw them with the same code.

#include "platform/base/Types.h"
#include "platform/ui/draw/GdiHandles.h"

class CDC;
struct CRect;

enum class SwIcon { News, Alert, Buy, Sell, BothSides, Seen, Halted, Indication, Count };

constexpr int kSwIconSize = 13;

// The legend's text of an icon.
UINT SwIconText(SwIcon icon);
// The icon in a 13 x 13 box.
void DrawSwIcon(CDC* dc, const CRect& box, SwIcon icon);
