#include "platform-qt/ScreenWindow.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include "platform-qt/KeyMap.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/QtServices.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/NonClient.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FormatData.h"

namespace {

// The X11 modifier bits of Caps Lock and Num Lock in a key event's native state.
constexpr std::uint32_t kX11LockMask = 1u << 1;
constexpr std::uint32_t kX11NumLockMask = 1u << 4;

MouseButton ModelButton(Qt::MouseButton b) {
  return b == Qt::RightButton    ? MouseButton::Right
         : b == Qt::MiddleButton ? MouseButton::Middle
                                 : MouseButton::Left;
}

Qt::Edges EdgesOf(int hit) {
  switch (hit) {
    case HTLEFT:
      return Qt::LeftEdge;
    case HTRIGHT:
      return Qt::RightEdge;
    case HTTOP:
      return Qt::TopEdge;
    case HTTOPLEFT:
      return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT:
      return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOM:
      return Qt::BottomEdge;
    case HTBOTTOMLEFT:
      return Qt::BottomEdge | Qt::LeftEdge;
    default:
      return Qt::BottomEdge | Qt::RightEdge;
  }
}

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

CScreenWindow::CScreenWindow(CPresenterHost& host, HWND hwnd, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_host(host), m_hwnd(hwnd) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMouseTracking(true);
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
}

void CScreenWindow::Place(const QRect& rect) {
  m_placed = rect;
  if (geometry() != rect) setGeometry(rect);
}

CPoint CScreenWindow::ScreenPoint(const QPointF& local) const {
  const QPoint p = local.toPoint();
  return CPoint(geometry().x() + p.x(), geometry().y() + p.y());
}

void CScreenWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  for (const QRect& r : event->region()) p.drawImage(r, m_picture, r);
}

void CScreenWindow::SyncModifiers(Qt::KeyboardModifiers modifiers, std::uint32_t native) {
  // Keys pressed or released while another program had the keyboard are put right here.
  auto sync = [](int vk, bool down) {
    if (((GetKeyState(vk) & 0x8000) != 0) != down) SetKeyState(vk, down, false);
  };
  sync(VK_SHIFT, modifiers & Qt::ShiftModifier);
  sync(VK_CONTROL, modifiers & Qt::ControlModifier);
  sync(VK_MENU, modifiers & Qt::AltModifier);
  // Qt reports neither lock; the display server's state in the event does.
  if (IsX11()) {
    SetKeyState(VK_CAPITAL, GetKeyState(VK_CAPITAL) & 0x8000, native & kX11LockMask);
    SetKeyState(VK_NUMLOCK, GetKeyState(VK_NUMLOCK) & 0x8000, native & kX11NumLockMask);
  }
}

bool CScreenWindow::NonClientPress(CPoint screen, bool doubleClick) {
  WindowManager& wm = WindowManager::Get();
  if (wm.GetCapture()) return false;
  CRect client = wm.GetClientRect(m_hwnd);
  const CPoint origin = wm.ClientOrigin(m_hwnd);
  client.OffsetRect(origin.x, origin.y);
  if (client.PtInRect(screen) || wm.WindowFromPoint(screen) != m_hwnd) return false;
  // The menu bar: a press on an item opens its popup, updated first, as the model paints it.
  if (const int item = MenuBarItemAt(m_hwnd, screen); item >= 0) {
    if (!IsWindowEnabled(m_hwnd)) return true;
    if (wm.GetActive() != m_hwnd) wm.Activate(m_hwnd, WA_CLICKACTIVE);
    OpenMenuBarItem(m_hwnd, item);
    return true;
  }
  const int hit =
      static_cast<int>(::SendMessage(m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
  if (!IsWindow(m_hwnd)) return true;
  if (hit == HTCLIENT || hit == HTNOWHERE || hit == HTTRANSPARENT) return false;
  // A window disabled by a modal run hands the press to its modal window.
  if (!IsWindowEnabled(m_hwnd)) {
    HWND popup = wm.GetLastActivePopup(m_hwnd);
    if (popup && popup != m_hwnd) wm.Activate(popup, WA_CLICKACTIVE);
    return true;
  }
  if (wm.GetActive() != m_hwnd) wm.Activate(m_hwnd, WA_CLICKACTIVE);
  if (!IsWindow(m_hwnd)) return true;
  m_hit = hit;
  m_dragStart = screen;
  m_dragRect = wm.GetWindowRect(m_hwnd);
  // The system menu box, and a double click on the caption, are the model's own.
  if (hit == HTSYSMENU || (doubleClick && hit == HTCAPTION)) {
    ::SendMessage(m_hwnd, doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN,
                  static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    return true;
  }
  StartFrameDrag(hit);
  return true;
}

void CScreenWindow::StartFrameDrag(int hit) {
  const bool desktopMoves = m_host.DesktopMovesWindows() && windowHandle();
  if (hit == HTCAPTION) {
    if (WindowManager::Get().IsZoomed(m_hwnd)) return;
    if (desktopMoves && windowHandle()->startSystemMove()) return;
    m_drag = Drag::Move;
  } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
    if (desktopMoves && windowHandle()->startSystemResize(EdgesOf(hit))) return;
    m_drag = Drag::Resize;
  } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
    m_drag = Drag::Button;
  }
}

void CScreenWindow::Press(QMouseEvent* event, bool doubleClick) {
  if (!IsWindow(m_hwnd)) return;
  if (!(windowFlags() & Qt::WindowDoesNotAcceptFocus)) m_host.Pressed(m_hwnd);
  SyncModifiers(event->modifiers(), 0);
  const CPoint screen = ScreenPoint(event->position());
  if (event->button() == Qt::LeftButton && NonClientPress(screen, doubleClick)) {
    m_host.InputHandled();
    return;
  }
  InjectMouseDown(screen, ModelButton(event->button()));
  m_host.InputHandled();
}

void CScreenWindow::mousePressEvent(QMouseEvent* event) { Press(event, false); }

// The model makes double clicks from its own double-click time: the second press is a press.
void CScreenWindow::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void CScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!IsWindow(m_hwnd)) return;
  const CPoint screen = ScreenPoint(event->position());
  if (m_drag != Drag::None || m_hit != 0) {
    const Drag drag = m_drag;
    const int hit = m_hit;
    m_drag = Drag::None;
    m_hit = 0;
    if (drag == Drag::Button) {
      const int now =
          static_cast<int>(::SendMessage(m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
      if (IsWindow(m_hwnd) && now == hit) {
        WindowManager& wm = WindowManager::Get();
        const UINT command = hit == HTCLOSE        ? SC_CLOSE
                             : hit == HTMINBUTTON  ? SC_MINIMIZE
                             : wm.IsZoomed(m_hwnd) ? SC_RESTORE
                                                   : SC_MAXIMIZE;
        if (hit == HTCLOSE) {
          InjectCloseRequest(m_hwnd);
        } else {
          ::SendMessage(m_hwnd, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
        }
      }
    }
    m_host.InputHandled();
    return;
  }
  InjectMouseUp(screen, ModelButton(event->button()));
  m_host.InputHandled();
}

void CScreenWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!IsWindow(m_hwnd)) return;
  const CPoint screen = ScreenPoint(event->position());
  if (m_drag == Drag::Move || m_drag == Drag::Resize) {
    const int dx = screen.x - m_dragStart.x;
    const int dy = screen.y - m_dragStart.y;
    CRect r = m_dragRect;
    if (m_drag == Drag::Move) {
      r.OffsetRect(dx, dy);
    } else {
      const Qt::Edges edges = EdgesOf(m_hit);
      if (edges & Qt::LeftEdge) r.left += dx;
      if (edges & Qt::RightEdge) r.right += dx;
      if (edges & Qt::TopEdge) r.top += dy;
      if (edges & Qt::BottomEdge) r.bottom += dy;
    }
    InjectMoveResize(m_hwnd, r);
    m_host.InputHandled();
    return;
  }
  if (m_drag == Drag::Button) return;
  SyncModifiers(event->modifiers(), 0);
  InjectMouseMove(screen);
  m_host.InputHandled();
}

void CScreenWindow::wheelEvent(QWheelEvent* event) {
  if (!IsWindow(m_hwnd)) return;
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  SyncModifiers(event->modifiers(), 0);
  InjectWheel(ScreenPoint(event->position()), delta);
  m_host.InputHandled();
}

void CScreenWindow::keyPressEvent(QKeyEvent* event) {
  if (!IsWindow(m_hwnd)) return;
  const ModelKey key = MapQtKey(event->key(), event->modifiers(), event->nativeScanCode());
  const bool modifierKey = key.vk == VK_SHIFT || key.vk == VK_CONTROL || key.vk == VK_MENU;
  if (!modifierKey) SyncModifiers(event->modifiers(), event->nativeModifiers());
  // A key a window or an accelerator took makes no character, as on the desktop: Alt with a
  // letter that ran an accelerator must not also open the menu bar's item of that letter.
  if (key.vk && !InjectKeyDown(key.vk, key.extended ? KeyFlags::Extended : 0, key.scanCode)) {
    m_host.InputHandled();
    return;
  }
  // Control with a letter types the letter's control character (Ctrl+A selects all in an edit),
  // as the desktop's keyboard makes it, whatever text the event carries.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::ControlModifier && key.vk >= 'A' && key.vk <= 'Z') {
    InjectChar(static_cast<char32_t>(key.vk - 'A' + 1));
    m_host.InputHandled();
    return;
  }
  // A key press makes no character in the model by itself: the committed text does.
  const std::string text = event->text().toStdString();
  for (std::size_t i = 0; i < text.size() && IsWindow(m_hwnd);) InjectChar(NextCodePoint(text, i));
  m_host.InputHandled();
}

void CScreenWindow::keyReleaseEvent(QKeyEvent* event) {
  if (!IsWindow(m_hwnd)) return;
  const ModelKey key = MapQtKey(event->key(), event->modifiers(), event->nativeScanCode());
  if (key.vk) InjectKeyUp(key.vk, key.extended ? KeyFlags::Extended : 0, key.scanCode);
  m_host.InputHandled();
}

void CScreenWindow::inputMethodEvent(QInputMethodEvent* event) {
  const std::string text = event->commitString().toStdString();
  for (std::size_t i = 0; i < text.size() && IsWindow(m_hwnd);) InjectChar(NextCodePoint(text, i));
  event->accept();
  m_host.InputHandled();
}

void CScreenWindow::closeEvent(QCloseEvent* event) {
  // The desktop asks; the model decides (and destroys the window when it agrees).
  event->ignore();
  if (IsWindow(m_hwnd)) InjectCloseRequest(m_hwnd);
  m_host.InputHandled();
}

void CScreenWindow::DesktopPlaced() {
  if (!IsWindow(m_hwnd) || !isVisible() || geometry() == m_placed) return;
  m_placed = geometry();
  InjectMoveResize(m_hwnd, ToCRect(geometry()));
  m_host.InputHandled();
}

void CScreenWindow::moveEvent(QMoveEvent* event) {
  if (event->spontaneous()) DesktopPlaced();
}

void CScreenWindow::resizeEvent(QResizeEvent* event) {
  if (event->spontaneous()) DesktopPlaced();
}

void CScreenWindow::changeEvent(QEvent* event) {
  // The presenter minimises only a window the model has minimised, and shows it again only
  // after the model restored it: a window no longer minimised while the model's still is came
  // back by the desktop.
  if (event->type() == QEvent::WindowStateChange && IsWindow(m_hwnd) && !isMinimized()) {
    m_host.DesktopRestored(m_hwnd);
  }
  QWidget::changeEvent(event);
}

bool CScreenWindow::event(QEvent* event) {
  // The delete deletes this window: nothing of it is touched after.
  if (event->type() == QEvent::DeferredDelete) return QWidget::event(event);
  ++m_handling;
  if (event->type() == QEvent::WindowActivate && IsWindow(m_hwnd)) m_host.DesktopActivated(m_hwnd);
  const bool handled = QWidget::event(event);
  if (--m_handling == 0 && m_retired) deleteLater();
  return handled;
}

void CScreenWindow::Retire() {
  hide();
  m_retired = true;
  // A deferred delete posted from a nested loop is carried out by that loop, while the handler
  // that ran it may still be on the stack: a handling window goes once its handler is done.
  if (m_handling == 0) deleteLater();
}

void CScreenWindow::DragOver(QDropEvent* event, bool drop) {
  if (!IsWindow(m_hwnd) || !event->mimeData()) {
    event->ignore();
    return;
  }
  const FormatData data = FormatDataFromMime(*event->mimeData());
  const CPoint screen = ScreenPoint(event->position());
  DWORD keys = MK_LBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  DROPEFFECT allowed = DROPEFFECT_NONE;
  if (event->possibleActions() & Qt::CopyAction) allowed |= DROPEFFECT_COPY;
  if (event->possibleActions() & Qt::MoveAction) allowed |= DROPEFFECT_MOVE;
  if (event->possibleActions() & Qt::LinkAction) allowed |= DROPEFFECT_LINK;
  const DROPEFFECT effect = data.IsEmpty() ? DROPEFFECT_NONE
                            : drop         ? DragDrop::ExternalDrop(data, screen, keys, allowed)
                                   : DragDrop::ExternalDragOver(data, screen, keys, allowed);
  m_host.InputHandled();
  if (effect & DROPEFFECT_MOVE) {
    event->setDropAction(Qt::MoveAction);
  } else if (effect & DROPEFFECT_LINK) {
    event->setDropAction(Qt::LinkAction);
  } else if (effect & DROPEFFECT_COPY) {
    event->setDropAction(Qt::CopyAction);
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

void CScreenWindow::dragEnterEvent(QDragEnterEvent* event) { DragOver(event, false); }
void CScreenWindow::dragMoveEvent(QDragMoveEvent* event) { DragOver(event, false); }
void CScreenWindow::dragLeaveEvent(QDragLeaveEvent*) {
  DragDrop::ExternalDragLeave();
  m_host.InputHandled();
}
void CScreenWindow::dropEvent(QDropEvent* event) { DragOver(event, true); }
