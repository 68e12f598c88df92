/*
 * Runs a combo box as up to three windows: the combo, an edit child for the styles with a text
 * field, and a popup list made at the first drop. Items, selection and scroll position live in the
 * combo's model; the list holds a link to its combo and reads that model to paint and to find the
 * item under the mouse. Program requests go through Select, which sends no CBN_SELCHANGE, while
 * keys, wheel and list clicks go through SelectByUser, which does. Drop and CloseUp frame the time
 * in which the list is open and holds the mouse capture. Calls to the parent may destroy the
 * combo, so its state and model are looked up again before further use.
 */
#include "platform/ui/controls/ComboBoxControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ComboBoxControl>;

// Width of the sunken edge around the field and the button; the field, button and height
// calculations rely on the same value.
constexpr int kBorder = 2;

// The dropped list knows its combo.
struct ComboListLink : WindowExtension {
  // Stays null until Drop stores the owner, so messages sent while the list is being created find
  // no combo and get default handling.
  HWND combo = nullptr;
};

// The low two style bits hold the kind as a number: 1 is CBS_SIMPLE, 2 is CBS_DROPDOWN and 3 is
// CBS_DROPDOWNLIST. Testing single bits would mistake a drop-down list for the other two.
UINT KindOf(const WindowState& s) { return s.style & 0x3; }
bool HasEdit(const WindowState& s) { return KindOf(s) == CBS_DROPDOWN || KindOf(s) == CBS_SIMPLE; }
bool OwnerDrawn(const WindowState& s) {
  return (s.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
// Owner-drawn items without CBS_HASSTRINGS carry the caller's value in place of text, so sorting
// and the text messages have to ask this first.
bool HasStrings(const WindowState& s) { return !OwnerDrawn(s) || (s.style & CBS_HASSTRINGS); }

CRect ButtonRect(HWND h) {
  const CRect client = WM().GetClientRect(h);
  return CRect(client.right - kBorder - GetSystemMetrics(SM_CXVSCROLL), client.top + kBorder,
               client.right - kBorder, client.bottom - kBorder);
}

// The field takes what the edge and the arrow button leave. The combo without an edit part draws
// its selected item here, and LayoutEdit places the edit part inside it.
CRect FieldRect(HWND h) {
  const CRect client = WM().GetClientRect(h);
  return CRect(client.left + kBorder, client.top + kBorder, ButtonRect(h).left,
               client.bottom - kBorder);
}

// With CBS_OWNERDRAWVARIABLE items may have heights of their own; otherwise the shared
// m.itemHeight applies. Layout, painting and hit testing take row heights from here, which keeps
// them in step.
int ItemHeightOf(const WindowState& s, const ComboBoxControl& m, int index) {
  return ItemHeight(m.items, index, (s.style & CBS_OWNERDRAWVARIABLE) != 0, m.itemHeight);
}

// Asks the parent for an owner-drawn item's height.
int Measure(HWND, const WindowState& s, int itemId, DWORD_PTR data, int fallback) {
  // Without a parent, or with an answer of 0, the fallback stands, so a parent that ignores the
  // question still gets usable rows.
  if (!s.parent) return fallback;
  const UINT height = AskItemHeight(s, ODT_COMBOBOX, itemId, data, static_cast<UINT>(fallback));
  return height > 0 ? static_cast<int>(height) : fallback;
}

void ApplyFieldHeight(HWND h, WindowState& s, ComboBoxControl& m) {
  // The window is the field plus the edge on both sides plus 2 spare pixels: a field of 15 gives
  // 15 + 4 + 2 = 21. The closed combo's height thus follows from its field, not from the size the
  // caller asked for.
  const int height = m.fieldHeight + 2 * kBorder + 2;
  if (s.rect.Height() != height) {
    WM().SetWindowPos(h, nullptr, 0, 0, s.rect.Width(), height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void LayoutEdit(HWND h, ComboBoxControl& m) {
  if (!m.edit || !WM().IsAlive(m.edit)) return;
  const CRect field = FieldRect(h);
  // The edit sits one pixel inside the field at the left, top and bottom. It is laid out again on
  // WM_SIZE and whenever heights are measured.
  WM().SetWindowPos(m.edit, nullptr, field.left + 1, field.top + 1, field.Width() - 1,
                    field.Height() - 2, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Heights from the font, unless the parent measured the owner-drawn items.
void MeasureHeights(HWND h, WindowState& s, ComboBoxControl& m) {
  const int text = ControlTextMetrics(h).tmHeight;
  // Once heights were measured by the parent or set with CB_SETITEMHEIGHT, the flag stops a later
  // font change from overwriting them. The window and the edit are still fitted below.
  if (!m.fieldMeasured) {
    m.itemHeight = text;
    m.fieldHeight = text + 2;
    if (OwnerDrawn(s)) {
      // Item id -1 asks for the closed field. Fixed-height items are asked for once with id 0;
      // variable ones are asked for one by one as InsertAt adds them.
      m.fieldHeight = Measure(h, s, -1, 0, m.fieldHeight);
      if (s.style & CBS_OWNERDRAWFIXED) m.itemHeight = Measure(h, s, 0, 0, m.itemHeight);
      m.fieldMeasured = true;
    }
  }
  ApplyFieldHeight(h, s, m);
  LayoutEdit(h, m);
}

CString DisplayedText(const ComboBoxControl& m) {
  return m.curSel >= 0 && m.curSel < static_cast<int>(m.items.size())
             ? m.items[static_cast<std::size_t>(m.curSel)].text
             : CString();
}

// Brings the combo's text and the edit part in line with a change made by code. While quietEdit is
// set, OnCommand swallows the edit's EN_UPDATE and EN_CHANGE, so the parent does not take the
// change for typing.
void SetWindowTextQuietly(HWND h, ComboBoxControl& m, const CString& text) {
  if (WindowState* s = WM().Find(h); s && s->text != text) {
    s->text = text;
    WM().NotifyChanged(h, WindowChange::Text);
  }
  if (m.edit && WM().IsAlive(m.edit)) {
    m.quietEdit = true;
    ::SendMessage(m.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessage(m.edit, EM_SETSEL, 0, -1);
    // The messages to the edit may have ended the combo, so the model is looked up before the flag
    // is written back.
    if (ControlModel<ComboBoxControl>(h)) m.quietEdit = false;
  }
}

// Selects an item as a program does: no notification.
void Select(HWND h, ComboBoxControl& m, int index) {
  // A bad index clears the selection instead of failing. Callers rely on this for CB_SETCURSEL,
  // and it keeps curSel either -1 or a valid index.
  if (index < -1 || index >= static_cast<int>(m.items.size())) index = -1;
  m.curSel = index;
  // The open list highlights hotItem, not curSel, so the two are brought together at each
  // selection.
  m.hotItem = index;
  SetWindowTextQuietly(h, m, DisplayedText(m));
  ControlChanged(h, ControlChange::Selection);
  if (m.list) WM().Invalidate(m.list, nullptr, true);
}

// Selects an item as the user does: the parent hears CBN_SELCHANGE when it changed.
bool SelectByUser(HWND h, ComboBoxControl& m, int index) {
  if (index < 0 || index >= static_cast<int>(m.items.size())) return false;
  const bool changed = m.curSel != index;
  Select(h, m, index);
  if (changed) NotifyParentCommand(h, CBN_SELCHANGE);
  // Tells the caller whether the combo survived the notification; the list uses this before it
  // goes on to close up.
  return IsWindow(h);
}

CRect DroppedRect(HWND h, const WindowState& s, const ComboBoxControl& m) {
  const CRect window = WM().GetWindowRect(h);
  const int width = std::max(m.droppedWidth, window.Width());
  // Starts at 2 for the list's one-pixel border above and below the rows.
  int total = 2;
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) total += ItemHeightOf(s, m, i);
  // The list is as high as its rows need, up to droppedHeight, but at least one row. Three rows of
  // 13 need 41: with droppedHeight 100 the result is 41, with 30 it is 30, and with 0 it is 15.
  const int height =
      std::max(ItemHeightOf(s, m, 0) + 2, std::min(total, std::max(m.droppedHeight, 0)));
  return CRect(window.left, window.bottom, window.left + width, window.bottom + height);
}

// Opens the list. The parent hears CBN_DROPDOWN first and may add items, so the size is worked out
// after that; an already open list is left as it is.
void Drop(HWND h) {
  WindowState* s = WM().Find(h);
  ComboBoxControl* m = ControlModel<ComboBoxControl>(h);
  if (!s || !m || m->dropped) return;
  // The parent may fill the list now.
  NotifyParentCommand(h, CBN_DROPDOWN);
  // The parent's handler may have destroyed the combo, so both pointers are fetched again before
  // use.
  if (!(s = WM().Find(h)) || !(m = ControlModel<ComboBoxControl>(h))) return;
  // The list window is made on first use and then hidden and shown again, so later drops reuse it.
  if (!m->list || !WM().IsAlive(m->list)) {
    CREATESTRUCT cs;
    cs.lpszClass = "ComboLBox";
    cs.style = WS_POPUP | WS_BORDER;
    // WS_EX_NOACTIVATE keeps the focus in the combo or its edit while the list is open; keys go on
    // reaching the combo's side.
    cs.dwExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    cs.hwndParent = h;
    m->list = WM().Create(cs, nullptr);
    if (!m->list) return;
    if (auto* link = EnsureControlModel<ComboListLink>(m->list)) link->combo = h;
  }
  const CRect r = DroppedRect(h, *s, *m);
  WM().SetWindowPos(m->list, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(),
                    SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m->dropped = true;
  m->hotItem = m->curSel;
  // With the capture, presses anywhere in the program reach the list, and that is how a press
  // outside it can close it.
  WM().SetCapture(m->list);
  ControlChanged(h, ControlChange::DropDown);
}

// Closes an open list; accept chooses between CBN_SELENDOK and CBN_SELENDCANCEL. It does not
// change the selection, so a caller that takes an item selects it before calling. With notifyEnd
// false the parent hears CBN_CLOSEUP alone.
void CloseUp(HWND h, bool accept, bool notifyEnd = true) {
  ComboBoxControl* m = ControlModel<ComboBoxControl>(h);
  if (!m || !m->dropped) return;
  // Cleared before the capture is released: releasing it sends the list WM_CAPTURECHANGED, whose
  // handler would otherwise call CloseUp a second time.
  m->dropped = false;
  if (m->list && WM().IsAlive(m->list)) {
    if (WM().GetCapture() == m->list) WM().ReleaseCapture();
    WM().ShowWindow(m->list, SW_HIDE);
  }
  ControlChanged(h, ControlChange::DropDown);
  if (notifyEnd) NotifyParentCommand(h, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The first notification may have destroyed the combo, so the second is sent only if the window
  // still exists.
  if (IsWindow(h)) NotifyParentCommand(h, CBN_CLOSEUP);
}

// The combo, its edit and its list count as one for the focus, so moving among them is not
// reported to the parent.
bool FocusInside(HWND h, const ComboBoxControl& m) {
  HWND focus = WM().GetFocus();
  return focus && (focus == h || focus == m.edit || focus == m.list);
}

// Reached from the combo's own WM_KILLFOCUS and from the edit's EN_KILLFOCUS. The focused flag
// pairs each CBN_KILLFOCUS with an earlier CBN_SETFOCUS, and an open list is cancelled before the
// parent hears of the loss.
void FocusLeft(HWND h) {
  ComboBoxControl* m = ControlModel<ComboBoxControl>(h);
  if (!m || !m->focused || FocusInside(h, *m)) return;
  m->focused = false;
  CloseUp(h, false);
  if (!IsWindow(h)) return;
  WM().Invalidate(h, nullptr, true);
  NotifyParentCommand(h, CBN_KILLFOCUS);
}

void FocusEntered(HWND h, ComboBoxControl& m) {
  if (m.focused) return;
  m.focused = true;
  WM().Invalidate(h, nullptr, true);
  NotifyParentCommand(h, CBN_SETFOCUS);
}

int PageSize(HWND h, const WindowState& s, const ComboBoxControl& m) {
  // A page is one row less than fits, so one row stays in view as a guide: 41 / 13 is 3, less 1
  // makes 2. The inner 1 guards the division against a zero height, the outer one makes sure a
  // page moves at all.
  return std::max(1, DroppedRect(h, s, m).Height() / std::max(1, ItemHeightOf(s, m, 0)) - 1);
}

// Keys are tried in order: opening and closing, then ending an open list, then moving the
// selection. Moving works with the list open or closed and tells the parent each time the
// selection changes.
void OnKey(HWND h, WindowState& s, ComboBoxControl& m, UINT vk, bool alt) {
  const int count = static_cast<int>(m.items.size());
  if (vk == VK_F4 || (alt && (vk == VK_UP || vk == VK_DOWN))) {
    if (m.dropped) {
      CloseUp(h, true);
    } else {
      Drop(h);
    }
    return;
  }
  if (alt) return;
  if (m.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    CloseUp(h, vk == VK_RETURN);
    return;
  }
  if (m.dropped && vk == VK_TAB) {
    // The open list keeps every key, so Tab would go nowhere: it takes the item and moves on.
    const HWND parent = ::GetParent(h);
    CloseUp(h, true);
    // The notifications from CloseUp may have destroyed the combo, so the focus moves on only if
    // it is still there; the parent was fetched beforehand for the same reason.
    if (parent && IsWindow(h)) {
      ::SendMessage(parent, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
    }
    return;
  }
  if (count == 0) return;
  // In the extended interface a plain Down opens the closed list instead of changing the
  // selection.
  if (vk == VK_DOWN && m.extendedUI && !m.dropped) {
    Drop(h);
    return;
  }
  int target = m.curSel;
  switch (vk) {
    case VK_UP:
      // With nothing selected curSel is -1, and Up then picks the first item, as Down does through
      // -1 + 1 = 0.
      target = m.curSel <= 0 ? 0 : m.curSel - 1;
      break;
    case VK_DOWN:
      target = std::min(count - 1, m.curSel + 1);
      break;
    case VK_PRIOR:
      target = std::max(0, m.curSel - PageSize(h, s, m));
      break;
    case VK_NEXT:
      // The max makes paging from no selection start at item 0; with 10 items and a page of 2 it
      // lands on item 2.
      target = std::min(count - 1, std::max(0, m.curSel) + PageSize(h, s, m));
      break;
    case VK_HOME:
      // In a combo with an edit, Home and End belong to the text cursor, not to the list.
      if (HasEdit(s)) return;
      target = 0;
      break;
    case VK_END:
      if (HasEdit(s)) return;
      target = count - 1;
      break;
    default:
      return;
  }
  SelectByUser(h, m, target);
}

void DrawItemText(CDC& dc, const CRect& r, const CString& text, bool selected, COLORREF textColor) {
  if (selected) {
    dc.FillSolidRect(r, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    dc.SetTextColor(textColor);
  }
  dc.SetBkMode(TRANSPARENT);
  CRect t = r;
  t.left += 2;
  // DT_NOPREFIX shows an ampersand in an item's text as it is instead of underlining the next
  // letter.
  dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND h, WindowState& s, ComboBoxControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  CRect client = WM().GetClientRect(h);
  const bool enabled = !(s.style & WS_DISABLED);
  HBRUSH brush = ControlColors(h, dc, HasEdit(s) ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
  // ControlColors may involve the parent, so the combo is checked before its model is read again.
  if (!WM().IsAlive(h)) return;
  const COLORREF textColor = enabled ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  dc.DrawEdge(&client, EDGE_SUNKEN, BF_RECT);
  CRect button = ButtonRect(h);
  dc.DrawFrameControl(
      &button, DFC_SCROLL,
      DFCS_SCROLLCOMBOBOX | (m.dropped ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  // With an edit part the child window paints the text; here the combo draws its background, edge
  // and arrow button alone.
  if (!HasEdit(s)) {
    const CRect field = FieldRect(h);
    // While the list is open the highlight belongs to the row in the list, so the closed field is
    // drawn plain.
    const bool highlight = m.focused && !m.dropped && enabled;
    if (OwnerDrawn(s)) {
      // Indexing without an upper bound check relies on curSel being -1 or a valid index, which
      // inserting, deleting, resetting and selecting keep true.
      const DWORD_PTR data = m.curSel >= 0 ? m.items[static_cast<std::size_t>(m.curSel)].data : 0;
      AskToDrawItem(s, ODT_COMBOBOX, h, dc.GetSafeHdc(), m.curSel, data, field,
                    ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                        (enabled ? 0 : ODS_DISABLED));
    } else {
      DrawItemText(dc, field, DisplayedText(m), highlight, textColor);
      if (highlight) {
        CRect focus = field;
        dc.DrawFocusRect(&focus);
      }
    }
  }
  dc.SelectObject(oldFont);
}

void PaintList(HWND list, HWND combo) {
  CPaintDC dc(CWnd::FromHandle(list));
  WindowState* s = WM().Find(combo);
  ComboBoxControl* m = ControlModel<ComboBoxControl>(combo);
  if (!s || !m) return;
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(combo)));
  const CRect client = WM().GetClientRect(list);
  // The request goes to the combo, whose OnCtlColor passes it to the parent, so the parent colours
  // the list just as it would a field. A null answer falls back to the window colour below.
  HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessage(combo, WM_CTLCOLORLISTBOX,
                                                        reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                        reinterpret_cast<LPARAM>(list)));
  if (!(s = WM().Find(combo)) || !(m = ControlModel<ComboBoxControl>(combo))) return;
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  const COLORREF textColor = dc.GetTextColor();
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  int y = 0;
  // Starts at the scroll position and stops at the first row below the client area, so long lists
  // cost no more than the rows in view.
  for (int i = m->topIndex; i < static_cast<int>(m->items.size()) && y < client.bottom; ++i) {
    const CRect r(0, y, client.right, y + ItemHeightOf(*s, *m, i));
    const bool selected = i == m->hotItem;
    const ComboItem& item = m->items[static_cast<std::size_t>(i)];
    if (OwnerDrawn(*s)) {
      AskToDrawItem(*s, ODT_COMBOBOX, combo, dc.GetSafeHdc(), i, item.data, r,
                    selected ? ODS_SELECTED : 0);
      // Owner drawing runs parent code for each row, so the pointers are renewed before the next
      // row's height and data are read.
      if (!(s = WM().Find(combo)) || !(m = ControlModel<ComboBoxControl>(combo))) return;
    } else {
      DrawItemText(dc, r, item.text, selected, textColor);
    }
    y = r.bottom;
  }
  dc.SelectObject(oldFont);
}

// Walks the rows from topIndex as PaintList does, so the row found is the row drawn there. Points
// outside the client area or below the last item give -1.
int ListItemAt(const WindowState& s, const ComboBoxControl& m, CPoint pt, const CRect& client) {
  if (!client.PtInRect(pt)) return -1;
  int y = 0;
  for (int i = m.topIndex; i < static_cast<int>(m.items.size()); ++i) {
    const int bottom = y + ItemHeightOf(s, m, i);
    if (pt.y >= y && pt.y < bottom) return i;
    y = bottom;
  }
  return -1;
}

// Adds an item for CB_ADDSTRING and CB_INSERTSTRING and returns the place it got. Sorting needs
// the caller's consent, CBS_SORT and real strings, so CB_INSERTSTRING keeps the given place even
// in a sorted combo.
int InsertAt(HWND h, WindowState& s, ComboBoxControl& m, int index, LPARAM lParam, bool sorted) {
  ComboItem item;
  TakeItemParam(item, HasStrings(s), lParam);
  // Copied now because the item is moved into the list on the next step, and the height question
  // still needs its data.
  const DWORD_PTR data = item.data;
  index =
      InsertItem(m.items, std::move(item), index, sorted && (s.style & CBS_SORT) && HasStrings(s));
  // The selection stays with its item: with item 2 selected, inserting at 1 makes it 3, while
  // inserting at 3 leaves it at 2.
  if (m.curSel >= index) ++m.curSel;
  if (s.style & CBS_OWNERDRAWVARIABLE) {
    const int height = Measure(h, s, index, data, m.itemHeight);
    // The parent was asked for the height and may have destroyed the combo or changed its items,
    // so the model and the index are checked again.
    if (ComboBoxControl* still = ControlModel<ComboBoxControl>(h)) {
      if (index < static_cast<int>(still->items.size()))
        still->items[static_cast<std::size_t>(index)].height = height;
    }
  }
  ControlChanged(h, ControlChange::Items);
  return index;
}

LRESULT OnNcCreate(Msg& c) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(c.lParam);
  const int text = ControlTextMetrics(c.h).tmHeight;
  c.m->itemHeight = text;
  c.m->fieldHeight = text + 2;
  const int height = c.m->fieldHeight + 2 * kBorder + 2;
  // The height given at creation covers the field and the open list together. With text 13 high
  // the closed combo is 15 + 4 + 2 = 21, so a requested height of 121 leaves 100 for the list.
  c.m->droppedHeight = cs ? std::max(0, cs->cy - height) : 0;
  // The rectangle is cut down to the closed height directly, before WM_CREATE, so the edit part is
  // laid out in the final size.
  c.s->rect.bottom = c.s->rect.top + height;
  c.s->normalRect = c.s->rect;
  return TRUE;
}

LRESULT OnCreate(Msg& c) {
  if (HasEdit(*c.s)) {
    const CRect field = FieldRect(c.h);
    CREATESTRUCT cs;
    cs.lpszClass = "EDIT";
    cs.lpszName = c.s->text.GetString();
    cs.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL |
               ((c.s->style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
               ((c.s->style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
    // Stops the edit from telling the combo about its creation and destruction with
    // WM_PARENTNOTIFY; the combo follows it through WM_COMMAND.
    cs.dwExStyle = WS_EX_NOPARENTNOTIFY;
    cs.x = field.left + 1;
    cs.y = field.top + 1;
    cs.cx = field.Width() - 1;
    cs.cy = field.Height() - 2;
    cs.hwndParent = c.h;
    cs.hMenuOrId = kComboEditId;
    c.m->edit = WM().Create(cs, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the combo fail, so no combo of these
    // styles starts out without its edit part.
    if (!c.m->edit) return -1;
  }
  // Creating the child runs other window procedures, so the pointers are renewed. This is also the
  // point where the parent is first asked for owner-drawn heights.
  if ((c.s = WM().Find(c.h)) && (c.m = ControlModel<ComboBoxControl>(c.h)))
    MeasureHeights(c.h, *c.s, *c.m);
  return 0;
}

LRESULT OnDestroy(Msg& c) {
  // The list is a popup, not a child, so the combo takes it down itself.
  if (c.m->list && WM().IsAlive(c.m->list)) WM().Destroy(c.m->list);
  c.m->list = nullptr;
  return 0;
}

LRESULT OnSetFont(Msg& c) {
  c.Default();
  if (c.m->edit && WM().IsAlive(c.m->edit))
    ::SendMessage(c.m->edit, WM_SETFONT, c.wParam, c.lParam);
  if ((c.s = WM().Find(c.h)) && (c.m = ControlModel<ComboBoxControl>(c.h)))
    MeasureHeights(c.h, *c.s, *c.m);
  return 0;
}

LRESULT OnSetText(Msg& c) {
  const CString text = TextOfParam(c.lParam);
  // Without an edit the text must be that of an item: an exact match selects it, and anything else
  // is refused with CB_ERR and leaves the selection alone.
  if (!HasEdit(*c.s)) {
    const int found = FindItem(c.m->items, -1, text, true);
    if (found < 0) return CB_ERR;
    Select(c.h, *c.m, found);
    return TRUE;
  }
  // Free text that differs from the selected item's text ends that selection, even if another item
  // happens to match.
  if (c.m->curSel >= 0 && DisplayedText(*c.m) != text) c.m->curSel = -1;
  SetWindowTextQuietly(c.h, *c.m, text);
  return TRUE;
}

LRESULT OnGetDlgCode(Msg& c) {
  // With the list open the combo asks for all keys, so that Enter and Escape end the list instead
  // of closing the dialog; with it closed, they go to the dialog.
  return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.m->dropped ? DLGC_WANTALLKEYS : 0);
}

LRESULT OnSetFocus(Msg& c) {
  if (c.m->edit && WM().IsAlive(c.m->edit)) {
    // The edit takes the focus over, and its EN_SETFOCUS comes back through OnCommand to mark the
    // combo as focused. Without an edit the combo does this itself.
    WM().SetFocus(c.m->edit);
    if (IsWindow(c.m->edit)) ::SendMessage(c.m->edit, EM_SETSEL, 0, -1);
  } else {
    FocusEntered(c.h, *c.m);
  }
  return 0;
}

LRESULT OnCommand(Msg& c) {
  // From the edit part.
  if (reinterpret_cast<HWND>(c.lParam) != c.m->edit || !c.m->edit) return 0;
  switch (HIWORD(c.wParam)) {
    case EN_SETFOCUS:
      FocusEntered(c.h, *c.m);
      return 0;
    case EN_KILLFOCUS:
      FocusLeft(c.h);
      return 0;
    case EN_UPDATE:
      if (!c.m->quietEdit) NotifyParentCommand(c.h, CBN_EDITUPDATE);
      return 0;
    case EN_CHANGE: {
      CString text;
      if (WindowState* es = WM().Find(c.m->edit)) text = es->text;
      // The combo's own text is kept equal to the edit's, also during quiet changes, so reading
      // the window text works without asking the edit.
      if (c.s->text != text) {
        c.s->text = text;
        WM().NotifyChanged(c.h, WindowChange::Text);
      }
      if (c.m->quietEdit) return 0;
      // Typing moves the list's selection to the first item the text begins.
      c.m->curSel = text.IsEmpty() ? -1 : FindItem(c.m->items, -1, text, false);
      // The open list highlights the match while the user types; with no match the highlight goes
      // away. The typed text itself is left as it is.
      c.m->hotItem = c.m->curSel;
      if (c.m->list) WM().Invalidate(c.m->list, nullptr, true);
      NotifyParentCommand(c.h, CBN_EDITCHANGE);
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT OnCtlColor(Msg& c) {
  // The edit part's and the list's colours are the parent's to choose.
  if (c.s->parent) return ::SendMessage(c.s->parent, c.msg, c.wParam, c.lParam);
  return c.Default();
}

LRESULT OnLButtonDown(Msg& c) {
  if (!c.m->focused || WM().GetFocus() == nullptr) WM().SetFocus(c.h);
  // Moving the focus notifies the parent, which may destroy the combo, so the model is fetched
  // again.
  if (!(c.m = ControlModel<ComboBoxControl>(c.h))) return 0;
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  // Without an edit a press anywhere opens the list; with one, only a press on the arrow button
  // does.
  if (!HasEdit(*c.s) || ButtonRect(c.h).PtInRect(pt)) {
    if (c.m->dropped) {
      CloseUp(c.h, false);
    } else {
      Drop(c.h);
    }
  }
  return 0;
}

LRESULT OnMouseWheel(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  if (!c.m->dropped && c.m->focused && count > 0) {
    const int delta = GET_WHEEL_DELTA_WPARAM(c.wParam);
    // One step per wheel message whatever its size, held within the list: with 5 items, item 4
    // stays at 4 on rolling down, and no selection becomes item 0 either way.
    SelectByUser(c.h, *c.m, std::clamp(c.m->curSel + (delta > 0 ? -1 : 1), 0, count - 1));
    return 0;
  }
  return c.Default();
}

LRESULT OnKeyDown(Msg& c) {
  const bool alt = c.msg == WM_SYSKEYDOWN;
  // Other Alt keys go to default handling, so Alt+F4 still closes the window instead of being
  // taken as F4.
  if (alt && c.wParam != VK_UP && c.wParam != VK_DOWN) return c.Default();
  OnKey(c.h, *c.s, *c.m, static_cast<UINT>(c.wParam), alt);
  return 0;
}

LRESULT OnChar(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  // Characters that land on the combo itself are passed to its edit part. Without an edit a
  // character picks an item that begins with it, and control characters are ignored.
  if (HasEdit(*c.s)) {
    if (c.m->edit) return ::SendMessage(c.m->edit, c.msg, c.wParam, c.lParam);
    return 0;
  }
  const char32_t ch = static_cast<char32_t>(c.wParam);
  if (ch < 32 || count == 0) return 0;
  const int found = FindItem(c.m->items, c.m->curSel, CString(EncodeUtf8(ch)), false);
  if (found >= 0) SelectByUser(c.h, *c.m, found);
  return 0;
}

LRESULT OnEnable(Msg& c) {
  if (c.m->edit) ::EnableWindow(c.m->edit, c.wParam ? TRUE : FALSE);
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnInsertString(Msg& c) {
  // The cast through LPARAM keeps a caller's -1 negative; wParam is unsigned.
  return InsertAt(c.h, *c.s, *c.m, static_cast<int>(static_cast<LPARAM>(c.wParam)), c.lParam,
                  false);
}

LRESULT OnDeleteString(Msg& c) {
  const int i = IndexInRange(c.wParam, static_cast<int>(c.m->items.size()));
  if (i < 0) return CB_ERR;
  c.m->items.erase(c.m->items.begin() + i);
  // Deleting the selected item clears the selection, and the field too if there is no edit; with
  // an edit the text stays, as the user may have typed it. Deleting an earlier item shifts the
  // index down: selection 3 becomes 2 when item 1 goes.
  if (c.m->curSel == i) {
    c.m->curSel = -1;
    if (!HasEdit(*c.s)) SetWindowTextQuietly(c.h, *c.m, CString());
  } else if (c.m->curSel > i) {
    --c.m->curSel;
  }
  c.m->hotItem = c.m->curSel;
  ControlChanged(c.h, ControlChange::Items);
  return static_cast<LRESULT>(c.m->items.size());
}

LRESULT OnResetContent(Msg& c) {
  c.m->items.clear();
  c.m->curSel = c.m->hotItem = -1;
  c.m->topIndex = 0;
  SetWindowTextQuietly(c.h, *c.m, CString());
  ControlChanged(c.h, ControlChange::Items);
  return CB_OKAY;
}

LRESULT OnSetCurSel(Msg& c) {
  const int i = IndexInRange(c.wParam, static_cast<int>(c.m->items.size()));
  Select(c.h, *c.m, i);
  return i;
}

LRESULT OnFindString(Msg& c) {
  return FindItem(c.m->items, static_cast<int>(static_cast<LPARAM>(c.wParam)),
                  TextOfParam(c.lParam), c.msg == CB_FINDSTRINGEXACT);
}

LRESULT OnSelectString(Msg& c) {
  const int found = FindItem(c.m->items, static_cast<int>(static_cast<LPARAM>(c.wParam)),
                             TextOfParam(c.lParam), false);
  if (found >= 0) Select(c.h, *c.m, found);
  return found;
}

LRESULT OnShowDropDown(Msg& c) {
  if (c.wParam) {
    Drop(c.h);
  } else {
    // Closing by message sends CBN_CLOSEUP but neither CBN_SELENDOK nor CBN_SELENDCANCEL, since
    // the user made no choice.
    CloseUp(c.h, false, false);
  }
  return TRUE;
}

LRESULT OnGetDroppedControlRect(Msg& c) {
  if (c.lParam) *reinterpret_cast<CRect*>(c.lParam) = DroppedRect(c.h, *c.s, *c.m);
  return TRUE;
}

LRESULT OnSetDroppedWidth(Msg& c) {
  c.m->droppedWidth = static_cast<int>(c.wParam);
  ControlChanged(c.h, ControlChange::Layout, false);
  // Reports the width in effect: a list is not made narrower than its combo, so asking for 50 on a
  // combo 120 wide gives 120.
  return std::max(c.m->droppedWidth, c.s->rect.Width());
}

LRESULT OnSetItemHeight(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int height = static_cast<int>(c.lParam);
  // Heights from 1 to 255 are accepted; others change nothing.
  if (height <= 0 || height > 255) return CB_ERR;
  const auto which = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  // Index -1 means the closed field, which also resizes the window and its edit. A valid index
  // sets one row's height with CBS_OWNERDRAWVARIABLE; in the remaining cases the shared row height
  // is set.
  if (which == -1) {
    c.m->fieldHeight = height;
    c.m->fieldMeasured = true;
    ApplyFieldHeight(c.h, *c.s, *c.m);
    LayoutEdit(c.h, *c.m);
  } else if ((c.s->style & CBS_OWNERDRAWVARIABLE) && which >= 0 && which < count) {
    c.m->items[static_cast<std::size_t>(which)].height = height;
  } else {
    c.m->itemHeight = height;
    c.m->fieldMeasured = true;
  }
  ControlChanged(c.h, ControlChange::Layout);
  return CB_OKAY;
}

LRESULT OnGetItemHeight(Msg& c) {
  const auto which = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  if (which == -1) return c.m->fieldHeight;
  return ItemHeightOf(*c.s, *c.m, static_cast<int>(which));
}

LRESULT OnSetExtendedUi(Msg& c) {
  c.m->extendedUI = c.wParam != 0;
  return CB_OKAY;
}

LRESULT OnSetTopIndex(Msg& c) {
  const int i = IndexInRange(c.wParam, static_cast<int>(c.m->items.size()));
  if (i < 0) return CB_ERR;
  c.m->topIndex = i;
  if (c.m->list) WM().Invalidate(c.m->list, nullptr, true);
  return CB_OKAY;
}

LRESULT OnSetHorizontalExtent(Msg& c) {
  c.m->horizontalExtent = static_cast<int>(c.wParam);
  return 0;
}

LRESULT OnGetEditSel(Msg& c) {
  // The selection and length messages have meaning only for a text field, so combos without an
  // edit answer CB_ERR.
  if (!c.m->edit) return CB_ERR;
  return ::SendMessage(c.m->edit, EM_GETSEL, c.wParam, c.lParam);
}

LRESULT OnSetEditSel(Msg& c) {
  // The start is in the low word and the end in the high word. Going through short keeps 0xFFFF as
  // -1, which the edit reads as no selection or as the end of the text.
  if (!c.m->edit) return CB_ERR;
  ::SendMessage(c.m->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(c.lParam))),
                static_cast<short>(HIWORD(c.lParam)));
  return TRUE;
}

LRESULT OnLimitText(Msg& c) {
  if (!c.m->edit) return CB_ERR;
  ::SendMessage(c.m->edit, EM_LIMITTEXT, c.wParam, 0);
  return TRUE;
}

LRESULT ComboMessage(Msg& c) {
  switch (c.msg) {
    case CB_ADDSTRING:
      return InsertAt(c.h, *c.s, *c.m, -1, c.lParam, true);
    case CB_INSERTSTRING:
      return OnInsertString(c);
    case CB_DELETESTRING:
      return OnDeleteString(c);
    case CB_RESETCONTENT:
      return OnResetContent(c);
    case CB_GETCOUNT:
      return static_cast<int>(c.m->items.size());
    case CB_GETCURSEL:
      return c.m->curSel;
    case CB_SETCURSEL:
      return OnSetCurSel(c);
    case CB_GETLBTEXT:
      return GetItemTextMessage(ItemAtParam(c.m->items, c.wParam), HasStrings(*c.s), c.lParam);
    case CB_GETLBTEXTLEN:
      return GetItemTextLengthMessage(ItemAtParam(c.m->items, c.wParam), HasStrings(*c.s));
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return OnFindString(c);
    case CB_SELECTSTRING:
      return OnSelectString(c);
    case CB_GETITEMDATA:
      return GetItemDataMessage(ItemAtParam(c.m->items, c.wParam));
    case CB_SETITEMDATA:
      return SetItemDataMessage(ItemAtParam(c.m->items, c.wParam), c.lParam);
    case CB_SHOWDROPDOWN:
      return OnShowDropDown(c);
    case CB_GETDROPPEDSTATE:
      return c.m->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      return OnGetDroppedControlRect(c);
    case CB_SETDROPPEDWIDTH:
      return OnSetDroppedWidth(c);
    case CB_GETDROPPEDWIDTH:
      return std::max(c.m->droppedWidth, c.s->rect.Width());
    case CB_SETITEMHEIGHT:
      return OnSetItemHeight(c);
    case CB_GETITEMHEIGHT:
      return OnGetItemHeight(c);
    case CB_SETEXTENDEDUI:
      return OnSetExtendedUi(c);
    case CB_GETEXTENDEDUI:
      return c.m->extendedUI ? TRUE : FALSE;
    case CB_GETTOPINDEX:
      return c.m->topIndex;
    case CB_SETTOPINDEX:
      return OnSetTopIndex(c);
    case CB_SETHORIZONTALEXTENT:
      return OnSetHorizontalExtent(c);
    case CB_GETHORIZONTALEXTENT:
      return c.m->horizontalExtent;
    case CB_GETEDITSEL:
      return OnGetEditSel(c);
    case CB_SETEDITSEL:
      return OnSetEditSel(c);
    case CB_LIMITTEXT:
      return OnLimitText(c);
    default:
      return c.Default();
  }
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_CREATE:
      return OnCreate(c);
    case WM_DESTROY:
      return OnDestroy(c);
    case WM_SETFONT:
      return OnSetFont(c);
    case WM_SIZE:
      LayoutEdit(c.h, *c.m);
      return 0;
    case WM_SETTEXT:
      return OnSetText(c);
    case WM_GETDLGCODE:
      return OnGetDlgCode(c);
    case WM_SETFOCUS:
      return OnSetFocus(c);
    case WM_KILLFOCUS:
      FocusLeft(c.h);
      return 0;
    case WM_COMMAND:
      return OnCommand(c);
    // Colour requests from the combo's child and list windows arrive here, and the group is passed
    // on as one.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return OnCtlColor(c);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_MOUSEWHEEL:
      return OnMouseWheel(c);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return OnKeyDown(c);
    case WM_CHAR:
      return OnChar(c);
    case WM_ENABLE:
      return OnEnable(c);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    // The clipboard messages act on the edit's text; without an edit there is nothing to cut, copy
    // or paste.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      return c.m->edit ? ::SendMessage(c.m->edit, c.msg, c.wParam, c.lParam) : 0;
    default:
      return ComboMessage(c);
  }
}

}  // namespace

LRESULT ComboBoxControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}

// Handles the popup's messages on behalf of its combo. Mouse moves change the highlight alone; the
// selection changes on release, and then the list closes.
LRESULT ComboListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboListLink* link = EnsureControlModel<ComboListLink>(list);
  HWND combo = link ? link->combo : nullptr;
  WindowState* s = WM().Find(combo);
  ComboBoxControl* m = ControlModel<ComboBoxControl>(combo);
  if (!s || !m) return DefWindowProc(list, msg, wParam, lParam);
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  const CRect client = WM().GetClientRect(list);
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on the list must not activate it, as the combo would lose the focus and cancel the
      // list.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      const int item = ListItemAt(*s, *m, pt, client);
      // Leaving the rows keeps the last highlight instead of clearing it.
      if (item >= 0 && item != m->hotItem) {
        m->hotItem = item;
        WM().Invalidate(list, nullptr, true);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press outside the list closes it; the press itself goes nowhere else.
      if (!client.PtInRect(pt)) CloseUp(combo, false);
      return 0;
    case WM_LBUTTONUP: {
      const int item = ListItemAt(*s, *m, pt, client);
      // The capture brings the release of the click that opened the list here too. It lies outside
      // the rows, so the list stays open.
      if (item < 0) return 0;
      // The selection is reported before CBN_SELENDOK and CBN_CLOSEUP, and closing is skipped if
      // the combo is gone.
      if (SelectByUser(combo, *m, item)) CloseUp(combo, true);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the mouse to another window closes the list.
      if (m->dropped && reinterpret_cast<HWND>(lParam) != list) CloseUp(combo, false);
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      const int count = static_cast<int>(m->items.size());
      // Three rows per wheel message, held within the items: from row 1 rolling up gives 0, and
      // with 10 items from row 8 rolling down gives 9. The inner 0 keeps the range valid for an
      // empty list.
      m->topIndex = std::clamp(m->topIndex + (delta > 0 ? -3 : 3), 0, std::max(0, count - 1));
      ControlChanged(combo, ControlChange::Scroll, false);
      WM().Invalidate(list, nullptr, true);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintList(list, combo);
      return 0;
    default:
      return DefWindowProc(list, msg, wParam, lParam);
  }
}
