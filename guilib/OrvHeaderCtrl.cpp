/*
 * Paints a dark column header and governs how its columns are sized and moved. Custom draw leads
 * from OnCustomDraw to DrawItem, which picks the look from the sort state and the per-column
 * flags. The reflected notifications refuse changes to the last column, and to the first in tree
 * mode; accepted ones are posted on to the window GetMsgParent finds. Right-button and move events
 * go to that same window through PostMouse, and CHeaderWindowDrag turns the same codes into
 * dragging a whole window or a plain right click.
 */
#include "guilib/OrvHeaderCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "guilib/ControlPaint.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

namespace {

// The wide forms of the header notifications, which a header of a wide program sends.
constexpr UINT kOrvHeaderCtrlHdnDividerDblClickW = 0u - 325u;
constexpr UINT kOrvHeaderCtrlHdnBeginTrackW = 0u - 326u;
constexpr UINT kHdnEndTrackW = 0u - 327u;

constexpr COLORREF kFlat = RGB(106, 106, 106);
constexpr COLORREF kFlatShadow = RGB(72, 72, 72);

}  // namespace

IMPLEMENT_DYNAMIC(COrvHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(COrvHeaderCtrl, CHeaderCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT_EX(HDN_BEGINTRACK, OnBeginTrack)
ON_NOTIFY_REFLECT_EX(kOrvHeaderCtrlHdnBeginTrackW, OnBeginTrack)
ON_NOTIFY_REFLECT_EX(HDN_ENDTRACK, OnEndTrack)
ON_NOTIFY_REFLECT_EX(kHdnEndTrackW, OnEndTrack)
ON_NOTIFY_REFLECT_EX(HDN_DIVIDERDBLCLICK, OnDividerDblClick)
ON_NOTIFY_REFLECT_EX(kOrvHeaderCtrlHdnDividerDblClickW, OnDividerDblClick)
ON_NOTIFY_REFLECT_EX(HDN_ENDDRAG, OnEndDrag)
ON_MESSAGE(HDM_LAYOUT, OnLayout)
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

COrvHeaderCtrl::COrvHeaderCtrl() = default;
COrvHeaderCtrl::~COrvHeaderCtrl() = default;

// The flags go by item index, not by position on screen, so they stay with a column that is moved.
// An index outside 0 to kMaxColumns - 1 is ignored here and reads as false in GetFiltered.
void COrvHeaderCtrl::SetFiltered(int column, bool on) {
  if (column >= 0 && column < kMaxColumns) m_filtered[static_cast<std::size_t>(column)] = on;
}

bool COrvHeaderCtrl::GetFiltered(int column) const {
  return column >= 0 && column < kMaxColumns && m_filtered[static_cast<std::size_t>(column)];
}

void COrvHeaderCtrl::SetAutoSort(int column, bool on) {
  if (column >= 0 && column < kMaxColumns) m_autoSort[static_cast<std::size_t>(column)] = on;
}

bool COrvHeaderCtrl::GetAutoSort(int column) const {
  return column >= 0 && column < kMaxColumns && m_autoSort[static_cast<std::size_t>(column)];
}

void COrvHeaderCtrl::MakeBoldFont() { m_boldFont = BoldCopyOf(GetFont()); }

// The control uses the font without copying it, so m_boldFont must hold it for as long as it is
// set.
void COrvHeaderCtrl::ResetFont() {
  MakeBoldFont();
  SetFont(m_boldFont.get());
}

// A header inside a list reports to the list's parent, any other to its own. The result may be
// null, so callers test it.
CWnd* COrvHeaderCtrl::GetMsgParent() const {
  CWnd* parent = GetParent();
  return m_isListCtrl && parent ? parent->GetParent() : parent;
}

// Gives the last column the room between its left neighbour and the parent's right edge. With the
// neighbour ending at 180 and the edge at 300 it becomes 120 wide; with the neighbour ending at
// 320 it becomes 0 and the result is false. The neighbour is found by position but the column by
// index, which agree only while the last index stays last on screen, as OnEndDrag sees to.
bool COrvHeaderCtrl::ResizeLastColumn() {
  const int count = GetItemCount();
  CWnd* parent = GetParent();
  if (count <= 0 || !parent) return false;
  int left = 0;
  if (count >= 2) {
    CRect previous;
    GetItemRect(OrderToIndex(count - 2), &previous);
    left = previous.right;
  }
  CRect client;
  parent->GetClientRect(&client);
  const int width = std::max(0, static_cast<int>(client.right) - left);
  HDITEM item;
  item.mask = HDI_WIDTH;
  item.cxy = width;
  SetItem(count - 1, &item);
  parent->SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1), MAKELPARAM(width, 0));
  return width > 0;
}

int COrvHeaderCtrl::GetItemFromPt(CPoint screen) const {
  CPoint pt = screen;
  ScreenToClient(&pt);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    if (r.PtInRect(pt)) return i;
  }
  return -1;
}

UINT COrvHeaderCtrl::GetItemFormat(int index) const {
  HDITEM item;
  item.mask = HDI_FORMAT;
  if (!GetItem(index, &item)) return DT_LEFT;
  switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_CENTER:
      return DT_CENTER;
    case HDF_RIGHT:
      return DT_RIGHT;
    default:
      return DT_LEFT;
  }
}

CString COrvHeaderCtrl::GetItemText(int index) const {
  char buffer[256] = {};
  HDITEM item;
  item.mask = HDI_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof(buffer);
  if (!GetItem(index, &item)) return CString();
  return CString(buffer);
}

void COrvHeaderCtrl::SetItemText(int index, const CString& text) {
  // The item holds 255 bytes of text at most, cut between characters.
  const CString shown = text.LeftWhole(255);
  // pszText is a pointer to writable characters, so the item is given a terminated copy.
  std::vector<char> buffer(shown.Str().begin(), shown.Str().end());
  buffer.push_back('\0');
  HDITEM item;
  item.mask = HDI_TEXT;
  item.pszText = buffer.data();
  SetItem(index, &item);
}

// Does nothing unless a theme is active. The format is read first so that only the owner-draw bit
// changes and the justification stays.
void COrvHeaderCtrl::SetOwnerDrawn(bool on) {
  if (!IsThemeActive()) return;
  for (int i = 0; i < GetItemCount(); ++i) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    GetItem(i, &item);
    item.fmt = on ? item.fmt | HDF_OWNERDRAW : item.fmt & ~HDF_OWNERDRAW;
    SetItem(i, &item);
  }
  if (CWnd* parent = GetParent()) parent->Invalidate();
}

// --- Painting ---

void COrvHeaderCtrl::OnCustomDraw(NMHDR* nm, LRESULT* result) {
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(nm);
  *result = CDRF_DODEFAULT;
  // Only this answer to the first stage makes the control ask again for each item.
  if (draw->dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
    *result = CDRF_SKIPDEFAULT;
    if (!IsInParentView(draw->rc)) return;  // scrolled out of the list's view
    if (!m_boldFont) MakeBoldFont();
    // DrawItem reads just itemID, hDC and rcItem; whatever else it comes to use must be filled in
    // here.
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_HEADER;
    item.itemID = static_cast<UINT>(draw->dwItemSpec);
    item.hDC = draw->hdc;
    item.rcItem = draw->rc;
    item.hwndItem = m_hWnd;
    DrawItem(&item);
  }
}

// Compares left and right only, in the parent's coordinates. A heading that merely touches the
// edge, starting at 300 in a view that ends at 300, counts as outside; without a parent every
// heading counts as inside.
bool COrvHeaderCtrl::IsInParentView(const CRect& heading) const {
  CWnd* parent = GetParent();
  if (!parent) return true;
  CRect view;
  parent->GetClientRect(&view);
  CRect r = heading;
  MapWindowPoints(parent, &r);
  return r.left < view.right && r.right > view.left;
}

// A column that is both auto-sorted and filtered gets the auto-sorted look.
void COrvHeaderCtrl::PaintGradient(CDC& dc, const CRect& r, int index) const {
  PaintDarkHeading(dc, r, (r.top + r.bottom) / 2,
                   GetAutoSort(index)   ? DarkHeading::AutoSorted
                   : GetFiltered(index) ? DarkHeading::Filtered
                                        : DarkHeading::Plain);
  FrameDarkHeading(dc, CRect(r.left, r.top, r.right + 1, r.bottom));
}

// Five lines of 9, 7, 5, 3 and 1 pixels, as LineTo leaves out its end point. With the middle at 10
// both arrows fill rows 9 to 13: the one pointing up has its widest line on 13, the one pointing
// down on 9.
void COrvHeaderCtrl::PaintSortArrow(CDC& dc, const CRect& r) const {
  CPen pen(PS_SOLID, 1, dc.GetTextColor());
  CPen* old = dc.SelectObject(&pen);
  const int c = (r.top + r.bottom) / 2;
  for (int k = 0; k < 5; ++k) {
    // The widest line at the base: the bottom for an arrow pointing up, the top for one down.
    const int y = m_sortUp ? c + 3 - k : c - 1 + k;
    dc.MoveTo(r.right - 13 + k, y);
    dc.LineTo(r.right - 4 - k, y);
  }
  dc.SelectObject(old);
}

void COrvHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!m_boldFont) MakeBoldFont();
  CRect r = item->rcItem;
  if (r.Width() <= 0) return;
  CDC& dc = *CDC::FromHandle(item->hDC);
  const int index = static_cast<int>(item->itemID);
  // Restoring at the end also deselects m_boldFont and puts back the colours of a DC that belongs
  // to the caller.
  const int saved = dc.SaveDC();
  dc.SetTextColor(kDarkHeadingText);
  if (m_noSort) {
    dc.FillSolidRect(r, kFlat);
    CRect edge = r;
    edge.right -= 1;
    edge.bottom -= 1;
    dc.Draw3dRect(&edge, kFlat, kFlatShadow);
    dc.SetBkColor(kFlat);
  } else {
    PaintGradient(dc, r, index);
    // Keeps the text off the arrow: in a heading from 0 to 100 the arrow covers 87 to 95 and,
    // after the margin of 6, the text ends at 83.
    if (index == m_sortCol && r.left + 9 < r.right) {
      PaintSortArrow(dc, r);
      r.right -= 11;
    }
  }
  r.DeflateRect(6, 0);
  const CString text = GetItemText(index);
  dc.SelectObject(m_boldFont.get());
  UINT align = GetItemFormat(index);
  // Right-aligned text that is too wide would lose its beginning; aligned left it loses its end
  // instead.
  if (align == DT_RIGHT && dc.GetTextExtent(text).cx > r.Width()) align = DT_LEFT;
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc.RestoreDC(saved);
}

// Answers the layout request with the header's place and takes its height off the offered
// rectangle, which leaves the rest to the parent. With a text height of 13, no external leading
// and a border of 1 the header is 17 high, and an offer of 0 to 200 becomes 17 to 200. The
// position must be read before the top is moved.
LRESULT COrvHeaderCtrl::OnLayout(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  if (!m_adjustHeight || !layout || !layout->prc || !layout->pwpos) return Default();
  CClientDC dc(this);
  CFont* old = dc.SelectObject(FontOf(*this));
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  const int height = tm.tmHeight + tm.tmExternalLeading + 2 * GetSystemMetrics(SM_CYBORDER) + 2;
  CRect& offered = *layout->prc;
  WINDOWPOS& pos = *layout->pwpos;
  pos.hwnd = m_hWnd;
  pos.hwndInsertAfter = nullptr;
  pos.x = offered.left;
  pos.y = offered.top;
  pos.cx = offered.Width();
  pos.cy = height;
  pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  offered.top += height;
  return TRUE;
}

// --- Sizes and moves ---

void COrvHeaderCtrl::OnSize(UINT type, int cx, int cy) {
  CHeaderCtrl::OnSize(type, cx, cy);
  ResizeLastColumn();
}

// A result of TRUE stops the drag of the divider. The last column is refused because
// ResizeLastColumn sets its width.
BOOL COrvHeaderCtrl::OnBeginTrack(NMHDR* nm, LRESULT* result) {
  const int item = reinterpret_cast<NMHEADER*>(nm)->iItem;
  *result = item == GetItemCount() - 1 || (m_tree && item == 0) ? TRUE : FALSE;
  return TRUE;
}

// Posted rather than sent, so the receiver acts after the present notification has been dealt
// with.
void COrvHeaderCtrl::WidthChanged() {
  if (CWnd* target = GetMsgParent()) target->PostMessage(WM_ORV_COLUMN_WIDTH);
  if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

BOOL COrvHeaderCtrl::OnEndTrack(NMHDR*, LRESULT* result) {
  WidthChanged();
  *result = 0;
  return TRUE;
}

BOOL COrvHeaderCtrl::OnDividerDblClick(NMHDR*, LRESULT* result) {
  // A list hands the notification on to its own parent, which would reflect it here again.
  const MSG* msg = GetCurrentMessage();
  CWnd* parent = GetParent();
  // On the first pass the message is addressed to the direct parent. Any other receiver means the
  // list has passed it on, and going further would post the width message twice.
  if (msg && parent && msg->hwnd != parent->GetSafeHwnd()) return FALSE;
  WidthChanged();
  *result = 0;
  return FALSE;  // the owner fits the column too
}

BOOL COrvHeaderCtrl::OnEndDrag(NMHDR* nm, LRESULT* result) {
  const int item = reinterpret_cast<NMHEADER*>(nm)->iItem;
  const int last = GetItemCount() - 1;
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect lastRect, firstRect;
  GetItemRect(last, &lastRect);
  GetItemRect(0, &firstRect);
  // Besides the fixed columns themselves, a drop that would displace them is refused. With the
  // last heading from 200 to 300, a drop at 251 is past its middle and refused, one at 250 is not.
  const bool refused = item == last || (m_tree && item == 0) ||
                       cursor.x > lastRect.CenterPoint().x ||
                       (m_tree && cursor.x <= firstRect.CenterPoint().x);
  *result = refused ? TRUE : FALSE;
  if (!refused) {
    if (CWnd* parent = GetParent()) parent->Invalidate(TRUE);
    // The control reorders its columns only after this handler returns, so a message sent at once
    // would find the old order.
    if (CWnd* target = GetMsgParent()) target->PostMessage(WM_ORV_COLUMN_MOVED);
  }
  return TRUE;
}

// --- Mouse ---

void COrvHeaderCtrl::PostMouse(UINT code, CPoint pt) const {
  if (CWnd* target = GetMsgParent()) {
    target->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), code),
                        MAKELPARAM(pt.x, pt.y));
  }
}

void COrvHeaderCtrl::OnRButtonDown(UINT flags, CPoint pt) {
  PostMouse(kHeaderRightDown, pt);
  CHeaderCtrl::OnRButtonDown(flags, pt);
}

void COrvHeaderCtrl::OnRButtonUp(UINT flags, CPoint pt) {
  PostMouse(kHeaderRightUp, pt);
  CHeaderCtrl::OnRButtonUp(flags, pt);
}

void COrvHeaderCtrl::OnMouseMove(UINT flags, CPoint pt) {
  PostMouse(kHeaderMouseMove, pt);
  CHeaderCtrl::OnMouseMove(flags, pt);
}

// Returns true for each of the three header codes, even when nothing moves, and false for others.
// The caller's click is written, in screen coordinates, only for a press and release without a
// drag; otherwise it is left as it was.
bool CHeaderWindowDrag::OnHeaderMouse(UINT code, CPoint headerPoint, CWnd& header, CWnd* window,
                                      std::optional<CPoint>* click) {
  constexpr int kClickSlop = 3;
  CPoint screen = headerPoint;
  header.ClientToScreen(&screen);
  switch (code) {
    case kHeaderRightDown: {
      // With the capture the header still gets the moves and the release when the pointer is
      // outside it.
      header.SetCapture();
      m_pressed = true;
      m_moved = false;
      // PtInRect leaves out the right and bottom edges: after a press at x = 100 the square covers
      // 97 to 102, so 96 or 103 starts the move.
      m_square = CRect(screen.x - kClickSlop, screen.y - kClickSlop, screen.x + kClickSlop,
                       screen.y + kClickSlop);
      if (window) {
        CRect rect;
        window->GetWindowRect(&rect);
        // Where in the window it was gripped. Pressed at (500, 300) over a window at (400, 250)
        // this is (100, 50), so a pointer at (520, 310) puts the window at (420, 260).
        m_offset = CPoint(screen.x - rect.left, screen.y - rect.top);
      }
      return true;
    }
    case kHeaderMouseMove:
      // Once the square has been left, m_moved keeps the window following even when the pointer
      // comes back into it.
      if (m_pressed && window && (m_moved || !m_square.PtInRect(screen))) {
        m_moved = true;
        CRect rect;
        window->GetWindowRect(&rect);
        window->MoveWindow(
            CRect(CPoint(screen.x - m_offset.x, screen.y - m_offset.y), rect.Size()));
      }
      return true;
    case kHeaderRightUp:
      if (!m_pressed) return true;
      m_pressed = false;
      ::ReleaseCapture();
      // Both tests are needed: m_moved rules out a drag that ended where it began, and the square
      // rules out a distant release when there is no window and m_moved was never set.
      if (click && !m_moved && m_square.PtInRect(screen)) *click = screen;
      return true;
    default:
      return false;
  }
}
