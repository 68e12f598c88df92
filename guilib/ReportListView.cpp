/*
 * Runs the list's custom drawing and supplies the pieces its row painters share. Each paint begins
 * with OnPaintStart, where a derived view can call LayOutCells, and then goes row by row to
 * DrawRow, which can read the same columns through Cells(). SetUpList must have attached m_header
 * before the heading methods have an effect; until then they return empty values or do nothing.
 * Painting and copying both follow the display order of the columns, which the user can change by
 * dragging.
 */
#include "guilib/ReportListView.h"

#include <algorithm>

#include "guilib/ControlPaint.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/services/Clipboard.h"

IMPLEMENT_DYNAMIC(CReportListView, CListView)

BEGIN_MESSAGE_MAP(CReportListView, CListView)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CReportListView::CReportListView() = default;
CReportListView::~CReportListView() = default;

BOOL CReportListView::PreCreateWindow(CREATESTRUCT& cs) {
  // The view type is a field of several bits, so it is cleared before the report type is set:
  // or-ing LVS_REPORT (1) into LVS_LIST (3) would still be LVS_LIST.
  cs.style = (cs.style & ~LVS_TYPEMASK) | WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT |
             LVS_SHOWSELALWAYS;
  return CListView::PreCreateWindow(cs);
}

CFont* CReportListView::UseListFont(const LOGFONT& font) {
  auto listFont = std::make_unique<CFont>();
  // A font that can't be made leaves the list and the kept font as they were.
  if (!listFont->CreateFontIndirect(&font)) return nullptr;
  SetFont(listFont.get());
  // The list drew with the old font until the line above; only now may it go.
  m_listFont = std::move(listFont);
  return m_listFont.get();
}

void CReportListView::SetUpList(bool tree) {
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  // The header is subclassed once; a later call skips this block, so its `tree` has no effect.
  if (CHeaderCtrl* header = list.GetHeaderCtrl(); header && !m_header.GetSafeHwnd()) {
    m_header.SubclassWindow(header->GetSafeHwnd());
    m_header.SetIsListCtrl(true);
    m_header.SetTree(tree);
  }
}

// --- Header ---------------------------------------------------------------------------------

CString CReportListView::GetHeadingText(int column) const {
  return m_header.GetSafeHwnd() ? m_header.GetItemText(column) : CString();
}

void CReportListView::SetHeadingText(int column, const CString& text, bool filtered) {
  if (!m_header.GetSafeHwnd() || column < 0) return;
  m_header.SetItemText(column, text);
  m_header.SetFiltered(column, filtered);
  m_header.Invalidate();
}

int CReportListView::GetHeadingCount() const {
  return m_header.GetSafeHwnd() ? m_header.GetItemCount() : 0;
}

void CReportListView::ShowSortMark(int column, bool ascending) {
  if (!m_header.GetSafeHwnd()) return;
  m_header.SetSortCol(column);
  m_header.SetSortUp(ascending);
  m_header.Invalidate();
}

CString CReportListView::TitleWithFile(const CString& title, const CString& fileName) {
  return fileName.IsEmpty() ? title : title + " - [" + fileName + "] ";
}

// --- Columns and rows -----------------------------------------------------------------------

const std::vector<CReportListView::SCell>& CReportListView::LayOutCells(int minWidth) {
  CListCtrl& list = GetListCtrl();
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  // `order` maps a display position to a list column index. It has at least one element even when
  // there are no columns.
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 1)));
  if (count > 0) list.GetColumnOrderArray(order.data(), count);
  m_cells.clear();
  int left = 0;
  for (int position = 0; position < count; ++position) {
    const int column = order[static_cast<std::size_t>(position)];
    const int width = list.GetColumnWidth(column);
    // A column left out still moves the next ones: widths 50, 0, 3 and 40 with a `minWidth` of 5
    // give two cells, at 0 and at 53. The returned reference is to m_cells, which the next call
    // overwrites.
    if (width >= minWidth && width > 0) m_cells.push_back({column, left, width});
    left += std::max(width, 0);
  }
  return m_cells;
}

void CReportListView::SelectAll() {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    // The mask limits the change to the selection, so the focused item stays the same.
    list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
}

CString CReportListView::SelectedRowsText(
    const std::function<bool(int column)>& copied,
    const std::function<CString(int item, int column)>& cellText) const {
  CListCtrl& list = GetListCtrl();
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 1)));
  if (count > 0) list.GetColumnOrderArray(order.data(), count);
  CString text;
  bool firstRow = true;
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  while (pos) {
    const int item = list.GetNextSelectedItem(pos);
    if (!firstRow) text += "\r\n";
    firstRow = false;
    bool firstCell = true;
    for (int position = 0; position < count; ++position) {
      const int column = order[static_cast<std::size_t>(position)];
      // Hidden columns, those of zero width, are skipped before the tab is added, so they leave no
      // empty field in the text.
      if (list.GetColumnWidth(column) <= 0 || !copied(column)) continue;
      if (!firstCell) text += "\t";
      firstCell = false;
      text += cellText(item, column);
    }
  }
  return text;
}

bool CReportListView::CopyToClipboard(const CString& text) {
  if (!OpenClipboard(GetSafeHwnd())) return false;
  // Emptying makes this window the clipboard's owner and has to come before the new data is set.
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText(text));
  CloseClipboard();
  return true;
}

// --- Painting -------------------------------------------------------------------------------

void CReportListView::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    // Without CDRF_NOTIFYITEMDRAW in the answer, the list would not send the row stage below, and
    // DrawRow would never run.
    case CDDS_PREPAINT:
      OnPaintStart();
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT: {
      // The row's box comes with the notification: the list is not asked for it again.
      const int item = static_cast<int>(draw->nmcd.dwItemSpec);
      const CRect rowRect(draw->nmcd.rc);
      CDC& target = *CDC::FromHandle(draw->nmcd.hdc);
      // Both sides of the limit must be positive; the initial 0 by 0 means drawing directly.
      // Either way the answer is CDRF_SKIPDEFAULT, so the list adds nothing over the finished row.
      if (m_offscreenLimit.cx > 0 && m_offscreenLimit.cy > 0) {
        // The row is drawn in the font the list paints with: its own, or the default a list
        // without one falls back to (a new memory DC's font is the bold system font).
        PaintRowOffscreen(target, rowRect, target.GetCurrentFont(), m_offscreenLimit,
                          [&](CDC& dc) { DrawRow(&dc, item, rowRect); });
      } else {
        DrawRow(&target, item, rowRect);
      }
      *result = CDRF_SKIPDEFAULT;
      return;
    }
    default:
      *result = CDRF_DODEFAULT;
  }
}

void CReportListView::DrawCellText(CDC& dc, const CRect& cell, const CString& text, COLORREF color,
                                   UINT align, int inset) {
  CRect textRect = cell;
  textRect.DeflateRect(inset, 0);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  // Only the centre and right bits of `align` pass; DT_LEFT is 0 and needs none. DT_NOPREFIX shows
  // an ampersand as it is instead of underlining the next letter.
  dc.DrawText(text, &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                  (align & (DT_CENTER | DT_RIGHT)));
}

void CReportListView::DrawExpandBox(CDC& dc, const CRect& square, bool expanded) {
  dc.FillSolidRect(square, RGB(255, 255, 255));
  CPen edge(PS_SOLID, 1, RGB(64, 64, 64));
  CPen* oldPen = dc.SelectObject(&edge);
  // The right and bottom edges lie outside the rectangle, hence the minus one: a square of 9 at 0
  // has its corners at 0 and 8. The fifth point closes the outline.
  const CPoint frame[] = {{square.left, square.top},
                          {square.right - 1, square.top},
                          {square.right - 1, square.bottom - 1},
                          {square.left, square.bottom - 1},
                          {square.left, square.top}};
  dc.Polyline(frame, 5);
  CPen mark(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&mark);
  const int middleY = square.top + square.Height() / 2;
  const int middleX = square.left + square.Width() / 2;
  // LineTo leaves out its end pixel, so in a square of 9 the bar covers 2 to 6, evenly about the
  // middle at 4. An even side would have no middle pixel.
  dc.MoveTo(square.left + 2, middleY);
  dc.LineTo(square.right - 2, middleY);
  if (!expanded) {
    dc.MoveTo(middleX, square.top + 2);
    dc.LineTo(middleX, square.bottom - 2);
  }
  // The first pen goes back before `edge` and `mark` are destroyed, since a pen must not be
  // deleted while selected.
  dc.SelectObject(oldPen);
}

// Each line adds two points and one count of 2. The arrays must grow together, because
// PolyPolyline uses the counts to divide up the points. The pixel at `bottom` is not drawn.
void CReportListView::CGridLines::AddVertical(int x, int top, int bottom) {
  m_points.emplace_back(x, top);
  m_points.emplace_back(x, bottom);
  m_counts.push_back(2);
}

void CReportListView::CGridLines::AddHorizontal(int left, int right, int y) {
  m_points.emplace_back(left, y);
  m_points.emplace_back(right, y);
  m_counts.push_back(2);
}

// The lines stay stored after drawing, so a new row needs a new object.
void CReportListView::CGridLines::Draw(CDC& dc, COLORREF color) {
  if (m_counts.empty()) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  dc.PolyPolyline(m_points.data(), m_counts.data(), static_cast<int>(m_counts.size()));
  dc.SelectObject(old);
}
