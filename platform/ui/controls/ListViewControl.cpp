/*
 * Runs a list of rows and columns: rows and their state live in a ListViewControl model, column
 * widths and display order in a child header window. ListViewControlProc sends a message through
 * Dispatch to its handler and then, except for plain queries, brings the scroll bars in line.
 * Mouse handlers find a row with HitTest, and selection, focus and check changes from the user go
 * through ChangeState, which tells the parent before and after. A parent's handler may delete rows
 * or destroy the list, so much of the code looks the window and model up again after such calls.
 */
#include "platform/ui/controls/ListViewControl.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/LabelEdit.h"
#include "platform/ui/controls/StableSort.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ListViewControl>;

// OnTimer takes a WM_TIMER with this id as its own and passes the others to the default handling,
// so no other timer on the same window may use it.
constexpr UINT_PTR kHoverTimer = 0xFFF1;
constexpr int kCellPadding = 6;
constexpr int kCheckBoxSize = 13;
// Bytes, terminator included, offered to the parent for a text given on demand. A longer text has
// to come through a pointer of the parent's own, which ItemText accepts too.
constexpr std::size_t kDispInfoBuffer = 1024;

int Count(const ListViewControl& m) { return static_cast<int>(m.items.size()); }
bool Valid(const ListViewControl& m, int i) { return i >= 0 && i < Count(m); }
// There is no range check here, so the index must have passed Valid or a loop bound first. The
// reference ends as soon as rows are inserted, erased or moved, and so can't be carried across a
// notification.
ListViewItem& Item(ListViewControl& m, int i) { return m.items[static_cast<std::size_t>(i)]; }

// Readers treat a null result as a header without columns: width 0 and an empty order.
HeaderControl* HeaderOf(const ListViewControl& m) { return ControlModel<HeaderControl>(m.header); }
int ColumnCount(const ListViewControl& m) { return static_cast<int>(m.columns.size()); }

// The list's own columns hold no width. The header is the one source, so a width changed there
// counts here at once, with nothing to copy. A column without a header item has width 0.
int ColumnWidth(const ListViewControl& m, int col) {
  const HeaderControl* hm = HeaderOf(m);
  return hm && col >= 0 && col < static_cast<int>(hm->items.size())
             ? hm->items[static_cast<std::size_t>(col)].width
             : 0;
}

// Returned by value, so PaintListRowCells can loop over the order while a parent's handler, called
// inside that loop, changes the header.
std::vector<int> DisplayOrder(const ListViewControl& m) {
  const HeaderControl* hm = HeaderOf(m);
  return hm ? hm->order : std::vector<int>();
}

int TotalWidth(const ListViewControl& m) {
  // The header is looked up once: rows ask for their bounds at every paint.
  const HeaderControl* hm = HeaderOf(m);
  if (!hm) return 0;
  // The two vectors differ in length for a moment, since OnInsertColumn and OnDeleteColumn change
  // the list's columns before they message the header. The smaller count keeps the loop to columns
  // both sides know.
  const std::size_t columns = std::min(m.columns.size(), hm->items.size());
  int width = 0;
  for (std::size_t col = 0; col < columns; ++col) width += std::max(0, hm->items[col].width);
  return width;
}

// Rows begin at this y. RowTop, HitTest and CountPerPage all measure from it, so they have to
// share the value for a row to be clicked where it is painted.
int HeaderHeight(const WindowState& s, const ListViewControl& m) {
  if ((s.style & LVS_NOCOLUMNHEADER) || !m.header) return 0;
  WindowState* hs = WM().Find(m.header);
  return hs ? hs->rect.Height() : 0;
}

// Check boxes win over a state image list and take 13 + 3 = 16 pixels; otherwise it is the image's
// width plus a gap of 2. A width of 0 means column 0 has no state part, and HitTest then skips
// that test.
int StateImageWidth(const ListViewControl& m) {
  if (m.exStyle & LVS_EX_CHECKBOXES) return kCheckBoxSize + 3;
  if (m.stateImages) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m.stateImages, &cx, &cy);
    return cx + 2;
  }
  return 0;
}

int SmallImageWidth(const ListViewControl& m) {
  if (!m.smallImages) return 0;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(m.smallImages, &cx, &cy);
  return cx + 2;
}

// The tallest of text, images and check box sets one height for all rows, which lets row positions
// be found by multiplication. A text height of 16 gives 19; a 20-pixel image raises that to 21;
// check boxes ask for at least 15.
int RowHeight(HWND h, const ListViewControl& m) {
  int height = ControlTextMetrics(h).tmHeight + 3;
  for (HIMAGELIST list : {m.smallImages, m.stateImages}) {
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy)) height = std::max(height, cy + 1);
  }
  if (m.exStyle & LVS_EX_CHECKBOXES) height = std::max(height, kCheckBoxSize + 2);
  return height;
}

// Counts whole rows only: a client height of 200 with a 20-pixel header and 19-pixel rows gives
// 180 / 19 = 9. A small window can give 0, so code that moves by pages raises the result to 1.
int CountPerPage(HWND h, const WindowState& s, const ListViewControl& m) {
  const int height = WM().GetClientRect(h).Height() - HeaderHeight(s, m);
  return std::max(0, height / RowHeight(h, m));
}

// With a header of 20, rows of 19 and topIndex 5, item 7 starts at 20 + 2 * 19 = 58. An item above
// the top one gets a smaller y than the header's lower edge: item 4 starts at 1.
int RowTop(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  return HeaderHeight(s, m) + (item - m.topIndex) * RowHeight(h, m);
}

// Adds up the widths of the columns shown before this one, in display order rather than by index.
// With order 2, 0, 1, widths 50, 60, 70 by index and scrollX 10, column 0 starts at -10 + 70 = 60.
// A column missing from the order gets the right end of all columns.
int ColumnLeft(const ListViewControl& m, int col) {
  int left = -m.scrollX;
  for (int c : DisplayOrder(m)) {
    if (c == col) return left;
    left += std::max(0, ColumnWidth(m, c));
  }
  return left;
}

CRect CellRect(HWND h, const WindowState& s, const ListViewControl& m, int item, int col) {
  const int top = RowTop(h, s, m, item);
  const int left = ColumnLeft(m, col);
  return CRect(left, top, left + std::max(0, ColumnWidth(m, col)), top + RowHeight(h, m));
}

CRect BoundsRect(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  const int top = RowTop(h, s, m, item);
  return CRect(-m.scrollX, top, -m.scrollX + TotalWidth(m), top + RowHeight(h, m));
}

// The parts of column 0: state image, small image, label.
CRect StateIconRect(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  CRect r = CellRect(h, s, m, item, 0);
  r.left += 2;
  r.right = r.left + StateImageWidth(m);
  return r;
}

// The three parts of column 0 follow one another without gaps, so a missing image list, being 0
// wide, moves the label left by itself. With check boxes and 16-pixel small images the icon part
// runs from 18 to 36 within the cell and the label starts at 36.
CRect IconRect(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  CRect r = CellRect(h, s, m, item, 0);
  r.left += 2 + StateImageWidth(m);
  r.right = r.left + SmallImageWidth(m);
  return r;
}

CRect LabelRect(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  CRect r = CellRect(h, s, m, item, 0);
  r.left = IconRect(h, s, m, item).right;
  return r;
}

// The item's text, asking the parent for texts given on demand.
CString ItemText(HWND h, int item, int col) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || !Valid(*m, item)) return CString();
  ListViewItem& it = Item(*m, item);
  // A negative column becomes a huge unsigned number here, fails both size tests below and so
  // gives an empty text.
  const std::size_t c = static_cast<std::size_t>(col);
  if (c < it.callbacks.size() && it.callbacks[c]) {
    // The parent may fill this buffer or point pszText at a text of its own; both ways are read
    // below. `it` must not be used after the notification, because the handler may have changed
    // the items.
    std::vector<char> buffer(kDispInfoBuffer, '\0');
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = col;
    info.item.lParam = it.lParam;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    NotifyParent(h, info.hdr, LVN_GETDISPINFO);
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return CString();
    if (info.item.pszText == buffer.data()) {
      // Ends the text even when the parent filled the buffer to its last byte.
      buffer.back() = '\0';
      return CString(buffer.data());
    }
    return CString(info.item.pszText);
  }
  return c < it.texts.size() ? it.texts[c] : CString();
}

// The text and callback vectors grow together here, and the column handlers insert and erase in
// both, so an index valid for one is valid for the other. A negative column writes to column 0.
void SetItemTextAt(ListViewItem& item, int col, const char* text) {
  const std::size_t c = static_cast<std::size_t>(std::max(0, col));
  if (item.texts.size() <= c) {
    item.texts.resize(c + 1);
    item.callbacks.resize(c + 1, false);
  }
  // LPSTR_TEXTCALLBACK is a marker and not a readable string, so it is compared as a pointer
  // before anything is copied. From then on ItemText asks the parent for this cell, until a real
  // text is set.
  if (text == LPSTR_TEXTCALLBACK) {
    item.callbacks[c] = true;
    item.texts[c].Empty();
  } else {
    item.callbacks[c] = false;
    item.texts[c] = text ? CString(text) : CString();
  }
}

// Repaints one item's row across the whole client width (nothing when it is scrolled away).
void InvalidateRow(HWND h, const WindowState& s, const ListViewControl& m, int item) {
  const CRect client = WM().GetClientRect(h);
  CRect row = BoundsRect(h, s, m, item);
  row.left = 0;
  row.right = client.right;
  CRect visible;
  if (visible.IntersectRect(row, client)) WM().Invalidate(h, &visible, true);
}

// A change inside one item: observers hear of it and only its row is painted again.
void ItemChanged(HWND h, int item, UINT what) {
  ControlChanged(h, what, false);
  // Looked up only after the observers have been told, so the row is found and repainted by the
  // state that holds by then.
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (s && m && Valid(*m, item)) InvalidateRow(h, *s, *m, item);
}

// Changes an item's state as the list always does: LVN_ITEMCHANGING (the parent may refuse),
// then LVN_ITEMCHANGED. Returns whether the state is as asked.
bool ChangeState(HWND h, int item, UINT state, UINT mask) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || !Valid(*m, item)) return false;
  const UINT old = Item(*m, item).state;
  // Bits outside the mask keep their value. A selected item given LVIS_FOCUSED with mask
  // LVIS_FOCUSED ends up with both bits; state 0 with a mask of both clears both.
  const UINT changed = (old & ~mask) | (state & mask);
  // Without a difference the parent hears nothing, so callers such as OnSetItemState can run over
  // all rows without sorting out those already as wanted.
  if (changed == old) return true;
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.uOldState = old;
  nm.uNewState = changed;
  nm.uChanged = LVIF_STATE;
  nm.lParam = Item(*m, item).lParam;
  if (NotifyParent(h, nm.hdr, LVN_ITEMCHANGING)) return false;
  // The LVN_ITEMCHANGING handler may have deleted rows or the whole list, so both are tested again
  // before the state is written.
  if (!(m = ControlModel<ListViewControl>(h)) || !Valid(*m, item)) return false;
  Item(*m, item).state = changed;
  // A mask that touches the state image counts as a check change, even if it holds selection bits
  // as well.
  ItemChanged(h, item,
              (mask & LVIS_STATEIMAGEMASK) ? ControlChange::Check : ControlChange::Selection);
  NotifyParent(h, nm.hdr, LVN_ITEMCHANGED);
  // One item has the focus.
  if ((changed & LVIS_FOCUSED) && !(old & LVIS_FOCUSED) && (m = ControlModel<ListViewControl>(h))) {
    // Taking the focus from another row sets no focus bit, so the nested ChangeState call doesn't
    // enter this block and the recursion ends after one level.
    for (int i = 0; i < Count(*m); ++i) {
      if (i != item && (Item(*m, i).state & LVIS_FOCUSED)) ChangeState(h, i, 0, LVIS_FOCUSED);
      // The item asked for has been changed already, so the answer is true even though the list
      // has gone.
      if (!(m = ControlModel<ListViewControl>(h))) return true;
    }
  }
  return true;
}

// Deselects the other rows first and selects the wanted one last, so the parent doesn't see two
// selected rows on the way. With -1 it only clears the selection; focus and selection mark stay
// where they are.
void SelectOnly(HWND h, int item) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m) return;
  for (int i = 0; i < Count(*m); ++i) {
    if (i != item && (Item(*m, i).state & LVIS_SELECTED)) ChangeState(h, i, 0, LVIS_SELECTED);
    if (!(m = ControlModel<ListViewControl>(h))) return;
  }
  if (item >= 0) ChangeState(h, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if ((m = ControlModel<ListViewControl>(h)) && item >= 0) m->selectionMark = item;
}

// Scrolls no further than needed: an item above the page becomes the top row, one below it the
// last whole row. With a page of 9 and topIndex 0, item 12 gives 12 - 9 + 1 = 4, so rows 4 to 12
// show. A page of 0 has to count as 1, or the item itself would end up above the top.
void EnsureVisible(HWND h, int item) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m || !Valid(*m, item)) return;
  const int page = std::max(1, CountPerPage(h, *s, *m));
  const int before = m->topIndex;
  if (item < m->topIndex) m->topIndex = item;
  if (item >= m->topIndex + page) m->topIndex = item - page + 1;
  if (before != m->topIndex) ControlChanged(h, ControlChange::Scroll);
}

// Keeps the last page full: 30 rows at 9 to a page allow a topIndex of up to 21. The upper bound
// is held at 0 or more because std::clamp needs a low bound that isn't above the high one, which a
// list shorter than its page would otherwise break.
void ClampScroll(HWND h, const WindowState& s, ListViewControl& m) {
  const int page = CountPerPage(h, s, m);
  m.topIndex = std::clamp(m.topIndex, 0, std::max(0, Count(m) - std::max(1, page)));
  const int width = WM().GetClientRect(h).Width();
  m.scrollX = std::clamp(m.scrollX, 0, std::max(0, TotalWidth(m) - width));
}

void LayoutHeader(HWND h, const WindowState& s, ListViewControl& m) {
  if (!m.header || !WM().IsAlive(m.header)) return;
  WindowState* hs = WM().Find(m.header);
  const bool show = !(s.style & LVS_NOCOLUMNHEADER);
  if (show != static_cast<bool>(hs->style & WS_VISIBLE))
    WM().ShowWindow(m.header, show ? SW_SHOWNA : SW_HIDE);
  // The header spans all columns or the client area, whichever reaches further, and moves left
  // with the cells. With a client width of 300, columns of 500 in total and scrollX 30, the area
  // runs from -30 to 470.
  CRect area = WM().GetClientRect(h);
  area.left -= m.scrollX;
  area.right = std::max(area.right, area.left + TotalWidth(m));
  WINDOWPOS pos;
  HDLAYOUT layout{&area, &pos};
  ::SendMessage(m.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // Paint comes through here each time, so the header is moved only when its place really differs.
  if (hs && CRect(pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy) != hs->rect) {
    WM().SetWindowPos(m.header, nullptr, pos.x, pos.y, pos.cx, pos.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// `item` stays -1 unless the point is on a part of the row that reacts. The column may be set even
// then: a point in column 1 without full-row selection gives subItem 1 and item -1, which
// OnLButtonDown treats as empty space.
struct Hit {
  int item = -1;
  int subItem = 0;
  UINT flags = LVHT_NOWHERE;
};

Hit HitTest(HWND h, const WindowState& s, const ListViewControl& m, CPoint pt) {
  Hit hit;
  const CRect client = WM().GetClientRect(h);
  if (pt.y < HeaderHeight(s, m)) {
    hit.flags = LVHT_ABOVE;
    return hit;
  }
  if (pt.y >= client.bottom) {
    hit.flags = LVHT_BELOW;
    return hit;
  }
  // Points above the rows have been dealt with, so the division isn't given a negative number.
  // Header 20, rows of 19, topIndex 5 and y 60 give 5 + 40 / 19 = 7.
  const int item = m.topIndex + (pt.y - HeaderHeight(s, m)) / RowHeight(h, m);
  if (!Valid(m, item)) return hit;
  for (int col = 0; col < ColumnCount(m); ++col) {
    const CRect cell = CellRect(h, s, m, item, col);
    if (pt.x >= cell.left && pt.x < cell.right) hit.subItem = col;
  }
  const bool fullRow = (m.exStyle & LVS_EX_FULLROWSELECT) != 0;
  // The order of these tests matters. With full-row selection the label test covers the whole row,
  // images included, so a click on a check box would count as the label if the narrower parts
  // weren't asked first.
  if (StateImageWidth(m) && StateIconRect(h, s, m, item).PtInRect(pt)) {
    hit.flags = LVHT_ONITEMSTATEICON;
  } else if (SmallImageWidth(m) && IconRect(h, s, m, item).PtInRect(pt)) {
    hit.flags = LVHT_ONITEMICON;
  } else if (LabelRect(h, s, m, item).PtInRect(pt) ||
             (fullRow && BoundsRect(h, s, m, item).PtInRect(pt))) {
    hit.flags = LVHT_ONITEMLABEL;
  } else {
    hit.flags = pt.x < 0 ? LVHT_TOLEFT : LVHT_NOWHERE;
    if (hit.flags == LVHT_NOWHERE && pt.x >= TotalWidth(m) - m.scrollX) hit.flags = LVHT_NOWHERE;
    return hit;
  }
  hit.item = item;
  return hit;
}

LRESULT NotifyActivate(HWND h, UINT code, const Hit& hit, CPoint pt) {
  NMITEMACTIVATE nm;
  nm.iItem = hit.item;
  nm.iSubItem = hit.subItem;
  nm.ptAction = pt;
  // Callers may get here after selection handlers have run, so the row is tested again before its
  // lParam is read; without the row the parent gets the rest of the record.
  if (ListViewControl* m = ControlModel<ListViewControl>(h); m && Valid(*m, hit.item))
    nm.lParam = Item(*m, hit.item).lParam;
  if (GetKeyState(VK_SHIFT) & 0x8000) nm.uKeyFlags |= 0x0004;    // LVKF_SHIFT
  if (GetKeyState(VK_CONTROL) & 0x8000) nm.uKeyFlags |= 0x0002;  // LVKF_CONTROL
  return NotifyParent(h, nm.hdr, code);
}

void ToggleCheck(HWND h, int item) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || !Valid(*m, item)) return;
  // The state image number sits in bits 12 to 15, with 1 for an empty box and 2 for a checked one.
  // Only 2 goes back to 1; any other value, 0 included, becomes 2.
  const UINT image = (Item(*m, item).state & LVIS_STATEIMAGEMASK) >> 12;
  ChangeState(h, item, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Ctrl toggles one row and moves the mark, Shift selects the span from the mark, and neither key
// picks the row alone. Ctrl is tested first, so both keys together toggle. A single-selection list
// ignores both.
void UserSelect(HWND h, int item) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m || !Valid(*m, item)) return;
  const bool single = (s->style & LVS_SINGLESEL) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) && !single;
  // Without a mark a span has no start, so Shift then acts like a plain click, which sets the mark
  // for the next time.
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) && !single && m->selectionMark >= 0;
  if (control) {
    const bool selected = Item(*m, item).state & LVIS_SELECTED;
    ChangeState(h, item, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                LVIS_SELECTED | LVIS_FOCUSED);
    if ((m = ControlModel<ListViewControl>(h))) m->selectionMark = item;
  } else if (shift) {
    const int from = std::min(m->selectionMark, item), to = std::max(m->selectionMark, item);
    // Every row is visited, so those outside the span lose their selection. The mark itself stays:
    // with the mark at 4, Shift on 7 selects 4 to 7, and Shift on 2 after that selects 2 to 4.
    for (int i = 0; i < Count(*m); ++i) {
      ChangeState(h, i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
      if (!(m = ControlModel<ListViewControl>(h))) return;
    }
    ChangeState(h, item, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(h, item);
  }
  EnsureVisible(h, item);
}

int FocusedItem(const ListViewControl& m) {
  for (int i = 0; i < Count(m); ++i) {
    if (m.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) return i;
  }
  return -1;
}

void EndLabelEdit(HWND h, bool accept) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || !m->edit) return;
  HWND edit = m->edit;
  const int item = m->editItem;
  // Cleared before any message goes out. If something below leads back here, the second call finds
  // no edit and returns instead of ending the same edit twice.
  m->edit = nullptr;
  m->editItem = -1;
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  std::string buffer = LabelEditText(edit).Str();
  // A null text tells the parent that the edit was cancelled, and its answer then changes nothing.
  info.item.pszText = accept ? buffer.data() : nullptr;
  info.item.cchTextMax = static_cast<int>(buffer.size() + 1);
  if ((m = ControlModel<ListViewControl>(h)) && Valid(*m, item))
    info.item.lParam = Item(*m, item).lParam;
  const LRESULT keep = NotifyParent(h, info.hdr, LVN_ENDLABELEDIT);
  // The new text is stored only on a nonzero answer, so a parent that answers 0 keeps the old
  // label. The item is looked up again because the handler may have removed it.
  if (accept && keep && (m = ControlModel<ListViewControl>(h)) && Valid(*m, item)) {
    SetItemTextAt(Item(*m, item), 0, buffer.c_str());
    ControlChanged(h, ControlChange::Items);
  }
  // Runs whatever the parent answered, since the model has already let go of the edit window and
  // nothing else would close it.
  CloseLabelEdit(h, edit);
}

HWND BeginLabelEdit(HWND h, int item) {
  // The list has one edit at a time. A running one is ended first, with its text accepted, and the
  // item is looked at only afterwards because that step can change the items.
  EndLabelEdit(h, true);
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m || !Valid(*m, item)) return nullptr;
  const CString text = ItemText(h, item, 0);
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  std::string buffer = text.Str();
  info.item.pszText = buffer.data();
  info.item.lParam = Item(*m, item).lParam;
  if (NotifyParent(h, info.hdr, LVN_BEGINLABELEDIT)) return nullptr;  // refused
  if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h)) || !Valid(*m, item))
    return nullptr;
  EnsureVisible(h, item);
  const CRect r = LabelRect(h, *s, *m, item);
  // At least 40 pixels wide, so a narrow column still leaves room to type.
  HWND edit = CreateLabelEdit(h, r, std::max(r.Width(), 40), text.GetString());
  if (!edit || !(m = ControlModel<ListViewControl>(h))) return nullptr;
  // Stored before the focus moves, so messages caused by the focus change already find the edit in
  // the model.
  m->edit = edit;
  m->editItem = item;
  FocusLabelEdit(edit);
  return edit;
}

void DeleteAt(HWND h, int item) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || !Valid(*m, item)) return;
  // Serials come from a counter that OnInsertItem only counts up, so one stays with its row while
  // indexes shift.
  const std::uint64_t serial = Item(*m, item).serial;
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.lParam = Item(*m, item).lParam;
  NotifyParent(h, nm.hdr, LVN_DELETEITEM);
  // The handler may have changed the list: take the item out by identity.
  if (!(m = ControlModel<ListViewControl>(h))) return;
  auto it = std::find_if(m->items.begin(), m->items.end(),
                         [serial](const ListViewItem& i) { return i.serial == serial; });
  if (it == m->items.end()) return;
  const int at = static_cast<int>(it - m->items.begin());
  m->items.erase(it);
  // The mark follows its row: with the mark at 5, deleting row 3 moves it to 4 and deleting row 5
  // clears it. Once cleared to -1 it can't pass the second test, because `at` is 0 or more.
  if (m->selectionMark == at) m->selectionMark = -1;
  if (m->selectionMark > at) --m->selectionMark;
  if (m->hotItem >= Count(*m)) m->hotItem = -1;
  // Fewer rows can leave topIndex beyond the last full page, so the scroll position is limited
  // again before the change is announced.
  if (WindowState* s = WM().Find(h)) ClampScroll(h, *s, *m);
  ControlChanged(h, ControlChange::Items);
}

void DeleteAll(HWND h) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || m->items.empty()) return;
  NMLISTVIEW all;
  all.iItem = -1;
  NotifyParent(h, all.hdr, LVN_DELETEALLITEMS);
  if (!(m = ControlModel<ListViewControl>(h))) return;
  // Every row hears of its deletion, whatever the parent answered above.
  std::vector<ListViewItem> gone = std::move(m->items);
  // The model is empty before the parent hears of single rows, so a handler that sends the list a
  // message finds no row it could delete a second time. `gone` keeps the lParam values until the
  // loop is through, and the indexes reported are those from before the deletion.
  m->items.clear();
  m->topIndex = m->scrollX = 0;
  m->selectionMark = m->hotItem = -1;
  for (std::size_t i = 0; i < gone.size(); ++i) {
    NMLISTVIEW nm;
    nm.iItem = static_cast<int>(i);
    nm.lParam = gone[i].lParam;
    NotifyParent(h, nm.hdr, LVN_DELETEITEM);
  }
  ControlChanged(h, ControlChange::Items);
}

int AutoWidth(HWND h, int col, bool withHeader) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m) return 0;
  int width = 0;
  for (int i = 0; i < Count(*m); ++i) {
    // ItemText may call the parent, so the model is looked up again after every row. Rows scrolled
    // out of sight are measured too, which makes the cost grow with the whole list.
    width = std::max(width, ControlTextWidth(h, ItemText(h, i, col).Str()));
    if (!(m = ControlModel<ListViewControl>(h))) return width;
  }
  // Text 80 pixels wide gives 92 with padding on both sides, and column 0 adds room for its
  // images. With the header counted, a title of 90 pixels asks for 90 + 12 + 6 = 108.
  width += 2 * kCellPadding;
  if (col == 0) width += StateImageWidth(*m) + SmallImageWidth(*m);
  if (withHeader) {
    if (HeaderControl* hm = HeaderOf(*m); hm && col < static_cast<int>(hm->items.size())) {
      width =
          std::max(width, ControlTextWidth(h, hm->items[static_cast<std::size_t>(col)].text.Str()) +
                              2 * kCellPadding + 6);
    }
  }
  return width;
}

void SetColumnWidth(HWND h, int col, int cx) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!m || col < 0 || col >= ColumnCount(*m)) return;
  // AutoWidth gives 0 or more, so its result can't be taken for the second automatic code tested
  // next.
  if (cx == LVSCW_AUTOSIZE) cx = AutoWidth(h, col, false);
  if (cx == LVSCW_AUTOSIZE_USEHEADER) {
    cx = AutoWidth(h, col, true);
    // The last column takes what is left of the client area.
    if ((m = ControlModel<ListViewControl>(h)) && col == ColumnCount(*m) - 1) {
      // The client width less the other columns: 400 with 350 in total, 80 of them in this column,
      // leaves 400 - (350 - 80) = 130. It wins only over a smaller width. Last means the highest
      // index here, not the rightmost place on screen.
      const int rest = WM().GetClientRect(h).Width() - (TotalWidth(*m) - ColumnWidth(*m, col));
      cx = std::max(cx, rest);
    }
  }
  if (!(m = ControlModel<ListViewControl>(h))) return;
  HDITEM hdi;
  hdi.mask = HDI_WIDTH;
  hdi.cxy = std::max(0, cx);
  ::SendMessage(m->header, HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
  ControlChanged(h, ControlChange::Layout);
}

struct CellColors {
  COLORREF text;
  COLORREF back;
};

void DrawCheckBox(CDC& dc, const CRect& area, UINT stateImage) {
  // The box is centred in the row's height: 19 pixels leave 6 over, so it starts 3 below the top.
  // Its bottom follows from that top on the next statement.
  CRect box(area.left, area.top + (area.Height() - kCheckBoxSize) / 2, area.left + kCheckBoxSize,
            0);
  box.bottom = box.top + kCheckBoxSize;
  dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (stateImage == 2 ? DFCS_CHECKED : 0));
}

void DrawCell(HWND h, const WindowState& s, const ListViewControl& m, CDC& dc, int item, int col,
              const CellColors& colors, bool highlight) {
  CRect cell = CellRect(h, s, m, item, col);
  const ListViewItem& it = m.items[static_cast<std::size_t>(item)];
  const bool fullRow = (m.exStyle & LVS_EX_FULLROWSELECT) != 0;
  CellColors use = colors;
  // Without full-row selection only column 0 shows the highlight, and the other cells keep the
  // colours they came with. A highlighted cell takes the system colours instead, even over colours
  // set by the parent's custom drawing.
  if (highlight && (fullRow || col == 0)) {
    const bool focused = WM().GetFocus() == h;
    // A list without the focus gets here only under LVS_SHOWSELALWAYS, as PaintListRow decides,
    // and then uses the plainer face colour.
    use.back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    use.text = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  }
  CRect textRect = cell;
  if (col == 0) {
    if (m.exStyle & LVS_EX_CHECKBOXES) {
      DrawCheckBox(dc, StateIconRect(h, s, m, item), (it.state & LVIS_STATEIMAGEMASK) >> 12);
    } else if (m.stateImages && (it.state & LVIS_STATEIMAGEMASK)) {
      const CRect r = StateIconRect(h, s, m, item);
      // State images count from 1, with 0 for none, while an image list counts from 0: state 2
      // draws image 1.
      ImageList_Draw(m.stateImages, static_cast<int>(((it.state & LVIS_STATEIMAGEMASK) >> 12) - 1),
                     dc.GetSafeHdc(), r.left, r.top, ILD_TRANSPARENT);
    }
    if (m.smallImages && it.image >= 0) {
      const CRect r = IconRect(h, s, m, item);
      ImageList_Draw(m.smallImages, it.image, dc.GetSafeHdc(), r.left, r.top, ILD_TRANSPARENT);
    }
    textRect.left = LabelRect(h, s, m, item).left;
  }
  if (use.back != CLR_NONE && use.back != CLR_DEFAULT) {
    // The images of column 0 are already drawn by now, and a fill across the whole cell would
    // cover them, so the fill starts at the label.
    CRect fill = col == 0 ? textRect : cell;
    dc.FillSolidRect(fill, use.back);
  }
  textRect.DeflateRect(col == 0 ? 2 : kCellPadding, 0);
  const int fmt = m.columns[static_cast<std::size_t>(col)].fmt & LVCFMT_JUSTIFYMASK;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(use.text);
  // ItemText may call the parent, so nothing of `m` or `it` is read after it; the justification
  // was fetched beforehand. PaintListRowCells looks the model up again before the next cell.
  dc.DrawText(ItemText(h, item, col), &textRect,
              (fmt == LVCFMT_RIGHT    ? DT_RIGHT
               : fmt == LVCFMT_CENTER ? DT_CENTER
                                      : DT_LEFT) |
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// What every row of one paint of a list shares: its device context, the custom-draw record the
// parent hears, the list's font.
struct ListPaintContext {
  HWND h;
  CDC& dc;
  // One record serves the whole paint and keeps what the parent wrote into it, so each stage has
  // to set again the fields it depends on.
  NMLVCUSTOMDRAW& cd;
  CFont* listFont;
  bool focused;
};

// One row being painted: its custom-draw state, colours and font, and what the parent answered
// for it.
struct ListRowPaint {
  int item = 0;
  UINT state = 0;
  LPARAM lParam = 0;
  CellColors colors{};
  CFont* font = nullptr;
  // Stays at the default when the parent didn't ask to hear of rows, and then no stage for cells
  // or for the finished row follows.
  LRESULT answer = CDRF_DODEFAULT;
};

// Whether the list and its row are still there after the parent heard of a paint.
bool ListRowStillThere(HWND h, int item) {
  if (!WM().Find(h)) return false;
  const ListViewControl* m = ControlModel<ListViewControl>(h);
  return m && Valid(*m, item);
}

// The custom-draw record for a row (`stage` CDDS_ITEMPREPAINT, `col` 0) or one of its cells,
// before it is painted.
void FillListPrepaint(NMLVCUSTOMDRAW& cd, DWORD stage, const ListRowPaint& row, const CRect& rect,
                      int col, const CellColors& colors) {
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row.item);
  cd.nmcd.rc = rect;
  // The parent may change the state and colours in the record, and AskListRowPrepaint reads them
  // back. Clearing CDIS_SELECTED there, for example, paints a selected row without its highlight.
  cd.nmcd.uItemState = row.state;
  cd.nmcd.lItemlParam = row.lParam;
  cd.iSubItem = col;
  cd.clrText = colors.text;
  cd.clrTextBk = colors.back;
}

// The parent's say over a row before it is painted: Skip when it painted the row itself, Gone
// when the list went away meanwhile.
enum class ListRowPrepaint { Paint, Skip, Gone };

ListRowPrepaint AskListRowPrepaint(const ListPaintContext& p, const CRect& bounds,
                                   ListRowPaint& row) {
  FillListPrepaint(p.cd, CDDS_ITEMPREPAINT, row, bounds, 0, row.colors);
  row.answer = NotifyParent(p.h, p.cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!ListRowStillThere(p.h, row.item)) return ListRowPrepaint::Gone;
  if (row.answer & CDRF_SKIPDEFAULT) {
    // A row the parent painted itself never reaches the end of PaintListRow, where the stage after
    // painting is normally sent, so it is sent from here if asked for.
    if (row.answer & CDRF_NOTIFYPOSTPAINT) {
      p.cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      NotifyParent(p.h, p.cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
    return ListRowPrepaint::Skip;
  }
  row.state = p.cd.nmcd.uItemState;
  const COLORREF listText = ControlModel<ListViewControl>(p.h)->textColor;
  // CLR_DEFAULT as text colour turns into the list's own. The background goes on unchanged: for
  // CLR_DEFAULT and CLR_NONE DrawCell fills nothing, and what was painted before shows through.
  row.colors = {p.cd.clrText == CLR_DEFAULT ? listText : p.cd.clrText, p.cd.clrTextBk};
  // With CDRF_NEWFONT the parent has selected its font into the device context. It is taken from
  // there so that every cell of the row can select it again.
  if (row.answer & CDRF_NEWFONT) row.font = p.dc.GetCurrentFont();
  return ListRowPrepaint::Paint;
}

// A row's cells in display order; false when the list went away meanwhile.
bool PaintListRowCells(const ListPaintContext& p, const ListRowPaint& row, bool highlight) {
  const HWND h = p.h;
  const WindowState* s = nullptr;
  const ListViewControl* m = ControlModel<ListViewControl>(h);
  for (int col : DisplayOrder(*m)) {
    // Custom drawing of the cell before, or its text asked for on demand, may have removed the
    // list, the row or a column, so all of them are tested for each cell.
    if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h)) || !Valid(*m, row.item) ||
        col >= ColumnCount(*m))
      return false;
    const CRect rect = CellRect(h, *s, *m, row.item, col);
    // A column of width 0 is neither drawn nor announced to the parent.
    if (rect.Width() <= 0) continue;
    CellColors cell = row.colors;
    // The cell before may have left another font selected by its custom drawing.
    p.dc.SelectObject(row.font);
    if (row.answer & CDRF_NOTIFYSUBITEMDRAW) {
      FillListPrepaint(p.cd, CDDS_ITEMPREPAINT | CDDS_SUBITEM, row, rect, col, cell);
      const LRESULT subAnswer = NotifyParent(h, p.cd.nmcd.hdr, NM_CUSTOMDRAW);
      if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h)) || !Valid(*m, row.item))
        return false;
      if (subAnswer & CDRF_SKIPDEFAULT) continue;
      cell = {p.cd.clrText == CLR_DEFAULT ? m->textColor : p.cd.clrText, p.cd.clrTextBk};
      // Only an answer with CDRF_NEWFONT lets a font the handler selected stay for this cell;
      // otherwise the row's font comes back.
      if (!(subAnswer & CDRF_NEWFONT)) p.dc.SelectObject(row.font);
    }
    DrawCell(h, *s, *m, p.dc, row.item, col, cell, highlight);
  }
  return true;
}

// The grid lines under and beside a row's cells, and the focus rectangle.
void PaintListRowLinesAndFocus(const ListPaintContext& p, const WindowState& s,
                               const ListViewControl& m, const ListRowPaint& row) {
  // The lines lie on the last pixel row and column inside the cells, so they have to come after
  // the cells, whose fill would cover them.
  if (m.exStyle & LVS_EX_GRIDLINES) {
    const CRect bounds = BoundsRect(p.h, s, m, row.item);
    p.dc.FillSolidRect(CRect(bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom),
                       GetSysColor(COLOR_BTNFACE));
    for (int col = 0; col < ColumnCount(m); ++col) {
      const CRect cell = CellRect(p.h, s, m, row.item, col);
      p.dc.FillSolidRect(CRect(cell.right - 1, cell.top, cell.right, cell.bottom),
                         GetSysColor(COLOR_BTNFACE));
    }
  }
  // The parent may have set CDIS_FOCUS in the record itself, so the list's focus is tested as
  // well: without it no rectangle is drawn.
  if ((row.state & CDIS_FOCUS) && p.focused) {
    CRect focusRect = (m.exStyle & LVS_EX_FULLROWSELECT) ? BoundsRect(p.h, s, m, row.item)
                                                         : LabelRect(p.h, s, m, row.item);
    p.dc.DrawFocusRect(&focusRect);
  }
}

// One row, with the parent's custom drawing where it asked for it (`answer`: its answer to the
// paint's start); false when the list went away meanwhile.
bool PaintListRow(const ListPaintContext& p, int item, LRESULT answer) {
  const HWND h = p.h;
  const WindowState* s = WM().Find(h);
  const ListViewControl* m = ControlModel<ListViewControl>(h);
  // Read only until the parent is asked below. From there on the row's values come from `row`,
  // because the handler may have changed the items.
  const ListViewItem& it = m->items[static_cast<std::size_t>(item)];
  ListRowPaint row;
  row.item = item;
  // A text background of CLR_DEFAULT stands for the list's background colour, as in the answer to
  // LVM_GETTEXTBKCOLOR.
  row.colors = {m->textColor, m->textBkColor == CLR_DEFAULT ? m->bkColor : m->textBkColor};
  if (it.state & LVIS_SELECTED) row.state |= CDIS_SELECTED;
  if ((it.state & LVIS_FOCUSED) && p.focused) row.state |= CDIS_FOCUS;
  row.lParam = it.lParam;
  row.font = p.listFont;
  if (answer & CDRF_NOTIFYITEMDRAW) {
    const ListRowPrepaint step = AskListRowPrepaint(p, BoundsRect(h, *s, *m, item), row);
    // A skipped row counts as done, so Paint goes on with the next one; only a list or row that
    // has gone ends the paint.
    if (step != ListRowPrepaint::Paint) return step == ListRowPrepaint::Skip;
    s = WM().Find(h);
    m = ControlModel<ListViewControl>(h);
  }
  const bool highlight =
      (row.state & CDIS_SELECTED) && (p.focused || (s->style & LVS_SHOWSELALWAYS));
  // The cells fill their own backgrounds too, but column 0 does so only from its label on. This
  // fill gives the part behind its images the highlight as well.
  if (highlight && (m->exStyle & LVS_EX_FULLROWSELECT)) {
    p.dc.FillSolidRect(BoundsRect(h, *s, *m, item),
                       GetSysColor(p.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  }
  if (!PaintListRowCells(p, row, highlight)) return false;
  if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h))) return false;
  p.dc.SelectObject(p.listFont);
  PaintListRowLinesAndFocus(p, *s, *m, row);
  if (row.answer & CDRF_NOTIFYPOSTPAINT) {
    p.cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    p.cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    p.cd.nmcd.rc = BoundsRect(h, *s, *m, item);
    NotifyParent(h, p.cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  return true;
}

void Paint(HWND h) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m) return;
  // Comes first because it may move the header, and the header's height decides where the rows
  // begin.
  LayoutHeader(h, *s, *m);
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* listFont = CFont::FromHandle(ControlFontHandle(h));
  dc.SelectObject(listFont);
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, m->bkColor);
  NMLVCUSTOMDRAW cd;
  cd.nmcd.hdc = dc.GetSafeHdc();
  cd.nmcd.rc = client;
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  // This one answer steers the rest: CDRF_SKIPDEFAULT ends the paint, CDRF_NOTIFYITEMDRAW makes
  // PaintListRow ask about each row, and CDRF_NOTIFYPOSTPAINT brings a last call after the rows.
  const LRESULT answer = NotifyParent(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h))) return;
  if (answer & CDRF_SKIPDEFAULT) return;
  const ListPaintContext context{h, dc, cd, listFont, WM().GetFocus() == h};
  // Whole rows and a partial last one; none wholly below the client area.
  const int rowHeight = std::max(1, RowHeight(h, *m));
  // Rounds up: 180 pixels for rows of 19 give (180 + 18) / 19 = 10, nine whole rows and part of a
  // tenth. The lower bound of 0 covers a client area smaller than its header.
  const int rows = std::max(0, client.Height() - HeaderHeight(*s, *m) + rowHeight - 1) / rowHeight;
  for (int item = m->topIndex; item < std::min(Count(*m), m->topIndex + rows); ++item) {
    if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h)) || !Valid(*m, item)) return;
    // Rows outside the area being painted keep their picture.
    CRect row = BoundsRect(h, *s, *m, item);
    row.left = 0;
    row.right = client.right;
    if (!dc.RectVisible(&row)) continue;
    if (!PaintListRow(context, item, answer)) return;
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    cd.nmcd.rc = client;
    NotifyParent(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// A header notification, passed on to the list's parent; the list acts on some of them.
LRESULT FromHeader(HWND h, NMHDR* nm) {
  WindowState* s = WM().Find(h);
  if (!s) return 0;
  // The parent hears first, with the header's id in wParam, and its answer is what the header gets
  // back in the end, whatever the list does in between.
  LRESULT answer =
      s->parent ? ::SendMessage(s->parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
  if (!WM().IsAlive(h)) return answer;
  switch (nm->code) {
    case HDN_ITEMCHANGED:
    case HDN_ENDDRAG:
      WM().Invalidate(h, nullptr, true);
      break;
    case HDN_ITEMCLICK:
      // A header click can reach the parent twice: as the HDN_ITEMCLICK passed on above and as
      // LVN_COLUMNCLICK, with item -1 and the column in iSubItem. LVS_NOSORTHEADER drops only the
      // second.
      if (!(s->style & LVS_NOSORTHEADER)) {
        NMLISTVIEW click;
        click.iItem = -1;
        click.iSubItem = reinterpret_cast<NMHEADER*>(nm)->iItem;
        NotifyParent(h, click.hdr, LVN_COLUMNCLICK);
      }
      break;
    case HDN_DIVIDERDBLCLICK:
      // A nonzero answer leaves the width to the parent; on 0 the list fits the column to its
      // contents and title.
      if (!answer)
        SetColumnWidth(h, reinterpret_cast<NMHEADER*>(nm)->iItem, LVSCW_AUTOSIZE_USEHEADER);
      break;
    default:
      break;
  }
  return answer;
}

void OnKeyDown(HWND h, UINT vk) {
  NMLVKEYDOWN key;
  key.wVKey = static_cast<WORD>(vk);
  // The parent hears of every key before the list acts on it, also of keys the list doesn't use
  // and when there are no items.
  NotifyParent(h, key.hdr, LVN_KEYDOWN);
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m || m->items.empty()) return;
  // Is -1 when no row has the focus. The sums below allow for that: Down goes to row 0, and Up is
  // held at 0.
  const int focus = FocusedItem(*m);
  const int page = std::max(1, CountPerPage(h, *s, *m));
  int target;
  switch (vk) {
    case VK_UP:
      target = std::max(0, focus - 1);
      break;
    case VK_DOWN:
      target = std::min(Count(*m) - 1, focus + 1);
      break;
    case VK_PRIOR:
      // Paging keeps one row of the old page in view. From row 20 with a page of 9, Page Up goes
      // to 20 - 9 + 1 = 12 and Page Down to 20 + 9 - 1 = 28, each held within the list.
      target = std::max(0, focus - page + 1);
      break;
    case VK_NEXT:
      target = std::min(Count(*m) - 1, std::max(0, focus) + page - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count(*m) - 1;
      break;
    case VK_SPACE:
      if (focus < 0) return;
      // In a check list Space toggles the box and leaves the selection alone. Otherwise it acts
      // only with Ctrl, where UserSelect toggles the focused row.
      if (m->exStyle & LVS_EX_CHECKBOXES) return ToggleCheck(h, focus);
      if (GetKeyState(VK_CONTROL) & 0x8000) UserSelect(h, focus);
      return;
    case VK_F2:
      if ((s->style & LVS_EDITLABELS) && focus >= 0) BeginLabelEdit(h, focus);
      return;
    default:
      return;
  }
  // Ctrl with a movement key moves the focus and leaves selection and mark untouched, so Ctrl and
  // Space can then toggle rows that lie apart.
  if (GetKeyState(VK_CONTROL) & 0x8000) {
    ChangeState(h, target, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(h, target);
  } else {
    UserSelect(h, target);
  }
}

void OnChar(HWND h, char32_t ch) {
  ListViewControl* m = ControlModel<ListViewControl>(h);
  // Characters below 32, such as Enter, Escape and Backspace, don't become part of the search
  // text.
  if (!m || ch < 32 || m->items.empty()) return;
  const std::int64_t now = GetClock().TickMs();
  // A pause of more than 1000 ms starts a new search text; quicker typing makes the old one
  // longer.
  if (now - m->typedAt > 1000) m->typed.Empty();
  m->typedAt = now;
  m->typed += CString(EncodeUtf8(ch));
  const int start = std::max(0, FocusedItem(*m));
  const CString prefix = m->typed;
  for (int n = 0; n < Count(*m); ++n) {
    // A prefix of length 1 looks from the row after the focused one, so the same letter typed
    // again after a pause moves to the next match. A longer prefix starts at the focused row,
    // which may still fit. With the focus on row 3, "b" starts at 4 and "be" at 3; the remainder
    // wraps round the end.
    const int i = (start + (prefix.GetLength() == 1 ? 1 : 0) + n) % Count(*m);
    if (StartsWithNoCase(ItemText(h, i, 0), prefix)) {
      UserSelect(h, i);
      return;
    }
    if (!(m = ControlModel<ListViewControl>(h))) return;
  }
}

void Scroll(HWND h, int dx, int dy) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m) return;
  const int rowHeight = RowHeight(h, *m);
  // The distance comes in pixels but the list moves by whole rows, so part of a row counts as a
  // full one in either direction. With rows of 19, 20 gives (20 + 18) / 19 = 2 and -1 gives -1;
  // exact multiples stay exact.
  m->topIndex += dy >= 0 ? (dy + rowHeight - 1) / rowHeight : -((-dy + rowHeight - 1) / rowHeight);
  m->scrollX += dx;
  // The limits come before the header's layout, which would otherwise be done for a scrollX that
  // isn't kept.
  ClampScroll(h, *s, *m);
  LayoutHeader(h, *s, *m);
  ControlChanged(h, ControlChange::Scroll);
}

// Draws the label in highlight colours into a memory context of the label's size and puts the
// recorded picture into a new image list with one image. The list isn't kept here, so releasing it
// is up to the caller. An item out of range gives null.
HIMAGELIST CreateDragImage(HWND h, int item, CPoint* upperLeft) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  if (!s || !m || !Valid(*m, item)) return nullptr;
  // Measured before the text is fetched: ItemText may call the parent, and `s` and `m` aren't used
  // after it.
  const CRect label = LabelRect(h, *s, *m, item);
  const CString text = ItemText(h, item, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, label.Width(), label.Height());
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  dc.FillSolidRect(CRect(CPoint(0, 0), label.Size()), GetSysColor(COLOR_HIGHLIGHT));
  dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect r(2, 0, label.Width(), label.Height());
  dc.DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  std::shared_ptr<const DisplayList> picture = dc.GetRecord();
  dc.SelectObject(old);
  HIMAGELIST list = ImageList_Create(label.Width(), label.Height(), ILC_COLOR32 | ILC_MASK, 1, 0);
  ImageList_AddPicture(list, picture);
  if (upperLeft) *upperLeft = label.TopLeft();
  return list;
}

LRESULT OnCreate(Msg& c) {
  c.m->bkColor = GetSysColor(COLOR_WINDOW);
  c.m->textColor = GetSysColor(COLOR_WINDOWTEXT);
  CREATESTRUCT cs;
  cs.lpszClass = "SysHeader32";
  cs.style = WS_CHILD | HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG |
             ((c.s->style & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE) |
             ((c.s->style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  cs.dwExStyle = WS_EX_NOPARENTNOTIFY;
  cs.hwndParent = c.h;
  cs.hMenuOrId = 0;
  c.m->header = WM().Create(cs, nullptr);
  // An answer of -1 to WM_CREATE makes the list's own creation fail. Without a header there would
  // be nowhere to keep widths and order.
  if (!c.m->header) return -1;
  if ((c.s = WM().Find(c.h)) && (c.m = ControlModel<ListViewControl>(c.h)))
    LayoutHeader(c.h, *c.s, *c.m);
  return 0;
}

// The edit goes first, its text dropped. DeleteAll then sends LVN_DELETEITEM for each row, which
// gives the parent its chance to free what it keeps behind lParam.
LRESULT OnDestroy(Msg& c) {
  EndLabelEdit(c.h, false);
  DeleteAll(c.h);
  return 0;
}

LRESULT OnSetFont(Msg& c) {
  c.Default();
  // The header shows its titles in the same font, and its layout is done again because a new font
  // may ask for another height.
  if (c.m->header) ::SendMessage(c.m->header, WM_SETFONT, c.wParam, c.lParam);
  if ((c.s = WM().Find(c.h)) && (c.m = ControlModel<ListViewControl>(c.h)))
    LayoutHeader(c.h, *c.s, *c.m);
  return 0;
}

LRESULT OnResize(Msg& c) {
  // By Windows convention the default handling of WM_WINDOWPOSCHANGED sends WM_SIZE, so it has to
  // run; window and model are looked up only after it.
  if (c.msg == WM_WINDOWPOSCHANGED) c.Default();
  if ((c.s = WM().Find(c.h)) && (c.m = ControlModel<ListViewControl>(c.h))) {
    // A taller window can show more rows: with 30 rows, a page that grows from 9 to 15 brings a
    // topIndex of 21 down to 15.
    ClampScroll(c.h, *c.s, *c.m);
    LayoutHeader(c.h, *c.s, *c.m);
  }
  return 0;
}

LRESULT OnSetRedraw(Msg& c) {
  c.Default();
  // Once drawing is turned on again, everything is repainted, since changes made while it was off
  // may not be on screen.
  if (c.wParam) WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnNotify(Msg& c) {
  auto* nm = reinterpret_cast<NMHDR*>(c.lParam);
  // Only the list's own header counts; a notification from any other child is answered with 0 and
  // goes no further. The second test keeps a null sender from matching a header that doesn't exist
  // yet.
  if (nm && nm->hwndFrom == c.m->header && c.m->header) return FromHeader(c.h, nm);
  return 0;
}

// A press without Ctrl or Shift on a row that is one of several selected.
bool PressKeepsSelection(Msg& c, int item) {
  if ((c.s->style & LVS_SINGLESEL) || (GetKeyState(VK_CONTROL) & 0x8000) ||
      (GetKeyState(VK_SHIFT) & 0x8000) || !(Item(*c.m, item).state & LVIS_SELECTED)) {
    return false;
  }
  // With a single selected row there is nothing to narrow later, so the press is handled at once
  // like any other.
  return std::count_if(c.m->items.begin(), c.m->items.end(),
                       [](const ListViewItem& i) { return (i.state & LVIS_SELECTED) != 0; }) > 1;
}

LRESULT OnLButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  // Done before the hit test, because accepting the text can change the items.
  if (c.m->edit) EndLabelEdit(c.h, true);
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<ListViewControl>(c.h))) return 0;
  const Hit hit = HitTest(c.h, *c.s, *c.m, pt);
  if (hit.item < 0) {
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) SelectOnly(c.h, -1);
  } else if (hit.flags == LVHT_ONITEMSTATEICON && (c.m->exStyle & LVS_EX_CHECKBOXES)) {
    // The second press of a double click comes as WM_LBUTTONDBLCLK and doesn't toggle again, so a
    // double click on the box changes it once.
    if (c.msg == WM_LBUTTONDOWN) ToggleCheck(c.h, hit.item);
  } else if (c.msg == WM_LBUTTONDOWN && PressKeepsSelection(c, hit.item)) {
    // The press may turn into a drag of all selected rows, so picking this row alone waits until
    // OnLButtonUp shows that it was a click.
    c.m->selectOnRelease = true;
  } else {
    UserSelect(c.h, hit.item);
  }
  if (!(c.m = ControlModel<ListViewControl>(c.h))) return 0;
  // A double click ends here without starting a press, so the release after it sends no NM_CLICK.
  if (c.msg == WM_LBUTTONDBLCLK) {
    NotifyActivate(c.h, NM_DBLCLK, hit, pt);
    return 0;
  }
  // From here on OnMouseMove may turn the press into a drag or OnLButtonUp into a click. Whichever
  // comes first clears `pressing`, so one press doesn't give both LVN_BEGINDRAG and NM_CLICK.
  c.m->pressing = true;
  c.m->pressPoint = pt;
  c.m->pressItem = hit.item;
  // With the capture, moves and the release still arrive here when the pointer leaves the window.
  WM().SetCapture(c.h);
  return 0;
}

LRESULT OnMouseMove(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (c.m->pressing) {
    // More than 4 pixels in either direction make a drag: from (100, 50), a move to (104, 50) is
    // still a click and (105, 50) a drag. A press on empty space has item -1 and doesn't drag.
    if (c.m->pressItem >= 0 &&
        (std::abs(pt.x - c.m->pressPoint.x) > 4 || std::abs(pt.y - c.m->pressPoint.y) > 4)) {
      // Cleared before the capture is released and the parent is told, so whatever comes back from
      // either finds the press already over.
      c.m->pressing = false;
      c.m->selectOnRelease = false;
      if (WM().GetCapture() == c.h) WM().ReleaseCapture();
      NMLISTVIEW drag;
      drag.iItem = c.m->pressItem;
      // The drag is reported from where the button went down, not from where the pointer passed
      // the limit.
      drag.ptAction = c.m->pressPoint;
      drag.lParam = Item(*c.m, c.m->pressItem).lParam;
      NotifyParent(c.h, drag.hdr, LVN_BEGINDRAG);
    }
    return 0;
  }
  if (c.m->exStyle & LVS_EX_TRACKSELECT) {
    const Hit hit = HitTest(c.h, *c.s, *c.m, pt);
    // The timer is set only when the pointer comes to another row. Setting it again under the same
    // id replaces the running one, so just the latest row is waited for.
    if (hit.item != c.m->hotItem) {
      c.m->hotItem = hit.item;
      ::SetTimer(c.h, kHoverTimer, c.m->hoverTime ? c.m->hoverTime : 400);
    }
  }
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (c.m->pressing) {
    // Kept in a local because the flag is cleared before the capture goes, while the selection
    // changes only after it.
    const bool narrow = c.m->selectOnRelease;
    c.m->pressing = c.m->selectOnRelease = false;
    if (WM().GetCapture() == c.h) WM().ReleaseCapture();
    if (!(c.m = ControlModel<ListViewControl>(c.h))) return 0;
    if (narrow) {
      // A click, not a drag: it picks its row alone after all.
      UserSelect(c.h, c.m->pressItem);
      if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<ListViewControl>(c.h))) return 0;
    }
    Hit hit = HitTest(c.h, *c.s, *c.m, pt);
    // The click belongs to the row that was pressed, even if the button came up over its
    // neighbour. Column and flags are those of the release point.
    hit.item = c.m->pressItem;
    NotifyActivate(c.h, NM_CLICK, hit, pt);
  }
  return 0;
}

LRESULT OnCaptureChanged(Msg& c) {
  // When another window takes the capture, the press ends without a click or a delayed selection.
  // The list taking it itself, with its own handle in lParam, leaves the press alone.
  if (reinterpret_cast<HWND>(c.lParam) != c.h) c.m->pressing = c.m->selectOnRelease = false;
  return 0;
}

LRESULT OnTimer(Msg& c) {
  if (c.wParam == kHoverTimer) {
    ::KillTimer(c.h, kHoverTimer);
    // The row may have been deleted since the timer was set, or the pointer may have left the rows
    // and set hotItem to -1, so the index is tested first. A row already selected isn't announced.
    if (Valid(*c.m, c.m->hotItem) && !(Item(*c.m, c.m->hotItem).state & LVIS_SELECTED)) {
      NMLISTVIEW hot;
      hot.iItem = c.m->hotItem;
      // A nonzero answer to LVN_HOTTRACK keeps the list from selecting the row under the pointer.
      if (!NotifyParent(c.h, hot.hdr, LVN_HOTTRACK) && (c.m = ControlModel<ListViewControl>(c.h)))
        SelectOnly(c.h, c.m->hotItem);
    }
    return 0;
  }
  return c.Default();
}

LRESULT OnRButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<ListViewControl>(c.h))) return 0;
  const Hit hit = HitTest(c.h, *c.s, *c.m, pt);
  // A right press on a selected row keeps the whole selection, so a menu opened next can act on
  // all of it; on another row it selects just that one.
  if (hit.item >= 0 && !(Item(*c.m, hit.item).state & LVIS_SELECTED)) SelectOnly(c.h, hit.item);
  return 0;
}

LRESULT OnRButtonUp(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const Hit hit = HitTest(c.h, *c.s, *c.m, pt);
  NotifyActivate(c.h, NM_RCLICK, hit, pt);
  // By Windows convention the default handling turns this release into WM_CONTEXTMENU, so it comes
  // after NM_RCLICK, and only if the parent left the list alive.
  if (WM().IsAlive(c.h)) c.Default();
  return 0;
}

LRESULT OnMouseWheel(Msg& c) {
  // Each message moves three rows, whatever the size of its delta; a positive delta goes towards
  // the top.
  Scroll(c.h, 0, (GET_WHEEL_DELTA_WPARAM(c.wParam) > 0 ? -3 : 3) * RowHeight(c.h, *c.m));
  return 0;
}

LRESULT OnScrollBar(Msg& c) {
  if (c.msg == WM_VSCROLL) {
    const int page = std::max(1, CountPerPage(c.h, *c.s, *c.m));
    const int top =
        ScrollTarget(c.h, SB_VERT, c.wParam, c.m->topIndex, 1, page, Count(*c.m) - page);
    // The vertical position counts rows while Scroll takes pixels, so the difference is
    // multiplied. Going from row 4 to row 6 with rows of 19 asks for 38 pixels, which Scroll turns
    // back into exactly two rows.
    Scroll(c.h, 0, (top - c.m->topIndex) * RowHeight(c.h, *c.m));
  } else {
    const int width = WM().GetClientRect(c.h).Width();
    const int x =
        ScrollTarget(c.h, SB_HORZ, c.wParam, c.m->scrollX, 10, width, TotalWidth(*c.m) - width);
    Scroll(c.h, x - c.m->scrollX, 0);
  }
  return 0;
}

// The bars show the rows and the width of the columns, unless the style says no scrolling.
void FollowBars(HWND h) {
  WindowState* s = WM().Find(h);
  ListViewControl* m = ControlModel<ListViewControl>(h);
  // ListViewControlProc calls this after WM_DESTROY as well, so a window on its way out has to be
  // left alone.
  if (!s || !m || s->destroying || (s->style & LVS_NOSCROLL)) return;
  FollowScrollBar(h, SB_VERT, Count(*m), CountPerPage(h, *s, *m), m->topIndex);
  // Looked up again after the first bar. The client width is read only now, so a vertical bar that
  // has just come or gone is counted.
  if (!(s = WM().Find(h)) || !(m = ControlModel<ListViewControl>(h))) return;
  FollowScrollBar(h, SB_HORZ, TotalWidth(*m), WM().GetClientRect(h).Width(), m->scrollX);
}

LRESULT OnSetItemCount(Msg& c) {
  // Only sets memory aside and adds no rows. The limit of 1,048,576 keeps a huge or negative count
  // from asking for memory without bound.
  c.m->items.reserve(std::min<std::size_t>(static_cast<std::size_t>(c.wParam), 1u << 20));
  return TRUE;
}

LRESULT OnInsertItem(Msg& c) {
  const int count = Count(*c.m);
  const auto* in = reinterpret_cast<const LVITEM*>(c.lParam);
  // A row is made through its first column; the texts of the others are set afterwards.
  if (!in || in->iSubItem != 0) return -1;
  // An index past the end appends and a negative one goes to the front: with 5 rows, 99 becomes 5.
  const int index = std::clamp(in->iItem, 0, count);
  ListViewItem item;
  // DeleteAt and OnSortItems find rows again by this number. OnSortItems takes 0 for no row, so
  // the counter has to start above it.
  item.serial = c.m->nextSerial++;
  item.texts.resize(static_cast<std::size_t>(std::max(1, ColumnCount(*c.m))));
  item.callbacks.resize(item.texts.size(), false);
  if (in->mask & LVIF_TEXT) SetItemTextAt(item, 0, in->pszText);
  if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
  if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask;
  // In a check list a row that comes without a state image starts with number 1, the empty box.
  if ((c.m->exStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK))
    item.state |= INDEXTOSTATEIMAGEMASK(1);
  c.m->items.insert(c.m->items.begin() + index, std::move(item));
  // A mark at or after the new row moves down with its own row. A mark of -1 stays, since the
  // index is 0 or more.
  if (c.m->selectionMark >= index) ++c.m->selectionMark;
  ControlChanged(c.h, ControlChange::Items);
  NMLISTVIEW nm;
  nm.iItem = index;
  nm.lParam = (in->mask & LVIF_PARAM) ? in->lParam : 0;
  NotifyParent(c.h, nm.hdr, LVN_INSERTITEM);
  return index;
}

LRESULT OnDeleteItem(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (index < 0) return FALSE;
  DeleteAt(c.h, index);
  return TRUE;
}

LRESULT OnSetItem(Msg& c) {
  const auto* in = reinterpret_cast<const LVITEM*>(c.lParam);
  if (!in || !Valid(*c.m, in->iItem)) return FALSE;
  ListViewItem& item = Item(*c.m, in->iItem);
  if (in->mask & LVIF_TEXT) SetItemTextAt(item, in->iSubItem, in->pszText);
  // A sub-item has a text of its own and nothing more; these fields belong to the whole row and
  // are left alone when another column is named.
  if (in->iSubItem == 0) {
    if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
  }
  ItemChanged(c.h, in->iItem, ControlChange::Items);
  // The state goes last and through ChangeState, since the parent is asked and may refuse it. The
  // other fields are written without asking, and the answer is TRUE either way.
  if (in->iSubItem == 0 && (in->mask & LVIF_STATE))
    ChangeState(c.h, in->iItem, in->state, in->stateMask);
  return TRUE;
}

LRESULT OnGetItem(Msg& c) {
  auto* out = reinterpret_cast<LVITEM*>(c.lParam);
  if (!out || !Valid(*c.m, out->iItem)) return FALSE;
  const ListViewItem& item = Item(*c.m, out->iItem);
  if (out->mask & LVIF_PARAM) out->lParam = item.lParam;
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  // The text comes last because ItemText may call the parent, after which `item` must not be read.
  if ((out->mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0)
    CopyTextOut(ItemText(c.h, out->iItem, out->iSubItem), out->pszText,
                static_cast<std::size_t>(out->cchTextMax));
  return TRUE;
}

LRESULT OnSetItemText(Msg& c) {
  const auto* in = reinterpret_cast<const LVITEM*>(c.lParam);
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (!in || index < 0) return FALSE;
  SetItemTextAt(Item(*c.m, index), in->iSubItem, in->pszText);
  ItemChanged(c.h, index, ControlChange::Items);
  return TRUE;
}

LRESULT OnGetItemText(Msg& c) {
  auto* out = reinterpret_cast<LVITEM*>(c.lParam);
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (!out || index < 0 || !out->pszText || out->cchTextMax <= 0) return 0;
  return CopyTextOut(ItemText(c.h, index, out->iSubItem), out->pszText,
                     static_cast<std::size_t>(out->cchTextMax));
}

LRESULT OnSetItemState(Msg& c) {
  const int count = Count(*c.m);
  const auto* in = reinterpret_cast<const LVITEM*>(c.lParam);
  if (!in) return FALSE;
  // The cast through the signed LPARAM keeps a wParam of -1 at -1 instead of a huge positive
  // number.
  const auto which = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  // -1 means all rows. A refusal for one of them doesn't stop the others, and the answer is still
  // TRUE.
  if (which == -1) {
    for (int i = 0; i < count; ++i) {
      ChangeState(c.h, i, in->state, in->stateMask);
      if (!(c.m = ControlModel<ListViewControl>(c.h))) return FALSE;
    }
    return TRUE;
  }
  if (which < 0 || which >= count) return FALSE;
  const bool done = ChangeState(c.h, static_cast<int>(which), in->state, in->stateMask);
  if (done && (in->stateMask & LVIS_SELECTED) && (in->state & LVIS_SELECTED) &&
      (c.s->style & LVS_SINGLESEL)) {
    // In a single-selection list the other rows give up their selection only after the new one was
    // accepted, so a refused change leaves the old selection in place.
    for (int i = 0; (c.m = ControlModel<ListViewControl>(c.h)) && i < Count(*c.m); ++i) {
      if (i != which && (Item(*c.m, i).state & LVIS_SELECTED))
        ChangeState(c.h, i, 0, LVIS_SELECTED);
    }
  }
  return done ? TRUE : FALSE;
}

LRESULT OnGetItemState(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  return index < 0 ? 0
                   : static_cast<LRESULT>(Item(*c.m, index).state & static_cast<UINT>(c.lParam));
}

LRESULT OnGetNextItem(Msg& c) {
  const int count = Count(*c.m);
  const UINT flags = static_cast<UINT>(c.lParam);
  // The search leaves out the start itself, so -1 covers row 0 when going down, and passing each
  // answer back in as the next start walks through all matches.
  const int start = static_cast<int>(static_cast<LPARAM>(c.wParam));
  const bool up = flags & LVNI_ABOVE;
  for (int i = start + (up ? -1 : 1); i >= 0 && i < count; i += up ? -1 : 1) {
    const UINT state = Item(*c.m, i).state;
    // Flags add up: with both given, a row has to be selected and focused to be the answer.
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

LRESULT OnGetSelectedCount(Msg& c) {
  return std::count_if(c.m->items.begin(), c.m->items.end(),
                       [](const ListViewItem& i) { return (i.state & LVIS_SELECTED) != 0; });
}

LRESULT OnSetSelectionMark(Msg& c) {
  const int old = c.m->selectionMark;
  c.m->selectionMark = static_cast<int>(c.lParam);
  return old;
}

LRESULT OnSortItems(Msg& c) {
  auto compare = reinterpret_cast<PFNLVCOMPARE>(c.lParam);
  if (!compare) return FALSE;
  const LPARAM sortParam = static_cast<LPARAM>(c.wParam);
  // The mark is an index and the sort moves rows, so its serial is noted to find the same row
  // again afterwards.
  const std::uint64_t markSerial =
      Valid(*c.m, c.m->selectionMark) ? Item(*c.m, c.m->selectionMark).serial : 0;
  std::vector<ListViewItem> items = std::move(c.m->items);
  StableSortTolerant(items, [&](const ListViewItem& a, const ListViewItem& b) {
    // The caller's function sees the two lParam values and its own parameter, not indexes or
    // texts; a result below 0 puts `a` first.
    return compare(a.lParam, b.lParam, sortParam) < 0;
  });
  if (!(c.m = ControlModel<ListViewControl>(c.h))) return FALSE;
  c.m->items = std::move(items);
  for (int i = 0; i < Count(*c.m); ++i) {
    if (markSerial && Item(*c.m, i).serial == markSerial) c.m->selectionMark = i;
  }
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnFindItem(Msg& c) {
  const int count = Count(*c.m);
  const auto* find = reinterpret_cast<const LVFINDINFO*>(c.lParam);
  if (!find || count == 0) return -1;
  const int start = static_cast<int>(static_cast<LPARAM>(c.wParam));
  // Without LVFI_WRAP the search ends at the last row: with 10 rows and start 3 it looks at rows 4
  // to 9, 10 - 4 = 6 of them. With it all 10 are looked at, row 3 last.
  const int total = (find->flags & LVFI_WRAP) ? count : count - (start + 1);
  for (int n = 0; n < total; ++n) {
    const int i = (start + 1 + n) % count;
    // Needs no text and so no call to the parent. When flags of both kinds are given, a match of
    // either is enough.
    if ((find->flags & LVFI_PARAM) && Item(*c.m, i).lParam == find->lParam) return i;
    if (find->flags & (LVFI_STRING | LVFI_PARTIAL)) {
      const CString text = ItemText(c.h, i, 0);
      const CString wanted = find->psz ? CString(find->psz) : CString();
      if ((find->flags & LVFI_PARTIAL) ? StartsWithNoCase(text, wanted)
                                       : EqualsNoCase(text, wanted))
        return i;
      if (!(c.m = ControlModel<ListViewControl>(c.h))) return -1;
    }
  }
  return -1;
}

LRESULT OnInsertColumn(Msg& c) {
  const auto* in = reinterpret_cast<const LVCOLUMN*>(c.lParam);
  if (!in) return -1;
  const int col = std::clamp(static_cast<int>(static_cast<LPARAM>(c.wParam)), 0, ColumnCount(*c.m));
  ListViewColumn column;
  // The first column is always drawn from the left.
  column.fmt = col == 0 ? LVCFMT_LEFT : ((in->mask & LVCF_FMT) ? in->fmt : LVCFMT_LEFT);
  column.image = (in->mask & LVCF_IMAGE) ? in->iImage : -1;
  c.m->columns.insert(c.m->columns.begin() + col, column);
  for (ListViewItem& item : c.m->items) {
    // Every existing text stays with its column: a new column 1 moves the old text 1 to place 2.
    // Rows with fewer texts than that stay short, and ItemText reads what is missing as empty.
    if (static_cast<int>(item.texts.size()) >= col) {
      item.texts.insert(item.texts.begin() + col, CString());
      item.callbacks.insert(item.callbacks.begin() + col, false);
    }
  }
  HDITEM hdi;
  // The list keeps format and image, the header width, title and order. Without LVCF_WIDTH the
  // column starts at width 0, and without LVCF_TEXT it gets no title.
  hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT | ((in->mask & LVCF_ORDER) ? HDI_ORDER : 0);
  hdi.cxy = (in->mask & LVCF_WIDTH) ? in->cx : 0;
  hdi.fmt = HDF_STRING | (column.fmt & LVCFMT_JUSTIFYMASK);
  hdi.pszText = (in->mask & LVCF_TEXT) ? in->pszText : nullptr;
  hdi.iOrder = in->iOrder;
  ::SendMessage(c.m->header, HDM_INSERTITEM, static_cast<WPARAM>(col),
                reinterpret_cast<LPARAM>(&hdi));
  ControlChanged(c.h, ControlChange::Layout | ControlChange::Items);
  return col;
}

LRESULT OnDeleteColumn(Msg& c) {
  const int col = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (col < 0 || col >= ColumnCount(*c.m)) return FALSE;
  c.m->columns.erase(c.m->columns.begin() + col);
  for (ListViewItem& item : c.m->items) {
    if (col < static_cast<int>(item.texts.size())) {
      item.texts.erase(item.texts.begin() + col);
      item.callbacks.erase(item.callbacks.begin() + col);
    }
    // Each row keeps at least one text slot even when its last column goes, the same minimum
    // OnInsertItem gives a new row.
    if (item.texts.empty()) {
      item.texts.emplace_back();
      item.callbacks.push_back(false);
    }
  }
  ::SendMessage(c.m->header, HDM_DELETEITEM, static_cast<WPARAM>(col), 0);
  ControlChanged(c.h, ControlChange::Layout | ControlChange::Items);
  return TRUE;
}

LRESULT OnGetColumn(Msg& c) {
  auto* out = reinterpret_cast<LVCOLUMN*>(c.lParam);
  const int col = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (!out || col < 0 || col >= ColumnCount(*c.m)) return FALSE;
  HDITEM hdi;
  // Width and order are asked for in any case and handed out below only if the caller wants them.
  // The title goes straight into the caller's buffer, so it is asked for only on demand.
  hdi.mask = HDI_WIDTH | HDI_ORDER | ((out->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  hdi.pszText = out->pszText;
  hdi.cchTextMax = out->cchTextMax;
  ::SendMessage(c.m->header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
  if (out->mask & LVCF_FMT) out->fmt = c.m->columns[static_cast<std::size_t>(col)].fmt;
  if (out->mask & LVCF_WIDTH) out->cx = hdi.cxy;
  if (out->mask & LVCF_SUBITEM) out->iSubItem = col;
  if (out->mask & LVCF_IMAGE) out->iImage = c.m->columns[static_cast<std::size_t>(col)].image;
  if (out->mask & LVCF_ORDER) out->iOrder = hdi.iOrder;
  return TRUE;
}

LRESULT OnSetColumn(Msg& c) {
  const auto* in = reinterpret_cast<const LVCOLUMN*>(c.lParam);
  const int col = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (!in || col < 0 || col >= ColumnCount(*c.m)) return FALSE;
  ListViewColumn& column = c.m->columns[static_cast<std::size_t>(col)];
  // Column 0 keeps the left alignment it got when it was inserted.
  if ((in->mask & LVCF_FMT) && col != 0) column.fmt = in->fmt;
  if (in->mask & LVCF_IMAGE) column.image = in->iImage;
  HDITEM hdi;
  hdi.mask = HDI_FORMAT | ((in->mask & LVCF_WIDTH) ? HDI_WIDTH : 0) |
             ((in->mask & LVCF_TEXT) ? HDI_TEXT : 0) | ((in->mask & LVCF_ORDER) ? HDI_ORDER : 0);
  // The format is part of every such message, so it is taken from the stored column and not from
  // `in`, whose value may not be set.
  hdi.fmt = HDF_STRING | (column.fmt & LVCFMT_JUSTIFYMASK);
  hdi.cxy = in->cx;
  hdi.pszText = in->pszText;
  hdi.iOrder = in->iOrder;
  ::SendMessage(c.m->header, HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
  ControlChanged(c.h, ControlChange::Layout);
  return TRUE;
}

LRESULT OnSetColumnWidth(Msg& c) {
  // The low word is read as a signed number, so the automatic codes -1 and -2 arrive intact
  // whether the caller passed a plain number or packed it into a word.
  SetColumnWidth(c.h, static_cast<int>(static_cast<LPARAM>(c.wParam)),
                 static_cast<int>(static_cast<short>(LOWORD(c.lParam))));
  return TRUE;
}

LRESULT OnSetColumnOrderArray(Msg& c) {
  const LRESULT done = ::SendMessage(c.m->header, HDM_SETORDERARRAY, c.wParam, c.lParam);
  // Cells take their place from the header's order through ColumnLeft, so a new order moves them
  // all.
  WM().Invalidate(c.h, nullptr, true);
  return done;
}

LRESULT OnGetItemRect(Msg& c) {
  auto* r = reinterpret_cast<CRect*>(c.lParam);
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (!r || index < 0) return FALSE;
  // The caller names the wanted part in `left`, the same rectangle that then receives the answer.
  switch (r->left) {
    case LVIR_ICON:
      *r = IconRect(c.h, *c.s, *c.m, index);
      break;
    case LVIR_LABEL:
      *r = (c.m->exStyle & LVS_EX_FULLROWSELECT) ? CRect(LabelRect(c.h, *c.s, *c.m, index).left,
                                                         BoundsRect(c.h, *c.s, *c.m, index).top,
                                                         BoundsRect(c.h, *c.s, *c.m, index).right,
                                                         BoundsRect(c.h, *c.s, *c.m, index).bottom)
                                                 : LabelRect(c.h, *c.s, *c.m, index);
      break;
    default:
      *r = BoundsRect(c.h, *c.s, *c.m, index);
      break;
  }
  return TRUE;
}

LRESULT OnGetSubItemRect(Msg& c) {
  auto* r = reinterpret_cast<CRect*>(c.lParam);
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (!r || index < 0) return FALSE;
  // Column and part come in the rectangle that the answer overwrites, so both are read out first.
  const int col = r->top;
  const int code = r->left;
  if (col < 0 || col >= std::max(1, ColumnCount(*c.m))) return FALSE;
  // For column 0 any code other than label or icon gives the bounds of the whole row; the other
  // columns give their cell whatever the code.
  if (col == 0) {
    *r = code == LVIR_LABEL  ? LabelRect(c.h, *c.s, *c.m, index)
         : code == LVIR_ICON ? IconRect(c.h, *c.s, *c.m, index)
                             : BoundsRect(c.h, *c.s, *c.m, index);
  } else {
    *r = CellRect(c.h, *c.s, *c.m, index, col);
  }
  return TRUE;
}

LRESULT OnHitTest(Msg& c) {
  auto* info = reinterpret_cast<LVHITTESTINFO*>(c.lParam);
  if (!info) return -1;
  const Hit hit = HitTest(c.h, *c.s, *c.m, info->pt);
  info->flags = hit.flags;
  info->iItem = hit.item;
  // Only LVM_SUBITEMHITTEST reports the column; LVM_HITTEST answers 0 for it.
  info->iSubItem = c.msg == LVM_SUBITEMHITTEST ? hit.subItem : 0;
  return hit.item;
}

LRESULT OnScroll(Msg& c) {
  Scroll(c.h, static_cast<int>(static_cast<LPARAM>(c.wParam)), static_cast<int>(c.lParam));
  return TRUE;
}

LRESULT OnApproximateViewRect(Msg& c) {
  const int count = Count(*c.m);
  const auto items = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  // A negative number stands for the present count. Ten rows of 19 under a 20-pixel header need a
  // height of 210, which goes into the high word, with the width in the low one.
  const int rows = items < 0 ? count : static_cast<int>(items);
  return static_cast<LRESULT>(
      MAKELONG(static_cast<unsigned>(TotalWidth(*c.m)),
               static_cast<unsigned>(HeaderHeight(*c.s, *c.m) + rows * RowHeight(c.h, *c.m))));
}

LRESULT OnSetBkColor(Msg& c) {
  // Paint fills the client area with this colour, so CLR_NONE is replaced by a real one.
  c.m->bkColor = static_cast<COLORREF>(c.lParam) == CLR_NONE ? GetSysColor(COLOR_WINDOW)
                                                             : static_cast<COLORREF>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnSetTextColor(Msg& c) {
  c.m->textColor = static_cast<COLORREF>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnSetTextBkColor(Msg& c) {
  // CLR_DEFAULT is stored as it is and resolved only when read, so the text background goes on
  // following later changes of the list's background.
  c.m->textBkColor = static_cast<COLORREF>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnRedrawItems(Msg& c) {
  const int count = Count(*c.m);
  const int first = std::max(0, static_cast<int>(c.wParam));
  const int last = std::min(count - 1, static_cast<int>(c.lParam));
  for (int i = first; i <= last; ++i) InvalidateRow(c.h, *c.s, *c.m, i);
  return TRUE;
}

LRESULT OnUpdate(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (index >= 0) {
    InvalidateRow(c.h, *c.s, *c.m, index);
    // Paints at once, where LVM_REDRAWITEMS leaves the rows marked until the next paint.
    WM().UpdateWindow(c.h);
  }
  return TRUE;
}

LRESULT OnEditLabel(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  // An index that names no row, such as -1, cancels a running edit without storing its text.
  if (index < 0) {
    EndLabelEdit(c.h, false);
    return 0;
  }
  return reinterpret_cast<LRESULT>(BeginLabelEdit(c.h, index));
}

LRESULT OnSetImageList(Msg& c) {
  HIMAGELIST& slot = c.wParam == LVSIL_STATE   ? c.m->stateImages
                     : c.wParam == LVSIL_SMALL ? c.m->smallImages
                                               : c.m->normalImages;
  // The former list goes back to the caller; nothing in these handlers destroys an image list.
  HIMAGELIST old = slot;
  slot = reinterpret_cast<HIMAGELIST>(c.lParam);
  ControlChanged(c.h, ControlChange::Layout);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImageList(Msg& c) {
  return reinterpret_cast<LRESULT>(c.wParam == LVSIL_STATE   ? c.m->stateImages
                                   : c.wParam == LVSIL_SMALL ? c.m->smallImages
                                                             : c.m->normalImages);
}

LRESULT OnSetExtendedListViewStyle(Msg& c) {
  const DWORD old = c.m->exStyle;
  // A mask of 0 means all styles. With old 0x21 and a new value of 0x4, mask 0x4 gives 0x25, while
  // mask 0 gives 0x4.
  const DWORD mask = c.wParam ? static_cast<DWORD>(c.wParam) : 0xFFFFFFFFu;
  c.m->exStyle = (old & ~mask) | (static_cast<DWORD>(c.lParam) & mask);
  // Rows made before check boxes were turned on get the empty box now. It is written straight into
  // the state, so the parent hears no item change for it.
  if ((c.m->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
    for (ListViewItem& item : c.m->items) {
      if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
    }
  }
  if (WindowState* hs = WM().Find(c.m->header)) {
    const DWORD headerStyle = (c.m->exStyle & LVS_EX_HEADERDRAGDROP)
                                  ? hs->style | HDS_DRAGDROP
                                  : hs->style & ~static_cast<DWORD>(HDS_DRAGDROP);
    WM().SetStyle(c.m->header, headerStyle);
  }
  ControlChanged(c.h, ControlChange::Layout);
  return old;
}

LRESULT OnSetHoverTime(Msg& c) {
  const UINT old = c.m->hoverTime;
  c.m->hoverTime = static_cast<UINT>(c.lParam);
  return old;
}

LRESULT OnCreateDragImage(Msg& c) {
  return reinterpret_cast<LRESULT>(CreateDragImage(c.h, IndexInRange(c.wParam, Count(*c.m)),
                                                   reinterpret_cast<CPoint*>(c.lParam)));
}

// Dispatch hands over whatever it doesn't handle itself, so unknown messages of every kind end in
// the default handling here. A new query that leaves rows, widths and scrolling alone should be
// named in AsksOnly too.
LRESULT ListMessage(Msg& c) {
  switch (c.msg) {
    case LVM_GETITEMCOUNT:
      return Count(*c.m);
    case LVM_SETITEMCOUNT:
      return OnSetItemCount(c);
    case LVM_INSERTITEM:
      return OnInsertItem(c);
    case LVM_DELETEITEM:
      return OnDeleteItem(c);
    case LVM_DELETEALLITEMS:
      DeleteAll(c.h);
      return TRUE;
    case LVM_SETITEM:
      return OnSetItem(c);
    case LVM_GETITEM:
      return OnGetItem(c);
    case LVM_SETITEMTEXT:
      return OnSetItemText(c);
    case LVM_GETITEMTEXT:
      return OnGetItemText(c);
    case LVM_SETITEMSTATE:
      return OnSetItemState(c);
    case LVM_GETITEMSTATE:
      return OnGetItemState(c);
    case LVM_GETNEXTITEM:
      return OnGetNextItem(c);
    case LVM_GETSELECTEDCOUNT:
      return OnGetSelectedCount(c);
    case LVM_GETSELECTIONMARK:
      return c.m->selectionMark;
    case LVM_SETSELECTIONMARK:
      return OnSetSelectionMark(c);
    case LVM_SORTITEMS:
      return OnSortItems(c);
    case LVM_FINDITEM:
      return OnFindItem(c);
    case LVM_INSERTCOLUMN:
      return OnInsertColumn(c);
    case LVM_DELETECOLUMN:
      return OnDeleteColumn(c);
    case LVM_GETCOLUMN:
      return OnGetColumn(c);
    case LVM_SETCOLUMN:
      return OnSetColumn(c);
    case LVM_GETCOLUMNWIDTH:
      return ColumnWidth(*c.m, static_cast<int>(static_cast<LPARAM>(c.wParam)));
    case LVM_SETCOLUMNWIDTH:
      return OnSetColumnWidth(c);
    case LVM_GETCOLUMNORDERARRAY:
      return ::SendMessage(c.m->header, HDM_GETORDERARRAY, c.wParam, c.lParam);
    case LVM_SETCOLUMNORDERARRAY:
      return OnSetColumnOrderArray(c);
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(c.m->header);
    case LVM_GETITEMRECT:
      return OnGetItemRect(c);
    case LVM_GETSUBITEMRECT:
      return OnGetSubItemRect(c);
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      return OnHitTest(c);
    case LVM_ENSUREVISIBLE:
      EnsureVisible(c.h, IndexInRange(c.wParam, Count(*c.m)));
      return TRUE;
    case LVM_SCROLL:
      return OnScroll(c);
    case LVM_GETTOPINDEX:
      return c.m->topIndex;
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage(c.h, *c.s, *c.m);
    case LVM_APPROXIMATEVIEWRECT:
      return OnApproximateViewRect(c);
    case LVM_GETSTRINGWIDTH:
      return ControlTextWidth(c.h, TextOfParam(c.lParam).Str());
    case LVM_SETBKCOLOR:
      return OnSetBkColor(c);
    case LVM_GETBKCOLOR:
      return c.m->bkColor;
    case LVM_SETTEXTCOLOR:
      return OnSetTextColor(c);
    case LVM_GETTEXTCOLOR:
      return c.m->textColor;
    case LVM_SETTEXTBKCOLOR:
      return OnSetTextBkColor(c);
    case LVM_GETTEXTBKCOLOR:
      return c.m->textBkColor == CLR_DEFAULT ? c.m->bkColor : c.m->textBkColor;
    case LVM_REDRAWITEMS:
      return OnRedrawItems(c);
    case LVM_UPDATE:
      return OnUpdate(c);
    case LVM_EDITLABEL:
      return OnEditLabel(c);
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(c.m->edit);
    case LVM_SETIMAGELIST:
      return OnSetImageList(c);
    case LVM_GETIMAGELIST:
      return OnGetImageList(c);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return OnSetExtendedListViewStyle(c);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return c.m->exStyle;
    case LVM_SETHOVERTIME:
      return OnSetHoverTime(c);
    case LVM_GETHOVERTIME:
      // 0 stands for 400 ms, a number OnMouseMove repeats when it sets the timer, so the two have
      // to change together.
      return c.m->hoverTime ? c.m->hoverTime : 400;
    case LVM_CREATEDRAGIMAGE:
      return OnCreateDragImage(c);
    default:
      return c.Default();
  }
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_CREATE:
      return OnCreate(c);
    case WM_DESTROY:
      return OnDestroy(c);
    case WM_SETFONT:
      return OnSetFont(c);
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      return OnResize(c);
    case WM_SETREDRAW:
      return OnSetRedraw(c);
    case WM_GETDLGCODE:
      // Without these codes a dialog would keep the arrow keys and typed characters for itself.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return NotifyFocusChange(c.h, c.msg);
    case WM_NOTIFY:
      return OnNotify(c);
    case WM_COMMAND:
    case WM_ORV_ENDLABELEDIT:
      // EndLabelEdit goes along as the function to call for the edit, so this path ends it by the
      // same steps as a click into the list does.
      EndLabelEditOn(c.h, c.m->edit, c.msg, c.wParam, c.lParam, EndLabelEdit);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_TIMER:
      return OnTimer(c);
    case WM_RBUTTONDOWN:
      return OnRButtonDown(c);
    case WM_RBUTTONUP:
      return OnRButtonUp(c);
    case WM_MOUSEWHEEL:
      return OnMouseWheel(c);
    case WM_VSCROLL:
    case WM_HSCROLL:
      return OnScrollBar(c);
    case WM_KEYDOWN:
      OnKeyDown(c.h, static_cast<UINT>(c.wParam));
      return 0;
    case WM_CHAR:
      OnChar(c.h, static_cast<char32_t>(c.wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing it beforehand would only add flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h);
      return 0;
    default:
      return ListMessage(c);
  }
}

}  // namespace

namespace {

// Questions that change nothing the scroll bars show: answered without bringing the bars up to
// date, which would cost more than the answer (a sort asks for every item's data).
bool AsksOnly(UINT msg) {
  switch (msg) {
    case LVM_GETITEMCOUNT:
    case LVM_GETITEM:
    case LVM_GETITEMTEXT:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_GETCOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETCOLUMNORDERARRAY:
    case LVM_GETHEADER:
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_GETBKCOLOR:
    case LVM_GETTEXTCOLOR:
    case LVM_GETTEXTBKCOLOR:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return true;
    // A query missing from the cases above costs only time, while a message wrongly named there
    // would leave the bars out of date, so in doubt it belongs here.
    default:
      return false;
  }
}

}  // namespace

LRESULT ListViewControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DispatchToControl(h, msg, wParam, lParam, Dispatch);
  // The message may have destroyed the window; FollowBars looks it up itself and then does
  // nothing.
  if (!AsksOnly(msg)) FollowBars(h);
  return result;
}
