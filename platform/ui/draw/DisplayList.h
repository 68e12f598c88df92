#pragma once
// What a window painted: the drawing operations of one paint in device coordinates (the
// window's client area, or its whole window for non-client painting), each with its effective
// clip. Tests read texts, colours and rectangles back from it; the presenter replays it.
// Blits from memory DCs keep a reference to the source picture and are flattened by the
// queries, so text drawn off-screen is found where it landed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/Region.h"

enum class DrawOpKind {
  FillRect,   // solid or brush fill of `rect`
  PatBlt,     // pattern fill with `rop` (inversion when rop is DSTINVERT or PATINVERT)
  Rectangle,  // pen outline and brush interior
  Ellipse,
  Line,  // points[0] to points[1], end point excluded
  Polyline,
  Polygon,
  PolyPolyline,  // `counts` split `points`
  Pixel,
  Text,    // one line of text; `rect` is the text's own box
  Edge,    // DrawEdge: `part` = edge kind, `state` = border flags
  Rect3d,  // Draw3dRect: top-left colour `color`, bottom-right `color2`
  FocusRect,
  FrameControl,  // DrawFrameControl: `part` = type, `state` = state flags
  ThemePart,     // DrawThemeBackground: `themeClass`, `part`, `state`
  Icon,
  Bitmap,  // a resource or memory bitmap drawn without a recorded picture
  ImageListImage,
  Gradient,  // from `color` to `color2`, `vertical` or left to right
  Blit,      // the picture `source` copied from `sourceOrigin` to `rect`
  Pixels,    // `pixels` (rows of `rect`'s width, top row first) filling `rect`
};

struct FontDesc {
  CString face;
  int height = 0;  // as the LOGFONT gives it (negative: character height)
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;
  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

struct PenDesc {
  int style = 0;  // PS_SOLID, PS_DOT, PS_NULL ...
  int width = 1;
  COLORREF color = 0;
  friend bool operator==(const PenDesc&, const PenDesc&) = default;
};

struct BrushDesc {
  enum class Kind { Solid, System, Null, Hatch, Pattern };
  Kind kind = Kind::Solid;
  COLORREF color = 0;  // the colour it paints (a system brush's current colour)
  int sysColorIndex = -1;
  int hatch = -1;
  friend bool operator==(const BrushDesc&, const BrushDesc&) = default;
};

class DisplayList;

// What an operation shares with others (a picture copied in, a bitmap's pixels), compared by what
// it holds: two paints that copy in the same picture draw the same.
template <typename T>
struct SharedValue : std::shared_ptr<const T> {
  using std::shared_ptr<const T>::shared_ptr;
  SharedValue() = default;
  SharedValue(std::shared_ptr<const T> value) : std::shared_ptr<const T>(std::move(value)) {}
  friend bool operator==(const SharedValue& a, const SharedValue& b) {
    return a.get() == b.get() || (a && b && *a == *b);
  }
};

struct DrawOp {
  DrawOpKind kind = DrawOpKind::FillRect;
  CRect rect;
  std::vector<CPoint> points;
  std::vector<int> counts;
  Region clip;  // empty region: the op was fully clipped away
  // Text.
  CString text;
  UINT format = 0;
  FontDesc font;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
  CRect layoutRect;
  int mnemonic = -1;  // the byte of the text shown underlined (its access key), -1 for none
  // Fills, shapes and lines.
  BrushDesc brush;
  PenDesc pen;
  int rop2 = 13;         // R2_COPYPEN
  DWORD rop = 0xCC0020;  // SRCCOPY
  COLORREF color = 0;
  COLORREF color2 = 0;
  bool vertical = false;
  // Frame controls, edges and theme parts.
  int part = 0;
  int state = 0;
  CString themeClass;
  // Pictures.
  UINT imageId = 0;
  CString imageName;
  int imageIndex = -1;
  UINT imageFlags = 0;
  bool greyed = false;
  SharedValue<DisplayList> source;
  CPoint sourceOrigin;
  SharedValue<std::vector<COLORREF>> pixels;
  // Every field counts: the same drawing twice leaves a picture as it was.
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// Where an operation may have drawn: its rectangle, or the box of its points widened by its pen.
CRect DrawOpReach(const DrawOp& op);
// What an operation hides of the picture below it, within its clip: the box of fills, opaque
// text, pictures copied in, buttons, arrows and theme parts; the border of edges, 3-D rectangles
// and outlines drawn with a solid pen; the level and upright pieces of thin solid lines.
Region DrawOpCover(const DrawOp& op);
// The colour of step `i` of `n` of a gradient from `from` to `to`.
COLORREF GradientStep(COLORREF from, COLORREF to, int i, int n);

// One text as the queries report it.
struct TextHit {
  CString text;
  CRect rect;
  FontDesc font;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 2;
  UINT format = 0;
};

class DisplayList {
 public:
  void Add(DrawOp op) { m_ops.push_back(std::move(op)); }
  // A new operation at the end, built in place (a text is recorded without moving it).
  DrawOp& AddNew() { return m_ops.emplace_back(); }
  const std::vector<DrawOp>& Ops() const { return m_ops; }
  bool IsEmpty() const { return m_ops.empty(); }
  std::size_t Size() const { return m_ops.size(); }
  void Clear() {
    m_ops.clear();
    m_trimmed = 0;
    m_extents.clear();
  }
  // Takes `area`, and all outside `bounds`, out of every operation's clip and drops operations
  // left with nothing to draw: what a repaint of that area leaves of a picture of `bounds`
  // before it draws.
  void ClipAway(const Region& area, const CRect& bounds);
  // Appends another list's operations. One drawn by inversion (or XOR) over a twin drawn so
  // before, with nothing else drawn over that one since, takes the twin away instead: together
  // they leave the pixels as they were. A filled shape drops the last one of the same shape
  // it paints over whole.
  void Append(const DisplayList& other);
  // Both hold the same operations in the same order (pictures copied in compared by what they
  // hold).
  friend bool operator==(const DisplayList& a, const DisplayList& b) { return a.m_ops == b.m_ops; }

  // The same picture with every blit replaced by its source's operations, moved into place and
  // clipped to the blit's rectangle.
  DisplayList Flatten() const;

  // Visible texts (not fully clipped) whose box overlaps `rect`, in drawing order.
  std::vector<TextHit> TextsIn(const CRect& rect) const;
  std::vector<TextHit> AllTexts() const;
  // The last visible drawing of exactly this text.
  std::optional<TextHit> FindText(const CString& text) const;
  // The colour a point shows: the last fill, shape interior, gradient, line or opaque text
  // background covering it. Nothing when no recorded drawing covers it (or a picture whose
  // pixels the model does not know does).
  std::optional<COLORREF> ColorAt(CPoint pt) const;
  // Whether any operation after the first `mark` ones drew inside `rect`.
  bool DrewSince(std::size_t mark, const CRect& rect) const;

 private:
  void FlattenInto(DisplayList& out, CPoint offset, const Region* clip, int depth) const;
  // Removes the last twin of `op` its drawing would undo; false when there is none.
  bool TakeBackTwin(const DrawOp& op);
  // Removes the last operation `op` hides whole.
  void DropHiddenBy(const DrawOp& op);
  void Remove(std::size_t i);
  std::vector<DrawOp> m_ops;
  // What ClipAway left of the first m_trimmed operations: each is cut to what it can show inside
  // m_trimBounds, and m_extents holds the bounds of its clip, so that a later area passes over
  // those it does not reach without reading them.
  std::size_t m_trimmed = 0;
  CRect m_trimBounds;
  std::vector<CRect> m_extents;
};

// The colours of a picture that no longer changes, for many points: flattened once, its
// operations kept in coarse cells of the area each may show in, so that a point walks only those
// that can reach it. ColorAt answers as the picture's own does.
class PictureColors {
 public:
  explicit PictureColors(const DisplayList& picture);
  // The picture flattened.
  const DisplayList& Picture() const { return m_flat; }
  std::optional<COLORREF> ColorAt(CPoint pt) const;

 private:
  std::size_t CellIndex(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
           static_cast<std::size_t>(column);
  }
  DisplayList m_flat;
  std::vector<CRect> m_reach;  // of each operation, empty for one that shows nowhere
  CRect m_grid;                // all the cells: the union of the reaches
  int m_cell = 0;
  int m_columns = 0;
  std::vector<std::vector<std::uint32_t>> m_cells;  // operations reaching each, bottom first
};
