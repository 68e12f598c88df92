#pragma once
// A trader's hands on a session's windows: the main window's menu opening a window, and clicks,
// typing, keys and choices from drop lists coming apart in time as a person's do.

#include <QString>
#include <cstdlib>

#include "manager/core/frame/BaseFrame.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ComboBox.h"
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
  // The list of `combo` dropped by a click and the row saying `text` clicked; false when the
  // list does not offer it.
  bool ChooseItem(CComboBox& combo, const CString& text) {
    const int index = combo.FindStringExact(-1, text);
    if (index < 0) {
      ADD_FAILURE() << "the box offers no " << text.Str();
      return false;
    }
    return ChooseRow(combo, index);
  }
  // The list of `combo` dropped by a click and its row `index` clicked.
  bool ChooseRow(CComboBox& combo, int index) {
    CRect box;
    combo.GetWindowRect(&box);
    // A box the trader may type into drops its list from its arrow.
    const bool typed = (combo.GetStyle() & 0x3) != CBS_DROPDOWNLIST;
    if (!ClickAt(combo.GetSafeHwnd(),
                 typed ? CPoint(box.right - 6, box.CenterPoint().y) : box.CenterPoint())) {
      return false;
    }
    if (!combo.GetDroppedState()) return false;
    // The dropped list: the top-level window on screen that stands at the box's left edge and
    // is not a frame (a palette may be showing too).
    HWND list = nullptr;
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      const CPoint origin = WindowManager::Get().ClientOrigin(h);
      if (!IsWindowVisible(h) || origin == CPoint() || std::abs(origin.x - box.left) > 4) continue;
      bool frame = h == this->m_main->GetSafeHwnd();
      for (CBaseFrame* f : this->m_global->GetFrameList()) frame = frame || f->GetSafeHwnd() == h;
      if (!frame) list = h;
    }
    if (!list) return false;
    const int rowHeight = combo.GetItemHeight(0);
    const CPoint origin = WindowManager::Get().ClientOrigin(list);
    if (!ClickAt(list, CPoint(origin.x + 10, origin.y + index * rowHeight + rowHeight / 2))) {
      return false;
    }
    screen_input::Settle(*this->m_presenter);
    return combo.GetCurSel() == index;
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
