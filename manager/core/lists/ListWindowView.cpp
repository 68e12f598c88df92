/*
 * Keeps a report list's columns, cell texts, sorting and row drags in step with a column set.
 * Everything rests on two tables, list index to column id and id to list index, which the build
 * methods fill and the painting, text, sort and capture code reads through ColumnIdAt. The columns
 * must therefore be built, or declared with UseFixedColumns, before cells have text. The list's
 * callbacks come in through the message map: a text request ends in CellText, a heading click in
 * SortByColumn and then SortList, a drag start in OnRowDrag.
 */
#include "manager/core/lists/ListWindowView.h"

#include <algorithm>

#include "guilib/settings/SettingsSection.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"

IMPLEMENT_DYNAMIC(CListWindowView, CReportListView)

BEGIN_MESSAGE_MAP(CListWindowView, CReportListView)
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
END_MESSAGE_MAP()

CListWindowView::CListWindowView() = default;
// Defaulted here and not in the class, because deleting m_printFont needs the complete CFont,
// which the header only forward-declares.
CListWindowView::~CListWindowView() = default;

// --- Columns -----------------------------------------------------------------------------------

void CListWindowView::BuildListColumns(std::span<const COrvColumn> layout,
                                       const SColumnFrame& frame) {
  CListCtrl& list = GetListCtrl();
  // AreColumnsBuilt answers false until the new columns and both tables stand.
  m_columnsBuilt = false;
  const int count = m_header.GetSafeHwnd() ? m_header.GetItemCount() : 0;
  // From the last to the first, since deleting a column renumbers those after it; the filter mark
  // goes while the index still names its column.
  for (int i = count - 1; i >= 0; --i) {
    m_header.SetFiltered(i, false);
    list.DeleteColumn(i);
  }
  m_fillerIndex = -1;
  m_indexOfId.clear();
  // Index 0 is the lead column, which has no id.
  m_idOfIndex.assign(1, -1);
  list.InsertColumn(0, "", LVCFMT_LEFT, frame.leadWidth);
  for (const COrvColumn& column : layout) {
    const int id = column.ColumnId;
    // Ids the set does not know as shown get no column, so list indexes run on without gaps: a
    // layout of 7, 4, 3 with 4 hidden puts 7 at index 1 and 3 at index 2.
    if (!m_columns || id < 0 || !m_columns->IsShown(id)) continue;
    const int index = list.InsertColumn(list.GetHeaderCtrl()->GetItemCount(), m_columns->Title(id),
                                        ListColumnFormat(m_columns->Align(id)),
                                        column.Width < 1 ? frame.defaultWidth : column.Width);
    if (index < 0) continue;
    // Both tables grow on demand and fill the gaps with -1. After ids 7 and 3, m_indexOfId has 8
    // places, with 1 at place 7, 2 at place 3 and -1 elsewhere.
    if (id >= static_cast<int>(m_indexOfId.size())) {
      m_indexOfId.resize(static_cast<std::size_t>(id) + 1, -1);
    }
    if (index >= static_cast<int>(m_idOfIndex.size())) {
      m_idOfIndex.resize(static_cast<std::size_t>(index) + 1, -1);
    }
    m_indexOfId[static_cast<std::size_t>(id)] = index;
    m_idOfIndex[static_cast<std::size_t>(index)] = id;
  }
  m_fillerIndex =
      list.InsertColumn(list.GetHeaderCtrl()->GetItemCount(), "", LVCFMT_LEFT, frame.fillerWidth);
  m_columnsBuilt = true;
  // The headings are new and carry no mark yet, so it is set again from the kept sort state.
  ShowSortMark(m_sortIndex, m_ascending);
}

void CListWindowView::BuildEveryColumn(std::span<const int> widths, std::span<const int> order,
                                       int fillerWidth) {
  CListCtrl& list = GetListCtrl();
  m_columnsBuilt = false;
  const CHeaderCtrl* header = list.GetHeaderCtrl();
  for (int i = (header ? header->GetItemCount() : 0) - 1; i >= 0; --i) {
    if (m_header.GetSafeHwnd()) m_header.SetFiltered(i, false);
    list.DeleteColumn(i);
  }
  const int count = static_cast<int>(widths.size());
  for (int id = 0; id < count; ++id) {
    const ColumnAlign align = m_columns ? m_columns->Align(id) : ColumnAlign::kLeft;
    list.InsertColumn(id, m_columns ? m_columns->Title(id) : CString(), ListColumnFormat(align),
                      widths[static_cast<std::size_t>(id)]);
  }
  // The filler comes before the order is set, because the order array has to name every column:
  // `order` needs widths.size() + 1 entries.
  list.InsertColumn(count, "", LVCFMT_LEFT, fillerWidth);
  list.SetColumnOrderArray(static_cast<int>(order.size()), order.data());
  // Ids equal indexes here, so the tables are plain: no lead column, and the filler at index
  // `count`.
  UseFixedColumns(count, 0);
}

void CListWindowView::CaptureLayout(std::span<COrvColumn> layout) const {
  std::fill(layout.begin(), layout.end(), COrvColumn{});
  CListCtrl& list = GetListCtrl();
  const int count = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetItemCount() : 0;
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 1)));
  if (count > 0) list.GetColumnOrderArray(order.data(), count);
  // A layout shorter than the list takes only the first places in display order; a longer one
  // keeps its tail cleared.
  const int slots = std::min(count, static_cast<int>(layout.size()));
  for (int position = 0; position < slots; ++position) {
    // `order` turns a place on the screen into a list index. With order 0, 2, 1, 3 and ids 7 and 3
    // at indexes 1 and 2, the layout holds 3 in place 1 and 7 in place 2.
    const int index = order[static_cast<std::size_t>(position)];
    const int id = ColumnIdAt(index);
    if (id < 0) continue;
    layout[static_cast<std::size_t>(position)] = {id, list.GetColumnWidth(index)};
  }
}

void CListWindowView::UseFixedColumns(int count, int firstIndex) {
  const auto first = static_cast<std::size_t>(firstIndex);
  // One place more than the columns and the lead, for the filler. A count of 3 with firstIndex 1
  // gives -1, 0, 1, 2, -1, the id table 1, 2, 3 and the filler at index 4.
  m_idOfIndex.assign(static_cast<std::size_t>(count) + first + 1, -1);
  m_indexOfId.assign(static_cast<std::size_t>(count), -1);
  for (int id = 0; id < count; ++id) {
    m_idOfIndex[static_cast<std::size_t>(id) + first] = id;
    m_indexOfId[static_cast<std::size_t>(id)] = id + firstIndex;
  }
  m_fillerIndex = count + firstIndex;
  m_columnsBuilt = true;
}

int CListWindowView::ColumnIdAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_idOfIndex.size())
             ? m_idOfIndex[static_cast<std::size_t>(index)]
             : -1;
}

int CListWindowView::ColumnIndexOf(int id) const {
  return id >= 0 && id < static_cast<int>(m_indexOfId.size())
             ? m_indexOfId[static_cast<std::size_t>(id)]
             : -1;
}

void CListWindowView::DrawPlainRow(CDC& dc, int item, const CRect& rowRect, COLORREF back,
                                   COLORREF fore, COLORREF edge, int inset) {
  // The cell places are worked out on first use; they count from the row's left edge, so
  // rowRect.left is added to each.
  if (Cells().empty()) LayOutCells();
  dc.FillSolidRect(rowRect, back);
  // Painted after the background, which would otherwise cover the strip.
  dc.FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + inset, rowRect.bottom), edge);
  for (const SCell& layout : Cells()) {
    const int id = ColumnIdAt(layout.column);
    if (id < 0 || !m_columns) continue;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    DrawCellText(dc, cell, CellText(item, layout.column), fore,
                 DrawTextFormat(m_columns->Align(id)), inset);
  }
}

CString CListWindowView::CellText(int item, int index) const {
  const int id = ColumnIdAt(index);
  CListCtrl& list = GetListCtrl();
  // The item is checked before its data is read, because that data is handed to the set as the
  // row. The lead column and the filler end here with an empty text.
  if (!m_columns || id < 0 || item < 0 || item >= list.GetItemCount()) return {};
  return m_columns->Text(list.GetItemData(item), id);
}

CString CListWindowView::SelectedCellsText() const {
  return SelectedRowsText([this](int index) { return ColumnIdAt(index) >= 0; },
                          [this](int item, int index) { return CellText(item, index); });
}

void CListWindowView::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  *result = 0;
  if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
  const CString text = CellText(info->item.iItem, info->item.iSubItem);
  // cchTextMax counts the closing zero too: a buffer of 260 takes at most 259 characters, and
  // longer text is cut.
  const int length = std::min(text.GetLength(), info->item.cchTextMax - 1);
  std::copy_n(text.GetString(), length, info->item.pszText);
  info->item.pszText[length] = '\0';
}

void CListWindowView::ReadShownColumns(const char* section, const char* idsKey,
                                       const char* widthsKey, const char* defaultIds,
                                       const char* file, std::span<COrvColumn> layout,
                                       const std::function<int(int id)>& naturalWidth) {
  std::fill(layout.begin(), layout.end(), COrvColumn{});
  // The first entry is the lead column's, so a layout of fewer than two has no room for a stored
  // column and stays cleared.
  if (layout.size() < 2) return;
  const int entries = static_cast<int>(layout.size()) - 1;
  const CSettingsSection settings(file, section);
  settings.ColumnIds(idsKey, defaultIds, &layout[1], entries);
  // The natural widths go in once the ids are known and before the stored widths are read, so that
  // a stored one can replace them.
  for (COrvColumn& column : layout) column.Width = naturalWidth(column.ColumnId);
  settings.ColumnWidths(widthsKey, &layout[1], entries);
}

void CListWindowView::WriteShownColumns(const char* section, const char* idsKey,
                                        const char* widthsKey, const char* file,
                                        std::span<const COrvColumn> layout) {
  // Unlike the reading, this hands over the whole layout, the lead column's entry included.
  const int size = static_cast<int>(layout.size());
  const CSettingsSection settings(file, section);
  settings.SetColumnIds(idsKey, layout.data(), size);
  settings.SetColumnWidths(widthsKey, layout.data(), size, false);
}

// --- Sorting -----------------------------------------------------------------------------------

bool CListWindowView::CanSortBy(int id) const { return m_columns && m_columns->IsSortable(id); }

void CListWindowView::SortByColumn(int index) {
  // Compared before m_sortIndex changes: a new column starts ascending, and the same one flips.
  // Clicks on 2, 2, 2, 5 give ascending, descending, ascending, ascending.
  m_ascending = index != m_sortIndex || !m_ascending;
  m_sortIndex = index;
  ShowSortMark(index, m_ascending);
  // The new column and direction are already stored, so an override can read them with
  // GetSortIndex and IsAscending.
  OnSortClicked();
  SortList(index, m_ascending);
}

// The hooks are called from here, so a window that overrides SortList gets BeforeSort and
// AfterSort only if it calls them itself.
void CListWindowView::SortList(int index, bool ascending) {
  BeforeSort();
  if (m_columns) m_columns->Sort(GetListCtrl(), ColumnIdAt(index), ascending);
  AfterSort();
  Invalidate(FALSE);
}

void CListWindowView::OnColumnClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  const int index = click->iSubItem;
  // The filler is refused whatever an override of CanSortBy says; the lead column reaches
  // CanSortBy with id -1.
  if (index == m_fillerIndex || !CanSortBy(ColumnIdAt(index))) return;
  SortByColumn(index);
}

// --- Rows --------------------------------------------------------------------------------------

int CListWindowView::FindVisibleItem(DWORD_PTR row) const {
  CListCtrl& list = GetListCtrl();
  const int count = list.GetItemCount();
  // GetCountPerPage counts whole lines only. With top item 10 and 20 lines a page, items 10 to 30
  // are searched, or fewer when the list ends sooner.
  const int top = list.GetTopIndex();
  // The page and the line partly shown below it.
  const int end = std::min(count, top + list.GetCountPerPage() + 1);
  for (int item = std::max(top, 0); item < end; ++item) {
    if (list.GetItemData(item) == row) return item;
  }
  return -1;
}

bool CListWindowView::InvalidateItem(int item) {
  CRect rect;
  if (item < 0 || !GetSafeHwnd() || !GetListCtrl().GetItemRect(item, &rect, LVIR_BOUNDS)) {
    return false;
  }
  CRect client;
  GetClientRect(&client);
  // The whole line, however far the columns reach.
  rect.left = client.left;
  rect.right = client.right;
  // FALSE leaves the background unerased, so the line does not flash before it is painted.
  InvalidateRect(&rect, FALSE);
  return true;
}

void CListWindowView::OnBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* drag = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  OnRowDrag(drag->iItem, drag->ptAction);
}

void CListWindowView::OnRowDrag(int, CPoint) { DragRowsAsText(); }

void CListWindowView::DragRowsAsText() {
  const CString text = BuildDragText();
  if (text.IsEmpty()) return;
  COleDataSource source;
  if (!source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) return;
  // Returns only when the drag has ended, so the source on the stack lives long enough. Copy is
  // the only effect offered: a target cannot ask for the rows to be moved.
  source.DoDragDrop(DROPEFFECT_COPY);
}
