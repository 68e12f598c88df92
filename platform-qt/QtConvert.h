/*
 * Converts colours, rectangles, points, regions and text between the model's types and Qt's with
 * small inline functions that keep no state; text crosses as UTF-8 in both directions.
 */
#pragma once
// Conversions between the model's value types and Qt's.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/Region.h"

// Red sits in the low byte: 0x0000FF becomes QColor(255, 0, 0), and bits above 23 are ignored.
inline QColor ToQColor(COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline COLORREF ToColorRef(const QColor& c) {
  return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
         (static_cast<COLORREF>(c.blue()) << 16);
}

// The model's rectangles exclude their right and bottom edges, as QRect's width does.
inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// Adds width and height, since QRect::right() is one less: x 10 and width 5 give right 15.
inline CRect ToCRect(const QRect& r) {
  return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}
inline QPoint ToQPoint(CPoint p) { return QPoint(p.x, p.y); }
inline CPoint ToCPoint(QPoint p) { return CPoint(p.x(), p.y()); }

inline QRegion ToQRegion(const Region& region) {
  QRegion out;
  for (const CRect& r : region.Rects()) out += ToQRect(r);
  return out;
}

inline QString ToQString(const CString& text) { return QString::fromUtf8(text.GetString()); }
inline CString ToCString(const QString& text) { return CString(text.toUtf8().toStdString()); }
