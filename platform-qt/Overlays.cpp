/*
 * Places and paints what lies over the composed window pictures. ClientAreaInTop turns a client
 * rectangle into top-level window coordinates, and PaintCaret inverts the part of the caret inside
 * the area being repainted. CDragImageWindow::Follow reads the current drag state, renders the
 * image through the shared Replayer when it changes, and moves the window; paintEvent then only
 * blends the stored picture.
 */
#include "platform-qt/Overlays.h"

#include <QPainter>

#include "platform-qt/QtConvert.h"
#include "platform-qt/Replay.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/ImageList.h"

QRect ClientAreaInTop(HWND top, HWND owner, const CRect& rect) {
  WindowManager& wm = WindowManager::Get();
  if (!owner || rect.IsRectEmpty() || wm.GetAncestorTopLevel(owner) != top) return QRect();
  const CPoint origin = wm.ClientOrigin(owner);
  QRect area = ToQRect(rect).translated(origin.x, origin.y);
  // Clipping is done in screen coordinates, from the owner up to and including `top`.
  for (HWND h = owner; h; h = h == top ? nullptr : wm.GetParent(h)) {
    CRect client = wm.GetClientRect(h);
    const CPoint at = wm.ClientOrigin(h);
    client.OffsetRect(at.x, at.y);
    area &= ToQRect(client);
  }
  // The window corner is subtracted, not the client origin, so the frame counts: client (5, 5)
  // with client origin (110, 130) and window corner (100, 100) gives (15, 35).
  const CPoint corner = wm.GetWindowRect(top).TopLeft();
  return area.translated(-corner.x, -corner.y);
}

void PaintCaret(QPainter& p, HWND top, const QRegion& area) {
  const CaretState caret = GetCaretState();
  if (!caret.on) return;
  const QRegion shown = area & ClientAreaInTop(top, caret.owner, caret.rect);
  if (shown.isEmpty()) return;
  p.save();
  p.setClipRegion(shown);
  // XOR with white inverts, so the area must be freshly composed first; a second pass over old
  // pixels would erase the caret.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(shown.boundingRect(), Qt::white);
  p.restore();
}

CDragImageWindow::CDragImageWindow(Replayer& replayer)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput),
      m_replayer(replayer) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void CDragImageWindow::Follow() {
  const DragImageState drag = CurrentDragImage();
  const ImageListData* list = drag.dragging ? FindImageList(drag.list) : nullptr;
  if (!drag.visible || !list || drag.index < 0 ||
      drag.index >= static_cast<int>(list->images.size())) {
    // The next drag's list may come with the same handle.
    m_list = nullptr;
    hide();
    return;
  }
  if (drag.list != m_list || drag.index != m_index || m_picture.isNull()) {
    m_list = drag.list;
    m_index = drag.index;
    // At least 1x1, as a null picture cannot be painted on and would be rebuilt at every move.
    const QSize size(std::max(1, list->size.cx), std::max(1, list->size.cy));
    m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    DrawOp op;
    op.kind = DrawOpKind::ImageListImage;
    op.rect = CRect(0, 0, size.width(), size.height());
    op.clip = Region(op.rect);
    op.imageId = list->serial;
    op.imageIndex = drag.index;
    DisplayList picture;
    picture.Add(std::move(op));
    QPainter p(&m_picture);
    m_replayer.Replay(p, picture, QPoint(), QRegion(m_picture.rect()));
    resize(size);
    update();
  }
  // A mouse at (300, 200) with hot spot (8, 8) puts the corner at (292, 192).
  move(drag.screen.x - drag.hotSpot.x, drag.screen.y - drag.hotSpot.y);
  if (!isVisible()) show();
  raise();
}

void CDragImageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source replaces the old pixels; under SourceOver a transparent fill would change nothing.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Half transparent, so what lies under the drag stays readable.
  p.setOpacity(0.6);
  p.drawImage(0, 0, m_picture);
}
