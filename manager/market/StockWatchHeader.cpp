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
constexpr UINT kTextListGroup = 2613;
constexpr UINT kTextEditGroup = 6000;
constexpr UINT kTextViewGroup = 2614;
constexpr UINT kTextWindowGroup = 2615;
constexpr UINT kTextCloseWindow = 2616;
constexpr UINT kTextExit = 2617;
constexpr int kBestWidthMargin = 12;

struct SWindowCommand {
  UINT text;  // 0: a separator
  UINT command;
};
const SWindowCommand kWindowCommands[] = {
    {2607, SC_RESTORE},  {2608, SC_MOVE}, {2609, SC_SIZE},  {2610, SC_MINIMIZE},
    {2611, SC_MAXIMIZE}, {0, 0},          {2612, SC_CLOSE},
};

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

void CStockWatchView::AppendWindowGroups(CMenu& menu) {
  const UINT groupTexts[] = {kTextListGroup, kTextEditGroup, kTextViewGroup};
  // A fresh copy of the window's menu gives up its first three popups to this one.
  const HMENU source = ::LoadMenu(CStockWatchFrame::kTemplate);
  for (UINT text : groupTexts) {
    const HMENU group = source ? ::GetSubMenu(source, 0) : nullptr;
    if (!group) break;
    ::RemoveMenu(source, 0, MF_BYPOSITION);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group), LoadResText(text));
    menu.AppendMenu(MF_SEPARATOR);
  }
  if (source) ::DestroyMenu(source);
  const HMENU window = ::CreatePopupMenu();
  for (const SWindowCommand& item : kWindowCommands) {
    if (item.text == 0) {
      ::AppendMenu(window, MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenu(window, MF_STRING, item.command, LoadResText(item.text));
    }
  }
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window), LoadResText(kTextWindowGroup));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, CStockWatchFrame::kCmdCloseWindow, LoadResText(kTextCloseWindow));
  menu.AppendMenu(MF_STRING, ID_APP_EXIT, LoadResText(kTextExit));
}

void CStockWatchView::ShowHeaderMenu(CPoint screen) {
  CMenu menu;
  if (!m_frame || !menu.CreatePopupMenu()) return;
  AppendWindowGroups(menu);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

void CStockWatchView::ShowContextMenu(CPoint screen) {
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(kContextPopup);
  if (!popup) return;
  if (!m_frame->IsHeaderShown()) {
    popup->AppendMenu(MF_SEPARATOR);
    AppendWindowGroups(*popup);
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

bool CStockWatchView::OnHeaderMouse(UINT code, CPoint headerPoint) {
  std::optional<CPoint> click;
  if (!m_headerDrag.OnHeaderMouse(code, headerPoint, m_header, m_frame, &click)) return false;
  if (click) ShowHeaderMenu(*click);
  return true;
}
