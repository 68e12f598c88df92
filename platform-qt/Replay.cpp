/*
 * Paints a recorded display list onto a QPainter, whether it paints a screen, an image or a page.
 * Replay starts ReplayList at depth 0, which walks the operations in order, drops those that
 * cannot show and hands the rest to Draw. Draw sets the clip and a plain composition mode, then
 * picks a helper by the operation's kind. Blits and drawn image-list pictures go back into
 * ReplayList one level deeper, with a new offset and a smaller clip. Fonts are built once and kept
 * in m_fonts; icons and bitmaps are looked up in m_pictures, and one that is not found draws
 * nothing.
 */
#include "platform-qt/Replay.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform-qt/ClassicLook.h"
#include "platform-qt/PictureStore.h"
#include "platform-qt/QtConvert.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/ImageList.h"

namespace {

// Nested pictures stop here, so a picture that reaches itself through a blit ends instead of
// recursing until the stack runs out.
constexpr int kMaxDepth = 16;
// Pen mixes by their Windows GDI numbers, used below beside the R2_ names.
constexpr int kR2Nop = 11;
constexpr int kR2NotCopyPen = 4;
constexpr int kR2MaskPen = 9;
constexpr int kR2MergePen = 15;

// The composition a line mix stands for; false when the operation draws nothing.
bool ApplyLineMix(QPainter& p, int rop2, QColor& color) {
  // The colour goes in and comes out: the black and white mixes overwrite it, so callers must
  // build their pen after this call, not before.
  switch (rop2) {
    case R2_BLACK:
      color = Qt::black;
      p.setCompositionMode(QPainter::CompositionMode_Source);
      return true;
    case R2_WHITE:
      color = Qt::white;
      p.setCompositionMode(QPainter::CompositionMode_Source);
      return true;
    // NOT and the two XOR mixes undo themselves when the same shape is drawn a second time, so a
    // tracking line can be removed without repainting what is below it.
    case R2_NOT:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      return true;
    case R2_XORPEN:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      return true;
    case R2_NOTXORPEN:
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      return true;
    case kR2NotCopyPen:
      p.setCompositionMode(QPainter::RasterOp_NotSource);
      return true;
    case kR2MaskPen:
      p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      return true;
    case kR2MergePen:
      p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      return true;
    // The painter is left untouched here; the caller must stop on false, or it would draw with the
    // mode set before.
    case kR2Nop:
      return false;
    // The plain copy pen lands here, and so does a mix that has no case above.
    default:
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return true;
  }
}

// The composition of a blit's raster operation.
QPainter::CompositionMode BlitMode(DWORD rop) {
  // These modes combine colour bits of source and destination. SRCCOPY and codes without a case
  // take the default, which also respects the alpha of a picture that has some.
  switch (rop) {
    case SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
    case PATINVERT:
      return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
      return QPainter::RasterOp_NotSource;
    case SRCERASE:
      return QPainter::RasterOp_SourceAndNotDestination;
    case DSTINVERT:
      return QPainter::RasterOp_NotDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// Hatch and dense brushes paint only their lines or dots, and what lies between them keeps the
// pixels already there. Hatch numbers follow the GDI order, with the diagonal cross for anything
// past 4.
QBrush ToQBrush(const BrushDesc& b) {
  const QColor color = ToQColor(b.color);
  switch (b.kind) {
    case BrushDesc::Kind::Null:
      return Qt::NoBrush;
    case BrushDesc::Kind::Hatch:
      switch (b.hatch) {
        case 0:
          return QBrush(color, Qt::HorPattern);
        case 1:
          return QBrush(color, Qt::VerPattern);
        case 2:
          return QBrush(color, Qt::FDiagPattern);
        case 3:
          return QBrush(color, Qt::BDiagPattern);
        case 4:
          return QBrush(color, Qt::CrossPattern);
        default:
          return QBrush(color, Qt::DiagCrossPattern);
      }
    // A pattern brush becomes an even half-tone in the brush's colour: Dense4Pattern covers about
    // half of the pixels.
    case BrushDesc::Kind::Pattern:
      return QBrush(color, Qt::Dense4Pattern);
    default:
      return QBrush(color);
  }
}

// Width 0 is Qt's cosmetic pen, one device pixel wide whatever the transform, so model widths of 0
// and 1 both become 0. Wider pens get round ends and joins, as GDI gives them.
QPen ToQPen(const PenDesc& pen, const QColor& color) {
  if (pen.style == PS_NULL) return Qt::NoPen;
  QPen out(color);
  out.setWidth(pen.width > 1 ? pen.width : 0);
  out.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
  out.setJoinStyle(pen.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  switch (pen.style) {
    case PS_DASH:
      out.setStyle(Qt::DashLine);
      break;
    case PS_DOT:
      out.setStyle(Qt::DotLine);
      break;
    case PS_DASHDOT:
      out.setStyle(Qt::DashDotLine);
      break;
    case 4:
      out.setStyle(Qt::DashDotDotLine);
      break;
    // A style without a case stays solid, which is what a new QPen is.
    default:
      break;
  }
  return out;
}

// Takes `count` points from `first`, moved into painter coordinates. A count that runs past the
// end of `pts` is cut short there, so bad counts give a shorter shape and not a read out of
// bounds.
QPolygon ToQPolygon(const std::vector<CPoint>& pts, std::size_t first, std::size_t count,
                    QPoint offset) {
  QPolygon poly;
  poly.reserve(static_cast<int>(count));
  for (std::size_t i = first; i < first + count && i < pts.size(); ++i)
    poly << QPoint(pts[i].x, pts[i].y) + offset;
  return poly;
}

LOGFONT ToLogFont(const FontDesc& desc) {
  LOGFONT lf;
  lf.lfHeight = desc.height;
  lf.lfWeight = desc.weight;
  lf.lfItalic = desc.italic;
  lf.lfUnderline = desc.underline;
  lf.lfStrikeOut = desc.strikeOut;
  lf.lfEscapement = desc.escapement;
  std::strncpy(lf.lfFaceName, desc.face.GetString(), sizeof lf.lfFaceName - 1);
  return lf;
}

// A picture greyed as disabled pictures are: light and without colour.
QImage Greyed(const QImage& image) {
  // ARGB32 keeps colour and alpha apart (not premultiplied), so the colour can be replaced while
  // the alpha stays valid.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Maps brightness into the upper half of the range: black becomes 128, mid grey 100 becomes
      // 178 and white 255 stays 255. The alpha is carried over, so transparent parts stay
      // transparent.
      const int grey = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return out;
}

// Pixels of the mask colour become transparent.
QImage Masked(const QImage& image, COLORREF mask) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  if (mask == CLR_NONE) return out;
  // Alpha is left out of both sides of the comparison, so a pixel matches by its red, green and
  // blue alone. The match is exact; a shade one step away stays opaque.
  const QRgb key = ToQColor(mask).rgb() & 0xFFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
  }
  return out;
}

// The raster engine keeps the clip it had when clipping was switched off, marked disabled, and
// a new clip of several rectangles reuses it as it is: the operation then paints its whole box.
// Switching clipping on first marks the kept clip enabled again.
void SetClip(QPainter& p, const QRegion& region) {
  if (!p.hasClipping()) p.setClipping(true);
  p.setClipRegion(region);
}

}  // namespace

// Returns the cached entry for a description, building it on first use. Escapement is not part of
// the key because turning is done by the painter's transform in DrawText, so the same entry serves
// straight and turned text.
Replayer::FontEntry& Replayer::Font(const FontDesc& desc) {
  FontKey key{desc.face.Str(), desc.height,    desc.weight,
              desc.italic,     desc.underline, desc.strikeOut};
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second;
  const LOGFONT lf = ToLogFont(desc);
  const TEXTMETRIC tm = GetFontMetrics().Metrics(lf);
  FontEntry entry;
  entry.font = QFont(QString::fromLatin1(ResolveFace(lf.lfFaceName).screenFamily));
  // Qt's pixel size is the em height, while tmHeight is the whole cell: a cell of 16 with an
  // internal leading of 3 gives a 13 pixel font. The floor of 1 is there because Qt refuses sizes
  // of zero or less.
  entry.font.setPixelSize(std::max(1, static_cast<int>(tm.tmHeight - tm.tmInternalLeading)));
  // Weight 0 means "don't care" in a LOGFONT and must not fall into the light range, hence the
  // test above zero. So 0 and 400 are normal, 300 is light, 500 medium and 700 bold.
  entry.font.setWeight(desc.weight >= 600                      ? QFont::Bold
                       : desc.weight >= 500                    ? QFont::Medium
                       : desc.weight > 0 && desc.weight <= 300 ? QFont::Light
                                                               : QFont::Normal);
  entry.font.setItalic(desc.italic);
  entry.font.setUnderline(desc.underline);
  entry.font.setStrikeOut(desc.strikeOut);
  // Kerning would move glyphs away from the model's advances.
  entry.font.setKerning(false);
  // Both the metrics and the raw font are snapshots of the font as it is now, so every setting
  // above has to come before them.
  entry.metrics = QFontMetricsF(entry.font);
  entry.raw = QRawFont::fromFont(entry.font);
  // The model's ascent, not Qt's, so that baselines fall where the model's layout put them.
  entry.ascent = tm.tmAscent;
  return m_fonts.emplace(key, std::move(entry)).first->second;
}

const QFont& Replayer::FontFor(const FontDesc& desc) { return Font(desc).font; }

// `offset` moves the picture into painter coordinates, and `clip` is already in them. A clip set
// on the painter beforehand is replaced while drawing and switched off at the end, so a caller
// that needs one must pass it as `clip`.
void Replayer::Replay(QPainter& p, const DisplayList& list, QPoint offset, const QRegion& clip) {
  ReplayList(p, list, offset, clip, 0);
  p.setClipping(false);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Operations are drawn in recorded order, since later ones cover or combine with earlier ones.
void Replayer::ReplayList(QPainter& p, const DisplayList& list, QPoint offset, const QRegion& clip,
                          int depth) {
  if (clip.isEmpty()) return;
  const QRect bounds = clip.boundingRect();
  for (const DrawOp& op : list.Ops()) {
    if (op.clip.IsEmpty()) continue;
    const QRect box = ToQRect(DrawOpReach(op)).translated(offset);
    // A cheap test against the clip's bounding box; the exact test comes in ClipToOp. Blits skip
    // it and are tested in DrawBlit, where their rectangle is cut with the clip.
    if (!box.intersects(bounds) && op.kind != DrawOpKind::Blit) continue;
    Draw(p, op, offset, clip, box, depth);
  }
}

namespace {

// Clips the painter to what of `op` shows inside `clip`; false when none of it does. Most
// operations are clipped by one rectangle and most lie wholly inside it: no clipping is the
// cheapest for the painter. `opClip` is the region the nested pictures draw inside.
bool ClipToOp(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip, const QRect& box,
              QRegion& opClip) {
  // Nested kinds must take the region path below, because `opClip` is filled only there. On the
  // short path it stays empty, and a nested picture given an empty clip would draw nothing.
  const bool nested = op.kind == DrawOpKind::Blit || op.kind == DrawOpKind::ImageListImage;
  if (op.clip.Rects().size() == 1 && clip.rectCount() == 1 && !nested) {
    const QRect r = ToQRect(op.clip.Rects().front()).translated(offset) & clip.boundingRect();
    if (r.isEmpty()) return false;
    // With a visible area of 0..100 and a box of 10..60 nothing can spill over, so clipping is
    // off. It has to be switched off explicitly, as the operation before may have left its own
    // clip.
    if (r.contains(box)) {
      p.setClipping(false);
    } else {
      SetClip(p, QRegion(r));
    }
    return true;
  }
  opClip = ToQRegion(op.clip);
  opClip.translate(offset);
  opClip &= clip;
  if (opClip.isEmpty()) return false;
  SetClip(p, opClip);
  return true;
}

void ReplayPatBlt(QPainter& p, const DrawOp& op, const QRect& rect) {
  switch (op.rop) {
    // Only the destination counts for this mode; the black passed to fillRect has no effect on the
    // result.
    case DSTINVERT:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.fillRect(rect, Qt::black);
      break;
    case PATINVERT:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(rect, ToQBrush(op.brush));
      break;
    case BLACKNESS:
      p.fillRect(rect, Qt::black);
      break;
    case WHITENESS:
      p.fillRect(rect, Qt::white);
      break;
    // PATCOPY and codes without a case fill with the brush.
    default:
      if (op.brush.kind != BrushDesc::Kind::Null) p.fillRect(rect, ToQBrush(op.brush));
      break;
  }
}

void ReplayRectangle(QPainter& p, const DrawOp& op, const QRect& rect, const QColor& penColor,
                     const QBrush& brush) {
  const int w = op.pen.style == PS_NULL ? 0 : std::max(1, op.pen.width);
  // The fill stops where the border starts, and the four strips below do not overlap, so an XOR or
  // NOT mix touches each pixel once and the corners are not inverted back. For a 10 by 6 rectangle
  // and a pen of 1: inside 8 by 4, top and bottom 10 by 1, sides 1 by 4, together the full 60
  // pixels.
  if (brush.style() != Qt::NoBrush) p.fillRect(rect.adjusted(w, w, -w, -w), brush);
  if (w <= 0) return;
  p.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), penColor);
  // QRect's bottom() is the last row inside, not the one after it: with top 0 and height 6 it is
  // 5, so a border of 2 starts at row 4. right() works the same way below.
  p.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), penColor);
  p.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), penColor);
  p.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), penColor);
}

// The inside is every pixel whose centre lies in the ellipse, as the model counts it; the
// outline runs along its inner edge.
void ReplayEllipse(QPainter& p, const DrawOp& op, const QRect& rect, const QColor& penColor,
                   const QBrush& brush) {
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  p.drawEllipse(QRectF(rect));
  p.setBrush(Qt::NoBrush);
  if (op.pen.style == PS_NULL) return;
  p.setPen(ToQPen(op.pen, penColor));
  // A one pixel stroke is centred on its path, so the path is pulled in by half a pixel: a box of
  // 0..10 is traced at 0.5..9.5 and the stroke covers exactly 0..10.
  p.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(Qt::NoPen);
}

void ReplayRectangleOrEllipse(QPainter& p, const DrawOp& op, const QRect& rect) {
  QColor penColor = ToQColor(op.pen.color);
  QBrush brush = ToQBrush(op.brush);
  if (!ApplyLineMix(p, op.rop2, penColor)) return;
  // The black and white mixes colour the inside as well as the outline, using the colour
  // ApplyLineMix has just put in `penColor`.
  if (op.rop2 == R2_BLACK || op.rop2 == R2_WHITE) brush = QBrush(penColor);
  if (op.kind == DrawOpKind::Rectangle) {
    ReplayRectangle(p, op, rect, penColor, brush);
  } else {
    ReplayEllipse(p, op, rect, penColor, brush);
  }
}

// Lines, polylines, polypolylines and polygons.
void ReplayLines(QPainter& p, const DrawOp& op, QPoint offset) {
  QColor color = ToQColor(op.pen.color);
  if (!ApplyLineMix(p, op.rop2, color)) return;
  p.setPen(ToQPen(op.pen, color));
  if (op.kind == DrawOpKind::Polygon) {
    p.setBrush(ToQBrush(op.brush));
    p.drawPolygon(ToQPolygon(op.points, 0, op.points.size(), offset));
    p.setBrush(Qt::NoBrush);
  } else if (op.kind == DrawOpKind::PolyPolyline) {
    // The points of all the lines lie in one array, cut up by the counts: counts of 3 and 2 draw
    // points 0 to 2 and then 3 to 4. A count of zero or less is skipped and moves nothing.
    std::size_t first = 0;
    for (int count : op.counts) {
      if (count <= 0) continue;
      p.drawPolyline(ToQPolygon(op.points, first, static_cast<std::size_t>(count), offset));
      first += static_cast<std::size_t>(count);
    }
  } else if (op.points.size() >= 2) {
    // A line needs two points; with fewer nothing is drawn.
    p.drawPolyline(ToQPolygon(op.points, 0, op.points.size(), offset));
  }
  p.setPen(Qt::NoPen);
}

void ReplayIcon(QPainter& p, const DrawOp& op, const QRect& rect, PictureStore& pictures) {
  const QImage* image = pictures.Find(ImageKind::Icon, op.imageId, op.imageName);
  if (!image) return;
  // An icon is stretched to its rectangle, so smoothing is on for this one drawing and off again
  // for the next operations.
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(rect, op.greyed ? Greyed(*image) : *image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void ReplayBitmap(QPainter& p, const DrawOp& op, const QRect& rect, PictureStore& pictures) {
  const QImage* image = pictures.Find(ImageKind::Bitmap, op.imageId, op.imageName);
  if (!image) return;
  p.setCompositionMode(BlitMode(op.rop));
  // The part has the size of the target, so a bitmap is drawn pixel for pixel and never stretched,
  // unlike an icon.
  const QRect part(op.sourceOrigin.x, op.sourceOrigin.y, rect.width(), rect.height());
  p.drawImage(rect.topLeft(), op.greyed ? Greyed(image->copy(part)) : *image, part);
}

// Paints one strip a pixel wide for each step, 200 strips for a width of 200. The colours come
// from the model's GradientStep.
void ReplayGradient(QPainter& p, const DrawOp& op, const QRect& rect) {
  const int n = op.vertical ? rect.height() : rect.width();
  for (int i = 0; i < n; ++i) {
    const QColor c = ToQColor(GradientStep(op.color, op.color2, i, n));
    if (op.vertical) {
      p.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), c);
    } else {
      p.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), c);
    }
  }
}

void ReplayPixels(QPainter& p, const DrawOp& op, const QRect& rect) {
  // The array holds rows from the top without padding, so it needs at least width times height
  // entries; a shorter one is not drawn at all, which keeps the loop below inside it.
  if (!op.pixels || op.pixels->size() < static_cast<std::size_t>(rect.width()) *
                                            static_cast<std::size_t>(rect.height())) {
    return;
  }
  QImage image(rect.size(), QImage::Format_RGB32);
  const COLORREF* pixel = op.pixels->data();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // COLORREF keeps red in the low byte and QRgb keeps blue there, so the pixels are converted
    // one by one and cannot be copied as a block: red 0x0000FF becomes 0xFFFF0000.
    for (int x = 0; x < image.width(); ++x, ++pixel) line[x] = ToQColor(*pixel).rgb();
  }
  p.drawImage(rect.topLeft(), image);
}

}  // namespace

void Replayer::Draw(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip,
                    const QRect& box, int depth) {
  QRegion opClip;
  if (!ClipToOp(p, op, offset, clip, box, opClip)) return;
  // Helpers leave their raster mode on the painter, so each operation starts by going back to
  // plain painting.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // `rect` is the operation's own rectangle, while `box` is how far its drawing reaches and serves
  // only for clipping.
  const QRect rect = ToQRect(op.rect).translated(offset);

  switch (op.kind) {
    case DrawOpKind::FillRect:
      if (op.brush.kind != BrushDesc::Kind::Null) p.fillRect(rect, ToQBrush(op.brush));
      break;
    case DrawOpKind::PatBlt:
      ReplayPatBlt(p, op, rect);
      break;
    case DrawOpKind::Rectangle:
    case DrawOpKind::Ellipse:
      ReplayRectangleOrEllipse(p, op, rect);
      break;
    case DrawOpKind::Line:
    case DrawOpKind::Polyline:
    case DrawOpKind::PolyPolyline:
    case DrawOpKind::Polygon:
      ReplayLines(p, op, offset);
      break;
    case DrawOpKind::Pixel:
      p.fillRect(QRect(rect.topLeft(), QSize(1, 1)), ToQColor(op.color));
      break;
    case DrawOpKind::Text:
      DrawText(p, op, offset);
      break;
    case DrawOpKind::Edge:
      DrawClassicEdge(p, rect, static_cast<unsigned>(op.part), static_cast<unsigned>(op.state));
      break;
    case DrawOpKind::Rect3d:
      DrawClassic3dRect(p, rect, ToQColor(op.color), ToQColor(op.color2));
      break;
    case DrawOpKind::FocusRect:
      DrawClassicFocusRect(p, rect);
      break;
    case DrawOpKind::FrameControl:
      DrawClassicFrameControl(p, rect, static_cast<unsigned>(op.part),
                              static_cast<unsigned>(op.state));
      break;
    case DrawOpKind::ThemePart:
      DrawClassicThemePart(p, op.themeClass, op.part, op.state, rect);
      break;
    case DrawOpKind::Icon:
      ReplayIcon(p, op, rect, m_pictures);
      break;
    case DrawOpKind::Bitmap:
      ReplayBitmap(p, op, rect, m_pictures);
      break;
    case DrawOpKind::ImageListImage:
      DrawImageListImage(p, op, offset, opClip, depth);
      break;
    case DrawOpKind::Gradient:
      ReplayGradient(p, op, rect);
      break;
    case DrawOpKind::Blit:
      DrawBlit(p, op, offset, opClip, depth);
      break;
    case DrawOpKind::Pixels:
      ReplayPixels(p, op, rect);
      break;
  }
}

void Replayer::DrawText(QPainter& p, const DrawOp& op, QPoint offset) {
  const QRect rect = ToQRect(op.rect).translated(offset);
  if (op.bkMode == OPAQUE) p.fillRect(rect, ToQColor(op.bkColor));
  QString text = ToQString(op.text);
  // A tab swapped for one space keeps the character count, so the access key's index still fits
  // the text.
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  if (text.isEmpty()) return;
  FontEntry& f = Font(op.font);
  p.setFont(f.font);
  p.setPen(ToQColor(op.textColor));
  const QPointF baseline(rect.left(), rect.top() + f.ascent);
  // The glyphs of the face itself, spaced so the run is as wide as the model measured it; a
  // character the face lacks (or turned text) takes the painter's own way with its fallbacks.
  if (op.font.escapement == 0 && f.raw.isValid()) {
    // Index 0 is the face's "missing glyph"; a single one sends the whole text to the painter's
    // way below.
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(text);
    if (!glyphs.contains(0u)) {
      const QList<QPointF> advances = f.raw.advancesForGlyphIndexes(glyphs);
      qreal total = 0;
      for (const QPointF& a : advances) total += a.x();
      // With advances of 6, 7 and 7 and a measured width of 22, the scale is 22 / 20 = 1.1 and the
      // glyphs start at 0, 6.6 and 14.3. Only the spacing changes, not the glyph shapes. An empty
      // width or total keeps the scale at 1.
      const qreal scale = total > 0 && rect.width() > 0 ? rect.width() / total : 1.0;
      QList<QPointF> positions;
      positions.reserve(glyphs.size());
      qreal x = 0;
      for (const QPointF& a : advances) {
        positions.append(QPointF(x * scale, 0));
        x += a.x();
      }
      QGlyphRun run;
      run.setRawFont(f.raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      // A raw font knows no underline or strikeout, so the run has to carry them.
      run.setUnderline(op.font.underline);
      run.setStrikeOut(op.font.strikeOut);
      p.drawGlyphRun(baseline, run);
      // One glyph a character here: the access key's glyph is the one at its place.
      const qsizetype key = MnemonicIndex(op);
      if (key >= 0 && key < positions.size()) {
        UnderlineMnemonic(p, f, baseline, rect,
                          QRectF(positions[key].x(), 0, advances[key].x() * scale, 0));
      }
      return;
    }
  }
  const qreal advance = f.metrics.horizontalAdvance(text);
  // Differences under half a pixel are left alone, which avoids a needless scaling of the letters.
  // Here, unlike above, the letters themselves are stretched.
  const bool fit = advance > 0 && rect.width() > 0 && std::abs(advance - rect.width()) >= 0.5;
  // QTransform applies the last step first: the text is stretched along its own line, then turned,
  // then moved to the baseline. Escapement counts tenths of a degree counter-clockwise and Qt
  // turns clockwise, so 900 becomes -90.
  QTransform transform = QTransform::fromTranslate(baseline.x(), baseline.y());
  if (op.font.escapement != 0) transform.rotate(-op.font.escapement / 10.0);
  if (fit) transform.scale(rect.width() / advance, 1.0);
  p.setTransform(transform);
  p.drawText(QPointF(0, 0), text);
  p.resetTransform();
  // Runs after the transform is reset because the underline is placed in plain painter
  // coordinates, with the stretch worked in by `widen`. Turned text gets no access key underline.
  if (const qsizetype key = MnemonicIndex(op);
      key >= 0 && key < text.size() && op.font.escapement == 0) {
    const qreal widen = fit ? rect.width() / advance : 1.0;
    const qreal left = f.metrics.horizontalAdvance(text.left(key)) * widen;
    const qreal width = f.metrics.horizontalAdvance(text.mid(key, 1)) * widen;
    UnderlineMnemonic(p, f, baseline, rect, QRectF(left, 0, width, 0));
  }
}

// Turns a byte offset in the UTF-8 text into an index in the QString by converting the bytes
// before it. In "Öl" the l is at byte 2 but at index 1. Gives -1 when there is no access key or it
// lies outside the text.
qsizetype Replayer::MnemonicIndex(const DrawOp& op) {
  if (op.mnemonic < 0 || op.mnemonic >= op.text.GetLength()) return -1;
  return QString::fromUtf8(op.text.GetString(), op.mnemonic).size();
}

void Replayer::UnderlineMnemonic(QPainter& p, const FontEntry& f, QPointF baseline,
                                 const QRect& box, const QRectF& glyph) {
  // Below the baseline by the face's underline offset, kept inside the text's own box.
  const qreal thickness = std::max<qreal>(1.0, std::round(f.metrics.lineWidth()));
  const qreal below = std::max<qreal>(1.0, std::round(f.metrics.underlinePos()));
  // For a baseline at 12, an offset of 1 and a box whose last row is 12, the line would fall on
  // row 13; the minimum pulls it back to 12. The colour is the pen's, which DrawText has set to
  // the text colour.
  const qreal top = std::min(baseline.y() + below, box.bottom() + 1 - thickness);
  p.fillRect(QRectF(baseline.x() + glyph.left(), top, glyph.width(), thickness), p.pen().color());
}

void Replayer::DrawBlit(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip,
                        int depth) {
  if (!op.source || depth >= kMaxDepth) return;
  const QRect rect = ToQRect(op.rect).translated(offset);
  const QRegion area = clip & rect;
  if (area.isEmpty()) return;
  // Places the nested picture so that its point `sourceOrigin` lands on the target's corner. With
  // offset 100, target left 50 and source origin 20, inner is 130, and the source's x of 20 falls
  // on 150, the target's left edge.
  const QPoint inner =
      offset + QPoint(op.rect.left - op.sourceOrigin.x, op.rect.top - op.sourceOrigin.y);
  // A plain copy needs no image in between: the source's operations are replayed straight into the
  // painter, cut to the target area.
  if (op.rop == SRCCOPY) {
    ReplayList(p, *op.source, inner, area, depth + 1);
    return;
  }
  // Other raster operations combine the whole source picture with what is below it.
  QImage source(rect.size(), QImage::Format_RGB32);
  // What the source leaves unpainted counts as black in the combination: under SRCPAINT it keeps
  // the pixels below, under SRCAND it blackens them.
  source.fill(Qt::black);
  {
    // The inner block ends this painter before the image is drawn; an image should not be read
    // while a painter is still active on it.
    QPainter sp(&source);
    // The image starts at 0,0, so the target's corner is taken off again: 130 - 150 = -20 in the
    // example above.
    ReplayList(sp, *op.source, inner - rect.topLeft(), QRegion(source.rect()), depth + 1);
  }
  SetClip(p, area);
  p.setCompositionMode(BlitMode(op.rop));
  p.drawImage(rect.topLeft(), source);
}

void Replayer::DrawImageListImage(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip,
                                  int depth) {
  const ImageListData* list = FindImageListBySerial(op.imageId);
  // An unknown list or an index outside it draws nothing.
  if (!list || op.imageIndex < 0 || op.imageIndex >= static_cast<int>(list->images.size())) return;
  const ImageListImage& image = list->images[static_cast<std::size_t>(op.imageIndex)];
  const QRect rect = ToQRect(op.rect).translated(offset);
  if (image.picture) {
    // Image pictures count towards the same depth limit as blits, so a mix of the two cannot
    // recurse without end either.
    if (depth < kMaxDepth) ReplayList(p, *image.picture, rect.topLeft(), clip & rect, depth + 1);
    return;
  }
  QImage picture;
  if (image.icon) {
    // The icon handle gives only the resource's id and name; the pixels come from the picture
    // store.
    if (const GdiObject* icon = FindGdi(image.icon, GdiKind::Icon)) {
      if (const QImage* found =
              m_pictures.Find(ImageKind::Icon, icon->resourceId, icon->resourceName))
        picture = *found;
    }
  } else if (const QImage* strip =
                 m_pictures.Find(ImageKind::Bitmap, image.bitmapId, image.bitmapName)) {
    // The images of a bitmap lie side by side in one strip: index 3 in a list 16 wide is cut from
    // x 48 to 63. A masked list whose image names no mask colour uses light grey, 192 in each
    // channel, as the transparent one.
    picture =
        Masked(strip->copy(image.indexInSource * list->size.cx, 0, list->size.cx, list->size.cy),
               image.maskColor == CLR_NONE && (list->flags & ILC_MASK) ? RGB(192, 192, 192)
                                                                       : image.maskColor);
  }
  if (picture.isNull()) return;
  if (op.greyed) picture = Greyed(picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The size is the list's, not the operation's rectangle, and an icon of another size is scaled
  // to it.
  p.drawImage(QRect(rect.topLeft(), QSize(list->size.cx, list->size.cy)), picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (op.imageFlags & (ILD_SELECTED | ILD_FOCUS)) {
    QColor tint = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    // Of 255, 128 lays the highlight colour on at about half strength and 64 at about a quarter.
    // Selection wins when both flags are set.
    tint.setAlpha((op.imageFlags & ILD_SELECTED) ? 128 : 64);
    p.fillRect(QRect(rect.topLeft(), QSize(list->size.cx, list->size.cy)), tint);
  }
}
