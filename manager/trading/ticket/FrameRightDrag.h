#pragma once
// Moving a small order window by dragging it with the right button. A press released where the
// window was not dragged away is a click, which opens the window's menu.

#include "platform/base/Types.h"

class CWnd;

class CFrameRightDrag {
 public:
  // The button went down at `screen`: the window follows the mouse from now on.
  void Press(CWnd& frame, CPoint screen);
  // The window moved with the mouse; false when no drag runs.
  bool Move(CWnd& frame, CPoint screen);
  // The drag ends; true when it was a click: within `clickSlop` pixels of the press, or with a
  // negative slop anywhere over the window as it stood at the press.
  bool Release(CWnd& frame, CPoint screen, int clickSlop);
  bool IsDragging() const { return m_dragging; }

 private:
  bool m_dragging = false;
  CPoint m_press;
  CPoint m_grabOffset;
  CRect m_pressWindow;
};

class CFrameWnd;
class CMenu;

// The small order windows' click menu: the two popups of menu `menuId` under the texts 2613 and
// 2614, the window commands (restore, move, size, minimise, maximise, close), then close ticket
// (32905) and exit. A `sizable` window offers size and maximise too; a `leadCommand` comes first,
// labelled with text `leadText`, above a separator.
void ShowOrderWindowMenu(CFrameWnd& frame, UINT menuId, CPoint screen, bool sizable = false,
                         UINT leadCommand = 0, UINT leadText = 0);
// The window commands an order window offers in its state (size and maximise only when it is
// `sizable`).
void EnableOrderWindowCommands(CMenu& menu, bool minimized, bool maximized, bool sizable = false);
