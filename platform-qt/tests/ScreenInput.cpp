/*
 * Drives a presenter's windows with real Qt events, so that a test acts on the model only through
 * what is on screen. The helpers that send input find the Qt widget of the target's top-level
 * window, turn screen points into points of that widget, and send the events there. Settle runs
 * around and between the steps, because a handler may open, move or close windows and the next
 * step must see the result. The field helpers build on ClickControl, which builds on ClickAt, and
 * they check the model's focus before typing. The menu helper scripts its answer first and then
 * clicks the bar.
 */
#include "platform-qt/tests/ScreenInput.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform-qt/Presenter.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/WindowState.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/ScriptedDialogService.h"

namespace screen_input {

// RunOnce reports how much it served, so the rounds stop as soon as one finds nothing to do. The
// limit of eight keeps a handler that posts to itself again and again from holding the test for
// ever.
void Settle(CPresenter& presenter) {
  if (CMsgLoop* loop = CMsgLoop::Current()) {
    // As the program's loop runs after input: what is queued, then the idle work that brings
    // the dialogs' buttons up to date. A few rounds let a handler's own posts through.
    for (int round = 0; round < 8 && loop->RunOnce(0) > 0; ++round) {
    }
  }
  // Refreshing comes after the handlers, so that the widgets show what those have just changed. It
  // happens even when no loop is current.
  presenter.Refresh();
}

// This is more than a lookup: it settles first, so handlers may run and windows may come or go
// before the widget is found. Callers therefore measure positions after this call.
QWidget* WidgetFor(CPresenter& presenter, HWND h) {
  Settle(presenter);
  const HWND top = WindowManager::Get().GetAncestorTopLevel(h);
  return top ? presenter.WidgetOf(top) : nullptr;
}

CPoint MiddleOf(HWND h) { return WindowManager::Get().GetWindowRect(h).CenterPoint(); }

namespace {

// A screen point as a point of the Qt window that shows it.
QPoint LocalPoint(const QWidget& widget, CPoint screen) {
  // With the widget at (50, 50), the screen point (250, 200) becomes (200, 150).
  return QPoint(screen.x, screen.y) - widget.geometry().topLeft();
}

// The parent is looked at one level up only: a focus nested deeper inside `field` does not count.
bool HasFocus(HWND field) {
  const HWND focus = WindowManager::Get().GetFocus();
  // An edit inside a combo box takes the keyboard for the combo.
  return focus == field || (focus && WindowManager::Get().GetParent(focus) == field);
}

}  // namespace

// True means that the click was sent, not that a control did anything with it.
bool ClickAt(CPresenter& presenter, HWND h, CPoint screen, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  const QPoint at = LocalPoint(*widget, screen);
  // A hand reaches the point before it presses: the move is served on its own.
  QTest::mouseMove(widget, at);
  Settle(presenter);
  QTest::mouseClick(widget, button, modifiers, at);
  Settle(presenter);
  return true;
}

// Nothing is settled between the two clicks, so Settle runs what the first one posted only after
// the second press.
bool DoubleClickAt(CPresenter& presenter, HWND h, CPoint screen) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  const QPoint at = LocalPoint(*widget, screen);
  // A double click is a click followed by the second press Qt reports as a double click.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  Settle(presenter);
  return true;
}

// Points are given on the screen and converted at each step, because the window may follow the
// mouse. The press, the move and the release are settled separately, so each is handled before the
// next.
bool DragAt(CPresenter& presenter, HWND h, CPoint from, CPoint to, Qt::MouseButton button) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  const QPoint start = LocalPoint(*widget, from);
  QTest::mouseMove(widget, start);
  Settle(presenter);
  QTest::mousePress(widget, button, Qt::NoModifier, start);
  Settle(presenter);
  QTest::mouseMove(widget, LocalPoint(*widget, to));
  Settle(presenter);
  // A drag that moved the window is released over the window where it is now.
  widget = WidgetFor(presenter, h);
  // The drag may have taken the window off the screen; then there is nothing left to release over.
  if (!widget) return false;
  // Take a window at (50, 50) dragged from (100, 60) to (130, 80). Once it has followed to (80,
  // 70), the release belongs at (50, 10) in it; the old position would have given (80, 30).
  QTest::mouseRelease(widget, button, Qt::NoModifier, LocalPoint(*widget, to));
  Settle(presenter);
  return true;
}

// Both ends are converted once, before the press, so this suits drags that leave the window where
// it is, unlike DragAt.
bool DragHolding(CPresenter& presenter, HWND h, CPoint from, CPoint to,
                 Qt::KeyboardModifiers modifiers, const std::function<void()>& held) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  const QPoint start = LocalPoint(*widget, from);
  const QPoint end = LocalPoint(*widget, to);
  // QTest moves the mouse without keys; a hand holding one moves with it held.
  const auto moveTo = [&](QPoint at) {
    // A move changes no button, hence NoButton, while the next argument says that the left one is
    // still down. Without that the move would look like plain hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)),
                     Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
    Settle(presenter);
  };
  QTest::mouseMove(widget, start);
  Settle(presenter);
  QTest::mousePress(widget, Qt::LeftButton, modifiers, start);
  Settle(presenter);
  moveTo((start + end) / 2);
  moveTo(end);
  // `held` may be empty, as it is by default, and calling an empty std::function throws.
  if (held) held();
  QTest::mouseRelease(widget, Qt::LeftButton, modifiers, end);
  Settle(presenter);
  return true;
}

bool ClickControl(CPresenter& presenter, HWND control, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers) {
  // An earlier step may have destroyed or hidden the control; its handle is checked before its
  // rectangle is asked for.
  if (!::IsWindow(control) || !::IsWindowVisible(control)) return false;
  return ClickAt(presenter, control, MiddleOf(control), button, modifiers);
}

bool DropText(CPresenter& presenter, HWND h, const QString& text) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  const CPoint middle = MiddleOf(h);
  const QPoint at = QPoint(middle.x, middle.y) - widget->geometry().topLeft();
  QMimeData mime;
  mime.setText(text);
  // The enter event comes before the drop, as in a real drag. Both events point at `mime`, which
  // must outlive them.
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &dropped);
  Settle(presenter);
  return dropped.isAccepted();
}

bool TypeInto(CPresenter& presenter, HWND field, const QString& text) {
  // Keys go to the top-level widget and from there to the model's focus. Without this check the
  // text could end up in another control.
  if (!ClickControl(presenter, field) || !HasFocus(field)) return false;
  QWidget* widget = WidgetFor(presenter, field);
  QTest::keyClicks(widget, text);
  Settle(presenter);
  return true;
}

bool ReplaceText(CPresenter& presenter, HWND field, const QString& text) {
  if (!ClickControl(presenter, field) || !HasFocus(field)) return false;
  QWidget* widget = WidgetFor(presenter, field);
  QTest::keyClick(widget, Qt::Key_Home);
  QTest::keyClick(widget, Qt::Key_End, Qt::ShiftModifier);
  // Deleting the selection before typing means that an empty `text` leaves the field empty.
  QTest::keyClick(widget, Qt::Key_Delete);
  QTest::keyClicks(widget, text);
  Settle(presenter);
  return true;
}

bool PressKey(CPresenter& presenter, HWND h, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* widget = WidgetFor(presenter, h);
  if (!widget) return false;
  QTest::keyClick(widget, key, modifiers);
  Settle(presenter);
  return true;
}

// Only commands inside a popup are found: a bar item that is itself a command has no submenu and
// is passed over.
bool ChooseMenuCommand(CPresenter& presenter, ScriptedDialogService& dialogs, HWND top, UINT id) {
  const WindowState* state = WindowManager::Get().Find(top);
  const HMENU bar = state ? state->menu : nullptr;
  if (!bar) return false;
  const MenuBarLayout layout = GetMenuBarLayout(top);
  const CRect window = WindowManager::Get().GetWindowRect(top);
  // The menu's count and the laid-out rectangles are both limits, so an item without a rectangle
  // is never indexed.
  for (int i = 0; i < ::GetMenuItemCount(bar) && i < static_cast<int>(layout.items.size()); ++i) {
    HMENU holder = nullptr;
    int pos = -1;
    const HMENU popup = ::GetSubMenu(bar, i);
    if (!popup || !FindMenuItem(popup, id, &holder, &pos)) continue;
    // The answer is scripted before the click, because the click is what opens the popup that asks
    // for it.
    dialogs.ChoosePopupCommand(id);
    const CPoint middle = layout.items[static_cast<std::size_t>(i)].CenterPoint();
    // Layout rectangles count from the window's corner. With the window at (50, 50), an item whose
    // middle is (30, 35) is clicked at (80, 85) on the screen.
    return ClickAt(presenter, top, CPoint(window.left + middle.x, window.top + middle.y));
  }
  return false;
}

}  // namespace screen_input
