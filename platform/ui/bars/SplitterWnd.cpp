/*
 * Divides a window into a grid of child panes, draws the bars between them and lets the user drag
 * a bar to resize. CreateStatic comes first, because it fixes the number of rows and columns that
 * CreateView and the size setters check against. Sizes flow one way: callers and drags write ideal
 * sizes, Layout turns them into current sizes, and placing, hit testing and painting read the
 * current ones. Panes are not stored; they are looked up by a control id computed from row and
 * column.
 */
#include "platform/ui/bars/SplitterWnd.h"

#include <algorithm>

#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  // The limit of 16 follows from IdFromRowCol, which gives each row 16 ids; a 17th column would
  // share its id with the next row's first pane.
  if (!parent || rows < 1 || cols < 1 || rows > 16 || cols > 16) return FALSE;
  // The grid is filled before the window is made, so a WM_SIZE during creation already finds it.
  // Until CreateView or a setter gives a size, the ideal is 0, which is under the default minimum
  // of 10, so every row or column but the last stays collapsed.
  m_rows.assign(static_cast<std::size_t>(rows), RowColInfo());
  m_cols.assign(static_cast<std::size_t>(cols), RowColInfo());
  return CreateEx(0, kWndClassName, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, CSize initialSize,
                              CCreateContext* context) {
  if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || !viewClass)
    return FALSE;
  CObject* object = viewClass->CreateObject();
  // The class is chosen at run time, so the object may be null or no window at all; both end in
  // the same failure path, where deleting null does nothing.
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return FALSE;
  }
  // Each pane writes the ideal of its whole row and column, so the last one created there decides.
  // The pane starts with an empty rectangle and gets its place at the next RecalcLayout.
  m_rows[static_cast<std::size_t>(row)].ideal = initialSize.cy;
  m_cols[static_cast<std::size_t>(col)].ideal = initialSize.cx;
  CWndGuard guard(view);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                    static_cast<UINT>(IdFromRowCol(row, col)), context)) {
    // A failed Create may already have destroyed the view through its own window cleanup. It is
    // deleted here only if the guard still sees the object and it has no window, which avoids a
    // double delete.
    if (guard.ObjectAlive() && !view->GetSafeHwnd()) delete view;
    return FALSE;
  }
  return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const {
  // Row 2, column 3 gives IDW_PANE_FIRST + 35; IsChildPane reverses this with 35 / 16 = 2 and 35 %
  // 16 = 3.
  return static_cast<int>(IDW_PANE_FIRST) + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* col) const {
  if (!wnd || wnd->GetParent() != this) return FALSE;
  const int id = wnd->GetDlgCtrlID() - static_cast<int>(IDW_PANE_FIRST);
  // The sign is tested first because division rounds toward zero: -5 / 16 is 0 and would pass as
  // row 0. The outputs are written only on success, and either may be null.
  if (id < 0 || id / 16 >= GetRowCount() || id % 16 >= GetColumnCount()) return FALSE;
  if (row) *row = id / 16;
  if (col) *col = id % 16;
  return TRUE;
}

// Only stores the values; the panes move at the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= GetRowCount()) return;
  m_rows[static_cast<std::size_t>(row)].ideal = ideal;
  m_rows[static_cast<std::size_t>(row)].minimum = minimum;
}

// Reports the size on screen, not the ideal, so a collapsed row gives 0. Passing the result back
// to SetRowInfo makes the present size the new ideal.
void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  if (row < 0 || row >= GetRowCount()) {
    current = minimum = 0;
    return;
  }
  current = m_rows[static_cast<std::size_t>(row)].current;
  minimum = m_rows[static_cast<std::size_t>(row)].minimum;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= GetColumnCount()) return;
  m_cols[static_cast<std::size_t>(col)].ideal = ideal;
  m_cols[static_cast<std::size_t>(col)].minimum = minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
  if (col < 0 || col >= GetColumnCount()) {
    current = minimum = 0;
    return;
  }
  current = m_cols[static_cast<std::size_t>(col)].current;
  minimum = m_cols[static_cast<std::size_t>(col)].minimum;
}

// Hands out `size` in order. With 300 to share and ideals of 100 and 120 before a last pane, the
// first takes 100 and leaves 194 after its bar, the second takes 120 and leaves 68, and the last
// gets 68.
void CSplitterWnd::Layout(std::vector<RowColInfo>& infos, int size) {
  int remaining = size;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    RowColInfo& info = infos[i];
    const bool last = i + 1 == infos.size();
    int current = last ? remaining : std::min(std::max(info.ideal, 0), remaining);
    // A pane that can't reach its minimum collapses to 0 and uses no bar, so what it was offered
    // passes on to the next one.
    if (current < info.minimum) current = 0;
    info.current = std::max(0, current);
    if (!last)
      remaining = std::max(0, remaining - info.current - (info.current ? kSplitterBar : 0));
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  Layout(m_rows, client.Height());
  Layout(m_cols, client.Width());
  int top = 0;
  for (int row = 0; row < GetRowCount(); ++row) {
    const int height = m_rows[static_cast<std::size_t>(row)].current;
    int left = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      const int width = m_cols[static_cast<std::size_t>(col)].current;
      // A cell whose view was not created has no pane and is skipped, but its row and column still
      // take their space.
      if (CWnd* pane = GetPane(row, col)) {
        if (width > 0 && height > 0) {
          // SWP_SHOWWINDOW brings back a pane that an earlier, smaller layout had hidden.
          pane->SetWindowPos(static_cast<HWND>(nullptr), left, top, width, height,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
          pane->ShowWindow(SW_HIDE);
        }
      }
      left += width + (width ? kSplitterBar : 0);
    }
    top += height + (height ? kSplitterBar : 0);
  }
  Invalidate();
}

// Horizontal bars are tested first, so they win where two bars cross. A first row 100 high puts
// its bar at y 100 to 105. The outputs stay untouched when nothing is hit.
bool CSplitterWnd::BarAt(CPoint pt, bool* horizontal, int* index) const {
  int top = 0;
  for (int row = 0; row + 1 < GetRowCount(); ++row) {
    top += m_rows[static_cast<std::size_t>(row)].current;
    if (pt.y >= top && pt.y < top + kSplitterBar) {
      *horizontal = true;
      *index = row;
      return true;
    }
    top += kSplitterBar;
  }
  int left = 0;
  for (int col = 0; col + 1 < GetColumnCount(); ++col) {
    left += m_cols[static_cast<std::size_t>(col)].current;
    if (pt.x >= left && pt.x < left + kSplitterBar) {
      *horizontal = false;
      *index = col;
      return true;
    }
    left += kSplitterBar;
  }
  return false;
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
  bool horizontal = false;
  int index = -1;
  if (!BarAt(pt, &horizontal, &index)) return;
  m_tracking = true;
  m_trackHorizontal = horizontal;
  m_trackIndex = index;
  m_trackPos = horizontal ? pt.y : pt.x;
  // Capture keeps the moves and the button release coming here while the pointer is over a pane or
  // outside the window.
  SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (!m_tracking) return;
  m_trackPos = m_trackHorizontal ? pt.y : pt.x;
  // The tracker: an inverted band where the bar would go.
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  const CRect band = m_trackHorizontal
                         ? CRect(0, m_trackPos, client.right, m_trackPos + kSplitterBar)
                         : CRect(m_trackPos, 0, m_trackPos + kSplitterBar, client.bottom);
  dc.InvertRect(&band);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint pt) {
  if (!m_tracking) return;
  m_tracking = false;
  // Releasing the capture runs OnCaptureChanged inside this call. It clears only m_tracking, so
  // the direction and index used below survive.
  ReleaseCapture();
  const int position = m_trackHorizontal ? pt.y : pt.x;
  auto& infos = m_trackHorizontal ? m_rows : m_cols;
  // The pane before the bar ends where the bar was dropped.
  int start = 0;
  for (int i = 0; i < m_trackIndex; ++i)
    start += infos[static_cast<std::size_t>(i)].current + kSplitterBar;
  // With a first column of 100, dropping the second bar at x 250 gives start 106 and an ideal of
  // 144. A drop before the start gives 0, which collapses the pane if its minimum is above 0.
  infos[static_cast<std::size_t>(m_trackIndex)].ideal = std::max(0, position - start);
  RecalcLayout();
}

// Losing the capture to another window ends the drag without changing any size.
void CSplitterWnd::OnCaptureChanged(CWnd*) { m_tracking = false; }

BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CPoint pt;
  // The message carries no position, so the pointer is read and converted to the client
  // coordinates BarAt expects.
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  bool horizontal = false;
  int index = -1;
  if (BarAt(pt, &horizontal, &index)) {
    ::SetCursor(LoadStandardCursor(horizontal ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Reports the background as erased, since OnPaint fills the bars and the panes draw themselves;
// erasing first would add flicker.
BOOL CSplitterWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int top = 0;
  for (int row = 0; row + 1 < GetRowCount(); ++row) {
    top += m_rows[static_cast<std::size_t>(row)].current;
    // Each bar is filled across the whole client area; WS_CLIPCHILDREN from CreateStatic keeps the
    // fill off the panes.
    dc.FillSolidRect(CRect(0, top, client.right, top + kSplitterBar), GetSysColor(COLOR_BTNFACE));
    top += kSplitterBar;
  }
  int left = 0;
  for (int col = 0; col + 1 < GetColumnCount(); ++col) {
    left += m_cols[static_cast<std::size_t>(col)].current;
    dc.FillSolidRect(CRect(left, 0, left + kSplitterBar, client.bottom),
                     GetSysColor(COLOR_BTNFACE));
    left += kSplitterBar;
  }
}
