/*
 * Fills and serves one report list inside a dialog: the constructor stores the column plan,
 * OnInitDialog turns it into real columns, and Load, supplied by the derived class, then puts the
 * rows in. Every access to the list goes through the control id held in m_listId, so the dialog
 * window must exist before a row method is called. Sorting passes its column and direction to a
 * static callback through two members. Resizing works on differences from the last size seen,
 * which is kept between calls.
 */
#include "manager/core/frame/FirmTableDlg.h"

#include <numeric>

#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

void SendOnMainConnection(CGlobal& global, CBaseMsg& request) {
  if (!global.HasMainConnection()) return;
  global.StampFromMainConnection(request);
  // Set after the stamping, so the zero stands whatever the stamp writes there.
  request.SourceThreadId = 0;
  global.SendToServer(request);
}

CFirmTableDlg::CFirmTableDlg(CGlobal& global, UINT templateId, int listId,
                             std::vector<SColumn> columns, bool widthsInPixels)
    : CDialog(templateId, nullptr),
      m_global(global),
      m_listId(listId),
      m_columns(std::move(columns)),
      m_widthsInPixels(widthsInPixels) {}

CListCtrl& CFirmTableDlg::List() const { return *static_cast<CListCtrl*>(GetDlgItem(m_listId)); }

int CFirmTableDlg::GetRowCount() const { return List().GetItemCount(); }

CString CFirmTableDlg::GetCellText(int row, int column) const {
  return List().GetItemText(row, column);
}

BOOL CFirmTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl& list = List();
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  CRect client;
  list.GetClientRect(&client);
  // Room for the vertical scroll bar is held back, so the columns still fit once the rows overflow
  // the list.
  const int room = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int shares = std::accumulate(m_columns.begin(), m_columns.end(), 0,
                                     [](int sum, const SColumn& c) { return sum + c.share; });
  // Whole pixels per share, with no division when the shares add up to 0. With 383 pixels and
  // shares 3, 2 and 5 the unit is 38, and the widths come to 117, 76 and 190, which is 383 again.
  const int unit = shares > 0 ? room / shares : 0;
  // A list's first column is always drawn left-aligned: a first column aligned otherwise comes
  // in behind a placeholder that goes once the columns are in.
  const bool placeholder = !m_columns.empty() && m_columns[0].format != LVCFMT_LEFT;
  if (placeholder) list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SColumn& column = m_columns[i];
    const CString header = column.text ? LoadResText(column.text) : CString(column.fixedText);
    // The first column takes what the division leaves over.
    const int width =
        m_widthsInPixels ? column.share : unit * column.share + (i == 0 ? room - unit * shares : 0);
    // While the placeholder holds index 0, the real columns sit one place to the right.
    list.InsertColumn(static_cast<int>(i) + (placeholder ? 1 : 0), header, column.format, width);
  }
  // Moves the columns back by one, so a column's index equals its place in m_columns, as
  // SetRowTexts expects.
  if (placeholder) list.DeleteColumn(0);
  // Comes last because the rows need their columns in place.
  Load();
  return TRUE;
}

// Appends at the end; an empty vector still adds a row, with blank cells.
int CFirmTableDlg::AddRow(const std::vector<CString>& texts) {
  CListCtrl& list = List();
  const int row = list.InsertItem(list.GetItemCount(), texts.empty() ? "" : texts[0].GetString());
  SetRowTexts(row, texts);
  return row;
}

// Texts go by column index, not by the order the user dragged the headers into. Cells beyond the
// end of a short vector stay as they were.
void CFirmTableDlg::SetRowTexts(int row, const std::vector<CString>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    List().SetItemText(row, static_cast<int>(i), texts[i]);
  }
}

// The list hands over the item data of two rows, not their indexes, so a dialog that sorts must
// have set item data its CompareRows understands.
int CFirmTableDlg::CompareThunk(LPARAM first, LPARAM second, LPARAM self) {
  const auto* dialog = reinterpret_cast<const CFirmTableDlg*>(self);
  const int order = dialog->CompareRows(static_cast<DWORD_PTR>(first),
                                        static_cast<DWORD_PTR>(second), dialog->m_compareColumn);
  // Cut down to -1, 0 or 1 before the sign is turned, since negating the smallest int would
  // overflow.
  const int sign = (order > 0) - (order < 0);
  return dialog->m_compareDescending ? -sign : sign;
}

void CFirmTableDlg::SortRows(int column, bool descending) {
  BeginWaitCursor();
  // Both members must be set before SortItems, which calls CompareThunk while it runs.
  m_compareColumn = column;
  m_compareDescending = descending;
  List().SortItems(&CompareThunk, reinterpret_cast<DWORD_PTR>(this));
  EndWaitCursor();
}

int CFirmTableDlg::SingleSelection() const {
  const CListCtrl& list = List();
  if (list.GetSelectedCount() != 1) return -1;
  const int mark = list.GetSelectionMark();
  return mark >= 0 && mark < list.GetItemCount() ? mark : -1;
}

CString CFirmTableDlg::BuildSelectionText() const {
  const CListCtrl& list = List();
  const int columns = list.GetHeaderCtrl()->GetItemCount();
  // Entry n is the index of the column shown at position n: {2, 0, 1} puts column 2 first in the
  // text.
  std::vector<int> order(static_cast<std::size_t>(columns));
  list.GetColumnOrderArray(order.data(), columns);
  CString text;
  bool firstLine = true;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list.GetNextItem(row, LVNI_SELECTED)) {
    if (!firstLine) text += "\r\n";
    firstLine = false;
    bool firstCell = true;
    for (const int column : order) {
      // Skipped before the tab is added, so a hidden column leaves no empty cell behind.
      if (list.GetColumnWidth(column) == 0) continue;
      if (!firstCell) text += "\t";
      firstCell = false;
      text += list.GetItemText(row, column);
    }
  }
  return text;
}

void CFirmTableDlg::EnableControl(int id, bool enabled) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

void CFirmTableDlg::ClearRows() { List().DeleteAllItems(); }

bool AskYesNo(CWnd* owner, UINT question, UINT caption) {
  return XMessageBox(owner->GetSafeHwnd(), LoadResText(question), LoadResText(caption),
                     MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES;
}

void CFirmTableDlg::ClearRowsAfterAsking(UINT question, UINT caption) {
  if (AskYesNo(this, question, caption)) ClearRows();
}

void CFirmTableDlg::FollowResize(int cx, int cy, std::initializer_list<int> down,
                                 std::initializer_list<int> corner) {
  // The first call has no earlier size and merely records one. Going from 600 x 400 to 650 x 380
  // gives dx 50 and dy -20.
  const int dx = m_lastWidth ? cx - m_lastWidth : 0;
  const int dy = m_lastHeight ? cy - m_lastHeight : 0;
  m_lastWidth = cx;
  m_lastHeight = cy;
  CWnd* list = GetDlgItem(m_listId);
  if (!list || (dx == 0 && dy == 0)) return;
  CRect rect;
  list->GetWindowRect(&rect);
  ScreenToClient(&rect);
  list->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, rect.Width() + dx, rect.Height() + dy,
                     SWP_NOMOVE | SWP_NOZORDER);
  const auto move = [&](int id, int across) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    CRect place;
    control->GetWindowRect(&place);
    ScreenToClient(&place);
    control->SetWindowPos(static_cast<const CWnd*>(nullptr), place.left + across, place.top + dy, 0,
                          0, SWP_NOSIZE | SWP_NOZORDER);
  };
  for (const int id : down) move(id, 0);
  for (const int id : corner) move(id, dx);
  // What was below the list is drawn again in the new places.
  CRect strip(0, rect.bottom, cx, cy);
  // The rectangle still holds the list's bottom edge from before the resize.
  InvalidateRect(&strip);
}
