/*
 * Carries out a row move or a band selection from its start to its end. Begin picks the kind, and
 * the two Start methods capture the mouse; Follow then takes the mouse moves until Release or
 * Cancel gives the capture back. m_moving and m_banding say which drag is under way, and with
 * neither set those three return false and change nothing.
 */
#include "manager/core/lists/RowDrag.h"

#include "guilib/GuiHelpers.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/wrappers/ListCtrl.h"

CRowDrag::Kind CRowDrag::Choose(bool movable, int clickDrag) {
  // Alt is tested first, so Alt with Ctrl still moves a movable row. Where rows cannot move, Alt
  // changes nothing: a clickDrag of 2 without Ctrl gives kNothing.
  if (IsKeyDown(VK_MENU) && movable) return Kind::kMoveRow;
  if (!IsKeyDown(VK_CONTROL) && clickDrag != 0) return clickDrag == 1 ? Kind::kBand : Kind::kNothing;
  return Kind::kText;
}

bool CRowDrag::Begin(int item, CPoint point, bool movable, int clickDrag, bool withImage) {
  switch (Choose(movable, clickDrag)) {
    case Kind::kMoveRow:
      StartMove(item, point, withImage);
      return false;
    case Kind::kBand:
      StartBand(point);
      return false;
    case Kind::kNothing:
      return false;
    case Kind::kText:
      break;
  }
  return true;
}

void CRowDrag::StartMove(int item, CPoint point, bool withImage) {
  m_dragItem = item;
  m_dropItem = m_prevDropItem = -1;
  m_moving = true;
  if (withImage) {
    // The list's picture of the row, held 8 pixels right of and below the pointer's hot spot,
    // on the desktop so that it may leave the window.
    CPoint corner;
    // m_image owns the list that CreateDragImage returns. Without a picture, or when BeginDrag
    // fails, it stays empty and the row moves all the same.
    m_image.reset(m_list.CreateDragImage(item, &corner));
    if (m_image && m_image->BeginDrag(0, CPoint(8, 8))) {
      m_window.ClientToScreen(&point);
      CImageList::DragEnter(nullptr, point);
    } else {
      m_image.reset();
    }
  }
  m_window.SetCapture();
}

void CRowDrag::StartBand(CPoint point) {
  m_banding = true;
  m_bandStart = point;
  m_window.SetCapture();
}

bool CRowDrag::Follow(CPoint point) {
  if (m_banding) {
    SelectRowsInBand(m_list, m_bandStart, point);
    return true;
  }
  if (!m_moving) return false;
  // The picture hides while the rows under it repaint, so that they never paint over it.
  if (m_image) CImageList::DragShowNolock(FALSE);
  FollowRowDrag(m_list, point, m_dropItem, m_prevDropItem, m_mark);
  if (m_image) {
    // Paints the changed marks at once, while the picture is still hidden.
    m_window.UpdateWindow();
    CPoint screen = point;
    m_window.ClientToScreen(&screen);
    CImageList::DragMove(screen);
    CImageList::DragShowNolock(TRUE);
  }
  return true;
}

void CRowDrag::EndMove() {
  m_moving = false;
  ::ReleaseCapture();
  if (m_image) {
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    m_image.reset();
  }
  if (m_dropItem >= 0) m_mark(m_dropItem, false, false);
  m_dropItem = m_prevDropItem = -1;
}

bool CRowDrag::Release(CPoint point, const Move& move) {
  if (m_banding) {
    m_banding = false;
    ::ReleaseCapture();
    return true;
  }
  if (!m_moving) return false;
  // EndMove leaves m_dragItem alone, as the call to `move` below still needs it.
  EndMove();
  CPoint screen = point;
  m_window.ClientToScreen(&screen);
  // Capture delivers the release even outside the window, so the window under the pointer decides
  // whether the drop counts.
  const CWnd* under = CWnd::WindowFromPoint(screen);
  const HWND at = under ? under->GetSafeHwnd() : nullptr;
  const CWnd* header = m_list.GetHeaderCtrl();
  if (!at || (at != m_window.GetSafeHwnd() && (!header || at != header->GetSafeHwnd()))) {
    return true;
  }
  int target = DropRowAt(m_list, point);
  if (target < 0) target = m_list.GetItemCount();
  move(m_dragItem, target);
  return true;
}

bool CRowDrag::Cancel() {
  if (m_moving) {
    EndMove();
    return true;
  }
  if (m_banding) {
    m_banding = false;
    ::ReleaseCapture();
    // Item -1 applies the change to every row.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    return true;
  }
  return false;
}
