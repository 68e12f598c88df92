// The stock watch's drags: a row moved with Alt held, a rubber band that selects the rows it
// crosses, symbols dragged out to other windows, and symbols dropped in from them.

#include "guilib/GuiHelpers.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/session/StationParts.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"

void CStockWatchView::OnRowDrag(int item, CPoint point) { BeginDrag(item, point); }

void CStockWatchView::BeginDrag(int item, CPoint point) {
  const int clickDrag = m_station ? StationSettings().General.ClickDrag : 0;
  if (m_rowDrag.Begin(item, point, item >= 0, clickDrag, true)) DragRowsAsText();
}

void CStockWatchView::MarkDropRow(int item, bool on, bool below) {
  CSwRow* row = GetRow(item);
  if (!row) return;
  row->Set(CSwRow::kDropTarget, on);
  row->Set(CSwRow::kDropBelow, on && below);
  CRect rect;
  if (GetListCtrl().GetItemRect(item, &rect, LVIR_BOUNDS)) InvalidateRect(&rect, FALSE);
}

void CStockWatchView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_rowDrag.Follow(point)) CListWindowView::OnMouseMove(flags, point);
}

void CStockWatchView::OnLButtonUp(UINT flags, CPoint point) {
  const auto move = [this](int dragged, int target) { MoveDraggedRow(dragged, target); };
  if (!m_rowDrag.Release(point, move)) {
    CListWindowView::OnLButtonUp(flags, point);
  }
}

void CStockWatchView::MoveDraggedRow(int dragged, int target) {
  CListCtrl& list = GetListCtrl();
  if (dragged < 0 || dragged == target) return;
  const DWORD_PTR row = list.GetItemData(dragged);
  if (!row) return;
  if (list.InsertItem(LVIF_TEXT | LVIF_PARAM, target, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      static_cast<LPARAM>(row)) < 0) {
    return;
  }
  m_modified = true;
  const int source = target < dragged ? dragged + 1 : dragged;
  // The new item carries the row now: deleting the old one must leave it alive.
  list.SetItemData(source, 0);
  list.DeleteItem(source);
  const int placed = target > dragged ? target - 1 : target;
  list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(placed, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(placed);
  RenumberRows();
  RebuildSymbolMaps();
  Invalidate(FALSE);
}

// --- Drops from other windows -------------------------------------------------------------------

DROPEFFECT CStockWatchView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  // A drag that began in this window (the active one) drops nothing here.
  if (m_frame && ::GetActiveWindow() == m_frame->GetSafeHwnd()) return DROPEFFECT_NONE;
  return TextDropEffect(data);
}

BOOL CStockWatchView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  if (!data || !data->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  CString text;
  if (data->ReadUnicodeText(text, kMaxExternalDropBytes) && AddDroppedSymbols(text) > 0) {
    GetListCtrl().EnsureVisible(GetRowCount() - 1, FALSE);
  }
  return TRUE;
}
