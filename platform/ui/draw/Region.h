#pragma once
// An area made of rectangles: invalid areas, clipping and the CRgn objects of drawing code.
// Kept as non-overlapping rectangles, so area tests and differences are exact.

#include <vector>

#include "platform/base/Types.h"

class Region {
 public:
  Region() = default;
  explicit Region(const CRect& rect) { Add(rect); }

  bool IsEmpty() const { return m_rects.empty(); }
  const std::vector<CRect>& Rects() const { return m_rects; }
  // The smallest rectangle holding the whole area (empty when the area is).
  CRect Bounds() const;

  void Clear() { m_rects.clear(); }
  void Add(const CRect& rect);
  void Add(const Region& other);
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

  friend bool operator==(const Region& a, const Region& b);

 private:
  std::vector<CRect> m_rects;
};
