#pragma once
// Paints display lists with QPainter: every recorded operation with its own clip, fills and
// lines with their raster operation, text in the family ResolveFace names at the model's pixel
// size, each run fitted to the width the model measured for it, so nothing is cut or overlaps
// where the desktop's glyphs differ from the model's widths.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <map>
#include <string>
#include <tuple>

#include "platform/ui/draw/DisplayList.h"

class PictureStore;

class Replayer {
 public:
  explicit Replayer(PictureStore& pictures) : m_pictures(pictures) {}

  // Paints `list` with its origin at `offset` of the painter's device, inside `clip` (device
  // coordinates). The painter is expected on a raster image, untransformed.
  void Replay(QPainter& p, const DisplayList& list, QPoint offset, const QRegion& clip);

  // The font a text operation is drawn with.
  const QFont& FontFor(const FontDesc& desc);

 private:
  struct FontEntry {
    QFont font;
    QRawFont raw;
    QFontMetricsF metrics{QFont()};
    int ascent = 0;
  };
  using FontKey = std::tuple<std::string, int, int, bool, bool, bool>;

  void ReplayList(QPainter& p, const DisplayList& list, QPoint offset, const QRegion& clip,
                  int depth);
  void Draw(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip, const QRect& box,
            int depth);
  void DrawText(QPainter& p, const DrawOp& op, QPoint offset);
  // Where the access key of a text is, in the characters of its QString; -1 when it has none.
  static qsizetype MnemonicIndex(const DrawOp& op);
  // The line under the access key's glyph (`glyph`: its left and width from the run's start).
  static void UnderlineMnemonic(QPainter& p, const FontEntry& f, QPointF baseline, const QRect& box,
                                const QRectF& glyph);
  void DrawBlit(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip, int depth);
  void DrawImageListImage(QPainter& p, const DrawOp& op, QPoint offset, const QRegion& clip,
                          int depth);
  FontEntry& Font(const FontDesc& desc);

  PictureStore& m_pictures;
  std::map<FontKey, FontEntry> m_fonts;
};
