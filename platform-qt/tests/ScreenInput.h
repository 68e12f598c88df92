#pragma once
// A trader's hands on the presenter's screen. Clicks, typing and keys arrive as Qt's own input
// events on the Qt window that shows a model window, so they take the path a user's do (hit
// testing, focus, the control's own handling) rather than a message sent in code. Each call runs
// what the input posted and brings the screen up to date before it returns.

#include <QString>
#include <Qt>
#include <functional>
#include <initializer_list>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CPresenter;
class QWidget;
class ScriptedDialogService;

namespace screen_input {

// Runs the posts input left behind and the idle work after them, and repaints the screen.
void Settle(CPresenter& presenter);
// The Qt window showing the top-level window of `h`; null when it is not on screen.
QWidget* WidgetFor(CPresenter& presenter, HWND h);
// The middle of a window, in screen coordinates.
CPoint MiddleOf(HWND h);

// A click (or double click) at a screen point of the top-level window of `h`; false when that
// window is not on screen.
bool ClickAt(CPresenter& presenter, HWND h, CPoint screen, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool DoubleClickAt(CPresenter& presenter, HWND h, CPoint screen);
// The left (or another) button pressed at one screen point of the top-level window of `h`, the
// mouse moved to another and released there, where the window is then; false when the window is
// not on screen.
bool DragAt(CPresenter& presenter, HWND h, CPoint from, CPoint to,
            Qt::MouseButton button = Qt::LeftButton);
// As DragAt with `modifiers` held throughout: the mouse goes halfway first (where a list starts
// its drag) and then to `to`; `held` runs there before the release, the button still down.
bool DragHolding(CPresenter& presenter, HWND h, CPoint from, CPoint to,
                 Qt::KeyboardModifiers modifiers, const std::function<void()>& held = {});
// A click on the middle of a control: a button, a box, a field.
bool ClickControl(CPresenter& presenter, HWND control, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks into `field` and types `text` key by key after what it holds; false when the click did
// not give the field the keyboard.
bool TypeInto(CPresenter& presenter, HWND field, const QString& text);
// Clicks into `field`, selects what it holds with Home and Shift+End, and types `text` over it.
bool ReplaceText(CPresenter& presenter, HWND field, const QString& text);
// A key pressed and released in the top-level window of `h`, which sends it to its focus.
bool PressKey(CPresenter& presenter, HWND h, Qt::Key key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Command `id` chosen from the menu bar of `top`: a click on the bar's item whose popup holds the
// command opens it, and the scripted popup picks the command (the script records a failure when
// the command is missing or disabled there). False when no bar item holds it.
bool ChooseMenuCommand(CPresenter& presenter, ScriptedDialogService& dialogs, HWND top, UINT id);
// Text dragged in from elsewhere and dropped on the middle of `h`, as the desktop delivers it to
// the top-level window; true when the window took the drop.
bool DropText(CPresenter& presenter, HWND h, const QString& text);

}  // namespace screen_input
