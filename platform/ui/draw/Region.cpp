#include "platform/ui/draw/Region.h"

namespace {

// The parts of `r` outside `cut`, at most four rectangles.
void SubtractOne(const CRect& r, const CRect& cut, std::vector<CRect>& out) {
  CRect overlap;
  if (!overlap.IntersectRect(r, cut)) {
    out.push_back(r);
    return;
  }
  if (r.top < overlap.top) out.emplace_back(r.left, r.top, r.right, overlap.top);
  if (overlap.bottom < r.bottom) out.emplace_back(r.left, overlap.bottom, r.right, r.bottom);
  if (r.left < overlap.left) out.emplace_back(r.left, overlap.top, overlap.left, overlap.bottom);
  if (overlap.right < r.right)
    out.emplace_back(overlap.right, overlap.top, r.right, overlap.bottom);
}

}  // namespace

CRect Region::Bounds() const {
  CRect bounds;
  for (const auto& r : m_rects) bounds.UnionRect(bounds, r);
  return bounds;
}

void Region::Add(const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  // An area invalidated again and again is usually inside one rectangle already.
  for (const auto& existing : m_rects) {
    if (existing.left <= rect.left && existing.top <= rect.top && rect.right <= existing.right &&
        rect.bottom <= existing.bottom)
      return;
  }
  // Keep only the parts of the new rectangle not yet covered; rectangles that touch none of the
  // pieces cut nothing.
  std::vector<CRect> pieces{rect};
  std::vector<CRect> next;
  for (const auto& existing : m_rects) {
    CRect overlap;
    bool cuts = false;
    for (const auto& piece : pieces) cuts = cuts || overlap.IntersectRect(piece, existing);
    if (!cuts) continue;
    next.clear();
    for (const auto& piece : pieces) SubtractOne(piece, existing, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Coarsen(std::size_t maxRects) {
  if (m_rects.size() <= maxRects) return;
  const CRect bounds = Bounds();
  m_rects.assign(1, bounds);
}

void Region::Add(const Region& other) {
  for (const auto& r : other.m_rects) Add(r);
}

void Region::Subtract(const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  std::vector<CRect> next;
  for (const auto& r : m_rects) SubtractOne(r, rect, next);
  m_rects.swap(next);
}

void Region::Subtract(const Region& other) {
  for (const auto& r : other.m_rects) Subtract(r);
}

void Region::Intersect(const CRect& rect) {
  // In place: every drawing operation clips this way, and most regions are one rectangle.
  std::size_t kept = 0;
  for (const auto& r : m_rects) {
    CRect overlap;
    if (overlap.IntersectRect(r, rect)) m_rects[kept++] = overlap;
  }
  m_rects.resize(kept);
}

void Region::Intersect(const Region& other) {
  if (other.m_rects.size() == 1) {
    Intersect(other.m_rects.front());
    return;
  }
  std::vector<CRect> next;
  for (const auto& a : m_rects) {
    for (const auto& b : other.m_rects) {
      CRect overlap;
      if (overlap.IntersectRect(a, b)) next.push_back(overlap);
    }
  }
  m_rects.swap(next);
}

void Region::Offset(int dx, int dy) {
  for (auto& r : m_rects) r.OffsetRect(dx, dy);
}

bool Region::Contains(CPoint pt) const {
  for (const auto& r : m_rects) {
    if (r.PtInRect(pt)) return true;
  }
  return false;
}

bool Region::Intersects(const CRect& rect) const {
  for (const auto& r : m_rects) {
    CRect overlap;
    if (overlap.IntersectRect(r, rect)) return true;
  }
  return false;
}

bool Region::Covers(const CRect& rect) const {
  Region rest(rect);
  rest.Subtract(*this);
  return rest.IsEmpty();
}

long long Region::Area() const {
  long long area = 0;
  for (const auto& r : m_rects) area += static_cast<long long>(r.Width()) * r.Height();
  return area;
}

bool operator==(const Region& a, const Region& b) {
  if (a.Area() != b.Area()) return false;
  Region rest = a;
  rest.Subtract(b);
  return rest.IsEmpty();
}
