// The stock watch's column header and menus: a click on a heading sorts by it (with the sort and
// automatic-sort marks), a double click on a divider fits the column to its widest cell, the
// right button drags the window by its header or, clicked, opens the header menu, and the list
// opens its context menu, which takes the header menu's entries while the header is hidden.

#include <algorithm>
#include <optional>

#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

constexpr UINT kContextMenu = 1140;
constexpr int kContextPopup = 2;
constexpr int kBestWidthMargin = 12;

// The header menu: the window menu's first three popups, the window commands, closing, exit.
constexpr SHeaderMenuEntry kSwHeaderMenu[] = {
    HeaderPopup(0, 2613),
    HeaderSeparator(),
    HeaderPopup(1, 6000),
    HeaderSeparator(),
    HeaderPopup(2, 2614),
    HeaderSeparator(),
    HeaderWindowCommands(2615),
    HeaderSeparator(),
    HeaderCommand(CStockWatchFrame::kCmdCloseWindow, 2616),
    HeaderCommand(ID_APP_EXIT, 2617)};

}  // namespace

// --- Sorting by the header ----------------------------------------------------------------------

void CStockWatchView::OnSortClicked() {
  // At most one heading carries the automatic-sort mark: the sort column's.
  m_header.ClearAutoSorts();
  if (m_settings.sortInterval >= 0) m_header.SetAutoSort(m_sortIndex, true);
  m_modified = true;
}

void CStockWatchView::SortList(int index, bool ascending) { SortRows(index, ascending); }

void CStockWatchView::ShowSortMarks() {
  m_header.ClearAutoSorts();
  m_header.SetSortCol(m_sortIndex);
  m_header.SetSortUp(m_ascending);
  if (m_sortIndex >= 0) m_header.SetAutoSort(m_sortIndex, m_settings.sortInterval >= 0);
  if (m_header.GetSafeHwnd()) m_header.Invalidate();
}

// --- Column widths ------------------------------------------------------------------------------

int CStockWatchView::GetBestColumnWidth(int column) {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetListCtrl().GetFont());
  int widest = 0;
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    if (const CSwRow* row = GetRow(i)) {
      const CString text = GetCellText(*row, column);
      if (!text.IsEmpty()) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
  }
  dc.SelectObject(old);
  return widest + kBestWidthMargin;
}

void CStockWatchView::FitColumn(int column) {
  if (column < 0 || column >= SSwSettings::kDataColumns) return;
  GetListCtrl().SetColumnWidth(column, GetBestColumnWidth(column));
  m_header.ResizeLastColumn();
}

// --- Menus --------------------------------------------------------------------------------------

CWnd* CStockWatchView::HeaderWindow() const { return m_frame; }

SHeaderMenu CStockWatchView::HeaderMenu() const {
  return {kSwHeaderMenu, CStockWatchFrame::kTemplate};
}

void CStockWatchView::ShowContextMenu(CPoint screen) {
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(kContextPopup);
  if (!popup) return;
  if (!m_frame->IsHeaderShown()) {
    popup->AppendMenu(MF_SEPARATOR);
    AppendHeaderMenu(*popup);
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

void CStockWatchView::OnRButtonDown(UINT flags, CPoint point) {
  // The default handling selects the row under the pointer first.
  CListWindowView::OnRButtonDown(flags, point);
  CancelRowDrag();
  CPoint screen = point;
  ClientToScreen(&screen);
  ShowContextMenu(screen);
}
