/*
 * Runs a column header: draws the columns, lets the mouse resize, click or reorder them, and
 * answers the HDM_ messages that edit them. Messages pass from HeaderControlProc to Dispatch, and
 * what Dispatch doesn't take goes on to HeaderMessage. The model's items list holds the columns by
 * index, while order lists those indices from left to right, so order must stay a permutation of 0
 * to count - 1. A button press starts a mode (Divider, or Press, which can turn into Drag), mouse
 * moves update it, and the release or a loss of capture ends it, with the parent notified along
 * the way.
 */
#include "platform/ui/controls/HeaderControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<HeaderControl>;

int Count(const HeaderControl& m) { return static_cast<int>(m.items.size()); }

// Turns an item index into its place from the left, the inverse of reading order[position]; -1 if
// the index isn't listed.
int PositionOf(const HeaderControl& m, int index) {
  auto it = std::find(m.order.begin(), m.order.end(), index);
  return it == m.order.end() ? -1 : static_cast<int>(it - m.order.begin());
}

// Columns store only widths, so the left edge is the sum of the widths shown before this one. With
// order {2, 0, 1} and widths 50, 60, 70 for items 0, 1, 2, item 0 spans 70 to 120. The result
// isn't clipped to the client area, and an index missing from order gives an empty rectangle.
CRect RectOf(HWND h, const HeaderControl& m, int index) {
  const CRect client = WM().GetClientRect(h);
  int left = 0;
  for (int i : m.order) {
    const int width = std::max(0, m.items[static_cast<std::size_t>(i)].width);
    if (i == index) return CRect(left, 0, left + width, client.bottom);
    left += width;
  }
  return CRect();
}

// The height depends on the control's font: a text height of 16 gives a header of 24 pixels.
int HeaderHeight(HWND h) { return ControlTextMetrics(h).tmHeight + 8; }

// What is under a client point: HHT_ flags and the item.
UINT HitTest(HWND h, const HeaderControl& m, CPoint pt, int* item) {
  *item = -1;
  const CRect client = WM().GetClientRect(h);
  // A header of no height still counts as one pixel high here, so its dividers can be hit at y =
  // 0.
  if (pt.y < 0 || pt.y >= std::max(client.bottom, 1)) return HHT_NOWHERE;
  // Dividers first, the rightmost of several at one place (zero-width columns) winning.
  for (auto it = m.order.rbegin(); it != m.order.rend(); ++it) {
    // Dividers are tried before faces because the grip zone reaches into the columns on both
    // sides; the other way round, the face would win inside the column. Letting the rightmost win
    // means a column shrunk to nothing can be pulled open again.
    const CRect r = RectOf(h, m, *it);
    if (std::abs(pt.x - r.right) <= kHeaderDividerGrip) {
      *item = *it;
      return HHT_ONDIVIDER;
    }
  }
  for (int i : m.order) {
    if (RectOf(h, m, i).PtInRect(pt)) {
      *item = i;
      return HHT_ONHEADER;
    }
  }
  return HHT_NOWHERE;
}

// Returns the parent's answer, where nonzero refuses those steps that ask first. The parent gets a
// pointer to the caller's own hdi, so the caller can read back what the parent wrote there.
LRESULT Notify(HWND h, UINT code, int item, HDITEM* hdi = nullptr) {
  NMHEADER nm;
  nm.iItem = item;
  nm.pitem = hdi;
  return NotifyParent(h, nm.hdr, code);
}

// Sets a width as the user or a program does: ITEMCHANGING (refusable), then ITEMCHANGED.
bool SetWidth(HWND h, int index, int width) {
  HeaderControl* m = ControlModel<HeaderControl>(h);
  if (!m || index < 0 || index >= Count(*m)) return false;
  width = std::max(0, width);
  // An unchanged width succeeds silently, so repeated mouse moves at the same width cause no
  // notifications or layout.
  if (m->items[static_cast<std::size_t>(index)].width == width) return true;
  HDITEM hdi;
  hdi.mask = HDI_WIDTH;
  hdi.cxy = width;
  if (Notify(h, HDN_ITEMCHANGING, index, &hdi)) return false;
  // The parent's handler may have destroyed the header or deleted items, so the model and the
  // index are checked again before the write.
  if (!(m = ControlModel<HeaderControl>(h)) || index >= Count(*m)) return false;
  m->items[static_cast<std::size_t>(index)].width = width;
  ControlChanged(h, ControlChange::Layout);
  Notify(h, HDN_ITEMCHANGED, index, &hdi);
  return true;
}

// The position counts places after the item has been taken out. Moving item 0 to position 2 in {0,
// 1, 2} first leaves {1, 2} and then gives {1, 2, 0}. Positions out of range are clamped to the
// ends, and an index not in order changes nothing.
void MoveToPosition(HeaderControl& m, int index, int position) {
  auto it = std::find(m.order.begin(), m.order.end(), index);
  if (it == m.order.end()) return;
  m.order.erase(it);
  position = std::clamp(position, 0, static_cast<int>(m.order.size()));
  m.order.insert(m.order.begin() + position, index);
}

// Picks the first column whose middle lies right of x, or the last position when x is past every
// middle. With three columns 100 wide the middles are 50, 150 and 250, so x = 120 gives 1 and x =
// 290 gives 2. An empty header gives 0.
int DropPosition(HWND h, const HeaderControl& m, int x) {
  int position = 0;
  for (int i : m.order) {
    const CRect r = RectOf(h, m, i);
    if (x < r.CenterPoint().x) return position;
    ++position;
  }
  return std::max(0, position - 1);
}

// Fills just the fields whose mask bits the caller set. Text is copied into the caller's buffer,
// so it also needs a non-null pszText and a positive cchTextMax.
void FillItem(const HeaderControl& m, int index, HDITEM& hdi) {
  const HeaderItem& item = m.items[static_cast<std::size_t>(index)];
  if (hdi.mask & HDI_WIDTH) hdi.cxy = item.width;
  if (hdi.mask & HDI_FORMAT) hdi.fmt = item.fmt;
  if (hdi.mask & HDI_LPARAM) hdi.lParam = item.lParam;
  if (hdi.mask & HDI_IMAGE) hdi.iImage = item.image;
  if (hdi.mask & HDI_ORDER) hdi.iOrder = PositionOf(m, index);
  if ((hdi.mask & HDI_TEXT) && hdi.pszText && hdi.cchTextMax > 0)
    CopyTextOut(item.text, hdi.pszText, static_cast<std::size_t>(hdi.cchTextMax));
}

// Changes just the masked fields and notifies nobody; callers do that. A null text clears the
// caption, while LPSTR_TEXTCALLBACK leaves the present one in place. Moving the item touches order
// alone, so its index stays the same.
void ApplyItem(HeaderControl& m, int index, const HDITEM& hdi) {
  HeaderItem& item = m.items[static_cast<std::size_t>(index)];
  if (hdi.mask & HDI_WIDTH) item.width = std::max(0, hdi.cxy);
  if (hdi.mask & HDI_FORMAT) item.fmt = hdi.fmt;
  if (hdi.mask & HDI_LPARAM) item.lParam = hdi.lParam;
  if (hdi.mask & HDI_IMAGE) item.image = hdi.iImage;
  if ((hdi.mask & HDI_TEXT) && hdi.pszText != LPSTR_TEXTCALLBACK)
    item.text = hdi.pszText ? CString(hdi.pszText) : CString();
  if (hdi.mask & HDI_ORDER) MoveToPosition(m, index, hdi.iOrder);
}

// The arrow is 8 pixels wide and 4 high, centred 12 pixels in from the right edge. In a column
// ending at 100 it spans 84 to 92, and PaintItem stops the text at 78 (100 - 6 - 16), clear of it.
void DrawSortArrow(CDC& dc, const CRect& r, bool up) {
  const int cx = r.right - 12, cy = r.CenterPoint().y;
  const CPoint points[] = {up ? CPoint(cx - 4, cy + 2) : CPoint(cx - 4, cy - 2),
                           up ? CPoint(cx + 4, cy + 2) : CPoint(cx + 4, cy - 2),
                           up ? CPoint(cx, cy - 2) : CPoint(cx, cy + 2)};
  dc.Polygon(points, 3);
}

void PaintItem(HWND h, const WindowState& s, const HeaderControl& m, CDC& dc, int index,
               const CRect& r) {
  const HeaderItem& item = m.items[static_cast<std::size_t>(index)];
  // An owner-drawn item is left wholly to the parent: no button face, image, arrow or text is
  // drawn here.
  if (item.fmt & HDF_OWNERDRAW) {
    if (!s.parent) return;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_HEADER;
    draw.CtlID = s.id;
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (m.pressed && m.trackItem == index) ? ODS_SELECTED : 0;
    draw.hwndItem = h;
    draw.hDC = dc.GetSafeHdc();
    draw.rcItem = r;
    draw.itemData = static_cast<DWORD_PTR>(item.lParam);
    ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  CRect face = r;
  dc.DrawFrameControl(&face, DFC_BUTTON,
                      DFCS_BUTTONPUSH | ((m.pressed && m.trackItem == index) ? DFCS_PUSHED : 0));
  CRect text = r;
  text.DeflateRect(6, 0);
  if ((item.fmt & HDF_IMAGE) && m.images && item.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m.images, &cx, &cy);
    ImageList_Draw(m.images, item.image, dc.GetSafeHdc(), text.left, r.top + (r.Height() - cy) / 2,
                   ILD_TRANSPARENT);
    // The text starts after the image with a gap of 4 pixels, so the label never runs over it.
    text.left += cx + 4;
  }
  if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
    DrawSortArrow(dc, r, (item.fmt & HDF_SORTUP) != 0);
    text.right -= 16;
  }
  const int align = item.fmt & HDF_JUSTIFYMASK;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  dc.DrawText(item.text, &text,
              (align == HDF_RIGHT    ? DT_RIGHT
               : align == HDF_CENTER ? DT_CENTER
                                     : DT_LEFT) |
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void Paint(HWND h, WindowState& s) {
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  const CRect client = WM().GetClientRect(h);
  // The whole client is filled first, which also covers the strip right of the last column.
  dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  NMCUSTOMDRAW draw;
  draw.hdc = dc.GetSafeHdc();
  draw.rc = client;
  draw.dwDrawStage = CDDS_PREPAINT;
  const LRESULT answer = NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
  HeaderControl* model = ControlModel<HeaderControl>(h);
  if (!model || (answer & CDRF_SKIPDEFAULT)) return;
  // The loop walks a copy because the handlers called during painting may reorder, insert or
  // delete items, which would invalidate iterators into the model's own list.
  const std::vector<int> order = model->order;
  for (int index : order) {
    // An index from the copy may no longer exist once an earlier item's handler has run.
    if (!(model = ControlModel<HeaderControl>(h)) || index >= Count(*model)) return;
    const CRect r = RectOf(h, *model, index);
    // Columns of zero width are skipped before any item notification, so the parent isn't asked to
    // draw them.
    if (r.Width() <= 0) continue;
    LRESULT itemAnswer = CDRF_DODEFAULT;
    // Items are announced one by one only if the parent asked for it in its answer to the first
    // stage; otherwise each gets the default drawing.
    if (answer & CDRF_NOTIFYITEMDRAW) {
      draw.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.dwItemSpec = static_cast<DWORD_PTR>(index);
      draw.rc = r;
      draw.uItemState = (model->pressed && model->trackItem == index) ? CDIS_SELECTED : 0;
      draw.lItemlParam = model->items[static_cast<std::size_t>(index)].lParam;
      itemAnswer = NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
      if (!(model = ControlModel<HeaderControl>(h)) || index >= Count(*model)) return;
    }
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) PaintItem(h, s, *model, dc, index, r);
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
      draw.dwDrawStage = CDDS_ITEMPOSTPAINT;
      NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
    }
  }
  // The drop mark is drawn after the items, or their faces would cover it.
  if ((model = ControlModel<HeaderControl>(h)) && model->mode == HeaderControl::Mode::Drag &&
      model->dropPosition >= 0 && model->dropPosition < Count(*model)) {
    const CRect r = RectOf(h, *model, model->order[static_cast<std::size_t>(model->dropPosition)]);
    dc.FillSolidRect(CRect(r.left, r.top, r.left + 2, r.bottom), GetSysColor(COLOR_HIGHLIGHT));
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.dwDrawStage = CDDS_POSTPAINT;
    draw.rc = client;
    NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
  }
  dc.SelectObject(oldFont);
}

// Returns the control to idle after a press, resize or drag. The mode is cleared before capture is
// released, so a WM_CAPTURECHANGED arriving during the release finds nothing to cancel in
// OnCaptureChanged. It leaves trackItem as it was.
void EndMode(HWND h, HeaderControl& m) {
  m.mode = HeaderControl::Mode::None;
  m.pressed = false;
  m.dropPosition = -1;
  if (WM().GetCapture() == h) WM().ReleaseCapture();
  ControlChanged(h, ControlChange::Tracking);
}

}  // namespace

CRect HeaderItemRect(HWND header, int index) {
  HeaderControl* m = ControlModel<HeaderControl>(header);
  return m && index >= 0 && index < Count(*m) ? RectOf(header, *m, index) : CRect();
}

namespace {

LRESULT OnSetCursor(Msg& c) {
  CPoint cursor;
  GetCursorPos(&cursor);
  // The cursor position is in screen coordinates, while HitTest wants client ones.
  const CPoint origin = WM().ClientOrigin(c.h);
  int item = -1;
  if (HitTest(c.h, *c.m, CPoint(cursor.x - origin.x, cursor.y - origin.y), &item) ==
      HHT_ONDIVIDER) {
    SetCursor(LoadStandardCursor(IDC_SIZEWE));
    return TRUE;
  }
  return c.Default();
}

LRESULT OnLButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  int item = -1;
  const UINT where = HitTest(c.h, *c.m, pt, &item);
  if (where == HHT_ONDIVIDER) {
    HDITEM hdi;
    hdi.mask = HDI_WIDTH;
    hdi.cxy = c.m->items[static_cast<std::size_t>(item)].width;
    // The parent is asked before any mode or capture is set, so a refusal leaves nothing to undo.
    if (Notify(c.h, HDN_BEGINTRACK, item, &hdi)) return 0;  // refused
    if (!(c.m = ControlModel<HeaderControl>(c.h)) || item >= Count(*c.m)) return 0;
    c.m->mode = HeaderControl::Mode::Divider;
    c.m->trackItem = item;
    c.m->trackStartX = pt.x;
    c.m->trackStartWidth = c.m->items[static_cast<std::size_t>(item)].width;
    WM().SetCapture(c.h);
    ControlChanged(c.h, ControlChange::Tracking, false);
  } else if (where == HHT_ONHEADER) {
    c.m->mode = HeaderControl::Mode::Press;
    c.m->trackItem = item;
    c.m->pressPoint = pt;
    // Without HDS_BUTTONS the column doesn't look pushed in, but the press is still tracked and
    // can become a click or a drag.
    c.m->pressed = (c.s->style & HDS_BUTTONS) != 0;
    WM().SetCapture(c.h);
    WM().Invalidate(c.h, nullptr, false);
  }
  return 0;
}

LRESULT OnMouseMove(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  switch (c.m->mode) {
    case HeaderControl::Mode::Divider: {
      // The width is always worked out from where the drag began, not from the last move, so
      // clamping at 0 loses nothing. Starting at width 80 and x = 100, a move to x = 10 gives 0,
      // and coming back to x = 70 gives 50.
      const int width = std::max(0, c.m->trackStartWidth + pt.x - c.m->trackStartX);
      HDITEM hdi;
      hdi.mask = HDI_WIDTH;
      hdi.cxy = width;
      Notify(c.h, HDN_TRACK, c.m->trackItem, &hdi);
      // Only HDS_FULLDRAG resizes the column during the move; otherwise the width is applied on
      // release. The window and model are looked up again because the HDN_TRACK handler may have
      // destroyed them.
      if ((c.s = WM().Find(c.h)) && (c.s->style & HDS_FULLDRAG) &&
          (c.m = ControlModel<HeaderControl>(c.h)))
        SetWidth(c.h, c.m->trackItem, width);
      return 0;
    }
    case HeaderControl::Mode::Press:
      // A sideways move of up to 4 pixels still counts as a click; the fifth starts a drag, and
      // only if the style allows reordering.
      if ((c.s->style & HDS_DRAGDROP) && std::abs(pt.x - c.m->pressPoint.x) > 4) {
        if (Notify(c.h, HDN_BEGINDRAG, c.m->trackItem)) {
          EndMode(c.h, *c.m);
          return 0;
        }
        if (!(c.m = ControlModel<HeaderControl>(c.h))) return 0;
        c.m->mode = HeaderControl::Mode::Drag;
        c.m->pressed = false;
        c.m->dropPosition = DropPosition(c.h, *c.m, pt.x);
        ControlChanged(c.h, ControlChange::Tracking);
      }
      return 0;
    case HeaderControl::Mode::Drag: {
      const int position = DropPosition(c.h, *c.m, pt.x);
      // Repaints only when the drop mark has to move, not on each mouse move.
      if (position != c.m->dropPosition) {
        c.m->dropPosition = position;
        WM().Invalidate(c.h, nullptr, false);
      }
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT OnLButtonUp(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const HeaderControl::Mode mode = c.m->mode;
  const int item = c.m->trackItem;
  // The second release of a double click ends up here, since OnLButtonDblClk starts no mode.
  if (mode == HeaderControl::Mode::None) return 0;
  if (mode == HeaderControl::Mode::Divider) {
    const int width = std::max(0, c.m->trackStartWidth + pt.x - c.m->trackStartX);
    // The mode and capture are dropped before the parent hears of the result, so its handler finds
    // the header idle even if it runs a message loop of its own.
    EndMode(c.h, *c.m);
    HDITEM hdi;
    hdi.mask = HDI_WIDTH;
    hdi.cxy = width;
    Notify(c.h, HDN_ENDTRACK, item, &hdi);
    // The width is read back from hdi, so the parent can adjust it while handling HDN_ENDTRACK.
    // SetWidth then clamps it, asks with HDN_ITEMCHANGING and does nothing if the header or item
    // is gone.
    SetWidth(c.h, item, hdi.cxy);
  } else if (mode == HeaderControl::Mode::Press) {
    // A press counts as a click only if the button comes up over the same column; released
    // elsewhere, it ends without a notification.
    const bool inside = RectOf(c.h, *c.m, item).PtInRect(pt);
    EndMode(c.h, *c.m);
    if (inside) {
      NMHEADER nm;
      nm.iItem = item;
      nm.iButton = 0;
      NotifyParent(c.h, nm.hdr, HDN_ITEMCLICK);
    }
  } else {
    const int position = DropPosition(c.h, *c.m, pt.x);
    EndMode(c.h, *c.m);
    HDITEM hdi;
    hdi.mask = HDI_ORDER;
    hdi.iOrder = position;
    // A nonzero answer keeps the old order. Otherwise iOrder is read back, so the parent may
    // choose another position, and MoveToPosition clamps it.
    if (!Notify(c.h, HDN_ENDDRAG, item, &hdi) && (c.m = ControlModel<HeaderControl>(c.h)) &&
        item < Count(*c.m)) {
      MoveToPosition(*c.m, item, hdi.iOrder);
      ControlChanged(c.h, ControlChange::Layout);
    }
  }
  return 0;
}

// Cancels the mode when another window takes the capture. The parent gets no HDN_ENDTRACK or
// HDN_ENDDRAG, and widths already applied under HDS_FULLDRAG stay.
LRESULT OnCaptureChanged(Msg& c) {
  if (c.m->mode != HeaderControl::Mode::None && reinterpret_cast<HWND>(c.lParam) != c.h) {
    c.m->mode = HeaderControl::Mode::None;
    c.m->pressed = false;
    c.m->dropPosition = -1;
    WM().Invalidate(c.h, nullptr, false);
  }
  return 0;
}

LRESULT OnLButtonDblClk(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  int item = -1;
  const UINT where = HitTest(c.h, *c.m, pt, &item);
  if (where == HHT_ONDIVIDER) Notify(c.h, HDN_DIVIDERDBLCLICK, item);
  if (where == HHT_ONHEADER) Notify(c.h, HDN_ITEMDBLCLICK, item);
  return 0;
}

// Sent wherever in the header the button comes up, with no item in it.
LRESULT OnRButtonUp(Msg& c) {
  NMHDR nm;
  NotifyParent(c.h, nm, NM_RCLICK);
  return 0;
}

LRESULT OnInsertItem(Msg& c) {
  const int count = Count(*c.m);
  const auto* hdi = reinterpret_cast<const HDITEM*>(c.lParam);
  if (!hdi) return -1;
  // An index past the end appends and a negative one inserts at the front.
  const int index = std::clamp(static_cast<int>(static_cast<LPARAM>(c.wParam)), 0, count);
  c.m->items.insert(c.m->items.begin() + index, HeaderItem());
  // Indices at or above the new one move up before it is added to order, which keeps the
  // permutation whole. With order {1, 0}, inserting at index 1 first gives {2, 0} and then, at
  // position 1, {2, 1, 0}.
  for (int& i : c.m->order)
    if (i >= index) ++i;
  const int position = (hdi->mask & HDI_ORDER) ? hdi->iOrder : index;
  c.m->order.insert(
      c.m->order.begin() + std::clamp(position, 0, static_cast<int>(c.m->order.size())), index);
  HDITEM copy = *hdi;
  // The position is already settled above, so ApplyItem is told to leave it alone.
  copy.mask &= ~HDI_ORDER;
  ApplyItem(*c.m, index, copy);
  ControlChanged(c.h, ControlChange::Items);
  return index;
}

LRESULT OnDeleteItem(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (index < 0) return FALSE;
  c.m->items.erase(c.m->items.begin() + index);
  // The deleted index goes first, then the higher ones close the gap: deleting item 1 from {2, 1,
  // 0} leaves {2, 0}, which becomes {1, 0}.
  std::erase(c.m->order, index);
  for (int& i : c.m->order)
    if (i > index) --i;
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnGetItem(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  auto* hdi = reinterpret_cast<HDITEM*>(c.lParam);
  if (index < 0 || !hdi) return FALSE;
  FillItem(*c.m, index, *hdi);
  return TRUE;
}

LRESULT OnSetItem(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  const auto* hdi = reinterpret_cast<const HDITEM*>(c.lParam);
  if (index < 0 || !hdi) return FALSE;
  // The notifications get a copy because the sender's struct is const here.
  HDITEM change = *hdi;
  if (Notify(c.h, HDN_ITEMCHANGING, index, &change)) return FALSE;
  if (!(c.m = ControlModel<HeaderControl>(c.h)) || index >= Count(*c.m)) return FALSE;
  ApplyItem(*c.m, index, *hdi);
  ControlChanged(c.h, ControlChange::Layout);
  Notify(c.h, HDN_ITEMCHANGED, index, &change);
  return TRUE;
}

// Splits the parent's rectangle into a header strip on top and the rest below. It only reports the
// placement and doesn't move the window. The strip is filled in before prc->top is raised, since
// it needs the old top: with a height of 24 and a top of 0, the header gets 0 to 24 and the rest
// starts at 24.
LRESULT OnLayout(Msg& c) {
  auto* layout = reinterpret_cast<HDLAYOUT*>(c.lParam);
  if (!layout || !layout->prc) return FALSE;
  const int height = HeaderHeight(c.h);
  if (layout->pwpos) {
    *layout->pwpos = WINDOWPOS{c.h,
                               nullptr,
                               layout->prc->left,
                               layout->prc->top,
                               layout->prc->Width(),
                               height,
                               SWP_NOZORDER | SWP_NOACTIVATE};
  }
  layout->prc->top += height;
  return TRUE;
}

LRESULT OnHitTest(Msg& c) {
  auto* info = reinterpret_cast<HDHITTESTINFO*>(c.lParam);
  if (!info) return -1;
  info->flags = HitTest(c.h, *c.m, info->pt, &info->iItem);
  return info->iItem;
}

LRESULT OnGetItemRect(Msg& c) {
  const int index = IndexInRange(c.wParam, Count(*c.m));
  if (index < 0 || !c.lParam) return FALSE;
  *reinterpret_cast<CRect*>(c.lParam) = RectOf(c.h, *c.m, index);
  return TRUE;
}

// The previous list is handed back to the caller and isn't destroyed here.
LRESULT OnSetImageList(Msg& c) {
  HIMAGELIST old = c.m->images;
  c.m->images = reinterpret_cast<HIMAGELIST>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return reinterpret_cast<LRESULT>(old);
}

// A position out of range comes back unchanged.
LRESULT OnOrderToIndex(Msg& c) {
  const auto position = static_cast<std::size_t>(c.wParam);
  return position < c.m->order.size() ? c.m->order[position] : static_cast<int>(c.wParam);
}

LRESULT OnGetOrderArray(Msg& c) {
  const int count = Count(*c.m);
  auto* out = reinterpret_cast<int*>(c.lParam);
  // wParam is the room in the caller's array, in ints; too little room copies nothing.
  if (!out || static_cast<int>(c.wParam) < count) return FALSE;
  std::copy(c.m->order.begin(), c.m->order.end(), out);
  return TRUE;
}

// Accepts only a full reordering, because painting and hit testing use the entries of order
// directly as item indices. Sorted, the entries must read 0, 1, 2 and so on: {2, 0, 1} passes,
// while {0, 0, 2} fails at the second entry. A refused array leaves the old order untouched.
LRESULT OnSetOrderArray(Msg& c) {
  const int count = Count(*c.m);
  const auto* in = reinterpret_cast<const int*>(c.lParam);
  if (!in || static_cast<int>(c.wParam) != count) return FALSE;
  std::vector<int> order(in, in + count);
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < count; ++i) {
    if (sorted[static_cast<std::size_t>(i)] != i) return FALSE;  // not an order of the items
  }
  c.m->order = std::move(order);
  ControlChanged(c.h, ControlChange::Layout);
  return TRUE;
}

LRESULT HeaderMessage(Msg& c) {
  switch (c.msg) {
    case HDM_GETITEMCOUNT:
      return Count(*c.m);
    case HDM_INSERTITEM:
      return OnInsertItem(c);
    case HDM_DELETEITEM:
      return OnDeleteItem(c);
    case HDM_GETITEM:
      return OnGetItem(c);
    case HDM_SETITEM:
      return OnSetItem(c);
    case HDM_LAYOUT:
      return OnLayout(c);
    case HDM_HITTEST:
      return OnHitTest(c);
    case HDM_GETITEMRECT:
      return OnGetItemRect(c);
    case HDM_SETIMAGELIST:
      return OnSetImageList(c);
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(c.m->images);
    case HDM_ORDERTOINDEX:
      return OnOrderToIndex(c);
    case HDM_GETORDERARRAY:
      return OnGetOrderArray(c);
    case HDM_SETORDERARRAY:
      return OnSetOrderArray(c);
    default:
      return c.Default();
  }
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_SETCURSOR:
      return OnSetCursor(c);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(c);
    case WM_RBUTTONUP:
      return OnRButtonUp(c);
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only add flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s);
      return 0;
    default:
      return HeaderMessage(c);
  }
}

}  // namespace

LRESULT HeaderControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
