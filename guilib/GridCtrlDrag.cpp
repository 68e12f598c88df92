// The grid's drag and drop (the selection dragged out as text, drops taken in as pasted text or
// handed to the parent view) and the moving of columns by dragging their headers.

#include <memory>

#include "guilib/GridCtrl.h"
#include "guilib/GridDropTarget.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"

// --- Drag and drop ---

void CGridCtrl::RegisterDropTarget() {
  // Only the first size registers, and never while another grid's registration runs.
  static bool registering = false;
  if (registering || m_bDropTargetTried) return;
  registering = true;
  m_bDropTargetTried = true;
  m_DropTarget.Register(this);
  registering = false;
}

CImageList* CGridCtrl::CreateDragImage(CPoint* hotSpot) {
  CDC* dc = GetDC();
  if (!dc) return nullptr;
  const CCellID cell = m_idCurrentCell;
  CRect rect;
  CGridCellBase* focus = GetCell(cell.row, cell.col);
  if (!focus || !GetCellRect(cell.row, cell.col, &rect)) {
    ReleaseDC(dc);
    return nullptr;
  }
  // A cell's rectangle ends on its last pixel, as the cells draw it.
  rect.OffsetRect(-rect.left, -rect.top);
  const CSize size(rect.Width() + 1, rect.Height() + 1);
  if (hotSpot) *hotSpot = CPoint(size.cx, size.cy);
  auto list = std::make_unique<CImageList>();
  if (!list->Create(size.cx, size.cy, ILC_MASK, 1, 1)) {
    ReleaseDC(dc);
    return nullptr;
  }
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, size.cx, size.cy);
  CBitmap* old = memory.SelectObject(&bitmap);
  focus->Draw(&memory, cell.row, cell.col, rect, TRUE);
  memory.SelectObject(old);
  ReleaseDC(dc);
  // The cell's plain background shows through, as the window under the drag.
  list->Add(&bitmap, m_cellDefault.GetBackClr());
  return list.release();
}

void CGridCtrl::OnBeginDrag() {
  if (!m_bDragAndDrop && !m_bOrvDragAndDrop) return;
  std::unique_ptr<COleDataSource> source(CopyTextFromGrid());
  if (!source) return;
  const CCellRange selected = GetSelectedCellRange();
  SendMessageToParent(selected.GetMinRow(), selected.GetMinCol(), static_cast<int>(LVN_BEGINDRAG));
  m_MouseMode = GridMouse::Dragging;
  m_bLMouseButtonDown = FALSE;
  // With only the view-handled kind the owner starts its own drag on LVN_BEGINDRAG.
  if (m_bDragAndDrop) {
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect & DROPEFFECT_MOVE) CutSelectedText();
  }
}

void CGridCtrl::HighlightDropRow(int row) {
  ResetSelectedRange();
  if (row >= 0) SelectRow(row, TRUE);
  Invalidate();
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* data, DWORD, CPoint point) {
  if (m_bHighlightDropRow) {
    m_CurrentDragCell = GetCellFromPt(point, FALSE);
    if (!IsValid(m_CurrentDragCell)) return DROPEFFECT_NONE;
    HighlightDropRow(m_CurrentDragCell.row);
    return DROPEFFECT_MOVE;
  }
  return TextEffect(data, point);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* data, DWORD, CPoint point) {
  if (m_bHighlightDropRow) {
    const CCellID cell = GetCellFromPt(point, FALSE);
    if (!IsValid(cell)) {
      OnDragLeave();
      m_CurrentDragCell = CCellID();
      return DROPEFFECT_NONE;
    }
    if (cell != m_CurrentDragCell) {
      m_CurrentDragCell = cell;
      HighlightDropRow(cell.row);
    }
    return DROPEFFECT_MOVE;
  }
  return TextEffect(data, point);
}

DROPEFFECT CGridCtrl::TextEffect(COleDataObject* data, CPoint point) {
  // The standard kind drops text on the editable cell under the pointer.
  m_CurrentDragCell = GetCellFromPt(point, FALSE);
  if (!data) return DROPEFFECT_NONE;
  const bool plain = data->IsDataAvailable(CF_TEXT) != FALSE;
  // The station's windows drag their symbols as UTF-16 text alone.
  if (!plain && !(m_bOrvDragAndDrop && data->IsDataAvailable(CF_UNICODETEXT)))
    return DROPEFFECT_NONE;
  if (m_bOrvDragAndDrop) {
    // The view takes the drop, so it says how; a view that does not say gets a move.
    CView* view = DropView();
    const DROPEFFECT asked = view ? view->OnDragOver(data, 0, point) : DROPEFFECT_NONE;
    return asked != DROPEFFECT_NONE ? asked : DROPEFFECT_MOVE;
  }
  if (m_bDragAndDrop && IsValid(m_CurrentDragCell) && IsCellEditable(m_CurrentDragCell))
    return DROPEFFECT_MOVE;
  return DROPEFFECT_NONE;
}

void CGridCtrl::OnDragLeave() {
  if (!m_bHighlightDropRow) return;
  ResetSelectedRange();
  Invalidate();
}

CView* CGridCtrl::DropView() const {
  CWnd* parent = GetParent();
  CView* view = parent ? WrapperOf<CView>(parent->GetSafeHwnd()) : nullptr;
  if (!view && parent && parent->GetParent())
    view = WrapperOf<CView>(parent->GetParent()->GetSafeHwnd());
  return view;
}

BOOL CGridCtrl::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
  m_MouseMode = GridMouse::Nothing;
  BOOL handed = FALSE;
  if (m_bOrvDragAndDrop) {
    if (CView* view = DropView()) handed = view->OnDrop(data, effect, point);
  }
  if (!m_bDragAndDrop || !IsValid(m_CurrentDragCell) || !IsCellEditable(m_CurrentDragCell))
    return handed;
  OnDragLeave();
  CString text;
  if (!data || !ReadTextBlock(data->GetGlobalData(CF_TEXT), CF_TEXT, kMaxExternalDropBytes, text))
    return FALSE;
  return PasteTextToGrid(m_CurrentDragCell, text, FALSE);
}

// --- Moving columns by their headers ---

BOOL CGridCtrl::MouseOverColumnDragArea(CPoint point) {
  HeaderSpan span;
  if (!HeaderSpanAt(point, true, &span)) return FALSE;
  const bool clearOfLeft =
      span.first ? span.fromStart >= 0 : span.fromStart >= m_nResizeCaptureRange;
  return clearOfLeft && span.toEnd >= m_nResizeCaptureRange;
}

void CGridCtrl::DragColumnTo(CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (cell.col < 0) return;
  int target = cell.col;
  BOOL after = FALSE;
  CPoint origin;
  if (GetCellOrigin(0, cell.col, &origin) && point.x >= origin.x + GetColumnWidth(cell.col) / 2) {
    const int next = GetNextVisibleCol(cell.col);
    if (next >= 0) {
      target = next;
    } else {
      after = TRUE;
    }
  }
  if (target == m_nDragTargetCol && after == m_bDragInsertAfter) return;
  m_nDragTargetCol = target;
  m_bDragInsertAfter = after;
  RedrawRow(0);
}

void CGridCtrl::EndColumnDrag(CPoint point) {
  int target = m_nDragTargetCol;
  if (m_bDragInsertAfter) ++target;
  const int source = m_nDragSourceCol;
  if (source >= 0 && target >= 0 && source != target && target != source + 1) {
    // The owner moves the column; the grid only says where it went.
    if (HWND owner = OwnerOrParent())
      ::PostMessage(owner, WM_GRID_COLUMN_DROPPED, static_cast<WPARAM>(GetDlgCtrlID()),
                    MAKELPARAM(source, target));
  } else if (GetCellFromPt(point) == m_LeftClickDownCell) {
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col,
                        static_cast<int>(LVN_ITEMCHANGING));
    OnFixedRowClick(m_LeftClickDownCell);
  }
  CancelColumnDrag();
}

void CGridCtrl::CancelColumnDrag() {
  m_nDragSourceCol = -1;
  m_nDragTargetCol = -1;
  m_bDragInsertAfter = FALSE;
  RedrawRow(0);
}

BOOL CGridCtrl::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
      m_MouseMode == GridMouse::DraggingColumn) {
    m_MouseMode = GridMouse::Nothing;
    CancelColumnDrag();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}
