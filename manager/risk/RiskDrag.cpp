// The risk lists' drags: a row moved with Alt held (its picture follows the pointer and the row it
// would drop on is marked), a rubber band that selects the rows it crosses, and Escape that ends
// either.

#include "guilib/GuiHelpers.h"
#include "manager/core/session/Global.h"
#include "manager/risk/RiskWindow.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/wrappers/ListCtrl.h"

void CRiskListView::OnRowDrag(int item, CPoint point) {
  if (IsKeyDown(VK_MENU) && item >= 0 && SelectedCount() == 1) {
    m_dragItem = item;
    m_dropItem = m_prevDropItem = -1;
    m_rowDragging = true;
    StartDragImage(item, point);
    SetCapture();
    return;
  }
  const int clickDrag = HasGlobal() ? TheGlobal().Settings.General.ClickDrag : 0;
  if (!IsKeyDown(VK_CONTROL) && clickDrag != 0) {
    if (clickDrag != 1) return;
    m_bandSelecting = true;
    m_bandStart = point;
    SetCapture();
    return;
  }
  DragRowsAsText();
}

// The list's picture of the row, held 8 pixels right of and below the pointer's hot spot, on the
// desktop so that it may leave the window.
void CRiskListView::StartDragImage(int item, CPoint point) {
  CPoint corner;
  m_dragImage.reset(GetListCtrl().CreateDragImage(item, &corner));
  if (!m_dragImage || !m_dragImage->BeginDrag(0, CPoint(8, 8))) {
    m_dragImage.reset();
    return;
  }
  ClientToScreen(&point);
  CImageList::DragEnter(nullptr, point);
}

void CRiskListView::MarkDropRow(int item, bool on, bool below) {
  SRiskRow* row = RowAt(item);
  if (!row) return;
  row->dropTarget = on;
  row->dropAfter = on && below;
  InvalidateItem(item);
}

void CRiskListView::EndRowDrag() {
  m_rowDragging = false;
  ::ReleaseCapture();
  if (m_dragImage) {
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    m_dragImage.reset();
  }
  // Rows may have been listed again meanwhile: no row keeps a mark.
  for (int item = 0; item < GetItemCount(); ++item) {
    if (const SRiskRow* row = RowAt(item); row && row->dropTarget) MarkDropRow(item, false, false);
  }
  m_dropItem = m_prevDropItem = -1;
}

void CRiskListView::OnMouseMove(UINT flags, CPoint point) {
  if (m_rowDragging) {
    // The picture hides while the rows under it repaint, so that they never paint over it.
    if (m_dragImage) CImageList::DragShowNolock(FALSE);
    FollowRowDrag(GetListCtrl(), point, m_dropItem, m_prevDropItem,
                  [this](int item, bool on, bool below) { MarkDropRow(item, on, below); });
    if (m_dragImage) {
      UpdateWindow();
      CPoint screen = point;
      ClientToScreen(&screen);
      CImageList::DragMove(screen);
      CImageList::DragShowNolock(TRUE);
    }
    return;
  }
  if (m_bandSelecting) {
    SelectRowsInBand(GetListCtrl(), m_bandStart, point);
    return;
  }
  CListWindowView::OnMouseMove(flags, point);
}

void CRiskListView::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bandSelecting) {
    m_bandSelecting = false;
    ::ReleaseCapture();
    return;
  }
  if (!m_rowDragging) {
    CListWindowView::OnLButtonUp(flags, point);
    return;
  }
  EndRowDrag();
  CPoint screen = point;
  ClientToScreen(&screen);
  const CWnd* under = CWnd::WindowFromPoint(screen);
  const CWnd* header = GetListCtrl().GetHeaderCtrl();
  // Let go anywhere but over the list or its header, the row stays where it was.
  if (under != this && (!header || under != header)) return;
  int target = DropRowAt(GetListCtrl(), point);
  if (target < 0) target = GetItemCount();
  // A blank row moves as it is: the list's new item shows the same row.
  MoveRow(m_dragItem, target);
  m_dragItem = -1;
}

void CRiskListView::OnRButtonDown(UINT flags, CPoint point) {
  CancelGesture();
  CListWindowView::OnRButtonDown(flags, point);
}

bool CRiskListView::CancelGesture() {
  if (m_rowDragging) {
    EndRowDrag();
    m_dragItem = -1;
    return true;
  }
  if (m_bandSelecting) {
    m_bandSelecting = false;
    ::ReleaseCapture();
    GetListCtrl().SetItemState(-1, 0, LVIS_SELECTED);
    return true;
  }
  return false;
}
