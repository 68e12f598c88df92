#pragma once
// An area made of rectangles: invalid areas, clipping and the CRgn objects of drawing code.
//
// Kept in bands: rectangles sorted top to bottom, those of one band sharing their top and bottom
// and sorted left to right without touching, bands not overlapping, and two bands that touch
// differing in their spans. One area has one such form, so equality is a plain comparison, and
// an operation finds the bands it concerns by binary search: combining an area with a small one
// costs what the two really share, not the size of the larger (a picture of thousands of
// drawings clipped by what one new drawing hides).

#include <vector>

#include "platform/base/Types.h"

class Region {
 public:
  Region() = default;
  explicit Region(const CRect& rect) {
    if (!rect.IsRectEmpty()) m_rects.push_back(rect);
  }

  bool IsEmpty() const { return m_rects.empty(); }
  const std::vector<CRect>& Rects() const { return m_rects; }
  // The smallest rectangle holding the whole area (empty when the area is).
  CRect Bounds() const;

  void Clear() { m_rects.clear(); }
  void Add(const CRect& rect);
  void Add(const Region& other);
  // Many rectangles at once (reordered in place): those the area holds already are left out and
  // the rest go in a band at a time, so a drawing of many small pieces costs a pass for each
  // band it has rather than for each piece.
  void AddAll(std::vector<CRect>& rects);
  void Subtract(const CRect& rect);
  void Subtract(const Region& other);
  void Intersect(const CRect& rect);
  void Intersect(const Region& other);
  void Offset(int dx, int dy);
  // Past `maxRects` rectangles the area becomes its bounds: for areas that may grow a little
  // (what needs painting) in exchange for staying cheap to add to.
  void Coarsen(std::size_t maxRects);

  bool Contains(CPoint pt) const;
  bool Intersects(const CRect& rect) const;
  // True when every point of `rect` is in the area.
  bool Covers(const CRect& rect) const;
  long long Area() const;

  friend bool operator==(const Region& a, const Region& b) { return a.m_rects == b.m_rects; }

 private:
  enum class Op { Union, Subtract, Intersect };
  // Applies `op` with the banded rectangles [first, last) of another area.
  void Combine(Op op, const CRect* first, const CRect* last);

  std::vector<CRect> m_rects;
};
