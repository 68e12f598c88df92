// The stock watch's drags: a row moved with Alt held, a rubber band that selects the rows it
// crosses, symbols dragged out to other windows, and symbols dropped in from them.

#include "guilib/GuiHelpers.h"
#include "manager/core/session/Global.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"

namespace {

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void CStockWatchView::OnRowDrag(int item, CPoint point) { BeginDrag(item, point); }

void CStockWatchView::BeginDrag(int item, CPoint point) {
  const bool ctrl = KeyHeld(VK_CONTROL);
  if (KeyHeld(VK_MENU)) {
    if (item < 0) return;
    m_dragItem = item;
    m_dropItem = m_prevDropItem = -1;
    m_dragPoint = point;
    m_rowDragging = true;
    StartDragImage(item, point);
    SetCapture();
    return;
  }
  const int clickDrag = m_global ? m_global->Settings.General.ClickDrag : 0;
  if (!ctrl && clickDrag != 0) {
    if (clickDrag != 1) return;
    m_bandSelecting = true;
    m_bandStart = m_bandCurrent = point;
    SetCapture();
    return;
  }
  DragRowsAsText();
}

// The list's picture of the row, held 8 pixels right of and below the pointer's hot spot, on
// the desktop so that it may leave the window.
void CStockWatchView::StartDragImage(int item, CPoint point) {
  CPoint corner;
  m_dragImage.reset(GetListCtrl().CreateDragImage(item, &corner));
  if (!m_dragImage || !m_dragImage->BeginDrag(0, CPoint(8, 8))) {
    m_dragImage.reset();
    return;
  }
  ClientToScreen(&point);
  CImageList::DragEnter(nullptr, point);
}

void CStockWatchView::EndDragImage() {
  if (!m_dragImage) return;
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  m_dragImage.reset();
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
  if (m_rowDragging) {
    m_dragPoint = point;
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
    m_bandCurrent = point;
    SelectRowsInBand(GetListCtrl(), m_bandStart, m_bandCurrent);
    return;
  }
  CListWindowView::OnMouseMove(flags, point);
}

void CStockWatchView::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bandSelecting) {
    m_bandSelecting = false;
    ::ReleaseCapture();
    return;
  }
  if (!m_rowDragging) {
    CListWindowView::OnLButtonUp(flags, point);
    return;
  }
  m_rowDragging = false;
  ::ReleaseCapture();
  EndDragImage();
  if (m_dropItem >= 0) MarkDropRow(m_dropItem, false, false);
  m_dragPoint = point;
  CPoint screen = point;
  ClientToScreen(&screen);
  const CWnd* under = CWnd::WindowFromPoint(screen);
  if (under == this || (m_header.GetSafeHwnd() && under == &m_header)) MoveDraggedRow();
  Invalidate(FALSE);
}

void CStockWatchView::MoveDraggedRow() {
  CListCtrl& list = GetListCtrl();
  int target = DropRowAt(list, m_dragPoint);
  if (target < 0) target = list.GetItemCount();
  if (m_dragItem < 0 || m_dragItem == target) return;
  const DWORD_PTR row = list.GetItemData(m_dragItem);
  if (!row) return;
  if (list.InsertItem(LVIF_TEXT | LVIF_PARAM, target, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      static_cast<LPARAM>(row)) < 0) {
    return;
  }
  m_modified = true;
  const int source = target < m_dragItem ? m_dragItem + 1 : m_dragItem;
  // The new item carries the row now: deleting the old one must leave it alive.
  list.SetItemData(source, 0);
  list.DeleteItem(source);
  const int placed = target > m_dragItem ? target - 1 : target;
  list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(placed, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(placed);
  m_dragItem = -1;
  RenumberRows();
  RebuildSymbolMaps();
  Invalidate(FALSE);
}

bool CStockWatchView::CancelRowDrag() {
  if (!m_rowDragging) return false;
  m_rowDragging = false;
  ::ReleaseCapture();
  EndDragImage();
  if (m_dropItem >= 0) MarkDropRow(m_dropItem, false, false);
  return true;
}

bool CStockWatchView::CancelRubberBand() {
  if (!m_bandSelecting) return false;
  m_bandSelecting = false;
  ::ReleaseCapture();
  GetListCtrl().SetItemState(-1, 0, LVIS_SELECTED);
  return true;
}

// --- Drops from other windows -------------------------------------------------------------------

DROPEFFECT CStockWatchView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
  return OnDragOver(data, keyState, point);
}

DROPEFFECT CStockWatchView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  // A drag that began in this window (the active one) drops nothing here.
  if (m_frame && ::GetActiveWindow() == m_frame->GetSafeHwnd()) return DROPEFFECT_NONE;
  return data && data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CStockWatchView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  if (!data || !data->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  CString text;
  if (data->ReadUnicodeText(text, kMaxExternalDropBytes) && AddDroppedSymbols(text) > 0) {
    GetListCtrl().EnsureVisible(GetRowCount() - 1, FALSE);
  }
  return TRUE;
}
