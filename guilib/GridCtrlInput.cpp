// The grid's selection and focus, and how it answers the mouse and the keyboard.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "guilib/GridCtrl.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/draw/PaintDC.h"

namespace {
// The high bit of GetKeyState means the key is held as of the message being handled; the low bit
// is only the toggle state, so it is masked out.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool CtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// WM_COMMAND with a mouse message number in the high word, posted to the owner.
void PostMouseCommand(HWND owner, int id, UINT what, HWND grid) {
  // Posting returns without waiting for the owner to handle the command. With no owner nothing is
  // posted.
  if (owner)
    ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), what),
                  reinterpret_cast<LPARAM>(grid));
}
}  // namespace

// --- Selection ---

BOOL CGridCtrl::IsCellSelected(int row, int col) const {
  if (!m_bEnableSelection) return FALSE;
  // In virtual mode the map is the record of what is selected; otherwise the cell's own
  // GVIS_SELECTED flag decides.
  if (m_bVirtualMode) return m_SelectedCellMap.count(CellKey(row, col)) != 0;
  return (GetItemState(row, col) & GVIS_SELECTED) != 0;
}

// Runs from column 0, so header cells of the row are flagged too. Only the selected bit changes,
// and nothing is repainted here, which is left to the caller.
void CGridCtrl::SelectRow(int row, BOOL select) {
  for (int col = 0; col < m_nCols; ++col) {
    const UINT state = GetItemState(row, col);
    SetItemState(row, col, select ? (state | GVIS_SELECTED) : (state & ~GVIS_SELECTED));
  }
}

void CGridCtrl::ResetSelectionMaps() { m_PrevSelectedCellMap.clear(); }

// The four -1 bounds describe no range, so SetSelectedRange runs only its deselecting half: mapped
// cells lose their flag and none gain it. The saved Ctrl selection is emptied as well, or a later
// call could bring it back.
void CGridCtrl::ClearSelection() {
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
}

// Also drops the focus. Until a cell gets it again, OnKeyDown and OnChar hand their keys to the
// base class.
void CGridCtrl::ResetSelectedRange() {
  ClearSelection();
  SetFocusCell(-1, -1);
}

// Computes the smallest rectangle around the selected cells, which may include unselected ones:
// cells (2,5) and (4,1) give rows 2 to 4 and columns 1 to 5. The bounds start inverted so that the
// first valid cell replaces all four; with nothing selected the range comes back inverted.
CCellRange CGridCtrl::GetSelectedCellRange() const {
  CCellRange range(m_nRows, m_nCols, -1, -1);
  for (const auto& [key, cell] : m_SelectedCellMap) {
    if (!IsValid(cell)) continue;
    range.SetMinRow(std::min(range.GetMinRow(), cell.row));
    range.SetMinCol(std::min(range.GetMinCol(), cell.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), cell.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), cell.col));
  }
  return range;
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL forceRepaint, BOOL select) {
  SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(),
                   forceRepaint, select);
}

// With select set, this replaces the selection: old cells are cleared, the cells saved in
// m_PrevSelectedCellMap are added back, then the range is flagged. Without it, the first two steps
// are skipped and only the range loses its flags.
void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint,
                                 BOOL select) {
  if (!m_bEnableSelection) return;
  // Without a window no visible range is asked for and repaint does nothing, so the selection can
  // change before the window exists.
  const CCellRange visible = GetSafeHwnd() ? GetVisibleNonFixedCellRange() : CCellRange();
  auto repaint = [&](int row, int col) {
    if (!GetSafeHwnd() || !visible.InRange(row, col)) return;
    InvalidateCellRect(row, col);
  };
  // Bounds inside the headers move to the first data row or column, while negative ones stay as
  // they are because they mean "no range". With one fixed row, 0 becomes 1 and -1 stays -1.
  if (minRow >= 0) minRow = std::max(minRow, m_nFixedRows);
  if (maxRow >= 0) maxRow = std::max(maxRow, m_nFixedRows);
  if (minCol >= 0) minCol = std::max(minCol, m_nFixedCols);
  if (maxCol >= 0) maxCol = std::max(maxCol, m_nFixedCols);
  const bool all = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0;
  const CCellRange wanted(minRow, minCol, maxRow, maxCol);
  if (select) {
    // The loop walks a copy because erasing stale entries from the live map would break the
    // iteration.
    const SelectionMap before = m_SelectedCellMap;
    for (const auto& [key, cell] : before) {
      if (!IsValid(cell)) {
        m_SelectedCellMap.erase(key);
        continue;
      }
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
      // Cells inside the wanted range are not repainted yet. Their flag is now off, so the last
      // loop sets it again and repaints them there.
      if (!wanted.InRange(cell)) repaint(cell.row, cell.col);
    }
    // This is what makes a Ctrl drag add to the selection: the saved cells return on each step,
    // even if the range grew over them and shrank back. Single row selection skips it, since it
    // would leave more than one row selected.
    if (!GetSingleRowSelection() && all) {
      for (const auto& [key, cell] : m_PrevSelectedCellMap) {
        if (!IsValid(cell)) continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
        repaint(cell.row, cell.col);
      }
    }
  }
  // A range that reaches past the last row or column is ignored as a whole, not cut to fit.
  if (all && maxRow < m_nRows && maxCol < m_nCols && maxCol >= minCol) {
    for (int row = minRow; row <= maxRow; ++row)
      for (int col = minCol; col <= maxCol; ++col) {
        const UINT state = GetItemState(row, col);
        const bool selected = (state & GVIS_SELECTED) != 0;
        // Cells already in the requested state are skipped, which saves both the state change and
        // the repaint.
        if (selected == (select != FALSE)) continue;
        SetItemState(row, col, select ? (state | GVIS_SELECTED) : (state & ~GVIS_SELECTED));
        repaint(row, col);
      }
  }
  (void)forceRepaint;
}

void CGridCtrl::SelectAllCells() {
  // Refused under single row selection, which it would break by selecting several rows.
  if (!m_bEnableSelection || GetSingleRowSelection()) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects whole columns, without their headers, from the anchor m_SelectionStartCell to the
// current one, whichever comes first: anchor 5 and current 2 give columns 2 to 5. With single
// column selection the anchor is ignored.
void CGridCtrl::SelectColumns(CCellID current, BOOL force, BOOL select) {
  if (!m_bEnableSelection || current.col < m_nFixedCols || !IsValid(current)) return;
  if (m_bSingleColSelection) {
    SetSelectedRange(m_nFixedRows, current.col, m_nRows - 1, current.col, force, select);
  } else {
    SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, current.col), m_nRows - 1,
                     std::max(m_SelectionStartCell.col, current.col), force, select);
  }
}

// The row counterpart of SelectColumns. Under single row selection the anchor is ignored, so a new
// row replaces the old one instead of extending it.
void CGridCtrl::SelectRows(CCellID current, BOOL force, BOOL select) {
  if (!m_bEnableSelection || current.row < m_nFixedRows || !IsValid(current)) return;
  if (GetSingleRowSelection()) {
    SetSelectedRange(current.row, m_nFixedCols, current.row, m_nCols - 1, force, select);
  } else {
    SetSelectedRange(std::min(m_SelectionStartCell.row, current.row), m_nFixedCols,
                     std::max(m_SelectionStartCell.row, current.row), m_nCols - 1, force, select);
  }
}

// The anchor and the current cell are opposite corners, in either order: anchor (5,2) and current
// (3,4) select rows 3 to 5 and columns 2 to 4. A header cell leaves the selection as it was.
void CGridCtrl::SelectCells(CCellID current, BOOL force, BOOL select) {
  if (!m_bEnableSelection || !IsValid(current) || IsCellFixed(current.row, current.col)) return;
  SetSelectedRange(std::min(m_SelectionStartCell.row, current.row),
                   std::min(m_SelectionStartCell.col, current.col),
                   std::max(m_SelectionStartCell.row, current.row),
                   std::max(m_SelectionStartCell.col, current.col), force, select);
}

// The mode decides how the selection grows, so callers must set m_MouseMode before calling. In
// modes that are not about selecting, this does nothing.
void CGridCtrl::OnSelecting(const CCellID& current) {
  switch (m_MouseMode) {
    case GridMouse::SelectAll:
      SelectAllCells();
      break;
    case GridMouse::SelectCol:
      SelectColumns(current, FALSE);
      break;
    case GridMouse::SelectRow:
      SelectRows(current, FALSE);
      break;
    case GridMouse::SelectCells:
      SelectCells(current, FALSE);
      break;
    default:
      break;
  }
}

// --- Focus ---

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  // The early return means that focusing the same cell again repaints nothing. The result is the
  // cell that had the focus before the call.
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  const CCellID previous = m_idCurrentCell;
  // A header cell cannot hold the focus: with one fixed row and column, (0,3) becomes (1,3). A -1
  // is let through because it means no focus.
  if (cell.row != -1 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col != -1 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  // When headers track the focus, only those that changed are redrawn: a move along a row touches
  // the two column headers and leaves the row header alone.
  auto headers = [this](const CCellID& at, const CCellID& other) {
    if (!m_bTrackFocusCell) return;
    if (at.col != other.col)
      for (int row = 0; row < m_nFixedRows; ++row) InvalidateCellRect(row, at.col);
    if (at.row != other.row)
      for (int col = 0; col < m_nFixedCols; ++col) InvalidateCellRect(at.row, col);
  };
  // The old focus cell may no longer be in the grid, for instance after rows were removed, so it
  // is checked before its flag is cleared.
  if (IsValid(previous)) {
    SetItemState(previous.row, previous.col,
                 GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
    InvalidateCellRect(previous.row, previous.col);
    headers(previous, cell);
  }
  // Stored even when it is not a valid cell, which is how the focus is taken away.
  m_idCurrentCell = cell;
  if (IsValid(cell)) {
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
    InvalidateCellRect(cell.row, cell.col);
    headers(cell, previous);
  }
  return previous;
}

// --- Mouse ---

bool CGridCtrl::HeaderSpanAt(CPoint point, bool columns, HeaderSpan* span) {
  // Column borders can be grabbed only within the height of the fixed rows, row borders only
  // within the width of the fixed columns.
  if (columns ? point.y >= GetFixedRowHeight() : point.x >= GetFixedColumnWidth()) return false;
  const CCellID cell = GetCellFromPt(point);
  CPoint start;
  if (!GetCellOrigin(cell.row, cell.col, &start)) return false;
  span->first = columns ? cell.col == 0 : cell.row == 0;
  // Distances from the pointer to the two edges of the cell. For a column that starts at 100 and
  // is 60 wide, a pointer at 157 gives 57 from the start and 3 to the end.
  span->fromStart = columns ? point.x - start.x : point.y - start.y;
  span->toEnd = columns ? start.x + GetColumnWidth(cell.col) - point.x
                        : start.y + GetRowHeight(cell.row) - point.y;
  return true;
}

// Both sides of a border count. The start edge of the first row is left out because no row lies
// before it to be sized.
BOOL CGridCtrl::MouseOverRowResizeArea(CPoint point) {
  HeaderSpan span;
  return HeaderSpanAt(point, false, &span) &&
         ((span.fromStart < m_nResizeCaptureRange && !span.first) ||
          span.toEnd < m_nResizeCaptureRange);
}

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint point) {
  HeaderSpan span;
  return HeaderSpanAt(point, true, &span) &&
         ((span.fromStart < m_nResizeCaptureRange && !span.first) ||
          span.toEnd < m_nResizeCaptureRange);
}

// Turns a client point into one relative to the cell's corner. If the cell has no origin to
// measure from, a default point is returned.
CPoint CGridCtrl::GetPointClicked(int row, int col, const CPoint& point) {
  CPoint origin;
  if (!GetCellOrigin(row, col, &origin)) return CPoint();
  return CPoint(point.x - origin.x, point.y - origin.y);
}

void CGridCtrl::HoverOver(CPoint point, UINT flags) {
  // In virtual mode the cell is fetched only when title tips need it, so without them its
  // OnMouseOver is not called either.
  if (m_bVirtualMode && !m_bTitleTips) return;
  const CCellID id = GetCellFromPt(point);
  CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
  if (!cell) return;
  cell->OnMouseOver();
  // No tip while the right button is held or the cell is being edited.
  if (!m_bTitleTips || (flags & MK_RBUTTON) || cell->IsEditing()) return;
  const char* tip = cell->GetTipText();
  CRect rect;
  if (!tip || !*tip || !GetCellRect(id, &rect)) return;
  CRect text = rect;
  if (!cell->GetTipTextRect(&text)) return;
  // The tip window is created the first time a tip is shown and reused after that.
  if (!m_TitleTip.GetSafeHwnd()) m_TitleTip.Create(this);
  m_TitleTip.Show(text, tip, 0, &rect, cell->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
}

void CGridCtrl::OnLButtonDown(UINT, CPoint point) {
  const HWND owner = OwnerOrParent();
  PostMouseCommand(owner, GetDlgCtrlID(), WM_LBUTTONDOWN, m_hWnd);
  SetFocus();
  m_LeftClickDownPoint = point;
  // The flag, point and cell are recorded before the validity check. The rest of the gesture, up
  // to OnLButtonUp, works from them, and a press outside the cells ends here without capturing the
  // mouse.
  m_bLMouseButtonDown = TRUE;
  m_LeftClickDownCell = GetCellFromPt(point);
  if (!IsValid(m_LeftClickDownCell)) return;
  // A plain press moves the anchor; with Shift it stays, so the selection stretches from it. If
  // there is no anchor yet the focus cell serves, and this must happen before SetFocusCell moves
  // the focus below.
  if (!ShiftDown()) {
    m_SelectionStartCell = m_LeftClickDownCell;
  } else if (!IsValid(m_SelectionStartCell)) {
    m_SelectionStartCell = m_idCurrentCell;
  }
  EndEditing();
  if (CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
    cell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));

  // Returns without capture or timer. The mode is now PrepareEdit, which the button up turns into
  // an edit and a move turns into a drag.
  if (PressStartsEdit(point)) return;
  // Pressing a selected cell keeps the selection, so that all of it can be dragged. Ctrl takes the
  // cell out instead.
  if (IsCellSelected(m_LeftClickDownCell)) {
    SetFocusCell(m_LeftClickDownCell);
    if (CtrlDown()) {
      DeselectPressedCell();
      return;
    }
    if (m_bDragAndDrop) m_MouseMode = GridMouse::PrepareDrag;
  } else if (m_MouseMode != GridMouse::OverRowDivide && m_MouseMode != GridMouse::OverColDivide &&
             m_MouseMode != GridMouse::OverColumnDragArea) {
    // Passing the header cell itself would make SetFocusCell move the focus to the nearest data
    // cell. Over a divider or a column drag area this branch is skipped and the focus stays.
    SetFocusCell(IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)
                     ? CCellID()
                     : m_LeftClickDownCell);
  }
  // With the capture held, moves and the button up reach the grid even when the pointer leaves it.
  SetCapture();
  // Usually a move before the press has set the mode; this covers a press without one.
  if (m_MouseMode == GridMouse::Nothing) SetModeForPointer(point);
  StartPressGesture(point);
  m_LastMousePoint = point;
}

// An edit is prepared only by a press without Ctrl, on the text of an editable cell that already
// has the focus. The first click on a cell therefore just focuses it.
bool CGridCtrl::PressStartsEdit(CPoint point) {
  CRect text;
  if (m_LeftClickDownCell != m_idCurrentCell || CtrlDown() ||
      !GetTextRect(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &text) ||
      !text.PtInRect(point) || !IsCellEditable(m_LeftClickDownCell)) {
    return false;
  }
  m_PrevSelectedCellMap.clear();
  // OnSelecting acts on the mode, so a selecting mode is set for that one call and then replaced
  // by PrepareEdit.
  m_MouseMode = m_bListMode ? GridMouse::SelectRow : GridMouse::SelectCells;
  OnSelecting(m_LeftClickDownCell);
  m_MouseMode = GridMouse::PrepareEdit;
  return true;
}

// In list mode the row is the unit of selection, so all of it is deselected. The whole grid is
// invalidated because SelectRow does not repaint.
void CGridCtrl::DeselectPressedCell() {
  if (m_bListMode) {
    SelectRow(m_LeftClickDownCell.row, FALSE);
  } else {
    SetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col,
                 GetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col) & ~GVIS_SELECTED);
  }
  Invalidate();
}

// The order of the tests is the priority: a border wins over a column drag where both apply, and a
// column border over a row border. The cursor is set only when the mode changes.
void CGridCtrl::SetModeForPointer(CPoint point) {
  if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
    if (m_MouseMode != GridMouse::OverColDivide) {
      ::SetCursor(LoadStandardCursor(IDC_SIZEWE));
      m_MouseMode = GridMouse::OverColDivide;
    }
  } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
    if (m_MouseMode != GridMouse::OverRowDivide) {
      ::SetCursor(LoadStandardCursor(IDC_SIZENS));
      m_MouseMode = GridMouse::OverRowDivide;
    }
  } else if (m_bColumnDrag && MouseOverColumnDragArea(point)) {
    m_MouseMode = GridMouse::OverColumnDragArea;
  } else if (m_MouseMode != GridMouse::Nothing) {
    ::SetCursor(LoadStandardCursor(IDC_ARROW));
    m_MouseMode = GridMouse::Nothing;
  }
}

void CGridCtrl::StartPressGesture(CPoint point) {
  if (m_MouseMode == GridMouse::OverColumnDragArea) {
    m_MouseMode = GridMouse::DraggingColumn;
    m_nDragSourceCol = m_LeftClickDownCell.col;
    m_nDragTargetCol = -1;
    m_bDragInsertAfter = FALSE;
  } else if (m_MouseMode == GridMouse::OverColDivide) {
    // The pressed column is replaced by the one whose border was grabbed. StartTracking and later
    // OnLButtonUp read it from here, so it has to be set first, and so does the mode.
    m_LeftClickDownCell.col = IndexToSize(point, true);
    m_MouseMode = GridMouse::SizingCol;
    StartTracking(point);
  } else if (m_MouseMode == GridMouse::OverRowDivide) {
    m_LeftClickDownCell.row = IndexToSize(point, false);
    m_MouseMode = GridMouse::SizingRow;
    StartTracking(point);
  } else if (m_MouseMode != GridMouse::PrepareDrag) {
    // Sent before the selection changes; OnLButtonUp sends the matching LVN_ITEMCHANGED.
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col,
                        static_cast<int>(LVN_ITEMCHANGING));
    m_PrevSelectedCellMap.clear();
    // With Ctrl the present selection is saved, and SetSelectedRange adds it back at each step of
    // the drag. Without Ctrl the map stays empty and the old selection is replaced.
    if (CtrlDown()) m_PrevSelectedCellMap = m_SelectedCellMap;
    // Rows are tested first, so a press in the corner where both headers meet goes to
    // OnFixedRowClick.
    if (m_LeftClickDownCell.row < m_nFixedRows) {
      OnFixedRowClick(m_LeftClickDownCell);
    } else if (m_LeftClickDownCell.col < m_nFixedCols) {
      OnFixedColumnClick(m_LeftClickDownCell);
    } else {
      m_MouseMode = m_bListMode ? GridMouse::SelectRow : GridMouse::SelectCells;
      OnSelecting(m_LeftClickDownCell);
      // Runs only for a press on data cells and drives the scrolling in OnTimer while the pointer
      // is outside them.
      m_nTimerID = SetTimer(kGridAutoScrollTimer, static_cast<UINT>(m_nTimerInterval));
    }
  }
}

// Finds the column or row whose far border was grabbed. With a grab range of 5 and column 3
// starting at 200, a press at 202 is 2 from the start, so column 2 is sized. If column 2 is hidden
// and may not be unhidden, the search goes on to column 1; if it may, column 2 itself is dragged
// open.
int CGridCtrl::IndexToSize(CPoint point, bool columns) {
  const int capture = m_nResizeCaptureRange;
  const BOOL unhide = columns ? m_bHiddenColUnhide : m_bHiddenRowUnhide;
  const int at = columns ? point.x : point.y;
  auto size = [&](int i) { return columns ? GetColumnWidth(i) : GetRowHeight(i); };
  auto start = [&](int i) -> std::optional<int> {
    CPoint origin;
    if (!GetCellOrigin(columns ? 0 : i, columns ? i : 0, &origin)) return std::nullopt;
    return columns ? origin.x : origin.y;
  };
  // A last column (row) narrower than the grab range is reached from the far edge of the cells.
  const int last = (columns ? m_nCols : m_nRows) - 1;
  // A hidden last column has no later neighbour whose start could be grabbed. If it sits at 300
  // with width 0 and the range is 5, a press at 298 is 2 away and picks it instead of the column
  // that ends at the same place.
  if (unhide && size(last) < capture) {
    const std::optional<int> lastStart = start(last);
    if (lastStart && std::abs(at - (*lastStart + size(last))) < capture) return last;
  }
  int index = columns ? m_LeftClickDownCell.col : m_LeftClickDownCell.row;
  // Grabbed at its start, the border belongs to the one before.
  const std::optional<int> from = start(index);
  if (from && at - *from < capture && index > 0) --index;
  // A hidden one cannot be grabbed then: the nearest shown one before it is sized.
  if (!unhide)
    while (index > 0 && size(index) <= 0) --index;
  return index;
}

// Needs m_MouseMode and the index in m_LeftClickDownCell already set, since both the direction and
// the starting edge come from them.
void CGridCtrl::StartTracking(CPoint point) {
  const bool columns = m_MouseMode == GridMouse::SizingCol;
  CRect client;
  GetClientRect(&client);
  CPoint start;
  GetCellOrigin(columns ? 0 : m_LeftClickDownCell.row, columns ? m_LeftClickDownCell.col : 0,
                &start);
  // The pointer stays right of (below) the sized column's (row's) start while it is dragged.
  CRect clip = columns ? CRect(start.x + 1, client.top,
                               start.x + 1 + client.Width() - GetFixedColumnWidth(), client.bottom)
                       : CRect(client.left, start.y + 1, client.right,
                               start.y + 1 + client.Height() - GetFixedRowHeight());
  // ClipCursor works in screen coordinates, while the rectangle was built in client ones.
  ClientToScreen(&clip);
  ::ClipCursor(&clip);
  MoveTrackBand(point);
}

// Inverting the same pixels twice restores them, so the old band is inverted again to erase it
// before the new one is drawn. The band is two pixels thick: a pointer at 120 covers 119 to 121.
void CGridCtrl::MoveTrackBand(CPoint point) {
  CClientDC dc(this);
  if (m_trackBand) dc.InvertRect(&*m_trackBand);
  CRect client;
  GetClientRect(&client);
  m_trackBand = m_MouseMode == GridMouse::SizingCol
                    ? CRect(point.x - 1, client.top, point.x + 1, client.bottom)
                    : CRect(client.left, point.y - 1, client.right, point.y + 1);
  dc.InvertRect(&*m_trackBand);
}

// Erases the band once and forgets it, because inverting it a second time would draw it again. The
// cursor is let free even when there was no band.
void CGridCtrl::EndTracking() {
  if (m_trackBand) {
    CClientDC dc(this);
    dc.InvertRect(&*m_trackBand);
    m_trackBand.reset();
  }
  ::ClipCursor(nullptr);
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
  PostMouseCommand(OwnerOrParent(), GetDlgCtrlID(), WM_MOUSEMOVE, m_hWnd);
  // Focus that follows the pointer skips headers and is off in virtual mode.
  if (m_bFocusHoverCell && !m_bVirtualMode) {
    const CCellID hovered = GetCellFromPt(point);
    const bool fixed = hovered.row < m_nFixedRows || hovered.col < m_nFixedCols;
    if (IsValid(hovered) && !fixed && hovered != m_idCurrentCell) SetFocusCell(hovered);
  }
  CRect client;
  GetClientRect(&client);
  // Outside the client area only a drag in progress is followed; for a cell selection, OnTimer
  // takes over there.
  if (!client.PtInRect(point) && m_MouseMode != GridMouse::Dragging) return;
  if (!(flags & MK_LBUTTON) || m_MouseMode == GridMouse::Nothing) {
    SetModeForPointer(point);
    if (m_MouseMode == GridMouse::Nothing) HoverOver(point, flags);
  } else if (IsValid(m_LeftClickDownCell)) {
    ContinueMouseGesture(point);
  }
  m_LastMousePoint = point;
}

void CGridCtrl::ContinueMouseGesture(CPoint point) {
  switch (m_MouseMode) {
    case GridMouse::SelectAll:
    case GridMouse::SelectCol:
    case GridMouse::SelectRow:
    case GridMouse::SelectCells: {
      // In these set-ups moving with the button down does not extend the selection. The mode
      // changes here and the next move starts the drag.
      if (GetSingleRowSelection() || m_bDragAndDrop || m_bDragOnPress) {
        m_MouseMode = GridMouse::PrepareDrag;
        break;
      }
      const CCellID cell = GetCellFromPt(point);
      // Comparing with the focus cell, which follows the pointer, means work is done only when the
      // pointer enters another cell.
      if (IsValid(cell) && cell != m_idCurrentCell) {
        OnSelecting(cell);
        // A header cell may extend a row or column selection but does not take the focus.
        if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) SetFocusCell(cell);
      }
      break;
    }
    case GridMouse::DraggingColumn:
      DragColumnTo(point);
      break;
    case GridMouse::SizingCol:
    case GridMouse::SizingRow:
      MoveTrackBand(point);
      break;
    case GridMouse::PrepareEdit:
    case GridMouse::PrepareDrag:
      // Moving before the button is released gives up the pending edit in favour of a drag.
      m_MouseMode = GridMouse::PrepareDrag;
      OnBeginDrag();
      break;
    default:
      break;
  }
}

void CGridCtrl::OnLButtonUp(UINT, CPoint point) {
  const BOOL wasDown = m_bLMouseButtonDown;
  // Must be cleared before ReleaseCapture, which calls OnCaptureChanged at once. With the flag
  // still set, that would treat the release as a lost capture and cancel the resize before the
  // switch below applies it.
  m_bLMouseButtonDown = FALSE;
  ::ClipCursor(nullptr);
  if (GetCapture() == this) ::ReleaseCapture();
  if (m_nTimerID) {
    KillTimer(m_nTimerID);
    m_nTimerID = 0;
  }
  switch (m_MouseMode) {
    case GridMouse::PrepareEdit:
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, point, VK_LBUTTON);
      break;
    case GridMouse::DraggingColumn:
      EndColumnDrag(point);
      break;
    case GridMouse::SizingCol: {
      EndTracking();
      CPoint start;
      // A release at the point of the press is a plain click and changes no width. The frozen
      // column keeps its width too.
      if (point != m_LeftClickDownPoint && point != CPoint() &&
          m_LeftClickDownCell.col != m_nFrozenColumn &&
          GetCellOrigin(0, m_LeftClickDownCell.col, &start)) {
        const int width = point.x - start.x;
        // The new width runs from the column's start to the pointer: start 100 and release at 103
        // give 3, which becomes 8 unless columns may be hidden. If they may, 3 stands and anything
        // negative becomes 0.
        SetColumnWidth(m_LeftClickDownCell.col, std::max(width, m_bAllowColHide ? 0 : 8));
        ResetScrollBars();
        Invalidate();
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col,
                            static_cast<int>(HDN_ENDTRACK));
      }
      break;
    }
    case GridMouse::SizingRow: {
      EndTracking();
      CPoint start;
      if (point != m_LeftClickDownPoint && point != CPoint() &&
          GetCellOrigin(m_LeftClickDownCell.row, 0, &start)) {
        const int height = point.y - start.y;
        SetRowHeight(m_LeftClickDownCell.row, std::max(height, m_bAllowRowHide ? 0 : 8));
        ResetScrollBars();
        Invalidate();
      }
      break;
    }
    default:
      SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col,
                          static_cast<int>(LVN_ITEMCHANGED));
      if (wasDown && IsValid(m_LeftClickDownCell)) {
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
          cell->OnClick(GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point));
        // Reports the pressed cell, which may be a header, not the focus cell, which may have
        // moved during the drag.
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col,
                            static_cast<int>(NM_CLICK));
      }
      break;
  }
  // Each gesture ends in this mode. OnChar and FocusByKey depend on it to tell that no mouse
  // gesture is running.
  m_MouseMode = GridMouse::Nothing;
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  // A zero high word tells the owner this apart from the button down and move commands, which
  // carry their message number.
  if (IsValid(m_LeftClickDownCell)) PostMouseCommand(OwnerOrParent(), GetDlgCtrlID(), 0, m_hWnd);
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  if (m_MouseMode == GridMouse::OverColDivide) {
    CPoint start;
    GetCellOrigin(0, cell.col, &start);
    // Near its start edge the border belongs to the column before, and hidden columns are passed
    // over. At the start of column 0 this gives -1 and nothing is resized.
    int col = point.x - start.x < m_nResizeCaptureRange ? cell.col - 1 : cell.col;
    while (col > 0 && GetColumnWidth(col) <= 0) --col;
    if (col >= 0 && col != m_nFrozenColumn) {
      AutoSizeColumn(col, m_nAutoSizeColumnStyle);
      Invalidate();
      SendMessageToParent(cell.row, col, static_cast<int>(HDN_ENDTRACK));
    }
    return;
  }
  if (m_MouseMode == GridMouse::OverRowDivide) {
    CPoint start;
    GetCellOrigin(cell.row, 0, &start);
    const int row = point.y - start.y < m_nResizeCaptureRange ? cell.row - 1 : cell.row;
    if (row >= 0) {
      AutoSizeRow(row);
      Invalidate();
    }
    return;
  }
  if (m_MouseMode != GridMouse::Nothing) return;
  CRect text;
  // Only a double click on the text itself opens the editor; the cell's OnDblClick and the
  // notification follow either way.
  if (!IsCellFixed(cell.row, cell.col) && (IsValid(m_LeftClickDownCell) || m_bListMode) &&
      GetTextRect(cell.row, cell.col, &text) && text.PtInRect(point))
    OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
  if (CGridCellBase* c = GetCell(cell.row, cell.col))
    c->OnDblClick(GetPointClicked(cell.row, cell.col, point));
  SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_DBLCLK));
}

void CGridCtrl::OnRButtonDown(UINT, CPoint) {
  m_bRMouseButtonDown = TRUE;
  PostMouseCommand(OwnerOrParent(), GetDlgCtrlID(), WM_RBUTTONDOWN, m_hWnd);
  SetFocus();
}

void CGridCtrl::OnRButtonUp(UINT, CPoint point) {
  m_bRMouseButtonDown = FALSE;
  EndEditing();
  CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    SendMessageToParent(-1, -1, static_cast<int>(NM_RCLICK));
    return;
  }
  // SetFocusCell returns early for the cell that already has the focus, so clearing it first makes
  // the next call run in full.
  SetFocusCell(-1, -1);
  SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
  // A right click inside the selection keeps it. Elsewhere the whole clicked row becomes the
  // selection, even outside list mode.
  if (m_bEnableSelection && cell.row >= m_nFixedRows && !IsCellSelected(cell)) {
    ResetSelectedRange();
    // ResetSelectedRange has just removed the focus, so it is set again before the anchor is
    // copied from it.
    SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    m_SelectionStartCell = m_idCurrentCell;
    SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
  }
  if (CGridCellBase* c = GetCell(cell.row, cell.col))
    c->OnRClick(GetPointClicked(cell.row, cell.col, point));
  SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_RCLICK));
}

void CGridCtrl::OnTimer(UINT_PTR id) {
  if (id != kGridAutoScrollTimer || !m_bLMouseButtonDown) {
    if (id != kGridAutoScrollTimer) CWnd::OnTimer(id);
    return;
  }
  CPoint pt;
  // A timer message carries no pointer position, so it is fetched and converted to client
  // coordinates.
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  CPoint target = pt;
  if (pt.y > client.bottom) {
    // SendMessage finishes the key's work before returning: the focus moves one row and the grid
    // scrolls to it. FocusByKey leaves the selection alone during a mouse gesture, so OnSelecting
    // below extends it.
    SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    // A point just inside the edge that was crossed stands in for the pointer: with a client
    // height of 300 and the pointer at 340, y becomes 299, which finds the cell now shown at the
    // bottom.
    target = CPoint(std::clamp(pt.x, 0, client.right - 1), client.bottom - 1);
  } else if (pt.y < fixedHeight) {
    SendMessage(WM_KEYDOWN, VK_UP, 0);
    target = CPoint(std::clamp(pt.x, 0, client.right - 1), fixedHeight + 1);
  } else if (pt.x > client.right) {
    SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    target = CPoint(client.right - 1, std::clamp(pt.y, 0, client.bottom - 1));
  } else if (pt.x < fixedWidth) {
    SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    target = CPoint(fixedWidth + 1, std::clamp(pt.y, 0, client.bottom - 1));
  } else {
    // Over the data cells OnMouseMove extends the selection, so the timer has nothing to do.
    return;
  }
  const CCellID cell = GetCellFromPt(target);
  if (IsValid(cell)) OnSelecting(cell);
}

void CGridCtrl::OnCaptureChanged(CWnd*) {
  // Without the capture the button up may never arrive, so the scrolling timer is stopped here as
  // well.
  if (m_nTimerID) {
    KillTimer(m_nTimerID);
    m_nTimerID = 0;
  }
  if (m_MouseMode == GridMouse::Dragging) m_MouseMode = GridMouse::Nothing;
  // Capture taken away mid-resize: no button up will come to end it, so the band goes and the
  // cursor is let free rather than left confined.
  if (m_bLMouseButtonDown &&
      (m_MouseMode == GridMouse::SizingCol || m_MouseMode == GridMouse::SizingRow)) {
    EndTracking();
    m_MouseMode = GridMouse::Nothing;
  }
}

BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Scroll bars and borders keep their usual cursors. Inside the client area returning TRUE stops
  // further processing, which would otherwise put back the default cursor.
  if (hitTest != HTCLIENT) return CWnd::OnSetCursor(wnd, hitTest, message);
  switch (m_MouseMode) {
    case GridMouse::OverRowDivide:
      ::SetCursor(LoadStandardCursor(IDC_SIZENS));
      return TRUE;
    case GridMouse::OverColDivide:
      ::SetCursor(LoadStandardCursor(IDC_SIZEWE));
      return TRUE;
    default:
      ::SetCursor(LoadStandardCursor(IDC_ARROW));
      return TRUE;
  }
}

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // Tells a dialog to leave Tab to the grid instead of moving to the next control. With Ctrl held
  // the dialog keeps it.
  if (m_bHandleTabKey && !CtrlDown()) code |= DLGC_WANTTAB;
  return code;
}

// --- Header clicks ---

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bSortOnClick) {
    // Clicking the sorted column again reverses the order; another column starts ascending.
    const BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
    SortItems(cell.col, ascending);
    Invalidate();
  }
  if (m_bFixedColumnSelection) {
    // The corner above the fixed columns selects everything. The mode set here stays in force, so
    // moving on with the button down continues the same kind of selection.
    if (cell.col < m_nFixedCols) {
      m_MouseMode = GridMouse::SelectAll;
      OnSelecting(cell);
    } else {
      m_MouseMode = GridMouse::SelectCol;
      OnSelecting(cell);
    }
  }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell) || !m_bFixedRowSelection) return;
  m_MouseMode = cell.row < m_nFixedRows ? GridMouse::SelectAll : GridMouse::SelectRow;
  OnSelecting(cell);
}

// --- Keyboard ---

void CGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (!IsValid(m_idCurrentCell)) {
    CWnd::OnKeyDown(ch, repeat, flags);
    return;
  }
  HandleKey(ch);
}

// Typing on the focus cell starts an edit with the character.
void CGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Ctrl combinations, Escape and a handled Tab must not open an editor, and neither may typing in
  // the middle of a mouse gesture.
  if (!IsValid(m_idCurrentCell) || CtrlDown() || m_MouseMode != GridMouse::Nothing ||
      ch == VK_ESCAPE || (m_bHandleTabKey && ch == VK_TAB)) {
    CWnd::OnChar(ch, repeat, flags);
    return;
  }
  OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
}

// Returns true when the key was used up, and HandleKey then stops. Without Ctrl only Shift+Insert
// counts, as paste; Ctrl+Insert copies.
bool CGridCtrl::HandleClipboardKey(UINT ch, bool ctrl, bool shift) {
  if (!ctrl) {
    if (!shift || ch != VK_INSERT) return false;
    OnEditPaste();
    return true;
  }
  switch (ch) {
    case 'A':
      OnEditSelectAll();
      return true;
    case 'C':
    case VK_INSERT:
      OnEditCopy();
      return true;
    case 'V':
      OnEditPaste();
      return true;
    case 'X':
      OnEditCut();
      return true;
    default:
      return false;
  }
}

bool CGridCtrl::TabTarget(bool back, CCellID& next) const {
  const int col = back ? PrevVisibleCol(next.col) : GetNextVisibleCol(next.col);
  if (col >= 0) {
    next.col = col;
    return true;
  }
  // Past the row's end the focus wraps to the next (previous) row.
  const int row = back ? PrevVisibleRow(next.row) : NextVisibleRow(next.row);
  if (row < 0) return false;
  // Going back lands on the last visible column, found by searching backwards from one past the
  // end; going forward lands on the first visible data column.
  next = CCellID(row, back ? PrevVisibleCol(m_nCols) : FirstVisibleNonFixedCol());
  return true;
}

// Scrolls a page and moves the row by as much as the top row moved: top row 10 to 25 takes row 12
// to 27, kept within the data rows. The top cell has to be read on both sides of the scroll to get
// that distance.
int CGridCtrl::PageTargetRow(bool down, int row) {
  const CCellID before = GetTopleftNonFixedCell();
  DoVScroll(down ? SB_PAGEDOWN : SB_PAGEUP);
  const CCellID after = GetTopleftNonFixedCell();
  // The focus keeps its place in the page; at the grid's end it goes to the first (last) row.
  if (after.row != before.row) {
    return std::clamp(row + after.row - before.row, m_nFixedRows, m_nRows - 1);
  }
  return down ? m_nRows - 1 : m_nFixedRows;
}

// Returns which directions were scrolled, so that HandleKey can end those scrolls. Ctrl adds the
// row to the jump, towards the first or last visible one.
UINT CGridCtrl::HomeEndTarget(bool end, bool ctrl, CCellID& next) {
  UINT scrolled = kGridScrolledHorz;
  DoHScroll(end ? SB_RIGHT : SB_LEFT);
  if (ctrl) {
    DoVScroll(end ? SB_BOTTOM : SB_TOP);
    scrolled |= kGridScrolledVert;
    const int row = end ? PrevVisibleRow(m_nRows) : FirstVisibleNonFixedRow();
    if (row >= 0 || !end) next.row = row;
  }
  next.col = end ? PrevVisibleCol(m_nCols) : FirstVisibleNonFixedCol();
  return scrolled;
}

// next comes in as the focus cell and goes out as the target. False means the key is not for
// moving, or Tab has no row left. An arrow at the edge returns true with next unchanged.
bool CGridCtrl::KeyTarget(UINT ch, bool ctrl, bool shift, CCellID& next, UINT& scrolled) {
  switch (ch) {
    case VK_TAB:
      return TabTarget(shift, next);
    case VK_RIGHT:
      if (const int col = GetNextVisibleCol(next.col); col >= 0) next.col = col;
      return true;
    case VK_LEFT:
      if (const int col = PrevVisibleCol(next.col); col >= 0) next.col = col;
      return true;
    case VK_DOWN:
      if (const int row = NextVisibleRow(next.row); row >= 0) next.row = row;
      return true;
    case VK_UP:
      if (const int row = PrevVisibleRow(next.row); row >= 0) next.row = row;
      return true;
    case VK_NEXT:
    case VK_PRIOR:
      next.row = PageTargetRow(ch == VK_NEXT, next.row);
      scrolled |= kGridScrolledVert;
      return true;
    case VK_HOME:
    case VK_END:
      scrolled |= HomeEndTarget(ch == VK_END, ctrl, next);
      return true;
    default:
      return false;
  }
}

void CGridCtrl::FocusByKey(const CCellID& next, bool restartSelection) {
  // During a mouse gesture only the focus moves. OnTimer relies on this when it sends arrow keys
  // to scroll.
  if (m_MouseMode == GridMouse::Nothing) {
    m_PrevSelectedCellMap.clear();
    // Without Shift the anchor moves along and the selection is just the new cell or row; with
    // Shift it stays and the range grows.
    if (restartSelection) m_SelectionStartCell = next;
    SendMessageToParent(next.row, next.col, static_cast<int>(LVN_ITEMCHANGING));
    if (m_bListMode) {
      SelectRows(next, FALSE);
    } else {
      SelectCells(next, FALSE);
    }
    SendMessageToParent(next.row, next.col, static_cast<int>(LVN_ITEMCHANGED));
  }
  // Has to be read before EnsureVisible scrolls, after which it would no longer show whether a
  // full repaint is needed.
  const bool wasVisible = IsCellVisible(next);
  SetFocusCell(next);
  EnsureVisible(next);
  if (!wasVisible) Invalidate();
}

void CGridCtrl::HandleKey(UINT ch) {
  const bool ctrl = CtrlDown();
  const bool shift = ShiftDown();
  if (HandleClipboardKey(ch, ctrl, shift)) return;
  if (ch == VK_DELETE) {
    // The focus cell alone decides whether Delete does anything, though it acts on the selected
    // text.
    if (IsCellEditable(m_idCurrentCell)) CutSelectedText();
    return;
  }
  if (ch == VK_RETURN || ch == VK_F2) {
    if (!IsItemEditing(m_idCurrentCell.row, m_idCurrentCell.col))
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
    return;
  }
  CCellID next = m_idCurrentCell;
  UINT scrolled = 0;
  if (!KeyTarget(ch, ctrl, shift, next, scrolled) || !IsValid(next)) return;
  // Shift with Tab means going backwards, not extending, so Tab restarts the selection either way.
  if (next != m_idCurrentCell) FocusByKey(next, !shift || ch == VK_TAB);
  // Closes the scrolls that paging, Home or End began, after the focus has moved.
  if (scrolled & kGridScrolledHorz) DoHScroll(SB_ENDSCROLL);
  if (scrolled & kGridScrolledVert) DoVScroll(SB_ENDSCROLL);
}
