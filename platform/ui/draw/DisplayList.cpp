#include "platform/ui/draw/DisplayList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

constexpr DWORD kDstInvert = 0x00550009;
constexpr DWORD kPatInvert = 0x005A0049;
constexpr int kPsNull = 5;
constexpr int kMaxBlitDepth = 16;

void OffsetOp(DrawOp& op, CPoint d) {
  op.rect.OffsetRect(d.x, d.y);
  op.layoutRect.OffsetRect(d.x, d.y);
  for (auto& p : op.points) p.Offset(d.x, d.y);
  op.clip.Offset(d.x, d.y);
}

CRect BoxOf(const DrawOp& op) {
  if (op.points.empty()) return op.rect;
  CRect box(op.points[0].x, op.points[0].y, op.points[0].x + 1, op.points[0].y + 1);
  for (const auto& p : op.points) box.UnionRect(box, CRect(p.x, p.y, p.x + 1, p.y + 1));
  return box;
}

// Whether a point lies on the segment a-b drawn the way lines are drawn (end point excluded).
bool OnSegment(CPoint a, CPoint b, CPoint pt, int width) {
  if (a == b) return false;
  int dx = std::abs(b.x - a.x);
  int dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1;
  int sy = a.y < b.y ? 1 : -1;
  int err = dx - dy;
  int half = width > 1 ? width / 2 : 0;
  CPoint p = a;
  while (p != b) {
    if (std::abs(pt.x - p.x) <= half && std::abs(pt.y - p.y) <= half) return true;
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      p.x += sx;
    }
    if (e2 < dx) {
      err += dx;
      p.y += sy;
    }
  }
  return false;
}

bool InPolygon(const std::vector<CPoint>& pts, std::size_t first, std::size_t count, CPoint pt) {
  bool inside = false;
  double px = pt.x + 0.5;
  double py = pt.y + 0.5;
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const CPoint& a = pts[first + i];
    const CPoint& b = pts[first + j];
    if ((a.y > py) != (b.y > py)) {
      double x = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      if (px < x) inside = !inside;
    }
  }
  return inside;
}

int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

bool OnRectBorder(const CRect& r, CPoint pt, int width) {
  if (!r.PtInRect(pt)) return false;
  CRect inner = r;
  inner.DeflateRect(width, width);
  return !inner.PtInRect(pt);
}

TextHit HitOf(const DrawOp& op) {
  return TextHit{op.text, op.rect, op.font, op.textColor, op.bkColor, op.bkMode, op.format};
}

bool Visible(const DrawOp& op) { return op.clip.Intersects(BoxOf(op)); }

// The inside an outline leaves as it was: its rectangle less the bands `width` pixels thick along
// the sides `sides` (BF_ bits) names. Taking it out of the rectangle leaves those bands.
CRect InsideBands(const CRect& rect, UINT sides, int width) {
  if (width <= 0) return rect;
  CRect inside = rect;
  if (sides & BF_LEFT) inside.left += width;
  if (sides & BF_TOP) inside.top += width;
  if (sides & BF_RIGHT) inside.right -= width;
  if (sides & BF_BOTTOM) inside.bottom -= width;
  return inside;
}

// What an outline leaves untouched inside its rectangle; nothing for other operations.
std::optional<CRect> OutlineHole(const DrawOp& op) {
  switch (op.kind) {
    case DrawOpKind::Rectangle:
      if (op.brush.kind != BrushDesc::Kind::Null) return std::nullopt;
      return InsideBands(op.rect, BF_RECT, op.pen.style == kPsNull ? 0 : std::max(1, op.pen.width));
    case DrawOpKind::Edge: {
      const auto edge = static_cast<UINT>(op.part);
      const auto flags = static_cast<UINT>(op.state);
      if (flags & BF_MIDDLE) return std::nullopt;
      return InsideBands(op.rect, flags, EdgeWidth(edge, flags));
    }
    case DrawOpKind::Rect3d:
    case DrawOpKind::FocusRect:
      return InsideBands(op.rect, BF_RECT, 1);
    default:
      return std::nullopt;
  }
}

// Cuts `clip` to the border an outline drawing paints.
void ClipToOutline(Region& clip, const DrawOp& op, const CRect& hole) {
  clip.Intersect(op.rect);
  clip.Subtract(hole);
}

// A line one pixel wide (a polyline's every segment too) that runs level or upright paints
// exactly the pixels ThinLinePixels gives.
bool IsThinStraightLine(const DrawOp& op) {
  if ((op.kind != DrawOpKind::Line && op.kind != DrawOpKind::Polyline) || op.pen.width > 1 ||
      op.points.size() < 2)
    return false;
  for (std::size_t i = 1; i < op.points.size(); ++i) {
    if (op.points[i - 1].x != op.points[i].x && op.points[i - 1].y != op.points[i].y) return false;
  }
  return true;
}

// The pixels of a thin line's level and upright segments, each less its end point (the next
// segment's start, or left undrawn).
Region ThinLinePixels(const DrawOp& op) {
  Region pixels;
  for (std::size_t i = 1; i < op.points.size(); ++i) {
    const CPoint a = op.points[i - 1];
    const CPoint b = op.points[i];
    if (a.x == b.x && a.y < b.y) pixels.Add(CRect(a.x, a.y, a.x + 1, b.y));
    if (a.x == b.x && a.y > b.y) pixels.Add(CRect(a.x, b.y + 1, a.x + 1, a.y + 1));
    if (a.y == b.y && a.x < b.x) pixels.Add(CRect(a.x, a.y, b.x, a.y + 1));
    if (a.y == b.y && a.x > b.x) pixels.Add(CRect(b.x + 1, a.y, a.x + 1, a.y + 1));
  }
  return pixels;
}

}  // namespace

CRect DrawOpReach(const DrawOp& op) {
  CRect box = BoxOf(op);
  if (!op.points.empty()) {
    const int reach = std::max(1, op.pen.width);
    box.InflateRect(reach, reach);
  }
  return box;
}

COLORREF GradientStep(COLORREF from, COLORREF to, int i, int n) {
  if (n <= 0) return from;
  COLORREF out = 0;
  for (int shift : {0, 8, 16}) {
    int a = Channel(from, shift);
    int b = Channel(to, shift);
    out |= static_cast<COLORREF>((a + (b - a) * i / n) & 0xFF) << shift;
  }
  return out;
}

void DisplayList::FlattenInto(DisplayList& out, CPoint offset, const Region* clip,
                              int depth) const {
  for (const DrawOp& op : m_ops) {
    if (op.kind == DrawOpKind::Blit && op.source && depth < kMaxBlitDepth) {
      Region blitClip = op.clip;
      blitClip.Intersect(op.rect);
      blitClip.Offset(offset.x, offset.y);
      if (clip) blitClip.Intersect(*clip);
      CPoint inner(offset.x + op.rect.left - op.sourceOrigin.x,
                   offset.y + op.rect.top - op.sourceOrigin.y);
      op.source->FlattenInto(out, inner, &blitClip, depth + 1);
      continue;
    }
    DrawOp copy = op;
    OffsetOp(copy, offset);
    if (clip) copy.clip.Intersect(*clip);
    out.Add(std::move(copy));
  }
}

Region DrawOpCover(const DrawOp& op) {
  const bool brush = op.brush.kind != BrushDesc::Kind::Null;
  const auto part = static_cast<UINT>(op.part);
  bool box = false;
  switch (op.kind) {
    case DrawOpKind::FillRect:
      box = brush;
      break;
    case DrawOpKind::PatBlt:
      box = (brush && op.rop == PATCOPY) || op.rop == BLACKNESS || op.rop == WHITENESS;
      break;
    case DrawOpKind::Rectangle:
      box = brush;
      break;
    case DrawOpKind::Gradient:
    case DrawOpKind::Pixels:
    case DrawOpKind::ThemePart:
      box = true;
      break;
    case DrawOpKind::Blit:
    case DrawOpKind::Bitmap:
      box = op.rop == SRCCOPY;
      break;
    case DrawOpKind::Text:
      box = op.bkMode == OPAQUE;
      break;
    case DrawOpKind::FrameControl:
      box = part == DFC_SCROLL || part == DFC_CAPTION ||
            (part == DFC_BUTTON && (static_cast<UINT>(op.state) & DFCS_BUTTONPUSH));
      break;
    default:
      break;
  }
  Region cover = op.clip;
  if (box) {
    cover.Intersect(op.rect);
    return cover;
  }
  // Grid lines redrawn over the same lines hide those instead of piling up.
  if (op.pen.style == PS_SOLID && op.rop2 == R2_COPYPEN && IsThinStraightLine(op)) {
    cover.Intersect(ThinLinePixels(op));
    return cover;
  }
  // A solid pen's outline, an edge and a 3-D rectangle paint their border over what was there;
  // a focus rectangle inverts it.
  const bool solidPen =
      (op.pen.style == PS_SOLID || op.pen.style == PS_INSIDEFRAME) && op.rop2 == R2_COPYPEN;
  const bool border = op.kind == DrawOpKind::Edge || op.kind == DrawOpKind::Rect3d ||
                      (op.kind == DrawOpKind::Rectangle && solidPen);
  std::optional<CRect> hole = border ? OutlineHole(op) : std::nullopt;
  if (!hole) return Region();
  ClipToOutline(cover, op, *hole);
  return cover;
}

void DisplayList::ClipAway(const Region& area, const CRect& bounds) {
  if (area.IsEmpty()) return;
  // What is left of an operation is what shows of what it draws, inside the picture and outside
  // the areas later drawing covered. Those cut before to bounds these hold need not be again.
  const bool within = bounds.left <= m_trimBounds.left && bounds.top <= m_trimBounds.top &&
                      m_trimBounds.right <= bounds.right && m_trimBounds.bottom <= bounds.bottom;
  const std::size_t from = within ? m_trimmed : 0;
  m_extents.resize(m_ops.size());
  bool emptied = false;
  for (std::size_t i = from; i < m_ops.size(); ++i) {
    DrawOp& op = m_ops[i];
    CRect reach;
    reach.IntersectRect(DrawOpReach(op), bounds);
    op.clip.Intersect(reach);
    if (std::optional<CRect> hole = OutlineHole(op)) {
      ClipToOutline(op.clip, op, *hole);
    } else if (IsThinStraightLine(op)) {
      op.clip.Intersect(ThinLinePixels(op));
    }
    m_extents[i] = op.clip.Bounds();
    emptied = emptied || op.clip.IsEmpty();
  }
  m_trimBounds = bounds;
  // Only the operations whose clip reaches into the area change.
  const CRect areaBounds = area.Bounds();
  // Scattered cells repainted together make an area whose bounds hold most of the picture.
  const bool scattered = area.Rects().size() > 1;
  for (std::size_t i = 0; i < m_ops.size(); ++i) {
    CRect overlap;
    if (!overlap.IntersectRect(m_extents[i], areaBounds)) continue;
    if (scattered && !area.Intersects(m_extents[i])) continue;
    Region& clip = m_ops[i].clip;
    clip.Subtract(area);
    m_extents[i] = clip.Bounds();
    emptied = emptied || clip.IsEmpty();
  }
  if (emptied) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_ops.size(); ++i) {
      if (m_ops[i].clip.IsEmpty()) continue;
      if (kept != i) {
        m_ops[kept] = std::move(m_ops[i]);
        m_extents[kept] = m_extents[i];
      }
      ++kept;
    }
    m_ops.erase(m_ops.begin() + static_cast<std::ptrdiff_t>(kept), m_ops.end());
    m_extents.resize(kept);
  }
  m_trimmed = m_ops.size();
}

namespace {

// Drawn a second time the same way, it gives the pixels back as they were.
bool UndoesItself(const DrawOp& op) {
  return op.rop2 == R2_XORPEN || op.rop2 == R2_NOTXORPEN || op.rop2 == R2_NOT;
}

// `earlier` is `op` drawn before, over no more than `op` takes in.
bool IsTwinOf(const DrawOp& earlier, const DrawOp& op) {
  DrawOp same = op;
  same.clip = earlier.clip;
  if (!(same == earlier)) return false;
  Region beyond = earlier.clip;
  beyond.Subtract(op.clip);
  return beyond.IsEmpty();
}

// A closed shape painted over the pixels it takes, outline and inside.
bool PaintsOverItsShape(const DrawOp& op) {
  const bool shape = op.kind == DrawOpKind::Polygon || op.kind == DrawOpKind::Rectangle ||
                     op.kind == DrawOpKind::Ellipse;
  return shape && op.rop2 == R2_COPYPEN && op.pen.style == PS_SOLID &&
         op.brush.kind != BrushDesc::Kind::Null && op.brush.kind != BrushDesc::Kind::Hatch;
}

// `earlier` drew the same shape as `op` in the same pen, inside what `op` takes in: `op` hides
// every pixel of it.
bool IsHiddenBy(const DrawOp& earlier, const DrawOp& op) {
  if (!PaintsOverItsShape(earlier) || earlier.kind != op.kind || earlier.rect != op.rect ||
      earlier.points != op.points || earlier.pen.width != op.pen.width) {
    return false;
  }
  Region beyond = earlier.clip;
  beyond.Subtract(op.clip);
  return beyond.IsEmpty();
}

}  // namespace

void DisplayList::Remove(std::size_t i) {
  m_ops.erase(m_ops.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < m_extents.size()) m_extents.erase(m_extents.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < m_trimmed) --m_trimmed;
}

void DisplayList::DropHiddenBy(const DrawOp& op) {
  for (std::size_t i = m_ops.size(); i-- > 0;) {
    if (!IsHiddenBy(m_ops[i], op)) continue;
    Remove(i);
    return;
  }
}

bool DisplayList::TakeBackTwin(const DrawOp& op) {
  const CRect reach = DrawOpReach(op);
  for (std::size_t i = m_ops.size(); i-- > 0;) {
    const DrawOp& earlier = m_ops[i];
    if (UndoesItself(earlier)) {
      if (!IsTwinOf(earlier, op)) continue;  // such drawings commute: the search goes on
      Remove(i);
      return true;
    }
    CRect overlap;
    if (overlap.IntersectRect(earlier.clip.Bounds(), reach)) return false;
  }
  return false;
}

void DisplayList::Append(const DisplayList& other) {
  for (const DrawOp& op : other.m_ops) {
    // A line drawn by inversion and drawn again (a clock's second hand, each tick) leaves
    // nothing: kept, the picture of a window that draws so would grow with every tick.
    if (UndoesItself(op) && TakeBackTwin(op)) continue;
    // So does a shape painted again over itself (the clock's hands, erased in the background's
    // colour and drawn anew where they go).
    if (PaintsOverItsShape(op)) DropHiddenBy(op);
    m_ops.push_back(op);
  }
}

DisplayList DisplayList::Flatten() const {
  DisplayList out;
  FlattenInto(out, CPoint(0, 0), nullptr, 0);
  return out;
}

std::vector<TextHit> DisplayList::TextsIn(const CRect& rect) const {
  std::vector<TextHit> hits;
  for (const DrawOp& op : Flatten().m_ops) {
    CRect overlap;
    if (op.kind == DrawOpKind::Text && Visible(op) && overlap.IntersectRect(op.rect, rect)) {
      hits.push_back(HitOf(op));
    }
  }
  return hits;
}

std::vector<TextHit> DisplayList::AllTexts() const {
  std::vector<TextHit> hits;
  for (const DrawOp& op : Flatten().m_ops) {
    if (op.kind == DrawOpKind::Text && Visible(op)) hits.push_back(HitOf(op));
  }
  return hits;
}

std::optional<TextHit> DisplayList::FindText(const CString& text) const {
  std::optional<TextHit> found;
  for (const DrawOp& op : Flatten().m_ops) {
    if (op.kind == DrawOpKind::Text && op.text == text && Visible(op)) found = HitOf(op);
  }
  return found;
}

namespace {

// What one operation shows at a point: nothing (what lies below shows through), a colour, a
// colour the model cannot tell, or an inversion of what lies below by the mask in `color`.
struct SOpColorAtPoint {
  enum class Shows { Through, Color, Unknown, Inversion };
  Shows shows = Shows::Through;
  COLORREF color = 0;
};

SOpColorAtPoint ShowsColor(COLORREF color) { return {SOpColorAtPoint::Shows::Color, color}; }

bool OpHasPen(const DrawOp& op) { return op.pen.style != kPsNull; }
bool OpHasBrush(const DrawOp& op) { return op.brush.kind != BrushDesc::Kind::Null; }

// Hatched and patterned fills have no single colour the model could report.
bool HasPatternedFillAt(const DrawOp& op, CPoint pt) {
  const bool patterned =
      op.brush.kind == BrushDesc::Kind::Hatch || op.brush.kind == BrushDesc::Kind::Pattern;
  const bool drawsNoFill = op.kind == DrawOpKind::Line || op.kind == DrawOpKind::Polyline ||
                           op.kind == DrawOpKind::PolyPolyline || op.kind == DrawOpKind::Text;
  return patterned && !drawsNoFill && BoxOf(op).PtInRect(pt);
}

// Whether the pen of the path through points [first, end) passes through the point.
bool PenOnPolyline(const DrawOp& op, std::size_t first, std::size_t end, CPoint pt) {
  for (std::size_t k = first + 1; k < end; ++k) {
    if (OnSegment(op.points[k - 1], op.points[k], pt, op.pen.width)) return true;
  }
  return false;
}

SOpColorAtPoint BrushColorInside(const DrawOp& op, CPoint pt) {
  return op.rect.PtInRect(pt) && OpHasBrush(op) ? ShowsColor(op.brush.color) : SOpColorAtPoint{};
}

SOpColorAtPoint PatBltColorAt(const DrawOp& op, CPoint pt) {
  if (!op.rect.PtInRect(pt)) return {};
  if (op.rop == kDstInvert) return {SOpColorAtPoint::Shows::Inversion, 0xFFFFFF};
  if (op.rop == kPatInvert) return {SOpColorAtPoint::Shows::Inversion, op.brush.color};
  return BrushColorInside(op, pt);
}

SOpColorAtPoint RectangleColorAt(const DrawOp& op, CPoint pt) {
  if (OpHasPen(op) && OnRectBorder(op.rect, pt, std::max(1, op.pen.width))) {
    return ShowsColor(op.pen.color);
  }
  return BrushColorInside(op, pt);
}

SOpColorAtPoint EllipseColorAt(const DrawOp& op, CPoint pt) {
  if (!op.rect.PtInRect(pt) || !OpHasBrush(op)) return {};
  double rx = op.rect.Width() / 2.0, ry = op.rect.Height() / 2.0;
  double cx = op.rect.left + rx, cy = op.rect.top + ry;
  double nx = (pt.x + 0.5 - cx) / rx, ny = (pt.y + 0.5 - cy) / ry;
  return nx * nx + ny * ny <= 1.0 ? ShowsColor(op.brush.color) : SOpColorAtPoint{};
}

SOpColorAtPoint PolylineColorAt(const DrawOp& op, CPoint pt) {
  return OpHasPen(op) && PenOnPolyline(op, 0, op.points.size(), pt) ? ShowsColor(op.pen.color)
                                                                    : SOpColorAtPoint{};
}

SOpColorAtPoint PolyPolylineColorAt(const DrawOp& op, CPoint pt) {
  if (!OpHasPen(op)) return {};
  std::size_t first = 0;
  for (int count : op.counts) {
    const std::size_t length = static_cast<std::size_t>(std::max(count, 0));
    if (PenOnPolyline(op, first, std::min(first + length, op.points.size()), pt)) {
      return ShowsColor(op.pen.color);
    }
    first += length;
  }
  return {};
}

SOpColorAtPoint PolygonColorAt(const DrawOp& op, CPoint pt) {
  const auto& p = op.points;
  if (OpHasPen(op) && !p.empty() &&
      (PenOnPolyline(op, 0, p.size(), pt) || OnSegment(p.back(), p.front(), pt, op.pen.width))) {
    return ShowsColor(op.pen.color);
  }
  if (p.size() >= 3 && OpHasBrush(op) && InPolygon(p, 0, p.size(), pt)) {
    return ShowsColor(op.brush.color);
  }
  return {};
}

SOpColorAtPoint Rect3dColorAt(const DrawOp& op, CPoint pt) {
  if (!OnRectBorder(op.rect, pt, 1)) return {};
  // The right column and bottom row belong to the bottom-right colour entirely.
  const bool bottomRight = pt.x == op.rect.right - 1 || pt.y == op.rect.bottom - 1;
  return ShowsColor(bottomRight ? op.color2 : op.color);
}

SOpColorAtPoint GradientColorAt(const DrawOp& op, CPoint pt) {
  if (!op.rect.PtInRect(pt)) return {};
  return ShowsColor(op.vertical
                        ? GradientStep(op.color, op.color2, pt.y - op.rect.top, op.rect.Height())
                        : GradientStep(op.color, op.color2, pt.x - op.rect.left, op.rect.Width()));
}

SOpColorAtPoint PixelsColorAt(const DrawOp& op, CPoint pt) {
  if (!op.rect.PtInRect(pt) || !op.pixels) return {};
  const std::size_t index =
      static_cast<std::size_t>(pt.y - op.rect.top) * static_cast<std::size_t>(op.rect.Width()) +
      static_cast<std::size_t>(pt.x - op.rect.left);
  return index < op.pixels->size() ? ShowsColor((*op.pixels)[index]) : SOpColorAtPoint{};
}

SOpColorAtPoint OpColorAt(const DrawOp& op, CPoint pt) {
  if (HasPatternedFillAt(op, pt)) return {SOpColorAtPoint::Shows::Unknown, 0};
  switch (op.kind) {
    case DrawOpKind::FillRect:
      return BrushColorInside(op, pt);
    case DrawOpKind::PatBlt:
      return PatBltColorAt(op, pt);
    case DrawOpKind::Rectangle:
      return RectangleColorAt(op, pt);
    case DrawOpKind::Ellipse:
      return EllipseColorAt(op, pt);
    case DrawOpKind::Line:
    case DrawOpKind::Polyline:
      return PolylineColorAt(op, pt);
    case DrawOpKind::PolyPolyline:
      return PolyPolylineColorAt(op, pt);
    case DrawOpKind::Polygon:
      return PolygonColorAt(op, pt);
    case DrawOpKind::Pixel:
      return op.rect.PtInRect(pt) ? ShowsColor(op.color) : SOpColorAtPoint{};
    case DrawOpKind::Text:
      return op.bkMode == 2 && op.rect.PtInRect(pt) ? ShowsColor(op.bkColor) : SOpColorAtPoint{};
    case DrawOpKind::Rect3d:
      return Rect3dColorAt(op, pt);
    case DrawOpKind::Gradient:
      return GradientColorAt(op, pt);
    case DrawOpKind::Pixels:
      return PixelsColorAt(op, pt);
    case DrawOpKind::Edge:
    case DrawOpKind::FocusRect:
    case DrawOpKind::FrameControl:
    case DrawOpKind::ThemePart:
    case DrawOpKind::Icon:
    case DrawOpKind::Bitmap:
    case DrawOpKind::ImageListImage:
    case DrawOpKind::Blit:
      break;
  }
  // Pictures the model keeps no pixels of.
  if (BoxOf(op).PtInRect(pt)) return {SOpColorAtPoint::Shows::Unknown, 0};
  return {};
}

// Walks back from the top through `count` operations, `fromTop(k)` giving the k-th (or nothing
// for one known not to reach the point). Inversions are exclusive-ors with the colour below them,
// so they gather into one mask applied to the first real colour found.
template <typename FromTop>
std::optional<COLORREF> TopColorAt(std::size_t count, FromTop fromTop, CPoint pt) {
  COLORREF inverted = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const DrawOp* op = fromTop(k);
    if (!op || !op->clip.Contains(pt)) continue;
    const SOpColorAtPoint shown = OpColorAt(*op, pt);
    switch (shown.shows) {
      case SOpColorAtPoint::Shows::Through:
        break;
      case SOpColorAtPoint::Shows::Inversion:
        inverted ^= shown.color;
        break;
      case SOpColorAtPoint::Shows::Color:
        return (shown.color ^ inverted) & 0xFFFFFF;
      case SOpColorAtPoint::Shows::Unknown:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// Where an operation can show a colour: its rectangle and where its points and pen reach, within
// its clip.
CRect ColourReach(const DrawOp& op) {
  CRect reach;
  reach.UnionRect(op.rect, DrawOpReach(op));
  CRect shown;
  shown.IntersectRect(reach, op.clip.Bounds());
  return shown;
}

constexpr int kColourCell = 32;
constexpr long long kMaxColourCellsAcross = 128;

}  // namespace

std::optional<COLORREF> DisplayList::ColorAt(CPoint pt) const {
  // Only blits need flattening; a list without them is read as it is, without a copy.
  const bool blits = std::any_of(m_ops.begin(), m_ops.end(),
                                 [](const DrawOp& op) { return op.kind == DrawOpKind::Blit; });
  const DisplayList flat = blits ? Flatten() : DisplayList();
  const auto& ops = blits ? flat.m_ops : m_ops;
  return TopColorAt(
      ops.size(), [&](std::size_t k) { return &ops[ops.size() - 1 - k]; }, pt);
}

PictureColors::PictureColors(const DisplayList& picture) : m_flat(picture.Flatten()) {
  const std::vector<DrawOp>& ops = m_flat.Ops();
  m_reach.reserve(ops.size());
  for (const DrawOp& op : ops) {
    m_reach.push_back(ColourReach(op));
    m_grid.UnionRect(m_grid, m_reach.back());
  }
  if (m_grid.IsRectEmpty()) return;
  // Cells grow on a very large picture so that their number stays small.
  const long long longest = std::max(m_grid.Width(), m_grid.Height());
  m_cell = static_cast<int>(std::max<long long>(
      kColourCell, (longest + kMaxColourCellsAcross - 1) / kMaxColourCellsAcross));
  m_columns = (m_grid.Width() + m_cell - 1) / m_cell;
  const int rows = (m_grid.Height() + m_cell - 1) / m_cell;
  m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows));
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const CRect& r = m_reach[i];
    if (r.IsRectEmpty()) continue;
    const int left = (r.left - m_grid.left) / m_cell;
    const int right = (r.right - 1 - m_grid.left) / m_cell;
    const int top = (r.top - m_grid.top) / m_cell;
    const int bottom = (r.bottom - 1 - m_grid.top) / m_cell;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        m_cells[CellIndex(row, column)].push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
}

std::optional<COLORREF> PictureColors::ColorAt(CPoint pt) const {
  if (!m_grid.PtInRect(pt)) return std::nullopt;
  const int column = (pt.x - m_grid.left) / m_cell;
  const int row = (pt.y - m_grid.top) / m_cell;
  const std::vector<std::uint32_t>& cell = m_cells[CellIndex(row, column)];
  const std::vector<DrawOp>& ops = m_flat.Ops();
  return TopColorAt(
      cell.size(),
      [&](std::size_t k) -> const DrawOp* {
        const std::uint32_t i = cell[cell.size() - 1 - k];
        return m_reach[i].PtInRect(pt) ? &ops[i] : nullptr;
      },
      pt);
}

bool DisplayList::DrewSince(std::size_t mark, const CRect& rect) const {
  for (std::size_t i = mark; i < m_ops.size(); ++i) {
    const DrawOp& op = m_ops[i];
    CRect overlap;
    if (overlap.IntersectRect(BoxOf(op), rect) && op.clip.Intersects(rect)) return true;
  }
  return false;
}
