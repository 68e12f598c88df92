/*
 * Defines the integer aliases, the packed colour and the size, point and rectangle types that
 * other code passes by value. The geometry is plain int arithmetic without overflow checks, and
 * nearly all of it can run at compile time. A rectangle may hold its edges in any order; it then
 * counts as empty and contains no point until NormalizeRect swaps them.
 */
#pragma once
// The small value types the station's code is written against.

#include <cstdint>
#include <utility>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LPCTSTR = const char*;
using LPCSTR = const char*;
using TCHAR = char;
using COLORREF = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Colours are 0x00BBGGRR, as the station's settings files store them.
constexpr COLORREF RGB(int r, int g, int b) {
  // Each part is cut to its low 8 bits, so 256 becomes 0 rather than spilling into the next
  // colour. RGB(255, 128, 0) gives 0x000080FF.
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CSize {
  int cx = 0;
  int cy = 0;
  constexpr CSize() = default;
  constexpr CSize(int x, int y) : cx(x), cy(y) {}
  friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint {
  int x = 0;
  int y = 0;
  constexpr CPoint() = default;
  constexpr CPoint(int px, int py) : x(px), y(py) {}
  constexpr void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

// Right and bottom are exclusive, as in the window system the station was written for.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr CRect(CPoint p, CSize s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  // No + 1 is needed because right is exclusive: edges 10 and 40 are 30 wide. Crossed edges give a
  // negative width.
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  // Division rounds toward zero, so edges 0 and 5 have their centre at 2, and -5 and 0 at -2.
  constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(CPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  constexpr void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  constexpr void InflateRect(int dx, int dy) {
    // Each side moves, so the width grows by twice dx: (10, 10, 20, 20) inflated by 2 and 3
    // becomes (8, 7, 22, 23).
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  // Taking off more than half the size makes the edges cross: a width of 10 deflated by 6 becomes
  // -2.
  constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // False (and an empty rectangle) when the two do not overlap.
  constexpr bool IntersectRect(const CRect& a, const CRect& b) {
    // Built in a local so that a or b may be this rectangle. The inner edges win: (0, 0, 10, 10)
    // and (5, 5, 20, 20) share (5, 5, 10, 10). Rectangles that only touch give right equal to
    // left, which counts as no overlap.
    CRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    if (r.IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    *this = r;
    return true;
  }
  constexpr bool UnionRect(const CRect& a, const CRect& b) {
    // An empty rectangle adds nothing, wherever it lies; otherwise a null one would stretch the
    // union to the origin. When both are empty, b is copied and the result is false.
    if (a.IsRectEmpty()) {
      *this = b;
    } else if (b.IsRectEmpty()) {
      *this = a;
    } else {
      SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
    }
    return !IsRectEmpty();
  }
  friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
