#pragma once
// The small icons of the stock watch's status column: a lettered square for each state a row
// can be in. The window and its legend draw them with the same code.

#include <array>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/draw/GdiHandles.h"

class CDC;
class CSwRow;
struct CRect;

enum class SwIcon { News, Alert, Buy, Sell, BothSides, Seen, Halted, Indication, Count };

constexpr int kSwIconSize = 13;
// Icons stand 14 pixels apart, from one pixel inside the cell.
constexpr int kSwIconStep = 14;

// The legend's text of an icon.
UINT SwIconText(SwIcon icon);
// The icon in a 13 x 13 box.
void DrawSwIcon(CDC* dc, const CRect& box, SwIcon icon);
// A row's icons, left to right: news, alert, the imbalances, a halt, an indication.
std::vector<SwIcon> SwRowIcons(const CSwRow& row);
// The row's icons in a cell, as many as fit.
void DrawSwStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row);
// A ten-colour tick history in ten equal parts of the cell, newest first; empty entries stay
// unpainted.
void DrawSwHistory(CDC* dc, const CRect& cell, const std::array<COLORREF, 10>& colors);
