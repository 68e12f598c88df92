// Draws the English pack's pictures: the tool bar strip, the login banner and the icons the
// station's windows and dialogs show. They are ours, drawn in the classic flat look of a
// desktop program: a 16-colour palette, one-pixel outlines, no smoothing on the glyphs.
//
//   scripts/build release draw_pack_pictures
//   QT_QPA_PLATFORM=offscreen build/platform-qt/draw_pack_pictures
//       resources/MgrRes_ENG/pictures [preview.png]

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The classic palette.
const QColor kBlack(0, 0, 0), kGrey(128, 128, 128), kSilver(192, 192, 192), kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128), kBlue(0, 0, 255), kTeal(0, 128, 128), kAqua(0, 255, 255);
const QColor kGreen(0, 128, 0), kLime(0, 255, 0), kMaroon(128, 0, 0), kRed(255, 0, 0);
const QColor kOlive(128, 128, 0), kYellow(255, 255, 0), kPurple(128, 0, 128);
// These two stand outside the classic palette: kPaper fills the tickets, and kFace is used just
// once, as the background of the preview sheet.
const QColor kPaper(255, 255, 225), kFace(212, 208, 200);

// A filled box with a one-pixel outline, `r` being the outer pixels.
void Box(QPainter& p, QRect r, const QColor& fill, const QColor& outline) {
  // The fill covers the whole of r first and the outline then overpaints its outermost pixels, so
  // fill and outline share one rectangle.
  p.fillRect(r, fill);
  p.setPen(outline);
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen makes drawRect cover one column and one row more than the rectangle's size,
  // hence the -1. For QRect(2, 3, 20, 18) the outline runs from x 2 to x 21 and from y 3 to y 20,
  // which are exactly the outer pixels of r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Both end points are painted. The pen stays set afterwards, as Box, Poly and Disc leave both pen
// and brush behind, so code that calls the painter directly has to set its own first.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c, int width = 1) {
  // The square cap carries a thick line half its width past each end point, which lets
  // neighbouring segments of a price line meet without a notch.
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(x1, y1, x2, y2);
}

// The outline runs through the points themselves, so unlike a QRect's width the largest x and y
// given are painted too. drawPolygon joins the last point to the first, so callers don't repeat
// the start.
void Poly(QPainter& p, const QPolygon& shape, const QColor& fill, const QColor& outline) {
  p.setPen(outline);
  p.setBrush(fill);
  p.drawPolygon(shape);
}

// Keeps the outline inside r by the same one-pixel reduction as Box. Whether the edge is smooth
// depends on the painter's hint at the time of the call.
void Disc(QPainter& p, QRect r, const QColor& fill, const QColor& outline) {
  p.setPen(outline);
  p.setBrush(fill);
  p.drawEllipse(r.adjusted(0, 0, -1, -1));
}

// Centres the text in r. px is a height in pixels, not points, so the size doesn't change with the
// screen's resolution. If the font isn't installed Qt picks a substitute, and the pictures then
// differ from machine to machine.
void Label(QPainter& p, QRect r, const QString& text, const QColor& c, int px, bool bold = true) {
  QFont font("Liberation Sans");
  font.setPixelSize(px);
  font.setBold(bold);
  // Text is smoothed even on glyphs whose shapes are not. The save and restore pair keeps the
  // hints, the font and the pen from leaking into the shapes drawn next.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(font);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
  p.restore();
}

// A small window: a navy title bar over a white body; the body's rectangle is returned.
QRect Window(QPainter& p, QRect r) {
  // Box supplies the frame, then three navy rows go just under its top edge. For QRect(2, 3, 20,
  // 18) the title fills rows 4 to 6 and the body returned is QRect(3, 7, 18, 13): the height loses
  // 5 for two outline rows and the three of the title.
  Box(p, r, kWhite, kBlack);
  p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 3), kNavy);
  return QRect(r.left() + 1, r.top() + 4, r.width() - 2, r.height() - 5);
}

// x and y are the top left corner of a figure 10 pixels wide and 13 high: the head takes columns x
// + 2 to x + 7, the shoulders rows y + 7 to y + 12. Where two figures overlap, the one drawn later
// stands in front.
void Person(QPainter& p, int x, int y, const QColor& body) {
  Disc(p, QRect(x + 2, y, 6, 6), QColor(255, 204, 153), kBlack);
  QPolygon shoulders;
  shoulders << QPoint(x, y + 12) << QPoint(x + 1, y + 7) << QPoint(x + 8, y + 7)
            << QPoint(x + 9, y + 12);
  Poly(p, shoulders, body, kBlack);
}

void Triangle(QPainter& p, QRect r, const QColor& fill, const QString& mark, const QColor& ink,
              int px) {
  QPolygon shape;
  // bottomRight and bottomLeft name the last pixels inside r, so the outline doesn't spill over
  // its edge.
  shape << QPoint(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
  Poly(p, shape, fill, kBlack);
  // The mark is centred in the lower part of r, because the triangle is too narrow near its tip.
  // With a height of 18 the text area starts 4 rows down.
  Label(p, r.adjusted(0, r.height() / 4, 0, 1), mark, ink, px);
}

// The teal band takes the two rows below the top outline. A caller that adds text starts its area
// lower: a ticket at y 3 has its band on rows 4 and 5, so the text area begins at 6.
void Ticket(QPainter& p, QRect r) {
  Box(p, r, kPaper, kBlack);
  p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 2), kTeal);
}

// Walks once round the circle in 16 steps of 22.5 degrees, even steps on the outer radius and odd
// ones on the inner. Each step adds two points, which gives a flat tooth top or gap floor, and the
// polygon's edges between steps form the slanted flanks.
void Gear(QPainter& p, QPoint c, int outer, int inner, const QColor& fill) {
  QPolygon shape;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    // The flat spans 0.35 of a step to either side of its centre, 15.75 degrees in all, leaving
    // 6.75 for the flank. With an outer radius of 7, step 0 gives the points (7, -1) and (7, 1)
    // from the centre after rounding.
    const double a0 = (i - 0.35) * M_PI / teeth, a1 = (i + 0.35) * M_PI / teeth;
    const int r = i % 2 == 0 ? outer : inner;
    shape << QPoint(c.x() + static_cast<int>(std::lround(r * std::cos(a0))),
                    c.y() + static_cast<int>(std::lround(r * std::sin(a0))))
          << QPoint(c.x() + static_cast<int>(std::lround(r * std::cos(a1))),
                    c.y() + static_cast<int>(std::lround(r * std::sin(a1))));
  }
  Poly(p, shape, fill, kBlack);
  // The hub is 5 pixels wide so that it has a middle pixel, which falls exactly on c.
  Disc(p, QRect(c.x() - 2, c.y() - 2, 5, 5), kWhite, kBlack);
}

// The tool bar's buttons, in the order of the pack's tool bar.
using Glyph = std::function<void(QPainter&)>;

// Each drawing works in a 24 x 24 cell with its own origin at the top left; ToolBarStrip moves the
// painter there. The position in the returned list decides the cell. The lambdas capture nothing,
// so they stay valid after this function's locals are gone.
std::vector<Glyph> Glyphs() {
  Glyph level1 = [](QPainter& p) {
    const QRect body = Window(p, QRect(2, 3, 20, 18));
    p.fillRect(QRect(body.left() + 2, body.top() + 5, 7, 3), kGreen);
    p.fillRect(QRect(body.left() + 2, body.top() + 9, 7, 3), kRed);
    Label(p, QRect(body.left() + 9, body.top(), 9, body.height()), "1", kNavy, 13);
  };
  Glyph level2 = [](QPainter& p) {
    const QRect body = Window(p, QRect(2, 3, 20, 18));
    // Four bars three rows apart, each a pixel shorter than the one above: widths 7, 6, 5 and 4,
    // the upper two green and the lower two red.
    for (int i = 0; i < 4; ++i)
      p.fillRect(QRect(body.left() + 2, body.top() + 2 + i * 3, 7 - i, 2), i < 2 ? kGreen : kRed);
    Label(p, QRect(body.left() + 9, body.top(), 9, body.height()), "2", kNavy, 13);
  };
  Glyph miniOrder = [](QPainter& p) {
    Ticket(p, QRect(3, 5, 15, 15));
    for (int y = 10; y < 18; y += 3) Line(p, 5, y, 12, y, kGrey);
    // A pencil across the ticket's corner.
    QPolygon pencil;
    pencil << QPoint(12, 17) << QPoint(20, 9) << QPoint(22, 11) << QPoint(14, 19);
    Poly(p, pencil, kYellow, kBlack);
    // These two strokes run from the pencil's lower corners and meet at (11, 20), which makes its
    // point.
    Line(p, 12, 17, 11, 20, kBlack);
    Line(p, 11, 20, 14, 19, kBlack);
  };
  Glyph orderEntry = [](QPainter& p) {
    Ticket(p, QRect(2, 3, 20, 18));
    Label(p, QRect(2, 6, 20, 15), "$", kGreen, 15);
  };
  Glyph chart = [](QPainter& p) {
    Box(p, QRect(2, 3, 20, 18), kWhite, kBlack);
    Line(p, 4, 5, 4, 18, kGrey);
    Line(p, 4, 18, 19, 18, kGrey);
    // The loop starts at 1 because each segment joins a point to the one before it. The red square
    // drawn afterwards covers the last point, (19, 6).
    const QPoint pts[] = {{5, 15}, {8, 12}, {11, 14}, {14, 8}, {17, 10}, {19, 6}};
    for (std::size_t i = 1; i < std::size(pts); ++i)
      Line(p, pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y(), kBlue);
    p.fillRect(QRect(18, 5, 2, 2), kRed);
  };
  Glyph status = [](QPainter& p) {
    Disc(p, QRect(2, 2, 20, 20), kWhite, kBlack);
    for (int h = 0; h < 12; ++h) {
      // Hours are 30 degrees apart, measured clockwise from twelve: that is why x takes the sine
      // and y subtracts the cosine, y growing downwards. Hour 3 lands on (20, 12), hour 1 on (16,
      // 5). The quarter hours are black, the others grey.
      const double a = h * M_PI / 6;
      const int x = 12 + static_cast<int>(std::lround(8 * std::sin(a)));
      const int y = 12 - static_cast<int>(std::lround(8 * std::cos(a)));
      p.fillRect(QRect(x, y, 1, 1), h % 3 == 0 ? kBlack : kGrey);
    }
    Line(p, 12, 12, 12, 6, kBlack);
    Line(p, 12, 12, 16, 14, kNavy);
    // Drawn after both hands so that it covers the place where they meet.
    p.fillRect(QRect(11, 11, 2, 2), kRed);
  };
  Glyph news = [](QPainter& p) {
    Box(p, QRect(2, 4, 20, 17), kWhite, kBlack);
    p.fillRect(QRect(4, 6, 16, 3), kBlack);
    p.fillRect(QRect(4, 11, 7, 6), kSilver);
    for (int y = 11; y < 19; y += 2) Line(p, 13, y, 19, y, kGrey);
    Line(p, 4, 18, 10, 18, kGrey);
  };
  Glyph notices = [](QPainter& p) {
    // The two curves mirror each other about x = 12, so a control point moved on one side needs
    // its partner moved on the other: 7 goes with 17, and 6 with 18.
    QPainterPath bell;
    bell.moveTo(5, 17);
    bell.cubicTo(7, 15, 6, 6, 12, 5);
    bell.cubicTo(18, 6, 17, 15, 19, 17);
    bell.closeSubpath();
    p.setPen(kBlack);
    p.setBrush(kYellow);
    p.drawPath(bell);
    // The rim is a pixel wider than the bell on both sides and is drawn over its closed lower
    // edge.
    Line(p, 4, 17, 20, 17, kBlack);
    Line(p, 12, 3, 12, 4, kBlack);
    Disc(p, QRect(10, 18, 4, 4), kOlive, kBlack);
  };
  Glyph accounts = [](QPainter& p) {
    // A ledger: a bound book with a label.
    Box(p, QRect(4, 2, 16, 20), kTeal, kBlack);
    p.fillRect(QRect(5, 3, 2, 18), QColor(0, 96, 96));
    Box(p, QRect(9, 6, 9, 6), kWhite, kBlack);
    Line(p, 10, 8, 16, 8, kGrey);
    Line(p, 10, 10, 15, 10, kGrey);
  };
  Glyph traders = [](QPainter& p) {
    // The teal figure comes first, so that the blue one overlaps it and stands in front.
    Person(p, 11, 5, kTeal);
    Person(p, 3, 8, kBlue);
  };
  Glyph groupRisk = [](QPainter& p) { Triangle(p, QRect(2, 3, 20, 18), kYellow, "!", kBlack, 13); };
  Glyph gauge = [](QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half of the circle. The green arc covers 120 to 180 degrees at the
    // left end and the red one 0 to 60 at the right; the middle third stays white.
    p.drawPie(QRect(2, 5, 20, 20), 0, 180 * 16);
    p.setPen(QPen(kGreen, 2));
    p.drawArc(QRect(5, 8, 14, 14), 120 * 16, 60 * 16);
    p.setPen(QPen(kRed, 2));
    p.drawArc(QRect(5, 8, 14, 14), 0, 60 * 16);
    Line(p, 12, 15, 17, 10, kBlack);
    Line(p, 2, 15, 21, 15, kBlack);
  };
  Glyph listOrders = [](QPainter& p) {
    Box(p, QRect(2, 3, 20, 18), kWhite, kBlack);
    for (int i = 0; i < 3; ++i) {
      const int y = 6 + i * 5;
      Box(p, QRect(4, y, 4, 4), kWhite, kBlack);
      // The tick is two strokes that share the point (6, y + 3): a short one down, then a steep
      // one up to the box's top edge.
      Line(p, 5, y + 2, 6, y + 3, kGreen);
      Line(p, 6, y + 3, 7, y, kGreen);
      Line(p, 10, y + 2, 19, y + 2, kGrey);
    }
  };
  Glyph cards = [](QPainter& p) {
    // The rear card is complete before the front one is drawn, whose white fill then hides the
    // part it overlaps.
    Box(p, QRect(8, 2, 13, 17), kWhite, kBlack);
    p.fillRect(QRect(9, 3, 11, 3), kBlue);
    Box(p, QRect(3, 6, 13, 17), kWhite, kBlack);
    p.fillRect(QRect(4, 7, 11, 3), kNavy);
    for (int y = 12; y < 21; y += 3) Line(p, 5, y, 13, y, kGrey);
  };
  Glyph send = [](QPainter& p) {
    Ticket(p, QRect(2, 8, 14, 13));
    QPolygon arrow;
    arrow << QPoint(17, 3) << QPoint(22, 9) << QPoint(19, 9) << QPoint(19, 17) << QPoint(15, 17)
          << QPoint(15, 9) << QPoint(12, 9);
    // Drawn after the ticket, so the arrow lies over its right edge.
    Poly(p, arrow, kLime, kBlack);
  };
  Glyph algos = [](QPainter& p) {
    Gear(p, QPoint(9, 9), 7, 5, kSilver);
    Gear(p, QPoint(16, 16), 6, 4, kGrey);
  };
  Glyph ladder = [](QPainter& p) {
    Box(p, QRect(2, 2, 20, 20), kWhite, kBlack);
    Line(p, 11, 3, 11, 20, kSilver);
    // Bar lengths from top to bottom. The first three grow to the right from x 12, the last three
    // end at x 10, on the other side of the centre line at 11: the fourth, 6 long, fills x 5 to
    // 10.
    const int lengths[] = {3, 5, 8, 6, 7, 4};
    for (int i = 0; i < 6; ++i) {
      const int y = 4 + i * 3;
      if (i < 3) {
        p.fillRect(QRect(12, y, lengths[i], 2), kRed);
      } else {
        p.fillRect(QRect(11 - lengths[i], y, lengths[i], 2), kGreen);
      }
    }
  };
  Glyph optionOrder = [](QPainter& p) {
    Ticket(p, QRect(2, 3, 20, 18));
    Label(p, QRect(2, 6, 20, 15), "O", kPurple, 13);
  };
  Glyph chain = [](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // A 2-pixel line laid over a 4-pixel black one leaves a black rim of one pixel on either side.
    // Both black shapes come before the colours, so the second link's rim doesn't cut through the
    // first link's colour.
    p.setPen(QPen(kBlack, 4));
    p.drawRoundedRect(QRect(3, 8, 11, 8), 4, 4);
    p.drawRoundedRect(QRect(10, 8, 11, 8), 4, 4);
    p.setPen(QPen(kSilver, 2));
    p.drawRoundedRect(QRect(3, 8, 11, 8), 4, 4);
    p.setPen(QPen(kGrey, 2));
    p.drawRoundedRect(QRect(10, 8, 11, 8), 4, 4);
  };
  Glyph optionRisk = [](QPainter& p) {
    Triangle(p, QRect(2, 3, 20, 18), kWhite, "", kBlack, 12);
    QPolygon inner;
    // Smaller than the outer triangle on all sides, which leaves a white band inside the black
    // outline.
    inner << QPoint(12, 8) << QPoint(18, 19) << QPoint(6, 19);
    Poly(p, inner, kPurple, kPurple);
  };
  Glyph locate = [](QPainter& p) {
    // The handle goes first so that the lens covers its upper end.
    Line(p, 14, 14, 20, 20, kMaroon, 3);
    Disc(p, QRect(3, 3, 13, 13), kAqua, kBlack);
    Disc(p, QRect(5, 5, 9, 9), kWhite, kTeal);
    p.fillRect(QRect(7, 7, 2, 2), kAqua);
  };
  Glyph brokers = [](QPainter& p) {
    Box(p, QRect(5, 2, 15, 20), kMaroon, kBlack);
    p.fillRect(QRect(4, 4, 2, 18), kWhite);
    Line(p, 4, 21, 18, 21, kBlack);
    Line(p, 4, 4, 4, 21, kBlack);
    Box(p, QRect(9, 6, 8, 4), kYellow, kBlack);
  };
  // The order here is the order of the cells, so an entry added or removed in the middle shifts
  // all that follow. The status clock fills two neighbouring cells, and the last drawing does
  // nothing, which leaves its cell transparent. With 24 entries the strip is 576 pixels wide.
  return {level1,      level2,     miniOrder,  orderEntry, chart,   status,
          status,      news,       notices,    accounts,   traders, groupRisk,
          gauge,       listOrders, cards,      send,       algos,   ladder,
          optionOrder, chain,      optionRisk, locate,     brokers, [](QPainter&) {}};
}

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the fill is needed: whatever a drawing doesn't touch
  // must come out transparent.
  image.fill(Qt::transparent);
  return image;
}

QImage ToolBarStrip() {
  const std::vector<Glyph> glyphs = Glyphs();
  QImage strip = Blank(24 * static_cast<int>(glyphs.size()), 24);
  QPainter p(&strip);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The save and restore pair undoes the shift, the clip, the pen and the brush, so every glyph
    // starts from the same state. Without it the shifts would add up.
    p.save();
    p.translate(static_cast<int>(i) * 24, 0);
    // Set after the shift, so it is in the cell's own coordinates and keeps a glyph from painting
    // into its neighbours. Glyph 2, for example, may touch x 48 to 71 of the strip.
    p.setClipRect(0, 0, 24, 24);
    glyphs[i](p);
    p.restore();
  }
  return strip;
}

// The login dialog's band: the station's name over a quiet market line.
QImage Banner() {
  // This format has no transparency and starts with undefined pixels, but the gradient covers the
  // whole rectangle before anything else is drawn.
  QImage image(360, 60, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient sky(0, 0, 360, 0);
  sky.setColorAt(0, QColor(10, 36, 106));
  sky.setColorAt(1, QColor(58, 110, 165));
  p.fillRect(image.rect(), sky);
  // Candles and the line through them, faint, to the right.
  const int closes[] = {44, 40, 42, 35, 37, 30, 33, 26, 28, 22, 25, 18, 20, 14};
  QPolygonF line;
  for (int i = 0; i < 14; ++i) {
    const int x = 170 + i * 13;
    // A candle opens where the one before it closed; the first has none before it and opens at 46.
    // Candle 3 opens at 42 and closes at 35, which is higher on the picture, so it is green.
    const int open = i == 0 ? 46 : closes[i - 1];
    const bool up = closes[i] < open;
    // The lower limit of 2 keeps a body visible should open and close be nearly equal. Candle 3
    // has its body from row 35, 7 high.
    p.fillRect(QRectF(x - 3, std::min(open, closes[i]), 6, std::max(2, std::abs(open - closes[i]))),
               up ? QColor(120, 220, 140, 110) : QColor(240, 120, 120, 110));
    // The wick reaches 4 rows beyond the body at either end: for candle 3 it starts at row 31 and
    // is 15 high.
    p.fillRect(QRectF(x - 0.5, std::min(open, closes[i]) - 4, 1, std::abs(open - closes[i]) + 8),
               QColor(255, 255, 255, 60));
    line << QPointF(x, closes[i]);
  }
  p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
  p.drawPolyline(line);
  p.fillRect(QRect(0, 58, 360, 2), QColor(255, 255, 255, 90));
  QFont name("Liberation Sans");
  name.setPixelSize(30);
  name.setBold(true);
  p.setFont(name);
  // The name is drawn twice: first in faint black, two pixels further right and down, then in
  // white. The order makes the first one a shadow.
  p.setPen(QColor(0, 0, 0, 90));
  p.drawText(QRect(20, 6, 200, 36), Qt::AlignLeft | Qt::AlignVCenter, "Rudorar");
  p.setPen(Qt::white);
  p.drawText(QRect(18, 4, 200, 36), Qt::AlignLeft | Qt::AlignVCenter, "Rudorar");
  QFont tag("Liberation Sans");
  tag.setPixelSize(12);
  p.setFont(tag);
  p.setPen(QColor(200, 215, 240));
  p.drawText(QRect(20, 38, 200, 16), Qt::AlignLeft | Qt::AlignVCenter, "Trading Station");
  return image;
}

// Icons are 32 x 32; the small ones are the same pictures scaled.
QImage Icon(const Glyph& draw) {
  // The drawing gets a transparent image and a painter with smoothing off; one that wants round
  // edges turns the hint on itself.
  QImage image = Blank(32, 32);
  QPainter p(&image);
  draw(p);
  return image;
}

QImage AppIcon() {
  return Icon([](QPainter& p) {
    Box(p, QRect(1, 3, 30, 24), kNavy, kBlack);
    Box(p, QRect(3, 5, 26, 18), kWhite, kGrey);
    // Drawn as one polyline rather than with Line, because the mitred joins give sharp corners
    // where segments of a thick line meet. The arrow head then covers its end at (24, 8).
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPoint pts[] = {{6, 19}, {11, 14}, {15, 17}, {24, 8}};
    p.drawPolyline(pts, 4);
    QPolygon head;
    head << QPoint(21, 7) << QPoint(27, 6) << QPoint(26, 12);
    Poly(p, head, kGreen, kGreen);
    Box(p, QRect(11, 27, 10, 3), kSilver, kBlack);
  });
}

QImage TradersIcon() {
  return Icon([](QPainter& p) {
    // Reuses the small figure at a larger size. The scale applies to positions and outlines as
    // well: the figure at x 10 starts at pixel 14, and its outline is 1.4 pixels wide.
    p.scale(1.4, 1.4);
    Person(p, 10, 3, kTeal);
    Person(p, 2, 7, kBlue);
  });
}

QImage AccountsIcon() {
  return Icon([](QPainter& p) {
    Box(p, QRect(5, 2, 22, 28), kTeal, kBlack);
    p.fillRect(QRect(6, 3, 3, 26), QColor(0, 96, 96));
    Box(p, QRect(12, 7, 12, 8), kWhite, kBlack);
    Line(p, 14, 10, 22, 10, kGrey);
    Line(p, 14, 12, 20, 12, kGrey);
  });
}

QImage GroupRiskIcon() {
  return Icon([](QPainter& p) {
    Triangle(p, QRect(2, 3, 28, 26), kYellow, "", kBlack, 16);
    Person(p, 8, 13, kBlue);
    Person(p, 15, 13, kTeal);
  });
}

// The logs: a dark list of entries in their kinds' colours; the notification log's has a mark
// that asks for attention.
QImage LogIcon(bool notification) {
  // The flag is captured by value. Five rows stand 5 pixels apart, at y 7 to 27, each a short
  // silver dash followed by a line in its own colour.
  return Icon([notification](QPainter& p) {
    Box(p, QRect(2, 2, 28, 28), kBlack, kGrey);
    const QColor kinds[] = {kAqua, QColor(255, 96, 96), kWhite, kYellow, QColor(255, 169, 83)};
    for (int i = 0; i < 5; ++i) {
      Line(p, 6, 7 + i * 5, 9, 7 + i * 5, kSilver, 2);
      // In the notification picture the lines stop at x 18 instead of 26, making room for the
      // triangle, which starts at x 16 and is drawn over them.
      Line(p, 12, 7 + i * 5, notification ? 18 : 26, 7 + i * 5, kinds[i], 2);
    }
    if (notification) Triangle(p, QRect(16, 14, 15, 15), QColor(255, 169, 83), "!", kBlack, 10);
  });
}

QImage WarningIcon() {
  return Icon([](QPainter& p) { Triangle(p, QRect(1, 2, 30, 28), kYellow, "!", kBlack, 20); });
}

QImage InformationIcon() {
  return Icon([](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    Disc(p, QRect(1, 1, 30, 30), kBlue, kNavy);
    // Label always uses the sans font, so the serif letter is drawn directly here.
    QFont font("Liberation Serif");
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kWhite);
    p.drawText(QRect(1, 1, 30, 30), Qt::AlignCenter, "i");
  });
}

// The pointer of link mode, 32 x 32 with its hot spot at the arrow's tip: a white arrow and
// two chain links below it, so that the trader sees which windows a click would link.
QImage LinkCursor() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The first point, (0, 0), is the tip and has to agree with the hot spot; moving the arrow means
  // moving the hot spot too.
  Poly(p, QPolygon({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}}), kWhite,
       kBlack);
  p.setBrush(Qt::NoBrush);
  // Each link gets its black rim and its blue core before the next begins, so the second link's
  // rim crosses over the first and it appears to lie on top. The chain glyph paints both rims
  // first instead.
  for (const QRect& link : {QRect(12, 20, 11, 7), QRect(19, 23, 11, 7)}) {
    p.setPen(QPen(kBlack, 4));
    p.drawRoundedRect(link, 3, 3);
    p.setPen(QPen(QColor(0, 96, 224), 2));
    p.drawRoundedRect(link, 3, 3);
  }
  return image;
}

// The status bar's 16 x 16 marks: a lamp for a connection (green up, amber late, red down) and
// an envelope for the mail (plain, or yellow with a red dot when mail waits).
QImage Lamp(const QColor& light, const QColor& rim) {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  Disc(p, QRect(2, 2, 12, 12), light, rim);
  // A half-transparent white spot without an outline, up and to the left of the centre, makes the
  // disc look lit whatever its colour.
  p.setBrush(QColor(255, 255, 255, 150));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRect(5, 4, 4, 3));
  return image;
}

QImage Envelope(bool mail) {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  // Box and flap are drawn before smoothing is turned on, which keeps their lines crisp; only the
  // dot gets a smooth edge.
  Box(p, QRect(1, 4, 14, 9), mail ? kYellow : kWhite, mail ? kBlack : kGrey);
  const QPoint flap[] = {{1, 4}, {8, 9}, {15, 4}};
  p.setPen(mail ? kBlack : kGrey);
  p.drawPolyline(flap, 3);
  if (mail) {
    p.setRenderHint(QPainter::Antialiasing, true);
    Disc(p, QRect(10, 0, 6, 6), kRed, kMaroon);
  }
  return image;
}

// The stock watch's 13 x 13 status marks: a square whose letter names the state (I imbalance,
// D day imbalance, O opening imbalance, H halt, P pause, Q quotation only, L opening limits)
// and whose colour names the side: blue buy, red sell, purple both, grey seen by the trader.
QImage StatusMark(const QColor& fill, const char* letter, const QColor& ink) {
  // The rim is the same dark grey for every mark, so fill and ink alone tell them apart. The ink
  // is passed in because white letters would be hard to read on the light fills.
  QImage image = Blank(13, 13);
  QPainter p(&image);
  Box(p, QRect(0, 0, 13, 13), fill, QColor(48, 48, 48));
  Label(p, QRect(0, 0, 13, 13), letter, ink, 10);
  return image;
}

QImage NewsMark() {
  QImage image = Blank(13, 13);
  QPainter p(&image);
  Box(p, QRect(0, 0, 13, 13), kWhite, kNavy);
  // Gives three lines, at y 4, 6 and 8; the upper limit of 9 adds no fourth.
  for (int y = 4; y <= 9; y += 2) Line(p, 3, y, 9, y, kNavy);
  p.fillRect(QRect(2, 1, 9, 2), kBlue);
  return image;
}

QImage AlertMark() {
  QImage image = Blank(13, 13);
  QPainter p(&image);
  Box(p, QRect(0, 0, 13, 13), QColor(255, 128, 0), kMaroon);
  Label(p, QRect(0, 0, 13, 13), "!", kWhite, 11);
  return image;
}

// The status-icon legend's 16 x 16 caption icon: a sheet with two status marks, each followed
// by a line of text.
QImage LegendIcon() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  Box(p, QRect(0, 0, 16, 16), kWhite, kNavy);
  p.fillRect(QRect(3, 3, 4, 4), QColor(0, 96, 224));
  p.fillRect(QRect(3, 9, 4, 4), kRed);
  Line(p, 9, 5, 13, 5, kNavy);
  Line(p, 9, 11, 13, 11, kNavy);
  return image;
}

// The list order entry's 16 x 16 button pictures: a turning arrow rebuilds the list, a dashed
// selection crossed out clears it, a rising price line with a lit dot follows the market, and a
// pin keeps the window open after a send.
QImage ReloadMark() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Starts at 60 degrees and runs 280 anticlockwise to 340, which leaves a gap of 80 degrees on
  // the right. The head covers the start of the arc and points right, so the arrow reads as
  // turning clockwise.
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
  QPolygon head;
  head << QPoint(9, 0) << QPoint(14, 3) << QPoint(9, 7);
  Poly(p, head, kGreen, kGreen);
  return image;
}

QImage DeselectMark() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  // Box would replace this dashed pen with a solid one, so the rectangle is drawn directly. It
  // covers pixels 1 to 12, and smoothing comes on after it so that the dashes stay sharp.
  p.setPen(QPen(kNavy, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(1, 1, 11, 11));
  p.setRenderHint(QPainter::Antialiasing, true);
  Line(p, 8, 8, 14, 14, kRed, 2);
  Line(p, 14, 8, 8, 14, kRed, 2);
  return image;
}

QImage LivePricesMark() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  // The base line is drawn before smoothing is turned on, the slanted price line after it.
  Line(p, 1, 14, 14, 14, kGrey);
  const QPoint pts[] = {{1, 11}, {4, 8}, {7, 10}, {10, 5}, {12, 6}};
  p.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t i = 1; i < std::size(pts); ++i)
    Line(p, pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y(), kBlue, 2);
  Disc(p, QRect(10, 0, 6, 6), kLime, kGreen);
  return image;
}

QImage KeepMark() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Painted from the point upwards: the body hides the upper end of the needle, and the head then
  // overlaps the body.
  Line(p, 5, 10, 1, 14, kGrey, 2);
  QPolygon body;
  body << QPoint(7, 3) << QPoint(12, 8) << QPoint(9, 11) << QPoint(4, 6);
  Poly(p, body, kRed, kMaroon);
  Disc(p, QRect(9, 1, 6, 6), kRed, kMaroon);
  return image;
}

// The level 2 book's 9 x 10 mark beside a row of a venue the order goes to: a teal tab with
// a white arrow pointing into the row. Opaque, so the cell's colour never shows through it.
QImage VenueMarker() {
  QImage image(9, 10, QImage::Format_RGB32);
  image.fill(kTeal);
  QPainter p(&image);
  p.setPen(kNavy);
  // With a one-pixel pen, a rectangle of 8 x 9 covers 9 x 10 pixels, the whole edge of the image.
  p.drawRect(0, 0, 8, 9);
  Poly(p, QPolygon({{2, 2}, {6, 5}, {2, 7}}), kWhite, kWhite);
  return image;
}

// Cancel every open order: a red stop disc with a white cross, plain enough to read at 16 px.
QImage CancelAllMark() {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  Disc(p, QRect(1, 1, 14, 14), kRed, kMaroon);
  // The strokes stay well inside the disc, since the square caps lengthen them by a pixel at each
  // end.
  Line(p, 5, 5, 10, 10, kWhite, 2);
  Line(p, 10, 5, 5, 10, kWhite, 2);
  return image;
}

// The side beside a send button: a green arrow up buys, a red arrow down sells, a purple arrow
// down with a bar under it sells short.
QImage SideArrow(bool up, const QColor& fill, const QColor& outline, bool barred) {
  // Builds the arrow as one seven-point polygon, head and shaft together, so the outline has no
  // seam between them. The callers ask for the bar only with a down arrow.
  QImage image = Blank(16, 16);
  QPainter p(&image);
  QPolygon arrow;
  if (up) {
    arrow << QPoint(8, 1) << QPoint(14, 8) << QPoint(10, 8) << QPoint(10, 14) << QPoint(5, 14)
          << QPoint(5, 8) << QPoint(1, 8);
  } else {
    // A barred arrow is shortened to make room: its tip is at row 12 and the bar takes rows 14 and
    // 15, with row 13 free between them. The head is 6 rows high in both cases, starting at row 6
    // with the bar and at row 8 without.
    const int bottom = barred ? 12 : 14;
    arrow << QPoint(5, 1) << QPoint(10, 1) << QPoint(10, bottom - 6) << QPoint(14, bottom - 6)
          << QPoint(8, bottom) << QPoint(1, bottom - 6) << QPoint(5, bottom - 6);
  }
  Poly(p, arrow, fill, outline);
  if (barred) Box(p, QRect(2, 14, 12, 2), outline, outline);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before any text is drawn, since Qt's fonts need it. It also removes the options Qt
  // knows from argc and argv, so the count checked below is that of the tool's own arguments.
  QGuiApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: draw_pack_pictures <folder> [preview.png]\n");
    // Exit code 2 means wrong usage; 1 means that the folder, a picture or the preview couldn't be
    // written.
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // Creates the folder with any missing parents, and succeeds if it is already there.
  if (!folder.mkpath(".")) return 1;
  // All pictures are drawn into memory here, before the first one is saved. The names are the
  // files' names in the folder, and their .png ending is what makes QImage choose the format.
  const std::pair<const char*, QImage> pictures[] = {
      {"toolbar.png", ToolBarStrip()},
      {"login-banner.png", Banner()},
      {"station.png", AppIcon()},
      {"traders.png", TradersIcon()},
      {"accounts.png", AccountsIcon()},
      {"group-risk.png", GroupRiskIcon()},
      {"activity-log.png", LogIcon(false)},
      {"notification-log.png", LogIcon(true)},
      {"warning.png", WarningIcon()},
      {"information.png", InformationIcon()},
      {"link-up.png", Lamp(QColor(40, 200, 60), kGreen)},
      {"link-late.png", Lamp(QColor(250, 190, 0), kOlive)},
      {"link-down.png", Lamp(QColor(230, 40, 40), kMaroon)},
      {"mail-none.png", Envelope(false)},
      {"mail-new.png", Envelope(true)},
      {"link-cursor.png", LinkCursor()},
      {"venue-marker.png", VenueMarker()},
      {"status-news.png", NewsMark()},
      {"status-alert.png", AlertMark()},
      {"status-legend.png", LegendIcon()},
      {"status-imbalance-buy.png", StatusMark(QColor(0, 96, 224), "I", kWhite)},
      {"status-imbalance-sell.png", StatusMark(QColor(208, 0, 0), "I", kWhite)},
      {"status-imbalance-both.png", StatusMark(QColor(128, 0, 160), "I", kWhite)},
      {"status-imbalance-seen.png", StatusMark(kSilver, "I", QColor(64, 64, 64))},
      {"status-day-buy.png", StatusMark(QColor(0, 96, 224), "D", kWhite)},
      {"status-day-sell.png", StatusMark(QColor(208, 0, 0), "D", kWhite)},
      {"status-day-both.png", StatusMark(QColor(128, 0, 160), "D", kWhite)},
      {"status-day-seen.png", StatusMark(kSilver, "D", QColor(64, 64, 64))},
      {"status-opening-buy.png", StatusMark(QColor(0, 96, 224), "O", kWhite)},
      {"status-opening-sell.png", StatusMark(QColor(208, 0, 0), "O", kWhite)},
      {"status-opening-both.png", StatusMark(QColor(128, 0, 160), "O", kWhite)},
      {"status-opening-seen.png", StatusMark(kSilver, "O", QColor(64, 64, 64))},
      {"status-halted.png", StatusMark(kRed, "H", kYellow)},
      {"status-quotation.png", StatusMark(QColor(255, 160, 0), "Q", QColor(48, 48, 48))},
      {"status-halt-seen.png", StatusMark(kSilver, "H", QColor(64, 64, 64))},
      {"status-paused.png", StatusMark(kYellow, "P", QColor(48, 48, 48))},
      {"status-limits.png", StatusMark(kAqua, "L", QColor(48, 48, 48))},
      {"status-limits-seen.png", StatusMark(kSilver, "L", QColor(64, 64, 64))},
      {"list-reload.png", ReloadMark()},
      {"list-deselect.png", DeselectMark()},
      {"list-live-prices.png", LivePricesMark()},
      {"list-keep.png", KeepMark()},
      {"cancel-all.png", CancelAllMark()},
      {"side-buy.png", SideArrow(true, kLime, kGreen, false)},
      {"side-sell.png", SideArrow(false, kRed, kMaroon, false)},
      {"side-short.png", SideArrow(false, QColor(192, 0, 192), kPurple, true)}};
  // The preview: every picture four times as large, on a button face, to judge them by.
  QImage preview(4 * 600, 4 * 160, QImage::Format_RGB32);
  preview.fill(kFace);
  QPainter p(&preview);
  // From here on positions are in picture pixels, on a sheet of 600 x 160. Smooth scaling isn't
  // turned on, so each pixel becomes a plain 4 x 4 block.
  p.scale(4, 4);
  int x = 4, y = 4;
  for (const auto& [name, image] : pictures) {
    // The first failure ends the run; files already written stay in the folder.
    if (!image.save(folder.filePath(name))) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
    // Pictures flow from left to right, 6 pixels apart, and wrap when one would pass x 596. The
    // tool bar strip ends at 4 + 576 = 580 and fits; the next x is 586, so the 360-pixel banner
    // wraps to x 4, y 70. The step of 66 is the banner's height of 60 plus the gap.
    if (x + image.width() > 596) x = 4, y += 66;
    p.drawImage(x, y, image);
    x += image.width() + 6;
  }
  // Painting on the sheet ends before it is saved.
  p.end();
  // The sheet is drawn in either case but written only when a second argument names a file.
  if (argc == 3 && !preview.save(QString::fromLocal8Bit(argv[2]))) return 1;
  return 0;
}
