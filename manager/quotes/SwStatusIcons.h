#pragma once
// The small icons of the stock watch's status column: one picture of the language pack for each
// state a row can be in. The window, the level 1 ticket and the icon legend draw them with the
// same code.

#include <array>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/draw/GdiHandles.h"

class CDC;
class CSwRow;
struct CRect;

// In the legend's order: the imbalance (first status word bits 5-7), day imbalance (bits 8-10)
// and opening imbalance (second word bits 0-2) fields with their values 1 buy, 2 sell, 3 both
// and 7 seen; the trading state (bits 2-4); the opening limits (bits 0-1); news and alert.
enum class SwIcon {
  ImbalanceBuy,
  ImbalanceSell,
  ImbalanceBoth,
  ImbalanceSeen,
  DayBuy,
  DaySell,
  DayBoth,
  DaySeen,
  OpeningBuy,
  OpeningSell,
  OpeningBoth,
  OpeningSeen,
  Halted,
  Quotation,
  HaltSeen,
  Paused,
  Limits,
  LimitsSeen,
  News,
  Alert,
  Count
};

constexpr int kSwIconSize = 13;
// Icons stand 14 pixels apart, from one pixel inside the cell.
constexpr int kSwIconStep = 14;

// The pack's picture of an icon, and the legend's text for it.
UINT SwIconBitmap(SwIcon icon);
UINT SwIconText(SwIcon icon);
// The icon with its top left corner at the point.
void DrawSwIcon(CDC* dc, CPoint corner, SwIcon icon);
// A row's icons, left to right: news, alert, the three imbalance fields, the trading state,
// the opening limits.
std::vector<SwIcon> SwRowIcons(const CSwRow& row);
// The row's icons in a cell, as many as fit.
void DrawSwStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row);
// A ten-colour tick history in ten equal parts of the cell, newest first; empty entries stay
// unpainted.
void DrawSwHistory(CDC* dc, const CRect& cell, const std::array<COLORREF, 10>& colors);
