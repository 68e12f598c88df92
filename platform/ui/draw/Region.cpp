#include "platform/ui/draw/Region.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

namespace {

// Which parts of the two areas a combination keeps: what lies only in the first, only in the
// second, in both.
struct RegionRule {
  bool onlyFirst;
  bool onlySecond;
  bool both;
};

// The end of the band that starts at `band`.
const CRect* RegionBandEnd(const CRect* band, const CRect* last) {
  const int top = band->top;
  return std::partition_point(band, last, [top](const CRect& r) { return r.top == top; });
}

// The bands of [first, last) that overlap the rows [top, bottom); with `touching` also those
// that end at `top` or start at `bottom`.
std::pair<const CRect*, const CRect*> RegionRows(const CRect* first, const CRect* last, int top,
                                                 int bottom, bool touching) {
  const CRect* from = std::partition_point(
      first, last, [&](const CRect& r) { return touching ? r.bottom < top : r.bottom <= top; });
  const CRect* to = std::partition_point(
      from, last, [&](const CRect& r) { return touching ? r.top <= bottom : r.top < bottom; });
  return {from, to};
}

// The next stretch from `at` on of two sorted runs of pieces whose current ones are
// [aFrom, aTo) and [bFrom, bTo) (a run that is done starts at INT_MAX): where it begins and ends,
// and which runs hold it. Spans along a row and bands down an area are walked alike.
struct RegionStretch {
  int from;
  int to;
  bool inA;
  bool inB;
};
RegionStretch NextRegionStretch(int aFrom, int aTo, int bFrom, int bTo, int at) {
  const int aStart = aFrom == INT_MAX ? INT_MAX : std::max(aFrom, at);
  const int bStart = bFrom == INT_MAX ? INT_MAX : std::max(bFrom, at);
  const int from = std::min(aStart, bStart);
  const bool inA = aStart == from;
  const bool inB = bStart == from;
  const int to = inA && inB ? std::min(aTo, bTo)
                 : inA      ? std::min(aTo, bStart)
                            : std::min(bTo, aStart);
  return {from, to, inA, inB};
}

// Appends the spans, rows [top, bottom), that `rule` keeps of the spans [a, aEnd) and [b, bEnd)
// of one row each.
void RegionSpans(std::vector<CRect>& out, int top, int bottom, const CRect* a, const CRect* aEnd,
                 const CRect* b, const CRect* bEnd, RegionRule rule) {
  // Where only one side's spans count, the other's before them are passed over at once.
  if (!rule.onlySecond) {
    if (a == aEnd) return;
    const int left = a->left;
    b = std::partition_point(b, bEnd, [left](const CRect& r) { return r.right <= left; });
  }
  if (!rule.onlyFirst) {
    if (b == bEnd) return;
    const int left = b->left;
    a = std::partition_point(a, aEnd, [left](const CRect& r) { return r.right <= left; });
  }
  bool open = false;
  int openLeft = 0;
  int openRight = 0;
  int x = INT_MIN;
  while ((a != aEnd || rule.onlySecond) && (b != bEnd || rule.onlyFirst) &&
         (a != aEnd || b != bEnd)) {
    const auto [left, right, inA, inB] =
        NextRegionStretch(a != aEnd ? a->left : INT_MAX, a != aEnd ? a->right : 0,
                          b != bEnd ? b->left : INT_MAX, b != bEnd ? b->right : 0, x);
    if (inA && inB ? rule.both : inA ? rule.onlyFirst : rule.onlySecond) {
      if (open && openRight == left) {
        openRight = right;
      } else {
        if (open) out.emplace_back(openLeft, top, openRight, bottom);
        open = true;
        openLeft = left;
        openRight = right;
      }
    }
    x = right;
    if (inA && a->right == right) ++a;
    if (inB && b->right == right) ++b;
  }
  if (open) out.emplace_back(openLeft, top, openRight, bottom);
}

// Appends what `rule` keeps of the banded areas [a, aEnd) and [b, bEnd), banded, joining bands
// that touch and have the same spans.
void RegionSweep(std::vector<CRect>& out, const CRect* a, const CRect* aEnd, const CRect* b,
                 const CRect* bEnd, RegionRule rule) {
  const CRect* aBandEnd = a != aEnd ? RegionBandEnd(a, aEnd) : aEnd;
  const CRect* bBandEnd = b != bEnd ? RegionBandEnd(b, bEnd) : bEnd;
  std::size_t previous = out.size();
  int y = INT_MIN;
  while ((a != aEnd || rule.onlySecond) && (b != bEnd || rule.onlyFirst) &&
         (a != aEnd || b != bEnd)) {
    const auto [top, bottom, inA, inB] =
        NextRegionStretch(a != aEnd ? a->top : INT_MAX, a != aEnd ? a->bottom : 0,
                          b != bEnd ? b->top : INT_MAX, b != bEnd ? b->bottom : 0, y);
    const std::size_t start = out.size();
    RegionSpans(out, top, bottom, inA ? a : aEnd, inA ? aBandEnd : aEnd, inB ? b : bEnd,
                inB ? bBandEnd : bEnd, rule);
    if (out.size() > start) {
      const bool joins = previous < start && out[previous].bottom == top &&
                         start - previous == out.size() - start &&
                         std::equal(out.begin() + static_cast<std::ptrdiff_t>(previous),
                                    out.begin() + static_cast<std::ptrdiff_t>(start),
                                    out.begin() + static_cast<std::ptrdiff_t>(start),
                                    [](const CRect& p, const CRect& q) {
                                      return p.left == q.left && p.right == q.right;
                                    });
      if (joins) {
        for (std::size_t i = previous; i < start; ++i) out[i].bottom = bottom;
        out.resize(start);
      } else {
        previous = start;
      }
    }
    y = bottom;
    if (inA && a->bottom == bottom) {
      a = aBandEnd;
      aBandEnd = a != aEnd ? RegionBandEnd(a, aEnd) : aEnd;
    }
    if (inB && b->bottom == bottom) {
      b = bBandEnd;
      bBandEnd = b != bEnd ? RegionBandEnd(b, bEnd) : bEnd;
    }
  }
}

}  // namespace

void Region::Combine(Op op, const CRect* first, const CRect* last) {
  if (first == last) {
    if (op == Op::Intersect) m_rects.clear();
    return;
  }
  if (m_rects.empty()) {
    if (op == Op::Union) m_rects.assign(first, last);
    return;
  }
  const CRect* own = m_rects.data();
  const CRect* ownEnd = own + m_rects.size();
  if (op != Op::Union) {
    // Of the other area only the rows this one has matter.
    std::tie(first, last) = RegionRows(first, last, own->top, (ownEnd - 1)->bottom, false);
    if (first == last) {
      if (op == Op::Intersect) m_rects.clear();
      return;
    }
  }
  // Of this area only the rows the other has change; the bands that touch them may join them.
  const auto [from, to] =
      RegionRows(own, ownEnd, first->top, (last - 1)->bottom, op != Op::Intersect);
  static constexpr RegionRule kRules[] = {
      {true, true, true}, {true, false, false}, {false, false, true}};
  thread_local std::vector<CRect> combined;
  combined.clear();
  RegionSweep(combined, from, to, first, last, kRules[static_cast<int>(op)]);
  if (op == Op::Intersect) {
    m_rects.assign(combined.begin(), combined.end());
    return;
  }
  // The new rows take the place of the old ones.
  const auto at = m_rects.begin() + (from - own);
  const auto replaced = static_cast<std::size_t>(to - from);
  const auto kept = static_cast<std::ptrdiff_t>(std::min(replaced, combined.size()));
  std::copy(combined.begin(), combined.begin() + kept, at);
  if (combined.size() < replaced) {
    m_rects.erase(at + kept, at + static_cast<std::ptrdiff_t>(replaced));
  } else {
    m_rects.insert(at + kept, combined.begin() + kept, combined.end());
  }
}

CRect Region::Bounds() const {
  if (m_rects.empty()) return CRect();
  CRect bounds(m_rects.front().left, m_rects.front().top, m_rects.front().right,
               m_rects.back().bottom);
  for (const auto& r : m_rects) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.right = std::max(bounds.right, r.right);
  }
  return bounds;
}

void Region::Add(const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  if (m_rects.empty()) {
    m_rects.push_back(rect);
    return;
  }
  // An area invalidated again and again is usually inside it already.
  if (Covers(rect)) return;
  Combine(Op::Union, &rect, &rect + 1);
}

void Region::AddAll(std::vector<CRect>& rects) {
  std::erase_if(rects, [this](const CRect& r) { return r.IsRectEmpty() || Covers(r); });
  std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) {
    return std::tie(a.top, a.bottom, a.left) < std::tie(b.top, b.bottom, b.left);
  });
  std::vector<CRect> band;
  for (std::size_t i = 0; i < rects.size();) {
    // The pieces of one row span, joined where they overlap or touch: one band.
    band.clear();
    const CRect& first = rects[i];
    for (; i < rects.size() && rects[i].top == first.top && rects[i].bottom == first.bottom; ++i) {
      if (!band.empty() && rects[i].left <= band.back().right) {
        band.back().right = std::max(band.back().right, rects[i].right);
      } else {
        band.push_back(rects[i]);
      }
    }
    Combine(Op::Union, band.data(), band.data() + band.size());
  }
}

void Region::Add(const Region& other) {
  if (other.m_rects.size() == 1) {
    Add(other.m_rects.front());
    return;
  }
  Combine(Op::Union, other.m_rects.data(), other.m_rects.data() + other.m_rects.size());
}

void Region::Coarsen(std::size_t maxRects) {
  if (m_rects.size() <= maxRects) return;
  const CRect bounds = Bounds();
  m_rects.assign(1, bounds);
}

void Region::Subtract(const CRect& rect) {
  if (rect.IsRectEmpty() || !Intersects(rect)) return;
  Combine(Op::Subtract, &rect, &rect + 1);
}

void Region::Subtract(const Region& other) {
  if (other.m_rects.size() == 1) {
    Subtract(other.m_rects.front());
    return;
  }
  // Most clips are one rectangle, and most areas taken from a picture miss most of them.
  if (m_rects.size() == 1 && !other.Intersects(m_rects.front())) return;
  Combine(Op::Subtract, other.m_rects.data(), other.m_rects.data() + other.m_rects.size());
}

void Region::Intersect(const CRect& rect) {
  if (m_rects.empty()) return;
  // Every drawing operation clips this way, and most areas are one rectangle.
  if (m_rects.size() == 1) {
    CRect overlap;
    if (overlap.IntersectRect(m_rects.front(), rect)) {
      m_rects.front() = overlap;
    } else {
      m_rects.clear();
    }
    return;
  }
  if (rect.IsRectEmpty()) {
    m_rects.clear();
    return;
  }
  Combine(Op::Intersect, &rect, &rect + 1);
}

void Region::Intersect(const Region& other) {
  if (other.m_rects.size() == 1) {
    Intersect(other.m_rects.front());
    return;
  }
  Combine(Op::Intersect, other.m_rects.data(), other.m_rects.data() + other.m_rects.size());
}

void Region::Offset(int dx, int dy) {
  for (auto& r : m_rects) r.OffsetRect(dx, dy);
}

bool Region::Contains(CPoint pt) const { return Intersects(CRect(pt.x, pt.y, pt.x + 1, pt.y + 1)); }

bool Region::Intersects(const CRect& rect) const {
  if (rect.IsRectEmpty() || m_rects.empty()) return false;
  const CRect* own = m_rects.data();
  const auto [from, to] = RegionRows(own, own + m_rects.size(), rect.top, rect.bottom, false);
  for (const CRect* band = from; band != to;) {
    const CRect* bandEnd = RegionBandEnd(band, to);
    const CRect* span = std::partition_point(
        band, bandEnd, [&rect](const CRect& r) { return r.right <= rect.left; });
    if (span != bandEnd && span->left < rect.right) return true;
    band = bandEnd;
  }
  return false;
}

bool Region::Covers(const CRect& rect) const {
  if (rect.IsRectEmpty()) return true;
  if (m_rects.empty()) return false;
  const CRect* own = m_rects.data();
  const auto [from, to] = RegionRows(own, own + m_rects.size(), rect.top, rect.bottom, false);
  // Band after band without a gap, each with one span across the whole width.
  int y = rect.top;
  for (const CRect* band = from; band != to;) {
    if (band->top > y) return false;
    const CRect* bandEnd = RegionBandEnd(band, to);
    const CRect* span = std::partition_point(
        band, bandEnd, [&rect](const CRect& r) { return r.right <= rect.left; });
    if (span == bandEnd || span->left > rect.left || span->right < rect.right) return false;
    y = band->bottom;
    if (y >= rect.bottom) return true;
    band = bandEnd;
  }
  return false;
}

long long Region::Area() const {
  long long area = 0;
  for (const auto& r : m_rects) area += static_cast<long long>(r.Width()) * r.Height();
  return area;
}
