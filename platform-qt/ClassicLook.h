#pragma once
// The classic look of what the model records by kind rather than by pixels: edges, frame
// controls (caption buttons, scroll arrows, check boxes, radio buttons, push buttons, menu
// marks), focus rectangles and the fallbacks of theme parts. Colours are the model's system
// colours, so a window looks the same as its display list says.

#include <QPainter>
#include <QRect>

#include "platform/base/String.h"

// DrawEdge: `edge` holds the BDR_ bits, `flags` the BF_ bits.
void DrawClassicEdge(QPainter& p, const QRect& rect, unsigned edge, unsigned flags);
// Draw3dRect: top and left in `topLeft`, right and bottom in `bottomRight`.
void DrawClassic3dRect(QPainter& p, const QRect& rect, const QColor& topLeft,
                       const QColor& bottomRight);
// DrawFrameControl: `type` is DFC_*, `state` the DFCS_ bits.
void DrawClassicFrameControl(QPainter& p, const QRect& rect, unsigned type, unsigned state);
// Every other pixel of the border inverted, as drawing it twice takes it away again.
void DrawClassicFocusRect(QPainter& p, const QRect& rect);
// A themed part drawn in its classic form.
void DrawClassicThemePart(QPainter& p, const CString& themeClass, int part, int state,
                          const QRect& rect);
