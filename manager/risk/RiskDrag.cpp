// The risk lists' drags: a row moved with Alt held (its picture follows the pointer and the row it
// would drop on is marked), a rubber band that selects the rows it crosses, and Escape that ends
// either.

#include "manager/admin/AppSettings.h"
#include "manager/core/session/StationParts.h"
#include "manager/risk/RiskWindow.h"

void CRiskListView::OnRowDrag(int item, CPoint point) {
  const int clickDrag = HasGlobal() ? StationSettings().General.ClickDrag : 0;
  const bool movable = item >= 0 && SelectedCount() == 1;
  if (m_rowDrag.Begin(item, point, movable, clickDrag, true)) DragRowsAsText();
}

void CRiskListView::MarkDropRow(int item, bool on, bool below) {
  SRiskRow* row = RowAt(item);
  if (!row) return;
  row->dropTarget = on;
  row->dropAfter = on && below;
  InvalidateItem(item);
}

void CRiskListView::ClearDropMarks() {
  for (int item = 0; item < GetItemCount(); ++item) {
    if (const SRiskRow* row = RowAt(item); row && row->dropTarget) MarkDropRow(item, false, false);
  }
}

void CRiskListView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_rowDrag.Follow(point)) CListWindowView::OnMouseMove(flags, point);
}

void CRiskListView::OnLButtonUp(UINT flags, CPoint point) {
  const bool moving = m_rowDrag.IsMoving();
  // A blank row moves as it is: the list's new item shows the same row.
  const auto move = [this](int dragged, int target) { MoveRow(dragged, target); };
  if (!m_rowDrag.Release(point, move)) {
    CListWindowView::OnLButtonUp(flags, point);
  } else if (moving) {
    ClearDropMarks();
  }
}

void CRiskListView::OnRButtonDown(UINT flags, CPoint point) {
  CancelGesture();
  CListWindowView::OnRButtonDown(flags, point);
}

bool CRiskListView::CancelGesture() {
  const bool moving = m_rowDrag.IsMoving();
  if (!m_rowDrag.Cancel()) return false;
  if (moving) ClearDropMarks();
  return true;
}
