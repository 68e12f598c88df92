#pragma once
// The Qt window of one top-level model window: it shows the composed picture and turns Qt's
// input into the model's. Presses on the non-client area go through the model's hit test: the
// caption moves the window, the borders resize it (by the desktop where a window manager runs,
// by this window elsewhere), the caption buttons become system commands, a menu bar item opens
// its popup.

#include <QImage>
#include <QWidget>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CPresenterHost;

class CScreenWindow : public QWidget {
 public:
  CScreenWindow(CPresenterHost& host, HWND hwnd, Qt::WindowFlags flags);

  HWND Hwnd() const { return m_hwnd; }
  QImage& Picture() { return m_picture; }
  // The window's position as the model has it; moves made to follow the model are not news.
  void Place(const QRect& rect);
  // Hidden, and deleted once no event of its own is being handled: input the window hands to
  // the model may run a nested loop that ends its model window.
  void Retire();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  // Drops from other programs, bounded by the model.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class Drag { None, Move, Resize, Button };
  CPoint ScreenPoint(const QPointF& local) const;
  // A double click is a press to the model, which makes its own double clicks; only the
  // caption's double click is told apart here.
  void Press(QMouseEvent* event, bool doubleClick);
  bool NonClientPress(CPoint screen, bool doubleClick);
  // A press on the frame's caption, border or buttons (`hit`) starts its drag: the desktop's
  // own move or resize where it does them.
  void StartFrameDrag(int hit);
  void SyncModifiers(Qt::KeyboardModifiers modifiers, std::uint32_t nativeModifiers);
  void DesktopPlaced();
  void DragOver(QDropEvent* event, bool drop);

  CPresenterHost& m_host;
  HWND m_hwnd;
  QImage m_picture;
  QRect m_placed;
  Drag m_drag = Drag::None;
  int m_hit = 0;
  CPoint m_dragStart;
  CRect m_dragRect;
  int m_handling = 0;  // events of this window under way, nested ones counted
  bool m_retired = false;
};

// What a screen window needs of the presenter.
class CPresenterHost {
 public:
  virtual ~CPresenterHost() = default;
  // Qt activated a window the model did not ask for (the user came from another program).
  virtual void DesktopActivated(HWND hwnd) = 0;
  // Whether Qt's window manager moves and resizes windows (false: the presenter does).
  virtual bool DesktopMovesWindows() const = 0;
  // After input: the model's changes are shown soon.
  virtual void InputHandled() = 0;
  // A mouse button went down on the window (the user wants the keyboard there).
  virtual void Pressed(HWND hwnd) = 0;
  // The desktop showed a minimised window again.
  virtual void DesktopRestored(HWND hwnd) = 0;
};
