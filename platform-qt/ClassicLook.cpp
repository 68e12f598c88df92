/*
 * Paints the classic bevelled look with a QPainter: edges, caption, scroll and button controls,
 * menu marks, focus rectangles and simple themed backgrounds. The public functions take
 * Win32-style flag words and pass them to local helpers, which build on one-pixel rings, a
 * two-ring bevel and a few glyphs. Backgrounds are filled first, then the bevel and then the
 * glyph, since each step paints over the one before. Whatever changes the pen, brush, transform or
 * render hints is enclosed in save and restore, so callers get their painter back as they left it.
 */
#include "platform-qt/ClassicLook.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "platform-qt/QtConvert.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"

namespace {

// The colour is looked up at every call and not kept, so a later paint uses whatever the system
// colour is by then.
QColor Sys(int index) { return ToQColor(GetSysColor(index)); }

// One ring of an edge: the top and left sides in one colour, the bottom and right in another.
void Ring(QPainter& p, const QRect& r, const QColor& tl, const QColor& br, unsigned flags) {
  // Callers shrink a rectangle for the inner ring without checking it; a button two pixels wide
  // leaves a width of 0 here.
  if (r.width() <= 0 || r.height() <= 0) return;
  // QRect's right() and bottom() are the last pixels inside: with left 0 and width 10 the right
  // side is column 9.
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  if (flags & BF_TOP) p.fillRect(QRect(l, t, r.width(), 1), tl);
  if (flags & BF_LEFT) p.fillRect(QRect(l, t, 1, r.height()), tl);
  // Drawn after the top and left sides, so the top right and bottom left corners take the second
  // colour when all sides are on.
  if (flags & BF_BOTTOM) p.fillRect(QRect(l, b, r.width(), 1), br);
  if (flags & BF_RIGHT) p.fillRect(QRect(rt, t, 1, r.height()), br);
}

// Two nested rings make a bevel two pixels wide, with dark and light sides swapped when pushed.
// The inside is not filled; callers paint the face beforehand.
void Raised(QPainter& p, QRect r, bool pushed) {
  if (pushed) {
    Ring(p, r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_BTNHIGHLIGHT), BF_RECT);
    Ring(p, r.adjusted(1, 1, -1, -1), Sys(COLOR_BTNSHADOW), Sys(COLOR_3DLIGHT), BF_RECT);
  } else {
    Ring(p, r, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), BF_RECT);
    Ring(p, r.adjusted(1, 1, -1, -1), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), BF_RECT);
  }
}

// A glyph drawn in the button's text colour, or embossed grey when inactive.
template <typename Draw>
void Glyph(QPainter& p, bool inactive, Draw draw) {
  // The inactive look needs two passes: a light copy one pixel down and right, then the grey one
  // over it. The callable therefore has to leave the painter unchanged, or the second pass would
  // start from altered settings.
  if (inactive) {
    p.save();
    p.translate(1, 1);
    draw(Sys(COLOR_BTNHIGHLIGHT));
    p.restore();
    draw(Sys(COLOR_BTNSHADOW));
  } else {
    draw(Sys(COLOR_BTNTEXT));
  }
}

// The size is a quarter of the shorter side, but at least 2. In a 16 by 16 rectangle at the origin
// the centre is (7, 7) and the size 4, so a down arrow has its base from (3, 5) to (11, 5) and its
// tip at (7, 10).
void Arrow(QPainter& p, const QRect& r, int direction, const QColor& color) {
  // direction: 0 up, 1 down, 2 left, 3 right.
  const int size = std::max(2, std::min(r.width(), r.height()) / 4);
  const QPoint c = r.center();
  QPolygon tri;
  switch (direction) {
    case 0:
      tri << QPoint(c.x() - size, c.y() + size / 2) << QPoint(c.x() + size, c.y() + size / 2)
          << QPoint(c.x(), c.y() - size / 2 - 1);
      break;
    case 1:
      tri << QPoint(c.x() - size, c.y() - size / 2) << QPoint(c.x() + size, c.y() - size / 2)
          << QPoint(c.x(), c.y() + size / 2 + 1);
      break;
    case 2:
      tri << QPoint(c.x() + size / 2, c.y() - size) << QPoint(c.x() + size / 2, c.y() + size)
          << QPoint(c.x() - size / 2 - 1, c.y());
      break;
    default:
      tri << QPoint(c.x() - size / 2, c.y() - size) << QPoint(c.x() - size / 2, c.y() + size)
          << QPoint(c.x() + size / 2 + 1, c.y());
      break;
  }
  p.save();
  p.setPen(color);
  p.setBrush(color);
  p.drawPolygon(tri);
  p.restore();
}

// Three points scaled like the arrow: for a 16 by 16 rectangle at the origin they are (3, 7), (6,
// 10) and (11, 3).
void CheckMark(QPainter& p, const QRect& r, const QColor& color) {
  const QPoint c = r.center();
  const int s = std::max(2, std::min(r.width(), r.height()) / 4);
  p.save();
  QPen pen(color, 2);
  p.setPen(pen);
  p.drawPolyline(QPolygon() << QPoint(c.x() - s, c.y()) << QPoint(c.x() - s / 3, c.y() + s - 1)
                            << QPoint(c.x() + s, c.y() - s));
  p.restore();
}

void CaptionButton(QPainter& p, const QRect& r, unsigned state) {
  const bool pushed = state & DFCS_PUSHED;
  const bool inactive = state & DFCS_INACTIVE;
  p.fillRect(r, Sys(COLOR_BTNFACE));
  Raised(p, r, pushed);
  // The glyph keeps its shape in a button wider than high.
  const int side = std::max(2, std::min(r.width(), r.height()) - 6);
  // The glyph square is the shorter side less 6 and sits in the middle: a 16 by 14 button gives a
  // side of 8, placed 4 from the left and 3 from the top.
  QRect g(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
  if (pushed) g.translate(1, 1);
  // The low byte holds the kind of button; the pushed and inactive flags lie above it.
  const int kind = static_cast<int>(state & 0xFF);
  Glyph(p, inactive, [&](const QColor& color) {
    // An inactive button runs this twice, so the pen and antialiasing set below must be undone at
    // the end of each pass.
    p.save();
    p.setPen(QPen(color, 1));
    const int w = g.width(), h = g.height();
    const int m = std::max(1, std::min(w, h) / 6);
    QRect box = g.adjusted(m, m, -m, -m);
    switch (kind) {
      case DFCS_CAPTIONCLOSE: {
        QPen pen(color, std::max(1, std::min(w, h) / 6));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The +1 reaches the outer edge of the last pixel, which makes both diagonals span the
        // full box.
        p.drawLine(QPointF(box.left(), box.top()), QPointF(box.right() + 1, box.bottom() + 1));
        p.drawLine(QPointF(box.right() + 1, box.top()), QPointF(box.left(), box.bottom() + 1));
        break;
      }
      case DFCS_CAPTIONMIN:
        // The bar fills the two lowest rows of the box.
        p.fillRect(QRect(box.left(), box.bottom() - 1, box.width() * 2 / 3, 2), color);
        break;
      case DFCS_CAPTIONMAX:
        // A one-pixel outline covers one column and one row more than the rectangle's size, hence
        // the -1.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.fillRect(QRect(box.left(), box.top(), box.width(), 2), color);
        break;
      case DFCS_CAPTIONRESTORE: {
        // Each window is two thirds of the box. With a box of 6 they are 4 wide, one at the top
        // right and one at the bottom left, and overlap by 2 pixels each way.
        const int s = box.width() * 2 / 3;
        QRect back(box.right() + 1 - s, box.top(), s, s);
        QRect front(box.left(), box.bottom() + 1 - s, s, s);
        p.drawRect(back.adjusted(0, 0, -1, -1));
        p.fillRect(QRect(back.left(), back.top(), back.width(), 2), color);
        // Clears the overlap so that the rear window's lines do not show through the front one; it
        // has to come between the two outlines.
        p.fillRect(front, Sys(COLOR_BTNFACE));
        p.drawRect(front.adjusted(0, 0, -1, -1));
        p.fillRect(QRect(front.left(), front.top(), front.width(), 2), color);
        break;
      }
      case DFCS_CAPTIONHELP:
        p.drawText(g, Qt::AlignCenter, QStringLiteral("?"));
        break;
      default:
        break;
    }
    p.restore();
  });
}

void ScrollButton(QPainter& p, const QRect& r, unsigned state) {
  const bool pushed = state & DFCS_PUSHED;
  const bool flat = state & DFCS_FLAT;
  p.fillRect(r, Sys(COLOR_BTNFACE));
  // A flat button has a single grey ring with or without the pushed flag; being pushed then shows
  // only in the shifted arrow.
  if (flat) {
    Ring(p, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), BF_RECT);
  } else {
    Raised(p, r, pushed);
  }
  QRect g = r;
  if (pushed) g.translate(1, 1);
  int direction = 1;
  switch (state & 0xFF) {
    case DFCS_SCROLLUP:
      direction = 0;
      break;
    case DFCS_SCROLLLEFT:
      direction = 2;
      break;
    case DFCS_SCROLLRIGHT:
      direction = 3;
      break;
    // Down is also the fallback for kinds not listed above.
    default:
      direction = 1;
      break;
  }
  Glyph(p, state & DFCS_INACTIVE, [&](const QColor& color) { Arrow(p, g, direction, color); });
}

void ButtonControl(QPainter& p, const QRect& r, unsigned state) {
  // The button kinds are separate bits within 0x1F, and a plain check box has none of them set. It
  // is therefore what remains after the push and radio tests.
  const unsigned kind = state & 0x1F;
  const bool inactive = state & DFCS_INACTIVE;
  const bool checked = state & DFCS_CHECKED;
  const bool pushed = state & DFCS_PUSHED;
  if (kind & DFCS_BUTTONPUSH) {
    p.fillRect(r, Sys(COLOR_BTNFACE));
    if (state & DFCS_FLAT) {
      Ring(p, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), BF_RECT);
    } else {
      // A checked push button looks held down, like one being pressed.
      Raised(p, r, pushed || checked);
    }
    return;
  }
  // The inside turns to the button face colour while the control is pressed or inactive.
  const QColor well = (inactive || pushed) ? Sys(COLOR_BTNFACE) : Sys(COLOR_WINDOW);
  if (kind & DFCS_BUTTONRADIO) {
    const int s = std::min(r.width(), r.height());
    QRect c(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Sys(COLOR_BTNHIGHLIGHT));
    p.drawEllipse(QRectF(c));
    p.setBrush(Sys(COLOR_BTNSHADOW));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at 45
    // and spanning 180 shades the upper left half; the disc drawn next covers all but a rim of 1.5
    // pixels.
    p.drawPie(QRectF(c), 45 * 16, 180 * 16);
    p.setBrush(well);
    p.drawEllipse(QRectF(c).adjusted(1.5, 1.5, -1.5, -1.5));
    if (checked) {
      p.setBrush(inactive ? Sys(COLOR_GRAYTEXT) : Sys(COLOR_WINDOWTEXT));
      const double d = s / 3.0;
      // Adding 0.5 moves from the pixel's corner to its middle: in a circle 13 wide starting at 0
      // the centre pixel is 6 and the dot centres on 6.5.
      p.drawEllipse(QRectF(c.center().x() + 0.5 - d / 2, c.center().y() + 0.5 - d / 2, d, d));
    }
    p.restore();
    return;
  }
  // Check boxes (two- and three-state).
  const int s = std::min(r.width(), r.height());
  QRect box(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
  // A checked three-state box stands for the undetermined state, so it gets a grey inside here and
  // a grey mark below.
  p.fillRect(box, (kind & DFCS_BUTTON3STATE) && checked ? Sys(COLOR_BTNFACE) : well);
  Ring(p, box, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), BF_RECT);
  Ring(p, box.adjusted(1, 1, -1, -1), Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), BF_RECT);
  if (checked) {
    // The inset of 2 matches the two rings and keeps the mark off the border.
    CheckMark(p, box.adjusted(2, 2, -2, -2),
              inactive || (kind & DFCS_BUTTON3STATE) ? Sys(COLOR_GRAYTEXT) : Sys(COLOR_WINDOWTEXT));
  }
}

// Unlike the other controls, this paints no background, so the caller's menu item colour stays
// visible around the mark.
void MenuMark(QPainter& p, const QRect& r, unsigned state) {
  const QColor color = Sys(COLOR_MENUTEXT);
  switch (state & 0xFF) {
    case 0:  // the arrow of a submenu
      Arrow(p, r, 3, color);
      break;
    case 2:  // a bullet
      p.save();
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      // The offset of 2.5 centres a circle 6 wide on the middle of the pixel: for centre 7 it runs
      // from 4.5 to 10.5.
      p.drawEllipse(QRectF(r.center().x() - 2.5, r.center().y() - 2.5, 6, 6));
      p.restore();
      break;
    default:  // a check mark
      CheckMark(p, r, color);
      break;
  }
}

}  // namespace

// Works on its own copy of the rectangle, so the caller does not learn how far the edge reached
// inwards. With BF_FLAT the edge value is ignored; otherwise the outer ring comes first and the
// inner one follows inside it. Where both raised and sunken bits are given for a ring, raised
// wins.
void DrawClassicEdge(QPainter& p, const QRect& rect, unsigned edge, unsigned flags) {
  QRect r = rect;
  if (flags & BF_FLAT) {
    Ring(p, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), flags);
    r.adjust(1, 1, -1, -1);
  } else {
    if (edge & BDR_RAISEDOUTER) {
      Ring(p, r, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), flags);
    } else if (edge & BDR_SUNKENOUTER) {
      Ring(p, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), flags);
    }
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      // Only sides that were drawn move inwards. With BF_BOTTOM alone on a rectangle 10 high, the
      // outer line is row 9 and the inner one row 8, both over the full width.
      r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
               (flags & BF_BOTTOM) ? -1 : 0);
    }
    if (edge & BDR_RAISEDINNER) {
      Ring(p, r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), flags);
    } else if (edge & BDR_SUNKENINNER) {
      Ring(p, r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
               (flags & BF_BOTTOM) ? -1 : 0);
    }
  }
  // What is left after the rings is filled; a rectangle too small to have an inside is skipped.
  if ((flags & BF_MIDDLE) && r.isValid()) p.fillRect(r, Sys(COLOR_BTNFACE));
}

void DrawClassic3dRect(QPainter& p, const QRect& r, const QColor& topLeft,
                       const QColor& bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  // The top and left lines stop one pixel short, leaving the top right and bottom left corners to
  // the second colour.
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The meaning of the state bits depends on the type, so each helper decodes them itself. An
// unknown type draws nothing.
void DrawClassicFrameControl(QPainter& p, const QRect& rect, unsigned type, unsigned state) {
  switch (type) {
    case DFC_CAPTION:
      CaptionButton(p, rect, state);
      break;
    case DFC_SCROLL:
      ScrollButton(p, rect, state);
      break;
    case DFC_BUTTON:
      ButtonControl(p, rect, state);
      break;
    case DFC_MENU:
      MenuMark(p, rect, state);
      break;
    default:
      break;
  }
}

void DrawClassicFocusRect(QPainter& p, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.save();
  // Inverts what is already there, so drawing the same rectangle again removes it. The black
  // passed to fillRect has no effect on the result. A pixel touched twice in one call would
  // vanish, so the loops must not overlap.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  auto dot = [&](int x, int y) { p.fillRect(QRect(x, y, 1, 1), Qt::black); };
  for (int x = r.left(); x <= r.right(); x += 2) {
    dot(x, r.top());
    if (r.height() > 1 && ((x - r.left()) + (r.height() - 1)) % 2 == 0) dot(x, r.bottom());
  }
  // Begins two rows down and ends before the bottom row, because the corners belong to the loop
  // above.
  for (int y = r.top() + 2; y < r.bottom(); y += 2) {
    dot(r.left(), y);
    if (r.width() > 1 && ((y - r.top()) + (r.width() - 1)) % 2 == 0) dot(r.right(), y);
  }
  p.restore();
}

// The part number is ignored; the class name, compared without regard to case, picks the look. The
// four classes listed get a window-coloured field with a sunken edge, and any other name gets a
// button face.
void DrawClassicThemePart(QPainter& p, const CString& themeClass, int, int state,
                          const QRect& rect) {
  const CString& cls = themeClass;
  if (cls.CompareNoCase("EDIT") == 0 || cls.CompareNoCase("LISTVIEW") == 0 ||
      cls.CompareNoCase("TREEVIEW") == 0 || cls.CompareNoCase("COMBOBOX") == 0) {
    p.fillRect(rect, Sys(COLOR_WINDOW));
    DrawClassicEdge(p, rect, EDGE_SUNKEN, BF_RECT);
    return;
  }
  p.fillRect(rect, Sys(COLOR_BTNFACE));
  // Pressed states are 3 in the button, header and tab classes alike.
  Raised(p, rect, state == 3);
}
