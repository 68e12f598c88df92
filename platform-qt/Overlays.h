#pragma once
// What the presenter shows over the model's pictures: the caret, inverted where the model says
// it is while its blink is on, and the drag image of a row or item drag, in a window of its own
// that follows the mouse across every window.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/controls/CommCtrlDefs.h"

class QPainter;
class Replayer;

// Where `rect` (client coordinates of `owner`) shows in its top-level window `top` (window
// coordinates), clipped to the client areas of `owner` and its parents; empty when nothing of it
// shows there.
QRect ClientAreaInTop(HWND top, HWND owner, const CRect& rect);

// Inverts the caret's pixels within `area` of `top`'s picture when the caret is on there.
void PaintCaret(QPainter& p, HWND top, const QRegion& area);

// The drag image on screen: shown, moved and hidden as the model reports, and painted from its
// image list, half transparent, never taking the mouse.
class CDragImageWindow : public QWidget {
 public:
  explicit CDragImageWindow(Replayer& replayer);
  // Brings the window to the model's drag image.
  void Follow();
  const QImage& Picture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Replayer& m_replayer;
  QImage m_picture;
  HIMAGELIST m_list = nullptr;
  int m_index = -1;
};
