// The grid's layout, painting and scrolling: rows and columns to pixels, the four painting
// passes through the memory DC, the scroll bars and the sizing operations.

#include <algorithm>
#include <vector>

#include "guilib/GridCtrl.h"
#include "guilib/GridMemDC.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"

// --- Geometry ---

int CGridCtrl::GetRowHeight(int row) const {
  return row >= 0 && row < m_nRows ? m_arRowHeights[static_cast<std::size_t>(row)] : -1;
}

// A column outside the grid gives -1 and a hidden one gives 0, so callers testing for a width
// above 0 rule out both at once.
int CGridCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < m_nCols ? m_arColWidths[static_cast<std::size_t>(col)] : -1;
}

// A height of 0 is accepted and hides the row, while a negative one is refused. The bars are reset
// after the store because their ranges come from the sum of the heights.
BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_nRows || height < 0) return FALSE;
  m_arRowHeights[static_cast<std::size_t>(row)] = height;
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nCols || width < 0) return FALSE;
  m_arColWidths[static_cast<std::size_t>(col)] = width;
  ResetScrollBars();
  return TRUE;
}

// The result is also the y at which the scrolling rows begin, and the layout, hit testing and
// painting rely on that. The sum indexes the heights directly, so m_nFixedRows must not exceed
// their number.
int CGridCtrl::GetFixedRowHeight() const {
  int height = 0;
  for (int i = 0; i < m_nFixedRows; ++i) height += m_arRowHeights[static_cast<std::size_t>(i)];
  return height;
}

int CGridCtrl::GetFixedColumnWidth() const {
  int width = 0;
  for (int i = 0; i < m_nFixedCols; ++i) width += m_arColWidths[static_cast<std::size_t>(i)];
  return width;
}

// Fixed rows are counted in and hidden ones add 0. ResetBars takes the fixed height off again to
// get the part that scrolls.
long CGridCtrl::GetVirtualHeight() const {
  long height = 0;
  for (int h : m_arRowHeights) height += h;
  return height;
}

long CGridCtrl::GetVirtualWidth() const {
  long width = 0;
  for (int w : m_arColWidths) width += w;
  return width;
}

// The search starts after `col`, so -1 searches from the first column. It can return a fixed
// column, and gives -1 when no shown column follows.
int CGridCtrl::GetNextVisibleCol(int col) const {
  for (int c = col + 1; c < m_nCols; ++c)
    if (GetColumnWidth(c) > 0) return c;
  return -1;
}

int CGridCtrl::FirstVisibleNonFixedCol() const {
  // Searching from one before the first scrolling column lets that column itself be found; with no
  // fixed columns the argument is -1 and the search starts at 0.
  const int col = GetNextVisibleCol(m_nFixedCols - 1);
  return col;
}

int CGridCtrl::FirstVisibleNonFixedRow() const { return NextVisibleRow(m_nFixedRows - 1); }

// The backward search stops at the first scrolling column, so unlike GetNextVisibleCol it never
// answers with a fixed one.
int CGridCtrl::PrevVisibleCol(int col) const {
  for (int c = col - 1; c >= m_nFixedCols; --c)
    if (GetColumnWidth(c) > 0) return c;
  return -1;
}

int CGridCtrl::NextVisibleRow(int row) const {
  for (int r = row + 1; r < m_nRows; ++r)
    if (GetRowHeight(r) > 0) return r;
  return -1;
}

int CGridCtrl::PrevVisibleRow(int row) const {
  for (int r = row - 1; r >= m_nFixedRows; --r)
    if (GetRowHeight(r) > 0) return r;
  return -1;
}

// Turns the pixel scroll positions into the first scrolling cell and keeps the answer in
// m_idTopLeftCell, so the sizes are not summed again until that cell is invalid or the caller
// forces it. Code that changes sizes or positions must therefore call InvalidateTopLeft.
CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL forceRecalculation) {
  if (m_idTopLeftCell.IsValid() && !forceRecalculation) return m_idTopLeftCell;
  const int vPos = GetScrollPos32(SB_VERT);
  const int hPos = GetScrollPos32(SB_HORZ);
  // With no scrolling rows or columns this index lies one past the grid, which GetCellFromPt
  // checks for with IsValid.
  m_idTopLeftCell = CCellID(m_nFixedRows, m_nFixedCols);
  int top = 0;
  // The walk takes whole rows until their heights reach the position, so the top row is never cut.
  // With rows of 20, position 40 skips two rows and position 50 skips three, since 20 and 40 are
  // still below 50. The last row is kept as the furthest answer.
  while (top < vPos && m_idTopLeftCell.row < m_nRows - 1)
    top += GetRowHeight(m_idTopLeftCell.row++);
  int left = 0;
  while (left < hPos && m_idTopLeftCell.col < m_nCols - 1)
    left += GetColumnWidth(m_idTopLeftCell.col++);
  return m_idTopLeftCell;
}

namespace {
// Sums the half-open range from `from` up to but not including `to`; an empty range gives 0.
int SumOf(const std::vector<int>& sizes, int from, int to) {
  int sum = 0;
  for (int i = from; i < to; ++i) sum += sizes[static_cast<std::size_t>(i)];
  return sum;
}

// The last row or column (by their sizes) from `first` that is shown before `limit`, starting at
// `start`: partly shown ones count unless `whole`; `edge` gets where the shown ones end (cut at
// the limit).
int LastShown(const std::vector<int>& sizes, int first, int start, int limit, bool whole,
              int* edge) {
  // One before `first` stands for nothing shown, so a caller building a range from it gets a
  // maximum below its minimum.
  int last = first - 1;
  int end = start;
  for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
    end += sizes[static_cast<std::size_t>(i)];
    // With a start of 20, sizes of 30 and a limit of 70, the ends run 50, 80. Asking for whole
    // ones stops here at 80 and answers the first entry; otherwise the second counts too and the
    // edge is cut to 70.
    if (whole && end > limit) break;
    last = i;
    // An entry ending exactly on the limit also stops the loop, because the next one would start
    // outside.
    if (!whole && end >= limit) {
      end = limit;
      break;
    }
  }
  if (edge) *edge = end;
  return last;
}

// Where a row or column starts: after the fixed ones before it, or after all fixed ones and the
// scrolling ones from `first`; false for a scrolling one before `first`.
bool OriginOf(const std::vector<int>& sizes, int fixed, int first, int index, int* at) {
  // Fixed entries do not scroll, so `first` plays no part in their place.
  if (index < fixed) {
    *at = SumOf(sizes, 0, index);
    return true;
  }
  // An entry scrolled off before `first` has no place on screen. For sizes 20, 30, 30, 30 with one
  // fixed and `first` 2, index 1 fails here and index 3 starts at 20 + 30 = 50.
  if (index < first) return false;
  *at = SumOf(sizes, 0, fixed) + SumOf(sizes, first, index);
  return true;
}
}  // namespace

// The last row and column may be only partly shown. The rectangle starts at 0, 0 and so covers the
// fixed cells too; its right and bottom are one past the last shown pixel, or the client edge if
// cells go on beyond it.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(CRect* rect, BOOL forceRecalculation) {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);
  int bottom = 0;
  int right = 0;
  const int maxRow =
      LastShown(m_arRowHeights, topLeft.row, GetFixedRowHeight(), client.bottom, false, &bottom);
  const int maxCol =
      LastShown(m_arColWidths, topLeft.col, GetFixedColumnWidth(), client.right, false, &right);
  if (rect) *rect = CRect(0, 0, right, bottom);
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Counts only rows and columns that fit whole. If the first scrolling one is already too big for
// the room, the maximum falls below the minimum, so the range can be empty.
CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange(BOOL forceRecalculation) {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);
  return CCellRange(
      topLeft.row, topLeft.col,
      LastShown(m_arRowHeights, topLeft.row, GetFixedRowHeight(), client.bottom, true, nullptr),
      LastShown(m_arColWidths, topLeft.col, GetFixedColumnWidth(), client.right, true, nullptr));
}

// Fails for a scrolling cell before the top left one, but a cell past the right or bottom edge
// still gets its origin, outside the client area. IsCellVisible makes that second test.
BOOL CGridCtrl::GetCellOrigin(int row, int col, CPoint* p) {
  if (!IsValid(row, col) || !p) return FALSE;
  CCellID topLeft;
  // When both indexes are fixed the top left cell stays unset, which does no harm because OriginOf
  // returns before reading it.
  if (col >= m_nFixedCols || row >= m_nFixedRows) topLeft = GetTopleftNonFixedCell();
  int x = 0;
  int y = 0;
  if (!OriginOf(m_arColWidths, m_nFixedCols, topLeft.col, col, &x) ||
      !OriginOf(m_arRowHeights, m_nFixedRows, topLeft.row, row, &y))
    return FALSE;
  *p = CPoint(x, y);
  return TRUE;
}

// Right and bottom are the cell's last pixels, not one past them: an origin of 50 and a width of
// 30 give 50 to 79. Code passing the rectangle to Windows calls that expect an exclusive edge adds
// 1 first.
BOOL CGridCtrl::GetCellRect(int row, int col, CRect* rect) {
  CPoint origin;
  if (!rect || !GetCellOrigin(row, col, &origin)) return FALSE;
  *rect = CRect(origin.x, origin.y, origin.x + GetColumnWidth(col) - 1,
                origin.y + GetRowHeight(row) - 1);
  return TRUE;
}

BOOL CGridCtrl::GetTextRect(int row, int col, CRect* rect) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell || !GetCellRect(row, col, rect)) return FALSE;
  // The rectangle goes in as the whole cell and the cell object adjusts it in place to its text
  // area.
  return cell->GetTextRect(rect);
}

// Both corner cells need an origin, so a range whose first cell is scrolled off fails.
// InvalidateCellRect cuts its range to the visible cells before calling this.
BOOL CGridCtrl::GetCellRangeRect(const CCellRange& range, CRect* rect) {
  CPoint minOrigin, maxOrigin;
  if (!rect || !GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &minOrigin) ||
      !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &maxOrigin))
    return FALSE;
  *rect = CRect(minOrigin.x, minOrigin.y, maxOrigin.x + GetColumnWidth(range.GetMaxCol()) - 1,
                maxOrigin.y + GetRowHeight(range.GetMaxRow()) - 1);
  return TRUE;
}

namespace {
// The row or column (by their sizes) at a coordinate: fixed ones first, then the scrolling ones
// from `first`; -1 outside them, and in the fixed part unless it is allowed. A hidden one
// never holds the point.
int IndexAt(const std::vector<int>& sizes, int fixed, int first, int coord, bool allowFixed) {
  // A coordinate can be negative when the pointer is left of or above the client area.
  if (coord < 0) return -1;
  int edge = 0;
  for (int i = 0; i < fixed; ++i) edge += sizes[static_cast<std::size_t>(i)];
  // `edge` is now the end of the fixed part. A point inside it is searched from entry 0 at pixel
  // 0; a point beyond it is searched from `first`, starting at that edge.
  const bool inFixed = coord < edge;
  if (inFixed && !allowFixed) return -1;
  int start = inFixed ? 0 : first;
  int end = inFixed ? fixed : static_cast<int>(sizes.size());
  edge = inFixed ? 0 : edge;
  for (int i = start; i < end; ++i) {
    edge += sizes[static_cast<std::size_t>(i)];
    // The strict comparison gives a point on a border to the entry that starts there. With sizes
    // 20, 0, 30 and coordinate 20 the edges run 20, 20, 50, so entry 2 is found and the hidden one
    // is passed over.
    if (edge > coord) return i;
  }
  return -1;
}
}  // namespace

// Row and column are looked up separately, so one can be -1 while the other is good, as for a
// point below the last row. DragColumnTo uses this and checks the column alone; callers needing a
// real cell test IsValid.
CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixed) {
  const CCellID topLeft = GetTopleftNonFixedCell();
  if (!allowFixed && !IsValid(topLeft)) return CCellID();
  return CCellID(IndexAt(m_arRowHeights, m_nFixedRows, topLeft.row, point.y, allowFixed),
                 IndexAt(m_arColWidths, m_nFixedCols, topLeft.col, point.x, allowFixed));
}

int CGridCtrl::GetRowCountPerPage() {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // The page is estimated from the first shown scrolling row, or from the fixed row default when
  // there is none. A client height of 420 with 20 fixed and rows of 30 gives 400 / 30 = 13.
  const int first = FirstVisibleNonFixedRow();
  const int height = first >= 0 ? GetRowHeight(first) : m_cellFixedRowDef.GetHeight();
  return height > 0 ? (client.Height() - GetFixedRowHeight()) / height : 0;
}

// Partly shown cells count as visible. Only the far edges are compared, because GetCellOrigin has
// already refused scrolling cells before the top left one.
BOOL CGridCtrl::IsCellVisible(int row, int col) {
  if (!GetSafeHwnd() || !IsValid(row, col)) return FALSE;
  CPoint origin;
  if (!GetCellOrigin(row, col, &origin)) return FALSE;
  CRect client;
  GetClientRect(&client);
  return origin.x < client.right && origin.y < client.bottom;
}

// Works in two stages: line scrolls bring the cell among the visible ones, then further steps show
// it whole. It goes through DoHScroll and DoVScroll, so editing ends and the owner is told of each
// step.
void CGridCtrl::EnsureVisible(int row, int col) {
  if (!m_bAllowDraw || !IsValid(row, col)) return;
  CCellRange visible = GetVisibleNonFixedCellRange();
  // Hidden entries are left out because one line scroll passes over them. If column 5 is the last
  // visible, 8 is wanted and 7 is hidden, columns 6 and 8 count and two steps follow.
  auto countVisible = [this](int from, int to, bool rows) {
    int n = 0;
    for (int i = from; i < to; ++i) n += (rows ? GetRowHeight(i) : GetColumnWidth(i)) > 0;
    return n;
  };
  // A fixed column does not scroll, so there is nothing to bring into view along this axis; the
  // same holds for fixed rows below.
  if (col >= m_nFixedCols) {
    for (int n = countVisible(visible.GetMaxCol() + 1, col + 1, false); n > 0; --n)
      DoHScroll(SB_LINERIGHT);
    for (int n = countVisible(col, visible.GetMinCol(), false); n > 0; --n) DoHScroll(SB_LINELEFT);
  }
  if (row >= m_nFixedRows) {
    // Read again because the horizontal steps may have changed the top left cell.
    visible = GetVisibleNonFixedCellRange();
    for (int n = countVisible(visible.GetMaxRow() + 1, row + 1, true); n > 0; --n)
      DoVScroll(SB_LINEDOWN);
    for (int n = countVisible(row, visible.GetMinRow(), true); n > 0; --n) DoVScroll(SB_LINEUP);
  }
  CRect client;
  GetClientRect(&client);
  CRect rect;
  // The visible range includes a partly cut last column, hence these extra steps. They end once
  // the cell fits or has reached the fixed columns, as a cell wider than the room will; the guard
  // ends the loop should the scrolling stop moving.
  for (int guard = 0;
       guard < m_nCols && GetCellRect(row, col, &rect) && rect.right > client.right &&
       rect.left > GetFixedColumnWidth() && IsVisibleHScroll();
       ++guard)
    DoHScroll(SB_LINERIGHT);
  // The same for a row cut at the bottom, bounded by the number of rows.
  for (int guard = 0;
       guard < m_nRows && GetCellRect(row, col, &rect) && rect.bottom > client.bottom &&
       rect.top > GetFixedRowHeight() && IsVisibleVScroll();
       ++guard)
    DoVScroll(SB_LINEDOWN);
}

// --- Invalidating and redrawing ---

BOOL CGridCtrl::InvalidateCellRect(int row, int col) {
  if (!GetSafeHwnd() || !m_bAllowDraw || !IsValid(row, col)) return FALSE;
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return FALSE;
  // InvalidateRect leaves out the right and bottom edges, so without the added pixel the last
  // column and row of the cell, where the grid lines run, would stay stale.
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& range) {
  if (!GetSafeHwnd() || !m_bAllowDraw) return FALSE;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // Cutting to the visible cells gives GetCellRangeRect corners that have a place: rows 0 to 100
  // with 10 to 25 in view become 10 to 25. Fixed cells drop out here, so a range holding nothing
  // else returns FALSE.
  const CCellRange inside(std::max(range.GetMinRow(), visible.GetMinRow()),
                          std::max(range.GetMinCol(), visible.GetMinCol()),
                          std::min(range.GetMaxRow(), visible.GetMaxRow()),
                          std::min(range.GetMaxCol(), visible.GetMaxCol()));
  CRect rect;
  if (!inside.IsValid() || !GetCellRangeRect(inside, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

// Draws at once instead of waiting for a paint message, into the caller's DC or a client DC of its
// own.
BOOL CGridCtrl::RedrawCell(int row, int col, CDC* dc) {
  if (!m_bAllowDraw || !IsCellVisible(row, col)) return FALSE;
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return FALSE;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  // Declared outside the block below so that the DC made there lives until the drawing is done and
  // is released on return.
  std::unique_ptr<CClientDC> own;
  if (!dc) {
    if (!GetSafeHwnd()) {
      InvalidateCellRect(row, col);
      return TRUE;
    }
    own = std::make_unique<CClientDC>(this);
    dc = own.get();
  }
  cell->SetCoords(row, col);
  cell->Draw(dc, row, col, rect, TRUE, TRUE);
  if (IsCellFixed(row, col)) return TRUE;
  // A scrolling cell draws its own bottom and right lines.
  CPen pen;
  pen.CreatePen(PS_SOLID, 0, m_crGridLineColour);
  CPen* old = dc->SelectObject(&pen);
  if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
    dc->MoveTo(rect.left, rect.bottom);
    // LineTo does not draw its end point, so the extra pixel is what fills the corner.
    dc->LineTo(rect.right + 1, rect.bottom);
  }
  if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom + 1);
  }
  // The pen must leave the DC before it is destroyed at the end of the method, and a caller's DC
  // gets its own pen back.
  dc->SelectObject(old);
  return TRUE;
}

// The block takes in the fixed columns too. FALSE is an ordinary answer for a wide row, since
// columns out of view count as not redrawn.
BOOL CGridCtrl::RedrawRow(int row) { return RedrawBlock(row, row, 0, m_nCols - 1); }
BOOL CGridCtrl::RedrawColumn(int col) { return RedrawBlock(0, m_nRows - 1, col, col); }

// Every cell of the block through one window DC; whether all of them redrew. The cells draw as
// RedrawCell draws them, their lines after each row's cells with one pen, a row's bottom line
// once across the cells that join: a changed row is one drawing of few pieces.
BOOL CGridCtrl::RedrawBlock(int row0, int row1, int col0, int col1) {
  if (!GetSafeHwnd()) return FALSE;
  CClientDC dc(this);
  BOOL all = TRUE;
  CPen pen;
  pen.CreatePen(PS_SOLID, 0, m_crGridLineColour);
  const bool horizontal = m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH;
  const bool vertical = m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH;
  // Holds the rectangles of the scrolling cells drawn in the current row; fixed cells are left out
  // and so get no lines here.
  std::vector<CRect> lined;
  for (int row = row0; row <= row1; ++row) {
    lined.clear();
    for (int col = col0; col <= col1; ++col) {
      CRect rect;
      CGridCellBase* cell = nullptr;
      // A cell that cannot be drawn is skipped without stopping the block, and its absence from
      // `lined` breaks the bottom line at that place.
      if (!m_bAllowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect) ||
          (cell = GetCell(row, col)) == nullptr) {
        all = FALSE;
        continue;
      }
      cell->SetCoords(row, col);
      cell->Draw(&dc, row, col, rect, TRUE, TRUE);
      if (!IsCellFixed(row, col)) lined.push_back(rect);
    }
    if (lined.empty() || (!horizontal && !vertical)) continue;
    CPen* old = dc.SelectObject(&pen);
    if (vertical) {
      for (const CRect& rect : lined) {
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.right, rect.bottom + 1);
      }
    }
    for (std::size_t first = 0; horizontal && first < lined.size();) {
      std::size_t last = first;
      // Rectangles end on their last pixel, so neighbours join when one starts at the other's
      // right plus 1. Cells at 50 to 79 and 80 to 99 get a single line from 50 to 99.
      while (last + 1 < lined.size() && lined[last + 1].left == lined[last].right + 1 &&
             lined[last + 1].bottom == lined[first].bottom)
        ++last;
      dc.MoveTo(lined[first].left, lined[first].bottom);
      dc.LineTo(lined[last].right + 1, lined[first].bottom);
      first = last + 1;
    }
    // Put back before the next row, so its cells draw with the pen the DC came with and not the
    // grid line pen.
    dc.SelectObject(old);
  }
  return all;
}

// --- Painting ---

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// OnEraseBkgnd reports the background as done without drawing it. OnDraw therefore fills it
// itself, in the same DC as the cells, so background and cells go together through the memory DC
// when double buffering is on.
void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CGridMemDC memDC(&dc);
    OnDraw(&memDC);
  } else {
    OnDraw(&dc);
  }
}

// The visible rectangle tells where the cells end: areas inside it take the colour of the matching
// default cell, and the space right of and below it takes the grid's background colour.
void CGridCtrl::EraseBkgnd(CDC* dc) {
  CRect visible;
  GetVisibleNonFixedCellRange(&visible);
  CRect clip;
  if (dc->GetClipBox(&clip) == NULLREGION) return;
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  // The rectangle is taken by value because IntersectRect overwrites it with the part inside the
  // clip; an empty intersection fills nothing.
  auto fill = [&](CRect r, COLORREF color) {
    if (r.IntersectRect(r, clip)) dc->FillSolidRect(r, color);
  };
  fill(CRect(0, 0, fixedWidth, fixedHeight), m_cellFixedRowColDef.GetBackClr());
  fill(CRect(0, clip.top, fixedWidth, visible.bottom), m_cellFixedColDef.GetBackClr());
  fill(CRect(fixedWidth - 1, 0, visible.right, fixedHeight), m_cellFixedRowDef.GetBackClr());
  fill(CRect(fixedWidth, fixedHeight, visible.right, visible.bottom), m_cellDefault.GetBackClr());
  fill(CRect(visible.right, clip.top, clip.right, clip.bottom), m_crGridBkColour);
  // Stops at the right end of the cells because the fill before it already covers the full height
  // beyond that. With cells ending at 380 in a clip 500 wide, that one took 380 to 500.
  fill(CRect(clip.left, visible.bottom, visible.right, clip.bottom), m_crGridBkColour);
}

void CGridCtrl::OnDraw(CDC* dc) {
  if (!m_bAllowDraw) return;
  CRect clip;
  if (dc->GetClipBox(&clip) == NULLREGION) return;
  // The background has to come first, since the cells and lines are drawn over it.
  EraseBkgnd(dc);
  DrawCells(dc);
}

void CGridCtrl::DrawCells(CDC* dc) {
  CRect clip;
  // A complex region is made of several rectangles, and its bounding box alone would let through
  // cells that need no painting.
  const bool scattered = dc->GetClipBox(&clip) == COMPLEXREGION;
  const auto inClip = [dc](int left, int top, int right, int bottom) {
    // Cell edges arrive as last pixels, while RectVisible takes a rectangle with exclusive edges.
    const CRect cell(left, top, right + 1, bottom + 1);
    return dc->RectVisible(&cell) != FALSE;
  };
  CRect visibleRect;
  const CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);
  // The hint goes out before the first GetCell of this paint, and the empty range at the end of
  // the method closes it.
  SendCacheHint(visible);
  CFont* firstFont = nullptr;
  CFont* lastFont = nullptr;
  auto paint = [&](int row, int col, const CRect& rect) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return;
    CFont* font = cell->GetFontObject();
    // The font is selected only when it differs from the last one used. The font the DC came with
    // is remembered at the first change and put back after the lines are drawn.
    if (font && font != lastFont) {
      CFont* previous = dc->SelectObject(font);
      if (!firstFont) firstFont = previous;
      lastFont = font;
    }
    cell->SetCoords(row, col);
    cell->Draw(dc, row, col, rect, FALSE, FALSE);
  };
  // One pass over a block of rows and columns with running rectangles.
  auto pass = [&](int row0, int row1, int col0, int col1, int top0, int left0, bool clipTest) {
    int top = top0;
    for (int row = row0; row <= row1; ++row) {
      const int height = GetRowHeight(row);
      if (height <= 0) continue;
      const int bottom = top + height - 1;
      // Rows run downwards, so once one starts below the clip the rest do too. A row above the
      // clip is not drawn, but its height still moves `top` on for the rows after it.
      if (clipTest && top > clip.bottom) break;
      if (!clipTest || bottom >= clip.top) {
        int left = left0;
        for (int col = col0; col <= col1; ++col) {
          const int width = GetColumnWidth(col);
          if (width <= 0) continue;
          const int right = left + width - 1;
          if (clipTest && left > clip.right) break;
          // Scattered cells repainted together clip to many small areas: only the cells in one
          // of them are drawn, not every cell of their bounds.
          if (!clipTest || (right >= clip.left && (!scattered || inClip(left, top, right, bottom))))
            paint(row, col, CRect(left, top, right, bottom));
          left = right + 1;
        }
      }
      top = bottom + 1;
    }
  };
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  // The corner of fixed rows and columns is painted without a clip test. The other three passes
  // begin where the fixed part ends along each axis that scrolls, and take their first row or
  // column from the visible range.
  pass(0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0, false);
  pass(visible.GetMinRow(), visible.GetMaxRow(), 0, m_nFixedCols - 1, fixedHeight, 0, true);
  pass(0, m_nFixedRows - 1, visible.GetMinCol(), visible.GetMaxCol(), 0, fixedWidth, true);
  pass(visible.GetMinRow(), visible.GetMaxRow(), visible.GetMinCol(), visible.GetMaxCol(),
       fixedHeight, fixedWidth, true);

  if (m_nGridLines != GVL_NONE) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 0, m_crGridLineColour);
    dc->SelectObject(&pen);
    // A line wholly outside the area being painted would draw nothing: a repaint of one row
    // draws the lines of that row, not those of the whole page. The pen ends where it would.
    const auto line = [dc, &clip](int x0, int y0, int x1, int y1) {
      // A straight line has no thickness as a rectangle; without the added pixel its intersection
      // with the clip would be empty and it would not be drawn.
      CRect reach(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
      if (reach.IntersectRect(reach, clip)) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
      } else {
        dc->MoveTo(x1, y1);
      }
    };
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
      // `x` runs along the exclusive right edges, so each line falls on the column's last pixel,
      // the same place RedrawCell uses. A fixed width of 40 and a first column of 60 give x = 100
      // and a line at 99.
      int x = fixedWidth;
      for (int col = visible.GetMinCol(); col <= visible.GetMaxCol(); ++col) {
        if (GetColumnWidth(col) <= 0) continue;
        x += GetColumnWidth(col);
        line(x - 1, fixedHeight, x - 1, visibleRect.bottom);
      }
    }
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
      int y = fixedHeight;
      for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
        if (GetRowHeight(row) <= 0) continue;
        y += GetRowHeight(row);
        line(fixedWidth, y - 1, visibleRect.right, y - 1);
      }
    }
    // Takes the grid pen out of the DC before the pen is destroyed at the end of this block.
    dc->SelectStockObject(NULL_PEN);
  }
  if (firstFont) dc->SelectObject(firstFont);
  SendCacheHint(CCellRange());
}

// --- Scroll bars ---

int CGridCtrl::GetScrollPos32(int bar, BOOL getTrackPos) {
  // Without a window the position counts as 0, so the layout methods work as if nothing were
  // scrolled.
  if (!GetSafeHwnd()) return 0;
  SCROLLINFO info;
  // SCROLLINFO carries the position in 32 bits, whereas a scroll message has room for only 16. The
  // track position is where the thumb is while it is being dragged.
  if (!GetScrollInfo(bar, &info, getTrackPos ? SIF_TRACKPOS : SIF_POS)) return 0;
  return getTrackPos ? info.nTrackPos : info.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int bar, int pos, BOOL redraw) {
  // The cached top left cell was worked out from the old position, so it has to go before the next
  // layout call.
  InvalidateTopLeft();
  if (!GetSafeHwnd()) return FALSE;
  SCROLLINFO info;
  // With SIF_POS alone the range and page set by ResetBars stay as they are.
  info.fMask = SIF_POS;
  info.nPos = pos;
  return SetScrollInfo(bar, &info, redraw);
}

void CGridCtrl::ResetScrollBars() {
  // Done before the early return, because the sizes may have changed even when drawing is off and
  // the bars themselves cannot be reset yet.
  InvalidateTopLeft();
  // Showing a bar resizes the window, which resets the bars again: once is enough.
  if (!m_bAllowDraw || !GetSafeHwnd() || m_inReset) return;
  m_inReset = true;
  ResetBars();
  m_inReset = false;
}

void CGridCtrl::ResetBars() {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The area as if no bar were shown.
  if (GetStyle() & WS_VSCROLL) client.right += GetSystemMetrics(SM_CXVSCROLL);
  if (GetStyle() & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  // The fixed cells leave no room for scrolling ones, so both bars go away and both maximums are
  // 0.
  if (fixedWidth >= client.Width() || fixedHeight >= client.Height()) {
    m_nBarState = 0;
    m_nHScrollMax = m_nVScrollMax = 0;
    ShowScrollBar(SB_BOTH, FALSE);
    return;
  }
  const long nonFixedHeight = GetVirtualHeight() - fixedHeight;
  const long nonFixedWidth = GetVirtualWidth() - fixedWidth;
  CRect usable = client;
  // A vertical bar that is not to be shown takes no width, yet the vertical maximum is still
  // worked out below, so the rows can be scrolled by other means.
  const int vertBar = m_bShowVertBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  if (nonFixedHeight > usable.Height() - fixedHeight) usable.right -= vertBar;
  if (nonFixedWidth > usable.Width() - fixedWidth) usable.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // Each bar takes room the other may need, so the height is tested again after the horizontal
  // bar. With bars of 17, rows of 300 in a room of 300 fit at first; a horizontal bar leaves 283,
  // and now the vertical one is needed. The edge comparison keeps its width from being taken off
  // twice.
  if (nonFixedHeight > usable.Height() - fixedHeight && usable.right == client.right)
    usable.right -= vertBar;
  m_nBarState = 0;
  m_nVScrollMax = 0;
  m_nHScrollMax = 0;
  if (nonFixedHeight > usable.Height() - fixedHeight) {
    // The maximum is the last pixel, counted from 0. For 1000 pixels of rows in a room of 400 the
    // range ends at 999 with a page of 400, and Windows then stops the position at 999 - 400 + 1 =
    // 600, exactly the last full page.
    m_nVScrollMax = static_cast<int>(nonFixedHeight - 1);
    if (m_bShowScrollBars && m_bShowVertBar) m_nBarState |= 2;
  }
  if (nonFixedWidth > usable.Width() - fixedWidth) {
    m_nHScrollMax = static_cast<int>(nonFixedWidth - 1);
    if (m_bShowScrollBars) m_nBarState |= 1;
  }
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = m_nHScrollMax;
  // A page of 0 goes with a maximum of 0, when there is nothing to scroll.
  info.nPage = m_nHScrollMax ? static_cast<UINT>(usable.Width() - fixedWidth) : 0;
  SetScrollInfo(SB_HORZ, &info, TRUE);
  info.nMax = m_nVScrollMax;
  info.nPage = m_nVScrollMax ? static_cast<UINT>(usable.Height() - fixedHeight) : 0;
  // A bar with nothing to scroll goes away; rows that all fit show no greyed bar beside them.
  SetScrollInfo(SB_VERT, &info, TRUE);
  ShowScrollBar(SB_HORZ, (m_nBarState & 1) != 0);
  ShowScrollBar(SB_VERT, (m_nBarState & 2) != 0);
  // Setting a new range or page can make Windows move the position, so a top left cell cached in
  // the meantime may be out of date.
  InvalidateTopLeft();
  if (HWND owner = OwnerOrParent())
    ::PostMessage(owner, WM_GRID_SCROLLBARS_RESET, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CGridCtrl::EnableScrollBars(int bar, BOOL enable) {
  // Bit 1 is the horizontal bar and bit 2 the vertical one, as in ResetBars; a value other than
  // those two bars means both.
  const int bits = bar == SB_HORZ ? 1 : bar == SB_VERT ? 2 : 3;
  m_nBarState = enable ? (m_nBarState | bits) : (m_nBarState & ~bits);
  if (!GetSafeHwnd()) return;
  if (bits & 1) ShowScrollBar(SB_HORZ, enable);
  if (bits & 2) ShowScrollBar(SB_VERT, enable);
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
  // Showing or hiding a bar in ResetScrollBars sizes the window again, and that nested call must
  // return here instead of starting over.
  if (m_inSize) return;
  m_inSize = true;
  RegisterDropTarget();
  EndEditing();
  CWnd::OnSize(type, cx, cy);
  ResetScrollBars();
  m_inSize = false;
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) { DoHScroll(code); }
void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) { DoVScroll(code); }

// Takes a scroll code in the low word and a position in the high word, so the grid can follow
// another scroll. The position has 16 bits and reaches at most 65535.
void CGridCtrl::FollowVertScroll(LPARAM codeAndPlace) {
  if (!GetSafeHwnd()) return;
  const UINT code = LOWORD(codeAndPlace);
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
    // For the thumb codes the position is set directly, because ScrollAxis ignores the one in the
    // message and reads this grid's own bar.
    SetScrollPos32(SB_VERT, HIWORD(codeAndPlace));
    Invalidate();
  }
  PostMessage(WM_VSCROLL, MAKEWPARAM(code, HIWORD(codeAndPlace)), 0);
}

namespace {
// The scroll request on to the owner: the control id, the code and for the thumb the position.
void TellOwner(HWND owner, UINT msg, int id, UINT code, int pos) {
  if (!owner) return;
  // Only the thumb codes carry a position, and just its low 16 bits: 70000 arrives as 4464.
  const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  ::PostMessage(owner, msg, static_cast<WPARAM>(id),
                MAKELPARAM(code, thumb ? static_cast<unsigned>(pos) & 0xFFFF : 0));
}
}  // namespace

void CGridCtrl::DoHScroll(UINT code) { ScrollAxis(false, code); }
void CGridCtrl::DoVScroll(UINT code) { ScrollAxis(true, code); }

// One scroll request along rows (vertical) or columns: the position is a pixel offset into the
// non-fixed rows or columns, and a line is the next visible one's size.
void CGridCtrl::ScrollAxis(bool vertical, UINT code) {
  EndEditing();
  m_TitleTip.Hide();
  const int bar = vertical ? SB_VERT : SB_HORZ;
  const int pos = GetScrollPos32(bar);
  const int max = vertical ? m_nVScrollMax : m_nHScrollMax;
  const int count = vertical ? m_nRows : m_nCols;
  const int fixed = vertical ? m_nFixedRows : m_nFixedCols;
  auto size = [&](int i) { return vertical ? GetRowHeight(i) : GetColumnWidth(i); };
  // Kept to find out afterwards whether the scroll moved the cells at all.
  const CCellID before = GetTopleftNonFixedCell();
  const int first = vertical ? before.row : before.col;
  CRect client;
  GetClientRect(&client);
  // A page is the room left beside the fixed cells, in pixels.
  const int page =
      vertical ? client.Height() - GetFixedRowHeight() : client.Width() - GetFixedColumnWidth();
  int next = pos;
  switch (code) {
    case SB_LINEUP:
      if (pos > 0 && first > fixed) {
        int i = first - 1;
        while (i >= fixed && size(i) <= 0) --i;
        // Steps back by the size of the nearest shown entry before the top one, so that entry
        // becomes the top: position 60 with a previous row of 20 gives 40. If only hidden ones
        // precede it, the position stays.
        next = std::max(0, pos - (i >= fixed ? size(i) : 0));
      }
      break;
    case SB_LINEDOWN:
      if (pos < max) {
        // Moves on by the size of the top entry itself, or of the first shown one after it, which
        // brings the following entry to the top.
        int i = first;
        while (i < count && size(i) <= 0) ++i;
        if (i < count) next = pos + size(i);
      }
      break;
    case SB_PAGEUP:
      next = std::max(0, pos - page);
      break;
    case SB_PAGEDOWN:
      // The maximum lies beyond the last full page; Windows cuts the position down when it is set.
      // That is why the position is read back from the bar before the owner is told.
      next = std::min(max, pos + page);
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = max;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = GetScrollPos32(bar, TRUE);
      break;
    default:
      break;
  }
  if (next != pos) {
    SetScrollPos32(bar, next);
    // The top left cell moves by whole rows and columns, so a small thumb movement that leaves it
    // the same changes nothing on screen and needs no repaint.
    if (GetTopleftNonFixedCell() != before || code == SB_TOP || code == SB_BOTTOM) Invalidate();
  }
  // The owner hears of the request even when the position did not change.
  TellOwner(OwnerOrParent(), vertical ? WM_VSCROLL : WM_HSCROLL, GetDlgCtrlID(), code,
            GetScrollPos32(bar));
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  if (!m_bMouseWheel) return TRUE;
  // A value of -1 means one page for each notch. A notch is a delta of 120, so 240 posts two
  // page-ups; a positive delta scrolls up.
  if (m_nRowsPerWheelNotch == -1) {
    for (int n = delta / 120; n != 0; n += n > 0 ? -1 : 1)
      PostMessage(WM_VSCROLL, n > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return TRUE;
  }
  // Multiplying before dividing lets part of a notch count: 3 rows and a delta of 40 give one row.
  // What remains of the division is dropped.
  const int rows = m_nRowsPerWheelNotch * delta / 120;
  for (int n = rows; n != 0; n += n > 0 ? -1 : 1)
    PostMessage(WM_VSCROLL, n > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

// --- Sizing ---

BOOL CGridCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll) {
  // A hidden column is refused, so sizing to the contents does not bring it back into view.
  if (col < 0 || col >= m_nCols || GetColumnWidth(col) <= 0) return FALSE;
  if (style == GVS_DEFAULT) style = m_nAutoSizeColumnStyle;
  // With one fixed row of ten, the header style alone measures row 0, the data style alone rows 1
  // to 9, and both together rows 0 to 9.
  const int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
  const int last = (style & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
  if (!GetSafeHwnd()) return FALSE;
  CClientDC dc(this);
  int width = 0;
  SendCacheHint(CCellRange(first, col, last, col));
  for (int row = first; row <= last; ++row)
    if (CGridCellBase* cell = GetCell(row, col))
      width = std::max<int>(width, cell->GetCellExtent(&dc).cx);
  SendCacheHint(CCellRange());
  // Stored directly instead of through SetColumnWidth, which would reset the scroll bars even when
  // the caller asked to put that off.
  m_arColWidths[static_cast<std::size_t>(col)] = width;
  if (resetScroll) ResetScrollBars();
  return TRUE;
}

// Measures the cells of the whole row, including those in hidden columns, and takes the tallest.
BOOL CGridCtrl::AutoSizeRow(int row, BOOL resetScroll) {
  if (row < 0 || row >= m_nRows || GetRowHeight(row) <= 0 || !GetSafeHwnd()) return FALSE;
  CClientDC dc(this);
  int height = 0;
  for (int col = 0; col < m_nCols; ++col)
    if (CGridCellBase* cell = GetCell(row, col))
      height = std::max<int>(height, cell->GetCellExtent(&dc).cy);
  m_arRowHeights[static_cast<std::size_t>(row)] = height;
  if (resetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT style) {
  for (int col = 0; col < m_nCols; ++col)
    if (GetColumnWidth(col) > 0) AutoSizeColumn(col, style, FALSE);
  // The loop passes FALSE for the reset, so the bars are worked out once here and not after each
  // column.
  ResetScrollBars();
}

void CGridCtrl::AutoSizeRows() {
  for (int row = 0; row < m_nRows; ++row)
    if (GetRowHeight(row) > 0) AutoSizeRow(row, FALSE);
  ResetScrollBars();
}

// Fits widths and heights in one pass over the cells, measuring each extent once for both. Hidden
// rows and columns are skipped and stay hidden.
void CGridCtrl::AutoSize(UINT style) {
  if (!GetSafeHwnd()) return;
  if (style == GVS_DEFAULT) style = m_nAutoSizeColumnStyle;
  const int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
  const int last = (style & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
  CClientDC dc(this);
  // Starts from 1 and not 0, because 0 would mark the row as hidden and the loop below would skip
  // it.
  for (int row = first; row <= last; ++row)
    if (GetRowHeight(row) > 0) m_arRowHeights[static_cast<std::size_t>(row)] = 1;
  for (int col = 0; col < m_nCols; ++col) {
    if (GetColumnWidth(col) <= 0) continue;
    // Zero is fine here since the test for a hidden column has already been passed; the width then
    // grows to the widest cell.
    m_arColWidths[static_cast<std::size_t>(col)] = 0;
    for (int row = first; row <= last; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      CGridCellBase* cell = GetCell(row, col);
      if (!cell) continue;
      const CSize size = cell->GetCellExtent(&dc);
      int& width = m_arColWidths[static_cast<std::size_t>(col)];
      int& height = m_arRowHeights[static_cast<std::size_t>(row)];
      width = std::max<int>(width, size.cx);
      height = std::max<int>(height, size.cy);
    }
  }
  ResetScrollBars();
  Refresh();
}

namespace {
// Shares `difference` pixels among the visible entries of `sizes` from `first`: each gets the
// quotient, the first ones one more for the remainder (a hidden entry takes none).
void Share(std::vector<int>& sizes, int first, long difference) {
  int count = 0;
  for (std::size_t i = static_cast<std::size_t>(first); i < sizes.size(); ++i)
    count += sizes[i] > 0;
  // With no shown entry there is nobody to share with, and the division below would be by zero.
  if (count == 0) return;
  // Division rounds toward zero, so the remainder has the sign of the difference. Sharing 10 among
  // three gives 4, 3, 3, and sharing -10 takes off 4, 3, 3.
  const long each = difference / count;
  long rest = difference - each * count;
  for (std::size_t i = static_cast<std::size_t>(first); i < sizes.size(); ++i) {
    if (sizes[i] <= 0) continue;
    sizes[i] += static_cast<int>(each);
    if (rest > 0) {
      ++sizes[i];
      --rest;
    } else if (rest < 0) {
      --sizes[i];
      ++rest;
    }
  }
}
}  // namespace

void CGridCtrl::ExpandColumnsToFit(BOOL expandFixed) { ExpandAxis(false, expandFixed); }
void CGridCtrl::ExpandRowsToFit(BOOL expandFixed) { ExpandAxis(true, expandFixed); }

// Shares the client area's difference from the grid's size among the visible columns (rows).
void CGridCtrl::ExpandAxis(bool vertical, BOOL expandFixed) {
  // Without `expandFixed` the fixed entries keep their sizes and the scrolling ones take the whole
  // difference.
  const int first = expandFixed ? 0 : (vertical ? m_nFixedRows : m_nFixedCols);
  if (!GetSafeHwnd() || (vertical ? m_nRows : m_nCols) <= first) return;
  EnableScrollBar(vertical ? SB_VERT : SB_HORZ, ESB_DISABLE_BOTH);
  CRect client;
  GetClientRect(&client);
  if (vertical) {
    // The difference is negative when the rows are taller than the client area, and the shown ones
    // then shrink.
    Share(m_arRowHeights, first, client.Height() - GetVirtualHeight());
  } else {
    Share(m_arColWidths, first, client.Width() - GetVirtualWidth());
  }
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL expandFixed) {
  ExpandColumnsToFit(expandFixed);
  ExpandRowsToFit(expandFixed);
  // Fitting the rows resets the scroll bars, which can change the client width, so the columns are
  // fitted once more.
  ExpandColumnsToFit(expandFixed);
  Refresh();
}

void CGridCtrl::ExpandLastColumn() {
  if (!GetSafeHwnd()) return;
  int last = m_nCols - 1;
  while (last > 0 && GetColumnWidth(last) <= 0) --last;
  CRect client;
  GetClientRect(&client);
  // Only ever widens, and leaves column 0 alone. In a client area of 500 with columns adding up to
  // 430, the last shown one gains 70.
  if (last <= 0 || client.Width() <= GetVirtualWidth()) return;
  m_arColWidths[static_cast<std::size_t>(last)] +=
      static_cast<int>(client.Width() - GetVirtualWidth());
  Refresh();
}
