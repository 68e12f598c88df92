#pragma once
// A trader's hands on a session's windows: the main window's menu opening a window, and clicks,
// typing and keys coming apart in time as a person's do.

#include <QString>

#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/ListCtrl.h"

template <class Session>
class WithTraderHands : public Session {
 protected:
  // The window of `Frame` the main window's menu command opened, on screen at `at` in its own
  // size (below the main window unless told otherwise).
  template <class Frame>
  Frame* OpenFromMenu(UINT command, CPoint at = CPoint(20, 320)) {
    if (!screen_input::ChooseMenuCommand(*this->m_presenter, this->m_dialogs,
                                         this->m_main->GetSafeHwnd(), command)) {
      ADD_FAILURE() << "no menu of the main window holds command " << command;
      return nullptr;
    }
    auto* frame = dynamic_cast<Frame*>(this->m_global->FindFrameOfKind(Frame::kKind));
    if (!frame) {
      ADD_FAILURE() << "command " << command << " opened no window of kind " << Frame::kKind;
      return nullptr;
    }
    frame->SetWindowPos(static_cast<const CWnd*>(nullptr), at.x, at.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    frame->BringWindowToTop();
    EXPECT_NE(screen_input::WidgetFor(*this->m_presenter, frame->GetSafeHwnd()), nullptr);
    return frame;
  }

  // A trader's clicks come apart in time: the manual clock is moved past the double-click time
  // first, so that two clicks on one spot are not taken for a double click.
  bool Click(HWND control, Qt::MouseButton button = Qt::LeftButton) {
    this->Advance(GetDoubleClickTime() + 1);
    return screen_input::ClickControl(*this->m_presenter, control, button);
  }
  bool ClickAt(HWND top, CPoint screen, Qt::MouseButton button = Qt::LeftButton) {
    this->Advance(GetDoubleClickTime() + 1);
    return screen_input::ClickAt(*this->m_presenter, top, screen, button);
  }
  bool TypeInto(HWND field, const QString& text) {
    this->Advance(GetDoubleClickTime() + 1);
    return screen_input::TypeInto(*this->m_presenter, field, text);
  }
  bool ReplaceText(HWND field, const QString& text) {
    this->Advance(GetDoubleClickTime() + 1);
    return screen_input::ReplaceText(*this->m_presenter, field, text);
  }
  // The next key comes after what the windows posted in answer to this one.
  bool Press(HWND h, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const bool pressed = screen_input::PressKey(*this->m_presenter, h, key, modifiers);
    screen_input::Settle(*this->m_presenter);
    return pressed;
  }
  // A screen point of a cell of a list.
  static CPoint CellPoint(CListCtrl& list, int item, int column) {
    CRect cell;
    list.GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    list.ClientToScreen(&at);
    return at;
  }
};
