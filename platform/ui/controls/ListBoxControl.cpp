/*
 * Runs a list box window: keeps its items, turns mouse and keyboard input into selection, check
 * box changes and drag-list messages, and paints the visible rows. ListBoxControlProc hands
 * messages to Dispatch, which deals with window messages and leaves the rest to ListMessage;
 * FollowBars then updates the scroll bar. The ListBoxControl model holds the state, and rows are
 * laid out downward from its topIndex. User input selects through UserSelect, which notifies the
 * parent, while the LB_ messages change the selection without LBN_SELCHANGE. Several handlers look
 * the model up again after a notification, because the parent may have destroyed the window
 * meanwhile.
 */
#include "platform/ui/controls/ListBoxControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ListBoxControl>;

// Multi-selection lists keep the selection in each item's `selected` flag and use `caret` as the
// current item; other lists use `curSel` and leave the flags alone.
bool IsMulti(const WindowState& s) { return (s.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDrawn(const WindowState& s) {
  return (s.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
// A list that is not owner-drawn holds strings in any case; an owner-drawn one needs
// LBS_HASSTRINGS. Adding, sorting and reading text all depend on this answer.
bool HasStrings(const WindowState& s) { return !OwnerDrawn(s) || (s.style & LBS_HASSTRINGS); }
bool Notifies(const WindowState& s) { return (s.style & LBS_NOTIFY) != 0; }

int Count(const ListBoxControl& m) { return static_cast<int>(m.items.size()); }

int HeightOf(const WindowState& s, const ListBoxControl& m, int i) {
  return ItemHeight(m.items, i, (s.style & LBS_OWNERDRAWVARIABLE) != 0, m.itemHeight);
}

// Adds up row heights from topIndex, which sits at y = 0. Items scrolled off above get negative
// coordinates: with topIndex 3 and rows of 16, item 1 spans -32 to -16. `index` must be a valid
// item.
CRect ItemRect(HWND h, const WindowState& s, const ListBoxControl& m, int index) {
  const CRect client = WM().GetClientRect(h);
  int y = 0;
  if (index >= m.topIndex) {
    for (int i = m.topIndex; i < index; ++i) y += HeightOf(s, m, i);
  } else {
    for (int i = index; i < m.topIndex; ++i) y -= HeightOf(s, m, i);
  }
  return CRect(0, y, client.right, y + HeightOf(s, m, index));
}

// Walks down from the top row until a row's bottom lies below the point. Gives -1 outside the
// client area and in the blank space under the last item.
int ItemAt(HWND h, const WindowState& s, const ListBoxControl& m, CPoint pt) {
  const CRect client = WM().GetClientRect(h);
  if (!client.PtInRect(pt)) return -1;
  int y = 0;
  for (int i = m.topIndex; i < Count(m); ++i) {
    const int bottom = y + HeightOf(s, m, i);
    if (pt.y < bottom) return i;
    y = bottom;
  }
  return -1;
}

// The height of the top row stands for all rows, so with LBS_OWNERDRAWVARIABLE this is an
// estimate. A client area 100 high with rows of 16 gives 6; the minimum of 1 keeps paging and
// scroll limits usable in a very low window.
int VisibleCount(HWND h, const WindowState& s, const ListBoxControl& m) {
  return std::max(1, WM().GetClientRect(h).Height() / HeightOf(s, m, m.topIndex));
}

// Scrolls by the least amount that brings `index` into view. With topIndex 0 and 5 visible rows,
// index 12 moves topIndex to 8, so rows 8 to 12 show. A negative index, meaning no item, scrolls
// nothing.
void EnsureVisible(HWND h, const WindowState& s, ListBoxControl& m, int index) {
  if (index < 0) return;
  const int before = m.topIndex;
  if (index < m.topIndex) m.topIndex = index;
  const int visible = VisibleCount(h, s, m);
  if (index >= m.topIndex + visible) m.topIndex = index - visible + 1;
  if (m.topIndex != before) ControlChanged(h, ControlChange::Scroll);
}

bool IsSelected(const WindowState& s, const ListBoxControl& m, int i) {
  return IsMulti(s) ? m.items[static_cast<std::size_t>(i)].selected : m.curSel == i;
}

// Moves the selection without telling the parent. In a multi-selection list only the caret moves
// and the `selected` flags stay as they were. An index of -1 clears the current item.
void ChangeSelection(HWND h, const WindowState& s, ListBoxControl& m, int index) {
  if (!IsMulti(s)) {
    m.curSel = index;
  }
  m.caret = index;
  EnsureVisible(h, s, m, index);
  ControlChanged(h, ControlChange::Selection);
}

// The user selected `index` (with the keys held now for extended lists).
void UserSelect(HWND h, ListBoxControl& m, int index, bool toggle) {
  WindowState* s = WM().Find(h);
  // The callers pass indexes from hit tests, searches and keys, so an index outside the list is
  // dropped here before it reaches the items.
  if (!s || index < 0 || index >= Count(m)) return;
  bool changed = false;
  if (!IsMulti(*s)) {
    changed = m.curSel != index;
    // LBS_MULTIPLESEL toggles single items and leaves the others alone, and an extended list does
    // the same while Ctrl is held. With `toggle` false, as for a typed character, a
    // LBS_MULTIPLESEL list only moves its anchor and caret.
    m.curSel = index;
  } else if ((s->style & LBS_MULTIPLESEL) || ((GetKeyState(VK_CONTROL) & 0x8000) && toggle)) {
    auto& item = m.items[static_cast<std::size_t>(index)];
    if (toggle) {
      item.selected = !item.selected;
      changed = true;
    }
    m.anchor = index;
  } else {
    // Shift selects from the anchor to `index` and clears everything else: anchor 5 and index 2
    // select 2 to 5. The anchor stays put during a range, so the next Shift click measures from
    // the same item; a plain click sets it anew.
    const bool range = (GetKeyState(VK_SHIFT) & 0x8000) && m.anchor >= 0;
    const int from = range ? std::min(m.anchor, index) : index;
    const int to = range ? std::max(m.anchor, index) : index;
    for (int i = 0; i < Count(m); ++i) {
      const bool want = i >= from && i <= to;
      changed |= m.items[static_cast<std::size_t>(i)].selected != want;
      m.items[static_cast<std::size_t>(i)].selected = want;
    }
    if (!range) m.anchor = index;
  }
  m.caret = index;
  EnsureVisible(h, *s, m, index);
  ControlChanged(h, ControlChange::Selection);
  // The notification comes last, when the model is complete, because the parent may query the list
  // or destroy it from there. Selecting what was already selected sends nothing.
  if (changed && Notifies(*s)) NotifyParentCommand(h, LBN_SELCHANGE);
}

// Acts for the user, by click or Space; a disabled item keeps its state. The parent gets
// CLBN_CHKCHANGE even without LBS_NOTIFY.
void ToggleCheck(HWND h, ListBoxControl& m, int index) {
  if (index < 0 || index >= Count(m) || !m.checkStyle) return;
  auto& item = m.items[static_cast<std::size_t>(index)];
  if (!item.enabled) return;
  const bool threeState = m.checkStyle == BS_AUTO3STATE || m.checkStyle == BS_3STATE;
  // Three states cycle 0, 1, 2 and back to 0. With two states, any value other than 0 becomes
  // unchecked.
  item.check = threeState ? (item.check + 1) % 3 : (item.check ? BST_UNCHECKED : BST_CHECKED);
  ControlChanged(h, ControlChange::Check);
  NotifyParentCommand(h, CLBN_CHKCHANGE);
}

// Sends the drag-list message to the parent; its answer.
LRESULT SendDragList(HWND h, UINT code, CPoint screen) {
  WindowState* s = WM().Find(h);
  // The 0 returned without a parent reads as a refusal in OnLButtonDown, so no drag starts there.
  if (!s || !s->parent) return 0;
  // `info` lives on the stack, so the parent may use the pointer only while it handles the
  // message.
  DRAGLISTINFO info{code, h, screen};
  return ::SendMessage(s->parent, DragListMessage(), s->id, reinterpret_cast<LPARAM>(&info));
}

void EndDrag(HWND h, ListBoxControl& m, UINT code, CPoint screen) {
  if (!m.dragging) return;
  // The flag is cleared before the capture is released, so that the WM_CAPTURECHANGED this causes
  // finds no drag in OnCaptureChanged and sends no DL_CANCELDRAG ahead of `code`.
  m.dragging = false;
  if (WM().GetCapture() == h) WM().ReleaseCapture();
  ControlChanged(h, ControlChange::Tracking, false);
  SendDragList(h, code, screen);
}

// Both LB_ADDSTRING and LB_INSERTSTRING end here; only the first passes `sorted`, so an inserted
// string keeps its requested place even with LBS_SORT. Returns the index the item really got.
int InsertAt(HWND h, WindowState& s, ListBoxControl& m, int index, LPARAM lParam, bool sorted) {
  ListBoxItem item;
  TakeItemParam(item, HasStrings(s), lParam);
  // Copied now because the item is moved into the list before its owner is asked for a height.
  const DWORD_PTR data = item.data;
  index =
      InsertItem(m.items, std::move(item), index, sorted && (s.style & LBS_SORT) && HasStrings(s));
  // Selection and caret stay with their items: with curSel 2, inserting at 2 or before makes it 3.
  // A value of -1 stays -1.
  if (m.curSel >= index) ++m.curSel;
  if (m.caret >= index) ++m.caret;
  if ((s.style & LBS_OWNERDRAWVARIABLE) && s.parent) {
    const UINT height = AskItemHeight(s, ODT_LISTBOX, index, data, static_cast<UINT>(m.itemHeight));
    // The parent was just asked for the height and may have changed or destroyed the list, so the
    // model and the index are checked again before the height is stored.
    if (ListBoxControl* still = ControlModel<ListBoxControl>(h); still && index < Count(*still)) {
      still->items[static_cast<std::size_t>(index)].height = static_cast<int>(height);
    }
  }
  ControlChanged(h, ControlChange::Items);
  return index;
}

void Paint(HWND h, WindowState& s, ListBoxControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLORLISTBOX);
  // Asking for the colours involves the parent, which may have destroyed the window.
  if (!WM().IsAlive(h)) return;
  const CRect client = WM().GetClientRect(h);
  const bool enabled = !(s.style & WS_DISABLED);
  const COLORREF textColor = enabled ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
  // WM_ERASEBKGND is answered without painting, so this fill is what clears the background,
  // including the area under the last item.
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  const bool focused = WM().GetFocus() == h;
  for (int i = m.topIndex; i < Count(m); ++i) {
    CRect r = ItemRect(h, s, m, i);
    if (r.top >= client.bottom) break;
    const ListBoxItem& item = m.items[static_cast<std::size_t>(i)];
    if (m.checkStyle) {
      // A 13 by 13 box, centred in the row: with a row 16 high at top 0 it covers 1 to 14. The row
      // rectangle then moves right, so the text, highlight and focus rectangle leave the box free.
      CRect box(r.left + 1, r.top + (r.Height() - 13) / 2, r.left + 14, 0);
      box.bottom = box.top + 13;
      UINT state = item.check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK;
      if (item.check) state |= DFCS_CHECKED;
      if (!item.enabled || !enabled) state |= DFCS_INACTIVE;
      dc.DrawFrameControl(&box, DFC_BUTTON, state);
      r.left += kCheckListBoxWidth;
    }
    const bool selected = IsSelected(s, m, i);
    // The owner draws the content of the row and is told of selection, focus and disabled state
    // through the ODS_ flags. The check box, if there is one, has already been drawn.
    if (OwnerDrawn(s) && s.parent) {
      AskToDrawItem(s, ODT_LISTBOX, h, dc.GetSafeHdc(), i, item.data, r,
                    (selected ? ODS_SELECTED : 0) | (focused && m.caret == i ? ODS_FOCUS : 0) |
                        (item.enabled && enabled ? 0 : ODS_DISABLED));
      continue;
    }
    if (selected) {
      dc.FillSolidRect(r, GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      // The text colour is set for every row, since a selected row before this one leaves the
      // highlight colour in the DC.
      dc.SetTextColor(item.enabled ? textColor : GetSysColor(COLOR_GRAYTEXT));
    }
    dc.SetBkMode(TRANSPARENT);
    CRect t = r;
    t.left += 2;
    dc.DrawText(item.text, &t,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                    ((s.style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
    if (focused && m.caret == i) dc.DrawFocusRect(&r);
  }
  dc.SelectObject(oldFont);
}

// Escape comes before the test for an empty list, so a drag can be cancelled whatever the list
// holds.
void OnKey(HWND h, WindowState& s, ListBoxControl& m, UINT vk) {
  const int count = Count(m);
  if (vk == VK_ESCAPE && m.dragging) {
    CPoint pt;
    GetCursorPos(&pt);
    EndDrag(h, m, DL_CANCELDRAG, pt);
    return;
  }
  if (count == 0) return;
  if (vk == VK_SPACE) {
    // With check boxes, Space changes the box and not the selection. The caret is preferred, and
    // curSel serves when there is none.
    if (m.checkStyle) return ToggleCheck(h, m, m.caret >= 0 ? m.caret : m.curSel);
    if (IsMulti(s) && m.caret >= 0) UserSelect(h, m, m.caret, true);
    return;
  }
  // May be -1 when nothing is current; Up and Down then both lead to item 0.
  const int current = IsMulti(s) ? m.caret : m.curSel;
  const int page = VisibleCount(h, s, m);
  int target;
  switch (vk) {
    case VK_UP:
      target = current <= 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
      target = std::min(count - 1, current + 1);
      break;
    case VK_PRIOR:
      // A page moves one row less than fits, which keeps the current row in view: with 5 visible
      // rows, item 12 goes to 8 on Page Up and to 16 on Page Down.
      target = std::max(0, current - page + 1);
      break;
    case VK_NEXT:
      target = std::min(count - 1, std::max(0, current) + page - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    default:
      return;
  }
  if (s.style & LBS_MULTIPLESEL) {
    ChangeSelection(h, s, m, target);  // the caret moves; Space selects
  } else {
    UserSelect(h, m, target, false);
  }
}

}  // namespace

BOOL MakeDragList(HWND listBox) {
  return ::SendMessage(listBox, LB_ORV_MAKEDRAGLIST, 0, 0) ? TRUE : FALSE;
}

// Takes a screen point and gives the item under it or -1. With `autoScroll`, a point straight
// above or below the list scrolls one row per call and still gives -1, so a parent that calls this
// on each DL_DRAGGING scrolls the list step by step.
int LBItemFromPt(HWND listBox, CPoint screen, BOOL autoScroll) {
  WindowState* s = WM().Find(listBox);
  ListBoxControl* m = ControlModel<ListBoxControl>(listBox);
  if (!s || !m) return -1;
  const CPoint origin = WM().ClientOrigin(listBox);
  const CPoint pt(screen.x - origin.x, screen.y - origin.y);
  const CRect client = WM().GetClientRect(listBox);
  if (client.PtInRect(pt)) return ItemAt(listBox, *s, *m, pt);
  if (autoScroll && pt.x >= client.left && pt.x < client.right) {
    const int before = m->topIndex;
    if (pt.y < client.top) m->topIndex = std::max(0, m->topIndex - 1);
    // The last page is the limit: 20 items with 5 visible stop at topIndex 15.
    if (pt.y >= client.bottom)
      m->topIndex =
          std::min(std::max(0, Count(*m) - VisibleCount(listBox, *s, *m)), m->topIndex + 1);
    if (m->topIndex != before) ControlChanged(listBox, ControlChange::Scroll);
  }
  return -1;
}

namespace {

LRESULT OnCreate(Msg& c) {
  // FollowBars leaves a list alone unless it was created with WS_VSCROLL, which is recorded here.
  c.m->vScrollBar = (c.s->style & WS_VSCROLL) != 0;
  c.m->itemHeight = ControlTextMetrics(c.h).tmHeight;
  if ((c.s->style & LBS_OWNERDRAWFIXED) && c.s->parent) {
    // The text height is only the suggestion; the parent's answer replaces it for all rows. The
    // model is fetched again because the parent ran in between.
    const UINT height = AskItemHeight(*c.s, ODT_LISTBOX, 0, 0, static_cast<UINT>(c.m->itemHeight));
    if ((c.m = ControlModel<ListBoxControl>(c.h))) c.m->itemHeight = static_cast<int>(height);
  }
  return 0;
}

LRESULT OnSetFont(Msg& c) {
  // The default handling goes first, so that the metrics below are measured with the new font.
  // Owner-drawn lists keep the height their owner chose.
  c.Default();
  if (!OwnerDrawn(*c.s)) c.m->itemHeight = ControlTextMetrics(c.h).tmHeight;
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnFocusChange(Msg& c) {
  WM().Invalidate(c.h, nullptr, true);
  // A drag cannot outlive the focus, since Escape would no longer reach this window to cancel it.
  if (c.msg == WM_KILLFOCUS && c.m->dragging) EndDrag(c.h, *c.m, DL_CANCELDRAG, CPoint());
  if (Notifies(*c.s)) NotifyParentCommand(c.h, c.msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
  return 0;
}

LRESULT OnLButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  // Moving the focus notifies the parent, so both pointers are fetched again before the hit test.
  if (!(c.m = ControlModel<ListBoxControl>(c.h)) || !(c.s = WM().Find(c.h))) return 0;
  const int item = ItemAt(c.h, *c.s, *c.m, pt);
  if (item < 0) return 0;
  // Only the first press toggles the box; the second press of a double-click does not. The item is
  // selected as well in either case.
  if (c.m->checkStyle && pt.x < kCheckListBoxWidth && c.msg == WM_LBUTTONDOWN) {
    ToggleCheck(c.h, *c.m, item);
    if (!(c.m = ControlModel<ListBoxControl>(c.h))) return 0;
  }
  UserSelect(c.h, *c.m, item, true);
  if (c.msg == WM_LBUTTONDBLCLK) {
    if ((c.s = WM().Find(c.h)) && Notifies(*c.s)) NotifyParentCommand(c.h, LBN_DBLCLK);
    return 0;
  }
  if ((c.m = ControlModel<ListBoxControl>(c.h)) && c.m->dragList) {
    CPoint screen = pt;
    const CPoint origin = WM().ClientOrigin(c.h);
    screen.Offset(origin.x, origin.y);
    // The parent decides whether a drag begins: the capture is taken only when it answers
    // DL_BEGINDRAG with something other than 0 and the list still exists.
    if (SendDragList(c.h, DL_BEGINDRAG, screen) && (c.m = ControlModel<ListBoxControl>(c.h))) {
      c.m->dragging = true;
      WM().SetCapture(c.h);
      ControlChanged(c.h, ControlChange::Tracking, false);
    }
  }
  return 0;
}

LRESULT OnMouseMove(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (c.m->dragging) {
    CPoint screen = pt;
    const CPoint origin = WM().ClientOrigin(c.h);
    screen.Offset(origin.x, origin.y);
    // The parent's answer picks the cursor: DL_STOPCURSOR shows the "no" sign and any other value
    // the arrow.
    const LRESULT cursor = SendDragList(c.h, DL_DRAGGING, screen);
    SetCursor(LoadStandardCursor(cursor == DL_STOPCURSOR ? IDC_NO : IDC_ARROW));
  }
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (c.m->dragging) {
    CPoint screen = pt;
    const CPoint origin = WM().ClientOrigin(c.h);
    screen.Offset(origin.x, origin.y);
    EndDrag(c.h, *c.m, DL_DROPPED, screen);
  }
  return 0;
}

LRESULT OnRButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (c.m->dragging) {
    EndDrag(c.h, *c.m, DL_CANCELDRAG, pt);
    return 0;
  }
  return c.Default();
}

LRESULT OnCaptureChanged(Msg& c) {
  // Another window took the capture in mid-drag. The drag ends without ReleaseCapture, as the
  // capture is no longer this window's to give up.
  if (c.m->dragging && reinterpret_cast<HWND>(c.lParam) != c.h) {
    c.m->dragging = false;
    SendDragList(c.h, DL_CANCELDRAG, CPoint());
  }
  return 0;
}

LRESULT OnChar(Msg& c) {
  const int count = Count(*c.m);
  const char32_t ch = static_cast<char32_t>(c.wParam);
  // Control characters and the space are not searched for; Space has its own meaning in OnKey.
  if (ch <= 32 || count == 0) return 0;
  const int found = FindItem(c.m->items, IsMulti(*c.s) ? c.m->caret : c.m->curSel,
                             CString(EncodeUtf8(ch)), false);
  if (found >= 0) UserSelect(c.h, *c.m, found, false);
  return 0;
}

LRESULT OnMouseWheel(Msg& c) {
  const int count = Count(*c.m);
  const int delta = GET_WHEEL_DELTA_WPARAM(c.wParam);
  // Each wheel message moves three rows, whatever the size of its delta. The limit is the last
  // full page: 20 items with 5 visible allow topIndex 0 to 15.
  c.m->topIndex = std::clamp(c.m->topIndex + (delta > 0 ? -3 : 3), 0,
                             std::max(0, count - VisibleCount(c.h, *c.s, *c.m)));
  ControlChanged(c.h, ControlChange::Scroll);
  return 0;
}

LRESULT OnVScroll(Msg& c) {
  return ScrollLines(c.h, c.wParam, c.m->topIndex, Count(*c.m), VisibleCount(c.h, *c.s, *c.m));
}

LRESULT OnInsertString(Msg& c) {
  return InsertAt(c.h, *c.s, *c.m, static_cast<int>(static_cast<LPARAM>(c.wParam)), c.lParam,
                  false);
}

LRESULT OnDeleteString(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0) return LB_ERR;
  c.m->items.erase(c.m->items.begin() + i);
  // Each stored index follows its item: after deleting item 3, a curSel of 5 becomes 4, and a
  // curSel of 3 becomes -1 because its item is gone.
  for (int* index : {&c.m->curSel, &c.m->caret, &c.m->anchor}) {
    if (*index == i) {
      *index = -1;
    } else if (*index > i) {
      --*index;
    }
  }
  c.m->topIndex = std::clamp(c.m->topIndex, 0, std::max(0, Count(*c.m) - 1));
  ControlChanged(c.h, ControlChange::Items);
  return Count(*c.m);
}

// Clears items, positions and selection; the item height, check style and drag-list setting
// survive.
LRESULT OnResetContent(Msg& c) {
  c.m->items.clear();
  c.m->curSel = c.m->caret = c.m->anchor = -1;
  c.m->topIndex = 0;
  ControlChanged(c.h, ControlChange::Items);
  return LB_OKAY;
}

LRESULT OnSetCurSel(Msg& c) {
  if (IsMulti(*c.s)) return LB_ERR;
  const int i = IndexInRange(c.wParam, Count(*c.m));
  // An index outside the list, such as -1, clears the selection and yet returns LB_ERR, so that
  // result does not mean the list was left unchanged.
  ChangeSelection(c.h, *c.s, *c.m, i);
  return i < 0 ? LB_ERR : i;
}

LRESULT OnSetSel(Msg& c) {
  const int count = Count(*c.m);
  if (!IsMulti(*c.s)) return LB_ERR;
  const auto which = static_cast<long long>(c.lParam);
  for (int i = 0; i < count; ++i) {
    // An lParam of -1 sets or clears every item and leaves the caret where it was; a single index
    // moves the caret too.
    if (which == -1 || which == i) c.m->items[static_cast<std::size_t>(i)].selected = c.wParam != 0;
  }
  if (which >= 0 && which < count) c.m->caret = static_cast<int>(which);
  ControlChanged(c.h, ControlChange::Selection);
  return which >= -1 && which < count ? LB_OKAY : LB_ERR;
}

LRESULT OnSelItemRange(Msg& c) {
  const int count = Count(*c.m);
  if (!IsMulti(*c.s)) return LB_ERR;
  const int first = LOWORD(c.lParam), last = HIWORD(c.lParam);
  // The range includes both ends and is cut at the last item. Both ends are 16-bit words, so items
  // above 65535 cannot be reached this way.
  for (int i = first; i <= last && i < count; ++i)
    c.m->items[static_cast<std::size_t>(i)].selected = c.wParam != 0;
  ControlChanged(c.h, ControlChange::Selection);
  return LB_OKAY;
}

LRESULT OnGetSel(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  return i < 0 ? LB_ERR : (IsSelected(*c.s, *c.m, i) ? 1 : 0);
}

LRESULT OnGetSelCount(Msg& c) {
  if (!IsMulti(*c.s)) return LB_ERR;
  return std::count_if(c.m->items.begin(), c.m->items.end(),
                       [](const ListBoxItem& item) { return item.selected; });
}

LRESULT OnGetSelItems(Msg& c) {
  const int count = Count(*c.m);
  if (!IsMulti(*c.s)) return LB_ERR;
  int* out = reinterpret_cast<int*>(c.lParam);
  int written = 0;
  // Writes at most wParam indexes, in ascending order, and returns how many were written. A null
  // buffer gives 0.
  for (int i = 0; i < count && written < static_cast<int>(c.wParam) && out; ++i) {
    if (c.m->items[static_cast<std::size_t>(i)].selected) out[written++] = i;
  }
  return written;
}

LRESULT OnFindString(Msg& c) {
  return FindItem(c.m->items, static_cast<int>(static_cast<LPARAM>(c.wParam)),
                  TextOfParam(c.lParam), c.msg == LB_FINDSTRINGEXACT);
}

LRESULT OnSelectString(Msg& c) {
  const int found = FindItem(c.m->items, static_cast<int>(static_cast<LPARAM>(c.wParam)),
                             TextOfParam(c.lParam), false);
  // A multi-selection list reports the match without selecting it.
  if (found >= 0 && !IsMulti(*c.s)) ChangeSelection(c.h, *c.s, *c.m, found);
  return found;
}

LRESULT OnSetTopIndex(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0) return LB_ERR;
  c.m->topIndex = i;
  ControlChanged(c.h, ControlChange::Scroll);
  return LB_OKAY;
}

LRESULT OnGetItemRect(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0 || !c.lParam) return LB_ERR;
  *reinterpret_cast<CRect*>(c.lParam) = ItemRect(c.h, *c.s, *c.m, i);
  return LB_OKAY;
}

LRESULT OnSetItemHeight(Msg& c) {
  const int height = LOWORD(c.lParam);
  if (height <= 0) return LB_ERR;
  const int i = IndexInRange(c.wParam, Count(*c.m));
  // Only LBS_OWNERDRAWVARIABLE gives an item a height of its own; without it wParam is ignored and
  // the common height changes.
  if ((c.s->style & LBS_OWNERDRAWVARIABLE) && i >= 0) {
    c.m->items[static_cast<std::size_t>(i)].height = height;
  } else {
    c.m->itemHeight = height;
  }
  ControlChanged(c.h, ControlChange::Layout);
  return LB_OKAY;
}

LRESULT OnItemFromPoint(Msg& c) {
  const int count = Count(*c.m);
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const int item = ItemAt(c.h, *c.s, *c.m, pt);
  // The high word tells whether the point hit an item. A miss gives the last index with 1:
  // MAKELONG(9, 1) for ten items, and index 0 for an empty list.
  if (item >= 0) return MAKELONG(static_cast<unsigned>(item), 0);
  return MAKELONG(static_cast<unsigned>(std::max(0, count - 1)), 1);
}

LRESULT OnSetHorizontalExtent(Msg& c) {
  c.m->horizontalExtent = static_cast<int>(c.wParam);
  ControlChanged(c.h, ControlChange::Layout, false);
  return 0;
}

LRESULT OnSetCaretIndex(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0) return LB_ERR;
  c.m->caret = i;
  EnsureVisible(c.h, *c.s, *c.m, i);
  ControlChanged(c.h, ControlChange::Selection);
  return LB_OKAY;
}

LRESULT OnSetAnchorIndex(Msg& c) {
  // An index outside the list removes the anchor, and the next Shift selection then starts afresh
  // at its own item.
  c.m->anchor = IndexInRange(c.wParam, Count(*c.m));
  return LB_OKAY;
}

LRESULT OnSetCheckStyle(Msg& c) {
  // A style of 0 turns the boxes off: Paint draws none and neither clicks nor Space toggle
  // anything.
  c.m->checkStyle = static_cast<UINT>(c.wParam);
  ControlChanged(c.h, ControlChange::Layout);
  return TRUE;
}

LRESULT OnSetCheck(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0) return LB_ERR;
  // Set by program, so a disabled item changes too and no CLBN_CHKCHANGE is sent.
  c.m->items[static_cast<std::size_t>(i)].check = static_cast<UINT>(c.lParam);
  ControlChanged(c.h, ControlChange::Check);
  return LB_OKAY;
}

LRESULT OnGetCheck(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  return i < 0 ? LB_ERR : static_cast<LRESULT>(c.m->items[static_cast<std::size_t>(i)].check);
}

LRESULT OnEnableItem(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  if (i < 0) return LB_ERR;
  // Disabling greys the item and blocks ToggleCheck, but the user can still select it.
  c.m->items[static_cast<std::size_t>(i)].enabled = c.lParam != 0;
  ControlChanged(c.h, ControlChange::Items);
  return LB_OKAY;
}

LRESULT OnIsItemEnabled(Msg& c) {
  const int i = IndexInRange(c.wParam, Count(*c.m));
  return i < 0 ? FALSE : (c.m->items[static_cast<std::size_t>(i)].enabled ? TRUE : FALSE);
}

LRESULT OnMakeDragList(Msg& c) {
  // Dragging works with one item at a time, so multi-selection lists refuse and MakeDragList
  // returns FALSE.
  if (IsMulti(*c.s)) return FALSE;
  c.m->dragList = true;
  return TRUE;
}

LRESULT ListMessage(Msg& c) {
  switch (c.msg) {
    case LB_ADDSTRING:
      return InsertAt(c.h, *c.s, *c.m, -1, c.lParam, true);
    case LB_INSERTSTRING:
      return OnInsertString(c);
    case LB_DELETESTRING:
      return OnDeleteString(c);
    case LB_RESETCONTENT:
      return OnResetContent(c);
    case LB_GETCOUNT:
      return Count(*c.m);
    case LB_SETCURSEL:
      return OnSetCurSel(c);
    case LB_GETCURSEL:
      // Without a single selection to report, multi-selection lists give the caret item.
      return IsMulti(*c.s) ? c.m->caret : c.m->curSel;
    case LB_SETSEL:
      return OnSetSel(c);
    case LB_SELITEMRANGE:
      return OnSelItemRange(c);
    case LB_GETSEL:
      return OnGetSel(c);
    case LB_GETSELCOUNT:
      return OnGetSelCount(c);
    case LB_GETSELITEMS:
      return OnGetSelItems(c);
    case LB_GETTEXT:
      return GetItemTextMessage(ItemAtParam(c.m->items, c.wParam), HasStrings(*c.s), c.lParam);
    case LB_GETTEXTLEN:
      return GetItemTextLengthMessage(ItemAtParam(c.m->items, c.wParam), HasStrings(*c.s));
    case LB_GETITEMDATA:
      return GetItemDataMessage(ItemAtParam(c.m->items, c.wParam));
    case LB_SETITEMDATA:
      return SetItemDataMessage(ItemAtParam(c.m->items, c.wParam), c.lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return OnFindString(c);
    case LB_SELECTSTRING:
      return OnSelectString(c);
    case LB_GETTOPINDEX:
      return c.m->topIndex;
    case LB_SETTOPINDEX:
      return OnSetTopIndex(c);
    case LB_GETITEMRECT:
      return OnGetItemRect(c);
    case LB_SETITEMHEIGHT:
      return OnSetItemHeight(c);
    case LB_GETITEMHEIGHT:
      return HeightOf(*c.s, *c.m, IndexInRange(c.wParam, Count(*c.m)));
    case LB_ITEMFROMPOINT:
      return OnItemFromPoint(c);
    case LB_SETHORIZONTALEXTENT:
      return OnSetHorizontalExtent(c);
    case LB_GETHORIZONTALEXTENT:
      return c.m->horizontalExtent;
    case LB_SETCARETINDEX:
      return OnSetCaretIndex(c);
    case LB_GETCARETINDEX:
      return IsMulti(*c.s) ? c.m->caret : c.m->curSel;
    case LB_SETANCHORINDEX:
      return OnSetAnchorIndex(c);
    case LB_GETANCHORINDEX:
      return c.m->anchor;
    case LB_ORV_SETCHECKSTYLE:
      return OnSetCheckStyle(c);
    case LB_ORV_GETCHECKSTYLE:
      return c.m->checkStyle;
    case LB_ORV_SETCHECK:
      return OnSetCheck(c);
    case LB_ORV_GETCHECK:
      return OnGetCheck(c);
    case LB_ORV_ENABLEITEM:
      return OnEnableItem(c);
    case LB_ORV_ISITEMENABLED:
      return OnIsItemEnabled(c);
    case LB_ORV_MAKEDRAGLIST:
      return OnMakeDragList(c);
    case LB_ORV_ISDRAGLIST:
      return c.m->dragList ? TRUE : FALSE;
    default:
      return c.Default();
  }
}

// A list box made with a vertical bar shows it while the items overflow (greyed instead with
// LBS_DISABLENOSCROLL).
void FollowBars(HWND h) {
  WindowState* s = WM().Find(h);
  ListBoxControl* m = ControlModel<ListBoxControl>(h);
  // Runs after every message, including those that destroyed the window, so a missing or dying
  // window is an expected case here.
  if (!s || !m || s->destroying || !m->vScrollBar) return;
  FollowScrollBar(h, SB_VERT, Count(*m), VisibleCount(h, *s, *m), m->topIndex,
                  (s->style & LBS_DISABLENOSCROLL) != 0);
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_CREATE:
      return OnCreate(c);
    case WM_SETFONT:
      return OnSetFont(c);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnFocusChange(c);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_RBUTTONDOWN:
      return OnRButtonDown(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_KEYDOWN:
      OnKey(c.h, *c.s, *c.m, static_cast<UINT>(c.wParam));
      return 0;
    case WM_CHAR:
      return OnChar(c);
    case WM_MOUSEWHEEL:
      return OnMouseWheel(c);
    case WM_VSCROLL:
      return OnVScroll(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    default:
      return ListMessage(c);
  }
}

}  // namespace

LRESULT ListBoxControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DispatchToControl(h, msg, wParam, lParam, Dispatch);
  // Handlers change the item count, heights or topIndex without touching the bar; this one call
  // catches up with them. It looks the window up by handle, as the message may have ended it.
  FollowBars(h);
  return result;
}
